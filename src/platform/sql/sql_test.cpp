#include "platform/sql/sql.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/runtime/datetime.h"
#include "platform/runtime/trace.h"
#include "platform/sql/engine_fixture.h"
#include "platform/sql/internal.h"

namespace dara::sql {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::EngineTest;

const std::string kCompania = "Compa\xF1\xED" "a \xF3";  // "Compañía ó" in Windows-1252

class DriverTest : public EngineTest {};

TEST_P(DriverTest, Windows1252TextRoundTripsAndIsStoredAsUtf8) {
  create_table("CIA", {{"NOMBRE", Type::Text}});
  std::vector<Param> params{{Value(kCompania), Type::Text}};
  db_->execute("INSERT INTO CIA (NOMBRE) VALUES (?)", params);
  db_->execute("INSERT INTO CIA (NOMBRE) VALUES ('" + kCompania + "')");

  EXPECT_THAT(column("SELECT NOMBRE FROM CIA"), ElementsAre(kCompania, kCompania));
  // Ten characters, not the thirteen bytes of their UTF-8.
  EXPECT_THAT(column("SELECT length(NOMBRE) FROM CIA"), ElementsAre("10", "10"));
  EXPECT_THAT(column("SELECT NOMBRE FROM CIA WHERE NOMBRE = '" + kCompania + "'"), ::testing::SizeIs(2));
  auto cursor = db_->query("SELECT NOMBRE AS \"A\xF1o\" FROM CIA");
  EXPECT_EQ(cursor->column_name(0), "A\xF1o");
}

TEST_P(DriverTest, ValuesComeBackAsTheirTypes) {
  create_table("V", {{"N", Type::Integer}, {"R", Type::Real}, {"D", Type::Date}, {"T", Type::Time},
                     {"S", Type::Text}});
  int64_t day = rt::day_number(2024, 1, 31);
  std::vector<Param> full{{Value(42), Type::Integer}, {Value(2.5), Type::Real}, {Value(day), Type::Date},
                          {Value(int64_t{(10 * 3600 + 11 * 60 + 12) * 100}), Type::Time}, {Value("x"), Type::Text}};
  std::vector<Param> empty{{Value(), Type::Integer}, {Value(), Type::Real}, {Value(0), Type::Date},
                           {Value(0), Type::Time}, {Value(), Type::Text}};
  db_->execute("INSERT INTO V (N, R, D, T, S) VALUES (?, ?, ?, ?, ?)", full);
  db_->execute("INSERT INTO V (N, R, D, T, S) VALUES (?, ?, ?, ?, ?)", empty);

  auto got = rows("SELECT N, R, D, T, S FROM V ORDER BY N");
  ASSERT_EQ(got.size(), 2u);
  // NULL sorts last on the server, first in SQLite: find the rows by their content.
  const auto& a = got[0][0].is_null() ? got[1] : got[0];
  const auto& b = got[0][0].is_null() ? got[0] : got[1];
  EXPECT_EQ(a[0], Value(42));
  EXPECT_EQ(a[1], Value(2.5));
  EXPECT_EQ(a[2], Value("2024-01-31"));
  EXPECT_EQ(a[3], Value("10:11:12"));
  EXPECT_EQ(a[4], Value("x"));
  for (const Value& v : b) EXPECT_TRUE(v.is_null()) << v.to_text();

  auto sums = rows("SELECT SUM(N), SUM(R), COUNT(*) FROM V");
  EXPECT_TRUE(sums[0][0].is_int());
  EXPECT_EQ(sums[0][1], Value(2.5));
  EXPECT_EQ(sums[0][2], Value(2));
  EXPECT_THAT(column("SELECT CAST('2024-31-01 10:11:12' AS DATETIME)"), ElementsAre("2024-01-31 10:11:12"));
}

// Collects what a cursor hands a sink as the row vector would hold it; fails on a text called
// plain that is not ASCII without a NUL.
class CollectingSink final : public RowSink {
 public:
  std::vector<Value> row;
  void null(int column) override { at(column) = Value(); }
  void integer(int column, int64_t value) override { at(column) = Value(value); }
  void real(int column, double value) override { at(column) = Value(value); }
  void text(int column, std::string_view text, bool plain) override {
    if (plain) {
      EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return c != 0 && static_cast<unsigned char>(c) < 0x80; }))
          << "not plain: " << text;
    }
    at(column) = Value(text);
  }

 private:
  Value& at(int column) {
    if (row.size() <= static_cast<size_t>(column)) row.resize(static_cast<size_t>(column) + 1);
    return row[static_cast<size_t>(column)];
  }
};

// One row vector read again and again, as the data layer reads: each row's values are its own,
// whatever the row before left in the same places, and a caller that wants fewer columns gets no
// more. A row handed to a sink column by column holds the same.
TEST_P(DriverTest, RowsReadIntoOneVectorAreEachTheirOwn) {
  create_table("RR", {{"K", Type::Integer}, {"S", Type::Text}, {"D", Type::Date}, {"N", Type::Integer}});
  const std::string long_text(40, 'x');
  const std::string late_accent = "ABCDEFGHIJ\xF3";  // past the first eight bytes
  db_->execute_script("INSERT INTO RR (K, S, D, N) VALUES (1, '" + long_text + "', '2024-01-31', 7), (2, 'ab', NULL, NULL), "
                      "(3, NULL, '2024-02-01', 8), (4, '" + kCompania + "', '2024-03-05', 9), (5, '" + late_accent +
                      "', NULL, 10)");
  const std::vector<std::vector<Value>> expected = {{Value(1), Value(long_text), Value("2024-01-31"), Value(7)},
                                                    {Value(2), Value("ab"), Value(), Value()},
                                                    {Value(3), Value(), Value("2024-02-01"), Value(8)},
                                                    {Value(4), Value(kCompania), Value("2024-03-05"), Value(9)},
                                                    {Value(5), Value(late_accent), Value(), Value(10)}};
  for (bool to_sink : {false, true}) {
    for (int limit : {-1, 2}) {
      SCOPED_TRACE(::testing::Message() << "limit " << limit << (to_sink ? ", to a sink" : ""));
      auto cursor = db_->query("SELECT K, S, D, N FROM RR ORDER BY K");
      if (limit >= 0) cursor->limit_columns(limit);
      std::vector<Value> row;
      CollectingSink sink;
      for (const std::vector<Value>& want : expected) {
        sink.row.clear();
        ASSERT_TRUE(to_sink ? cursor->next(sink) : cursor->next(row));
        std::vector<Value> wanted = want;
        if (limit >= 0) wanted.resize(static_cast<size_t>(limit));
        EXPECT_EQ(to_sink ? sink.row : row, wanted);
      }
      EXPECT_FALSE(to_sink ? cursor->next(sink) : cursor->next(row));
    }
  }
}

TEST_P(DriverTest, ExecuteCountsTheRowsChanged) {
  create_table("C", {{"N", Type::Integer}});
  for (int i = 0; i < 5; ++i) db_->execute("INSERT INTO C (N) VALUES (" + std::to_string(i) + ")");
  EXPECT_EQ(db_->execute("UPDATE C SET N = N + 10 WHERE N < 3"), 3);
  EXPECT_EQ(db_->execute("DELETE FROM C WHERE N > 100"), 0);
  // A pass-through statement that is no query runs through query() as well.
  std::vector<Value> row;
  EXPECT_FALSE(db_->query("UPDATE C SET N = 0 WHERE N = 4")->next(row));
  EXPECT_THAT(column("SELECT N FROM C ORDER BY N"), ElementsAre("0", "3", "10", "11", "12"));
}

// A report reads its requests, and for each one runs and reads another statement, and writes.
TEST_P(DriverTest, SeveralCursorsStayOpenAtOnce) {
  create_table("REQ", {{"ID", Type::Integer}});
  create_table("LIN", {{"REQ", Type::Integer}, {"ART", Type::Text}});
  create_table("LOG", {{"ID", Type::Integer}});
  std::vector<std::vector<Param>> requests_data;
  for (int i = 1; i <= 300; ++i) requests_data.push_back({{Value(i), Type::Integer}});
  db_->insert_rows("REQ", std::vector<std::string>{"ID"}, requests_data);
  db_->execute_script("INSERT INTO LIN (REQ, ART) VALUES (1, 'A'), (150, 'B'), (300, 'D'), (300, 'C')");

  // More rows than one fetch, so that both stay open on the server while the others run.
  auto requests = db_->query("SELECT ID FROM REQ ORDER BY ID");
  auto again = db_->query("SELECT ID FROM REQ ORDER BY ID DESC");
  std::vector<Value> request, other, line;
  std::vector<std::string> seen;
  while (requests->next(request)) {
    ASSERT_TRUE(again->next(other));
    std::vector<Param> key{{request[0], Type::Integer}};
    auto lines = db_->query("SELECT ART FROM LIN WHERE REQ = ? ORDER BY ART", key);
    size_t before = seen.size();
    while (lines->next(line)) seen.push_back(request[0].to_text() + line[0].to_text() + other[0].to_text());
    if (seen.size() > before) db_->execute("INSERT INTO LOG (ID) VALUES (?)", key);
    if (GetParam() == Engine::PostgreSQL && (request[0] == Value(2) || request[0] == Value(250))) {
      // The two readers (the count, one row, runs without a cursor): the finished line cursors
      // are closed, not piling up.
      EXPECT_THAT(column("SELECT COUNT(*) FROM pg_cursors WHERE name <> ''"), ElementsAre("2"));
    }
  }
  EXPECT_FALSE(again->next(other));
  EXPECT_THAT(seen, ElementsAre("1A300", "150B151", "300C1", "300D1"));
  requests.reset();
  again.reset();
  // What was written while the cursors were open is there for others once they are closed.
  auto reader = another_connection();
  std::vector<Value> count;
  ASSERT_TRUE(reader->query("SELECT COUNT(*) FROM LOG")->next(count));
  EXPECT_EQ(count[0], Value(3));
}

// A statement sent again is the same statement with new values, whatever the earlier sendings
// left: a cursor over it still open, an error at binding or at running, a changed table, changed
// column types.
TEST_P(DriverTest, AStatementSentAgainRunsWithItsNewValues) {
  create_table("ART", {{"CODE", Type::Text}, {"QTY", Type::Integer}});
  db_->execute_script("INSERT INTO ART (CODE, QTY) VALUES ('A', 1), ('B', 2), ('C', 3)");
  db_->execute_script("CREATE UNIQUE INDEX ART_CODE ON ART (CODE)");
  const std::string by_code = "SELECT QTY FROM ART WHERE CODE = ?";
  auto code = [](const char* c) { return std::vector<Param>{{Value(c), Type::Text}}; };

  // Two cursors over one text at once, each with its own values; then the text again after both.
  auto a = db_->query(by_code, code("A"));
  auto b = db_->query(by_code, code("B"));
  std::vector<Value> row;
  ASSERT_TRUE(b->next(row));
  EXPECT_EQ(row[0], Value(2));
  ASSERT_TRUE(a->next(row));
  EXPECT_EQ(row[0], Value(1));
  EXPECT_FALSE(a->next(row));
  a.reset();
  b.reset();
  EXPECT_THAT(column(by_code, code("C")), ElementsAre("3"));
  EXPECT_THAT(column(by_code, code("Z")), ElementsAre());
  // A cursor left before its end does not keep its rows for the next sending.
  auto partial = db_->query("SELECT CODE FROM ART ORDER BY CODE");
  ASSERT_TRUE(partial->next(row));
  partial.reset();
  EXPECT_THAT(column("SELECT CODE FROM ART ORDER BY CODE"), ElementsAre("A", "B", "C"));

  // Too few values, then the right ones.
  EXPECT_THROW(db_->query(by_code), Error);
  EXPECT_THAT(column(by_code, code("B")), ElementsAre("2"));

  // A write refused (a duplicate key), then the same write with other values.
  const std::string insert = "INSERT INTO ART (CODE, QTY) VALUES (?, ?)";
  std::vector<Param> duplicate{{Value("A"), Type::Text}, {Value(9), Type::Integer}};
  std::vector<Param> fresh{{Value("D"), Type::Text}, {Value(4), Type::Integer}};
  EXPECT_THROW(db_->execute(insert, duplicate), Error);
  EXPECT_EQ(db_->execute(insert, fresh), 1);
  EXPECT_THAT(column(by_code, code("D")), ElementsAre("4"));

  // The table made anew with other columns: the same text reads the new table.
  const std::string all = "SELECT * FROM ART ORDER BY 1";
  const std::string first = "SELECT * FROM ART WHERE CODE = ? LIMIT 1";
  EXPECT_EQ(rows(all).at(0).size(), 2u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rows(first, code("A")).at(0).size(), 2u);
  db_->execute_script("DROP TABLE ART");
  create_table("ART", {{"CODE", Type::Text}, {"QTY", Type::Integer}, {"NAME", Type::Text}});
  db_->execute_script("INSERT INTO ART (CODE, QTY, NAME) VALUES ('X', 7, 'x')");
  ASSERT_EQ(rows(all).size(), 1u);
  EXPECT_EQ(rows(all)[0].size(), 3u);
  EXPECT_THAT(column(by_code, code("X")), ElementsAre("7"));
  EXPECT_EQ(rows(first, code("X")).at(0).size(), 3u);
}

// On PostgreSQL a statement sent again runs prepared on the server; those the connection sends
// least are deallocated, so that a run of many texts holds a bounded number. Texts that differ only
// in their literals are one prepared statement.
TEST_P(DriverTest, RepeatedStatementsArePreparedOnTheServerAndDeallocated) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "a PostgreSQL connection's own statements";
  create_table("ART", {{"CODE", Type::Text}, {"QTY", Type::Integer}});
  db_->execute_script("INSERT INTO ART (CODE, QTY) VALUES ('A', 1), ('B', 2)");
  auto prepared = [&] { return column("SELECT COUNT(*) FROM pg_prepared_statements LIMIT 1").at(0); };
  for (int i = 0; i < 5; ++i) {
    std::string code = i % 2 ? "'B'" : "'a'";
    EXPECT_THAT(column("SELECT QTY FROM ART WHERE CODE = " + code + " LIMIT 1"), ElementsAre(i % 2 ? "2" : "1"));
  }
  EXPECT_EQ(prepared(), "1");
  // Inside a transaction rolled back, the prepared statement stays and reads what is there.
  db_->begin();
  EXPECT_EQ(db_->execute("UPDATE ART SET QTY = QTY + 10 WHERE CODE = 'A'"), 1);
  EXPECT_EQ(db_->execute("UPDATE ART SET QTY = QTY + 10 WHERE CODE = 'B'"), 1);
  EXPECT_THAT(column("SELECT QTY FROM ART WHERE CODE = 'b' LIMIT 1"), ElementsAre("12"));
  db_->rollback();
  EXPECT_THAT(column("SELECT QTY FROM ART WHERE CODE = 'b' LIMIT 1"), ElementsAre("2"));
  // Many texts, each sent twice: the oldest are deallocated as new ones come.
  for (int i = 0; i < 300; ++i) {
    std::string text = "SELECT QTY + " + std::to_string(i) + " FROM ART WHERE CODE = ? LIMIT 1";
    std::vector<Param> code{{Value("A"), Type::Text}};
    for (int twice = 0; twice < 2; ++twice) EXPECT_THAT(column(text, code), ElementsAre(std::to_string(1 + i)));
  }
  EXPECT_LE(std::stoi(prepared()), 256);
  EXPECT_GE(std::stoi(prepared()), 200);
  // A failed statement fails again on the next sending, then runs once the table is there.
  db_->execute_script("DROP TABLE ART");
  for (int i = 0; i < 2; ++i) EXPECT_THROW(column("SELECT QTY FROM ART WHERE CODE = 'A' LIMIT 1"), Error);
  create_table("ART", {{"CODE", Type::Text}, {"QTY", Type::Integer}});
  db_->execute_script("INSERT INTO ART (CODE, QTY) VALUES ('A', 5)");
  for (int i = 0; i < 2; ++i) EXPECT_THAT(column("SELECT QTY FROM ART WHERE CODE = 'A' LIMIT 1"), ElementsAre("5"));
}

// On PostgreSQL a query whose earlier sendings each gave fewer rows than a cursor's first batch
// comes whole (prepared once sent again), and goes back to a cursor once a sending gave more: the
// rows are the same whichever way they came, whether another cursor is open or not.
TEST_P(DriverTest, AQueryOfFewRowsSoFarComesWholeUntilOneGivesMore) {
  if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "how a PostgreSQL connection sends a query";
  create_table("G", {{"K", Type::Integer}, {"N", Type::Integer}});
  db_->execute_script(
      "INSERT INTO G (K, N) SELECT 1, n FROM generate_series(1, 3) n; "
      "INSERT INTO G (K, N) SELECT 2, n FROM generate_series(1, 300) n");
  // What the server holds of `sent`: its prepared statements, its open cursors.
  auto prepared = [&](const std::string& sent) {
    return column("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement = '" + sent + "'").at(0);
  };
  auto cursors = [&](const std::string& sent) {
    return column("SELECT COUNT(*) FROM pg_cursors WHERE statement LIKE '%FOR " + sent + "'").at(0);
  };
  auto numbers = [](int from, int to) {
    std::vector<std::string> out;
    for (int n = to; n >= from; --n) out.push_back(std::to_string(n));
    return out;
  };
  std::vector<Param> few{{Value(1), Type::Integer}}, many{{Value(2), Type::Integer}};
  for (bool beside_a_cursor : {false, true}) {
    SCOPED_TRACE(beside_a_cursor ? "beside an open cursor" : "alone");
    std::unique_ptr<Cursor> open;
    std::vector<Value> row;
    if (beside_a_cursor) {
      open = db_->query("SELECT N FROM G WHERE K = 2 ORDER BY N");
      ASSERT_TRUE(open->next(row));
    }
    const std::string text = std::string("SELECT N FROM G WHERE K = ? ORDER BY N DESC") + (beside_a_cursor ? ", K" : "");
    std::string sent = text;
    sent.replace(sent.find('?'), 1, "$1");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(column(text, few), numbers(1, 3)) << "sending " << i + 1;
    // Whole: sent again, it is prepared, and no cursor of it is open while it is read.
    EXPECT_EQ(prepared(sent), "1");
    auto whole = db_->query(text, many);
    EXPECT_EQ(cursors(sent), "0");
    std::vector<std::string> got;
    while (whole->next(row)) got.push_back(row[0].to_text());
    EXPECT_EQ(got, numbers(1, 300));
    whole.reset();
    // That sending gave more than a batch: the next comes as a cursor, with the same rows.
    auto cursor = db_->query(text, many);
    EXPECT_EQ(cursors(sent), "1");
    got.clear();
    while (cursor->next(row)) got.push_back(row[0].to_text());
    EXPECT_EQ(got, numbers(1, 300));
    cursor.reset();
    if (open) {
      int read = 1;
      while (open->next(row)) ++read;
      EXPECT_EQ(read, 300);
    }
  }
}

TEST_P(DriverTest, AStatementSentAgainIsTranslatedForTheColumnTypesNowKnown) {
  db_->execute_script("CREATE TABLE UNTYPED (N " + ddl_type(Type::Integer) + ")");
  db_->execute_script("INSERT INTO UNTYPED (N) VALUES (12)");
  // A number column compared with a text: its type unknown, the text goes as written; known, as
  // the number.
  const std::string statement = "SELECT COUNT(*) FROM UNTYPED WHERE N = '12'";
  auto sent = [&] {
    trace::keep_in_memory(true);
    trace::clear();
    EXPECT_THAT(column(statement), ElementsAre("1"));
    auto events = trace::events("sql");
    trace::keep_in_memory(false);
    return events.size() == 1 ? events[0]["sent"].get<std::string>() : std::string("several statements");
  };
  EXPECT_EQ(sent(), statement);
  EXPECT_EQ(sent(), statement);
  db_->set_column_types([](std::string_view t, std::string_view c) -> std::optional<Type> {
    if (rt::upper(t) == "UNTYPED" && rt::upper(c) == "N") return Type::Integer;
    return std::nullopt;
  });
  EXPECT_EQ(sent(), "SELECT COUNT(*) FROM UNTYPED WHERE N = 12");
  EXPECT_EQ(sent(), "SELECT COUNT(*) FROM UNTYPED WHERE N = 12");
}

// A statement of one row at most (a keyed fetch) gives its row outside a transaction, inside one,
// and while a long cursor is open; one the engine refuses leaves the open cursor readable.
TEST_P(DriverTest, OneRowStatementsBesideAnOpenCursor) {
  create_table("NUM", {{"N", Type::Integer}});
  std::vector<std::vector<Param>> numbers;
  for (int i = 1; i <= 600; ++i) numbers.push_back({{Value(i), Type::Integer}});
  db_->insert_rows("NUM", std::vector<std::string>{"N"}, numbers);
  const std::string one = "SELECT N FROM NUM WHERE N = ? ORDER BY N LIMIT 1";
  auto n = [](int v) { return std::vector<Param>{{Value(v), Type::Integer}}; };
  EXPECT_THAT(column(one, n(7)), ElementsAre("7"));
  EXPECT_THAT(column(one, n(700)), ElementsAre());
  db_->begin();
  EXPECT_THAT(column(one, n(8)), ElementsAre("8"));
  db_->commit();

  auto all = db_->query("SELECT N FROM NUM ORDER BY N");
  std::vector<Value> row;
  int64_t read = 0, sum = 0;
  while (all->next(row)) {
    ++read;
    sum += row[0].to_int();
    if (read % 100 == 0) {
      EXPECT_THAT(column(one, n(static_cast<int>(read))), ElementsAre(std::to_string(read)));
      EXPECT_THROW(column("SELECT NOPE FROM NUM WHERE N = 5 LIMIT 1"), Error);
      // Aggregates without GROUP BY give one row; grouped, a row a group.
      EXPECT_THAT(column("SELECT SUM(N), COUNT(*) AS C FROM NUM WHERE N <= " + std::to_string(read)),
                  ElementsAre(std::to_string(read * (read + 1) / 2)));
      EXPECT_THAT(column("SELECT MAX(N) FROM NUM WHERE N > 1000"), ElementsAre(""));
      EXPECT_EQ(column("SELECT COUNT(*) FROM NUM GROUP BY N % 3").size(), 3u);
    }
  }
  EXPECT_EQ(read, 600);
  EXPECT_EQ(sum, 600 * 601 / 2);
}

// Sizes around the fetch batches (256 rows, then each twice the one before up to 8192): one batch
// less a row, exactly two batches and a row either side, several and a part, past the largest.
TEST_P(DriverTest, StreamsResultsLargerThanOneFetch) {
  create_table("BIG", {{"N", Type::Integer}, {"S", Type::Text}});
  for (int count : {255, 512, 767, 768, 769, 1000, 16128, 16129, 30000}) {
    db_->execute("DELETE FROM BIG");
    std::vector<std::vector<Param>> data;
    for (int i = 0; i < count; ++i) data.push_back({{Value(i), Type::Integer}, {Value(kCompania), Type::Text}});
    db_->insert_rows("BIG", std::vector<std::string>{"N", "S"}, data);
    auto cursor = db_->query("SELECT N, S FROM BIG ORDER BY N");
    std::vector<Value> row;
    int expected = 0;
    while (cursor->next(row)) {
      ASSERT_EQ(row[0], Value(expected++));
      ASSERT_EQ(row[1], Value(kCompania));
    }
    EXPECT_EQ(expected, count);
    EXPECT_FALSE(cursor->next(row));
  }
}

// The batches of a long result settle at one size whatever the width of its rows, so that what is
// held while reading it does not grow with its length.
TEST(PgFetch, BatchesDoubleUpToTheRowsThatFitAndNoFurther) {
  using sql::detail::kPgFetchBytes;
  using sql::detail::kPgLargestFetch;
  using sql::detail::pg_next_fetch;
  struct Case {
    int asked;
    size_t bytes;
    int next;
  };
  for (const Case& c : {Case{256, 4096, 512}, Case{4096, 4096, 8192}, Case{8192, 8192, kPgLargestFetch},
                        Case{2048, kPgFetchBytes / 2, 4096}, Case{2048, kPgFetchBytes * 3 / 4, 2730},
                        Case{1024, kPgFetchBytes, 1024}, Case{256, kPgFetchBytes * 16, 16},
                        Case{1, kPgFetchBytes * 40, 1}, Case{256, 0, 512}})
    EXPECT_EQ(pg_next_fetch(c.asked, c.bytes), c.next) << c.asked << " rows, " << c.bytes << " bytes";
  // Rows of 16 bytes to 64 KB: the size reached after a few batches is the size from then on, and
  // no batch holds much more than the set size.
  for (size_t width : {size_t{16}, size_t{100}, size_t{700}, size_t{5000}, size_t{65536}}) {
    int asked = sql::detail::kPgFirstFetch;
    std::vector<int> sizes;
    for (int batch = 0; batch < 16; ++batch) {
      EXPECT_LE(static_cast<size_t>(asked) * width, std::max(kPgFetchBytes, sql::detail::kPgFirstFetch * width))
          << width << "-byte rows, batch " << batch;
      sizes.push_back(asked);
      asked = pg_next_fetch(asked, static_cast<size_t>(asked) * width);
    }
    EXPECT_EQ(sizes[8], sizes[15]) << width << "-byte rows";
  }
}

// A cursor read to its end gives its locks back while the object is still kept.
TEST_P(DriverTest, ADrainedCursorHoldsNoLock) {
  create_table("L", {{"N", Type::Integer}});
  db_->execute("INSERT INTO L (N) VALUES (1)");
  auto cursor = db_->query("SELECT N FROM L");
  std::vector<Value> row;
  while (cursor->next(row)) {
  }
  auto other = another_connection();
  if (GetParam() == Engine::PostgreSQL) other->execute("SET lock_timeout = '3s'");
  other->execute_script("DROP TABLE L");
}

TEST_P(DriverTest, TransactionsCommitAndRollBack) {
  create_table("T", {{"N", Type::Integer}});
  db_->begin();
  db_->execute("INSERT INTO T (N) VALUES (1)");
  db_->rollback();
  db_->begin();
  db_->execute("INSERT INTO T (N) VALUES (2)");
  // A failing statement inside a transaction leaves the transaction usable.
  EXPECT_THROW(db_->execute("INSERT INTO NO_SUCH_TABLE VALUES (1)"), Error);
  db_->execute("INSERT INTO T (N) VALUES (3)");
  db_->commit();
  EXPECT_THAT(column("SELECT N FROM T ORDER BY N"), ElementsAre("2", "3"));
  EXPECT_THROW(db_->commit(), Error);
}

// begin() while a cursor is open: rolling back undoes the writes, and the cursor reads on.
TEST_P(DriverTest, TransactionWhileACursorIsOpen) {
  create_table("T", {{"N", Type::Integer}});
  std::vector<std::vector<Param>> data;
  for (int i = 0; i < 600; ++i) data.push_back({{Value(i), Type::Integer}});
  db_->insert_rows("T", std::vector<std::string>{"N"}, data);
  auto cursor = db_->query("SELECT N FROM T WHERE N < 600 ORDER BY N");
  std::vector<Value> row;
  ASSERT_TRUE(cursor->next(row));
  db_->begin();
  db_->execute("INSERT INTO T (N) VALUES (1000)");
  db_->rollback();
  db_->begin();
  db_->execute("INSERT INTO T (N) VALUES (2000)");
  db_->commit();
  int count = 1;
  while (cursor->next(row)) ++count;
  EXPECT_EQ(count, 600);
  cursor.reset();
  EXPECT_THAT(column("SELECT N FROM T WHERE N >= 1000"), ElementsAre("2000"));

  // A cursor opened inside a transaction reads on after its commit; the write is kept.
  db_->begin();
  cursor = db_->query("SELECT N FROM T WHERE N < 600 ORDER BY N");
  ASSERT_TRUE(cursor->next(row));
  db_->execute("INSERT INTO T (N) VALUES (3000)");
  db_->commit();
  count = 1;
  while (cursor->next(row)) ++count;
  EXPECT_EQ(count, 600);
  cursor.reset();
  std::vector<Value> kept;
  ASSERT_TRUE(another_connection()->query("SELECT COUNT(*) FROM T WHERE N = 3000")->next(kept));
  EXPECT_EQ(kept[0], Value(1));
}

TEST_P(DriverTest, BadStatementsRaiseErrorsAndLeaveOtherCursorsWorking) {
  create_table("E", {{"N", Type::Integer}, {"D", Type::Text}});
  std::vector<std::vector<Param>> data;
  for (int i = 0; i < 400; ++i)
    data.push_back({{Value(i), Type::Integer}, {Value(i == 300 ? "2024-01-31" : "2024-31-01"), Type::Text}});
  db_->insert_rows("E", std::vector<std::string>{"N", "D"}, data);

  auto survivor = db_->query("SELECT N FROM E ORDER BY N");
  std::vector<Value> row;
  ASSERT_TRUE(survivor->next(row));

  struct Case {
    const char* sql;
    const char* sqlstate;  // on the server
  };
  for (Case c : {Case{"SELEC N FROM E", "42601"}, Case{"SELECT N FROM NO_SUCH_TABLE", "42P01"},
                 Case{"SELECT NO_SUCH_COLUMN FROM E", "42703"}}) {
    try {
      db_->query(c.sql);
      ADD_FAILURE() << c.sql << " was accepted";
    } catch (const Error& e) {
      EXPECT_GT(e.code(), 0) << c.sql;
      EXPECT_THAT(std::string(e.what()), Not(HasSubstr("\n")));
      EXPECT_FALSE(std::string(e.what()).empty());
      if (GetParam() == Engine::PostgreSQL) {
        EXPECT_EQ(e.sqlstate(), c.sqlstate);
      }
    }
  }
  EXPECT_THROW(db_->execute("SELECT N FROM E WHERE N = ?"), Error);  // a parameter short

  // An error met while reading, past the first fetch: the day 31 of month 1 is no year-day-month date.
  auto failing = db_->query("SELECT CAST(D AS DATETIME) FROM E");
  int read = 0;
  EXPECT_THROW(
      while (failing->next(row)) ++read, Error);
  EXPECT_GT(read, 0);
  EXPECT_LE(read, 300);

  int count = 1;
  while (survivor->next(row)) ++count;
  EXPECT_EQ(count, 400);
  EXPECT_THAT(column("SELECT COUNT(*) FROM E"), ElementsAre("400"));
}

// Rows that fail past the first fetch while other statements run on the connection before the
// reader gets to them: those statements run and keep their writes, and the failure is told by the
// read that reaches the rows, not taken as their end.
TEST_P(DriverTest, AFailureAheadOfTheReaderIsToldWhereItIsReached) {
  create_table("E", {{"N", Type::Integer}, {"D", Type::Text}});
  create_table("W", {{"N", Type::Integer}});
  std::vector<std::vector<Param>> data;
  for (int i = 0; i < 1000; ++i)
    data.push_back({{Value(i), Type::Integer}, {Value(i < 600 ? "2024-31-01" : "2024-01-31"), Type::Text}});
  db_->insert_rows("E", std::vector<std::string>{"N", "D"}, data);

  // In the order written (a sort would meet the failure before the first row).
  auto failing = db_->query("SELECT N, CAST(D AS DATETIME) FROM E");
  std::vector<Value> row;
  ASSERT_TRUE(failing->next(row));
  int read = 1;
  db_->execute("INSERT INTO W (N) VALUES (1)");
  EXPECT_THAT(column("SELECT COUNT(*) FROM E"), ElementsAre("1000"));
  db_->begin();
  db_->execute("INSERT INTO W (N) VALUES (2)");
  db_->commit();
  try {
    while (failing->next(row)) {
      ASSERT_EQ(row[0], Value(read));
      ++read;
    }
    ADD_FAILURE() << "the rows ended after " << read << " without the failure";
  } catch (const Error& e) {
    EXPECT_GT(e.code(), 0) << e.what();
  }
  EXPECT_LE(read, 600);
  EXPECT_GE(read, GetParam() == Engine::PostgreSQL ? 256 : 600);  // the first batch is read whole
  failing.reset();
  EXPECT_THAT(column("SELECT N FROM W ORDER BY N"), ElementsAre("1", "2"));
}

TEST_P(DriverTest, TraceRecordsTheStatementAndWhatWasSentButNoValues) {
  create_table("TR", {{"S", Type::Text}});
  trace::keep_in_memory(true);
  trace::clear();
  std::vector<Param> params{{Value("SECRET VALUE"), Type::Text}};
  db_->execute("INSERT INTO TR (S) VALUES (?)", params);
  column("SELECT S FROM TR WHERE S = ?", params);
  auto events = trace::events("sql");
  trace::keep_in_memory(false);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1]["text"], "SELECT S FROM TR WHERE S = ?");
  EXPECT_EQ(events[1]["sent"],
            GetParam() == Engine::PostgreSQL ? "SELECT S FROM TR WHERE S = $1" : "SELECT S FROM TR WHERE S = ?");
  for (const auto& e : events) EXPECT_THAT(e.dump(), Not(HasSubstr("SECRET")));

  // Asked for, each statement carries its values: a type and the engine's text, or null.
  set_trace_values(true);
  trace::keep_in_memory(true);
  trace::clear();
  std::vector<Param> all{{Value("Compa\xF1\xED" "a"), Type::Text}, {Value(5), Type::Integer}, {Value(1.5), Type::Real},
                         {Value(rt::day_number(2024, 3, 5)), Type::Date}, {Value(), Type::Text}};
  create_table("TV", {{"S", Type::Text}, {"I", Type::Integer}, {"R", Type::Real}, {"D", Type::Date}, {"N", Type::Text}});
  trace::clear();
  column("SELECT S FROM TV WHERE S = ? AND I = ? AND R = ? AND D = ? AND N = ? AND S <> 'x'", all);
  events = trace::events("sql");
  trace::keep_in_memory(false);
  set_trace_values(false);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["params"].dump(), R"([["t","Compañía"],["i","5"],["r","1.5"],["d","2024-03-05"],["t",null]])");
}

// With the values traced, a connection opened then records, as each query's cursor goes, how many
// rows its caller read and whether it reached the end; the event names the statement's number.
TEST_P(DriverTest, TracedValuesRecordTheRowsEachCallerRead) {
  create_table("TN", {{"N", Type::Integer}});
  for (int i = 0; i < 600; ++i) db_->execute("INSERT INTO TN (N) VALUES (?)", std::vector<Param>{{Value(i), Type::Integer}});
  set_trace_values(true);
  trace::keep_in_memory(true);
  auto counted = another_connection();
  trace::clear();
  {
    std::vector<Value> row;
    struct Case {
      int64_t read;  // rows taken before the cursor goes; -1 for all
      int64_t rows;
      bool end;
    };
    for (Case c : {Case{0, 0, false}, Case{1, 1, false}, Case{300, 300, false}, Case{-1, 600, true}}) {
      auto cursor = counted->query("SELECT N FROM TN ORDER BY N");
      for (int64_t i = 0; c.read < 0 || i < c.read; ++i)
        if (!cursor->next(row)) break;
    }
    counted->execute("DELETE FROM TN WHERE N < 0");
  }
  counted.reset();
  auto statements = trace::events("sql"), reads = trace::events("read");
  trace::keep_in_memory(false);
  set_trace_values(false);
  ASSERT_EQ(statements.size(), 5u);
  ASSERT_EQ(reads.size(), 4u) << "a write has no cursor";
  const int64_t expected[][2] = {{0, 0}, {1, 0}, {300, 0}, {600, 1}};
  for (size_t i = 0; i < reads.size(); ++i) {
    EXPECT_EQ(reads[i]["n"], statements[i]["n"]);
    EXPECT_EQ(reads[i]["rows"], expected[i][0]);
    EXPECT_EQ(reads[i]["end"], expected[i][1] == 1);
  }
  EXPECT_NE(statements[0]["n"], statements[1]["n"]);
}

INSTANTIATE_TEST_SUITE_P(Engines, DriverTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         testing::engine_name);

TEST(Connect, RefusesBadUrlsAndUnreachableServersInOneLineWithoutThePassword) {
  std::string missing_dir = "sqlite:" + (std::filesystem::path(::testing::TempDir()) / "no_such_dir" / "x.db").string();
  for (std::string url : {std::string("postgresql://dara4:s3cret@127.0.0.1:1/db"),
                          std::string("postgres://dara4@127.0.0.1:1/db?password=s3cret"),
                          std::string("postgresql://dara4:s3cret@127.0.0.1:notaport/db"),
                          std::string("mysql://dara4:s3cret@host/db"), std::string("sqlite:"), missing_dir}) {
    try {
      connect(url);
      ADD_FAILURE() << url << " connected";
    } catch (const Error& e) {
      std::string message = e.what();
      EXPECT_EQ(e.code(), kErrorConnect) << message;
      EXPECT_THAT(message, Not(HasSubstr("s3cret")));
      EXPECT_THAT(message, Not(HasSubstr("\n")));
      EXPECT_GT(message.size(), 20u) << message;
    }
  }
}

// The TCP sockets this process holds open.
std::set<int> tcp_sockets() {
  std::set<int> out;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    int fd = std::stoi(entry.path().filename().string());
    struct stat st {};
    int type = 0;
    socklen_t size = sizeof type;
    if (fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode) && getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) == 0 &&
        type == SOCK_STREAM) {
      sockaddr_storage address{};
      socklen_t length = sizeof address;
      if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
          (address.ss_family == AF_INET || address.ss_family == AF_INET6))
        out.insert(fd);
    }
  }
  return out;
}

// A PostgreSQL connection probes an idle network and gives up on unacknowledged data within the
// network timeout, so a lost server cannot keep a run waiting for ever.
TEST(Connect, PostgreSqlConnectionsCarryKeepalivesAndAUserTimeout) {
  if (testing::postgresql_uri().empty()) GTEST_SKIP() << "DARA4_TEST_PG is not set";
  if (testing::postgresql_uri().find("127.0.0.1") == std::string::npos) GTEST_SKIP() << "not a TCP server";
  struct Case {
    int timeout;
    int idle, interval;
  } cases[] = {{kDefaultNetworkTimeout, 60, 12}, {20, 10, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timeout);
    set_network_timeout(c.timeout);
    std::set<int> before = tcp_sockets();
    auto connection = connect(testing::postgresql_uri());
    std::set<int> opened;
    for (int fd : tcp_sockets())
      if (!before.count(fd)) opened.insert(fd);
    ASSERT_EQ(opened.size(), 1u);
    int fd = *opened.begin(), value = 0;
    socklen_t size = sizeof value;
    ASSERT_EQ(getsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &value, &size), 0);
    EXPECT_EQ(value, 1);
    ASSERT_EQ(getsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &value, &size), 0);
    EXPECT_EQ(value, c.idle);
    ASSERT_EQ(getsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &value, &size), 0);
    EXPECT_EQ(value, c.interval);
    ASSERT_EQ(getsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &value, &size), 0);
    EXPECT_EQ(value, 5);
    unsigned int user_timeout = 0;
    socklen_t user_size = sizeof user_timeout;
    ASSERT_EQ(getsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &user_timeout, &user_size), 0);
    EXPECT_EQ(user_timeout, static_cast<unsigned>(c.timeout) * 1000u);
  }
  set_network_timeout(kDefaultNetworkTimeout);
}

// A TCP relay to the test's server that can stop relaying: to the client, a server whose process
// froze while its machine still acknowledges every packet and keepalive probe.
class FreezingRelay {
 public:
  explicit FreezingRelay(int upstream_port) : upstream_port_(upstream_port) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(listener_, 1) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      throw std::runtime_error("the relay cannot listen");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { relay(); });
  }
  ~FreezingRelay() {
    stop_ = true;
    thread_.join();
    close(listener_);
  }
  int port() const { return port_; }
  void freeze() { frozen_ = true; }

 private:
  void relay() {
    int client = -1;
    while (!stop_ && client < 0) {
      pollfd p{listener_, POLLIN, 0};
      if (poll(&p, 1, 100) > 0) client = accept(listener_, nullptr, nullptr);
    }
    if (client < 0) return;
    int server = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(upstream_port_));
    if (connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      char buffer[16384];
      while (!stop_) {
        if (frozen_) {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          continue;
        }
        pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        if (poll(p, 2, 50) <= 0) continue;
        bool ended = false;
        for (int i = 0; i < 2; ++i) {
          if (!(p[i].revents & (POLLIN | POLLHUP))) continue;
          ssize_t n = recv(p[i].fd, buffer, sizeof buffer, 0);
          if (n <= 0 || send(p[1 - i].fd, buffer, static_cast<size_t>(n), MSG_NOSIGNAL) != n) ended = true;
        }
        if (ended) break;
      }
    }
    close(server);
    close(client);
  }

  int upstream_port_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false}, frozen_{false};
  std::thread thread_;
};

// A server that stops answering in the middle of a run ends the statement after the network
// timeout and the question on a connection of its own that finds no answer either, with a
// connection error, and nothing that follows waits again.
TEST(Connect, AServerThatStopsAnsweringFailsTheStatementAfterTheTimeout) {
  std::string uri = testing::postgresql_uri();
  size_t host = uri.find("@127.0.0.1:");
  if (host == std::string::npos) GTEST_SKIP() << "DARA4_TEST_PG names no server on 127.0.0.1";
  size_t port_at = host + std::string("@127.0.0.1:").size();
  size_t port_end = uri.find_first_not_of("0123456789", port_at);
  FreezingRelay relay(std::stoi(uri.substr(port_at, port_end - port_at)));
  std::string relayed = uri.substr(0, port_at) + std::to_string(relay.port()) + uri.substr(port_end);
  set_network_timeout(2);
  using Clock = std::chrono::steady_clock;
  {
    auto connection = connect(relayed);
    std::vector<Value> row;
    auto before = connection->query("SELECT 1");
    ASSERT_TRUE(before->next(row));
    before.reset();
    relay.freeze();
    auto start = Clock::now();
    try {
      auto cursor = connection->query("SELECT 2");
      cursor->next(row);
      ADD_FAILURE() << "the frozen server answered";
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), kErrorConnect);
      EXPECT_THAT(e.what(), HasSubstr("did not answer within 2 seconds"));
    }
    auto took = Clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(1900));
    EXPECT_LT(took, std::chrono::seconds(7));
    start = Clock::now();
    EXPECT_THROW(connection->execute("SELECT 3"), Error);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1)) << "a later statement waited again";
    start = Clock::now();
    connection.reset();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1)) << "closing waited";
  }
  set_network_timeout(kDefaultNetworkTimeout);
}

// A statement the server is still working on is waited for however long it runs past the network
// timeout; one waiting for a lock another session holds fails after it, saying so.
TEST(Connect, ALongStatementIsNotCutButALockWaitIs) {
  std::string uri = testing::postgresql_uri();
  if (uri.empty()) GTEST_SKIP() << "DARA4_TEST_PG is not set";
  set_network_timeout(1);
  const std::string table = "dara_lock_probe_" + std::to_string(getpid());
  using Clock = std::chrono::steady_clock;
  {
    auto connection = connect(uri);
    std::vector<Value> row;
    auto start = Clock::now();
    auto cursor = connection->query("SELECT 7 FROM (SELECT pg_sleep(3)) AS s");
    ASSERT_TRUE(cursor->next(row));
    EXPECT_EQ(row.at(0).to_int(), 7);
    EXPECT_GE(Clock::now() - start, std::chrono::seconds(3));
    cursor.reset();
    connection->execute("CREATE TEMPORARY TABLE still_here (n INTEGER)");
    connection->execute("INSERT INTO still_here VALUES (1)");

    connection->execute("CREATE TABLE IF NOT EXISTS " + table + " (n INTEGER)");
    auto holder = connect(uri);
    holder->begin();
    holder->execute("LOCK TABLE " + table + " IN ACCESS EXCLUSIVE MODE");
    start = Clock::now();
    try {
      connection->execute("INSERT INTO " + table + " VALUES (1)");
      ADD_FAILURE() << "the locked table took the row";
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), kErrorConnect);
      EXPECT_THAT(e.what(), HasSubstr("waited more than 1 seconds for a lock another session holds"));
    }
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(4));
    holder->rollback();
    holder->execute("DROP TABLE IF EXISTS " + table);
  }
  set_network_timeout(kDefaultNetworkTimeout);
}

TEST(Connect, RefusesAFileThatIsNoDatabase) {
  auto path = std::filesystem::path(::testing::TempDir()) / ("dara4_not_a_db_" + std::to_string(getpid()));
  {
    std::ofstream out(path);
    out << "this is a text file, long enough to fill the header a database would have at its start....";
  }
  EXPECT_THROW(connect("sqlite:" + path.string()), Error);
  std::filesystem::remove(path);
}

// A database file made elsewhere may hold its texts in UTF-16: they are read as texts all the same,
// by either form of next().
TEST(Connect, ADatabaseInUtf16ReadsItsTexts) {
  auto path = std::filesystem::path(::testing::TempDir()) / ("dara4_utf16_" + std::to_string(getpid()));
  std::filesystem::remove(path);
  {
    auto made = connect("sqlite:" + path.string());
    made->execute_script("PRAGMA encoding = 'UTF-16le'; CREATE TABLE T (S TEXT); INSERT INTO T VALUES ('" + kCompania +
                         "'), ('plain')");
  }
  auto db = connect("sqlite:" + path.string());
  auto rows = db->query("SELECT S FROM T ORDER BY rowid");
  std::vector<Value> row;
  ASSERT_TRUE(rows->next(row));
  EXPECT_EQ(row, std::vector<Value>{Value(kCompania)});
  CollectingSink sink;
  ASSERT_TRUE(rows->next(sink));
  EXPECT_EQ(sink.row, std::vector<Value>{Value("plain")});
  rows.reset();
  db.reset();
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace dara::sql
