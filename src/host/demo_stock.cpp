// The demo data of the stock control: the stock points of the articles of the plant (01/01) and
// the finished goods (01/05), the processes of the plant with the locations and classification
// values they take stock from, and which processes use which article.
//
// The edge cases are there on purpose: articles controlled by their reorder point ("R") and by
// their minimum, one with a maximum of 0, one whose stock is below its point only at a process's
// location; a process with one location row and one with several; a process row of a lot; an
// article without processes; the second grouping pair (ART:GRUPO, ART:SUBGRUPO) the consumption
// reports classify by, blank for some articles and with a code its table lacks for others, and
// the directory's names "Grupos" and "SubGrupos" for its code tables.
//
// Packing materials of their own show what the reports without movement look for: a box the
// plant stopped stocking, a seasonal gift box whose balances resume after months without any,
// and stoppers, enough as a whole but below the point in the nave a process takes them from. Their balances chain period to period and their movement lines (at the
// semi-annual packing runs of May and November) add up to each balance's movement.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "host/demo_rows.h"
#include "host/demo_subsystems.h"

namespace dara::host {

using namespace demo;

namespace {

// The second grouping of an article: G3 has no row in the "Grupos" code table.
std::string group_of(const std::string& article) {
  std::string family = article.substr(0, 3);
  return family == "RON" ? "G1" : family == "MP-" ? "G3" : "G2";
}

// A packing material of the plant and the finished goods with balances only in some periods.
struct IdleMaterial {
  const char* code;
  const char* description;
  const char* subgroup;  // ASBG
  const char* brand;
  const char* presentation;
  double maximum, minimum, point;
};

const IdleMaterial kIdleMaterials[] = {
    {"EM-CAJ12", "Caja de Cartón Corrugado x 12 (Descontinuada)", "CAR", "Troqueles Valle",
     "Paquete de 50 cajas", 400, 50, 100},
    {"EM-CORCH", "Corcho Sintético para Botella", "COR", "Tapas Pacifico", "Bolsa de 1000 corchos", 300, 20, 40},
    {"EM-ESTNV", "Estuche Navideño de Cartón", "CAR", "Troqueles Valle", "Paquete de 25 estuches", 500, 60,
     120},
};

// One series of balances: the stretches of periods (months from January 2024, the last one
// excluded) it has rows in; a gap between stretches carries the stock over unchanged.
struct IdleSeries {
  const char* warehouse;
  const char* article;
  const char* location;
  double opening;
  std::vector<std::pair<int, int>> stretches;
};

const IdleSeries kIdleSeries[] = {
    // Stops early: the plant's last box balance is September 2024, the finished goods' June 2025.
    {"01", "EM-CAJ12", "N2", 180, {{0, 9}}},
    {"05", "EM-CAJ12", "N2", 60, {{0, 18}}},
    // Resumes after a gap: the plant from February to September 2025, the finished goods from
    // March to August 2025.
    {"01", "EM-ESTNV", "N2", 90, {{0, 13}, {21, 36}}},
    {"05", "EM-ESTNV", "N2", 45, {{0, 14}, {20, 36}}},
    // Every month 30 in nave 2, by the bottling line, and 70 in the store without a location,
    // against a point of 40.
    {"01", "EM-CORCH", "N2", 30, {{0, 36}}},
    {"01", "EM-CORCH", "", 70, {{0, 36}}},
};

constexpr const char* kCompany = "01";
constexpr const char* kCostCentre = "300";

// A date as the engines give it ("YYYY-MM-DD").
sql::Param day_of(const std::string& date) {
  return d(std::stoi(date.substr(0, 4)), std::stoi(date.substr(5, 2)), std::stoi(date.substr(8, 2)));
}

const char* branch_of(std::string_view warehouse) { return warehouse == "05" ? "YUMBO" : "CALI"; }

void load_idle_materials(sql::Connection& c) {
  Rows articles;
  for (const char* warehouse : {"01", "05"})
    for (const IdleMaterial& m : kIdleMaterials) {
      std::string description = std::string(warehouse) == "05" ? std::string(m.description) + " (Despacho)" : m.description;
      articles.push_back({t(kCompany), t(warehouse), t(m.code), t(description), t("UND"), t("PAQU"), t("EMP"),
                          t(m.subgroup), t("EM"), t("06"), t(m.brand), t(m.presentation), r(m.maximum),
                          r(m.minimum), r(m.point), t("R"), t("G2"), t("")});
    }
  c.insert_rows("ART",
                std::vector<std::string>{"COMPANIA", "BODEGA", "ARTICULO", "DESCRIPCION", "UND", "UND_EPQ", "GRUPOART",
                                         "SUBGRUPOART", "SINONIMO", "ESTANTE", "MARCA", "PRESENTACION", "Q_MAXIMO",
                                         "Q_MINIMO", "Q_ROP", "TIPO_CTL", "GRUPO", "SUBGRUPO"},
                articles);
  c.execute("DELETE FROM ASBG WHERE SUBGRUPOART IN ('CAR', 'COR')");
  c.insert_rows("ASBG", std::vector<std::string>{"SUBGRUPOART", "DESCRIPCION"},
                Rows{{t("CAR"), t("Cartón y Estuches")}, {t("COR"), t("Corchos y Tapones")}});

  // The movement lines go into the documents the movements already have of their store, period
  // and type: purchases "01" in, consumption "06" out.
  std::map<std::tuple<std::string, int, std::string>, std::vector<Value>> documents;
  {
    auto cursor = c.query(
        "SELECT BODEGA, ANO, MES, TRANS, CNSMVI, DOCTO, F_TRANS, IDTERCERO FROM MVI WHERE COMPANIA = '01' AND "
        "BODEGA IN ('01', '05') AND TRANS IN ('01', '06') ORDER BY BODEGA, ANO, MES, TRANS, CNSMVI");
    std::vector<Value> row;
    while (cursor->next(row))
      documents.try_emplace({row[0].to_text(), std::stoi(row[1].to_text()) * 100 + std::stoi(row[2].to_text()),
                             row[3].to_text()},
                            row);
  }
  auto next_of = [&c](const char* statement) {
    auto cursor = c.query(statement);
    std::vector<Value> row;
    return cursor->next(row) && !row[0].is_null() ? row[0].to_int() + 1 : 1;
  };
  int64_t balance_number = next_of("SELECT MAX(CNSSAI) FROM SAI"), line_number = next_of("SELECT MAX(CNS) FROM MVM");
  constexpr double kCost = 0.85;
  Rows balances, lines;
  for (const IdleSeries& s : kIdleSeries) {
    double stock = s.opening;
    for (auto [from, to] : s.stretches)
      for (int m = from; m < to; ++m) {
        int year = 2024 + m / 12, month = m % 12 + 1;
        double moved = 0;
        if (month == 5 || month == 11) {
          // A packing run: a purchase and a larger consumption, never below zero, when the
          // period has documents of both types.
          auto in = documents.find({s.warehouse, year * 100 + month, "01"});
          auto out = documents.find({s.warehouse, year * 100 + month, "06"});
          if (in != documents.end() && out != documents.end()) {
            double entries = 10, exits = std::min(stock + entries, 15.0);
            if (std::string_view(s.article) == "EM-CORCH") exits = entries;  // the naves keep their stock
            for (auto [doc, quantity, mark] : {std::tuple{&in->second, entries, "DB"}, {&out->second, exits, "CR"}}) {
              const std::vector<Value>& v = *doc;
              lines.push_back({n(line_number++), t(kCompany), t(s.warehouse), t(std::to_string(year)),
                               t(fmt::format("{:02}", month)), n(v[4].to_int()), v[3].to_text() == "01" ? t("01") : t("06"),
                               day_of(v[6].to_text()), t(s.article), {v[5], sql::Type::Text}, r(kCost),
                               r(std::round(kCost * quantity * 100) / 100), r(quantity), t("UND"), t(mark),
                               t(s.location), t(""), t(""), t(""), t(branch_of(s.warehouse)), t(kCostCentre),
                               t("DEMO"), t(""), t("EMP"), t(""), {v[7], sql::Type::Text}});
            }
            moved = entries - exits;
          }
        }
        balances.push_back({n(balance_number++), t(kCompany), t(s.warehouse), t(std::to_string(year)),
                            t(fmt::format("{:02}", month)), t(s.article), t("EMP"), t(""), r(stock), r(moved),
                            r(kCost), r(kCost), t(branch_of(s.warehouse)), t(""), t(s.location), t(kCostCentre),
                            t(""), r(stock + moved), t(kCompany)});
        stock += moved;
      }
  }
  c.insert_rows("SAI",
                std::vector<std::string>{"CNSSAI", "COMPANIA", "BODEGA", "ANO", "MES", "ARTICULO", "GRUPOART",
                                         "SUBGRUPOART", "Q_INICIAL", "EXIST", "COSTO_I", "COSTO", "SUC_CIA", "AREA",
                                         "UBICACION", "CCOSTO", "LOTENROINTERNO", "Q_FINAL", "CDGCIA"},
                balances);
  c.insert_rows("MVM",
                std::vector<std::string>{"CNS", "COMPANIA", "BODEGA", "ANO", "MES", "CNSMVI", "TRANS", "F_TRANS",
                                         "ARTICULO", "DOCTO", "COSTO", "COSTO_TOTAL", "Q_MVMES", "UND", "DB_CR",
                                         "UBICACION", "AREA", "DEPTO", "SECCION", "SUCURSAL", "CCOSTO", "USUARIO",
                                         "LOTENROINTERNO", "GRUPOART", "SUBGRUPOART", "IDTERCERO"},
                lines);

  // The stoppers' process takes them from nave 2 only; the boxes are in no process.
  c.insert_rows("PORE",
                std::vector<std::string>{"COMPANIA", "BODEGA", "PROCESO", "DESCRIPCION", "UBICACION", "CCOSTO", "AREA",
                                         "DPTO", "GRUPO", "SUBGRUPO", "SECCION", "SUC_CIA", "OFICIO", "NIVEL",
                                         "LOTENROINTERNO"},
                Rows{{t("01"), t("01"), t("P5"), t("Encorchado de Botellas"), t("N2"), t(kCostCentre), t(""), t(""),
                      t(""), t(""), t(""), t("CALI"), t("OPE"), t("1"), t("")}});
  c.insert_rows("PORA", std::vector<std::string>{"COMPANIA", "BODEGA", "ARTICULO", "PROCESO"},
                Rows{{t("01"), t("01"), t("EM-CORCH"), t("P5")}});
}

}  // namespace

void load_stock_demo(sql::Connection& c, int /*scale*/) {
  // The scale grows the articles and balances, which are the issues analysis' data.
  // Stock points: a maximum, a minimum and a reorder point around each article's opening stock.
  std::vector<std::string> articles;
  {
    auto cursor = c.query("SELECT ARTICULO FROM ART WHERE COMPANIA = '01' AND BODEGA = '01' ORDER BY ARTICULO");
    std::vector<Value> row;
    while (cursor->next(row)) articles.push_back(row[0].to_text());
  }
  int k = 0;
  for (const std::string& article : articles) {
    ++k;
    for (const char* warehouse : {"01", "05"}) {
      double maximum = 100.0 * (2 + k % 9), minimum = 10.0 * (1 + k % 5), point = minimum * 2;
      const char* control = k % 3 == 0 ? "M" : "R";
      if (article == "RON-006") maximum = 0;  // "Maximo en Cero"
      c.execute("UPDATE ART SET Q_MAXIMO = ?, Q_MINIMO = ?, Q_ROP = ?, TIPO_CTL = ?, GRUPO = ?, SUBGRUPO = ? "
                "WHERE COMPANIA = '01' AND BODEGA = ? AND ARTICULO = ?",
                std::vector<sql::Param>{r(maximum), r(minimum), r(point), t(control),
                                        t(k % 4 == 0 ? "" : group_of(article)),
                                        t(k % 4 == 0 ? "" : "S1"), t(warehouse), t(article)});
    }
  }
  // The code tables of the second grouping, named "Grupos" and "SubGrupos" in the directory.
  c.execute("DELETE FROM DTR WHERE INDICE IN ('Grupos', 'SubGrupos')");
  c.insert_rows("DTR", std::vector<std::string>{"INDICE", "NOMBRE", "IND_COMPANIA"},
                Rows{{t("Grupos"), t("Grupos"), n(0)}, {t("SubGrupos"), t("SubGrupos"), n(0)}});
  c.execute("DELETE FROM DTS WHERE INDICE IN ('Grupos', 'SubGrupos')");
  c.insert_rows("DTS", std::vector<std::string>{"INDICE", "CODIGO", "DESCRIPCION"},
                Rows{{t("Grupos"), t("G1"), t("Rones de Consumo Masivo")},
                     {t("Grupos"), t("G2"), t("Aguardientes, Insumos y Otros")},
                     {t("SubGrupos"), t("S1"), t("Línea de Exportación")}});
  // RON-001's opening stock of 250 sits exactly on its reorder point.
  c.execute("UPDATE ART SET Q_ROP = 250, Q_MAXIMO = 600, TIPO_CTL = 'R' WHERE COMPANIA = '01' AND ARTICULO = 'RON-001'");

  replace_rows(c, "PORE",
               {"COMPANIA", "BODEGA", "PROCESO", "DESCRIPCION", "UBICACION", "CCOSTO", "AREA", "DPTO", "GRUPO",
                "SUBGRUPO", "SECCION", "SUC_CIA", "OFICIO", "NIVEL", "LOTENROINTERNO"},
               {{t("01"), t("01"), t("P1"), t("Envasado de Rones"), t("N1"), t("100"), t("PRO"), t(""), t(""), t(""),
                 t(""), t("CALI"), t("OPE"), t("1"), t("")},
                {t("01"), t("01"), t("P1"), t("Envasado de Rones"), t("N2"), t("300"), t("PRO"), t(""), t(""), t(""),
                 t(""), t("CALI"), t("OPE"), t("1"), t("")},
                {t("01"), t("01"), t("P2"), t("Preparación de Aguardiente"), t("N2"), t("100"), t("PRO"), t(""), t(""),
                 t(""), t(""), t("CALI"), t("OPE"), t("2"), t("")},
                {t("01"), t("01"), t("P3"), t("Añejamiento en Barrica"), t("N1"), t("100"), t("PRO"), t(""), t(""),
                 t(""), t(""), t("CALI"), t(""), t(""), t("L-RON-001")},
                {t("01"), t("01"), t("P4"), t("Materias Primas de Destilería"), t("PT"), t("200"), t(""), t(""), t(""),
                 t(""), t(""), t("CALI"), t(""), t(""), t("")},
                {t("01"), t("05"), t("D1"), t("Alistamiento de Despachos"), t("N1"), t("100"), t("DES"), t(""), t(""),
                 t(""), t(""), t("YUMBO"), t(""), t(""), t("")}});
  Rows links;
  for (const std::string& article : articles) {
    if (article == "RON-012" || article.substr(0, 3) == "WHI") continue;  // without processes
    std::string family = article.substr(0, 3);
    if (family == "RON") links.push_back({t("01"), t("01"), t(article), t("P1")});
    if (family == "AGU") links.push_back({t("01"), t("01"), t(article), t("P2")});
    if (family == "MP-") links.push_back({t("01"), t("01"), t(article), t("P4")});
    if (family == "EM-") {
      links.push_back({t("01"), t("01"), t(article), t("P1")});
      links.push_back({t("01"), t("01"), t(article), t("P2")});
    }
  }
  links.push_back({t("01"), t("01"), t("RON-001"), t("P3")});
  links.push_back({t("01"), t("05"), t("RON-001"), t("D1")});
  replace_rows(c, "PORA", {"COMPANIA", "BODEGA", "ARTICULO", "PROCESO"}, links);
  load_idle_materials(c);
}

}  // namespace dara::host
