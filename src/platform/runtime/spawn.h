#pragma once
// Running another program: its arguments as given (no shell between, so no name can change what
// runs), standard input from /dev/null, and a bounded wait: a program still running when its time
// is up is killed with the processes it started, and the caller is told it timed out.
#include <string>
#include <vector>

namespace dara::rt {

struct SpawnOptions {
  int timeout_seconds = 60;     // 0: wait as long as it takes
  bool capture_output = false;  // standard output and error into `output` (else they stay ours)
};

struct SpawnResult {
  bool started = false;
  int start_error = 0;     // errno when the program could not be started
  bool exited = false;     // ended by itself with `status`
  int status = 0;
  bool timed_out = false;  // still running when the time was up: killed
  std::string output;      // with capture_output
};

// args[0] is looked up on PATH.
SpawnResult spawn_and_wait(const std::vector<std::string>& args, const SpawnOptions& options = {});

}  // namespace dara::rt
