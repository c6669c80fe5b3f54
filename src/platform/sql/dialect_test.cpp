#include "platform/sql/dialect.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/runtime/datetime.h"
#include "platform/sql/engine_fixture.h"

namespace dara::sql {
namespace {

using ::testing::ElementsAre;
using testing::EngineTest;

// The movement table as the schema declares it, for translations without a database.
std::optional<Type> movement_types(std::string_view table, std::string_view column) {
  static const std::map<std::string, Type> mvm{{"FECHA", Type::Date},   {"N", Type::Integer},
                                               {"Q", Type::Real},       {"CODIGO", Type::Text},
                                               {"ANO", Type::Text},     {"MES", Type::Text}};
  if (rt::upper(table) != "MVM") return std::nullopt;
  auto it = mvm.find(rt::upper(column));
  if (it == mvm.end()) return std::nullopt;
  return it->second;
}

struct Case {
  const char* statement;
  const char* sqlite;      // what SQLite is sent
  const char* postgresql;  // what PostgreSQL is sent
};

class TranslateTest : public ::testing::TestWithParam<Case> {};

TEST_P(TranslateTest, SendsEachEngineWhatItReads) {
  const Case& c = GetParam();
  EXPECT_EQ(translate(c.statement, Engine::SQLite, movement_types), c.sqlite);
  EXPECT_EQ(translate(c.statement, Engine::PostgreSQL, movement_types), c.postgresql);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, TranslateTest,
    ::testing::Values(
        // Year, day, month inside CAST ... AS DATETIME; eight digits are year, month, day.
        Case{"SELECT * FROM MVM WHERE FECHA >= CAST('2024-31-01' AS DATETIME)",
             "SELECT * FROM MVM WHERE FECHA >= '2024-01-31'",
             "SELECT * FROM MVM WHERE FECHA >= CAST('2024-01-31' AS DATE)"},
        Case{"SELECT cast( '2024-5-2 13:45' as smalldatetime) x, CAST('20240131' AS DATETIME)",
             "SELECT '2024-02-05 13:45:00' x, '2024-01-31'",
             "SELECT CAST('2024-02-05 13:45:00' AS TIMESTAMP) x, CAST('2024-01-31' AS DATE)"},
        Case{"SELECT CAST('2024-31-01 00:00:00' AS DATETIME)", "SELECT '2024-01-31'",
             "SELECT CAST('2024-01-31' AS DATE)"},
        // A date column compared with a text literal, in every way of writing it.
        Case{"SELECT * FROM MVM A WHERE A.FECHA = '20240131' OR '2024/01/31' < A.FECHA",
             "SELECT * FROM MVM A WHERE A.FECHA = '2024-01-31' OR '2024-01-31' < A.FECHA",
             "SELECT * FROM MVM A WHERE A.FECHA = CAST('2024-01-31' AS DATE) OR CAST('2024-01-31' AS DATE) < A.FECHA"},
        Case{"SELECT * FROM MVM AS M WHERE M.FECHA NOT BETWEEN '2024-01-01' AND '20240131'",
             "SELECT * FROM MVM AS M WHERE M.FECHA NOT BETWEEN '2024-01-01' AND '2024-01-31'",
             "SELECT * FROM MVM AS M WHERE M.FECHA NOT BETWEEN CAST('2024-01-01' AS DATE) AND CAST('2024-01-31' AS DATE)"},
        // A number column compared with a text literal; a bare column of the FROM table.
        Case{"SELECT * FROM MVM WHERE N = '12' AND MVM.Q<>'' AND Q IN (' 7', '1.50')",
             "SELECT * FROM MVM WHERE N = 12 AND MVM.Q<>0 AND Q IN (7, 1.5)",
             "SELECT * FROM MVM WHERE N = 12 AND MVM.Q<>0 AND Q IN (7, 1.5)"},
        // A text column loses the trailing blanks of its literal; a quote inside stays doubled.
        Case{"UPDATE MVM SET CODIGO = 'O''Neil  ' WHERE CODIGO = 'AB '",
             "UPDATE MVM SET CODIGO = 'O''Neil' WHERE CODIGO = 'AB'",
             "UPDATE MVM SET CODIGO = 'O''Neil' WHERE CODIGO = 'AB'"},
        // Placeholders are numbered for PostgreSQL, never inside a literal, a name or a comment.
        Case{"SELECT 'what?' AS \"q?\" FROM MVM -- ?\nWHERE N = ? AND CODIGO = ? /* ? */",
             "SELECT 'what?' AS \"q?\" FROM MVM -- ?\nWHERE N = ? AND CODIGO = ? /* ? */",
             "SELECT 'what?' AS \"q?\" FROM MVM -- ?\nWHERE N = $1 AND CODIGO = $2 /* ? */"},
        // Left alone: an operand that is an expression, an unknown column, and the year-month period.
        Case{"SELECT * FROM MVM WHERE N + 1 = '5' AND X = '5' AND ANO || MES >= '202401' AND N = '5' || '1'",
             "SELECT * FROM MVM WHERE N + 1 = '5' AND X = '5' AND ANO || MES >= '202401' AND N = '5' || '1'",
             "SELECT * FROM MVM WHERE N + 1 = '5' AND X = '5' AND ANO || MES >= '202401' AND N = '5' || '1'"},
        // FROM inside a function names no table; the date column is still found.
        Case{"SELECT EXTRACT(YEAR FROM FECHA) FROM MVM WHERE FECHA = '20240131'",
             "SELECT EXTRACT(YEAR FROM FECHA) FROM MVM WHERE FECHA = '2024-01-31'",
             "SELECT EXTRACT(YEAR FROM FECHA) FROM MVM WHERE FECHA = CAST('2024-01-31' AS DATE)"},
        // CAST of an expression: a date column is already a date; a text is read year, day, month.
        Case{"SELECT CAST(FECHA AS DATETIME), CAST(ANO || '-01-' || MES AS DATETIME) FROM MVM",
             "SELECT (FECHA), ydm_datetime(ANO || '-01-' || MES) FROM MVM",
             "SELECT (FECHA), CAST(to_timestamp(CAST((ANO || '-01-' || MES) AS TEXT), CASE WHEN CAST((ANO || "
             "'-01-' || MES) AS TEXT) ~ '^[0-9]{8}' THEN 'YYYYMMDD HH24:MI:SS' ELSE 'YYYY-DD-MM HH24:MI:SS' END) "
             "AS TIMESTAMP) FROM MVM"},
        Case{"SELECT CAST(? AS DATETIME)", "SELECT (?)", "SELECT CAST($1 AS TIMESTAMP)"}));

TEST(Translate, RefusesADateThatIsNoYearDayMonthDate) {
  for (const char* statement : {"SELECT CAST('2024-01-31' AS DATETIME)", "SELECT CAST('' AS DATETIME)",
                                "SELECT CAST('2023-29-02' AS DATETIME)", "SELECT CAST('2024-31-01 25:00' AS DATETIME)"}) {
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
      try {
        translate(statement, engine, movement_types);
        ADD_FAILURE() << statement << " was accepted";
      } catch (const Error& e) {
        EXPECT_EQ(e.code(), kErrorStatement);
      }
    }
  }
}

TEST(Translate, LeavesAStatementWithNothingToTranslateAsItIs) {
  // Unterminated literals and comments, odd blanks: nothing is lost or added.
  for (const char* statement : {"SELECT  *\tFROM MVM\r\n WHERE CODIGO = 'abc", "SELECT 1 /* open", "  ", "",
                                "SELECT $$ ? $$, 'it''s' FROM MVM WHERE FECHA = 'not a date'"}) {
    EXPECT_EQ(translate(statement, Engine::SQLite, movement_types), statement);
  }
}

// What is sent: literals compared with a column lifted into values of the column's translated type,
// the caller's placeholders kept in their places; the traced translation stays as translate() gives.
TEST(TranslateForSending, LiftsTheLiteralsOfConditionsIntoTypedValues) {
  const char* statement =
      "SELECT CODIGO, 'x' FROM MVM WHERE N = '12' AND CODIGO = ? AND FECHA BETWEEN'20240131' AND '2024-02-01' "
      "AND Q IN ('1.5', '2') AND CODIGO = 'AB  ' AND N < ? ORDER BY CODIGO";
  for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
    Translation t = translate_for_sending(statement, engine, movement_types);
    EXPECT_EQ(t.traced, translate(statement, engine, movement_types));
    EXPECT_EQ(t.unlifted, t.traced);
    const char* sent = engine == Engine::SQLite
                           ? "SELECT CODIGO, 'x' FROM MVM WHERE N = ? AND CODIGO = ? AND FECHA BETWEEN ? AND ? "
                             "AND Q IN (?, ?) AND CODIGO = ? AND N < ? ORDER BY CODIGO"
                           : "SELECT CODIGO, 'x' FROM MVM WHERE N = $1 AND CODIGO = $2 AND FECHA BETWEEN $3 AND $4 "
                             "AND Q IN ($5, $6) AND CODIGO = $7 AND N < $8 ORDER BY CODIGO";
    EXPECT_EQ(t.sent, sent);
    ASSERT_EQ(t.slots.size(), 8u);
    std::vector<Param> own{{Value("A"), Type::Text}, {Value(2), Type::Integer}};
    std::vector<Param> values = bound_values(t, own);
    std::vector<std::pair<std::string, Type>> got;
    for (const Param& p : values) got.emplace_back(p.value.to_text(), p.type);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, Type>>{{"12", Type::Integer}, {"A", Type::Text},
                                                               {"2024-01-31", Type::Date}, {"2024-02-01", Type::Date},
                                                               {"1.5", Type::Real}, {"2", Type::Integer},
                                                               {"AB", Type::Text}, {"2", Type::Integer}}));
    EXPECT_TRUE(values[0].value.is_int());
    EXPECT_THROW(bound_values(t, std::span<const Param>(own).first(1)), Error);
  }
}

TEST(TranslateForSending, LeavesLiteralsWhereAValueWouldReadOtherwise) {
  for (const char* statement : {
           // A value outside the conditions, a cast that repeats its operand, numbered placeholders.
           "SELECT CASE WHEN CODIGO = 'A' THEN 1 END FROM MVM GROUP BY CASE WHEN CODIGO = 'A' THEN 1 END",
           "SELECT * FROM MVM WHERE FECHA >= CAST('2024-31-01' AS DATETIME) AND CODIGO = 'A'",
           "SELECT * FROM MVM WHERE CODIGO = ?1 AND N = '5'",
           "SELECT * FROM MVM WHERE CODIGO = :code AND N = '5'",
           // A date and time, which a bound date would cut.
           "SELECT * FROM MVM WHERE FECHA = '2024-01-31 10:00'"}) {
    Translation t = translate_for_sending(statement, Engine::SQLite, movement_types);
    EXPECT_EQ(t.sent, t.traced) << statement;
    EXPECT_TRUE(t.slots.empty()) << statement;
  }
}

TEST(TranslateForSending, GivesThePeriodTestARangeOnTheYear) {
  const char* statement =
      "SELECT * FROM MVM M WHERE M.ANO || M.MES >= '202401' AND NOT M.ANO || M.MES < '202909' OR "
      "ANO || MES > '2024' AND ANO || MES <= ? AND ANO || MES >= 'x2024'";
  Translation t = translate_for_sending(statement, Engine::PostgreSQL, movement_types);
  EXPECT_EQ(t.traced, translate(statement, Engine::PostgreSQL, movement_types));
  EXPECT_EQ(t.sent,
            "SELECT * FROM MVM M WHERE (M.ANO || M.MES >= '202401' AND M.ANO >= '2024') AND NOT (M.ANO || M.MES < "
            "'202909' AND M.ANO < '202:') OR (ANO || MES > '2024' AND ANO >= '2024') AND ANO || MES <= $1 AND "
            "ANO || MES >= 'x2024'");
  EXPECT_TRUE(t.slots.empty());
}

// Statements that differ only in their literals share one translation in the cache, each literal
// translated in its place as a whole translation would; where a literal changes more than itself
// (a period bound with no year, a date and time), the cache gives the whole translation. Each row
// is a family of statements sent in order through one cache.
TEST(TranslationCache, GivesWhatAWholeTranslationGives) {
  const std::vector<std::vector<const char*>> families{
      // The per-balance sum: text literals, trailing blanks, empty texts, doubled quotes.
      {"SELECT SUM(Q),CODIGO FROM MVM WHERE MVM.CODIGO = 'AGU-002' AND MVM.ANO = '2024' AND MVM.MES = '01' GROUP BY CODIGO",
       "SELECT SUM(Q),CODIGO FROM MVM WHERE MVM.CODIGO = 'O''Neil  ' AND MVM.ANO = '' AND MVM.MES = '02' GROUP BY CODIGO",
       "SELECT SUM(Q),CODIGO FROM MVM WHERE MVM.CODIGO = '' AND MVM.ANO = '2025' AND MVM.MES = '?' GROUP BY CODIGO"},
      // Dates, a date and time (not lifted), no date at all; numbers whole, real and empty; a
      // literal outside the conditions; the caller's placeholders among lifted literals.
      {"SELECT 'a', N FROM MVM WHERE FECHA = '20240131' AND N = ? AND Q = '2' AND CODIGO BETWEEN'A'AND'B'",
       "SELECT 'bb', N FROM MVM WHERE FECHA = '2024-01-31 10:30' AND N = ? AND Q = '1.5' AND CODIGO BETWEEN'C'AND'D'",
       "SELECT 'c', N FROM MVM WHERE FECHA = 'no date' AND N = ? AND Q = '' AND CODIGO BETWEEN'E'AND'F'",
       "SELECT 'd', N FROM MVM WHERE FECHA = '2024/02/29' AND N = ? AND Q = '-3' AND CODIGO BETWEEN'G'AND'H'"},
      // Period tests: a bound with a year, one without (no range), and with one again.
      {"SELECT * FROM MVM M WHERE M.ANO || M.MES >= '202401' AND M.ANO || M.MES <= '202412' AND M.CODIGO = 'A'",
       "SELECT * FROM MVM M WHERE M.ANO || M.MES >= 'x' AND M.ANO || M.MES <= '202912' AND M.CODIGO = 'B'",
       "SELECT * FROM MVM M WHERE M.ANO || M.MES >= '199901' AND M.ANO || M.MES <= '2000' AND M.CODIGO = 'C'"},
      // Casts and literals that only look alike.
      {"SELECT * FROM MVM WHERE FECHA >= CAST('2024-31-01' AS DATETIME) AND CODIGO = 'A'",
       "SELECT * FROM MVM WHERE FECHA >= CAST('2024-30-01' AS DATETIME) AND CODIGO = 'B'",
       "SELECT * FROM MVM WHERE CODIGO = 'it''s -- no comment' AND N = '/* 5 */'",
       "SELECT * FROM MVM WHERE CODIGO = 'plain' AND N = '6'"},
  };
  for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
    TranslationCache cache(engine, 16);
    for (const auto& family : families) {
      for (const char* statement : family) {
        Translation whole = translate_for_sending(statement, engine, movement_types);
        const Translation& kept = cache.translate(statement, movement_types);
        EXPECT_EQ(kept.traced, whole.traced) << statement;
        EXPECT_EQ(kept.sent, whole.sent) << statement;
        EXPECT_EQ(kept.unlifted, whole.unlifted) << statement;
        ASSERT_EQ(kept.slots.size(), whole.slots.size()) << statement;
        for (size_t i = 0; i < whole.slots.size(); ++i) {
          EXPECT_EQ(kept.slots[i].param, whole.slots[i].param) << statement;
          EXPECT_EQ(kept.slots[i].value.value, whole.slots[i].value.value) << statement;
          EXPECT_EQ(kept.slots[i].value.type, whole.slots[i].value.type) << statement;
        }
      }
    }
    // The balance sums, the dates and the later periods came from their families' first statements.
    EXPECT_GE(cache.shared(), 7u);
  }
  TranslationCache cache(Engine::SQLite, 16);
  EXPECT_THROW(cache.translate("SELECT CAST('2024-31-13' AS DATETIME) WHERE 'a' = 'a'", movement_types), Error);
}

// The translations run against real rows on each engine.
class DialectTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    create_table("MVM", {{"CODIGO", Type::Text}, {"FECHA", Type::Date}, {"N", Type::Integer}, {"Q", Type::Real},
                         {"ANO", Type::Text}, {"MES", Type::Text}});
    db_->execute_script(
        "INSERT INTO MVM (CODIGO, FECHA, N, Q, ANO, MES) VALUES "
        "('AB', '2024-01-31', 12, 0, '2024', '01'), "
        "('O''Neil', '2024-02-01', 7, 1.5, '2024', '02'), "
        "('what?', '2023-12-31', 0, 2, '2023', '12'), "
        "('Compa\xF1\xED" "a', NULL, NULL, NULL, '2024', '03')");
  }
};

TEST_P(DialectTest, YearDayMonthCastsCompareWithDateColumns) {
  EXPECT_THAT(column("SELECT CODIGO FROM MVM WHERE FECHA >= CAST('2024-31-01' AS DATETIME) ORDER BY FECHA"),
              ElementsAre("AB", "O'Neil"));
  EXPECT_THAT(column("SELECT CODIGO FROM MVM WHERE FECHA = CAST('2024-01-02' AS DATETIME)"), ElementsAre("O'Neil"));
  // A time past midnight is later than the date itself, as on the server.
  EXPECT_THAT(column("SELECT CODIGO FROM MVM WHERE FECHA < CAST('2024-31-01 08:00' AS DATETIME) ORDER BY FECHA"),
              ElementsAre("what?", "AB"));
  EXPECT_THAT(column("SELECT CAST(ANO || '-01-' || MES AS DATETIME) FROM MVM WHERE CODIGO = 'ab'"),
              ::testing::ElementsAre(::testing::StartsWith("2024-01-01")));
}

TEST_P(DialectTest, TextLiteralsCompareWithDateColumns) {
  for (const char* date : {"'20240131'", "'2024/01/31'", "'2024-01-31'"}) {
    EXPECT_THAT(column(std::string("SELECT CODIGO FROM MVM A WHERE A.FECHA = ") + date), ElementsAre("AB")) << date;
    EXPECT_THAT(column(std::string("SELECT CODIGO FROM MVM WHERE FECHA BETWEEN ") + date +
                       " AND '20240201' ORDER BY FECHA"),
                ElementsAre("AB", "O'Neil"))
        << date;
  }
}

TEST_P(DialectTest, TextLiteralsCompareWithNumberColumns) {
  EXPECT_THAT(column("SELECT CODIGO FROM MVM AS M WHERE M.N = '12'"), ElementsAre("AB"));
  EXPECT_THAT(column("SELECT CODIGO FROM MVM WHERE N = ' 7'"), ElementsAre("O'Neil"));
  EXPECT_THAT(column("SELECT CODIGO FROM MVM WHERE Q = '' OR N = ''  ORDER BY CODIGO"), ElementsAre("AB", "what?"));
  EXPECT_THAT(column("SELECT CODIGO FROM MVM WHERE Q > '1' ORDER BY Q"), ElementsAre("O'Neil", "what?"));
}

TEST_P(DialectTest, TextComparesWithoutCaseOrTrailingBlanks) {
  EXPECT_THAT(column("SELECT CODIGO FROM MVM WHERE CODIGO = 'ab  '"), ElementsAre("AB"));
  EXPECT_THAT(column("SELECT CODIGO FROM MVM WHERE CODIGO = 'o''NEIL'"), ElementsAre("O'Neil"));
  EXPECT_THAT(column("SELECT CODIGO FROM MVM WHERE CODIGO = 'COMPA\xD1\xED" "A'"), ElementsAre());
  EXPECT_THAT(column("SELECT CODIGO FROM MVM WHERE CODIGO = 'compa\xF1\xED" "a'"), ElementsAre("Compa\xF1\xED" "a"));
  // Case folded, then the bytes: '_' sorts before letters, accented letters after them.
  db_->execute("INSERT INTO MVM (CODIGO) VALUES ('_x'), ('b'), ('Ac'), ('\xD1u')");
  EXPECT_THAT(column("SELECT CODIGO FROM MVM WHERE CODIGO >= '_' ORDER BY CODIGO"),
              ElementsAre("_x", "AB", "Ac", "b", "Compa\xF1\xED" "a", "O'Neil", "what?", "\xD1u"));
}

TEST_P(DialectTest, ConcatenationAndPlaceholdersWorkOnBothEngines) {
  EXPECT_THAT(column("SELECT ANO || MES FROM MVM WHERE ANO || MES >= '202401' AND ANO || MES <= '202402' ORDER BY 1"),
              ElementsAre("202401", "202402"));
  std::vector<Param> params{{Value(7), Type::Integer}, {Value("o'neil"), Type::Text}};
  EXPECT_THAT(column("SELECT CODIGO FROM MVM WHERE CODIGO <> 'what?' AND N = ? AND CODIGO = ?", params),
              ElementsAre("O'Neil"));
  std::vector<Param> date{{Value(rt::day_number(2024, 2, 1)), Type::Date}};
  EXPECT_THAT(column("SELECT CODIGO FROM MVM WHERE FECHA = ?", date), ElementsAre("O'Neil"));
}

// The range given to the period test selects the rows the test alone selects, on every engine:
// below a bound for any year, above it for years of four digits, months written either way.
TEST_P(DialectTest, ThePeriodTestWithItsRangeSelectsTheSameRows) {
  db_->execute_script("DELETE FROM MVM; CREATE INDEX MVM_PERIOD ON MVM (ANO, MES)");
  std::vector<std::pair<std::string, std::string>> periods;
  for (const char* year : {"2023", "2024", "2025", "2029", "2030"})
    for (const char* month : {"", "1", "01", "03", "09", "1 ", "12", "9"}) periods.emplace_back(year, month);
  int n = 0;
  for (const auto& [year, month] : periods) {
    std::vector<Param> row{{Value(std::to_string(++n)), Type::Text}, {Value(year), Type::Text}, {Value(month), Type::Text}};
    db_->execute("INSERT INTO MVM (CODIGO, ANO, MES) VALUES (?, ?, ?)", row);
  }
  // Years of other lengths: the bound from above holds for them too.
  for (const char* year : {"", "2", "202", "20245", "2024x"}) {
    std::vector<Param> row{{Value(std::to_string(++n)), Type::Text}, {Value(year), Type::Text}, {Value("1"), Type::Text}};
    db_->execute("INSERT INTO MVM (CODIGO, ANO, MES) VALUES (?, ?, ?)", row);
  }
  auto expected = [&](const std::string& op, const std::string& bound, bool four_digits_only) {
    std::vector<std::string> out;
    for (const auto& row : rows("SELECT CODIGO, ANO, MES FROM MVM ORDER BY CODIGO")) {
      std::string period = row[1].to_text() + row[2].to_text();
      if (four_digits_only && row[1].to_text().size() != 4) continue;
      int c = period.compare(bound);
      if ((op == ">=" && c >= 0) || (op == ">" && c > 0) || (op == "<=" && c <= 0) || (op == "<" && c < 0))
        out.push_back(row[0].to_text());
    }
    return out;
  };
  for (const char* op : {">=", ">", "<=", "<"}) {
    bool above = op[0] == '>';
    for (const char* bound : {"202401", "2024", "202412", "202909", "2030011", "2024x"}) {
      std::string where = std::string("ANO || MES ") + op + " '" + bound + "'";
      if (above) where += " AND LENGTH(ANO) = 4";
      std::vector<std::string> got = column("SELECT CODIGO FROM MVM WHERE " + where + " ORDER BY CODIGO");
      EXPECT_EQ(got, expected(op, bound, above)) << where;
    }
  }
  if (GetParam() == Engine::SQLite) {
    std::vector<std::vector<Value>> plan = rows("EXPLAIN QUERY PLAN SELECT CODIGO FROM MVM WHERE ANO || MES >= '202401'");
    ASSERT_FALSE(plan.empty());
    EXPECT_THAT(plan[0].back().to_text(), ::testing::HasSubstr("USING INDEX MVM_PERIOD (ANO>?)"));
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, DialectTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         testing::engine_name);

}  // namespace
}  // namespace dara::sql
