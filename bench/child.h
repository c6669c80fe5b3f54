#pragma once
// Programs run by the benchmark in a process of their own, through the small dara4-bench-child
// beside it, so that the peak resident size measured is the program's alone (see that program).
#include <filesystem>
#include <string>
#include <vector>

namespace dara::bench {

struct ChildRun {
  int status = -1;          // the exit status, or -1 when it ended on a signal
  double wall_ms = 0;       // from fork to reaping
  long peak_rss_kb = 0;     // ru_maxrss of the program
  long launcher_peak_kb = 0;  // the launcher's own peak: a floor under peak_rss_kb
  std::string log;          // the program's standard output and error
};

// Runs argv[0] with `argv` and the benchmark's environment with `env` ("NAME=VALUE") put over it;
// standard input is /dev/null, standard output and error go to `log_file`.
ChildRun run_child(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const std::filesystem::path& log_file);

}  // namespace dara::bench
