// DISRMPTOSAI: the break of the balance row a report is about to print, by the issues family's
// rules: the article classifiers it describes from their own tables, the code tables from DTX or
// DTS, and no break for the article's description, presentation and brand.
#include "classification/break.h"
#include "issues/family.h"
#include "issues/procedures.h"
#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/runtime/text.h"
#include "platform/suite/zb55/zb55.h"
#include "report_frame/fields.h"

namespace dara::issues {

namespace {

// DESCRIPCION of the row of `table` by `key` with the fields primed: empty when there is none.
std::string described(std::string_view table, std::string_view key,
                      std::initializer_list<std::pair<std::string_view, Value>> prime) {
  return report_frame::fetched_text(table, key, "DESCRIPCION", prime);
}

Value art(std::string_view field) { return data::buffer("ART").get(field); }

classification::Familia make_familia() {
  classification::Familia f;
  f.sin_rango = {"ARTICULOS", "DESCRIPCION", "PRESENTACION", "MARCA", "GRUPOART", "SUBGRUPOART"};
  f.sin_rango_forma = {"ARTICULOS", "DESCRIPCION", "PRESENTACION", "MARCA"};
  f.sin_rompimiento = {"ARTICULOS", "DESCRIPCION", "PRESENTACION", "MARCA"};
  f.tablas = {"GRUPO", "SUBGRUPO", "UBICACION", "AREA", "CCOSTO", "DEPTO", "SECCION", "SUCURSAL", "OFICIO", "NIVEL"};
  f.descripciones["ESTANTES"] = [] {
    return described("ETN", "ETN:ETNLLAVE",
                     {{"ETN:COMPANIA", zb55::GLO_CIAUSR.get()}, {"ETN:BODEGA", zb55::GLO_BODEGA.get()},
                      {"ETN:ESTANTE", art("ESTANTE")}});
  };
  f.descripciones["UNIDADES DE BODEGA"] = [] {
    return described("UNI", "UNI:UNILLAVE",
                     {{"UNI:COMPANIA", zb55::GLO_CIAUSR.get()}, {"UNI:BODEGA", zb55::GLO_BODEGA.get()},
                      {"UNI:UND", art("UND")}});
  };
  f.descripciones["UNIDADES DE EMPAQUE"] = [] {
    return described("UEP", "UEP:UEPLLAVE",
                     {{"UEP:COMPANIA", zb55::GLO_CIAUSR.get()}, {"UEP:BODEGA", zb55::GLO_BODEGA.get()},
                      {"UEP:UND_EPQ", art("UND_EPQ")}});
  };
  f.descripciones["GRUPO ARTICULO"] = [] { return described("GRA", "GRA:GRALLAVE", {{"GRA:GRUPOART", art("GRUPOART")}}); };
  f.descripciones["CLASE DE ARTICULO"] = [] {
    return described("GSI", "GSI:GSILLAVE",
                     {{"GSI:COMPANIA", zb55::GLO_CIAUSR.get()}, {"GSI:BODEGA", zb55::GLO_BODEGA.get()},
                      {"GSI:SINONIMO", art("SINONIMO")}});
  };
  return f;
}

}  // namespace

const classification::Familia& familia() {
  static const classification::Familia f = make_familia();
  return f;
}

void DISRMPTOSAI() { classification::CalculaRompimiento(familia()); }

}  // namespace dara::issues
