#pragma once
// The printer's properties as reports set them for a run and never restore them: the device, the
// print to a file with its name, the copies and the orientation. One printer for the process.
// Printing renders the pages from their page models: into a PDF when the printer prints to a
// file, else to the print queue through `lp`.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/report/page_files.h"

namespace dara::classes {

struct PrinterSettings {
  std::string device;        // the print queue's name (Windows-1252); empty: the system's default
  bool to_file = false;      // print into file_name instead of the device
  std::string file_name;     // Windows-1252
  int copies = 1;
  bool landscape = false;
};

PrinterSettings& printer();
// The device the host's settings name (DARA4_PRINTER, Windows-1252; empty: the system's
// default). The host gives it before it runs a procedure; a printer no report has set since the
// process began (or since reset_printer) takes it at once.
void set_default_printer(const std::string& device);
// How long the print command may run before it is stopped and the print fails (the host's
// command_timeout setting; 60 seconds until the host gives it).
void set_print_command_timeout(int seconds);
// Back to the host's default printer, printing to the device: for a host that runs several
// procedures in one process.
void reset_printer();

// Trace helpers for the properties a report sets.
void set_printer_device(const std::string& device);
void set_print_to_file(const std::string& file_name);
void set_printer_copies(int copies);

// The PDF a print to file writes: the file name, with ".pdf" added unless it already ends so.
std::filesystem::path print_file_path(const PrinterSettings& settings);

struct PrintResult {
  bool ok = false;
  std::string target;  // the file written or the queue printed on (UTF-8)
  std::string error;   // why nothing was printed (UTF-8)
};

// Prints the page files (each with its page model beside it) as the printer is set, `copies`
// times. A print to the queue renders into a PDF in `work_folder` and hands it to
// `lp [-d DEVICE] -n COPIES FILE`, run from an argument list.
PrintResult print_page_files(const report::PageFiles& page_files, const std::filesystem::path& work_folder);

}  // namespace dara::classes
