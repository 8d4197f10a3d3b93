#include "command_decoder.h"

#include <cstring>
#include <type_traits>
#include <vector>

#include "action_stream.h"
#include "byte_reader.h"
#include "gamedata/log.h"
#include "gamedata/memory_manager.h"
#include "gamedata/profile_text.h"
#include "gamedata/replay_format.h"
#include "item_names.h"
#include "object_lookup.h"

namespace vantrel {
namespace {

constexpr uint8_t kSelectAdd = VANTREL_SELECT_ADD;
constexpr uint8_t kSelectRemove = VANTREL_SELECT_REMOVE;
constexpr size_t kMaxHeroesPerPlayer = VANTREL_MAX_HEROES;

// The catalogue type of an object and the event an ability command makes of it.
uint8_t EventOfType(uint8_t type, uint8_t action) {
  // With a target position or a target object (a Haunted Gold Mine is ordered on its gold
  // mine) only a building makes an event: it is built there.
  if (action == kAbilityPosition || action == kAbilityTarget)
    return type == kObjectBuilding ? VANTREL_EVENT_BUILD : VANTREL_EVENT_NONE;
  switch (type) {
    case kObjectBuilding:  // what a building makes without a target is an upgrade
      return VANTREL_EVENT_MAKE_UPGRADE;
    case kObjectHero:
      return VANTREL_EVENT_SUMMON_HERO;
    case kObjectItem:
      return VANTREL_EVENT_BUY_ITEM;
    case kObjectUnit:
      return VANTREL_EVENT_TRAIN_UNIT;
    case kObjectSkill:
      return VANTREL_EVENT_LEARN_SKILL;
    case kObjectUpgrade:
      return VANTREL_EVENT_MAKE_UPGRADE;
    default:
      return VANTREL_EVENT_NONE;
  }
}

// The event of an ability command on `id` (stored in reading order): none for order numbers and
// objects the game data reader does not know.
uint8_t ClassifyAbility(const GeneralInfo& info, const char* id, uint8_t action) {
  if (IsStoredOrderNumber(id)) return VANTREL_EVENT_NONE;
  const ObjectEntry* object = LookUpObject(info, id);
  return object != nullptr ? EventOfType(object->Type, action)
                           : static_cast<uint8_t>(VANTREL_EVENT_NONE);
}

// The selection record of `entry` when it is a change of selection of `player` in `mode`.
const SelectionData* SelectionOf(const ActionRecord* entry, uint8_t player, uint8_t mode) {
  if (entry == nullptr || entry->PlayerID != player || entry->Kind != VANTREL_KIND_COMMAND)
    return nullptr;
  const auto* command = static_cast<const CommandData*>(entry->Data);
  if (command->ActionID != kChangeSelection || command->Fields == nullptr) return nullptr;
  const auto* fields = static_cast<const SelectionData*>(command->Fields);
  return fields->Mode == mode ? fields : nullptr;
}

// Reads the fields of one action. Every read is bounded by the command block; a field that does
// not fit makes the action unreadable.
class ActionReader {
 public:
  explicit ActionReader(ByteReader& reader) : reader_(reader) {}

  bool ok() const { return ok_; }
  uint8_t U8() {
    uint8_t value = 0;
    ok_ = ok_ && reader_.U8(value);
    return value;
  }
  uint16_t U16() {
    uint16_t value = 0;
    ok_ = ok_ && reader_.U16(value);
    return value;
  }
  uint32_t U32() {
    uint32_t value = 0;
    ok_ = ok_ && reader_.U32(value);
    return value;
  }
  float F32() {
    const uint32_t bits = U32();
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  // An object id: stored in reading order (the four bytes reversed) with a terminating zero.
  // `raw` receives the bytes as they stand in the action.
  void Id(char (&id)[5], const uint8_t** raw = nullptr) {
    if (!ok_ || !reader_.Has(4)) {
      ok_ = false;
      return;
    }
    const uint8_t* bytes = reader_.current();
    for (int i = 0; i < 4; ++i)
      id[i] = static_cast<char>(bytes[3 - i]);
    id[4] = '\0';
    if (raw != nullptr) *raw = bytes;
    reader_.Skip(4);
  }
  void Skip(size_t count) { ok_ = ok_ && reader_.Skip(count); }
  // The next `count` bytes, stepped over; null when they are not all there, which makes the
  // action unreadable.
  const uint8_t* Bytes(size_t count) {
    ok_ = ok_ && reader_.Has(count);
    if (!ok_) return nullptr;
    const uint8_t* bytes = reader_.current();
    reader_.Skip(count);
    return bytes;
  }
  void SkipText() {
    const char* text = nullptr;
    size_t length = 0;
    ok_ = ok_ && reader_.Text(text, length);
  }
  // A zero-terminated text, copied into the pool.
  char* Text(TCustomMemoryManager& pool) {
    const char* text = nullptr;
    size_t length = 0;
    ok_ = ok_ && reader_.Text(text, length);
    return ok_ ? DecodeProfileText(text, length, &pool).release() : nullptr;
  }

 private:
  ByteReader& reader_;
  bool ok_ = true;
};

class BlockDecoder {
 public:
  BlockDecoder(ParseContext& context, uint8_t player, const GameTime& time)
      : context_(context),
        state_(context.state),
        pool_(context.pool),
        records_(context.records),
        player_(player),
        time_(time),
        record_(context.state.playerById[player]),
        format_(context.format) {}

  void Decode(const uint8_t* actions, size_t size);

 private:
  ActionRecord* Entry(uint8_t id, bool counted, void* fields);
  template <typename T>
  T* Fields() {
    return records_.New<T>();
  }
  bool ReadFields(const ActionFacts& facts, ActionReader& in, void*& record);
  template <typename Record>
  void Ability(uint8_t id, Record* fields, bool repeatShowsNone);
  bool IsRepeatedAbility(const AbilityData& fields) const;
  void NoteSubgroup(ActionRecord* entry, SubgroupData* fields);
  void FileEvent(uint8_t event, ActionRecord* entry, void* fields, const char* id);
  void FileHero(ActionRecord* entry, void* fields, const char* id);
  void FileSkill(EventNode* node, const char* id);
  EventNode* NewNode(ActionRecord* entry, void* fields);
  void Append(EventNode**& tail, EventNode*& head, EventNode* node);

  ParseContext& context_;
  ParseState& state_;
  TCustomMemoryManager& pool_;
  RecordArena& records_;
  uint8_t player_;
  GameTime time_;
  PlayerRecord* record_;
  ReplayFormat format_;
};

ActionRecord* BlockDecoder::Entry(uint8_t id, bool counted, void* fields) {
  // The entry and its command record side by side: one allocation.
  struct CommandEntry {
    CommandData command;
    ActionRecord entry;
  };
  auto* made = records_.New<CommandEntry>();
  CommandData* command = &made->command;
  command->ActionID = id;
  command->Fields = fields;
  ActionRecord* entry =
      LinkEntry(context_, &made->entry, player_, time_, VANTREL_KIND_COMMAND, command);
  entry->Counted = counted ? 1 : 0;
  if (counted && record_ != nullptr) ++record_->ActionsTotal;
  state_.lastEntry[player_] = entry;
  return entry;
}

bool BlockDecoder::IsRepeatedAbility(const AbilityData& fields) const {
  const ActionRecord* previous = state_.lastEntry[player_];
  if (previous == nullptr || previous->Kind != VANTREL_KIND_COMMAND) return false;
  const auto* command = static_cast<const CommandData*>(previous->Data);
  if (command->ActionID != kAbility || command->Fields == nullptr) return false;
  const auto* before = static_cast<const AbilityData*>(command->Fields);
  return before->Flags == fields.Flags &&
         std::memcmp(before->ItemID, fields.ItemID, sizeof fields.ItemID) == 0 &&
         before->UnknownA == fields.UnknownA && before->UnknownB == fields.UnknownB &&
         before->EventType == fields.EventType;
}

void BlockDecoder::NoteSubgroup(ActionRecord* entry, SubgroupData* fields) {
  // What the merge does with this entry depends on the entries before it and their records,
  // which no later entry changes (a merge sets the Previous link of its own subgroup entry
  // only): it is decided now, while they are at hand, and done after the walk.
  const ActionRecord* added = entry->Previous;
  const SelectionData* addition = SelectionOf(added, player_, kSelectAdd);
  if (addition == nullptr) return;
  ActionRecord* before = added->Previous;
  if (SelectionOf(before, player_, kSelectRemove) != nullptr) before = before->Previous;
  state_.merges.push_back(ParseState::SubgroupMerge{entry, fields, before, addition->UnitCount});
}

EventNode* BlockDecoder::NewNode(ActionRecord* entry, void* fields) {
  auto* node = records_.New<EventNode>();
  node->Action = entry;
  node->Fields = fields;
  return node;
}

void BlockDecoder::Append(EventNode**& tail, EventNode*& head, EventNode* node) {
  if (tail == nullptr) {
    tail = &head;
    while (*tail != nullptr)
      tail = &(*tail)->Next;
  }
  *tail = node;
  tail = &node->Next;
}

void BlockDecoder::FileEvent(uint8_t event, ActionRecord* entry, void* fields, const char* id) {
  if (record_ == nullptr || event == VANTREL_EVENT_NONE) return;
  ParseState::EventTails& tails = state_.eventTails[player_];
  switch (event) {
    case VANTREL_EVENT_TRAIN_UNIT:
      Append(tails.units, record_->Units, NewNode(entry, fields));
      break;
    case VANTREL_EVENT_BUY_ITEM:
      Append(tails.items, record_->Items, NewNode(entry, fields));
      break;
    case VANTREL_EVENT_MAKE_UPGRADE:
      Append(tails.upgrades, record_->Upgrades, NewNode(entry, fields));
      break;
    case VANTREL_EVENT_BUILD:
      Append(tails.buildings, record_->Buildings, NewNode(entry, fields));
      break;
    case VANTREL_EVENT_LEARN_SKILL: {
      EventNode* node = NewNode(entry, fields);
      Append(tails.skills, record_->Skills, node);
      FileSkill(node, id);
      break;
    }
    case VANTREL_EVENT_SUMMON_HERO:
      FileHero(entry, fields, id);
      break;
    default:
      break;
  }
}

void BlockDecoder::FileSkill(EventNode* skill, const char* id) {
  // Every hero whose hero ability list names the skill learns it.
  for (ParseState::HeroTails& filed : state_.heroes[player_]) {
    const auto* heroFields = static_cast<const AbilityData*>(filed.hero->Fields);
    const char* abilities = HeroAbilities(context_.info, heroFields->ItemID);
    if (abilities == nullptr || std::strstr(abilities, id) == nullptr) continue;
    ++filed.hero->SkillCount;
    EventNode* node = NewNode(skill->Action, skill->Fields);
    *filed.skills = node;
    filed.skills = &node->Next;
  }
}

void BlockDecoder::FileHero(ActionRecord* entry, void* fields, const char* id) {
  std::vector<ParseState::HeroTails>& heroes = state_.heroes[player_];
  for (ParseState::HeroTails& filed : heroes) {
    const auto* heroFields = static_cast<const AbilityData*>(filed.hero->Fields);
    if (std::memcmp(heroFields->ItemID, id, 4) == 0) {
      if (context_.log != nullptr) context_.log->Write("Result: same\n");
      auto* node = records_.New<HeroNode>();
      node->Action = entry;
      node->Fields = fields;
      ++filed.hero->SummonCount;
      *filed.summons = node;
      filed.summons = &node->Next;
      return;
    }
    if (context_.log != nullptr) context_.log->Write("Result: NOT same\n");
  }
  // Every skill learned is matched against each hero of the player, so their number bounds the
  // work per skill command: further hero types are not filed (see VANTREL_MAX_HEROES).
  if (heroes.size() >= kMaxHeroesPerPlayer) return;
  auto* node = records_.New<HeroNode>();
  node->Action = entry;
  node->Fields = fields;
  if (heroes.empty()) {
    record_->Heroes = node;
  } else {
    heroes.back().hero->Next = node;
  }
  heroes.push_back(ParseState::HeroTails{node, &node->Skills, &node->Summons});
}

// Reads the fields of `facts` into a new field record (none when the action has no record);
// false when a field runs past the command block.
bool BlockDecoder::ReadFields(const ActionFacts& facts, ActionReader& in, void*& record) {
  char* out = facts.recordSize > 0
                  ? static_cast<char*>(records_.NewBytes(facts.recordSize, facts.recordAlign))
                  : nullptr;
  uint32_t count = 0;  // the last u16 or u32 read: the length of a list right after it
  for (uint8_t i = 0; i < facts.fieldCount && in.ok(); ++i) {
    const FieldLayout& field = facts.fields[i];
    char* at = out != nullptr ? out + field.offset : nullptr;
    const auto keep = [at](const auto& value) {
      if (at != nullptr) std::memcpy(at, &value, sizeof value);
    };
    switch (field.type) {
      case FieldType::kU8:
        keep(in.U8());
        break;
      case FieldType::kFlags8:
        keep(static_cast<uint8_t>(in.U16() & 0xFF));
        break;
      case FieldType::kU16: {
        const uint16_t value = in.U16();
        keep(value);
        count = value;
        break;
      }
      case FieldType::kU32:
        count = in.U32();
        keep(count);
        break;
      case FieldType::kF32:
        keep(in.F32());
        break;
      case FieldType::kId:
        if (at != nullptr) in.Id(*reinterpret_cast<char(*)[5]>(at));
        break;
      case FieldType::kText:
        keep(in.Text(pool_));
        break;
      case FieldType::kSkip:
        in.Skip(field.size);
        break;
      case FieldType::kBytes:
        if (const uint8_t* bytes = in.Bytes(count); bytes != nullptr && count > 0) {
          auto* copy = records_.New<uint8_t>(count);
          std::memcpy(copy, bytes, count);
          keep(copy);
        }
        break;
      case FieldType::kObjects:
        if (const uint8_t* bytes = in.Bytes(size_t{count} * 8); bytes != nullptr && count > 0) {
          auto* objects = records_.New<SelectedObject>(count);
          for (uint32_t k = 0; k < count; ++k, bytes += 8) {
            ByteReader object(bytes, 8);
            object.U32(objects[k].Object1);
            object.U32(objects[k].Object2);
            objects[k].Next = k + 1 < count ? &objects[k + 1] : nullptr;
          }
          keep(objects);
        }
        break;
      case FieldType::kItems:
        if (const uint8_t* bytes = in.Bytes(size_t{count} * 12); bytes != nullptr && count > 0) {
          auto* items = records_.New<StoredItem>(count);
          for (uint32_t k = 0; k < count; ++k, bytes += 12) {
            ByteReader item(bytes, 12);
            ActionReader(item).Id(items[k].ItemID);
            item.U32(items[k].Charges);
            item.U32(items[k].Flags);
          }
          keep(items);
        }
        break;
      case FieldType::kAbilities:
        if (const uint8_t* bytes = in.Bytes(size_t{count} * 8); bytes != nullptr && count > 0) {
          auto* abilities = records_.New<StoredAbility>(count);
          for (uint32_t k = 0; k < count; ++k, bytes += 8) {
            ByteReader ability(bytes, 8);
            ActionReader(ability).Id(abilities[k].AbilityID);
            ability.U32(abilities[k].Level);
          }
          keep(abilities);
        }
        break;
      case FieldType::kValues:
        if (const uint8_t* bytes = in.Bytes(size_t{count} * 4); bytes != nullptr && count > 0) {
          auto* values = records_.New<uint32_t>(count);
          ByteReader list(bytes, size_t{count} * 4);
          for (uint32_t k = 0; k < count; ++k)
            list.U32(values[k]);
          keep(values);
        }
        break;
      case FieldType::kEvent:
      case FieldType::kPauseClock:
      case FieldType::kUnits:
        break;  // not in the action's bytes
    }
  }
  record = out;
  return in.ok();
}

// An ability command on an object of the catalogue makes an event, filed into the player's
// lists. When `repeatShowsNone`, the same command right after itself files its event again but
// shows none.
template <typename Record>
void BlockDecoder::Ability(uint8_t id, Record* fields, bool repeatShowsNone) {
  fields->EventType = ClassifyAbility(context_.info, fields->ItemID, id);
  bool repeated = false;
  if constexpr (std::is_same_v<Record, AbilityData>) {
    repeated = repeatShowsNone && IsRepeatedAbility(*fields);
  }
  ActionRecord* entry = Entry(id, true, fields);
  FileEvent(fields->EventType, entry, fields, fields->ItemID);
  if (repeated) fields->EventType = VANTREL_EVENT_NONE;
}

void BlockDecoder::Decode(const uint8_t* actions, size_t size) {
  ByteReader reader(actions, size);
  // A removing selection makes the change of selection right after it uncounted.
  bool removing = false;
  while (reader.remaining() > 0) {
    const size_t start = reader.position();
    uint8_t raw = 0;
    reader.U8(raw);
    const bool afterRemoving = removing;
    removing = false;
    const uint8_t id = CanonicalActionId(raw, format_);
    const ActionFacts* facts = FindAction(id);
    if (facts != nullptr && format_.classic && !facts->classic) facts = nullptr;
    ActionReader in(reader);
    void* record = nullptr;
    if (facts == nullptr || !ReadFields(*facts, in, record)) {
      // An unknown id, or a known one whose fields run past the block, ends the block. A zero
      // byte is padding, not an action.
      if (raw != 0) {
        auto* fields = Fields<UnknownCommandData>();
        fields->ActionID = raw;
        fields->SkipBytes = static_cast<uint32_t>(size - start);
        Entry(VANTREL_UNKNOWN_COMMAND, false, fields);
      }
      return;
    }
    switch (facts->behaviour) {
      case Behaviour::kPlain:
        Entry(id, facts->counted, record);
        break;
      case Behaviour::kNoEntry:
        break;
      case Behaviour::kPause:
        state_.paused = true;
        Entry(id, facts->counted, record);
        break;
      case Behaviour::kResume:
        static_cast<ResumeGameData*>(record)->PauseLength = state_.pauseClock;
        state_.paused = false;
        Entry(id, facts->counted, record);
        break;
      case Behaviour::kResumeVariant:
        state_.paused = false;
        Entry(id, facts->counted, record);
        break;
      case Behaviour::kAbility:
        Ability(id, static_cast<AbilityData*>(record), true);
        break;
      case Behaviour::kAbilityAtPoint:
        Ability(id, static_cast<AbilityPositionData*>(record), false);
        break;
      case Behaviour::kAbilityOnObject: {
        auto* fields = static_cast<AbilityTargetData*>(record);
        ActionRecord* entry = Entry(id, facts->counted, fields);
        FileEvent(ClassifyAbility(context_.info, fields->ItemID, id), entry, fields,
                  fields->ItemID);
        break;
      }
      case Behaviour::kSelection: {
        auto* fields = static_cast<SelectionData*>(record);
        Entry(id, !afterRemoving, fields);
        removing = fields->Mode == kSelectRemove;
        break;
      }
      case Behaviour::kSubgroup: {
        auto* fields = static_cast<SubgroupData*>(record);
        NoteSubgroup(Entry(id, facts->counted, fields), fields);
        break;
      }
    }
  }
}

}  // namespace

void CommandDecoder::DecodeBlock(uint8_t player, const GameTime& time, const uint8_t* actions,
                                 size_t size) {
  BlockDecoder(context_, player, time).Decode(actions, size);
}

void MergeSubgroups(ParseContext& context) {
  for (const ParseState::SubgroupMerge& merge : context.state.merges) {
    ActionRecord* entry = merge.entry;
    merge.fields->UnitsCount = merge.units;
    entry->Counted = 1;
    entry->Previous = merge.before;
    if (merge.before != nullptr) {
      merge.before->Next = entry;
    } else {
      context.info.Actions = entry;
    }
  }
}

}  // namespace vantrel
