// WinclaArtConsumos, "Consumo de Articulos", and its query form FrmQCLARTCons: the consumption
// family on the shared classification window. The window takes a grouping of transaction types
// and a period, offers the article's fields, builds the report's filter and order in the view
// language over ART and runs RptArtConsumos.
#include <string>

#include "classification/classification_list.h"
#include "classification/classification_window.h"
#include "classification/filter.h"
#include "frame/parameters.h"
#include "platform/runtime/text.h"
#include "platform/suite/tosk/tosk1_masters.h"
#include "platform/suite/zb55/zb55.h"
#include "platform/window/codes.h"
#include "platform/window/message.h"
#include "report_frame/controls.h"
#include "report_frame/procedure.h"
#include "stock_control/breaks.h"
#include "stock_control/consumption_form.h"
#include "stock_control/procedures.h"

namespace dara::stock_control {

using namespace frame;
using namespace window;
using zb55::GLO_QCL;

namespace {

// Runs the window where the user gives a grouping, a period and the classifications, then hands
// over to the report. LlenaClasificaciones fills the shared list GLO_QCL, Forma opens the query
// form on one entry, and ArmaFiltro turns the entries that have a priority into a filter and an
// order. These reach RptArtConsumos through the globals GLO_FILTRADO and GLO_ORDEN; the grouping
// and the period reach it through the globals the controls are bound to.
struct Entrada {
  const char* label;
  const char* column;
};
// The fixed classifiers around the two code tables, whose labels the directory names.
constexpr Entrada kAntes[] = {
    {"Articulos", "art:articulo"}, {"Descripcion", "art:descripcion"}, {"Presentacion", "art:presentacion"}};
constexpr Entrada kTablas[] = {{"Grupos", "Art:grupo"}, {"SubGrupos", "Art:Subgrupo"}};
constexpr Entrada kDespues[] = {{"Estantes", "art:estante"},
                                {"Marca", "art:marca"},
                                {"Unidades de Bodega", "art:und"},
                                {"Unidades de Empaque", "art:und_epq"}};

class WinClaArtConsumos : public classification::VentanaClasificacion {
 public:
  WinClaArtConsumos()
      : VentanaClasificacion("WinclaArtConsumos",
                             {"?glo:agrupacion", "?CallLookup", "?GLO:F_INICIAL", "?GLO:F_FINAL", "?Button2",
                              "?Button3", "?Cancel"},
                             {"AAT", "ART", "ETN", "UEP", "UNI", "DTR", "DTS", "DTX", "CAI", "TRC"}) {
    // The 1 is the number that agrupacion() gives in its Lookup; the two have to agree.
    add_lookup(1, tosk1::SLCAATG);
    on_accepted("?GLO:AGRUPACION", [this] {
      // GLO_FILTRADO serves twice: here its "T" limits the list to groupings of transaction types,
      // and ArmaFiltro later puts the report's filter in it. It is emptied after the selection so
      // that the "T" does not stay behind.
      zb55::GLO_FILTRADO = "T";
      Level level = SeleccionRegistro(agrupacion(), "?GLO:AGRUPACION");
      zb55::GLO_FILTRADO.clear();
      return level;
    });
    on_accepted("?CallLookup", [this] {
      zb55::GLO_FILTRADO = "T";
      Level level = SeleccionRegistroBoton(agrupacion());
      zb55::GLO_FILTRADO.clear();
      return level;
    });
    on_accepted("?GLO:F_INICIAL", [this] {
      // The typed date has to be in the global before it is copied. An end already given is kept;
      // with 10.02.2025 and no end, both become 10.02.2025.
      update();
      if (zb55::GLO_F_FINAL.integer() == 0) zb55::GLO_F_FINAL = zb55::GLO_F_INICIAL.get();
      window().display();
      return NivelBenigno;
    });
  }

 private:
  WindowResource declare() override {
    return {"Consumo de Articulos",
            "Dorp2:WinRptConsumos",
            report_frame::numbered({
                check("?GLO:SALTO", "Salto de Pagina por Rompimiento ?", bind(GLO_SALTO))
                    .with_tip("Salto de Pagina por Rompimiento"),
                prompt("Agrupacion :"),
                entry("?GLO:AGRUPACION", "@s20", bind(GLO_AGRUPACION)).with_tip("Agrupacion"),
                button("?CallLookup", "..."),
                prompt("Desde :"),
                prompt("Hasta :"),
                prompt("Periodo :"),
                entry("?GLO:F_INICIAL", "@d6.", bind(zb55::GLO_F_INICIAL)),
                entry("?GLO:F_FINAL", "@d6.", bind(zb55::GLO_F_FINAL)),
                sheet("?Sheet1"),
                tab("?Tab1", "Indicar Forma de Clasificacion"),
                ListaClasificaciones(),
                button("?Button2", "Indicar Clasificacion"),
                button("?Button3", "Continuar con Informe"),
                button("?Cancel", "Cancelar").with_icon("cancelar.ico"),
            })};
  }

  // The grouping of the user's company and warehouse, as the list of transaction-type groupings
  // offers them: the whole key, or a grouping that exists would never be found.
  static report_frame::Lookup agrupacion() {
    return {.variable = GLO_AGRUPACION,
            .prime = {{"AAT:COMPANIA", [] { return zb55::GLO_CIAUSR.get(); }},
                      {"AAT:BODEGA", [] { return zb55::GLO_BODEGA.get(); }},
                      {"AAT:AGRUPACION"}},
            .key = "AAT:AATLLAVE",
            .number = 1,
            .picked = "AAT:AGRUPACION"};
  }

  void inicio() override {
    // Zero stands for no date: the start date's handler and PuedeContinuar both test for it.
    zb55::GLO_F_INICIAL = 0;
    zb55::GLO_F_FINAL = 0;
  }

  // These fields are set anew because the buffer still holds the entry added before. CNS 0 marks
  // the entry as not chosen, and ArmaFiltro passes over it.
  static void agrega(const Entrada& e) {
    GLO_QCL["CLASIFICA"] = e.label;
    GLO_QCL["CAMPO"] = e.column;
    GLO_QCL["TABLACIA"] = 0;
    GLO_QCL["CNS"] = 0;
    GLO_QCL["CNSORDEN"] = 0;
    classification::AgregaClasificacion();
  }

  void LlenaClasificaciones() override {
    // Emptying first keeps a second filling from doubling the entries; the order of the loops is
    // the order of the list.
    GLO_QCL.free();
    for (const Entrada& e : kAntes) agrega(e);
    for (const Entrada& e : kTablas) {
      // A table the directory names otherwise keeps its code's column.
      GLO_QCL["CAMPO"] = e.column;
      GLO_QCL["CNS"] = 0;
      GLO_QCL["CNSORDEN"] = 0;
      // The directory is asked by this label; a table it does not name adds no entry.
      zb55::GLO_INDICE = e.label;
      classification::CargaClasificacionTabla();
    }
    for (const Entrada& e : kDespues) agrega(e);
  }

  // A missing grouping or date stops the report, and the focus goes to the grouping in either
  // case. An end before the start is let through.
  bool PuedeContinuar() override {
    if (rt::clip(GLO_AGRUPACION.text()).empty() || zb55::GLO_F_INICIAL.integer() == 0 ||
        zb55::GLO_F_FINAL.integer() == 0) {
      message("Indique Campos de Pantalla ", " Revise ", Icon::Exclamation, Buttons::Ok);
      window().select(control("?GLO:AGRUPACION"));
      return false;
    }
    return true;
  }

  // The warning has the exclamation icon and no caption.
  void AvisaSinClasificacion() override {
    message("No Indico Clasificacion", "", Icon::Exclamation, Buttons::Ok);
  }

  // Builds order and filter in one pass. With Estantes at priority 1 and Marca at 2, the order
  // becomes Art:Compania,Art:Bodega,art:estante,art:marca and the filter gains a range condition
  // for each. The loop does not compare priorities, so the list has to be sorted by them
  // beforehand.
  void ArmaFiltro() override {
    std::string orden = "Art:Compania,Art:Bodega";
    std::string filtrado =
        "(UPPER(CLIP(Art:Compania)) = UPPER(CLIP(glo:ciausr)) AND UPPER(CLIP(art:bodega)) = UPPER(CLIP(glo:bodega))";
    bool activa = false;
    // Positions start at 1; get loads the entry into the buffer and fails past the end.
    for (size_t i = 1; GLO_QCL.get(i); ++i) {
      if (GLO_QCL["CNS"].integer() <= 0) continue;
      activa = true;
      std::string col = rt::clip(GLO_QCL["CAMPO"].text());
      orden = classification::cut_to_filter(orden + "," + col);
      filtrado = classification::cut_to_filter(filtrado + " And " + range_filter(col, GLO_QCL["DESDE"], GLO_QCL["HASTA"]));
    }
    // Closes the parenthesis opened before the company condition; the view rejects a filter
    // without it.
    filtrado = classification::cut_to_filter(filtrado + ")");
    // With no entry chosen, the article code gives the listing its order.
    if (!activa) orden = classification::cut_to_filter(orden + ",art:articulo");
    zb55::GLO_FILTRADO = filtrado;
    zb55::GLO_ORDEN = orden;
  }

  void LlamaInforme() override {
    RptArtConsumos();
    set_response(RespuestaCompletada);
  }

  void Forma() override {
    size_t position = static_cast<size_t>(window().selected_item(control("?LIST1")));
    FrmQCLARTCons(position);
  }

 public:
  // Static and public, so that the free procedure of the same name can open the form without this
  // window.
  static void FrmQCLARTCons(size_t position) {
    report_frame::run_window<classification::FormaClasificacion>(
        "FrmQCLARTCons", "Dorp2:FrmQCLARTCons", familia_consumos(), busquedas_articulos(true), position,
        std::vector<std::string>{"ART", "ETN", "UEP", "UNI", "DTX"});
  }
};

}  // namespace

void WinclaArtConsumos() { report_frame::run_window<WinClaArtConsumos>(); }

// Called alone, the form edits the entry of the list that the buffer was loaded from, found by
// its label.
void FrmQCLARTCons() { WinClaArtConsumos::FrmQCLARTCons(GLO_QCL.get_matching("CLASIFICA")); }

}  // namespace dara::stock_control
