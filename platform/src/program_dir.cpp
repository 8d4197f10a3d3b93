/*
 * Finds the program's folder, always ending in '/', from a non-empty environment override or else
 * the target of /proc/self/exe, with "." when that link cannot be read. ProgramFile gives the
 * executable's path, or empty.
 */
#include "platform/program_dir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

std::string ProgramDirectory() {
  std::string dir;
  if (const char* forced = std::getenv("QUORVEL_PROGRAM_DIR"); forced != nullptr && *forced) {
    dir = forced;
  } else {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // A target such as /usr/bin/app gives /usr/bin, which gets its slash below.
    dir = error ? std::string(".") : exe.parent_path().string();
  }
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string ProgramFile() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : exe.string();
}

}  // namespace platform
