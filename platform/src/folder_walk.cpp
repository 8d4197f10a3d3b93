/*
 * Walks a folder tree depth first from an explicit stack, handing each folder's listing to the
 * visitor, whose Enter can stop the whole walk. A folder that cannot be read or is not a folder is
 * reported through Unreadable and skipped. A folder reached again by device and inode, as through
 * a link that loops back, still goes to Enter but is never listed twice.
 */
#include "platform/folder_walk.h"

#include <sys/stat.h>

#include <cerrno>
#include <set>
#include <utility>

namespace platform {

void WalkFolders(const std::string& root, FolderVisitor& visitor) {
  std::vector<std::string> pending{root};
  std::set<std::pair<dev_t, ino_t>> entered;
  std::vector<FoundItem> items;
  while (!pending.empty()) {
    std::string folder = std::move(pending.back());
    pending.pop_back();
    if (folder.empty()) folder = "./";
    if (folder.back() != '/') folder += '/';
    if (!visitor.Enter(folder)) return;
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0) {
      visitor.Unreadable(folder, errno);
      continue;
    }
    if (!S_ISDIR(info.st_mode)) {
      visitor.Unreadable(folder, ENOTDIR);
      continue;
    }
    if (!entered.emplace(info.st_dev, info.st_ino).second) continue;
    items.clear();
    int error = 0;
    const SearchResult result = FindItems(folder, "*", items, &error);
    std::erase_if(items,
                  [](const FoundItem& item) { return item.name == "." || item.name == ".."; });
    // Items is still called after a failed search, with whatever the search left in items.
    if (result != SearchResult::Ok) visitor.Unreadable(folder, error);
    visitor.Items(folder, items);
    // The first sub-folder is entered next: pushed last.
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
      if (item->isDirectory) pending.push_back(folder + item->name);
    }
  }
}

}  // namespace platform
