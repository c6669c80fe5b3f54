// WinRptMVMdia, "Informe de Movimiento Diario de Inventarios": a range of days, optionally a
// classification of the movements, a range or a list of transaction types, a page break per group
// and the merging of the lines per article; "Reporte" builds the daily report's condition and
// order and runs it. Its parameters are cleared when it opens and again when it closes.
#include <string>

#include "frame/parameters.h"
#include "movements/launch_common.h"
#include "movements/procedures.h"
#include "platform/data/record.h"
#include "platform/runtime/text.h"
#include "platform/runtime/variable.h"
#include "platform/suite/gunt/gunt.h"
#include "platform/suite/waf55/waf55.h"
#include "platform/suite/zb55/zb55.h"
#include "platform/window/codes.h"
#include "platform/window/message.h"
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

// The controls are bound straight to shared GLO_ variables and to four members of the window.
// Pressing ?BUTTON1 goes through LlamaInforme, which checks the input and may open the
// classification window before the report starts. ArmaFiltro turns the same values into
// GLO_FILTRADO and GLO_ORDEN.
class WinRptMVMdiaWindow : public report_frame::VentanaReporte {
 public:
  WinRptMVMdiaWindow()
      : VentanaReporte("WinRptMVMdia",
                       {"?GLO:F_INICIAL", "?Button5", "?GLO:F_FINAL", "?Button6", "?GLO:LISTA_TRANS", "?Button10",
                        "?LOC:TRANS_I", "?CallLookup", "?LOC:TRANS_F", "?CallLookup:2", "?Button1", "?Close"},
                       {"CAI", "VGSD", "TRA"}) {
    // The numbers 1 and 2 are the ones transaccion() puts in its Lookup for the first and the last
    // code, so both places must change together.
    add_lookup(1, "TOSK1:SLCTRA");
    add_lookup(2, "TOSK1:SLCTRA");
    on_accepted("?BUTTON5", [this] { return BotonCalendario(GLO_F_INICIAL, &GLO_F_FINAL); });
    on_accepted("?BUTTON6", [this] { return BotonCalendario(GLO_F_FINAL); });
    // Ticking or clearing the box changes which controls apply, so visibility is worked out again
    // at once.
    on_accepted("?LOC:IND_TRANS", [this] {
      MuestraPorTransaccion();
      return NivelBenigno;
    });
    range_shown_by("?LOC:TP_TRANS");
    on_accepted("?LOC:TRANS_I", [this] { return SeleccionRegistro(transaccion(true), "?LOC:TRANS_I"); });
    on_accepted("?CALLLOOKUP", [this] { return SeleccionRegistroBoton(transaccion(true)); });
    on_accepted("?LOC:TRANS_F", [this] { return SeleccionRegistro(transaccion(false), "?LOC:TRANS_F"); });
    on_accepted("?CALLLOOKUP:2", [this] { return SeleccionRegistroBoton(transaccion(false)); });
    // update() comes before the list window and display() after it, so that typed input is taken
    // over first and the entry then shows the current list text.
    on_accepted("?BUTTON10", [this] {
      update();
      WinSlcTRA();
      window().display();
      return NivelBenigno;
    });
    on_accepted("?BUTTON1", [this] {
      update();
      return LlamaInforme();
    });
  }

  // The parameters are globals that outlive the window, so they are cleared here as well, after
  // the base class has finished its own closing.
  Level kill() override {
    Level level = VentanaReporte::kill();
    LimpiaParametros();
    return level;
  }

 private:
  uint8_t ind_trans_ = 0;                         // LOC:IND_TRANS
  // "R" for a range or "L" for a list, the values behind the drop list's two choices. It keeps its
  // value while the transaction box is off, so it is read together with ind_trans_.
  std::string tp_trans_ = "R";                    // LOC:TP_TRANS
  CStringVar trans_i_{"LOC:TRANS_I", 21};         // first transaction code
  CStringVar trans_f_{"LOC:TRANS_F", 21};         // last transaction code
  std::string formato_fecha_;                     // LOC:FORMATOFECHA

  WindowResource declare() override {
    return {"Informe de Movimiento Diario de Inventarios",
            "Dorp2:WinRptMVM",
            {
                check("?GLO:SALTO", "Salto de Pagina por Rompimiento ?", bind(GLO_SALTO)),
                check("?GLO:IND_CLASIFICA", "Clasificado ?", bind(GLO_IND_CLASIFICA)),
                label("Desde", "?STRING2"),
                entry("?GLO:F_INICIAL", "@d6.", bind(GLO_F_INICIAL)).calendar(),
                button("?BUTTON5", "..."),
                label("Hasta", "?STRING3"),
                entry("?GLO:F_FINAL", "@d6.", bind(GLO_F_FINAL)).calendar(),
                button("?BUTTON6", "..."),
                check("?LOC:IND_TRANS", rt::utf8_to_cp1252("Por Transacción "), bind(ind_trans_)),
                prompt("Por :", "?LOC:TP_TRANS:PROMPT"),
                drop_list("?LOC:TP_TRANS", "Rango|#R|Lista|#L", bind(tp_trans_)),
                check("?GLO:INDTRANS", "Agrupar por Articulo", bind(GLO_INDTRANS)),
                prompt("Transaciones :", "?GLO:LISTA_TRANS:PROMPT"),
                entry("?GLO:LISTA_TRANS", "@s80", bind(GLO_LISTA_TRANS)),
                button("?BUTTON10", "..."),
                prompt(rt::utf8_to_cp1252("Transacción :"), "?LOC:TRANS_I:PROMPT"),
                entry("?LOC:TRANS_I", "@s20", bind(trans_i_)),
                button("?CALLLOOKUP", "..."),
                entry("?LOC:TRANS_F", "@s20", bind(trans_f_)),
                button("?CALLLOOKUP:2", "..."),
                button("?BUTTON1", "Reporte").with_icon("Aceptar.ICO"),
                button("?CLOSE", "Salir").with_icon("Exits.ico"),
            }};
  }

  void opened(Window& w) override {
    if (int exit = w.find("?CLOSE")) set_cancel_control(exit);
    formato_fecha_ =
        rt::cut(rt::clip(gunt::LEERVSV("SYS:FormatFecha", 0, "Fecha MSSQL @D12, ORACLE @D10", "Alfanumerica", "@D12")), 10);
    // Clearing comes before MuestraPorTransaccion, so the first display already shows the emptied
    // values.
    LimpiaParametros();
    data::buffer("TRA").set("COMPANIA", zb55::GLO_CIAUSR.get());
    tp_trans_ = "R";
    MuestraPorTransaccion();
  }

  static void LimpiaParametros() {
    // Emptying the list matters to winclaMVM, which fills it only when it is empty: priorities and
    // ranges last across reports run from one opening of this window, and the next opening starts
    // afresh.
    GLO_QCL.free();
    GLO_SALTO = 0;
    GLO_F_INICIAL = 0;
    GLO_F_FINAL = 0;
    GLO_IND_CLASIFICA = 0;
    GLO_INDTRANS = 0;
    GLO_LISTA_TRANS.clear();
  }

  // The transaction lookups; afterwards a last code below the first takes the first (from the
  // first code's entry) or gives the first its value (from the last code's).
  report_frame::Lookup transaccion(bool first) {
    report_frame::Lookup l{.variable = first ? trans_i_ : trans_f_,
                           .prime = {{"TRA:COMPANIA", [] { return zb55::GLO_CIAUSR.get(); }}, {"TRA:TRANS"}},
                           .key = "TRA:TRALLAVE",
                           .number = first ? 1 : 2,
                           .picked = "TRA:TRANS"};
    // The codes are compared as text. With first "20" and last "10", leaving the first code's
    // entry makes both "20", while leaving the last code's entry makes both "10". An empty last
    // code sorts below any other, so typing only the first code gives a range of that one code.
    l.follow_up = [this, first] {
      if (rt::clip(trans_f_.text()) >= rt::clip(trans_i_.text())) return;
      if (first) trans_f_ = trans_i_.get();
      else trans_i_ = trans_f_.get();
    };
    return l;
  }

  bool por_transaccion() const { return ind_trans_ == 1; }
  bool lista() const { return por_transaccion() && tp_trans_ == "L"; }

  // Hides first and then shows again what applies, so the result doesn't depend on the earlier
  // state. MuestraRango follows because its controls depend on the same box, and it also does the
  // redisplay.
  void MuestraPorTransaccion() {
    window().hide("?LOC:TP_TRANS:PROMPT", "?LOC:TP_TRANS");
    if (por_transaccion()) window().unhide("?LOC:TP_TRANS:PROMPT", "?LOC:TP_TRANS");
    MuestraRango();
  }

  void MuestraRango() override {
    // The two names are the ends of a run of controls in the order of declare(), so everything
    // between them is hidden too. A control inserted there would appear and vanish with the range.
    window().hide("?LOC:TRANS_I:PROMPT", "?CALLLOOKUP:2");
    if (tp_trans_ == "R" && por_transaccion()) window().unhide("?LOC:TRANS_I:PROMPT", "?CALLLOOKUP:2");
    window().hide("?GLO:LISTA_TRANS:PROMPT", "?BUTTON10");
    if (tp_trans_ == "L" && por_transaccion()) window().unhide("?GLO:LISTA_TRANS:PROMPT", "?BUTTON10");
    window().display();
  }

  Level LlamaInforme() {
    if (GLO_F_INICIAL.integer() == 0 || GLO_F_FINAL.integer() == 0) {
      return refuse("Debe Indicar Campos de Pantalla ", "Atencion", "?GLO:F_INICIAL", Icon::Exclamation);
    }
    // A list without a code is refused here: an empty IN list is never sent.
    if (lista() && lista_sql(GLO_LISTA_TRANS.text()).empty()) {
      return refuse("Debe Indicar Campos de Pantalla ", "Atencion", "?GLO:LISTA_TRANS", Icon::Exclamation);
    }
    // The classification window's answer is not looked at: the report runs after "Cancelar" too.
    if (GLO_IND_CLASIFICA.integer() == 1) winclaMVM();
    // This has to follow winclaMVM: that window sets the ranges ArmaFiltro reads, and it clears
    // GLO_FILTRADO and GLO_ORDEN when it completes.
    return PasoParametros(RptMVMdia);
  }

  void ArmaFiltro() override {
    // Comes first because the period variables used in the condition below are not set anywhere
    // else in this class.
    periodos_del_rango();
    std::string orden = "MVM.COMPANIA,MVM.BODEGA";
    std::string pegar = rt::clip(zb55::GLO_DRIVERPEGAR.text());
    // Year and month are joined into one text on both sides, so year 2023 and month 04 compare as
    // 202304 and a range may cross a year end. That needs months of two digits. Only whole periods
    // are restricted here, not days.
    std::string filtro =
        "MVM.ARTICULO = ART.ARTICULO AND MVM.COMPANIA = ART.COMPANIA AND MVM.BODEGA = ART.BODEGA AND MVM.COMPANIA = " +
        lit(zb55::GLO_CIAUSR) + " AND " + "MVM.BODEGA = " + lit(zb55::GLO_BODEGA) + " AND " +
        "MVM.ANO " + pegar + " " + "MVM.MES >=  " +
        lit(rt::clip(GLO_ANO_INCIAL.text()) + rt::clip(GLO_MES_INICIAL.text())) + " AND " + "MVM.ANO " + pegar +
        " " + "MVM.MES <= " + lit(rt::clip(GLO_ANO_FINAL.text()) + rt::clip(GLO_MES_FINAL.text()));
    // The transaction goes ahead of the classification columns in the order, so the lines of one
    // transaction stay together and are classified within it.
    if (por_transaccion()) {
      orden = "MVM.COMPANIA,MVM.BODEGA,MVM.TRANS";
      if (tp_trans_ == "R")
        filtro += " AND MVM.TRANS <= " + lit(trans_f_) + " AND " + " MVM.TRANS >= " + lit(trans_i_);
      else if (tp_trans_ == "L")
        filtro += " AND MVM.TRANS IN(" + lista_sql(GLO_LISTA_TRANS.text()) + ")";
    }
    // AgregaRangosClasificacion: the entries with a priority sort; those with a range restrict.
    if (GLO_IND_CLASIFICA.integer() == 1) {
      for (const EntradaActiva& e : entradas_activas()) {
        // The article is left out because the fixed tail of the order already has it; its range
        // still restricts below.
        if (e.campo != "MVM.ARTICULO") orden += "," + e.campo;
        // Both bounds empty means no restriction. Bounds "A" and "C" give a >= and <= pair with
        // both ends included, and "A" twice gives a single equality.
        if (e.desde == e.hasta && e.hasta.empty()) continue;
        if (e.desde != e.hasta)
          filtro += " AND " + e.campo + " >= " + lit(rt::clip(e.desde)) + " AND " + e.campo + " <= " + lit(rt::clip(e.hasta));
        else
          filtro += " AND " + e.campo + "=" + lit(rt::clip(e.desde)) + " ";
      }
    }
    // The article code after the description keeps apart articles that share a description; within
    // an article the lines run by period and date.
    orden += ",ART.DESCRIPCION,MVM.ARTICULO,MVM.ANO,MVM.MES,MVM.F_TRANS,";
    orden += "MVM.CRONOLOGIA,MVM.CNSMVI,MVM.CNS";
    zb55::GLO_FILTRADO = rt::clip(filtro);
    zb55::GLO_ORDEN = rt::clip(orden);
  }
};

}  // namespace

void WinRptMVMdia() { report_frame::run_window<WinRptMVMdiaWindow>(); }

}  // namespace dara::movements
