// The secure window frame through the warehouse listing's launch window, on each engine: the
// rights check, control security by group with the rules stored in the database, the two hot keys,
// the security-definition screen and the window position.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>

#include "platform/data/database.h"
#include "host/host_testing.h"

namespace dara::listings {
namespace {

using host::testing::ProcedureTest;
using host::testing::RunResult;

// Names the Text type explicitly, so a string is bound as text whatever the column holds.
sql::Param text(std::string_view s) { return {Value(s), sql::Type::Text}; }

// An environment variable set for the life of the object.
class ScopedSetting {
 public:
  // The third argument of setenv makes it replace a value already in the environment.
  ScopedSetting(const char* name, const std::string& value) : name_(name) { setenv(name, value.c_str(), 1); }
  // The variable is removed, not put back to an earlier value, so two objects for the same name
  // must not overlap.
  ~ScopedSetting() { unsetenv(name_); }
  // A copy would unset the variable at its own end while the first object still counts on it.
  ScopedSetting(const ScopedSetting&) = delete;
  ScopedSetting& operator=(const ScopedSetting&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
};

// The default is visible and enabled, so a control that the trace never mentions compares equal to
// ControlState{}. The tests write the pair as {hidden, disabled}.
struct ControlState {
  bool hidden = false;
  bool disabled = false;
  bool operator==(const ControlState&) const = default;
};

// Tests first write rights and rules to the database through these helpers, then run the window
// with a script and judge it by its exit status, its trace events and the rows left behind.
class SecureWindow : public ProcedureTest {
 protected:
  void execute(std::string_view statement, std::vector<sql::Param> params) {
    data::connection().execute(statement, params);
  }
  // The rights to add, modify and delete are all 1, so only `allowed` differs between rows. It
  // inserts and does not replace, so a caller that needs another value must delete the earlier row
  // first.
  void allow(const std::string& user, const std::string& procedure, int allowed) {
    execute("INSERT INTO WAF_DERECHO (USUARIO, APLICACION, PROCESO, PERMITIDO, A_ADI, A_MOD, A_BOR, A_VERONLY) "
            "VALUES (?, 'DARA4', ?, ?, 1, 1, 1, 1)",
            {text(user), text(procedure), {Value(allowed), sql::Type::Integer}});
  }
  // "1" puts the stored rules into force; with " " they stay in the table but are not looked up.
  void define_security(const std::string& definida = "1") {
    execute("INSERT INTO WAF_SPR (APLICACION, PROCESO, DEFINIDA) VALUES ('DARA4', 'Dara4:WinRptBDG', ?)",
            {text(definida)});
  }
  // `noejec` and `ver` are read together as one option: "1" with "" hides the control, and "1"
  // with "D" disables it.
  void rule(const std::string& control, const std::string& group, const std::string& noejec, const std::string& ver) {
    execute("INSERT INTO WAF_SCC (APLICACION, PROCESO, CONTROL, GRUPO, NOEJEC, VER) "
            "VALUES ('DARA4', 'Dara4:WinRptBDG', ?, ?, ?, ?)",
            {text(control), text(group), text(noejec), text(ver)});
  }
  // Values come back as text, so a number is compared as a string. Rows keep the order of the
  // query, so a test expecting several needs an ORDER BY.
  std::vector<std::vector<std::string>> rows(std::string_view query) {
    std::vector<std::vector<std::string>> out;
    auto cursor = data::connection().query(query);
    std::vector<Value> row;
    while (cursor->next(row)) {
      out.emplace_back();
      for (const auto& v : row) out.back().push_back(v.to_text());
    }
    return out;
  }

  // Each control's hidden and disabled state when the run ended, from the trace.
  static std::map<std::string, ControlState> states(const RunResult& run) {
    std::map<std::string, ControlState> s;
    for (const auto& e : run.events("control")) {
      // Other windows, such as the security screen, may trace controls too; only the listing's own
      // count.
      if (e.value("procedure", "") != "Dara4:WinRptBDG") continue;
      // The first mention of a control creates its default state, and later events overwrite it. A
      // control hidden and then unhidden therefore ends as visible.
      ControlState& c = s[e.value("control", "")];
      std::string change = e.value("change", "");
      // Hiding and disabling are tracked apart: an "enable" leaves `hidden` as it was.
      if (change == "hide" || change == "unhide") c.hidden = change == "hide";
      if (change == "disable" || change == "enable") c.disabled = change == "disable";
    }
    return s;
  }
  static int count_calls(const RunResult& run, std::string_view name) {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& e : run.events("call")) n += e.value("name", "") == name;
    return n;
  }
  void expect_position_round_trip(const std::string& ini, bool hosts_own);

  // Names are in opening order and repeated openings are kept, so the result can be counted or
  // compared whole.
  static std::vector<std::string> opened_windows(const RunResult& run) {
    std::vector<std::string> out;
    for (const auto& e : run.events("window.open")) out.push_back(e.value("procedure", ""));
    return out;
  }
};

TEST_P(SecureWindow, RefusedUserSeesNoWindowNoFileAndNoMessage) {
  allow("DEMO", "Dara4:WinRptBDG", 0);  // DEMO's own row for this procedure outweighs its "*" row
  for (const std::string user : {"SINACCESO", "DEMO"}) {
    // The script is empty because the run must end before any window could take an action.
    auto run = this->run("WinRptBDG", "", {.user = user});
    ASSERT_EQ(run.status, 3) << user << ": " << run.error;
    EXPECT_EQ(run.error, "dara4: el usuario " + user + " no tiene derecho a WinRptBDG\n");
    EXPECT_TRUE(run.events("window.open").empty()) << user;
    EXPECT_TRUE(run.events("open").empty()) << user;
    EXPECT_TRUE(run.events("message").empty()) << user;
    // No LEERSPR call shows that the refusal comes before control security is even looked at.
    EXPECT_EQ(count_calls(run, "LEERSPR"), 0) << user;
    EXPECT_TRUE(run.events("ini.update").empty()) << user;
  }
}

TEST_P(SecureWindow, ControlRulesOfTheUsersGroupHideOrDisable) {
  define_security();
  rule("?glo:desde", "ADM", "1", "d");   // "1d": disabled, the option read upper-cased
  rule("?Button3", "ADM", "1", "X");     // "1X": hidden
  rule("?glo:hasta", "ADM", "1", "");    // "1 ": hidden
  rule("?Button4", "ADM", "2", "D");     // "2D": only for a window started to change a record
  rule("?Button2", "ADM", "2", "");      // "2 ": never
  rule("?Cancel", "ADM", "3", "D");      // an unknown kind is ignored
  rule("?Button2", "CON", "1", "");      // another group's rule
  // Showing the range again must not bring back what the rules hid.
  auto run = this->run("WinRptBDG", "set ?GLO:TODAS_CUE 1\naccept ?GLO:TODAS_CUE\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  auto s = states(run);
  // The rule was stored as "?glo:desde" and the trace says "?GLO:DESDE", so names must match
  // whatever their case.
  EXPECT_EQ(s["?GLO:DESDE"], (ControlState{false, true}));
  EXPECT_EQ(s["?Button3"], (ControlState{true, false}));
  EXPECT_EQ(s["?GLO:HASTA"], (ControlState{true, false}));
  EXPECT_EQ(s["?Button4"], (ControlState{false, false}));
  // Two rows name this control, yet neither applies: the ADM one has an option that does nothing
  // and the other belongs to CON.
  EXPECT_EQ(s["?Button2"], (ControlState{false, false}));
  EXPECT_EQ(s["?Cancel"], (ControlState{false, false}));
  // One lookup for each of the window's six controls, whether or not its rule has an effect.
  EXPECT_EQ(count_calls(run, "LEERSCC"), 6);

  // The same rules for a user of group CON: only its own rule applies.
  auto con = this->run("WinRptBDG", "close\n", {.group = "CON"});
  ASSERT_EQ(con.status, 0) << con.error;
  auto c = states(con);
  EXPECT_EQ(c["?Button2"], (ControlState{true, false}));
  EXPECT_EQ(c["?GLO:DESDE"].disabled, false);

  // A control hidden by its rule takes no user action.
  auto refused = this->run("WinRptBDG", "accept ?Button2\n", {.group = "CON"});
  EXPECT_NE(refused.status, 0);
  EXPECT_NE(refused.error.find("line 1"), std::string::npos) << refused.error;
}

TEST_P(SecureWindow, UndefinedSecurityChangesNothingButCollectsEveryName) {
  define_security(" ");
  rule("?Button2", "ADM", "1", "");
  // The first close ends the security screen, the second the listing's window.
  auto run = this->run("WinRptBDG", "key Alt+F12\nanswer Yes\nclose\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  // The stored rule would hide ?Button2, so zero lookups show that the definition is checked
  // before the rules.
  EXPECT_EQ(count_calls(run, "LEERSCC"), 0);
  EXPECT_FALSE(states(run)["?Button2"].hidden);
  for (const auto& call : run.events("call")) {
    if (call.value("name", "") != "WAF045") continue;
    // The whole list is compared, order included. The loop would pass if no call were found, which
    // the count after it rules out.
    EXPECT_EQ(call["controls"], nlohmann::json({"?glo:desde", "?Button3", "?glo:hasta", "?Button4", "?Button2", "?Cancel"}));
  }
  EXPECT_EQ(count_calls(run, "WAF045"), 1);
}

TEST_P(SecureWindow, AltF12AsksAndOpensTheScreenOnlyWithTheRight) {
  struct Case {
    const char* name;
    const char* answer;
    int right;  // DEMO's row for "WAF045": -1 none (its "*" row allows), else PERMITIDO
    bool opens;
  };
  // The three cases share one database, so each starts by deleting the WAF045 row that an earlier
  // case may have left.
  for (const Case& c : {Case{"yes, allowed", "Yes", -1, true}, Case{"yes, refused", "Yes", 0, false},
                        Case{"cancel", "Cancel", -1, false}}) {
    data::connection().execute("DELETE FROM WAF_DERECHO WHERE PROCESO = 'WAF045'");
    if (c.right >= 0) allow("DEMO", "WAF045", c.right);
    // The extra close is for the security screen, so it is added only when that screen opens.
    std::string script = std::string("key Alt+F12\nanswer ") + c.answer + "\n" + (c.opens ? "close\n" : "") + "close\n";
    auto run = this->run("WinRptBDG", script);
    // The screen refused is not shown; the host tells why once the window is closed.
    ASSERT_EQ(run.status, c.right == 0 ? 3 : 0) << c.name << ": " << run.error;
    EXPECT_EQ(run.error, c.right == 0 ? "dara4: el usuario DEMO no tiene derecho a WAF045\n" : "") << c.name;
    auto messages = run.events("message");
    // A refusal adds no second message: the question is the only one, and the reason goes to the
    // error text.
    ASSERT_EQ(messages.size(), 1u) << c.name;
    EXPECT_EQ(messages[0].value("text", ""), "Define Seguridad en DARA4\n para el Procedimiento :\n ? Dara4:WinRptBDG");
    EXPECT_EQ(messages[0].value("caption", ""), "DARA4 VERSION 4.0");
    EXPECT_EQ(messages[0].value("icon", ""), "information");
    EXPECT_EQ(messages[0]["buttons"], nlohmann::json({"Yes", "Cancel"}));
    EXPECT_EQ(messages[0].value("default", ""), "Cancel");
    bool asked = false;
    for (const auto& call : run.events("call"))
      asked |= call.value("name", "") == "O_VERIFI" && call["args"][2] == "WAF045";
    // The right is asked for only after "Yes". In the refused case it is asked for and the screen
    // still stays shut, so this differs from `opens`.
    EXPECT_EQ(asked, std::string(c.answer) == "Yes") << c.name;
    EXPECT_EQ(count_calls(run, "WAF045"), c.opens ? 1 : 0) << c.name;
    auto windows = opened_windows(run);
    EXPECT_EQ(std::count(windows.begin(), windows.end(), "WAF55:WAF045"), c.opens ? 1 : 0) << c.name;
  }
}

TEST_P(SecureWindow, RuleSetInTheSecurityScreenTakesEffectAtTheNextOpening) {
  // One save stores three rules. The first two go to ADM without the script naming a group; the
  // third follows a change to CON.
  auto define = this->run("WinRptBDG",
                          "key Alt+F12\nanswer Yes\n"
                          "choose ?WAF:CONTROL ?Button2\nchoose ?WAF:REGLA Ocultar\n"
                          "choose ?WAF:CONTROL ?glo:desde\nchoose ?WAF:REGLA Deshabilitar\n"
                          "set ?WAF:GRUPO CON\nchoose ?WAF:CONTROL ?Button4\nchoose ?WAF:REGLA Deshabilitar al Modificar\n"
                          "accept ?Guardar\nclose\n");
  ASSERT_EQ(define.status, 0) << define.error;
  // Nothing changes in the window that was open: the rules are read when a window opens.
  EXPECT_TRUE(states(define)["?Button2"] == ControlState{});
  // No test step defined the security beforehand, so this row comes from saving the screen.
  EXPECT_EQ(rows("SELECT DEFINIDA FROM WAF_SPR WHERE PROCESO = 'Dara4:WinRptBDG'"),
            (std::vector<std::vector<std::string>>{{"1"}}));
  // The choices map to options: Ocultar is "1" with "", Deshabilitar is "1" with "D", and
  // Deshabilitar al Modificar is "2" with "D".
  EXPECT_EQ(rows("SELECT GRUPO, CONTROL, NOEJEC, VER FROM WAF_SCC ORDER BY GRUPO, CONTROL"),
            (std::vector<std::vector<std::string>>{
                {"ADM", "?Button2", "1", ""}, {"ADM", "?glo:desde", "1", "D"}, {"CON", "?Button4", "2", "D"}}));

  auto next = this->run("WinRptBDG", "set ?GLO:TODAS_CUE 1\naccept ?GLO:TODAS_CUE\nclose\n");
  ASSERT_EQ(next.status, 0) << next.error;
  auto s = states(next);
  EXPECT_EQ(s["?Button2"], (ControlState{true, false}));
  EXPECT_EQ(s["?GLO:DESDE"], (ControlState{false, true}));
  // The rule for ?Button4 belongs to CON, so this run, under ADM, leaves it alone.
  EXPECT_EQ(s["?Button4"], (ControlState{false, false}));

  // The screen shows the stored rule; choosing "Sin Regla" and saving removes it.
  auto cleared = this->run("WinRptBDG",
                           "key Alt+F12\nanswer Yes\nchoose ?WAF:CONTROL ?Button2\nchoose ?WAF:REGLA Sin Regla\n"
                           "accept ?Guardar\nclose\n");
  ASSERT_EQ(cleared.status, 0) << cleared.error;
  EXPECT_EQ(rows("SELECT CONTROL FROM WAF_SCC WHERE GRUPO = 'ADM'"), (std::vector<std::vector<std::string>>{{"?glo:desde"}}));

  // A cancelled screen writes nothing.
  auto cancelled = this->run("WinRptBDG",
                             "key Alt+F12\nanswer Yes\nchoose ?WAF:CONTROL ?Cancel\nchoose ?WAF:REGLA Ocultar\n"
                             "accept ?Cancel\nclose\n");
  ASSERT_EQ(cancelled.status, 0) << cancelled.error;
  // A rule for ?Cancel would show up here as a second row.
  EXPECT_EQ(rows("SELECT CONTROL FROM WAF_SCC WHERE GRUPO = 'ADM'"), (std::vector<std::vector<std::string>>{{"?glo:desde"}}));
}

// The demo's read-only user reaches no security screen, though its "*" row allows every procedure.
TEST_P(SecureWindow, ReadOnlyDemoUserHasNoRightToTheSecurityScreen) {
  // One close is enough, as the refused screen never opens.
  auto run = this->run("WinRptBDG", "key Alt+F12\nanswer Yes\nclose\n", {.user = "CONSULTA"});
  ASSERT_EQ(run.status, 3) << run.error;
  EXPECT_EQ(run.error, "dara4: el usuario CONSULTA no tiene derecho a WAF045\n");
  EXPECT_EQ(count_calls(run, "WAF045"), 0);
  EXPECT_EQ(opened_windows(run), (std::vector<std::string>{"Dara4:WinRptBDG"}));
}

// Saving the screen takes the right to modify: without it nothing is written and the user is told.
TEST_P(SecureWindow, SavingTheSecurityScreenNeedsTheRightToModify) {
  // Only the right to modify is taken away; the right to open stays, so the screen still appears
  // and the refusal comes on saving.
  execute("UPDATE WAF_DERECHO SET A_MOD = 0 WHERE USUARIO = 'DEMO'", {});
  // After the message is answered the screen is still open, so the script has to cancel it before
  // closing the window.
  auto run = this->run("WinRptBDG",
                       "key Alt+F12\nanswer Yes\nchoose ?WAF:CONTROL ?Button2\nchoose ?WAF:REGLA Ocultar\n"
                       "accept ?Guardar\nanswer Ok\naccept ?Cancel\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(count_calls(run, "WAF045"), 1);
  auto messages = run.events("message");
  // Calling back() on an empty list is undefined, so the test stops here if there is no message.
  // The last one is read because the Alt+F12 question comes first.
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().value("text", ""), "No tiene derecho a modificar la seguridad de controles");
  EXPECT_TRUE(run.events("security.save").empty());
  EXPECT_TRUE(rows("SELECT PROCESO FROM WAF_SPR").empty());
  EXPECT_TRUE(rows("SELECT CONTROL FROM WAF_SCC").empty());
}

// Runs `scenario` in a process of its own (the test program run again for this test alone), as a
// library, once loaded and started, keeps the INI manager it was first started with.
template <class F>
void in_own_process(F scenario) {
  // In this style the child process starts the test program afresh instead of carrying on from a
  // fork of the already started one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Failed expectations in the child are not seen by the parent, so they travel as the exit code:
  // 1 if anything failed, else 0. An ASSERT that fails only leaves the scenario, and the code
  // after it still reports it. _Exit ends the child without static destructors or the fixture's
  // teardown.
  EXPECT_EXIT(
      {
        scenario();
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// A window position stored in `ini` (relative to the test's folder) comes back when the window
// opens and is saved there again when it closes.
void SecureWindow::expect_position_round_trip(const std::string& ini, bool hosts_own) {
  std::filesystem::path file = folder() / ini;
  std::filesystem::create_directories(file.parent_path());
  // Binary mode keeps the \r\n line ends as written. The stream is a temporary, so the file is
  // complete and closed before the run reads it.
  std::ofstream(file, std::ios::binary) << "[Dara4:WinRptBDG]\r\nXPos=120\r\nYPos=80\r\nWidth=640\r\nHeight=480\r\n";
  host::RunOptions options;
  // Without the host's file the option stays unset and the library uses the one in its
  // configuration folder.
  if (hosts_own) options.ini = file.string();
  auto run = this->run("WinRptBDG", "close\n", options);
  ASSERT_EQ(run.status, 0) << run.error;
  auto positions = run.events("window.position");
  ASSERT_EQ(positions.size(), 1u);
  EXPECT_EQ(positions[0].value("x", 0), 120);
  EXPECT_EQ(positions[0].value("height", 0), 480);
  bool fetched = false, saved = false;
  // The file name is compared too, so a position fetched from some other INI file does not count.
  for (const auto& e : run.events("ini.fetch")) fetched |= e.value("file", "") == file.string();
  for (const auto& e : run.events("ini.update"))
    saved |= e.value("file", "") == file.string() && e.value("key", "") == "Dara4:WinRptBDG";
  EXPECT_TRUE(fetched);
  EXPECT_TRUE(saved);
  // The file was seeded with XPos first, and the saved section has its keys in alphabetical order.
  // A file left untouched would therefore fail, although its values are the same.
  EXPECT_NE(read(ini).find("[Dara4:WinRptBDG]\r\nHeight=480\r\nWidth=640\r\nXPos=120\r\nYPos=80\r\n"),
            std::string::npos)
      << read(ini);
  // With the host's file in use, the library must not create its own beside it.
  if (hosts_own) {
    EXPECT_FALSE(exists("config/dara4/DARA4.INI"));
  }
}

TEST_P(SecureWindow, WindowPositionComesBackFromTheLibrarysIni) {
  in_own_process([&] { expect_position_round_trip("config/dara4/DARA4.INI", false); });
}

TEST_P(SecureWindow, WindowPositionComesBackFromTheHostsIni) {
  in_own_process([&] { expect_position_round_trip("host.ini", true); });
}

TEST_P(SecureWindow, FirstOpeningSavesTheWindowPositionInTheConfigurationFolder) {
  in_own_process([&] {
    auto run = this->run("WinRptBDG", "close\n");
    ASSERT_EQ(run.status, 0) << run.error;
    // No INI file was prepared, so these are the window's starting values: 400 by 300 at 0,0.
    EXPECT_NE(read("config/dara4/DARA4.INI").find("[Dara4:WinRptBDG]\r\nHeight=300\r\nWidth=400\r\nXPos=0\r\nYPos=0"),
              std::string::npos);
  });
}

TEST_P(SecureWindow, AltF11OpensTheReferenceDocumentOrSaysThereIsNone) {
  std::filesystem::create_directories(folder() / "docs");
  std::string opened = (folder() / "opened.txt").string();
  std::string opener = (folder() / "opener.sh").string();
  {
    std::ofstream out(opener);
    out << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << opened << "'\n";
  }
  // The script must be executable to be started as a program.
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  ScopedSetting docs("DARA4_DOCS", (folder() / "docs").string());
  ScopedSetting open_with("DARA4_OPENER", opener);

  auto missing = this->run("WinRptBDG", "key Alt+F11\nclose\n");
  ASSERT_EQ(missing.status, 0) << missing.error;
  ASSERT_EQ(missing.events("message").size(), 1u);
  EXPECT_EQ(missing.events("message")[0].value("text", ""), "No hay documento de referencia para\nDara4:WinRptBDG");
  // With no document to show, the opener must not be started at all.
  EXPECT_FALSE(exists("opened.txt"));

  // The colon of the procedure's name becomes an underscore in the file name: "Dara4:WinRptBDG" is
  // looked up as "Dara4_WinRptBDG".
  std::ofstream(folder() / "docs" / "Dara4_WinRptBDG.odt") << "manual";
  // This name begins with the right one, so a search by prefix alone could pick it up.
  std::ofstream(folder() / "docs" / "Dara4_WinRptBDGX.odt") << "another procedure's";
  auto run = this->run("WinRptBDG", "key Alt+F11\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_TRUE(run.events("message").empty());
  // Comparing the whole file proves a single start with a single argument.
  EXPECT_EQ(read("opened.txt"), (folder() / "docs" / "Dara4_WinRptBDG.odt").string() + "\n");
  bool called = false;
  for (const auto& call : run.events("call"))
    called |= call.value("name", "") == "O_TRAERTF" &&
              call["args"] == nlohmann::json({"Dara4_WinRptBDG", "DARA4", "DARA4", "Dara4:WinRptBDG"});
  EXPECT_TRUE(called);
}

// Each test above runs once per database engine.
INSTANTIATE_TEST_SUITE_P(Engines, SecureWindow, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::listings
