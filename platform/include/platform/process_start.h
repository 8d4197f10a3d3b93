#pragma once

#include <string>
#include <vector>

namespace platform {

// Starts the program `arguments[0]` (looked up in PATH when it holds no '/') with all of
// `arguments` as its argument list, in the folder `workingDirectory`, in a session of its own,
// and does not wait for it. The arguments are byte strings, passed as they are. Returns 0 once
// the program runs, or the system's error number of what kept it from starting: ENOENT for a
// program or folder that does not exist, EACCES for one that may not be run or entered, EINVAL
// for an empty argument list. The program's end is collected in the background, so that it
// leaves no zombie behind.
int StartDetached(const std::vector<std::string>& arguments, const std::string& workingDirectory);

}  // namespace platform
