/*
 * Converts between HTTP date text, calendar fields and seconds since 1970. ParseHttpDate picks one
 * of three layouts and fills an HttpDateTime, which DateTimeToUnixSeconds turns into a number;
 * FileTimeToUnixSeconds brings a file's time to the same scale, so the two can be compared.
 * UnixSecondsToDateTime and FormatHttpDate lead the other way, back to text. The day arithmetic
 * uses integers only and consults no time zone or system clock.
 */
#include "HttpDate.h"

#include <vector>

namespace orvo::web {
namespace {

constexpr const char* kDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kFullDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Seconds from 1601-01-01 (FILETIME's epoch) to 1970-01-01.
constexpr std::int64_t kFileTimeEpochSeconds = 11644473600LL;
constexpr std::int64_t kFileTimeTicksPerSecond = 10000000LL;

// Tokenize skips runs of separators, so the two spaces in "Nov  6" yield no empty part. It sets
// start to -1 once no token is left, which ends the loop.
std::vector<CString> SplitAt(const CString& text, const char* separators) {
  std::vector<CString> parts;
  int start = 0;
  for (;;) {
    CString token = text.Tokenize(separators, start);
    if (start < 0) break;
    parts.push_back(token);
  }
  return parts;
}

// Accepts short and full names in any of the three layouts; the comparison is case-sensitive.
int DayIndex(const CString& name) {
  for (int i = 0; i < 7; ++i) {
    if (name == kDayNames[i] || name == kFullDayNames[i]) return i;
  }
  return -1;
}

int MonthNumber(const CString& name) {
  for (int i = 0; i < 12; ++i) {
    if (name == kMonthNames[i]) return i + 1;
  }
  return -1;
}

// Leading decimal digits, bounded so that garbage cannot overflow.
std::uint16_t Number(const CString& text) {
  std::uint32_t value = 0;
  for (int i = 0; i < text.GetLength() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
    // Checked after each digit, so value is at most 65535 before the next multiplication and
    // cannot overflow 32 bits. Text without a leading digit gives 0.
    if (value > 0xFFFF) return 0xFFFF;
  }
  return static_cast<std::uint16_t>(value);
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
  // Counts years from March, so January and February belong to the year before and a leap day
  // falls at the year's end. 1970-01-01 becomes year 1969 with doy 306, era 4 and yoe 369; doe is
  // then 135080, and 584388 + 135080 - 719468 gives 0.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first to round down and keep yoe
  // within 0 to 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

bool ParseHttpDate(const CString& text, HttpDateTime& out) {
  // Guarantees that text[3] exists; that character alone selects the layout. After this check out
  // is overwritten, even when the result is false.
  if (text.GetLength() < 6) return false;
  out = HttpDateTime{};
  int day = -1, month = -1;
  const char fourth = text[3];
  if (fourth == ',') {
    // RFC 1123: "Sun, 06 Nov 1994 08:49:37 GMT"
    const std::vector<CString> p = SplitAt(text, ", :");
    // Seven parts reach up to the seconds; a trailing "GMT" is an eighth part and is not looked
    // at.
    if (p.size() < 7) return false;
    day = DayIndex(p[0]);
    out.day = Number(p[1]);
    month = MonthNumber(p[2]);
    out.year = Number(p[3]);
    out.hour = Number(p[4]);
    out.minute = Number(p[5]);
    out.second = Number(p[6]);
  } else if (fourth == ' ') {
    // asctime: "Sun Nov  6 08:49:37 1994"
    const std::vector<CString> p = SplitAt(text, " :");
    if (p.size() < 7) return false;
    day = DayIndex(p[0]);
    month = MonthNumber(p[1]);
    out.day = Number(p[2]);
    out.hour = Number(p[3]);
    out.minute = Number(p[4]);
    out.second = Number(p[5]);
    out.year = Number(p[6]);
  } else {
    // RFC 850: "Sunday, 06-Nov-94 08:49:37 GMT"
    const std::vector<CString> p = SplitAt(text, ", :-");
    if (p.size() < 7) return false;
    day = DayIndex(p[0]);
    out.day = Number(p[1]);
    month = MonthNumber(p[2]);
    out.year = Number(p[3]);
    // Two-digit years below 50 belong to 2000 and the rest to 1900: 49 gives 2049, 94 gives 1994.
    if (out.year < 100) out.year = static_cast<std::uint16_t>(out.year + (out.year < 50 ? 2000 : 1900));
    out.hour = Number(p[4]);
    out.minute = Number(p[5]);
    out.second = Number(p[6]);
  }
  if (day < 0 || month < 0) return false;
  out.dayOfWeek = static_cast<std::uint16_t>(day);
  out.month = static_cast<std::uint16_t>(month);
  return true;
}

CString FormatHttpDate(const HttpDateTime& time) {
  // Numbers outside the tables fall back to "Sun" and "Jan", so no index leaves the arrays.
  const char* dayName = time.dayOfWeek < 7 ? kDayNames[time.dayOfWeek] : "Sun";
  const char* monthName = time.month >= 1 && time.month <= 12 ? kMonthNames[time.month - 1] : "Jan";
  CString text;
  text.Format("%s, %02d %s %04d %02d:%02d:%02d GMT", dayName, static_cast<int>(time.day), monthName,
              static_cast<int>(time.year), static_cast<int>(time.hour), static_cast<int>(time.minute),
              static_cast<int>(time.second));
  return text;
}

// Day of the week and milliseconds play no part. 1994-11-06 08:49:37 is day 9075 plus 31777
// seconds, which gives 784111777.
std::int64_t DateTimeToUnixSeconds(const HttpDateTime& time) {
  return DaysFromCivil(time.year, time.month, time.day) * 86400 + time.hour * 3600LL + time.minute * 60LL +
         time.second;
}

HttpDateTime UnixSecondsToDateTime(std::int64_t seconds) {
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  // Times before 1970 leave a negative remainder, so a day is borrowed: -1 becomes day -1 with
  // 86399 seconds, 1969-12-31 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // Civil date from days since 1970 (inverse of DaysFromCivil).
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365, so the last day of a leap year does not spill
  // into the next year.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  // mp counts months from March as 0, so 10 and 11 are January and February, for which y goes up
  // by one.
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = yoe + era * 400 + (m <= 2);
  HttpDateTime t{};
  t.year = static_cast<std::uint16_t>(y);
  t.month = static_cast<std::uint16_t>(m);
  t.day = static_cast<std::uint16_t>(d);
  // Adding 11 keeps the sum positive for negative days: day 0 gives 4, day -1 gives 3.
  t.dayOfWeek = static_cast<std::uint16_t>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  t.hour = static_cast<std::uint16_t>(rest / 3600);
  t.minute = static_cast<std::uint16_t>(rest / 60 % 60);
  t.second = static_cast<std::uint16_t>(rest % 60);
  return t;
}

std::int64_t FileTimeToUnixSeconds(std::uint64_t fileTime) {
  // The division drops fractions of a second, and the subtraction is signed so that times before
  // 1970 come out negative.
  return static_cast<std::int64_t>(fileTime / kFileTimeTicksPerSecond) - kFileTimeEpochSeconds;
}

}  // namespace orvo::web
