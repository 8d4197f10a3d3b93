/*
 * Presents the strip of a shared ActionWalk as a read-only table for the strip view and its
 * delegate. Rows below kFirstPlayerRow are the minutes and seconds headings; the rest map to
 * players by subtracting kFirstPlayerRow. Player cells give no display text: their code and object
 * id go out through the custom roles for the delegate to paint.
 */
#include "views/action_strip_model.h"

#include <QGuiApplication>
#include <QPalette>

ActionStripModel::ActionStripModel(QObject* parent) : QAbstractTableModel(parent) {}

void ActionStripModel::setWalk(std::shared_ptr<const ActionWalk> walk) {
  beginResetModel();
  walk_ = std::move(walk);
  endResetModel();
}

int ActionStripModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // Without a walk the two header rows remain: 2 + 0 = 2.
  return kFirstPlayerRow + (walk_ ? static_cast<int>(walk_->strip.names.size()) : 0);
}

int ActionStripModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // One column remains without a walk, the one the view still gives its fixed width.
  return walk_ ? static_cast<int>(walk_->strip.columns.size()) : 1;
}

QVariant ActionStripModel::data(const QModelIndex& index, int role) const {
  // Every index is empty without a walk, which also keeps the columns lookup below from running
  // with no strip.
  if (!index.isValid() || !walk_) return QVariant();
  const ActionStrip& strip = walk_->strip;
  const StripColumn& column = strip.columns[static_cast<size_t>(index.column())];
  if (index.row() < kFirstPlayerRow) {
    // The header rows look like the fixed part of the strip they are.
    if (role == Qt::BackgroundRole) return QGuiApplication::palette().button();
    if (role != Qt::DisplayRole) return QVariant();
    return QString::fromStdString(index.row() == 0 ? column.minutes : column.seconds);
  }
  const int playerRow = index.row() - kFirstPlayerRow;
  // CellAt can return null; the code is then 0 and the id empty.
  const StripCell* cell = column.CellAt(playerRow);
  switch (role) {
    case CellTextRole:
      return QString::fromStdString(strip.CellText(playerRow, index.column()));
    case CodeRole:
      return cell != nullptr ? static_cast<int>(cell->code) : 0;
    case RestRole:
      return cell != nullptr ? QString::fromStdString(cell->rest) : QString();
    default:
      return QVariant();
  }
}

QVariant ActionStripModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QVariant();
  // Columns have no headings; the view also hides the horizontal header.
  if (orientation == Qt::Horizontal) return QVariant();
  // The two heading labels exist even without a walk; later sections are player names, and
  // sections outside the names give nothing.
  if (section == 0) return tr("Минуты:");
  if (section == 1) return tr("Секунды:");
  const int playerRow = section - kFirstPlayerRow;
  if (!walk_ || playerRow < 0 || playerRow >= static_cast<int>(walk_->strip.names.size())) {
    return QVariant();
  }
  return QString::fromStdString(walk_->strip.names[static_cast<size_t>(playerRow)]);
}

Qt::ItemFlags ActionStripModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // The header rows are fixed: they cannot be selected.
  if (index.row() < kFirstPlayerRow) return Qt::ItemIsEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
