// The request selection lists: SlcPAF, the requests by order number or date, and SlcDistribuidor,
// the same with each request's distributor and the distributor's name from its additional data;
// SlcPlanilla, the dispatched requests of the load-control sheet; SlcPAFPendient, the pending
// requests with their distributor's name and their state's text.
#include "dispatch/additional_data.h"
#include "dispatch/procedures.h"
#include "dispatch/selection_list.h"
#include "frame/parameters.h"
#include "platform/data/record.h"
#include "platform/runtime/text.h"
#include "platform/suite/gunt/gunt.h"
#include "platform/suite/zb55/zb55.h"

namespace dara::dispatch {

namespace {

const std::vector<std::string> kRequestOrders{"PAF:PAFLLAVE1", "PAF:PAFLLAVE2", "PAF:PAFLLAVE"};
const std::vector<std::string> kRequestLocators{"PAF:COMPANIA", "PAF:COMPANIA", "PAF:COMPANIA"};
const std::vector<std::string> kRequestTabs{"Por Orden de Salida", "Por Fecha"};

// The columns after the first two, shared by both lists.
std::vector<ColumnaLista> request_columns(std::vector<ColumnaLista> after_guide) {
  std::vector<ColumnaLista> columns{{"Bodega", 29, "@s2", "PAF:BODEGA"}, {"Nro de Guia", 67, "@s20", "PAF:IDNAVEGACION"}};
  columns.insert(columns.end(), after_guide.begin(), after_guide.end());
  for (ColumnaLista c : std::vector<ColumnaLista>{{"Orden de Salida", 59, "@s16", "PAF:PEDIDO"},
                                                  {"Fecha", 46, "@d6.", "PAF:F_PEDIDO"},
                                                  {"Solicitado Por", 57, "@s20", "PAF:COD_PIDIO"},
                                                  {"Nombre del Solicitante", 120, "@s30", "PAF:NOM_PIDIO"},
                                                  {"Nombre", 120, "@s30", "PAF:NOM_ENTREGA"},
                                                  {"Tramite", 4, "@s1", "PAF:TRAMITE"}})
    columns.push_back(c);
  return columns;
}

const ListaSeleccionDef& slc_paf() {
  static const ListaSeleccionDef list{.name = "SlcPAF",
                                      .title = "Seleccionar  Nro Guia",
                                      .help_id = "Dara4:SlcPAF",
                                      .table = "PAF",
                                      .tabs = kRequestTabs,
                                      .orders = kRequestOrders,
                                      .locators = kRequestLocators,
                                      .columns = request_columns({}),
                                      .keeps = request_listed,
                                      .tables = {"PAF"}};
  return list;
}

const ListaSeleccionDef& slc_distribuidor() {
  static const ListaSeleccionDef list{
      .name = "SlcDistribuidor",
      .title = "Seleccionar  Nro Guia",
      .help_id = "Dara4:SlcPAF",
      .table = "PAF",
      .tabs = kRequestTabs,
      .orders = kRequestOrders,
      .locators = kRequestLocators,
      .columns = request_columns({{"Distribuidor", 63, "@s20", "PAF:IDCONTRATANTE"}, {"Nombre", 160, "@s40", "WAD:CAMPO_4"}}),
      .keeps = request_listed,
      // The distributor's name: the additional data of type "Vehic" under the guide number.
      .fill = [] { LeeDatoAdicional("Vehic", rt::clip(data::buffer("PAF").text("IDNAVEGACION"))); },
      .tables = {"PAF", "WAD"}};
  return list;
}

// A request of the user's company and warehouse in one of `states`.
bool own_request_in(std::initializer_list<const char*> states) {
  const data::Record& paf = data::buffer("PAF");
  std::string state = rt::clip(paf.text("TRAMITE"));
  bool listed = false;
  for (const char* s : states) listed = listed || state == s;
  return listed && rt::clip(paf.text("BODEGA")) == rt::clip(zb55::GLO_BODEGA.text()) &&
         rt::clip(paf.text("COMPANIA")) == rt::clip(zb55::GLO_CIAUSR.text());
}

const ListaSeleccionDef& slc_planilla() {
  static const ListaSeleccionDef list{.name = "SlcPlanilla",
                                      .title = "Seleccionar  Solicitud",
                                      .help_id = "Dara4:SlcPAF",
                                      .table = "PAF",
                                      .tabs = kRequestTabs,
                                      .orders = kRequestOrders,
                                      .locators = kRequestLocators,
                                      .columns = request_columns({}),
                                      .keeps = [] { return own_request_in({"2", "5"}); },
                                      .tables = {"PAF"}};
  return list;
}

// The pending list's state text of the row (LOC:ESTADO): "Pendiente" for state 4; state 5 has
// no text and shows none.
thread_local std::string t_estado;

const ListaSeleccionDef& slc_paf_pendient() {
  static const ListaSeleccionDef list{
      .name = "SlcPAFPendient",
      .title = "Seleccionar",
      .help_id = "Dara4:SlcPAF",
      .table = "PAF",
      .tabs = {"Por Pedido", "Por Fecha"},
      .orders = kRequestOrders,
      .locators = kRequestLocators,
      .columns = {{"Bodega", 12, "@s2", "PAF:BODEGA"},
                  {"Nro de Guia", 67, "@s20", "PAF:IDNAVEGACION"},
                  {"Pedido", 59, "@s16", "PAF:PEDIDO"},
                  {"Factura", 62, "@s20", "PAF:IDMEDICO"},
                  {"Distribuidor", 69, "@s20", "PAF:IDCONTRATANTE"},
                  {"Nombre Distribuidor", 160, "@s40", "WAD:CAMPO_4"},
                  {"Fecha", 46, "@d6.", "PAF:F_PEDIDO"},
                  {"Solicitado Por", 80, "@s20", "PAF:COD_PIDIO"},
                  {"", 11, "@s1", "PAF:TRAMITE"},
                  {"Estado", 80, "@s20", "LOC:ESTADO", [] { return Value(t_estado); }}},
      // Only the user's company and warehouse: a pending request of another is none of the user's.
      .keeps = [] { return own_request_in({"4", "5"}); },
      .fill =
          [] {
            t_estado = rt::clip(data::buffer("PAF").text("TRAMITE")) == "4" ? "Pendiente" : "";
            std::string type = gunt::VERTGE("Tge:PafIDNAVEGACION", {}, {}, 0, 0);
            frame::GLO_TIPOWAD = type;
            LeeDatoAdicional(rt::clip(type), rt::clip(data::buffer("PAF").text("IDNAVEGACION")));
          },
      .tables = {"PAF", "WAD"}};
  return list;
}

}  // namespace

void SlcPAF() { run_selection_list(slc_paf()); }
void SlcDistribuidor() { run_selection_list(slc_distribuidor()); }
void SlcPlanilla() { run_selection_list(slc_planilla()); }
void SlcPAFPendient() { run_selection_list(slc_paf_pendient()); }

}  // namespace dara::dispatch
