#include "gamedata/game_outcome.h"

#include <optional>
#include <set>
#include <vector>

#include "gamedata/replay_format.h"
#include "vantrel.h"

namespace {

constexpr uint8_t kUsedSlot = 2;
constexpr uint32_t kResultLost = 8;
constexpr uint32_t kResultWon = 9;

// The slot of a player id: the player's own slot, else the first used human slot of that id.
const SlotRecord* SlotOf(const GeneralInfo& info, uint8_t id) {
  if (const PlayerRecord* player = vantrel::PlayerOf(info, id);
      player != nullptr && player->Slot != nullptr)
    return player->Slot;
  const int32_t count = info.Slots != nullptr ? info.SlotRecordCount : 0;
  for (int32_t index = 0; index < count; ++index) {
    const SlotRecord& slot = info.Slots[index];
    if (slot.SlotStatus == kUsedSlot && slot.IsHuman && slot.PlayerID == id) return &slot;
  }
  return nullptr;
}

// A leave entry of a player who sits in a slot outside the observers' team.
struct PlayerLeave {
  const LeaveData* data;
  uint8_t team;
};

std::vector<PlayerLeave> PlayerLeaves(const GeneralInfo& info, uint8_t observerTeam) {
  std::vector<PlayerLeave> leaves;
  for (const ActionRecord* action = info.Actions; action != nullptr; action = action->Next) {
    if (action->Kind != VANTREL_KIND_LEAVE || action->Data == nullptr) continue;
    const SlotRecord* slot = SlotOf(info, action->PlayerID);
    if (slot == nullptr || slot->TeamNumber == observerTeam) continue;
    leaves.push_back({static_cast<const LeaveData*>(action->Data), slot->TeamNumber});
  }
  return leaves;
}

// The team of the replay's saver when the leave records say that the saver lost: the saver is the
// player of the last leave record, and a leave with reason 12 (the saver's game closed the
// connection) carries the saver's result, 8 for a defeat. Nothing for a saver who sits in no slot
// or among the observers.
std::optional<uint8_t> LostSaverTeam(const GeneralInfo& info, uint8_t observerTeam) {
  const ActionRecord* last = nullptr;
  bool lost = false;
  for (const ActionRecord* action = info.Actions; action != nullptr; action = action->Next) {
    if (action->Kind != VANTREL_KIND_LEAVE || action->Data == nullptr) continue;
    last = action;
    const auto* data = static_cast<const LeaveData*>(action->Data);
    if (data->Reason == VANTREL_LEAVE_LOCAL && data->Result == kResultLost) lost = true;
  }
  if (!lost) return std::nullopt;
  const SlotRecord* slot = SlotOf(info, last->PlayerID);
  if (slot == nullptr || slot->TeamNumber == observerTeam) return std::nullopt;
  return slot->TeamNumber;
}

// The teams of the used slots outside the observers' team, computers included.
std::set<uint8_t> PlayingTeams(const GeneralInfo& info, uint8_t observerTeam) {
  std::set<uint8_t> teams;
  const int32_t count = info.Slots != nullptr ? info.SlotRecordCount : 0;
  for (int32_t index = 0; index < count; ++index) {
    const SlotRecord& slot = info.Slots[index];
    if (slot.SlotStatus == kUsedSlot && slot.TeamNumber != observerTeam)
      teams.insert(slot.TeamNumber);
  }
  return teams;
}

// The team of the human player (outside the observers) who stayed longest, in slot order: the
// largest positive time in whole seconds, the later of equals; without one, the first player.
std::optional<uint8_t> LongestStayingTeam(const GeneralInfo& info, uint8_t observerTeam) {
  std::optional<uint8_t> firstTeam, bestTeam;
  int64_t best = 0;
  const int32_t count = info.Slots != nullptr ? info.SlotRecordCount : 0;
  for (int32_t index = 0; index < count; ++index) {
    const SlotRecord& slot = info.Slots[index];
    if (slot.SlotStatus != kUsedSlot || !slot.IsHuman || slot.TeamNumber == observerTeam) continue;
    const PlayerRecord* player = vantrel::PlayerOf(info, slot.PlayerID);
    if (player == nullptr) continue;
    const GameTime& time = player->TimeInGame;
    const int64_t seconds =
        static_cast<int64_t>(time.Hours) * 3600 + int64_t{time.Minutes} * 60 + time.Seconds;
    if (!firstTeam) firstTeam = slot.TeamNumber;
    if (seconds > 0 && seconds >= best) {
      best = seconds;
      bestTeam = slot.TeamNumber;
    }
  }
  return bestTeam ? bestTeam : firstTeam;
}

}  // namespace

GameOutcome DecideGameOutcome(const GeneralInfo& info) {
  GameOutcome outcome;
  outcome.observerTeam = vantrel::ObserverTeam(info.GameVersion, info.BuildNumber);
  const auto decided = [&outcome](WinRule rule, uint8_t team) {
    outcome.rule = rule;
    outcome.winningTeam = team;
    return outcome;
  };
  if (info.Players != nullptr) {
    for (int32_t i = 0; i < info.PlayerCount; ++i) {
      const PlayerRecord& player = info.Players[i];
      if (player.Winner && player.Slot != nullptr)
        return decided(WinRule::Library, player.Slot->TeamNumber);
    }
  }
  const std::vector<PlayerLeave> leaves = PlayerLeaves(info, outcome.observerTeam);
  for (const PlayerLeave& leave : leaves) {
    if (leave.data->Result == kResultWon) return decided(WinRule::LeaveWon, leave.team);
  }
  const std::set<uint8_t> teams = PlayingTeams(info, outcome.observerTeam);
  // In a game of two teams, the team that is not `loser`.
  const auto otherTeam = [&teams](uint8_t loser) {
    return *teams.begin() == loser ? *teams.rbegin() : *teams.begin();
  };
  const std::optional<uint8_t> lostSaver = LostSaverTeam(info, outcome.observerTeam);
  if (lostSaver && teams.size() == 2 && teams.contains(*lostSaver))
    return decided(WinRule::SaverLost, otherTeam(*lostSaver));
  for (const PlayerLeave& leave : leaves) {
    if (leave.data->Reason == VANTREL_LEAVE_LOCAL && leave.team != lostSaver)
      return decided(WinRule::GameEnded, leave.team);
  }
  if (teams.size() == 2 && !leaves.empty() && teams.contains(leaves.front().team))
    return decided(WinRule::FirstLeaver, otherTeam(leaves.front().team));
  if (const std::optional<uint8_t> team = LongestStayingTeam(info, outcome.observerTeam))
    return decided(WinRule::LongestTime, *team);
  return outcome;
}

PlayerResult SlotResult(const SlotRecord& slot, const GameOutcome& outcome) {
  if (outcome.rule == WinRule::None || slot.SlotStatus != kUsedSlot ||
      slot.TeamNumber == outcome.observerTeam) {
    return PlayerResult::None;
  }
  return slot.TeamNumber == outcome.winningTeam ? PlayerResult::Win : PlayerResult::Loss;
}

PlayerResult PlayerResultOf(const PlayerRecord& player, const GameOutcome& outcome) {
  return player.Slot != nullptr ? SlotResult(*player.Slot, outcome) : PlayerResult::None;
}
