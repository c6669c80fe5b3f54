// winclaARTctl, "Informes de Controles de Articulos", and its query form FrmQCLARTctl: the
// stock-control family on the shared classification window. The window takes a kind of control, a
// start date, a range of warehouses and of articles, and a classification of the articles (their
// own fields) and of their processes (the PORE columns); it builds the article query's filter and
// order and, apart, the process query's, and runs the reorder-point report or the report of
// articles without movement.
#include <fmt/format.h>

#include <map>
#include <string>
#include <vector>

#include "classification/classification_list.h"
#include "classification/classification_window.h"
#include "frame/parameters.h"
#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/text.h"
#include "platform/suite/gunt/gunt.h"
#include "platform/suite/tosk/tosk.h"
#include "platform/suite/tosk/tosk1_issues.h"
#include "platform/suite/zb55/zb55.h"
#include "platform/window/codes.h"
#include "platform/window/message.h"
#include "report_frame/controls.h"
#include "report_frame/procedure.h"
#include "report_frame/statements.h"
#include "stock_control/breaks.h"
#include "stock_control/consumption_form.h"
#include "stock_control/procedures.h"

namespace dara::stock_control {

using namespace frame;
using namespace window;
using zb55::GLO_QCL;

namespace {

struct Entrada {
  const char* label;   // the entry's label, or the code table's id whose name labels it
  const char* column;  // QCL:CAMPO
};

// The article's own fields, in the order they are added.
constexpr Entrada kArticulo[] = {
    {"Descripcion", "ART.DESCRIPCION"},    {"Presentacion", "ART.PRESENTACION"},
    {"Grupo Articulo", "ART.GRUPOART"},    {"SubGrupo Articulo", "ART.SUBGRUPOART"},
    {"Estantes", "ART.ESTANTE"},           {"Marca", "ART.MARCA"},
    {"Unidades de Bodega", "ART.UND"},     {"Unidades de Empaque", "ART.UND_EPQ"},
};

// The process columns, each named by its code table. "Proyecto" and "Documento" have no process
// column and are not offered.
constexpr Entrada kProceso[] = {
    {"Ubicacion", "PORE.UBICACION"}, {"Ccosto", "PORE.CCOSTO"},     {"Area", "PORE.AREA"},
    {"Depto", "PORE.DPTO"},          {"Grupo", "PORE.GRUPO"},       {"SubGrupo", "PORE.SUBGRUPO"},
    {"Seccion", "PORE.SECCION"},     {"Sucursal", "PORE.SUC_CIA"},
};

using report_frame::lit;

class WinClaARTctl : public classification::VentanaClasificacion {
 public:
  WinClaARTctl()
      : VentanaClasificacion("winclaARTctl",
                             {"?Glo:F_D", "?Button7", "?Glo:F_H", "?Button9", "?glo:bdgd", "?CallLookup:3", "?glo:bdgh",
                              "?CallLookup:4", "?glo:artd", "?CallLookup", "?glo:arth", "?CallLookup:2", "?Button2",
                              "?Button3", "?Cancel"},
                             {"ART", "ETN", "LIP", "UEP", "UNI", "WDUM", "DTR", "DTS", "DTX", "RLP", "SAI", "SAIL",
                              "BDG", "TRC", "TRCP"}) {
    rangos_bodega_articulo();
    on_accepted("?GLO:TIP_INF", [this] {
      OcultaFechaFinal();
      return NivelBenigno;
    });
    on_accepted("?Button7", [this] { return BotonCalendario(GLO_F_D); });
    on_accepted("?Button9", [this] { return BotonCalendario(GLO_F_H); });
  }

 private:
  WindowResource declare() override {
    return {"Informes de Controles de Articulos",
            "Dorp2:winclaART",
            {
                check("?GLO:SALTO", "Salto de Pagina por Rompimiento ?", bind(GLO_SALTO))
                    .with_tip("Salto de Pagina por Rompimiento"),
                prompt("Tipo de Control :", "?PROMPT1"),
                drop_list("?GLO:TIP_INF", "Sin Existencia|En Punto de Pedido|Sin Movimiento", bind(GLO_TIP_INF))
                    .with_tip("Tipo de Informe"),
                prompt("Fecha :", "?GLO:F_D:PROMPT"),
                entry("?GLO:F_D", "@d6.", bind(GLO_F_D)).with_tip("Fecha Incial").calendar(),
                button("?Button7", "..."),
                entry("?GLO:F_H", "@d6.", bind(GLO_F_H)).calendar(),
                button("?Button9", "..."),
                label("Desde", "?STRING1"),
                prompt("Hasta ", "?GLO:ARTH:PROMPT"),
                prompt("Bodega :", "?GLO:BDGD:PROMPT"),
                entry("?GLO:BDGD", "@s2", bind(GLO_BDGD)).with_tip("Bodega :"),
                button("?CallLookup:3", "..."),
                entry("?GLO:BDGH", "@s2", bind(GLO_BDGH)).with_tip("Hasta"),
                button("?CallLookup:4", "..."),
                prompt("Articulo :", "?GLO:ARTD:PROMPT"),
                entry("?GLO:ARTD", "@s16", bind(GLO_ARTD)).with_tip("Lista :"),
                button("?CallLookup", "..."),
                entry("?GLO:ARTH", "@s16", bind(GLO_ARTH)).with_tip("Hasta"),
                button("?CallLookup:2", "..."),
                sheet("?Sheet1"),
                tab("?Tab1", "Indicar Forma de Clasificacion"),
                ListaClasificaciones(),
                button("?Button2", "Indicar Clasificacion"),
                button("?Button3", "Continuar con Informe"),
                button("?Cancel", "Cancelar").with_icon("cancelar.ico"),
            }};
  }

  // The end date is never offered: it stays today's.
  void OcultaFechaFinal() {
    window().hide("?GLO:F_H");
    window().hide("?Button9");
    window().display();
  }

  void inicio() override {
    GLO_TIP_INF = "Sin Existencia";
    GLO_F_D = rt::today();
    GLO_F_H = rt::today();
    GLO_BDGD = zb55::GLO_BODEGA.get();
    GLO_BDGH = zb55::GLO_BODEGA.get();
    OcultaFechaFinal();
  }

  void LlenaClasificaciones() override {
    GLO_QCL.free();
    GLO_QCL["TABLACIA"] = 0;
    auto agrega = [](const Entrada& e) {
      GLO_QCL["CLASIFICA"] = e.label;
      GLO_QCL["CAMPO"] = e.column;
      GLO_QCL["TABLACIA"] = 0;
      GLO_QCL["CNS"] = 0;
      GLO_QCL["CNSORDEN"] = 0;
      classification::AgregaClasificacion();
    };
    for (const Entrada& e : kArticulo) agrega(e);
    for (const Entrada& e : kProceso) {
      zb55::GLO_INDICE = e.label;
      GLO_QCL["CAMPO"] = e.column;
      GLO_QCL["CNS"] = 0;
      GLO_QCL["CNSORDEN"] = 0;
      classification::CargaClasificacionTabla();
    }
    agrega({"Lote", "PORE.LOTENROINTERNO"});
  }

  // "Continuar con Informe": the warning when no entry has a priority is the launch window's
  // exclamation; the run goes on.
  void AvisaSinClasificacion() override {
    message("No Indico Clasificacion", "Atencion", Icon::Exclamation, Buttons::Ok);
  }

  void ArmaFiltro() override {
    auto year = [](int64_t day) { return fmt::format("{:04}", rt::ymd(day).year); };
    auto month = [](int64_t day) { return fmt::format("{:02}", rt::ymd(day).month); };
    GLO_ANO_INCIAL = year(GLO_F_D.integer());
    GLO_MES_INICIAL = month(GLO_F_D.integer());
    GLO_ANO_FINAL = year(GLO_F_H.integer());
    GLO_MES_FINAL = month(GLO_F_H.integer());
    std::string orden, filtrado, filtrado_pore, orden_pore;
    filtrado = "ART.COMPANIA   = " + lit(zb55::GLO_CIAUSR) + " AND " + "ART.BODEGA    >= " + lit(GLO_BDGD) + " AND " +
               "ART.BODEGA   <= " + lit(GLO_BDGH) + " AND " + "ART.ARTICULO  >= " + lit(GLO_ARTD) + " AND " +
               "ART.ARTICULO <= " + lit(GLO_ARTH);
    for (size_t i = 1; GLO_QCL.get(i); ++i) {
      if (GLO_QCL["CNS"].integer() <= 0) continue;
      std::string c = rt::clip(GLO_QCL["CAMPO"].text());
      std::string d = rt::clip(GLO_QCL["DESDE"].text()), h = rt::clip(GLO_QCL["HASTA"].text());
      bool rango = !(d.empty() && h.empty());
      std::string ld = lit(GLO_QCL["DESDE"]), lh = lit(GLO_QCL["HASTA"]);
      if (c.find("PORE.") != std::string::npos) {
        orden_pore = orden_pore.empty() ? c : orden_pore + "," + c;
        if (!rango) continue;
        if (filtrado_pore.empty())
          filtrado_pore = d == h ? c + "=" + ld : c + " >= " + ld + " AND " + c + " <= " + lh;
        else
          filtrado_pore += d == h ? " AND " + c + "=" + ld + " " : " AND " + c + " >= " + ld + " AND " + c + " <= " + lh;
      } else {
        orden = orden.empty() ? c : orden + "," + c;
        if (!rango) continue;
        filtrado += d == h ? " AND " + c + "=" + ld + " " : " AND " + c + "  >= " + ld + " AND " + c + " <= " + lh;
      }
    }
    orden = orden.empty() ? "ART.COMPANIA,ART.BODEGA,ART.ARTICULO" : "ART.COMPANIA,ART.BODEGA," + orden + ",ART.ARTICULO";
    zb55::GLO_FILTRADO = filtrado;
    zb55::GLO_ORDEN = orden;
    GLO_FILTRADOPORE = filtrado_pore;
    GLO_ORDENPORE = orden_pore;
  }

  void LlamaInforme() override {
    std::string kind = rt::upper(rt::clip(GLO_TIP_INF.text()));
    if (kind == "SIN MOVIMIENTO") RptARTctlsm();
    else if (kind != "SIN EXISTENCIA") RptARTctlpp();
    set_response(RespuestaCompletada);
  }

  void Forma() override { FrmQCLARTctl(static_cast<size_t>(window().selected_item(control("?LIST1")))); }

 public:
  static void FrmQCLARTctl(size_t position);
};


void WinClaARTctl::FrmQCLARTctl(size_t position) {
  report_frame::run_window<classification::FormaClasificacion>("FrmQCLARTctl", "Dorp2:FrmQCLART", familia_control(),
                                                               busquedas_articulos(false), position,
                                                               std::vector<std::string>{"ART", "ETN", "UEP", "UNI", "DTX"});
}

}  // namespace

void winclaARTctl() { report_frame::run_window<WinClaARTctl>(); }

// Called alone, the form edits the entry of the list that the buffer was loaded from, found by
// its label.
void FrmQCLARTctl() { WinClaARTctl::FrmQCLARTctl(GLO_QCL.get_matching("CLASIFICA")); }

}  // namespace dara::stock_control
