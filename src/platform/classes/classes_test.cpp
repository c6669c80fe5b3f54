// The INI manager, the error manager, the printer's default and the translator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/classes/error_manager.h"
#include "platform/classes/ini_manager.h"
#include "platform/classes/printer.h"
#include "platform/classes/translator.h"
#include "platform/runtime/trace.h"
#include "platform/window/script.h"

namespace dara::classes {
namespace {

namespace fs = std::filesystem;

TEST(IniManager, PositionsSurviveInTheFileUnderTheProcedureName) {
  fs::path folder = fs::temp_directory_path() / ("dara4-ini-" + std::to_string(::getpid()));
  IniManager ini;
  ini.init((folder / "sub" / "DARA4.INI").string());
  EXPECT_FALSE(ini.fetch_position("Dara4:WinRptBDG"));
  ini.update_position("Dara4:WinRptBDG", {10, 20, 400, 300});
  ini.update_position("Dara4:RptBDG", {1, 2, 3, 4});
  ini.update("Dara4:WinRptBDG", "Maximizada", "0");

  IniManager again;  // another run reads the same file
  again.init((folder / "sub" / "DARA4.INI").string());
  EXPECT_EQ(again.fetch_position("Dara4:WinRptBDG"), (WindowPosition{10, 20, 400, 300}));
  EXPECT_EQ(again.fetch_position("Dara4:RptBDG"), (WindowPosition{1, 2, 3, 4}));
  EXPECT_EQ(again.fetch("Dara4:WinRptBDG", "Maximizada"), "0");
  fs::remove_all(folder);
}

TEST(IniManager, ABareFileNameLivesInTheConfigurationFolder) {
  setenv("XDG_CONFIG_HOME", "/tmp/dara4-config-test", 1);
  IniManager ini;
  ini.init("DARA4.INI");
  EXPECT_EQ(ini.path(), fs::path("/tmp/dara4-config-test/dara4/DARA4.INI"));
}

TEST(ErrorManager, NumberedMessageShowsAsAMessageBoxNamingTheProcedure) {
  trace::keep_in_memory(true);
  trace::clear();
  window::script().load("");
  ErrorManager e;
  e.set_procedure_name("Dara4:RptBDG");
  e.throw_message(43, "unexpected ')' at 5");
  auto boxes = trace::events("message");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].value("text", "").find("unexpected ')' at 5"), std::string::npos);
  EXPECT_EQ(boxes[0].value("caption", ""), "Dara4:RptBDG");
  trace::keep_in_memory(false);
}

TEST(Printer, TakesTheHostsDefaultUntilAReportSetsIt) {
  trace::keep_in_memory(true);
  reset_printer();
  set_default_printer("Recepcion");
  EXPECT_EQ(printer().device, "Recepcion") << "a printer no report has set follows the host";
  set_printer_copies(2);
  set_printer_device("Oficina");
  set_default_printer("Bodega");
  EXPECT_EQ(printer().device, "Oficina") << "what a report set stays for the process";
  EXPECT_EQ(printer().copies, 2);
  reset_printer();
  EXPECT_EQ(printer().device, "Bodega");
  EXPECT_EQ(printer().copies, 1);
  EXPECT_FALSE(printer().to_file);
  set_default_printer("");
  EXPECT_EQ(printer().device, "") << "empty: the system's default queue";
  trace::keep_in_memory(false);
  trace::clear();
}

TEST(Translator, UnknownTextsShowAsTheyAre) {
  Translator t;
  t.add_translation("Cancel", "Cancelar");
  EXPECT_EQ(t.translate("Cancel"), "Cancelar");
  EXPECT_EQ(t.translate("Reporte"), "Reporte");
  FuzzyMatcher f;
  f.set_option(FuzzyMatcher::IgnoreCase, 1);
  EXPECT_EQ(f.match("Bodega Central", "central"), 100);
  EXPECT_LT(f.match("Bodega Central", "xyz"), 100);
}

}  // namespace
}  // namespace dara::classes
