/*
 * Runs small windows from scripts and checks their response, their bound variables and the trace
 * of what was shown. Each test loads its script before run(), because the event loop takes its
 * events from those lines; a line that cannot be carried out comes back out of run() as a
 * ScriptError. RangeWindow exercises the whole cycle with overridden take operations, DatedWindow
 * the values its pictures refuse, and PickWindow the OK control. The trace holds the events in the
 * order they happened, so comparing it also checks the sequence.
 */
#include "platform/classes/window_manager.h"

#include <gtest/gtest.h>

#include "platform/runtime/datetime.h"
#include "platform/runtime/trace.h"
#include "platform/window/message.h"
#include "platform/window/script.h"
#include "platform/window/window_testing.h"

namespace dara::classes {
namespace {

using namespace dara::window;

// A launch window of the usual shape: a report kind, a classification, a range behind a check
// box, and "Reporte" / "Salir".
class RangeWindow : public WindowManager {
 public:
  // The tests set these two before run(): allowed = false makes init() fail, and
  // refuse_first_close makes the first close be answered with NivelAviso.
  bool allowed = true;
  bool refuse_first_close = false;
  // Bound to the controls in resource(), so these strings must live as long as the window does.
  std::string kind, classification, from, to;
  uint8_t with_range = 0;
  std::vector<std::string> reports;  // what each run of the report was given
  int kills = 0;

  Level init() override {
    Level level = WindowManager::init();
    if (level != NivelBenigno) return level;
    // Leaves before open_window(), so this path has no window at all when run() goes on to kill().
    if (!allowed) return NivelFatal;
    Window& w = open_window(resource(), "Dara4:WinRptPrueba");
    set_cancel_control(w.number("?Cancel"));
    // Without this the key would not arrive as the AlertKey event that take_window_event() looks
    // for.
    w.alert(KeyAltF12);
    return NivelBenigno;
  }

  Level kill() override {
    ++kills;
    return WindowManager::kill();
  }

  void ask() override {
    kind = "Resumido";
    classification = "Codigo";
    with_range = 0;
    // The resource gives control 4 an empty list, so its choices have to be filled in before the
    // script can choose one.
    window().set_items(4, "Codigo|Descripcion|Ubicacion|Comprobante");
    window().set_selected_item(4, 1);
    // Hides the range before the first display, since with_range has just been set to 0.
    show_range();
    window().display();
    WindowManager::ask();
  }

  Level take_accepted() override {
    // The base goes first so that ?Cancel gets its response and its close; the fields below are
    // this window's own.
    Level level = WindowManager::take_accepted();
    if (level != NivelBenigno) return level;
    Window& w = window();
    int field = w.accepted();
    if (field == w.number("?GLO:TODAS_CUE")) {
      show_range();
    } else if (field == w.number("?GLO:DESDE")) {
      // A single value typed in "Desde" stands for a range of one, but an upper end already given
      // is kept. reset() then shows the copied value on the screen.
      if (to.empty()) to = from;
      reset();
    } else if (field == w.number("?Button2")) {
      // Brings the screen values into the variables first, as the check and the report line below
      // read the variables.
      update();
      if (with_range == 1 && (from.empty() || to.empty())) {
        message("Debe Indicar Campos de Pantalla ", "", Icon::Information, Buttons::Ok);
        // ?Button3 is control 9, which the trace shows as "select 9".
        w.select(w.number("?Button3"));
        return NivelAviso;
      }
      // With the range on this gives, for example, "Detallado Descripcion Bodega 01..Bodega 01";
      // with it off the line ends in "all", whatever from and to still hold.
      reports.push_back(kind + " " + classification + " " + (with_range ? from + ".." + to : "all"));
      w.display();
    }
    return NivelBenigno;
  }

  Level take_window_event() override {
    Level level = WindowManager::take_window_event();
    if (window().event() == Event::AlertKey && window().keycode() == KeyAltF12) {
      // The script gives no answer to this box, so its default, Cancel, is taken and the event
      // ends with NivelAviso.
      Button b = message("Define Seguridad|?", "DARA4", Icon::Information, Buttons::YesCancel, Button::Cancel);
      if (b == Button::Cancel) return NivelAviso;
    }
    return level;
  }

  Level take_close_event() override {
    if (refuse_first_close) {
      // Cleared at once so that only one close is refused; left set, no close would ever get
      // through.
      refuse_first_close = false;
      return NivelAviso;
    }
    return WindowManager::take_close_event();
  }

 private:
  WindowResource resource() {
    // A control's number is its place in this list. The literal 4 in ask(), 6 and 12 in
    // show_range(), and the numbers in the expected traces all rely on this order.
    return {"Informes de Prueba", "Help:Prueba", {
        label("Tipo de Informe :"),                                              // 1
        drop_list("?GLO:TIP_INF", "Resumido|Detallado", bind(kind)),             // 2
        prompt("Clasificacion :"),                                               // 3
        drop_list("?GLO:CLASIFICA", "", bind(classification)),                   // 4
        check("?GLO:TODAS_CUE", "Seleccionar Campos", bind(with_range)),         // 5
        label("Bodega :"),                                                       // 6
        prompt("Desde"),                                                         // 7
        entry("?GLO:DESDE", "@s30", bind(from)),                                 // 8
        button("?Button3", "..."),                                               // 9
        prompt("Hasta"),                                                         // 10
        entry("?GLO:HASTA", "@s30", bind(to)),                                   // 11
        button("?Button4", "..."),                                               // 12
        button("?Button2", "Reporte"),                                           // 13
        button("?Cancel", "Salir"),                                              // 14
    }};
  }

  void show_range() {
    // Hiding comes first so that one path serves both states. Controls already hidden add nothing
    // to the trace, so ticking the box shows up as unhides alone.
    window().hide(6, 12);
    if (with_range == 1) window().unhide(6, 12);
  }
};

class WindowManagerTest : public testing::ScriptedTest {
 protected:

  // The trace as short lines, for comparing the order of what a user saw.
  static std::vector<std::string> seen() {
    std::vector<std::string> out;
    // Events of other kinds are passed over, so a trace that gains new kinds does not upset the
    // comparison.
    for (const auto& e : trace::events()) {
      std::string kind = e["kind"];
      if (kind == "window.open" || kind == "window.close")
        out.push_back(kind + " " + e["procedure"].get<std::string>());
      else if (kind == "control")
        out.push_back(e["change"].get<std::string>() + " " + std::to_string(e["number"].get<int>()));
      else if (kind == "message")
        out.push_back("message " + e["text"].get<std::string>() + "/" + e["answer"].get<std::string>());
    }
    return out;
  }
};

TEST_F(WindowManagerTest, AScriptRunsTheWindowToItsExitButton) {
  // The first line writes the equate in lower case and still finds ?GLO:TIP_INF.
  script().load(
      "choose ?glo:tip_inf Detallado\n"
      "choose ?GLO:CLASIFICA Descripcion\n"
      "set ?GLO:TODAS_CUE 1\n"
      "accept ?Button2\n"   // the range is empty: refused with a message
      "set ?GLO:DESDE Bodega 01\n"
      "accept ?Button2\n"
      "set ?GLO:TODAS_CUE 0\n"
      "accept ?Button2\n"
      "accept ?Cancel\n");
  RangeWindow w;
  EXPECT_EQ(w.run(), RespuestaCancelada);
  // Three accepts of ?Button2 leave two reports, as the first was refused for its empty range.
  // Only "Desde" was typed; take_accepted() copied it to "Hasta".
  EXPECT_EQ(w.reports, (std::vector<std::string>{"Detallado Descripcion Bodega 01..Bodega 01",
                                                   "Detallado Descripcion all"}));
  EXPECT_TRUE(script().at_end());
  EXPECT_FALSE(w.window_opened());

  std::vector<std::string> expected{"window.open Dara4:WinRptPrueba"};
  for (int n = 6; n <= 12; ++n) expected.push_back("hide " + std::to_string(n));
  // Comes from ticking the box; the hides further down come from clearing it again before the
  // second report.
  for (int n = 6; n <= 12; ++n) expected.push_back("unhide " + std::to_string(n));
  expected.push_back("message Debe Indicar Campos de Pantalla /Ok");
  expected.push_back("select 9");
  for (int n = 6; n <= 12; ++n) expected.push_back("hide " + std::to_string(n));
  expected.push_back("window.close Dara4:WinRptPrueba");
  EXPECT_EQ(seen(), expected);
}

TEST_F(WindowManagerTest, HiddenRangeCannotBeTypedInto) {
  script().load("set ?GLO:DESDE 01\n");
  RangeWindow w;
  try {
    w.run();
    // Reached only if run() returns normally, which would mean that the hidden entry took the
    // value.
    FAIL();
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.line(), 1);
    EXPECT_NE(std::string(e.what()).find("?GLO:DESDE is hidden"), std::string::npos) << e.what();
  }
}

TEST_F(WindowManagerTest, ALineForNoControlOfTheWindowIsAnError) {
  script().load("choose ?GLO:TIP_INF Detallado\nset ?NOPE 1\n");
  RangeWindow w;
  try {
    w.run();
    FAIL();
  } catch (const ScriptError& e) {
    // Script lines count from 1, and the good first line is carried out before the second fails.
    EXPECT_EQ(e.line(), 2);
    EXPECT_NE(std::string(e.what()).find("no control ?NOPE in the window \"Informes de Prueba\""), std::string::npos);
  }
}

TEST_F(WindowManagerTest, EndOfScriptClosesTheWindowAndNamesIt) {
  // Taking the script end also clears it, so whatever an earlier run left cannot be mistaken for
  // this one's.
  take_script_end();
  script().load("set ?GLO:TODAS_CUE 1\nset ?GLO:DESDE 7\n");
  RangeWindow w;
  EXPECT_EQ(w.run(), RespuestaCancelada);  // closed without a response
  EXPECT_EQ(w.from, "7");
  // Never typed: the accept of ?GLO:DESDE filled it from the lower end.
  EXPECT_EQ(w.to, "7");
  EXPECT_EQ(w.kills, 1);
  EXPECT_EQ(trace::events("window.close").size(), 1u);
  // The host fails such a run, naming the window that waited.
  EXPECT_EQ(take_script_end(), "the window \"Informes de Prueba\" (Dara4:WinRptPrueba)");
  // The second call finds nothing, as the first one took the record.
  EXPECT_EQ(take_script_end(), "");
  script().load("accept ?Cancel\n");
  RangeWindow closed;
  closed.run();
  EXPECT_EQ(take_script_end(), "") << "a window the script closed";
}

// A date and a number typed that their pictures cannot read.
class DatedWindow : public WindowManager {
 public:
  int64_t day = 0;
  double quantity = 5;
  // Each line holds the typed text, then day, then quantity, as they stood when the value was
  // refused.
  std::vector<std::string> refused;  // what the entry kept each time, and the variable then

  Level init() override {
    if (Level level = WindowManager::init(); level != NivelBenigno) return level;
    open_window({"Movimientos del Dia",
                 "",
                 {entry("?GLO:F_INICIAL", "@d6.", bind(day)), entry("?LOC:CANTIDAD", "@n-10.2", bind(quantity)),
                  button("?Close", "Salir")}},
                "Dara4:WinPrueba");
    return NivelBenigno;
  }
  Level take_rejected() override {
    // The base tells the person and selects the control first; the line recorded after it shows
    // that neither step touched the variables.
    Level level = WindowManager::take_rejected();
    int n = window().field();
    refused.push_back(window().typed_text(n) + " " + std::to_string(day) + " " + std::to_string(quantity));
    return level;
  }
};

TEST_F(WindowManagerTest, AnUnreadableDateOrNumberIsToldAndNotTaken) {
  int64_t first = rt::day_number(2024, 3, 1);
  // One good and one bad date, then one bad and one good number. The good date comes first so that
  // a refusal has a value other than 0 to preserve.
  script().load("set ?GLO:F_INICIAL 01.03.2024\nset ?GLO:F_INICIAL 32.13.2024\nset ?LOC:CANTIDAD 12abc\n"
                "set ?LOC:CANTIDAD 7\nclose\n");
  DatedWindow w;
  w.run();
  EXPECT_EQ(w.day, first) << "the date typed before stays";
  EXPECT_EQ(w.quantity, 7.0);
  // std::to_string writes a double with six decimals, hence "5.000000" for the starting quantity.
  EXPECT_EQ(w.refused, (std::vector<std::string>{"32.13.2024 " + std::to_string(first) + " 5.000000",
                                                 "12abc " + std::to_string(first) + " 5.000000"}));
  auto boxes = trace::events("message");
  // The two values that were taken raise no box.
  ASSERT_EQ(boxes.size(), 2u);
  // The trace holds UTF-8 and a line break where the message was given Windows-1252 and '|'.
  EXPECT_EQ(boxes[0]["text"], "\"32.13.2024\" no es una fecha v\u00e1lida\nNo se tom\u00f3 el valor: corrija lo escrito.");
  EXPECT_EQ(boxes[1]["text"], "\"12abc\" no es un n\u00famero v\u00e1lido\nNo se tom\u00f3 el valor: corrija lo escrito.");
  for (const auto& box : boxes) {
    EXPECT_EQ(box["caption"], "Movimientos del Dia");
    EXPECT_EQ(box["icon"], "exclamation");
  }
  EXPECT_EQ(w.window().typed_text(1), "32.13.2024") << "shown until typed into again";
  EXPECT_EQ(w.window().typed_text(2), "") << "gone once a value was taken";
  // The entry refused keeps the focus.
  auto selects = trace::events("control");
  // These are the only control changes in the run, both from the select() in take_rejected().
  ASSERT_EQ(selects.size(), 2u);
  EXPECT_EQ(selects[0]["number"], 1);
  EXPECT_EQ(selects[1]["number"], 2);
}

TEST_F(WindowManagerTest, AWarningLevelLeavesTheWindowAsItIs) {
  // Two closes are needed: the first meets refuse_first_close and the loop goes on to the second.
  script().load("key Alt+F12\nclose\nclose\n");  // the Alt+F12 box takes its default, Cancel
  RangeWindow w;
  w.refuse_first_close = true;
  w.run();
  EXPECT_TRUE(script().at_end());  // the first close was refused, the second closed it
  auto boxes = trace::events("message");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0]["answer"], "Cancel");
}

TEST_F(WindowManagerTest, AFailedInitShowsNoWindow) {
  script().load("accept ?Cancel\n");
  RangeWindow w;
  w.allowed = false;
  EXPECT_EQ(w.run(), RespuestaCancelada);
  // kill() runs even though init() failed and nothing was opened.
  EXPECT_EQ(w.kills, 1);
  EXPECT_TRUE(trace::events("window.open").empty());
  // The line is still waiting because ask(), which would have used it, was skipped.
  EXPECT_EQ(script().remaining(), 1u);
}

// A window with an OK control completes.
class PickWindow : public WindowManager {
 public:
  Level init() override {
    if (Level level = WindowManager::init(); level != NivelBenigno) return level;
    Window& w = open_window({"Lista", "", {list_box("?List"), button("?Select", "Seleccionar"), button("?Close", "Salir")}},
                            "Dara4:SlcPrueba");
    w.set_items(1, "01 Central|02 Norte");
    // Numbers by place in the resource: 2 is ?Select and 3 is ?Close.
    set_ok_control(2);
    set_cancel_control(3);
    return NivelBenigno;
  }
};

TEST_F(WindowManagerTest, TheOkControlCompletes) {
  script().load("choose ?List 02 Norte\naccept ?Select\n");
  PickWindow w;
  // Accepting ?Select posts Completed, take_completed() sets this response, and the close that
  // follows does not change it.
  EXPECT_EQ(w.run(), RespuestaCompletada);
  script().load("accept ?Close\n");
  PickWindow other;
  EXPECT_EQ(other.run(), RespuestaCancelada);
  EXPECT_TRUE(script().at_end());
}

}  // namespace
}  // namespace dara::classes
