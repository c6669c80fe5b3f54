/*
 * Gives a test an empty database of its own and removes it afterwards. The constructor builds a
 * unique name, makes a temporary folder (SQLite) or a schema (PostgreSQL) from it, points the
 * process at the result and creates the registered tables. The destructor resets the thread before
 * it removes the storage. The PostgreSQL server comes from the environment; with the variable
 * unset or empty that engine counts as unavailable. A table must be registered before the
 * constructor runs to exist in the database.
 */
#include "platform/data/test_database.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

#include "platform/data/database.h"

namespace dara::data::testing {
namespace {

std::string pg_uri() {
  const char* uri = std::getenv("DARA4_TEST_PG");
  return uri ? std::string(uri) : std::string();
}

// Tells apart the databases of one process, as the process id does between processes: process 4711
// gets 4711_0, then 4711_1.
std::atomic<int> g_counter{0};

}  // namespace

const Table& sample_table() {
  // The initialiser of a local static runs once, even when threads race to it, so DTST is
  // registered a single time.
  static const Table& t = [] () -> const Table& {
    add_table(TableBuilder("DTST")
                  .cstring("CODIGO", 5)
                  .fixed("NOMBRE", 6)
                  .byte("CHICO")
                  .short_int("CORTO")
                  .long_int("LARGO")
                  .real("MONTO")
                  .decimal("PRECIO", 9, 2)
                  .date("FECHA")
                  .time("HORA")
                  .cstring("APODO", 11)
                  .column("SOBRENOMBRE")
                  .key("DTSTLLAVE", {"CODIGO"}, KeyKind::Unique)
                  .key("DTSTLLAVE1", {"FECHA", "CODIGO"})
                  .build());
    return table("DTST");
  }();
  return t;
}

::testing::internal::ParamGenerator<std::string> engines() {
  return ::testing::Values(std::string(kSQLite), std::string(kPostgreSQL));
}

std::string engine_name(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

bool engine_available(std::string_view engine) {
  if (engine == kSQLite) return true;
  if (engine == kPostgreSQL) return !pg_uri().empty();
  return false;
}

TestDatabase::TestDatabase(std::string_view engine) {
  if (!engine_available(engine)) throw std::runtime_error("engine " + std::string(engine) + " is not available");
  std::string unique = std::to_string(getpid()) + "_" + std::to_string(g_counter++);
  if (engine == kSQLite) {
    engine_ = sql::Engine::SQLite;
    auto dir = std::filesystem::temp_directory_path() / ("dara4-test-" + unique);
    // Process ids are reused, so an aborted earlier run may have left a folder of this name.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    directory_ = dir.string();
    url_ = "sqlite:" + (dir / "test.db").string();
  } else {
    engine_ = sql::Engine::PostgreSQL;
    base_url_ = pg_uri();
    schema_ = "dara4_test_" + unique;
    {
      auto admin = sql::connect(base_url_);  // creates the citext extension in public on first use
      admin->execute_script("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE; CREATE SCHEMA " + schema_);
    }
    // Every connection of the test, on any thread, works in the schema (public stays reachable
    // for the extension's types).
    url_ = base_url_ + (base_url_.find('?') == std::string::npos ? "?" : "&") +
           "options=-c%20search_path%3D" + schema_ + "%2Cpublic";
  }
  reset_thread();
  set_database(url_);
  create_schema();
}

TestDatabase::~TestDatabase() {
  reset_thread();
  set_database("");
  try {
    if (engine_ == sql::Engine::PostgreSQL) {
      auto admin = sql::connect(base_url_);
      admin->execute_script("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE");
    }
  } catch (const std::exception&) {
  }
  // Empty for PostgreSQL. The error_code overload keeps a failed removal from throwing out of the
  // destructor.
  if (!directory_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
}

}  // namespace dara::data::testing
