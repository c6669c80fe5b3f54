// Every report's layout, band by band: no two controls that print on one line print over each
// other at the widest texts their pictures can give, no label is wider than its box and no figure
// is cut by it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "frame/procedures.h"
#include "platform/report/layout_check.h"
#include "report_frame/layouts.h"

namespace dara::report_frame {
namespace {

TEST(ReportLayouts, NoControlPrintsOverAnother) {
  const std::vector<NamedLayout> layouts = report_layouts();
  std::set<std::string> names;
  for (const NamedLayout& l : layouts) names.insert(l.report);
  EXPECT_EQ(names.size(), layouts.size());
  // Every report among the library's procedures is there, once.
#define DARA4_NAME(symbol, folder, function) #function,
  for (std::string procedure : {DARA4_PROCEDURE_LIST(DARA4_NAME)}) {
    if (procedure.starts_with("Rpt")) {
      EXPECT_TRUE(names.count(procedure)) << procedure;
    }
  }
#undef DARA4_NAME
  for (const NamedLayout& l : layouts)
    for (const std::string& fault : report::layout_faults(l.layout)) ADD_FAILURE() << l.report << ": " << fault;
}

}  // namespace
}  // namespace dara::report_frame
