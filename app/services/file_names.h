#pragma once

#include <functional>
#include <string>
#include <string_view>

// Names of files and folders that the program makes: from a naming template, from values of a
// replay (the folders of the sort), or as the user typed them. Such a name stays in its folder,
// and it is one that Windows accepts too, so that the replays stay copyable to any drive.

enum class FileNameProblem {
  None,
  Empty,             // "": the folder itself
  DotName,           // "." or "..": the folder itself or its parent
  Slash,             // a '/' would put the file into another folder
  RefusedCharacter,  // \ : * ? " < > | or a control character (a line break, a tab, ...)
  TooLong,           // longer than kMaxFileNameBytes: no file system takes it
  Hidden,            // (a replay's name) begins with '.': the listings no longer show it
  NotReplay,         // (a replay's name) no name before ".w3g": no listing takes it as a replay
};

// The longest name of a file that the file systems of Linux take (and Windows: 255 characters).
inline constexpr size_t kMaxFileNameBytes = 255;

// What is wrong with `name` as the name of a file or folder, or None.
FileNameProblem CheckFileName(std::string_view name);
inline bool IsAcceptableFileName(std::string_view name) {
  return CheckFileName(name) == FileNameProblem::None;
}
// What is wrong with `name` as the new name of a replay: CheckFileName's problems, and a name
// the program would no longer see as a replay: one that begins with '.' (hidden), or one that
// does not end in ".w3g" (any letter case) after a name of its own.
FileNameProblem CheckReplayFileName(std::string_view name);
inline bool IsAcceptableReplayName(std::string_view name) {
  return CheckReplayFileName(name) == FileNameProblem::None;
}

// `text` with every character that no name the program makes may hold ('/', '\', ':', the
// others Windows refuses, control characters) replaced by '-': a date or a duration that goes
// into a name keeps its shape ("12/13/26" gives "12-13-26").
std::string NameSafeText(std::string_view text);

// The problem as English words for the command line and the log ("the name has a '/'", ...).
const char* FileNameProblemText(FileNameProblem problem);

// `folder` + "/" + `name`, with one '/' between them (a folder may end in '/').
std::string JoinPath(const std::string& folder, const std::string& name);

struct PathParts {
  std::string folder;  // everything before the last '/' ("/" for a file of the root, "" for none)
  std::string name;    // everything after it
};
// `path` as a file: URL: every byte of the path kept, those other than letters, digits, '/' and
// "-._~" percent-encoded ("/my replays/#1" gives "file:///my%20replays/%231").
std::string FileUrlOf(const std::string& path);

// Splits `path` at its last '/'.
PathParts SplitPath(const std::string& path);

// Whether anything stands at `path`: a file, a folder, a link (also one to nothing).
bool PathExists(const std::string& path);
// Whether `path` names a folder (following links).
bool IsFolder(const std::string& path);

// The first free one of `path`, then the path with "1", "2", ... put before its ".w3g" (the whole
// path when it does not end in ".w3g"): name.w3g, name1.w3g, ..., name10.w3g. `exists` decides
// what is taken.
std::string UniqueName(const std::string& path,
                       const std::function<bool(const std::string&)>& exists = PathExists);
