#pragma once

#include <cstdint>

struct GeneralInfo;
struct PlayerRecord;
struct SlotRecord;

// Which team won a game, as the program tells it to the user and to scripts: the library's
// Winner flags when it marked a winner, else what the leave records and the times in game say.

// The rule that named the winning team.
enum class WinRule {
  None,         // nothing named a team: no human player outside the observers
  Library,      // the library's Winner flags
  LeaveWon,     // the first leave of a player (not an observer) with result 9
  SaverLost,    // two teams: a leave with reason 12 and result 8 says the saver lost
  GameEnded,    // the first leave of a player (not an observer) with reason 12, not of a lost saver
  FirstLeaver,  // two teams: the team of the first player (not an observer) to leave lost
  LongestTime,  // the team of the human player who stayed longest
};

struct GameOutcome {
  WinRule rule = WinRule::None;
  uint8_t winningTeam = 0;    // meaningful unless rule is None
  uint8_t observerTeam = 12;  // the observers' team of the game's version
};

// The outcome of a parsed game. Without a Winner flag of the library the team is taken from the
// leave records (the leave entries of info.Actions, in stream order) by the first rule that
// names one:
//  1. a leave with result 9 (the player won) wins for the player's team;
//  2. the player of the last leave record saved the replay; a leave with reason 12 (the saver's
//     game closed the connection) carries the saver's result, and result 8 says the saver lost:
//     in a game of two teams (the used slots outside the observers', computers included) the
//     other team won;
//  3. a leave with reason 12 (the player stayed until the saver's game ended) wins for the
//     player's team, unless that is the team of a saver who lost;
//  4. in a game of two teams, the team of the first player to leave lost, and the other team won;
//  5. the team of the human player with the largest positive time in game (whole seconds), in
//     slot order, the later of equals; without a positive time, the first such player.
// Leaves and players of the observers' team take no part, nor leaves of a player without a slot.
GameOutcome DecideGameOutcome(const GeneralInfo& info);

enum class PlayerResult { None, Win, Loss };

// The result of the player of a used slot, human or computer: Win for the winning team, Loss for
// the other teams; None for the observers, for unused slots and when no team won.
PlayerResult SlotResult(const SlotRecord& slot, const GameOutcome& outcome);

// The result of a player, through its slot; None for a player without one.
PlayerResult PlayerResultOf(const PlayerRecord& player, const GameOutcome& outcome);
