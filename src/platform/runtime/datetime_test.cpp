/*
 * Pins the day numbering to known dates, then walks the whole calendar to show that ymd and
 * day_number are each other's inverse. The remaining tests cover refused dates, carrying of months
 * and days, and the ISO texts in both directions. Only the clock test depends on the machine it
 * runs on.
 */
#include "platform/runtime/datetime.h"

#include <gtest/gtest.h>

namespace dara::rt {
namespace {

// Ymd has no comparison of its own, so the tests compare it field by field.
bool same(Ymd a, Ymd b) { return a.year == b.year && a.month == b.month && a.day == b.day; }

TEST(DayNumber, AnchorsAndKnownDates) {
  EXPECT_EQ(day_number(1801, 1, 1), 4);
  EXPECT_EQ(day_number(1801, 12, 31), 368);
  // 199 * 365 + 48 = 72683 days after day 4.
  EXPECT_EQ(day_number(2000, 1, 1), 72687);  // 199 years, 48 of them leap
  EXPECT_EQ(day_number(2024, 2, 29), day_number(2024, 2, 28) + 1);
  EXPECT_EQ(day_number(2024, 3, 1), day_number(2024, 2, 28) + 2);
  EXPECT_EQ(day_number(2023, 3, 1), day_number(2023, 2, 28) + 1);
}

TEST(DayNumber, InvalidDatesAreZero) {
  EXPECT_EQ(day_number(1800, 12, 31), 0);
  EXPECT_EQ(day_number(10000, 1, 1), 0);
  EXPECT_EQ(day_number(2023, 2, 29), 0);
  EXPECT_EQ(day_number(1900, 2, 29), 0);  // not leap
  EXPECT_NE(day_number(2000, 2, 29), 0);  // leap
  EXPECT_EQ(day_number(2024, 13, 1), 0);
  EXPECT_EQ(day_number(2024, 4, 31), 0);
  EXPECT_EQ(day_number(2024, 1, 0), 0);
}

// About three million days, each checked in both directions. A failed ASSERT ends the walk at the
// first wrong day instead of reporting every later one.
TEST(DayNumber, EveryDayOfTheRangeFollowsTheDayBefore) {
  Ymd prev = ymd(4);
  ASSERT_TRUE(same(prev, {1801, 1, 1}));
  const int64_t last = day_number(9999, 12, 31);
  for (int64_t n = 5; n <= last; ++n) {
    Ymd d = ymd(n);
    bool next_day = d.year == prev.year && d.month == prev.month && d.day == prev.day + 1;
    bool next_month = d.year == prev.year && d.month == prev.month + 1 && d.day == 1;
    bool next_year = d.year == prev.year + 1 && d.month == 1 && d.day == 1 && prev.month == 12 && prev.day == 31;
    ASSERT_TRUE(next_day || next_month || next_year) << n;
    // next_month does not ask whether the previous day was the last of its month; this round trip
    // catches a day skipped there.
    ASSERT_EQ(day_number(d.year, d.month, d.day), n);
    prev = d;
  }
  EXPECT_TRUE(same(ymd(last + 1), {}));
}

TEST(DayNumber, ZeroAndNegativeAreNoDate) {
  EXPECT_TRUE(same(ymd(0), {}));
  EXPECT_TRUE(same(ymd(-5), {}));
  EXPECT_TRUE(same(ymd(3), {}));  // 1800-12-31: before the first valid date
  EXPECT_EQ(iso_date(0), "");
}

TEST(DayNumber, NormalizedMonthsAndDaysCarry) {
  EXPECT_EQ(day_number_normalized(2024, 3, 0), day_number(2024, 2, 29));
  EXPECT_EQ(day_number_normalized(2023, 13, 1), day_number(2024, 1, 1));
  EXPECT_EQ(day_number_normalized(2024, 0, 15), day_number(2023, 12, 15));
  EXPECT_EQ(day_number_normalized(2024, 1, 32), day_number(2024, 2, 1));
  // The last day of 1800 would be number 3, just below the first valid one.
  EXPECT_EQ(day_number_normalized(1801, 1, 0), 0);
}

TEST(IsoDate, BothWays) {
  EXPECT_EQ(iso_date(day_number(2024, 1, 31)), "2024-01-31");
  EXPECT_EQ(iso_date(4), "1801-01-01");
  EXPECT_EQ(parse_iso_date("2024-01-31"), day_number(2024, 1, 31));
  EXPECT_EQ(parse_iso_date("2024-01-31 13:45:00.000"), day_number(2024, 1, 31));
  EXPECT_EQ(parse_iso_date("2024-01-31T00:00:00"), day_number(2024, 1, 31));
  EXPECT_EQ(parse_iso_date("20240131"), day_number(2024, 1, 31));
  // Among them are a day that does not exist, a text of nine characters, wrong separators, a stray
  // character after the date, eight characters that are not digits, and a real date before the
  // calendar starts.
  for (const char* bad : {"", "2024-02-30", "2024-1-31", "2024/01/31", "2024-01-31x", "abcdefgh", "1800-12-31"})
    EXPECT_EQ(parse_iso_date(bad), std::nullopt) << bad;
}

TEST(IsoTime, BothWays) {
  EXPECT_EQ(iso_time(0), "00:00:00");
  // The 99 hundredths are dropped, not rounded up to the next second.
  EXPECT_EQ(iso_time(((13 * 60 + 5) * 60 + 9) * 100 + 99), "13:05:09");
  EXPECT_EQ(parse_iso_time("13:05:09"), ((13 * 60 + 5) * 60 + 9) * 100);
  EXPECT_EQ(parse_iso_time("13:05:09.5"), ((13 * 60 + 5) * 60 + 9) * 100 + 50);
  // An hour is 360000 hundredths and a minute 6000.
  EXPECT_EQ(parse_iso_time("2024-01-31 08:00:00"), 8 * 360000);
  EXPECT_EQ(parse_iso_time("08:30"), 8 * 360000 + 30 * 6000);
  for (const char* bad : {"", "24:00:00", "8:00:00", "08:60:00", "08:00:00x"})
    EXPECT_EQ(parse_iso_time(bad), std::nullopt) << bad;
}

TEST(Clock, TodayAndNowAreInRange) {
  Ymd d = ymd(today());
  // Needs a machine whose clock is set to 2020 or later.
  EXPECT_GE(d.year, 2020);
  int64_t t = clock_now();
  EXPECT_GE(t, 1);
  EXPECT_LT(t, 24 * 360000);
}

}  // namespace
}  // namespace dara::rt
