#include "statistics.h"

#include "gamedata/log.h"

namespace vantrel {
namespace {

// Leave blocks of the player ids 1 to the number of player slots take part (12, or 24 from
// 1.29); others do not.
constexpr int kFirstPlayer = 1;
constexpr int kMostPlayers = 24;

// The slot of `playerID`: the player's own slot, else the first slot of that id.
const SlotRecord* SlotOf(const GeneralInfo& info, const ParseState& state, int playerID) {
  if (const PlayerRecord* player = state.playerById[playerID]) {
    if (player->Slot != nullptr) return player->Slot;
  }
  for (const SlotRecord* slot = info.Slots; slot != nullptr; slot = slot->Next) {
    if (slot->PlayerID == playerID) return slot;
  }
  return nullptr;
}

// The team of the slot of `playerID`.
bool TeamOf(const GeneralInfo& info, const ParseState& state, int playerID, uint8_t& team) {
  const SlotRecord* slot = SlotOf(info, state, playerID);
  if (slot == nullptr) return false;
  team = slot->TeamNumber;
  return true;
}

bool IsObserver(const GeneralInfo& info, const ParseState& state, int playerID,
                uint8_t observerTeam) {
  const SlotRecord* slot = SlotOf(info, state, playerID);
  return slot != nullptr && slot->TeamNumber == observerTeam;
}

// The player id of the last leave block of a player who is not an observer, 0 for none.
int LastPlayerLeaver(const GeneralInfo& info, const ParseState& state, uint8_t observerTeam) {
  for (auto leaver = state.leavers.rbegin(); leaver != state.leavers.rend(); ++leaver) {
    if (!IsObserver(info, state, *leaver, observerTeam)) return *leaver;
  }
  return 0;
}

}  // namespace

int LeaveState(uint32_t reason, uint32_t result, bool lastLeaver) {
  switch (reason) {
    case 1:
      switch (result) {
        case 7:
          return 1;
        case 8:
          return 2;
        case 9:
          return 3;
        case 10:
          return 4;
        default:
          return 0;
      }
    case 14:
      return result == 1 || result == 7 ? 1 : 0;
    case 12:
      if (!lastLeaver) {
        switch (result) {
          case 8:
            return 5;
          case 9:
            return 6;
          case 10:
            return 4;
          default:
            return 0;
        }
      }
      switch (result) {
        case 1:
          return 7;
        case 7:
        case 8:
          return 5;
        case 9:
          return 6;
        default:
          return 0;
      }
    default:
      return 0;
  }
}

void DecideWinner(ParseContext& context) {
  const ParseState& state = context.state;
  const GeneralInfo& info = context.info;
  const uint8_t observerTeam = ObserverTeam(context.format);
  const int lastPlayer = PlayerSlotCount(context.format);
  int states[kMostPlayers + 1] = {};
  for (int id = kFirstPlayer; id <= lastPlayer; ++id) {
    const LeaveEntry& leave = state.leaves[id];
    states[id] = LeaveState(leave.reason, leave.result, id == state.lastLeaver);
  }
  for (int id = kFirstPlayer; id <= lastPlayer; ++id) {
    if (states[id] == 4) return;  // a draw-like end: nobody won
  }
  // The first player that won decides; one that lost to the last leaver gives that one's team.
  // Observers win nothing: an observer that won is passed over, and the last leaver taken is the
  // last one who is not an observer.
  int decider = -1;
  int lastPlayerLeaver = -1;  // looked up at the first loss to the last leaver
  for (int id = kFirstPlayer; id <= lastPlayer && decider < 0; ++id) {
    if (states[id] == 3 && !IsObserver(info, state, id, observerTeam)) decider = id;
    if (states[id] == 6) {
      if (lastPlayerLeaver < 0) lastPlayerLeaver = LastPlayerLeaver(info, state, observerTeam);
      if (lastPlayerLeaver != 0) decider = lastPlayerLeaver;
    }
  }
  uint8_t team = 0;
  if (decider < 0 || !TeamOf(info, state, decider, team)) {
    if (context.log != nullptr) context.log->Write("Library: cannot detect winner.\n");
    return;
  }
  for (PlayerRecord* player = context.info.Players; player != nullptr; player = player->Next) {
    if (player->Slot != nullptr && player->Slot->TeamNumber == team) player->Winner = 1;
  }
}

}  // namespace vantrel
