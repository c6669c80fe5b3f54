// Every table of the suite, declared once: fields in record order, keys, relations.
// Fields the reports never read but the record holds are declared where they lie.
#include "platform/data/tables.h"

#include <string>

namespace dara::data {

std::vector<Table> suite_tables() {
  constexpr KeyKind unique = KeyKind::Unique;
  std::vector<Table> t;

  // Warehouses. TELEFONO and RESPONSABLE are held by the record; no report reads them.
  t.push_back(TableBuilder("BDG")
                  .cstring("COMPANIA", 21)
                  .cstring("BODEGA", 3)
                  .cstring("DESCRIPCION", 41)
                  .cstring("TIPO_COSTO", 2)
                  .cstring("POLIT_VTA", 9)
                  .cstring("FORMA_REQ", 2)
                  .cstring("POLIT_REPOS", 9)
                  .cstring("UBICACION", 21)
                  .cstring("TELEFONO", 21)
                  .cstring("CBTE_NORMAL", 21)
                  .cstring("RESPONSABLE", 41)
                  .cstring("MBODEGA", 3)
                  .key("BDGLLAVE", {"COMPANIA", "BODEGA"}, unique)
                  .key("BDGLLAVE1", {"BODEGA", "COMPANIA"})
                  .build());

  // Inventory calendar: one period (year, month) of a company's warehouse.
  t.push_back(TableBuilder("CAI")
                  .cstring("COMPANIA", 21)
                  .cstring("BODEGA", 3)
                  .cstring("ANO", 5)
                  .cstring("MES", 3)
                  .cstring("DESCRIPCION", 16)
                  .date("F_INI")
                  .date("F_FIN")
                  .key("CAILLAVE", {"COMPANIA", "BODEGA", "ANO", "MES"}, unique)
                  .build());

  // Shelves of a warehouse.
  t.push_back(TableBuilder("ETN")
                  .cstring("COMPANIA", 21)
                  .cstring("BODEGA", 3)
                  .cstring("ESTANTE", 3)
                  .cstring("DESCRIPCION", 31)
                  .key("ETNLLAVE", {"COMPANIA", "BODEGA", "ESTANTE"}, unique)
                  .build());

  // Warehouse units, each with its commercial units.
  t.push_back(TableBuilder("UNI")
                  .cstring("COMPANIA", 21)
                  .cstring("BODEGA", 3)
                  .cstring("UND", 5)
                  .cstring("DESCRIPCION", 16)
                  .key("UNILLAVE", {"COMPANIA", "BODEGA", "UND"}, unique)
                  .relation("UNC", {{"COMPANIA", "COMPANIA"}, {"BODEGA", "BODEGA"}, {"UND", "UND"}})
                  .build());

  // Commercial units: FACTOR warehouse units make one commercial unit.
  t.push_back(TableBuilder("UNC")
                  .cstring("COMPANIA", 21)
                  .cstring("BODEGA", 3)
                  .cstring("UND", 5)
                  .cstring("UNDCIAL", 5)
                  .cstring("DESCRIPCION", 16)
                  .real("FACTOR")
                  .key("UNCLLAVE", {"COMPANIA", "BODEGA", "UND", "UNDCIAL"}, unique)
                  .build());

  // Packing units.
  t.push_back(TableBuilder("UEP")
                  .cstring("COMPANIA", 21)
                  .cstring("BODEGA", 3)
                  .cstring("UND_EPQ", 5)
                  .cstring("DESCRIPCION", 21)
                  .key("UEPLLAVE", {"COMPANIA", "BODEGA", "UND_EPQ"}, unique)
                  .build());

  // Groupings: named lists of articles (TIPO "A") or of transaction types ("T") of a company's
  // warehouse, with their lines in AAI.
  t.push_back(TableBuilder("AAT")
                  .cstring("COMPANIA", 21)
                  .cstring("BODEGA", 3)
                  .cstring("AGRUPACION", 21)
                  .cstring("DESCRIPCION", 31)
                  .cstring("TIPO", 2)
                  .key("AATLLAVE", {"COMPANIA", "BODEGA", "AGRUPACION"}, unique)
                  .relation("AAI", {{"COMPANIA", "COMPANIA"}, {"BODEGA", "BODEGA"}, {"AGRUPACION", "AGRUPACION"}})
                  .build());

  // Lines of a grouping: an article or transaction code and whether it adds or subtracts. The
  // company and warehouse tie a line to its grouping, whose code repeats across warehouses.
  t.push_back(TableBuilder("AAI")
                  .cstring("COMPANIA", 21)
                  .cstring("BODEGA", 3)
                  .cstring("AGRUPACION", 21)
                  .cstring("REFERENCIA", 17)
                  .cstring("SIGNO", 2)
                  .key("AAILLAVE", {"COMPANIA", "BODEGA", "AGRUPACION", "REFERENCIA"}, unique)
                  .build());

  // Transaction types of a company.
  t.push_back(TableBuilder("TRA")
                  .cstring("COMPANIA", 21)
                  .cstring("TRANS", 3)
                  .cstring("DESCRIPCION", 41)
                  .cstring("TIPO", 3)
                  .cstring("PRIORIDAD", 3)
                  .cstring("AFEC_COSTO", 3)
                  .cstring("DB_CR", 3)
                  .cstring("IND_REF", 2)
                  .cstring("IND_PRV", 2)
                  .cstring("SOL_CANTIDAD", 2)
                  .cstring("SOL_COSTO", 2)
                  .cstring("IND_R_COSTO", 2)
                  .cstring("TP_COSTO", 2)
                  .cstring("IND_UNIDAD", 2)
                  .cstring("CTL_EXIST", 2)
                  .short_int("INDLOTE")
                  .cstring("INDPAGO", 2)
                  .cstring("PAGO", 17)
                  .cstring("FMTOTRAN", 9)
                  .cstring("INDCNS", 2)
                  .cstring("POLCONTABLE", 17)
                  .key("TRALLAVE", {"COMPANIA", "TRANS"}, unique)
                  .build());

  // Articles of a company's warehouse: the fields the reports read, in record order.
  Table articles = TableBuilder("ART")
                       .cstring("COMPANIA", 21)
                       .cstring("BODEGA", 3)
                       .cstring("ARTICULO", 17)
                       .cstring("DESCRIPCION", 251)
                       .cstring("PRESENTACION", 81)
                       .real("PESO_BRUTO")
                       .real("PESO_NETO")
                       .real("VOLUMEN")
                       .cstring("ARANCEL", 17)
                       .cstring("GRUPO", 21)
                       .cstring("SUBGRUPO", 21)
                       .cstring("TIPO", 2)
                       .cstring("ESTANTE", 3)
                       .cstring("CAJON", 3)
                       .cstring("MARCA", 16)
                       .cstring("SINONIMO", 5)
                       .cstring("UND", 5)
                       .cstring("UND_EPQ", 5)
                       .real("Q_MAXIMO")
                       .real("Q_MINIMO")
                       .real("Q_ROP")
                       .cstring("TIPO_CTL", 2)
                       .cstring("CLA_ABC", 2)
                       .cstring("CLA_XYZ", 2)
                       .cstring("COD_CONTABLE", 31)
                       .date("F_ULTTRANS")
                       .cstring("GRUPOART", 21)
                       .cstring("SUBGRUPOART", 21)
                       .cstring("IVA", 17)
                       .key("ARTLLAVE", {"COMPANIA", "BODEGA", "ARTICULO"}, unique)
                       .build();
  // A second handle on the articles, so that a second article can be held while the first is in use.
  Table second_articles = TableBuilder::second_handle(articles, "A_ART");
  t.push_back(std::move(articles));
  t.push_back(std::move(second_articles));

  // Stored system variables ("Rpt:Logo", "PAF:Ver_Exist", ...), their values as text.
  t.push_back(TableBuilder("VSV")
                  .cstring("IDVARIABLE", 41)
                  .cstring("DESCRIPCION", 61)
                  .cstring("TIPO", 21)
                  .cstring("VALOR", 256)
                  .key("VSVLLAVE", {"IDVARIABLE"}, unique)
                  .build());

  // Companies, for report headings.
  t.push_back(TableBuilder("EPR")
                  .cstring("COMPANIA", 21)
                  .cstring("NIT", 13)
                  .cstring("DV", 2)
                  .cstring("NOMBRE", 101)
                  .key("EPRLLAVE", {"COMPANIA"}, unique)
                  .build());

  // Additional data of a request by type and key: thirty data fields of the type and multi-line
  // observations (lines end with CR LF). Its first four columns are also the lot reports' row
  // buffer.
  TableBuilder additional("WAD");
  additional.cstring("TIPO", 9).cstring("LLAVE", 41).cstring("DATO1", 41).cstring("DATO2", 41);
  for (int i = 1; i <= 30; ++i) additional.cstring("CAMPO_" + std::to_string(i), 41);
  additional.cstring("OBSERVACIONES", 4001).key("WADLLAVE", {"TIPO", "LLAVE"}, unique);
  t.push_back(additional.build());

  // Security library: a user's rights per procedure; PROCESO "*" stands for every procedure.
  t.push_back(TableBuilder("WAF_DERECHO")
                  .cstring("USUARIO", 31)
                  .cstring("APLICACION", 13)
                  .cstring("PROCESO", 61)
                  .byte("PERMITIDO")
                  .byte("A_ADI")
                  .byte("A_MOD")
                  .byte("A_BOR")
                  .byte("A_VERONLY")
                  .key("WAF_DERECHOLLAVE", {"USUARIO", "APLICACION", "PROCESO"}, unique)
                  .build());

  // Security library: whether a procedure's control security is defined.
  t.push_back(TableBuilder("WAF_SPR")
                  .cstring("APLICACION", 13)
                  .cstring("PROCESO", 61)
                  .cstring("DEFINIDA", 2)
                  .key("WAF_SPRLLAVE", {"APLICACION", "PROCESO"}, unique)
                  .build());

  // Security library: a control's rule for a user group.
  t.push_back(TableBuilder("WAF_SCC")
                  .cstring("APLICACION", 13)
                  .cstring("PROCESO", 61)
                  .cstring("CONTROL", 41)
                  .cstring("GRUPO", 5)
                  .cstring("NOEJEC", 2)
                  .cstring("VER", 2)
                  .key("WAF_SCCLLAVE", {"APLICACION", "PROCESO", "CONTROL", "GRUPO"}, unique)
                  .build());

  // Security library: users and their groups.
  t.push_back(TableBuilder("WAF_USUARIO")
                  .cstring("USUARIO", 31)
                  .cstring("NOMBRE", 61)
                  .cstring("GRUPO", 5)
                  .key("WAF_USUARIOLLAVE", {"USUARIO"}, unique)
                  .build());

  add_issues_tables(t);
  add_catalogue_tables(t);
  add_movement_tables(t);
  add_stock_tables(t);
  add_dispatch_tables(t);
  add_cash_tables(t);
  return t;
}

}  // namespace dara::data
