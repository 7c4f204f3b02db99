// The bytes of the answers: status lines, page heads, header values built
// from the request, and the folder listing.
#include <gtest/gtest.h>

#include <string>

#include "HttpAnswer.h"

using namespace orvo::web;

namespace {

// Pins the answer builders to literal output, line ends included, so a change in header order,
// spacing or escaping fails here. The head tests fill a PageHead and pass it to BuildPageHead, the
// header tests call HttpHeaderBlock directly, and the listing tests send entries through
// BuildDirectoryListing with the shared kHead and kTail. The tests share only constants, so they
// can run in any order.
TEST(StatusLines, Table) {
  const struct {
    int status;
    const char* line;
  } cases[] = {
      {200, "HTTP/1.0 200 OK\r\n"},
      {301, "HTTP/1.0 301 Moved Permanently\r\n"},
      {304, "HTTP/1.0 304 Not Modified\r\n"},
      {400, "HTTP/1.0 400 Bad Request\r\n"},
      {401, "HTTP/1.0 401 Unauthorized\r\n"},
      {403, "HTTP/1.0 403 Forbidden\r\n"},
      {404, "HTTP/1.0 404 Not Found\r\n"},
      {501, "HTTP/1.0 501 Not Implemented\r\n"},
      {503, "HTTP/1.0 503 Service Unavailable\r\n"},
      {418, "HTTP/1.0 418\r\n"},
  };
  // 418 stands for a status without a known reason: its line ends right after the number, with no
  // phrase and no trailing space.
  for (const auto& c : cases) EXPECT_STREQ(StatusLine(c.status), c.line) << c.status;
}

// Zero means the status has no page. The numbers skip 111, so a page's number cannot be worked out
// from its place in the list.
TEST(ErrorPages, OnlyFourStatusesHaveAPage) {
  EXPECT_EQ(ErrorPageResource(400), 110);
  EXPECT_EQ(ErrorPageResource(404), 112);
  EXPECT_EQ(ErrorPageResource(500), 113);
  EXPECT_EQ(ErrorPageResource(501), 114);
  EXPECT_EQ(ErrorPageResource(403), 0);
  EXPECT_EQ(ErrorPageResource(401), 0);
}

// The day of the week comes before the day of the month: 4 is Thursday and 1 is the first.
// Swapping them still compiles but prints another date.
const HttpDateTime kNow{2026, 1, 4, 1, 12, 30, 45, 0};

TEST(PageHead, RedirectAndChallengeInOrder) {
  PageHead redirect;
  redirect.status = 301;
  redirect.now = kNow;
  redirect.serverName = "Orvo5/1.1";
  redirect.location = "http://service/alice/_PUB_/";
  redirect.bodyLength = 120;
  EXPECT_STREQ(BuildPageHead(redirect),
               "HTTP/1.0 301 Moved Permanently\r\n"
               "Date: Thu, 01 Jan 2026 12:30:45 GMT\r\n"
               "Server: Orvo5/1.1\r\n"
               "Allow: GET, HEAD, DELETE\r\n"
               "Location: http://service/alice/_PUB_/\r\n"
               "Content-Length: 120\r\n"
               "Content-Type: text/html\r\n\r\n");
  // Neither a body length nor a content type is set here, yet both headers are still expected, as
  // 0 and text/html.
  PageHead challenge;
  challenge.status = 401;
  challenge.now = kNow;
  challenge.serverName = "Orvo5/1.1";
  challenge.realm = kRealm;
  EXPECT_STREQ(BuildPageHead(challenge),
               "HTTP/1.0 401 Unauthorized\r\n"
               "Date: Thu, 01 Jan 2026 12:30:45 GMT\r\n"
               "Server: Orvo5/1.1\r\n"
               "Allow: GET, HEAD, DELETE\r\n"
               "WWW-Authenticate: Basic realm=Orvo5\r\n"
               "Content-Length: 0\r\n"
               "Content-Type: text/html\r\n\r\n");
}

TEST(PageHead, ValuesFromTheRequestCannotAddHeaderLines) {
  PageHead redirect;
  redirect.status = 301;
  redirect.serverName = "Orvo5/1.1";
  // The Authorization value travels in the redirect's query; a lone CR,
  // a TAB or a NUL in it must not reach the header raw.
  redirect.location = CString("http://s/alice/_PF_/?Basic x\rSet-Cookie: a=b\n\tc");
  const std::string head = static_cast<LPCSTR>(BuildPageHead(redirect));
  // Only the control bytes are encoded. The space, colon and question mark stay as they are, so
  // "Set-Cookie: a=b" ends up as plain text inside the Location value.
  EXPECT_NE(head.find("Location: http://s/alice/_PF_/?Basic x%0DSet-Cookie: a=b%0A%09c\r\n"), std::string::npos);
  std::size_t lines = 0;
  // Each CR must have its LF and each LF its CR. Counting only the CRs counts every pair once.
  for (std::size_t i = 0; i < head.size(); ++i) {
    const char c = head[i];
    if (c == '\r') {
      ASSERT_LT(i + 1, head.size());
      EXPECT_EQ(head[i + 1], '\n');
      ++lines;
    } else if (c == '\n') {
      EXPECT_GT(i, 0u);
      EXPECT_EQ(head[i - 1], '\r');
    }
  }
  // The seven include the status line, and also the Date line although no time was set.
  EXPECT_EQ(lines, 8u);  // 7 header lines and the blank line
}

// Every header that carries a value from outside (a request, a file's
// type, the settings) encodes CR, LF, TAB and NUL, so no value adds a line.
TEST(HeaderBlock, EveryOutsideValueIsEncoded) {
  struct Case {
    const char* name;
    // The four methods share one signature, so a pointer to member lets one loop body test them
    // all.
    void (HttpHeaderBlock::*add)(const CString&);
    const char* expected;
  };
  const Case cases[] = {
      {"Location", &HttpHeaderBlock::AddLocation, "Location: a%0DX: 1%0A%09b%00c\r\n"},
      {"Content-Type", &HttpHeaderBlock::AddContentType, "Content-Type: a%0DX: 1%0A%09b%00c\r\n"},
      {"WWW-Authenticate", &HttpHeaderBlock::AddChallenge, "WWW-Authenticate: Basic realm=a%0DX: 1%0A%09b%00c\r\n"},
      {"Server", &HttpHeaderBlock::AddServer, "Server: a%0DX: 1%0A%09b%00c\r\n"},
  };
  // The length is given because the text holds a NUL: without it the value would end after "b" and
  // the %00 case would go untested.
  const CString value("a\rX: 1\n\tb\0c", 11);
  for (const Case& c : cases) {
    HttpHeaderBlock block;
    (block.*c.add)(value);
    EXPECT_STREQ(block.Text(), c.expected) << c.name;
  }
}

TEST(HeaderBlock, LargeFilesKeepTheirLength) {
  HttpHeaderBlock block;
  // 0x80000000 is one more than a signed 32-bit number can hold, and 5 GB is more than an unsigned
  // one can. The second call adds a line and does not replace the first.
  block.AddContentLength(0x80000000ULL);
  block.AddContentLength(5ULL * 1024 * 1024 * 1024);
  EXPECT_STREQ(block.Text(), "Content-Length: 2147483648\r\nContent-Length: 5368709120\r\n");
}

TEST(Escaping, HtmlAndUrl) {
  EXPECT_STREQ(EscapeHtml("<a href='x'>&\"</a>"), "&lt;a href=&#39;x&#39;&gt;&amp;&quot;&lt;/a&gt;");
  // The slash is kept as a separator, while "#" and "?" are encoded because they would start a
  // fragment or a query. An existing "%" becomes %25, so "%1" turns into "%251".
  EXPECT_STREQ(EncodeUrlPath("/a b/%1\"><x>#?.txt"), "/a%20b/%251%22%3E%3Cx%3E%23%3F.txt");
  EXPECT_STREQ(EncodeUrlPath(CString("\xE9t\xE9.txt")), "%E9t%E9.txt");
}

const char kHead[] =
    "<html>\n<head>\n<title>Directory Listing for %1</title>\n</head>\n \n<body><h2>Directory Listing for "
    "%1</h2>\n\n<hr>";
const char kTail[] = "<hr>\n</body>\n\n</html>";

TEST(Listing, RowsAndFrame) {
  std::vector<ListingEntry> entries(2);
  entries[0].name = "a.txt";
  entries[0].size = 1;
  entries[0].date = "1/1/2026";
  entries[0].time = "12:00 PM";
  entries[1].name = "big.bin";
  // Sizes are rounded up to whole KB: 3 GB is 3145728 KB, and the one extra byte makes it 3145729.
  entries[1].size = 3ULL * 1024 * 1024 * 1024 + 1;
  entries[1].date = "d";
  entries[1].time = "t";
  const CString page = BuildDirectoryListing("/_PUB_/docs", entries, kHead, kTail);
  EXPECT_STREQ(page,
               "<html>\n<head>\n<title>Directory Listing for /_PUB_/docs</title>\n</head>\n \n<body><h2>Directory "
               "Listing for /_PUB_/docs</h2>\n\n<hr><table>\r\n"
               "<tr>\r\n<td><a href=\"/_PUB_/docs/a.txt\">a.txt</a></td><td>1KB</td><td>1/1/2026</td><td>12:00 "
               "PM</td>\r\n</tr>"
               "<tr>\r\n<td><a href=\"/_PUB_/docs/big.bin\">big.bin</a></td><td>3145729KB</td><td>d</td><td>t</"
               "td>\r\n</tr>"
               "</table>\r\n<hr>\n</body>\n\n</html>");
}

TEST(Listing, NamesCannotInjectMarkupOrBreakLinks) {
  std::vector<ListingEntry> entries(1);
  // The "%1" in the name looks like the template's placeholder. It must come out unchanged in the
  // visible text and as %251 in the link, not replaced by the folder's path.
  entries[0].name = "x\"><script>alert(1)</script> %1 & 'q'.txt";
  const CString page = BuildDirectoryListing("/<b>&/", entries, kHead, kTail);
  const std::string p = static_cast<LPCSTR>(page);
  EXPECT_EQ(p.find("<script>"), std::string::npos);
  EXPECT_EQ(p.find("<b>"), std::string::npos);
  EXPECT_NE(p.find("Directory Listing for /&lt;b&gt;&amp;/</title>"), std::string::npos);
  EXPECT_NE(p.find("<a href=\"/%3Cb%3E%26/x%22%3E%3Cscript%3Ealert%281%29%3C/script%3E%20%251%20%26%20%27q%27.txt\">"
                   "x&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt; %1 &amp; &#39;q&#39;.txt</a>"),
            std::string::npos)
      << p;
}

TEST(Listing, EmptyFolder) {
  const CString page = BuildDirectoryListing("/", {}, kHead, kTail);
  EXPECT_NE(std::string(page).find("<hr><table>\r\n</table>\r\n<hr>"), std::string::npos);
}

}  // namespace
