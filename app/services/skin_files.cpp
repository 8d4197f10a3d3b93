#include "skin_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/file_open.h"

namespace {

// Skins are small; a larger file under their names is not read whole.
constexpr size_t kMaxSkinFileSize = 4u << 20;

}  // namespace

std::vector<std::string> ListSkins(const std::string& programFolderSlash) {
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator it(programFolderSlash + kSkinFolder, error);
  const std::string extension = kSkinExtension;
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= extension.size() ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0) {
      continue;
    }
    std::error_code kindError;
    if (!it->is_regular_file(kindError)) continue;
    names.push_back(name.substr(0, name.size() - extension.size()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool ReadSkinSheet(const std::string& programFolderSlash, const std::string& name,
                   std::string& sheet) {
  sheet.clear();
  // A name is one file of the skin folder, never a way out of it.
  if (name.empty() || name.find('/') != std::string::npos) return false;
  const platform::FileRead read = platform::ReadFileBounded(
      programFolderSlash + kSkinFolder + name + kSkinExtension, kMaxSkinFileSize, sheet);
  if (read != platform::FileRead::Ok) {
    sheet.clear();
    return false;
  }
  return true;
}
