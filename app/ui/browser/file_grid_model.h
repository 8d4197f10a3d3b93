#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "services/browser/browser_listing.h"

// The rows of the file grid: marker ("fi", "fo", "up"), name, size text and date text of every
// item of the browser's folder. The grid's contents are only ever replaced as a whole.
class FileGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kMarkerColumn = 0, kNameColumn, kSizeColumn, kDateColumn, kColumnCount };
  // The name's bytes as the system gives them (a QByteArray), for handlers that act on the file.
  static constexpr int kNameBytesRole = Qt::UserRole + 1;

  using QAbstractTableModel::QAbstractTableModel;

  void setRows(std::vector<BrowserRow> rows);
  const std::vector<BrowserRow>& rows() const { return rows_; }
  // The row `row`, or null outside the rows.
  const BrowserRow* row(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  std::vector<BrowserRow> rows_;
};
