#pragma once

#include <QAbstractTableModel>
#include <string>
#include <vector>

#include "services/mass_rename.h"

// The grid of the mass-rename page: one row per listed replay, its name in the folder
// ("исходное имя") and the name it is to get ("новое имя"). The rows are the list of the mass
// rename itself; the model shows them and is told when the list changed underneath it.
class MassRenameModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kOldName = 0, kNewName = 1, kColumnCount = 2 };

  explicit MassRenameModel(std::vector<MassRenameRow>& rows, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  // Removes rows from the list; later rows move up.
  bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

  // The list changed underneath: rows added at its end are shown as added, anything else shows
  // the list anew.
  void sync();
  // Gives row `row` the new name `name` (bytes).
  void setNewName(int row, const std::string& name);
  const MassRenameRow& row(int row) const { return rows_[static_cast<size_t>(row)]; }

 private:
  std::vector<MassRenameRow>& rows_;
  int shown_ = 0;  // the rows the views know of
};
