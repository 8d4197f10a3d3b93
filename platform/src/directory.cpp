/*
 * Lists a folder with opendir and readdir, keeping the names that match the mask, and describes
 * each item with stat (following links), then lstat, then the entry's d_type. One path buffer is
 * reused: it keeps the folder prefix, and each name replaces the one before.
 */
#include "platform/directory.h"

#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>

#include "platform/wildcard.h"

namespace platform {

SearchResult FindItems(const std::string& folder, const std::string& mask,
                       std::vector<FoundItem>& items, int* error) {
  const auto failed = [error](SearchResult result) {
    if (error != nullptr) *error = errno;
    return result;
  };
  // An empty folder means the working folder; the path prefix stays empty, so each name is looked
  // up relative to it.
  DIR* search = opendir(folder.empty() ? "." : folder.c_str());
  if (search == nullptr) return failed(SearchResult::NotFound);
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  const size_t folderLength = path.size();
  for (;;) {
    // readdir returns null both at the end and on failure, so only a cleared errno tells them
    // apart.
    errno = 0;
    const dirent* entry = readdir(search);
    if (entry == nullptr) break;
    if (!MatchWildcard(mask, entry->d_name)) continue;
    FoundItem item;
    item.name = entry->d_name;
    path.resize(folderLength);
    path += item.name;
    struct stat info {};
    // A link is described by what it points to; a dangling one stays a plain item.
    if (stat(path.c_str(), &info) == 0 || lstat(path.c_str(), &info) == 0) {
      item.isDirectory = S_ISDIR(info.st_mode);
      item.mode = info.st_mode;
      item.size = item.isDirectory ? 0 : static_cast<uint64_t>(info.st_size);
      item.changeTime = info.st_ctime;
      item.accessTime = info.st_atime;
      item.writeTime = info.st_mtime;
    } else {
      item.isDirectory = entry->d_type == DT_DIR;
    }
    items.push_back(std::move(item));
  }
  if (errno != 0) {
    // errno is read before closedir, which may change it.
    const SearchResult broken = failed(SearchResult::NotFound);
    closedir(search);
    return broken;
  }
  return closedir(search) == 0 ? SearchResult::Ok : failed(SearchResult::CloseFailed);
}

}  // namespace platform
