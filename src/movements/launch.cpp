// WinRptMVM, "Informes del Movimiento de Inventarios": a date range and, per transaction, a
// range or a list of transaction codes; "Reporte" opens the movement classification window and
// runs the movements per article report over the filter and order built here.
#include <string>

#include "frame/parameters.h"
#include "movements/launch_common.h"
#include "movements/procedures.h"
#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/runtime/text.h"
#include "platform/suite/gunt/gunt.h"
#include "platform/suite/tosk/tosk1_subsystems.h"
#include "platform/suite/waf55/waf55.h"
#include "platform/suite/zb55/zb55.h"
#include "platform/window/codes.h"
#include "platform/window/message.h"
#include "platform/window/request.h"
#include "report_frame/launch_window.h"
#include "report_frame/procedure.h"
#include "report_frame/statements.h"

namespace dara::movements {

using namespace frame;
using namespace window;
using zb55::GLO_F_FINAL;
using zb55::GLO_F_INICIAL;
using zb55::GLO_QCL;

namespace {

using report_frame::lit;

class WinRptMVMWindow : public report_frame::VentanaReporte {
 public:
  WinRptMVMWindow()
      : VentanaReporte("WinRptMVM",
                       {"?GLO:F_INICIAL", "?Button7", "?GLO:F_FINAL", "?Button8", "?GLO:LISTA_TRANS", "?Button10",
                        "?glo:desde", "?CallLookup:2", "?glo:hasta", "?CallLookup:3", "?Button1", "?Close"},
                       {"CAI", "PRO", "DTR", "DTS", "DTX", "MVM", "TRA", "TRC"}) {
    add_lookup(1, "TOSK1:SLCTRA");
    on_accepted("?BUTTON7", [this] { return BotonCalendario(GLO_F_INICIAL, &GLO_F_FINAL); });
    on_accepted("?BUTTON8", [this] { return BotonCalendario(GLO_F_FINAL); });
    on_accepted("?GLO:INDTRANS", [this] {
      MuestraPorTransaccion();
      return NivelBenigno;
    });
    range_shown_by("?LOC:TP_TRANS");
    on_accepted("?GLO:DESDE", [this] { return SeleccionRegistro(transaccion(GLO_DESDE, true), "?GLO:DESDE"); });
    on_accepted("?CALLLOOKUP:2", [this] { return SeleccionRegistroBoton(transaccion(GLO_DESDE, true)); });
    on_accepted("?GLO:HASTA", [this] { return SeleccionRegistro(transaccion(GLO_HASTA, false), "?GLO:HASTA"); });
    on_accepted("?CALLLOOKUP:3", [this] { return SeleccionRegistroBoton(transaccion(GLO_HASTA, false)); });
    // WinSlcTRA leaves its picks in GLO_LISTA_TRANS, so the window is displayed again afterwards
    // to show them.
    on_accepted("?BUTTON10", [this] {
      update();
      WinSlcTRA();
      window().display();
      return NivelBenigno;
    });
    // update() comes first because LlamaInforme checks the bound variables, not the controls.
    on_accepted("?BUTTON1", [this] {
      update();
      return LlamaInforme();
    });
  }

 private:
  // "R" for a range of codes or "L" for a list, the values behind Rango and Lista in the drop
  // list. It counts only while GLO_INDTRANS is 1.
  std::string tp_trans_ = "R";  // LOC:TP_TRANS

  WindowResource declare() override {
    return {"Informes del Movimiento de Inventarios",
            "Dorp2:WinRptMVM",
            {
                check("?GLO:SALTO", "Salto de Pagina por Rompimiento ?", bind(GLO_SALTO)),
                label("Hasta", "?STRING3"),
                label("Desde", "?STRING2"),
                entry("?GLO:F_INICIAL", "@d6.", bind(GLO_F_INICIAL)).calendar(),
                button("?BUTTON7", "..."),
                entry("?GLO:F_FINAL", "@d6.", bind(GLO_F_FINAL)).calendar(),
                button("?BUTTON8", "..."),
                check("?GLO:INDTRANS", "Por Transaccion ?", bind(GLO_INDTRANS)).with_tip("Por Transaccion"),
                prompt("Por :", "?LOC:TP_TRANS:PROMPT"),
                drop_list("?LOC:TP_TRANS", "Rango|#R|Lista|#L", bind(tp_trans_)),
                prompt("Transacciones :", "?LOC:LISTA_TRANS:PROMPT"),
                entry("?GLO:LISTA_TRANS", "@s80", bind(GLO_LISTA_TRANS)),
                button("?BUTTON10", "..."),
                prompt("Transaccion :", "?GLO:DESDE:PROMPT"),
                entry("?GLO:DESDE", "@s30", bind(GLO_DESDE)).with_tip("Desde"),
                button("?CALLLOOKUP:2", "..."),
                entry("?GLO:HASTA", "@s30", bind(GLO_HASTA)).with_tip("Hasta"),
                button("?CALLLOOKUP:3", "..."),
                button("?BUTTON1", "Reporte").with_icon("Aceptar.ICO"),
                button("?CLOSE", "Salir").with_icon("Exits.ico"),
            }};
  }

  // Clears the dates, the typed list and the classification entries left by an earlier opening;
  // zero dates make LlamaInforme refuse until both are given. GLO_INDTRANS, GLO_DESDE, GLO_HASTA
  // and GLO_SALTO are not reset here. MuestraPorTransaccion comes last because it reads tp_trans_.
  void opened(Window& w) override {
    if (int exit = w.find("?CLOSE")) set_cancel_control(exit);
    GLO_QCL.free();
    GLO_F_INICIAL = 0;
    GLO_F_FINAL = 0;
    GLO_LISTA_TRANS.clear();
    tp_trans_ = "R";
    MuestraPorTransaccion();
  }

  // The transaction lookups; from the first code, an empty last code takes it.
  report_frame::Lookup transaccion(CStringVar& value, bool first) {
    report_frame::Lookup l{.variable = value,
                           .prime = {{"TRA:COMPANIA", [] { return zb55::GLO_CIAUSR.get(); }}, {"TRA:TRANS"}},
                           .key = "TRA:TRALLAVE", .number = 1, .picked = "TRA:TRANS"};
    if (first) l.follow_up = [] { end_takes_start({{GLO_HASTA, GLO_DESDE}}); };
    return l;
  }

  // Hides the mode chooser and shows it again only when GLO_INDTRANS is 1, so ticking and clearing
  // the box share one path.
  void MuestraPorTransaccion() {
    window().hide("?LOC:TP_TRANS:PROMPT", "?LOC:TP_TRANS");
    if (GLO_INDTRANS.integer() == 1) window().unhide("?LOC:TP_TRANS:PROMPT", "?LOC:TP_TRANS");
    MuestraRango();
    window().display();
  }

  // Shows at most one of the two groups: the first and last code for "R", the list for "L", and
  // neither while GLO_INDTRANS is not 1.
  void MuestraRango() override {
    window().hide("?GLO:DESDE:PROMPT", "?CALLLOOKUP:3");
    if (tp_trans_ == "R" && GLO_INDTRANS.integer() == 1) window().unhide("?GLO:DESDE:PROMPT", "?CALLLOOKUP:3");
    window().hide("?LOC:LISTA_TRANS:PROMPT", "?BUTTON10");
    if (tp_trans_ == "L" && GLO_INDTRANS.integer() == 1) window().unhide("?LOC:LISTA_TRANS:PROMPT", "?BUTTON10");
    window().display();
  }

  // LlamaInforme and ArmaFiltro both ask this, so the list checked for codes is the one that gets
  // the IN clause.
  bool lista() const { return GLO_INDTRANS.integer() == 1 && tp_trans_ == "L"; }

  // The screen checks run before the classification window opens, so nobody classifies a report
  // that would then be refused.
  Level LlamaInforme() {
    if (GLO_F_FINAL.integer() <= 0 || GLO_F_INICIAL.integer() <= 0) {
      return refuse("Debe Indicar Campos de Pantalla ", "", "?GLO:F_INICIAL", Icon::Exclamation);
    }
    // A list without a code is refused here: an empty IN list is never sent.
    if (lista() && lista_sql(GLO_LISTA_TRANS.text()).empty()) {
      return refuse("Debe Indicar Campos de Pantalla ", "", "?GLO:LISTA_TRANS", Icon::Exclamation);
    }
    // The outcome of winclaMVM is read from global_response. Anything but completed drops the
    // classification entries and returns before a report starts.
    winclaMVM();
    if (global_response() != RespuestaCompletada) {
      GLO_QCL.free();
      message("Proceso no Continuado ", "cancel_pressed en Clasificacion", Icon::Exclamation, Buttons::Ok);
      window().select(control("?GLO:F_INICIAL"));
      return NivelAviso;
    }
    return PasoParametros(GLO_INDTRANS.integer() == 1 ? RptMVMTRA : RptMVM);
  }

  // Builds the filter and the sort order side by side and publishes both in globals at the end.
  // periodos_del_rango must run first, since the period bounds read the four globals it fills.
  void ArmaFiltro() override {
    periodos_del_rango();
    bool por_transaccion = GLO_INDTRANS.integer() == 1;
    std::string orden = por_transaccion ? "MVM.COMPANIA,MVM.BODEGA,MVM.TRANS" : "MVM.COMPANIA,MVM.BODEGA";
    std::string pegar = rt::clip(zb55::GLO_DRIVERPEGAR.text());
    // Year and month are joined with the operator held in GLO_DRIVERPEGAR and compared as text,
    // which follows time because both are zero padded: '202409' sorts before '202410'. With || as
    // the operator, 15.01.2024 to 10.03.2024 gives MVM.ANO || MVM.MES >= '202401' and <= '202403'.
    // These are whole months; days outside the range are dropped when the rows are read.
    std::string filtrado = "MVM.COMPANIA = " + lit(zb55::GLO_CIAUSR) + " AND " + "MVM.BODEGA = " +
                           lit(zb55::GLO_BODEGA) + " AND " + "MVM.ANO " + pegar + " MVM.MES  >=  " +
                           lit(rt::clip(GLO_ANO_INCIAL.text()) + rt::clip(GLO_MES_INICIAL.text())) + " AND " +
                           "MVM.ANO " + pegar + " MVM.MES <= " +
                           lit(rt::clip(GLO_ANO_FINAL.text()) + rt::clip(GLO_MES_FINAL.text()));
    if (por_transaccion && tp_trans_ == "R")
      filtrado += " AND MVM.TRANS  >= " + lit(GLO_DESDE) + " AND MVM.TRANS <= " + lit(GLO_HASTA);
    // A typed " 01 , 05," becomes IN('01','05').
    if (lista()) filtrado += " AND MVM.TRANS IN(" + lista_sql(GLO_LISTA_TRANS.text()) + ")";
    // AgregaRangosClasificacion: every active entry, both bounds.
    for (const EntradaActiva& e : entradas_activas()) {
      // Entries follow the store and transaction and precede the period, so the rows of one group
      // stay together: Depto then Tercero gives MVM.DEPTO,MVM.IDTERCERO,MVM.ANO,MVM.MES. An empty
      // bound is still written, so an entry without a range asks for >= '' and <= ''.
      orden += "," + e.campo;
      filtrado += " AND " + e.campo + "  >= " + lit(rt::clip(e.desde)) + " AND " + e.campo + " <= " + lit(rt::clip(e.hasta));
    }
    static_cast<void>(gunt::ODRIVERPEGAR(""));
    orden += ",MVM.ANO,MVM.MES";
    // Without this column, rows within a month come in whatever order the database returns them.
    if (por_transaccion) orden += ",MVM.F_TRANS";
    zb55::GLO_FILTRADO = filtrado;
    zb55::GLO_ORDEN = orden;
  }
};

}  // namespace

void WinRptMVM() { report_frame::run_window<WinRptMVMWindow>(); }

}  // namespace dara::movements
