#pragma once
// Display pictures, as layouts and windows store them.
//   "s30"      a text of 30 characters (cut or padded)
//   "d6."      a date as dd.mm.yyyy ("d6" and a separator character; "d6-" uses "-", plain "d6" "/")
//   "t4."      a time as hh.mm.ss ("t4" and a separator)
//   "n3"       a number of up to 3 digits, right aligned, no decimals
//   "n-15.2"   width 15, 2 decimals, a leading minus for negatives (without "-" negatives show no sign)
//   "n03"      three digits with leading zeros
//   "n_10.2"   ("_" or "," grouping marks) numbers with thousands separators "," are also read
// A leading "@" is accepted and ignored. An unknown picture shows the value's text.
#include <string>
#include <string_view>

#include "runtime/value.h"

namespace dara::rt {

std::string format_picture(std::string_view picture, const Value& v);
// The display width a picture gives (for "s30" 30, "d6." 10, "t4." 8, "n-15.2" 15).
int picture_width(std::string_view picture);

}  // namespace dara::rt
