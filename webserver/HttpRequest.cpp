/*
 * Finds the end of a request head in received bytes and turns that head into an HttpRequest. The
 * length ScanRequestHead reports is the one ParseRequestHead takes; it cuts the head into lines,
 * gives the first to ParseRequestLine and the others to ParseHeaderLine. Both write into the same
 * request, and the headers come second, so valid Basic credentials in a header replace those from
 * the URL. Fields that a head does not mention keep their old values, so a reused request needs
 * Reset() first.
 */
#include "HttpRequest.h"

#include <cstring>
#include <vector>

namespace orvo::web {
namespace {

constexpr char kHeadEnd[] = "\r\n\r\n";
// Leaves out the terminating zero of the array, which is no part of the search.
constexpr std::size_t kHeadEndLength = 4;

struct MethodName {
  const char* name;
  HttpMethod code;
};
constexpr MethodName kMethods[] = {
    {"GET", kMethodGet},   {"POST", kMethodPost},     {"HEAD", kMethodHead},    {"PUT", kMethodPut},
    {"LINK", kMethodLink}, {"DELETE", kMethodDelete}, {"UNLINK", kMethodUnlink},
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The letter's place in the alphabet; -1 outside it. A zero byte is no
// letter, though a search finds the text's terminator for it.
int Base64Value(char c) { return c == '\0' ? -1 : g_base64Alphabet.Find(c); }

// Words of a line split at single spaces; runs of spaces give no empty words.
std::vector<CString> SplitWords(const CString& line) {
  std::vector<CString> words;
  int start = 0;
  const int length = line.GetLength();
  while (start < length) {
    int end = line.Find(' ', start);
    if (end < 0) end = length;
    if (end > start) words.push_back(line.Mid(start, end - start));
    // When no space was left, this moves past the length and ends the loop.
    start = end + 1;
  }
  return words;
}

// Reads the decimal digits at `text[pos]`; false when there are none or the
// number does not fit the version's 16-bit halves.
bool ReadVersionNumber(const CString& text, int& pos, std::uint32_t& value) {
  const int start = pos;
  value = 0;
  while (pos < text.GetLength() && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + static_cast<std::uint32_t>(text[pos] - '0');
    // Checked after each digit, so the value is at most 65535 before the next multiplication and
    // cannot overflow 32 bits, however many digits come.
    if (value > 0xFFFF) return false;
    ++pos;
  }
  return pos > start;
}

bool ParseVersion(const CString& word, std::uint32_t& version) {
  if (word.Left(5) != "HTTP/") return false;
  int pos = 5;
  std::uint32_t major = 0, minor = 0;
  if (!ReadVersionNumber(word, pos, major)) return false;
  if (pos >= word.GetLength() || word[pos] != '.') return false;
  ++pos;
  if (!ReadVersionNumber(word, pos, minor)) return false;
  if (pos != word.GetLength()) return false;
  // "HTTP/1.1" gives 65536 + 1 = 65537. A written "HTTP/0.9" gives 9, the same value as
  // kVersionNone.
  version = (major << 16) + minor;
  return true;
}

void ParseHeaderLine(const CString& line, HttpRequest& request) {
  const int colon = line.Find(':');
  // A line without a colon, such as an empty one, is skipped and does not make the head invalid.
  if (colon < 0) return;
  CString name = line.Left(colon);
  CString value = line.Mid(colon + 1);
  name.Trim(' ');
  value.Trim(' ');
  // Header names are matched exactly, as the server always has.
  if (name == "If-Modified-Since") {
    HttpDateTime date{};
    // A date that does not parse leaves both fields alone, so the request counts as having no
    // condition.
    if (ParseHttpDate(value, date)) {
      request.hasIfModifiedSince = true;
      request.ifModifiedSince = date;
    }
  } else if (name == "Authorization") {
    // Kept even when the decoding below fails; RouteRequest puts this text into one of its
    // redirects.
    request.authorizationValue = value;
    CString user, password;
    if (DecodeBasicCredentials(value, user, password)) {
      request.authorisation = 1;
      request.userName = user;
      request.password = password;
    }
  }
}

}  // namespace

// A letter's index is its 6-bit value, "A" being 0 and "/" 63, so the order must not change.
const CString g_base64Alphabet("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");

HeadScan ScanRequestHead(const char* data, std::size_t size, std::size_t limit) {
  const std::size_t searchable = size < limit ? size : limit;
  if (searchable >= kHeadEndLength) {
    for (std::size_t i = 0; i + kHeadEndLength <= searchable; ++i) {
      if (std::memcmp(data + i, kHeadEnd, kHeadEndLength) == 0) return {HeadState::kComplete, i};
    }
  }
  // Tested only after the search, so a complete head within the limit is accepted even when more
  // bytes followed it. With a limit of 65536, the head may have 65532 bytes before its blank line.
  if (size >= limit) return {HeadState::kTooLarge, 0};
  return {HeadState::kIncomplete, 0};
}

CString DecodeUrl(const CString& text) {
  CString out;
  const int length = text.GetLength();
  for (int i = 0; i < length; ++i) {
    const char c = text[i];
    // Both digits must lie inside the text, so a "%4" at the end is copied as it is. Decoded
    // characters are not looked at again: "%2541" becomes "%41", not "A".
    if (c == '%' && i + 2 < length) {
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>((high << 4) | low);
        i += 2;
        continue;
      }
    }
    out += c;
  }
  return out;
}

bool HasControlBytes(const CString& text) {
  for (int i = 0; i < text.GetLength(); ++i) {
    // As a signed char, a byte from 0x80 up would be negative and count as a control byte.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

// Fills the request step by step, so the fields set before a false return stay set. "GET /a%20b?x
// HTTP/1.1" gives the URL "/a b" and the query "x".
bool ParseRequestLine(const CString& line, HttpRequest& request) {
  const std::vector<CString> words = SplitWords(line);
  if (words.empty()) return false;
  request.method = kMethodOther;
  for (const MethodName& m : kMethods) {
    if (words[0].CompareNoCase(m.name) == 0) {
      request.method = m.code;
      break;
    }
  }
  if (words.size() < 2) return false;
  // The version is read first, so that a request refused for its URL is
  // still answered with a status line its client understands.
  std::uint32_t version = kVersionNone;
  const bool versionValid = words.size() < 3 || ParseVersion(words[2], version);
  // A malformed version is stored as 0, while a missing one keeps kVersionNone.
  request.version = versionValid ? version : 0;

  CString url = DecodeUrl(words[1]);
  // CString stops at a decoded NUL; look at the raw word as well.
  if (HasControlBytes(url) || words[1].Find("%00") >= 0) return false;

  // "user:pw@/a" gives the user "user", the password "pw" and the URL "/a".
  const int at = url.Find('@');
  if (at >= 0) {
    const CString credentials = url.Left(at);
    const int colon = credentials.Find(':');
    if (colon >= 0) {
      request.userName = credentials.Left(colon);
      request.password = credentials.Mid(colon + 1);
    } else {
      request.userName = credentials;
      request.password.Empty();
    }
    url = url.Mid(at + 1);
    request.authorisation = 1;
  }
  // Only the first "?" splits; later ones stay in the query.
  const int question = url.Find('?');
  if (question >= 0) {
    request.query = url.Mid(question + 1);
    url = url.Left(question);
  }
  request.url = url;

  if (!versionValid) return false;
  // Without a version (HTTP/0.9) only GET exists.
  return words.size() >= 3 || request.method == kMethodGet;
}

bool ParseRequestHead(const char* head, std::size_t length, HttpRequest& request) {
  // Done before any line becomes a CString, whose searches would stop at the NUL and miss what
  // follows.
  if (std::memchr(head, '\0', length) != nullptr) return false;
  bool first = true;
  bool valid = false;
  std::size_t start = 0;
  // The "<=" lets an empty head through as one empty line, which ParseRequestLine refuses.
  while (start <= length) {
    std::size_t end = start;
    while (end < length && head[end] != '\n') ++end;
    std::size_t lineEnd = end;
    if (lineEnd < length && lineEnd > start && head[lineEnd - 1] == '\r') --lineEnd;
    // The last line of the head has no "\n"; it may still end in "\r".
    if (lineEnd == length && lineEnd > start && head[lineEnd - 1] == '\r') --lineEnd;
    const CString line(head + start, static_cast<int>(lineEnd - start));
    if (first) {
      request.requestLine = line;
      valid = ParseRequestLine(line, request);
      first = false;
    } else {
      ParseHeaderLine(line, request);
    }
    if (end >= length) break;
    start = end + 1;
  }
  return valid;
}

// The scheme must be written exactly "Basic", and the split is at the first colon, so a password
// may contain colons. "Basic dTpw" gives the user "u" and the password "p". The outputs are
// written only on success.
bool DecodeBasicCredentials(const CString& value, CString& userName, CString& password) {
  const std::vector<CString> words = SplitWords(value);
  if (words.size() < 2 || words[0] != "Basic") return false;
  const CString decoded = DecodeBase64(words[1]);
  const int colon = decoded.Find(':');
  if (colon < 0) return false;
  userName = decoded.Left(colon);
  password = decoded.Mid(colon + 1);
  return true;
}

CString DecodeBase64(const CString& text) {
  CString out;
  std::uint32_t bits = 0;
  int count = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    if (c == '=') continue;
    const int v = Base64Value(c);
    if (v < 0) break;
    // Old bits drop out at the top of the 32-bit value; only the lowest `count` bits are still
    // waiting.
    bits = (bits << 6) | static_cast<std::uint32_t>(v);
    count += 6;
    // Four letters of 6 bits give three bytes. Leftover bits at the end are dropped: "dTo=" gives
    // "u:" and two unused bits.
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

}  // namespace orvo::web
