#pragma once
// What the output tests share: the warehouse listing's base script and a fixture free of the
// machine's own mail and printer settings.
#include <optional>
#include <string>

#include "platform/classes/printer.h"
#include "host/host_testing.h"
#include "platform/runtime/text.h"
#include "platform/suite/waf55/waf55.h"

namespace dara::listings::testing {

using host::testing::output_of;
using host::testing::ScopedEnv;
using host::testing::write_executable;

// The warehouse listing of every warehouse, summarised (two pages), sent to `output`, then the
// preview lines given.
inline std::string every_warehouse(const std::string& output, const std::string& preview = "preview close\n") {
  return "accept ?Button2\noutput " + output + "\n" + preview + "close\n";
}

// A run's output test: no mail server, outbox or printer from the machine's own settings, and
// the printer as a fresh process has it ("Recepcion").
class OutputTest : public host::testing::ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    if (IsSkipped()) return;
    classes::reset_printer();
    waf55::WAF_SAVPRINTER = "";
  }

  ScopedEnv printer_{"DARA4_PRINTER", "Recepcion"};
  ScopedEnv smtp_url_{"DARA4_SMTP_URL", std::nullopt};
  ScopedEnv smtp_user_{"DARA4_SMTP_USER", std::nullopt};
  ScopedEnv smtp_password_{"DARA4_SMTP_PASSWORD", std::nullopt};
  ScopedEnv outbox_{"DARA4_OUTBOX", std::nullopt};
};

}  // namespace dara::listings::testing
