#pragma once
// The procedures of the master-data listings: each a line of the list, its exported symbol and
// the function that runs it. src/frame/procedures.h joins this list with the other subsystems'.
#define DARA4_LISTINGS_PROCEDURES(X)            \
  X(DARA4_WINRPTAAT, dara::listings::WinRptAAT) \
  X(DARA4_RPTAAT, dara::listings::RptAAT)       \
  X(DARA4_WINRPTBDG, dara::listings::WinRptBDG) \
  X(DARA4_RPTBDG, dara::listings::RptBDG)       \
  X(DARA4_WINRPTCAI, dara::listings::WinRptCAI) \
  X(DARA4_RPTCAI, dara::listings::RptCAI)       \
  X(DARA4_WINRPTETN, dara::listings::WinRptETN) \
  X(DARA4_RPTETN, dara::listings::RptETN)       \
  X(DARA4_WINRPTUNI, dara::listings::WinRptUNI) \
  X(DARA4_RPTUNI, dara::listings::RptUNI)       \
  X(DARA4_WINRPTUNC, dara::listings::WinRptUNC) \
  X(DARA4_RPTUNC, dara::listings::RptUNC)       \
  X(DARA4_WINRPTUEP, dara::listings::WinRptUEP) \
  X(DARA4_RPTUEP, dara::listings::RptUEP)

namespace dara::listings {
void WinRptAAT();
void RptAAT();
void WinRptBDG();
void RptBDG();
void WinRptCAI();
void RptCAI();
void WinRptETN();
void RptETN();
void WinRptUNI();
void RptUNI();
void WinRptUNC();
void RptUNC();
void WinRptUEP();
void RptUEP();
}  // namespace dara::listings
