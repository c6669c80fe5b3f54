#pragma once
// The window manager every window procedure derives from: it opens its window, runs the event loop
// and hands each event to an overridable take operation.
//
//   run()  = init(); ask() when init() was NivelBenigno; kill(); the response (RespuestaCancelada
//            when none was set).
//   ask()  = the event loop: take_event() per event; NivelFatal ends the loop, NivelAviso leaves
//            the window unchanged for that event (a close so answered is refused).
//   take_event() = the field take operation of the event (take_accepted, take_new_selection,
//            take_selected, take_rejected), then take_field_event() for control events or
//            take_window_event() for window events (close, alert keys, timer, completed, commands).
//
// A resizer added to the manager (add_resizer) lays the controls out again on each Sized event.
//
// The exit button (set_cancel_control) closes the window with RespuestaCancelada; the OK control
// (set_ok_control) completes it with RespuestaCompletada.
#include <memory>
#include <string>

#include "platform/classes/ini_manager.h"
#include "platform/classes/window_resize.h"
#include "platform/window/codes.h"
#include "platform/window/resource.h"
#include "platform/window/window.h"

namespace dara::classes {

class WindowManager {
 public:
  WindowManager();
  virtual ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  virtual window::Level init();
  virtual window::Level kill();
  virtual void ask();
  virtual window::Response run();
  // Runs lookup `number` with `request`. The base has no lookups: nothing is picked.
  virtual window::Response run(int number, window::Request request);

  virtual window::Level take_event();
  virtual window::Level take_accepted();
  virtual window::Level take_new_selection();
  virtual window::Level take_selected();
  virtual window::Level take_rejected();
  virtual window::Level take_completed();
  virtual window::Level take_field_event();
  virtual window::Level take_window_event();
  virtual window::Level take_close_event();
  // A script line of a verb the window claimed; the base takes none (a script error).
  virtual window::Level take_command(const window::ScriptLine& line);

  virtual void set_response(window::Response response);
  virtual void update();                     // every control's screen value into its variable
  virtual void reset(bool force = false);    // variables that changed (all when forced) onto the screen

  window::Response response() const { return response_; }
  bool window_opened() const { return window_ != nullptr && window_->is_open(); }
  window::Window& window();  // the window opened by open_window (std::logic_error before)

 protected:
  // Opens the manager's window from its resource; `procedure` names it in the trace.
  window::Window& open_window(window::WindowResource resource, std::string procedure);
  // The window is placed at `position` (a frame's INI position); when it closes, where a person
  // moved or resized it is written back there, for the frame to save. `position` must outlive
  // the window (a member of the frame).
  void keep_position(WindowPosition& position);
  // `resizer` (initialised over this window; it must outlive the window) follows its resizes.
  void add_resizer(WindowResize& resizer) { resizer_ = &resizer; }
  void set_cancel_control(int control) { cancel_control_ = control; }
  void set_ok_control(int control) { ok_control_ = control; }
  int cancel_control() const { return cancel_control_; }
  int ok_control() const { return ok_control_; }

 private:
  std::unique_ptr<window::Window> window_;
  window::Response response_ = 0;
  int cancel_control_ = 0;
  int ok_control_ = 0;
  bool killed_ = false;
  WindowPosition* kept_ = nullptr;
  WindowResize* resizer_ = nullptr;
};

}  // namespace dara::classes
