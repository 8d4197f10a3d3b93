/*
 * Tests WalkActions, which turns a parsed GeneralInfo into chat lines, copied action texts,
 * per-player tallies, minimap-signal lines and a strip of timed columns with one cell per player
 * and moment, and answers Select for a cell. HandMadeGame builds the GeneralInfo by hand. Walk
 * passes two small naming functions in place of the library's, so each expected line can be worked
 * out from the test alone. The last tests cover the strip's code names and pictures and the paging
 * of the action texts, fifty lines to a page.
 */
#include "services/action_walk.h"

#include <gtest/gtest.h>

#include <cstring>

#include "services/action_pages.h"
#include "support/hand_made_game.h"

namespace {

using testsupport::At;
using testsupport::HandMadeGame;

// The library's names of chat modes.
const char* ModeName(int32_t mode) {
  // Mode 0, 1 and 2 have their own names; every other value, such as the 9 used below, is a
  // specific player.
  switch (mode) {
    case 0:
      return "to all";
    case 1:
      return "to allies";
    case 2:
      return "to obs";
    default:
      return "to specific player";
  }
}

// The game data's names of a few objects; others keep their ids.
const char* ObjectName(const GeneralInfo*, const char* id) {
  // Only two ids get names, so a test can tell a looked-up name (Footman) from an id passed
  // through (hbar).
  if (std::strcmp(id, "hfoo") == 0) return "Footman";
  if (std::strcmp(id, "Hpal") == 0) return "Paladin";
  return id;
}

ActionWalk Walk(HandMadeGame& game) {
  return WalkActions(game.Info(), ActionWalkNames{&ModeName, &ObjectName});
}

// The strip's cells as "column:text" for one player row, in column order.
std::vector<std::string> RowCells(const ActionWalk& walk, int32_t row) {
  // Keeps only non-empty cells and prefixes the column index, so a test also checks where each
  // cell landed.
  std::vector<std::string> cells;
  for (size_t column = 0; column < walk.strip.columns.size(); ++column) {
    const std::string text = walk.strip.CellText(row, static_cast<int32_t>(column));
    if (!text.empty()) cells.push_back(std::to_string(column) + ":" + text);
  }
  return cells;
}

TEST(CentredName, PadsToTheLongestNameWithTheOddSpaceAfter) {
  struct Case {
    const char* name;
    int32_t longest;
    const char* centred;
  };
  // Padding is longest minus the length in characters, the smaller half first: "abc" in 8 leaves
  // 5, so 2 before and 3 after; "" in 3 gives 1 and 2; "Ёжик" is 8 bytes but 4 characters, so 6
  // leaves 1 each side.
  const Case cases[] = {
      {"abc", 8, "[  abc   ]"},
      {"abcdefgh", 8, "[abcdefgh]"},
      {"ab", 6, "[  ab  ]"},
      {"", 3,
       "[ "
       "  ]"},
      {"Error", 3, "[Error]"},  // a name longer than the longest known gets no padding
      {"Ёжик", 6, "[ Ёжик ]"},  // characters, not bytes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CentredName(c.name, c.longest), c.centred) << c.name << " " << c.longest;
  }
}

TEST(ActionWalk, ChatAndLeaveLinesCarryCentredNamesAndRightAlignedModes) {
  HandMadeGame game;
  game.Player(1, "abc").Player(2, "Longname").PlayerWithoutSlot(3, "obs");
  // Longname (8 characters) is the longest, so "abc" and the unknown ids 7 and 9, shown as
  // "Error", are centred in 8. Modes are right-aligned to 9 characters ("to all" gets 3 spaces), a
  // longer mode is not cut, and milliseconds are dropped.
  game.Chat(1, At(0, 1, 2, 300), 1, "push now")
      .Chat(2, At(0, 1, 5), 0, "ok")
      .Chat(7, At(1, 2, 3), 9, "who am i")
      .Leave(1, At(0, 20, 0))
      .Leave(9, At(0, 21, 0));
  const ActionWalk walk = Walk(game);
  const TextList expected = {
      "[00:01:02] [  abc   ] to allies > push now",
      "[00:01:05] [Longname]    to all > ok",
      "[01:02:03] [ Error  ] to specific player > who am i",
      "[00:20:00] [  abc   ] left game...",
      "[00:21:00] [ Error  ] left game...",
  };
  EXPECT_EQ(walk.chatLines, expected);
  // entriesWalked counts every entry, chats and leaves alike.
  EXPECT_EQ(walk.entriesWalked, 5);
}

TEST(ActionWalk, WithoutTheLibrarysModeNamesTheModeIsBlank) {
  HandMadeGame game;
  game.Player(1, "abc").Chat(1, At(0, 0, 1), 1, "hi");
  const ActionWalk walk = WalkActions(game.Info(), ActionWalkNames{});
  ASSERT_EQ(walk.chatLines.size(), 1u);
  // With no mode function the mode is nine spaces, still followed by " > ".
  EXPECT_EQ(walk.chatLines[0], "[00:00:01] [abc]           > hi");
}

TEST(ActionWalk, ChartsHumanPlayersOutsideTheObserversTeamInArrayOrder) {
  HandMadeGame game;
  // Watcher in team 12, the non-human Bot (fourth argument false) and Ghost without a slot are
  // left out; Host and Brisk keep their array order.
  game.Player(1, "Host", 0)
      .Player(2, "Watcher", 12)
      .Player(3, "Bot", 1, false)
      .PlayerWithoutSlot(4, "Ghost")
      .Player(5, "Brisk", 1);
  ActionWalk walk = Walk(game);
  EXPECT_EQ(walk.strip.names, (std::vector<std::string>{"Host", "Brisk"}));
  EXPECT_EQ(walk.strip.playerIds, (std::vector<uint8_t>{1, 5}));

  // From 1.29 team 12 is a team of players and the observers sit in team 24.
  HandMadeGame wide;
  wide.Player(1, "Host", 0).Player(2, "Twelve", 12).Player(3, "Watcher", 24);
  // With these version fields the observers move to team 24, so Twelve is charted and Watcher is
  // not.
  wide.Info().GameVersion = 10032;
  wide.Info().BuildNumber = 6091;
  walk = Walk(wide);
  EXPECT_EQ(walk.strip.names, (std::vector<std::string>{"Host", "Twelve"}));
}

TEST(ActionWalk, CellsOfOneMomentShareAColumnAndALaterCellOfThePlayerReplacesTheEarlier) {
  HandMadeGame game;
  game.Player(1, "Alder").Player(2, "Brisk", 1);
  // Three chats at 0:00:05.100 share column 1, where Alder's "second" replaces "first" and Brisk's
  // "mine" fills row 1; one millisecond later opens column 2. Chat cells are code 010 and show no
  // milliseconds.
  game.Chat(1, At(0, 0, 5, 100), 0, "first")
      .Chat(1, At(0, 0, 5, 100), 0, "second")
      .Chat(2, At(0, 0, 5, 100), 1, "mine")
      .Chat(1, At(0, 0, 5, 101), 0, "later");
  const ActionWalk walk = Walk(game);
  ASSERT_EQ(walk.strip.columns.size(), 3u);  // the narrow first column and two moments
  EXPECT_EQ(RowCells(walk, 0), (std::vector<std::string>{"1:010#[00:00:05]#Alder#second",
                                                         "2:010#[00:00:05]#Alder#later"}));
  EXPECT_EQ(RowCells(walk, 1), (std::vector<std::string>{"1:010#[00:00:05]#Brisk#mine"}));
  // Every chat entry is a line of the chat list.
  EXPECT_EQ(walk.chatLines.size(), 4u);
}

TEST(ActionWalk, CellTextsHaveTheirExactForms) {
  HandMadeGame game;
  game.Player(1, "Alder");
  game.Ability(1, At(0, 5, 7, 250), VANTREL_EVENT_TRAIN_UNIT, "hfoo")
      .Ability(1, At(1, 0, 9, 5), VANTREL_EVENT_MAKE_UPGRADE, "Rhme")
      .Ability(1, At(0, 0, 0, 0), VANTREL_EVENT_SUMMON_HERO, "Hpal")
      .Ability(1, At(0, 10, 10, 10), VANTREL_EVENT_LEARN_SKILL, "AHhb")
      .Ability(1, At(0, 11, 0, 999), VANTREL_EVENT_BUY_ITEM, "phea")
      .Ability(1, At(0, 12, 0, 1), VANTREL_EVENT_SELL_ITEM, "ratf")
      .Ability(1, At(0, 13, 0, 1), VANTREL_EVENT_DROP_ITEM, "ratf")
      .Ability(1, At(0, 14, 0, 1), VANTREL_EVENT_TAKE_ITEM, "ratf")
      .Build(1, At(0, 15, 3, 40), "hbar")
      .Chat(1, At(0, 16, 4, 900), 0, "gg # wp")
      .Leave(1, At(2, 3, 4, 5));
  const ActionWalk walk = Walk(game);
  // Cells read code#[time]#name#text. Ability and build cells (001 to 009) add milliseconds padded
  // to at least two digits (5 gives 05, 250 stays 250); chat (010) and leave (013) omit them, and
  // a leave's text is two spaces. Each of the eleven moments opens its own column.
  EXPECT_EQ(RowCells(walk, 0), (std::vector<std::string>{
                                   "1:001#[00:05:07:250]#Alder#hfoo",
                                   "2:002#[01:00:09:05]#Alder#Rhme",
                                   "3:003#[00:00:00:00]#Alder#Hpal",
                                   "4:004#[00:10:10:10]#Alder#AHhb",
                                   "5:005#[00:11:00:999]#Alder#phea",
                                   "6:006#[00:12:00:01]#Alder#ratf",
                                   "7:007#[00:13:00:01]#Alder#ratf",
                                   "8:008#[00:14:00:01]#Alder#ratf",
                                   "9:009#[00:15:03:40]#Alder#hbar",
                                   "10:010#[00:16:04]#Alder#gg # wp",
                                   "11:013#[02:03:04]#Alder#  ",
                               }));
}

TEST(ActionWalk, MinutesMarkTheColumnBeforeTheirFirstCellAndSecondsTheColumnOfTheirEntry) {
  HandMadeGame game;
  game.Player(1, "Alder").Player(2, "Obs", 12);
  game.Chat(1, At(0, 0, 5), 0, "a")          // minute 0 on the first column; column 1 at 5 s
      .Command(1, At(0, 1, 10), 0x16)        // minute 1 on column 1, no cell
      .Chat(2, At(0, 2, 30), 0, "observer")  // minute 2 on column 1; an observer has no cell
      .Chat(1, At(0, 2, 40), 0, "b")         // column 2 at 40 s
      .Chat(1, At(0, 2, 40), 0, "c")         // same moment: same column
      .Chat(1, At(1, 2, 41), 0, "d");        // hours alone do not count as a new minute
  const ActionWalk walk = Walk(game);
  // Each new minute is written on the last column that exists when it is seen, so minute 2
  // replaced minute 1 on column 1; seconds go on the column an entry's cell opens.
  ASSERT_EQ(walk.strip.columns.size(), 4u);
  const auto header = [&](size_t column) {
    return walk.strip.columns[column].minutes + "|" + walk.strip.columns[column].seconds;
  };
  EXPECT_EQ(header(0), "0|");
  EXPECT_EQ(header(1), "2|5");
  EXPECT_EQ(header(2), "|40");
  EXPECT_EQ(header(3), "|41");
}

TEST(ActionWalk, AHeroSummonedTwiceAtOneMomentMakesOneCellAndCountsTwice) {
  HandMadeGame game;
  game.Player(1, "Alder").Player(2, "Obs", 12);
  // The two Hpal summons at 0:03:00.500 fill one cell but both count; Hamg a millisecond later
  // takes column 2.
  game.Ability(1, At(0, 3, 0, 500), VANTREL_EVENT_SUMMON_HERO, "Hpal")
      .Ability(1, At(0, 3, 0, 500), VANTREL_EVENT_SUMMON_HERO, "Hpal")
      .Ability(1, At(0, 3, 0, 501), VANTREL_EVENT_SUMMON_HERO, "Hamg")
      .Ability(2, At(0, 4, 0), VANTREL_EVENT_SUMMON_HERO, "Obla");
  const ActionWalk walk = Walk(game);
  EXPECT_EQ(RowCells(walk, 0), (std::vector<std::string>{"1:003#[00:03:00:500]#Alder#Hpal",
                                                         "2:003#[00:03:00:501]#Alder#Hamg"}));
  EXPECT_EQ(walk.Tally(1).heroes.items(), (std::vector<CountedObject>{{"Hpal", 2}, {"Hamg", 1}}));
  // The second summon puts no cell: what came between at that moment stays.
  HandMadeGame between;
  between.Player(1, "Alder");
  // The chat at the same moment replaces the first Hpal's cell, and the second Hpal neither puts
  // its cell back nor goes uncounted.
  between.Ability(1, At(0, 3, 0, 500), VANTREL_EVENT_SUMMON_HERO, "Hpal")
      .Chat(1, At(0, 3, 0, 500), 0, "hero up")
      .Ability(1, At(0, 3, 0, 500), VANTREL_EVENT_SUMMON_HERO, "Hpal");
  const ActionWalk kept = Walk(between);
  EXPECT_EQ(RowCells(kept, 0), (std::vector<std::string>{"1:010#[00:03:00]#Alder#hero up"}));
  EXPECT_EQ(kept.Tally(1).heroes.CountOf("Hpal"), 2);

  // The observer's hero is counted but has no row to show it.
  EXPECT_EQ(walk.Tally(2).heroes.items(), (std::vector<CountedObject>{{"Obla", 1}}));
  // Only the narrow column and Alder's two moments: the observer's summon opens no column.
  EXPECT_EQ(walk.strip.columns.size(), 3u);
}

TEST(ActionWalk, EventsFillTheirCountedLists) {
  HandMadeGame game;
  game.Player(1, "Alder");
  game.Ability(1, At(0, 1, 0), VANTREL_EVENT_TRAIN_UNIT, "hfoo")
      .Ability(1, At(0, 1, 1), VANTREL_EVENT_TRAIN_UNIT, "hpea")
      .Ability(1, At(0, 1, 2), VANTREL_EVENT_TRAIN_UNIT, "hfoo")
      .Ability(1, At(0, 2, 0), VANTREL_EVENT_MAKE_UPGRADE, "Rhme")
      .Ability(1, At(0, 3, 0), VANTREL_EVENT_LEARN_SKILL, "AHhb")
      .Ability(1, At(0, 3, 1), VANTREL_EVENT_LEARN_SKILL, "AHhb")
      .Ability(1, At(0, 4, 0), VANTREL_EVENT_BUY_ITEM, "phea")
      .Build(1, At(0, 5, 0), "hbar")
      .Build(1, At(0, 5, 1), "hbar")
      // Not counted: item moves, a build without position, a position ability of another
      // event, and an ability without an event.
      .Ability(1, At(0, 6, 0), VANTREL_EVENT_SELL_ITEM, "ratf")
      .Ability(1, At(0, 6, 1), VANTREL_EVENT_BUILD, "htow")
      .Build(1, At(0, 6, 2), "hkni", VANTREL_EVENT_TRAIN_UNIT)
      .Ability(1, At(0, 6, 3), VANTREL_EVENT_NONE, "AHds")
      .Command(1, At(0, 6, 4), 0x10);  // no field record
  // Lists keep first-seen order with counts (hfoo 2 before hpea 1). A build counts only with a
  // position and the build event; the sold item makes a cell but is counted nowhere.
  const ActionWalk walk = Walk(game);
  const PlayerTally& tally = walk.Tally(1);
  EXPECT_EQ(tally.units.items(), (std::vector<CountedObject>{{"hfoo", 2}, {"hpea", 1}}));
  EXPECT_EQ(tally.upgrades.items(), (std::vector<CountedObject>{{"Rhme", 1}}));
  EXPECT_EQ(tally.spells.items(), (std::vector<CountedObject>{{"AHhb", 2}}));
  EXPECT_EQ(tally.items.items(), (std::vector<CountedObject>{{"phea", 1}}));
  EXPECT_EQ(tally.buildings.items(), (std::vector<CountedObject>{{"hbar", 2}}));
  EXPECT_TRUE(tally.heroes.empty());
  EXPECT_EQ(tally.units.CountOf("hfoo"), 2);
  // CountOf gives 0 for an id never counted.
  EXPECT_EQ(tally.units.CountOf("hkni"), 0);
  // Cells: nine events and the sold item; nothing for the four that are not events here.
  EXPECT_EQ(RowCells(walk, 0).size(), 10u);
}

// A Haunted Gold Mine is ordered on the gold mine: the library files that command on a target
// object as a building, and so it is counted and charted like a building ordered on a point.
TEST(ActionWalk, ABuildingOrderedOnATargetObjectIsCountedAndCharted) {
  HandMadeGame game;
  game.Player(1, "Alder").Player(2, "Brisk", 1);
  // Each ugol, ordered on a target object, is counted as a building with code 009. The hpea
  // ability on an object makes no cell or column, so Brisk's hbar at 3:30 takes column 2 between
  // the two mines.
  game.AbilityOn(1, At(0, 2, 43, 397), "ugol")
      .AbilityOn(1, At(0, 3, 0), "hpea", false)  // an ability on an object that builds nothing
      .Build(2, At(0, 3, 30), "hbar")
      .AbilityOn(1, At(0, 4, 12, 844), "ugol");
  const ActionWalk walk = Walk(game);
  EXPECT_EQ(walk.Tally(1).buildings.items(), (std::vector<CountedObject>{{"ugol", 2}}));
  EXPECT_TRUE(walk.Tally(1).units.empty());
  EXPECT_EQ(walk.Tally(2).buildings.items(), (std::vector<CountedObject>{{"hbar", 1}}));
  EXPECT_EQ(RowCells(walk, 0), (std::vector<std::string>{"1:009#[00:02:43:397]#Alder#ugol",
                                                         "3:009#[00:04:12:844]#Alder#ugol"}));
  EXPECT_EQ(RowCells(walk, 1), (std::vector<std::string>{"2:009#[00:03:30:00]#Brisk#hbar"}));
}

TEST(ActionWalk, CountsMinimapSignalsPerPlayer) {
  HandMadeGame game;
  game.Player(1, "Alder").Player(2, "Brisk", 1).Player(3, "Bot", 2, false).Player(4, "", 1);
  game.Signal(1, At(0, 1, 0)).Signal(2, At(0, 1, 1)).Signal(1, At(0, 1, 2)).Signal(3, At(0, 2, 0));
  // The bot's signal is still tallied, though only human players get a line below.
  const ActionWalk walk = Walk(game);
  EXPECT_EQ(walk.Tally(1).minimapSignals, 2);
  EXPECT_EQ(walk.Tally(2).minimapSignals, 1);
  EXPECT_EQ(walk.Tally(3).minimapSignals, 1);
  // Signals make no cells.
  EXPECT_EQ(walk.strip.columns.size(), 1u);
  // One line per human player, in slot order; one without a name is named as on every page.
  EXPECT_EQ(walk.minimapLines, (std::vector<std::string>{"Alder: 2", "Brisk: 1", "Игрок 4: 0"}));
}

TEST(ActionWalk, SelectionNamesTheCellAndJoinsTheHint) {
  HandMadeGame game;
  game.Player(1, "Alder").Player(2, "<b>rave", 1);
  game.Ability(1, At(0, 5, 7, 250), VANTREL_EVENT_TRAIN_UNIT, "hfoo")
      .Build(1, At(0, 6, 0), "hbar")
      .Chat(2, At(0, 7, 1), 0, "a < b & c")
      .Leave(2, At(0, 8, 0));
  const ActionWalk walk = Walk(game);

  // Alder's hfoo: the text is ObjectName's name, and the hint joins type, time, player and text
  // with <br>, time before player.
  StripSelection selection = walk.Select(0, 1);
  EXPECT_EQ(selection.type, "Тип действия: Train Unit");
  EXPECT_EQ(selection.player, "Игрок: Alder");
  EXPECT_EQ(selection.time, "Время: [00:05:07:250]");
  EXPECT_EQ(selection.text, "Footman");
  EXPECT_EQ(selection.hint,
            "Тип действия: Train Unit<br>Время: [00:05:07:250]<br>Игрок: Alder<br>Footman");

  // An object the game data does not name shows its id.
  EXPECT_EQ(walk.Select(0, 2).text, "hbar");

  selection = walk.Select(1, 3);
  EXPECT_EQ(selection.type, "Тип действия: Chat Message");
  EXPECT_EQ(selection.text, "a < b & c");
  // The hint escapes <, > and & in both the name and the text, while the text field keeps them
  // raw.
  EXPECT_EQ(selection.hint,
            "Тип действия: Chat Message<br>Время: [00:07:01]<br>Игрок: &lt;b&gt;rave<br>"
            "a &lt; b &amp; c");
  EXPECT_EQ(walk.Select(1, 4).type, "Тип действия: Player Left Game");
  EXPECT_EQ(walk.Select(1, 4).text, "  ");

  // An empty cell, the narrow column and places outside the strip show the reset texts.
  for (const auto& [row, column] :
       std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {0, 0}, {2, 1}, {0, 99}, {-1, 1}}) {
    // Brisk has no cell at column 1, column 0 is the narrow one, and row 2, column 99 and row -1
    // lie outside the strip.
    selection = walk.Select(row, column);
    EXPECT_EQ(selection.type, "Тип действия: ");
    EXPECT_EQ(selection.player, "Игрок: ");
    EXPECT_EQ(selection.time, "Время: ");
    EXPECT_EQ(selection.text, "");
    EXPECT_EQ(selection.hint, "Тип действия: <br>Время: <br>Игрок: <br>");
  }
}

TEST(ActionWalk, StripCodeNames) {
  // Codes 1 to 10 and 13 have names; 11 and 0 give an empty string.
  const std::pair<uint8_t, const char*> names[] = {{1, "Train Unit"},
                                                   {2, "Make Upgrade"},
                                                   {3, "Summon Hero"},
                                                   {4, "Learn Skill"},
                                                   {5, "Buy Item"},
                                                   {6, "Sell Item"},
                                                   {7, "Drop Item"},
                                                   {8, "Take Item"},
                                                   {9, "Build"},
                                                   {10, "Chat Message"},
                                                   {13, "Player Left Game"},
                                                   {11, ""},
                                                   {0, ""}};
  for (const auto& [code, name] : names)
    EXPECT_EQ(StripCodeName(code), name) << int(code);
}

TEST(ActionWalk, StripPicturesByCode) {
  // The item codes 5 to 8 share one picture, and the codes without a name (0, 11, 99) share
  // another.
  const std::pair<uint8_t, int> pictures[] = {{1, 14}, {2, 15},  {3, 10}, {4, 12}, {5, 11},
                                              {6, 11}, {7, 11},  {8, 11}, {9, 8},  {10, 9},
                                              {13, 5}, {11, 13}, {0, 13}, {99, 13}};
  for (const auto& [code, picture] : pictures)
    EXPECT_EQ(StripPicture(code), picture) << int(code);
}

TEST(ActionWalk, TheResultOutlivesTheParsersRecords) {
  HandMadeGame game;
  // Scribble overwrites the hand-made records after the walk, and every result must read the same
  // afterwards: the library texts are copied unchanged, "second" included though it has no time.
  game.Player(1, "Alder").Text("0:00:01.000 Alder           1 first").Text("second");
  game.Chat(1, At(0, 0, 1), 0, "hello").Ability(1, At(0, 0, 2), VANTREL_EVENT_TRAIN_UNIT, "hfoo");
  const ActionWalk walk = Walk(game);
  game.Scribble();
  EXPECT_EQ(walk.chatLines, (TextList{"[00:00:01] [Alder]    to all > hello"}));
  EXPECT_EQ(walk.actionTexts, (TextList{"0:00:01.000 Alder           1 first", "second"}));
  EXPECT_EQ(walk.strip.names, (std::vector<std::string>{"Alder"}));
  // Column 1 holds the chat at 1 s and column 2 the hfoo at 2 s.
  EXPECT_EQ(walk.strip.CellText(0, 2), "001#[00:00:02:00]#Alder#hfoo");
  EXPECT_EQ(walk.Tally(1).units.items(), (std::vector<CountedObject>{{"hfoo", 1}}));
  EXPECT_EQ(walk.Select(0, 2).text, "Footman");
}

// Players without a name speak, leave and act under the name every page gives them: in the
// chat, the strip and the texts the library made of their entries (matched to the entries by
// their times), padded as the library pads a name.
TEST(ActionWalk, PlayersWithoutANameAreNamedEverywhere) {
  HandMadeGame game;
  // Players 1 and 3 have empty names. Their substitutes count toward the longest name (7
  // characters), so Brisk gets one space each side; in each library text the blank 16-character
  // name field after the time becomes the substitute padded to the same width.
  game.Player(1, "").Player(2, "Brisk", 1).Player(3, "", 2);
  game.Chat(1, At(0, 0, 1), 0, "hi").Leave(3, At(0, 0, 2)).Chat(2, At(0, 0, 2), 0, "bye");
  game.Text("0:00:01.000                 0 Chat (to all): 'hi'.")
      .Text("0:00:02.000                 0 Leave game (Connection closed by REMOTE game)")
      .Text("0:00:02.000 Brisk           0 Chat (to all): 'bye'.");
  const ActionWalk walk = Walk(game);
  EXPECT_EQ(walk.chatLines,
            (TextList{"[00:00:01] [Игрок 1]    to all > hi", "[00:00:02] [Игрок 3] left game...",
                      "[00:00:02] [ Brisk ]    to all > bye"}));
  EXPECT_EQ(walk.actionTexts,
            (TextList{"0:00:01.000 Игрок 1         0 Chat (to all): 'hi'.",
                      "0:00:02.000 Игрок 3         0 Leave game (Connection closed by REMOTE game)",
                      "0:00:02.000 Brisk           0 Chat (to all): 'bye'."}));
  EXPECT_EQ(walk.strip.names, (std::vector<std::string>{"Игрок 1", "Brisk", "Игрок 3"}));
}

TEST(ActionWalk, AnEmptyResultGivesTheNarrowColumnOnly) {
  GeneralInfo info{};
  // A PlayerCount of -1 with no players or entries still yields a result: the narrow column with
  // an empty minute mark and nothing walked.
  info.PlayerCount = -1;
  const ActionWalk walk = WalkActions(info, ActionWalkNames{&ModeName, &ObjectName});
  EXPECT_TRUE(walk.chatLines.empty());
  EXPECT_TRUE(walk.actionTexts.empty());
  EXPECT_TRUE(walk.strip.names.empty());
  ASSERT_EQ(walk.strip.columns.size(), 1u);
  EXPECT_EQ(walk.strip.columns[0].minutes, "");
  EXPECT_EQ(walk.entriesWalked, 0);
}

TEST(ActionPages, TurnsStopAtTheFirstAndTheLastPage) {
  struct Case {
    int32_t start;
    int32_t lines;
    ActionPageTurn turn;
    int32_t expected;
  };
  using enum ActionPageTurn;
  // Pages are 50 lines. Next adds 50 but stops at lines − 50 (120 lines: 0 → 50 → 70 → 70), Last
  // goes to lines − 50, Previous subtracts 50 down to 0, and 50 lines or fewer never leave 0.
  const Case cases[] = {
      {0, 30, Previous, 0},    {0, 30, Next, 0},          {0, 30, Last, 0},
      {0, 0, Next, 0},         {0, 0, Last, 0},           {0, 120, Next, 50},
      {50, 120, Next, 70},     {70, 120, Next, 70},       {0, 120, Last, 70},
      {70, 120, Previous, 20}, {20, 120, Previous, 0},    {70, 120, First, 0},
      {0, 100, Next, 50},      {50, 100, Next, 50},       {0, 50, Next, 0},
      {100, 1000, Next, 150},  {100, 1000, Previous, 50}, {0, 1000, Last, 950},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TurnActionPage(c.start, c.lines, c.turn), c.expected)
        << c.start << " of " << c.lines << ", turn " << static_cast<int>(c.turn);
  }
}

TEST(ActionPages, LabelCountsWholePages) {
  // The page is start / 50 + 1 and the count is lines / 50, both rounded down: 70 of 120 gives
  // 2/2, and 30 lines, less than a whole page, give 1/0.
  EXPECT_EQ(ActionPageLabel(0, 120), "1/2");
  EXPECT_EQ(ActionPageLabel(70, 120), "2/2");
  EXPECT_EQ(ActionPageLabel(0, 30), "1/0");
  EXPECT_EQ(ActionPageLabel(950, 1000), "20/20");
}

}  // namespace
