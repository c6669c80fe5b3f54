/*
 * Checks read_typed through two tables, one of texts with the Value they must give and one of
 * texts that must come back as nullopt. Both run against the real runtime deformatting, so a
 * change there can fail these tests too.
 */
#include "platform/window/input.h"

#include <gtest/gtest.h>

#include "platform/runtime/datetime.h"

namespace dara::window {
namespace {

TEST(ReadTyped, ByPicture) {
  struct Case {
    const char* picture;
    const char* typed;
    Value expected;
  };
  // Times count hundredths of a second from midnight: 13.45 is 49500 seconds, so 4950000. The
  // order of day and month follows the picture: "1/2/24" under @d6. and "02/01/2024" under @d2 are
  // both 1 February 2024.
  const Case cases[] = {
      {"", " as typed ", Value(" as typed ")},
      {"@s5", "abcdefgh", Value("abcde")},
      {"@s30", "O'Hara", Value("O'Hara")},
      {"@d6.", "31.01.2024", Value(rt::day_number(2024, 1, 31))},
      {"@d6.", "2024-01-31", Value(rt::day_number(2024, 1, 31))},
      {"@d6.", "1/2/24", Value(rt::day_number(2024, 2, 1))},
      {"@d5.", "29.02.96", Value(rt::day_number(1996, 2, 29))},
      {"@d2", "02/01/2024", Value(rt::day_number(2024, 2, 1))},  // month first
      {"@d6.", "  ", Value(0)},
      {"@t4.", "13.45", Value(int64_t{(13 * 3600 + 45 * 60) * 100})},
      {"@t4", "23:59:59", Value(int64_t{(23 * 3600 + 59 * 60 + 59) * 100})},
      {"@n3", "42", Value(42)},
      {"@n-15.2", "-1,234.50", Value(-1234.5)},
      {"@n12.2", " 7 ", Value(7.0)},  // a picture with decimals gives a real
      {"@n12", "", Value(0)},
      {"@t4", "00:00", Value(0)},
      {"@n3", "12-", Value(-12)},
  };
  for (const auto& c : cases) {
    auto v = read_typed(c.picture, c.typed);
    // Must be an ASSERT, since the next line dereferences v; a refusal here therefore ends the
    // test and leaves the later cases unrun.
    ASSERT_TRUE(v) << c.picture << " " << c.typed;
    EXPECT_EQ(*v, c.expected) << c.picture << " \"" << c.typed << "\" gave " << v->to_text();
  }
}

TEST(ReadTyped, RefusesWhatThePictureCannotRead) {
  const std::pair<const char*, const char*> cases[] = {
      {"@d6.", "31.02.2024"}, {"@d6.", "yesterday"}, {"@d6.", "1.2"},     {"@d6.", "12345.1.1"},
      {"@t4", "24:00"},       {"@t4", "12"},         {"@t4", "noon"},     {"@n3", "12abc"},
  };
  for (const auto& [picture, typed] : cases) EXPECT_FALSE(read_typed(picture, typed)) << picture << " " << typed;
}

}  // namespace
}  // namespace dara::window
