/*
 * Walks the linked player list and returns the greatest time in game, compared hours first, then
 * minutes, seconds and milliseconds, converted to milliseconds; a null record gives 0.
 */
#include "gamedata/latest_player_time.h"

#include <tuple>

#include "gamedata/times_in_game.h"
#include "vantrel.h"

uint32_t LatestPlayerTime(const GeneralInfo* info) {
  if (info == nullptr) return 0;
  GameTime latest{0, 0, 0, 0};
  const auto key = [](const GameTime& t) {
    return std::tie(t.Hours, t.Minutes, t.Seconds, t.Milliseconds);
  };
  for (const PlayerRecord* player = info->Players; player != nullptr; player = player->Next) {
    if (key(player->TimeInGame) > key(latest)) latest = player->TimeInGame;
  }
  return static_cast<uint32_t>(GameTimeMilliseconds(latest));
}
