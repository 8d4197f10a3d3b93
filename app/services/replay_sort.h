#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "calendar.h"
#include "file_finder.h"
#include "file_names.h"
#include "replay_context.h"
#include "translation.h"

// Sorting replays into subfolders named after what they hold: the folder sort of the file
// browser, "Отправить в архив", and the last step of autosave and of the replay cleaner.
//
// A replay is moved, never copied, and never onto an existing file: a target that exists leaves
// the replay where it was. A subfolder name made from the replay that no file name may be
// (file_names.h: a '/', "..", a character Windows refuses) leaves it where it was too.

// The criteria, stored as numbers in Quorvel_TypeSort and w3gCleanerTypesort.
enum SortCriterion : int32_t {
  kSortNone = 0,         // straight into the sort folder
  kSortFileDate = 1,     // the file's last-write date (short date format, fit for a name)
  kSortToday = 2,        // today (short date format, fit for a name)
  kSortPlayerCount = 3,  // "NumPlayers 2", "Не определено" for none
  kSortFirstRace = 4,    // whole race name of the first player
  kSortSecondRace = 5,   // whole race name of the second player
  kSortCreator = 6,      // GameCreatorName
  kSortRaces = 7,        // the race line, "Orc && Human-vs-Undead && NightElf"
  kSortMapName = 8,      // the map path with '\' and '/' as '_', extension kept
  kSortVersion = 9,      // VersionText, "1.22"
};
inline constexpr int32_t kSortCriterionCount = 10;

// The subfolder of a replay without players (criterion 3).
inline constexpr char kNoPlayersFolder[] = "Не определено";
// The prefix of the subfolders of criterion 3.
inline constexpr char kPlayerCountFolderPrefix[] = "NumPlayers ";
// The message of a file whose date cannot be read (criterion 1), translated where it is shown.
inline constexpr char kFileDateUnreadableText[] =
    QT_TRANSLATE_NOOP("ReplaySort", "не могу прочитать дату файла");

// The captions below are in Russian, marked for translation in the context "ReplaySort": they
// are translated where they are shown.
//
// The options dialog's names of the criteria, by number: "не сортировать", "по дате файла", ...
std::span<const char* const> SortCriterionCaptions();
// The names of the cleaner's actions, by number: "удалять файлы", "сортировать по дате файла", ...
std::span<const char* const> CleanerActionCaptions();

// One item of the drop-down menu of "Сортировать все реплеи в папке".
struct FolderSortMenuItem {
  const char* caption;
  int32_t criterion;
};
// "По дате файла" 1, "По расе 1 игрока" 4, "По числу игроков" 3, "По расам" 7, "По автору карты" 6,
// "По имени карты" 8, "По версии WarCraft" 9.
std::span<const FolderSortMenuItem> FolderSortMenuItems();

// The race labels (configured style) of the players of each team but the observers', joined by
// " && ", the teams by "-vs-". Empty without a result that did not fail. The context is not
// changed.
std::string RaceLine(const TQuorvel_Is_Here& context);

// The name of the subfolder that `criterion` gives the replay `path` held by `context`, or
// nothing when it gives none (criterion 0, a value outside 1 to 9, no result where the criterion
// needs one, a value that is empty). Criterion 1 reads the date from the opened file; when it
// cannot, it tells context.Prompts "не могу прочитать дату файла" and uses 30 December 1899.
std::optional<std::string> SortSubfolder(const TQuorvel_Is_Here& context, const std::string& path,
                                         int32_t criterion,
                                         const Calendar& calendar = Calendar::Program());

enum class SortMode {
  Move,  // make the subfolder and move the replay
  Plan,  // only say where the replay would go and why it would stay
};

enum class SortStatus {
  Moved,          // moved to target
  Planned,        // (Plan) would be moved to target
  NotFound,       // no file at source
  Unreadable,     // (folder sort) the open was refused: the replay does not inflate
  InPlace,        // the target is the source itself: nothing to do
  RefusedName,    // the subfolder name is no acceptable file name (see problem)
  FolderNotMade,  // the subfolder could not be made (see error)
  TargetExists,   // another file stands at target: the replay stays
  MoveFailed,     // the system refused the move (see error)
};

struct SortResult {
  SortStatus status = SortStatus::NotFound;
  std::string source;
  std::string target;                               // where it goes (or would go)
  int32_t criterion = kSortNone;                    // the criterion it was sorted by
  std::optional<std::string> subfolder;             // the criterion's subfolder, if it gave one
  FileNameProblem problem = FileNameProblem::None;  // of RefusedName
  int error = 0;                                    // the system's error number
  // (the folder sort of the toolbar) what the open and the criterion would have told the user
  // of this replay while nobody was asked anything
  std::vector<std::string> messages;
};

// Whether the sort left the replay where it was against its criterion: every status but Moved
// and Planned, and InPlace when a criterion other than 0 gave no subfolder (the replay does not
// tell). A replay already in its subfolder, or one not to be sorted, stays rightly.
bool SortLeftReplay(const SortResult& result);

// Moves `folder`/`name` into its subfolder of `criterion` below the sort folder: the
// configured Sort_Directory when it is a folder, else `folder`. The subfolder is made when
// missing (not its parents); no subfolder puts the replay into the sort folder itself.
SortResult SortFile(TQuorvel_Is_Here& context, const std::string& folder, const std::string& name,
                    int32_t criterion, SortMode mode = SortMode::Move,
                    const Calendar& calendar = Calendar::Program());

// SortFile for the replay the context opened last (ReplayPath) with the configured
// Quorvel_TypeSort.
SortResult SortCurrent(TQuorvel_Is_Here& context, SortMode mode = SortMode::Move,
                       const Calendar& calendar = Calendar::Program());

// Every "*.w3g" directly in `folder` (not below), in the order the system lists them: quick open
// in `context` and, unless the open was refused, SortCurrent with the context's
// Quorvel_TypeSort. `each` hears of every file when it is done. The context's result is released
// at the end.
std::vector<SortResult> SortFolder(TQuorvel_Is_Here& context, const std::string& folder,
                                   FinderLabel& label, SortMode mode = SortMode::Move,
                                   const std::function<void(const SortResult&)>& each = {},
                                   const Calendar& calendar = Calendar::Program());

// The folder sort of the toolbar: a private context of `main` set to `criterion`, then the
// SortFolder above. Nobody is asked anything while it runs: the results say what stayed and why,
// and each keeps what its open and its criterion would have told (`messages`).
std::vector<SortResult> SortFolder(const TQuorvel_Is_Here& main, const std::string& folder,
                                   int32_t criterion, FinderLabel& label);
