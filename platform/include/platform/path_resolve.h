#pragma once

#include <string>
#include <string_view>

namespace platform {

// Paths recorded by the game ("Maps\FrozenThrone\(2)EchoIsles.w3x") are relative to a folder of
// a Windows installation: separated by '\' and written in whatever letter case the recording
// machine used. Installations copied to this system keep their own case, so such a path is
// looked up one component at a time.

// The path `relative` converted to '/' separators, as it is shown in messages.
std::string ToSlashPath(std::string_view relative);

// The file `relative` (separated by '\' or '/') below `folder` (which ends in '/'): each
// component is matched against the names in its folder, ignoring the case of ASCII letters; a
// name with exactly the component's case wins over others that differ only in case, and among
// those the first by byte order. Empty and "." components are skipped. Returns the full path
// of the regular file (or link to one) found, or "" when there is none.
//
// The path must stay below `folder`: a path that begins with '/' or '\', a drive ("C:..."), or
// has a ".." component is not looked up and gives "". So does an empty `folder`: a path with
// no folder to resolve it against is not found.
std::string ResolvePathIgnoringCase(const std::string& folder, std::string_view relative);

// The absolute form of `path`, as the kernel names it: a relative path is joined to the working
// folder; empty and "." components go; each ".." goes up from the folder the path before it
// names once its links are followed, so "dirlink/../kept" is the "kept" beside the folder
// dirlink leads to, not the one beside dirlink. Components after the last ".." are kept as they
// are (a link stays a link, a missing name stays). "" when the working folder cannot be read, the
// path is empty or holds a zero byte, or a folder before a ".." cannot be resolved.
std::string AbsolutePath(std::string_view path);

}  // namespace platform
