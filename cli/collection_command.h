#pragma once

#include <vector>

namespace quorvel::cli {

// `collection [--db FILE] import FOLDER... | search [CRITERIA] | remove-missing | clear`: the
// replay collection of the program for scripts. Returns the exit status.
int CollectionCommand(const std::vector<const char*>& arguments);

// `bench --collection [--files N] [--replays N] FILE...`: the speed of the bulk import and of the
// reads of a large collection. Returns the exit status.
int CollectionBench(const std::vector<const char*>& arguments);

}  // namespace quorvel::cli
