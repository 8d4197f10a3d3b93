#pragma once

#include <string>

#include "support/byte_writer.h"

namespace testsupport {

// The name of each level of a deep tree: 21 bytes a level with its slash, so that 200 levels make
// a path longer than the system takes (4096 bytes).
inline constexpr char kDeepLevel[] = "level-of-a-deep-tree";

// A chain of `depth` folders named kDeepLevel below `root`, with a file `name` holding `bytes` in
// the deepest. Its paths grow past what the system takes as one path, so it is made and removed
// one level at a time, each step with a short path.
void MakeDeepTree(const std::string& root, int depth, const std::string& name, const Bytes& bytes);

// Removes the chain that MakeDeepTree made below `root` (before the root itself is removed).
void RemoveDeepTree(const std::string& root, const std::string& name);

}  // namespace testsupport
