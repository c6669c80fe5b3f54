// WinSlcTRA, "Transacciones de Inventarios": the transaction types of the user's company, each
// ticked or unticked with a left click; "Seleccionar" hands the ticked codes, as SQL literals
// joined by ",", to the movement launch windows in GLO:LISTA_TRANS.
#include <string>
#include <utility>
#include <vector>

#include "frame/parameters.h"
#include "movements/procedures.h"
#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/runtime/text.h"
#include "platform/suite/gunt/gunt.h"
#include "platform/suite/zb55/zb55.h"
#include "platform/window/codes.h"
#include "platform/window/message.h"
#include "platform/window/request.h"
#include "report_frame/procedure.h"
#include "report_frame/secure_window.h"
#include "report_frame/statements.h"

namespace dara::movements {

using namespace frame;
using namespace window;

namespace {

constexpr size_t kCapacidadLista = 80;

// One row of QTRA: the TRA fields the list shows, and its mark.
struct Fila {
  std::string compania, trans, descripcion, tipo, prioridad, afec_costo, db_cr;
  bool marca = false;
};

class WinSlcTRAWindow : public report_frame::VentanaSegura {
 public:
  WinSlcTRAWindow() : VentanaSegura("WinSlcTRA", {"?Button2", "?Close"}, {"TRA"}) {
    on_accepted("?LIST1", [this] { return MarcaTransaccion(); });
    on_accepted("?BUTTON2", [this] { return ArmaListaTransacciones(); });
  }

 private:
  std::vector<Fila> qtra_;

  WindowResource declare() override {
    return {"Transacciones de Inventarios",
            "",
            {
                sheet("?SHEET1"),
                tab("?TAB1", rt::utf8_to_cp1252("Por Transacción")),
                list_box("?LIST1").with_headings("|Transacci\xF3n|Descripci\xF3n|Db/Cr"),
                button("?BUTTON2", "Seleccionar").with_icon("Seleccionar.ico"),
                button("?CLOSE", "Salir").with_icon("Exits.ico"),
            }};
  }

  void opened(Window& w) override {
    if (int exit = w.find("?CLOSE")) set_cancel_control(exit);
    CargaTransacciones();
  }

  // The rows in the database's order, all unticked.
  void CargaTransacciones() {
    qtra_.clear();
    std::string statement = "SELECT * FROM TRA WHERE TRA.COMPANIA = " + report_frame::lit(zb55::GLO_CIAUSR);
    report_frame::Statement tra("TRA", report_frame::refusal::kDriverTextMessage);
    data::Record& r = tra.record();
    static_cast<void>(tra.rows(statement, [&] {
      qtra_.push_back({rt::clip(r.text("COMPANIA")).substr(0, 2), rt::clip(r.text("TRANS")), rt::clip(r.text("DESCRIPCION")),
                       rt::clip(r.text("TIPO")), rt::clip(r.text("PRIORIDAD")), rt::clip(r.text("AFEC_COSTO")),
                       rt::clip(r.text("DB_CR"))});
      return true;
    }));
    Muestra();
  }

  // The mark column draws BoxOn.ico for a ticked row and BoxOff.ico for the others; the row's
  // text carries the mark as well, and its value is the code.
  void Muestra() {
    int list = control("?LIST1");
    int selected = window().selected_item(list);
    std::vector<std::pair<std::string, Value>> rows;
    for (const Fila& f : qtra_)
      rows.emplace_back(std::string(f.marca ? "[X]" : "[ ]") + " | " + f.trans + " | " + f.descripcion + " | " + f.db_cr,
                        Value(f.trans));
    window().set_items(list, rows);
    window().set_selected_item(list, selected > 0 ? selected : 1);
    window().display();
  }

  // The list of the ticked codes, in list order.
  std::string lista() const {
    std::string out;
    for (const Fila& f : qtra_)
      if (f.marca) out += (out.empty() ? "" : ",") + gunt::FNSQLFMT(f.trans);
    return out;
  }

  // A left click toggles the row under the choice; a tick whose code would not fit is refused.
  Level MarcaTransaccion() {
    if (window().keycode() != MouseLeft) return NivelBenigno;
    int row = window().selected_item(control("?LIST1"));
    if (row < 1 || row > static_cast<int>(qtra_.size())) return NivelBenigno;
    Fila& f = qtra_[static_cast<size_t>(row - 1)];
    if (!f.marca) {
      std::string current = lista();
      size_t longer = current.size() + (current.empty() ? 0 : 1) + gunt::FNSQLFMT(f.trans).size();
      if (longer > kCapacidadLista) {
        message("Lista de Transacciones Llena", "", Icon::Exclamation, Buttons::Ok);
        return NivelBenigno;
      }
    }
    f.marca = !f.marca;
    Muestra();
    return NivelBenigno;
  }

  Level ArmaListaTransacciones() {
    set_response(RespuestaCompletada);
    global_response() = RespuestaCompletada;
    std::string l = lista();
    if (!l.empty()) GLO_LISTA_TRANS = l;
    window().post(Event::CloseWindow);
    return NivelBenigno;
  }
};

}  // namespace

void WinSlcTRA() { report_frame::run_window<WinSlcTRAWindow>(); }

}  // namespace dara::movements
