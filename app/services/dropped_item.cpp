/*
 * Classifies a dropped path. A folder is checked first. Then a regular file whose name matches
 * "*.w3g" is taken. Every other case, an empty path included, gives the default Refused item with
 * an empty path.
 */
#include "services/dropped_item.h"

#include <filesystem>
#include <system_error>

#include "platform/wildcard.h"
#include "services/file_names.h"

DroppedItem ReadDroppedItem(const std::string& path) {
  if (path.empty()) return {};
  if (IsFolder(path)) return {DroppedItem::Kind::Folder, path};
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return {};
  if (!platform::MatchWildcard("*.w3g", SplitPath(path).name)) return {};
  return {DroppedItem::Kind::Replay, path};
}
