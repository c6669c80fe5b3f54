// The article catalogue from its classification window to the reports' files, on each engine:
// the entries the window offers, the filter and order it builds, the statement each report sends,
// the lines and break headers it prints, and what a rejected statement does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/data/database.h"
#include "host/host_testing.h"

namespace dara::catalogue {
namespace {

using host::testing::lines;
using host::testing::translated_statements;

// Each test feeds the window a script, one action a line, and then checks what the run left
// behind: the statements sent, the bands printed, the messages shown and the files under OUT. The
// helpers below only build script text or split a line, so they can be called before a run or
// after it.
class Catalogue : public host::testing::ListingTest {
 protected:
  // "Marca" priority 1 from A to P, "Estantes" 2 from 00 to 99, "Articulos" 3 from A to Z.
  static std::string marca_estante_articulo() {
    // Each entry takes the same five steps: choose it in the list, open its form, set the priority
    // and the two limits, and accept the form. ?Button2 is the button both times, once in the
    // window and once in the form, so leaving out the second accept would leave the form open for
    // the next choose.
    return "choose ?LIST1 Marca\naccept ?Button2\nset ?QCL:CNS 1\nset ?QCL:DESDE A\nset ?QCL:HASTA P\n"
           "accept ?Button2\n"
           "choose ?LIST1 Estantes\naccept ?Button2\nset ?QCL:CNS 2\nset ?QCL:DESDE 00\nset ?QCL:HASTA 99\n"
           "accept ?Button2\n"
           "choose ?LIST1 Articulos\naccept ?Button2\nset ?QCL:CNS 3\nset ?QCL:DESDE A\nset ?QCL:HASTA Z\n"
           "accept ?Button2\n";
  }
  // The window's kind and layout, `extra`, then "Continuar con Informe" with output `output`.
  static std::string script(const std::string& datos, const std::string& informe, const std::string& extra,
                            const std::string& output) {
    // The kind is chosen before `extra` because a change of kind clears the priorities already
    // given, as KindChangeRefillsTheList shows. `extra` must be empty or end in a line break,
    // since the accept follows it directly.
    return "choose ?LOC:TIPODATOS " + datos + "\nchoose ?GLO:TIP_INF " + informe + "\n" + extra +
           "accept ?Button3\noutput " + output + "\npreview close\nclose\n";
  }
  // Splits at each bar and keeps empty fields. A line that ends in a bar yields one more, empty,
  // field: "a|b|" gives "a", "b" and "". The field counts expected below are therefore one above
  // the number of values.
  static std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> f;
    size_t pos = 0;
    while (true) {
      size_t bar = line.find('|', pos);
      f.push_back(line.substr(pos, bar == std::string::npos ? std::string::npos : bar - pos));
      if (bar == std::string::npos) break;
      pos = bar + 1;
    }
    return f;
  }
};

// The three blanks before the second equals sign belong to the statement, which the tests compare
// as a whole string, so tidying them here would break the comparisons.
constexpr const char* kCompania = "ART.COMPANIA = '01' AND ART.BODEGA   = '01'";

// One classification serves two reports, first to the delimited file and then to page images, so
// the test also shows that nothing of the first report carries over into the second.
TEST_P(Catalogue, GeneralCatalogueByBrandShelfAndCode) {
  // The script is written out here because script() closes the window after one report, and this
  // test needs it open for a second.
  auto run = this->run("winclaART", marca_estante_articulo() +
                                        "set ?GLO:SALTO 1\naccept ?Button3\noutput Archivo OUT/art\npreview close\n"
                                        "accept ?Button3\noutput MetaFile OUT/art\npreview close\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  const std::string statement =
      std::string("SELECT * FROM ART WHERE ") + kCompania +
      " And ART.MARCA  >= 'A' AND ART.MARCA <= 'P' And ART.ESTANTE  >= '00' AND ART.ESTANTE <= '99' And "
      "ART.ARTICULO  >= 'A' AND ART.ARTICULO <= 'Z' ORDER BY ART.COMPANIA,ART.BODEGA,ART.MARCA,ART.ESTANTE,ART.ARTICULO";
  // The statement is expected twice, once per report. A filter that was appended to the previous
  // one instead of built afresh would make the second differ.
  EXPECT_EQ(translated_statements(run, "SELECT * FROM ART"), (std::vector<std::string>{statement, statement}));
  auto file = lines(read("OUT/art.syt"));
  ASSERT_EQ(file.size(), 29u) << "the header and one line per article of the plant from brand A to P";
  EXPECT_EQ(file[0],
            "CAMPO ROMPIMIENTO |ROMPIMIENTO |DESCRIPCION ROMPIMIENTO |ARTICULO |DESCRIPCION |PRESENTACION |MARCA "
            "|SINONIMO |ARANCEL |PESO_BRUTO |PESO_NETO |VOLUMEN |ULTIMA TRANSACCION |CODIGO CONTABLE |CLASIFICACION "
            "ABC |CLASIFICACION XYZ |PUNTO ROP");
  // The break value is the brand and the shelf joined without a separator, "Alcoholes Cauca" and
  // "07", while each description has a comma in front of it, even the first.
  EXPECT_EQ(file[1], cp1252("ART:MARCA,ART:ESTANTE|Alcoholes Cauca07|,Alcoholes Cauca,Cuarto Frío|MP-ALC96|"
                            "Alcohol Extraneutro 96 Grados|Tambor de 200 litros|Alcoholes Cauca|"));
  // Brand, shelf, code: the shelf ETN lacks is described by "," alone; a description over 60
  // characters is written whole.
  std::vector<std::string> glen(file.begin() + 4, file.begin() + 7);
  EXPECT_EQ(glen, (std::vector<std::string>{
                      cp1252("ART:MARCA,ART:ESTANTE|Glen Arvor03|,Glen Arvor,Estantería C - Vinos|WHI-001|Whisky "
                             "Escocés Importado 12 Años Botella 750 ml|Caja x 12, estiba de 48|Glen Arvor|"),
                      cp1252("ART:MARCA,ART:ESTANTE|Glen Arvor03|,Glen Arvor,Estantería C - Vinos|WHI-003|Crema de "
                             "Whisky con Café Colombiano de Origen Botella de 750 ml|Caja x 12|Glen Arvor|"),
                      "ART:MARCA,ART:ESTANTE|Glen Arvor09|,Glen Arvor,|WHI-002|Whisky Nacional Botella 750 ml|Caja x "
                      "12|Glen Arvor|"}));
  std::vector<std::string> order;
  // Field 1 is the break value and field 3 the article's code, so a key reads "Glen
  // Arvor03|WHI-003". The loop starts at 1 to skip the header line.
  for (size_t i = 1; i < file.size(); ++i) order.push_back(fields(file[i])[1] + "|" + fields(file[i])[3]);
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << "brand and shelf, then code";
  EXPECT_TRUE(run.events("message").empty()) << "a classification was given";
  // Twelve brand and shelf groups, each on its own page under a header naming it; the page footer
  // counts the articles of the whole run so far.
  auto headers = prints(run, "GLO:RPMTO header");
  // The 24 headers are twelve groups in each of the two reports. Index 4 is the fifth group of the
  // first report, the one whose shelf has no description.
  ASSERT_EQ(headers.size(), 24u);
  EXPECT_EQ(headers[4], (std::vector<std::string>{"ART:MARCA,ART:ESTANTE", "Glen Arvor09", ",Glen Arvor,"}));
  expect_page_images("OUT/art", "#REPORT,AT(250,1417,7948,8573),PAPER(PAPER:LETTER)#DETAIL,AT(10,10,7927,875)", 12,
                     "Catalogo de Articulos");
  auto footers = last_values(run, "page footer");
  // Twelve pages per report put the first report's last footer at index 11 and the second's first
  // at 12. The 28 agrees with the 29 lines of the file less its header.
  ASSERT_EQ(footers.size(), 24u);
  EXPECT_EQ(footers[11], "28");
  EXPECT_EQ(footers[12], "1") << "a run's count starts again";
}

// The warning informs but does not stop the report: the statement is still sent and the file still
// written.
TEST_P(Catalogue, NoPriorityWarnsAndOrdersByDescription) {
  auto run = this->run("winclaART", script("Generales", "Detallado", "", "Archivo OUT/d"));
  ASSERT_EQ(run.status, 0) << run.error;
  auto messages = run.events("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].value("text", ""), "No Indico Clasificacion");
  EXPECT_EQ(messages[0].value("caption", ""), "Atencion");
  EXPECT_EQ(messages[0].value("icon", ""), "information");
  // With no priority the filter holds only the company and warehouse, and the description takes
  // the place of the classification columns. The article's code comes last and settles the order
  // of equal descriptions.
  EXPECT_EQ(translated_statements(run, "SELECT * FROM ART"),
            (std::vector<std::string>{std::string("SELECT * FROM ART WHERE ") + kCompania +
                                      " ORDER BY ART.COMPANIA,ART.BODEGA,ART.DESCRIPCION,ART.ARTICULO"}));
  auto file = lines(read("OUT/d.syt"));
  ASSERT_GT(file.size(), 3u);
  // Detailed: two lines per article, the second with its numbers in their pictures; one group
  // with empty break texts.
  EXPECT_EQ(file[1], cp1252("|||AGU-002|Aguardiente Norvadex Sin Azúcar Botella 750 ml|Botella de vidrio 750 ml, "
                            "caja x 12|Norvadex|"));
  // Six values, each closed by a bar, and the empty field after the last one make seven.
  EXPECT_EQ(fields(file[2]).size(), 7u) << file[2];
  // One header and two lines per article always give an odd count, whatever the number of
  // articles.
  EXPECT_EQ(file.size() % 2, 1u);
  EXPECT_EQ(prints(run, "GLO:RPMTO header"), (std::vector<std::vector<std::string>>{{"", "", ""}}));
  // The article is searched for by its code between bars, so the check does not depend on its
  // place in the description order. The line after the one found holds its numbers.
  auto whisky = std::find_if(file.begin(), file.end(), [](const std::string& l) { return l.find("|WHI-001|") != l.npos; });
  ASSERT_NE(whisky, file.end());
  // A volume wider than its picture shows its marks; an empty date its blanks.
  EXPECT_EQ(*(whisky + 1), "PT||     1.45|     1.20|#########|          |");
}

TEST_P(Catalogue, PricesPerListNeedBothListsAndGroupByList) {
  // The first accept, with both lists at 0, is refused and the window stays open. The script then
  // gives lists 1 and 2 and a brand priority without limits, and tries again.
  auto run = this->run("winclaART",
                       "choose ?LOC:TIPODATOS Precios por Lista\nset ?GLO:LISTAD 0\nset ?GLO:LISTAH 0\naccept ?Button3\n"
                       "set ?GLO:LISTAD 1\nset ?GLO:LISTAH 2\n"
                       "choose ?LIST1 Marca\naccept ?Button2\nset ?QCL:CNS 1\naccept ?Button2\n"
                       "accept ?Button3\noutput Archivo OUT/lip\npreview close\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  auto messages = run.events("message");
  // Only one message is expected although the first attempt had no classification either: the
  // missing list is reported in place of that warning. The second attempt has a priority and so
  // warns of nothing.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].value("text", ""), "Indico Lista");
  EXPECT_EQ(messages[0].value("caption", ""), "");
  // A priority with empty limits is not an open range: it asks for brands from '' to ''. The list
  // stands before the brand in the order, so the rows arrive grouped by list first.
  EXPECT_EQ(translated_statements(run, "SELECT * FROM RLP"),
            (std::vector<std::string>{
                std::string("SELECT * FROM RLP,ART  WHERE  RLP.COMPANIA = ART.COMPANIA AND  RLP.BODEGA   = ART.BODEGA   "
                            "AND  RLP.CODIGO_ITEM = ART.ARTICULO AND ") +
                kCompania +
                " AND RLP.LISTA >= 1 AND  RLP.LISTA <= 2 And ART.MARCA  >= '' AND ART.MARCA <= '' ORDER BY "
                "ART.COMPANIA,ART.BODEGA,RLP.LISTA,ART.MARCA,ART.ARTICULO"}));
  // No article of the plant has an empty brand: the header alone.
  EXPECT_EQ(read("OUT/lip.syt"),
            "LISTA|DESCRIPCION|CAMPO ROMPIMIENTO|ROMPIMIENTO|DESCRIPCION ROMPIMIENTO|ARTICULO|DESCRIPCION|"
            "PRESENTACION|PRECIO|MONEDA|IVA|GASTOS DE ADMON|ARANCEL|MARCA|\r\n");
}

// The range covers three lists but a single shelf, so the shelf's break value stays the same from
// one list to the next. A header fired only by a change of that value would print once, not three
// times.
TEST_P(Catalogue, ListGroupsFireTheBreakHeaderAgain) {
  auto run = this->run("winclaART",
                       script("Precios por Lista", "Resumido",
                              "set ?GLO:LISTAD 1\nset ?GLO:LISTAH 3\nchoose ?LIST1 Estantes\naccept ?Button2\n"
                              "set ?QCL:CNS 1\nset ?QCL:DESDE 01\nset ?QCL:HASTA 01\naccept ?Button2\n",
                              "Archivo OUT/lip"));
  ASSERT_EQ(run.status, 0) << run.error;
  auto lists = prints(run, "LIP:CODIGO header");
  // The header shows the list number in a field of two, hence the blank before the digit.
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_EQ(lists[0], (std::vector<std::string>{" 1"}));
  EXPECT_EQ(lists[2], (std::vector<std::string>{" 3"}));
  // One shelf, so one break group per list: its header comes again under each list.
  EXPECT_EQ(prints(run, "GLO:RPMTO header").size(), 3u);
  auto file = lines(read("OUT/lip.syt"));
  ASSERT_GT(file.size(), 1u);
  // Summarised, each article has one line of five values: code, description, presentation, price
  // and currency. The closing bar makes the sixth field.
  for (size_t i = 1; i < file.size(); ++i) EXPECT_EQ(fields(file[i]).size(), 6u) << file[i];
  EXPECT_NE(std::find(file.begin(), file.end(),
                      cp1252("RON-001|Ron Añejo Norvadex 3 Años Botella 750 ml|Botella de vidrio 750 ml, caja x 12|"
                             "       40000.00|COP|")),
            file.end()) << read("OUT/lip.syt");
}

// For this kind the price list is an entry of the classification, with a priority and limits like
// the brand or the shelf, and not a pair of fields in the window.
TEST_P(Catalogue, PricesPerArticleByList) {
  auto run = this->run("winclaART",
                       script("Precios por Articulo", "Detallado",
                              "choose ?LIST1 Lista de Precios\naccept ?Button2\nset ?QCL:CNS 1\nset ?QCL:DESDE 4\n"
                              "set ?QCL:HASTA 4\naccept ?Button2\n",
                              "Archivo OUT/pa"));
  ASSERT_EQ(run.status, 0) << run.error;
  // List 4 has a line but no LIP row: its break is described by "," alone.
  auto file = lines(read("OUT/pa.syt"));
  // The header and the two detailed lines of the one article priced in list 4.
  ASSERT_EQ(file.size(), 3u) << read("OUT/pa.syt");
  EXPECT_EQ(file[1], cp1252("RON-001|Ron Añejo Norvadex 3 Años Botella 750 ml|Botella de vidrio 750 ml, caja x 12|04|"
                            "       45000.00|COP|"));
  EXPECT_EQ(file[2], "|0||Norvadex|");
  // The break value is the bare number, "4", whereas the file's line shows the same list as "04".
  EXPECT_EQ(prints(run, "GLO:RPMTO header"), (std::vector<std::vector<std::string>>{{"RLP:LISTA", "4", ","}}));
}

TEST_P(Catalogue, KindChangeRefillsTheList) {
  // The brand gets its priority under one kind, and the kind is then changed before the report.
  // The choice that must fail comes last, after the report has been written, so both the report
  // and the failure can be checked in one run.
  auto run = this->run("winclaART",
                       "choose ?LOC:TIPODATOS Precios por Articulo\nchoose ?LIST1 Marca\naccept ?Button2\n"
                       "set ?QCL:CNS 1\naccept ?Button2\nchoose ?LOC:TIPODATOS Ubicacion\n"
                       "accept ?Button3\noutput Archivo OUT/u\npreview close\n"
                       "choose ?LIST1 Lista de Precios\nclose\n");
  EXPECT_NE(run.status, 0) << "the location kind offers no price list";
  EXPECT_NE(run.error.find("no item \"Lista de Precios\""), std::string::npos) << run.error;
  // The order by description is the one a window without priorities gives. Had the brand's
  // priority survived, ART.MARCA would appear in the filter and in the order.
  EXPECT_EQ(translated_statements(run, "SELECT * FROM ART"),
            (std::vector<std::string>{std::string("SELECT * FROM ART WHERE ") + kCompania +
                                      " ORDER BY ART.COMPANIA,ART.BODEGA,ART.DESCRIPCION,ART.ARTICULO"}))
      << "the brand's priority went with the kind change";
  auto file = lines(read("OUT/u.syt"));
  ASSERT_GT(file.size(), 1u);
  EXPECT_EQ(file[0], "ARTICULO |DESCRIPCION |BODEGA |GRUPO |SUBGRUPO |ESTANTE |CAJON |PRESENTACION |MARCA |TIPO");
  EXPECT_EQ(fields(file[1]).size(), 8u) << "seven values, each followed by \"|\"";
}

// The report is run directly, with its filter and order set beforehand, so that a condition the
// window would not build can reach the database.
TEST_P(Catalogue, RejectedStatementShowsTwoStopPrompts) {
  // Two Ignore answers, one for each of the two prompts that the single rejected statement brings
  // up.
  auto run = this->run("RptART", "output Archivo OUT/x\nanswer Ignore\nanswer Ignore\npreview close\n",
                       {.sets = {{"GLO:FILTRADO", "ART.NOPE = 1"}, {"GLO:ORDEN", "ART.ARTICULO"}}});
  EXPECT_NE(run.status, 0) << "a stop prompt fails the run";
  auto messages = run.events("message");
  ASSERT_EQ(messages.size(), 2u);
  // The first prompt shows the statement itself. The order given to the report comes first in it,
  // with the company and warehouse added after it, the reverse of the order the window builds.
  EXPECT_EQ(messages[0].value("text", ""), "SELECT * FROM ART WHERE ART.NOPE = 1 ORDER BY ART.ARTICULO,ART.COMPANIA,ART.BODEGA");
  EXPECT_EQ(messages[0].value("icon", ""), "hand");
  EXPECT_EQ(messages[1].value("icon", ""), "hand");
  // Only the table's name is looked for in the second prompt, with blanks around it so that the
  // letters inside a longer word do not count.
  EXPECT_NE(messages[1].value("text", "").find(" ART "), std::string::npos);
  EXPECT_FALSE(exists("OUT/x.syt")) << "the run failed: its file is gone";
}

// In the entry's form ?Button3 looks up the start and ?Button4 the end, while in the window
// ?Button3 runs the report. The brand is picked through the start and the presentation through the
// end, to show the two directions apart.
TEST_P(Catalogue, PickedArticleGivesTheEntrysOwnField) {
  // "..." on the brand's start picks the first article and takes its brand, which the empty end
  // takes too; a description typed as a code the form finds stands as typed.
  auto run = this->run("winclaART",
                       "choose ?LIST1 Marca\naccept ?Button2\nset ?QCL:CNS 1\naccept ?Button3\npick 1\naccept ?Button2\n"
                       "choose ?LIST1 Presentacion\naccept ?Button2\nset ?QCL:CNS 2\naccept ?Button4\npick 1\n"
                       "accept ?Button2\n"
                       "accept ?Button3\noutput Archivo OUT/f\npreview close\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  // A picked start fills an empty end, so both brand limits are Norvadex. A picked end leaves the
  // start empty, so the presentation runs from ''. Its limit is cut to 20 characters: "Botella de
  // vidrio 750 ml, caja x 12" becomes "Botella de vidrio 75".
  EXPECT_EQ(translated_statements(run, "SELECT * FROM ART"),
            (std::vector<std::string>{
                std::string("SELECT * FROM ART WHERE ") + kCompania +
                " And ART.MARCA  >= 'Norvadex' AND ART.MARCA <= 'Norvadex' And ART.PRESENTACION  >= '' AND "
                "ART.PRESENTACION <= 'Botella de vidrio 75' ORDER BY ART.COMPANIA,ART.BODEGA,ART.MARCA,"
                "ART.PRESENTACION,ART.ARTICULO"}));
  auto file = lines(read("OUT/f.syt"));
  ASSERT_GT(file.size(), 1u);
  // Presentation is a break field described by itself, after the brand.
  EXPECT_EQ(fields(file[1])[0], "ART:MARCA,ART:PRESENTACION");
  // Field 6 is the brand, after the three break fields, the code, the description and the
  // presentation.
  for (size_t i = 1; i < file.size(); ++i) EXPECT_EQ(fields(file[i])[6], "Norvadex") << file[i];
}

TEST_P(Catalogue, ListAboveAByteIsRefused) {
  // 257 is 256 + 1, so kept in one byte it would turn into 1. The last list is set to 2 beforehand
  // so that such a 1 would form a valid range and send a statement.
  auto run = this->run("winclaART",
                       "choose ?LOC:TIPODATOS Precios por Lista\nset ?GLO:LISTAD 0\nset ?GLO:LISTAH 2\n"
                       "set ?GLO:LISTAD 257\naccept ?Button3\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  auto messages = run.events("message");
  // One message comes from typing the number and one from the accept, which finds no first list
  // because the refused number was not kept.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].value("text", ""), "Lista no Valida");
  EXPECT_EQ(messages[1].value("text", ""), "Indico Lista") << "257 did not become list 1";
  EXPECT_TRUE(translated_statements(run, "SELECT * FROM RLP").empty());
}

// The formulas of the plant: the tree of RON-011 four levels deep, its instructions with one line
// wider than the box, a picture drawn for it and one whose file is missing for RON-002.
TEST_P(Catalogue, FormulasWithTheirTreeInstructionsAndPictures) {
  // Each case gives the window's layout, the sub-product setting and the lines expected for one
  // formula. The other formulas are checked only through the counts and the line width.
  struct Case {
    const char* informe;
    bool subproductos;
    std::vector<std::string> ron011;  // the lines from RON-011's formula line to the next formula's
  } cases[] = {
      {"Detallado", true,
       {cp1252("RON-011|Ron Añejo Norvadex 5 Años Estuche Regalo|Estuche regalo con dos copas|      1.00|Botella||"),
        "Armar el estuche regalo.", "Colocar la botella y las dos copas.",
        cp1252("Revise antes de empacar que cada estuche lleve sus dos copas envueltas en papel de seda, la botella "
               "con el sello de"),
        cp1252("garantía intacto y la tarjeta de la casa firmada por el maestro ronero de turno"), "Sellar con cinta.",
        cp1252("=> EM-ETIQ|Etiqueta Frontal Ron Añejo|      2.00|UND|Unidad|"),
        cp1252("=> RON-002|Ron Añejo Norvadex 5 Años Botella 750 ml|      1.00|BOT|Botella|"),
        "==> EM-BOT75|Botella de Vidrio 750 ml|     12.00|UND|Unidad|",
        "==> EM-TAPA|Tapa Rosca Dorada 28 mm|     12.00|UND|Unidad|",
        cp1252("==> RON-001|Ron Añejo Norvadex 3 Años Botella 750 ml|     12.00|BOT|Botella|"),
        "===> MP-ALC96|Alcohol Extraneutro 96 Grados|     40.00|LT|Litro|",
        cp1252("====> MP-AZUC|Azúcar Refinada|     50.00|KG|Kilogramo|"),
        cp1252("====> MP-MIEL|Miel de Caña Clarificada|    800.00|KG|Kilogramo|"),
        cp1252("===> MP-ANIS|Extracto de Anís Estrellado|      0.50|LT|Litro|")}},
      // Without the sub-products only levels 1 and 2; summarised, no formula or instruction lines.
      {"Resumido", false,
       {cp1252("=> EM-ETIQ|Etiqueta Frontal Ron Añejo|      2.00|UND|Unidad|"),
        cp1252("=> RON-002|Ron Añejo Norvadex 5 Años Botella 750 ml|      1.00|BOT|Botella|"),
        "==> EM-BOT75|Botella de Vidrio 750 ml|     12.00|UND|Unidad|",
        "==> EM-TAPA|Tapa Rosca Dorada 28 mm|     12.00|UND|Unidad|",
        cp1252("==> RON-001|Ron Añejo Norvadex 3 Años Botella 750 ml|     12.00|BOT|Botella|")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.informe);
    auto run = this->run("winclaART", script("Formulaciones", c.informe,
                                              std::string("set ?GLO:SUBPRODUCTO ") + (c.subproductos ? "1" : "0") +
                                                  "\n",
                                              "Archivo OUT/p"));
    ASSERT_EQ(run.status, 0) << run.error;
    // Both cases expect the same statement: the layout and the sub-product setting change what is
    // printed under a formula, not which formulas are read.
    EXPECT_EQ(translated_statements(run, "SELECT * FROM POCO"),
              (std::vector<std::string>{
                  std::string("SELECT * FROM POCO,ART  WHERE  POCO.COMPANIA = ART.COMPANIA AND  POCO.BODEGA   = "
                              "ART.BODEGA   AND  POCO.ARTICULO = ART.ARTICULO  AND  POCO.TIPO     = 'I' AND ") +
                  kCompania + " ORDER BY ART.COMPANIA,ART.BODEGA,ART.DESCRIPCION,ART.ARTICULO"}));
    auto file = lines(read("OUT/p.syt"));
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file[0], "ARTICULO|DESCRIPCION|PRESENTACION|CANTIDAD|UNIDAD|INSTRUCCION|");
    // The formula's lines are found by the first of them, since its place in the file depends on
    // the descriptions of the others. In the summarised case that first line is a component,
    // because the formula line is absent.
    auto first = std::find(file.begin(), file.end(), c.ron011.front());
    ASSERT_NE(first, file.end()) << read("OUT/p.syt");
    // Checked before the slice below is taken, which would otherwise run past the end of a short
    // file.
    ASSERT_GE(static_cast<size_t>(file.end() - first), c.ron011.size());
    EXPECT_EQ(std::vector<std::string>(first, first + static_cast<long>(c.ron011.size())), c.ron011);
    // The file is in code page 1252, one byte to a letter, so size() counts characters, accented
    // ones included. The long instruction is expected as two lines for this reason.
    for (const std::string& l : file) EXPECT_LE(l.size(), 120u) << l;
    // Five formulas of kind "I"; the page footer counts them only.
    EXPECT_EQ(prints(run, "RPT:DETAIL").size(), 5u);
    // The last footer holds the count for the whole report, and the components and instructions
    // printed under the formulas do not add to it.
    EXPECT_EQ(last_values(run, "page footer").back(), "5");
    // The sub-product flag stands in for the detailed layout here, since the two change together
    // in the table. A case that combines them differently would need a flag of its own for the
    // instructions.
    EXPECT_EQ(prints(run, "RPT:INSTRUCCION").empty(), !c.subproductos);
  }
}

// Picking list 2 as the first also sets the last, which was 0, so the first report covers 2 to 2.
// Typing 3 leaves the last at 0, and the second accept is refused.
TEST_P(Catalogue, PickedFirstListFillsAnEmptyLastOneTypedDoesNot) {
  auto run = this->run("winclaART",
                       "choose ?LOC:TIPODATOS Precios por Lista\nset ?GLO:LISTAD 0\nset ?GLO:LISTAH 0\n"
                       "accept ?CallLookup\npick 2\naccept ?Button3\noutput Archivo OUT/l\npreview close\n"
                       "set ?GLO:LISTAD 3\nset ?GLO:LISTAH 0\naccept ?Button3\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  auto statements = translated_statements(run, "SELECT * FROM RLP");
  // The count must be exactly one, from the picked list, and is asserted because the next check
  // reads statements[0].
  ASSERT_EQ(statements.size(), 1u) << "the typed first list left the last one at 0";
  EXPECT_NE(statements[0].find(" AND RLP.LISTA >= 2 AND  RLP.LISTA <= 2 ORDER BY"), std::string::npos) << statements[0];
  auto messages = run.events("message");
  ASSERT_EQ(messages.size(), 2u);
  // The refusal is the second message, as the report that did run had no classification and gave
  // its warning first.
  EXPECT_EQ(messages[1].value("text", ""), "Indico Lista");
}

// Each test runs once per engine against the same expected text, so a change to a statement here
// must hold for all the engines listed.
INSTANTIATE_TEST_SUITE_P(Engines, Catalogue, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::catalogue
