/*
 * Starts a command through a helper executable, waits for it, and builds a ChildRun from two
 * files. The helper receives the log path ahead of the command, and its standard output goes to
 * the log path plus ".result", from which the four measurements are parsed. The log itself is read
 * last, once those have been accepted. Failures to start, wait or parse throw runtime_error.
 */
#include "child.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace dara::bench {

namespace {

std::vector<std::string> merged_environment(const std::vector<std::string>& overrides) {
  std::map<std::string, std::string> vars;
  auto put = [&](const std::string& entry) {
    auto eq = entry.find('=');
    // The whole NAME=VALUE text is kept under its name, so a later entry replaces an earlier one:
    // A=1 then A=2 leaves A=2. Entries without '=' are dropped.
    if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry;
  };
  for (char** e = environ; *e; ++e) put(*e);
  for (const auto& o : overrides) put(o);
  std::vector<std::string> out;
  for (auto& [name, entry] : vars) out.push_back(entry);
  return out;
}

// The pointers borrow each string's buffer, so `strings` must outlive the result and stay
// unchanged. The final null ends the array, as posix_spawn requires for argv and envp.
std::vector<char*> c_strings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

std::filesystem::path launcher() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::filesystem::path path = self.parent_path() / "dara4-bench-child";
  if (!std::filesystem::exists(path)) throw std::runtime_error("dara4-bench-child is not beside dara4-bench");
  return path;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

ChildRun run_child(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const std::filesystem::path& log_file) {
  // Resolved on the first call and kept; if launcher throws, the next call tries again.
  static const std::filesystem::path helper = launcher();
  std::vector<std::string> args{helper.string(), log_file.string()};
  args.insert(args.end(), argv.begin(), argv.end());
  std::vector<std::string> environment = merged_environment(env);
  std::vector<char*> c_args = c_strings(args);
  std::vector<char*> c_env = c_strings(environment);
  std::filesystem::path result_file = log_file.string() + ".result";

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, result_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, c_args[0], &actions, nullptr, c_args.data(), c_env.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number, so the message uses rc, not errno.
  if (rc != 0) throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(rc));
  int status = 0;
  // A signal may interrupt the wait, which is then repeated so the child is still reaped.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error(std::string("waitpid: ") + std::strerror(errno));
  }

  ChildRun run;
  std::istringstream result(read_file(result_file));
  // This tests the helper's own exit; the program's arrives in run.status. A missing or malformed
  // number also fails here.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      !(result >> run.status >> run.wall_ms >> run.peak_rss_kb >> run.launcher_peak_kb))
    throw std::runtime_error("dara4-bench-child could not run " + argv[0]);
  run.log = read_file(log_file);
  return run;
}

}  // namespace dara::bench
