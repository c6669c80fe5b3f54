#pragma once
// What the demo's tests share: a fresh demo database per test on each engine, statements read
// back as rows, and the check that every text of a table fits its field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/database.h"
#include "platform/data/schema.h"
#include "platform/data/test_database.h"
#include "host/demo.h"
#include "platform/runtime/text.h"

namespace dara::host::testing {

class DemoTest : public data::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    create_demo_database(database().url(), 1);
  }

  static std::vector<std::vector<Value>> rows(const std::string& statement) {
    auto cursor = data::connection().query(statement);
    std::vector<std::vector<Value>> out;
    std::vector<Value> row;
    while (cursor->next(row)) out.push_back(row);
    return out;
  }
  static double number(const std::string& statement) {
    auto r = rows(statement);
    return r.empty() ? -1 : r[0][0].to_number();
  }
  static std::vector<std::string> texts(const std::string& statement) {
    std::vector<std::string> out;
    for (const auto& r : rows(statement)) out.push_back(rt::cp1252_to_utf8(r[0].to_text()));
    return out;
  }
  // Every text of these tables fits its field (a text of capacity n holds n-1 characters).
  static void expect_texts_fit(std::initializer_list<const char*> labels) {
    for (const char* label : labels) {
      const data::Table& table = data::table(label);
      for (const data::Field& f : table.fields) {
        if (f.kind != data::FieldKind::CString) continue;
        for (const auto& r : rows("SELECT " + f.column + " FROM " + table.label + " WHERE LENGTH(" + f.column +
                                  ") > " + std::to_string(f.size - 1)))
          ADD_FAILURE() << table.label << ":" << f.name << " holds " << rt::cp1252_to_utf8(r[0].to_text());
      }
    }
  }
};

}  // namespace dara::host::testing
