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
// As the runtime's date function builds a date: months beyond 12 (or below 1) move into other
// years and days beyond the month run into the next ones (day 0 is the last of the month before),
// so (y, m + 1, 0) is the end of month m. 0 when the result falls outside 1801..9999.
int64_t day_number_normalized(int year, int month, int day);
Ymd ymd(int64_t day_number);                        // {0,0,0} for 0 and outside 1801..9999
int64_t today();
int64_t clock_now();  // hundredths of a second since midnight, at least 1 (0 is "no time")
// ISO text "YYYY-MM-DD" (the form the database holds) and back; parse also takes "YYYY-MM-DD hh:mm:ss..."
// and "YYYYMMDD"; nullopt when the text is no valid date.
std::string iso_date(int64_t day_number);
std::optional<int64_t> parse_iso_date(std::string_view text);
// "hh:mm:ss" and back (hundredths dropped).
std::string iso_time(int64_t hundredths);
std::optional<int64_t> parse_iso_time(std::string_view text);

}  // namespace dara::rt
