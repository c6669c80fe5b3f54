// The demo's catalogue, formulas and lots hold what the catalogue and lot reports' edge cases
// need and fit their fields.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "host/demo_test_support.h"

namespace dara::host {
namespace {

// Queries the demo database and checks that the rows the reports' edge cases rely on are there,
// running both tests once per database engine. Volumes that must spill over a page have lower
// bounds, while most deliberate oddities are counted exactly, so a second row of the same kind in
// the demo data fails a test. One test covers articles, prices and formulas; the other covers
// lots, and ends by rebuilding the database at a larger scale, so its checks of the first data
// must come before that.
class CatalogueDemo : public testing::DemoTest {};

// The depth of the kind-"I" tree under an article, following components that have a formula.
int depth(const std::string& article, int seen = 0) {
  // Ends the recursion if components lead back to an article above them, which the query's filter
  // on direct self-reference does not catch.
  if (seen > 10) return seen;
  int deepest = 0;
  // The row that names the article as its own component is left out, since following it would
  // recurse on the same article; the test below requires such a row to exist.
  auto cursor = data::connection().query(
      "SELECT ARTICULOP FROM POCI WHERE COMPANIA = '01' AND BODEGA = '01' AND TIPO = 'I' AND ARTICULO = '" + article +
      "' AND ARTICULOP <> ARTICULO");
  std::vector<Value> row;
  while (cursor->next(row)) deepest = std::max(deepest, depth(row[0].to_text(), seen + 1));
  // A nested call adds one for the component itself and the outermost adds nothing: for A made of
  // B made of C, C gives 1, B gives 2 and A stays 2.
  return deepest + (seen == 0 ? 0 : 1);
}

TEST_P(CatalogueDemo, ArticlesPricesAndFormulasCoverTheEdgeCases) {
  EXPECT_GT(number("SELECT COUNT(*) FROM ART WHERE COMPANIA = '01' AND BODEGA = '01' AND LENGTH(DESCRIPCION) > 60"), 0);
  EXPECT_GT(number("SELECT COUNT(*) FROM ART WHERE COMPANIA = '01' AND BODEGA = '01' AND NOT EXISTS (SELECT 1 FROM "
                   "ETN WHERE ETN.COMPANIA = ART.COMPANIA AND ETN.BODEGA = ART.BODEGA AND ETN.ESTANTE = ART.ESTANTE)"),
            0)
      << "a shelf ETN lacks";
  EXPECT_EQ(texts("SELECT CODIGO FROM LIP ORDER BY LISTA"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(number("SELECT COUNT(DISTINCT MONEDA_PATRON) FROM RLP"), 2);
  // Exactly one price row names a list that LIP lacks, and the next check wants exactly one whose
  // article ART lacks.
  EXPECT_EQ(number("SELECT COUNT(*) FROM RLP WHERE NOT EXISTS (SELECT 1 FROM LIP WHERE LIP.LISTA = RLP.LISTA)"), 1);
  EXPECT_EQ(number("SELECT COUNT(*) FROM RLP WHERE NOT EXISTS (SELECT 1 FROM ART WHERE ART.COMPANIA = RLP.COMPANIA "
                   "AND ART.BODEGA = RLP.BODEGA AND ART.ARTICULO = RLP.CODIGO_ITEM)"),
            1);
  EXPECT_GT(number("SELECT COUNT(*) FROM RLP WHERE COMPANIA = '01' AND BODEGA = '01'"), 60) << "over pages";

  EXPECT_GE(depth("RON-011"), 4) << "a component tree four levels deep";
  EXPECT_GT(number("SELECT COUNT(*) FROM POCO WHERE TIPO <> 'I'"), 0);
  EXPECT_GT(number("SELECT COUNT(*) FROM POCI WHERE ARTICULOP = ARTICULO AND TIPO = 'I'"), 0) << "a formula in itself";
  // Every component marked "S" has a formula of its own, and every component with one is marked.
  EXPECT_EQ(number("SELECT COUNT(*) FROM POCI WHERE (SUBPRODUCTO = 'S') <> EXISTS (SELECT 1 FROM POCO WHERE "
                   "POCO.COMPANIA = POCI.COMPANIA AND POCO.BODEGA = POCI.BODEGA AND POCO.ARTICULO = POCI.ARTICULOP AND "
                   "POCO.TIPO = 'I')"),
            0);
  // Instructions of several lines, one wider than any box; a picture made now and one missing.
  auto head = rows("SELECT INSTRUCCIONES, IMAGEN FROM POCO WHERE BODEGA = '01' AND ARTICULO = 'RON-011'");
  // Stops here unless there is a single row, because head[0] is read next.
  ASSERT_EQ(head.size(), 1u);
  std::string instructions = head[0][0].to_text();
  EXPECT_GE(std::count(instructions.begin(), instructions.end(), '\r'), 3);
  size_t widest = 0;
  // Measures lines in bytes, stepping over the two-byte break. For "ab\r\ncdef" the widths are 2
  // and 4; the last line ends at size 8, so start becomes 10 and the loop stops.
  for (size_t start = 0, end; start <= instructions.size(); start = end + 2) {
    end = instructions.find("\r\n", start);
    if (end == std::string::npos) end = instructions.size();
    widest = std::max(widest, end - start);
  }
  EXPECT_GT(widest, 120u);
  std::filesystem::path picture = head[0][1].to_text();
  ASSERT_TRUE(std::filesystem::exists(picture)) << picture;
  std::string magic(8, '\0');
  FILE* f = std::fopen(picture.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // A short read is recorded without leaving the test, so the file is still closed.
  EXPECT_EQ(std::fread(magic.data(), 1, 8, f), 8u);
  std::fclose(f);
  // A PNG file's signature has these letters after its first byte.
  EXPECT_EQ(magic.substr(1, 3), "PNG");
  auto missing = texts("SELECT IMAGEN FROM POCO WHERE BODEGA = '01' AND ARTICULO = 'RON-002'");
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(missing[0]));
}

TEST_P(CatalogueDemo, LotsCloseAsTheLotReportsNeed) {
  // Closings of the lot L-RON-001 over its last four periods.
  std::vector<double> closings;
  for (const auto& r : rows("SELECT Q_INICIAL + EXIST FROM SAIL WHERE BODEGA = '01' AND LOTENROINTERNO = 'L-RON-001' "
                            "AND ANO = '2025' AND MES >= '09' ORDER BY MES"))
    closings.push_back(r[0].to_number());
  // Covers a closing above zero, at zero, below zero and recovered. The second period must open at
  // 10 and so carries an EXIST of -10.
  EXPECT_EQ(closings, (std::vector<double>{10, 0, -2, 5}));
  // Each period opens where the one before closed.
  double previous = 0;
  std::string lot;
  for (const auto& r : rows("SELECT BODEGA || '/' || LOTENROINTERNO, Q_INICIAL, EXIST FROM SAIL ORDER BY BODEGA, "
                            "LOTENROINTERNO, ANO, MES")) {
    // A new warehouse and lot pair resets the balance, so a lot's first period must open at 0.
    if (r[0].to_text() != lot) lot = r[0].to_text(), previous = 0;
    EXPECT_NEAR(r[1].to_number(), previous, 1e-9) << lot;
    previous = r[1].to_number() + r[2].to_number();
  }
  // Zero must be reached as well as never exceeded: a lot that stayed negative would fail.
  EXPECT_EQ(number("SELECT MAX(Q_INICIAL + EXIST) FROM SAIL WHERE BODEGA = '01' AND LOTENROINTERNO = 'L-RON-004'"), 0)
      << "a lot never above 0";
  EXPECT_EQ(number("SELECT COUNT(*) FROM ARTL WHERE NOT EXISTS (SELECT 1 FROM LIV WHERE LIV.COMPANIA = ARTL.COMPANIA "
                   "AND LIV.BODEGA = ARTL.BODEGA AND LIV.LOTENROINTERNO = ARTL.LOTENROINTERNO)"),
            1);
  EXPECT_EQ(number("SELECT COUNT(*) FROM LIV WHERE NOT EXISTS (SELECT 1 FROM DTS WHERE DTS.INDICE = LIV.INDICE_UBI2 "
                   "AND DTS.CODIGO = LIV.CODIGO_UBI2)"),
            1)
      << "a storage part DTS lacks";
  EXPECT_EQ(number("SELECT COUNT(*) FROM LIV WHERE NOT EXISTS (SELECT 1 FROM DTS WHERE DTS.INDICE = LIV.INDICE_UBI1 "
                   "AND DTS.CODIGO = LIV.CODIGO_UBI1)"),
            1)
      << "a first storage part DTS lacks";
  EXPECT_EQ(number("SELECT COUNT(DISTINCT ANO) FROM SAIL"), 2);
  // The finished goods' production lines carry lots whose storage place is known.
  EXPECT_GT(number("SELECT COUNT(*) FROM MVM, LIV WHERE MVM.COMPANIA = '01' AND MVM.BODEGA = '05' AND "
                   "MVM.TRANS = '04' AND LIV.COMPANIA = MVM.COMPANIA AND LIV.BODEGA = MVM.BODEGA AND "
                   "LIV.LOTENROINTERNO = MVM.LOTENROINTERNO"),
            100);
  EXPECT_GT(number("SELECT COUNT(*) FROM ARTL WHERE BODEGA = '05'"), 50) << "the lot reports run over pages";
  expect_texts_fit({"POCO", "POCI", "ARTL", "LIV", "SAIL", "MND", "LIP", "RLP", "ART", "DTS"});

  double before = number("SELECT COUNT(*) FROM ARTL");
  create_demo_database(database().url(), 2);
  // With 60 lots before, 5 fixed and 55 ordinary, doubling gives 115, and the growth of 55 equals
  // 60 - 5. Adding a fixed lot to the demo means changing the 5.
  EXPECT_EQ(number("SELECT COUNT(*) FROM ARTL") - before, before - 5) << "the ordinary lots twice, the fixed once";
  expect_texts_fit({"ARTL", "LIV", "SAIL"});
}

INSTANTIATE_TEST_SUITE_P(Engines, CatalogueDemo, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::host
