#pragma once

#include <QMainWindow>
#include <QPixmap>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "services/analysis_tables.h"
#include "services/desktop.h"
#include "services/graph_curves.h"
#include "services/prompt.h"
#include "services/replay_context.h"

class ActionStripView;
class ActionsPageView;
class CReplayLibrary;
class ColumnFit;
class ApmGraphView;
class ChatListView;
class PlayersTreeView;
struct ActionWalk;
class ColourChooser;
class FavouritesPanel;
class TForm2;
class MainMenuBar;
class ProgramTray;
class TCatchMapClick;
class TFrame1;
class TOKBottomDlg;
class FileBrowser;
class FolderSortMenu;
class MassRenamePage;
class SingleRenamePanel;
class FileChooser;
class FolderChooser;
class SearchPanel;
class ProgramStarter;
class Notifier;
class QtNotifier;
class ReplayAutosave;
class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QLabel;
class QMenu;
class QTabWidget;
class QTableWidget;
class QToolButton;
class TRepCollect;
class QTimer;
class Trash;
struct CLog;
struct TMPQDataReader;

// The program's version as its caption and log show it.
inline constexpr char kProgramVersion[] = "1.2";
// The pictures the window loads at start, in the order the views address them.
inline constexpr int kPictureCount = 24;
// The pages of the main window, in order; shown translated.
inline constexpr const char* kPageTitles[] = {QT_TRANSLATE_NOOP("TForm1", "Общее"),
                                              QT_TRANSLATE_NOOP("TForm1", "Игроки"),
                                              QT_TRANSLATE_NOOP("TForm1", "Чат"),
                                              QT_TRANSLATE_NOOP("TForm1", "Действия"),
                                              QT_TRANSLATE_NOOP("TForm1", "Полоса действий"),
                                              QT_TRANSLATE_NOOP("TForm1", "График APM"),
                                              QT_TRANSLATE_NOOP("TForm1", "Миникарта"),
                                              QT_TRANSLATE_NOOP("TForm1", "Масc.переименование")};
inline constexpr int kGeneralPage = 0;
inline constexpr int kPlayersPage = 1;
inline constexpr int kChatPage = 2;
inline constexpr int kActionsPage = 3;
inline constexpr int kStripPage = 4;
inline constexpr int kGraphPage = 5;
inline constexpr int kMinimapPage = 6;
inline constexpr int kMassRenamePage = 7;
// The width of the file browser beside the general information at start.
inline constexpr int kBrowserWidth = 297;

// How start-up ended.
enum class StartupResult {
  Running,  // the window runs (possibly reduced, after a parser version mismatch)
  ExitNow,  // the program ends at once with exit code -1
};

// The main window: start-up and shutdown, the analysis of one replay, the general information
// and players grids.
class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // `startArgument` is the command line after the program name, its bytes as given (see
  // ReadCommandLine).
  TForm1(Prompter& prompter, Desktop& desktop, std::string startArgument);
  ~TForm1() override;

  // The start-up sequence. The program ends with exit code -1 when it answers ExitNow.
  StartupResult FormCreate();
  // The shutdown: configuration written back, the held result released, the parser unloaded.
  void FormDestroy();

  // Where the window starts programs, asks for folders and files and trashes files: the window's
  // own unless a test gives others (before FormCreate; a null member keeps the window's own). The
  // graph page, made with the window, keeps the window's own file dialog.
  struct Seams {
    ProgramStarter* starter = nullptr;
    FolderChooser* chooser = nullptr;
    Trash* trash = nullptr;
    FileChooser* files = nullptr;
    Notifier* notifier = nullptr;
  };
  void setSeams(const Seams& seams);

  // Analyses the replay at `path` (the file name's bytes) and shows it. A replay that cannot be
  // analysed is reported to the user; what is shown stays. True when this call analysed and showed
  // it (false also for the replay shown already).
  bool Analyse(const std::string& path);
  // "Добавить в коллекцию" on the replay file `path`: adds it to the collection when it is the
  // replay shown.
  void AddToCollection(const std::string& path);
  // The add after an analysis from the file list: the replay shown, unless the collection holds
  // its file already.
  void AddAnalysedToCollection(const std::string& path);
  // "Коллекция реплеев": shows the collection window.
  void ShowCollection();
  // Sorts the players grid as the "Сортировка" menu item does.
  void SortPlayers(PlayerSort sort);
  // Opens the ladder profile of the player in `row` at the gateway of the menu's `item`.
  void SearchProfile(int row, int item);

  TQuorvel_Is_Here& context() { return *context_; }
  QTableWidget* generalGrid() const { return generalGrid_; }
  QTableWidget* playersGrid() const { return playersGrid_; }
  QWidget* mainPanel() const { return mainPanel_; }
  QTabWidget* pages() const { return pages_; }
  // The page `index` (kGeneralPage ... kMassRenamePage).
  QWidget* page(int index) const;
  // Shows the page whose caption is `name` (UTF-8), or whose position from 0 it is; false when
  // there is none.
  bool ShowPage(const std::string& name);
  // Where the file browser sits, on the left of "Общее".
  QWidget* browserHost() const { return browserHost_; }
  QLabel* minimapPicture() const { return minimapPicture_; }
  QLabel* minimapLabel() const { return minimapLabel_; }
  // The map warning button of the file browser (null before start-up built the browser).
  QToolButton* mapWarning() const { return mapWarning_; }
  ChatListView* chatView() const { return chatView_; }
  ActionsPageView* actionsView() const { return actionsView_; }
  ActionStripView* stripView() const { return stripView_; }
  PlayersTreeView* treeView() const { return treeView_; }
  QToolButton* debugFileButton() const { return debugFileButton_; }
  const QPixmap& picture(int index) const { return pictures_[static_cast<size_t>(index)]; }
  // The replay collection; null when it is not used.
  CReplayLibrary* library() const { return library_.get(); }
  TRepCollect* collectionWindow() const { return collectionWindow_; }
  QMenu* toolsMenu() const;
  MainMenuBar* menus() const { return menus_; }
  ProgramTray* tray() const { return tray_; }
  TOKBottomDlg* warningDialog() const { return warningDialog_; }
  TCatchMapClick* pingWindow() const { return pingWindow_; }
  TFrame1* sideFrame() const { return sideFrame_; }
  // Creates the forms that follow the main window: the options dialog (after FormCreate), its
  // graph page with the players of the analysis shown.
  void CreateForms();
  // "Настройки": the options dialog on its page `page` (0 to 5).
  void OpenOptions(int page);
  TForm2* options() const { return options_; }
  ApmGraphView* graphView() const { return graphView_; }
  // What the last full analysis walked (null before one).
  const std::shared_ptr<const ActionWalk>& walk() const { return walk_; }
  // Shows the window as start-up left it: maximised, or in the tray (started with "-autosave" or
  // with AutoSaveMode on).
  void ShowAtStart();
  bool startsInTray() const { return startInTray_; }
  // The system information of the log and the about box (empty when the log is off).
  const std::string& systemInformation() const { return systemInformation_; }
  FavouritesPanel* favourites() const { return favourites_; }
  SearchPanel* searchPanel() const { return searchPanel_; }
  // The timer that saves the game's last replay every second.
  QTimer* autosaveTimer() const { return autosaveTimer_; }
  // One tick of that timer. A replay it could not save, or saved but left unsorted, is told once
  // through the notifier (never a box that waits: the timer goes on).
  void AutosaveTick();
  QAction* collectionAction() const;
  QAction* addToCollectionAction() const;
  FileBrowser* browser() const { return browser_; }
  SingleRenamePanel* renamePanel() const { return renamePanel_; }
  MassRenamePage* massRenamePage() const { return massRenamePage_; }
  FolderSortMenu* folderSortMenu() const { return folderSortMenu_; }
  bool quickView() const { return quickView_; }
  // Quick view mode, as the browser's check box shows it.
  void setQuickView(bool on);
  // The colours of the twelve graph series (0xBBGGRR), by player id - 1.

 protected:
  // A replay file dropped from the file manager is opened as one of the command line is; a
  // folder is shown in the file list. Anything else is refused.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildWidgets();
  void CreateDataReader();
  void LogConfiguration();
  void LoadPictures();
  void LoadSkin();
  void RunStartArgument();
  // Analyses the replay at `path` and shows it among its neighbours in the file list.
  void OpenReplay(const std::string& path);
  void BuildMenus();
  void OpenCollection();
  void StartReplayCare();
  // Whether the collection is open and the replay shown is the file `path`.
  bool CanCollect(const std::string& path);
  void CreateBrowser();
  void CreatePanels();
  void CentrePanels();
  void ShowMinimap();
  void ShowMapWarning();
  void ClearViews();
  // The player list of the options' graph page from the analysis shown.
  void ShowGraphPlayers();
  // Keeps `old` until the window is idle again, and lets it go then.
  void ReleaseWhenIdle(std::shared_ptr<const void> old);
  void Lock();
  // Hides the busy panel and draws the main panel again, enabled or, when `enable` is false,
  // left disabled.
  void Unlock(bool enable = true);
  void FillGeneralGrid(const std::vector<InfoRow>& rows);
  void FillPlayersGrid();
  void PaintPlayerRow(int row);
  void ShowPlayersMenu(const QPoint& position);

  Prompter& prompter_;
  Desktop& desktop_;
  std::string startArgument_;
  std::unique_ptr<TQuorvel_Is_Here> context_;
  std::unique_ptr<CLog> log_;
  std::unique_ptr<TMPQDataReader> reader_;
  std::unique_ptr<ProgramStarter> ownStarter_;
  std::unique_ptr<FolderChooser> ownChooser_;
  std::unique_ptr<Trash> ownTrash_;
  std::unique_ptr<FileChooser> ownFiles_;
  std::unique_ptr<QtNotifier> ownNotifier_;
  Notifier* notifier_ = nullptr;
  FileChooser* files_ = nullptr;
  FavouritesPanel* favourites_ = nullptr;
  SearchPanel* searchPanel_ = nullptr;
  bool filesReady_ = false;  // the browser and the favourites were set up
  ProgramStarter* starter_ = nullptr;
  FolderChooser* chooser_ = nullptr;
  Trash* trash_ = nullptr;
  std::unique_ptr<ReplayAutosave> autosave_;
  QTimer* autosaveTimer_ = nullptr;
  std::unique_ptr<CReplayLibrary> library_;
  TRepCollect* collectionWindow_ = nullptr;
  std::array<QPixmap, kPictureCount> pictures_;
  std::string systemInformation_;
  bool quickView_ = false;
  bool started_ = false;  // start-up ran far enough for the shutdown to run
  std::string pendingAnalysis_;
  std::vector<PlayerRow> playerRows_;
  ApmGraphView* graphView_ = nullptr;
  TForm2* options_ = nullptr;
  std::unique_ptr<ColourChooser> colours_;

  QWidget* mainPanel_ = nullptr;
  QTabWidget* pages_ = nullptr;
  QWidget* browserHost_ = nullptr;
  QLabel* minimapPicture_ = nullptr;
  QLabel* minimapLabel_ = nullptr;
  QTableWidget* generalGrid_ = nullptr;
  QTableWidget* playersGrid_ = nullptr;
  ColumnFit* generalFit_ = nullptr;
  ColumnFit* playersFit_ = nullptr;
  QLabel* loadingPanel_ = nullptr;
  QToolButton* mapWarning_ = nullptr;
  ChatListView* chatView_ = nullptr;
  ActionsPageView* actionsView_ = nullptr;
  ActionStripView* stripView_ = nullptr;
  PlayersTreeView* treeView_ = nullptr;
  QToolButton* debugFileButton_ = nullptr;
  // The general information of the replay shown, as its grid and the export show it.
  std::vector<InfoRow> generalRows_;
  // What the walk over the action list of the replay shown gave (null after a quick view).
  std::shared_ptr<const ActionWalk> walk_;
  // The replay the views show, and the name the actions page's export gives it.
  std::string shownPath_;
  std::string actionsReplayName_;
  MainMenuBar* menus_ = nullptr;
  ProgramTray* tray_ = nullptr;
  TOKBottomDlg* warningDialog_ = nullptr;
  TCatchMapClick* pingWindow_ = nullptr;
  TFrame1* sideFrame_ = nullptr;
  bool startInTray_ = false;
  // The replay of the command line is being analysed, before the window shows.
  bool startingUp_ = false;
  // That replay's map warning is shown with the window.
  bool warningWaits_ = false;
  FileBrowser* browser_ = nullptr;
  SingleRenamePanel* renamePanel_ = nullptr;
  MassRenamePage* massRenamePage_ = nullptr;
  FolderSortMenu* folderSortMenu_ = nullptr;
};
