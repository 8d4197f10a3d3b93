// `quorvel-cli scan`: which files it finds, and that its lines are those of one-by-one parsing
// whatever the number of threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "replay_parser.h"
#include "replay_scan.h"
#include "support/deep_tree.h"
#include "support/game_builder.h"
#include "support/program_run.h"
#include "support/replay_writer.h"
#include "support/sample_replay.h"
#include "support/temp_dir.h"

using namespace testsupport;

namespace {

// A folder of good, damaged and foreign files, some in a subfolder.
class ScanFolder : public testing::Test {
 protected:
  void SetUp() override {
    const Bytes sample = SampleReplay();
    std::filesystem::create_directories(dir_.File("sub/deeper"));
    GameBuilder small;
    small.slots = {SlotEntry{}};
    small.TimeSlot(250);
    ReplayHeader old;
    old.gameVersion = 21;
    old.buildNumber = 6052;
    // Alder against a computer, watched by an observer; Alder leaves first and loses.
    GameBuilder bots;
    bots.host = PlayerEntry{1, "Alder", {0}};
    bots.players = {PlayerEntry{2, "Watcher", {0}}};
    bots.slots = {SlotEntry{1, 100, 2, 0, 0, 0, 0x01}, SlotEntry{0, 100, 2, 1, 1, 1, 0x02, 2},
                  SlotEntry{2, 100, 2, 0, 12, 2, 0x20}};
    bots.TimeSlot(60000);
    bots.Leave(1, 1, 7).Leave(12, 2, 11);
    files_ = {
        dir_.Write("a_sample.w3g", sample),
        dir_.Write("b_truncated.w3g", Bytes(sample.begin(), sample.begin() + sample.size() / 2)),
        dir_.Write("c_text.w3g", Bytes{'h', 'e', 'l', 'l', 'o'}),
        dir_.Write("d_empty.W3G", {}),
        dir_.Write("sub/deeper/e_small.w3g", BuildReplay(small.Build(), old)),
        dir_.Write("sub/f_sample_again.w3g", sample),
        dir_.Write("sub/g_bots.NWG", BuildReplay(bots.Build())),
    };
    dir_.Write("notes.txt", Bytes{'x'});
    dir_.Write("sub/replay.w3g.bak", sample);
  }

  TempDir dir_;
  std::vector<std::string> files_;  // the replays below dir_, in path order
};

TEST_F(ScanFolder, FindsEveryReplayOnceInPathOrder) {
  // A folder, a file inside it given again, and a file given by name whatever it is called.
  const std::vector<std::string> found = quorvel::cli::FindReplays(
      {dir_.path(), dir_.File("a_sample.w3g"), dir_.File("notes.txt"), dir_.path() + "/sub"});
  std::vector<std::string> expected = files_;
  expected.push_back(dir_.File("notes.txt"));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);
}

TEST_F(ScanFolder, LinesAreThoseOfOneByOneParsingForAnyNumberOfJobs) {
  const std::vector<std::string> files = quorvel::cli::FindReplays({dir_.path()});
  ASSERT_EQ(files, files_);
  for (const bool quick : {false, true}) {
    std::vector<std::string> alone;
    for (const std::string& file : files) {
      vantrel::ReplayParser parser;
      alone.push_back(quorvel::cli::ScanFile(parser, file, quick).text);
    }
    for (const unsigned jobs : {1u, 2u, 4u}) {
      SCOPED_TRACE("jobs " + std::to_string(jobs) + (quick ? ", quick" : ""));
      std::vector<std::string> lines;
      quorvel::cli::ScanFiles(files, {jobs, quick},
                              [&](size_t index, const quorvel::cli::ScanLine& line) {
                                EXPECT_EQ(index, lines.size());
                                lines.push_back(line.text);
                              });
      EXPECT_EQ(lines, alone);
    }
  }

  // What the lines say: the file, then the game or the reason it could not be read.
  std::vector<nlohmann::json> lines;
  for (const std::string& file : files) {
    vantrel::ReplayParser parser;
    const quorvel::cli::ScanLine line = quorvel::cli::ScanFile(parser, file, false);
    lines.push_back(nlohmann::json::parse(line.text));
    EXPECT_EQ(lines.back()["file"], file);
    // A file read completely has no error; one that failed or stopped has (and fails the scan).
    EXPECT_EQ(line.complete, !lines.back().contains("error")) << file;
  }
  const nlohmann::json& sample = lines[0];
  EXPECT_EQ(sample["version"], "1.26");
  EXPECT_EQ(sample["length_ms"], 120000);
  EXPECT_EQ(sample["map"], "Maps\\FrozenThrone\\(2)EchoIsles.w3x");
  EXPECT_EQ(sample["players"], nlohmann::json::parse(R"([
              {"id": 1, "name": "Alder", "team": 0, "race": "Human", "computer": false,
               "apm": 16.0, "winner": false, "result": "loss"},
              {"id": 2, "name": "Brisk", "team": 1, "race": "Orc", "computer": false,
               "apm": 16.0, "winner": true, "result": "win"}])"));
  EXPECT_FALSE(sample.contains("error"));
  EXPECT_EQ(lines[1]["error"].get<std::string>().rfind("Replay file is truncated", 0), 0u)
      << lines[1];
  EXPECT_EQ(lines[2], nlohmann::json({{"file", files[2]}, {"error", "not a replay file"}}));
  EXPECT_EQ(lines[3],
            nlohmann::json({{"file", files[3]}, {"error", "Cannot create file mapping."}}));
  EXPECT_EQ(lines[4]["version"], "1.21");
  EXPECT_EQ(lines[5]["players"], sample["players"]);
  // The computer comes after the players, from its slot; the observer has no result.
  EXPECT_EQ(lines[6]["players"], nlohmann::json::parse(R"([
              {"id": 1, "name": "Alder", "team": 0, "race": "Human", "computer": false,
               "apm": 0.0, "winner": false, "result": "loss"},
              {"id": 2, "name": "Watcher", "team": 12, "race": "Random", "computer": false,
               "apm": 0.0, "winner": false, "result": null},
              {"id": null, "name": "Computer", "team": 1, "race": "Orc", "computer": true,
               "ai_strength": 2, "apm": null, "winner": null, "result": "win"}])"));
  vantrel::ReplayParser parser;
  const nlohmann::json quick =
      nlohmann::json::parse(quorvel::cli::ScanFile(parser, files[6], true).text);
  EXPECT_EQ(quick["players"][2], nlohmann::json::parse(R"(
              {"id": null, "name": "Computer", "team": 1, "race": "Orc", "computer": true,
               "ai_strength": 2})"));
  EXPECT_EQ(quick["players"][0].count("result"), 0u);
}

TEST_F(ScanFolder, FoldersThatCannotBeReadAreReportedAndTheSearchGoesOn) {
  // A chain of folders deeper than a path can reach: the first level too deep is reported, and
  // the replays beside the chain are still found.
  MakeDeepTree(dir_.File("sub"), 300, "bottom.w3g", SampleReplay());
  std::vector<std::pair<std::string, int>> unreadable;
  const std::vector<std::string> found = quorvel::cli::FindReplays(
      {dir_.path(), dir_.File("missing")},
      [&](const std::string& folder, int error) { unreadable.emplace_back(folder, error); });
  RemoveDeepTree(dir_.File("sub"), "bottom.w3g");
  std::vector<std::string> expected = files_;
  expected.push_back(dir_.File("missing"));  // a given path is read whatever it is
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);
  ASSERT_EQ(unreadable.size(), 1u);
  EXPECT_EQ(unreadable[0].second, ENAMETOOLONG);
  EXPECT_EQ(unreadable[0].first.rfind(dir_.File("sub/") + kDeepLevel + "/", 0), 0u);
}

testsupport::ProgramRun RunCli(const TempDir& dir, const std::vector<std::string>& arguments) {
  return testsupport::RunProgram(std::string(QUORVEL_PROGRAM_DIR) + "/quorvel-cli", arguments, dir);
}

TEST(ScanExitStatus, OneWhenAFileOrAFolderWasNotReadAfterEveryLine) {
  TempDir dir;
  for (const char* folder : {"good", "bad", "deep"})
    std::filesystem::create_directories(dir.File(folder));
  dir.Write("good/a.w3g", SampleReplay());
  dir.Write("bad/b.w3g", {});
  dir.Write("bad/c.w3g", SampleReplay());
  MakeDeepTree(dir.File("deep"), 300, "bottom.w3g", {});

  const testsupport::ProgramRun good = RunCli(dir, {"scan", dir.File("good")});
  EXPECT_EQ(good.status, 0) << good.err;
  EXPECT_EQ(std::count(good.out.begin(), good.out.end(), '\n'), 1);

  const testsupport::ProgramRun bad = RunCli(dir, {"scan", "--jobs", "2", dir.File("bad")});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(std::count(bad.out.begin(), bad.out.end(), '\n'), 2);  // every line all the same

  const testsupport::ProgramRun deep = RunCli(dir, {"scan", dir.File("deep"), dir.File("good")});
  RemoveDeepTree(dir.File("deep"), "bottom.w3g");
  EXPECT_EQ(deep.status, 1);
  EXPECT_EQ(std::count(deep.out.begin(), deep.out.end(), '\n'), 1);
  EXPECT_EQ(deep.err.rfind("quorvel-cli scan: cannot read folder " + dir.File("deep/"), 0), 0u)
      << deep.err;
  EXPECT_NE(deep.err.find(": File name too long\n"), std::string::npos) << deep.err;
}

}  // namespace
