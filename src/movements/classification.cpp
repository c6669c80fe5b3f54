// winclaMVM, "Seleccion de Campos de Clasificacion MVM", and its query form FrmQCLMVM: the
// movement family on the shared classification window. The window offers the movement table's
// classifier columns that the code-table directory names and five fixed columns; it builds no
// filter: the launch windows read the list after it closes.
#include <map>
#include <string>
#include <vector>

#include "classification/classification_list.h"
#include "classification/classification_window.h"
#include "movements/family.h"
#include "movements/procedures.h"
#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/runtime/text.h"
#include "platform/suite/gunt/gunt.h"
#include "platform/suite/tosk/tosk.h"
#include "platform/suite/tosk/tosk1_issues.h"
#include "platform/suite/tosk/tosk1_subsystems.h"
#include "platform/suite/zb55/zb55.h"
#include "platform/window/codes.h"
#include "platform/window/message.h"
#include "report_frame/procedure.h"

namespace dara::movements {

using namespace window;
using zb55::GLO_QCL;

namespace {

struct Columna {
  const char* label;
  const char* column;
};

// The code tables tried, in order, with the column an entry of that table takes when the
// directory names the table otherwise than the labels below.
constexpr Columna kTablas[] = {
    {"Ubicacion", "MVM.UBICACION"}, {"Ccosto", "MVM.CCOSTO"},   {"Depto", "MVM.DEPTO"},
    {"Grupo", "MVM.GRUPO"},         {"SubGrupo", "MVM.SUBGRUPO"}, {"Seccion", "MVM.SECCION"},
    {"Sucursal", "MVM.SUCURSAL"},   {"Proyecto", "MVM.PROYECTO"}, {"Documento", "MVM.DOCTO"},
};

// The column of a code-table entry by its label, compared upper-cased.
constexpr Columna kPorEtiqueta[] = {
    {"UBICACION", "MVM.UBICACION"}, {"CCOSTO", "MVM.CCOSTO"},     {"AREA", "MVM.AREA"},
    {"DEPTO", "MVM.DEPTO"},         {"GRUPO", "MVM.GRUPO"},       {"SUBGRUPO", "MVM.SUBGRUPO"},
    {"SECCION", "MVM.SECCION"},     {"SUCURSAL", "MVM.SUCURSAL"}, {"PROYECTO", "MVM.PROYECTO"},
};

constexpr Columna kFijas[] = {
    {"Tercero", "MVM.IDTERCERO"},       {"Lote", "MVM.LOTENROINTERNO"},
    {"Articulo", "MVM.ARTICULO"},       {"Grupo Articulo", "MVM.GRUPOART"},
    {"SubGrupo Articulo", "MVM.SUBGRUPOART"},
};

// AgregaClasificacion: priority 0, empty range, the column from the label when it is one of the
// mapped ones, added at its key position.
void Agrega() {
  std::string label = rt::upper(rt::clip(GLO_QCL["CLASIFICA"].text()));
  for (const Columna& c : kPorEtiqueta)
    if (label == c.label) GLO_QCL["CAMPO"] = c.column;
  GLO_QCL["CNS"] = 0;
  GLO_QCL["CNSORDEN"] = 0;
  classification::AgregaClasificacion();
}

class WinClaMVM : public classification::VentanaClasificacion {
 public:
  WinClaMVM()
      : VentanaClasificacion("winclaMVM", {"?Button2", "?Button3", "?Cancel"},
                             {"ASBG", "DTR", "GRA", "VSV", "MVM", "TRC", "DTS", "DTX"}) {}

 private:
  WindowResource declare() override {
    return {"Seleccion de Campos de Clasificacion MVM",
            "Dorp2:winclaMVM",
            {
                sheet("?Sheet1"),
                tab("?Tab1", "Indicar Forma de Clasificacion"),
                ListaClasificaciones(),
                button("?Button2", "Indicar Clasificacion"),
                button("?Button3", "Continuar con Informe"),
                button("?Cancel", "Cancelar"),
            }};
  }

  // Filled only when empty: an earlier opening's priorities and ranges stay as they were.
  void LlenaClasificaciones() override {
    if (!GLO_QCL.empty()) return;
    for (const Columna& t : kTablas) {
      zb55::GLO_INDICE = t.label;
      GLO_QCL["CLASIFICA"] = gunt::VERDTR(rt::clip(zb55::GLO_INDICE.text()), 0);
      GLO_QCL["TABLACIA"] = data::buffer("DTR").get("IND_COMPANIA");
      if (rt::clip(GLO_QCL["CLASIFICA"].text()).empty()) continue;
      GLO_QCL["CAMPO"] = t.column;
      Agrega();
    }
    for (const Columna& c : kFijas) {
      GLO_QCL["CLASIFICA"] = c.label;
      GLO_QCL["TABLACIA"] = 0;
      GLO_QCL["CAMPO"] = c.column;
      Agrega();
    }
  }

  // The launch window builds the texts: this one only warns and completes.
  Level continuar() override {
    update();
    zb55::GLO_FILTRADO.clear();
    zb55::GLO_ORDEN.clear();
    classification::PrimerOrden();
    if (rt::clip(zb55::GLO_ORDEN.text()).empty())
      message("No Indico Clasificacion", "Atencion", Icon::Exclamation, Buttons::Ok);
    zb55::GLO_FILTRADO.clear();
    zb55::GLO_ORDEN.clear();
    set_response(RespuestaCompletada);
    window().post(Event::CloseWindow);
    return NivelBenigno;
  }

  void LlamaInforme() override {}

  void Forma() override {
    size_t position = static_cast<size_t>(window().selected_item(control("?LIST1")));
    FrmQCLMVM(position);
  }

 public:
  static void FrmQCLMVM(size_t position);
};

// Any other label but the calendar's: its code table, DTX when its codes are the company's.
report_frame::Lookup tabla(Var& v) {
  using report_frame::Lookup;
  zb55::GLO_INDICE = GLO_QCL["CLASIFICA"].get();
  auto label = [] { return GLO_QCL["CLASIFICA"].get(); };
  if (GLO_QCL["TABLACIA"].integer() != 0) {
    data::file("DTX").clear();
    return Lookup{.variable = v,
                  .prime = {{"DTX:INDICE", label}, {"DTX:CODIGO"},
                            {"DTX:COMPANIA", [] { return zb55::GLO_CIAUSR.get(); }}},
                  .key = "DTX:DTXLLAVE", .picked = "DTX:CODIGO", .selection = tosk0::SLCDTX};
  }
  data::file("DTS").clear();
  return Lookup{.variable = v, .prime = {{"DTS:INDICE", label}, {"DTS:CODIGO"}}, .key = "DTS:DTSLLAVE",
                .picked = "DTS:CODIGO", .selection = tosk0::SLCDTS};
}

// The form's lookups by upper-cased label; every other label is a code table.
std::map<std::string, classification::BusquedaForma> busquedas() {
  using report_frame::Lookup;
  std::map<std::string, classification::BusquedaForma> m;
  m["ARTICULO"] = [](Var& v) {
    data::file("ART").clear();
    return Lookup{.variable = v,
                  .prime = {{"ART:COMPANIA", [] { return zb55::GLO_CIAUSR.get(); }},
                            {"ART:BODEGA", [] { return zb55::GLO_BODEGA.get(); }},
                            {"ART:ARTICULO"}},
                  .key = "ART:ARTLLAVE", .picked = "ART:ARTICULO", .selection = tosk1::SLCART};
  };
  m["SUBGRUPO ARTICULO"] = [](Var& v) {
    data::file("ASBG").clear();
    return Lookup{.variable = v, .prime = {{"ASBG:SUBGRUPOART"}}, .key = "ASBG:ASBGLLAVE",
                  .picked = "ASBG:SUBGRUPOART", .selection = tosk0::BRWASBG};
  };
  m["GRUPO ARTICULO"] = [](Var& v) {
    data::file("GRA").clear();
    return Lookup{.variable = v, .prime = {{"GRA:GRUPOART"}}, .key = "GRA:GRALLAVE", .picked = "GRA:GRUPOART",
                  .selection = tosk0::BRWGRA};
  };
  m["CUENTA"] = [](Var& v) {
    return Lookup{.variable = v, .prime = {{"CUE:COMPANIA", [] { return zb55::GLO_CIAUSR.get(); }}, {"CUE:CUENTA"}},
                  .key = "CUE:CUELLAVE", .picked = "CUE:CUENTA", .selection = toskc::SLCCUEDET};
  };
  m[""] = tabla;
  m["TERCERO"] = [](Var& v) {
    return Lookup{.variable = v, .prime = {{"PRO:IDTERCERO"}}, .key = "PRO:PROLLAVE", .picked = "PRO:IDTERCERO",
                  .selection = tosk1::SLCPRO};
  };
  return m;
}

void WinClaMVM::FrmQCLMVM(size_t position) {
  report_frame::run_window<classification::FormaClasificacion>(
      "FrmQCLMVM", "Dorp2:FrmQCLMVM", familia(), busquedas(), position,
      std::vector<std::string>{"ASBG", "ART", "GRA", "CUE", "PRO", "DTS", "DTX"});
}

}  // namespace

void winclaMVM() { report_frame::run_window<WinClaMVM>(); }

// Called alone, the form edits the entry of the list that the buffer was loaded from, found by
// its label.
void FrmQCLMVM() { WinClaMVM::FrmQCLMVM(GLO_QCL.get_matching("CLASIFICA")); }

}  // namespace dara::movements
