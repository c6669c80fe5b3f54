// The inventory functions on both engines: the stock of an article at a period within a location
// group and the balance row it leaves, the consumption of a grouping of transaction types between
// two periods, and the component tree of a formula.
#include "platform/suite/guntfi/guntfi.h"

#include <gtest/gtest.h>

#include "platform/data/database.h"
#include "platform/data/record.h"
#include "platform/data/test_database.h"
#include "platform/runtime/trace.h"
#include "platform/suite/zb55/zb55.h"

namespace dara::guntfi {
namespace {

class InventoryFunctions : public data::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    zb55::GLO_CIAUSR.set(Value("01"));
    zb55::GLO_BODEGA.set(Value("01"));
    data::connection().execute_script(
        // Balances of RON-001 in 01/01: two location rows in 2024-03, one in 2024-01, none in
        // 2024-02; another company's and another warehouse's rows; a later period.
        "INSERT INTO SAI (CNSSAI, COMPANIA, BODEGA, ANO, MES, ARTICULO, Q_INICIAL, EXIST, UBICACION, CCOSTO, "
        "SUC_CIA, LOTENROINTERNO) VALUES "
        "(11, '01', '01', '2024', '03', 'RON-001', 100, -30, 'N1', '100', 'CALI', 'L-1'),"
        "(10, '01', '01', '2024', '03', 'RON-001', 50, 5, 'N2', '100', 'YUMBO', ''),"
        "(5, '01', '01', '2024', '01', 'RON-001', 20, -25, 'N1', '200', 'CALI', ''),"
        "(30, '01', '01', '2024', '04', 'RON-001', 1, 1, 'N1', '100', 'CALI', ''),"
        "(40, '02', '01', '2024', '03', 'RON-001', 999, 0, 'N1', '100', 'CALI', ''),"
        "(41, '01', '05', '2024', '03', 'RON-001', 999, 0, 'N1', '100', 'CALI', '');"
        // Movement lines and two groupings of transaction types.
        "INSERT INTO MVM (CNS, COMPANIA, BODEGA, ANO, MES, CNSMVI, TRANS, ARTICULO, Q_MVMES, COSTO_TOTAL) VALUES "
        "(1, '01', '01', '2023', '12', 1, '06', 'MP-MIEL', 1000, 1) ,"
        "(2, '01', '01', '2024', '01', 2, '06', 'MP-MIEL', 10, 6.5),"
        "(3, '01', '01', '2024', '02', 3, '06', 'MP-MIEL', 20, 13),"
        "(4, '01', '01', '2024', '02', 4, '05', 'MP-MIEL', 4, 2.6),"
        "(5, '01', '01', '2024', '03', 5, '01', 'MP-MIEL', 500, 300),"
        "(6, '01', '01', '2024', '12', 6, '06', 'MP-MIEL', 7, 4),"
        "(7, '01', '01', '2025', '01', 7, '06', 'MP-MIEL', 1000, 1),"
        "(8, '02', '01', '2024', '02', 8, '06', 'MP-MIEL', 1000, 1),"
        "(9, '01', '01', '2024', '02', 9, '06', 'RON-001', 1000, 1);"
        "INSERT INTO AAT (COMPANIA, BODEGA, AGRUPACION, DESCRIPCION, TIPO) VALUES "
        "('01', '01', 'CON', 'Consumos', 'T'), ('01', '01', 'ART', 'Articulos', 'A');"
        "INSERT INTO AAI (COMPANIA, BODEGA, AGRUPACION, REFERENCIA, SIGNO) VALUES "
        "('01', '01', 'CON', '06', '+'), ('01', '01', 'CON', '05', '-'), ('01', '01', 'ART', '06', '+');"
        // Formulas: A <- B (S), C; B <- D (S), A (a loop back); D <- E; kind "E" of A is not walked;
        // another warehouse's formula of B is not read.
        "INSERT INTO POCI (COMPANIA, BODEGA, ARTICULO, TIPO, SUBPRODUCTO, ARTICULOP, CANTIDAD, UNIDAD) VALUES "
        "('01', '01', 'A', 'I', 'S', 'C', 2, 'KG'), ('01', '01', 'A', 'I', 'S', 'B', 1.5, 'LT'),"
        "('01', '01', 'B', 'I', 'S', 'D', 3, 'UND'), ('01', '01', 'B', 'I', 'S', 'A', 0.25, 'LT'),"
        "('01', '01', 'D', 'I', '', 'E', 4, 'BOT'),"
        "('01', '01', 'A', 'E', '', 'Z', 9, 'UND'), ('01', '05', 'B', 'I', '', 'Y', 9, 'UND');");
  }
};

TEST_P(InventoryFunctions, StockIsTheLatestMatchingPeriodUpToTheOneAsked) {
  struct Case {
    const char* year;
    const char* month;
    LocationGroup where;
    double stock;
    int64_t row_left;  // CNSSAI in the SAI buffer, 0 when cleared
  };
  LocationGroup none, nave1, yumbo, lot, cost200;
  nave1.UBICACION = "N1";
  yumbo.SUCURSAL = "YUMBO";
  lot.LOTENROINTERNO = "L-1";
  cost200.CCOSTO = "200";
  const Case cases[] = {
      {"2024", "03", none, 125, 10},   // both rows of the period; the lowest CNSSAI is left
      {"2024", "3", none, 125, 10},    // a month without its leading zero
      {"2024", "02", none, -5, 5},     // no balance in February: January's, below zero
      {"2024", "03", nave1, 70, 11},   // one location
      {"2024", "03", yumbo, 55, 10},   // the branch is the balance's SUC_CIA
      {"2024", "03", lot, 70, 11},
      {"2024", "03", cost200, -5, 5},  // no March row of that cost centre: January's
      {"2023", "12", none, 0, 0},      // nothing up to then: 0 and a cleared buffer
  };
  for (const Case& c : cases) {
    data::buffer("SAI").set("CNSSAI", Value(int64_t{77}));
    EXPECT_DOUBLE_EQ(VEREXIST("01", "RON-001", c.year, c.month, c.where, 2, 0, 1), c.stock) << c.year << c.month;
    EXPECT_EQ(data::buffer("SAI").integer("CNSSAI"), c.row_left) << c.year << c.month;
  }
  EXPECT_EQ(data::buffer("SAI").text("ANO"), "") << "cleared";
  VEREXIST("01", "RON-001", "2024", "02", none);
  EXPECT_EQ(data::buffer("SAI").text("MES"), "01") << "the row of the period found";
  EXPECT_DOUBLE_EQ(data::buffer("SAI").number("Q_INICIAL"), 20);
}

TEST_P(InventoryFunctions, ConsumptionSumsTheGroupingsTypesWithTheirSigns) {
  struct Case {
    const char* grouping;
    const char* from_year;
    const char* from_month;
    const char* to_year;
    const char* to_month;
    const char* kind;
    double result;
  };
  const Case cases[] = {
      {"CON", "2024", "1", "2024", "12", "C", 10 + 20 - 4 + 7},  // type 05 subtracts; 01 is not in it
      {"CON", "2024", "1", "2024", "12", "V", 6.5 + 13 - 2.6 + 4},
      {"CON", "2024", "2", "2024", "2", "C", 16},                // one month, both bounds included
      {"con", "2024", "02", "2024", "02", "c", 16},
      {"CON", "2024", "3", "2024", "11", "C", 0},                // nothing of its types then
      {"ART", "2024", "1", "2024", "12", "C", 0},                // a grouping of articles
      {"NADA", "2024", "1", "2024", "12", "C", 0},               // unknown
      {"CON", "2024", "1", "2024", "12", "X", 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(OCONSUMO("01", "MP-MIEL", c.grouping, c.from_year, c.from_month, c.to_year, c.to_month, "UNICO", c.kind),
                c.result, 1e-9)
        << c.grouping << " " << c.from_month << "-" << c.to_month << " " << c.kind;
}

TEST_P(InventoryFunctions, TheComponentTreeIsDepthFirstInCodeOrderAndStopsAtLoops) {
  std::vector<FormulaLine> work{FormulaLine{}};
  zb55::GLO_QPOCI.clear_buffer();
  zb55::GLO_QPOCI.add();  // a previous tree's entry
  trace::keep_in_memory(true);
  trace::clear();
  OBSCTREEART("A", work);
  std::vector<std::tuple<std::string, int64_t, double, std::string>> tree;
  for (size_t i = 1; zb55::GLO_QPOCI.get(i); ++i)
    tree.emplace_back(zb55::GLO_QPOCI["CODIGO"].text(), zb55::GLO_QPOCI["PRIORIDAD"].integer(),
                      zb55::GLO_QPOCI["CANTIDAD"].real(), zb55::GLO_QPOCI["UNIDAD"].text());
  using Node = std::tuple<std::string, int64_t, double, std::string>;
  EXPECT_EQ(tree, (std::vector<Node>{{"B", 1, 1.5, "LT"},
                                     {"A", 2, 0.25, "LT"},  // back to the article: listed, not expanded
                                     {"D", 2, 3, "UND"},
                                     {"E", 3, 4, "BOT"},
                                     {"C", 1, 2, "KG"}}));
  EXPECT_TRUE(work.empty());
  auto calls = trace::events("call");
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back()["name"], "OBSCTREEART");
  trace::keep_in_memory(false);

  OBSCTREEART("E", work);
  EXPECT_EQ(zb55::GLO_QPOCI.count(), 0u) << "an article without a formula has an empty tree";
  zb55::GLO_BODEGA.set(Value("05"));
  OBSCTREEART("B", work);
  ASSERT_EQ(zb55::GLO_QPOCI.count(), 1u) << "the user's warehouse's formula";
  zb55::GLO_QPOCI.get(1);
  EXPECT_EQ(zb55::GLO_QPOCI["CODIGO"].text(), "Y");
}

INSTANTIATE_TEST_SUITE_P(Engines, InventoryFunctions, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::guntfi
