// The built quorvel-cli, run as a script runs it: on pipes where files are expected it answers
// and ends, and it ends without leaks (the sanitizer build's leak check fails the run of a
// program that leaks).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/nonregular_files.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

using testsupport::TempDir;

// Runs quorvel-cli with `arguments`, its standard input empty and its output in files of `dir`.
testsupport::ProgramRun RunCli(const TempDir& dir, const std::vector<std::string>& arguments) {
  testsupport::ProgramRun run = testsupport::RunProgram(QUORVEL_CLI_BINARY, arguments, dir);
  EXPECT_NE(run.status, -1) << run.err;
  return run;
}

std::string Sample() {
  return std::string(QUORVEL_SOURCE_DIR) + "/data/samples/sample.w3g";
}

TEST(CliProgram, PipesForReplaysLogAndGameArchiveAreRefusedAndTheRunEnds) {
  TempDir dir;
  const std::string replay = dir.File("x.w3g");
  const std::string log = dir.File("quorvel.log");
  ASSERT_EQ(mkfifo(replay.c_str(), 0644), 0);
  ASSERT_EQ(mkfifo(log.c_str(), 0644), 0);
  // A game folder whose base archive is a pipe: its read fails and the built-in data is read.
  const std::string game = dir.File("game");
  std::filesystem::create_directories(game);
  ASSERT_EQ(mkfifo((game + "/war3.mpq").c_str(), 0644), 0);

  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string out;  // a part of standard output
  } cases[] = {
      {{"info", replay}, 1, "  Error:         Cannot open file.\n"},
      {{"info", "--quick", replay}, 1, "  Error:         Cannot open file.\n"},
      {{"json", replay}, 1, "\"error\":\"Cannot open file.\""},
      {{"scan", replay}, 1, "\"error\":\"Cannot open file.\""},
      {{"info", "--log", log, "--game-dir", game, Sample()}, 0, "  Version:       1.26\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const testsupport::ProgramRun run = RunCli(dir, c.arguments);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
  }
  EXPECT_TRUE(testsupport::IsStillNonRegular(replay));
  EXPECT_TRUE(testsupport::IsStillNonRegular(log));
}

TEST(CliProgram, AnUnknownOptionIsAWrongCommandLineNotAFileThatFailed) {
  TempDir dir;
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"info", "--quik", Sample()},
        std::vector<std::string>{"actions", "--quik", Sample()},
        std::vector<std::string>{"json", "--action", Sample()},
        std::vector<std::string>{"scan", "--job", "2", Sample()},
        std::vector<std::string>{"objects", "--quik", "hfoo"},
        std::vector<std::string>{"bench", "--round", "1", Sample()}}) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    const testsupport::ProgramRun run = RunCli(dir, arguments);
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.err.find("unknown option " + arguments[1]), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST(CliProgram, InfoEndsWithEveryArchiveClosed) {
  TempDir dir;
  // Once with the built-in data, once after a game folder whose read failed: both readers' archives
  // are closed. A leak ends the sanitizer build's run with an error.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"info", Sample()},
        std::vector<std::string>{"info", "--game-dir", dir.path(), Sample()}}) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    const testsupport::ProgramRun run = RunCli(dir, arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("LeakSanitizer"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("  Game:          Alder vs Brisk\n"), std::string::npos) << run.out;
  }
}

}  // namespace
