/*
 * Paints line-style items as a filled cell outlined in the window colour, then a 90-pixel sample
 * line. The line's width and colour come from callbacks evaluated at each paint.
 */
#include "line_style_delegate.h"

#include <QPainter>

#include "curve_pen.h"

LineStyleDelegate::LineStyleDelegate(std::function<int()> width, std::function<QColor()> colour,
                                     QObject* parent)
    : QStyledItemDelegate(parent), width_(std::move(width)), colour_(std::move(colour)) {}

void LineStyleDelegate::PaintItem(QPainter* painter, const QRect& rect, const QColor& fill,
                                  const QColor& window, int style, int width,
                                  const QColor& colour) {
  painter->save();
  painter->setPen(window);
  painter->setBrush(fill);
  // Shrunk by one pixel so the outline's right and bottom edges stay inside the cell.
  painter->drawRect(rect.adjusted(0, 0, -1, -1));
  painter->restore();
  PaintLine(painter, rect, style, width, colour);
}

void LineStyleDelegate::PaintLine(QPainter* painter, const QRect& rect, int style, int width,
                                  const QColor& colour) {
  painter->save();
  QPen pen(colour);
  pen.setWidth(width);
  // Flat caps end each dash at its length instead of extending past it. Antialiasing is off so
  // thin lines stay crisp.
  pen.setCapStyle(Qt::FlatCap);
  SetCurvePenStyle(pen, style);
  painter->setPen(pen);
  painter->setRenderHint(QPainter::Antialiasing, false);
  // The line runs from x+5 to x+95 at the cell's vertical middle; for example, a 20-pixel cell
  // with its top at 40 draws at y 50.
  const int middle = rect.top() + rect.height() / 2;
  painter->drawLine(rect.left() + 5, middle, rect.left() + 95, middle);
  painter->restore();
}

void LineStyleDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  const bool selected = option.state & QStyle::State_Selected;
  const QColor fill = option.palette.color(selected ? QPalette::Highlight : QPalette::Base);
  PaintItem(painter, option.rect, fill, option.palette.color(QPalette::Window), index.row(),
            width_(), colour_());
}

QSize LineStyleDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  // At least 100 pixels wide so the line up to x+95 fits, and 8 pixels taller than the pen, so a
  // width of 6 needs a height of 14.
  size.setWidth(std::max(size.width(), 100));
  size.setHeight(std::max(size.height(), width_() + 8));
  return size;
}
