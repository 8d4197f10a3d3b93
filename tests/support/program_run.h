#pragma once

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace testsupport {

// What a run of a built program gave.
struct ProgramRun {
  int status = -1;  // the exit status, -1 when the program did not exit by itself
  std::string out;
  std::string err;
};

// Runs `program` with `arguments` (no shell between), its standard input empty and its output in
// files of `dir`, and waits for it.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const TempDir& dir);

}  // namespace testsupport
