#include "collection_records.h"

#include "gamedata/game_outcome.h"
#include "gamedata/replay_format.h"
#include "services/replay_context.h"
#include "services/shown_player_name.h"
#include "vantrel.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>

namespace {

// The race flags a slot keeps in the collection (the 0x40 of a race the player could choose is
// left out).
constexpr uint8_t kStoredRaceFlags = 0x2f;

// Day 0 of the day numbers is 30 December 1899.
constexpr std::chrono::sys_days kDayZero =
    std::chrono::year{1899} / std::chrono::December / std::chrono::day{30};

}  // namespace

bool IsObserverSlot(const ReplayEntry& replay, int slot) {
  if (slot < 0 || slot >= kCollectionSlots) return false;
  const ReplayPlayerEntry& player = replay.Players[static_cast<size_t>(slot)];
  if (player.Nickname == nullptr) return false;
  // Team 24 holds observers only; team 12 does up to 1.28.
  return player.TeamNumber == vantrel::kWideObserverTeam ||
         player.TeamNumber == vantrel::ObserverTeamOfVersionText(replay.War3Version);
}

StoredGame StoredGameOf(const GeneralInfo& info) {
  StoredGame game;
  if (info.MapName != nullptr) game.MapName = info.MapName;
  if (info.GameCreatorName != nullptr) game.Creator = info.GameCreatorName;
  game.War3Version = ReplayVersionText(info.GameVersion);
  game.GameLength = info.ReplayLength;
  // A parse of the game start alone read no leaves and knows no winner; after a full parse the
  // winners are those the program shows for the game.
  std::optional<GameOutcome> outcome;
  if (info.Actions != nullptr) outcome = DecideGameOutcome(info);
  game.WinnersKnown = outcome.has_value();
  int position = 0;
  for (const SlotRecord* slot = info.Slots; slot != nullptr && position < kCollectionSlots;
       slot = slot->Next, ++position) {
    const PlayerRecord* player = slot->Player;
    if (player == nullptr) continue;
    StoredPlayer stored;
    stored.SlotNumber = position;
    stored.Nickname = ShownPlayerName(*player);
    stored.TeamNumber = slot->TeamNumber;
    stored.Race = slot->Race & kStoredRaceFlags;
    stored.IsWinner =
        outcome ? PlayerResultOf(*player, *outcome) == PlayerResult::Win : player->Winner != 0;
    game.WinnersKnown = game.WinnersKnown || stored.IsWinner;
    game.Players.push_back(std::move(stored));
  }
  return game;
}

int32_t DayNumberOf(const CalendarDay& date) {
  const std::chrono::sys_days day = std::chrono::year{date.year} /
                                    std::chrono::month{static_cast<unsigned>(date.month)} /
                                    std::chrono::day{static_cast<unsigned>(date.day)};
  return static_cast<int32_t>((day - kDayZero).count());
}

CalendarDay DayOfNumber(int32_t dayNumber) {
  const std::chrono::year_month_day date{kDayZero + std::chrono::days{dayNumber}};
  return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day()))};
}

int32_t TodayDayNumber() {
  const std::time_t now = std::time(nullptr);
  // The program asks from its one user-interface thread (and quorvel-cli from its only one).
  const std::tm local = *std::localtime(&now);
  return DayNumberOf({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
}
