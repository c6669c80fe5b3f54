/*
 * Builds report layouts out of plain values and looks things up in them. The free functions fill
 * in a Control or Band for one kind; Layout::add then numbers the controls and appends the band,
 * so a control gets its number only when its band joins the layout. Lookups walk the bands in
 * layout order and hand out pointers or references into the layout itself, so edits through them
 * change it in place. Rules that span groups, bands and controls are left to validate, which needs
 * the whole declaration.
 */
#include "platform/report/layout.h"

#include <set>
#include <stdexcept>

namespace dara::report {

Control label(std::string text, Rect at) {
  Control c;
  c.kind = ControlKind::text;
  c.text = std::move(text);
  c.at = at;
  return c;
}

Control field(std::function<Value()> value, std::string picture, Rect at) {
  Control c;
  c.kind = ControlKind::field;
  c.value = std::move(value);
  c.picture = std::move(picture);
  c.at = at;
  return c;
}

Control page_number(std::string picture, Rect at) {
  Control c;
  c.kind = ControlKind::page_number;
  c.picture = std::move(picture);
  c.at = at;
  return c;
}

Control count(std::string counted_band, std::string picture, Rect at) {
  Control c;
  c.kind = ControlKind::total;
  c.total = TotalKind::count;
  c.counted_band = std::move(counted_band);
  c.picture = std::move(picture);
  c.at = at;
  return c;
}

// Starts from count, so both totals take their band, picture and place the same way; only the kind
// and the value differ.
Control sum(std::function<Value()> value, std::string counted_band, std::string picture, Rect at) {
  Control c = count(std::move(counted_band), std::move(picture), at);
  c.total = TotalKind::sum;
  c.value = std::move(value);
  return c;
}

Control image(std::string path, Rect at) {
  Control c;
  c.kind = ControlKind::image;
  c.image_path = std::move(path);
  c.at = at;
  return c;
}

Control line(Rect at) {
  Control c;
  c.kind = ControlKind::line;
  c.at = at;
  return c;
}

Control box(Rect at) {
  Control c;
  c.kind = ControlKind::box;
  c.at = at;
  return c;
}

namespace {

Band make_band(BandKind kind, std::string name, std::string group, int height,
               std::vector<Control> controls) {
  Band b;
  b.kind = kind;
  b.name = std::move(name);
  b.group = std::move(group);
  b.height = height;
  b.controls = std::move(controls);
  return b;
}

// Words for the exception messages; the last return covers a value outside the enumerators.
const char* kind_name(BandKind kind) {
  switch (kind) {
    case BandKind::page_header: return "page header";
    case BandKind::group_header: return "group header";
    case BandKind::detail: return "detail";
    case BandKind::group_footer: return "group footer";
    case BandKind::page_footer: return "page footer";
  }
  return "band";
}

}  // namespace

Band page_header(int height, std::vector<Control> controls) {
  return make_band(BandKind::page_header, "page header", {}, height, std::move(controls));
}

Band page_footer(int height, std::vector<Control> controls) {
  return make_band(BandKind::page_footer, "page footer", {}, height, std::move(controls));
}

Band detail(std::string name, int height, std::vector<Control> controls) {
  return make_band(BandKind::detail, std::move(name), {}, height, std::move(controls));
}

Band group_header(std::string group, int height, std::vector<Control> controls) {
  // Built before `group` is moved from below: "region" gives the name "region header".
  std::string name = group + " header";
  return make_band(BandKind::group_header, std::move(name), std::move(group), height,
                   std::move(controls));
}

Band group_footer(std::string group, int height, std::vector<Control> controls) {
  std::string name = group + " footer";
  return make_band(BandKind::group_footer, std::move(name), std::move(group), height,
                   std::move(controls));
}

// Accepts any name and value; empty or repeated names and a missing break value come to light in
// validate.
Layout& Layout::add_group(std::string name, std::function<Value()> break_value) {
  groups.push_back({std::move(name), std::move(break_value)});
  return *this;
}

Layout& Layout::add(Band band) {
  // Taken before the push, or the band's own controls would be counted twice. With 3 controls
  // already in the layout, the new band's first one becomes 4.
  int next = control_count() + 1;
  for (Control& c : band.controls) c.number = next++;
  bands.push_back(std::move(band));
  return *this;
}

// An empty name matches the first band of the kind. The pointer goes into `bands`, so a later add
// that reallocates the vector leaves it dangling.
Band* Layout::find(BandKind kind, std::string_view name) {
  for (Band& b : bands) {
    if (b.kind != kind) continue;
    // Group bands are looked up by their group, "region", and not by their built name, "region
    // header".
    bool grouped = kind == BandKind::group_header || kind == BandKind::group_footer;
    if (name.empty() || (grouped ? b.group == name : b.name == name)) return &b;
  }
  return nullptr;
}

// Turns find's nullptr into an exception. An empty name still gets the first band of the kind, and
// throws only if there is none.
static Band& must_find(Layout& layout, BandKind kind, std::string_view name) {
  if (Band* b = layout.find(kind, name)) return *b;
  throw std::invalid_argument(std::string("the layout has no ") + kind_name(kind) + " \"" +
                              std::string(name) + "\"");
}

Band& Layout::detail(std::string_view name) { return must_find(*this, BandKind::detail, name); }
Band& Layout::group_header(std::string_view group) {
  return must_find(*this, BandKind::group_header, group);
}
Band& Layout::group_footer(std::string_view group) {
  return must_find(*this, BandKind::group_footer, group);
}

int Layout::control_count() const {
  size_t n = 0;
  for (const Band& b : bands) n += b.controls.size();
  return static_cast<int>(n);
}

// Counts positions and doesn't read Control::number; the two agree as long as controls enter
// through add and the vectors aren't reordered or resized. With bands of 3 and 2 controls, number
// 4 passes the first band, `first` becomes 4, and index 0 of the second is returned.
Control& Layout::control(int number) {
  int first = 1;
  for (Band& b : bands) {
    int count_here = static_cast<int>(b.controls.size());
    if (number >= first && number < first + count_here) return b.controls[number - first];
    first += count_here;
  }
  throw std::out_of_range("the layout has no control " + std::to_string(number));
}

// An empty name finds nothing, since unnamed controls all carry one. Of several controls with the
// same name, the first in layout order wins.
Control* Layout::find_control(std::string_view name) {
  for (Band& b : bands)
    for (Control& c : b.controls)
      if (!name.empty() && c.name == name) return &c;
  return nullptr;
}

// Gives each control present now a font of its own, which takes the place of default_font; bands
// added later keep what they bring.
void Layout::set_font_all(const Font& font) {
  for (Band& b : bands)
    for (Control& c : b.controls) c.font = font;
}

void Layout::set_image(std::string_view control_name, std::string path) {
  Control* c = find_control(control_name);
  if (!c || c->kind != ControlKind::image)
    throw std::invalid_argument("the layout has no image \"" + std::string(control_name) + "\"");
  c->image_path = std::move(path);
}

// Throws at the first broken rule. Bands get a pass of their own before the controls, because a
// total may count a band that stands later in the layout.
void Layout::validate() const {
  auto fail = [](const std::string& what) { throw std::invalid_argument("report layout: " + what); };
  std::set<std::string> group_names;
  for (const Group& g : groups) {
    // insert gives false in `second` for a name already there, so one test covers empty and
    // repeated names.
    if (g.name.empty() || !group_names.insert(g.name).second)
      fail("group names must be given and unique (\"" + g.name + "\")");
    if (!g.break_value) fail("group \"" + g.name + "\" has no break value");
  }
  std::set<std::string> band_names;
  std::set<std::pair<BandKind, std::string>> seen;
  for (const Band& b : bands) {
    if (b.height < 0) fail("band \"" + b.name + "\" has a negative height");
    bool grouped = b.kind == BandKind::group_header || b.kind == BandKind::group_footer;
    if (grouped && !group_names.count(b.group))
      fail("band \"" + b.name + "\" belongs to no declared group");
    // The key is the group for group bands, the name for details and "" for page bands. A second
    // page header therefore repeats {page_header, ""} and fails, while the header and footer of
    // one group differ in kind and pass.
    if (!seen.insert({b.kind, grouped ? b.group : b.kind == BandKind::detail ? b.name : ""}).second)
      fail(std::string("two bands of kind ") + kind_name(b.kind) + " named \"" + b.name + "\"");
    if (b.kind == BandKind::detail && b.name.empty()) fail("a detail band needs a name");
    band_names.insert(b.name);
  }
  for (const Band& b : bands)
    for (const Control& c : b.controls) {
      std::string where = "control " + std::to_string(c.number) + " of \"" + b.name + "\"";
      if (c.kind == ControlKind::field && !c.value) fail(where + " shows no value");
      if (c.kind != ControlKind::total) continue;
      if (c.total == TotalKind::sum && !c.value) fail(where + " sums no value");
      // band_names holds bands of all kinds, so a total may also count, say, "region footer".
      if (!c.counted_band.empty() && !band_names.count(c.counted_band))
        fail(where + " counts the unknown band \"" + c.counted_band + "\"");
      // reset_group matters only with ResetOn::group; for the other resets it may hold anything.
      if (c.reset == ResetOn::group && !group_names.count(c.reset_group))
        fail(where + " is reset by the unknown group \"" + c.reset_group + "\"");
    }
}

}  // namespace dara::report
