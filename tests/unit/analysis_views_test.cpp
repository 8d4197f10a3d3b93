// The chat list, the actions pages and the action strip on the offscreen platform, filled from
// walks over hand-made results.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <cstring>

#include "ostrak.h"
#include "services/action_walk.h"
#include "support/hand_made_game.h"
#include "support/offscreen_application.h"
#include "views/action_strip_delegate.h"
#include "views/action_strip_model.h"
#include "views/action_strip_view.h"
#include "views/actions_page_view.h"
#include "views/chat_list_view.h"
#include "views/object_icons.h"

namespace {

using testsupport::At;
using testsupport::HandMadeGame;

// Maps a chat mode number to the wording in a chat line. 0 and 1 get their own words, and any
// other value falls to "to specific player", which is what the chat with mode 2 expects.
const char* ModeName(int32_t mode) {
  return mode == 0 ? "to all" : mode == 1 ? "to allies" : "to specific player";
}

// Name source handed to the walk. Only "hfoo" gets a readable name and every other id comes back
// as it stands, so the strip shows "Footman" for hfoo but plain "Hpal" for the hero. The info
// argument is not read.
const char* ObjectName(const GeneralInfo*, const char* id) {
  return std::strcmp(id, "hfoo") == 0 ? "Footman" : id;
}

// Builds one walk over the game's info with the two name functions above. It is held as a shared
// pointer to const because the views' fill takes it in that form, and a test may refill from the
// same game.
std::shared_ptr<const ActionWalk> Walk(HandMadeGame& game) {
  return std::make_shared<const ActionWalk>(
      WalkActions(game.Info(), ActionWalkNames{&ModeName, &ObjectName}));
}

// Collects the display text of column 0 for every row in row order, so a whole list can be
// compared with one QStringList.
QStringList Rows(const QAbstractItemModel& model) {
  QStringList rows;
  for (int row = 0; row < model.rowCount(); ++row) {
    rows << model.data(model.index(row, 0)).toString();
  }
  return rows;
}

// Clicks the centre of a row's visual rectangle. Callers size and show the widget first so the row
// has a place on screen for the click to land.
void Click(LineListView& list, int row) {
  const QRect rect = list.visualRect(list.model()->index(row, 0));
  QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

class AnalysisViewsTest : public ::testing::Test {
 protected:
  // Starts the offscreen application once for the whole suite, before any test builds a widget.
  static void SetUpTestSuite() { testsupport::StartOffscreenApplication(); }
};

// A game with three players, chat and leaves.
HandMadeGame ChatGame() {
  HandMadeGame game;
  game.Player(1, "abc").Player(2, "Longname", 1).Player(3, "Watcher", 12);
  // The three chats use modes 1, 0 and 2, so each branch of ModeName appears once. Player 2's
  // leave comes last, at twenty minutes.
  game.Chat(1, At(0, 0, 12), 1, "push <now>")
      .Chat(2, At(0, 1, 5), 0, "ok")
      .Chat(3, At(0, 2, 0), 2, "nice")
      .Leave(2, At(0, 20, 7));
  return game;
}

TEST_F(AnalysisViewsTest, ChatListShowsTheLinesOfTheWalk) {
  HandMadeGame game = ChatGame();
  ChatListView chat;
  chat.fill(Walk(game));
  // Names are padded to the width of "Longname", so "abc" becomes "  abc   ". The mode is
  // right-aligned to the width of "to allies", so "to all" gets three leading spaces, while the
  // longer "to specific player" is not cut. The leave line has a fixed ending and no mode part.
  EXPECT_EQ(Rows(*chat.model()), (QStringList{"[00:00:12] [  abc   ] to allies > push <now>",
                                              "[00:01:05] [Longname]    to all > ok",
                                              "[00:02:00] [Watcher ] to specific player > nice",
                                              "[00:20:07] [Longname] left game..."}));
  chat.clear();
  EXPECT_EQ(chat.model()->rowCount(), 0);
}

TEST_F(AnalysisViewsTest, CopyPutsTheSelectedLinesInListOrderWithCrLf) {
  HandMadeGame game = ChatGame();
  ChatListView chat;
  chat.fill(Walk(game));
  EXPECT_EQ(chat.copyAction()->text(), "Копировать");
  EXPECT_EQ(chat.selectAllAction()->text(), "Выделить все");
  EXPECT_EQ(chat.copyMenu()->actions(),
            (QList<QAction*>{chat.copyAction(), chat.selectAllAction()}));

  QClipboard* clipboard = QGuiApplication::clipboard();
  // Seeding the clipboard lets the next check tell "nothing copied" apart from "empty text
  // copied".
  clipboard->setText("before");
  chat.copyAction()->trigger();
  EXPECT_EQ(clipboard->text(), "before");  // nothing selected: nothing copied

  QItemSelectionModel* selection = chat.selectionModel();
  // Row 3 is selected before row 1, so the expected text proves that copying follows list order
  // and not the order of selection.
  selection->select(chat.model()->index(3, 0), QItemSelectionModel::Select);
  selection->select(chat.model()->index(1, 0), QItemSelectionModel::Select);
  chat.copyAction()->trigger();
  // Every copied line ends in CRLF, the last one included.
  EXPECT_EQ(clipboard->text(),
            "[00:01:05] [Longname]    to all > ok\r\n[00:20:07] [Longname] left game...\r\n");

  chat.selectAllAction()->trigger();
  chat.copyAction()->trigger();
  // Four lines that each end in CRLF split into five parts, the last one empty.
  EXPECT_EQ(clipboard->text().split("\r\n").size(), 5);
  EXPECT_TRUE(clipboard->text().startsWith("[00:00:12] [  abc   ] to allies > push <now>\r\n"));
}

TEST_F(AnalysisViewsTest, AClickedLineBecomesTheListsHint) {
  HandMadeGame game = ChatGame();
  ChatListView chat;
  // Sized and shown so that Click has real row rectangles to hit.
  chat.resize(500, 300);
  chat.fill(Walk(game));
  chat.show();
  EXPECT_TRUE(chat.toolTip().isEmpty());
  Click(chat, 0);
  EXPECT_EQ(chat.hint(), "[00:00:12] [  abc   ] to allies > push <now>");
  // Shown as it stands: the markup characters are escaped, the spaces kept (unbreakable).
  const QString tip = QString(chat.toolTip()).replace(QChar(0xA0), ' ');
  // The tooltip is markup, so "<" and ">" arrive as entities. The non-breaking spaces were turned
  // back into plain spaces above so the padded name still matches.
  EXPECT_TRUE(tip.contains("[00:00:12] [  abc   ] to allies &gt; push &lt;now&gt;"))
      << tip.toStdString();
  // Clearing drops the hint and the tooltip together, not only the rows.
  chat.clear();
  EXPECT_TRUE(chat.hint().isEmpty());
  EXPECT_TRUE(chat.toolTip().isEmpty());
}

TEST_F(AnalysisViewsTest, TheActionsListTakesItsHintOnlyWhenTheGateAllows) {
  HandMadeGame game;
  game.Player(1, "Alder").Text("first").Text("second");
  ActionsPageView page;
  page.resize(500, 300);
  bool allowed = false;
  // The gate is asked at click time. The lambda captures `allowed` by reference, so flipping the
  // flag later changes the outcome without setting a new gate.
  page.setHintGate([&] { return allowed; });
  page.fill(Walk(game));
  page.show();
  Click(*page.list(), 1);
  // The click while the gate refuses leaves no hint behind, even though it hit a row.
  EXPECT_TRUE(page.list()->hint().isEmpty());
  allowed = true;
  Click(*page.list(), 1);
  // Row 1 of the actions list holds the second text.
  EXPECT_EQ(page.list()->hint(), "second");
}

// The actions page of a game with `count` texts "t0", "t1", ...
struct ActionsPage {
  // The view is filled at construction, so `state()` can be read straight away.
  explicit ActionsPage(int count) {
    game.Player(1, "Alder");
    for (int i = 0; i < count; ++i)
      game.Text("t" + std::to_string(i));
    view.fill(Walk(game));
  }
  // Sums up the page in one string: the row count, the first and last row text, the page label,
  // and the progress bar's value and maximum. "-" stands in for the texts when the list is empty.
  QString state() const {
    const QAbstractItemModel& model = *view.list()->model();
    const int rows = model.rowCount();
    return QString("%1 rows %2..%3, label %4, bar %5/%6")
        .arg(rows)
        .arg(rows > 0 ? model.data(model.index(0, 0)).toString() : "-")
        .arg(rows > 0 ? model.data(model.index(rows - 1, 0)).toString() : "-")
        .arg(view.pageLabel()->text())
        .arg(view.progressBar()->value())
        .arg(view.progressBar()->maximum());
  }
  // `game` is declared before `view`, so it is built first and destroyed after the view that was
  // filled from its walk.
  HandMadeGame game;
  ActionsPageView view;
};

TEST_F(AnalysisViewsTest, ActionsPagesTurnFiftyTextsAtATimeAndStopAtTheLastPage) {
  ActionsPage page(120);
  EXPECT_EQ(page.view.firstButton()->text(), "|<");
  EXPECT_EQ(page.view.previousButton()->text(), "<");
  EXPECT_EQ(page.view.nextButton()->text(), ">");
  EXPECT_EQ(page.view.lastButton()->text(), ">|");
  // With 120 texts the bar's maximum is the total and its value is the page start. The label's
  // second number is 2, which matches 120 / 50 in whole numbers.
  EXPECT_EQ(page.state(), "50 rows t0..t49, label 1/2, bar 0/120");
  page.view.nextButton()->click();
  EXPECT_EQ(page.state(), "50 rows t50..t99, label 2/2, bar 50/120");
  page.view.nextButton()->click();
  // A second "next" would start at 100 and run past the end, so the start is held at 120 - 50 = 70
  // and the last page still shows 50 rows, t70..t119.
  EXPECT_EQ(page.state(), "50 rows t70..t119, label 2/2, bar 70/120");
  page.view.nextButton()->click();
  EXPECT_EQ(page.state(), "50 rows t70..t119, label 2/2, bar 70/120");
  page.view.previousButton()->click();
  // "Previous" from 70 steps back 50 to 20 rather than to a page boundary. The label 1/2 fits 20 /
  // 50 + 1, just as 70 gives 2/2.
  EXPECT_EQ(page.state(), "50 rows t20..t69, label 1/2, bar 20/120");
  page.view.lastButton()->click();
  EXPECT_EQ(page.state(), "50 rows t70..t119, label 2/2, bar 70/120");
  page.view.firstButton()->click();
  EXPECT_EQ(page.state(), "50 rows t0..t49, label 1/2, bar 0/120");
}

TEST_F(AnalysisViewsTest, WithFewerThanFiftyTextsEveryButtonKeepsTheFirstPage) {
  ActionsPage page(30);
  // With 30 texts the label reads 1/0 (30 / 50 gives 0 in whole numbers), and no button has room
  // to move the start off 0.
  EXPECT_EQ(page.state(), "30 rows t0..t29, label 1/0, bar 0/30");
  for (QPushButton* button : {page.view.previousButton(), page.view.nextButton(),
                              page.view.lastButton(), page.view.firstButton()}) {
    button->click();
    EXPECT_EQ(page.state(), "30 rows t0..t29, label 1/0, bar 0/30") << button->text().toStdString();
  }
}

TEST_F(AnalysisViewsTest, TheSaveButtonAsksTheWindowToSaveTheTexts) {
  ActionsPage page(3);
  EXPECT_EQ(page.view.saveButton()->toolTip(),
            "Сохранить все действия в отдельный текстовый файл.");
  // The spy counts emissions of saveRequested. The page only signals and writes no file itself.
  QSignalSpy saves(&page.view, &ActionsPageView::saveRequested);
  page.view.saveButton()->click();
  EXPECT_EQ(saves.count(), 1);
}

TEST_F(AnalysisViewsTest, WithoutTextsHeldTheButtonsDoNothing) {
  ActionsPage page(120);
  // Moving to start 50 first shows that clearing resets the start and not only the rows.
  page.view.nextButton()->click();
  page.view.clear();
  // After clearing, the bar's maximum is 1 rather than 0, and the label reads 0/0.
  EXPECT_EQ(page.state(), "0 rows -..-, label 0/0, bar 0/1");
  page.view.nextButton()->click();
  page.view.lastButton()->click();
  // With no texts held, "next" and "last" leave the start at 0.
  EXPECT_EQ(page.view.pageStart(), 0);
  EXPECT_EQ(page.state(), "0 rows -..-, label 0/0, bar 0/1");
  // A new fill starts at the first page.
  page.view.fill(Walk(page.game));
  EXPECT_EQ(page.state(), "50 rows t0..t49, label 1/2, bar 0/120");
}

// The 24 start-up pictures, each of its own colour, and an icon source that knows "hfoo".
std::vector<QPixmap> Pictures() {
  // Each picture is filled from its index, so any picture can be told apart by one pixel. Index 23
  // gives red 230 and green 25, which stays inside 0..255.
  std::vector<QPixmap> pictures;
  for (int i = 0; i < 24; ++i) {
    QPixmap picture(8, 8);
    picture.fill(QColor(10 * i, 255 - 10 * i, 100));
    pictures.push_back(picture);
  }
  return pictures;
}

// Recomputes the colour of picture `index` with the same formula, so a grabbed pixel can be
// checked against it. For example, index 9 gives (90, 165, 100).
QColor PictureColour(int index) {
  return QColor(10 * index, 255 - 10 * index, 100);
}

// A green of 0 would need index 25.5 in the picture formula, so the icon colour can never match a
// picture.
const QColor kFootmanColour(255, 0, 255);

QPixmap Icon(const std::string& id) {
  // Any id other than hfoo gets a null pixmap, which the strip treats as having no icon.
  if (id != "hfoo") return QPixmap();
  QPixmap icon(64, 64);
  icon.fill(kFootmanColour);
  return icon;
}

// A strip with two charted players: two chats of one moment, a hero twice at one moment, a
// unit with an icon and one without, a leave.
HandMadeGame StripGame() {
  HandMadeGame game;
  game.Player(1, "Alder").Player(2, "Brisk", 1).Player(3, "Watcher", 12);
  game.Chat(1, At(0, 0, 5, 100), 0, "first")                           // column 1
      .Chat(1, At(0, 0, 5, 100), 0, "second")                          // column 1, replaces "first"
      .Chat(2, At(0, 0, 5, 100), 1, "allies")                          // column 1, Brisk's row
      .Ability(1, At(0, 1, 30, 5), VANTREL_EVENT_SUMMON_HERO, "Hpal")  // column 2
      .Ability(1, At(0, 1, 30, 5), VANTREL_EVENT_SUMMON_HERO, "Hpal")  // no cell
      .Ability(2, At(0, 2, 0, 0), VANTREL_EVENT_TRAIN_UNIT, "hfoo")    // column 3
      .Ability(2, At(0, 2, 1, 0), VANTREL_EVENT_TRAIN_UNIT, "hpea")    // column 4
      .Leave(1, At(0, 3, 0, 0));                                       // column 5
  return game;
}

TEST_F(AnalysisViewsTest, StripHasHeaderRowsANameColumnAndAColumnPerMoment) {
  HandMadeGame game = StripGame();
  const auto walk = Walk(game);
  ActionStripView strip;
  strip.fill(walk);
  const ActionStripModel& model = *strip.model();
  // Two header rows for minutes and seconds, then one row per charted player. Watcher has no event
  // here and gets no row.
  ASSERT_EQ(model.rowCount(), 4);
  // A fixed first column plus one column for each of the five distinct moments.
  ASSERT_EQ(model.columnCount(), 6);
  QStringList header;
  for (int row = 0; row < model.rowCount(); ++row) {
    header << model.headerData(row, Qt::Vertical).toString();
  }
  EXPECT_EQ(header, (QStringList{"Минуты:", "Секунды:", "Alder", "Brisk"}));
  QStringList minutes, seconds;
  for (int column = 0; column < model.columnCount(); ++column) {
    minutes << model.data(model.index(0, column)).toString();
    seconds << model.data(model.index(1, column)).toString();
  }
  EXPECT_EQ(minutes, (QStringList{"0", "1", "2", "", "3", ""}));
  EXPECT_EQ(seconds, (QStringList{"", "5", "30", "0", "1", "0"}));

  const auto text = [&](int row, int column) {
    return model.data(model.index(row, column), ActionStripModel::CellTextRole).toString();
  };
  // Two chats of one moment share a column; the later one's cell stays.
  EXPECT_EQ(text(2, 1), "010#[00:00:05]#Alder#second");
  EXPECT_EQ(text(3, 1), "010#[00:00:05]#Brisk#allies");
  // A hero summoned twice at one moment: one cell, counted twice.
  EXPECT_EQ(text(2, 2), "003#[00:01:30:05]#Alder#Hpal");
  // The second summon at the same moment gets no cell of its own. Column 3 is the next moment,
  // where Alder has nothing.
  EXPECT_EQ(text(2, 3), "");
  // The tally still counts both summons, though only one cell shows.
  EXPECT_EQ(walk->Tally(1).heroes.CountOf("Hpal"), 2);
  EXPECT_EQ(text(3, 3), "001#[00:02:00:00]#Brisk#hfoo");
  // A leave cell ends in two spaces where other kinds carry an object id or chat text.
  EXPECT_EQ(text(2, 5), "013#[00:03:00]#Alder#  ");

  // The names column is 70 pixels wide, the first column 20, every other one a row high.
  const QTableView& table = *strip.table();
  EXPECT_EQ(table.verticalHeader()->width(), 70);
  EXPECT_EQ(table.columnWidth(0), 20);
  EXPECT_EQ(table.columnWidth(1), table.verticalHeader()->defaultSectionSize());
  EXPECT_EQ(table.columnWidth(5), table.verticalHeader()->defaultSectionSize());
  // Only the players' cells can be selected.
  EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsSelectable);
  EXPECT_TRUE(model.flags(model.index(2, 1)) & Qt::ItemIsSelectable);

  strip.clear();
  // Clearing keeps the two header rows and the first column, so the strip is never fully empty.
  EXPECT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.columnCount(), 1);
  EXPECT_EQ(model.headerData(1, Qt::Vertical).toString(), "Секунды:");
}

TEST_F(AnalysisViewsTest, SelectingACellExplainsItInThePanelAndTheHint) {
  HandMadeGame game = StripGame();
  ActionStripView strip;
  strip.fill(Walk(game));
  EXPECT_EQ(strip.selectionPanel()->title(), "Выделенная ячейка");
  const auto labels = [&] {
    return QStringList{strip.typeLabel()->text(), strip.playerLabel()->text(),
                       strip.timeLabel()->text(), strip.textLabel()->text()};
  };
  // Before any selection the labels hold only their prefixes, and the text label is empty.
  EXPECT_EQ(labels(), (QStringList{"Тип действия: ", "Игрок: ", "Время: ", ""}));
  EXPECT_TRUE(strip.hint().isEmpty());

  // Row 3 is Brisk and column 3 is the moment at 2:00. The text label uses the walk's names, so
  // "hfoo" reads "Footman".
  strip.selectCell(3, 3);
  EXPECT_EQ(labels(), (QStringList{"Тип действия: Train Unit", "Игрок: Brisk",
                                   "Время: [00:02:00:00]", "Footman"}));
  // The hint joins the parts with "<br>" in the order type, time, player, text, which is not the
  // order of the labels.
  EXPECT_EQ(strip.hint(),
            "Тип действия: Train Unit<br>Время: [00:02:00:00]<br>Игрок: Brisk<br>Footman");

  strip.selectCell(3, 1);
  EXPECT_EQ(labels(), (QStringList{"Тип действия: Chat Message", "Игрок: Brisk",
                                   "Время: [00:00:05]", "allies"}));
  strip.selectCell(2, 5);
  EXPECT_EQ(labels(), (QStringList{"Тип действия: Player Left Game", "Игрок: Alder",
                                   "Время: [00:03:00]", "  "}));

  // An empty cell resets the panel.
  strip.selectCell(3, 2);
  EXPECT_EQ(labels(), (QStringList{"Тип действия: ", "Игрок: ", "Время: ", ""}));
  // The reset hint still carries the prefixes and separators, only without values.
  EXPECT_EQ(strip.hint(), "Тип действия: <br>Время: <br>Игрок: <br>");

  // A click selects as well.
  strip.resize(600, 300);
  strip.show();
  // Cell (2, 2) is Alder's hero cell. The click goes through the table's viewport, as a user's
  // click would.
  const QRect rect = strip.table()->visualRect(strip.model()->index(2, 2));
  QTest::mouseClick(strip.table()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
  EXPECT_EQ(strip.typeLabel()->text(), "Тип действия: Summon Hero");
  EXPECT_EQ(strip.textLabel()->text(), "Hpal");  // no name from the game data: the id
}

TEST_F(AnalysisViewsTest, CellsShowTheObjectsIconOrTheirKindsPicture) {
  HandMadeGame game = StripGame();
  ActionStripView strip;
  const std::vector<QPixmap> pictures = Pictures();
  strip.setPictures(pictures);
  std::vector<std::string> asked;
  // Records every id the strip asks for, then answers with the test's icon.
  strip.setIconSource([&](const std::string& id) {
    asked.push_back(id);
    return Icon(id);
  });
  strip.fill(Walk(game));
  // Asked once per object of the strip.
  EXPECT_EQ(asked, (std::vector<std::string>{"Hpal", "hfoo", "hpea"}));
  strip.resize(600, 300);
  strip.show();
  // Lets pending layout and painting run before the viewport is grabbed.
  QApplication::processEvents();

  const QImage image = strip.table()->viewport()->grab().toImage();
  const auto colourAt = [&](int row, int column) {
    const QRect rect = strip.table()->visualRect(strip.model()->index(row, column));
    // Cell rectangles are in logical pixels and the grabbed image is in device pixels, so the
    // centre is scaled by the image's ratio.
    return QColor(image.pixel(rect.center() * image.devicePixelRatio()));
  };
  // The picture index a cell shows depends on its action kind: here 9 for chats, 10 for a hero
  // without an icon, 14 for a unit without one and 5 for a leave.
  EXPECT_EQ(colourAt(2, 1), PictureColour(9));  // chat
  EXPECT_EQ(colourAt(3, 1), PictureColour(9));
  EXPECT_EQ(colourAt(2, 2), PictureColour(10));  // hero without icon
  // The 64 by 64 icon fills the cell, so its colour is what lies under the centre.
  EXPECT_EQ(colourAt(3, 3), kFootmanColour);     // the unit's icon, stretched
  EXPECT_EQ(colourAt(3, 4), PictureColour(14));  // unit without icon
  EXPECT_EQ(colourAt(2, 5), PictureColour(5));   // leave
  // An empty cell shows no picture.
  EXPECT_NE(colourAt(3, 2), PictureColour(9));
  EXPECT_NE(colourAt(3, 2), PictureColour(10));
}

TEST_F(AnalysisViewsTest, DecodedTexturesBecomeOpaqueImages) {
  // Two by two, 32 bits: blue, green, red, alpha per pixel; the alpha is not used.
  uint8_t four[] = {255, 0, 0, 0, 0, 255, 0, 17, 0, 0, 255, 255, 1, 2, 3, 4};
  // Fields in order: width, height, bits per pixel, stride and pixels. The stride of 8 is two
  // pixels of four bytes each.
  BlpBitmap bitmap{2, 2, 32, 8, four};
  QImage image = BitmapImage(bitmap);
  ASSERT_FALSE(image.isNull());
  // Bytes 255, 0, 0 read as blue, green, red give pure red. qRgb sets full alpha, so the alpha
  // bytes 0 and 17 leave no mark. The last pixel's 1, 2, 3 come out as (3, 2, 1).
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(1, 0), qRgb(0, 255, 0));
  EXPECT_EQ(image.pixel(0, 1), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(1, 1), qRgb(3, 2, 1));
  // The image is a copy.
  four[0] = 0;
  // Changing the source bytes after conversion leaves the image as it was.
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255));

  // 24 bits with rows padded to four bytes.
  uint8_t three[] = {10, 20, 30, 0, 40, 50, 60, 0};
  // One pixel wide at three bytes, with each row padded to a stride of 4. The bytes 0 at offsets 3
  // and 7 are skipped.
  bitmap = BlpBitmap{1, 2, 24, 4, three};
  image = BitmapImage(bitmap);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.pixel(0, 0), qRgb(30, 20, 10));
  EXPECT_EQ(image.pixel(0, 1), qRgb(60, 50, 40));

  // Nothing to show: no pixels, no size, another depth, rows longer than their stride.
  for (const BlpBitmap& bad : {BlpBitmap{1, 1, 32, 4, nullptr}, BlpBitmap{0, 1, 32, 4, four},
                               BlpBitmap{1, 1, 8, 4, four}, BlpBitmap{2, 2, 32, 4, four}}) {
    EXPECT_TRUE(BitmapImage(bad).isNull())
        << bad.Width << "x" << bad.Height << "x" << bad.BitsPerPixel << " / " << bad.Stride;
  }
  // Without a reader no object has an icon.
  EXPECT_TRUE(ReaderIcons(nullptr)("hfoo").isNull());
}

}  // namespace
