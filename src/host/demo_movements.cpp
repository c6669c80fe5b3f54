// The demo data of the movement reports beside the movement lines of the issues analysis: the
// movement documents behind those lines (one per store, period and transaction type), thirty
// third parties the documents are made out to, the plant company's accounts, the general
// variables by use the daily report loads, and the stored variables the movement reports read.
//
// The year before the balances, 2023, is a busy one in the plant and the finished-goods store:
// hundreds of lines a month, so that the movement reports run over many pages and groups.
//
// Every fourth document has no text (the reports show its consecutive instead); the
// transaction types "04" and "05" of the plant's company belong to the finished-product control
// (TRA:INDCNS "1"), the others not.
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "platform/data/row_spool.h"
#include "platform/data/schema.h"

#include "host/demo_rows.h"
#include "host/demo_subsystems.h"

namespace dara::host {

using namespace demo;

namespace {

const char* const kThirdParties[] = {
    "Alcoholes del Cauca S.A.",         "Ingenio Valle Verde",        "Especias Andinas Ltda.",
    "Vidrios Andinos S.A.",             "Tapas del Pacífico",         "Artes Gráficas Calima",
    "Supermercados La Colina",          "Almacenes El Trébol",        "Licorera del Norte",
    "Distribuidora Cafetera",           "Hotel Torre de Cali",        "Restaurante La Bahía",
    "Tienda Don Efraín",                "Cooperativa de Tenderos",    "Bares y Discotecas Unidas",
    "Transportes Cordillera",           "Cartones del Valle",         "Etiquetas Express",
    "Comercial Marítima",               "Cadena Hotelera del Sur",    "Club Campestre Farallones",
    "Eventos y Celebraciones S.A.S.",   "Minimercado El Ahorro",      "Estanco La Esquina",
    "Importadora Caribe",               "Mayorista Santa Helena",     "Gran Almacén Popular",
    "Casino Militar",                   "Fondo de Empleados Norvadex", "Cliente Ocasional de Mostrador",
};

// A date column's text ("YYYY-MM-DD") as its day number; 0 for none.
int64_t day_of(const Value& v) {
  std::string text = v.is_null() ? std::string() : v.to_text();
  if (text.size() < 10) return 0;
  return rt::day_number(std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2)));
}

// The busy year: 2023 in the plant (01/01) and the finished-goods store (01/05), each month six
// times the lines of the same month of 2024, spread over other days of the month, the quantities
// varied, the transaction types spread over all nine (an entry stays an entry) and every line's
// total its cost times its quantity. A document is a store's day and
// transaction type. The balances begin in 2024, so no balance and no issues report reads these
// lines; the movement reports list hundreds of them a month.
void add_busy_year(sql::Connection& c) {
  constexpr int kCopies = 6;
  constexpr int64_t kFirstLine = 3'000'000, kFirstDocument = 2'000'000;
  const data::Table& mvm = data::table("MVM");
  std::vector<std::string> columns;
  for (const data::Field& f : mvm.fields) columns.push_back(f.column);
  auto at = [&](std::string_view column) {
    for (size_t i = 0; i < columns.size(); ++i)
      if (columns[i] == column) return i;
    throw std::logic_error("MVM has no column " + std::string(column));
  };
  const size_t cns = at("CNS"), ano = at("ANO"), cnsmvi = at("CNSMVI"), trans = at("TRANS"), bodega = at("BODEGA"),
               f_trans = at("F_TRANS"), fecha = at("FECHA"), costo = at("COSTO"), total = at("COSTO_TOTAL"),
               cantidad = at("Q_MVMES"), idtercero = at("IDTERCERO");
  std::string list;
  for (const std::string& col : columns) list += (list.empty() ? "" : ", ") + col;
  // The lines copied, kept in a file: there are as many as the scale gives 2024's lines.
  data::RowSpool templates;
  {
    // The issues analysis' single edge cases (the exit under a blank mark, the lot no balance
    // has) stay single.
    auto cursor = c.query("SELECT " + list +
                          " FROM MVM WHERE COMPANIA = '01' AND BODEGA IN ('01', '05') AND ANO = '2024' AND DB_CR <> '' "
                          "AND EXISTS (SELECT 1 FROM SAI WHERE SAI.COMPANIA = MVM.COMPANIA AND SAI.BODEGA = MVM.BODEGA "
                          "AND SAI.ARTICULO = MVM.ARTICULO AND SAI.LOTENROINTERNO = MVM.LOTENROINTERNO) ORDER BY BODEGA, CNS");
    std::vector<Value> row;
    while (cursor->next(row)) templates.add(row);
  }
  // Inserted a few thousand at a time, so the copies never sit in memory all at once.
  constexpr size_t kBatch = 5000;
  Rows lines;
  std::map<std::tuple<std::string, int64_t, std::string>, int64_t> documents;
  int64_t next_line = kFirstLine;
  // The copies spread over every transaction type of the line's direction.
  static const std::vector<std::string> kEntries{"01", "04", "05", "08"}, kExits{"02", "03", "06", "07", "09"};
  const size_t db_cr = at("DB_CR");
  std::vector<Value> row;
  for (int k = 0; k < kCopies; ++k) {
    templates.rewind();
    for (size_t t_no = 0; templates.next(row); ++t_no) {
      const auto& kinds = rt::upper(row[db_cr].to_text()) == "DB" ? kEntries : kExits;
      std::string type_code = k == 0 ? row[trans].to_text() : kinds[(t_no + static_cast<size_t>(k)) % kinds.size()];
      rt::Ymd was = rt::ymd(day_of(row[f_trans]));
      if (was.year == 0) continue;
      int64_t first = rt::day_number(2023, was.month, 1);
      int64_t days = (was.month == 12 ? rt::day_number(2024, 1, 1) : rt::day_number(2023, was.month + 1, 1)) - first;
      int64_t day = first + (was.day - 1 + 5 * k) % days;
      auto doc = documents
                     .try_emplace({row[bodega].to_text(), day, type_code},
                                  kFirstDocument + static_cast<int64_t>(documents.size()))
                     .first;
      double quantity = row[cantidad].to_number() * (1 + k % 3);
      std::vector<sql::Param> out;
      out.reserve(columns.size());
      for (size_t i = 0; i < columns.size(); ++i) {
        sql::Type type = mvm.fields[i].sql_type();
        Value v = row[i];
        if (i == cns) v = Value(next_line++);
        else if (i == ano) v = Value(std::string("2023"));
        else if (i == cnsmvi) v = Value(doc->second);
        else if (i == idtercero) v = Value(document_party(doc->second));
        else if (i == trans) v = Value(type_code);
        else if (i == f_trans) v = Value(day);
        else if (i == fecha) v = Value(row[fecha].is_null() ? int64_t{0} : day);
        else if (i == cantidad) v = Value(quantity);
        else if (i == total) v = Value(row[costo].to_number() * quantity);
        else if (type == sql::Type::Date) v = Value(day_of(row[i]));
        else if (row[i].is_null()) v = type == sql::Type::Text ? Value(std::string()) : Value(int64_t{0});
        out.emplace_back(sql::Param{std::move(v), type});
      }
      lines.push_back(std::move(out));
      if (lines.size() == kBatch) {
        c.insert_rows("MVM", columns, lines);
        lines.clear();
      }
    }
  }
  if (!lines.empty()) c.insert_rows("MVM", columns, lines);
}

}  // namespace

std::string document_party(int64_t document) {
  size_t party = static_cast<size_t>(document * 7) % std::size(kThirdParties);
  return fmt::format("{}", 800100100 + party * 1111);
}

void load_movements_demo(sql::Connection& c, int /*scale*/) {
  // The scale grows the movement lines of the balances, which are the issues analysis' data.
  add_busy_year(c);
  Rows parties;
  for (size_t i = 0; i < std::size(kThirdParties); ++i)
    parties.push_back({t(fmt::format("{}", 800100100 + i * 1111)), t(kThirdParties[i]),
                       t(fmt::format("Carrera {} # {}-{}", 10 + i, 20 + i, 5 + i % 40)),
                       t(fmt::format("602 {:03} {:04}", 300 + i, 1000 + i * 37))});
  replace_rows(c, "PRO", {"IDTERCERO", "NOMBRE", "DIRECCION", "TELEFONO"}, parties);

  // One document per store, period and transaction type, as the movement lines number them.
  Rows documents;
  {
    auto cursor = c.query("SELECT CNSMVI, COMPANIA, BODEGA, ANO, MES, TRANS, MIN(F_TRANS), MIN(USUARIO) FROM MVM "
                          "GROUP BY CNSMVI, COMPANIA, BODEGA, ANO, MES, TRANS ORDER BY COMPANIA, BODEGA, CNSMVI");
    std::vector<Value> row;
    int64_t within_type = 0;
    while (cursor->next(row)) {
      int64_t number = row[0].to_int();
      documents.push_back({n(number), t(row[1].to_text()), t(row[2].to_text()), t(row[3].to_text()), t(row[4].to_text()),
                           n(++within_type), t(row[5].to_text()), {row[6], sql::Type::Date},
                           t(number % 4 == 0 ? "" : fmt::format("FAC-{}", number)), t(document_party(number)),
                           t(row[7].to_text())});
    }
  }
  replace_rows(c, "MVI",
               {"CNSMVI", "COMPANIA", "BODEGA", "ANO", "MES", "CNSTRANS", "TRANS", "F_TRANS", "DOCTO", "IDTERCERO",
                "USUARIO"},
               documents);
  // The lines already carry their document's third party (document_party), written with them.
  c.execute("UPDATE TRA SET INDCNS = CASE WHEN COMPANIA = '01' AND TRANS IN ('04', '05') THEN '1' ELSE '0' END");

  replace_rows(c, "CUE", {"COMPANIA", "CUENTA", "DESCRIPCION"},
               {{t("01"), t("143505"), t("Inventario de Productos Terminados")},
                {t("01"), t("140505"), t("Inventario de Materias Primas")},
                {t("01"), t("145505"), t("Materiales y Repuestos")},
                {t("01"), t("613520"), t("Costo de Ventas de Licores")},
                {t("02"), t("143505"), t("Mercancías no Fabricadas por la Empresa")}});
  replace_rows(c, "VGSD", {"USO", "IDENTIFICADOR", "IDVARIABLE", "DATO", "COMPLEMENTO"},
               {{t("Transacciones"), t("01"), t("TRA:Valida_Rpt"), t("S"), t("Compras")},
                {t("Transacciones"), t("02"), t("TRA:Valida_Rpt"), t("S"), t("Ventas")},
                {t("Transacciones"), t("04"), t("TRA:Valida_Rpt"), t("n"), t("")},
                {t("Transacciones"), t("02"), t("TRA:Otra"), t("S"), t("No es de la validación")},
                {t("Informes"), t("MVM"), t("TRA:Valida_Rpt"), t("S"), t("Otro uso")}});

  c.execute("DELETE FROM VSV WHERE IDVARIABLE IN ('HABILITAR', 'SYS:FormatFecha', 'Vlem4:RptMVMDiaHA')");
  c.insert_rows("VSV", std::vector<std::string>{"IDVARIABLE", "DESCRIPCION", "TIPO", "VALOR"},
                Rows{{t("HABILITAR"), t("Solo líneas sin costo"), t("Numerica"), t("0")},
                     {t("SYS:FormatFecha"), t("Formato de fecha del servidor"), t("Alfanumerica"), t("@d12")},
                     {t("Vlem4:RptMVMDiaHA"), t("Movimiento diario agrupado"), t("Numerica"), t("0")}});
}

}  // namespace dara::host
