#pragma once

#include <string>
#include <vector>

namespace quorvel::cli {

// `bench [--rounds N] FILE...`: the best of N rounds of the inflate floor, the parse modes and
// scan, for the given replays. Returns the exit status.
int Bench(const std::vector<std::string>& files, unsigned rounds);

// `bench --rename [--rounds N] FOLDER...`: the best of N rounds of the mass-rename listing of
// each folder (what `rename` without --apply does: every replay opened by the program's quick
// open, its name made from the configured template), in files per second on one thread, beside
// the inflate floor (zlib) of the same files. Returns the exit status.
int RenameBench(const std::vector<std::string>& folders, unsigned rounds);

}  // namespace quorvel::cli
