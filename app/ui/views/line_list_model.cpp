/*
 * Serves one window of a shared text list as display rows, converting a row's bytes to a QString
 * only when it is asked for. setLines swaps the list and clamps the window inside one model reset,
 * so attached views never see rows outside it.
 */
#include "views/line_list_model.h"

#include <algorithm>

LineListModel::LineListModel(QObject* parent) : QAbstractListModel(parent) {}

void LineListModel::setLines(Lines lines, int first, int count) {
  beginResetModel();
  lines_ = std::move(lines);
  // The size is capped at INT32_MAX so it fits Qt's int rows.
  const int size = lines_ ? static_cast<int>(std::min<size_t>(lines_->size(), INT32_MAX)) : 0;
  first_ = std::clamp(first, 0, size);
  // With 120 lines, first 100 and count 50 give first_ 100 and count_ 20; first 200 clamps to 120
  // and shows no row; a negative count shows all lines from first_.
  count_ = count < 0 ? size - first_ : std::min(count, size - first_);
  endResetModel();
}

// No range check here: callers must pass a row below count_, as line() does.
std::string_view LineListModel::lineBytes(int row) const {
  return (*lines_)[static_cast<size_t>(first_ + row)];
}

QString LineListModel::line(int row) const {
  if (row < 0 || row >= count_) return QString();
  const std::string_view bytes = lineBytes(row);
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

int LineListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count_;
}

QVariant LineListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return QVariant();
  return line(index.row());
}
