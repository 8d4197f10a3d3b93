#pragma once

#include <string>
#include <vector>

#include "file_names.h"
#include "mass_rename.h"
#include "prompt.h"
#include "replay_autosave.h"
#include "replay_sort.h"
#include "single_rename.h"
#include "translation.h"

// What a rename, a sort or an autosave left undone, told to the user in the program's language:
// a summary and one line for each file left where it was, with its reason, which the user can
// read and copy. Nothing left undone gives an empty report.
//
// The texts are Russian, marked for translation in the context "OperationReport" and translated
// here (TrText).

struct OperationReport {
  std::string summary;
  std::vector<std::string> lines;  // "name: reason", one per file left where it was

  bool empty() const { return lines.empty(); }
  // The lines, one per line.
  std::string Details() const;
};

// Why a name is refused ("оно пустое", "в нём есть «/»", ...).
std::string NameProblemReason(FileNameProblem problem);

// Why a row of a mass rename was left where it was; "" when it was not.
std::string RenameFailureReason(const RenameResult& result);
// Why a sort left its replay where it was; "" when it did not.
std::string SortFailureReason(const SortResult& result);

// "Переименовать" of the mass rename.
OperationReport ReportRename(const std::vector<RenameResult>& results);
// The sort of a folder (or of one replay: "Отправить в архив").
OperationReport ReportSort(const std::vector<SortResult>& results);
// "Принять" of the rename panel on the file `path`.
OperationReport ReportSingleRename(const std::string& path, SingleRename::Status status,
                                   const std::string& newName, FileNameProblem problem, int error);
// One tick of autosave; empty unless AutosaveNeedsTelling.
OperationReport ReportAutosave(const AutosaveResult& result);

// The report as a message: its summary, with the lines to open below, a warning titled
// "Quorvel".
PromptRequest ReportRequest(const OperationReport& report);
// Shows a report that is not empty: its summary, with the lines to open below (a warning
// titled "Quorvel"). Nothing for an empty one.
void ShowReport(Prompter& prompter, const OperationReport& report);
