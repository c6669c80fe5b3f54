/*
 * Shows the rows of a table, in one key's order and within ranges taken from named variables, in a
 * window where the user picks one. SelectionWindow reads the rows through the table's shared
 * record buffer, so it saves that buffer first and puts it back unless the run ends with a
 * completed response. A caller thus finds the picked row in the buffer and the answer in
 * global_response(). A registry behind a mutex maps procedure names to the functions that open
 * such windows, so one can be started by name.
 */
#include "platform/suite/tosk/selection.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "platform/classes/list_commands.h"
#include "platform/classes/window_manager.h"
#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/data/relation.h"
#include "platform/data/schema.h"
#include "platform/data/view.h"
#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/suite/zb55/zb55.h"
#include "platform/window/backend.h"
#include "platform/window/codes.h"
#include "platform/window/request.h"
#include "platform/window/script.h"

namespace dara::tosk {

using namespace window;

namespace {

// The fields a row of the list shows: the key's components other than the company and the ranged
// fields, then the description (the list's description field) where the table has one outside the
// key.
std::vector<int> shown_fields(const SelectionList& list, const data::Table& table, const data::Key& key) {
  // A ranged field is left out of the rows even when its range does not apply to the variable's
  // present value.
  auto ranged = [&](int c) {
    return std::any_of(list.ranges.begin(), list.ranges.end(),
                       [&](const SelectionRange& r) { return table.field_index(r.field) == c; });
  };
  std::vector<int> fields;
  for (int c : key.components)
    if (table.fields[c].name != "COMPANIA" && !ranged(c)) fields.push_back(c);
  int description = table.field_index(list.description);
  if (description >= 0 && std::find(fields.begin(), fields.end(), description) == fields.end())
    fields.push_back(description);
  // A key made up of the company and ranged fields, with no description, would leave the rows
  // blank, so all the fields are shown instead.
  if (fields.empty())
    for (int i = 0; i < static_cast<int>(table.fields.size()); ++i) fields.push_back(i);
  return fields;
}

// The list's column headings: each shown field's name as a word ("DESCRIPCION" is "Descripcion").
std::string headings_of(const data::Table& table, const std::vector<int>& fields) {
  // Fields CCOSTO and GRUPO_ART, for example, give "Ccosto|Grupo art".
  std::string out;
  for (int f : fields) {
    std::string word = rt::lower(table.fields[f].name);
    std::replace(word.begin(), word.end(), '_', ' ');
    // The cast is needed because toupper is undefined for a negative char, which a byte of an
    // accented letter can be.
    if (!word.empty()) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    out += (out.empty() ? "" : "|") + word;
  }
  return out;
}

// One run of a list. The constructor rejects an unknown key, field or variable before a window or
// file is opened. init then opens the files, fills the list and traces it; take_accepted turns
// Select into a pick; kill closes the files and settles what the buffer holds.
class SelectionWindow : public classes::WindowManager {
 public:
  explicit SelectionWindow(const SelectionList& list) : list_(list), table_(data::table(list.table)) {
    key_ = table_.key(list.key);
    if (!key_) throw std::invalid_argument(list.procedure + ": " + list.key + " is not a key of " + list.table);
    for (const SelectionRange& r : list.ranges) {
      if (table_.field_index(r.field) < 0)
        throw std::invalid_argument(list.procedure + ": " + r.field + " is not a field of " + list.table);
      if (!find_variable(r.variable))
        throw std::invalid_argument(list.procedure + ": no variable " + r.variable);
    }
  }

  Level init() override {
    if (Level level = WindowManager::init(); level != NivelBenigno) return level;
    // The request is taken from the global, cleared there and kept for the trace. The response
    // starts at 0 so that an earlier answer is not mistaken for this one's.
    request_ = global_request();
    global_request() = 0;
    global_response() = 0;
    static_cast<void>(data::relation(table_.label).open());  // opening only counts the files
    // Lets kill close the relation just when init got as far as opening it.
    files_opened_ = true;
    // Must come before browse, which overwrites the buffer with each row it reads.
    saved_.emplace(data::buffer(table_));

    // The list holds every row, for a person to scroll and locate in; the trace records the first.
    std::vector<std::string> rows;
    std::vector<int> fields = shown_fields(list_, table_, *key_);
    browse([&](int) {
      std::string text;
      for (int f : fields) text += (text.empty() ? "" : " | ") + rt::clip(data::buffer(table_).get(f).to_text());
      rows.push_back(std::move(text));
      return true;
    });
    data::buffer(table_) = *saved_;  // showing the rows is no pick

    Window& w = open_window({list_.title, list_.procedure, {list_box("?Browse").with_headings(headings_of(table_, fields)),
                                                             button("?Select", "Seleccionar").default_button(),
                                                             button("?Cancel", "Cancelar")}},
                            list_.procedure);
    set_cancel_control(w.number("?Cancel"));
    classes::ListCommands::claim(w);
    w.set_items(kList, rows);
    // An empty list has no row 1 to select; take_accepted asks for a selected row above 0 before
    // it picks.
    if (!rows.empty()) w.set_selected_item(kList, 1);
    commands_.cancel_unless_answered(w);
    trace::Event shown = trace::Event::array();
    // Tells a reader of the trace whether the rows recorded are the whole list or were cut at
    // kRowsShown.
    bool more = rows.size() > static_cast<size_t>(kRowsShown);
    for (size_t i = 0; i < rows.size() && i < static_cast<size_t>(kRowsShown); ++i) shown.push_back(trace::text(rows[i]));
    trace::emit("selection",
                {{"procedure", list_.procedure}, {"request", request_}, {"rows", shown}, {"more", more}});
    return NivelBenigno;
  }

  Level kill() override {
    if (Level level = WindowManager::kill(); level != NivelBenigno) return level;
    if (files_opened_) {
      static_cast<void>(data::relation(table_.label).close());
      files_opened_ = false;
    }
    // saved_ is empty if init stopped early. After a completed response the picked row stays in
    // the buffer for the caller; otherwise the caller gets back the record it had.
    if (saved_ && response() != RespuestaCompletada) data::buffer(table_) = *saved_;
    commands_.closed(list_.procedure);
    return NivelBenigno;
  }

  Level take_accepted() override {
    if (Level level = WindowManager::take_accepted(); level != NivelBenigno) return level;
    if (window().accepted() == kSelect && window().selected_item(kList) > 0)
      return commands_.pick(window().selected_item(kList), nullptr, list_.procedure);
    return NivelBenigno;
  }

  Level take_command(const ScriptLine& line) override { return commands_.command(line, list_.procedure); }

 private:
  // The numbers follow the order in which init lists the controls, ?Browse first and ?Select
  // second, so a change of order there must be made here too.
  static constexpr int kList = 1, kSelect = 2;

  // Reads the browse from its first row; `visit` sees each row (numbered from 1) in the buffer
  // and returns false to stop.
  void browse(const std::function<bool(int)>& visit) {
    data::View view(table_.label);
    if (view.set_order(list_.key) != NivelBenigno) throw std::logic_error(list_.procedure + ": " + view.error_text());
    if (table_.field_index("COMPANIA") >= 0)
      view.add_range(table_.label + ":COMPANIA", [] { return zb55::GLO_CIAUSR.get(); });
    for (const SelectionRange& r : list_.ranges) {
      Var* variable = find_variable(r.variable);
      // The test looks at the variable's value as this reading starts and can drop the range; a
      // range without a test is kept. The constructor has checked that the variable exists, so the
      // pointer is used unchecked.
      if (r.applies && !r.applies(variable->get())) continue;
      view.add_range(r.field, [variable] { return variable->get(); });
    }
    if (view.open() != NivelBenigno)
      throw std::runtime_error(list_.procedure + ": " + view.error_text());
    int row = 0;
    while (true) {
      data::Read read = view.next();
      if (read.failed()) throw std::runtime_error(list_.procedure + ": " + view.error_text());
      // The end of the rows is tested first, so visit is called just for a real row and the count
      // is 1 at the first.
      if (!read.row() || !visit(++row)) break;
    }
  }

  SelectionList list_;
  const data::Table& table_;
  const data::Key* key_ = nullptr;
  Request request_ = 0;
  bool files_opened_ = false;
  std::optional<data::Record> saved_;
  // Commands read through the same browse that filled the list, so a row number means the same key
  // order and ranges in both. The second function puts the saved record back and needs saved_
  // filled, which init does.
  classes::ListCommands commands_{*this, [this](const std::function<bool(int)>& visit) { browse(visit); },
                                  [this] { data::buffer(table_) = *saved_; }};
};

struct Registered {
  std::string name;
  std::function<void()> procedure;
};

std::mutex g_registry_mutex;

// A static inside the function is built on first use, so a registration made while other globals
// are still being constructed finds the list ready.
std::vector<Registered>& registry() {
  static std::vector<Registered> r;
  return r;
}

}  // namespace

// A list the constructor rejects throws before global_response() is touched here.
void run_selection(const SelectionList& list) {
  SelectionWindow selection(list);
  global_response() = selection.run();
}

// The list is captured by value, so the caller's own may go away after this call.
void register_selection(const SelectionList& list) {
  register_selection(list.procedure, [list] { run_selection(list); });
}

// Names are compared without regard to case. Registering one again replaces its procedure but
// keeps its place and first spelling.
void register_selection(std::string_view name, std::function<void()> procedure) {
  std::lock_guard lock(g_registry_mutex);
  for (auto& r : registry())
    if (rt::equal_nocase(r.name, name)) {
      r.procedure = std::move(procedure);
      return;
    }
  registry().push_back({std::string(name), std::move(procedure)});
}

// Returns a copy made under the lock, or an empty function for an unknown name.
std::function<void()> find_selection(std::string_view name) {
  std::lock_guard lock(g_registry_mutex);
  for (const auto& r : registry())
    if (rt::equal_nocase(r.name, name)) return r.procedure;
  return {};
}

// The procedure runs after find_selection has released the lock, so it can itself register or
// start selections without blocking on the mutex. False means an unknown name, not a cancelled
// window.
bool call_selection(std::string_view name) {
  std::function<void()> procedure = find_selection(name);
  if (!procedure) return false;
  procedure();
  return true;
}

std::vector<std::string> selection_names() {
  std::lock_guard lock(g_registry_mutex);
  std::vector<std::string> names;
  for (const auto& r : registry()) names.push_back(r.name);
  return names;
}

}  // namespace dara::tosk
