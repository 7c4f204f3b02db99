/*
 * Builds the web addresses from an authority that is inserted as given; only the user name is
 * encoded, because it alone comes in as free text for a path segment.
 */
#include "AccountUrls.h"

namespace orvo::app {

namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

CString PercentEncodeSegment(const CString& text) {
  static const char kHex[] = "0123456789ABCDEF";
  CString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    // Without the unsigned cast a byte above 0x7F could turn negative and index outside kHex. Byte
    // 0xE9 gives 14 and 9, hence "%E9".
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (IsUnreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  // A segment of dots alone would walk up the path.
  if (out == "." || out == "..") {
    CString dots;
    for (int i = 0; i < out.GetLength(); ++i) dots += "%2E";
    return dots;
  }
  return out;
}

CString ManageAccountUrl(const CString& authority) { return "http://" + authority + "/account/"; }

CString ForgotPasswordUrl(const CString& authority) { return "http://" + authority + "/account/faces/forgot.jsp"; }

// An encoded name holds no "/", so "a/b" becomes the single segment "a%2Fb".
CString UserSiteUrl(const CString& authority, const CString& userName) {
  return "http://" + authority + "/" + PercentEncodeSegment(userName);
}

CString InformationPageUrl(const CString& authority) { return "http://" + authority + "/root/client/info.jsp"; }

}  // namespace orvo::app
