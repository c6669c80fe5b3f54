// The field and lookup helpers that reports use on every row, on each engine over the demo data:
// a field found once reads as Record::text and clipped_view do, and a related row whose key was
// found once leaves the buffer as fetch_or_clear does, whatever the buffer held before.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/demo.h"
#include "platform/classes/report_manager.h"
#include "platform/data/database.h"
#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/data/test_database.h"
#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/sql/sql.h"
#include "report_frame/fields.h"
#include "report_frame/kept_rows.h"

namespace dara::report_frame {
namespace {

class RowHelpers : public data::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    host::create_demo_database(database().url(), 1);
  }
  void TearDown() override {
    data::reset_thread();
    EngineTest::TearDown();
  }

  // The first row of `query`.
  static std::vector<Value> first_row(const std::string& query) {
    auto cursor = data::connection().query(query);
    std::vector<Value> row;
    EXPECT_TRUE(cursor->next(row)) << query;
    return row;
  }
};

TEST(BufferField, ReadsAsTheBufferHoldsIt) {
  data::Record& cai = data::buffer("CAI");
  for (std::string_view description : {"Enero 2024     ", "", "   "}) {
    cai.set("DESCRIPCION", Value(std::string(description)));
    cai.set("F_INI", Value(int64_t{81234}));
    for (const char* name : {"CAI:DESCRIPCION", "CAI:F_INI", "CAI:ANO"}) {
      BufferField field(name);
      std::string text = cai.text(std::string_view(name).substr(4));
      EXPECT_EQ(field.whole_view(), text) << name;
      EXPECT_EQ(field.clipped_view(), rt::clip(text)) << name;
      EXPECT_EQ(field.clipped_view(), clipped_view(name)) << name;
      EXPECT_EQ(field.text(), rt::clip(text)) << name;
    }
  }
  EXPECT_EQ(clip_view("ab  c  "), "ab  c");
  EXPECT_EQ(clip_view("   "), "");
  data::reset_thread();
}

// The keyed store under both: a key is its values with their types, the oldest key goes first
// once the store is full, and a buffer put back twice over has every field back as kept, the
// fields set between included.
TEST(KeptFetches, KeysByTypedValuesForgetsTheOldestAndPutsBackWhole) {
  data::Record& uni = data::buffer("UNI");
  const int description = uni.index_of("DESCRIPCION");
  const Value int_one(int64_t{1}), text_one("1"), real_one(1.0), text_two("2");
  auto key = [](const Value& v) { return std::vector<const Value*>{&v}; };
  KeptFetches kept(2);
  uni.clear();
  uni.set(description, Value("uno"));
  ASSERT_FALSE(kept.put_back(key(int_one), uni));
  kept.keep(uni, true);
  const std::vector<Value> one = uni.held_values();
  for (const Value* other : {&text_one, &real_one}) EXPECT_FALSE(kept.put_back(key(*other), uni)) << other->to_text();
  for (int i = 0; i < 2; ++i) {
    uni.set(description, Value("cambiada"));
    EXPECT_EQ(kept.put_back(key(int_one), uni), std::optional<bool>(true));
    EXPECT_EQ(uni.held_values(), one);
  }
  ASSERT_FALSE(kept.put_back(key(text_two), uni));
  kept.keep(uni, false);
  EXPECT_EQ(kept.put_back(key(text_two), uni), std::optional<bool>(false));
  EXPECT_EQ(uni.held_values(), data::Record(uni.table()).held_values()) << "a key that found none clears the buffer";
  ASSERT_FALSE(kept.put_back(key(text_one), uni));
  kept.keep(uni, false);
  EXPECT_FALSE(kept.put_back(key(int_one), uni)) << "the oldest of three keys over two";
  EXPECT_TRUE(kept.put_back(key(text_two), uni));
}

TEST_P(RowHelpers, ARelatedRowLeavesTheBufferAsFetchOrClearDoes) {
  std::vector<Value> unit = first_row("SELECT COMPANIA, BODEGA, UND FROM UNI ORDER BY COMPANIA, BODEGA, UND");
  std::vector<Value> other = first_row("SELECT COMPANIA, BODEGA, UND FROM UNI ORDER BY COMPANIA DESC, BODEGA DESC, UND DESC");
  ASSERT_EQ(unit.size(), 3u);
  data::File& uni = data::file("UNI");
  ASSERT_EQ(uni.open(), NivelBenigno);
  RelatedRow fetch("UNI", "UNI:UNILLAVE", {"COMPANIA", "BODEGA", "UND"});
  // A key given in part is primed over a cleared buffer, not over the row before.
  RelatedRow part("UNI", "UNI:UNILLAVE", {"COMPANIA", "UND"});
  struct Case {
    const char* what;
    std::vector<Value> before;  // the key of the row the buffer holds first
    std::vector<Value> key;
  };
  const std::vector<Case> cases = {
      {"a unit over another", other, unit},
      {"a missing unit over a found one", unit, {unit[0], unit[1], Value("ZZZZ")}},
      {"a unit over a missing one", {unit[0], unit[1], Value("ZZZZ")}, unit},
      {"a longer code cut to the field", other, {unit[0], unit[1], Value(unit[2].to_text() + "XYZ")}},
  };
  for (const Case& c : cases) {
    auto expected_after = [&](bool keyed) {
      fetch_or_clear("UNI", "UNI:UNILLAVE", {{"COMPANIA", c.before[0]}, {"BODEGA", c.before[1]}, {"UND", c.before[2]}});
      if (keyed) fetch.fetch_or_clear(c.key[0], c.key[1], c.key[2]);
      else fetch_or_clear("UNI", "UNI:UNILLAVE", {{"COMPANIA", c.key[0]}, {"BODEGA", c.key[1]}, {"UND", c.key[2]}});
      return uni.record().held_values();
    };
    std::vector<Value> plain = expected_after(false);
    EXPECT_EQ(expected_after(true), plain) << c.what;
    auto part_after = [&](bool related) {
      fetch_or_clear("UNI", "UNI:UNILLAVE", {{"COMPANIA", c.before[0]}, {"BODEGA", c.before[1]}, {"UND", c.before[2]}});
      if (related) part.fetch_or_clear({c.key[0], c.key[2]});
      else fetch_or_clear("UNI", "UNI:UNILLAVE", {{"COMPANIA", c.key[0]}, {"UND", c.key[2]}});
      return uni.record().held_values();
    };
    plain = part_after(false);
    EXPECT_EQ(part_after(true), plain) << c.what << ", the key in part";
  }
  // Primed from the fields of another row, by position.
  data::Record& unc = data::buffer("UNC");
  unc.set("COMPANIA", unit[0]);
  unc.set("BODEGA", unit[1]);
  unc.set("UND", unit[2]);
  fetch.fetch_from(unc, {unc.index_of("COMPANIA"), unc.index_of("BODEGA"), unc.index_of("UND")});
  EXPECT_EQ(rt::clip(uni.record().text("UND")), rt::clip(unit[2].to_text()));
  EXPECT_FALSE(rt::clip(uni.record().text("DESCRIPCION")).empty());

  // A fetch the database cannot answer (the file closed) fails the report, the buffer cleared but
  // for the key, as fetch_or_clear leaves it.
  ASSERT_EQ(uni.close(), NivelBenigno);
  EXPECT_THROW(fetch.fetch_or_clear(unit[0], unit[1], unit[2]), classes::ReportFailure);
  std::vector<Value> keyed = uni.record().held_values();
  EXPECT_THROW(fetch_or_clear("UNI", "UNI:UNILLAVE", {{"COMPANIA", unit[0]}, {"BODEGA", unit[1]}, {"UND", unit[2]}}),
               classes::ReportFailure);
  EXPECT_EQ(keyed, uni.record().held_values());
  EXPECT_EQ(rt::clip(uni.record().text("UND")), rt::clip(unit[2].to_text()));
}

// A fetch kept for rows in the related key's order: the key of the fetch before is not asked again
// while nothing is written and the buffer holds what it left; a run traced without its values
// asks every time.
TEST_P(RowHelpers, AKeptFetchAsksAgainOnlyWhatMayHaveChanged) {
  std::vector<Value> unit = first_row("SELECT COMPANIA, BODEGA, UND FROM UNI ORDER BY COMPANIA, BODEGA, UND");
  data::File& uni = data::file("UNI");
  ASSERT_EQ(uni.open(), NivelBenigno);
  RelatedRow fetch("UNI", "UNI:UNILLAVE", {"COMPANIA", "BODEGA", "UND"}, RelatedRow::Repeats::kept);
  const Value missing("ZZZZ");
  trace::keep_in_memory(true);
  struct Step {
    const char* what;
    bool values_traced;
    std::function<void()> before;  // what happens between the two fetches
    const Value* und;
    bool asked_again;
  };
  const std::vector<Step> steps = {
      {"the same unit", true, [] {}, &unit[2], false},
      {"the same missing unit", true, [] {}, &missing, false},
      {"the buffer changed", true, [] { data::buffer("UNI").set("DESCRIPCION", Value("otra")); }, &unit[2], true},
      {"a write", true, [] { data::connection().execute("UPDATE UNI SET DESCRIPCION = DESCRIPCION WHERE 1 = 0"); },
       &unit[2], true},
      {"traced without values", false, [] {}, &unit[2], true},
  };
  for (const Step& s : steps) {
    sql::set_trace_values(s.values_traced);
    fetch.fetch_or_clear(unit[0], unit[1], *s.und);
    std::vector<Value> first = uni.record().held_values();
    s.before();
    trace::clear();
    fetch.fetch_or_clear(unit[0], unit[1], *s.und);
    EXPECT_EQ(!trace::events("sql").empty(), s.asked_again) << s.what;
    EXPECT_EQ(uni.record().held_values(), first) << s.what;
  }
  sql::set_trace_values(false);
  trace::keep_in_memory(false);
  trace::clear();
}

// A fetch kept for a few keys that alternate: each of the last few is answered by putting back
// what its fetch left, whatever the buffer held since, while nothing is written; a key pushed out
// by newer ones, a write or a run traced without its values asks again.
TEST_P(RowHelpers, AFetchKeptForAFewKeysPutsBackWhatItLeft) {
  std::vector<Value> unit = first_row("SELECT COMPANIA, BODEGA, UND FROM UNI ORDER BY COMPANIA, BODEGA, UND");
  std::vector<Value> other = first_row("SELECT COMPANIA, BODEGA, UND FROM UNI ORDER BY COMPANIA, BODEGA, UND DESC");
  ASSERT_NE(unit[2], other[2]);
  data::File& uni = data::file("UNI");
  ASSERT_EQ(uni.open(), NivelBenigno);
  const Value missing("ZZZZ");
  auto plain = [&](const Value& und) {
    fetch_or_clear("UNI", "UNI:UNILLAVE", {{"COMPANIA", unit[0]}, {"BODEGA", unit[1]}, {"UND", und}});
    return uni.record().held_values();
  };
  const std::vector<Value> found = plain(unit[2]);
  const std::vector<Value> none = plain(missing);
  ASSERT_NE(found, none);
  RelatedRow fetch("UNI", "UNI:UNILLAVE", {"COMPANIA", "BODEGA", "UND"}, RelatedRow::Repeats::kept_few);
  trace::keep_in_memory(true);
  struct Step {
    const char* what;
    bool values_traced;
    std::function<void()> before;  // what happens between the fetches of three keys and this one
    const Value* und;
    bool asked_again;
  };
  const std::vector<Step> steps = {
      {"the first of three", true, [] {}, &unit[2], false},
      {"a missing unit", true, [] {}, &missing, false},
      {"the buffer changed", true, [] { data::buffer("UNI").set("DESCRIPCION", Value("otra")); }, &unit[2], false},
      {"pushed out by newer keys", true,
       [&] {
         for (int i = 0; i < 8; ++i) fetch.fetch_or_clear(unit[0], unit[1], Value("Z" + std::to_string(i)));
       },
       &unit[2], true},
      {"a write", true, [] { data::connection().execute("UPDATE UNI SET DESCRIPCION = DESCRIPCION WHERE 1 = 0"); },
       &unit[2], true},
      {"traced without values", false, [] {}, &unit[2], true},
  };
  for (const Step& s : steps) {
    sql::set_trace_values(s.values_traced);
    for (const Value* und : std::initializer_list<const Value*>{&unit[2], &missing, &other[2]})
      fetch.fetch_or_clear(unit[0], unit[1], *und);
    s.before();
    trace::clear();
    fetch.fetch_or_clear(unit[0], unit[1], *s.und);
    EXPECT_EQ(!trace::events("sql").empty(), s.asked_again) << s.what;
    EXPECT_EQ(uni.record().held_values(), s.und == &missing ? none : found) << s.what;
  }
  sql::set_trace_values(false);
  trace::keep_in_memory(false);
  trace::clear();
}

// A reference row kept by its key, primed from another row's fields: the same key as given by
// value, so the same row kept.
TEST_P(RowHelpers, AKeptRowPrimedFromAnotherRowIsTheOneOfItsValues) {
  std::vector<Value> warehouse = first_row("SELECT COMPANIA, BODEGA FROM BDG ORDER BY COMPANIA, BODEGA");
  data::File& bdg = data::file("BDG");
  ASSERT_EQ(bdg.open(), NivelBenigno);
  KeptRows kept("BDG", "BDG:BDGLLAVE", {"COMPANIA", "BODEGA"});
  ASSERT_EQ(kept.read({warehouse[0], warehouse[1]}), data::Read::Row);
  std::vector<Value> by_value = bdg.record().held_values();
  data::Record& etn = data::buffer("ETN");
  etn.set("COMPANIA", warehouse[0]);
  etn.set("BODEGA", warehouse[1]);
  const std::vector<int> from = {etn.index_of("COMPANIA"), etn.index_of("BODEGA")};
  bdg.clear();
  // Closed, the file fails every fetch: the row read is the one kept for those values.
  ASSERT_EQ(bdg.close(), NivelBenigno);
  EXPECT_TRUE(kept.fetch_from(etn, from));
  EXPECT_EQ(bdg.record().held_values(), by_value);
  etn.set("BODEGA", Value("ZZ"));
  EXPECT_THROW(kept.fetch_from(etn, from), classes::ReportFailure) << "a key not kept goes to the file";
  EXPECT_THROW(static_cast<void>(kept.read_from(bdg.record(), {0, 1})), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(Engines, RowHelpers, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::report_frame
