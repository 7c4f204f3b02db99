// Relayed browser requests without the network: message 2 taken apart, the
// credentials rule, the folder each path leads to, and the answer that is
// posted to the upload page for each kind of request, over real folders.
#include "ExtensionContentTypes.h"
#include "RelayedAnswer.h"
#include "RelayedRequest.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace orvo::net;
using namespace orvo::web;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as given, without line end translation on Windows. The stream closes
// on return, so the file is complete before a request reads it.
void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

std::string Str(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A listing's lines in a fixed order (the system's enumeration order is
// its own).
std::string SortedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    // A last line without a line end runs to the end of the text; start then lands past the end
    // and the loop stops.
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  std::sort(lines.begin(), lines.end());
  std::string out;
  // Every line gets a line end here, so "b\r\na" comes out as "a\r\nb\r\n". A listing whose last
  // line end is missing would therefore still compare equal.
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// What the upload page was sent.
class RecordingPoster : public HttpPoster {
 public:
  // Keeps the arguments of the latest call only, while posts counts all calls. The body comes with
  // a length and is copied by it, so zero bytes in it survive. The fields share the parameters'
  // names, hence this-> throughout.
  int Post(const CString& host, int port, const CString& path, const CString& contentType, const std::uint8_t* body,
           int length, char* reply, int capacity) override {
    this->host = host;
    this->port = port;
    this->path = std::string(path);
    this->contentType = std::string(contentType);
    this->body.assign(reinterpret_cast<const char*>(body), static_cast<std::size_t>(length));
    this->capacity = capacity;
    ++posts;
    // Leaves an empty string in the reply, so a caller that reads it as text finds its end. This
    // needs a capacity of at least one.
    reply[0] = '\0';
    return 0;
  }
  CString host;
  int port = 0;
  std::string path, contentType, body;
  int capacity = 0;
  int posts = 0;
};

// Gives each test its own folder tree and a context that points into it. A test may change context
// or thumbnails between calls, since Answer uses their current values for each new job.
class RelayedAnswers : public ::testing::Test {
 protected:
  void SetUp() override {
    root = folder.Path();
    for (const char* d : {"Public/docs/inner", "Protected", "Hosted", "Publicx"}) fs::create_directories(root / d);
    WriteFile(root / "Public" / "hello.txt", "hello public");
    WriteFile(root / "Public" / "docs" / "note.TXT", "note");
    WriteFile(root / "Public" / "noext", "plain");
    WriteFile(root / "Public" / "data.weird", "w");
    WriteFile(root / "Public" / "PIC.JPG", "not really a picture");
    // Dots inside a name are ordinary: this file and "a..b.txt" have to be served, while a path
    // segment that is just ".." is refused.
    WriteFile(root / "Public" / "Wait...jpg", "dots");
    WriteFile(root / "Public" / "docs" / "a..b.txt", "two dots");
    WriteFile(root / "Protected" / "secret.txt", "protected bytes");
    WriteFile(root / "Hosted" / "site.html", "<p>hosted</p>");
    // This file and outside.txt lie outside the three served folders. Their content is "outside",
    // so an answer that reached them would show it.
    WriteFile(root / "Publicx" / "sibling.txt", "outside");
    WriteFile(root / "outside.txt", "outside");
    context.userName = "brisk";
    // Two folders end in a slash and the hosted one does not. The answer table reads a file from
    // each, so both spellings have to join correctly with the request path.
    context.publicFolder = Folder("Public/");
    context.protectedFolder = Folder("Protected/");
    context.hostedFolder = Folder("Hosted");
    context.incomingAccount = "inacct";
    context.incomingPassword = "inpass";
    context.webServiceHost = "127.0.0.1";
    context.webServicePort = 8080;
  }
  CString Folder(const char* name) { return CString((root.generic_string() + "/" + name).c_str()); }

  // Runs a message-2 body through the steps the hub takes.
  RelayedAnswer Answer(const std::string& body) {
    // Splits the body, checks the credentials against the fixed account pfuser with pfpass, then
    // builds the answer. The check has to come before the answer, which reads its result from the
    // job.
    RelayedJob job;
    job.context = context;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(SplitRelayedRequest(body.c_str(), job.requestId, job.path, job.extraLines));
    job.badCredentials = CheckRelayedCredentials(job.path, job.extraLines, "pfuser", "pfpass");
    return AnswerRelayedRequest(job, thumbnails);
  }

  orvo::test::TempFolder folder{"relayed"};
  fs::path root;
  RelayedRequestContext context;
  // Empty unless a test sets it, so the other tests run with no way to make a thumbnail.
  ThumbnailMaker thumbnails;
};

}  // namespace

// Any run of \r and \n counts as one separator, and a run at the start is skipped.
// "\r\n\n8\r\r\n/x\n\n\nline" thus gives id 8, path /x and one extra line, and blank lines do not
// turn up among the extra lines. An id alone is accepted, with an empty path.
TEST(RelayedSplit, IdPathAndExtraLinesAtRunsOfLineEnds) {
  struct Case {
    const char* body;
    const char* id;
    const char* path;
    std::vector<std::string> extra;
  } cases[] = {
      {"7\r\n/_PUB_/a.txt", "7", "/_PUB_/a.txt", {}},
      {"7\r\n/_PF_/a\r\nuser:pw\r\nmore\r\n", "7", "/_PF_/a", {"user:pw", "more"}},
      {"\r\n\n8\r\r\n/x\n\n\nline", "8", "/x", {"line"}},
      {"9", "9", "", {}},
      {"9\r\n/a?b c\r\n", "9", "/a?b c", {}},
  };
  for (const Case& c : cases) {
    CString id, path;
    std::vector<CString> extra;
    ASSERT_TRUE(SplitRelayedRequest(c.body, id, path, extra)) << c.body;
    EXPECT_EQ(std::string(c.id), std::string(id));
    EXPECT_EQ(std::string(c.path), std::string(path));
    ASSERT_EQ(c.extra.size(), extra.size()) << c.body;
    for (std::size_t i = 0; i < extra.size(); ++i) EXPECT_EQ(c.extra[i], std::string(extra[i]));
  }
  CString id, path;
  std::vector<CString> extra;
  // A body of nothing but line ends has no id, which is the case that is turned down.
  EXPECT_FALSE(SplitRelayedRequest("\r\n\r\n", id, path, extra));
}

// The result is 1 for bad credentials and 0 otherwise. The line has to equal user, colon and
// password exactly, in case and length, and it has to be the first extra line: a correct one in
// second place still gives 1. The prefix is matched with its case and its closing slash, so
// "/_pf_/a" and "/_PF_" ask for nothing.
TEST(RelayedSplit, CredentialsOnlyForProtectedPathsAndExact) {
  struct Case {
    const char* path;
    std::vector<CString> extra;
    int bad;
  } cases[] = {
      {"/_PF_/a", {"pfuser:pfpass"}, 0},
      {"/_PF_/a", {"pfuser:pfpass "}, 1},
      {"/_PF_/a", {"PFUSER:pfpass"}, 1},
      {"/_PF_/a", {"pfuser:pfpas"}, 1},
      {"/_PF_/a", {}, 1},
      {"/_PF_/a", {"", "pfuser:pfpass"}, 1},
      {"/_PUB_/a", {}, 0},
      {"/_pf_/a", {}, 0},
      {"/_PF_", {}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.bad, CheckRelayedCredentials(c.path, c.extra, "pfuser", "pfpass")) << c.path;
  }
  // An account without a password still needs its line.
  EXPECT_EQ(1, CheckRelayedCredentials("/_PF_/a", {}, "", ""));
  // With both parts empty the expected line is the colon alone.
  EXPECT_EQ(0, CheckRelayedCredentials("/_PF_/a", {":"}, "", ""));
}

// Only the first question mark divides, so "/a?b?c" gives the option "b?c". One at the very start
// stays part of the request, and "/a?" cannot be told from "/a" afterwards.
TEST(RelayedSplit, OptionAfterTheFirstQuestionMarkUnlessAtTheStart) {
  struct Case {
    const char* path;
    const char* request;
    const char* option;
  } cases[] = {
      {"/a.jpg?thumbnail", "/a.jpg", "thumbnail"},
      {"/a?b?c", "/a", "b?c"},
      {"?thumbnail", "?thumbnail", ""},
      {"/a", "/a", ""},
      {"/a?", "/a", ""},
  };
  for (const Case& c : cases) {
    CString request, option;
    SplitRelayedOption(c.path, request, option);
    EXPECT_EQ(std::string(c.request), std::string(request)) << c.path;
    EXPECT_EQ(std::string(c.option), std::string(option)) << c.path;
  }
}

TEST(RelayedSplit, UploadPathCarriesUserIdAndTheWholeRelayedPath) {
  // The user name, the request id and the relayed path follow the page's own path. The option
  // stays on and the space is not escaped.
  EXPECT_EQ(std::string("/Glintmarch/UploadPage/brisk/42/_PUB_/a b.jpg?thumbnail"),
            std::string(RelayedUploadPath("brisk", "42", "/_PUB_/a b.jpg?thumbnail")));
  // What the HTTP library would fold away travels escaped, so the answer
  // still names its request.
  struct Case {
    const char* path;
    const char* sent;
  } cases[] = {
      {"/../x", "/%2E%2E/x"},
      {"/a/./b/..", "/a/%2E/b/%2E%2E"},
      {"/a..b/...", "/a..b/..."},
      {"/d\\..\\x", "/d%5C..%5Cx"},
      {"?x/../y", "?x/../y"},
      {"/p?q=..\\", "/p?q=..\\"},
      {"", ""},
  };
  // Dots are escaped only where a whole segment is "." or "..", so "a..b" and "..." stay. Slashes
  // alone divide segments: "/d\..\x" is a single one, whose backslashes become %5C while its dots
  // remain. From the first question mark on nothing changes.
  for (const Case& c : cases) EXPECT_EQ(std::string(c.sent), std::string(UploadPathText(c.path))) << c.path;
}

TEST(ExtensionTable, RowsAndFirstMatch) {
  // Pins the table's size, so adding or removing a row means changing this number too.
  EXPECT_EQ(146, kExtensionContentTypeCount);
  struct Case {
    const char* extension;
    const char* type;  // null: not in the table
  } cases[] = {
      {"abs", "audio/x-mpeg"},       {"jpg", "image/jpeg"},
      {"txt", "text/plain"},         {"hqx", "application/mac-binhex40"},
      {"svg", "image/svg+xml"},      {"svgz", "image/svg"},
      {"z", "application/x-compress"}, {"zip", "application/zip"},
      {"html", "text/html"},         {"t", "application/x-troff"},
      {"wmlscriptc", "application/vnd.wap.wmlscriptc"}, {"wrl", "x-world/x-vrml"},
      {"JPG", nullptr},              {"docx", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    // The lookup compares the whole extension and its case: "z" and "zip" are different rows, and
    // "JPG" finds nothing. A caller has to lower the extension first.
    const char* type = FindExtensionContentType(c.extension);
    if (c.type == nullptr) {
      EXPECT_EQ(nullptr, type) << c.extension;
    } else {
      ASSERT_NE(nullptr, type) << c.extension;
      EXPECT_STREQ(c.type, type);
    }
  }
  // Every row is lower case but the one that can never match.
  int upper = 0;
  for (int i = 0; i < kExtensionContentTypeCount; ++i) {
    CString e = kExtensionContentTypes[i].extension;
    // MakeLower changes the string in place, so a copy is lowered and the original kept to compare
    // with.
    CString lower = e;
    lower.MakeLower();
    if (e != lower) ++upper;
  }
  EXPECT_EQ(1, upper);
}

// A path without a known prefix leads to the public folder, just as /_PUB_/ does. A missing name
// ending in a slash is a missing page, any other a missing file. Bad credentials are answered
// before the file is looked for, so a missing protected file gives the same answer as an existing
// one. Command names are matched with their option, which makes "verifyUploadAccount?x" unknown.
TEST_F(RelayedAnswers, AnswerTable) {
  struct Case {
    std::string body;
    std::string bytes;
    std::string type;
  } cases[] = {
      {"1\r\n/_PUB_/hello.txt", "hello public", "text/plain"},
      {"1\r\n/hello.txt", "hello public", "text/plain"},
      {"1\r\n/_PUB_/docs/note.TXT", "note", "text/plain"},
      {"1\r\n/noext", "plain", "application/octet"},
      {"1\r\n/data.weird", "w", "application/octet"},
      {"1\r\n/_PUB_/missing.txt", kFileDoesNotExist, "text/html"},
      {"1\r\n/Wait...jpg", "dots", "image/jpeg"},
      {"1\r\n/_PUB_/docs/a..b.txt", "two dots", "text/plain"},
      {"1\r\n/_PUB_/docs/", "D inner\r\nF a..b.txt\r\nF note.TXT\r\n", "text/qjdir"},
      {"1\r\n/_PUB_/docs", "D inner\r\nF a..b.txt\r\nF note.TXT\r\n", "text/qjdir"},
      {"1\r\n/_PUB_/docs/inner/", "", "text/qjdir"},
      {"1\r\n/_PUB_/nothere/", kPageDoesNotExist, "text/html"},
      {"1\r\n/_PF_/secret.txt\r\npfuser:pfpass", "protected bytes", "text/plain"},
      {"1\r\n/_PF_/secret.txt\r\npfuser:wrong", kAuthenticationNotCorrect, "text/qjauth"},
      {"1\r\n/_PF_/secret.txt", kAuthenticationNotCorrect, "text/qjauth"},
      {"1\r\n/_PF_/missing.txt", kAuthenticationNotCorrect, "text/qjauth"},
      {"1\r\n/_HF_/site.html", "<p>hosted</p>", "text/html"},
      {"1\r\n?hello.txt", kFileDoesNotExist, "text/html"},
      {"1\r\n/hello.txt?anything", "hello public", "text/plain"},
      {"1\r\n/_CMD_/verifyUploadAccount\r\ninacct\r\ninpass", "true", "text/plain"},
      {"1\r\n/_CMD_/verifyUploadAccount\r\ninacct\r\nwrong", "false", "text/plain"},
      {"1\r\n/_CMD_/verifyUploadAccount\r\ninacct", "false", "text/plain"},
      {"1\r\n/_CMD_/verifyUploadAccount", "false", "text/plain"},
      {"1\r\n/_CMD_/verifyUploadAccount?x\r\ninacct\r\ninpass", kUnknownCommand, "text/plain"},
      {"1\r\n/_CMD_/other", kUnknownCommand, "text/plain"},
  };
  for (const Case& c : cases) {
    RelayedAnswer answer = Answer(c.body);
    EXPECT_EQ(c.type, std::string(answer.contentType)) << c.body;
    // The table holds listings in sorted order, folders (D) before files (F). An empty folder
    // gives an empty body but keeps the listing type.
    if (c.type == "text/qjdir") {
      EXPECT_EQ(c.bytes, SortedLines(Str(answer.bytes))) << c.body;
    } else {
      EXPECT_EQ(c.bytes, Str(answer.bytes)) << c.body;
    }
  }
}

TEST_F(RelayedAnswers, SwitchesAndUnsetFolders) {
  // The shared folder switch covers the public and the protected folder, and the latter even with
  // correct credentials.
  context.sharedFoldersEnabled = 0;
  EXPECT_EQ(kSharedFoldersDisabled, Str(Answer("1\r\n/hello.txt").bytes));
  EXPECT_EQ(kSharedFoldersDisabled, Str(Answer("1\r\n/_PF_/secret.txt\r\npfuser:pfpass").bytes));
  EXPECT_EQ("<p>hosted</p>", Str(Answer("1\r\n/_HF_/site.html").bytes));  // no switch for the hosted folder
  // With the incoming folder off, even the correct account and password are answered "false".
  context.incomingFolderEnabled = 0;
  EXPECT_EQ("false", Str(Answer("1\r\n/_CMD_/verifyUploadAccount\r\ninacct\r\ninpass").bytes));
  // The switch has to be on again here, or the public and protected requests would get the
  // disabled answer and never reach their empty folder setting.
  context.sharedFoldersEnabled = 1;
  context.publicFolder = "";
  context.protectedFolder = "";
  context.hostedFolder = "";
  for (const char* body : {"1\r\n/hello.txt", "1\r\n/_PF_/secret.txt\r\npfuser:pfpass", "1\r\n/_HF_/site.html"}) {
    RelayedAnswer answer = Answer(body);
    // An unset folder is answered as a missing page, although these paths name files and would
    // otherwise give the missing file text.
    EXPECT_EQ(kPageDoesNotExist, Str(answer.bytes)) << body;
    EXPECT_EQ("text/html", std::string(answer.contentType));
  }
}

// Paths that would leave their folder, or reach a device or a stream, are
// answered as missing files whatever is there.
TEST_F(RelayedAnswers, HostilePathsNeverLeaveTheFolder) {
  // Some of these name files that exist, such as "/docs//note.TXT" and
  // "/_PF_/../Public/hello.txt", so it is the spelling that is refused. Windows drops a dot or
  // space at the end of a name, which would make "/hello.txt." open hello.txt, and it treats CON,
  // NUL, COM1 and LPT1 as devices, even with an extension as in "/nul.txt".
  const char* paths[] = {
      "/../outside.txt",        "/_PUB_/../outside.txt",    "/docs/../../outside.txt",
      "/_PF_/../Public/hello.txt", "/_HF_/../outside.txt",  "/..\\outside.txt",
      "/docs\\..\\..\\outside.txt", "\\outside.txt",         "/C:/Windows/win.ini",
      "/_PUB_/c:\\boot.ini",    "/hello.txt:stream",        "/hello.txt::$DATA",
      "//server/share/x",       "/docs//note.TXT",          "/CON",
      "/nul.txt",               "/docs/COM1",               "/LPT1.log",
      "/hello.txt.",            "/hello.txt ",              "x/../outside.txt",
      "/_PUB_x/../sibling.txt", "/_PUB_/*.txt",             "/docs/%2e%2e/outside.txt",
      "/docs/..",               "/..",                      "/docs/.../x",
  };
  for (const char* path : paths) {
    // A thumbnail request has to meet the same path rules as a plain one.
    for (const char* option : {"", "?thumbnail"}) {
      // Correct credentials go with every path, so the /_PF_/ one cannot be turned away by the
      // credentials rule and has to fail on its path.
      std::string body = std::string("1\r\n") + path + option + "\r\npfuser:pfpass";
      RelayedAnswer answer = Answer(body);
      EXPECT_EQ(kFileDoesNotExist, Str(answer.bytes)) << path << option;
      EXPECT_EQ("text/html", std::string(answer.contentType)) << path;
    }
  }
  // The folder text is joined as it is: a path not starting a segment
  // would name the sibling "Publicx".
  context.publicFolder = Folder("Public");
  // SetUp wrote Publicx/sibling.txt, so a plain join of "Public" and "x/sibling.txt" would find a
  // real file and answer "outside".
  EXPECT_EQ(kFileDoesNotExist, Str(Answer("1\r\nx/sibling.txt").bytes));
}

TEST_F(RelayedAnswers, SizeAnswerAboveTenMillionBytes) {
  {
    // Each stream is a temporary that closes at the end of its statement, so both files are fully
    // written before the requests below.
    std::ofstream(root / "Public" / "ten.bin", std::ios::binary) << std::string(10000000, 'a');
    std::ofstream(root / "Public" / "more.bin", std::ios::binary) << std::string(10000001, 'b');
  }
  // Exactly 10000000 bytes still travel whole. One byte more and the answer is the size as decimal
  // text under its own content type.
  RelayedAnswer whole = Answer("1\r\n/ten.bin");
  EXPECT_EQ(10000000u, whole.bytes.size());
  EXPECT_EQ("application/octet-stream", std::string(whole.contentType));
  RelayedAnswer size = Answer("1\r\n/more.bin");
  EXPECT_EQ("10000001", Str(size.bytes));
  EXPECT_EQ("text/qjsize", std::string(size.contentType));
}

TEST_F(RelayedAnswers, ThumbnailsOnlyForJpgAndGifInAnyCase) {
  // Collects the paths the maker is called with, which shows when it is left alone as well as when
  // it is used.
  std::vector<CString> asked;
  thumbnails = [&](const CString& path, std::vector<std::uint8_t>& jpeg) {
    asked.push_back(path);
    // Four bytes that differ from the file's content, so the answer shows whether it came from the
    // maker or from the disk.
    jpeg.assign({0xFF, 0xD8, 0xFF, 0xD9});
    return true;
  };
  RelayedAnswer answer = Answer("1\r\n/PIC.JPG?thumbnail");
  EXPECT_EQ("image/jpeg", std::string(answer.contentType));
  EXPECT_EQ(std::string("\xFF\xD8\xFF\xD9"), Str(answer.bytes));
  ASSERT_EQ(1u, asked.size());
  EXPECT_EQ(std::string::npos, std::string(asked[0]).find('/'));  // a Windows path
  EXPECT_EQ("not really a picture", Str(Answer("1\r\n/PIC.JPG").bytes));
  EXPECT_EQ("hello public", Str(Answer("1\r\n/hello.txt?thumbnail").bytes));
  // Still one call: neither the picture without the option nor the text file with it reached the
  // maker.
  EXPECT_EQ(1u, asked.size());
  // A picture that cannot be made smaller is sent whole.
  thumbnails = [](const CString&, std::vector<std::uint8_t>&) { return false; };
  answer = Answer("1\r\n/PIC.JPG?thumbnails-please");
  // The type is the same for the file's own bytes as for a made thumbnail, so only the bytes tell
  // them apart.
  EXPECT_EQ("image/jpeg", std::string(answer.contentType));
  EXPECT_EQ("not really a picture", Str(answer.bytes));
}

TEST_F(RelayedAnswers, HandlerPostsToTheUploadPageOfTheRequest) {
  RelayedJob job;
  job.context = context;
  // The path is public, so this test leaves out the credentials step that Answer takes.
  ASSERT_TRUE(SplitRelayedRequest("55\r\n/_PUB_/hello.txt?x=1\r\nextra", job.requestId, job.path, job.extraLines));
  RecordingPoster poster;
  // The job is a local variable, so the handler may use it but not delete it.
  HandleRelayedRequest(&job, poster, {});
  EXPECT_EQ(1, poster.posts);
  EXPECT_EQ("127.0.0.1", std::string(poster.host));
  EXPECT_EQ(8080, poster.port);
  // The option stays in the upload path although the file is looked up without it. The extra line
  // does not appear there.
  EXPECT_EQ("/Glintmarch/UploadPage/brisk/55/_PUB_/hello.txt?x=1", poster.path);
  EXPECT_EQ("text/plain", poster.contentType);
  EXPECT_EQ("hello public", poster.body);
  EXPECT_EQ(kRelayedReplyBuffer, poster.capacity);
  // A null job is passed over without a post, so the count below stays at one.
  HandleRelayedRequest(nullptr, poster, {});
  EXPECT_EQ(1, poster.posts);
}
