#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>
#include <functional>

// Paints the marker column of the file grid as the marker's picture ("fi" the file, "fo" the
// folder, "up" the parent folder) instead of its text; the other columns as usual.
class FileMarkerDelegate : public QStyledItemDelegate {
 public:
  // `picture` gives the program's picture at a position (see MarkerPicture).
  explicit FileMarkerDelegate(std::function<QPixmap(int)> picture, QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  std::function<QPixmap(int)> picture_;
};
