// Renaming, moving and copying files never replaces an existing one.
#include "platform/file_move.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

using testsupport::Bytes;
using testsupport::ReadFile;
using testsupport::TempDir;

namespace {

using Operation = int (*)(const std::string&, const std::string&);

struct NamedOperation {
  const char* name;
  Operation operation;
  bool keepsSource;
};

const NamedOperation kOperations[] = {{"rename", platform::RenameNoReplace, false},
                                      {"copy", platform::CopyNoReplace, true},
                                      {"move", platform::MoveNoReplace, false}};

TEST(FileMove, AnExistingTargetIsNeverReplaced) {
  for (const NamedOperation& op : kOperations) {
    SCOPED_TRACE(op.name);
    TempDir dir;
    const std::string from = dir.Write("from.w3g", {1, 2, 3});
    const std::string to = dir.Write("to.w3g", {9});
    EXPECT_EQ(op.operation(from, to), EEXIST);
    EXPECT_EQ(ReadFile(from), (Bytes{1, 2, 3}));
    EXPECT_EQ(ReadFile(to), (Bytes{9}));
  }
}

TEST(FileMove, ANewTargetGetsTheBytesAndTheSourceGoesUnlessCopied) {
  for (const NamedOperation& op : kOperations) {
    SCOPED_TRACE(op.name);
    TempDir dir;
    const std::string from = dir.Write("from.w3g", {1, 2, 3});
    chmod(from.c_str(), 0640);
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    utimensat(AT_FDCWD, from.c_str(), old, 0);
    const std::string to = dir.File("to.w3g");
    ASSERT_EQ(op.operation(from, to), 0);
    EXPECT_EQ(ReadFile(to), (Bytes{1, 2, 3}));
    EXPECT_EQ(std::filesystem::exists(from), op.keepsSource);
    struct stat info {};
    ASSERT_EQ(stat(to.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(info.st_mtim.tv_sec, 1000000000);  // a copy keeps the date replays are sorted by
  }
}

TEST(FileMove, OnlyRegularFilesAreCopiedAndNothingWaitsOnAPipe) {
  TempDir dir;
  const std::string pipe = dir.File("pipe.w3g");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(platform::CopyNoReplace(pipe, dir.File("copy.w3g")), EACCES);
  EXPECT_EQ(platform::CopyNoReplace(dir.path(), dir.File("copy.w3g")), EACCES);
  EXPECT_EQ(platform::CopyNoReplace(dir.File("missing.w3g"), dir.File("copy.w3g")), ENOENT);
  EXPECT_FALSE(std::filesystem::exists(dir.File("copy.w3g")));
}

TEST(FileMove, AMoveToAnotherFileSystemCopiesThenRemoves) {
  // /dev/shm is a memory file system of its own on this platform's usual set-up.
  TempDir dir;
  struct stat here {
  }, there{};
  if (stat(dir.path().c_str(), &here) != 0 || stat("/dev/shm", &there) != 0 ||
      here.st_dev == there.st_dev || access("/dev/shm", W_OK) != 0) {
    GTEST_SKIP() << "no second file system to move to";
  }
  const std::string from = dir.Write("from.w3g", {4, 5});
  const std::string to = "/dev/shm/quorvel-move-" + std::to_string(getpid()) + ".w3g";
  ASSERT_EQ(platform::MoveNoReplace(from, to), 0);
  EXPECT_EQ(ReadFile(to), (Bytes{4, 5}));
  EXPECT_FALSE(std::filesystem::exists(from));
  // Back again onto an existing name: refused, both stay.
  dir.Write("from.w3g", {6});
  EXPECT_EQ(platform::MoveNoReplace(to, from), EEXIST);
  EXPECT_EQ(ReadFile(to), (Bytes{4, 5}));
  unlink(to.c_str());
}

}  // namespace
