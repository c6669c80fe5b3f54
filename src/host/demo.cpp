/*
 * Fills a database with sample rows for two liquor companies and reads a user's profile or a
 * company's name back from it. create_demo_database selects the database, creates the schema and
 * then runs all loaders in one transaction, so a failure in any of them leaves none of their rows
 * behind. The loaders here share one Loader, which replaces a table's contents: short tables are
 * built in memory and handed over whole, while those that grow with `scale` go through batches
 * that end with finish(). A scale above 1 adds companies of a hundred warehouses each, whose codes
 * have to come out the same in each loader.
 */
#include "host/demo.h"

#include <fmt/format.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/data/database.h"
#include "platform/data/file.h"
#include "platform/data/schema.h"
#include "host/demo_issues.h"
#include "host/demo_rows.h"
#include "host/demo_subsystems.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/text.h"
#include "platform/sql/sql.h"

namespace dara::host {

namespace {

// Texts below are written in UTF-8 for the reader of this file; t() turns them into the
// Windows-1252 the database layer takes.
using demo::d;
using demo::n;
using demo::r;
using demo::t;

// Keeps a reference to the connection, which must outlive it. create_demo_database builds it on
// data::connection() after begin(), so the deletes belong to the open transaction.
class Loader {
 public:
  explicit Loader(sql::Connection& c) : c_(c) {}
  // The table's rows replaced; the data layer cuts each text to its field as it writes.
  void rows(std::string_view table, std::vector<std::string> columns, std::vector<std::vector<sql::Param>> rows) {
    // A table name cannot be a bound parameter, so it goes into the statement's text; the callers
    // here pass literals. Deleting first lets the demo be loaded again without doubling its rows.
    c_.execute(fmt::format("DELETE FROM {}", table));
    data::insert_rows(table, columns, std::move(rows));
  }

  // A table's rows replaced a few thousand at a time, cut to their fields as rows() cuts them.
  demo::TableRows batch(std::string table, std::vector<std::string> columns) {
    // The callback ignores the connection it is given and writes through data::insert_rows, the
    // same way rows() does. Inside it `t` is the table's name and hides the helper t() that
    // converts texts.
    return demo::TableRows(c_, std::move(table), std::move(columns),
                           [](sql::Connection&, std::string_view t, const std::vector<std::string>& cols, demo::Rows&& rows) {
                             data::insert_rows(t, cols, std::move(rows));
                           });
  }

 private:
  sql::Connection& c_;
};

struct Company {
  const char* code;
  const char* name;
  const char* nit;
  const char* dv;
};
constexpr std::array kCompanies{
    Company{"01", "Licores del Valle Norvadex S.A.", "890301234", "7"},
    Company{"02", "Distribuidora Andina de Licores Ltda.", "900456789", "2"},
};

// All fields are text, the ones that look like numbers too: a sales policy may be "7" or "X", and
// a code keeps its leading zero.
struct Warehouse {
  const char* company;
  const char* code;
  const char* name;
  const char* cost_type;
  const char* sales_policy;
  const char* requisition;
  const char* replenishment;
  const char* location;
  const char* voucher;
  const char* model;
};

// Warehouses of the two companies: the maker's plant and the distributor's depots.
constexpr std::array kWarehouses{
    Warehouse{"01", "01", "Bodega Central Destilería", "P", "7", "A", "15", "Planta Yumbo", "ENT-BODEGA", "01"},
    Warehouse{"01", "02", "Materias Primas y Mieles", "P", "10", "M", "30", "Planta Yumbo", "ENT-MATPRIMA", "01"},
    Warehouse{"01", "03", "Añejamiento en Barricas", "S", "0", "M", "90", "Nave de Barricas", "TRASLADO", "01"},
    Warehouse{"01", "04", "Envases, Tapas y Etiquetas", "P", "12", "A", "20", "Planta Yumbo", "ENT-INSUMOS", "02"},
    Warehouse{"01", "05", "Producto Terminado", "P", "5", "A", "8", "Muelle de Despacho", "SAL-VENTAS", "01"},
    Warehouse{"01", "06", "Control de Calidad", "S", "0", "M", "0", "Laboratorio", "TRASLADO", "05"},
    Warehouse{"01", "07", "Devoluciones de Clientes", "P", "0", "M", "0", "Muelle de Despacho", "DEV-CLIENTE", "05"},
    Warehouse{"01", "08", "Material Promocional", "P", "3", "A", "10", "Oficinas Cali", "ENT-PROMO", "04"},
    Warehouse{"01", "09", "Repuestos de Planta", "S", "2", "M", "45", "Taller Mantenimiento", "ENT-REPUESTO", "04"},
    Warehouse{"01", "10", "Licor en Tránsito", "P", "0", "A", "0", "Transportadora", "TRASLADO", "05"},
    Warehouse{"01", "11", "Alcohol y Aguardiente a Granel", "P", "20", "M", "25", "Tanques Exteriores", "ENT-GRANEL", "02"},
    Warehouse{"01", "12", "Producto Obsoleto", "S", "X", "M", "0", "Patio Posterior", "AJUSTE", "05"},
    Warehouse{"01", "13", "Cajas y Corrugados", "P", "9", "A", "14", "Planta Yumbo", "ENT-INSUMOS", "04"},
    Warehouse{"01", "14", "Zona Franca Exportación", "P", "6", "A", "12", "Zona Franca Palmira", "SAL-EXPORTA", "05"},
    Warehouse{"02", "01", "Centro de Distribución Norte", "P", "7", "A", "10", "Medellín", "ENT-COMPRA", "01"},
    Warehouse{"02", "02", "Centro de Distribución Sur", "P", "7", "A", "10", "Pasto", "ENT-COMPRA", "01"},
    Warehouse{"02", "03", "Centro de Distribución Costa", "P", "8", "A", "12", "Barranquilla", "ENT-COMPRA", "01"},
    Warehouse{"02", "04", "Punto de Venta Aeropuerto", "P", "4", "A", "5", "Rionegro", "SAL-VENTAS", "01"},
    Warehouse{"02", "05", "Averías y Roturas", "S", "0", "M", "0", "Medellín", "AJUSTE", "01"},
    Warehouse{"02", "06", "Consignación Mayoristas", "P", "15", "M", "30", "Bogotá", "SAL-CONSIGNA", "03"},
    Warehouse{"02", "07", "Tienda O'Higgins Licores", "P", "5", "A", "7", "Bogotá", "SAL-VENTAS", "04"},
    Warehouse{"02", "08", "Licores Importados", "P", "11", "A", "21", "Cartagena", "ENT-IMPORTA", "03"},
};

// The values follow the column list, not the struct: NIT and DV come before the name. Rows are
// matched to columns by position alone.
void load_companies(Loader& l) {
  std::vector<std::vector<sql::Param>> rows;
  for (const auto& c : kCompanies) rows.push_back({t(c.code), t(c.nit), t(c.dv), t(c.name)});
  l.rows("EPR", {"COMPANIA", "NIT", "DV", "NOMBRE"}, rows);
}

// Writes the fixed warehouses first, then a hundred for each load-test company. With scale 1 the
// second part does not run.
void load_warehouses(Loader& l, int scale) {
  demo::TableRows rows = l.batch("BDG",
                                     {"COMPANIA", "BODEGA", "DESCRIPCION", "TIPO_COSTO", "POLIT_VTA", "FORMA_REQ", "POLIT_REPOS",
                      "UBICACION", "CBTE_NORMAL", "MBODEGA"});
  for (const auto& w : kWarehouses)
    rows.add({t(w.company), t(w.code), t(w.name), t(w.cost_type), t(w.sales_policy), t(w.requisition),
                    t(w.replenishment), t(w.location), t(w.voucher), t(w.model)});
  // Load-test companies: a hundred depots each, named as the real ones are.
  for (int c = 1; c < scale; ++c) {
    // Company codes start at X0001, so a scale of 3 gives X0001 and X0002 and 200 warehouses more.
    // for_load_test_stores builds the same codes; a change of format here has to be made there
    // too.
    std::string company = fmt::format("X{:04}", c);
    for (int w = 0; w < 100; ++w) {
      // The 22 fixed warehouses are used over and over: number 22 takes the first one again,
      // number 25 the fourth. Codes run from "00" to "99", which two digits just hold, and the
      // company's number is added to the name.
      const Warehouse& base = kWarehouses[static_cast<size_t>(w) % kWarehouses.size()];
      rows.add({t(company), t(fmt::format("{:02}", w)), t(fmt::format("{} {}", base.name, c)), t(base.cost_type),
                t(base.sales_policy), t(base.requisition), t(base.replenishment), t(base.location), t(base.voucher),
                t(base.model)});
    }
  }
  // Comes after the last add(), as it does for each batched table in these loaders.
  rows.finish();
}

// Indexed from 0, so month m is kMonths[m - 1].
const char* const kMonths[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio",
                               "Julio", "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};

// The stores whose master data the demo fills: the plant's three busiest and two of the depots.
struct Store {
  const char* company;
  const char* warehouse;
};
constexpr Store kPlant{"01", "01"}, kRawMaterials{"01", "02"}, kFinishedGoods{"01", "05"};
constexpr Store kNorth{"02", "01"}, kCoast{"02", "03"};
// The order matters: load_units pairs each store with a number of units by its position here. A
// store added or moved needs the same change in unit_counts.
constexpr std::array kStores{kPlant, kRawMaterials, kFinishedGoods, kNorth, kCoast};

// Three years of monthly periods for the plant and the finished goods (more than a page each), one
// for a depot.
void load_calendar(Loader& l) {
  // Gives 84 rows: 36 each for the plant and the finished goods, and 12 for the northern depot.
  std::vector<std::vector<sql::Param>> rows;
  auto add_year = [&](const Store& s, int year) {
    for (int m = 1; m <= 12; ++m) {
      // A month's last day is the day before the first of the next one, which takes care of leap
      // years: for February 2024 it is 1 March less one day, the 29th. December has to step into
      // January of the following year, hence the two conditions.
      int last = rt::ymd(rt::day_number(m == 12 ? year + 1 : year, m == 12 ? 1 : m + 1, 1) - 1).day;
      // For February 2024 the row has the month "02", the text "Febrero 2024" and the dates 1 and
      // 29 February.
      rows.push_back({t(s.company), t(s.warehouse), t(std::to_string(year)), t(fmt::format("{:02}", m)),
                      t(fmt::format("{} {}", kMonths[m - 1], year)), d(year, m, 1), d(year, m, last)});
    }
  };
  for (const Store& s : {kPlant, kFinishedGoods})
    for (int year : {2024, 2025, 2026}) add_year(s, year);
  add_year(kNorth, 2025);
  l.rows("CAI", {"COMPANIA", "BODEGA", "ANO", "MES", "DESCRIPCION", "F_INI", "F_FIN"}, rows);
}

// Load-test companies (`scale` above 1) get a hundred warehouses each, as load_warehouses gives
// them, with the master data of the plant in every one.
template <typename AddRows>
void for_load_test_stores(int scale, AddRows add_rows) {
  // Calls add_rows with a company and a warehouse code, 100 times for each c: a scale of 3 makes
  // 200 calls, and a scale of 1 or less none. The two formats must stay those of load_warehouses,
  // or the rows would belong to warehouses that BDG does not have.
  for (int c = 1; c < scale; ++c)
    for (int w = 0; w < 100; ++w) add_rows(fmt::format("X{:04}", c), fmt::format("{:02}", w));
}

// At scale 1 this writes 42 shelves: nine in each of the three stores of company 01, seven in each
// of the two of company 02, and one in a warehouse that does not exist. Each load-test warehouse
// adds nine more.
void load_shelves(Loader& l, int scale) {
  struct Shelf {
    const char* code;
    const char* name;
  };
  const Shelf plant[] = {{"01", "Estantería A - Rones"}, {"02", "Estantería B - Aguardientes"},
                         {"03", "Estantería C - Vinos"}, {"04", "Estiba Piso 1"},
                         {"05", "Estiba Piso 2"},        {"06", "Mezzanine Etiquetas"},
                         {"07", "Cuarto Frío"},          {"A1", "Pasillo A Nivel 1"},
                         {"B9", "Pasillo B Nivel 9"}};
  const Shelf depot[] = {{"01", "Rack Recepción"}, {"02", "Rack Despacho"}, {"03", "Jaula de Licores Finos"},
                         {"04", "Zona de Averías"}, {"05", "Piso Granel"},  {"06", "Estantería Promocional"},
                         {"07", "Bodega Fría"}};
  demo::TableRows rows = l.batch("ETN", {"COMPANIA", "BODEGA", "ESTANTE", "DESCRIPCION"});
  // The span lets one function take both lists, though their lengths differ.
  auto add = [&](const std::string& company, const std::string& warehouse, std::span<const Shelf> shelves) {
    for (const Shelf& s : shelves) rows.add({t(company), t(warehouse), t(s.code), t(s.name)});
  };
  // The company is made a std::string before the comparison; == between two char pointers would
  // compare addresses and not the text.
  for (const Store& s : kStores)
    add(s.company, s.warehouse, std::string(s.company) == "01" ? std::span<const Shelf>(plant) : std::span<const Shelf>(depot));
  // A shelf of a warehouse that is not in BDG: its heading names no warehouse.
  rows.add({t("01"), t("99"), t("08"), t("Estantería sin Bodega")});
  for_load_test_stores(scale, [&](const std::string& c, const std::string& w) { add(c, w, plant); });
  rows.finish();
}

// Fills three related tables side by side: the units of each warehouse, the commercial units that
// are multiples of them, and the packings. The number of units varies by store; the other two
// lists are written in full for each.
void load_units(Loader& l, int scale) {
  struct Unit {
    const char* code;
    const char* name;
  };
  // The order matters, since a store gets the first so many of these: a count of 5 gives BOT, LT,
  // KG, UND and GAL. A unit inserted near the top changes what the smaller stores have.
  const Unit units[] = {{"BOT", "Botella"},   {"LT", "Litro"},       {"KG", "Kilogramo"}, {"UND", "Unidad"},
                        {"GAL", "Galón"},     {"CAJA", "Caja"},      {"ML", "Mililitro"}, {"GR", "Gramo"},
                        {"BARR", "Barril"},   {"TON", "Tonelada"},   {"MT", "Metro"},     {"ROLL", "Rollo"}};
  struct Commercial {
    const char* unit;
    const char* code;
    const char* name;
    // How many of the warehouse's unit make one commercial unit: 12 for a case of twelve bottles,
    // 12.5 for an arroba in kilograms. It need not be whole.
    double factor;
  };
  const Commercial commercial[] = {
      {"BOT", "CJ12", "Caja x 12", 12},     {"BOT", "CJ24", "Caja x 24", 24},   {"BOT", "SIX", "Six pack", 6},
      {"BOT", "MEDI", "Media caja x 6", 6}, {"LT", "GARR", "Garrafa 5 lt", 5},  {"LT", "TQ1K", "Tanque 1000 lt", 1000},
      {"KG", "BULT", "Bulto 50 kg", 50},    {"KG", "ARRO", "Arroba 12.5 kg", 12.5},
      {"GAL", "CANE", "Caneca 55 gal", 55}, {"ROLL", "RL1K", "Rollo x 1000", 1000}};
  struct Packing {
    const char* code;
    const char* name;
  };
  const Packing packing[] = {{"CAJA", "Caja de cartón"},  {"ESTB", "Estiba de madera"},
                             {"TAMB", "Tambor 200 litros"}, {"BOLS", "Bolsa plástica"},
                             {"GARR", "Garrafa plástica"},  {"PACA", "Paca termoencogida"},
                             {"CANE", "Caneca 55 galones"}, {"BIDO", "Bidón 20 litros"},
                             {"GUAC", "Guacal de madera"},  {"IBC", "Contenedor IBC 1000L"}};
  demo::TableRows uni = l.batch("UNI", {"COMPANIA", "BODEGA", "UND", "DESCRIPCION"});
  demo::TableRows unc = l.batch("UNC", {"COMPANIA", "BODEGA", "UND", "UNDCIAL", "DESCRIPCION", "FACTOR"});
  demo::TableRows uep = l.batch("UEP", {"COMPANIA", "BODEGA", "UND_EPQ", "DESCRIPCION"});
  // unit_count limits the UNI rows alone and must not exceed the length of units, as the loop
  // indexes that array without a check.
  auto add = [&](const std::string& company, const std::string& warehouse, size_t unit_count) {
    for (size_t i = 0; i < unit_count; ++i) uni.add({t(company), t(warehouse), t(units[i].code), t(units[i].name)});
    // Commercial units do not follow unit_count. ROLL is the twelfth unit, so a store with fewer
    // than twelve still gets the commercial row of ROLL, without a matching row in UNI.
    for (const auto& c : commercial) unc.add({t(company), t(warehouse), t(c.unit), t(c.code), t(c.name), r(c.factor)});
    for (const auto& p : packing) uep.add({t(company), t(warehouse), t(p.code), t(p.name)});
  };
  // The stores count in different numbers of units.
  const size_t unit_counts[] = {12, 8, 12, 10, 6};
  // Position i picks both the store and its count: the raw materials warehouse, second in kStores,
  // gets 8 units. unit_counts therefore needs an entry for each store.
  for (size_t i = 0; i < kStores.size(); ++i) add(kStores[i].company, kStores[i].warehouse, unit_counts[i]);
  // A commercial unit whose warehouse unit is not in UNI: listed with a blank unit name.
  unc.add({t("01"), t("05"), t("LB"), t("LIBR"), t("Libra"), r(0.5)});
  // Five units, ten commercial units and ten packings make 25 rows for each load-test warehouse,
  // or 2,500 for each company.
  for_load_test_stores(scale, [&](const std::string& c, const std::string& w) { add(c, w, 5); });
  // Each of the three batches has to be finished on its own.
  uni.finish();
  unc.finish();
  uep.finish();
}

// The articles of the plant and of the finished goods warehouse: rums, aguardientes and the
// materials they are made of.
void load_articles(Loader& l) {
  // The unit and the packing are codes that load_units writes to UNI and UEP. Both stores filled
  // here have all twelve units, so each article's codes are found there; a new article should use
  // codes from those lists.
  struct Article {
    const char* code;
    const char* description;
    const char* unit;
    const char* packing;
  };
  const Article articles[] = {
      {"RON-001", "Ron Añejo Norvadex 3 Años Botella 750 ml", "BOT", "CAJA"},
      {"RON-002", "Ron Añejo Norvadex 5 Años Botella 750 ml", "BOT", "CAJA"},
      {"RON-003", "Ron Añejo Norvadex 8 Años Botella 750 ml", "BOT", "CAJA"},
      {"RON-004", "Ron Añejo Norvadex 12 Años Reserva Especial Botella 700 ml", "BOT", "CAJA"},
      {"RON-005", "Ron Blanco Norvadex Botella 750 ml", "BOT", "CAJA"},
      {"RON-006", "Ron Blanco Norvadex Media 375 ml", "BOT", "CAJA"},
      {"RON-007", "Ron Blanco Norvadex Garrafa 1750 ml", "BOT", "CAJA"},
      {"RON-008", "Ron Dorado Norvadex Botella 750 ml", "BOT", "CAJA"},
      {"RON-009", "Ron Especiado Norvadex Botella 750 ml", "BOT", "CAJA"},
      {"RON-010", "Ron Añejo Norvadex 3 Años Tetra 1000 ml", "BOT", "CAJA"},
      {"RON-011", "Ron Añejo Norvadex 5 Años Estuche Regalo", "BOT", "CAJA"},
      {"RON-012", "Ron Añejo Norvadex 8 Años Lata 355 ml", "BOT", "PACA"},
      {"AGU-001", "Aguardiente Norvadex Tradicional Botella 750 ml", "BOT", "CAJA"},
      {"AGU-002", "Aguardiente Norvadex Sin Azúcar Botella 750 ml", "BOT", "CAJA"},
      {"AGU-003", "Aguardiente Norvadex Tradicional Media 375 ml", "BOT", "CAJA"},
      {"AGU-004", "Aguardiente Norvadex Tradicional Garrafa 2000 ml", "BOT", "CAJA"},
      {"AGU-005", "Aguardiente Norvadex Sin Azúcar Tetra 1000 ml", "BOT", "CAJA"},
      {"AGU-006", "Aguardiente Norvadex Tradicional Caneca 250 ml", "BOT", "CAJA"},
      {"AGU-007", "Aguardiente Norvadex Sin Azúcar Caneca 250 ml", "BOT", "CAJA"},
      {"AGU-008", "Aguardiente Norvadex Tradicional Lata 355 ml", "BOT", "PACA"},
      {"MP-ALC96", "Alcohol Extraneutro 96 Grados", "LT", "TAMB"},
      {"MP-MIEL", "Miel de Caña Clarificada", "KG", "TAMB"},
      {"MP-ANIS", "Extracto de Anís Estrellado", "LT", "BIDO"},
      {"MP-AZUC", "Azúcar Refinada", "KG", "BOLS"},
      {"EM-BOT75", "Botella de Vidrio 750 ml", "UND", "ESTB"},
      {"EM-TAPA", "Tapa Rosca Dorada 28 mm", "UND", "CAJA"},
      {"EM-ETIQ", "Etiqueta Frontal Ron Añejo", "UND", "CAJA"},
  };
  // The 27 articles go to two stores, which makes 54 rows. Scale plays no part here: the load-test
  // companies get no articles from this loader.
  std::vector<std::vector<sql::Param>> rows;
  for (const Store& s : {kPlant, kFinishedGoods})
    for (const Article& a : articles) {
      // The finished goods warehouse keeps the same codes under names of its own.
      std::string description = std::string(s.warehouse) == "05" ? std::string(a.description) + " (Despacho)" : a.description;
      // The same code in two warehouses has two descriptions: RON-005 ends in "750 ml" in the
      // plant and in "750 ml (Despacho)" in the finished goods. A query that joins on the code
      // without the warehouse would show it.
      rows.push_back({t(s.company), t(s.warehouse), t(a.code), t(description), t(a.unit), t(a.packing)});
    }
  l.rows("ART", {"COMPANIA", "BODEGA", "ARTICULO", "DESCRIPCION", "UND", "UND_EPQ"}, rows);
}

// Transaction types belong to a company and not to a warehouse, so the nine of them are written
// once for each of the two companies, 18 rows in all. DB_CR is derived from the kind and not
// listed: an entry, "01", becomes "DB" and an exit, "02", becomes "CR".
void load_transaction_types(Loader& l) {
  struct Transaction {
    const char* code;
    const char* name;
    const char* kind;  // "01" entry, "02" exit
  };
  const Transaction transactions[] = {
      {"01", "Entrada por Compra", "01"},
      {"02", "Salida por Venta", "02"},
      {"03", "Traslado entre Bodegas", "02"},
      {"04", "Entrada por producción de planta propia", "01"},
      {"05", "Devolución de Cliente", "01"},
      {"06", "Consumo de Materia Prima en Producción", "02"},
      {"07", "Ajuste de Inventario por Faltante", "02"},
      {"08", "Ajuste de Inventario por Sobrante", "01"},
      {"09", "Salida por Muestras y Degustaciones", "02"},
  };
  std::vector<std::vector<sql::Param>> rows;
  // These codes repeat those of kCompanies; a company added there gets no transaction types until
  // it is named here.
  for (const char* company : {"01", "02"})
    for (const Transaction& x : transactions)
      rows.push_back({t(company), t(x.code), t(x.name), t(x.kind), t(std::string(x.kind) == "01" ? "DB" : "CR")});
  l.rows("TRA", {"COMPANIA", "TRANS", "DESCRIPCION", "TIPO", "DB_CR"}, rows);
}

// Groupings of articles and of transaction types, the consumption report's way of summing them.
void load_groupings(Loader& l) {
  // What a line's reference means depends on the grouping's kind: an article's code under "A", a
  // transaction type's under "T".
  struct Grouping {
    Store store;
    const char* code;
    const char* name;
    const char* kind;
    std::vector<std::pair<const char*, const char*>> lines;  // reference, sign
  };
  // Some entries are edge cases on purpose of the data: RON-099 is not among the articles of
  // load_articles, "040" and "99" are not transaction types, VAR has a kind that is neither "A"
  // nor "T", and VAC has no lines. The code RON stands for two groupings, in different stores, so
  // a grouping is identified only together with its company and warehouse.
  const Grouping groupings[] = {
      {kPlant, "RON", "Rones de la Casa", "A",
       {{"RON-001", "+"}, {"RON-002", "+"}, {"RON-003", "+"}, {"RON-004", "+"}, {"RON-005", "+"}, {"RON-006", "+"},
        {"RON-007", "+"}, {"RON-008", "+"}, {"RON-009", "+"}, {"RON-010", "+"}, {"RON-011", "+"}, {"RON-012", "+"},
        {"RON-099", "+"}}},
      {kPlant, "AGU", "Aguardientes", "A",
       {{"AGU-001", "+"}, {"AGU-002", "+"}, {"AGU-003", "+"}, {"AGU-004", "+"}, {"AGU-005", "+"}, {"AGU-006", "+"},
        {"AGU-007", "+"}, {"AGU-008", "+"}}},
      {kPlant, "ENT", "Entradas al Inventario", "T",
       {{"01", "+"}, {"04", "+"}, {"05", "+"}, {"08", "+"}, {"040", "+"}, {"99", "+"}}},
      {kPlant, "SAL", "Salidas del Inventario", "T",
       {{"02", "-"}, {"03", "-"}, {"06", "-"}, {"07", "-"}, {"09", "-"}}},
      {kPlant, "MP", "Materias Primas e Insumos", "A",
       {{"MP-ALC96", "+"}, {"MP-MIEL", "+"}, {"MP-ANIS", "+"}, {"MP-AZUC", "+"}, {"EM-BOT75", "+"}, {"EM-TAPA", "+"},
        {"EM-ETIQ", "+"}}},
      {kPlant, "VAR", "Agrupacion sin Tipo", "X", {{"RON-001", "+"}, {"01", "-"}}},
      {kPlant, "VAC", "Agrupacion sin Lineas", "A", {}},
      {kFinishedGoods, "DES", "Despachos", "A", {{"RON-001", "+"}, {"AGU-001", "+"}}},
      {kNorth, "RON", "Rones Distribuidos", "A", {{"RON-001", "+"}}},
  };
  // One pass builds both tables, 9 headings and 44 lines. VAC adds a heading and nothing to the
  // lines.
  std::vector<std::vector<sql::Param>> heads, lines;
  for (const Grouping& g : groupings) {
    heads.push_back({t(g.store.company), t(g.store.warehouse), t(g.code), t(g.name), t(g.kind)});
    for (const auto& [reference, sign] : g.lines)
      lines.push_back({t(g.store.company), t(g.store.warehouse), t(g.code), t(reference), t(sign)});
  }
  // A heading and its lines are tied by company, warehouse and grouping code, the first three
  // columns of both tables.
  l.rows("AAT", {"COMPANIA", "BODEGA", "AGRUPACION", "DESCRIPCION", "TIPO"}, heads);
  l.rows("AAI", {"COMPANIA", "BODEGA", "AGRUPACION", "REFERENCIA", "SIGNO"}, lines);
}

void load_variables(Loader& l) {
  // VALOR is text whatever TIPO says, so the numeric variable is stored as "0". There is no
  // company column: a variable holds for all of them.
  l.rows("VSV", {"IDVARIABLE", "DESCRIPCION", "TIPO", "VALOR"},
         {{t("Rpt:Logo"), t("Logo de los reportes"), t("Alfanumerica"), t("")},
          {t("Dara4:VerTRCP"), t("Ver prioridades de clasificadores"), t("Numerica"), t("0")}});
}

// The three demo users: every right, none, and every procedure without the four flags; the
// read-only user may not open the security-definition screen.
void load_security(Loader& l) {
  // The user names here are the keys of the rights below; a user without rows there would have no
  // rights recorded at all.
  l.rows("WAF_USUARIO", {"USUARIO", "NOMBRE", "GRUPO"},
         {{t("DEMO"), t("Demostración"), t("ADM")},
          {t("SINACCESO"), t("Sin Acceso"), t("INV")},
          {t("CONSULTA"), t("Consulta"), t("CON")}});
  // CONSULTA has two rows that apply to WAF045: "*" permits it and the row with its name refuses
  // it. The refusal holds only if the named process counts before the star, so the pair also
  // exercises that choice.
  l.rows("WAF_DERECHO", {"USUARIO", "APLICACION", "PROCESO", "PERMITIDO", "A_ADI", "A_MOD", "A_BOR", "A_VERONLY"},
         {{t("DEMO"), t("DARA4"), t("*"), n(1), n(1), n(1), n(1), n(1)},
          {t("SINACCESO"), t("DARA4"), t("*"), n(0), n(0), n(0), n(0), n(0)},
          {t("CONSULTA"), t("DARA4"), t("*"), n(1), n(0), n(0), n(0), n(0)},
          {t("CONSULTA"), t("DARA4"), t("WAF045"), n(0), n(0), n(0), n(0), n(0)}});
  // These two tables are emptied and get no rows from this function. The deletes go straight to
  // data::connection(), the connection the transaction was begun on, so a rollback brings the old
  // rows back.
  auto& c = data::connection();
  c.execute("DELETE FROM WAF_SPR");
  c.execute("DELETE FROM WAF_SCC");
}

}  // namespace

// Replaces what the loaded tables hold in the database at `url`, so it is not for one whose rows
// are to be kept. A scale of 1 loads the fixed companies alone; each step above it adds one
// load-test company.
void create_demo_database(const std::string& url, int scale) {
  // Must come first: the schema and the connection below are those of the database chosen here.
  data::set_database(url);
  data::create_schema();
  sql::Connection& c = data::connection();
  // Begun after create_schema(), so the rollback below covers the rows and not that call.
  c.begin();
  try {
    Loader l(c);
    load_companies(l);
    load_warehouses(l, scale);
    load_calendar(l);
    load_shelves(l, scale);
    load_units(l, scale);
    load_articles(l);
    load_transaction_types(l);
    load_groupings(l);
    load_variables(l);
    load_security(l);
    // These loaders take the connection itself and not the Loader, but run before the commit like
    // the others: a throw from the last of them also undoes the first.
    load_issues_demo(c, scale);
    load_catalogue_demo(c, scale);
    load_movements_demo(c, scale);
    load_stock_demo(c, scale);
    load_dispatch_demo(c, scale);
    load_dispatch_desk_demo(c, scale);
    load_cash_demo(c, scale);
    load_receipts_demo(c, scale);
    c.commit();
  } catch (...) {
    // The rollback comes before the rethrow, so the caller gets the original exception with no
    // transaction left open.
    c.rollback();
    throw;
  }
  // Runs once the rows are committed, and outside the try: a failure here reaches the caller but
  // leaves the loaded data in place.
  data::analyze_schema();
}

// An unknown user gives a default profile and not an error; the `true` at the end is set only when
// a row was found.
UserProfile read_user_profile(const std::string& user) {
  // The database holds Windows-1252, so the UTF-8 name is converted before it is compared; a name
  // with an accent would not match otherwise. It is bound as a parameter, so a quote in it cannot
  // break the statement.
  std::vector<sql::Param> p{{Value(rt::utf8_to_cp1252(user)), sql::Type::Text}};
  auto cur = data::connection().query("SELECT NOMBRE, GRUPO FROM WAF_USUARIO WHERE USUARIO = ?", p);
  std::vector<Value> row;
  if (!cur->next(row)) return {};
  return {rt::clip(row[0].to_text()), rt::clip(row[1].to_text()), true};
}

// Returns an empty text when the company does not exist, which a caller cannot tell from a company
// with a blank name.
std::string read_company_name(const std::string& company) {
  std::vector<sql::Param> p{{Value(rt::utf8_to_cp1252(company)), sql::Type::Text}};
  auto cur = data::connection().query("SELECT NOMBRE FROM EPR WHERE COMPANIA = ?", p);
  std::vector<Value> row;
  return cur->next(row) ? rt::clip(row[0].to_text()) : std::string();
}

}  // namespace dara::host
