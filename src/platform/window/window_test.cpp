/*
 * Exercises windows through scripts and direct calls, and checks screen values, bound variables,
 * events and the trace. Most tests share a fixture of thirteen controls and address them by bare
 * number, the place in resource(), so a control inserted there shifts the numbers in the tests.
 * Where a script is used it is loaded before the loop runs, and the first accept() takes
 * OpenWindow before any script line is read. The last test stands apart and checks that the
 * request variable is separate for each thread.
 */
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/runtime/datetime.h"
#include "platform/runtime/trace.h"
#include "platform/runtime/variable.h"
#include "platform/window/codes.h"
#include "platform/window/request.h"
#include "platform/window/script.h"
#include "platform/window/window_testing.h"

namespace dara::window {
namespace {

// The controls are bound to the members below, so a test reads a member to see what the window has
// written. GoogleTest builds a new fixture for each test, so the starting values return each time.
class WindowTest : public testing::ScriptedTest {
 protected:

  WindowResource resource() {
    return {"Prueba", "Help:Prueba", {
        prompt("Nombre :"),                                            // 1
        entry("?LOC:Nombre", "@s10", bind(name)),                      // 2
        check("?LOC:Rango", "Seleccionar", bind(range)),               // 3
        drop_list("?LOC:Tipo", "Resumido|Detallado", bind(kind)),      // 4
        entry("?LOC:Fecha", "@d6.", bind(date)),                       // 5
        option("?LOC:Orden", "Orden", bind(order)),                    // 6
        radio("?Radio1", "Por Codigo", "C"),                           // 7
        radio("?Radio2", "Por Nombre", "N"),                           // 8
        sheet("?CurrentTab", bind(tab_number)),                        // 9
        tab("?Tab1", "Por Orden"),                                     // 10
        tab("?Tab2", "Por Fecha"),                                     // 11
        button("?Ok", "Reporte").default_button(),                     // 12
        button("?Cancel", "Salir"),                                    // 13
    }};
  }

  std::vector<WindowEvent> run_events(Window& w) {
    std::vector<WindowEvent> seen;
    while (w.accept()) seen.push_back({w.event(), w.field(), w.keycode()});
    return seen;
  }

  std::string name = "Ana";
  uint8_t range = 0;
  std::string kind = "Resumido";
  int64_t date = 0;
  std::string order = "N";
  // No tab has the number 0, so the sheet opens showing its first tab while the variable still
  // holds 0.
  int tab_number = 0;
};

TEST_F(WindowTest, ScreenAndVariablesMoveOnlyWhenAsked) {
  Window w(resource(), "Dara4:Prueba");
  w.open();
  EXPECT_EQ(w.screen(2), Value("Ana"));
  EXPECT_EQ(w.selected_item(4), 1);
  EXPECT_EQ(w.selected_item(6), 2);  // order "N" is the second radio

  w.set_screen(2, Value("Beto"));
  EXPECT_EQ(name, "Ana");
  w.update(2);
  EXPECT_EQ(name, "Beto");

  name = "Carla";
  kind = "Detallado";
  w.set_screen(3, Value(1));  // typed but not yet taken
  w.reset(false);             // only controls whose variables changed are shown again
  EXPECT_EQ(w.screen(2), Value("Carla"));
  EXPECT_EQ(w.selected_item(4), 2);
  EXPECT_EQ(w.screen(3), Value(1));
  // Forced, reset() also displays control 3, and its pending 1 gives way to the variable's 0.
  w.reset(true);
  EXPECT_EQ(w.screen(3), Value(0));

  w.set_screen(2, Value("Dora"));
  // Overwrites the pending "Dora", so the update() that follows has only "Carla" to write back.
  w.display();
  EXPECT_EQ(w.screen(2), Value("Carla"));
  w.update();
  EXPECT_EQ(name, "Carla");
}

TEST_F(WindowTest, ProcessVariablesKeepTheirDeclaredCapacity) {
  CStringVar code("LOC:PRUEBA_CODIGO", 4);  // holds three characters
  ByteVar flag("LOC:PRUEBA_MARCA");
  script().load("set ?Code abcdef\nset ?Flag 1\n");
  Window w({"Variables", "", {entry("?Code", "@s10", bind(code)), check("?Flag", "Marca", bind(flag))}}, "Dara4:Prueba");
  w.open();
  // The script has two lines; once they are used up the window is closed, which ends the loop.
  while (w.accept()) {
  }
  // The picture has room for all six characters; it is the variable that cuts them to three.
  EXPECT_EQ(code.text(), "abc");
  EXPECT_EQ(flag.integer(), 1);
}

TEST_F(WindowTest, ListPropertiesAndItemValues) {
  Window w(resource(), "Dara4:Prueba");
  w.open();
  w.set_items(4, "Codigo|Descripcion|Ubicacion|Comprobante");
  EXPECT_EQ(w.items(4), (std::vector<std::string>{"Codigo", "Descripcion", "Ubicacion", "Comprobante"}));
  EXPECT_EQ(w.selected_item(4), 0);  // "Resumido" is no longer an item
  w.set_selected_item(4, 1);
  EXPECT_EQ(w.screen(4), Value("Codigo"));
  // set_selected_item() changed the screen alone, and no update() followed.
  EXPECT_EQ(kind, "Resumido");
  w.set_items(4, "Uno|#1|Dos|#2");
  EXPECT_EQ(w.items(4), (std::vector<std::string>{"Uno", "Dos"}));
  // Now matched against the items' values, not their texts: "2" belongs to "Dos", the second item.
  kind = "2";
  w.display(4);
  EXPECT_EQ(w.selected_item(4), 2);
  EXPECT_EQ(w.items(6), (std::vector<std::string>{"Por Codigo", "Por Nombre"}));
  EXPECT_EQ(w.items(9), (std::vector<std::string>{"Por Orden", "Por Fecha"}));
  EXPECT_EQ(w.number("?loc:tipo"), 4);
  EXPECT_EQ(w.find("?nope"), 0);
  EXPECT_THROW(w.number("?nope"), std::out_of_range);
  // There are thirteen controls, so the range starts inside the window and ends outside it.
  EXPECT_THROW(w.hide(12, 14), std::out_of_range);
}

TEST(WindowList, ARowIsChosenByItsFirstTextColumn) {
  Window w({"Lista", "Help:Lista", {list_box("?LIST1"), button("?Cancel", "Salir")}}, "Dara4:Lista");
  w.open();
  // The vector overload keeps each string whole, so the bars here separate columns, not items.
  w.set_items(1, std::vector<std::string>{"  0 | Grupo Articulo       | A", "  2 | Ubicacion            | N1",
                                          "  1 | Ubicacion Nueva      | ", "  3 | 15"});
  // A priority shown first is passed over; the label is compared whole, without regard to case.
  EXPECT_EQ(w.choose(1, "ubicacion").kind, Event::Accepted);
  EXPECT_EQ(w.selected_item(1), 2);
  static_cast<void>(w.choose(1, "UBICACION NUEVA"));
  EXPECT_EQ(w.selected_item(1), 3);
  EXPECT_THROW(static_cast<void>(w.choose(1, "Ubica")), InputError);
  EXPECT_THROW(static_cast<void>(w.choose(1, "N1")), InputError) << "only the first text column";
  EXPECT_THROW(static_cast<void>(w.choose(1, "15")), InputError) << "a row of numbers has no label";
}

TEST_F(WindowTest, HideAndUnhideTakeEquatesAsNumbers) {
  Window w(resource(), "Dara4:Prueba");
  w.open();
  w.hide("?loc:nombre", "?LOC:Rango");  // any letter case; the range holds what lies between
  EXPECT_TRUE(w.hidden(2));
  EXPECT_TRUE(w.hidden(3));
  EXPECT_FALSE(w.hidden(1));
  w.unhide("?LOC:Rango");  // the one control
  EXPECT_TRUE(w.hidden(2));
  EXPECT_FALSE(w.hidden(3));
  EXPECT_THROW(w.hide("?nope"), std::out_of_range);
  EXPECT_THROW(w.unhide("?LOC:Nombre", "?nope"), std::out_of_range);
  EXPECT_TRUE(w.hidden(2)) << "a range with an unknown end changes nothing";
}

TEST_F(WindowTest, StateChangesAreTracedOnce) {
  Window w(resource(), "Dara4:Prueba");
  w.open();
  w.hide(1, 3);
  w.hide(2);        // already hidden: nothing to trace
  w.unhide(2, 3);
  w.disable(12);
  w.enable(12);
  w.enable(13);     // already enabled
  w.select(12);
  w.select(12);     // a select is traced each time the program makes it
  EXPECT_TRUE(w.hidden(1));
  EXPECT_FALSE(w.hidden(2));
  EXPECT_EQ(w.focus(), 12);
  // Closed by hand so that "window.close" is in the trace before it is read; the destructor would
  // run after the checks.
  w.close();

  std::vector<std::pair<std::string, std::string>> changes;
  for (const auto& e : trace::events("control")) {
    EXPECT_EQ(e["procedure"], "Dara4:Prueba");
    // Control 1 has no equate, so the trace names it by its text, "Nombre :".
    changes.emplace_back(e["control"], e["change"]);
  }
  std::vector<std::pair<std::string, std::string>> expected{
      {"Nombre :", "hide"}, {"?LOC:Nombre", "hide"}, {"?LOC:Rango", "hide"}, {"?LOC:Nombre", "unhide"},
      {"?LOC:Rango", "unhide"}, {"?Ok", "disable"}, {"?Ok", "enable"}, {"?Ok", "select"}, {"?Ok", "select"}};
  EXPECT_EQ(changes, expected);
  auto opened = trace::events("window.open");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0]["title"], "Prueba");
  EXPECT_EQ(trace::events("window.close").size(), 1u);
}

TEST_F(WindowTest, ScriptDrivesTheEventLoop) {
  // The name follows two blanks. The first separates it from the equate and the second belongs to
  // the value, so the ten characters kept are " O'Hara y ".
  script().load(
      "set ?loc:nombre  O'Hara y Cía., Ltda.\n"  // cut to the picture's ten characters
      "set ?LOC:RANGO 1\n"
      "choose ?LOC:Tipo detallado\n"
      "set ?LOC:Fecha 31.01.2024\n"
      "choose ?LOC:Orden Por Codigo\n"
      "choose ?CurrentTab Por Fecha\n"
      "accept ?Radio2\n"
      "accept ?LOC:Rango\n"
      "key Alt+F11\n"
      "accept ?Ok\n"
      "close\n");
  Window w(resource(), "Dara4:Prueba");
  // Needed for the "key Alt+F11" line: a key the window was not told to watch is an error in the
  // script.
  w.alert(KeyAltF11);
  w.open();
  auto seen = run_events(w);
  // OpenWindow and one event for each of the eleven lines.
  ASSERT_EQ(seen.size(), 12u);
  EXPECT_EQ(seen[0].kind, Event::OpenWindow);
  EXPECT_EQ(seen[1].kind, Event::Accepted);
  EXPECT_EQ(seen[1].control, 2);
  EXPECT_EQ(seen[2].control, 3);
  EXPECT_EQ(seen[3].control, 4);
  EXPECT_EQ(seen[5].control, 6);
  EXPECT_EQ(seen[6].kind, Event::NewSelection);
  EXPECT_EQ(seen[6].control, 9);
  // The line names ?Radio2, but the event comes from its option, control 6.
  EXPECT_EQ(seen[7].control, 6);
  EXPECT_EQ(seen[9].kind, Event::AlertKey);
  EXPECT_EQ(seen[9].key, KeyAltF11);
  EXPECT_EQ(seen[10].control, 12);
  EXPECT_EQ(seen[10].key, MouseLeft);
  EXPECT_EQ(seen[11].kind, Event::CloseWindow);
  EXPECT_FALSE(w.is_open());

  // An accepted control's variable is taken as the user leaves it.
  EXPECT_EQ(name, " O'Hara y ");
  EXPECT_EQ(range, 1);  // set to 1, then left as it stands
  EXPECT_EQ(kind, "Detallado");
  EXPECT_EQ(date, rt::day_number(2024, 1, 31));
  // Went to "C" when "Por Codigo" was chosen and back to "N" when ?Radio2 was accepted.
  EXPECT_EQ(order, "N");
  EXPECT_EQ(tab_number, 2);
  EXPECT_TRUE(script().at_end());
}

TEST_F(WindowTest, PostedEventsComeFirstAndCycleKeepsTheWindowOpen) {
  script().load("close\naccept ?Ok\n");
  Window w(resource(), "Dara4:Prueba");
  w.open();
  ASSERT_TRUE(w.accept());
  EXPECT_EQ(w.event(), Event::OpenWindow);
  // Posted while the script's "close" is still waiting, and delivered ahead of it.
  w.post(Event::Completed);
  ASSERT_TRUE(w.accept());
  EXPECT_EQ(w.event(), Event::Completed);
  ASSERT_TRUE(w.accept());
  EXPECT_EQ(w.event(), Event::CloseWindow);
  // Without this call the next accept() would close the window and return false.
  w.cycle();  // the close is refused
  ASSERT_TRUE(w.accept());
  EXPECT_EQ(w.accepted(), 12);
  EXPECT_TRUE(w.is_open());
}

TEST_F(WindowTest, RejectedInputLeavesTheVariable) {
  // February has no day 31, so the date picture refuses the text.
  script().load("set ?LOC:Fecha 31.02.2024\n");
  date = 5;
  Window w(resource(), "Dara4:Prueba");
  w.open();
  // Takes OpenWindow, so that the next call reaches the script line.
  w.accept();
  ASSERT_TRUE(w.accept());
  EXPECT_EQ(w.event(), Event::Rejected);
  EXPECT_EQ(w.field(), 5);
  // The refused text did not reach the variable, which keeps the value it had before the window
  // opened.
  EXPECT_EQ(date, 5);
}

TEST_F(WindowTest, EndOfScriptClosesTheWindow) {
  Window w(resource(), "Dara4:Prueba");
  w.open();
  auto seen = run_events(w);
  // OpenWindow and the close that comes because there are no script lines.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].kind, Event::CloseWindow);
  EXPECT_FALSE(w.is_open());

  // A second window is needed because the count of forced closes belongs to each window, and the
  // first one has already closed.
  Window stubborn(resource(), "Dara4:Prueba");
  stubborn.open();
  stubborn.accept();
  stubborn.accept();
  stubborn.cycle();  // refusing the close a run must end with is an error, not a hang
  // The second accept() brought the first forced close, which was cycled. This third call meets
  // the end of the script again and throws.
  EXPECT_THROW(stubborn.accept(), ScriptError);
}

TEST_F(WindowTest, ATimedWindowTakesNoScriptLines) {
  script().load("close\n");
  Window w(resource(), "Dara4:Progreso");
  w.set_timer(10);
  w.open();
  w.accept();
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(w.accept());
    EXPECT_EQ(w.event(), Event::Timer);
  }
  // The one line, "close", is still there after three timer events.
  EXPECT_EQ(script().remaining(), 1u);
}

TEST_F(WindowTest, ClaimedVerbsArriveAsCommands) {
  script().load("pick 2\n");
  Window w(resource(), "Dara4:SlcPrueba");
  // Without the claim the line would be an error, as "pick 1" is in the test of refused lines
  // below.
  w.claim(Verb::Pick);
  w.open();
  w.accept();
  ASSERT_TRUE(w.accept());
  EXPECT_EQ(w.event(), Event::Command);
  // Stops the test here if there is no line, since the next check dereferences the pointer.
  ASSERT_NE(w.command(), nullptr);
  EXPECT_EQ(w.command()->count, 2);
}

TEST_F(WindowTest, LinesTheWindowCannotTakeAreErrors) {
  struct Case {
    const char* line;
    const char* reason;
  };
  const Case cases[] = {
      {"set ?NOPE 1", "no control ?NOPE in the window \"Prueba\" (Dara4:Prueba)"},
      {"set ?LOC:Nombre x", "?LOC:Nombre is hidden"},
      {"accept ?Ok", "?Ok is disabled"},
      {"set ?Cancel x", "cannot type into ?Cancel, a button (use accept)"},
      {"set ?LOC:Tipo Detallado", "(use choose)"},
      {"set ?LOC:Rango yes", "takes 1 or 0"},
      {"choose ?LOC:Tipo Mensual", "no item \"Mensual\" in ?LOC:Tipo"},
      {"choose ?CurrentTab Otra", "no tab \"Otra\""},
      {"accept ?Prompt", "no control ?Prompt"},
      {"key Alt+F12", "does not react to Alt+F12"},
      {"answer Yes", "for a message box"},
      {"pick 1", "for a selection list"},
      {"output Archivo /tmp/x", "for the output dialog"},
  };
  for (const auto& c : cases) {
    // The comment line put first makes the faulty line number 2, so the check on e.line() also
    // shows that comment lines are counted.
    script().load(std::string("# line 1\n") + c.line + "\n");
    Window w(resource(), "Dara4:Prueba");
    w.open();
    // Sets up the cases that expect "is hidden" and "is disabled". The other cases do not depend
    // on these two controls.
    w.hide(2);
    w.disable(12);
    w.accept();
    try {
      w.accept();
      // Reached only when accept() returns without throwing.
      ADD_FAILURE() << "no error for " << c.line;
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.line(), 2);
      // Looks for the reason anywhere in the message, so the text around it may change without
      // breaking the test.
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

// A design's places in pixels; a resize kept within the window's limits, given to the geometry
// of a placed window; a double-click chooses its row and tells itself apart from a click.
TEST_F(WindowTest, ResizesKeepWithinTheLimitsAndADoubleClickChoosesItsRow) {
  std::string chosen;
  // Only the list has a place. That is enough for designed(), and the button keeps the zero
  // Geometry.
  WindowResource r{"Lista", "", {list_box("?Lista", bind(chosen)).placed(4, 8, 200, 80), button("?Ok", "Ok")}};
  r.width = 210;
  r.height = 100;
  Window w(r, "Dara4:Lista");
  EXPECT_TRUE(w.designed());
  // Across, 4 units make 6 pixels; down, 8 units make 13. So 200 becomes 300 and 80 becomes 130,
  // and the window's height of 100 comes to 162.5, expected below as 163.
  EXPECT_EQ(w.place_of(1), (Geometry{6, 13, 300, 130}));
  EXPECT_EQ(w.place_of(2), Geometry{});
  EXPECT_EQ(w.design_size(), (Size{315, 163}));
  EXPECT_EQ(w.size(), w.design_size()) << "not resized, not placed";
  // Limits are written minimum first, then maximum, and an empty pair sets none. In the third row
  // the width is cut to the maximum while the height is raised to the minimum; the last row shows
  // the floor of 1.
  struct Case {
    SizeLimits limits;
    Size asked, kept;
  } cases[] = {
      {{}, {640, 480}, {640, 480}},
      {{{315, 163}, {}}, {100, 600}, {315, 600}},
      {{{315, 163}, {400, 300}}, {900, 100}, {400, 163}},
      {{}, {0, 0}, {1, 1}},
  };
  for (const Case& c : cases) {
    // The window is not placed yet, so each resize goes to size_ and size() returns it.
    w.set_size_limits(c.limits);
    EXPECT_EQ(w.resize(c.asked.width, c.asked.height).kind, Event::Sized);
    EXPECT_EQ(w.size(), c.kept) << c.asked.width << "x" << c.asked.height;
  }
  EXPECT_EQ(trace::events("window.resize").back()["width"], 1);
  // From here on resize() writes into the geometry instead.
  w.place({10, 20, 500, 400});
  w.set_size_limits({});
  w.resize(700, 450);
  EXPECT_EQ(*w.geometry(), (Geometry{10, 20, 700, 450})) << "a placed window keeps its place";

  w.set_items(1, "Alfa|Beta|Gamma");
  WindowEvent e = w.activate(1, 3);
  EXPECT_EQ(e.kind, Event::Accepted);
  EXPECT_EQ(e.key, MouseLeft2);
  EXPECT_EQ(w.selected_item(1), 3);
  // The double-click has already updated the bound variable, with no separate update().
  EXPECT_EQ(chosen, "Gamma");
  EXPECT_EQ(w.choose(1, "Beta").key, MouseLeft);
  // The list has three rows, so row 4 is refused; the next line fails because control 2 is a
  // button.
  EXPECT_THROW(w.activate(1, 4), InputError);
  EXPECT_THROW(w.activate(2, 1), InputError);
  w.hide(1);
  // Row 1 exists, but a hidden list takes no user action.
  EXPECT_THROW(w.activate(1, 1), InputError);
}

TEST(RequestVariables, EachThreadHasItsOwn) {
  global_request() = PeticionSeleccion;
  // Starts at a value that is not expected, so the 0 checked below can only have been written by
  // the thread.
  uint8_t seen_on_other_thread = 99;
  std::thread t([&] {
    seen_on_other_thread = global_request();
    global_request() = PeticionCambio;
  });
  // The thread must have finished before its result is read; the join also makes its write visible
  // here.
  t.join();
  EXPECT_EQ(seen_on_other_thread, 0);
  // The other thread's PeticionCambio did not reach this thread's variable.
  EXPECT_EQ(global_request(), PeticionSeleccion);
  // The variable outlives the test, so it is set back for whatever runs next on this thread.
  global_request() = 0;
}

}  // namespace
}  // namespace dara::window
