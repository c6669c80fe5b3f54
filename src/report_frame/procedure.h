#pragma once
// The bodies of the exported procedures: a launch window runs until closed and leaves its
// response; a report runs once.
//
//   void WinRptBDG() { report_frame::run_window<WinRptBDGWindow>(); }
//   void RptBDG() { report_frame::run_report<RptBDGReport>(); }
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

}  // namespace dara::report_frame
