// The demo's stock points and processes hold what the stock-control reports' edge cases need.
#include "host/demo_test_support.h"

namespace dara::host {
namespace {

class StockDemo : public testing::DemoTest {};

TEST_P(StockDemo, StockPointsAndProcessesCoverTheEdgeCases) {
  EXPECT_GT(number("SELECT COUNT(*) FROM ART WHERE COMPANIA = '01' AND BODEGA = '01' AND TIPO_CTL = 'R'"), 0);
  EXPECT_GT(number("SELECT COUNT(*) FROM ART WHERE COMPANIA = '01' AND BODEGA = '01' AND TIPO_CTL = 'M'"), 0);
  EXPECT_GT(number("SELECT COUNT(*) FROM ART WHERE COMPANIA = '01' AND Q_MAXIMO = 0 AND ARTICULO = 'RON-006'"), 0);
  // RON-001 of the plant opens January 2024 exactly at its reorder point.
  EXPECT_EQ(number("SELECT COUNT(*) FROM ART, SAI WHERE ART.COMPANIA = SAI.COMPANIA AND ART.BODEGA = SAI.BODEGA AND "
                   "ART.ARTICULO = SAI.ARTICULO AND SAI.ANO = '2024' AND SAI.MES = '01' AND ART.ARTICULO = 'RON-001' "
                   "AND ART.BODEGA = '01' AND SAI.Q_INICIAL = ART.Q_ROP"),
            1);
  // A process with several location rows, one with a lot, an article without processes, an
  // article of several processes.
  EXPECT_EQ(number("SELECT COUNT(*) FROM PORE WHERE COMPANIA = '01' AND BODEGA = '01' AND PROCESO = 'P1'"), 2);
  EXPECT_EQ(number("SELECT COUNT(*) FROM PORE WHERE LOTENROINTERNO > ''"), 1);
  EXPECT_EQ(number("SELECT COUNT(*) FROM PORA WHERE ARTICULO = 'RON-012'"), 0);
  EXPECT_EQ(texts("SELECT PROCESO FROM PORA WHERE COMPANIA = '01' AND BODEGA = '01' AND ARTICULO = 'RON-001' "
                  "ORDER BY PROCESO"),
            (std::vector<std::string>{"P1", "P3"}));
  EXPECT_EQ(number("SELECT COUNT(*) FROM PORA WHERE NOT EXISTS (SELECT 1 FROM PORE WHERE PORE.COMPANIA = "
                   "PORA.COMPANIA AND PORE.BODEGA = PORA.BODEGA AND PORE.PROCESO = PORA.PROCESO)"),
            0);
  // The second grouping pair, blank for some articles; a "T" grouping for consumption.
  EXPECT_GT(number("SELECT COUNT(*) FROM ART WHERE COMPANIA = '01' AND GRUPO = ''"), 0);
  EXPECT_GT(number("SELECT COUNT(*) FROM ART WHERE COMPANIA = '01' AND GRUPO = 'G1'"), 0);
  EXPECT_GT(number("SELECT COUNT(*) FROM AAT WHERE COMPANIA = '01' AND BODEGA = '01' AND TIPO = 'T'"), 0);
  // The consumption family's code tables by their directory names; one group code has no row.
  EXPECT_EQ(texts("SELECT NOMBRE FROM DTR WHERE INDICE IN ('Grupos', 'SubGrupos') ORDER BY INDICE"),
            (std::vector<std::string>{"Grupos", "SubGrupos"}));
  EXPECT_EQ(texts("SELECT DISTINCT ART.GRUPO FROM ART WHERE ART.COMPANIA = '01' AND ART.GRUPO > '' AND NOT EXISTS "
                  "(SELECT 1 FROM DTS WHERE DTS.INDICE = 'Grupos' AND DTS.CODIGO = ART.GRUPO)"),
            (std::vector<std::string>{"G3"}));
  EXPECT_EQ(number("SELECT COUNT(*) FROM ART WHERE ART.COMPANIA = '01' AND ART.SUBGRUPO > '' AND NOT EXISTS "
                   "(SELECT 1 FROM DTS WHERE DTS.INDICE = 'SubGrupos' AND DTS.CODIGO = ART.SUBGRUPO)"),
            0);
  expect_texts_fit({"ART", "PORA", "PORE", "DTR", "DTS"});
}

INSTANTIATE_TEST_SUITE_P(Engines, StockDemo, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::host
