/*
 * Wraps a ReplayList pointer as a flat list model, resetting the model around every swap. data
 * gives an empty display string, so the delegate draws each row from entry(row).
 */
#include "collection_list_model.h"

#include "services/collection/replay_list.h"

void CollectionListModel::setList(ReplayList* list) {
  beginResetModel();
  list_ = list;
  endResetModel();
}

ReplayEntry* CollectionListModel::entry(int row) const {
  if (list_ == nullptr || row < 0) return nullptr;
  return list_->At(static_cast<size_t>(row));
}

int CollectionListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || list_ == nullptr) return 0;
  return static_cast<int>(list_->size());
}

QVariant CollectionListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role == Qt::DisplayRole) return QString();
  return {};
}
