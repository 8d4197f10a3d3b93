#pragma once

#include <QAbstractTableModel>
#include <memory>

#include "services/action_walk.h"

// The action strip as a table: rows 0 and 1 hold the minutes and seconds of the columns, each
// further row one charted player; the vertical header holds "Минуты:", "Секунды:" and the
// players' names (the strip's fixed first column). Column 0 is the strip's narrow first column.
class ActionStripModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The first row of a player.
  static constexpr int kFirstPlayerRow = 2;
  // Roles of a player's cell besides the display: its exact text ("001#[..]#name#id"), its code
  // (0 for an empty cell) and its object id or message.
  enum Role { CellTextRole = Qt::UserRole + 1, CodeRole, RestRole };

  explicit ActionStripModel(QObject* parent = nullptr);

  // Shows the strip of `walk`; null empties the strip to its two header rows.
  void setWalk(std::shared_ptr<const ActionWalk> walk);
  const ActionWalk* walk() const { return walk_.get(); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  std::shared_ptr<const ActionWalk> walk_;
};
