// A date typed that the entry's picture cannot read, in a launch window of the library: the person
// is told, the day is not taken, and the window goes on as if nothing had been typed.
#include <gtest/gtest.h>

#include "host/host_testing.h"

namespace dara::frame {
namespace {

class RefusedTyping : public host::testing::ProcedureTest {};

TEST_P(RefusedTyping, AnUnreadableDayIsToldAndNotTaken) {
  auto run = this->run("WinRptMVMdia",
                       "set ?GLO:F_INICIAL 32.13.2024\nset ?GLO:F_FINAL 31.03.2024\naccept ?BUTTON1\nclose\n");
  EXPECT_EQ(run.status, 0) << run.error;
  auto messages = run.events("message");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].value("text", ""),
            "\"32.13.2024\" no es una fecha v\u00e1lida\nNo se tom\u00f3 el valor: corrija lo escrito.");
  EXPECT_EQ(messages[0].value("caption", ""), "Informe de Movimiento Diario de Inventarios");
  EXPECT_EQ(messages[0].value("icon", ""), "exclamation");
  // The first day stayed empty, so "Reporte" refuses as for a day never typed.
  EXPECT_EQ(messages[1].value("text", ""), "Debe Indicar Campos de Pantalla ");
  EXPECT_TRUE(run.events("preview.open").empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, RefusedTyping, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::frame
