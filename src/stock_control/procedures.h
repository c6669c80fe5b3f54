#pragma once
// The procedures of consumption and stock control: the consumption and stock-control
// classification windows and query forms, their break computations and reports.
#define DARA4_STOCK_CONTROL_PROCEDURES(X)                  \
  X(DARA4_DISRMPTOARTCONS, stock_control, DISRMPTOARTCONS) \
  X(DARA4_DISRMPTOARTCTL, stock_control, DISRMPTOARTCTL)   \
  X(DARA4_WINCLAARTCONSUMOS, stock_control, WinclaArtConsumos) \
  X(DARA4_FRMQCLARTCONS, stock_control, FrmQCLARTCons)     \
  X(DARA4_RPTARTCONSUMOS, stock_control, RptArtConsumos)   \
  X(DARA4_RPTARTM, stock_control, RptARTm)   \
  X(DARA4_WINCLAARTCTL, stock_control, winclaARTctl)       \
  X(DARA4_FRMQCLARTCTL, stock_control, FrmQCLARTctl)       \
  X(DARA4_RPTARTCTLPP, stock_control, RptARTctlpp)         \
  X(DARA4_RPTARTCTLSM, stock_control, RptARTctlsm)

namespace dara::stock_control {
#define DARA4_DECLARE_PROCEDURE(symbol, folder, function) void function();
DARA4_STOCK_CONTROL_PROCEDURES(DARA4_DECLARE_PROCEDURE)
#undef DARA4_DECLARE_PROCEDURE
}  // namespace dara::stock_control
