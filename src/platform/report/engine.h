#pragma once
// The report engine: prints a layout's bands into pages and appends each page's model, as it is
// finished, to the page spool of its folder; the pages are named "PAGE0001.wmf", ... there.
//
// print(detail) first closes and opens the groups whose break value changed (footers inner to
// outer, then headers outer to inner), then places the detail; a band that does not fit above
// the page footer ends the page and begins the next with its page header, evaluated then, so
// it shows the record that opens the page. Footers show their fields as they stood at the last
// detail printed before them, unless a field is marked to show its value when printed; page
// numbers and totals are those of the moment they print.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/report/layout.h"
#include "platform/report/page.h"
#include "platform/report/page_files.h"
#include "platform/runtime/picture.h"

namespace dara::report {

class ValueSource;

class Engine {
 public:
  // Takes the layout (checked; std::invalid_argument when it is not sound) and the folder for
  // the pages, created when missing; page files of an earlier run there are removed.
  void open(Layout layout, std::filesystem::path page_dir);
  bool is_open() const { return open_; }

  // The layout being printed: fonts, images and page-break flags may change between prints;
  // bands, controls and groups may not be added or removed, nor a control's value function or a
  // group's break value replaced.
  Layout& layout() { return layout_; }

  void print(std::string_view detail_name);
  // Ends the current page now; the next band begins a new one.
  void end_page();
  // Closes the open groups and ends the last page. A report that printed nothing still gets
  // one page, with its page header and footer.
  void end_report();

  // The finished page files, in page order.
  const PageFiles& page_files() const { return files_; }
  int page_count() const { return static_cast<int>(files_.size()); }
  int page_number() const { return page_number_; }  // the current page, 0 before the first

 private:
  struct TotalRef {
    size_t band, control;
  };

  Band& band(size_t i) { return layout_.bands[i]; }
  void require_printing(const char* what) const;
  void begin_page();
  void ensure_room(int height, bool break_before);
  void place_flow(size_t band_index, bool from_snapshot, bool check_break_before);
  void draw(size_t band_index, Point origin, bool from_snapshot);
  void count_print(size_t band_index);
  void close_groups(size_t from_level);
  void take_snapshots(bool grouped);
  // Whether the groups' break values changed: reads them into `break_now_` and, when a group
  // breaks, gives its level (the number of groups when none does).
  size_t read_breaks();
  bool same_break(const Value& a, const Value& b) const;
  // What field control `control` of band `band_index` shows for `value` through `picture`: the
  // picture's text. A text under a text picture is shown as the part of it that fits, where the
  // value holds it; any other is formatted and kept from the last print while the value and the
  // picture are the same. The text is valid until the value changes or the control is next shown.
  std::string_view shown_as(size_t band_index, size_t control, const std::string& picture, const Value& value);
  // What `picture` shows of `value` without the blanks on its right, formatted into the text kept
  // for control `control` of band `band_index`: valid until the control is next shown.
  std::string_view formatted(size_t band_index, size_t control, const std::string& picture, const Value& value);
  // The kept text of that control, its picture read again when it is not `picture`.
  struct ShownText;
  ShownText& shown_text(size_t band_index, size_t control, const std::string& picture);
  // What control `control` of band `band_index` shows now: the value where it is held when it can
  // be read there, else the control's value function's result, kept in `made`.
  const Value& value_of(size_t band_index, size_t control, Value& made);

  Layout layout_;
  std::filesystem::path dir_;
  bool open_ = false;
  bool ended_ = false;

  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> details_;
  std::optional<size_t> last_detail_;  // the band of the last print
  std::optional<size_t> page_header_, page_footer_;
  std::vector<std::optional<size_t>> group_headers_, group_footers_;  // per group

  std::vector<TotalRef> totals_;
  std::vector<double> total_values_;  // parallel to totals_
  std::vector<std::vector<size_t>> counted_by_;  // per band: the totals its prints count, in order

  // Each footer's fields as they stood at the last detail print, per band: their values and
  // pictures, formatted only when the footer prints (a footer prints once for many details).
  struct Kept {
    Value value;
    std::string picture;
  };
  std::vector<std::vector<Kept>> snapshots_;
  std::vector<bool> snapshot_taken_;

  struct ShownText {
    const ValueSource* held = nullptr;  // where the control's value is read, when it is held
    std::string picture;  // the control's picture when text_width and parsed were read from it
    int text_width = -1;  // N of the picture when it is a text picture "@sN", else -1
    rt::Picture parsed;   // the picture, read once
    size_t total = 0;     // a total's place in totals_
    TextPlace place;      // the fixed fields of its text record, as last written
    bool cached = false;  // `text` is what `picture` shows of `value`
    Value value;
    std::string text;
  };
  std::vector<std::vector<ShownText>> shown_;  // per band and control

  std::vector<Value> break_values_;
  std::vector<Value> break_now_;                 // read at each print, then swapped with break_values_
  std::vector<const ValueSource*> break_held_;  // per group: where its break value is held, if it is
  bool groups_open_ = false;

  bool on_page_ = false;         // a page is begun and not yet ended
  PageModelWriter page_;         // its model, written into the spool as it is drawn
  int page_number_ = 0;
  int cursor_y_ = 0;
  int flow_bottom_ = 0;
  bool page_has_flow_ = false;  // a band other than the page header is on the page

  PageFiles files_;
};

}  // namespace dara::report
