/*
 * Checks how CDirList lists one folder through a mask, using a small replay tree built fresh in a
 * temporary folder for each test. A listing is read when the list is built and again on each
 * SetMask or SetNewPath call, so Entries, Total and Filled always reflect the disk at that moment.
 * Only the exact mask "*.w3g" also lists folders, including "..", and these come before the files.
 * SubPath turns the index of a folder entry into a path ending in '/', which can be passed back to
 * SetNewPath to move down or up the tree.
 */
#include "gamedata/dir_list.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gamedata/errors.h"

namespace {

namespace fs = std::filesystem;

using Names = std::multiset<std::string>;

// Builds, per test, <temp>/quorvel-dirlist-.../x/Replays/ holding:
//   a.w3g (5 bytes), B.W3G, notes.txt, README, folders 2008/ (with c.w3g) and old.w3g/.
class DirListTest : public ::testing::Test {
 protected:
  // The root name joins a random number with a counter that is shared by every test in the
  // process, so parallel runs and repeated tests never share a tree. Any leftover folder with the
  // same name is removed first.
  void SetUp() override {
    static std::atomic<int> counter{0};
    root_ =
        fs::temp_directory_path() / ("quorvel-dirlist-" + std::to_string(std::random_device{}()) +
                                     "-" + std::to_string(counter++));
    fs::remove_all(root_);
    replays_ = root_ / "x" / "Replays";
    fs::create_directories(replays_ / "2008");
    fs::create_directories(replays_ / "old.w3g");
    MakeFile(replays_ / "a.w3g", "12345");
    MakeFile(replays_ / "B.W3G", "");
    MakeFile(replays_ / "notes.txt", "text");
    MakeFile(replays_ / "README", "");
    MakeFile(replays_ / "2008" / "c.w3g", "");
    // The folder as the program names it: with '/' and a trailing '/'.
    replaysPath_ = replays_.generic_string() + "/";
  }
  // The error_code overload keeps TearDown from throwing when the folder is already gone or cannot
  // be removed.
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // The temporary stream is flushed and closed at the end of the statement; empty content still
  // creates a zero-byte file.
  static void MakeFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }

  // Names of the entries of one kind.
  static Names NamesOfKind(const CDirList& list, int32_t kind) {
    Names names;
    for (const DirEntry& entry : list.Entries) {
      if (entry.Kind == kind) names.insert(entry.Item.name);
    }
    return names;
  }

  // Checks the counters against the entries, that every folder comes before every file and that
  // "..", when listed, comes first.
  static void ExpectConsistent(const CDirList& list) {
    // The loop starts at 1 because ".." is allowed only at index 0.
    for (size_t i = 1; i < list.Entries.size(); ++i)
      EXPECT_NE(list.Entries[i].Item.name, "..") << "at " << i;
    // After a listing, Filled must equal Total, and both must equal the number of entries actually
    // stored.
    EXPECT_EQ(list.Total, static_cast<int32_t>(list.Entries.size()));
    EXPECT_EQ(list.Filled, list.Total);
    bool fileSeen = false;
    for (const DirEntry& entry : list.Entries) {
      // An unknown kind stops this helper, because the order checks below would mean nothing for
      // it.
      ASSERT_TRUE(entry.Kind == DirEntry::File || entry.Kind == DirEntry::Folder) << entry.Kind;
      EXPECT_EQ(entry.Item.isDirectory, entry.Kind == DirEntry::Folder) << entry.Item.name;
      if (entry.Kind == DirEntry::File) fileSeen = true;
      // Once a file has been seen, any later folder fails; this enforces folders first, then
      // files.
      EXPECT_FALSE(fileSeen && entry.Kind == DirEntry::Folder)
          << "folder after a file: " << entry.Item.name;
      EXPECT_NE(entry.Item.name, ".");
    }
  }

  // Returns -1 for a name that is absent, which SubPath is expected to refuse.
  static int32_t IndexOf(const CDirList& list, const std::string& name) {
    for (size_t i = 0; i < list.Entries.size(); ++i) {
      if (list.Entries[i].Item.name == name) return static_cast<int32_t>(i);
    }
    return -1;
  }

  fs::path root_;
  fs::path replays_;
  std::string replaysPath_;
};

// The default mask "*.*" also matches README, which has no dot, so the four plain files are
// listed. No folders appear, not even "..".
TEST_F(DirListTest, TheDefaultMaskListsEveryFileAndNoFolder) {
  CDirList list(replaysPath_.c_str());
  EXPECT_EQ(list.Mask, "*.*");
  ExpectConsistent(list);
  EXPECT_EQ(list.Total, 4);
  EXPECT_EQ(NamesOfKind(list, DirEntry::File), (Names{"B.W3G", "README", "a.w3g", "notes.txt"}));
  EXPECT_TRUE(NamesOfKind(list, DirEntry::Folder).empty());
}

TEST_F(DirListTest, TheReplayMaskListsFoldersThenReplays) {
  CDirList list(replaysPath_.c_str());
  list.SetMask("*.w3g");
  EXPECT_EQ(list.Mask, "*.w3g");
  ExpectConsistent(list);
  // Five entries: "..", 2008 and old.w3g as folders, plus B.W3G and a.w3g as files.
  EXPECT_EQ(list.Total, 5);
  EXPECT_EQ(NamesOfKind(list, DirEntry::Folder), (Names{"..", "2008", "old.w3g"}));
  // Letter case does not matter; a folder whose name matches is not a file.
  EXPECT_EQ(NamesOfKind(list, DirEntry::File), (Names{"B.W3G", "a.w3g"}));
}

// Among many folders, listed in whatever order the system keeps them, the way up comes first.
TEST_F(DirListTest, TheWayUpComesFirstAmongManyFolders) {
  // Forty extra folders make it unlikely that the system's own order happens to put ".." first.
  for (int i = 0; i < 40; ++i)
    fs::create_directories(replays_ / ("folder " + std::to_string(i)));
  CDirList list(replaysPath_.c_str());
  list.SetMask("*.w3g");
  // This guards the Entries[0] read below.
  ASSERT_GT(list.Entries.size(), 40u);
  EXPECT_EQ(list.Entries[0].Item.name, "..");
  ExpectConsistent(list);
}

struct MaskCase {
  const char* mask;  // null: the default mask
  Names files;
};

// Runs the same replay tree once for each MaskCase.
class DirListMaskTest : public DirListTest, public ::testing::WithParamInterface<MaskCase> {};

// Folders are listed only for exactly "*.w3g"; every other mask gives only the matching files.
TEST_P(DirListMaskTest, OtherMasksListOnlyMatchingFiles) {
  CDirList list(replaysPath_.c_str());
  // A null mask is expected to fall back to "*.*".
  list.SetMask(GetParam().mask);
  EXPECT_EQ(list.Mask, GetParam().mask != nullptr ? GetParam().mask : "*.*");
  ExpectConsistent(list);
  EXPECT_TRUE(NamesOfKind(list, DirEntry::Folder).empty());
  EXPECT_EQ(NamesOfKind(list, DirEntry::File), GetParam().files);
}

// Only "*.w3g" lists folders, so "2008" matches nothing even though a folder has that name. "*w3g"
// needs no dot. "?.w3g" matches both one-letter names. Matching ignores letter case, so "b*.w3g"
// finds B.W3G. "zz*.w3g" finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Masks, DirListMaskTest,
    ::testing::Values(MaskCase{nullptr, {"B.W3G", "README", "a.w3g", "notes.txt"}},
                      MaskCase{"*.W3G", {"B.W3G", "a.w3g"}}, MaskCase{"*w3g", {"B.W3G", "a.w3g"}},
                      MaskCase{"a*.w3g", {"a.w3g"}}, MaskCase{"b*.w3g", {"B.W3G"}},
                      MaskCase{"?.w3g", {"B.W3G", "a.w3g"}},
                      MaskCase{"*", {"B.W3G", "README", "a.w3g", "notes.txt"}},
                      MaskCase{"*.txt", {"notes.txt"}}, MaskCase{"2008", {}},
                      MaskCase{"zz*.w3g", {}}));

// The 5-byte size comes from the "12345" written in SetUp.
TEST_F(DirListTest, EntriesCarryWhatTheSearchFound) {
  CDirList list(replaysPath_.c_str());
  list.SetMask("*.w3g");
  const int32_t replay = IndexOf(list, "a.w3g");
  const int32_t folder = IndexOf(list, "2008");
  ASSERT_GE(replay, 0);
  ASSERT_GE(folder, 0);
  EXPECT_EQ(list.Item(replay).Kind, DirEntry::File);
  EXPECT_EQ(list.Item(replay).Item.size, 5u);
  EXPECT_FALSE(list.Item(replay).Item.isDirectory);
  EXPECT_EQ(list.Item(folder).Kind, DirEntry::Folder);
  EXPECT_TRUE(list.Item(folder).Item.isDirectory);
}

TEST_F(DirListTest, SubPathOfFoldersAndFiles) {
  CDirList list(replaysPath_.c_str());
  list.SetMask("*.w3g");
  std::string result;

  // ".." leads to the folder x above Replays. Every folder path ends in '/', including old.w3g,
  // whose name looks like a replay.
  ASSERT_TRUE(list.SubPath(IndexOf(list, ".."), result));
  EXPECT_EQ(result, (root_ / "x").generic_string() + "/");
  ASSERT_TRUE(list.SubPath(IndexOf(list, "2008"), result));
  EXPECT_EQ(result, replaysPath_ + "2008/");
  ASSERT_TRUE(list.SubPath(IndexOf(list, "old.w3g"), result));
  EXPECT_EQ(result, replaysPath_ + "old.w3g/");

  result = "unchanged";
  // A file entry, -1, and Total (one past the last index) are all refused.
  EXPECT_FALSE(list.SubPath(IndexOf(list, "a.w3g"), result));
  EXPECT_FALSE(list.SubPath(-1, result));
  EXPECT_FALSE(list.SubPath(list.Total, result));
}

TEST_F(DirListTest, OpeningASubPathListsThatFolder) {
  CDirList list(replaysPath_.c_str());
  list.SetMask("*.w3g");
  std::string sub;
  ASSERT_TRUE(list.SubPath(IndexOf(list, "2008"), sub));

  // Moving to a new path keeps the current mask and lists again with it, so 2008 shows only ".."
  // and c.w3g.
  list.SetNewPath(sub.c_str());
  EXPECT_EQ(list.Path, sub);
  EXPECT_EQ(list.Mask, "*.w3g");  // the mask stays
  ExpectConsistent(list);
  EXPECT_EQ(NamesOfKind(list, DirEntry::Folder), (Names{".."}));
  EXPECT_EQ(NamesOfKind(list, DirEntry::File), (Names{"c.w3g"}));

  // And ".." leads back.
  std::string parent;
  // ".." from the sub-folder gives back exactly the original path, trailing slash included.
  ASSERT_TRUE(list.SubPath(IndexOf(list, ".."), parent));
  EXPECT_EQ(parent, replaysPath_);
}

TEST_F(DirListTest, ThePathAlwaysEndsInOneSlash) {
  // generic_string of a path built with '/' has no trailing separator.
  const std::string bare = replays_.generic_string();
  ASSERT_NE(bare.back(), '/');
  // The constructor adds the missing '/'. A path that already ends in '/' is kept as is, not given
  // a second one.
  CDirList list(bare.c_str());
  EXPECT_EQ(list.Path, bare + "/");
  EXPECT_EQ(list.Total, 4);

  list.SetNewPath(replaysPath_.c_str());
  EXPECT_EQ(list.Path, replaysPath_);
  EXPECT_EQ(list.Total, 4);

  // The SubPath of ".." from a path given without its slash.
  list.SetNewPath((bare + "/2008").c_str());
  // ".." of a path given without its slash still yields the parent with exactly one slash.
  list.SetMask("*.w3g");
  std::string parent;
  ASSERT_TRUE(list.SubPath(IndexOf(list, ".."), parent));
  EXPECT_EQ(parent, replaysPath_);
}

// The parent of "/" is "/" itself. The test skips when the system lists no ".." in the root
// folder.
TEST_F(DirListTest, TheParentOfTheRootIsTheRoot) {
  CDirList list("/");
  list.SetMask("*.w3g");
  EXPECT_EQ(list.Path, "/");
  const int32_t up = IndexOf(list, "..");
  if (up < 0) GTEST_SKIP() << "the system reports no \"..\" in the root folder";
  std::string parent;
  ASSERT_TRUE(list.SubPath(up, parent));
  EXPECT_EQ(parent, "/");
}

// The constructor reports the same "SetNewPath null pointer." message as SetNewPath itself.
TEST_F(DirListTest, ANullPathIsRefused) {
  try {
    CDirList list(nullptr);
    FAIL() << "no error raised";
  } catch (const CError& error) {
    EXPECT_STREQ(error.what(), "SetNewPath null pointer.");
  }

  CDirList list(replaysPath_.c_str());
  try {
    list.SetNewPath(nullptr);
    FAIL() << "no error raised";
  } catch (const CError& error) {
    EXPECT_STREQ(error.what(), "SetNewPath null pointer.");
  }
}

// A missing folder still gets its path normalised, but the listing is empty. Even the replay mask
// adds no ".." here, unlike an empty folder that exists, so index 0 is refused.
TEST_F(DirListTest, AFolderThatDoesNotExistGivesAnEmptyListing) {
  CDirList list(replaysPath_.c_str());
  ASSERT_EQ(list.Total, 4);

  const std::string missing = (root_ / "missing").generic_string();
  list.SetNewPath(missing.c_str());
  EXPECT_EQ(list.Path, missing + "/");
  EXPECT_EQ(list.Total, 0);
  EXPECT_EQ(list.Filled, 0);
  EXPECT_TRUE(list.Entries.empty());

  list.SetMask("*.w3g");
  EXPECT_EQ(list.Total, 0);
  std::string result;
  EXPECT_FALSE(list.SubPath(0, result));
}

// The default mask gives nothing, while "*.w3g" adds only "..", making Total 1.
TEST_F(DirListTest, AnEmptyFolderWithTheReplayMaskListsOnlyItsParent) {
  fs::create_directories(root_ / "empty");
  CDirList list((root_ / "empty").generic_string().c_str());
  EXPECT_EQ(list.Total, 0);
  list.SetMask("*.w3g");
  ExpectConsistent(list);
  EXPECT_EQ(NamesOfKind(list, DirEntry::Folder), (Names{".."}));
  EXPECT_EQ(list.Total, 1);
}

TEST_F(DirListTest, ANewListingReplacesTheOldOne) {
  CDirList list(replaysPath_.c_str());
  list.SetMask("*.w3g");
  ASSERT_EQ(list.Total, 5);

  // The folder changed on disk: listing it again shows the change.
  fs::remove(replays_ / "a.w3g");
  fs::create_directories(replays_ / "2009");
  // A repeated SetMask reads the disk again rather than filtering the old entries, so the removed
  // replay and the new folder both show up.
  list.SetMask("*.w3g");
  ExpectConsistent(list);
  EXPECT_EQ(NamesOfKind(list, DirEntry::Folder), (Names{"..", "2008", "2009", "old.w3g"}));
  EXPECT_EQ(NamesOfKind(list, DirEntry::File), (Names{"B.W3G"}));

  // Clear empties the entries and resets Total to 0.
  list.Clear();
  EXPECT_EQ(list.Total, 0);
  EXPECT_TRUE(list.Entries.empty());
}

}  // namespace
