#pragma once
// The bodies of the exported procedures: a launch window runs until closed and leaves its
// response; a report runs once.
//
//   void WinRptBDG() { report_frame::run_window<WinRptBDGWindow>(); }
//   void RptBDG() { report_frame::run_report<RptBDGReport>(); }
//
// and for a family of reports that differ only in data, run_table_report below.
#include "platform/window/request.h"

namespace dara::report_frame {

template <typename Window, typename... Args>
void run_window(Args&&... args) {
  Window w(static_cast<Args&&>(args)...);
  window::global_response() = w.run();
}

template <typename Report, typename... Args>
void run_report(Args&&... args) {
  Report r(static_cast<Args&&>(args)...);
  r.execute();
}

// A report of a family that is one engine over tables of data: the table is built once, on the
// first run, and the engine runs over it.
//
//   void RptSaiART() { report_frame::run_table_report<Informe, art>(); }
template <typename Report, auto make_table>
void run_table_report() {
  static const auto table = make_table();
  run_report<Report>(table);
}

}  // namespace dara::report_frame
