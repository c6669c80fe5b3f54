/*
 * Drives one window from opening to closing. run() calls init(), where a derived class opens its
 * window with open_window(); ask() then loops on accept() and passes each event to take_event(),
 * whose level decides how the loop goes on; kill() closes the window at the end. The exit and OK
 * buttons do not close it themselves: they post CloseWindow or Completed, which are handled later
 * as window events. The manager owns the Window, while the kept position and the resizer belong to
 * others and are only pointed at.
 */
#include "platform/classes/window_manager.h"

#include <cctype>
#include <stdexcept>

#include "platform/runtime/text.h"
#include "platform/window/message.h"
#include "platform/window/script.h"

namespace dara::classes {

using namespace dara::window;

WindowManager::WindowManager() = default;
WindowManager::~WindowManager() = default;

Level WindowManager::init() {
  response_ = 0;
  killed_ = false;
  return NivelBenigno;
}

Level WindowManager::kill() {
  // A second call stops here, so the close and the writing back of the position happen once per
  // init().
  if (killed_) return NivelAviso;
  killed_ = true;
  // The Window object outlives its closing: geometry() is read from it just below, and window()
  // still answers after run().
  if (window_ && window_->is_open()) window_->close();
  if (kept_ && window_ && window_->geometry()) {
    const Geometry& g = *window_->geometry();
    *kept_ = {g.x, g.y, g.width, g.height};
  }
  // Both objects belong to others and may go away after this, so the manager lets go of them.
  kept_ = nullptr;
  resizer_ = nullptr;
  return NivelBenigno;
}

void WindowManager::keep_position(WindowPosition& position) {
  window().place({position.x, position.y, position.width, position.height});
  kept_ = &position;
}

void WindowManager::ask() {
  if (!window_) return;
  while (window_->accept()) {
    Level level = take_event();
    if (level == NivelFatal) break;
    if (level == NivelAviso) window_->cycle();
  }
}

Response WindowManager::run() {
  // Any level but NivelBenigno from init() skips the loop, yet kill() still runs, so overrides of
  // kill() must cope with no window being open.
  if (init() == NivelBenigno) ask();
  static_cast<void>(kill());  // the window is closed whatever kill says; the response tells the outcome
  return response_ == 0 ? RespuestaCancelada : response_;
}

Response WindowManager::run(int, Request) { return RespuestaCancelada; }

Level WindowManager::take_event() {
  Level level = NivelBenigno;
  switch (window().event()) {
    case Event::Accepted: level = take_accepted(); break;
    case Event::NewSelection: level = take_new_selection(); break;
    case Event::Selected: level = take_selected(); break;
    case Event::Rejected: level = take_rejected(); break;
    default: break;
  }
  // The field operation can end the event here: take_rejected() answers NivelAviso, so
  // take_field_event() does not follow a refused value.
  if (level != NivelBenigno) return level;
  return window().field() != 0 ? take_field_event() : take_window_event();
}

Level WindowManager::take_accepted() {
  int field = window().accepted();
  // The test against 0 matters because an unset cancel or OK control is also 0 and would otherwise
  // match an event that accepted no control.
  if (field != 0 && field == cancel_control_) {
    set_response(RespuestaCancelada);
    window().post(Event::CloseWindow);
  } else if (field != 0 && field == ok_control_) {
    // No response is set yet; take_completed() sets it when the posted event is taken.
    window().post(Event::Completed);
  }
  return NivelBenigno;
}

Level WindowManager::take_new_selection() { return NivelBenigno; }
Level WindowManager::take_selected() { return NivelBenigno; }

namespace {

// What a person is told of a text that the entry's picture cannot read (Windows-1252).
std::string refusal_text(const Control& c, std::string_view typed) {
  // Only the first letter after the '@' counts, in either case: "@d6." gives 'd' and "@n-10.2"
  // gives 'n'.
  std::string_view p = !c.picture.empty() && c.picture[0] == '@' ? std::string_view(c.picture).substr(1) : c.picture;
  char kind = p.empty() ? '\0' : static_cast<char>(std::tolower(static_cast<unsigned char>(p[0])));
  std::string what = kind == 'd'   ? "no es una fecha v\xE1lida"
                     : kind == 't' ? "no es una hora v\xE1lida"
                     : kind == 'n' ? "no es un n\xFAmero v\xE1lido"
                                   : "no es un valor v\xE1lido";
  // The '|' becomes a line break in the message box.
  return "\"" + std::string(typed) + "\" " + what + "|No se tom\xF3 el valor: corrija lo escrito.";
}

}  // namespace

Level WindowManager::take_rejected() {
  // The value typed is refused: the entry keeps the text, the person is told, and the control
  // keeps the focus for another try; its variable keeps its value.
  int n = window().field();
  // Controls are numbered from 1 to count(); the check keeps any other number out of control() and
  // typed_text().
  if (n >= 1 && n <= window().count())
    message(refusal_text(window().control(n), window().typed_text(n)), window().title(), Icon::Exclamation);
  window().select(n);
  return NivelAviso;
}

Level WindowManager::take_completed() {
  set_response(RespuestaCompletada);
  // Closing goes through an event so that take_close_event() still has its say.
  window().post(Event::CloseWindow);
  return NivelBenigno;
}

Level WindowManager::take_field_event() { return NivelBenigno; }

Level WindowManager::take_window_event() {
  switch (window().event()) {
    case Event::CloseWindow: return take_close_event();
    case Event::Completed: return take_completed();
    case Event::Command: return take_command(*window().command());
    case Event::Sized:
      if (resizer_) resizer_->resize(true);
      return NivelBenigno;
    default: return NivelBenigno;
  }
}

Level WindowManager::take_close_event() { return NivelBenigno; }

Level WindowManager::take_command(const ScriptLine& line) {
  throw ScriptError(line, "the window \"" + rt::cp1252_to_utf8(window().title()) + "\" does not take this line");
}

void WindowManager::set_response(Response response) { response_ = response; }

void WindowManager::update() {
  if (window_) window_->update();
}

void WindowManager::reset(bool force) {
  if (window_) window_->reset(force);
}

Window& WindowManager::window() {
  if (!window_) throw std::logic_error("the window manager has no window open");
  return *window_;
}

Window& WindowManager::open_window(WindowResource resource, std::string procedure) {
  // A Window opened earlier by this manager is destroyed here, and references to it end with it.
  window_ = std::make_unique<Window>(std::move(resource), std::move(procedure));
  window_->open();
  return *window_;
}

}  // namespace dara::classes
