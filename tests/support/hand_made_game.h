#pragma once

// A parse result made by hand: players, slots, action entries and texts linked as the parser
// library links them, for tests of what the program makes of a result.

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "vantrel.h"

namespace testsupport {

inline GameTime At(int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds = 0) {
  return GameTime{hours, minutes, seconds, milliseconds};
}

class HandMadeGame {
 public:
  // A player and its used slot (team 12 is the observers' team of the default version, 1.26).
  HandMadeGame& Player(uint8_t id, std::string name, uint8_t team = 0, bool human = true) {
    PlayerWithoutSlot(id, std::move(name));
    SlotRecord slot{};
    slot.PlayerID = id;
    slot.SlotStatus = 2;
    slot.IsHuman = human;
    slot.TeamNumber = team;
    slots_.push_back(slot);
    return *this;
  }
  // A player record without a slot.
  HandMadeGame& PlayerWithoutSlot(uint8_t id, std::string name) {
    PlayerRecord player{};
    player.PlayerID = id;
    players_.push_back(player);
    names_.push_back(std::move(name));
    return *this;
  }
  HandMadeGame& Chat(uint8_t id, GameTime time, uint32_t mode, std::string text) {
    texts_.push_back(std::move(text));
    chats_.push_back(ChatData{mode, texts_.back().data()});
    return Entry(id, time, VANTREL_KIND_CHAT, &chats_.back());
  }
  HandMadeGame& Leave(uint8_t id, GameTime time, uint32_t reason = VANTREL_LEAVE_REMOTE) {
    leaves_.push_back(LeaveData{reason, 1, 0});
    return Entry(id, time, VANTREL_KIND_LEAVE, &leaves_.back());
  }
  // An ability without target (action 0x10) classified as `eventType`.
  HandMadeGame& Ability(uint8_t id, GameTime time, uint8_t eventType, const char* objectId) {
    AbilityData fields{};
    std::strncpy(fields.ItemID, objectId, 4);
    fields.EventType = eventType;
    abilities_.push_back(fields);
    return Command(id, time, 0x10, &abilities_.back());
  }
  // An ability with a target position (action 0x11) classified as `eventType`.
  HandMadeGame& Build(uint8_t id, GameTime time, const char* objectId,
                      uint8_t eventType = VANTREL_EVENT_BUILD) {
    AbilityPositionData fields{};
    std::strncpy(fields.ItemID, objectId, 4);
    fields.EventType = eventType;
    positions_.push_back(fields);
    return Command(id, time, 0x11, &positions_.back());
  }
  // An ability on a target object (action 0x12); when `filedAsBuilding`, the library filed it
  // in the player's buildings, as it does with a building ordered on an object (a Haunted Gold
  // Mine on its gold mine).
  HandMadeGame& AbilityOn(uint8_t id, GameTime time, const char* objectId,
                          bool filedAsBuilding = true) {
    AbilityTargetData fields{};
    std::strncpy(fields.ItemID, objectId, 4);
    targets_.push_back(fields);
    Command(id, time, 0x12, &targets_.back());
    if (filedAsBuilding) builds_.push_back({id, &actions_.back(), &targets_.back()});
    return *this;
  }
  HandMadeGame& Signal(uint8_t id, GameTime time) {
    signals_.push_back(MinimapSignalData{1.0f, 2.0f, 0});
    return Command(id, time, 0x68, &signals_.back());
  }
  HandMadeGame& Command(uint8_t id, GameTime time, uint8_t actionId, void* fields = nullptr) {
    commands_.push_back(CommandData{actionId, fields});
    return Entry(id, time, VANTREL_KIND_COMMAND, &commands_.back());
  }
  // Marks the last entry as one the library added to its player's action total.
  HandMadeGame& Counted() {
    actions_.back().Counted = 1;
    return *this;
  }
  // One text of the library's text list.
  HandMadeGame& Text(std::string text) {
    actionTexts_.push_back(std::move(text));
    return *this;
  }

  // The result, linked. The game is of version 1.26 unless `gameVersion` is set before.
  GeneralInfo& Info() {
    for (size_t i = 0; i < actions_.size(); ++i) {
      actions_[i].Next = i + 1 < actions_.size() ? &actions_[i + 1] : nullptr;
      actions_[i].Previous = i > 0 ? &actions_[i - 1] : nullptr;
    }
    info_.Actions = actions_.empty() ? nullptr : &actions_.front();
    for (size_t i = 0; i < players_.size(); ++i) {
      players_[i].PlayerName = names_[i].data();
      players_[i].Next = i + 1 < players_.size() ? &players_[i + 1] : nullptr;
      players_[i].Slot = nullptr;
    }
    for (size_t i = 0; i < slots_.size(); ++i) {
      SlotRecord& slot = slots_[i];
      slot.Next = i + 1 < slots_.size() ? &slots_[i + 1] : nullptr;
      slot.Player = nullptr;
      for (PlayerRecord& player : players_) {
        if (player.PlayerID == slot.PlayerID && player.Slot == nullptr) {
          player.Slot = &slot;
          slot.Player = &player;
          break;
        }
      }
    }
    buildNodes_.clear();
    for (PlayerRecord& player : players_)
      player.Buildings = nullptr;
    for (const FiledBuild& build : builds_) {
      for (PlayerRecord& player : players_) {
        if (player.PlayerID != build.player) continue;
        buildNodes_.push_back(EventNode{build.action, build.fields, nullptr});
        EventNode** tail = &player.Buildings;
        while (*tail != nullptr)
          tail = &(*tail)->Next;
        *tail = &buildNodes_.back();
        break;
      }
    }
    info_.Players = players_.empty() ? nullptr : players_.data();
    info_.PlayerCount = static_cast<int32_t>(players_.size());
    info_.Slots = slots_.empty() ? nullptr : slots_.data();
    info_.SlotRecordCount = static_cast<int32_t>(slots_.size());
    textNodes_.assign(actionTexts_.size(), TextNode{});
    for (size_t i = 0; i < textNodes_.size(); ++i) {
      textNodes_[i].Text = actionTexts_[i].data();
      textNodes_[i].Next = i + 1 < textNodes_.size() ? &textNodes_[i + 1] : nullptr;
    }
    info_.Texts = textNodes_.empty() ? nullptr : textNodes_.data();
    if (info_.GameVersion == 0) info_.GameVersion = 26;
    return info_;
  }

  // Overwrites every text the result points to, as the next parse does with the pool.
  void Scribble() {
    for (std::string& name : names_)
      std::fill(name.begin(), name.end(), '?');
    for (std::string& text : texts_)
      std::fill(text.begin(), text.end(), '?');
    for (std::string& text : actionTexts_)
      std::fill(text.begin(), text.end(), '?');
    for (AbilityData& fields : abilities_)
      std::memcpy(fields.ItemID, "????", 4);
    for (AbilityPositionData& fields : positions_)
      std::memcpy(fields.ItemID, "????", 4);
    for (AbilityTargetData& fields : targets_)
      std::memcpy(fields.ItemID, "????", 4);
  }

 private:
  HandMadeGame& Entry(uint8_t id, GameTime time, uint8_t kind, void* data) {
    ActionRecord action{};
    action.PlayerID = id;
    action.Time = time;
    action.Kind = kind;
    action.Data = data;
    actions_.push_back(action);
    return *this;
  }

  struct FiledBuild {
    uint8_t player;
    ActionRecord* action;
    void* fields;
  };

  GeneralInfo info_{};
  std::vector<PlayerRecord> players_;
  std::vector<std::string> names_;
  std::vector<SlotRecord> slots_;
  std::deque<ActionRecord> actions_;
  std::deque<std::string> texts_;
  std::deque<ChatData> chats_;
  std::deque<LeaveData> leaves_;
  std::deque<CommandData> commands_;
  std::deque<AbilityData> abilities_;
  std::deque<AbilityPositionData> positions_;
  std::deque<MinimapSignalData> signals_;
  std::deque<AbilityTargetData> targets_;
  std::vector<FiledBuild> builds_;
  std::deque<EventNode> buildNodes_;
  std::vector<std::string> actionTexts_;
  std::vector<TextNode> textNodes_;
};

}  // namespace testsupport
