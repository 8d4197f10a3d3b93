// The single rename panel and mass rename, on writer-made replays in real temporary folders.
#include "services/mass_rename.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "gamedata/log.h"
#include "services/single_rename.h"
#include "support/services_fixture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;
using testsupport::GameOf;
using testsupport::HeaderOf;
using testsupport::QuietLabel;
using testsupport::ReadFile;

// A label whose stop mark a test sets.
class StoppingLabel : public FinderLabel {
 public:
  // List is expected to read this tag to find the stop mark; a test switches it to
  // FinderLabel::kStopTag from inside the progress callback.
  int Tag() const override { return tag; }
  // The window hooks do nothing, so listing runs with no interface behind it.
  void ShowFolder(const std::string&) override {}
  void ProcessPendingEvents() override {}
  void CannotRead(const std::string&, int) override {}
  // Starts at 0, so the stop mark is not set until a test sets it.
  int tag = 0;
};

// Builds a two-player game. The names these tests expect show the first player as "(Orc)" and the
// second as "(Hum)".
testsupport::GameBuilder Duel(const std::string& first, const std::string& second) {
  return GameOf({{first, 0, 0x02}, {second, 1, 0x01}});
}

// The files of a folder (not below) with their contents.
std::map<std::string, Bytes> FilesOf(const std::string& folder) {
  std::map<std::string, Bytes> files;
  // directory_iterator does not descend into sub-folders, and is_regular_file leaves out
  // directories. The map's keys are bare file names, sorted.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file())
      files[entry.path().filename().string()] = ReadFile(entry.path().string());
  }
  return files;
}

// (old name, final name, status) of each result.
std::vector<std::tuple<std::string, std::string, RenameStatus>> Outcome(
    const std::vector<RenameResult>& results) {
  // Flattens results into tuples so that a whole run can be compared with one EXPECT_EQ.
  std::vector<std::tuple<std::string, std::string, RenameStatus>> outcome;
  for (const RenameResult& result : results)
    outcome.emplace_back(result.OldName, result.FinalName, result.status);
  return outcome;
}

class MassRenameTest : public testsupport::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // folder_ holds the path of the "replays" folder inside the test's temporary directory.
    folder_ = Folder("replays");
    // With "{Players}" alone, a duel between A and B is named "A (Orc)-vs-B (Hum).w3g".
    main_.Property->Quorvel_Template = "{Players}";
  }
  std::string folder_;
  QuietLabel label_;
};

TEST_F(MassRenameTest, TheListingLeavesOutWhatCannotBeOpenedOrParsedAndLogsIt) {
  // Logs to a file in the temporary directory so the messages can be read back and compared in
  // order.
  CLog log(dir_.File("quorvel.log").c_str());
  main_.Log = &log;
  WriteGame("replays/a.w3g", Duel("Alder", "Brisk"));
  // Written with a header the parser rejects, as the two assertions below confirm.
  WriteGame("replays/old.w3g", Duel("Old", "Timer"), HeaderOf(7));
  // These bytes are no replay at all, so they must be reported as Unreadable rather than
  // ParseFailed.
  dir_.Write("replays/damaged.w3g",
             Bytes{'n', 'o', 't', ' ', 'a', ' ', 'r', 'e', 'p', 'l', 'a', 'y'});
  WriteGame("replays/b.w3g", Duel("Corin", "Dusk"));
  // The parser's reason for the old replay.
  ASSERT_TRUE(QuickOpen(main_, dir_.File("replays/old.w3g")));
  ASSERT_TRUE(main_.ParseFailed);
  const std::string reason = main_.Info->ErrorText;

  MassRename rename(main_);
  std::vector<std::string> progress;
  // Names are taken in the order given. The callback receives the full path of every file, skipped
  // ones included.
  rename.ListFiles(folder_, {"a.w3g", "old.w3g", "damaged.w3g", "b.w3g"},
                   [&](const std::string& path) { progress.push_back(path); });
  // Listing leaves the main context unparsed, so it does not keep its last result.
  EXPECT_FALSE(main_.IsParsed);  // the main context's result was released first
  // Rows keep the listing order, and skipped files leave no gap.
  ASSERT_EQ(rename.Rows().size(), 2u);
  EXPECT_EQ(rename.Rows()[0].OldName, "a.w3g");
  EXPECT_EQ(rename.Rows()[0].NewName, "Alder (Orc)-vs-Brisk (Hum).w3g");
  EXPECT_EQ(rename.Rows()[1].OldName, "b.w3g");
  EXPECT_EQ(rename.Rows()[1].NewName, "Corin (Orc)-vs-Dusk (Hum).w3g");
  ASSERT_EQ(rename.Skipped().size(), 2u);
  EXPECT_EQ(rename.Skipped()[0].Name, "old.w3g");
  EXPECT_EQ(rename.Skipped()[0].reason, SkippedReplay::Reason::ParseFailed);
  EXPECT_EQ(rename.Skipped()[0].Detail, reason);
  EXPECT_EQ(rename.Skipped()[1].Name, "damaged.w3g");
  EXPECT_EQ(rename.Skipped()[1].reason, SkippedReplay::Reason::Unreadable);
  // Skipped files do not block renaming while at least one row exists.
  EXPECT_TRUE(rename.CanRename());
  EXPECT_EQ(progress, (std::vector<std::string>{
                          dir_.File("replays/a.w3g"), dir_.File("replays/old.w3g"),
                          dir_.File("replays/damaged.w3g"), dir_.File("replays/b.w3g")}));
  // Only one text reaches the prompter even though two files are skipped.
  EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{"Не удается распаковать w3g файл"});
  // Only the parse failure writes an ErrorInParser line. The unreadable file shows only its
  // ParseReplay line.
  EXPECT_EQ(testsupport::LogMessages(dir_.File("quorvel.log")),
            (std::vector<std::string>{
                "Mass Rename: GetFileList...\n",
                "Mass Rename: ParseReplay: " + dir_.File("replays/a.w3g") + "\n",
                "Mass Rename: ParseReplay: " + dir_.File("replays/old.w3g") + "\n",
                "Mass Rename: ErrorInParser: " + reason + "\n",
                "Mass Rename: ParseReplay: " + dir_.File("replays/damaged.w3g") + "\n",
                "Mass Rename: ParseReplay: " + dir_.File("replays/b.w3g") + "\n",
                "Mass Rename: GetFileList...done\n",
            }));

  // The final log line comes from Rename, after the listing lines.
  rename.Rename();
  EXPECT_EQ(testsupport::LogMessages(dir_.File("quorvel.log")).back(),
            "Mass Rename: Rename done\n");
  // log is a local object, so main_ must stop pointing at it before the test ends.
  main_.Log = nullptr;
}

TEST_F(MassRenameTest, TheListingTakesTheReplaysOfTheFolderOnlyAndCanBeStopped) {
  WriteGame("replays/a.w3g", Duel("A", "B"));
  WriteGame("replays/b.w3g", Duel("C", "D"));
  WriteGame("replays/c.w3g", Duel("E", "F"));
  // A replay in a sub-folder and a non-replay file in the folder must both be ignored.
  Folder("replays/sub");
  WriteGame("replays/sub/d.w3g", Duel("G", "H"));
  dir_.Write("replays/notes.txt", Bytes{'x'});
  MassRename rename(main_);
  rename.List(folder_, label_);
  std::vector<std::string> names;
  for (const MassRenameRow& row : rename.Rows())
    names.push_back(row.OldName);
  // Sorting makes the check independent of the order in which the folder is enumerated.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.w3g", "b.w3g", "c.w3g"}));

  // A stop asked for during the first replay ends the listing after it.
  size_t seen = 0;
  // Calling List again replaces the previous rows. A stop requested inside the first callback ends
  // the listing once that replay is done.
  rename.List(folder_, label_, [&](const std::string&) {
    ++seen;
    rename.RequestStop();
  });
  EXPECT_EQ(seen, 1u);
  EXPECT_EQ(rename.Rows().size(), 1u);
  // A listing cut short by a stop can still be renamed.
  EXPECT_TRUE(rename.CanRename());

  // The stop mark of the label, set by the window's stop button, does the same.
  StoppingLabel stopping;
  seen = 0;
  // The same stop, this time set through the label's tag instead of RequestStop.
  rename.List(folder_, stopping, [&](const std::string&) {
    ++seen;
    stopping.tag = FinderLabel::kStopTag;
  });
  EXPECT_EQ(seen, 1u);
  EXPECT_EQ(rename.Rows().size(), 1u);
}

TEST_F(MassRenameTest, TwoReplaysOfOneNameAndAnExistingFileOfIt) {
  // The two replays have the same players but different headers, so their bytes differ and the
  // final map shows which file went where.
  const std::string first = WriteGame("replays/a.w3g", Duel("A", "B"));
  const std::string second = WriteGame("replays/b.w3g", Duel("A", "B"), HeaderOf(22));
  // The bare name is already taken by an unrelated file, so both replays must be numbered, and
  // this file's content must survive.
  dir_.Write("replays/A (Orc)-vs-B (Hum).w3g", Bytes{'m', 'i', 'n', 'e'});
  const Bytes firstBytes = ReadFile(first);
  const Bytes secondBytes = ReadFile(second);
  MassRename rename(main_);
  rename.ListFiles(folder_, {"a.w3g", "b.w3g"});
  // Plan returns the same names Rename will use, marked Planned, without touching the folder.
  const auto planned = Outcome(rename.Plan());
  EXPECT_EQ(FilesOf(folder_).size(), 3u);  // a plan renames nothing
  const auto done = Outcome(rename.Rename());
  // Numbers start at 1 and follow row order: a.w3g gets 1 and b.w3g gets 2. The existing file
  // keeps the plain name.
  EXPECT_EQ(done, (std::vector<std::tuple<std::string, std::string, RenameStatus>>{
                      {"a.w3g", "A (Orc)-vs-B (Hum)1.w3g", RenameStatus::Renamed},
                      {"b.w3g", "A (Orc)-vs-B (Hum)2.w3g", RenameStatus::Renamed}}));
  EXPECT_EQ(planned.size(), done.size());
  for (size_t i = 0; i < done.size(); ++i) {
    EXPECT_EQ(std::get<0>(planned[i]), std::get<0>(done[i]));
    EXPECT_EQ(std::get<1>(planned[i]), std::get<1>(done[i]));
    EXPECT_EQ(std::get<2>(planned[i]), RenameStatus::Planned);
  }
  EXPECT_EQ(FilesOf(folder_),
            (std::map<std::string, Bytes>{{"A (Orc)-vs-B (Hum).w3g", Bytes{'m', 'i', 'n', 'e'}},
                                          {"A (Orc)-vs-B (Hum)1.w3g", firstBytes},
                                          {"A (Orc)-vs-B (Hum)2.w3g", secondBytes}}));
  // A completed rename clears the rows, so a new listing is needed before renaming again.
  EXPECT_FALSE(rename.CanRename());
  EXPECT_TRUE(rename.Rows().empty());
}

TEST_F(MassRenameTest, ReplaysThatCarryTheirNamesAreLeftAlone) {
  WriteGame("replays/a.w3g", Duel("A", "B"));
  WriteGame("replays/b.w3g", Duel("C", "D"));
  MassRename rename(main_);
  rename.List(folder_, label_);
  rename.Rename();
  const auto before = FilesOf(folder_);
  ASSERT_EQ(before.size(), 2u);
  EXPECT_TRUE(before.count("A (Orc)-vs-B (Hum).w3g"));
  // On the second listing every file already has its template name, so nothing may move.
  rename.List(folder_, label_);
  for (const RenameResult& result : rename.Rename())
    EXPECT_EQ(result.status, RenameStatus::Unchanged) << result.OldName;
  EXPECT_EQ(FilesOf(folder_), before);
}

TEST_F(MassRenameTest, NumberedNamesStayOnTheNextRun) {
  WriteGame("replays/a.w3g", Duel("A", "B"));
  // Three replays yield one name, so the first run produces the plain name plus the numbers 1 and
  // 2.
  WriteGame("replays/b.w3g", Duel("A", "B"), HeaderOf(22));
  WriteGame("replays/c.w3g", Duel("A", "B"), HeaderOf(21));
  MassRename rename(main_);
  rename.List(folder_, label_);
  rename.Rename();
  const auto named = FilesOf(folder_);
  EXPECT_EQ(named.size(), 3u);
  EXPECT_TRUE(named.count("A (Orc)-vs-B (Hum)2.w3g"));
  // name1.w3g and name2.w3g want name.w3g, which is taken: they keep their numbers.
  for (int run = 0; run < 2; ++run) {
    rename.List(folder_, label_);
    // The elements of a braced list are evaluated left to right, so Plan sees the folder before
    // Rename acts on it. Both must report no change.
    for (const std::vector<RenameResult>& results : {rename.Plan(), rename.Rename()}) {
      for (const RenameResult& result : results) {
        EXPECT_EQ(result.status, RenameStatus::Unchanged) << result.OldName;
        EXPECT_EQ(result.FinalName, result.OldName);
      }
    }
    EXPECT_EQ(FilesOf(folder_), named);
  }
}

TEST_F(MassRenameTest, ANameThatWouldLeaveTheFolderLeavesTheReplayInPlace) {
  // Each case gives the template, the game name inserted by {GameName}, the name the listing
  // produces, and the problem the refusal must report.
  const struct {
    const char* nameTemplate;
    const char* gameName;
    const char* newName;
    FileNameProblem problem;
  } cases[] = {
      {"{GameName}", "../up", "../up.w3g", FileNameProblem::Slash},
      {"{GameName}", "a/b", "a/b.w3g", FileNameProblem::Slash},
      {"a{#BR#}b", "x", "a\r\nb.w3g", FileNameProblem::RefusedCharacter},
      // Names the listings would no longer take as replays.
      {"{GameName}", "..", "...w3g", FileNameProblem::Hidden},
      {"", "x", ".w3g", FileNameProblem::Hidden},
  };
  // Every case writes the same game.w3g again. Because each rename is refused, the folder still
  // holds only that file at the end of the case.
  for (const auto& c : cases) {
    testsupport::GameBuilder game = Duel("A", "B");
    game.gameName = c.gameName;
    const std::string path = WriteGame("replays/game.w3g", game);
    main_.Property->Quorvel_Template = c.nameTemplate;
    MassRename rename(main_);
    rename.ListFiles(folder_, {"game.w3g"});
    ASSERT_EQ(rename.Rows().size(), 1u) << c.nameTemplate;
    EXPECT_EQ(rename.Rows()[0].NewName, c.newName);
    // Refusal happens at planning as well as at renaming, with the same problem in both.
    for (const std::vector<RenameResult>& results : {rename.Plan(), rename.Rename()}) {
      ASSERT_EQ(results.size(), 1u);
      EXPECT_EQ(results[0].status, RenameStatus::RefusedName) << c.newName;
      EXPECT_EQ(results[0].problem, c.problem) << c.newName;
    }
    EXPECT_EQ(FilesOf(folder_).size(), 1u) << c.newName;
    EXPECT_TRUE(fs::exists(path)) << c.newName;
    // "../up" would land in the temporary directory itself, one level above the folder.
    EXPECT_FALSE(fs::exists(dir_.File("up.w3g")));
  }
}

// A template with an unclosed "{" would swallow the suffix: nothing is listed, so nothing can be
// renamed, and the page says why.
TEST_F(MassRenameTest, ATemplateWithAnUnclosedBraceListsNothing) {
  const std::string path = WriteGame("replays/game.w3g", Duel("A", "B"));
  // One template ends inside a token, the other ends with a bare "{".
  for (const char* nameTemplate : {"x{Map", "{Players}{"}) {
    main_.Property->Quorvel_Template = nameTemplate;
    MassRename rename(main_);
    rename.ListFiles(folder_, {"game.w3g"});
    EXPECT_TRUE(rename.TemplateError()) << nameTemplate;
    EXPECT_TRUE(rename.Rows().empty()) << nameTemplate;
    EXPECT_FALSE(rename.CanRename()) << nameTemplate;
    // List reports the same error as ListFiles, and Rename then returns no results.
    rename.List(folder_, label_);
    EXPECT_TRUE(rename.TemplateError()) << nameTemplate;
    EXPECT_TRUE(rename.Rename().empty()) << nameTemplate;
    EXPECT_EQ(FilesOf(folder_).size(), 1u);
    EXPECT_TRUE(fs::exists(path));
  }
  // A fresh instance with a closed template lists the same file, so the error came only from the
  // template.
  main_.Property->Quorvel_Template = "{Players}";
  MassRename rename(main_);
  rename.ListFiles(folder_, {"game.w3g"});
  EXPECT_FALSE(rename.TemplateError());
  EXPECT_EQ(rename.Rows().size(), 1u);
}

TEST_F(MassRenameTest, NamesTheUserChangedAreCheckedAsWell) {
  WriteGame("replays/a.w3g", Duel("A", "B"));
  WriteGame("replays/b.w3g", Duel("C", "D"));
  WriteGame("replays/c.w3g", Duel("E", "F"));
  MassRename rename(main_);
  rename.ListFiles(folder_, {"a.w3g", "b.w3g", "c.w3g"});
  // Rows() gives writable rows. Names edited here are checked again when Rename runs, not only
  // when the listing builds them.
  rename.Rows()[0].NewName = "../out.w3g";
  rename.Rows()[1].NewName = "typed.w3g";
  // A name without the replay suffix is refused, since listings would no longer show the file.
  rename.Rows()[2].NewName = "no suffix";
  const auto done = Outcome(rename.Rename());
  EXPECT_EQ(std::get<2>(done[0]), RenameStatus::RefusedName);
  EXPECT_EQ(std::get<2>(done[1]), RenameStatus::Renamed);
  EXPECT_EQ(std::get<2>(done[2]), RenameStatus::RefusedName);
  EXPECT_TRUE(fs::exists(dir_.File("replays/c.w3g")));
  EXPECT_TRUE(fs::exists(dir_.File("replays/a.w3g")));
  EXPECT_TRUE(fs::exists(dir_.File("replays/typed.w3g")));
  EXPECT_FALSE(fs::exists(dir_.File("out.w3g")));
}

TEST_F(MassRenameTest, ReplaysWhoseOwnNamesWindowsWouldRefuseAreRenamedAsWell) {
  // Names that a Linux folder holds: the new names they get are what counts.
  WriteGame("replays/12:30 game.w3g", Duel("A", "B"));
  WriteGame("replays/what?.w3g", Duel("C", "D"));
  WriteGame("replays/line\nbreak.w3g", Duel("E", "F"));
  MassRename rename(main_);
  rename.List(folder_, label_);
  ASSERT_EQ(rename.Rows().size(), 3u);
  for (const RenameResult& result : rename.Rename())
    EXPECT_EQ(result.status, RenameStatus::Renamed) << result.OldName;
  std::vector<std::string> names;
  // The map is sorted by name, so the three new names come out in a fixed order.
  for (const auto& [name, bytes] : FilesOf(folder_))
    names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"A (Orc)-vs-B (Hum).w3g", "C (Orc)-vs-D (Hum).w3g",
                                             "E (Orc)-vs-F (Hum).w3g"}));
}

TEST(MassRenameSpinner, TheLastCharacterTurns) {
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"поиск...", "поиск..|"},  {"поиск..|", "поиск../"},  {"поиск../", "поиск..-"},
      {"поиск..-", "поиск..\\"}, {"поиск..\\", "поиск..|"}, {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AdvanceSpinner(c.before), c.after) << c.before;
}

// The panel is opened after QuickOpen, so it names the file from the replay that main_ has just
// parsed.
class SingleRenameTest : public testsupport::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    Folder("replays");
    // This header's version appears as "1.22" in the names below.
    path_ = WriteGame("replays/game.w3g", Duel("A", "B"), HeaderOf(22));
    bytes_ = ReadFile(path_);
    ASSERT_TRUE(QuickOpen(main_, path_));
    panel_.Open(main_, dir_.File("replays"), "game.w3g");
  }
  std::string path_;
  Bytes bytes_;
  SingleRename panel_;
};

TEST_F(SingleRenameTest, TheTemplateGivesTheNameAndTheNameIsTakenAsTyped) {
  EXPECT_EQ(panel_.TemplateText(), "[{Date}]{Players}_{Map}[{Version}]");
  // The default template puts the date and version in brackets around the players and map, and
  // adds the suffix.
  EXPECT_EQ(panel_.NewName(), "[05.03.2026]A (Orc)-vs-B (Hum)_(2)EchoIsles[1.22].w3g");
  EXPECT_EQ(panel_.Path(), path_);
  // TemplateText returns a writable reference. Changing it has no effect on NewName until
  // ApplyTemplate runs.
  panel_.TemplateText() = "{Version}_{Players}";
  panel_.ApplyTemplate(main_);
  EXPECT_EQ(panel_.NewName(), "1.22_A (Orc)-vs-B (Hum).w3g");
  // A typed name is used exactly as written, spaces included.
  panel_.NewName() = "typed name.w3g";
  EXPECT_EQ(panel_.Accept(), SingleRename::Status::Renamed);
  EXPECT_EQ(ReadFile(dir_.File("replays/typed name.w3g")), bytes_);
  EXPECT_FALSE(fs::exists(path_));
  // After a successful rename the panel closes, so Path becomes empty.
  EXPECT_EQ(panel_.Path(), "");  // the panel is hidden
}

TEST_F(SingleRenameTest, AnExistingFileIsNeverReplaced) {
  const std::string other = dir_.Write("replays/taken.w3g", Bytes{'m', 'i', 'n', 'e'});
  panel_.NewName() = "taken.w3g";
  // When the target exists the rename is refused outright. Both files keep their bytes.
  EXPECT_EQ(panel_.Accept(), SingleRename::Status::TargetExists);
  EXPECT_EQ(ReadFile(other), (Bytes{'m', 'i', 'n', 'e'}));
  EXPECT_EQ(ReadFile(path_), bytes_);
}

TEST_F(SingleRenameTest, ATypedNameStaysInTheFolder) {
  const struct {
    const char* name;
    FileNameProblem problem;
  } cases[] = {
      {"../game.w3g", FileNameProblem::Slash},
      {"sub/game.w3g", FileNameProblem::Slash},
      {"..", FileNameProblem::DotName},
      {"", FileNameProblem::Empty},
      {"a:b.w3g", FileNameProblem::RefusedCharacter},
      // Names no listing of the program would show as a replay.
      {"typed without suffix", FileNameProblem::NotReplay},
      {".w3g", FileNameProblem::Hidden},
  };
  // The panel is reopened for each case, so every case starts from the same state.
  for (const auto& c : cases) {
    panel_.Open(main_, dir_.File("replays"), "game.w3g");
    panel_.NewName() = c.name;
    EXPECT_EQ(panel_.Accept(), SingleRename::Status::RefusedName) << c.name;
    EXPECT_EQ(panel_.problem(), c.problem) << c.name;
    EXPECT_EQ(ReadFile(path_), bytes_) << c.name;
  }
  // "../game.w3g" would have landed here in the temporary directory. The folder must still hold
  // only the original file.
  EXPECT_FALSE(fs::exists(dir_.File("game.w3g")));
  EXPECT_EQ(FilesOf(dir_.File("replays")).size(), 1u);
}

TEST_F(SingleRenameTest, CancelAndTheFileItsOwnName) {
  panel_.NewName() = "game.w3g";
  // Accepting the file's own name counts as Unchanged rather than TargetExists.
  EXPECT_EQ(panel_.Accept(), SingleRename::Status::Unchanged);
  panel_.Open(main_, dir_.File("replays"), "game.w3g");
  panel_.Cancel();
  // After Cancel the panel holds no file, so Accept has nothing to rename.
  EXPECT_EQ(panel_.Accept(), SingleRename::Status::NoFile);
  EXPECT_EQ(ReadFile(path_), bytes_);
}

}  // namespace
