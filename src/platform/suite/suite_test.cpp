// The sibling libraries' services that stand alone: settings, SQL literals, stored variables,
// rights and control rules read from the security tables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/data/database.h"
#include "platform/data/test_database.h"
#include "platform/suite/gunt/gunt.h"
#include "platform/suite/settings.h"
#include "platform/suite/waf55/waf55.h"

namespace dara::suite {
namespace {

namespace fs = std::filesystem;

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

TEST(Gunt, LiteralsDoubleEveryQuote) {
  EXPECT_EQ(gunt::FNSQLFMT(""), "''");
  EXPECT_EQ(gunt::FNSQLFMT("Rpt:Logo"), "'Rpt:Logo'");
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

TEST_P(SecurityTables, RightsFallBackToTheRowForEveryProcedure) {
  seed();
  EXPECT_EQ(waf55::O_VERIFI("ANA", "DARA4", "Dara4:WinRptBDG"), 1);
  EXPECT_EQ(waf55::O_VERIFI("ana", "DARA4      ", "Dara4:RptBDG"), 0);  // the server's comparison
  EXPECT_EQ(waf55::O_VERIFI("NADIE", "DARA4", "Dara4:WinRptBDG"), 0);
  waf55::load_user_rights("ANA", "DARA4");
  EXPECT_EQ(waf55::WAF_A_ADI.integer(), 1);
  EXPECT_EQ(waf55::WAF_A_MOD.integer(), 0);
}

TEST_P(SecurityTables, ControlRulesAndDefinitionsComeAsStored) {
  seed();
  EXPECT_EQ(waf55::LEERSPR("DARA4", "Dara4:WinRptBDG"), "1");
  EXPECT_EQ(waf55::LEERSPR("DARA4", "Dara4:WinRptCAI"), " ");
  EXPECT_EQ(waf55::LEERSCC("DARA4", "Dara4:WinRptBDG", "?Button2", "INV"), "1d");
  EXPECT_EQ(waf55::LEERSCC("DARA4", "Dara4:WinRptBDG", "?Button2", "ADM"), "  ");
}

TEST_P(SecurityTables, StoredVariablesOrTheirDefault) {
  seed();
  EXPECT_EQ(gunt::LEERVSV("PAF:Ver_Exist", 0, "Ver existencias", "Numerica", "0"), "3");
  EXPECT_EQ(gunt::LEERVSV("Dara4:VerTRCP", 0, "Ver prioridades", "Numerica", "0"), "0");
}

INSTANTIATE_TEST_SUITE_P(Engines, SecurityTables, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::suite
