/*
 * Runs built programs as child processes through posix_spawn, with their input empty and their
 * output redirected to files in a test folder. StartProgram spawns without waiting, WaitForProgram
 * reaps the child and reads those files, and RunProgram chains the two.
 */
#include "support/program_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace testsupport {

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const TempDir& dir) {
  return WaitForProgram(StartProgram(program, arguments, dir, ""));
}

StartedProgram StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                            const TempDir& dir, const std::string& name) {
  // The strings stay alive in words while posix_spawn runs, because argv only points into them.
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  StartedProgram started;
  started.program = program;
  // Programs started side by side need different names, or their output files overwrite each
  // other; RunProgram uses an empty name, which gives stdout.txt and stderr.txt.
  started.out = dir.File(name + "stdout.txt");
  started.err = dir.File(name + "stderr.txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, started.out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, started.err.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  // argv[0] is taken as the path itself, without any search of PATH.
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned == 0) started.pid = pid;
  return started;
}

ProgramRun WaitForProgram(const StartedProgram& started) {
  ProgramRun run;
  if (started.pid < 0) {
    run.err = "cannot start " + started.program;
    return run;
  }
  int status = 0;
  while (waitpid(started.pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal leaves the run's status at -1.
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.out = ReadText(started.out);
  run.err = ReadText(started.err);
  return run;
}

}  // namespace testsupport
