// The replay file browser on the offscreen platform, on folders of the tests' own, with replays
// opened by the real libvantrel.so.
#include "browser/file_browser.h"
#include "services/game_launcher.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QTranslator>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "browser/drive_item_delegate.h"
#include "browser/file_grid_model.h"
#include "browser/grid_hint.h"
#include "services/file_properties.h"
#include "services/folder_chooser.h"
#include "services/pending_file_operation.h"
#include "services/program_starter.h"
#include "services/replay_context.h"
#include "support/offscreen_application.h"
#include "support/recording_prompter.h"
#include "support/sample_replay.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using testsupport::AnsweringFolderChooser;

using testsupport::RecordingStarter;

using testsupport::Bytes;
using testsupport::RecordingPrompter;
using testsupport::RecordingTrash;
using testsupport::ScopedEnv;
using testsupport::TempDir;

// Each picture a square of its own colour, so that a painted cell tells which one it shows.
QRgb PictureColour(int index) {
  // Hues step by 37 degrees modulo 360, at full saturation and value 200. Since 37 and 360 share
  // no factor, indexes 0 to 359 all get distinct hues. For example, index 21 gives 777 mod 360 =
  // 57 degrees, and index 18 gives 306.
  return QColor::fromHsv((index * 37) % 360, 255, 200).rgb();
}

// Each test gets its own temporary tree of replays, the real parser library, and recording fakes
// for prompts, folder choices, started programs and the trash.
class FileBrowserTest : public ::testing::Test {
 protected:
  // One offscreen application serves the whole suite and exists before any widget is made.
  static void SetUpTestSuite() { testsupport::StartOffscreenApplication(); }

  // The tree holds a real sample replay and two byte files with replay names. The byte files are
  // 1536 and 1025 bytes, used for the size texts. It also holds a .txt file that must not be
  // listed, a folder Old with its own replay, and a folder named x.w3g.
  void SetUp() override {
    std::filesystem::create_directories(dir_.File("program"));
    std::filesystem::create_directories(dir_.File("replays/Old"));
    std::filesystem::create_directories(dir_.File("replays/x.w3g"));
    dir_.Write("replays/game.w3g", testsupport::SampleReplay());
    // 1536 bytes of value 1: listed by name as a replay, but not one the parser can open.
    dir_.Write("replays/abc.w3g", Bytes(1536, 1));
    dir_.Write("replays/ABd.w3g", Bytes(1025, 1));
    dir_.Write("replays/notes.txt", Bytes(10, 1));
    dir_.Write("replays/Old/old.w3g", testsupport::SampleReplay());
  }

  // The main context: configuration of the test's program folder, the real parser library.
  void StartContext(const std::string& ini = "") {
    // The ini file is written only when given, before the configuration is read, so its settings
    // take effect.
    if (!ini.empty()) dir_.Write("program/Quorvel.ini", Bytes(ini.begin(), ini.end()));
    main_.Property = std::make_shared<QUORVEL_PROPERTY>();
    ReadConfiguration(*main_.Property);
    // The configuration is read first, then Last_Directory is overridden, so the browser starts in
    // the test's replays folder.
    main_.Property->Last_Directory = dir_.File("replays");
    main_.Prompts = &prompter_;
    // An ASSERT in this void helper returns from the helper only, and the calling test goes on.
    ASSERT_EQ(LoadParserLibrary(main_, std::string(QUORVEL_PROGRAM_DIR) + "/libvantrel.so"),
              ParserLoadResult::Loaded);
  }

  // The browser is wired to fakes and vectors, so each test can read afterwards what it asked,
  // chose, started, trashed, analysed, collected or showed.
  FileBrowserHost Host() {
    FileBrowserHost host;
    host.prompter = &prompter_;
    host.folderChooser = &chooser_;
    host.starter = &starter_;
    host.trash = &trash_;
    // Every picture is a 12 by 12 square in its index's colour. The painting and drive tests
    // recognise pictures by that colour.
    host.picture = [](int index) {
      QPixmap picture(12, 12);
      picture.fill(QColor::fromRgb(PictureColour(index)));
      return picture;
    };
    // As the main window analyses: a replay held already is not opened again.
    host.analyse = [this](const std::string& path) {
      analysed_.push_back(path);
      if (path != main_.ReplayPath) QuickOpen(main_, path);
    };
    host.addToCollection = [this](const std::string& path) { collected_.push_back(path); };
    host.addAnalysedToCollection = [this](const std::string& path) {
      autoCollected_.push_back(path);
    };
    host.showStatus = [this](const QString& text) { statuses_.push_back(text.toStdString()); };
    return host;
  }

  // A started browser on the replays folder, shown, with "," as decimal separator.
  std::unique_ptr<FileBrowser> Browser(const std::string& ini = "") {
    StartContext(ini);
    auto browser = std::make_unique<FileBrowser>(Host());
    // The separator is fixed to ",", so size texts such as "1,5" do not depend on the machine's
    // locale.
    browser->setDecimalSeparator(",");
    browser->start(main_);
    browser->resize(FileBrowser::kWidth, 480);
    browser->show();
    // EXPECT is used here, not ASSERT, because a gtest ASSERT needs a function that returns void.
    // Waiting for exposure gives the grid real geometry for visualRect and clicks.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(browser.get()));
    return browser;
  }

  // Each row reads as its marker and name. Sorting makes comparisons independent of the browser's
  // order, which is checked where it matters.
  static std::vector<std::string> Rows(const FileBrowser& browser) {
    std::vector<std::string> rows;
    for (const BrowserRow& row : browser.gridModel()->rows())
      rows.push_back(row.Marker + " " + row.Name);
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  // The index follows the model's own order. -1 when the name is not listed, which the removal
  // checks rely on.
  static int RowOf(const FileBrowser& browser, const std::string& name) {
    const auto& rows = browser.gridModel()->rows();
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].Name == name) return static_cast<int>(i);
    }
    return -1;
  }
  // Column 1 holds the name, so the centre of that cell lies inside the row.
  static QPoint CentreOf(const FileBrowser& browser, int row) {
    return browser.grid()->visualRect(browser.gridModel()->index(row, 1)).center();
  }
  static void Click(FileBrowser& browser, const std::string& name) {
    const int row = RowOf(browser, name);
    ASSERT_GE(row, 0) << name;
    QTest::mouseClick(browser.grid()->viewport(), Qt::LeftButton, {}, CentreOf(browser, row));
  }
  static void DoubleClick(FileBrowser& browser, const std::string& name) {
    const int row = RowOf(browser, name);
    ASSERT_GE(row, 0) << name;
    // Press and release, then the second press that the system reports as a double click.
    QTest::mouseClick(browser.grid()->viewport(), Qt::LeftButton, {}, CentreOf(browser, row));
    // The second press is sent as a double click after a full first click, so the first click's
    // selection happens too.
    QTest::mouseDClick(browser.grid()->viewport(), Qt::LeftButton, {}, CentreOf(browser, row));
  }
  // A right click alone raises no context menu event in QTest, so one is sent to the viewport by
  // hand. The result is whether the file menu appeared. The menu is hidden again so the next call
  // starts with it closed.
  static bool ContextMenu(FileBrowser& browser, const std::string& name) {
    const QPoint at = CentreOf(browser, RowOf(browser, name));
    QTest::mouseClick(browser.grid()->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at,
                            browser.grid()->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(browser.grid()->viewport(), &event);
    const bool shown = browser.fileMenu()->isVisible();
    browser.fileMenu()->hide();
    return shown;
  }
  // Empty when the model gives no row for the selected index, as for -1.
  static std::string SelectedName(const FileBrowser& browser) {
    const BrowserRow* row = browser.gridModel()->row(browser.selectedRow());
    return row != nullptr ? row->Name : "";
  }
  // Menu entries are matched on their exact text; nullptr when none matches.
  static QAction* MenuAction(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
      if (action->text() == text) return action;
    }
    return nullptr;
  }

  // dir_ comes first because the ScopedEnv members below read its paths while they are built.
  TempDir dir_;
  // The program folder, the registry file and the wine prefix all point into the temporary tree
  // while the fixture lives.
  ScopedEnv program_{"QUORVEL_PROGRAM_DIR", dir_.File("program").c_str()};
  ScopedEnv registry_{"QUORVEL_REGISTRY", dir_.File("registry.ini").c_str()};
  ScopedEnv wine_{"WINEPREFIX", dir_.File("no-wine").c_str()};
  RecordingPrompter prompter_;
  AnsweringFolderChooser chooser_;
  RecordingStarter starter_;
  RecordingTrash trash_;
  // This context is shared by the browser and the analyse callback, so both see the same held
  // replay.
  TQuorvel_Is_Here main_;
  std::vector<std::string> analysed_;
  std::vector<std::string> collected_;
  std::vector<std::string> autoCollected_;
  std::vector<std::string> statuses_;  // the status bar lines, in order
};

// Last_Directory names a missing folder, so the browser falls back to ReplaysFolder. It stores
// that folder back with a trailing "/".
TEST_F(FileBrowserTest, TheStartFolderListsFoldersFirstThenTheReplays) {
  StartContext();
  main_.Property->Last_Directory = dir_.File("missing");
  main_.Property->ReplaysFolder = dir_.File("replays");
  FileBrowser browser(Host());
  browser.setDecimalSeparator(",");
  // The spy is made before start, so the refresh that start causes is counted.
  QSignalSpy refreshed(&browser, &FileBrowser::folderRefreshed);
  browser.start(main_);

  EXPECT_EQ(browser.currentFolder(), dir_.File("replays") + "/");
  EXPECT_EQ(main_.Property->Last_Directory, dir_.File("replays") + "/");
  ASSERT_GE(refreshed.count(), 1);
  EXPECT_EQ(refreshed.last().at(0).toString().toStdString(), dir_.File("replays") + "/");
  // A folder named like a replay is a folder; other files are not listed.
  EXPECT_EQ(Rows(browser), (std::vector<std::string>{"fi ABd.w3g", "fi abc.w3g", "fi game.w3g",
                                                     "fo Old", "fo x.w3g", "up .."}));
  const auto& rows = browser.gridModel()->rows();
  // The three rows before any replay are the up row and the two folders.
  for (size_t i = 0; i < 3; ++i)
    EXPECT_NE(rows[i].Marker, "fi");
  // 1536 / 1024 = 1.5, written with the comma set above.
  EXPECT_EQ(rows[static_cast<size_t>(RowOf(browser, "abc.w3g"))].Size, "1,5 Кб");
  // 1025 bytes is just over 1024, and the expected text is "1,01", not "1,00".
  EXPECT_EQ(rows[static_cast<size_t>(RowOf(browser, "ABd.w3g"))].Size, "1,01 Кб");
  EXPECT_EQ(rows[static_cast<size_t>(RowOf(browser, "Old"))].Size, "Папка");

  const QAbstractItemModel& model = *browser.gridModel();
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "");
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Имя файла");
  EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Размер");
  EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "Дата изменения");
  // The marker and name columns have exact widths. The other two only have lower bounds, since
  // their text decides how much wider they get.
  EXPECT_EQ(browser.grid()->columnWidth(0), 14);
  EXPECT_EQ(browser.grid()->columnWidth(1), 155);
  // Sizes and dates are never narrower than configured, wider where their texts need it.
  EXPECT_GE(browser.grid()->columnWidth(2), 45);
  EXPECT_GE(browser.grid()->columnWidth(3), 64);
}

// "ab" matches both "abc" and "ABd", so the prefix match ignores case. The folder rows and the up
// row go while a search text is set. Clearing the text brings back all six rows.
TEST_F(FileBrowserTest, AQuickSearchTextShowsTheReplaysItBeginsAndHidesTheFolders) {
  auto browser = Browser();
  QTest::keyClicks(browser->quickSearchField(), "ab");
  EXPECT_EQ(Rows(*browser), (std::vector<std::string>{"fi ABd.w3g", "fi abc.w3g"}));
  browser->quickSearchField()->clear();
  EXPECT_EQ(Rows(*browser).size(), 6u);
  EXPECT_EQ(RowOf(*browser, "Old") >= 0, true);
}

// A refill keeps the entry selected, never the position: no command acts on a row the user did
// not pick.
TEST_F(FileBrowserTest, ARefillKeepsTheSelectedEntryOrNone) {
  struct Case {
    const char* name;
    const char* selected;
    std::function<void(FileBrowser&)> refill;
    const char* after;  // empty: nothing selected
  };
  const Case cases[] = {
      {"a quick search that hides it", "game.w3g",
       [](FileBrowser& b) { QTest::keyClicks(b.quickSearchField(), "ab"); }, ""},
      {"a quick search that shows it", "abc.w3g",
       [](FileBrowser& b) { QTest::keyClicks(b.quickSearchField(), "ab"); }, "abc.w3g"},
      {"a refresh", "abc.w3g", [](FileBrowser& b) { b.refresh(); }, "abc.w3g"},
      {"a refresh after the file went", "abc.w3g",
       [this](FileBrowser& b) {
         std::filesystem::remove(dir_.File("replays/abc.w3g"));
         b.refresh();
       },
       ""},
  };
  for (const Case& c : cases) {
    auto browser = Browser();
    // Selection is made directly on the grid by the row's current index.
    browser->grid()->selectRow(RowOf(*browser, c.selected));
    ASSERT_EQ(SelectedName(*browser), c.selected) << c.name;
    c.refill(*browser);
    // An empty after text means the refill must leave no row selected.
    if (*c.after == '\0') {
      EXPECT_EQ(browser->selectedRow(), -1) << c.name;
      // Delete, pressed in the quick search field, then asks nothing and deletes nothing.
      browser->deleteAction()->trigger();
      EXPECT_TRUE(prompter_.asked.empty()) << c.name;
    } else {
      EXPECT_EQ(SelectedName(*browser), c.after) << c.name;
    }
  }
}

TEST_F(FileBrowserTest, DoubleClicksOpenFoldersAndTheParent) {
  auto browser = Browser();
  DoubleClick(*browser, "Old");
  EXPECT_EQ(browser->currentFolder(), dir_.File("replays/Old") + "/");
  // A subfolder lists its up row before its replays.
  EXPECT_EQ(Rows(*browser), (std::vector<std::string>{"fi old.w3g", "up .."}));
  // Another folder starts without a selection; a refresh of the same one keeps it.
  EXPECT_EQ(browser->selectedRow(), -1);
  browser->grid()->selectRow(RowOf(*browser, "old.w3g"));
  browser->refresh();
  EXPECT_EQ(SelectedName(*browser), "old.w3g");
  DoubleClick(*browser, "..");
  EXPECT_EQ(browser->currentFolder(), dir_.File("replays") + "/");
  // A folder whose name ends in .w3g opens like any folder. No double click in this test asks for
  // an analysis.
  DoubleClick(*browser, "x.w3g");
  EXPECT_EQ(browser->currentFolder(), dir_.File("replays/x.w3g") + "/");
  EXPECT_TRUE(analysed_.empty());
}

// An empty cache file loads. Until a replay is analysed, a click shows only its name. After the
// double click analyses it, the hint adds the quick information as a second part, joined by
// "<br>".
TEST_F(FileBrowserTest, AnalysedReplaysGiveTheGridItsHintThroughTheCache) {
  dir_.Write("program/qhint.qvh", Bytes{});
  auto browser = Browser();
  // An existing empty file is enough for Load to succeed, and Save later writes back to it.
  ASSERT_TRUE(browser->quickHints().Load(dir_.File("program/qhint.qvh")));
  EXPECT_EQ(browser->gridHint().toStdString(), "Двойной клик для начала анализа реплея");

  Click(*browser, "game.w3g");
  EXPECT_EQ(browser->gridHint().toStdString(), "game.w3g");
  // Without DoubleClickMod, a single click selects and shows the hint but asks for no analysis.
  EXPECT_TRUE(analysed_.empty());  // one click analyses only with DoubleClickMod

  QSignalSpy analysedSignal(browser.get(), &FileBrowser::fileAnalysed);
  DoubleClick(*browser, "game.w3g");
  ASSERT_EQ(analysed_, std::vector<std::string>{dir_.File("replays/game.w3g")});
  EXPECT_EQ(analysedSignal.count(), 1);
  const std::string info = QuickInfoText(main_);
  ASSERT_FALSE(info.empty());
  Click(*browser, "game.w3g");
  // The stored hint is the name, a "<br>" and the same text QuickInfoText builds from the held
  // replay.
  EXPECT_EQ(browser->gridHint().toStdString(), "game.w3g<br>" + info);
  // Shown as rich text: names and texts escaped, the marks breaking the lines.
  const QString html = browser->gridHintHtml();
  EXPECT_TRUE(html.contains("game.w3g<br>Карта: Maps\\FrozenThrone\\(2)EchoIsles.w3x<br>Тип: "))
      << html.toStdString();
  EXPECT_TRUE(html.contains("Courier New"));

  // Row 0 is the up row, not the clicked replay. Even so, the tooltip shows the hint of the last
  // click.
  QHelpEvent help(QEvent::ToolTip, CentreOf(*browser, 0),
                  browser->grid()->viewport()->mapToGlobal(CentreOf(*browser, 0)));
  QCoreApplication::sendEvent(browser->grid()->viewport(), &help);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), html);
  QToolTip::hideText();

  // Hints switched off: the grid shows none at all.
  main_.Property->ShowHintInFileChooser = false;
  EXPECT_TRUE(browser->gridHintHtml().isEmpty());
  QCoreApplication::sendEvent(browser->grid()->viewport(), &help);
  // qWaitFor polls until the tooltip is gone or its default timeout passes.
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
  // The cache is written as the program ends.
  ASSERT_TRUE(browser->quickHints().Save());
  // Entries are saved under numbered keys, the first one with 0.
  EXPECT_NE(testsupport::ReadText(dir_.File("program/qhint.qvh")).find("FileName0=game.w3g"),
            std::string::npos);
}

// An English translation of the labels of the quick information, installed while it lives.
class QuickHintEnglish : public QTranslator {
 public:
  QuickHintEnglish() { QCoreApplication::installTranslator(this); }
  ~QuickHintEnglish() override { QCoreApplication::removeTranslator(this); }

  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char*, int) const override {
    if (std::string_view(context) != "QuickHint") return {};
    // Two sources lack the trailing space but their English gains one. That is why "Версия:1" is
    // expected to become "Version: 1".
    static const std::map<std::string_view, const char*> english = {
        {"Карта: ", "Map: "},
        {"Тип: ", "Type: "},
        {"Версия:", "Version: "},
        {"Продолжительность:", "Duration: "},
        {"Число игроков: ", "Players: "}};
    const auto found = english.find(source);
    return found == english.end() ? QString() : QString::fromUtf8(found->second);
  }
};

TEST_F(FileBrowserTest, TheHintShowsItsLabelsInTheProgramsLanguageWhileTheCacheKeepsThemInRussian) {
  dir_.Write("program/qhint.qvh", Bytes{});
  auto browser = Browser();
  ASSERT_TRUE(browser->quickHints().Load(dir_.File("program/qhint.qvh")));
  DoubleClick(*browser, "game.w3g");
  const std::string info = QuickInfoText(main_);
  ASSERT_FALSE(info.empty());
  {
    // The translator lives only inside this block, so the checks after it see the untranslated
    // labels again.
    const QuickHintEnglish english;
    Click(*browser, "game.w3g");
    // Every label line is translated. The last line of the info text is taken over as it is, since
    // it is not among the labels.
    EXPECT_EQ(
        browser->gridHint().toStdString(),
        "game.w3g<br>Map: Maps\\FrozenThrone\\(2)EchoIsles.w3x<br>Type: " + main_.GameTypeText +
            "<br>Version: " + main_.VersionText + "<br>Duration: " + main_.DurationText +
            "<br>Players: 2<br>" + info.substr(info.rfind("<br>") + 4));
    // Only a label in its own line is translated: not in the file name, not out of its place,
    // not in a line of players.
    EXPECT_EQ(ShownQuickHint("Карта: a.w3g<br>Карта: M<br>Карта: T<br>Версия:1<br>D<br>"
                             "Число игроков: 2<br>Тип: x"),
              "Карта: a.w3g<br>Map: M<br>Карта: T<br>Version: 1<br>D<br>Players: 2<br>Тип: x");
    // A single line, or a second line without any label, passes unchanged.
    EXPECT_EQ(ShownQuickHint("a.w3g"), "a.w3g");
    EXPECT_EQ(ShownQuickHint("a.w3g<br>NULL"), "a.w3g<br>NULL");
    // Saving while the translator is installed shows whether the saved text depends on the
    // language.
    ASSERT_TRUE(browser->quickHints().Save());
  }
  // The file reads the same in every language.
  EXPECT_NE(testsupport::ReadText(dir_.File("program/qhint.qvh")).find("Hint0=" + info),
            std::string::npos);
  // With the translator gone, the same cached entry shows its Russian labels again.
  Click(*browser, "game.w3g");
  EXPECT_EQ(browser->gridHint().toStdString(), "game.w3g<br>" + info);
}

TEST_F(FileBrowserTest, QuickViewAndFailedReplaysAddNothingToTheCache) {
  dir_.Write("program/qhint.qvh", Bytes{});
  auto browser = Browser();
  ASSERT_TRUE(browser->quickHints().Load(dir_.File("program/qhint.qvh")));
  // Automatic adding to the collection is on for the rest of the test.
  main_.Property->AutoAddInCollection = true;
  // The parser cannot open this file. The analysis is still asked for and the file still reaches
  // the automatic collection, but the hint cache gains nothing.
  DoubleClick(*browser, "abc.w3g");  // no replay
  EXPECT_EQ(analysed_.size(), 1u);
  EXPECT_EQ(browser->quickHints().Counter(), 0);
  EXPECT_EQ(autoCollected_.size(), 1u);

  QSignalSpy changed(browser.get(), &FileBrowser::quickViewChanged);
  // A click on the box turns quick view on and emits the change once.
  browser->quickViewBox()->click();
  EXPECT_EQ(changed.count(), 1);
  EXPECT_TRUE(browser->quickView());
  DoubleClick(*browser, "game.w3g");
  EXPECT_EQ(analysed_.size(), 2u);
  EXPECT_EQ(browser->quickHints().Counter(), 0);
  EXPECT_EQ(autoCollected_.size(), 1u);  // quick view adds on its own

  // Setting quick view from code emits nothing, so the count stays 1.
  browser->setQuickView(false);
  EXPECT_EQ(changed.count(), 1);
  // With ReplayPath cleared, the analyse callback really opens game.w3g again. Now the cache gains
  // its first entry, and the replay goes to the automatic collection, not the manual one.
  main_.ReplayPath.clear();
  DoubleClick(*browser, "game.w3g");
  EXPECT_EQ(browser->quickHints().Counter(), 1);
  EXPECT_EQ(autoCollected_.back(), dir_.File("replays/game.w3g"));
  EXPECT_TRUE(collected_.empty());
}

TEST_F(FileBrowserTest, TheFileMenuLooksAtTheSelectedRowNotAtThePointer) {
  auto browser = Browser();
  Click(*browser, "Old");
  // A right click on a replay while a folder is selected: no menu, no selection change.
  EXPECT_FALSE(ContextMenu(*browser, "game.w3g"));
  EXPECT_EQ(SelectedName(*browser), "Old");
  EXPECT_TRUE(analysed_.empty());

  // A replay selected that is not the analysed one is analysed first, then the menu shows.
  Click(*browser, "game.w3g");
  // Here the pointer is over a folder, and the menu is built for the selected replay instead.
  EXPECT_TRUE(ContextMenu(*browser, "Old"));
  EXPECT_EQ(SelectedName(*browser), "game.w3g");
  EXPECT_EQ(analysed_, std::vector<std::string>{dir_.File("replays/game.w3g")});
  // The analysed one is not analysed again.
  EXPECT_TRUE(ContextMenu(*browser, "game.w3g"));
  EXPECT_EQ(analysed_.size(), 1u);

  // Separators are recorded as "-". None appears in the expected list, so the menu has no
  // separator.
  std::vector<QString> items;
  for (QAction* action : browser->fileMenu()->actions())
    items.push_back(action->isSeparator() ? "-" : action->text());
  EXPECT_EQ(items, (std::vector<QString>{"Запуск", "Добавить в коллекцию", "Переименовать",
                                         "Отправить в архив", "Информацию в файл",
                                         "Создать карточку игры", "Файл", "Добавить в избранное"}));
  // The file commands live in a submenu of their own.
  QAction* file = MenuAction(browser->fileMenu(), "Файл");
  ASSERT_NE(file, nullptr);
  std::vector<QString> fileItems;
  for (QAction* action : file->menu()->actions())
    fileItems.push_back(action->text());
  EXPECT_EQ(fileItems,
            (std::vector<QString>{"Вырезать", "Копировать", "Вставить", "Удалить", "Свойства"}));
}

// With DoubleClickMod, a single click already analyses. The file menu starts the game through the
// starter instead of showing. The replay's game path is the last word of the command, and a double
// click starts it too.
TEST_F(FileBrowserTest, WithDoubleClickModTheMenuOpensTheGameInstead) {
  // The game folder holds a one-byte executable name, so the launcher finds something to start.
  std::filesystem::create_directories(dir_.File("program/wc3"));
  dir_.Write("program/wc3/War3.exe", Bytes{1});
  auto browser = Browser();
  main_.Property->DoubleClickMod = true;
  main_.Property->WarcraftFolder = dir_.File("program/wc3");
  main_.Property->Game_Launcher = "wine";
  // One click analyses.
  Click(*browser, "abc.w3g");
  EXPECT_EQ(analysed_, std::vector<std::string>{dir_.File("replays/abc.w3g")});
  browser->grid()->selectRow(RowOf(*browser, "game.w3g"));
  EXPECT_TRUE(ContextMenu(*browser, "game.w3g"));
  ASSERT_EQ(starter_.started.size(), 1u);
  // Opening the game asks for no new analysis; only the earlier click did.
  EXPECT_EQ(starter_.started[0].back(), GamePathOf(dir_.File("replays/game.w3g")));
  EXPECT_EQ(analysed_.size(), 1u);
  // A double click opens the game too.
  DoubleClick(*browser, "game.w3g");
  EXPECT_EQ(starter_.started.size(), 2u);
}

// The window must be active for window shortcuts to fire while the search field has the focus.
TEST_F(FileBrowserTest, ShortcutsActFromTheQuickSearchField) {
  auto browser = Browser();
  QApplication::setActiveWindow(browser.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(browser.get()));
  browser->grid()->selectRow(RowOf(*browser, "game.w3g"));
  QLineEdit* search = browser->quickSearchField();
  search->setFocus();

  // Ctrl+C stores the copy command and the selected replay's path in the shared context, without
  // touching the files.
  QTest::keyClick(search, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(main_.OpCode, kOpCopy);
  EXPECT_EQ(main_.OpSource, dir_.File("replays/game.w3g"));

  // Pasting into Old copies the replay, keeps the original and refreshes the list. The keys type
  // nothing into the search field.
  DoubleClick(*browser, "Old");
  search->setFocus();
  QTest::keyClick(search, Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(std::filesystem::exists(dir_.File("replays/Old/game.w3g")));
  EXPECT_TRUE(std::filesystem::exists(dir_.File("replays/game.w3g")));
  EXPECT_GE(RowOf(*browser, "game.w3g"), 0);  // refreshed
  EXPECT_TRUE(search->text().isEmpty());

  // Delete asks first; Cancel keeps the file.
  browser->grid()->selectRow(RowOf(*browser, "game.w3g"));
  // The queued answers are used in turn: Cancel for the first Delete, Ok for the second.
  prompter_.answers = {PromptAnswer::Cancel, PromptAnswer::Ok};
  QTest::keyClick(search, Qt::Key_Delete);
  ASSERT_EQ(prompter_.asked.size(), 1u);
  EXPECT_EQ(prompter_.asked[0].text, "Вы действительно хотите удалить файл «game.w3g»?");
  EXPECT_TRUE(std::filesystem::exists(dir_.File("replays/Old/game.w3g")));
  QTest::keyClick(search, Qt::Key_Delete);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("replays/Old/game.w3g")));
  EXPECT_EQ(RowOf(*browser, "game.w3g"), -1);

  // F5 shows what appeared meanwhile.
  dir_.Write("replays/Old/new.w3g", Bytes{1});
  // F5 rereads the folder, so a file written behind the browser's back appears.
  QTest::keyClick(search, Qt::Key_F5);
  EXPECT_GE(RowOf(*browser, "new.w3g"), 0);

  // Ctrl+P: the properties box of the selected replay.
  browser->grid()->selectRow(RowOf(*browser, "new.w3g"));
  QTest::keyClick(search, Qt::Key_P, Qt::ControlModifier);
  // The third question follows the two delete questions. Its text starts with the size of the
  // one-byte file, and rfind with position 0 is a starts-with check.
  ASSERT_EQ(prompter_.asked.size(), 3u);
  EXPECT_EQ(prompter_.asked[2].caption, "Свойства файла");
  EXPECT_EQ(prompter_.asked[2].text.rfind("Размер: 1 байт", 0), 0u);
}

// Cut stores the move command, and the paste moves the file without asking anything. Then, for
// copy and for cut alike, a paste onto an existing name fails: the 7-byte target keeps its
// content, the source stays, and one message explains it.
TEST_F(FileBrowserTest, CutAndPasteMoveAReplayAndNeverReplaceOne) {
  auto browser = Browser();
  browser->grid()->selectRow(RowOf(*browser, "abc.w3g"));
  browser->cutAction()->trigger();
  EXPECT_EQ(main_.OpCode, kOpMove);
  browser->goToFolder(dir_.File("replays/Old"));
  browser->pasteAction()->trigger();
  EXPECT_TRUE(std::filesystem::exists(dir_.File("replays/Old/abc.w3g")));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("replays/abc.w3g")));
  EXPECT_GE(RowOf(*browser, "abc.w3g"), 0);

  EXPECT_TRUE(prompter_.asked.empty());

  // A copy or a cut onto a file of the same name leaves both as they were, and says so: the list
  // shows a file of that name all the same.
  dir_.Write("replays/old.w3g", Bytes(7, 2));
  for (QAction* mark : {browser->copyAction(), browser->cutAction()}) {
    SCOPED_TRACE(mark->text().toStdString());
    // Earlier questions are cleared, so each pass counts only its own message.
    prompter_.asked.clear();
    browser->goToFolder(dir_.File("replays/Old"));
    browser->grid()->selectRow(RowOf(*browser, "old.w3g"));
    mark->trigger();
    browser->goToFolder(dir_.File("replays"));
    browser->pasteAction()->trigger();
    EXPECT_EQ(std::filesystem::file_size(dir_.File("replays/old.w3g")), 7u);
    EXPECT_TRUE(std::filesystem::exists(dir_.File("replays/Old/old.w3g")));
    EXPECT_GE(RowOf(*browser, "old.w3g"), 0);
    ASSERT_EQ(prompter_.asked.size(), 1u);
    EXPECT_EQ(prompter_.asked[0].text,
              "Не удалось вставить «old.w3g»: в папке уже есть файл с таким именем.");
    EXPECT_EQ(prompter_.asked[0].caption, "Quorvel");
  }
}

// With the trash setting on, the path goes to the trash fake and the row goes from the list. With
// it off, the file is removed from disk and the trash gets nothing more.
TEST_F(FileBrowserTest, DeleteNamesTheFileAndGoesToTheTrashWhenSoConfigured) {
  auto browser = Browser();
  main_.Property->Quorvel_KOP3UHA = true;
  browser->grid()->selectRow(RowOf(*browser, "abc.w3g"));
  prompter_.answers = {PromptAnswer::Ok};
  browser->deleteAction()->trigger();
  EXPECT_EQ(prompter_.Texts(),
            std::vector<std::string>{"Вы действительно хотите удалить файл «abc.w3g»?"});
  EXPECT_EQ(trash_.trashed, std::vector<std::string>{dir_.File("replays/abc.w3g")});
  EXPECT_EQ(RowOf(*browser, "abc.w3g"), -1);

  // Off, the file is deleted for good.
  main_.Property->Quorvel_KOP3UHA = false;
  browser->grid()->selectRow(RowOf(*browser, "ABd.w3g"));
  prompter_.answers = {PromptAnswer::Ok};
  browser->deleteAction()->trigger();
  EXPECT_FALSE(std::filesystem::exists(dir_.File("replays/ABd.w3g")));
  EXPECT_EQ(trash_.trashed.size(), 1u);
  EXPECT_EQ(RowOf(*browser, "ABd.w3g"), -1);
}

// The up row is selected. Every file command and panel refuses it: nothing is asked, no operation
// is stored, nothing is analysed and the folder is untouched.
TEST_F(FileBrowserTest, FileCommandsIgnoreFolderRows) {
  auto browser = Browser();
  browser->grid()->selectRow(RowOf(*browser, ".."));
  browser->deleteAction()->trigger();
  browser->copyAction()->trigger();
  browser->cutAction()->trigger();
  browser->propertiesAction()->trigger();
  browser->archiveSelected();
  browser->showGameCardPanel();
  EXPECT_TRUE(prompter_.asked.empty());
  EXPECT_EQ(main_.OpCode, kOpNone);
  EXPECT_FALSE(browser->gameCardPanel()->isVisible());
  EXPECT_TRUE(std::filesystem::exists(dir_.File("replays/Old")));
  EXPECT_TRUE(analysed_.empty());
}

// A missing folder gives no rows at all, not even the up row, so no selection is possible. The
// commands and the file menu then have nothing to act on.
TEST_F(FileBrowserTest, AFolderThatIsGoneShowsNoRowsAndCommandsDoNothing) {
  auto browser = Browser();
  browser->goToFolder(dir_.File("gone"));
  EXPECT_EQ(browser->gridModel()->rowCount(), 0);
  EXPECT_EQ(browser->selectedRow(), -1);
  browser->deleteAction()->trigger();
  browser->copyAction()->trigger();
  EXPECT_FALSE(browser->requestFileMenu(QPoint(5, 5)));
  EXPECT_TRUE(prompter_.asked.empty());
  EXPECT_EQ(main_.OpCode, kOpNone);
}

// The panel proposes a default name, and Create makes that folder in the current one. The panel
// hides, and the new row is listed without any question.
TEST_F(FileBrowserTest, TheNewFolderPanel) {
  auto browser = Browser();
  browser->newFolderAction()->trigger();
  ASSERT_TRUE(browser->newFolderPanel()->isVisible());
  EXPECT_EQ(browser->newFolderName()->text(), "New Folder");
  browser->newFolderPanel()->findChild<QPushButton*>("createFolderButton")->click();
  EXPECT_FALSE(browser->newFolderPanel()->isVisible());
  EXPECT_TRUE(std::filesystem::is_directory(dir_.File("replays/New Folder")));
  EXPECT_GE(RowOf(*browser, "New Folder"), 0);
  EXPECT_TRUE(prompter_.asked.empty());

  // The same name again: refused, told, and the panel comes back with the name kept and the
  // typing in it.
  browser->window()->activateWindow();
  QApplication::processEvents();
  browser->showNewFolderPanel();
  // Return in the name field creates the folder, as the Create button does.
  QTest::keyClick(browser->newFolderName(), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), browser->newFolderName());
  ASSERT_EQ(prompter_.asked.size(), 1u);
  EXPECT_EQ(prompter_.asked[0].text,
            "Папка не создана!\rПроверьте корректность имени и попробуйде снова.\rВозможно, вы "
            "не имеете прав для записи на данный носитель.");
  EXPECT_EQ(prompter_.asked[0].caption, "quorvel");
  EXPECT_EQ(prompter_.asked[0].buttons, PromptButtons::Ok);
  EXPECT_TRUE(browser->newFolderPanel()->isVisible());
  EXPECT_EQ(browser->newFolderName()->text(), "New Folder");

  // A name that would make the folder somewhere else is refused too.
  browser->newFolderName()->setText("Old/inner");
  browser->createNewFolder();
  EXPECT_EQ(prompter_.asked.size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("replays/Old/inner")));

  browser->newFolderPanel()->findChild<QPushButton*>("cancelFolderButton")->click();
  EXPECT_FALSE(browser->newFolderPanel()->isVisible());
}

// The menu has three entries: the program folder, the configured replays folder and the user's own
// folder. A missing replays folder leaves the current folder as it is.
TEST_F(FileBrowserTest, TheGoToFolderMenu) {
  auto browser = Browser();
  QMenu* menu = browser->goToFolderMenu();
  std::vector<QString> items;
  for (QAction* action : menu->actions())
    items.push_back(action->text());
  ASSERT_EQ(items, (std::vector<QString>{"Папка программы", "Replays", "Моя папка"}));

  MenuAction(menu, "Папка программы")->trigger();
  EXPECT_EQ(browser->currentFolder(), dir_.File("program") + "/");

  main_.Property->ReplaysFolder = dir_.File("no-replays");
  MenuAction(menu, "Replays")->trigger();
  EXPECT_EQ(browser->currentFolder(), dir_.File("program") + "/");
  main_.Property->ReplaysFolder = dir_.File("replays/Old");
  MenuAction(menu, "Replays")->trigger();
  EXPECT_EQ(browser->currentFolder(), dir_.File("replays/Old") + "/");

  // "Моя папка" without a folder asks for one; Cancel changes nothing.
  ASSERT_EQ(main_.Property->My_Folder, "NULL");
  // The chooser returns no folder on this first ask, so neither the current folder nor the setting
  // changes.
  MenuAction(menu, "Моя папка")->trigger();
  ASSERT_EQ(chooser_.asked.size(), 1u);
  EXPECT_EQ(browser->currentFolder(), dir_.File("replays/Old") + "/");
  EXPECT_EQ(main_.Property->My_Folder, "NULL");

  chooser_.answer = dir_.File("replays/x.w3g");
  MenuAction(menu, "Моя папка")->trigger();
  EXPECT_EQ(main_.Property->My_Folder, dir_.File("replays/x.w3g"));
  EXPECT_EQ(browser->currentFolder(), dir_.File("replays/x.w3g") + "/");
  // Once set, it is not asked again.
  browser->goToFolder(dir_.File("replays"));
  MenuAction(menu, "Моя папка")->trigger();
  // The count stays at the two earlier asks, and the stored folder is opened directly.
  EXPECT_EQ(chooser_.asked.size(), 2u);
  EXPECT_EQ(browser->currentFolder(), dir_.File("replays/x.w3g") + "/");
}

// Each drive is its root, its label and a picture index. Both "/" and the temporary root contain
// the current folder, and the more specific temporary root is chosen.
TEST_F(FileBrowserTest, TheDrivesBox) {
  auto browser = Browser();
  browser->setDrives({{"/", "/: FIXED", 20},
                      {dir_.path() + "/", dir_.path() + ": REMOVABLE", 19},
                      {"/media/cd/", "/media/cd: CDROM", 18}});
  QComboBox* drives = browser->drivesBox();
  ASSERT_EQ(drives->count(), 3);
  EXPECT_EQ(drives->itemText(1).toStdString(), dir_.path() + ": REMOVABLE");
  EXPECT_EQ(drives->toolTip(), "Список дисков");
  EXPECT_EQ(drives->maxVisibleItems(), 14);
  browser->selectDriveOf(browser->currentFolder());
  EXPECT_EQ(drives->currentIndex(), 1);
  // Moving inside the grid does not change the entry; choosing one opens its root.
  drives->setCurrentIndex(0);
  DoubleClick(*browser, "Old");
  EXPECT_EQ(drives->currentIndex(), 0);
  // Only the activated signal opens a root; setCurrentIndex above did not navigate.
  emit drives->activated(1);
  EXPECT_EQ(browser->currentFolder(), dir_.path() + "/");
  // The entries carry their pictures.
  const QPixmap picture = drives->itemData(2, Qt::DecorationRole).value<QPixmap>();
  // Index 18 was drawn in that index's colour, and pixel (3, 3) lies inside the 12-pixel square.
  EXPECT_EQ(picture.toImage().pixel(3, 3), PictureColour(18));
}

// Only exact pure red becomes transparent. One step off red and other colours keep their values,
// and an already transparent pixel stays transparent. An entry is 20 pixels high even with a
// default style option.
TEST_F(FileBrowserTest, DrivesBoxEntriesOfTwentyPixelsWithRedTransparent) {
  QImage image(4, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgb(255, 0, 0));
  image.setPixel(1, 0, qRgb(254, 0, 0));
  image.setPixel(2, 0, qRgb(0, 0, 255));
  image.setPixel(3, 0, qRgba(0, 0, 0, 0));
  const QImage result = DriveItemDelegate::WithoutRed(QPixmap::fromImage(image)).toImage();
  EXPECT_EQ(qAlpha(result.pixel(0, 0)), 0);
  EXPECT_EQ(result.pixel(1, 0), qRgb(254, 0, 0));
  EXPECT_EQ(result.pixel(2, 0), qRgb(0, 0, 255));
  EXPECT_EQ(qAlpha(result.pixel(3, 0)), 0);

  QStandardItemModel model;
  model.appendRow(new QStandardItem("/: FIXED"));
  DriveItemDelegate delegate;
  EXPECT_EQ(delegate.sizeHint(QStyleOptionViewItem(), model.index(0, 0)).height(), 20);
}

// "<" and "&" in the name are escaped, while the "<br>" marks stay as line breaks. A short hint
// has no table. 80 'w' characters are wider than the hint, so it is wrapped in a table 258 pixels
// wide.
TEST_F(FileBrowserTest, HintMarksBreakLinesAndNamesStayText) {
  const QString html = HintHtml("a<b&c.w3g<br>Карта: x");
  EXPECT_TRUE(html.contains("a&lt;b&amp;c.w3g<br>Карта: x")) << html.toStdString();
  EXPECT_TRUE(html.contains("Courier New"));
  EXPECT_FALSE(html.contains("<table"));
  // A line wider than the hint is wrapped at 258 pixels.
  const QString wide = HintHtml(QString(80, 'w') + "<br>x");
  EXPECT_TRUE(wide.contains("<table width=\"258\"")) << wide.toStdString();
}

// The viewport is grabbed once, then each marker cell is sampled 4 pixels in from its left edge at
// its vertical centre. The point is scaled by devicePixelRatio to match a high-density grab.
// Indexes 21, 17 and 16 are the up, folder and replay pictures.
TEST_F(FileBrowserTest, TheMarkersArePaintedAsTheirPictures) {
  auto browser = Browser();
  const QImage image = browser->grid()->viewport()->grab().toImage();
  for (const auto& [name, picture] :
       std::map<std::string, int>{{"..", 21}, {"Old", 17}, {"game.w3g", 16}}) {
    const QRect cell =
        browser->grid()->visualRect(browser->gridModel()->index(RowOf(*browser, name), 0));
    const QPoint inside(cell.left() + 4, cell.center().y());
    EXPECT_EQ(image.pixel(inside * image.devicePixelRatio()), PictureColour(picture)) << name;
  }
}

// The ini maps the template's ".txt" extension to a display name. The template holds only "{Map}",
// and the card is written beside the replay under its name plus the extension. The selected replay
// is analysed first, success goes to the status bar and no question is asked.
TEST_F(FileBrowserTest, TheGameCardPanelWritesTheReportOfTheSelectedReplay) {
  std::filesystem::create_directories(dir_.File("program/templates"));
  dir_.Write("program/templates/template.txt", Bytes{'{', 'M', 'a', 'p', '}'});
  auto browser = Browser("[Templates]\n.txt=Карточка\n");
  browser->fillTemplateList();
  ASSERT_EQ(browser->templateList()->count(), 1);
  EXPECT_EQ(browser->templateList()->item(0)->text(), "Карточка");

  browser->grid()->selectRow(RowOf(*browser, "game.w3g"));
  MenuAction(browser->fileMenu(), "Создать карточку игры")->trigger();
  ASSERT_TRUE(browser->gameCardPanel()->isVisible());
  QListWidget* list = browser->templateList();
  emit list->itemDoubleClicked(list->item(0));
  EXPECT_FALSE(browser->gameCardPanel()->isVisible());
  EXPECT_EQ(analysed_, std::vector<std::string>{dir_.File("replays/game.w3g")});
  EXPECT_EQ(testsupport::ReadText(dir_.File("replays/game.w3g.txt")), "(2)EchoIsles ");
  // The status bar says where the card went.
  EXPECT_EQ(statuses_, std::vector<std::string>{"Карточка игры записана в файл " +
                                                dir_.File("replays/game.w3g.txt")});
  EXPECT_TRUE(prompter_.asked.empty()) << testing::PrintToString(prompter_.Texts());

  // A card that cannot be written is told, and no success is claimed.
  std::filesystem::remove(dir_.File("replays/game.w3g.txt"));
  std::filesystem::create_directories(dir_.File("replays/game.w3g.txt"));
  statuses_.clear();
  MenuAction(browser->fileMenu(), "Создать карточку игры")->trigger();
  emit list->itemDoubleClicked(list->item(0));
  EXPECT_TRUE(statuses_.empty());
  EXPECT_EQ(prompter_.Texts(),
            std::vector<std::string>{"Не удалось записать карточку игры в файл " +
                                     dir_.File("replays/game.w3g.txt")});
}

// The selected replay is analysed before sorting, since another one is held. It moves into a
// folder for its version under the archive. The held replay stays where it is.
TEST_F(FileBrowserTest, SentToTheArchiveIsTheSelectedReplay) {
  auto browser = Browser();
  main_.Property->Quorvel_TypeSort = 9;  // by version
  main_.Property->Sort_Directory = dir_.File("archive");
  std::filesystem::create_directories(dir_.File("archive"));
  // Another replay is held: the selected one is analysed before it is sorted.
  QuickOpen(main_, dir_.File("replays/Old/old.w3g"));
  browser->grid()->selectRow(RowOf(*browser, "game.w3g"));
  MenuAction(browser->fileMenu(), "Отправить в архив")->trigger();
  EXPECT_EQ(analysed_, std::vector<std::string>{dir_.File("replays/game.w3g")});
  EXPECT_FALSE(std::filesystem::exists(dir_.File("replays/game.w3g")));
  EXPECT_TRUE(std::filesystem::exists(dir_.File("replays/Old/old.w3g")));
  EXPECT_EQ(RowOf(*browser, "game.w3g"), -1);
  EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(dir_.File("archive")),
                          std::filesystem::recursive_directory_iterator()),
            2);  // the version's folder and the replay in it
}

// Each main window command is a host callback that gets the selected replay's path. The favourites
// action toggles, sending show then hide.
TEST_F(FileBrowserTest, TheCommandsOfTheMainWindowGetTheSelectedReplay) {
  StartContext();
  std::vector<std::string> calls;
  FileBrowserHost host = Host();
  host.rename = [&](const std::string& path) { calls.push_back("rename " + path); };
  host.exportInfo = [&](const std::string& path) { calls.push_back("export " + path); };
  host.addToFavourites = [&](const std::string& path) { calls.push_back("favourite " + path); };
  host.showFavourites = [&](bool shown) { calls.push_back(shown ? "show" : "hide"); };
  host.showSearch = [&] { calls.push_back("search"); };
  // sortMenu is declared before the browser, so it is destroyed after it and the button never
  // points at a destroyed menu.
  QMenu sortMenu;
  host.folderSortMenu = &sortMenu;
  FileBrowser browser(host);
  browser.start(main_);
  browser.grid()->selectRow(RowOf(browser, "game.w3g"));
  const std::string path = dir_.File("replays/game.w3g");

  MenuAction(browser.fileMenu(), "Переименовать")->trigger();
  MenuAction(browser.fileMenu(), "Информацию в файл")->trigger();
  MenuAction(browser.fileMenu(), "Добавить в коллекцию")->trigger();
  browser.addToFavouritesAction()->trigger();
  browser.favouritesAction()->trigger();
  browser.favouritesAction()->trigger();
  browser.searchAction()->trigger();
  EXPECT_EQ(calls, (std::vector<std::string>{"rename " + path, "export " + path,
                                             "favourite " + path, "show", "hide", "search"}));
  EXPECT_EQ(collected_, std::vector<std::string>{path});
  // Setting the shown state from code checks the action without calling the callback, so the count
  // stays at six.
  browser.setFavouritesShown(true);
  EXPECT_TRUE(browser.favouritesAction()->isChecked());
  EXPECT_EQ(calls.size(), 6u);

  EXPECT_EQ(browser.toolButton("folderSortButton")->menu(), &sortMenu);
  EXPECT_TRUE(browser.toolButton("folderSortButton")->isEnabled());
}

// Each toolbar button is looked up by object name to check its tooltip. A button with a default
// action must also carry the expected key. The check is skipped for buttons without one, which is
// why their keys are empty. "Del" is how Qt writes the Delete key.
TEST_F(FileBrowserTest, HintsAndShortcutsOfTheToolbar) {
  auto browser = Browser();
  const struct {
    const char* button;
    const char* hint;
    const char* key;
  } buttons[] = {
      {"refreshButton", "Обновить список файлов (F5)", "F5"},
      {"goToFolderButton", "Перейти к папке (Ctrl+D)", ""},
      {"searchButton", "Найти файл (Ctrl+F)", "Ctrl+F"},
      {"favouritesButton", "Открыть Избранное (F2)", "F2"},
      {"addToFavouritesButton", "Добавить файл в Избранное (Ctrl+F2)", "Ctrl+F2"},
      {"copyButton", "Копировать файл  (Ctrl+C)", "Ctrl+C"},
      {"cutButton", "Вырезать файл (Ctrl+X)", "Ctrl+X"},
      {"pasteButton", "Вставить файл (Ctrl+V)", "Ctrl+V"},
      {"deleteButton", "Удалить файл (Delete)", "Del"},
      {"newFolderButton", "Создать новую папку", ""},
      {"folderSortButton", "Сортировать все реплеи в папке", ""},
  };
  for (const auto& b : buttons) {
    QToolButton* button = browser->toolButton(b.button);
    ASSERT_NE(button, nullptr) << b.button;
    EXPECT_EQ(button->toolTip().toStdString(), b.hint);
    if (button->defaultAction() != nullptr) {
      EXPECT_EQ(button->defaultAction()->shortcut().toString().toStdString(), b.key) << b.button;
    }
  }
  EXPECT_TRUE(browser->toolButton("favouritesButton")->isCheckable());
  // The go-to-folder shortcut sits on the action rather than on its button.
  EXPECT_EQ(browser->goToFolderAction()->shortcut().toString(), "Ctrl+D");
  EXPECT_EQ(browser->propertiesAction()->shortcut().toString(), "Ctrl+P");
  // Window-wide shortcuts let the keys work while the quick search field has the focus.
  for (QAction* action : browser->actions())
    EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut) << action->text().toStdString();
  EXPECT_EQ(browser->quickSearchField()->toolTip(), "Быстрый поиск");
  EXPECT_EQ(browser->quickViewBox()->toolTip(), "Режим быстрого просмотра");
  EXPECT_EQ(browser->mapWarningButton()->toolTip(),
            "Внимание! Файл карты не найден, <br>защищен или имеет неверный формат.");
  EXPECT_FALSE(browser->mapWarningButton()->isVisible());
}

// Each toolbar button shows the desktop's icon of what it does, taken from the icon theme by its
// standard name; here a theme of one-colour squares that has every one of them.
TEST_F(FileBrowserTest, TheToolbarButtonsShowTheDesktopsIconsOfTheirActions) {
  // Each button is paired with the standard icon name it should ask the theme for.
  const std::map<std::string, std::string> expected = {{"refreshButton", "view-refresh"},
                                                       {"goToFolderButton", "go-jump"},
                                                       {"searchButton", "edit-find"},
                                                       {"favouritesButton", "user-bookmarks"},
                                                       {"addToFavouritesButton", "bookmark-new"},
                                                       {"copyButton", "edit-copy"},
                                                       {"cutButton", "edit-cut"},
                                                       {"pasteButton", "edit-paste"},
                                                       {"deleteButton", "edit-delete"},
                                                       {"newFolderButton", "folder-new"},
                                                       {"folderSortButton", "view-sort-ascending"}};
  const std::string theme = dir_.File("icons/squares");
  std::filesystem::create_directories(theme + "/16x16/actions");
  // The theme has one folder of 16-pixel action icons, each a dark green square saved under its
  // standard name.
  const std::string index =
      "[Icon Theme]\nName=squares\nDirectories=16x16/actions\n\n[16x16/actions]\nSize=16\n";
  dir_.Write("icons/squares/index.theme", Bytes(index.begin(), index.end()));
  QImage square(16, 16, QImage::Format_ARGB32);
  square.fill(Qt::darkGreen);
  for (const auto& [button, name] : expected)
    ASSERT_TRUE(square.save(QString::fromStdString(theme + "/16x16/actions/" + name + ".png")));
  // The platform's theme paths and name are kept, so they can be restored for the tests that
  // follow.
  const QStringList searchPaths = QIcon::themeSearchPaths();
  const QString themeName = QIcon::themeName();
  QIcon::setThemeSearchPaths({QString::fromStdString(dir_.File("icons"))});
  QIcon::setThemeName("squares");

  StartContext();
  main_.Property->ReplaysFolder = dir_.File("replays");
  {
    // The browser is only constructed, not started, so the icons are set when the browser is
    // built. Its block ends before the theme is restored.
    FileBrowser browser(Host());
    for (const auto& [button, name] : expected) {
      SCOPED_TRACE(button);
      auto* tool = browser.findChild<QToolButton*>(QString::fromStdString(button));
      ASSERT_NE(tool, nullptr);
      EXPECT_EQ(tool->icon().name().toStdString(), name);
      EXPECT_FALSE(tool->icon().isNull());
    }
  }
  QIcon::setThemeName(themeName);
  QIcon::setThemeSearchPaths(searchPaths);
}

}  // namespace
