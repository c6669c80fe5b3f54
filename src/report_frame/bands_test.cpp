// The columns reports are written in and the page heading made of pieces: what a column shows
// and how a delimited line is joined, and a heading's order and places.
#include "report_frame/bands.h"

#include <gtest/gtest.h>

#include "platform/report/held_value.h"
#include "platform/runtime/variable.h"
#include "report_frame/fields.h"
#include "report_frame/page_heading.h"

namespace dara::report_frame {
namespace {

TEST(Columns, ValueComesFromItsFunctionVariableOrNameInThatOrder) {
  CStringVar variable("LOC:PRUEBA", 10);
  variable = "  var  ";
  Names names{{"LOC:X", [] { return Value(2.5); }}};
  struct Case {
    Column column;
    std::string closed, open;
  };
  // A column with a picture is formatted whole; without one, clipped; a name the report gives
  // wins over a field of that name; a function over a variable.
  for (const Case& c : {
           Case{{"LOC:X", "@n6.2"}, "  2.50|", "  2.50"},
           Case{{"LOC:X"}, "2.5|", "2.5"},
           Case{{.variable = &variable}, "  var|", "  var"},
           Case{{.picture = "@s3", .variable = &variable}, "  v|", "  v"},
           Case{{"LOC:X", "", {}, "", &variable, [] { return Value("own "); }}, "own|", "own"},
           // A separator or line end inside a value cannot add a column or a record.
           Case{{.value = [] { return Value("a|b\r\nc"); }}, "a b  c|", "a b  c"},
       }) {
    EXPECT_EQ(delimited_line({c.column}, &names), c.closed);
    EXPECT_EQ(delimited_line({c.column}, &names, false), c.open);
  }
  EXPECT_EQ(delimited_line({{"LOC:X"}, {.variable = &variable}, {"LOC:X", "@n3"}}, &names, false), "2.5|  var|  3");
  EXPECT_EQ(delimited_line({}, &names, false), "");
}

// A variable a layout shows is read where the engine can read it in place, and gives the value
// the variable has at each read, of every type, a shorter text after a longer one too.
TEST(Fields, AVariableShowsWhatItHoldsAtEachRead) {
  CStringVar text("LOC:PRUEBA_TEXTO", 40);
  StringVar fixed("LOC:PRUEBA_FIJO", 6);
  RealVar real("LOC:PRUEBA_REAL");
  LongVar whole("LOC:PRUEBA_ENTERO");
  for (Var* v : std::initializer_list<Var*>{&text, &fixed, &real, &whole}) {
    const std::function<Value()> shown = variable_value(*v);
    const auto* held = shown.target<report::HeldValue>();
    ASSERT_NE(held, nullptr) << v->name();
    for (const Value& set : {Value("una descripcion de treinta y dos"), Value("b"), Value(2.5), Value(int64_t{-7})}) {
      *v = set;
      EXPECT_EQ(shown(), v->get()) << v->name() << " " << set.to_text();
      EXPECT_EQ(held->source->held(), v->get()) << v->name() << " " << set.to_text();
    }
  }
}

TEST(Columns, CaptionsAndValuesKeepTheirPlacesInTheBand) {
  Names names{{"LOC:X", [] { return Value(7); }}};
  report::Band band = detail_band("RPT:DETAIL", 200, {text("TOTAL", {100, 20}), {"LOC:X", "@n4", {900, 20}}}, &names);
  ASSERT_EQ(band.controls.size(), 2u);
  EXPECT_EQ(band.controls[0].kind, report::ControlKind::text);
  EXPECT_EQ(band.controls[0].text, "TOTAL");
  EXPECT_EQ(band.controls[0].at.x, 100);
  EXPECT_EQ(band.controls[1].picture, "@n4");
  EXPECT_EQ(band.controls[1].at.x, 900);
  EXPECT_EQ(band.controls[1].value().to_number(), 7);
}

TEST(PageHeadings, PiecesPrintInTheListsOrderAtTheirOwnOrTheUsualPlace) {
  report::Band band = page_heading({.title = "Titulo",
                                    .ref = "Ref - Dara4:Prueba",
                                    .items = {Piece::ref,
                                              {Piece::title, {2400, 180}},
                                              caption("Del :", {0, 540}),
                                              {Piece::warehouse_label, {0, 560}},
                                              Piece::company},
                                    .band = {250, 150},
                                    .height = 1100,
                                    .company = [] { return Value("Empresa"); },
                                    .italic_title = true,
                                    .warehouse_label = "Bodega"});
  ASSERT_EQ(band.controls.size(), 5u);
  EXPECT_EQ(band.controls[0].text, "Ref - Dara4:Prueba");
  EXPECT_EQ(band.controls[0].at.x, 0);
  EXPECT_EQ(band.controls[0].at.y, 360);
  EXPECT_EQ(band.controls[1].text, "Titulo");
  EXPECT_EQ(band.controls[1].at.x, 2400);
  ASSERT_TRUE(band.controls[1].font);
  EXPECT_TRUE(band.controls[1].font->italic);
  EXPECT_EQ(band.controls[2].text, "Del :");
  EXPECT_EQ(band.controls[3].text, "Bodega");
  EXPECT_EQ(band.controls[3].at.y, 560);
  EXPECT_EQ(band.controls[4].value().to_text(), "Empresa");
  EXPECT_EQ(band.controls[4].picture, "@s100");
  EXPECT_EQ(band.height, 1100);
}

}  // namespace
}  // namespace dara::report_frame
