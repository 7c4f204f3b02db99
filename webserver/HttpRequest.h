// The request as the web server reads it: the head scanner, the request-line
// and head parsers, the Basic-credential decoder and the URL decoder.
//
// Everything here is a pure function over bytes, so that it runs in the
// native build under the sanitizers and under libFuzzer; the socket shell
// (HttpSocket, CHttpClient) only feeds it what it received.
#ifndef ORVO_WEBSERVER_HTTPREQUEST_H
#define ORVO_WEBSERVER_HTTPREQUEST_H

#include <afx.h>

#include <cstddef>
#include <cstdint>

#include "HttpDate.h"

namespace orvo::web {

// A browser's request head is a few hundred bytes; anything far larger is
// refused instead of being buffered without limit.
constexpr std::size_t kMaxRequestHead = 64 * 1024;

enum class HeadState { kIncomplete, kComplete, kTooLarge };

struct HeadScan {
  HeadState state;
  std::size_t headLength;  // bytes before the blank line that closed the head
};

// Looks for the "\r\n\r\n" that ends a request head in the bytes received so
// far. A head (with its blank line) longer than `limit` is kTooLarge.
HeadScan ScanRequestHead(const char* data, std::size_t size, std::size_t limit = kMaxRequestHead);

// Method codes, in the order the handler stores them.
enum HttpMethod : std::uint32_t {
  kMethodPost = 0,
  kMethodGet = 1,
  kMethodHead = 2,
  kMethodPut = 3,
  kMethodLink = 4,
  kMethodDelete = 5,
  kMethodUnlink = 6,
  kMethodOther = 7,
};

// A request line without a version (HTTP/0.9).
constexpr std::uint32_t kVersionNone = 9;

// The request fields of one connection; Reset() returns them to their
// initial values after every connection.
struct HttpRequest {
  CString requestLine;
  std::uint32_t method = kMethodOther;
  CString url;    // decoded, without query and credentials
  CString query;  // text after the first "?"
  std::uint32_t version = 0;  // (major << 16) + minor; kVersionNone without one
  bool hasIfModifiedSince = false;
  HttpDateTime ifModifiedSince{};
  std::uint32_t authorisation = 0;  // 1 when credentials came (header or URL)
  CString userName;
  CString password;
  CString authorizationValue;  // the "Authorization" header as received

  void Reset() { *this = HttpRequest(); }
};

// Decodes "%XX" escapes; any other "%" stays as it is, "+" stays "+".
CString DecodeUrl(const CString& text);

// True when the text holds a control byte (below 0x20, or DEL). A decoded
// URL with one is refused: "%00" would cut a path from its extension in the
// file system calls, and CR/LF would end up in answer headers.
bool HasControlBytes(const CString& text);

// Parses the request line into `request`; false when it is malformed.
bool ParseRequestLine(const CString& line, HttpRequest& request);

// Parses a whole head (without its closing blank line). False when the
// request line is malformed or the head holds a NUL byte.
bool ParseRequestHead(const char* head, std::size_t length, HttpRequest& request);

// "Basic <base64 of user:password>".
bool DecodeBasicCredentials(const CString& value, CString& userName, CString& password);

// The program-wide base64 alphabet of RFC 4648, built before the program
// runs and released at its exit. It lives here, with its one reader
// (DecodeBase64), where the program's start-up sees it too.
extern const CString g_base64Alphabet;

// Standard Base64 (RFC 4648) by g_base64Alphabet: "=" is skipped, decoding
// stops at the first character outside the alphabet.
CString DecodeBase64(const CString& text);

}  // namespace orvo::web

#endif  // ORVO_WEBSERVER_HTTPREQUEST_H
