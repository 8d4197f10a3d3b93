/*
 * Splits a bounded read of the list file into white-space-separated words and keeps those within
 * the entry limit, in file order. Look-ups then walk these entries until one is equal to the path
 * or greater than it in byte order.
 */
#include "standard_map_list.h"

#include "platform/file_open.h"

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

void StandardMapList::Load(const std::string& path) {
  entries_.clear();
  std::string text;
  const platform::FileRead read = platform::ReadFileBounded(path, kStandardMapsFileLimit, text);
  if (read == platform::FileRead::TooLarge) {
    // The last word may be cut at the limit.
    while (!text.empty() && !IsSpace(text.back()))
      text.pop_back();
  } else if (read != platform::FileRead::Ok) {
    return;
  }
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && IsSpace(text[at]))
      ++at;
    const size_t start = at;
    while (at < text.size() && !IsSpace(text[at]))
      ++at;
    // An empty run, which only trailing white space leaves, is skipped. So is a word longer than
    // 500 bytes; it is left out rather than cut.
    if (at > start && at - start <= kStandardMapEntryLimit)
      entries_.emplace_back(text, start, at - start);
  }
}

bool StandardMapList::IsStandardMap(std::string_view mapPath) const {
  for (const std::string& entry : entries_) {
    // std::string_view compares bytes as unsigned characters: byte order.
    const int order = std::string_view(entry).compare(mapPath);
    if (order == 0) return true;
    if (order > 0) return false;
  }
  return false;
}
