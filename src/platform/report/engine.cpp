#include "platform/report/engine.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/report/held_value.h"
#include "platform/report/render.h"
#include "platform/report/wmf.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"

namespace dara::report {
namespace {

// N of a text picture "@sN" (the "@" may be left out, the "s" may be a capital), as the picture
// formatting reads it; -1 for any other picture.
int text_picture_width(std::string_view picture) {
  if (!picture.empty() && picture[0] == '@') picture.remove_prefix(1);
  if (picture.size() < 2 || (picture[0] != 's' && picture[0] != 'S')) return -1;
  int width = 0;
  for (char ch : picture.substr(1)) {
    if (ch < '0' || ch > '9' || width > 100000) return -1;  // a width past any page: formatted as ever
    width = width * 10 + (ch - '0');
  }
  return width;
}

// What a text picture of `width` shows of `text`, as shown() gives it: the text cut to the width,
// without the blanks on its right.
std::string_view fitted(std::string_view text, int width) {
  text = text.substr(0, static_cast<size_t>(width));
  const size_t kept = text.find_last_not_of(' ');
  return text.substr(0, kept == std::string_view::npos ? 0 : kept + 1);
}

// Whether a control's picture is the one kept for it: pictures are a few bytes and mostly the same,
// so compared here rather than through a call.
bool same_picture(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// `text` without the blanks (spaces only) on its right, as rt::clip cuts it.
std::string_view without_right_blanks(std::string_view text) {
  return text.substr(0, text.find_last_not_of(' ') + 1);  // npos + 1 is 0: blanks give ""
}

// "PAGE0001.wmf" and its model "PAGE0001.page", as this engine names them.
bool is_page_file_name(const std::string& name) {
  if (name.compare(0, 4, "PAGE") != 0) return false;
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot < 4 + 4) return false;
  const std::string ext = name.substr(dot);
  if (ext != ".wmf" && ext != ".page") return false;
  return std::all_of(name.begin() + 4, name.begin() + static_cast<long>(dot),
                     [](unsigned char ch) { return std::isdigit(ch); });
}

}  // namespace

void Engine::open(Layout layout, std::filesystem::path page_dir) {
  layout.validate();
  *this = Engine{};
  layout_ = std::move(layout);
  dir_ = std::move(page_dir);
  std::filesystem::create_directories(dir_);
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    if (entry.is_regular_file() && is_page_file_name(entry.path().filename().string()))
      std::filesystem::remove(entry.path());
  files_ = PageFiles(std::make_shared<PageSpool>(dir_));

  const size_t groups = layout_.groups.size();
  group_headers_.assign(groups, std::nullopt);
  group_footers_.assign(groups, std::nullopt);
  auto group_level = [&](const std::string& name) {
    for (size_t g = 0; g < groups; ++g)
      if (layout_.groups[g].name == name) return g;
    return groups;  // validate() has ruled this out
  };
  for (size_t i = 0; i < layout_.bands.size(); ++i) {
    const Band& b = layout_.bands[i];
    switch (b.kind) {
      case BandKind::page_header: page_header_ = i; break;
      case BandKind::page_footer: page_footer_ = i; break;
      case BandKind::detail: details_[b.name] = i; break;
      case BandKind::group_header: group_headers_[group_level(b.group)] = i; break;
      case BandKind::group_footer: group_footers_[group_level(b.group)] = i; break;
    }
    for (size_t c = 0; c < b.controls.size(); ++c)
      if (b.controls[c].kind == ControlKind::total) totals_.push_back({i, c});
  }
  total_values_.assign(totals_.size(), 0.0);
  // Which totals each band's prints count, found once: the bands and the totals' counted bands
  // do not change while the report prints.
  counted_by_.assign(layout_.bands.size(), {});
  for (size_t i = 0; i < layout_.bands.size(); ++i) {
    const Band& printed = layout_.bands[i];
    for (size_t t = 0; t < totals_.size(); ++t) {
      const Control& c = band(totals_[t].band).controls[totals_[t].control];
      if (c.counted_band.empty() ? printed.kind == BandKind::detail : c.counted_band == printed.name)
        counted_by_[i].push_back(t);
    }
  }
  snapshots_.assign(layout_.bands.size(), {});
  shown_.resize(layout_.bands.size());
  for (size_t i = 0; i < layout_.bands.size(); ++i) {
    const std::vector<Control>& controls = layout_.bands[i].controls;
    shown_[i].resize(controls.size());
    for (size_t c = 0; c < controls.size(); ++c) {
      if (const auto* held = controls[c].value.target<HeldValue>()) shown_[i][c].held = held->source.get();
      shown_[i][c].picture = controls[c].picture;
      shown_[i][c].text_width = text_picture_width(controls[c].picture);
      shown_[i][c].parsed = rt::Picture(controls[c].picture);
    }
  }
  for (size_t t = 0; t < totals_.size(); ++t) shown_[totals_[t].band][totals_[t].control].total = t;
  snapshot_taken_.assign(layout_.bands.size(), false);
  for (const Group& g : layout_.groups) {
    const auto* held = g.break_value.target<HeldValue>();
    break_held_.push_back(held ? held->source.get() : nullptr);
  }
  open_ = true;
}

void Engine::require_printing(const char* what) const {
  if (!open_) throw std::logic_error(std::string("report: ") + what + " before open");
  if (ended_) throw std::logic_error(std::string("report: ") + what + " after end_report");
}

void Engine::print(std::string_view detail_name) {
  require_printing("print");
  // Most reports print one detail band over and over: the last one found is kept.
  if (!last_detail_ || band(*last_detail_).name != detail_name) {
    auto it = details_.find(detail_name);
    if (it == details_.end())
      throw std::invalid_argument("report: no detail band \"" + std::string(detail_name) + "\"");
    last_detail_ = it->second;
  }
  const size_t detail_index = *last_detail_;
  const Band& detail = band(detail_index);
  const size_t levels = layout_.groups.size();

  size_t first_header = levels;  // none to print
  if (detail.outside_groups) {
    if (groups_open_) close_groups(0);
  } else if (levels > 0) {
    const size_t broken = read_breaks();
    if (!groups_open_) {
      first_header = 0;
    } else {
      first_header = broken;
      if (first_header < levels) close_groups(first_header);
    }
    // The values just read become the last ones; the last ones' room takes the next print's.
    break_values_.swap(break_now_);
    groups_open_ = true;
  }

  // Group headers stay on the page of the detail they open.
  int needed = detail.height;
  bool break_before = detail.page_break_before;
  for (size_t g = first_header; g < levels; ++g)
    if (group_headers_[g]) {
      needed += band(*group_headers_[g]).height;
      break_before = break_before || band(*group_headers_[g]).page_break_before;
    }
  ensure_room(needed, break_before);
  for (size_t g = first_header; g < levels; ++g)
    if (group_headers_[g]) {
      place_flow(*group_headers_[g], false, false);
      if (band(*group_headers_[g]).page_break_after) end_page();
    }
  place_flow(detail_index, false, false);
  take_snapshots(!detail.outside_groups);
  if (detail.page_break_after) end_page();
}

void Engine::end_page() {
  if (!open_ || !on_page_) return;
  if (page_footer_) {
    const Band& footer = band(*page_footer_);
    count_print(*page_footer_);
    draw(*page_footer_, footer.position.value_or(Point{layout_.area.x, flow_bottom_}), true);
  }
  // The list names page n by its place, so pages must end in their numbers' order.
  if (page_number_ != page_count() + 1) throw std::logic_error("report page ended out of order");
  on_page_ = false;
  files_.spool()->end_page();
  if (trace::enabled()) trace::emit("page", {{"page", page_number_}, {"file", PageFiles::path_of(dir_, page_number_)}});
  files_.add();
}

void Engine::end_report() {
  require_printing("end_report");
  if (groups_open_) close_groups(0);
  if (!on_page_ && page_number_ == 0) begin_page();
  end_page();
  ended_ = true;
  // Pages that could not be written fail the report here at the latest, not when first read.
  files_.spool()->written();
}

void Engine::begin_page() {
  ++page_number_;
  for (size_t t = 0; t < totals_.size(); ++t)
    if (band(totals_[t].band).controls[totals_[t].control].reset == ResetOn::page)
      total_values_[t] = 0;
  page_.begin(files_.spool()->begin_page(), page_number_, layout_.page_width(), layout_.page_height(),
              layout_.landscape);
  on_page_ = true;
  cursor_y_ = layout_.area.y;
  flow_bottom_ = layout_.area.y + layout_.area.h;
  page_has_flow_ = false;
  if (page_footer_ && !band(*page_footer_).position) flow_bottom_ -= band(*page_footer_).height;
  if (page_header_) {
    const Band& header = band(*page_header_);
    count_print(*page_header_);
    draw(*page_header_, header.position.value_or(Point{layout_.area.x, cursor_y_}), false);
    if (!header.position) cursor_y_ += header.height;
  }
}

void Engine::ensure_room(int height, bool break_before) {
  if (!on_page_) {
    begin_page();
  } else if (break_before && page_has_flow_) {
    end_page();
    begin_page();
  }
  // A band taller than an empty page still goes on it, overflowing, rather than never printing.
  if (page_has_flow_ && cursor_y_ + height > flow_bottom_) {
    end_page();
    begin_page();
  }
}

void Engine::place_flow(size_t band_index, bool from_snapshot, bool check_break_before) {
  const Band& b = band(band_index);
  ensure_room(b.height, check_break_before && b.page_break_before);
  count_print(band_index);
  draw(band_index, Point{layout_.area.x, cursor_y_}, from_snapshot);
  cursor_y_ += b.height;
  page_has_flow_ = true;
}

void Engine::count_print(size_t band_index) {
  for (size_t t : counted_by_[band_index]) {
    const Control& c = band(totals_[t].band).controls[totals_[t].control];
    if (c.total == TotalKind::count) {
      total_values_[t] += 1.0;
    } else if (const ValueSource* held = shown_[totals_[t].band][totals_[t].control].held) {
      total_values_[t] += held->held().to_number();
    } else {
      total_values_[t] += c.value().to_number();
    }
  }
}

void Engine::close_groups(size_t from_level) {
  for (size_t g = layout_.groups.size(); g-- > from_level;) {
    if (group_footers_[g]) {
      place_flow(*group_footers_[g], true, true);
      if (band(*group_footers_[g]).page_break_after) end_page();
    }
    for (size_t t = 0; t < totals_.size(); ++t) {
      const Control& c = band(totals_[t].band).controls[totals_[t].control];
      if (c.reset == ResetOn::group && c.reset_group == layout_.groups[g].name) total_values_[t] = 0;
    }
  }
  groups_open_ = from_level > 0;
}

void Engine::take_snapshots(bool grouped) {
  // The values are kept in the room of the last ones (a held text copied there, a made one moved
  // in); their texts are made when the footer prints.
  auto take = [&](size_t band_index) {
    std::vector<Kept>& kept = snapshots_[band_index];
    size_t field_number = 0;
    const std::vector<Control>& controls = band(band_index).controls;
    for (size_t i = 0; i < controls.size(); ++i) {
      const Control& c = controls[i];
      if (c.kind != ControlKind::field) continue;
      if (field_number == kept.size()) kept.emplace_back();
      Kept& k = kept[field_number++];
      if (const ValueSource* held = shown_[band_index][i].held) {
        const Value& value = held->held();
        if (value.is_text()) k.value.text_to_fill() = value.text();
        else k.value = value;
      } else {
        k.value = c.value();
      }
      if (!same_picture(k.picture, c.picture)) k.picture = c.picture;
    }
    snapshot_taken_[band_index] = true;
  };
  if (page_footer_) take(*page_footer_);
  if (grouped)
    for (const auto& footer : group_footers_)
      if (footer) take(*footer);
}

void Engine::draw(size_t band_index, Point origin, bool from_snapshot) {
  const Band& b = band(band_index);
  const bool use_snapshot = from_snapshot && snapshot_taken_[band_index];
  const std::vector<Kept>& snapshot = snapshots_[band_index];
  const bool tracing = trace::enabled();
  nlohmann::json values;  // the band's texts, only while tracing
  size_t field_number = 0;
  Value value;  // a field's value when it is not read where it is held
  // Fonts may have changed in place since the last band.
  page_.forget_font_places();

  for (size_t i = 0; i < b.controls.size(); ++i) {
    const Control& c = b.controls[i];
    const Rect at{origin.x + c.at.x, origin.y + c.at.y, c.at.w, c.at.h};
    const Font& font = c.font ? *c.font : layout_.default_font;
    std::optional<std::string_view> value_text;
    switch (c.kind) {
      case ControlKind::text:
        page_.text(shown_[band_index][i].place, at, c.align, font, c.text);
        break;
      case ControlKind::field:
        if (use_snapshot && !c.when_printed) {
          const Kept& k = snapshot.at(field_number);
          value_text = shown_as(band_index, i, k.picture, k.value);
        } else {
          value_text = shown_as(band_index, i, c.picture, value_of(band_index, i, value));
        }
        ++field_number;
        break;
      case ControlKind::page_number:
        value_text = formatted(band_index, i, c.picture, Value(page_number_));
        break;
      case ControlKind::total: {
        const size_t t = shown_[band_index][i].total;
        Value total = c.total == TotalKind::count ? Value(static_cast<int64_t>(total_values_[t]))
                                                  : Value(total_values_[t]);
        value_text = formatted(band_index, i, c.picture, total);
        break;
      }
      case ControlKind::image:
        if (!c.image_path.empty()) page_.add(ImageOp{at, c.image_path});
        break;
      case ControlKind::line:
        page_.add(LineOp{{at.x, at.y}, {at.x + at.w, at.y + at.h}, c.pen_width, c.pen_color});
        break;
      case ControlKind::box:
        page_.add(BoxOp{at, c.pen_width, c.pen_color, c.fill});
        break;
    }
    if (value_text) {
      if (tracing) values.push_back(trace::text(*value_text));
      page_.text(shown_[band_index][i].place, at, c.align, font, *value_text);
    }
  }
  if (tracing) {
    if (values.is_null()) values = nlohmann::json::array();
    trace::emit("band", {{"band", trace::text(b.name)}, {"page", page_number_}, {"values", std::move(values)}});
  }
}

const Value& Engine::value_of(size_t band_index, size_t control, Value& made) {
  if (const ValueSource* held = shown_[band_index][control].held) return held->held();
  made = band(band_index).controls[control].value();
  return made;
}

Engine::ShownText& Engine::shown_text(size_t band_index, size_t control, const std::string& picture) {
  ShownText& last = shown_[band_index][control];
  if (!same_picture(last.picture, picture)) {  // changed in the layout since the last print
    last.picture = picture;
    last.text_width = text_picture_width(picture);
    last.parsed = rt::Picture(picture);
    last.cached = false;
  }
  return last;
}

std::string_view Engine::formatted(size_t band_index, size_t control, const std::string& picture, const Value& value) {
  ShownText& last = shown_text(band_index, control, picture);
  last.parsed.format_into(value, last.text);
  return without_right_blanks(last.text);
}

std::string_view Engine::shown_as(size_t band_index, size_t control, const std::string& picture, const Value& value) {
  ShownText& last = shown_text(band_index, control, picture);
  // A text under a text picture, the most common field, is the part of it that fits: no copy.
  if (last.text_width >= 0 && value.is_text()) return fitted(value.text(), last.text_width);
  if (!last.cached || last.value != value) {
    last.parsed.format_into(value, last.text);
    // The blanks the picture pads on the right are cut in place.
    last.text.erase(last.text.find_last_not_of(' ') + 1);  // npos + 1 is 0: a text of blanks is emptied
    last.value = value;  // into the room of the last one
    last.cached = true;
  }
  return last.text;
}

size_t Engine::read_breaks() {
  const size_t levels = layout_.groups.size();
  break_now_.resize(levels);
  // Every value is read before any footer prints, as a break value read later could see the
  // footers' work. A held text is copied into the room of the value read before it.
  for (size_t g = 0; g < levels; ++g) {
    if (break_held_[g]) {
      const Value& value = break_held_[g]->held();
      if (value.is_text()) break_now_[g].text_to_fill() = value.text();
      else break_now_[g] = value;
    } else {
      break_now_[g] = layout_.groups[g].break_value();
    }
  }
  if (!groups_open_) return levels;
  for (size_t g = 0; g < levels; ++g)
    if (!same_break(break_now_[g], break_values_[g])) return g;
  return levels;
}

bool Engine::same_break(const Value& a, const Value& b) const {
  if (a.is_number() && b.is_number()) return a.to_number() == b.to_number();
  // Texts compared without their blanks on the right, in place.
  if (a.is_text() && b.is_text()) return without_right_blanks(a.text()) == without_right_blanks(b.text());
  return rt::clip(a.to_text()) == rt::clip(b.to_text());
}

}  // namespace dara::report
