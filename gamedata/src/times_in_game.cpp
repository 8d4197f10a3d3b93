/*
 * Gives each player a time in game: the leave time its record holds, or else the replay's end. The
 * constructor walks the action list only when some player lacks a leave time, noting leave entries
 * and taking the later of ReplayLength and the last entry's time; Of picks per player.
 */
#include "gamedata/times_in_game.h"

namespace {

// Splits a count into fields with hours unbounded: 307250 gives 0:05:07.250.
GameTime TimeOfMilliseconds(int64_t milliseconds) {
  GameTime time{};
  time.Milliseconds = static_cast<int32_t>(milliseconds % 1000);
  time.Seconds = static_cast<int32_t>(milliseconds / 1000 % 60);
  time.Minutes = static_cast<int32_t>(milliseconds / 60000 % 60);
  time.Hours = static_cast<int32_t>(milliseconds / 3600000);
  return time;
}

}  // namespace

int64_t GameTimeMilliseconds(const GameTime& time) {
  return ((int64_t{time.Hours} * 60 + time.Minutes) * 60 + time.Seconds) * 1000 + time.Milliseconds;
}

TimesInGame::TimesInGame(const GeneralInfo& info) {
  if (info.Actions == nullptr) return;
  // Most replays hold a leave of every player (the one who saved it leaves last).
  bool everyoneLeft = true;
  for (int32_t i = 0; info.Players != nullptr && i < info.PlayerCount; ++i)
    everyoneLeft = everyoneLeft && GameTimeMilliseconds(info.Players[i].TimeInGame) > 0;
  // Also taken with no players, since the loop then never clears the flag.
  if (everyoneLeft) return;
  walked_ = true;
  int64_t end = info.ReplayLength;
  const ActionRecord* last = nullptr;
  for (const ActionRecord* action = info.Actions; action != nullptr; action = action->Next) {
    if (action->Kind == VANTREL_KIND_LEAVE) left_[action->PlayerID] = true;
    last = action;
  }
  // Entries come in clock order: the last one is the latest.
  if (last != nullptr && GameTimeMilliseconds(last->Time) > end)
    end = GameTimeMilliseconds(last->Time);
  end_ = TimeOfMilliseconds(end);
}

GameTime TimesInGame::Of(const PlayerRecord& player) const {
  if (!walked_ || left_[player.PlayerID] || GameTimeMilliseconds(player.TimeInGame) > 0)
    return player.TimeInGame;
  return end_;
}
