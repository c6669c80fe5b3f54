#pragma once
// The dates the statements of the request documents name.
#include <string>

#include "platform/runtime/datetime.h"
#include "platform/runtime/picture.h"

namespace dara::dispatch {

// A day number as the statements' CAST reads it: year, day and month ("2024-05-03" is 5 March).
inline std::string year_day_month(int64_t day) {
  rt::Ymd d = rt::ymd(day);
  return rt::format_picture("@n04", Value(int64_t{d.year})) + "-" + rt::format_picture("@n02", Value(int64_t{d.day})) +
         "-" + rt::format_picture("@n02", Value(int64_t{d.month}));
}

}  // namespace dara::dispatch
