// Documents opened with the program the desktop associates with them: the opener is started with
// the file as its one argument, never through a shell, so no file name can change what runs.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

#include "platform/runtime/spawn.h"
#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/suite/settings.h"
#include "platform/suite/waf55/waf55.h"
#include "platform/window/message.h"

namespace dara::waf55 {

namespace fs = std::filesystem;

int open_document(const std::string& path) {
  std::error_code ec;
  fs::path file(path);
  if (path.empty()) return kDocumentFileNotFound;
  if (file.has_parent_path() && !fs::is_directory(file.parent_path(), ec)) return kDocumentPathNotFound;
  if (!fs::exists(file, ec)) return kDocumentFileNotFound;
  if (access(path.c_str(), R_OK) != 0) return kDocumentAccessDenied;
  // The opener reads nothing of ours (standard input is /dev/null): a script there stays the host's.
  const int timeout = suite::command_timeout();
  rt::SpawnResult run = rt::spawn_and_wait({suite::setting_or("opener", "xdg-open"), path}, {.timeout_seconds = timeout});
  if (!run.started)
    return run.start_error == ENOENT || run.start_error == EACCES || run.start_error == ENOEXEC ? kDocumentNoProgram
                                                                                                : kDocumentNoMemory;
  if (run.timed_out) {
    trace::emit("document.timeout", {{"file", path}, {"seconds", timeout}});
    return kDocumentTimedOut;
  }
  if (!run.exited) return kDocumentFailed;
  switch (run.status) {
    case 0: return kDocumentOpened;
    case 2: return kDocumentFileNotFound;  // the opener found no such file
    case 3: return kDocumentNoProgram;     // no program for the file's type
    default: return kDocumentFailed;       // 1 a bad call, 4 the program failed, any other
  }
}

void O_TRAERTF(std::string_view document, std::string_view application, std::string_view library,
               std::string_view procedure) {
  trace::emit("call", {{"name", "O_TRAERTF"},
                       {"args", {trace::text(document), trace::text(rt::clip(application)), trace::text(library),
                                 trace::text(procedure)}}});
  std::string stem = rt::cp1252_to_utf8(rt::clip(document));
  auto folder = suite::setting("docs");
  // The document is the folder's file of that name, whatever its extension: the exact name before
  // one that differs in letter case, then by file name, so the same file opens every time.
  std::vector<fs::path> exact, nocase;
  std::error_code ec;
  if (folder && !stem.empty())
    for (const auto& entry : fs::directory_iterator(*folder, ec)) {
      if (!entry.is_regular_file(ec)) continue;
      std::string name = entry.path().stem().string();
      if (name == stem) exact.push_back(entry.path());
      else if (rt::equal_nocase(name, stem)) nocase.push_back(entry.path());
    }
  std::sort(exact.begin(), exact.end());
  std::sort(nocase.begin(), nocase.end());
  if (exact.empty()) exact = nocase;
  std::string caption = rt::clip(library);
  if (exact.empty()) {
    trace::emit("document.missing", {{"name", stem}, {"folder", folder.value_or("")}});
    window::message("No hay documento de referencia para|" + rt::clip(procedure), caption, window::Icon::Information);
    return;
  }
  int code = open_document(exact.front().string());
  trace::emit("document.open", {{"file", exact.front().string()}, {"code", code}});
  if (code <= 32)
    window::message("No se pudo abrir el documento de referencia|" + rt::utf8_to_cp1252(exact.front().string()),
                    caption, window::Icon::Exclamation);
}

}  // namespace dara::waf55
