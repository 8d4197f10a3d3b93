#pragma once

#include <QAbstractListModel>

class ReplayList;
struct ReplayEntry;

// The replays of a group or of a search as the collection window's list shows them: one row per
// replay, in list order. A row has no text; the delegate paints the entry. The entries are read
// from the database only for the rows that are painted.
class CollectionListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  // Shows `list` (null: nothing). The list must outlive its use here; showing it again after it
  // was refilled renews every row.
  void setList(ReplayList* list);
  ReplayList* list() const { return list_; }

  // The entry of `row`; null for a row out of range and for a replay that cannot be read.
  ReplayEntry* entry(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  ReplayList* list_ = nullptr;
};
