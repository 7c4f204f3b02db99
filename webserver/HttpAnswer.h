// The bytes of the server's answers: status lines, header lines, the header
// block of page and file answers, escaping for headers, HTML and URLs, and
// the folder listing page. Pure; CHttpClient sends what these build.
#ifndef ORVO_WEBSERVER_HTTPANSWER_H
#define ORVO_WEBSERVER_HTTPANSWER_H

#include <afx.h>

#include <cstdint>
#include <vector>

#include "HttpDate.h"

namespace orvo::web {

// "HTTP/1.0 404 Not Found\r\n"; a code without a text is "HTTP/1.0 %d\r\n".
CString StatusLine(int status);

// HTML resource of the page that goes with an error status; 0 for none.
int ErrorPageResource(int status);

// HTML resources of the fixed pages.
enum HtmlPage : int {
  kPageDeleteSuccessful = 108,
  kPageMoved = 109,
  kPageBadRequest = 110,
  kPageUnauthorized = 111,
  kPageNotFound = 112,
  kPageServerError = 113,
  kPageNotImplemented = 114,
};

// String resources framing the folder listing.
enum ListingString : int {
  kListingHead = 1,
  kListingTail = 2,
};

// Realm of every Basic challenge the server sends. It never carries the
// request's URL: that is outside input and has no place in a header.
constexpr char kRealm[] = "Orvo5";

// Percent-encodes control bytes (CR, LF, TAB, NUL, DEL, ...) so that a value
// built from the request cannot end a header line or start a new one;
// everything else is kept as it is.
CString EncodeHeaderValue(const CString& value);

// "&", "<", ">", '"' and "'" as entities.
CString EscapeHtml(const CString& text);

// Percent-encodes every byte of a URL path except unreserved characters
// and "/", so a name can neither break out of a link nor change its meaning.
CString EncodeUrlPath(const CString& text);

// The header lines of an answer, in the order they are added.
class HttpHeaderBlock {
 public:
  void AddStatus(int status) { m_text += StatusLine(status); }
  void AddContentLength(std::uint64_t length);
  void AddContentType(const CString& type);
  void AddAllow() { m_text += "Allow: GET, HEAD, DELETE\r\n"; }
  void AddDate(const HttpDateTime& now);
  void AddLastModified(const HttpDateTime& time);
  void AddChallenge(const CString& realm);
  void AddLocation(const CString& location);
  void AddServer(const CString& name);

  // The block closed with its blank line, ready for one send.
  CString Close() const { return m_text + "\r\n"; }
  const CString& Text() const { return m_text; }

 private:
  CString m_text;
};

// The header block of a page answer (text, error, redirect, 401, delete):
// status, "Date:", "Server:", "Allow:", then "Location:" or
// "WWW-Authenticate:" when given, "Content-Length:" and "Content-Type:
// text/html".
struct PageHead {
  int status = 200;
  HttpDateTime now{};
  CString serverName;
  CString location;  // non-empty: a redirect
  CString realm;     // non-empty: a 401 challenge
  std::uint64_t bodyLength = 0;
};
CString BuildPageHead(const PageHead& head);

// One row of a folder listing; the shell formats the date and time of the
// last write in the system locale's formats.
struct ListingEntry {
  CString name;
  std::uint64_t size = 0;
  CString date;
  CString time;
};

// The listing page: `head` and `tail` are the two string resources, every
// "%1" of the page becomes the (HTML-escaped) request URL, each entry a row
// whose link is the URL-encoded folder URL and name.
CString BuildDirectoryListing(const CString& url, const std::vector<ListingEntry>& entries, const CString& head,
                              const CString& tail);

}  // namespace orvo::web

#endif  // ORVO_WEBSERVER_HTTPANSWER_H
