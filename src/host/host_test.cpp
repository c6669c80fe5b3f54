// The host's command line: what a user gets for a bad argument, an unknown procedure, a database
// that cannot be reached and a script that does not fit.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/data/file.h"
#include "host/demo.h"
#include "host/host.h"
#include "platform/runtime/trace.h"

namespace dara::host {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string out, err;
};

Outcome run_args(std::vector<std::string> args) {
  std::ostringstream out, err;
  int status = run_command(args, out, err);
  return {status, out.str(), err.str()};
}

class HostCommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("dara4-host-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    db_ = "sqlite:" + (folder_ / "demo.db").string();
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
  std::string db_;
};

TEST_F(HostCommandLine, BadArgumentsAreOneLineAndTheUsage) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{}, "no command"},
      {{"fly"}, "unknown command fly"},
      {{"run"}, "run needs a procedure name"},
      {{"run", "WinRptBDG", "--db"}, "--db needs a value"},
      {{"run", "WinRptBDG", "--colour", "red"}, "unknown option --colour"},
      {{"run", "WinRptBDG", "--set", "GLO:DESDE"}, "--set takes NAME=VALUE"},
      {{"demo", "--scale", "many"}, "--scale takes a whole number"},
  };
  for (const auto& c : cases) {
    Outcome o = run_args(c.args);
    EXPECT_EQ(o.status, 2) << c.says;
    EXPECT_EQ(o.err.rfind("dara4: " + c.says, 0), 0u) << o.err;
    EXPECT_NE(o.err.find("usage:"), std::string::npos);
  }
}

TEST_F(HostCommandLine, UnreachableDatabaseIsOneLineAndFails) {
  Outcome o = run_args({"run", "WinRptBDG", "--db", "postgresql://nobody:secreto@127.0.0.1:1/none"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err.rfind("dara4: cannot open the database", 0), 0u) << o.err;
  EXPECT_EQ(o.err.find("secreto"), std::string::npos) << "the password must not be shown";
  EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1);
}

TEST_F(HostCommandLine, DemoThenListThenARunWithAnUnknownVariable) {
  Outcome demo = run_args({"demo", "--db", db_});
  ASSERT_EQ(demo.status, 0) << demo.err;
  Outcome list = run_args({"list"});
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_NE(list.out.find("WinRptBDG\n"), std::string::npos);
  EXPECT_NE(list.out.find("RptBDG\n"), std::string::npos);
  Outcome bad = run_args({"run", "winrptbdg", "--db", db_, "--set", "GLO:NADA=1"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("no variable named GLO:NADA"), std::string::npos) << bad.err;
}

TEST(HostBackend, ScriptDisplayAndTheOptionChooseIt) {
  struct Case {
    std::optional<std::string> backend, script;
    bool display;
    std::optional<BackendKind> chosen;
  } cases[] = {
      {{}, "run.script", false, BackendKind::Script},
      {{}, "run.script", true, BackendKind::Script},
      {{}, {}, true, BackendKind::Desktop},
      {{}, {}, false, std::nullopt},
      {"desktop", "run.script", true, BackendKind::Desktop},  // the script plays the user
      {"desktop", {}, false, BackendKind::Desktop},           // and fails to start: no display
      {"script", {}, true, BackendKind::Script},
  };
  for (const auto& c : cases) {
    RunOptions o;
    o.backend = c.backend;
    o.script = c.script;
    EXPECT_EQ(choose_backend(o, c.display), c.chosen)
        << c.backend.value_or("-") << " " << c.script.value_or("-") << " " << c.display;
  }
}

// Unsets the display for one test and puts it back.
class NoDisplay {
 public:
  NoDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
      if (const char* v = std::getenv(name)) saved_.emplace_back(name, v);
      unsetenv(name);
    }
  }
  ~NoDisplay() {
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }

 private:
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(HostCommandLine, AWindowWithNobodyToAnswerItIsOneLineAndStatusTwo) {
  ASSERT_EQ(run_args({"demo", "--db", db_}).status, 0);
  NoDisplay none;
  for (std::vector<std::string> args : {std::vector<std::string>{"run", "WinRptBDG", "--db", db_},
                                        {"run", "WinRptBDG", "--db", db_, "--backend", "desktop"}}) {
    Outcome o = run_args(args);
    EXPECT_EQ(o.status, 2) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    EXPECT_EQ(o.err.find("window.open"), std::string::npos);
  }
  EXPECT_EQ(run_args({"run", "WinRptBDG", "--db", db_}).err, "dara4: no display and no script: pass --script FILE\n");
  // The program itself, its input from nothing: it does not wait for anyone.
  fs::path dara4 = fs::read_symlink("/proc/self/exe").parent_path() / "dara4";  // built beside the tests
  std::string err_file = (folder_ / "err.txt").string();
  std::string command = "timeout 20 '" + dara4.string() + "' run WinRptBDG --db '" + db_ +
                        "' </dev/null 2>'" + err_file + "'";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  std::ifstream in(err_file);
  std::string line, rest;
  std::getline(in, line);
  EXPECT_EQ(line, "dara4: no display and no script: pass --script FILE");
  EXPECT_FALSE(std::getline(in, rest)) << rest;
}

// A run in which a stop prompt was shown has failed, whatever the user answered: the first prompt's
// text is the run's one line on standard error ("|" made a blank), the trace has every prompt, and
// the status is 1. The procedures come from a
// library of libdara4's shape that shows the prompts.
TEST_F(HostCommandLine, AStopPromptShownFailsTheRunWithItsTextAsOneLine) {
  ASSERT_EQ(run_args({"demo", "--db", db_}).status, 0);
  const char* previous = std::getenv("DARA4_LIBRARY");
  std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
  setenv("DARA4_LIBRARY", DARA4_STOP_FIXTURE, 1);
  const std::string first = "dara4: Existencia negativa en la bodega 01 Desea detener el proceso?\n";
  struct Case {
    std::string procedure, script;
    int status;
    std::string err;
    std::vector<std::string> answers;  // of the message boxes, in order
  } cases[] = {
      {"WinParada", "answer Abort\n", 1, first, {"Abort"}},
      {"WinParada", "answer Ignore\nanswer Abort\n", 1, first, {"Ignore", "Abort"}},
      {"WinParada", "", 1, first, {"Ignore", "Ignore"}},  // the default: Ignore
      {"WinSinParada", "", 0, "", {"Ok"}},
  };
  for (const auto& c : cases) {
    fs::path script = folder_ / "run.script", trace_file = folder_ / "run.trace";
    { std::ofstream(script) << c.script; }
    Outcome o = run_args({"run", c.procedure, "--db", db_, "--script", script.string(), "--trace", trace_file.string()});
    EXPECT_EQ(o.status, c.status) << c.procedure << " " << c.script << o.err;
    EXPECT_EQ(o.err, c.err) << c.procedure << " " << c.script;
    std::vector<std::string> answers;
    std::ifstream in(trace_file);
    for (std::string line; std::getline(in, line);) {
      trace::Event e = trace::Event::parse(line);
      if (e.value("kind", "") != "message") continue;
      answers.push_back(e.value("answer", ""));
      if (c.status != 0) {
        EXPECT_EQ(e.value("icon", ""), "hand") << line;
        EXPECT_EQ(e.value("default", ""), "Ignore") << line;
      }
    }
    EXPECT_EQ(answers, c.answers) << c.procedure << " " << c.script;
  }
  if (saved) setenv("DARA4_LIBRARY", saved->c_str(), 1);
  else unsetenv("DARA4_LIBRARY");
}

TEST_F(HostCommandLine, MissingScriptFileFails) {
  ASSERT_EQ(run_args({"demo", "--db", db_}).status, 0);
  Outcome o = run_args({"run", "WinRptBDG", "--db", db_, "--script", (folder_ / "none.script").string()});
  EXPECT_NE(o.status, 0);
  EXPECT_NE(o.err.find("none.script"), std::string::npos) << o.err;
}

// A malformed PostgreSQL URI is told in one line that never holds its password, however it is
// malformed: a password with a slash, a login without a host, a bad port or query.
TEST_F(HostCommandLine, MalformedPostgreSqlUrisNeverShowThePassword) {
  for (std::string uri : {"postgresql://almacen:Cl4ve-77", "postgresql://almacen:Cl4ve-77/inventario",
                          "postgresql://almacen:Cl4/ve-77@127.0.0.1:1/inventario",
                          "postgresql://almacen:Cl4ve-77@127.0.0.1:1:2/db", "postgresql://almacen:Cl4ve-77@[::1/db",
                          "postgresql://almacen:Cl4ve-77%zz@127.0.0.1:1/db",
                          "postgresql://almacen@127.0.0.1:1/db?password=Cl4ve-77&x",
                          "postgres://almacen:Cl4ve-77@h:1/d?host=127.0.0.1&port=99999"}) {
    SCOPED_TRACE(uri);
    Outcome o = run_args({"run", "WinRptBDG", "--db", uri});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err.find("Cl4"), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find("ve-77"), std::string::npos) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  }
}

// The network timeout is a whole number of seconds; anything else is a usage error.
TEST_F(HostCommandLine, ABadDatabaseTimeoutIsAUsageError) {
  for (const char* value : {"abc", "0", "-5", "12s"}) {
    SCOPED_TRACE(value);
    setenv("DARA4_DB_TIMEOUT", value, 1);
    Outcome o = run_args({"run", "WinRptBDG", "--db", db_});
    unsetenv("DARA4_DB_TIMEOUT");
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err.rfind(std::string("dara4: db_timeout takes a whole number of seconds, not '") + value + "'", 0), 0u)
        << o.err;
  }
}

// A run opens a database and makes none: a missing SQLite file is told and not left behind.
TEST_F(HostCommandLine, AMissingSqliteFileIsNoDatabaseAndStaysMissing) {
  fs::path missing = folder_ / "ninguna.db";
  Outcome o = run_args({"run", "WinRptBDG", "--db", "sqlite:" + missing.string()});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "dara4: " + missing.string() + " is not a DARA4 database: there is no such file (dara4 demo --db sqlite:" +
                       missing.string() + " makes one)\n");
  EXPECT_FALSE(fs::exists(missing));
}

// A trace or INI file that cannot be written fails the run before anything runs.
TEST_F(HostCommandLine, ATraceOrIniFileThatCannotBeWrittenIsAnError) {
  ASSERT_EQ(run_args({"demo", "--db", db_}).status, 0);
  fs::create_directories(folder_ / "carpeta");
  struct Case {
    const char* option;
    fs::path file;
    const char* says;
  } cases[] = {
      {"--trace", folder_ / "no" / "such" / "trace.jsonl", "cannot write the trace file"},
      {"--trace", folder_ / "carpeta", "cannot write the trace file"},
      {"--ini", folder_ / "no" / "such" / "DARA4.INI", "cannot write the INI file"},
      {"--ini", folder_ / "carpeta", "cannot write the INI file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.file.string());
    Outcome o = run_args({"run", "WinRptBDG", "--db", db_, c.option, c.file.string(), "--script", "-"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err.rfind(std::string("dara4: ") + c.says + " " + c.file.string() + ": ", 0), 0u) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  }
}

// A script error shows the line cut to a readable length, its control bytes escaped.
TEST_F(HostCommandLine, AScriptErrorIsShortAndShowsControlBytesEscaped) {
  ASSERT_EQ(run_args({"demo", "--db", db_}).status, 0);
  fs::path script = folder_ / "largo.script";
  std::ofstream(script) << "set ?NO:EXISTE \x1b[2J\x1b]0;titulo\x07" << std::string(5000, 'x') << "\n";
  Outcome o = run_args({"run", "WinRptBDG", "--db", db_, "--script", script.string()});
  EXPECT_NE(o.status, 0);
  EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  EXPECT_LT(o.err.size(), 500u) << o.err;
  EXPECT_EQ(o.err.find('\x1b'), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find('\x07'), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("\\x1B[2J\\x1B]0;titulo\\x07xxx"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("..."), std::string::npos) << o.err;
}

// A run ended by SIGTERM or SIGINT removes its page folder on its way out, and still ends as the
// signal ends a program. The run is stopped while it prints, lp (a fake that waits) holding it.
TEST_F(HostCommandLine, ARunEndedBySignalRemovesItsPageFolder) {
  // The host program is built beside this test.
  const fs::path program_path = fs::read_symlink("/proc/self/exe").parent_path() / "dara4";
  ASSERT_TRUE(fs::exists(program_path)) << program_path;
  ASSERT_EQ(run_args({"demo", "--db", db_}).status, 0);
  for (int signal_number : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal_number);
    fs::path temp = folder_ / ("tmp" + std::to_string(signal_number)), bin = folder_ / "bin";
    fs::create_directories(temp);
    fs::create_directories(bin);
    fs::path lp_pid = folder_ / "lp.pid";
    fs::remove(lp_pid);
    std::ofstream(bin / "lp") << "#!/bin/sh\necho $$ > " << lp_pid.string() << ".new\nmv " << lp_pid.string()
                              << ".new " << lp_pid.string() << "\nexec sleep 30\n";
    fs::permissions(bin / "lp", fs::perms::owner_all);
    fs::path script = folder_ / "print.script";
    std::ofstream(script) << "accept ?Button2\noutput Pantalla OUT/p\npreview print\npreview close\nclose\n";
    std::string program = program_path.string();
    std::vector<std::string> args{program, "run", "WinRptBDG", "--db", db_, "--script", script.string(),
                                  "--out", (folder_ / "out").string()};
    std::vector<std::string> env{"PATH=" + bin.string() + ":/usr/bin:/bin", "TMPDIR=" + temp.string(),
                                 "XDG_CONFIG_HOME=" + (folder_ / "config").string(),
                                 "XDG_DATA_HOME=" + (folder_ / "data").string(), "DARA4_COMMAND_TIMEOUT=60"};
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    for (int i = 0; i < 400 && !fs::exists(lp_pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(lp_pid)) << "the run never reached lp";
    auto page_folders = [&] {
      int n = 0;
      for (const auto& entry : fs::directory_iterator(temp)) n += entry.path().filename().string().starts_with("dara4-pages.");
      return n;
    };
    EXPECT_EQ(page_folders(), 1);
    kill(pid, signal_number);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
    EXPECT_EQ(page_folders(), 0);
    int lp = 0;
    std::ifstream(lp_pid) >> lp;
    if (lp > 0) kill(-lp, SIGKILL);
  }
}

// Every text of the demo fits its field: the data layer would cut a longer one on its way in, and a
// cut text no longer equals what a user picks or types (a location picked from the list would
// select nothing). The load-test stores of --scale are checked too.
TEST_F(HostCommandLine, EveryDemoTextFitsItsField) {
  trace::keep_in_memory(true);
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    trace::clear();
    create_demo_database(db_, scale);
    for (const auto& cut : trace::events("write.cut")) ADD_FAILURE() << "a demo text is cut: " << cut.dump();
  }
  // And the check sees a cut when there is one.
  data::insert_rows("BDG", std::vector<std::string>{"COMPANIA", "BODEGA", "UBICACION"},
                    {{{Value("09"), sql::Type::Text}, {Value("99"), sql::Type::Text},
                      {Value("Taller de Mantenimiento"), sql::Type::Text}}});
  EXPECT_EQ(trace::events("write.cut").size(), 1u);
  trace::keep_in_memory(false);
  trace::clear();
}

}  // namespace
}  // namespace dara::host
