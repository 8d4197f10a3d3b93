#pragma once

#include <QKeySequence>
#include <QPixmap>
#include <QString>
#include <QStyle>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/browser/drive_list.h"
#include "services/browser/quick_hint_cache.h"
#include "services/text_report.h"

class CDirList;
class FileGridModel;
class FolderChooser;
class ProgramStarter;
class Prompter;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;
class Trash;
struct TQuorvel_Is_Here;

// What the file browser needs from the main window. Paths are the files' bytes (folder + name).
// A callback left empty makes its command do nothing.
struct FileBrowserHost {
  Prompter* prompter = nullptr;            // messages and questions (required)
  FolderChooser* folderChooser = nullptr;  // the folder dialog of "Моя папка" (required)
  ProgramStarter* starter = nullptr;       // starts the game for "Запуск" (required)
  Trash* trash = nullptr;  // where "Удалить" puts a file with Quorvel_KOP3UHA on (required)
  // The program's picture at a position of the main window's picture table (16 file, 17 folder,
  // 18 CD, 19 floppy, 20 disk, 21 parent folder). Asked whenever a picture is drawn.
  std::function<QPixmap(int)> picture;
  // The analysis of a replay (the main window's Analyse): afterwards the main context holds the
  // replay (ReplayPath) unless it could not be analysed.
  std::function<void(const std::string& path)> analyse;
  // "Добавить в коллекцию".
  std::function<void(const std::string& path)> addToCollection;
  // The automatic add after an analysis (UseCollection and AutoAddInCollection on, quick view
  // off).
  std::function<void(const std::string& path)> addAnalysedToCollection;
  // "Переименовать": opens the single rename panel on the file.
  std::function<void(const std::string& path)> rename;
  // "Информацию в файл": the export of the analysis of the file.
  std::function<void(const std::string& path)> exportInfo;
  // Shows `text` in the window's status bar: what a command did.
  std::function<void(const QString& text)> showStatus;
  // "Добавить в избранное" (Ctrl+F2).
  std::function<void(const std::string& path)> addToFavourites;
  // The favourites button (F2): shows (true) or hides the favourites panel.
  std::function<void(bool shown)> showFavourites;
  // "Найти файл" (Ctrl+F): shows the search panel.
  std::function<void()> showSearch;
  // The drop-down of "Сортировать все реплеи в папке" (owned by the main window); null leaves
  // the button disabled.
  QMenu* folderSortMenu = nullptr;
};

// The replay file browser of the main window: toolbar, drives box, quick view check box, map
// warning button, quick-search field and the file grid of one folder, with the file menu, the
// go-to-folder menu, the new-folder panel and the game-card panel. It owns the quick-information
// cache whose texts are the grid's hint.
//
// Life: construct with the host, load quickHints() (start-up step 8), then start() with the main
// context once the parser library is loaded (step 13) and fillTemplateList() (step 15). Until
// start() the grid is empty and every command does nothing. At shutdown save quickHints() and store
// currentFolder() as Last_Directory.
//
// The shortcuts of the toolbar (F5, Ctrl+D, Ctrl+F, F2, Ctrl+F2, Ctrl+C, Ctrl+X, Ctrl+V, Delete,
// Ctrl+P) are actions of this widget with window scope: they act whichever control of the window
// has the focus, the quick-search field included.
//
// Constructing it sets the application's hint style (grid_hint.h), which all hints share.
class FileBrowser : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 297;
  // The grid's hint before the first click on a replay (both texts translated where shown).
  static constexpr char kInitialHint[] =
      QT_TRANSLATE_NOOP("FileBrowser", "Двойной клик для начала анализа реплея");
  // The message of a folder the system does not make (caption "quorvel").
  static constexpr char kFolderNotCreatedText[] = QT_TRANSLATE_NOOP(
      "FileBrowser",
      "Папка не создана!\rПроверьте корректность имени и попробуйде снова.\rВозможно, вы не "
      "имеете прав для записи на данный носитель.");
  static constexpr char kFolderNotCreatedCaption[] = "quorvel";

  explicit FileBrowser(FileBrowserHost host, QWidget* parent = nullptr);
  ~FileBrowser() override;

  // Opens the start folder (Last_Directory, else the replays folder, else the program folder;
  // Last_Directory is set to it) with the mask "*.w3g", fills the drives box and selects the
  // folder's drive. The context must outlive the browser.
  void start(TQuorvel_Is_Here& context);
  bool started() const { return context_ != nullptr; }

  // Re-reads the current folder and refills the grid; announces folderRefreshed.
  void refresh();
  // Shows `path` (a trailing '/' is added when missing) and refreshes.
  void goToFolder(const std::string& path);
  // The folder shown, ending in '/' ("" before start()).
  std::string currentFolder() const;
  // Fills the drives box with the mounted volumes of the machine (or with `entries`).
  void fillDrives();
  void setDrives(std::vector<DriveEntry> entries);
  // Selects the drives box entry of the volume that holds `path`.
  void selectDriveOf(const std::string& path);
  // Fills the game-card panel's list from the report templates of the program folder.
  void fillTemplateList();
  // Analyses the replay of the selected row (see the file grid's commands).
  void analyseSelected();

  QuickHintCache& quickHints() { return quickHints_; }

  // Quick view mode (check box, mirrored by the main window's menu item).
  bool quickView() const;
  void setQuickView(bool on);
  // The favourites button's pressed state, for a panel closed elsewhere.
  void setFavouritesShown(bool shown);
  // The decimal separator of the size column (the system locale's by default).
  void setDecimalSeparator(std::string separator) { decimalSeparator_ = std::move(separator); }

  // The selected row of the grid (-1 for none) and the path of the replay it shows, when it is
  // a file row.
  int selectedRow() const;
  std::optional<std::string> selectedFile() const;
  // Selects the row of the replay file `name` of the folder shown; false when it is not listed.
  bool selectFile(const std::string& name);
  // The grid's hint as it is shown: rich text, empty when ShowHintInFileChooser is off.
  QString gridHintHtml() const;
  // The grid's hint text (file name + "<br>" + quick information).
  const QString& gridHint() const { return gridHint_; }

  // The grid's context menu request at `position` (viewport coordinates): looks at the selected
  // row, not at the row under the pointer. True when the menu was shown.
  bool requestFileMenu(const QPoint& position);

  // Commands (the toolbar, the file menu and the shortcuts call these).
  void copySelected();
  void cutSelected();
  void paste();
  void deleteSelected();
  void showProperties();
  void openSelectedInGame();
  void archiveSelected();
  void showGameCardPanel();
  void showNewFolderPanel();
  void createNewFolder();
  void goToProgramFolder();
  void goToReplaysFolder();
  void goToMyFolder();

  // Controls, for the main window's menus and for tests.
  QTableView* grid() const { return grid_; }
  FileGridModel* gridModel() const { return model_; }
  QComboBox* drivesBox() const { return drives_; }
  QCheckBox* quickViewBox() const { return quickViewBox_; }
  // The map warning button ("!", hidden until an analysis shows it; its click belongs to the main
  // window, which opens the warning dialog). It replaces the main window's own mapWarning_.
  QToolButton* mapWarningButton() const { return mapWarning_; }
  QLineEdit* quickSearchField() const { return quickSearch_; }
  QMenu* fileMenu() const { return fileMenu_; }
  QMenu* goToFolderMenu() const { return goMenu_; }
  QFrame* newFolderPanel() const { return newFolderPanel_; }
  QLineEdit* newFolderName() const { return newFolderName_; }
  QFrame* gameCardPanel() const { return gameCardPanel_; }
  QListWidget* templateList() const { return templateList_; }
  const std::vector<ReportTemplate>& templates() const { return templates_; }
  QToolButton* toolButton(const QString& objectName) const;

  // Also for the main window's menus: "Папка" → "Обновить список", "Найти файл", "Создать новую
  // папку"; "Инструменты" → "Избранное".
  QAction* refreshAction() const { return refreshAction_; }
  QAction* searchAction() const { return searchAction_; }
  QAction* favouritesAction() const { return favouritesAction_; }
  QAction* newFolderAction() const { return newFolderAction_; }
  QAction* goToFolderAction() const { return goToFolderAction_; }
  QAction* addToCollectionAction() const { return addToCollectionAction_; }
  QAction* renameAction() const { return renameAction_; }
  QAction* exportInfoAction() const { return exportInfoAction_; }
  QAction* copyAction() const { return copyAction_; }
  QAction* cutAction() const { return cutAction_; }
  QAction* pasteAction() const { return pasteAction_; }
  QAction* deleteAction() const { return deleteAction_; }
  QAction* propertiesAction() const { return propertiesAction_; }
  QAction* addToFavouritesAction() const { return addToFavouritesAction_; }

 signals:
  // The grid shows `folder` (for display: the window caption, the mass-rename folder label).
  void folderRefreshed(const QString& folder);
  // The check box changed quick view mode.
  void quickViewChanged(bool on);
  // A replay of the grid was analysed (not in quick view): the main context holds it, so the
  // main window can show its minimap.
  void fileAnalysed(const QByteArray& path);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildToolbar();
  void buildPanels();
  void buildMenus();
  QAction* makeAction(const QString& text, const QString& hint, const QKeySequence& key,
                      std::function<void()> command);
  QToolButton* makeButton(QAction* action, const char* objectName, const char* themeIcon,
                          QStyle::StandardPixmap fallback);
  // Runs `change` on the directory list and refills the grid; a failure of the listing is shown.
  template <typename Change>
  void relist(Change change);
  void fillGrid();
  void rowClicked(int row);
  void rowDoubleClicked(int row);
  void quickSearchChanged(const QString& text);
  void driveChosen(int index);
  void writeGameCard(int templateIndex);
  // The row's marker, or "" outside the rows.
  std::string markerOf(int row) const;
  std::string pathOf(int row) const;
  // Makes the main context hold the replay of `path`, analysing it when it holds another.
  bool holdsOrAnalyses(const std::string& path);
  void placePanel(QWidget* panel);

  FileBrowserHost host_;
  TQuorvel_Is_Here* context_ = nullptr;
  std::unique_ptr<CDirList> dirList_;
  QuickHintCache quickHints_;
  std::vector<DriveEntry> driveEntries_;
  std::vector<ReportTemplate> templates_;
  std::string decimalSeparator_;
  QString gridHint_;
  std::string gameCardFile_;  // the replay the game-card panel was opened for
  std::string shownFolder_;   // the folder the grid showed last

  QTableView* grid_ = nullptr;
  FileGridModel* model_ = nullptr;
  QComboBox* drives_ = nullptr;
  QCheckBox* quickViewBox_ = nullptr;
  QToolButton* mapWarning_ = nullptr;
  QLineEdit* quickSearch_ = nullptr;
  QToolButton* goButton_ = nullptr;
  QToolButton* sortButton_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QMenu* goMenu_ = nullptr;
  QFrame* newFolderPanel_ = nullptr;
  QLineEdit* newFolderName_ = nullptr;
  QFrame* gameCardPanel_ = nullptr;
  QListWidget* templateList_ = nullptr;

  QAction* refreshAction_ = nullptr;
  QAction* goToFolderAction_ = nullptr;
  QAction* searchAction_ = nullptr;
  QAction* favouritesAction_ = nullptr;
  QAction* addToFavouritesAction_ = nullptr;
  QAction* copyAction_ = nullptr;
  QAction* cutAction_ = nullptr;
  QAction* pasteAction_ = nullptr;
  QAction* deleteAction_ = nullptr;
  QAction* newFolderAction_ = nullptr;
  QAction* propertiesAction_ = nullptr;
  QAction* runAction_ = nullptr;
  QAction* addToCollectionAction_ = nullptr;
  QAction* renameAction_ = nullptr;
  QAction* archiveAction_ = nullptr;
  QAction* exportInfoAction_ = nullptr;
  QAction* gameCardAction_ = nullptr;
};
