#pragma once
// Display pictures, as layouts and windows store them.
//   "s30"      a text of 30 characters (cut or padded)
//   "d6."      a date as dd.mm.yyyy ("d6" and a separator character; "d6-" uses "-", plain "d6" "/")
//   "t4."      a time as hh.mm.ss ("t4" and a separator)
//   "n3"       a number of up to 3 digits, right aligned, no decimals
//   "n-15.2"   width 15, 2 decimals, a leading minus for negatives (without "-" negatives show no sign)
//   "n03"      three digits with leading zeros
//   "n_10.2"   ("_" or "," grouping marks) numbers with thousands separators "," are also read
//   "n10.2-"   a trailing minus instead; "n10.2b" blanks when the value rounds to zero
//   "d1" mm/dd/yy, "d2" mm/dd/yyyy, "d5" dd/mm/yy, "d10" yyyy/mm/dd, "d12" yyyymmdd; "t1" hh:mm
//   "pPagina <<<#p"  a pattern: '#' a digit, '<' a digit shown blank while a leading zero
// A number too wide for its picture shows as '#' repeated the width; a date or time of 0 shows
// blanks of the width. Letters may be of either case.
// A leading "@" is accepted and ignored. An unknown picture shows the value's text.
#include <string>
#include <string_view>

#include "platform/runtime/value.h"

namespace dara::rt {

std::string format_picture(std::string_view picture, const Value& v);

// A picture read once, for formatting many values through it (a report's field prints on every
// line): the same texts as format_picture, written into a text whose room is reused.
class Picture {
 public:
  Picture() = default;  // shows the value's text, as an empty picture does
  explicit Picture(std::string_view picture);

  // format_picture(picture, v), into `out` (what it held is replaced).
  void format_into(const Value& v, std::string& out) const;
  std::string format(const Value& v) const {
    std::string out;
    format_into(v, out);
    return out;
  }

 private:
  enum class Kind : unsigned char { value_text, text, number, date, time, pattern };
  Kind kind_ = Kind::value_text;
  bool leading_minus_ = false, trailing_minus_ = false, zero_fill_ = false, grouping_ = false,
       blank_when_zero_ = false;
  bool seconds_ = true, twelve_hours_ = false;
  char separator_ = '/';
  int width_ = 0;     // a text's or a number's
  int decimals_ = 0;  // a number's
  int date_kind_ = 0;
  std::string pattern_;  // a pattern picture's, between its marks
};
// The display width a picture gives (for "s30" 30, "d6." 10, "t4." 8, "n-15.2" 15).
int picture_width(std::string_view picture);
// What a person typed into an entry with this picture, as the value it stands for: dates as day
// numbers (0 when no valid date; two-digit years are 1950..2049), times as hundredths, numbers
// with grouping commas and blanks dropped (integers when the picture has no decimals), texts as typed.
Value deformat_picture(std::string_view picture, std::string_view text);

}  // namespace dara::rt
