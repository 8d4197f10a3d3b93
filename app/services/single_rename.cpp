/*
 * Holds one file path and a template between Open and Accept or Cancel. Open and ApplyTemplate
 * fill the new name from the template. Accept checks the name, renames the file, and records the
 * problem or error for the caller to read.
 */
#include "single_rename.h"

#include <cerrno>

#include "naming_template.h"
#include "platform/file_move.h"

void SingleRename::Open(const TQuorvel_Is_Here& main, const std::string& folder,
                        const std::string& fileName, const Calendar& calendar) {
  template_ = main.Property != nullptr ? main.Property->Quorvel_Template : std::string();
  path_ = JoinPath(folder, fileName);
  ApplyTemplate(main, calendar);
}

void SingleRename::ApplyTemplate(const TQuorvel_Is_Here& main, const Calendar& calendar) {
  newName_ = FileNameFromTemplate(main, template_, calendar);
}

SingleRename::Status SingleRename::Accept() {
  problem_ = FileNameProblem::None;
  error_ = 0;
  const std::string source = path_;
  // The path is cleared before any check, so every Accept closes the panel whatever its status; a
  // second Accept gives NoFile.
  path_.clear();
  if (source.empty() || !PathExists(source)) return Status::NoFile;
  problem_ = CheckReplayFileName(newName_);
  if (problem_ != FileNameProblem::None) return Status::RefusedName;
  const PathParts parts = SplitPath(source);
  if (parts.name == newName_) return Status::Unchanged;
  error_ = platform::RenameNoReplace(source, JoinPath(parts.folder, newName_));
  if (error_ == 0) return Status::Renamed;
  // RenameNoReplace's EEXIST becomes TargetExists; any other error number becomes Failed.
  return error_ == EEXIST ? Status::TargetExists : Status::Failed;
}
