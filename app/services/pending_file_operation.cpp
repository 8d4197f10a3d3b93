#include "pending_file_operation.h"

#include <unistd.h>

#include <cerrno>

#include "file_names.h"
#include "platform/file_move.h"

namespace {

FileOperationResult Outcome(int error, std::string target = {}) {
  FileOperationResult result;
  result.status = error == 0 ? FileOperationStatus::Done : FileOperationStatus::Failed;
  result.error = error;
  result.target = std::move(target);
  return result;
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

FileOperationResult DeleteAfterQuestion(TQuorvel_Is_Here& context, const std::string& path) {
  PromptRequest question;
  question.text = TrText("PendingFileOperation", kDeleteQuestionText);
  question.caption = kProgramTitle;
  question.icon = PromptIcon::Warning;
  question.buttons = PromptButtons::OkCancel;
  question.defaultAnswer = PromptAnswer::Cancel;
  if (context.Prompts == nullptr || context.Prompts->Ask(question) != PromptAnswer::Ok) {
    FileOperationResult result;
    result.status = FileOperationStatus::Cancelled;
    return result;
  }
  context.OpSource = path;
  context.OpCode = kOpDelete;
  return RunPendingOperation(context);
}

FileOperationResult PasteInto(TQuorvel_Is_Here& context, const std::string& folder) {
  context.OpTarget = folder;
  return RunPendingOperation(context);
}

FileOperationResult RunPendingOperation(TQuorvel_Is_Here& context) {
  switch (context.OpCode) {
    case kOpCopy:
    case kOpMove: {
      const std::string target = JoinPath(context.OpTarget, SplitPath(context.OpSource).name);
      // A copy never overwrites, whatever OpFailIfExists says: on this system an overwritten
      // replay is gone for good.
      const int error = context.OpCode == kOpCopy
                            ? platform::CopyNoReplace(context.OpSource, target)
                            : platform::MoveNoReplace(context.OpSource, target);
      return Outcome(error, target);
    }
    case kOpDelete: {
      // A delete is done once; the path may name another file by the next paste.
      const std::string source = context.OpSource;
      context.OpCode = kOpNone;
      context.OpSource.clear();
      return Outcome(unlink(source.c_str()) == 0 ? 0 : errno);
    }
    default:
      return {};
  }
}
