#include "platform/file_move.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

// The error number of a failed call, keeping it across the clean-up that follows.
int Failure() {
  return errno != 0 ? errno : EIO;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

int RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return Failure();
  // No one-step refusal here: a second name refuses an existing target as well, and the first
  // goes once the second stands.
  if (link(from.c_str(), to.c_str()) != 0) return Failure();
  if (unlink(from.c_str()) != 0) {
    const int error = Failure();
    unlink(to.c_str());
    return error;
  }
  return 0;
}

int CopyNoReplace(const std::string& from, const std::string& to) {
  // Not blocking on a pipe or a device in the source's place: only a regular file is copied.
  const int source = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (source < 0) return Failure();
  struct stat info {};
  if (fstat(source, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int error = S_ISREG(info.st_mode) ? Failure() : EACCES;
    close(source);
    return error;
  }
  fcntl(source, F_SETFL, fcntl(source, F_GETFL) & ~O_NONBLOCK);
  const int target = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 0777);
  if (target < 0) {
    const int error = Failure();
    close(source);
    return error;
  }
  int error = 0;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t count = read(source, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 || (count > 0 && !WriteAll(target, buffer, static_cast<size_t>(count)))) {
      error = Failure();
      break;
    }
    if (count == 0) break;
  }
  const timespec times[2] = {info.st_atim, info.st_mtim};
  if (error == 0 && (futimens(target, times) != 0 || fsync(target) != 0)) error = Failure();
  if (close(target) != 0 && error == 0) error = Failure();
  close(source);
  if (error != 0) unlink(to.c_str());
  return error;
}

int MoveNoReplace(const std::string& from, const std::string& to) {
  const int renamed = RenameNoReplace(from, to);
  if (renamed != EXDEV) return renamed;
  if (const int copied = CopyNoReplace(from, to); copied != 0) return copied;
  if (unlink(from.c_str()) != 0) {
    const int error = Failure();
    unlink(to.c_str());
    return error;
  }
  return 0;
}

}  // namespace platform
