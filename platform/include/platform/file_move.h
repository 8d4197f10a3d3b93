#pragma once

#include <string>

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
// once the copy is complete on the disk.
int MoveNoReplace(const std::string& from, const std::string& to);

}  // namespace platform
