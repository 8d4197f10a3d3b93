/*
 * A label that also serves as the finder's label: it shows the folder being searched, processes
 * pending events and carries a settable tag.
 */
#include "search_label.h"

#include <QCoreApplication>
#include <QFile>

SearchLabel::SearchLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  // A long folder must not widen the panel.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Plain text, so a folder name that looks like markup is shown as it is.
  setTextFormat(Qt::PlainText);
}

void SearchLabel::ShowFolder(const std::string& folder) {
  // decodeName turns the file-system bytes into text the way Qt decodes file names, for both the
  // text and the hint.
  const QString shown = QFile::decodeName(QByteArray::fromStdString(folder));
  setText(shown);
  setToolTip(shown);
}

void SearchLabel::ProcessPendingEvents() {
  QCoreApplication::processEvents();
}
