// The lookup libraries' lists over the article classifiers and the code tables: what each shows,
// the code tables limited to the table named in GLO:INDICE (and to the user's company for the
// per-company codes), and the picked row left in the buffer.
#include "platform/suite/tosk/selection.h"

#include <gtest/gtest.h>

#include "platform/suite/tosk/tosk.h"
#include "platform/suite/tosk/tosk1_issues.h"
#include "platform/suite/tosk/tosk1_masters.h"
#include "platform/suite/tosk/tosk1_subsystems.h"

#include "platform/data/database.h"
#include "platform/data/record.h"
#include "platform/data/test_database.h"
#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/suite/zb55/zb55.h"
#include "platform/window/codes.h"
#include "platform/window/request.h"
#include "platform/window/script.h"

namespace dara::tosk {
namespace {

using namespace window;

// Keeps the seed rows and the shared context for all the tests below. Tables holding rows of
// company 02 beside those of 01 show whether a list keeps to the user's company; the DTS and GRA
// rows go in against key order, so a list that followed insertion order would fail.
class ClassifierLists : public data::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A skip raised in the base SetUp only returns from that function, so this one has to stop by
    // itself before it uses the connection.
    if (IsSkipped()) return;
    data::connection().execute_script(
        "INSERT INTO DTS (INDICE, CODIGO, DESCRIPCION) VALUES ('Ubicacion', 'N2', 'Nave 2'), "
        "('Ubicacion', 'N1', 'Nave 1'), ('Area', 'PR', 'Produccion');"
        "INSERT INTO DTX (INDICE, CODIGO, COMPANIA, DESCRIPCION) VALUES ('Ccosto', '100', '01', 'Destileria'), "
        "('Ccosto', '200', '01', 'Envasado'), ('Ccosto', '900', '02', 'Ventas Norte'), ('Grupo', '1', '01', 'Uno');"
        "INSERT INTO GRA (GRUPOART, DESCRIPCION) VALUES ('RON', 'Rones'), ('AGU', 'Aguardientes');"
        "INSERT INTO ASBG (SUBGRUPOART, DESCRIPCION) VALUES ('ANE', 'Anejos');"
        "INSERT INTO GSI (COMPANIA, BODEGA, SINONIMO, DESCRIPCION) VALUES ('01', '05', 'PT', 'Producto Terminado'), "
        "('02', '01', 'XX', 'Otra Empresa');"
        "INSERT INTO ART (COMPANIA, BODEGA, ARTICULO, DESCRIPCION) VALUES ('01', '01', 'RON-001', 'Ron Anejo'), "
        "('02', '01', 'RON-009', 'Otra Empresa')");
    // open() reads the rows shown back from the trace, so the events must be kept in memory.
    trace::keep_in_memory(true);
    trace::clear();
    zb55::GLO_CIAUSR = "01";
    zb55::GLO_INDICE = "";
  }
  void TearDown() override {
    // The script, the request and the trace live outside the fixture object; what one test left
    // there would otherwise reach the next.
    script().clear();
    global_request() = 0;
    trace::keep_in_memory(false);
    trace::clear();
    data::reset_thread();
    EngineTest::TearDown();
  }

  // Runs the list with `answer` ("pick N" or "cancel"); returns the rows it showed.
  std::vector<std::string> open(void (*list)(), const std::string& answer) {
    // Clearing first means the single "selection" event expected below belongs to this call.
    trace::clear();
    // The answer is loaded before the list is called, because the list runs until it closes and
    // takes its answer from the script.
    script().load(answer + "\n");
    global_request() = PeticionSeleccion;
    list();
    std::vector<std::string> rows;
    auto shown = trace::events("selection");
    // EXPECT rather than ASSERT, since ASSERT can only be used in a function returning void; the
    // check for empty then guards the first element.
    EXPECT_EQ(shown.size(), 1u);
    if (!shown.empty())
      for (const auto& r : shown[0]["rows"]) rows.push_back(r.get<std::string>());
    return rows;
  }
};

TEST_P(ClassifierLists, EachListShowsItsTableInKeyOrder) {
  struct Case {
    const char* name;
    void (*list)();
    std::vector<std::string> rows;
  };
  // The lower-case name in the second case covers the lookup in any letter case.
  const Case cases[] = {
      {"TOSK0:BRWGRA", tosk0::BRWGRA, {"AGU | Aguardientes", "RON | Rones"}},
      {"tosk0:brwasbg", tosk0::BRWASBG, {"ANE | Anejos"}},
      {"TOSK1:BRWGSI", tosk1::BRWGSI, {"05 | PT | Producto Terminado"}},
      {"TOSK1:SLCART", tosk1::SLCART, {"01 | RON-001 | Ron Anejo"}},
      {"TOSK0:SLCDTS", tosk0::SLCDTS, {}},
      {"TOSK0:SLCDTX", tosk0::SLCDTX, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(open(c.list, "cancel"), c.rows) << c.name;
    EXPECT_TRUE(find_selection(c.name)) << c.name << " is known by its name";
  }
}

TEST_P(ClassifierLists, CodeTablesShowTheCodesOfTheTableInGloIndice) {
  // Set before the list opens, since the range reads the variable at that moment. In key order N1
  // comes first, so "pick 2" leaves N2 although it was inserted first.
  zb55::GLO_INDICE = "Ubicacion";
  EXPECT_EQ(open(tosk0::SLCDTS, "pick 2"), (std::vector<std::string>{"N1 | Nave 1", "N2 | Nave 2"}));
  EXPECT_EQ(global_response(), RespuestaCompletada);
  EXPECT_EQ(data::buffer("DTS").text("CODIGO"), "N2");
  // The rows leave INDICE out, yet the buffer holds the whole record, INDICE included.
  EXPECT_EQ(data::buffer("DTS").text("INDICE"), "Ubicacion");

  zb55::GLO_INDICE = "Ccosto";
  EXPECT_EQ(open(tosk0::SLCDTX, "pick 1"), (std::vector<std::string>{"100 | Destileria", "200 | Envasado"}))
      << "the user's company only";
  EXPECT_EQ(data::buffer("DTX").text("CODIGO"), "100");
  // The same code table for the other company shows only 900. The list is cancelled, so the buffer
  // still holds 100 from the pick above.
  zb55::GLO_CIAUSR = "02";
  EXPECT_EQ(open(tosk0::SLCDTX, "cancel"), (std::vector<std::string>{"900 | Ventas Norte"}));
  EXPECT_EQ(global_response(), RespuestaCancelada);
  EXPECT_EQ(data::buffer("DTX").text("CODIGO"), "100") << "a cancelled list leaves the buffer";

  // No seeded row has this INDICE: the list still opens and traces its event, with no rows.
  zb55::GLO_INDICE = "Nivel";
  EXPECT_TRUE(open(tosk0::SLCDTS, "cancel").empty()) << "a table without codes";
}

TEST_P(ClassifierLists, TransactionThirdPartyAccountAndPriceLists) {
  data::connection().execute_script(
      "INSERT INTO TRA (COMPANIA, TRANS, DESCRIPCION) VALUES ('01', '02', 'Salida'), ('01', '01', 'Entrada'), "
      "('02', '01', 'Otra Empresa');"
      "INSERT INTO PRO (IDTERCERO, NOMBRE) VALUES ('900', 'Licorera'), ('800', 'Ingenio');"
      "INSERT INTO CUE (COMPANIA, CUENTA, DESCRIPCION) VALUES ('01', '1435', 'Inventarios'), ('02', '1105', 'Caja');"
      "INSERT INTO LIP (LISTA, CODIGO) VALUES (2, '2'), (1, '1')");
  struct Case {
    const char* name;
    void (*list)();
    std::vector<std::string> rows;
  };
  // PRO and LIP are seeded without a company, so both their rows show. PRO describes its rows by
  // NOMBRE and LIP by CODIGO, hence "1 | 1".
  const Case cases[] = {
      {"TOSK1:SLCTRA", tosk1::SLCTRA, {"01 | Entrada", "02 | Salida"}},  // the user's company only
      {"TOSK1:SLCPRO", tosk1::SLCPRO, {"800 | Ingenio", "900 | Licorera"}},
      {"TOSKC:SLCCUEDET", toskc::SLCCUEDET, {"1435 | Inventarios"}},
      {"TOSK1:BRWLIP", tosk1::BRWLIP, {"1 | 1", "2 | 2"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(open(c.list, "cancel"), c.rows) << c.name;
    EXPECT_TRUE(find_selection(c.name)) << c.name << " is known by its name";
  }
  // The loop only cancelled; here the second of the two rows, 02, is really picked.
  EXPECT_EQ(open(tosk1::SLCTRA, "pick 2").size(), 2u);
  EXPECT_EQ(global_response(), RespuestaCompletada);
  EXPECT_EQ(data::buffer("TRA").text("TRANS"), "02");
}

TEST_P(ClassifierLists, GroupingsOfOneKindWhenTheCallerNamesIt) {
  data::connection().execute_script(
      "INSERT INTO AAT (COMPANIA, BODEGA, AGRUPACION, DESCRIPCION, TIPO) VALUES ('01', '01', 'ENT', 'Entradas', 'T'), "
      "('01', '01', 'RON', 'Rones', 'A'), ('01', '01', 'SAL', 'Salidas', 'T')");
  struct Case {
    const char* filter;
    std::vector<std::string> rows;
  };
  // The range on TIPO applies only when the filter is one character long: "T" keeps ENT and SAL,
  // while the report's filter is longer and so leaves all three rows.
  const Case cases[] = {
      {"", {"01 | ENT | Entradas", "01 | RON | Rones", "01 | SAL | Salidas"}},
      {"T", {"01 | ENT | Entradas", "01 | SAL | Salidas"}},
      {"A", {"01 | RON | Rones"}},
      {"ART.BODEGA = '01'", {"01 | ENT | Entradas", "01 | RON | Rones", "01 | SAL | Salidas"}},  // a report's filter
  };
  for (const Case& c : cases) {
    zb55::GLO_FILTRADO = c.filter;
    EXPECT_EQ(open(tosk1::SLCAATG, "cancel"), c.rows) << c.filter;
  }
  // SetUp does not reset this variable, so the test puts it back itself.
  zb55::GLO_FILTRADO = "";
}

// Each test above runs once per engine that engines() gives.
INSTANTIATE_TEST_SUITE_P(Engines, ClassifierLists, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::tosk
