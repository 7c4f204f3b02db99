/*
 * Builds the text of the server's answers as strings and sends nothing itself. BuildPageHead
 * collects header lines in an HttpHeaderBlock, in the order the Add methods are called, and
 * returns them closed with a blank line, while BuildDirectoryListing makes the HTML page of a
 * folder. URLs, names and header values first pass through the encoder for the place they land in.
 * No state is kept between calls.
 */
#include "HttpAnswer.h"

namespace orvo::web {
namespace {

struct StatusText {
  int status;
  const char* line;
};
// Each text already ends in CR LF, so StatusLine can return it as a complete line.
constexpr StatusText kStatusLines[] = {
    {200, "HTTP/1.0 200 OK\r\n"},
    {201, "HTTP/1.0 201 Created\r\n"},
    {202, "HTTP/1.0 202 Accepted\r\n"},
    {204, "HTTP/1.0 204 No Content\r\n"},
    {300, "HTTP/1.0 300 Multiple Choices\r\n"},
    {301, "HTTP/1.0 301 Moved Permanently\r\n"},
    {302, "HTTP/1.0 302 Moved Temporarily\r\n"},
    {304, "HTTP/1.0 304 Not Modified\r\n"},
    {400, "HTTP/1.0 400 Bad Request\r\n"},
    {401, "HTTP/1.0 401 Unauthorized\r\n"},
    {403, "HTTP/1.0 403 Forbidden\r\n"},
    {404, "HTTP/1.0 404 Not Found\r\n"},
    {500, "HTTP/1.0 500 Internal Server Error\r\n"},
    {501, "HTTP/1.0 501 Not Implemented\r\n"},
    {502, "HTTP/1.0 502 Bad Gateway\r\n"},
    {503, "HTTP/1.0 503 Service Unavailable\r\n"},
};

struct StatusPage {
  int status;
  int page;
};
// Statuses without a row here, such as 401 and 403, make ErrorPageResource return 0, which is no
// page's number.
constexpr StatusPage kErrorPages[] = {
    {400, kPageBadRequest},
    {404, kPageNotFound},
    {500, kPageServerError},
    {501, kPageNotImplemented},
};

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The parameter is unsigned so that a byte from 0x80 up still gives a table index of 0 to 15; CR
// (0x0D) becomes "%0D".
void AppendPercent(CString& out, unsigned char c) {
  out += '%';
  out += kHexDigits[c >> 4];
  out += kHexDigits[c & 0x0F];
}

// The ASCII ranges are spelled out so that the result does not depend on the locale. "%" is not
// among them and therefore becomes "%25".
bool IsUnreservedOrSlash(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == '/';
}

}  // namespace

CString StatusLine(int status) {
  for (const StatusText& s : kStatusLines) {
    if (s.status == status) return s.line;
  }
  CString line;
  line.Format("HTTP/1.0 %d\r\n", status);
  return line;
}

int ErrorPageResource(int status) {
  for (const StatusPage& p : kErrorPages) {
    if (p.status == status) return p.page;
  }
  return 0;
}

// "%" itself is kept, so a location that is already percent-encoded is not encoded a second time.
CString EncodeHeaderValue(const CString& value) {
  CString out;
  for (int i = 0; i < value.GetLength(); ++i) {
    const unsigned char c = static_cast<unsigned char>(value[i]);
    if (c < 0x20 || c == 0x7F) {
      AppendPercent(out, c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// One pass over the input, so the ampersands of the entities it writes are not escaped again.
// Calling it twice on the same text would escape them.
CString EscapeHtml(const CString& text) {
  CString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c; break;
    }
  }
  return out;
}

// Expects decoded text: a "%20" passed in comes out as "%2520".
CString EncodeUrlPath(const CString& text) {
  CString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (IsUnreservedOrSlash(c)) {
      out += static_cast<char>(c);
    } else {
      AppendPercent(out, c);
    }
  }
  return out;
}

void HttpHeaderBlock::AddContentLength(std::uint64_t length) {
  // 64-bit: files of 2 GiB and more are announced with their real size.
  m_text.AppendFormat("Content-Length: %llu\r\n", static_cast<unsigned long long>(length));
}

void HttpHeaderBlock::AddContentType(const CString& type) {
  m_text += "Content-Type: " + EncodeHeaderValue(type) + "\r\n";
}

// The date needs no EncodeHeaderValue because FormatHttpDate writes only fixed names, numbers and
// punctuation.
void HttpHeaderBlock::AddDate(const HttpDateTime& now) { m_text += "Date: " + FormatHttpDate(now) + "\r\n"; }

void HttpHeaderBlock::AddLastModified(const HttpDateTime& time) {
  m_text += "Last-Modified: " + FormatHttpDate(time) + "\r\n";
}

void HttpHeaderBlock::AddChallenge(const CString& realm) {
  m_text += "WWW-Authenticate: Basic realm=" + EncodeHeaderValue(realm) + "\r\n";
}

void HttpHeaderBlock::AddLocation(const CString& location) {
  m_text += "Location: " + EncodeHeaderValue(location) + "\r\n";
}

void HttpHeaderBlock::AddServer(const CString& name) { m_text += "Server: " + EncodeHeaderValue(name) + "\r\n"; }

// The status is not derived from the location or realm, so the caller sets a matching one.
// bodyLength must be the byte count of the body that follows this head.
CString BuildPageHead(const PageHead& head) {
  HttpHeaderBlock block;
  block.AddStatus(head.status);
  block.AddDate(head.now);
  block.AddServer(head.serverName);
  block.AddAllow();
  if (!head.location.IsEmpty()) block.AddLocation(head.location);
  if (!head.realm.IsEmpty()) block.AddChallenge(head.realm);
  block.AddContentLength(head.bodyLength);
  block.AddContentType("text/html");
  return block.Close();
}

CString BuildDirectoryListing(const CString& url, const std::vector<ListingEntry>& entries, const CString& head,
                              const CString& tail) {
  CString folderUrl = url;
  // The final "/" keeps the folder's own name in the links: "/music" and "a b.mp3" give
  // "/music/a%20b.mp3".
  if (folderUrl.IsEmpty() || folderUrl[folderUrl.GetLength() - 1] != '/') folderUrl += '/';
  const CString linkBase = EncodeUrlPath(folderUrl);

  // Only the frame (head and tail) carries "%1"; the rows are added after it
  // has been replaced, so a name holding "%1" stays as it is.
  const CString escapedUrl = EscapeHtml(url);
  CString frameHead = head;
  CString frameTail = tail;
  frameHead.Replace("%1", escapedUrl);
  frameTail.Replace("%1", escapedUrl);

  CString page = frameHead;
  page += "<table>\r\n";
  for (const ListingEntry& entry : entries) {
    const CString link = "\"" + EscapeHtml(linkBase + EncodeUrlPath(entry.name)) + "\"";
    // Rounds up to whole kilobytes: 0 bytes show as 0, 1 and 1024 as 1, 1025 as 2.
    const unsigned long long kilobytes = (entry.size + 1023) / 1024;
    // The casts hand plain string pointers to the variadic call; the escaped temporaries live
    // until the whole statement ends.
    page.AppendFormat("<tr>\r\n<td><a href=%s>%s</a></td><td>%lluKB</td><td>%s</td><td>%s</td>\r\n</tr>",
                      static_cast<LPCSTR>(link), static_cast<LPCSTR>(EscapeHtml(entry.name)), kilobytes,
                      static_cast<LPCSTR>(EscapeHtml(entry.date)), static_cast<LPCSTR>(EscapeHtml(entry.time)));
  }
  page += "</table>\r\n";
  page += frameTail;
  return page;
}

}  // namespace orvo::web
