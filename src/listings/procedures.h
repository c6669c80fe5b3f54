#pragma once
// The procedures of the master-data listings, one line each: the exported symbol, the folder's
// namespace and the function that runs it. src/frame/procedures.h joins this list with the other
// subsystems' lists.
#define DARA4_LISTINGS_PROCEDURES(X)      \
  X(DARA4_WINRPTAAT, listings, WinRptAAT) \
  X(DARA4_RPTAAT, listings, RptAAT)       \
  X(DARA4_WINRPTBDG, listings, WinRptBDG) \
  X(DARA4_RPTBDG, listings, RptBDG)       \
  X(DARA4_WINRPTCAI, listings, WinRptCAI) \
  X(DARA4_RPTCAI, listings, RptCAI)       \
  X(DARA4_WINRPTETN, listings, WinRptETN) \
  X(DARA4_RPTETN, listings, RptETN)       \
  X(DARA4_WINRPTUNI, listings, WinRptUNI) \
  X(DARA4_RPTUNI, listings, RptUNI)       \
  X(DARA4_WINRPTUNC, listings, WinRptUNC) \
  X(DARA4_RPTUNC, listings, RptUNC)       \
  X(DARA4_WINRPTUEP, listings, WinRptUEP) \
  X(DARA4_RPTUEP, listings, RptUEP)

namespace dara::listings {
#define DARA4_DECLARE_PROCEDURE(symbol, folder, function) void function();
DARA4_LISTINGS_PROCEDURES(DARA4_DECLARE_PROCEDURE)
#undef DARA4_DECLARE_PROCEDURE
}  // namespace dara::listings
