/*
 * Checks the text form of a page model: what encode_page_model, page_model_stamp or a
 * PageModelWriter writes, decode_page_model must read back as an equal Page. The cases lean on
 * three properties: texts are stored with their byte length, so newlines, NULs and colons survive;
 * equal fonts share one index; and records can be appended to a model already encoded. The last
 * test damages a good model in one spot at a time and expects std::invalid_argument. Several tests
 * start from the same sample page and match its numbers literally, both in the encoded text and in
 * font indexes.
 */
#include "platform/report/page.h"

#include <gtest/gtest.h>

namespace dara::report {
namespace {

// The spoiled cases search the encoded form for pieces such as "page 7 11000 8500 1" and "text 10
// 20 300 180 r 0", so a number changed here must be changed there too.
Page every_operation() {
  Page page;
  page.number = 7;
  page.width = 11000;
  page.height = 8500;
  page.landscape = true;
  Font italic;
  italic.italic = true;
  italic.color = Color{1, 2, 3};
  page.add_text({10, 20, 300, 180}, Align::right, italic, "Compa\xF1ia");
  // Differs from the italic font above, so it takes font index 1; the stamp test counts on that
  // index.
  page.add_text({10, 220, 300, 180}, Align::center, Font{}, "Pagina    7");
  page.add(LineOp{{0, 500}, {8000, 500}, 20, Color{9, 9, 9}});
  page.add(BoxOp{{0, 600, 100, 100}, 10, {}, Color{255, 255, 0}});
  // No fill, against the filled box before it, so both states of the optional have to survive
  // encoding.
  page.add(BoxOp{{0, 800, 100, 100}, 10, {}, std::nullopt});
  page.add(ImageOp{{5000, 0, 800, 700}, "C:\\logos\\a\xF1o.bmp"});
  return page;
}

TEST(PageTest, ModelSurvivesItsFileWithAnyBytesInItsTexts) {
  Page page = every_operation();
  // The explicit length 19 keeps the NUL and the "end" after it; built from the literal alone, the
  // string would stop at 15 bytes. The "12:" inside imitates a length prefix, which a reader that
  // scans for one instead of counting bytes would trip over.
  page.add_text({0, 0, 10, 10}, Align::left, Font{}, std::string("two\nlines 12:x \0end", 19));
  // Three texts but two fonts: the added text's plain font equals the one at index 1.
  EXPECT_EQ(page.fonts.size(), 2u);
  const std::string file = encode_page_model(page);
  EXPECT_NE(file.find("Compa\xF1ia"), std::string::npos) << "texts keep their Windows-1252 bytes";
  EXPECT_TRUE(looks_like_page_model(file));
  EXPECT_EQ(decode_page_model(file), page);
}

TEST(PageTest, TextRecordsHoldTheirWholeTextAtAnyLength) {
  // Around the lengths where a record's text stops fitting beside its fixed fields.
  for (size_t length : {0u, 1u, 250u, 280u, 290u, 300u, 305u, 310u, 319u, 320u, 400u, 5000u}) {
    std::string text;
    // A newline falls at i = 3, 10, 17 and so on, giving "abc\nefg...", so a record cannot be
    // ended at the first line break.
    for (size_t i = 0; i < length; ++i) text += static_cast<char>(i % 7 == 3 ? '\n' : 'a' + i % 26);
    Page page;
    page.add_text({1, 2, 3, 4}, Align::left, Font{}, text);
    const std::string file = encode_page_model(page);
    // Spells out the layout: box, alignment letter, font index, byte length, colon, raw text,
    // newline. An empty text gives "text 1 2 3 4 l 0 0:" and a newline.
    const std::string record = "text 1 2 3 4 l 0 " + std::to_string(length) + ":" + text + "\n";
    // Must stop the test here: with a shorter file the unsigned subtraction below would wrap and
    // substr would throw.
    ASSERT_GE(file.size(), record.size()) << length;
    EXPECT_EQ(file.substr(file.size() - record.size()), record) << length;
    EXPECT_EQ(decode_page_model(file), page) << length;
  }
}

TEST(PageTest, StampAppendedToAModelSharesTheFontsItHas) {
  const Page page = every_operation();
  Font bold;
  bold.weight = Font::bold;
  // A stamp is given its font by value and knows nothing of the page's font table, so matching it
  // to an index is left to the reading.
  const std::string file = encode_page_model(page) +
                           page_model_stamp({1, 2, 3, 4}, Align::right, Font{}, "Pagina 7 de 9") +
                           page_model_stamp({5, 6, 7, 8}, Align::center, bold, "x");
  const Page read = decode_page_model(file);
  // Fatal on a mismatch, because the lines below index into the operations and fonts.
  ASSERT_EQ(read.ops.size(), page.ops.size() + 2);
  ASSERT_EQ(read.fonts.size(), 3u) << "the stamp's plain font is the page's second";
  EXPECT_EQ(std::get<TextOp>(read.ops[page.ops.size()]),
            (TextOp{{1, 2, 3, 4}, Align::right, 1, "Pagina 7 de 9"}));
  EXPECT_EQ(std::get<TextOp>(read.ops.back()), (TextOp{{5, 6, 7, 8}, Align::center, 2, "x"}));
  EXPECT_EQ(read.fonts[2], bold);
}

TEST(PageTest, FontsAreSharedAmongTheTextsThatUseThem) {
  Page page;
  // Each call passes its own temporary, so sharing has to go by the font's value and not its
  // address.
  page.add_text({}, Align::left, Font{}, "a");
  page.add_text({}, Align::left, Font{}, "b");
  Font bold;
  bold.weight = Font::bold;
  page.add_text({}, Align::left, bold, "c");
  ASSERT_EQ(page.fonts.size(), 2u);
  EXPECT_EQ(std::get<TextOp>(page.ops[1]).font, 0);
  EXPECT_EQ(std::get<TextOp>(page.ops[2]).font, 1);
}

// A page written record by record reads back as the page its operations make: fonts in the order
// first used and shared, a font changed in place after forget_font_places() taken as a new one,
// every kind of operation, texts with any bytes, after other bytes already in the text.
TEST(PageTest, WrittenRecordByRecordItIsThePageItsOperationsMake) {
  Page expected;
  expected.number = 12;
  expected.width = 11000;
  expected.height = 8500;
  expected.landscape = true;
  std::string out = "bytes of the pages before";
  const size_t before = out.size();
  PageModelWriter writer;
  writer.begin(out, 12, 11000, 8500, true);

  Font plain;
  Font bold;
  bold.weight = Font::bold;
  const Font bold_twin = bold;  // equal, elsewhere
  // Feeds the same text to both sides. The font goes by reference so that the writer sees the
  // caller's own object; a copy would hide the cases that depend on a font's address.
  auto text = [&](Rect box, Align align, const Font& font, std::string t) {
    expected.add_text(box, align, font, t);
    writer.text(box, align, font, t);
  };
  text({10, 20, 300, 180}, Align::left, plain, "Compa\xF1ia");
  text({10, 220, 300, 180}, Align::right, bold, "");
  text({10, 420, 300, 180}, Align::center, bold_twin, std::string("two\nlines 12:x \0end", 19));
  text({-5, 100000, 123456, 7}, Align::left, plain, std::string(400, 'w'));
  const LineOp line{{0, 500}, {8000, 500}, 20, Color{9, 9, 9}};
  const BoxOp filled{{0, 600, 100, 100}, 10, {}, Color{255, 255, 0}};
  const BoxOp empty{{0, 800, 100, 100}, 10, {}, std::nullopt};
  const ImageOp image{{5000, 0, 800, 700}, "C:\\logos\\a\xF1o.bmp"};
  expected.add(line);
  writer.add(line);
  expected.add(filled);
  writer.add(filled);
  expected.add(empty);
  writer.add(empty);
  expected.add(image);
  writer.add(image);
  plain.points = 12;  // the same font object, changed between bands
  // Needed before the changed font is used again, since the object at that address no longer holds
  // the font first written from it.
  writer.forget_font_places();
  text({10, 620, 300, 180}, Align::left, plain, "doce");
  text({10, 820, 300, 180}, Align::left, bold, "negrita");

  // Plain, bold, and plain at 12 points. The twin shares index 1, and bold used again after the
  // places are forgotten must still come back as index 1.
  ASSERT_EQ(expected.fonts.size(), 3u);
  EXPECT_EQ(out.substr(0, before), "bytes of the pages before");
  EXPECT_EQ(decode_page_model(std::string_view(out).substr(before)), expected);
}

// A text record written through a kept place is the record written without one, whichever of its
// fixed fields changed since the place was last used: the box, the alignment, the font's index.
TEST(PageTest, TextsWrittenThroughAKeptPlaceAreTheSameRecords) {
  Font plain;
  Font bold;
  bold.weight = Font::bold;
  // Fonts are held by pointer, so cases with the same font pass the same object. Order matters:
  // each row is written over the state left by the one before, and the last returns from the
  // longest numbers to the short ones of the first row, where leftover digits would show.
  struct Case {
    Rect box;
    Align align;
    const Font* font;
    std::string_view text;
  } cases[] = {
      {{10, 20, 300, 180}, Align::left, &plain, "uno"},
      {{10, 220, 300, 180}, Align::left, &plain, "dos"},        // only the top moves
      {{11, 420, 300, 180}, Align::left, &plain, ""},           // the left
      {{11, 420, 301, 180}, Align::left, &plain, "tres"},       // the width
      {{11, 420, 301, 181}, Align::left, &plain, "cuatro"},     // the height
      {{11, 420, 301, 181}, Align::right, &plain, "cinco"},     // the alignment
      {{11, 420, 301, 181}, Align::right, &bold, "seis"},       // the font
      {{-2147483647 - 1, -7, 2147483647, 100000}, Align::center, &bold, std::string_view("s\0\n", 3)},
      {{10, 20, 300, 180}, Align::left, &plain, "uno"},
  };
  std::string kept, plain_out;
  PageModelWriter through_place, without;
  through_place.begin(kept, 1, 8500, 11000, false);
  without.begin(plain_out, 1, 8500, 11000, false);
  // One place serves all the cases; declared inside the loop it would be new each time and nothing
  // kept would be tested.
  TextPlace place;
  for (const Case& c : cases) {
    through_place.text(place, c.box, c.align, *c.font, c.text);
    without.text(c.box, c.align, *c.font, c.text);
    // Compares the whole output so far, so the first case that goes wrong is the first one
    // reported.
    EXPECT_EQ(kept, plain_out) << c.text;
  }
}

TEST(PageTest, ModelThatIsNoPageIsRefused) {
  const std::string good = encode_page_model(every_operation());
  // Replaces the first match only. If the piece is not found, the failed expectation names it and
  // the good model comes back unchanged.
  auto spoiled = [&](std::string_view from, std::string_view to) {
    std::string s = good;
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
  };
  // Among these, "r 9" points past a table of two fonts, "99:" claims far more than the 8 bytes of
  // its text, and "ffff" is a colour two digits short.
  const std::string cases[] = {
      "",
      "{\"page\": 7}",
      good.substr(0, good.size() - 1),                    // the last record's end cut off
      good.substr(0, good.find("text")) + "text 1 2\n",   // too few fields
      spoiled("page 7 11000 8500 1", "page 7 11000 1"),
      spoiled("page 7 11000 8500 1", "page 7 11000 8500 1 9"),
      spoiled("text 10 20 300 180 r 0", "circle 10 20 300 180 r 0"),
      spoiled("text 10 20 300 180 r 0", "text 10 20 300 180 r 9"),
      spoiled("text 10 20 300 180 r 0", "text 10 20 300 180 j 0"),
      spoiled("line 0 500 8000 500", "line 0 500 far 500"),
      spoiled(" 8:Compa\xF1ia", " 99:Compa\xF1ia"),
      spoiled("box 0 600 100 100 10 000000 ffff00", "box 0 600 100 100 10 000000 ffff"),
  };
  // The exception type is part of the check: a std::out_of_range escaping from the parsing would
  // fail it.
  for (const auto& c : cases) EXPECT_THROW(decode_page_model(c), std::invalid_argument) << c;
}

}  // namespace
}  // namespace dara::report
