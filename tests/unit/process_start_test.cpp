// What keeps a program from starting is reported; no program is started here.
#include "platform/process_start.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "support/temp_dir.h"

namespace {

using testsupport::TempDir;

// Each case must fail before any program runs, and StartDetached's return value is compared with
// the errno constant that case expects.
TEST(ProcessStart, WhatKeepsAProgramFromStartingIsItsErrorNumber) {
  TempDir dir;
  const std::string notRunnable = dir.Write("game.exe", {'M', 'Z'});
  // Mode 0644 clears every execute bit, so the two-byte file fails on permission and not on its
  // content.
  chmod(notRunnable.c_str(), 0644);
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::string folder;
    int error;
  };
  const Case cases[] = {
      {"no arguments", {}, dir.path(), EINVAL},
      {"an empty program name", {"", "-loadfile"}, dir.path(), EINVAL},
      {"a program nowhere in PATH", {"quorvel-no-such-launcher", "x.w3g"}, dir.path(), ENOENT},
      {"a program path that does not exist", {dir.File("missing/wine"), "x"}, dir.path(), ENOENT},
      {"a file without the right to run it", {notRunnable, "-loadfile"}, dir.path(), EACCES},
      {"a folder that does not exist", {notRunnable}, dir.File("no-game"), ENOENT},
  };
  for (const Case& c : cases) {
    // Puts the case's description into any failure message from this loop iteration.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(platform::StartDetached(c.arguments, c.folder), c.error);
  }
}

}  // namespace
