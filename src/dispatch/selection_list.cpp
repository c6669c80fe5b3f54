#include "dispatch/selection_list.h"

#include <optional>
#include <stdexcept>

#include "platform/classes/list_commands.h"
#include "platform/data/file.h"
#include "platform/data/names.h"
#include "platform/data/record.h"
#include "platform/data/view.h"
#include "platform/classes/browse.h"
#include "platform/classes/window_resize.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/suite/zb55/zb55.h"
#include "platform/window/backend.h"
#include "platform/window/codes.h"
#include "platform/window/request.h"
#include "platform/window/script.h"
#include "report_frame/procedure.h"
#include "report_frame/secure_window.h"

namespace dara::dispatch {

using namespace window;

namespace {

// The rows the trace records of a list (a person scrolls the rest).
constexpr int kRowsTraced = 10;

// The list: the platform's browse over the list's table, with the list's filter (VALIDATERECORD)
// and the row's own lookups (SETQUEUERECORD); RESETSORT takes the order of the current tab.
class ListaSeleccion : public classes::Browse {
 public:
  explicit ListaSeleccion(const ListaSeleccionDef& list) : Browse(list.table), list_(list) {
    for (const std::string& key : list.orders) add_sort_order(key);
  }
  int validate_record() override { return list_.keeps() ? RecordOk : RecordFiltered; }
  void set_queue_record() override {
    if (list_.fill) list_.fill();
  }
  void ResetSort(int tab) { set_sort(list_.orders.size() == 1 ? 1 : order_of_tab(tab)); }

 private:
  const ListaSeleccionDef& list_;
};

// The window resizer of the lists: the platform's, with the window's limits set as it starts.
class AjusteVentana : public classes::WindowResize {
 public:
  void Init(Window& w, int strategy, bool set_minimum, bool set_maximum) {
    init(w, strategy, set_minimum, set_maximum);
    set_parent_defaults();
  }
};

// The window's design, in dialog units: the sheet's tabs above the list, the buttons below it.
constexpr int kDesignWidth = 520, kDesignHeight = 206;

class VentanaSeleccion : public report_frame::VentanaSegura {
 public:
  explicit VentanaSeleccion(const ListaSeleccionDef& list)
      : VentanaSegura(list.name, {list.select_equate, "?Close", "?Help"}, list.tables), list_(list), browse_(list) {
    if ((list_.orders.size() != 3 && list_.orders.size() != 1) || list_.locators.size() != list_.orders.size())
      throw std::logic_error(list_.name + ": a list has three sort orders, or one, each with its locator");
    if (list_.related) {
      const data::Table& parent = data::table(list_.table);
      for (const data::Relation& r : parent.relations)
        if (rt::upper(r.related) == rt::upper(list_.related->table)) links_ = r.links;
      if (links_.empty()) throw std::logic_error(list_.name + ": no relation from " + list_.table + " to " + list_.related->table);
    }
  }

  Level init() override {
    Level level = VentanaSegura::init();
    if (level != NivelBenigno) return level;
    // Every control moves and resizes with the window, never smaller than the design; the
    // controls laid out for the window at its saved position.
    resizer_.Init(window(), classes::WindowResize::Surface, true, false);
    add_resizer(resizer_);
    resizer_.resize();
    return level;
  }

  Level kill() override {
    Level level = VentanaSegura::kill();
    if (response() != RespuestaCompletada) restore();
    commands_.closed(procedure());
    return level;
  }

  Level take_accepted() override {
    if (Level level = VentanaSegura::take_accepted(); level != NivelBenigno) return level;
    int accepted = window().accepted();
    // A double-click on a row picks it.
    if (accepted == list_control() && window().keycode() == MouseLeft2 && window().selected_item(list_control()) > 0)
      return commands_.pick(window().selected_item(list_control()), nullptr, procedure());
    // "&Seleccionar" picks the row chosen in the list.
    if (accepted == control(list_.select_equate) && window().selected_item(list_control()) > 0)
      return commands_.pick(window().selected_item(list_control()), nullptr, procedure());
    // A row chosen in a list with lines under it is highlighted: its lines follow.
    if (accepted == list_control() && list_.related) ShowLines();
    return NivelBenigno;
  }

  Level take_new_selection() override {
    if (Level level = VentanaSegura::take_new_selection(); level != NivelBenigno) return level;
    if (window().field() == control("?CurrentTab")) ResetSort("selection.sort");
    if (window().field() == list_control()) {
      locate(window().typed_text(list_control()));
      if (list_.related) ShowLines();
    }
    // The lines' own step locator.
    if (list_.related && window().field() == control("?Browse:1")) {
      int row = locate_row(lines_located_, window().typed_text(control("?Browse:1")));
      if (row > 0) window().set_selected_item(control("?Browse:1"), row);
      trace::emit("selection.locate", {{"procedure", trace::text(procedure())},
                                       {"list", "?Browse:1"},
                                       {"text", trace::text(window().typed_text(control("?Browse:1")))},
                                       {"row", row}});
    }
    return NivelBenigno;
  }

  Level take_command(const ScriptLine& line) override { return commands_.command(line, procedure()); }

 private:
  WindowResource declare() override {
    if (list_.related) {
      // The selecting list on its sheet above, the lines of its highlighted row on theirs below;
      // the window is taller by the second list.
      WindowResource resource{
          list_.title,
          list_.help_id,
          {sheet("?Sheet1").placed(4, 4, 512, 22), tab("?Tab1", list_.list_tab),
           list_box(list_.list_equate).with_headings(headings(list_.columns)).placed(4, 28, 512, 110), sheet("?CurrentTab").placed(4, 142, 512, 22),
           tab("?Tab2", list_.related->tab), list_box("?Browse:1").with_headings(headings(list_.related->columns)).placed(4, 166, 512, 110),
           button(list_.select_equate, "&Seleccionar").with_icon("select.ico").placed(292, 282, 72, 16),
           button("?Close", "Salir").with_icon("Exits.ico").placed(368, 282, 72, 16),
           button("?Help", "Ayuda").with_icon("Ayuda.ico").placed(444, 282, 72, 16)}};
      resource.width = kDesignWidth;
      resource.height = kDesignHeight + 98;
      return resource;
    }
    std::vector<Control> controls{list_box("?Browse:1").with_headings(headings(list_.columns)).placed(4, 28, 512, 150),
                                  button("?Select:2", "&Seleccionar").with_icon("select.ico").placed(292, 184, 72, 16),
                                  sheet("?CurrentTab").placed(4, 4, 512, 22)};
    for (size_t i = 0; i < list_.tabs.size(); ++i) controls.push_back(tab("?Tab" + std::to_string(i + 1), list_.tabs[i]));
    controls.push_back(button("?Close", "Salir").with_icon("Exits.ico").placed(368, 184, 72, 16));
    controls.push_back(button("?Help", "Ayuda").with_icon("Ayuda.ico").placed(444, 184, 72, 16));
    WindowResource resource{list_.title, list_.help_id, controls};
    resource.width = kDesignWidth;
    resource.height = kDesignHeight;
    return resource;
  }

  void opened(Window& w) override {
    for (const auto& [name, value] : list_.names) names_.bind(name, value);
    for (const std::string& t : list_.tables) saved_.push_back(data::buffer(t));
    set_cancel_control(control("?Close"));
    // The select control shows only for a selection.
    if (own_request() != PeticionSeleccion) w.hide(control(list_.select_equate));
    classes::ListCommands::claim(w);
    commands_.cancel_unless_answered(w, {Verb::Resize});
    ResetSort("selection");
    if (list_.related) {
      w.select(list_control());
      ShowLines();
    }
  }

  int list_control() const { return control(list_.list_equate); }

  int current_tab() { return std::max(1, window().selected_item(control("?CurrentTab"))); }

  // RESETSORT: the order of the current tab, and the list shown again in it.
  void ResetSort(const char* event) {
    browse_.ResetSort(current_tab());
    std::vector<std::string> rows;
    located_.clear();
    row_links_.clear();
    const std::string& locator = list_.locators[static_cast<size_t>(browse_.sort_order() - 1)];
    browse_.fetch([&](int) {
      located_.push_back(rt::clip(data::FieldRef::of(locator).get().to_text()));
      if (list_.related) {
        std::vector<Value> values;
        for (const auto& link : links_) values.push_back(data::buffer(list_.table).get(link.first));
        row_links_.push_back(std::move(values));
      }
      rows.push_back(row_text(list_.columns));
      return true;
    });
    restore();  // showing is no pick
    window().set_items(list_control(), rows);
    if (!rows.empty()) window().set_selected_item(list_control(), 1);
    trace::Event shown = trace::Event::array();
    for (size_t i = 0; i < rows.size() && i < static_cast<size_t>(kRowsTraced); ++i) shown.push_back(trace::text(rows[i]));
    trace::emit(event, {{"procedure", trace::text(procedure())},
                              {"request", own_request()},
                              {"order", browse_.sort_key()},
                              {"rows", shown},
                              {"more", rows.size() > static_cast<size_t>(kRowsTraced)}});
  }

  static std::string headings(const std::vector<ColumnaLista>& columns) {
    std::string out;
    for (size_t i = 0; i < columns.size(); ++i) out += (i ? "|" : "") + columns[i].heading;
    return out;
  }

  static std::string row_text(const std::vector<ColumnaLista>& columns) {
    std::string text;
    for (const ColumnaLista& c : columns)
      text += (text.empty() ? "" : " | ") +
              rt::clip(rt::format_picture(c.picture, c.value ? c.value() : data::FieldRef::of(c.field).get()));
    return text;
  }

  // The lines of the highlighted row, through the relation: the related table ranged on the
  // highlighted row's link values, in its one order, each line kept by the list's own test.
  void ShowLines() {
    const ListaRelacionadaDef& lines = *list_.related;
    int highlighted = window().selected_item(list_control());
    std::vector<std::string> rows;
    lines_located_.clear();
    if (highlighted > 0 && static_cast<size_t>(highlighted) <= row_links_.size()) {
      data::View view(lines.table);
      for (const auto& [label, key] : lines.joined) view.join(label, key, {}, data::JoinKind::Outer);
      if (view.set_order(lines.key) != NivelBenigno) throw std::logic_error(lines.table + ": " + view.error_text());
      const std::vector<Value>& values = row_links_[static_cast<size_t>(highlighted - 1)];
      for (size_t i = 0; i < links_.size(); ++i) view.add_range(lines.table + ":" + links_[i].second, values[i]);
      if (view.open() != NivelBenigno) throw std::runtime_error(lines.table + ": " + view.error_text());
      while (true) {
        data::Read read = view.next();
        if (read.failed()) throw std::runtime_error(lines.table + ": " + view.error_text());
        if (!read.row()) break;
        if (lines.keeps && !lines.keeps()) continue;
        lines_located_.push_back(rt::clip(data::FieldRef::of(lines.locator).get().to_text()));
        rows.push_back(row_text(lines.columns));
      }
      restore();
    }
    window().set_items(control("?Browse:1"), rows);
    if (!rows.empty()) window().set_selected_item(control("?Browse:1"), 1);
    trace::Event shown = trace::Event::array();
    for (size_t i = 0; i < rows.size() && i < static_cast<size_t>(kRowsTraced); ++i) shown.push_back(trace::text(rows[i]));
    trace::emit("selection.lines", {{"procedure", trace::text(procedure())},
                                    {"row", highlighted},
                                    {"rows", shown},
                                    {"more", rows.size() > static_cast<size_t>(kRowsTraced)}});
  }

  // The step locator: the selection moves to the row the typed text locates.
  void locate(const std::string& typed) {
    int row = locate_row(located_, typed);
    if (row > 0) window().set_selected_item(list_control(), row);
    trace::emit("selection.locate", {{"procedure", trace::text(procedure())}, {"text", trace::text(typed)}, {"row", row}});
  }

  // The buffers given back as the list found them: showing or looking for a row is no pick.
  void restore() {
    for (size_t i = 0; i < saved_.size(); ++i) data::buffer(list_.tables[i]) = saved_[i];
  }

  const ListaSeleccionDef& list_;
  std::vector<data::Record> saved_;
  ListaSeleccion browse_;
  AjusteVentana resizer_;
  std::vector<std::string> located_;  // each row's locator field, in the list's order
  classes::ListCommands commands_{*this, [this](const std::function<bool(int)>& visit) { browse_.fetch(visit); },
                                  [this] { restore(); }};
  data::NameScope names_;
  std::vector<std::pair<std::string, std::string>> links_;  // the relation's (row field, line field)
  std::vector<std::vector<Value>> row_links_;                // each row's link values, in the list's order
  std::vector<std::string> lines_located_;                   // each line's locator field
};

}  // namespace

void run_selection_list(const ListaSeleccionDef& list) { report_frame::run_window<VentanaSeleccion>(list); }

}  // namespace dara::dispatch
