// The balance and movement tables as the issues reports read them: record order (whole-row
// statements fill buffers by position), SQL names that differ from field names, and the summing
// and counting statements read back through WDUM, on both engines.
#include <gtest/gtest.h>

#include "platform/data/database.h"
#include "platform/data/file.h"
#include "platform/data/test_database.h"
#include "platform/runtime/text.h"

namespace dara::data {
namespace {

// Joins the field names in declared order with single spaces, so one string comparison checks both
// which fields a table has and where they stand. TRC gives "COMPANIA INDICE".
std::string field_names(std::string_view label) {
  std::string out;
  for (const Field& f : table(label).fields) out += (out.empty() ? "" : " ") + f.name;
  return out;
}

TEST(IssuesTables, RecordOrderAndWidthsOfTheBalancesAndMovements) {
  const Table& sai = table("SAI");
  // Checked before the positions below: 46 fields make CDGCIA, index 45, the last one. A field
  // inserted anywhere but at the end would move the later ones and put statement columns into the
  // wrong fields.
  ASSERT_EQ(sai.fields.size(), 46u);
  EXPECT_EQ(sai.field_index("Q_INICIAL"), 8);
  EXPECT_EQ(sai.field_index("SUC_CIA"), 16);
  EXPECT_EQ(sai.field_index("LOTENROINTERNO"), 26);
  EXPECT_EQ(sai.field_index("CDGCIA"), 45);
  EXPECT_EQ(sai.fields[sai.field_index("LOTENROINTERNO")].size, 41);
  EXPECT_EQ(sai.fields[sai.field_index("CPTCONVENIO")].size, 31);
  // Several balance rows may share company, warehouse, article and period, because they differ in
  // their classification values. Only SAILLAVE2, on CNSSAI alone, is declared unique.
  EXPECT_FALSE(sai.key("SAI:SAILLAVE")->unique);
  EXPECT_FALSE(sai.key("SAI:SAILLAVE1")->unique);

  const Table& mvm = table("MVM");
  // Fatal on mismatch, because the loop below indexes the vector directly, up to position 75.
  ASSERT_EQ(mvm.fields.size(), 76u);
  struct Spot {
    int index;
    const char* name;
    const char* column;
  };
  // A field declared without its own column name uses the field name in SQL. CNSMVM and DPTO are
  // the two that differ, so statements must write CNS and DEPTO while records are read by field
  // name.
  for (const Spot& s : {Spot{0, "CNSMVM", "CNS"}, Spot{17, "Q_MVMES", "Q_MVMES"}, Spot{20, "DB_CR", "DB_CR"},
                        Spot{23, "DPTO", "DEPTO"}, Spot{41, "LOTENROINTERNO", "LOTENROINTERNO"},
                        Spot{73, "OFICIO", "OFICIO"}, Spot{75, "CDGCIA", "CDGCIA"}}) {
    EXPECT_EQ(mvm.fields[s.index].name, s.name) << s.index;
    EXPECT_EQ(mvm.fields[s.index].column, s.column) << s.index;
  }
  EXPECT_EQ(mvm.fields[mvm.field_index("F_TRANS")].kind, FieldKind::Date);
  const Key* sums = mvm.key("MVM:MVMLLAVE1");
  ASSERT_NE(sums, nullptr);
  // Key components are field positions, not names, and their order counts: here 1, 2, 3, 4 and 8.
  std::vector<int> expected{mvm.field_index("COMPANIA"), mvm.field_index("BODEGA"), mvm.field_index("ANO"),
                            mvm.field_index("MES"), mvm.field_index("ARTICULO")};
  EXPECT_EQ(sums->components, expected);

  EXPECT_EQ(field_names("DTX"), "INDICE CODIGO COMPANIA DESCRIPCION");
  // The expected text has 15 characters and the cut takes 16, so a third field would add a space
  // and fail the comparison.
  EXPECT_EQ(field_names("TRC").substr(0, 16), "COMPANIA INDICE");
  EXPECT_EQ(field_names("GSI"), "COMPANIA BODEGA SINONIMO DESCRIPCION");
  // The stock query's location group takes the seven values after UBICACION in this order.
  EXPECT_EQ(field_names("PORE").substr(field_names("PORE").find("UBICACION")),
            "UBICACION CCOSTO AREA DPTO GRUPO SUBGRUPO SECCION SUC_CIA OFICIO NIVEL LOTENROINTERNO");
  EXPECT_EQ(table("DTR").fields[table("DTR").field_index("IND_COMPANIA")].kind, FieldKind::Byte);
}

class IssuesStatements : public testing::EngineTest {
 protected:
  // A skip raised in the base SetUp only leaves that function, so it is tested here before the
  // connection is used.
  void SetUp() override {
    testing::EngineTest::SetUp();
    if (IsSkipped()) return;
    auto& c = connection();
    c.execute_script(
        "INSERT INTO ART (COMPANIA, BODEGA, ARTICULO, DESCRIPCION, GRUPOART) VALUES ('01', '05', 'RON-001', 'Ron', 'LIC');"
        "INSERT INTO SAI (CNSSAI, COMPANIA, BODEGA, ANO, MES, ARTICULO, Q_INICIAL, COSTO_I, COSTO, UBICACION, "
        "LOTENROINTERNO, CDGCIA) VALUES (7, '01', '05', '2024', '01', 'RON-001', 250, 8.5, 9.25, 'N1', 'L-1', 'Z');"
        "INSERT INTO SAI (CNSSAI, COMPANIA, BODEGA, ANO, MES, ARTICULO, Q_INICIAL) "
        "VALUES (8, '01', '05', '2023', '12', 'RON-001', 10);"
        "INSERT INTO MVM (CNS, COMPANIA, BODEGA, ANO, MES, ARTICULO, Q_MVMES, DB_CR, UBICACION, DEPTO, "
        "LOTENROINTERNO) VALUES "
        "(1, '01', '05', '2024', '01', 'RON-001', 30, 'DB', 'N1', '', 'L-1'),"
        "(2, '01', '05', '2024', '01', 'RON-001', 10, 'db', 'N1', '', 'L-1'),"
        "(3, '01', '05', '2024', '01', 'RON-001', 65.5, 'CR', 'N1', '', 'L-1'),"
        "(4, '01', '05', '2024', '01', 'RON-001', 99, 'DB', 'N1', '', 'L-2'),"
        "(5, '01', '05', '2024', '01', 'RON-001', 99, 'DB', 'N1', 'X', 'L-1')");
    ASSERT_EQ(file("WDUM").open(), NivelBenigno);
    ASSERT_EQ(file("SAI").open(), NivelBenigno);
  }

  // Rows of a statement through WDUM as "COLUMNA1|COLUMNA2".
  std::vector<std::string> through_wdum(const std::string& statement) {
    // The expectation below is non-fatal because a fatal assertion needs a function returning
    // void. The loop stops at the first result other than NivelBenigno, so a read error shows up
    // as missing rows.
    File& wdum = file("WDUM");
    EXPECT_EQ(wdum.set_sql(statement), NivelBenigno) << wdum.error_text();
    std::vector<std::string> rows;
    while (wdum.next() == NivelBenigno) rows.push_back(wdum.record().text("COLUMNA1") + "|" + wdum.record().text("COLUMNA2"));
    return rows;
  }
};

TEST_P(IssuesStatements, SumsAndCountsComeBackAsTextsThatReadAsNumbers) {
  // DB_CR sorts CR first: 65.5, then 30 + 10 = 40 for the two spellings of DB.
  auto rows = through_wdum(
      "SELECT SUM(Q_MVMES),DB_CR,ARTICULO FROM MVM WHERE MVM.COMPANIA = '01' AND MVM.BODEGA = '05' AND "
      "MVM.ANO = '2024' AND MVM.MES = '01' AND MVM.ARTICULO = 'RON-001' AND MVM.UBICACION = 'N1' AND "
      "MVM.DEPTO = '' AND MVM.LOTENROINTERNO = 'L-1' GROUP BY DB_CR,ARTICULO ORDER BY DB_CR");
  ASSERT_EQ(rows.size(), 2u) << "'db' and 'DB' are one group: the column ignores letter case";
  std::vector<double> sums;
  // The sums are compared as numbers, not as texts, so the way an engine writes its decimals does
  // not matter.
  for (const auto& r : rows) sums.push_back(Value(r.substr(0, r.find('|'))).to_number());
  EXPECT_EQ(sums, (std::vector<double>{65.5, 40}));
  // Either spelling may represent the merged group, hence the upper-casing.
  EXPECT_EQ(rt::upper(rows[1].substr(rows[1].find('|') + 1)), "DB");

  // A one-column row leaves COLUMNA2 as the last row left it.
  rows = through_wdum(" SELECT COUNT(*) FROM SAI  WHERE  SAI.COMPANIA = '01' AND SAI.UBICACION > ''");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].substr(0, 2), "1|");
  rows = through_wdum("SELECT SUM(Q_MVMES) FROM MVM WHERE MVM.COMPANIA = 'NADIE'");
  // A sum without GROUP BY returns one row even when no line matches.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Value(rows[0]).to_number(), 0) << "an empty sum reads as 0";
}

TEST_P(IssuesStatements, TheBalanceJoinFillsTheBalanceRecordByPosition) {
  File& sai = file("SAI");
  // SAI must come first in the FROM list: its 46 columns then fill the record and the article's
  // come after them. Periods are compared as six-character texts, which works because months have
  // two digits: "202401" is taken and "202312" sorts below the lower bound.
  ASSERT_EQ(sai.set_sql("SELECT * FROM SAI, ART WHERE ART.COMPANIA = SAI.COMPANIA AND ART.BODEGA = SAI.BODEGA AND "
                        "ART.ARTICULO = SAI.ARTICULO AND SAI.ANO || SAI.MES  >= '202401' AND "
                        "SAI.ANO || SAI.MES <= '202403' ORDER BY SAI.ARTICULO,SAI.CNSSAI"),
            NivelBenigno)
      << sai.error_text();
  ASSERT_EQ(sai.next(), NivelBenigno) << sai.error_text();
  const Record& r = sai.record();
  EXPECT_EQ(r.integer("CNSSAI"), 7);
  EXPECT_EQ(r.text("MES"), "01");
  EXPECT_EQ(r.number("Q_INICIAL"), 250);
  EXPECT_EQ(r.number("COSTO"), 9.25);
  EXPECT_EQ(r.text("UBICACION"), "N1");
  EXPECT_EQ(r.text("LOTENROINTERNO"), "L-1");
  EXPECT_EQ(r.text("CDGCIA"), "Z") << "the last balance column, before the article's";
  EXPECT_EQ(sai.next(), NivelAviso) << "2023-12 is outside the period";
}

// Runs each TEST_P above once per engine; the plain TEST reads only the table declarations and
// needs no connection.
INSTANTIATE_TEST_SUITE_P(Engines, IssuesStatements, testing::engines(), testing::engine_name);

}  // namespace
}  // namespace dara::data
