// Saving under a name chosen in a save dialog: the chosen file is written or replaced whole, and
// no other file is ever touched.
#include "services/chosen_file_save.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

// Turns text into the Bytes that TempDir::Write takes, so file contents can be compared as
// strings.
testsupport::Bytes Text(const std::string& text) {
  return testsupport::Bytes(text.begin(), text.end());
}

// Lists only the direct entries of a folder. Each test can then prove that no temporary or stray
// file remains after a save.
std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// The name holds non-ASCII bytes, and the file must land under exactly those bytes. After the save
// the folder holds that one name and no temporary file.
TEST(ChosenFileSave, ANewNameGetsAFileOfItsOwn) {
  TempDir dir;
  // Any bytes make a name.
  const std::string path = dir.File("gr\xE4\xF4ik.bmp");
  EXPECT_EQ(SaveChosenFile(path, "BM picture"), ChosenFileSave::Saved);
  EXPECT_EQ(testsupport::ReadText(path), "BM picture");
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"gr\xE4\xF4ik.bmp"}));
}

// The old content is longer than the new, so reading back exactly "new" shows the file was not
// partly overwritten. The owner-rw, group-r mode must survive the replacement.
TEST(ChosenFileSave, TheChosenFileIsReplacedWholeWithItsPermissions) {
  TempDir dir;
  const std::string path = dir.Write("apm.bmp", Text("an older and longer picture"));
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(SaveChosenFile(path, "new"), ChosenFileSave::Saved);
  EXPECT_EQ(testsupport::ReadText(path), "new");
  EXPECT_EQ(fs::status(path).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"apm.bmp"}));
}

// Files that happen to carry the temporary names stay as they are.
TEST(ChosenFileSave, FilesUnderTheTemporaryNamesAreLeftAlone) {
  TempDir dir;
  dir.Write("apm.bmp.part", Text("someone's"));
  fs::create_directory(dir.File("apm.bmp.part1"));
  const std::string path = dir.File("apm.bmp");
  EXPECT_EQ(SaveChosenFile(path, "picture"), ChosenFileSave::Saved);
  EXPECT_EQ(testsupport::ReadText(path), "picture");
  EXPECT_EQ(testsupport::ReadText(dir.File("apm.bmp.part")), "someone's");
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"apm.bmp", "apm.bmp.part", "apm.bmp.part1"}));
}

// A link the user chose stays a link; the file it leads to gets the picture.
TEST(ChosenFileSave, AChosenLinkLeadsToTheFileThatIsReplaced) {
  TempDir dir;
  fs::create_directory(dir.File("pictures"));
  const std::string real = dir.Write("pictures/apm.bmp", Text("old"));
  const std::string link = dir.File("apm.bmp");
  fs::create_symlink("pictures/apm.bmp", link);
  EXPECT_EQ(SaveChosenFile(link, "new"), ChosenFileSave::Saved);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(testsupport::ReadText(real), "new");
  EXPECT_EQ(Names(dir.File("pictures")), (std::set<std::string>{"apm.bmp"}));
}

// A folder under the chosen name gives NotRegular. A missing parent folder and a dangling link
// give Failed.
TEST(ChosenFileSave, NamesThatCannotTakeTheFileAreRefused) {
  TempDir dir;
  fs::create_directory(dir.File("folder.bmp"));
  EXPECT_EQ(SaveChosenFile(dir.File("folder.bmp"), "picture"), ChosenFileSave::NotRegular);
  EXPECT_EQ(SaveChosenFile(dir.File("missing/apm.bmp"), "picture"), ChosenFileSave::Failed);
  // A link that leads nowhere is someone's link, not a free name.
  fs::create_symlink(dir.File("nowhere"), dir.File("dangling.bmp"));
  EXPECT_EQ(SaveChosenFile(dir.File("dangling.bmp"), "picture"), ChosenFileSave::Failed);
  // The save must not create the file a dangling link points at.
  EXPECT_FALSE(fs::exists(dir.File("nowhere")));
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"folder.bmp", "dangling.bmp"}));
  EXPECT_TRUE(fs::is_empty(dir.File("folder.bmp")));
}

// When every temporary name is someone's file the save fails, and the chosen file is as it was.
TEST(ChosenFileSave, WithoutAFreeTemporaryNameTheChosenFileStays) {
  TempDir dir;
  const std::string path = dir.Write("apm.bmp", Text("old"));
  std::set<std::string> names = {"apm.bmp"};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = "apm.bmp.part" + (attempt > 0 ? std::to_string(attempt) : "");
    dir.Write(name, Text(name));
    names.insert(name);
  }
  EXPECT_EQ(SaveChosenFile(path, "new"), ChosenFileSave::Failed);
  EXPECT_EQ(testsupport::ReadText(path), "old");
  // One of the taken names is read back to show that the save did not write over it.
  EXPECT_EQ(testsupport::ReadText(dir.File("apm.bmp.part7")), "apm.bmp.part7");
  EXPECT_EQ(Names(dir.path()), names);
}

// The folder is writable, yet a file its owner may only read is still refused and left with its
// old content.
TEST(ChosenFileSave, AReadOnlyFileIsNotReplaced) {
  TempDir dir;
  const std::string path = dir.Write("apm.bmp", Text("old"));
  fs::permissions(path, fs::perms::owner_read);
  EXPECT_EQ(SaveChosenFile(path, "new"), ChosenFileSave::Failed);
  EXPECT_EQ(testsupport::ReadText(path), "old");
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"apm.bmp"}));
}

// The folder is made read-and-enter only, so no temporary file can be created in it. Write access
// is given back before the checks so TempDir can delete the folder's contents.
TEST(ChosenFileSave, AFolderThatMayNotBeWrittenKeepsItsFile) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into any folder";
  TempDir dir;
  fs::create_directory(dir.File("locked"));
  const std::string path = dir.Write("locked/apm.bmp", Text("old"));
  fs::permissions(dir.File("locked"), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(SaveChosenFile(path, "new"), ChosenFileSave::Failed);
  fs::permissions(dir.File("locked"), fs::perms::owner_all);
  EXPECT_EQ(testsupport::ReadText(path), "old");
  EXPECT_EQ(Names(dir.File("locked")), (std::set<std::string>{"apm.bmp"}));
}

}  // namespace
