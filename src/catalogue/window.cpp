// winclaART, "Catalogo de Articulos", and its query form FrmQCLART: the catalogue family on the
// shared classification window. The window offers the article's fields (and, for prices per
// article, the price list), builds the catalogue's SQL filter and order and runs the report its
// data kind names.
#include <string>
#include <vector>

#include "catalogue/family.h"
#include "catalogue/procedures.h"
#include "classification/classification_list.h"
#include "classification/classification_window.h"
#include "classification/filter.h"
#include "classification/form_lookups.h"
#include "frame/parameters.h"
#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/runtime/text.h"
#include "platform/suite/gunt/gunt.h"
#include "platform/suite/tosk/tosk.h"
#include "platform/suite/tosk/tosk1_issues.h"
#include "platform/suite/tosk/tosk1_subsystems.h"
#include "platform/suite/zb55/zb55.h"
#include "platform/window/codes.h"
#include "report_frame/controls.h"
#include "report_frame/procedure.h"
#include "report_frame/statements.h"

namespace dara::catalogue {

using namespace frame;
using namespace window;
using zb55::GLO_QCL;

namespace {

// Pairs the label put in the classification list with the SQL column that ArmaFiltro later pastes
// unchanged into the filter and the order, so a column must carry its table alias.
struct Entrada {
  const char* label;
  const char* column;
};
// Entries offered for every data kind. LlenaClasificaciones copies them to GLO_QCL in this order,
// and busquedas keys its lookups by label in capitals, so "Marca" here goes with "MARCA" there;
// renaming a label means renaming its key.
constexpr Entrada kEntradas[] = {
    {"Articulos", "ART.ARTICULO"},          {"Descripcion", "ART.DESCRIPCION"},
    {"Presentacion", "ART.PRESENTACION"},   {"Grupo Articulo", "ART.GRUPOART"},
    {"SubGrupo Articulo", "ART.SUBGRUPOART"}, {"Estantes", "ART.ESTANTE"},
    {"Marca", "ART.MARCA"},                 {"Unidades de Bodega", "ART.UND"},
    {"Unidades de Empaque", "ART.UND_EPQ"},
};

class WinClaART : public classification::VentanaClasificacion {
 public:
  WinClaART()
      : VentanaClasificacion("winclaART",
                             {"?glo:listad", "?CallLookup", "?glo:listah", "?CallLookup:2", "?Button2", "?Button3",
                              "?Cancel"},
                             {"ART", "A_ART", "A_POCO", "ETN", "LIP", "UEP", "UNI", "DTR", "DTS", "DTX", "RLP"}) {
    add_lookup(1, "TOSK1:BRWLIP");
    // A new data kind rebuilds the list from nothing, so classifications already marked for the
    // previous kind are dropped. The list is refilled before it is shown again.
    on_accepted("?LOC:TIPODATOS", [this] {
      LlenaClasificaciones();
      MuestraRango();
      MuestraLista();
      window().display();
      return NivelBenigno;
    });
    // The range check runs before the lookup, so a number that does not fit the byte ends here and
    // no price list is searched for it.
    on_accepted("?GLO:LISTAD", [this] {
      if (fuera_de_rango("?GLO:LISTAD", GLO_LISTAD)) return NivelAviso;
      return SeleccionRegistro(lista(GLO_LISTAD, false), "?GLO:LISTAD");
    });
    // Only this button passes true, so only a pick for the first list can fill in the last one;
    // typing a number never does.
    on_accepted("?CallLookup", [this] { return SeleccionRegistroBoton(lista(GLO_LISTAD, true)); });
    on_accepted("?GLO:LISTAH", [this] {
      if (fuera_de_rango("?GLO:LISTAH", GLO_LISTAH)) return NivelAviso;
      return SeleccionRegistro(lista(GLO_LISTAH, false), "?GLO:LISTAH");
    });
    on_accepted("?CallLookup:2", [this] { return SeleccionRegistroBoton(lista(GLO_LISTAH, false)); });
  }

 private:
  std::string tipo_datos_;  // LOC:TIPODATOS
  // Receives its number when declare builds the controls. MuestraRango uses it as the start of a
  // run of controls, so it has to be set before inicio runs.
  int rango_ = 0;           // the first control of the list range, "Lista Desde :"

  // Trailing blanks and case are removed, so every comparison with a data kind must be written in
  // capitals: "Precios por Lista" is tested as "PRECIOS POR LISTA".
  std::string tipo() const { return rt::upper(rt::clip(tipo_datos_)); }

  // A list number is one byte: a typed number above 255 is refused and the entry left at 0, no
  // list, instead of wrapping to another list.
  bool fuera_de_rango(std::string_view equate, ByteVar& value) {
    int n = control(equate);
    // Reads the typed text from the screen, because the bound byte can no longer show the
    // overflow: 300 would be held as 44. Negative numbers are refused as well.
    int64_t typed = window().screen(n).to_int();
    if (typed >= 0 && typed <= 255) return false;
    value = 0;
    // The screen is set along with the variable, otherwise the refused number would stay visible
    // over a stored 0.
    window().set_screen(n, value.get());
    static_cast<void>(refuse("Lista no Valida", "", equate));
    return true;
  }

  // The order of the controls matters: everything from "Lista Desde :" to the second "..." button
  // is hidden and shown as one run, so a control inserted between them follows the price list
  // range.
  WindowResource declare() override {
    return {"Catalogo de Articulos",
            "Dorp2:winclaART",
            report_frame::numbered({
                check("?GLO:SALTO", "Salto de Pagina por Rompimiento ?", bind(GLO_SALTO))
                    .with_tip("Salto de Pagina por Rompimiento"),
                prompt("Tipo de Informe :"),
                drop_list("?GLO:TIP_INF", "Resumido|Detallado", bind(GLO_TIP_INF)).with_tip("Tipo de Informe"),
                prompt("Tipo de Datos :"),
                drop_list("?LOC:TIPODATOS", "Generales|Ubicacion|Precios por Lista|Precios por Articulo|Formulaciones",
                          bind(tipo_datos_))
                    .with_tip("Tipo de Datos :"),
                {rango_, prompt("Lista Desde :")},
                entry("?GLO:LISTAD", "@n3", bind(GLO_LISTAD)).with_tip("Lista :"),
                button("?CallLookup", "..."),
                prompt("Hasta :"),
                entry("?GLO:LISTAH", "@n3", bind(GLO_LISTAH)).with_tip("Hasta"),
                button("?CallLookup:2", "..."),
                check("?GLO:SUBPRODUCTO", "Detalla Subproductos ?", bind(GLO_SUBPRODUCTO))
                    .with_tip("Detalla Subproductos"),
                sheet("?Sheet1"),
                tab("?Tab1", "Indicar Forma de Clasificacion"),
                ListaClasificaciones(),
                button("?Button2", "Indicar Clasificacion"),
                button("?Button3", "Continuar con Informe"),
                button("?Cancel", "Cancelar").with_icon("cancelar.ico"),
            })};
  }

  // A price list by its code, the list's number as text; a pick from "..." fills an empty last
  // list with the first.
  report_frame::Lookup lista(ByteVar& value, bool fills_end) {
    // The key value is read through the reference when the lookup runs, not when it is built, so
    // it sees the current number. The variable must therefore outlive the lookup.
    report_frame::Lookup l{.variable = value,
                           .prime = {{"LIP:CODIGO", [&value] { return Value(std::to_string(value.integer())); }}},
                           .key = "LIP:LIPLLAVE",
                           .number = 1,
                           .picked = "LIP:CODIGO"};
    if (fills_end)
      l.follow_up = [this] {
        // With 0 as last list, picking 5 gives the range 5 to 5; a last list already set to 9
        // stays 9.
        if (GLO_LISTAH.integer() == 0) GLO_LISTAH = GLO_LISTAD.get();
        window().display();
      };
    return l;
  }

  void inicio() override {
    GLO_TIP_INF = "Resumido";
    tipo_datos_ = "Generales";
    // Comes after the data kind is set, since the kind decides what is visible; with "Generales"
    // both optional groups start hidden.
    MuestraRango();
  }

  void MuestraRango() override {
    // Everything optional is hidden first and then only the current kind's controls are shown, so
    // nothing from the previous kind remains.
    window().hide(rango_, control("?CallLookup:2"));
    window().hide("?GLO:SUBPRODUCTO");
    if (tipo() == "PRECIOS POR LISTA") window().unhide(rango_, control("?CallLookup:2"));
    if (tipo() == "FORMULACIONES") window().unhide("?GLO:SUBPRODUCTO");
  }

  void LlenaClasificaciones() override {
    GLO_QCL.free();
    std::vector<Entrada> entradas(std::begin(kEntradas), std::end(kEntradas));
    if (tipo() == "PRECIOS POR ARTICULO") entradas.push_back({"Lista de Precios", "RLP.LISTA"});
    for (const Entrada& e : entradas) {
      GLO_QCL["CLASIFICA"] = e.label;
      GLO_QCL["CAMPO"] = e.column;
      // Zero means not chosen: ArmaFiltro skips an entry until its CNS is above zero.
      GLO_QCL["CNS"] = 0;
      GLO_QCL["CNSORDEN"] = 0;
      classification::AgregaClasificacion();
    }
  }

  bool PuedeContinuar() override {
    // Zero stands for no list, also after a refused number, so a report by list needs both ends
    // filled in. Other kinds ignore these fields.
    if (tipo() == "PRECIOS POR LISTA" && (GLO_LISTAD.integer() == 0 || GLO_LISTAH.integer() == 0)) {
      static_cast<void>(refuse("Indico Lista", "", "?GLO:LISTAD"));
      return false;
    }
    return true;
  }

  // Builds filter and order side by side in local strings and stores them in the globals at the
  // end. Company and warehouse are always present, then the list range if the kind needs it, then
  // the chosen classifications in list order.
  void ArmaFiltro() override {
    using report_frame::lit;
    std::vector<std::string> columnas;  // the order columns, each once
    auto ordena = [&columnas](const std::string& column) {
      // Compares the whole text, so a column counts as repeated only when spelled identically.
      for (const std::string& c : columnas)
        if (c == column) return;
      columnas.push_back(column);
    };
    ordena("ART.COMPANIA");
    ordena("ART.BODEGA");
    std::string filtrado = "ART.COMPANIA = " + lit(zb55::GLO_CIAUSR) + " AND " + "ART.BODEGA   = " + lit(zb55::GLO_BODEGA);
    if (tipo() == "PRECIOS POR LISTA") {
      ordena("RLP.LISTA");
      // Both ends are included: lists 2 to 5 add RLP.LISTA >= 2 and RLP.LISTA <= 5. The column
      // also sorts ahead of any chosen classification.
      filtrado = classification::cut_to_filter(rt::clip(filtrado) + " AND RLP.LISTA >= " + std::to_string(GLO_LISTAD.integer()) + " AND " +
                     " RLP.LISTA <= " + std::to_string(GLO_LISTAH.integer()));
    }
    bool prioridad = false;
    // Positions start at 1 and the loop ends when get finds no entry.
    for (size_t i = 1; GLO_QCL.get(i); ++i) {
      if (GLO_QCL["CNS"].integer() <= 0) continue;
      prioridad = true;
      std::string col = rt::clip(GLO_QCL["CAMPO"].text());
      ordena(col);
      filtrado = classification::cut_to_filter(rt::clip(filtrado) + " And " + col + "  >= " + lit(GLO_QCL["DESDE"]) + " AND " + col +
                     " <= " + lit(GLO_QCL["HASTA"]));
    }
    // Default order when nothing was chosen. The two columns go in as one text, which cannot
    // repeat a chosen column because none exists in this case.
    if (!prioridad) ordena("ART.DESCRIPCION,ART.ARTICULO");
    static_cast<void>(gunt::ODRIVERPEGAR(""));
    std::string orden;
    // With only "Marca" chosen the order becomes ART.COMPANIA,ART.BODEGA,ART.MARCA.
    for (const std::string& c : columnas) orden += (orden.empty() ? "" : ",") + rt::clip(c);
    zb55::GLO_FILTRADO = filtrado;
    zb55::GLO_ORDEN = orden;
  }

  // The reports take no arguments here, so the choice rests on the data kind alone. A kind
  // matching no branch runs no report, yet the response is still set to completed.
  void LlamaInforme() override {
    std::string kind = tipo();
    if (kind == "GENERALES") RptART();
    else if (kind == "UBICACION") RptARTubicacion();
    else if (kind == "PRECIOS POR LISTA") RptLIP();
    else if (kind == "PRECIOS POR ARTICULO") RptLIPART();
    else if (kind == "FORMULACIONES") RptPOCI();
    set_response(RespuestaCompletada);
  }

  void Forma() override {
    size_t position = static_cast<size_t>(window().selected_item(control("?LIST1")));
    FrmQCLART(position);
  }

 public:
  static void FrmQCLART(size_t position);
};

// The form's lookups by label, every key primed with the user's company and warehouse. A picked
// article gives the entry's own field: its code, brand, presentation or description.
std::map<std::string, classification::BusquedaForma> busquedas() {
  using report_frame::Lookup;
  std::map<std::string, classification::BusquedaForma> m;
  auto here = classification::de_la_bodega;
  // Makes one lookup per article field: search and key are the same, and only the field copied
  // back differs. The record buffer is cleared each time the lookup is requested, so values from
  // an earlier article do not linger in it.
  auto articulo = [here](const char* picked) {
    return [here, picked](Var& v) {
      data::file("ART").clear();
      return Lookup{.variable = v, .prime = here("ART", "ARTICULO"), .key = "ART:ARTLLAVE", .picked = picked,
                    .selection = tosk1::SLCART};
    };
  };
  m["ARTICULOS"] = articulo("ART:ARTICULO");
  m["MARCA"] = articulo("ART:MARCA");
  m["PRESENTACION"] = articulo("ART:PRESENTACION");
  m["DESCRIPCION"] = articulo("ART:DESCRIPCION");
  classification::agrega_busquedas_de_bodega(m);
  // Unlike the article lookups, this one is primed on the list code alone, without company or
  // warehouse.
  m["LISTA DE PRECIOS"] = [](Var& v) {
    data::file("LIP").clear();
    return Lookup{.variable = v, .prime = {{"LIP:CODIGO"}}, .key = "LIP:LIPLLAVE", .picked = "LIP:CODIGO",
                  .selection = tosk1::BRWLIP};
  };
  return m;
}

// Static, so the free function of the same name can open the form without a catalogue window;
// Forma passes the selected row as the position instead.
void WinClaART::FrmQCLART(size_t position) {
  static const classification::Familia& f = familia();
  report_frame::run_window<classification::FormaClasificacion>("FrmQCLART", "Dorp2:FrmQCLART", f, busquedas(),
                                                               position);
}

}  // namespace

void winclaART() { report_frame::run_window<WinClaART>(); }

// Called alone, the form edits the entry of the list that the buffer was loaded from, found by
// its label.
void FrmQCLART() { WinClaART::FrmQCLART(GLO_QCL.get_matching("CLASIFICA")); }

}  // namespace dara::catalogue
