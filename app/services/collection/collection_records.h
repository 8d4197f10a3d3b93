#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct GeneralInfo;

// The records of the replay collection (quorvel.db3) as the program holds them in memory.

// Player entries of a replay: the 24 slots of a game from 1.29 on (12 up to 1.28).
inline constexpr int kCollectionSlots = 24;
// What a replay added by the program starts with.
inline constexpr int32_t kNewReplayRating = 1;
inline constexpr char kNewReplayComment[] = "No Comment";
// The root group of an empty collection.
inline constexpr char kRootGroupName[] = "Replays";

struct MapEntry {
  int32_t MapID = 0;
  std::string MapName;  // the map path as stored in the replay
};

struct NicknameEntry {
  int32_t NicknameID = 0;
  int32_t PlayerID = 0;  // stored, never read: 0
  std::string Nickname;
};

// A group of the group tree.
struct GroupEntry {
  int32_t ReplayGroupID = 0;
  int32_t ParentGroupID = 0;  // 0 for a root group
  std::string GroupName;
  GroupEntry* Parent = nullptr;       // null for a group of the root list
  std::vector<GroupEntry*> Children;  // the group read last first
};

// One occupied slot of a replay; all zero for an empty one.
struct ReplayPlayerEntry {
  int32_t NicknameID = 0;
  int32_t TeamNumber = 0;  // as the slot has it: the observers are team 12 up to 1.28, 24 later
  int32_t Race = 0;        // the slot's race flags (0x01 human, 0x02 orc, 0x04 night elf,
                           // 0x08 undead, 0x20 random)
  bool IsWinner = false;
  const NicknameEntry* Nickname = nullptr;  // null for an empty slot
};

// One replay of the collection.
struct ReplayEntry {
  int32_t ReplayID = 0;
  int32_t MapID = 0;
  int32_t CreatorID = 0;  // NicknameID of the game's creator
  std::string ReplayFilename;
  std::string War3Version;       // "1.26", "1.32", "2.0"
  int64_t GameLength = 0;        // milliseconds
  int32_t ReplayInsertDate = 0;  // day number (DayNumberOf) of the day the replay was added
  int32_t Rating = 0;
  std::string ReplayComment;
  int32_t ReplayGroupID = 0;
  const MapEntry* Map = nullptr;
  std::array<ReplayPlayerEntry, kCollectionSlots> Players{};  // by slot number
};

// What to add.
struct TExtReplayInfo {
  const GeneralInfo* Info = nullptr;
  std::string ReplayFilename;
  int32_t Date = 0;  // the day number stored as the day the replay was added
  int32_t Rating = kNewReplayRating;
  std::string ReplayComment = kNewReplayComment;
  int32_t ReplayGroupID = 0;
};

// One occupied slot of a game, as the collection stores it.
struct StoredPlayer {
  int32_t SlotNumber = 0;  // the position in the slot list
  std::string Nickname;
  int32_t TeamNumber = 0;
  int32_t Race = 0;  // the race flags the collection keeps (0x2f)
  bool IsWinner = false;
};

// What the collection stores of a game, copied from the parser's records so that it outlives the
// parse (the import reads a batch of files before it writes them).
struct StoredGame {
  std::optional<std::string> MapName;  // none: the replay names no map (MapID 0)
  std::optional<std::string> Creator;  // none: no creator (CreatorID 0)
  std::string War3Version;
  int64_t GameLength = 0;  // milliseconds
  std::vector<StoredPlayer> Players;
  // The winners are known: a full parse decided them, or the parser named one. A quick open of
  // the game start knows none, and then the winners stored are not compared.
  bool WinnersKnown = false;
};

// The game of a parse: its map, creator, version, length and the players of the first
// kCollectionSlots slots; the winners are those the program shows for the game.
StoredGame StoredGameOf(const GeneralInfo& info);

// What an add of a replay did.
enum class AddOutcome {
  Added,      // a new entry
  Refreshed,  // the file's entry now holds the game the file holds; the user's values stay
  Unchanged,  // the file's entry holds that game already: nothing was written
  Failed,
};

// One replay to add to the collection.
struct CollectionAdd {
  std::string ReplayFilename;
  StoredGame Game;
  int32_t Date = 0;  // the day number stored as the day a new entry was added
  int32_t Rating = kNewReplayRating;
  std::string ReplayComment = kNewReplayComment;
  int32_t ReplayGroupID = 0;  // 0: the first root group when the add is written
  AddOutcome Outcome = AddOutcome::Failed;
};

// What to change of a replay.
struct TUpdateReplayInfo {
  ReplayEntry* Replay = nullptr;
  std::string ReplayComment;
  int32_t Rating = 0;
};

// What to search for: an empty text or 0 sets no condition. The texts are matched with LIKE
// anywhere in the value (letter case of Latin letters ignored); "%" and "_" in them are
// wildcards.
struct TSearchCriteries {
  std::string FileName;
  std::string MapName;
  std::string Nickname;
  std::string Version;
  int64_t ShortestLength = 0;  // milliseconds
  int64_t LongestLength = 0;
  int32_t EarliestDay = 0;  // day numbers
  int32_t LatestDay = 0;
  int32_t Rating = 0;
  std::string Comment;
  int32_t Race = 0;  // one race flag: the replays with a player of that race
};

// True when the player of `slot` watched the game: team 12 up to 1.28 (and in replays whose
// version is unknown), team 24 from 1.29 on.
bool IsObserverSlot(const ReplayEntry& replay, int slot);

// Day numbers, as ReplayInsertDate keeps them: days since 30 December 1899.
struct CalendarDay {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;    // 1 to 31
};
int32_t DayNumberOf(const CalendarDay& date);
CalendarDay DayOfNumber(int32_t dayNumber);
// The day number of the local date of the system clock.
int32_t TodayDayNumber();
