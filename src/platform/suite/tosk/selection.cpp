#include "suite/tosk/selection.h"

#include "data/schema.h"
#include "data/view.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "suite/zb55/zb55.h"
#include "window/codes.h"
#include "window/request.h"
#include "window/script.h"

namespace dara::tosk {

void run_selection(const SelectionList& list) {
  uint8_t request = window::global_request();
  trace::emit("window.open", {{"procedure", list.procedure}, {"title", trace::text(list.title)}, {"request", request}});
  auto& script = window::script();
  std::optional<window::ScriptLine> answer = script.take(window::Verb::Pick);
  if (!answer) answer = script.take(window::Verb::Cancel);
  window::Response response = window::RespuestaCancelada;
  if (answer && answer->verb == window::Verb::Pick) {
    data::View view(list.table);
    view.set_order(list.key);
    const data::Table& table = data::table(list.table);
    if (table.field_index("COMPANIA") >= 0)
      view.add_range(list.table + ":COMPANIA", [] { return zb55::GLO_CIAUSR.get(); });
    int row = 0;
    bool found = false;
    if (view.open() == 0) {
      while (view.next() == 0)
        if (++row == answer->count) {
          found = true;
          break;
        }
      view.close();
    }
    if (!found) throw window::ScriptError(*answer, "the list " + list.procedure + " has " + std::to_string(row) + " rows");
    response = window::RespuestaCompletada;
  }
  window::global_response() = response;
  trace::emit("window.close", {{"procedure", list.procedure},
                               {"response", response},
                               {"picked", answer && answer->verb == window::Verb::Pick ? answer->count : 0}});
}

}  // namespace dara::tosk
