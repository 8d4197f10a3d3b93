/*
 * A table model over a row vector that the caller owns and that may change underneath it. shown_
 * counts the rows the views have been told of. sync brings the views in line after outside
 * changes. removeRows and setNewName change the vector themselves and notify the views at once.
 */
#include "mass_rename_model.h"

#include "file_name_text.h"

// shown_ starts at the vector's size, so rows present at construction count as already known.
MassRenameModel::MassRenameModel(std::vector<MassRenameRow>& rows, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows), shown_(static_cast<int>(rows.size())) {}

int MassRenameModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shown_;
}

int MassRenameModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant MassRenameModel::data(const QModelIndex& index, int role) const {
  // Checks both shown_ and the real size, since the vector can shrink before sync tells the views.
  if (!index.isValid() || index.row() >= shown_ || static_cast<size_t>(index.row()) >= rows_.size())
    return {};
  // The tooltip carries the same text as the cell, so a cut-off name can be read in full.
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  const MassRenameRow& entry = row(index.row());
  return FileNameText(index.column() == kOldName ? entry.OldName : entry.NewName);
}

QVariant MassRenameModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kOldName:
      return tr("исходное имя");
    case kNewName:
      return tr("новое имя");
    default:
      return {};
  }
}

bool MassRenameModel::removeRows(int row, int count, const QModelIndex& parent) {
  // Only rows the views know of can go: e.g. row 3 with count 2 while shown_ is 4 is refused,
  // since 3 + 2 > 4.
  if (parent.isValid() || row < 0 || count <= 0 || row + count > shown_) return false;
  beginRemoveRows(QModelIndex(), row, row + count - 1);
  rows_.erase(rows_.begin() + row, rows_.begin() + row + count);
  shown_ -= count;
  endRemoveRows();
  return true;
}

void MassRenameModel::sync() {
  const int size = static_cast<int>(rows_.size());
  // Growth is taken as rows appended at the end: e.g. shown_ 2 and size 5 announce rows 2..4 as
  // inserted. A shrink resets the whole model; equal sizes signal nothing, even if the contents
  // changed.
  if (size > shown_) {
    beginInsertRows(QModelIndex(), shown_, size - 1);
    shown_ = size;
    endInsertRows();
  } else if (size != shown_) {
    beginResetModel();
    shown_ = size;
    endResetModel();
  }
}

void MassRenameModel::setNewName(int row, const std::string& name) {
  if (row < 0 || row >= shown_) return;
  // Writes straight into the shared vector and signals only the new-name cell of that row.
  rows_[static_cast<size_t>(row)].NewName = name;
  const QModelIndex cell = index(row, kNewName);
  emit dataChanged(cell, cell);
}
