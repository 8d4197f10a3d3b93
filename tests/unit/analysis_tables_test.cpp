/*
 * Tests how parse results become the players table, its result fallback, sorting, pictures and
 * colours, the general-information rows and ladder profile addresses. Game assembles a GeneralInfo
 * by hand: Player, Slot and Leave append records, and Link, called last, stores pointers into them
 * and pairs players with slots. PlayerRows turns the linked info into one row of string cells per
 * slot. ApplyResultFallback fills the result column when the library named no winner, and
 * SortPlayerRows, RacePicture and ResultPicture work on those cells. Tests that need real replays
 * load the parser library and skip when no corpus folder is found.
 */
#include "services/analysis_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "gamedata/game_outcome.h"
#include "services/action_walk.h"
#include "services/replay_context.h"
#include "support/corpus.h"

namespace {

// Hours, minutes, seconds and milliseconds, with milliseconds defaulting to zero.
GameTime Time(int32_t h, int32_t m, int32_t s, int32_t ms = 0) {
  return GameTime{h, m, s, ms};
}

// A parse result made by hand: players and slots as the library links them.
struct Game {
  std::vector<PlayerRecord> players;
  std::vector<SlotRecord> slots;
  std::vector<std::string> names;
  // Leaves and actions are deques because Leave points each action at the newest leave and Link
  // chains actions by address. push_back on a deque keeps earlier elements where they are; a
  // vector could move them.
  std::deque<LeaveData> leaves;
  std::deque<ActionRecord> actions;
  // Zeroed, so GameVersion, BuildNumber and ReplayLength stay 0 unless a test sets them.
  GeneralInfo info{};

  // The name is stored in names, and only Link points PlayerName at it, because adding players may
  // still move the strings.
  void Player(uint8_t id, const char* name, uint32_t actions, GameTime time, bool winner = false) {
    PlayerRecord player{};
    player.PlayerID = id;
    player.ActionsTotal = actions;
    player.TimeInGame = time;
    player.Winner = winner;
    players.push_back(player);
    names.push_back(name);
  }
  // Handicap defaults to 100 and AI strength to 1. Link pairs a slot with a player only when the
  // slot is human and has status 2.
  void Slot(uint8_t id, uint8_t status, bool human, uint8_t team, uint8_t colour, uint8_t race,
            uint8_t handicap = 100, uint8_t ai = 1) {
    SlotRecord slot{};
    slot.PlayerID = id;
    slot.SlotStatus = status;
    slot.IsHuman = human;
    slot.TeamNumber = team;
    slot.ColorNumber = colour;
    slot.Race = race;
    slot.PlayerHandicap = handicap;
    slot.AIStrength = ai;
    slots.push_back(slot);
  }
  // A leave entry of `id`, after those before.
  void Leave(uint8_t id, uint32_t reason, uint32_t result) {
    // The third field of the leave is left 0.
    leaves.push_back(LeaveData{reason, result, 0});
    ActionRecord action{};
    action.PlayerID = id;
    action.Kind = VANTREL_KIND_LEAVE;
    action.Data = &leaves.back();
    actions.push_back(action);
  }
  // Must run after the last Player, Slot and Leave, since it stores pointers into players, slots,
  // names and actions that a later push_back could move. It chains each action to the next one,
  // and the last keeps the null Next of its zeroed record. A slot is paired only with the player
  // of its own id.
  const GeneralInfo& Link() {
    for (size_t i = 0; i + 1 < actions.size(); ++i)
      actions[i].Next = &actions[i + 1];
    info.Actions = actions.empty() ? nullptr : &actions.front();
    for (size_t i = 0; i < players.size(); ++i)
      players[i].PlayerName = names[i].data();
    for (SlotRecord& slot : slots) {
      for (PlayerRecord& player : players) {
        if (slot.IsHuman && slot.SlotStatus == 2 && player.PlayerID == slot.PlayerID) {
          player.Slot = &slot;
          slot.Player = &player;
        }
      }
    }
    info.Players = players.data();
    info.PlayerCount = static_cast<int32_t>(players.size());
    info.Slots = slots.data();
    info.SlotRecordCount = static_cast<int32_t>(slots.size());
    return info;
  }
};

// Collects one column from every row, in row order.
std::vector<std::string> Column(const std::vector<PlayerRow>& rows, int column) {
  std::vector<std::string> cells;
  for (const PlayerRow& row : rows)
    cells.push_back(row.cells[static_cast<size_t>(column)]);
  return cells;
}

using Cells = std::array<std::string, kPlayerColumnCount>;

// Seven slots give seven rows, in slot order, whatever their status.
TEST(PlayerRows, OneRowPerSlotOfEveryKind) {
  Game game;
  game.Player(1, "Alder", 300, Time(0, 10, 0, 500), true);
  game.Player(2, "Brisk", 120, Time(0, 8, 0));
  game.Player(3, "Watcher", 0, Time(0, 10, 0));
  // Team 0 is shown as "1", colour 0 as "red" and race 0x01 as "Human".
  game.Slot(1, 2, true, 0, 0, 0x01, 100);
  game.Slot(2, 2, true, 1, 1, 0x42, 90);
  // A computer slot is named by its AI strength, "A.I. (2)". With no player behind it, its time is
  // written with dots instead of colons.
  game.Slot(0, 2, false, 1, 5, 0x04, 100, 2);
  game.Slot(3, 2, true, 12, 12, 0x20);
  game.Slot(0, 0, false, 0, 4, 0x01);
  game.Slot(0, 1, false, 0, 6, 0x01);
  game.Slot(9, 2, true, 0, 7, 0x08);  // a human slot without a player
  const std::vector<PlayerRow> rows = PlayerRows(game.Link(), false);
  ASSERT_EQ(rows.size(), 7u);
  // APM is 300 actions over 10 minutes: 30.
  EXPECT_EQ(rows[0].cells, (Cells{"1", "red", "Alder", "Human", "Human", "1", "100", "[00:10:00]",
                                  "30", "300", "Win", "0"}));
  EXPECT_EQ(rows[0].colour, 0x0000FFu);
  EXPECT_EQ(rows[0].playerId, 1);
  EXPECT_EQ(rows[1].cells, (Cells{"2", "blue", "Brisk", "Human", "Orc", "2", "90", "[00:08:00]",
                                  "15", "120", "Defeat", "0"}));
  EXPECT_EQ(rows[2].cells, (Cells{"3", "orange", "A.I. (2)", "Computer", "NightElf", "2", "100",
                                  "[00.00.00]", "0", "0", "", "0"}));
  // An observer: team 13, no result.
  EXPECT_EQ(rows[3].cells, (Cells{"4", "none", "Watcher", "Human", "Random", "13", "100",
                                  "[00:10:00]", "0", "0", "", "0"}));
  // A slot of status 0 is "пусто", with team "13" and handicap "0", and its colour 4 is shown as
  // "none".
  EXPECT_EQ(rows[4].cells, (Cells{"5", "none", "пусто", "", "Undefined", "13", "0", "[00.00.00]",
                                  "0", "0", "", "0"}));
  EXPECT_EQ(rows[5].cells[kColumnName], "Закрыто");
  EXPECT_EQ(rows[6].cells, (Cells{"7", "none", "NULL", "NULL", "Undefined", "0", "0", "[00.00.00]",
                                  "0", "0", "", "0"}));
  // A row without a colour is white.
  EXPECT_EQ(rows[6].colour, 0xFFFFFFu);
}

// The heroes column counts the different heroes the walk saw summoned, however many there are
// (the library files only so many hero types per player).
TEST(PlayerRows, HeroesAreTheDifferentHeroesTheWalkCounted) {
  Game game;
  game.Player(1, "Alder", 300, Time(0, 10, 0), true);
  game.Player(2, "Brisk", 120, Time(0, 8, 0));
  game.Slot(1, 2, true, 0, 0, 0x01);
  game.Slot(2, 2, true, 1, 1, 0x02);
  const GeneralInfo& info = game.Link();
  ActionWalk walk;
  // Hpal summoned twice counts once, so the first player has 2.
  walk.players[1].heroes.Add("Hpal");
  walk.players[1].heroes.Add("Hamg");
  walk.players[1].heroes.Add("Hpal");  // summoned again
  // Eight hero types beyond VANTREL_MAX_HEROES are all counted.
  for (int hero = 0; hero < VANTREL_MAX_HEROES + 8; ++hero)
    walk.players[2].heroes.Add("N" + std::to_string(100 + hero));
  EXPECT_EQ(Column(PlayerRows(info, false, &walk), kColumnHeroes),
            (std::vector<std::string>{"2", std::to_string(VANTREL_MAX_HEROES + 8)}));
  // In quick view the column is "0" even when a walk is given.
  EXPECT_EQ(Column(PlayerRows(info, true, &walk), kColumnHeroes),
            (std::vector<std::string>{"0", "0"}));
}

TEST(PlayerRows, QuickViewHasNoStatistics) {
  Game game;
  game.Player(1, "Alder", 300, Time(0, 10, 0), true);
  game.Slot(1, 2, true, 0, 0, 0x01);
  // Quick view leaves APM and actions at "0" and the result empty, although the player has 300
  // actions and is the library's winner.
  const std::vector<PlayerRow> rows = PlayerRows(game.Link(), true);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].cells[kColumnApm], "0");
  EXPECT_EQ(rows[0].cells[kColumnActions], "0");
  EXPECT_EQ(rows[0].cells[kColumnResult], "");
}

TEST(PlayerRows, ActionsPerMinute) {
  // Milliseconds count for nothing. 10:00.500 gives 300 / 10 = 30, and 0.999 s counts as no time
  // at all, which gives 0. Seven actions in an hour round down to 0.
  EXPECT_EQ(ActionsPerMinute(300, Time(0, 10, 0, 500)), 30);
  EXPECT_EQ(ActionsPerMinute(300, Time(0, 0, 0)), 0);
  EXPECT_EQ(ActionsPerMinute(300, Time(0, 0, 0, 999)), 0);
  EXPECT_EQ(ActionsPerMinute(7, Time(1, 0, 0)), 0);
}

TEST(ResultFallback, TheTeamOfWhoStayedLongestWins) {
  Game game;
  game.Player(1, "Early", 50, Time(0, 5, 0));
  // Late, in team 1, stayed 20 minutes, the longest of the players who are not observers.
  // Watcher's 30 minutes in team 12 don't count.
  game.Player(2, "Late", 50, Time(0, 20, 0));
  game.Player(3, "Mate", 50, Time(0, 6, 0));
  game.Player(4, "Watcher", 0, Time(0, 30, 0));
  game.Slot(1, 2, true, 0, 0, 0x01);
  game.Slot(2, 2, true, 1, 1, 0x02);
  game.Slot(3, 2, true, 0, 2, 0x01);
  game.Slot(0, 2, false, 1, 3, 0x02);
  game.Slot(4, 2, true, 12, 12, 0x20);
  const GeneralInfo& info = game.Link();
  std::vector<PlayerRow> rows = PlayerRows(info, false);
  ApplyResultFallback(info, rows);
  // The computer of team 1 wins with Late, while both team 0 players lose and the observer keeps
  // an empty result.
  EXPECT_EQ(Column(rows, kColumnResult),
            (std::vector<std::string>{"Defeat", "Win", "Defeat", "Win", ""}));
}

TEST(ResultFallback, EqualTimesGoToTheLaterAndNoTimesToTheFirst) {
  {
    Game game;
    // With equal times, the row further down, B, gets the win.
    game.Player(1, "A", 5, Time(0, 5, 0));
    game.Player(2, "B", 5, Time(0, 5, 0));
    game.Slot(1, 2, true, 0, 0, 1);
    game.Slot(2, 2, true, 1, 1, 1);
    const GeneralInfo& info = game.Link();
    std::vector<PlayerRow> rows = PlayerRows(info, false);
    ApplyResultFallback(info, rows);
    EXPECT_EQ(Column(rows, kColumnResult), (std::vector<std::string>{"Defeat", "Win"}));
  }
  {
    Game game;
    // With no time at all, the first row wins, although A sits in team 3.
    game.Player(1, "A", 5, Time(0, 0, 0));
    game.Player(2, "B", 5, Time(0, 0, 0));
    game.Slot(1, 2, true, 3, 0, 1);
    game.Slot(2, 2, true, 1, 1, 1);
    const GeneralInfo& info = game.Link();
    std::vector<PlayerRow> rows = PlayerRows(info, false);
    ApplyResultFallback(info, rows);
    EXPECT_EQ(Column(rows, kColumnResult), (std::vector<std::string>{"Win", "Defeat"}));
  }
  {
    // A winner found by the library leaves the rows as they are.
    Game game;
    // A won with the least time, so the library's Winner overrides the time rule.
    game.Player(1, "A", 5, Time(0, 1, 0), true);
    game.Player(2, "B", 5, Time(0, 9, 0));
    game.Slot(1, 2, true, 0, 0, 1);
    game.Slot(2, 2, true, 1, 1, 1);
    const GeneralInfo& info = game.Link();
    std::vector<PlayerRow> rows = PlayerRows(info, false);
    ApplyResultFallback(info, rows);
    EXPECT_EQ(Column(rows, kColumnResult), (std::vector<std::string>{"Win", "Defeat"}));
  }
}

// An observer is a player of the version's observers' team: team 12 ("13") up to 1.28, team 24
// ("25") from 1.29. A player in team 12 of a later game is none.
TEST(PlayerRows, ObserversAreMarkedForTheirPicture) {
  const struct {
    uint32_t version;
    uint16_t build;
    uint8_t team;
    bool observer;
  } cases[] = {
      {28, 6059, 12, true},
      {28, 6059, 1, false},
      {10032, 6105, 24, true},
      {10032, 6105, 12, false},
  };
  for (const auto& c : cases) {
    Game game;
    game.info.GameVersion = c.version;
    game.info.BuildNumber = c.build;
    game.Player(1, "Alder", 300, Time(0, 10, 0), true);
    game.Player(2, "Other", 0, Time(0, 10, 0));
    game.Slot(1, 2, true, 0, 0, 0x01);
    game.Slot(2, 2, true, c.team, 1, 0x20);
    const std::vector<PlayerRow> rows = PlayerRows(game.Link(), false);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0].observer);
    EXPECT_EQ(rows[1].observer, c.observer) << c.version << " team " << int{c.team};
    EXPECT_EQ(RacePicture(rows[1].cells[kColumnRace], rows[1].observer), c.observer ? 5 : 4)
        << c.version << " team " << int{c.team};
  }
}

TEST(PlayerRows, TheObserversTeamIsThatOfTheVersion) {
  // Alder wins; the other player sits in `team` and has `actions` counted actions.
  const struct {
    uint32_t version;
    uint16_t build;
    uint8_t team;
    uint32_t actions;
    const char* result;
  } cases[] = {
      {28, 6059, 12, 0, ""},          {28, 6059, 12, 40, ""},
      {28, 6059, 1, 40, "Defeat"},    {31, 6072, 12, 40, "Defeat"},
      {31, 6072, 24, 0, ""},          {10032, 6105, 24, 40, ""},
      {10032, 6105, 11, 0, "Defeat"},  // an idle player of a team is no observer
      {29, 6060, 24, 0, ""},          {0x20202020, 6059, 12, 0, ""},
      {0x20202020, 6105, 24, 0, ""},  {0x20202020, 6105, 12, 0, "Defeat"},
  };
  for (const auto& c : cases) {
    Game game;
    game.info.GameVersion = c.version;
    game.info.BuildNumber = c.build;
    game.Player(1, "Alder", 300, Time(0, 10, 0), true);
    game.Player(2, "Other", c.actions, Time(0, 10, 0));
    game.Slot(1, 2, true, 0, 0, 0x01);
    game.Slot(2, 2, true, c.team, 1, 0x02);
    const std::vector<PlayerRow> rows = PlayerRows(game.Link(), false);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cells[kColumnResult], "Win");
    EXPECT_EQ(rows[1].cells[kColumnResult], c.result)
        << c.version << " " << c.build << " team " << int{c.team} << " actions " << c.actions;
    // The team cell is the team number plus one, for observers too.
    EXPECT_EQ(rows[1].cells[kColumnTeam], std::to_string(c.team + 1));
  }
}

TEST(ResultFallback, TheLeaveRecordsDecideBeforeTheTimes) {
  struct Human {
    uint8_t id;
    uint8_t team;
    int32_t minutes;  // time in game
  };
  const struct {
    const char* name;
    uint32_t version;
    std::vector<Human> humans;                    // in slot order, then the computers' slots
    std::vector<uint8_t> computers;               // teams of the computer slots
    std::vector<std::array<uint32_t, 3>> leaves;  // player, reason, result, in stream order
    WinRule rule;
    std::vector<std::string> results;  // the result column, in slot order
  } cases[] = {
      {"a won leave wins for its team",
       30,
       {{1, 0, 10}, {2, 1, 5}, {3, 24, 15}},
       {},
       {{3, 1, 9}, {2, 1, 9}, {1, 12, 7}},
       WinRule::LeaveWon,
       {"Defeat", "Win", ""}},
      {"the game ended for a player",
       30,
       {{1, 0, 5}, {2, 1, 10}, {3, 24, 15}},
       {},
       {{3, 12, 1}, {1, 12, 7}, {2, 1, 13}},
       WinRule::GameEnded,
       {"Win", "Defeat", ""}},
      {"two teams: the first to leave lost",
       30,
       {{1, 0, 10}, {2, 1, 5}, {3, 24, 1}},
       {1},
       {{3, 1, 7}, {1, 1, 7}, {2, 1, 7}},
       WinRule::FirstLeaver,
       {"Defeat", "Win", "", "Win"}},
      {"three teams: the longest stay",
       30,
       {{1, 0, 10}, {2, 1, 5}, {3, 24, 15}},
       {2},
       {{1, 1, 7}, {2, 1, 7}},
       WinRule::LongestTime,
       {"Win", "Defeat", "", ""}},
      {"no leaves: the observers of 1.30 stayed longest",
       30,
       {{1, 0, 5}, {2, 1, 10}, {3, 24, 15}},
       {},
       {},
       WinRule::LongestTime,
       {"Defeat", "Win", ""}},
      {"1.28: the leave of an observer of team 12 decides nothing",
       28,
       {{1, 0, 5}, {2, 1, 10}, {3, 12, 15}},
       {},
       {{3, 1, 9}},
       WinRule::LongestTime,
       {"Defeat", "Win", ""}},
      {"the saver's own leave says he lost: the other team won",
       26,
       {{1, 0, 10}, {2, 1, 0}},
       {},
       {{1, 12, 8}},
       WinRule::SaverLost,
       {"Defeat", "Win"}},
      {"1.31: team 12 is a team of players",
       31,
       {{1, 12, 5}, {2, 1, 10}, {3, 24, 15}},
       {},
       {{1, 1, 9}},
       WinRule::LeaveWon,
       {"Win", "Defeat", ""}},
  };
  // Slots are laid out as the humans in order, then the computers. In "two teams", player 3 is an
  // observer of team 24 whose leave counts for nothing. Player 1 leaves first among the players,
  // so team 0 loses and team 1, with its computer, wins: Defeat, Win, empty, Win.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game game;
    game.info.GameVersion = c.version;
    // Versions up to 28 get build 6059 and later ones 6072.
    game.info.BuildNumber = c.version <= 28 ? 6059 : 6072;
    for (const Human& human : c.humans) {
      game.Player(human.id, ("P" + std::to_string(human.id)).c_str(), 100,
                  Time(0, human.minutes, 0));
      game.Slot(human.id, 2, true, human.team, human.id, 0x01);
    }
    for (const uint8_t team : c.computers)
      game.Slot(0, 2, false, team, 9, 0x02);
    for (const auto& leave : c.leaves)
      game.Leave(static_cast<uint8_t>(leave[0]), leave[1], leave[2]);
    const GeneralInfo& info = game.Link();
    // Both the rule and the result column are checked, so a right column reached by the wrong rule
    // still fails.
    EXPECT_EQ(DecideGameOutcome(info).rule, c.rule);
    std::vector<PlayerRow> rows = PlayerRows(info, false);
    ApplyResultFallback(info, rows);
    EXPECT_EQ(Column(rows, kColumnResult), c.results);
  }
}

// Makes the failure message of the corpus test name the rule. The "?" after the switch covers a
// value outside the listed enumerators.
const char* RuleName(WinRule rule) {
  switch (rule) {
    case WinRule::None:
      return "no rule";
    case WinRule::Library:
      return "the library's Winner";
    case WinRule::LeaveWon:
      return "a won leave";
    case WinRule::SaverLost:
      return "the saver lost";
    case WinRule::GameEnded:
      return "a leave of reason 12";
    case WinRule::FirstLeaver:
      return "the first leaver lost";
    case WinRule::LongestTime:
      return "the longest time";
  }
  return "?";
}

// The games of the corpus whose winner is known: the players table names the winning team as
// it is listed, by the library's Winner or else by the fallback. A listed name that the parser
// reads otherwise (cut names) is found by the player id the other reader gives it.
TEST(ResultFallback, TheKnownWinnersOfTheCorpus) {
  const std::string corpus = testsupport::CorpusDir();
  if (corpus.empty()) GTEST_SKIP() << "the corpus folder is absent (set QUORVEL_CORPUS)";
  std::ifstream list(corpus + "/winners.tsv");
  ASSERT_TRUE(list) << "winners.tsv";
  std::string line;
  // winners.tsv is tab-separated as file, winner name, team, and its first line holds the column
  // names.
  std::getline(list, line);  // the column names
  int games = 0;
  while (std::getline(list, line)) {
    std::istringstream columns(line);
    std::string file, name, team;
    if (!std::getline(columns, file, '\t') || !std::getline(columns, name, '\t') ||
        !std::getline(columns, team, '\t'))
      continue;
    SCOPED_TRACE(file);
    ++games;
    TQuorvel_Is_Here context;
    context.Property = std::make_shared<QUORVEL_PROPERTY>();
    // Each game loads the parser library into a fresh context.
    ASSERT_EQ(LoadParserLibrary(context, std::string(QUORVEL_PROGRAM_DIR) + "/libvantrel.so"),
              ParserLoadResult::Loaded);
    ASSERT_TRUE(FullOpen(context, corpus + "/" + file));
    const GeneralInfo& info = *context.Info;
    std::vector<PlayerRow> rows = PlayerRows(info, false);
    ApplyResultFallback(info, rows);
    const GameOutcome outcome = DecideGameOutcome(info);
    const std::string rule = std::string("decided by ") + RuleName(outcome.rule);

    // The row of the listed winner: by name, else by the other reader's id for that name.
    const PlayerRow* winner = nullptr;
    for (const PlayerRow& row : rows) {
      // If several rows carry the name, the last one is taken.
      if (row.cells[kColumnName] == name) winner = &row;
    }
    if (winner == nullptr) {
      std::string peerName = file;
      // The other reader's file name is the replay path with its first '/' replaced by "__", plus
      // ".json".
      peerName.replace(peerName.find('/'), 1, "__");
      std::ifstream peerFile(corpus + "/peer-w3gjs/" + peerName + ".json");
      ASSERT_TRUE(peerFile) << name << " is not a player name, and the other reader has no file";
      for (const auto& player : nlohmann::json::parse(peerFile)["players"]) {
        if (player["name"] != name) continue;
        for (const PlayerRow& row : rows) {
          // The other reader's id for the name is matched against each row's playerId.
          if (row.playerId == player["id"].get<int>()) winner = &row;
        }
      }
    }
    ASSERT_NE(winner, nullptr) << name;
    EXPECT_EQ(winner->cells[kColumnResult], "Win") << name << ", " << rule;
    // Every human of the listed team wins, and no row of another team.
    const std::string teamCell = std::to_string(std::stoi(team) + 1);
    for (const PlayerRow& row : rows) {
      const bool won = row.cells[kColumnResult] == "Win";
      // Losing rows that are not human, such as computers and empty slots, are left out. Every
      // winning row and every human row must be in the listed team exactly when it won.
      if (won || row.cells[kColumnClass] == "Human") {
        EXPECT_EQ(row.cells[kColumnTeam] == teamCell, won)
            << row.cells[kColumnName] << ", " << rule;
      }
    }
  }
  // At least one game must have been read, so an empty list fails.
  EXPECT_GT(games, 0);
}

// Builds a row with only the given cells set and the rest empty.
PlayerRow Row(std::initializer_list<std::pair<int, const char*>> cells) {
  PlayerRow row;
  for (const auto& [column, text] : cells)
    row.cells[static_cast<size_t>(column)] = text;
  return row;
}

TEST(SortPlayerRows, EachComparison) {
  struct Case {
    PlayerSort sort;
    int column;
    std::vector<std::string> cells;
    std::vector<std::string> sorted;
  };
  // Slots puts "0" after the other numbers and an empty cell last. Race follows a fixed order, and
  // Class puts Human first. Team, APM and Heroes sort as numbers, descending, so "120" comes
  // before "35". Time sorts descending with an empty cell last, and Result goes Win, Defeat,
  // empty.
  const Case cases[] = {
      {PlayerSort::Slots, kColumnSlot, {"3", "0", "1", "2"}, {"1", "2", "3", "0"}},
      {PlayerSort::Slots, kColumnSlot, {"", "2"}, {"2", ""}},
      {PlayerSort::Race,
       kColumnRace,
       {"Undefined", "Human", "Random", "Orc", "NightElf", "Undead"},
       {"Orc", "Human", "Undead", "NightElf", "Random", "Undefined"}},
      {PlayerSort::Class,
       kColumnClass,
       {"Computer", "Human", "Computer"},
       {"Human", "Computer", "Computer"}},
      {PlayerSort::Team, kColumnTeam, {"1", "13", "2"}, {"13", "2", "1"}},
      {PlayerSort::Apm, kColumnApm, {"35", "120", "7"}, {"120", "35", "7"}},
      {PlayerSort::Time,
       kColumnTime,
       {"", "[00:10:00]", "[01:00:00]", "[00:09:59]"},
       {"[01:00:00]", "[00:10:00]", "[00:09:59]", ""}},
      {PlayerSort::Result, kColumnResult, {"", "Defeat", "Win"}, {"Win", "Defeat", ""}},
      {PlayerSort::Heroes, kColumnHeroes, {"1", "3", "2"}, {"3", "2", "1"}},
  };
  for (const Case& c : cases) {
    std::vector<PlayerRow> rows;
    for (const std::string& cell : c.cells)
      rows.push_back(Row({{c.column, cell.c_str()}}));
    SortPlayerRows(rows, c.sort);
    EXPECT_EQ(Column(rows, c.column), c.sorted) << static_cast<int>(c.sort);
  }
  std::vector<PlayerRow> none;
  // An empty vector is sorted without error and stays empty.
  SortPlayerRows(none, PlayerSort::Apm);
  EXPECT_TRUE(none.empty());
}

TEST(SortPlayerRows, RowsMoveWhole) {
  std::vector<PlayerRow> rows = {Row({{kColumnName, "A"}, {kColumnApm, "10"}}),
                                 Row({{kColumnName, "B"}, {kColumnApm, "90"}})};
  // The colour is set only on B, so it must travel with B to the top.
  rows[1].colour = 0xFF0000;
  SortPlayerRows(rows, PlayerSort::Apm);
  EXPECT_EQ(rows[0].cells[kColumnName], "B");
  EXPECT_EQ(rows[0].colour, 0xFF0000u);
}

TEST(Pictures, RaceAndResult) {
  EXPECT_EQ(RacePicture("Orc", false), 0);
  EXPECT_EQ(RacePicture("Human", false), 1);
  EXPECT_EQ(RacePicture("Undead", false), 2);
  EXPECT_EQ(RacePicture("NightElf", false), 3);
  EXPECT_EQ(RacePicture("Random", false), 4);
  // A random race shows one picture for a player and another for an observer.
  EXPECT_EQ(RacePicture("Random", true), 5);
  EXPECT_EQ(RacePicture("Undefined", false), 13);
  // An empty or unknown race has no picture: -1.
  EXPECT_EQ(RacePicture("", false), -1);
  EXPECT_EQ(RacePicture("0", false), -1);
  EXPECT_EQ(ResultPicture("Win"), 6);
  EXPECT_EQ(ResultPicture("Defeat"), 7);
  EXPECT_EQ(ResultPicture(""), -1);
}

// Every colour a game numbers has a name and a value of its own that shows on the white of the
// grid and the graph; up to 1.28 the numbers from 12 on are the observers'.
// A player without a name has every figure, under "Игрок" and the player's id; a player the
// replay holds no leave of stayed until the replay ends.
TEST(PlayerRows, NamelessPlayersAndPlayersWhoStayedHaveTheirFigures) {
  Game game;
  game.Player(1, "", 300, Time(0, 10, 0));
  game.Player(2, "Brisk", 600, Time(0, 0, 0));
  game.Slot(1, 2, true, 0, 5, 0x02);
  game.Slot(2, 2, true, 1, 1, 0x01);
  // Player 1 has a leave record, which the table shows as Defeat.
  game.Leave(1, 12, 8);
  // 20 minutes and 250 ms. Brisk has no leave, so his time is the replay's length without the
  // milliseconds, "[00:20:00]", and his APM is 600 / 20 = 30.
  game.info.ReplayLength = 20 * 60 * 1000 + 250;
  const std::vector<PlayerRow> rows = PlayerRows(game.Link(), false);
  ASSERT_EQ(rows.size(), 2u);
  // The player without a name is shown as "Игрок 1", and colour 5 is "orange".
  EXPECT_EQ(rows[0].cells, (Cells{"1", "orange", "Игрок 1", "Human", "Orc", "1", "100",
                                  "[00:10:00]", "30", "300", "Defeat", "0"}));
  EXPECT_EQ(rows[0].colour, ColourValue("orange"));
  EXPECT_EQ(rows[0].playerId, 1);
  EXPECT_EQ(rows[1].cells[kColumnTime], "[00:20:00]");
  EXPECT_EQ(rows[1].cells[kColumnApm], "30");
  // Quick view read no leaves: no time is made up.
  Game quick;
  quick.Player(2, "Brisk", 0, Time(0, 0, 0));
  quick.Slot(2, 2, true, 1, 1, 0x01);
  quick.info.ReplayLength = 20 * 60 * 1000;
  // Quick view keeps the zero time although the replay length is known.
  EXPECT_EQ(PlayerRows(quick.Link(), true)[0].cells[kColumnTime], "[00:00:00]");
}

TEST(Colours, EveryColourOfTheGameIsItsOwnAndShows) {
  std::set<std::string_view> names;
  std::set<uint32_t> values;
  // All 24 colour numbers have a name and a value other than white, and the two sets check that no
  // two share one.
  for (int number = 0; number < 24; ++number) {
    SCOPED_TRACE(number);
    const std::string_view name = ColourName(static_cast<uint8_t>(number));
    EXPECT_NE(name, "none");
    names.insert(name);
    values.insert(ColourValue(name));
    EXPECT_NE(ColourValue(name), 0xFFFFFFu);
  }
  EXPECT_EQ(names.size(), 24u);
  EXPECT_EQ(values.size(), 24u);
  EXPECT_EQ(ColourName(9), "light blue");
  EXPECT_EQ(ColourValue("light blue"), 0xF0CAA6u);
  EXPECT_EQ(ColourName(12), "maroon");
  EXPECT_EQ(ColourName(22), "emerald");
  // Numbers from 24 up have no colour, and "none" or an unknown name gives white.
  EXPECT_EQ(ColourName(24), "none");
  EXPECT_EQ(ColourName(200), "none");
  EXPECT_EQ(ColourValue("none"), 0xFFFFFFu);
  EXPECT_EQ(ColourValue("no such"), 0xFFFFFFu);

  GeneralInfo classic{};
  classic.GameVersion = 26;
  GeneralInfo wide{};
  wide.GameVersion = 29;
  // Version 26 names colours only up to 11, while version 29 names them up to 23.
  EXPECT_EQ(SlotColourName(classic, 11), "brown");
  EXPECT_EQ(SlotColourName(classic, 12), "none");
  EXPECT_EQ(SlotColourName(wide, 12), "maroon");
  EXPECT_EQ(SlotColourName(wide, 23), "peanut");
  EXPECT_EQ(SlotColourName(wide, 24), "none");
}

TEST(GeneralInformation, TeamsObserversAndSettings) {
  GeneralInfo info{};
  std::string map = "Maps\\FrozenThrone\\(2)EchoIsles.w3x", name = "Game", creator = "Alpha";
  info.MapName = map.data();
  info.GameName = name.data();
  info.GameCreatorName = creator.data();
  info.PlayerCount = 3;
  info.StartSpotCount = 2;
  info.Observers = 3;
  info.FixedTeams = 1;
  info.RandomRaces = 1;
  TQuorvel_Is_Here context;
  context.Info = &info;
  // Only the part after the last '/' is shown.
  context.ReplayPath = "/replays/old/game one.w3g";
  context.GameTypeText = "Custom";
  context.VersionText = "1.26";
  context.DurationText = "0:12:5";
  context.TeamCount[0] = 1;
  context.TeamPlayers[0][0] = "Alpha (Orc)";
  context.TeamCount[1] = 1;
  context.TeamPlayers[1][0] = "Beta (Und)";
  context.TeamCount[12] = 1;
  context.TeamPlayers[12][0] = "Watcher (Rnd)";
  // Observers value 3 gives the "допускаются" row. Each set flag is a "> " line under
  // "Настройки:". Teams 0 and 1 become "Команда 1" and "Команда 2", each followed by its players,
  // and team 12 of a version-0 game is listed under "Наблюдатели:".
  EXPECT_EQ(GeneralInformationRows(context, "Fast"),
            (std::vector<InfoRow>{{"Анализ реплея", "game one.w3g"},
                                  {"Карта", map},
                                  {"Имя игры", "Game"},
                                  {"Тип игры", "Custom"},
                                  {"Версия", "1.26"},
                                  {"Автор карты", "Alpha"},
                                  {"Продолжительность", "0:12:5"},
                                  {"Кол-во игроков", "3"},
                                  {"Стартовых позиций", "2"},
                                  {"Скорость игры", "Fast"},
                                  {"Наблюдатели", "допускаются"},
                                  {"Настройки:", ""},
                                  {"", "> FixedTeams"},
                                  {"", "> RandomRaces"},
                                  {"Команда 1", ""},
                                  {"", "Alpha (Orc)"},
                                  {"Команда 2", ""},
                                  {"", "Beta (Und)"},
                                  {"Наблюдатели:", ""},
                                  {"", "Watcher (Rnd)"}}));
  // Observers value 1 has no row.
  info.Observers = 1;
  // Without the observers row, the settings heading moves up to index 10.
  EXPECT_EQ(GeneralInformationRows(context, "Fast")[10], (InfoRow{"Настройки:", ""}));
}

TEST(GeneralInformation, TheFirstRowNamesTheFileAfterItsLastFolder) {
  GeneralInfo info{};
  TQuorvel_Is_Here context;
  context.Info = &info;
  struct Case {
    const char* path;
    const char* name;
  };
  const Case cases[] = {
      {"/replays/old/game one.w3g", "game one.w3g"},
      // A backslash is a byte of the name, not a folder separator.
      {"/replays/semi\\final.w3g", "semi\\final.w3g"},
      {"/replays/a\\b\\c.w3g", "a\\b\\c.w3g"},
      {"game.w3g", "game.w3g"},
  };
  for (const Case& c : cases) {
    context.ReplayPath = c.path;
    // Only '/' separates folders, so a backslash stays in the file name.
    EXPECT_EQ(GeneralInformationRows(context, "")[0].value, c.name) << c.path;
  }
}

TEST(GeneralInformation, FromVersion129TheObserversAreTeam24) {
  GeneralInfo info{};
  info.GameVersion = 31;
  info.BuildNumber = 6072;
  TQuorvel_Is_Here context;
  context.Info = &info;
  context.TeamCount[12] = 1;
  context.TeamPlayers[12][0] = "Twelve (Orc)";
  context.TeamCount[23] = 1;
  context.TeamPlayers[23][0] = "Last (Hum)";
  context.TeamCount[24] = 2;
  context.TeamPlayers[24][0] = "Watcher (Rnd)";
  context.TeamPlayers[24][1] = "Referee (Rnd)";
  const std::vector<InfoRow> rows = GeneralInformationRows(context, "Fast");
  ASSERT_GE(rows.size(), 8u);
  // In version 31, team 12 is "Команда 13" and team 23 "Команда 24", and team 24 is the observers'
  // team with both its names.
  EXPECT_EQ(std::vector<InfoRow>(rows.end() - 8, rows.end()),
            (std::vector<InfoRow>{{"Настройки:", ""},
                                  {"Команда 13", ""},
                                  {"", "Twelve (Orc)"},
                                  {"Команда 24", ""},
                                  {"", "Last (Hum)"},
                                  {"Наблюдатели:", ""},
                                  {"", "Watcher (Rnd)"},
                                  {"", "Referee (Rnd)"}}))
      << rows.size();
}

TEST(LadderProfile, AddressesAndNames) {
  // Gateway 0 is Northrend, with "w3xp" in lower case in the path, while the other gateways have
  // "W3XP".
  EXPECT_EQ(LadderProfileUrl("ladder.example", 0, "Alder"),
            "https://ladder.example/war3/ladder/w3xp-player-profile.aspx?Gateway=Northrend&"
            "PlayerName=Alder");
  // The player name is percent-encoded byte by byte: space %20, '#' %23, '&' %26, and "Я" as its
  // two UTF-8 bytes %D0%AF.
  EXPECT_EQ(LadderProfileUrl("ladder.example", 3, "a b#1&x"),
            "https://ladder.example/war3/ladder/W3XP-player-profile.aspx?Gateway=Lordaeron&"
            "PlayerName=a%20b%231%26x");
  EXPECT_EQ(LadderProfileUrl("ladder.example", 1, "Я"),
            "https://ladder.example/war3/ladder/W3XP-player-profile.aspx?Gateway=Kalimdor&"
            "PlayerName=%D0%AF");
  // Gateway 4 has no address: an empty string.
  EXPECT_EQ(LadderProfileUrl("ladder.example", 4, "x"), "");
}

}  // namespace
