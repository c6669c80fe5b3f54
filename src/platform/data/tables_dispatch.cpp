// Tables of the dispatch requests: requests, their requested article lines and their picking
// lines. The additional data of a request (WAD) is declared with the master tables.
#include "platform/data/tables.h"

namespace dara::data {

void add_dispatch_tables(std::vector<Table>& t) {
  constexpr KeyKind unique = KeyKind::Unique;

  // Requests, with the dispatch data held under the record's general-purpose names: TRAMITE is
  // the state ("1" to dispatch, "2" dispatched, "3" cancelled, "4" pending, "5"), IDNAVEGACION
  // the guide number, IDCONTRATANTE the distributor's tax id, IDMEDICO the invoice, NOMMEDICO the
  // freight terms or destination, IDHABITACION the vehicle plate, CLASETORNAGUIA the waybill class.
  t.push_back(TableBuilder("PAF")
                  .cstring("CNSPAF", 41)
                  .cstring("COMPANIA", 21)
                  .cstring("BODEGA", 3)
                  .cstring("PEDIDO", 17)
                  .date("F_PEDIDO")
                  .cstring("COD_PIDIO", 21)
                  .cstring("NOM_PIDIO", 31)
                  .cstring("NOM_ENTREGA", 31)
                  .cstring("TRAMITE", 2)
                  .cstring("IDAFILIADO", 21)
                  .cstring("NOMAFILIADO", 46)
                  .cstring("IDCONTRATANTE", 21)
                  .cstring("IDMEDICO", 21)
                  .cstring("NOMMEDICO", 46)
                  .cstring("IDNAVEGACION", 21)
                  .cstring("IDHABITACION", 21)
                  .cstring("CLASETORNAGUIA", 2)
                  .key("PAFLLAVE", {"CNSPAF"}, unique)
                  .key("PAFLLAVE0", {"COMPANIA", "BODEGA", "CNSPAF"}, unique)
                  .key("PAFLLAVE1", {"COMPANIA", "BODEGA", "F_PEDIDO", "CNSPAF"}, unique)
                  .key("PAFLLAVE2", {"COMPANIA", "BODEGA", "PEDIDO", "CNSPAF"}, unique)
                  .relation("PAFD", {{"CNSPAF", "CNSPAF"}})
                  .relation("PAFM", {{"CNSPAF", "CNSPAF"}})
                  .build());

  // Requested article lines: boxes in the line's commercial unit and the line's state ("1",
  // "3", "5" go on the dispatch papers, "2" is pending). A request may ask for an article twice.
  t.push_back(TableBuilder("PAFD")
                  .cstring("CNSPAF", 41)
                  .cstring("ARTICULO", 17)
                  .real("Q_P_SOLICITA")
                  .cstring("UNDCIAL", 5)
                  .cstring("ESTADO", 2)
                  .key("PAFDLLAVE0", {"CNSPAF", "ARTICULO"})
                  .build());

  // Picking lines: the quantity in warehouse units taken from a location for a request.
  t.push_back(TableBuilder("PAFM")
                  .cstring("CNSPAF", 41)
                  .cstring("ARTICULO", 17)
                  .cstring("UBICACION", 21)
                  .cstring("UNDCIAL", 5)
                  .cstring("UND", 5)
                  .real("CANTIDAD")
                  .key("PAFMLLAVE", {"CNSPAF", "ARTICULO", "UBICACION"})
                  .build());
}

}  // namespace dara::data
