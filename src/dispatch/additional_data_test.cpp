// The additional data of a request: the observation split to the character (breaks, a lone
// carriage return, long lines, more than five lines) and the fetch that leaves blank data on any
// error, on both engines.
#include "dispatch/additional_data.h"

#include <gtest/gtest.h>

#include "platform/data/database.h"
#include "platform/data/test_database.h"

namespace dara::dispatch {
namespace {

using Lines = std::array<std::string, kObservationLines>;

// Each case checks the break count and the split together, because the split takes its number of
// lines from that count.
TEST(Observations, SplitIntoFiveLinesAtTheCarriageReturns) {
  struct Case {
    const char* name;
    std::string text;
    int breaks;
    Lines lines;
  };
  // Thirty characters over the width, so the cut shows, and the "fin" after the break proves that
  // the excess does not spill into the next line.
  const std::string long_line(230, 'x');
  // In "ab\rcd" the return is at 2, so the next line starts at 4, with "d". In "ab\r" that start
  // is 4 in a text of 3, past the end, and the second line is left empty.
  const Case cases[] = {
      {"three letters", "abc", 0, {"abc", "", "", "", ""}},
      {"three words", "uno\r\ndos\r\ntres", 2, {"uno", "dos", "tres", "", ""}},
      {"ends with a break", "uno\r\ndos\r\n", 2, {"uno", "dos", "", "", ""}},
      {"begins with a break", "\r\nuno", 1, {"", "uno", "", "", ""}},
      {"seven lines", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7", 6, {"1", "2", "3", "4", "5"}},
      {"a lone carriage return eats the next character", "ab\rcd", 1, {"ab", "d", "", "", ""}},
      {"a lone line feed is a character", "ab\ncd", 0, {"ab\ncd", "", "", "", ""}},
      {"a long line keeps 200 characters", long_line + "\r\nfin", 1, {std::string(200, 'x'), "fin", "", "", ""}},
      {"empty", "", 0, {"", "", "", "", ""}},
      {"a lone carriage return at the end", "ab\r", 1, {"ab", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CuentaLineasObs(c.text), c.breaks) << c.name;
    // Made anew for each case: the split leaves unused lines alone, so they compare as empty only
    // if they began empty.
    Lines lines;
    SeparaObservaciones(c.text, lines);
    EXPECT_EQ(lines, c.lines) << c.name;
  }
  // Lines after the last one filled keep the caller's value.
  Lines kept{"", "", "viejo", "viejo", "viejo"};
  // One break fills two lines; the third and later ones are not written.
  SeparaObservaciones("uno\r\ndos", kept);
  EXPECT_EQ(kept, (Lines{"uno", "dos", "viejo", "viejo", "viejo"}));
}

class AdditionalData : public data::testing::EngineTest {};

// The order of the steps matters: the first fetch needs the file still closed, and each later miss
// follows a successful fetch, so that there is old data to clear.
TEST_P(AdditionalData, AFetchThatFailsLeavesBlankData) {
  data::connection().execute_script(
      "INSERT INTO WAD (TIPO, LLAVE, CAMPO_4, CAMPO_5, OBSERVACIONES) VALUES ('GUIA', 'G0100', 'Licorera del Norte', "
      "'VCK-321', 'uno'), ('Vehic', '800123456', 'Distribuidora Pacifico', '', '')");
  // The same file object the fetch works on, so its record shows what the fetch left in the
  // buffer.
  data::File& wad = data::file("WAD");
  EXPECT_FALSE(LeeDatoAdicional("GUIA", "G0100")) << "the file is not open: an error like any other";
  EXPECT_EQ(wad.record().text("CAMPO_4"), "");
  ASSERT_EQ(wad.open(), NivelBenigno);
  EXPECT_TRUE(LeeDatoAdicional("GUIA", "G0100"));
  EXPECT_EQ(wad.record().text("CAMPO_4"), "Licorera del Norte");
  EXPECT_EQ(wad.record().text("CAMPO_5"), "VCK-321");
  // The buffer still holds G0100 here; the fetch clears it before setting the key and again after
  // the miss.
  EXPECT_FALSE(LeeDatoAdicional("GUIA", "G0101"));
  EXPECT_EQ(wad.record().text("CAMPO_4"), "") << "never the previous request's";
  EXPECT_EQ(wad.record().text("OBSERVACIONES"), "");
  EXPECT_TRUE(LeeDatoAdicional("Vehic", "800123456"));
  EXPECT_EQ(wad.record().text("CAMPO_4"), "Distribuidora Pacifico");
  // G0100 exists, but under "GUIA".
  EXPECT_FALSE(LeeDatoAdicional("Vehic", "G0100")) << "the type is part of the key";
  EXPECT_EQ(wad.close(), NivelBenigno);
}

// Runs the fetch test once per engine; the split needs no database and stays a plain test.
INSTANTIATE_TEST_SUITE_P(Engines, AdditionalData, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::dispatch
