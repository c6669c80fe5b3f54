// DISRMPTOMVM: the break of the movement line a report is about to print, by the movement
// family's rules: the article never breaks, the department column is the record's DPTO, third
// parties and article groups are described from their own tables, "Documento" and "Fecha
// Contable" by a fixed word, every other label from its code table (DTX or DTS).
#include "classification/break.h"
#include "movements/family.h"
#include "movements/procedures.h"
#include "platform/data/file.h"
#include "platform/data/names.h"
#include "platform/data/record.h"
#include "platform/runtime/text.h"
#include "platform/suite/zb55/zb55.h"
#include "report_frame/fields.h"

namespace dara::movements {

namespace {

// DESCRIPCION (or `field`) of the row of `table` by `key` with one field primed: empty when there
// is none. A read the database failed ends the report.
std::string described(std::string_view table, std::string_view key, std::string_view primed, const Value& value,
                      std::string_view field = "DESCRIPCION") {
  return report_frame::fetched_text(table, key, field, {{primed, Value(rt::clip(value.to_text()).substr(0, 20))}});
}

Value mvm(std::string_view field) { return data::buffer("MVM").get(field); }

classification::Familia make_familia() {
  classification::Familia f;
  f.columnas_sin_rompimiento = {"MVM.ARTICULO"};
  f.campos["MVM:DEPTO"] = "MVM:DPTO";
  f.otras_por_tabla = true;
  f.hasta_sube = true;
  f.forma_sin_botones = {"DOCUMENTO"};
  f.forma_botones_c = {"FECHA CONTABLE"};
  f.forma_calendario = {"FECHA TRANSACCION"};
  f.descripciones["DOCUMENTO"] = [] { return std::string(" Documento"); };
  f.descripciones["FECHA CONTABLE"] = [] { return std::string(" Fecha"); };
  f.descripciones["TERCERO"] = [] {
    return described("PRO", "PRO:PROLLAVE", "PRO:IDTERCERO", mvm("IDTERCERO"), "NOMBRE");
  };
  f.descripciones["GRUPO ARTICULO"] = [] { return described("GRA", "GRA:GRALLAVE", "GRA:GRUPOART", mvm("GRUPOART")); };
  f.descripciones["SUBGRUPO ARTICULO"] = [] {
    return described("ASBG", "ASBG:ASBGLLAVE", "ASBG:SUBGRUPOART", mvm("SUBGRUPOART"));
  };
  return f;
}

}  // namespace

const classification::Familia& familia() {
  static const classification::Familia f = make_familia();
  return f;
}

void DISRMPTOMVM() {
  // The work text of the call, known to expressions as "loc:rpmto" while it runs.
  std::string rpmto;
  classification::CalculaRompimiento(familia(), [&rpmto](data::NameScope& scope) {
    scope.bind("loc:rpmto", [&rpmto] { return Value(rpmto); });
  });
}

}  // namespace dara::movements
