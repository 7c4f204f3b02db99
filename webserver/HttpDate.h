// HTTP dates: the three forms a browser may send in "If-Modified-Since"
// (RFC 1123, RFC 850, asctime), the form the server writes, and the
// conversions the file answers compare with.
#ifndef ORVO_WEBSERVER_HTTPDATE_H
#define ORVO_WEBSERVER_HTTPDATE_H

#include <afx.h>

#include <cstdint>

namespace orvo::web {

// Laid out as Windows' SYSTEMTIME, so the shell can pass one straight in.
struct HttpDateTime {
  std::uint16_t year;
  std::uint16_t month;      // 1..12
  std::uint16_t dayOfWeek;  // 0 = Sunday
  std::uint16_t day;
  std::uint16_t hour;
  std::uint16_t minute;
  std::uint16_t second;
  std::uint16_t milliseconds;
};

// True when the day and month names were recognised.
bool ParseHttpDate(const CString& text, HttpDateTime& out);

// "Sun, 06 Nov 1994 08:49:37 GMT" (UTC).
CString FormatHttpDate(const HttpDateTime& time);

// Seconds since 1970-01-01 UTC, and back (the day of the week is computed).
std::int64_t DateTimeToUnixSeconds(const HttpDateTime& time);
HttpDateTime UnixSecondsToDateTime(std::int64_t seconds);

// Windows FILETIME ticks (100 ns since 1601) to seconds since 1970.
std::int64_t FileTimeToUnixSeconds(std::uint64_t fileTime);

}  // namespace orvo::web

#endif  // ORVO_WEBSERVER_HTTPDATE_H
