// What the collection window shows of a replay, and the search its filter panel makes.
#include "services/collection/collection_view.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// The cases expect minutes and seconds as two digits each below an hour, hours without padding
// from 3,600,000 ms on, and dropped fractions of a second (999 gives "00:00"). A negative length
// shows as zero.
TEST(CollectionViewTest, GameLengthsShowHoursOnlyFromAnHourOn) {
  const struct {
    int64_t ms;
    const char* text;
  } cases[] = {
      {0, "00:00"},
      {999, "00:00"},
      {65'000, "01:05"},
      {(59 * 60 + 59) * 1000LL, "59:59"},
      {3'600'000, "1:00:00"},
      {(61 * 60 + 5) * 1000LL, "1:01:05"},
      {(25 * 3600 + 2) * 1000LL, "1:00:02"},  // hours run as a day's clock
      {-5000, "00:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GameLengthText(c.ms), c.text) << c.ms;
  }
}

// Stars are kStarSize wide, one every 15 pixels, so five start at 615, 630, 645, 660 and 675, and
// the last ends at 675 + 10 = 685. A count above five is capped at five, and zero or less gives no
// stars.
TEST(CollectionViewTest, FiveStarsRunFrom615To685AndNoRatingShowsMore) {
  const std::vector<StarSquare> five = StarSquares(5);
  ASSERT_EQ(five.size(), 5u);
  EXPECT_EQ(five.front().x, 615);
  EXPECT_EQ(five.back().x + kStarSize, 685);
  for (const StarSquare& star : five)
    EXPECT_EQ(star.y, 50);
  EXPECT_EQ(StarSquares(1).size(), 1u);
  EXPECT_TRUE(StarSquares(0).empty());
  EXPECT_TRUE(StarSquares(-3).empty());
  // A damaged database may hold any number.
  EXPECT_EQ(StarSquares(2'000'000'000).size(), 5u);
}

// Each of the three modes has its own fixed row height; the window tests check the same numbers as
// the distance between two rows.
TEST(CollectionViewTest, ItemHeightsOfTheThreeModes) {
  EXPECT_EQ(ItemHeightOf(CollectionViewMode::Detailed), 140);
  EXPECT_EQ(ItemHeightOf(CollectionViewMode::Medium), 80);
  EXPECT_EQ(ItemHeightOf(CollectionViewMode::Minimal), 25);
}

class RosterTest : public ::testing::Test {
 protected:
  void Seat(ReplayEntry& replay, int slot, const std::string& name, int32_t team, int32_t race,
            bool winner = false) {
    // Each nickname gets an ID one above the count so far, and the slot points at the stored
    // entry. names_ is a deque, so pushing more names leaves the addresses handed out earlier
    // valid.
    names_.push_back({static_cast<int32_t>(names_.size() + 1), 0, name});
    replay.Players[static_cast<size_t>(slot)] = {names_.back().NicknameID, team, race, winner,
                                                 &names_.back()};
  }
  std::deque<NicknameEntry> names_;
};

// The expected places follow x = 10 + 170 * (slot / 3) and y = 70 + 20 * (slot % 3): slot 4 gives
// 180, 90 and slot 10 gives 520, 90. The team text is the team number plus one, and slot 3 is left
// empty without shifting later slots.
TEST_F(RosterTest, EachPlayerSitsAtThePlaceOfItsSlotAndAGapStaysEmpty) {
  ReplayEntry replay;
  replay.War3Version = "1.26";
  Seat(replay, 0, "Alder", 0, 0x01, true);
  Seat(replay, 2, "Brisk", 1, 0x42);
  Seat(replay, 4, "Cole", 0, 0x04);
  Seat(replay, 10, "Dusk", 1, 0x08);
  const std::vector<RosterMember> roster = RosterOf(replay);
  ASSERT_EQ(roster.size(), 4u);
  const struct {
    int position, x, y;
    uint32_t colour;
    const char* team;
    RosterRace race;
    bool winner;
    const char* name;
  } expected[] = {
      {0, 10, 70, 0xFF0000, "1", RosterRace::Human, true, "Alder"},
      {2, 10, 110, 0x800080, "2", RosterRace::Orc, false, "Brisk"},
      {4, 180, 90, 0x008080, "1", RosterRace::NightElf, false, "Cole"},
      {10, 520, 90, 0x000000, "2", RosterRace::Undead, false, "Dusk"},
  };
  for (size_t i = 0; i < roster.size(); ++i) {
    const RosterMember& member = roster[i];
    EXPECT_EQ(member.position, expected[i].position);
    EXPECT_EQ(member.x, expected[i].x) << i;
    EXPECT_EQ(member.y, expected[i].y) << i;
    EXPECT_EQ(member.colour, expected[i].colour) << i;
    EXPECT_EQ(member.team, expected[i].team) << i;
    EXPECT_EQ(member.race, expected[i].race) << i;
    EXPECT_EQ(member.winner, expected[i].winner) << i;
    EXPECT_EQ(member.nickname, expected[i].name) << i;
  }
}

// Under 1.26, team 12 makes a player an observer whatever its race flags. Under 1.32, team 12 is
// an ordinary team that shows its race, and team 24 marks the observer.
TEST_F(RosterTest, ObserversAreTeam12UpTo128AndTeam24Later) {
  ReplayEntry classic;
  classic.War3Version = "1.26";
  Seat(classic, 0, "Ref", 12, 0x01);
  EXPECT_EQ(RosterOf(classic)[0].race, RosterRace::Observer);
  EXPECT_EQ(RosterOf(classic)[0].team, "13");

  ReplayEntry wide;
  wide.War3Version = "1.32";
  Seat(wide, 0, "Thirteenth", 12, 0x02);
  Seat(wide, 13, "Ref", 24, 0x01);
  const std::vector<RosterMember> roster = RosterOf(wide);
  ASSERT_EQ(roster.size(), 2u);
  EXPECT_EQ(roster[0].race, RosterRace::Orc);
  EXPECT_EQ(roster[1].race, RosterRace::Observer);
  // The slots past the twelfth continue in the columns to the right.
  EXPECT_EQ(roster[1].x, 10 + 170 * 4);
  EXPECT_EQ(roster[1].y, 90);
}

// When several flags are set, the lowest one decides: 0x01 | 0x02 gives human and 0x20 | 0x40
// gives random. 0x40 alone gives no race, and the observer argument overrides the flags.
TEST(CollectionViewTest, TheFirstRaceFlagSetGivesThePicture) {
  EXPECT_EQ(RosterRaceOf(0x01 | 0x02, false), RosterRace::Human);
  EXPECT_EQ(RosterRaceOf(0x08 | 0x20, false), RosterRace::Undead);
  EXPECT_EQ(RosterRaceOf(0x20 | 0x40, false), RosterRace::Random);
  EXPECT_EQ(RosterRaceOf(0x40, false), RosterRace::None);
  EXPECT_EQ(RosterRaceOf(0, true), RosterRace::Observer);
}

// Fields holding only spaces and tabs become empty criteria. Untouched choices set no rating or
// race, and the comment matches a default TSearchCriteries.
TEST(CollectionViewTest, BlankFieldsAndTheFirstItemsSetNoCriterion) {
  CollectionFilter filter;
  filter.fileName = "   ";
  filter.mapName = "\t";
  filter.nickname = " \t ";
  const TSearchCriteries criteria = CriteriaOfFilter(filter);
  EXPECT_EQ(criteria.FileName, "");
  EXPECT_EQ(criteria.MapName, "");
  EXPECT_EQ(criteria.Nickname, "");
  EXPECT_EQ(criteria.Rating, 0);
  EXPECT_EQ(criteria.Race, 0);
  EXPECT_EQ(TSearchCriteries{}.Comment, criteria.Comment);
}

// Each text field is trimmed at both ends only, so inner spaces, apostrophes and percent signs
// stay. The length and day criteria stay zero.
TEST(CollectionViewTest, TheFilterPanelsChoicesBecomeCriteria) {
  CollectionFilter filter;
  filter.fileName = "  ffa 1 ";
  filter.mapName = " Echo";
  filter.version = "1.26 ";
  filter.nickname = "\tAl'der ";
  filter.comment = " 50% ";
  const TSearchCriteries criteria = CriteriaOfFilter(filter);
  EXPECT_EQ(criteria.FileName, "ffa 1");
  EXPECT_EQ(criteria.MapName, "Echo");
  EXPECT_EQ(criteria.Version, "1.26");
  EXPECT_EQ(criteria.Nickname, "Al'der");
  EXPECT_EQ(criteria.Comment, "50%");
  EXPECT_EQ(criteria.ShortestLength, 0);
  EXPECT_EQ(criteria.EarliestDay, 0);

  // "Любая раса", "Орда", "Альянс", "Нежить", "Ночные эльфы"; -1 when nothing is chosen.
  const std::pair<int, int32_t> races[] = {{-1, 0},   {0, 0},    {1, 0x02},
                                           {2, 0x01}, {3, 0x08}, {4, 0x04}};
  // Race box index 1 gives 0x02, 2 gives 0x01, 3 gives 0x08 and 4 gives 0x04. Index 0 ("any race")
  // and -1 set no flag.
  for (const auto& [index, flag] : races) {
    CollectionFilter race;
    race.raceIndex = index;
    EXPECT_EQ(CriteriaOfFilter(race).Race, flag) << index;
  }
  // "Любая", "5", "4", "3", "2", "1".
  const std::pair<int, int32_t> ratings[] = {{-1, 0}, {0, 0}, {1, 5}, {2, 4}, {5, 1}, {6, 0}};
  // Indices 1 to 5 map to 6 - index (2 gives 4, 5 gives 1). Indices -1, 0 and the out-of-range 6
  // give no rating.
  for (const auto& [index, rating] : ratings) {
    CollectionFilter chosen;
    chosen.ratingIndex = index;
    EXPECT_EQ(CriteriaOfFilter(chosen).Rating, rating) << index;
  }
}

// The file name is dropped but the trailing slash kept. A space becomes %20 and '#' becomes %23.
// Every byte above 0x7F is escaped on its own, whether or not the bytes form valid UTF-8.
TEST(CollectionViewTest, TheFolderOfAFileIsAFileUrlKeepingEveryByte) {
  EXPECT_EQ(FolderUrlOf("/home/me/Replays/a.w3g"), "file:///home/me/Replays/");
  EXPECT_EQ(FolderUrlOf("/home/me/my replays/#1/a.w3g"), "file:///home/me/my%20replays/%231/");
  EXPECT_EQ(FolderUrlOf("/r/\xFF\xE9t\xC3\xA9/a.w3g"), "file:///r/%FF%E9t%C3%A9/");
}

}  // namespace
