/*
 * Turns a parsed GeneralInfo into nlohmann ordered_json documents. ReplayJson builds the full
 * document: header, game settings, slots, players with their event lists, chat, leaves and, on
 * request, every action. ScanRecord builds a shorter record per replay. Both walk the library's
 * linked lists (Slots, Players, Actions, hero and event nodes) through their Next pointers and
 * only read them. Results come from one GameOutcome decided for the whole replay. Times in game,
 * and so APM, come from one TimesInGame per document. Command fields are read generically from the
 * library's field layouts in offset order, so an integer field can give the length of the list
 * field that follows it.
 */
#include "json_output.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "action_table.h"
#include "entry_texts.h"
#include "game_time.h"
#include "gamedata/game_outcome.h"
#include "gamedata/replay_format.h"
#include "gamedata/times_in_game.h"
#include "item_names.h"
#include "replay_parser.h"
#include "value_names.h"

namespace quorvel::cli {
namespace {

// Maps a null text to "", so the key always holds a string.
const char* OrEmpty(const char* text) {
  return text != nullptr ? text : "";
}

// Starts from a zeroed GameTime and lets AddMilliseconds carry the count into it. The replay
// length then comes out in the same format TimeText gives entry times.
std::string MillisecondsText(uint32_t milliseconds) {
  GameTime time{};
  vantrel::AddMilliseconds(time, milliseconds);
  return TimeText(time);
}

// "time_ms" and "time" of an entry into `out`.
void PutTime(Json& out, const GameTime& time) {
  out["time_ms"] = GameTimeMilliseconds(time);
  out["time"] = TimeText(time);
}

// A coded value with its name.
Json Coded(int64_t value, const char* text) {
  return Json{{"value", value}, {"text", text}};
}

// The raw race flags next to the name of the first set race flag, as RaceText picks it.
Json Race(uint32_t flags) {
  return Json{{"flags", flags}, {"text", RaceText(flags)}};
}

// A stored id (reading order) as scripts can use it: the four characters when they are all
// printable, else "0x" and the eight hex digits of the bytes in reading order (order numbers,
// whose bytes are not characters, come out as "0x000D0003").
std::string IdText(const char* stored) {
  // The pointer is read as exactly four raw bytes, so the caller must give at least four readable
  // bytes; no terminator is needed.
  const auto* bytes = reinterpret_cast<const unsigned char*>(stored);
  bool printable = true;
  for (int i = 0; i < 4; ++i)
    printable = printable && bytes[i] >= 0x20 && bytes[i] < 0x7F;
  if (printable) return std::string(stored, 4);
  // Eleven bytes: "0x", eight hex digits and the terminator.
  char text[11];
  std::snprintf(text, sizeof text, "0x%02X%02X%02X%02X", bytes[0], bytes[1], bytes[2], bytes[3]);
  return text;
}

// The object or order name of a stored id, or null when nothing names it (the library then
// shows the id itself, or "Unknown value" for an order number).
Json IdName(const GeneralInfo& info, const char* stored, CLog* log) {
  // StoredIdName gets a five-byte scratch buffer. A result that points into scratch, or back at
  // the stored id itself, is a fallback rather than a name, so both become null.
  char scratch[5];
  const char* name = vantrel::StoredIdName(&info, stored, log, scratch);
  if (name == nullptr || name == stored || name == scratch) return nullptr;
  // Order numbers get a text even when nothing names them; exactly that placeholder text is
  // matched and dropped, so scripts see null for every unnamed id.
  if (vantrel::IsStoredOrderNumber(stored) && std::strcmp(name, "Unknown value") == 0)
    return nullptr;
  return name;
}

// "<prefix>id" and "<prefix>name" of a stored id into `out`.
void PutId(Json& out, const char* key, const GeneralInfo& info, const char* stored, CLog* log) {
  // Writes one nested object under `key`, for example "item": {"id": ..., "name": ...}, rather
  // than two prefixed keys.
  out[key] = Json{{"id", IdText(stored)}, {"name", IdName(info, stored, log)}};
}

// The id, name and time of one event (every event's fields begin like AbilityData).
Json EventJson(const GeneralInfo& info, const ActionRecord* action, const void* fields, CLog* log) {
  Json out = Json::object();
  // Only the leading ItemID is read through AbilityData, so any event record works here whatever
  // its full type.
  const char* id = static_cast<const AbilityData*>(fields)->ItemID;
  out["id"] = IdText(id);
  out["name"] = IdName(info, id, log);
  // An event without an action gets no time keys at all, not null ones.
  if (action != nullptr) PutTime(out, action->Time);
  return out;
}

// Walks the Next chain in order and makes one EventJson per node; a null head gives [].
Json EventList(const GeneralInfo& info, const EventNode* node, CLog* log) {
  Json list = Json::array();
  for (; node != nullptr; node = node->Next)
    list.push_back(EventJson(info, node->Action, node->Fields, log));
  return list;
}

Json HeroList(const GeneralInfo& info, const HeroNode* hero, CLog* log) {
  Json list = Json::array();
  for (; hero != nullptr; hero = hero->Next) {
    // A hero is its first event (id, name and time) plus its skill list and one entry per later
    // summon.
    Json out = EventJson(info, hero->Action, hero->Fields, log);
    out["skills"] = EventList(info, hero->Skills, log);
    Json summons = Json::array();
    for (const HeroNode* summon = hero->Summons; summon != nullptr; summon = summon->Next) {
      // A summon node contributes only its time. A summon without an action still becomes an empty
      // object, so the number of entries matches the number of summons.
      Json again = Json::object();
      if (summon->Action != nullptr) PutTime(again, summon->Action->Time);
      summons.push_back(std::move(again));
    }
    out["summons"] = std::move(summons);
    list.push_back(std::move(out));
  }
  return list;
}

// Copies the header numbers unchanged and adds readable texts: length_ms and length both come from
// ReplayLength.
Json HeaderJson(const GeneralInfo& info) {
  return Json{{"version", info.GameVersion},
              {"version_text", vantrel::VersionText(info.GameVersion)},
              {"build", info.BuildNumber},
              {"flags", info.ReplayFlags},
              {"length_ms", info.ReplayLength},
              {"length", MillisecondsText(info.ReplayLength)},
              {"header_version", info.HeaderVersion},
              {"header_size", info.HeaderSize},
              {"compressed_size", info.CompressedSize},
              {"decompressed_size", info.DecompressedSize},
              {"block_count", info.BlockCount},
              {"checksum", info.HeaderChecksum}};
}

// Each coded setting keeps its raw number next to the library's name for it, so an unknown value
// still comes out as a number. The lookups that take `log` can report unknown codes there.
Json GameJson(const GeneralInfo& info, CLog* log) {
  using namespace vantrel;
  return Json{{"name", OrEmpty(info.GameName)},
              {"map", OrEmpty(info.MapName)},
              {"creator", OrEmpty(info.GameCreatorName)},
              {"game_type", Coded(info.GameType, GameTypeName(info.GameType, log))},
              {"private", Coded(info.PrivateGame, BoolName(info.PrivateGame))},
              {"speed", Coded(info.GameSpeed, GameSpeedName(info.GameSpeed, log))},
              {"visibility", Coded(info.Visibility, VisibilityName(info.Visibility, log))},
              {"observers", Coded(info.Observers, ObserversName(info.Observers, log))},
              {"referee", Coded(info.Referee, BoolName(info.Referee))},
              {"select_mode", Coded(info.SelectMode, RaceSelectModeName(info.SelectMode, log))},
              {"teams_together", Coded(info.TeamsTogether, BoolName(info.TeamsTogether))},
              {"fixed_teams", Coded(info.FixedTeams, BoolName(info.FixedTeams))},
              {"full_shared_unit_control",
               Coded(info.FullSharedUnitControl, BoolName(info.FullSharedUnitControl))},
              {"random_hero", Coded(info.RandomHero, BoolName(info.RandomHero))},
              {"random_races", Coded(info.RandomRaces, BoolName(info.RandomRaces))},
              {"map_checksum", info.MapChecksum},
              {"random_seed", info.RandomSeed},
              {"start_spots", info.StartSpotCount},
              {"extra_word", info.ExtraWord},
              {"extra_dword", info.ExtraDword},
              {"map_data_loaded", info.IsMapDataLoad != 0}};
}

// "player" is the linked player entry's name, or null when the slot links none, as for computer
// players.
Json SlotJson(const SlotRecord& slot) {
  return Json{{"player_id", slot.PlayerID},
              {"player", slot.Player != nullptr ? Json(OrEmpty(slot.Player->PlayerName)) : Json()},
              {"status", Coded(slot.SlotStatus, SlotStatusText(slot.SlotStatus))},
              {"human", slot.IsHuman != 0},
              {"team", slot.TeamNumber},
              {"colour", slot.ColorNumber},
              {"race", Race(slot.Race)},
              {"ai_strength", slot.AIStrength},
              {"handicap", slot.PlayerHandicap},
              {"download_status", slot.DownloadStatus}};
}

// Slot values of a player, null without a slot.
Json SlotValue(const PlayerRecord& player, uint8_t SlotRecord::*field) {
  // Takes a pointer to a uint8_t member of SlotRecord, so one helper serves team, colour and
  // handicap.
  return player.Slot != nullptr ? Json(player.Slot->*field) : Json();
}

// "win", "loss", or null for an observer, a player without a slot, or a game nothing decides.
Json ResultJson(PlayerResult result) {
  // None, and any value outside the three cases, falls through to null.
  switch (result) {
    case PlayerResult::Win:
      return "win";
    case PlayerResult::Loss:
      return "loss";
    case PlayerResult::None:
      break;
  }
  return nullptr;
}

Json PlayerJson(const GeneralInfo& info, const PlayerRecord& player, const GameOutcome& outcome,
                const TimesInGame& times, CLog* log) {
  // Computed once and shared by "apm" and the two time fields below.
  const GameTime timeInGame = times.Of(player);
  Json slotIndex;  // null without a slot
  // Finds the slot's position in info.Slots by pointer identity. For example, player.Slot as the
  // third node gives slot 2. No slot, or a slot not in the list, leaves null.
  int index = 0;
  for (const SlotRecord* slot = info.Slots; slot != nullptr; slot = slot->Next, ++index) {
    if (slot == player.Slot) slotIndex = index;
  }
  // Team, colour, handicap and human are null for a player without a slot. Race falls back to the
  // player entry's own flags through PlayerRaceFlags.
  Json out{{"id", player.PlayerID},
           {"name", OrEmpty(player.PlayerName)},
           {"record_id", player.RecordID},
           {"extra_value", player.ExtraValue},
           {"race", Race(PlayerRaceFlags(player))},
           {"slot", slotIndex},
           {"team", SlotValue(player, &SlotRecord::TeamNumber)},
           {"colour", SlotValue(player, &SlotRecord::ColorNumber)},
           {"handicap", SlotValue(player, &SlotRecord::PlayerHandicap)},
           {"human", player.Slot != nullptr ? Json(player.Slot->IsHuman != 0) : Json()},
           {"actions", player.ActionsTotal},
           {"apm", PlayerApm(player, timeInGame)}};
  out["time_in_game_ms"] = GameTimeMilliseconds(timeInGame);
  out["time_in_game"] = TimeText(timeInGame);
  // "winner" copies the library's flag, while "result" comes from the outcome decided for the
  // whole game.
  out["winner"] = player.Winner != 0;
  out["result"] = ResultJson(PlayerResultOf(player, outcome));
  out["heroes"] = HeroList(info, player.Heroes, log);
  out["units"] = EventList(info, player.Units, log);
  out["buildings"] = EventList(info, player.Buildings, log);
  out["upgrades"] = EventList(info, player.Upgrades, log);
  out["skills"] = EventList(info, player.Skills, log);
  out["items"] = EventList(info, player.Items, log);
  return out;
}

// Each selected-object node becomes one object holding its two raw values, in list order.
Json Objects(const SelectedObject* node) {
  Json list = Json::array();
  for (; node != nullptr; node = node->Next)
    list.push_back(Json{{"object1", node->Object1}, {"object2", node->Object2}});
  return list;
}

// A list of the field record: `count` elements at `list`.
template <typename Element, typename Make>
Json ListJson(const void* list, uint32_t count, Make make) {
  // A null list gives [] whatever `count` says. Otherwise exactly `count` elements are read, so
  // `count` must match the record's list length.
  Json out = Json::array();
  const auto* element = static_cast<const Element*>(list);
  for (uint32_t i = 0; element != nullptr && i < count; ++i)
    out.push_back(make(element[i]));
  return out;
}

// One field of a field record into `out`, by its kind. `count` is the number the field before it
// held (the length of a list).
void PutField(Json& out, const vantrel::FieldLayout& field, const void* record,
              const GeneralInfo& info, CLog* log, uint32_t& count) {
  using vantrel::FieldAt;
  using vantrel::FieldType;
  const char* key = field.key;
  // Only the integer kinds set `number` and break out to the shared output at the end. Every other
  // kind writes its own value and returns.
  uint32_t number = 0;
  switch (field.type) {
    case FieldType::kU8:
    case FieldType::kFlags8:
    case FieldType::kEvent:
      // Values stored in 8 or 16 bits are widened to uint32_t, so the coding lookup and the list
      // count see one type.
      number = FieldAt<uint8_t>(record, field);
      break;
    case FieldType::kU16:
    case FieldType::kUnits:
      number = FieldAt<uint16_t>(record, field);
      break;
    case FieldType::kU32:
      number = FieldAt<uint32_t>(record, field);
      break;
    case FieldType::kF32:
      out[key] = FieldAt<float>(record, field);
      return;
    case FieldType::kId:
      // An id is four characters inline in the record, so PutId gets the field's address, not a
      // pointer read from the record.
      PutId(out, key, info, &FieldAt<char>(record, field), log);
      return;
    case FieldType::kText:
      out[key] = OrEmpty(FieldAt<char*>(record, field));
      return;
    // A pause clock gives two keys: for key "k", "k_ms" holds the milliseconds and "k" holds the
    // text.
    case FieldType::kPauseClock: {
      const auto& time = FieldAt<GameTime>(record, field);
      out[std::string(key) + "_ms"] = GameTimeMilliseconds(time);
      out[key] = TimeText(time);
      return;
    }
    case FieldType::kBytes: {
      const auto* bytes = FieldAt<const uint8_t*>(record, field);
      std::string hex;
      // The byte count is the value of the previous integer field. For example, count 3 over bytes
      // 0A FF 01 gives "0aff01". A null pointer gives "".
      for (uint32_t i = 0; bytes != nullptr && i < count; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        hex += pair;
      }
      out[key] = hex;
      return;
    }
    case FieldType::kObjects:
      out[key] = Objects(FieldAt<const SelectedObject*>(record, field));
      return;
    // Items, abilities and values also take their length from `count`, the integer field just
    // before them in offset order.
    case FieldType::kItems:
      out[key] = ListJson<StoredItem>(FieldAt<const void*>(record, field), count,
                                      [&](const StoredItem& item) {
                                        Json made = Json::object();
                                        PutId(made, "item", info, item.ItemID, log);
                                        made["charges"] = item.Charges;
                                        made["flags"] = item.Flags;
                                        return made;
                                      });
      return;
    case FieldType::kAbilities:
      out[key] = ListJson<StoredAbility>(FieldAt<const void*>(record, field), count,
                                         [&](const StoredAbility& ability) {
                                           Json made = Json::object();
                                           PutId(made, "ability", info, ability.AbilityID, log);
                                           made["level"] = ability.Level;
                                           return made;
                                         });
      return;
    case FieldType::kValues:
      out[key] = ListJson<uint32_t>(FieldAt<const void*>(record, field), count,
                                    [](uint32_t value) { return Json(value); });
      return;
    // A skipped field writes nothing and leaves `count` as it was.
    case FieldType::kSkip:
      return;
  }
  // Only integer kinds reach this line, so `count` always holds the last integer field seen; a
  // later list field uses it as its length.
  count = number;
  // A field with a coding gets {value, text}, like the game settings; the others stay bare
  // numbers.
  if (field.coding != vantrel::Coding::kNone) {
    out[key] = Coded(number, vantrel::CodedValueName(field.coding, number, log));
  } else {
    out[key] = number;
  }
}

// The typed fields of a command (vantrel.h, "Field records, by action id"), in the order of its
// field record; null for a command without one.
Json CommandFields(const GeneralInfo& info, const CommandData& command, CLog* log) {
  const void* data = command.Fields;
  // A command without a field record gives null, which scripts can tell apart from the {} of an
  // unknown action.
  if (data == nullptr) return nullptr;
  Json out = Json::object();
  const vantrel::ActionFacts* facts = vantrel::FactsOfCommand(command.ActionID);
  // A field record of an action this program does not know: its presence at least.
  if (facts == nullptr) return out;
  // Keeps pointers into the action's layout table, so the fields can be reordered without copying
  // them.
  std::vector<const vantrel::FieldLayout*> fields;
  for (uint8_t i = 0; i < facts->fieldCount; ++i) {
    // Layout entries without a key are not output.
    if (facts->fields[i].key != nullptr) fields.push_back(&facts->fields[i]);
  }
  // Some actions are read in another order than their record keeps the values.
  std::stable_sort(fields.begin(), fields.end(),
                   [](const auto* a, const auto* b) { return a->offset < b->offset; });
  // `count` starts at 0, so a list field that comes first in offset order is empty.
  uint32_t count = 0;
  for (const vantrel::FieldLayout* field : fields)
    PutField(out, *field, data, info, log, count);
  return out;
}

// An unrecognised kind is written as "unknown", not as its number.
const char* KindText(uint8_t kind) {
  switch (kind) {
    case VANTREL_KIND_LEAVE:
      return "leave";
    case VANTREL_KIND_CHAT:
      return "chat";
    case VANTREL_KIND_COMMAND:
      return "command";
    default:
      return "unknown";
  }
}

// The caller supplies `textBuffer` and reuses it for every action, so it is allocated once per
// document; its size limits the text.
Json ActionJson(const GeneralInfo& info, const ActionRecord& action, CLog* log,
                std::string& textBuffer) {
  Json out = Json::object();
  PutTime(out, action.Time);
  out["player"] = action.PlayerID;
  out["kind"] = KindText(action.Kind);
  out["counted"] = action.Counted != 0;
  // Both stay null for an action without data, and "action_id" is set only for commands.
  Json fields;
  Json actionId;
  if (action.Data != nullptr) {
    if (action.Kind == VANTREL_KIND_COMMAND) {
      const auto& command = *static_cast<const CommandData*>(action.Data);
      actionId = command.ActionID;
      fields = CommandFields(info, command, log);
    } else if (action.Kind == VANTREL_KIND_CHAT) {
      const auto& chat = *static_cast<const ChatData*>(action.Data);
      fields = Json{{"mode", Coded(chat.ChatMode,
                                   vantrel::ChatModeName(static_cast<int32_t>(chat.ChatMode)))},
                    {"text", OrEmpty(chat.Text)}};
    } else if (action.Kind == VANTREL_KIND_LEAVE) {
      const auto& leave = *static_cast<const LeaveData*>(action.Data);
      fields = Json{{"reason", Coded(leave.Reason,
                                     vantrel::LeaveTypeName(static_cast<int32_t>(leave.Reason)))},
                    {"result", leave.Result},
                    {"unknown", leave.Unknown}};
    }
  }
  out["action_id"] = actionId;
  out["fields"] = std::move(fields);
  // FormatEntryText writes into the shared buffer. Only made.length bytes of it belong to this
  // entry, since earlier entries may have left longer text behind.
  const vantrel::EntryText made =
      vantrel::FormatEntryText(action, &info, log, textBuffer.data(), textBuffer.size());
  // An entry the library makes no text for gives null.
  out["text"] = made.made ? Json(std::string(textBuffer.data(), made.length)) : Json();
  return out;
}

}  // namespace

double PlayerApm(const PlayerRecord& player, const GameTime& timeInGame) {
  // Example: 450 counted actions over 300000 ms of play is 5 minutes, so 90.0 APM; 451 actions
  // gives 90.2.
  const double minutes = static_cast<double>(GameTimeMilliseconds(timeInGame)) / 60000.0;
  // Avoids dividing by zero minutes for a player with no time in game.
  if (minutes <= 0) return 0;
  // Multiplying by 10, rounding and dividing by 10 keeps one decimal: 91.26 becomes 912.6, then
  // 913, then 91.3.
  return std::round(player.ActionsTotal / minutes * 10) / 10;
}

std::string TimeText(const GameTime& time) {
  // FormatGameTime writes into this stack buffer, and the text is copied into the returned string.
  char text[48];
  vantrel::FormatGameTime(time, text, sizeof text);
  return text;
}

const char* SlotStatusText(uint8_t status) {
  switch (status) {
    case 0:
      return "empty";
    case 1:
      return "closed";
    case 2:
      return "used";
    default:
      return "unknown";
  }
}

const char* RaceText(uint32_t flags) {
  // The flags are tested in a fixed order, so when several bits are set the first one wins: 0x03
  // gives "Human".
  if (flags & 0x01) return "Human";
  if (flags & 0x02) return "Orc";
  if (flags & 0x04) return "NightElf";
  if (flags & 0x08) return "Undead";
  if (flags & 0x20) return "Random";
  return "Undefined";
}

uint32_t PlayerRaceFlags(const PlayerRecord& player) {
  return player.Slot != nullptr ? player.Slot->Race : player.Race;
}

Json ReplayJson(const GeneralInfo& info, const JsonRequest& request) {
  CLog* log = request.log;
  Json out = Json::object();
  out["header"] = HeaderJson(info);
  // "game" is written only when PlayerCount is not negative; otherwise it is null, while header,
  // slots and players still come from whatever lists exist.
  const bool hasGame = info.PlayerCount >= 0;
  out["game"] = hasGame ? GameJson(info, log) : Json();
  Json slots = Json::array();
  for (const SlotRecord* slot = info.Slots; slot != nullptr; slot = slot->Next)
    slots.push_back(SlotJson(*slot));
  out["slots"] = std::move(slots);
  Json players = Json::array();
  // The outcome and the times in game are worked out once and passed to every PlayerJson.
  const GameOutcome outcome = DecideGameOutcome(info);
  const TimesInGame times(info);
  for (const PlayerRecord* player = info.Players; player != nullptr; player = player->Next)
    players.push_back(PlayerJson(info, *player, outcome, times, log));
  out["players"] = std::move(players);

  Json chat = Json::array();
  Json leaves = Json::array();
  // Chat and leaves are always collected, with or without the actions array. Entries without data
  // are skipped.
  for (const ActionRecord* action = info.Actions; action != nullptr; action = action->Next) {
    if (action->Data == nullptr) continue;
    if (action->Kind == VANTREL_KIND_CHAT) {
      const auto& data = *static_cast<const ChatData*>(action->Data);
      Json line = Json::object();
      PutTime(line, action->Time);
      line["player"] = action->PlayerID;
      // The name comes from the library's lookup by id, so a chat line also gets a name for a
      // sender without a player entry, if the library has one.
      line["player_name"] = vantrel::PlayerName(&info, action->PlayerID);
      line["mode"] =
          Coded(data.ChatMode, vantrel::ChatModeName(static_cast<int32_t>(data.ChatMode)));
      line["text"] = OrEmpty(data.Text);
      chat.push_back(std::move(line));
    } else if (action->Kind == VANTREL_KIND_LEAVE) {
      const auto& data = *static_cast<const LeaveData*>(action->Data);
      Json leave = Json::object();
      PutTime(leave, action->Time);
      leave["player"] = action->PlayerID;
      leave["player_name"] = vantrel::PlayerName(&info, action->PlayerID);
      leave["reason"] =
          Coded(data.Reason, vantrel::LeaveTypeName(static_cast<int32_t>(data.Reason)));
      leave["result"] = data.Result;
      leave["unknown"] = data.Unknown;
      leaves.push_back(std::move(leave));
    }
  }
  out["chat"] = std::move(chat);
  out["leaves"] = std::move(leaves);

  // The actions array reuses one text buffer for all entries.
  if (request.actions) {
    // One entry text is at most 8191 bytes (vantrel.h, Limits).
    std::string textBuffer(8192, '\0');
    Json actions = Json::array();
    for (const ActionRecord* action = info.Actions; action != nullptr; action = action->Next)
      actions.push_back(ActionJson(info, *action, log, textBuffer));
    out["actions"] = std::move(actions);
  }
  // ErrorText can be set even after a successful parse, so a replay that was read only partly is
  // flagged while the document is still written.
  out["error"] = info.ErrorText != nullptr ? Json(info.ErrorText) : Json();
  return out;
}

Json ScanRecord(const GeneralInfo& info, bool quick) {
  Json out = Json::object();
  out["version"] = vantrel::VersionText(info.GameVersion);
  out["build"] = info.BuildNumber;
  out["length_ms"] = info.ReplayLength;
  out["map"] = OrEmpty(info.MapName);
  // A quick record writes no results, so no outcome is decided and a default one stands in.
  const GameOutcome outcome = quick ? GameOutcome{} : DecideGameOutcome(info);
  const TimesInGame times(info);
  Json players = Json::array();
  for (const PlayerRecord* player = info.Players; player != nullptr; player = player->Next) {
    Json entry{{"id", player->PlayerID},
               {"name", OrEmpty(player->PlayerName)},
               {"team", SlotValue(*player, &SlotRecord::TeamNumber)},
               {"race", RaceText(PlayerRaceFlags(*player))},
               {"computer", false}};
    if (!quick) {
      entry["apm"] = PlayerApm(*player, times.Of(*player));
      entry["winner"] = player->Winner != 0;
      entry["result"] = ResultJson(PlayerResultOf(*player, outcome));
    }
    players.push_back(std::move(entry));
  }
  // Computer players have a used slot and no player entry.
  for (const SlotRecord* slot = info.Slots; slot != nullptr; slot = slot->Next) {
    // Only used slots (status 2) that are not human are listed, as "Computer" with a null id.
    // Their result is taken from the slot through SlotResult, and APM and winner are null.
    if (slot->SlotStatus != 2 || slot->IsHuman) continue;
    Json entry{{"id", nullptr},
               {"name", "Computer"},
               {"team", slot->TeamNumber},
               {"race", RaceText(slot->Race)},
               {"computer", true},
               {"ai_strength", slot->AIStrength}};
    if (!quick) {
      entry["apm"] = nullptr;
      entry["winner"] = nullptr;
      entry["result"] = ResultJson(SlotResult(*slot, outcome));
    }
    players.push_back(std::move(entry));
  }
  out["players"] = std::move(players);
  // Unlike ReplayJson, "error" is present only when there is an error.
  if (info.ErrorText != nullptr) out["error"] = info.ErrorText;
  return out;
}

const char* FailureText(const GeneralInfo& info) {
  return info.ErrorText != nullptr ? info.ErrorText : "not a replay file";
}

std::string JsonLine(const Json& document) {
  // dump(-1) gives compact text without newlines. The replace handler writes U+FFFD for invalid
  // UTF-8 instead of throwing, and ensure_ascii false keeps valid UTF-8 as it is.
  return document.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace quorvel::cli
