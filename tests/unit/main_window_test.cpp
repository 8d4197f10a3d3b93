// The main window on the offscreen platform, driven through its prompter.
#include "main_window.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <optional>

#include "browser/file_browser.h"
#include "browser/file_grid_model.h"
#include "collection/rep_collect.h"
#include "dialogs/catch_map_click.h"
#include "dialogs/ok_bottom_dlg.h"
#include "dialogs/side_frame.h"
#include "graph/apm_graph_view.h"
#include "menus/main_menu_bar.h"
#include "options/option_form.h"
#include "rename/single_rename_panel.h"
#include "services/action_walk.h"
#include "services/analysis_export.h"
#include "services/collection/replay_library.h"
#include "services/command_line.h"
#include "services/file_names.h"
#include "services/help_menu.h"
#include "services/notifier.h"
#include "services/players_tree.h"
#include "services/translation.h"
#include "services/trash.h"
#include "single_instance.h"
#include "support/corpus.h"
#include "support/map_writer.h"
#include "support/mpq_writer.h"
#include "support/offscreen_application.h"
#include "support/program_run.h"
#include "support/recording_prompter.h"
#include "support/sample_replay.h"
#include "support/scoped_env.h"
#include "support/standard_archives.h"
#include "support/temp_dir.h"
#include "tray/program_tray.h"
#include "tree/players_tree_view.h"
#include "views/action_strip_model.h"
#include "views/action_strip_view.h"
#include "views/actions_page_view.h"
#include "views/chat_list_view.h"
#include "views/line_list_model.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RecordingDesktop;
using testsupport::RecordingPrompter;
using testsupport::ScopedEnv;
using testsupport::TempDir;
using testsupport::WriteMpq;

const fs::path kBuiltProgram = QUORVEL_PROGRAM_DIR;

// A program folder of the test's own: the built program's files linked in, its own
// configuration, registry and log.
class MainWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testsupport::StartOffscreenApplication(); }

  MainWindowTest()
      : program_("QUORVEL_PROGRAM_DIR", dir_.File("program").c_str()),
        registry_("QUORVEL_REGISTRY", dir_.File("registry.ini").c_str()),
        wine_("WINEPREFIX", dir_.File("no-wine").c_str()),
        language_("QUORVEL_LANGUAGE", "ru") {
    fs::create_directories(Program());
    for (const char* item : {"libvantrel.so", "Skin", "StandartMaps.qvh", "translations"}) {
      fs::create_symlink(kBuiltProgram / item, Program() / item);
    }
    // Game data archives that hold every text the reader needs, and no objects.
    testsupport::WriteArchives((Program() / "ParserData").string(),
                               testsupport::StandardMembers({}));
    fs::create_symlink(kBuiltProgram / "ParserData/libostrak.so",
                       Program() / "ParserData/libostrak.so");
    std::string ini = testsupport::ReadText(QUORVEL_SOURCE_DIR "/data/Quorvel.ini");
    ini.replace(ini.find("parser_log=0"), 12, "parser_log=1");
    std::ofstream(Program() / "Quorvel.ini") << ini;
    fs::copy_file(fs::path(QUORVEL_SOURCE_DIR) / "data/qhint.qvh", Program() / "qhint.qvh");
  }

  fs::path Program() const { return dir_.File("program"); }

  // Sets `key` of the program's configuration to `value`.
  void SetKey(const std::string& key, const std::string& value) {
    std::string ini = testsupport::ReadText((Program() / "Quorvel.ini").string());
    const size_t at = ini.find("\n" + key + "=");
    ASSERT_NE(at, std::string::npos) << key;
    const size_t end = ini.find('\n', at + 1);
    ini.replace(at + 1, end - at - 1, key + "=" + value);
    std::ofstream(Program() / "Quorvel.ini", std::ios::trunc) << ini;
  }

  // The delivered empty collection, in the program folder.
  void DeliverCollection() {
    fs::copy_file(kBuiltProgram / "quorvel.db3", Program() / "quorvel.db3");
  }

  // Chooses the replay file `path` in the file list and analyses it as a click does.
  static void Choose(TForm1& window, const std::string& path) {
    FileBrowser& browser = *window.browser();
    const size_t slash = path.rfind('/');
    browser.goToFolder(path.substr(0, slash + 1));
    const auto& rows = browser.gridModel()->rows();
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].Name == path.substr(slash + 1)) {
        browser.grid()->selectRow(static_cast<int>(i));
        browser.analyseSelected();
        return;
      }
    }
    ADD_FAILURE() << path << " is not listed";
  }

  // The files of the replays in the collection's first group.
  static std::vector<std::string> Collected(TForm1& window) {
    CReplayLibrary& library = *window.library();
    EXPECT_TRUE(library.LoadGroup(*library.FirstRootGroup()));
    std::vector<std::string> files;
    for (size_t i = 0; i < library.GroupReplays().size(); ++i) {
      const ReplayEntry* entry = library.GroupReplays().At(i);
      files.push_back(entry != nullptr ? entry->ReplayFilename + " " + entry->ReplayComment
                                       : "(none)");
    }
    return files;
  }

  std::unique_ptr<TForm1> Start(StartupResult expected = StartupResult::Running,
                                const std::string& argument = "") {
    auto window = std::make_unique<TForm1>(prompter_, desktop_, argument);
    const StartupResult result = window->FormCreate();
    EXPECT_EQ(result, expected) << testing::PrintToString(prompter_.Texts());
    if (result == StartupResult::Running) window->CreateForms();
    return window;
  }

  // The window started as main() starts it on the command line `words` (after the program name).
  std::unique_ptr<TForm1> StartOnCommandLine(const std::vector<std::string>& words) {
    std::vector<const char*> argv{"quorvel"};
    for (const std::string& word : words)
      argv.push_back(word.c_str());
    return Start(StartupResult::Running,
                 ReadCommandLine(static_cast<int>(argv.size()), argv.data()).startArgument);
  }

  // The line the status bar shows.
  static std::string Status(TForm1& window) {
    return window.statusBar()->currentMessage().toStdString();
  }

  static std::string Cell(QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item != nullptr ? item->text().toStdString() : "";
  }
  static std::vector<std::string> Column(QTableWidget* grid, int column) {
    std::vector<std::string> cells;
    for (int row = 0; row < grid->rowCount(); ++row)
      cells.push_back(Cell(grid, row, column));
    return cells;
  }
  // The value of the general information row with `key`.
  static std::string Info(QTableWidget* grid, const std::string& key) {
    for (int row = 0; row < grid->rowCount(); ++row) {
      if (Cell(grid, row, 0) == key) return Cell(grid, row, 1);
    }
    return "<no row " + key + ">";
  }

  TempDir dir_;
  ScopedEnv program_;
  ScopedEnv registry_;
  ScopedEnv wine_;
  // The programs the tests run speak Russian, whatever the machine's locale.
  ScopedEnv language_;
  RecordingPrompter prompter_;
  RecordingDesktop desktop_;
};

TEST_F(MainWindowTest, StartsWithTheDeliveredFilesAndAsksNothing) {
  auto window = Start();
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(prompter_.asked.empty()) << testing::PrintToString(prompter_.Texts());
  EXPECT_EQ(window->windowTitle().toStdString(), "Quorvel 1.2 / Harrier (beta version)");
  EXPECT_EQ(window->playersGrid()->horizontalHeaderItem(2)->text().toStdString(), "Имя");
  EXPECT_FALSE(window->picture(0).isNull());
  EXPECT_FALSE(window->picture(23).isNull());
  // The first start records the program folder.
  std::ifstream registry(dir_.File("registry.ini"));
  const std::string text((std::istreambuf_iterator<char>(registry)), {});
  EXPECT_NE(text.find(Program().string() + "/"), std::string::npos) << text;
  const std::string log = testsupport::ReadText((Program() / "quorvel.log").string());
  EXPECT_NE(log.find("General: Start MPQDataReader(quorvel directory)...\n"), std::string::npos);
  EXPECT_NE(log.find("General: Load complete\n"), std::string::npos);
}

TEST_F(MainWindowTest, WithoutGameDataEveryMissingArchiveIsAskedAbout) {
  for (const char* archive : {"war3.mpq", "war3x.mpq", "war3xlocal.mpq", "war3Patch.mpq"}) {
    fs::remove(Program() / "ParserData" / archive);
  }
  prompter_.fallback = PromptAnswer::Yes;
  auto window = Start();
  ASSERT_FALSE(HasFailure());
  const std::vector<std::string> texts = prompter_.Texts();
  ASSERT_GE(texts.size(), 5u);
  EXPECT_EQ(texts[0].rfind("Ошибка при чтении данных из MPQ архива. Код: ", 0), 0u) << texts[0];
  EXPECT_EQ(prompter_.asked[0].caption, "Ошибка");
  for (size_t i = 1; i <= 4; ++i) {
    EXPECT_NE(texts[i].find("Не найдет файл: " + Program().string() + "/ParserData/"),
              std::string::npos)
        << texts[i];
  }
}

TEST_F(MainWindowTest, AnsweringNoToAMissingFileEndsTheProgram) {
  fs::remove(Program() / "StandartMaps.qvh");
  prompter_.fallback = PromptAnswer::No;
  Start(StartupResult::ExitNow);
  ASSERT_EQ(prompter_.asked.size(), 1u);
  EXPECT_NE(prompter_.asked[0].text.find("StandartMaps.qvh"), std::string::npos);
}

TEST_F(MainWindowTest, TheShutdownSavesOnlyAFileReadCompletely) {
  const std::string delivered = testsupport::ReadText((Program() / "Quorvel.ini").string());
  for (const bool oversized : {false, true}) {
    if (oversized) {
      dir_.WriteSparse("program/Quorvel.ini", delivered, 4 * IniFile::kMaxFileSize,
                       "\n[Tail]\nKeepMe=1\n");
    }
    const std::string bytes = testsupport::ReadText((Program() / "Quorvel.ini").string());
    auto window = Start();
    ASSERT_FALSE(HasFailure());
    window->context().Property->Quorvel_DeleteDays = 7;
    window.reset();

    const std::string after = testsupport::ReadText((Program() / "Quorvel.ini").string());
    const std::string log = testsupport::ReadText((Program() / "quorvel.log").string());
    const std::string line =
        "Configuration: Quorvel.ini was not read completely (larger than 4 MiB), it is not "
        "saved.\n";
    EXPECT_EQ(log.find(line) != std::string::npos, oversized) << log;
    if (oversized) {
      // Compared as a whole, not printed: the file is megabytes long.
      EXPECT_TRUE(after == bytes);
    } else {
      EXPECT_NE(after.find("\nQuorvel_DeleteDays=7\n"), std::string::npos) << after;
    }
  }
}

TEST_F(MainWindowTest, AParserOfAnotherVersionStopsTheStartUp) {
  fs::remove(Program() / "libvantrel.so");
  fs::create_symlink(fs::path(QUORVEL_TEST_BINARY_DIR) / "libfake_parser_old.so",
                     Program() / "libvantrel.so");
  const std::string replay = dir_.Write("sample.w3g", testsupport::SampleReplay());
  auto window = Start(StartupResult::Running, replay);
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(prompter_.asked.size(), 1u);
  EXPECT_EQ(prompter_.asked[0].text, "Версия интерфейса: 1:23\n\r Версия парсера: 1:22");
  EXPECT_EQ(prompter_.asked[0].caption, "Ошибка: Версия парсера не совпадает!!");
  // The rest of the start-up did not run: no caption, no replay analysed.
  EXPECT_EQ(window->windowTitle().toStdString(), "Quorvel");
  EXPECT_EQ(window->generalGrid()->rowCount(), 0);
  // A later analysis is refused with the same message and leaves the window disabled.
  window->Analyse(replay);
  ASSERT_EQ(prompter_.asked.size(), 2u);
  EXPECT_EQ(prompter_.asked[1].text, prompter_.asked[0].text);
  EXPECT_FALSE(window->mainPanel()->isEnabled());
  // The disabled panel is drawn as such.
  EXPECT_TRUE(window->mainPanel()->updatesEnabled());
  EXPECT_FALSE(window->context().Busy);
  EXPECT_EQ(window->generalGrid()->rowCount(), 0);
}

TEST_F(MainWindowTest, AnalysesTheReplayOfTheCommandLine) {
  const std::string replay = dir_.Write("sample.w3g", testsupport::SampleReplay());
  auto window = Start(StartupResult::Running, "\"" + replay + "\"");
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(prompter_.asked.empty()) << testing::PrintToString(prompter_.Texts());
  QTableWidget* general = window->generalGrid();
  EXPECT_EQ(general->horizontalHeaderItem(1)->text().toStdString(), "sample.w3g");
  EXPECT_EQ(Info(general, "Карта"), "Maps\\FrozenThrone\\(2)EchoIsles.w3x");
  EXPECT_EQ(Info(general, "Версия"), "1.26");
  EXPECT_EQ(Info(general, "Продолжительность"), "0:2:0");
  EXPECT_EQ(Info(general, "Кол-во игроков"), "2");
  QTableWidget* players = window->playersGrid();
  EXPECT_EQ(Column(players, kColumnName),
            (std::vector<std::string>{"Alder", "Brisk", "Закрыто", "Закрыто"}));
  EXPECT_EQ(Column(players, kColumnColour),
            (std::vector<std::string>{"red", "blue", "none", "none"}));
  EXPECT_EQ(Column(players, kColumnResult), (std::vector<std::string>{"Defeat", "Win", "", ""}));
  EXPECT_EQ(players->item(0, kColumnColour)->background().color(), QColor(255, 0, 0));
  EXPECT_TRUE(window->mainPanel()->isEnabled());
  EXPECT_FALSE(window->context().Busy);
  // (2)EchoIsles comes with the game: its missing file is no warning.
  EXPECT_FALSE(window->mapWarning()->isVisibleTo(window.get()));
  EXPECT_EQ(window->windowTitle().toStdString(), replay + " / Harrier (beta version)");

  window->SortPlayers(PlayerSort::Race);
  EXPECT_EQ(Column(players, kColumnRace),
            (std::vector<std::string>{"Orc", "Human", "Undefined", "Undefined"}));
  window->SortPlayers(PlayerSort::Slots);
  EXPECT_EQ(Column(players, kColumnSlot), (std::vector<std::string>{"1", "2", "3", "4"}));

  window->SearchProfile(1, 0);
  ASSERT_EQ(desktop_.opened.size(), 1u);
  EXPECT_EQ(desktop_.opened[0],
            "https://classic.battle.net/war3/ladder/w3xp-player-profile.aspx?Gateway=Northrend&"
            "PlayerName=Brisk");
}

// The general information is that of the replay shown, in full and in quick view: a game type
// without a text of its own is "Unknown", not the type of the replay shown before.
TEST_F(MainWindowTest, TheGameTypeShownIsThatOfTheReplayShown) {
  const testsupport::Bytes unknown = testsupport::SampleReplayOfType(16);
  auto window = Start();
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(window->Analyse(dir_.Write("first.w3g", unknown)));
  EXPECT_EQ(Info(window->generalGrid(), "Тип игры"), "Unknown");
  ASSERT_TRUE(window->Analyse(dir_.Write("custom.w3g", testsupport::SampleReplay())));
  EXPECT_EQ(Info(window->generalGrid(), "Тип игры"), "Custom");
  ASSERT_TRUE(window->Analyse(dir_.Write("full.w3g", unknown)));
  EXPECT_EQ(Info(window->generalGrid(), "Тип игры"), "Unknown");
  window->setQuickView(true);
  ASSERT_TRUE(window->Analyse(dir_.Write("quick-custom.w3g", testsupport::SampleReplay())));
  ASSERT_TRUE(window->Analyse(dir_.Write("quick.w3g", unknown)));
  EXPECT_EQ(Info(window->generalGrid(), "Тип игры"), "Unknown");
  EXPECT_TRUE(prompter_.asked.empty()) << testing::PrintToString(prompter_.Texts());
}

// A replay that cannot be analysed is told with its name and the reader's reason; the pages, and
// the title naming their replay, stay as they are.
TEST_F(MainWindowTest, MissingAndDamagedFilesKeepWhatIsShown) {
  auto window = Start();
  ASSERT_FALSE(HasFailure());
  const testsupport::Bytes sample = testsupport::SampleReplay();
  const std::string shown = dir_.Write("sample.w3g", sample);
  window->Analyse(shown);
  ASSERT_EQ(window->playersGrid()->rowCount(), 4);
  ASSERT_EQ(window->windowTitle().toStdString(), shown);
  const std::shared_ptr<const ActionWalk> walk = window->walk();
  const std::vector<std::string> apm = Column(window->playersGrid(), kColumnApm);

  window->Analyse(dir_.File("missing.w3g"));
  EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{"Не удается распаковать w3g файл «" +
                                                        dir_.File("missing.w3g") + "»: файла нет"});
  EXPECT_EQ(window->windowTitle().toStdString(), shown);
  EXPECT_NE(testsupport::ReadText((Program() / "quorvel.log").string())
                .find("General: Analysis-FileNotExists: " + dir_.File("missing.w3g") + "\n"),
            std::string::npos);
  EXPECT_EQ(Cell(window->playersGrid(), 0, kColumnName), "Alder");

  testsupport::Bytes damaged = sample;
  damaged[68 + 8 + 4] ^= 0xFF;
  // While the run asks, the panel is locked and not drawn again; the busy panel shows.
  bool enabledWhileAsked = true;
  bool drawnWhileAsked = true;
  bool busyPanelShown = false;
  prompter_.onAsk = [&](const PromptRequest&) {
    enabledWhileAsked = window->mainPanel()->isEnabled();
    drawnWhileAsked = window->mainPanel()->updatesEnabled();
    busyPanelShown = window->findChild<QLabel*>("loadingPanel")->isVisibleTo(window.get());
  };
  window->Analyse(dir_.Write("damaged.w3g", damaged));
  ASSERT_EQ(prompter_.asked.size(), 2u);
  EXPECT_EQ(prompter_.asked[1].text, "Не удается распаковать w3g файл «" +
                                         dir_.File("damaged.w3g") + "»: блок 1 не распаковывается");
  EXPECT_EQ(prompter_.asked[1].caption, "Quorvel");
  EXPECT_EQ(window->windowTitle().toStdString(), shown);
  EXPECT_FALSE(enabledWhileAsked);
  EXPECT_FALSE(drawnWhileAsked);
  EXPECT_TRUE(busyPanelShown);
  EXPECT_EQ(Cell(window->playersGrid(), 0, kColumnName), "Alder");
  EXPECT_TRUE(window->mainPanel()->isEnabled());
  EXPECT_TRUE(window->mainPanel()->updatesEnabled());
  EXPECT_FALSE(window->findChild<QLabel*>("loadingPanel")->isVisibleTo(window.get()));
  EXPECT_FALSE(window->context().Busy);
  // The replay shown is not analysed again: its walk is the one made before.
  EXPECT_EQ(window->walk().get(), walk.get());

  // Nor in quick view, which would take the statistics and the chat of the replay shown away.
  prompter_.onAsk = nullptr;
  window->setQuickView(true);
  window->Analyse(dir_.Write("damaged-quick.w3g", damaged));
  EXPECT_EQ(prompter_.asked.size(), 3u);
  EXPECT_EQ(Column(window->playersGrid(), kColumnApm), apm);
  EXPECT_EQ(window->walk().get(), walk.get());
  EXPECT_GT(window->chatView()->lineModel()->rowCount(), 0);
  EXPECT_EQ(window->windowTitle().toStdString(), shown);
}

// Counts the paint events of one widget.
// A replay the parser refuses is named with the parser's reason; a refused file may be tried
// again once it was mended, and then shows.
TEST_F(MainWindowTest, ARefusedReplayIsNamedAndMayBeTriedAgain) {
  auto window = Start();
  ASSERT_FALSE(HasFailure());
  // A version the parser reads nothing of.
  const std::string refused = dir_.Write("old.w3g", testsupport::SampleReplayOfVersion(7));
  window->Analyse(refused);
  ASSERT_EQ(prompter_.asked.size(), 1u);
  EXPECT_EQ(prompter_.asked[0].caption, "Ошибка парсера");
  const std::string& text = prompter_.asked[0].text;
  EXPECT_TRUE(text.starts_with("Реплей «" + refused + "» не разобран: ")) << text;
  EXPECT_GT(text.size(), ("Реплей «" + refused + "» не разобран: ").size()) << text;

  EXPECT_EQ(window->playersGrid()->rowCount(), 0);
  dir_.Write("old.w3g", testsupport::SampleReplay());
  window->Analyse(refused);
  EXPECT_EQ(prompter_.asked.size(), 1u);
  EXPECT_EQ(window->playersGrid()->rowCount(), 4);
  EXPECT_EQ(window->windowTitle().toStdString(), refused);
}

class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
  int count = 0;
};

// The busy panel is drawn at the start of every run, whichever page is shown: the window would
// otherwise look idle while a long replay is read. The graph's page kept it from being drawn.
TEST_F(MainWindowTest, EveryRunDrawsTheBusyPanel) {
  auto window = Start();
  ASSERT_FALSE(HasFailure());
  window->show();
  QLabel* busy = window->findChild<QLabel*>("loadingPanel");
  ASSERT_NE(busy, nullptr);
  PaintCounter paints(busy);
  const testsupport::Bytes sample = testsupport::SampleReplay();
  testsupport::Bytes damaged = sample;
  damaged[68 + 8 + 4] ^= 0xFF;
  int paintedWhenAsked = -1;
  prompter_.onAsk = [&](const PromptRequest&) { paintedWhenAsked = paints.count; };
  for (const int page : {0, kGraphPage}) {
    SCOPED_TRACE(page);
    const std::string name = std::to_string(page) + ".w3g";
    ASSERT_TRUE(window->Analyse(dir_.Write("sample" + name, sample)));
    window->pages()->setCurrentIndex(page);
    window->repaint();
    QCoreApplication::processEvents();
    paints.count = 0;
    paintedWhenAsked = -1;
    window->Analyse(dir_.Write("damaged" + name, damaged));
    EXPECT_GT(paintedWhenAsked, 0);
  }
}

// What the views showed of the replay before is freed once the window is idle again, not kept.
TEST_F(MainWindowTest, TheReplayShownBeforeIsFreedWhenIdle) {
  auto window = Start();
  ASSERT_FALSE(HasFailure());
  const testsupport::Bytes sample = testsupport::SampleReplay();
  ASSERT_TRUE(window->Analyse(dir_.Write("first.w3g", sample)));
  const std::weak_ptr<const ActionWalk> walk = window->walk();
  const std::weak_ptr<const ApmGraphData> graph = window->graphView()->data();
  ASSERT_FALSE(walk.expired());
  ASSERT_FALSE(graph.expired());
  ASSERT_TRUE(window->Analyse(dir_.Write("second.w3g", sample)));
  QCoreApplication::processEvents();
  EXPECT_TRUE(walk.expired());
  EXPECT_TRUE(graph.expired());
  EXPECT_NE(window->walk(), nullptr);
}

// A parse through another context (the autosave's, a mass rename's) frees the library's result
// of the replay shown. What the window does with that replay afterwards still names it, and a
// refused open keeps the views as they are.
TEST_F(MainWindowTest, AParseThroughAnotherContextLeavesTheShownReplayUsable) {
  testsupport::AnsweringFileChooser files;
  auto window = std::make_unique<TForm1>(prompter_, desktop_, "");
  window->setSeams({.files = &files});
  ASSERT_EQ(window->FormCreate(), StartupResult::Running);
  window->CreateForms();
  const std::string shown = dir_.Write("shown.w3g", testsupport::SampleReplay());
  Choose(*window, shown);
  ASSERT_EQ(window->context().ReplayPath, shown);
  const auto parseElsewhere = [&] {
    auto job = CreatePrivateContext(window->context());
    ASSERT_TRUE(QuickOpen(*job, dir_.Write("other.w3g", testsupport::SampleReplayOnMap(
                                                            "Maps\\Download\\Arena.w3x"))));
    ReleaseResult(*job);
  };

  parseElsewhere();
  files.answer = dir_.File("actions.txt");
  window->actionsView()->saveButton()->click();
  const std::string actions = testsupport::ReadText(files.answer);
  EXPECT_NE(actions.find("_(2)EchoIsles[1.26].w3g\r\n"), std::string::npos) << actions;

  parseElsewhere();
  window->browser()->renameAction()->trigger();
  EXPECT_NE(window->renamePanel()->newNameField()->text().toStdString().find("_(2)EchoIsles[1.26]"),
            std::string::npos);

  parseElsewhere();
  testsupport::Bytes damaged = testsupport::SampleReplay();
  damaged[68 + 8 + 4] ^= 0xFF;
  window->Analyse(dir_.Write("damaged.w3g", damaged));
  EXPECT_EQ(prompter_.Texts(),
            std::vector<std::string>{"Не удается распаковать w3g файл «" +
                                     dir_.File("damaged.w3g") + "»: блок 1 не распаковывается"});
  EXPECT_EQ(Cell(window->playersGrid(), 0, kColumnName), "Alder");
  EXPECT_EQ(Info(window->generalGrid(), "Карта"), "Maps\\FrozenThrone\\(2)EchoIsles.w3x");
  EXPECT_TRUE(window->mainPanel()->isEnabled());
}

// A file name is bytes: one that is no UTF-8 reaches the parser as it is, plain or quoted.
TEST_F(MainWindowTest, AnalysesAReplayWhoseNameIsNotUtf8) {
  const std::string name = "\xff\xfe-game.w3g";
  const std::string replay = dir_.File(name);
  fs::copy_file(fs::path(QUORVEL_SOURCE_DIR) / "data/samples/sample.w3g", replay);
  for (const std::string& word : {replay, "\"" + replay + "\""}) {
    SCOPED_TRACE(word);
    auto window = StartOnCommandLine({word});
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(prompter_.asked.empty()) << testing::PrintToString(prompter_.Texts());
    EXPECT_TRUE(window->context().IsParsed);
    EXPECT_EQ(window->context().ReplayPath, replay);
    QTableWidget* general = window->generalGrid();
    // Shown with the bytes that are no UTF-8 replaced.
    EXPECT_EQ(general->horizontalHeaderItem(1)->text(),
              QString::fromUtf16(u"\uFFFD\uFFFD-game.w3g"));
    EXPECT_EQ(Info(general, "Версия"), "1.26");
    EXPECT_EQ(Info(general, "Продолжительность"), "0:2:0");
    EXPECT_EQ(Column(window->playersGrid(), kColumnName),
              (std::vector<std::string>{"Alder", "Brisk", "Закрыто", "Закрыто"}));
    EXPECT_EQ(window->windowTitle(),
              QFile::decodeName(QByteArray::fromStdString(replay)) + " / Harrier (beta version)");
    EXPECT_TRUE(window->mainPanel()->isEnabled());
  }
  EXPECT_NE(testsupport::ReadText((Program() / "quorvel.log").string())
                .find("Analysis: FileName: " + replay + "\n"),
            std::string::npos);
}

// Whatever keeps a replay of the command line from being analysed, the user is told which file
// it is and why; the title names no replay, as the pages show none.
TEST_F(MainWindowTest, AReplayOfTheCommandLineThatCannotBeAnalysedIsReported) {
  fs::create_directory(dir_.File("folder.w3g"));
  const std::string missing = dir_.File("\xff\xfe-missing.w3g");
  testsupport::Bytes damaged = testsupport::SampleReplay();
  damaged[68 + 8 + 4] ^= 0xFF;
  testsupport::Bytes cut = testsupport::SampleReplay();
  cut.resize(cut.size() - 10);
  const struct {
    const char* what;
    std::string word;
    std::string file;
    std::string reason;
    bool logsMissing;
  } cases[] = {
      {"missing", missing, missing, "файла нет", true},
      {"missing, quoted", "\"" + missing + "\"", missing, "файла нет", true},
      {"a folder", dir_.File("folder.w3g"), dir_.File("folder.w3g"),
       std::string("файл не открывается: ") + std::strerror(EACCES), false},
      {"not a replay", dir_.Write("text.w3g", {'g', 'l', ' ', 'h', 'f', '\n'}),
       dir_.File("text.w3g"), "файл кончается внутри заголовка", false},
      {"damaged", dir_.Write("damaged.w3g", damaged), dir_.File("damaged.w3g"),
       "блок 1 не распаковывается", false},
      {"cut short", dir_.Write("cut.w3g", cut), dir_.File("cut.w3g"),
       "файл кончается внутри блока 1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    prompter_.asked.clear();
    fs::remove(Program() / "quorvel.log");
    auto window = StartOnCommandLine({c.word});
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(prompter_.asked.size(), 1u) << testing::PrintToString(prompter_.Texts());
    EXPECT_EQ(prompter_.asked[0].text,
              "Не удается распаковать w3g файл «" + c.file + "»: " + c.reason);
    EXPECT_EQ(prompter_.asked[0].caption, "Quorvel");
    EXPECT_EQ(prompter_.asked[0].buttons, PromptButtons::Ok);
    EXPECT_EQ(window->windowTitle().toStdString(), "Quorvel 1.2 / Harrier (beta version)");
    EXPECT_FALSE(window->context().IsParsed);
    EXPECT_EQ(window->generalGrid()->rowCount(), 0);
    EXPECT_TRUE(window->mainPanel()->isEnabled());
    EXPECT_FALSE(window->context().Busy);
    const std::string log = testsupport::ReadText((Program() / "quorvel.log").string());
    EXPECT_EQ(log.find("General: Analysis-FileNotExists: " + missing + "\n") != std::string::npos,
              c.logsMissing);
  }
}

TEST_F(MainWindowTest, QuickViewShowsPlayersWithoutStatistics) {
  auto window = Start();
  ASSERT_FALSE(HasFailure());
  // A full analysis first fills the time-ordered views; quick view empties them.
  window->Analyse(dir_.Write("full.w3g", testsupport::SampleReplay()));
  const LineListModel* chat = window->chatView()->lineModel();
  ASSERT_GT(chat->rowCount(), 0);
  EXPECT_NE(chat->data(chat->index(0, 0)).toString().toStdString().find("> gl hf"),
            std::string::npos);
  EXPECT_GT(window->actionsView()->list()->lineModel()->rowCount(), 0);
  EXPECT_EQ(window->actionsView()->pageLabel()->text().toStdString(),
            "1/" + std::to_string(window->context().ActionLineCount / 50));
  EXPECT_EQ(window->stripView()->model()->rowCount(), 4);  // minutes, seconds, two players
  window->setQuickView(true);
  window->Analyse(dir_.Write("sample.w3g", testsupport::SampleReplay()));
  EXPECT_EQ(window->chatView()->lineModel()->rowCount(), 0);
  EXPECT_EQ(window->actionsView()->list()->lineModel()->rowCount(), 0);
  EXPECT_EQ(Column(window->playersGrid(), kColumnApm),
            (std::vector<std::string>{"0", "0", "0", "0"}));
  EXPECT_EQ(Column(window->playersGrid(), kColumnResult),
            (std::vector<std::string>{"", "", "", ""}));
  EXPECT_FALSE(window->context().IsParsed);
}

// Quick view shows no graph. Switched on after a full analysis, it sends the graph's page and
// its controls back to the first page, without drawing the replay shown before; so does the page
// after a quick analysis. Switched off, a full analysis is drawn again.
TEST_F(MainWindowTest, InQuickViewTheGraphSendsBackToTheFirstPage) {
  auto window = Start();
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(window->Analyse(dir_.Write("full.w3g", testsupport::SampleReplay())));
  window->pages()->setCurrentIndex(kGraphPage);
  ApmGraphView* graph = window->graphView();
  const QList<QPointF> drawn = graph->series(0)->points();
  ASSERT_FALSE(drawn.isEmpty());

  window->setQuickView(true);
  EXPECT_EQ(window->pages()->currentIndex(), kGeneralPage);
  window->pages()->setCurrentIndex(kGraphPage);
  EXPECT_EQ(window->pages()->currentIndex(), kGeneralPage);
  window->pages()->setCurrentIndex(kChatPage);
  graph->intervalBox()->setValue(30);
  EXPECT_EQ(window->pages()->currentIndex(), kGeneralPage);
  EXPECT_EQ(graph->interval(), 60);
  window->pages()->setCurrentIndex(kChatPage);
  graph->playerChoice()->item(0)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(window->pages()->currentIndex(), kGeneralPage);
  EXPECT_EQ(graph->series(0)->points(), drawn);
  // Saving the options draws no graph either, and leaves the page shown.
  window->pages()->setCurrentIndex(kChatPage);
  window->OpenOptions(TForm2::Graph);
  window->options()->save();
  EXPECT_EQ(window->pages()->currentIndex(), kChatPage);

  ASSERT_TRUE(window->Analyse(dir_.Write("quick.w3g", testsupport::SampleReplay())));
  window->pages()->setCurrentIndex(kGraphPage);
  EXPECT_EQ(window->pages()->currentIndex(), kGeneralPage);

  window->browser()->quickViewBox()->click();
  ASSERT_FALSE(window->quickView());
  ASSERT_TRUE(window->Analyse(dir_.Write("again.w3g", testsupport::SampleReplay())));
  window->pages()->setCurrentIndex(kGraphPage);
  EXPECT_EQ(window->pages()->currentIndex(), kGraphPage);
  EXPECT_EQ(graph->series(0)->points(), drawn);
  EXPECT_TRUE(prompter_.asked.empty()) << testing::PrintToString(prompter_.Texts());
}

// A replay analysed while the graph's page is shown (from the collection window, say) is drawn
// at once, its curves under its players' names.
TEST_F(MainWindowTest, AnAnalysisWhileTheGraphIsShownDrawsItsCurves) {
  auto window = Start();
  ASSERT_FALSE(HasFailure());
  window->pages()->setCurrentIndex(kGraphPage);
  window->Analyse(dir_.Write("sample.w3g", testsupport::SampleReplay()));
  EXPECT_FALSE(window->graphView()->pending());
  std::vector<std::string> drawn;
  for (int k = 0; k < 12; ++k) {
    if (window->graphView()->series(k)->count() > 0)
      drawn.push_back(window->graphView()->series(k)->name().toStdString());
  }
  EXPECT_EQ(drawn, (std::vector<std::string>{"Alder", "Brisk"}));
  const std::string log = testsupport::ReadText((Program() / "quorvel.log").string());
  const size_t start = log.find("Graphics: StartDraw APM...\n");
  ASSERT_NE(start, std::string::npos) << log;
  EXPECT_NE(log.find("Graphics: Draw APM done\n", start), std::string::npos);
}

// The player list of the options' graph page names the players whose curves the graph shows,
// with the number of each one's curve (the player's id - 1).
std::vector<std::pair<std::string, int>> GraphPlayers(TForm1& window) {
  const QComboBox* list = window.options()->graphPage()->playerList();
  std::vector<std::pair<std::string, int>> players;
  for (int i = 0; i < list->count(); ++i)
    players.emplace_back(list->itemText(i).toStdString(), list->itemData(i).toInt());
  return players;
}

// A replay of the command line is analysed before the options dialog is made: the dialog takes
// the players of the analysis shown when it is made. A quick view charts no one.
TEST_F(MainWindowTest, TheOptionsGraphPageListsThePlayersOfTheAnalysisShown) {
  const std::string replay = dir_.Write("sample.w3g", testsupport::SampleReplay());
  auto window = StartOnCommandLine({replay});
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(window->context().ReplayPath, replay);
  const std::vector<std::pair<std::string, int>> charted = {{"Alder", 0}, {"Brisk", 1}};
  EXPECT_EQ(GraphPlayers(*window), charted);

  ASSERT_TRUE(window->Analyse(dir_.Write("full.w3g", testsupport::SampleReplay())));
  EXPECT_EQ(GraphPlayers(*window), charted);
  window->setQuickView(true);
  ASSERT_TRUE(window->Analyse(dir_.Write("quick.w3g", testsupport::SampleReplay())));
  EXPECT_TRUE(GraphPlayers(*window).empty());
}

// A real replay: the grids hold what another program read from it.
TEST_F(MainWindowTest, ACorpusReplayFillsTheGrids) {
  const std::string corpus = testsupport::CorpusDir();
  if (corpus.empty()) GTEST_SKIP() << "the corpus folder is absent (set QUORVEL_CORPUS)";
  std::ifstream peerFile(corpus + "/peer-w3gjs/fornever-w3gparser__1.18.w3g.json");
  const nlohmann::json peer = nlohmann::json::parse(peerFile);
  auto window = Start();
  ASSERT_FALSE(HasFailure());
  window->Analyse(corpus + "/fornever-w3gparser/1.18.w3g");
  EXPECT_TRUE(prompter_.asked.empty()) << testing::PrintToString(prompter_.Texts());
  QTableWidget* general = window->generalGrid();
  EXPECT_EQ(Info(general, "Версия"), "1.18");
  EXPECT_EQ(Info(general, "Имя игры"), peer["gameName"]);
  EXPECT_EQ(Info(general, "Автор карты"), peer["creator"]);
  QTableWidget* players = window->playersGrid();
  std::map<std::string, std::string> resultOfTeam;
  int checked = 0;
  for (const auto& player : peer["players"]) {
    for (int row = 0; row < players->rowCount(); ++row) {
      if (Cell(players, row, kColumnName) != player["name"]) continue;
      ++checked;
      EXPECT_EQ(Cell(players, row, kColumnTeam), std::to_string(player["teamid"].get<int>() + 1));
      // Everyone of a team shares its result.
      const std::string result = Cell(players, row, kColumnResult);
      EXPECT_TRUE(result == "Win" || result == "Defeat") << result;
      const auto [known, added] = resultOfTeam.emplace(Cell(players, row, kColumnTeam), result);
      EXPECT_EQ(known->second, result);
      const double apm = std::stod(Cell(players, row, kColumnApm));
      EXPECT_NEAR(apm, player["apm"].get<double>(), player["apm"].get<double>() * 0.1)
          << player["name"];
    }
  }
  EXPECT_EQ(checked, static_cast<int>(peer["players"].size()));
  // The observers of this game sit in team 12 and show as team 13.
  for (const auto& observer : peer["observers"]) {
    for (int row = 0; row < players->rowCount(); ++row) {
      if (Cell(players, row, kColumnName) == observer) {
        EXPECT_EQ(Cell(players, row, kColumnTeam), "13");
        EXPECT_EQ(Cell(players, row, kColumnResult), "");
      }
    }
  }
  // The other pages hold the same game: every chat message, a tree node and a strip row per
  // player.
  const LineListModel* chat = window->chatView()->lineModel();
  int messages = 0;
  for (int row = 0; row < chat->rowCount(); ++row) {
    if (chat->data(chat->index(row, 0)).toString().contains(" > ")) ++messages;
  }
  EXPECT_EQ(messages, static_cast<int>(peer["chat"].size()));
  const PlayersTree& tree = window->treeView()->tree();
  ASSERT_EQ(tree.players.size(), peer["players"].size());
  for (const auto& player : peer["players"]) {
    EXPECT_TRUE(std::any_of(tree.players.begin(), tree.players.end(), [&](const TreeNode& node) {
      return node.text.find(player["name"].get<std::string>()) != std::string::npos;
    })) << player["name"];
  }
  EXPECT_EQ(window->stripView()->model()->rowCount(), static_cast<int>(peer["players"].size()) + 2);
  // The graph is drawn when its page is shown: a line for each player who acted.
  EXPECT_EQ(window->graphView()->series(0)->count(), 0);
  window->pages()->setCurrentIndex(kGraphPage);
  int lines = 0;
  for (int k = 0; k < 12; ++k) {
    if (window->graphView()->series(k)->count() > 0) ++lines;
  }
  EXPECT_EQ(lines, static_cast<int>(peer["players"].size()));

  // A picture of the analysed window for whoever reviews the program.
  window->resize(1100, 760);
  window->show();
  QApplication::processEvents();
  EXPECT_TRUE(window->grab().save(QUORVEL_TEST_BINARY_DIR "/main_window.png"));
}

// The number of pixels of `image` in exactly the colour `bgr` (0xBBGGRR).
int PixelsOf(const QImage& image, uint32_t bgr) {
  const QRgb wanted = qRgb(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                           static_cast<int>((bgr >> 16) & 0xFF));
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  int count = 0;
  for (int y = 0; y < rgb.height(); ++y) {
    for (int x = 0; x < rgb.width(); ++x)
      count += (rgb.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF) ? 1 : 0;
  }
  return count;
}

// A selected row keeps its slot's colour in the colour cell, with no text over it.
TEST_F(MainWindowTest, ASelectedPlayerRowKeepsItsColour) {
  auto window = Start();
  ASSERT_FALSE(HasFailure());
  window->resize(1100, 760);
  window->Analyse(dir_.Write("sample.w3g", testsupport::SampleReplay()));
  QTableWidget* grid = window->playersGrid();
  ASSERT_EQ(Cell(grid, 0, kColumnColour), "red");
  grid->selectRow(0);
  const QRect cell = grid->visualRect(grid->model()->index(0, kColumnColour));
  const QImage picture = grid->viewport()->grab().toImage();
  EXPECT_EQ(picture.pixelColor(cell.center()), QColor(0xFF, 0, 0));
  EXPECT_EQ(PixelsOf(picture.copy(cell.adjusted(1, 1, -1, -1)), ColourValue("red")),
            (cell.width() - 2) * (cell.height() - 2));
  EXPECT_EQ(grid->item(0, kColumnColour)->toolTip().toStdString(), "red");
}

// Real replays whose players the pages once showed wrongly (players without a name, players who
// stayed to the end, the colours of 1.29 on): every page shows each player as quorvel-cli json
// reads them.
TEST_F(MainWindowTest, CorpusReplaysShowWhatTheCommandLineSays) {
  const std::string corpus = testsupport::CorpusDir();
  if (corpus.empty()) GTEST_SKIP() << "the corpus folder is absent (set QUORVEL_CORPUS)";
  auto window = Start();
  ASSERT_FALSE(HasFailure());
  window->resize(1100, 760);
  window->pages()->setCurrentIndex(kGraphPage);
  for (const char* file :
       {"fornever-w3gparser/1.21-ffa.w3g", "zhangbo-dota/dota126_16min_leavers.w3g",
        "w3gjs/132_reforged1.w3g", "w3gjs/129_standard_129_obs.w3g"}) {
    SCOPED_TRACE(file);
    const std::string path = corpus + "/" + file;
    const testsupport::ProgramRun cli =
        testsupport::RunProgram(QUORVEL_CLI_BINARY, {"json", path}, dir_);
    ASSERT_EQ(cli.status, 0) << cli.err;
    const nlohmann::json game = nlohmann::json::parse(cli.out);
    window->Analyse(path);
    const int observers = game["header"]["version"].get<int>() >= 29 ? 24 : 12;
    // A game type without a name of its own is "Unknown" there as here.
    const std::string type = Info(window->generalGrid(), "Тип игры");
    if (game["game"]["game_type"]["text"] == "Unknown") {
      EXPECT_EQ(type, "Unknown");
    } else {
      EXPECT_NE(type, "Unknown");
      EXPECT_FALSE(type.empty());
    }

    QTableWidget* grid = window->playersGrid();
    std::map<int, std::string> charted;  // by slot: the tree lists the players in slot order
    for (const nlohmann::json& player : game["players"]) {
      ASSERT_FALSE(player["slot"].is_null());
      const int row = player["slot"];
      const int id = player["id"];
      const std::string name = player["name"].get<std::string>().empty()
                                   ? "Игрок " + std::to_string(id)
                                   : player["name"].get<std::string>();
      SCOPED_TRACE(name);
      EXPECT_EQ(Cell(grid, row, kColumnName), name);
      EXPECT_EQ(Cell(grid, row, kColumnTeam), std::to_string(player["team"].get<int>() + 1));
      const int colour = player["colour"];
      EXPECT_EQ(Cell(grid, row, kColumnColour), colour < observers ? ColourName(colour) : "none");
      const int64_t actions = player["actions"];
      EXPECT_EQ(Cell(grid, row, kColumnActions), std::to_string(actions));
      const int64_t seconds = player["time_in_game_ms"].get<int64_t>() / 1000;
      char time[32];
      std::snprintf(time, sizeof time, "[%02d:%02d:%02d]", static_cast<int>(seconds / 3600),
                    static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
      EXPECT_EQ(Cell(grid, row, kColumnTime), time);
      EXPECT_EQ(Cell(grid, row, kColumnApm),
                std::to_string(seconds > 0 ? actions * 60 / seconds : 0));
      const nlohmann::json& result = player["result"];
      EXPECT_EQ(Cell(grid, row, kColumnResult),
                result.is_null() ? "" : (result == "win" ? "Win" : "Defeat"));
      if (player["team"] != observers) {
        charted[row] = name;
        // The graph draws the player in the player's colour, and names them in its legend.
        const QLineSeries* series = window->graphView()->series(id - 1);
        if (actions > 0) {
          EXPECT_GT(series->count(), 0);
        }
        EXPECT_EQ(series->name().toStdString(), name);
      }
    }
    std::vector<std::string> tree, inSlotOrder;
    for (const TreeNode& node : window->treeView()->tree().players)
      tree.push_back(node.text);
    for (const auto& [slot, name] : charted)
      inSlotOrder.push_back(name);
    EXPECT_EQ(tree, inSlotOrder);
    EXPECT_EQ(window->stripView()->model()->rowCount(), static_cast<int>(charted.size()) + 2);
  }
  // The last game, of 1.29, numbers its players' colours 22 and 12: its curves are drawn in them.
  const QImage chart = window->graphView()->chartView()->grab().toImage();
  EXPECT_GT(PixelsOf(chart, ColourValue("emerald")), 20);
  EXPECT_GT(PixelsOf(chart, ColourValue("maroon")), 20);
}

TEST(SingleInstance, ASecondCopyIsRefused) {
  TempDir dir;
  const ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path().c_str());
  fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::replace);
  testsupport::StartOffscreenApplication();
  std::unique_ptr<QLockFile> first = TakeInstanceLock();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(TakeInstanceLock(), nullptr);
  first.reset();
  EXPECT_NE(TakeInstanceLock(), nullptr);
}

TEST_F(MainWindowTest, WithoutTheDatabaseTheCollectionItemsAreOffAndNothingIsAdded) {
  SetKey("AutoAddInCollection", "1");
  for (const bool delivered : {false, true}) {
    SCOPED_TRACE(delivered ? "collection switched off" : "no database file");
    if (delivered) {
      DeliverCollection();
      SetKey("UseCollection", "0");
    }
    fs::remove(Program() / "quorvel.log");
    auto window = Start();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(window->library(), nullptr);
    EXPECT_EQ(window->collectionWindow(), nullptr);
    EXPECT_EQ(window->toolsMenu()->title().toStdString(), "Инструменты");
    EXPECT_EQ(window->collectionAction()->text().toStdString(), "Коллекция реплеев");
    EXPECT_FALSE(window->collectionAction()->isEnabled());
    EXPECT_FALSE(window->addToCollectionAction()->isEnabled());
    EXPECT_FALSE(window->context().Property->AutoAddInCollection);
    window->collectionAction()->trigger();
    Choose(*window, dir_.Write("sample.w3g", testsupport::SampleReplay()));
    EXPECT_TRUE(prompter_.asked.empty()) << testing::PrintToString(prompter_.Texts());
    const std::string log = testsupport::ReadText((Program() / "quorvel.log").string());
    const size_t init = log.find("General: BD Init...\n");
    const std::string warning = "Warning: File quorvel.db3 not found or BD disabled";
    const size_t warned = log.find(warning);
    ASSERT_NE(init, std::string::npos) << log;
    ASSERT_NE(warned, std::string::npos) << log;
    EXPECT_LT(init, warned);
    // The warning ends without a line feed: the next line of the log follows on it.
    EXPECT_NE(log.substr(warned + warning.size(), 1), "\n");
  }
}

TEST_F(MainWindowTest, TheToolsMenuShowsTheCollectionWindow) {
  DeliverCollection();
  auto window = Start();
  ASSERT_FALSE(HasFailure());
  ASSERT_NE(window->library(), nullptr);
  EXPECT_TRUE(window->collectionAction()->isEnabled());
  EXPECT_TRUE(window->addToCollectionAction()->isEnabled());
  ASSERT_NE(window->collectionWindow(), nullptr);
  EXPECT_FALSE(window->collectionWindow()->isVisible());
  window->collectionAction()->trigger();
  EXPECT_TRUE(window->collectionWindow()->isVisible());
  EXPECT_EQ(window->collectionWindow()->windowTitle().toStdString(), "Коллекция реплеев");
  // Adding files opens the options on their collection page, where the import runs.
  window->collectionWindow()->addFilesAction()->trigger();
  ASSERT_TRUE(window->options()->isVisible());
  EXPECT_EQ(window->options()->pages()->currentIndex(), 5);
  EXPECT_EQ(window->collectionWindow()->importDialog(), nullptr);
  window->options()->cancel();
  EXPECT_EQ(testsupport::ReadText((Program() / "quorvel.log").string()).find("Warning: "),
            std::string::npos);
}

TEST_F(MainWindowTest, AnalysedReplaysGoToTheCollectionWhenConfigured) {
  DeliverCollection();
  SetKey("AutoAddInCollection", "1");
  auto window = Start();
  ASSERT_FALSE(HasFailure());
  const std::string first = dir_.Write("first.w3g", testsupport::SampleReplay());
  const std::string second = dir_.Write("second.w3g", testsupport::SampleReplay());
  // The command line, favourites and the collection window analyse without adding.
  window->Analyse(first);
  EXPECT_TRUE(Collected(*window).empty());
  // A replay chosen in the file list is added, and stays as the user rated it.
  Choose(*window, second);
  ASSERT_EQ(Collected(*window), (std::vector<std::string>{second + " No Comment"}));
  ASSERT_TRUE(
      window->library()->UpdateReplay({window->library()->GroupReplays().At(0), "mine", 4}));
  Choose(*window, first);
  Choose(*window, second);
  EXPECT_EQ(Collected(*window),
            (std::vector<std::string>{second + " mine", first + " No Comment"}));
  // In quick view mode the analysis adds the replay itself.
  const std::string third = dir_.Write("third.w3g", testsupport::SampleReplay());
  window->setQuickView(true);
  window->Analyse(third);
  EXPECT_EQ(Collected(*window).size(), 3u);
  EXPECT_TRUE(prompter_.asked.empty()) << testing::PrintToString(prompter_.Texts());
}

TEST_F(MainWindowTest, AddToCollectionAddsTheReplayShown) {
  DeliverCollection();
  auto window = Start();
  ASSERT_FALSE(HasFailure());
  // Nothing shown: nothing to add.
  window->addToCollectionAction()->trigger();
  EXPECT_TRUE(Collected(*window).empty());
  const std::string replay = dir_.Write("sample.w3g", testsupport::SampleReplay());
  Choose(*window, replay);
  EXPECT_TRUE(Collected(*window).empty());  // AutoAddInCollection is off
  window->addToCollectionAction()->trigger();
  EXPECT_EQ(Collected(*window), (std::vector<std::string>{replay + " No Comment"}));
  EXPECT_EQ(Status(*window), "Реплей добавлен в коллекцию: sample.w3g");
  window->addToCollectionAction()->trigger();
  EXPECT_EQ(Status(*window), "Реплей уже есть в коллекции: sample.w3g");
  EXPECT_EQ(Collected(*window).size(), 1u);
  // The replay selected is added, also when another one is shown.
  const std::string other = dir_.Write("other.w3g", testsupport::SampleReplay());
  window->browser()->refresh();
  ASSERT_TRUE(window->browser()->selectFile("other.w3g"));
  window->addToCollectionAction()->trigger();
  EXPECT_EQ(window->context().ReplayPath, other);
  EXPECT_EQ(Status(*window), "Реплей добавлен в коллекцию: other.w3g");
  EXPECT_EQ(Collected(*window).size(), 2u);
  EXPECT_TRUE(prompter_.asked.empty()) << testing::PrintToString(prompter_.Texts());
}

// A drag of `url` from the file manager over the window and, when the window takes it, the drop.
// True when the window took the drop.
bool Drop(TForm1& window, const QUrl& url) {
  QMimeData data;
  data.setUrls({url});
  const QPoint centre = window.rect().center();
  QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &enter);
  if (!window.acceptDrops() || !enter.isAccepted()) return false;
  QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &drop);
  return drop.isAccepted();
}
QUrl FileUrl(const std::string& path) {
  return QUrl(QString::fromStdString(FileUrlOf(path)));
}

TEST_F(MainWindowTest, AReplayOrAFolderDroppedOntoTheWindowOpensAndAnythingElseIsRefused) {
  auto window = Start();
  ASSERT_FALSE(HasFailure());
  FileBrowser& browser = *window->browser();
  const std::string folder = dir_.File("dropped");
  fs::create_directory(folder);
  // A name that is no UTF-8 keeps its bytes on the way.
  const std::string replay = dir_.Write("dropped/game \xff.w3g", testsupport::SampleReplay());
  dir_.Write("dropped/neighbour.w3g", testsupport::SampleReplay());

  // The replay is analysed and shown among its neighbours in the file list.
  ASSERT_TRUE(Drop(*window, FileUrl(replay)));
  EXPECT_EQ(window->context().ReplayPath, replay);
  EXPECT_EQ(Info(window->generalGrid(), "Карта"), "Maps\\FrozenThrone\\(2)EchoIsles.w3x");
  EXPECT_EQ(browser.currentFolder(), folder + "/");
  EXPECT_EQ(browser.selectedFile(), replay);

  // A folder is shown in the file list.
  EXPECT_TRUE(Drop(*window, FileUrl(dir_.path())));
  EXPECT_EQ(browser.currentFolder(), dir_.path() + "/");

  // Anything else is refused and changes nothing.
  const std::string text = dir_.Write("notes.txt", {'a'});
  for (const QUrl& url :
       {FileUrl(text), FileUrl(dir_.File("missing.w3g")), QUrl("https://example.org/game.w3g")}) {
    EXPECT_FALSE(Drop(*window, url)) << url.toString().toStdString();
  }
  EXPECT_EQ(browser.currentFolder(), dir_.path() + "/");
  EXPECT_EQ(window->context().ReplayPath, replay);
  EXPECT_TRUE(prompter_.asked.empty()) << testing::PrintToString(prompter_.Texts());
}

TEST_F(MainWindowTest, TheCleanerRunsOnceAtStartAndTheAutosaveTimerTicksEverySecond) {
  const fs::path replays = dir_.File("replays");
  fs::create_directories(replays);
  const std::string old = dir_.Write("replays/old.w3g", testsupport::SampleReplay());
  const std::string young = dir_.Write("replays/young.w3g", testsupport::SampleReplay());
  fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(24 * 40));
  SetKey("ReplaysFolder", replays.string());
  SetKey("Quorvel_w3gCleaner", "1");
  SetKey("Quorvel_KOP3UHA", "1");
  testsupport::RecordingTrash trash;
  auto window = std::make_unique<TForm1>(prompter_, desktop_, "");
  window->setSeams({.trash = &trash});
  ASSERT_EQ(window->FormCreate(), StartupResult::Running);
  EXPECT_EQ(trash.trashed, std::vector<std::string>{old});
  EXPECT_TRUE(fs::exists(young));
  EXPECT_FALSE(window->context().Busy);
  const std::string log = testsupport::ReadText((Program() / "quorvel.log").string());
  EXPECT_NE(log.find("General: ReplayCleaner. Folder: " + replays.string()), std::string::npos)
      << log;

  ASSERT_NE(window->autosaveTimer(), nullptr);
  EXPECT_TRUE(window->autosaveTimer()->isActive());
  EXPECT_EQ(window->autosaveTimer()->interval(), 1000);
  EXPECT_TRUE(prompter_.asked.empty()) << testing::PrintToString(prompter_.Texts());
}

class RecordingNotifier : public Notifier {
 public:
  void Notify(const PromptRequest& notice) override { told.push_back(notice); }
  std::vector<PromptRequest> told;
};

// A LastReplay.w3g that cannot be saved is told once, without a box that waits: the timer goes on.
TEST_F(MainWindowTest, AnAutosaveThatCannotSaveIsToldOnceAndTheTimerGoesOn) {
  RecordingNotifier notifier;
  auto window = std::make_unique<TForm1>(prompter_, desktop_, "");
  window->setSeams({.notifier = &notifier});
  ASSERT_EQ(window->FormCreate(), StartupResult::Running);
  fs::create_directories(dir_.File("game/replay"));
  const std::string last = dir_.Write("game/replay/LastReplay.w3g", testsupport::Bytes(100, 0x55));
  window->context().Property->WarcraftFolder = dir_.File("game");
  window->context().Property->AutoSave = true;
  for (int tick = 0; tick < 6; ++tick)
    window->AutosaveTick();
  ASSERT_EQ(notifier.told.size(), 1u);
  EXPECT_EQ(notifier.told[0].text,
            "Автосохранение: «LastReplay.w3g» не сохранён: Не удается распаковать w3g файл");
  EXPECT_EQ(notifier.told[0].details, "LastReplay.w3g: Не удается распаковать w3g файл");
  EXPECT_TRUE(window->autosaveTimer()->isActive());
  EXPECT_TRUE(prompter_.asked.empty()) << testing::PrintToString(prompter_.Texts());
  EXPECT_TRUE(fs::exists(last));
}

TEST_F(MainWindowTest, AMapThatIsNoStandardMapAndWasNotReadIsWarnedOf) {
  // A standard map list without (2)EchoIsles.
  fs::remove(Program() / "StandartMaps.qvh");
  std::ofstream(Program() / "StandartMaps.qvh") << "Maps\\FrozenThrone\\(2)Amazonia.w3x\n";
  auto window = Start();
  ASSERT_FALSE(HasFailure());
  window->Analyse(dir_.Write("sample.w3g", testsupport::SampleReplay()));
  EXPECT_TRUE(window->mapWarning()->isVisibleTo(window.get()));
  EXPECT_EQ(window->mapWarning()->toolTip().toStdString(),
            "Внимание! Файл карты не найден, <br>защищен или имеет неверный формат.");
  // A file that cannot be analysed leaves the warning of the replay shown.
  testsupport::Bytes damaged = testsupport::SampleReplay();
  damaged[68 + 8 + 4] ^= 0xFF;
  EXPECT_FALSE(window->Analyse(dir_.Write("damaged.w3g", damaged)));
  EXPECT_TRUE(window->mapWarning()->isVisibleTo(window.get()));
}

TEST_F(MainWindowTest, TheMinimapPageShowsTheMapOfTheReplayChosen) {
  fs::create_directories(Program() / "ParserData/Maps/Download");
  WriteMpq((Program() / "ParserData/Maps/Download/Arena.w3x").string(),
           {{"war3mapMap.blp", testsupport::Minimap(32, 16)}});
  const std::string arena =
      dir_.Write("arena.w3g", testsupport::SampleReplayOnMap("Maps\\Download\\Arena.w3x"));
  const std::string echo = dir_.Write("echo.w3g", testsupport::SampleReplay());
  auto window = Start();
  ASSERT_FALSE(HasFailure());

  Choose(*window, arena);
  EXPECT_EQ(window->minimapPicture()->pixmap().size(), QSize(32, 16));
  EXPECT_EQ(window->minimapLabel()->text().toStdString(), "Карта: Maps\\Download\\Arena.w3x");
  // The file list keeps what it learnt of the replay for its hint.
  EXPECT_NE(window->browser()->quickHints().LookUp("arena.w3g").find("Карта: Maps"),
            std::string::npos);

  // A map whose file is not there: the stand-in picture, and the name of this replay's map.
  Choose(*window, echo);
  EXPECT_EQ(window->minimapPicture()->pixmap().size(), QSize(256, 256));
  EXPECT_EQ(window->minimapLabel()->text().toStdString(),
            "Карта: Maps\\FrozenThrone\\(2)EchoIsles.w3x");
}

// The program itself pictures each of its pages after analysing a replay; the pictures stay in
// the build folder ("tests/screenshots") for a reviewer.
TEST_F(MainWindowTest, TheScreenshotOptionPicturesEveryPage) {
  const std::string replay = dir_.Write("sample.w3g", testsupport::SampleReplay());
  // A lock of this run's own: another copy of the program may run beside the tests.
  ScopedEnv runtime("XDG_RUNTIME_DIR", dir_.path().c_str());
  ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");
  const fs::path shots = fs::path(QUORVEL_TEST_BINARY_DIR) / "screenshots";
  fs::create_directories(shots);
  const std::string program = (kBuiltProgram / "quorvel").string();
  for (int page = 0; page < static_cast<int>(std::size(kPageTitles)); ++page) {
    const std::string picture = (shots / (std::to_string(page) + ".png")).string();
    fs::remove(picture);
    // The first page by its caption, the others by their position.
    const std::string tab = page == 0 ? kPageTitles[0] : std::to_string(page);
    const testsupport::ProgramRun run =
        testsupport::RunProgram(program, {"--screenshot", picture, "--tab", tab, replay}, dir_);
    EXPECT_EQ(run.status, 0) << kPageTitles[page] << run.err;
    const QImage image(QString::fromStdString(picture));
    EXPECT_FALSE(image.isNull()) << picture;
  }
  const testsupport::ProgramRun wrong = testsupport::RunProgram(
      program, {"--screenshot", dir_.File("x.png"), "--tab", "Нет такой", replay}, dir_);
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(wrong.err.find("quorvel: no page \"Нет такой\""), std::string::npos) << wrong.err;
  EXPECT_FALSE(fs::exists(dir_.File("x.png")));
}

// The captions of a menu's items, "-" for a separator, a submenu's items after its caption.
std::vector<std::string> Captions(const QMenu* menu) {
  std::vector<std::string> captions;
  for (const QAction* action : menu->actions()) {
    captions.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    if (action->menu() != nullptr) {
      for (const std::string& inner : Captions(action->menu()))
        captions.push_back("  " + inner);
    }
  }
  return captions;
}

TEST_F(MainWindowTest, TheMenuBarHoldsEveryItemInOrder) {
  auto window = Start();
  ASSERT_FALSE(HasFailure());
  MainMenuBar& menus = *window->menus();
  EXPECT_EQ(Captions(menus.folderMenu()),
            (std::vector<std::string>{"Создать новую папку", "Найти файл", "Обновить список"}));
  const std::vector<std::string> tools = Captions(menus.toolsMenu());
  ASSERT_EQ(tools.size(), 11u);
  EXPECT_EQ(std::vector<std::string>(tools.begin(), tools.begin() + 5),
            (std::vector<std::string>{"Коллекция реплеев", "Избранное", "Проводник", "Tarnwick",
                                      "Скачать реплеи"}));
  EXPECT_EQ(tools.back(), "Статистика отметок на карте");
  EXPECT_EQ(Captions(menus.optionsMenu()),
            (std::vector<std::string>{"Общие", "Вид", "Инструменты", "Переименование",
                                      "Настройка графиков", "Коллекция", "-",
                                      "Режим быстрого просмотра"}));
  EXPECT_EQ(Captions(menus.helpMenu()),
            (std::vector<std::string>{"Справка", "Как помочь проекту?", "Обратная связь", "-",
                                      "Сайт программы", "Сообщить об ошибке", "-", "О программе"}));

  // "Вид" opens the options dialog on its second page, showing the configuration.
  MainMenuBar::Find(menus.optionsMenu(), "Вид")->trigger();
  ASSERT_NE(window->options(), nullptr);
  EXPECT_TRUE(window->options()->isVisible());
  EXPECT_EQ(window->options()->pages()->currentIndex(), 1);
  window->options()->cancel();

  // Each replay site opens in the browser; "Проводник" opens the file list's folder.
  for (int i = 0; i < 5; ++i) {
    menus.toolsMenu()->actions()[4]->menu()->actions()[i]->trigger();
  }
  EXPECT_EQ(desktop_.opened.size(), 5u);
  MainMenuBar::Find(menus.toolsMenu(), "Проводник")->trigger();
  EXPECT_EQ(desktop_.opened.back(), "file://" + window->browser()->currentFolder());
  EXPECT_TRUE(prompter_.asked.empty()) << testing::PrintToString(prompter_.Texts());
}

TEST_F(MainWindowTest, F1WithoutTheHelpFolderSaysSoAndTheAboutBoxNamesTheProgram) {
  auto window = Start();
  ASSERT_FALSE(HasFailure());
  QAction* help = MainMenuBar::Find(window->menus()->helpMenu(), "Справка");
  EXPECT_EQ(help->shortcut(), QKeySequence(Qt::Key_F1));
  help->trigger();
  EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{"Файл справки не найден!"});
  EXPECT_TRUE(desktop_.opened.empty());

  // With the delivered pages it opens the start page.
  fs::create_symlink(kBuiltProgram / "help", Program() / "help");
  help->trigger();
  ASSERT_EQ(desktop_.opened.size(), 1u);
  EXPECT_EQ(desktop_.opened[0], "file://" + Program().string() + "/help/quorvelHelp.htm");

  MainMenuBar::Find(window->menus()->helpMenu(), "О программе")->trigger();
  ASSERT_EQ(prompter_.asked.size(), 2u);
  EXPECT_EQ(prompter_.asked[1].caption, "О программе");
  EXPECT_EQ(prompter_.asked[1].icon, PromptIcon::Information);
  EXPECT_EQ(prompter_.asked[1].text, AboutText(window->systemInformation()));
  EXPECT_NE(window->systemInformation(), "");

  // With logging off there is no system information: the box ends with the credits.
  SetKey("parser_log", "0");
  auto quiet = Start();
  EXPECT_EQ(quiet->systemInformation(), "");
  MainMenuBar::Find(quiet->menus()->helpMenu(), "О программе")->trigger();
  EXPECT_EQ(prompter_.asked.back().text, AboutText(""));
}

TEST_F(MainWindowTest, TheQuickViewItemAndTheCheckBoxShowTheSameMode) {
  auto window = Start();
  ASSERT_FALSE(HasFailure());
  QAction* item = window->menus()->quickViewAction();
  EXPECT_FALSE(item->isChecked());
  item->trigger();
  EXPECT_TRUE(window->quickView());
  EXPECT_TRUE(window->browser()->quickViewBox()->isChecked());
  window->browser()->quickViewBox()->click();
  EXPECT_FALSE(window->quickView());
  EXPECT_FALSE(item->isChecked());
  window->browser()->quickViewBox()->click();
  EXPECT_TRUE(item->isChecked());

  // QMode starts in quick view with the item ticked.
  SetKey("QMode", "1");
  auto second = Start();
  EXPECT_TRUE(second->quickView());
  EXPECT_TRUE(second->menus()->quickViewAction()->isChecked());
}

// The replay the program was started on is analysed before the window shows: its map warning
// comes with the window, not before it and so under it.
TEST_F(MainWindowTest, TheMapWarningOfTheReplayStartedOnComesWithTheWindow) {
  fs::remove(Program() / "StandartMaps.qvh");
  std::ofstream(Program() / "StandartMaps.qvh") << "\n";
  const std::string replay = dir_.Write("first.w3g", testsupport::SampleReplay());
  auto window = StartOnCommandLine({replay});
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(window->playersGrid()->rowCount(), 4);
  EXPECT_TRUE(window->mapWarning()->isVisibleTo(window.get()));
  EXPECT_FALSE(window->warningDialog()->isVisible());
  window->ShowAtStart();
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->warningDialog()->isVisible());
  window->warningDialog()->okButton()->click();
}

TEST_F(MainWindowTest, TheMapWarningDialogStopsComingOnceItsBoxIsTicked) {
  fs::remove(Program() / "StandartMaps.qvh");
  std::ofstream(Program() / "StandartMaps.qvh") << "\n";
  auto window = Start();
  ASSERT_FALSE(HasFailure());
  TOKBottomDlg& dialog = *window->warningDialog();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Предупреждение");
  EXPECT_EQ(dialog.dontShowAgain()->text().toStdString(),
            "Больше не показывать это предупреждение");
  const QStringList lines = dialog.text()->text().split('\n');
  ASSERT_EQ(lines.size(), 18);
  EXPECT_EQ(lines[0].toStdString(), "Внимание! Файл карты не найден, защищен или ");
  EXPECT_EQ(lines[16].toStdString(), "Имя каталога отображается на вкладке \"Общее\"");

  window->Analyse(dir_.Write("first.w3g", testsupport::SampleReplay()));
  ASSERT_TRUE(dialog.isVisible());
  dialog.dontShowAgain()->setChecked(true);
  dialog.okButton()->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(window->context().Property->ShowWarningDialog);
  window->Analyse(dir_.Write("second.w3g", testsupport::SampleReplay()));
  EXPECT_TRUE(window->mapWarning()->isVisibleTo(window.get()));
  EXPECT_FALSE(dialog.isVisible());

  // The warning button shows it whatever the setting, and changes nothing.
  window->context().Property->ShowWarningDialog = true;
  window->mapWarning()->click();
  ASSERT_TRUE(dialog.isVisible());
  dialog.okButton()->click();
  EXPECT_TRUE(window->context().Property->ShowWarningDialog);
  // The setting turned off is written at the end.
  window->context().Property->ShowWarningDialog = false;
  window.reset();
  EXPECT_NE(testsupport::ReadText((Program() / "Quorvel.ini").string()).find("ShowWarningDialog=0"),
            std::string::npos);
  // The next start keeps it off.
  auto next = Start();
  next->Analyse(dir_.Write("third.w3g", testsupport::SampleReplay()));
  EXPECT_TRUE(next->mapWarning()->isVisibleTo(next.get()));
  EXPECT_FALSE(next->warningDialog()->isVisible());
}

TEST_F(MainWindowTest, TheMinimapPingStatisticsListTheLastAnalysis) {
  auto window = Start();
  ASSERT_FALSE(HasFailure());
  TCatchMapClick& statistics = *window->pingWindow();
  EXPECT_EQ(statistics.windowTitle().toStdString(), "Статистика отметок на миникарте");
  MainMenuBar::Find(window->menus()->toolsMenu(), "Статистика отметок на карте")->trigger();
  EXPECT_TRUE(statistics.isVisible());
  EXPECT_EQ(statistics.list()->count(), 0);
  window->Analyse(dir_.Write("sample.w3g", testsupport::SampleReplay()));
  std::vector<std::string> lines;
  for (int i = 0; i < statistics.list()->count(); ++i)
    lines.push_back(statistics.list()->item(i)->text().toStdString());
  EXPECT_EQ(lines, (std::vector<std::string>{"Alder: 0", "Brisk: 0"}));
  // A file that cannot be analysed leaves them.
  EXPECT_FALSE(window->Analyse(dir_.Write("damaged.w3g", testsupport::Bytes{'n', 'o'})));
  EXPECT_EQ(statistics.list()->count(), 2);
}

TEST_F(MainWindowTest, AutosaveStartsInTheTrayAndOpenShowsTheWindowMaximised) {
  auto window = StartOnCommandLine({"-autosave"});
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(window->startsInTray());
  EXPECT_TRUE(window->context().Property->AutoSave);
  window->ShowAtStart();
  EXPECT_TRUE(window->tray()->available() ? !window->isVisible() : window->isMinimized());
  window->tray()->openAction()->trigger();
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->isMaximized());
  EXPECT_EQ(window->tray()->menu()->actions()[1]->text().toStdString(), "Выход");

  // "Выход" ends the program's loop with -1.
  QTimer::singleShot(0, window.get(), [&] { window->tray()->exitAction()->trigger(); });
  EXPECT_EQ(QCoreApplication::exec(), -1);
}

TEST_F(MainWindowTest, TheSideFrameLinksShowTheAnalysisPages) {
  auto window = Start();
  ASSERT_FALSE(HasFailure());
  TFrame1& frame = *window->sideFrame();
  EXPECT_EQ(frame.size(), QSize(159, 74));
  EXPECT_NE(frame.analyserLink()->text().toStdString().find("Анализатор"), std::string::npos);
  EXPECT_NE(frame.settingsLink()->text().toStdString().find("Настройки"), std::string::npos);
  window->pages()->hide();
  emit frame.analyserLink()->linkActivated("#");
  EXPECT_FALSE(window->pages()->isHidden());
}

// The commands of the file list's menu act on the replay selected: when it cannot be analysed,
// "Переименовать" and "Информацию в файл" do nothing with the replay shown before.
TEST_F(MainWindowTest, ARowThatCannotBeAnalysedIsNotRenamedOrToldAfterTheReplayShown) {
  auto window = Start();
  ASSERT_FALSE(HasFailure());
  Choose(*window, dir_.Write("game.w3g", testsupport::SampleReplay()));
  const std::string junk = dir_.Write("junk.w3g", testsupport::Bytes(1536, 1));
  Choose(*window, junk);
  ASSERT_EQ(window->browser()->selectedFile().value_or(""), junk);
  window->browser()->renameAction()->trigger();
  EXPECT_FALSE(window->renamePanel()->isVisibleTo(window.get()));
  window->browser()->exportInfoAction()->trigger();
  EXPECT_FALSE(fs::exists(Program() / kReplayInfoFileName));
  EXPECT_TRUE(desktop_.opened.empty());
  EXPECT_TRUE(fs::exists(junk));
}

// "Переименовать" shows every field of the rename panel whole, over the window and in its middle,
// also once the window has grown.
TEST_F(MainWindowTest, TheRenamePanelShowsEveryFieldWholeInTheMiddleOfTheWindow) {
  auto window = Start();
  ASSERT_FALSE(HasFailure());
  window->resize(900, 700);
  window->show();
  Choose(*window, dir_.Write("game.w3g", testsupport::SampleReplay()));
  window->browser()->renameAction()->trigger();
  SingleRenamePanel& panel = *window->renamePanel();
  ASSERT_TRUE(panel.isVisibleTo(window.get()));
  const auto check = [&](const QSize& size) {
    SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
    window->resize(size);
    QCoreApplication::processEvents();
    const QRect inside = window->rect();
    const QRect placed = panel.geometry();
    EXPECT_TRUE(inside.contains(placed));
    EXPECT_GE(placed.width(), panel.sizeHint().width());
    EXPECT_GE(placed.height(), panel.sizeHint().height());
    EXPECT_LE(std::abs(placed.center().x() - inside.center().x()), 1);
    EXPECT_LE(std::abs(placed.center().y() - inside.center().y()), 1);
    for (QWidget* field : std::initializer_list<QWidget*>{
             panel.templateField(), panel.applyButton(), panel.newNameField(), panel.acceptButton(),
             panel.cancelButton()}) {
      SCOPED_TRACE(field->metaObject()->className());
      EXPECT_TRUE(field->isVisibleTo(window.get()));
      EXPECT_TRUE(panel.rect().contains(field->geometry()));
      EXPECT_GE(field->width(), field->minimumSizeHint().width());
      EXPECT_GE(field->height(), field->sizeHint().height());
    }
  };
  check(QSize(900, 700));
  check(QSize(1400, 950));
}

TEST_F(MainWindowTest, InformationToAFileWritesWhatTheViewsShowAfterAFullAndAQuickAnalysis) {
  auto window = Start();
  ASSERT_FALSE(HasFailure());
  const std::string replay = dir_.Write("sample.w3g", testsupport::SampleReplay());
  Choose(*window, replay);
  QAction* toFile = MainMenuBar::Find(window->browser()->fileMenu(), "Информацию в файл");
  ASSERT_NE(toFile, nullptr);
  toFile->trigger();
  const fs::path written = Program() / kReplayInfoFileName;
  ASSERT_EQ(desktop_.opened.size(), 1u);
  EXPECT_EQ(desktop_.opened[0], "file://" + written.string());
  EXPECT_EQ(Status(*window), "Информация записана в файл " + written.string());
  const std::string full = testsupport::ReadText(written.string());
  EXPECT_NE(full.find("Alder"), std::string::npos);
  EXPECT_NE(full.find("gl hf"), std::string::npos);
  EXPECT_EQ(full.find('\n'), full.find("\r\n") + 1);  // lines end in CR LF

  // After a quick view the same headings, without chat and actions.
  window->setQuickView(true);
  const std::string quick = dir_.Write("quick.w3g", testsupport::SampleReplay());
  Choose(*window, quick);
  toFile->trigger();
  const std::string quickText = testsupport::ReadText(written.string());
  EXPECT_EQ(quickText.find("gl hf"), std::string::npos);
  EXPECT_NE(quickText.find("quick.w3g"), std::string::npos);
  EXPECT_TRUE(prompter_.asked.empty()) << testing::PrintToString(prompter_.Texts());
}

// The English translation the build made, on the running application for one test.
class EnglishTexts {
 public:
  EnglishTexts()
      : installed(InstallTranslation(ProgramLanguage::English, kBuiltProgram.string() + "/")) {}
  ~EnglishTexts() { InstallTranslation(ProgramLanguage::Russian, {}); }
  EnglishTexts(const EnglishTexts&) = delete;
  EnglishTexts& operator=(const EnglishTexts&) = delete;
  const bool installed;
};

TEST_F(MainWindowTest, InEnglishThePagesGridsMenusAndMessagesAreEnglish) {
  const EnglishTexts english;
  ASSERT_TRUE(english.installed);
  const std::string replay = dir_.Write("sample.w3g", testsupport::SampleReplay());
  auto window = Start(StartupResult::Running, replay);
  ASSERT_FALSE(HasFailure());
  std::vector<std::string> tabs;
  for (int i = 0; i < window->pages()->count(); ++i)
    tabs.push_back(window->pages()->tabText(i).toStdString());
  EXPECT_EQ(tabs, (std::vector<std::string>{"General", "Players", "Chat", "Actions", "Action strip",
                                            "APM graph", "Minimap", "Mass rename"}));
  // A page is still found by its Russian caption.
  EXPECT_TRUE(window->ShowPage("Миникарта"));
  EXPECT_EQ(window->pages()->currentIndex(), kMinimapPage);
  EXPECT_TRUE(window->ShowPage("APM graph"));
  EXPECT_EQ(window->pages()->currentIndex(), kGraphPage);

  // The grids' titles in English, the values of the replay and the library as they are.
  QTableWidget* general = window->generalGrid();
  EXPECT_EQ(Info(general, "Map"), "Maps\\FrozenThrone\\(2)EchoIsles.w3x");
  EXPECT_EQ(Info(general, "Duration"), "0:2:0");
  EXPECT_EQ(Info(general, "Number of players"), "2");
  QTableWidget* players = window->playersGrid();
  EXPECT_EQ(players->horizontalHeaderItem(kColumnName)->text().toStdString(), "Name");
  EXPECT_EQ(Column(players, kColumnName),
            (std::vector<std::string>{"Alder", "Brisk", "Closed", "Closed"}));
  EXPECT_EQ(Column(players, kColumnResult), (std::vector<std::string>{"Defeat", "Win", "", ""}));

  MainMenuBar& menus = *window->menus();
  EXPECT_EQ(Captions(menus.folderMenu()),
            (std::vector<std::string>{"New folder", "Find file", "Refresh list"}));
  EXPECT_EQ(Captions(menus.helpMenu())[0], "Help contents");

  // The help opens the English page; a message box comes in English.
  fs::create_symlink(kBuiltProgram / "help", Program() / "help");
  MainMenuBar::Find(menus.helpMenu(), "Help contents")->trigger();
  ASSERT_EQ(desktop_.opened.size(), 1u);
  EXPECT_EQ(desktop_.opened[0], "file://" + Program().string() + "/help/en/quorvelHelp.htm");
  const std::string damaged = dir_.Write("damaged.w3g", testsupport::Bytes{'n', 'o'});
  window->Analyse(damaged);
  EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{"Cannot unpack the w3g file “" + damaged +
                                                        "”: the file ends inside its header"});
}

// The headings of `columns` of `grid`, and with `cells` their cells too, that do not show whole in
// their columns at the current font, each with its column's width.
std::vector<std::string> CutTexts(const QTableView* grid, const std::vector<int>& columns,
                                  bool cells) {
  std::vector<std::string> cut;
  const QHeaderView* header = grid->horizontalHeader();
  const int headingMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  const int cellMargin =
      grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
  const auto check = [&](const QString& text, const QFontMetrics& metrics, int margin, int width) {
    if (metrics.horizontalAdvance(text) + 2 * margin > width)
      cut.push_back(text.toStdString() + " in " + std::to_string(width));
  };
  for (const int column : columns) {
    const int width = grid->columnWidth(column);
    if (!header->isHidden()) {
      check(grid->model()->headerData(column, Qt::Horizontal).toString(), header->fontMetrics(),
            headingMargin, width);
    }
    for (int row = 0; cells && row < grid->model()->rowCount(); ++row) {
      check(grid->model()->index(row, column).data().toString(), grid->fontMetrics(), cellMargin,
            width);
    }
  }
  return cut;
}

// The headings and the cells of the grids, the file list and the strip's names show whole at the
// current font, in either language; the user's width of a column stays. The general grid shows no
// heading row before a replay is analysed.
class MainWindowLanguageTest : public MainWindowTest, public testing::WithParamInterface<bool> {};

TEST_P(MainWindowLanguageTest, HeadingsAndCellsShowWhole) {
  const std::string corpus = testsupport::CorpusDir();
  const bool english = GetParam();
  std::optional<EnglishTexts> language;
  if (english) language.emplace();
  // A font larger than the one the configured widths were made for.
  struct LargeFont {
    const QFont kept = QApplication::font();
    LargeFont() {
      QFont large = kept;
      large.setPointSize(14);
      QApplication::setFont(large);
    }
    ~LargeFont() { QApplication::setFont(kept); }
  } largeFont;
  auto window = Start();
  ASSERT_FALSE(HasFailure());
  window->resize(1200, 800);
  window->show();
  EXPECT_FALSE(window->generalGrid()->horizontalHeader()->isVisibleTo(window.get()));
  std::vector<int> every(kPlayerColumnCount);
  std::iota(every.begin(), every.end(), 0);
  EXPECT_EQ(CutTexts(window->playersGrid(), every, false), std::vector<std::string>{});

  const std::string folder = english ? "en" : "ru";
  fs::create_directories(dir_.File(folder));
  const std::string sample = dir_.Write(folder + "/sample.w3g", testsupport::SampleReplay());
  // A large file beside it, for a long size.
  fs::resize_file(dir_.Write(folder + "/large.w3g", testsupport::Bytes(16, 0)), 1234567890);
  Choose(*window, sample);
  // A replay whose players have longer names, where the corpus is at hand.
  if (!corpus.empty()) window->Analyse(corpus + "/w3gjs/129_standard_129_obs.w3g");
  ASSERT_TRUE(prompter_.asked.empty()) << testing::PrintToString(prompter_.Texts());
  EXPECT_TRUE(window->generalGrid()->horizontalHeader()->isVisibleTo(window.get()));

  QTableView* files = window->browser()->grid();
  EXPECT_EQ(CutTexts(files, {FileGridModel::kNameColumn}, false), std::vector<std::string>{});
  EXPECT_EQ(CutTexts(files, {FileGridModel::kSizeColumn, FileGridModel::kDateColumn}, true),
            std::vector<std::string>{});
  EXPECT_EQ(CutTexts(window->generalGrid(), {0}, true), std::vector<std::string>{});
  QTableWidget* players = window->playersGrid();
  std::vector<int> pictures, texts;
  for (int column = 0; column < kPlayerColumnCount; ++column) {
    const bool picture =
        column == kColumnColour || column == kColumnRace || column == kColumnResult;
    (picture ? pictures : texts).push_back(column);
  }
  EXPECT_EQ(CutTexts(players, pictures, false), std::vector<std::string>{});
  EXPECT_EQ(CutTexts(players, texts, true), std::vector<std::string>{});

  const QHeaderView* names = window->stripView()->table()->verticalHeader();
  const int margin = names->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, names);
  for (int row = 0; row < names->count(); ++row) {
    const QString name = names->model()->headerData(row, Qt::Vertical).toString();
    EXPECT_LE(names->fontMetrics().horizontalAdvance(name) + 2 * margin, names->width())
        << name.toStdString();
  }

  // A column the user has dragged keeps its width when the grid is filled again.
  players->horizontalHeader()->resizeSection(kColumnName, 300);
  files->horizontalHeader()->resizeSection(FileGridModel::kDateColumn, 20);
  Choose(*window, sample);
  EXPECT_EQ(players->columnWidth(kColumnName), 300);
  EXPECT_EQ(files->columnWidth(FileGridModel::kDateColumn), 20);
}

INSTANTIATE_TEST_SUITE_P(Languages, MainWindowLanguageTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "English" : "Russian";
                         });

TEST_F(MainWindowTest, FilesTheRussianProgramWroteReadTheSameInEnglish) {
  const std::string replay = dir_.Write("sample.w3g", testsupport::SampleReplay());
  const auto files = [this] {
    std::vector<std::string> contents;
    for (const char* name : {"Quorvel.ini", "qhint.qvh", "Fav.qvf"}) {
      const fs::path path = Program() / name;
      contents.push_back(fs::exists(path) ? testsupport::ReadText(path.string()) : "(none)");
    }
    return contents;
  };
  {
    auto russian = Start(StartupResult::Running, replay);
    ASSERT_FALSE(HasFailure());
    russian->context().Property->Quorvel_DeleteDays = 7;
  }
  const std::vector<std::string> written = files();
  ASSERT_NE(written[0].find("\nQuorvel_DeleteDays=7\n"), std::string::npos) << written[0];
  {
    const EnglishTexts english;
    ASSERT_TRUE(english.installed);
    auto window = Start(StartupResult::Running, replay);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(window->context().Property->Quorvel_DeleteDays, 7);
    EXPECT_EQ(window->context().Property->Quorvel_Template, "[{Date}]{Players}_{Map}[{Version}]");
  }
  // Read and written back by the English program, every stored file is as it was.
  EXPECT_EQ(files(), written);
}

// The message of a second copy, before any window, in the language chosen for the run.
TEST_F(MainWindowTest, TheMessageOfASecondCopyComesInTheChosenLanguage) {
  ScopedEnv runtime("XDG_RUNTIME_DIR", dir_.path().c_str());
  ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");
  const std::unique_ptr<QLockFile> first = TakeInstanceLock();
  ASSERT_NE(first, nullptr);
  const std::string program = (kBuiltProgram / "quorvel").string();
  const std::pair<const char*, const char*> cases[] = {
      {"ru", "Программа уже запущена!"},
      {"en", "The program is already running!"},
  };
  for (const auto& [language, text] : cases) {
    ScopedEnv chosen("QUORVEL_LANGUAGE", language);
    const testsupport::ProgramRun run =
        testsupport::RunProgram(program, {"--screenshot", dir_.File("x.png")}, dir_);
    EXPECT_EQ(run.status, 0) << language;
    EXPECT_NE(run.err.find(text), std::string::npos) << language << ": " << run.err;
    EXPECT_FALSE(fs::exists(dir_.File("x.png"))) << language;
  }
}

}  // namespace
