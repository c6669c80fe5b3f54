// The request lists' own rules: which requests they keep, which order a tab gives and where the
// step locator moves.
#include "dispatch/selection_list.h"

#include <gtest/gtest.h>

#include "platform/data/record.h"

namespace dara::dispatch {
namespace {

TEST(RequestList, KeepsOnlyRequestsOfTheUsersStoreThatAreNotCancelled) {
  zb55::GLO_CIAUSR = "01";
  zb55::GLO_BODEGA = "01";
  struct Case {
    const char *company, *warehouse, *state;
    bool kept;
  };
  // Company and warehouse are compared as text, so "1" does not match "01" in the last two rows.
  // Only state "3" excludes a request; an empty state is kept.
  const Case cases[] = {
      {"01", "01", "1", true},  {"01", "01", "2", true},  {"01", "01", "4", true}, {"01", "01", "5", true},
      {"01", "01", "", true},   {"01", "01", "3", false}, {"01", "02", "1", false}, {"02", "01", "1", false},
      {"1", "01", "1", false},  {"01", "1", "1", false},
  };
  data::Record& paf = data::buffer("PAF");
  for (const Case& c : cases) {
    paf.clear();
    paf.set("COMPANIA", Value(c.company));
    paf.set("BODEGA", Value(c.warehouse));
    paf.set("TRAMITE", Value(c.state));
    EXPECT_EQ(request_listed(), c.kept) << c.company << "/" << c.warehouse << " state " << c.state;
  }
  // Trailing blanks do not count.
  zb55::GLO_CIAUSR = "01 ";
  // The global now holds "01 " against "01" in the buffer; request_listed clips both sides, so
  // they match.
  paf.clear();
  paf.set("COMPANIA", Value("01"));
  paf.set("BODEGA", Value("01"));
  paf.set("TRAMITE", Value("1"));
  EXPECT_TRUE(request_listed());
  // Puts back the company without its blank, so that no later test starts from "01 ".
  zb55::GLO_CIAUSR = "01";
}

TEST(RequestList, TabsGiveTheirSortOrders) {
  EXPECT_EQ(order_of_tab(1), 3);
  EXPECT_EQ(order_of_tab(2), 1);
  EXPECT_EQ(order_of_tab(3), 2);
  EXPECT_EQ(order_of_tab(4), 3);
  EXPECT_EQ(order_of_tab(0), 3);
}

TEST(RequestList, TheLocatorMovesToTheFirstRowBeginningWithTheTextOrTheNextAfterIt) {
  const std::vector<std::string> fields{"01", "01", "02", "CIA", "COSTA", "ZETA"};
  // Rows 1 to 3 all begin with "0"; the scan stops at the first of them.
  EXPECT_EQ(locate_row(fields, "0"), 1);
  EXPECT_EQ(locate_row(fields, "02"), 3);
  // The typed text is upper-cased first: "01" and "02" sort before "C", so "CIA" in row 4 is the
  // first match.
  EXPECT_EQ(locate_row(fields, "c"), 4);
  EXPECT_EQ(locate_row(fields, "CO"), 5);
  EXPECT_EQ(locate_row(fields, "D"), 6) << "none begins with D: the next row after it";
  EXPECT_EQ(locate_row(fields, "ZZ"), 0) << "every row is before it";
  EXPECT_EQ(locate_row({}, "A"), 0);
}

}  // namespace
}  // namespace dara::dispatch
