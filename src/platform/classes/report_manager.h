#pragma once
// The report manager: it drives a process over its view, prints the report's bands into pages,
// shows the progress window while it runs and the preview at the end. A report derives from it
// and overrides the steps it needs (init, open_report, ask_preview, kill...).
//
// run(): init; when that succeeds, open_report, then next/take_record for every record until
// the view ends (response completed) or "Cancel" is pressed (response cancelled), then
// ask_preview; kill always. A cancelled report still shows the pages it printed so far in its
// preview, from which the user may print them or close it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "classes/preview.h"
#include "classes/process.h"
#include "report/engine.h"
#include "report/layout.h"
#include "window/progress.h"
#include "window/window.h"

namespace dara::classes {

class ReportManager {
 public:
  explicit ReportManager(std::string procedure);
  virtual ~ReportManager();
  ReportManager(const ReportManager&) = delete;
  ReportManager& operator=(const ReportManager&) = delete;

  uint8_t run();

  virtual int init() { return 0; }
  virtual int kill();
  virtual int open_report();
  virtual void ask_preview();
  virtual int next();
  virtual int take_record();
  virtual int take_window_event() { return 0; }
  virtual uint8_t run(int number, uint8_t request);

  // The parts a report hands the manager in its init.
  void init_manager(Process& process, report::Layout layout, PrintPreview* preview);
  void open_progress(window::WindowResource resource);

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

 private:
  std::string procedure_;
  report::Layout layout_;
  report::Engine engine_;
  Process* process_ = nullptr;
  PrintPreview* preview_ = nullptr;
  std::unique_ptr<window::Window> progress_window_;
  std::unique_ptr<window::Progress> progress_;
  std::filesystem::path page_dir_;
  int page_slot_ = -1;  // where the page folder is registered for removal on SIGTERM or SIGINT
  std::vector<std::string> failures_;
  uint8_t response_ = 0;
  int zoom_ = 0;
  bool report_ended_ = false;
};

}  // namespace dara::classes
