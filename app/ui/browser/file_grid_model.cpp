/*
 * Serves the browser's folder rows to a table view. setRows swaps in a whole new list under a
 * model reset, and data and headerData read it by row and column. Bounds checking lives in row(),
 * which data uses, so any index outside the list yields an empty value. Names are kept as raw
 * bytes: the name column decodes them for display, while kNameBytesRole hands back the bytes.
 */
#include "file_grid_model.h"

#include <QFile>

void FileGridModel::setRows(std::vector<BrowserRow> rows) {
  // The reset makes attached views drop every index and selection, since rows are never patched
  // one by one.
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

const BrowserRow* FileGridModel::row(int row) const {
  // A negative or too-large index gives null instead of reading past the vector.
  if (row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
  return &rows_[static_cast<size_t>(row)];
}

int FileGridModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: a valid parent would be a child level, which has no rows.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FileGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant FileGridModel::data(const QModelIndex& index, int role) const {
  const BrowserRow* item = row(index.row());
  if (item == nullptr) return {};
  if (role == kNameBytesRole) return QByteArray::fromStdString(item->Name);
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case kMarkerColumn:
      return QString::fromStdString(item->Marker);
    case kNameColumn:
      // For display only: the file itself is always reached by its bytes.
      return QFile::decodeName(QByteArray::fromStdString(item->Name));
    case kSizeColumn:
      return QString::fromStdString(item->Size);
    case kDateColumn:
      return QString::fromStdString(item->Date);
    default:
      return {};
  }
}

QVariant FileGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kNameColumn:
      return tr("Имя файла");
    case kSizeColumn:
      return tr("Размер");
    case kDateColumn:
      return tr("Дата изменения");
    default:
      // The marker column and any other section get an empty title.
      return QString();
  }
}
