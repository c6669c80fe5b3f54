#include "classes/report_manager.h"

#include <stdlib.h>

#include "runtime/trace.h"
#include "window/codes.h"

namespace dara::classes {

namespace fs = std::filesystem;

ReportManager::ReportManager(std::string procedure) : procedure_(std::move(procedure)) {}

ReportManager::~ReportManager() {
  std::error_code ec;
  if (!page_dir_.empty()) fs::remove_all(page_dir_, ec);
}

void ReportManager::init_manager(Process& process, report::Layout layout, PrintPreview* preview) {
  process_ = &process;
  layout_ = std::move(layout);
  preview_ = preview;
}

void ReportManager::open_progress(window::WindowResource resource) {
  progress_window_ = std::make_unique<window::Window>(std::move(resource), procedure_);
  progress_window_->open();
  progress_ = std::make_unique<window::Progress>(*progress_window_);
}

int ReportManager::open_report() {
  // The preview's page files live in a folder of their own for the run.
  std::string templ = (fs::temp_directory_path() / "dara4-pages.XXXXXX").string();
  if (!mkdtemp(templ.data())) return 3;
  page_dir_ = templ;
  engine_.open(layout_, page_dir_);
  report_open_ = true;
  return 0;
}

int ReportManager::next() { return process_->next(); }

int ReportManager::take_record() { return process_->take_record(); }

uint8_t ReportManager::run(int, uint8_t) { return window::RespuestaCancelada; }

uint8_t ReportManager::run() {
  int level = init();
  if (level == window::NivelBenigno) {
    if (open_report() == window::NivelBenigno) {
      response_ = window::RespuestaCompletada;
      while (true) {
        if (progress_ && progress_->check_cancel()) {
          response_ = window::RespuestaCancelada;
          break;
        }
        if (next() != window::NivelBenigno) break;
        take_record();
        if (progress_ && progress_->record_done()) {
          response_ = window::RespuestaCancelada;
          break;
        }
      }
      if (process_) process_->close();
      ask_preview();
    }
  } else {
    response_ = window::RespuestaCancelada;
  }
  kill();
  return response_;
}

void ReportManager::end_report() {
  if (report_open_ && !engine_.is_open()) return;
  if (engine_.is_open()) engine_.end_report();
}

void ReportManager::show_preview() {
  if (!preview_) return;
  if (preview_->display(zoom_)) print_pages();
}

void ReportManager::print_pages() {
  trace::emit("print", {{"procedure", trace::text(procedure_)}, {"pages", engine_.page_count()}});
}

void ReportManager::ask_preview() {
  end_report();
  if (preview_) {
    preview_->pages() = engine_.page_files();
    show_preview();
    preview_->pages().clear();
  }
}

int ReportManager::kill() {
  if (progress_window_ && progress_window_->is_open()) progress_window_->close();
  progress_.reset();
  return 0;
}

}  // namespace dara::classes
