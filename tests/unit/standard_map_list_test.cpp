// The list of the game's own maps: the delivered file and the look-up.
#include "services/standard_map_list.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "support/corpus.h"
#include "support/temp_dir.h"

namespace {

using testsupport::Bytes;
using testsupport::TempDir;

// The list file in the source tree, which the tests compare with the program folder's copy and
// with the corpus replays.
const std::string kDelivered = std::string(QUORVEL_SOURCE_DIR) + "/data/StandartMaps.qvh";

// Writes the text as the list file in dir and loads it, so each test states its file contents
// literally.
StandardMapList ListOf(const TempDir& dir, const std::string& text) {
  StandardMapList list;
  list.Load(dir.Write("StandartMaps.qvh", Bytes(text.begin(), text.end())));
  return list;
}

// The unsigned char cast keeps bytes above 127 within the range std::tolower accepts.
std::string Lower(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Whether `map` is a path the game's own melee maps have: "(N)Name.w3m" directly in Maps (the
// first game's), "(N)Name.w3x" in Maps\FrozenThrone or its Community folder (the expansion's),
// whatever the separators and letter case the version stored.
bool IsStandardMapPath(const std::string& map) {
  // Worked example: "Maps/1.29\\(4)TurtleRock.w3x" splits into maps, 1.29 and (4)turtlerock.w3x.
  // Its one folder is not frozenthrone, so the result is false.
  std::vector<std::string> parts;
  std::string part;
  // The appended separator flushes the last part, and empty parts from doubled or leading
  // separators are dropped.
  for (const char c : map + "\\") {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(Lower(part));
      part.clear();
    } else {
      part += c;
    }
  }
  if (parts.size() < 2 || parts.front() != "maps") return false;
  const std::string& name = parts.back();
  // Eight characters is the shortest name with "(N)", one letter and a four-character extension,
  // such as "(2)a.w3m".
  if (name.size() < 8 || name[0] != '(' || !std::isdigit(static_cast<unsigned char>(name[1])))
    return false;
  const std::string extension = name.substr(name.size() - 4);
  const std::vector<std::string> folders(parts.begin() + 1, parts.end() - 1);
  // A name directly under Maps must be .w3m; any folder between demands .w3x.
  if (folders.empty()) return extension == ".w3m";
  return extension == ".w3x" && folders[0] == "frozenthrone" &&
         (folders.size() == 1 || (folders.size() == 2 && folders[1] == "community"));
}

// Strictly increasing order also rules out duplicates. The look-up depends on this order, as
// AnEntryAfterAGreaterOneIsNotFound shows.
TEST(StandardMapList, TheDeliveredListIsInByteOrder) {
  StandardMapList list;
  list.Load(kDelivered);
  const std::vector<std::string>& entries = list.entries();
  ASSERT_FALSE(entries.empty());
  for (size_t i = 1; i < entries.size(); ++i)
    EXPECT_LT(entries[i - 1], entries[i]) << "entry " << i;
  for (const std::string& entry : entries) {
    EXPECT_LE(entry.size(), kStandardMapEntryLimit);
    EXPECT_TRUE(IsStandardMapPath(entry)) << entry;
    EXPECT_TRUE(list.IsStandardMap(entry)) << entry;
  }
  EXPECT_TRUE(list.IsStandardMap("Maps\\FrozenThrone\\(2)EchoIsles.w3x"));
  EXPECT_TRUE(list.IsStandardMap("Maps\\FrozenThrone\\(4)TwistedMeadows.w3x"));
}

TEST(StandardMapList, TheProgramFolderHasTheDeliveredList) {
  StandardMapList delivered;
  delivered.Load(kDelivered);
  StandardMapList program;
  program.Load(std::string(QUORVEL_PROGRAM_DIR) + "/" + kStandardMapsFileName);
  EXPECT_EQ(program.entries(), delivered.entries());
}

// Only replay maps with a standard path are checked. The set being non-empty proves the check ran
// at least once.
TEST(StandardMapList, TheStandardMapsOfTheCorpusReplaysAreListed) {
  const std::vector<testsupport::CorpusReplay> replays = testsupport::CorpusReplays();
  if (replays.empty()) GTEST_SKIP() << "the corpus folder ../shared/corpus is absent";
  StandardMapList list;
  list.Load(kDelivered);
  std::set<std::string> standard;
  for (const testsupport::CorpusReplay& replay : replays) {
    if (!IsStandardMapPath(replay.map)) continue;
    standard.insert(replay.map);
    EXPECT_TRUE(list.IsStandardMap(replay.map)) << replay.map << " (" << replay.file << ")";
  }
  EXPECT_FALSE(standard.empty());
  // Custom and downloaded maps, and copies in folders of their own, are not the game's.
  for (const char* map :
       {"Maps\\Download\\(2)Amazonia.w3x", "Maps\\(2)Dalaran.w3x", "Maps/1.29\\(4)TurtleRock.w3x",
        "Maps\\w3arena\\w3arena__amazonia__v3.w3x"})
    EXPECT_FALSE(list.IsStandardMap(map)) << map;
}

// "(2)" sorts before "(4)", so EchoIsles breaks the order behind TurtleRock and is not found.
// MarketSquare's "(8)" is greater than both, so it is found.
TEST(StandardMapList, AnEntryAfterAGreaterOneIsNotFound) {
  TempDir dir;
  const StandardMapList list =
      ListOf(dir,
             "Maps\\FrozenThrone\\(4)TurtleRock.w3x\nMaps\\FrozenThrone\\(2)EchoIsles.w3x\n"
             "Maps\\FrozenThrone\\(8)MarketSquare.w3x\n");
  EXPECT_TRUE(list.IsStandardMap("Maps\\FrozenThrone\\(4)TurtleRock.w3x"));
  // Listed after the greater TurtleRock.
  EXPECT_FALSE(list.IsStandardMap("Maps\\FrozenThrone\\(2)EchoIsles.w3x"));
  // Listed after smaller entries only.
  EXPECT_TRUE(list.IsStandardMap("Maps\\FrozenThrone\\(8)MarketSquare.w3x"));
}

// Spaces, tabs and CRLF separate words, and blank lines add nothing. The look-up neither trims nor
// folds letter case or separators.
TEST(StandardMapList, LookUpIsExact) {
  TempDir dir;
  const StandardMapList list =
      ListOf(dir, " Maps\\(2)HillsOfGlory.w3m\t\tMaps\\FrozenThrone\\(2)EchoIsles.w3x\r\n\r\n");
  EXPECT_EQ(list.entries(), (std::vector<std::string>{"Maps\\(2)HillsOfGlory.w3m",
                                                      "Maps\\FrozenThrone\\(2)EchoIsles.w3x"}));
  struct Case {
    const char* map;
    bool standard;
  };
  const Case cases[] = {
      {"Maps\\FrozenThrone\\(2)EchoIsles.w3x", true},
      {"Maps\\(2)HillsOfGlory.w3m", true},
      {"maps\\frozenthrone\\(2)echoisles.w3x", false},  // letter case counts
      {"Maps/FrozenThrone/(2)EchoIsles.w3x", false},    // so do the separators
      {"Maps\\FrozenThrone\\(2)EchoIsles", false},
      {"", false},
      {"NULL", false},  // no end mark is a map
      {"Maps\\(2)HillsOfGlory.w3m ", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(list.IsStandardMap(c.map), c.standard) << c.map;
}

// Load replaces the earlier contents: after the missing file, the previously loaded entry is gone.
TEST(StandardMapList, AMissingFileListsNothing) {
  TempDir dir;
  StandardMapList list = ListOf(dir, "Maps\\(2)HillsOfGlory.w3m");
  list.Load(dir.File("missing.qvh"));
  EXPECT_TRUE(list.entries().empty());
  EXPECT_FALSE(list.IsStandardMap("Maps\\(2)HillsOfGlory.w3m"));
  list.Load(dir.path());  // a folder is no list either
  EXPECT_TRUE(list.entries().empty());
}

// A word of exactly kStandardMapEntryLimit characters is kept; one character longer is dropped
// whole.
TEST(StandardMapList, OverlongWordsAndTheReadLimit) {
  TempDir dir;
  const std::string longest(kStandardMapEntryLimit, 'a');
  const StandardMapList list = ListOf(dir, "Maps\\(2)A.w3m " + longest + "b " + longest + " z");
  EXPECT_EQ(list.entries(), (std::vector<std::string>{"Maps\\(2)A.w3m", longest, "z"}));

  // A file over the limit: what is read before it counts, the word cut there does not.
  StandardMapList large;
  // The sparse file puts the third word after kStandardMapsFileLimit bytes, so only the two words
  // before the limit are listed.
  large.Load(dir.WriteSparse("large.qvh", "Maps\\(2)A.w3m Maps\\(2)B.w3m ",
                             kStandardMapsFileLimit + 10, " Maps\\(2)C.w3m"));
  EXPECT_EQ(large.entries(), (std::vector<std::string>{"Maps\\(2)A.w3m", "Maps\\(2)B.w3m"}));
}

}  // namespace
