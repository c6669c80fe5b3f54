#pragma once
// The script of a run: the user's actions, one a line, read up front and consumed in order by every
// window, message box, dialog, selection list, progress window and preview of the run.
//
//   set ?CONTROL VALUE          type VALUE into the control (the rest of the line after one blank)
//   accept ?CONTROL             press a button, leave an entry, click a check box or radio button
//   choose ?CONTROL ITEM        select an item of a drop list, list, option group or sheet by its text
//   key Alt+F11                 press a key the window has alerted
//   close                       close the window
//   resize WIDTH HEIGHT         resize the window to that many pixels (within its limits)
//   answer BUTTON               the next message box (Yes, No, Ok, Cancel, Abort, Retry, Ignore)
//   output DESTINATION BASE [COPIES] [PRINTER]   the output dialog
//   calendar yyyy-mm-dd         the calendar
//   pick N | cancel             a selection list (cancel also cancels the output dialog)
//   progress cancel after N     press the progress window's "Cancel" once N records are done
//   preview export FORMAT | preview print | preview png DIR | preview close
//
// Blank lines and lines starting with "#" are ignored; verbs and control names are read without
// regard to case. The script is UTF-8; values that go into the program's variables (set, choose,
// output) are converted to Windows-1252.
#include <cstdint>
#include <iosfwd>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/message.h"

namespace dara::window {

enum class Verb {
  Set, Accept, Choose, Key, Close, Resize,  // window verbs: the window waiting for events takes them
  Answer, Output, Calendar, Pick, Cancel, ProgressCancel,
  PreviewExport, PreviewPrint, PreviewPng, PreviewClose,
};

bool is_window_verb(Verb verb);
std::string_view verb_name(Verb verb);  // "set", "progress cancel", "preview export", ...

struct ScriptLine {
  int number = 0;      // line number in the script, from 1
  std::string source;  // the line as written (UTF-8, no line end)
  Verb verb = Verb::Close;

  std::string control;      // set, accept, choose: the control's equate as written ("?GLO:DESDE")
  std::string value;        // set: the typed text; choose: the item (Windows-1252)
  int key = 0;              // key: the key code
  Button button = Button::None;  // answer
  std::string destination;  // output (Windows-1252)
  std::string base;         // output: the base name of the output files (Windows-1252)
  int copies = 0;           // output: 0 when not given
  std::string printer;      // output: the rest of the line after the copies (Windows-1252)
  int64_t date = 0;         // calendar: the day number
  int count = 0;            // pick: the row (from 1); progress cancel after: the records
  int width = 0, height = 0;  // resize: pixels
  std::string format;       // preview export: HTML, EXCEL, WORD, ASCII or XML
  std::string folder;       // preview png: the folder, a file-system path (UTF-8)
};

// A bad script line, or a line that no part of the run could take. One line of text that names
// the script line; the host prints it and exits with failure.
class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, std::string_view source, std::string_view reason);
  ScriptError(const ScriptLine& line, std::string_view reason);
  explicit ScriptError(std::string_view reason);  // not tied to a line (the script ran out)
  int line() const { return line_; }               // 0 when not tied to a line

 private:
  int line_ = 0;
};

class Script {
 public:
  // Every line of `text` parsed; the first bad line throws ScriptError.
  static std::vector<ScriptLine> parse(std::string_view text);

  // Replace the script (a parse error leaves the old one in place).
  void load(std::string_view text);
  void load_stream(std::istream& in);
  void load_file(const std::string& path);  // "-" reads standard input
  void clear();

  // The next line, not consumed.
  std::optional<ScriptLine> peek() const;
  // The next line if it has that verb (consumed), else nothing.
  std::optional<ScriptLine> take(Verb verb);
  // The next line whatever its verb (consumed).
  std::optional<ScriptLine> take();
  bool at_end() const;
  size_t remaining() const;
  // Throws ScriptError naming the next line when one is left: nothing in the run took it.
  void expect_end() const;

 private:
  std::optional<ScriptLine> consume_locked();
  mutable std::mutex mutex_;
  std::vector<ScriptLine> lines_;
  size_t next_ = 0;
};

// The script of the process.
Script& script();

}  // namespace dara::window
