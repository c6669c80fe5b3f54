/*
 * Runs a program in a process group of its own and waits for it, optionally gathering its output
 * through one pipe. After the spawn, a loop alternates a waitpid that doesn't block, a deadline
 * check and a wait of up to 20 ms. The pipe is drained inside that loop, so a child that writes
 * more than the pipe holds can go on and end.
 */
#include "platform/runtime/spawn.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

extern char** environ;

namespace dara::rt {

namespace {

using Clock = std::chrono::steady_clock;

// Reads what is there on `fd`; false at its end.
bool drain(int fd, std::string& into) {
  char buffer[4096];
  while (true) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      into.append(buffer, static_cast<size_t>(n));
      continue;
    }
    // An interrupted read is tried again. An empty non-blocking pipe gives EAGAIN and counts as
    // still open; end of file or another error returns false.
    if (n < 0 && errno == EINTR) continue;
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

}  // namespace

SpawnResult spawn_and_wait(const std::vector<std::string>& args, const SpawnOptions& options) {
  SpawnResult result;
  if (args.empty()) {
    result.start_error = EINVAL;
    return result;
  }
  int pipe_ends[2] = {-1, -1};
  if (options.capture_output && pipe2(pipe_ends, O_CLOEXEC) != 0) {
    result.start_error = errno;
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (options.capture_output) {
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDERR_FILENO);
  }
  // A group of its own, so that a timeout ends whatever the program started too.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // While this process held the write end, the read end would never report end of file.
  if (options.capture_output) close(pipe_ends[1]);
  if (rc != 0) {
    if (options.capture_output) close(pipe_ends[0]);
    result.start_error = rc;
    return result;
  }
  result.started = true;
  int out = options.capture_output ? pipe_ends[0] : -1;
  // drain reads until nothing is left, so a blocking pipe would hold it there past the deadline.
  if (out >= 0) fcntl(out, F_SETFL, fcntl(out, F_GETFL) | O_NONBLOCK);
  const bool bounded = options.timeout_seconds > 0;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(options.timeout_seconds);
  int status = 0;
  bool ended = false;
  while (!ended) {
    pid_t waited = waitpid(pid, &status, WNOHANG);
    // A waitpid error other than EINTR also leaves the loop, but with `ended` false, so no exit
    // status is read from `status`.
    if (waited == pid || (waited < 0 && errno != EINTR)) {
      ended = waited == pid;
      break;
    }
    if (bounded && Clock::now() >= deadline) {
      // The negative pid names the whole group, whose id is the child's pid. The wait after it
      // reaps the child.
      kill(-pid, SIGKILL);
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      result.timed_out = true;
      break;
    }
    // Wait for output or a short while, whichever comes first.
    if (out >= 0) {
      pollfd p{out, POLLIN, 0};
      if (poll(&p, 1, 20) > 0 && !drain(out, result.output)) {
        // At end of file poll would return at once every time, so later rounds sleep instead.
        close(out);
        out = -1;
      }
    } else {
      timespec pause{0, 20'000'000};
      nanosleep(&pause, nullptr);
    }
  }
  if (out >= 0) {
    drain(out, result.output);  // what is left; a child the program left behind may hold the pipe
    close(out);
  }
  if (ended && !result.timed_out) {
    // After a death by signal `exited` stays false and `status` 0.
    result.exited = WIFEXITED(status);
    result.status = result.exited ? WEXITSTATUS(status) : 0;
  }
  return result;
}

}  // namespace dara::rt
