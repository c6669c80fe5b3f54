/*
 * Keeps a report's progress window, and a one-line copy of it on a terminal, in step with the
 * records done. The report calls record_done for each record, which counts it, moves the bar when
 * a total is known and asks the backend whether Cancel is due. A due press is remembered and
 * posted once to the window, which receives it through its normal events. The setters update the
 * window first and then redraw the terminal line from it.
 */
#include "platform/window/progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/window/backend.h"
#include "platform/window/codes.h"
#include "platform/window/script.h"

namespace dara::window {

WindowResource progress_resource(std::string title) {
  WindowResource r;
  r.title = std::move(title);
  // The order fixes the control numbers, counted from 1, so inserting or moving an entry breaks
  // code that uses them, such as hide(4) for Cancel in the tests.
  r.controls = {
      progress_bar("?Progress:Thermometer"),
      label("", "?Progress:UserString"),
      label("", "?Progress:PctText"),
      button("?Progress:Cancel", "Cancel"),
  };
  return r;
}

std::string progress_line(std::string_view title, int percent, std::string_view text, int width) {
  // Clamping first keeps both repeat counts below from going negative. At width 30, 45 percent
  // fills 30 * 45 / 100 = 13 cells and leaves 17.
  percent = std::clamp(percent, 0, 100);
  int filled = width * percent / 100;
  std::string line(title);
  line += " [" + std::string(filled, '#') + std::string(width - filled, '-') + "] ";
  std::string pct = std::to_string(percent) + "%";
  line += std::string(pct.size() < 4 ? 4 - pct.size() : 0, ' ') + pct;
  if (!text.empty()) line += "  " + std::string(text);
  return line;
}

Progress::Progress(Window& window)
    : window_(window),
      cancel_(window.find("?Progress:Cancel")),
      text_line_(window.find("?Progress:UserString")),
      percent_text_(window.find("?Progress:PctText")),
      thermometer_(window.find("?Progress:Thermometer")),
      cancel_line_(backend().progress_opened(window)),
      terminal_(isatty(STDERR_FILENO) == 1) {}

Progress::~Progress() {
  if (shown_) std::fputs("\r\033[K", stderr);
}

void Progress::set_text(std::string_view text) {
  if (text_line_) window_.set_text(text_line_, text);
  show();
}

void Progress::set_percent(int percent) {
  share_known_ = true;
  percent_ = std::clamp(percent, 0, 100);
  if (thermometer_) window_.set_screen(thermometer_, Value(percent_));
  if (percent_text_) window_.set_text(percent_text_, std::to_string(percent_) + "%");
  show();
}

void Progress::set_total(int64_t records) {
  total_ = records > 0 ? records : 0;
  // Division rounds down: 1 record of 8 shows 12 percent. The cap at 100 is applied in 64 bits,
  // before the narrowing to int.
  if (total_ > 0) set_percent(static_cast<int>(std::min<int64_t>(records_ * 100 / total_, 100)));
}

bool Progress::record_done() {
  // Counted before check_cancel, so "after 2" falls due on the second call.
  ++records_;
  if (total_ > 0) set_percent(static_cast<int>(std::min<int64_t>(records_ * 100 / total_, 100)));
  else show();
  return check_cancel();
}

bool Progress::check_cancel() {
  if (cancelled_) return true;
  if (!backend().progress_cancel(window_, records_, cancel_line_)) return false;
  // Without a Cancel button a scripted press is an error at its script line; a press from
  // elsewhere is ignored.
  if (cancel_ == 0) {
    if (cancel_line_) throw ScriptError(*cancel_line_, "the progress window has no ?Progress:Cancel button");
    return false;
  }
  if (cancel_line_ && (window_.hidden(cancel_) || window_.disabled(cancel_)))
    throw ScriptError(*cancel_line_, std::string("?Progress:Cancel is ") +
                                         (window_.hidden(cancel_) ? "hidden" : "disabled") + " in the window \"" +
                                         rt::cp1252_to_utf8(window_.title()) + "\"");
  cancelled_ = true;
  trace::emit("progress.cancel", {{"procedure", trace::text(window_.procedure())}, {"records", records_}});
  window_.post(Event::Accepted, cancel_, MouseLeft);
  return true;
}

void Progress::show(bool force) {
  if (!terminal_) return;
  auto now = std::chrono::steady_clock::now();
  // Redraws at most every 100 ms so that fast records do not flood the terminal. A skipped update
  // is not queued; the next draw reads the current state.
  if (!force && shown_ && now - last_shown_ < std::chrono::milliseconds(100)) return;
  last_shown_ = now;
  shown_ = true;
  std::string text = text_line_ ? rt::cp1252_to_utf8(window_.text(text_line_)) : std::string();
  std::string line = progress_line(rt::cp1252_to_utf8(window_.title()), percent_, text);
  if (line.size() > 100) {  // one terminal line; never cut inside a character
    // Steps back over UTF-8 continuation bytes (10xxxxxx): if byte 100 is the second half of a
    // two-byte character, the cut moves to 99 and drops it whole.
    size_t cut = 100;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    line.resize(cut);
  }
  std::fprintf(stderr, "\r\033[K%s", line.c_str());
  std::fflush(stderr);
}

}  // namespace dara::window
