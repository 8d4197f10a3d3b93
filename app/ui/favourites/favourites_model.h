#pragma once

#include <QAbstractTableModel>
#include <string>
#include <vector>

#include "services/favourites_list.h"

// The favourites list as a table of two columns, file name and folder, one row per entry in list
// order. Every change of the list goes through the model, so that the views follow it.
class FavouritesModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { NameColumn = 0, FolderColumn = 1, ColumnCount = 2 };

  explicit FavouritesModel(QObject* parent = nullptr);

  const FavouritesList& list() const { return list_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // The title row is empty.
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  // The operations of FavouritesList.
  void add(const std::string& name, const std::string& folder);
  bool remove(int row);
  void clear();
  // The number of entries removed.
  int dropMissing();
  FavouritesLoad load(const std::string& path);
  bool save(const std::string& path) const { return list_.Save(path); }

 private:
  FavouritesList list_;
};
