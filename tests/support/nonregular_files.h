#pragma once

#include <string>
#include <vector>

namespace testsupport {

// A file that is no regular file, standing where a data file is expected.
struct NonRegularFile {
  std::string label;   // "pipe", "link to a folder", ...
  std::string path;    // its path: `name` in a folder of its own, or /dev/zero itself
  std::string folder;  // the folder it lies in
};

// Every kind of file a data file must not be - a pipe, a folder, a socket, a device - each under
// the name `name` in a folder of its own below `dir` (so that a folder of them can stand where a
// folder of data files is expected), and each again behind a link of that name. A device cannot
// be made without privileges: /dev/zero stands for the devices behind its link and, when
// `withDevicePath`, as itself (path "/dev/zero", folder "/dev"), for the readers that take any
// path. A pipe has neither reader nor writer: an open that waits for one never returns.
std::vector<NonRegularFile> MakeNonRegularFiles(const std::string& dir, const std::string& name,
                                                bool withDevicePath = true);

// Whether `path` is still the kind of file MakeNonRegularFiles made there (a reader refused it and
// left it alone): not a regular file.
bool IsStillNonRegular(const std::string& path);

}  // namespace testsupport
