// The page "График APM" on the offscreen platform: drawn from copies of hand-made results (and of a
// real replay parsed by the real libvantrel.so), with the file chooser and the prompter answered
// by the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QListWidget>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QValueAxis>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>

#include "gamedata/log.h"
#include "gamedata/mpq_binding.h"
#include "gamedata/mpq_data_reader.h"
#include "gamedata/replay_format.h"
#include "graph/apm_graph_view.h"
#include "services/action_walk.h"
#include "services/file_chooser.h"
#include "services/replay_context.h"
#include "support/corpus.h"
#include "support/hand_made_game.h"
#include "support/offscreen_application.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"
#include "views/line_list_view.h"

namespace {

using testsupport::At;
using testsupport::HandMadeGame;

using testsupport::AnsweringFileChooser;

// The library's TranslateDataMessage for hand-made entries: "H:MM:SS #id".
int32_t FakeTranslate(const ActionRecord* action, char** text) {
  static char buffer[64];
  // The format pads minutes and seconds to two digits, so player 1 at 1 minute 5 seconds gives
  // "0:01:05 #1", the form the click test rebuilds with zero-padded arguments. One static buffer
  // serves every call, so each text is good only until the next call, and every hand-made entry
  // here gets a text whatever its kind.
  std::snprintf(buffer, sizeof buffer, "%d:%.2d:%.2d #%d", action->Time.Hours, action->Time.Minutes,
                action->Time.Seconds, action->PlayerID);
  *text = buffer;
  return 1;
}

// Alder (1) acts at 0:00:10, 0:00:20 and 0:01:05, Birch (2) at 0:02:30; the observer Watcher (3)
// at 0:00:30 and 0:01:40.
HandMadeGame EdgeGame() {
  // At the default interval of 60 this gives Alder (65, 2) and (150, 1), Watcher (65, 1) and (150,
  // 1), and Birch nothing: Birch's one command at 150 counts only after the boundary at 120 is
  // crossed, and no later entry crosses 180.
  HandMadeGame game;
  // Birch is on team 1 and Watcher on team 12, which makes Watcher the observer without a title;
  // Load charts only ids 1 and 2 by default.
  game.Player(1, "Alder").Player(2, "Birch", 1).Player(3, "Watcher", 12);
  game.Command(1, At(0, 0, 10), 0x16).Counted();
  game.Command(1, At(0, 0, 20), 0x16).Counted();
  game.Command(3, At(0, 0, 30), 0x16).Counted();
  game.Command(1, At(0, 1, 5), 0x16).Counted();
  game.Command(3, At(0, 1, 40), 0x16).Counted();
  game.Command(2, At(0, 2, 30), 0x16).Counted();
  return game;
}

// Copied into a vector so EXPECT_EQ can compare it with brace-initialised point lists.
std::vector<QPointF> Points(const QLineSeries* series) {
  const QList<QPointF> points = series->points();
  return std::vector<QPointF>(points.begin(), points.end());
}

// Reads every row of the list's model in order, giving the texts a click put there.
QStringList Lines(const LineListView& list) {
  QStringList lines;
  for (int row = 0; row < list.lineModel()->rowCount(); ++row)
    lines << list.lineModel()->line(row);
  return lines;
}

// Each test gets a fresh view built with this fixture's file chooser and prompter, sized 900 by
// 600 and shown on the offscreen platform.
class ApmGraphViewTest : public ::testing::Test {
 protected:
  // The application object is started once for the whole suite, since no widget can be built
  // before a QApplication exists.
  static void SetUpTestSuite() { testsupport::StartOffscreenApplication(); }

  void SetUp() override {
    view_.resize(900, 600);
    view_.show();
    // Waiting for exposure lets the chart take its real size before tests map data points to
    // pixels, grab the view or compare the saved bitmap's size with it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
  }

  // What the analysis gives the page: the charted players (not the observer) and the copy.
  void Load(HandMadeGame& game, std::vector<uint8_t> ids = {1, 2},
            std::vector<std::string> names = {"Alder", "Birch"}) {
    // prepare names the charted players before the copy arrives; setData takes the copy as a
    // shared pointer and draws nothing by itself, as the pending-draw test shows.
    view_.prepare(ids, names);
    view_.setData(
        std::make_shared<const ApmGraphData>(TakeApmGraphData(game.Info(), FakeTranslate)));
  }

  void Tick(int item, Qt::CheckState state) {
    // The state is set directly rather than clicked; the tests show that this alone redraws, or
    // asks for the first page when there is no analysis.
    view_.playerChoice()->item(item)->setCheckState(state);
  }

  // The real library with the built game data, as the program loads them.
  struct RealLibrary {
    std::string dataDir = std::string(QUORVEL_PROGRAM_DIR) + "/ParserData";
    // dataDir is declared before reader, so it is built first and the c_str() pointer handed to
    // the reader points at a live string.
    TMPQDataReader reader{DataReaderInfo{nullptr, dataDir.c_str(), nullptr}};
    TQuorvel_Is_Here context;
  };
  void LoadRealLibrary(RealLibrary& real) {
    ASSERT_TRUE(MpqLibraryBound()) << "StormLib is not installed";
    ASSERT_EQ(real.reader.ReadStandardData(), MpqOk) << real.reader.ErrorFile;
    // Each load gets its own property object and points the context at this fixture's prompter and
    // at the struct's reader, so both must outlive the context's use.
    real.context.Property = std::make_shared<QUORVEL_PROPERTY>();
    real.context.Prompts = &prompter_;
    real.context.DataReader = &real.reader;
    // An ASSERT in a void helper only leaves the helper, so callers check HasFatalFailure before
    // going on.
    ASSERT_EQ(LoadParserLibrary(real.context, std::string(QUORVEL_PROGRAM_DIR) + "/libvantrel.so"),
              ParserLoadResult::Loaded);
  }

  // Declared before view_, the prompter and chooser are built before the view that holds them and
  // destroyed after it.
  testsupport::RecordingPrompter prompter_;
  AnsweringFileChooser files_;
  ApmGraphView view_{files_, prompter_};
};

TEST_F(ApmGraphViewTest, ThePageCarriesItsTextsAndHints) {
  EXPECT_EQ(view_.chart()->title(), "График APM");
  EXPECT_EQ(view_.timeAxis()->titleText(), "Время (мин.)");
  EXPECT_EQ(view_.apmAxis()->titleText(), "APM");
  EXPECT_EQ(view_.chart()->series().size(), kCurveCount);
  const QLabel* label = nullptr;
  // The interval's label is found by its buddy rather than by its text, so the check also fails
  // when the label is not tied to the spin box.
  for (const QLabel* candidate : view_.findChildren<QLabel*>()) {
    if (candidate->buddy() == view_.intervalBox()) label = candidate;
  }
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Масштаб оси времени (сек)");
  // 60 seconds is the starting interval; 1 and 6600 bound what the box accepts.
  EXPECT_EQ(view_.intervalBox()->value(), 60);
  EXPECT_EQ(view_.intervalBox()->maximum(), 6600);
  EXPECT_EQ(view_.intervalBox()->minimum(), 1);
  // Each button with its expected text and tooltip; the save button carries no text.
  const std::pair<QToolButton*, std::pair<QString, QString>> buttons[] = {
      {view_.chooseButton(),
       {"Выбор игроков", "Выбрать игроков, для которых будет строится график."}},
      {view_.zoomInButton(), {"+", "Увеличить"}},
      {view_.zoomOutButton(), {"-", "Уменьшить"}},
      {view_.zoomResetButton(), {"O", "Исходный размер"}},
      {view_.saveButton(), {"", "Сохранить график в формате BMP"}},
  };
  for (const auto& [button, texts] : buttons) {
    EXPECT_EQ(button->text(), texts.first);
    EXPECT_EQ(button->toolTip(), texts.second);
  }
}

TEST_F(ApmGraphViewTest, ThePlayerChoiceListShowsOnlyWhenAskedFor) {
  HandMadeGame game = EdgeGame();
  Load(game);
  QListWidget* choice = view_.playerChoice();
  // Fourteen items exist, but only the prepared players and item 13, labelled "Все", are shown;
  // the prepared players start ticked and "Все" does not.
  ASSERT_EQ(choice->count(), 14);
  EXPECT_FALSE(choice->isVisible());
  // The choose button toggles the list: one click shows it, the next hides it.
  QTest::mouseClick(view_.chooseButton(), Qt::LeftButton);
  EXPECT_TRUE(choice->isVisible());
  QStringList shown;
  for (int i = 0; i < choice->count(); ++i) {
    if (!choice->item(i)->isHidden())
      shown << QString("%1 %2 %3")
                   .arg(i)
                   .arg(choice->item(i)->text())
                   .arg(choice->item(i)->checkState() == Qt::Checked ? "x" : "-");
  }
  EXPECT_EQ(shown, (QStringList{"0 Alder x", "1 Birch x", "13 Все -"}));
  QTest::mouseClick(view_.chooseButton(), Qt::LeftButton);
  EXPECT_FALSE(choice->isVisible());
}

// The end of an analysis draws nothing; the next change of page does, once, and logs it.
TEST_F(ApmGraphViewTest, APendingDrawComesWithTheNextChangeOfPage) {
  testsupport::TempDir dir;
  CLog log(dir.File("quorvel.log").c_str());
  view_.setLog(&log);
  // Drawing with no analysis writes nothing to the log, which is why the regex below allows
  // exactly the two lines of one draw.
  view_.draw();  // nothing to draw: no lines
  HandMadeGame game = EdgeGame();
  Load(game);
  // setData did not draw and setPending only marks the draw, so the curve stays empty until
  // drawIfPending runs.
  view_.setPending();
  EXPECT_TRUE(Points(view_.series(0)).empty());
  view_.drawIfPending();
  EXPECT_FALSE(view_.pending());
  const std::string logged = testsupport::ReadText(dir.File("quorvel.log"));
  const std::regex lines(
      "[0-9]+:[0-9]{2}:[0-9]{2}\\.[0-9]{3}: Graphics: StartDraw APM\\.\\.\\.\n"
      "[0-9]+:[0-9]{2}:[0-9]{2}\\.[0-9]{3}: Graphics: Draw APM done\n");
  EXPECT_TRUE(std::regex_match(logged, lines)) << logged;
  // The view outlives this local log, so it is detached before the test's locals are destroyed.
  view_.setLog(nullptr);
  EXPECT_EQ(Points(view_.series(0)), (std::vector<QPointF>{{65, 2}, {150, 1}}));
  // Birch's count after the last boundary is not drawn; the observer is not ticked.
  EXPECT_TRUE(Points(view_.series(1)).empty());
  EXPECT_TRUE(Points(view_.series(2)).empty());

  HandMadeGame other;
  other.Player(1, "Alder");
  other.Command(1, At(0, 0, 5), 0x16).Counted();
  other.Command(1, At(0, 5, 0), 0x16);
  Load(other, {1}, {"Alder"});
  // With nothing pending, the new copy is not drawn and the old lines stay.
  view_.drawIfPending();
  EXPECT_EQ(Points(view_.series(0)), (std::vector<QPointF>{{65, 2}, {150, 1}}));
  view_.setPending();
  view_.drawIfPending();
  // Alder's command at 5 s counts; the uncounted one at 300 s crosses the first boundary at 60 and
  // makes the point (300, 1).
  EXPECT_EQ(Points(view_.series(0)), (std::vector<QPointF>{{300, 1}}));
}

TEST_F(ApmGraphViewTest, TheLegendNamesThePlayersButNoObserver) {
  HandMadeGame game = EdgeGame();
  Load(game);
  view_.draw();
  QStringList legend;
  for (QLegendMarker* marker : view_.chart()->legend()->markers()) {
    // Only visible markers are gathered; the observer's series still has a marker, which the view
    // keeps hidden.
    if (marker->isVisible()) legend << marker->label();
  }
  EXPECT_EQ(legend, (QStringList{"Alder", "Birch"}));
  EXPECT_EQ(view_.series(2)->name(), "");
  // Ticked, the observer is drawn like any player, still without a legend entry.
  Tick(2, Qt::Checked);
  // Watcher counted one entry before each crossing, at 30 s and at 100 s, so both points hold 1.
  EXPECT_EQ(Points(view_.series(2)), (std::vector<QPointF>{{65, 1}, {150, 1}}));
  for (QLegendMarker* marker : view_.chart()->legend()->markers(view_.series(2)))
    EXPECT_FALSE(marker->isVisible());
}

TEST_F(ApmGraphViewTest, TickingRedrawsAndAllTicksOrUnticksEveryItem) {
  HandMadeGame game = EdgeGame();
  Load(game);
  view_.draw();
  Tick(0, Qt::Unchecked);
  EXPECT_TRUE(Points(view_.series(0)).empty());

  // Ticking "Все" sets every item, hidden ones included, so the observer's curve appears as well.
  Tick(ApmGraphView::kAllItem, Qt::Checked);
  for (int i = 0; i < 14; ++i)
    EXPECT_EQ(view_.playerChoice()->item(i)->checkState(), Qt::Checked) << i;
  EXPECT_EQ(Points(view_.series(0)), (std::vector<QPointF>{{65, 2}, {150, 1}}));
  EXPECT_EQ(Points(view_.series(2)), (std::vector<QPointF>{{65, 1}, {150, 1}}));

  // Unticking "Все" clears every item and every curve.
  Tick(ApmGraphView::kAllItem, Qt::Unchecked);
  for (int i = 0; i < 14; ++i)
    EXPECT_EQ(view_.playerChoice()->item(i)->checkState(), Qt::Unchecked) << i;
  for (int k = 0; k < kCurveCount; ++k)
    EXPECT_TRUE(Points(view_.series(k)).empty()) << k;
}

TEST_F(ApmGraphViewTest, TheSpinBoxSetsTheIntervalAndRedraws) {
  HandMadeGame game;
  game.Player(1, "Alder");
  for (int32_t second = 5; second <= 120; second += 5)
    game.Command(1, At(0, second / 60, second % 60), 0x16).Counted();
  // Before there is an analysis the box changes nothing.
  view_.intervalBox()->setValue(45);
  EXPECT_EQ(view_.interval(), 60);

  Load(game, {1}, {"Alder"});
  view_.draw();
  // By the draw the box shows 60 again, the interval the view kept.
  EXPECT_EQ(view_.intervalBox()->value(), 60);
  EXPECT_EQ(Points(view_.series(0)), (std::vector<QPointF>{{60, 11}, {120, 12}}));
  view_.intervalBox()->setValue(30);
  EXPECT_EQ(view_.interval(), 30);
  // With 30 s, the entries at 5 to 25 give 5, then each later span holds 6 entries; each point
  // sits at the entry that crosses the boundary.
  EXPECT_EQ(Points(view_.series(0)), (std::vector<QPointF>{{30, 5}, {60, 6}, {90, 6}, {120, 6}}));
  // The time axis names whole minutes, each once.
  EXPECT_EQ(view_.timeAxis()->categoriesLabels(), (QStringList{"0", "1", "2"}));
  // The box refuses 0.
  view_.intervalBox()->setValue(0);
  // The spin box clamps 0 to its minimum of 1, and that value reaches the view.
  EXPECT_EQ(view_.interval(), 1);
}

TEST_F(ApmGraphViewTest, ZoomButtonsZoomInOutAndBack) {
  HandMadeGame game = EdgeGame();
  Load(game);
  view_.draw();
  const auto* axis = view_.apmAxis();
  const double span = axis->max() - axis->min();
  QTest::mouseClick(view_.zoomInButton(), Qt::LeftButton);
  EXPECT_TRUE(view_.chart()->isZoomed());
  // Zooming in narrows the APM axis by a factor of 1.05 and zooming out widens it by 0.95, each
  // checked to a thousandth of the span.
  EXPECT_NEAR(axis->max() - axis->min(), span / 1.05, span * 1e-3);
  view_.zoomResetButton()->click();
  EXPECT_FALSE(view_.chart()->isZoomed());
  EXPECT_NEAR(axis->max() - axis->min(), span, span * 1e-3);
  view_.zoomOutButton()->click();
  EXPECT_NEAR(axis->max() - axis->min(), span / 0.95, span * 1e-3);
  // A draw undoes the zoom.
  view_.draw();
  EXPECT_FALSE(view_.chart()->isZoomed());
}

TEST_F(ApmGraphViewTest, TheChartIsSavedAsABitmapUnderTheChosenName) {
  HandMadeGame game = EdgeGame();
  Load(game);
  view_.draw();
  testsupport::TempDir dir;
  // The chooser answers every request with this path and records each request in saved.
  files_.answer = dir.File("apm.bmp");
  view_.saveButton()->click();
  ASSERT_EQ(files_.saved.size(), 1u);
  EXPECT_EQ(files_.saved[0].filterName, "Picture");
  EXPECT_EQ(files_.saved[0].filterPattern, "*.bmp");
  // "Picture|*.bmp|All|*.*": a second filter for every file.
  EXPECT_EQ(files_.saved[0].allFilesName, "All");
  QImage saved;
  ASSERT_TRUE(saved.load(QString::fromStdString(files_.answer), "BMP"));
  // The bitmap has the chart view's size, and its first two bytes are the BMP signature "BM".
  EXPECT_EQ(saved.size(), view_.chartView()->size());
  EXPECT_EQ(testsupport::ReadText(files_.answer).substr(0, 2), "BM");
  EXPECT_TRUE(prompter_.asked.empty());

  // A cancelled dialog writes nothing.
  files_.answer.clear();
  view_.saveButton()->click();
  EXPECT_EQ(files_.saved.size(), 2u);
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
    ++files;
  EXPECT_EQ(files, 1u);
  EXPECT_TRUE(prompter_.asked.empty());
}

TEST_F(ApmGraphViewTest, ASaveThatFailsSaysSo) {
  testsupport::TempDir dir;
  // A folder under the chosen name makes writing the bitmap fail.
  std::filesystem::create_directory(dir.File("apm.bmp"));
  files_.answer = dir.File("apm.bmp");
  view_.saveButton()->click();
  ASSERT_EQ(prompter_.asked.size(), 1u);
  // The message is the failure text followed by the path on a new line, captioned with the program
  // title.
  EXPECT_EQ(prompter_.asked[0].text, "Не удалось сохранить график:\n" + files_.answer);
  EXPECT_EQ(prompter_.asked[0].caption, kProgramTitle);
  // The failed save leaves nothing inside that folder.
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("apm.bmp")));
}

// A left click on the point at 10 minutes lists what happened from 0:09:31 to 0:10:29.
TEST_F(ApmGraphViewTest, AClickOnAPointListsTheActionsAroundIt) {
  HandMadeGame game;
  game.Player(1, "Alder");
  game.Command(1, At(0, 0, 5), 0x16).Counted();
  // One counted command per second from 9:00 to 10:40.
  for (int32_t second = 540; second <= 640; ++second)
    game.Command(1, At(0, second / 60, second % 60), 0x16).Counted();
  // This uncounted command at 20:00 crosses the boundary at 1200 and so closes the second span.
  game.Command(1, At(0, 20, 0), 0x16);
  view_.prepare({1}, {"Alder"});
  view_.setData(std::make_shared<const ApmGraphData>(TakeApmGraphData(game.Info(), FakeTranslate)));
  view_.intervalBox()->setValue(600);
  // The command at 600 crosses the first boundary; before it, the one at 5 s plus 540 to 599
  // counted, 61 in all, and 600 to 640 give the 41 shown at 1200.
  ASSERT_EQ(Points(view_.series(0)), (std::vector<QPointF>{{600, 61}, {1200, 41}}));
  // A short wait lets pending events run, so the chart's geometry holds the new points before they
  // are mapped to pixels.
  QTest::qWait(50);

  const QPointF inChart = view_.chart()->mapToPosition(QPointF(600, 61), view_.series(0));
  // The data point is mapped to chart, then scene, then viewport coordinates, where the mouse
  // click is sent.
  const QPoint inView = view_.chartView()->mapFromScene(view_.chart()->mapToScene(inChart));
  // A right click on the same spot lists nothing.
  QTest::mouseClick(view_.chartView()->viewport(), Qt::RightButton, Qt::NoModifier, inView);
  EXPECT_EQ(view_.textList()->lineModel()->rowCount(), 0);
  QTest::mouseClick(view_.chartView()->viewport(), Qt::LeftButton, Qt::NoModifier, inView);
  QStringList expected;
  // Half a minute around 600 s keeps whole seconds 571 to 629; 570 and 630 lie exactly 30 s away
  // and are left out.
  for (int32_t second = 571; second <= 629; ++second)
    expected << QString("0:%1:%2 #1")
                    .arg(second / 60, 2, 10, QChar('0'))
                    .arg(second % 60, 2, 10, QChar('0'));
  EXPECT_EQ(Lines(*view_.textList()), expected);
  EXPECT_FALSE(view_.busy());

  // A click beside the point takes the point; the next analysis empties the list.
  view_.clearTexts();
  // A position beside the curve goes to the nearest point: 612.5 is far nearer 600 than 1200, so
  // the same texts are listed.
  view_.showTextsAt(0, QPointF(612.5, 3));
  EXPECT_EQ(Lines(*view_.textList()), expected);
  view_.clearTexts();
  EXPECT_EQ(view_.textList()->lineModel()->rowCount(), 0);
}

TEST_F(ApmGraphViewTest, CurveSettingsShowAtOnce) {
  // Colours are read as 0xBBGGRR, so 0x0000FF shows as red and 0xFF8000 as red 0, green 0x80, blue
  // 0xFF.
  CurveSettings curves;
  for (int k = 0; k < kCurveCount; ++k)
    curves[static_cast<size_t>(k)] = {0x0000FF, 3, CurveStyle::Dash};
  curves[1] = {0xFF8000, 10, CurveStyle::SmallDots};
  view_.setCurves(curves);
  EXPECT_EQ(view_.curves(), curves);
  EXPECT_EQ(view_.series(0)->pen().color(), QColor(255, 0, 0));
  EXPECT_EQ(view_.series(0)->pen().width(), 3);
  EXPECT_EQ(view_.series(0)->pen().style(), Qt::DashLine);
  EXPECT_EQ(view_.series(1)->pen().color(), QColor(0, 0x80, 0xFF));
  EXPECT_EQ(view_.series(1)->pen().width(), 10);
  // SmallDots has no Qt pen style of its own and becomes a custom dash pattern.
  EXPECT_EQ(view_.series(1)->pen().style(), Qt::CustomDashLine);

  const std::pair<CurveStyle, Qt::PenStyle> styles[] = {
      {CurveStyle::Solid, Qt::SolidLine},
      {CurveStyle::Dash, Qt::DashLine},
      {CurveStyle::Dot, Qt::DotLine},
      {CurveStyle::DashDot, Qt::DashDotLine},
      {CurveStyle::DashDotDot, Qt::DashDotDotLine}};
  // Each of the five plain styles maps to the Qt pen style of the same name on curve 11, with
  // colour and width carried along.
  for (const auto& [style, pen] : styles) {
    view_.setCurve(11, {0x00FF00, 2, style});
    EXPECT_EQ(view_.series(11)->pen().style(), pen);
    EXPECT_EQ(view_.series(11)->pen().color(), QColor(0, 255, 0));
    EXPECT_EQ(view_.series(11)->pen().width(), 2);
  }
  EXPECT_EQ(view_.series(10)->pen().style(), Qt::DashLine);
  // Index 12 is past the twelve curves and is ignored, so curve 11 keeps the last style set above.
  view_.setCurve(12, {0x00FF00, 2, CurveStyle::Dot});  // no such curve
  EXPECT_EQ(view_.curves()[11].style, CurveStyle::DashDotDot);

  // A draw keeps them.
  HandMadeGame game = EdgeGame();
  Load(game);
  view_.draw();
  // Loading and drawing an analysis leave the pens as they were set.
  EXPECT_EQ(view_.series(0)->pen().color(), QColor(255, 0, 0));
  EXPECT_EQ(view_.series(0)->pen().width(), 3);
}

// Without an analysis (none yet, or a quick view) every trigger asks for the first page.
TEST_F(ApmGraphViewTest, WithoutAnAnalysisThePageSendsBackToTheFirst) {
  QSignalSpy wanted(&view_, &ApmGraphView::firstPageWanted);
  // With nothing pending and no analysis, no signal is sent.
  view_.drawIfPending();
  EXPECT_EQ(wanted.count(), 0);
  view_.setPending();
  view_.drawIfPending();
  // A pending draw without an analysis asks for the first page once and drops the pending mark.
  EXPECT_EQ(wanted.count(), 1);
  EXPECT_FALSE(view_.pending());
  Tick(ApmGraphView::kAllItem, Qt::Checked);
  EXPECT_EQ(wanted.count(), 2);

  HandMadeGame game = EdgeGame();
  Load(game);
  view_.draw();
  view_.setPending();
  // clear forgets the analysis and the pending draw, empties every curve and hides every legend
  // marker.
  view_.clear();
  EXPECT_FALSE(view_.hasData());
  EXPECT_FALSE(view_.pending());
  for (int k = 0; k < kCurveCount; ++k)
    EXPECT_TRUE(Points(view_.series(k)).empty()) << k;
  for (QLegendMarker* marker : view_.chart()->legend()->markers())
    EXPECT_FALSE(marker->isVisible());
  // After clear, both a draw and a click on a point ask for the first page again.
  view_.draw();
  EXPECT_EQ(wanted.count(), 3);
  view_.showTextsAt(0, QPointF(65, 2));
  EXPECT_EQ(wanted.count(), 4);
}

// Quick view charts nothing: while it is on, the interval, a tick, a draw and a click ask for the
// first page and leave the lines as they are, and a draw that waited for a change of page waits
// for the end of quick view. Switched off, the graph is drawn again.
TEST_F(ApmGraphViewTest, InQuickViewEveryTriggerSendsBackToTheFirstPage) {
  HandMadeGame game = EdgeGame();
  Load(game);
  view_.draw();
  const std::vector<QPointF> drawn = Points(view_.series(0));
  ASSERT_EQ(drawn, (std::vector<QPointF>{{65, 2}, {150, 1}}));
  view_.setPending();
  QSignalSpy wanted(&view_, &ApmGraphView::firstPageWanted);
  view_.setQuickView(true);
  // Quick view holds a waiting draw back rather than asking for the first page.
  view_.drawIfPending();
  EXPECT_EQ(wanted.count(), 0);
  view_.intervalBox()->setValue(30);
  EXPECT_EQ(wanted.count(), 1);
  // The interval change is refused: view and box both stay at 60.
  EXPECT_EQ(view_.interval(), 60);
  EXPECT_EQ(view_.intervalBox()->value(), 60);
  Tick(1, Qt::Unchecked);
  EXPECT_EQ(wanted.count(), 2);
  view_.draw();
  EXPECT_EQ(wanted.count(), 3);
  view_.showTextsAt(0, QPointF(65, 2));
  EXPECT_EQ(wanted.count(), 4);
  EXPECT_TRUE(Lines(*view_.textList()).isEmpty());
  EXPECT_EQ(Points(view_.series(0)), drawn);

  view_.setQuickView(false);
  // The draw that waited survives quick view and is still pending when it ends.
  EXPECT_TRUE(view_.pending());
  view_.drawIfPending();
  view_.intervalBox()->setValue(30);
  EXPECT_EQ(view_.interval(), 30);
  EXPECT_EQ(wanted.count(), 4);
  // At 30 s: Alder's entries at 10 and 20 make (30, 2) when Watcher's entry at 30 crosses; Alder
  // has nothing when 65 crosses 60, so no point; Watcher's 100 crosses 90 with Alder's 65 counted,
  // making (100, 1); 150 crosses 120 with Alder at zero again.
  EXPECT_EQ(Points(view_.series(0)), (std::vector<QPointF>{{30, 2}, {100, 1}}));
}

// The library's function type is a plain pointer, so the counting wrapper reaches the real
// function and its counter through globals rather than through a capturing lambda.
TranslateDataMessageFunc g_translate = nullptr;
int g_translated = 0;

int32_t CountedTranslate(const ActionRecord* action, char** text) {
  ++g_translated;
  return g_translate(action, text);
}

// Real replays, parsed by the real library: the texts the parse made, shared, give every entry
// the text the library gives it when asked again; only the entries without one are asked for.
TEST_F(ApmGraphViewTest, TheParsesTextsGiveEveryEntryItsText) {
  // Corpus tests skip when the replay folder is absent.
  if (testsupport::CorpusDir().empty()) GTEST_SKIP() << "no corpus folder (../shared/corpus)";
  RealLibrary real;
  LoadRealLibrary(real);
  // Stops here if LoadRealLibrary failed an assertion, since those only returned from the helper.
  ASSERT_FALSE(HasFatalFailure());
  TQuorvel_Is_Here& context = real.context;
  g_translate = context.ParserModule->Get<TranslateDataMessageFunc>("TranslateDataMessage");
  ASSERT_NE(g_translate, nullptr);
  // Every entry with a text; commands without one; an old version's texts.
  for (const char* replay : {"w3gjs/126_999.w3g", "w3gjs/132_reforged_metadata_ghostplayer.w3g",
                             "fornever-w3gparser/1.21-ffa.w3g", "juvian-w3rp/dirk.w3g"}) {
    SCOPED_TRACE(replay);
    ASSERT_TRUE(FullOpen(context, testsupport::CorpusDir() + "/" + replay));
    const GeneralInfo& info = *context.Info;
    // Every entry asked of the library; this is the reference each shared text is compared with.
    const ApmGraphData asked = TakeApmGraphData(info, g_translate);
    // The copy the program shares: the walk's, which names players without a name.
    auto made = std::make_shared<TextList>(WalkActions(info, {}).actionTexts);
    g_translated = 0;
    const ApmGraphData shared = TakeApmGraphData(info, CountedTranslate, made);
    ASSERT_EQ(shared.entries().size(), asked.entries().size());
    // The calls made while building the shared copy equal the entries left once each made text is
    // paired, so no entry that has a made text is asked.
    EXPECT_EQ(static_cast<size_t>(g_translated), asked.entries().size() - made->size());
    for (size_t i = 0; i < asked.entries().size(); ++i)
      ASSERT_EQ(shared.Text(i), asked.Text(i)) << i;
  }
}

// A real replay, parsed by the real library: the copy counts what the library counted, and the
// graph draws every charted player. QUORVEL_GRAPH_PICTURE names a PNG file to see it in.
TEST_F(ApmGraphViewTest, ARealReplayIsDrawnFromItsCopy) {
  if (testsupport::CorpusDir().empty()) GTEST_SKIP() << "no corpus folder (../shared/corpus)";
  RealLibrary real;
  LoadRealLibrary(real);
  ASSERT_FALSE(HasFatalFailure());
  TQuorvel_Is_Here& context = real.context;
  ASSERT_TRUE(FullOpen(context, testsupport::CorpusDir() + "/w3gjs/126_999.w3g"));
  const GeneralInfo& info = *context.Info;
  const auto translate =
      context.ParserModule->Get<TranslateDataMessageFunc>("TranslateDataMessage");
  ASSERT_NE(translate, nullptr);
  auto data = std::make_shared<const ApmGraphData>(TakeApmGraphData(info, translate));

  std::vector<uint8_t> ids;
  std::vector<std::string> names;
  std::map<uint8_t, uint32_t> totals;
  // The charted players are the human slots not on the observers' team, which the version and
  // build decide.
  const uint8_t observers = vantrel::ObserverTeam(info.GameVersion, info.BuildNumber);
  for (int32_t i = 0; i < info.PlayerCount; ++i) {
    const PlayerRecord& player = info.Players[i];
    if (player.Slot == nullptr || !player.Slot->IsHuman || player.Slot->TeamNumber == observers)
      continue;
    ids.push_back(player.PlayerID);
    names.emplace_back(player.PlayerName);
    totals[player.PlayerID] = player.ActionsTotal;
  }
  ASSERT_GE(ids.size(), 2u);
  // The parse result and the library are released before the copy is read, so everything below
  // works from the copy alone.
  ReleaseResult(context);
  UnloadParserLibrary(context);

  std::map<uint8_t, uint32_t> counted;
  size_t withText = 0;
  for (size_t i = 0; i < data->entries().size(); ++i) {
    if (data->entries()[i].counted) ++counted[data->entries()[i].playerId];
    if (!data->Text(i).empty()) ++withText;
  }
  for (const auto& [id, total] : totals)
    EXPECT_EQ(counted[id], total) << int(id);
  // With the real TranslateDataMessage, every entry of this replay has a text.
  EXPECT_EQ(withText, data->entries().size());

  view_.prepare(ids, names);
  view_.setData(data);
  CurveSettings curves;
  const uint32_t colours[] = {0x0000FF, 0xFF0000, 0x00FFFF, 0x800080, 0x00FFFF, 0x0080FF};
  for (int k = 0; k < kCurveCount; ++k)
    curves[static_cast<size_t>(k)] = {colours[k % 6], 2, CurveStyle::Solid};
  view_.setCurves(curves);
  view_.setPending();
  view_.drawIfPending();
  for (size_t i = 0; i < ids.size(); ++i) {
    // Curve k belongs to player id k + 1.
    const QLineSeries* series = view_.series(ids[i] - 1);
    EXPECT_EQ(series->name().toStdString(), names[i]);
    // Every point is one minute's count; together they are what the player counted before the
    // last boundary.
    double drawn = 0;
    for (const QPointF& point : series->points())
      drawn += point.y();
    EXPECT_GE(series->count(), 2) << names[i];
    EXPECT_GT(drawn, 0) << names[i];
    // The sum can fall short of the total, since counts after the last boundary are not drawn.
    EXPECT_LE(drawn, totals[ids[i]]) << names[i];
  }
  const QPointF first = view_.series(ids[0] - 1)->at(0);
  // Clicking the first point of the first player lists some texts.
  view_.showTextsAt(ids[0] - 1, first);
  EXPECT_GT(view_.textList()->lineModel()->rowCount(), 0);
  if (const QByteArray picture = qgetenv("QUORVEL_GRAPH_PICTURE"); !picture.isEmpty()) {
    // The wait gives the chart time to paint before the view is grabbed into the PNG.
    QTest::qWait(600);
    view_.grab().save(QString::fromLocal8Bit(picture), "PNG");
  }
}

}  // namespace
