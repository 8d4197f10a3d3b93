/*
 * Paints a cell with a background brush as that brush over the whole cell and no text, and
 * outlines it in the palette's highlight colour when selected. A cell without a background is
 * painted the standard way.
 */
#include "colour_cell_delegate.h"

#include <QPainter>

void ColourCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  const QVariant background = index.data(Qt::BackgroundRole);
  if (!background.isValid()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  // Saving and restoring keeps the pen and brush set here from reaching later cells.
  painter->save();
  painter->fillRect(option.rect, background.value<QBrush>());
  if (option.state & QStyle::State_Selected) {
    painter->setPen(option.palette.color(QPalette::Highlight));
    painter->setBrush(Qt::NoBrush);
    // Shrinking the rectangle by one pixel right and bottom keeps the one-pixel outline inside the
    // cell.
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
  }
  painter->restore();
}
