#include "replay_cleaner.h"

#include <unistd.h>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cerrno>

#include "file_names.h"
#include "platform/directory.h"
#include "platform/file_open.h"
#include "platform/file_status.h"
#include "program_log.h"
#include "replay_sort.h"
#include "standalone_reader.h"
#include "translation.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// The last-write time of the file at `path`, read from the file opened for reading.
std::optional<int64_t> WriteTimeOf(const std::string& path) {
  platform::OpenFile file;
  if (platform::OpenForReading(path, file) != platform::OpenStatus::Ok) return std::nullopt;
  return platform::LastWriteTime(file);
}

}  // namespace

int64_t ReplayAgeSeconds(int64_t writeTime, int year, int month, int day) {
  const QDateTime written = QDateTime::fromSecsSinceEpoch(writeTime);
  const int64_t days = written.date().daysTo(QDate(year, month, day));
  return days * kSecondsPerDay - written.time().msecsSinceStartOfDay() / 1000;
}

ReplayCleaner::ReplayCleaner(Trash& trash, const Calendar& calendar)
    : trash_(trash), calendar_(calendar) {}

std::vector<CleanedFile> ReplayCleaner::Clean(TQuorvel_Is_Here& main, const std::string& folder) {
  std::vector<CleanedFile> cleaned;
  const QUORVEL_PROPERTY* property = main.Property.get();
  if (property == nullptr || !property->Quorvel_w3gCleaner || !IsFolder(folder)) return cleaned;
  // A negative age (only a hand-edited configuration has one) would take today's replays too,
  // the one just played among them: no age means nothing is old.
  if (property->Quorvel_DeleteDays < 0) return cleaned;
  const std::unique_ptr<TQuorvel_Is_Here> context = CreatePrivateContext(main);
  context->Property->Quorvel_TypeSort = property->w3gCleanerTypesort;
  const auto today = calendar_.Today();
  const int64_t threshold = int64_t{property->Quorvel_DeleteDays} * kSecondsPerDay;

  std::vector<platform::FoundItem> items;
  platform::FindItems(folder, "*.w3g", items);
  for (const platform::FoundItem& item : items) {
    CleanedFile file;
    file.path = JoinPath(folder, item.name);
    if (item.isDirectory || platform::IsSymbolicLink(file.path)) continue;
    const std::optional<int64_t> written = WriteTimeOf(file.path);
    if (!written) {
      file.action = CleanerAction::Undatable;
      if (main.Prompts != nullptr)
        ShowMessage(*main.Prompts, TrText("ReplaySort", kFileDateUnreadableText));
    } else {
      file.ageSeconds = ReplayAgeSeconds(*written, today.year, today.month, today.day);
      if (file.ageSeconds <= threshold) {
        file.action = CleanerAction::Young;
      } else if (!ReadReplayHeader(file.path).replay) {
        // A name ending in .w3g makes no replay: a file of the user's that is none is no old
        // replay to delete or sort.
        file.action = CleanerAction::NotAReplay;
      } else if (property->w3gCleanerTypesort != 0) {
        // A failed parse of an earlier replay is no failure of this one.
        context->ParseFailed = false;
        if (QuickOpen(*context, file.path)) {
          file.action = CleanerAction::Sorted;
          file.sort = SortCurrent(*context, SortMode::Move, calendar_);
        } else {
          file.action = CleanerAction::Unreadable;
        }
      } else if (property->Quorvel_KOP3UHA) {
        file.action =
            trash_.MoveToTrash(file.path) ? CleanerAction::Trashed : CleanerAction::NotRemoved;
      } else if (unlink(file.path.c_str()) == 0) {
        file.action = CleanerAction::Deleted;
      } else {
        file.action = CleanerAction::NotRemoved;
        file.error = errno;
      }
    }
    cleaned.push_back(std::move(file));
  }
  ReleaseResult(*context);
  return cleaned;
}

std::vector<CleanedFile> ReplayCleaner::CleanAtStartup(TQuorvel_Is_Here& main) {
  const std::string folder = main.Property != nullptr ? main.Property->ReplaysFolder : "";
  LogPrintf(main.Log, "General: ReplayCleaner. Folder: %s\n", folder.c_str());
  main.Busy = true;
  std::vector<CleanedFile> cleaned = Clean(main, folder);
  main.Busy = false;
  return cleaned;
}
