#include "classes/printer.h"

#include "runtime/trace.h"
#include "suite/settings.h"

namespace dara::classes {

PrinterSettings& printer() {
  static PrinterSettings p{dara::suite::setting_or("printer", ""), false, {}, 1, false};
  return p;
}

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

}  // namespace dara::classes
