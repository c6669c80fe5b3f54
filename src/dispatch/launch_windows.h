#pragma once
// The launch windows of the request documents that select requests by a range of guide numbers
// or of request dates (WinRptGuias, WinRptTornaGuia, and the lists of the next documents): one
// window over a table of data.
#include <functional>
#include <string>
#include <vector>

#include "report_frame/launch_window.h"

namespace dara::dispatch {

// A further mode whose range is of texts, and the picked request's field its entries take back.
struct ModoTexto {
  std::string mode;    // "Distribuidor"
  std::string picked;  // "PAF:IDCONTRATANTE"
};

struct VentanaGuiasDef {
  std::string name;                 // "WinRptGuias": the procedure is "Dara4:WinRptGuias"
  std::string title;                // "Informe Para Nros de Guias"
  std::string mode_by_number;       // the mode whose range is of guide numbers, "Nro de Guia"
  std::string mode_by_date;         // the mode whose range is of request dates, "Fecha"
  std::string picked;               // the picked request's field each guide entry takes back
  std::function<void()> list;       // the selection list of lookups 1 and 2
  std::function<void()> report;     // the report "Reporte" runs
  // The windows over other documents than requests: the tables opened, how a typed number is
  // looked up (the key's fields primed, the entry's value where no value is given) and the rule
  // of the start date (typed: an empty end takes it; or: a zero start clears the end, a typed one
  // never fills it).
  std::vector<std::string> files = {"PAF", "WAD"};
  std::vector<report_frame::KeyField> prime = {{"PAF:CNSPAF"}};
  std::string key = "PAF:PAFLLAVE";
  bool zero_start_clears_end = false;
  std::vector<ModoTexto> more_text_modes = {};  // offered after the date mode, as the first
  int lookups = 2;                               // lookups 1 to n open the list
};

void run_guide_window(const VentanaGuiasDef& def);

}  // namespace dara::dispatch
