#pragma once
// Dates are day numbers, times hundredths of a second since midnight, as the runtime keeps them.
// Day number 4 is 1 January 1801; 0 means "no date".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dara::rt {

struct Ymd {
  int year = 0, month = 0, day = 0;
};

int64_t day_number(int year, int month, int day);  // 0 when the date is not valid
Ymd ymd(int64_t day_number);                        // {0,0,0} for 0
int64_t today();
int64_t clock_now();                                // hundredths of a second since midnight
// ISO text "YYYY-MM-DD" (the form the database holds) and back; parse also takes "YYYY-MM-DD hh:mm:ss..."
// and "YYYYMMDD"; nullopt when the text is no valid date.
std::string iso_date(int64_t day_number);
std::optional<int64_t> parse_iso_date(std::string_view text);
// "hh:mm:ss" and back (hundredths dropped).
std::string iso_time(int64_t hundredths);
std::optional<int64_t> parse_iso_time(std::string_view text);

}  // namespace dara::rt
