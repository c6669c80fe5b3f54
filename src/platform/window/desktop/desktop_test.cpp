// The desktop backend on a real display (the tests run under Xvfb): the same script played on the
// GTK widgets gives the same files and the same trace as the scripted backend; a person's clicks,
// with no script at all, reach the output dialog, the preview and back; every kind of window is
// saved as a picture that shows its title and its controls' texts.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "platform/data/database.h"
#include "platform/classes/window_manager.h"
#include "platform/classes/window_resize.h"
#include "host/host_testing.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/trace.h"
#include "platform/suite/waf55/waf55.h"
#include "platform/window/backend.h"
#include "platform/window/desktop/desktop.h"
#include "platform/window/desktop/gtk_backend.h"
#include "platform/window/progress.h"
#include "platform/window/script.h"

namespace dara::window::desktop {

bool drag_and_resize(GtkWidget* window, int x, int y, int width, int height);  // desktop_test_x11.cpp
std::string wm_class(GtkWidget* window);  // desktop_test_x11.cpp: "name.Class"
// A person's clicks (`times` in a row) at the middle of `widget`, through the window system.
bool click_at(GtkWidget* widget, int times);  // desktop_test_x11.cpp

namespace {

namespace fs = std::filesystem;
using host::testing::ProcedureTest;
using host::testing::RunResult;

// What a run leaves: its files (page images with their time of day blanked; PDFs as their text)
// and its trace (without the message boxes' "by", the page folders' names and times of day).
struct Outcome {
  int status = 0;
  std::string error;
  std::map<std::string, std::string> files;
  std::vector<std::string> trace;
  std::string ini;  // the window positions the run saved
};

std::string without_times(std::string text) {
  static const std::regex time(R"(\b\d\d\.\d\d\.\d\d\b)");
  return std::regex_replace(text, time, "hh.mm.ss");
}

std::string pdf_text(const fs::path& pdf) {
  std::string command = "pdftotext -layout '" + pdf.string() + "' - 2>/dev/null";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out.empty() ? "(no text)" : out;
}

std::vector<std::string> normalized(const std::vector<trace::Event>& events) {
  static const std::regex pages(R"(dara4-pages\.[\w.]+)");
  std::vector<std::string> out;
  for (trace::Event e : events) {
    e.erase("by");
    out.push_back(without_times(std::regex_replace(e.dump(), pages, "PAGES")));
  }
  return out;
}

// Runs `dara4` itself, a process of its own for each run as a user's would be.
struct Dara4 {
  static fs::path binary() { return fs::read_symlink("/proc/self/exe").parent_path() / "dara4"; }
  static std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
  }
};

class Dara4Runs : public ProcedureTest {
 protected:
  // Runs the procedure with `backend` in a process of its own, then takes away what it wrote, so
  // that the next run starts alike.
  Outcome run_on(const std::string& backend, const std::string& procedure, const std::string& script) {
    std::error_code ec;
    fs::remove(folder() / "config" / "dara4" / "DARA4.INI", ec);
    fs::remove(folder() / "data" / "dara4" / "RRU.TXT", ec);  // the result file a report left
    // Security rules a run saved are not the next run's.
    data::set_database(database().url());
    data::connection().execute("DELETE FROM WAF_SCC");
    data::connection().execute("DELETE FROM WAF_SPR");
    data::disconnect();
    fs::path out = folder() / "run";
    fs::create_directories(out);
    { std::ofstream(folder() / "run.script") << script; }
    // In a sanitizer build the leak checker keeps quiet about the suppressions it used, so that
    // standard error holds only what the run says.
    std::string command = "LSAN_OPTIONS=\"${LSAN_OPTIONS}:print_suppressions=0\" " +
                          Dara4::quoted(Dara4::binary().string()) + " run " + procedure + " --db " +
                          Dara4::quoted(database().url()) + " --script " + Dara4::quoted((folder() / "run.script").string()) +
                          " --trace " + Dara4::quoted((folder() / "run.trace").string()) + " --out " +
                          Dara4::quoted(out.string()) + " --backend " + backend + " </dev/null 2>" +
                          Dara4::quoted((folder() / "run.err").string());
    int status = std::system(command.c_str());
    Outcome o;
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.error = read("run.err");
    o.ini = read("config/dara4/DARA4.INI");
    std::vector<trace::Event> events;
    std::ifstream trace_file(folder() / "run.trace");
    for (std::string line; std::getline(trace_file, line);)
      if (!line.empty()) events.push_back(trace::Event::parse(line));
    o.trace = normalized(events);
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
      if (!entry.is_regular_file()) continue;
      fs::path relative = fs::relative(entry.path(), out);
      std::string bytes = read(("run" / relative).string());
      if (relative.extension() == ".pdf") bytes = pdf_text(entry.path());
      o.files[relative.string()] = without_times(bytes);
    }
    fs::remove_all(out, ec);
    return o;
  }
};

class SameRunOnBothBackends : public Dara4Runs {
 protected:
  void expect_same(const std::string& name, const std::string& procedure, const std::string& script) {
    Outcome scripted = run_on("script", procedure, script);
    Outcome desktop = run_on("desktop", procedure, script);
    EXPECT_EQ(desktop.status, scripted.status) << name << ": " << desktop.error;
    EXPECT_EQ(desktop.error, scripted.error) << name;
    // Nobody moved a window: the positions saved are those the scripted run saves.
    EXPECT_EQ(desktop.ini, scripted.ini) << name;
    std::set<std::string> a, b;
    for (const auto& [file, bytes] : scripted.files) a.insert(file);
    for (const auto& [file, bytes] : desktop.files) b.insert(file);
    EXPECT_EQ(b, a) << name;
    for (const auto& [file, bytes] : scripted.files)
      if (desktop.files.count(file)) {
        EXPECT_EQ(desktop.files[file], bytes) << name << ": " << file;
      }
    if (const char* dump = std::getenv("DARA4_DUMP_TRACES"); dump && desktop.trace != scripted.trace) {
      std::ofstream one(std::string(dump) + "/" + name + ".script"), two(std::string(dump) + "/" + name + ".desktop");
      for (const auto& e : scripted.trace) one << e << '\n';
      for (const auto& e : desktop.trace) two << e << '\n';
    }
    ASSERT_EQ(desktop.trace.size(), scripted.trace.size()) << name;
    for (size_t i = 0; i < scripted.trace.size(); ++i)
      ASSERT_EQ(desktop.trace[i], scripted.trace[i]) << name << ": trace event " << i;
  }
};

TEST_P(SameRunOnBothBackends, ListingsGiveTheSameFilesAndTrace) {
  struct Case {
    const char* name;
    const char* procedure;
    std::string script;
  } cases[] = {
      {"warehouse listing, a range, detailed", "WinRptBDG",
       "choose ?GLO:TIP_INF Detallado\nchoose ?GLO:CLASIFICA Codigo\nset ?GLO:TODAS_CUE 1\naccept ?GLO:TODAS_CUE\n"
       "set ?GLO:DESDE 01\nset ?GLO:HASTA 03\naccept ?Button2\noutput Archivo OUT/bdg\npreview close\nclose\n"},
      {"warehouse listing as page images", "WinRptBDG",
       "accept ?Button2\noutput MetaFile OUT/bdg\npreview close\nclose\n"},
      {"a range picked from the selection list", "WinRptBDG",
       "set ?GLO:TODAS_CUE 1\naccept ?GLO:TODAS_CUE\naccept ?Button3\npick 2\naccept ?Button4\npick 4\n"
       "accept ?Button2\noutput Archivo OUT/picked\npreview close\nclose\n"},
      {"the selection list of the periods", "WinRptCAI",
       "set ?GLO:TODAS_CUE 1\nset ?GLO:ANO 2025\npick 3\nset ?glo:ano_final 2025\nset ?glo:mes_final 06\n"
       "accept ?Button2\noutput Archivo OUT/cai\npreview close\nclose\n"},
      {"preview exports and prints to disk", "WinRptBDG",
       "accept ?Button2\noutput Disco OUT/disco 2\npreview export HTML\npreview export XML\npreview export ASCII\n"
       "preview print\nclose\n"},
      {"a cancelled progress window", "WinRptBDG",
       "accept ?Button2\noutput MetaFile OUT/c\nprogress cancel after 3\npreview close\nclose\n"},
      {"a message box and the security window", "WinRptBDG",
       "key Alt+F12\nanswer Yes\nchoose ?WAF:CONTROL ?Button2\nchoose ?WAF:REGLA Ocultar\naccept ?Guardar\nclose\n"},
      {"a message box left to its default", "WinRptBDG", "key Alt+F12\nclose\n"},
      {"a cancelled output dialog", "WinRptBDG", "accept ?Button2\ncancel\nclose\n"},
      {"a line no window takes", "WinRptBDG", "set ?GLO:NADA 1\n"},
      {"a button the window hides", "WinRptBDG", "set ?GLO:DESDE 01\n"},
      {"a list answer the message box does not offer", "WinRptBDG", "key Alt+F12\nanswer No\n"},
  };
  for (const auto& c : cases) expect_same(c.name, c.procedure, c.script);
}

// The examples of the windows the desktop lays out the most (a range under its headings, the
// multi-select's codes typed, a classification list, a lookup declared before its field).
TEST_P(SameRunOnBothBackends, TheExamplesGiveTheSameFilesTraceAndPositions) {
  struct Case {
    const char* procedure;
    const char* script;
  } cases[] = {
      {"WinRptMVMdia", "daily-movements.script"},
      {"winclaSAI", "stock-by-article.script"},
      {"WinRptDespacho", "dispatch-report.script"},
  };
  for (const auto& c : cases) {
    std::ifstream in(fs::path(DARA4_EXAMPLES) / c.script);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_FALSE(text.str().empty()) << c.script;
    expect_same(c.script, c.procedure, text.str());
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, SameRunOnBothBackends, data::testing::engines(), data::testing::engine_name);

// The request list: a row picked (on the desktop, its row double-clicked), the list resized and
// never made smaller than its design, a list left without a pick.
TEST_P(SameRunOnBothBackends, TheRequestListPicksAndResizesAlike) {
  struct Case {
    const char* name;
    const char* procedure;
    std::string script;
  } cases[] = {
      {"a guide picked from the request list", "WinRptGuias",
       "accept ?BUTTON4\npick 2\naccept ?BUTTON2\noutput Archivo OUT/g\npreview close\nclose\n"},
      {"the request list resized", "SlcPAF", "resize 1170 670\nresize 400 300\nchoose ?CurrentTab Por Fecha\npick 3\n"},
      {"a typed guide number not found, its list cancelled", "WinRptGuias", "set ?GLO:DESDE NOPE\ncancel\nclose\n"},
  };
  for (const auto& c : cases) expect_same(c.name, c.procedure, c.script);
}

// ---- every control kind ----

// A window with a control of every kind the runtime declares, run over `text` on `backend`: the
// events it got, what its variables hold at the end, and the trace.
struct ControlsRun {
  std::vector<std::string> events;
  std::vector<std::string> values;
  std::vector<std::string> trace;
  std::string error;
};

ControlsRun run_controls(Backend* backend, const std::string& text) {
  std::string kind = "Resumido", name, notes, list_value;
  double amount = 0;
  int64_t day = 0, units = 0;
  int checked = 0, colour = 0, page = 0;
  WindowResource resource{"Todos los Controles", "", {
      group("Datos"),
      prompt("Tipo :"), drop_list("?Tipo", "Resumido|Detallado", bind(kind)),
      prompt("Nombre :"), entry("?Nombre", "@s10", bind(name)),
      prompt("Cantidad :"), entry("?Cantidad", "@n8.2", bind(amount)),
      prompt("Fecha :"), entry("?Fecha", "@d6.", bind(day)),
      prompt("Unidades :"), spin("?Unidades", "@n4", bind(units)),
      check("?Activo", "Activo", bind(checked)),
      option("?Color", "Color", bind(colour)), radio("?Rojo", "Rojo", Value(1)), radio("?Azul", "Azul", Value(2)),
      prompt("Notas :"), text_box("?Notas", bind(notes)),
      list_box("?Lista", bind(list_value)),
      image("?Logo", "no-such-logo.png"),
      progress_bar("?Avance"),
      entry("?Oculto", "@s4", bind(name)).hidden(),
      sheet("?Hojas", bind(page)), tab("?Primera", "Primera"), tab("?Segunda", "Segunda"),
      button("?Aceptar", "Aceptar").default_button().with_icon("Aceptar.ICO"),
      button("?Cancelar", "Cancelar").with_icon("Exits.ico"),
  }};
  set_backend(backend);
  script().load(text);
  trace::clear();
  ControlsRun out;
  try {
    Window w(resource, "PRUEBA:CONTROLES");
    w.set_items(w.number("?Lista"), "Alfa|Beta|Gamma");
    w.open();
    while (w.accept()) {
      out.events.push_back(std::string(event_name(w.event())) + " " + std::to_string(w.field()));
      if (w.accepted() == w.number("?Aceptar")) w.post(Event::CloseWindow);
    }
    script().expect_end();
  } catch (const std::exception& e) {
    out.error = e.what();
  }
  set_backend(nullptr);
  out.values = {kind, name, std::to_string(amount), std::to_string(day), std::to_string(units), std::to_string(checked),
                std::to_string(colour), notes, list_value, std::to_string(page)};
  out.trace = normalized(trace::events());
  return out;
}

TEST(EveryControlKind, TakesTheSameLinesAsTheScriptedBackend) {
  std::string error;
  Backend* desktop = start(true, &error);
  ASSERT_NE(desktop, nullptr) << error;
  trace::keep_in_memory(true);
  const char* scripts[] = {
      "choose ?Tipo Detallado\nset ?Nombre A\xc3\xb1" "ejo de Barrica\nset ?Cantidad 1.234,5\nset ?Cantidad 12.5\n"
      "set ?Fecha 2024-02-29\nset ?Fecha 30.02.24\nset ?Unidades 7\nset ?Activo 1\naccept ?Activo\nset ?Activo 0\n"
      "choose ?Color Azul\naccept ?Rojo\nset ?Notas primera linea\naccept ?Notas\nchoose ?Lista beta\n"
      "choose ?Hojas Segunda\naccept ?Primera\naccept ?Nombre\naccept ?Aceptar\n",
      "set ?Oculto x\n",                       // hidden
      "choose ?Tipo Mensual\n",                // no such item
      "set ?Aceptar 1\n",                      // a button is pressed, not typed into
      "set ?Activo 2\n",                       // a check box takes 1 or 0
      "key Alt+F12\n",                         // not alerted
      "pick 1\n",                              // not claimed
      "close\n",
      "",                                       // the script runs out
  };
  for (const char* text : scripts) {
    ControlsRun scripted = run_controls(nullptr, text);
    ControlsRun shown = run_controls(desktop, text);
    EXPECT_EQ(shown.error, scripted.error) << text;
    EXPECT_EQ(shown.events, scripted.events) << text;
    EXPECT_EQ(shown.values, scripted.values) << text;
    EXPECT_EQ(shown.trace, scripted.trace) << text;
  }
  // The first script reached every control it names.
  ControlsRun full = run_controls(nullptr, scripts[0]);
  EXPECT_EQ(full.error, "");
  EXPECT_EQ(full.values, (std::vector<std::string>{"Detallado", "A\xf1" "ejo de B", "12.500000", std::to_string(rt::day_number(2024, 2, 29)),
                                                   "7", "0", "1", "primera linea", "Beta", "1"}));
  trace::keep_in_memory(false);
  script().clear();
}

TEST(Clipboard, ACopiedTextIsOnTheDisplaysClipboard) {
  std::string error;
  Backend* desktop = start(true, &error);
  ASSERT_NE(desktop, nullptr) << error;
  set_backend(desktop);
  copy_to_clipboard("Bodega Central Destiler\xED" "a");
  set_backend(nullptr);
  // Read back as another program on the display would.
  GdkClipboard* board = gdk_display_get_clipboard(gdk_display_get_default());
  std::optional<std::string> read;
  gdk_clipboard_read_text_async(
      board, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        char* text = gdk_clipboard_read_text_finish(GDK_CLIPBOARD(source), result, nullptr);
        *static_cast<std::optional<std::string>*>(data) = text ? text : "";
        g_free(text);
      },
      &read);
  for (int i = 0; i < 500 && !read; ++i) g_main_context_iteration(nullptr, TRUE);
  EXPECT_EQ(read.value_or("(nothing)"), "Bodega Central Destiler\u00eda");
}

// ---- the calendar, called as a launch window's calendar button calls it ----

class Calendar : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    desktop_ = start(true, &error);
    ASSERT_NE(desktop_, nullptr) << error;
    trace::keep_in_memory(true);
  }
  void TearDown() override {
    set_backend(nullptr);
    script().clear();
    trace::keep_in_memory(false);
    trace::clear();
  }
  std::pair<int32_t, std::vector<std::string>> pick(Backend* backend, const std::string& text, int32_t date) {
    set_backend(backend);
    script().load(text);
    trace::clear();
    int32_t result = waf55::O_CALENDAR(date);
    script().expect_end();
    return {result, normalized(trace::events())};
  }
  Backend* desktop_ = nullptr;
};

TEST_F(Calendar, PicksTypesAndCancelsAlikeOnBothBackends) {
  const int32_t march = static_cast<int32_t>(rt::day_number(2024, 3, 5));
  struct Case {
    const char* script;
    int32_t expected;
  } cases[] = {
      {"calendar 2024-06-30\n", static_cast<int32_t>(rt::day_number(2024, 6, 30))},
      {"set ?Calendario:Fecha 01.02.24\naccept ?OK\n", static_cast<int32_t>(rt::day_number(2024, 2, 1))},
      {"cancel\n", march},
      {"set ?Calendario:Fecha 31.02.24\naccept ?Cancel\n", march},  // refused, then cancelled
      {"", march},  // nobody answers it
  };
  for (const auto& c : cases) {
    auto scripted = pick(nullptr, c.script, march);
    auto desktop = pick(desktop_, c.script, march);
    EXPECT_EQ(scripted.first, c.expected) << c.script;
    EXPECT_EQ(desktop.first, c.expected) << c.script;
    EXPECT_EQ(desktop.second, scripted.second) << c.script;
  }
}

// ---- a person, with no script ----

// Clicks and types on the toplevel windows as a person would, one step at a time, from GTK's
// main loop while the run waits for the user.
class Person {
 public:
  using Step = std::function<bool(GtkWindow*)>;  // false: not yet (the window is not there)
  struct Planned {
    std::string title;  // the window's title begins so
    Step act;
  };
  explicit Person(std::vector<Planned> steps) : steps_(std::move(steps)) {
    source_ = g_timeout_add(20, tick, this);
    step_from_ = std::chrono::steady_clock::now();
  }
  ~Person() { g_source_remove(source_); }
  size_t done() const { return next_; }

  static GtkWidget* find(GtkWidget* root, const std::function<bool(GtkWidget*)>& wanted) {
    if (wanted(root)) return root;
    for (GtkWidget* c = gtk_widget_get_first_child(root); c; c = gtk_widget_get_next_sibling(c))
      if (GtkWidget* w = find(c, wanted)) return w;
    return nullptr;
  }
  // The button showing `label`, as its own label or beside its icon.
  static bool click(GtkWindow* window, const std::string& label) {
    GtkWidget* b = find(GTK_WIDGET(window), [&](GtkWidget* w) {
      if (!GTK_IS_BUTTON(w)) return false;
      if (gtk_button_get_label(GTK_BUTTON(w))) return label == gtk_button_get_label(GTK_BUTTON(w));
      return find(w, [&](GtkWidget* x) { return GTK_IS_LABEL(x) && label == gtk_label_get_text(GTK_LABEL(x)); }) != nullptr;
    });
    if (!b || !gtk_widget_is_sensitive(b) || !gtk_widget_get_mapped(b)) return false;
    g_signal_emit_by_name(b, "clicked");
    return true;
  }

 private:
  static gboolean tick(gpointer data) {
    auto* self = static_cast<Person*>(data);
    if (self->next_ >= self->steps_.size()) return G_SOURCE_CONTINUE;
    const Planned& step = self->steps_[self->next_];
    GListModel* toplevels = gtk_window_get_toplevels();
    // The newest window with that title: the one on top.
    GtkWindow* found = nullptr;
    for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i) {
      auto* w = GTK_WINDOW(g_list_model_get_item(toplevels, i));
      const char* title = gtk_window_get_title(w);
      if (title && std::string(title).rfind(step.title, 0) == 0 && gtk_widget_get_mapped(GTK_WIDGET(w))) found = w;
      g_object_unref(w);
    }
    if (found && step.act(found)) {
      ++self->next_;
      self->step_from_ = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - self->step_from_ > std::chrono::seconds(10)) {
      // A step that never comes: the person gives up and closes what is open, so the run ends.
      GtkWindow* newest = nullptr;
      for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i) {
        auto* w = GTK_WINDOW(g_list_model_get_item(toplevels, i));
        if (gtk_widget_get_mapped(GTK_WIDGET(w))) newest = w;
        g_object_unref(w);
      }
      if (newest) gtk_window_close(newest);
    }
    return G_SOURCE_CONTINUE;
  }
  std::vector<Planned> steps_;
  size_t next_ = 0;
  guint source_ = 0;
  std::chrono::steady_clock::time_point step_from_;
};

// A key pressed in `window`, as its key controllers hear it; whether one took it.
bool press_key(GtkWindow* window, guint keyval) {
  gboolean handled = FALSE;
  GListModel* controllers = gtk_widget_observe_controllers(GTK_WIDGET(window));
  for (guint i = 0; i < g_list_model_get_n_items(controllers) && !handled; ++i) {
    auto* c = static_cast<GtkEventController*>(g_list_model_get_item(controllers, i));
    if (GTK_IS_EVENT_CONTROLLER_KEY(c))
      g_signal_emit_by_name(c, "key-pressed", keyval, 0u, static_cast<GdkModifierType>(0), &handled);
    g_object_unref(c);
  }
  g_object_unref(controllers);
  return handled;
}

// Typing letters in a list selects the first row that begins with them, without regard to case;
// letters typed within a second of each other add up, a pause starts again, and letters no row
// begins with leave the row as it was. The row so found is the list's choice.
TEST(SelectionList, TypingLocatesTheFirstRowThatBeginsWithTheLettersTyped) {
  std::string error;
  Backend* desktop = start(false, &error);  // a person, no script
  ASSERT_NE(desktop, nullptr) << error;
  set_backend(desktop);
  std::string chosen;
  Window w({"Seleccione Articulo", "", {list_box("?Lista", bind(chosen)),
                                        button("?Seleccionar", "Seleccionar").default_button(),
                                        button("?Cancelar", "Cancelar")}},
           "PRUEBA:LISTA");
  w.set_items(1, "Aguardiente|Anisado|Brandy|bodega Vieja|Crema de Whisky|Coctel");
  w.open();

  auto list_of = [](GtkWindow* win) { return Person::find(GTK_WIDGET(win), [](GtkWidget* x) { return GTK_IS_LIST_BOX(x); }); };
  auto type = [](GtkWidget* list, const char* letters) {
    GListModel* controllers = gtk_widget_observe_controllers(list);
    for (guint i = 0; i < g_list_model_get_n_items(controllers); ++i) {
      auto* c = static_cast<GtkEventController*>(g_list_model_get_item(controllers, i));
      if (GTK_IS_EVENT_CONTROLLER_KEY(c))
        for (const char* l = letters; *l; ++l) {
          gboolean handled = FALSE;
          g_signal_emit_by_name(c, "key-pressed", gdk_unicode_to_keyval(static_cast<guchar>(*l)), 0u,
                                static_cast<GdkModifierType>(0), &handled);
        }
      g_object_unref(c);
    }
    g_object_unref(controllers);
  };
  auto selected = [](GtkWidget* list) {
    GtkListBoxRow* row = gtk_list_box_get_selected_row(GTK_LIST_BOX(list));
    return row ? gtk_list_box_row_get_index(row) : -1;
  };
  std::vector<int> rows;
  auto paused_from = std::chrono::steady_clock::now();
  Person person({
      {"Seleccione Articulo", [&](GtkWindow* win) {
         GtkWidget* list = list_of(win);
         if (!list) return false;
         type(list, "AN");     // Anisado, not Aguardiente
         rows.push_back(selected(list));
         type(list, "x");      // no row begins with "anx"
         rows.push_back(selected(list));
         paused_from = std::chrono::steady_clock::now();
         return true;
       }},
      {"Seleccione Articulo", [&](GtkWindow* win) {
         if (std::chrono::steady_clock::now() - paused_from < std::chrono::milliseconds(1200)) return false;
         GtkWidget* list = list_of(win);
         type(list, "Bo");     // after the pause: "bo", the lower-case row, not Brandy
         rows.push_back(selected(list));
         type(list, "d");
         rows.push_back(selected(list));
         paused_from = std::chrono::steady_clock::now();
         return true;
       }},
      {"Seleccione Articulo", [&](GtkWindow* win) {
         if (std::chrono::steady_clock::now() - paused_from < std::chrono::milliseconds(1200)) return false;
         type(list_of(win), "co");
         rows.push_back(selected(list_of(win)));
         return Person::click(win, "Seleccionar");
       }},
  });
  std::vector<std::string> seen;
  while (w.accept()) {
    if (w.accepted() == 1) seen.push_back(chosen);  // the list's choice, taken into its variable
    if (w.accepted() == 2) w.post(Event::CloseWindow);
  }
  set_backend(nullptr);
  start(true, &error);
  EXPECT_EQ(person.done(), 3u);
  EXPECT_EQ(rows, (std::vector<int>{1, 1, 3, 3, 5}));
  EXPECT_EQ(chosen, "Coctel");
  EXPECT_EQ(seen.back(), "Coctel");
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Anisado"), seen.end());
}

// A frame's position: the window is shown there, and a person's move or resize comes back into
// the position the frame saves; a window left alone keeps its position as it was, even where its
// controls need more room than the position gives.
class PlacedWindow : public classes::WindowManager {
 public:
  explicit PlacedWindow(classes::WindowPosition& position) : position_(position) {}
  Level init() override {
    static_cast<void>(classes::WindowManager::init());
    open_window({"Ventana Ubicada", "", {prompt("Nombre :"), entry("?Nombre", "@s20", bind(name_)), button("?Cancel", "Salir")}},
                "PRUEBA:UBICADA");
    set_cancel_control(3);
    keep_position(position_);
    return NivelBenigno;
  }

 private:
  classes::WindowPosition& position_;
  std::string name_;
};

TEST(WindowPosition, TheWindowIsShownAtItsPositionAndAPersonsMoveIsKept) {
  std::string error;
  Backend* desktop = start(false, &error);  // a person, no script
  ASSERT_NE(desktop, nullptr) << error;
  set_backend(desktop);
  struct Case {
    classes::WindowPosition position;
    std::optional<classes::WindowPosition> dragged;  // where the person drags and resizes it
    classes::WindowPosition saved;
  } cases[] = {
      {{120, 80, 500, 320}, classes::WindowPosition{300, 200, 640, 420}, {300, 200, 640, 420}},
      {{50, 60, 500, 320}, std::nullopt, {50, 60, 500, 320}},
      {{40, 30, 10, 10}, std::nullopt, {40, 30, 10, 10}},  // shown larger than that, saved as given
  };
  for (const auto& c : cases) {
    classes::WindowPosition position = c.position;
    Geometry shown{};
    auto first_seen = std::chrono::steady_clock::time_point{};
    Person person({
        {"Ventana Ubicada", [&](GtkWindow* win) {
           // As a person would: some time after the window came up.
           if (first_seen == std::chrono::steady_clock::time_point{}) first_seen = std::chrono::steady_clock::now();
           if (std::chrono::steady_clock::now() - first_seen < std::chrono::milliseconds(300)) return false;
           shown = on_screen(GTK_WIDGET(win));
           if (c.dragged) drag_and_resize(GTK_WIDGET(win), c.dragged->x, c.dragged->y, c.dragged->width, c.dragged->height);
           return true;
         }},
        {"Ventana Ubicada", [&](GtkWindow* win) {
           if (c.dragged && on_screen(GTK_WIDGET(win)).width != c.dragged->width) return false;  // not yet
           return Person::click(win, "Salir");
         }},
    });
    PlacedWindow window(position);
    EXPECT_EQ(window.run(), RespuestaCancelada);
    EXPECT_EQ(person.done(), 2u);
    EXPECT_EQ(shown.x, c.position.x);
    EXPECT_EQ(shown.y, c.position.y);
    EXPECT_GE(shown.width, c.position.width);
    EXPECT_GE(shown.height, c.position.height);
    EXPECT_EQ(position, c.saved) << position.x << "," << position.y << " " << position.width << "x" << position.height;
  }
  set_backend(nullptr);
  start(true, &error);
}

// A window whose design places its controls, under a resizer that moves and resizes every control
// with the window and keeps the design as its least size, as the request lists have it.
class DesignedList : public classes::WindowManager {
 public:
  explicit DesignedList(classes::WindowPosition& position) : position_(position) {}
  Level init() override {
    static_cast<void>(classes::WindowManager::init());
    WindowResource r{"Lista Dise\xF1" "ada", "", {list_box("?Lista", bind(chosen)).placed(4, 4, 312, 150),
                                                button("?Cancel", "Salir").placed(248, 160, 68, 16)}};
    r.width = 320;
    r.height = 180;
    Window& w = open_window(r, "PRUEBA:DISENO");
    w.set_items(1, "Alfa|Beta|Gamma|Delta");
    set_cancel_control(2);
    keep_position(position_);
    resizer_.init(w, classes::WindowResize::Surface, true, false);
    resizer_.set_parent_defaults();
    add_resizer(resizer_);
    resizer_.resize();
    return NivelBenigno;
  }
  Level take_accepted() override {
    if (window().accepted() == 1) keys.push_back(window().keycode());
    if (window().accepted() == 1 && window().keycode() == MouseLeft2) double_clicked = window().selected_item(1);
    return classes::WindowManager::take_accepted();
  }
  std::string chosen;
  std::vector<int> keys;  // the key of each Accepted of the list
  int double_clicked = 0;  // the row chosen when the list was double-clicked

 private:
  classes::WindowPosition& position_;
  classes::WindowResize resizer_;
};

GtkWidget* list_outer(GtkWindow* win) {
  GtkWidget* list = Person::find(GTK_WIDGET(win), [](GtkWidget* x) { return GTK_IS_LIST_BOX(x); });
  return list ? gtk_widget_get_parent(gtk_widget_get_parent(list)) : nullptr;  // its scrolled window
}

// Where `widget` stands in its window.
Geometry bounds_in_surface(GtkWidget* widget) {
  graphene_rect_t r;
  if (!gtk_widget_compute_bounds(widget, GTK_WIDGET(gtk_widget_get_root(widget)), &r)) return {};
  return {static_cast<int>(r.origin.x), static_cast<int>(r.origin.y), static_cast<int>(r.size.width),
          static_cast<int>(r.size.height)};
}

// A person resizing the window sees the list grow with it (the form gives it the room), and the
// runtime's resizer lays its design out for the new size; the size the person left the window at
// is the one saved.
TEST(WindowResizer, APersonResizingTheWindowSeesTheListGrowWithIt) {
  std::string error;
  Backend* desktop = start(false, &error);  // a person, no script
  ASSERT_NE(desktop, nullptr) << error;
  set_backend(desktop);
  trace::keep_in_memory(true);
  trace::clear();
  // The design is 480 by 293 pixels, the list 6, 7, 468, 244 in it.
  classes::WindowPosition position{100, 80, 480, 293};
  Geometry before{}, after{};
  auto first_seen = std::chrono::steady_clock::time_point{};
  Person person({
      {"Lista Dise", [&](GtkWindow* win) {
         if (first_seen == std::chrono::steady_clock::time_point{}) first_seen = std::chrono::steady_clock::now();
         if (std::chrono::steady_clock::now() - first_seen < std::chrono::milliseconds(300)) return false;
         before = bounds_in_surface(list_outer(win));
         drag_and_resize(GTK_WIDGET(win), 100, 80, 960, 586);
         return true;
       }},
      {"Lista Dise", [&](GtkWindow* win) {
         Geometry now = bounds_in_surface(list_outer(win));
         // Not yet laid out again (a window that never is fails below rather than waits on).
         if (now.width == before.width && std::chrono::steady_clock::now() - first_seen < std::chrono::seconds(5)) return false;
         after = now;
         return Person::click(win, "Salir");
       }},
  });
  DesignedList window(position);
  EXPECT_EQ(window.run(), RespuestaCancelada);
  set_backend(nullptr);
  start(true, &error);
  EXPECT_EQ(person.done(), 2u);
  EXPECT_GE(before.width, 400);
  EXPECT_GE(before.height, 150);
  EXPECT_GE(after.width, before.width + 400) << after.width;
  EXPECT_GE(after.height, before.height + 250) << after.height;
  EXPECT_EQ(position, (classes::WindowPosition{100, 80, 960, 586}));
  auto layouts = trace::events("window.layout");
  ASSERT_FALSE(layouts.empty());
  EXPECT_EQ(layouts.back()["controls"][0]["width"], 936);
  trace::keep_in_memory(false);
}

// A person's double-click on a row chooses it and tells the window so (MouseLeft2); a single click
// only chooses.
TEST(WindowResizer, ADoubleClickOnARowReachesTheWindowAsADoubleClick) {
  std::string error;
  Backend* desktop = start(false, &error);
  ASSERT_NE(desktop, nullptr) << error;
  set_backend(desktop);
  classes::WindowPosition position{60, 40, 480, 293};
  auto first_seen = std::chrono::steady_clock::time_point{};
  Person person({
      {"Lista Dise", [&](GtkWindow* win) {
         if (first_seen == std::chrono::steady_clock::time_point{}) first_seen = std::chrono::steady_clock::now();
         if (std::chrono::steady_clock::now() - first_seen < std::chrono::milliseconds(300)) return false;
         GtkWidget* list = Person::find(GTK_WIDGET(win), [](GtkWidget* x) { return GTK_IS_LIST_BOX(x); });
         GtkListBoxRow* row = gtk_list_box_get_row_at_index(GTK_LIST_BOX(list), 2);  // "Gamma"
         return click_at(GTK_WIDGET(row), 1);
       }},
      {"Lista Dise", [&](GtkWindow* win) {
         // Long enough after the single click for the next two to be a double-click of their own.
         if (std::chrono::steady_clock::now() - first_seen < std::chrono::milliseconds(900)) return false;
         GtkWidget* list = Person::find(GTK_WIDGET(win), [](GtkWidget* x) { return GTK_IS_LIST_BOX(x); });
         GtkListBoxRow* row = gtk_list_box_get_row_at_index(GTK_LIST_BOX(list), 1);  // "Beta", twice
         return click_at(GTK_WIDGET(row), 2);
       }},
      {"Lista Dise", [&](GtkWindow* win) {
         if (std::chrono::steady_clock::now() - first_seen < std::chrono::milliseconds(1500)) return false;
         return Person::click(win, "Salir");
       }},
  });
  DesignedList window(position);
  EXPECT_EQ(window.run(), RespuestaCancelada);
  set_backend(nullptr);
  start(true, &error);
  EXPECT_EQ(person.done(), 3u);
  ASSERT_FALSE(window.keys.empty());
  EXPECT_EQ(window.keys.front(), MouseLeft) << "the single click";
  EXPECT_EQ(std::count(window.keys.begin(), window.keys.end(), MouseLeft2), 1);
  EXPECT_EQ(window.double_clicked, 2);
  EXPECT_EQ(window.chosen, "Beta");
}

class PersonAtTheDesktop : public Dara4Runs {
 protected:
  // `procedure` on the desktop with no script: the person answers. The host's status.
  int run_by_person(const std::string& procedure, std::ostringstream& err) {
    host::RunOptions options;
    options.procedure = procedure;
    options.db = database().url();
    options.out = folder().string();
    options.backend = "desktop";
    return host::run(options, err);
  }
};

TEST_P(PersonAtTheDesktop, ReachesTheOutputDialogThePreviewAndBackAndWritesWhatTheScriptWrites) {
  Outcome scripted =
      run_on("script", "WinRptBDG", "accept ?Button2\noutput Archivo OUT/bdg\npreview export XML\npreview close\nclose\n");
  ASSERT_EQ(scripted.status, 0) << scripted.error;
  std::string expected = scripted.files["OUT/bdg.syt"], exported = scripted.files["Dara4_RptBDG.xml"];
  ASSERT_FALSE(expected.empty());
  ASSERT_FALSE(exported.empty());

  Person person({
      {"Informes de Bodegas", [](GtkWindow* w) { return Person::click(w, "Reporte"); }},
      {"Salida del Informe",
       [](GtkWindow* w) {
         GtkWidget* destination = Person::find(GTK_WIDGET(w), [](GtkWidget* x) { return GTK_IS_DROP_DOWN(x); });
         GtkWidget* base = Person::find(GTK_WIDGET(w), [](GtkWidget* x) { return GTK_IS_ENTRY(x); });
         if (!destination || !base) return false;
         GListModel* model = gtk_drop_down_get_model(GTK_DROP_DOWN(destination));
         for (guint i = 0; i < g_list_model_get_n_items(model); ++i)
           if (std::string(gtk_string_list_get_string(GTK_STRING_LIST(model), i)) == "Archivo")
             gtk_drop_down_set_selected(GTK_DROP_DOWN(destination), i);
         gtk_editable_set_text(GTK_EDITABLE(base), "OUT/bdg");
         return Person::click(w, "Aceptar");
       }},
      {"Vista Previa", [](GtkWindow* w) { return Person::click(w, "Exportacion"); }},
      {"Report the BDG",  // the export dialog: the format from its list, then "Exportar"
       [](GtkWindow* w) {
         GtkWidget* format = Person::find(GTK_WIDGET(w), [](GtkWidget* x) { return GTK_IS_DROP_DOWN(x); });
         if (!format) return false;
         GListModel* model = gtk_drop_down_get_model(GTK_DROP_DOWN(format));
         for (guint i = 0; i < g_list_model_get_n_items(model); ++i)
           if (std::string(gtk_string_list_get_string(GTK_STRING_LIST(model), i)) == "XML")
             gtk_drop_down_set_selected(GTK_DROP_DOWN(format), i);
         return Person::click(w, "Exportar");
       }},
      {"Vista Previa", [](GtkWindow* w) { return Person::click(w, ">|") && Person::click(w, "Cerrar"); }},
      {"Informes de Bodegas", [](GtkWindow* w) { return Person::click(w, "Salir"); }},
  });
  trace::keep_in_memory(true);
  trace::clear();
  std::ostringstream err;
  int status = run_by_person("WinRptBDG", err);
  auto events = trace::events();
  trace::keep_in_memory(false);
  trace::clear();
  data::set_database(database().url());
  ASSERT_EQ(status, 0) << err.str();
  EXPECT_EQ(person.done(), 6u);
  EXPECT_EQ(read("OUT/bdg.syt"), expected);
  EXPECT_EQ(read("Dara4_RptBDG.xml"), exported);
  std::vector<std::string> opened;
  for (const auto& e : events)
    if (e.value("kind", "") == "window.open" || e.value("kind", "") == "preview.open")
      opened.push_back(e.value("kind", "") + " " + e.value("procedure", ""));
  EXPECT_EQ(opened, (std::vector<std::string>{"window.open Dara4:WinRptBDG", "window.open Dara4:RptBDG",
                                              "preview.open Dara4:RptBDG", "window.open WAF55:WINEXPEXCEL"}));
}

// Keys as a person uses them: Enter is the output dialog's "Aceptar" even with the focus on its
// drop list, Esc its "Cancelar", the preview's "Cerrar" and the launch window's "Salir"; Esc on a
// message box is its "Cancel". The windows carry the program's class.
TEST_P(PersonAtTheDesktop, EnterGoesAheadAndEscCancels) {
  struct Case {
    const char* name;
    bool enter;  // Enter in the output dialog (else Esc)
  } cases[] = {{"Enter with the focus on the destination", true}, {"Esc", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    fs::remove(folder() / "OUT" / "keys.syt", ec);
    std::string classes;
    Person person({
        {"Informes de Bodegas", [&](GtkWindow* w) {
           classes = wm_class(GTK_WIDGET(w));
           return Person::click(w, "Reporte");
         }},
        {"Salida del Informe", [&](GtkWindow* w) {
           GtkWidget* destination = Person::find(GTK_WIDGET(w), [](GtkWidget* x) { return GTK_IS_DROP_DOWN(x); });
           GtkWidget* base = Person::find(GTK_WIDGET(w), [](GtkWidget* x) { return GTK_IS_ENTRY(x); });
           if (!destination || !base) return false;
           EXPECT_TRUE(gtk_widget_has_focus(base) || gtk_widget_is_focus(gtk_widget_get_first_child(base)))
               << "the focus starts on the first entry";
           GListModel* model = gtk_drop_down_get_model(GTK_DROP_DOWN(destination));
           for (guint i = 0; i < g_list_model_get_n_items(model); ++i)
             if (std::string(gtk_string_list_get_string(GTK_STRING_LIST(model), i)) == "Archivo")
               gtk_drop_down_set_selected(GTK_DROP_DOWN(destination), i);
           gtk_editable_set_text(GTK_EDITABLE(base), "OUT/keys");
           gtk_widget_grab_focus(destination);
           return press_key(w, c.enter ? GDK_KEY_Return : GDK_KEY_Escape);
         }},
        {c.enter ? "Vista Previa" : "Informes de Bodegas", [&](GtkWindow* w) { return press_key(w, GDK_KEY_Escape); }},
        {"Informes de Bodegas", [&](GtkWindow* w) { return press_key(w, GDK_KEY_Escape); }},
    });
    std::ostringstream err;
    int status = run_by_person("WinRptBDG", err);
    data::set_database(database().url());
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_EQ(person.done(), c.enter ? 4u : 3u);
    EXPECT_EQ(exists("OUT/keys.syt"), c.enter);
    EXPECT_EQ(classes, "dara4.dara4");
  }

  trace::keep_in_memory(true);
  trace::clear();
  Person person({
      {"Informes de Bodegas", [](GtkWindow* w) {
         // Alt+F12: the version's message box.
         GListModel* controllers = gtk_widget_observe_controllers(GTK_WIDGET(w));
         gboolean handled = FALSE;
         for (guint i = 0; i < g_list_model_get_n_items(controllers) && !handled; ++i) {
           auto* k = static_cast<GtkEventController*>(g_list_model_get_item(controllers, i));
           if (GTK_IS_EVENT_CONTROLLER_KEY(k)) g_signal_emit_by_name(k, "key-pressed", GDK_KEY_F12, 0u, GDK_ALT_MASK, &handled);
           g_object_unref(k);
         }
         g_object_unref(controllers);
         return handled != FALSE;
       }},
      {"DARA4", [](GtkWindow* w) { return press_key(w, GDK_KEY_Escape); }},
      {"Informes de Bodegas", [](GtkWindow* w) { return press_key(w, GDK_KEY_Escape); }},
  });
  std::ostringstream err;
  int status = run_by_person("WinRptBDG", err);
  auto boxes = trace::events("message");
  trace::keep_in_memory(false);
  trace::clear();
  data::set_database(database().url());
  EXPECT_EQ(status, 0) << err.str();
  EXPECT_EQ(person.done(), 3u);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].value("answer", ""), "Cancel");
  EXPECT_EQ(boxes[0].value("by", ""), "user");
}

// The transaction multi-select: each left click on a row ticks or unticks it at once and chooses
// it (a second click on the row chosen counts too), the list never scrolls sideways, and
// "Seleccionar" hands the launch window exactly the codes ticked.
TEST_P(PersonAtTheDesktop, EveryClickOnTheMultiSelectTicksItsRow) {
  auto visible = [](GtkWindow* w, auto is) {
    std::vector<GtkWidget*> out;
    std::function<void(GtkWidget*)> walk = [&](GtkWidget* x) {
      if (!gtk_widget_get_visible(x)) return;
      if (is(x)) out.push_back(x);
      for (GtkWidget* c = gtk_widget_get_first_child(x); c; c = gtk_widget_get_next_sibling(c)) walk(c);
    };
    walk(GTK_WIDGET(w));
    return out;
  };
  auto entries = [&](GtkWindow* w) { return visible(w, [](GtkWidget* x) { return GTK_IS_ENTRY(x); }); };
  auto mark = [](GtkWindow* w, int row) -> std::string {
    GtkWidget* list = Person::find(GTK_WIDGET(w), [](GtkWidget* x) { return GTK_IS_LIST_BOX(x); });
    GtkListBoxRow* r = list ? gtk_list_box_get_row_at_index(GTK_LIST_BOX(list), row) : nullptr;
    if (!r) return "";
    GtkWidget* first = gtk_widget_get_first_child(gtk_list_box_row_get_child(r));
    return first ? gtk_label_get_text(GTK_LABEL(first)) : "";
  };
  auto row_of = [](GtkWindow* w, int row) {
    GtkWidget* list = Person::find(GTK_WIDGET(w), [](GtkWidget* x) { return GTK_IS_LIST_BOX(x); });
    return GTK_WIDGET(gtk_list_box_get_row_at_index(GTK_LIST_BOX(list), row));
  };
  auto chosen = [](GtkWindow* w) {
    GtkWidget* list = Person::find(GTK_WIDGET(w), [](GtkWidget* x) { return GTK_IS_LIST_BOX(x); });
    GtkListBoxRow* r = gtk_list_box_get_selected_row(GTK_LIST_BOX(list));
    return r ? gtk_list_box_row_get_index(r) : -1;
  };
  std::vector<std::string> seen;  // row, mark and chosen row after each click
  double sideways = -1;
  std::string handed;
  std::chrono::steady_clock::time_point clicked_at{};
  // Click `row`, once the click before has shown.
  // (The first once the window has been up a while, as a person's; a pause makes the next click
  // on the same row no double-click.)
  auto click = [&](int row, int before, const char* shown, bool pause = false) {
    return [&, row, before, shown, pause](GtkWindow* w) {
      if (before >= 0 && mark(w, before) != shown) return false;
      if (before < 0 && clicked_at == std::chrono::steady_clock::time_point{}) clicked_at = std::chrono::steady_clock::now();
      auto wait = std::chrono::milliseconds(before < 0 ? 300 : pause ? 700 : 0);
      if (std::chrono::steady_clock::now() - clicked_at < wait) return false;
      if (before >= 0) seen.push_back(std::to_string(before) + mark(w, before) + std::to_string(chosen(w)));
      clicked_at = std::chrono::steady_clock::now();
      return click_at(row_of(w, row), 1);
    };
  };
  Person person({
      {"Informes del Movimiento", [&](GtkWindow* w) {
         GtkWidget* by = Person::find(GTK_WIDGET(w), [](GtkWidget* x) {
           return GTK_IS_CHECK_BUTTON(x) && gtk_check_button_get_label(GTK_CHECK_BUTTON(x)) &&
                  std::string(gtk_check_button_get_label(GTK_CHECK_BUTTON(x))) == "Por Transaccion ?";
         });
         if (!by) return false;
         gtk_check_button_set_active(GTK_CHECK_BUTTON(by), TRUE);
         return true;
       }},
      {"Informes del Movimiento", [&](GtkWindow* w) {
         auto drops = visible(w, [](GtkWidget* x) { return GTK_IS_DROP_DOWN(x); });
         if (drops.empty()) return false;
         gtk_drop_down_set_selected(GTK_DROP_DOWN(drops[0]), 1);  // "Lista"
         return true;
       }},
      {"Informes del Movimiento", [&](GtkWindow* w) {
         auto e = entries(w);
         if (e.size() != 3) return false;  // the dates and the list of codes
         // Its "...", right after it.
         GtkWidget* after = gtk_widget_get_next_sibling(gtk_widget_get_parent(e[2]));
         GtkWidget* lookup = after ? gtk_widget_get_first_child(after) : nullptr;
         if (!lookup || !GTK_IS_BUTTON(lookup)) return false;
         g_signal_emit_by_name(lookup, "clicked");
         return true;
       }},
      {"Transacciones de Inventarios", click(0, -1, "")},
      {"Transacciones de Inventarios", click(2, 0, "[X]")},
      {"Transacciones de Inventarios", click(1, 2, "[X]")},
      {"Transacciones de Inventarios", click(1, 1, "[X]", true)},  // the row chosen, clicked again
      {"Transacciones de Inventarios", [&](GtkWindow* w) {
         if (mark(w, 1) != "[ ]") return false;
         seen.push_back("1" + mark(w, 1) + std::to_string(chosen(w)));
         GtkWidget* scrolled = Person::find(GTK_WIDGET(w), [](GtkWidget* x) { return GTK_IS_SCROLLED_WINDOW(x); });
         sideways = gtk_adjustment_get_value(gtk_scrolled_window_get_hadjustment(GTK_SCROLLED_WINDOW(scrolled)));
         return Person::click(w, "Seleccionar");
       }},
      {"Informes del Movimiento", [&](GtkWindow* w) {
         auto e = entries(w);
         if (e.size() != 3) return false;
         handed = gtk_editable_get_text(GTK_EDITABLE(e[2]));
         return Person::click(w, "Salir");
       }},
  });
  std::ostringstream err;
  int status = run_by_person("WinRptMVM", err);
  data::set_database(database().url());
  EXPECT_EQ(status, 0) << err.str();
  EXPECT_EQ(person.done(), 9u);
  EXPECT_EQ(seen, (std::vector<std::string>{"0[X]0", "2[X]2", "1[X]1", "1[ ]1"}));
  EXPECT_EQ(sideways, 0);
  EXPECT_EQ(handed, "'01','03'");
}

// One engine: the person's clicks are the same whatever the database, and the library, once loaded
// in this process, is not started again for a second run.
INSTANTIATE_TEST_SUITE_P(Engines, PersonAtTheDesktop, ::testing::Values(std::string("sqlite")), data::testing::engine_name);

// The program itself, started by a person on a desktop: its launch window opens and waits.
TEST_P(PersonAtTheDesktop, TheProgramOpensTheLaunchWindowAndWaitsForThePerson) {
  fs::path shots = folder() / "shots";
  std::string command = "DARA4_SCREENSHOTS=" + Dara4::quoted(shots.string()) + " timeout 8 " +
                        Dara4::quoted(Dara4::binary().string()) + " run WinRptBDG --db " + Dara4::quoted(database().url()) +
                        " </dev/null 2>/dev/null";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 124) << "it waited until it was stopped";
  std::ifstream texts(shots / "window-Dara4_WinRptBDG.txt");
  std::string title;
  std::getline(texts, title);
  EXPECT_EQ(title, "Informes de Bodegas");
}

// ---- pictures of every kind of window ----

// The number of distinct colours in a PNG (0 when it cannot be read), and its size.
struct Picture {
  int width = 0, height = 0;
  size_t colours = 0;
};

Picture picture(const fs::path& png) {
  Picture p;
  GError* error = nullptr;
  GdkTexture* texture = gdk_texture_new_from_filename(png.c_str(), &error);
  if (!texture) {
    if (error) g_error_free(error);
    return p;
  }
  p.width = gdk_texture_get_width(texture);
  p.height = gdk_texture_get_height(texture);
  std::vector<guchar> pixels(static_cast<size_t>(p.width) * p.height * 4);
  gdk_texture_download(texture, pixels.data(), static_cast<size_t>(p.width) * 4);
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < pixels.size() && colours.size() < 64; i += 4)
    colours.insert(pixels[i] | pixels[i + 1] << 8 | pixels[i + 2] << 16);
  p.colours = colours.size();
  g_object_unref(texture);
  return p;
}

// A PNG's pixels, four bytes each in GDK's memory order (blue, green, red, alpha).
struct Pixels {
  int width = 0, height = 0;
  std::vector<guchar> bytes;
  const guchar* at(int x, int y) const { return &bytes[(static_cast<size_t>(y) * width + x) * 4]; }
  bool white(int x, int y) const { return at(x, y)[0] == 255 && at(x, y)[1] == 255 && at(x, y)[2] == 255; }
  bool dark(int x, int y) const { return at(x, y)[0] + at(x, y)[1] + at(x, y)[2] < 3 * 128; }
};

Pixels pixels(const fs::path& png) {
  Pixels p;
  GdkTexture* texture = gdk_texture_new_from_filename(png.c_str(), nullptr);
  if (!texture) return p;
  p.width = gdk_texture_get_width(texture);
  p.height = gdk_texture_get_height(texture);
  p.bytes.resize(static_cast<size_t>(p.width) * p.height * 4);
  gdk_texture_download(texture, p.bytes.data(), static_cast<size_t>(p.width) * 4);
  g_object_unref(texture);
  return p;
}

// How the preview's picture shows the page that `preview png` wrote: the page is found as the
// first row holding a run of 200 white pixels (the page's top margin), and the part of the page
// the window shows is compared with the PNG pixel by pixel.
struct PageShown {
  bool found = false;
  int x = 0, y = 0, compared = 0, same = 0, dark = 0;
};

PageShown page_in(const Pixels& window, const Pixels& page) {
  PageShown out;
  for (int y = 0; y < window.height && !out.found; ++y)
    for (int x = 0, run = 0; x < window.width; ++x) {
      run = window.white(x, y) ? run + 1 : 0;
      if (run == 200) {
        out = {true, x - 199, y};
        break;
      }
    }
  if (!out.found) return out;
  for (int y = out.y; y < window.height && y - out.y < page.height; ++y)
    for (int x = out.x; x < window.width && x - out.x < page.width; ++x) {
      const guchar* a = window.at(x, y);
      const guchar* b = page.at(x - out.x, y - out.y);
      ++out.compared;
      if (std::abs(a[0] - b[0]) <= 40 && std::abs(a[1] - b[1]) <= 40 && std::abs(a[2] - b[2]) <= 40) ++out.same;
      if (window.dark(x, y)) ++out.dark;
    }
  return out;
}

class Screenshots : public Dara4Runs {};

TEST_P(Screenshots, EveryKindOfWindowShowsItsTitleAndControls) {
  fs::path shots = folder() / "shots";
  setenv("DARA4_SCREENSHOTS", shots.c_str(), 1);
  auto desktop = [&](const std::string& procedure, const std::string& script) {
    Outcome r = run_on("desktop", procedure, script);
    EXPECT_EQ(r.status, 0) << r.error;
  };
  desktop("WinRptBDG", "set ?GLO:TODAS_CUE 1\naccept ?GLO:TODAS_CUE\naccept ?Button3\ncancel\nclose\n");
  fs::path pages = folder() / "pages";
  desktop("WinRptBDG", "accept ?Button2\noutput MetaFile OUT/s\npreview png " + pages.string() +
                           "\npreview close\nkey Alt+F12\nanswer Yes\nclose\nclose\n");
  {
    std::string error;
    set_backend(start(true, &error));
    script().load("calendar 2024-06-30\n");
    waf55::O_CALENDAR(static_cast<int32_t>(rt::day_number(2024, 3, 5)));
    set_backend(nullptr);
    script().clear();
  }
  unsetenv("DARA4_SCREENSHOTS");

  struct Kind {
    const char* file;
    std::vector<std::string> texts;  // the title first
  } kinds[] = {
      {"window-Dara4_WinRptBDG", {"Informes de Bodegas", "Tipo de Informe :", "Seleccionar Campos", "Reporte", "Salir"}},
      {"message", {"DARA4 VERSION 4.0", "Yes", "Cancel"}},
      {"window-TOSK1_SLCBDG", {"Seleccione Bodega", "Seleccionar", "Cancelar"}},
      {"window-WAF55_O_CALENDAR", {"Calendario", "Fecha :", "Aceptar", "Cancelar"}},
      {"output", {"Salida del Informe", "Destino :", "Archivo :", "Copias :", "Impresora :", "Aceptar", "Cancelar"}},
      {"progress-Dara4_RptBDG", {"Report Progress...", "Cancel"}},
      {"preview", {"Vista Previa - Dara4:RptBDG", "Pagina 1 de 2", "Imprimir", "Exportacion", "Cerrar"}},
      {"window-WAF55_WAF045", {"Regla :", "Guardar"}},
  };
  const char* keep = std::getenv("DARA4_KEEP_SCREENSHOTS");
  for (const auto& k : kinds) {
    fs::path png = shots / (std::string(k.file) + ".png");
    Picture p = picture(png);
    EXPECT_GT(p.width, 100) << k.file;
    EXPECT_GT(p.height, 40) << k.file;
    EXPECT_GE(p.colours, 3u) << k.file << ": a picture of one or two colours shows nothing";
    std::ifstream in(shots / (std::string(k.file) + ".txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_FALSE(lines.empty()) << k.file;
    if (std::string(k.file) != "window-WAF55_WAF045") {
      EXPECT_EQ(lines[0], k.texts[0]) << k.file;
    }
    for (const auto& t : k.texts) EXPECT_NE(std::find(lines.begin(), lines.end(), t), lines.end()) << k.file << ": " << t;
    if (keep && *keep && GetParam() == "sqlite") {
      std::error_code ec;
      fs::create_directories(keep, ec);
      fs::copy_file(png, fs::path(keep) / png.filename(), fs::copy_options::overwrite_existing, ec);
    }
  }
  // The preview draws its page: what it shows of page 1 is the picture `preview png` made of it.
  Pixels page = pixels(pages / "001.png");
  ASSERT_GT(page.width, 0) << "preview png wrote no page";
  PageShown shown = page_in(pixels(shots / "preview.png"), page);
  ASSERT_TRUE(shown.found) << "no page in the preview";
  EXPECT_GT(shown.compared, 100 * 100);
  EXPECT_GT(shown.dark, 200) << "the page shown has no text";
  EXPECT_GE(shown.same, shown.compared * 995 / 1000) << "the page shown is not the page: " << shown.same << " of " << shown.compared;
  // The launch window's buttons show their icons: the tick of "Reporte", the red arrow of "Salir".
  Pixels launch = pixels(shots / "window-Dara4_WinRptBDG.png");
  int green = 0, red = 0;
  for (int y = 0; y < launch.height; ++y)
    for (int x = 0; x < launch.width; ++x) {
      const guchar* p = launch.at(x, y);
      if (p[1] > p[2] + 60 && p[1] > p[0] + 60) ++green;
      if (p[2] > p[1] + 80 && p[2] > p[0] + 80) ++red;
    }
  EXPECT_GT(green, 10) << "no tick on Reporte";
  EXPECT_GT(red, 10) << "no arrow on Salir";
}

INSTANTIATE_TEST_SUITE_P(Engines, Screenshots, data::testing::engines(), data::testing::engine_name);

// The positions a run's INI file holds are the sizes the launch window and the progress window
// are shown at; a run nobody moved a window in leaves the file as it was.
TEST_P(Screenshots, WindowsAreShownAtTheSizesTheIniFileGives) {
  fs::path shots = folder() / "placed", ini = folder() / "placed.ini", out = folder() / "placed-out";
  fs::create_directories(out);
  const std::string positions =
      "[Dara4:RptBDG]\r\nHeight=180\r\nWidth=520\r\nXPos=200\r\nYPos=150\r\n"
      "[Dara4:WinRptBDG]\r\nHeight=420\r\nWidth=660\r\nXPos=40\r\nYPos=30\r\n";
  { std::ofstream(ini, std::ios::binary) << positions; }
  { std::ofstream(folder() / "placed.script") << "accept ?Button2\noutput MetaFile OUT/p\npreview close\nclose\n"; }
  std::string command = "DARA4_SCREENSHOTS=" + Dara4::quoted(shots.string()) + " " + Dara4::quoted(Dara4::binary().string()) +
                        " run WinRptBDG --db " + Dara4::quoted(database().url()) + " --backend desktop --script " +
                        Dara4::quoted((folder() / "placed.script").string()) + " --ini " + Dara4::quoted(ini.string()) +
                        " --out " + Dara4::quoted(out.string()) + " </dev/null 2>" + Dara4::quoted((folder() / "placed.err").string());
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << read("placed.err");
  Picture launch = picture(shots / "window-Dara4_WinRptBDG.png"), progress = picture(shots / "progress-Dara4_RptBDG.png");
  EXPECT_EQ(launch.width, 660);
  EXPECT_EQ(launch.height, 420);
  EXPECT_EQ(progress.width, 520);
  EXPECT_EQ(progress.height, 180);
  EXPECT_EQ(read("placed.ini"), positions);
}

// The progress window keeps its size as its text line changes, short or long; its bar stands
// still (and pulses) until the report gives a share, then shows it.
TEST(ProgressWindow, KeepsItsSizeAndShowsTheShareGiven) {
  std::string error;
  Backend* desktop = start(false, &error);  // a person, no script
  ASSERT_NE(desktop, nullptr) << error;
  set_backend(desktop);
  {
    Window w(progress_resource("Avance del Informe"), "PRUEBA:AVANCE");
    w.open();
    Progress progress(w);
    GtkWidget* shown = nullptr;
    GListModel* toplevels = gtk_window_get_toplevels();
    for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i) {
      auto* win = GTK_WINDOW(g_list_model_get_item(toplevels, i));
      if (std::string(gtk_window_get_title(win) ? gtk_window_get_title(win) : "") == "Avance del Informe") shown = GTK_WIDGET(win);
      g_object_unref(win);
    }
    ASSERT_NE(shown, nullptr);
    GtkWidget* bar = Person::find(shown, [](GtkWidget* x) { return GTK_IS_PROGRESS_BAR(x); });
    ASSERT_NE(bar, nullptr);
    std::set<std::pair<int, int>> sizes;
    const char* texts[] = {"01", "Bodega Central de la Destileria del Valle, Nave de Producto Terminado Numero Dos", "",
                           "Sala de Ventas"};
    for (const char* text : texts) {
      progress.set_text(text);
      g_usleep(110 * 1000);  // the window is shown again every tenth of a second
      progress.record_done();
      for (int i = 0; i < 20; ++i) g_main_context_iteration(nullptr, FALSE);
      sizes.insert({gtk_widget_get_width(shown), gtk_widget_get_height(shown)});
      EXPECT_EQ(gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(bar)), 0.0) << "no share yet";
    }
    EXPECT_EQ(sizes.size(), 1u) << "the window changed its size with its text";
    progress.set_percent(40);
    g_usleep(110 * 1000);
    progress.record_done();
    EXPECT_DOUBLE_EQ(gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(bar)), 0.4);
    w.close();
  }
  set_backend(nullptr);
  start(true, &error);
}

// A window with a running timer: its ticks come from GTK's main loop, a click in between first.
TEST(TimerWindow, TicksFromTheMainLoopAndAClickComesBetweenThem) {
  std::string error;
  Backend* desktop = start(false, &error);  // a person, no script
  ASSERT_NE(desktop, nullptr) << error;
  set_backend(desktop);
  Window w({"Reloj", "", {button("?Parar", "Parar")}, 5}, "PRUEBA:RELOJ");
  w.open();
  bool clicked = false;
  guint click = g_timeout_add(150, [](gpointer done) {
    *static_cast<bool*>(done) = true;
    GListModel* toplevels = gtk_window_get_toplevels();
    for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i) {
      auto* win = GTK_WINDOW(g_list_model_get_item(toplevels, i));
      if (std::string(gtk_window_get_title(win) ? gtk_window_get_title(win) : "") == "Reloj") Person::click(win, "Parar");
      g_object_unref(win);
    }
    return G_SOURCE_REMOVE;
  }, &clicked);
  auto started = std::chrono::steady_clock::now();
  int ticks = 0;
  bool stopped = false;
  while (w.accept()) {
    if (w.event() == Event::Timer && ++ticks > 200) w.post(Event::CloseWindow);  // never clicked
    if (w.accepted() == 1) {
      stopped = true;
      w.post(Event::CloseWindow);
    }
  }
  auto waited = std::chrono::steady_clock::now() - started;
  if (!clicked) g_source_remove(click);
  set_backend(nullptr);
  start(true, &error);
  EXPECT_TRUE(stopped);
  EXPECT_GE(ticks, 1);
  EXPECT_LE(ticks, 6) << "a tick every 50 ms, the click after 150 ms";
  EXPECT_GE(waited, std::chrono::milliseconds(100));
}

}  // namespace
}  // namespace dara::window::desktop
