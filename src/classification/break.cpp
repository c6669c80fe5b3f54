#include "classification/break.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/classes/report_manager.h"
#include "platform/data/file.h"
#include "platform/data/names.h"
#include "platform/data/record.h"
#include "platform/expr/expr.h"
#include "platform/runtime/trace.h"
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

// The expression of record fields bound once, for a break computed at every line; nullopt when it
// names anything but fields (a name a scope binds may be bound anew by the next call) or does not
// parse (it is then computed at every line, where it fails as it always did).
std::optional<expr::Expression> fields_expression(std::string_view expression) {
  try {
    expr::Expression e = expr::Expression::parse(expression);
    bool only_fields = true;
    e.bind([&only_fields](std::string_view name) -> std::optional<expr::Binding> {
      if (auto f = data::FieldRef::find(name)) return f->binding();
      only_fields = false;
      return data::find_name(name);
    });
    if (only_fields) return e;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

std::string value_of(const std::optional<expr::Expression>& bound, const std::string& expression) {
  return bound ? bound->evaluate().to_text() : value_of(expression);
}

// What the walk over the classification list does for a family depends on the entries'
// priorities, columns and labels and on the family's prefix alone: it is worked out once and
// replayed at every line a report prints while they stay as they were.
struct Plan {
  // An entry the walk turns into record form (OCHGCAMPO is called on it).
  struct Paso {
    size_t entry = 0;
    std::string campo;     // the entry's column, clipped: OCHGCAMPO's text
    std::string registro;  // in record form, renamed by the family
    std::string registro_guardado;  // the same as the buffer's column holds it
    bool forma = false;    // it forms the break
    // How it is described: by the family's own lookup, or from its code table by the field's
    // value, or not at all.
    const std::function<std::string()>* propia = nullptr;
    bool por_tabla = false;
    std::string valor;                           // the field, clipped
    std::optional<expr::Expression> valor_ligado;  // the same bound once
  };
  const Familia* familia = nullptr;
  uint64_t serial = 0;
  std::string prefijo;
  // What the walk read: each entry's priority, and the column and label of those with one.
  std::vector<int64_t> cns;
  std::vector<std::pair<Value, Value>> textos;
  std::vector<Paso> pasos;
  size_t cargado = 0;               // the last entry loaded
  bool cargado_renombrado = false;  // and its column turned into record form
  std::string fields;               // GLO:CAMRPMTO
  std::string rompimiento;          // the fields joined by "&", whose value is GLO:RPMTO
  std::optional<expr::Expression> rompimiento_ligado;
  bool ligado = true;  // every expression above is bound once: the walk evaluates no other name
};

std::string prefijo_de(const Familia& familia) { return familia.prefijo ? familia.prefijo() : std::string(); }

// Whether `plan` was worked out for this family from the list as it is now.
bool vigente(const Plan& plan, const Familia& familia, size_t cns, size_t campo, size_t clasifica) {
  if (plan.familia != &familia || plan.serial != familia.serial.value() || plan.cns.size() != GLO_QCL.count())
    return false;
  if (familia.prefijo && plan.prefijo != familia.prefijo()) return false;
  size_t texto = 0;
  for (size_t i = 1; i <= plan.cns.size(); ++i) {
    const std::vector<Value>& e = *GLO_QCL.entry(i);
    int64_t prioridad = e[cns].to_int();
    if (prioridad != plan.cns[i - 1]) return false;
    if (prioridad <= 0) continue;
    const auto& [c, l] = plan.textos[texto++];
    if (!(e[campo] == c) || !(e[clasifica] == l)) return false;
  }
  return true;
}

// The walk as the break has always walked the list, loading each entry with a priority (an entry
// without one is looked at in place: most have none), noting what it does instead of describing
// and joining.
Plan planifica(const Familia& familia, size_t cns, size_t campo, size_t clasifica) {
  Plan plan;
  plan.familia = &familia;
  plan.serial = familia.serial.value();
  plan.prefijo = prefijo_de(familia);
  const size_t entries = GLO_QCL.count();
  std::string fields;
  int count = 0;
  for (size_t i = 1; i <= entries; ++i) {
    const std::vector<Value>& e = *GLO_QCL.entry(i);
    plan.cns.push_back(e[cns].to_int());
    if (plan.cns.back() <= 0) continue;
    plan.textos.emplace_back(e[campo], e[clasifica]);
    GLO_QCL.get(i);
    plan.cargado = i;
    plan.cargado_renombrado = false;
    std::string columna = rt::upper(rt::clip(GLO_QCL["CAMPO"].text()));
    if (es_una_de(familia.columnas_sin_rompimiento, columna)) continue;
    if (familia.prefijo) {
      if (es_una_de(familia.sin_rompimiento, GLO_QCL["CLASIFICA"].text())) continue;
      if (columna.find(rt::upper(rt::clip(plan.prefijo))) == std::string::npos) continue;
    }
    Plan::Paso paso;
    paso.entry = i;
    paso.campo = rt::clip(GLO_QCL["CAMPO"].text());
    std::string campo_registro = paso.campo;
    for (char& c : campo_registro)
      if (c == '.') c = ':';
    if (auto renamed = familia.campos.find(rt::upper(campo_registro)); renamed != familia.campos.end())
      campo_registro = renamed->second;
    paso.registro = campo_registro;
    GLO_QCL["CAMPO"] = campo_registro;
    paso.registro_guardado = GLO_QCL["CAMPO"].text();
    plan.cargado_renombrado = true;
    paso.forma = !es_una_de(familia.sin_rompimiento, GLO_QCL["CLASIFICA"].text());
    if (paso.forma) {
      ++count;
      std::string campo_clip = rt::clip(GLO_QCL["CAMPO"].text());
      fields = rt::cut(count == 1 ? campo_clip : rt::clip(fields) + "," + campo_clip, kCapacidad);
      std::string label = rt::upper(rt::clip(GLO_QCL["CLASIFICA"].text()));
      if (auto own = familia.descripciones.find(label); own != familia.descripciones.end()) {
        paso.propia = &own->second;
      } else if (familia.otras_por_tabla || es_una_de(familia.tablas, label)) {
        paso.por_tabla = true;
        paso.valor = campo_clip;
        paso.valor_ligado = fields_expression(campo_clip);
        if (!paso.valor_ligado) plan.ligado = false;
      }
    }
    plan.pasos.push_back(std::move(paso));
  }
  plan.fields = rt::clip(fields);
  if (!plan.fields.empty()) {
    plan.rompimiento = plan.fields;
    for (char& c : plan.rompimiento)
      if (c == ',') c = '&';
    plan.rompimiento_ligado = fields_expression(plan.rompimiento);
    if (!plan.rompimiento_ligado) plan.ligado = false;
  }
  return plan;
}

// Whether the buffer holds `entry` with its column as `registro` (as the column holds it): loading
// it again would change nothing. An entry is a copy of the buffer as it was, so each of its values
// is what the buffer's field holds once given it.
bool en_el_buffer(const std::vector<Value>& entry, size_t campo, const std::string& registro) {
  for (size_t i = 0; i < GLO_QCL.field_count(); ++i) {
    const Var& v = GLO_QCL.field(i);
    if (i == campo) {
      if (v.text() != registro) return false;
    } else if (v.is_text()) {
      if (!entry[i].is_text() || v.text() != entry[i].text()) return false;
    } else if (!(v.get() == entry[i])) {
      return false;
    }
  }
  return true;
}

// The walk replayed from its plan: the same calls in the same order (OCHGCAMPO's event while the
// trace records), each entry that forms the break loaded and in record form while it is described,
// and the buffer left holding what the walk leaves in it.
void ArmaRompimiento(const Familia& familia, const std::function<void(data::NameScope&)>& names) {
  static thread_local Plan plan;
  // The list's fields stand where the queue was made with them.
  static const auto cns = static_cast<size_t>(GLO_QCL.field_index("CNS"));
  static const auto campo = static_cast<size_t>(GLO_QCL.field_index("CAMPO"));
  static const auto clasifica = static_cast<size_t>(GLO_QCL.field_index("CLASIFICA"));
  if (!vigente(plan, familia, cns, campo, clasifica)) plan = planifica(familia, cns, campo, clasifica);
  // The caller's names are bound for the walk only where an expression may read them.
  std::optional<data::NameScope> scope;
  if (names && !plan.ligado) names(scope.emplace());
  Var& campo_var = GLO_QCL.field(campo);
  const bool tracing = trace::enabled();
  size_t holds = 0;  // the entry the buffer holds in record form
  for (const Plan::Paso& paso : plan.pasos) {
    if (tracing) gunt::OCHGCAMPO(paso.campo, '.', ':');
    if (!paso.forma) continue;
    if (!en_el_buffer(*GLO_QCL.entry(paso.entry), campo, paso.registro_guardado)) {
      GLO_QCL.get(paso.entry);
      campo_var = paso.registro;
    }
    holds = paso.entry;
    if (paso.propia)
      append_description((*paso.propia)());
    else if (paso.por_tabla)
      append_description(DescripcionTabla(value_of(paso.valor_ligado, paso.valor)));
  }
  const size_t entries = GLO_QCL.count();
  if (plan.cargado != entries) {
    GLO_QCL.get(entries);
  } else if (holds != entries) {
    GLO_QCL.get(entries);
    if (plan.cargado_renombrado) campo_var = plan.pasos.back().registro;
  }
  if (plan.fields.empty()) return;
  zb55::GLO_CAMRPMTO = plan.fields;
  zb55::GLO_RPMTO = rt::cut(value_of(plan.rompimiento_ligado, plan.rompimiento), kCapacidad);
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

void CalculaRompimiento(const Familia& familia, const std::function<void(data::NameScope&)>& names) {
  zb55::GLO_RPMTO.clear();
  zb55::GLO_DESCPMTO.clear();
  zb55::GLO_CAMRPMTO.clear();
  zb55::GLO_STRING99 = "Definida";
  ArmaRompimiento(familia, names);
}

}  // namespace dara::classification
