// Tables of the classification query and the issues and stock reports: balances, movement lines,
// code tables and their directory, classifiers and their priorities, article groups, classes and
// sub-groups, the one-row result of scalar statements, price lists and processes.
// Descriptions and names the reports only show are texts of 60 characters (capacity 61).
#include "platform/data/tables.h"

namespace dara::data {

void add_issues_tables(std::vector<Table>& t) {
  constexpr KeyKind unique = KeyKind::Unique;

  // Balances: one row per company, warehouse, period, article and combination of classification
  // values, with the opening quantity and the unit costs of the period. CNSSAI numbers the rows.
  t.push_back(TableBuilder("SAI")
                  .long_int("CNSSAI")
                  .cstring("COMPANIA", 21)
                  .cstring("BODEGA", 3)
                  .cstring("ANO", 5)
                  .cstring("MES", 3)
                  .cstring("ARTICULO", 17)
                  .cstring("GRUPOART", 21)
                  .cstring("SUBGRUPOART", 21)
                  .real("Q_INICIAL")
                  .real("EXIST")
                  .real("Q_SAL_PEND")
                  .real("Q_VIA")
                  .real("COSTO_I")
                  .real("COSTO")
                  .real("AJUSTE_I")
                  .real("AJUSTE")
                  .cstring("SUC_CIA", 21)
                  .cstring("AREA", 21)
                  .cstring("SECCION", 21)
                  .cstring("UBICACION", 21)
                  .cstring("DPTO", 21)
                  .cstring("OFICIO", 21)
                  .cstring("NIVEL", 21)
                  .cstring("CCOSTO", 21)
                  .cstring("GRUPO", 21)
                  .cstring("SUBGRUPO", 21)
                  .cstring("LOTENROINTERNO", 41)
                  .cstring("PRODUCTO", 21)
                  .cstring("PROYECTO", 21)
                  .cstring("DIVISION", 21)
                  .cstring("SUBDIVISION", 21)
                  .cstring("CONVENIO", 21)
                  .cstring("CPTCONVENIO", 31)
                  .long_int("CNSEMPZ")
                  .cstring("IDTERCERO", 21)
                  .real("Q_FINAL")
                  .real("Q_FINALR")
                  .real("EXIST_R")
                  .real("Q_INICIALR")
                  .cstring("LIBRO", 17)
                  .cstring("CARACTERISTICAS", 51)
                  .cstring("DATOCARACTERISTICAS", 51)
                  .cstring("ATRIBUTO", 51)
                  .cstring("DATOATRIBUTO", 51)
                  .long_int("CNSART")
                  .cstring("CDGCIA", 21)
                  .key("SAILLAVE", {"COMPANIA", "BODEGA", "ARTICULO", "ANO", "MES"})
                  .key("SAILLAVE1", {"COMPANIA", "BODEGA", "ARTICULO", "ANO", "MES", "CNSSAI"})
                  .key("SAILLAVE2", {"CNSSAI"}, unique)
                  .build());

  // Movement lines: one per article line of a movement document. The line's consecutive is the
  // column CNS and the department the column DEPTO. MVMLLAVE1 is the key of the balance reports'
  // summing statements (company, warehouse, period, article).
  t.push_back(TableBuilder("MVM")
                  .long_int("CNSMVM").column("CNS")
                  .cstring("COMPANIA", 21)
                  .cstring("BODEGA", 3)
                  .cstring("ANO", 5)
                  .cstring("MES", 3)
                  .long_int("CNSMVI")
                  .cstring("TRANS", 3)
                  .date("F_TRANS")
                  .cstring("ARTICULO", 17)
                  .cstring("DOCTO", 17)
                  .cstring("PRIORIDAD", 3)
                  .cstring("CRONOLOGIA", 9)
                  .cstring("IDTERCERO", 21)
                  .real("COSTO")
                  .real("COSTOLOTE")
                  .real("COSTO_TOTAL")
                  .real("COSTOTOTLOTE")
                  .real("Q_MVMES")
                  .cstring("UND", 5)
                  .cstring("UNDCIAL", 5)
                  .cstring("DB_CR", 3)
                  .cstring("UBICACION", 21)
                  .cstring("AREA", 21)
                  .cstring("DPTO", 21).column("DEPTO")
                  .cstring("GRUPO", 21)
                  .cstring("SUBGRUPO", 21)
                  .cstring("PROYECTO", 21)
                  .cstring("SECCION", 21)
                  .cstring("SUCURSAL", 21)
                  .cstring("CCOSTO", 21)
                  .cstring("RMR", 17)
                  .cstring("N_FACTURA", 17)
                  .real("PCIO_VENTA")
                  .cstring("VENDEDOR", 21)
                  .real("VR_IVA")
                  .cstring("ESTANTE", 3)
                  .cstring("LOTE", 21)
                  .cstring("USUARIO", 31)
                  .date("FECHA")
                  .long_int("HORA")
                  .cstring("PROGRAMA", 21)
                  .cstring("LOTENROINTERNO", 41)
                  .cstring("FORMAPAGO", 17)
                  .cstring("MCPCNS", 41)
                  .real("CANTIDAD")
                  .cstring("GRUPOART", 21)
                  .cstring("SUBGRUPOART", 21)
                  .cstring("DIA", 3)
                  .cstring("PRODUCTO", 21)
                  .cstring("NIVEL", 21)
                  .cstring("DIVISION", 21)
                  .cstring("SUBDIVISION", 21)
                  .cstring("LISTAPRECIOS", 21)
                  .cstring("MNJ_CONVENIO", 2)
                  .cstring("CONVENIO", 21)
                  .cstring("CPTCONVENIO", 31)
                  .cstring("LOTE_SUMINISTRO", 41)
                  .cstring("NIT", 21)
                  .long_int("CNSEMPZ")
                  .cstring("N_FACTURAV", 17)
                  .cstring("MCPCNSV", 41)
                  .cstring("CNSFCT", 41)
                  .cstring("CNSPAF", 41)
                  .cstring("CONVENIO_REF", 21)
                  .cstring("NRO_MAQUINA", 17)
                  .cstring("PERIOD", 5)
                  .real("DIAS_CONSUMO")
                  .cstring("LIBRO", 17)
                  .real("VALOR_TOTAL")
                  .cstring("CARACTERISTICAS", 51)
                  .cstring("DATOCARACTERISTICAS", 51)
                  .cstring("ATRIBUTO", 51)
                  .cstring("DATOATRIBUTO", 51)
                  .cstring("OFICIO", 21)
                  .long_int("CNSART")
                  .cstring("CDGCIA", 21)
                  .key("MVMLLAVE", {"COMPANIA", "BODEGA", "CNSMVI", "CNSMVM"}, unique)
                  .key("MVMLLAVE1", {"COMPANIA", "BODEGA", "ANO", "MES", "ARTICULO"})
                  .key("MVMLLAVE2", {"COMPANIA", "BODEGA", "ARTICULO", "F_TRANS"})
                  .key("MVMLLAVE3", {"COMPANIA", "BODEGA", "TRANS", "F_TRANS"})
                  .key("MVMLLAVE4", {"COMPANIA", "BODEGA", "F_TRANS", "CNSMVM"})
                  .key("MVMLLAVE5", {"COMPANIA", "IDTERCERO", "F_TRANS"})
                  .build());

  // Code tables shared by every company: the codes of each table (INDICE, its name).
  t.push_back(TableBuilder("DTS")
                  .cstring("INDICE", 21)
                  .cstring("CODIGO", 21)
                  .cstring("DESCRIPCION", 61)
                  .key("DTSLLAVE", {"INDICE", "CODIGO"}, unique)
                  .build());

  // Code tables whose codes are kept per company.
  t.push_back(TableBuilder("DTX")
                  .cstring("INDICE", 21)
                  .cstring("CODIGO", 21)
                  .cstring("COMPANIA", 21)
                  .cstring("DESCRIPCION", 61)
                  .key("DTXLLAVE", {"INDICE", "CODIGO", "COMPANIA"}, unique)
                  .build());

  // Directory of code tables: the name of the table with an id ("UBICACION" is "Ubicacion"),
  // which is also the INDICE of its codes, and whether they are kept per company (1, in DTX) or
  // shared (0, in DTS).
  t.push_back(TableBuilder("DTR")
                  .cstring("INDICE", 21)
                  .cstring("NOMBRE", 21)
                  .byte("IND_COMPANIA")
                  .key("DTRLLAVE", {"INDICE"}, unique)
                  .build());

  // Classifiers a company uses, by id.
  t.push_back(TableBuilder("TRC")
                  .cstring("COMPANIA", 21)
                  .cstring("INDICE", 21)
                  .key("TRCLLAVE", {"COMPANIA", "INDICE"}, unique)
                  .build());

  // Stored priorities of a company's classifiers.
  t.push_back(TableBuilder("TRCP")
                  .cstring("COMPANIA", 21)
                  .cstring("INDICE", 21)
                  .long_int("PRIORIDAD")
                  .key("TRCPLLAVE", {"COMPANIA", "INDICE"}, unique)
                  .build());

  // Article groups.
  t.push_back(TableBuilder("GRA")
                  .cstring("GRUPOART", 21)
                  .cstring("DESCRIPCION", 61)
                  .key("GRALLAVE", {"GRUPOART"}, unique)
                  .build());

  // Article classes of a company's warehouse (the article's SINONIMO).
  t.push_back(TableBuilder("GSI")
                  .cstring("COMPANIA", 21)
                  .cstring("BODEGA", 3)
                  .cstring("SINONIMO", 5)
                  .cstring("DESCRIPCION", 61)
                  .key("GSILLAVE", {"COMPANIA", "BODEGA", "SINONIMO"}, unique)
                  .build());

  // Article sub-groups.
  t.push_back(TableBuilder("ASBG")
                  .cstring("SUBGRUPOART", 21)
                  .cstring("DESCRIPCION", 61)
                  .key("ASBGLLAVE", {"SUBGRUPOART"}, unique)
                  .build());

  // The row of a counting or summing statement: its first two columns as text. It holds no rows
  // of its own and has no key.
  t.push_back(TableBuilder("WDUM")
                  .cstring("COLUMNA1", 61)
                  .cstring("COLUMNA2", 61)
                  .build());

  // Price lists: the number and its code as text.
  t.push_back(TableBuilder("LIP")
                  .long_int("LISTA")
                  .cstring("CODIGO", 21)
                  .key("LIPLLAVE0", {"LISTA"}, unique)
                  .key("LIPLLAVE", {"CODIGO"})
                  .build());

  // Price-list lines: an article's price in a list, for a company's warehouse.
  t.push_back(TableBuilder("RLP")
                  .long_int("LISTA")
                  .cstring("LISTA_PRECIOS", 21)
                  .cstring("CODIGO_ITEM", 17)
                  .real("PRECIO")
                  .cstring("MONEDA_PATRON", 4)
                  .real("VR_ADMON")
                  .cstring("COMPANIA", 21)
                  .cstring("BODEGA", 3)
                  .key("RLPLLAVE", {"COMPANIA", "BODEGA", "LISTA", "CODIGO_ITEM"}, unique)
                  .build());

  // Processes of a company's warehouse, each with the locations and classification values it takes
  // stock from (a process may have several rows). The seven values after UBICACION stand in the
  // order of the stock query's location group (cost centre, area, department, group, sub-group,
  // section, branch).
  t.push_back(TableBuilder("PORE")
                  .cstring("COMPANIA", 21)
                  .cstring("BODEGA", 3)
                  .cstring("PROCESO", 21)
                  .cstring("DESCRIPCION", 61)
                  .cstring("UBICACION", 21)
                  .cstring("CCOSTO", 21)
                  .cstring("AREA", 21)
                  .cstring("DPTO", 21)
                  .cstring("GRUPO", 21)
                  .cstring("SUBGRUPO", 21)
                  .cstring("SECCION", 21)
                  .cstring("SUC_CIA", 21)
                  .cstring("OFICIO", 21)
                  .cstring("NIVEL", 21)
                  .cstring("LOTENROINTERNO", 41)
                  .key("PORELLAVE", {"COMPANIA", "BODEGA", "PROCESO"})
                  .build());
}

}  // namespace dara::data
