#pragma once

#include <cstdint>
#include <string>

#include "replay_context.h"
#include "translation.h"
#include "trash.h"

// The copy, move and delete of the file browser. Copy and cut only mark a file (OpSource,
// OpCode of the context); paste runs the mark into a folder and keeps it, so that a second paste
// repeats it. Delete runs at once when the user confirms it, and only once: it leaves no mark
// behind, so that no later paste deletes whatever file has that path by then.
//
// No operation ever replaces a file: a copy or move onto an existing name leaves both files as
// they were. Whatever the system or the trash refuses is told through context.Prompts, with the
// file's name and the reason, so that the list that shows a file of that name in the folder is
// not taken for the paste's work.

// The values of OpCode.
enum PendingOperationCode : int32_t {
  kOpNone = 0,
  kOpCopy = 1,
  kOpMove = 2,
  kOpDelete = 3,  // never pending here: a delete runs when it is confirmed
};

// The question before a file is deleted, %1 the file's name (title "Quorvel", OK and Cancel,
// Cancel by default).
inline constexpr char kDeleteQuestionText[] =
    QT_TRANSLATE_NOOP("PendingFileOperation", "Вы действительно хотите удалить файл «%1»?");
// A paste onto a name the folder has already (%1 the file's name).
inline constexpr char kPasteTargetExistsText[] = QT_TRANSLATE_NOOP(
    "PendingFileOperation", "Не удалось вставить «%1»: в папке уже есть файл с таким именем.");
// Any other refusal of a paste, %2 the system's reason.
inline constexpr char kPasteFailedText[] =
    QT_TRANSLATE_NOOP("PendingFileOperation", "Не удалось вставить «%1»: %2.");
// A delete the system refuses, %2 its reason.
inline constexpr char kDeleteFailedText[] =
    QT_TRANSLATE_NOOP("PendingFileOperation", "Не удалось удалить «%1»: %2.");
// A delete into the trash that the trash refuses.
inline constexpr char kTrashRefusedText[] =
    QT_TRANSLATE_NOOP("PendingFileOperation", "Не удалось переместить «%1» в корзину.");

enum class FileOperationStatus {
  NothingPending,  // no copy or cut was marked
  Cancelled,       // the user did not confirm the delete
  Done,            // copied, moved, or deleted for good
  Trashed,         // (delete) moved to the desktop's trash
  Failed,          // the system refused; `error` says why (EEXIST: the target exists)
  TrashRefused,    // (delete) the trash refused: the file stays
};

struct FileOperationResult {
  FileOperationStatus status = FileOperationStatus::NothingPending;
  std::string target;  // the file made by a copy or move
  int error = 0;       // the system's error number of Failed
};

// "Копировать": the next paste copies `path` (never over an existing file: OpFailIfExists).
void MarkForCopy(TQuorvel_Is_Here& context, const std::string& path);
// "Вырезать": the next paste moves `path`.
void MarkForMove(TQuorvel_Is_Here& context, const std::string& path);

// "Удалить": asks context.Prompts whether to delete the file `path`, naming it, and, when
// confirmed, deletes it: into `trash` when Quorvel_KOP3UHA of the context's configuration is on
// ("Удалять в корзину"), else for good. A pending copy or move is dropped. A refusal is told.
FileOperationResult DeleteAfterQuestion(TQuorvel_Is_Here& context, const std::string& path,
                                        Trash& trash);

// "Вставить": the marked copy or move into `folder` (OpTarget), under the file's own name. A
// refusal is told: the name taken in the folder, or the system's reason.
FileOperationResult PasteInto(TQuorvel_Is_Here& context, const std::string& folder);
