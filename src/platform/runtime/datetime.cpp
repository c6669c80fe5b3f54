/*
 * Converts between calendar dates and day numbers, reads the local clock, and writes and parses
 * ISO texts. Both conversions go through days since 1970 (days_from_civil and civil_from_days),
 * and kEpochOffset shifts these to the runtime's numbering. day_number is the gate for validity:
 * the parser hands it the digits it has read and takes 0 as a refusal. Times are plain arithmetic
 * on hundredths and never touch the date part.
 */
#include "platform/runtime/datetime.h"

#include <charconv>
#include <chrono>
#include <ctime>

#include <fmt/format.h>

namespace dara::rt {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (the usual era-based conversion).
int64_t days_from_civil(int64_t y, int m, int d) {
  // January and February count as months of the year before, which puts the leap day at the very
  // end of a year that starts in March.
  y -= m <= 2;
  // Rounds down for negative years too, so that yoe stays within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in 400 years. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306
  // and doe 135080, so 584388 + 135080 - 719468 gives 0.
  return era * 146097 + doe - 719468;
}

Ymd civil_from_days(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Undoes the shift to years starting in March: January and February belong to the next calendar
  // year.
  return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

// Day number 4 is 1801-01-01.
const int64_t kEpochOffset = days_from_civil(1801, 1, 1) - 4;
// Has to stay below kEpochOffset, because the two are initialised in the order of their
// definition.
const int64_t kLastDay = days_from_civil(9999, 12, 31) - kEpochOffset;

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, as it indexes the table.
int days_in_month(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

// Reads exactly `width` digits at `pos`.
bool read_digits(std::string_view text, size_t pos, size_t width, int& out) {
  if (pos + width > text.size()) return false;
  // from_chars alone would take a minus sign and would stop without complaint at the first other
  // character, so every byte is checked before it.
  for (size_t i = pos; i < pos + width; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  std::from_chars(text.data() + pos, text.data() + pos + width, out);
  return true;
}

std::tm local_now(int& hundredths) {
  // Second and hundredths come from a single reading of the clock, so they belong to the same
  // instant.
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  auto since_second = now - std::chrono::system_clock::from_time_t(t);
  hundredths = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(since_second).count() / 10);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

}  // namespace

int64_t day_number(int year, int month, int day) {
  // The order matters: month is known to be in range before days_in_month uses it.
  if (year < 1801 || year > 9999 || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month))
    return 0;
  return days_from_civil(year, month, day) - kEpochOffset;
}

int64_t day_number_normalized(int year, int month, int day) {
  // Month overflow moves whole years; the day is then an offset from the first of that month.
  int64_t months = int64_t{year} * 12 + (month - 1);
  // Floor division, for negative counts as well. Year 2024 with month 0 makes 24287 months, so y
  // is 2023 and m is 12, December of the year before.
  int64_t y = months >= 0 ? months / 12 : (months - 11) / 12;
  int m = static_cast<int>(months - y * 12) + 1;
  int64_t n = days_from_civil(y, m, 1) - kEpochOffset + (day - 1);
  // The range is tested on the final day only, so year and month may lie outside it as long as the
  // day brings the result back in.
  return n >= 4 && n <= kLastDay ? n : 0;
}

Ymd ymd(int64_t n) {
  if (n < 4 || n > kLastDay) return {};  // 1 to 3 fall in 1800, outside the calendar the runtime keeps
  return civil_from_days(n + kEpochOffset);
}

int64_t today() {
  int hundredths = 0;
  std::tm tm = local_now(hundredths);
  return day_number(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

int64_t clock_now() {
  int hundredths = 0;
  std::tm tm = local_now(hundredths);
  int64_t t = ((int64_t{tm.tm_hour} * 60 + tm.tm_min) * 60 + tm.tm_sec) * 100 + hundredths;
  return t == 0 ? 1 : t;  // 0 means "no time"; the very first hundredth of the day reads as 1
}

std::string iso_date(int64_t n) {
  Ymd d = ymd(n);
  if (d.year == 0) return {};
  return fmt::format("{:04}-{:02}-{:02}", d.year, d.month, d.day);
}

std::optional<int64_t> parse_iso_date(std::string_view text) {
  int y = 0, m = 0, d = 0;
  if (text.size() >= 10 && text[4] == '-' && text[7] == '-') {
    // The digits are only read here; whether the day exists is left to day_number, which returns 0
    // for 2024-02-30.
    if (!read_digits(text, 0, 4, y) || !read_digits(text, 5, 2, m) || !read_digits(text, 8, 2, d))
      return std::nullopt;
    if (text.size() > 10 && text[10] != ' ' && text[10] != 'T') return std::nullopt;
  } else if (text.size() == 8) {
    if (!read_digits(text, 0, 4, y) || !read_digits(text, 4, 2, m) || !read_digits(text, 6, 2, d))
      return std::nullopt;
  } else {
    return std::nullopt;
  }
  int64_t n = day_number(y, m, d);
  if (n == 0) return std::nullopt;
  return n;
}

std::string iso_time(int64_t hundredths) {
  if (hundredths < 0) hundredths = 0;
  int64_t seconds = hundredths / 100;
  // Hours wrap at 24, so 8640000 hundredths, a full day, show as 00:00:00.
  return fmt::format("{:02}:{:02}:{:02}", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
}

std::optional<int64_t> parse_iso_time(std::string_view text) {
  // A date-time text carries its time after the date.
  if (text.size() > 11 && text[4] == '-' && text[7] == '-' && (text[10] == ' ' || text[10] == 'T'))
    text.remove_prefix(11);
  int h = 0, m = 0, s = 0;
  // The length is tested before text[2] is looked at. Seconds are optional, so "08:30" is enough.
  if (!read_digits(text, 0, 2, h) || text.size() < 5 || text[2] != ':' || !read_digits(text, 3, 2, m))
    return std::nullopt;
  size_t pos = 5;
  if (text.size() > pos && text[pos] == ':') {
    if (!read_digits(text, pos + 1, 2, s)) return std::nullopt;
    pos += 3;
  }
  int hundredths = 0;
  if (text.size() > pos && text[pos] == '.') {
    // Counts all digits of the fraction but keeps two: ".5" becomes 50 and ".129" becomes 12, cut
    // and not rounded.
    size_t digits = 0;
    for (size_t i = pos + 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
      if (digits < 2) hundredths = hundredths * 10 + (text[i] - '0');
    if (digits == 0) return std::nullopt;
    if (digits == 1) hundredths *= 10;
    pos += 1 + digits;
  }
  if (h > 23 || m > 59 || s > 59) return std::nullopt;
  // Anything after the time must be a zone or nothing at all.
  if (pos < text.size() && text[pos] != '+' && text[pos] != '-' && text[pos] != 'Z') return std::nullopt;
  // A zone is accepted but not applied: "08:00:00+02:00" gives eight o'clock.
  return ((int64_t{h} * 60 + m) * 60 + s) * 100 + hundredths;
}

}  // namespace dara::rt
