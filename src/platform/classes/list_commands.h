#pragma once
// What every selection list does with the script and with its pick: "pick N" and "cancel" are its
// own verbs; a list the script does not answer is cancelled, as a message box takes its default
// button; "pick N" leaves the Nth row it shows in the buffers and completes the list; its closing
// is traced ("selection.close": procedure, response, the row picked).
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/classes/window_manager.h"
#include "platform/runtime/trace.h"
#include "platform/window/backend.h"
#include "platform/window/codes.h"
#include "platform/window/request.h"
#include "platform/window/script.h"

namespace dara::classes {

class ListCommands {
 public:
  // Walks the list's rows from its first, each in the buffers, handing `visit` its number (from
  // 1) until `visit` returns false.
  using Rows = std::function<void(const std::function<bool(int)>& visit)>;

  // `restore` gives the buffers back as the list found them.
  ListCommands(WindowManager& list, Rows rows, std::function<void()> restore)
      : list_(list), rows_(std::move(rows)), restore_(std::move(restore)) {}

  // Claims "pick" and "cancel" on `w`.
  static void claim(window::Window& w) {
    w.claim(window::Verb::Pick);
    w.claim(window::Verb::Cancel);
  }
  // When the script's next line is neither of them, nor a verb of `also`, nor a line naming one of
  // the window's controls, the list is cancelled at once.
  void cancel_unless_answered(window::Window& w, std::initializer_list<window::Verb> also = {}) {
    bool answered = window::backend().answers(w, [&w, also](const window::ScriptLine& line) {
      if (line.verb == window::Verb::Pick || line.verb == window::Verb::Cancel) return true;
      for (window::Verb v : also)
        if (line.verb == v) return true;
      bool names_control =
          line.verb == window::Verb::Set || line.verb == window::Verb::Accept || line.verb == window::Verb::Choose;
      return names_control && w.find(line.control) != 0;
    });
    if (!answered) {
      list_.set_response(window::RespuestaCancelada);
      w.post(window::Event::CloseWindow);
    }
  }

  // The list's take_command: "pick N" picks row N, "cancel" cancels.
  window::Level command(const window::ScriptLine& line, const std::string& procedure) {
    if (line.verb == window::Verb::Pick) return pick(line.count, &line, procedure);
    list_.set_response(window::RespuestaCancelada);
    list_.window().post(window::Event::CloseWindow);
    return NivelBenigno;
  }

  // Leaves row `n` in the buffers and completes the list. A row the list does not have gives the
  // buffers back; asked for by a script line, it is a script error.
  window::Level pick(int n, const window::ScriptLine* line, const std::string& procedure) {
    int rows = 0;
    bool found = false;
    rows_([&](int row) {
      rows = row;
      found = row == n;
      return !found;
    });
    if (!found) {
      restore_();
      if (line) throw window::ScriptError(*line, "the list " + procedure + " has " + std::to_string(rows) + " rows");
      return NivelBenigno;
    }
    picked_ = n;
    list_.set_response(window::RespuestaCompletada);
    list_.window().post(window::Event::CloseWindow);
    return NivelBenigno;
  }

  // The closing traced, at the list's kill.
  void closed(const std::string& procedure) const {
    window::Response response = list_.response();
    trace::emit("selection.close", {{"procedure", trace::text(procedure)},
                                    {"response", response == 0 ? window::RespuestaCancelada : response},
                                    {"picked", response == window::RespuestaCompletada ? picked_ : 0}});
  }

 private:
  WindowManager& list_;
  Rows rows_;
  std::function<void()> restore_;
  int picked_ = 0;
};

}  // namespace dara::classes
