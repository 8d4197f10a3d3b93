#include "bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

#include "game_bytes.h"
#include "json_output.h"
#include "platform/file_open.h"
#include "replay_container.h"
#include "replay_parser.h"
#include "replay_scan.h"
#include "services/file_finder.h"
#include "services/file_names.h"
#include "services/mass_rename.h"
#include "services/replay_context.h"

namespace quorvel::cli {
namespace {

using Clock = std::chrono::steady_clock;

// The best (shortest) of `rounds` runs of each step, in milliseconds. The best round is the one
// least disturbed by the rest of the machine. Every round runs every step once, so that a
// stretch of time when the machine is slower (or faster) touches all steps alike instead of
// the one measured then.
std::vector<double> BestOf(unsigned rounds, const std::vector<std::function<void()>>& steps) {
  std::vector<double> best(steps.size(), 0);
  for (unsigned i = 0; i < rounds; ++i) {
    for (size_t step = 0; step < steps.size(); ++step) {
      const Clock::time_point start = Clock::now();
      steps[step]();
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      if (i == 0 || ms < best[step]) best[step] = ms;
    }
  }
  return best;
}

// Inflates every block of `file` and nothing else, through the window a parse reads the game
// from. Returns the decompressed size, 0 when the file is not a replay that inflates.
size_t InflateOnly(const std::string& file, vantrel::BlockReader::Inflation inflation) {
  platform::OpenFile opened;
  if (platform::OpenForReading(file, opened) != platform::OpenStatus::Ok) return 0;
  vantrel::ReplaySource bytes(opened);
  GeneralInfo info{};
  size_t blocksOffset = 0;
  if (!vantrel::ReadReplayHeaders(bytes, info, blocksOffset).ok) return 0;
  try {
    vantrel::BlockReader blocks(bytes, blocksOffset, info, inflation);
    vantrel::GameBytes game(blocks);
    game.ReadToEnd();
  } catch (const vantrel::InflateFailure&) {
    return 0;
  }
  return info.DecompressedSize;
}

// Why InflateOnly measured nothing of `file`: the parser's own error text, or that a replay it
// reads holds no decompressed data.
std::string RefusalOf(vantrel::ReplayParser& parser, const std::string& file) {
  GeneralInfo info{};
  ParserData request{};
  request.GeneralInfo = &info;
  request.ParseMode = VANTREL_PARSE_GAME_START;  // still inflates every block
  const bool parsed = parser.ParseReplay(&request, file.c_str());
  if (parsed && info.ErrorText == nullptr) return "no decompressed data";
  return FailureText(info);
}

// Bytes the pool of `parser` holds.
size_t PoolBytes(vantrel::ReplayParser& parser) {
  size_t used = 0;
  for (const MemoryBlock* block = parser.pool().Blocks; block != nullptr; block = block->Next)
    used += block->Used;
  return used;
}

// The least that the results of a parse in `info` can take in any pool: every entry with its
// command, chat or leave record, and every text with its node. Field records, event lists,
// players and names come on top.
size_t LeastResultBytes(const GeneralInfo& info) {
  size_t bytes = 0;
  for (const ActionRecord* entry = info.Actions; entry != nullptr; entry = entry->Next) {
    bytes += sizeof(ActionRecord);
    switch (entry->Kind) {
      case VANTREL_KIND_COMMAND:
        bytes += sizeof(CommandData);
        break;
      case VANTREL_KIND_CHAT:
        bytes += sizeof(ChatData);
        break;
      case VANTREL_KIND_LEAVE:
        bytes += sizeof(LeaveData);
        break;
      default:
        break;
    }
  }
  for (const TextNode* node = info.Texts; node != nullptr; node = node->Next)
    bytes += sizeof(TextNode) + std::strlen(node->Text) + 1;
  return bytes;
}

}  // namespace

int Bench(const std::vector<std::string>& given, unsigned rounds) {
  rounds = std::max(rounds, 1u);
  size_t decompressed = 0;
  size_t largest = 0;
  std::string largestFile;
  vantrel::ReplayParser parser;
  // Every step works on the replays whose blocks inflate: the floor is theirs.
  std::vector<std::string> files;
  for (const std::string& file : given) {
    const size_t size = InflateOnly(file, vantrel::BlockReader::Inflation::ZlibOnly);
    if (size == 0) {
      std::fprintf(stderr, "quorvel-cli bench: %s is left out: %s\n", file.c_str(),
                   RefusalOf(parser, file).c_str());
      continue;
    }
    files.push_back(file);
    decompressed += size;
    if (size > largest) {
      largest = size;
      largestFile = file;
    }
  }
  if (decompressed == 0) {
    std::fputs("quorvel-cli bench: no replay to measure\n", stderr);
    return 1;
  }

  const auto parseAll = [&](uint8_t mode, bool texts) {
    return [&parser, &files, mode, texts] {
      for (const std::string& file : files) {
        GeneralInfo info{};
        ParserData request{};
        request.GeneralInfo = &info;
        request.ParseMode = mode;
        request.TranslateTexts = texts ? 1 : 0;
        parser.ParseReplay(&request, file.c_str());
      }
    };
  };
  const auto scanOn = [&files](unsigned jobs) {
    return [&files, jobs] {
      ScanFiles(files, ScanRequest{jobs, false}, [](size_t, const ScanLine&) {});
    };
  };
  const auto inflateAll = [&files](vantrel::BlockReader::Inflation inflation) {
    return [&files, inflation] {
      for (const std::string& file : files)
        InflateOnly(file, inflation);
    };
  };
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());

  std::printf("%zu replays, %.2f MB decompressed, best of %u rounds\n", files.size(),
              decompressed / 1e6, rounds);
  std::printf("%-28s %10s %10s %8s\n", "step", "ms", "MB/s", "x floor");
  const std::vector<std::string> names = {"inflate floor (zlib)",
                                          "inflate as the parser does",
                                          "parse mode 1 (game start)",
                                          "parse mode 0, no texts",
                                          "parse mode 0, texts",
                                          "scan, 1 job",
                                          "scan, " + std::to_string(cores) + " jobs"};
  const std::vector<double> best = BestOf(
      rounds, {inflateAll(vantrel::BlockReader::Inflation::ZlibOnly),
               inflateAll(vantrel::BlockReader::Inflation::Fast),
               parseAll(VANTREL_PARSE_GAME_START, false), parseAll(VANTREL_PARSE_FULL, false),
               parseAll(VANTREL_PARSE_FULL, true), scanOn(1), scanOn(cores)});
  const double floor = best[0];
  for (size_t step = 0; step < names.size(); ++step) {
    const double ms = best[step];
    std::printf("%-28s %10.2f %10.1f %8.2f\n", names[step].c_str(), ms,
                ms > 0 ? decompressed / 1e3 / ms : 0.0, floor > 0 ? ms / floor : 0.0);
  }

  // What one parse of the largest replay keeps - the pool with every result - and the most it
  // held at once: the pool, the window over the game and the buffer the file is read through,
  // which are given back before the texts are made. Beside them, the least its entries and
  // texts take in any pool.
  std::printf("largest replay %s: %.2f MB decompressed\n", largestFile.c_str(), largest / 1e6);
  for (const bool texts : {false, true}) {
    GeneralInfo info{};
    ParserData request{};
    request.GeneralInfo = &info;
    request.TranslateTexts = texts ? 1 : 0;
    parser.ParseReplay(&request, largestFile.c_str());
    const size_t least = LeastResultBytes(info);
    std::printf(
        "  mode 0, %-8s pool %6.2f MB, peak %6.2f MB = %.2f x decompressed"
        " (entries%s alone: %.2f x)\n",
        texts ? "texts:" : "no texts:", PoolBytes(parser) / 1e6, parser.PeakBytes() / 1e6,
        static_cast<double>(parser.PeakBytes()) / largest, texts ? " and texts" : "",
        static_cast<double>(least) / largest);
  }
  return 0;
}

namespace {

// The finder's label of a benchmark: nothing to show, nothing to stop.
class SilentLabel : public FinderLabel {
 public:
  int Tag() const override { return 0; }
  void ShowFolder(const std::string&) override {}
  void ProcessPendingEvents() override {}
  void CannotRead(const std::string& folder, int error) override {
    std::fprintf(stderr, "quorvel-cli bench: cannot read folder %s: %s\n", folder.c_str(),
                 std::strerror(error));
  }
};

// Messages of the program (a replay that does not inflate) are counted, not shown.
class CountingPrompter : public Prompter {
 public:
  PromptAnswer Ask(const PromptRequest& request) override {
    ++count;
    return request.defaultAnswer;
  }
  size_t count = 0;
};

}  // namespace

int RenameBench(const std::vector<std::string>& folders, unsigned rounds) {
  rounds = std::max(rounds, 1u);
  SilentLabel label;
  std::vector<std::string> files;
  for (const std::string& folder : folders) {
    for (const FileRecord& file : FindFiles(folder, "*.w3g", label, false))
      files.push_back(JoinPath(file.Folder, file.Name));
  }
  if (files.empty()) {
    std::fputs("quorvel-cli bench: no replay to measure\n", stderr);
    return 1;
  }
  size_t decompressed = 0;
  for (const std::string& file : files)
    decompressed += InflateOnly(file, vantrel::BlockReader::Inflation::ZlibOnly);

  CountingPrompter prompter;
  TQuorvel_Is_Here main;
  main.Property = std::make_shared<QUORVEL_PROPERTY>();
  ReadConfiguration(*main.Property);
  main.Prompts = &prompter;
  if (LoadParserLibrary(main) != ParserLoadResult::Loaded) {
    std::fputs("quorvel-cli bench: libvantrel.so cannot be used\n", stderr);
    return 3;
  }
  size_t listed = 0;
  const auto listAll = [&] {
    listed = 0;
    for (const std::string& folder : folders) {
      MassRename rename(main);
      rename.List(folder, label);
      listed += rename.Plan().size();
    }
  };
  const std::vector<double> best =
      BestOf(rounds, {[&] {
                        for (const std::string& file : files)
                          InflateOnly(file, vantrel::BlockReader::Inflation::ZlibOnly);
                      },
                      listAll});
  const auto perSecond = [&](double ms) { return ms > 0 ? files.size() * 1e3 / ms : 0.0; };
  std::printf("%zu replays (%zu listed), %.2f MB decompressed, best of %u rounds, one thread\n",
              files.size(), listed, decompressed / 1e6, rounds);
  std::printf("%-34s %10s %10s %8s\n", "step", "ms", "files/s", "x floor");
  const char* names[] = {"inflate floor (zlib)", "rename listing (quick open)"};
  for (size_t step = 0; step < 2; ++step) {
    std::printf("%-34s %10.2f %10.1f %8.2f\n", names[step], best[step], perSecond(best[step]),
                best[0] > 0 ? best[step] / best[0] : 0.0);
  }
  return 0;
}

}  // namespace quorvel::cli
