/*
 * Keeps a pending copy or move in the shared context and carries it out on paste, and runs a
 * confirmed delete at once. MarkForCopy and MarkForMove only write the mark; PasteInto reads it,
 * and DeleteAfterQuestion clears it once the user confirms. Every path returns a
 * FileOperationResult and tells refusals through context.Prompts when there is one.
 */
#include "pending_file_operation.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "file_names.h"
#include "platform/file_move.h"

namespace {

FileOperationResult Outcome(FileOperationStatus status, int error = 0, std::string target = {}) {
  FileOperationResult result;
  result.status = status;
  result.error = error;
  result.target = std::move(target);
  return result;
}

// An error of 0 maps to Done; any other value maps to Failed and is kept.
FileOperationResult SystemOutcome(int error, std::string target = {}) {
  return Outcome(error == 0 ? FileOperationStatus::Done : FileOperationStatus::Failed, error,
                 std::move(target));
}

// Tells `text` with %1 the name of the file `path` and %2 the system's reason for `error`.
void TellRefusal(const TQuorvel_Is_Here& context, const char* text, const std::string& path,
                 int error = 0) {
  // Without a prompter the refusal is only returned, not shown. Texts without %2 ignore the second
  // value.
  if (context.Prompts == nullptr) return;
  ShowMessage(*context.Prompts, FillText(TrText("PendingFileOperation", text),
                                         {SplitPath(path).name, std::strerror(error)}));
}

}  // namespace

void MarkForCopy(TQuorvel_Is_Here& context, const std::string& path) {
  context.OpSource = path;
  context.OpCode = kOpCopy;
  context.OpFailIfExists = true;
}

void MarkForMove(TQuorvel_Is_Here& context, const std::string& path) {
  context.OpSource = path;
  context.OpCode = kOpMove;
}

FileOperationResult DeleteAfterQuestion(TQuorvel_Is_Here& context, const std::string& path,
                                        Trash& trash) {
  PromptRequest question;
  question.text =
      FillText(TrText("PendingFileOperation", kDeleteQuestionText), {SplitPath(path).name});
  question.caption = kProgramTitle;
  question.icon = PromptIcon::Warning;
  question.buttons = PromptButtons::OkCancel;
  question.defaultAnswer = PromptAnswer::Cancel;
  // No prompter counts as no confirmation, so nothing is deleted. A cancel also leaves any pending
  // mark in place.
  if (context.Prompts == nullptr || context.Prompts->Ask(question) != PromptAnswer::Ok) {
    return Outcome(FileOperationStatus::Cancelled);
  }
  // The delete takes the place of a marked copy or move, and is done once: the path may name
  // another file by the next paste.
  context.OpCode = kOpNone;
  context.OpSource.clear();
  if (context.Property != nullptr && context.Property->Quorvel_KOP3UHA) {
    if (trash.MoveToTrash(path)) return Outcome(FileOperationStatus::Trashed);
    TellRefusal(context, kTrashRefusedText, path);
    return Outcome(FileOperationStatus::TrashRefused);
  }
  if (unlink(path.c_str()) == 0) return Outcome(FileOperationStatus::Done);
  // errno is saved before TellRefusal, whose calls could overwrite it.
  const int error = errno;
  TellRefusal(context, kDeleteFailedText, path, error);
  return SystemOutcome(error);
}

FileOperationResult PasteInto(TQuorvel_Is_Here& context, const std::string& folder) {
  context.OpTarget = folder;
  // OpTarget is stored even when nothing is pending; the default result, NothingPending, is then
  // returned.
  if (context.OpCode != kOpCopy && context.OpCode != kOpMove) return {};
  const std::string target = JoinPath(context.OpTarget, SplitPath(context.OpSource).name);
  // A copy never overwrites, whatever OpFailIfExists says: on this system an overwritten replay
  // is gone for good.
  const int error = context.OpCode == kOpCopy ? platform::CopyNoReplace(context.OpSource, target)
                                              : platform::MoveNoReplace(context.OpSource, target);
  // EEXIST gets its own text, without a system reason. The mark is kept either way, so a later
  // paste tries again.
  if (error == EEXIST) {
    TellRefusal(context, kPasteTargetExistsText, context.OpSource);
  } else if (error != 0) {
    TellRefusal(context, kPasteFailedText, context.OpSource, error);
  }
  return SystemOutcome(error, target);
}
