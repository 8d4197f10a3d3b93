/*
 * Paints the file grid's marker column as a picture instead of text; other columns are painted
 * normally. The style draws the cell with its text cleared, then the host's picture for the marker
 * is drawn at the cell's left edge.
 */
#include "file_marker_delegate.h"

#include <QApplication>
#include <QPainter>

#include "file_grid_model.h"
#include "services/browser/browser_listing.h"

FileMarkerDelegate::FileMarkerDelegate(std::function<QPixmap(int)> picture, QObject* parent)
    : QStyledItemDelegate(parent), picture_(std::move(picture)) {}

void FileMarkerDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  if (index.column() != FileGridModel::kMarkerColumn) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  // The cell's background and selection, without the marker's text.
  QStyleOptionViewItem cell = option;
  initStyleOption(&cell, index);
  // Clearing the text keeps the background, focus and selection but hides the marker string
  // itself.
  cell.text.clear();
  const QWidget* widget = option.widget;
  // option.widget may be null, so the application style is used instead.
  QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

  const int position = MarkerPicture(index.data().toString().toStdString());
  // A marker with no picture (negative position) or a missing callback leaves only the drawn
  // background.
  if (position < 0 || !picture_) return;
  const QPixmap pixmap = picture_(position);
  if (pixmap.isNull()) return;
  // At the cell's left edge, centred upright, scaled down to the row when it is larger.
  QSize size = pixmap.size();
  // Example: a 32×32 picture in a 20-high, 60-wide cell scales to 20×20 with top offset (20−20)/2
  // = 0; a 16×16 picture keeps its size, offset (20−16)/2 = 2.
  if (size.height() > option.rect.height() || size.width() > option.rect.width()) {
    size.scale(option.rect.size(), Qt::KeepAspectRatio);
  }
  const QRect target(option.rect.left(),
                     option.rect.top() + (option.rect.height() - size.height()) / 2, size.width(),
                     size.height());
  painter->drawPixmap(target, pixmap);
}
