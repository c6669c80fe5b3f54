#pragma once
// Message boxes. The text is Windows-1252; a "|" in it starts a new line. The answer comes from the
// backend (the script's `answer BUTTON`); without one the default button is taken. Every box is
// recorded in the trace with its text, caption, icon, buttons and answer.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dara::window {

enum class Icon { None, Information, Exclamation, Question, Hand };

enum class Button : unsigned { None = 0, Ok = 1, Yes = 2, No = 4, Abort = 8, Retry = 16, Ignore = 32, Cancel = 64 };

// A set of buttons; the usual sets are named, others are built with "|".
enum class Buttons : unsigned {
  Ok = 1,
  Yes = 2,
  No = 4,
  Abort = 8,
  Retry = 16,
  Ignore = 32,
  Cancel = 64,
  OkCancel = Ok | Cancel,
  YesNo = Yes | No,
  YesCancel = Yes | Cancel,
  YesNoCancel = Yes | No | Cancel,
  RetryCancel = Retry | Cancel,
  AbortRetryIgnore = Abort | Retry | Ignore,
};

constexpr Buttons operator|(Button a, Button b) { return Buttons(unsigned(a) | unsigned(b)); }
constexpr Buttons operator|(Buttons a, Button b) { return Buttons(unsigned(a) | unsigned(b)); }
constexpr Buttons operator|(Buttons a, Buttons b) { return Buttons(unsigned(a) | unsigned(b)); }
constexpr bool contains(Buttons set, Button b) { return b != Button::None && (unsigned(set) & unsigned(b)) != 0; }

// Buttons in the order a box shows them.
std::vector<Button> buttons_of(Buttons set);
std::string_view button_name(Button b);  // "Yes", "Ok", ...; "" for None
std::optional<Button> button_from_name(std::string_view name);  // any letter case
std::string_view icon_name(Icon icon);   // "information", ...

struct MessageBox {
  std::string text;  // Windows-1252, "|" for new lines
  // The title bar's text: the caption the program gives, else the title of the window beneath
  // (the procedure's), else "DARA4". The trace records the caption as the program gave it.
  std::string caption;
  Icon icon = Icon::None;
  Buttons buttons = Buttons::Ok;
  Button default_button = Button::None;

  // The default button when it is one of the box's buttons, else the first button shown.
  Button effective_default() const;
};

// Shows a message box and returns the button pressed.
Button message(std::string_view text, std::string_view caption = {}, Icon icon = Icon::None,
               Buttons buttons = Buttons::Ok, Button default_button = Button::None);

// The clipboard: the runtime keeps the text last copied (Windows-1252), traces it ("clipboard",
// text) and hands it to the backend, which puts it on the display's clipboard.
void copy_to_clipboard(std::string_view text);
std::string clipboard();

// A word for the person that no window of the program shows (Windows-1252): traced as "notice"
// (text) and kept for the host, which writes it on standard error when the run ends.
void notice(std::string_view text);
// The notices since the last call, oldest first.
std::vector<std::string> take_notices();

// The stop prompt, where a procedure lets the user end it: a message box with the stop icon,
// `text`, and "Abort" and "Ignore", "Ignore" the default. A run that showed one has failed
// whatever the answer: its texts are kept for the host, which reports them when the run ends.
Button stop_prompt(std::string_view text, std::string_view caption = {});
// The stop prompts' texts shown since the last call (Windows-1252), oldest first.
std::vector<std::string> take_stop_prompts();
// How many stop prompts the process has shown: a part of a run that compares the count before
// and after knows whether it showed one (and so failed), whoever takes their texts.
size_t stop_prompts_shown();
// The run's first failure, the one line the host writes for a failed run: a stop prompt notes its
// text, and a procedure notes why it failed (a read, an output); later notes are kept by the
// trace alone. Windows-1252.
void note_failure(std::string_view text);
// The first failure noted since the last call, and forgets it; empty when none.
std::string take_first_failure();

}  // namespace dara::window
