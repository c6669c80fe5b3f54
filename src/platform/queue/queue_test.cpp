/*
 * Checks the Queue template through small lists of labelled entries, whose labels joined in order
 * show the resulting sequence at a glance. Positions count from 1, so 0 is free to mean "not
 * found" in find, and a get outside the list gives a null pointer.
 */
#include "platform/queue/queue.h"

#include <string>
#include <tuple>

#include <gtest/gtest.h>

namespace dara {
namespace {

struct Entry {
  int level;
  std::string field;
  std::string label;
};

std::string labels(const Queue<Entry>& q) {
  std::string out;
  for (const Entry& e : q) out += e.label;
  return out;
}

TEST(Queue, PositionsCountFromOne) {
  Queue<Entry> q;
  EXPECT_EQ(q.add({1, "A", "a"}), 1u);
  EXPECT_EQ(q.add({2, "B", "b"}), 2u);
  EXPECT_EQ(q.count(), 2u);
  ASSERT_NE(q.get(2), nullptr);
  EXPECT_EQ(q.get(2)->label, "b");
  EXPECT_EQ(q.get(0), nullptr);
  EXPECT_EQ(q.get(3), nullptr);
  EXPECT_TRUE(q.put(1, {9, "Z", "z"}));
  EXPECT_FALSE(q.put(3, {}));
  EXPECT_EQ(labels(q), "zb");
  EXPECT_TRUE(q.remove(1));
  EXPECT_FALSE(q.remove(5));
  EXPECT_EQ(labels(q), "b");
  q.free();
  EXPECT_TRUE(q.empty());
  EXPECT_EQ(q.get(1), nullptr);
}

// A new entry goes behind those of equal key. After a(2) and b(1) the list is "ba"; c(2) lands
// behind a at 3, d(1) behind b at 2, and e(3) at the end.
TEST(Queue, AddSortedPlacesAfterEqualKeys) {
  Queue<Entry> q;
  auto by_level = [](const Entry& e) { return e.level; };
  q.add_sorted({2, "", "a"}, by_level);
  q.add_sorted({1, "", "b"}, by_level);
  EXPECT_EQ(q.add_sorted({2, "", "c"}, by_level), 3u);
  EXPECT_EQ(q.add_sorted({1, "", "d"}, by_level), 2u);
  q.add_sorted({3, "", "e"}, &Entry::level);
  EXPECT_EQ(labels(q), "bdace");
}

TEST(Queue, FindGivesTheFirstMatch) {
  Queue<Entry> q;
  q.add({1, "ART.GRUPO", "a"});
  q.add({2, "ART.CLASE", "b"});
  q.add({3, "ART.GRUPO", "c"});
  EXPECT_EQ(q.find(&Entry::field, "ART.GRUPO"), 1u);
  EXPECT_EQ(q.find(&Entry::field, std::string("ART.CLASE")), 2u);
  EXPECT_EQ(q.find(&Entry::field, "ART.NADA"), 0u);
  auto key = [](const Entry& e) { return std::tie(e.field, e.level); };
  EXPECT_EQ(q.find(key, std::make_tuple(std::string("ART.GRUPO"), 3)), 3u);
  EXPECT_EQ(q.find_if([](const Entry& e) { return e.level > 1; }), 2u);
}

TEST(Queue, SortIsStableBothWays) {
  Queue<Entry> q;
  q.add({2, "x", "a"});
  q.add({1, "y", "b"});
  q.add({2, "x", "c"});
  q.add({1, "x", "d"});
  q.sort(&Entry::level);
  EXPECT_EQ(labels(q), "bdac");
  q.sort(&Entry::level, true);
  // Descending order is no mere reversal: equal levels keep their order, so "bdac" becomes "acbd",
  // where a reversal would give "cadb".
  EXPECT_EQ(labels(q), "acbd");
  q.sort([](const Entry& e) { return std::tie(e.field, e.level); });
  EXPECT_EQ(labels(q), "dacb");
  q.sort_with([](const Entry& a, const Entry& b) { return a.label > b.label; });
  EXPECT_EQ(labels(q), "dcba");
}

}  // namespace
}  // namespace dara
