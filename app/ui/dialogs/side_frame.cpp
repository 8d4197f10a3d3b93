/*
 * Builds a fixed 159×74 frame with two blue link labels stacked vertically. Only the first link's
 * activation is forwarded, as the analyserClicked signal.
 */
#include "side_frame.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// A blue link label, underlined under the mouse.
QLabel* Link(const QString& text, QWidget* parent) {
  // The anchor makes the label emit linkActivated. With openExternalLinks off by default, the href
  // is only passed to the signal.
  auto* label =
      new QLabel(QString("<a href=\"#\" style=\"color: blue;\">%1</a>").arg(text), parent);
  label->setTextFormat(Qt::RichText);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  label->setCursor(Qt::PointingHandCursor);
  // The style sheet underlines the label while the mouse is over it.
  label->setStyleSheet("QLabel { color: blue; } QLabel:hover { text-decoration: underline; }");
  return label;
}

}  // namespace

TFrame1::TFrame1(QWidget* parent) : QFrame(parent) {
  setObjectName("Frame1");
  setFixedSize(159, 74);
  auto* layout = new QVBoxLayout(this);
  analyser_ = Link(tr("Анализатор"), this);
  settings_ = Link(tr("Настройки"), this);
  layout->addWidget(analyser_);
  layout->addWidget(settings_);
  connect(analyser_, &QLabel::linkActivated, this, &TFrame1::analyserClicked);
}
