/*
 * Runs the report engine from open to end_report on small layouts and compares what it printed
 * with what the rules of groups, page breaks, totals and footers call for. Most tests fill the
 * fixture's row, print a detail band and then read the bands back from the in-memory trace, in the
 * order they were drawn. Where places, fonts or images matter, the finished page's model or its
 * image is read as well. Layouts hold functions that read the row when called, so the row must be
 * filled before each print.
 */
#include "platform/report/engine.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/report/held_value.h"
#include "platform/report/wmf.h"
#include "platform/report/wmf_test_support.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/trace.h"

namespace dara::report {
namespace {

// Chosen so that page breaks can be worked out by hand. With room for four details the area is 4 *
// 200 + 300 = 1100 high from y = 1000; the footer takes the last 300, so lines flow from 1000 to
// 1800.
constexpr int detail_height = 200;
constexpr int footer_height = 300;

// The record buffer the layout's getters read, as a report's variables are.
struct Row {
  std::string code;
  std::string zone;
  std::string city;
  int qty = 0;
};

// A value read where it is held, changed in place between prints as a record buffer is.
struct HeldSource final : ValueSource {
  Value value;
  // Gives a reference, not a copy, so assigning `value` between prints changes what the engine
  // reads next. That is what makes these tests able to tell a kept copy from a second look at the
  // source.
  const Value& held() const override { return value; }
};

// Gives each test its own page folder, an empty trace and one row that the layout's value
// functions share.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run side by side apart: open() removes
    // the page files it finds in its folder, so a shared one would lose another test's pages.
    dir_ = std::filesystem::temp_directory_path() /
           ("dara_engine_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    // The engine asks whether tracing is on at each band it draws, so this has to come before any
    // print; otherwise printed() would have no bands to list.
    trace::keep_in_memory(true);
    trace::clear();
  }
  void TearDown() override {
    trace::keep_in_memory(false);
    trace::clear();
    std::filesystem::remove_all(dir_);
  }

  // The getters capture the fixture and read `row_` at the call, so a layout built before any row
  // exists still shows each row as it comes. They are plain functions, not HeldValue, so the
  // engine takes its route through the value function.
  std::function<Value()> code() {
    return [this] { return Value(row_.code); };
  }
  std::function<Value()> zone() {
    return [this] { return Value(row_.zone); };
  }
  std::function<Value()> city() {
    return [this] { return Value(row_.city); };
  }
  std::function<Value()> qty() {
    return [this] { return Value(row_.qty); };
  }

  // Room for `details` detail bands between the page header and the page footer. The header
  // sits at a fixed place above the area; the footer flows at the area's bottom.
  Layout base_layout(int details) {
    Layout layout;
    layout.area = {500, 1000, 7500, details * detail_height + footer_height};
    // Having a place of its own, the header does not move the flow down despite its height of 800:
    // the first detail still starts at the area's top, y = 1000. The label is not traced, so a
    // printed header shows two values, the code and the page number.
    layout.add(page_header(800, {label("LISTADO", {0, 0, 2000, 180}),
                                 field(code(), "s10", {0, 200, 1000, 180}),
                                 page_number("pPagina <<<#p", {6000, 0, 1500, 180})})
                   .at({500, 100}));
    return layout;
  }

  void add_line_and_footer(Layout& layout) {
    layout.add(detail("line", detail_height,
                      {field(code(), "s10", {0, 0, 1000, 180}),
                       field(qty(), "n3", {2000, 0, 500, 180}).aligned(Align::right)}));
    // The trace shows four values for this footer: the count over the whole report, the count of
    // this page, the code and the page's sum. The page totals are zeroed when the next page
    // begins, after this footer has shown them. The code comes from the last detail printed, not
    // from the row being printed when the page ends.
    layout.add(page_footer(footer_height,
                           {label("TOTALES DE REGISTROS >>>", {0, 0, 2500, 180}),
                            count("line", "n4", {2600, 0, 500, 180}),
                            count("line", "n2", {3200, 0, 300, 180}).reset_on_page(),
                            field(code(), "s10", {3600, 0, 1000, 180}),
                            sum(qty(), "line", "n5", {4700, 0, 600, 180}).reset_on_page()}));
  }

  // The row is replaced before the print because one call reads everything: the break values, any
  // page header it causes, the group headers and the detail itself. After the loop `row_` still
  // holds the last row, which end_report() may read.
  void print_rows(Engine& engine, const std::vector<Row>& rows, const char* band = "line") {
    for (const Row& r : rows) {
      row_ = r;
      engine.print(band);
    }
  }

  // Every band printed as "page: band [value|value]".
  static std::vector<std::string> printed() {
    std::vector<std::string> lines;
    // Events come in drawing order, so comparing the whole list also checks which band came first.
    // Fields, page numbers and totals are in "values"; labels, images, lines and boxes are not,
    // and a band without values gives "[]".
    for (const trace::Event& e : trace::events("band")) {
      std::string values;
      for (size_t i = 0; i < e["values"].size(); ++i)
        values += (i ? "|" : "") + e["values"][i].get<std::string>();
      lines.push_back(std::to_string(e["page"].get<int>()) + ": " + e["band"].get<std::string>() +
                      " [" + values + "]");
    }
    return lines;
  }

  // Only the bands of one kind of interest, for long runs.
  static std::vector<std::string> printed(const std::string& band) {
    std::vector<std::string> lines;
    // The blank before and the bracket after the name keep "line" from matching a longer name such
    // as "lines". Pass the band's full name: "footer" alone would pick both "page footer" and
    // "zone footer".
    for (const std::string& l : printed())
      if (l.find(" " + band + " [") != std::string::npos) lines.push_back(l);
    return lines;
  }

  std::filesystem::path dir_;
  Row row_;
};

TEST_F(EngineTest, DetailsFlowIntoPagesWithHeadersOfTheOpeningRecordAndRunningFooterCounts) {
  Layout layout = base_layout(4);
  add_line_and_footer(layout);
  Engine engine;
  engine.open(std::move(layout), dir_);
  // Four lines fit a page, so the ten split as 1-4, 5-8 and 9-10. Row 5 is already in `row_` when
  // page 1 ends: the footer must still show A104, kept from the last detail, while page 2's header
  // shows A105. The page sums are 10, 26 and 19.
  for (int i = 1; i <= 10; ++i) {
    row_ = {"A" + std::to_string(100 + i), "", "", i};
    engine.print("line");
    if (i == 5) {
      // Page 1 went to the spool when the fifth line opened page 2.
      EXPECT_EQ(engine.page_files().size(), 1u);
      EXPECT_EQ(engine.page_files().model(0).number, 1);
    }
  }
  engine.end_report();

  EXPECT_EQ(printed("page header"),
            (std::vector<std::string>{"1: page header [A101|Pagina    1]",
                                      "2: page header [A105|Pagina    2]",
                                      "3: page header [A109|Pagina    3]"}));
  // Footers: count never reset, count per page, the page's last line, the page's sum.
  EXPECT_EQ(printed("page footer"),
            (std::vector<std::string>{"1: page footer [   4| 4|A104|   10]",
                                      "2: page footer [   8| 4|A108|   26]",
                                      "3: page footer [  10| 2|A110|   19]"}));
  EXPECT_EQ(printed("line").front(), "1: line [A101|  1]");
  EXPECT_EQ(printed("line").back(), "3: line [A110| 10]");

  ASSERT_EQ(engine.page_count(), 3);
  ASSERT_EQ(engine.page_files().size(), 3u);
  for (int p = 1; p <= 3; ++p) {
    const std::string stem = "PAGE000" + std::to_string(p);
    // Page files are indexed from 0 but named from 1, hence the p - 1.
    EXPECT_EQ(engine.page_files()[p - 1], (dir_ / (stem + ".wmf")).string());
    testing::expect_well_formed(engine.page_files().image(static_cast<size_t>(p) - 1));
  }

  // Places on the page: header fixed, details from the area's top, footer at the area's bottom.
  Page first = engine.page_files().model(0);
  // Gives the top of the first text op that matches, or -1, which no expected place equals. Header
  // texts come first in the model, so a code that is also in the header would be found there, at y
  // = 300.
  auto top_of = [&](const std::string& text) {
    for (const DrawOp& op : first.ops)
      if (auto t = std::get_if<TextOp>(&op); t && t->text == text) return t->box.y;
    return -1;
  };
  EXPECT_EQ(top_of("LISTADO"), 100);
  EXPECT_EQ(top_of("A102"), 1000 + detail_height);  // A101 is also in the header
  EXPECT_EQ(top_of("A104"), 1000 + 3 * detail_height);
  // The footer sits where the flow ends, 1800, whatever the number of lines above it; on this full
  // page that is also the bottom of the fourth line.
  EXPECT_EQ(top_of("TOTALES DE REGISTROS >>>"), 1000 + 4 * detail_height);
}

TEST_F(EngineTest, GroupFootersShowTheirOwnGroupsLastValues) {
  Layout layout = base_layout(40);
  layout.add_group("zone", zone());
  layout.add(group_header("zone", detail_height, {field(zone(), "s4", {0, 0, 500, 180})}));
  add_line_and_footer(layout);
  // When b1 arrives the row already says B, yet this footer must show A and a2, so its fields come
  // from the values kept after the last detail. The count is zeroed only once the footer has
  // printed, which gives 2, 3 and 1 for the three zones.
  layout.add(group_footer("zone", detail_height,
                          {label("TOTALES DE REGISTROS  >>>", {0, 0, 2500, 180}),
                           field(zone(), "s4", {2600, 0, 500, 180}),
                           field(code(), "s10", {3200, 0, 1000, 180}),
                           count("line", "s4", {4300, 0, 500, 180}).reset_on_group("zone")}));
  Engine engine;
  engine.open(std::move(layout), dir_);
  print_rows(engine, {{"a1", "A"}, {"a2", "A"}, {"b1", "B"}, {"b2", "B"}, {"b3", "B"}, {"c1", "C"}});
  engine.end_report();

  EXPECT_EQ(printed(), (std::vector<std::string>{
                           "1: page header [a1|Pagina    1]",
                           "1: zone header [A]",
                           "1: line [a1|  0]",
                           "1: line [a2|  0]",
                           "1: zone footer [A|a2|2]",
                           "1: zone header [B]",
                           "1: line [b1|  0]",
                           "1: line [b2|  0]",
                           "1: line [b3|  0]",
                           "1: zone footer [B|b3|3]",
                           "1: zone header [C]",
                           "1: line [c1|  0]",
                           "1: zone footer [C|c1|1]",
                           "1: page footer [   6| 6|c1|    0]",
                       }));
}

TEST_F(EngineTest, NestedGroupsCloseInnerToOuterAndOpenOuterToInner) {
  Layout layout = base_layout(40);
  // The order of these calls sets the nesting: zone is level 0, the outer group, and city level 1.
  // A break at one level closes that level and all those inside it.
  layout.add_group("zone", zone());
  layout.add_group("city", city());
  layout.add(group_header("zone", detail_height, {field(zone(), "s4", {0, 0, 500, 180})}));
  layout.add(group_header("city", detail_height, {field(city(), "s4", {0, 0, 500, 180})}));
  layout.add(detail("line", detail_height, {field(code(), "s4", {0, 0, 500, 180})}));
  layout.add(group_footer("city", detail_height,
                          {field(city(), "s4", {0, 0, 500, 180}),
                           count("line", "n2", {600, 0, 300, 180}).reset_on_group("city")}));
  layout.add(group_footer("zone", detail_height,
                          {field(zone(), "s4", {0, 0, 500, 180}),
                           count("line", "n2", {600, 0, 300, 180}).reset_on_group("zone")}));
  Engine engine;
  engine.open(std::move(layout), dir_);
  // The city stays "y" across the zone change and must break all the same.
  print_rows(engine, {{"1", "N", "x"}, {"2", "N", "x"}, {"3", "N", "y"}, {"4", "S", "y"}});
  engine.end_report();

  // Row 3 differs first at level 1, so just the city closes and reopens. Row 4 differs at level 0,
  // so city and zone both close, inner first, and both headers print again. The city counts
  // restart at each city footer (2, 1, 1), while the zone's runs on to 3.
  EXPECT_EQ(printed(), (std::vector<std::string>{
                           "1: page header [1|Pagina    1]",
                           "1: zone header [N]",
                           "1: city header [x]",
                           "1: line [1]",
                           "1: line [2]",
                           "1: city footer [x| 2]",
                           "1: city header [y]",
                           "1: line [3]",
                           "1: city footer [y| 1]",
                           "1: zone footer [N| 3]",
                           "1: zone header [S]",
                           "1: city header [y]",
                           "1: line [4]",
                           "1: city footer [y| 1]",
                           "1: zone footer [S| 1]",
                       }));
  EXPECT_EQ(engine.page_count(), 1);
}

TEST_F(EngineTest, PageBreakAfterAGroupFooterStartsEachGroupOnANewPage) {
  Layout layout = base_layout(40);
  layout.add_group("zone", zone());
  layout.add(group_header("zone", detail_height, {field(zone(), "s4", {0, 0, 500, 180})}));
  add_line_and_footer(layout);
  layout.add(group_footer("zone", detail_height, {field(zone(), "s4", {0, 0, 500, 180})}));
  Engine engine;
  engine.open(std::move(layout), dir_);
  // The engine took the layout over in open(), so a later change must go through layout(); the
  // flag is read when the footer prints.
  engine.layout().group_footer("zone").page_break_after = true;  // set while the report opens
  print_rows(engine, {{"a1", "A", "", 1}, {"a2", "A", "", 2}, {"b1", "B", "", 3}});
  engine.end_report();

  EXPECT_EQ(printed(), (std::vector<std::string>{
                           "1: page header [a1|Pagina    1]",
                           "1: zone header [A]",
                           "1: line [a1|  1]",
                           "1: line [a2|  2]",
                           "1: zone footer [A]",
                           "1: page footer [   2| 2|a2|    3]",
                           "2: page header [b1|Pagina    2]",
                           "2: zone header [B]",
                           "2: line [b1|  3]",
                           "2: zone footer [B]",
                           "2: page footer [   3| 1|b1|    3]",
                       }));
  // The last zone's footer has already ended page 2 when end_report() comes to end the page. With
  // no page begun and a page number above 0, it neither begins nor ends another.
  EXPECT_EQ(engine.page_count(), 2) << "no empty page after the last break";
}

TEST_F(EngineTest, GroupHeaderMovesToTheNextPageWithTheDetailItOpens) {
  // Room for five bands: zone A takes four (header, two lines, footer); B's header would fit
  // in the fifth but its first line would not.
  Layout layout = base_layout(5);
  layout.add_group("zone", zone());
  layout.add(group_header("zone", detail_height, {field(zone(), "s4", {0, 0, 500, 180})}));
  add_line_and_footer(layout);
  layout.add(group_footer("zone", detail_height, {field(zone(), "s4", {0, 0, 500, 180})}));
  Engine engine;
  engine.open(std::move(layout), dir_);
  // The flow ends at 1000 + 1300 - 300 = 2000. Zone A's four bands reach 1800, and B's header with
  // its first line needs 400, so 2200 is past the end and both go to page 2. Asking for the
  // header's room alone would leave it on page 1, parted from its line.
  print_rows(engine, {{"a1", "A"}, {"a2", "A"}, {"b1", "B"}});
  engine.end_report();

  EXPECT_EQ(printed("zone header"),
            (std::vector<std::string>{"1: zone header [A]", "2: zone header [B]"}));
  EXPECT_EQ(printed("zone footer"),
            (std::vector<std::string>{"1: zone footer [A]", "2: zone footer [B]"}));
}

TEST_F(EngineTest, DetailOutsideTheGroupsClosesThemFirst) {
  Layout layout = base_layout(40);
  layout.add_group("zone", zone());
  add_line_and_footer(layout);
  layout.add(group_footer("zone", detail_height, {field(zone(), "s4", {0, 0, 500, 180})}));
  layout.add(detail("totals", detail_height, {count("line", "n4", {0, 0, 500, 180})})
                 .outside_of_groups());
  Engine engine;
  engine.open(std::move(layout), dir_);
  print_rows(engine, {{"a1", "A"}, {"b1", "B"}, {"b2", "B"}});
  // Printing a detail outside the groups closes them all before it is placed. They are then marked
  // closed, so end_report() does not print B's footer a second time. The total counts "line"
  // prints and has no reset, so it shows 3 and is not raised by the band it stands in.
  engine.print("totals");
  engine.end_report();

  std::vector<std::string> all = printed();
  // An assertion that stops the test, as the lines below index back from the end of the list.
  ASSERT_GE(all.size(), 3u);
  EXPECT_EQ(all[all.size() - 3], "1: zone footer [B]");
  EXPECT_EQ(all[all.size() - 2], "1: totals [   3]");
  EXPECT_EQ(all.back(), "1: page footer [   3| 3|b2|    0]");
}

// A negative quantity keeps its minus in a picture without a sign mark, on the page and in the page
// file an independent reader sees; so does a total that comes out negative.
TEST_F(EngineTest, NegativeQuantitiesShowTheirMinusOnThePageAndInThePageFile) {
  Layout layout = base_layout(4);
  layout.add(detail("line", detail_height,
                    {field(code(), "s10", {0, 0, 1000, 180}),
                     field(qty(), "@n12.2", {2000, 0, 1200, 180}).aligned(Align::right)}));
  // The sum is -25 + 10 - 1234567 = -1234582, so the total needs its minus just as the fields do.
  layout.add(page_footer(footer_height, {sum(qty(), "line", "@n12.2", {2000, 0, 1200, 180})}));
  Engine engine;
  engine.open(std::move(layout), dir_);
  print_rows(engine, {{"A1", "", "", -25}, {"A2", "", "", 10}, {"A3", "", "", -1234567}});
  engine.end_report();

  EXPECT_EQ(printed("line"), (std::vector<std::string>{"1: line [A1|      -25.00]", "1: line [A2|       10.00]",
                                                       "1: line [A3| -1234567.00]"}));
  EXPECT_EQ(printed("page footer"), (std::vector<std::string>{"1: page footer [ -1234582.00]"}));
  Page page = engine.page_files().model(0);
  std::vector<std::string> texts;
  // A decimal point picks out the amounts, since no code or label here has one. The search below
  // is for a part of the text because the picture's padding on the left stays in it.
  for (const DrawOp& op : page.ops)
    if (auto t = std::get_if<TextOp>(&op); t && t->text.find('.') != std::string::npos) texts.push_back(t->text);
  std::string error;
  ASSERT_TRUE(engine.page_files().write_image(0, dir_ / "negative.wmf", &error)) << error;
  std::string svg = testing::svg_of(dir_ / "negative.wmf");
  for (const char* shown : {"-25.00", "-1234567.00", "-1234582.00"}) {
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(shown) != std::string::npos; }))
        << shown << " is not on the page";
    EXPECT_NE(svg.find(shown), std::string::npos) << shown << " is not in the page file";
  }
}

TEST_F(EngineTest, ReportWithoutDetailsStillHasItsPage) {
  Layout layout = base_layout(4);
  layout.add_group("zone", zone());
  layout.add(group_header("zone", detail_height, {field(zone(), "s4", {0, 0, 500, 180})}));
  add_line_and_footer(layout);
  Engine engine;
  engine.open(std::move(layout), dir_);
  // Nothing was printed, so end_report() begins the page itself. No group was opened and thus no
  // zone header or footer appears. No detail has left values for the page footer either, so its
  // code field is read directly and gives the empty row's text.
  engine.end_report();

  EXPECT_EQ(printed(), (std::vector<std::string>{"1: page header [|Pagina    1]",
                                                 "1: page footer [   0| 0||    0]"}));
  ASSERT_EQ(engine.page_count(), 1);
  testing::expect_well_formed(engine.page_files().image(0));
}

TEST_F(EngineTest, RunTimeFontLogoAndLandscapeReachThePage) {
  Layout layout = base_layout(4);
  layout.add(detail("line", detail_height,
                    {field(code(), "s10", {0, 0, 1000, 180}),
                     image("", {5000, 0, 800, 150}).named("?Logo"), box({0, 0, 7500, 200})}));
  Engine engine;
  engine.open(std::move(layout), dir_);
  Font chosen{"Times New Roman", 12, Font::bold, false, false, Color{0, 0, 128}, 1};
  // Both changes come before the first print because the page's size and orientation are fixed
  // when the page begins, which that print causes.
  engine.layout().set_font_all(chosen);
  engine.layout().landscape = true;
  row_.code = "X";
  engine.print("line");
  // The first line was drawn while the path was empty and has no image. This one does, at x = 500
  // + 5000 and y = 1000 + 200, one line further down. The box does not depend on the path, so
  // there are two.
  engine.layout().set_image("?Logo", "/srv/logos/empresa.bmp");
  engine.print("line");
  engine.end_report();

  Page page = engine.page_files().model(0);
  EXPECT_EQ(page.width, 11000);
  EXPECT_EQ(page.height, 8500);
  EXPECT_TRUE(page.landscape);
  EXPECT_EQ(page.fonts, std::vector<Font>{chosen});
  int images = 0, boxes = 0;
  for (const DrawOp& op : page.ops) {
    if (auto i = std::get_if<ImageOp>(&op)) {
      ++images;
      EXPECT_EQ(i->path, "/srv/logos/empresa.bmp");
      EXPECT_EQ(i->box, (Rect{5500, 1000 + detail_height, 800, 150}));
    }
    boxes += std::holds_alternative<BoxOp>(op);
  }
  EXPECT_EQ(images, 1) << "an image without a file draws nothing";
  EXPECT_EQ(boxes, 2);
  auto m = wmf::parse(engine.page_files().image(0));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->right, 11000);
  EXPECT_EQ(m->bottom, 8500);
}

TEST_F(EngineTest, OpenClearsPageFilesOfAnEarlierRunOnly) {
  // SetUp() removed the folder, so it is made here to hold the files before open() looks at them.
  std::filesystem::create_directories(dir_);
  for (const char* name : {"PAGE0007.wmf", "PAGE0007.page", "PAGE12345.wmf", "PAGEANTERIOR"})
    testing::write_file(dir_ / name, "old");
  testing::write_file(dir_ / "PAGES.txt", "keep");
  testing::write_file(dir_ / "notes.wmf", "keep");
  testing::write_file(dir_ / "PAGE01.wmf", "keep");
  Layout layout = base_layout(4);
  add_line_and_footer(layout);
  Engine engine;
  engine.open(std::move(layout), dir_);
  // What goes is "PAGE", at least four digits, then ".wmf" or ".page"; five digits count, as page
  // numbers may grow past 9999. PAGE01.wmf has too few digits, PAGEANTERIOR has no extension, and
  // notes.wmf starts otherwise, so they stay.
  for (const char* gone : {"PAGE0007.wmf", "PAGE0007.page", "PAGE12345.wmf"})
    EXPECT_FALSE(std::filesystem::exists(dir_ / gone)) << gone;
  EXPECT_TRUE(std::filesystem::exists(dir_ / "PAGES.txt"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "notes.wmf"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "PAGE01.wmf"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "PAGEANTERIOR"));
}

// A field's text is kept while its value and picture stay the same: a value that returns after
// another and a picture changed between prints must show anew.
TEST_F(EngineTest, FieldTextsFollowTheirValuesAndPictures) {
  Layout layout = base_layout(40);
  add_line_and_footer(layout);
  Engine engine;
  engine.open(std::move(layout), dir_);
  // The second print may reuse the quantity's kept text. The third replaces it, so the fourth must
  // be formatted again although 1 was shown before.
  print_rows(engine, {{"A", "", "", 1}, {"A", "", "", 1}, {"B", "", "", 2}, {"A", "", "", 1}});
  // Only the picture changes here; the value stays 1. The engine compares the picture with its own
  // copy at each print, and a test of the value alone would go on showing "  1" instead of
  // "00001".
  for (Band& b : engine.layout().bands)
    if (b.name == "line") b.controls[1].picture = "n05";
  print_rows(engine, {{"A", "", "", 1}});
  engine.end_report();
  EXPECT_EQ(printed("line"), (std::vector<std::string>{"1: line [A|  1]", "1: line [A|  1]", "1: line [B|  2]",
                                                       "1: line [A|  1]", "1: line [A|00001]"}));
  Page page = engine.page_files().model(0);
  std::vector<std::string> codes;
  // Takes the codes of the five lines by their place: x = 500 and y from 1000 to 1800. The
  // header's code has the same x but y = 300, and the footer starts at 9000.
  for (const DrawOp& op : page.ops)
    if (auto t = std::get_if<TextOp>(&op); t && t->box.x == 500 && t->box.y >= 1000 && t->box.y < 2000)
      codes.push_back(t->text);
  EXPECT_EQ(codes, (std::vector<std::string>{"A", "A", "B", "A", "A"}));
}

// A field shows its picture's text without the blanks on its right, whichever way it is read: a
// value function, or a value read where it is held (changed in place between prints).
TEST_F(EngineTest, FieldsShowTheirPicturesTextsReadEitherWay) {
  struct Case {
    const char* picture;
    Value value;
  };
  const std::vector<Case> cases{
      {"s5", Value("abc")},     {"s5", Value("abcdefgh")}, {"s5", Value("ab   ")},  {"s5", Value("  ab")},
      {"s5", Value("")},        {"s5", Value("a b  c")},   {"@s3", Value("xyz9")}, {"S4", Value("Mixed")},
      {"s0", Value("gone")},    {"s5", Value(42)},         {"s5", Value(-1.5)},    {"n3", Value("007")},
      {"@n-6.2", Value(-3.25)}, {"s", Value("no width")},  {"s4x", Value("odd")},  {"", Value("as is  ")},
  };
  auto source = std::make_shared<HeldSource>();
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // The expected text comes from the plain formatting call, so the engine's shorter routes are
    // held to the same result. For a text of blanks, npos + 1 is 0 and the whole text goes.
    std::string expected = rt::format_picture(c.picture, c.value);
    expected.erase(expected.find_last_not_of(' ') + 1);
    for (bool held : {false, true}) {
      Layout layout;
      layout.area = {0, 0, 8000, 10000};
      Value copy = c.value;
      std::function<Value()> read = [copy] { return copy; };
      // The function must hold the HeldValue itself, since the engine recognises it by its type.
      // Wrapped in a lambda it would be called like any other value function, and the direct
      // reading would not be tested.
      if (held) read = HeldValue{source};
      layout.add(detail("line", 200, {field(read, c.picture, {0, 0, 1000, 180})}));
      Engine engine;
      engine.open(std::move(layout), dir_ / std::to_string(i));
      source->value = Value("before");
      // Another value is shown first, so that the second print has something old to replace:
      // "before" must not remain in the control's kept text.
      if (held) engine.print("line");
      source->value = c.value;
      engine.print("line");
      engine.end_report();
      const Page page = engine.page_files().model(0);
      // The layout has one field and no header or footer, so the page holds one op per print. An
      // empty text still counts, and the last op is the print under test.
      ASSERT_EQ(page.ops.size(), held ? 2u : 1u);
      EXPECT_EQ(std::get<TextOp>(page.ops.back()).text, expected)
          << c.picture << " " << c.value.to_text() << (held ? " (held)" : "");
    }
  }
}

// A footer shows its fields as they stood at the last detail printed before it, through the
// pictures they had then, however their values, read where they are held, and their pictures
// change before it prints; a field shown when printed takes both as they are then.
TEST_F(EngineTest, FootersKeepTheLastDetailsValuesAndPictures) {
  auto key = std::make_shared<HeldSource>();
  auto amount = std::make_shared<HeldSource>();
  Layout layout;
  layout.area = {0, 0, 8000, 10000};
  layout.add_group("key", HeldValue{key});
  layout.add(detail("line", 200, {field(HeldValue{key}, "s6", {0, 0, 1000, 180}),
                                  field(HeldValue{amount}, "n6.1", {1000, 0, 1000, 180})}));
  layout.add(group_footer("key", 200, {field(HeldValue{key}, "s6", {0, 0, 1000, 180}),
                                       field(HeldValue{amount}, "n6.1", {1000, 0, 1000, 180}),
                                       field(HeldValue{amount}, "n6.1", {2000, 0, 1000, 180}).shown_when_printed()}));
  Engine engine;
  engine.open(std::move(layout), dir_);
  auto print = [&](Value k, Value a) {
    key->value = std::move(k);
    amount->value = std::move(a);
    engine.print("line");
  };
  print(Value("first"), Value(1.25));
  print(Value("first  "), Value(2));  // the same group: blanks on the right do not break it
  // Changed between two details, this picture must not reach the "first" footer, which prints at
  // the start of the next call: it keeps "n6.1" and shows "   2.0". The "second" detail then keeps
  // the new one, so 7.5 comes out as "00007.50". The third field takes the amount of the moment,
  // 7.5 already in the first footer.
  engine.layout().group_footer("key").controls[1].picture = "n08.2";
  print(Value("second"), Value(7.5));
  // Written into the same text the engine read, so values kept by reference would turn into "gone"
  // here. The last footer must still say "second", and only its field shown when printed follows
  // the amount to 9.0.
  key->value.text_to_fill() = "gone";
  amount->value = Value(9);
  engine.end_report();
  EXPECT_EQ(printed(), (std::vector<std::string>{
                           "1: line [first|   1.3]",
                           "1: line [first|   2.0]",
                           "1: key footer [first|   2.0|   7.5]",
                           "1: line [second|   7.5]",
                           "1: key footer [second|00007.50|   9.0]",
                       }));
}

// Groups break when their value changes: numbers by their value, anything else by its text
// without the blanks on its right, whether the value is read where it is held or made.
TEST_F(EngineTest, GroupsBreakOnValuesThatDiffer) {
  // Each value is compared with the one before it. "A  " and "A" are one group; 1, 1.0 and "1" the
  // next, as a number against a text is compared by text; " 1" stands alone because blanks on the
  // left count; "" and an empty value share the last. That gives 2, 3, 1 and 2, eight prints in
  // all.
  const std::vector<Value> values{Value("A  "), Value("A"),  Value(1),  Value(1.0),
                                  Value("1"),   Value(" 1"), Value(""), Value()};
  const std::vector<std::string> footers{"1: g footer [2]", "1: g footer [3]", "1: g footer [1]", "1: g footer [2]"};
  for (bool held : {false, true}) {
    // Both rounds run within one test, so the first round's footers would otherwise be listed
    // again in the second.
    trace::clear();
    auto source = std::make_shared<HeldSource>();
    std::function<Value()> read = [source] { return source->value; };
    if (held) read = HeldValue{source};
    Layout layout;
    layout.area = {0, 0, 8000, 10000};
    layout.add_group("g", read);
    layout.add(detail("line", 200, {}));
    layout.add(group_footer("g", 200, {count("line", "n1", {0, 0, 500, 180}).reset_on_group("g")}));
    Engine engine;
    engine.open(std::move(layout), dir_ / (held ? "held" : "made"));
    for (const Value& v : values) {
      source->value = v;
      engine.print("line");
    }
    engine.end_report();
    EXPECT_EQ(printed("g footer"), footers) << (held ? "held" : "made");
  }
}

TEST_F(EngineTest, MisuseIsRefused) {
  Engine engine;
  EXPECT_THROW(engine.print("line"), std::logic_error);
  Layout broken = base_layout(4);
  broken.add(group_header("nowhere", 100, {}));
  // The layout is checked before the engine changes anything of its own, so the refused open
  // leaves it unopened and the same engine can open a sound layout next.
  EXPECT_THROW(engine.open(std::move(broken), dir_), std::invalid_argument);

  Layout layout = base_layout(4);
  add_line_and_footer(layout);
  engine.open(std::move(layout), dir_);
  EXPECT_THROW(engine.print("lines"), std::invalid_argument);
  // This names a band of the layout, but print() looks among the detail bands only. The refusal
  // comes before anything is placed, so end_report() still works afterwards.
  EXPECT_THROW(engine.print("page footer"), std::invalid_argument);
  engine.end_report();
  EXPECT_THROW(engine.print("line"), std::logic_error);
}

}  // namespace
}  // namespace dara::report
