/*
 * Supplies report runs and the rows they read: a fixed table of listings, helpers that build SQL
 * filters and window scripts, and generators that fill database tables with synthetic rows. The
 * public functions that touch a database share one pattern: data::set_database picks it,
 * data::connection gives the shared connection, and data::disconnect drops it, so they run one
 * after another and are not nested. The generators work in batches inside one transaction. Their
 * values come from a running index, in some cases with codes read from the database, and not from
 * a random source, so the same count on the same data gives the same rows, and a second call
 * repeats the same codes.
 */
#include "workload.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <regex>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/data/database.h"
#include "platform/data/schema.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/sql/sql.h"

namespace dara::bench {

namespace {

// The stock-control window's article filter: company 01, every warehouse, the articles from `from`
// to `to`.
std::string stock_filter(const std::string& from, const std::string& to) {
  // Both bounds are inclusive and go between the quotes unchanged, so they must be plain codes.
  // stock_filter("A", "ZZZZ") spans the letter codes, while stock_filter("ZZZZ", "ZZZZ") can match
  // only an article coded exactly ZZZZ, which is how the empty run is made.
  return "ART.COMPANIA   = '01' AND ART.BODEGA    >= '01' AND ART.BODEGA   <= 'ZZ' AND ART.ARTICULO  >= '" + from +
         "' AND ART.ARTICULO <= '" + to + "'";
}

// "Tercero" given the first priority in the classification window, every third party in its range
// (the per-article window tests both bounds of every entry), then the report.
const char* const kByThirdParty =
    "accept ?BUTTON1\nchoose ?LIST1 Tercero\naccept ?Button2\nset ?QCL:CNS 1\nset ?QCL:DESDE 0\nset ?QCL:HASTA 9\n"
    "accept ?Button2\naccept ?Button3\noutput Pantalla x\npreview close\nclose\n";

// Gives two script lines, each ending in a newline, so that more commands can be appended
// directly. For "2024" they set 01.01.2024 and 31.03.2024, in day.month.year order.
std::string quarter(const char* year) {
  return std::string("set ?GLO:F_INICIAL 01.01.") + year + "\nset ?GLO:F_FINAL 31.03." + year + "\n";
}

// The daily window's script over the first quarter of `year` (2024 has the movements).
std::string daily_script(bool merged, const char* year = "2024") {
  // INDTRANS is the one setting that separates the two daily reports: 1 for the merged run, 0 for
  // line by line. Both go through the same window and the same classification steps of
  // kByThirdParty.
  return std::string("set ?GLO:SALTO 0\nset ?GLO:IND_CLASIFICA 1\nset ?GLO:INDTRANS ") + (merged ? "1" : "0") +
         "\n" + quarter(year) + kByThirdParty;
}

// Unlike the daily script, this one also accepts ?GLO:INDTRANS after setting it and leaves
// IND_CLASIFICA alone. The dates and the classification steps that follow are shared with the
// daily script.
std::string per_article_script(const char* year = "2024") {
  return std::string("set ?GLO:SALTO 0\nset ?GLO:INDTRANS 0\naccept ?GLO:INDTRANS\n") + quarter(year) +
         kByThirdParty;
}

// `first` becomes the only entry in the listing's statements. The other strings are moved in, but
// `script` has to stay intact here because it is used twice below.
Listing movement_listing(std::string report, std::string procedure, std::string first, std::string script) {
  Listing l{.report = std::move(report), .table = "MVM", .document = true, .statements = {std::move(first)}};
  l.procedure = std::move(procedure);
  l.script = script;
  // The empty run is the same script with the year swapped, so 01.01.2024 becomes 01.01.1990. This
  // relies on "2024" standing in the script only as the year: any other use of those four digits
  // would be changed too.
  l.empty_script = rt::replace_all(script, "2024", "1990");
  l.counted = "ART";
  l.movements = true;
  return l;
}

}  // namespace

// The list is built on the first call and kept for the life of the program, so references to its
// entries stay valid. Many entries are initialised by position and must follow the field order of
// Listing; a field inserted in the middle would shift their values, often without a compile error,
// since neighbouring fields share types.
const std::vector<Listing>& listings() {
  static const std::vector<Listing> all{
      {"RptBDG", "BDG", "BODEGA", "bdg:bodega", "CLIP(bdg:bodega)",
       {{"GLO:TIP_INF", "Resumido"}, {"GLO:CLASIFICA", "Codigo"}, {"GLO:TODAS_CUE", "1"}}},
      {"RptUNI", "UNI", "UND", "uni:und", "clip(uni:und)", {{"GLO:CLASIFICA", "Codigo"}, {"GLO:TODAS_CUE", "1"}}},
      {"RptSaiBDG", "SAI", "", "", "", {}, true},
      {"RptSaiBDGr", "SAI", "", "", "", {}, true},
      {"RptSaiART", "SAI", "", "", "", {}, true},
      {"RptSaiARTr", "SAI", "", "", "", {}, true},
      // The dispatch guides of March 2024 by date: every request of the warehouse read and tested,
      // each kept one's lines read; the empty run's guide range ('~' to '') selects nothing.
      {.report = "RptGuias",
       .table = "PAF",
       .window_sets = {{"GLO:CLASIFICA", "Fecha"},
                       {"GLO:F_D", std::to_string(rt::day_number(2024, 3, 1))},
                       {"GLO:F_H", std::to_string(rt::day_number(2024, 3, 31))}},
       .document = true,
       .empty_sets = {{"GLO:CLASIFICA", "Nro de Guia"}, {"GLO:DESDE", "~"}, {"GLO:HASTA", ""}},
       .statements = {"SELECT * FROM PAF ", "SELECT * FROM PAFD "},
       .add_rows = add_dispatch_rows},
      // The cancelled requests through the report's view of requests and their lines: every
      // cancelled line of the plant in a guide range that takes them all, three fetches each; the
      // empty run's range ('~' to '') keeps nothing.
      {"RptPAFAnula", "PAF", "", "", "",
       {{"GLO:CLASIFICA", "Nro de Guia"}, {"GLO:DESDE", "0"}, {"GLO:HASTA", "zzzz"}},
       false,
       false,
       {{"GLO:CLASIFICA", "Nro de Guia"}, {"GLO:DESDE", "~"}, {"GLO:HASTA", ""}},
       {},
       true,
       {"01", "01", "3"}},
      // The articles of company 01 at their reorder point in March 2025, each per location row of
      // its processes (the classification "Ubicacion" has a priority); the empty run's article range
      // selects nothing. Its rows are the articles read (one warehouse fetch each).
      {"RptARTctlpp", "BDG", "", "", "",
       {{"GLO:FILTRADO", stock_filter("A", "ZZZZ")},
        {"GLO:ORDEN", "ART.COMPANIA,ART.BODEGA,ART.ARTICULO"},
        {"GLO:ORDENPORE", "PORE.UBICACION"},
        {"GLO:FILTRADOPORE", ""},
        {"GLO:SALTO", "0"},
        {"GLO:F_D", std::to_string(rt::day_number(2025, 3, 15))}},
       false,
       true,
       {{"GLO:FILTRADO", stock_filter("ZZZZ", "ZZZZ")},
        {"GLO:ORDEN", "ART.COMPANIA,ART.BODEGA,ART.ARTICULO"},
        {"GLO:ORDENPORE", "PORE.UBICACION"},
        {"GLO:FILTRADOPORE", ""},
        {"GLO:SALTO", "0"},
        {"GLO:F_D", std::to_string(rt::day_number(2025, 3, 15))}},
       {"SELECT * FROM ART "},
       false,
       {},
       true},
      // The stock by lot over every lot of the user's warehouse by expiry date: the lot statement,
      // one balance statement per lot and the lookups of each printed period; the empty run's
      // dates run backwards. `--rows` adds synthetic lots to that warehouse.
      {"RptARTL", "ARTL", "", "", "",
       {{"GLO:CLASIFICA", "Fecha"},
        {"GLO:F_D", std::to_string(rt::day_number(2000, 1, 1))},
        {"GLO:F_H", std::to_string(rt::day_number(2099, 12, 31))}},
       false,
       true,
       {{"GLO:CLASIFICA", "Fecha"},
        {"GLO:F_D", std::to_string(rt::day_number(2099, 12, 31))},
        {"GLO:F_H", std::to_string(rt::day_number(2000, 1, 1))}},
       {"SELECT * FROM ARTL "},
       false,
       {},
       false,
       true},
      // The movements of the first quarter of 2024 in store 01/01 by third party, from their
      // launch windows: day by day line by line, day by day merged per article, and per article.
      // The empty runs ask for a quarter without movements.
      movement_listing("RptMVMdia", "WinRptMVMdia", "SELECT * FROM MVM,ART ", daily_script(false)),
      movement_listing("RptMVMdiaA", "WinRptMVMdia", "SELECT * FROM MVM,ART ", daily_script(true)),
      movement_listing("RptMVM", "WinRptMVM", "SELECT * FROM MVM ", per_article_script()),
      // The movements by transaction over every movement of store 01/01 (the lines --rows adds
      // as well), and the price catalogue of company 01 by article (the demo's lists only).
      {.report = "RptMVMTRA", .table = "MVM",
       .window_sets = {{"GLO:FILTRADO", "MVM.COMPANIA = '01' AND MVM.BODEGA = '01'"}, {"GLO:ORDEN", "MVM.COMPANIA"}},
       .document = true, .movements = true},
      {.report = "RptLIPART", .table = "RLP",
       .window_sets = {{"GLO:FILTRADO", "RLP.COMPANIA = '01'"}, {"GLO:ORDEN", "ART.ARTICULO"}}, .document = true},
  };
  // The lambda runs once, as the initialiser. It copies the entries above and then appends those
  // of catalogue_listings and dispatch_listings, so the order is fixed: the entries written here
  // come first.
  static const std::vector<Listing> every = [] {
    std::vector<Listing> v = all;
    for (Listing& l : catalogue_listings()) v.push_back(std::move(l));
    for (Listing& l : dispatch_listings()) v.push_back(std::move(l));
    return v;
  }();
  return every;
}

namespace {

// Doubles each single quote inside the text and wraps the result, as SQL literals require: D'Oro
// becomes 'D''Oro', and an empty text becomes ''.
std::string quoted(const std::string& text) {
  std::string out = "'";
  out += rt::replace_all(text, "'", "''");
  out += '\'';
  return out;
}

// The text must already be in code page 1252. Plain ASCII is the same in both encodings, but
// accented literals in this source are UTF-8 and go through rt::utf8_to_cp1252 first.
sql::Param text_param(std::string cp1252) { return {Value(std::move(cp1252)), sql::Type::Text}; }

// The statement the suite reads a stored system variable with (VERTGE, LEERVSV).
constexpr std::string_view kStoredSettingRead = "SELECT VALOR FROM VSV WHERE IDVARIABLE = ?";

// The bulk rows of a synthetic warehouse or unit, number `i`.
std::vector<sql::Param> warehouse_row(int64_t i) {
  // The values follow the column order that add_synthetic_rows sets for BDG, so a change there
  // needs the same change here. Company and warehouse together encode the index, which keeps the
  // pair unique: row 12345 gets company S00123 and warehouse 45.
  static const std::array<const char*, 8> names{"Bodega Central", "Materias Primas", "Producto Terminado",
                                                "Envases y Tapas", "Devoluciones", "Material Promocional",
                                                "Licor en Tránsito", "Añejamiento"};
  static const std::array<const char*, 6> places{"Planta Yumbo", "Muelle de Despacho", "Medellín",
                                                 "Bogotá", "Barranquilla", "Cartagena"};
  static const std::array<const char*, 5> vouchers{"ENT-BODEGA", "SAL-VENTAS", "TRASLADO", "ENT-COMPRA", "AJUSTE"};
  // Cycles through a list by index and converts the entry. The lists have 8, 6 and 5 entries, so
  // names, places and vouchers repeat at different intervals.
  auto pick = [i](const auto& list) { return rt::utf8_to_cp1252(list[static_cast<size_t>(i) % list.size()]); };
  return {text_param(fmt::format("S{:05}", i / 100)),
          text_param(fmt::format("{:02}", i % 100)),
          text_param(pick(names) + fmt::format(" {}", i)),
          text_param(i % 3 ? "P" : "S"),
          text_param(std::to_string(i % 21)),
          text_param(i % 2 ? "A" : "M"),
          text_param(std::to_string(i % 91)),
          text_param(pick(places)),
          text_param(fmt::format("602 555 {:04}", i % 10000)),
          text_param(pick(vouchers)),
          text_param(fmt::format("Responsable {}", i % 997)),
          text_param(fmt::format("{:02}", 1 + i % 5))};
}

// Splits the index into company, warehouse and unit: row 12345 gives S00012, 34 and CAJA (entry
// 5). The divisor 10 in the warehouse part equals the number of units, so a warehouse gets each
// unit once before the next begins. Adding or removing a unit means changing both divisors to
// match.
std::vector<sql::Param> unit_row(int64_t i) {
  struct Unit {
    const char* code;
    const char* name;
  };
  static const std::array<Unit, 10> units{{{"BOT", "Botella"}, {"LT", "Litro"}, {"KG", "Kilogramo"},
                                           {"UND", "Unidad"}, {"GAL", "Galón"}, {"CAJA", "Caja"},
                                           {"BULT", "Bulto"}, {"GARR", "Garrafa"}, {"TAMB", "Tambor"},
                                           {"BARR", "Barril"}}};
  const Unit& u = units[static_cast<size_t>(i) % units.size()];
  return {text_param(fmt::format("S{:05}", i / 1000)), text_param(fmt::format("{:02}", (i / 10) % 100)),
          text_param(u.code), text_param(rt::utf8_to_cp1252(u.name))};
}

}  // namespace

// Both ends are included, and the values are escaped by quoted. The field name goes in as it
// stands, since it is an expression and not a value.
std::string range_filter(const Listing& l, const Range& range) {
  return l.range_field + " >= " + quoted(range.from) + " AND " + l.range_field + " <= " + quoted(range.to);
}

// Finds the lowest and highest code of the listing's table, in the order in which the database
// compares that column. Table and column names are formatted into the text because SQL parameters
// can stand only for values.
Range code_range(const std::string& url, const Listing& l) {
  data::set_database(url);
  auto cursor = data::connection().query(fmt::format("SELECT MIN({0}), MAX({0}) FROM {1}", l.code_column, l.table));
  std::vector<Value> row;
  // MIN and MAX without grouping return one row even for an empty table, with nulls in it. The
  // null test is therefore what detects a table without rows.
  if (!cursor->next(row) || row.size() != 2 || row[0].is_null())
    throw std::runtime_error("table " + l.table + " has no rows to list");
  Range range{row[0].to_text(), row[1].to_text()};
  // The cursor belongs to the connection, so it is released before the connection is dropped. The
  // range already holds its own text by then.
  cursor.reset();
  data::disconnect();
  return range;
}

namespace {

// `count` synthetic lots of the plant (company 01, warehouse 01), over its articles in turn: each
// with its LIV row (expiry dates over 2024 to 2027, storage places of the demo's code tables) and
// four monthly balances of 2025 closing at 6, 0, -2 and -1 (one more in every second lot): the
// first period always prints, the second in every second lot, the others never.
void add_synthetic_lots(sql::Connection& c, int64_t count) {
  // The articles are read in code order so that lot j falls on the same article in every run. The
  // inner block ends the cursor before the inserts start.
  std::vector<std::string> articles;
  {
    auto cursor = c.query("SELECT ARTICULO FROM ART WHERE COMPANIA = '01' AND BODEGA = '01' ORDER BY ARTICULO");
    std::vector<Value> row;
    while (cursor->next(row)) articles.push_back(row[0].to_text());
  }
  // Besides giving a clear message, this keeps the modulo by articles.size() below from dividing
  // by zero.
  if (articles.empty()) throw std::runtime_error("the plant has no articles to give lots");
  // `first` advances with each lot and `second` with every third, so nine lots run through all
  // nine pairs: lot 0 gets NOR and R7, lot 1 SUR and R7, lot 3 NOR and R8.
  static const std::array<const char*, 3> first{"NOR", "SUR", "CEN"};
  static const std::array<const char*, 3> second{"R7", "R8", "P1"};
  const std::vector<std::string> artl{"COMPANIA", "BODEGA", "ARTICULO", "LOTENROINTERNO"};
  const std::vector<std::string> liv{"COMPANIA", "BODEGA", "LOTENROINTERNO", "NROLOTE", "FECHAVENCMTO",
                                     "INDICE_UBI2", "INDICE_UBI1", "CODIGO_UBI1", "CODIGO_UBI2"};
  const std::vector<std::string> sail{"COMPANIA", "BODEGA", "ARTICULO", "LOTENROINTERNO", "ANO", "MES", "Q_INICIAL", "EXIST"};
  // Counted in lots, not rows: a full batch holds 2000 rows each for ARTL and LIV and 8000 for
  // SAIL, four months per lot.
  constexpr int64_t kBatch = 2000;
  std::vector<std::vector<sql::Param>> lots, places, balances;
  for (int64_t i = 0; i < count; i += kBatch) {
    lots.clear(), places.clear(), balances.clear();
    for (int64_t j = i; j < std::min(count, i + kBatch); ++j) {
      const std::string& article = articles[static_cast<size_t>(j) % articles.size()];
      std::string lot = fmt::format("S-LOT-{:07}", j);
      lots.push_back({text_param("01"), text_param("01"), text_param(article), text_param(lot)});
      // The day stays within 1 to 28, so the date is valid in every month. Lot 29 expires on 2
      // June 2025: 29 % 4 = 1, 29 % 12 = 5 and 29 % 28 = 1. As 4 divides 12, a given month falls
      // in the same year each time.
      places.push_back({text_param("01"), text_param("01"), text_param(lot), text_param(fmt::format("SL{:07}", j)),
                        {Value(rt::day_number(2024 + static_cast<int>(j % 4), 1 + static_cast<int>(j % 12),
                                              1 + static_cast<int>(j % 28))),
                         sql::Type::Date},
                        text_param("Estante"), text_param("Bodega"), text_param(first[static_cast<size_t>(j % 3)]),
                        text_param(second[static_cast<size_t>(j / 3 % 3)])});
      double opening = 0;
      const std::array<double, 4> closings{6, 0, -2, -1};
      for (size_t m = 0; m < closings.size(); ++m) {
        // Each month opens at the previous closing and stores the change, so Q_INICIAL plus EXIST
        // gives the closing. An even lot has openings 0, 6, 0, -2 and changes 6, -6, -2, 1; an odd
        // lot closes at 7, 1, -1, 0.
        double closing = closings[m] + static_cast<double>(j % 2);
        balances.push_back({text_param("01"), text_param("01"), text_param(article), text_param(lot), text_param("2025"),
                            text_param(fmt::format("{:02}", m + 1)), {Value(opening), sql::Type::Real},
                            {Value(closing - opening), sql::Type::Real}});
        opening = closing;
      }
    }
    c.insert_rows("ARTL", artl, lots);
    c.insert_rows("LIV", liv, places);
    c.insert_rows("SAIL", sail, balances);
  }
}

// `count` lines of cancelled requests of the plant, eight to a request, with guide numbers that
// repeat in pairs of requests and articles of the plant's catalogue.
void add_cancelled_requests(sql::Connection& c, int64_t count) {
  static const std::array<const char*, 5> articles{"RON-001", "RON-002", "AGU-001", "AGU-006", "ZZ99"};
  // A request's head row is made only at its first line, where j is a multiple of eight. With this
  // batch size a head and its eight lines are always inserted together, the head first.
  constexpr int64_t kBatch = 4000;  // lines; a multiple of eight
  in_one_transaction(c, [&] {
    std::vector<std::vector<sql::Param>> requests, lines;
    for (int64_t i = 0; i < count; i += kBatch) {
      requests.clear();
      lines.clear();
      for (int64_t j = i; j < std::min(count, i + kBatch); ++j) {
        std::string number = fmt::format("SYN-{:08}", j / 8);
        // IDNAVEGACION divides by 16 where the request number divides by 8, so requests 0 and 1
        // both carry 50000000 and requests 2 and 3 both carry 50000001.
        if (j % 8 == 0)
          requests.push_back({text_param(number), text_param("01"), text_param("01"), text_param(fmt::format("P-S{:07}", j / 8)),
                              {Value(rt::day_number(2024, 3, 1 + static_cast<int>(j / 8 % 28))), sql::Type::Date},
                              text_param("3"), text_param("800123456"), text_param(fmt::format("FV-S{:07}", j / 8)),
                              text_param(fmt::format("5{:07}", j / 16))});
        lines.push_back({text_param(number), text_param(articles[static_cast<size_t>(j % 5)]),
                         {Value(static_cast<double>(1 + j % 40)), sql::Type::Real}, text_param("CJ12"), text_param("1")});
      }
      if (!requests.empty())
        c.insert_rows("PAF",
                      std::vector<std::string>{"CNSPAF", "COMPANIA", "BODEGA", "PEDIDO", "F_PEDIDO", "TRAMITE", "IDCONTRATANTE",
                                               "IDMEDICO", "IDNAVEGACION"},
                      requests);
      c.insert_rows("PAFD", std::vector<std::string>{"CNSPAF", "ARTICULO", "Q_P_SOLICITA", "UNDCIAL", "ESTADO"}, lines);
    }
  });
}

}  // namespace

// PAF and ARTL have generators of their own because each fills several related tables. BDG and UNI
// share the batch loop at the end and differ only in their columns and row function. Any other
// table name throws before a row is written.
void add_synthetic_rows(const std::string& url, const std::string& table, int64_t count) {
  data::set_database(url);
  sql::Connection& c = data::connection();
  if (table == "PAF") {
    add_cancelled_requests(c, count);
    data::disconnect();
    return;
  }
  if (table == "ARTL") {
    // add_synthetic_lots opens no transaction itself, unlike add_cancelled_requests, so it is
    // wrapped here.
    in_one_transaction(c, [&] {
      add_synthetic_lots(c, count);
    });
    data::disconnect();
    return;
  }
  std::vector<std::string> columns;
  // Set in the same branch as the columns, because the two must agree: the values are matched to
  // the column names by position.
  std::vector<sql::Param> (*make)(int64_t) = nullptr;
  if (table == "BDG") {
    columns = {"COMPANIA",  "BODEGA",    "DESCRIPCION", "TIPO_COSTO",  "POLIT_VTA",   "FORMA_REQ",
               "POLIT_REPOS", "UBICACION", "TELEFONO",    "CBTE_NORMAL", "RESPONSABLE", "MBODEGA"};
    make = warehouse_row;
  } else if (table == "UNI") {
    columns = {"COMPANIA", "BODEGA", "UND", "DESCRIPCION"};
    make = unit_row;
  } else {
    throw std::invalid_argument("no synthetic rows for table " + table);
  }
  // In batches, so the rows to insert never sit in memory all at once.
  constexpr int64_t kBatch = 5000;
  in_one_transaction(c, [&] {
    std::vector<std::vector<sql::Param>> rows;
    // The last batch is cut to what remains: 12000 rows go in as 5000, 5000 and 2000. A count of
    // zero inserts nothing.
    for (int64_t i = 0; i < count; i += kBatch) {
      rows.clear();
      for (int64_t j = i; j < std::min(count, i + kBatch); ++j) rows.push_back(make(j));
      c.insert_rows(table, columns, rows);
    }
  });
  data::disconnect();
}

// Writes movement lines for store 01/01 over the first quarter of 2024, the period the movement
// listings ask for. Articles and third parties are read from the database, so the lines refer to
// codes that exist there.
void add_movement_lines(const std::string& url, int64_t count) {
  data::set_database(url);
  sql::Connection& c = data::connection();
  struct Article {
    std::string code, unit;
  };
  std::vector<Article> articles;
  std::vector<std::string> parties;
  {
    auto cursor = c.query("SELECT ARTICULO, UND FROM ART WHERE COMPANIA = '01' AND BODEGA = '01' ORDER BY ARTICULO");
    std::vector<Value> row;
    while (cursor->next(row)) articles.push_back({row[0].to_text(), row[1].to_text()});
    cursor = c.query("SELECT IDTERCERO FROM PRO ORDER BY IDTERCERO");
    while (cursor->next(row)) parties.push_back(row[0].to_text());
  }
  // Both lists serve as divisors in the modulo picks below, so neither may be empty.
  if (articles.empty() || parties.empty()) throw std::runtime_error("store 01/01 has no articles or no third parties");
  static const std::array<const char*, 9> kinds{"01", "02", "03", "04", "05", "06", "07", "08", "09"};
  const std::vector<std::string> columns{"CNS",       "COMPANIA", "BODEGA", "ANO",         "MES",     "CNSMVI",
                                         "TRANS",     "F_TRANS",  "ARTICULO", "DOCTO",     "CRONOLOGIA", "IDTERCERO",
                                         "COSTO",     "COSTO_TOTAL", "Q_MVMES", "UND",     "UNDCIAL", "DB_CR"};
  constexpr int64_t kBatch = 5000;
  constexpr int64_t kFirst = 50'000'000;  // above the demo's consecutives
  const int64_t first_day = rt::day_number(2024, 1, 1);
  in_one_transaction(c, [&] {
    std::vector<std::vector<sql::Param>> rows;
    for (int64_t i = 0; i < count; i += kBatch) {
      rows.clear();
      for (int64_t j = i; j < std::min(count, i + kBatch); ++j) {
        const Article& a = articles[static_cast<size_t>(j) % articles.size()];
        // The quarter has 31 + 29 + 31 = 91 days in 2024, so the offset stays inside it. Because
        // 91 is 7 times 13, the lines land on thirteen dates a week apart, from 1 January to 25
        // March.
        int64_t day = first_day + (j * 7) % 91;  // January to March
        auto date = rt::ymd(day);
        // Follows the position in `kinds`, which has nine entries: 02, 04, 06 and 08 are exits and
        // get CR, the other five get DB. If the length of `kinds` changes, the 9 here must change
        // with it.
        bool exit = (j % 9) % 2 == 1;
        double cost = 1000 + static_cast<double>(j % 977);
        double quantity = 1 + static_cast<double>(j % 23);
        rows.push_back({{Value(kFirst + j), sql::Type::Integer},
                        text_param("01"),
                        text_param("01"),
                        text_param(fmt::format("{:04}", date.year)),
                        text_param(fmt::format("{:02}", date.month)),
                        {Value(kFirst + j / 8), sql::Type::Integer},
                        text_param(kinds[static_cast<size_t>(j) % kinds.size()]),
                        {Value(day), sql::Type::Date},
                        text_param(a.code),
                        text_param(j % 4 == 0 ? "" : fmt::format("FAC-{}", kFirst + j / 8)),
                        text_param(fmt::format("{:08}", j % 100000000)),
                        text_param(parties[static_cast<size_t>(j / 3) % parties.size()]),
                        {Value(cost), sql::Type::Real},
                        {Value(cost * quantity), sql::Type::Real},
                        {Value(quantity), sql::Type::Real},
                        text_param(a.unit),
                        text_param(a.unit),
                        text_param(exit ? "CR" : "DB")});
      }
      c.insert_rows("MVM", columns, rows);
    }
  });
  data::disconnect();
}

// Writes whole invoices across three tables: the head in FACJ, the item lines in FAIJ and the
// payments in FAF, joined by CNSFACJ. The invoice number is kFirst plus the index, so it is unique
// within a call.
void add_cash_payments(const std::string& url, int64_t count) {
  data::set_database(url);
  sql::Connection& c = data::connection();
  static const std::array<const char*, 6> methods{"EF", "TC", "TD", "BONO", "CHQ", "TRANSFERENCIA01"};
  constexpr int64_t kFirst = 50'000'000;  // above the demo's invoice numbers
  constexpr int64_t kBatch = 5000;
  // A quarter of count, rounded up: a count of 10 gives 3 invoices. The loop and kBatch below
  // count invoices, not rows.
  const int64_t invoices = (count + 3) / 4;
  in_one_transaction(c, [&] {
    std::vector<std::vector<sql::Param>> heads, lines, payments;
    for (int64_t i = 0; i < invoices; i += kBatch) {
      heads.clear(), lines.clear(), payments.clear();
      for (int64_t k = i; k < std::min(invoices, i + kBatch); ++k) {
        const int64_t number = kFirst + k;
        // The sale runs from 20 to 199 and the tax is 12 percent of it. Invoice 4 has a sale of
        // 168, tax of 20.16 and a tip of 6, so a total of 194.16. Every third invoice has no tip.
        const double sale = 20 + static_cast<double>((k * 37) % 180), tax = sale * 0.12;
        const double tips = k % 3 == 0 ? 0 : static_cast<double>(k % 7 + 2), total = sale + tax + tips;
        auto line = [&](const char* item, double value) {
          lines.push_back({{Value(number), sql::Type::Integer}, text_param(item), {Value(1.0), sql::Type::Real},
                           {Value(value), sql::Type::Real}});
        };
        line("VENTA", sale);
        line("IVA", tax);
        // An invoice without a tip gets two lines instead of three. Either way its lines add up to
        // the total stored in the head.
        if (tips > 0) line("PROPINA", tips);
        heads.push_back({{Value(number), sql::Type::Integer}, text_param("F"), {Value(total), sql::Type::Real},
                         text_param("P")});
        auto pay = [&](const char* method, double value) {
          payments.push_back({text_param("C1"), text_param("1"),
                              {Value(rt::day_number(2024, 3, 1 + static_cast<int>(k % 31))), sql::Type::Date},
                              {Value(number), sql::Type::Integer}, text_param(method), {Value(value), sql::Type::Real}});
        };
        // Every fourth invoice is split over two neighbouring methods, and the two amounts add up
        // to the total. Invoice 4 pays 164.16 by TRANSFERENCIA01 and 30 by CHQ. The others are
        // paid in full by one method.
        if (k % 4 == 0) {
          pay(methods[static_cast<size_t>((k + 1) % 6)], total - 30);
          pay(methods[static_cast<size_t>(k % 6)], 30);
        } else {
          pay(methods[static_cast<size_t>(k % 6)], total);
        }
      }
      c.insert_rows("FACJ", std::vector<std::string>{"CNSFACJ", "TIPO", "TOTAL", "ESTADO"}, heads);
      c.insert_rows("FAIJ", std::vector<std::string>{"CNSFACJ", "ARTICULO", "CANTIDAD", "VALOR"}, lines);
      c.insert_rows("FAF", std::vector<std::string>{"CAJA", "TURNO", "FEC_APERT", "CNSFACJ", "FORMAPAGO", "VALOR"},
                    payments);
    }
  });
  data::disconnect();
}

// Builds one warehouse, S1 of company 01, with one process, SP, and links each new article to it.
// Both the warehouse and the S-codes fall inside the range of stock_filter("A", "ZZZZ"), so the
// RptARTctlpp listing takes them in.
void add_stock_articles(const std::string& url, int64_t count) {
  data::set_database(url);
  sql::Connection& c = data::connection();
  in_one_transaction(c, [&] {
    c.insert_rows("BDG", std::vector<std::string>{"COMPANIA", "BODEGA", "DESCRIPCION"},
                  std::vector<std::vector<sql::Param>>{{text_param("01"), text_param("S1"), text_param("Bodega de Carga")}});
    std::vector<std::vector<sql::Param>> processes;
    // Two rows of the same process that differ only in location, so each article linked to SP
    // reaches two location rows.
    for (const char* location : {"N1", "N2"})
      processes.push_back({text_param("01"), text_param("S1"), text_param("SP"), text_param("Proceso de Carga"),
                           text_param(location), text_param("100"), text_param("PRO")});
    c.insert_rows("PORE",
                  std::vector<std::string>{"COMPANIA", "BODEGA", "PROCESO", "DESCRIPCION", "UBICACION", "CCOSTO", "AREA"},
                  processes);
    // In batches, so the rows to insert never sit in memory all at once.
    constexpr int64_t kBatch = 5000;
    std::vector<std::vector<sql::Param>> articles, balances, links;
    auto number = [](double v) { return sql::Param{Value(v), sql::Type::Real}; };
    for (int64_t i = 0; i < count; i += kBatch) {
      articles.clear();
      balances.clear();
      links.clear();
      for (int64_t j = i; j < std::min(count, i + kBatch); ++j) {
        std::string code = fmt::format("S{:07}", j);
        // The maximum, minimum and reorder quantities are 100, 50 and 60 for every article. What
        // varies the outcome is the opening balance in the SAI row.
        articles.push_back({text_param("01"), text_param("S1"), text_param(code),
                            text_param(fmt::format("Articulo de carga {}", j)), text_param("Caja x 12"),
                            number(100), number(50), number(60), text_param(j % 3 ? "R" : "M")});
        // February 2025 is the month before the report date of the RptARTctlpp listing. The
        // opening quantity cycles from 10 to 99 with EXIST at 0, so it lies on both sides of the
        // reorder quantity of 60: article 50 opens at 60 and article 51 at 61.
        balances.push_back({sql::Param{Value(static_cast<int64_t>(100000000 + j)), sql::Type::Integer},
                            text_param("01"), text_param("S1"), text_param("2025"), text_param("02"),
                            text_param(code), number(static_cast<double>(10 + j % 90)), number(0),
                            number(1.5), number(1.5), text_param("N1")});
        links.push_back({text_param("01"), text_param("S1"), text_param(code), text_param("SP")});
      }
      c.insert_rows("ART",
                    std::vector<std::string>{"COMPANIA", "BODEGA", "ARTICULO", "DESCRIPCION", "PRESENTACION",
                                             "Q_MAXIMO", "Q_MINIMO", "Q_ROP", "TIPO_CTL"},
                    articles);
      c.insert_rows("SAI",
                    std::vector<std::string>{"CNSSAI", "COMPANIA", "BODEGA", "ANO", "MES", "ARTICULO", "Q_INICIAL",
                                             "EXIST", "COSTO_I", "COSTO", "UBICACION"},
                    balances);
      c.insert_rows("PORA", std::vector<std::string>{"COMPANIA", "BODEGA", "ARTICULO", "PROCESO"}, links);
    }
  });
  data::disconnect();
}

// ANALYZE collects the table statistics that the query planner uses. They describe the rows
// present at that moment, so it belongs after the generators have run.
void analyze(const std::string& url) {
  data::set_database(url);
  data::connection().execute_script("ANALYZE");
  data::disconnect();
}

// Takes its own copy, so sorting leaves the caller's order alone. An odd count gives the middle
// value and an even count the mean of the two middle ones: 4, 1, 3, 2 gives 2.5. An empty list
// gives 0.
double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Year and month are joined as text, so '2025' and '02' compare as '202502'. Text order matches
// date order only because the year has four digits and the month two. The limits are January 2024
// and December 2026, both included, and the warehouses stop at 05, unlike in stock_filter.
std::string balance_filter(const std::string& from, const std::string& to) {
  return "ART.COMPANIA   = '01' AND ART.BODEGA    >= '01' AND ART.BODEGA   <= '05' AND ART.ARTICULO  >= " +
         quoted(from) + " AND ART.ARTICULO <= " + quoted(to) +
         " AND SAI.ANO || SAI.MES  >= '202401' AND SAI.ANO || SAI.MES <= '202612'";
}

}  // namespace dara::bench
