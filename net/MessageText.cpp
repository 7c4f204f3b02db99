/*
 * Turns message bodies into text, ending at the first zero byte if there is one, and cuts text
 * into lines.
 */
#include "MessageText.h"

#include <cstring>

namespace orvo::net {

CString BodyToText(const std::uint8_t* body, int length) {
  if (body == nullptr || length <= 0) return CString();
  const void* zero = std::memchr(body, 0, static_cast<std::size_t>(length));
  int n = zero ? static_cast<int>(static_cast<const std::uint8_t*>(zero) - body) : length;
  return CString(reinterpret_cast<const char*>(body), n);
}

std::vector<CString> SplitLines(const CString& text) {
  std::vector<CString> lines;
  const char* p = text;
  int n = text.GetLength();
  int start = 0;
  // Running to i == n closes a last line without a break. In "a\r\nb" the "\n" finds i equal to
  // start and adds nothing, so the result is "a" and "b"; blank lines vanish likewise.
  for (int i = 0; i <= n; ++i) {
    bool end = i == n || p[i] == '\r' || p[i] == '\n';
    if (!end) continue;
    if (i > start) lines.emplace_back(p + start, i - start);
    start = i + 1;
  }
  return lines;
}

CString FirstLine(const CString& text) {
  int end = text.FindOneOf("\r\n");
  return end < 0 ? text : text.Left(end);
}

}  // namespace orvo::net
