// bench --collection: the bulk import of many replay files, and the reads of a large collection.
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "collection_command.h"
#include "platform/file_move.h"
#include "platform/program_locations.h"
#include "services/collection/collection_import.h"
#include "services/collection/replay_library.h"
#include "services/replay_context.h"

namespace quorvel::cli {

namespace {

using Clock = std::chrono::steady_clock;

// Elapsed steady-clock time since `start`, as fractional milliseconds.
double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Counts the messages instead of showing them.
class CountingPrompter : public Prompter {
 public:
  // Counts every message and keeps the text and caption of the latest one for the error output;
  // every message is answered Ok.
  PromptAnswer Ask(const PromptRequest& request) override {
    ++count;
    last = request.text + " " + request.caption;
    return PromptAnswer::Ok;
  }
  size_t count = 0;
  std::string last;
};

// A folder of its own, removed with everything in it at the end.
class BenchFolder {
 public:
  // mkdtemp fills in the XXXXXX in place and creates the folder; on failure path_ stays empty,
  // which CollectionBench checks before using the folder.
  BenchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quorvel-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  // The error_code overload reports a failed removal instead of throwing out of the destructor.
  ~BenchFolder() {
    std::error_code error;
    if (!path_.empty()) std::filesystem::remove_all(path_, error);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Runs `step` `rounds` times, the best time in milliseconds.
double Best(unsigned rounds, const std::function<void()>& step) {
  // Starts above any real time, so the first round always sets the best.
  double best = 1e300;
  for (unsigned i = 0; i < rounds; ++i) {
    const Clock::time_point start = Clock::now();
    step();
    best = std::min(best, MillisecondsSince(start));
  }
  return best;
}

// Multiplies the replays of the database until it holds `target`: copies of the rows with new
// IDs and file names, their players with them.
bool Multiply(const std::string& database, long target) {
  // sqlite3_open_v2 can hand back a handle even when it fails, so the handle is closed on that
  // path too.
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  // Runs a one-value query; a failed prepare or a query with no row gives 0.
  const auto scalar = [&](const char* sql) {
    sqlite3_stmt* statement = nullptr;
    long value = 0;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return value;
  };
  // All rounds share one transaction: a failing copy ends the loop and every copy is rolled back.
  bool done = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  // base is the starting count; an empty table skips the loop and the transaction just commits.
  const long base = scalar("SELECT count(*) FROM Replay");
  // The loop stops once the count reaches the target: base 10000 and target 25000 run two rounds,
  // adding 10000 and then 5000.
  for (long round = 1; done && base > 0 && scalar("SELECT count(*) FROM Replay") < target;
       ++round) {
    const long have = scalar("SELECT count(*) FROM Replay");
    // Adding the current maximum ID makes each copy's ID larger than any existing one when IDs are
    // positive, so copies never collide, and the lowest IDs, read by ORDER BY ReplayID LIMIT, stay
    // the original rows.
    const long offset = scalar("SELECT max(ReplayID) FROM Replay");
    const long take = std::min(base, target - have);
    // Players are copied first, while the subquery still picks the same original replay IDs; each
    // copied file name gets '#' and the round number appended, so the names differ from round to
    // round.
    const std::string copy =
        "INSERT INTO ReplayPlayer SELECT NicknameID, ReplayID + " + std::to_string(offset) +
        ", SlotNumber, TeamNumber, Race, IsWinner FROM ReplayPlayer WHERE ReplayID IN (SELECT "
        "ReplayID FROM Replay ORDER BY ReplayID LIMIT " +
        std::to_string(take) +
        ");"
        "INSERT INTO Replay SELECT ReplayID + " +
        std::to_string(offset) + ", MapID, CreatorID, ReplayFilename || '#" +
        std::to_string(round) +
        "', War3Version, GameLength, ReplayInsertDate, Rating, ReplayComment, ReplayGroupID "
        "FROM Replay ORDER BY ReplayID LIMIT " +
        std::to_string(take) + ";";
    done = sqlite3_exec(db, copy.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  // A failed COMMIT also makes the result false.
  done = sqlite3_exec(db, done ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK &&
         done;
  sqlite3_close(db);
  return done;
}

// Accepts only a whole, nonempty, positive decimal text: "12" passes, while "12x", "" and "0"
// fail.
bool ParseNumber(const char* text, long& value) {
  char* end = nullptr;
  value = std::strtol(text, &end, 10);
  return *text != '\0' && *end == '\0' && value > 0;
}

}  // namespace

// Reads the options, builds an emptied copy of the program's database and a folder of replay
// links, times one bulk import, multiplies the rows to the requested count, then times the open,
// the first group's load and one search per criterion. Returns 2 for bad arguments, 3 when the
// parser library cannot be loaded, 1 for other failures and 0 on success.
int CollectionBench(const std::vector<const char*>& arguments) {
  long files = 10000;
  long replays = 100000;
  unsigned rounds = 5;
  std::vector<std::string> sources;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string argument = arguments[i];
    if (argument == "--files" || argument == "--replays" || argument == "--rounds") {
      long value = 0;
      // ++i consumes the next argument as the value; a missing or non-positive value ends with
      // status 2.
      if (i + 1 >= arguments.size() || !ParseNumber(arguments[++i], value)) {
        std::fprintf(stderr, "quorvel-cli bench: %s needs a positive number\n", argument.c_str());
        return 2;
      }
      if (argument == "--files") files = value;
      if (argument == "--replays") replays = value;
      if (argument == "--rounds") rounds = static_cast<unsigned>(value);
    } else {
      // Every other argument is taken as a source replay file.
      sources.push_back(argument);
    }
  }
  if (sources.empty()) {
    std::fputs("quorvel-cli bench --collection: no replay given\n", stderr);
    return 2;
  }
  BenchFolder folder;
  if (folder.path().empty()) {
    std::fputs("quorvel-cli bench: cannot make a temporary folder\n", stderr);
    return 1;
  }

  // The collection: a copy of the program's database, emptied.
  const std::string database = folder.path() + "/bench.db3";
  if (platform::CopyNoReplace(platform::Locations().DeliveredPath("quorvel.db3"), database) != 0) {
    std::fputs("quorvel-cli bench: the program folder has no quorvel.db3\n", stderr);
    return 1;
  }
  CountingPrompter prompter;
  {
    // The library lives only in this block, so the emptied database is closed before the import
    // opens it again.
    CReplayLibrary library(prompter);
    if (library.Open(database) != CollectionOpen::Opened || !library.ClearAll()) {
      std::fprintf(stderr, "quorvel-cli bench: %s\n", prompter.last.c_str());
      return 1;
    }
  }

  // The replays, each given file linked (copied where a link cannot be made) under as many
  // names as it takes, in folders of 500.
  const std::string replayFolder = folder.path() + "/replays";
  for (long i = 0; i < files; ++i) {
    // Each folder number is i / 500, so file 1234 goes to replays/2/1234.w3g and comes from source
    // 1234 modulo the number of sources.
    const std::string sub = replayFolder + "/" + std::to_string(i / 500);
    std::filesystem::create_directories(sub);
    const std::string& source = sources[static_cast<size_t>(i) % sources.size()];
    const std::string target = sub + "/" + std::to_string(i) + ".w3g";
    std::error_code error;
    // A failed hard link, as across file systems, falls back to a copy; the bench stops only when
    // both fail.
    std::filesystem::create_hard_link(source, target, error);
    if (error && platform::CopyNoReplace(source, target) != 0) {
      std::fprintf(stderr, "quorvel-cli bench: cannot copy %s\n", source.c_str());
      return 1;
    }
  }

  TQuorvel_Is_Here main;
  main.Prompts = &prompter;
  // Without the parser library loaded the import does not run, and the bench ends with status 3.
  if (LoadParserLibrary(main) != ParserLoadResult::Loaded) {
    std::fputs("quorvel-cli bench: the parser library cannot be loaded\n", stderr);
    return 3;
  }
  ImportResult imported;
  double importMs = 0;
  {
    CReplayLibrary library(prompter);
    library.Open(database);
    CollectionImport import(library, main);
    // Only import.Run is timed, not the opening of the library.
    const Clock::time_point start = Clock::now();
    imported = import.Run(replayFolder);
    importMs = MillisecondsSince(start);
  }
  std::printf("bulk import (one thread, %zu adds per transaction):\n",
              CollectionImport::kBatchFiles);
  // Files per second is taken over the whole import time: 10000 files found in 2000 ms give 5000
  // files/s.
  std::printf(
      "  %zu files found, %zu added, %zu not read, %zu not stored in %.0f ms: %.0f files/s\n",
      imported.found, imported.added, imported.skipped, imported.failed, importMs,
      imported.found * 1000.0 / importMs);

  // The imported rows are copied until the collection holds `replays` rows.
  if (!Multiply(database, replays)) {
    std::fputs("quorvel-cli bench: cannot fill the collection\n", stderr);
    return 1;
  }
  CReplayLibrary library(prompter);
  // The open is timed once, not as a best of rounds.
  const Clock::time_point openStart = Clock::now();
  if (library.Open(database) != CollectionOpen::Opened) return 1;
  const double openMs = MillisecondsSince(openStart);
  ReplayList& group = library.GroupReplays();
  // Each round reloads the first root group and asks for entry 0, which the printed line calls the
  // first page.
  const double loadMs = Best(rounds, [&] {
    library.LoadGroup(*library.FirstRootGroup());
    group.At(0);
  });
  std::printf(
      "collection of %zu replays (%zu maps, %zu nicknames), best of %u:\n",
      [&] {
        // The replay count printed is the size of a search with default criteria.
        library.Search({});
        return library.SearchResult().size();
      }(),
      library.MapCount(), library.NicknameCount(), rounds);
  std::printf("  %-34s %8.1f ms\n", "open", openMs);
  std::printf("  %-34s %8.1f ms  %zu replays\n", "load the first group + first page", loadMs,
              group.size());

  // One criterion each, with values that real collections are searched for.
  std::string someNickname;
  std::string someMap;
  // The sample names come from the group's middle entry: the map name cut to 12 characters and the
  // first player nickname that is set; with no entry both stay empty.
  if (const ReplayEntry* entry = group.At(group.size() / 2)) {
    if (entry->Map != nullptr) someMap = entry->Map->MapName.substr(0, 12);
    for (const ReplayPlayerEntry& player : entry->Players) {
      if (player.Nickname != nullptr && someNickname.empty())
        someNickname = player.Nickname->Nickname;
    }
  }
  struct Criterion {
    const char* what;
    TSearchCriteries criteria;
  };
  // Ten searches, each setting one field of otherwise default criteria; the last sets none.
  std::vector<Criterion> criteria(10);
  criteria[0] = {"file name \"replays/1\"", {}};
  criteria[0].criteria.FileName = "replays/1";
  criteria[1] = {"map name", {}};
  criteria[1].criteria.MapName = someMap;
  criteria[2] = {"nickname", {}};
  criteria[2].criteria.Nickname = someNickname;
  criteria[3] = {"version \"1.2\"", {}};
  criteria[3].criteria.Version = "1.2";
  criteria[4] = {"comment \"Comment\" (every replay)", {}};
  criteria[4].criteria.Comment = "Comment";
  criteria[5] = {"rating 1 (every replay)", {}};
  criteria[5].criteria.Rating = 1;
  criteria[6] = {"race orc", {}};
  criteria[6].criteria.Race = 0x02;
  criteria[7] = {"longest game 20 minutes", {}};
  // In milliseconds: 20 minutes is 1200000.
  criteria[7].criteria.LongestLength = 20 * 60 * 1000;
  criteria[8] = {"added since today", {}};
  criteria[8].criteria.EarliestDay = TodayDayNumber();
  criteria[9] = {"no criterion (every replay)", {}};
  for (const Criterion& criterion : criteria) {
    // Each round searches and reads result 0; the count printed is the last round's result size.
    const double ms = Best(rounds, [&] {
      library.Search(criterion.criteria);
      library.SearchResult().At(0);
    });
    std::printf("  search, %-26s %8.1f ms  %zu found\n", criterion.what, ms,
                library.SearchResult().size());
  }
  // The message count covers every prompt of the run, the import's included.
  std::printf("  (names searched: nickname \"%s\", map \"%s\"; %zu messages)\n",
              someNickname.c_str(), someMap.c_str(), prompter.count);
  return 0;
}

}  // namespace quorvel::cli
