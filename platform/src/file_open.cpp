#include "platform/file_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {
namespace {

// A file of another kind than a regular file, refused as one that may not be read.
OpenStatus NotRegular() {
  errno = EACCES;
  return OpenStatus::NotRegular;
}

// The answer to a failed stat or open, with errno as the system left it.
OpenStatus StatusOfError() {
  switch (errno) {
    case ENOENT:
    case ENOTDIR:
      return OpenStatus::Missing;
    case EISDIR:  // a folder opened for writing
    case ENXIO:   // a socket, or a pipe without a reader opened for writing
      return NotRegular();
    default:
      return OpenStatus::Failed;
  }
}

// Keeps `fd`, opened with O_NONBLOCK, in `file` when it is a regular file: the flag is cleared,
// so that the descriptor reads and writes as usual. Closes it otherwise.
OpenStatus Keep(int fd, bool truncate, OpenFile& file) {
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return OpenStatus::Failed;
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return NotRegular();
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1 ||
      (truncate && ftruncate(fd, 0) != 0)) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return OpenStatus::Failed;
  }
  file = OpenFile(fd, truncate || info.st_size < 0 ? 0 : static_cast<uint64_t>(info.st_size));
  return OpenStatus::Ok;
}

}  // namespace

OpenFile::OpenFile(OpenFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(std::exchange(other.size_, 0)) {}

OpenFile& OpenFile::operator=(OpenFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

OpenFile::~OpenFile() {
  Close();
}

ssize_t OpenFile::ReadAt(uint64_t offset, void* buffer, size_t count) const {
  size_t done = 0;
  while (done < count) {
    const uint64_t at = offset + done;
    if (at > static_cast<uint64_t>(INT64_MAX)) break;  // no file reaches there
    const ssize_t got =
        ::pread(fd_, static_cast<char*>(buffer) + done, count - done, static_cast<off_t>(at));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

std::FILE* OpenFile::IntoStream(const char* mode) {
  if (fd_ < 0) return nullptr;
  std::FILE* stream = fdopen(fd_, mode);
  if (stream == nullptr) {
    Close();
    return nullptr;
  }
  fd_ = -1;
  size_ = 0;
  return stream;
}

bool OpenFile::Close() {
  bool closed = true;
  if (fd_ >= 0) closed = ::close(fd_) == 0;
  fd_ = -1;
  size_ = 0;
  return closed;
}

OpenStatus OpenForReading(const char* path, OpenFile& file) {
  file.Close();
  if (path == nullptr) {
    errno = EINVAL;
    return OpenStatus::Failed;
  }
  // A device is refused before it is opened: opening some has effects of its own.
  struct stat info {};
  if (stat(path, &info) != 0) return StatusOfError();
  if (!S_ISREG(info.st_mode)) return NotRegular();
  // The name may lead elsewhere by now; without waiting, the open cannot hang on a pipe.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return StatusOfError();
  return Keep(fd, false, file);
}

OpenStatus OpenForWriting(const char* path, WriteMode mode, OpenFile& file) {
  file.Close();
  if (path == nullptr) {
    errno = EINVAL;
    return OpenStatus::Failed;
  }
  struct stat info {};
  if (stat(path, &info) == 0 && !S_ISREG(info.st_mode)) return NotRegular();
  // The file is emptied only once it is known to be a regular file (Keep), not by O_TRUNC.
  const int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY |
                    (mode == WriteMode::Append ? O_APPEND : 0) |
                    (mode == WriteMode::CreateNew ? O_EXCL : 0);
  const int fd = ::open(path, flags, 0666);
  if (fd < 0) return StatusOfError();
  return Keep(fd, mode == WriteMode::Truncate, file);
}

OpenStatus CheckReadableFile(const char* path) {
  OpenFile file;
  return OpenForReading(path, file);
}

FileRead ReadFileBounded(const std::string& path, size_t limit, std::string& text) {
  text.clear();
  OpenFile file;
  switch (OpenForReading(path, file)) {
    case OpenStatus::Ok:
      break;
    case OpenStatus::Missing:
      return FileRead::Missing;
    default:
      return FileRead::Failed;
  }
  FileRead result = FileRead::Ok;
  char buffer[16384];
  for (;;) {
    const ssize_t count = ::read(file.fd(), buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      result = FileRead::Failed;
      break;
    }
    if (count == 0) break;
    if (static_cast<size_t>(count) > limit - text.size()) {
      text.append(buffer, limit - text.size());
      result = FileRead::TooLarge;
      break;
    }
    text.append(buffer, static_cast<size_t>(count));
  }
  if (result == FileRead::Failed) text.clear();
  return result;
}

}  // namespace platform
