#pragma once
// The procedures of the cash payments, one line each: the exported symbol, the folder's namespace
// and the function that runs it. src/frame/procedures.h joins this list with the other
// subsystems' lists.
#define DARA4_CASH_PROCEDURES(X)      \
  X(DARA4_WINRPTFAF, cash, WinRptFAF) \
  X(DARA4_RPTFAF, cash, RptFAF)

namespace dara::cash {
#define DARA4_DECLARE_PROCEDURE(symbol, folder, function) void function();
DARA4_CASH_PROCEDURES(DARA4_DECLARE_PROCEDURE)
#undef DARA4_DECLARE_PROCEDURE
}  // namespace dara::cash
