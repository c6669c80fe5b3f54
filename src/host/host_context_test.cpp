// The cash context the host gives a run: the settings' cash box, shift and name, the demo's first
// box without them, and --set over both; a value is taken as typed (a quote, a blank shift).
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/host_testing.h"
#include "platform/suite/zb55/zb55.h"

namespace dara::host {
namespace {

class CashContext : public testing::ProcedureTest {
 protected:
  void TearDown() override {
    for (const char* name : {"DARA4_CAJA", "DARA4_TURNO", "DARA4_NOMCAJA"}) unsetenv(name);
    ProcedureTest::TearDown();
  }
  std::string box() const { return zb55::GLO_CAJA.text() + "|" + zb55::GLO_TURNO.text() + "|" + zb55::GLO_NOMCAJA.text(); }
};

TEST_P(CashContext, SettingsThenSetsDecideTheCashBox) {
  auto run = this->run("WinRptBDG", "close\n");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(box(), "C1|1|CAJA PRINCIPAL") << "the demo's first box";

  setenv("DARA4_CAJA", "C2", 1);
  setenv("DARA4_TURNO", "2", 1);
  setenv("DARA4_NOMCAJA", "CAJA BAR TERRAZA", 1);
  run = this->run("WinRptBDG", "close\n");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(box(), "C2|2|CAJA BAR TERRAZA");

  RunOptions options;
  options.sets = {{"GLO:CAJA", "C'1"}, {"GLO:TURNO", ""}, {"GLO:NOMCAJA", "Caja Añeja"}};
  run = this->run("WinRptBDG", "close\n", options);
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(box(), "C'1||" + cp1252("Caja Añeja"));

  options.sets = {{"GLO:CAJA", "CAJA-DEMASIADO-LARGA"}};
  run = this->run("WinRptBDG", "close\n", options);
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(zb55::GLO_CAJA.text(), "CAJA-DEMASIADO-L") << "sixteen characters";
}

INSTANTIATE_TEST_SUITE_P(Engines, CashContext, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::host
