/*
 * Puts one sample page through the metafile code and checks the result from three sides. The
 * records are walked by expect_well_formed from wmf_test_support.h, the drawing is turned into SVG
 * by an external program, and the module's own parse and assemble must give back the same bytes.
 * The last test damages a good file in several ways and expects parse to refuse it with a message.
 * The expected counts all depend on what sample_page draws, so the page and the numbers in the
 * tests change together.
 */
#include "platform/report/wmf.h"

#include <gtest/gtest.h>

#include "platform/report/wmf_test_support.h"

namespace dara::report {
namespace {

using testing::expect_well_formed;
using testing::read_file;
using testing::svg_of;

class WmfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test programs running at the same time out of each
    // other's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("dara_wmf_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  // Runs after a failed ASSERT as well, so a failing test leaves no directory behind.
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // A page with every kind of operation, two fonts and accented Windows-1252 texts.
  static Page sample_page() {
    Page page;
    page.number = 1;
    Font heading;
    heading.weight = Font::bold;
    heading.underline = true;
    heading.color = Color{200, 0, 0};
    page.add_text({100, 100, 3000, 180}, Align::left, Font{}, "Compa\xF1ia : 01");
    page.add_text({100, 400, 3000, 180}, Align::right, heading, "DESCRIPCI\xD3N");
    page.add_text({100, 700, 3000, 180}, Align::center, Font{}, "Descripci\xF3n de bodega");
    page.add(LineOp{{100, 900}, {8000, 900}, 10, {}});
    // No fill colour here, against a grey one in the next box; both must still come out as one
    // rectangle each.
    page.add(BoxOp{{100, 1000, 2000, 500}, 10, {}, std::nullopt});
    page.add(BoxOp{{3000, 1000, 2000, 500}, 10, {}, Color{230, 230, 230}});
    page.add(ImageOp{{5000, 200, 800, 700}, "logo.bmp"});
    // Uses the same font as the centred text, the last one drawn before it, so it must not create
    // another: four texts, three font records.
    page.add_text({100, 1600, 3000, 180}, Align::left, Font{}, "TOTALES DE REGISTROS >>>");
    return page;
  }

  std::filesystem::path dir_;
};

TEST_F(WmfTest, PageFileHasConsistentHeadersAndTheRecordsOfItsDrawing) {
  const std::string file = wmf::encode_page(sample_page());
  std::vector<testing::RecordSeen> records = expect_well_formed(file);
  // Fatal on purpose: the checks below index the first three records.
  ASSERT_GE(records.size(), 4u);

  // Bounding box: the whole page, in thousandths of an inch.
  EXPECT_EQ(testing::word(file, 6), 0);
  EXPECT_EQ(testing::word(file, 8), 0);
  // A page of 8.5 by 11 inches at 1000 units per inch. The four words from offset 6 are left, top,
  // right and bottom.
  EXPECT_EQ(testing::word(file, 10), 8500);
  EXPECT_EQ(testing::word(file, 12), 11000);

  EXPECT_EQ(records[0].function, wmf::record::set_map_mode);
  EXPECT_EQ(records[0].params, std::vector<uint16_t>{wmf::mm_anisotropic});
  EXPECT_EQ(records[1].function, wmf::record::set_window_org);
  EXPECT_EQ(records[2].function, wmf::record::set_window_ext);
  EXPECT_EQ(records[2].params, (std::vector<uint16_t>{11000, 8500}));  // y first

  auto count_of = [&](uint16_t function) {
    return std::count_if(records.begin(), records.end(),
                         [&](const testing::RecordSeen& r) { return r.function == function; });
  };
  EXPECT_EQ(count_of(wmf::record::text_out), 4);
  EXPECT_EQ(count_of(wmf::record::create_font), 3);  // regular, heading, regular again
  EXPECT_EQ(count_of(wmf::record::line_to), 1);
  EXPECT_EQ(count_of(wmf::record::rectangle), 3);    // two boxes and the logo's frame
  EXPECT_EQ(count_of(wmf::record::set_bk_mode), 1);

  // The font record: 8 points is 111 thousandths high (negative: character height), bold, ANSI, Arial.
  auto font = std::find_if(records.begin(), records.end(), [](const testing::RecordSeen& r) {
    // The fifth parameter of a font record is its weight. The function is compared first, so
    // params[4] is read only from font records, not from shorter ones.
    return r.function == wmf::record::create_font && r.params[4] == Font::bold;
  });
  // Must stop the test here, as the next lines dereference the iterator.
  ASSERT_NE(font, records.end());
  // Parameters are kept unsigned, so the height needs the cast to show its sign. 8 points of 72 to
  // the inch are 8 * 1000 / 72 = 111.
  EXPECT_EQ(static_cast<int16_t>(font->params[0]), -111);
  // Two one-byte flags share this word: italic in the low byte, underline in the high byte.
  EXPECT_EQ(font->params[5], 0x0100);  // not italic, underlined
  EXPECT_EQ(font->params[6] >> 8, 0);  // character set ANSI
  // The face name is packed two characters to a word, the first in the low byte.
  EXPECT_EQ(font->params[9], 'A' | 'r' << 8);

  // Texts are the Windows-1252 bytes as they are.
  EXPECT_NE(file.find("Compa\xF1ia : 01"), std::string::npos);
  EXPECT_NE(file.find("Descripci\xF3n de bodega"), std::string::npos);
}

TEST_F(WmfTest, IndependentReaderDrawsTheTextsLinesAndBoxes) {
  const auto path = dir_ / "page.wmf";
  // Goes through a file because the external reader takes a path.
  wmf::write_page(sample_page(), path);
  const std::string svg = svg_of(path);
  // The reader copies text bytes through unchanged, so the accents stay Windows-1252.
  for (const char* text : {"Compa\xF1ia : 01", "DESCRIPCI\xD3N", "Descripci\xF3n de bodega",
                           "TOTALES DE REGISTROS"})
    EXPECT_NE(svg.find(text), std::string::npos) << text << "\n" << svg;
  EXPECT_NE(svg.find("font-weight:bold"), std::string::npos);
  EXPECT_NE(svg.find("<line"), std::string::npos);
  size_t rects = 0;
  // Starting again at at + 1 steps past the match just counted, so the loop moves on to the next
  // one.
  for (size_t at = svg.find("<rect"); at != std::string::npos; at = svg.find("<rect", at + 1)) ++rects;
  // The two boxes and the frame that stands for the image.
  EXPECT_EQ(rects, 3u);
}

TEST_F(WmfTest, ParseTakesAPageFileApartAndAssembleRestoresIt) {
  const std::string file = wmf::encode_page(sample_page());
  std::string error;
  auto m = wmf::parse(file, &error);
  ASSERT_TRUE(m) << error;
  EXPECT_EQ(m->right, 8500);
  EXPECT_EQ(m->bottom, 11000);
  EXPECT_EQ(m->inch, 1000);
  // Compares every byte, so headers, checksum and records must all survive the round trip.
  EXPECT_EQ(wmf::assemble(*m), file) << "taking apart and putting together changes nothing";
  // Font, pen and brush stay selected at the end of the page; nothing else is left behind.
  EXPECT_EQ(std::count(m->slots.begin(), m->slots.end(), true), 3);
}

TEST_F(WmfTest, ParseRejectsWhatIsNotAWholeMetafile) {
  const std::string good = wmf::encode_page(sample_page());
  // Returns a copy of the good file with one little-endian word replaced; the original stays
  // intact for the other cases.
  auto with_word = [&](size_t at, uint16_t v) {
    std::string s = good;
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
    return s;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"plain text", std::string(200, 'x')},
      {"wrong key", with_word(0, 0x1234)},
      {"bad checksum", with_word(20, static_cast<uint16_t>(testing::word(good, 20) ^ 1))},
      {"truncated", good.substr(0, good.size() - 2)},
      {"size in header too large", with_word(28, static_cast<uint16_t>(testing::word(good, 28) + 1))},
      {"first record runs past the end", with_word(40, 0x7FFF)},
      {"no end record", [&] {
         // The end record replaced by a four-word record, the header's size kept right.
         std::string s = good.substr(0, good.size() - 6) + std::string("\x04\0\0\0\x02\x01\x01\0", 8);
         // The header counts 16-bit words from after the 22-byte placeable header. With the count
         // corrected, the missing end record is what remains to be found.
         uint32_t words = static_cast<uint32_t>((s.size() - 22) / 2);
         for (int i = 0; i < 4; ++i) s[28 + i] = static_cast<char>(words >> (8 * i) & 0xFF);
         return s;
       }()},
  };
  for (const Case& c : cases) {
    std::string error;
    // A refusal needs both signs: no result and a message saying why.
    EXPECT_FALSE(wmf::parse(c.bytes, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace
}  // namespace dara::report
