// The calendar dialog: the user picks a date (the script's `calendar yyyy-mm-dd`, or the date typed
// into the dialog and "Aceptar"); cancelled (`cancel`, "Cancelar", or a script whose next line is
// not for the calendar) it gives back the date it was passed.
#include <optional>

#include "platform/classes/window_manager.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/trace.h"
#include "platform/suite/waf55/waf55.h"
#include "platform/window/backend.h"
#include "platform/window/script.h"

namespace dara::waf55 {

using namespace window;

namespace {

class CalendarWindow : public classes::WindowManager {
 public:
  explicit CalendarWindow(int64_t date) : date_(date) {}

  Level init() override {
    if (Level level = WindowManager::init(); level != NivelBenigno) return level;
    Window& w = open_window({"Calendario",
                             "O_CALENDAR",
                             {
                                 prompt("Fecha :"),
                                 entry("?Calendario:Fecha", "@d6.", bind(date_)).calendar(),
                                 button("?OK", "Aceptar").default_button(),
                                 button("?Cancel", "Cancelar"),
                             }},
                            "WAF55:O_CALENDAR");
    set_ok_control(w.number("?OK"));
    set_cancel_control(w.number("?Cancel"));
    w.claim(Verb::Calendar);
    w.claim(Verb::Cancel);
    // A calendar the script does not answer is cancelled, as a message box takes its default.
    bool answered = backend().answers(w, [&w](const ScriptLine& next) {
      return next.verb == Verb::Calendar || next.verb == Verb::Cancel ||
             ((next.verb == Verb::Set || next.verb == Verb::Accept) && w.find(next.control) != 0);
    });
    if (!answered) {
      set_response(RespuestaCancelada);
      w.post(Event::CloseWindow);
    }
    return NivelBenigno;
  }

  Level take_accepted() override {
    if (window().accepted() == ok_control()) update();
    return WindowManager::take_accepted();
  }

  Level take_command(const ScriptLine& line) override {
    if (line.verb == Verb::Calendar) {
      date_ = line.date;
      set_response(RespuestaCompletada);
    } else {
      set_response(RespuestaCancelada);
    }
    window().post(Event::CloseWindow);
    return NivelBenigno;
  }

  int64_t date() const { return date_; }

 private:
  int64_t date_;
};

}  // namespace

int32_t O_CALENDAR(int32_t date) {
  CalendarWindow calendar(date);
  int32_t result = calendar.run() == RespuestaCompletada ? static_cast<int32_t>(calendar.date()) : date;
  trace::emit("call", {{"name", "O_CALENDAR"}, {"args", {rt::iso_date(date)}}, {"result", rt::iso_date(result)}});
  return result;
}

}  // namespace dara::waf55
