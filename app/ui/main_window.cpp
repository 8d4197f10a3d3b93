#include "main_window.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "browser/file_browser.h"
#include "collection/rep_collect.h"
#include "colour_cell_delegate.h"
#include "column_fit.h"
#include "dialogs/catch_map_click.h"
#include "dialogs/ok_bottom_dlg.h"
#include "dialogs/side_frame.h"
#include "favourites/favourites_panel.h"
#include "file_name_text.h"
#include "gamedata/log.h"
#include "gamedata/mpq_data_reader.h"
#include "graph/apm_graph_view.h"
#include "menus/main_menu_bar.h"
#include "options/option_form.h"
#include "ostrak.h"
#include "platform/file_open.h"
#include "platform/program_dir.h"
#include "platform/program_locations.h"
#include "platform/registry.h"
#include "qt_colour_chooser.h"
#include "qt_file_chooser.h"
#include "qt_folder_chooser.h"
#include "qt_notifier.h"
#include "rename/folder_sort_menu.h"
#include "rename/mass_rename_page.h"
#include "rename/single_rename_panel.h"
#include "search/search_panel.h"
#include "services/action_export.h"
#include "services/action_walk.h"
#include "services/analysis_export.h"
#include "services/apm_graph.h"
#include "services/collection/replay_library.h"
#include "services/command_line.h"
#include "services/desktop_trash.h"
#include "services/diagnostics.h"
#include "services/dropped_item.h"
#include "services/file_names.h"
#include "services/help_menu.h"
#include "services/operation_report.h"
#include "services/players_tree.h"
#include "services/program_log.h"
#include "services/replay_autosave.h"
#include "services/replay_cleaner.h"
#include "services/standard_map_list.h"
#include "services/system_program_starter.h"
#include "services/translation.h"
#include "skin.h"
#include "tray/program_tray.h"
#include "tree/players_tree_view.h"
#include "views/action_strip_view.h"
#include "views/actions_page_view.h"
#include "views/chat_list_view.h"
#include "views/object_icons.h"

namespace {

constexpr char kLoadingText[] = QT_TRANSLATE_NOOP("TForm1", "Загрузка данных...");

// The pictures in the order the views address them, and the colour each takes as transparent.
enum class Transparency { None, Black, White, FromPicture };
struct PictureFile {
  const char* path;
  Transparency transparency;
};
constexpr PictureFile kPictures[kPictureCount] = {
    {"RacesIcon/Orcs.bmp", Transparency::None},
    {"RacesIcon/Human.bmp", Transparency::None},
    {"RacesIcon/Undead.bmp", Transparency::None},
    {"RacesIcon/Elves.bmp", Transparency::None},
    {"RacesIcon/Random.bmp", Transparency::None},
    {"RacesIcon/referee.bmp", Transparency::None},
    {"RacesIcon/Win.bmp", Transparency::None},
    {"RacesIcon/Loose.bmp", Transparency::None},
    {"ActionIcon/Build.bmp", Transparency::None},
    {"ActionIcon/Chat.bmp", Transparency::None},
    {"ActionIcon/Hero.bmp", Transparency::None},
    {"ActionIcon/Item.bmp", Transparency::None},
    {"ActionIcon/Skill.bmp", Transparency::None},
    {"ActionIcon/Undefined.bmp", Transparency::None},
    {"ActionIcon/Unit.bmp", Transparency::None},
    {"ActionIcon/Upgrade.bmp", Transparency::None},
    {"OtherIcon/File.bmp", Transparency::Black},
    {"OtherIcon/Folder.bmp", Transparency::Black},
    {"OtherIcon/cd.bmp", Transparency::Black},
    {"OtherIcon/floppy.bmp", Transparency::Black},
    {"OtherIcon/hdd.bmp", Transparency::Black},
    {"OtherIcon/up.bmp", Transparency::White},
    {"OtherIcon/TTT.bmp", Transparency::FromPicture},
    {"OtherIcon/Star.bmp", Transparency::FromPicture},
};

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// The skin's files are small; a larger file under their names is not read whole.
constexpr size_t kMaxSkinFileSize = 4u << 20;

// A picture of the skin, read through the platform opener (a pipe or a device under its name is
// no picture); a null image when it cannot be read.
QImage LoadImage(const std::string& path) {
  std::string bytes;
  if (platform::ReadFileBounded(path, kMaxSkinFileSize, bytes) != platform::FileRead::Ok) return {};
  return QImage::fromData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// Paints the pictures of the race and result columns over their cells.
class PlayerCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QVariant picture = index.data(Qt::DecorationRole);
    if (!picture.canConvert<QPixmap>() || picture.value<QPixmap>().isNull()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    const QPixmap pixmap = picture.value<QPixmap>();
    const QRect target(option.rect.left(), option.rect.top() + (option.rect.height() - 24) / 2, 24,
                       24);
    painter->drawPixmap(target, pixmap);
  }
};

// The first of the dropped items, when it is a file or folder of this machine; Refused otherwise.
// The path's bytes are those the URL encodes, whether they are UTF-8 or not.
DroppedItem DroppedItemOf(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls() || data->urls().isEmpty()) return {};
  const QUrl& url = data->urls().first();
  if (!url.isLocalFile() || !url.host().isEmpty()) return {};
  return ReadDroppedItem(
      QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
}

}  // namespace

TForm1::TForm1(Prompter& prompter, Desktop& desktop, std::string startArgument)
    : prompter_(prompter),
      desktop_(desktop),
      startArgument_(std::move(startArgument)),
      ownStarter_(std::make_unique<SystemProgramStarter>()),
      ownChooser_(std::make_unique<QtFolderChooser>(this)),
      ownTrash_(std::make_unique<DesktopTrash>()),
      ownFiles_(std::make_unique<QtFileChooser>(this)),
      ownNotifier_(std::make_unique<QtNotifier>(this, nullptr)),
      notifier_(ownNotifier_.get()),
      files_(ownFiles_.get()),
      starter_(ownStarter_.get()),
      chooser_(ownChooser_.get()),
      trash_(ownTrash_.get()) {
  BuildWidgets();
}

TForm1::~TForm1() {
  if (started_) FormDestroy();
  // The collection window and the options work on the library: they go first.
  delete collectionWindow_;
  collectionWindow_ = nullptr;
  delete options_;
  options_ = nullptr;
}

void TForm1::setSeams(const Seams& seams) {
  if (seams.starter != nullptr) starter_ = seams.starter;
  if (seams.chooser != nullptr) chooser_ = seams.chooser;
  if (seams.trash != nullptr) trash_ = seams.trash;
  if (seams.files != nullptr) files_ = seams.files;
  if (seams.notifier != nullptr) notifier_ = seams.notifier;
}

void TForm1::BuildWidgets() {
  // The page control is the main panel: an analysis disables it as a whole.
  pages_ = new QTabWidget(this);
  pages_->setObjectName("pages");
  mainPanel_ = pages_;

  // "Общее": the file browser beside the general information above the players table.
  auto* general = new QSplitter(Qt::Horizontal, pages_);
  general->setObjectName("generalSplitter");
  browserHost_ = new QWidget(general);
  browserHost_->setObjectName("browserHost");
  auto* browserLayout = new QVBoxLayout(browserHost_);
  browserLayout->setContentsMargins(0, 0, 0, 0);
  auto* right = new QWidget(general);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* infoGroup = new QGroupBox(tr("Общая информация"), right);
  infoGroup->setObjectName("generalGroup");
  auto* top = new QHBoxLayout(infoGroup);
  generalGrid_ = new QTableWidget(0, 2, infoGroup);
  generalGrid_->setObjectName("generalGrid");
  generalGrid_->verticalHeader()->hide();
  // The heading row shows the replay's file name: an empty grid has none.
  generalGrid_->horizontalHeader()->hide();
  generalGrid_->horizontalHeader()->setStretchLastSection(true);
  generalGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  generalFit_ = new ColumnFit(generalGrid_, {{150, ColumnFit::Fits::HeadingAndCells}});
  top->addWidget(generalGrid_, 1);
  // "T": the parser library's own text of the last analysis.
  debugFileButton_ = new QToolButton(infoGroup);
  debugFileButton_->setObjectName("debugFileButton");
  debugFileButton_->setText("T");
  debugFileButton_->setToolTip(QCoreApplication::translate("AnalysisExport", kDebugFileHint));
  connect(debugFileButton_, &QToolButton::clicked, this, [this] { OpenDebugFile(desktop_); });
  top->addWidget(debugFileButton_, 0, Qt::AlignTop);
  rightLayout->addWidget(infoGroup, 1);

  playersGrid_ = new QTableWidget(0, kPlayerColumnCount, right);
  playersGrid_->setObjectName("playersGrid");
  playersGrid_->verticalHeader()->hide();
  playersGrid_->verticalHeader()->setDefaultSectionSize(26);
  playersGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  playersGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  playersGrid_->setItemDelegate(new PlayerCellDelegate(playersGrid_));
  playersGrid_->setItemDelegateForColumn(kColumnColour, new ColourCellDelegate(playersGrid_));
  playersGrid_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(playersGrid_, &QWidget::customContextMenuRequested, this, &TForm1::ShowPlayersMenu);
  rightLayout->addWidget(playersGrid_, 1);
  general->addWidget(browserHost_);
  general->addWidget(right);
  general->setStretchFactor(1, 1);
  general->setSizes({kBrowserWidth, 900 - kBrowserWidth});
  pages_->addTab(general, tr(kPageTitles[0]));

  // The pages of the analysis views; each view fills its own.
  for (size_t i = 1; i < std::size(kPageTitles); ++i) {
    auto* page = new QWidget(pages_);
    page->setObjectName(QString("page%1").arg(i));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    pages_->addTab(page, tr(kPageTitles[i]));
  }

  // "График APM": drawn when its page is shown after an analysis.
  graphView_ = new ApmGraphView(*files_, prompter_, page(kGraphPage));
  page(kGraphPage)->layout()->addWidget(graphView_);
  connect(graphView_, &ApmGraphView::firstPageWanted, this,
          [this] { pages_->setCurrentIndex(kGeneralPage); });
  connect(pages_, &QTabWidget::currentChanged, graphView_, &ApmGraphView::drawIfPending);
  // Quick view shows no graph: its page sends the user back to the first.
  connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
    if (index == kGraphPage && quickView_) pages_->setCurrentIndex(kGeneralPage);
  });

  // "Игроки": what each player produced.
  treeView_ = new PlayersTreeView(page(kPlayersPage));
  page(kPlayersPage)->layout()->addWidget(treeView_);

  // The time-ordered views: chat, action texts page by page, the action strip.
  chatView_ = new ChatListView(page(kChatPage));
  page(kChatPage)->layout()->addWidget(chatView_);
  actionsView_ = new ActionsPageView(page(kActionsPage));
  page(kActionsPage)->layout()->addWidget(actionsView_);
  // A clicked action text becomes the hint while a replay of the file list is selected.
  actionsView_->setHintGate(
      [this] { return browser_ != nullptr && browser_->selectedFile().has_value(); });
  connect(actionsView_, &ActionsPageView::saveRequested, this,
          [this] { SaveActionTexts(actionsReplayName_, walk_.get(), *files_, prompter_); });
  stripView_ = new ActionStripView(page(kStripPage));
  page(kStripPage)->layout()->addWidget(stripView_);

  // "Миникарта": the map's picture and its name under it.
  QWidget* minimap = page(kMinimapPage);
  minimapPicture_ = new QLabel(minimap);
  minimapPicture_->setObjectName("minimapPicture");
  minimapPicture_->setAlignment(Qt::AlignCenter);
  minimapLabel_ = new QLabel(minimap);
  minimapLabel_->setObjectName("minimapLabel");
  minimapLabel_->setAlignment(Qt::AlignCenter);
  minimap->layout()->addWidget(minimapPicture_);
  minimap->layout()->addWidget(minimapLabel_);
  static_cast<QVBoxLayout*>(minimap->layout())->addStretch(1);

  // The side bar, one pixel wide, with its frame; the page control beside it.
  auto* central = new QWidget(this);
  auto* centralLayout = new QHBoxLayout(central);
  centralLayout->setContentsMargins(0, 0, 0, 0);
  centralLayout->setSpacing(0);
  auto* sideBar = new QWidget(central);
  sideBar->setObjectName("sideBar");
  sideBar->setFixedWidth(1);
  sideFrame_ = new TFrame1(sideBar);
  connect(sideFrame_, &TFrame1::analyserClicked, pages_, &QWidget::show);
  centralLayout->addWidget(sideBar);
  pages_->setParent(central);
  centralLayout->addWidget(pages_, 1);
  setCentralWidget(central);
  // A status bar without panels, to which nothing writes.
  statusBar()->setSizeGripEnabled(true);

  BuildMenus();
  // Disabled until the collection is opened.
  menus_->collectionAction()->setEnabled(false);

  loadingPanel_ = new QLabel(tr(kLoadingText), this);
  loadingPanel_->setObjectName("loadingPanel");
  loadingPanel_->setAlignment(Qt::AlignCenter);
  loadingPanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  loadingPanel_->setAutoFillBackground(true);
  loadingPanel_->resize(220, 60);
  loadingPanel_->hide();

  setWindowTitle("Quorvel");
  resize(900, 640);
}

void TForm1::BuildMenus() {
  // A command of the file browser; nothing before start-up made it.
  const auto withBrowser = [this](void (FileBrowser::*command)()) {
    return [this, command] {
      if (browser_ != nullptr && browser_->started()) (browser_->*command)();
    };
  };
  MainMenuBar::Commands commands;
  commands.newFolder = withBrowser(&FileBrowser::showNewFolderPanel);
  commands.findFile = [this] {
    if (searchPanel_ != nullptr) searchPanel_->open(browser_->currentFolder());
  };
  commands.refresh = withBrowser(&FileBrowser::refresh);
  commands.collection = [this] { ShowCollection(); };
  commands.favourites = [this] {
    if (favourites_ != nullptr) favourites_->toggle();
  };
  commands.explorer = [this] {
    if (browser_ != nullptr && browser_->started()) {
      desktop_.OpenUrl(FileUrlOf(browser_->currentFolder()));
    }
  };
  commands.companion = [this] {
    if (context_) StartCompanion(*context_, *starter_, prompter_);
  };
  commands.openWebPage = [this](const std::string& url) { desktop_.OpenUrl(url); };
  commands.pingStatistics = [this] { pingWindow_->show(); };
  commands.quickView = [this](bool on) { setQuickView(on); };
  commands.options = [this](int page) { OpenOptions(page); };
  commands.helpPage = [this](const char* page) {
    if (context_) OpenHelpPage(platform::Locations().dataFolder(), page, prompter_, desktop_);
  };
  commands.reportError = [this] { ReportError(prompter_, desktop_); };
  commands.about = [this] {
    PromptRequest about;
    about.text = AboutText(systemInformation_);
    about.caption = TrText("HelpMenu", kAboutCaption);
    about.icon = PromptIcon::Information;
    prompter_.Ask(about);
  };
  menus_ = new MainMenuBar(menuBar(), std::move(commands));

  tray_ = new ProgramTray(this);
  ownNotifier_->setTray(tray_);
  connect(tray_, &ProgramTray::exitRequested, this, [] { QCoreApplication::exit(-1); });
  warningDialog_ = new TOKBottomDlg(this);
  pingWindow_ = new TCatchMapClick(this);
}

void TForm1::CreateForms() {
  if (!context_ || options_ != nullptr) return;
  colours_ = std::make_unique<QtColourChooser>(this);
  OptionsServices services{*context_,
                           prompter_,
                           *chooser_,
                           *colours_,
                           *starter_,
                           library_.get(),
                           platform::ProgramFile()};
  OptionsCallbacks callbacks;
  callbacks.graph.curves = [this] { return graphView_->curves(); };
  callbacks.graph.setCurve = [this](int curve, const CurveSetting& setting) {
    graphView_->setCurve(curve, setting);
  };
  callbacks.redrawGraph = [this] {
    // Quick view shows no graph to draw again.
    if (graphView_->hasData() && !quickView_) graphView_->draw();
  };
  callbacks.exitProgram = [](int code) { QCoreApplication::exit(code); };
  options_ = new TForm2(std::move(services), std::move(callbacks), this);
  if (renamePanel_ != nullptr) options_->attachTokenMenu(renamePanel_->tokenMenu());
  if (collectionWindow_ != nullptr) {
    connect(options_, &TForm2::collectionChanged, collectionWindow_, &TRepCollect::Refresh);
  }
  // A replay of the command line was analysed before the dialog was made.
  ShowGraphPlayers();
}

void TForm1::OpenOptions(int page) {
  if (options_ != nullptr) options_->openOnPage(page);
}

void TForm1::ShowAtStart() {
  if (startInTray_) {
    tray_->MinimiseToTray();
  } else {
    showMaximized();
    if (warningWaits_) ShowMapWarning();
  }
  warningWaits_ = false;
}

void TForm1::ShowMapWarning() {
  // Ticked "Больше не показывать это предупреждение" turns the warning off for good.
  warningDialog_->ShowWarning([this](bool dontShowAgain) {
    if (dontShowAgain) context_->Property->ShowWarningDialog = false;
  });
}

QMenu* TForm1::toolsMenu() const {
  return menus_->toolsMenu();
}

QAction* TForm1::collectionAction() const {
  return menus_->collectionAction();
}

QWidget* TForm1::page(int index) const {
  return pages_->widget(index);
}

StartupResult TForm1::FormCreate() {
  // The main context and its configuration.
  context_ = std::make_unique<TQuorvel_Is_Here>();
  context_->Prompts = &prompter_;
  context_->TellsWhyUnreadable = true;
  context_->Property = std::make_shared<QUORVEL_PROPERTY>();
  ReadConfiguration(*context_->Property);
  QUORVEL_PROPERTY& property = *context_->Property;
  graphView_->setInterval(60);
  CreateDataReader();
  // The log is made with the game data reader.
  graphView_->setLog(log_.get());
  started_ = true;

  // The first start on this machine records where the program lives.
  const platform::RegistryStore registry;
  const std::optional<std::string> path = registry.ReadString(
      platform::RegistryRoot::CurrentUser, "Software\\Tarnwick Team\\Quorvel", "Path");
  if (path && path->empty()) {
    registry.WriteString(platform::RegistryRoot::CurrentUser, "Software\\Tarnwick Team\\Quorvel",
                         "Path", property.ProgramFolderSlash);
    // The start sound "Start.wav" plays here where the system can play sounds; this build has
    // no sound output, so the first start is silent.
  }

  LogConfiguration();
  if (log_) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ScreenFacts facts;
    if (screen != nullptr) {
      // In the screen's own pixels: Qt's sizes are scaled by the device pixel ratio.
      const qreal ratio = screen->devicePixelRatio();
      facts = {qRound(screen->size().width() * ratio), qRound(screen->size().height() * ratio),
               screen->depth(), static_cast<int>(screen->refreshRate())};
    }
    systemInformation_ =
        BuildSystemInformation(log_.get(), ReadSystemFacts(facts, property.WarcraftFolder));
  }
  LogPrintf(log_.get(), "VersionInfo: Quorvel: %s\n", kProgramVersion);
  LogPrintf(log_.get(), "VersionInfo: Parser: %i.%i\n", kParserMajor, kParserMinor);

  LogPrintf(log_.get(), "General: File Control...\n");
  const platform::ProgramLocations locations = platform::Locations();
  for (const std::string& file : RequiredFiles()) {
    if (!CheckRequiredFile(std::string(), locations.ReadPath(file), log_.get(), prompter_)) {
      started_ = false;
      return StartupResult::ExitNow;
    }
  }
  CreateBrowser();
  LogPrintf(log_.get(), "General: LoadQHint...\n");
  browser_->quickHints().Load(locations.Path(kQuickHintFileName));

  QStringList titles;
  for (const char* title : kPlayerColumnTitles)
    titles << QCoreApplication::translate("PlayersGrid", title);
  playersGrid_->setHorizontalHeaderLabels(titles);
  // Text columns fit their titles and what they hold, picture columns their titles.
  std::vector<ColumnFit::Column> columns;
  for (int column = 0; column < kPlayerColumnCount; ++column) {
    const bool pictures =
        column == kColumnColour || column == kColumnRace || column == kColumnResult;
    columns.push_back({kPlayerColumnWidths[static_cast<size_t>(column)],
                       pictures ? ColumnFit::Fits::Heading : ColumnFit::Fits::HeadingAndCells});
  }
  playersFit_ = new ColumnFit(playersGrid_, std::move(columns));
  playersFit_->fit();

  LoadPictures();
  stripView_->setPictures(std::span<const QPixmap>(pictures_.data(), pictures_.size()));
  stripView_->setIconSource(ReaderIcons(reader_.get()));
  treeView_->setPictures(std::span<const QPixmap>(pictures_.data(), pictures_.size()));
  treeView_->setIconSource(ReaderIcons(reader_.get()));
  LoadSkin();

  switch (LoadParserLibrary(*context_)) {
    case ParserLoadResult::Missing:
      started_ = false;
      return StartupResult::ExitNow;
    case ParserLoadResult::VersionMismatch:
      return StartupResult::Running;
    case ParserLoadResult::Loaded:
      break;
  }

  StartReplayCare();
  CreatePanels();
  LogPrintf(log_.get(), "General: GetFileList...\n");
  browser_->start(*context_);
  CentrePanels();
  LogPrintf(log_.get(), "General: InitFileTemplateList...\n");
  browser_->fillTemplateList();
  LogPrintf(log_.get(), "General: LoadStandartMapList...\n");
  context_->StandardMaps.Load(locations.Path(kStandardMapsFileName));
  LogPrintf(log_.get(), "General: LoadFavFile...\n");
  favourites_->loadProgramList();
  filesReady_ = true;
  // Replays and folders dropped from the file manager are opened once the file list runs.
  setAcceptDrops(true);

  setWindowTitle(QString("Quorvel ") + kProgramVersion);
  LogPrintf(log_.get(), "General: Load complete\n");

  RunStartArgument();

  if (property.AutoSaveMode) {
    startInTray_ = true;
    property.AutoSave = true;
  }
  if (property.QMode) setQuickView(true);
  OpenCollection();
  setWindowTitle(windowTitle() + " / Harrier (beta version)");
  return StartupResult::Running;
}

void TForm1::CreateDataReader() {
  QUORVEL_PROPERTY& property = *context_->Property;
  const platform::ProgramLocations locations = platform::Locations();
  const std::string dataFolder = locations.parserDataFolder();
  // An installed program also finds maps in the user's own "ParserData/Maps".
  const std::string userDataFolder = locations.userParserDataFolder();
  const char* userData = userDataFolder.empty() ? nullptr : userDataFolder.c_str();
  const auto openLog = [&] {
    if (property.parser_log && !log_) {
      log_ = std::make_unique<CLog>(locations.Path("quorvel.log").c_str());
    }
  };

  bool firstRan = false;
  int32_t firstResult = MpqOk;
  if (IsFolder(property.WarcraftFolder) && !property.OnlyInsideMpqMode) {
    openLog();
    LogPrintf(log_.get(), "General: Start Program\n");
    LogPrintf(log_.get(), "General: Start MPQDataReader(WarCraft directory)...\n");
    reader_ = std::make_unique<TMPQDataReader>(
        DataReaderInfo{property.WarcraftFolder.c_str(), dataFolder.c_str(), log_.get(), userData});
    firstRan = true;
    firstResult = reader_->ReadStandardData();
    if (firstResult == MpqOk) {
      context_->DataReader = reader_.get();
      context_->Log = log_.get();
      return;
    }
  }
  openLog();
  LogPrintf(log_.get(), "General: Start Program\n");
  LogPrintf(log_.get(), "General: Start MPQDataReader(quorvel directory)...\n");
  LogPrintf(log_.get(), "AdditionalInfo: Configuration->WarCraftDir: %s\n",
            property.WarcraftFolder.c_str());
  if (firstRan) LogPrintf(log_.get(), "AdditionalInfo: DRE_READ_STATUS_OK is false.\n");
  // The first reader goes with its archives.
  reader_ = std::make_unique<TMPQDataReader>(
      DataReaderInfo{nullptr, dataFolder.c_str(), log_.get(), userData});
  const int32_t result = reader_->ReadStandardData();
  context_->DataReader = reader_.get();
  context_->Log = log_.get();
  if (result != MpqOk) {
    PromptRequest request;
    // The file's name follows as the bytes the reader gave.
    request.text = tr("Ошибка при чтении данных из MPQ архива. Код: %1")
                       .arg(reader_->ErrorCode)
                       .toStdString() +
                   "\r" + reader_->ErrorFile;
    request.caption = tr("Ошибка").toStdString();
    prompter_.Ask(request);
  }
}

void TForm1::LogConfiguration() {
  if (!log_) return;
  const QUORVEL_PROPERTY& p = *context_->Property;
  CLog* log = log_.get();
  LogPrintf(log, "Configuration: Quorvel_Template: %s\n", p.Quorvel_Template.c_str());
  LogPrintf(log, "Configuration: My_Folder: %s\n", p.My_Folder.c_str());
  LogPrintf(log, "Configuration: Quorvel_TagPlayersTeamR: %s\n", p.Quorvel_TagPlayersTeamR.c_str());
  LogPrintf(log, "Configuration: SkinName: %s\n", p.SkinName.c_str());
  LogPrintf(log, "Configuration: Quorvel_TagPlayersVersus: %s\n",
            p.Quorvel_TagPlayersVersus.c_str());
  LogPrintf(log, "Configuration: Quorvel_TagPlayersName: %i\n", p.Quorvel_TagPlayersName);
  LogPrintf(log, "Configuration: Quorvel_DeleteDays: %i\n", p.Quorvel_DeleteDays);
  LogPrintf(log, "Configuration: Quorvel_KOP3UHA: %i\n", p.Quorvel_KOP3UHA ? 1 : 0);
  LogPrintf(log, "Configuration: Load_Skin: %i\n", p.Load_Skin ? 1 : 0);
  LogPrintf(log, "Configuration: AutoSave: %i\n", p.AutoSave ? 1 : 0);
  LogPrintf(log, "Configuration: Last_Directory: %s\n", p.Last_Directory.c_str());
  LogPrintf(log, "Configuration: w3gCleanerTypesort: %i\n", p.w3gCleanerTypesort);
  LogPrintf(log, "Configuration: ReplaysFolder: %s\n", p.ReplaysFolder.c_str());
  LogPrintf(log, "Configuration: Quorvel_w3gCleaner: %i\n", p.Quorvel_w3gCleaner ? 1 : 0);
  LogPrintf(log, "Configuration: Sort_Directory: %s\n", p.Sort_Directory.c_str());
  LogPrintf(log, "Configuration: Quorvel_TypeSort: %i\n", p.Quorvel_TypeSort);
  LogPrintf(log, "Configuration: AutoSaveMode: %i\n", p.AutoSaveMode ? 1 : 0);
  LogPrintf(log, "Configuration: QMode: %i\n", p.QMode ? 1 : 0);
  LogPrintf(log, "Configuration: OnlyInsideMpqMode: %i\n", p.OnlyInsideMpqMode ? 1 : 0);
}

void TForm1::LoadPictures() {
  LogPrintf(log_.get(), "General: LoadPictures...\n");
  const std::string folder = platform::Locations().Path("Skin/Tarnwick/");
  for (int i = 0; i < kPictureCount; ++i) {
    const PictureFile& file = kPictures[i];
    QImage image = LoadImage(folder + file.path);
    QPixmap pixmap = QPixmap::fromImage(image);
    if (!image.isNull() && file.transparency != Transparency::None) {
      QColor transparent = Qt::black;
      if (file.transparency == Transparency::White) transparent = Qt::white;
      if (file.transparency == Transparency::FromPicture) {
        transparent = image.pixelColor(0, image.height() - 1);
      }
      pixmap.setMask(pixmap.createMaskFromColor(transparent, Qt::MaskInColor));
    }
    pictures_[static_cast<size_t>(i)] = pixmap;
  }
}

void TForm1::LoadSkin() {
  LogPrintf(log_.get(), "General: Load Skin...\n");
  const QUORVEL_PROPERTY& property = *context_->Property;
  if (property.Load_Skin) ApplySkin(platform::Locations().dataFolder(), property.SkinName);
}

void TForm1::RunStartArgument() {
  const StartRequest request = ReadStartArgument(startArgument_);
  if (request.kind == StartRequest::Kind::AutoSave) {
    context_->Property->AutoSave = true;
    startArgument_.clear();
    startInTray_ = true;
  }
  if (request.kind != StartRequest::Kind::Replay) return;
  LogPrintf(log_.get(), "General: OpenReplay (InLoad)\n");
  // A replay that cannot be shown was told of; the window goes on as without one.
  startingUp_ = true;
  OpenReplay(request.replayPath);
  startingUp_ = false;
}

void TForm1::OpenReplay(const std::string& path) {
  if (!Analyse(path)) return;
  // The file list shows the replay among its neighbours, as if it had been chosen there.
  std::error_code error;
  const PathParts parts =
      SplitPath(std::filesystem::absolute(path, error).lexically_normal().string());
  if (!parts.folder.empty() && IsFolder(parts.folder)) {
    browser_->goToFolder(parts.folder);
    browser_->selectFile(parts.name);
    if (!quickView_) ShowMinimap();
  }
  // The folder's title gives way to the replay's.
  setWindowTitle(FileNameText(path));
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  dragMoveEvent(event);
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
  if (DroppedItemOf(event->mimeData()).kind != DroppedItem::Kind::Refused) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void TForm1::dropEvent(QDropEvent* event) {
  const DroppedItem item = DroppedItemOf(event->mimeData());
  switch (item.kind) {
    case DroppedItem::Kind::Replay:
      event->acceptProposedAction();
      OpenReplay(item.path);
      break;
    case DroppedItem::Kind::Folder:
      event->acceptProposedAction();
      browser_->goToFolder(item.path);
      break;
    case DroppedItem::Kind::Refused:
      event->ignore();
      break;
  }
}

void TForm1::CreateBrowser() {
  FileBrowserHost host;
  host.prompter = &prompter_;
  host.folderChooser = chooser_;
  host.starter = starter_;
  host.trash = trash_;
  host.picture = [this](int index) { return picture(index); };
  host.analyse = [this](const std::string& path) { Analyse(path); };
  host.addToCollection = [this](const std::string& path) { AddToCollection(path); };
  host.addAnalysedToCollection = [this](const std::string& path) { AddAnalysedToCollection(path); };
  host.rename = [this](const std::string& path) {
    const PathParts parts = SplitPath(path);
    if (renamePanel_ != nullptr) renamePanel_->open(JoinPath(parts.folder, ""), parts.name);
  };
  host.exportInfo = [this](const std::string& path) {
    // The file tells what the pages show: only of the replay they show.
    if (path != shownPath_) return;
    // A failure was told by the export.
    const std::string written =
        ExportReplayInfo(context_->Property->ProgramFolderSlash, generalRows_, treeView_->tree(),
                         walk_.get(), desktop_, prompter_);
    if (!written.empty())
      statusBar()->showMessage(tr("Информация записана в файл %1").arg(FileNameText(written)));
  };
  host.showStatus = [this](const QString& text) { statusBar()->showMessage(text); };
  host.addToFavourites = [this](const std::string& path) {
    const PathParts parts = SplitPath(path);
    if (favourites_ != nullptr) favourites_->addEntry(parts.name, JoinPath(parts.folder, ""));
  };
  host.showFavourites = [this](bool shown) {
    if (favourites_ != nullptr) favourites_->setVisible(shown);
  };
  host.showSearch = [this] {
    if (searchPanel_ != nullptr) searchPanel_->open(browser_->currentFolder());
  };
  folderSortMenu_ = new FolderSortMenu(
      *context_, [this] { return browser_->currentFolder(); }, this);
  host.folderSortMenu = folderSortMenu_;
  browser_ = new FileBrowser(std::move(host), browserHost_);
  connect(folderSortMenu_, &FolderSortMenu::folderSorted, browser_, &FileBrowser::refresh);
  browserHost_->layout()->addWidget(browser_);
  mapWarning_ = browser_->mapWarningButton();
  connect(browser_, &FileBrowser::quickViewChanged, this, &TForm1::setQuickView);
  connect(mapWarning_, &QToolButton::clicked, this, [this] { warningDialog_->ShowWarning(); });
  connect(browser_, &FileBrowser::fileAnalysed, this, &TForm1::ShowMinimap);
  connect(browser_, &FileBrowser::folderRefreshed, this, [this](const QString& folder) {
    setWindowTitle(folder);
    if (massRenamePage_ != nullptr) massRenamePage_->setFolder(browser_->currentFolder());
  });
}

void TForm1::CreatePanels() {
  const auto analyse = [this](const std::string& path) { Analyse(path); };
  favourites_ = new FavouritesPanel(prompter_, *files_, context_->Property->ProgramFolderSlash,
                                    analyse, this);
  connect(favourites_, &FavouritesPanel::visibilityChanged, browser_,
          &FileBrowser::setFavouritesShown);
  SearchPanel::Callbacks search;
  search.analyse = analyse;
  search.goToFolder = [this](const std::string& folder) { browser_->goToFolder(folder); };
  searchPanel_ = new SearchPanel(*chooser_, std::move(search), this);

  renamePanel_ = new SingleRenamePanel(*context_, this);
  renamePanel_->hide();
  connect(renamePanel_, &SingleRenamePanel::accepted, this, [this] {
    browser_->fillDrives();
    browser_->refresh();
  });
  massRenamePage_ = new MassRenamePage(*context_, page(kMassRenamePage));
  page(kMassRenamePage)->layout()->addWidget(massRenamePage_);
  connect(massRenamePage_, &MassRenamePage::renamed, browser_, &FileBrowser::refresh);
}

bool TForm1::ShowPage(const std::string& name) {
  const QString caption = QString::fromStdString(name);
  bool number = false;
  const int position = caption.toInt(&number);
  for (int i = 0; i < pages_->count(); ++i) {
    // A page is named by its number, its caption, or its Russian caption in any language.
    const bool named =
        pages_->tabText(i) == caption ||
        (static_cast<size_t>(i) < std::size(kPageTitles) && caption == kPageTitles[i]);
    if ((number && i == position) || (!number && named)) {
      pages_->setCurrentIndex(i);
      return true;
    }
  }
  return false;
}

void TForm1::setQuickView(bool on) {
  quickView_ = on;
  if (browser_ != nullptr) browser_->setQuickView(on);
  menus_->setQuickView(on);
  graphView_->setQuickView(on);
  if (on && pages_->currentIndex() == kGraphPage) pages_->setCurrentIndex(kGeneralPage);
}

void TForm1::CentrePanels() {
  // The floating windows in the middle of the screen, the panels inside the window in the
  // middle of the window.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize area = screen != nullptr ? screen->size() : size();
  for (QWidget* panel : {static_cast<QWidget*>(favourites_), static_cast<QWidget*>(searchPanel_),
                         static_cast<QWidget*>(warningDialog_)}) {
    panel->move((area.width() - panel->width()) / 2, (area.height() - panel->height()) / 2);
  }
  for (QWidget* panel :
       {static_cast<QWidget*>(renamePanel_), static_cast<QWidget*>(browser_->newFolderPanel()),
        static_cast<QWidget*>(browser_->gameCardPanel())}) {
    const QWidget* parent = panel->parentWidget();
    panel->move((parent->width() - panel->width()) / 2, (parent->height() - panel->height()) / 2);
  }
}

void TForm1::ShowMinimap() {
  void** cell = context_->DataReader != nullptr ? context_->DataReader->MinimapImage : nullptr;
  const QImage minimap = cell != nullptr && *cell != nullptr
                             ? BitmapImage(*static_cast<const BlpBitmap*>(*cell))
                             : QImage();
  const char* mapName = context_->Info != nullptr ? context_->Info->MapName : nullptr;
  // The label names the map of this replay, also when only the stand-in picture is shown: the
  // name of the map shown before would be wrong.
  minimapLabel_->setText(mapName != nullptr && *mapName != '\0'
                             ? tr("Карта: %1").arg(QString::fromUtf8(mapName))
                             : QString());
  minimapPicture_->setPixmap(QPixmap::fromImage(
      !minimap.isNull() ? minimap
                        : LoadImage(platform::Locations().Path("Skin/Tarnwick/NoMinimap.bmp"))));
}

void TForm1::StartReplayCare() {
  ReplayCleaner(*trash_).CleanAtStartup(*context_);
  autosave_ = std::make_unique<ReplayAutosave>();
  autosaveTimer_ = new QTimer(this);
  autosaveTimer_->setInterval(1000);
  connect(autosaveTimer_, &QTimer::timeout, this, &TForm1::AutosaveTick);
  autosaveTimer_->start();
}

void TForm1::AutosaveTick() {
  if (context_->Busy) return;
  autosaveTimer_->stop();
  const OperationReport report = ReportAutosave(autosave_->Tick(*context_));
  if (!report.empty()) notifier_->Notify(ReportRequest(report));
  autosaveTimer_->start();
}

void TForm1::OpenCollection() {
  QUORVEL_PROPERTY& property = *context_->Property;
  LogPrintf(log_.get(), "General: BD Init...\n");
  const std::string file = platform::Locations().Path("quorvel.db3");
  if (property.UseCollection && PathExists(file)) {
    auto library = std::make_unique<CReplayLibrary>(prompter_);
    // A file that is there but no database the program can use was reported by the library.
    if (library->Open(file) == CollectionOpen::Opened) library_ = std::move(library);
  }
  if (!library_) {
    browser_->addToCollectionAction()->setEnabled(false);
    property.AutoAddInCollection = false;
    LogPrintf(log_.get(), "Warning: File quorvel.db3 not found or BD disabled");
    return;
  }
  menus_->collectionAction()->setEnabled(true);

  CollectionPictures pictures;
  pictures.orc = pictures_[0];
  pictures.human = pictures_[1];
  pictures.undead = pictures_[2];
  pictures.nightElf = pictures_[3];
  pictures.random = pictures_[4];
  pictures.observer = pictures_[5];
  pictures.winner = pictures_[6];
  pictures.loser = pictures_[7];
  pictures.star = pictures_[23];
  collectionWindow_ = new TRepCollect({*library_, *context_, desktop_, *starter_, *chooser_,
                                       [this](const std::string& path) { Analyse(path); },
                                       [this] { OpenOptions(TForm2::Collection); }},
                                      std::move(pictures), this);
}

void TForm1::ShowCollection() {
  if (collectionWindow_ != nullptr) collectionWindow_->ShowCollection();
}

QAction* TForm1::addToCollectionAction() const {
  return browser_ != nullptr ? browser_->addToCollectionAction() : nullptr;
}

bool TForm1::CanCollect(const std::string& path) {
  TQuorvel_Is_Here& context = *context_;
  // The file list analyses its replay first: the one shown is the one chosen.
  return library_ && context.ReplayPath == path && RefreshResult(context) &&
         context.Info != nullptr;
}

void TForm1::AddToCollection(const std::string& path) {
  if (!CanCollect(path)) return;
  AddOutcome outcome = AddOutcome::Failed;
  library_->AddToCollection(*context_, TodayDayNumber(), &outcome);
  const QString name = FileNameText(SplitPath(path).name);
  switch (outcome) {
    case AddOutcome::Added:
      statusBar()->showMessage(tr("Реплей добавлен в коллекцию: %1").arg(name));
      break;
    case AddOutcome::Refreshed:
      statusBar()->showMessage(tr("Запись реплея в коллекции обновлена: %1").arg(name));
      break;
    case AddOutcome::Unchanged:
      statusBar()->showMessage(tr("Реплей уже есть в коллекции: %1").arg(name));
      break;
    case AddOutcome::Failed:  // the library told why
      break;
  }
}

void TForm1::AddAnalysedToCollection(const std::string& path) {
  if (CanCollect(path)) library_->AddAnalysedReplay(*context_);
}

void TForm1::FormDestroy() {
  if (!context_) return;
  started_ = false;
  LogPrintf(log_.get(), "General: Save Configuration...\n");
  WriteConfiguration(*context_->Property, log_.get());
  if (filesReady_) {
    LogPrintf(log_.get(), "General: SaveFavFile...\n");
    favourites_->saveProgramList();
  }
  LogPrintf(log_.get(), "General: FreeMemory, UnloadParser, SaveConfiguration...\n");
  if (browser_ != nullptr) browser_->quickHints().Save();
  if (filesReady_) {
    // The folder the browser shows is the one it opens next time.
    QUORVEL_PROPERTY& property = *context_->Property;
    property.Last_Directory = browser_->currentFolder();
    if (property.IniFile) {
      property.IniFile->Write(kConfigurationSection, "Last_Directory", property.Last_Directory);
      property.IniFile->Write(kConfigurationSection, "My_Folder", property.My_Folder);
    }
  }
  UnloadParserLibrary(*context_);
  LogPrintf(log_.get(), "General: halt done. Farewell :)\n");
}

void TForm1::Lock() {
  // The panel takes no input from here on; it is not drawn again greyed for the moment a run
  // takes, only the busy panel is drawn over the window as it stands. The panel is drawn anew
  // when the lock ends.
  mainPanel_->setUpdatesEnabled(false);
  mainPanel_->setEnabled(false);
  loadingPanel_->move((width() - loadingPanel_->width()) / 2,
                      (height() - loadingPanel_->height()) / 2);
  loadingPanel_->show();
  loadingPanel_->raise();
  // Drawn now, before the work starts: a request to draw it later can wait behind one the pages
  // made (the graph's page does), until after the run. Input waits.
  loadingPanel_->repaint();
}

void TForm1::Unlock(bool enable) {
  loadingPanel_->hide();
  mainPanel_->setEnabled(enable);
  mainPanel_->setUpdatesEnabled(true);
}

bool TForm1::Analyse(const std::string& path) {
  TQuorvel_Is_Here& context = *context_;
  // The replay shown is not analysed again; one that was refused may be tried again.
  if (path == shownPath_) return false;
  // A name the system cannot look up (a folder that may not be read) is opened all the same,
  // and the open tells why it fails.
  std::error_code error;
  if (path.empty() || (!std::filesystem::exists(path, error) && !error)) {
    LogPrintf(log_.get(), "General: Analysis-FileNotExists: %s\n", path.c_str());
    ShowMessage(prompter_, UnreadableReplayText(path, TrText("ReplayContext", kReplayMissingText)));
    return false;
  }
  // Only this thread sets Busy: a request that meets it comes from inside a long operation's
  // event loop, and is run once the operation is over.
  if (context.Busy) {
    pendingAnalysis_ = path;
    QTimer::singleShot(100, this, [this] {
      std::string pending;
      pending.swap(pendingAnalysis_);
      if (!pending.empty()) Analyse(pending);
    });
    return false;
  }
  LogPrintf(log_.get(), "General: Start Analysis Replay\n");
  LogPrintf(log_.get(), "Analysis: FileName: %s\n", path.c_str());
  context.Busy = true;
  Lock();
  LogPrintf(log_.get(), "Analysis: GetReplayInfo \n");

  const auto finish = [&](bool unlock) {
    context.Busy = false;
    Unlock(unlock);
  };
  // A library of another interface version is never asked to parse; the window stays disabled.
  if (context.VersionMismatch) {
    prompter_.Ask(VersionMismatchPrompt(context));
    finish(false);
    return false;
  }
  const bool quick = quickView_;
  const bool opened = quick ? QuickOpen(context, path) : FullOpen(context, path);
  context.Busy = true;  // the full open clears it on its way out; the run is not over
  if (!opened) {
    // The open was refused, and told why: nothing was read to fill the views from. They keep
    // what they show, their own copies, even where the result they were made from is held still.
    finish(true);
    return false;
  }
  if (context.ParseFailed) {
    const std::string text = context.Info->ErrorText != nullptr ? context.Info->ErrorText : "";
    PromptRequest request;
    request.text = tr("Реплей «%1» не разобран: %2")
                       .arg(FileNameText(path), QString::fromStdString(text))
                       .toStdString();
    request.caption = tr("Ошибка парсера").toStdString();
    prompter_.Ask(request);
    LogPrintf(log_.get(), "Analysis: ErrorInParser: %s\n", text.c_str());
    finish(true);
    context.ParseFailed = false;
    return false;
  }

  // The views show this replay from here on, and the title names it; the actions page's export
  // names it as the template does now, whatever the context holds later.
  shownPath_ = context.ReplayPath;
  setWindowTitle(FileNameText(shownPath_));
  actionsReplayName_ = ActionExportName(context);
  pingWindow_->Clear();
  graphView_->clearTexts();
  mapWarning_->hide();

  // A map whose data could not be read is announced by the warning button; the standard maps
  // of the game are known without their files.
  const char* mapName = context.Info->MapName != nullptr ? context.Info->MapName : "";
  if (!context.Info->IsMapDataLoad && !context.StandardMaps.IsStandardMap(mapName)) {
    mapWarning_->show();
    // The replay the program was started on is analysed before the window shows: its warning
    // waits for the window, which would otherwise cover it.
    if (context.Property->ShowWarningDialog) {
      if (startingUp_) {
        warningWaits_ = true;
      } else {
        ShowMapWarning();
      }
    }
  }

  LogPrintf(log_.get(), "Analysis: Load Parser Function...\n");
  const auto gameSpeedToStr = context.ParserModule->Get<ValueToStrFunc>("GameSpeedToStr");
  LogPrintf(log_.get(), "Analysis: GeneralInformation...\n");
  const char* speed = gameSpeedToStr != nullptr ? gameSpeedToStr(context.Info->GameSpeed) : "";
  generalRows_ = GeneralInformationRows(context, speed != nullptr ? speed : "");
  FillGeneralGrid(generalRows_);
  playersGrid_->setRowCount(0);
  treeView_->clear();

  if (quick) {
    playerRows_ = PlayerRows(*context.Info, true);
    FillPlayersGrid();
    const QUORVEL_PROPERTY& property = *context.Property;
    if (library_ && property.UseCollection && property.AutoAddInCollection) {
      library_->AddAnalysedReplay(context);
    }
    ReleaseResult(context);
    ClearViews();
    finish(true);
    return true;
  }

  LogPrintf(log_.get(), "Analysis: preparations...\n");
  LogPrintf(log_.get(), "Analysis: Actions...\n");
  // What the views show now is freed once the window is idle again: freeing the texts of a long
  // game takes milliseconds that the new replay need not wait for.
  ReleaseWhenIdle(std::move(walk_));
  ReleaseWhenIdle(graphView_->data());
  // One walk over the action list fills the chat, the action pages and the strip; what it keeps
  // are copies, valid after the parser's result is released.
  walk_ = std::make_shared<const ActionWalk>(WalkActions(
      *context.Info, {context.ParserModule->Get<ValueToStrFunc>("ChatModeToStr"),
                      context.ParserModule->Get<GetItemNameByIDFunc>("GetItemNameByID")}));
  graphView_->prepare(walk_->strip.playerIds, walk_->strip.names);
  // The graph shares the walk's copy of the texts the parse made, and asks the library only for
  // the entries it made none of.
  graphView_->setData(std::make_shared<const ApmGraphData>(TakeApmGraphData(
      *context.Info, context.ParserModule->Get<TranslateDataMessageFunc>("TranslateDataMessage"),
      std::shared_ptr<const TextList>(walk_, &walk_->actionTexts))));
  chatView_->fill(walk_);
  actionsView_->fill(walk_);
  stripView_->fill(walk_);
  LogPrintf(log_.get(), "Analysis: NumOfActions: %i\n", static_cast<int>(walk_->entriesWalked));

  playerRows_ = PlayerRows(*context.Info, false, walk_.get());
  ApplyResultFallback(*context.Info, playerRows_);
  FillPlayersGrid();
  treeView_->fill(BuildPlayersTree(
      *context.Info, *walk_, context.ParserModule->Get<GetItemNameByIDFunc>("GetItemNameByID"),
      log_.get()));
  LogPrintf(log_.get(), "Leave detect done...\n");
  pingWindow_->SetLines(walk_->minimapLines);

  // The graph's curves: the colours of the players' slots, the configured width and style.
  std::array<uint32_t, kCurveCount> colours;
  colours.fill(0xFFFFFF);
  for (int32_t i = 0; i < context.Info->PlayerCount; ++i) {
    const PlayerRecord& player = context.Info->Players[i];
    if (player.PlayerID < 1 || player.PlayerID > kCurveCount || player.Slot == nullptr) continue;
    colours[static_cast<size_t>(player.PlayerID - 1)] =
        ColourValue(SlotColourName(*context.Info, player.Slot->ColorNumber));
  }
  const QUORVEL_PROPERTY& property = *context.Property;
  graphView_->setCurves(
      AnalysisCurves(colours, property.CurrentLineWidth, property.CurrentLineStyle));
  ShowGraphPlayers();
  // The graph is drawn when its page is shown: at once when it is the page shown now, which
  // would otherwise go on showing the curves of the replay before under the new names.
  graphView_->setPending();
  if (pages_->currentIndex() == kGraphPage) graphView_->drawIfPending();
  finish(true);
  LogPrintf(log_.get(), "Analysis: done\n");
  repaint();
  return true;
}

void TForm1::ShowGraphPlayers() {
  // The options dialog edits the curves of the charted players: those of the full analysis
  // shown, none after a quick view.
  if (options_ == nullptr) return;
  options_->clearGraphPlayers();
  if (!walk_) return;
  const ActionStrip& strip = walk_->strip;
  for (size_t row = 0; row < strip.playerIds.size(); ++row) {
    if (strip.playerIds[row] >= 1 && strip.playerIds[row] <= kCurveCount) {
      options_->addGraphPlayer(QString::fromStdString(strip.names[row]), strip.playerIds[row] - 1);
    }
  }
}

void TForm1::ReleaseWhenIdle(std::shared_ptr<const void> old) {
  if (old) QTimer::singleShot(0, this, [old = std::move(old)] {});
}

void TForm1::ClearViews() {
  walk_.reset();
  chatView_->clear();
  actionsView_->clear();
  stripView_->clear();
  treeView_->clear();
  graphView_->clear();
  ShowGraphPlayers();
}

void TForm1::FillGeneralGrid(const std::vector<InfoRow>& rows) {
  generalGrid_->setRowCount(0);
  generalGrid_->horizontalHeader()->setVisible(!rows.empty());
  if (rows.empty()) return;
  // The first row is the grid's fixed row: the replay's file name.
  generalGrid_->setHorizontalHeaderLabels({Q(rows[0].key), FileNameText(rows[0].value)});
  generalGrid_->setRowCount(static_cast<int>(rows.size()) - 1);
  for (size_t i = 1; i < rows.size(); ++i) {
    const int row = static_cast<int>(i) - 1;
    generalGrid_->setItem(row, 0, new QTableWidgetItem(Q(rows[i].key)));
    generalGrid_->setItem(row, 1, new QTableWidgetItem(Q(rows[i].value)));
  }
  generalFit_->fit();
}

void TForm1::FillPlayersGrid() {
  playersGrid_->setRowCount(static_cast<int>(playerRows_.size()));
  for (size_t i = 0; i < playerRows_.size(); ++i) {
    for (int column = 0; column < kPlayerColumnCount; ++column) {
      playersGrid_->setItem(
          static_cast<int>(i), column,
          new QTableWidgetItem(Q(playerRows_[i].cells[static_cast<size_t>(column)])));
    }
    PaintPlayerRow(static_cast<int>(i));
    LogPrintf(log_.get(), "Table done...\n");
  }
  playersFit_->fit();
}

void TForm1::PaintPlayerRow(int row) {
  const PlayerRow& values = playerRows_[static_cast<size_t>(row)];
  const std::string& colourName = values.cells[kColumnColour];
  if (ColourValue(colourName) != 0xFFFFFF || colourName == "none") {
    const uint32_t bgr = ColourValue(colourName);
    QTableWidgetItem* cell = playersGrid_->item(row, kColumnColour);
    cell->setBackground(QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
    cell->setForeground(Qt::transparent);
    cell->setToolTip(Q(colourName));
  }
  const int race = RacePicture(values.cells[kColumnRace], values.observer);
  if (race >= 0) {
    QTableWidgetItem* cell = playersGrid_->item(row, kColumnRace);
    cell->setData(Qt::DecorationRole, pictures_[static_cast<size_t>(race)]);
    cell->setToolTip(Q(values.cells[kColumnRace]));
  }
  const int result = ResultPicture(values.cells[kColumnResult]);
  if (result >= 0) {
    QTableWidgetItem* cell = playersGrid_->item(row, kColumnResult);
    cell->setData(Qt::DecorationRole, pictures_[static_cast<size_t>(result)]);
    cell->setToolTip(Q(values.cells[kColumnResult]));
  }
}

void TForm1::SortPlayers(PlayerSort sort) {
  if (playerRows_.empty()) return;
  SortPlayerRows(playerRows_, sort);
  FillPlayersGrid();
}

void TForm1::SearchProfile(int row, int item) {
  if (row < 0 || row >= static_cast<int>(playerRows_.size())) return;
  desktop_.OpenUrl(LadderProfileUrl(context_->Property->Ladder_Host, item,
                                    playerRows_[static_cast<size_t>(row)].cells[kColumnName]));
}

void TForm1::ShowPlayersMenu(const QPoint& position) {
  QMenu menu(this);
  QMenu* sorting = menu.addMenu(tr("Сортировка"));
  for (const PlayerSortItem& item : kPlayerSortItems) {
    sorting->addAction(QCoreApplication::translate("PlayersGrid", item.title), this,
                       [this, sort = item.sort] { SortPlayers(sort); });
  }
  QMenu* search = menu.addMenu(tr("Поиск игрока"));
  const int row = playersGrid_->currentRow();
  for (int i = 0; i < static_cast<int>(kLadderGatewayTitles.size()); ++i) {
    search->addAction(kLadderGatewayTitles[static_cast<size_t>(i)], this,
                      [this, row, i] { SearchProfile(row, i); });
  }
  menu.exec(playersGrid_->viewport()->mapToGlobal(position));
}
