/*
 * Implements the rename and sort commands over replay files. Both read their options, open a
 * Program with the program folder's configuration and the parser library, and without --apply only
 * plan the changes. Each replay's pending library messages are flushed to standard error under its
 * path. Every replay left where it was is reported with a reason on standard error, and every
 * planned or done change is printed to standard output as "old -> new". Exit status is 0 when
 * nothing was left, 1 otherwise, 2 on a usage error and 3 when the parser library cannot be used.
 */
#include "file_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/file_status.h"
#include "services/collecting_prompter.h"
#include "services/file_finder.h"
#include "services/file_names.h"
#include "services/mass_rename.h"
#include "services/naming_template.h"
#include "services/prompt.h"
#include "services/replay_context.h"
#include "services/replay_sort.h"
#include "settings/configuration.h"

namespace quorvel::cli {
namespace {

// The sort criteria by their names on the command line.
const std::map<std::string, int32_t> kSortKeys = {
    {"date", kSortFileDate},    {"players", kSortPlayerCount}, {"race1", kSortFirstRace},
    {"race2", kSortSecondRace}, {"creator", kSortCreator},     {"races", kSortRaces},
    {"map", kSortMapName},      {"version", kSortVersion},
};

// Keeps the program's messages until the command says which file they belong to.
class MessageKeeper : public CollectingPrompter {
 public:
  // Writes the messages kept so far to standard error, as about `path`.
  void Flush(const char* command, const std::string& path) {
    // Each message is prefixed with the command and the path it concerns.
    for (const std::string& message : Take())
      std::fprintf(stderr, "quorvel-cli %s: %s: %s\n", command, path.c_str(), message.c_str());
  }
};

// Names every folder that cannot be read on standard error.
class ErrorLabel : public FinderLabel {
 public:
  explicit ErrorLabel(const char* command) : command_(command) {}
  // The finder's display hooks do nothing: the command line shows no folder progress.
  int Tag() const override { return 0; }
  void ShowFolder(const std::string&) override {}
  void ProcessPendingEvents() override {}
  // Reports each unreadable folder and notes it, so the command can end with status 1.
  void CannotRead(const std::string& folder, int error) override {
    std::fprintf(stderr, "quorvel-cli %s: cannot read folder %s: %s\n", command_, folder.c_str(),
                 std::strerror(error));
    failed = true;
  }
  bool failed = false;

 private:
  const char* command_;
};

// The main context of a command: the program folder's configuration, the parser library.
struct Program {
  // Context handed to the parser library and to the rename and sort services.
  TQuorvel_Is_Here main;
  // Collects the library's messages until Flush attributes them to a path.
  MessageKeeper prompter;

  // False (with the message on standard error) when the library cannot be used.
  bool Open(const char* command) {
    // A fresh property object is filled from the configuration before the library is loaded with
    // it.
    main.Property = std::make_shared<QUORVEL_PROPERTY>();
    ReadConfiguration(*main.Property);
    main.Prompts = &prompter;
    const bool loaded = LoadParserLibrary(main) == ParserLoadResult::Loaded;
    // Messages from loading are attributed to the library file, whether the load succeeded or not.
    prompter.Flush(command, "libvantrel.so");
    return loaded;
  }
};

void LeftWhereItWas(const char* command, const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "quorvel-cli %s: %s: left where it was: %s\n", command, path.c_str(),
               reason.c_str());
}

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

// Why a rename left its replay where it was, or "" when it did not.
std::string RenameFailure(const std::string& folder, const RenameResult& result) {
  // Renamed, Planned and Unchanged give "", and the caller prints them as "old -> new".
  switch (result.status) {
    case RenameStatus::Renamed:
    case RenameStatus::Planned:
    case RenameStatus::Unchanged:
      return {};
    case RenameStatus::SourceMissing:
      return "the file is not there any more";
    case RenameStatus::RefusedName:
      // The old name is quoted when it is the one with a problem; otherwise the wanted name is
      // quoted.
      return "the name " +
             Quoted(CheckFileName(result.OldName) != FileNameProblem::None ? result.OldName
                                                                           : result.WantedName) +
             " is refused: " + FileNameProblemText(result.problem);
    case RenameStatus::Failed:
      return "the rename to " + JoinPath(folder, result.FinalName) +
             " failed: " + std::strerror(result.error);
  }
  // Reached only for a status outside the listed values.
  return "?";
}

// A parse failure and an unreadable file get different texts, each with the detail.
std::string SkipReason(const SkippedReplay& skipped) {
  if (skipped.reason == SkippedReplay::Reason::ParseFailed)
    return "the parser failed on it: " + skipped.Detail;
  return "it could not be read as a replay (" + skipped.Detail + ")";
}

// Why a sort left its replay where it was, or "" when it did not.
std::string SortFailure(const SortResult& result) {
  // Results that SortLeftReplay does not count as left give "". The caller prints an InPlace
  // result among them as already in its subfolder.
  if (!SortLeftReplay(result)) return {};
  switch (result.status) {
    case SortStatus::Moved:
    case SortStatus::Planned:
      return {};
    case SortStatus::NotFound:
      return "the file is not there any more";
    case SortStatus::Unreadable:
      return "it could not be read as a replay";
    case SortStatus::InPlace:
      return "the criterion gives it no subfolder (the replay does not tell, or the parser failed "
             "on it)";
    case SortStatus::RefusedName:
      return "the subfolder name " + Quoted(result.subfolder.value_or("")) +
             " is refused: " + FileNameProblemText(result.problem);
    case SortStatus::FolderNotMade:
      return "the subfolder " + SplitPath(result.target).folder +
             " cannot be made: " + std::strerror(result.error);
    case SortStatus::TargetExists:
      return result.target + " exists already and is not replaced";
    case SortStatus::MoveFailed:
      return "the move to " + result.target + " failed: " + std::strerror(result.error);
  }
  return "?";
}

// Any argument starting with "--" counts as an option, so a path with that prefix cannot be given.
bool IsOption(const char* argument) {
  return std::strncmp(argument, "--", 2) == 0;
}

}  // namespace

int RenameReplays(const std::vector<const char*>& arguments) {
  std::optional<std::string> nameTemplate;
  bool apply = false;
  std::vector<std::string> paths;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string argument = arguments[i];
    // Without a following argument, --template falls through to the unknown-option error. A
    // repeated --template keeps the last value.
    if (argument == "--template" && i + 1 < arguments.size()) {
      nameTemplate = arguments[++i];
    } else if (argument == "--apply") {
      apply = true;
    } else if (IsOption(arguments[i])) {
      std::fprintf(stderr, "quorvel-cli rename: unknown option or missing value: %s\n",
                   argument.c_str());
      return 2;
    } else {
      paths.push_back(argument);
    }
  }
  if (paths.empty()) {
    std::fputs("quorvel-cli rename: no folder or replay given\n", stderr);
    return 2;
  }

  Program program;
  if (!program.Open("rename")) return 3;
  // The given template replaces the configured one before the check, so either source is checked
  // the same way.
  if (nameTemplate) program.main.Property->Quorvel_Template = *nameTemplate;
  if (!TemplateIsClosed(program.main.Property->Quorvel_Template)) {
    std::fprintf(stderr, "quorvel-cli rename: the template '%s' has a '{' that is not closed\n",
                 program.main.Property->Quorvel_Template.c_str());
    return 2;
  }

  // The replays by folder, each once, in the order of the arguments.
  bool complete = true;
  // A vector rather than a map keeps folders in argument order.
  std::vector<std::pair<std::string, std::vector<std::string>>> folders;
  const auto add = [&](const std::string& folder, const std::string& name) {
    // One folder spelled two ways ("d" and "./d") is one: the names planned in it are known to
    // each other, as they are when renamed.
    auto it = std::find_if(folders.begin(), folders.end(), [&](const auto& entry) {
      return entry.first == folder || platform::SameFile(entry.first, folder);
    });
    // For example, "d/a.w3g" followed by the folder "./d" yields one entry for "d", in which a.w3g
    // is listed once.
    if (it == folders.end()) it = folders.insert(folders.end(), {folder, {}});
    if (std::find(it->second.begin(), it->second.end(), name) == it->second.end())
      it->second.push_back(name);
  };
  ErrorLabel label("rename");
  for (const std::string& path : paths) {
    if (IsFolder(path)) {
      std::vector<std::string> names;
      for (const FileRecord& file : FindFiles(path, "*.w3g", label, false))
        names.push_back(file.Name);
      // The same order on every run, whatever the order of the folder on disk.
      std::sort(names.begin(), names.end());
      for (const std::string& name : names)
        add(path, name);
    } else if (PathExists(path)) {
      const PathParts parts = SplitPath(path);
      // A bare file name is placed in the folder ".".
      add(parts.folder.empty() ? "." : parts.folder, parts.name);
    } else {
      LeftWhereItWas("rename", path, "there is no such file or folder");
      complete = false;
    }
  }
  // Unreadable folders seen while listing also make the status 1.
  complete = complete && !label.failed;

  MassRename rename(program.main);
  for (const auto& [folder, names] : folders) {
    // The callback flushes the library's messages under each replay's path as it is listed.
    rename.ListFiles(folder, names,
                     [&](const std::string& path) { program.prompter.Flush("rename", path); });
    for (const SkippedReplay& skipped : rename.Skipped()) {
      LeftWhereItWas("rename", JoinPath(folder, skipped.Name), SkipReason(skipped));
      complete = false;
    }
    // --apply performs the renames; without it Plan returns the same kind of results, printed the
    // same way.
    for (const RenameResult& result : apply ? rename.Rename() : rename.Plan()) {
      const std::string failure = RenameFailure(folder, result);
      if (!failure.empty()) {
        LeftWhereItWas("rename", JoinPath(folder, result.OldName), failure);
        complete = false;
        continue;
      }
      std::printf("%s -> %s\n", JoinPath(folder, result.OldName).c_str(),
                  JoinPath(folder, result.FinalName).c_str());
    }
  }
  std::fflush(stdout);
  return complete ? 0 : 1;
}

int SortReplays(const std::vector<const char*>& arguments) {
  std::optional<int32_t> criterion;
  std::string sortFolder;
  bool apply = false;
  std::vector<std::string> folders;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string argument = arguments[i];
    if (argument == "--by" && i + 1 < arguments.size()) {
      // An unknown key stops the command with status 2 before anything is opened.
      const auto key = kSortKeys.find(arguments[++i]);
      if (key == kSortKeys.end()) {
        std::fprintf(stderr,
                     "quorvel-cli sort: --by takes date, players, race1, race2, creator, races, "
                     "map or version, not %s\n",
                     arguments[i]);
        return 2;
      }
      criterion = key->second;
    } else if (argument == "--to" && i + 1 < arguments.size()) {
      sortFolder = arguments[++i];
    } else if (argument == "--apply") {
      apply = true;
    } else if (IsOption(arguments[i])) {
      std::fprintf(stderr, "quorvel-cli sort: unknown option or missing value: %s\n",
                   argument.c_str());
      return 2;
    } else {
      folders.push_back(argument);
    }
  }
  // Both a criterion and exactly one folder are required.
  if (!criterion || folders.size() != 1) {
    std::fputs("quorvel-cli sort: give --by KEY and one folder\n", stderr);
    return 2;
  }
  // When --to is given, it must name an existing folder.
  if (!sortFolder.empty() && !IsFolder(sortFolder)) {
    std::fprintf(stderr, "quorvel-cli sort: --to %s is no folder\n", sortFolder.c_str());
    return 2;
  }

  Program program;
  if (!program.Open("sort")) return 3;
  // The criterion and target folder are set on a context made from program.main, and the sort runs
  // with it.
  const std::unique_ptr<TQuorvel_Is_Here> context = CreatePrivateContext(program.main);
  context->Property->Quorvel_TypeSort = *criterion;
  // Without --to the subfolders are made in the folder itself, not in the program's configured
  // sort folder.
  context->Property->Sort_Directory = sortFolder;

  bool complete = true;
  ErrorLabel label("sort");
  SortFolder(*context, folders[0], label, apply ? SortMode::Move : SortMode::Plan,
             [&](const SortResult& result) {
               // Messages about the replay are written before its verdict, so they appear just
               // above it.
               program.prompter.Flush("sort", result.source);
               const std::string failure = SortFailure(result);
               if (!failure.empty()) {
                 LeftWhereItWas("sort", result.source, failure);
                 complete = false;
               } else if (result.status == SortStatus::InPlace) {
                 std::printf("%s: already in its subfolder\n", result.source.c_str());
               } else {
                 std::printf("%s -> %s\n", result.source.c_str(), result.target.c_str());
               }
             });
  std::fflush(stdout);
  // A folder that could not be read makes the status 1 even when every replay was handled.
  return complete && !label.failed ? 0 : 1;
}

}  // namespace quorvel::cli
