#include "mass_rename.h"

#include <cerrno>
#include <set>

#include "naming_template.h"
#include "platform/file_move.h"
#include "program_log.h"

namespace {

// The listing takes the replays of this mask directly in the folder.
constexpr char kReplayMask[] = "*.w3g";

// How often a rename tries the next free name when a file takes the chosen one meanwhile.
constexpr int kRenameAttempts = 100;

// Renames one row in `folder`: `exists` tells what stands in the folder, `rename` does the
// rename (0 or an error number). Plan and Rename differ only in these two.
RenameResult RenameRow(const std::string& folder, const MassRenameRow& row,
                       const std::function<bool(const std::string&)>& exists,
                       const std::function<int(const std::string&, const std::string&)>& rename) {
  RenameResult result;
  result.OldName = row.OldName;
  result.WantedName = row.NewName;
  // The old name comes from the listing: it may not lead out of the folder, but it may hold what
  // a Linux folder holds (a ':', a line break). The new name must be an acceptable name of a
  // replay: one the listings still take.
  result.problem = CheckFileName(row.OldName);
  const bool oldNameInFolder = result.problem == FileNameProblem::None ||
                               result.problem == FileNameProblem::RefusedCharacter;
  if (oldNameInFolder) result.problem = CheckReplayFileName(row.NewName);
  if (result.problem != FileNameProblem::None) {
    result.status = RenameStatus::RefusedName;
    return result;
  }
  const std::string source = JoinPath(folder, row.OldName);
  if (!exists(source)) {
    result.status = RenameStatus::SourceMissing;
    return result;
  }
  const std::string wanted = JoinPath(folder, row.NewName);
  // The replay's own name is free for it: one that already carries a numbered form of its name
  // (name1.w3g beside name.w3g) keeps it instead of moving on to the next number on every run.
  const auto taken = [&](const std::string& path) { return path != source && exists(path); };
  for (int attempt = 0; attempt < kRenameAttempts; ++attempt) {
    const std::string target = UniqueName(wanted, taken);
    result.FinalName = SplitPath(target).name;
    if (target == source) {
      result.status = RenameStatus::Unchanged;
      return result;
    }
    // A number can make the name too long: refused alike in the plan and in the rename.
    result.problem = CheckReplayFileName(result.FinalName);
    if (result.problem != FileNameProblem::None) {
      result.status = RenameStatus::RefusedName;
      return result;
    }
    result.error = rename(source, target);
    // Another file took the name between the look and the rename: the next free one.
    if (result.error != EEXIST) break;
  }
  result.status = result.error == 0 ? RenameStatus::Renamed : RenameStatus::Failed;
  return result;
}

}  // namespace

std::string AdvanceSpinner(const std::string& label) {
  if (label.empty()) return label;
  std::string next = label;
  switch (label.back()) {
    case '|':
      next.back() = '/';
      break;
    case '/':
      next.back() = '-';
      break;
    case '-':
      next.back() = '\\';
      break;
    default:
      next.back() = '|';
      break;
  }
  return next;
}

MassRename::MassRename(TQuorvel_Is_Here& main) : main_(main) {}

bool MassRename::Start(const std::string& folder) {
  ReleaseResult(main_);
  folder_ = folder;
  rows_.clear();
  skipped_.clear();
  canRename_ = false;
  stop_ = false;
  templateError_ = !TemplateIsClosed(Template());
  if (templateError_) {
    LogPrintf(main_.Log, "Mass Rename: the template has an unclosed '{'\n");
    return false;
  }
  LogPrintf(main_.Log, "Mass Rename: GetFileList...\n");
  return true;
}

const std::string& MassRename::Template() const {
  static const std::string none;
  return main_.Property != nullptr ? main_.Property->Quorvel_Template : none;
}

void MassRename::ListOne(TQuorvel_Is_Here& context, const std::string& name,
                         const Calendar& calendar) {
  const std::string path = JoinPath(folder_, name);
  LogPrintf(main_.Log, "Mass Rename: ParseReplay: %s\n", path.c_str());
  context.ParseFailed = false;
  if (!QuickOpen(context, path)) {
    skipped_.push_back({name, SkippedReplay::Reason::Unreadable, kReplayUnreadableText});
    return;
  }
  if (context.ParseFailed) {
    const char* error = context.Info != nullptr && context.Info->ErrorText != nullptr
                            ? context.Info->ErrorText
                            : "";
    LogPrintf(main_.Log, "Mass Rename: ErrorInParser: %s\n", error);
    skipped_.push_back({name, SkippedReplay::Reason::ParseFailed, error});
    return;
  }
  rows_.push_back({name, FileNameFromTemplate(context, Template(), calendar)});
}

void MassRename::Finish() {
  canRename_ = true;
  LogPrintf(main_.Log, "Mass Rename: GetFileList...done\n");
}

void MassRename::List(const std::string& folder, FinderLabel& label, const Progress& progress,
                      const Calendar& calendar) {
  if (!Start(folder)) return;
  const std::vector<FileRecord> files = FindFiles(folder, kReplayMask, label, false);
  const std::unique_ptr<TQuorvel_Is_Here> context = CreatePrivateContext(main_);
  for (const FileRecord& file : files) {
    // The window's stop button marks the finder's label; it ends the listing as well.
    if (stop_ || label.Tag() == FinderLabel::kStopTag) break;
    ListOne(*context, file.Name, calendar);
    if (progress) progress(JoinPath(folder_, file.Name));
  }
  Finish();
}

void MassRename::ListFiles(const std::string& folder, const std::vector<std::string>& names,
                           const Progress& progress, const Calendar& calendar) {
  if (!Start(folder)) return;
  const std::unique_ptr<TQuorvel_Is_Here> context = CreatePrivateContext(main_);
  for (const std::string& name : names) {
    if (stop_) break;
    ListOne(*context, name, calendar);
    if (progress) progress(JoinPath(folder_, name));
  }
  Finish();
}

std::vector<RenameResult> MassRename::Plan() const {
  // The folder as it will be: names taken by earlier rows, names they gave up.
  std::set<std::string> taken;
  std::set<std::string> freed;
  const auto exists = [&](const std::string& path) {
    return taken.count(path) > 0 || (freed.count(path) == 0 && PathExists(path));
  };
  const auto rename = [&](const std::string& from, const std::string& to) {
    taken.erase(from);
    freed.insert(from);
    freed.erase(to);
    taken.insert(to);
    return 0;
  };
  std::vector<RenameResult> results;
  for (const MassRenameRow& row : rows_) {
    RenameResult result = RenameRow(folder_, row, exists, rename);
    if (result.status == RenameStatus::Renamed) result.status = RenameStatus::Planned;
    results.push_back(std::move(result));
  }
  return results;
}

std::vector<RenameResult> MassRename::Rename() {
  LogPrintf(main_.Log, "Mass Rename: Rename...\n");
  std::vector<RenameResult> results;
  for (const MassRenameRow& row : rows_) {
    results.push_back(RenameRow(folder_, row, PathExists, platform::RenameNoReplace));
  }
  LogPrintf(main_.Log, "Mass Rename: Rename done\n");
  canRename_ = false;
  rows_.clear();
  ReleaseResult(main_);
  return results;
}
