#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calendar.h"
#include "replay_context.h"
#include "replay_sort.h"
#include "trash.h"

// The replay cleaner, run once at start-up when Quorvel_w3gCleaner is on: the replays directly
// in a folder that are older than Quorvel_DeleteDays are deleted (to the desktop's trash when
// Quorvel_KOP3UHA is on) or, when w3gCleanerTypesort is 1 to 9, sorted with that criterion.
//
// Only regular files named "*.w3g" (any letter case) directly in the folder are taken; folders,
// links and files below are left alone. A file's age is today's midnight minus its last-write
// time, in days: a file written yesterday at 18:00 is 0.25 days old all day today, and with the
// threshold 10 it goes on the eleventh day after it was written. A file whose date cannot be
// read (it cannot be opened, or is no regular file) is told with "не могу прочитать дату файла"
// and stays; so does a file the trash, the delete or the sort refuses (without a word). An old
// file that does not open as a replay header (ReadReplayHeader: a text file under a replay's
// name, a header cut short) is no replay: it stays, in every way, without a word.

enum class CleanerAction {
  Young,       // not older than the threshold: kept
  Undatable,   // its date could not be read: kept, told
  NotAReplay,  // old, but it does not open as a replay header: kept
  Deleted,     // deleted for good
  Trashed,     // moved to the trash
  NotRemoved,  // the delete or the trash refused (error for a delete): kept
  Unreadable,  // (sort) the open was refused (and told): kept
  Sorted,      // (sort) handed to the sort; `sort` says where it went or why it stayed
};

struct CleanedFile {
  std::string path;
  CleanerAction action = CleanerAction::Young;
  int64_t ageSeconds = 0;  // today's midnight minus the last-write time
  int error = 0;
  std::optional<SortResult> sort;
};

class ReplayCleaner {
 public:
  // Old replays go to `trash` when Quorvel_KOP3UHA is on. Today, and the dates of the sort,
  // come from `calendar`. Both must outlive the object.
  explicit ReplayCleaner(Trash& trash, const Calendar& calendar = Calendar::Program());

  // Cleans `folder` with the configuration of `main` (Quorvel_w3gCleaner, Quorvel_DeleteDays,
  // w3gCleanerTypesort, Quorvel_KOP3UHA); the sort runs in a private context of `main`. Nothing
  // when the cleaner is off or `folder` is no folder. The files in the order the system lists
  // them, each with what was done.
  std::vector<CleanedFile> Clean(TQuorvel_Is_Here& main, const std::string& folder);

  // The start-up step: logs "General: ReplayCleaner. Folder: %s\n", then cleans ReplaysFolder
  // with `main` busy.
  std::vector<CleanedFile> CleanAtStartup(TQuorvel_Is_Here& main);

 private:
  Trash& trash_;
  const Calendar& calendar_;
};

// Today's midnight (local time) minus the local time `writeTime` (seconds since 1970), in
// seconds of calendar days: whole days between the two dates, less the part of its day that had
// passed at `writeTime`.
int64_t ReplayAgeSeconds(int64_t writeTime, int year, int month, int day);
