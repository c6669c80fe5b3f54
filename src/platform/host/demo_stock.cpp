// The demo data of the stock control: the stock points of the articles of the plant (01/01) and
// the finished goods (01/05), the processes of the plant with the locations and classification
// values they take stock from, and which processes use which article.
//
// The edge cases are there on purpose: articles controlled by their reorder point ("R") and by
// their minimum, one with a maximum of 0, one whose stock is below its point only at a process's
// location; a process with one location row and one with several; a process row of a lot; an
// article without processes; the second grouping pair (ART:GRUPO, ART:SUBGRUPO) the consumption
// reports classify by, blank for some articles and with a code its table lacks for others, and
// the directory's names "Grupos" and "SubGrupos" for its code tables.
#include <string>
#include <vector>

#include "platform/host/demo_rows.h"
#include "platform/host/demo_subsystems.h"

namespace dara::host {

using namespace demo;

namespace {

// The second grouping of an article: G3 has no row in the "Grupos" code table.
std::string group_of(const std::string& article) {
  std::string family = article.substr(0, 3);
  return family == "RON" ? "G1" : family == "MP-" ? "G3" : "G2";
}

}  // namespace

void load_stock_demo(sql::Connection& c, int /*scale*/) {
  // The scale grows the articles and balances, which are the issues analysis' data.
  // Stock points: a maximum, a minimum and a reorder point around each article's opening stock.
  std::vector<std::string> articles;
  {
    auto cursor = c.query("SELECT ARTICULO FROM ART WHERE COMPANIA = '01' AND BODEGA = '01' ORDER BY ARTICULO");
    std::vector<Value> row;
    while (cursor->next(row)) articles.push_back(row[0].to_text());
  }
  int k = 0;
  for (const std::string& article : articles) {
    ++k;
    for (const char* warehouse : {"01", "05"}) {
      double maximum = 100.0 * (2 + k % 9), minimum = 10.0 * (1 + k % 5), point = minimum * 2;
      const char* control = k % 3 == 0 ? "M" : "R";
      if (article == "RON-006") maximum = 0;  // "Maximo en Cero"
      c.execute("UPDATE ART SET Q_MAXIMO = ?, Q_MINIMO = ?, Q_ROP = ?, TIPO_CTL = ?, GRUPO = ?, SUBGRUPO = ? "
                "WHERE COMPANIA = '01' AND BODEGA = ? AND ARTICULO = ?",
                std::vector<sql::Param>{r(maximum), r(minimum), r(point), t(control),
                                        t(k % 4 == 0 ? "" : group_of(article)),
                                        t(k % 4 == 0 ? "" : "S1"), t(warehouse), t(article)});
    }
  }
  // The code tables of the second grouping, named "Grupos" and "SubGrupos" in the directory.
  c.execute("DELETE FROM DTR WHERE INDICE IN ('Grupos', 'SubGrupos')");
  c.insert_rows("DTR", std::vector<std::string>{"INDICE", "NOMBRE", "IND_COMPANIA"},
                Rows{{t("Grupos"), t("Grupos"), n(0)}, {t("SubGrupos"), t("SubGrupos"), n(0)}});
  c.execute("DELETE FROM DTS WHERE INDICE IN ('Grupos', 'SubGrupos')");
  c.insert_rows("DTS", std::vector<std::string>{"INDICE", "CODIGO", "DESCRIPCION"},
                Rows{{t("Grupos"), t("G1"), t("Rones de Consumo Masivo")},
                     {t("Grupos"), t("G2"), t("Aguardientes, Insumos y Otros")},
                     {t("SubGrupos"), t("S1"), t("Línea de Exportación")}});
  // RON-001's opening stock of 250 sits exactly on its reorder point.
  c.execute("UPDATE ART SET Q_ROP = 250, Q_MAXIMO = 600, TIPO_CTL = 'R' WHERE COMPANIA = '01' AND ARTICULO = 'RON-001'");

  replace_rows(c, "PORE",
               {"COMPANIA", "BODEGA", "PROCESO", "DESCRIPCION", "UBICACION", "CCOSTO", "AREA", "DPTO", "GRUPO",
                "SUBGRUPO", "SECCION", "SUC_CIA", "OFICIO", "NIVEL", "LOTENROINTERNO"},
               {{t("01"), t("01"), t("P1"), t("Envasado de Rones"), t("N1"), t("100"), t("PRO"), t(""), t(""), t(""),
                 t(""), t("CALI"), t("OPE"), t("1"), t("")},
                {t("01"), t("01"), t("P1"), t("Envasado de Rones"), t("N2"), t("300"), t("PRO"), t(""), t(""), t(""),
                 t(""), t("CALI"), t("OPE"), t("1"), t("")},
                {t("01"), t("01"), t("P2"), t("Preparación de Aguardiente"), t("N2"), t("100"), t("PRO"), t(""), t(""),
                 t(""), t(""), t("CALI"), t("OPE"), t("2"), t("")},
                {t("01"), t("01"), t("P3"), t("Añejamiento en Barrica"), t("N1"), t("100"), t("PRO"), t(""), t(""),
                 t(""), t(""), t("CALI"), t(""), t(""), t("L-RON-001")},
                {t("01"), t("01"), t("P4"), t("Materias Primas de Destilería"), t("PT"), t("200"), t(""), t(""), t(""),
                 t(""), t(""), t("CALI"), t(""), t(""), t("")},
                {t("01"), t("05"), t("D1"), t("Alistamiento de Despachos"), t("N1"), t("100"), t("DES"), t(""), t(""),
                 t(""), t(""), t("YUMBO"), t(""), t(""), t("")}});
  Rows links;
  for (const std::string& article : articles) {
    if (article == "RON-012" || article.substr(0, 3) == "WHI") continue;  // without processes
    std::string family = article.substr(0, 3);
    if (family == "RON") links.push_back({t("01"), t("01"), t(article), t("P1")});
    if (family == "AGU") links.push_back({t("01"), t("01"), t(article), t("P2")});
    if (family == "MP-") links.push_back({t("01"), t("01"), t(article), t("P4")});
    if (family == "EM-") {
      links.push_back({t("01"), t("01"), t(article), t("P1")});
      links.push_back({t("01"), t("01"), t(article), t("P2")});
    }
  }
  links.push_back({t("01"), t("01"), t("RON-001"), t("P3")});
  links.push_back({t("01"), t("05"), t("RON-001"), t("D1")});
  replace_rows(c, "PORA", {"COMPANIA", "BODEGA", "ARTICULO", "PROCESO"}, links);
}

}  // namespace dara::host
