// The favourites list and its list files.
#include "services/favourites_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace {

using testsupport::Bytes;
using testsupport::TempDir;

std::string Text(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

Bytes BytesOf(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

TEST(FavouritesFormat, RecordsAreNameSpaceFolderSpaceCarriageReturnWithSpacesAsStars) {
  const std::vector<Favourite> entries{{"a b.w3g", "/My Replays/"}, {"e.w3g", "/R/"}};
  const std::string text = FormatFavourites(entries);
  EXPECT_EQ(text, "a*b.w3g /My*Replays/ \re.w3g /R/ \r");
  EXPECT_EQ(ParseFavourites(text), entries);
  EXPECT_EQ(FormatFavourites({}), "");
  EXPECT_TRUE(ParseFavourites("").empty());
}

// Every record keeps its two words: an entry without a folder (from a list of one word) or
// without a name must not pair the later words wrongly.
TEST(FavouritesFormat, AnEntryWithAnEmptyWordLeavesTheOthersWhole) {
  const std::vector<Favourite> entries{{"b.w3g", ""}, {"", "/x/"}, {"c.w3g", "/s/"}};
  const std::string text = FormatFavourites(entries);
  EXPECT_EQ(text, "b.w3g ./ \rc.w3g /s/ \r");
  EXPECT_EQ(ParseFavourites(text), (std::vector<Favourite>{{"b.w3g", "./"}, {"c.w3g", "/s/"}}));
}

TEST(FavouritesFormat, EveryByteOfANameSurvivesASaveAndALoad) {
  TempDir dir;
  FavouritesList list;
  // Names that are not UTF-8, and bytes the format itself uses: a star, white space, the
  // backslash of the escapes and text that looks like an escape.
  list.Add("\xe8\xe3\xf0\xe0 \xff.w3g", "/\xcf\xe0\xef\xea\xe0 1/");
  list.Add("a*b\tc\nd\re\vf\fg.w3g", "/r/x y*z/");
  list.Add("back\\slash \\2a \\00 \\zz.w3g", "/r\\2a/");
  list.Add("trailing .w3g ", "/ lead/");
  ASSERT_TRUE(list.Save(dir.File("list.fav")));
  const std::string text = Text(testsupport::ReadFile(dir.File("list.fav")));
  // Still one record per entry, each ended by a carriage return, no line feed.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 4);
  EXPECT_EQ(text.find('\n'), std::string::npos);

  FavouritesList loaded;
  ASSERT_EQ(loaded.Load(dir.File("list.fav")), FavouritesLoad::Loaded);
  EXPECT_EQ(loaded.entries(), list.entries());
}

TEST(FavouritesFormat, ReadingSplitsAtAnyWhiteSpaceAndTakesWordsTwoByTwo) {
  struct Case {
    std::string text;
    std::vector<Favourite> entries;
  };
  const std::vector<Case> cases{
      {"a.w3g /r/ \rb.w3g /s/ \r", {{"a.w3g", "/r/"}, {"b.w3g", "/s/"}}},
      {"  a.w3g\t/r/\r\nb.w3g\n\n/s/", {{"a.w3g", "/r/"}, {"b.w3g", "/s/"}}},
      // A last record of one word takes the folder of the record before it.
      {"a.w3g /r/ \rb.w3g", {{"a.w3g", "/r/"}, {"b.w3g", "/r/"}}},
      {"b.w3g", {{"b.w3g", "./"}}},
      // A list written on Windows keeps its backslashes.
      {"a*b.w3g D:\\My*Replays\\ \r", {{"a b.w3g", "D:\\My Replays\\"}}},
      // A zero byte separates words: no entry holds one.
      {std::string("a\0b /r/", 7), {{"a", "b"}, {"/r/", "b"}}},
      {" \r\n\t", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseFavourites(c.text), c.entries);
  }
}

TEST(FavouritesList, AnEmptyListSavesAsAnEmptyFileAndLoadsBackEmpty) {
  TempDir dir;
  FavouritesList list;
  ASSERT_TRUE(list.Save(dir.File("Fav.qvf")));
  EXPECT_TRUE(testsupport::ReadFile(dir.File("Fav.qvf")).empty());
  FavouritesList loaded;
  loaded.Add("old.w3g", "/r/");
  ASSERT_EQ(loaded.Load(dir.File("Fav.qvf")), FavouritesLoad::Loaded);
  EXPECT_TRUE(loaded.entries().empty());
}

TEST(FavouritesList, AFileThatCannotBeReadLeavesTheListAsItWas) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("folder.fav"));
  dir.WriteSparse("huge.fav", "a.w3g /r/ \r", kFavouritesFileLimit + 1, "b.w3g /r/ \r");
  struct Case {
    std::string path;
    FavouritesLoad result;
  };
  for (const Case& c : {Case{dir.File("missing.fav"), FavouritesLoad::Missing},
                        Case{dir.File("folder.fav"), FavouritesLoad::Failed},
                        Case{dir.File("huge.fav"), FavouritesLoad::TooLarge}}) {
    SCOPED_TRACE(c.path);
    FavouritesList list;
    list.Add("kept.w3g", "/r/");
    EXPECT_EQ(list.Load(c.path), c.result);
    EXPECT_EQ(list.entries(), (std::vector<Favourite>{{"kept.w3g", "/r/"}}));
  }
}

TEST(FavouritesList, ADamagedFileGivesAListOfItsWords) {
  TempDir dir;
  Bytes damaged;
  for (int i = 0; i < 4096; ++i)
    damaged.push_back(static_cast<uint8_t>((i * 7919) >> 3));
  FavouritesList list;
  ASSERT_EQ(list.Load(dir.Write("damaged.fav", damaged)), FavouritesLoad::Loaded);
  EXPECT_FALSE(list.entries().empty());
  for (const Favourite& entry : list.entries())
    EXPECT_EQ(entry.Path().find('\0'), std::string::npos);
}

TEST(FavouritesList, SavingReplacesTheFileOnlyWhenTheWriteSucceeds) {
  TempDir dir;
  const std::string path = dir.Write("list.fav", BytesOf("old.w3g /r/ \r"));
  FavouritesList list;
  list.Add("new.w3g", "/s/");
  ASSERT_TRUE(list.Save(path));
  EXPECT_EQ(Text(testsupport::ReadFile(path)), "new.w3g /s/ \r");

  // The new list cannot be written whole (the disk is full): the file stays as it was.
  list.Add("more.w3g", "/s/");
  {
    const testsupport::FileSizeLimit full(4);
    ASSERT_TRUE(full.set());
    EXPECT_FALSE(list.Save(path));
  }
  EXPECT_EQ(Text(testsupport::ReadFile(path)), "new.w3g /s/ \r");

  // A folder under the name is left alone; so is a list in a folder that does not exist.
  std::filesystem::create_directory(dir.File("folder.fav"));
  EXPECT_FALSE(list.Save(dir.File("folder.fav")));
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder.fav")));
  EXPECT_FALSE(list.Save(dir.File("no/such/folder.fav")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("no")));
}

TEST(FavouritesList, EntriesAreAppendedAndRemovedInOrder) {
  FavouritesList list;
  list.Add("a.w3g", "/r/");
  list.Add("b.w3g", "/r");   // gets its '/'
  list.Add("a.w3g", "/r/");  // duplicates are kept
  list.Add("c.w3g", "");
  EXPECT_EQ(list.entries(),
            (std::vector<Favourite>{
                {"a.w3g", "/r/"}, {"b.w3g", "/r/"}, {"a.w3g", "/r/"}, {"c.w3g", ""}}));
  EXPECT_TRUE(list.Remove(1));
  EXPECT_FALSE(list.Remove(3));
  EXPECT_EQ(list.entries(),
            (std::vector<Favourite>{{"a.w3g", "/r/"}, {"a.w3g", "/r/"}, {"c.w3g", ""}}));
  list.Clear();
  EXPECT_EQ(list.size(), 0u);
}

TEST(FavouritesList, DroppingMissingEntriesRemovesNeighboursToo) {
  TempDir dir;
  const std::string folder = dir.path() + "/";
  dir.Write("one.w3g", {});
  dir.Write("four.w3g", {});
  std::filesystem::create_directory(dir.File("folder.w3g"));
  FavouritesList list;
  list.Add("one.w3g", folder);
  list.Add("two.w3g", folder);
  list.Add("three.w3g", folder);
  list.Add("four.w3g", folder);
  list.Add("folder.w3g", folder);
  EXPECT_EQ(list.DropMissing(), (std::vector<size_t>{1, 2, 4}));
  EXPECT_EQ(list.entries(), (std::vector<Favourite>{{"one.w3g", folder}, {"four.w3g", folder}}));
}

TEST(FavouritesList, AnEntryFromADialogEqualsOneFromTheBrowser) {
  const Favourite chosen = FavouriteOfPath("/r/My Replays/a b.w3g");
  EXPECT_EQ(chosen, (Favourite{"a b.w3g", "/r/My Replays/"}));
  FavouritesList list;
  list.Add("a b.w3g", "/r/My Replays/");
  EXPECT_EQ(FormatFavourites({chosen}), FormatFavourites(list.entries()));
  // The browser's ".." row: the entry leads to the browser folder followed by "..".
  list.Add("..", "/r/My Replays/");
  EXPECT_EQ(list.at(1).Path(), "/r/My Replays/..");
}

TEST(FavouritesList, ASavedNameWithoutExtensionGetsOne) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"/r/mine", "/r/mine.fav"},     {"mine", "mine.fav"},
      {"/r.d/mine", "/r.d/mine.fav"}, {"/r/mine.fav", "/r/mine.fav"},
      {"/r/mine.txt", "/r/mine.txt"}, {"/r/.hidden", "/r/.hidden.fav"},
  };
  for (const auto& [typed, written] : cases)
    EXPECT_EQ(WithDefaultExtension(typed, ".fav"), written) << typed;
}

}  // namespace
