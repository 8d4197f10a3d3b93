#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The maps that come with the game, as replays store their paths
// ("Maps\FrozenThrone\(2)EchoIsles.w3x"). The analysis marks a replay whose map it could not read
// only when the map is not one of these.
//
// The list is read once at start-up from "StandartMaps.qvh" of the program folder: map paths
// separated by white space, in ascending byte order (the look-up stops at the first greater
// entry, so a path listed after a greater one is never found). A path with a space cannot be
// listed.

inline constexpr char kStandardMapsFileName[] = "StandartMaps.qvh";
// The longest entry; longer words are left out.
inline constexpr size_t kStandardMapEntryLimit = 500;
// The most of the file that is read; the delivered list is a few kilobytes.
inline constexpr size_t kStandardMapsFileLimit = 1 << 20;

class StandardMapList {
 public:
  // Reads the list from `path`. A missing or unreadable file gives an empty list: every map
  // then counts as non-standard. Of a file larger than the limit, the words read before it count.
  void Load(const std::string& path);

  // Whether `mapPath` is listed (exactly, letter case included). The entries are walked in file
  // order and the walk ends at the first entry greater in byte order.
  bool IsStandardMap(std::string_view mapPath) const;

  // The entries in file order.
  const std::vector<std::string>& entries() const { return entries_; }

 private:
  std::vector<std::string> entries_;
};
