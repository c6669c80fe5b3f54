// The demo data of the issues and stock analysis: the articles' classifiers, the code tables and
// their directory, the classifiers the plant's company uses with their stored priorities, and
// three years of monthly balances of the plant (01/01) and the finished goods (01/05) with the
// movement lines behind them (each period's closing is the next one's opening).
//
// What the reports' edge cases need is in it on purpose, and the demo's test checks it is:
// the 01/01 RON-001 January 2024 balance of opening 250, entries 30 "DB" + 10 "db", exits 65 and
// costs 8.50 / 9.25; a movement line of a lot no balance has; exits under a blank mark; a stock
// that goes negative; zero costs; openings of 0.004 and 0.005 without movements; entries 10 and
// exits 10 on an opening of 0; an article with two balance rows (two lots) in every period; blank
// classification values; a group without a GRA row.
#include "host/demo_issues.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "host/demo_rows.h"
#include "host/demo_subsystems.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/text.h"

namespace dara::host {

namespace {

using namespace demo;

double round2(double v) { return std::round(v * 100) / 100; }

// The classifiers of each demo article (the same in every warehouse that holds it).
struct ArticleClass {
  const char* code;
  const char* group;     // GRA
  const char* subgroup;  // ASBG
  const char* klass;     // GSI (SINONIMO)
  const char* shelf;     // ETN of the plant's company
  const char* brand;
  const char* presentation;
  double cost;           // unit cost at the start of 2024
  double opening;        // opening quantity of January 2024
};

const ArticleClass kArticles[] = {
    {"RON-001", "RON", "ANE", "PT", "01", "Norvadex", "Botella de vidrio 750 ml, caja x 12", 8.50, 250},
    {"RON-002", "RON", "ANE", "PT", "01", "Norvadex", "Botella de vidrio 750 ml, caja x 12", 11.20, 180},
    {"RON-003", "RON", "ANE", "PT", "01", "Norvadex", "Botella de vidrio 750 ml, caja x 12", 15.75, 140},
    {"RON-004", "RON", "ANE", "PT", "03", "Norvadex", "Botella 700 ml en estuche de madera", 32.40, 60},
    {"RON-005", "RON", "BLA", "PT", "01", "Norvadex", "Botella de vidrio 750 ml, caja x 12", 6.10, 320},
    {"RON-006", "RON", "BLA", "PT", "01", "Norvadex", "Media 375 ml, caja x 24", 3.40, 410},
    {"RON-007", "RON", "BLA", "PT", "05", "Norvadex", "Garrafa 1750 ml, caja x 6", 12.90, 95},
    {"RON-008", "RON", "DOR", "PT", "01", "Norvadex", "Botella de vidrio 750 ml, caja x 12", 7.30, 210},
    {"RON-009", "RON", "ESP", "PT", "01", "Norvadex", "Botella de vidrio 750 ml, caja x 12", 9.60, 130},
    {"RON-010", "RON", "ANE", "PT", "04", "Norvadex", "Tetra Pak 1000 ml, caja x 12", 5.80, 275},
    {"RON-011", "RON", "ANE", "PT", "03", "Norvadex", "Estuche regalo con dos copas", 18.50, 45},
    {"RON-012", "RON", "ANE", "PT", "04", "Norvadex", "Lata 355 ml, paca x 24", 2.10, 30},
    {"AGU-001", "AGU", "TRA", "PT", "02", "Norvadex", "Botella de vidrio 750 ml, caja x 12", 5.20, 520},
    {"AGU-002", "AGU", "SAZ", "PT", "02", "Norvadex", "Botella de vidrio 750 ml, caja x 12", 5.45, 380},
    {"AGU-003", "AGU", "TRA", "PT", "02", "Norvadex", "Media 375 ml, caja x 24", 2.90, 460},
    {"AGU-004", "AGU", "TRA", "PT", "05", "Norvadex", "Garrafa 2000 ml, caja x 6", 11.70, 85},
    {"AGU-005", "AGU", "SAZ", "PT", "02", "Norvadex", "Tetra Pak 1000 ml, caja x 12", 4.95, 240},
    {"AGU-006", "AGU", "TRA", "PT", "02", "Norvadex", "Caneca 250 ml, caja x 48", 1.95, 600},
    {"AGU-007", "AGU", "SAZ", "PT", "02", "Norvadex", "Caneca 250 ml, caja x 48", 2.05, 350},
    {"AGU-008", "AGU", "TRA", "PT", "04", "Norvadex", "Lata 355 ml, paca x 24", 1.80, 200},
    {"MP-ALC96", "MPR", "ALC", "MP", "07", "Alcoholes Cauca", "Tambor de 200 litros", 1.35, 4200.5},
    {"MP-MIEL", "MPR", "MIE", "MP", "05", "Ingenio Valle", "Tambor de 250 kilogramos", 0.62, 3100.5},
    {"MP-ANIS", "MPR", "ESE", "MP", "07", "Especias Andina", "Bidón de 20 litros", 14.80, 120.5},
    {"MP-AZUC", "MPR", "AZU", "MP", "04", "Ingenio Valle", "Bolsa de 50 kilogramos", 0.95, 1800},
    {"EM-BOT75", "EMP", "VID", "EM", "04", "Vidrios Andinos", "Estiba de 1200 botellas", 0.38, 9600},
    {"EM-TAPA", "EMP", "TAP", "EM", "06", "Tapas Pacifico", "Caja de 5000 tapas", 0.12, 15000},
    // Its group has no GRA row: the break description shows a lone ",".
    {"EM-ETIQ", "ETQ", "ETI", "EM", "06", "Artes Graficas", "Rollo de 2000 etiquetas", 0.05, 22000},
};

struct Store {
  const char* company;
  const char* warehouse;
  const char* area;    // AREA of its finished products
  const char* branch;  // SUC_CIA
};
constexpr Store kPlant{"01", "01", "PRO", "CALI"}, kFinishedGoods{"01", "05", "DES", "YUMBO"};

void load_classifiers(sql::Connection& c) {
  for (const ArticleClass& a : kArticles)
    c.execute("UPDATE ART SET GRUPOART = ?, SUBGRUPOART = ?, SINONIMO = ?, ESTANTE = ?, MARCA = ?, PRESENTACION = ? "
              "WHERE COMPANIA = '01' AND ARTICULO = ?",
              std::vector<sql::Param>{t(a.group), t(a.subgroup), t(a.klass), t(a.shelf), t(a.brand),
                                      t(a.presentation), t(a.code)});
  replace_rows(c, "GRA", {"GRUPOART", "DESCRIPCION"},
               {{t("RON"), t("Rones")}, {t("AGU"), t("Aguardientes")}, {t("MPR"), t("Materias Primas")},
                {t("EMP"), t("Envases y Empaques")}, {t("VIN"), t("Vinos y Cremas")}});
  replace_rows(c, "ASBG", {"SUBGRUPOART", "DESCRIPCION"},
               {{t("ANE"), t("Rones Añejos")}, {t("BLA"), t("Rones Blancos")}, {t("DOR"), t("Rones Dorados")},
                {t("ESP"), t("Rones Especiados")}, {t("TRA"), t("Aguardiente Tradicional")},
                {t("SAZ"), t("Aguardiente sin Azúcar")}, {t("ALC"), t("Alcoholes")}, {t("MIE"), t("Mieles")},
                {t("ESE"), t("Esencias y Extractos")}, {t("AZU"), t("Azúcares")}, {t("VID"), t("Vidrio")},
                {t("TAP"), t("Tapas y Cierres")}, {t("ETI"), t("Etiquetas")}});
  std::vector<std::vector<sql::Param>> classes;
  for (auto [company, warehouse] : {std::pair{"01", "01"}, {"01", "05"}, {"02", "01"}})
    for (auto [code, name] : {std::pair{"PT", "Producto Terminado"}, {"MP", "Materia Prima"}, {"EM", "Material de Empaque"}})
      classes.push_back({t(company), t(warehouse), t(code), t(name)});
  replace_rows(c, "GSI", {"COMPANIA", "BODEGA", "SINONIMO", "DESCRIPCION"}, classes);
}

// The code tables: the directory names ten of the eleven classifiers of the balances (SUCURSAL
// is left out, so a classifier the balances use can lack its table) and one more.
void load_code_tables(sql::Connection& c) {
  struct Directory {
    const char* id;
    const char* name;
    int per_company;
  };
  const Directory directory[] = {
      {"UBICACION", "Ubicacion", 0}, {"AREA", "Area", 0},      {"CCOSTO", "Ccosto", 1},
      {"DEPTO", "Depto", 1},         {"GRUPO", "Grupo", 0},    {"SUBGRUPO", "SubGrupo", 0},
      {"SECCION", "Seccion", 0},     {"OFICIO", "OFICIO", 0},  {"NIVEL", "Nivel", 0},
      {"LOTENROINTERNO", "LOTENROINTERNO", 0},                 {"PROYECTO", "Proyecto", 0},
  };
  std::vector<std::vector<sql::Param>> rows;
  for (const Directory& e : directory) rows.push_back({t(e.id), t(e.name), n(e.per_company)});
  replace_rows(c, "DTR", {"INDICE", "NOMBRE", "IND_COMPANIA"}, rows);

  rows.clear();
  const std::tuple<const char*, const char*, const char*> shared[] = {
      {"Ubicacion", "N1", "Nave 1 - Barricas"},     {"Ubicacion", "N2", "Nave 2 - Envasado"},
      {"Ubicacion", "PT", "Patio de Tanques"},      {"Area", "PRO", "Producción"},
      {"Area", "DES", "Despachos"},                 {"Area", "ADM", "Administración"},
      {"Grupo", "G1", "Línea Premium"},             {"Grupo", "G2", "Línea Popular"},
      {"SubGrupo", "S1", "Exportación"},            {"Seccion", "SE1", "Sección Norte"},
      {"OFICIO", "OPE", "Operario"},                {"Nivel", "1", "Nivel de Piso"},
      {"Nivel", "2", "Nivel Alto"},                 {"Proyecto", "P24", "Ampliación 2024"},
  };
  for (auto [table, code, name] : shared) rows.push_back({t(table), t(code), t(name)});
  replace_rows(c, "DTS", {"INDICE", "CODIGO", "DESCRIPCION"}, rows);

  rows.clear();
  const std::tuple<const char*, const char*, const char*, const char*> per_company[] = {
      {"Ccosto", "100", "01", "Destilería y Añejamiento"}, {"Ccosto", "200", "01", "Materias Primas"},
      {"Ccosto", "300", "01", "Envasado y Empaque"},       {"Ccosto", "900", "02", "Ventas Distribuidora"},
      {"Depto", "PRD", "01", "Producción"},                 {"Depto", "ADM", "01", "Administración"},
  };
  for (auto [table, code, company, name] : per_company) rows.push_back({t(table), t(code), t(company), t(name)});
  replace_rows(c, "DTX", {"INDICE", "CODIGO", "COMPANIA", "DESCRIPCION"}, rows);

  // The classifiers of the plant's company: four the balances use, one outside the balances'
  // eleven, one whose table the directory lacks, and one no balance holds a value of.
  rows.clear();
  for (const char* id : {"UBICACION", "CCOSTO", "AREA", "LOTENROINTERNO", "PROYECTO", "SUCURSAL", "NIVEL"})
    rows.push_back({t("01"), t(id)});
  rows.push_back({t("02"), t("CCOSTO")});
  replace_rows(c, "TRC", {"COMPANIA", "INDICE"}, rows);
  replace_rows(c, "TRCP", {"COMPANIA", "INDICE", "PRIORIDAD"},
               {{t("01"), t("UBICACION"), n(2)}, {t("01"), t("CCOSTO"), n(1)}, {t("02"), t("CCOSTO"), n(3)}});
}

void load_variables(sql::Connection& c) {
  c.execute("DELETE FROM VSV WHERE IDVARIABLE IN ('Dara4:VerTRCP', 'Tge:PafIDNAVEGACION')");
  c.insert_rows("VSV", std::vector<std::string>{"IDVARIABLE", "DESCRIPCION", "TIPO", "VALOR"},
                std::vector<std::vector<sql::Param>>{
                    {t("Dara4:VerTRCP"), t("Ver prioridades de clasificadores"), t("Numerica"), t("1")},
                    {t("Tge:PafIDNAVEGACION"), t("Tipo de dato adicional de navegación"), t("Alfanumerica"),
                     t("GUIA")}});
}

// One series of monthly balances: an article's in a store, under one combination of
// classification values, with its movement lines.
struct Series {
  Store store;
  std::string article;
  std::string group, subgroup, unit;
  std::string location, cost_centre, area, lot;
  double opening = 0;
  double cost = 0;
  bool produced = false;  // finished products enter by production, materials by purchase
};

constexpr int kFirstYear = 2024, kMonthsKept = 36;

class BalanceWriter {
 public:
  void add(const Series& s, int index) {
    double opening = s.opening;
    double trend = s.cost;  // the cost the article carries from period to period
    for (int m = 0; m < kMonthsKept; ++m) {
      int year = kFirstYear + m / 12, month = m % 12 + 1;
      auto [entries, exits] = movements(s, index, m, opening);
      double opening_cost = trend;
      double cost = period_cost(s, m, trend);
      if (cost > 0)
        trend = cost;
      else if (trend > 0)
        trend = round2(trend * 1.006 + 0.01);
      std::vector<Line> lines = split(s, m, entries, exits);
      double moved = 0;
      for (const Line& l : lines) moved += l.mark == "DB" || l.mark == "db" ? l.quantity : -l.quantity;
      balance(s, year, month, opening, moved, opening_cost, cost);
      for (const Line& l : lines) line(s, year, month, l, cost);
      opening += moved;
    }
    if (lines_.size() >= 4000) flush();
  }

  // Rows go to the database a few thousand at a time, so a large scale keeps little in memory.
  explicit BalanceWriter(sql::Connection& c) : c_(c) {
    c_.execute("DELETE FROM SAI");
    c_.execute("DELETE FROM MVM");
  }

  void flush() {
    if (!balances_.empty())
      c_.insert_rows("SAI",
                     std::vector<std::string>{"CNSSAI", "COMPANIA", "BODEGA", "ANO", "MES", "ARTICULO", "GRUPOART",
                                              "SUBGRUPOART", "Q_INICIAL", "EXIST", "COSTO_I", "COSTO", "SUC_CIA", "AREA",
                                              "UBICACION", "CCOSTO", "LOTENROINTERNO", "Q_FINAL", "CDGCIA"},
                     balances_);
    if (!lines_.empty())
      c_.insert_rows("MVM",
                     std::vector<std::string>{"CNS", "COMPANIA", "BODEGA", "ANO", "MES", "CNSMVI", "TRANS", "F_TRANS",
                                              "ARTICULO", "DOCTO", "COSTO", "COSTO_TOTAL", "Q_MVMES", "UND", "DB_CR",
                                              "UBICACION", "AREA", "DEPTO", "SECCION", "SUCURSAL", "CCOSTO", "USUARIO",
                                              "LOTENROINTERNO", "GRUPOART", "SUBGRUPOART", "IDTERCERO"},
                     lines_);
    balances_.clear();
    lines_.clear();
  }

 private:
  struct Line {
    std::string trans;
    std::string mark;
    double quantity;
    int day;
    std::string lot;  // the balance's unless told
  };

  static bool is(const Series& s, const Store& store, std::string_view article) {
    return std::string(s.store.warehouse) == store.warehouse && s.article == article;
  }

  // Entries and exits of a month: a steady pattern, exits never above what is there, except
  // where an edge case wants otherwise.
  static std::pair<double, double> movements(const Series& s, int index, int m, double opening) {
    if (is(s, kPlant, "RON-001") && m == 0) return {40, 65};
    if (is(s, kFinishedGoods, "MP-ANIS") || is(s, kFinishedGoods, "MP-AZUC")) return {0, 0};
    if (is(s, kFinishedGoods, "EM-BOT75")) return {10, 10};
    double scale = std::max(1.0, std::floor(s.opening / 100));
    double entries = scale * (10 + (index * 7 + m * 13) % 40);
    double exits = scale * (8 + (index * 11 + m * 17) % 45);
    // A sale larger than the stock: the period closes 25 below zero.
    if (is(s, kFinishedGoods, "RON-012") && m == 1) return {entries, opening + entries + 25};
    if (exits > opening + entries) exits = std::max(0.0, opening + entries);
    return {entries, exits};
  }

  // The unit cost of a period from the one carried into it; 0 where the period has none (the
  // reports then value the stock at the opening cost).
  static double period_cost(const Series& s, int m, double carried) {
    if (is(s, kPlant, "RON-001") && m == 0) return 9.25;
    if (is(s, kPlant, "EM-TAPA") || carried <= 0) return 0;
    return round2(carried * 1.006 + 0.01);
  }

  // The lines of a month: one entry and one exit, some entries split with a lower-case mark, and
  // a few lines the balance does not count or counts under another mark.
  std::vector<Line> split(const Series& s, int m, double entries, double exits) {
    std::string in = s.produced ? "04" : "01", out = s.produced ? (s.store.warehouse == std::string("05") ? "02" : "03") : "06";
    std::vector<Line> lines;
    if (entries > 0) {
      if (is(s, kPlant, "RON-001") && m == 0) {
        lines.push_back({in, "DB", 30, 4, s.lot});
        lines.push_back({in, "db", 10, 12, s.lot});
      } else if (m % 5 == 2 && entries >= 2) {
        lines.push_back({in, "DB", std::floor(entries / 2), 5, s.lot});
        lines.push_back({"08", "db", entries - std::floor(entries / 2), 14, s.lot});
      } else {
        lines.push_back({in, "DB", entries, 5, s.lot});
      }
    }
    if (exits > 0) {
      if (is(s, kPlant, "RON-003") && m == 0 && exits > 5) {
        lines.push_back({out, "CR", exits - 5, 18, s.lot});
        lines.push_back({"09", "", 5, 22, s.lot});  // samples under a blank mark: still an exit
      } else {
        lines.push_back({out, "CR", exits, 20, s.lot});
      }
    }
    return lines;
  }

  void balance(const Series& s, int year, int month, double opening, double moved, double opening_cost, double cost) {
    balances_.push_back({n(++balance_number_), t(s.store.company), t(s.store.warehouse), t(std::to_string(year)),
                         t(fmt::format("{:02}", month)), t(s.article), t(s.group), t(s.subgroup), r(opening),
                         r(moved), r(opening_cost), r(cost), t(s.store.branch), t(s.area), t(s.location),
                         t(s.cost_centre), t(s.lot), r(opening + moved), t(s.store.company)});
  }

  void line(const Series& s, int year, int month, const Line& l, double cost) {
    auto document = documents_.try_emplace({s.store.warehouse, year * 100 + month, l.trans},
                                           static_cast<int64_t>(documents_.size()) + 1).first->second;
    lines_.push_back({n(++line_number_), t(s.store.company), t(s.store.warehouse), t(std::to_string(year)),
                      t(fmt::format("{:02}", month)), n(document), t(l.trans), d(year, month, l.day), t(s.article),
                      t(fmt::format("DOC-{:06}", document)), r(cost), r(round2(cost * l.quantity)), r(l.quantity),
                      t(s.unit), t(l.mark), t(s.location), t(s.area), t(""), t(""), t(s.store.branch),
                      t(s.cost_centre), t("DEMO"), t(l.lot), t(s.group), t(s.subgroup), t(document_party(document))});
  }

 public:
  // A line that matches no balance: its lot is one no balance has.
  void stray_line(const Series& s) {
    line(s, kFirstYear, 1, {"01", "DB", 500, 25, "L-OTRO"}, s.cost);
  }

 private:
  sql::Connection& c_;
  std::vector<std::vector<sql::Param>> balances_, lines_;
  std::map<std::tuple<std::string, int, std::string>, int64_t> documents_;
  int64_t balance_number_ = 0, line_number_ = 0;
};

std::string unit_of(std::string_view code) {
  if (code == "MP-ALC96" || code == "MP-ANIS") return "LT";
  if (code == "MP-MIEL" || code == "MP-AZUC") return "KG";
  if (code.substr(0, 3) == "EM-") return "UND";
  return "BOT";
}

Series series_of(const Store& store, const ArticleClass& a) {
  Series s;
  s.store = store;
  s.article = a.code;
  s.group = a.group;
  s.subgroup = a.subgroup;
  s.unit = unit_of(a.code);
  bool product = std::string(a.klass) == "PT";
  s.produced = product;
  s.location = product ? (std::string(a.group) == "RON" ? "N1" : "N2") : (std::string(a.group) == "MPR" ? "PT" : "");
  s.cost_centre = product ? "100" : (std::string(a.group) == "MPR" ? "200" : "300");
  s.area = product ? store.area : "";
  s.lot = product ? std::string("L-") + a.code : "";
  s.opening = std::string(store.warehouse) == "05" ? std::floor(a.opening / 2) : a.opening;
  s.cost = a.cost;
  // The finished goods' edge cases.
  if (std::string(store.warehouse) == "05") {
    if (s.article == "MP-ANIS") s.opening = 0.004;
    if (s.article == "MP-AZUC") s.opening = 0.005, s.cost = 0;
    if (s.article == "EM-BOT75") s.opening = 0;
  }
  return s;
}

void load_balances(sql::Connection& c, int scale) {
  BalanceWriter w(c);
  int index = 0;
  for (const Store& store : {kPlant, kFinishedGoods})
    for (const ArticleClass& a : kArticles) {
      Series s = series_of(store, a);
      w.add(s, index++);
      if (s.article == "RON-002" && std::string(store.warehouse) == "01") w.stray_line(s);
      // A second lot of the same article in the same periods, kept in the other nave.
      if (s.article == "RON-001" && std::string(store.warehouse) == "05") {
        s.lot = "L-RON-001-B";
        s.location = "N2";
        s.opening = 40;
        w.add(s, index++);
      }
    }
  // Load tests: twenty more articles per step of the scale in both stores, with their balances.
  std::vector<std::vector<sql::Param>> articles;
  for (int i = 0; i < 20 * (scale - 1); ++i) {
    ArticleClass a = kArticles[i % std::size(kArticles)];
    std::string code = fmt::format("CARGA-{:05}", i + 1);
    a.code = code.c_str();
    for (const Store& store : {kPlant, kFinishedGoods}) {
      articles.push_back({t(store.company), t(store.warehouse), t(code), t(fmt::format("Artículo de carga {}", i + 1)),
                          t(a.group), t(a.subgroup), t(a.klass), t(a.shelf), t(unit_of(code)), t("CAJA")});
      w.add(series_of(store, a), index++);
    }
  }
  if (!articles.empty())
    c.insert_rows("ART",
                  std::vector<std::string>{"COMPANIA", "BODEGA", "ARTICULO", "DESCRIPCION", "GRUPOART", "SUBGRUPOART",
                                           "SINONIMO", "ESTANTE", "UND", "UND_EPQ"},
                  articles);
  w.flush();
}

}  // namespace

void load_issues_demo(sql::Connection& c, int scale) {
  load_classifiers(c);
  load_code_tables(c);
  load_variables(c);
  load_balances(c, scale);
}

}  // namespace dara::host
