/*
 * Exercises file managers, relation managers, bulk inserts and pass-through SQL against a seeded
 * database, with the FileTest cases repeated for each engine that testing::engines() gives. SetUp
 * leaves BDG and CAI open once, so tests use those two directly and open other files, such as ETN
 * or WAD, themselves. A typical test puts key values in a file's record buffer, calls fetch, add,
 * put or remove, then checks the returned level, the error code and the buffer. That buffer
 * persists between calls, so later steps often build on what earlier ones left in it.
 */
#include "platform/data/file.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <thread>

#include "platform/data/database.h"
#include "platform/data/relation.h"
#include "platform/data/test_database.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/trace.h"

namespace dara::data {
namespace {

// Fixture whose parameter picks the engine. The seed rows are part of the contract: the expected
// row lists, the open counts and the missing keys used below depend on exactly three BDG rows and
// three CAI rows.
class FileTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    testing::EngineTest::SetUp();
    // A skip in the base class only returns from the base's SetUp, so without this check the
    // seeding would still run for a skipped engine.
    if (IsSkipped()) return;
    // Two companies' warehouses and one warehouse's calendar, written through the file managers.
    File& bdg = file("BDG");
    EXPECT_EQ(bdg.open(), NivelBenigno);
    // Only the first element names std::tuple; the others are converted to its type. Code B1
    // exists in companies 01 and 02, so a fetch that ignored part of the key could return the
    // wrong description.
    for (auto [company, code, name] : {std::tuple{"01", "B1", "Central"}, {"01", "B2", "Norte"}, {"02", "B1", "Sur"}}) {
      bdg.clear();
      bdg.record().set("COMPANIA", company);
      bdg.record().set("BODEGA", code);
      bdg.record().set("DESCRIPCION", name);
      ASSERT_EQ(bdg.add(), NivelBenigno) << bdg.error_text();
    }
    File& cai = file("CAI");
    EXPECT_EQ(cai.open(), NivelBenigno);
    for (int month = 1; month <= 3; ++month) {
      cai.clear();
      Record& r = cai.record();
      r.set("COMPANIA", "01");
      r.set("BODEGA", "B1");
      r.set("ANO", "2024");
      // Two digits make text order equal month order, which the tests that read with ORDER BY MES
      // depend on.
      r.set("MES", month < 10 ? "0" + std::to_string(month) : std::to_string(month));
      r.set("DESCRIPCION", "Periodo " + std::to_string(month));
      r.set("F_INI", rt::day_number(2024, month, 1));
      // The end is the day before the next month starts: for month 2 it is day_number(2024, 3, 1)
      // - 1, which is 29 February. Month 3 keeps the cleared F_FIN, which is stored as NULL.
      if (month < 3) r.set("F_FIN", rt::day_number(2024, month + 1, 1) - 1);  // the last is open
      ASSERT_EQ(cai.add(), NivelBenigno) << cai.error_text();
    }
  }

  // Runs a statement through WAD and returns its rows as WAD's four fields joined by "|".
  std::vector<std::string> through_wad(const std::string& statement) {
    File& wad = file("WAD");
    EXPECT_EQ(wad.open(), NivelBenigno);
    std::vector<std::string> rows;
    // A non-fatal check is enough: after a rejected statement next() does not return NivelBenigno,
    // so the loop below ends at once and the helper returns no rows.
    EXPECT_EQ(wad.set_sql(statement), NivelBenigno) << wad.error_text();
    while (wad.next() == NivelBenigno) {
      const Record& r = wad.record();
      rows.push_back(r.text("TIPO") + "|" + r.text("LLAVE") + "|" + r.text("DATO1") + "|" + r.text("DATO2"));
    }
    // The loop stops at any level other than NivelBenigno, so the error code is what tells the
    // normal end of the rows from a failed read.
    EXPECT_EQ(wad.error_code(), error::RecordNotFound) << wad.error_text();
    EXPECT_EQ(wad.close(), NivelBenigno);
    return rows;
  }
};

// The key values come from the buffer itself. A hit replaces the whole buffer with the stored row,
// so the "b1" typed here comes back as "B1"; a miss changes only the level and the error code.
TEST_P(FileTest, FetchByKeyFillsTheBufferOrLeavesItAsItWas) {
  File& bdg = file("BDG");
  bdg.clear();
  bdg.record().set("COMPANIA", "02");
  bdg.record().set("BODEGA", "b1");
  ASSERT_EQ(bdg.fetch("BDG:BDGLLAVE"), NivelBenigno) << bdg.error_text();
  EXPECT_EQ(bdg.record().text("DESCRIPCION"), "Sur");
  EXPECT_EQ(bdg.record().text("BODEGA"), "B1") << "the stored text";

  bdg.record().set("BODEGA", "B2");
  bdg.record().set("COMPANIA", "01");
  // Key labels are accepted in any case, and the order in which the components were set in the
  // buffer does not matter.
  ASSERT_EQ(bdg.fetch("bdg:bdgllave1"), NivelBenigno);
  EXPECT_EQ(bdg.record().text("DESCRIPCION"), "Norte");

  // No row has company 09, so the buffer must end up mixed: the 09 just set, beside the
  // description left by the previous hit.
  bdg.record().set("COMPANIA", "09");
  EXPECT_EQ(bdg.fetch("BDG:BDGLLAVE"), NivelAviso);
  EXPECT_EQ(bdg.error_code(), error::RecordNotFound);
  EXPECT_EQ(bdg.record().text("COMPANIA"), "09");
  EXPECT_EQ(bdg.record().text("DESCRIPCION"), "Norte") << "not found leaves the buffer alone";

  // An unknown key label is a programming error and throws, unlike a missing row, which is
  // reported by level.
  EXPECT_THROW(static_cast<void>(bdg.fetch("BDG:NOPE")), std::out_of_range);
}

// A date of 0 is stored as NULL, and in SQL an equality with NULL matches nothing, so such a key
// needs another condition than a real date does. The fetches go from 0 to 80000, 80001 and back to
// 0 to check that the condition follows the current value and is not kept from the fetch before.
TEST_P(FileTest, FetchByAKeyWithADateComponent) {
  File& dtst = file("DTST");
  EXPECT_EQ(dtst.open(), NivelBenigno);
  for (auto [code, day] : {std::pair{"X", 0}, {"Y", 80000}}) {
    dtst.clear();
    dtst.record().set("CODIGO", code);
    dtst.record().set("FECHA", day);
    ASSERT_EQ(dtst.add(), NivelBenigno) << dtst.error_text();
  }
  dtst.clear();
  dtst.record().set("CODIGO", "X");
  ASSERT_EQ(dtst.fetch("DTST:DTSTLLAVE1"), NivelBenigno) << "a date of 0 matches the stored NULL";
  dtst.record().set("CODIGO", "Y");
  dtst.record().set("FECHA", 80000);
  EXPECT_EQ(dtst.fetch("DTST:DTSTLLAVE1"), NivelBenigno) << dtst.error_text();
  dtst.record().set("FECHA", 80001);
  EXPECT_EQ(dtst.fetch("DTST:DTSTLLAVE1"), NivelAviso);
  // Back to a date of 0, after fetches with a date: NULL is matched again, and only NULL.
  dtst.record().set("FECHA", 0);
  EXPECT_EQ(dtst.fetch("DTST:DTSTLLAVE1"), NivelAviso) << "Y has a date";
  dtst.record().set("CODIGO", "X");
  ASSERT_EQ(dtst.fetch("DTST:DTSTLLAVE1"), NivelBenigno) << dtst.error_text();
  EXPECT_EQ(dtst.record().text("CODIGO"), "X");
}

TEST_P(FileTest, AFileMustBeOpenAndOpensAreCountedAndTraced) {
  File& etn = file("ETN");
  EXPECT_EQ(etn.open_count(), 0);
  // Before the first open, fetch, set_sql and add all refuse with NivelFatal, which is stronger
  // than the NivelAviso of a row that is not found.
  EXPECT_EQ(etn.fetch("ETN:ETNLLAVE"), NivelFatal);
  EXPECT_EQ(etn.error_code(), error::FileNotOpen);
  EXPECT_EQ(etn.set_sql("SELECT * FROM ETN"), NivelFatal);
  EXPECT_EQ(etn.add(), NivelFatal);

  trace::keep_in_memory(true);
  // Dropping earlier events lets the exact event counts below cover this block alone.
  trace::clear();
  EXPECT_EQ(etn.open(), NivelBenigno);
  EXPECT_EQ(etn.open(), NivelBenigno);
  EXPECT_EQ(etn.open_count(), 2);
  etn.record().set("COMPANIA", "01");
  EXPECT_EQ(etn.fetch("ETN:ETNLLAVE"), NivelAviso) << "no shelf has a blank key";
  EXPECT_EQ(etn.close(), NivelBenigno);
  EXPECT_EQ(etn.close(), NivelBenigno);
  EXPECT_EQ(etn.close(), NivelAviso) << "one close too many";
  auto opens = trace::events("open"), closes = trace::events("close"), fetches = trace::events("fetch");
  trace::keep_in_memory(false);
  ASSERT_EQ(opens.size(), 2u);
  EXPECT_EQ(opens[1]["file"], "ETN");
  EXPECT_EQ(opens[1]["count"], 2);
  // close was called three times but two events are expected: the call made at a count of zero
  // returns NivelAviso and leaves no event.
  ASSERT_EQ(closes.size(), 2u);
  EXPECT_EQ(closes[1]["count"], 0);
  ASSERT_EQ(fetches.size(), 1u);
  EXPECT_EQ(fetches[0]["key"], "ETN:ETNLLAVE");
  // The event lists all three key components in key order; the two that were never set appear as
  // empty texts.
  EXPECT_EQ(fetches[0]["values"], nlohmann::json::array({"01", "", ""}));
  EXPECT_EQ(fetches[0]["found"], false);
}

TEST_P(FileTest, AddPutAndRemoveByKey) {
  File& bdg = file("BDG");
  bdg.clear();
  bdg.record().set("COMPANIA", "01");
  bdg.record().set("BODEGA", "B2");
  // The seed already holds 01/B2. The refused add leaves the key in the buffer, and the put that
  // follows relies on it.
  EXPECT_EQ(bdg.add(), NivelAviso);
  EXPECT_EQ(bdg.error_code(), error::DuplicateKey);

  bdg.record().set("DESCRIPCION", "Norte nueva");
  // put finds its row by the key in the buffer, so no fetch is needed first. The buffer is then
  // cleared and fetched again to prove that the new text came from the database.
  ASSERT_EQ(bdg.put(), NivelBenigno) << bdg.error_text();
  bdg.clear();
  bdg.record().set("COMPANIA", "01");
  bdg.record().set("BODEGA", "B2");
  ASSERT_EQ(bdg.fetch("BDG:BDGLLAVE"), NivelBenigno);
  EXPECT_EQ(bdg.record().text("DESCRIPCION"), "Norte nueva");

  ASSERT_EQ(bdg.remove(), NivelBenigno) << bdg.error_text();
  // The buffer still holds the key of the deleted row, so fetch, remove and put all look for a row
  // that is gone and each gives NivelAviso.
  EXPECT_EQ(bdg.fetch("BDG:BDGLLAVE"), NivelAviso);
  EXPECT_EQ(bdg.remove(), NivelAviso);
  EXPECT_EQ(bdg.put(), NivelAviso);
  EXPECT_EQ(bdg.error_code(), error::RecordNotFound);
}

// A reference table's key fetched again finds what it found, without a statement, until a
// statement of the process may have changed a row: a write, through any file or connection, or a
// rollback. A traced run sends every fetch, unless it traces the values too.
TEST_P(FileTest, AReferenceRowFetchedAgainIsRememberedUntilAWrite) {
  File& tra = file("TRA");
  ASSERT_EQ(tra.open(), NivelBenigno);
  // Clears the buffer before each fetch, so a remembered row has to fill it again to give the
  // right text. Failures and misses get different words, since both leave no row.
  auto fetch = [&](const char* trans) {
    tra.clear();
    tra.record().set("COMPANIA", "01");
    tra.record().set("TRANS", trans);
    Read read = tra.fetch("TRA:TRALLAVE");
    return read.row() ? tra.record().text("DESCRIPCION") : std::string(read.failed() ? "failed" : "none");
  };
  EXPECT_EQ(fetch("05"), "none");
  // The miss above left company 01 and TRANS 05 in the buffer, so only the description has to be
  // set before the add.
  tra.record().set("DESCRIPCION", "Entrada");
  ASSERT_EQ(tra.add(), NivelBenigno) << tra.error_text();
  // The earlier miss for this key was remembered too; if the add did not discard it, this would
  // still say "none".
  EXPECT_EQ(fetch("05"), "Entrada") << "the write is seen";
  EXPECT_EQ(fetch("05"), "Entrada");
  EXPECT_EQ(tra.error_code(), 0);
  EXPECT_EQ(fetch("06"), "none");
  EXPECT_EQ(tra.error_code(), error::RecordNotFound) << "a remembered miss is a miss";

  connection().begin();
  // Goes straight to the connection, not through the TRA manager, so the remembered row must be
  // dropped by the statement and not by the file's own write methods.
  connection().execute("UPDATE TRA SET DESCRIPCION = 'Salida' WHERE TRANS = '05'");
  // This fetch reads the uncommitted text and may remember it, which is why the rollback must also
  // make the process forget.
  EXPECT_EQ(fetch("05"), "Salida");
  connection().rollback();
  EXPECT_EQ(fetch("05"), "Entrada") << "the rollback is seen";

  if (engine() == sql::Engine::SQLite) {
    // Written behind the process's back: the remembered row stands, but a traced fetch reads.
    sqlite3* raw = nullptr;
    // Skips the first seven characters of the URL and opens the rest as a path. This second handle
    // bypasses the platform's connection, so the process does not notice the write.
    ASSERT_EQ(sqlite3_open(database().url().substr(7).c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "UPDATE TRA SET DESCRIPCION = 'Otra' WHERE TRANS = '05'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    EXPECT_EQ(fetch("05"), "Entrada");
    trace::keep_in_memory(true);
    // The traced fetch reads the new text but does not replace the remembered row, as the
    // "Entrada" expected by the next fetch shows.
    EXPECT_EQ(fetch("05"), "Otra");
    // Traced with its values, a run sends what an untraced one sends.
    sql::set_trace_values(true);
    trace::clear();
    EXPECT_EQ(fetch("05"), "Entrada");
    // An empty list proves that the answer came from memory; the text alone would not show whether
    // a statement was sent.
    EXPECT_TRUE(trace::events("sql").empty());
    sql::set_trace_values(false);
    trace::keep_in_memory(false);
    EXPECT_EQ(fetch("05"), "Entrada") << "until the process writes";
    // Deletes nothing, as the seed has no B9, and names another table. It still counts as a write,
    // so the remembered TRA row goes and the next fetch reads "Otra".
    connection().execute("DELETE FROM BDG WHERE BODEGA = 'B9'");
    EXPECT_EQ(fetch("05"), "Otra");
  }
}

// SetUp already opened CAI, so the statement can be set at once. Columns go into fields by
// position, so SELECT * works only while the table's columns follow the order of the record's
// fields.
TEST_P(FileTest, PassThroughFillsTheBufferByPosition) {
  File& cai = file("CAI");
  ASSERT_EQ(cai.set_sql("SELECT * FROM CAI ORDER BY MES"), NivelBenigno) << cai.error_text();
  std::vector<std::string> months;
  std::vector<int64_t> starts, ends;
  while (cai.next() == NivelBenigno) {
    months.push_back(cai.record().text("MES"));
    starts.push_back(cai.record().integer("F_INI"));
    ends.push_back(cai.record().integer("F_FIN"));
  }
  EXPECT_EQ(cai.error_code(), error::RecordNotFound);
  EXPECT_EQ(months, (std::vector<std::string>{"01", "02", "03"}));
  EXPECT_EQ(starts, (std::vector<int64_t>{rt::day_number(2024, 1, 1), rt::day_number(2024, 2, 1),
                                          rt::day_number(2024, 3, 1)}));
  // The February end is the 29th because 2024 is a leap year, and the open third month gives 0.
  EXPECT_EQ(ends, (std::vector<int64_t>{rt::day_number(2024, 1, 31), rt::day_number(2024, 2, 29), 0}))
      << "a NULL date reads as 0";
  EXPECT_EQ(cai.next(), NivelAviso) << "stays at the end";
}

// Six columns are selected into WAD's four fields: the number and the date become text, and the
// last two columns have no field to go to.
TEST_P(FileTest, PassThroughConvertsCutsAndDropsExtraColumns) {
  auto rows = through_wad(
      "SELECT ANO, 12.5, F_INI, DESCRIPCION, 'extra', 7 FROM CAI WHERE MES = '02'");
  EXPECT_EQ(rows, (std::vector<std::string>{"2024|12.5|2024-02-01|Periodo 2"}));

  rows = through_wad("SELECT 'ABCDEFGHIJKL', NULL, MES, F_FIN FROM CAI WHERE MES = '03'");
  // The twelve letters lose their last four. The empty part between the bars is the NULL literal,
  // and the empty end is the NULL F_FIN of month 03.
  EXPECT_EQ(rows, (std::vector<std::string>{"ABCDEFGH||03|"})) << "cut to 8 bytes, NULL cleared";
}

TEST_P(FileTest, ARejectedStatementLeavesItsErrorAndNextFails) {
  File& wad = file("WAD");
  EXPECT_EQ(wad.open(), NivelBenigno);
  EXPECT_EQ(wad.set_sql("SELECT * FROM NO_SUCH_TABLE"), NivelFatal);
  EXPECT_EQ(wad.error_code(), error::DatabaseError);
  EXPECT_FALSE(wad.error_text().empty());
  // After a rejected statement next() keeps DatabaseError and does not report RecordNotFound, so a
  // reading loop can tell a failure from an empty result.
  EXPECT_NE(wad.next(), NivelBenigno);
  EXPECT_EQ(wad.error_code(), error::DatabaseError);
  EXPECT_EQ(wad.sql(), "SELECT * FROM NO_SUCH_TABLE");
}

// Each file must keep its own position in its own result while another file reads or fetches on
// the same thread.
TEST_P(FileTest, StatementsOnTwoFilesInterleave) {
  File& bdg = file("BDG");
  File& cai = file("CAI");
  ASSERT_EQ(bdg.set_sql("SELECT * FROM BDG ORDER BY COMPANIA, BODEGA"), NivelBenigno) << bdg.error_text();
  ASSERT_EQ(cai.set_sql("SELECT * FROM CAI ORDER BY MES"), NivelBenigno) << cai.error_text();
  std::vector<std::string> seen;
  // Both files have three rows, so three passes take one from each in turn. In the fourth pass
  // neither gives a row, any stays false and the loop ends.
  for (;;) {
    bool any = false;
    if (bdg.next() == NivelBenigno) {
      seen.push_back(bdg.record().text("DESCRIPCION"));
      // A fetch by key in between, as reports do while they read.
      File& etn = file("ETN");
      EXPECT_EQ(etn.open(), NivelBenigno);
      // ETN is empty here, so NivelAviso is the expected answer; only NivelFatal would mean that
      // the open cursors got in the way.
      EXPECT_NE(etn.fetch("ETN:ETNLLAVE"), NivelFatal) << etn.error_text();
      EXPECT_EQ(etn.close(), NivelBenigno);
      any = true;
    }
    if (cai.next() == NivelBenigno) {
      seen.push_back(cai.record().text("MES"));
      any = true;
    }
    if (!any) break;
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Central", "01", "Norte", "02", "Sur", "03"}));
}

TEST_P(FileTest, Windows1252TextsRoundTripThroughTheDatabase) {
  File& bdg = file("BDG");
  bdg.clear();
  bdg.record().set("COMPANIA", "03");
  // The literals are split because a hex escape takes every hex digit that follows: without the
  // split, the 1 here and the "a" in the description would be read as part of the escape.
  bdg.record().set("BODEGA", "\xD1" "1");
  bdg.record().set("DESCRIPCION", "Compa\xF1\xED" "a");
  ASSERT_EQ(bdg.add(), NivelBenigno) << bdg.error_text();
  bdg.clear();
  bdg.record().set("COMPANIA", "03");
  bdg.record().set("BODEGA", "\xD1" "1");
  ASSERT_EQ(bdg.fetch("BDG:BDGLLAVE"), NivelBenigno) << bdg.error_text();
  EXPECT_EQ(bdg.record().text("DESCRIPCION"), "Compa\xF1\xED" "a");
  // The database holds characters, not code-page bytes: eight of them.
  auto rows = through_wad("SELECT DESCRIPCION, LENGTH(DESCRIPCION) FROM BDG WHERE DESCRIPCION = 'Compa\xF1\xED" "a'");
  // Eight single-byte characters just fit the first field, which is cut at 8 bytes. The statement
  // gives two columns, so the last two fields stay empty.
  EXPECT_EQ(rows, (std::vector<std::string>{"Compa\xF1\xED" "a|8||"}));
}

TEST_P(FileTest, EachThreadHasItsOwnFilesBuffersAndConnection) {
  File& bdg = file("BDG");
  bdg.clear();
  bdg.record().set("DESCRIPCION", "main");
  std::string found, other_before;
  int other_open_count = -1;
  // Like the -1 of the count, a value the checks below cannot accept, so they fail if the thread
  // never assigns it.
  Level level_seen = static_cast<Level>(-1);
  std::thread other([&] {
    // The same call as on the main thread gives another object here: its count is 0 although BDG
    // is open there, and its buffer does not hold "main".
    File& mine = file("BDG");
    other_open_count = mine.open_count();
    other_before = mine.record().text("DESCRIPCION");
    EXPECT_EQ(mine.open(), NivelBenigno);
    mine.record().set("COMPANIA", "01");
    mine.record().set("BODEGA", "B2");
    level_seen = mine.fetch("BDG:BDGLLAVE").level();
    found = mine.record().text("DESCRIPCION");
    EXPECT_EQ(mine.close(), NivelBenigno);
  });
  // The captured variables are shared without a lock, so they may be read only after the join.
  other.join();
  EXPECT_EQ(other_open_count, 0);
  EXPECT_EQ(other_before, "");
  EXPECT_EQ(level_seen, NivelBenigno);
  EXPECT_EQ(found, "Norte");
  EXPECT_EQ(bdg.record().text("DESCRIPCION"), "main");
  EXPECT_EQ(bdg.open_count(), 1);
}

// Opening a relation manager opens its own file and the related one, and each open counts on both.
// After two opens of UNI, one open through UNC takes UNI from 2 to 3, and the closes must bring
// both counts back to 0.
TEST_P(FileTest, RelationManagersOpenTheRelatedFiles) {
  RelationManager& uni = relation("uni");
  EXPECT_EQ(uni.open(), NivelBenigno);
  EXPECT_EQ(uni.open(), NivelBenigno);
  EXPECT_EQ(uni.open_count(), 2);
  EXPECT_EQ(file("UNI").open_count(), 2);
  EXPECT_EQ(file("UNC").open_count(), 2);
  EXPECT_EQ(relation("UNC").open(), NivelBenigno);
  EXPECT_EQ(file("UNI").open_count(), 3) << "the relation is seen from the commercial units too";
  EXPECT_EQ(relation("UNC").close(), NivelBenigno);
  EXPECT_EQ(uni.close(), NivelBenigno);
  EXPECT_EQ(uni.close(), NivelBenigno);
  EXPECT_EQ(file("UNI").open_count(), 0);
  EXPECT_EQ(file("UNC").open_count(), 0);
  EXPECT_EQ(uni.close(), NivelAviso);

  // SetUp holds BDG open, so the counts are compared with the value before and not with zero.
  int before = file("BDG").open_count();
  EXPECT_EQ(relation("BDG").open(), NivelBenigno);
  EXPECT_EQ(file("BDG").open_count(), before + 1);
  EXPECT_EQ(relation("BDG").close(), NivelBenigno);
  EXPECT_EQ(file("BDG").open_count(), before);
}

TEST_P(FileTest, BulkInsertWritesEveryRowInBatches) {
  {
    BulkInsert bulk("ETN", 500);
    // bulk.add() takes no argument: it picks up the row from this buffer, so the buffer must be
    // filled completely before each call.
    Record& r = buffer("ETN");
    for (int i = 0; i < 1203; ++i) {
      r.clear();
      r.set("COMPANIA", "01");
      // Quotient and remainder make each key unique: row 1202 gets BODEGA 12 and ESTANTE 2, the
      // key fetched at the end.
      r.set("BODEGA", std::to_string(i / 100));
      r.set("ESTANTE", std::to_string(i % 100));
      r.set("DESCRIPCION", "Estante " + std::to_string(i));
      bulk.add();
    }
    // Two full batches of 500 are written by now; the other 203 rows wait for flush().
    EXPECT_EQ(bulk.rows_written(), 1000u);
    bulk.flush();
    EXPECT_EQ(bulk.rows_written(), 1203u);
  }
  EXPECT_EQ(through_wad("SELECT COUNT(*) FROM ETN"), (std::vector<std::string>{"1203|||"}));
  File& etn = file("ETN");
  EXPECT_EQ(etn.open(), NivelBenigno);
  etn.clear();
  etn.record().set("COMPANIA", "01");
  etn.record().set("BODEGA", "12");
  etn.record().set("ESTANTE", "2");
  ASSERT_EQ(etn.fetch("ETN:ETNLLAVE"), NivelBenigno);
  EXPECT_EQ(etn.record().text("DESCRIPCION"), "Estante 1202");
}

// No text longer than its field reaches the database: a 23-character location in a field that
// holds 20 is written cut to 20, through the file manager and through the data layer's bulk rows,
// and a range over the cut text finds the row.
TEST_P(FileTest, TextsAreCutToTheirFieldsCapacityOnWrite) {
  const std::string location = "Taller de Mantenimiento";
  ASSERT_EQ(location.size(), 23u);
  // Queries the column directly, so the checks see what the database holds and not what the file's
  // buffer still has.
  auto stored = [&](const std::string& code) {
    std::vector<sql::Param> p{{Value(code), sql::Type::Text}};
    auto cursor = connection().query("SELECT UBICACION FROM BDG WHERE COMPANIA = '01' AND BODEGA = ?", p);
    std::vector<Value> row;
    return cursor->next(row) ? row[0].to_text() : std::string("(no row)");
  };
  File& bdg = file("BDG");
  bdg.clear();
  bdg.record().set("COMPANIA", "01");
  bdg.record().set("BODEGA", "B9");
  bdg.record().set("UBICACION", location);
  ASSERT_EQ(bdg.add(), NivelBenigno) << bdg.error_text();
  EXPECT_EQ(stored("B9"), "Taller de Mantenimie");

  bdg.record().set("BODEGA", "B1");
  // This longer text begins with the same 20 characters, so B1, B9 and B7 end up with equal
  // locations, which the range at the end needs.
  bdg.record().set("UBICACION", location + " y Calderas");
  ASSERT_EQ(bdg.put(), NivelBenigno) << bdg.error_text();
  EXPECT_EQ(stored("B1"), "Taller de Mantenimie");

  trace::keep_in_memory(true);
  trace::clear();
  // The lower-case "compania" checks that column names are matched in any case. The result is the
  // number of rows inserted.
  EXPECT_EQ(insert_rows("BDG", std::vector<std::string>{"compania", "BODEGA", "UBICACION", "DESCRIPCION"},
                        {{{Value("01"), sql::Type::Text}, {Value("B7"), sql::Type::Text},
                          {Value(location), sql::Type::Text}, {Value("Corta"), sql::Type::Text}}}),
            1u);
  EXPECT_EQ(stored("B7"), "Taller de Mantenimie");
  auto cuts = trace::events("write.cut");
  // One event for four values: only the text that lost characters is traced, with its full text
  // and both lengths.
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_EQ(cuts[0], (nlohmann::json{{"kind", "write.cut"}, {"table", "BDG"}, {"field", "UBICACION"},
                                     {"text", location}, {"length", 23},
                                     {"capacity", 20}}));
  trace::keep_in_memory(false);
  trace::clear();
  EXPECT_THROW(insert_rows("BDG", std::vector<std::string>{"NO_SUCH"}, {{{Value("x"), sql::Type::Text}}}),
               std::out_of_range);

  // The cut text is what the buffer holds after a fetch, so a range on it selects the row.
  bdg.record().set("BODEGA", "B7");
  ASSERT_EQ(bdg.fetch("BDG:BDGLLAVE"), NivelBenigno) << bdg.error_text();
  // The same value serves as both bounds. A row stored uncut would sort after the upper bound and
  // be missed, so finding all three codes shows that each was cut.
  std::vector<sql::Param> range{{Value(bdg.record().text("UBICACION")), sql::Type::Text}};
  auto cursor = connection().query("SELECT BODEGA FROM BDG WHERE UBICACION BETWEEN ? AND ? ORDER BY BODEGA",
                                   std::vector<sql::Param>{range[0], range[0]});
  std::vector<Value> row;
  std::vector<std::string> codes;
  while (cursor->next(row)) codes.push_back(row[0].to_text());
  EXPECT_EQ(codes, (std::vector<std::string>{"B1", "B7", "B9"}));
}

// Pass-through writes cut the texts they write into text fields, and nothing else.
TEST(FitStatementLiterals, CutsOnlyTheTextsAStatementWritesIntoTextFields) {
  const std::string long_text = "Taller de Mantenimiento";  // 23 for UBICACION's 20
  // Each case pairs a statement with the text to be sent and the number of literals shortened; a
  // count of 0 goes with an unchanged statement. In the quoted case O'Higgins counts as 9
  // characters, so the cut at 20 falls after "Plaz".
  struct Case {
    std::string statement, sent;
    size_t cut;
  } cases[] = {
      {"UPDATE BDG SET UBICACION = '" + long_text + "', DESCRIPCION = 'x' WHERE BODEGA = 'B1'",
       "UPDATE BDG SET UBICACION = 'Taller de Mantenimie', DESCRIPCION = 'x' WHERE BODEGA = 'B1'", 1},
      {"update bdg b set b.ubicacion='" + long_text + "'", "update bdg b set b.ubicacion='Taller de Mantenimie'", 1},
      {"INSERT INTO BDG (COMPANIA, BODEGA, UBICACION) VALUES ('01', 'B5', '" + long_text + "'), ('01', 'B6', 'Corta')",
       "INSERT INTO BDG (COMPANIA, BODEGA, UBICACION) VALUES ('01', 'B5', 'Taller de Mantenimie'), ('01', 'B6', 'Corta')",
       1},
      // A doubled quote is one character; the cut literal is quoted again.
      {"UPDATE BDG SET UBICACION = 'O''Higgins de la Plaza Mayor'", "UPDATE BDG SET UBICACION = 'O''Higgins de la Plaz'", 1},
      // Not written into a field: comparisons, expressions, a number field, another statement.
      {"UPDATE BDG SET DESCRIPCION = 'x' WHERE UBICACION = '" + long_text + "'",
       "UPDATE BDG SET DESCRIPCION = 'x' WHERE UBICACION = '" + long_text + "'", 0},
      {"UPDATE BDG SET UBICACION = '" + long_text + "' || ''", "UPDATE BDG SET UBICACION = '" + long_text + "' || ''", 0},
      {"SELECT '" + long_text + "' AS UBICACION FROM BDG", "SELECT '" + long_text + "' AS UBICACION FROM BDG", 0},
      {"UPDATE NO_SUCH SET UBICACION = '" + long_text + "'", "UPDATE NO_SUCH SET UBICACION = '" + long_text + "'", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    // Starts at a value no case expects, so a call that left the count unset would fail even where
    // 0 is right.
    size_t cut = 99;
    EXPECT_EQ(fit_statement_literals(c.statement, &cut), c.sent);
    EXPECT_EQ(cut, c.cut);
  }
}

TEST_P(FileTest, PassThroughWritesCutTheirTextsToTheFieldsCapacity) {
  File& wad = file("WAD");
  ASSERT_EQ(wad.open(), NivelBenigno);
  // set_sql runs a write at once, with no next(). The capacity comes from the table the statement
  // names, BDG, and not from WAD, whose manager only carries it.
  EXPECT_EQ(wad.set_sql("UPDATE BDG SET UBICACION = 'Taller de Mantenimiento' WHERE BODEGA = 'B1'"), NivelBenigno)
      << wad.error_text();
  EXPECT_EQ(wad.set_sql("INSERT INTO BDG (COMPANIA, BODEGA, UBICACION) VALUES ('03', 'B1', 'Taller de Mantenimiento')"),
            NivelBenigno)
      << wad.error_text();
  EXPECT_EQ(wad.close(), NivelBenigno);
  // The update reaches B1 in companies 01 and 02 and the insert adds one in 03. DISTINCT folds the
  // three into one value only if all were cut alike.
  auto cursor = connection().query("SELECT DISTINCT UBICACION FROM BDG WHERE BODEGA = 'B1'");
  std::vector<Value> row;
  std::vector<std::string> stored;
  while (cursor->next(row)) stored.push_back(row[0].to_text());
  EXPECT_EQ(stored, std::vector<std::string>{"Taller de Mantenimie"});
}

// The TEST_P bodies run only through this instantiation, once for each engine, and engine_name
// supplies the suffix of each test's name.
INSTANTIATE_TEST_SUITE_P(Engines, FileTest, testing::engines(), testing::engine_name);

}  // namespace
}  // namespace dara::data
