/*
 * Checks that a record holds the same values whichever way they get in, and that its shortcuts
 * never show. One table of assignments with their expected results drives both the plain set test
 * and the comparison of assigned, taken and streamed rows. Further tests fill a record by each
 * route and then clear it or restore it by token, which would expose a mark left stale. The rest
 * cover names, SQL parameters, buffers of separate threads and bindings.
 */
#include "platform/data/record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "platform/data/test_database.h"
#include "platform/runtime/datetime.h"

namespace dara::data {
namespace {

// One case: the field, what is assigned to it and what it must hold afterwards.
struct Assignment {
  const char* field;
  Value assigned;
  Value held;
};

// Each line sits at an edge of a conversion. CHICO keeps the low 8 bits (263 - 256 = 7) and CORTO
// the low 16. NOMBRE is 6 bytes wide, so "ab" gains four blanks. FECHA takes "80000" as a day
// number, but "20240230" has eight digits and no such day, hence 0. A new case is picked up by
// both tests that loop over this list.
std::vector<Assignment> assignments() {
  return {
      {"CODIGO", "ABCDEFG", "ABCD"},  // capacity 5 keeps 4 bytes
      {"CODIGO", "ABCDE", "ABCD"},
      {"CODIGO", "ABCD", "ABCD"},
      {"CODIGO", "AB", "AB"},
      {"NOMBRE", "abcdef", "abcdef"},
      {"CODIGO", 12, "12"},
      {"CODIGO", 2.5, "2.5"},
      {"NOMBRE", "ab", "ab    "},  // fixed: blank padded
      {"NOMBRE", "abcdefgh", "abcdef"},
      // A text ends at a NUL, even one that fits its field.
      {"CODIGO", Value(std::string("AB\0C", 4)), "AB"},
      {"NOMBRE", Value(std::string("abc\0ef", 6)), "abc   "},
      {"CHICO", 263, 7},
      {"CHICO", -1, 255},
      {"CORTO", 40000, 40000 - 65536},
      {"LARGO", "123abc", 123},
      {"LARGO", 2.9, 2},
      {"MONTO", "2.5", 2.5},
      {"PRECIO", 3.14159, 3.14},
      {"PRECIO", -2.675001, -2.68},
      {"FECHA", "2024-01-31", static_cast<int64_t>(rt::day_number(2024, 1, 31))},
      {"FECHA", "2024-01-31 10:11:12", static_cast<int64_t>(rt::day_number(2024, 1, 31))},
      {"FECHA", 80000, 80000},
      {"FECHA", "80000", 80000},
      {"FECHA", "2024-02-30", 0},  // a date the calendar does not hold is none, never 2024 days
      {"FECHA", "1700-01-01", 0},  // nor one before its first day
      {"FECHA", "20240230", 0},
      {"FECHA", "31.01.2024", 0},
      {"FECHA", Value(), 0},
      {"HORA", "10:30:00", static_cast<int64_t>(*rt::parse_iso_time("10:30:00"))},
      {"APODO", Value(), ""},
  };
}

TEST(Record, AssignmentCutsAndConvertsToTheFieldsKind) {
  const Table& t = testing::sample_table();
  // One record serves all the cases, so each assignment also has to replace what an earlier case
  // left in the same field.
  Record r(t);
  for (const Assignment& c : assignments()) {
    r.set(c.field, c.assigned);
    EXPECT_EQ(r.get(c.field), c.held) << c.field << " := " << c.assigned.to_text();
  }
}

// Hands `row` to `sink` as a driver does, a text marked plain when it is ASCII without a NUL.
void stream(const std::vector<Value>& row, sql::RowSink& sink) {
  for (size_t i = 0; i < row.size(); ++i) {
    const int column = static_cast<int>(i);
    const Value& v = row[i];
    if (v.is_text()) {
      // The cast matters where char is signed: a byte such as 0xF1 would be negative there, pass
      // as less than 0x80 and be marked plain.
      bool plain = std::all_of(v.text().begin(), v.text().end(), [](char ch) { auto u = static_cast<unsigned char>(ch); return u != 0 && u < 0x80; });
      sink.text(column, v.text(), plain);
    } else if (v.is_int()) {
      sink.integer(column, v.to_int());
    } else if (v.is_real()) {
      sink.real(column, v.to_number());
    } else {
      sink.null(column);
    }
  }
}

// A row taken (its values moved in where they fit), or streamed into the buffer column by column
// over what an earlier row left there, fills the buffer as a row assigned does.
TEST(Record, TakingARowHoldsWhatAssigningItHolds) {
  const Table& t = testing::sample_table();
  for (const Assignment& c : assignments()) {
    // The other fields get "x", which number and date fields must convert and a longer fixed text
    // must pad, so fields that fit and fields that do not meet in one row.
    std::vector<Value> row(t.fields.size(), Value("x"));
    row[static_cast<size_t>(t.field_index(c.field))] = c.assigned;
    Record assigned(t), taken(t), streamed(t);
    assigned.assign_row(row);
    // take_row may swap its argument with the record's old values, so it gets a copy; `row` is
    // streamed further down.
    std::vector<Value> given = row;
    // The row has one value a field, which sends it down the path that swaps the whole row in.
    EXPECT_EQ(taken.take_row(given), t.fields.size());
    RowTarget target;
    target.add(streamed);
    // Every field is first filled from the number 7, so a column that failed to overwrite its
    // field would show up below.
    stream(std::vector<Value>(t.fields.size(), Value(7)), target);
    stream(row, target);
    for (size_t i = 0; i < t.fields.size(); ++i) {
      EXPECT_EQ(taken.get(static_cast<int>(i)), assigned.get(static_cast<int>(i)))
          << t.fields[i].name << " with " << c.field << " := " << c.assigned.to_text();
      EXPECT_EQ(streamed.get(static_cast<int>(i)), assigned.get(static_cast<int>(i)))
          << "streamed: " << t.fields[i].name << " with " << c.field << " := " << c.assigned.to_text();
    }
    // Ties the result to the expected value; the comparisons above would also pass if all three
    // ways were wrong alike.
    EXPECT_EQ(taken.get(c.field), c.held) << c.field;
  }
}

// Columns past a record go to the next one added, and past the last nowhere.
TEST(Record, ARowTargetFillsItsRecordsInColumnOrder) {
  // Two separate records of one table, not the thread's buffer, so that the same field can hold a
  // different value in each.
  Record first(table("BDG")), second(table("BDG"));
  RowTarget target;
  target.add(first);
  target.add(second);
  // One column more than the two records have fields; it must be dropped without harm.
  std::vector<Value> row(static_cast<size_t>(first.size() * 2 + 1), Value("Z"));
  row[0] = Value("01");
  // The second record's field 0 is the column right after the first record's last.
  row[static_cast<size_t>(first.size())] = Value("02");
  stream(row, target);
  EXPECT_EQ(first.text("COMPANIA"), "01");
  EXPECT_EQ(second.text("COMPANIA"), "02");
  EXPECT_EQ(second.text("BODEGA"), "Z");
}

TEST(Record, Windows1252BytesAreKeptAndCutByBytes) {
  Record r(table("BDG"));
  // The literal is split before "a" because a hex escape takes in every hex digit that follows:
  // "\xEDa" would be read as one escape.
  r.set("DESCRIPCION", "Compa\xF1\xED" "a");
  EXPECT_EQ(r.text("DESCRIPCION"), "Compa\xF1\xED" "a");
  // Three bytes go into a field that keeps two; each accented letter counts as one byte.
  r.set("BODEGA", "\xD1\xD1\xD1");
  EXPECT_EQ(r.text("BODEGA"), "\xD1\xD1");
}

TEST(Record, ClearEmptiesEveryKind) {
  Record r(testing::sample_table());
  r.set("CODIGO", "X");
  r.set("NOMBRE", "Y");
  r.set("LARGO", 5);
  r.set("MONTO", 1.5);
  r.set("FECHA", 80000);
  r.clear();
  EXPECT_EQ(r.get("CODIGO"), Value(""));
  // An emptied fixed text is six blanks, its full width, and not an empty text.
  EXPECT_EQ(r.get("NOMBRE"), Value("      "));
  EXPECT_EQ(r.get("LARGO"), Value(0));
  EXPECT_EQ(r.get("MONTO"), Value(0.0));
  EXPECT_EQ(r.get("FECHA"), Value(0));
}

// However the buffer was filled since it was last cleared (clearing twice in a row does nothing
// the second time), clearing it empties every field.
TEST(Record, ClearEmptiesWhateverFilledTheBuffer) {
  const Table& t = testing::sample_table();
  Record blank(t), filled(t);
  filled.set("CODIGO", "X");
  filled.set("LARGO", 5);
  filled.set("MONTO", 1.5);
  filled.set("FECHA", 80000);
  // A copy of the values, already converted to their fields' kinds, so even the routes that
  // convert nothing can use it.
  const std::vector<Value> row = filled.held_values();
  const std::vector<std::pair<const char*, std::function<void(Record&)>>> fills = {
      {"set", [](Record& r) { r.set("LARGO", 5); }},
      {"assign_row", [&](Record& r) { r.assign_row(row); }},
      {"take_row", [&](Record& r) {
         std::vector<Value> given = row;
         r.take_row(given);
       }},
      {"restore", [&](Record& r) { r.restore(row); }},
      {"take_held", [&](Record& r) {
         // take_held swaps vectors, so it gets its own copy and leaves `row` whole for the next
         // route.
         std::vector<Value> given = row;
         r.take_held(given);
       }},
      {"a row target", [&](Record& r) {
         RowTarget target;
         target.add(r);
         stream(row, target);
       }},
  };
  for (const auto& [how, fill] : fills) {
    Record r(t);
    // Puts the record in the state where a further clear returns early; the fill has to end that
    // state.
    r.clear();
    fill(r);
    // Makes sure that the fill put something in; otherwise the check after the clear would prove
    // nothing.
    ASSERT_NE(r.held_values(), blank.held_values()) << how;
    r.clear();
    EXPECT_EQ(r.held_values(), blank.held_values()) << how;
  }
}

// Values put back again by their token give the buffer those values, whatever changed it since the
// last time: a field or many set, a row streamed or taken, a clear, other values put back.
TEST(Record, ValuesPutBackByTheirTokenAreHeldWhateverChangedTheBufferSince) {
  Record filled(table("ART"));
  // Gives the numbers 1 to 7 in turn, so no field is set from 0, which a cleared number field
  // would hold too.
  for (int i = 0; i < filled.size(); ++i) filled.set(i, Value(i % 7 + 1));
  const std::vector<Value> held = filled.held_values();
  // Texts for every field, number fields included. The plain restore puts them in unconverted, so
  // the next restore by token has to replace values of another type.
  const std::vector<Value> other(held.size(), Value("9"));
  const std::vector<std::pair<const char*, std::function<void(Record&)>>> changes = {
      {"nothing", [](Record&) {}},
      {"a field set", [](Record& r) { r.set("DESCRIPCION", "otra"); }},
      {"every field set", [](Record& r) {
         for (int i = 0; i < r.size(); ++i) r.set(i, Value("x"));
       }},
      {"a row streamed", [](Record& r) {
         RowTarget target;
         target.add(r);
         stream({Value("01"), Value("02")}, target);
       }},
      {"a row taken", [&](Record& r) {
         std::vector<Value> row = other;
         r.take_row(row);
       }},
      {"a clear", [](Record& r) { r.clear(); }},
      {"other values put back", [&](Record& r) { r.restore(other); }},
      {"other values put back by another token", [&](Record& r) { r.restore(other, 8); }},
  };
  for (const auto& [what, change] : changes) {
    Record r(table("ART"));
    // The first restore with token 7 copies every field and starts the noting of sets.
    r.restore(held, 7);
    change(r);
    // Only the cases that leave the token standing take the short way here: nothing changed, or a
    // few fields set. A clear, a row or another token forces a full copy, and the result must be
    // the same.
    r.restore(held, 7);
    EXPECT_EQ(r.held_values(), held) << what;
  }
}

TEST(Record, FieldsByNameInAnyCaseOrWithTheLabel) {
  Record r(table("BDG"));
  r.set("bdg:bodega", "B1");
  EXPECT_EQ(r.text("BODEGA"), "B1");
  EXPECT_EQ(r.text("Bdg:Bodega"), "B1");
  EXPECT_THROW(r.get("NOPE"), std::out_of_range);
  // A name carrying another table's label is refused, not looked up by its field part.
  EXPECT_THROW(r.set("CAI:ANO", "2024"), std::out_of_range);
}

TEST(Record, ParametersAreClippedAndDateZeroIsNull) {
  Record r(testing::sample_table());
  // Held as "ab" and four blanks, but sent to the database as "ab".
  r.set("NOMBRE", "ab");
  r.set("FECHA", 0);
  sql::Param nombre = r.param(r.index_of("NOMBRE"));
  EXPECT_EQ(nombre.value, Value("ab"));
  EXPECT_EQ(nombre.type, sql::Type::Text);
  sql::Param fecha = r.param(r.index_of("FECHA"));
  // The zero date turns into a null value while the parameter keeps its Date type.
  EXPECT_TRUE(fecha.value.is_null());
  EXPECT_EQ(fecha.type, sql::Type::Date);
}

TEST(Record, AssignRowFillsByPositionAndDropsExtraColumns) {
  // A table of four text columns (WAD, which this once used, has grown).
  Record r(table("DTX"));
  // Six values for four fields: the number becomes the text "12.5", and the last two are ignored.
  std::vector<Value> row{"T", "K", 12.5, Value(), "extra", 7};
  // An old text that the null in the fourth place has to clear; a null skipped as if absent would
  // leave it there.
  r.set("DESCRIPCION", "old");
  EXPECT_EQ(r.assign_row(row), 4u);
  EXPECT_EQ(r.text("INDICE"), "T");
  EXPECT_EQ(r.text("CODIGO"), "K");
  EXPECT_EQ(r.text("COMPANIA"), "12.5");
  EXPECT_EQ(r.text("DESCRIPCION"), "") << "NULL clears";
}

TEST(Record, EachThreadHasItsOwnBuffers) {
  buffer("BDG").set("BODEGA", "M1");
  // Made on this thread and used on both: it holds the table and index, not a record.
  FieldRef bodega = FieldRef::of("BDG:BODEGA");
  // Plain strings carry the other thread's results out, since its buffers end with it; they are
  // read only after the join.
  std::string seen_by_other, after_other_set;
  std::thread other([&] {
    seen_by_other = bodega.get().to_text();
    bodega.set("T2");
    after_other_set = buffer("bdg").text("BODEGA");
  });
  other.join();
  EXPECT_EQ(seen_by_other, "");
  EXPECT_EQ(after_other_set, "T2");
  // The other thread's "T2" must not have reached this thread's buffer.
  EXPECT_EQ(bodega.get(), Value("M1"));
  // Both spellings have to lead to one and the same object, not to two with equal contents.
  EXPECT_EQ(&buffer("bdg"), &buffer("BDG"));
}

TEST(FieldRef, BindsAsAColumnOfItsSqlName) {
  testing::sample_table();
  EXPECT_FALSE(FieldRef::find("DTST:NOPE"));
  EXPECT_THROW(FieldRef::of("NOPE:X"), std::out_of_range);
  FieldRef apodo = FieldRef::of("dtst:apodo");
  expr::Binding b = apodo.binding();
  EXPECT_EQ(b.kind, expr::Binding::Kind::Column);
  // The SQL name uses the field's column, SOBRENOMBRE, not its name in the record, APODO.
  EXPECT_EQ(b.sql, "DTST.SOBRENOMBRE");
  EXPECT_EQ(b.type, sql::Type::Text);
  // Set after the binding was made, so the next check shows that the binding reads the buffer when
  // called and keeps no earlier value.
  apodo.set("Pepe");
  EXPECT_EQ(b.get(), Value("Pepe"));
  EXPECT_EQ(FieldRef::of("CAI:F_FIN").binding().type, sql::Type::Date);
}

}  // namespace
}  // namespace dara::data
