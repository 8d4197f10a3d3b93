// The date of an open file, links, and the user's write permission.
#include "platform/file_status.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace {

using testsupport::TempDir;

TEST(FileStatus, TheLastWriteTimeOfTheOpenFile) {
  TempDir dir;
  const std::string path = dir.Write("game.w3g", {1});
  // The first timespec, UTIME_OMIT, leaves the access time alone. The second sets the modification
  // time to 1700000000 s and 500 ns. LastWriteTime returns whole seconds, so the 500 ns are
  // dropped.
  const timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 500}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  platform::OpenFile file;
  ASSERT_EQ(platform::OpenForReading(path, file), platform::OpenStatus::Ok);
  EXPECT_EQ(platform::LastWriteTime(file), 1700000000);
  // An OpenFile with no descriptor gives no time at all, not zero.
  EXPECT_EQ(platform::LastWriteTime(platform::OpenFile()), std::nullopt);
}

// Only the name itself is checked, without following it. Both links, including the one to a
// missing target, are links. A plain file, a folder and a missing name are not.
TEST(FileStatus, OnlyALinkItselfIsALink) {
  TempDir dir;
  const std::string file = dir.Write("game.w3g", {1});
  ASSERT_EQ(symlink(file.c_str(), dir.File("link.w3g").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", dir.File("dangling.w3g").c_str()), 0);
  std::filesystem::create_directories(dir.File("folder"));
  struct Case {
    const char* name;
    bool link;
  };
  const Case cases[] = {{"game.w3g", false},
                        {"link.w3g", true},
                        {"dangling.w3g", true},
                        {"folder", false},
                        {"missing", false}};
  for (const Case& c : cases)
    EXPECT_EQ(platform::IsSymbolicLink(dir.File(c.name)), c.link) << c.name;
}

TEST(FileStatus, WhetherTheUserMayWrite) {
  TempDir dir;
  const std::string file = dir.Write("game.w3g", {1});
  EXPECT_TRUE(platform::UserMayWrite(file));
  // A name that does not exist may not be written.
  EXPECT_FALSE(platform::UserMayWrite(dir.File("missing.w3g")));
  chmod(file.c_str(), 0444);
  // Root may write to any file of a writable file system.
  EXPECT_EQ(platform::UserMayWrite(file), geteuid() == 0);
}

}  // namespace
