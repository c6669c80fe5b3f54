// The cash payments: the launch window WinRptFAF and the report RptFAF, what the current cash box
// took in the current shift between two opening dates, one line per payment method with its net,
// its share of the invoices' tax and tips, its gross and its part of the grand total.
//
// The report runs once over the logo row; its ProcesaInforme counts the payments, reads them in
// method order, fetches each payment's method and invoice, apportions the invoice's tax and tip
// lines over the payment, and prints the method lines and the total line at the end.
#include <string>

#include "cash/apportion.h"
#include "cash/procedures.h"
#include "frame/parameters.h"
#include "platform/classes/report_manager.h"
#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/report/layout.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/text.h"
#include "platform/suite/gunt/gunt.h"
#include "platform/suite/zb55/zb55.h"
#include "platform/window/message.h"
#include "platform/window/request.h"
#include "report_frame/controls.h"
#include "report_frame/fields.h"
#include "report_frame/launch_window.h"
#include "report_frame/layouts.h"
#include "report_frame/procedure.h"
#include "report_frame/report.h"
#include "report_frame/statements.h"

namespace dara::cash {

using namespace frame;
using namespace window;
using report::Rect;
using report_frame::variable_value;
using zb55::GLO_CAJA;
using zb55::GLO_NOMCAJA;
using zb55::GLO_TURNO;

namespace {

// Collects the two opening dates and starts the report. The dates live in the shared GLO_F_D and
// GLO_F_H, which the entries edit in place and the report reads for itself, so nothing is passed
// to it. They are zeroed when the window opens and again when it closes, and reporte() checks them
// before the report starts.
class WinRptFAFWindow : public report_frame::VentanaReporte {
 public:
  WinRptFAFWindow()
      : VentanaReporte("WinRptFAF", {"?Glo:F_D", "?Button2", "?Glo:F_H", "?Button3", "?Button4", "?Close"}, {}) {
    // The start's calendar fills an empty end; the end's calendar and typed dates fill nothing.
    on_accepted("?BUTTON2", [this] {
      // The calendar's own result is kept while the end date is filled and the window redrawn, and
      // is what the handler returns.
      Level level = BotonCalendario(GLO_F_D);
      end_takes_start({{GLO_F_H, GLO_F_D}});
      window().display();
      return level;
    });
    on_accepted("?BUTTON3", [this] { return BotonCalendario(GLO_F_H); });
    on_accepted("?BUTTON4", [this] { return reporte(); });
  }

 private:
  WindowResource declare() override {
    return {"Reporte Pagos de Caja",
            "Dara4:WinRptFAF",
            {
                prompt("Desde :", "?LOC:F_DESDE:PROMPT"),
                entry("?GLO:F_D", "@d6.", bind(GLO_F_D)).calendar(),
                button("?BUTTON2", "C"),
                prompt("Hasta :", "?LOC:F_HASTA:PROMPT"),
                entry("?GLO:F_H", "@d6.", bind(GLO_F_H)).calendar(),
                button("?BUTTON3", "C"),
                button("?BUTTON4", "Reporte"),
                button("?CLOSE", "Salir").with_icon("Exits.ico"),
            }};
  }

  Level init() override {
    Level level = VentanaReporte::init();
    // The close button becomes the cancel control only when the base start succeeded; any other
    // level goes back to the caller untouched.
    if (level == NivelBenigno) set_cancel_control(control("?CLOSE"));
    return level;
  }

  // After the rights check, with the window open: both dates empty.
  void defaults() override {
    GLO_F_D = 0;
    GLO_F_H = 0;
  }

  // The base window is closed first; the dates are zeroed whatever level it gave, so no later
  // reader of these globals meets this window's range.
  Level kill() override {
    Level level = VentanaReporte::kill();
    GLO_F_D = 0;
    GLO_F_H = 0;
    return level;
  }

  // Brings the typed values into the bound dates with update() before testing them; without it the
  // tests could see the values from before the last edit. Each refusal returns at once, so at most
  // one message is shown per press.
  Level reporte() {
    update();
    // A date is a day number and 0 stands for empty. This test precedes the order test, because an
    // empty end (0) would otherwise be reported as a start later than the end.
    if (GLO_F_D.integer() == 0 || GLO_F_H.integer() == 0)
      return refuse("Diligencie los Campos en Pantalla", "Revise", "?BUTTON4");
    // Equal dates pass, so a range of a single day is accepted.
    if (GLO_F_D.integer() > GLO_F_H.integer())
      return refuse("La Fecha Inicial no Puede ser Mayor a la Fecha Final", "Revise", "?BUTTON4");
    return PasoParametros(RptFAF);
  }
};

// yyyymmdd of a day number, as the opening dates are compared.
std::string yyyymmdd(const Var& date) {
  // Month and day are padded with zeros to two digits, so 5 March 2024 gives "2024" + "03" + "05"
  // = "20240305". With the fixed width, the order of the texts is the order of the dates.
  rt::Ymd d = rt::ymd(date.integer());
  return rt::format_picture("@n4", Value(static_cast<int64_t>(d.year))) +
         rt::format_picture("@n02", Value(static_cast<int64_t>(d.month))) +
         rt::format_picture("@n02", Value(static_cast<int64_t>(d.day)));
}

// Prints one line per payment method and a total line. ProcesaInforme gathers everything into a
// MethodTotals first and print_lines prints afterwards, since no percentage can be known before
// the grand total is. The layout's fields read this object's members at print time, so each row is
// copied into them before its print call.
class RptFAFReport : public report_frame::GestorReporte {
 public:
  RptFAFReport()
      : GestorReporte({.name = "RptFAF",
                       .view = report_frame::ViewKind::Logo,
                       .progress_title = "Generando Reporte...",
                       .geometry = "#REPORT,AT(219,1500,7792,8146),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,292)",
                       .export_title = "Report the VSV",
                       .files = {"FAF", "FACJ", "FAIJ", "CPJ", "FPF", "WDUM"},
                       .logo_filter = "VSV:IDVARIABLE = " + gunt::FNSQLFMT("RPT:Logo"),
                       .logo_order = "VSV:IDVARIABLE"}) {}

 private:
  // What the method line and the total line print.
  std::string n_pago_, des_pago_, porc_pago_, porc_total_;
  // Amounts stay unrounded here; the "@n18.2" pictures round them on printing. total_ is set once
  // per run, before the first line, and the others change with each row.
  double valor_ = 0, vr_iva_ = 0, propina_ = 0, pag_total_ = 0, total_ = 0;
  // Set when a statement ends as Stopped or the user cancels. The loops and steps below test it,
  // and once it is set no method or total line is printed.
  bool aborted_ = false;

  // The returned function keeps a reference, not a copy, so it yields the text as it stands when
  // the field is printed. Pass only members that live as long as the layout; a temporary would
  // leave the reference dangling.
  std::function<Value()> text_of(const std::string& s) const {
    return [&s] { return Value(s); };
  }
  std::function<Value()> number_of(const double& d) const {
    return [&d] { return Value(d); };
  }

  report::Layout build_layout() override {
    report::Layout l;
    // Paper size and print area repeat the figures of the geometry string given to the
    // constructor; changing one alone leaves the two describing different pages.
    l.paper_width = 8500;
    l.paper_height = 11000;
    l.area = {219, 1500, 7792, 8146};
    l.default_font.typeface = "Tahoma";
    auto at = [](int x, int y, int w, int h = 167) { return Rect{x, y, w, h}; };
    l.add(report::page_header(
              1375,
              {
                  report::image("", at(104, 52, 1156, 604)).named("?LOGO"),
                  report::field(variable_value(zb55::GLO_EMPRESA), "@s70", at(1510, 94, 4708)),
                  report::label(rt::utf8_to_cp1252("Página :"), at(6552, 31, 427)),
                  report::page_number("@n3", at(7040, 31, 500)),
                  report::label("Fecha :", at(6583, 188, 396)),
                  report::field(variable_value(zb55::GLO_FECHA), "@d6.", at(7040, 188, 750)),
                  report::label("PAGOS DE CAJA", at(3333, 292, 1500, 208)),
                  report::label("Hora:", at(6688, 344, 291)),
                  report::field(variable_value(zb55::GLO_HORA), "@t4.", at(7040, 344, 750)),
                  report::label("Del : ", at(2667, 521, 343)),
                  report::field(variable_value(GLO_F_D), "@d6.", at(3010, 521, 750)),
                  report::label("Al : ", at(4125, 521, 250)),
                  report::field(variable_value(GLO_F_H), "@d6.", at(4375, 521, 750)),
                  report::field(variable_value(zb55::GLO_USUARIO), "@s15", at(6688, 521, 1000)),
                  report::label("Sistema - Norvadex", at(135, 698, 1500)),
                  report::label("Caja:", at(2792, 729, 364)),
                  report::field(variable_value(GLO_CAJA), "@s16", at(3156, 729, 1200)),
                  report::field(variable_value(GLO_NOMCAJA), "@s60", at(3177, 875, 3510)),
                  report::label("Ref - Dara4:RptFAF", at(135, 875, 1500)),
                  report::label("Pago", at(208, 1188, 500)),
                  report::label(rt::utf8_to_cp1252("Descripción"), at(875, 1188, 900)),
                  report::label("Valor", at(2830, 1188, 500)),
                  report::label("Iva", at(4270, 1188, 500)),
                  report::label("Propina", at(5300, 1188, 600)),
                  report::label("Total", at(6720, 1188, 500)),
                  report::label("Porcentaje", at(7090, 1188, 800)),
              })
              .at({219, 115}));
    // The four amount columns start 1300 apart (1880, 3180, 4480, 5780) and are 1280 wide, which
    // leaves 20 between boxes.
    l.add(report::detail("?DETAIL1", 198,
                         {
                             report::field(text_of(n_pago_), "@s10", at(198, 10, 650)),
                             report::field(text_of(des_pago_), "@s20", at(865, 10, 1600)),
                             // Each figure's box holds its eighteen characters.
                             report::field(number_of(valor_), "@n18.2", at(1880, 10, 1280)).aligned(report::Align::right),
                             report::field(number_of(vr_iva_), "@n18.2", at(3180, 10, 1280)).aligned(report::Align::right),
                             report::field(number_of(propina_), "@n18.2", at(4480, 10, 1280)).aligned(report::Align::right),
                             report::field(number_of(pag_total_), "@n18.2", at(5780, 10, 1280)).aligned(report::Align::right),
                             report::field(text_of(porc_pago_), "@s15", at(7090, 10, 700)),
                         }));
    // The grand total and its percentage use the same left edges and widths as the gross and
    // percentage of the method lines (5780 and 7090), so the figures line up.
    l.add(report::detail("total", 292,
                         {
                             report::label("Total General :", at(4729, 52, 950)),
                             report::field(number_of(total_), "@n18.2", at(5780, 52, 1280)).aligned(report::Align::right),
                             report::field(text_of(porc_total_), "@s15", at(7090, 52, 700)),
                         }));
    return l;
  }

  // A statement on `file` whose refusal shows the stop prompt with the driver's text: "Ignore" goes
  // on as if the statement had no rows; "Abort" ends the report as its "Cancel" does.
  report_frame::Statement statement_on(std::string_view file) {
    return report_frame::Statement(file, report_frame::refusal::kDriverText, this);
  }
  // False means there are no rows to read, whether the refusal was ignored or stopped the report.
  // Only the second sets aborted_, so callers must test that flag to tell the two apart.
  bool send(report_frame::Statement& statement, const std::string& text) {
    if (statement.send(text)) return true;
    if (statement.outcome().end == report_frame::End::Stopped) aborted_ = true;
    return false;
  }

  // The progress window serviced once, before a payment is taken: the user's "Cancel" is taken
  // here, once as many payments as the press waited for are done.
  bool cancelled(int64_t payments_done) {
    // Without a progress window there is nothing to cancel, and the run goes on.
    if (!progress()) return false;
    progress_window()->set_timer(1);
    // Before the first payment no record has been done, so only the cancel request is checked;
    // from the second on, record_done() reports the previous payment as finished.
    return payments_done == 0 ? progress()->check_cancel() : progress()->record_done();
  }

  void show_progress(int percent) {
    if (!progress()) return;
    progress()->set_percent(percent);
    Window& w = *progress_window();
    w.set_text(w.find("?Progress:PctText"), std::to_string(percent) + " %");
  }

  // Counts the payments, reads them in method order, gives each its tax and tip shares, and prints
  // only after the last one. A stop at any stage returns before print_lines, so no partial totals
  // come out.
  void ProcesaInforme() override {
    write_header("DEL|AL|CAJA|NOM CAJA|PAGO|DESCRIPCION|VALOR|IVA|PROPINA|TOTAL|PORCENTAJE|");
    MethodTotals methods;
    int64_t counted = 0, read = 0;
    // Count and read share this one condition, so the progress percentage is measured against the
    // same set of payments that the loop goes through.
    std::string where = "FAF.CAJA = " + gunt::FNSQLFMT(GLO_CAJA.text()) + " AND " + "FAF.TURNO = " +
                        gunt::FNSQLFMT(GLO_TURNO.text()) + " AND " + "FAF.FEC_APERT <= " +
                        gunt::FNSQLFMT(yyyymmdd(GLO_F_H)) + " AND " + "FAF.FEC_APERT >= " +
                        gunt::FNSQLFMT(yyyymmdd(GLO_F_D));

    report_frame::Statement count = statement_on("WDUM");
    // If the refusal is ignored, counted stays 0; the report still runs and progress_percent then
    // gives 0 throughout.
    if (send(count, "SELECT COUNT(*) FROM FAF WHERE " + where))
      while (count.next()) counted = Value(count.record().text("COLUMNA1")).to_int();
    if (aborted_) return;

    report_frame::Statement payments = statement_on("FAF");
    // The order by method code is required by MethodTotals, which adds to a row only while the
    // code repeats. Payments arriving as EF, TC, EF would open a second EF row.
    if (send(payments, "SELECT * FROM FAF WHERE " + where + " ORDER BY FAF.FORMAPAGO,FAF.FEC_APERT,FAF.CNSFACJ")) {
      Fields f;
      while (payments.next()) {
        // Tested before read is raised, so read is here the number of payments already dealt with,
        // 0 on the first pass.
        if (cancelled(read)) {
          aborted_ = true;
          break;
        }
        // Raised before the tests that skip a payment, so skipped ones still move the progress
        // forward.
        ++read;
        // The result is not tested: a payment whose method is not found still goes on under its
        // own code.
        f.fpf.fetch_or_clear({f.formapago.get()});
        f.facj_file.clear();
        f.facj_file.record().set(f.facj_cnsfacj, f.cnsfacj.get());
        // A payment without its invoice is left out altogether, of the rows and of the grand
        // total, so it does not affect the percentages.
        if (!report_frame::fetch_row(f.facj_file, "FACJ:FACJLLAVE0")) continue;
        // Payments of invoices in state "A" or of type "D" are skipped before any share is worked
        // out and count in no figure.
        if (f.estado.text() == "A" || f.tipo.text() == "D") continue;
        Shares shares = share_of_payment(f, read, counted);
        // A stopped statement returns zero shares; leaving here keeps the payment from being taken
        // as if it were all net.
        if (aborted_) break;
        methods.take(f.formapago.held().to_text(), f.descripcion.held().to_text(), f.valor.held().to_number(), shares);
      }
    }
    if (aborted_) return;
    print_lines(methods);
  }

  // What each payment and each of its lines read, found once per run.
  struct Fields {
    // The column positions and buffer fields are looked up when this is built, once before the
    // loop, and then show whichever row is current. The files are references, so a const Fields
    // still allows their buffers to be changed.
    report_frame::RelatedRow fpf{"FPF", "FPF:FPFLLAVE", {"FPF:FORMAPAGO"}};
    data::File& facj_file = data::file("FACJ");
    data::File& cpj = data::file("CPJ");
    int facj_cnsfacj = facj_file.record().index_of("CNSFACJ");
    int cptcdj = cpj.record().index_of("CPTCDJ");
    report_frame::BufferField formapago{"FAF:FORMAPAGO"}, cnsfacj{"FAF:CNSFACJ"}, valor{"FAF:VALOR"},
        descripcion{"FPF:DESCRIPCION"}, estado{"FACJ:ESTADO"}, tipo{"FACJ:TIPO"}, total{"FACJ:TOTAL"},
        cantidad{"FAIJ:CANTIDAD"}, valor_linea{"FAIJ:VALOR"}, articulo{"FAIJ:ARTICULO"}, tpconcepto{"CPJ:TPCONCEPTO"};
  };

  // The invoice's tax and tip lines over the current payment.
  Shares share_of_payment(const Fields& f, int64_t read, int64_t counted) {
    Shares s;
    report_frame::Statement lines = statement_on("FAIJ");
    data::File& cpj = f.cpj;
    std::string number = gunt::FNSQLFMT(f.cnsfacj.held().to_text());
    // The two halves are disjoint by the concept's kind: UNION ALL keeps equal lines of one invoice.
    std::string statement = "SELECT * FROM FAIJ,CPJ WHERE FAIJ.ARTICULO = CPJ.CPTCDJ AND CPJ.TPCONCEPTO = " +
                            gunt::FNSQLFMT("I") + " AND " + "FAIJ.CNSFACJ = " + number + " UNION ALL " +
                            "SELECT * FROM FAIJ,CPJ WHERE " + "FAIJ.ARTICULO = CPJ.CPTCDJ AND " +
                            "CPJ.TPCONCEPTO = " + gunt::FNSQLFMT("P") + " AND " + "FAIJ.CNSFACJ = " + number;
    // When the refusal is ignored the shares stay 0, and the payment counts whole as net: 60 paid
    // gives a net of 60, with no tax or tip.
    if (!send(lines, statement)) return s;
    while (lines.next()) {
      // The progress window is refreshed per line, so a payment whose invoice has no tax or tip
      // lines leaves the previous text and percentage showing.
      progress_text(f.descripcion.text());
      show_progress(progress_percent(read, counted));
      // For a line of 1 x 12 on an invoice of 120 the share is 0.1, and a payment of 60 then
      // carries 6 of it. An invoice total of 0 gives a share of 0.
      double share = line_share(f.cantidad.held().to_number(), f.valor_linea.held().to_number(),
                                f.total.held().to_number());
      cpj.clear();
      cpj.record().set(f.cptcdj, f.articulo.get());
      // The concept is read again by its key from the line's article; if it is not found, the line
      // adds to neither tax nor tips.
      if (!report_frame::fetch_row(cpj, "CPJ:CPJLLAVE")) continue;
      s.add(f.tpconcepto.text() == "I", share, f.valor.held().to_number());
    }
    return s;
  }

  void print_lines(const MethodTotals& methods) {
    // Set before the loop because each row's percentage divides by it.
    total_ = methods.grand_total();
    int64_t accumulated = 0;
    // The dates and the cash box are the same for every method, so the start of the exported lines
    // is built once.
    std::string box = rt::format_picture("@d6.", GLO_F_D.get()) + "|" + rt::format_picture("@d6.", GLO_F_H.get()) +
                      "|" + report_frame::delimited_field(rt::clip(GLO_CAJA.text())) + "|" +
                      report_frame::delimited_field(rt::clip(GLO_NOMCAJA.text())) + "|";
    for (const MethodRow& row : methods.rows()) {
      n_pago_ = rt::fit_cstring(row.pago, 11);
      des_pago_ = rt::fit_cstring(row.descripcion, 26);
      valor_ = row.valor;
      vr_iva_ = row.iva;
      propina_ = row.propina;
      pag_total_ = row.total;
      porc_pago_ = percent_text(pag_total_, total_);
      // Adds the percentage as printed, not the exact quotient, so the total agrees with the lines
      // on paper. Three equal methods print 33.3333 each, which sums to 999999 and gives "100 %".
      accumulated += ten_thousandths(porc_pago_);
      print("?DETAIL1");
      CapturaExportacion();
      if (archivo()) {
        std::string line = box + report_frame::delimited_field(rt::clip(n_pago_)) + "|" +
                           report_frame::delimited_field(rt::clip(des_pago_)) + "|";
        for (double amount : {valor_, vr_iva_, propina_, pag_total_}) line += rt::format_picture("@N18.2", amount) + "|";
        write_line(line + rt::clip(porc_pago_));
      }
    }
    porc_total_ = total_percent_text(accumulated);
    // With no method rows the total line is neither printed nor exported.
    if (methods.rows().count() == 0) return;
    print("total");
    CapturaExportacion();
    // The exported total line holds just the gross and the percentage, without the dates and cash
    // box that open the method lines.
    if (archivo()) write_line(rt::format_picture("@n18.2", total_) + "|" + rt::clip(porc_total_));
  }
};

}  // namespace

void WinRptFAF() { report_frame::run_window<WinRptFAFWindow>(); }
// Takes no arguments: the window hands this function to PasoParametros, and the range, cash box
// and shift come from the shared globals.
void RptFAF() { report_frame::run_report<RptFAFReport>(); }

namespace {
// The layouts, for the checks over every report's layout.
[[maybe_unused]] const bool registered = report_frame::register_report<RptFAFReport>();
}  // namespace

}  // namespace dara::cash
