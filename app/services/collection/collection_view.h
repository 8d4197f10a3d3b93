#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "collection_records.h"
#include "services/translation.h"

// What the collection window shows of a replay and how it turns its filter panel into a search:
// everything of the window that needs no screen.

// The three ways the list shows a replay, and the height of an item in each.
enum class CollectionViewMode { Detailed, Medium, Minimal };
int ItemHeightOf(CollectionViewMode mode);

// The length of a game: "mm:ss" under an hour, "h:mm:ss" from an hour on (hours counted modulo
// 24, as the clock of a day).
std::string GameLengthText(int64_t milliseconds);

// The stars of a rating: the 10 x 10 squares, relative to the item's top-left corner, one per
// point (at most five: the rating runs from 1 to 5, a larger stored value shows five).
struct StarSquare {
  int x = 0;
  int y = 0;
};
inline constexpr int kStarSize = 10;
inline constexpr int kMaxStars = 5;
std::vector<StarSquare> StarSquares(int32_t rating);

// The race picture of a roster member.
enum class RosterRace { None, Human, Orc, NightElf, Undead, Random, Observer };

// One player of a replay's roster, in the slot order of the replay.
struct RosterMember {
  int position = 0;  // the slot
  int x = 0;         // the member's cell, relative to the item's top-left corner
  int y = 0;
  uint32_t colour = 0;  // the square of the slot position, 0xRRGGBB
  std::string team;     // the slot's team number plus 1, as text
  RosterRace race = RosterRace::None;
  bool winner = false;
  std::string nickname;
};

// The roster of a replay: one member per slot that holds a player, at the place of its slot
// (three slots a column, top to bottom; an empty slot leaves its place empty). The replays of
// 1.29 and later have 24 slots; slots from 12 on continue in further columns to the right.
std::vector<RosterMember> RosterOf(const ReplayEntry& replay);

// The race picture of a player: the observer picture for an observer, otherwise the first of
// human, orc, night elf, undead and random whose flag is set.
RosterRace RosterRaceOf(int32_t raceFlags, bool observer);

// The filter panel as the user left it.
struct CollectionFilter {
  std::string fileName;
  std::string mapName;
  std::string version;
  std::string nickname;
  std::string comment;
  int raceIndex = 0;  // "Любая раса", "Орда", "Альянс", "Нежить", "Ночные эльфы"; -1: none chosen
  int ratingIndex = 0;  // "Любая", "5", "4", "3", "2", "1"; -1: none chosen
};

// The items of the filter panel's two boxes, in order.
// The items are shown translated in the context "CollectionFilterPanel".
inline constexpr const char* kFilterRaces[] = {
    QT_TRANSLATE_NOOP("CollectionFilterPanel", "Любая раса"),
    QT_TRANSLATE_NOOP("CollectionFilterPanel", "Орда"),
    QT_TRANSLATE_NOOP("CollectionFilterPanel", "Альянс"),
    QT_TRANSLATE_NOOP("CollectionFilterPanel", "Нежить"),
    QT_TRANSLATE_NOOP("CollectionFilterPanel", "Ночные эльфы")};
inline constexpr const char* kFilterRatings[] = {
    QT_TRANSLATE_NOOP("CollectionFilterPanel", "Любая"), "5", "4", "3", "2", "1"};

// A typed text without the blanks (spaces, tabs, control bytes) at its ends, as the filter takes
// it.
std::string TrimmedFilterText(const std::string& text);

// The search of a filter: each text without its leading and trailing blanks, the rating of the
// chosen item, the race flag of the chosen race; the length and date criteria stay unset.
TSearchCriteries CriteriaOfFilter(const CollectionFilter& filter);

// The folder of a replay's file (everything up to and including its last '/'), as a file: URL
// whose path keeps every byte of the name (bytes outside the unreserved ones percent-encoded).
std::string FolderUrlOf(const std::string& replayPath);
