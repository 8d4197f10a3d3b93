#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "calendar.h"
#include "replay_context.h"
#include "replay_sort.h"

// The game keeps the replay of its last game as "LastReplay.w3g" in its replay folder and writes
// over it after the next game. Autosave gives that file a name from the configured template
// (made unique in that folder) and sorts it with the given criterion, every second while the
// program runs (the window's timer calls Tick).
//
// The replay folder is "replay" in the game folder (WarcraftFolder), and both it and
// LastReplay.w3g are found whatever their letter case (a game copied from Windows keeps its
// own). The rename never replaces a file: when the unique name is taken in between, or the name
// the template gives is no acceptable file name (a '/', a character Windows refuses), the file
// stays LastReplay.w3g. A LastReplay.w3g that does not open is told once: the ticks after leave
// it alone until the game writes it anew.

inline constexpr char kLastReplayName[] = "LastReplay.w3g";
inline constexpr char kGameReplayFolderName[] = "replay";

enum class AutosaveStatus {
  Busy,         // (Tick) the main context is busy: nothing was done
  Off,          // AutoSave is off
  NoReplay,     // no LastReplay.w3g in the game's replay folder
  SeenBefore,   // the LastReplay.w3g that did not open before, unchanged
  Unreadable,   // the open was refused (and told); the file stays
  RefusedName,  // the template gives no acceptable file name; the file stays
  NotRenamed,   // the rename failed (error; EEXIST when the name was taken); the file stays
  Saved,        // renamed to `saved`, then sorted (`sort`)
};

struct AutosaveResult {
  AutosaveStatus status = AutosaveStatus::Off;
  std::string source;  // LastReplay.w3g as found
  std::string saved;   // its new path in the replay folder
  int error = 0;
  std::optional<SortResult> sort;
};

class ReplayAutosave {
 public:
  // Dates of names and of the sort come from `calendar`, which must outlive the object.
  explicit ReplayAutosave(const Calendar& calendar = Calendar::Program());

  // One tick of the timer: nothing while `main` is busy (an analysis, a full open, the
  // cleaner), otherwise Run with the configured Quorvel_TypeSort.
  AutosaveResult Tick(TQuorvel_Is_Here& main);

  // Saves LastReplay.w3g when AutoSave is on: a private context of `main` opens it quickly, the
  // file is renamed after the template and sorted with `criterion`.
  AutosaveResult Run(TQuorvel_Is_Here& main, int32_t criterion);

 private:
  // What a file looked like when it did not open.
  struct Seen {
    std::string path;
    uint64_t size = 0;
    int64_t writeTime = 0;
    int64_t changeTime = 0;
    bool operator==(const Seen&) const = default;
  };
  static std::optional<Seen> Look(const std::string& path);

  const Calendar& calendar_;
  std::optional<Seen> refused_;
};

// LastReplay.w3g in the replay folder of the game folder `warcraftFolder`, whatever the letter
// case of both; "" when there is none (or no game folder: empty, "NULL" or not absolute).
std::string FindLastReplay(const std::string& warcraftFolder);
