#pragma once
// The procedures of the inventory movements: the classification window and its query form, the
// break computation, the launch windows and the movements per article, per transaction and per day
// reports.
#define DARA4_MOVEMENTS_PROCEDURES(X)            \
  X(DARA4_WINCLAMVM, movements, winclaMVM)       \
  X(DARA4_FRMQCLMVM, movements, FrmQCLMVM)       \
  X(DARA4_DISRMPTOMVM, movements, DISRMPTOMVM)   \
  X(DARA4_WINRPTMVM, movements, WinRptMVM)       \
  X(DARA4_RPTMVM, movements, RptMVM)             \
  X(DARA4_RPTMVMTRA, movements, RptMVMTRA)       \
  X(DARA4_WINSLCTRA, movements, WinSlcTRA)       \
  X(DARA4_WINRPTMVMDIA, movements, WinRptMVMdia) \
  X(DARA4_RPTMVMDIA, movements, RptMVMdia)

namespace dara::movements {
#define DARA4_DECLARE_PROCEDURE(symbol, folder, function) void function();
DARA4_MOVEMENTS_PROCEDURES(DARA4_DECLARE_PROCEDURE)
#undef DARA4_DECLARE_PROCEDURE
}  // namespace dara::movements
