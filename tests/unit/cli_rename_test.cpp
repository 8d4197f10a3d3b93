// `quorvel-cli rename` and `quorvel-cli sort`, run as built, on copies of replays in temporary
// folders: what a run without --apply prints is what --apply then does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/corpus.h"
#include "support/game_builder.h"
#include "support/program_run.h"
#include "support/replay_writer.h"
#include "support/sample_replay.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;
using testsupport::ReadFile;
using testsupport::TempDir;

using CliRun = testsupport::ProgramRun;

// Runs the built quorvel-cli with `arguments` in a registry and Wine prefix of the test's own.
CliRun RunCli(const TempDir& dir, const std::vector<std::string>& arguments) {
  const testsupport::ScopedEnv registry("QUORVEL_REGISTRY", dir.File("registry.ini").c_str());
  const testsupport::ScopedEnv wine("WINEPREFIX", dir.File("no-wine").c_str());
  return testsupport::RunProgram(std::string(QUORVEL_PROGRAM_DIR) + "/quorvel-cli", arguments, dir);
}

// The "old -> new" lines of a run.
std::vector<std::pair<std::string, std::string>> Moves(const std::string& out) {
  std::vector<std::pair<std::string, std::string>> moves;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    const size_t arrow = line.find(" -> ");
    if (arrow == std::string::npos) {
      ADD_FAILURE() << "not a move: " << line;
      continue;
    }
    moves.emplace_back(line.substr(0, arrow), line.substr(arrow + 4));
  }
  std::sort(moves.begin(), moves.end());
  return moves;
}

// Every file below `folder` with a fingerprint of its contents, by path.
std::map<std::string, size_t> Tree(const std::string& folder) {
  std::map<std::string, size_t> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const Bytes bytes = ReadFile(entry.path().string());
    files[entry.path().string()] =
        std::hash<std::string>()(std::string(bytes.begin(), bytes.end()));
  }
  return files;
}

// Copies the corpus replays into `folder` (one of them twice), named by their place in it.
bool CopyCorpus(const std::string& folder) {
  const std::vector<testsupport::CorpusReplay> replays = testsupport::CorpusReplays();
  if (replays.empty()) return false;
  fs::create_directories(folder);
  for (size_t i = 0; i < replays.size(); ++i)
    fs::copy_file(replays[i].path, folder + "/r" + std::to_string(i) + ".w3g");
  fs::copy_file(replays[0].path, folder + "/again.w3g");
  return true;
}

// What --apply did: every printed old file went to its printed new place with its bytes, every
// other file stayed.
void ExpectApplied(const std::map<std::string, size_t>& before,
                   const std::vector<std::pair<std::string, std::string>>& moves,
                   const std::string& folder) {
  std::map<std::string, size_t> expected = before;
  for (const auto& [from, to] : moves) {
    ASSERT_TRUE(expected.count(from)) << from;
    const size_t bytes = expected[from];
    expected.erase(from);
    expected[to] = bytes;
  }
  EXPECT_EQ(Tree(folder), expected);
}

TEST(CliRename, ThePrintedNamesAreTheNamesApplyGives) {
  TempDir dir;
  const std::string folder = dir.File("replays");
  if (!CopyCorpus(folder)) GTEST_SKIP() << "no corpus at ../shared/corpus";
  const std::string nameTemplate = "{Players}_{Map}[{Version}]";
  const auto before = Tree(folder);

  const CliRun plan = RunCli(dir, {"rename", "--template", nameTemplate, folder});
  EXPECT_EQ(Tree(folder), before);  // nothing renamed
  const CliRun apply = RunCli(dir, {"rename", "--template", nameTemplate, "--apply", folder});
  EXPECT_EQ(plan.out, apply.out);
  EXPECT_EQ(plan.status, apply.status);
  EXPECT_EQ(plan.err, apply.err);
  const auto moves = Moves(apply.out);
  ASSERT_GT(moves.size(), before.size() / 2) << apply.err;
  ExpectApplied(before, moves, folder);
  // The two copies of one replay: one gets the name, the other the name with a 1.
  std::vector<std::string> copies;
  for (const auto& [from, to] : moves) {
    if (from == folder + "/r0.w3g" || from == folder + "/again.w3g") copies.push_back(to);
  }
  ASSERT_EQ(copies.size(), 2u);
  std::sort(copies.begin(), copies.end());
  EXPECT_EQ(copies[0].substr(0, copies[0].size() - 4) + "1.w3g", copies[1]);
  // Every replay left where it was is named with its reason, and makes the status 1.
  const size_t left = before.size() - moves.size();
  EXPECT_GE(static_cast<size_t>(std::count(apply.err.begin(), apply.err.end(), '\n')), left)
      << apply.err;
  EXPECT_EQ(apply.status, left > 0 ? 1 : 0) << apply.err;

  // The names are taken now: a second run leaves every replay as it is.
  const CliRun again_run = RunCli(dir, {"rename", "--template", nameTemplate, folder});
  for (const auto& [from, to] : Moves(again_run.out))
    EXPECT_EQ(from, to);
}

// What the plan prints is what --apply does, also where the plan cannot see it by the names
// alone: one folder given under two spellings, and a number that makes a name too long.
TEST(CliRename, ThePlanFollowsTheApplyInEveryFolderSpellingAndNameLength) {
  struct Case {
    const char* name;
    std::string nameTemplate;
    std::string secondArgument;  // below the folder
  };
  const Case cases[] = {
      {"one folder spelled twice", "{GameName}", "/./b.w3g"},
      {"a numbered name too long", std::string(251, 'x'), "/b.w3g"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string folder = dir.File("d");
    fs::create_directories(folder);
    dir.Write("d/a.w3g", testsupport::SampleReplay());
    dir.Write("d/b.w3g", testsupport::SampleReplay());
    const std::vector<std::string> arguments = {"rename", "--template", c.nameTemplate,
                                                folder + "/a.w3g", folder + c.secondArgument};
    const CliRun plan = RunCli(dir, arguments);
    std::vector<std::string> applying = arguments;
    applying.insert(applying.begin() + 3, "--apply");
    const CliRun apply = RunCli(dir, applying);
    EXPECT_EQ(plan.out, apply.out) << c.name;
    EXPECT_EQ(plan.err, apply.err) << c.name;
    EXPECT_EQ(plan.status, apply.status) << c.name;
    // Two replays, two files still.
    EXPECT_EQ(Tree(folder).size(), 2u) << c.name;
  }
}

TEST(CliSort, ThePrintedTargetsAreWhereApplyMovesTheReplays) {
  for (const char* key : {"map", "races", "version"}) {
    SCOPED_TRACE(key);
    TempDir dir;
    const std::string folder = dir.File("replays");
    if (!CopyCorpus(folder)) GTEST_SKIP() << "no corpus at ../shared/corpus";
    const std::string sorted = dir.File("sorted");
    fs::create_directories(sorted);
    const auto before = Tree(folder);
    const CliRun plan = RunCli(dir, {"sort", "--by", key, "--to", sorted, folder});
    EXPECT_EQ(Tree(folder), before);  // nothing moved
    const CliRun apply = RunCli(dir, {"sort", "--by", key, "--to", sorted, "--apply", folder});
    EXPECT_EQ(Moves(plan.out), Moves(apply.out));
    EXPECT_EQ(plan.status, apply.status);
    const auto moves = Moves(apply.out);
    ASSERT_GT(moves.size(), before.size() / 2) << apply.err;
    for (const auto& [from, to] : moves)
      EXPECT_EQ(to.rfind(sorted + "/", 0), 0u) << to;
    // The tree of both folders: what stayed, and what moved where it was said to go.
    std::map<std::string, size_t> after = Tree(folder);
    after.merge(Tree(sorted));
    std::map<std::string, size_t> expected = before;
    for (const auto& [from, to] : moves) {
      expected[to] = expected.at(from);
      expected.erase(from);
    }
    EXPECT_EQ(after, expected);
    EXPECT_EQ(apply.status, moves.size() < before.size() ? 1 : 0) << apply.err;
  }
}

TEST(CliRename, NoExistingFileIsReplacedAndNoNameLeavesTheFolder) {
  TempDir dir;
  const std::string folder = dir.File("replays");
  fs::create_directories(folder);
  testsupport::GameBuilder game;
  game.host = {1, "Alder", {0}};
  game.players = {{2, "Brisk", {0}}};
  game.slots = {{1, 100, 2, 0, 0, 0, 0x02}, {2, 100, 2, 0, 1, 1, 0x01}};
  game.gameName = "../escape";
  game.TimeSlot(100);
  dir.Write("replays/a.w3g", testsupport::BuildReplay(game.Build()));
  dir.Write("replays/taken.w3g", testsupport::SampleReplay());
  dir.Write("replays/Alder.w3g", Bytes{'m', 'i', 'n', 'e'});
  const auto before = Tree(folder);

  const CliRun escape = RunCli(dir, {"rename", "--template", "{GameName}", "--apply", folder});
  EXPECT_EQ(escape.status, 1);
  EXPECT_NE(escape.err.find("quorvel-cli rename: " + folder +
                            "/a.w3g: left where it was: the name '../escape.w3g' is refused: "),
            std::string::npos)
      << escape.err;
  EXPECT_EQ(Tree(folder).count(folder + "/a.w3g"), 1u);
  EXPECT_FALSE(fs::exists(dir.File("escape.w3g")));

  // Alder.w3g is there: the replay of Alder becomes Alder1.w3g.
  const CliRun numbered =
      RunCli(dir, {"rename", "--template", "Alder", "--apply", folder + "/a.w3g"});
  EXPECT_EQ(numbered.status, 0) << numbered.err;
  EXPECT_EQ(numbered.out, folder + "/a.w3g -> " + folder + "/Alder1.w3g\n");
  EXPECT_EQ(ReadFile(folder + "/Alder.w3g"), (Bytes{'m', 'i', 'n', 'e'}));
  EXPECT_EQ(Tree(folder).at(folder + "/Alder1.w3g"), before.at(folder + "/a.w3g"));
}

TEST(CliSort, AnExistingTargetLeavesTheReplayInPlace) {
  TempDir dir;
  const std::string folder = dir.File("replays");
  fs::create_directories(folder + "/1.26");
  dir.Write("replays/a.w3g", testsupport::SampleReplay());
  dir.Write("replays/1.26/a.w3g", Bytes{'m', 'i', 'n', 'e'});
  for (const bool apply : {false, true}) {
    std::vector<std::string> arguments = {"sort", "--by", "version", folder};
    if (apply) arguments.insert(arguments.begin() + 3, "--apply");
    const CliRun run = RunCli(dir, arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "quorvel-cli sort: " + folder + "/a.w3g: left where it was: " + folder +
                           "/1.26/a.w3g exists already and is not replaced\n");
  }
  EXPECT_EQ(ReadFile(folder + "/1.26/a.w3g"), (Bytes{'m', 'i', 'n', 'e'}));
  EXPECT_EQ(ReadFile(folder + "/a.w3g"), testsupport::SampleReplay());
}

// A folder sorted before: each replay is where the criterion puts it, which is no failure.
TEST(CliSort, AReplayAlreadyInItsSubfolderIsToldSoAndIsNoFailure) {
  TempDir dir;
  const std::string folder = dir.File("s");
  fs::create_directories(folder + "/1.26");
  dir.Write("s/1.26/a.w3g", testsupport::SampleReplay());
  for (const bool apply : {false, true}) {
    std::vector<std::string> arguments = {"sort", "--by", "version",
                                          "--to", folder, folder + "/1.26"};
    if (apply) arguments.insert(arguments.begin() + 1, "--apply");
    const CliRun run = RunCli(dir, arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, folder + "/1.26/a.w3g: already in its subfolder\n");
    EXPECT_EQ(run.err, "");
  }
  EXPECT_EQ(ReadFile(folder + "/1.26/a.w3g"), testsupport::SampleReplay());
}

// The short date of English holds '/': the default template and the date sort still work.
TEST(CliRenameAndSort, UnderAnEnglishLocaleTheDefaultNamesAndDateFoldersAreMade) {
  TempDir dir;
  const std::string folder = dir.File("replays");
  fs::create_directories(folder);
  dir.Write("replays/a.w3g", testsupport::SampleReplay());
  const testsupport::ScopedEnv all("LC_ALL", "en_US.UTF-8");
  const testsupport::ScopedEnv lang("LANG", "en_US.UTF-8");
  const CliRun renamed = RunCli(dir, {"rename", "--apply", folder});
  EXPECT_EQ(renamed.status, 0) << renamed.err;
  const auto moves = Moves(renamed.out);
  ASSERT_EQ(moves.size(), 1u) << renamed.err;
  EXPECT_EQ(moves[0].second.rfind(folder + "/[", 0), 0u) << moves[0].second;
  EXPECT_TRUE(fs::is_regular_file(moves[0].second));

  const CliRun sorted = RunCli(dir, {"sort", "--by", "date", "--apply", folder});
  EXPECT_EQ(sorted.status, 0) << sorted.err;
  const auto sortMoves = Moves(sorted.out);
  ASSERT_EQ(sortMoves.size(), 1u) << sorted.err;
  EXPECT_TRUE(fs::is_regular_file(sortMoves[0].second));
  EXPECT_EQ(fs::path(sortMoves[0].second).parent_path().parent_path(), folder);
}

TEST(CliRenameAndSort, AWrongCommandLineGivesStatus2) {
  TempDir dir;
  const std::vector<std::vector<std::string>> cases = {
      {"rename"},
      {"rename", "--apply"},
      {"rename", "--bogus", dir.path()},
      {"rename", dir.path(), "--template"},
      {"sort", dir.path()},
      {"sort", "--by", "size", dir.path()},
      {"sort", "--by", "map"},
      {"sort", "--by", "map", dir.path(), dir.path()},
      {"sort", "--by", "map", "--to", dir.File("missing"), dir.path()},
      {"rename", "--template", "x{Map", dir.path()},  // an unclosed brace
  };
  for (const auto& arguments : cases) {
    const CliRun run = RunCli(dir, arguments);
    EXPECT_EQ(run.status, 2) << arguments.back();
    EXPECT_FALSE(run.err.empty());
  }
}

}  // namespace
