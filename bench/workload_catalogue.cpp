// The bench's entries for the code and calendar listings, the article catalogue, the lots of one
// article and the stock controls, each started from its launch window, and the synthetic rows
// `--rows` gives them. Every synthetic row lies in the plant (company 01, warehouse 01) under codes
// of its own, or in companies of its own, so the demo's rows stay as they are.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <stdexcept>

#include "platform/data/database.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/text.h"
#include "workload.h"

namespace dara::bench {

namespace {

sql::Param text(std::string cp1252) { return {Value(std::move(cp1252)), sql::Type::Text}; }
sql::Param real(double v) { return {Value(v), sql::Type::Real}; }
sql::Param integer(int64_t v) { return {Value(v), sql::Type::Integer}; }
sql::Param date(int year, int month, int day) { return {Value(rt::day_number(year, month, day)), sql::Type::Date}; }

// The report button, the screen, the preview closed, the window closed.
constexpr const char* kToScreen = "output Pantalla x\npreview close\nclose\n";

Listing from_window(std::string report, std::string window, std::string script,
                    void (*rows)(const std::string&, int64_t)) {
  Listing l{.report = std::move(report), .document = true};
  l.procedure = std::move(window);
  l.script = std::move(script) + kToScreen;
  l.add_rows = rows;
  return l;
}

// Runs `fill` on the database at `url` in one transaction, unless `probe` (a count) finds the rows
// there already: several reports read one data set, and it is added once.
template <typename Fill>
void add_once(const std::string& url, const std::string& probe, Fill fill) {
  data::set_database(url);
  sql::Connection& c = data::connection();
  {
    auto cursor = c.query(probe);
    std::vector<Value> row;
    if (cursor->next(row) && row[0].to_number() > 0) {
      cursor.reset();
      data::disconnect();
      return;
    }
  }
  c.begin();
  try {
    fill(c);
    c.commit();
  } catch (...) {
    c.rollback();
    data::disconnect();
    throw;
  }
  data::disconnect();
}

// Inserts `count` rows made by `row(i)`, in batches so they never sit in memory all at once.
template <typename Row>
void insert_batched(sql::Connection& c, const char* table, const std::vector<std::string>& columns, int64_t count,
                    Row row) {
  constexpr int64_t kBatch = 5000;
  std::vector<std::vector<sql::Param>> rows;
  for (int64_t i = 0; i < count; i += kBatch) {
    rows.clear();
    for (int64_t j = i; j < std::min(count, i + kBatch); ++j) rows.push_back(row(j));
    c.insert_rows(table, columns, rows);
  }
}

std::string synthetic_company(int64_t i) { return fmt::format("S{:05}", i / 10000); }
std::string two_digits(int64_t i) { return fmt::format("{:02}", i % 100); }

// Shelves, commercial units and packing units: each in companies of their own, a hundred to a
// warehouse.
void add_shelves(const std::string& url, int64_t count) {
  add_once(url, "SELECT COUNT(*) FROM ETN WHERE COMPANIA = 'S00000'", [&](sql::Connection& c) {
    static const std::array<const char*, 4> kinds{"Estantería", "Rack", "Entrepaño", "Estiba"};
    insert_batched(c, "ETN", {"COMPANIA", "BODEGA", "ESTANTE", "DESCRIPCION"}, count, [](int64_t i) {
      return std::vector<sql::Param>{text(synthetic_company(i)), text(two_digits(i / 100)), text(two_digits(i)),
                                     text(rt::utf8_to_cp1252(fmt::format("{} {}", kinds[static_cast<size_t>(i % 4)], i)))};
    });
  });
}

void add_commercial_units(const std::string& url, int64_t count) {
  add_once(url, "SELECT COUNT(*) FROM UNC WHERE COMPANIA = 'S00000'", [&](sql::Connection& c) {
    static const std::array<const char*, 10> units{"BOT", "LT", "KG", "UND", "GAL", "CAJA", "BULT", "GARR", "TAMB", "BARR"};
    insert_batched(c, "UNC", {"COMPANIA", "BODEGA", "UND", "UNDCIAL", "DESCRIPCION", "FACTOR"}, count, [](int64_t i) {
      int64_t factor = 6 * (1 + (i / 10) % 10);
      return std::vector<sql::Param>{text(synthetic_company(i)), text(two_digits(i / 100)),
                                     text(units[static_cast<size_t>(i % 10)]), text(fmt::format("C{:02}", factor)),
                                     text(fmt::format("Caja x {}", factor)), real(static_cast<double>(factor))};
    });
  });
}

void add_packing_units(const std::string& url, int64_t count) {
  add_once(url, "SELECT COUNT(*) FROM UEP WHERE COMPANIA = 'S00000'", [&](sql::Connection& c) {
    static const std::array<const char*, 4> kinds{"Caja de cartón", "Estiba", "Canasta", "Bolsa"};
    insert_batched(c, "UEP", {"COMPANIA", "BODEGA", "UND_EPQ", "DESCRIPCION"}, count, [](int64_t i) {
      return std::vector<sql::Param>{text(synthetic_company(i)), text(two_digits(i / 100)),
                                     text(fmt::format("E{:02}", i % 100)),
                                     text(rt::utf8_to_cp1252(fmt::format("{} {}", kinds[static_cast<size_t>(i % 4)], i)))};
    });
  });
}

// Groupings of the plant, ten lines each: articles of the plant's catalogue or its transaction
// types by turns, `count` lines in all.
void add_groupings(const std::string& url, int64_t count) {
  add_once(url, "SELECT COUNT(*) FROM AAT WHERE COMPANIA = '01' AND BODEGA = '01' AND AGRUPACION = 'S000000'",
           [&](sql::Connection& c) {
             static const std::array<const char*, 10> articles{"AGU-001", "EM-BOT75", "EM-ETIQ", "EM-TAPA", "MP-ALC96",
                                                               "MP-ANIS", "MP-AZUC",  "MP-MIEL", "RON-001", "RON-002"};
             static const std::array<const char*, 10> kinds{"01", "02", "03", "04", "05", "06", "07", "08", "09", "99"};
             int64_t groupings = (count + 9) / 10;
             insert_batched(c, "AAT", {"COMPANIA", "BODEGA", "AGRUPACION", "DESCRIPCION", "TIPO"}, groupings, [](int64_t g) {
               return std::vector<sql::Param>{text("01"), text("01"), text(fmt::format("S{:06}", g)),
                                              text(fmt::format("Agrupacion de carga {}", g)), text(g % 2 ? "T" : "A")};
             });
             insert_batched(c, "AAI", {"COMPANIA", "BODEGA", "AGRUPACION", "REFERENCIA", "SIGNO"}, count, [](int64_t i) {
               int64_t g = i / 10;
               size_t k = static_cast<size_t>(i % 10);
               return std::vector<sql::Param>{text("01"), text("01"), text(fmt::format("S{:06}", g)),
                                              text(g % 2 ? kinds[k] : articles[k]), text(i % 3 ? "+" : "-")};
             });
           });
}

// Inventory periods of the plant: years of its own ("3000" onwards, then "A000"...), twelve months
// each.
void add_periods(const std::string& url, int64_t count) {
  add_once(url, "SELECT COUNT(*) FROM CAI WHERE COMPANIA = '01' AND BODEGA = '01' AND ANO = '3000'",
           [&](sql::Connection& c) {
             static const std::string firsts = "3456789ABCDEFGHJKLMNPQRSTUVWXYZ";
             static const std::array<const char*, 12> months{"Enero",  "Febrero", "Marzo",     "Abril",   "Mayo",      "Junio",
                                                             "Julio",  "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
             if (count > static_cast<int64_t>(firsts.size()) * 12000) throw std::invalid_argument("too many periods");
             insert_batched(c, "CAI", {"COMPANIA", "BODEGA", "ANO", "MES", "DESCRIPCION", "F_INI", "F_FIN"}, count,
                            [](int64_t i) {
                              int64_t y = i / 12;
                              int month = static_cast<int>(i % 12) + 1;
                              std::string year = firsts[static_cast<size_t>(y / 1000)] + fmt::format("{:03}", y % 1000);
                              // The dates stand in a real year, the period's year being a code.
                              int real_year = 2000 + static_cast<int>(y % 50);
                              return std::vector<sql::Param>{
                                  text("01"), text("01"), text(year), text(fmt::format("{:02}", month)),
                                  text(fmt::format("{} {}", months[static_cast<size_t>(month - 1)], year)),
                                  date(real_year, month, 1), date(real_year, month, 28)};
                            });
           });
}

// `count` articles of the plant ("SC0000000"...), and what the catalogue and the stock controls
// read of them: a price in one of the demo's lists 1 to 3, a formula of two components for every
// tenth, twelve monthly balances over 2023 with stock (before any period the demo stocks, so each
// is an article without movement since), and six movement lines over 2023, five of them through
// the exit transactions the grouping SAL subtracts.
void add_articles(const std::string& url, int64_t count) {
  add_once(url, "SELECT COUNT(*) FROM ART WHERE COMPANIA = '01' AND BODEGA = '01' AND ARTICULO = 'SC0000000'",
           [&](sql::Connection& c) {
             auto code = [](int64_t i) { return fmt::format("SC{:07}", i); };
             static const std::array<const char*, 4> brands{"Norvadex", "Caña Real", "Sierra", "Trapiche"};
             static const std::array<const char*, 3> groups{"RON", "AGU", "MP"};
             insert_batched(
                 c, "ART",
                 {"COMPANIA", "BODEGA", "ARTICULO", "DESCRIPCION", "PRESENTACION", "PESO_BRUTO", "PESO_NETO", "VOLUMEN",
                  "TIPO", "ESTANTE", "CAJON", "MARCA", "SINONIMO", "UND", "UND_EPQ", "Q_MAXIMO", "Q_MINIMO", "Q_ROP",
                  "TIPO_CTL", "F_ULTTRANS", "GRUPOART", "SUBGRUPOART"},
                 count, [&](int64_t i) {
                   return std::vector<sql::Param>{text("01"), text("01"), text(code(i)),
                                                  text(fmt::format("Articulo de carga {}", i)),
                                                  text("Botella de vidrio 750 ml, caja x 12"), real(1.2), real(0.75),
                                                  real(0.00095), text("P"), text(fmt::format("{:02}", 1 + i % 5)),
                                                  text(fmt::format("{:02}", i % 10)),
                                                  text(rt::utf8_to_cp1252(brands[static_cast<size_t>(i % 4)])),
                                                  text("PT"), text("BOT"), text("CAJA"), real(600), real(20), real(250),
                                                  text(i % 3 ? "R" : "M"), date(2023, 1 + static_cast<int>(i % 12), 15),
                                                  text(groups[static_cast<size_t>(i % 3)]), text("ANE")};
                 });
             insert_batched(c, "RLP",
                            {"LISTA", "LISTA_PRECIOS", "CODIGO_ITEM", "PRECIO", "MONEDA_PATRON", "VR_ADMON", "COMPANIA",
                             "BODEGA"},
                            count, [&](int64_t i) {
                              int64_t list = 1 + i % 3;
                              return std::vector<sql::Param>{integer(list), text(std::to_string(list)), text(code(i)),
                                                             real(10000 + static_cast<double>(i % 977) * 25), text("COP"),
                                                             real(static_cast<double>(i % 7) * 100), text("01"), text("01")};
                            });
             int64_t formulas = (count + 9) / 10;
             insert_batched(c, "POCO", {"COMPANIA", "BODEGA", "ARTICULO", "TIPO", "IMAGEN", "INSTRUCCIONES", "CANTIDAD"},
                            formulas, [&](int64_t f) {
                              return std::vector<sql::Param>{text("01"), text("01"), text(code(f * 10)), text("I"), text(""),
                                                             text("Llenar las botellas, tapar y etiquetar."), real(12)};
                            });
             insert_batched(c, "POCI",
                            {"COMPANIA", "BODEGA", "ARTICULO", "TIPO", "SUBPRODUCTO", "ARTICULOP", "CANTIDAD", "UNIDAD", "VALOR"},
                            formulas * 2, [&](int64_t j) {
                              return std::vector<sql::Param>{text("01"), text("01"), text(code(j / 2 * 10)), text("I"),
                                                             text(""), text(j % 2 ? "EM-TAPA" : "EM-BOT75"), real(12),
                                                             text("UND"), real(0)};
                            });
             insert_batched(c, "SAI",
                            {"CNSSAI", "COMPANIA", "BODEGA", "ANO", "MES", "ARTICULO", "GRUPOART", "SUBGRUPOART",
                             "Q_INICIAL", "EXIST", "COSTO_I", "COSTO", "UBICACION"},
                            count * 12, [&](int64_t j) {
                              int64_t i = j / 12;
                              int month = static_cast<int>(j % 12) + 1;
                              double opening = static_cast<double>(100 + i % 50 + month);
                              return std::vector<sql::Param>{integer(200'000'000 + j), text("01"), text("01"), text("2023"),
                                                             text(fmt::format("{:02}", month)), text(code(i)),
                                                             text(groups[static_cast<size_t>(i % 3)]), text("ANE"),
                                                             real(opening), real(-1), real(8.5), real(8.75), text("N1")};
                            });
             static const std::array<const char*, 6> kinds{"02", "03", "06", "07", "09", "01"};
             insert_batched(c, "MVM",
                            {"CNS", "COMPANIA", "BODEGA", "ANO", "MES", "CNSMVI", "TRANS", "F_TRANS", "ARTICULO", "DOCTO",
                             "CRONOLOGIA", "COSTO", "COSTO_TOTAL", "Q_MVMES", "UND", "UNDCIAL", "DB_CR"},
                            count * 6, [&](int64_t j) {
                              int64_t i = j / 6;
                              size_t k = static_cast<size_t>(j % 6);
                              int month = 1 + static_cast<int>((i + 2 * static_cast<int64_t>(k)) % 12);
                              double quantity = static_cast<double>(1 + j % 23);
                              return std::vector<sql::Param>{integer(80'000'000 + j), text("01"), text("01"), text("2023"),
                                                             text(fmt::format("{:02}", month)), integer(80'000'000 + i),
                                                             text(kinds[k]), date(2023, month, 1 + static_cast<int>(i % 28)),
                                                             text(code(i)), text(fmt::format("SC-{}", i)),
                                                             text(fmt::format("{:08}", j % 100000000)), real(8.75),
                                                             real(8.75 * quantity), real(quantity), text("BOT"), text("BOT"),
                                                             text(k == 5 ? "DB" : "CR")};
                            });
           });
}

// `count` lots of RON-001 in the plant ("SV-LOT-0000000"...), each with its lot row (expiry dates
// over 2024 to 2027) and two balances in 2025.
void add_article_lots(const std::string& url, int64_t count) {
  add_once(url, "SELECT COUNT(*) FROM ARTL WHERE COMPANIA = '01' AND BODEGA = '01' AND LOTENROINTERNO = 'SV-LOT-0000000'",
           [&](sql::Connection& c) {
             auto lot = [](int64_t i) { return fmt::format("SV-LOT-{:07}", i); };
             insert_batched(c, "ARTL", {"COMPANIA", "BODEGA", "ARTICULO", "LOTENROINTERNO"}, count, [&](int64_t i) {
               return std::vector<sql::Param>{text("01"), text("01"), text("RON-001"), text(lot(i))};
             });
             insert_batched(c, "LIV",
                            {"COMPANIA", "BODEGA", "LOTENROINTERNO", "NROLOTE", "FECHAVENCMTO", "INDICE_UBI2",
                             "INDICE_UBI1", "CODIGO_UBI1", "CODIGO_UBI2", "F_FABRICACION"},
                            count, [&](int64_t i) {
                              return std::vector<sql::Param>{
                                  text("01"), text("01"), text(lot(i)), text(fmt::format("SV{:07}", i)),
                                  date(2024 + static_cast<int>(i % 4), 1 + static_cast<int>(i % 12), 1 + static_cast<int>(i % 28)),
                                  text("Estante"), text("Bodega"), text(i % 2 ? "NOR" : "SUR"), text(i % 3 ? "R7" : "P1"),
                                  date(2023, 12, 1)};
                            });
             insert_batched(c, "SAIL",
                            {"COMPANIA", "BODEGA", "ARTICULO", "LOTENROINTERNO", "ANO", "MES", "Q_INICIAL", "EXIST"},
                            count * 2, [&](int64_t j) {
                              int64_t i = j / 2;
                              double opening = j % 2 ? static_cast<double>(10 + i % 40) : 0;
                              return std::vector<sql::Param>{text("01"), text("01"), text("RON-001"), text(lot(i)),
                                                             text("2025"), text(fmt::format("{:02}", 1 + j % 2)),
                                                             real(opening), real(j % 2 ? -static_cast<double>(i % 5)
                                                                                       : static_cast<double>(10 + i % 40))};
                            });
           });
}

// The code listings' launch window with its defaults: the classification "Codigo", every code.
const char* const kEveryCode = "accept ?Button2\n";

// The catalogue window with no classification of priority: every article of the plant.
std::string catalogue(const char* kind, const std::string& extra = "") {
  return std::string("choose ?LOC:TIPODATOS ") + kind + "\nchoose ?GLO:TIP_INF Detallado\n" + extra + "accept ?Button3\n";
}

}  // namespace

std::vector<Listing> catalogue_listings() {
  return {
      // The master-data listings over every row, as their windows start them by default.
      from_window("RptAAT", "WinRptAAT", "accept ?Button2\n", add_groupings),
      from_window("RptCAI", "WinRptCAI", "accept ?Button2\n", add_periods),
      from_window("RptETN", "WinRptETN", kEveryCode, add_shelves),
      from_window("RptUNC", "WinRptUNC", kEveryCode, add_commercial_units),
      from_window("RptUEP", "WinRptUEP", kEveryCode, add_packing_units),
      // The catalogue of the plant's articles: general data, location, the demo's three price lists
      // (the window takes only lists that exist), formulas with their sub-products.
      from_window("RptART", "winclaART", catalogue("Generales"), add_articles),
      from_window("RptARTubicacion", "winclaART", catalogue("Ubicacion"), add_articles),
      from_window("RptLIP", "winclaART", catalogue("Precios por Lista", "set ?GLO:LISTAD 1\nset ?GLO:LISTAH 3\n"),
                  add_articles),
      from_window("RptPOCI", "winclaART", catalogue("Formulaciones", "set ?GLO:SUBPRODUCTO 1\n"), add_articles),
      // Every lot of RON-001, whatever its expiry.
      from_window("RptLIV", "WinRptLIV",
                  "set ?GLO:ARTICULO RON-001\nset ?Glo:F_D 01.01.2000\nset ?Glo:F_H 31.12.2099\naccept ?Button2\n",
                  add_article_lots),
      // What the exit grouping consumed of every article of the plant from 2023 to 2026.
      from_window("RptArtConsumos", "WinclaArtConsumos",
                  "set ?GLO:SALTO 0\nset ?GLO:AGRUPACION SAL\nset ?GLO:F_INICIAL 01.01.2023\nset ?GLO:F_FINAL 31.12.2026\n"
                  "accept ?Button3\n",
                  add_articles),
      // The articles of every warehouse of company 01 without movement since March 2025. The bounds
      // are the first and last codes of the demo (the synthetic articles and those of its scales
      // lie between them): a code the window does not find opens its selection list, which would
      // read every article and keep them while the report runs.
      from_window("RptARTctlsm", "winclaARTctl",
                  "set ?GLO:SALTO 0\nset ?GLO:F_D 15.03.2025\nset ?GLO:BDGD 01\nset ?GLO:BDGH 14\nset ?GLO:ARTD AGU-001\n"
                  "set ?GLO:ARTH WHI-003\nchoose ?GLO:TIP_INF Sin Movimiento\naccept ?Button3\n",
                  add_articles),
      // The plant's articles without a stocked period from 2024 to 2026, as its callers start it.
      {.report = "RptARTm",
       .window_sets = {{"GLO:FILTRADO", "UPPER(ART:COMPANIA) = UPPER(glo:ciausr) AND ART:BODEGA = glo:bodega"},
                       {"GLO:ORDEN", "ART:COMPANIA,ART:BODEGA,ART:ARTICULO"},
                       {"GLO:ANO_INCIAL", "2024"},
                       {"GLO:MES_INICIAL", "01"},
                       {"GLO:ANO_FINAL", "2026"},
                       {"GLO:MES_FINAL", "12"},
                       {"GLO:SALTO", "0"}},
       .document = true,
       .add_rows = add_articles},
  };
}

}  // namespace dara::bench
