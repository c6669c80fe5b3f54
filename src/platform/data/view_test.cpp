/*
 * Checks views against a small set of warehouses, units and stored variables, once per engine. The
 * fixture loads the rows through the file interface and binds two names to its own members, so a
 * test can change a variable between two opens. Most checks go through read(), which opens a view,
 * joins the chosen fields of each row into a text and verifies that the reading ended at the last
 * row. Where a filter is tested in both modes, the same rows must come back from SQL and from the
 * process.
 */
#include "platform/data/view.h"

#include <gtest/gtest.h>

#include "platform/data/database.h"
#include "platform/data/file.h"
#include "platform/data/names.h"
#include "platform/data/test_database.h"

namespace dara::data {
namespace {

struct Warehouse {
  const char *company, *code, *name, *location;
};
// The tests lean on details of these rows: Central and CENTRAL differ only in case, as do NORTE
// and Norte, one name holds a quote, one location is empty, and code B1 occurs in two companies.
// Changing a row changes the expected lists below.
const Warehouse kWarehouses[] = {
    {"01", "B1", "Central", "NORTE"},   {"01", "B2", "almacen", "sur"}, {"01", "B3", "Bodega O'Brien", "Norte"},
    {"02", "B1", "Deposito", "ESTE"},   {"02", "B4", "Mayor", ""},      {"03", "C1", "CENTRAL", "oeste"},
};

class ViewTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    testing::EngineTest::SetUp();
    // GTEST_SKIP in the base SetUp returns from that function only. Without this check the rows
    // would be loaded although no test database was made.
    if (IsSkipped()) return;
    std::vector<std::vector<Value>> warehouse_rows;
    for (const Warehouse& w : kWarehouses) warehouse_rows.push_back({w.company, w.code, w.name, w.location});
    add_rows("BDG", {"COMPANIA", "BODEGA", "DESCRIPCION", "UBICACION"}, warehouse_rows);
    add_rows("UNI", {"COMPANIA", "BODEGA", "UND", "DESCRIPCION"},
             {{"01", "B1", "KG", "Kilogramo"}, {"01", "B1", "CJ", "Caja"}});
    add_rows("UNC", {"COMPANIA", "BODEGA", "UND", "UNDCIAL", "DESCRIPCION", "FACTOR"},
             {{"01", "B1", "KG", "BOL", "Bolsa", 0.5},
              {"01", "B1", "CJ", "CJ12", "Caja x12", 12.0},
              {"01", "B1", "LT", "BOT", "Botella", 0.75}});  // a unit without its warehouse unit
    add_rows("VSV", {"IDVARIABLE", "VALOR"}, {{"PAF:Ver_Exist", "3"}, {"Rpt:Logo", "logo.bmp"}, {"RPT:LOGOS", "x"}});
    // The functions read the members when called, so assigning company_ or warehouse_ later
    // changes what a filter compares with.
    bind_name("glo:ciausr", [this] { return Value(company_); });
    bind_name("GLO:BODEGA", [this] { return Value(warehouse_); });
  }

  // Each row lists its values in the order of the field names and needs at least as many of them.
  // It returns void because ASSERT_EQ can only be used in such a function.
  static void add_rows(const char* label, std::vector<const char*> fields, std::vector<std::vector<Value>> rows) {
    File& f = file(label);
    EXPECT_EQ(f.open(), NivelBenigno);
    for (const auto& row : rows) {
      f.clear();
      for (size_t i = 0; i < fields.size(); ++i) f.record().set(fields[i], row[i]);
      ASSERT_EQ(f.add(), NivelBenigno) << f.error_text();
    }
    EXPECT_EQ(f.close(), NivelBenigno);
  }

  // Every row of the view, each as the given fields joined by "/".
  static std::vector<std::string> read(View& view, std::vector<const char*> fields) {
    std::vector<std::string> rows;
    EXPECT_EQ(view.open(), NivelBenigno) << view.error_text();
    // The loop ends on a failure as well as at the end of the rows; the check of RecordNotFound
    // below tells them apart.
    while (view.next() == NivelBenigno) {
      std::string row;
      for (const char* f : fields) {
        if (!row.empty()) row += "/";
        // The value comes from the table's buffer, which next() has just filled, not from the
        // view. An empty last field still leaves its slash, as in "BOT/".
        row += FieldRef::of(f).get().to_text();
      }
      rows.push_back(row);
    }
    EXPECT_EQ(view.error_code(), error::RecordNotFound) << view.error_text();
    return rows;
  }

  static std::vector<std::string> warehouses(View& view) { return read(view, {"BDG:COMPANIA", "BDG:BODEGA"}); }

  std::string company_ = "02";
  std::string warehouse_ = "B1";
};

TEST_P(ViewTest, OrderTextsAndTheKeyBreakTies) {
  struct Case {
    const char* order;
    std::vector<std::string> rows;
  };
  // Text sorts without regard to case, so Central of 01 and CENTRAL of 03 tie and the key puts 01
  // first. Ties are broken ascending even under a descending order: -BDG:BODEGA gives 01/B1 before
  // 02/B1.
  const Case cases[] = {
      {"", {"01/B1", "01/B2", "01/B3", "02/B1", "02/B4", "03/C1"}},
      {"BDG:BDGLLAVE", {"01/B1", "01/B2", "01/B3", "02/B1", "02/B4", "03/C1"}},
      {"bdg:descripcion", {"01/B2", "01/B3", "01/B1", "03/C1", "02/B1", "02/B4"}},
      {"-BDG:BODEGA", {"03/C1", "02/B4", "01/B3", "01/B2", "01/B1", "02/B1"}},
      {" BDG:UBICACION , -bdg:compania", {"02/B4", "02/B1", "01/B1", "01/B3", "03/C1", "01/B2"}},
      {"+BDG:COMPANIA,-BDG:DESCRIPCION", {"01/B1", "01/B3", "01/B2", "02/B4", "02/B1", "03/C1"}},
  };
  View view("BDG");
  for (const Case& c : cases) {
    ASSERT_EQ(view.set_order(c.order), NivelBenigno) << c.order;
    EXPECT_EQ(warehouses(view), c.rows) << "order " << c.order;
  }
}

TEST_P(ViewTest, FiltersGiveTheSameRowsInSqlAndInTheProcess) {
  struct Case {
    const char* filter;
    std::vector<std::string> rows;
  };
  // Comparisons ignore case and trailing blanks. UPPER(...) <= 'D' leaves out DEPOSITO, which
  // sorts after the single letter, and & concatenates, so B1 and 01 give b101.
  const Case cases[] = {
      {"", {"01/B1", "01/B2", "01/B3", "02/B1", "02/B4", "03/C1"}},
      {"BDG:COMPANIA = '01'", {"01/B1", "01/B2", "01/B3"}},
      {"bdg:bodega = 'b1'", {"01/B1", "02/B1"}},
      {"BDG:DESCRIPCION = 'Mayor   '", {"02/B4"}},
      {"UPPER(BDG:DESCRIPCION) >= 'C' AND UPPER(BDG:DESCRIPCION) <= 'D'", {"01/B1", "03/C1"}},
      {"CLIP(BDG:UBICACION) >= 'norte' and CLIP(bdg:ubicacion) <= 'OESTE'", {"01/B1", "01/B3", "03/C1"}},
      {"BDG:UBICACION <> 'norte'", {"01/B2", "02/B1", "02/B4", "03/C1"}},
      {"BDG:DESCRIPCION = 'Bodega O''Brien'", {"01/B3"}},
      {"BDG:COMPANIA = glo:ciausr", {"02/B1", "02/B4"}},
      {"BDG:COMPANIA = GLO:CIAUSR AND BDG:UBICACION = ''", {"02/B4"}},
      {"NOT (BDG:COMPANIA = '01') OR BDG:BODEGA = 'B1'", {"01/B1", "02/B1", "02/B4", "03/C1"}},
      {"(BDG:BODEGA & BDG:COMPANIA) = 'b101'", {"01/B1"}},
  };
  View view("BDG");
  for (const Case& c : cases) {
    ASSERT_EQ(view.set_filter(c.filter), NivelBenigno) << c.filter << ": " << view.error_text();
    view.set_filter_mode(FilterMode::Auto);
    EXPECT_EQ(warehouses(view), c.rows) << "filter " << c.filter << " sent as " << view.statement();
    view.set_filter_mode(FilterMode::InProcess);
    EXPECT_EQ(warehouses(view), c.rows) << "filter " << c.filter << " in the process";
    // Only the empty text gives false here, because open() then has no filter to evaluate in
    // either mode.
    EXPECT_EQ(view.filters_in_process(), *c.filter != '\0');
  }
}

TEST_P(ViewTest, LiteralsAndVariablesTravelAsParameters) {
  View view("BDG");
  ASSERT_EQ(view.set_filter("BDG:DESCRIPCION = 'Bodega O''Brien' OR BDG:COMPANIA = glo:ciausr"), NivelBenigno);
  // Changed after the filter was set: the rows must follow 03, not the 02 that was current when
  // the name was bound.
  company_ = "03";
  EXPECT_EQ(warehouses(view), (std::vector<std::string>{"01/B3", "03/C1"})) << "variables are read at open";
  if (view.filters_in_process()) GTEST_SKIP() << "this filter is not compiled on this engine";
  // A value found in the statement text would mean that it was written into the SQL and not passed
  // as a parameter.
  EXPECT_EQ(view.statement().find("Brien"), std::string::npos) << view.statement();
  EXPECT_EQ(view.statement().find("03"), std::string::npos) << view.statement();
}

TEST_P(ViewTest, ABadFilterFailsWhenSetAndTheOldOneStays) {
  View view("BDG");
  ASSERT_EQ(view.set_filter("BDG:COMPANIA = '01'"), NivelBenigno);
  // In turn: an unknown field, a field of a table that is not in the view, a name nobody bound, a
  // missing operand and an unclosed quote.
  for (const char* bad : {"BDG:NOPE = '1'", "CAI:ANO = '2024'", "glo:unbound = 'x'", "BDG:BODEGA =", "BDG:BODEGA = 'B1"}) {
    EXPECT_EQ(view.set_filter(bad), NivelAviso) << bad;
    EXPECT_EQ(view.error_code(), error::BadFilter) << bad;
    // The message quotes the rejected text, while filter() still returns the accepted one.
    EXPECT_NE(view.error_text().find(bad), std::string::npos) << view.error_text();
    EXPECT_EQ(view.filter(), "BDG:COMPANIA = '01'");
  }
  EXPECT_EQ(warehouses(view), (std::vector<std::string>{"01/B1", "01/B2", "01/B3"}));
  EXPECT_EQ(view.records_read(), 3);

  ASSERT_EQ(view.set_order("-BDG:BODEGA"), NivelBenigno);
  // The first part is valid and only the second fails, so this also shows that a half-read order
  // is not kept.
  EXPECT_EQ(view.set_order("BDG:BODEGA,BDG:NOPE"), NivelAviso);
  EXPECT_EQ(view.error_code(), error::BadOrder);
  EXPECT_EQ(view.order(), "-BDG:BODEGA");
  EXPECT_EQ(warehouses(view), (std::vector<std::string>{"01/B3", "01/B2", "01/B1"}));
}

TEST_P(ViewTest, NamesOfAScopeHoldUntilItEnds) {
  View view("BDG");
  ASSERT_EQ(view.set_order("BDG:BDGLLAVE"), NivelBenigno);
  {
    NameScope scope;
    scope.bind("GLO:CIAUSR", [] { return Value("01"); });  // bound before the scope: rebound for its life
    scope.bind("loc:bodega", [] { return Value("B2"); });
    // Names are looked up when the filter is set, so this must happen while the scope is alive.
    // Company 01 with codes from B2 on leaves B2 and B3.
    ASSERT_EQ(view.set_filter("BDG:COMPANIA = glo:ciausr AND BDG:BODEGA >= loc:bodega"), NivelBenigno);
    EXPECT_EQ(warehouses(view), (std::vector<std::string>{"01/B2", "01/B3"}));
  }
  EXPECT_FALSE(find_name("loc:bodega"));
  EXPECT_NE(view.set_filter("BDG:BODEGA = loc:bodega"), NivelBenigno) << "a name of an ended scope";
  // The filter set inside the scope is still the view's filter, since the call above failed; it is
  // replaced before the view opens again.
  ASSERT_EQ(view.set_filter("BDG:COMPANIA = glo:ciausr"), NivelBenigno);
  EXPECT_EQ(warehouses(view), (std::vector<std::string>{"02/B1", "02/B4"})) << "the binding from before is back";
}

TEST_P(ViewTest, ARangeOnTheCurrentWarehouse) {
  View view("BDG");
  view.add_range("BDG:BODEGA", [this] { return Value(warehouse_); });
  EXPECT_EQ(view.set_order("BDG:BDGLLAVE"), NivelBenigno);
  EXPECT_EQ(warehouses(view), (std::vector<std::string>{"01/B1", "02/B1"}));
  // The lower case value still finds warehouse B4, so a range ignores case as a filter does.
  warehouse_ = "b4";
  EXPECT_EQ(warehouses(view), (std::vector<std::string>{"02/B4"})) << "the value is read at each open";
  // Both ranges must hold, and company 01 has no B4.
  view.add_range("BDG:COMPANIA", Value("01"));
  EXPECT_TRUE(warehouses(view).empty());
}

TEST_P(ViewTest, TheLogoViewReadsOneStoredVariable) {
  View view("VSV");
  // Upper-casing makes Rpt:Logo match, while RPT:LOGOS is one letter too long and must stay out.
  ASSERT_EQ(view.set_filter("UPPER(VSV:IDVARIABLE) = 'RPT:LOGO'"), NivelBenigno) << view.error_text();
  for (FilterMode mode : {FilterMode::Auto, FilterMode::InProcess}) {
    view.set_filter_mode(mode);
    EXPECT_EQ(read(view, {"VSV:IDVARIABLE", "VSV:VALOR"}), (std::vector<std::string>{"Rpt:Logo/logo.bmp"}));
  }
}

TEST_P(ViewTest, JoinedTablesFillTheirBuffersAndOuterJoinsClearThem) {
  View outer("UNC");
  // With no links given, the components of UNILLAVE are matched with the fields of the same names
  // in UNC.
  outer.join("UNI", "UNI:UNILLAVE", {}, JoinKind::Outer);
  EXPECT_EQ(outer.set_order("UNC:UNDCIAL"), NivelBenigno);
  const std::vector<const char*> fields{"UNC:UNDCIAL", "UNI:DESCRIPCION"};
  // BOT is unit LT, which has no row in UNI. It is read right after BOL, so a buffer that was not
  // cleared would still show Kilogramo.
  EXPECT_EQ(read(outer, fields), (std::vector<std::string>{"BOL/Kilogramo", "BOT/", "CJ12/Caja"}));

  View inner("UNC");
  inner.join("UNI", "UNI:UNILLAVE", {"UNC:COMPANIA", "unc:bodega", "UNC:UND"});
  EXPECT_EQ(inner.set_order("-UNC:FACTOR"), NivelBenigno);
  // The inner join drops BOT; by descending factor 12.0 comes before 0.5.
  EXPECT_EQ(read(inner, fields), (std::vector<std::string>{"CJ12/Caja", "BOL/Kilogramo"}));

  // BOT has no unit description and a factor of 0.75, so the first filter rejects it on both sides
  // of the OR; the second tests only the factor and keeps it.
  for (auto [filter, rows] : {std::pair{"UNI:DESCRIPCION = 'caja' OR UNC:FACTOR < 0.6", std::vector<std::string>{"BOL/Kilogramo", "CJ12/Caja"}},
                              {"UNC:FACTOR >= 0.75", {"BOT/", "CJ12/Caja"}}}) {
    ASSERT_EQ(outer.set_filter(filter), NivelBenigno) << outer.error_text();
    for (FilterMode mode : {FilterMode::Auto, FilterMode::InProcess}) {
      outer.set_filter_mode(mode);
      EXPECT_EQ(read(outer, fields), rows) << filter;
    }
  }
  // Both calls throw before the join is appended: one names an unknown key, the other links to a
  // table outside the view.
  EXPECT_THROW(outer.join("UNI", "UNI:NOPE"), std::invalid_argument);
  EXPECT_THROW(outer.join("UNI", "UNI:UNILLAVE", {"BDG:BODEGA"}), std::invalid_argument);
}

TEST_P(ViewTest, RowsJoinedToOnePrimaryRowComeInTheOrderOfTheirKey) {
  // CJ24 is added before CJ06, so reading them as CJ06, CJ12, CJ24 cannot come from the order of
  // insertion.
  add_rows("UNC", {"COMPANIA", "BODEGA", "UND", "UNDCIAL", "DESCRIPCION", "FACTOR"},
           {{"01", "B1", "CJ", "CJ24", "Caja x24", 24.0}, {"01", "B1", "CJ", "CJ06", "Caja x6", 6.0}});
  View units("UNI");
  units.join("UNC", "UNC:UNCLLAVE", {"UNI:COMPANIA", "UNI:BODEGA", "UNI:UND"});
  EXPECT_EQ(units.set_order("UNI:DESCRIPCION"), NivelBenigno);
  EXPECT_EQ(read(units, {"UNI:UND", "UNC:UNDCIAL"}), (std::vector<std::string>{"CJ/CJ06", "CJ/CJ12", "CJ/CJ24", "KG/BOL"}));
  // The links cover the first three components of UNCLLAVE, which equal the UNI fields already
  // ordered by; only UNC.UNDCIAL is left to add.
  EXPECT_NE(units.statement().find("ORDER BY UNI.DESCRIPCION, UNI.COMPANIA, UNI.BODEGA, UNI.UND, UNC.UNDCIAL"),
            std::string::npos)
      << units.statement();
}

// The end of the rows and a failed read are different results, whatever reads: a view, a
// pass-through statement or a fetch by key. A table that is gone fails every read of it, and a
// read after a failed open fails too instead of reading as the end.
TEST_P(ViewTest, AFailedReadIsNeverTheEndOfTheRows) {
  View view("BDG");
  ASSERT_EQ(view.open(), NivelBenigno);
  for (size_t i = 0; i < std::size(kWarehouses); ++i) ASSERT_TRUE(view.next().row());
  EXPECT_TRUE(view.next().no_row());
  EXPECT_EQ(view.error_code(), error::RecordNotFound);
  // The first NoRow closed the cursor without setting the failure flag, so asking again gives the
  // same answer.
  EXPECT_TRUE(view.next().no_row()) << "still the end";

  File& bdg = file("BDG");
  ASSERT_EQ(bdg.open(), NivelBenigno);
  bdg.record().set("COMPANIA", "09");
  EXPECT_TRUE(bdg.fetch("BDG:BDGLLAVE").no_row());
  ASSERT_EQ(bdg.set_sql("SELECT * FROM BDG WHERE COMPANIA = '09'"), NivelBenigno);
  EXPECT_TRUE(bdg.next().no_row());

  // The view's cursor was closed at its last row, so that read does not hold the table when it is
  // dropped.
  connection().execute("DROP TABLE BDG");
  EXPECT_EQ(view.open(), NivelFatal);
  EXPECT_EQ(view.error_code(), error::DatabaseError);
  const std::string said = view.error_text();
  EXPECT_FALSE(said.empty());
  // There is no cursor after the failed open, so next() answers from the failure flag and leaves
  // the error text untouched.
  data::Read read = view.next();
  EXPECT_TRUE(read.failed());
  EXPECT_EQ(read, NivelFatal);
  EXPECT_EQ(view.error_text(), said) << "the engine's words stay to read";

  // The same kind of fetch found no row above; with the table gone it must report a failure, even
  // for a key that used to exist.
  bdg.record().set("COMPANIA", "01");
  bdg.record().set("BODEGA", "B1");
  EXPECT_TRUE(bdg.fetch("BDG:BDGLLAVE").failed());
  EXPECT_EQ(bdg.error_code(), error::DatabaseError);
  EXPECT_EQ(bdg.set_sql("SELECT * FROM BDG"), NivelFatal);
  EXPECT_TRUE(bdg.next().failed());
  EXPECT_TRUE(bdg.next().failed()) << "and at every read after it";
  EXPECT_EQ(bdg.close(), NivelBenigno);
  // The error code changes from DatabaseError to FileNotOpen, yet the result is again a failure
  // and not a missing row.
  EXPECT_TRUE(bdg.fetch("BDG:BDGLLAVE").failed()) << "a file that is not open";
  EXPECT_EQ(bdg.error_code(), error::FileNotOpen);
}

// The engine name ends each test's name, as in
// Engines/ViewTest.ARangeOnTheCurrentWarehouse/sqlite.
INSTANTIATE_TEST_SUITE_P(Engines, ViewTest, testing::engines(), testing::engine_name);

}  // namespace
}  // namespace dara::data
