#pragma once

#include <QMainWindow>
#include <functional>
#include <string>

#include "collection_item_delegate.h"

class CReplayLibrary;
class CollectionCommentPanel;
class CollectionFilterPanel;
class CollectionImportWidget;
class CollectionListModel;
class Desktop;
class FolderChooser;
class ProgramStarter;
class QAction;
class QDialog;
class QListView;
class QMenu;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class ReplayList;
struct GroupEntry;
struct ReplayEntry;
struct TQuorvel_Is_Here;

// What the collection window works with: the library, the program's replay context and the
// seams to the desktop, the game and the folder dialog, and the main window's analysis.
struct CollectionWindowServices {
  CReplayLibrary& library;
  TQuorvel_Is_Here& main;
  Desktop& desktop;
  ProgramStarter& starter;
  FolderChooser& chooser;
  std::function<void(const std::string&)> analyse;  // analyses a replay file in the main window
  // Shows the import of a folder (the options dialog's collection page); when empty, the window
  // shows the import controls in a dialog of its own.
  std::function<void()> openImport = {};
};

// The collection window "Коллекция реплеев": the replays of a group or of a search in an
// owner-drawn list with three view modes, the filter and comment panels, the replay menu and
// the import of a folder. Its contents are read again whenever it is shown or refreshed.
class TRepCollect : public QMainWindow {
  Q_OBJECT

 public:
  TRepCollect(CollectionWindowServices services, CollectionPictures pictures,
              QWidget* parent = nullptr);
  ~TRepCollect() override;

  // Shows the window (it refreshes on showing) and brings it to the front.
  void ShowCollection();
  // Fills the group tree and shows the first root group's replays.
  void Refresh();
  // Loads a group and shows its replays (an empty list when it cannot be loaded).
  void ShowGroup(const GroupEntry& group);
  // Searches with the filter panel's criteria, shows the result and hides the panel.
  void Search();
  void SetViewMode(CollectionViewMode mode);
  CollectionViewMode viewMode() const;

  // The replay menu's commands on the selected replay; none acts without a selection.
  void OpenInAnalyser();
  void OpenInGame();
  void GoToFile();
  void Rate(int rating);
  void EditComment();
  void DeleteReplay();
  // The comment panel's "Принять".
  void AcceptComment();
  // The row of the replay `replayId` in the list shown, or -1.
  int RowOfReplay(int32_t replayId) const;
  // "Добавить файлы в коллекцию": the import of a folder in a dialog of its own.
  void ShowImport();

  QListView* list() const { return list_; }
  CollectionListModel* model() const { return model_; }
  QTreeWidget* groupTree() const { return groupTree_; }
  CollectionFilterPanel* filterPanel() const { return filterPanel_; }
  CollectionCommentPanel* commentPanel() const { return commentPanel_; }
  QMenu* replayMenu() const { return replayMenu_; }
  QMenu* viewMenu() const { return viewMenu_; }
  QAction* refreshAction() const { return refreshAction_; }
  QAction* searchAction() const { return searchAction_; }
  QAction* addFilesAction() const { return addFilesAction_; }
  QDialog* importDialog() const { return importDialog_; }
  CollectionImportWidget* importWidget() const { return importWidget_; }
  // The entry the comment panel works on (null when there is none).
  const ReplayEntry* currentEntry() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildMenus();
  void AddGroupNodes(QTreeWidgetItem* parent, const GroupEntry& group);
  void ShowReplays(ReplayList* list);
  // The selected replay; null without a selection.
  ReplayEntry* SelectedEntry() const;
  void ShowPanel(QWidget* panel);

  CollectionWindowServices services_;
  CollectionListModel* model_;
  CollectionItemDelegate* delegate_;
  QListView* list_;
  QTreeWidget* groupTree_;
  CollectionFilterPanel* filterPanel_;
  CollectionCommentPanel* commentPanel_;
  QMenu* replayMenu_ = nullptr;
  QMenu* viewMenu_ = nullptr;
  QToolButton* viewButton_ = nullptr;
  QAction* refreshAction_ = nullptr;
  QAction* searchAction_ = nullptr;
  QAction* addFilesAction_ = nullptr;
  QDialog* importDialog_ = nullptr;
  CollectionImportWidget* importWidget_ = nullptr;
  // The entry of the comment panel: its row in the list shown and its replay.
  int currentRow_ = -1;
  int32_t currentReplayId_ = 0;
};
