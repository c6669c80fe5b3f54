#pragma once
// The progress window of a report: a thermometer, a text line, the percentage and a "Cancel"
// button. The user's press of "Cancel" comes from the script line `progress cancel after N`, taken
// when the window opens: once N records are done the press is posted to the window as an Accepted
// event on "Cancel" and the report is told. While it runs the window shows as one line on standard
// error, when that is a terminal.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/window/resource.h"
#include "platform/window/window.h"

namespace dara::window {

// A progress window's controls, numbered as every report has them: 1 the thermometer
// (?Progress:Thermometer), 2 the text line (?Progress:UserString), 3 the percentage
// (?Progress:PctText), 4 the "Cancel" button (?Progress:Cancel).
WindowResource progress_resource(std::string title);

// The line shown on a terminal: title, a bar of `width` cells, the percentage and the text (UTF-8).
std::string progress_line(std::string_view title, int percent, std::string_view text, int width = 30);

class Progress {
 public:
  // Over an open window with the controls of progress_resource.
  explicit Progress(Window& window);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void set_text(std::string_view text);  // the text line (Windows-1252)
  void set_percent(int percent);         // thermometer and percentage text, 0..100
  int percent() const { return percent_; }
  // The records the report will hand over, where it knows them (0: it does not): each record
  // done then moves the bar to its share.
  void set_total(int64_t records);
  // Whether the bar shows a share (a percentage set, or a total known). Until then the
  // thermometer's screen value stays empty, and the desktop shows the bar pulsing.
  bool share_known() const { return share_known_; }

  // One more record done. True when the user has pressed "Cancel" (now or before).
  bool record_done();
  // Whether the press is due (the report may ask at any time, before the first record too).
  bool check_cancel();
  bool cancelled() const { return cancelled_; }
  int64_t records() const { return records_; }

 private:
  void show(bool force = false);

  Window& window_;
  int cancel_ = 0;
  int text_line_ = 0;
  int percent_text_ = 0;
  int thermometer_ = 0;
  std::optional<ScriptLine> cancel_line_;
  int64_t records_ = 0;
  int percent_ = 0;
  int64_t total_ = 0;
  bool share_known_ = false;
  bool cancelled_ = false;
  bool terminal_ = false;
  bool shown_ = false;
  std::chrono::steady_clock::time_point last_shown_{};
};

}  // namespace dara::window
