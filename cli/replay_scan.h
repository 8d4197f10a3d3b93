#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace vantrel {
class ReplayParser;
}

namespace quorvel::cli {

// A folder the search could not read, with the system's error number.
using UnreadableFolder = std::function<void(const std::string& folder, int error)>;

// The files `scan` reads: every regular file ending in ".w3g" or ".nwg" (any case) below the given
// folders, and every given path that is not a folder, whatever its name (a missing one then
// reports its error). Each file once - the first path that reaches it - sorted by path so that the
// output does not depend on the order of the folders on disk. A folder that cannot be read goes
// to `unreadable` and the search goes on; the memory held does not grow with the depth of the
// tree beyond one small entry per folder.
std::vector<std::string> FindReplays(const std::vector<std::string>& paths,
                                     const UnreadableFolder& unreadable = {});

// The scan line of one file (without line feed) and whether the file was read completely.
struct ScanLine {
  std::string text;
  bool complete = false;
};

// The scan line of one file: {"file", then the ScanRecord fields} for a replay that was read,
// {"file", "error"} for a file that was not. `quick` reads the header and the game start record
// only. No game data reader: names are not needed, and the reader is not thread-safe.
ScanLine ScanFile(vantrel::ReplayParser& parser, const std::string& file, bool quick);

struct ScanRequest {
  unsigned jobs = 1;  // parallel parsers; 0 is taken as 1
  bool quick = false;
};

// Parses `files` on `jobs` threads, one parser each, and hands every line to `emit` in the order
// of `files`, on the calling thread, as soon as it and all lines before it are done. The lines are
// the same whatever `jobs` is.
void ScanFiles(const std::vector<std::string>& files, const ScanRequest& request,
               const std::function<void(size_t index, const ScanLine& line)>& emit);

}  // namespace quorvel::cli
