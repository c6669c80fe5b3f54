// The rows a document keeps of a reference table: what a key's fetch left, put back for the key
// without a call to the file while nothing could have changed a row; every fetch through the file
// when traced or for a table the layer does not remember; on both engines.
#include "dispatch/kept_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/database.h"
#include "platform/data/test_database.h"
#include "platform/runtime/trace.h"

namespace dara::dispatch {
namespace {

class KeptRowsTest : public data::testing::EngineTest {
 protected:
  void SetUp() override {
    data::testing::EngineTest::SetUp();
    if (IsSkipped()) return;
    data::connection().execute_script(
        "INSERT INTO ART (COMPANIA, BODEGA, ARTICULO, DESCRIPCION, PESO_BRUTO, UND) VALUES "
        "('01', '01', 'RON-001', 'Ron', 9.5, 'BOT'), ('01', '01', 'AGU-001', 'Aguardiente', 9.0, 'BOT');"
        "INSERT INTO UNC (COMPANIA, BODEGA, UND, UNDCIAL, FACTOR) VALUES ('01', '01', 'BOT', 'CJ12', 12)");
  }
  void TearDown() override {
    trace::keep_in_memory(false);
    data::testing::EngineTest::TearDown();
  }
};

// What the file's own fetch of each key leaves in the buffer, to compare with.
std::vector<Value> fetched(const char* article) {
  data::File& art = data::file("ART");
  art.clear();
  for (auto [field, value] : {std::pair{"COMPANIA", "01"}, {"BODEGA", "01"}, {"ARTICULO", article}})
    art.record().set(field, Value(value));
  if (!art.fetch("ART:ARTLLAVE").row()) art.clear();
  return art.record().held_values();
}

TEST_P(KeptRowsTest, AKeyFetchedAgainIsPutBackAsTheFileLeftItUntilAWrite) {
  data::File& art = data::file("ART");
  ASSERT_EQ(art.open(), NivelBenigno);
  const std::vector<Value> ron = fetched("RON-001"), aguardiente = fetched("AGU-001"), none = fetched("XXX-999");
  KeptRows rows("ART", "ART:ARTLLAVE", {"COMPANIA", "BODEGA", "ARTICULO"});
  auto read = [&](const char* article) { return rows.read({Value("01"), Value("01"), Value(article)}); };
  for (const char* article : {"RON-001", "XXX-999", "AGU-001"}) EXPECT_NE(read(article), data::Read::Failed) << article;
  // Closed, the file fails every fetch: a key that still reads reached no call of the file.
  ASSERT_EQ(art.close(), NivelBenigno);
  struct Case {
    const char* article;
    data::Read read;
    const std::vector<Value>& buffer;
  };
  for (const Case& c : {Case{"RON-001", data::Read::Row, ron}, {"XXX-999", data::Read::NoRow, none},
                        {"AGU-001", data::Read::Row, aguardiente}, {"RON-001", data::Read::Row, ron}}) {
    art.record().set("DESCRIPCION", Value("left by the line before"));
    EXPECT_EQ(read(c.article), c.read) << c.article;
    EXPECT_EQ(rows.record().held_values(), c.buffer) << c.article;
  }
  EXPECT_EQ(read("PRO-001"), data::Read::Failed) << "a key not kept goes to the file";
  ASSERT_EQ(art.open(), NivelBenigno);

  // A write, through any connection or file, and every key is fetched again.
  data::connection().execute("UPDATE ART SET DESCRIPCION = 'Ron viejo' WHERE ARTICULO = 'RON-001'");
  EXPECT_EQ(read("RON-001"), data::Read::Row);
  EXPECT_EQ(rows.record().text("DESCRIPCION"), "Ron viejo");
  ASSERT_EQ(art.close(), NivelBenigno);
  EXPECT_EQ(read("RON-001"), data::Read::Row);
  EXPECT_EQ(read("AGU-001"), data::Read::Failed) << "kept before the write: forgotten";
}

TEST_P(KeptRowsTest, TracedOrOfATableARunMayWriteEveryFetchGoesToTheFile) {
  data::File& art = data::file("ART");
  data::File& unc = data::file("UNC");
  ASSERT_EQ(art.open(), NivelBenigno);
  ASSERT_EQ(unc.open(), NivelBenigno);
  KeptRows articles("ART", "ART:ARTLLAVE", {"COMPANIA", "BODEGA", "ARTICULO"});
  KeptRows units("UNC", "UNC:UNCLLAVE", {"COMPANIA", "BODEGA", "UND", "UNDCIAL"});
  trace::keep_in_memory(true);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(articles.read({Value("01"), Value("01"), Value("RON-001")}), data::Read::Row);
    EXPECT_EQ(units.read({Value("01"), Value("01"), Value("BOT"), Value("CJ12")}), data::Read::Row);
  }
  EXPECT_EQ(trace::events("fetch").size(), 6u) << "the trace shows every fetch";
  trace::keep_in_memory(false);
  EXPECT_EQ(units.read({Value("01"), Value("01"), Value("BOT"), Value("CJ12")}), data::Read::Row);
  ASSERT_EQ(unc.close(), NivelBenigno);
  EXPECT_EQ(units.read({Value("01"), Value("01"), Value("BOT"), Value("CJ12")}), data::Read::Failed)
      << "the units are fetched every time";
  EXPECT_THROW(KeptRows("ART", "ART:ARTLLAVE", {"ARTICULOS"}), std::out_of_range);
  EXPECT_THROW(static_cast<void>(articles.read({Value("01")})), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(Engines, KeptRowsTest, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::dispatch
