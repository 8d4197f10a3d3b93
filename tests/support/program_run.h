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

// A program started by StartProgram, for programs that run side by side.
struct StartedProgram {
  int pid = -1;  // -1 when it could not be started
  std::string program;
  std::string out;  // the files of its output
  std::string err;
};

// Starts `program` as RunProgram does, its output in files of `dir` whose names begin with
// `name`, and does not wait for it.
StartedProgram StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                            const TempDir& dir, const std::string& name);
// Waits for a program that StartProgram started.
ProgramRun WaitForProgram(const StartedProgram& started);

}  // namespace testsupport
