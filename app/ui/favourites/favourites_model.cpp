/*
 * Presents a FavouritesList as a flat two-column Qt table model: name and folder, with the full
 * path as tooltip. Each change to the list is bracketed by the matching notification. Adding and
 * removing notify a single row, while clearing, dropping missing files and loading reset the whole
 * model.
 */
#include "favourites_model.h"
#include "file_name_text.h"

#include <QFile>

FavouritesModel::FavouritesModel(QObject* parent) : QAbstractTableModel(parent) {}

int FavouritesModel::rowCount(const QModelIndex& parent) const {
  // A valid parent would be a row's child; the table is flat, so only the root has rows.
  return parent.isValid() ? 0 : static_cast<int>(list_.size());
}

int FavouritesModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant FavouritesModel::data(const QModelIndex& index, int role) const {
  // Rows past the list's end give an empty value.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Favourite& entry = list_.at(static_cast<size_t>(index.row()));
  switch (role) {
    case Qt::DisplayRole:
      // Any column other than the name column shows the folder.
      return FileNameText(index.column() == NameColumn ? entry.Name : entry.Folder);
    case Qt::ToolTipRole:
      return FileNameText(entry.Path());
    default:
      return {};
  }
}

QVariant FavouritesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < ColumnCount)
    return QString();
  return QAbstractTableModel::headerData(section, orientation, role);
}

void FavouritesModel::add(const std::string& name, const std::string& folder) {
  // The new entry is appended, so the row count before adding is its row.
  const int row = rowCount();
  beginInsertRows(QModelIndex(), row, row);
  list_.Add(name, folder);
  endInsertRows();
}

bool FavouritesModel::remove(int row) {
  if (row < 0 || row >= rowCount()) return false;
  beginRemoveRows(QModelIndex(), row, row);
  list_.Remove(static_cast<size_t>(row));
  endRemoveRows();
  return true;
}

void FavouritesModel::clear() {
  beginResetModel();
  list_.Clear();
  endResetModel();
}

int FavouritesModel::dropMissing() {
  beginResetModel();
  // The count is the size of what DropMissing returns.
  const size_t removed = list_.DropMissing().size();
  endResetModel();
  return static_cast<int>(removed);
}

FavouritesLoad FavouritesModel::load(const std::string& path) {
  beginResetModel();
  const FavouritesLoad result = list_.Load(path);
  endResetModel();
  return result;
}
