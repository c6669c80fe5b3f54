/*
 * Turns values into display text by a picture such as "@n-10.2" or "@d6", and typed text back into
 * values. The first letter picks the kind, and one parse function per kind reads the rest,
 * refusing a picture with anything left over. A Picture parses once in its constructor and
 * format_into then uses the stored fields, while picture_width and deformat_picture parse the text
 * on each call. Numbers, dates, times and patterns that cannot be shown still fill their width,
 * with '#' or blanks, so that columns stay in line.
 */
#include "platform/runtime/picture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include <fmt/format.h>

#include "platform/runtime/datetime.h"
#include "platform/runtime/text.h"

namespace dara::rt {
namespace {

// Changes ASCII letters only, so accented Windows-1252 bytes and the locale play no part.
char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The '@' is optional: "@n10" and "n10" mean the same.
std::string_view strip_at(std::string_view picture) {
  if (!picture.empty() && picture[0] == '@') picture.remove_prefix(1);
  return picture;
}

// Reads an unsigned number at pos; -1 when there is none.
int read_int(std::string_view s, size_t& pos) {
  if (pos >= s.size() || !is_digit(s[pos])) return -1;
  int value = 0;
  while (pos < s.size() && is_digit(s[pos])) value = value * 10 + (s[pos++] - '0');
  return value;
}

struct NumberPicture {
  int width = 0;
  int decimals = 0;
  bool leading_minus = false;
  bool trailing_minus = false;
  bool zero_fill = false;
  bool grouping = false;
  bool blank_when_zero = false;
};

// "n" [-] [0] [_|,] width [. decimals] [-] [b]
std::optional<NumberPicture> parse_number(std::string_view p) {
  // "n-10.2" gives a leading minus, width 10 and 2 decimals; "n010.2" gives zero fill with the
  // same width and decimals.
  NumberPicture n;
  size_t pos = 1;
  if (pos < p.size() && p[pos] == '-') n.leading_minus = true, ++pos;
  if (pos < p.size() && (p[pos] == '_' || p[pos] == ',')) n.grouping = true, ++pos;
  if (pos < p.size() && p[pos] == '0') n.zero_fill = true, ++pos;
  // The grouping mark may stand before or after the zero, but counts once; a second one makes
  // read_int fail below.
  if (!n.grouping && pos < p.size() && (p[pos] == '_' || p[pos] == ',')) n.grouping = true, ++pos;
  n.width = read_int(p, pos);
  if (n.width < 0) return std::nullopt;
  if (pos < p.size() && p[pos] == '.') {
    ++pos;
    n.decimals = read_int(p, pos);
    // A point without digits after it means no decimals.
    if (n.decimals < 0) n.decimals = 0;
  }
  if (pos < p.size() && p[pos] == '-') n.trailing_minus = true, ++pos;
  if (pos < p.size() && lower_ascii(p[pos]) == 'b') n.blank_when_zero = true, ++pos;
  // Refuses leftover characters and a width of 0, so format_number can rely on a positive width.
  if (pos != p.size() || n.width == 0) return std::nullopt;
  return n;
}

// A number through a number picture, into `out` (what it held replaced). The magnitude is rounded
// half away from zero to the picture's places from its shortest decimal form, so 2.675 shows as
// 2.68 as a person expects; the digits are made on the stack and written once into `out`, reports
// format numbers on every line they print.
void format_number(const NumberPicture& n, double value, std::string& out) {
  const size_t width = static_cast<size_t>(n.width);
  // Infinities and NaN have no digits to lay out and fill the field like a number that is too
  // wide.
  if (!std::isfinite(value)) {
    out.assign(width, '#');
    return;
  }
  const double magnitude = std::fabs(value);
  char buf[512];
  std::string made;
  std::string_view text;
  if (magnitude < 9007199254740992.0 && magnitude == std::floor(magnitude)) {
    // A whole number every integer below it is exactly: its shortest form is its digits.
    text = std::string_view(buf, static_cast<size_t>(
                                     std::to_chars(buf, buf + sizeof buf, static_cast<uint64_t>(magnitude)).ptr - buf));
  } else {
    // Without a precision, to_chars gives the shortest digits that read back as the same double.
    // 2.675 comes out as "2.675" and not as the slightly smaller binary value it is stored as,
    // which decides the rounding below.
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed);
    if (res.ec != std::errc{}) made = fmt::format("{:.{}f}", magnitude, n.decimals);
    text = res.ec == std::errc{} ? std::string_view(buf, static_cast<size_t>(res.ptr - buf)) : made;
  }
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view frac = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const size_t places = static_cast<size_t>(n.decimals);
  // Looking at the first dropped digit is enough: the digits are decimal and the sign is set
  // aside, so 5 and above go away from zero.
  const bool round_up = frac.size() > places && frac[places] >= '5';
  // The digits, whole and fraction, after a zero that takes the carry of rounding 9.9 up; on the
  // stack unless the picture asks for more places than it holds.
  const size_t length = 1 + whole.size() + places;
  char local[640];
  std::string heap;
  char* d = local;
  if (length > sizeof local) {
    heap.resize(length);
    d = heap.data();
  }
  d[0] = '0';
  std::memcpy(d + 1, whole.data(), whole.size());
  const size_t kept = std::min(frac.size(), places);
  if (kept > 0) std::memcpy(d + 1 + whole.size(), frac.data(), kept);
  std::memset(d + 1 + whole.size() + kept, '0', places - kept);
  if (round_up) {
    // The zero put at d[0] always ends this loop. 9.96 with one place is held as 0, 9, 9; both
    // nines turn to 0 and the front zero to 1, giving 10.0.
    size_t i = length - 1;
    for (; d[i] == '9'; --i) d[i] = '0';
    ++d[i];
  }
  // Judged after rounding, so that -0.004 with two places counts as zero, shows no minus and obeys
  // blank_when_zero.
  bool zero = true;
  for (size_t i = 0; i < length && zero; ++i) zero = d[i] == '0';
  if (zero && n.blank_when_zero) {
    out.assign(width, ' ');
    return;
  }
  // Leading zeros go, but the one before the point.
  const size_t whole_end = length - places;
  size_t first = 0;
  while (first + 1 < whole_end && d[first] == '0') ++first;
  const size_t whole_digits = whole_end - first;
  // Whole digits, commas and the point with its places. 1234567 with grouping and two places takes
  // 7 + 2 + 3 = 12.
  const size_t body = whole_digits + (n.grouping ? (whole_digits - 1) / 3 : 0) + (places > 0 ? 1 + places : 0);
  const bool negative = value < 0 && !zero;
  // A negative always shows its minus: trailing when the picture asks for one there, leading
  // otherwise, whether or not the picture has the leading mark.
  const bool lead = negative && !n.trailing_minus;
  // A trailing minus keeps its position for positive numbers too, filled with a blank, so the
  // digits of both signs line up.
  const size_t used = (lead ? 1 : 0) + body + (n.trailing_minus ? 1 : 0);
  // Shows no part of a number that does not fit: 1234.5 needs seven positions with two places, so
  // "n5.2" gives five '#'.
  if (used > width) {
    out.assign(width, '#');
    return;
  }
  out.clear();
  // The minus goes before filling zeros but after filling blanks: -5 in width 5 is "-0005" or "
  // -5".
  if (n.zero_fill) {
    if (lead) out += '-';
    out.append(width - used, '0');
  } else {
    out.append(width - used, ' ');
    if (lead) out += '-';
  }
  if (n.grouping) {
    // A comma between each three digits of the whole part.
    for (size_t i = first; i < whole_end; ++i) {
      // whole_end - i is the number of whole digits still to write, so commas are counted from the
      // point and not from the left.
      if (i > first && (whole_end - i) % 3 == 0) out += ',';
      out += d[i];
    }
  } else {
    out.append(d + first, whole_digits);
  }
  if (places > 0) {
    out += '.';
    out.append(d + whole_end, places);
  }
  if (n.trailing_minus) out += negative ? '-' : ' ';
}

struct DatePicture {
  int kind = 0;
  char separator = '/';
};

std::optional<DatePicture> parse_date(std::string_view p) {
  size_t pos = 1;
  DatePicture d;
  d.kind = read_int(p, pos);
  // Also refuses a missing number, which read_int reports as -1.
  if (d.kind != 1 && d.kind != 2 && d.kind != 5 && d.kind != 6 && d.kind != 10 && d.kind != 12) return std::nullopt;
  if (pos < p.size()) {
    char c = p[pos++];
    if (c == '.' || c == '-' || c == '/' || c == ',') d.separator = c;
    else if (c == '_') d.separator = ' ';
    else return std::nullopt;
  }
  if (pos != p.size()) return std::nullopt;
  return d;
}

// Has to agree with the lengths format_date writes, since blanks of this width stand for a missing
// date. Kind 12 has a four-digit year but no separators, hence 8.
int date_width(const DatePicture& d) {
  switch (d.kind) {
    case 1: case 5: return 8;
    case 12: return 8;
    default: return 10;
  }
}

// A date's or a time's text, gathered on the stack and given to the shown text at once.
class Parts {
 public:
  // `v` in decimal with at least `digits` digits, zeros before it.
  Parts& number(int64_t v, int digits) {
    char made[24];
    const auto end = std::to_chars(made, made + sizeof made, v).ptr;
    const int length = static_cast<int>(end - made);
    // Only pads: a number longer than digits is written in full.
    for (int pad = digits - length; pad > 0; --pad) buf_[n_++] = '0';
    std::memcpy(buf_ + n_, made, static_cast<size_t>(length));
    n_ += static_cast<size_t>(length);
    return *this;
  }
  Parts& text(std::string_view t) {
    std::memcpy(buf_ + n_, t.data(), t.size());
    n_ += t.size();
    return *this;
  }
  Parts& mark(char c) {
    buf_[n_++] = c;
    return *this;
  }
  void into(std::string& out) const { out.assign(buf_, n_); }

 private:
  char buf_[96];  // three numbers of 20 digits, their separators and a mark
  size_t n_ = 0;
};

void format_date(int kind, char s, int64_t day, std::string& out) {
  Ymd v = ymd(day);
  // ymd gives year 0 for day 0 and for days outside the calendar; both show as blanks.
  if (v.year == 0) {
    out.assign(static_cast<size_t>(date_width(DatePicture{kind, s})), ' ');
    return;
  }
  Parts p;
  switch (kind) {
    case 1: p.number(v.month, 2).mark(s).number(v.day, 2).mark(s).number(v.year % 100, 2); break;
    case 2: p.number(v.month, 2).mark(s).number(v.day, 2).mark(s).number(v.year, 4); break;
    // The kinds differ in order and in the length of the year. 31 January 2024 is 31/01/24 here,
    // 01/31/2024 in kind 2 and 20240131 in kind 12; kind 6 takes the default branch.
    case 5: p.number(v.day, 2).mark(s).number(v.month, 2).mark(s).number(v.year % 100, 2); break;
    case 10: p.number(v.year, 4).mark(s).number(v.month, 2).mark(s).number(v.day, 2); break;
    case 12: p.number(v.year, 4).number(v.month, 2).number(v.day, 2); break;
    default: p.number(v.day, 2).mark(s).number(v.month, 2).mark(s).number(v.year, 4); break;
  }
  p.into(out);
}

struct TimePicture {
  bool seconds = true;
  bool twelve_hours = false;  // "t3": hours 01 to 12 and "AM" or "PM" after the minutes
  char separator = ':';
};

// Matches what format_time writes: "17:18:05", "05:18PM" or "17:18".
int time_width(const TimePicture& t) { return t.seconds ? 8 : t.twelve_hours ? 7 : 5; }

std::optional<TimePicture> parse_time(std::string_view p) {
  size_t pos = 1;
  int kind = read_int(p, pos);
  if (kind != 1 && kind != 3 && kind != 4) return std::nullopt;
  TimePicture t;
  t.seconds = kind == 4;
  t.twelve_hours = kind == 3;
  if (pos < p.size()) {
    char c = p[pos++];
    if (c == '.' || c == '-' || c == ':' || c == ',') t.separator = c;
    else if (c == '_') t.separator = ' ';
    else return std::nullopt;
  }
  if (pos != p.size()) return std::nullopt;
  return t;
}

void format_time(const TimePicture& t, int64_t hundredths, std::string& out) {
  // 0 stands for no time and shows as blanks, which is why clock_now never returns it.
  if (hundredths <= 0) {
    out.assign(static_cast<size_t>(time_width(t)), ' ');
    return;
  }
  int64_t secs = hundredths / 100;
  char s = t.separator;
  Parts p;
  if (t.twelve_hours) {
    int64_t hour = secs / 3600 % 24;
    // Hours 0 and 12 both show as 12. 6228000 hundredths are 62280 seconds, hour 17, so the text
    // is "05:18PM".
    int64_t shown = hour % 12 == 0 ? 12 : hour % 12;
    p.number(shown, 2).mark(s).number(secs / 60 % 60, 2).text(hour < 12 ? "AM" : "PM");
  } else {
    p.number(secs / 3600 % 24, 2).mark(s).number(secs / 60 % 60, 2);
    if (t.seconds) p.mark(s).number(secs % 60, 2);
  }
  p.into(out);
}

// Pattern pictures "p...p": '#' a digit, '<' a digit shown as a blank while it is a leading zero,
// anything else itself.
std::optional<std::string_view> parse_pattern(std::string_view p) {
  if (p.size() < 2 || lower_ascii(p.back()) != 'p') return std::nullopt;
  // A view into p, valid only as long as the picture's text is.
  return p.substr(1, p.size() - 2);
}

std::string format_pattern(std::string_view pattern, double value) {
  // Written as a negated comparison so that NaN is caught too; the limit keeps llround within its
  // range.
  if (!(std::fabs(value) < 1e18)) return std::string(pattern.size(), '#');
  std::string digits = std::to_string(static_cast<int64_t>(std::llround(std::fabs(value))));
  size_t slots = 0;
  for (char c : pattern) slots += (c == '#' || c == '<');
  if (digits.size() > slots) return std::string(pattern.size(), '#');
  // After this there is exactly one digit for each slot, so next cannot run past the end. 502 in
  // "<<#-##" becomes 00502 and shows as "  5-02".
  digits.insert(0, slots - digits.size(), '0');
  std::string out(pattern);
  size_t next = 0;
  bool leading = true;
  for (char& c : out) {
    if (c != '#' && c != '<') continue;
    char digit = digits[next++];
    // Blanks end at the first digit that is not 0, at the first '#', or at the last slot, so a
    // zero in "<<" still shows one 0.
    if (digit != '0' || c == '#' || next == digits.size()) leading = false;
    c = (c == '<' && leading) ? ' ' : digit;
  }
  return out;
}

// `text` fitted to a fixed text of `width`, as fit_fixed fits it, into `out`.
void fit_text(std::string_view text, size_t width, std::string& out) {
  // Ends the text at its first zero byte, if it has one, before it is cut or padded.
  text = text.substr(0, text.find('\0'));
  out.assign(text.substr(0, std::min(width, text.size())));
  out.resize(width, ' ');
}

}  // namespace

Picture::Picture(std::string_view picture) {
  std::string_view p = strip_at(picture);
  // An empty picture, an unknown letter or one that does not parse sets no field, so the members
  // keep their defaults.
  if (p.empty()) return;
  switch (lower_ascii(p[0])) {
    case 's': {
      size_t pos = 1;
      const int width = read_int(p, pos);
      if (width >= 0 && pos == p.size()) {
        kind_ = Kind::text;
        width_ = width;
      }
      break;
    }
    case 'n':
      if (auto n = parse_number(p)) {
        kind_ = Kind::number;
        width_ = n->width;
        decimals_ = n->decimals;
        leading_minus_ = n->leading_minus;
        trailing_minus_ = n->trailing_minus;
        zero_fill_ = n->zero_fill;
        grouping_ = n->grouping;
        blank_when_zero_ = n->blank_when_zero;
      }
      break;
    case 'd':
      if (auto d = parse_date(p)) {
        kind_ = Kind::date;
        date_kind_ = d->kind;
        separator_ = d->separator;
      }
      break;
    case 't':
      if (auto t = parse_time(p)) {
        kind_ = Kind::time;
        seconds_ = t->seconds;
        twelve_hours_ = t->twelve_hours;
        separator_ = t->separator;
      }
      break;
    case 'p':
      if (auto pattern = parse_pattern(p)) {
        kind_ = Kind::pattern;
        pattern_ = *pattern;
      }
      break;
    default:
      break;
  }
}

void Picture::format_into(const Value& v, std::string& out) const {
  switch (kind_) {
    case Kind::value_text:
      if (v.is_text()) out.assign(v.text());
      else out = v.to_text();
      return;
    case Kind::text:
      // A text is fitted from where it is held, without a copy of it first.
      if (v.is_text()) fit_text(v.text(), static_cast<size_t>(width_), out);
      else fit_text(v.to_text(), static_cast<size_t>(width_), out);
      return;
    case Kind::number:
      // The order must follow the fields of NumberPicture: five of them are bool, and two swapped
      // ones would still compile.
      format_number({width_, decimals_, leading_minus_, trailing_minus_, zero_fill_, grouping_, blank_when_zero_},
                    v.to_number(), out);
      return;
    case Kind::date:
      format_date(date_kind_, separator_, v.to_int(), out);
      return;
    case Kind::time: {
      TimePicture t;
      t.seconds = seconds_;
      t.twelve_hours = twelve_hours_;
      t.separator = separator_;
      format_time(t, v.to_int(), out);
      return;
    }
    case Kind::pattern:
      out = format_pattern(pattern_, v.to_number());
      return;
  }
}

// Parses the picture for this one value; code that formats many with the same picture does better
// to keep a Picture.
std::string format_picture(std::string_view picture, const Value& v) { return Picture(picture).format(v); }

// Gives the width of the formatted text without a value, and 0 for a picture that does not parse.
// Its tests have to accept the same pictures as the constructor.
int picture_width(std::string_view picture) {
  std::string_view p = strip_at(picture);
  if (p.empty()) return 0;
  switch (lower_ascii(p[0])) {
    case 's': {
      size_t pos = 1;
      int width = read_int(p, pos);
      return width >= 0 && pos == p.size() ? width : 0;
    }
    case 'n':
      if (auto n = parse_number(p)) return n->width;
      return 0;
    case 'd':
      if (auto d = parse_date(p)) return date_width(*d);
      return 0;
    case 't':
      if (auto t = parse_time(p)) return time_width(*t);
      return 0;
    case 'p':
      if (auto pattern = parse_pattern(p)) return static_cast<int>(pattern->size());
      return 0;
    default:
      return 0;
  }
}

// Undoes a picture: dates and times become whole numbers with 0 for a refused text, numbers become
// numeric values, and under other pictures the text comes back as it was given.
Value deformat_picture(std::string_view picture, std::string_view text) {
  std::string_view p = strip_at(picture);
  char kind = p.empty() ? '\0' : lower_ascii(p[0]);
  std::string typed = clip(text);
  size_t first = typed.find_first_not_of(' ');
  typed = first == std::string::npos ? "" : typed.substr(first);
  if (kind == 'd' && parse_date(p)) {
    auto d = parse_date(p);
    // Three numbers in the picture's order, any non-digit between them.
    int parts[3] = {0, 0, 0};
    int count = 0;
    for (size_t i = 0; i < typed.size() && count < 3;) {
      if (!is_digit(typed[i])) { ++i; continue; }
      // read_int moves i past the digits, so the loop advances on both paths. "31/01/2024" gives
      // 31, 1 and 2024.
      parts[count++] = read_int(typed, i);
    }
    if (count != 3) return Value(int64_t{0});
    int y, m, dd;
    switch (d->kind) {
      case 1: case 2: m = parts[0], dd = parts[1], y = parts[2]; break;
      case 10: case 12: y = parts[0], m = parts[1], dd = parts[2]; break;
      default: dd = parts[0], m = parts[1], y = parts[2]; break;
    }
    // Two-digit years turn at 50: 49 is 2049 and 50 is 1950.
    if (y < 100) y += y < 50 ? 2000 : 1900;
    // A day that does not exist, such as 31 February, becomes 0 here.
    return Value(day_number(y, m, dd));
  }
  if (kind == 't' && parse_time(p)) {
    int parts[3] = {0, 0, 0};
    int count = 0;
    for (size_t i = 0; i < typed.size() && count < 3;) {
      if (!is_digit(typed[i])) { ++i; continue; }
      parts[count++] = read_int(typed, i);
    }
    if (parse_time(p)->twelve_hours) {
      // "05:18PM": the hour of the 12-hour clock and the mark after the minutes.
      bool pm = typed.find_first_of("pP") != std::string::npos;
      bool marked = pm || typed.find_first_of("aA") != std::string::npos;
      if (count < 2 || parts[0] > 12 || (marked && parts[0] == 0)) return Value(int64_t{0});
      // The remainder turns 12 into 0 before the half day is added: 12:05AM is hour 0, 12:30PM is
      // 12 and 05:18PM is 17.
      if (marked) parts[0] = parts[0] % 12 + (pm ? 12 : 0);
      // This picture shows no seconds, so a third number in the text is ignored.
      parts[2] = 0;
    }
    if (count < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return Value(int64_t{0});
    return Value(((int64_t{parts[0]} * 60 + parts[1]) * 60 + parts[2]) * 100);
  }
  if ((kind == 'n' && parse_number(p)) || (kind == 'p' && parse_pattern(p))) {
    std::string plain;
    bool negative = false;
    for (char c : typed) {
      // In a number picture the minus may stand before or after the digits, and commas are
      // dropped: "1,234-" is read as 1234 and then negated.
      if (c == '-') negative = true;
      else if (c != ',' && c != ' ') plain += c;
    }
    double number = Value(plain).to_number();
    if (negative) number = -number;
    auto n = kind == 'n' ? parse_number(p) : std::nullopt;
    // Only a number picture without decimals gives an integer value; the limit keeps the cast
    // within int64_t. Anything else stays a double.
    if (n && n->decimals == 0 && number == std::trunc(number) && std::fabs(number) < 9e15)
      return Value(static_cast<int64_t>(number));
    return Value(number);
  }
  // Returns the text as it came, not the trimmed copy, because leading blanks may belong to it.
  return Value(std::string(text));
}

}  // namespace dara::rt
