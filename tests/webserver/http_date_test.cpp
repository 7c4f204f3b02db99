// HTTP dates: the three forms browsers send and the form the server writes.
#include <gtest/gtest.h>

#include "HttpDate.h"

using namespace orvo::web;

namespace {

// Checks the date parser, the formatter and the conversions from Unix seconds and FILETIME ticks
// against known dates. The parser runs over a table of DateCase rows, while the other tests start
// from fields or seconds. Formatting a converted time also checks its day of the week, because the
// name is printed from that field.
struct DateCase {
  const char* text;
  bool ok;
  int year, month, day, hour, minute, second, dayOfWeek;
};

// Two-digit years fall in either century: 94 gives 1994 and 69 gives 1969, but 15 gives 2015.
TEST(HttpDate, ParsesTheThreeForms) {
  const DateCase cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", true, 1994, 11, 6, 8, 49, 37, 0},
      {"Sunday, 06-Nov-94 08:49:37 GMT", true, 1994, 11, 6, 8, 49, 37, 0},
      {"Sun Nov  6 08:49:37 1994", true, 1994, 11, 6, 8, 49, 37, 0},
      {"Thursday, 01-Jan-15 00:00:00 GMT", true, 2015, 1, 1, 0, 0, 0, 4},
      {"Wednesday, 31-Dec-69 23:59:59 GMT", true, 1969, 12, 31, 23, 59, 59, 3},
      {"Wed, 31 Dec 2025 23:59:59 GMT", true, 2025, 12, 31, 23, 59, 59, 3},
      {"Sun, 06 Noo 1994 08:49:37 GMT", false, 0, 0, 0, 0, 0, 0, 0},
      {"Xyz, 06 Nov 1994 08:49:37 GMT", false, 0, 0, 0, 0, 0, 0, 0},
      {"Sun, 06 Nov", false, 0, 0, 0, 0, 0, 0, 0},
      {"Sun,", false, 0, 0, 0, 0, 0, 0, 0},
      {"", false, 0, 0, 0, 0, 0, 0, 0},
      {"Sun, 99999999999 Nov 1994 99:49:37 GMT", true, 1994, 11, 0xFFFF, 99, 49, 37, 0},
  };
  // Success does not mean a real date: in the last row the day is held at 0xFFFF and hour 99
  // passes through.
  for (const DateCase& c : cases) {
    HttpDateTime t{};
    ASSERT_EQ(ParseHttpDate(c.text, t), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(t.year, c.year) << c.text;
    EXPECT_EQ(t.month, c.month) << c.text;
    EXPECT_EQ(t.day, c.day) << c.text;
    EXPECT_EQ(t.hour, c.hour) << c.text;
    EXPECT_EQ(t.minute, c.minute) << c.text;
    EXPECT_EQ(t.second, c.second) << c.text;
    EXPECT_EQ(t.dayOfWeek, c.dayOfWeek) << c.text;
  }
}

TEST(HttpDate, FormatsInTheServersForm) {
  HttpDateTime t{1994, 11, 0, 6, 8, 49, 37, 0};
  EXPECT_STREQ(FormatHttpDate(t), "Sun, 06 Nov 1994 08:49:37 GMT");
  HttpDateTime jan{2026, 1, 4, 1, 0, 0, 5, 0};
  EXPECT_STREQ(FormatHttpDate(jan), "Thu, 01 Jan 2026 00:00:05 GMT");
}

TEST(HttpDate, SecondsRoundTripWithTheDayOfWeek) {
  // 4102444800 is past the signed 32-bit range, and -1 lies before 1970, where division must round
  // down.
  const std::int64_t samples[] = {0, 784111777, 951782400 /* 2000-02-29 */, 4102444800LL, -1};
  for (std::int64_t s : samples) {
    const HttpDateTime t = UnixSecondsToDateTime(s);
    EXPECT_EQ(DateTimeToUnixSeconds(t), s);
  }
  EXPECT_STREQ(FormatHttpDate(UnixSecondsToDateTime(784111777)), "Sun, 06 Nov 1994 08:49:37 GMT");
  EXPECT_STREQ(FormatHttpDate(UnixSecondsToDateTime(951782400)), "Tue, 29 Feb 2000 00:00:00 GMT");
  EXPECT_STREQ(FormatHttpDate(UnixSecondsToDateTime(-1)), "Wed, 31 Dec 1969 23:59:59 GMT");
}

TEST(HttpDate, FileTimeEpoch) {
  // FILETIME counts 100 ns ticks from 1601; this constant is 1970 in those ticks.
  EXPECT_EQ(FileTimeToUnixSeconds(116444736000000000ULL), 0);
  EXPECT_EQ(FileTimeToUnixSeconds(116444736000000000ULL + 10000000ULL * 784111777ULL), 784111777);
}

}  // namespace
