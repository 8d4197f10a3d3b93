#pragma once

#include <QMenu>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "services/replay_sort.h"

class QToolButton;
struct TQuorvel_Is_Here;

// The drop-down menu of the toolbar button "Сортировать все реплеи в папке": "По дате файла",
// "По расе 1 игрока", "По числу игроков", "По расам", "По автору карты", "По имени карты",
// "По версии WarCraft". Each item moves every replay directly in the file list's current folder
// into the subfolder its criterion gives, below the configured sort folder (or the current
// folder). Replays that do not inflate, and those whose move is refused (a file of the same name
// in the subfolder), stay where they were; after the sort one message through the main
// context's prompter tells how many stayed, with the reason of each.
class FolderSortMenu : public QMenu {
  Q_OBJECT

 public:
  // The current folder of the file list (bytes, as the file system has them).
  using FolderSource = std::function<std::string()>;

  // `main` is the main context: each sort runs in a private context made from it.
  FolderSortMenu(const TQuorvel_Is_Here& main, FolderSource currentFolder,
                 QWidget* parent = nullptr);

  // The toolbar button: it carries the hint and drops this menu down; the button itself does
  // nothing else. The caller gives it its picture.
  QToolButton* createButton(QWidget* parent);

  // Sorts the replays of the current folder by `criterion` (what the items do). Nothing happens
  // without a current folder.
  void sortFolder(int32_t criterion);
  // What the last sort did, replay by replay.
  const std::vector<SortResult>& lastSort() const { return lastSort_; }

 signals:
  // A folder was sorted: the file list is to be refreshed.
  void folderSorted();

 private:
  const TQuorvel_Is_Here& main_;
  FolderSource currentFolder_;
  std::vector<SortResult> lastSort_;
};
