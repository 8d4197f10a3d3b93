/*
 * Turns the collection's replay records into what the collection window draws, and turns its
 * filter panel into a search. The text and geometry helpers (game length, star squares, roster
 * cells) give positions relative to an item's top-left corner. RosterOf uses IsObserverSlot and
 * RosterRaceOf to pick each member's race picture. CriteriaOfFilter trims each typed text with
 * TrimmedFilterText and maps the two box indexes to a rating and a race flag. No state is shared:
 * each function depends only on its arguments.
 */
#include "collection_view.h"

#include "services/file_names.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "services/file_names.h"

namespace {

// The places of the roster: three slots a column.
constexpr int kRosterColumnWidth = 170;
constexpr int kRosterLeft = 10;
constexpr std::array<int, 3> kRosterRows = {70, 90, 110};

// The squares of the slot positions; black from position 9 on.
constexpr std::array<uint32_t, 9> kPositionColours = {
    0xFF0000, 0x0000FF, 0x800080, 0xFFFF00, 0x008080, 0xFF00FF, 0x808000, 0x808080, 0x00FFFF,
};

bool IsBlank(char c) {
  // The cast keeps bytes from 0x80 up (parts of UTF-8 letters) from turning negative and being
  // trimmed as blanks.
  return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

std::string TrimmedFilterText(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlank(text[begin]))
    ++begin;
  // For an all-blank text the first loop already reached end, so this one does nothing and the
  // result is empty.
  while (end > begin && IsBlank(text[end - 1]))
    --end;
  return text.substr(begin, end - begin);
}

int ItemHeightOf(CollectionViewMode mode) {
  switch (mode) {
    case CollectionViewMode::Detailed:
      return 140;
    case CollectionViewMode::Medium:
      return 80;
    case CollectionViewMode::Minimal:
      return 25;
  }
  // Reached only by a value outside the enumerators; it falls back to the detailed height.
  return 140;
}

std::string GameLengthText(int64_t milliseconds) {
  // A negative length shows as "00:00". Example: 3 725 000 ms is 3725 s, giving hours 1, minutes
  // 2, seconds 5, so "1:02:05".
  const int64_t seconds = std::max<int64_t>(milliseconds, 0) / 1000;
  const int64_t minutes = seconds / 60 % 60;
  const int64_t hours = seconds / 3600 % 24;
  char text[32];
  if (hours == 0) {
    std::snprintf(text, sizeof text, "%.2lld:%.2lld", static_cast<long long>(minutes),
                  static_cast<long long>(seconds % 60));
  } else {
    std::snprintf(text, sizeof text, "%lld:%.2lld:%.2lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(seconds % 60));
  }
  return text;
}

std::vector<StarSquare> StarSquares(int32_t rating) {
  std::vector<StarSquare> stars;
  // A rating of 0 or less gives no squares and 7 gives five; k starts at 1, so the first square
  // sits at x 615, then every 15.
  for (int k = 1; k <= std::min<int32_t>(rating, kMaxStars); ++k) {
    stars.push_back({600 + 15 * k, 50});
  }
  return stars;
}

RosterRace RosterRaceOf(int32_t raceFlags, bool observer) {
  if (observer) return RosterRace::Observer;
  if (raceFlags & 0x01) return RosterRace::Human;
  if (raceFlags & 0x02) return RosterRace::Orc;
  if (raceFlags & 0x04) return RosterRace::NightElf;
  if (raceFlags & 0x08) return RosterRace::Undead;
  if (raceFlags & 0x20) return RosterRace::Random;
  return RosterRace::None;
}

std::vector<RosterMember> RosterOf(const ReplayEntry& replay) {
  std::vector<RosterMember> roster;
  for (int position = 0; position < kCollectionSlots; ++position) {
    const ReplayPlayerEntry& player = replay.Players[static_cast<size_t>(position)];
    if (player.Nickname == nullptr) continue;
    RosterMember member;
    member.position = position;
    // Position 4 lies in column 4 / 3 = 1, so x = 10 + 170 = 180, and in row 4 % 3 = 1, so y = 90.
    member.x = kRosterLeft + kRosterColumnWidth * (position / 3);
    member.y = kRosterRows[static_cast<size_t>(position % 3)];
    member.colour = position < static_cast<int>(kPositionColours.size())
                        ? kPositionColours[static_cast<size_t>(position)]
                        : 0x000000;
    // Widened first so that adding 1 cannot overflow an int32 team number.
    member.team = std::to_string(static_cast<int64_t>(player.TeamNumber) + 1);
    member.race = RosterRaceOf(player.Race, IsObserverSlot(replay, position));
    member.winner = player.IsWinner;
    member.nickname = player.Nickname->Nickname;
    roster.push_back(std::move(member));
  }
  return roster;
}

TSearchCriteries CriteriaOfFilter(const CollectionFilter& filter) {
  // The race flags of the race box's items.
  constexpr std::array<int32_t, 5> kRaceFlags = {0, 0x02, 0x01, 0x08, 0x04};
  TSearchCriteries criteria;
  criteria.FileName = TrimmedFilterText(filter.fileName);
  criteria.MapName = TrimmedFilterText(filter.mapName);
  criteria.Version = TrimmedFilterText(filter.version);
  criteria.Nickname = TrimmedFilterText(filter.nickname);
  criteria.Comment = TrimmedFilterText(filter.comment);
  // Index 0 and -1 set no rating; any other item's text is the number itself, so atoi("4") gives
  // 4.
  if (filter.ratingIndex > 0 && filter.ratingIndex < static_cast<int>(std::size(kFilterRatings))) {
    criteria.Rating = std::atoi(kFilterRatings[filter.ratingIndex]);
  }
  if (filter.raceIndex > 0 && filter.raceIndex < static_cast<int>(kRaceFlags.size())) {
    criteria.Race = kRaceFlags[static_cast<size_t>(filter.raceIndex)];
  }
  return criteria;
}

std::string FolderUrlOf(const std::string& replayPath) {
  const size_t slash = replayPath.find_last_of('/');
  // A name without '/' gives the current folder "./".
  return FileUrlOf(slash == std::string::npos ? "./" : replayPath.substr(0, slash + 1));
}
