// Names the program makes for files: the one check of them, unique names, paths.
#include "services/file_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/temp_dir.h"

namespace {

// Joins `times` copies of `text`. A count of zero or less gives an empty string. It is used to
// build names of an exact byte length from multi-byte characters.
std::string Repeat(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i)
    repeated += text;
  return repeated;
}

// Each name is paired with the one problem the check reports, and IsAcceptableFileName must agree,
// true exactly when that problem is None. "../b.w3g" and "/" report Slash, not DotName, so a slash
// wins over the dot rule. "...w3g" and ".w3g" pass this general check and are refused only by the
// replay check below. The NUL case needs the length constructor, because a char literal would stop
// at its first NUL. Length counts bytes: "Ж" is two bytes in UTF-8, so 127 repeats make 254 bytes
// and pass, while 128 repeats make 256 and fail, just as 255 'a' pass and 256 do not.
TEST(FileNames, TheCheckOfAMadeName) {
  const struct {
    std::string name;
    FileNameProblem problem;
  } cases[] = {
      {"[05.03.2026]A (Orc)-vs-B (Hum)_(2)EchoIsles[1.22].w3g", FileNameProblem::None},
      {"Orc && Human-vs-Undead && NightElf", FileNameProblem::None},
      {"Не определено", FileNameProblem::None},
      {"...w3g", FileNameProblem::None},
      {".w3g", FileNameProblem::None},
      {"", FileNameProblem::Empty},
      {".", FileNameProblem::DotName},
      {"..", FileNameProblem::DotName},
      {"a/b.w3g", FileNameProblem::Slash},
      {"../b.w3g", FileNameProblem::Slash},
      {"/", FileNameProblem::Slash},
      {"a\\b", FileNameProblem::RefusedCharacter},
      {"0:7:5", FileNameProblem::RefusedCharacter},
      {"a*", FileNameProblem::RefusedCharacter},
      {"a?", FileNameProblem::RefusedCharacter},
      {"\"a\"", FileNameProblem::RefusedCharacter},
      {"<a>", FileNameProblem::RefusedCharacter},
      {"a|b", FileNameProblem::RefusedCharacter},
      {"line\r\nbreak", FileNameProblem::RefusedCharacter},
      {std::string("nul\0byte", 8), FileNameProblem::RefusedCharacter},
      {"\x1f", FileNameProblem::RefusedCharacter},
      {std::string(255, 'a'), FileNameProblem::None},
      {std::string(256, 'a'), FileNameProblem::TooLong},
      // Bytes count, not characters.
      {Repeat("Ж", 127), FileNameProblem::None},
      {Repeat("Ж", 128), FileNameProblem::TooLong},
  };
  for (const auto& c : cases) {
    // The name is streamed with each failure so the failing row can be found in the table.
    EXPECT_EQ(CheckFileName(c.name), c.problem) << c.name;
    EXPECT_EQ(IsAcceptableFileName(c.name), c.problem == FileNameProblem::None) << c.name;
  }
}

// A replay's new name must be one the listings still take: visible and ending in ".w3g".
TEST(FileNames, TheCheckOfAReplayName) {
  // The replay check runs the general checks first, so "" is still Empty and '/' or ':' still fail
  // as before. "A.W3G" passes, so the suffix is matched without regard to case. Only the last
  // suffix counts, so "x.w3g.txt" fails. "w3g" without a dot is NotReplay. A leading dot gives
  // Hidden even when the rest is just "..w3g".
  const struct {
    std::string name;
    FileNameProblem problem;
  } cases[] = {
      {"a.w3g", FileNameProblem::None},         {"A.W3G", FileNameProblem::None},
      {"...w3g", FileNameProblem::Hidden},      {".w3g", FileNameProblem::Hidden},
      {".hidden.w3g", FileNameProblem::Hidden}, {"x", FileNameProblem::NotReplay},
      {"x1", FileNameProblem::NotReplay},       {"x.w3g.txt", FileNameProblem::NotReplay},
      {"w3g", FileNameProblem::NotReplay},      {"", FileNameProblem::Empty},
      {"a/b.w3g", FileNameProblem::Slash},      {"a:b.w3g", FileNameProblem::RefusedCharacter},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckReplayFileName(c.name), c.problem) << c.name;
    EXPECT_EQ(IsAcceptableReplayName(c.name), c.problem == FileNameProblem::None) << c.name;
  }
}

// Only the characters the name check refuses become '-': slash, colon, backslash, * ? " < > | and
// the tab. Dots, spaces and Cyrillic letters pass unchanged, so a date or a time keeps its digits
// and separators' places.
TEST(FileNames, TextsMadeFitForANameKeepTheirShape) {
  EXPECT_EQ(NameSafeText("12/13/26"), "12-13-26");
  EXPECT_EQ(NameSafeText("1:02:05"), "1-02-05");
  EXPECT_EQ(NameSafeText("a\\b*c?d\"e<f>g|h\ti"), "a-b-c-d-e-f-g-h-i");
  EXPECT_EQ(NameSafeText("05.03.2026 Ж"), "05.03.2026 Ж");
}

TEST(FileNames, UniqueNamesCountOnBeforeTheSuffix) {
  std::set<std::string> taken;
  // The lambda holds `taken` by reference, so each later assignment to `taken` changes what it
  // reports without building a new one.
  const auto exists = [&](const std::string& path) { return taken.count(path) > 0; };
  EXPECT_EQ(UniqueName("/r/name.w3g", exists), "/r/name.w3g");
  taken = {"/r/name.w3g"};
  // The counter starts at 1 and goes up by one. With name and name1 to name9 all taken, the first
  // free one is name10.
  EXPECT_EQ(UniqueName("/r/name.w3g", exists), "/r/name1.w3g");
  for (int n = 1; n <= 9; ++n)
    taken.insert("/r/name" + std::to_string(n) + ".w3g");
  EXPECT_EQ(UniqueName("/r/name.w3g", exists), "/r/name10.w3g");
  // A name that ends in digits keeps them; one without the suffix is counted at its end.
  taken = {"/r/game1.w3g"};
  // "game1.w3g" taken gives "game11.w3g", not "game2.w3g": the counter is appended after the
  // existing digits.
  EXPECT_EQ(UniqueName("/r/game1.w3g", exists), "/r/game11.w3g");
  taken = {"/r/abc"};
  EXPECT_EQ(UniqueName("/r/abc", exists), "/r/abc1");
}

// This is the same counting against a real folder through the overload without an `exists`
// argument. With name and name1 on disk the answer is name2, and a free name comes back unchanged.
TEST(FileNames, UniqueNamesInARealFolder) {
  testsupport::TempDir dir;
  dir.Write("name.w3g", {});
  dir.Write("name1.w3g", {});
  EXPECT_EQ(UniqueName(dir.File("name.w3g")), dir.File("name2.w3g"));
  EXPECT_EQ(UniqueName(dir.File("other.w3g")), dir.File("other.w3g"));
}

// JoinPath adds a slash only when the folder does not already end in one, and an empty folder
// gives the bare name. SplitPath keeps "/" as the folder of a file at the root, gives an empty
// folder for a bare name, and gives an empty name for a path ending in a slash.
TEST(FileNames, JoinAndSplit) {
  EXPECT_EQ(JoinPath("/r", "a.w3g"), "/r/a.w3g");
  EXPECT_EQ(JoinPath("/r/", "a.w3g"), "/r/a.w3g");
  EXPECT_EQ(JoinPath("", "a.w3g"), "a.w3g");
  const struct {
    std::string path, folder, name;
  } cases[] = {
      {"/r/old/a.w3g", "/r/old", "a.w3g"},
      {"/a.w3g", "/", "a.w3g"},
      {"a.w3g", "", "a.w3g"},
      {"/r/", "/r", ""},
  };
  for (const auto& c : cases) {
    const PathParts parts = SplitPath(c.path);
    EXPECT_EQ(parts.folder, c.folder) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
  }
}

}  // namespace
