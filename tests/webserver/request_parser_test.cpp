// The request head as the server reads it: head scanning, the request line,
// headers, credentials and URL decoding.
#include <gtest/gtest.h>

#include <string>

#include "HttpRequest.h"

using namespace orvo::web;

namespace {

// Takes request heads from raw bytes to filled HttpRequest fields. ScanRequestHead finds where the
// head ends, ParseRequestHead splits it into the request line and headers, and ParseRequestLine
// and DecodeBasicCredentials are also tested on their own through tables. Parse passes the length
// along with the text, so a head may contain a NUL. Credentials can come from the URL or from the
// Authorization header, and both set the same fields.
bool Parse(const std::string& head, HttpRequest& r) { return ParseRequestHead(head.data(), head.size(), r); }

TEST(HeadScan, EveryTruncatedPrefixIsIncomplete) {
  const std::string heads[] = {
      "GET /a.txt HTTP/1.0\r\n\r\n",
      "GET /_PF_/x HTTP/1.1\r\nHost: h\r\nAuthorization: Basic dTpw\r\n\r\n",
      "GET /\r\n\r\n",
  };
  for (const std::string& head : heads) {
    // The loop stops one byte short of the full head, so even a head ending in CR LF CR has to
    // count as incomplete.
    for (std::size_t n = 0; n < head.size(); ++n) {
      EXPECT_EQ(ScanRequestHead(head.data(), n).state, HeadState::kIncomplete) << head << " cut at " << n;
    }
    const HeadScan full = ScanRequestHead(head.data(), head.size());
    EXPECT_EQ(full.state, HeadState::kComplete);
    // The length leaves out the four bytes of the closing CR LF CR LF.
    EXPECT_EQ(full.headLength, head.size() - 4);
  }
}

TEST(HeadScan, BodyAfterTheBlankLineIsNotPartOfTheHead) {
  const std::string data = "POST /x HTTP/1.0\r\n\r\nbody\r\n\r\n";
  const HeadScan s = ScanRequestHead(data.data(), data.size());
  EXPECT_EQ(s.state, HeadState::kComplete);
  // "POST /x HTTP/1.0" is 16 bytes. The first blank line ends the head, and the second one, after
  // the body, changes nothing.
  EXPECT_EQ(s.headLength, 16u);
}

TEST(HeadScan, OversizedHeadIsRefused) {
  std::string data = "GET / HTTP/1.0\r\nX: " + std::string(100, 'a');
  // No blank line has arrived yet, but the 119 bytes already exceed 64. The answer must be too
  // large, not incomplete, or a reader would go on waiting for more.
  EXPECT_EQ(ScanRequestHead(data.data(), data.size(), 64).state, HeadState::kTooLarge);
  data = "GET / HTTP/1.0\r\n\r\n";
  // The limit includes the blank line: this head is 18 bytes with it, so 18 is enough and 17 is
  // not.
  EXPECT_EQ(ScanRequestHead(data.data(), data.size(), data.size()).state, HeadState::kComplete);
  EXPECT_EQ(ScanRequestHead(data.data(), data.size(), data.size() - 1).state, HeadState::kTooLarge);
}

struct LineCase {
  const char* line;
  bool valid;
  std::uint32_t method;
  const char* url;
  const char* query;
  // The major number is in the upper 16 bits and the minor in the lower, so HTTP/1.1 is 0x10001.
  std::uint32_t version;
  std::uint32_t authorisation;
  const char* user;
  const char* password;
};

// Escapes are decoded before the query is split off, so %3F starts a query just as "?" does. In
// "a:b:c@/x@y?q@r" the first "@" ends the credentials and the first ":" ends the user name,
// leaving the password "b:c", the path "/x@y" and the query "q@r".
const LineCase kLines[] = {
    {"GET /a.txt HTTP/1.0", true, kMethodGet, "/a.txt", "", 0x10000, 0, "", ""},
    {"get /a.txt HTTP/1.1", true, kMethodGet, "/a.txt", "", 0x10001, 0, "", ""},
    {"HeAd / HTTP/1.0", true, kMethodHead, "/", "", 0x10000, 0, "", ""},
    {"POST /_CMD_/username HTTP/1.0", true, kMethodPost, "/_CMD_/username", "", 0x10000, 0, "", ""},
    {"PUT /x HTTP/1.0", true, kMethodPut, "/x", "", 0x10000, 0, "", ""},
    {"LINK /x HTTP/1.0", true, kMethodLink, "/x", "", 0x10000, 0, "", ""},
    {"delete /x HTTP/1.0", true, kMethodDelete, "/x", "", 0x10000, 0, "", ""},
    {"UNLINK /x HTTP/1.0", true, kMethodUnlink, "/x", "", 0x10000, 0, "", ""},
    {"BREW /x HTTP/1.0", true, kMethodOther, "/x", "", 0x10000, 0, "", ""},
    // HTTP/0.9: no version is valid for GET only.
    {"GET /a.txt", true, kMethodGet, "/a.txt", "", kVersionNone, 0, "", ""},
    {"HEAD /a.txt", false, kMethodHead, "/a.txt", "", kVersionNone, 0, "", ""},
    {"GET", false, kMethodGet, "", "", 0, 0, "", ""},
    {"", false, kMethodOther, "", "", 0, 0, "", ""},
    {"GET / FTP/1.0", false, kMethodGet, "/", "", 0, 0, "", ""},
    {"GET / HTTP/x.0", false, kMethodGet, "/", "", 0, 0, "", ""},
    {"GET / HTTP/1", false, kMethodGet, "/", "", 0, 0, "", ""},
    {"GET / HTTP/99999.0", false, kMethodGet, "/", "", 0, 0, "", ""},
    // Decoding, query, credentials in the URL.
    {"GET /a%20b.txt HTTP/1.0", true, kMethodGet, "/a b.txt", "", 0x10000, 0, "", ""},
    {"GET /a%2 HTTP/1.0", true, kMethodGet, "/a%2", "", 0x10000, 0, "", ""},
    {"GET /a%zz+b HTTP/1.0", true, kMethodGet, "/a%zz+b", "", 0x10000, 0, "", ""},
    {"GET /p.jpg?thumbnail=1 HTTP/1.0", true, kMethodGet, "/p.jpg", "thumbnail=1", 0x10000, 0, "", ""},
    {"GET /p.jpg%3Fthumbnail HTTP/1.0", true, kMethodGet, "/p.jpg", "thumbnail", 0x10000, 0, "", ""},
    {"GET bob:secret@/_PF_/a.txt HTTP/1.0", true, kMethodGet, "/_PF_/a.txt", "", 0x10000, 1, "bob", "secret"},
    {"GET bob@/_PF_/a.txt HTTP/1.0", true, kMethodGet, "/_PF_/a.txt", "", 0x10000, 1, "bob", ""},
    {"GET a:b:c@/x@y?q@r HTTP/1.0", true, kMethodGet, "/x@y", "q@r", 0x10000, 1, "a", "b:c"},
    // Control bytes after decoding are refused.
    {"GET /secret.txt%00.jpg HTTP/1.0", false, kMethodGet, "", "", 0, 0, "", ""},
    {"GET /a%0D%0ALocation:x HTTP/1.0", false, kMethodGet, "", "", 0, 0, "", ""},
    {"GET /a%09b HTTP/1.0", false, kMethodGet, "", "", 0, 0, "", ""},
    {"GET /a%7F HTTP/1.0", false, kMethodGet, "", "", 0, 0, "", ""},
};

TEST(RequestLine, Table) {
  for (const LineCase& c : kLines) {
    HttpRequest r;
    EXPECT_EQ(ParseRequestLine(c.line, r), c.valid) << c.line;
    // The method is compared for refused lines too, so it must be set before the rest of the line
    // is judged.
    EXPECT_EQ(r.method, c.method) << c.line;
    // For a refused line with version 0 the remaining columns are not compared, so the URLs in
    // those rows promise nothing.
    if (!c.valid && c.version == 0) continue;
    EXPECT_STREQ(r.url, c.url) << c.line;
    EXPECT_STREQ(r.query, c.query) << c.line;
    EXPECT_EQ(r.version, c.version) << c.line;
    EXPECT_EQ(r.authorisation, c.authorisation) << c.line;
    EXPECT_STREQ(r.userName, c.user) << c.line;
    EXPECT_STREQ(r.password, c.password) << c.line;
  }
}

TEST(RequestHead, HeadersAndLineEndings) {
  HttpRequest r;
  // The Authorization line ends in a lone LF and the last header has no line end at all; both must
  // be read. Spaces around a value are dropped.
  ASSERT_TRUE(Parse(
      "GET /_PF_/a.txt HTTP/1.0\r\nIf-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT\r\n"
      "Authorization:   Basic Ym9iOnNlY3JldA==  \nUser-Agent: x",
      r));
  EXPECT_STREQ(r.requestLine, "GET /_PF_/a.txt HTTP/1.0");
  EXPECT_TRUE(r.hasIfModifiedSince);
  EXPECT_EQ(r.ifModifiedSince.year, 1994);
  EXPECT_EQ(r.ifModifiedSince.second, 37);
  EXPECT_EQ(r.authorisation, 1u);
  EXPECT_STREQ(r.userName, "bob");
  EXPECT_STREQ(r.password, "secret");
  EXPECT_STREQ(r.authorizationValue, "Basic Ym9iOnNlY3JldA==");
}

TEST(RequestHead, HeaderNamesAreMatchedExactly) {
  HttpRequest r;
  ASSERT_TRUE(Parse("GET / HTTP/1.0\r\nif-modified-since: Sun, 06 Nov 1994 08:49:37 GMT\r\n"
                    "authorization: Basic Ym9iOnNlY3JldA==",
                    r));
  // A name in other letter case is ignored, not treated as an error: the head still parses, only
  // without the date and the credentials.
  EXPECT_FALSE(r.hasIfModifiedSince);
  EXPECT_EQ(r.authorisation, 0u);
  EXPECT_STREQ(r.authorizationValue, "");
}

TEST(RequestHead, UndecodableAuthorizationIsKeptButNotTrusted) {
  HttpRequest r;
  ASSERT_TRUE(Parse("GET / HTTP/1.0\r\nAuthorization: Digest abc", r));
  EXPECT_EQ(r.authorisation, 0u);
  // The raw value is kept even though no credentials came out of it, so authorisation alone tells
  // whether a user name was decoded.
  EXPECT_STREQ(r.authorizationValue, "Digest abc");
}

TEST(RequestHead, NulByteAndBadLineAreRefused) {
  HttpRequest r;
  // The length is needed because a plain C string would end at the NUL after "X: a". 24 also takes
  // in the literal's own closing NUL.
  EXPECT_FALSE(Parse(std::string("GET /a HTTP/1.0\r\nX: a\0b", 24), r));
  HttpRequest r2;
  EXPECT_FALSE(Parse("HEAD /a\r\nHost: x", r2));
}

TEST(RequestFields, ResetReturnsInitialValues) {
  HttpRequest r;
  // The URL and the header (dTpw is "u:p") both give credentials, so most fields hold something
  // before Reset clears them.
  ASSERT_TRUE(Parse("GET u:p@/x?y HTTP/1.0\r\nAuthorization: Basic dTpw", r));
  r.Reset();
  EXPECT_EQ(r.method, kMethodOther);
  EXPECT_EQ(r.version, 0u);
  EXPECT_EQ(r.authorisation, 0u);
  EXPECT_TRUE(r.url.IsEmpty() && r.query.IsEmpty() && r.userName.IsEmpty() && r.password.IsEmpty() &&
              r.authorizationValue.IsEmpty() && r.requestLine.IsEmpty());
  EXPECT_FALSE(r.hasIfModifiedSince);
}

struct CredentialCase {
  const char* value;
  bool ok;
  const char* user;
  const char* password;
};

// The decoder reads the program-wide alphabet: each of its letters stands
// for its place (two letters carry one byte, the first one's six bits
// ahead), and anything else, the URL-safe alphabet's "-" and "_" among
// them, ends the text.
TEST(Base64, EachLetterOfTheProgramsAlphabetStandsForItsPlace) {
  ASSERT_STREQ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/", g_base64Alphabet);
  for (int i = 0; i < 64; ++i) {
    // Each letter carries six bits and "A" is zero, so the byte is the first letter's place times
    // four: "Z", at 25, gives 100. The letter is made a CString first, since adding a char to a
    // literal would only move a pointer.
    const CString decoded = DecodeBase64(CString(g_base64Alphabet[i]) + "A");
    ASSERT_EQ(1, decoded.GetLength()) << g_base64Alphabet[i];
    // Places from 32 up give bytes above 127, which would compare as negative where char is
    // signed.
    EXPECT_EQ(i << 2, static_cast<unsigned char>(decoded[0])) << g_base64Alphabet[i];
  }
  // QUJD decodes to "ABC". The second QUJD must not be read, whether the byte before it is
  // punctuation, a space or above 127.
  for (const char* text : {"QUJD-QUJD", "QUJD_QUJD", "QUJD.QUJD", "QUJD QUJD", "QUJD\x80QUJD"})
    EXPECT_STREQ("ABC", DecodeBase64(text)) << text;
}

TEST(BasicCredentials, Table) {
  const CredentialCase cases[] = {
      {"Basic Ym9iOnNlY3JldA==", true, "bob", "secret"},
      {"Basic Ym9iOnNlY3JldA", true, "bob", "secret"},    // padding is optional
      {"Basic Ym9iOjpwOnE=", true, "bob", ":p:q"},          // "bob::p:q"
      {"Basic OnB3", true, "", "pw"},                       // ":pw"
      {"Basic Ym9iOnNlY3JldA==!garbage", true, "bob", "secret"},
      {"Basic Ym9i", false, "", ""},                        // "bob", no colon
      {"basic Ym9iOnNlY3JldA==", false, "", ""},            // scheme is exact
      {"Digest Ym9iOnNlY3JldA==", false, "", ""},
      {"Basic", false, "", ""},
      {"", false, "", ""},
  };
  // The first colon splits the pair, so a password may hold colons and the user name may be empty,
  // but text without a colon is refused.
  for (const CredentialCase& c : cases) {
    CString user, password;
    EXPECT_EQ(DecodeBasicCredentials(c.value, user, password), c.ok) << c.value;
    if (c.ok) {
      EXPECT_STREQ(user, c.user) << c.value;
      EXPECT_STREQ(password, c.password) << c.value;
    }
  }
}

}  // namespace
