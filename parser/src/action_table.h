#pragma once

#include <cstddef>
#include <cstdint>

#include "gamedata/replay_format.h"
#include "vantrel.h"

struct CLog;

namespace vantrel {

// Action ids of the commands in a time slot, as the versions before 2.0.2 write them.
enum : uint8_t {
  kPauseGame = 0x01,
  kResumeGame = 0x02,
  kSetGameSpeed = 0x03,
  kIncreaseSpeed = 0x04,
  kDecreaseSpeed = 0x05,
  kTextAction = 0x06,
  kFourByteAction = 0x07,
  kAbility = 0x10,
  kAbilityPosition = 0x11,
  kAbilityTarget = 0x12,
  kGiveItem = 0x13,
  kAbilityTwoTargets = 0x14,
  kChangeSelection = 0x16,
  kAssignGroup = 0x17,
  kSelectGroup = 0x18,
  kSelectSubgroup = 0x19,
  kPreSubselection = 0x1A,
  kUnknownObjectAction = 0x1B,
  kSelectGroundItem = 0x1C,
  kCancelHeroRevival = 0x1D,
  kRemoveFromQueue = 0x1E,
  kAllyOptions = 0x50,
  kTransferResources = 0x51,
  kTriggerChat = 0x60,
  kEscPressed = 0x61,
  kScenarioTrigger = 0x62,
  kHeroSkillSubmenu = 0x66,
  kBuildingSubmenu = 0x67,
  kMinimapSignal = 0x68,
  kResumeVariantB = 0x69,
  kResumeVariantA = 0x6A,
  kSyncInteger = 0x6B,
  kSyncReal = 0x6C,
  kSyncBoolean = 0x6D,
  kSyncUnit = 0x6E,
  kSyncKeyA = 0x70,
  kSyncKeyB = 0x71,
  kSyncKeyC = 0x72,
  kSyncKeyD = 0x73,
  kOneByteAction = 0x75,
  kInterfacePoint = 0x76,
  kCommandValue = 0x77,
  kTwoTexts = 0x78,
  kValuesText = 0x79,
  kInterfaceFiveValues = 0x7A,
  kInterfaceFourValues = 0x7B,
};

// How one field of an action is read from the action's bytes and kept in its field record.
enum class FieldType : uint8_t {
  kU8,
  kFlags8,  // a u16 of which the record keeps the low byte
  kU16,
  kU32,
  kF32,
  kId,     // four bytes, kept reversed with a terminating zero (char[5])
  kText,   // a zero-terminated text, kept in the pool (char*)
  kSkip,   // `size` bytes that are not kept
  kBytes,  // as many bytes as the u32 field before it says, kept in the pool (uint8_t*)
  // Not in the action's bytes: set by the decoder.
  kEvent,       // u8: the event of an ability command
  kPauseClock,  // GameTime: the pause clock when the game was resumed
  kUnits,       // u16: the units of a select subgroup (set by the subgroup merge)
  // Lists whose number of elements is the field just before them (a u16 or u32).
  kObjects,    // SelectedObject*: pairs of u32 object ids, chained
  kItems,      // StoredItem*: id, u32 charges, u32 flags
  kAbilities,  // StoredAbility*: id, u32 level
  kValues,     // uint32_t*
};

// What a number names, for the texts and the JSON.
enum class Coding : uint8_t { kNone, kGameSpeed, kEventType, kSelectMode };

struct FieldLayout {
  FieldType type;
  uint16_t offset;   // in the field record
  const char* key;   // the field's name in JSON
  uint8_t size = 0;  // bytes of a kSkip field
  Coding coding = Coding::kNone;
};

// What the decoder does besides reading the fields.
enum class Behaviour : uint8_t {
  kPlain,
  kNoEntry,         // read, no entry
  kPause,           // the game becomes paused
  kResume,          // the game stops being paused; the record keeps the pause clock
  kResumeVariant,   // the game stops being paused
  kAbility,         // an event is assigned and filed; a repeated command shows none
  kAbilityAtPoint,  // an event is assigned and filed
  // A building it names is filed as built there (its record holds no event).
  kAbilityOnObject,
  kSelection,  // a removing selection makes the next change of selection uncounted
  kSubgroup,   // noted for the subgroup merge
};

class TextBuffer;

// A text written by code of its own, for what a text template cannot say.
using TextFunction = void (*)(const void* record, const GeneralInfo* info, CLog* log,
                              TextBuffer& out);

// The facts of one action id, in one place: the decoder reads its fields by them, the entry
// texts and the JSON writer show the same fields.
struct ActionFacts {
  uint8_t id;
  const char* name;  // what the action is ("Set game speed")
  bool counted;      // adds to the player's actions (a change of selection: see kSelection)
  bool classic;      // classic replays (1.14 to 1.26) carry it; others end their block there
  Behaviour behaviour;
  uint16_t recordSize;  // 0: the entry has no field record
  uint8_t recordAlign;
  uint8_t fieldCount;
  const FieldLayout* fields;
  // The text after the common start: literal text with {N} for field N in its own form, {N:X}
  // and {N:x} in hexadecimal, {N:+1} plus one, {N:c} by its coding, {N:slot} the name of the
  // player in that slot; null when the action has no text (the translation reports none).
  const char* text;
  TextFunction textFunction = nullptr;  // used instead when `text` is null
};

// The action of `id` as the versions before 2.0.2 number it; null for an id the decoder does not
// know.
const ActionFacts* FindAction(uint8_t id);

// The entry made for an id the decoder does not know (action id VANTREL_UNKNOWN_COMMAND).
const ActionFacts& UnknownCommandFacts();

// The facts of a command entry's action id as CommandData holds it; null for none.
inline const ActionFacts* FactsOfCommand(uint8_t actionId) {
  return actionId == VANTREL_UNKNOWN_COMMAND ? &UnknownCommandFacts() : FindAction(actionId);
}

// The name of a coded value ("" for a field without a coding).
const char* CodedValueName(Coding coding, uint32_t value, CLog* log);

// The id of the versions before 2.0.2 for an id byte of a replay of `format`.
inline uint8_t CanonicalActionId(uint8_t id, const ReplayFormat& format) {
  return format.shiftedActions && id >= 0x77 && id < 0xFF ? static_cast<uint8_t>(id + 1) : id;
}

// The field record of `facts` at `record`, field `field`, as T.
template <typename T>
const T& FieldAt(const void* record, const FieldLayout& field) {
  return *reinterpret_cast<const T*>(static_cast<const char*>(record) + field.offset);
}

}  // namespace vantrel
