// From URL to served folder: the hub's three folders, the redirect rules,
// the hostile path table, and the decisions of the connection handler.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "HttpRequest.h"
#include "RequestRoute.h"
#include "UrlMapping.h"

using namespace orvo::web;

namespace {

// Answers folder questions from a fixed set, so the mapping tests touch no disk. The match is
// exact text, case included: a path must be spelled the way the mapper builds it, or the probe
// says no.
class TableProbe : public FolderProbe {
 public:
  explicit TableProbe(std::set<std::string> folders) : m_folders(std::move(folders)) {}
  bool IsFolder(const CString& path) const override { return m_folders.count(static_cast<LPCSTR>(path)) != 0; }

 private:
  std::set<std::string> m_folders;
};

CHttpDirectory Directory(const char* alias, const char* folder, std::uint32_t access, const char* user = "",
                         const char* password = "", const char* defaultFile = "") {
  // SetAlias is used rather than setting the member because lookups ask for the normalised form;
  // "_PUB_" becomes "\_PUB_\". An empty user name leaves the folder open without credentials.
  CHttpDirectory d;
  d.SetAlias(alias);
  d.SetDirectory(folder);
  d.m_dwAccess = access;
  d.m_strUserName = user;
  d.m_strPassword = password;
  d.m_strDefaultFile = defaultFile;
  return d;
}

// The folders the hub's web-server thread serves.
std::vector<CHttpDirectory> HubDirectories(std::uint32_t access = 1) {
  // The first two entries share one disk folder under two aliases, and only the third has an
  // account. With access 1 a URL naming a folder is redirected, while 0 makes the alias serve its
  // default file.
  return {Directory("/", "C:\\pub", access), Directory("_PUB_", "C:\\pub", access),
          Directory("_PF_", "C:\\prot", access, "bob", "secret")};
}

// A leading slash turns into a backslash and a closing backslash is added where there is none.
// "/docs/" becomes "\docs/\" because a trailing slash does not count as the closing backslash, and
// "a\b\" stays without a leading one.
TEST(SetAlias, Normalises) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"/", "\\"},          {"_PUB_", "\\_PUB_\\"}, {"_PF_", "\\_PF_\\"},   {"/docs", "\\docs\\"},
      {"/docs/", "\\docs/\\"}, {"\\a", "\\a\\"},    {"a\\b\\", "a\\b\\"}, {"", "\\"},
  };
  for (const auto& c : cases) {
    CHttpDirectory d;
    d.SetAlias(c.in);
    EXPECT_STREQ(d.m_strAlias, c.out) << c.in;
  }
}

TEST(ServerConfig, Defaults) {
  HttpServerConfig config;
  EXPECT_EQ(config.m_nPort, 80);
  ASSERT_EQ(config.m_directories.size(), 1u);
  EXPECT_STREQ(config.m_directories[0].m_strAlias, "\\");
  EXPECT_STREQ(config.m_directories[0].m_strDefaultFile, "default.htm");
  EXPECT_EQ(config.m_dwRequestTimeout, 30000u);
  EXPECT_STREQ(config.m_strServerName, "Orvo5/1.1");
  HttpServerConfig copy = config;
  EXPECT_STREQ(copy.m_directories[0].m_strDefaultFile, "default.htm");
}

// One URL with its expected mapping. Where ok is false, the other fields are not checked. urlAfter
// exists because the mapper may change the URL it is given.
struct MapCase {
  const char* url;
  bool ok;
  const char* localPath;
  bool redirect;
  const char* urlAfter;
};

TEST(MapUrl, HubFolders) {
  const std::vector<CHttpDirectory> dirs = HubDirectories();
  // "/photos" counts as a folder only through this table, while "/_PF_/" redirects although
  // "C:\prot" is not listed: the alias itself needs no entry.
  const TableProbe probe({"C:\\pub\\\\", "C:\\pub\\photos", "C:\\prot\\old"});
  const MapCase cases[] = {
      {"/a.txt", true, "C:\\pub\\a.txt", false, "/a.txt"},
      {"/photos/p.jpg", true, "C:\\pub\\photos\\p.jpg", false, "/photos/p.jpg"},
      {"/photos/", true, "C:\\pub\\photos", true, "/photos/"},
      {"/photos", true, "C:\\pub\\photos", true, "/photos/"},
      {"/_PUB_/", true, "C:\\pub\\", true, "/_PUB_/"},
      {"/_pub_/a.txt", true, "C:\\pub\\a.txt", false, "/_pub_/a.txt"},
      {"/_PF_/", true, "C:\\prot\\", true, "/_PF_/"},
      {"/_PF_/old/", true, "C:\\prot\\old", true, "/_PF_/old/"},
      {"/_PF_/s.txt", true, "C:\\prot\\s.txt", false, "/_PF_/s.txt"},
      {"/", true, "C:\\pub\\", true, "/"},
      {"nope", false, "", false, ""},
      {"", false, "", false, ""},
  };
  for (const MapCase& c : cases) {
    // A fresh copy for each case, since the call can write to it: "/photos" comes back as
    // "/photos/", the form a redirect has to announce.
    CString url = c.url;
    UrlMapping m;
    ASSERT_EQ(MapUrlToLocalPath(url, dirs, probe, m), c.ok) << c.url;
    if (!c.ok) continue;
    EXPECT_STREQ(m.localPath, c.localPath) << c.url;
    EXPECT_EQ(m.redirect, c.redirect) << c.url;
    EXPECT_STREQ(url, c.urlAfter) << c.url;
  }
}

TEST(MapUrl, WithoutAccessFlagTheAliasServesTheDefaultFile) {
  const std::vector<CHttpDirectory> dirs = {Directory("/", "D:\\site", 0, "", "", "default.htm"),
                                            Directory("/docs", "D:\\docs", 0)};
  // The sub-folder is known to the probe, so the missing redirect for "/sub/" further down comes
  // from the access value 0 and not from an unknown folder.
  const TableProbe probe({"D:\\site\\sub"});
  CString url = "/";
  UrlMapping m;
  ASSERT_TRUE(MapUrlToLocalPath(url, dirs, probe, m));
  EXPECT_STREQ(m.localPath, "D:\\site\\default.htm");
  EXPECT_FALSE(m.redirect);
  url = "/sub/";
  ASSERT_TRUE(MapUrlToLocalPath(url, dirs, probe, m));
  EXPECT_FALSE(m.redirect);  // no flag: a sub-folder is not redirected
  url = "/docs/x/y.txt";    // the longest alias wins
  // Both "\" and "\docs\" cover this URL. Had the root won, the path would be D:\site\docs\x\y.txt
  // instead of D:\docs\x\y.txt.
  ASSERT_TRUE(MapUrlToLocalPath(url, dirs, probe, m));
  EXPECT_STREQ(m.localPath, "D:\\docs\\x\\y.txt");
  // The mapping points at the caller's own entry, so the vector has to outlive it and must not be
  // resized meanwhile.
  EXPECT_EQ(m.directory, &dirs[1]);
}

// Each alias is asked of the given lookup, from the longest folder prefix
// of the path on, until one answers: a handler's own lookup decides.
TEST(MapUrl, AliasesGoThroughTheGivenLookupLongestFirst) {
  const CHttpDirectory own = Directory("/a", "E:\\own", 1);
  std::vector<std::string> asked;
  // Records each alias before answering, which makes both the order and the end of the search
  // visible to the test.
  const DirectoryFinder find = [&](const CString& alias) -> const CHttpDirectory* {
    asked.emplace_back(static_cast<LPCSTR>(alias));
    return alias == "\\a\\" ? &own : nullptr;
  };
  const TableProbe probe({});
  CString url = "/a/b/c.txt";
  UrlMapping m;
  ASSERT_TRUE(MapUrlToLocalPath(url, find, probe, m));
  // For "/a/b/c.txt" the search begins at "\a\b\" and ends at "\a\", which answers; the root "\"
  // is therefore never asked. What follows the alias, "b\c.txt", is then joined to E:\own.
  EXPECT_EQ((std::vector<std::string>{"\\a\\b\\", "\\a\\"}), asked);
  EXPECT_EQ(m.directory, &own);
  EXPECT_STREQ(m.localPath, "E:\\own\\b\\c.txt");
  asked.clear();
  url = "/x.txt";
  EXPECT_FALSE(MapUrlToLocalPath(url, find, probe, m));
  // A file at the top has the root as its sole prefix, so one unanswered question is enough to
  // refuse the URL.
  EXPECT_EQ(std::vector<std::string>{"\\"}, asked);
}

// Every form that could leave a served folder (or open a device) on
// Windows, as it arrives on the wire; each must be refused.
TEST(MapUrl, HostilePathTable) {
  const char* lines[] = {
      "GET /../secret.txt HTTP/1.0",
      "GET /_PUB_/../../Windows/win.ini HTTP/1.0",
      "GET /%2e%2e/secret.txt HTTP/1.0",
      "GET /%2E%2E%5Csecret.txt HTTP/1.0",
      "GET /..%5c..%5cwindows%5cwin.ini HTTP/1.0",
      "GET /photos/..\\..\\x HTTP/1.0",
      "GET /C:/Windows/win.ini HTTP/1.0",
      "GET /c%3a%5cwindows%5cwin.ini HTTP/1.0",
      "GET C:\\Windows\\win.ini HTTP/1.0",
      "GET /a.txt::$DATA HTTP/1.0",
      "GET /a.txt:stream HTTP/1.0",
      "GET /a.txt%3a%3a$DATA HTTP/1.0",
      "GET //server/share/x HTTP/1.0",
      "GET /%5c%5cserver%5cshare%5cx HTTP/1.0",
      "GET /\\\\?\\C:\\x HTTP/1.0",
      "GET /%5C%5C.%5CPhysicalDrive0 HTTP/1.0",
      "GET /CON HTTP/1.0",
      "GET /nul.txt HTTP/1.0",
      "GET /photos/com1 HTTP/1.0",
      "GET /LPT1.jpg?thumbnail HTTP/1.0",
      "GET /aux%20.txt HTTP/1.0",
      "GET /conin$ HTTP/1.0",
      "GET /_PF_./s.txt HTTP/1.0",
      "GET /s.txt%20 HTTP/1.0",
      "GET /s.txt. HTTP/1.0",
      "GET /*.txt HTTP/1.0",
      "GET /a%22b HTTP/1.0",
      "GET /a%3Cb%3E HTTP/1.0",
  };
  const std::vector<CHttpDirectory> dirs = HubDirectories();
  // An empty table, so no refusal below can depend on what the probe reports.
  const TableProbe probe({});
  for (const char* line : lines) {
    HttpRequest r;
    // The lines pass through the request parser first, so the mapper gets the URL in the form a
    // client's request would give it. Refusal by either of the two satisfies the test.
    const bool parsed = ParseRequestLine(line, r);
    if (!parsed) continue;  // refused even earlier (400)
    UrlMapping m;
    CString url = r.url;
    EXPECT_FALSE(MapUrlToLocalPath(url, dirs, probe, m)) << line << " -> " << static_cast<LPCSTR>(m.localPath);
  }
}

TEST(MapUrl, OrdinaryNamesAreServed) {
  // Near misses of the refused forms: "icon", "console" and "comics" only resemble device names,
  // and the dots in "a..b" or "..x" are part of a longer name. "/_PF_/s.txt" maps too, because the
  // account is checked by the routing and not here.
  const char* urls[] = {"/a.b.c.txt", "/icon.txt", "/console.txt", "/comics/x.jpg", "/my file.txt",
                        "/_PF_/s.txt", "/.hidden", "/a..b", "/Wait...jpg", "/a..b.txt", "/..x/y"};
  const std::vector<CHttpDirectory> dirs = HubDirectories();
  const TableProbe probe({});
  for (const char* u : urls) {
    CString url = u;
    UrlMapping m;
    EXPECT_TRUE(MapUrlToLocalPath(url, dirs, probe, m)) << u;
  }
}

// The meaning of text depends on the kind: the body of a text page, the target of a redirect or
// the realm of a 401. localPath is filled for files and thumbnails and empty for the rest.
struct RouteCase {
  const char* head;
  AnswerKind kind;
  int status;
  const char* text;
  const char* localPath;
};

TEST(Route, ConnectionDecisions) {
  const std::vector<CHttpDirectory> dirs = HubDirectories();
  RouteSettings settings;
  settings.ownUserName = "alice";
  settings.serviceAddress = "http://service.example/";
  const TableProbe probe({"C:\\pub\\photos"});
  const DirectoryMapper mapper(dirs, probe);
  // Rows differ in one detail to pin a rule. "?thumbnails=2" still asks for a thumbnail but
  // "?thumb" does not; a request without a version is accepted for GET and is a 400 for HEAD;
  // "bob:secre" and "Bob:secret" both fail, so credentials must match whole and in case.
  const RouteCase cases[] = {
      {"GET /_CMD_/username HTTP/1.0", AnswerKind::kTextPage, 200, "alice", ""},
      {"POST /_CMD_/username HTTP/1.0", AnswerKind::kTextPage, 200, "alice", ""},
      {"POST /a.txt HTTP/1.0", AnswerKind::kErrorPage, 501, "", ""},
      {"DELETE /a.txt HTTP/1.0", AnswerKind::kErrorPage, 501, "", ""},
      {"HEAD /a.txt", AnswerKind::kErrorPage, 400, "", ""},
      {"GET /../x HTTP/1.0", AnswerKind::kErrorPage, 404, "", ""},
      {"GET /a.txt HTTP/1.0", AnswerKind::kFile, 200, "", "C:\\pub\\a.txt"},
      {"GET /a.txt", AnswerKind::kFile, 200, "", "C:\\pub\\a.txt"},
      {"HEAD /a.txt HTTP/1.0", AnswerKind::kFile, 200, "", "C:\\pub\\a.txt"},
      {"GET /p.jpg?thumbnail HTTP/1.0", AnswerKind::kThumbnail, 200, "", "C:\\pub\\p.jpg"},
      {"GET /p.jpg?thumbnails=2 HTTP/1.0", AnswerKind::kThumbnail, 200, "", "C:\\pub\\p.jpg"},
      {"GET /p.jpg?thumb HTTP/1.0", AnswerKind::kFile, 200, "", "C:\\pub\\p.jpg"},
      {"GET /_PUB_/ HTTP/1.0", AnswerKind::kRedirect, 301, "http://service.example/alice/_PUB_/", ""},
      {"GET /photos HTTP/1.0", AnswerKind::kRedirect, 301, "http://service.example/alice/photos/", ""},
      {"GET / HTTP/1.0", AnswerKind::kRedirect, 301, "http://service.example/alice/", ""},
      {"GET /_PF_/s.txt HTTP/1.0", AnswerKind::kUnauthorized, 401, "Orvo5", ""},
      {"GET /_PF_/s.txt HTTP/1.0\r\nAuthorization: Basic Ym9iOndyb25n", AnswerKind::kUnauthorized, 401, "Orvo5",
       ""},
      {"GET /_PF_/s.txt HTTP/1.0\r\nAuthorization: Basic Ym9iOnNlY3JldA==", AnswerKind::kFile, 200, "",
       "C:\\prot\\s.txt"},
      {"GET bob:secret@/_PF_/s.txt HTTP/1.0", AnswerKind::kFile, 200, "", "C:\\prot\\s.txt"},
      {"GET bob:secre@/_PF_/s.txt HTTP/1.0", AnswerKind::kUnauthorized, 401, "Orvo5", ""},
      {"GET Bob:secret@/_PF_/s.txt HTTP/1.0", AnswerKind::kUnauthorized, 401, "Orvo5", ""},
      {"GET /_PF_/ HTTP/1.0\r\nAuthorization: Basic Ym9iOnNlY3JldA==", AnswerKind::kRedirect, 301,
       "http://service.example/alice/_PF_/?Basic Ym9iOnNlY3JldA==", ""},
  };
  for (const RouteCase& c : cases) {
    HttpRequest r;
    const std::string head = c.head;
    const bool parsed = ParseRequestHead(head.data(), head.size(), r);
    // The parser's verdict is handed on instead of being asserted, since a failed parse has a
    // route of its own, the 400 page.
    const RequestRoute route = RouteRequest(parsed, r, settings, mapper);
    EXPECT_EQ(route.kind, c.kind) << c.head;
    EXPECT_EQ(route.status, c.status) << c.head;
    EXPECT_STREQ(route.text, c.text) << c.head;
    EXPECT_STREQ(route.localPath, c.localPath) << c.head;
  }
}

// Length and case both count: "secret" is no match for "secret2", though it is its beginning. Two
// empty strings are equal.
TEST(Secrets, CompareInFull) {
  EXPECT_TRUE(SecretsEqual("secret", "secret"));
  EXPECT_TRUE(SecretsEqual("", ""));
  EXPECT_FALSE(SecretsEqual("secret", "secreT"));
  EXPECT_FALSE(SecretsEqual("secret", "secret2"));
  EXPECT_FALSE(SecretsEqual("", "x"));
}

}  // namespace

namespace {

// Root reads every file, so the access-denied answer is checked here, at
// the decision, rather than over the wire.
TEST(Route, FileThatCannotBeOpened) {
  // This pair of flags gives the 401. Setting the second flag or clearing the first turns the
  // answer into a 404.
  RequestRoute r = RouteOpenFailure(true, false);
  EXPECT_EQ(r.kind, AnswerKind::kUnauthorized);
  EXPECT_EQ(r.status, 401);
  EXPECT_STREQ(r.text, "Orvo5");  // never the request's URL
  r = RouteOpenFailure(true, true);
  EXPECT_EQ(r.kind, AnswerKind::kErrorPage);
  EXPECT_EQ(r.status, 404);
  r = RouteOpenFailure(false, false);
  EXPECT_EQ(r.status, 404);
}

}  // namespace
