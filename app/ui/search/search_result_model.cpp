/*
 * A flat list model over the file records of the last search; each record spreads over several
 * display lines, and ResultLineCount, ResultRecordIndex and ResultLineKind map between lines and
 * records.
 */
#include "search_result_model.h"

#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <utility>

#include "services/replay_search.h"

SearchResultModel::SearchResultModel(QObject* parent) : QAbstractListModel(parent) {}

// A reset makes the view drop every line at once; clear() comes here with an empty vector.
void SearchResultModel::setRecords(std::vector<FileRecord> records) {
  beginResetModel();
  records_ = std::move(records);
  endResetModel();
}

int SearchResultModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(ResultLineCount(records_.size()));
}

QVariant SearchResultModel::data(const QModelIndex& index, int role) const {
  // Lines past the end get no data.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const auto line = static_cast<size_t>(index.row());
  const FileRecord& record = records_[ResultRecordIndex(line)];
  const ResultLine kind = ResultLineKind(line);
  if (role == Qt::DisplayRole) {
    switch (kind) {
      case ResultLine::Name:
        // decodeName turns the stored file-name bytes into text.
        return QFile::decodeName(QByteArray::fromStdString(record.Name));
      case ResultLine::Folder:
        return QFile::decodeName(QByteArray::fromStdString(record.Folder));
      case ResultLine::Link:
        return tr("*Кликни сюда для перехода к файлу*");
      case ResultLine::Blank:
        return QString();
    }
  }
  // Only the link line has a colour, the application palette's link brush; other roles give
  // nothing.
  if (role == Qt::ForegroundRole && kind == ResultLine::Link)
    return QGuiApplication::palette().brush(QPalette::Link);
  return {};
}
