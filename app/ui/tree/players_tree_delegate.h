#pragma once

#include <QStyledItemDelegate>

// Draws a node of the players tree: its picture stretched to 32 x 32 pixels at the left and top
// of the node's rectangle and its text 35 pixels to the right and 2 pixels down from there. In
// the text-only view it draws the standard way, without pictures.
class PlayersTreeDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // The role that carries a node's picture (a QPixmap).
  static constexpr int kPictureRole = Qt::UserRole + 1;
  static constexpr int kPictureSize = 32;
  static constexpr int kTextLeft = 35;
  static constexpr int kTextTop = 2;

  using QStyledItemDelegate::QStyledItemDelegate;

  void setTextOnly(bool on) { textOnly_ = on; }
  bool textOnly() const { return textOnly_; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  bool textOnly_ = false;
};
