#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calendar.h"
#include "file_names.h"
#include "replay_context.h"
#include "replay_sort.h"

// The game keeps the replay of its last game as "LastReplay.w3g" in its replay folder and writes
// over it after the next game. Autosave gives that file a name from the configured template
// (made unique in that folder) and sorts it with the given criterion, every second while the
// program runs (the window's timer calls Tick).
//
// The replay folder is "replay" in the game folder (WarcraftFolder), and both it and
// LastReplay.w3g are found whatever their letter case (a game copied from Windows keeps its
// own). The game writes the file for a while: a tick takes it only once its size and times have
// stayed the same for kSettleTicks ticks. The rename never replaces a file: when the unique name
// is taken in between, or the name the template gives is no acceptable name of a replay (a '/',
// a character Windows refuses, no ".w3g"), the file stays LastReplay.w3g.
//
// Nothing here asks the user anything: what the open of the file would tell is kept in the
// result's `messages`, and the window tells a failure without stopping the timer. A
// LastReplay.w3g that could not be saved is told once: the ticks after leave it alone until the
// game writes it anew (or the template changes).

inline constexpr char kLastReplayName[] = "LastReplay.w3g";
inline constexpr char kGameReplayFolderName[] = "replay";
// The ticks a LastReplay.w3g must stay unchanged before it is taken.
inline constexpr int kSettleTicks = 2;

enum class AutosaveStatus {
  Busy,           // (Tick) the main context is busy: nothing was done
  Off,            // AutoSave is off
  NoReplay,       // no LastReplay.w3g in the game's replay folder
  Settling,       // (Tick) the file changed within the last kSettleTicks ticks: the game may
                  // still be writing it
  SeenBefore,     // the LastReplay.w3g that could not be saved before, unchanged
  Unreadable,     // the open was refused (`messages` says why); the file stays
  TemplateError,  // the template has an unclosed "{"; the file stays
  RefusedName,    // the template gives no acceptable replay name (`name`, `problem`); it stays
  NotRenamed,     // the rename failed (error; EEXIST when the name was taken); the file stays
  Saved,          // renamed to `saved`, then sorted (`sort`)
};

struct AutosaveResult {
  AutosaveStatus status = AutosaveStatus::Off;
  std::string source;                               // LastReplay.w3g as found
  std::string name;                                 // the name the template gave it
  std::string saved;                                // its new path in the replay folder
  FileNameProblem problem = FileNameProblem::None;  // of RefusedName
  int error = 0;
  std::vector<std::string> messages;  // what the open and the sort would have told the user
  std::optional<SortResult> sort;
};

// Whether `result` is one the user must hear of: the file could not be saved, or was saved but
// left unsorted.
bool AutosaveNeedsTelling(const AutosaveResult& result);

// What is seen of a file without opening it: its size and times.
struct FileLook {
  uint64_t size = 0;
  int64_t writeTime = 0;
  int64_t changeTime = 0;
  bool operator==(const FileLook&) const = default;
};

class ReplayAutosave {
 public:
  // How the ticks look at LastReplay.w3g (nothing when it cannot be seen); the system's by
  // default, a test's own to play a game that is still writing.
  using LookFunction = std::function<std::optional<FileLook>(const std::string& path)>;

  // Dates of names and of the sort come from `calendar`, which must outlive the object.
  explicit ReplayAutosave(const Calendar& calendar = Calendar::Program(), LookFunction look = {});

  // One tick of the timer: nothing while `main` is busy (an analysis, a full open, the
  // cleaner), while AutoSave is off or while LastReplay.w3g settles. Otherwise LastReplay.w3g is
  // saved: a private context of `main` opens it quickly, the file is renamed after the template
  // and sorted with the configured Quorvel_TypeSort.
  AutosaveResult Tick(TQuorvel_Is_Here& main);

 private:
  // A file as it was looked at, and with which template.
  struct Seen {
    std::string path;
    std::optional<FileLook> look;
    std::string nameTemplate;
    bool operator==(const Seen&) const = default;
  };
  Seen LookAt(const TQuorvel_Is_Here& main, const std::string& path) const;
  // Saves the LastReplay.w3g of `result.source`, which looked as `seen`.
  AutosaveResult Save(TQuorvel_Is_Here& main, AutosaveResult result, const Seen& seen);

  const Calendar& calendar_;
  LookFunction look_;
  std::optional<Seen> failed_;  // the file that could not be saved
  std::optional<Seen> settling_;
  int steadyTicks_ = 0;
};

// The system's look at `path`: its size and times as its folder lists them.
std::optional<FileLook> LookAtFile(const std::string& path);

// LastReplay.w3g in the replay folder of the game folder `warcraftFolder`, whatever the letter
// case of both; "" when there is none (or no game folder: empty, "NULL" or not absolute).
std::string FindLastReplay(const std::string& warcraftFolder);
