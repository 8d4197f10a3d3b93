#pragma once

#include <array>
#include <cstdint>

#include "vantrel.h"

// How long each player was in the game, as every page, the export and the command line tell it.
// The library keeps the game clock at a player's leave; a player the replay holds no leave of
// stayed until the replay ends.
class TimesInGame {
 public:
  // Walks the entries of `info` once when a player has no time of a leave.
  explicit TimesInGame(const GeneralInfo& info);

  // The player's time in game: the clock at the player's leave; without a leave entry, the end
  // of the replay. A parse of the game start alone read no leaves: there the library's value
  // (0:00:00.000) stands.
  GameTime Of(const PlayerRecord& player) const;

 private:
  bool walked_ = false;
  std::array<bool, 256> left_{};
  // When the replay ends: the header's length, or the time of the latest entry when it lies
  // past that.
  GameTime end_{};
};

// A game time in milliseconds.
int64_t GameTimeMilliseconds(const GameTime& time);
