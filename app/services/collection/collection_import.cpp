#include "collection_import.h"

#include <memory>
#include <vector>

#include "collection_records.h"
#include "platform/path_resolve.h"
#include "replay_library.h"
#include "services/file_finder.h"
#include "services/program_log.h"
#include "services/prompt.h"
#include "services/replay_context.h"

namespace {

// The finder's label for an import: the folder entered goes to the status text, the stop request
// is the stop mark.
class ImportLabel : public FinderLabel {
 public:
  ImportLabel(const CollectionImport::Callbacks& callbacks, const bool& stop)
      : callbacks_(callbacks), stop_(stop) {}
  int Tag() const override { return stop_ ? kStopTag : 0; }
  void ShowFolder(const std::string& folder) override {
    if (callbacks_.status) callbacks_.status(folder);
  }
  void ProcessPendingEvents() override {
    if (callbacks_.processEvents) callbacks_.processEvents();
  }
  void CannotRead(const std::string& folder, int error) override {
    if (callbacks_.cannotRead) callbacks_.cannotRead(folder, error);
  }

 private:
  const CollectionImport::Callbacks& callbacks_;
  const bool& stop_;
};

// Clears a flag when the scope ends.
class Running {
 public:
  explicit Running(bool& flag) : flag_(flag) { flag_ = true; }
  ~Running() { flag_ = false; }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

 private:
  bool& flag_;
};

}  // namespace

CollectionImport::CollectionImport(CReplayLibrary& library, TQuorvel_Is_Here& main)
    : library_(library), main_(main) {}

void CollectionImport::Status(const std::string& text) {
  if (callbacks_.status) callbacks_.status(text);
}

ImportResult CollectionImport::Run(const std::string& typed) {
  ImportResult result;
  if (running_) return result;
  if (typed.empty()) {
    Status(TrText("CollectionImport", kImportFolderEmptyText));
    return result;
  }
  // The replays are stored under their full path: a folder typed relative to the current folder
  // would store names that lead nowhere once the program runs from another folder. The folder is
  // walked by the name the kernel gives it ("link/.." is the folder above the link's target); a
  // name that cannot be resolved so is walked as typed, and the walk tells what is missing.
  std::string folder = platform::AbsolutePath(typed);
  if (folder.empty()) folder = typed;
  const Running running(running_);
  stop_ = false;

  ImportLabel label(callbacks_, stop_);
  const std::vector<FileRecord> files = FindFiles(folder, "*.w3g", label, true);
  result.found = files.size();

  ReleaseResult(main_);
  const std::unique_ptr<TQuorvel_Is_Here> context = CreatePrivateContext(main_);
  ImportProgress progress;
  progress.total = files.size();
  const auto report = [&](const std::string& file, const std::string& parseError) {
    ++progress.done;
    progress.file = file;
    progress.parseError = parseError;
    progress.added = result.added;
    if (callbacks_.progress) callbacks_.progress(progress);
  };
  // The files read and not yet written. They are written together, in a transaction of their
  // own, so that the database is held only while they are written, never while files are read.
  std::vector<CollectionAdd> pending;
  const auto write = [&] {
    library_.AddToCollection(pending, [&](const CollectionAdd& add) {
      switch (add.Outcome) {
        case AddOutcome::Added:
          ++result.added;
          break;
        case AddOutcome::Refreshed:
          ++result.refreshed;
          break;
        case AddOutcome::Unchanged:
          ++result.unchanged;
          break;
        case AddOutcome::Failed:
          ++result.failed;
          break;
      }
      report(add.ReplayFilename, "");
    });
    pending.clear();
  };
  const int32_t today = TodayDayNumber();
  size_t read = 0;
  for (const FileRecord& record : files) {
    if (stop_) {
      result.stopped = true;
      break;
    }
    const std::string path = record.Folder + record.Name;
    ++read;
    LogPrintf(context->Log, "Collection Find: ParseReplay: %s\n", path.c_str());
    context->ParseFailed = false;
    if (!QuickOpen(*context, path)) {
      ++result.skipped;
      report(path, "");
    } else if (context->ParseFailed) {
      const std::string error = context->Info != nullptr && context->Info->ErrorText != nullptr
                                    ? context->Info->ErrorText
                                    : "";
      LogPrintf(context->Log, "Mass Rename: ErrorInParser: %s\n", error.c_str());
      ++result.skipped;
      report(path, error);
    } else {
      CollectionAdd& add = pending.emplace_back();
      add.ReplayFilename = path;
      add.Game = StoredGameOf(*context->Info);
      add.Date = today;
      if (pending.size() == kBatchFiles) write();
    }
    if (read % kStatusEvery == 0) {
      Status(FillText(TrText("CollectionImport", kImportAddingText), {std::to_string(read)}));
      if (callbacks_.processEvents) callbacks_.processEvents();
    }
  }
  // What was read before a stop request is written too.
  if (!pending.empty()) write();
  ReleaseResult(*context);
  // The walk ended at a stop request too.
  if (stop_) result.stopped = true;
  Status(FillText(TrText("CollectionImport", kImportFoundText), {std::to_string(result.found)}));
  return result;
}
