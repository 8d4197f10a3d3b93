#pragma once

#include <QStyledItemDelegate>

// Draws a cell that shows a colour (the players grid's slot colour): its background colour over
// the whole cell and no text, selected or not; a selected cell keeps its colour inside a frame of
// the selection's colour.
class ColourCellDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};
