/*
 * Creates and removes a chain of nested folders deeper than one path may name. Every call goes
 * through an open folder descriptor with a short relative path. Check turns a failed system call
 * into std::runtime_error.
 */
#include "support/deep_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {
namespace {

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

}  // namespace

void MakeDeepTree(const std::string& root, int depth, const std::string& name, const Bytes& bytes) {
  int folder = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  Check(folder >= 0, "open the root");
  for (int level = 0; level < depth; ++level) {
    Check(mkdirat(folder, kDeepLevel, 0755) == 0, "make a level");
    // The next level is opened through the current descriptor before that descriptor is closed.
    const int next = openat(folder, kDeepLevel, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    close(folder);
    Check(next >= 0, "open a level");
    folder = next;
  }
  const int file = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  close(folder);
  Check(file >= 0, "make the file");
  const bool written =
      write(file, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  close(file);
  Check(written, "write the file");
}

void RemoveDeepTree(const std::string& root, const std::string& name) {
  const int folder = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  // The chain below the first level moves up one level each round, and the emptied first level
  // goes: every path stays two names long.
  for (;;) {
    // With depth 3, root/L/L/L/file becomes root/L/L/file after one round and root/L/file after
    // two. The rename then fails, and only the file and the last level remain to be removed.
    if (renameat(folder, (std::string(kDeepLevel) + "/" + kDeepLevel).c_str(), folder, "up") == 0) {
      unlinkat(folder, kDeepLevel, AT_REMOVEDIR);
      renameat(folder, "up", folder, kDeepLevel);
      continue;
    }
    unlinkat(folder, (std::string(kDeepLevel) + "/" + name).c_str(), 0);
    unlinkat(folder, kDeepLevel, AT_REMOVEDIR);
    break;
  }
  close(folder);
}

}  // namespace testsupport
