#pragma once

#include <QAbstractListModel>
#include <vector>

#include "services/file_finder.h"

// The result list of the search: four lines per file found, in the finder's order - the file
// name, the folder, "*Кликни сюда для перехода к файлу*" and an empty line.
class SearchResultModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit SearchResultModel(QObject* parent = nullptr);

  const std::vector<FileRecord>& records() const { return records_; }
  void setRecords(std::vector<FileRecord> records);
  void clear() { setRecords({}); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  std::vector<FileRecord> records_;
};
