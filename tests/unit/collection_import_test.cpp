// The bulk import and the add of an analysed replay, with the real libvantrel.so.
#include "services/collection/collection_import.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "gamedata/log.h"
#include "services/collection/replay_library.h"
#include "services/replay_context.h"
#include "support/collection_fixture.h"
#include "support/game_builder.h"
#include "support/recording_prompter.h"
#include "support/replay_writer.h"
#include "support/sample_replay.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using testsupport::RawDatabase;
using testsupport::RecordingPrompter;
using testsupport::TempDir;

const std::string kLibrary = std::string(QUORVEL_PROGRAM_DIR) + "/libvantrel.so";

// Alder (team 0) and Brisk (team 1); a chat line, no leave.
testsupport::Bytes TwoPlayerReplay(const std::string& second = "Brisk") {
  testsupport::GameBuilder game;
  game.host = {1, "Alder", {0}};
  game.players = {{2, second, {0}}};
  game.slots = {{1, 100, 2, 0, 0, 0, 0x01}, {2, 100, 2, 0, 1, 1, 0x02}};
  game.TimeSlot(100);
  game.Chat(1, 0, "gl hf");
  game.TimeSlot(100);
  return testsupport::BuildReplay(game.Build());
}

class CollectionImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main_.Property = std::make_shared<QUORVEL_PROPERTY>();
    main_.Prompts = &prompter_;
    ASSERT_EQ(LoadParserLibrary(main_, kLibrary), ParserLoadResult::Loaded);
    ASSERT_EQ(library_.Open(database_), CollectionOpen::Opened);
    callbacks_.status = [this](const std::string& text) { status_.push_back(text); };
    callbacks_.progress = [this](const ImportProgress& progress) { progress_.push_back(progress); };
  }

  // `count` copies of the sample replay below folder "replays", every third in a sub-folder.
  std::string Replays(int count) {
    std::filesystem::create_directories(dir_.File("replays/sub"));
    for (int i = 0; i < count; ++i) {
      dir_.Write((i % 3 == 2 ? "replays/sub/" : "replays/") + std::to_string(i) + ".w3g",
                 testsupport::SampleReplay());
    }
    return dir_.File("replays");
  }

  TempDir dir_;
  // The program folder of the private contexts' configuration.
  testsupport::ScopedEnv programDir_{"QUORVEL_PROGRAM_DIR", dir_.path().c_str()};
  std::string database_ = testsupport::MakeCollectionDatabase(dir_.File("quorvel.db3"));
  RecordingPrompter prompter_;
  TQuorvel_Is_Here main_;
  CReplayLibrary library_{prompter_};
  CollectionImport::Callbacks callbacks_;
  std::vector<std::string> status_;
  std::vector<ImportProgress> progress_;
};

TEST_F(CollectionImportTest, AnEmptyFolderFieldOnlySaysSo) {
  CollectionImport import(library_, main_);
  import.SetCallbacks(callbacks_);
  const ImportResult result = import.Run("");
  EXPECT_EQ(result.found, 0u);
  EXPECT_EQ(status_, std::vector<std::string>{"Строка поиска пуста!"});
}

TEST_F(CollectionImportTest, EveryReplayBelowTheFolderIsAddedWithItsStatusTexts) {
  const std::string folder = Replays(12);
  dir_.Write("replays/broken.w3g", testsupport::Bytes(64, 'x'));
  dir_.Write("replays/notes.txt", testsupport::SampleReplay());
  CLog log(dir_.File("quorvel.log").c_str());
  main_.Log = &log;
  CollectionImport import(library_, main_);
  import.SetCallbacks(callbacks_);

  const ImportResult result = import.Run(folder);
  EXPECT_EQ(result.found, 13u);
  EXPECT_EQ(result.added, 12u);
  EXPECT_EQ(result.skipped, 1u);
  EXPECT_EQ(result.failed, 0u);
  EXPECT_FALSE(result.stopped);
  // The folders as the walk enters them, the count every 10 files, the number found.
  ASSERT_EQ(status_.size(), 4u);
  EXPECT_EQ(status_[0], folder + "/");
  EXPECT_EQ(status_[1], folder + "/sub/");
  EXPECT_EQ(status_[2], "Добавление в базу: 10");
  EXPECT_EQ(status_[3], "Найдено реплеев: 13");
  ASSERT_EQ(progress_.size(), 13u);
  EXPECT_EQ(progress_.back().done, 13u);
  EXPECT_EQ(progress_.back().added, 12u);
  // The file that does not inflate is told as a quick open tells it.
  EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{"Не удается распаковать w3g файл"});

  RawDatabase raw(database_);
  EXPECT_EQ(raw.Value("SELECT count(*) FROM Replay"), "12");
  EXPECT_EQ(raw.Rows("SELECT DISTINCT War3Version, Rating, ReplayComment, ReplayGroupID FROM "
                     "Replay"),
            std::vector<std::string>{"1.26|1|No Comment|1"});
  EXPECT_EQ(
      raw.Value("SELECT count(*) FROM Replay WHERE ReplayFilename = '" + folder + "/sub/2.w3g'"),
      "1");
  const std::vector<std::string> lines = testsupport::LogMessages(dir_.File("quorvel.log"));
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "Collection Find: ParseReplay: " + folder + "/0.w3g\n"),
            1);
  main_.Log = nullptr;
}

TEST_F(CollectionImportTest, AStopRequestEndsTheImportAndKeepsWhatWasAdded) {
  // The window's stop button, pressed while the window handles its events: during the walk
  // (before its sub-folder), or after 10 files were read (which are then added).
  struct Case {
    const char* when;
    size_t pressAfterFiles;
    size_t found;
    size_t added;
  };
  for (const Case& test : {Case{"walk", 0, 17, 0}, Case{"adds", 10, 25, 10}}) {
    SCOPED_TRACE(test.when);
    TempDir dir;
    const std::string database = testsupport::MakeCollectionDatabase(dir.File("quorvel.db3"));
    CReplayLibrary library(prompter_);
    ASSERT_EQ(library.Open(database), CollectionOpen::Opened);
    status_.clear();
    progress_.clear();
    const std::string folder = Replays(25);
    CollectionImport import(library, main_);
    callbacks_.processEvents = [&] {
      const size_t read = status_.back().starts_with("Добавление в базу: ")
                              ? std::stoul(status_.back().substr(status_.back().find(": ") + 2))
                              : 0;
      if (read >= test.pressAfterFiles) import.RequestStop();
    };
    import.SetCallbacks(callbacks_);
    const ImportResult result = import.Run(folder);
    EXPECT_TRUE(result.stopped);
    EXPECT_FALSE(import.IsRunning());
    EXPECT_EQ(result.found, test.found);
    EXPECT_EQ(result.added, test.added);
    EXPECT_EQ(status_.back(), "Найдено реплеев: " + std::to_string(test.found));
    EXPECT_EQ(RawDatabase(database).Value("SELECT count(*) FROM Replay"),
              std::to_string(test.added));
  }
}

// A folder imported again: the replays stored already keep their entries with the user's rating,
// comment and group; an unchanged file is not written again, a file that now holds another game
// is refreshed; a new file is added.
TEST_F(CollectionImportTest, AnImportAgainKeepsTheUsersRatingsAndComments) {
  const std::string folder = Replays(3);
  CollectionImport import(library_, main_);
  ASSERT_EQ(import.Run(folder).added, 3u);
  RawDatabase raw(database_);
  raw.Exec(
      "INSERT INTO ReplayGroup VALUES (2, 'Mine', 1);"
      "UPDATE Replay SET Rating = 4, ReplayComment = 'close game', ReplayGroupID = 2;");
  const std::string entries =
      "SELECT ReplayID, ReplayFilename, Rating, ReplayComment, ReplayGroupID FROM Replay ORDER BY "
      "ReplayID";
  const std::vector<std::string> before = raw.Rows(entries);
  // 1.w3g now holds another game; 3.w3g is new.
  dir_.Write("replays/1.w3g", TwoPlayerReplay());
  dir_.Write("replays/3.w3g", testsupport::SampleReplay());

  const ImportResult result = import.Run(folder);
  EXPECT_EQ(result.found, 4u);
  EXPECT_EQ(result.added, 1u);
  EXPECT_EQ(result.refreshed, 1u);
  EXPECT_EQ(result.unchanged, 2u);
  EXPECT_EQ(result.failed, 0u);
  std::vector<std::string> after = before;
  after.push_back("4|" + folder + "/3.w3g|1|No Comment|1");
  EXPECT_EQ(raw.Rows(entries), after);
  EXPECT_EQ(raw.Rows("SELECT Nickname FROM ReplayPlayer JOIN Nickname USING (NicknameID) JOIN "
                     "Replay USING (ReplayID) WHERE ReplayFilename = '" +
                     folder + "/1.w3g' ORDER BY SlotNumber"),
            (std::vector<std::string>{"Alder", "Brisk"}));
  EXPECT_TRUE(prompter_.asked.empty());
}

// Another connection (quorvel-cli clear, while the program imports) clears the collection while
// the import reads its files: every replay of the import is stored whole, in the new root group.
TEST_F(CollectionImportTest, AClearByAnotherConnectionDuringTheImportLosesNoReplay) {
  const std::string folder = Replays(25);
  CollectionImport import(library_, main_);
  ASSERT_EQ(import.Run(folder).added, 25u);
  RecordingPrompter otherPrompter;
  CReplayLibrary other(otherPrompter);
  ASSERT_EQ(other.Open(database_), CollectionOpen::Opened);
  bool cleared = false;
  callbacks_.processEvents = [&] {
    if (!cleared) cleared = other.ClearAll();
  };
  import.SetCallbacks(callbacks_);
  const ImportResult result = import.Run(folder);
  EXPECT_TRUE(cleared) << testing::PrintToString(otherPrompter.Texts());
  EXPECT_EQ(result.failed, 0u);
  RawDatabase raw(database_);
  EXPECT_EQ(raw.Rows("SELECT count(*), count(DISTINCT ReplayFilename), min(ReplayGroupID) FROM "
                     "Replay"),
            std::vector<std::string>{"25|25|2"});
  EXPECT_EQ(raw.Value("SELECT count(*) FROM Replay WHERE MapID NOT IN (SELECT MapID FROM Map) OR "
                      "ReplayGroupID NOT IN (SELECT ReplayGroupID FROM ReplayGroup)"),
            "0");
  EXPECT_EQ(raw.Value("SELECT count(*) FROM ReplayPlayer WHERE NicknameID NOT IN (SELECT "
                      "NicknameID FROM Nickname)"),
            "0");
  EXPECT_TRUE(prompter_.asked.empty());
}

// A folder typed relative to the current folder: the replays are stored under their full path,
// which still names them once the program runs from another folder (the collection's clean-up
// deletes the replays whose file it cannot find).
TEST_F(CollectionImportTest, AFolderTypedRelativeStoresTheFullPaths) {
  const std::string folder = Replays(3);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir_.path());
  CollectionImport import(library_, main_);
  const ImportResult result = import.Run("./replays");
  std::filesystem::current_path(before);
  EXPECT_EQ(result.added, 3u);
  EXPECT_EQ(
      RawDatabase(database_).Rows("SELECT ReplayFilename FROM Replay ORDER BY ReplayFilename"),
      (std::vector<std::string>{folder + "/0.w3g", folder + "/1.w3g", folder + "/sub/2.w3g"}));
  size_t removed = 1;
  ASSERT_TRUE(library_.RemoveMissing(&removed));
  EXPECT_EQ(removed, 0u);
}

// One folder typed in every way the system takes: each replay has one entry. "a/link/.." is the
// folder holding the one the link leads to, as the kernel has it (not "a").
TEST_F(CollectionImportTest, EverySpellingOfOneFolderGivesOneEntryPerReplay) {
  const std::string folder = Replays(3);
  std::filesystem::create_directories(dir_.File("a"));
  std::filesystem::create_symlink(dir_.File("replays/sub"), dir_.File("a/link"));
  const testsupport::CurrentFolder current(dir_.path());
  CollectionImport import(library_, main_);
  for (const std::string& spelling :
       {std::string("replays"), std::string("./replays"), folder, std::string("./replays//"),
        dir_.path() + "//./replays", std::string("replays/sub//../../replays"),
        std::string("a/link/.."), dir_.File("a/link/../sub/..")}) {
    SCOPED_TRACE(spelling);
    const ImportResult result = import.Run(spelling);
    EXPECT_EQ(result.found, 3u);
    EXPECT_EQ(
        RawDatabase(database_).Rows("SELECT ReplayFilename FROM Replay ORDER BY ReplayFilename"),
        (std::vector<std::string>{folder + "/0.w3g", folder + "/1.w3g", folder + "/sub/2.w3g"}));
  }
}

TEST_F(CollectionImportTest, TheWinnersStoredAreThoseTheProgramShows) {
  const std::string path = dir_.Write("game.w3g", TwoPlayerReplay());
  RawDatabase raw(database_);
  const auto winners = [&] {
    return raw.Rows(
        "SELECT Nickname, IsWinner FROM ReplayPlayer JOIN Nickname USING "
        "(NicknameID) ORDER BY SlotNumber");
  };
  // A quick open reads no leaves: nobody won.
  ASSERT_TRUE(QuickOpen(main_, path));
  ASSERT_TRUE(library_.AddToCollection(main_, 46000));
  EXPECT_EQ(winners(), (std::vector<std::string>{"Alder|0", "Brisk|0"}));

  // After a full open the game outcome of the program decides: the library named no winner and
  // nobody left, so the team of the first human player won (as the players table shows it).
  ASSERT_TRUE(FullOpen(main_, path));
  ASSERT_NE(main_.Info->Actions, nullptr);
  EXPECT_EQ(main_.Info->Players[0].Winner, 0);
  ASSERT_TRUE(library_.AddToCollection(main_, 46000));
  EXPECT_EQ(winners(), (std::vector<std::string>{"Alder|1", "Brisk|0"}));
  EXPECT_EQ(raw.Rows("SELECT ReplayFilename, ReplayInsertDate FROM Replay"),
            std::vector<std::string>{path + "|46000"});
  EXPECT_TRUE(prompter_.asked.empty());
}

// A player the game gave no name is stored under the name every page gives them.
TEST_F(CollectionImportTest, APlayerWithoutANameIsStoredAsThePagesNameThem) {
  const std::string path = dir_.Write("game.w3g", TwoPlayerReplay(""));
  ASSERT_TRUE(FullOpen(main_, path));
  ASSERT_TRUE(library_.AddToCollection(main_, 46000));
  EXPECT_EQ(RawDatabase(database_).Rows("SELECT Nickname FROM ReplayPlayer JOIN Nickname USING "
                                        "(NicknameID) ORDER BY SlotNumber"),
            (std::vector<std::string>{"Alder", "Игрок 2"}));
}

}  // namespace
