#include "classes/printer.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "report/render.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "suite/settings.h"

extern char** environ;

namespace dara::classes {

namespace fs = std::filesystem;

namespace {

PrinterSettings from_settings() {
  return PrinterSettings{rt::utf8_to_cp1252(dara::suite::setting_or("printer", "")), false, {}, 1, false};
}

// Every page once per copy, in page order, into one PDF.
void write_pdf(const report::PageFiles& page_files, const fs::path& path, int copies) {
  report::PdfDocument pdf(path);
  for (int copy = 0; copy < copies; ++copy)
    for (size_t i = 0; i < page_files.size(); ++i) pdf.add(page_files.model(i));
  pdf.finish();
}

struct Spawned {
  int status = -1;     // exit status; -1 when it did not end normally
  int start_error = 0; // errno when the program could not be started
  std::string output;  // standard output and error
};

// Runs the program with its arguments as given, no shell between, and collects what it says.
Spawned spawn_and_wait(std::vector<std::string> args) {
  Spawned result;
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) {
    result.start_error = errno;
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_ends[1]);
  if (rc != 0) {
    close(pipe_ends[0]);
    result.start_error = rc;
    return result;
  }
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipe_ends[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) result.output.append(buffer, static_cast<size_t>(n));
  close(pipe_ends[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string first_line(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

PrintResult print_on_queue(const report::PageFiles& page_files, const fs::path& work_folder,
                           const PrinterSettings& p) {
  PrintResult result;
  const std::string device = rt::cp1252_to_utf8(rt::clip(p.device));
  result.target = device.empty() ? "the default printer" : device;
  const fs::path pdf = work_folder / "print.pdf";
  write_pdf(page_files, pdf, 1);  // the queue makes the copies
  std::vector<std::string> args{"lp"};
  if (!device.empty()) args.insert(args.end(), {"-d", device});
  args.insert(args.end(), {"-n", std::to_string(std::max(p.copies, 1)), pdf.string()});
  Spawned lp = spawn_and_wait(args);
  std::error_code ec;
  fs::remove(pdf, ec);
  if (lp.start_error == ENOENT) {
    result.error = "cannot print on " + result.target + ": the print command lp is not installed";
  } else if (lp.start_error != 0) {
    result.error = "cannot print on " + result.target + ": lp could not be started: " + std::strerror(lp.start_error);
  } else if (lp.status != 0) {
    std::string said = first_line(lp.output);
    result.error = "cannot print on " + result.target + ": lp failed" +
                   (lp.status > 0 ? " (exit " + std::to_string(lp.status) + ")" : std::string()) +
                   (said.empty() ? std::string() : ": " + said);
  } else {
    result.ok = true;
  }
  return result;
}

}  // namespace

PrinterSettings& printer() {
  static PrinterSettings p = from_settings();
  return p;
}

void reset_printer() { printer() = from_settings(); }

void set_printer_device(const std::string& device) {
  printer().device = device;
  trace::emit("printer", {{"device", trace::text(device)}});
}

void set_print_to_file(const std::string& file_name) {
  printer().to_file = true;
  printer().file_name = file_name;
  trace::emit("printer", {{"to_file", trace::text(file_name)}});
}

void set_printer_copies(int copies) {
  printer().copies = copies;
  trace::emit("printer", {{"copies", copies}});
}

fs::path print_file_path(const PrinterSettings& settings) {
  std::string name = rt::cp1252_to_utf8(rt::clip(settings.file_name));
  if (name.size() < 4 || rt::lower(name.substr(name.size() - 4)) != ".pdf") name += ".pdf";
  return name;
}

PrintResult print_page_files(const report::PageFiles& page_files, const fs::path& work_folder) {
  const PrinterSettings& p = printer();
  PrintResult result;
  try {
    if (p.to_file) {
      const fs::path file = print_file_path(p);
      result.target = file.string();
      if (rt::clip(p.file_name).empty()) {
        result.error = "cannot print to a file: no file name was given";
      } else {
        // The folder the output dialog named is made when missing, as for the other outputs.
        std::error_code ec;
        if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
        write_pdf(page_files, file, std::max(p.copies, 1));
        result.ok = true;
      }
    } else {
      result = print_on_queue(page_files, work_folder, p);
    }
  } catch (const std::exception& e) {
    result.ok = false;
    result.error = std::string("cannot print: ") + e.what();
  }
  trace::emit("print", {{"to_file", p.to_file},
                        {"target", result.target},
                        {"pages", static_cast<int>(page_files.size())},
                        {"copies", std::max(p.copies, 1)},
                        {"ok", result.ok},
                        {"error", result.error}});
  return result;
}

}  // namespace dara::classes
