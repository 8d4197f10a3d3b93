/*
 * Sets the application's tooltip font and palette, and turns hint texts into rich text. HintHtml
 * splits the text at "<br>", escapes each part and joins the parts again. It wraps the result in a
 * table of width kHintMaxWidth only when some line, measured in the hint font, is wider than that;
 * otherwise it uses a plain span.
 */
#include "grid_hint.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPalette>
#include <QStringList>
#include <QToolTip>

namespace {

QFont HintFont() {
  QFont font("Courier New", 8);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

}  // namespace

void ApplyHintStyle() {
  QToolTip::setFont(HintFont());
  QPalette palette = QToolTip::palette();
  palette.setColor(QPalette::ToolTipBase, QColor(250, 252, 182));
  palette.setColor(QPalette::ToolTipText, Qt::black);
  QToolTip::setPalette(palette);
}

QString HintHtml(const QString& text) {
  const QStringList lines = text.split(QStringLiteral("<br>"));
  const QFontMetrics metrics(HintFont());
  QStringList escaped;
  bool wide = false;
  for (const QString& line : lines) {
    escaped << line.toHtmlEscaped();
    // The width is measured on the unescaped line, so a '&' counts as one character and not as
    // "&amp;".
    wide = wide || metrics.horizontalAdvance(line) > kHintMaxWidth;
  }
  const QString body = escaped.join(QStringLiteral("<br>"));
  const QString font = QStringLiteral("font-family:'Courier New',monospace; font-size:8pt");
  if (wide) {
    return QStringLiteral("<table width=\"%1\" style=\"%2\"><tr><td>%3</td></tr></table>")
        .arg(kHintMaxWidth)
        .arg(font, body);
  }
  return QStringLiteral("<span style=\"%1\">%2</span>").arg(font, body);
}
