#pragma once

#include <functional>
#include <string>
#include <vector>

#include "calendar.h"
#include "file_finder.h"
#include "file_names.h"
#include "replay_context.h"

// Mass rename: the replays of one folder listed with the names the configured template gives
// them ("Список"), then renamed to the names the list holds ("Переименовать").
//
// Every rename refuses to replace an existing file: two replays that want one name become
// name.w3g and name1.w3g, and a file that appears under the chosen name meanwhile is never
// overwritten. A new name that is no acceptable name of a replay (file_names.h) leaves the
// replay where it was. A template with an unclosed "{" lists nothing (TemplateError).

// One row of the list: the replay's name in the folder and the name it is to get.
struct MassRenameRow {
  std::string OldName;
  std::string NewName;
};

// A replay of the folder that the listing left out, and why.
struct SkippedReplay {
  enum class Reason {
    Unreadable,  // the open was refused: it does not inflate ("Не удается распаковать w3g файл")
    ParseFailed,  // the parser failed on it; Detail holds its ErrorText
  };
  std::string Name;
  Reason reason = Reason::Unreadable;
  std::string Detail;
};

enum class RenameStatus {
  Renamed,        // renamed to FinalName
  Planned,        // (Plan) would be renamed to FinalName
  Unchanged,      // the file already has the wanted name (or its numbered form, name1.w3g)
  SourceMissing,  // no file of the old name in the folder (any more)
  RefusedName,    // the new name is no acceptable replay name (or the old one leaves the
                  // folder), see problem
  Failed,         // the system refused the rename, see error
};

struct RenameResult {
  std::string OldName;
  std::string WantedName;  // the row's new name
  std::string FinalName;   // the name it gets: WantedName, or a numbered one when that is taken
  RenameStatus status = RenameStatus::SourceMissing;
  FileNameProblem problem = FileNameProblem::None;
  int error = 0;  // the system's error number
};

// The progress label's spinner: its last character becomes the next of "|", "/", "-", "\" (any
// other character becomes "|").
std::string AdvanceSpinner(const std::string& label);

class MassRename {
 public:
  // Called after each replay of a listing with its path.
  using Progress = std::function<void(const std::string& path)>;

  // `main` is the main context: its template names the replays, its log and prompter hear of
  // them, and its result is released before a listing and after a rename.
  explicit MassRename(TQuorvel_Is_Here& main);

  // "Список": every "*.w3g" directly in `folder` (through the file finder, which shows the folder
  // on `label`) is quick-opened in a private context and listed with the name that the main
  // context's Quorvel_Template gives it. Replays that cannot be opened or parsed are left out
  // (Skipped()). A stop request (RequestStop, or the stop mark on `label`) ends the listing
  // after the replay in hand.
  void List(const std::string& folder, FinderLabel& label, const Progress& progress = {},
            const Calendar& calendar = Calendar::Program());
  // The same for the replays `names` of `folder`.
  void ListFiles(const std::string& folder, const std::vector<std::string>& names,
                 const Progress& progress = {}, const Calendar& calendar = Calendar::Program());

  // Asks a running listing to stop (from its progress callback or the window's events).
  void RequestStop() { stop_ = true; }

  // The folder of the last listing.
  const std::string& Folder() const { return folder_; }
  // The list. The window may change the new names before it renames.
  std::vector<MassRenameRow>& Rows() { return rows_; }
  const std::vector<MassRenameRow>& Rows() const { return rows_; }
  const std::vector<SkippedReplay>& Skipped() const { return skipped_; }
  // "Переименовать" is possible: after a listing, until the rename.
  bool CanRename() const { return canRename_; }
  // The last listing listed nothing because the configured template has an unclosed "{".
  bool TemplateError() const { return templateError_; }

  // What Rename would do now, row by row, with the folder as it is: the same names, numbers and
  // refusals, nothing renamed.
  std::vector<RenameResult> Plan() const;
  // "Переименовать": renames every row, top to bottom, in the folder of the listing; then the
  // list is emptied and the main context's result released.
  std::vector<RenameResult> Rename();

 private:
  // Empties the list for `folder`; false when the template forbids a listing.
  bool Start(const std::string& folder);
  const std::string& Template() const;
  void ListOne(TQuorvel_Is_Here& context, const std::string& name, const Calendar& calendar);
  void Finish();

  TQuorvel_Is_Here& main_;
  std::string folder_;
  std::vector<MassRenameRow> rows_;
  std::vector<SkippedReplay> skipped_;
  bool canRename_ = false;
  bool stop_ = false;
  bool templateError_ = false;
};
