// Tables of the inventory movements beside the movement lines: the movement documents, third
// parties, accounts and the general variables by use.
#include "platform/data/tables.h"

namespace dara::data {

void add_movement_tables(std::vector<Table>& t) {
  constexpr KeyKind unique = KeyKind::Unique;

  // Movement documents: the header of the lines that share CNSMVI in a company's warehouse.
  // CNSTRANS, the document's number within its transaction type, is not read by the reports.
  t.push_back(TableBuilder("MVI")
                  .long_int("CNSMVI")
                  .cstring("COMPANIA", 21)
                  .cstring("BODEGA", 3)
                  .cstring("ANO", 5)
                  .cstring("MES", 3)
                  .long_int("CNSTRANS")
                  .cstring("TRANS", 3)
                  .date("F_TRANS")
                  .cstring("DOCTO", 41)
                  .cstring("IDTERCERO", 21)
                  .cstring("USUARIO", 31)
                  .key("MVILLAVE", {"COMPANIA", "BODEGA", "CNSMVI"}, unique)
                  .key("MVILLAVE1", {"COMPANIA", "BODEGA", "F_TRANS", "CNSMVI"})
                  .relation("MVM", {{"COMPANIA", "COMPANIA"}, {"BODEGA", "BODEGA"}, {"CNSMVI", "CNSMVI"}})
                  .build());

  // Third parties: suppliers, customers and distributors.
  t.push_back(TableBuilder("PRO")
                  .cstring("IDTERCERO", 21)
                  .cstring("NOMBRE", 61)
                  .cstring("DIRECCION", 61)
                  .cstring("TELEFONO", 21)
                  .key("PROLLAVE", {"IDTERCERO"}, unique)
                  .build());

  // Accounts of a company.
  t.push_back(TableBuilder("CUE")
                  .cstring("COMPANIA", 21)
                  .cstring("CUENTA", 31)
                  .cstring("DESCRIPCION", 61)
                  .key("CUELLAVE", {"COMPANIA", "CUENTA"}, unique)
                  .build());

  // General variables by use: a value per use, identifier (a transaction code for the use
  // "Transacciones") and variable id.
  t.push_back(TableBuilder("VGSD")
                  .cstring("USO", 21)
                  .cstring("IDENTIFICADOR", 21)
                  .cstring("IDVARIABLE", 21)
                  .cstring("DATO", 61)
                  .cstring("COMPLEMENTO", 51)
                  .key("VGSDLLAVE", {"USO", "IDVARIABLE", "IDENTIFICADOR"}, unique)
                  .build());
}

}  // namespace dara::data
