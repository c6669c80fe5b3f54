#pragma once
// Where a window's events and a message box's answers come from. The scripted backend (the default)
// reads them from the process's script: the window waiting for events takes the next line when it
// is a window verb naming one of its controls (or a verb it claimed); any other line is an error
// naming it, since no one else is waiting. When the script has run out the window gets CloseWindow.
#include "platform/window/message.h"
#include "platform/window/window.h"

namespace dara::window {

struct Answer {
  Button button = Button::None;
  bool from_script = false;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // The next event for `window`, which waits for one.
  virtual WindowEvent next_event(Window& window) = 0;
  virtual Answer answer(const MessageBox& box) = 0;
};

class ScriptedBackend : public Backend {
 public:
  WindowEvent next_event(Window& window) override;
  Answer answer(const MessageBox& box) override;
};

Backend& backend();
void set_backend(Backend* backend);  // nullptr: the scripted backend again

}  // namespace dara::window
