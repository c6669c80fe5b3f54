/*
 * Looks a name up first in the environment and then in an ini file, which is opened and read again
 * on each lookup that gets that far, so nothing is kept but the file's path. The path is a global
 * behind a mutex; until set_settings_file gives one, it is worked out from the user's folders.
 * command_timeout builds on setting_or, which builds on setting, so an override reaches them all.
 */
#include "platform/suite/settings.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <mutex>

#include "platform/runtime/text.h"

namespace dara::suite {

namespace fs = std::filesystem;

namespace {
std::mutex g_mutex;
std::optional<fs::path> g_file;
}  // namespace

fs::path config_folder() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return fs::path(xdg) / "dara4";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".config" / "dara4";
  return fs::current_path();
}

fs::path data_folder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "dara4";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "dara4";
  return fs::current_path();
}

void set_settings_file(const fs::path& file) {
  std::lock_guard lock(g_mutex);
  g_file = file;
}

std::optional<std::string> setting(std::string_view name) {
  std::string env = "DARA4_" + rt::upper(name);
  // A variable set to an empty text still counts as set: it returns an empty value and hides the
  // file's entry.
  if (const char* v = std::getenv(env.c_str())) return std::string(v);
  fs::path file;
  {
    // The lock covers just the copy of the path, so no thread waits while another reads the file.
    std::lock_guard lock(g_mutex);
    file = g_file ? *g_file : config_folder() / "dara4.ini";
  }
  std::ifstream in(file);
  std::string line, section, wanted = rt::lower(name);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[') {
      section = rt::lower(line);
      continue;
    }
    if (section != "[dara4]") continue;
    auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = rt::lower(rt::clip(line.substr(0, eq)));
    while (!key.empty() && key.front() == ' ') key.erase(key.begin());
    if (key != wanted) continue;
    std::string value = line.substr(eq + 1);
    while (!value.empty() && value.front() == ' ') value.erase(value.begin());
    return rt::clip(value);
  }
  return std::nullopt;
}

std::string setting_or(std::string_view name, std::string_view fallback) {
  auto v = setting(name);
  return v ? *v : std::string(fallback);
}

int command_timeout() {
  std::string text = setting_or("command_timeout", "");
  int seconds = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // The whole text must be a number: "30" gives 30, while "30s" stops before the "s" and, like "",
  // "0" or an overflowing number, gives 60.
  if (ec != std::errc{} || end != text.data() + text.size() || seconds < 1) return kDefaultCommandTimeout;
  return seconds;
}

}  // namespace dara::suite
