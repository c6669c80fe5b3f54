#pragma once
// Every report's layout, for checks that run over all of them (no two controls print over each
// other). Each report file registers its reports once, at load time; a report built over a table
// or a description names the function that gives it, called only when the layouts are asked for:
//
//   const bool registered = report_frame::register_report<RptBDGReport>();
//   const bool registered = report_frame::register_report<Informe, art>();
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/report/layout.h"

namespace dara::report_frame {

struct NamedLayout {
  std::string report;  // "RptBDG"
  report::Layout layout;
};

void add_layout_maker(std::function<NamedLayout()> make);
// The layouts of every registered report, each built by a report object of its own.
std::vector<NamedLayout> report_layouts();

template <typename Report, auto... make_arguments>
bool register_report() {
  add_layout_maker([] {
    // Kept, as the procedure keeps its table: a report may hold its arguments by reference.
    static const auto arguments = std::make_tuple(make_arguments()...);
    return std::apply(
        [](const auto&... a) {
          Report r(a...);
          return NamedLayout{r.frame().name, r.fresh_layout()};
        },
        arguments);
  });
  return true;
}

}  // namespace dara::report_frame
