#pragma once

#include <string>
#include <vector>

#include "platform/directory.h"

namespace platform {

// What a walk over a tree of folders does at each folder.
class FolderVisitor {
 public:
  virtual ~FolderVisitor() = default;
  // Before `folder` is listed; false stops the walk there.
  virtual bool Enter(const std::string& folder) = 0;
  // The items of `folder` (ending in '/'), in the order in which the system lists them; "." and
  // ".." are left out.
  virtual void Items(const std::string& folder, const std::vector<FoundItem>& items) = 0;
  // `folder` could not be listed (or listed to its end); `error` is the system's error number.
  // The walk goes on without what it could not read.
  virtual void Unreadable(const std::string& folder, int error) = 0;
};

// Walks `root` and every folder below it, depth first: a folder's own items, then its
// sub-folders in the order in which the system lists them. One folder is listed at a time, read
// whole and closed before the next; the folders still to enter wait on a stack of their own. So
// the walk holds the paths of the folders waiting and one entry per folder entered (its device
// and inode: a folder reached again through a link is not entered twice), whatever the depth.
// A folder whose path the system refuses as too long is reported like any unreadable one.
void WalkFolders(const std::string& root, FolderVisitor& visitor);

}  // namespace platform
