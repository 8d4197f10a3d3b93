#pragma once

#include <QStyledItemDelegate>

// Paints an entry of the drives box: its picture 2 pixels from the left and top edges, pure red
// taken as transparent, and its text 8 pixels right of the picture, 20 pixels per entry. The
// picture is the item's Qt::DecorationRole (a QPixmap).
class DriveItemDelegate : public QStyledItemDelegate {
 public:
  static constexpr int kEntryHeight = 20;

  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // `picture` with its pure red pixels transparent.
  static QPixmap WithoutRed(const QPixmap& picture);
};
