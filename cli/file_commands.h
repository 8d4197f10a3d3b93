#pragma once

#include <vector>

namespace quorvel::cli {

// `rename [--template T] [--apply] PATH...`: the name the naming template gives every replay of
// the folders (directly in them) and of the files, as "old -> new" lines; with --apply the
// replays get them. The program's mass rename does the work. Returns the exit status.
int RenameReplays(const std::vector<const char*>& arguments);

// `sort --by KEY [--to DIR] [--apply] FOLDER`: the subfolder of every replay directly in FOLDER,
// as "old -> new" lines; with --apply the replays are moved there. The program's folder sort
// does the work. Returns the exit status.
int SortReplays(const std::vector<const char*>& arguments);

}  // namespace quorvel::cli
