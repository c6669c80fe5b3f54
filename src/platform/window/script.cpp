/*
 * Turns script text into ScriptLine records and hands them out, one at a time, to whichever part
 * of the run asks next. Script::parse cuts the text into lines and gives each one that is neither
 * blank nor a comment to a LineParser, which splits it with Words and fills the fields its verb
 * uses; a malformed line ends the parse with a ScriptError. After a load, the Script methods share
 * lines_ and the cursor next_ under mutex_. Consuming a line moves next_ forward and emits a
 * "script" trace event.
 */
#include "platform/window/script.h"

#include <fmt/format.h>

#include <charconv>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "platform/runtime/datetime.h"
#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/window/keys.h"

namespace dara::window {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Reads a line word by word; rest() is what follows the current position after one blank.
class Words {
 public:
  explicit Words(std::string_view line) : line_(line) {}

  // Gives an empty view once the line is used up; the callers rely on that to notice a missing
  // argument.
  std::string_view next() {
    while (pos_ < line_.size() && is_blank(line_[pos_])) ++pos_;
    size_t start = pos_;
    while (pos_ < line_.size() && !is_blank(line_[pos_])) ++pos_;
    return line_.substr(start, pos_ - start);
  }
  // The rest of the line as typed: one separating blank is skipped, the rest kept.
  std::string_view rest() {
    // After "?A" in "set ?A  x" the position is on the first of two blanks, so the result is " x".
    // Blanks at the end stay too.
    size_t p = pos_;
    if (p < line_.size() && is_blank(line_[p])) ++p;
    pos_ = line_.size();
    return line_.substr(p);
  }
  // Looks ahead on a copy of the position: the output verb calls done() and then still needs
  // rest() to find the printer name untouched.
  bool done() {
    size_t p = pos_;
    while (p < line_.size() && is_blank(line_[p])) ++p;
    return p == line_.size();
  }

 private:
  // A view, not a copy: the text given to the constructor must outlive this object and the words
  // taken from it.
  std::string_view line_;
  size_t pos_ = 0;
};

// Parses a single line. It carries the number and the whole line so that a failure in any helper
// can name them.
struct LineParser {
  int number;
  std::string_view source;

  [[noreturn]] void fail(std::string_view reason) const { throw ScriptError(number, source, reason); }

  std::string control(Words& w, std::string_view verb) const {
    std::string_view c = w.next();
    // The size is tested first, so a missing word never reaches c[0]; a lone "?" is refused as
    // well.
    if (c.size() < 2 || c[0] != '?')
      fail(std::string(verb) + " needs a control name starting with \"?\", as in: " + std::string(verb) +
           " ?GLO:DESDE");
    return std::string(c);
  }
  // Blanks at the end of the line are accepted, since done() skips them. The verb is only message
  // text, so a caller may pass a usage such as "resize WIDTH HEIGHT".
  void no_more(Words& w, std::string_view verb) const {
    if (!w.done()) fail(std::string(verb) + " takes nothing more");
  }
  int number_word(std::string_view word, std::string_view what, int minimum) const {
    int n = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
    // from_chars stops at the first character that is no digit, so the end must be checked too:
    // "2x" reads 2 but stops before the x. A number too big for int, like 99999999999, comes back
    // as an error code, and "-1" reads well but falls below either minimum.
    if (word.empty() || ec != std::errc() || end != word.data() + word.size() || n < minimum)
      fail(std::string(what) + " must be a whole number" + (minimum > 0 ? " from 1" : " from 0") + ", not \"" +
           std::string(word) + "\"");
    return n;
  }

  // Expects the line without its leading blanks, while source keeps them for messages. Since
  // fail() does not return, each branch can go on as if its checks had passed.
  ScriptLine parse(std::string_view text) const {
    ScriptLine line;
    line.number = number;
    line.source = std::string(source);
    Words w(text);
    std::string verb = rt::lower(w.next());
    if (verb == "set") {
      line.verb = Verb::Set;
      line.control = control(w, verb);
      // No check for an empty value, unlike choose: "set ?A" is a valid line.
      line.value = rt::utf8_to_cp1252(w.rest());
    } else if (verb == "accept") {
      line.verb = Verb::Accept;
      line.control = control(w, verb);
      no_more(w, verb);
    } else if (verb == "choose") {
      line.verb = Verb::Choose;
      line.control = control(w, verb);
      line.value = rt::utf8_to_cp1252(w.rest());
      if (line.value.empty()) fail("choose needs the item to choose, as in: choose ?GLO:TIP_INF Resumido");
    } else if (verb == "key") {
      line.verb = Verb::Key;
      std::string_view name = w.next();
      auto code = key_code(name);
      if (!code) fail("unknown key \"" + std::string(name) + "\" (keys are written like Alt+F11)");
      line.key = *code;
      no_more(w, verb);
    } else if (verb == "close") {
      line.verb = Verb::Close;
      no_more(w, verb);
    } else if (verb == "resize") {
      line.verb = Verb::Resize;
      line.width = number_word(w.next(), "the width", 1);
      line.height = number_word(w.next(), "the height", 1);
      no_more(w, "resize WIDTH HEIGHT");
    } else if (verb == "answer") {
      line.verb = Verb::Answer;
      std::string_view name = w.next();
      auto button = button_from_name(name);
      if (!button) fail("unknown button \"" + std::string(name) + "\" (Yes, No, Ok, Cancel, Abort, Retry, Ignore)");
      line.button = *button;
      no_more(w, verb);
    } else if (verb == "output") {
      line.verb = Verb::Output;
      line.destination = rt::utf8_to_cp1252(w.next());
      std::string_view base = w.next();
      // The output files are named in Windows-1252: a character outside it would name another file.
      if (!rt::fits_cp1252(base)) fail("the output base name has characters outside Windows-1252");
      line.base = rt::utf8_to_cp1252(base);
      // A missing word arrives here as an empty text, so "output Archivo" fails on this check.
      if (line.destination.empty() || line.base.empty())
        fail("output needs a destination and a base name, as in: output Archivo /tmp/bodegas");
      // The printer can be given only after the copies: in "output Archivo /tmp/x HP" the word HP
      // is read as the number and refused. The printer is the rest of the line, so its name may
      // contain blanks.
      if (!w.done()) {
        line.copies = number_word(w.next(), "the number of copies", 1);
        if (!w.done()) line.printer = rt::utf8_to_cp1252(w.rest());
      }
    } else if (verb == "calendar") {
      line.verb = Verb::Calendar;
      std::string_view date = w.next();
      // The length is tested first so that positions 4 and 7 exist. This settles the form only,
      // which refuses "20240201"; whether the day exists is left to parse_iso_date.
      bool shaped = date.size() == 10 && date[4] == '-' && date[7] == '-';
      auto day = shaped ? rt::parse_iso_date(date) : std::nullopt;
      if (!day) fail("calendar needs a valid date written yyyy-mm-dd, not \"" + std::string(date) + "\"");
      line.date = *day;
      no_more(w, verb);
    } else if (verb == "pick") {
      line.verb = Verb::Pick;
      line.count = number_word(w.next(), "the row to pick", 1);
      no_more(w, verb);
    } else if (verb == "cancel") {
      line.verb = Verb::Cancel;
      no_more(w, verb);
    } else if (verb == "progress") {
      line.verb = Verb::ProgressCancel;
      std::string what = rt::lower(w.next());
      std::string after = rt::lower(w.next());
      if (what != "cancel" || after != "after") fail("progress is written: progress cancel after N");
      // Zero is allowed here, unlike the row of pick.
      line.count = number_word(w.next(), "the number of records", 0);
      no_more(w, "progress cancel after N");
    } else if (verb == "preview") {
      // The second word decides the verb, so each branch below must set line.verb itself;
      // otherwise the line would keep the default, Close.
      std::string what = rt::lower(w.next());
      if (what == "export") {
        line.verb = Verb::PreviewExport;
        // Stored in capitals, so "excel" passes the comparison and readers of format see one
        // spelling.
        line.format = rt::upper(w.next());
        if (line.format != "HTML" && line.format != "EXCEL" && line.format != "WORD" && line.format != "ASCII" &&
            line.format != "XML")
          fail("preview export takes HTML, EXCEL, WORD, ASCII or XML");
        no_more(w, "preview export");
      } else if (what == "print") {
        line.verb = Verb::PreviewPrint;
        no_more(w, "preview print");
      } else if (what == "png") {
        line.verb = Verb::PreviewPng;
        // Taken with rest() so that a folder name may contain blanks.
        line.folder = std::string(w.rest());
        if (line.folder.empty()) fail("preview png needs a folder");
      } else if (what == "close") {
        line.verb = Verb::PreviewClose;
        no_more(w, "preview close");
      } else {
        fail("preview is followed by export, print, png or close");
      }
    } else {
      fail("unknown verb \"" + verb + "\"");
    }
    return line;
  }
};

}  // namespace

// A new verb meant for windows must be added here as well, or it counts as one for dialogs.
bool is_window_verb(Verb verb) {
  return verb == Verb::Set || verb == Verb::Accept || verb == Verb::Choose || verb == Verb::Key || verb == Verb::Close ||
         verb == Verb::Resize;
}

std::string_view verb_name(Verb verb) {
  switch (verb) {
    case Verb::Set: return "set";
    case Verb::Accept: return "accept";
    case Verb::Choose: return "choose";
    case Verb::Key: return "key";
    case Verb::Close: return "close";
    case Verb::Resize: return "resize";
    case Verb::Answer: return "answer";
    case Verb::Output: return "output";
    case Verb::Calendar: return "calendar";
    case Verb::Pick: return "pick";
    case Verb::Cancel: return "cancel";
    case Verb::ProgressCancel: return "progress cancel";
    case Verb::PreviewExport: return "preview export";
    case Verb::PreviewPrint: return "preview print";
    case Verb::PreviewPng: return "preview png";
    case Verb::PreviewClose: return "preview close";
  }
  // Reached only by a value outside the enumerators. The switch has no default, which lets a
  // compiler warn when a new verb lacks its name.
  return "?";
}

namespace {
// A text of a message kept readable: on one line, control bytes shown as \xNN (a terminal would
// act on an escape sequence), and at most `limit` bytes, "..." marking a cut.
std::string readable(std::string_view text, size_t limit) {
  std::string s;
  for (char c : text.substr(0, limit)) {
    // Where char is signed, the bytes of an accented UTF-8 letter are negative and would pass the
    // < 0x20 test; as unsigned they are copied unchanged. The limit counts input bytes, before
    // escapes lengthen them: a tab counts as one and prints as \x09.
    auto byte = static_cast<unsigned char>(c);
    if (c == '\n' || c == '\r') s += ' ';
    else if (byte < 0x20 || byte == 0x7f) s += fmt::format("\\x{:02X}", byte);
    else s += c;
  }
  if (text.size() > limit) s += "...";
  return s;
}

// The line quoted in messages, kept on one line and short.
std::string quoted(std::string_view source) { return "\"" + readable(source, 120) + "\""; }
}  // namespace

ScriptError::ScriptError(int line, std::string_view source, std::string_view reason)
    : std::runtime_error("script line " + std::to_string(line) + " " + quoted(source) + ": " + readable(reason, 240)),
      line_(line) {}

ScriptError::ScriptError(const ScriptLine& line, std::string_view reason)
    : ScriptError(line.number, line.source, reason) {}

ScriptError::ScriptError(std::string_view reason) : std::runtime_error("script: " + readable(reason, 240)) {}

std::vector<ScriptLine> Script::parse(std::string_view text) {
  std::vector<ScriptLine> lines;
  int number = 0;
  size_t pos = 0;
  // A text ending in a newline gives one last empty line, which is skipped. At the end of the text
  // pos becomes size() + 1, and the loop stops.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view source = text.substr(pos, end - pos);
    pos = end + 1;
    // Counted before any line is skipped, so the numbers agree with those of a text editor.
    ++number;
    if (!source.empty() && source.back() == '\r') source.remove_suffix(1);
    size_t first = 0;
    while (first < source.size() && is_blank(source[first])) ++first;
    std::string_view body = source.substr(first);
    if (body.empty() || body[0] == '#') continue;
    lines.push_back(LineParser{number, source}.parse(body));
  }
  return lines;
}

void Script::load(std::string_view text) {
  // Parsed before the lock and before any member changes: a throw leaves both the old lines and
  // the cursor alone.
  auto lines = parse(text);
  std::lock_guard lock(mutex_);
  lines_ = std::move(lines);
  next_ = 0;
}

void Script::load_stream(std::istream& in) {
  // Reads to the end of the stream before parsing, so a script from standard input takes effect
  // only once that input has ended.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  load(text);
}

void Script::load_file(const std::string& path) {
  if (path == "-") {
    load_stream(std::cin);
    return;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ScriptError("cannot read the script file " + path);
  load_stream(in);
}

void Script::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
  next_ = 0;
}

// Returns a copy, which stays valid if the script is replaced afterwards. Another thread may
// consume the line between a peek and a take; take(Verb) has no such gap.
std::optional<ScriptLine> Script::peek() const {
  std::lock_guard lock(mutex_);
  if (next_ >= lines_.size()) return std::nullopt;
  return lines_[next_];
}

// The caller must hold mutex_, which cannot be locked twice by one thread. Emitting the trace
// under that lock keeps the events in the order the lines were consumed.
std::optional<ScriptLine> Script::consume_locked() {
  if (next_ >= lines_.size()) return std::nullopt;
  const ScriptLine& line = lines_[next_++];
  trace::emit("script", {{"line", line.number}, {"text", line.source}});
  return line;
}

std::optional<ScriptLine> Script::take(Verb verb) {
  std::lock_guard lock(mutex_);
  // A different verb leaves next_ where it is, so the line waits for the part of the run it
  // belongs to.
  if (next_ >= lines_.size() || lines_[next_].verb != verb) return std::nullopt;
  return consume_locked();
}

std::optional<ScriptLine> Script::take() {
  std::lock_guard lock(mutex_);
  return consume_locked();
}

bool Script::at_end() const {
  std::lock_guard lock(mutex_);
  return next_ >= lines_.size();
}

size_t Script::remaining() const {
  std::lock_guard lock(mutex_);
  // Cannot go below zero: next_ grows only while it is less than the size, and replacing or
  // clearing the lines resets it.
  return lines_.size() - next_;
}

// Names only the first line left and does not consume it.
void Script::expect_end() const {
  std::lock_guard lock(mutex_);
  if (next_ < lines_.size())
    throw ScriptError(lines_[next_], "nothing in the run took this line (no open window, dialog or list expected it)");
}

Script& script() {
  // Built on the first call; the language makes that initialization safe between threads.
  static Script s;
  return s;
}

}  // namespace dara::window
