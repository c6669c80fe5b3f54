#pragma once
// Fresh databases for tests, on either engine. SQLite always runs; PostgreSQL runs when the
// environment variable DARA4_TEST_PG holds a connection URI (each TestDatabase then works in a
// schema of its own, dropped at the end, so test processes may run side by side).
//
//   class MyTest : public data::testing::EngineTest {};
//   TEST_P(MyTest, Something) { ... database() ... }
//   INSTANTIATE_TEST_SUITE_P(Engines, MyTest, data::testing::engines(), data::testing::engine_name);
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/data/schema.h"
#include "platform/sql/sql.h"

namespace dara::data::testing {

inline constexpr const char* kSQLite = "sqlite";
inline constexpr const char* kPostgreSQL = "postgresql";

// Both engine names, for INSTANTIATE_TEST_SUITE_P; and the printer of the test names.
::testing::internal::ParamGenerator<std::string> engines();
std::string engine_name(const ::testing::TestParamInfo<std::string>& info);
bool engine_available(std::string_view engine);

class TestDatabase {
 public:
  // An empty database on `engine` set as the process's database, with every registered table
  // created; this thread's data state is reset. Throws when the engine is not available.
  explicit TestDatabase(std::string_view engine);
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  const std::string& url() const { return url_; }
  sql::Engine engine() const { return engine_; }

 private:
  sql::Engine engine_;
  std::string url_;
  std::string base_url_;  // PostgreSQL: the server, without the schema
  std::string schema_;    // PostgreSQL: this database's schema
  std::string directory_; // SQLite: the folder of the file
};

// A table with a field of every kind, registered once for tests:
//   CODIGO cstring 5, NOMBRE fixed 6, CHICO byte, CORTO short, LARGO long, MONTO real,
//   PRECIO decimal(9,2), FECHA date, HORA time, APODO cstring 11 (SQL column SOBRENOMBRE);
//   keys DTST:DTSTLLAVE (CODIGO) unique, DTST:DTSTLLAVE1 (FECHA, CODIGO).
const Table& sample_table();

// A test run once per engine on a fresh database; skipped on an engine not configured here.
class EngineTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    sample_table();
    if (!engine_available(GetParam())) GTEST_SKIP() << "DARA4_TEST_PG holds no PostgreSQL URI";
    database_ = std::make_unique<TestDatabase>(GetParam());
  }
  void TearDown() override { database_.reset(); }
  TestDatabase& database() { return *database_; }
  sql::Engine engine() const { return database_->engine(); }

 private:
  std::unique_ptr<TestDatabase> database_;
};

}  // namespace dara::data::testing
