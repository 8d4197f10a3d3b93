// Renaming, moving and copying files never replaces an existing one.
#include "platform/file_move.h"
#include "platform/path_resolve.h"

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

// A link moved to another folder still leads to its file; one with a relative target is made
// anew there, and none replaces a name that is taken.
TEST(FileMove, AMovedLinkStillLeadsToItsFile) {
  namespace fs = std::filesystem;
  TempDir dir;
  fs::create_directories(dir.File("kept"));
  const std::string file = dir.Write("kept/a.w3g", {1, 2, 3});
  fs::create_directories(dir.File("from"));
  fs::create_directories(dir.File("to/deeper"));
  fs::create_symlink("../kept/a.w3g", dir.File("from/relative.w3g"));
  fs::create_symlink(file, dir.File("from/absolute.w3g"));
  for (const char* name : {"relative.w3g", "absolute.w3g"}) {
    const std::string to = dir.File(std::string("to/deeper/") + name);
    EXPECT_EQ(platform::MoveNoReplace(dir.File(std::string("from/") + name), to), 0) << name;
    EXPECT_TRUE(fs::is_symlink(to)) << name;
    EXPECT_TRUE(fs::equivalent(to, file)) << name;
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.File(std::string("from/") + name)))) << name;
  }
  EXPECT_EQ(fs::read_symlink(dir.File("to/deeper/relative.w3g")), "../../kept/a.w3g");
  fs::create_symlink("../kept/a.w3g", dir.File("from/again.w3g"));
  const std::string taken = dir.Write("to/again.w3g", {9});
  EXPECT_EQ(platform::MoveNoReplace(dir.File("from/again.w3g"), taken), EEXIST);
  EXPECT_EQ(ReadFile(taken), (Bytes{9}));
  EXPECT_TRUE(fs::is_symlink(dir.File("from/again.w3g")));
}

// A ".." after a linked folder goes up from where the link leads, as the kernel takes it; the
// moved link must lead to that file, not to one of the same name beside the link.
TEST(FileMove, AMovedLinkThroughALinkedFolderStillLeadsToItsFile) {
  namespace fs = std::filesystem;
  TempDir dir;
  fs::create_directories(dir.File("elsewhere/inner"));
  fs::create_directories(dir.File("elsewhere/kept"));
  const std::string file = dir.Write("elsewhere/kept/a.w3g", {1, 2, 3});
  fs::create_directories(dir.File("s/1.18"));
  fs::create_directories(dir.File("s/kept"));
  dir.Write("s/kept/a.w3g", {9});  // what a lexical reading would wrongly lead to
  fs::create_symlink("../elsewhere/inner", dir.File("s/dirlink"));
  fs::create_symlink("dirlink/../kept/a.w3g", dir.File("s/a.w3g"));
  ASSERT_TRUE(fs::equivalent(dir.File("s/a.w3g"), file));

  ASSERT_EQ(platform::MoveNoReplace(dir.File("s/a.w3g"), dir.File("s/1.18/a.w3g")), 0);
  EXPECT_TRUE(fs::is_symlink(dir.File("s/1.18/a.w3g")));
  EXPECT_TRUE(fs::equivalent(dir.File("s/1.18/a.w3g"), file));
  EXPECT_EQ(ReadFile(dir.File("s/1.18/a.w3g")), (Bytes{1, 2, 3}));
}

// Absolute paths as the kernel names them: "." and empty components go, ".." goes up from where
// the links before it lead, and whatever follows the last ".." is kept as written.
TEST(FileMove, AbsolutePathFollowsLinksOnlyWhereADotDotNeedsIt) {
  namespace fs = std::filesystem;
  TempDir dir;
  fs::create_directories(dir.File("real/inner"));
  fs::create_directories(dir.File("real/kept"));
  fs::create_directories(dir.File("corpus"));
  fs::create_symlink("real/inner", dir.File("dirlink"));
  const std::string root = fs::canonical(dir.path()).string();
  testsupport::CurrentFolder here(root);
  struct Case {
    std::string path;
    std::string expected;
  } const cases[] = {
      {"corpus", root + "/corpus"},
      {"./corpus", root + "/corpus"},
      {"a//corpus/", root + "/a/corpus"},
      {"corpus/../corpus", root + "/corpus"},
      {root + "/./corpus", root + "/corpus"},
      {"dirlink/../kept", root + "/real/kept"},
      {"dirlink/x.w3g", root + "/dirlink/x.w3g"},
      {"missing/../corpus", ""},
      {"/..", "/"},
      {"/", "/"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::AbsolutePath(c.path), c.expected) << c.path;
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
