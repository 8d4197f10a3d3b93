// The desktop's trash on a home and data folder of the test's own.
#include "services/desktop_trash.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using testsupport::Bytes;
using testsupport::ReadFile;
using testsupport::ReadText;
using testsupport::ScopedEnv;
using testsupport::TempDir;

namespace fs = std::filesystem;

// The home and data folders of the test, and its own current folder.
class DesktopTrashTest : public ::testing::Test {
 protected:
  DesktopTrashTest()
      : home_("HOME", dir_.path().c_str()),
        data_("XDG_DATA_HOME", dir_.File("share").c_str()),
        current_((fs::create_directories(dir_.File("cwd")), dir_.File("cwd"))) {
    fs::create_directories(dir_.File("replays"));
  }
  std::string Trashed(const std::string& name) const {
    return dir_.File("share/Trash/files/" + name);
  }
  std::string Note(const std::string& name) const {
    return dir_.File("share/Trash/info/" + name + ".trashinfo");
  }

  TempDir dir_;
  ScopedEnv home_;
  ScopedEnv data_;
  testsupport::CurrentFolder current_;
  DesktopTrash trash_;
};

TEST_F(DesktopTrashTest, AFileGoesToTheTrashWithItsNote) {
  // The data folder does not exist yet: the trash is made all the same.
  const std::string replay = dir_.Write("replays/old.w3g", {1, 2, 3});
  ASSERT_TRUE(trash_.MoveToTrash(replay));
  EXPECT_FALSE(fs::exists(replay));
  EXPECT_EQ(ReadFile(Trashed("old.w3g")), (Bytes{1, 2, 3}));
  EXPECT_NE(ReadText(Note("old.w3g")).find("Path=" + replay), std::string::npos);
}

TEST_F(DesktopTrashTest, ANameThatIsNoUtf8IsTrashedUnderItsShownNameAndNoOtherFileGoes) {
  // Qt sees the byte 0xFF as U+FFFD; a file of that very name stands beside it.
  const std::string own = dir_.Write(
      "replays/a\xFF"
      "b.w3g",
      {7});
  const std::string shown = dir_.Write(
      "replays/a\xEF\xBF\xBD"
      "b.w3g",
      {8});
  ASSERT_TRUE(trash_.MoveToTrash(own));
  EXPECT_FALSE(fs::exists(own));
  EXPECT_EQ(ReadFile(shown), (Bytes{8}));
  EXPECT_EQ(ReadFile(Trashed("a\xEF\xBF\xBD"
                             "b1.w3g")),
            (Bytes{7}));
}

TEST_F(DesktopTrashTest, WithoutATrashTheFileStaysAndNothingLandsInTheCurrentFolder) {
  // A data folder that cannot be made: below a file.
  dir_.Write("plain", {0});
  const ScopedEnv data("XDG_DATA_HOME", dir_.File("plain/share").c_str());
  for (const char* name : {"old.w3g",
                           "a\xFF"
                           "b.w3g"}) {
    SCOPED_TRACE(name);
    const std::string replay = dir_.Write(std::string("replays/") + name, {4, 5});
    EXPECT_FALSE(trash_.MoveToTrash(replay));
    EXPECT_EQ(ReadFile(replay), (Bytes{4, 5}));
    EXPECT_TRUE(fs::is_empty(dir_.File("cwd")));
  }
  EXPECT_FALSE(trash_.MoveToTrash(dir_.File("replays/missing.w3g")));
}

}  // namespace
