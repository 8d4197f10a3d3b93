/*
 * Runs the collection subcommand for scripts. It reads an optional leading --db and a command, and
 * checks the command's arguments before any database is opened. It opens the database read-only
 * for search and read-write for the other commands, then dispatches to search, import, removal or
 * clearing. The library's messages go through StderrPrompter, which during an import holds them
 * until the replay or folder they concern is known. Exit status is 0 when everything succeeded, 1
 * on a failure or a partial result, 2 on a usage error and 3 when the parser library cannot be
 * used.
 */
#include "collection_command.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "json_output.h"
#include "platform/program_locations.h"
#include "services/collection/collection_import.h"
#include "services/collection/collection_view.h"
#include "services/collection/replay_library.h"
#include "services/replay_context.h"

namespace quorvel::cli {

namespace {

// Prefix of every message this command writes to standard error.
constexpr char kName[] = "quorvel-cli collection";

const char kCollectionUsage[] =
    "Usage: quorvel-cli collection [--db FILE] COMMAND\n"
    "  import FOLDER...         add every .w3g below the folders (progress on standard error)\n"
    "  search [--file T] [--map T] [--player T] [--version T] [--comment T] [--rating N]\n"
    "         [--race human|orc|nightelf|undead|random]\n"
    "                           one JSON line per replay that meets every criterion given\n"
    "  remove-missing           delete the replays whose file is gone\n"
    "  remove-duplicates        leave one entry per file (the one rated or commented)\n"
    "  clear                    delete every replay, map, player and group\n"
    "--db FILE: the collection database (default: quorvel.db3 in the program folder)\n";

// The program's messages on standard error: the collection's "SQLite error" boxes with what
// failed, the other messages as they are. Messages about a file wait until the file is named.
class StderrPrompter : public Prompter {
 public:
  // Adds the caption to the SQLite error text, so the line says what failed. It then prints the
  // line or holds it. It answers No to every yes/no question and Ok to anything else, without
  // waiting for input.
  PromptAnswer Ask(const PromptRequest& request) override {
    std::string line = request.text;
    if (request.text == kSqliteErrorText) line += ": " + request.caption;
    if (holding_) {
      held_.push_back(line);
    } else {
      std::fprintf(stderr, "%s: %s\n", kName, line.c_str());
    }
    return request.buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Ok;
  }
  // Holds the messages until Release names the file they are about, until Unhold.
  void Hold() { holding_ = true; }
  // Held lines are not printed here, so Release must come before Unhold or the lines wait for a
  // later Release.
  void Unhold() { holding_ = false; }
  // Prints each held line prefixed with `file` and empties the list; it does this whether or not
  // holding is on.
  void Release(const std::string& file) {
    for (const std::string& line : held_)
      std::fprintf(stderr, "%s: %s: %s\n", kName, file.c_str(), line.c_str());
    held_.clear();
  }

 private:
  // While true, Ask stores lines in held_ instead of printing them.
  bool holding_ = false;
  std::vector<std::string> held_;
};

// The first set bit in this order decides the name, so 0x03 gives "human". Zero, or only bits
// outside these five, gives "".
const char* RaceName(int32_t race) {
  if (race & 0x01) return "human";
  if (race & 0x02) return "orc";
  if (race & 0x04) return "nightelf";
  if (race & 0x08) return "undead";
  if (race & 0x20) return "random";
  return "";
}

// Inverse of RaceName over the five single flags. An unknown name gives 0, which ParseSearch
// rejects.
int32_t RaceFlag(const std::string& name) {
  for (const int32_t flag : {0x01, 0x02, 0x04, 0x08, 0x20}) {
    if (name == RaceName(flag)) return flag;
  }
  return 0;
}

// Formats the stored day number as YYYY-MM-DD through DayOfNumber.
std::string DateText(int32_t dayNumber) {
  const CalendarDay day = DayOfNumber(dayNumber);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
  return text;
}

// Builds one search result as a JSON object. A missing map or creator becomes an empty string.
// Only slots with a nickname appear in "players", and each keeps its slot index, so the indexes
// can have gaps.
Json ReplayRecord(const CReplayLibrary& library, const ReplayEntry& entry) {
  Json record = Json::object();
  record["id"] = entry.ReplayID;
  record["file"] = entry.ReplayFilename;
  record["map"] = entry.Map != nullptr ? entry.Map->MapName : "";
  record["version"] = entry.War3Version;
  record["length"] = entry.GameLength;
  record["added"] = DateText(entry.ReplayInsertDate);
  record["rating"] = entry.Rating;
  record["comment"] = entry.ReplayComment;
  const NicknameEntry* creator = library.FindNickname(entry.CreatorID);
  record["creator"] = creator != nullptr ? creator->Nickname : "";
  Json players = Json::array();
  for (int slot = 0; slot < kCollectionSlots; ++slot) {
    const ReplayPlayerEntry& player = entry.Players[static_cast<size_t>(slot)];
    if (player.Nickname == nullptr) continue;
    Json item = Json::object();
    item["slot"] = slot;
    item["name"] = player.Nickname->Nickname;
    item["team"] = player.TeamNumber;
    item["race"] = RaceName(player.Race);
    item["observer"] = IsObserverSlot(entry, slot);
    item["winner"] = player.IsWinner;
    players.push_back(item);
  }
  record["players"] = players;
  return record;
}

// The value of an option of search, or of --db.
bool OptionValue(const std::vector<const char*>& arguments, size_t& i, std::string& value) {
  // The value must be the next argument; on success `i` is left on the value, so the caller's loop
  // steps past it.
  if (i + 1 >= arguments.size()) {
    std::fprintf(stderr, "%s: %s needs a value\n", kName, arguments[i]);
    return false;
  }
  value = arguments[++i];
  return true;
}

// Reads the search arguments as option and value pairs. A repeated option keeps its last value.
// Because the value is taken before the option is checked, a lone trailing unknown word is
// reported as needing a value.
bool ParseSearch(const std::vector<const char*>& arguments, size_t first,
                 TSearchCriteries& criteria) {
  for (size_t i = first; i < arguments.size(); ++i) {
    const std::string option = arguments[i];
    std::string value;
    if (!OptionValue(arguments, i, value)) return false;
    if (option == "--file") {
      criteria.FileName = TrimmedFilterText(value);
    } else if (option == "--map") {
      criteria.MapName = TrimmedFilterText(value);
    } else if (option == "--player") {
      criteria.Nickname = TrimmedFilterText(value);
    } else if (option == "--version") {
      criteria.Version = TrimmedFilterText(value);
    } else if (option == "--comment") {
      criteria.Comment = TrimmedFilterText(value);
    } else if (option == "--rating") {
      char* end = nullptr;
      // The number must use the whole value: "3x" and "" are rejected, and so are 0 and 6 by the
      // range check.
      const long rating = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0' || rating < 1 || rating > 5) {
        std::fprintf(stderr, "%s: --rating needs a number from 1 to 5\n", kName);
        return false;
      }
      criteria.Rating = static_cast<int32_t>(rating);
    } else if (option == "--race") {
      criteria.Race = RaceFlag(value);
      if (criteria.Race == 0) {
        std::fprintf(stderr, "%s: --race needs human, orc, nightelf, undead or random\n", kName);
        return false;
      }
    } else {
      std::fprintf(stderr, "%s: unknown search option '%s'\n", kName, option.c_str());
      return false;
    }
  }
  return true;
}

// Prints one JSON line per found entry. If any entry cannot be fetched it is skipped and the
// status becomes 1, but the other entries are still printed.
int Search(CReplayLibrary& library, const TSearchCriteries& criteria) {
  if (!library.Search(criteria)) return 1;
  ReplayList& found = library.SearchResult();
  bool complete = true;
  for (size_t i = 0; i < found.size(); ++i) {
    const ReplayEntry* entry = found.At(i);
    if (entry == nullptr) {
      complete = false;
      continue;
    }
    std::printf("%s\n", JsonLine(ReplayRecord(library, *entry)).c_str());
  }
  std::fflush(stdout);
  return complete ? 0 : 1;
}

// Loads the parser library with this prompter and imports each folder in turn. Progress goes to
// standard error: one line overwritten with "\r" on a terminal, otherwise a line every 100 files
// and at the last one.
int Import(CReplayLibrary& library, StderrPrompter& prompter,
           const std::vector<const char*>& folders) {
  TQuorvel_Is_Here main;
  main.Prompts = &prompter;
  if (LoadParserLibrary(main) != ParserLoadResult::Loaded) {
    std::fprintf(stderr, "%s: the parser library %s cannot be used\n", kName,
                 platform::Locations().Path(kParserLibraryFileName).c_str());
    return 3;
  }
  // Chooses the progress style for standard error.
  const bool terminal = isatty(STDERR_FILENO) != 0;
  bool complete = true;
  CollectionImport import(library, main);
  CollectionImport::Callbacks callbacks;
  callbacks.cannotRead = [&](const std::string& folder, int error) {
    std::fprintf(stderr, "%s: cannot read folder %s: %s\n", kName, folder.c_str(),
                 std::strerror(error));
    complete = false;
  };
  callbacks.progress = [&](const ImportProgress& progress) {
    // Messages held since the last progress report are attributed to the file just handled.
    prompter.Release(progress.file);
    if (!progress.parseError.empty()) {
      // On a terminal the leading newline ends the progress line, so the error line starts on a
      // fresh line.
      std::fprintf(stderr, "%s%s: %s: %s\n", terminal ? "\n" : "", kName, progress.file.c_str(),
                   progress.parseError.c_str());
    }
    if (terminal) {
      std::fprintf(stderr, "\r%zu/%zu, %zu added", progress.done, progress.total, progress.added);
    } else if (progress.done % 100 == 0 || progress.done == progress.total) {
      std::fprintf(stderr, "%s: %zu/%zu, %zu added\n", kName, progress.done, progress.total,
                   progress.added);
    }
  };
  import.SetCallbacks(callbacks);
  for (const char* folder : folders) {
    // Holding during Run and releasing under the folder's name afterwards attributes any messages
    // not claimed by a file to the folder.
    prompter.Hold();
    const ImportResult result = import.Run(folder);
    prompter.Release(folder);
    prompter.Unhold();
    // Ends the overwritten progress line before the folder summary.
    if (terminal && result.found > 0) std::fputs("\n", stderr);
    std::fprintf(stderr,
                 "%s: %s: %zu found, %zu added, %zu refreshed, %zu unchanged, %zu not read, %zu "
                 "not stored\n",
                 kName, folder, result.found, result.added, result.refreshed, result.unchanged,
                 result.skipped, result.failed);
    // Any replay not read or not stored makes the exit status 1, as does an unreadable folder
    // through cannotRead.
    complete = complete && result.skipped == 0 && result.failed == 0;
  }
  return complete ? 0 : 1;
}

}  // namespace

// --db is recognised only as the first argument. The default database lies in the program
// locations prepared beforehand.
int CollectionCommand(const std::vector<const char*>& arguments) {
  // The program's collection: an installed program's is the user's, delivered at its first use.
  const platform::ProgramLocations locations = platform::Locations();
  platform::PrepareUserFiles(locations);
  std::string database = locations.Path("quorvel.db3");
  size_t i = 0;
  if (i < arguments.size() && std::strcmp(arguments[i], "--db") == 0) {
    if (!OptionValue(arguments, i, database)) return 2;
    ++i;
  }
  if (i >= arguments.size()) {
    std::fputs(kCollectionUsage, stderr);
    return 2;
  }
  const std::string command = arguments[i++];
  // help is the only case that prints the usage to standard output and returns 0.
  if (command == "help") {
    std::fputs(kCollectionUsage, stdout);
    return 0;
  }
  TSearchCriteries criteria;
  // The arguments after the command; import takes them as folders, and the three argument-less
  // commands require the list to be empty.
  const std::vector<const char*> rest(arguments.begin() + static_cast<ptrdiff_t>(i),
                                      arguments.end());
  if (command == "search") {
    // Search parses from the full list at index i, which is where `rest` starts.
    if (!ParseSearch(arguments, i, criteria)) return 2;
  } else if (command == "import") {
    if (rest.empty()) {
      std::fprintf(stderr, "%s import: no folder given\n", kName);
      return 2;
    }
  } else if (command == "remove-missing" || command == "remove-duplicates" || command == "clear") {
    if (!rest.empty()) {
      std::fprintf(stderr, "%s %s: takes no arguments\n", kName, command.c_str());
      return 2;
    }
  } else {
    std::fprintf(stderr, "%s: unknown command '%s'\n\n%s", kName, command.c_str(),
                 kCollectionUsage);
    return 2;
  }

  StderrPrompter prompter;
  CReplayLibrary library(prompter);
  // Search opens the database read-only; every other command opens it read-write.
  const CollectionOpen opened = library.Open(
      database, command == "search" ? CollectionAccess::ReadOnly : CollectionAccess::ReadWrite);
  if (opened == CollectionOpen::Missing) {
    std::fprintf(stderr, "%s: there is no collection database %s\n", kName, database.c_str());
    return 1;
  }
  // Any other open failure ends with status 1 and prints nothing here.
  if (opened != CollectionOpen::Opened) return 1;

  if (command == "search") return Search(library, criteria);
  if (command == "import") return Import(library, prompter, rest);
  if (command == "clear") return library.ClearAll() ? 0 : 1;
  size_t removed = 0;
  if (command == "remove-duplicates") {
    if (!library.RemoveDuplicates(&removed)) return 1;
    std::fprintf(stderr, "%s: %zu duplicate entries removed\n", kName, removed);
    return 0;
  }
  // Only remove-missing is left here, because the checks above admitted no other command.
  if (!library.RemoveMissing(&removed)) return 1;
  std::fprintf(stderr, "%s: %zu replays removed\n", kName, removed);
  return 0;
}

}  // namespace quorvel::cli
