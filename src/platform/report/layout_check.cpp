#include "platform/report/layout_check.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>

#include "platform/report/render.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/picture.h"

namespace dara::report {

namespace {

constexpr std::string_view kDigits = "0123456789";

// The advance of one character in `font`, measured once a font and character in each thread: a
// layout asks for the widest of the same hundreds of characters for every text field against every
// control of its band, and a width is a pure function of the font and the character.
double char_advance(const Font& font, unsigned char c) {
  struct Measured {
    Font font;
    std::array<double, 256> advance;  // NaN until measured
  };
  thread_local std::vector<Measured> fonts;
  auto it = std::find_if(fonts.begin(), fonts.end(), [&](const Measured& m) { return m.font == font; });
  if (it == fonts.end()) {
    fonts.push_back({font, {}});
    fonts.back().advance.fill(std::numeric_limits<double>::quiet_NaN());
    it = fonts.end() - 1;
  }
  double& advance = it->advance[c];
  if (std::isnan(advance)) {
    const char ch = static_cast<char>(c);
    advance = text_advance(font, std::string_view(&ch, 1));
  }
  return advance;
}

double widest_of(const Font& font, std::string_view chars) {
  double widest = 0;
  for (char c : chars) widest = std::max(widest, char_advance(font, static_cast<unsigned char>(c)));
  return widest;
}

// Every character a text may hold: the printable ones of Windows-1252.
std::string printable() {
  std::string chars;
  for (int c = 0x20; c <= 0xFF; ++c)
    if (c != 0x7F && c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D) chars += static_cast<char>(c);
  return chars;
}

char picture_kind(std::string_view picture) {
  if (!picture.empty() && picture[0] == '@') picture.remove_prefix(1);
  return picture.empty() ? '\0' : static_cast<char>(std::tolower(static_cast<unsigned char>(picture[0])));
}

// The widest of the texts `picture` gives for `samples`, each digit counted as the widest digit.
double widest_sample(const Font& font, std::string_view picture, std::initializer_list<Value> samples) {
  const double digit = widest_of(font, kDigits);
  double widest = 0;
  for (const Value& v : samples) {
    double width = 0;
    std::string others;
    for (char c : rt::format_picture(picture, v)) {
      if (c >= '0' && c <= '9') width += digit;
      else others += c;
    }
    widest = std::max(widest, width + text_advance(font, others));
  }
  return widest;
}

// The widest text a figure control can print: a number, a date, a time or a page number.
double widest_figure(const Control& c, const Font& font) {
  const int width = rt::picture_width(c.picture);
  switch (picture_kind(c.picture)) {
    case 'd':
      return widest_sample(font, c.picture, {Value(rt::day_number(2028, 12, 28))});
    case 't':
      return widest_sample(font, c.picture, {Value(int64_t{1 * 360000 + 5800}), Value(int64_t{13 * 360000 + 5800})});
    case 'p': {
      std::string eights;
      for (char ch : c.picture) if (ch == '#' || ch == '<') eights += '8';
      return widest_sample(font, c.picture, {Value(int64_t{std::stoll(eights.empty() ? "0" : eights)})});
    }
    default:
      // A number, or a count shown under a text picture: digits and its sign (the "#" that fills
      // the picture for a number too wide may be cut: it reads as no figure either way).
      return width * widest_of(font, "0123456789-");
  }
}

bool is_figure(const Control& c) {
  if (c.kind == ControlKind::page_number || c.kind == ControlKind::total) return true;
  const char kind = picture_kind(c.picture);
  return c.kind == ControlKind::field && (kind == 'n' || kind == 'd' || kind == 't' || kind == 'p');
}

Span placed(const Control& c, double width) {
  const double left = c.at.x, right = c.at.x + c.at.w;
  switch (c.align) {
    case Align::left: return {left, left + width};
    case Align::right: return {right - width, right};
    case Align::center: return {(left + right - width) / 2, (left + right + width) / 2};
  }
  return {left, right};
}

bool prints_text(const Control& c) {
  return c.kind == ControlKind::text || c.kind == ControlKind::field || c.kind == ControlKind::page_number ||
         c.kind == ControlKind::total;
}

std::string describe(const Control& c, Span s) {
  char where[64];
  std::snprintf(where, sizeof where, " [%.0f, %.0f] at y %d to %d", s.left, s.right, c.at.y, c.at.y + c.at.h);
  std::string what = "control " + std::to_string(c.number);
  if (c.kind == ControlKind::text) what += " \"" + c.text + "\"";
  else if (!c.name.empty()) what += " " + c.name;
  if (!c.picture.empty()) what += " " + c.picture;
  return what + where;
}

bool is_text_picture(const Control& c) { return c.kind == ControlKind::field && !is_figure(c); }

// Whether two controls print on one line: the lines their texts take meet. A text takes its font's
// size from its box's top (within the box), so boxes taller than their text may be stacked closer.
bool one_line(const Layout& layout, const Control& a, const Control& b) {
  auto bottom = [&](const Control& c) {
    const Font& font = c.font ? *c.font : layout.default_font;
    return c.at.y + std::clamp(static_cast<int>(font.points * 1000 / 72), 1, std::max(c.at.h, 1));
  };
  return a.at.y < bottom(b) && b.at.y < bottom(a);
}

}  // namespace

void fit_text_boxes(Layout& layout) {
  constexpr int kGap = 30;  // between a cut text and the next control
  for (Band& b : layout.bands) {
    for (Control& c : b.controls)
      if (c.kind == ControlKind::text && c.align == Align::left && !c.text.empty())
        c.at.w = static_cast<int>(std::ceil(text_advance(c.font ? *c.font : layout.default_font, c.text))) + 10;
    for (Control& c : b.controls) {
      if (!is_text_picture(c) || c.align != Align::left) continue;
      int right = c.at.x + c.at.w;
      for (const Control& next : b.controls) {
        if (&next == &c || !prints_text(next)) continue;
        const Span s = control_span(next, next.font ? *next.font : layout.default_font);
        if (one_line(layout, c, next) && s.left > c.at.x && s.left - kGap < right) right = static_cast<int>(s.left) - kGap;
      }
      c.at.w = std::max(right - c.at.x, 0);
    }
  }
}

Span control_span(const Control& c, const Font& font) {
  if (c.kind == ControlKind::text) return {double(c.at.x), double(c.at.x + c.at.w)};
  if (is_figure(c)) return placed(c, widest_figure(c, font));
  // A text picture, or a picture that shows the value's text: cut at the box.
  static const std::string any = printable();
  const int width = rt::picture_width(c.picture);
  const double widest = width > 0 ? width * widest_of(font, any) : c.at.w;
  return placed(c, std::min<double>(widest, c.at.w));
}

std::vector<std::string> layout_faults(const Layout& layout) {
  std::vector<std::string> faults;
  for (const Band& b : layout.bands) {
    const std::string band = "band '" + (b.name.empty() ? b.group : b.name) + "': ";
    std::vector<std::pair<const Control*, Span>> spans;
    for (const Control& c : b.controls) {
      if (!prints_text(c)) continue;
      const Font& font = c.font ? *c.font : layout.default_font;
      const Span s = control_span(c, font);
      spans.emplace_back(&c, s);
      if (c.kind == ControlKind::text && c.at.w > 0 && text_advance(font, c.text) > c.at.w)
        faults.push_back(band + describe(c, s) + " is narrower than its text");
      if (is_figure(c) && (s.left < c.at.x - 0.5 || s.right > c.at.x + c.at.w + 0.5))
        faults.push_back(band + describe(c, s) + " does not hold its widest figure in its box of " +
                         std::to_string(c.at.w));
    }
    for (size_t i = 0; i < spans.size(); ++i)
      for (size_t j = i + 1; j < spans.size(); ++j) {
        const Control& a = *spans[i].first;
        const Control& z = *spans[j].first;
        const Span sa = spans[i].second, sz = spans[j].second;
        if (one_line(layout, a, z) && sa.left < sz.right && sz.left < sa.right)
          faults.push_back(band + describe(a, sa) + " overlaps " + describe(z, sz));
      }
  }
  return faults;
}

}  // namespace dara::report
