/*
 * Builds the sort drop-down, with one action per entry of FolderSortMenuItems, each calling
 * sortFolder with its criterion. sortFolder asks the folder source for the current folder and runs
 * SortFolder with a silent finder label. It keeps the per-replay results in lastSort_, reports
 * them and then emits folderSorted.
 */
#include "folder_sort_menu.h"

#include <QCoreApplication>
#include <QToolButton>

#include "services/file_finder.h"
#include "services/operation_report.h"

FolderSortMenu::FolderSortMenu(const TQuorvel_Is_Here& main, FolderSource currentFolder,
                               QWidget* parent)
    : QMenu(parent), main_(main), currentFolder_(std::move(currentFolder)) {
  for (const FolderSortMenuItem& item : FolderSortMenuItems()) {
    // Copied out so that the lambda captures the number itself, not a reference into the item
    // list.
    const int32_t criterion = item.criterion;
    QAction* action = addAction(QCoreApplication::translate("ReplaySort", item.caption));
    connect(action, &QAction::triggered, this, [this, criterion] { sortFolder(criterion); });
  }
}

QToolButton* FolderSortMenu::createButton(QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setToolTip(tr("Сортировать все реплеи в папке"));
  button->setMenu(this);
  button->setPopupMode(QToolButton::InstantPopup);
  return button;
}

void FolderSortMenu::sortFolder(int32_t criterion) {
  // An empty folder source, or one that gives "", makes the item do nothing.
  const std::string folder = currentFolder_ ? currentFolder_() : std::string();
  if (folder.empty()) return;
  SilentFinderLabel label;
  lastSort_ = SortFolder(main_, folder, criterion, label);
  // Without a prompter the results are still kept in lastSort_ and the signal still goes out.
  if (main_.Prompts != nullptr) ShowReport(*main_.Prompts, ReportSort(lastSort_));
  emit folderSorted();
}
