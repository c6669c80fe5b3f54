#pragma once
// The procedures of the issues and stock analysis: the classification window, its query form,
// the break computation and the four balance reports.
#define DARA4_ISSUES_PROCEDURES(X)           \
  X(DARA4_WINCLASAI, issues, winclaSAI)      \
  X(DARA4_FRMQCLSAI, issues, FrmQCLSAI)      \
  X(DARA4_DISRMPTOSAI, issues, DISRMPTOSAI)  \
  X(DARA4_RPTSAIART, issues, RptSaiART)      \
  X(DARA4_RPTSAIARTR, issues, RptSaiARTr)    \
  X(DARA4_RPTSAIBDG, issues, RptSaiBDG)      \
  X(DARA4_RPTSAIBDGR, issues, RptSaiBDGr)

namespace dara::issues {
#define DARA4_DECLARE_PROCEDURE(symbol, folder, function) void function();
DARA4_ISSUES_PROCEDURES(DARA4_DECLARE_PROCEDURE)
#undef DARA4_DECLARE_PROCEDURE
}  // namespace dara::issues
