#pragma once

#include <QStyledItemDelegate>
#include <functional>

// Draws the items of a line style list: each item is a line in the pen style whose number is
// the item's row, of the width and colour the list's owner gives at the moment of drawing.
class LineStyleDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  LineStyleDelegate(std::function<int()> width, std::function<QColor()> colour,
                    QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // Draws one item into `rect`: the rectangle filled with `fill` and outlined in the window
  // colour, then a line from 5 to 95 pixels right of its left edge at its vertical middle.
  static void PaintItem(QPainter* painter, const QRect& rect, const QColor& fill,
                        const QColor& window, int style, int width, const QColor& colour);
  // Draws only the line of an item into `rect`, over what is drawn there already.
  static void PaintLine(QPainter* painter, const QRect& rect, int style, int width,
                        const QColor& colour);

  int width() const { return width_(); }
  QColor colour() const { return colour_(); }

 private:
  std::function<int()> width_;
  std::function<QColor()> colour_;
};
