/*
 * Fills a database with sample data kept in code and offers two small lookups on it.
 * create_demo_database() selects the database, creates the schema and then runs the load functions
 * inside one transaction, so the rows arrive together or not at all. Each table is emptied before
 * it is filled, so loading again replaces the earlier rows. Texts are converted from UTF-8 to
 * Windows-1252 on their way in, and the lookups do not convert their results back.
 */
#include "host/demo.h"

#include <fmt/format.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "data/database.h"
#include "data/schema.h"
#include "runtime/datetime.h"
#include "runtime/text.h"
#include "sql/sql.h"

namespace dara::host {

namespace {

// Texts below are written in UTF-8 for the reader of this file; the database layer takes
// Windows-1252, so every text goes through this on its way in.
sql::Param t(std::string_view utf8) { return {Value(rt::utf8_to_cp1252(utf8)), sql::Type::Text}; }
// These helpers tie each value to its column type. Codes such as "01" go through t() and not n(),
// since a number would lose the leading zero.
sql::Param n(int64_t v) { return {Value(v), sql::Type::Integer}; }
sql::Param r(double v) { return {Value(v), sql::Type::Real}; }
// A date is stored as its day number, with the type Date to tell it from a plain integer.
sql::Param d(int y, int m, int day) { return {Value(rt::day_number(y, m, day)), sql::Type::Date}; }

// Keeps a reference only, so the connection must outlive the loader.
class Loader {
 public:
  explicit Loader(sql::Connection& c) : c_(c) {}
  // Replaces the whole content of a table. The table name is pasted into the statement, since SQL
  // takes no parameter in that place, so callers pass fixed names. The values in each row must
  // follow the order of `columns`.
  void rows(std::string_view table, std::vector<std::string> columns, const std::vector<std::vector<sql::Param>>& rows) {
    c_.execute(fmt::format("DELETE FROM {}", table));
    c_.insert_rows(table, columns, rows);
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

struct Warehouse {
  const char* company;
  // Unique only within its company: both companies have a depot "01".
  const char* code;
  const char* name;
  const char* cost_type;
  // Kept as text although most entries look like numbers, because one depot has "X" here.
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
    Warehouse{"01", "09", "Repuestos de Planta", "S", "2", "M", "45", "Taller de Mantenimiento", "ENT-REPUESTO", "04"},
    Warehouse{"01", "10", "Licor en Tránsito", "P", "0", "A", "0", "Transportadora", "TRASLADO", "05"},
    Warehouse{"01", "11", "Alcohol y Aguardiente a Granel", "P", "20", "M", "25", "Tanques Exteriores", "ENT-GRANEL", "02"},
    Warehouse{"01", "12", "Producto Obsoleto", "S", "X", "M", "0", "Patio Posterior", "AJUSTE", "05"},
    Warehouse{"01", "13", "Cajas y Corrugados", "P", "9", "A", "14", "Planta Yumbo", "ENT-INSUMOS", "04"},
    Warehouse{"01", "14", "Zona Franca Exportación", "P", "6", "A", "12", "Zona Franca Palmaseca", "SAL-EXPORTA", "05"},
    Warehouse{"02", "01", "Centro de Distribución Norte", "P", "7", "A", "10", "Medellín", "ENT-COMPRA", "01"},
    Warehouse{"02", "02", "Centro de Distribución Sur", "P", "7", "A", "10", "Pasto", "ENT-COMPRA", "01"},
    Warehouse{"02", "03", "Centro de Distribución Costa", "P", "8", "A", "12", "Barranquilla", "ENT-COMPRA", "01"},
    Warehouse{"02", "04", "Punto de Venta Aeropuerto", "P", "4", "A", "5", "Rionegro", "SAL-VENTAS", "01"},
    Warehouse{"02", "05", "Averías y Roturas", "S", "0", "M", "0", "Medellín", "AJUSTE", "01"},
    Warehouse{"02", "06", "Consignación Mayoristas", "P", "15", "M", "30", "Bogotá", "SAL-CONSIGNA", "03"},
    Warehouse{"02", "07", "Tienda O'Higgins Licores", "P", "5", "A", "7", "Bogotá", "SAL-VENTAS", "04"},
    Warehouse{"02", "08", "Licores Importados", "P", "11", "A", "21", "Cartagena", "ENT-IMPORTA", "03"},
};

void load_companies(Loader& l) {
  std::vector<std::vector<sql::Param>> rows;
  // The values follow the column list below and not the struct, so nit and dv come before the
  // name. Swapping two of them would still compile, as all are texts.
  for (const auto& c : kCompanies) rows.push_back({t(c.code), t(c.nit), t(c.dv), t(c.name)});
  l.rows("EPR", {"COMPANIA", "NIT", "DV", "NOMBRE"}, rows);
}

// `scale` counts from 1: at 1 or less only the fixed depots are loaded, while 3 adds the companies
// X0001 and X0002 with 200 depots between them.
void load_warehouses(Loader& l, int scale) {
  std::vector<std::vector<sql::Param>> rows;
  for (const auto& w : kWarehouses)
    rows.push_back({t(w.company), t(w.code), t(w.name), t(w.cost_type), t(w.sales_policy), t(w.requisition),
                    t(w.replenishment), t(w.location), t(w.voucher), t(w.model)});
  // Load-test companies: a hundred depots each, named as the real ones are.
  for (int c = 1; c < scale; ++c) {
    // The "X" keeps these codes apart from the real "01" and "02", and the zero padding makes them
    // sort in numeric order up to 9999.
    std::string company = fmt::format("X{:04}", c);
    for (int w = 0; w < 100; ++w) {
      // The 22 fixed depots are used in rotation: for w = 25 the index is 3, so depot "25" of
      // X0001 is called "Envases, Tapas y Etiquetas 1".
      const Warehouse& base = kWarehouses[static_cast<size_t>(w) % kWarehouses.size()];
      rows.push_back({t(company), t(fmt::format("{:02}", w)), t(fmt::format("{} {}", base.name, c)),
                      t(base.cost_type), t(base.sales_policy), t(base.requisition), t(base.replenishment),
                      t(base.location), t(base.voucher), t(base.model)});
    }
  }
  l.rows("BDG",
         {"COMPANIA", "BODEGA", "DESCRIPCION", "TIPO_COSTO", "POLIT_VTA", "FORMA_REQ", "POLIT_REPOS", "UBICACION",
          "CBTE_NORMAL", "MBODEGA"},
         rows);
}

const char* const kMonths[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio",
                               "Julio", "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};

// Writes one period a month for two depots of company "01" over two years, 48 rows in all.
void load_calendar(Loader& l) {
  std::vector<std::vector<sql::Param>> rows;
  for (const char* bodega : {"01", "05"})
    for (int year : {2025, 2026})
      for (int m = 1; m <= 12; ++m) {
        // Takes the last day as the day before the first of the next month, which leaves month
        // lengths and leap years to day_number(). For February 2025 that is 1 March minus one, the
        // 28th; December steps into January of the next year.
        int last = rt::ymd(rt::day_number(m == 12 ? year + 1 : year, m == 12 ? 1 : m + 1, 1) - 1).day;
        // Year and month are stored as texts, and the padded month keeps "02" before "10" when
        // they are compared as such.
        rows.push_back({t("01"), t(bodega), t(std::to_string(year)), t(fmt::format("{:02}", m)),
                        t(fmt::format("{} {}", kMonths[m - 1], year)), d(year, m, 1), d(year, m, last)});
      }
  l.rows("CAI", {"COMPANIA", "BODEGA", "ANO", "MES", "DESCRIPCION", "F_INI", "F_FIN"}, rows);
}

void load_shelves_and_units(Loader& l) {
  std::vector<std::vector<sql::Param>> shelves;
  const char* shelf_names[] = {"Estantería A - Rones", "Estantería B - Aguardientes", "Estantería C - Vinos",
                               "Estiba Piso 1", "Estiba Piso 2", "Mezzanine Etiquetas", "Cuarto Frío"};
  // Both depots get the same seven shelves, coded "01" to "07" from the index.
  for (const char* bodega : {"01", "05"})
    for (int i = 0; i < 7; ++i)
      shelves.push_back({t("01"), t(bodega), t(fmt::format("{:02}", i + 1)), t(shelf_names[i])});
  l.rows("ETN", {"COMPANIA", "BODEGA", "ESTANTE", "DESCRIPCION"}, shelves);

  struct Unit {
    const char* code;
    const char* name;
  };
  const Unit units[] = {{"BOT", "Botella"}, {"LT", "Litro"}, {"KG", "Kilogramo"}, {"UND", "Unidad"}, {"GAL", "Galón"}};
  std::vector<std::vector<sql::Param>> uni, unc, uep;
  for (const char* bodega : {"01", "05"}) {
    for (const auto& u : units) uni.push_back({t("01"), t(bodega), t(u.code), t(u.name)});
    // The last value says how many of the base unit the package holds: a CJ12 is 12 BOT. The base
    // unit must be one of the codes in `units`.
    unc.push_back({t("01"), t(bodega), t("BOT"), t("CJ12"), t("Caja x 12"), r(12)});
    unc.push_back({t("01"), t(bodega), t("BOT"), t("CJ24"), t("Caja x 24"), r(24)});
    unc.push_back({t("01"), t(bodega), t("BOT"), t("SIX"), t("Six pack"), r(6)});
    unc.push_back({t("01"), t(bodega), t("LT"), t("GARR"), t("Garrafa 5 lt"), r(5)});
    unc.push_back({t("01"), t(bodega), t("KG"), t("BULT"), t("Bulto 50 kg"), r(50)});
    uep.push_back({t("01"), t(bodega), t("CAJA"), t("Caja de cartón")});
    uep.push_back({t("01"), t(bodega), t("ESTB"), t("Estiba de madera")});
    uep.push_back({t("01"), t(bodega), t("TAMB"), t("Tambor 200 litros")});
  }
  l.rows("UNI", {"COMPANIA", "BODEGA", "UND", "DESCRIPCION"}, uni);
  l.rows("UNC", {"COMPANIA", "BODEGA", "UND", "UNDCIAL", "DESCRIPCION", "FACTOR"}, unc);
  l.rows("UEP", {"COMPANIA", "BODEGA", "UND_EPQ", "DESCRIPCION"}, uep);
}

// VALOR is a text for numeric variables too, so the zero goes in through t() and not n().
void load_variables(Loader& l) {
  l.rows("VSV", {"IDVARIABLE", "DESCRIPCION", "TIPO", "VALOR"},
         {{t("Rpt:Logo"), t("Logo de los reportes"), t("Alfanumerica"), t("")},
          {t("Dara4:VerTRCP"), t("Ver prioridades de clasificadores"), t("Numerica"), t("0")}});
}

// The three demo users: every right, none, and every procedure without the four flags.
void load_security(Loader& l) {
  l.rows("WAF_USUARIO", {"USUARIO", "NOMBRE", "GRUPO"},
         {{t("DEMO"), t("Demostración"), t("ADM")},
          {t("SINACCESO"), t("Sin Acceso"), t("INV")},
          {t("CONSULTA"), t("Consulta"), t("CON")}});
  l.rows("WAF_DERECHO", {"USUARIO", "APLICACION", "PROCESO", "PERMITIDO", "A_ADI", "A_MOD", "A_BOR", "A_VERONLY"},
         {{t("DEMO"), t("DARA4"), t("*"), n(1), n(1), n(1), n(1), n(1)},
          {t("SINACCESO"), t("DARA4"), t("*"), n(0), n(0), n(0), n(0), n(0)},
          {t("CONSULTA"), t("DARA4"), t("*"), n(1), n(0), n(0), n(0), n(0)}});
  // These two tables are only emptied. The deletes belong to the load's transaction as long as
  // connection() returns the same connection that create_demo_database() began it on.
  auto& c = data::connection();
  c.execute("DELETE FROM WAF_SPR");
  c.execute("DELETE FROM WAF_SCC");
}

}  // namespace

// The database must be selected before the schema is created, and the schema before the rows are
// loaded. Both steps come before begin(), so a failed load takes back the rows but is not meant to
// undo the schema.
void create_demo_database(const std::string& url, int scale) {
  data::set_database(url);
  data::create_schema();
  sql::Connection& c = data::connection();
  c.begin();
  try {
    Loader l(c);
    load_companies(l);
    load_warehouses(l, scale);
    load_calendar(l);
    load_shelves_and_units(l);
    load_variables(l);
    load_security(l);
    c.commit();
  } catch (...) {
    // Undoes the whole load, then passes the original exception on, so the caller learns the
    // cause.
    c.rollback();
    throw;
  }
}

// An unknown user is not an error and gives a default profile. The query's column order must match
// the field order of UserProfile, because the result is filled by position.
UserProfile read_user_profile(const std::string& user) {
  std::vector<sql::Param> p{{Value(rt::utf8_to_cp1252(user)), sql::Type::Text}};
  auto cur = data::connection().query("SELECT NOMBRE, GRUPO FROM WAF_USUARIO WHERE USUARIO = ?", p);
  std::vector<Value> row;
  if (!cur->next(row)) return {};
  return {rt::clip(row[0].to_text()), rt::clip(row[1].to_text())};
}

// Returns an empty string for an unknown company, which a caller cannot tell from a company with a
// blank name.
std::string read_company_name(const std::string& company) {
  std::vector<sql::Param> p{{Value(rt::utf8_to_cp1252(company)), sql::Type::Text}};
  auto cur = data::connection().query("SELECT NOMBRE FROM EPR WHERE COMPANIA = ?", p);
  std::vector<Value> row;
  return cur->next(row) ? rt::clip(row[0].to_text()) : std::string();
}

}  // namespace dara::host
