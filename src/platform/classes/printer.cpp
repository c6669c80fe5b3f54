/*
 * Keeps the one printer state of the process and prints page files by it, either into a named PDF
 * or through a temporary PDF given to lp. The setters mark the state as set by a report, which
 * stops set_default_printer() from replacing the device until reset_printer(). Both print paths
 * render through write_pdf() and answer with a PrintResult, and standard exceptions on the way
 * become its error text.
 */
#include "platform/classes/printer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/report/render.h"
#include "platform/runtime/spawn.h"
#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"

namespace dara::classes {

namespace fs = std::filesystem;

namespace {

// The printer of the process, the device the host named as its default, and whether a report
// has set the printer since it was last reset.
struct PrinterState {
  PrinterSettings printer;
  std::string default_device;
  int lp_timeout_seconds = 60;
  bool set_by_report = false;
};

PrinterState& state() {
  static PrinterState s;
  return s;
}

// Every page once per copy, in page order, into one PDF.
void write_pdf(const report::PageFiles& page_files, const fs::path& path, int copies) {
  report::PdfDocument pdf(path);
  const size_t pages = page_files.size();
  // Index i runs through all copies and the remainder picks the page: with 3 pages and 2 copies, i
  // = 4 gives page index 1 of the second copy. Negative copies count as 0, which keeps the cast to
  // size_t from producing a huge number.
  pdf.add_all(pages * static_cast<size_t>(std::max(copies, 0)), [&](size_t i) { return page_files.model(i % pages); });
  pdf.finish();
}

std::string first_line(const std::string& text) {
  // Without a newline find() gives npos and substr() takes the whole text.
  std::string line = text.substr(0, text.find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

PrintResult print_on_queue(const report::PageFiles& page_files, const fs::path& work_folder,
                           const PrinterSettings& p) {
  PrintResult result;
  const std::string device = rt::cp1252_to_utf8(rt::clip(p.device));
  result.target = device.empty() ? "the default printer" : device;
  const std::string on = "no se pudo imprimir en " + (device.empty() ? std::string("la impresora predeterminada") : device);
  const fs::path pdf = work_folder / "print.pdf";
  write_pdf(page_files, pdf, 1);  // the queue makes the copies
  std::vector<std::string> args{"lp"};
  if (!device.empty()) args.insert(args.end(), {"-d", device});
  // Device Oficina and 2 copies give lp -d Oficina -n 2 and the path; without a device, -d is left
  // out and lp picks the destination. A count below 1 prints once.
  args.insert(args.end(), {"-n", std::to_string(std::max(p.copies, 1)), pdf.string()});
  const int timeout = state().lp_timeout_seconds;
  rt::SpawnResult lp = rt::spawn_and_wait(args, {.timeout_seconds = timeout, .capture_output = true});
  std::error_code ec;
  fs::remove(pdf, ec);
  // start_error is tested first because the exit data mean something only for a process that
  // started; success needs a normal exit with status 0.
  if (lp.start_error == ENOENT) {
    result.error = on + ": el comando de impresión lp no está instalado";
  } else if (lp.start_error != 0) {
    result.error = on + ": no se pudo iniciar lp: " + std::strerror(lp.start_error);
  } else if (lp.timed_out) {
    result.error = on + ": lp no terminó a tiempo (" + std::to_string(timeout) + " s, ajuste command_timeout)";
  } else if (!lp.exited || lp.status != 0) {
    std::string said = first_line(lp.output);
    result.error = on + ": lp falló" + (lp.exited ? " (salida " + std::to_string(lp.status) + ")" : std::string()) +
                   (said.empty() ? std::string() : ": " + said);
  } else {
    result.ok = true;
  }
  return result;
}

}  // namespace

PrinterSettings& printer() { return state().printer; }

void set_print_command_timeout(int seconds) { state().lp_timeout_seconds = seconds; }

void set_default_printer(const std::string& device) {
  PrinterState& s = state();
  s.default_device = device;
  if (!s.set_by_report) s.printer.device = device;
}

void reset_printer() {
  PrinterState& s = state();
  // The values follow the field order of PrinterSettings, so a field added or moved there must be
  // matched here. The lp timeout is kept.
  s.printer = PrinterSettings{s.default_device, false, {}, 1, false};
  s.set_by_report = false;
}

void set_printer_device(const std::string& device) {
  state().set_by_report = true;
  printer().device = device;
  trace::emit("printer", {{"device", trace::text(device)}});
}

void set_print_to_file(const std::string& file_name) {
  state().set_by_report = true;
  // set_printer_device() does not clear this, so prints go to the file until reset_printer() or a
  // write through printer().
  printer().to_file = true;
  printer().file_name = file_name;
  trace::emit("printer", {{"to_file", trace::text(file_name)}});
}

void set_printer_copies(int copies) {
  state().set_by_report = true;
  printer().copies = copies;
  trace::emit("printer", {{"copies", copies}});
}

fs::path print_file_path(const PrinterSettings& settings) {
  std::string name = rt::cp1252_to_utf8(rt::clip(settings.file_name));
  // The length test keeps size() - 4 from wrapping on short names. INFORME.PDF stays as it is, ab
  // becomes ab.pdf, and an empty name becomes .pdf.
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
      // Tests the name itself, since the path built from it is never empty.
      if (rt::clip(p.file_name).empty()) {
        result.error = "no se pudo imprimir en un archivo: no se dio su nombre";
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
    result.error = std::string("no se pudo imprimir: ") + e.what();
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
