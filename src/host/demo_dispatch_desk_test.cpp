// The dispatch desk's demo requests hold what the load-control sheet and the pending requests
// need, and read alike on every engine.
#include "host/demo_test_support.h"

namespace dara::host {
namespace {

class DispatchDeskDemo : public testing::DemoTest {};

TEST_P(DispatchDeskDemo, RequestsPackingAndPendingLinesCoverTheEdgeCases) {
  // Each consecutive goes with its order number, stored in that order, in the finished goods
  // warehouse (or in another store, for the cases of another company or warehouse).
  std::vector<std::string> orders = texts("SELECT PEDIDO FROM PAF WHERE CNSPAF LIKE 'D-%' ORDER BY CNSPAF");
  std::vector<std::string> numbers = texts("SELECT CNSPAF FROM PAF WHERE CNSPAF LIKE 'D-%' ORDER BY CNSPAF");
  ASSERT_EQ(orders.size(), numbers.size());
  for (size_t i = 0; i < numbers.size(); ++i)
    if (numbers[i] != "D-000090") {
      EXPECT_EQ(orders[i].substr(4), numbers[i].substr(6)) << numbers[i];
    }
  EXPECT_EQ(number("SELECT COUNT(*) FROM PAF WHERE CNSPAF LIKE 'D-%' AND NOT (COMPANIA = '01' AND BODEGA = '05')"), 4);
  // Packing numbers: 48 a pallet and 12 a box, a box without a pallet, a pallet size with a letter,
  // none at all; every desk article classified as the warehouse's others are.
  EXPECT_EQ(texts("SELECT UND_EPQ FROM ART WHERE COMPANIA = '01' AND BODEGA = '05' AND ARTICULO LIKE 'DSP-%' ORDER BY "
                  "ARTICULO"),
            (std::vector<std::string>{"", "", "48", "48X"}));
  EXPECT_EQ(number("SELECT COUNT(*) FROM ART WHERE ARTICULO LIKE 'DSP-%' AND (GRUPOART = '' OR MARCA = '' OR "
                   "SINONIMO = '' OR ESTANTE = '' OR SUBGRUPOART = '')"),
            0);
  EXPECT_EQ(texts("SELECT PAFM.CANTIDAD FROM PAFM WHERE CNSPAF = 'D-000086' AND ARTICULO = 'DSP-048' ORDER BY UBICACION"),
            (std::vector<std::string>{"96", "130", "20"}));
  // The long pending request's lines run past a page; its two requests share a guide number.
  EXPECT_EQ(number("SELECT COUNT(*) FROM PAFD WHERE CNSPAF = 'D-000060' AND ESTADO = '2'"), 44);
  EXPECT_EQ(number("SELECT COUNT(*) FROM PAF WHERE IDNAVEGACION = 'G0711'"), 2);
  EXPECT_EQ(number("SELECT COUNT(*) FROM WAD WHERE TIPO = 'GUIA' AND LLAVE = 'G0717'"), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, DispatchDeskDemo, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::host
