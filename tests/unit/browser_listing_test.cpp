// The rows, size and date texts, start folder and new folders of the file browser, on folders of
// the tests' own.
#include "services/browser/browser_listing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gamedata/dir_list.h"
#include "settings/configuration.h"
#include "support/temp_dir.h"

namespace {

using testsupport::Bytes;
using testsupport::TempDir;

// Each size is checked as text in both the smaller and the larger unit. Up to 1024 of a unit the
// value keeps that unit, and four-digit values switch to exponent form: 1000 bytes gives "1E3",
// 1024 gives "1,02E3". One more byte moves to the next unit: 1025 bytes is about 1.001 Кб, and
// 1536 bytes is exactly 1,5 Кб. Мб is the largest unit, so 5368709120 bytes, which is 5120 Мб,
// stays in Мб as "5,12E3".
TEST(GridSizeTextTest, UnitsRoundingAndExponentFormWithEitherSeparator) {
  const struct {
    uint64_t size;
    const char* comma;
    const char* point;
  } cases[] = {
      {0, "0 байт", "0 байт"},
      {512, "512 байт", "512 байт"},
      {1000, "1E3 байт", "1E3 байт"},
      {1024, "1,02E3 байт", "1.02E3 байт"},
      {1025, "1,01 Кб", "1.01 Кб"},
      {1536, "1,5 Кб", "1.5 Кб"},
      {2048, "2 Кб", "2 Кб"},
      {999 * 1024 + 1, "999 Кб", "999 Кб"},
      {1048576, "1,02E3 Кб", "1.02E3 Кб"},
      {1048577, "1,01 Мб", "1.01 Мб"},
      {10 * 1048576ull, "10 Мб", "10 Мб"},
      {123456789, "118 Мб", "118 Мб"},
      {5368709120ull, "5,12E3 Мб", "5.12E3 Мб"},
  };
  // Only the decimal separator passed in differs between the two expected texts. Streaming the
  // size names the failing case in the report.
  for (const auto& c : cases) {
    EXPECT_EQ(GridSizeText(c.size, ","), c.comma) << c.size;
    EXPECT_EQ(GridSizeText(c.size, "."), c.point) << c.size;
  }
}

// The text is the UTC day as DD.MM.YYYY. One second before the first writable day or after the
// last gives an empty text, as do the int64 extremes. A time out of range must yield "" rather
// than a wrapped or wrong date.
TEST(GridDateTextTest, TheUtcDayOfTheLastWrite) {
  EXPECT_EQ(GridDateText(1204675200), "05.03.2008");  // 5 March 2008 00:00:00 UTC
  EXPECT_EQ(GridDateText(1204761599), "05.03.2008");  // 23:59:59 the same day, UTC
  EXPECT_EQ(GridDateText(0), "01.01.1970");
  EXPECT_EQ(GridDateText(-11644473600), "01.01.1601");  // the first day that can be written
  EXPECT_EQ(GridDateText(-11644473601), "");
  EXPECT_EQ(GridDateText(910670515199), "31.12.30827");  // the last one
  EXPECT_EQ(GridDateText(910670515200), "");
  EXPECT_EQ(GridDateText(INT64_MIN), "");
  EXPECT_EQ(GridDateText(INT64_MAX), "");
}

// Each test gets a "list" folder holding two folders and four files of 1536 bytes. Three of the
// files end in .w3g, one of them in upper case, and one ends in .txt.
class BrowserRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // create_directories makes a folder whose name looks like a replay. The tests check that it is
    // still listed as a folder.
    std::filesystem::create_directories(dir_.File("list/x.w3g"));
    std::filesystem::create_directories(dir_.File("list/abfolder"));
    for (const char* name : {"list/ab1.w3g", "list/AB2.w3g", "list/abc.txt", "list/b.w3g"}) {
      // At 1536 bytes every file's size text is "1,5 Кб" with a comma separator, as the size table
      // above shows.
      dir_.Write(name, Bytes(1536, 0));
    }
  }
  // Sorting makes the comparison independent of the order the system returns entries in. Byte
  // order puts "AB2" before "ab1", and puts the markers in the order "fi", "fo", "up".
  std::vector<std::string> Listed(const std::vector<BrowserRow>& rows) const {
    std::vector<std::string> listed;
    for (const BrowserRow& row : rows)
      listed.push_back(row.Marker + " " + row.Name);
    std::sort(listed.begin(), listed.end());
    return listed;
  }
  TempDir dir_;
};

TEST_F(BrowserRowsTest, FoldersFirstAFolderNamedLikeAReplayIsAFolder) {
  CDirList list(dir_.File("list").c_str());
  list.SetMask(kReplayMask);
  const std::vector<BrowserRow> rows = BrowserRows(list, ",");
  // Six rows: "..", the two folders and the three .w3g files. abc.txt is left out by the mask.
  ASSERT_EQ(rows.size(), 6u);
  // The folders come first: "..", "x.w3g", "abfolder" in the system's order.
  for (size_t i = 0; i < 3; ++i)
    EXPECT_NE(rows[i].Marker, kFileMarker) << rows[i].Name;
  EXPECT_EQ(Listed(rows), (std::vector<std::string>{"fi AB2.w3g", "fi ab1.w3g", "fi b.w3g",
                                                    "fo abfolder", "fo x.w3g", "up .."}));
  for (const BrowserRow& row : rows) {
    // Every non-file row, ".." included, shows the folder word instead of a size. Every row, ".."
    // included, has a 10-character date.
    EXPECT_EQ(row.Size, row.Marker == kFileMarker ? "1,5 Кб" : "Папка") << row.Name;
    EXPECT_EQ(row.Date.size(), 10u) << row.Name;
  }
}

// "ab" matches ab1.w3g and AB2.w3g regardless of case. It leaves out abc.txt, the folder abfolder
// and even "..". An empty text falls back to the plain replay mask and the full six rows.
TEST_F(BrowserRowsTest, AQuickSearchTextShowsTheReplaysItStartsAndNoFolders) {
  CDirList list(dir_.File("list").c_str());
  list.SetMask(QuickSearchMask("ab").c_str());
  EXPECT_EQ(Listed(BrowserRows(list, ",")), (std::vector<std::string>{"fi AB2.w3g", "fi ab1.w3g"}));
  list.SetMask(QuickSearchMask("").c_str());
  EXPECT_EQ(list.Mask, "*.w3g");
  EXPECT_EQ(BrowserRows(list, ",").size(), 6u);
}

// A folder that does not exist gives an empty list, without even a ".." row.
TEST_F(BrowserRowsTest, AFolderThatIsGoneListsNothing) {
  CDirList list(dir_.File("gone").c_str());
  EXPECT_TRUE(BrowserRows(list, ",").empty());
}

// The markers are matched exactly. An upper-case or empty marker gets -1, like any unknown one.
TEST(MarkerPictureTest, EachMarkerItsPicture) {
  EXPECT_EQ(MarkerPicture("fi"), 16);
  EXPECT_EQ(MarkerPicture("fo"), 17);
  EXPECT_EQ(MarkerPicture("up"), 21);
  EXPECT_EQ(MarkerPicture(""), -1);
  EXPECT_EQ(MarkerPicture("FI"), -1);
}

// The first existing folder wins, and the result always ends in a slash, whether or not the
// setting had one.
TEST(StartFolderTest, LastDirectoryThenTheReplaysThenTheProgramFolder) {
  TempDir dir;
  std::filesystem::create_directories(dir.File("last"));
  std::filesystem::create_directories(dir.File("replays"));
  std::filesystem::create_directories(dir.File("program"));
  QUORVEL_PROPERTY property;
  property.ProgramFolder = dir.File("program");
  property.ProgramFolderSlash = dir.File("program") + "/";
  property.ReplaysFolder = dir.File("replays");
  property.Last_Directory = dir.File("last");
  EXPECT_EQ(StartFolder(property), dir.File("last") + "/");
  // A last folder that no longer exists, even written with a trailing slash, is skipped.
  property.Last_Directory = dir.File("missing/");
  EXPECT_EQ(StartFolder(property), dir.File("replays") + "/");
  // Write returns the path of the file it made. A regular file in the replays setting is passed
  // over like a missing folder.
  property.ReplaysFolder = dir.Write("replays.w3g", Bytes{1});  // a file is no folder
  EXPECT_EQ(StartFolder(property), dir.File("program") + "/");
}

// The parent may be given with or without a trailing slash. The name must be one plain new entry.
TEST(CreateFolderInTest, OnlyANewFolderInThatFolderIsMade) {
  TempDir dir;
  EXPECT_TRUE(CreateFolderIn(dir.path() + "/", "New Folder"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("New Folder")));
  EXPECT_FALSE(CreateFolderIn(dir.path(), "New Folder"));  // exists already
  std::filesystem::create_directories(dir.File("sub"));
  // An empty name, ".", "..", a name with a slash, or an absolute path is refused, even when "sub"
  // exists to take "sub/inner".
  for (const char* name : {"", ".", "..", "sub/inner", "/tmp"}) {
    EXPECT_FALSE(CreateFolderIn(dir.path(), name)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("sub/inner")));
  // A parent folder that does not exist fails instead of being created.
  EXPECT_FALSE(CreateFolderIn(dir.File("missing"), "a"));
}

}  // namespace
