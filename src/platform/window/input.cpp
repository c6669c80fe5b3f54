/*
 * Reads typed text into a Value, choosing the rules by the picture's first letter, in either case
 * and after an optional '@'. The runtime's deformatting gives 0 for a date or time it cannot read,
 * so read_typed checks the text again to tell a refusal, nullopt, from a real 0. Blank dates and
 * times return 0 before that check.
 */
#include "platform/window/input.h"

#include <cctype>

#include "platform/runtime/datetime.h"
#include "platform/runtime/picture.h"

namespace dara::window {
namespace {

bool blank(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

bool has_nonzero_digit(std::string_view s) { return s.find_first_of("123456789") != std::string_view::npos; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<Value> read_typed(std::string_view picture, std::string_view typed) {
  std::string_view p = !picture.empty() && picture[0] == '@' ? picture.substr(1) : picture;
  char kind = p.empty() ? '\0' : static_cast<char>(std::tolower(static_cast<unsigned char>(p[0])));
  switch (kind) {
    case 's': {
      int width = rt::picture_width(picture);
      if (width > 0 && typed.size() > static_cast<size_t>(width)) typed = typed.substr(0, width);
      return Value(typed);
    }
    case 'd': {
      if (blank(typed)) return Value(0);
      std::string_view t = trimmed(typed);
      // Text of this shape that parse_iso_date rejects falls through to the picture's own reading.
      if (t.size() == 10 && t[4] == '-' && t[7] == '-')  // yyyy-mm-dd, whatever the picture
        if (auto day = rt::parse_iso_date(t)) return Value(*day);
      Value day = rt::deformat_picture(picture, typed);
      if (day.to_int() == 0) return std::nullopt;  // no day is 0: the text is no valid date
      return day;
    }
    case 't': {
      if (blank(typed)) return Value(0);
      Value time = rt::deformat_picture(picture, typed);
      // "00:00" has a '0' and no digit from 1 to 9, so its 0 stands; "24:00" is refused for its 2
      // and 4, "noon" for having no '0'.
      if (time.to_int() == 0 && (has_nonzero_digit(typed) || typed.find('0') == std::string_view::npos))
        return std::nullopt;  // only midnight reads as 0
      return time;
    }
    case 'n':
      // Tests characters, not their order: "12-" passes, "12abc" stops here.
      if (trimmed(typed).find_first_not_of("0123456789,.-+ ") != std::string_view::npos) return std::nullopt;
      return rt::deformat_picture(picture, typed);
    default:
      return rt::deformat_picture(picture, typed);
  }
}

}  // namespace dara::window
