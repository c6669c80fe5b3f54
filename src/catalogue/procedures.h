#pragma once
// The procedures of the article catalogue: the classification window, its query form, the break
// computation, the catalogue reports and the lot reports with their launch windows.
#define DARA4_CATALOGUE_PROCEDURES(X)                \
  X(DARA4_WINCLAART, catalogue, winclaART)           \
  X(DARA4_FRMQCLART, catalogue, FrmQCLART)           \
  X(DARA4_DISRMPTOART, catalogue, DISRMPTOART)       \
  X(DARA4_RPTART, catalogue, RptART)                 \
  X(DARA4_RPTARTUBICACION, catalogue, RptARTubicacion) \
  X(DARA4_RPTLIPART, catalogue, RptLIPART)           \
  X(DARA4_RPTLIP, catalogue, RptLIP)                 \
  X(DARA4_RPTPOCI, catalogue, RptPOCI)               \
  X(DARA4_WINRPTARTL, catalogue, WinRptARTL)         \
  X(DARA4_RPTARTL, catalogue, RptARTL)               \
  X(DARA4_WINRPTLIV, catalogue, WinRptLIV)           \
  X(DARA4_RPTLIV, catalogue, RptLIV)

namespace dara::catalogue {
#define DARA4_DECLARE_PROCEDURE(symbol, folder, function) void function();
DARA4_CATALOGUE_PROCEDURES(DARA4_DECLARE_PROCEDURE)
#undef DARA4_DECLARE_PROCEDURE
}  // namespace dara::catalogue
