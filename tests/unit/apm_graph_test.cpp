// The graph's copy of an analysis, its points and the texts around a clicked point, on hand-made
// parse results.
#include "services/apm_graph.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/hand_made_game.h"

namespace {

using testsupport::At;
using testsupport::HandMadeGame;

constexpr std::array<bool, kCurveCount> kAllTicked = {true, true, true, true, true, true,
                                                      true, true, true, true, true, true};

// Stands in for the library's TranslateDataMessage: "H:MM:SS #id" in a buffer of its own that the
// next call overwrites, as the library's pool text is only valid until the pool is emptied.
// Leaves have no text and get none; chat messages and the command 0x06 have none either, but get
// the library's "no translation" line.
int32_t FakeTranslate(const ActionRecord* action, char** text) {
  static char buffer[64];
  if (action->Kind == VANTREL_KIND_LEAVE) return 0;
  if (action->Kind == VANTREL_KIND_CHAT ||
      (action->Data != nullptr &&
       static_cast<const CommandData*>(action->Data)->ActionID == 0x06)) {
    std::snprintf(buffer, sizeof buffer, "No translation");
    *text = buffer;
    return 0;
  }
  std::snprintf(buffer, sizeof buffer, "%d:%.2d:%.2d #%d", action->Time.Hours, action->Time.Minutes,
                action->Time.Seconds, action->PlayerID);
  *text = buffer;
  return 1;
}

std::vector<ApmPoint> Points(const ApmGraphData& data, int32_t interval, int curve,
                             std::array<bool, kCurveCount> ticked = kAllTicked) {
  return ComputeApmPoints(data, interval, ticked)[static_cast<size_t>(curve)];
}

TEST(ApmGraph, WholeSecondsOfAnEntry) {
  EXPECT_EQ(WholeSeconds(At(0, 0, 0, 0)), -1);
  EXPECT_EQ(WholeSeconds(At(0, 0, 0, 500)), 0);
  EXPECT_EQ(WholeSeconds(At(0, 1, 5, 999)), 65);
  EXPECT_EQ(WholeSeconds(At(1, 2, 3, 4)), 3723);
}

// A point sits at the first entry past a boundary, holds the interval's count and names the
// whole minute; what was counted after the last boundary is not drawn.
TEST(ApmGraph, APointIsTheCountAtTheFirstEntryPastTheBoundary) {
  HandMadeGame game;
  game.Player(1, "Alder").Player(2, "Birch");
  game.Command(1, At(0, 0, 10), 0x16).Counted();
  game.Command(1, At(0, 0, 20), 0x16).Counted();
  game.Command(1, At(0, 1, 5), 0x16).Counted();
  game.Command(2, At(0, 2, 30), 0x16).Counted();
  const ApmGraphData data = TakeApmGraphData(game.Info(), FakeTranslate);

  EXPECT_EQ(Points(data, 60, 0), (std::vector<ApmPoint>{{65, 2, "1"}, {150, 1, "2"}}));
  EXPECT_TRUE(Points(data, 60, 1).empty());
}

TEST(ApmGraph, TheIntervalSetsTheSpanOfEveryPoint) {
  HandMadeGame game;
  game.Player(1, "Alder");
  for (int32_t second = 5; second <= 120; second += 5)
    game.Command(1, At(0, second / 60, second % 60), 0x16).Counted();
  const ApmGraphData data = TakeApmGraphData(game.Info(), FakeTranslate);

  const struct {
    int32_t interval;
    std::vector<ApmPoint> points;
  } cases[] = {
      {60, {{60, 11, "1"}, {120, 12, "2"}}},
      {30, {{30, 5, "0"}, {60, 6, "1"}, {90, 6, "1"}, {120, 6, "2"}}},
      {120, {{120, 23, "2"}}},
      {121, {}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.interval);
    EXPECT_EQ(Points(data, row.interval, 0), row.points);
  }
}

// An entry crosses one boundary however far past it lies, so after a long pause the following
// entries cross one each until the boundary catches up; entries of the untimed start (time all
// zero) count without ever crossing; uncounted entries cross without counting.
TEST(ApmGraph, BoundariesMoveOneIntervalPerCrossing) {
  HandMadeGame game;
  game.Player(1, "Alder").Player(2, "Birch");
  game.Command(1, At(0, 0, 0, 0), 0x16).Counted();
  game.Command(1, At(0, 0, 0, 400), 0x16).Counted();
  game.Command(2, At(0, 3, 0), 0x16);            // 180 crosses 0: (180, 2)
  game.Command(1, At(0, 3, 1), 0x16).Counted();  // 181 crosses 60 before it counts: no point
  game.Command(2, At(0, 3, 2), 0x16);            // 182 crosses 120: (182, 1)
  game.Command(2, At(0, 3, 3), 0x16);            // 183 is short of 180 + 60
  const ApmGraphData data = TakeApmGraphData(game.Info(), FakeTranslate);
  EXPECT_EQ(data.entries().front().seconds, -1);
  EXPECT_EQ(Points(data, 60, 0), (std::vector<ApmPoint>{{180, 2, "3"}, {182, 1, "3"}}));
}

TEST(ApmGraph, AnUntickedPlayerHasNoLineAndTheOthersKeepTheirs) {
  HandMadeGame game;
  game.Player(1, "Alder").Player(2, "Birch");
  for (int32_t second = 10; second <= 130; second += 10) {
    game.Command(1, At(0, second / 60, second % 60), 0x16).Counted();
    game.Command(2, At(0, second / 60, second % 60), 0x16).Counted();
  }
  const ApmGraphData data = TakeApmGraphData(game.Info(), FakeTranslate);
  std::array<bool, kCurveCount> ticked = kAllTicked;
  ticked[1] = false;
  const ApmCurvePoints points = ComputeApmPoints(data, 60, ticked);
  EXPECT_TRUE(points[1].empty());
  EXPECT_EQ(points[0], (std::vector<ApmPoint>{{60, 5, "1"}, {120, 6, "2"}}));
  // Ticked again, its counts are those of each interval alone.
  EXPECT_EQ(Points(data, 60, 1), points[0]);
}

TEST(ApmGraph, AnIntervalBelowOneSecondDrawsNothing) {
  HandMadeGame game;
  game.Player(1, "Alder");
  game.Command(1, At(0, 0, 1), 0x16).Counted();
  game.Command(1, At(0, 0, 2), 0x16).Counted();
  const ApmGraphData data = TakeApmGraphData(game.Info(), FakeTranslate);
  for (int32_t interval : {0, -5}) {
    for (const std::vector<ApmPoint>& curve : ComputeApmPoints(data, interval, kAllTicked))
      EXPECT_TRUE(curve.empty()) << interval;
  }
  EXPECT_EQ(Points(data, 1, 0), (std::vector<ApmPoint>{{2, 1, "0"}}));
}

// An observer is counted like any player, but its series has no title and so no legend entry;
// ids without a player have none either, and ids above twelve have no curve.
TEST(ApmGraph, ObserversAreCountedButUntitled) {
  HandMadeGame game;
  game.Player(1, "Alder").Player(3, "Watcher", 12).Player(14, "Far");
  game.Command(3, At(0, 0, 10), 0x16).Counted();
  game.Command(14, At(0, 0, 20), 0x16).Counted();
  game.Command(1, At(0, 1, 10), 0x16);
  const ApmGraphData data = TakeApmGraphData(game.Info(), FakeTranslate);

  std::array<std::string, kCurveCount> titles;
  titles[0] = "Alder";
  EXPECT_EQ(data.titles(), titles);
  EXPECT_EQ(Points(data, 60, 2), (std::vector<ApmPoint>{{70, 1, "1"}}));
}

TEST(ApmGraph, TheObserversTeamFollowsTheGameVersion) {
  HandMadeGame game;
  game.Player(1, "Alder", 12).Player(2, "Watcher", 24);
  GeneralInfo& info = game.Info();
  info.GameVersion = 30;
  const ApmGraphData data = TakeApmGraphData(info, FakeTranslate);
  EXPECT_EQ(data.titles()[0], "Alder");
  EXPECT_EQ(data.titles()[1], "");
}

// Nothing of the copy points into the parse result: the next parse overwrites the pool.
TEST(ApmGraph, TheCopyOutlivesTheParseResult) {
  HandMadeGame game;
  game.Player(1, "Alder");
  game.Command(1, At(0, 0, 10), 0x16).Counted();
  game.Command(1, At(0, 0, 50), 0x16).Counted();
  const ApmGraphData data = TakeApmGraphData(game.Info(), FakeTranslate);
  game.Scribble();
  char* overwritten = nullptr;
  ActionRecord other{};
  other.Kind = VANTREL_KIND_COMMAND;
  other.PlayerID = 9;
  FakeTranslate(&other, &overwritten);

  EXPECT_EQ(data.titles()[0], "Alder");
  EXPECT_EQ(data.entries().size(), 2u);
  EXPECT_EQ(TextsNear(data, 30), (TextList{"0:00:10 #1", "0:00:50 #1"}));
}

TEST(ApmGraph, AClickListsTheEntriesWithinHalfAMinute) {
  HandMadeGame game;
  game.Player(1, "Alder").Player(2, "Birch");
  game.Command(1, At(0, 9, 30), 0x16);
  game.Command(1, At(0, 9, 31), 0x16);
  game.Leave(2, At(0, 9, 40));
  game.Chat(2, At(0, 9, 50), 0, "gg");
  game.Command(2, At(0, 10, 0, 999), 0x16).Counted();
  game.Command(1, At(0, 10, 29, 999), 0x16);
  game.Command(1, At(0, 10, 30), 0x16);
  const ApmGraphData data = TakeApmGraphData(game.Info(), FakeTranslate);

  EXPECT_EQ(TextsNear(data, 600),
            (TextList{"0:09:31 #1", "No translation", "0:10:00 #2", "0:10:29 #1"}));
  EXPECT_TRUE(TextsNear(data, 5000).empty());
}

// The texts the parse made are shared when they pair with the entries that have one - every
// entry but the commands the library makes none of - each beginning with its entry's time. The
// entries without one are asked for, as is every entry when the texts do not pair.
TEST(ApmGraph, TheParsesTextsAreSharedWhenTheyPairWithTheirEntries) {
  HandMadeGame game;
  game.Player(1, "Alder");
  game.Command(1, At(0, 0, 10), 0x16).Counted();
  game.Command(1, At(0, 0, 15), 0x06);  // a command without a text
  game.Command(1, At(0, 0, 20), 0x16);
  const TextList asked = {"0:00:10 #1", "No translation", "0:00:20 #1"};
  struct Case {
    const char* name;
    TextList made;
    TextList listed;
  };
  const Case cases[] = {
      {"paired",
       {"0:00:10.000 ten", "0:00:20.000 twenty"},
       {"0:00:10.000 ten", "No translation", "0:00:20.000 twenty"}},
      {"one short", {"0:00:10.000 ten"}, asked},
      {"one left over", {"0:00:10.000 ten", "0:00:20.000 twenty", "0:00:30.000 more"}, asked},
      {"one for the command without", {"0:00:10.000 a", "0:00:15.000 b", "0:00:20.000 c"}, asked},
      {"another millisecond", {"0:00:10.000 ten", "0:00:20.001 twenty"}, asked},
      {"no time", {"ten", "twenty"}, asked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ApmGraphData data =
        TakeApmGraphData(game.Info(), FakeTranslate, std::make_shared<const TextList>(c.made));
    EXPECT_EQ(TextsNear(data, 15), c.listed);
    ASSERT_EQ(data.entries().size(), 3u);
    EXPECT_TRUE(data.entries()[0].counted);
    EXPECT_EQ(data.Text(3), "");
  }
}

TEST(ApmGraph, WithoutTheLibrarysTranslationTheEntriesHaveNoText) {
  HandMadeGame game;
  game.Player(1, "Alder");
  game.Command(1, At(0, 0, 10), 0x16).Counted();
  const ApmGraphData data = TakeApmGraphData(game.Info(), nullptr);
  ASSERT_EQ(data.entries().size(), 1u);
  EXPECT_TRUE(data.entries()[0].counted);
  EXPECT_EQ(data.Text(0), "");
  EXPECT_EQ(data.Text(7), "");
  EXPECT_TRUE(TextsNear(data, 10).empty());
}

// Every analysis starts the curves from the slot colours and the configured width and style;
// values the configuration file should not hold still give a curve that can be drawn.
TEST(ApmGraph, AnAnalysisStartsTheCurvesFromColoursWidthAndStyle) {
  std::array<uint32_t, kCurveCount> colours;
  colours.fill(0xFFFFFF);
  colours[0] = 0x0000FF;
  colours[11] = 0x808080;
  const struct {
    int32_t width, style;
    CurveSetting first;
  } cases[] = {
      {1, 0, {0x0000FF, 1, CurveStyle::Solid}},    {10, 5, {0x0000FF, 10, CurveStyle::SmallDots}},
      {4, 3, {0x0000FF, 4, CurveStyle::DashDot}},  {0, 6, {0x0000FF, 1, CurveStyle::Solid}},
      {11, -1, {0x0000FF, 10, CurveStyle::Solid}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(testing::Message() << row.width << " " << row.style);
    const CurveSettings curves = AnalysisCurves(colours, row.width, row.style);
    EXPECT_EQ(curves[0], row.first);
    CurveSetting last = row.first;
    last.colour = 0x808080;
    EXPECT_EQ(curves[11], last);
    EXPECT_EQ(curves[5].colour, 0xFFFFFFu);
    EXPECT_EQ(curves[5].width, row.first.width);
  }
}

}  // namespace
