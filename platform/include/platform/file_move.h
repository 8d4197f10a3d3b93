#pragma once

#include <string>
#include <string_view>

namespace platform {

// Renaming, moving and copying files without ever replacing one. The system's rename replaces
// a file of the target name without a word; every operation here refuses instead, leaves both
// files as they were and returns the system's error number (EEXIST for an existing target), 0
// on success. Paths are byte strings.

// Renames `from` to `to` in one step, refusing an existing `to` (also one that appears while it
// runs). A file system that cannot refuse in one step is served by a hard link to the new name
// and the removal of the old one, which refuse alike.
int RenameNoReplace(const std::string& from, const std::string& to);

// Copies the regular file `from` to the new file `to` (created exclusively, with the source's
// permissions and modification time). A copy that fails half-way is removed.
int CopyNoReplace(const std::string& from, const std::string& to);

// Moves `from` to `to`: a rename, or across file systems a copy and the removal of the source
// once the copy is complete on the disk. A symbolic link with a relative target is made anew at
// `to`, leading to the same file, and the old one removed.
int MoveNoReplace(const std::string& from, const std::string& to);

// Makes a new file beside `target` for writing, named `target` and `suffix`, or with a number
// after the suffix when that name is taken ("a.ini.new", "a.ini.new1", ...): a file of any kind
// that stands under a name, whoever made it, stays as it is. The open descriptor (and the name
// in `name`), -1 when no name can be made.
int CreateFileBeside(const std::string& target, std::string_view suffix, std::string& name);

// Replaces the content of the file at `path` with `text`, or makes the file: a temporary file
// beside it (CreateFileBeside, ".new") is written in full, flushed to the disk and renamed over
// it, so the file is the old or the new one, never a part of either. The file keeps its
// permissions; a link stays a link and the file it leads to is replaced. A file that may not be
// written (MayRewrite) is not replaced. False when anything fails; the file is then as it was.
bool ReplaceFileContents(const std::string& path, std::string_view text);

// Whether the existing file `path` may be written over: a file without write permission for
// the process, or for nobody at all (which holds for the superuser too), is its owner's to keep
// as it is, though a rename beside it could replace it. True for a file that does not exist.
bool MayRewrite(const std::string& path);

// Writes all of `text` to `fd`, going on after partial and interrupted writes.
bool WriteAll(int fd, std::string_view text);

}  // namespace platform
