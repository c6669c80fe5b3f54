// Tables of the stock control: which processes of a company's warehouse use an article (the
// processes themselves, PORE, are declared with the issues tables).
#include "platform/data/tables.h"

namespace dara::data {

void add_stock_tables(std::vector<Table>& t) {
  constexpr KeyKind unique = KeyKind::Unique;

  // Article-to-process links, read in process order.
  t.push_back(TableBuilder("PORA")
                  .cstring("COMPANIA", 21)
                  .cstring("BODEGA", 3)
                  .cstring("ARTICULO", 17)
                  .cstring("PROCESO", 21)
                  .key("PORALLAVE", {"COMPANIA", "BODEGA", "ARTICULO", "PROCESO"}, unique)
                  .build());
}

}  // namespace dara::data
