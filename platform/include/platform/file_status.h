#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_open.h"

namespace platform {

// The last modification time of the open `file`, in seconds since 1970; nothing when the system
// cannot tell.
std::optional<int64_t> LastWriteTime(const OpenFile& file);

// Whether `path` itself is a symbolic link (whatever it points to, also nothing).
bool IsSymbolicLink(const std::string& path);

// Whether the two paths name one file (or folder): the same device and inode. Links are followed
// unless `followLinks` is false, when a link is a file of its own. False when either cannot be
// looked at.
bool SameFile(const std::string& a, const std::string& b, bool followLinks = true);

// Whether the user running the program may write to the file `path`: its permissions allow it
// and its file system is not mounted read-only.
bool UserMayWrite(const std::string& path);

}  // namespace platform
