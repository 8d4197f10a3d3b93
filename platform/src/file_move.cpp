#include "platform/file_move.h"

#include "platform/file_open.h"
#include "platform/file_status.h"
#include "platform/path_resolve.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

namespace platform {
namespace {

// The error number of a failed call, keeping it across the clean-up that follows.
int Failure() {
  return errno != 0 ? errno : EIO;
}

// Once `to` stands for the file, `from` goes; when it cannot, `to` goes again and the file is as
// it was. 0 or the error.
int RemoveOld(const std::string& from, const std::string& to) {
  if (unlink(from.c_str()) == 0) return 0;
  const int error = Failure();
  unlink(to.c_str());
  return error;
}

// The folder `folder` resolved through every link, "" when it cannot be.
std::string ResolvedFolder(const std::string& folder) {
  char resolved[PATH_MAX];
  return realpath(folder.empty() ? "." : folder.c_str(), resolved) != nullptr ? resolved : "";
}

// `path` with its folder resolved through every link (the last name kept as it is), "" when the
// folder cannot be resolved.
std::string KernelPath(const std::string& path) {
  const std::string absolute = AbsolutePath(path);
  if (absolute.empty()) return {};
  const size_t slash = absolute.rfind('/');
  std::string kernel = ResolvedFolder(slash == 0 ? "/" : absolute.substr(0, slash));
  if (kernel.empty()) return {};
  if (kernel.back() != '/') kernel += '/';
  return kernel + absolute.substr(slash + 1);
}

// A symbolic link whose target is relative leads elsewhere from another folder: a link to the
// same file is made at `to` (never over an existing name) and the one at `from` removed. Nothing
// is done, and nullopt returned, for anything else.
std::optional<int> MoveRelativeLink(const std::string& from, const std::string& to) {
  namespace fs = std::filesystem;
  struct stat status {};
  if (lstat(from.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return std::nullopt;
  std::error_code error;
  const fs::path leadsTo = fs::read_symlink(from, error);
  if (error) return error.value();
  if (leadsTo.is_absolute()) return std::nullopt;
  // Both ends as the kernel names them, through every link of their folders: a ".." of the
  // target goes up from where a linked folder leads, and so does each ".." of the new target.
  const std::string file = KernelPath((fs::path(from).parent_path() / leadsTo).string());
  const std::string folder = ResolvedFolder(fs::path(to).parent_path().string());
  if (file.empty() || folder.empty()) return ENOENT;
  const fs::path relative = fs::path(file).lexically_relative(folder);
  if (symlink(relative.c_str(), to.c_str()) != 0) return Failure();
  return RemoveOld(from, to);
}

}  // namespace

int RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return Failure();
  // No one-step refusal here: a second name refuses an existing target as well, and the first
  // goes once the second stands.
  if (link(from.c_str(), to.c_str()) != 0) return Failure();
  return RemoveOld(from, to);
}

int CopyNoReplace(const std::string& from, const std::string& to) {
  // Only a regular file is copied: a pipe or a device in the source's place is refused.
  OpenFile opened;
  switch (OpenForReading(from, opened)) {
    case OpenStatus::Ok:
      break;
    case OpenStatus::Missing:
      return ENOENT;
    case OpenStatus::NotRegular:
      return EACCES;
    case OpenStatus::Failed:
      return Failure();
  }
  const int source = opened.fd();
  struct stat info {};
  if (fstat(source, &info) != 0) return Failure();
  const int target = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 0777);
  if (target < 0) return Failure();
  int error = 0;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t count = read(source, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 ||
        (count > 0 && !WriteAll(target, std::string_view(buffer, static_cast<size_t>(count))))) {
      error = Failure();
      break;
    }
    if (count == 0) break;
  }
  const timespec times[2] = {info.st_atim, info.st_mtim};
  if (error == 0 && (futimens(target, times) != 0 || fsync(target) != 0)) error = Failure();
  if (close(target) != 0 && error == 0) error = Failure();
  if (error != 0) unlink(to.c_str());
  return error;
}

int MoveNoReplace(const std::string& from, const std::string& to) {
  if (const std::optional<int> moved = MoveRelativeLink(from, to)) return *moved;
  const int renamed = RenameNoReplace(from, to);
  if (renamed != EXDEV) return renamed;
  if (const int copied = CopyNoReplace(from, to); copied != 0) return copied;
  return RemoveOld(from, to);
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t count = write(fd, text.data(), text.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    text.remove_prefix(static_cast<size_t>(count));
  }
  return true;
}

int CreateFileBeside(const std::string& target, std::string_view suffix, std::string& name) {
  constexpr int kNameTries = 100;
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    name = target;
    name += suffix;
    if (attempt > 0) name += std::to_string(attempt);
    // Exclusive: neither a file nor a link of the name is followed or replaced.
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool MayRewrite(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return errno == ENOENT;
  return (status.st_mode & 0222) != 0 && UserMayWrite(path);
}

bool ReplaceFileContents(const std::string& path, std::string_view text) {
  namespace fs = std::filesystem;
  constexpr int kMaxLinkHops = 40;  // the system's own limit
  std::error_code error;
  fs::path resolved = path;
  for (int hops = 0; fs::is_symlink(resolved, error); ++hops) {
    if (hops == kMaxLinkHops) return false;  // links that lead in a circle
    const fs::path target = fs::read_symlink(resolved, error);
    if (error) return false;
    resolved = resolved.parent_path() / target;  // an absolute target replaces the whole path
  }
  const std::string file = resolved.string();
  if (!MayRewrite(file)) return false;
  std::string temporary;
  const int fd = CreateFileBeside(file, ".new", temporary);
  if (fd < 0) return false;
  struct stat old {};
  bool ok = stat(file.c_str(), &old) != 0 || fchmod(fd, old.st_mode & 07777) == 0;
  ok = ok && WriteAll(fd, text) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temporary.c_str(), file.c_str()) == 0;
  if (!ok) unlink(temporary.c_str());
  return ok;
}

}  // namespace platform
