// The demo's requests hold what the dispatch papers' edge cases need and fit their fields.
#include <set>

#include "host/demo_test_support.h"

namespace dara::host {
namespace {

class DispatchDemo : public testing::DemoTest {};

TEST_P(DispatchDemo, RequestsLinesAndAdditionalDataCoverTheEdgeCases) {
  // Every request state and every line state, in the plant.
  EXPECT_EQ(texts("SELECT DISTINCT TRAMITE FROM PAF WHERE COMPANIA = '01' AND BODEGA = '01' ORDER BY TRAMITE"),
            (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(texts("SELECT DISTINCT ESTADO FROM PAFD ORDER BY ESTADO"),
            (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  // Every waybill class, a blank one and a lower-case "r" (the comparison ignores case, so the
  // class is read back by its bytes).
  std::set<std::string> classes;
  for (const auto& r : rows("SELECT CLASETORNAGUIA FROM PAF")) classes.insert(r[0].to_text());
  EXPECT_EQ(classes, (std::set<std::string>{"", "M", "R", "T", "r"}));
  // An order split over two requests.
  EXPECT_GT(number("SELECT COUNT(*) FROM (SELECT PEDIDO FROM PAF GROUP BY PEDIDO HAVING COUNT(*) = 2) X"), 0);
  // A request without lines; a line without conversion; a line of a missing article.
  EXPECT_EQ(number("SELECT COUNT(*) FROM PAFD WHERE CNSPAF = 'X-000002'"), 0);
  EXPECT_EQ(number("SELECT COUNT(*) FROM PAFD WHERE CNSPAF = 'X-000003' AND NOT EXISTS (SELECT 1 FROM UNC WHERE "
                   "UNC.COMPANIA = '01' AND UNC.BODEGA = '01' AND UNC.UND = 'BOT' AND UNC.UNDCIAL = PAFD.UNDCIAL)"),
            1)
      << "a line without conversion";
  EXPECT_EQ(number("SELECT COUNT(*) FROM ART WHERE ARTICULO = 'ZZ99'"), 0);
  EXPECT_GT(number("SELECT COUNT(*) FROM PAFD WHERE ARTICULO = 'ZZ99'"), 0);
  // Cancelled guides around the text range 5 to 6, repeated ones, one of another company.
  EXPECT_EQ(texts("SELECT IDNAVEGACION FROM PAF WHERE TRAMITE = '3' AND COMPANIA = '01' AND CNSPAF LIKE 'X-%' "
                  "ORDER BY CNSPAF"),
            (std::vector<std::string>{"49", "50", "5999", "5200", "5200", "5300", "5300"}));
  EXPECT_EQ(number("SELECT COUNT(*) FROM PAF WHERE TRAMITE = '3' AND COMPANIA = '02'"), 1);
  // The guides G0100 to G0200: two of the plant to print, one cancelled, one of another company,
  // one of another warehouse.
  EXPECT_EQ(texts("SELECT COMPANIA || '/' || BODEGA || '/' || TRAMITE FROM PAF WHERE IDNAVEGACION BETWEEN 'G0100' AND "
                  "'G0200' ORDER BY CNSPAF"),
            (std::vector<std::string>{"01/01/1", "01/01/4", "01/01/3", "02/01/1", "01/02/1"}));
  // Guides 30 and 1500 around the text range 100 to 200.
  EXPECT_EQ(number("SELECT COUNT(*) FROM PAF WHERE IDNAVEGACION IN ('30', '1500')"), 2);
  // The load-control sheet's picking lines: 96, 130 and 20 of an article of 48 a pallet, 30 of
  // one without a pallet size; the box is 12.
  EXPECT_EQ(texts("SELECT PAFM.CANTIDAD FROM PAFM WHERE CNSPAF = 'X-000001' AND ARTICULO = 'WHI-001' ORDER BY UBICACION"),
            (std::vector<std::string>{"96", "130", "20"}));
  EXPECT_EQ(texts("SELECT UND_EPQ FROM ART WHERE COMPANIA = '01' AND BODEGA = '01' AND ARTICULO IN ('WHI-001', "
                  "'WHI-002') ORDER BY ARTICULO"),
            (std::vector<std::string>{"48", ""}));
  EXPECT_EQ(number("SELECT FACTOR FROM UNC WHERE COMPANIA = '01' AND BODEGA = '01' AND UND = 'BOT' AND UNDCIAL = 'CJ12'"),
            12);
  EXPECT_EQ(number("SELECT COUNT(*) FROM PAFM, PAF WHERE PAFM.CNSPAF = PAF.CNSPAF AND PAF.TRAMITE NOT IN ('2', '5')"), 0);

  // Additional data: observations of one, three and seven lines; a guide without a row; the
  // distributors' names under "Vehic".
  std::set<size_t> line_counts;
  for (const auto& r : rows("SELECT OBSERVACIONES FROM WAD WHERE TIPO = 'GUIA'")) {
    std::string text = r[0].to_text();
    size_t breaks = 0;
    for (size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2)) ++breaks;
    line_counts.insert(breaks + 1);
  }
  EXPECT_EQ(line_counts, (std::set<size_t>{1, 3, 7}));
  EXPECT_GT(number("SELECT COUNT(*) FROM PAF WHERE NOT EXISTS (SELECT 1 FROM WAD WHERE WAD.TIPO = 'GUIA' AND "
                   "WAD.LLAVE = PAF.IDNAVEGACION)"),
            0);
  EXPECT_EQ(number("SELECT COUNT(*) FROM WAD WHERE TIPO = 'Vehic' AND CAMPO_4 > '' AND LLAVE IN (SELECT IDCONTRATANTE "
                   "FROM PAF)"),
            4);
  // The distributor list reads the names under the guide numbers: most guides have one, some none.
  EXPECT_GT(number("SELECT COUNT(*) FROM WAD WHERE TIPO = 'Vehic' AND LLAVE IN (SELECT IDNAVEGACION FROM PAF)"), 0);
  EXPECT_GT(number("SELECT COUNT(*) FROM PAF WHERE NOT EXISTS (SELECT 1 FROM WAD WHERE WAD.TIPO = 'Vehic' AND "
                   "WAD.LLAVE = PAF.IDNAVEGACION)"),
            0);
  for (const char* id : {"ORIGEN:RAZON_SOCIAL", "ORIGEN:NIT", "ORIGEN:DIR_BODEGA", "Tge:PafIDNAVEGACION"})
    EXPECT_EQ(number(std::string("SELECT COUNT(*) FROM VSV WHERE IDVARIABLE = '") + id + "' AND VALOR > ''"), 1) << id;
  // Enough requests of one distributor to run past a page.
  EXPECT_GE(number("SELECT COUNT(*) FROM PAF WHERE IDCONTRATANTE = '800123456'"), 15);
}

TEST_P(DispatchDemo, EveryTextFitsAndTheScaleAddsRequests) {
  expect_texts_fit({"PAF", "PAFD", "PAFM", "WAD", "ART", "VSV"});
  double before = number("SELECT COUNT(*) FROM PAF");
  create_demo_database(database().url(), 2);
  EXPECT_EQ(number("SELECT COUNT(*) FROM PAF") - before, 60);
  expect_texts_fit({"PAF", "PAFD", "PAFM", "WAD"});
}

INSTANTIATE_TEST_SUITE_P(Engines, DispatchDemo, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::host
