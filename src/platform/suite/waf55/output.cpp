// The output dialog and page stamping.
#include <filesystem>
#include <stdexcept>

#include "platform/report/stamp.h"
#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/suite/settings.h"
#include "platform/suite/waf55/waf55.h"
#include "platform/window/backend.h"
#include "platform/window/request.h"
#include "platform/window/script.h"

namespace dara::waf55 {

namespace {

struct Choice {
  std::string destination, base, printer;
  int copies = 1;
};

// Without a script answer the dialog keeps the settings' choice; by default the preview alone.
Choice settings_choice() {
  Choice c;
  c.destination = rt::utf8_to_cp1252(suite::setting_or("output", "Pantalla"));
  c.base = rt::utf8_to_cp1252(suite::setting_or("output_base", "dara4"));
  c.printer = rt::utf8_to_cp1252(suite::setting_or("printer", ""));
  c.copies = static_cast<int>(Value(suite::setting_or("copies", "1")).to_int());
  return c;
}

// Why `base` (Windows-1252) cannot name the output files, or empty when it can: the files are
// named by adding to it (".syt", "001.wmf"), so it must fit WAF:TMPFILE and name a file, not a folder.
std::string base_fault(const std::string& base) {
  if (base.empty()) return "is empty";
  if (base.size() > WAF_TMPFILE.capacity())
    return "is longer than " + std::to_string(WAF_TMPFILE.capacity()) + " characters";
  std::filesystem::path path(rt::cp1252_to_utf8(base));
  std::string name = path.filename().string();
  std::error_code ec;
  if (base.back() == '/' || name == "." || name == ".." || std::filesystem::is_directory(path, ec))
    return "names a folder, not a file";
  return {};
}

}  // namespace

void O_GETDEV() {
  Choice proposed = settings_choice();
  window::OutputAnswer answer =
      window::backend().output({proposed.destination, proposed.base, proposed.copies, proposed.printer});
  if (answer.cancelled) {
    window::global_request() = 2;
    trace::emit("call", {{"name", "O_GETDEV"}, {"cancelled", true}});
    return;
  }
  Choice c{answer.choice.destination, answer.choice.base, answer.choice.printer, answer.choice.copies};
  std::string fault = base_fault(c.base);
  if (answer.line) {
    if (!fault.empty()) throw window::ScriptError(*answer.line, "the output base name " + fault);
  } else if (c.base == proposed.base) {
    // The settings' base is held to the script's rules.
    std::string utf8 = suite::setting_or("output_base", "dara4");
    if (!rt::fits_cp1252(utf8)) fault = "has characters outside Windows-1252";
    if (!fault.empty()) throw std::runtime_error("the output base name '" + utf8 + "' of the settings " + fault);
  } else if (!fault.empty()) {
    throw std::runtime_error("the output base name '" + rt::cp1252_to_utf8(c.base) + "' " + fault);
  }
  WAF_DESTINO = c.destination;
  WAF_TMPFILE = c.base;
  WAF_NCOPIAS = c.copies;
  WAF_GENPRINT = c.printer;
  trace::emit("call", {{"name", "O_GETDEV"},
                       {"destino", trace::text(c.destination)},
                       {"tmpfile", trace::text(c.base)},
                       {"copies", c.copies},
                       {"printer", trace::text(c.printer)}});
}

void CONTEOPAGINAS(std::string_view file, int32_t total, int32_t number) {
  std::string name = rt::cp1252_to_utf8(rt::clip(file));
  auto result = report::stamp_page(name, number, total);
  if (trace::enabled())
    trace::emit("call", {{"name", "CONTEOPAGINAS"},
                       {"args", {trace::text(rt::clip(file)), total, number}},
                       {"stamped", result.ok}});
}

}  // namespace dara::waf55
