// The request selection lists: SlcPAF, the requests by order number or date, and SlcDistribuidor,
// the same with each request's distributor and the distributor's name from its additional data.
#include "dispatch/additional_data.h"
#include "dispatch/procedures.h"
#include "dispatch/selection_list.h"
#include "platform/data/record.h"
#include "platform/runtime/text.h"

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

}  // namespace

void SlcPAF() { run_selection_list(slc_paf()); }
void SlcDistribuidor() { run_selection_list(slc_distribuidor()); }

}  // namespace dara::dispatch
