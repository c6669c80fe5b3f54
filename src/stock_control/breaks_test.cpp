// The two article break computations, called through the library's exports on a small fixture:
// which entries form the break, the break value and field list, and each label's description.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frame/exports.h"
#include "platform/data/database.h"
#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/data/test_database.h"
#include "platform/runtime/text.h"
#include "platform/runtime/variable.h"
#include "platform/suite/zb55/zb55.h"

namespace dara::stock_control {
namespace {

using zb55::GLO_QCL;

// A row of the classification list as the user would leave it. A priority of 0 keeps the entry out
// of the break; the others order it from 1 up. per_company is 1 where the description comes from
// DTX, whose rows carry a company, and 0 where it comes from DTS or another table.
struct Entry {
  int priority;
  std::string label, column;
  int per_company = 0;
};

// One list and the three texts the break must leave. The values are joined with no separator ("E1"
// and "BOT" give "E1BOT"), while each description is preceded by its own comma, so a single one
// reads ",Norte". Three empty texts mean that nothing breaks.
struct Case {
  const char* name;
  std::vector<Entry> entries;
  std::string prefix;  // GLO:PREFIJORMPTO, the stock-control family only
  std::string fields, value, descriptions;
};

class ArticleBreaks : public data::testing::EngineTest {
 protected:
  // Loads the library once for the whole suite, by a path relative to the test binary so that the
  // working directory does not matter. RTLD_NOW makes an unresolved symbol fail here, with
  // dlerror's text, and not in the middle of a case.
  static void SetUpTestSuite() {
    namespace fs = std::filesystem;
    fs::path lib = fs::read_symlink("/proc/self/exe").parent_path() / ".." / "lib" / "libdara4.so";
    handle_ = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
  }
  static void TearDownTestSuite() {
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
  }

  // Gives the user company 01 and warehouse 01, and fills by hand the article and process records
  // the break reads; no article row is stored, only the tables that supply descriptions.
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    sql::Connection& c = data::connection();
    c.execute("INSERT INTO ETN (COMPANIA, BODEGA, ESTANTE, DESCRIPCION) VALUES ('01', '01', 'E1', 'Estante Uno')");
    // Same warehouse but another company: E2 must not be found for company 01, which the
    // missing-rows test relies on.
    c.execute("INSERT INTO ETN (COMPANIA, BODEGA, ESTANTE, DESCRIPCION) VALUES ('02', '01', 'E2', 'Otra Compania')");
    c.execute("INSERT INTO UNI (COMPANIA, BODEGA, UND, DESCRIPCION) VALUES ('01', '01', 'BOT', 'Botellas')");
    c.execute("INSERT INTO UEP (COMPANIA, BODEGA, UND_EPQ, DESCRIPCION) VALUES ('01', '01', 'CJ12', 'Caja x 12')");
    // INDICE matches the label of the entry, so "Grupos" serves the consumption list and "Grupo"
    // the stock-control one. The codes differ too, G1 and PG1, so a description taken from the
    // wrong record shows.
    c.execute("INSERT INTO DTS (INDICE, CODIGO, DESCRIPCION) VALUES ('Grupos', 'G1', 'Rones')");
    c.execute("INSERT INTO DTS (INDICE, CODIGO, DESCRIPCION) VALUES ('Grupo', 'PG1', 'Envasado')");
    c.execute("INSERT INTO DTX (INDICE, CODIGO, COMPANIA, DESCRIPCION) VALUES ('SubGrupos', 'S1', '01', 'Exportacion')");
    c.execute("INSERT INTO DTX (INDICE, CODIGO, COMPANIA, DESCRIPCION) VALUES ('Ubicacion', 'N1', '01', 'Nave 1')");
    for (const char* t : kTables) static_cast<void>(data::file(t).open());
    zb55::GLO_CIAUSR = "01";
    zb55::GLO_BODEGA = "01";
    GLO_QCL.free();
    data::Record& art = data::buffer("ART");
    art.clear();
    for (auto [field, value] : {std::pair{"COMPANIA", "01"}, {"BODEGA", "01"}, {"ARTICULO", "A100"},
                                {"DESCRIPCION", "Ron Blanco"}, {"PRESENTACION", "Botella 750 ml"},
                                {"ESTANTE", "E1"}, {"MARCA", "Norte"}, {"UND", "BOT"}, {"UND_EPQ", "CJ12"},
                                {"GRUPO", "G1"}, {"SUBGRUPO", "S1"}, {"GRUPOART", "RON"}})
      art.set(field, Value(value));
    // The process's group differs from the article's G1, so the value tells which record a GRUPO
    // column was read from.
    data::Record& pore = data::buffer("PORE");
    pore.clear();
    pore.set("GRUPO", Value("PG1"));
    pore.set("UBICACION", Value("N1"));
  }
  // A skipped test never opened the tables, so only the others close them. The list is global and
  // is emptied for the next test.
  void TearDown() override {
    if (!IsSkipped())
      for (const char* t : kTables) static_cast<void>(data::file(t).close());
    GLO_QCL.free();
    EngineTest::TearDown();
  }

  // Adds by key, not at the end: a case may list priority 2 before priority 1 and still expect the
  // first priority to lead.
  static void add(const Entry& e) {
    GLO_QCL["CLASIFICA"] = e.label;
    GLO_QCL["NOMBREORDEN"] = e.label;
    GLO_QCL["CAMPO"] = e.column;
    GLO_QCL["TABLACIA"] = e.per_company;
    GLO_QCL["CNS"] = e.priority;
    GLO_QCL["CNSORDEN"] = e.priority;
    GLO_QCL.add_by_key();
  }

  // The exports take no arguments and return nothing here; input and result travel in the global
  // variables and records. A null DARA4_LAST_ERROR means success, and its text is streamed only
  // when the check fails, so a null is never printed.
  static void call(const char* symbol) {
    auto entry = reinterpret_cast<Dara4Entry>(dlsym(handle_, symbol));
    ASSERT_NE(entry, nullptr) << symbol;
    entry();
    auto last_error = reinterpret_cast<const char* (*)()>(dlsym(handle_, "DARA4_LAST_ERROR"));
    ASSERT_NE(last_error, nullptr);
    EXPECT_EQ(last_error(), nullptr) << last_error();
  }

  // Frees the list first, so the cases of one test can follow each other; the records keep what
  // SetUp or the test put in them.
  void run(const char* symbol, const Case& c) {
    GLO_QCL.free();
    for (const Entry& e : c.entries) add(e);
    // Looked up by name at run time. FAIL returns from this function, so without the variable the
    // break is not called.
    if (Var* prefix = find_variable("GLO:PREFIJORMPTO")) *prefix = c.prefix;
    else FAIL() << "GLO:PREFIJORMPTO is not known";
    // Filled beforehand so that a case expecting empty texts proves the routine clears them; left
    // empty, they would pass even if it wrote nothing.
    zb55::GLO_RPMTO = "stale";
    zb55::GLO_CAMRPMTO = "stale";
    zb55::GLO_DESCPMTO = "stale";
    zb55::GLO_STRING99.clear();
    call(symbol);
    EXPECT_EQ(zb55::GLO_CAMRPMTO.text(), c.fields) << c.name;
    EXPECT_EQ(zb55::GLO_RPMTO.text(), c.value) << c.name;
    EXPECT_EQ(zb55::GLO_DESCPMTO.text(), c.descriptions) << c.name;
    // Expected in every case, even when no entry breaks.
    EXPECT_EQ(zb55::GLO_STRING99.text(), "Definida") << c.name;
  }

  static constexpr const char* kTables[] = {"ETN", "UNI", "UEP", "DTS", "DTX"};
  // Shared by all the tests of the suite; it stays null if dlopen fails, hence the check before
  // dlclose.
  static inline void* handle_ = nullptr;
};

TEST_P(ArticleBreaks, Consumption) {
  const std::vector<Case> cases = {
      {"no priority", {{0, "Presentacion", "art:presentacion"}}, "", "", "", ""},
      {"code and description never break",
       {{1, "Articulos", "art:articulo"}, {2, "Descripcion", "art:descripcion"}}, "", "", "", ""},
      {"presentation then shelf",
       {{1, "Presentacion", "art:presentacion"}, {2, "Estantes", "art:estante"}, {3, "Articulos", "art:articulo"}},
       "", "art:presentacion,art:estante", "Botella 750 mlE1", ",Botella 750 ml,Estante Uno"},
      {"priority order, not list order",
       {{2, "Presentacion", "art:presentacion"}, {1, "Estantes", "art:estante"}}, "",
       "art:estante,art:presentacion", "E1Botella 750 ml", ",Estante Uno,Botella 750 ml"},
      {"brand and both units",
       {{1, "Marca", "art:marca"}, {2, "Unidades de Bodega", "art:und"}, {3, "Unidades de Empaque", "art:und_epq"}},
       "", "art:marca,art:und,art:und_epq", "NorteBOTCJ12", ",Norte,Botellas,Caja x 12"},
      {"group from DTS, sub-group per company from DTX",
       {{1, "Grupos", "Art:grupo"}, {2, "SubGrupos", "Art:Subgrupo", 1}}, "", "Art:grupo,Art:Subgrupo", "G1S1",
       ",Rones,Exportacion"},
      {"a code table named otherwise breaks without a description",
       {{1, "Familias de Licor", "Art:grupo"}, {2, "Marca", "art:marca"}}, "", "Art:grupo,art:marca", "G1Norte",
       ",Norte"},
      // A prefix belongs to the stock-control family alone.
      {"the prefix is not looked at", {{1, "Marca", "art:marca"}}, "PORE", "art:marca", "Norte", ",Norte"},
  };
  for (const Case& c : cases) run("DARA4_DISRMPTOARTCONS", c);
}

// A missing description does not drop the entry: the codes still form the value "E2G9", and each
// lookup adds its comma with nothing after it, giving ",,". A label without any description, such
// as "Familias de Licor", adds not even the comma.
TEST_P(ArticleBreaks, ConsumptionDescriptionsOfMissingRows) {
  // The shelf of another company and a group code without a row: a bare "," each.
  data::buffer("ART").set("ESTANTE", Value("E2"));
  data::buffer("ART").set("GRUPO", Value("G9"));
  run("DARA4_DISRMPTOARTCONS", {"missing rows",
                                {{1, "Estantes", "art:estante"}, {2, "Grupos", "Art:grupo"}},
                                "",
                                "art:estante,Art:grupo",
                                "E2G9",
                                ",,"});
}

// The same two entries run under both prefixes: "ART." keeps only the brand and "PORE." only the
// group, so one list yields two different breaks. The SQL column ART.MARCA comes back as the field
// name ART:MARCA. A prefix without its dot, "PORE", also matches, and there the location N1 and
// the group PG1 join as "N1PG1".
TEST_P(ArticleBreaks, StockControl) {
  const std::vector<Entry> both = {{1, "Marca", "ART.MARCA"}, {2, "Grupo", "PORE.GRUPO"}};
  const std::vector<Case> cases = {
      {"article prefix takes the article column", both, "ART.", "ART:MARCA", "Norte", ",Norte"},
      {"process prefix takes the process column, described from its table", both, "PORE.", "PORE:GRUPO", "PG1",
       ",Envasado"},
      {"prefix and column compared upper-cased", {{1, "Marca", "art.marca"}}, "art.", "art:marca", "Norte", ",Norte"},
      {"code, description and presentation never break",
       {{1, "Articulos", "ART.ARTICULO"}, {2, "Descripcion", "ART.DESCRIPCION"},
        {3, "Presentacion", "ART.PRESENTACION"}},
       "ART.", "", "", ""},
      {"shelf and units in the user's warehouse",
       {{1, "Estantes", "ART.ESTANTE"}, {2, "Unidades de Bodega", "ART.UND"}, {3, "Unidades de Empaque", "ART.UND_EPQ"}},
       "ART.", "ART:ESTANTE,ART:UND,ART:UND_EPQ", "E1BOTCJ12", ",Estante Uno,Botellas,Caja x 12"},
      {"article groups break without a description",
       {{1, "Grupo Articulo", "ART.GRUPOART"}, {2, "Marca", "ART.MARCA"}}, "ART.", "ART:GRUPOART,ART:MARCA",
       "RONNorte", ",Norte"},
      {"a process location per company",
       {{1, "Ubicacion", "PORE.UBICACION", 1}, {2, "Grupo", "PORE.GRUPO"}}, "PORE", "PORE:UBICACION,PORE:GRUPO",
       "N1PG1", ",Nave 1,Envasado"},
      {"no column holds the prefix", both, "LIV.", "", "", ""},
  };
  for (const Case& c : cases) run("DARA4_DISRMPTOARTCTL", c);
}

// Repeats each test on every engine the helper returns, with the engine's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, ArticleBreaks, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::stock_control
