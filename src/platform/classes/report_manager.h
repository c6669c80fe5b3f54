#pragma once
// The report manager: it drives a process over its view, prints the report's bands into pages,
// shows the progress window while it runs and the preview at the end. A report derives from it
// and overrides the steps it needs (init, open_report, ask_preview, kill...).
//
// run(): init; when that succeeds, open_report, then next/take_record for every record until
// the view ends (response completed) or "Cancel" is pressed (response cancelled), then
// ask_preview; kill always. A cancelled report still shows the pages it printed so far in its
// preview, from which the user may print them or close it. A read that fails (next() gives
// Read::Failed, or take_record throws ReportFailure for a lookup the database failed) is no end
// of the data: the report has failed (failed(), failure() says what the engine said), its pages
// are neither stamped, copied, shown nor sent, ask_preview is not called, and the response is
// cancelled.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classes/ini_manager.h"
#include "platform/classes/preview.h"
#include "platform/classes/process.h"
#include "platform/report/engine.h"
#include "platform/report/layout.h"
#include "platform/window/progress.h"
#include "platform/window/window.h"

namespace dara::classes {

// Thrown while a report handles a record for a failure that ends the report (a lookup whose
// read the database failed): run() ends the report as failed with its message (Windows-1252).
class ReportFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  // The failure of a read of `label`: "cannot read LABEL: what the engine said".
  static ReportFailure reading(std::string_view label, std::string_view what) {
    return ReportFailure("cannot read " + std::string(label) + ": " + std::string(what));
  }
};

class ReportManager {
 public:
  explicit ReportManager(std::string procedure);
  virtual ~ReportManager();
  ReportManager(const ReportManager&) = delete;
  ReportManager& operator=(const ReportManager&) = delete;

  uint8_t run();

  virtual Level init() { return NivelBenigno; }
  virtual Level kill();
  virtual Level open_report();
  virtual void ask_preview();
  virtual data::Read next();
  virtual Level take_record();
  virtual Level take_window_event() { return NivelBenigno; }
  virtual uint8_t run(int number, uint8_t request);

  // The parts a report hands the manager in its init.
  void init_manager(Process& process, report::Layout layout, PrintPreview* preview);
  void open_progress(window::WindowResource resource);
  // The progress window is placed at `position` (the frame's INI position), and where a person
  // moved or resized it is written back there when it closes; `position` must outlive the window.
  void keep_position(WindowPosition& position);

  const std::string& procedure() const { return procedure_; }
  report::Engine& engine() { return engine_; }
  report::Layout& layout() { return layout_; }
  Process* process() { return process_; }
  PrintPreview* preview() { return preview_; }
  window::Window* progress_window() { return progress_window_.get(); }
  window::Progress* progress() { return progress_.get(); }
  uint8_t response() const { return response_; }
  void set_response(uint8_t r) { response_ = r; }
  int zoom() const { return zoom_; }

  // Ends the last page (the report is finished); once only.
  void end_report();
  // The preview's own handling: show the pages and print them when the user asks.
  void show_preview();
  // Prints the preview's pages on the printer (into the print-to-file PDF when set); false when
  // nothing was printed, with the reason in failures().
  virtual bool print_pages();

  // What went wrong in printing and in the preview (Windows-1252): a report with anything here
  // must not claim success.
  const std::vector<std::string>& failures() const { return failures_; }

  // The report ended because a read failed; failure() is the message (Windows-1252).
  bool failed() const { return failed_; }
  const std::string& failure() const { return failure_; }
  // Ends the report as failed with `message` (the first failure is kept).
  void fail(std::string message);

 protected:
  // The message of a read next() gave as failed: the view's table and what the engine said.
  virtual std::string read_failure();

 private:
  std::string procedure_;
  report::Layout layout_;
  report::Engine engine_;
  Process* process_ = nullptr;
  PrintPreview* preview_ = nullptr;
  std::unique_ptr<window::Window> progress_window_;
  std::unique_ptr<window::Progress> progress_;
  WindowPosition* kept_ = nullptr;
  std::filesystem::path page_dir_;
  int page_slot_ = -1;  // where the page folder is registered for removal on SIGTERM or SIGINT
  std::vector<std::string> failures_;
  uint8_t response_ = 0;
  int zoom_ = 0;
  bool report_ended_ = false;
  bool failed_ = false;
  std::string failure_;
};

}  // namespace dara::classes
