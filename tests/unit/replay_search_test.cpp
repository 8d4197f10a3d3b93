// The replay search: its mask and the lines of its result list.
#include "services/replay_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "services/file_finder.h"
#include "support/temp_dir.h"

namespace {

using testsupport::TempDir;

// Of the four files only two hold "vs" and end in .w3g. The upper-case VS under Old still matches,
// so the mask ignores case, while "A VS B.txt" fails on its extension.
TEST(ReplaySearch, TheTextFindsReplaysWhoseNamesHoldIt) {
  TempDir dir;
  std::filesystem::create_directories(dir.File("Old"));
  dir.Write("a vs b.w3g", {});
  dir.Write("A VS B.txt", {});
  dir.Write("other.w3g", {});
  dir.Write("Old/x-VS-y.w3g", {});
  EXPECT_EQ(ReplaySearchMask("vs"), "*vs*.w3g");
  SilentFinderLabel label;
  // With the last argument true the search reaches into Old, and the top folder's match comes
  // before the subfolder's.
  const std::vector<FileRecord> found = FindFiles(dir.path(), ReplaySearchMask("vs"), label, true);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].Folder + found[0].Name, dir.path() + "/a vs b.w3g");
  EXPECT_EQ(found[1].Folder + found[1].Name, dir.path() + "/Old/x-VS-y.w3g");
}

TEST(ReplaySearch, OnlyTheLinkLineOfAResultLeadsToTheFile) {
  // The second file's name starts with a star, as its link line does.
  const std::vector<FileRecord> records{{"a.w3g", "/r/"}, {"*b.w3g", "/r/s/"}};
  ASSERT_EQ(ResultLineCount(records.size()), 8u);
  std::set<std::string> folders{"/r/", "/r/s/"};
  std::set<std::string> files{"/r/a.w3g", "/r/s/*b.w3g"};
  const auto isFolder = [&](const std::string& path) { return folders.count(path) > 0; };
  const auto isFile = [&](const std::string& path) { return files.count(path) > 0; };

  for (const size_t line : {0u, 1u, 3u, 4u, 5u, 7u, 8u, 100u}) {
    const ResultOpening opening = OpenResultLine(records, line, isFolder, isFile);
    EXPECT_FALSE(opening.goToFolder) << line;
    EXPECT_FALSE(opening.analyse) << line;
  }
  ResultOpening opening = OpenResultLine(records, 6, isFolder, isFile);
  EXPECT_TRUE(opening.goToFolder);
  EXPECT_TRUE(opening.analyse);
  EXPECT_EQ(opening.folder, "/r/s/");
  EXPECT_EQ(opening.path, "/r/s/*b.w3g");

  // The file went away: its folder is still shown, nothing is analysed.
  files.erase("/r/a.w3g");
  opening = OpenResultLine(records, 2, isFolder, isFile);
  EXPECT_TRUE(opening.goToFolder);
  EXPECT_FALSE(opening.analyse);
  // Its folder went away too: nothing happens.
  folders.erase("/r/");
  opening = OpenResultLine(records, 2, isFolder, isFile);
  EXPECT_FALSE(opening.goToFolder);
  EXPECT_FALSE(opening.analyse);
}

TEST(ReplaySearch, TheFileSystemDecidesWhatExists) {
  TempDir dir;
  const std::string folder = dir.path() + "/";
  dir.Write("here.w3g", {});
  const std::vector<FileRecord> records{{"here.w3g", folder}, {"gone.w3g", folder}};
  EXPECT_TRUE(OpenResultLine(records, 2).analyse);
  const ResultOpening gone = OpenResultLine(records, 6);
  EXPECT_TRUE(gone.goToFolder);
  EXPECT_FALSE(gone.analyse);
}

}  // namespace
