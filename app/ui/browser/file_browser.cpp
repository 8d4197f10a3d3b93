/*
 * A file-list panel: a toolbar of actions, a drive box, a quick-view box, a quick-search field and
 * a grid, all filled from a CDirList. start must run first: until it sets context_ and dirList_,
 * most commands return at once. Each change of folder or mask goes through relist, which shows a
 * CError as a message and then always calls fillGrid. fillGrid rebuilds the model's rows and emits
 * folderRefreshed. File commands act only on a selected file row (selectedFile). Those that need
 * the replay's result go through holdsOrAnalyses, which asks the host to analyse the file when the
 * context holds another one. Host callbacks and pointers in host_ may be empty and are checked
 * before each use.
 */
#include "file_browser.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "column_fit.h"
#include "drive_item_delegate.h"
#include "file_grid_model.h"
#include "file_marker_delegate.h"
#include "file_name_text.h"
#include "gamedata/dir_list.h"
#include "gamedata/errors.h"
#include "grid_hint.h"
#include "services/file_finder.h"
#include "services/file_names.h"
#include "services/file_properties.h"
#include "services/folder_chooser.h"
#include "services/game_launcher.h"
#include "services/operation_report.h"
#include "services/pending_file_operation.h"
#include "services/replay_context.h"
#include "services/replay_sort.h"

namespace {

constexpr int kRowHeight = 15;
// Widths are indexed by FileGridModel's column constants; the array size is kColumnCount, so each
// column of the model needs a width here.
constexpr int kColumnWidths[FileGridModel::kColumnCount] = {14, 155, 45, 64};
// At most this many drives are shown before the drop-down scrolls.
constexpr int kDrivesDropDown = 14;
constexpr char kMapWarningHint[] = QT_TRANSLATE_NOOP(
    "FileBrowser", "Внимание! Файл карты не найден, <br>защищен или имеет неверный формат.");

}  // namespace

// The order of the build steps matters. buildMenus creates the actions and goMenu_ that
// buildToolbar's buttons attach to. Until start runs, dirList_ is empty and the grid has no rows.
FileBrowser::FileBrowser(FileBrowserHost host, QWidget* parent)
    : QWidget(parent),
      host_(std::move(host)),
      decimalSeparator_(SystemDecimalSeparator()),
      gridHint_(tr(kInitialHint)) {
  setObjectName("fileBrowser");
  ApplyHintStyle();
  buildMenus();
  buildToolbar();
  buildPanels();
  resize(kWidth, 480);
}

FileBrowser::~FileBrowser() = default;

// Only actions with a key sequence are added to the widget. Actions without one are reached
// through menus and buttons only, and they do not take part in the quick-search field's shortcut
// check in eventFilter.
QAction* FileBrowser::makeAction(const QString& text, const QString& hint, const QKeySequence& key,
                                 std::function<void()> command) {
  auto* action = new QAction(text, this);
  if (!hint.isEmpty()) action->setToolTip(hint);
  if (!key.isEmpty()) {
    action->setShortcut(key);
    // The shortcuts belong to the whole window, whichever of its controls has the focus.
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
  }
  // Connecting with `this` as context ties the connection to the browser's lifetime.
  connect(action, &QAction::triggered, this, [command = std::move(command)] { command(); });
  return action;
}

void FileBrowser::buildMenus() {
  refreshAction_ = makeAction(tr("Обновить список"), tr("Обновить список файлов (F5)"),
                              QKeySequence(Qt::Key_F5), [this] { refresh(); });
  // The shortcut pops up the same menu as the go button, at the mouse cursor rather than at the
  // button.
  goToFolderAction_ =
      makeAction(tr("Перейти к папке"), tr("Перейти к папке (Ctrl+D)"),
                 QKeySequence(Qt::CTRL | Qt::Key_D), [this] { goMenu_->popup(QCursor::pos()); });
  searchAction_ = makeAction(tr("Найти файл"), tr("Найти файл (Ctrl+F)"),
                             QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
                               if (host_.showSearch) host_.showSearch();
                             });
  // triggered is emitted after a checkable action toggles, so isChecked already gives the new
  // state passed to the host.
  favouritesAction_ =
      makeAction(tr("Избранное"), tr("Открыть Избранное (F2)"), QKeySequence(Qt::Key_F2), [this] {
        if (host_.showFavourites) {
          host_.showFavourites(favouritesAction_->isChecked());
        }
      });
  favouritesAction_->setCheckable(true);
  addToFavouritesAction_ =
      makeAction(tr("Добавить в избранное"), tr("Добавить файл в Избранное (Ctrl+F2)"),
                 QKeySequence(Qt::CTRL | Qt::Key_F2), [this] {
                   const auto path = selectedFile();
                   if (path && host_.addToFavourites) {
                     host_.addToFavourites(*path);
                   }
                 });
  copyAction_ = makeAction(tr("Копировать"), tr("Копировать файл  (Ctrl+C)"),
                           QKeySequence(Qt::CTRL | Qt::Key_C), [this] { copySelected(); });
  cutAction_ = makeAction(tr("Вырезать"), tr("Вырезать файл (Ctrl+X)"),
                          QKeySequence(Qt::CTRL | Qt::Key_X), [this] { cutSelected(); });
  pasteAction_ = makeAction(tr("Вставить"), tr("Вставить файл (Ctrl+V)"),
                            QKeySequence(Qt::CTRL | Qt::Key_V), [this] { paste(); });
  deleteAction_ = makeAction(tr("Удалить"), tr("Удалить файл (Delete)"),
                             QKeySequence(Qt::Key_Delete), [this] { deleteSelected(); });
  newFolderAction_ = makeAction(tr("Создать новую папку"), tr("Создать новую папку"), {},
                                [this] { showNewFolderPanel(); });
  propertiesAction_ = makeAction(tr("Свойства"), {}, QKeySequence(Qt::CTRL | Qt::Key_P),
                                 [this] { showProperties(); });

  // withFile turns a plain function into a command that runs only when a file row is selected. The
  // lambdas given to it capture nothing, so they convert to function pointers, and they reach the
  // browser through their parameter.
  const auto withFile = [this](void (*call)(FileBrowser&, const std::string&)) {
    return [this, call] {
      if (const auto path = selectedFile()) call(*this, *path);
    };
  };
  runAction_ = makeAction(tr("Запуск"), {}, {}, [this] { openSelectedInGame(); });
  addToCollectionAction_ =
      makeAction(tr("Добавить в коллекцию"), {}, {},
                 withFile([](FileBrowser& browser, const std::string& path) {
                   // The replay added is the one selected.
                   if (browser.host_.addToCollection && browser.holdsOrAnalyses(path))
                     browser.host_.addToCollection(path);
                 }));
  // The new name and the information are of the replay held: only of the one selected.
  renameAction_ = makeAction(tr("Переименовать"), {}, {},
                             withFile([](FileBrowser& browser, const std::string& path) {
                               // holdsOrAnalyses runs only when the host has a rename callback, so
                               // no analysis is started for nothing.
                               if (browser.host_.rename && browser.holdsOrAnalyses(path))
                                 browser.host_.rename(path);
                             }));
  archiveAction_ = makeAction(tr("Отправить в архив"), {}, {}, [this] { archiveSelected(); });
  exportInfoAction_ = makeAction(tr("Информацию в файл"), {}, {},
                                 withFile([](FileBrowser& browser, const std::string& path) {
                                   if (browser.host_.exportInfo && browser.holdsOrAnalyses(path))
                                     browser.host_.exportInfo(path);
                                 }));
  gameCardAction_ =
      makeAction(tr("Создать карточку игры"), {}, {}, [this] { showGameCardPanel(); });

  // The context menu of a file row. The copy, move, delete and properties commands sit in its
  // submenu.
  fileMenu_ = new QMenu(this);
  fileMenu_->setObjectName("fileMenu");
  fileMenu_->addAction(runAction_);
  fileMenu_->addAction(addToCollectionAction_);
  fileMenu_->addAction(renameAction_);
  fileMenu_->addAction(archiveAction_);
  fileMenu_->addAction(exportInfoAction_);
  fileMenu_->addAction(gameCardAction_);
  QMenu* file = fileMenu_->addMenu(tr("Файл"));
  file->addAction(cutAction_);
  file->addAction(copyAction_);
  file->addAction(pasteAction_);
  file->addAction(deleteAction_);
  file->addAction(propertiesAction_);
  fileMenu_->addAction(addToFavouritesAction_);

  goMenu_ = new QMenu(this);
  goMenu_->setObjectName("goToFolderMenu");
  goMenu_->addAction(tr("Папка программы"), this, [this] { goToProgramFolder(); });
  goMenu_->addAction(tr("Replays"), this, [this] { goToReplaysFolder(); });
  goMenu_->addAction(tr("Моя папка"), this, [this] { goToMyFolder(); });
}

// With an action, the button uses it as its default action and shares its icon, tooltip and
// enabled state. Without one (the go and sort buttons), the icon is set on the button, which then
// carries a popup menu instead.
QToolButton* FileBrowser::makeButton(QAction* action, const char* objectName, const char* themeIcon,
                                     QStyle::StandardPixmap fallback) {
  auto* button = new QToolButton(this);
  button->setObjectName(objectName);
  // The desktop's icon of the action by its standard name; the style's nearest picture where
  // the icon theme has none.
  QIcon icon = QIcon::fromTheme(QString::fromLatin1(themeIcon));
  if (icon.isNull()) icon = style()->standardIcon(fallback);
  if (action != nullptr) {
    action->setIcon(icon);
    button->setDefaultAction(action);
  } else {
    button->setIcon(icon);
  }
  button->setAutoRaise(true);
  button->setIconSize(QSize(16, 16));
  return button;
}

void FileBrowser::buildToolbar() {
  // The whole panel is laid out here, top to bottom: the toolbar row, the drive and quick-view
  // row, the quick-search field and the grid. The grid has stretch 1, so it takes the remaining
  // height.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);

  auto* toolbar = new QHBoxLayout;
  toolbar->setSpacing(0);
  toolbar->addWidget(
      makeButton(refreshAction_, "refreshButton", "view-refresh", QStyle::SP_BrowserReload));
  goButton_ = makeButton(nullptr, "goToFolderButton", "go-jump", QStyle::SP_DirOpenIcon);
  goButton_->setToolTip(tr("Перейти к папке (Ctrl+D)"));
  goButton_->setMenu(goMenu_);
  goButton_->setPopupMode(QToolButton::InstantPopup);
  toolbar->addWidget(goButton_);
  toolbar->addWidget(
      makeButton(searchAction_, "searchButton", "edit-find", QStyle::SP_FileDialogContentsView));
  toolbar->addWidget(
      makeButton(favouritesAction_, "favouritesButton", "user-bookmarks", QStyle::SP_DirLinkIcon));
  toolbar->addWidget(makeButton(addToFavouritesAction_, "addToFavouritesButton", "bookmark-new",
                                QStyle::SP_ArrowRight));
  toolbar->addWidget(makeButton(copyAction_, "copyButton", "edit-copy", QStyle::SP_FileLinkIcon));
  toolbar->addWidget(makeButton(cutAction_, "cutButton", "edit-cut", QStyle::SP_FileIcon));
  toolbar->addWidget(makeButton(pasteAction_, "pasteButton", "edit-paste", QStyle::SP_ArrowDown));
  toolbar->addWidget(
      makeButton(deleteAction_, "deleteButton", "edit-delete", QStyle::SP_TrashIcon));
  toolbar->addWidget(makeButton(newFolderAction_, "newFolderButton", "folder-new",
                                QStyle::SP_FileDialogNewFolder));
  sortButton_ =
      makeButton(nullptr, "folderSortButton", "view-sort-ascending", QStyle::SP_FileDialogListView);
  sortButton_->setToolTip(tr("Сортировать все реплеи в папке"));
  // The sort menu belongs to the host. Without one, the button stays disabled, so its empty popup
  // never opens.
  sortButton_->setMenu(host_.folderSortMenu);
  sortButton_->setPopupMode(QToolButton::InstantPopup);
  sortButton_->setEnabled(host_.folderSortMenu != nullptr);
  toolbar->addWidget(sortButton_);
  toolbar->addStretch(1);
  layout->addLayout(toolbar);

  auto* controls = new QHBoxLayout;
  drives_ = new QComboBox(this);
  drives_->setObjectName("drivesBox");
  drives_->setToolTip(tr("Список дисков"));
  drives_->setItemDelegate(new DriveItemDelegate(drives_));
  drives_->setMaxVisibleItems(kDrivesDropDown);
  drives_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  drives_->setMinimumContentsLength(8);
  // activated is emitted only when the user picks an entry. The setCurrentIndex calls in
  // selectDriveOf therefore move the box without navigating again.
  connect(drives_, &QComboBox::activated, this, &FileBrowser::driveChosen);
  controls->addWidget(drives_, 1);
  quickViewBox_ = new QCheckBox(tr("Быстрый просмотр"), this);
  quickViewBox_->setObjectName("quickViewBox");
  quickViewBox_->setToolTip(tr("Режим быстрого просмотра"));
  connect(quickViewBox_, &QCheckBox::toggled, this, &FileBrowser::quickViewChanged);
  controls->addWidget(quickViewBox_);
  mapWarning_ = new QToolButton(this);
  mapWarning_->setObjectName("mapWarning");
  mapWarning_->setText("!");
  mapWarning_->setToolTip(tr(kMapWarningHint));
  mapWarning_->hide();
  controls->addWidget(mapWarning_);
  layout->addLayout(controls);

  quickSearch_ = new QLineEdit(this);
  quickSearch_->setObjectName("quickSearch");
  quickSearch_->setToolTip(tr("Быстрый поиск"));
  // This filter lets the window's shortcuts win over the field's own editing keys; see
  // eventFilter.
  quickSearch_->installEventFilter(this);
  // Every change of text, including clear(), relists the folder with a new mask.
  connect(quickSearch_, &QLineEdit::textChanged, this, &FileBrowser::quickSearchChanged);
  layout->addWidget(quickSearch_);

  grid_ = new QTableView(this);
  grid_->setObjectName("fileGrid");
  model_ = new FileGridModel(grid_);
  grid_->setModel(model_);
  grid_->setItemDelegate(new FileMarkerDelegate(host_.picture, grid_));
  grid_->verticalHeader()->hide();
  // The minimum section size is lowered to 1 so that the 15-pixel default row height is not held
  // up by a larger minimum.
  grid_->verticalHeader()->setMinimumSectionSize(1);
  grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grid_->horizontalHeader()->setMinimumSectionSize(1);
  grid_->horizontalHeader()->setHighlightSections(false);
  // Names may be long: their column keeps its width (the user drags it wider); sizes and dates
  // are shown whole.
  using Fits = ColumnFit::Fits;
  auto* fit =
      new ColumnFit(grid_, {{kColumnWidths[FileGridModel::kMarkerColumn], Fits::Heading},
                            {kColumnWidths[FileGridModel::kNameColumn], Fits::Heading},
                            {kColumnWidths[FileGridModel::kSizeColumn], Fits::HeadingAndCells},
                            {kColumnWidths[FileGridModel::kDateColumn], Fits::HeadingAndCells}});
  // The widths are fitted again on each model reset, so the size and date columns follow the rows
  // of the new listing.
  connect(model_, &QAbstractItemModel::modelReset, fit, &ColumnFit::fit);
  fit->fit();
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setWordWrap(false);
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The viewport's filter swallows right-button presses so they do not move the selection. It also
  // shows the grid's own hint as the tooltip.
  grid_->viewport()->installEventFilter(this);
  // The file menu is opened for the selected row, not for the row under the click; requestFileMenu
  // ignores the position except to place the menu.
  connect(grid_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& position) { requestFileMenu(position); });
  connect(grid_, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& index) { rowClicked(index.row()); });
  connect(grid_, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { rowDoubleClicked(index.row()); });
  layout->addWidget(grid_, 1);
}

// Both panels are children of the browser but are left out of its layout. They float over it,
// hidden, until placePanel centres and shows one.
void FileBrowser::buildPanels() {
  newFolderPanel_ = new QFrame(this);
  newFolderPanel_->setObjectName("newFolderPanel");
  newFolderPanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  newFolderPanel_->setAutoFillBackground(true);
  auto* folderLayout = new QVBoxLayout(newFolderPanel_);
  folderLayout->addWidget(new QLabel(tr("Введите имя новой папки."), newFolderPanel_));
  newFolderName_ = new QLineEdit(QStringLiteral("New Folder"), newFolderPanel_);
  newFolderName_->setObjectName("newFolderName");
  // Enter in the field and the Create button both lead to the same creation.
  connect(newFolderName_, &QLineEdit::returnPressed, this, &FileBrowser::createNewFolder);
  folderLayout->addWidget(newFolderName_);
  auto* folderButtons = new QHBoxLayout;
  auto* create = new QPushButton(tr("Создать"), newFolderPanel_);
  create->setObjectName("createFolderButton");
  connect(create, &QPushButton::clicked, this, &FileBrowser::createNewFolder);
  auto* cancelFolder = new QPushButton(tr("Отмена"), newFolderPanel_);
  cancelFolder->setObjectName("cancelFolderButton");
  connect(cancelFolder, &QPushButton::clicked, newFolderPanel_, &QWidget::hide);
  folderButtons->addWidget(create);
  folderButtons->addWidget(cancelFolder);
  folderLayout->addLayout(folderButtons);
  newFolderPanel_->hide();

  gameCardPanel_ = new QFrame(this);
  gameCardPanel_->setObjectName("gameCardPanel");
  gameCardPanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  gameCardPanel_->setAutoFillBackground(true);
  auto* cardLayout = new QVBoxLayout(gameCardPanel_);
  cardLayout->addWidget(new QLabel(tr("Список доступных шаблонов:"), gameCardPanel_));
  templateList_ = new QListWidget(gameCardPanel_);
  templateList_->setObjectName("templateList");
  // The list's row is used as the index into templates_. This holds because fillTemplateList fills
  // both from the same loop, in the same order.
  connect(templateList_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { writeGameCard(templateList_->row(item)); });
  cardLayout->addWidget(templateList_);
  auto* cancelCard = new QPushButton(tr("Отмена"), gameCardPanel_);
  cancelCard->setObjectName("cancelCardButton");
  connect(cancelCard, &QPushButton::clicked, gameCardPanel_, &QWidget::hide);
  cardLayout->addWidget(cancelCard);
  gameCardPanel_->hide();
}

// If the CDirList constructor throws, make_unique never assigns dirList_. The error is shown,
// fillGrid returns at once, and every command that checks dirList_ stays inert.
void FileBrowser::start(TQuorvel_Is_Here& context) {
  context_ = &context;
  QUORVEL_PROPERTY& property = *context.Property;
  // The start folder replaces the stored last folder before listing, so the setting and the list
  // agree.
  property.Last_Directory = StartFolder(property);
  relist([&] {
    dirList_ = std::make_unique<CDirList>(property.Last_Directory.c_str());
    dirList_->SetMask(kReplayMask);
  });
  fillDrives();
  // The drive box shows the drive holding the start folder; if none holds it, the first entry
  // added stays current.
  selectDriveOf(property.Last_Directory);
}

// fillGrid runs whether or not the change threw, so the grid shows whatever the list holds after a
// partial change.
template <typename Change>
void FileBrowser::relist(Change change) {
  try {
    change();
  } catch (const CError& error) {
    // A folder whose listing the system does not end properly: the grid stays empty.
    if (host_.prompter != nullptr) ShowMessage(*host_.prompter, error.what());
  }
  fillGrid();
}

void FileBrowser::fillGrid() {
  if (!dirList_) return;
  // A refill of the same folder keeps the selected entry where it is listed still; otherwise,
  // and in another folder, nothing is selected, so that no command acts on a row the user did
  // not pick (a quick search or a delete moves the rows under the selected position).
  const BrowserRow* selected =
      dirList_->Path == shownFolder_ ? model_->row(selectedRow()) : nullptr;
  // The row is copied because the pointer refers to the model's rows, which setRows replaces. For
  // example, if a refill after a delete lists the selected "b.w3g" one row higher, that row is
  // selected again by its marker and name.
  const std::optional<BrowserRow> previous =
      selected != nullptr ? std::optional<BrowserRow>(*selected) : std::nullopt;
  shownFolder_ = dirList_->Path;
  model_->setRows(BrowserRows(*dirList_, decimalSeparator_));
  if (previous) {
    const std::vector<BrowserRow>& rows = model_->rows();
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].Marker == previous->Marker && rows[i].Name == previous->Name) {
        grid_->selectRow(static_cast<int>(i));
        break;
      }
    }
  }
  // The signal is emitted after every refill, including one after a listing error.
  emit folderRefreshed(FileNameText(dirList_->Path));
}

void FileBrowser::refresh() {
  if (!dirList_) return;
  relist([this] {
    // The path is copied first, so SetNewPath is not handed a pointer into the member it changes.
    const std::string path = dirList_->Path;
    dirList_->SetNewPath(path.c_str());
  });
}

void FileBrowser::goToFolder(const std::string& path) {
  if (!dirList_) return;
  relist([&] { dirList_->SetNewPath(path.c_str()); });
}

std::string FileBrowser::currentFolder() const {
  return dirList_ ? dirList_->Path : std::string();
}

void FileBrowser::fillDrives() {
  setDrives(DriveEntries(MountedVolumes()));
}

// driveEntries_ and the box's items are kept in the same order. A box index therefore picks its
// entry in driveChosen, and DriveIndexOf's result picks the item in selectDriveOf.
void FileBrowser::setDrives(std::vector<DriveEntry> entries) {
  driveEntries_ = std::move(entries);
  drives_->clear();
  for (const DriveEntry& entry : driveEntries_) {
    drives_->addItem(FileNameText(entry.Text));
    const QPixmap picture = host_.picture ? host_.picture(entry.Picture) : QPixmap();
    // An entry without a picture gets no decoration, and the delegate then draws its text from the
    // left edge.
    if (!picture.isNull()) {
      drives_->setItemData(drives_->count() - 1, DriveItemDelegate::WithoutRed(picture),
                           Qt::DecorationRole);
    }
  }
}

void FileBrowser::selectDriveOf(const std::string& path) {
  const int index = DriveIndexOf(driveEntries_, path);
  // A path on no listed drive leaves the box as it is.
  if (index >= 0) drives_->setCurrentIndex(index);
}

void FileBrowser::driveChosen(int index) {
  // The index is checked because the box and the entry list are rebuilt together, and a stale
  // index must not read past the entries.
  if (index < 0 || index >= static_cast<int>(driveEntries_.size())) return;
  goToFolder(driveEntries_[static_cast<size_t>(index)].RootPath);
}

void FileBrowser::fillTemplateList() {
  if (!context_) return;
  // The template lookup reports its progress to a label that shows nothing.
  SilentFinderLabel label;
  templates_ = ListReportTemplates(*context_->Property, label);
  templateList_->clear();
  for (const ReportTemplate& entry : templates_) {
    templateList_->addItem(QString::fromStdString(entry.Caption));
  }
}

bool FileBrowser::quickView() const {
  return quickViewBox_->isChecked();
}

void FileBrowser::setQuickView(bool on) {
  // The signal is blocked so that setting the box from outside does not emit toggled back to the
  // handler a user's click would reach.
  const QSignalBlocker blocker(quickViewBox_);
  quickViewBox_->setChecked(on);
}

void FileBrowser::setFavouritesShown(bool shown) {
  favouritesAction_->setChecked(shown);
}

int FileBrowser::selectedRow() const {
  const QModelIndexList rows = grid_->selectionModel()->selectedRows();
  // The grid is single-selection, so there is at most one row; -1 stands for none.
  return rows.isEmpty() ? -1 : rows.first().row();
}

// Only file rows match, and the name must be equal byte for byte. A row hidden by the quick-search
// mask is not found, and the call returns false.
bool FileBrowser::selectFile(const std::string& name) {
  const std::vector<BrowserRow>& rows = model_->rows();
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].Marker == kFileMarker && rows[i].Name == name) {
      grid_->selectRow(static_cast<int>(i));
      grid_->scrollTo(model_->index(static_cast<int>(i), FileGridModel::kNameColumn));
      return true;
    }
  }
  return false;
}

std::string FileBrowser::markerOf(int row) const {
  const BrowserRow* item = model_->row(row);
  // A row of -1 or past the end yields an empty marker, which no marker check accepts.
  return item != nullptr ? item->Marker : std::string();
}

std::string FileBrowser::pathOf(int row) const {
  const BrowserRow* item = model_->row(row);
  return item != nullptr ? currentFolder() + item->Name : std::string();
}

std::optional<std::string> FileBrowser::selectedFile() const {
  const int row = selectedRow();
  // The file commands act on replays only: a folder row, ".." above all, is never a file to
  // copy, move or delete.
  if (context_ == nullptr || markerOf(row) != kFileMarker) return std::nullopt;
  return pathOf(row);
}

QString FileBrowser::gridHintHtml() const {
  // An empty text makes eventFilter hide the tooltip, so the hint setting switches the grid's
  // tooltips off entirely.
  if (context_ != nullptr && !context_->Property->ShowHintInFileChooser) return {};
  return HintHtml(gridHint_);
}

void FileBrowser::rowClicked(int row) {
  if (context_ == nullptr || markerOf(row) != kFileMarker) return;
  // The hint comes from the quick-information cache, keyed by file name, which analyseSelected
  // fills.
  gridHint_ = QString::fromStdString(ShownQuickHint(quickHints_.LookUp(model_->row(row)->Name)));
  // With DoubleClickMod, a single click analyses and a double click launches the game; without it,
  // a double click analyses.
  if (context_->Property->DoubleClickMod) analyseSelected();
}

void FileBrowser::rowDoubleClicked(int row) {
  if (context_ == nullptr) return;
  const std::string marker = markerOf(row);
  if (marker == kFolderMarker || marker == kParentMarker) {
    std::string folder;
    // The folder path comes from the list by the grid row.
    if (dirList_->SubPath(row, folder)) goToFolder(folder);
  } else if (marker == kFileMarker) {
    if (context_->Property->DoubleClickMod) {
      openSelectedInGame();
    } else {
      analyseSelected();
    }
  }
}

void FileBrowser::analyseSelected() {
  const std::optional<std::string> path = selectedFile();
  if (!path || !host_.analyse) return;
  // The name is taken before the host's analysis runs, so the cached hint is stored under the row
  // that was analysed.
  const std::string name = model_->row(selectedRow())->Name;
  host_.analyse(*path);
  // In quick view, only the analysis runs: no hint is cached, no signal is emitted and nothing is
  // added to the collection.
  if (quickView()) return;
  TQuorvel_Is_Here& context = *context_;
  // Only a replay that was read (at least its game start record) gets quick information.
  if (context.ReplayPath == *path && RefreshResult(context) && context.Info != nullptr &&
      context.Info->PlayerCount >= 0) {
    quickHints_.Insert(name, QuickInfoText(context));
    emit fileAnalysed(QByteArray::fromStdString(*path));
  }
  const QUORVEL_PROPERTY& property = *context.Property;
  // The collection add depends only on the two settings and the callback, not on whether quick
  // information was read.
  if (property.UseCollection && property.AutoAddInCollection && host_.addAnalysedToCollection) {
    host_.addAnalysedToCollection(*path);
  }
}

bool FileBrowser::requestFileMenu(const QPoint& position) {
  if (context_ == nullptr) return false;
  const int row = selectedRow();
  if (markerOf(row) != kFileMarker) return false;
  // A file the context does not yet hold is analysed (or launched, with DoubleClickMod) before the
  // menu opens, so the menu's commands find it held.
  if (pathOf(row) != context_->ReplayPath) {
    if (context_->Property->DoubleClickMod) {
      openSelectedInGame();
    } else {
      analyseSelected();
    }
  }
  // The click position is in viewport coordinates and is mapped to the screen for the popup.
  fileMenu_->popup(grid_->viewport()->mapToGlobal(position));
  return true;
}

void FileBrowser::copySelected() {
  if (const auto path = selectedFile()) MarkForCopy(*context_, *path);
}

void FileBrowser::cutSelected() {
  if (const auto path = selectedFile()) MarkForMove(*context_, *path);
}

void FileBrowser::paste() {
  if (context_ == nullptr || !dirList_) return;
  PasteInto(*context_, currentFolder());
  // The list is refreshed so the pasted file shows up in the current folder.
  refresh();
}

void FileBrowser::deleteSelected() {
  const auto path = selectedFile();
  if (!path || host_.trash == nullptr) return;
  DeleteAfterQuestion(*context_, *path, *host_.trash);
  // The list is refreshed whatever the answer to the question was.
  refresh();
}

void FileBrowser::showProperties() {
  const auto path = selectedFile();
  if (path && host_.prompter != nullptr) ShowFileProperties(*host_.prompter, *path);
}

void FileBrowser::openSelectedInGame() {
  const auto path = selectedFile();
  if (path && host_.starter != nullptr) OpenInGame(*context_, *path, *host_.starter);
}

// The caller must ensure context_ is non-null; every caller reaches this through selectedFile or a
// check of its own. The result is false when, after any analysis, the context still holds another
// file.
bool FileBrowser::holdsOrAnalyses(const std::string& path) {
  if (context_->ReplayPath != path && host_.analyse) host_.analyse(path);
  if (context_->ReplayPath != path) return false;
  // A result that a parse through another context replaced is read again.
  RefreshResult(*context_);
  return true;
}

void FileBrowser::archiveSelected() {
  const auto path = selectedFile();
  if (!path) return;
  // The archive sorts the replay the context opened last: that must be the selected one.
  if (holdsOrAnalyses(*path)) {
    const SortResult result = SortCurrent(*context_);
    if (host_.prompter != nullptr) ShowReport(*host_.prompter, ReportSort({result}));
  }
  // The list is refreshed even when nothing was sorted.
  refresh();
}

void FileBrowser::showGameCardPanel() {
  const auto path = selectedFile();
  if (!path) return;
  // The path is remembered, so the template chosen later applies to this file even if the
  // selection changes while the panel is open.
  gameCardFile_ = *path;
  placePanel(gameCardPanel_);
}

void FileBrowser::writeGameCard(int templateIndex) {
  // The panel is hidden first, so every outcome below closes it.
  gameCardPanel_->hide();
  if (templateIndex < 0 || templateIndex >= static_cast<int>(templates_.size())) return;
  if (context_ == nullptr || gameCardFile_.empty()) return;
  // The report describes the replay the context holds: the one the panel was opened for.
  if (!holdsOrAnalyses(gameCardFile_)) return;
  const std::string& suffix = templates_[static_cast<size_t>(templateIndex)].Suffix;
  // The report file's name is the replay's path with the template's suffix appended. For example,
  // "/r/g.w3g" with ".txt" gives "/r/g.w3g.txt".
  const QString written = FileNameText(gameCardFile_ + suffix);
  switch (WriteTextReport(*context_, suffix)) {
    case ReportStatus::Written:
      if (host_.showStatus) host_.showStatus(tr("Карточка игры записана в файл %1").arg(written));
      break;
    case ReportStatus::NotWritten:
      if (host_.prompter != nullptr) {
        ShowMessage(*host_.prompter,
                    tr("Не удалось записать карточку игры в файл %1").arg(written).toStdString());
      }
      break;
    case ReportStatus::NoResult:
    case ReportStatus::TemplateMissing:  // told by the report
      break;
  }
}

void FileBrowser::showNewFolderPanel() {
  if (!dirList_) return;
  placePanel(newFolderPanel_);
  // Focusing the field and selecting its text lets typing replace the default name straight away.
  newFolderName_->setFocus();
  newFolderName_->selectAll();
}

void FileBrowser::createNewFolder() {
  if (!dirList_) return;
  newFolderPanel_->hide();
  if (!CreateFolderIn(currentFolder(), FileNameBytes(newFolderName_->text()))) {
    PromptRequest request;
    request.text = tr(kFolderNotCreatedText).toStdString();
    request.caption = kFolderNotCreatedCaption;
    if (host_.prompter != nullptr) host_.prompter->Ask(request);
    // After a failed creation the panel is shown again with the name kept.
    placePanel(newFolderPanel_);
    // The name is typed again where it was.
    newFolderName_->setFocus();
    newFolderName_->selectAll();
  }
  // The list is refreshed in either case.
  refresh();
}

void FileBrowser::goToProgramFolder() {
  if (context_ == nullptr) return;
  const std::string& folder = context_->Property->ProgramFolderSlash;
  // Unlike the other two folders, the program folder is not checked with IsFolder before
  // navigating.
  goToFolder(folder);
  selectDriveOf(folder);
}

void FileBrowser::goToReplaysFolder() {
  if (context_ == nullptr) return;
  const std::string& folder = context_->Property->ReplaysFolder;
  if (!IsFolder(folder)) return;
  goToFolder(folder);
  selectDriveOf(folder);
}

void FileBrowser::goToMyFolder() {
  if (context_ == nullptr) return;
  QUORVEL_PROPERTY& property = *context_->Property;
  // On first use the user chooses the folder, starting at the desktop, and the choice is stored in
  // the settings. A cancelled choice (an empty path) leaves the setting unset.
  if (property.My_Folder == kNoMyFolder) {
    if (host_.folderChooser == nullptr) return;
    const std::string desktop =
        FileNameBytes(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    const std::string chosen =
        host_.folderChooser->ChooseFolder(tr("Моя папка").toStdString(), desktop);
    if (chosen.empty()) return;
    property.My_Folder = chosen;
  }
  if (!IsFolder(property.My_Folder)) return;
  goToFolder(property.My_Folder);
  selectDriveOf(property.My_Folder);
}

void FileBrowser::quickSearchChanged(const QString& text) {
  if (!dirList_) return;
  relist([&] { dirList_->SetMask(QuickSearchMask(FileNameBytes(text)).c_str()); });
}

void FileBrowser::placePanel(QWidget* panel) {
  panel->adjustSize();
  // A panel is centred in its parent, or in the browser when it has none.
  const QWidget* area = panel->parentWidget() != nullptr ? panel->parentWidget() : this;
  if (panel->isWindow()) {
    panel->show();
  } else {
    // Offsets are clamped to 0. For example, a 200-pixel-wide panel in a 300-pixel area is placed
    // at x = 50, while a 400-pixel-wide one is placed at x = 0.
    panel->move(std::max(0, (area->width() - panel->width()) / 2),
                std::max(0, (area->height() - panel->height()) / 2));
    panel->show();
  }
  // raise keeps the panel above the grid and controls it floats over.
  panel->raise();
}

QToolButton* FileBrowser::toolButton(const QString& objectName) const {
  return findChild<QToolButton*>(objectName);
}

bool FileBrowser::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_->viewport()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        // A right click does not move the selection: the file menu acts on the selected row.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) return true;
        break;
      case QEvent::ToolTip: {
        const QString html = gridHintHtml();
        if (html.isEmpty()) {
          QToolTip::hideText();
        } else {
          QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), html, grid_->viewport(),
                             QRect(), kHintDuration);
        }
        // The event is consumed in both cases, so the view never shows a tooltip of its own over
        // the grid.
        return true;
      }
      default:
        break;
    }
  } else if (watched == quickSearch_ && event->type() == QEvent::ShortcutOverride) {
    // The field would keep Ctrl+C, Ctrl+V, Delete, ... for its text; they are the window's.
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    // Only actions added to the widget are checked, that is, those makeAction gave a key.
    for (const QAction* action : actions()) {
      if (action->shortcut() == pressed) {
        // Ignoring the override lets the key reach the action's shortcut. Returning true keeps the
        // field from accepting the key for its text.
        event->ignore();
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}
