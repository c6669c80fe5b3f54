// The demo's balances and classifiers hold what the issues reports' edge cases need: every series
// closes where the next period opens, the movement lines add up to each balance's movement, and
// the odd rows (negative stock, zero costs, openings at the skip rule's edge, a second lot, a lower
// case mark, a line of a lot no balance has) are there. Every text fits its field.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/data/database.h"
#include "platform/data/schema.h"
#include "platform/data/test_database.h"
#include "host/demo.h"
#include "host/demo_test_support.h"
#include "platform/runtime/text.h"

namespace dara::host {
namespace {

class IssuesDemo : public testing::DemoTest {};

TEST_P(IssuesDemo, EverySeriesClosesWhereTheNextPeriodOpensAndItsLinesAddUp) {
  // Balances of 01/01 and 01/05, 2024 to 2026, every article every month, but for the packing
  // materials that stop early or resume after a gap (their periods below); the stoppers of 01/01
  // are kept in two places.
  EXPECT_EQ(number("SELECT COUNT(*) FROM SAI WHERE COMPANIA = '01' AND BODEGA = '01'"), 29 * 36 + 9 + 13 + 15);
  EXPECT_EQ(number("SELECT COUNT(*) FROM SAI WHERE COMPANIA = '01' AND BODEGA = '05'"), 28 * 36 + 18 + 14 + 16);
  EXPECT_EQ(number("SELECT COUNT(DISTINCT CNSSAI) FROM SAI"), number("SELECT COUNT(*) FROM SAI"));

  using Series = std::tuple<std::string, std::string, std::string, std::string>;  // warehouse, article, lot, place
  // The series that do not hold every month: their stretches of periods, each from and to inclusive.
  const std::map<std::pair<std::string, std::string>, std::vector<std::pair<std::string, std::string>>> partial = {
      {{"01", "EM-CAJ12"}, {{"202401", "202409"}}},
      {{"05", "EM-CAJ12"}, {{"202401", "202506"}}},
      {{"01", "EM-ESTNV"}, {{"202401", "202501"}, {"202510", "202612"}}},
      {{"05", "EM-ESTNV"}, {{"202401", "202502"}, {"202509", "202612"}}},
  };
  auto months = [](const std::string& from, const std::string& to) {
    std::vector<std::string> out;
    for (int y = std::stoi(from.substr(0, 4)), m = std::stoi(from.substr(4)); y * 100 + m <= std::stoi(to);
         m = m % 12 + 1, y += m == 1 ? 1 : 0)
      out.push_back(std::to_string(y) + (m < 10 ? "0" : "") + std::to_string(m));
    return out;
  };
  std::map<Series, double> closing;
  std::map<Series, std::vector<std::string>> periods;
  int checked = 0;
  for (const auto& r : rows("SELECT BODEGA, ARTICULO, LOTENROINTERNO, UBICACION, ANO, MES, Q_INICIAL, EXIST FROM SAI "
                            "ORDER BY BODEGA, ARTICULO, LOTENROINTERNO, UBICACION, ANO, MES")) {
    Series s{r[0].to_text(), r[1].to_text(), r[2].to_text(), r[3].to_text()};
    // Across a gap too: the stock is carried over unchanged.
    if (auto it = closing.find(s); it != closing.end()) {
      EXPECT_NEAR(r[6].to_number(), it->second, 1e-9) << r[1].to_text() << " " << r[4].to_text() << r[5].to_text();
      ++checked;
    }
    closing[s] = r[6].to_number() + r[7].to_number();
    periods[s].push_back(r[4].to_text() + r[5].to_text());
  }
  size_t rows_seen = 0;
  for (const auto& [s, held] : periods) {
    rows_seen += held.size();
    std::vector<std::string> expected;
    auto it = partial.find({std::get<0>(s), std::get<1>(s)});
    for (auto [from, to] : it == partial.end() ? std::vector<std::pair<std::string, std::string>>{{"202401", "202612"}}
                                               : it->second)
      for (const std::string& p : months(from, to)) expected.push_back(p);
    EXPECT_EQ(held, expected) << std::get<0>(s) << " " << std::get<1>(s) << " " << std::get<3>(s);
  }
  EXPECT_EQ(checked, static_cast<int>(rows_seen - periods.size()));
  EXPECT_EQ(periods.size(), 27u + 28 + 6) << "and six of the packing materials";

  // Every balance's movement is its matching lines' entries ("DB" in any case) less the others,
  // matched on every column the summing statement compares.
  auto sums = rows(
      "SELECT SAI.CNSSAI, SAI.EXIST, SUM(CASE WHEN UPPER(MVM.DB_CR) = 'DB' THEN MVM.Q_MVMES ELSE -MVM.Q_MVMES END) "
      "FROM SAI LEFT JOIN MVM ON MVM.COMPANIA = SAI.COMPANIA AND MVM.BODEGA = SAI.BODEGA AND MVM.ANO = SAI.ANO "
      "AND MVM.MES = SAI.MES AND MVM.ARTICULO = SAI.ARTICULO AND MVM.UBICACION = SAI.UBICACION AND "
      "MVM.CCOSTO = SAI.CCOSTO AND MVM.AREA = SAI.AREA AND MVM.DEPTO = SAI.DPTO AND MVM.GRUPO = SAI.GRUPO AND "
      "MVM.SUBGRUPO = SAI.SUBGRUPO AND MVM.SECCION = SAI.SECCION AND MVM.SUCURSAL = SAI.SUC_CIA AND "
      "MVM.LOTENROINTERNO = SAI.LOTENROINTERNO GROUP BY SAI.CNSSAI, SAI.EXIST");
  ASSERT_EQ(sums.size(), 1980u + 157);
  for (const auto& r : sums) EXPECT_NEAR(r[1].to_number(), r[2].to_number(), 1e-6) << "balance " << r[0].to_text();
}

TEST_P(IssuesDemo, TheEdgeCasesOfTheReportsAreThere) {
  // The balance the reports' example line comes from.
  auto example = rows(
      "SELECT Q_INICIAL, EXIST, COSTO_I, COSTO, UBICACION FROM SAI WHERE BODEGA = '01' AND ARTICULO = 'RON-001' "
      "AND ANO = '2024' AND MES = '01'");
  ASSERT_EQ(example.size(), 1u);
  EXPECT_EQ(example[0][0].to_number(), 250);
  EXPECT_EQ(example[0][1].to_number(), -25);
  EXPECT_EQ(example[0][2].to_number(), 8.5);
  EXPECT_EQ(example[0][3].to_number(), 9.25);
  EXPECT_EQ(example[0][4].to_text(), "N1");

  // Marks: a lower-case "db" and a blank one, each as the text stored.
  bool lower_db = false;
  for (const auto& r : rows("SELECT DB_CR FROM MVM")) lower_db = lower_db || r[0].to_text() == "db";
  EXPECT_TRUE(lower_db);
  EXPECT_EQ(number("SELECT COUNT(*) FROM MVM WHERE DB_CR = ''"), 1);
  // A line whose lot no balance has.
  EXPECT_EQ(number("SELECT COUNT(*) FROM MVM WHERE NOT EXISTS (SELECT 1 FROM SAI WHERE SAI.COMPANIA = MVM.COMPANIA "
                   "AND SAI.BODEGA = MVM.BODEGA AND SAI.ARTICULO = MVM.ARTICULO AND "
                   "SAI.LOTENROINTERNO = MVM.LOTENROINTERNO)"),
            1);
  // Two balance rows of one article in one period (two lots), in the example's period range.
  EXPECT_EQ(number("SELECT COUNT(*) FROM SAI WHERE BODEGA = '05' AND ARTICULO = 'RON-001' AND ANO = '2024' AND MES = '02'"),
            2);

  struct Count {
    const char* what;
    const char* where;
  };
  for (const Count& c : {
           Count{"a stock below zero", "Q_INICIAL + EXIST < 0"},
           Count{"a period without cost valued at the opening cost", "COSTO = 0 AND COSTO_I > 0"},
           Count{"no cost at all", "COSTO = 0 AND COSTO_I = 0"},
           Count{"an opening the skip rule drops", "Q_INICIAL = 0.004 AND EXIST = 0"},
           Count{"an opening the skip rule keeps", "Q_INICIAL = 0.005 AND EXIST = 0"},
           Count{"a blank location", "UBICACION = ''"},
           Count{"a branch, whose code table the directory lacks", "SUC_CIA > ''"},
       }) {
    EXPECT_GT(number(std::string("SELECT COUNT(*) FROM SAI WHERE ") + c.where), 0) << c.what;
  }
  // Entries 10 and exits 10 on an opening of 0.
  EXPECT_GT(number("SELECT COUNT(*) FROM SAI WHERE Q_INICIAL = 0 AND EXIST = 0 AND EXISTS (SELECT 1 FROM MVM WHERE "
                   "MVM.BODEGA = SAI.BODEGA AND MVM.ARTICULO = SAI.ARTICULO AND MVM.ANO = SAI.ANO AND "
                   "MVM.MES = SAI.MES AND MVM.Q_MVMES > 0)"),
            0);

  // The window's example filter gives rows over several warehouses, groups and locations.
  std::string in_range =
      " FROM SAI, ART WHERE SAI.COMPANIA = ART.COMPANIA AND SAI.BODEGA = ART.BODEGA AND SAI.ARTICULO = ART.ARTICULO "
      "AND ART.COMPANIA = '01' AND ART.BODEGA >= '01' AND ART.BODEGA <= '05' AND ART.ARTICULO >= 'A' AND "
      "ART.ARTICULO <= 'Z' AND SAI.ANO || SAI.MES >= '202401' AND SAI.ANO || SAI.MES <= '202403'";
  EXPECT_GE(number("SELECT COUNT(*)" + in_range), 150);
  EXPECT_GE(number("SELECT COUNT(DISTINCT ART.GRUPOART)" + in_range), 4);
  EXPECT_GE(number("SELECT COUNT(DISTINCT SAI.UBICACION)" + in_range), 3);
  EXPECT_GE(rows("SELECT DISTINCT SAI.BODEGA, SAI.ARTICULO" + in_range).size(), 50u) << "summary lines";
}

TEST_P(IssuesDemo, ClassifiersCodeTablesAndStoredVariables) {
  EXPECT_EQ(number("SELECT COUNT(*) FROM ART WHERE COMPANIA = '01' AND (GRUPOART = '' OR SUBGRUPOART = '' OR "
                   "SINONIMO = '' OR ESTANTE = '' OR MARCA = '' OR PRESENTACION = '')"),
            0);
  // Every class, sub-group and shelf exists; one group does not (its description is a lone ",").
  EXPECT_EQ(number("SELECT COUNT(*) FROM ART WHERE COMPANIA = '01' AND NOT EXISTS (SELECT 1 FROM GSI WHERE "
                   "GSI.COMPANIA = ART.COMPANIA AND GSI.BODEGA = ART.BODEGA AND GSI.SINONIMO = ART.SINONIMO)"),
            0);
  EXPECT_EQ(number("SELECT COUNT(*) FROM ART WHERE NOT EXISTS (SELECT 1 FROM ASBG WHERE "
                   "ASBG.SUBGRUPOART = ART.SUBGRUPOART)"),
            0);
  // But for the catalogue's one article on a shelf ETN lacks.
  EXPECT_EQ(number("SELECT COUNT(*) FROM ART WHERE NOT EXISTS (SELECT 1 FROM ETN WHERE ETN.COMPANIA = ART.COMPANIA "
                   "AND ETN.BODEGA = ART.BODEGA AND ETN.ESTANTE = ART.ESTANTE) AND ART.ARTICULO <> 'WHI-002'"),
            0);
  std::set<std::string> missing_groups;
  for (const auto& r : rows("SELECT DISTINCT GRUPOART FROM ART WHERE NOT EXISTS (SELECT 1 FROM GRA WHERE "
                            "GRA.GRUPOART = ART.GRUPOART)"))
    missing_groups.insert(r[0].to_text());
  EXPECT_EQ(missing_groups, (std::set<std::string>{"ETQ"}));

  // The company's classifiers: by its table's name in the directory (none for SUCURSAL), its
  // codes per company or shared, and whether balances hold values of it.
  struct Classifier {
    const char* id;
    const char* name;  // "" when the directory lacks it
    int per_company;
    bool used;  // by the company's balances
  };
  const char* columns[][2] = {{"UBICACION", "UBICACION"}, {"CCOSTO", "CCOSTO"}, {"AREA", "AREA"},
                              {"LOTENROINTERNO", "LOTENROINTERNO"}, {"SUCURSAL", "SUC_CIA"}, {"NIVEL", "NIVEL"}};
  auto column_of = [&](std::string_view id) -> std::string {
    for (auto& c : columns)
      if (id == c[0]) return c[1];
    return "";
  };
  std::vector<std::string> ids;
  for (const auto& r : rows("SELECT INDICE FROM TRC WHERE COMPANIA = '01' ORDER BY INDICE")) ids.push_back(r[0].to_text());
  EXPECT_EQ(ids, (std::vector<std::string>{"AREA", "CCOSTO", "LOTENROINTERNO", "NIVEL", "PROYECTO", "SUCURSAL", "UBICACION"}));
  for (const Classifier& c : {Classifier{"UBICACION", "Ubicacion", 0, true}, Classifier{"CCOSTO", "Ccosto", 1, true},
                              Classifier{"AREA", "Area", 0, true}, Classifier{"LOTENROINTERNO", "LOTENROINTERNO", 0, true},
                              Classifier{"SUCURSAL", "", 0, true}, Classifier{"NIVEL", "Nivel", 0, false}}) {
    auto dtr = rows(std::string("SELECT NOMBRE, IND_COMPANIA FROM DTR WHERE INDICE = '") + c.id + "'");
    if (*c.name == 0) {
      EXPECT_TRUE(dtr.empty()) << c.id;
    } else {
      ASSERT_EQ(dtr.size(), 1u) << c.id;
      EXPECT_EQ(dtr[0][0].to_text(), c.name);
      EXPECT_EQ(dtr[0][1].to_int(), c.per_company) << c.id;
    }
    EXPECT_EQ(number("SELECT COUNT(*) FROM SAI WHERE COMPANIA = '01' AND " + column_of(c.id) + " > ''") > 0, c.used)
        << c.id;
  }
  EXPECT_GT(number("SELECT COUNT(*) FROM DTS WHERE INDICE = 'Ubicacion' AND CODIGO = 'N1'"), 0);
  EXPECT_GT(number("SELECT COUNT(*) FROM DTX WHERE INDICE = 'Ccosto' AND COMPANIA = '01' AND CODIGO = '100'"), 0);
  EXPECT_EQ(number("SELECT COUNT(*) FROM DTX WHERE INDICE = 'Ccosto' AND COMPANIA = '01' AND CODIGO = '900'"), 0);

  std::vector<std::pair<std::string, int64_t>> priorities;
  for (const auto& r : rows("SELECT INDICE, PRIORIDAD FROM TRCP WHERE COMPANIA = '01' ORDER BY INDICE"))
    priorities.emplace_back(r[0].to_text(), r[1].to_int());
  EXPECT_EQ(priorities, (std::vector<std::pair<std::string, int64_t>>{{"CCOSTO", 1}, {"UBICACION", 2}}));
  for (auto [id, value] : {std::pair{"Dara4:VerTRCP", "1"}, {"Tge:PafIDNAVEGACION", "GUIA"}}) {
    auto v = rows(std::string("SELECT VALOR FROM VSV WHERE IDVARIABLE = '") + id + "'");
    ASSERT_EQ(v.size(), 1u) << id;
    EXPECT_EQ(v[0][0].to_text(), value);
  }
}

TEST_P(IssuesDemo, EveryTextFitsItsFieldAndTheScaleAddsBalances) {
  auto check_fit = [] {
    expect_texts_fit({"SAI", "MVM", "ART", "DTS", "DTX", "DTR", "TRC", "TRCP", "GRA", "GSI", "ASBG", "VSV"});
  };
  check_fit();
  double before = number("SELECT SUM(Q_INICIAL) FROM SAI");
  create_demo_database(database().url(), 1);
  EXPECT_EQ(number("SELECT SUM(Q_INICIAL) FROM SAI"), before) << "the same data every time";
  EXPECT_EQ(number("SELECT COUNT(*) FROM SAI"), 1980 + 157);

  create_demo_database(database().url(), 3);
  EXPECT_EQ(number("SELECT COUNT(*) FROM SAI"), 1980 + 157 + 40 * 2 * 36);
  EXPECT_EQ(number("SELECT COUNT(*) FROM SAI, ART WHERE SAI.COMPANIA = ART.COMPANIA AND SAI.BODEGA = ART.BODEGA "
                   "AND SAI.ARTICULO = ART.ARTICULO"),
            1980 + 157 + 40 * 2 * 36)
      << "every load-test balance has its article";
  check_fit();
}

INSTANTIATE_TEST_SUITE_P(Engines, IssuesDemo, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::host
