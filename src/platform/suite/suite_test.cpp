// The sibling libraries' services that stand alone: settings, SQL literals, stored variables,
// rights and control rules read from the security tables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/data/database.h"
#include "platform/data/record.h"
#include "platform/data/test_database.h"
#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/suite/gunt/gunt.h"
#include "platform/suite/settings.h"
#include "platform/suite/waf55/waf55.h"
#include "platform/suite/zb55/zb55.h"

namespace dara::suite {
namespace {

namespace fs = std::filesystem;

// The first "printer" sits in another section and must not win although it comes first. The right
// entry has a blank before its key, blanks around its value and a capital that the lookup ignores.
TEST(Settings, EnvironmentOverridesTheFileWhoseSectionAndCaseDoNotMatter) {
  fs::path file = fs::temp_directory_path() / "dara4-settings-test.ini";
  {
    std::ofstream out(file);
    out << "[other]\nprinter = wrong\n[DARA4]\n Printer = Oficina 2 \nOUTBOX=/tmp/box\n";
  }
  set_settings_file(file);
  unsetenv("DARA4_PRINTER");
  EXPECT_EQ(setting("printer"), "Oficina 2");
  EXPECT_EQ(setting_or("missing", "x"), "x");
  setenv("DARA4_PRINTER", "Planta", 1);
  EXPECT_EQ(setting("printer"), "Planta");
  unsetenv("DARA4_PRINTER");
  fs::remove(file);
}

// The file is created empty, so with the variable unset the setting is absent and the path falls
// back to the data folder.
TEST(Settings, TheDailyResultFileIsNamedBySettingOrLivesInTheDataFolder) {
  fs::path file = fs::temp_directory_path() / "dara4-settings-rru.ini";
  { std::ofstream out(file); }
  set_settings_file(file);
  unsetenv("DARA4_RRU");
  EXPECT_EQ(zb55::rru_file(), data_folder() / "RRU.TXT");
  setenv("DARA4_RRU", "/srv/dara4/diario.txt", 1);
  EXPECT_EQ(zb55::rru_file(), fs::path("/srv/dara4/diario.txt"));
  unsetenv("DARA4_RRU");
  fs::remove(file);
}

TEST(Gunt, LiteralsDoubleEveryQuote) {
  EXPECT_EQ(gunt::FNSQLFMT(""), "''");
  EXPECT_EQ(gunt::FNSQLFMT("Rpt:Logo"), "'Rpt:Logo'");
  // The lone quote becomes two and the pair becomes four; the outer quotes stay single.
  EXPECT_EQ(gunt::FNSQLFMT("O'Higgins ''x"), "'O''Higgins ''''x'");
}

class SecurityTables : public data::testing::EngineTest {
 protected:
  void seed() {
    auto& c = data::connection();
    c.execute_script(
        "INSERT INTO WAF_DERECHO (USUARIO, APLICACION, PROCESO, PERMITIDO, A_ADI) VALUES ('ANA', 'DARA4', '*', 1, 1);"
        "INSERT INTO WAF_DERECHO (USUARIO, APLICACION, PROCESO, PERMITIDO) VALUES ('ANA', 'DARA4', 'Dara4:RptBDG', 0);"
        "INSERT INTO WAF_SPR (APLICACION, PROCESO, DEFINIDA) VALUES ('DARA4', 'Dara4:WinRptBDG', '1');"
        "INSERT INTO WAF_SCC (APLICACION, PROCESO, CONTROL, GRUPO, NOEJEC, VER) "
        "VALUES ('DARA4', 'Dara4:WinRptBDG', '?Button2', 'INV', '1', 'd');"
        "INSERT INTO VSV (IDVARIABLE, VALOR) VALUES ('PAF:Ver_Exist', '3')");
  }
};

// WinRptBDG has no row of its own, so the '*' row answers 1; RptBDG has one, and its 0 wins over
// the '*' row. A user without rows gets 0.
TEST_P(SecurityTables, RightsFallBackToTheRowForEveryProcedure) {
  seed();
  EXPECT_EQ(waf55::O_VERIFI("ANA", "DARA4", "Dara4:WinRptBDG"), 1);
  EXPECT_EQ(waf55::O_VERIFI("ana", "DARA4      ", "Dara4:RptBDG"), 0);  // the server's comparison
  EXPECT_EQ(waf55::O_VERIFI("NADIE", "DARA4", "Dara4:WinRptBDG"), 0);
  waf55::load_user_rights("ANA", "DARA4");
  EXPECT_EQ(waf55::WAF_A_ADI.integer(), 1);
  EXPECT_EQ(waf55::WAF_A_MOD.integer(), 0);
}

// The rule for a control is NOEJEC followed by VER, here "1" and "d". Without a row the result is
// blanks of the same width: one for LEERSPR, two for LEERSCC.
TEST_P(SecurityTables, ControlRulesAndDefinitionsComeAsStored) {
  seed();
  EXPECT_EQ(waf55::LEERSPR("DARA4", "Dara4:WinRptBDG"), "1");
  EXPECT_EQ(waf55::LEERSPR("DARA4", "Dara4:WinRptCAI"), " ");
  EXPECT_EQ(waf55::LEERSCC("DARA4", "Dara4:WinRptBDG", "?Button2", "INV"), "1d");
  EXPECT_EQ(waf55::LEERSCC("DARA4", "Dara4:WinRptBDG", "?Button2", "ADM"), "  ");
}

// The first variable is stored as 3, which beats the default passed last; the second has no row,
// so its default 0 comes back.
TEST_P(SecurityTables, StoredVariablesOrTheirDefault) {
  seed();
  EXPECT_EQ(gunt::LEERVSV("PAF:Ver_Exist", 0, "Ver existencias", "Numerica", "0"), "3");
  EXPECT_EQ(gunt::LEERVSV("Dara4:VerTRCP", 0, "Ver prioridades", "Numerica", "0"), "0");
}

TEST(Gunt, CharactersReplacedAndTheConcatenationOperatorAppended) {
  trace::keep_in_memory(true);
  trace::clear();
  EXPECT_EQ(gunt::OCHGCAMPO("ART.GRUPOART", '.', ':'), "ART:GRUPOART");
  EXPECT_EQ(gunt::OCHGCAMPO("SAI.A.B", '.', ':'), "SAI:A:B");
  EXPECT_EQ(gunt::OCHGCAMPO("", '.', ':'), "");
  zb55::GLO_DRIVERPEGAR = "|| ";
  // The stored operator's trailing blank is dropped, and the empty argument adds nothing before
  // it.
  EXPECT_EQ(gunt::ODRIVERPEGAR(""), "||");
  auto calls = trace::events("call");
  // Three replacements and one append, traced in call order, the replacement in an empty text
  // included.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].value("name", ""), "OCHGCAMPO");
  EXPECT_EQ(calls[0]["args"], trace::Event({"ART.GRUPOART", ".", ":"}));
  EXPECT_EQ(calls[0].value("result", ""), "ART:GRUPOART");
  EXPECT_EQ(calls[3].value("name", ""), "ODRIVERPEGAR");
  EXPECT_EQ(calls[3].value("result", ""), "||");
  trace::keep_in_memory(false);
}

// The code-table directory, classifiers' priorities and a navigation type, as a company keeps them.
class CodeTables : public data::testing::EngineTest {
 protected:
  void SetUp() override {
    data::testing::EngineTest::SetUp();
    // A skip in the base SetUp does not leave this one, so without the check the inserts would
    // still run for a skipped engine.
    if (IsSkipped()) return;
    data::connection().execute_script(
        "INSERT INTO DTR (INDICE, NOMBRE, IND_COMPANIA) VALUES ('UBICACION', 'Ubicacion', 0), ('CCOSTO', 'Ccosto', 1);"
        "INSERT INTO TRCP (COMPANIA, INDICE, PRIORIDAD) VALUES ('01', 'UBICACION', 2), ('01', 'CCOSTO', 1), "
        "('01', 'SINTABLA', 3), ('02', 'AREA', 5);"
        "INSERT INTO VSV (IDVARIABLE, VALOR) VALUES ('Tge:PafIDNAVEGACION', 'GUIA'), "
        "('Tge:Largo', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')");
    // Tracing starts after the inserts, and the tests below that count calls rely on the list
    // being empty here.
    trace::keep_in_memory(true);
    trace::clear();
  }
  // Runs after skipped tests too. It turns off the in-memory trace and frees the queue, both of
  // which outlive a test and would otherwise carry over to the next.
  void TearDown() override {
    trace::keep_in_memory(false);
    zb55::GLO_QPOCI.free();
    data::testing::EngineTest::TearDown();
  }
};

TEST_P(CodeTables, TheDirectoryNamesATableAndLeavesItsRow) {
  // A reference to the buffer itself, so each VERDTR call changes what the checks on it read.
  data::Record& dtr = data::buffer("DTR");
  EXPECT_EQ(gunt::VERDTR("CCOSTO", 0), "Ccosto");
  EXPECT_EQ(dtr.integer("IND_COMPANIA"), 1);
  EXPECT_EQ(rt::clip(dtr.text("INDICE")), "CCOSTO");
  EXPECT_EQ(gunt::VERDTR("ubicacion  ", 0), "Ubicacion") << "the server's comparison";
  EXPECT_EQ(dtr.integer("IND_COMPANIA"), 0);
  EXPECT_EQ(gunt::VERDTR("AREA", 0), "");
  EXPECT_EQ(dtr.text("INDICE"), "") << "no row: the buffer is cleared";
  auto calls = trace::events("call");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].value("name", ""), "VERDTR");
  EXPECT_EQ(calls[0]["args"], trace::Event({"CCOSTO", 0}));
  // The "x" would come back only if no result had been traced, so this tells an empty result from
  // an absent one.
  EXPECT_EQ(calls[2].value("result", "x"), "");
}

// The 26 letters stored under Tge:Largo come back as the first 20, A to T; a variable that is not
// stored gives an empty text.
TEST_P(CodeTables, TheNavigationTypeIsTheStoredValueCutTo20) {
  EXPECT_EQ(gunt::VERTGE("Tge:PafIDNAVEGACION"), "GUIA");
  EXPECT_EQ(gunt::VERTGE("Tge:Largo"), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(gunt::VERTGE("Tge:NoGuardado"), "");
  auto calls = trace::events("call");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].value("name", ""), "VERTGE");
  // The trace holds five arguments though the test passes one: the others show up as empty texts
  // and zeros.
  EXPECT_EQ(calls[0]["args"], trace::Event({"Tge:PafIDNAVEGACION", "", "", 0, 0}));
}

TEST_P(CodeTables, PrioritiesOfTheUsersCompanyByTheirTablesNames) {
  zb55::GLO_CIAUSR = "01";
  // An entry from before the call must be gone afterwards; the exact comparison below would show
  // it as an extra one.
  zb55::GLO_QPOCI["CODIGO"] = "left over";
  zb55::GLO_QPOCI.add();
  // Of the four TRCP rows, AREA belongs to company 02 and stays out. The rest come as CCOSTO,
  // SINTABLA, UBICACION, so their priorities read 1, 3, 2: neither the order of insertion nor that
  // of priority.
  gunt::OBSCTREETRCP();
  std::vector<std::pair<std::string, int64_t>> entries;
  for (size_t i = 1; zb55::GLO_QPOCI.get(i); ++i)
    entries.emplace_back(zb55::GLO_QPOCI["CODIGO"].text(), zb55::GLO_QPOCI["PRIORIDAD"].integer());
  // In the order of the ids; a classifier without a code table has no label.
  EXPECT_EQ(entries, (std::vector<std::pair<std::string, int64_t>>{{"Ccosto", 1}, {"", 3}, {"Ubicacion", 2}}));
  auto calls = trace::events("call");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].value("name", ""), "OBSCTREETRCP");
  EXPECT_EQ(calls[0]["result"].size(), 3u);

  // No TRCP row belongs to company 03, so the three entries of the previous call go and none
  // replace them.
  zb55::GLO_CIAUSR = "03";
  gunt::OBSCTREETRCP();
  EXPECT_TRUE(zb55::GLO_QPOCI.empty());
}

// Runs each CodeTables test once for every engine that engines() returns.
INSTANTIATE_TEST_SUITE_P(Engines, CodeTables, data::testing::engines(), data::testing::engine_name);

INSTANTIATE_TEST_SUITE_P(Engines, SecurityTables, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::suite
