#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

#include "services/collection/collection_view.h"

// The pictures of the collection list, as the main window loaded them from the skin.
struct CollectionPictures {
  QPixmap human;
  QPixmap orc;
  QPixmap nightElf;
  QPixmap undead;
  QPixmap random;
  QPixmap observer;
  QPixmap winner;
  QPixmap loser;
  QPixmap star;
};

// Paints a replay of the collection list: the background of its row, version, length, date
// added, file, map, rating stars, comment and roster, as much as the view mode shows.
class CollectionItemDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  CollectionItemDelegate(CollectionPictures pictures, QObject* parent = nullptr);

  CollectionViewMode mode() const { return mode_; }
  void setMode(CollectionViewMode mode) { mode_ = mode; }

  // The background of a row: grey, pale green for odd rows, dark grey when selected.
  static QColor BackgroundOf(int row, bool selected);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  const QPixmap* RacePicture(RosterRace race) const;

  CollectionPictures pictures_;
  CollectionViewMode mode_ = CollectionViewMode::Detailed;
};
