// The web server under Wine, talked to over loopback with literal bytes:
// the answers of every kind, the HTTP/0.9 forms curl cannot send, slow and
// hostile clients, stopping, content types from the registry, and
// thumbnails.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "CHttpClient.h"
#include "CHttpServer.h"
#include "HttpAnswer.h"
#include "import_redirect.h"
#include "server_fixture.h"
#include "test_support.h"

using namespace orvo::test;

namespace {

// Starts Winsock once for the whole program. It is an environment and not part of the ServerTest
// fixture because the lifecycle tests open sockets without that fixture.
class WinsockEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  }
  void TearDown() override { WSACleanup(); }
};
// The variable exists so that the registration runs during static initialisation, before the tests
// start. GoogleTest takes ownership of the object, so it is not deleted here.
const auto* const kWinsock = ::testing::AddGlobalTestEnvironment(new WinsockEnvironment);

// Holds its own line end, so a request needs just one more "\r\n" after it to close the head.
const char kBasicBob[] = "Authorization: Basic Ym9iOnNlY3JldA==\r\n";

// The body expected for an error or redirect answer. A failed load is not reported here; the Pages
// test covers that.
std::string Page(int id) {
  std::string page;
  LoadHtmlResource(id, page);
  return page;
}

// Width and height from a baseline JPEG's SOF0 segment.
bool JpegSize(const std::string& f, int& w, int& h) {
  // Four bytes at least and the FF D8 start marker, or the data is no JPEG and the sizes stay
  // untouched.
  if (f.size() < 4 || static_cast<unsigned char>(f[0]) != 0xFF || static_cast<unsigned char>(f[1]) != 0xD8)
    return false;
  std::size_t i = 2;
  // The bound keeps the furthest byte read below, at i + 8, inside the data.
  while (i + 9 < f.size()) {
    const auto b = [&](std::size_t k) { return static_cast<int>(static_cast<unsigned char>(f[k])); };
    // Each segment has to begin with FF; anything else means the walk has lost its place.
    if (b(i) != 0xFF) return false;
    if (b(i + 1) == 0xC0) {
      // After the two marker bytes come two of length and one of precision, so height starts at
      // offset 5 and width at 7, high byte first: 00 30 reads as 48.
      h = b(i + 5) << 8 | b(i + 6);
      w = b(i + 7) << 8 | b(i + 8);
      return true;
    }
    // The stored length counts its own two bytes but not the marker, hence the extra 2: a length
    // of 16 moves on by 18.
    i += 2 + static_cast<std::size_t>(b(i + 2) << 8 | b(i + 3));
  }
  return false;
}

int CountTemporaryThumbnails() {
  char folder[MAX_PATH + 1] = {};
  GetTempPathA(MAX_PATH, folder);
  int count = 0;
  // Looks in the temporary folder and in the current one. Callers compare counts from before and
  // after, so files left there earlier do no harm.
  for (const std::string& pattern : {std::string(folder) + "_temp_*", std::string("_temp_*")}) {
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(pattern.c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) continue;
    // FindFirstFileA has already delivered one match, so it is counted before the next is asked
    // for.
    do ++count;
    while (FindNextFileA(h, &found));
    FindClose(h);
  }
  return count;
}

// Whether the server takes a connection to serve within a bound far
// longer than that takes.
bool WaitUntilServing(CHttpServer& server) {
  const DWORD began = GetTickCount();
  while (!server.IsServingConnection()) {
    // The unsigned difference stays right even if the tick count wraps to zero during the wait.
    if (GetTickCount() - began > ScaledWaitMs(10000)) return false;
    Sleep(5);
  }
  return true;
}

// The folder tree is made once for the suite, while each test gets its own server object. Tests
// that need other settings call Start again with a changed configuration.
class ServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root = CurrentFolder();
    CreateDirectoryA((root + "\\pub").c_str(), nullptr);
    CreateDirectoryA((root + "\\pub\\docs").c_str(), nullptr);
    CreateDirectoryA((root + "\\prot").c_str(), nullptr);
    WriteWholeFile(root + "\\pub\\a.txt", "hello");
    WriteWholeFile(root + "\\pub\\docs\\d.txt", "doc");
    WriteWholeFile(root + "\\pub\\x.orvosrv", "typed");
    WriteWholeFile(root + "\\prot\\s.txt", "protected");
    // Lies beside the served folders, not in them. Its text is a marker that must not appear in an
    // answer.
    WriteWholeFile(root + "\\secret.txt", "TOPSECRET");
    for (const char* name : {"wide.jpg", "tall.jpg", "square.jpg", "wide.png", "CAPS.JPG", "anim.gif", "thin.jpg"}) {
      // FALSE lets the copy replace a file left by an earlier run.
      CopyFileA(DataPath(std::string("webserver/pictures/") + name).c_str(), (root + "\\pub\\" + name).c_str(),
                FALSE);
    }
    // The content types the answers are expected to carry.
    HKEY key;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, ".orvosrv", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
      const char type[] = "application/x-orvo-server-test";
      // The size includes the terminating zero, which a REG_SZ value is meant to hold.
      RegSetValueExA(key, "Content Type", 0, REG_SZ, reinterpret_cast<const BYTE*>(type), sizeof type);
      RegCloseKey(key);
    }
  }

  void SetUp() override { Start(HubConfig(root, 1)); }
  void TearDown() override { server.Stop(); }

  void Start(const HttpServerConfig& config) {
    // SetUp has a server running already when a test starts its own, so that one is stopped first.
    // Stopping when none runs is harmless.
    server.Stop();
    // A failed ASSERT leaves only this helper, not the test that called it, though the test is
    // still marked as failed.
    ASSERT_EQ(server.Start(config), 1u);
    // Read anew after each start, because a configuration with port 0 can get a different port
    // each time.
    port = server.GetListenPort();
    ASSERT_NE(port, 0);
  }

  RawAnswer Get(const std::string& request) { return Exchange(port, request); }

  static std::string root;
  CHttpServer server;
  WORD port = 0;
};
std::string ServerTest::root;

// Pins the results for a server that was never started: Stop reports 1 and Wait reports 0, and
// neither blocks.
TEST(ServerLifecycle, StopWithoutServerReturnsAtOnce) {
  CHttpServer server;
  EXPECT_EQ(server.Stop(), 1u);
  EXPECT_EQ(server.Wait(), 0u);
}

TEST(ServerLifecycle, PortInUseFailsToStart) {
  CHttpServer first, second;
  HttpServerConfig config = HubConfig(CurrentFolder(), 1);
  ASSERT_EQ(first.Start(config), 1u);
  // The first server was given port 0, so its real port has to be asked for before the second can
  // collide with it.
  config.m_nPort = first.GetListenPort();
  // The error code is checked straight after this call, since a system call in between could
  // replace it.
  EXPECT_EQ(second.Start(config), 0u);
  // The listener's reason, left for the starter to tell.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(WSAEADDRINUSE));
  // Wait gives 1 for a listener that failed and 0 for one that ended normally, as the other
  // lifecycle tests show.
  EXPECT_EQ(second.Wait(), 1u);  // the failed listener has ended
  EXPECT_EQ(first.Stop(), 1u);
}

TEST(ServerLifecycle, RepeatedStartAndStopLeaveNoListener) {
  CHttpServer server;
  const HttpServerConfig config = HubConfig(CurrentFolder(), 1);
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(server.Start(config), 1u) << i;
    const WORD port = server.GetListenPort();
    // A full exchange in each round proves that the restarted server answers, not merely that
    // Start returned 1.
    EXPECT_EQ(Exchange(port, "GET /_CMD_/username HTTP/1.0\r\n\r\n").Body(), "alice") << i;
    EXPECT_EQ(server.Stop(), 1u);
    EXPECT_EQ(server.Wait(), 0u);  // joined
    // A refused connection is the evidence that the port was released; the number was saved before
    // Stop for this purpose.
    EXPECT_EQ(OpenAndSend(port, ""), INVALID_SOCKET) << i;  // nothing listens
  }
}

TEST(ServerLifecycle, HandlerClassIsFoundByName) {
  HttpServerConfig config;
  ASSERT_NE(config.m_pHandlerClass, nullptr);
  EXPECT_STREQ(config.m_pHandlerClass->m_lpszClassName, "CHttpClient");
}

// The logon and the impersonation of the run-as account, as the system
// answers them (Wine's LogonUser accepts any account, so the refusals are
// put in through the program's imports).
BOOL WINAPI AcceptedLogon(LPCSTR, LPCSTR, LPCSTR, DWORD, DWORD, PHANDLE token) {
  // Hands out a real token, that of this process, with the rights to query, duplicate and
  // impersonate, so the steps after the logon have something valid to work on.
  return OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE | TOKEN_IMPERSONATE, token);
}
BOOL WINAPI RefusedLogon(LPCSTR, LPCSTR, LPCSTR, DWORD, DWORD, PHANDLE token) {
  *token = nullptr;
  // Sets the error as the system call would, so that code reading GetLastError sees a plausible
  // reason.
  SetLastError(ERROR_LOGON_FAILURE);
  return FALSE;
}
BOOL WINAPI RefusedImpersonation(HANDLE) {
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

// A loopback port that nothing listens on now.
WORD FreePort() {
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  int length = sizeof address;
  WORD port = 0;
  // The port in the address is zero, so bind picks a free one and getsockname reveals it. If
  // either call fails the result is 0, which the caller checks for.
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  // The socket has to be closed before the number is of use, or the server could not bind to it.
  closesocket(s);
  return port;
}

// A run-as account whose logon or impersonation fails leaves nothing
// listening on the configured port; one that succeeds serves. Either way
// the password is gone once the logon was tried.
TEST(ServerLifecycle, RunAsAccountServesOnlyWhenItsLogonSucceeds) {
  struct Case {
    const char* what;
    void* logon;
    void* impersonation;  // nullptr: the system's
    bool serves;
  };
  const Case cases[] = {
      {"logon accepted", reinterpret_cast<void*>(&AcceptedLogon), nullptr, true},
      {"logon refused", reinterpret_cast<void*>(&RefusedLogon), nullptr, false},
      {"impersonation refused", reinterpret_cast<void*>(&AcceptedLogon), reinterpret_cast<void*>(&RefusedImpersonation),
       false},
  };
  for (const Case& c : cases) {
    ImportRedirect logon("advapi32.dll", "LogonUserA", c.logon);
    // Without this check a redirect that did not take hold would let the system's logon answer,
    // and the refused cases would test nothing.
    ASSERT_TRUE(logon.Active()) << "the program does not import LogonUserA";
    // Held by pointer because only one case replaces this call; it must live until the server has
    // been started and stopped.
    std::unique_ptr<ImportRedirect> impersonation;
    if (c.impersonation != nullptr) {
      impersonation = std::make_unique<ImportRedirect>("advapi32.dll", "ImpersonateLoggedOnUser", c.impersonation);
      ASSERT_TRUE(impersonation->Active()) << "the program does not import ImpersonateLoggedOnUser";
    }
    CHttpServer server;
    HttpServerConfig config = HubConfig(CurrentFolder(), 1);
    // A port known in advance, not 0: after a failed start the test still has to know where to
    // look for a listener.
    config.m_nPort = FreePort();
    ASSERT_NE(config.m_nPort, 0);
    config.m_strRunAsUserName = "orvo-run-as";
    config.m_strRunAsPassword = "secret";
    const DWORD started = server.Start(config);
    EXPECT_EQ(started, c.serves ? 1u : 0u) << c.what;
    // Checked in the settings the server keeps, for accepted and refused logons alike.
    EXPECT_TRUE(server.GetSettings().m_strRunAsPassword.IsEmpty()) << c.what;
    if (c.serves) {
      EXPECT_EQ(Exchange(config.m_nPort, "GET /_CMD_/username HTTP/1.0\r\n\r\n").Body(), "alice") << c.what;
    } else {
      // A listener that did start is not waited for: it would not end.
      if (started == 0) {
        EXPECT_EQ(server.Wait(), 1u) << c.what << ": the listener has ended";
      }
      const SOCKET s = OpenAndSend(config.m_nPort, "");
      EXPECT_EQ(s, INVALID_SOCKET) << c.what << ": something listens on port " << config.m_nPort;
      if (s != INVALID_SOCKET) closesocket(s);
    }
    server.Stop();
    server.Wait();
  }
}

// Each page resource is its own page: its title and its first text, so a
// missing, empty or swapped page shows.
TEST(Pages, EachResourceIsItsOwnPage) {
  // AnswersTable compares bodies with whatever the resource of that number holds, so it could not
  // notice two pages that were exchanged. The fixed titles and texts here can.
  const struct {
    int id;
    const char* title;
    const char* text;
  } pages[] = {
      {108, "Delete Successful", "<b>The specified file has been deleted successfully.</b>"},
      {109, "Moved", "<b>File Moved</b>"},
      {110, "Error 400 - Bad Request", "Due to malformed syntax, the request could not be understood by the server."},
      {111, "Error 401 - Unauthorized", "You are not authorized to perform this request."},
      {112, "Error 404 - File Not Found", "The Web server cannot find the file or script you asked for."},
      {113, "Error 500 - Internal Server Error", "<b>500 Internal Server Error</b>"},
      {114, "Error 501 - Method Not Supported", "The specified method is not supported."},
  };
  for (const auto& p : pages) {
    std::string page;
    ASSERT_TRUE(LoadHtmlResource(p.id, page)) << p.id;
    EXPECT_NE(page.find(std::string("<title>") + p.title + "</title>"), std::string::npos) << p.id << ":\n" << page;
    EXPECT_NE(page.find(p.text), std::string::npos) << p.id << ":\n" << page;
  }
}

// What one literal request must bring back. A page number other than 0 takes precedence over body,
// which is then null.
struct WireCase {
  const char* request;
  const char* statusLine;  // "" = no status line expected (HTTP/0.9 form)
  int pageId;              // expected body is this page (0: see body)
  const char* body;
};

TEST_F(ServerTest, AnswersTable) {
  // HEAD leaves out the body of a file, yet a HEAD that ends in a 404 still carries the error
  // page. Words after the version are ignored, and an encoded zero byte makes the request a 400.
  const WireCase cases[] = {
      {"GET /a.txt HTTP/1.0\r\n\r\n", "HTTP/1.0 200 OK", 0, "hello"},
      {"GET /a.txt HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.0 200 OK", 0, "hello"},
      {"HEAD /a.txt HTTP/1.0\r\n\r\n", "HTTP/1.0 200 OK", 0, ""},
      {"GET /docs/d.txt HTTP/1.0\r\n\r\n", "HTTP/1.0 200 OK", 0, "doc"},
      {"GET /_PUB_/a.txt HTTP/1.0\r\n\r\n", "HTTP/1.0 200 OK", 0, "hello"},
      {"GET /missing.txt HTTP/1.0\r\n\r\n", "HTTP/1.0 404 Not Found", 112, nullptr},
      {"HEAD /missing.txt HTTP/1.0\r\n\r\n", "HTTP/1.0 404 Not Found", 112, nullptr},
      {"GET /_CMD_/username HTTP/1.0\r\n\r\n", "HTTP/1.0 200 OK", 0, "alice"},
      {"POST /_CMD_/username HTTP/1.0\r\n\r\n", "HTTP/1.0 200 OK", 0, "alice"},
      {"PUT /a.txt HTTP/1.0\r\n\r\n", "HTTP/1.0 501 Not Implemented", 114, nullptr},
      {"DELETE /a.txt HTTP/1.0\r\n\r\n", "HTTP/1.0 501 Not Implemented", 114, nullptr},
      {"GET /_PF_/s.txt HTTP/1.0\r\n\r\n", "HTTP/1.0 401 Unauthorized", 111, nullptr},
      {"GET bob:secret@/_PF_/s.txt HTTP/1.0\r\n\r\n", "HTTP/1.0 200 OK", 0, "protected"},
      {"GET bob:wrong@/_PF_/s.txt HTTP/1.0\r\n\r\n", "HTTP/1.0 401 Unauthorized", 111, nullptr},
      {"GET /_PUB_/ HTTP/1.0\r\n\r\n", "HTTP/1.0 301 Moved Permanently", 109, nullptr},
      {"GET /a.txt%00.jpg HTTP/1.0\r\n\r\n", "HTTP/1.0 400 Bad Request", 110, nullptr},
      {"GET /a.txt HTTP/1.0 extra\r\n\r\n", "HTTP/1.0 200 OK", 0, "hello"},
      // HTTP/0.9: a bare GET gets the body alone; other version-less lines
      // are 400s, also without a status line.
      {"GET /a.txt\r\n\r\n", "", 0, "hello"},
      {"GET /_CMD_/username\r\n\r\n", "", 0, "alice"},
      {"HEAD /a.txt\r\n\r\n", "", 110, nullptr},
      {"GET /missing\r\n\r\n", "", 112, nullptr},
      {"NONSENSE\r\n\r\n", "", 110, nullptr},
  };
  for (const WireCase& c : cases) {
    const RawAnswer a = Get(c.request);
    std::string expectedBody = c.pageId != 0 ? Page(c.pageId) : std::string(c.body ? c.body : "");
    if (*c.statusLine == '\0') {
      // The whole answer is compared, not just its body, so a status line or header sent to an
      // HTTP/0.9 client would fail the case.
      EXPECT_EQ(a.bytes, expectedBody) << c.request;
      continue;
    }
    EXPECT_EQ(a.StatusLine(), c.statusLine) << c.request;
    EXPECT_TRUE(a.HasHeader("Server: Orvo5/1.1")) << c.request;
    EXPECT_TRUE(a.HasHeader("Allow: GET, HEAD, DELETE")) << c.request;
    EXPECT_FALSE(a.Header("Date").empty()) << c.request;
    if (c.pageId != 0 || c.body != nullptr) {
      EXPECT_EQ(a.Body(), expectedBody) << c.request;
    }
  }
}

// The length is that of "hello", 5 bytes, although none of them is sent.
TEST_F(ServerTest, HeadGetsTheFilesLengthAndNoBody) {
  const RawAnswer a = Get("HEAD /a.txt HTTP/1.0\r\n\r\n");
  EXPECT_EQ(a.Header("Content-Length"), "5");
  EXPECT_EQ(a.Body(), "");
  EXPECT_FALSE(a.Header("Last-Modified").empty());
}

TEST_F(ServerTest, RedirectsAndChallenges) {
  RawAnswer a = Get("GET /_PUB_/ HTTP/1.0\r\n\r\n");
  EXPECT_EQ(a.Header("Location"), "http://service.example/alice/_PUB_/");
  EXPECT_EQ(a.Header("Content-Type"), "text/html");
  // The request lacks the closing slash and the target has it, so relative links on the page
  // behind it resolve inside the folder.
  a = Get("GET /docs HTTP/1.0\r\n\r\n");
  EXPECT_EQ(a.Header("Location"), "http://service.example/alice/docs/");
  a = Get("GET / HTTP/1.0\r\n\r\n");
  EXPECT_EQ(a.Header("Location"), "http://service.example/alice/");
  // The protected folder's redirect carries the Authorization value behind a question mark, so the
  // credentials travel on to the target.
  a = Get(std::string("GET /_PF_/ HTTP/1.0\r\n") + kBasicBob + "\r\n");
  EXPECT_EQ(a.Header("Location"), "http://service.example/alice/_PF_/?Basic Ym9iOnNlY3JldA==");
  // Without credentials the same URL gets the 401 and no redirect: the account is checked first.
  a = Get("GET /_PF_/ HTTP/1.0\r\n\r\n");
  EXPECT_EQ(a.StatusLine(), "HTTP/1.0 401 Unauthorized");
  EXPECT_EQ(a.Header("WWW-Authenticate"), "Basic realm=Orvo5");
  a = Get(std::string("GET /_PF_/s.txt HTTP/1.0\r\n") + kBasicBob + "\r\n");
  EXPECT_EQ(a.Body(), "protected");
}

TEST_F(ServerTest, RequestBytesNeverReachAHeaderRaw) {
  // A lone CR and a TAB in the Authorization value travel in the /_PF_/
  // redirect; they arrive percent-encoded.
  const RawAnswer a = Get("GET /_PF_/ HTTP/1.0\r\nAuthorization: Basic Ym9iOnNlY3JldA== \rX-Evil: 1\t\r\n\r\n");
  EXPECT_EQ(a.StatusLine(), "HTTP/1.0 301 Moved Permanently");
  // CR becomes %0D and TAB becomes %09, while the spaces stay as they are. A raw line break here
  // could start a header of the client's choosing.
  EXPECT_EQ(a.Header("Location"), "http://service.example/alice/_PF_/?Basic Ym9iOnNlY3JldA== %0DX-Evil: 1%09");
  EXPECT_EQ(a.Head().find("\rX-Evil"), std::string::npos);
}

TEST_F(ServerTest, WithoutAccessFlagAFolderServesItsDefaultFile) {
  HttpServerConfig config = HubConfig(root, 0);
  // Entry 0 is the "/" alias. "_PUB_" was copied from it earlier and is not affected by this
  // change.
  config.m_directories[0].m_strDefaultFile = "a.txt";
  Start(config);
  EXPECT_EQ(Get("GET / HTTP/1.0\r\n\r\n").Body(), "hello");
}

TEST_F(ServerTest, IfModifiedSinceInItsThreeForms) {
  const char* later[] = {"Fri, 01 Jan 2100 00:00:00 GMT", "Friday, 01-Jan-2100 00:00:00 GMT",
                         "Fri Jan  1 00:00:00 2100"};
  // Only this loop proves that the three forms are understood: a date that could not be read would
  // not lead to a 304.
  for (const char* date : later) {
    const RawAnswer a = Get(std::string("GET /a.txt HTTP/1.0\r\nIf-Modified-Since: ") + date + "\r\n\r\n");
    EXPECT_EQ(a.StatusLine(), "HTTP/1.0 304 Not Modified") << date;
    EXPECT_EQ(a.Header("Content-Length"), "0") << date;
    EXPECT_FALSE(a.Header("Last-Modified").empty()) << date;
    EXPECT_EQ(a.Body(), "") << date;
  }
  // Dates before the file was written, so it counts as changed and is sent in full.
  const char* earlier[] = {"Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT",
                           "Sun Nov  6 08:49:37 1994"};
  for (const char* date : earlier) {
    const RawAnswer a = Get(std::string("GET /a.txt HTTP/1.0\r\nIf-Modified-Since: ") + date + "\r\n\r\n");
    EXPECT_EQ(a.StatusLine(), "HTTP/1.0 200 OK") << date;
  }
  // Header names are exact; HEAD never gets a 304.
  EXPECT_EQ(Get("GET /a.txt HTTP/1.0\r\nif-modified-since: Fri, 01 Jan 2100 00:00:00 GMT\r\n\r\n").StatusLine(),
            "HTTP/1.0 200 OK");
  EXPECT_EQ(Get("HEAD /a.txt HTTP/1.0\r\nIf-Modified-Since: Fri, 01 Jan 2100 00:00:00 GMT\r\n\r\n").StatusLine(),
            "HTTP/1.0 200 OK");
}

TEST_F(ServerTest, FutureFileTimeIsAnnouncedAsNow) {
  const std::string path = root + "\\pub\\future.txt";
  WriteWholeFile(path, "f");
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  // The third number is the day of the week and the fourth the day of the month, so this is 1
  // January 2100, a Friday.
  SYSTEMTIME st{2100, 1, 5, 1, 0, 0, 0, 0};
  FILETIME ft;
  SystemTimeToFileTime(&st, &ft);
  // The null pointers leave the creation and access times alone; only the write time moves.
  SetFileTime(f, nullptr, nullptr, &ft);
  CloseHandle(f);
  const RawAnswer a = Get("GET /future.txt HTTP/1.0\r\n\r\n");
  // Both headers stand in the same answer, so the test needs no clock of its own to compare with.
  EXPECT_EQ(a.Header("Last-Modified"), a.Header("Date"));
}

TEST_F(ServerTest, ContentTypesComeFromTheRegistry) {
  // This request does more than check the header: it puts the type in the server's cache, which
  // the lookup after the key's removal relies on.
  EXPECT_EQ(Get("GET /x.orvosrv HTTP/1.0\r\n\r\n").Header("Content-Type"), "application/x-orvo-server-test");
  // Cached: still the same after the registry entry is gone.
  RegDeleteKeyA(HKEY_CLASSES_ROOT, ".orvosrv");
  // Asked in capitals on purpose, to show that the cached entry is found whatever the case.
  EXPECT_EQ(server.MimeTypeForExtension(".ORVOSRV"), "application/x-orvo-server-test");
  EXPECT_EQ(server.MimeTypeForExtension(".orvo-none"), "text/plain");
  EXPECT_EQ(server.MimeTypeForExtension(""), "text/plain");
  // A miss is not cached: an entry made later is found.
  EXPECT_EQ(server.MimeTypeForExtension(".orvosrv2"), "text/plain");
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, ".orvosrv2", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const char type[] = "image/x-orvo-later";
  RegSetValueExA(key, "Content Type", 0, REG_SZ, reinterpret_cast<const BYTE*>(type), sizeof type);
  RegCloseKey(key);
  // The same extension gave "text/plain" a moment ago, so a remembered miss would show here.
  EXPECT_EQ(server.MimeTypeForExtension(".orvosrv2"), "image/x-orvo-later");
  RegDeleteKeyA(HKEY_CLASSES_ROOT, ".orvosrv2");
}

TEST_F(ServerTest, ExtensionTableAnswersWhenTheRegistryHasNoType) {
  // Extensions that no Wine prefix registers: the program's own table gives
  // their type, whatever the case, before "text/plain".
  const struct {
    const char* extension;
    const char* type;
  } cases[] = {
      {".vxml", "application/voicexml+xml"}, {".VXML", "application/voicexml+xml"},
      {".wmlscriptc", "application/vnd.wap.wmlscriptc"}, {".Z", "application/x-compress"},
      {".orvo-none", "text/plain"}, {".", "text/plain"}, {"", "text/plain"},
  };
  // The lookup order is registry, then the built-in table, then "text/plain". A lone dot and an
  // empty extension fall through to the last.
  for (const auto& c : cases) EXPECT_EQ(server.MimeTypeForExtension(c.extension), c.type) << c.extension;
  // The registry still comes first.
  HKEY key;
  // An extension this server object has not been asked for yet, so no cached type can hide the new
  // registry entry.
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, ".wmls", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const char type[] = "text/x-orvo-registry-first";
  RegSetValueExA(key, "Content Type", 0, REG_SZ, reinterpret_cast<const BYTE*>(type), sizeof type);
  RegCloseKey(key);
  EXPECT_EQ(server.MimeTypeForExtension(".wmls"), "text/x-orvo-registry-first");
  RegDeleteKeyA(HKEY_CLASSES_ROOT, ".wmls");
  // A file answer carries the table's type too.
  WriteWholeFile(root + "\\pub\\t.vxml", "<vxml/>");
  EXPECT_EQ(Get("GET /t.vxml HTTP/1.0\r\n\r\n").Header("Content-Type"), "application/voicexml+xml");
}

TEST_F(ServerTest, HostilePathsReadNothingOutside) {
  const char* urls[] = {
      "/../secret.txt",          "/%2e%2e/secret.txt",       "/%2E%2E%5Csecret.txt",     "/_PUB_/../../secret.txt",
      "/..%5csecret.txt",        "/docs/..%5c..%5csecret.txt", "/C:/windows/win.ini",   "/c%3a%5cwindows%5cwin.ini",
      "/a.txt::$DATA",           "/a.txt%3a%3a$DATA",        "//localhost/c$/secret.txt", "/%5c%5c.%5cC:%5csecret.txt",
      "/CON",                    "/nul.txt",                 "/docs/COM1",               "/aux%20.txt",
      "/a.txt.",                 "/a.txt%20",                "/*.txt",                   "/_PF_./s.txt",
      "/a.txt%00.jpg",           "/%00",                     "/secret.txt%0d%0aX:%20y",  "/_PUB_%5c..%5csecret.txt",
  };
  const std::string root_ = root;
  for (const char* url : urls) {
    // Each URL is sent twice because a thumbnail request is a different kind of answer and has to
    // refuse the same paths.
    for (const char* suffix : {" HTTP/1.0\r\n\r\n", "?thumbnail HTTP/1.0\r\n\r\n"}) {
      const RawAnswer a = Get(std::string("GET ") + url + suffix);
      const std::string status = a.StatusLine();
      // Both codes are accepted, since a request can be refused while it is parsed or later when
      // its URL is mapped.
      EXPECT_TRUE(status == "HTTP/1.0 404 Not Found" || status == "HTTP/1.0 400 Bad Request") << url << " " << status;
      // Checked apart from the status, so file contents would be noticed even in an answer with
      // the right code.
      EXPECT_EQ(a.bytes.find("TOPSECRET"), std::string::npos) << url;
      EXPECT_EQ(a.bytes.find("protected"), std::string::npos) << url;
    }
  }
  // Also without any separator in front and in the credential form.
  EXPECT_EQ(Get("GET C:\\windows\\win.ini HTTP/1.0\r\n\r\n").StatusLine(), "HTTP/1.0 404 Not Found");
  // The part up to "@" is taken as credentials, and the path behind it must meet the same rules as
  // a plain one.
  EXPECT_EQ(Get("GET x@/..%2fsecret.txt HTTP/1.0\r\n\r\n").StatusLine(), "HTTP/1.0 404 Not Found");
}

// ".." leaves a folder only as a segment of its own: names that merely
// hold it are served like any other.
TEST_F(ServerTest, NamesThatHoldTwoDotsAreServed) {
  WriteWholeFile(root + "\\pub\\a..b.txt", "two dots");
  WriteWholeFile(root + "\\pub\\docs\\Wait...txt", "three dots");
  EXPECT_EQ(Get("GET /a..b.txt HTTP/1.0\r\n\r\n").Body(), "two dots");
  EXPECT_EQ(Get("GET /_PUB_/docs/Wait...txt HTTP/1.0\r\n\r\n").Body(), "three dots");
  for (const char* url : {"/docs/../a..b.txt", "/docs/..%5ca..b.txt", "/docs%5c..%5ca..b.txt"}) {
    EXPECT_EQ(Get(std::string("GET ") + url + " HTTP/1.0\r\n\r\n").StatusLine(), "HTTP/1.0 404 Not Found") << url;
  }
  DeleteFileA((root + "\\pub\\a..b.txt").c_str());
  DeleteFileA((root + "\\pub\\docs\\Wait...txt").c_str());
}

TEST_F(ServerTest, OversizedHeadIsRefused) {
  // The head is complete and well formed apart from its 71680 filler characters, so the 400 can
  // only come from its size.
  std::string request = "GET /a.txt HTTP/1.0\r\nX-Fill: " + std::string(70 * 1024, 'a') + "\r\n\r\n";
  const RawAnswer a = Get(request);
  EXPECT_EQ(a.StatusLine(), "HTTP/1.0 400 Bad Request");
}

TEST_F(ServerTest, PeerThatClosesEarlyIsDroppedAtOnce) {
  HttpServerConfig config = HubConfig(root, 1);
  config.m_dwRequestTimeout = 600000;  // were the close not noticed, the next request would wait
  Start(config);
  // The request breaks off in the middle of its first line, which leaves the server waiting for
  // more when the close arrives.
  SOCKET s = OpenAndSend(port, "GET /a.t");
  shutdown(s, SD_SEND);
  closesocket(s);
  const DWORD before = GetTickCount();
  EXPECT_EQ(Get("GET /a.txt HTTP/1.0\r\n\r\n").Body(), "hello");
  // The bound is far below the 600 seconds set above, so an answer in time shows that the server
  // noticed the close and did not sit out the time-out.
  EXPECT_LT(GetTickCount() - before, ScaledWaitMs(10000));
}

TEST_F(ServerTest, TricklingClientIsCutAtTheRequestTimeOut) {
  HttpServerConfig config = HubConfig(root, 1);
  // Six of the 250 ms pauses below fit into this, so no single gap between bytes is long enough to
  // end the connection; only the total is.
  config.m_dwRequestTimeout = 1500;
  Start(config);
  SOCKET slow = OpenAndSend(port, "G");
  const DWORD before = GetTickCount();
  // The trickler keeps sending a byte well within the time-out; it is still
  // cut once the whole head has taken longer than the time-out.
  bool closed = false;
  while (!closed && GetTickCount() - before < ScaledWaitMs(10000)) {
    Sleep(250);
    // A failed send is one sign that the server has closed. The close may also show first on the
    // reading side, which the poll below covers.
    if (send(slow, "E", 1, 0) <= 0) closed = true;
    fd_set set;
    FD_ZERO(&set);
    FD_SET(slow, &set);
    timeval zero{0, 0};
    char c;
    // With a zero wait, select only looks, so the recv after it cannot block. A result of 0 or
    // less means closed or reset.
    if (select(0, &set, nullptr, nullptr, &zero) == 1 && recv(slow, &c, 1, 0) <= 0) closed = true;
  }
  EXPECT_TRUE(closed);
  EXPECT_LT(GetTickCount() - before, ScaledWaitMs(8000));
  closesocket(slow);
  // Cutting the slow client must leave the listener fit to serve the next one.
  EXPECT_EQ(Get("GET /a.txt HTTP/1.0\r\n\r\n").Body(), "hello");
}

TEST_F(ServerTest, ClientThatNeverReadsDoesNotHoldTheListener) {
  const std::string big = root + "\\pub\\big.bin";
  // 48 MiB do not fit in the socket buffers, so the server's sending stalls as long as the client
  // reads nothing.
  WriteWholeFile(big, std::string(48 * 1024 * 1024, 'b'));
  HttpServerConfig config = HubConfig(root, 1);
  config.m_dwSendTimeout = 1000;
  Start(config);
  SOCKET stuck = OpenAndSend(port, "GET /big.bin HTTP/1.0\r\n\r\n");
  // Without this wait the second request might be served before the stuck one, and the test would
  // pass without showing anything.
  EXPECT_TRUE(WaitUntilServing(server)) << "the server never took the connection";  // it fills the socket next
  const DWORD before = GetTickCount();
  // Answered only once the stalled send has been given up, which the send time-out of 1000 ms
  // brings about.
  EXPECT_EQ(Get("GET /a.txt HTTP/1.0\r\n\r\n").Body(), "hello");
  EXPECT_LT(GetTickCount() - before, ScaledWaitMs(15000));
  closesocket(stuck);
  DeleteFileA(big.c_str());
}

// The server's clock, moved on by the test: the server reads it through the
// program's import of GetTickCount64.
std::atomic<ULONGLONG> g_tickShift{0};
ULONGLONG(WINAPI* g_realTick64)() = nullptr;
// Goes through the saved pointer because a call by name would use the redirected import and end up
// here again. The shift is atomic, as the test changes it while the server's thread reads it.
ULONGLONG WINAPI ShiftedTick64() { return g_realTick64() + g_tickShift.load(); }

// A friend's browser that fetches a large file over a slow line keeps
// reading for many minutes: as long as it reads, the answer goes on to its
// last byte, however long the connection has been open.
TEST_F(ServerTest, AnAnswerThatTakesLongIsSentWhole) {
  const std::string big = root + "\\pub\\long.bin";
  const std::size_t size = 64u * 1024 * 1024;  // far more than the sockets buffer
  WriteWholeFile(big, std::string(size, 'L'));
  // Fetched from the system library before the import is redirected, so that the replacement has
  // the real clock to call from its first use.
  g_realTick64 = reinterpret_cast<ULONGLONG(WINAPI*)()>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetTickCount64")));
  ASSERT_NE(g_realTick64, nullptr);
  g_tickShift = 0;
  ImportRedirect tick("kernel32.dll", "GetTickCount64", reinterpret_cast<void*>(&ShiftedTick64));
  ASSERT_TRUE(tick.Active()) << "the program does not import GetTickCount64";

  SOCKET s = OpenAndSend(port, "GET /long.bin HTTP/1.0\r\n\r\n");
  ASSERT_NE(s, INVALID_SOCKET);
  const DWORD timeout = ScaledWaitMs(20000);
  setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
  RawAnswer answer;
  char buffer[65536];
  bool shifted = false;
  for (;;) {
    const int n = recv(s, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    answer.bytes.append(buffer, static_cast<std::size_t>(n));
    // The jump waits for the complete head, so it falls into the sending of the body and not into
    // the time allowed for the request.
    if (!shifted && answer.bytes.find("\r\n\r\n") != std::string::npos) {
      // The head is there and the body is on its way: an hour passes.
      g_tickShift = 3600ull * 1000;
      shifted = true;
    }
  }
  closesocket(s);
  // Taken back so that later tests start with an unshifted clock.
  g_tickShift = 0;
  EXPECT_EQ(answer.StatusLine(), "HTTP/1.0 200 OK");
  EXPECT_EQ(answer.Header("Content-Length"), std::to_string(size));
  // Compared with the file's 67108864 bytes. The header alone would not do, since it is sent
  // before the body and cannot show an early end.
  EXPECT_EQ(answer.Body().size(), size) << "the body was cut short";
  DeleteFileA(big.c_str());
}

TEST_F(ServerTest, StopWakesAConnectionBeingServed) {
  // One line end only: the blank line that closes the head is missing, so the server keeps waiting
  // on this connection.
  SOCKET held = OpenAndSend(port, "GET /a.txt HTTP/1.0\r\n");  // head never completes
  EXPECT_TRUE(WaitUntilServing(server)) << "the server never took the connection";
  const DWORD before = GetTickCount();
  EXPECT_EQ(server.Stop(), 1u);
  // The default request time-out is 30000 ms, so a return within this bound is the work of Stop
  // and not of the time-out.
  EXPECT_LT(GetTickCount() - before, ScaledWaitMs(5000));
  EXPECT_EQ(server.Wait(), 0u);  // joined: no listener left
  closesocket(held);
}

TEST_F(ServerTest, FilesOfTwoGibibytesAndMoreKeepTheirLength) {
  const std::string path = root + "\\pub\\huge.bin";
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  LARGE_INTEGER size;
  // 2147483649 is 2 GiB and one byte, which a signed 32-bit number cannot hold; it would turn
  // negative there.
  size.QuadPart = 0x80000001LL;
  SetFilePointerEx(f, size, nullptr, FILE_BEGIN);
  // The end is set without writing any data, and the request is a HEAD, so the size can be tested
  // without sending two gibibytes.
  SetEndOfFile(f);
  CloseHandle(f);
  const RawAnswer a = Get("HEAD /huge.bin HTTP/1.0\r\n\r\n");
  EXPECT_EQ(a.Header("Content-Length"), "2147483649");
  DeleteFileA(path.c_str());
}

// A handler that answers "?listing" with the folder listing, so that the
// listing (not on the request path of the hub's folders) runs on the wire.
class ListingClient : public CHttpClient {
  // Lets the server create the handler from its runtime class, which is all that the configuration
  // names.
  DECLARE_DYNCREATE(ListingClient)

 public:
  void ServeRequest(const CString& path) override {
    // The query must match exactly; other requests go to the base class and behave as usual.
    if (Request().query == "listing") {
      SendDirectoryListing(path);
    } else {
      CHttpClient::ServeRequest(path);
    }
  }
};
IMPLEMENT_DYNCREATE(ListingClient, CHttpClient)

TEST_F(ServerTest, FolderListingThroughAHandlerClass) {
  // The name holds a quote, an ampersand, a semicolon and a percent sign, which need different
  // treatment in a link and in page text.
  const std::string odd = root + "\\pub\\docs\\x'&b;%1.txt";
  WriteWholeFile(odd, std::string(2000, 'x'));
  // With access 1 the URL of a folder would be answered with a redirect and never get to
  // ServeRequest.
  HttpServerConfig config = HubConfig(root, 0);
  config.m_pHandlerClass = RUNTIME_CLASS(ListingClient);
  Start(config);
  const RawAnswer a = Get("GET /docs?listing HTTP/1.0\r\n\r\n");
  EXPECT_EQ(a.StatusLine(), "HTTP/1.0 200 OK");
  EXPECT_EQ(a.Header("Content-Type"), "text/html");
  const std::string body = a.Body();
  EXPECT_EQ(a.Header("Content-Length"), std::to_string(body.size()));
  EXPECT_NE(body.find("<title>Directory Listing for /docs</title>"), std::string::npos) << body;
  // Sizes are rounded up to whole kilobytes: 3 bytes show as 1KB and the 2000 bytes of the other
  // file as 2KB.
  EXPECT_NE(body.find("<a href=\"/docs/d.txt\">d.txt</a></td><td>1KB</td>"), std::string::npos) << body;
  // In the link the special characters are percent-encoded, with % itself as %25. In the visible
  // text only the quote and the ampersand are replaced, by &#39; and &amp;.
  EXPECT_NE(body.find("<a href=\"/docs/x%27%26b%3B%251.txt\">x&#39;&amp;b;%1.txt</a></td><td>2KB</td>"),
            std::string::npos)
      << body;
  DeleteFileA(odd.c_str());
}

// A handler whose own lookup serves one folder more ("/extra/", the
// protected folder without its account), which the settings do not list.
class ExtraFolderClient : public CHttpClient {
  DECLARE_DYNCREATE(ExtraFolderClient)

 public:
  const CHttpDirectory* FindDirectory(const CString& alias) override {
    // Aliases arrive in their normalised form, so the name is compared with both backslashes.
    // Anything else is left to the base class, which keeps the configured folders working.
    if (alias.CompareNoCase("\\extra\\") == 0) return &m_extra;
    return CHttpClient::FindDirectory(alias);
  }

 private:
  // A member and not a local, because FindDirectory returns its address and the handler goes on
  // using it after the call.
  CHttpDirectory m_extra = [] {
    CHttpDirectory d;
    d.SetAlias("extra");
    d.SetDirectory(CString((CurrentFolder() + "\\prot").c_str()));
    d.m_dwAccess = 1;
    return d;
  }();
};
IMPLEMENT_DYNCREATE(ExtraFolderClient, CHttpClient)

TEST_F(ServerTest, TheHandlersOwnLookupFindsTheFolder) {
  HttpServerConfig config = HubConfig(root, 1);
  config.m_pHandlerClass = RUNTIME_CLASS(ExtraFolderClient);
  Start(config);
  // Sent without credentials: the folder is the protected one, but the entry found by this handler
  // has no account.
  RawAnswer a = Get("GET /extra/s.txt HTTP/1.0\r\n\r\n");
  EXPECT_EQ(a.StatusLine(), "HTTP/1.0 200 OK");
  EXPECT_EQ(a.Body(), "protected");
  a = Get("GET /docs/d.txt HTTP/1.0\r\n\r\n");  // the settings' folders as before
  EXPECT_EQ(a.Body(), "doc");
}

struct ThumbnailCase {
  const char* name;
  int width;  // 0: the file is sent as it is
  int height;
};

TEST_F(ServerTest, Thumbnails) {
  // The longer side becomes 48 and the other follows in proportion, but not below 1, as thin.jpg
  // shows. The square picture and the PNG come back unchanged.
  const ThumbnailCase cases[] = {
      {"wide.jpg", 48, 14}, {"tall.jpg", 19, 48}, {"CAPS.JPG", 48, 14}, {"anim.gif", 48, 16},
      {"thin.jpg", 48, 1},  {"square.jpg", 0, 0}, {"wide.png", 0, 0},
  };
  // Taken before the first request, so that the comparison at the end reveals a temporary file
  // left behind by any of them.
  const int before = CountTemporaryThumbnails();
  for (const ThumbnailCase& c : cases) {
    const RawAnswer a = Get(std::string("GET /") + c.name + "?thumbnail HTTP/1.0\r\n\r\n");
    ASSERT_EQ(a.StatusLine(), "HTTP/1.0 200 OK") << c.name;
    EXPECT_EQ(a.Header("Content-Length"), std::to_string(a.Body().size())) << c.name;
    if (c.width == 0) {
      // Compared byte for byte with the file on disk, so a picture that was encoded again would
      // fail even at the same size.
      EXPECT_EQ(a.Body(), ReadWholeFile(root + "\\pub\\" + c.name)) << c.name;
      continue;
    }
    int w = 0, h = 0;
    ASSERT_TRUE(JpegSize(a.Body(), w, h)) << c.name;
    EXPECT_EQ(w, c.width) << c.name;
    EXPECT_EQ(h, c.height) << c.name;
  }
  EXPECT_EQ(Get("GET /missing.jpg?thumbnail HTTP/1.0\r\n\r\n").StatusLine(), "HTTP/1.0 404 Not Found");
  // A folder is redirected before the thumbnail query has any effect.
  EXPECT_EQ(Get("GET /docs?thumbnail HTTP/1.0\r\n\r\n").StatusLine(), "HTTP/1.0 301 Moved Permanently");
  EXPECT_EQ(CountTemporaryThumbnails(), before);
}

}  // namespace
