#include "classification/break.h"

#include <string>

#include "platform/classes/report_manager.h"
#include "platform/data/file.h"
#include "platform/data/names.h"
#include "platform/data/record.h"
#include "platform/expr/expr.h"
#include "platform/runtime/text.h"
#include "platform/suite/gunt/gunt.h"
#include "platform/suite/zb55/zb55.h"

namespace dara::classification {

using zb55::GLO_QCL;

namespace {

constexpr size_t kCapacidad = 255;


// The value of an expression of record fields against the current buffers, as text.
std::string value_of(std::string_view expression) {
  expr::Expression e = expr::Expression::parse(expression);
  e.bind([](std::string_view name) -> std::optional<expr::Binding> {
    if (auto f = data::FieldRef::find(name)) return f->binding();
    return data::find_name(name);
  });
  return e.evaluate().to_text();
}

// The row of `table` by `key` with the fields primed; a missing row leaves the buffer cleared. A
// read the database failed ends the report as failed.
data::Record& fetch(std::string_view table, std::string_view key,
                    std::initializer_list<std::pair<std::string_view, Value>> prime) {
  data::File& f = data::file(table);
  f.clear();
  for (const auto& [field, value] : prime) f.record().set(field, value);
  data::Read read = f.fetch(key);
  if (read.failed()) throw classes::ReportFailure::reading(f.table().label, f.error_text());
  if (!read.row()) f.clear();
  return f.record();
}

void append_description(const std::string& description) {
  zb55::GLO_DESCPMTO = rt::cut(rt::clip(zb55::GLO_DESCPMTO.text()) + "," + description, kCapacidad);
}

void DescripcionRompimiento(const Familia& familia) {
  std::string label = rt::upper(rt::clip(GLO_QCL["CLASIFICA"].text()));
  auto own = familia.descripciones.find(label);
  if (own != familia.descripciones.end()) {
    append_description(own->second());
    return;
  }
  if (familia.otras_por_tabla || es_una_de(familia.tablas, label)) append_description(DescripcionTabla());
}

void ArmaRompimiento(const Familia& familia) {
  std::string fields;
  int count = 0;
  // An entry without a priority is looked at in place, not loaded: the break runs for every line
  // printed and most entries have none. The buffer ends holding the last entry all the same.
  const auto cns = static_cast<size_t>(GLO_QCL.field_index("CNS"));
  const size_t entries = GLO_QCL.count();
  size_t loaded = 0;
  for (size_t i = 1; i <= entries; ++i) {
    if ((*GLO_QCL.entry(i))[cns].to_int() <= 0) continue;
    GLO_QCL.get(i);
    loaded = i;
    std::string columna = rt::upper(rt::clip(GLO_QCL["CAMPO"].text()));
    if (es_una_de(familia.columnas_sin_rompimiento, columna)) continue;
    if (familia.prefijo) {
      if (es_una_de(familia.sin_rompimiento, GLO_QCL["CLASIFICA"].text())) continue;
      if (columna.find(rt::upper(rt::clip(familia.prefijo()))) == std::string::npos) continue;
    }
    std::string campo_registro = gunt::OCHGCAMPO(rt::clip(GLO_QCL["CAMPO"].text()), '.', ':');
    if (auto renamed = familia.campos.find(rt::upper(campo_registro)); renamed != familia.campos.end())
      campo_registro = renamed->second;
    GLO_QCL["CAMPO"] = campo_registro;
    if (es_una_de(familia.sin_rompimiento, GLO_QCL["CLASIFICA"].text())) continue;
    ++count;
    std::string campo = rt::clip(GLO_QCL["CAMPO"].text());
    fields = rt::cut(count == 1 ? campo : rt::clip(fields) + "," + campo, kCapacidad);
    DescripcionRompimiento(familia);
  }
  if (loaded != entries) GLO_QCL.get(entries);
  fields = rt::clip(fields);
  if (fields.empty()) return;
  zb55::GLO_CAMRPMTO = fields;
  std::string joined = fields;
  for (char& c : joined)
    if (c == ',') c = '&';
  zb55::GLO_RPMTO = rt::cut(value_of(joined), kCapacidad);
}

}  // namespace

std::string DescripcionTabla() { return DescripcionTabla(value_of(rt::clip(GLO_QCL["CAMPO"].text()))); }

std::string DescripcionTabla(const std::string& value) {
  if (GLO_QCL["TABLACIA"].integer() != 0) {
    data::Record& dtx = fetch("DTX", "DTX:DTXLLAVE",
                              {{"DTX:COMPANIA", zb55::GLO_CIAUSR.get()},
                               {"DTX:INDICE", GLO_QCL["CLASIFICA"].get()},
                               {"DTX:CODIGO", Value(value)}});
    return rt::clip(dtx.text("DESCRIPCION"));
  }
  data::Record& dts = fetch("DTS", "DTS:DTSLLAVE",
                            {{"DTS:INDICE", Value(rt::clip(GLO_QCL["CLASIFICA"].text()))},
                             {"DTS:CODIGO", Value(rt::clip(value))}});
  return rt::clip(dts.text("DESCRIPCION"));
}

std::string DescripcionBodega(std::string_view table, std::string_view code, std::string_view art_field) {
  std::string t(table);
  data::Record& r = fetch(table, t + ":" + t + "LLAVE",
                          {{t + ":COMPANIA", zb55::GLO_CIAUSR.get()},
                           {t + ":BODEGA", zb55::GLO_BODEGA.get()},
                           {t + ":" + std::string(code), data::buffer("ART").get(art_field)}});
  return rt::clip(r.text("DESCRIPCION"));
}

void CalculaRompimiento(const Familia& familia) {
  zb55::GLO_RPMTO.clear();
  zb55::GLO_DESCPMTO.clear();
  zb55::GLO_CAMRPMTO.clear();
  zb55::GLO_STRING99 = "Definida";
  ArmaRompimiento(familia);
}

}  // namespace dara::classification
