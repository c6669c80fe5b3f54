#pragma once
// The host program: loads libdara4, sets the context variables, starts the library, runs one
// exported procedure by name, stops the library and unloads it. The command line and the
// end-to-end tests both go through run_command().
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dara::host {

struct RunOptions {
  std::string procedure;
  std::optional<std::string> db;
  std::optional<std::string> script;  // a file, or "-" for standard input
  std::optional<std::string> script_text;  // the script itself (tests)
  std::string user = "DEMO";
  std::optional<std::string> group;
  std::optional<std::string> company;
  std::optional<std::string> warehouse;
  std::vector<std::pair<std::string, std::string>> sets;
  std::optional<std::string> out;
  std::optional<std::string> trace;
  bool trace_values = false;  // each traced statement carries its bound values (business data)
  std::optional<std::string> ini;  // the host's own INI file of window positions (else the library's DARA4.INI)
  // "script" or "desktop"; without it a script picks the scripted backend, a display the desktop.
  std::optional<std::string> backend;
};

enum class BackendKind { Script, Desktop };

// The backend a run uses: --backend when given; else the scripted one with a script, the desktop
// one with a display (DISPLAY or WAYLAND_DISPLAY set). Neither: nullopt, the run cannot start.
std::optional<BackendKind> choose_backend(const RunOptions& options, bool display);
// Whether the environment names a display.
bool display_named();

// Runs the command line `args` (without the program name); messages go to `out` and `err`.
// Returns the exit status: 0 done, 1 the run failed (a script that ended while a window waited
// too), 2 a bad command line or no way to show the windows, 3 the user may not run the procedure
// (a refused right, an unknown user).
int run_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The parts of a run, for tests that build their options themselves.
int run(const RunOptions& options, std::ostream& err);

// The database the host uses without --db or DARA4_DB: the embedded demo database.
std::string default_database_url();

}  // namespace dara::host
