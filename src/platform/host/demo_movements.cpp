// The demo data of the movement reports beside the movement lines of the issues analysis: the
// movement documents behind those lines (one per store, period and transaction type), thirty
// third parties the documents are made out to, the plant company's accounts, the general
// variables by use the daily report loads, and the stored variables the movement reports read.
//
// Every fourth document has no text (the reports show its consecutive instead); the
// transaction types "04" and "05" of the plant's company belong to the finished-product control
// (TRA:INDCNS "1"), the others not.
#include <string>
#include <vector>

#include "platform/host/demo_rows.h"
#include "platform/host/demo_subsystems.h"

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

}  // namespace

void load_movements_demo(sql::Connection& c, int /*scale*/) {
  // The scale grows the movement lines, which are the issues analysis' data.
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
      size_t party = static_cast<size_t>(number * 7) % std::size(kThirdParties);
      documents.push_back({n(number), t(row[1].to_text()), t(row[2].to_text()), t(row[3].to_text()), t(row[4].to_text()),
                           n(++within_type), t(row[5].to_text()), {row[6], sql::Type::Date},
                           t(number % 4 == 0 ? "" : fmt::format("FAC-{}", number)),
                           t(fmt::format("{}", 800100100 + party * 1111)), t(row[7].to_text())});
    }
  }
  replace_rows(c, "MVI",
               {"CNSMVI", "COMPANIA", "BODEGA", "ANO", "MES", "CNSTRANS", "TRANS", "F_TRANS", "DOCTO", "IDTERCERO",
                "USUARIO"},
               documents);
  // The lines carry their document's third party.
  c.execute("UPDATE MVM SET IDTERCERO = (SELECT MVI.IDTERCERO FROM MVI WHERE MVI.COMPANIA = MVM.COMPANIA AND "
            "MVI.BODEGA = MVM.BODEGA AND MVI.CNSMVI = MVM.CNSMVI)");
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
