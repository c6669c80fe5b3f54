#include "platform/data/row_spool.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace dara::data {
namespace {

// Many more rows than the blocks kept in memory hold and than one segment of the index takes,
// merged at random as a report merges them, some without a key: what comes back is what a list in
// memory gives.
TEST(RowSpoolTest, GivesBackWhatAListInMemoryHolds) {
  RowSpool spool({1, 3});
  std::vector<std::vector<Value>> model;
  std::map<std::string, size_t> where;
  std::mt19937 random(7);
  for (int line = 0; line < 60000; ++line) {
    const int id = static_cast<int>(random() % 25000);
    std::string key = "K" + std::to_string(id) + std::string(id % 5, '\x1f');
    const double amount = static_cast<double>(random() % 1000) / 8;
    if (auto place = spool.find(key)) {
      ASSERT_TRUE(where.count(key)) << key;
      std::vector<Value>& m = model[where[key]];
      std::vector<Value> c = spool.counters(*place);
      ASSERT_EQ(c, (std::vector<Value>{m[1], m[3]})) << key;
      m[1] = Value(c[0].to_number() + amount);
      m[3] = Value(c[1].to_int() + 1);
      spool.set_counters(*place, {m[1], m[3]});
      continue;
    }
    ASSERT_FALSE(where.count(key)) << key;
    // Every kind of value, texts with any byte and of any length, a null counter.
    std::vector<Value> row{Value(key), Value(amount), Value(std::string(static_cast<size_t>(id % 300), 'x') + '\0' + "y"),
                           id % 3 ? Value(int64_t{id}) : Value(), Value(), Value(""), Value(int64_t{-id} * 1'000'000'007),
                           Value(-0.1 * id)};
    if (id % 7 == 0) {
      // A row without a key, the same as the keyed one: only reading in order gives it.
      model.push_back(row);
      spool.add(row);
    }
    where[key] = model.size();
    model.push_back(row);
    spool.add(key, row);
  }
  ASSERT_EQ(spool.size(), model.size());
  ASSERT_GT(model.size(), 15000u);
  spool.rewind();
  std::vector<Value> row;
  for (const auto& expected : model) {
    ASSERT_TRUE(spool.next(row));
    ASSERT_EQ(row, expected);
    // The kind is kept: an integer stays an integer, a real a real.
    ASSERT_EQ(row[6].is_int(), true);
    ASSERT_EQ(row[1].is_real(), true);
  }
  EXPECT_FALSE(spool.next(row));

  spool.clear();
  EXPECT_EQ(spool.size(), 0u);
  EXPECT_FALSE(spool.find("K1"));
  spool.add("K1", {Value("a"), Value(2.5), Value(), Value(int64_t{3})});
  spool.rewind();
  ASSERT_TRUE(spool.next(row));
  EXPECT_EQ(row, (std::vector<Value>{Value("a"), Value(2.5), Value(), Value(int64_t{3})}));
  EXPECT_FALSE(spool.next(row));
}

TEST(RowSpoolTest, RefusesCountersThatAreNotNumbers) {
  EXPECT_THROW(RowSpool({2, 1}), std::invalid_argument);
  RowSpool spool({1});
  EXPECT_THROW(spool.add("a", {Value("x"), Value("text")}), std::invalid_argument);
  EXPECT_THROW(spool.add("a", {Value("x")}), std::invalid_argument);
  RowSpool::Place place = spool.add("b", {Value("x"), Value(1)});
  EXPECT_THROW(spool.set_counters(place, {Value("text")}), std::invalid_argument);
  EXPECT_THROW(spool.set_counters(place, {}), std::invalid_argument);
  EXPECT_EQ(spool.counters(place), std::vector<Value>{Value(1)});
}

}  // namespace
}  // namespace dara::data
