#pragma once
// A report layout declared in C++: paper, report area, bands and their controls.
// Every position and size is in thousandths of an inch.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/value.h"

namespace dara::report {

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

struct Color {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Color&) const = default;
  // The settings keep colours as the system's colour references: 0x00BBGGRR.
  static Color from_colorref(uint32_t bgr) {
    return {uint8_t(bgr & 0xFF), uint8_t((bgr >> 8) & 0xFF), uint8_t((bgr >> 16) & 0xFF)};
  }
  uint32_t colorref() const { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }
};

struct Font {
  static constexpr int regular = 400;
  static constexpr int bold = 700;

  std::string typeface = "Arial";
  int points = 8;
  int weight = regular;  // 100..900, as the metafile's fonts weigh them
  bool italic = false;
  bool underline = false;
  Color color{};
  int charset = 0;  // 0: ANSI (Windows-1252); 1: the system's default set
  // The numbers first: fonts of one page mostly differ in them, and they cost less to compare.
  bool operator==(const Font& o) const {
    return points == o.points && weight == o.weight && italic == o.italic && underline == o.underline &&
           color == o.color && charset == o.charset && typeface == o.typeface;
  }
};

enum class Align { left, center, right };

enum class ControlKind { text, field, page_number, total, image, line, box };
enum class TotalKind { count, sum };
enum class ResetOn { never, group, page };

struct Control {
  ControlKind kind = ControlKind::text;
  int number = 0;        // 1.. in layout order; given by Layout::add
  std::string name;      // optional equate ("?Image1") for run-time access
  Rect at;               // inside the band
  Align align = Align::left;
  std::optional<Font> font;  // none: the layout's default font

  std::string text;                 // text: the constant shown
  std::function<Value()> value;     // field: what it shows; sum: what each counted print adds
  std::string picture;              // field, page number, total

  TotalKind total = TotalKind::count;
  std::string counted_band;         // total: the band whose prints it counts (empty: every detail)
  ResetOn reset = ResetOn::never;
  std::string reset_group;          // the group whose break restarts it

  // field of a footer: shows its value as it is when the footer prints, not as it stood at the
  // last detail printed before it (a running total that already counts the line whose overflow
  // printed the footer)
  bool when_printed = false;

  std::string image_path;           // image: file shown; may be empty
  int pen_width = 10;               // line, box
  Color pen_color{};
  std::optional<Color> fill;        // box

  Control named(std::string equate) && {
    name = std::move(equate);
    return std::move(*this);
  }
  Control aligned(Align a) && {
    align = a;
    return std::move(*this);
  }
  Control with_font(Font f) && {
    font = std::move(f);
    return std::move(*this);
  }
  Control shown_when_printed() && {
    when_printed = true;
    return std::move(*this);
  }
  Control reset_on_page() && {
    reset = ResetOn::page;
    return std::move(*this);
  }
  Control reset_on_group(std::string group) && {
    reset = ResetOn::group;
    reset_group = std::move(group);
    return std::move(*this);
  }
};

Control label(std::string text, Rect at);
Control field(std::function<Value()> value, std::string picture, Rect at);
Control page_number(std::string picture, Rect at);
// Counts the prints of `counted_band` (every detail band when empty); never reset unless told.
Control count(std::string counted_band, std::string picture, Rect at);
Control sum(std::function<Value()> value, std::string counted_band, std::string picture, Rect at);
Control image(std::string path, Rect at);
Control line(Rect at);  // from (x, y) to (x + w, y + h)
Control box(Rect at);

enum class BandKind { page_header, group_header, detail, group_footer, page_footer };

struct Band {
  BandKind kind = BandKind::detail;
  std::string name;    // detail: what print() asks for; every band: what the trace shows
  std::string group;   // group header and footer: the group they belong to
  int height = 0;
  std::optional<Point> position;  // page header and footer: a fixed place on the page
  bool page_break_before = false;
  bool page_break_after = false;
  // A detail outside the groups (a closing totals band): printing it closes the open groups.
  bool outside_groups = false;
  std::vector<Control> controls;

  Band at(Point p) && {
    position = p;
    return std::move(*this);
  }
  Band break_before() && {
    page_break_before = true;
    return std::move(*this);
  }
  Band break_after() && {
    page_break_after = true;
    return std::move(*this);
  }
  Band outside_of_groups() && {
    outside_groups = true;
    return std::move(*this);
  }
};

Band page_header(int height, std::vector<Control> controls);
Band page_footer(int height, std::vector<Control> controls);
Band detail(std::string name, int height, std::vector<Control> controls);
Band group_header(std::string group, int height, std::vector<Control> controls);
Band group_footer(std::string group, int height, std::vector<Control> controls);

// A group breaks when its value changes between two detail prints.
struct Group {
  std::string name;
  std::function<Value()> break_value;
};

struct Layout {
  int paper_width = 8500;
  int paper_height = 11000;
  Rect area{0, 0, 8500, 11000};  // where the header, the details and the footer go
  bool landscape = false;         // the paper turned: the page is paper_height wide
  Font default_font;              // Arial 8
  std::vector<Group> groups;      // outermost first
  std::vector<Band> bands;        // layout order: control numbers follow it

  Layout& add_group(std::string name, std::function<Value()> break_value);
  Layout& add(Band band);  // numbers the band's controls after those already there

  int page_width() const { return landscape ? paper_height : paper_width; }
  int page_height() const { return landscape ? paper_width : paper_height; }

  // Band lookups throw std::invalid_argument when the band is not in the layout.
  Band& detail(std::string_view name);
  Band& group_header(std::string_view group);
  Band& group_footer(std::string_view group);
  Band* find(BandKind kind, std::string_view name = {});

  int control_count() const;
  Control& control(int number);  // 1..control_count(); throws std::out_of_range
  Control* find_control(std::string_view name);
  void set_font_all(const Font& font);  // every control from 1 to the last
  void set_image(std::string_view control_name, std::string path);

  // Checks the declaration (bands of known groups, unique names, known counted bands and
  // reset groups); throws std::invalid_argument saying what is wrong.
  void validate() const;
};

}  // namespace dara::report
