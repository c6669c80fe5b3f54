#pragma once
// The statements of the request documents: each row of a pass-through statement read into its
// table's buffer, the stop prompt of a statement the database refused, and the dates they name.
#include <functional>
#include <string>

#include "platform/data/file.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/picture.h"
#include "platform/window/message.h"
#include "report_frame/report.h"

namespace dara::dispatch {

enum class Lectura {
  Done,     // no further row (or the user chose "Ignore" at the stop prompt)
  Stopped,  // the caller's step said stop
  Aborted,  // the user chose "Abort" at the stop prompt: the report ends as "Cancel" ends it
};

// Sends `statement` through the pass-through SQL of `label` and hands each row, in its buffer, to
// `each` until the end or until `each` returns false. A statement the database refused, or a read
// it failed, shows the stop prompt with the driver's text: "Ignore" goes on as if no further rows
// came, "Abort" gives Aborted; so does the progress window's "Cancel", looked at after each row.
inline Lectura LeeFilas(const char* label, const std::string& statement, const std::function<bool()>& each) {
  data::File& f = data::file(label);
  static_cast<void>(f.set_sql(statement));
  while (true) {
    data::Read read = f.next();
    if (read.failed())
      return window::stop_prompt(f.error_text()) == window::Button::Abort ? Lectura::Aborted : Lectura::Done;
    if (!read.row()) return Lectura::Done;
    if (!each()) return Lectura::Stopped;
    if (report_frame::Cancelado()) return Lectura::Aborted;  // "Cancel" ends the report as "Abort" does
  }
}

// A day number as the statements' CAST reads it: year, day and month ("2024-05-03" is 5 March).
inline std::string year_day_month(int64_t day) {
  rt::Ymd d = rt::ymd(day);
  return rt::format_picture("@n04", Value(int64_t{d.year})) + "-" + rt::format_picture("@n02", Value(int64_t{d.day})) +
         "-" + rt::format_picture("@n02", Value(int64_t{d.month}));
}

}  // namespace dara::dispatch
