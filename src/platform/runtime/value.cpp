/*
 * Converts a stored value between text, real and integer without ever failing: what cannot be read
 * becomes 0 or an empty text. to_int() goes through to_number() for all but integers, so texts and
 * reals truncate alike.
 */
#include "platform/runtime/value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace dara {

std::string Value::to_text() const {
  if (is_text()) return text();
  if (is_int()) return std::to_string(std::get<int64_t>(v_));
  if (is_real()) {
    double d = std::get<double>(v_);
    // Whole reals print without a point, and -0.0 as "0"; the bound keeps the cast within int64_t.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
      return std::to_string(static_cast<int64_t>(d));
    // Fixed notation, never an exponent: to_number() reads the text back.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
    if (res.ec != std::errc{}) res = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, res.ptr);
  }
  return {};
}

double Value::to_number() const {
  if (is_int()) return static_cast<double>(std::get<int64_t>(v_));
  if (is_real()) return std::get<double>(v_);
  if (!is_text()) return 0;
  const std::string& s = text();
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  // strtod also reads hex and "inf"; take only an optional sign, digits and one point.
  size_t j = i;
  if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
  size_t digits_start = j;
  while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
  if (j < s.size() && s[j] == '.') {
    ++j;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
  }
  // No digit was read: "-" and "." give 0, while ".5" goes on because j stands two past
  // digits_start.
  if (j == digits_start || (j == digits_start + 1 && s[digits_start] == '.')) return 0;
  // Only the scanned part reaches strtod, so "1e3" gives 1 and "0x10" gives 0.
  std::string part = s.substr(i, j - i);
  return std::strtod(part.c_str(), nullptr);
}

int64_t Value::to_int() const {
  if (is_int()) return std::get<int64_t>(v_);
  double d = to_number();
  if (!std::isfinite(d)) return 0;
  // Casting a double outside the int64_t range is undefined, so values are clamped just short of
  // 2^63.
  if (d >= 9.2e18) return INT64_MAX;
  if (d <= -9.2e18) return INT64_MIN;
  return static_cast<int64_t>(d);
}

}  // namespace dara
