/*
 * Runs a report from its first record to its preview and keeps its page files in a temporary
 * folder of its own. run() calls the virtual steps in order: open_report() makes the folder and
 * opens the engine, the loop reads and hands on records, ask_preview() shows the pages and may
 * print them, and kill() shuts the progress window. A failed read goes through fail() and skips
 * the preview, while trouble with the folder, preview or printing gathers in failures_. The folder
 * is removed by the destructor, by a signal handler, or by a later run that finds its process
 * gone.
 */
#include "platform/classes/report_manager.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "platform/classes/printer.h"
#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/window/codes.h"
#include "platform/window/message.h"

namespace dara::classes {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPagesPrefix = "dara4-pages.";

// Page folders that runs ended by a signal left behind: those of this user whose process is gone.
// A folder is named "dara4-pages.<process id>.XXXXXX".
void remove_abandoned_page_folders(const fs::path& temp) {
  std::error_code ec;
  for (fs::directory_iterator it(temp, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (!name.starts_with(kPagesPrefix)) continue;
    std::string_view rest = std::string_view(name).substr(kPagesPrefix.size());
    // dara4-pages.4711.aB3xYz leaves 4711.aB3xYz, where the dot is at 4 and the process id is
    // 4711. A name such as dara4-pages.47x.a is passed over because parsing stops before the dot.
    size_t dot = rest.find('.');
    if (dot == std::string_view::npos || dot == 0) continue;
    long pid = 0;
    auto [end_of_number, parsed] = std::from_chars(rest.data(), rest.data() + dot, pid);
    // Zero and negative ids are refused because kill() takes them as process groups, not as one
    // process.
    if (parsed != std::errc{} || end_of_number != rest.data() + dot || pid <= 0) continue;
    struct stat st {};
    // lstat() does not follow a symbolic link, so a link with a matching name is not taken for a
    // folder.
    if (lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) continue;
    // Signal 0 only tests whether the process exists. ESRCH alone proves it gone; EPERM means it
    // lives under another user.
    if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    std::error_code removed;
    fs::remove_all(it->path(), removed);
  }
}

// The page folders of the reports running now, for a run ended by SIGTERM or SIGINT: the handler
// empties and removes them (their files lie flat in them) and ends the process as the signal
// would. Only async-signal-safe calls are made there; the paths are kept in fixed slots.
constexpr size_t kSlots = 8;
constexpr size_t kPathRoom = 4096;
struct PageFolderSlot {
  std::atomic<bool> used{false};
  char path[kPathRoom] = {};
};
PageFolderSlot g_page_folders[kSlots];

void remove_flat_folder(const char* path) {
  int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    // The kernel writes records with 64-bit fields here, so the buffer needs their alignment. The
    // raw call stands in for opendir(), which allocates memory, something a signal handler must
    // not do.
    alignas(8) char buffer[8192];
    while (true) {
      long n = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
      if (n <= 0) break;
      for (long at = 0; at < n;) {
        auto* entry = reinterpret_cast<struct dirent64*>(buffer + at);
        const char* name = entry->d_name;
        if (!(name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))) unlinkat(fd, name, 0);
        at += entry->d_reclen;
      }
    }
    close(fd);
  }
  rmdir(path);
}

extern "C" void remove_page_folders_and_end(int signal_number) {
  for (auto& slot : g_page_folders)
    if (slot.used.load()) remove_flat_folder(slot.path);
  ::signal(signal_number, SIG_DFL);
  // The signal is blocked while its handler runs, so this one is delivered on return; with the
  // default action restored, the parent sees a process ended by that signal.
  raise(signal_number);
}

// Installs the handler once, for each signal whose disposition is still the default (a host's
// own handler is left alone).
void guard_against_signals() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int signal_number : {SIGTERM, SIGINT}) {
      struct sigaction current {};
      if (sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
      struct sigaction action {};
      action.sa_handler = remove_page_folders_and_end;
      sigemptyset(&action.sa_mask);
      sigaction(signal_number, &action, nullptr);
    }
  });
}

int register_page_folder(const fs::path& folder) {
  const std::string& text = folder.native();
  // The longest path that fits is 4095 bytes, which leaves one for the terminating zero. A result
  // of -1 only means that the signal handler will not remove this folder; the destructor still
  // does.
  if (text.size() >= kPathRoom) return -1;
  for (size_t i = 0; i < kSlots; ++i) {
    PageFolderSlot& slot = g_page_folders[i];
    if (slot.used.load()) continue;
    std::memcpy(slot.path, text.c_str(), text.size() + 1);
    // Set after the path is complete, since the handler reads the path of any slot marked used.
    slot.used.store(true);
    return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

ReportManager::ReportManager(std::string procedure) : procedure_(std::move(procedure)) {}

ReportManager::~ReportManager() {
  std::error_code ec;
  if (page_slot_ >= 0) g_page_folders[page_slot_].used.store(false);
  // page_dir_ is empty when no folder was made. The page files vanish here, so whoever reads them
  // must be done before the manager is destroyed.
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

Level ReportManager::open_report() {
  // The preview's page files live in a folder of their own for the run. Their names pass through
  // Windows-1252 variables, so the folder must be named in that code page.
  std::error_code ec;
  fs::path temp = fs::temp_directory_path(ec);
  if (ec) {
    // The literal is already Windows-1252, so only the system's message is converted.
    failures_.push_back("no hay carpeta para los archivos de p\xE1gina: " + rt::utf8_to_cp1252(ec.message()));
    return NivelFatal;
  }
  if (!rt::fits_cp1252(temp.string())) {
    failures_.push_back(rt::utf8_to_cp1252("la carpeta de los archivos de página (TMPDIR) " + temp.string() +
                                           " tiene caracteres fuera de Windows-1252"));
    return NivelFatal;
  }
  remove_abandoned_page_folders(temp);
  std::string templ = (temp / (std::string(kPagesPrefix) + std::to_string(getpid()) + ".XXXXXX")).string();
  // mkdtemp() replaces the six X in place, so templ holds the real folder name afterwards.
  if (!mkdtemp(templ.data())) {
    failures_.push_back(rt::utf8_to_cp1252("no se pudo crear una carpeta para los archivos de página en " +
                                           temp.string() + ": " + std::strerror(errno)));
    return NivelFatal;
  }
  page_dir_ = templ;
  guard_against_signals();
  page_slot_ = register_page_folder(page_dir_);
  engine_.open(layout_, page_dir_);
  return NivelBenigno;
}

data::Read ReportManager::next() { return process_->next(); }

void ReportManager::fail(std::string message) {
  if (failed_) return;
  failed_ = true;
  failure_ = std::move(message);
  response_ = window::RespuestaCancelada;
  trace::emit("report.failed", {{"procedure", procedure_}, {"error", trace::text(failure_)}});
}

std::string ReportManager::read_failure() {
  // Without a view, error_text() would follow a null pointer.
  if (!process_ || !process_->has_view()) return "the report's rows cannot be read";
  return ReportFailure::reading(process_->view().primary().label, process_->error_text()).what();
}

Level ReportManager::take_record() { return process_->take_record(); }

uint8_t ReportManager::run(int, uint8_t) { return window::RespuestaCancelada; }

uint8_t ReportManager::run() {
  Level level = init();
  if (level == NivelBenigno) {
    if (open_report() == NivelBenigno) {
      // Set before the first record, so that a cancel, fail() or a report's own set_response() can
      // replace it.
      response_ = window::RespuestaCompletada;
      if (progress_ && process_)
        if (int64_t total = process_->records_to_process(); total > 0) progress_->set_total(total);
      try {
        while (true) {
          if (progress_ && progress_->check_cancel()) {
            response_ = window::RespuestaCancelada;
            break;
          }
          data::Read read = next();
          if (read.failed()) {
            fail(read_failure());
            break;
          }
          if (!read.row()) break;
          // The returned Level does not stop the loop; take_record() ends it by throwing
          // ReportFailure.
          static_cast<void>(take_record());
          if (progress_ && progress_->record_done()) {
            response_ = window::RespuestaCancelada;
            break;
          }
        }
      } catch (const ReportFailure& e) {
        fail(e.what());
      }
      if (process_) process_->close();
      // A failed report shows and sends nothing: its pages hold only the rows read before.
      if (!failed_) ask_preview();
    }
  } else {
    response_ = window::RespuestaCancelada;
  }
  static_cast<void>(kill());
  return response_;
}

void ReportManager::end_report() {
  // A report may have called this earlier itself; the call from ask_preview() then does nothing.
  if (report_ended_ || !engine_.is_open()) return;
  engine_.end_report();
  report_ended_ = true;
}

void ReportManager::show_preview() {
  if (!preview_) return;
  preview_->clear_failures();
  // A print to a file happens only on "Imprimir": the preview says so, and closing it without
  // printing leaves word that no file was written.
  const PrinterSettings& p = printer();
  // An empty pdf stands for a print to the device, since a file path always has at least its
  // extension.
  std::string pdf;
  if (p.to_file) {
    std::error_code ec;
    std::filesystem::path file = std::filesystem::absolute(print_file_path(p), ec);
    pdf = rt::utf8_to_cp1252((ec ? print_file_path(p) : file).string());
  }
  preview_->set_note(pdf.empty() ? "" : "\"Imprimir\" escribe el PDF " + pdf);
  bool print = preview_->display(zoom_);
  preview_->set_note("");
  failures_.insert(failures_.end(), preview_->failures().begin(), preview_->failures().end());
  if (print) print_pages();
  else if (!pdf.empty())
    window::notice("no se escribi\xF3 el PDF " + pdf + ": la vista previa se cerr\xF3 sin \"Imprimir\"");
}

bool ReportManager::print_pages() {
  const report::PageFiles& pages = preview_ ? preview_->pages() : engine_.page_files();
  // The PDF for lp goes into page_dir_, so the folder's removal covers it if the run is cut short.
  PrintResult result = print_page_files(pages, page_dir_);
  if (!result.ok) failures_.push_back(rt::utf8_to_cp1252(result.error));
  return result.ok;
}

void ReportManager::ask_preview() {
  end_report();
  if (preview_) {
    preview_->pages() = engine_.page_files();
    show_preview();
    // Cleared because the preview can outlive the manager, whose destructor removes these files.
    preview_->pages().clear();
  }
}

Level ReportManager::kill() {
  if (progress_window_ && progress_window_->is_open()) progress_window_->close();
  if (kept_ && progress_window_ && progress_window_->geometry()) {
    const window::Geometry& g = *progress_window_->geometry();
    *kept_ = {g.x, g.y, g.width, g.height};
  }
  // With kept_ null, a second kill() writes no position. Progress was built on the window and is
  // dropped here, while the window object itself stays until the destructor.
  kept_ = nullptr;
  progress_.reset();
  return NivelBenigno;
}

void ReportManager::keep_position(WindowPosition& position) {
  if (!progress_window_) throw std::logic_error("keep_position before open_progress in " + procedure_);
  progress_window_->place({position.x, position.y, position.width, position.height});
  kept_ = &position;
}

}  // namespace dara::classes
