/*
 * Turns the results of a mass rename, a folder sort, a single rename or an autosave tick into an
 * OperationReport. Each Report function asks the matching reason function about each result, keeps
 * a "name: reason" line for every file that got a non-empty reason, and writes a summary only when
 * some line exists. An empty reason means a result needs no telling, so the reason functions
 * return "" for successful and planned cases. ReportRequest and ShowReport then turn a report with
 * lines into one warning whose details are those lines joined by newlines.
 */
#include "operation_report.h"

#include <cstring>

#include "prompt.h"

namespace {

constexpr char kContext[] = "OperationReport";
// Shared by the rename, sort and single-rename reasons, so every case of a vanished file shows the
// same text.
constexpr char kFileGoneText[] = QT_TRANSLATE_NOOP("OperationReport", "файла больше нет");
constexpr char kRenameFailedText[] =
    QT_TRANSLATE_NOOP("OperationReport", "не удалось переименовать в «%1»: %2");

// Looks texts up in the "OperationReport" context, so each text passed here must be marked in that
// same context to be found.
std::string Tr(const char* text) {
  return TrText(kContext, text);
}

// Lines and summaries show only the file's name, without its folder.
std::string NameOf(const std::string& path) {
  return SplitPath(path).name;
}

std::string Line(const std::string& name, const std::string& reason) {
  return name + ": " + reason;
}

// %1 gets the refused name and %2 the reason from NameProblemReason, so the user sees both what
// was given and why it does not fit.
std::string Refused(const std::string& name, FileNameProblem problem) {
  return FillText(Tr(QT_TRANSLATE_NOOP("OperationReport", "имя «%1» не подходит: %2")),
                  {name, NameProblemReason(problem)});
}

std::string SystemReason(int error) {
  return std::strerror(error);
}

}  // namespace

// Puts '\n' only between lines, so one line gives no newline and a report without lines gives "".
std::string OperationReport::Details() const {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

// Only caption, icon and details are set here; buttons and default answer keep PromptRequest's Ok
// defaults.
PromptRequest ReportRequest(const OperationReport& report) {
  PromptRequest request;
  request.text = report.summary;
  request.caption = kProgramTitle;
  request.icon = PromptIcon::Warning;
  request.details = report.Details();
  return request;
}

void ShowReport(Prompter& prompter, const OperationReport& report) {
  // A report counts as empty when it has no lines, whatever its summary holds.
  if (!report.empty()) prompter.Ask(ReportRequest(report));
}

std::string NameProblemReason(FileNameProblem problem) {
  switch (problem) {
    // None is no problem, so it yields "" and callers treat it as nothing to tell.
    case FileNameProblem::None:
      return {};
    case FileNameProblem::Empty:
      return Tr(QT_TRANSLATE_NOOP("OperationReport", "оно пустое"));
    case FileNameProblem::DotName:
      return Tr(QT_TRANSLATE_NOOP("OperationReport", "это «.» или «..»"));
    case FileNameProblem::Slash:
      return Tr(QT_TRANSLATE_NOOP("OperationReport", "в нём есть «/»"));
    case FileNameProblem::RefusedCharacter:
      return Tr(QT_TRANSLATE_NOOP("OperationReport",
                                  "в нём есть знак, недопустимый в имени файла (\\ : * ? \" < > | "
                                  "или управляющий)"));
    case FileNameProblem::TooLong:
      return Tr(QT_TRANSLATE_NOOP("OperationReport", "оно длиннее 255 байт"));
    case FileNameProblem::Hidden:
      return Tr(
          QT_TRANSLATE_NOOP("OperationReport", "оно начинается с точки, и реплей стал бы скрытым"));
    case FileNameProblem::NotReplay:
      return Tr(QT_TRANSLATE_NOOP("OperationReport", "оно не оканчивается на .w3g"));
  }
  return {};
}

std::string RenameFailureReason(const RenameResult& result) {
  // Renamed, Planned and Unchanged yield "", so ReportRename adds no line for them.
  switch (result.status) {
    case RenameStatus::Renamed:
    case RenameStatus::Planned:
    case RenameStatus::Unchanged:
      return {};
    case RenameStatus::SourceMissing:
      return Tr(kFileGoneText);
    case RenameStatus::RefusedName:
      // The final name is shown when one was formed, else the wanted name, so the line names the
      // text that was actually refused.
      return Refused(result.FinalName.empty() ? result.WantedName : result.FinalName,
                     result.problem);
    case RenameStatus::Failed:
      return FillText(Tr(kRenameFailedText), {result.FinalName, SystemReason(result.error)});
  }
  return {};
}

std::string SortFailureReason(const SortResult& result) {
  // A result that did not leave its replay behind yields "" before its status is looked at.
  if (!SortLeftReplay(result)) return {};
  // The folder part of the target, shared by the three texts that name the folder.
  const std::string targetFolder = SplitPath(result.target).folder;
  switch (result.status) {
    case SortStatus::Moved:
    case SortStatus::Planned:
      return {};
    case SortStatus::InPlace:
      return Tr(
          QT_TRANSLATE_NOOP("OperationReport", "реплей не говорит, в какую папку его положить"));
    case SortStatus::NotFound:
      return Tr(kFileGoneText);
    case SortStatus::Unreadable:
      // Looked up in the "ReplayContext" context, unlike the other texts of this file.
      return TrText("ReplayContext", kReplayUnreadableText);
    case SortStatus::RefusedName:
      return FillText(Tr(QT_TRANSLATE_NOOP("OperationReport", "имя папки «%1» не подходит: %2")),
                      {result.subfolder.value_or(""), NameProblemReason(result.problem)});
    case SortStatus::FolderNotMade:
      return FillText(Tr(QT_TRANSLATE_NOOP("OperationReport", "не удалось создать папку «%1»: %2")),
                      {targetFolder, SystemReason(result.error)});
    case SortStatus::TargetExists:
      return FillText(
          Tr(QT_TRANSLATE_NOOP("OperationReport", "в папке «%1» уже есть файл с этим именем")),
          {targetFolder});
    case SortStatus::MoveFailed:
      return FillText(
          Tr(QT_TRANSLATE_NOOP("OperationReport", "не удалось переместить в папку «%1»: %2")),
          {targetFolder, SystemReason(result.error)});
  }
  return {};
}

// Every result with a reason adds one line, so the line count is the number left in place. Five
// results with three Renamed and two SourceMissing give "Переименовано: 3. Оставлены на месте: 2."
// with two lines below. Planned and Unchanged rows count in neither number.
OperationReport ReportRename(const std::vector<RenameResult>& results) {
  OperationReport report;
  size_t renamed = 0;
  for (const RenameResult& result : results) {
    if (result.status == RenameStatus::Renamed) ++renamed;
    const std::string reason = RenameFailureReason(result);
    if (!reason.empty()) report.lines.push_back(Line(result.OldName, reason));
  }
  if (!report.empty()) {
    report.summary = FillText(Tr(QT_TRANSLATE_NOOP("OperationReport",
                                                   "Переименовано: %1. Оставлены на месте: %2. "
                                                   "Причины ниже.")),
                              {std::to_string(renamed), std::to_string(report.lines.size())});
  }
  return report;
}

OperationReport ReportSort(const std::vector<SortResult>& results) {
  OperationReport report;
  size_t moved = 0;
  size_t left = 0;
  for (const SortResult& result : results) {
    if (result.status == SortStatus::Moved) ++moved;
    // A result with a reason counts as left; `left` is kept apart from lines.size() because extra
    // messages add lines too.
    const std::string reason = SortFailureReason(result);
    if (!reason.empty()) {
      ++left;
      report.lines.push_back(Line(NameOf(result.source), reason));
    }
    // What the open or the criterion said besides (a file date that could not be read).
    for (const std::string& message : result.messages) {
      // A message equal to the failure reason is skipped, so one file never lists the same text
      // twice.
      if (message != reason) report.lines.push_back(Line(NameOf(result.source), message));
    }
  }
  // Messages alone make a report non-empty, so a sort that moved every file can still get a
  // summary ending in "Оставлены на месте: 0".
  if (report.empty()) return report;
  // A single result that was left gets a summary naming the file and its reason. A single result
  // that moved but brought messages gets the counted summary instead.
  if (results.size() == 1 && left == 1) {
    report.summary =
        FillText(Tr(QT_TRANSLATE_NOOP("OperationReport", "Файл «%1» не перемещён: %2")),
                 {NameOf(results.front().source), SortFailureReason(results.front())});
  } else {
    report.summary = FillText(Tr(QT_TRANSLATE_NOOP("OperationReport",
                                                   "Перемещено: %1. Оставлены на месте: %2. "
                                                   "Причины ниже.")),
                              {std::to_string(moved), std::to_string(left)});
  }
  return report;
}

// Renamed and Unchanged give an empty report. Every other status gives exactly one line and a
// summary with the same reason, both naming the old file, while the reason names newName.
OperationReport ReportSingleRename(const std::string& path, SingleRename::Status status,
                                   const std::string& newName, FileNameProblem problem, int error) {
  std::string reason;
  switch (status) {
    case SingleRename::Status::Renamed:
    case SingleRename::Status::Unchanged:
      return {};
    case SingleRename::Status::RefusedName:
      reason = Refused(newName, problem);
      break;
    case SingleRename::Status::NoFile:
      reason = Tr(kFileGoneText);
      break;
    case SingleRename::Status::TargetExists:
      reason = FillText(Tr(QT_TRANSLATE_NOOP("OperationReport", "файл «%1» уже есть")), {newName});
      break;
    case SingleRename::Status::Failed:
      reason = FillText(Tr(kRenameFailedText), {newName, SystemReason(error)});
      break;
  }
  OperationReport report;
  report.lines.push_back(Line(NameOf(path), reason));
  report.summary =
      FillText(Tr(QT_TRANSLATE_NOOP("OperationReport", "Файл «%1» не переименован: %2")),
               {NameOf(path), reason});
  return report;
}

OperationReport ReportAutosave(const AutosaveResult& result) {
  OperationReport report;
  // Statuses that AutosaveNeedsTelling rejects return the empty report before any text is built.
  if (!AutosaveNeedsTelling(result)) return report;
  std::string reason;
  switch (result.status) {
    case AutosaveStatus::Unreadable:
      // The first message collected while opening is preferred, since it says why that open
      // failed; the generic unreadable text is used only when none was collected.
      reason = result.messages.empty() ? TrText("ReplayContext", kReplayUnreadableText)
                                       : result.messages.front();
      break;
    case AutosaveStatus::TemplateError:
      reason = Tr(QT_TRANSLATE_NOOP("OperationReport", "в шаблоне имени есть незакрытая «{»"));
      break;
    case AutosaveStatus::RefusedName:
      reason = Refused(result.name, result.problem);
      break;
    case AutosaveStatus::NotRenamed:
      reason = FillText(Tr(kRenameFailedText), {result.name, SystemReason(result.error)});
      break;
    case AutosaveStatus::Saved:
      // Saved gets here only when AutosaveNeedsTelling found a sort that left the replay, so
      // result.sort holds a value. The line and summary name the saved file, not the source.
      report.lines.push_back(Line(NameOf(result.saved), SortFailureReason(*result.sort)));
      report.summary = FillText(Tr(QT_TRANSLATE_NOOP("OperationReport",
                                                     "Автосохранение: реплей сохранён как «%1», "
                                                     "но не отсортирован: %2")),
                                {NameOf(result.saved), SortFailureReason(*result.sort)});
      return report;
    default:
      return report;
  }
  // The failures before a save name the source file, since no saved name exists for them.
  report.lines.push_back(Line(NameOf(result.source), reason));
  report.summary =
      FillText(Tr(QT_TRANSLATE_NOOP("OperationReport", "Автосохранение: «%1» не сохранён: %2")),
               {NameOf(result.source), reason});
  return report;
}
