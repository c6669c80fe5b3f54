#include "host/host.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "platform/classes/ini_manager.h"
#include "platform/classes/printer.h"
#include "platform/data/database.h"
#include "host/demo.h"
#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/runtime/variable.h"
#include "platform/sql/sql.h"
#include "platform/suite/settings.h"
#include "platform/suite/waf55/waf55.h"
#include "platform/suite/zb55/zb55.h"
#include "platform/window/backend.h"
#include "platform/window/desktop/desktop.h"
#include "platform/window/message.h"
#include "platform/window/script.h"

namespace dara::host {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: dara4 run PROCEDURE [--db URL] [--script FILE|-] [--user U] [--group G] [--company C]\n"
    "                           [--warehouse W] [--set NAME=VALUE]... [--out DIR] [--trace FILE]\n"
    "                           [--trace-values] [--ini FILE] [--backend script|desktop]\n"
    "       dara4 demo [--db URL] [--scale N]\n"
    "       dara4 list\n";

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
struct RunError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// The user may not run what was asked (a refused right, an unknown user): one line, status 3.
struct RefusedError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// The run cannot start as asked (no display for the windows): one line, status 2.
struct StartError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The backend of one run, put back to the scripted one when the run ends.
class BackendScope {
 public:
  BackendScope(BackendKind kind, bool driven) {
    if (kind != BackendKind::Desktop) return;
    std::string error;
    desktop_ = window::desktop::start(driven, &error);
    if (!desktop_) throw StartError(error);
    window::set_backend(desktop_);
  }
  ~BackendScope() {
    if (desktop_) window::set_backend(nullptr);
  }
  BackendScope(const BackendScope&) = delete;
  BackendScope& operator=(const BackendScope&) = delete;

 private:
  window::Backend* desktop_ = nullptr;
};

struct Dara4Procedure {
  const char* name;
  const char* symbol;
  void (*entry)();
};

// libdara4, loaded for one run and unloaded after it.
class Library {
 public:
  Library() {
    fs::path path = library_path();
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) throw RunError(std::string("cannot load the library: ") + dlerror());
  }
  ~Library() {
    if (handle_) dlclose(handle_);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  template <class F>
  F symbol(const char* name) const {
    void* s = dlsym(handle_, name);
    if (!s) throw RunError(std::string("the library lacks ") + name);
    return reinterpret_cast<F>(s);
  }

  const Dara4Procedure* procedures() const { return symbol<const Dara4Procedure*>("DARA4_PROCEDURES"); }

  const Dara4Procedure* find(const std::string& name) const {
    for (const Dara4Procedure* p = procedures(); p->name; ++p)
      if (rt::upper(p->name) == rt::upper(name) || rt::upper(p->symbol) == rt::upper(name)) return p;
    return nullptr;
  }

 private:
  static fs::path library_path() {
    if (const char* env = std::getenv("DARA4_LIBRARY"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    for (fs::path candidate : {exe.parent_path() / "../lib/libdara4.so", exe.parent_path() / "libdara4.so"})
      if (fs::exists(candidate, ec)) return candidate;
    return "libdara4.so";  // the loader's own search
  }
  void* handle_ = nullptr;
};

std::string take_value(const std::vector<std::string>& args, size_t& i) {
  if (i + 1 >= args.size()) throw UsageError(args[i] + " needs a value");
  return args[++i];
}

RunOptions parse_run(const std::vector<std::string>& args) {
  RunOptions o;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--db") o.db = take_value(args, i);
    else if (a == "--script") o.script = take_value(args, i);
    else if (a == "--user") o.user = take_value(args, i);
    else if (a == "--group") o.group = take_value(args, i);
    else if (a == "--company") o.company = take_value(args, i);
    else if (a == "--warehouse") o.warehouse = take_value(args, i);
    else if (a == "--out") o.out = take_value(args, i);
    else if (a == "--trace") o.trace = take_value(args, i);
    else if (a == "--trace-values") o.trace_values = true;
    else if (a == "--ini") o.ini = take_value(args, i);
    else if (a == "--backend") {
      o.backend = take_value(args, i);
      if (*o.backend != "script" && *o.backend != "desktop")
        throw UsageError("--backend takes script or desktop, not '" + *o.backend + "'");
    }
    else if (a == "--set") {
      std::string kv = take_value(args, i);
      auto eq = kv.find('=');
      if (eq == std::string::npos || eq == 0) throw UsageError("--set takes NAME=VALUE, not '" + kv + "'");
      o.sets.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
    } else if (!a.empty() && a[0] == '-') throw UsageError("unknown option " + a);
    else if (o.procedure.empty()) o.procedure = a;
    else throw UsageError("unexpected argument " + a);
  }
  if (o.procedure.empty()) throw UsageError("run needs a procedure name");
  return o;
}

// A file the run will write: it must be writable, or its folder must let it be made.
void check_writable(const std::string& what, const std::string& path) {
  std::error_code ec;
  fs::path file = fs::absolute(path, ec);
  std::string why;
  if (fs::is_directory(file, ec)) {
    why = "it is a folder";
  } else if (fs::exists(file, ec)) {
    if (access(file.c_str(), W_OK) != 0) why = std::strerror(errno);
  } else if (fs::path folder = file.parent_path(); !fs::is_directory(folder, ec)) {
    why = "the folder " + folder.string() + " does not exist";
  } else if (access(folder.c_str(), W_OK | X_OK) != 0) {
    why = std::strerror(errno);
  }
  if (!why.empty()) throw RunError("cannot write the " + what + " " + path + ": " + why);
}

// The setting "db_timeout": seconds a PostgreSQL connection may go unanswered by the network.
void set_network_timeout_from_settings() {
  auto text = suite::setting("db_timeout");
  int seconds = sql::kDefaultNetworkTimeout;
  if (text && !text->empty()) {
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), seconds);
    if (ec != std::errc{} || end != text->data() + text->size() || seconds < 1)
      throw UsageError("db_timeout takes a whole number of seconds, not '" + *text + "'");
  }
  sql::set_network_timeout(seconds);
}

// Opens the database the run uses; the embedded default is created with demo data on first use.
void open_database(const std::optional<std::string>& db) {
  set_network_timeout_from_settings();
  std::string url;
  if (db) url = *db;
  else if (auto s = suite::setting("db")) url = *s;
  else {
    url = default_database_url();
    fs::path file = url.substr(std::string("sqlite:").size());
    if (!fs::exists(file)) {
      fs::create_directories(file.parent_path());
      create_demo_database(url, 1);
    }
  }
  // A run opens a database, it does not make one: the SQLite driver would create an empty file
  // for a path that names none ("dara4 demo" is the command that makes a database).
  if (url.size() > 7 && rt::equal_nocase(url.substr(0, 7), "sqlite:")) {
    std::string path = url.substr(7);
    if (path.starts_with("//")) path.erase(0, 2);
    std::error_code ec;
    if (!fs::exists(path, ec))
      throw RunError(path + " is not a DARA4 database: there is no such file (dara4 demo --db " + url +
                     " makes one)");
  }
  data::set_database(url);
  try {
    data::connection();
  } catch (const sql::Error& e) {
    throw RunError(std::string("cannot open the database: ") + e.what());
  }
}

void set_variable(const std::string& name, const std::string& value) {
  Var* v = find_variable(name);
  if (!v) throw UsageError("--set: no variable named " + name);
  v->set(Value(rt::utf8_to_cp1252(value)));
}

// The context the host gives every procedure: user, rights, company, warehouse, headings.
// Returns whether the users' table knows the user.
bool set_context(const RunOptions& o) {
  using namespace waf55;
  using namespace zb55;
  std::string application = suite::setting_or("application", "DARA4");
  WAF_USUARIO = rt::utf8_to_cp1252(o.user);
  WAF_APLICACION = application;
  WAF_CNFOPCION = suite::setting_or("version", "4.0");
  UserProfile profile = read_user_profile(o.user);
  WAF_GRUPO = o.group ? rt::utf8_to_cp1252(*o.group) : profile.group;
  load_user_rights(rt::utf8_to_cp1252(o.user), application);
  WAF_LOGO = suite::setting_or("logo", "");
  classes::set_default_printer(rt::utf8_to_cp1252(suite::setting_or("printer", "")));
  classes::set_print_command_timeout(suite::command_timeout());
  std::string company = o.company ? *o.company : suite::setting_or("company", "01");
  GLO_CIAUSR = company;
  WAF_COMPANIA = company;
  GLO_BODEGA = o.warehouse ? *o.warehouse : suite::setting_or("warehouse", "01");
  GLO_USUARIO = profile.name.empty() ? rt::utf8_to_cp1252(o.user) : profile.name;
  GLO_EMPRESA = read_company_name(company);
  GLO_DRIVERPEGAR = "||";
  // The cash box and shift a cashier works at; the defaults are the demo's first box.
  GLO_CAJA = rt::utf8_to_cp1252(suite::setting_or("caja", "C1"));
  GLO_TURNO = rt::utf8_to_cp1252(suite::setting_or("turno", "1"));
  GLO_NOMCAJA = rt::utf8_to_cp1252(suite::setting_or("nomcaja", "CAJA PRINCIPAL"));
  for (const auto& [name, value] : o.sets) set_variable(name, value);
  return profile.known;
}

// The line that tells the person why the library refused to run a procedure: its name without
// the module's prefix ("Dara4:"), as the person asked for it.
std::string refusal_line(const waf55::Refusal& r, bool user_known) {
  std::string user = rt::cp1252_to_utf8(r.user);
  if (!user_known) return "el usuario " + user + " no existe";
  std::string procedure = r.procedure.substr(r.procedure.rfind(':') == std::string::npos ? 0 : r.procedure.rfind(':') + 1);
  return "el usuario " + user + " no tiene derecho a " + rt::cp1252_to_utf8(procedure);
}

void load_script(const RunOptions& o) {
  auto& script = window::script();
  if (o.script_text) script.load(*o.script_text);
  else if (o.script) script.load_file(*o.script);
  else script.load("");
}

class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::optional<std::string>& dir) {
    if (!dir) return;
    fs::create_directories(*dir);
    saved_ = fs::current_path();
    fs::current_path(*dir);
  }
  ~WorkingDirectory() {
    std::error_code ec;
    if (!saved_.empty()) fs::current_path(saved_, ec);
  }

 private:
  fs::path saved_;
};

// What the library left word of for the person (a print to a file not made), one line each.
void tell_notices(std::ostream& err) {
  for (const std::string& text : window::take_notices())
    err << "dara4: " << rt::cp1252_to_utf8(rt::replace_all(text, "|", " ")) << '\n';
}

int run_list(std::ostream& out) {
  Library lib;
  for (const Dara4Procedure* p = lib.procedures(); p->name; ++p) out << p->name << '\n';
  return 0;
}

int run_demo(const std::vector<std::string>& args, std::ostream& out) {
  std::optional<std::string> db;
  int scale = 1;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--db") db = take_value(args, i);
    else if (args[i] == "--scale") {
      std::string s = take_value(args, i);
      try {
        scale = std::stoi(s);
      } catch (const std::exception&) {
        throw UsageError("--scale takes a whole number, not '" + s + "'");
      }
      if (scale < 1) throw UsageError("--scale must be 1 or more");
    } else throw UsageError("unexpected argument " + args[i]);
  }
  std::string url = db ? *db : suite::setting_or("db", default_database_url());
  if (url.rfind("sqlite:", 0) == 0) {
    fs::path file = url.substr(7);
    if (file.has_parent_path()) fs::create_directories(file.parent_path());
  }
  set_network_timeout_from_settings();
  try {
    create_demo_database(url, scale);
  } catch (const sql::Error& e) {
    throw RunError(std::string("cannot write the demo database: ") + e.what());
  }
  out << "demo database ready: " << url << '\n';
  return 0;
}

}  // namespace

std::string default_database_url() { return "sqlite:" + (suite::data_folder() / "dara4.db").string(); }

bool display_named() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(name); v && *v) return true;
  return false;
}

std::optional<BackendKind> choose_backend(const RunOptions& o, bool display) {
  if (o.backend) return *o.backend == "desktop" ? BackendKind::Desktop : BackendKind::Script;
  if (o.script || o.script_text) return BackendKind::Script;
  if (display) return BackendKind::Desktop;
  return std::nullopt;
}

// The run's first failure noted (UTF-8, "|" made a blank), else `otherwise`.
static std::string first_failure(const std::string& otherwise) {
  std::string first = window::take_first_failure();
  return first.empty() ? otherwise : rt::cp1252_to_utf8(rt::replace_all(first, "|", " "));
}

int run(const RunOptions& o, std::ostream& err) {
  try {
    std::optional<BackendKind> kind = choose_backend(o, display_named());
    // none of an earlier run in this process
    window::take_stop_prompts();
    window::take_first_failure();
    window::take_notices();
    window::take_script_end();
    waf55::take_refusals();
    sql::set_trace_values(o.trace_values);
    if (o.trace) {
      trace::open_file(*o.trace);
      if (!trace::file_open()) throw RunError("cannot write the trace file " + *o.trace + ": " + std::strerror(errno));
    }
    if (o.ini) check_writable("INI file", *o.ini);
    load_script(o);
    open_database(o.db);
    Library lib;
    const Dara4Procedure* procedure = lib.find(o.procedure);
    if (!procedure) throw RunError("unknown procedure " + o.procedure + " (dara4 list shows them)");
    bool user_known = set_context(o);
    // The arguments and the database are checked first; then the windows need someone to answer.
    if (!kind) throw StartError("no display and no script: pass --script FILE");
    BackendScope backend(*kind, o.script || o.script_text);
    // The host's own INI manager, handed to the library: it lives as long as the process, since
    // the library keeps it for as long as it stays loaded.
    classes::IniManager* ini = nullptr;
    if (o.ini) {
      static classes::IniManager host_ini;
      host_ini.init(fs::absolute(*o.ini).string());
      ini = &host_ini;
    }
    WorkingDirectory cwd(o.out);
    auto init = lib.symbol<void (*)(void*, void*)>("DARA4_INIT");
    auto kill = lib.symbol<void (*)()>("DARA4_KILL");
    auto last_error = lib.symbol<const char* (*)()>("DARA4_LAST_ERROR");
    init(nullptr, ini);
    procedure->entry();
    std::string failure = last_error() ? last_error() : "";
    kill();
    // A failed run gets one line, its first failure (a stop prompt shown, whatever the user
    // answered, fails the run too); the trace keeps the rest.
    if (!failure.empty()) throw RunError(failure);
    // The library says nothing of a refusal: the host does, before any script line it left.
    std::vector<waf55::Refusal> refusals = waf55::take_refusals();
    if (!refusals.empty()) throw RefusedError(refusal_line(refusals.front(), user_known));
    window::script().expect_end();
    tell_notices(err);
    std::vector<std::string> stops = window::take_stop_prompts();
    if (!stops.empty()) err << "dara4: " << first_failure("") << '\n';
    std::string waiting = window::take_script_end();
    if (!waiting.empty() && stops.empty())
      err << "dara4: the script ended while " << waiting << " was waiting for the user\n";
    if (o.trace) trace::open_file("");
    data::disconnect();
    return stops.empty() && waiting.empty() ? 0 : 1;
  } catch (const UsageError& e) {
    tell_notices(err);
    err << "dara4: " << e.what() << '\n' << kUsage;
    if (o.trace) trace::open_file("");
    return 2;
  } catch (const StartError& e) {
    tell_notices(err);
    err << "dara4: " << e.what() << '\n';
    if (o.trace) trace::open_file("");
    return 2;
  } catch (const RefusedError& e) {
    tell_notices(err);
    err << "dara4: " << e.what() << '\n';
    if (o.trace) trace::open_file("");
    return 3;
  } catch (const std::exception& e) {
    tell_notices(err);
    err << "dara4: " << first_failure(e.what()) << '\n';
    if (o.trace) trace::open_file("");
    return 1;
  }
}

int run_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    if (args.empty()) throw UsageError("no command");
    if (args[0] == "run") return run(parse_run(args), err);
    if (args[0] == "demo") return run_demo(args, out);
    if (args[0] == "list") return run_list(out);
    if (args[0] == "--help" || args[0] == "help") {
      out << kUsage;
      return 0;
    }
    throw UsageError("unknown command " + args[0]);
  } catch (const UsageError& e) {
    err << "dara4: " << e.what() << '\n' << kUsage;
    return 2;
  } catch (const std::exception& e) {
    err << "dara4: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace dara::host
