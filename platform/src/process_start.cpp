#include "platform/process_start.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace platform {

int StartDetached(const std::vector<std::string>& arguments, const std::string& workingDirectory) {
  if (arguments.empty() || arguments[0].empty()) return EINVAL;
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (const int error = posix_spawn_file_actions_init(&actions); error != 0) return error;
  if (const int error = posix_spawnattr_init(&attributes); error != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return error;
  }
  // The folder is changed in the child only: the program's own current folder stays.
  int error = workingDirectory.empty()
                  ? 0
                  : posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
  // A session of its own: the started program outlives a terminal that this one was run from.
  if (error == 0) error = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t child = 0;
  // glibc reports a failed folder change or exec of the child as the result of the call.
  if (error == 0)
    error = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return error;
  // Nobody else waits for the child: a thread of its own collects its end.
  std::thread([child] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return 0;
}

}  // namespace platform
