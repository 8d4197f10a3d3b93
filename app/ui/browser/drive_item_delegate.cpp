/*
 * Draws the drive box's entries in two layers. The style first paints the item's background and
 * selection with its text and icon removed. The picture and text are then painted by hand at fixed
 * offsets. The picture has its opaque pure red made transparent. sizeHint keeps the style's width
 * but fixes the height.
 */
#include "drive_item_delegate.h"

#include <QApplication>
#include <QPainter>

// A null picture is returned as it is, so callers can pass the result of any lookup.
QPixmap DriveItemDelegate::WithoutRed(const QPixmap& picture) {
  if (picture.isNull()) return picture;
  // What the picture already hides stays hidden.
  QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // Only fully opaque pure red is cleared. For example, 0xFFFF0000 becomes 0x00000000, while
      // 0xFEFF0000 or 0xFFFE0000 is kept.
      if (qAlpha(line[x]) == 255 && (line[x] & 0xFFFFFF) == 0xFF0000) line[x] = qRgba(0, 0, 0, 0);
    }
  }
  return QPixmap::fromImage(image);
}

void DriveItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  // The style still draws the frame, background and selection. Clearing the text, the icon and
  // HasDecoration keeps it from drawing them, or from reserving room for them, under the
  // hand-drawn ones.
  QStyleOptionViewItem cell = option;
  initStyleOption(&cell, index);
  const QString text = cell.text;
  cell.text.clear();
  cell.icon = QIcon();
  cell.features &= ~QStyleOptionViewItem::HasDecoration;
  const QWidget* widget = option.widget;
  QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

  // Without a picture, the text starts 2 pixels from the left edge; with one, it starts 8 pixels
  // past the picture's width.
  int left = option.rect.left() + 2;
  const QPixmap picture = WithoutRed(index.data(Qt::DecorationRole).value<QPixmap>());
  if (!picture.isNull()) {
    // The picture is drawn at its own size, not scaled to the row, so a picture taller than 16
    // pixels would pass the 20-pixel entry.
    painter->drawPixmap(left, option.rect.top() + 2, picture);
    left += picture.width() + 8;
  }
  painter->save();
  // The text colour follows the selection state, so it stays readable on the highlight that the
  // style painted.
  painter->setPen(option.palette.color(
      option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
  painter->drawText(
      QRect(left, option.rect.top(), option.rect.right() - left, option.rect.height()),
      Qt::AlignVCenter | Qt::AlignLeft, text);
  painter->restore();
}

QSize DriveItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  // Every entry is 20 pixels high whatever the font, so the drop-down height follows
  // kDrivesDropDown entries.
  size.setHeight(kEntryHeight);
  return size;
}
