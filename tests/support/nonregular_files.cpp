/*
 * Makes files that stand where tests expect data files but are no regular file, and checks later
 * that they still are not. MakeNonRegularFiles walks a table of cases, gives each its own numbered
 * folder, and has Make create the pipe, folder or socket either at the name itself or as a target
 * behind a link of that name.
 */
#include "support/nonregular_files.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace testsupport {
namespace {

namespace fs = std::filesystem;

enum class Kind { Pipe, Folder, Socket, Device };

// Makes a file of `kind` at `path` (a device is /dev/zero, which is not made but returned).
std::string Make(Kind kind, const std::string& path) {
  switch (kind) {
    case Kind::Pipe:
      if (mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("cannot make pipe " + path);
      return path;
    case Kind::Folder:
      fs::create_directory(path);
      return path;
    case Kind::Socket: {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      // sun_path must also hold the terminating zero, so the path must be shorter than it; the
      // copy of size() + 1 bytes takes that zero along.
      if (path.size() >= sizeof address.sun_path)
        throw std::runtime_error("socket path too long: " + path);
      std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
      const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      // The socket file stays when the socket is closed; nobody listens on it.
      const bool bound =
          fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
      // The descriptor is closed whether or not bind succeeded, before any throw.
      if (fd >= 0) close(fd);
      if (!bound) throw std::runtime_error("cannot make socket " + path);
      return path;
    }
    case Kind::Device:
      return "/dev/zero";
  }
  return path;
}

}  // namespace

std::vector<NonRegularFile> MakeNonRegularFiles(const std::string& dir, const std::string& name,
                                                bool withDevicePath) {
  const struct {
    const char* label;
    Kind kind;
    bool link;
  } kCases[] = {
      {"pipe", Kind::Pipe, false},
      {"folder", Kind::Folder, false},
      {"socket", Kind::Socket, false},
      {"device", Kind::Device, false},
      {"link to a pipe", Kind::Pipe, true},
      {"link to a folder", Kind::Folder, true},
      {"link to a socket", Kind::Socket, true},
      {"link to a device", Kind::Device, true},
  };
  std::vector<NonRegularFile> files;
  int index = 0;
  for (const auto& c : kCases) {
    // This is checked before index advances, so without the plain device the folders stay numbered
    // odd-0, odd-1 and so on with no gap.
    if (c.kind == Kind::Device && !c.link && !withDevicePath) continue;
    const std::string folder = dir + "/odd-" + std::to_string(index++);
    fs::create_directories(folder);
    const std::string path = folder + "/" + name;
    // The plain device still gets its empty folder but reports /dev/zero in /dev.
    if (c.kind == Kind::Device && !c.link) {
      files.push_back({c.label, "/dev/zero", "/dev"});
      continue;
    }
    if (c.link) {
      // The target lies beside the link as "target"; for a device Make returns /dev/zero, so the
      // link points there.
      fs::create_symlink(Make(c.kind, folder + "/target"), path);
    } else {
      Make(c.kind, path);
    }
    files.push_back({c.label, path, folder});
  }
  return files;
}

bool IsStillNonRegular(const std::string& path) {
  struct stat info {};
  // stat follows a link, so a link to a pipe counts as its pipe; a path that is gone gives false.
  return stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

}  // namespace testsupport
