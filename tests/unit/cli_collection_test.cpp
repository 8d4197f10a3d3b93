// quorvel-cli collection: the built program on a database of its own, with copies of real
// replays.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>

#include "support/collection_fixture.h"
#include "support/corpus.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

using testsupport::ProgramRun;
using testsupport::TempDir;

class CliCollectionTest : public ::testing::Test {
 protected:
  ProgramRun Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"collection", "--db", database_});
    return testsupport::RunProgram(QUORVEL_CLI_BINARY, arguments, dir_);
  }

  // The replays of a search, one JSON document each.
  static std::vector<nlohmann::json> Lines(const ProgramRun& run) {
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
  dir_.Write("replays/broken.w3g", testsupport::Bytes(100, 'x'));

  const ProgramRun import = Run({"import", folder});
  EXPECT_EQ(import.status, 1) << import.err;  // broken.w3g was not read
  EXPECT_NE(import.err.find(": 4 found, 3 added, 1 not read, 0 not stored"), std::string::npos)
      << import.err;
  EXPECT_NE(import.err.find("broken.w3g: Не удается распаковать w3g файл"), std::string::npos)
      << import.err;
  EXPECT_TRUE(import.out.empty());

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
    EXPECT_EQ(player["observer"], player["team"] == 12);
  }
  EXPECT_TRUE(names.count("FoH)Bluedragoon")) << found[0].dump();
  // Three players of a.w3g bear the name: one line for the replay.
  const std::vector<nlohmann::json> clan = Lines(Run({"search", "--player", "a-L.MSI"}));
  ASSERT_EQ(clan.size(), 1u) << Run({"search", "--player", "a-L.MSI"}).out;
  EXPECT_EQ(clan[0]["file"], folder + "/a.w3g");

  // Every replay, and those of one version.
  EXPECT_EQ(Lines(Run({"search"})).size(), 3u);
  const std::vector<nlohmann::json> reforged = Lines(Run({"search", "--version", "1.32"}));
  ASSERT_EQ(reforged.size(), 1u);
  EXPECT_EQ(reforged[0]["file"], folder + "/old/c.w3g");

  // The same folder again replaces the entries instead of adding them twice.
  EXPECT_EQ(Run({"import", folder}).status, 1);
  EXPECT_EQ(Lines(Run({"search"})).size(), 3u);
  // So does the folder spelled otherwise.
  EXPECT_EQ(Run({"import", folder + "/old/..//"}).status, 1);
  EXPECT_EQ(Lines(Run({"search"})).size(), 3u);

  // A replay whose file went is removed; clear leaves nothing.
  std::filesystem::remove(folder + "/a.w3g");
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
  testsupport::RawDatabase(database_).Exec(
      "INSERT INTO Replay VALUES (1, 0, 0, '" + dir_.path() + "/./replays/a.w3g', '1.26', 1, 1, "
      "4, 'No Comment', 1);"
      "INSERT INTO Replay VALUES (2, 0, 0, '" + file + "', '1.26', 1, 1, 1, 'No Comment', 1);");
  const ProgramRun removed = Run({"remove-duplicates"});
  EXPECT_EQ(removed.status, 0) << removed.err;
  EXPECT_NE(removed.err.find("1 duplicate entries removed"), std::string::npos) << removed.err;
  const std::vector<nlohmann::json> left = Lines(Run({"search"}));
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]["file"], file);
  EXPECT_EQ(left[0]["rating"], 4);
}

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
  database_ = dir_.File("none.db3");
  const ProgramRun missing = Run({"search"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("there is no collection database"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(database_));
}

}  // namespace
