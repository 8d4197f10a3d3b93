// quorvel-cli collection: the built program on a database of its own, with copies of real
// replays.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <set>

#include "support/collection_fixture.h"
#include "support/corpus.h"
#include "support/game_builder.h"
#include "support/program_run.h"
#include "support/replay_writer.h"
#include "support/temp_dir.h"

namespace {

using testsupport::ProgramRun;
using testsupport::TempDir;

// Each test gets its own database file inside dir_. Run prefixes every command with "collection
// --db" and that file, so the program never touches another collection.
class CliCollectionTest : public ::testing::Test {
 protected:
  ProgramRun Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"collection", "--db", database_});
    return testsupport::RunProgram(QUORVEL_CLI_BINARY, arguments, dir_);
  }

  // The replays of a search, one JSON document each.
  static std::vector<nlohmann::json> Lines(const ProgramRun& run) {
    // Each output line is parsed as one JSON document. Empty output gives an empty vector, which
    // the tests read as "nothing found".
    std::vector<nlohmann::json> lines;
    size_t start = 0;
    while (start < run.out.size()) {
      const size_t end = run.out.find('\n', start);
      lines.push_back(nlohmann::json::parse(run.out.substr(start, end - start)));
      start = end + 1;
    }
    return lines;
  }

  TempDir dir_;
  // database_ is declared after dir_, so the folder exists before the database is made in it.
  std::string database_ = testsupport::MakeCollectionDatabase(dir_.File("quorvel.db3"));
};

TEST_F(CliCollectionTest, ImportedReplaysAreFoundByTheirPlayers) {
  const std::string corpus = testsupport::CorpusDir();
  if (corpus.empty()) GTEST_SKIP() << "the corpus folder is absent";
  // Copies of real replays, one in a sub-folder, beside a file that is no replay.
  const std::string folder = dir_.File("replays");
  std::filesystem::create_directories(folder + "/old");
  std::filesystem::copy_file(corpus + "/fornever-w3gparser/1.18.w3g", folder + "/a.w3g");
  std::filesystem::copy_file(corpus + "/fornever-w3gparser/1.18-ladder.w3g", folder + "/old/b.w3g");
  std::filesystem::copy_file(corpus + "/w3gjs/132_reforged1.w3g", folder + "/old/c.w3g");
  // 100 bytes of 'x' cannot be read as a replay, so the import counts it as "not read".
  dir_.Write("replays/broken.w3g", testsupport::Bytes(100, 'x'));

  const ProgramRun import = Run({"import", folder});
  // The exit status is 1 as soon as any file was not read, even though the other three were added.
  // The summary and per-file errors go to stderr and stdout stays empty.
  EXPECT_EQ(import.status, 1) << import.err;  // broken.w3g was not read
  EXPECT_NE(import.err.find(": 4 found, 3 added, 0 refreshed, 0 unchanged, 1 not read, 0 not "
                            "stored"),
            std::string::npos)
      << import.err;
  EXPECT_NE(import.err.find("broken.w3g: Не удается распаковать w3g файл"), std::string::npos)
      << import.err;
  EXPECT_TRUE(import.out.empty());

  // The search matches part of a name: "Bluedragoon" finds the player "FoH)Bluedragoon".
  const ProgramRun search = Run({"search", "--player", "Bluedragoon"});
  ASSERT_EQ(search.status, 0) << search.err;
  const std::vector<nlohmann::json> found = Lines(search);
  ASSERT_EQ(found.size(), 1u) << search.out;
  EXPECT_EQ(found[0]["file"], folder + "/a.w3g");
  EXPECT_EQ(found[0]["version"], "1.18");
  EXPECT_EQ(found[0]["map"], "Maps\\FrozenThrone\\(4)TurtleRock.w3x");
  EXPECT_EQ(found[0]["rating"], 1);
  EXPECT_EQ(found[0]["comment"], "No Comment");
  std::set<std::string> names;
  for (const auto& player : found[0]["players"]) {
    names.insert(player["name"]);
    // A player is an observer exactly when its team is 12.
    EXPECT_EQ(player["observer"], player["team"] == 12);
  }
  EXPECT_TRUE(names.count("FoH)Bluedragoon")) << found[0].dump();
  // Three players of a.w3g bear the name: one line for the replay.
  const std::vector<nlohmann::json> clan = Lines(Run({"search", "--player", "a-L.MSI"}));
  // The search is run again only to show its output when the count is wrong.
  ASSERT_EQ(clan.size(), 1u) << Run({"search", "--player", "a-L.MSI"}).out;
  EXPECT_EQ(clan[0]["file"], folder + "/a.w3g");

  // Every replay, and those of one version.
  EXPECT_EQ(Lines(Run({"search"})).size(), 3u);
  const std::vector<nlohmann::json> reforged = Lines(Run({"search", "--version", "1.32"}));
  ASSERT_EQ(reforged.size(), 1u);
  EXPECT_EQ(reforged[0]["file"], folder + "/old/c.w3g");

  // The same folder again, after the user rated a.w3g and b.w3g was overwritten by another
  // game: each file keeps its one entry and its rating; b.w3g is refreshed.
  testsupport::RawDatabase(database_).Exec("UPDATE Replay SET Rating = 5, ReplayComment = 'mine'");
  std::filesystem::copy_file(corpus + "/fornever-w3gparser/1.21-ffa.w3g", folder + "/old/b.w3g",
                             std::filesystem::copy_options::overwrite_existing);
  // Re-import counts: b.w3g now holds another game and is refreshed. a.w3g and c.w3g are
  // unchanged, and broken.w3g is again not read.
  const ProgramRun again = Run({"import", folder});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find(": 4 found, 0 added, 1 refreshed, 2 unchanged, 1 not read, 0 not "
                           "stored"),
            std::string::npos)
      << again.err;
  const std::vector<nlohmann::json> all = Lines(Run({"search"}));
  ASSERT_EQ(all.size(), 3u);
  for (const nlohmann::json& entry : all) {
    EXPECT_EQ(entry["rating"], 5) << entry.dump();
    EXPECT_EQ(entry["comment"], "mine") << entry.dump();
  }
  const std::vector<nlohmann::json> ffa = Lines(Run({"search", "--file", "b.w3g"}));
  ASSERT_EQ(ffa.size(), 1u);
  // Version 1.21 shows the entry's game data was replaced, not only its file date.
  EXPECT_EQ(ffa[0]["version"], "1.21");
  // So does the folder spelled otherwise.
  EXPECT_EQ(Run({"import", folder + "/old/..//"}).status, 1);
  EXPECT_EQ(Lines(Run({"search"})).size(), 3u);

  // A replay whose file went is removed; clear leaves nothing.
  std::filesystem::remove(folder + "/a.w3g");
  // The entry of the deleted a.w3g is dropped and the count is reported on stderr, leaving two
  // replays.
  const ProgramRun removed = Run({"remove-missing"});
  EXPECT_EQ(removed.status, 0) << removed.err;
  EXPECT_NE(removed.err.find("1 replays removed"), std::string::npos) << removed.err;
  EXPECT_EQ(Lines(Run({"search"})).size(), 2u);
  EXPECT_EQ(Run({"clear"}).status, 0);
  EXPECT_TRUE(Lines(Run({"search"})).empty());
}

// Entries of one file under two names, as older versions stored them: one is left, the one the
// user rated, under the file's plain name.
TEST_F(CliCollectionTest, RemoveDuplicatesLeavesOneEntryPerFile) {
  std::filesystem::create_directories(dir_.File("replays"));
  const std::string file = dir_.Write("replays/a.w3g", {1});
  // Both rows name the same file. The first, with "/./" in its path, carries the user's rating 4;
  // the plain-path row has 1.
  testsupport::RawDatabase(database_).Exec("INSERT INTO Replay VALUES (1, 0, 0, '" + dir_.path() +
                                           "/./replays/a.w3g', '1.26', 1, 1, "
                                           "4, 'No Comment', 1);"
                                           "INSERT INTO Replay VALUES (2, 0, 0, '" +
                                           file + "', '1.26', 1, 1, 1, 'No Comment', 1);");
  const ProgramRun removed = Run({"remove-duplicates"});
  EXPECT_EQ(removed.status, 0) << removed.err;
  EXPECT_NE(removed.err.find("1 duplicate entries removed"), std::string::npos) << removed.err;
  const std::vector<nlohmann::json> left = Lines(Run({"search"}));
  ASSERT_EQ(left.size(), 1u);
  // The entry kept bears the plain file name together with the rating 4 taken from the other row.
  EXPECT_EQ(left[0]["file"], file);
  EXPECT_EQ(left[0]["rating"], 4);
}

// Two imports of one tree at once, as two quorvel-cli processes: both finish without a failure,
// and every replay is stored once, with its map, players and group.
TEST_F(CliCollectionTest, TwoImportsAtOnceBothFinishWithEveryReplayStoredOnce) {
  // 400 files spread over 4 sub-folders. i % 7 gives 7 maps. i % 11 hosts and i % 13 players give
  // 11 + 13 = 24 nicknames. Two players per game give 800 player rows.
  constexpr int kFiles = 400;
  const std::string folder = dir_.File("replays");
  for (int i = 0; i < kFiles; ++i) {
    const std::string sub = "replays/" + std::to_string(i % 4);
    std::filesystem::create_directories(dir_.File(sub));
    // Maps and players that the two imports meet for the first time together.
    testsupport::GameBuilder game;
    game.mapPath = "Maps\\(2)Map" + std::to_string(i % 7) + ".w3x";
    game.host = {1, "Host" + std::to_string(i % 11), {0}};
    game.creator = game.host.name;
    game.players = {{2, "Player" + std::to_string(i % 13), {0}}};
    game.slots = {{1, 100, 2, 0, 0, 0, 0x01}, {2, 100, 2, 0, 1, 1, 0x02}};
    game.TimeSlot(100);
    dir_.Write(sub + "/" + std::to_string(i) + ".w3g", testsupport::BuildReplay(game.Build()));
  }
  const std::vector<std::string> arguments = {"collection", "--db", database_, "import", folder};
  // Both processes are started before either is waited for, so their imports run at the same time.
  const testsupport::StartedProgram first =
      testsupport::StartProgram(QUORVEL_CLI_BINARY, arguments, dir_, "first-");
  const testsupport::StartedProgram second =
      testsupport::StartProgram(QUORVEL_CLI_BINARY, arguments, dir_, "second-");
  size_t added = 0;
  for (const ProgramRun& run :
       {testsupport::WaitForProgram(first), testsupport::WaitForProgram(second)}) {
    EXPECT_EQ(run.status, 0) << run.err;
    // "N found, A added, R refreshed, U unchanged, X not read, Y not stored"
    const size_t summary = run.err.rfind(": " + std::to_string(kFiles) + " found, ");
    ASSERT_NE(summary, std::string::npos) << run.err;
    size_t found = 0, refreshed = 0, unchanged = 0, notRead = 0, notStored = 0, theseAdded = 0;
    ASSERT_EQ(std::sscanf(run.err.c_str() + summary,
                          ": %zu found, %zu added, %zu refreshed, %zu unchanged, %zu not read, "
                          "%zu not stored",
                          &found, &theseAdded, &refreshed, &unchanged, &notRead, &notStored),
              6)
        << run.err;
    // Each process either added a file or found it unchanged because the other one added it first.
    // Nothing may be refreshed, unread or unstored.
    EXPECT_EQ(theseAdded + unchanged, found) << run.err;
    EXPECT_EQ(refreshed + notRead + notStored, 0u) << run.err;
    added += theseAdded;
  }
  // Together the two processes added each replay exactly once.
  EXPECT_EQ(added, static_cast<size_t>(kFiles));
  testsupport::RawDatabase raw(database_);
  // Equal total and distinct counts mean no file name was stored twice. Rows come back as "a|b".
  EXPECT_EQ(raw.Rows("SELECT count(*), count(DISTINCT ReplayFilename) FROM Replay"),
            std::vector<std::string>{std::to_string(kFiles) + "|" + std::to_string(kFiles)});
  EXPECT_EQ(raw.Rows("SELECT count(*) FROM Map UNION ALL SELECT count(*) FROM Nickname"),
            (std::vector<std::string>{"7", "24"}));
  // No replay may point at a map, creator or group that was not stored.
  EXPECT_EQ(raw.Value("SELECT count(*) FROM Replay WHERE MapID NOT IN (SELECT MapID FROM Map) OR "
                      "CreatorID NOT IN (SELECT NicknameID FROM Nickname) OR ReplayGroupID NOT IN "
                      "(SELECT ReplayGroupID FROM ReplayGroup)"),
            "0");
  EXPECT_EQ(raw.Value("SELECT count(*) FROM ReplayPlayer"), std::to_string(kFiles * 2));
}

// Each bad command line must exit with status 2 and name its problem on stderr.
TEST_F(CliCollectionTest, CommandLinesThatCannotWorkGiveTheirExitStatus) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{"search", "--race", "dwarf"}, 2, "--race needs"},
      {{"search", "--rating", "6"}, 2, "--rating needs a number from 1 to 5"},
      {{"search", "--map"}, 2, "--map needs a value"},
      {{"import"}, 2, "no folder given"},
      {{"clear", "now"}, 2, "takes no arguments"},
      {{"remove-duplicates", "now"}, 2, "takes no arguments"},
      {{"sort"}, 2, "unknown command 'sort'"},
  };
  for (const Case& test : cases) {
    const ProgramRun run = Run(test.arguments);
    EXPECT_EQ(run.status, test.status) << test.arguments[0];
    EXPECT_NE(run.err.find(test.message), std::string::npos) << run.err;
  }
  // A database path that does not exist gives status 1 with a message, and the search must not
  // create the file.
  database_ = dir_.File("none.db3");
  const ProgramRun missing = Run({"search"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("there is no collection database"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(database_));
}

}  // namespace
