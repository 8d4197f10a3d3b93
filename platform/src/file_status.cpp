/*
 * Answers questions about files with stat-family calls: the modification time in whole seconds,
 * whether a name is a symbolic link, whether two names share device and inode, and whether the
 * effective user may write. A failed call reads as nullopt or false.
 */
#include "platform/file_status.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::optional<int64_t> LastWriteTime(const OpenFile& file) {
  struct stat info {};
  if (!file.IsOpen() || fstat(file.fd(), &info) != 0) return std::nullopt;
  return static_cast<int64_t>(info.st_mtim.tv_sec);
}

bool IsSymbolicLink(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool SameFile(const std::string& a, const std::string& b, bool followLinks) {
  // Without following links, two distinct links to one target count as different files.
  const auto look = followLinks ? stat : lstat;
  struct stat first {};
  struct stat second {};
  return look(a.c_str(), &first) == 0 && look(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool UserMayWrite(const std::string& path) {
  // The effective user decides, as for an open.
  return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace platform
