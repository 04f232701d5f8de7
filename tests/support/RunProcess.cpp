/*
 * Runs a program with empty standard input and gathers its output and error streams in memory
 * until both end, then collects its exit status. The file size limit is changed in this process
 * just around the spawn, because the child inherits it. Failing to make the pipes or to start the
 * program throws.
 */
#include "support/RunProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <stdexcept>

extern char** environ;

namespace orvane::testing {

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingDir, const ProcessLimits& limits) {
  // Pipes, not files: the file size limit must not cut what the program says.
  int outPipe[2];
  int errPipe[2];
  // Close-on-exec keeps the spare pipe ends out of the child; the copies that dup2 puts on 1 and 2
  // stay open.
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("cannot make pipes");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());

  // The pointers borrow from `program` and `args`, and the null entry ends the list.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  // The child inherits the limit and the ignored signal; the tests run one at a time.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  auto savedHandler = std::signal(SIGXFSZ, SIG_DFL);
  if (limits.fileSizeBytes > 0) {
    rlimit limited = saved;
    // Only the soft limit is lowered, since an unprivileged process could not raise a lowered hard
    // limit again.
    limited.rlim_cur = limits.fileSizeBytes;
    setrlimit(RLIMIT_FSIZE, &limited);
    // With the signal ignored, a write past the limit fails with an error instead of killing the
    // child.
    std::signal(SIGXFSZ, SIG_IGN);
  }
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  // Restored before the spawn result is checked, so the throw below leaves no limit behind.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedHandler);
  posix_spawn_file_actions_destroy(&actions);
  // While this process held a write end, read would never report the end of the stream and the
  // loop below would hang.
  close(outPipe[1]);
  close(errPipe[1]);
  if (spawned != 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    throw std::runtime_error("cannot start " + program);
  }

  ProcessResult result;
  std::array<pollfd, 2> streams = {{{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}}};
  std::array<std::string*, 2> texts = {&result.out, &result.err};
  int open = 2;
  char buffer[4096];
  while (open > 0) {
    // Both pipes are watched together: draining one first could block forever once the child
    // filled the other.
    if (poll(streams.data(), streams.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (std::size_t k = 0; k < streams.size(); ++k) {
      if (streams[k].fd < 0 || streams[k].revents == 0) continue;
      const ssize_t got = read(streams[k].fd, buffer, sizeof buffer);
      if (got > 0) {
        texts[k]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        close(streams[k].fd);
        // poll ignores negative descriptors, so a finished stream stays in the array without
        // waking it.
        streams[k].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit code and gives -1.
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace orvane::testing
