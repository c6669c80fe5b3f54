// The launch-window frame in the process, on each engine over the demo data: SeleccionRegistro in
// its entry and button forms through RUN and the lookup libraries' lists, the rights rule of RUN,
// the calendar button, and the rule that holds only for a window started to change a record.
// Also the frames' shape: the window's hook between opening and control security, controls
// addressed by equate, and the names a report binds for its filters living only as long as it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "frame/module.h"
#include "frame/parameters.h"
#include "platform/data/database.h"
#include "platform/data/file.h"
#include "platform/data/names.h"
#include "platform/data/record.h"
#include "platform/data/test_database.h"
#include "platform/data/view.h"
#include "host/demo.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/suite/tosk/selection.h"
#include "platform/suite/waf55/waf55.h"
#include "platform/suite/zb55/zb55.h"
#include "platform/window/request.h"
#include "platform/window/script.h"
#include "report_frame/bands.h"
#include "report_frame/controls.h"
#include "report_frame/fields.h"
#include "report_frame/launch_window.h"
#include "report_frame/report.h"

namespace dara::report_frame {
namespace {

namespace fs = std::filesystem;
using namespace window;
using frame::GLO_DESDE;
using frame::GLO_F_D;
using frame::GLO_HASTA;

// A launch window over warehouse units: Desde and Hasta (required) with their "..." buttons, a
// date with its calendar button, and a button that opens every registered selection list.
class UnitsWindow : public VentanaReporte {
 public:
  // The equates listed are the controls the rights rules may act on. Lookup number 1 must be the
  // `.number` that lookup() gives, since RUN finds the selection list by it.
  UnitsWindow()
      : VentanaReporte("WinPruebaUNI", resource(), {"?GLO:DESDE", "?Button3", "?GLO:HASTA", "?Button4", "?Todas", "?Cancel"},
                       {"UNI"}) {
    add_lookup(1, std::string("TOSK1:BRWUNI"));
  }

  std::vector<Response> responses;  // of the lists ?Todas opened, in registration order

 private:
  // Control numbers follow the order of resource(), counted from one with the prompts included:
  // the prompt Desde is 1, its entry 2, its button 3. A control inserted in the middle shifts all
  // those after it, and these constants must move with them.
  static constexpr int kDesde = 2, kDesdeButton = 3, kHasta = 5, kHastaButton = 6, kCalendario = 8, kTodas = 9;

  static WindowResource resource() {
    return {"Prueba de Unidades",
            "",
            {
                prompt("Desde"),
                entry("?GLO:DESDE", "@s4", bind(GLO_DESDE)),
                button("?Button3", "..."),
                prompt("Hasta"),
                entry("?GLO:HASTA", "@s4", bind(GLO_HASTA)).required(),
                button("?Button4", "..."),
                entry("?GLO:F_D", "@d6", bind(GLO_F_D)),
                button("?Calendario", "..."),
                button("?Todas", "Todas las listas"),
                button("?Cancel", "Salir"),
            }};
  }

  // Company and warehouse are primed from the user's session. UNI:UND has no function of its own,
  // so it is primed from `value`, and the same lookup serves both Desde and Hasta.
  static Lookup lookup(CStringVar& value) {
    return {.variable = value,
            .prime = {{"UNI:COMPANIA", [] { return zb55::GLO_CIAUSR.get(); }},
                      {"UNI:BODEGA", [] { return zb55::GLO_BODEGA.get(); }},
                      {"UNI:UND"}},
            .key = "UNI:UNILLAVE",
            .number = 1,
            .picked = "UNI:UND",
            .follow_up = [] {
              // Only a blank Hasta is filled, so an end already typed survives a new pick for
              // Desde.
              if (rt::clip(GLO_HASTA.text()).empty()) GLO_HASTA = GLO_DESDE.get();
            }};
  }

  Level take_accepted() override {
    // The base handles the event first; any level other than NivelBenigno ends it here, before the
    // window's own actions.
    if (Level level = VentanaReporte::take_accepted(); level != NivelBenigno) return level;
    switch (window().accepted()) {
      case kDesde: return SeleccionRegistro(lookup(GLO_DESDE), kDesde);
      case kHasta: return SeleccionRegistro(lookup(GLO_HASTA), kHasta);
      case kDesdeButton: return SeleccionRegistroBoton(lookup(GLO_DESDE));
      case kHastaButton: return SeleccionRegistroBoton(lookup(GLO_HASTA));
      case kCalendario: return BotonCalendario(GLO_F_D);
      case kTodas: {
        auto names = tosk::selection_names();
        for (size_t i = 0; i < names.size(); ++i) {
          // Numbers from 100 up keep these lists apart from lookup 1, which the "..." buttons use.
          add_lookup(100 + static_cast<int>(i), names[i]);
          responses.push_back(run(100 + static_cast<int>(i), PeticionSeleccion));
        }
        return NivelBenigno;
      }
      default: return NivelBenigno;
    }
  }
};

// Gives each test fresh demo data, a folder of its own for the INI file, an in-memory trace and
// the DEMO user. Tests drive a window with a script of user actions, then read what happened from
// the trace and the global variables.
class LaunchFrame : public data::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A skip in the base only marks the test, so this must return by itself; folder_ then stays
    // empty and TearDown removes nothing.
    if (IsSkipped()) return;
    std::string templ = (fs::temp_directory_path() / "dara4-frame.XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so the template has to be a writable
    // string.
    folder_ = mkdtemp(templ.data());
    host::create_demo_database(database().url(), 1);
    // Window positions stay in the test's folder.
    frame::module_ini_manager().init((folder_ / "DARA4.INI").string());
    trace::keep_in_memory(true);
    trace::clear();
    as_user("DEMO");
    // These variables outlive a window, so every test sets them again rather than inherit what the
    // last one left.
    zb55::GLO_CIAUSR = "01";
    zb55::GLO_BODEGA = "01";
    GLO_DESDE = "";
    GLO_HASTA = "";
  }
  void TearDown() override {
    // A test that failed midway may leave script lines or a request behind; both are dropped so
    // that the next test does not start with them.
    script().clear();
    global_request() = 0;
    trace::keep_in_memory(false);
    trace::clear();
    data::reset_thread();
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
    EngineTest::TearDown();
  }

  // The order matters: the group comes from the user's profile and is set before the rights are
  // loaded.
  static void as_user(const std::string& user) {
    waf55::WAF_USUARIO = user;
    waf55::WAF_APLICACION = "DARA4";
    waf55::WAF_GRUPO = host::read_user_profile(user).group;
    waf55::load_user_rights(user, "DARA4");
  }

  // Runs the window over `text`, started with `request` in GLOBALREQUEST.
  UnitsWindow& run_window(const std::string& text, Request request = 0) {
    // Cleared on each run, so the events a test counts belong to its latest window only.
    trace::clear();
    script().load(text);
    // Held by the fixture so that the returned reference stays valid; the next call destroys this
    // window.
    window_ = std::make_unique<UnitsWindow>();
    global_request() = request;
    global_response() = window_->run();
    // Lines left over mean the window closed before the whole script was played, for example when
    // a list that should have opened did not.
    EXPECT_TRUE(script().at_end()) << "script lines left";
    return *window_;
  }

  static std::vector<trace::Event> events(std::string_view kind) { return trace::events(kind); }
  // The units of the user's company in the list's order: code and description (UTF-8).
  static std::vector<std::pair<std::string, std::string>> company_units() {
    std::vector<std::pair<std::string, std::string>> out;
    // Read straight from the table, so the expected rows do not depend on the selection lists
    // under test.
    auto cursor = data::connection().query(
        "SELECT UND, DESCRIPCION FROM UNI WHERE COMPANIA = '01' ORDER BY COMPANIA, BODEGA, UND");
    std::vector<Value> row;
    while (cursor->next(row)) out.emplace_back(row[0].to_text(), rt::cp1252_to_utf8(row[1].to_text()));
    return out;
  }
  static bool selected(std::string_view control) {
    for (const auto& c : events("control"))
      if (c.value("change", "") == "select" && c.value("control", "") == control) return true;
    return false;
  }

  fs::path folder_;
  std::unique_ptr<UnitsWindow> window_;
};

TEST_P(LaunchFrame, EntryFormLooksUpOnlyWhatNeedsIt) {
  auto units = company_units();
  ASSERT_GE(units.size(), 2u);
  // Lower case on purpose: the fetch must find the unit whatever the case, and the entry must keep
  // the text as typed.
  std::string existing = rt::lower(units[0].first), second = units[1].first;
  struct Case {
    std::string name, script;
    size_t fetches;  // of a unit by its key
    size_t lists;    // selection lists opened
    std::string desde_after, hasta_after;
    std::string refocused;  // the entry that got the focus back
  };
  // The last two columns but one show the follow-up. An existing code in Desde is copied to the
  // blank Hasta, so both hold it; with `pick 2` both hold the second unit. After a cancelled list
  // Desde keeps ZZ and Hasta stays blank, because the follow-up does not run.
  const Case cases[] = {
      {"empty, not required: not looked up", "accept ?GLO:DESDE\nclose\n", 0, 0, "", "", ""},
      {"empty, required: looked up", "accept ?GLO:HASTA\ncancel\nclose\n", 1, 1, "", "", "?GLO:HASTA"},
      {"typed code that exists: taken as typed", "set ?GLO:DESDE " + existing + "\nclose\n", 1, 0, existing, existing, ""},
      {"typed code missing: picked", "set ?GLO:DESDE ZZ\npick 2\nclose\n", 1, 1, second, second, ""},
      {"typed code missing: cancelled", "set ?GLO:DESDE ZZ\ncancel\nclose\n", 1, 1, "ZZ", "", "?GLO:DESDE"},
  };
  for (const Case& c : cases) {
    GLO_DESDE = "";
    GLO_HASTA = "";
    run_window(c.script);
    size_t fetches = 0;
    // Adds one for a fetch from UNI and zero for any other file, so fetches the frame makes
    // elsewhere do not disturb the count.
    for (const auto& f : events("fetch")) fetches += f.value("file", "") == "UNI";
    EXPECT_EQ(fetches, c.fetches) << c.name;
    EXPECT_EQ(events("selection").size(), c.lists) << c.name;
    EXPECT_EQ(rt::clip(GLO_DESDE.text()), c.desde_after) << c.name;
    EXPECT_EQ(rt::clip(GLO_HASTA.text()), c.hasta_after) << c.name;
    // Both entries are checked, so the focus must return to the right one and must not reach the
    // other; an empty `refocused` expects neither.
    for (const char* entry : {"?GLO:DESDE", "?GLO:HASTA"})
      EXPECT_EQ(selected(entry), c.refocused == entry) << c.name << " " << entry;
  }
}

// The button opens the list without first trying the typed code. `pick 4` puts units[3] in Desde
// in place of ZZ, and the follow-up leaves Hasta alone because QQ is not blank.
TEST_P(LaunchFrame, ButtonFormPrimesTheKeyAndTakesThePick) {
  auto units = company_units();
  ASSERT_GE(units.size(), 4u);
  GLO_DESDE = "ZZ";
  GLO_HASTA = "QQ";
  run_window("accept ?Button3\npick 4\naccept ?Button4\ncancel\nclose\n");
  EXPECT_EQ(rt::clip(GLO_DESDE.text()), units[3].first);
  EXPECT_EQ(rt::clip(GLO_HASTA.text()), "QQ");
  auto lists = events("selection");
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].value("procedure", ""), "TOSK1:BRWUNI");
  EXPECT_EQ(lists[0]["rows"][0], "01 | " + units[0].first + " | " + units[0].second);
  // The cancelled list gave back the buffer as the button primed it: with Hasta's value.
  EXPECT_EQ(rt::clip(data::buffer("UNI").text("UND")), "QQ");
}

// Three outcomes of one rule: DEMO's lists get PeticionSeleccion; CONSULTA's still open but get
// PeticionSinDerechos; a window itself started with PeticionSinDerechos opens none.
TEST_P(LaunchFrame, RunPassesTheRequestUnderTheRightsRule) {
  struct Case {
    const char* user;
    Request started_with;
    bool lists_open;
    int request;  // what every list was called with
  };
  for (const Case& c : {Case{"DEMO", 0, true, PeticionSeleccion}, Case{"CONSULTA", 0, true, PeticionSinDerechos},
                        Case{"DEMO", PeticionSinDerechos, false, 0}}) {
    as_user(c.user);
    auto names = tosk::selection_names();
    ASSERT_GE(names.size(), 6u);
    std::string text = "accept ?Todas\n";
    // One cancel for each list that will open. When none opens the script must have no cancel
    // lines, or run_window would report them as left over.
    if (c.lists_open)
      for (size_t i = 0; i < names.size(); ++i) text += "cancel\n";
    UnitsWindow& w = run_window(text + "close\n", c.started_with);
    // A refused RUN still answers, with RespuestaCancelada, so there is one response per name even
    // when no list opened.
    ASSERT_EQ(w.responses.size(), names.size());
    for (Response r : w.responses) EXPECT_EQ(r, RespuestaCancelada) << c.user;
    auto lists = events("selection");
    ASSERT_EQ(lists.size(), c.lists_open ? names.size() : 0u) << c.user;
    for (size_t i = 0; i < lists.size(); ++i) {
      EXPECT_EQ(lists[i].value("procedure", ""), names[i]);
      EXPECT_EQ(lists[i].value("request", -1), c.request) << c.user << " " << names[i];
    }
  }
  // The names are registered in upper case and asked for in lower case, so finding a list must
  // ignore case.
  for (const char* name : {"TOSK1:SLCBDG", "TOSK1:SLCCAIG", "TOSK1:BRWETN", "TOSK1:BRWUNI", "TOSK1:BRWUNC",
                           "TOSK1:BRWUEP"})
    EXPECT_TRUE(tosk::find_selection(rt::lower(name))) << name;
}

TEST_P(LaunchFrame, CalendarButtonTakesThePickedDateOrKeepsItsOwn) {
  GLO_F_D = rt::day_number(2024, 1, 15);
  run_window("accept ?Calendario\ncalendar 2024-02-29\naccept ?Calendario\ncancel\nclose\n");
  EXPECT_EQ(GLO_F_D.integer(), rt::day_number(2024, 2, 29));
  auto calls = events("call");
  std::vector<std::pair<std::string, std::string>> calendar;
  // Each pair is the date the calendar was given and the date it returned. The first call goes
  // from January 15 to February 29; the second starts from February 29 and, cancelled, returns it
  // unchanged.
  for (const auto& c : calls)
    if (c.value("name", "") == "O_CALENDAR") calendar.emplace_back(c["args"][0], c.value("result", ""));
  EXPECT_EQ(calendar, (std::vector<std::pair<std::string, std::string>>{{"2024-01-15", "2024-02-29"},
                                                                       {"2024-02-29", "2024-02-29"}}));

  // A date typed into the dialog and accepted.
  run_window("accept ?Calendario\nset ?Calendario:Fecha 2024-03-10\naccept ?OK\nclose\n");
  EXPECT_EQ(GLO_F_D.integer(), rt::day_number(2024, 3, 10));

  // A line meant for another dialog while the calendar is open names itself.
  script().load("accept ?Calendario\npick 1\n");
  // Run directly rather than through run_window, because the error thrown leaves the script
  // unfinished.
  UnitsWindow w;
  try {
    w.run();
    ADD_FAILURE() << "no script error";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.line(), 2);
  }
}

TEST_P(LaunchFrame, DisableOnChangeHoldsOnlyForAWindowStartedToChange) {
  // The rules name the process as the application and the window joined by a colon. They must be
  // in the tables before the window runs.
  data::connection().execute("INSERT INTO WAF_SPR (APLICACION, PROCESO, DEFINIDA) VALUES ('DARA4', 'Dara4:WinPruebaUNI', '1')");
  data::connection().execute(
      "INSERT INTO WAF_SCC (APLICACION, PROCESO, CONTROL, GRUPO, NOEJEC, VER) VALUES "
      "('DARA4', 'Dara4:WinPruebaUNI', '?Button4', 'ADM', '2', 'D'), "
      "('DARA4', 'Dara4:WinPruebaUNI', '?Button3', 'ADM', '2', 'x'), "
      "('DARA4', 'Dara4:WinPruebaUNI', '?Todas', 'ADM', '2', '')");
  for (Request request : {Request{0}, PeticionCambio}) {
    run_window("close\n", request);
    std::vector<std::string> disabled;
    for (const auto& c : events("control"))
      if (c.value("change", "") == "disable") disabled.push_back(c.value("control", ""));
    std::vector<std::string> expected;
    // ?Button3 comes first although its rule was inserted second: the changes follow the window's
    // order of controls, not that of the rows. ?Todas has a row too, yet is not disabled.
    if (request == PeticionCambio) expected = {"?Button3", "?Button4"};
    EXPECT_EQ(disabled, expected) << int{request};
  }
}

// A window that looks at itself in the hook between opening and control security, and addresses
// its controls by equate only.
class HookedWindow : public VentanaSegura {
 public:
  // Actions are registered by equate before the window is open; the equates are matched to
  // controls only when it runs, so an unknown one does not fail here.
  explicit HookedWindow(std::string unknown_equate = {})
      : VentanaSegura("WinPruebaUNI", {"?Button3", "?Button4"}, {"UNI"}) {
    on_accepted("?Button4", [this] {
      window().hide(range_, control("?Button4"));
      return NivelBenigno;
    });
    if (!unknown_equate.empty()) on_accepted(unknown_equate, [] { return NivelBenigno; });
  }

  // Each starts at the opposite of what the test expects, so a hook that never ran would fail
  // every check.
  bool open_at_hook = false, secured_at_hook = true, hidden_at_hook = true;
  int range_at_hook = 0;

 private:
  WindowResource declare() override {
    // numbered() writes the caption's number into range_, which lets code address a control that
    // has no equate. Here Desde is the second control, so range_ becomes 2.
    return {"Prueba de Unidades", "",
            numbered({prompt("Unidad"), {range_, prompt("Desde")}, button("?Button3", "..."), button("?Button4", "..."),
                      button("?Cancel", "Salir")})};
  }
  void opened(Window& w) override {
    open_at_hook = w.is_open();
    secured_at_hook = !security().wafqueuectl.empty();
    hidden_at_hook = w.hidden(w.number("?Button3"));
    range_at_hook = range_;
  }

  int range_ = 0;
};

TEST_P(LaunchFrame, HookRunsOnTheOpenWindowBeforeControlSecurity) {
  data::connection().execute("INSERT INTO WAF_SPR (APLICACION, PROCESO, DEFINIDA) VALUES ('DARA4', 'Dara4:WinPruebaUNI', '1')");
  data::connection().execute(
      "INSERT INTO WAF_SCC (APLICACION, PROCESO, CONTROL, GRUPO, NOEJEC, VER) VALUES "
      "('DARA4', 'Dara4:WinPruebaUNI', '?Button3', 'ADM', '1', '')");
  script().load("accept ?Button4\nclose\n");
  HookedWindow w;
  w.run();
  EXPECT_TRUE(w.open_at_hook);
  EXPECT_FALSE(w.secured_at_hook);
  EXPECT_FALSE(w.hidden_at_hook);
  EXPECT_EQ(w.range_at_hook, 2) << "the number the declaration gave the unnamed caption";
  // The rule hid ?Button3 after the hook; ?Button4 hid the range from its caption by equate.
  std::vector<std::pair<std::string, std::string>> changes;
  for (const auto& c : events("control")) changes.emplace_back(c.value("control", ""), c.value("change", ""));
  // Accepting ?Button4 hides controls 2 to 4. ?Button3, number 3, was already hidden by the rule
  // and so gives no second change. The caption has no equate and is traced by its text.
  EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{
                         {"?Button3", "hide"}, {"Desde", "hide"}, {"?Button4", "hide"}}));
}

TEST_P(LaunchFrame, AnActionOnAnEquateTheWindowLacksFailsWhenItOpens) {
  script().load("close\n");
  // Built outside the check, which shows that the constructor accepts the equate and run() is what
  // throws.
  HookedWindow w("?Button9");
  EXPECT_THROW(w.run(), std::out_of_range);
}

// A report of the units whose filter reads a name it binds itself.
class UnitsReport : public GestorReporte {
 public:
  // The function bound to loc:unidad reads `unit` when the name is evaluated, so a test can set
  // `unit` after building the report.
  UnitsReport()
      : GestorReporte({.name = "RptPruebaUNI",
                       .export_title = "Report the UNI",
                       .relations = {"UNI"},
                       .names_first = {{"loc:unidad", [this] { return Value(unit); }}},
                       .names = {{"glo:ciausr"}}}) {}

  std::string unit;
  std::vector<std::string> printed;
  bool bound_while_running = false;

 private:
  data::View* data_view() override { return &view_; }
  report::Layout build_layout() override {
    report::Layout l;
    l.add(detail_band("detail", 200, {{"UNI:UND", "@s4", {0, 0}}}));
    return l;
  }
  void ProcesaInforme() override {
    // Sampled during the run, since the names are gone by the time the test could look. The
    // different case of LOC:UNIDAD also checks that names are found regardless of case.
    bound_while_running = data::find_name("LOC:UNIDAD").has_value() && data::find_name("glo:ciausr").has_value();
    printed.push_back(clipped("UNI:UND"));
    print("detail");
  }

  data::View view_{"UNI"};
};

TEST_P(LaunchFrame, NamesAReportBindsForItsFiltersEndWithIt) {
  auto units = company_units();
  ASSERT_FALSE(units.empty());
  // UPPER on both sides lets the lower-case code given below match the stored one.
  const char* filter = "UPPER(UNI:COMPANIA) = UPPER(glo:ciausr) AND UPPER(UNI:UND) = UPPER(loc:unidad)";
  auto run_report = [&](UnitsReport& r) {
    zb55::GLO_ORDEN = "";
    zb55::GLO_FILTRADO = filter;
    script().load("output Pantalla x\npreview close\n");
    r.execute();
  };
  {
    UnitsReport r;
    r.unit = rt::lower(units[0].first);
    run_report(r);
    EXPECT_TRUE(r.bound_while_running);
    // Without this, a report that printed nothing would pass the loop that follows.
    EXPECT_FALSE(r.printed.empty());
    for (const std::string& u : r.printed) EXPECT_EQ(u, units[0].first);
  }
  EXPECT_FALSE(data::find_name("loc:unidad")) << "the name outlived its report";
  EXPECT_FALSE(data::find_name("glo:ciausr"));
  data::View after("UNI");
  // With both names gone the filter can no longer be resolved, so the view must refuse it.
  EXPECT_NE(after.set_filter(filter), NivelBenigno) << "a later filter may not lean on it";

  // A name bound before the report is given back as it was.
  data::bind_name("loc:unidad", [] { return Value("ZZZZ"); });
  {
    UnitsReport r;
    r.unit = units[0].first;
    run_report(r);
    // While the report runs its own binding has to win: with the outer one in force the filter
    // would look for ZZZZ instead of units[0].
    EXPECT_FALSE(r.printed.empty());
  }
  auto kept = data::find_name("loc:unidad");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->get().to_text(), "ZZZZ");
  // This binding belongs to the test and not to a report, so nothing else would end it before
  // later tests.
  data::unbind_name("loc:unidad");
}

// Repeats every LaunchFrame test on each engine the data layer's test support offers.
INSTANTIATE_TEST_SUITE_P(Engines, LaunchFrame, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::report_frame
