// DISRMPTOART: the break of the catalogue row a report is about to print. Only the article's code
// and description form no break; the brand and presentation describe themselves, the shelf and
// the units come from their tables in the user's warehouse, a price list from LIP.
#include "catalogue/family.h"
#include "catalogue/procedures.h"
#include "classification/break.h"
#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/runtime/text.h"
#include "platform/suite/zb55/zb55.h"
#include "report_frame/fields.h"

namespace dara::catalogue {

namespace {

Value art(std::string_view field) { return data::buffer("ART").get(field); }

// The row of the user's company and warehouse in `table` whose `code` is the article's `field`.
std::function<std::string()> here(const char* table, const char* code, const char* field) {
  return [table, code, field] {
    std::string t(table);
    return report_frame::fetched_text(table, t + ":" + t + "LLAVE", "DESCRIPCION",
                     {{t + ":COMPANIA", zb55::GLO_CIAUSR.get()}, {t + ":BODEGA", zb55::GLO_BODEGA.get()},
                      {t + ":" + code, art(field)}});
  };
}

classification::Familia make_familia() {
  classification::Familia f;
  f.sin_rompimiento = {"ARTICULOS", "DESCRIPCION"};
  f.descripciones["PRESENTACION"] = [] { return rt::clip(art("PRESENTACION").to_text()); };
  f.descripciones["MARCA"] = [] { return rt::clip(art("MARCA").to_text()); };
  f.descripciones["ESTANTES"] = here("ETN", "ESTANTE", "ESTANTE");
  f.descripciones["UNIDADES DE BODEGA"] = here("UNI", "UND", "UND");
  f.descripciones["UNIDADES DE EMPAQUE"] = here("UEP", "UND_EPQ", "UND_EPQ");
  f.descripciones["LISTA DE PRECIOS"] = [] {
    return report_frame::fetched_text("LIP", "LIP:LIPLLAVE0", "CODIGO", {{"LIP:LISTA", data::buffer("RLP").get("LISTA")}});
  };
  return f;
}

}  // namespace

const classification::Familia& familia() {
  static const classification::Familia f = make_familia();
  return f;
}

void DISRMPTOART() { classification::CalculaRompimiento(familia()); }

}  // namespace dara::catalogue
