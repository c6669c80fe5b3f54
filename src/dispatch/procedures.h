#pragma once
// The procedures of the requests and their dispatch documents, one line each: the exported
// symbol, the folder's namespace and the function that runs it. src/frame/procedures.h joins this
// list with the other subsystems' lists.
#define DARA4_DISPATCH_PROCEDURES(X)                \
  X(DARA4_SLCPAF, dispatch, SlcPAF)                 \
  X(DARA4_SLCDISTRIBUIDOR, dispatch, SlcDistribuidor) \
  X(DARA4_WINRPTGUIAS, dispatch, WinRptGuias)       \
  X(DARA4_RPTGUIAS, dispatch, RptGuias)             \
  X(DARA4_WINRPTDESPACHO, dispatch, WinRptDespacho) \
  X(DARA4_RPTDESPACHO, dispatch, RptDespacho)       \
  X(DARA4_WINRPTTORNAGUIA, dispatch, WinRptTornaGuia) \
  X(DARA4_RPTTORNAGUIA, dispatch, RptTornaGuia)     \
  X(DARA4_RPTGUIABLANCO, dispatch, RptGuiaBlanco)   \
  X(DARA4_WINRPTANULADA, dispatch, WinRptAnulada)   \
  X(DARA4_SLCPAFANULA, dispatch, SlcPAFAnula)       \
  X(DARA4_RPTPAFANULA, dispatch, RptPAFAnula)       \
  X(DARA4_WINRPTBRPT, dispatch, WinRptBRPT)         \
  X(DARA4_SLCMVM, dispatch, SlcMVM)                 \
  X(DARA4_RPTBRPT, dispatch, RptBRPT)               \
  X(DARA4_WINRPTPLANILLA, dispatch, WinRptPlanilla) \
  X(DARA4_SLCPLANILLA, dispatch, SlcPlanilla)       \
  X(DARA4_RPTPLANILLA, dispatch, RptPlanilla)       \
  X(DARA4_WINRPTPENDIENT, dispatch, WinRptPendient) \
  X(DARA4_SLCPAFPENDIENT, dispatch, SlcPAFPendient) \
  X(DARA4_RPTPAFPENDIENT, dispatch, RptPAFPendient)

namespace dara::dispatch {
#define DARA4_DECLARE_PROCEDURE(symbol, folder, function) void function();
DARA4_DISPATCH_PROCEDURES(DARA4_DECLARE_PROCEDURE)
#undef DARA4_DECLARE_PROCEDURE
}  // namespace dara::dispatch
