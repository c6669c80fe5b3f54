// The demo's movement documents stand behind every movement line, with their third parties, and
// hold what the movement reports' edge cases need.
#include "host/demo_test_support.h"

namespace dara::host {
namespace {

class MovementsDemo : public testing::DemoTest {};

TEST_P(MovementsDemo, EveryLineHasItsDocumentAndThirdParty) {
  EXPECT_EQ(number("SELECT COUNT(*) FROM MVM WHERE NOT EXISTS (SELECT 1 FROM MVI WHERE MVI.COMPANIA = MVM.COMPANIA "
                   "AND MVI.BODEGA = MVM.BODEGA AND MVI.CNSMVI = MVM.CNSMVI)"),
            0);
  EXPECT_EQ(number("SELECT COUNT(*) FROM MVM WHERE NOT EXISTS (SELECT 1 FROM PRO WHERE PRO.IDTERCERO = MVM.IDTERCERO)"),
            0);
  EXPECT_EQ(number("SELECT COUNT(*) FROM PRO"), 30);
  EXPECT_EQ(number("SELECT COUNT(DISTINCT IDTERCERO) FROM MVM"), 30);
  // A document's transaction and period are its lines'.
  EXPECT_EQ(number("SELECT COUNT(*) FROM MVM, MVI WHERE MVI.COMPANIA = MVM.COMPANIA AND MVI.BODEGA = MVM.BODEGA AND "
                   "MVI.CNSMVI = MVM.CNSMVI AND (MVI.TRANS <> MVM.TRANS OR MVI.ANO <> MVM.ANO OR MVI.MES <> MVM.MES)"),
            0);
  EXPECT_EQ(number("SELECT COUNT(*) FROM MVI WHERE F_TRANS IS NULL OR F_TRANS <> (SELECT MIN(MVM.F_TRANS) FROM MVM "
                   "WHERE MVM.COMPANIA = MVI.COMPANIA AND MVM.BODEGA = MVI.BODEGA AND MVM.CNSMVI = MVI.CNSMVI)"),
            0)
      << "a document is dated by its first line";
  EXPECT_GT(number("SELECT COUNT(*) FROM MVI WHERE DOCTO = ''"), 0) << "documents without text";
  EXPECT_GT(number("SELECT COUNT(*) FROM MVI WHERE DOCTO > ''"), 0);
  // Nine transaction types over a year in both stores.
  for (const char* warehouse : {"01", "05"})
    EXPECT_EQ(number(std::string("SELECT COUNT(DISTINCT MES) FROM MVM WHERE COMPANIA = '01' AND BODEGA = '") +
                     warehouse + "' AND ANO = '2024'"),
              12)
        << warehouse;
  EXPECT_EQ(texts("SELECT TRANS FROM TRA WHERE COMPANIA = '01' AND INDCNS = '1' ORDER BY TRANS"),
            (std::vector<std::string>{"04", "05"}));
  EXPECT_GT(number("SELECT COUNT(*) FROM MVI WHERE COMPANIA = '01' AND BODEGA = '05' AND TRANS = '04'"), 0)
      << "finished-product documents of a marked type";
  EXPECT_EQ(number("SELECT COUNT(*) FROM VGSD WHERE USO = 'Transacciones' AND IDVARIABLE = 'TRA:Valida_Rpt'"), 3);
  for (const char* id : {"HABILITAR", "SYS:FormatFecha", "Vlem4:RptMVMDiaHA"})
    EXPECT_EQ(number(std::string("SELECT COUNT(*) FROM VSV WHERE IDVARIABLE = '") + id + "'"), 1) << id;
  expect_texts_fit({"MVI", "MVM", "PRO", "CUE", "VGSD", "TRA", "VSV"});
}

TEST_P(MovementsDemo, TheBusyYearRunsOverPagesAndGroups) {
  for (const char* warehouse : {"01", "05"}) {
    std::string store = std::string("MVM.COMPANIA = '01' AND MVM.BODEGA = '") + warehouse + "' AND MVM.ANO = '2023'";
    // Hundreds of lines every month, each one's article in the store (the daily report joins them).
    EXPECT_GE(number("SELECT MIN(N) FROM (SELECT COUNT(*) AS N FROM MVM WHERE " + store + " GROUP BY MES) M"), 200)
        << warehouse;
    EXPECT_EQ(number("SELECT COUNT(DISTINCT MES) FROM MVM WHERE " + store), 12) << warehouse;
    EXPECT_EQ(number("SELECT COUNT(*) FROM MVM WHERE " + store +
                     " AND NOT EXISTS (SELECT 1 FROM ART WHERE ART.COMPANIA = MVM.COMPANIA AND ART.BODEGA = MVM.BODEGA "
                     "AND ART.ARTICULO = MVM.ARTICULO)"),
              0)
        << warehouse;
    EXPECT_EQ(number("SELECT COUNT(DISTINCT TRANS) FROM MVM WHERE " + store), 9) << warehouse;
    EXPECT_GE(number("SELECT COUNT(DISTINCT IDTERCERO) FROM MVM WHERE " + store), 20) << warehouse;
    // Every line's total is its cost times its quantity.
    EXPECT_EQ(number("SELECT COUNT(*) FROM MVM WHERE " + store + " AND ABS(COSTO_TOTAL - COSTO * Q_MVMES) > 0.001"),
              0);
  }
  // No balance lies in the busy year, so the issues analysis never reads it.
  EXPECT_EQ(number("SELECT COUNT(*) FROM SAI WHERE ANO = '2023'"), 0);
  EXPECT_GT(number("SELECT COUNT(*) FROM MVI WHERE ANO = '2023' AND DOCTO = ''"), 0);
  EXPECT_GT(number("SELECT COUNT(*) FROM MVI WHERE ANO = '2023' AND DOCTO > ''"), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, MovementsDemo, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::host
