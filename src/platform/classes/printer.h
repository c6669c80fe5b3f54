#pragma once
// The printer's properties as reports set them for a run and never restore them: the device, the
// print to a file with its name, the copies and the orientation. One printer for the process.
#include <string>

namespace dara::classes {

struct PrinterSettings {
  std::string device;        // the print queue's name; empty: the system's default
  bool to_file = false;      // print into file_name instead of the device
  std::string file_name;
  int copies = 1;
  bool landscape = false;
};

PrinterSettings& printer();

// Trace helpers for the properties a report sets.
void set_printer_device(const std::string& device);
void set_print_to_file(const std::string& file_name);
void set_printer_copies(int copies);

}  // namespace dara::classes
