// Sorting replays into subfolders, on writer-made replays in real temporary folders.
#include "services/replay_sort.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/nonregular_files.h"
#include "support/services_fixture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;
using testsupport::GameOf;
using testsupport::HeaderOf;
using testsupport::QuietLabel;
using testsupport::ReadFile;

// A 2 vs 2 game of 1.22 on Echo Isles with an observer, made by "Maker".
testsupport::GameBuilder TwoVersusTwo() {
  // Each player is given as name, team and race flag. Teams 0 and 1 make the race line "Orc &&
  // Human-vs-Undead && NightElf" checked below. W on team 12 stays out of that line in this
  // version, yet all five count as players ("NumPlayers 5").
  testsupport::GameBuilder game =
      GameOf({{"A", 0, 0x02}, {"B", 0, 0x01}, {"C", 1, 0x08}, {"D", 1, 0x04}, {"W", 12, 0x20}});
  game.creator = "Maker";
  return game;
}

// Sets the last-write time of `path` to `day` at noon, local time.
void SetFileDay(const std::string& path, const CalendarDate& day) {
  // Noon keeps the day unchanged under a shift of a few hours. tm_year counts from 1900 and tm_mon
  // from 0, so month M is stored as M - 1.
  std::tm noon{};
  noon.tm_year = day.year - 1900;
  noon.tm_mon = day.month - 1;
  noon.tm_mday = day.day;
  noon.tm_hour = 12;
  // -1 lets mktime decide whether daylight saving time applies on that day.
  noon.tm_isdst = -1;
  // UTIME_OMIT in the first entry leaves the access time alone; the second entry sets the
  // modification time in whole seconds.
  const timespec times[2] = {{0, UTIME_OMIT}, {std::mktime(&noon), 0}};
  // Flags 0 follow a symbolic link, so the date lands on the link's target.
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class ReplaySortTest : public testsupport::ServicesTest {
 protected:
  // Writes `game` as "replays/game.w3g" and opens it in the main context.
  void Open(const testsupport::GameBuilder& game, const testsupport::ReplayHeader& header) {
    // The date set here is what the file-date criterion reads back as its subfolder name in the
    // cases below.
    Folder("replays");
    replay_ = WriteGame("replays/game.w3g", game, header);
    SetFileDay(replay_, {2024, 7, 14});
    ASSERT_TRUE(QuickOpen(main_, replay_));
  }
  // Full path of the replay last written by Open. Later steps check whether it is gone or still
  // there.
  std::string replay_;
};

// One parameter row: a criterion number and the subfolder the replay should land in.
struct CriterionCase {
  int32_t criterion;
  std::string subfolder;  // "" for none: the replay goes into the sort folder itself
};

// Lets gtest print a failing case as its criterion and subfolder instead of raw bytes.
void PrintTo(const CriterionCase& c, std::ostream* out) {
  *out << "criterion " << c.criterion << " -> '" << c.subfolder << "'";
}

class SortCriterionTest : public ReplaySortTest,
                          public ::testing::WithParamInterface<CriterionCase> {};

TEST_P(SortCriterionTest, TheReplayGoesIntoTheSubfolderOfTheCriterion) {
  const CriterionCase& c = GetParam();
  // The full race style decides the words of criterion 7's subfolder.
  main_.Property->Quorvel_TagPlayersName = kRaceLabelFull;
  // Sorting goes under this folder, and each case's subfolder, if any, is made inside it.
  main_.Property->Sort_Directory = Folder("sorted");
  Open(TwoVersusTwo(), HeaderOf(22));
  // The bytes are read before the move so the moved file can be compared byte for byte.
  const Bytes bytes = ReadFile(replay_);
  // Criteria 0, 10 and -1 give no subfolder, so the target is the sort folder itself. The file
  // still counts as moved.
  const std::string folder =
      c.subfolder.empty() ? dir_.File("sorted") : dir_.File("sorted/" + c.subfolder);
  const SortResult result = SortFile(main_, dir_.File("replays"), "game.w3g", c.criterion);
  EXPECT_EQ(result.status, SortStatus::Moved);
  EXPECT_EQ(result.subfolder.value_or(""), c.subfolder);
  EXPECT_EQ(result.target, folder + "/game.w3g");
  EXPECT_FALSE(fs::exists(replay_));
  EXPECT_EQ(ReadFile(folder + "/game.w3g"), bytes);
  // Sorting a single file that opened cleanly asks the user nothing.
  EXPECT_TRUE(prompter_.asked.empty());
}

// Criterion numbers follow the order of SortCriterionCaptions, and 10 and -1 lie outside it.
// Criterion 8 turns each slash of the map path into an underscore.
INSTANTIATE_TEST_SUITE_P(
    EveryCriterion, SortCriterionTest,
    ::testing::Values(CriterionCase{0, ""}, CriterionCase{1, "14.07.2024"},
                      CriterionCase{2, "05.03.2026"}, CriterionCase{3, "NumPlayers 5"},
                      CriterionCase{4, "Orc"}, CriterionCase{5, "Human"}, CriterionCase{6, "Maker"},
                      CriterionCase{7, "Orc && Human-vs-Undead && NightElf"},
                      CriterionCase{8, "Maps_FrozenThrone_(2)EchoIsles.w3x"},
                      CriterionCase{9, "1.22"}, CriterionCase{10, ""}, CriterionCase{-1, ""}));

TEST_F(ReplaySortTest, TheRaceLineInEveryLabelStyleLeavesThePlayerEntriesAlone) {
  Open(TwoVersusTwo(), HeaderOf(22));
  // Copied before the loop, so the test can show that building the race line in any style leaves
  // the player entries unchanged.
  const auto entries = main_.TeamPlayers;
  const struct {
    int32_t style;
    const char* line;
  } cases[] = {
      {kRaceLabelFull, "Orc && Human-vs-Undead && NightElf"},
      {kRaceLabelShort, "Orc && Hum-vs-Und && Elf"},
      {kRaceLabelLetter, "O && H-vs-U && N"},
  };
  for (const auto& c : cases) {
    main_.Property->Quorvel_TagPlayersName = c.style;
    // The three styles differ only in how a race is named. "&&" between teammates and "-vs-"
    // between teams stay the same.
    EXPECT_EQ(RaceLine(main_), c.line);
    // kSortRaces uses this same line as its subfolder name.
    EXPECT_EQ(SortSubfolder(main_, replay_, kSortRaces).value_or(""), c.line);
  }
  EXPECT_EQ(main_.TeamPlayers, entries);
}

TEST_F(ReplaySortTest, FromVersion129TheRaceLineHasTeam12AndNotTheObservers) {
  // Version 31 with build 6072 counts as 1.29 or later. There team 12 holds a player and the
  // observer sits on team 24.
  testsupport::ReplayHeader header = HeaderOf(31);
  header.buildNumber = 6072;
  Open(GameOf({{"A", 12, 0x02}, {"B", 1, 0x08}, {"W", 24, 0x20}}), header);
  main_.Property->Quorvel_TagPlayersName = kRaceLabelFull;
  // A, an Orc on team 12, comes after B, an Undead on team 1, so the teams are ordered by their
  // number.
  EXPECT_EQ(RaceLine(main_), "Undead-vs-Orc");
}

TEST_F(ReplaySortTest, TheRaceCriteriaNeedAResultThatDidNotFail) {
  // 1.7 is older than the library reads: ParseReplay fails.
  Open(TwoVersusTwo(), HeaderOf(7));
  ASSERT_TRUE(main_.ParseFailed);
  // Each race criterion reads the parsed players, so after a failed parse none of them gives a
  // subfolder.
  for (const int32_t criterion : {kSortFirstRace, kSortSecondRace, kSortRaces})
    EXPECT_FALSE(SortSubfolder(main_, replay_, criterion)) << criterion;
  // The version comes from the header alone, so it still gives a subfolder after the failed parse.
  EXPECT_EQ(SortSubfolder(main_, replay_, kSortVersion).value_or(""), "1.7");

  main_.ParseFailed = false;  // a quick open leaves clearing it to its caller
  Open(GameOf({{"A", 0, 0x02}}), HeaderOf(22));
  EXPECT_EQ(SortSubfolder(main_, replay_, kSortFirstRace).value_or(""), "Orc");
  // With one player there is no second race, so there is no subfolder.
  EXPECT_FALSE(SortSubfolder(main_, replay_, kSortSecondRace));  // one player only
}

TEST_F(ReplaySortTest, CriteriaThatReadTheResultGiveNothingWithoutOne) {
  Open(TwoVersusTwo(), HeaderOf(22));
  // ReleaseResult drops the parsed result while the header stays.
  ReleaseResult(main_);
  for (const int32_t criterion :
       {kSortPlayerCount, kSortFirstRace, kSortSecondRace, kSortCreator, kSortRaces, kSortMapName})
    EXPECT_FALSE(SortSubfolder(main_, replay_, criterion)) << criterion;
  // Only the version, taken from the header, still gives a subfolder.
  EXPECT_EQ(SortSubfolder(main_, replay_, kSortVersion).value_or(""), "1.22");
}

TEST(SortSubfolderOfARecord, NoPlayersGoIntoNotDetermined) {
  // A bare context built by hand, with just Info and IsParsed set, which is enough for the
  // player-count criterion.
  TQuorvel_Is_Here context;
  GeneralInfo info{};
  context.Info = &info;
  context.IsParsed = true;
  // Zero and negative counts both go into the same "not determined" subfolder rather than
  // "NumPlayers 0".
  for (const int32_t count : {0, -1}) {
    info.PlayerCount = count;
    EXPECT_EQ(SortSubfolder(context, "", kSortPlayerCount).value_or(""), "Не определено");
  }
  info.PlayerCount = 12;
  EXPECT_EQ(SortSubfolder(context, "", kSortPlayerCount).value_or(""), "NumPlayers 12");
  // info is declared after context, so it goes out of scope first. Clearing both leaves the
  // context no pointer to it.
  context.Info = nullptr;
  context.IsParsed = false;
}

// A path that does not exist has no date to read. The sort falls back to the day zero shown here
// and tells the user once, under the program's caption.
TEST_F(ReplaySortTest, AnUnreadableFileDateIsTheDayZero) {
  TQuorvel_Is_Here context;
  context.Prompts = &prompter_;
  EXPECT_EQ(SortSubfolder(context, dir_.File("missing.w3g"), kSortFileDate).value_or(""),
            "30.12.1899");
  ASSERT_EQ(prompter_.asked.size(), 1u);
  EXPECT_EQ(prompter_.asked[0].text, "не могу прочитать дату файла");
  EXPECT_EQ(prompter_.asked[0].caption, "Quorvel");
}

// A pipe, folder, socket or device under a replay's name is no replay to sort, and its date is
// read from no open that could wait on it.
TEST_F(ReplaySortTest, NonRegularFilesAreNotSorted) {
  // Nothing may land here; the check at the end finds the folder empty.
  main_.Property->Sort_Directory = Folder("sorted");
  for (const testsupport::NonRegularFile& odd :
       testsupport::MakeNonRegularFiles(Folder("odd"), "game.w3g")) {
    SCOPED_TRACE(odd.label);
    // SplitPath yields the folder and name that SortFile takes as separate arguments.
    const PathParts parts = SplitPath(odd.path);
    // Each odd entry counts as not found, even with the today criterion, whose subfolder comes
    // from no file.
    EXPECT_EQ(SortFile(main_, parts.folder, parts.name, kSortToday).status, SortStatus::NotFound);
    // Cleared so that each kind is checked for exactly its own single message.
    prompter_.asked.clear();
    EXPECT_EQ(SortSubfolder(main_, odd.path, kSortFileDate).value_or(""), "30.12.1899");
    EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{"не могу прочитать дату файла"});
    // The entry is still the same non-regular node afterwards, so neither call replaced it.
    EXPECT_TRUE(testsupport::IsStillNonRegular(odd.path));
  }
  EXPECT_TRUE(fs::is_empty(dir_.File("sorted")));
}

// A link is sorted as the replay it leads to, and still leads to it from the subfolder: one with a
// relative target is made anew there.
TEST_F(ReplaySortTest, ALinkStillLeadsToItsReplayAfterTheSort) {
  // With no sort folder, the subfolders are made beside the replays.
  main_.Property->Sort_Directory.clear();
  Folder("kept");
  Folder("replays");
  WriteGame("kept/a.w3g", TwoVersusTwo(), HeaderOf(22));
  // Seen from replays/, this relative target reaches kept/a.w3g one level up.
  fs::create_symlink("../kept/a.w3g", dir_.File("replays/relative.w3g"));
  fs::create_symlink(dir_.File("kept/a.w3g"), dir_.File("replays/absolute.w3g"));
  QuietLabel label;
  // kept/ lies outside the sorted folder, so only the two links are sorted, each as the 1.22
  // replay it leads to.
  const std::vector<SortResult> results =
      SortFolder(main_, dir_.File("replays"), kSortVersion, label);
  ASSERT_EQ(results.size(), 2u);
  for (const char* name : {"relative.w3g", "absolute.w3g"}) {
    const std::string moved = dir_.File(std::string("replays/1.22/") + name);
    EXPECT_TRUE(fs::is_symlink(moved)) << name;
    EXPECT_TRUE(fs::equivalent(moved, dir_.File("kept/a.w3g"))) << name;
    // symlink_status looks at the link itself, so even a dangling link left behind would count as
    // still there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir_.File(std::string("replays/") + name)))) << name;
  }
  // One folder deeper, the relative target gains one more "../". The absolute link keeps its
  // target unchanged.
  EXPECT_EQ(fs::read_symlink(dir_.File("replays/1.22/relative.w3g")), "../../kept/a.w3g");
}

TEST_F(ReplaySortTest, WithoutTheSortFolderTheSubfoldersAreMadeBesideTheReplay) {
  // A sort folder that does not exist is not created; the subfolder goes beside the replay
  // instead.
  main_.Property->Sort_Directory = dir_.File("no-such-folder");
  testsupport::GameBuilder game = TwoVersusTwo();
  game.mapPath = "Maps/FrozenThrone/(6)StranglethornVale.w3x";
  Open(game, HeaderOf(22));
  const SortResult result = SortFile(main_, dir_.File("replays"), "game.w3g", kSortMapName);
  EXPECT_EQ(result.status, SortStatus::Moved);
  // Each slash of the map path has become an underscore in the subfolder name.
  EXPECT_TRUE(fs::exists(dir_.File("replays/Maps_FrozenThrone_(6)StranglethornVale.w3x/game.w3g")));
  EXPECT_FALSE(fs::exists(dir_.File("no-such-folder")));
}

TEST_F(ReplaySortTest, AnExistingTargetIsNeverReplaced) {
  Open(TwoVersusTwo(), HeaderOf(22));
  const Bytes mine = ReadFile(replay_);
  Folder("replays/1.22");
  // A file with the replay's name already sits in the target subfolder, holding other bytes.
  const std::string other = dir_.Write("replays/1.22/game.w3g", Bytes{'o', 't', 'h', 'e', 'r'});
  // Plan and Move both stop at the existing file and name it as the target.
  for (const SortMode mode : {SortMode::Plan, SortMode::Move}) {
    const SortResult result = SortFile(main_, dir_.File("replays"), "game.w3g", kSortVersion, mode);
    EXPECT_EQ(result.status, SortStatus::TargetExists);
    EXPECT_EQ(result.target, other);
  }
  // Neither the replay nor the existing file has changed.
  EXPECT_EQ(ReadFile(replay_), mine);
  EXPECT_EQ(ReadFile(other), (Bytes{'o', 't', 'h', 'e', 'r'}));
}

TEST_F(ReplaySortTest, ASubfolderNameThatNoFileNameMayBeLeavesTheReplayInPlace) {
  // Each creator name is one that no file name may be, and the expected problem says why.
  // "../escaped" is reported as Slash, not DotName.
  const struct {
    const char* creator;
    FileNameProblem problem;
  } cases[] = {
      {"../escaped", FileNameProblem::Slash},    {"a/b", FileNameProblem::Slash},
      {"..", FileNameProblem::DotName},          {"what?", FileNameProblem::RefusedCharacter},
      {"C:", FileNameProblem::RefusedCharacter}, {"tab\there", FileNameProblem::RefusedCharacter},
  };
  for (const auto& c : cases) {
    testsupport::GameBuilder game = TwoVersusTwo();
    game.creator = c.creator;
    Open(game, HeaderOf(22));
    const SortResult result = SortFile(main_, dir_.File("replays"), "game.w3g", kSortCreator);
    EXPECT_EQ(result.status, SortStatus::RefusedName) << c.creator;
    EXPECT_EQ(result.problem, c.problem) << c.creator;
    EXPECT_TRUE(fs::exists(replay_)) << c.creator;
    // No folder was made, here or where the name leads.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.File("replays")), {}), 1) << c.creator;
    // Nor was a folder made where "../escaped" would lead.
    EXPECT_FALSE(fs::exists(dir_.File("escaped"))) << c.creator;
  }
}

TEST_F(ReplaySortTest, WithoutASubfolderAndASortFolderTheReplayStaysWhereItIs) {
  Open(GameOf({{"A", 0, 0x02}}), HeaderOf(22));
  // A single player gives no second race, so there is no subfolder to move into.
  const SortResult result = SortFile(main_, dir_.File("replays"), "game.w3g", kSortSecondRace);
  EXPECT_EQ(result.status, SortStatus::InPlace);
  EXPECT_FALSE(result.subfolder);
  EXPECT_TRUE(fs::exists(replay_));
}

TEST_F(ReplaySortTest, APlanMovesNothingAndNamesTheTargetOfTheMove) {
  Open(TwoVersusTwo(), HeaderOf(22));
  // Plan mode works out the target without touching the disk.
  const SortResult plan =
      SortFile(main_, dir_.File("replays"), "game.w3g", kSortVersion, SortMode::Plan);
  EXPECT_EQ(plan.status, SortStatus::Planned);
  EXPECT_TRUE(fs::exists(replay_));
  EXPECT_FALSE(fs::exists(dir_.File("replays/1.22")));
  const SortResult move = SortFile(main_, dir_.File("replays"), "game.w3g", kSortVersion);
  EXPECT_EQ(move.status, SortStatus::Moved);
  // The move goes exactly where the plan said it would.
  EXPECT_EQ(move.target, plan.target);
  EXPECT_TRUE(fs::exists(plan.target));
}

TEST_F(ReplaySortTest, SortCurrentUsesTheConfiguredCriterion) {
  // SortCurrent takes its criterion from Quorvel_TypeSort; five players give "NumPlayers 5".
  main_.Property->Quorvel_TypeSort = kSortPlayerCount;
  Open(TwoVersusTwo(), HeaderOf(22));
  EXPECT_EQ(SortCurrent(main_).status, SortStatus::Moved);
  EXPECT_TRUE(fs::exists(dir_.File("replays/NumPlayers 5/game.w3g")));
  // The file has gone: a second sort finds nothing.
  EXPECT_EQ(SortCurrent(main_).status, SortStatus::NotFound);
}

TEST_F(ReplaySortTest, TheFolderSortTakesTheReplaysOfTheFolderOnly) {
  const std::string folder = Folder("replays/old");
  WriteGame("replays/a.w3g", TwoVersusTwo(), HeaderOf(22));
  WriteGame("replays/b.w3g", TwoVersusTwo(), HeaderOf(26));
  WriteGame("replays/old/c.w3g", TwoVersusTwo(), HeaderOf(22));
  // A file with a replay's extension but not a replay's content gives an Unreadable result and
  // stays where it is.
  dir_.Write("replays/damaged.w3g", Bytes{'W', 'a', 'r', 'c', 'r', 'a', 'f', 't'});
  // Not a .w3g file, so it is neither sorted nor given a result.
  dir_.Write("replays/notes.txt", Bytes{'x'});
  QuietLabel label;
  std::vector<SortResult> results = SortFolder(main_, dir_.File("replays"), kSortVersion, label);
  // Sorted by source path so the checks below do not depend on the order in which the folder is
  // listed.
  std::sort(results.begin(), results.end(),
            [](const SortResult& a, const SortResult& b) { return a.source < b.source; });
  // The three results are a, b and damaged. c in old/ and notes.txt give none.
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].status, SortStatus::Moved);
  EXPECT_EQ(results[0].target, dir_.File("replays/1.22/a.w3g"));
  EXPECT_EQ(results[1].status, SortStatus::Moved);
  EXPECT_EQ(results[1].target, dir_.File("replays/1.26/b.w3g"));
  EXPECT_EQ(results[2].status, SortStatus::Unreadable);
  EXPECT_EQ(results[2].source, dir_.File("replays/damaged.w3g"));
  // What the open would have told stays with its replay.
  EXPECT_EQ(results[2].messages, std::vector<std::string>{"Не удается распаковать w3g файл"});
  // A replay that opened cleanly carries no messages.
  EXPECT_TRUE(results[0].messages.empty());
  // Nobody is asked anything while it runs: the window tells the results at the end.
  EXPECT_TRUE(prompter_.asked.empty());
  EXPECT_TRUE(fs::exists(dir_.File("replays/old/c.w3g")));
  EXPECT_TRUE(fs::exists(dir_.File("replays/notes.txt")));
  EXPECT_TRUE(fs::exists(dir_.File("replays/damaged.w3g")));
}

TEST_F(ReplaySortTest, AFailedParseOfAnEarlierReplayDoesNotStayWithTheNextOnes) {
  Folder("replays");
  WriteGame("replays/a.w3g", TwoVersusTwo(), HeaderOf(22));
  WriteGame("replays/b.w3g", GameOf({{"E", 0, 0x08}, {"F", 1, 0x02}}), HeaderOf(22));
  // The context's last parse failed.
  ASSERT_TRUE(QuickOpen(main_, WriteGame("old.w3g", TwoVersusTwo(), HeaderOf(7))));
  ASSERT_TRUE(main_.ParseFailed);
  main_.Property->Quorvel_TypeSort = kSortFirstRace;
  QuietLabel label;
  // This SortFolder overload takes its criterion from Quorvel_TypeSort. Every replay must still
  // move, so the earlier failure does not carry over.
  for (const SortResult& result : SortFolder(main_, dir_.File("replays"), label))
    EXPECT_EQ(result.status, SortStatus::Moved) << result.source;
  EXPECT_TRUE(fs::exists(dir_.File("replays/Orc/a.w3g")));
  // b's first player E is Undead, while a's first player is Orc.
  EXPECT_TRUE(fs::exists(dir_.File("replays/Undead/b.w3g")));
}

TEST(SortCaptions, CriteriaCleanerActionsAndMenu) {
  // The criterion captions come in criterion-number order, 0 to 9.
  const std::vector<std::string> criteria(SortCriterionCaptions().begin(),
                                          SortCriterionCaptions().end());
  EXPECT_EQ(criteria, (std::vector<std::string>{
                          "не сортировать", "по дате файла", "по текущей дате", "по кол-ву игроков",
                          "по расе 1 игрока", "по расе 2 игрока", "по создателю карты", "по расам",
                          "по имени карты", "по версии WarCraft"}));
  const std::vector<std::string> cleaner(CleanerActionCaptions().begin(),
                                         CleanerActionCaptions().end());
  // The cleaner list differs from the criteria list at index 0 and in the wording of 1 to 3; from
  // index 4 on the two lists are the same.
  EXPECT_EQ(cleaner,
            (std::vector<std::string>{
                "удалять файлы", "сортировать по дате файла", "сортировать по текущей дате",
                "сортировать по кол-ву игроков", "по расе 1 игрока", "по расе 2 игрока",
                "по создателю карты", "по расам", "по имени карты", "по версии WarCraft"}));
  std::vector<std::pair<std::string, int32_t>> menu;
  for (const FolderSortMenuItem& item : FolderSortMenuItems())
    menu.emplace_back(item.caption, item.criterion);
  // The menu pairs each caption with a criterion number in its own order and leaves out criteria
  // 0, 2 and 5.
  EXPECT_EQ(menu, (std::vector<std::pair<std::string, int32_t>>{{"По дате файла", 1},
                                                                {"По расе 1 игрока", 4},
                                                                {"По числу игроков", 3},
                                                                {"По расам", 7},
                                                                {"По автору карты", 6},
                                                                {"По имени карты", 8},
                                                                {"По версии WarCraft", 9}}));
}

}  // namespace
