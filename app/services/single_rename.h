#pragma once

#include <string>

#include "calendar.h"
#include "file_names.h"
#include "replay_context.h"

// The rename panel of the file list ("Переименовать"): a template field, the new name it gives,
// and the file it renames. "Принять" renames the file to the new name as it stands in the field,
// in the file's own folder; it never replaces an existing file and refuses a name that is no
// acceptable name of a replay (file_names.h), leaving the file where it was.
class SingleRename {
 public:
  enum class Status {
    Renamed,
    Unchanged,     // the new name is the file's own
    RefusedName,   // see problem()
    NoFile,        // nothing was opened, or the file is gone
    TargetExists,  // another file has the new name: nothing is replaced
    Failed,        // the system refused, see error()
  };

  // Opens the panel on `folder`/`fileName`: the template is the configured Quorvel_Template of
  // `main`, the new name its expansion against `main`.
  void Open(const TQuorvel_Is_Here& main, const std::string& folder, const std::string& fileName,
            const Calendar& calendar = Calendar::Program());
  // ">": the new name from the template field's current text, expanded against `main`.
  void ApplyTemplate(const TQuorvel_Is_Here& main, const Calendar& calendar = Calendar::Program());
  // "Принять": renames the kept file to the new name as typed (no numbering).
  Status Accept();
  // "Отмена".
  void Cancel() { path_.clear(); }

  std::string& TemplateText() { return template_; }
  std::string& NewName() { return newName_; }
  // The full path of the file the panel renames ("" when closed).
  const std::string& Path() const { return path_; }
  FileNameProblem problem() const { return problem_; }
  int error() const { return error_; }

 private:
  std::string template_;
  std::string newName_;
  std::string path_;
  FileNameProblem problem_ = FileNameProblem::None;
  int error_ = 0;
};
