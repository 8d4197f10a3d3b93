/*
 * Holds every known command action as constant data. Each entry gives the action's id, its display
 * name, whether it is counted, a behaviour, the size and alignment of its record, and an ordered
 * list of field layouts with each field's type, offset and key. Text comes from a template or from
 * a function that writes it. The FIELD, CODED and SKIP macros build layouts from offsetof, and
 * Facts and Bare assemble one ActionFacts per action. FindAction looks an id up through an index
 * built on first use, UnknownCommandFacts stands for ids without an entry, and CodedValueName
 * turns a coded field's number into its name.
 */
#include "action_table.h"

#include <array>
#include <cstddef>

#include "item_names.h"
#include "text_buffer.h"
#include "value_names.h"

namespace vantrel {
namespace {

using T = FieldType;

// A plain field gets its type, its byte offset in the record and its key, and the remaining
// FieldLayout members keep their defaults. The offset is narrowed to 16 bits, so every member
// named here must lie below byte 65536 of its record.
#define FIELD(type, record, member, key)                       \
  FieldLayout {                                                \
    type, static_cast<uint16_t>(offsetof(record, member)), key \
  }
// Same as FIELD, but it adds a Coding that CodedValueName later turns into a name. The 0 fills the
// byte-count slot, which only SKIP sets to anything else.
#define CODED(type, record, member, key, coding)                          \
  FieldLayout {                                                           \
    type, static_cast<uint16_t>(offsetof(record, member)), key, 0, coding \
  }
// These bytes are stepped over and stored nowhere, so the layout has no offset and no key, only
// the count given.
#define SKIP(bytes)             \
  FieldLayout {                 \
    T::kSkip, 0, nullptr, bytes \
  }

// The fields every ability record begins with.
#define ABILITY_START(record)                                                       \
  FIELD(T::kFlags8, record, Flags, "flags"), FIELD(T::kId, record, ItemID, "item"), \
      FIELD(T::kU32, record, UnknownA, "unknown_a"), FIELD(T::kU32, record, UnknownB, "unknown_b")
// Every sync record starts with these three text keys at positions 0, 1 and 2, which the sync
// templates print as {0}, {1} and {2}.
#define SYNC_KEYS(record)                                                                    \
  FIELD(T::kText, record, File, "file"), FIELD(T::kText, record, MissionKey, "mission_key"), \
      FIELD(T::kText, record, Key, "key")

// A resume record keeps only the pause length, typed as kPauseClock rather than as a plain
// integer.
constexpr FieldLayout kResumeFields[] = {
    FIELD(T::kPauseClock, ResumeGameData, PauseLength, "pause_length")};
// The speed byte carries the kGameSpeed coding, so CodedValueName can give it as a speed name
// instead of a number.
constexpr FieldLayout kSpeedFields[] = {
    CODED(T::kU8, GameSpeedData, Speed, "speed", Coding::kGameSpeed)};
constexpr FieldLayout kTextActionFields[] = {FIELD(T::kText, TextActionData, Text, "text")};
// The four-byte action uses this through Bare: its record size is 0, and this single layout steps
// over the bytes.
constexpr FieldLayout kFourBytes[] = {SKIP(4)};
// The Ab1 template's {4} is this event field, the first one after the four start fields at
// positions 0 to 3.
constexpr FieldLayout kAbilityFields[] = {
    ABILITY_START(AbilityData),
    CODED(T::kEvent, AbilityData, EventType, "event", Coding::kEventType)};
// Positions 4 and 5 are x and y and position 6 is the event, matching the {4}, {5} and {6:c} of
// the Ab2 template.
constexpr FieldLayout kAbilityPositionFields[] = {
    ABILITY_START(AbilityPositionData), FIELD(T::kF32, AbilityPositionData, X, "x"),
    FIELD(T::kF32, AbilityPositionData, Y, "y"),
    CODED(T::kEvent, AbilityPositionData, EventType, "event", Coding::kEventType)};
// Unlike the two lists above, this one has no event field. Its text comes from AbilityTargetText
// reading the record directly rather than from a template.
constexpr FieldLayout kAbilityTargetFields[] = {
    ABILITY_START(AbilityTargetData), FIELD(T::kF32, AbilityTargetData, X, "x"),
    FIELD(T::kF32, AbilityTargetData, Y, "y"),
    FIELD(T::kU32, AbilityTargetData, Object1, "object1"),
    FIELD(T::kU32, AbilityTargetData, Object2, "object2")};
// These ten fields occupy positions 0 to 9, and the give item template prints every one of them in
// that order.
constexpr FieldLayout kGiveItemFields[] = {ABILITY_START(GiveItemData),
                                           FIELD(T::kF32, GiveItemData, X, "x"),
                                           FIELD(T::kF32, GiveItemData, Y, "y"),
                                           FIELD(T::kU32, GiveItemData, Target1, "target1"),
                                           FIELD(T::kU32, GiveItemData, Target2, "target2"),
                                           FIELD(T::kU32, GiveItemData, Item1, "item1"),
                                           FIELD(T::kU32, GiveItemData, Item2, "item2")};
// This list does not use ABILITY_START: it begins with 16-bit flags instead of kFlags8 and carries
// a second item id. The nine bytes after that second id are stepped over before the second
// position is read.
constexpr FieldLayout kTwoTargetsFields[] = {
    FIELD(T::kU16, AbilityTwoTargetsData, Flags, "flags"),
    FIELD(T::kId, AbilityTwoTargetsData, ItemID1, "item1"),
    FIELD(T::kU32, AbilityTwoTargetsData, UnknownA, "unknown_a"),
    FIELD(T::kU32, AbilityTwoTargetsData, UnknownB, "unknown_b"),
    FIELD(T::kF32, AbilityTwoTargetsData, X1, "x1"),
    FIELD(T::kF32, AbilityTwoTargetsData, Y1, "y1"),
    FIELD(T::kId, AbilityTwoTargetsData, ItemID2, "item2"),
    SKIP(9),
    FIELD(T::kF32, AbilityTwoTargetsData, X2, "x2"),
    FIELD(T::kF32, AbilityTwoTargetsData, Y2, "y2")};
// The mode carries the select-mode coding and the template prints it as {0:c}. The unit count is
// read before the object list.
constexpr FieldLayout kSelectionFields[] = {
    CODED(T::kU8, SelectionData, Mode, "mode", Coding::kSelectMode),
    FIELD(T::kU16, SelectionData, UnitCount, "unit_count"),
    FIELD(T::kObjects, SelectionData, Objects, "objects")};
// This list shares SelectionData with the selection action but stores the group number in Mode
// under the key "group". It has no coding, so the number is never named as a select mode.
constexpr FieldLayout kGroupFields[] = {FIELD(T::kU8, SelectionData, Mode, "group"),
                                        FIELD(T::kU16, SelectionData, UnitCount, "unit_count"),
                                        FIELD(T::kObjects, SelectionData, Objects, "objects")};
constexpr FieldLayout kSelectGroupFields[] = {FIELD(T::kU8, SelectGroupData, Group, "group"),
                                              FIELD(T::kU8, SelectGroupData, Unknown, "unknown")};
constexpr FieldLayout kSubgroupFields[] = {
    FIELD(T::kId, SubgroupData, ItemID, "item"), FIELD(T::kU32, SubgroupData, Object1, "object1"),
    FIELD(T::kU32, SubgroupData, Object2, "object2"),
    FIELD(T::kUnits, SubgroupData, UnitsCount, "units_count")};
// Two actions share this list, the unknown object action and the ground item selection, and only
// their templates differ.
constexpr FieldLayout kObjectActionFields[] = {
    FIELD(T::kU8, ObjectActionData, Unknown, "unknown"),
    FIELD(T::kU32, ObjectActionData, Object1, "object1"),
    FIELD(T::kU32, ObjectActionData, Object2, "object2")};
// Both ids here are shown by CancelRevivalText as looked-up names rather than printed by a
// template.
constexpr FieldLayout kCancelRevivalFields[] = {FIELD(T::kId, CancelRevivalData, ItemID1, "item1"),
                                                FIELD(T::kId, CancelRevivalData, ItemID2, "item2")};
constexpr FieldLayout kRemoveFromQueueFields[] = {
    FIELD(T::kU8, RemoveFromQueueData, SlotNumber, "slot_number"),
    FIELD(T::kId, RemoveFromQueueData, ItemID, "item")};
constexpr FieldLayout kAllyOptionsFields[] = {
    FIELD(T::kU8, AllyOptionsData, SlotIndex, "slot_index"),
    FIELD(T::kU32, AllyOptionsData, Flags, "flags")};
constexpr FieldLayout kTransferFields[] = {
    FIELD(T::kU8, TransferResourcesData, SlotIndex, "slot_index"),
    FIELD(T::kU32, TransferResourcesData, Gold, "gold"),
    FIELD(T::kU32, TransferResourcesData, Lumber, "lumber")};
constexpr FieldLayout kTriggerChatFields[] = {FIELD(T::kU32, TriggerChatData, Value1, "value1"),
                                              FIELD(T::kU32, TriggerChatData, Value2, "value2"),
                                              FIELD(T::kText, TriggerChatData, Text, "text")};
constexpr FieldLayout kScenarioFields[] = {FIELD(T::kU32, ScenarioTriggerData, Value1, "value1"),
                                           FIELD(T::kU32, ScenarioTriggerData, Value2, "value2"),
                                           FIELD(T::kU32, ScenarioTriggerData, Value3, "value3")};
constexpr FieldLayout kMinimapFields[] = {FIELD(T::kF32, MinimapSignalData, X, "x"),
                                          FIELD(T::kF32, MinimapSignalData, Y, "y"),
                                          FIELD(T::kU32, MinimapSignalData, Unknown, "unknown")};
// The four values are kept in stored order. The list below reads the same ResumeVariantData record
// with the second pair stored first, so both variants end up with the same member layout.
constexpr FieldLayout kResumeVariantFields[] = {
    FIELD(T::kU32, ResumeVariantData, Value1, "value1"),
    FIELD(T::kU32, ResumeVariantData, Value2, "value2"),
    FIELD(T::kU32, ResumeVariantData, Value3, "value3"),
    FIELD(T::kU32, ResumeVariantData, Value4, "value4")};
// The record keeps the third and fourth value first.
constexpr FieldLayout kResumeSwappedFields[] = {
    FIELD(T::kU32, ResumeVariantData, Value3, "value3"),
    FIELD(T::kU32, ResumeVariantData, Value4, "value4"),
    FIELD(T::kU32, ResumeVariantData, Value1, "value1"),
    FIELD(T::kU32, ResumeVariantData, Value2, "value2")};
// The three sync value records share the same keys, and the final value differs only in type: a
// 32-bit integer here, a float for reals, one byte for booleans.
constexpr FieldLayout kSyncIntegerFields[] = {SYNC_KEYS(SyncIntegerData),
                                              FIELD(T::kU32, SyncIntegerData, Value, "value")};
constexpr FieldLayout kSyncRealFields[] = {SYNC_KEYS(SyncRealData),
                                           FIELD(T::kF32, SyncRealData, Value, "value")};
constexpr FieldLayout kSyncBooleanFields[] = {SYNC_KEYS(SyncBooleanData),
                                              FIELD(T::kU8, SyncBooleanData, Value, "value")};
// Each count field comes just before its list: item_count at position 4 before the items,
// ability_count at 18 before the abilities, and damage_count before damage. The template prints
// the unit at {3}, level at {7}, the item count at {4} and the ability count at {18}.
constexpr FieldLayout kSyncUnitFields[] = {
    SYNC_KEYS(SyncUnitData),
    FIELD(T::kId, SyncUnitData, UnitID, "unit"),
    FIELD(T::kU32, SyncUnitData, ItemCount, "item_count"),
    FIELD(T::kItems, SyncUnitData, Items, "items"),
    FIELD(T::kU32, SyncUnitData, Experience, "experience"),
    FIELD(T::kU32, SyncUnitData, Level, "level"),
    FIELD(T::kU32, SyncUnitData, SkillPoints, "skill_points"),
    FIELD(T::kU32, SyncUnitData, ProperNameID, "proper_name_id"),
    FIELD(T::kU32, SyncUnitData, Strength, "strength"),
    FIELD(T::kF32, SyncUnitData, StrengthBonus, "strength_bonus"),
    FIELD(T::kU32, SyncUnitData, Agility, "agility"),
    FIELD(T::kF32, SyncUnitData, SpeedModifier, "speed_modifier"),
    FIELD(T::kF32, SyncUnitData, CooldownModifier, "cooldown_modifier"),
    FIELD(T::kF32, SyncUnitData, AgilityBonus, "agility_bonus"),
    FIELD(T::kU32, SyncUnitData, Intelligence, "intelligence"),
    FIELD(T::kF32, SyncUnitData, IntelligenceBonus, "intelligence_bonus"),
    FIELD(T::kU32, SyncUnitData, AbilityCount, "ability_count"),
    FIELD(T::kAbilities, SyncUnitData, Abilities, "abilities"),
    FIELD(T::kF32, SyncUnitData, MaxLife, "max_life"),
    FIELD(T::kF32, SyncUnitData, MaxMana, "max_mana"),
    FIELD(T::kF32, SyncUnitData, Sight, "sight"),
    FIELD(T::kU32, SyncUnitData, DamageCount, "damage_count"),
    FIELD(T::kValues, SyncUnitData, Damage, "damage"),
    FIELD(T::kF32, SyncUnitData, Defence, "defence"),
    FIELD(T::kU16, SyncUnitData, ControlGroups, "control_groups")};
// The four cache-key actions all share this key-only list; they differ only in id and text.
constexpr FieldLayout kSyncKeyFields[] = {SYNC_KEYS(SyncKeyData)};
constexpr FieldLayout kOneByteFields[] = {FIELD(T::kU8, OneByteData, Value, "value")};
constexpr FieldLayout kInterfacePointFields[] = {
    FIELD(T::kU8, InterfacePointData, Value1, "value1"), FIELD(T::kF32, InterfacePointData, X, "x"),
    FIELD(T::kF32, InterfacePointData, Y, "y"),
    FIELD(T::kU8, InterfacePointData, Value2, "value2")};
// Length is read immediately before the raw bytes field, in this fixed order after command and
// value.
constexpr FieldLayout kCommandValueFields[] = {FIELD(T::kU32, CommandValueData, Command, "command"),
                                               FIELD(T::kU32, CommandValueData, Value, "value"),
                                               FIELD(T::kU32, CommandValueData, Length, "length"),
                                               FIELD(T::kBytes, CommandValueData, Bytes, "bytes")};
constexpr FieldLayout kTwoTextsFields[] = {FIELD(T::kText, TwoTextsData, Text1, "text1"),
                                           FIELD(T::kText, TwoTextsData, Text2, "text2"),
                                           FIELD(T::kU32, TwoTextsData, Value, "value")};
constexpr FieldLayout kValuesTextFields[] = {FIELD(T::kU32, ValuesTextData, Value1, "value1"),
                                             FIELD(T::kU32, ValuesTextData, Value2, "value2"),
                                             FIELD(T::kU32, ValuesTextData, Value3, "value3"),
                                             FIELD(T::kF32, ValuesTextData, Real, "real"),
                                             FIELD(T::kText, ValuesTextData, Text, "text")};
// These layouts are the five elements of one Values array. The four-value action reuses this list
// with a field count of 4, so it stops after Values[3].
constexpr FieldLayout kFiveValuesFields[] = {
    FIELD(T::kU32, InterfaceValuesData, Values[0], "value1"),
    FIELD(T::kU32, InterfaceValuesData, Values[1], "value2"),
    FIELD(T::kU32, InterfaceValuesData, Values[2], "value3"),
    FIELD(T::kU32, InterfaceValuesData, Values[3], "value4"),
    FIELD(T::kU32, InterfaceValuesData, Values[4], "value5")};
// Only kUnknownCommand uses this list, which keeps the action id and the number of bytes to skip.
constexpr FieldLayout kUnknownFields[] = {
    FIELD(T::kU8, UnknownCommandData, ActionID, "action_id"),
    FIELD(T::kU32, UnknownCommandData, SkipBytes, "skip_bytes")};

#undef FIELD
#undef CODED
#undef SKIP
#undef ABILITY_START
#undef SYNC_KEYS

// "Ab3-1" aims at an object; every other target shows both object ids.
void AbilityTargetText(const void* record, const GeneralInfo* info, CLog* log, TextBuffer& out) {
  const auto* d = static_cast<const AbilityTargetData*>(record);
  char scratch[5];
  // A stored order number reads as an order; any other id reads as an ability.
  const char* kind = IsStoredOrderNumber(d->ItemID) ? "Order issue" : "Using ability";
  // Example: Object1 0x1A with Object2 0xFFFFFFFF gives "Ab3-1" and no object ids. An Object1 of
  // 0, or any other Object2, gives "Ab3-2" with both ids in hex.
  const bool onObject = d->Object1 != 0 && d->Object2 == 0xFFFFFFFF;
  out.Add(onObject ? "Ab3-1 " : "Ab3-2 ").Text(kind).Add(": '");
  // The scratch buffer is handed to StoredIdName along with the id; the name it returns is
  // appended as text.
  out.Text(StoredIdName(info, d->ItemID, log, scratch));
  out.Add("', X: ").Fixed2(d->X).Add(", Y: ").Fixed2(d->Y);
  if (!onObject) out.Add(", ObjectID1: ").Hex(d->Object1).Add(", ObjectID2: ").Hex(d->Object2);
}

// The second name is looked up first, as the formatted call always did (its log line comes
// first).
void TwoTargetsText(const void* record, const GeneralInfo* info, CLog* log, TextBuffer& out) {
  const auto* d = static_cast<const AbilityTwoTargetsData*>(record);
  // Each name gets its own scratch buffer, because the second name is held in a pointer while the
  // first is being looked up.
  char scratch[5], scratch2[5];
  const char* second = StoredIdName(info, d->ItemID2, log, scratch2);
  out.Add("Ab4 Order issue: '").Text(StoredIdName(info, d->ItemID1, log, scratch));
  out.Add("', X: ").Fixed2(d->X1).Add(", Y: ").Fixed2(d->Y1).Add(", Item2: '").Text(second);
  // The second position follows the second item's name, mirroring the field order of
  // kTwoTargetsFields.
  out.Add("', X: ").Fixed2(d->X2).Add(", Y: ").Fixed2(d->Y2);
}

// This uses the same lookup order as TwoTargetsText, with two scratch buffers for the same reason.
void CancelRevivalText(const void* record, const GeneralInfo* info, CLog* log, TextBuffer& out) {
  const auto* d = static_cast<const CancelRevivalData*>(record);
  char scratch[5], scratch2[5];
  const char* second = StoredIdName(info, d->ItemID2, log, scratch2);  // looked up first
  // Unit1 shows the first item id and Object2 the second, each as its looked-up name.
  out.Add("Cancel hero revival. Unit1: ").Text(StoredIdName(info, d->ItemID1, log, scratch));
  out.Add(", Object2: ").Text(second).Add(".");
}

// This builds one table entry from a record type and its layout array. The size, alignment and
// field count are taken from the type and from N, so they always agree with the layouts. N is
// narrowed to uint8_t, so an array may hold at most 255 layouts.
template <typename Record, size_t N>
constexpr ActionFacts Facts(uint8_t id, const char* name, bool counted, Behaviour behaviour,
                            const FieldLayout (&fields)[N], const char* text,
                            TextFunction function = nullptr) {
  // Example: kAbility with kAbilityFields gives a field count of 4 + 1 = 5 and the size of
  // AbilityData. The fourth member is true exactly when the id is below kInterfacePoint.
  return ActionFacts{id,        name,           counted,         id < kInterfacePoint,
                     behaviour, sizeof(Record), alignof(Record), static_cast<uint8_t>(N),
                     fields,    text,           function};
}

// An action without a field record, or whose bytes are not kept.
constexpr ActionFacts Bare(uint8_t id, const char* name, bool counted, Behaviour behaviour,
                           const char* text, const FieldLayout* skipped = nullptr,
                           uint8_t skippedCount = 0) {
  // Size 0 and alignment 1 stand for no record. The only layouts are the skipped ones passed in,
  // and there are none by default.
  return ActionFacts{id,      name, counted, id < kInterfacePoint, behaviour, 0, 1, skippedCount,
                     skipped, text, nullptr};
}

// Entry order does not matter for lookup, since FindAction indexes by id, but each id must appear
// once, because a repeated id leaves only its last entry reachable. Template placeholders are
// positions in the entry's field list. The last entry is written out by hand so it can reuse the
// five-value list with a count of 4 and set the fourth member to false directly instead of
// computing it.
constexpr ActionFacts kActions[] = {
    Bare(kPauseGame, "Pause game", false, Behaviour::kPause, "Pause game"),
    Facts<ResumeGameData>(kResumeGame, "Resume game", false, Behaviour::kResume, kResumeFields,
                          "Resume game (pause length: {0})."),
    Facts<GameSpeedData>(kSetGameSpeed, "Set game speed", false, Behaviour::kPlain, kSpeedFields,
                         "Set game speed: {0}."),
    Bare(kIncreaseSpeed, "Increase speed", false, Behaviour::kPlain, "Increase speed."),
    Bare(kDecreaseSpeed, "Decrease speed", false, Behaviour::kPlain, "Decrease speed."),
    Facts<TextActionData>(kTextAction, "Text action", false, Behaviour::kPlain, kTextActionFields,
                          nullptr),
    Bare(kFourByteAction, "Four-byte action", false, Behaviour::kPlain, nullptr, kFourBytes, 1),
    Facts<AbilityData>(kAbility, "Ability", true, Behaviour::kAbility, kAbilityFields,
                       "Ab1 {4:c}: '{1}'"),
    Facts<AbilityPositionData>(kAbilityPosition, "Ability with target position", true,
                               Behaviour::kAbilityAtPoint, kAbilityPositionFields,
                               "Ab2 {6:c}: '{1}', X: {4}, Y: {5}"),
    Facts<AbilityTargetData>(kAbilityTarget, "Ability with position and target object", true,
                             Behaviour::kAbilityOnObject, kAbilityTargetFields, nullptr,
                             AbilityTargetText),
    Facts<GiveItemData>(kGiveItem, "Give or drop item", true, Behaviour::kPlain, kGiveItemFields,
                        "Give item: {1}, Flags: 0x{0:X},     UnknownA: 0x{2:X}, UnknownB: "
                        "0x{3:X}, X: {4}, Y: {5},     TargetObject1: 0x{6:X}, TargetObject2: "
                        "0x{7:X}     Item1: 0x{8:X}, Item2: 0x{9:X}"),
    Facts<AbilityTwoTargetsData>(kAbilityTwoTargets, "Ability with two positions", true,
                                 Behaviour::kPlain, kTwoTargetsFields, nullptr, TwoTargetsText),
    Facts<SelectionData>(kChangeSelection, "Change selection", true, Behaviour::kSelection,
                         kSelectionFields, "{0:c}, Units count: {1}"),
    Facts<SelectionData>(kAssignGroup, "Assign group hotkey", true, Behaviour::kPlain, kGroupFields,
                         "Assign group hotkey. Group number: {0:+1}, Units count: {1}"),
    Facts<SelectGroupData>(kSelectGroup, "Select group hotkey", true, Behaviour::kPlain,
                           kSelectGroupFields,
                           "Select group hotkey. Group number: {0:+1}, Unknown byte: {1}"),
    Facts<SubgroupData>(kSelectSubgroup, "Select subgroup", false, Behaviour::kSubgroup,
                        kSubgroupFields,
                        "Select SubGroup. Item: {0}, ObjectID1: {1}, ObjectID2: {2}"),
    Bare(kPreSubselection, "Pre subselection", false, Behaviour::kNoEntry, nullptr),
    Facts<ObjectActionData>(kUnknownObjectAction, "Unknown object action", false, Behaviour::kPlain,
                            kObjectActionFields,
                            "Unknown 3. Unknown byte: {0:x}, ObjectID1: {1}, ObjectID2: {2}."),
    Facts<ObjectActionData>(kSelectGroundItem, "Select ground item", true, Behaviour::kPlain,
                            kObjectActionFields,
                            "Select ground item. Unknown byte: {0:x}, ObjectID1: {1}, ObjectID2: "
                            "{2}."),
    Facts<CancelRevivalData>(kCancelHeroRevival, "Cancel hero revival", true, Behaviour::kPlain,
                             kCancelRevivalFields, nullptr, CancelRevivalText),
    Facts<RemoveFromQueueData>(kRemoveFromQueue, "Remove unit from building queue", true,
                               Behaviour::kPlain, kRemoveFromQueueFields,
                               "Remove unit from building queue. Slot number: {0}, Unit: {1}."),
    Facts<AllyOptionsData>(kAllyOptions, "Change ally options", false, Behaviour::kPlain,
                           kAllyOptionsFields,
                           "Change ally options. Player: {0:slot}. Ally flags: {1:x}."),
    Facts<TransferResourcesData>(kTransferResources, "Transfer resources", false, Behaviour::kPlain,
                                 kTransferFields,
                                 "Transfer resources. Player: {0:slot}. Gold to transfer: {1}, "
                                 "lumber to transfer: {2}."),
    Facts<TriggerChatData>(kTriggerChat, "Map trigger chat command", false, Behaviour::kPlain,
                           kTriggerChatFields,
                           "Map chat trigger. Command name: '{2}', value1: {0:X}, value2: {1:X}"),
    Bare(kEscPressed, "Esc pressed", true, Behaviour::kPlain, "Esc pressed."),
    Facts<ScenarioTriggerData>(kScenarioTrigger, "Scenario trigger", false, Behaviour::kPlain,
                               kScenarioFields,
                               "Scenario trigger. value1: {0:X}, value2: {1:X}, value3: {2:X}"),
    Bare(kHeroSkillSubmenu, "Enter hero skill submenu", true, Behaviour::kPlain,
         "Enter hero skill submenu."),
    Bare(kBuildingSubmenu, "Enter building submenu", true, Behaviour::kPlain,
         "Enter building submenu."),
    Facts<MinimapSignalData>(kMinimapSignal, "Minimap signal", false, Behaviour::kPlain,
                             kMinimapFields, "Minimap signal: X={0}, Y={1}. Unknown data: {2:x}."),
    Facts<ResumeVariantData>(kResumeVariantB, "Resume game (variant B)", false,
                             Behaviour::kResumeVariant, kResumeSwappedFields, nullptr),
    Facts<ResumeVariantData>(kResumeVariantA, "Resume game (variant A)", false,
                             Behaviour::kResumeVariant, kResumeVariantFields, nullptr),
    Facts<SyncIntegerData>(kSyncInteger, "Sync stored integer", false, Behaviour::kPlain,
                           kSyncIntegerFields,
                           "Sync stored integer. File: '{0}', mission key: '{1}', key: '{2}', "
                           "value: {3}."),
    Facts<SyncRealData>(kSyncReal, "Sync stored real", false, Behaviour::kPlain, kSyncRealFields,
                        "Sync stored real. File: '{0}', mission key: '{1}', key: '{2}', value: "
                        "{3}."),
    Facts<SyncBooleanData>(kSyncBoolean, "Sync stored boolean", false, Behaviour::kPlain,
                           kSyncBooleanFields,
                           "Sync stored boolean. File: '{0}', mission key: '{1}', key: '{2}', "
                           "value: {3}."),
    Facts<SyncUnitData>(kSyncUnit, "Sync stored unit", false, Behaviour::kPlain, kSyncUnitFields,
                        "Sync stored unit. File: '{0}', mission key: '{1}', key: '{2}', unit: "
                        "'{3}', level: {7}, items: {4}, abilities: {18}."),
    Facts<SyncKeyData>(kSyncKeyA, "Sync cache key (0x70)", false, Behaviour::kPlain, kSyncKeyFields,
                       "Sync cache key (0x70). File: '{0}', mission key: '{1}', key: '{2}'."),
    Facts<SyncKeyData>(kSyncKeyB, "Sync cache key (0x71)", false, Behaviour::kPlain, kSyncKeyFields,
                       "Sync cache key (0x71). File: '{0}', mission key: '{1}', key: '{2}'."),
    Facts<SyncKeyData>(kSyncKeyC, "Sync cache key (0x72)", false, Behaviour::kPlain, kSyncKeyFields,
                       "Sync cache key (0x72). File: '{0}', mission key: '{1}', key: '{2}'."),
    Facts<SyncKeyData>(kSyncKeyD, "Sync cache key (0x73)", false, Behaviour::kPlain, kSyncKeyFields,
                       "Sync cache key (0x73). File: '{0}', mission key: '{1}', key: '{2}'."),
    Facts<OneByteData>(kOneByteAction, "One-byte action", false, Behaviour::kPlain, kOneByteFields,
                       nullptr),
    Facts<InterfacePointData>(kInterfacePoint, "Interface point", false, Behaviour::kPlain,
                              kInterfacePointFields,
                              "Interface point. Value1: {0}, X: {1}, Y: {2}, Value2: {3}."),
    Facts<CommandValueData>(kCommandValue, "Command value", false, Behaviour::kPlain,
                            kCommandValueFields,
                            "Command value. Command: {0:X}, value: {1:X}, bytes: {2}."),
    Facts<TwoTextsData>(kTwoTexts, "Two texts", false, Behaviour::kPlain, kTwoTextsFields,
                        "Two texts. Text1: '{0}', text2: '{1}', value: {2:X}."),
    Facts<ValuesTextData>(kValuesText, "Values and text", false, Behaviour::kPlain,
                          kValuesTextFields,
                          "Values and text. Values: {0:X}, {1:X}, {2:X}, real: {3}, text: '{4}'."),
    Facts<InterfaceValuesData>(kInterfaceFiveValues, "Interface values (five)", false,
                               Behaviour::kPlain, kFiveValuesFields,
                               "Interface values. Values: {0:X}, {1:X}, {2:X}, {3:X}, {4:X}."),
    ActionFacts{kInterfaceFourValues, "Interface values (four)", false, false, Behaviour::kPlain,
                sizeof(InterfaceValuesData), alignof(InterfaceValuesData), 4, kFiveValuesFields,
                "Interface values. Values: {0:X}, {1:X}, {2:X}, {3:X}.", nullptr},
};

// This entry is kept outside kActions, so FindAction never returns it; it is reached only through
// UnknownCommandFacts.
constexpr ActionFacts kUnknownCommand =
    Facts<UnknownCommandData>(VANTREL_UNKNOWN_COMMAND, "Unknown command", false, Behaviour::kPlain,
                              kUnknownFields, "Unknown command ID: {0:x}. Skip bytes: {1}.");

// The table by id, made once.
struct ActionIndex {
  // Value-initialized, so every id without an entry in kActions maps to nullptr.
  std::array<const ActionFacts*, 256> byId{};
  ActionIndex() {
    // The index is filled from the constexpr table in table order, so a later entry with the same
    // id replaces an earlier one.
    for (const ActionFacts& facts : kActions)
      byId[facts.id] = &facts;
  }
};

}  // namespace

// Any uint8_t is a valid index into the 256 slots, so no range check is needed. An id with no
// entry gives nullptr.
const ActionFacts* FindAction(uint8_t id) {
  // This function-local static is built once, on the first call, and the language makes that
  // initialization thread-safe.
  static const ActionIndex index;
  return index.byId[id];
}

const ActionFacts& UnknownCommandFacts() {
  return kUnknownCommand;
}

// Each value is passed on as a signed 32-bit number, and only the game speed lookup receives the
// log.
const char* CodedValueName(Coding coding, uint32_t value, CLog* log) {
  switch (coding) {
    case Coding::kGameSpeed:
      return GameSpeedName(static_cast<int32_t>(value), log);
    case Coding::kEventType:
      return EventTypeName(static_cast<int32_t>(value));
    case Coding::kSelectMode:
      return SelectModeName(static_cast<int32_t>(value));
    case Coding::kNone:
      break;
  }
  // kNone, and any Coding value the switch does not list, yields an empty string rather than
  // nullptr.
  return "";
}

}  // namespace vantrel
