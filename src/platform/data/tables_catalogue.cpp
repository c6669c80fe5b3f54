// Tables of the article catalogue and the lots: formula headers and lines (and a second handle on
// the headers), article lots, lots, balances by lot, and currencies.
#include "platform/data/tables.h"

namespace dara::data {

void add_catalogue_tables(std::vector<Table>& t) {
  constexpr KeyKind unique = KeyKind::Unique;

  // Formula headers: what an article of a company's warehouse is made by (one per kind), with
  // its quantity in the article's warehouse unit, a picture file and free-text instructions.
  Table formulas = TableBuilder("POCO")
                       .cstring("COMPANIA", 21)
                       .cstring("BODEGA", 3)
                       .cstring("ARTICULO", 17)
                       .cstring("TIPO", 2)
                       .cstring("IMAGEN", 255)
                       .cstring("INSTRUCCIONES", 1024)
                       .real("CANTIDAD")
                       .key("POCOLLAVE", {"COMPANIA", "BODEGA", "ARTICULO", "TIPO"}, unique)
                       .relation("POCI", {{"COMPANIA", "COMPANIA"}, {"BODEGA", "BODEGA"}, {"ARTICULO", "ARTICULO"},
                                          {"TIPO", "TIPO"}})
                       .build();
  // A second handle on the formula headers.
  Table second_formulas = TableBuilder::second_handle(formulas, "A_POCO");
  t.push_back(std::move(formulas));
  t.push_back(std::move(second_formulas));

  // Formula lines: the component ARTICULOP of the formula (ARTICULO, TIPO), its quantity and
  // unit; SUBPRODUCTO is "S" when the component has a formula of its own.
  t.push_back(TableBuilder("POCI")
                  .cstring("COMPANIA", 21)
                  .cstring("BODEGA", 3)
                  .cstring("ARTICULO", 17)
                  .cstring("TIPO", 2)
                  .cstring("SUBPRODUCTO", 2)
                  .cstring("ARTICULOP", 20)
                  .real("CANTIDAD")
                  .cstring("UNIDAD", 21)
                  .real("VALOR")
                  .key("POCILLAVE", {"COMPANIA", "BODEGA", "ARTICULO", "TIPO", "ARTICULOP"}, unique)
                  .build());

  // Article lots: which lots an article of a company's warehouse has. The lot reports read the
  // third column as the article and the fourth as the lot.
  t.push_back(TableBuilder("ARTL")
                  .cstring("COMPANIA", 21)
                  .cstring("BODEGA", 3)
                  .cstring("ARTICULO", 17)
                  .cstring("LOTENROINTERNO", 41)
                  .key("ARTLLLAVE", {"COMPANIA", "BODEGA", "ARTICULO", "LOTENROINTERNO"}, unique)
                  .build());

  // Lots: the number marked on the goods, the expiry date and the two-part storage place (two
  // codes of the shared code tables).
  t.push_back(TableBuilder("LIV")
                  .cstring("COMPANIA", 21)
                  .cstring("BODEGA", 3)
                  .cstring("LOTENROINTERNO", 41)
                  .cstring("NROLOTE", 21)
                  .date("FECHAVENCMTO")
                  .cstring("INDICE_UBI2", 21)
                  .cstring("INDICE_UBI1", 21)
                  .cstring("CODIGO_UBI1", 21)
                  .cstring("CODIGO_UBI2", 21)
                  .date("F_FABRICACION")
                  .key("LIVLLAVE", {"COMPANIA", "BODEGA", "LOTENROINTERNO"}, unique)
                  .build());

  // Balances by lot: a lot's opening quantity and net movement in a period.
  t.push_back(TableBuilder("SAIL")
                  .cstring("COMPANIA", 21)
                  .cstring("BODEGA", 3)
                  .cstring("ARTICULO", 17)
                  .cstring("LOTENROINTERNO", 41)
                  .cstring("ANO", 5)
                  .cstring("MES", 3)
                  .real("Q_INICIAL")
                  .real("EXIST")
                  .key("SAILLLAVE", {"COMPANIA", "BODEGA", "ARTICULO", "LOTENROINTERNO", "ANO", "MES"}, unique)
                  .build());

  // Currencies of the prices.
  t.push_back(TableBuilder("MND")
                  .cstring("MONEDA", 4)
                  .cstring("DESCRIPCION", 31)
                  .key("MNDLLAVE", {"MONEDA"}, unique)
                  .build());
}

}  // namespace dara::data
