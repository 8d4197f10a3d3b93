#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text_list.h"
#include "vantrel.h"

// The one walk over the action list of a full analysis: it makes the chat list, the action strip,
// the minimap signal counters and the six counted lists per player. What it makes is a value of
// its own - texts and ids are copied out of the parser's result, whose pool the next parse
// empties - so the views can keep it as long as they show the replay.

// One object of a counted list and how often it came.
struct CountedObject {
  std::string id;
  int32_t count = 0;
  bool operator==(const CountedObject&) const = default;
};

// Object ids in the order they first came, each with its count: a repeated id raises the count
// of its entry, a new one is appended with count 1.
class CountedList {
 public:
  void Add(std::string_view id);
  const std::vector<CountedObject>& items() const { return items_; }
  // 0 for an id that never came.
  int32_t CountOf(std::string_view id) const;
  bool empty() const { return items_.empty(); }

 private:
  std::vector<CountedObject> items_;
};

// What the walk counted for one player id.
struct PlayerTally {
  int32_t minimapSignals = 0;
  CountedList heroes;
  CountedList units;
  CountedList upgrades;
  CountedList spells;
  CountedList items;
  CountedList buildings;
};

// The kinds of strip cells; the number is the cell's code ("001#" ... "013#").
enum StripCode : uint8_t {
  kStripNone = 0,
  kStripTrainUnit = 1,
  kStripMakeUpgrade = 2,
  kStripSummonHero = 3,
  kStripLearnSkill = 4,
  kStripBuyItem = 5,
  kStripSellItem = 6,
  kStripDropItem = 7,
  kStripTakeItem = 8,
  kStripBuild = 9,
  kStripChat = 10,
  kStripLeave = 13,
};

// One filled cell of the strip.
struct StripCell {
  uint8_t code = kStripNone;
  std::string time;  // "[HH:MM:SS]" for chat and leave cells, "[HH:MM:SS:MS]" for the others
  std::string rest;  // the object id, the chat message, or two spaces for a leave
};

// One column of the strip after the names column: its minutes (row 0) and seconds (row 1) texts,
// empty when none was written, and its filled cells by player row (0 for the first player).
struct StripColumn {
  std::string minutes;
  std::string seconds;
  std::vector<std::pair<int32_t, StripCell>> cells;  // few per column: looked up by row
  const StripCell* CellAt(int32_t playerRow) const;
};

// The action strip: one row per charted player (human, not an observer) in the order of the
// player array, and its columns. Column 0 of `columns` is the narrow first column, which only
// ever carries a minutes text; each later column is one moment of the game.
struct ActionStrip {
  std::vector<std::string> names;    // the charted players' names, by player row
  std::vector<uint8_t> playerIds;    // their ids, by player row
  std::vector<StripColumn> columns;  // never empty after a walk

  // The text of a cell in its exact form, "001#[00:05:07:250]#Alder#hfoo"; empty for an empty
  // cell or one outside the strip.
  std::string CellText(int32_t playerRow, int32_t column) const;
  const StripCell* Cell(int32_t playerRow, int32_t column) const;
};

// The strip's time forms: "[HH:MM:SS]" with two digits per part, and "[HH:MM:SS:MS]" with a
// leading zero on each part only when it is below 10 ("[00:05:07:250]", "[01:00:09:05]").
std::string ChatTime(const GameTime& time);
std::string EventTime(const GameTime& time);

// The start-up picture a strip cell shows for its code: for codes 1 to 9 when the game data has
// no icon of the object (14 unit, 15 upgrade, 10 hero, 12 skill, 11 item, 8 building), 9 for a
// chat message, 5 for a leave, 13 for anything else.
int StripPicture(uint8_t code);

// The name of the code of a strip cell ("Train Unit" ... "Player Left Game"), empty for none.
std::string_view StripCodeName(uint8_t code);

// What the panel "Выделенная ячейка" and the strip's hint show for a cell.
struct StripSelection {
  std::string type;    // "Тип действия: " and the code's name
  std::string player;  // "Игрок: " and the name
  std::string time;    // "Время: " and the cell's time
  std::string text;    // the object's name, or the rest of chat and leave cells
  // The four texts above - type, time, player, text - joined by "<br>", each escaped so that
  // what a player typed shows as typed.
  std::string hint;
};

// The panel's texts with no cell selected: "Тип действия: ", "Игрок: ", "Время: " (in the
// program's language) and an empty text (and their hint).
StripSelection EmptyStripSelection();

// Everything one walk made.
struct ActionWalk {
  TextList chatLines;
  // The library's action texts, copied (the actions pages show them); a player without a name
  // is named in them as on every page.
  TextList actionTexts;
  ActionStrip strip;
  // The names of the objects met in the strip's event cells, as the game data named them.
  std::map<std::string, std::string> objectNames;
  // Per player id.
  std::array<PlayerTally, 256> players;
  // "name: signals" for every human player, in slot order (the minimap statistics).
  std::vector<std::string> minimapLines;
  int32_t entriesWalked = 0;

  const PlayerTally& Tally(uint8_t playerId) const { return players[playerId]; }
  // The panel's texts for the cell at `playerRow` and `column` of the strip (the panel's reset
  // texts for an empty cell).
  StripSelection Select(int32_t playerRow, int32_t column) const;
};

// How the library names things: ChatModeToStr and GetItemNameByID, looked up in the loaded
// library by the caller. Either may be null: chat modes then read as empty and objects keep
// their ids as names.
struct ActionWalkNames {
  ValueToStrFunc chatModeToStr = nullptr;
  GetItemNameByIDFunc itemName = nullptr;
};

// Walks the action list of `info` once, in order. `info` must be a full parse that the library
// still holds: the walk reads its players, slots, actions and texts.
ActionWalk WalkActions(const GeneralInfo& info, const ActionWalkNames& names);

// The centred name of the chat list: "[", ⌊d/2⌋ spaces, the name, d − ⌊d/2⌋ spaces, "]", where d
// is `longest` minus the length of `name` in characters (no padding when the name is longer).
std::string CentredName(std::string_view name, int32_t longest);
// The length of a UTF-8 text in characters.
int32_t CharacterCount(std::string_view text);
