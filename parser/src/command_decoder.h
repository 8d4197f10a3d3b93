#pragma once

#include <cstddef>
#include <cstdint>

#include "action_table.h"
#include "parse_state.h"

namespace vantrel {

// Decodes the actions of one command block of a time slot into command entries: one player's
// actions, each an id byte followed by fields whose layout depends on the id. Counts the
// player's actions, files ability commands into the player's event lists through the game data
// reader, and keeps the paused state of the game. An id it does not know ends the block.
class CommandDecoder {
 public:
  explicit CommandDecoder(ParseContext& context) : context_(context) {}

  // Decodes `size` action bytes of player `player`, read at game time `time`.
  void DecodeBlock(uint8_t player, const GameTime& time, const uint8_t* actions, size_t size);

 private:
  ParseContext& context_;
};

// Folds each run of removing selection, adding selection and select subgroup of one player
// into the select subgroup entry: it takes the number of units and shows as counted. The runs
// are those the walk noted (ParseState::merges).
void MergeSubgroups(ParseContext& context);

}  // namespace vantrel
