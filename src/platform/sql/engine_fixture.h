#pragma once
// The engines the SQL tests run on: SQLite always, PostgreSQL when DARA4_TEST_PG holds the URI of
// a server (scripts/pg-cluster.sh starts one). Each test gets an empty database of its own: a fresh
// file for SQLite, a fresh schema for PostgreSQL, so tests may run in parallel against one server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "platform/runtime/text.h"
#include "platform/sql/sql.h"

namespace dara {
inline void PrintTo(const Value& v, std::ostream* out) {
  if (v.is_null()) {
    *out << "null";
  } else if (v.is_text()) {
    *out << '"' << v.text() << '"';
  } else {
    *out << v.to_text() << (v.is_int() ? " (int)" : " (real)");
  }
}
namespace sql {
inline void PrintTo(Engine e, std::ostream* out) { *out << (e == Engine::SQLite ? "SQLite" : "PostgreSQL"); }
}  // namespace sql
}  // namespace dara

namespace dara::sql::testing {

inline std::string engine_name(const ::testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL";
}

inline std::string postgresql_uri() {
  const char* uri = std::getenv("DARA4_TEST_PG");
  return uri ? uri : "";
}

class EngineTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    static std::atomic<int> serial{0};
    std::string unique = std::to_string(getpid()) + "_" + std::to_string(++serial);
    if (GetParam() == Engine::PostgreSQL) {
      url_ = postgresql_uri();
      if (url_.empty()) GTEST_SKIP() << "DARA4_TEST_PG is not set";
      schema_ = "test_" + unique;
      db_ = connect(url_);
      db_->execute_script("CREATE SCHEMA " + schema_ + "; SET search_path TO " + schema_ + ", public");
    } else {
      path_ = std::filesystem::path(::testing::TempDir()) / ("dara4_sql_" + unique + ".db");
      std::filesystem::remove(path_);
      url_ = "sqlite:" + path_.string();
      db_ = connect(url_);
    }
  }

  void TearDown() override {
    if (!db_) return;
    db_.reset();
    if (!schema_.empty()) {
      connect(url_)->execute_script("DROP SCHEMA " + schema_ + " CASCADE");
    } else {
      std::filesystem::remove(path_);
    }
  }

  // A second connection to the same database.
  std::unique_ptr<Connection> another_connection() {
    auto other = connect(url_);
    if (!schema_.empty()) other->execute_script("SET search_path TO " + schema_ + ", public");
    return other;
  }

  // Column types as the schema declares them on each engine: texts compare without regard to case.
  std::string ddl_type(Type type) const {
    bool pg = GetParam() == Engine::PostgreSQL;
    switch (type) {
      case Type::Text: return pg ? "CITEXT COLLATE \"C\"" : "TEXT COLLATE NOCASE";
      case Type::Integer: return pg ? "BIGINT" : "INTEGER";
      case Type::Real: return pg ? "DOUBLE PRECISION" : "REAL";
      case Type::Date: return pg ? "DATE" : "TEXT";
      case Type::Time: return pg ? "TIME" : "TEXT";
    }
    return {};
  }

  // Creates `table` with its columns and tells the connection their types.
  void create_table(const std::string& table, const std::vector<std::pair<std::string, Type>>& columns) {
    std::string ddl = "CREATE TABLE " + table + " (";
    for (size_t i = 0; i < columns.size(); ++i) {
      ddl += (i ? ", " : "") + columns[i].first + " " + ddl_type(columns[i].second);
      schema_types_[rt::upper(table)][rt::upper(columns[i].first)] = columns[i].second;
    }
    db_->execute_script(ddl + ")");
    auto types = schema_types_;
    db_->set_column_types([types](std::string_view t, std::string_view c) -> std::optional<Type> {
      auto table_it = types.find(rt::upper(t));
      if (table_it == types.end()) return std::nullopt;
      auto column_it = table_it->second.find(rt::upper(c));
      if (column_it == table_it->second.end()) return std::nullopt;
      return column_it->second;
    });
  }

  // Every row of a query.
  std::vector<std::vector<Value>> rows(std::string_view sql, std::span<const Param> params = {}) {
    auto cursor = db_->query(sql, params);
    std::vector<std::vector<Value>> out;
    std::vector<Value> row;
    while (cursor->next(row)) out.push_back(row);
    return out;
  }

  // The first column of every row, as texts.
  std::vector<std::string> column(std::string_view sql, std::span<const Param> params = {}) {
    std::vector<std::string> out;
    for (const auto& row : rows(sql, params)) out.push_back(row.at(0).to_text());
    return out;
  }

  std::unique_ptr<Connection> db_;
  std::string url_;

 private:
  std::filesystem::path path_;
  std::string schema_;
  std::map<std::string, std::map<std::string, Type>> schema_types_;
};

}  // namespace dara::sql::testing
