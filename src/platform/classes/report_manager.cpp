#include "platform/classes/report_manager.h"

#include <stdlib.h>

#include "platform/classes/printer.h"
#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/window/codes.h"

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
  if (report_ended_ || !engine_.is_open()) return;
  engine_.end_report();
  report_ended_ = true;
}

void ReportManager::show_preview() {
  if (!preview_) return;
  preview_->clear_failures();
  bool print = preview_->display(zoom_);
  failures_.insert(failures_.end(), preview_->failures().begin(), preview_->failures().end());
  if (print) print_pages();
}

bool ReportManager::print_pages() {
  const report::PageFiles& pages = preview_ ? preview_->pages() : engine_.page_files();
  PrintResult result = print_page_files(pages, page_dir_);
  if (!result.ok) failures_.push_back(rt::utf8_to_cp1252(result.error));
  return result.ok;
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
