// Reference documents, opened with the desktop's opener as an argument list, never a shell.
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <vector>

#include "runtime/text.h"
#include "runtime/trace.h"
#include "suite/settings.h"
#include "suite/waf55/waf55.h"

extern char** environ;

namespace dara::waf55 {

namespace fs = std::filesystem;

int open_with_desktop(const std::string& path) {
  std::string opener = suite::setting_or("opener", "xdg-open");
  std::vector<char*> argv{opener.data(), const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void O_TRAERTF(std::string_view document, std::string_view application, std::string_view library,
               std::string_view procedure) {
  trace::emit("call", {{"name", "O_TRAERTF"},
                       {"args", {trace::text(document), trace::text(rt::clip(application)), trace::text(library),
                                 trace::text(procedure)}}});
  auto folder = suite::setting("docs");
  if (!folder) return;
  std::error_code ec;
  std::string stem = rt::cp1252_to_utf8(rt::clip(document));
  for (const auto& entry : fs::directory_iterator(*folder, ec)) {
    if (!entry.is_regular_file(ec) || entry.path().stem().string() != stem) continue;
    int status = open_with_desktop(entry.path().string());
    trace::emit("document.open", {{"file", entry.path().string()}, {"status", status}});
    return;
  }
  trace::emit("document.missing", {{"name", stem}, {"folder", *folder}});
}

}  // namespace dara::waf55
