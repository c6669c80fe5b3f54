// What the floor takes from a trace written with --trace-values: each statement as the engine
// received it, read as far as its caller read it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "floor.h"
#include "platform/data/schema.h"
#include "platform/runtime/text.h"
#include "platform/sql/dialect.h"

namespace dara::bench {
namespace {

// A trace line of a statement as the layer writes it for `engine`.
std::string statement(const std::string& text, sql::Engine engine, int n, nlohmann::json params = nlohmann::json::array()) {
  sql::Translation t = sql::translate_for_sending(text, engine, data::column_types());
  return nlohmann::json{{"kind", "sql"}, {"text", text}, {"sent", rt::cp1252_to_utf8(t.traced)},
                        {"params", params}, {"n", n}}
      .dump();
}
std::string read(int n, int rows, bool end) {
  return nlohmann::json{{"kind", "read"}, {"n", n}, {"rows", rows}, {"end", end}}.dump();
}

TEST(Floor, EachStatementIsReadAsFarAsItsCallerReadItInTheEnginesForm) {
  const std::string requests = "SELECT * FROM PAF WHERE PAF.COMPANIA = '01' AND PAF.BODEGA = '01'";
  const std::string keyed = "SELECT DESCRIPCION FROM ART WHERE COMPANIA = ? AND ARTICULO = ? LIMIT 1";
  const std::string lines = "SELECT * FROM PAFD WHERE PAFD.CNSPAF = 'S-000101'";
  nlohmann::json values = nlohmann::json::array({nlohmann::json::array({"t", "01"}), nlohmann::json::array({"t", "RON-001"})});
  for (sql::Engine engine : {sql::Engine::SQLite, sql::Engine::PostgreSQL}) {
    const bool pg = engine == sql::Engine::PostgreSQL;
    std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "floor_trace.jsonl";
    {
      // The requests' cursor stays open while a request's fetch and lines are read; a statement
      // that wrote has no cursor, and one of another kind of event is passed by.
      std::ofstream out(file);
      out << statement(requests, engine, 1) << '\n'
          << statement(keyed, engine, 2, values) << '\n'
          << read(2, 1, false) << '\n'
          << R"({"kind": "band", "name": "line"})" << '\n'
          << statement(lines, engine, 3) << '\n'
          << read(3, 4, true) << '\n'
          << read(1, 300, false) << '\n';
    }
    std::vector<FloorStatement> floor = read_floor(file, engine);
    ASSERT_EQ(floor.size(), 3u);
    EXPECT_EQ(floor[0].read, 300) << "stopped early";
    EXPECT_EQ(floor[1].read, 1);
    EXPECT_EQ(floor[2].read, -1) << "read to its end";
    // PostgreSQL's driver declares a cursor for a query, its literals in place; a keyed fetch
    // goes whole, its literals bound. SQLite gets every statement with its literals bound.
    EXPECT_EQ(floor[0].cursor, pg);
    EXPECT_EQ(floor[1].cursor, false);
    EXPECT_EQ(floor[2].cursor, pg);
    if (pg) {
      EXPECT_NE(floor[0].sent.find("PAF.COMPANIA = '01'"), std::string::npos) << floor[0].sent;
      EXPECT_TRUE(floor[0].params.empty());
      // Sent whole once its earlier sendings gave few rows: its literals bound.
      EXPECT_EQ(floor[0].whole.find("'01'"), std::string::npos) << floor[0].whole;
      ASSERT_EQ(floor[0].whole_params.size(), 2u);
      EXPECT_EQ(floor[0].whole_params[0].value, "01");
    } else {
      EXPECT_EQ(floor[0].sent.find("'01'"), std::string::npos) << floor[0].sent;
      ASSERT_EQ(floor[0].params.size(), 2u);
      EXPECT_EQ(floor[0].params[0].value, "01");
    }
    ASSERT_EQ(floor[1].params.size(), 2u);
    EXPECT_EQ(floor[1].params[1].value, "RON-001");
  }
}

TEST(Floor, AStatementWithoutItsValuesOrItsNumberStopsTheBench) {
  std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "floor_bad.jsonl";
  for (std::string line : {R"({"kind": "sql", "text": "SELECT 1", "sent": "SELECT 1"})",
                           R"({"kind": "sql", "text": "SELECT 1", "sent": "SELECT 1", "params": []})"}) {
    std::ofstream(file) << line << '\n';
    EXPECT_THROW(read_floor(file, sql::Engine::SQLite), std::runtime_error) << line;
  }
}

}  // namespace
}  // namespace dara::bench
