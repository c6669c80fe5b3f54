// The output dialog and page stamping.
#include <filesystem>

#include "report/stamp.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "suite/settings.h"
#include "suite/waf55/waf55.h"
#include "window/request.h"
#include "window/script.h"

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

}  // namespace

void O_GETDEV() {
  auto& script = window::script();
  Choice c = settings_choice();
  if (auto line = script.take(window::Verb::Cancel)) {
    window::global_request() = 2;
    trace::emit("call", {{"name", "O_GETDEV"}, {"cancelled", true}});
    return;
  }
  if (auto line = script.take(window::Verb::Output)) {
    c.destination = line->destination;
    c.base = line->base;
    if (line->copies > 0) c.copies = line->copies;
    if (!line->printer.empty()) c.printer = line->printer;
    if (c.base.size() > WAF_TMPFILE.capacity())
      throw window::ScriptError(*line, "the output base name is longer than " +
                                           std::to_string(WAF_TMPFILE.capacity()) + " characters");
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
