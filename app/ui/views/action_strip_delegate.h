#pragma once

#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <vector>

// Paints the player cells of the action strip: the icon of the cell's object, stretched to the
// cell, or the start-up picture of the cell's kind when the game data has no icon (StripPicture).
// The header rows are painted as text.
class ActionStripDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit ActionStripDelegate(QObject* parent = nullptr);

  // The 24 start-up pictures, in their start-up order.
  void setPictures(std::vector<QPixmap> pictures) { pictures_ = std::move(pictures); }
  // The icons of the objects of the strip shown, by object id; an id without one shows its
  // start-up picture.
  void setIcons(QHash<QString, QPixmap> icons) { icons_ = std::move(icons); }
  const QHash<QString, QPixmap>& icons() const { return icons_; }

  // What a player cell of `code` and object id `rest` shows; a null pixmap for an empty cell or
  // a picture that is missing.
  QPixmap cellPicture(int code, const QString& rest) const;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  std::vector<QPixmap> pictures_;
  QHash<QString, QPixmap> icons_;
};
