// The collection window on the offscreen platform, over a database of the test's own.
#include "collection/rep_collect.h"

#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <filesystem>

#include "collection/collection_comment_panel.h"
#include "collection/collection_filter_panel.h"
#include "collection/collection_import_widget.h"
#include "collection/collection_list_model.h"
#include "services/collection/replay_library.h"
#include "services/folder_chooser.h"
#include "services/program_starter.h"
#include "services/replay_context.h"
#include "support/collection_fixture.h"
#include "support/offscreen_application.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

namespace {

using testsupport::RecordingStarter;

using testsupport::GameSlot;
using testsupport::ParsedGame;
using testsupport::RawDatabase;
using testsupport::RecordingDesktop;
using testsupport::RecordingPrompter;
using testsupport::TempDir;

// Returns an empty folder for every request, so nothing is ever chosen.
class NoFolderChooser : public FolderChooser {
 public:
  std::string ChooseFolder(const std::string&, const std::string&) override { return {}; }
};

// A 16 x 16 pixmap of one colour, so a pixel read anywhere inside a drawn picture tells which
// picture it is.
QPixmap Solid(const QColor& colour) {
  QPixmap pixmap(16, 16);
  pixmap.fill(colour);
  return pixmap;
}

// Each picture in a colour of its own, so that the tests see which one is drawn where.
const QColor kStar(255, 0, 255);
const QColor kWinner(0, 200, 0);
const QColor kLoser(200, 0, 0);
const QColor kHuman(0, 0, 200);
const QColor kOrc(200, 100, 0);

// Every picture the window uses gets a solid colour. The colours the tests probe are the named
// constants above.
CollectionPictures TestPictures() {
  CollectionPictures pictures;
  pictures.human = Solid(kHuman);
  pictures.orc = Solid(kOrc);
  pictures.nightElf = Solid(QColor(0, 100, 100));
  pictures.undead = Solid(QColor(50, 50, 50));
  pictures.random = Solid(QColor(100, 100, 0));
  pictures.observer = Solid(QColor(255, 255, 255));
  pictures.winner = Solid(kWinner);
  pictures.loser = Solid(kLoser);
  pictures.star = Solid(kStar);
  return pictures;
}

// The action of `menu` (or of its submenus) with the text `text`.
QAction* FindAction(QMenu* menu, const QString& text) {
  // Searches depth first in menu order, looking into each submenu at its own place in the list.
  // Returns the first action whose text matches exactly, or nullptr if none matches.
  for (QAction* action : menu->actions()) {
    if (action->text() == text) return action;
    if (action->menu() != nullptr) {
      if (QAction* inner = FindAction(action->menu(), text)) return inner;
    }
  }
  return nullptr;
}

class CollectionWindowTest : public ::testing::Test {
 protected:
  // The offscreen application is started once for the whole suite, before any widget is made.
  static void SetUpTestSuite() { testsupport::StartOffscreenApplication(); }

  void SetUp() override {
    main_.Property = std::make_shared<QUORVEL_PROPERTY>();
    main_.Prompts = &prompter_;
    // A failed ASSERT here ends SetUp, and the test body is then skipped.
    ASSERT_EQ(library_.Open(database_), CollectionOpen::Opened);
    // Alder won against Brisk; slot 1 stays empty.
    Add(ParsedGame("Maps\\(2)EchoIsles.w3x", "Host",
                   {GameSlot{"Alder", 0, 0x01, true}, std::nullopt, GameSlot{"Brisk", 1, 0x02}}, 26,
                   (59 * 60 + 30) * 1000),
        "/replays/echo.w3g");
    Add(ParsedGame("Maps\\(4)TurtleRock.w3x", "Host", {GameSlot{"Cole", 0}, GameSlot{"Brisk", 1}}),
        "/replays/turtle.w3g");
    Add(ParsedGame("Maps\\(2)EchoIsles.w3x", "Host", {GameSlot{"Dusk", 0}, GameSlot{"Alder", 1}}),
        "/replays/other/echo2.w3g");
    // The window gets the library, the main object, the recording fakes, a callback that records
    // each path sent to the analyser, and the solid test pictures.
    window_ = std::make_unique<TRepCollect>(
        CollectionWindowServices{library_, main_, desktop_, starter_, chooser_,
                                 [this](const std::string& path) { analysed_.push_back(path); }},
        TestPictures());
  }

  // Every replay gets the same date and goes into the first root group. The ASSERT only returns
  // from this helper, so SetUp carries on after a failed add.
  void Add(const ParsedGame& game, const std::string& file) {
    TExtReplayInfo info;
    info.Info = game.info();
    info.ReplayFilename = file;
    info.Date = 46000;
    info.ReplayGroupID = library_.FirstRootGroup()->ReplayGroupID;
    ASSERT_TRUE(library_.AddReplay(info));
  }

  // The files of the replays listed, in order.
  std::vector<std::string> Listed() const {
    std::vector<std::string> files;
    // A row without an entry is listed as "(none)" instead of being dereferenced, so it shows up
    // in a failed comparison.
    for (int row = 0; row < window_->model()->rowCount(); ++row) {
      const ReplayEntry* entry = window_->model()->entry(row);
      files.push_back(entry != nullptr ? entry->ReplayFilename : "(none)");
    }
    return files;
  }

  void Select(int row) { window_->list()->setCurrentIndex(window_->model()->index(row, 0)); }

  void Trigger(const char* item) {
    QAction* action = FindAction(window_->replayMenu(), QString::fromUtf8(item));
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
  }

  // The list as drawn.
  QImage Drawn() const {
    // Pending events are handled first, so the grab shows the list after its latest change, such
    // as a mode switch, a resize or a selection.
    QApplication::processEvents();
    return window_->list()->viewport()->grab().toImage();
  }
  // The rectangle is in viewport coordinates, the same ones the grabbed viewport image uses.
  QRect Row(int row) const { return window_->list()->visualRect(window_->model()->index(row, 0)); }

  // Opens the file through a RawDatabase of its own for each query, so what is checked is what was
  // written to the file.
  std::string Stored(const std::string& sql) { return RawDatabase(database_).Value(sql); }

  // dir_ is declared before database_, whose initialiser makes the file inside it, and prompter_
  // before library_, which takes it. window_ comes last, so it is destroyed first, while the
  // library and the fakes it refers to still exist.
  TempDir dir_;
  std::string database_ = testsupport::MakeCollectionDatabase(dir_.File("quorvel.db3"));
  RecordingPrompter prompter_;
  RecordingDesktop desktop_;
  RecordingStarter starter_;
  NoFolderChooser chooser_;
  TQuorvel_Is_Here main_;
  CReplayLibrary library_{prompter_};
  std::vector<std::string> analysed_;
  std::unique_ptr<TRepCollect> window_;
};

// Before ShowCollection the list is empty. Afterwards, the first group's replays appear in the
// order they were added, the first one is current, and the group tree stays hidden. The model
// gives no display text, because a row's content is painted, as the drawing tests check.
TEST_F(CollectionWindowTest, ShowingTheWindowListsTheFirstGroup) {
  EXPECT_EQ(window_->windowTitle().toStdString(), "Коллекция реплеев");
  // The panels wait hidden in the middle of the window.
  for (QWidget* panel : {static_cast<QWidget*>(window_->filterPanel()),
                         static_cast<QWidget*>(window_->commentPanel())}) {
    EXPECT_FALSE(panel->isVisible());
    // Each panel sits at half the room left beside it, both across and down.
    EXPECT_EQ(panel->x(), (window_->width() - panel->width()) / 2);
    EXPECT_EQ(panel->y(), (window_->height() - panel->height()) / 2);
  }
  EXPECT_TRUE(Listed().empty());
  window_->ShowCollection();
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(Listed(), (std::vector<std::string>{"/replays/echo.w3g", "/replays/turtle.w3g",
                                                "/replays/other/echo2.w3g"}));
  EXPECT_FALSE(window_->groupTree()->isVisible());
  ASSERT_EQ(window_->groupTree()->topLevelItemCount(), 1);
  EXPECT_EQ(window_->groupTree()->topLevelItem(0)->text(0).toStdString(), "Replays");
  ASSERT_NE(window_->currentEntry(), nullptr);
  EXPECT_EQ(window_->currentEntry()->ReplayFilename, "/replays/echo.w3g");
  EXPECT_EQ(window_->model()->data(window_->model()->index(0, 0)).toString(), QString());
  EXPECT_TRUE(prompter_.asked.empty());
}

// Another program (quorvel-cli clear and import) empties the collection and adds a replay while
// the window is open: "Обновить список" shows the new root group with that replay, its map and
// players.
TEST_F(CollectionWindowTest, RefreshShowsWhatAnotherProgramWrote) {
  // The inner block runs a second library on the same file while the window's library stays open.
  window_->ShowCollection();
  ASSERT_EQ(Listed().size(), 3u);
  {
    // The other library lives only in this block, so it is closed before Refresh reads the file.
    RecordingPrompter otherPrompter;
    CReplayLibrary other(otherPrompter);
    ASSERT_EQ(other.Open(database_), CollectionOpen::Opened);
    ASSERT_TRUE(other.ClearAll());
    const ParsedGame game("Maps\\(2)Theirs.w3x", "Them", {GameSlot{"Xeno"}});
    TExtReplayInfo info;
    info.Info = game.info();
    info.ReplayFilename = "/replays/theirs.w3g";
    info.ReplayGroupID = other.FirstRootGroup()->ReplayGroupID;
    ASSERT_TRUE(other.AddReplay(info));
  }
  // Only the new replay is listed, and its entry comes with its map and nickname filled in,
  // without any prompt.
  window_->Refresh();
  EXPECT_EQ(Listed(), std::vector<std::string>{"/replays/theirs.w3g"});
  const ReplayEntry* entry = window_->model()->entry(0);
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(entry->Map, nullptr);
  EXPECT_EQ(entry->Map->MapName, "Maps\\(2)Theirs.w3x");
  EXPECT_EQ(entry->Players[0].Nickname->Nickname, "Xeno");
  EXPECT_TRUE(prompter_.asked.empty());
}

// Detailed rows are 140 pixels apart. The first row's background is (192, 192, 192) and the
// second's is (192, 220, 192).
TEST_F(CollectionWindowTest, TheDetailedModeDrawsRowsStarsAndTheRoster) {
  window_->resize(800, 600);
  window_->ShowCollection();
  ASSERT_EQ(Row(1).top() - Row(0).top(), 140);
  const QImage image = Drawn();
  const QRect first = Row(0);
  const int left = first.left();
  const int top = first.top();
  EXPECT_EQ(image.pixelColor(left + 3, top + 3), QColor(192, 192, 192));
  EXPECT_EQ(image.pixelColor(Row(1).left() + 3, Row(1).top() + 3), QColor(192, 220, 192));
  // Rating 1: one star, 10 x 10 at 615, 50.
  EXPECT_EQ(image.pixelColor(left + 620, top + 55), kStar);
  // x 635 lies in the second star's square, 630 to 640, which a rating of one leaves as
  // background.
  EXPECT_EQ(image.pixelColor(left + 635, top + 55), QColor(192, 192, 192));
  // The version is written at 10, 10.
  bool written = false;
  for (int x = left + 10; x < left + 40 && !written; ++x) {
    for (int y = top + 10; y < top + 25 && !written; ++y)
      written = image.pixelColor(x, y) != QColor(192, 192, 192);
  }
  EXPECT_TRUE(written);

  // Roster: team, colour square, race, result, name; each h wide and h / 2 apart.
  const int h = QFontMetrics(window_->list()->font()).height();
  const int step = h + h / 2;
  // Returns the middle pixel of roster element `element` for the slot placed at x, y. Element 1 is
  // the colour square, 2 the race picture and 3 the result; slot 1's place is 10, 90.
  const auto centre = [&](int x, int y, int element) {
    return image.pixelColor(left + x + element * step + h / 2, top + y + h / 2);
  };
  EXPECT_EQ(centre(10, 70, 1), QColor(255, 0, 0));  // slot 0
  EXPECT_EQ(centre(10, 70, 2), kHuman);
  EXPECT_EQ(centre(10, 70, 3), kWinner);
  EXPECT_EQ(centre(10, 110, 1), QColor(128, 0, 128));  // slot 2
  EXPECT_EQ(centre(10, 110, 2), kOrc);
  EXPECT_EQ(centre(10, 110, 3), kLoser);
  // The empty slot 1 leaves its place empty.
  for (int element = 1; element <= 3; ++element) {
    EXPECT_EQ(centre(10, 90, element), QColor(192, 192, 192)) << element;
  }
}

TEST_F(CollectionWindowTest, TheMediumAndMinimalModesDrawLess) {
  window_->resize(800, 600);
  window_->ShowCollection();
  // Choosing "Средний" checks its action, switches the mode and puts rows 80 pixels apart.
  QAction* medium = FindAction(window_->viewMenu(), "Средний");
  ASSERT_NE(medium, nullptr);
  medium->trigger();
  EXPECT_EQ(window_->viewMode(), CollectionViewMode::Medium);
  EXPECT_TRUE(medium->isChecked());
  ASSERT_EQ(Row(1).top() - Row(0).top(), 80);
  QImage image = Drawn();
  const int h = QFontMetrics(window_->list()->font()).height();
  const int step = h + h / 2;
  // Stars, but no roster.
  EXPECT_EQ(image.pixelColor(Row(0).left() + 620, Row(0).top() + 55), kStar);
  // This is where slot 0's colour square sits in detailed mode; here it is background.
  EXPECT_EQ(image.pixelColor(Row(0).left() + 10 + step + h / 2, Row(0).top() + 70 + h / 2),
            QColor(192, 192, 192));

  FindAction(window_->viewMenu(), "Минимальный")->trigger();
  ASSERT_EQ(Row(1).top() - Row(0).top(), 25);
  image = Drawn();
  // Row 2 lies where row 0's star would be: its background only.
  EXPECT_EQ(image.pixelColor(Row(0).left() + 620, Row(0).top() + 55), QColor(192, 192, 192));
  // A selected row is dark grey.
  Select(1);
  image = Drawn();
  EXPECT_EQ(image.pixelColor(Row(1).left() + 400, Row(1).top() + 3), QColor(128, 128, 128));

  // Going back to "Подробный" restores the 140-pixel rows.
  FindAction(window_->viewMenu(), "Подробный")->trigger();
  EXPECT_EQ(Row(1).top() - Row(0).top(), 140);
}

// The search action shows the filter panel with its title, race box and rating box filled, and
// accepting hides it again.
TEST_F(CollectionWindowTest, TheFilterPanelSearchesAndBlankFieldsListEverything) {
  window_->ShowCollection();
  window_->searchAction()->trigger();
  CollectionFilterPanel* panel = window_->filterPanel();
  ASSERT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->title().toStdString(), "Критерии фильтрации  ");
  EXPECT_EQ(panel->raceBox()->itemText(4).toStdString(), "Ночные эльфы");
  EXPECT_EQ(panel->ratingBox()->itemText(0).toStdString(), "Любая");

  // With both fields set, the two echo replays where Alder played are found, and turtle.w3g is
  // not.
  panel->nicknameField()->setText("  Alder ");
  panel->mapNameField()->setText("echo");
  panel->acceptButton()->click();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(Listed(), (std::vector<std::string>{"/replays/echo.w3g", "/replays/other/echo2.w3g"}));

  // The race of a player: only echo.w3g has an orc.
  window_->searchAction()->trigger();
  // The fields keep their text from the last search, so they are cleared to search by race alone.
  panel->nicknameField()->clear();
  panel->mapNameField()->clear();
  panel->raceBox()->setCurrentIndex(1);  // "Орда"
  panel->acceptButton()->click();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"/replays/echo.w3g"}));

  window_->searchAction()->trigger();
  panel->raceBox()->setCurrentIndex(0);
  // A file name of spaces only sets no criterion, so all three replays come back.
  panel->fileNameField()->setText("   ");
  panel->acceptButton()->click();
  EXPECT_EQ(Listed().size(), 3u);

  // "Отмена" hides the panel and searches nothing.
  window_->searchAction()->trigger();
  // The cancelled file name would have narrowed the list to one replay.
  panel->fileNameField()->setText("turtle");
  panel->cancelButton()->click();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(Listed().size(), 3u);
  EXPECT_TRUE(prompter_.asked.empty());
}

// Rating "5" from the menu stores the rating but leaves the comment alone. The list then shows the
// first group again, from the library's own group list rather than the search result.
TEST_F(CollectionWindowTest, RatingAFoundReplayReturnsToTheFirstGroup) {
  window_->ShowCollection();
  window_->searchAction()->trigger();
  window_->filterPanel()->fileNameField()->setText("turtle");
  window_->filterPanel()->acceptButton()->click();
  ASSERT_EQ(Listed(), (std::vector<std::string>{"/replays/turtle.w3g"}));
  Select(0);
  Trigger("5");
  EXPECT_EQ(Stored("SELECT Rating FROM Replay WHERE ReplayFilename = '/replays/turtle.w3g'"), "5");
  EXPECT_EQ(Stored("SELECT ReplayComment FROM Replay WHERE ReplayFilename = '/replays/turtle.w3g'"),
            "No Comment");
  EXPECT_EQ(Listed().size(), 3u);
  EXPECT_EQ(window_->model()->list(), &library_.GroupReplays());
  // The list shows the new rating: five stars on the second row.
  window_->resize(800, 600);
  const QImage image = Drawn();
  EXPECT_EQ(image.pixelColor(Row(1).left() + 680, Row(1).top() + 55), kStar);
}

TEST_F(CollectionWindowTest, ACommentIsWrittenThroughTheCommentPanel) {
  window_->ShowCollection();
  // Row 1 is turtle.w3g, so the panel opens with that replay's stored comment.
  Select(1);
  Trigger("Комментарий");
  CollectionCommentPanel* panel = window_->commentPanel();
  ASSERT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->field()->toPlainText().toStdString(), "No Comment");
  ASSERT_NE(window_->currentEntry(), nullptr);
  EXPECT_EQ(window_->currentEntry()->ReplayFilename, "/replays/turtle.w3g");
  // The comment holds apostrophes, a semicolon, SQL words and a newline, and must be stored
  // exactly as typed.
  const std::string comment = "it's 1'; DROP TABLE Replay; --\nsecond line";
  panel->field()->setPlainText(QString::fromStdString(comment));
  panel->acceptButton()->click();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(Stored("SELECT ReplayComment FROM Replay WHERE ReplayFilename = '/replays/turtle.w3g'"),
            comment);
  // Storing a comment keeps the rating at one, and the count shows no row was lost or added.
  EXPECT_EQ(Stored("SELECT Rating FROM Replay WHERE ReplayFilename = '/replays/turtle.w3g'"), "1");
  EXPECT_EQ(Stored("SELECT count(*) FROM Replay"), "3");

  // "Отмена" changes nothing.
  Select(0);
  Trigger("Комментарий");
  panel->field()->setPlainText("never stored");
  panel->cancelButton()->click();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(Stored("SELECT count(*) FROM Replay WHERE ReplayComment = 'never stored'"), "0");
}

// The comment panel stays with the replay it was opened for while the list is read anew.
TEST_F(CollectionWindowTest, ACommentGoesToItsReplayWhateverHappensToTheListMeanwhile) {
  // meanwhile runs between opening the panel and accepting it, and stored names the single replay
  // that should end up with the comment.
  struct Case {
    const char* name;
    std::function<void()> meanwhile;
    const char* stored;  // where the comment lands; null: nowhere, and the user is told
  };
  // The deletion case comes last because it removes turtle.w3g, which each case's first check
  // needs as the second row.
  const Case cases[] = {
      {"a refresh", [this] { window_->refreshAction()->trigger(); }, "/replays/turtle.w3g"},
      {"another replay rated",
       [this] {
         Select(0);
         Trigger("4");
       },
       "/replays/turtle.w3g"},
      {"the replay deleted",
       [this] {
         Select(1);
         Trigger("Удалить из базы");
       },
       nullptr},
  };
  for (const Case& c : cases) {
    // Every case starts from the same comments and a fresh listing.
    RawDatabase(database_).Exec("UPDATE Replay SET ReplayComment = 'No Comment'");
    window_->ShowCollection();
    ASSERT_EQ(Listed().at(1), "/replays/turtle.w3g") << c.name;
    Select(1);
    Trigger("Комментарий");
    window_->commentPanel()->field()->setPlainText("great game");
    // Prompts from earlier cases are dropped, so only those raised by the meanwhile step and the
    // accept are counted.
    prompter_.asked.clear();
    c.meanwhile();
    window_->commentPanel()->acceptButton()->click();
    // ifnull turns the result for no matching row into an empty string. If the comment landed on
    // more than one replay, group_concat would join their names with commas and the comparison
    // would fail.
    EXPECT_EQ(Stored("SELECT ifnull(group_concat(ReplayFilename), '') FROM Replay WHERE "
                     "ReplayComment = 'great game'"),
              c.stored != nullptr ? c.stored : "")
        << c.name;
    if (c.stored == nullptr) {
      ASSERT_EQ(prompter_.asked.size(), 1u) << c.name;
      EXPECT_EQ(prompter_.asked[0].caption, "Не задан реплей для изменения.") << c.name;
    }
  }
}

TEST_F(CollectionWindowTest, TheReplayMenuActsOnTheSelectedReplayOnly) {
  window_->ShowCollection();
  // Without a selection no item does anything.
  window_->list()->clearSelection();
  // Every item, including rating "3", is tried with nothing selected. None of them opens, starts,
  // rates, comments on or deletes a replay.
  for (const char* item : {"Открыть в анализаторе", "Открыть в WarCraft", "Перейти к файлу", "3",
                           "Комментарий", "Удалить из базы"}) {
    Trigger(item);
  }
  EXPECT_TRUE(analysed_.empty());
  EXPECT_TRUE(starter_.started.empty());
  EXPECT_TRUE(desktop_.opened.empty());
  EXPECT_FALSE(window_->commentPanel()->isVisible());
  EXPECT_EQ(Stored("SELECT count(*) FROM Replay"), "3");
  EXPECT_EQ(Stored("SELECT count(*) FROM Replay WHERE Rating = 3"), "0");

  Select(2);
  // The desktop receives the third replay's folder as a file URL.
  Trigger("Перейти к файлу");
  EXPECT_EQ(desktop_.opened, std::vector<std::string>{"file:///replays/other/"});

  // The game is started on the replay through the launcher.
  const std::string game = dir_.File("game");
  std::filesystem::create_directories(game);
  dir_.Write("game/war3.EXE", testsupport::Bytes{0x4D, 0x5A});
  main_.Property->WarcraftFolder = game;
  Trigger("Открыть в WarCraft");
  ASSERT_EQ(starter_.started.size(), 1u);
  EXPECT_EQ(starter_.started[0].back(), "Z:\\replays\\other\\echo2.w3g");

  // Deleting the selected third replay also removes its ReplayPlayer rows, taking ReplayID 3 as
  // the third one added in SetUp.
  Trigger("Удалить из базы");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"/replays/echo.w3g", "/replays/turtle.w3g"}));
  EXPECT_EQ(Stored("SELECT count(*) FROM ReplayPlayer WHERE ReplayID = 3"), "0");

  Select(1);
  // Opening a replay in the analyser passes its path to the callback and hides the window.
  Trigger("Открыть в анализаторе");
  EXPECT_EQ(analysed_, std::vector<std::string>{"/replays/turtle.w3g"});
  EXPECT_FALSE(window_->isVisible());
  EXPECT_TRUE(prompter_.asked.empty()) << testing::PrintToString(prompter_.Texts());
}

// With both tables dropped the refresh fails. The list is emptied, and the prompter's last text is
// "SQLite error".
TEST_F(CollectionWindowTest, AFailedLoadShowsAnEmptyList) {
  window_->ShowCollection();
  ASSERT_EQ(Listed().size(), 3u);
  RawDatabase(database_).Exec("DROP TABLE ReplayPlayer; DROP TABLE Replay");
  window_->refreshAction()->trigger();
  EXPECT_TRUE(Listed().empty());
  ASSERT_FALSE(prompter_.asked.empty());
  EXPECT_EQ(prompter_.asked.back().text, "SQLite error");
}

// The import dialog opens on the configured folder. A folder changed in the widget is written back
// to the setting even when the dialog is rejected.
TEST_F(CollectionWindowTest, AddingFilesShowsTheImportWithTheConfiguredFolder) {
  main_.Property->Collection_Folder = dir_.File("my replays");
  window_->ShowCollection();
  window_->addFilesAction()->trigger();
  ASSERT_NE(window_->importDialog(), nullptr);
  EXPECT_TRUE(window_->importDialog()->isVisible());
  EXPECT_EQ(window_->importDialog()->windowTitle().toStdString(), "Добавить файлы в коллекцию");
  EXPECT_EQ(window_->importWidget()->folderBytes(), dir_.File("my replays"));
  window_->importWidget()->setFolderBytes(dir_.File("other"));
  window_->importDialog()->reject();
  EXPECT_EQ(main_.Property->Collection_Folder, dir_.File("other"));
}

// A folder name whose bytes are not valid UTF-8 comes back from the dialog byte for byte.
TEST_F(CollectionWindowTest, AConfiguredFolderThatIsNoTextKeepsItsBytes) {
  const std::string odd = dir_.File("my r\xFF\xE9plays");
  main_.Property->Collection_Folder = odd;
  window_->ShowCollection();
  window_->addFilesAction()->trigger();
  ASSERT_NE(window_->importDialog(), nullptr);
  window_->importDialog()->reject();
  EXPECT_EQ(main_.Property->Collection_Folder, odd);
}

}  // namespace
