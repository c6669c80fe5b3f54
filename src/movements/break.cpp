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
#include "report_frame/statements.h"

namespace dara::movements {

namespace {

// A table whose row describes a break value: its key, the field the key is primed in and the
// field that describes. Tables and their fields stay where they were declared, so they are found
// once for every thread.
struct Descrita {
  Descrita(std::string_view label, std::string key_name, std::string_view primed_field,
           std::string_view described_field = "DESCRIPCION")
      : table(&data::table(label)),
        key(std::move(key_name)),
        primed(table->field_index(primed_field)),
        field(table->field_index(described_field)) {}
  const data::Table* table;
  std::string key;
  int primed;
  int field;
};

// The describing field of the row of `d`'s table whose primed field holds `value` (its first 20
// characters): empty when there is none, as report_frame::fetched_text gives it. A read the
// database failed ends the report.
std::string described(const Descrita& d, const Value& value) {
  data::File& f = data::file(*d.table);
  data::Record& r = f.record();
  r.clear();
  r.set(d.primed, Value(rt::clip(value.to_text()).substr(0, 20)));
  if (!report_frame::fetch_row(f, d.key)) r.clear();
  return rt::clip(r.held(d.field).to_text());
}

// A field of this thread's MVM buffer, by its place.
Value mvm(int field) {
  static const data::Table& t = data::table("MVM");
  return data::buffer(t).get(field);
}
int mvm_field(std::string_view name) { return data::table("MVM").field_index(name); }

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
    static const Descrita pro("PRO", "PRO:PROLLAVE", "IDTERCERO", "NOMBRE");
    static const int idtercero = mvm_field("IDTERCERO");
    return described(pro, mvm(idtercero));
  };
  f.descripciones["GRUPO ARTICULO"] = [] {
    static const Descrita gra("GRA", "GRA:GRALLAVE", "GRUPOART");
    static const int grupoart = mvm_field("GRUPOART");
    return described(gra, mvm(grupoart));
  };
  f.descripciones["SUBGRUPO ARTICULO"] = [] {
    static const Descrita asbg("ASBG", "ASBG:ASBGLLAVE", "SUBGRUPOART");
    static const int subgrupoart = mvm_field("SUBGRUPOART");
    return described(asbg, mvm(subgrupoart));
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
