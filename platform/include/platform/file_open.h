#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

// Every file that the programs and the library read or write as data - replays, the registry
// store, the configuration, logs, the game's archives, pictures - is opened here.
//
// Only regular files are taken. A pipe, a socket, a device or a folder under a data file's name
// is refused as a file that cannot be read, and never blocks: a pipe without a writer would hold
// an ordinary open (or the first read) forever, a device would give endless bytes. The kind of
// the file is looked at before it is opened (so that a device is not even opened), and again on
// the open descriptor, which is opened with O_NONBLOCK so that whatever the name has become in
// between cannot hold the open; once it is known to be a regular file, the descriptor reads and
// writes in the ordinary blocking way. Links are followed: a link to a regular file is one.
//
// Paths are byte strings, passed to the system as they are (names need not be UTF-8).

enum class OpenStatus {
  Ok,
  Missing,     // there is no file of that name (errno ENOENT or ENOTDIR)
  NotRegular,  // a folder, pipe, socket or device; errno is set to EACCES, as for a file that
               // may not be read, so that its message is that of an unreadable file
  Failed,      // any other refusal of the system (no permission, a loop of links, ...); errno
};

// An open descriptor of a regular file, closed when the object goes.
class OpenFile {
 public:
  OpenFile() = default;
  // Takes over `fd` (-1 for none) with the size it is known to have.
  OpenFile(int fd, uint64_t size) noexcept : fd_(fd), size_(size) {}
  OpenFile(OpenFile&& other) noexcept;
  OpenFile& operator=(OpenFile&& other) noexcept;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile();

  bool IsOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // The size of the file when it was opened (after emptying, for a file opened to be rewritten).
  // The file may have changed since: reads find out.
  uint64_t size() const { return size_; }

  // Reads up to `count` bytes at `offset` into `buffer`, going on after interrupted and partial
  // reads. Returns the bytes read - fewer than `count` only where the file ends - or -1 when
  // the system fails the read (errno says why). Does not move the file position.
  ssize_t ReadAt(uint64_t offset, void* buffer, size_t count) const;

  // Hands the descriptor over to a stdio stream opened with `mode` ("rb", "wb", "ab"); the
  // object is then empty. Null when the stream cannot be made (the descriptor is closed then).
  std::FILE* IntoStream(const char* mode);

  // Closes the descriptor; false when the system reports an error on closing.
  bool Close();

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
};

// Opens `path` for reading. `file` receives the descriptor when the answer is Ok and is empty
// otherwise.
OpenStatus OpenForReading(const char* path, OpenFile& file);
inline OpenStatus OpenForReading(const std::string& path, OpenFile& file) {
  return OpenForReading(path.c_str(), file);
}

enum class WriteMode {
  Truncate,   // the file is emptied (once it is known to be a regular file)
  Append,     // every write goes to the end of the file
  CreateNew,  // the file is made by this open: an existing regular file of the name, or a link
              // there (even one that leads nowhere), is refused with Failed and errno EEXIST and
              // left as it is (a folder or other kind of file with NotRegular, as always)
};

// Opens `path` for writing, creating it (mode 0666 less the umask) when it is missing. An
// existing file of another kind than a regular file is refused (NotRegular) and left as it is;
// so is a pipe that has no reader or a socket, which the system itself refuses to a writer that
// does not wait (ENXIO).
OpenStatus OpenForWriting(const char* path, WriteMode mode, OpenFile& file);
inline OpenStatus OpenForWriting(const std::string& path, WriteMode mode, OpenFile& file) {
  return OpenForWriting(path.c_str(), mode, file);
}

// The check of OpenForReading for code that cannot be handed a descriptor, a library that opens
// files by name: the file is opened as OpenForReading opens it and closed again. What the answer
// says holds for the moment of the check only; the name can be given to another file before the
// library opens it. A caller uses the check to keep the files that happen to lie under a name -
// a pipe or a device where an archive is expected - away from the library, not to defend against
// someone who changes the file system under the program's feet, who could as well change the
// file's bytes.
OpenStatus CheckReadableFile(const char* path);
inline OpenStatus CheckReadableFile(const std::string& path) {
  return CheckReadableFile(path.c_str());
}

enum class FileRead {
  Ok,
  Missing,   // there is no file of that name
  Failed,    // it exists but cannot be opened or read, or is no regular file
  TooLarge,  // it holds more than the limit: `text` has the first `limit` bytes
};

// Reads a whole file, at most `limit` bytes of it, into `text` (empty unless Ok or TooLarge).
// Files of /proc report no size, so the file is read until its end rather than by its size.
FileRead ReadFileBounded(const std::string& path, size_t limit, std::string& text);

}  // namespace platform
