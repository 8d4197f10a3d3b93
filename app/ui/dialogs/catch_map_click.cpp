/*
 * Builds a modeless dialog holding one list widget in a 12-point font, and fills it with one item
 * per given line.
 */
#include "catch_map_click.h"

#include <QListWidget>
#include <QVBoxLayout>

TCatchMapClick::TCatchMapClick(QWidget* parent) : QDialog(parent) {
  setObjectName("CatchMapClick");
  setWindowTitle(tr("Статистика отметок на миникарте"));
  // Being modeless leaves the main window usable while the dialog stays open.
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // A few lines at most, one per player: a list of its own items.
  list_ = new QListWidget(this);
  QFont font = list_->font();
  font.setPointSize(12);
  list_->setFont(font);
  layout->addWidget(list_);
  setFixedSize(457, 289);
}

void TCatchMapClick::SetLines(const std::vector<std::string>& lines) {
  // Clearing deletes the earlier items, so new lines replace rather than add to them.
  list_->clear();
  for (const std::string& line : lines) {
    auto* item = new QListWidgetItem(QString::fromStdString(line), list_);
    // Each row is 20 pixels high.
    item->setSizeHint(QSize(0, 20));
  }
}
