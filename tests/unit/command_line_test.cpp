// The program's command line, read from the bytes the system gives.
#include "services/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A name in Windows-1251 ("игра") and one with bytes that are no UTF-8 at all.
const std::string kCyrillic1251 = "\xe8\xe3\xf0\xe0.w3g";
// Used both as input and as the expected output, so any decoding or re-encoding of these bytes on
// the way through would show up as a mismatch.
const std::string kInvalidUtf8 = "/replays/\xff\xfe-game.w3g";

// One row gives the words passed after the program name and what ReadCommandLine must put in each
// field. The tab field defaults to empty, so most rows can leave it out.
struct CommandLineCase {
  const char* what;
  std::vector<std::string> words;  // after the program name
  std::string startArgument;
  std::string screenshot;
  std::string tab = {};
};

// Words that are not options are joined with one space into startArgument, quotes included.
// "--screenshot" takes the next word as its file only when one follows, and "--tab" takes a name
// only after a screenshot. Otherwise the option word falls into startArgument, as "--tab Чат
// r.w3g" shows.
TEST(CommandLine, KeepsTheBytesOfEveryWord) {
  const std::vector<CommandLineCase> cases = {
      {"nothing", {}, "", ""},
      {"autosave", {"-autosave"}, "-autosave", ""},
      {"a name that is not UTF-8", {kInvalidUtf8}, kInvalidUtf8, ""},
      {"a quoted name", {"\"" + kInvalidUtf8 + "\""}, "\"" + kInvalidUtf8 + "\"", ""},
      {"words joined by spaces",
       {"/replays/My", kCyrillic1251},
       "/replays/My " + kCyrillic1251,
       ""},
      {"a screenshot",
       {"--screenshot", "\xff\xfe.png", kInvalidUtf8},
       kInvalidUtf8,
       "\xff\xfe.png"},
      {"a screenshot without a file", {"--screenshot"}, "--screenshot", ""},
      {"a screenshot of a page",
       {"--screenshot", "a.png", "--tab", "Миникарта", "r.w3g"},
       "r.w3g",
       "a.png",
       "Миникарта"},
      {"a page without a name", {"--screenshot", "a.png", "--tab"}, "--tab", "a.png"},
      {"a page without a screenshot", {"--tab", "Чат", "r.w3g"}, "--tab Чат r.w3g", ""},
  };
  for (const CommandLineCase& c : cases) {
    // argv[0] stands for the program name and reaches no field. The pointers stay valid because
    // c.words outlives the call.
    std::vector<const char*> argv{"quorvel"};
    for (const std::string& word : c.words)
      argv.push_back(word.c_str());
    const CommandLine line = ReadCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(line.startArgument, c.startArgument) << c.what;
    EXPECT_EQ(line.screenshot, c.screenshot) << c.what;
    EXPECT_EQ(line.tab, c.tab) << c.what;
    // No row here names the browser benchmark, so its file count must stay 0.
    EXPECT_EQ(line.benchBrowserFiles, 0) << c.what;
  }
}

// A count is taken only from a following positive number. Otherwise the default of 10000 stands
// and the word is left as the start argument, so "0" and "r.w3g" both end up there.
TEST(CommandLine, TheBrowserBenchmarkTakesANumberOfFiles) {
  const struct {
    std::vector<const char*> argv;
    int files;
    std::string startArgument;
  } cases[] = {
      {{"quorvel", "--bench-browser"}, 10000, ""},
      {{"quorvel", "--bench-browser", "250"}, 250, ""},
      {{"quorvel", "--bench-browser", "r.w3g"}, 10000, "r.w3g"},
      {{"quorvel", "--bench-browser", "0"}, 10000, "0"},
  };
  for (const auto& c : cases) {
    const CommandLine line = ReadCommandLine(static_cast<int>(c.argv.size()), c.argv.data());
    EXPECT_EQ(line.benchBrowserFiles, c.files) << c.argv.back();
    EXPECT_EQ(line.startArgument, c.startArgument) << c.argv.back();
  }
}

struct StartArgumentCase {
  std::string argument;
  StartRequest::Kind kind;
  std::string replayPath;
};

// Only an empty argument asks for nothing. Anything other than exactly "-autosave" is a replay
// path, with the surrounding quotes stripped and the bytes between them untouched. A lone quote
// still gives a Replay with an empty path.
TEST(CommandLine, TheStartArgumentAsksForNothingAutosaveOrOneReplay) {
  using Kind = StartRequest::Kind;
  const std::vector<StartArgumentCase> cases = {
      {"", Kind::Nothing, ""},
      {"-autosave", Kind::AutoSave, ""},
      // Only exactly "-autosave" is the autosave mode.
      {"-AutoSave", Kind::Replay, "-AutoSave"},
      {"-autosave " + kCyrillic1251, Kind::Replay, "-autosave " + kCyrillic1251},
      {kInvalidUtf8, Kind::Replay, kInvalidUtf8},
      {"\"" + kInvalidUtf8 + "\"", Kind::Replay, kInvalidUtf8},
      {"/replays/My " + kCyrillic1251, Kind::Replay, "/replays/My " + kCyrillic1251},
      // A leading quote always takes the last character with it.
      {"\"/replays/a.w3g", Kind::Replay, "/replays/a.w3"},
      {"\"", Kind::Replay, ""},
  };
  for (const StartArgumentCase& c : cases) {
    const StartRequest request = ReadStartArgument(c.argument);
    EXPECT_EQ(request.kind, c.kind) << c.argument;
    EXPECT_EQ(request.replayPath, c.replayPath) << c.argument;
  }
}

}  // namespace
