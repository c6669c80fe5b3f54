#pragma once
// The desktop backend: every window, message box, dialog, selection list, progress window and
// preview of a run shown to a person with GTK 4. The runtime's window state stays the one truth:
// before the backend waits, it shows that state on the widgets; a person's clicks and keys become
// the same events the scripted backend makes (type_into, press, choose, close, alert keys).
//
// Driven by a script (`dara4 run ... --backend desktop --script FILE`), the backend plays the
// user: it takes each script line when the scripted backend would and performs it on the widgets
// (typing into the GtkEntry and activating it, activating the GtkButton, selecting the row of the
// list), so the same script gives the same events, files and trace on both backends.
//
// With DARA4_SCREENSHOTS=DIR set, the first time each window (and each dialog kind) waits for the
// user it is saved as DIR/NAME.png, with DIR/NAME.txt beside it listing its title and the texts of
// its widgets, one a line.
#include <string>

#include "platform/window/backend.h"

namespace dara::window::desktop {

// Starts GTK on the display the environment names (once a process) and returns the backend, or
// nullptr with the reason in `error` when there is no display to show windows on. `driven`: the
// script plays the user.
Backend* start(bool driven, std::string* error);

}  // namespace dara::window::desktop
