// Relayed browser requests and pushed downloads end to end: the stand-in of
// the service relays message 2 and pushes message 4 through the real push
// channel; the hub answers over WinINet to the upload page and fetches the
// multipart body from the download page. What the stand-in received is
// checked byte for byte, with its Content-Type.
#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "Communicator.h"
#include "NetTrace.h"
#include "peer_hubs.h"
#include "returns_without_waiting.h"
#include "standin_control.h"
#include "test_support.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <wininet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace orvo::net;
using orvo::test::Escape;
using orvo::test::JsonField;
using orvo::test::ReturnsWithoutWaiting;
using orvo::test::ScaledWaitMs;
using orvo::test::ScaledWaitSeconds;
using orvo::test::StandinControl;
using orvo::test::WaitUntil;

namespace {

std::string Base64Decode(const std::string& text) {
  static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned value = 0;
  int bits = 0;
  for (char c : text) {
    std::size_t at = alphabet.find(c);
    if (at == std::string::npos) continue;
    value = (value << 6) | static_cast<unsigned>(at);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((value >> bits) & 0xFF);
    }
  }
  return out;
}

std::string Base64Encode(const std::string& bytes) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                 static_cast<unsigned char>(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += alphabet[(v >> s) & 63];
  }
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  HANDLE f = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, f) << path;
  DWORD written = 0;
  if (!bytes.empty()) ::WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  ::CloseHandle(f);
}

std::string ReadFile(const std::string& path) {
  HANDLE f = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return "<missing>";
  std::string out;
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(f, buffer, sizeof(buffer), &got, nullptr)) {
      // Never mistaken for an empty file in a failure's message.
      out = "<read failed: error " + std::to_string(::GetLastError()) + " after " + std::to_string(out.size()) +
            " bytes>";
      break;
    }
    if (got == 0) break;
    out.append(buffer, got);
  }
  ::CloseHandle(f);
  return out;
}

// The size the folder's listing gives a file, -1 when it is not listed.
long long ListedSize(const std::string& path) {
  WIN32_FIND_DATAA data;
  HANDLE find = ::FindFirstFileA(path.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return -1;
  ::FindClose(find);
  return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

void RemoveTree(const std::string& path) {
  WIN32_FIND_DATAA data;
  HANDLE find = ::FindFirstFileA((path + "\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      std::string name = data.cFileName;
      if (name == "." || name == "..") continue;
      std::string full = path + "\\" + name;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(full);
      } else {
        ::DeleteFileA(full.c_str());
      }
    } while (::FindNextFileA(find, &data));
    ::FindClose(find);
  }
  ::RemoveDirectoryA(path.c_str());
}

// The name of every file below a folder, relative to it ("/" separators).
std::set<std::string> NamesUnder(const std::string& root, const std::string& prefix = "") {
  std::set<std::string> names;
  WIN32_FIND_DATAA data;
  HANDLE find = ::FindFirstFileA((root + "\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    std::string name = data.cFileName;
    if (name == "." || name == "..") continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      for (auto& below : NamesUnder(root + "\\" + name, prefix + name + "/")) names.insert(below);
    } else {
      names.insert(prefix + name);
    }
  } while (::FindNextFileA(find, &data));
  ::FindClose(find);
  return names;
}

// Every file below a folder with its content, by its relative name.
std::map<std::string, std::string> FilesUnder(const std::string& root) {
  std::map<std::string, std::string> files;
  for (const std::string& name : NamesUnder(root)) {
    std::string path = root + "\\" + name;
    std::replace(path.begin(), path.end(), '/', '\\');
    files[name] = ReadFile(path);
  }
  return files;
}

std::string Listed(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += "[" + name + "] ";
  return text;
}

// The thumbnail files of this process in the temporary folder (the hubs
// answer in this process). The folder is shared with every other test of the
// prefix, whose own files come and go meanwhile: only ours are compared.
std::set<std::string> TempFolderNames() {
  char folder[MAX_PATH + 1] = {};
  ::GetTempPathA(MAX_PATH, folder);
  std::set<std::string> names;
  WIN32_FIND_DATAA data;
  const std::string pattern = std::string(folder) + "_temp_" + std::to_string(::GetCurrentProcessId()) + "_*";
  HANDLE find = ::FindFirstFileA(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do names.insert(data.cFileName);
  while (::FindNextFileA(find, &data));
  ::FindClose(find);
  return names;
}

// Width and height of a baseline or progressive JPEG's frame header.
bool JpegSize(const std::string& jpeg, int& width, int& height) {
  for (std::size_t i = 2; i + 9 < jpeg.size();) {
    if (static_cast<unsigned char>(jpeg[i]) != 0xFF) return false;
    unsigned char marker = static_cast<unsigned char>(jpeg[i + 1]);
    std::size_t length = (static_cast<unsigned char>(jpeg[i + 2]) << 8) | static_cast<unsigned char>(jpeg[i + 3]);
    if (marker == 0xC0 || marker == 0xC2) {
      height = (static_cast<unsigned char>(jpeg[i + 5]) << 8) | static_cast<unsigned char>(jpeg[i + 6]);
      width = (static_cast<unsigned char>(jpeg[i + 7]) << 8) | static_cast<unsigned char>(jpeg[i + 8]);
      return true;
    }
    i += 2 + length;
  }
  return false;
}

// The bytes in use in every heap of this process: the hub's own, its C
// runtime's and those of the system's libraries (WinINet's among them). A
// heap that cannot be locked cannot be walked, and its blocks would go
// unseen: that fails the test rather than read as nothing kept.
long long HeapBytesInUse() {
  std::vector<HANDLE> heaps(64);
  DWORD count = ::GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
  if (count > heaps.size()) {
    heaps.resize(count);
    count = ::GetProcessHeaps(count, heaps.data());
  }
  long long total = 0;
  for (DWORD i = 0; i < count && i < heaps.size(); ++i) {
    if (!::HeapLock(heaps[i])) {
      ADD_FAILURE() << "heap " << i + 1 << " of " << count << " could not be locked for the walk (error "
                    << ::GetLastError() << ")";
      continue;
    }
    PROCESS_HEAP_ENTRY entry = {};
    while (::HeapWalk(heaps[i], &entry)) {
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) total += entry.cbData;
    }
    ::HeapUnlock(heaps[i]);
  }
  return total;
}

// What the process keeps once its work has ended: the bytes in use, read
// until two readings a moment apart agree within a kilobyte (a worker may
// still be closing its last request when the service has its answer).
long long SettledHeapBytes() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ScaledWaitMs(5000));
  long long last = HeapBytesInUse();
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const long long now = HeapBytesInUse();
    if (std::llabs(now - last) < 1024 || std::chrono::steady_clock::now() >= until) return now;
    last = now;
  }
}

// A request answered or a file pushed may leave this much behind, at most,
// averaged over a round: a few bytes of chance, never a record of its own.
constexpr long long kKeptPerRequestLimit = 64;

// A round's bytes kept prove something only if the walk sees the blocks
// the process takes: a walk that sees no heap reads nothing kept, and every
// round would pass. A block of a round's whole allowance, taken between
// two readings, shows in their difference (at least half of it: the
// workers may still free a little meanwhile). The block comes from where
// the hub's own memory comes from, the C runtime's operator new: a walk
// that missed the runtime's heap would see a block of the process heap and
// still miss every byte the hub keeps.
void* volatile g_walkProbe = nullptr;  // keeps the compiler from leaving the block out
void ExpectWalkSeesABlock(long long bytes) {
  const long long before = HeapBytesInUse();
  char* block = new char[static_cast<std::size_t>(bytes)];
  g_walkProbe = block;
  const long long grew = HeapBytesInUse() - before;
  g_walkProbe = nullptr;
  delete[] block;
  EXPECT_GE(grew, bytes / 2) << "the heap walk saw " << grew << " bytes of a new block of " << bytes << " (" << before
                             << " bytes in use before)";
}

// Counts the lines of the hub's trace that equal `line` (a server
// message's handler writes one when it has started the message's job or
// dropped it) while it lives.
class TraceCounter {
 public:
  explicit TraceCounter(std::string line) : line_(std::move(line)) {
    SetNetTraceSink([this](const char* text) {
      if (line_ == text) ++count_;
    });
  }
  ~TraceCounter() { SetNetTraceSink({}); }
  TraceCounter(const TraceCounter&) = delete;
  TraceCounter& operator=(const TraceCounter&) = delete;
  int Count() const { return count_.load(); }
  // Whether `count` such lines came in time.
  bool WaitFor(int count) {
    return WaitUntil([&] { return count_.load() >= count; }, 15000);
  }

 private:
  const std::string line_;
  std::atomic<int> count_{0};
};

// Lets every held upload page take its answer when the test ends.
struct ReleaseUploadsAtEnd {
  StandinControl& standin;
  ~ReleaseUploadsAtEnd() { standin.Post("/control/upload-release"); }
};

struct Upload {
  std::string contentType;
  std::string body;
  long length = -1;
  bool pathMatches = false;
};

class RelayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(standin.Available()) << "run through the stand-in (ORVO_STANDIN_* missing)";
    char cwd[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, cwd);
    work = std::string(cwd) + "\\relay";
    RemoveTree(work);
    ::CreateDirectoryA(work.c_str(), nullptr);
    for (const char* d : {"Public", "Public\\docs", "Public\\docs\\inner", "Protected", "Hosted", "Incoming"}) {
      ::CreateDirectoryA((work + "\\" + d).c_str(), nullptr);
    }
    WriteFile(work + "\\secret-outside.txt", "outside");
    WriteFile(work + "\\Public\\hello.txt", "hello public\r\n");
    WriteFile(work + "\\Public\\docs\\note.txt", "note");
    WriteFile(work + "\\Public\\a b.txt", "spaced");
    WriteFile(work + "\\Public\\raw.dat", std::string("\x00\x01\xFF\r\n", 5));
    WriteFile(work + "\\Public\\Wait...jpg", "dots");
    WriteFile(work + "\\Public\\a..b.txt", "two dots");
    WriteFile(work + "\\Protected\\secret.txt", "protected");
    WriteFile(work + "\\Hosted\\index.html", "<p>hosted</p>");
    WriteFile(work + "\\Public\\PICTURE.JPG", ReadFile(ORVO_SOURCE_DIR "/tests/data/webserver/pictures/wide.jpg"));
    std::string slashes = work;
    for (char& c : slashes) c = c == '\\' ? '/' : c;
    folders = slashes;

    Configure(hub);
    long since = standin.LastSeq();
    ASSERT_TRUE(hub.Start());
    ASSERT_FALSE(standin.Wait("push-open", since, "&user=brisk").empty());
  }
  void TearDown() override { hub.Stop(); }

  // The account, the stand-in's endpoints and the test's folders.
  void Configure(Communicator& h) {
    orvo::test::ConfigureForStandin(h, standin);
    h.SetPublicFolderPath((folders + "/Public/").c_str());
    h.SetProtectedFolderPath((folders + "/Protected/").c_str());
    h.SetProtectedFolderUser("friend");
    h.SetProtectedFolderPassword("s3cret");
    h.SetHostedFolderPath((folders + "/Hosted").c_str());
    h.SetIncomingFolderPath((folders + "/Incoming/").c_str());
    h.SetIncomingFolderUser("uploader");
    h.SetIncomingFolderPassword("upw");
  }

  // Relays one request and returns what the upload page received.
  Upload Relay(const std::string& path, const std::vector<std::string>& extra = {}) {
    std::string query = "/control/relay?user=brisk&path=" + Escape(path);
    for (const std::string& line : extra) query += "&extra=" + Escape(line);
    std::string reply;
    long since = standin.LastSeq();
    EXPECT_EQ(200, standin.Request("POST", query, "", reply)) << path;
    std::string id = JsonField(reply, "id");
    std::string event = standin.Wait("upload", since, "&id=" + id, 15);
    Upload upload;
    if (event.empty()) {
      ADD_FAILURE() << "no answer to " << path;
      return upload;
    }
    upload.contentType = JsonField(event, "content_type");
    upload.body = Base64Decode(JsonField(event, "body_b64"));
    upload.length = std::atol(JsonField(event, "length").c_str());
    upload.pathMatches = JsonField(event, "path_matches") == "true";
    return upload;
  }

  // A hub of a restart on the owner's workers, started and holding its push
  // channel; null, with the failure said, when it does not start.
  std::unique_ptr<Communicator> StartHub(const std::shared_ptr<MessageWorkers>& workers) {
    auto h = std::make_unique<Communicator>();
    Configure(*h);
    h->SetMessageWorkers(workers);
    long since = standin.LastSeq();
    if (!h->Start() || standin.Wait("push-open", since, "&user=brisk").empty()) {
      ADD_FAILURE() << "the hub did not start";
      return nullptr;
    }
    return h;
  }

  // Whether a hub stops and goes without waiting for the jobs it started;
  // when it waits, the control page `release` lets the stand-in's held
  // pages go, so that the test ends either way.
  bool StopsAndGoesAtOnce(std::unique_ptr<Communicator>& h, const std::string& release) {
    return ReturnsWithoutWaiting(
        [&] {
          h->Stop();
          h.reset();
        },
        [&] { standin.Post(release); });
  }

  // Relays one request whose answer the upload page holds until the
  // release (see ReleaseUploadsAtEnd); returns its id.
  std::string RelayHeld(const std::string& path) {
    std::string reply;
    EXPECT_EQ(200, standin.Request("POST", "/control/relay?user=brisk&hold=1&path=" + Escape(path), "", reply)) << path;
    return JsonField(reply, "id");
  }

  // Waits until the stand-in has recorded `count` events of a kind since
  // `since`; the count it saw.
  int WaitForCount(const std::string& kind, long since, const std::string& extra, int count, double seconds = 20) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(ScaledWaitSeconds(seconds));
    int seen = standin.Count(kind, since, extra);
    while (seen < count && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      seen = standin.Count(kind, since, extra);
    }
    return seen;
  }

  // Waits until the incoming folder holds `count` files (none of them a
  // part still being written) or the time is up.
  std::map<std::string, std::string> WaitForIncoming(std::size_t count, int seconds = 15) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(ScaledWaitSeconds(seconds));
    std::map<std::string, std::string> files;
    do {
      files = FilesUnder(work + "\\Incoming");
      bool writing = false;
      for (auto& f : files) writing |= f.first.size() > 5 && f.first.substr(f.first.size() - 5) == ".part";
      if (files.size() >= count && !writing) return files;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < until);
    return files;
  }

  StandinControl standin;
  Communicator hub;
  std::string work, folders;
};

}  // namespace

TEST_F(RelayTest, AnswerTableAsTheServiceReceivesIt) {
  const char* kMissing = "The requested file does not exist.";
  const char* kNoPage = "The requested page does not exist.";
  const char* kAuth = "Authentication information is not correct.";
  struct Case {
    std::string path;
    std::vector<std::string> extra;
    std::string body;
    std::string type;
  } cases[] = {
      {"/_PUB_/hello.txt", {}, "hello public\r\n", "text/plain"},
      {"/hello.txt", {}, "hello public\r\n", "text/plain"},
      {"/_PUB_/a b.txt", {}, "spaced", "text/plain"},
      {"/raw.dat", {}, std::string("\x00\x01\xFF\r\n", 5), "application/octet"},
      {"/Wait...jpg", {}, "dots", "image/jpeg"},
      {"/_PUB_/a..b.txt", {}, "two dots", "text/plain"},
      {"/hello.txt?download=1", {}, "hello public\r\n", "text/plain"},
      {"?hello.txt", {}, kMissing, "text/html"},
      {"/_PUB_/missing.txt", {}, kMissing, "text/html"},
      {"/_PUB_/docs/", {}, "D inner\r\nF note.txt\r\n", "text/qjdir"},
      {"/_PUB_/docs", {}, "D inner\r\nF note.txt\r\n", "text/qjdir"},
      {"/_PUB_/docs/inner/", {}, "", "text/qjdir"},
      {"/_PUB_/nothing/", {}, kNoPage, "text/html"},
      {"/_PF_/secret.txt", {"friend:s3cret"}, "protected", "text/plain"},
      {"/_PF_/secret.txt", {"friend:wrong"}, kAuth, "text/qjauth"},
      {"/_PF_/secret.txt", {"FRIEND:s3cret"}, kAuth, "text/qjauth"},
      {"/_PF_/secret.txt", {}, kAuth, "text/qjauth"},
      {"/_HF_/index.html", {}, "<p>hosted</p>", "text/html"},
      {"/_CMD_/verifyUploadAccount", {"uploader", "upw"}, "true", "text/plain"},
      {"/_CMD_/verifyUploadAccount", {"uploader", "nope"}, "false", "text/plain"},
      {"/_CMD_/verifyUploadAccount", {"uploader"}, "false", "text/plain"},
      {"/_CMD_/verifyUploadAccount", {}, "false", "text/plain"},
      {"/_CMD_/verifyUploadAccount?x", {"uploader", "upw"}, "unknown command.", "text/plain"},
      {"/_CMD_/whoami", {}, "unknown command.", "text/plain"},
  };
  for (const Case& c : cases) {
    Upload upload = Relay(c.path, c.extra);
    EXPECT_EQ(c.type, upload.contentType) << c.path;
    EXPECT_TRUE(upload.pathMatches) << c.path;
    if (c.type == "text/qjdir" && c.body.find("D inner") != std::string::npos) {
      // The system's enumeration order is its own.
      EXPECT_EQ(c.body.size(), upload.body.size()) << c.path;
      EXPECT_NE(std::string::npos, upload.body.find("D inner\r\n")) << upload.body;
      EXPECT_NE(std::string::npos, upload.body.find("F note.txt\r\n")) << upload.body;
    } else {
      EXPECT_EQ(c.body, upload.body) << c.path;
    }
  }
}

TEST_F(RelayTest, SwitchesOffAndOn) {
  hub.EnableSharedFolders(0);
  Upload off = Relay("/_PUB_/hello.txt");
  EXPECT_EQ("The Shared Folders are disabled.", off.body);
  EXPECT_EQ("text/html", off.contentType);
  EXPECT_EQ("The Shared Folders are disabled.", Relay("/_PF_/secret.txt", {"friend:s3cret"}).body);
  EXPECT_EQ("<p>hosted</p>", Relay("/_HF_/index.html").body);
  hub.EnableIncomingFolder(0);
  EXPECT_EQ("false", Relay("/_CMD_/verifyUploadAccount", {"uploader", "upw"}).body);
  hub.EnableSharedFolders(1);
  hub.EnableIncomingFolder(1);
  EXPECT_EQ("hello public\r\n", Relay("/hello.txt").body);
  EXPECT_EQ("true", Relay("/_CMD_/verifyUploadAccount", {"uploader", "upw"}).body);
  hub.SetProtectedFolderPath("");
  EXPECT_EQ("The requested page does not exist.", Relay("/_PF_/secret.txt", {"friend:s3cret"}).body);
}

TEST_F(RelayTest, TenMillionBytesWholeOneMoreGivesTheSize) {
  WriteFile(work + "\\Public\\ten.bin", std::string(10000000, 'T'));
  WriteFile(work + "\\Public\\more.bin", std::string(10000001, 'M'));
  Upload whole = Relay("/ten.bin");
  EXPECT_EQ(10000000, whole.length);
  EXPECT_EQ("application/octet-stream", whole.contentType);
  // Compared whole but reported short: a failure must not print ten
  // million bytes.
  EXPECT_EQ(10000000u, whole.body.size());
  const std::size_t stray = whole.body.find_first_not_of('T');
  EXPECT_EQ(std::string::npos, stray) << "the body differs first at byte " << stray;
  Upload size = Relay("/_PUB_/more.bin");
  EXPECT_EQ("10000001", size.body);
  EXPECT_EQ("text/qjsize", size.contentType);
}

TEST_F(RelayTest, ThumbnailOfAJpgInCapitalsLeavesNoTemporaryFile) {
  std::set<std::string> before = TempFolderNames();
  Upload thumb = Relay("/PICTURE.JPG?thumbnail");
  EXPECT_EQ("image/jpeg", thumb.contentType);
  int width = 0, height = 0;
  ASSERT_TRUE(JpegSize(thumb.body, width, height));
  EXPECT_EQ(48, width);
  EXPECT_LT(height, 48);
  Upload whole = Relay("/PICTURE.JPG");
  EXPECT_EQ("image/jpeg", whole.contentType);
  EXPECT_EQ(ReadFile(work + "\\Public\\PICTURE.JPG"), whole.body);
  EXPECT_EQ(before, TempFolderNames());
  // Not a picture after all: sent whole.
  WriteFile(work + "\\Public\\fake.gif", "GIF? no");
  EXPECT_EQ("GIF? no", Relay("/fake.gif?thumbnail").body);
  EXPECT_EQ(before, TempFolderNames());
}

// Paths that would leave their folder are answered as missing files; the
// file outside the folders and the protected file never leak.
TEST_F(RelayTest, HostilePathsAreRefused) {
  const char* paths[] = {"/../secret-outside.txt",
                         "/_PUB_/../secret-outside.txt",
                         "/_PUB_/../Protected/secret.txt",
                         "/_HF_/../secret-outside.txt",
                         "/docs/..\\..\\secret-outside.txt",
                         "/..%5csecret-outside.txt",
                         "/Z:/etc/hostname",
                         "/hello.txt::$DATA",
                         "//localhost/c$/x",
                         "/CON",
                         "/docs/NUL.txt",
                         "/_PF_/../Public/hello.txt"};
  for (const char* path : paths) {
    for (const char* option : {"", "?thumbnail"}) {
      Upload upload = Relay(std::string(path) + option, {"friend:s3cret"});
      EXPECT_EQ("The requested file does not exist.", upload.body) << path << option;
      EXPECT_EQ("text/html", upload.contentType) << path;
    }
  }
}

// Friends' credentials and the incoming account's password are compared,
// never written to a trace.
TEST_F(RelayTest, CredentialsNeverReachATrace) {
  std::mutex lock;
  std::string traces;
  SetNetTraceSink([&](const char* text) {
    std::lock_guard<std::mutex> guard(lock);
    traces += text;
  });
  EXPECT_EQ("protected", Relay("/_PF_/secret.txt", {"friend:s3cret"}).body);
  EXPECT_EQ("Authentication information is not correct.", Relay("/_PF_/secret.txt", {"friend:s3cre7"}).body);
  // The web server's redirect of a protected request carries the browser's
  // credentials in the query, and the service relays it as the path (the
  // answer goes up under that path).
  const std::string basic = "?Basic ZnJpZW5kOnMzY3JldA==";  // friend:s3cret
  EXPECT_EQ("protected", Relay("/_PF_/secret.txt" + basic, {"friend:s3cret"}).body);
  EXPECT_EQ("true", Relay("/_CMD_/verifyUploadAccount", {"uploader", "upw"}).body);
  EXPECT_EQ("false", Relay("/_CMD_/verifyUploadAccount", {"uploader", "upX"}).body);
  SetNetTraceSink({});
  std::lock_guard<std::mutex> guard(lock);
  EXPECT_NE(std::string::npos, traces.find("processS2CGetPage start")) << traces;
  // The local path is traced whole: the protected folder's text and the
  // rest of the relayed path, joined as they stand.
  const std::string localPathLine = folders + "/Protected/" + "/secret.txt\r\n";
  EXPECT_NE(std::string::npos, traces.find(localPathLine)) << localPathLine << " in:\n" << traces;
  EXPECT_NE(std::string::npos, traces.find("/_PF_/secret.txt?...")) << traces;  // the upload, without its query
  for (const char* secret : {"s3cret", "s3cre7", "upw", "upX", "ZnJpZW5kOnMzY3JldA"}) {
    EXPECT_EQ(std::string::npos, traces.find(secret)) << secret;
  }
}

// A burst of requests gets every answer.
TEST_F(RelayTest, BurstOfRequestsIsAnsweredInFull) {
  long since = standin.LastSeq();
  const int kRequests = 40;
  for (int i = 0; i < kRequests; ++i) {
    ASSERT_EQ(200, standin.Post("/control/relay?user=brisk&path=" + Escape("/hello.txt")));
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(ScaledWaitSeconds(20));
  while (standin.Count("upload", since) < kRequests && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(kRequests, standin.Count("upload", since, "&expected=true"));
}

// Every answer goes to an upload URL of its own (it names the request).
// Answered requests keep nothing: after a first round (the workers, their
// connections and whatever is made once), a second round of the same size
// leaves less than kKeptPerRequestLimit bytes per answer in the process.
// A record kept by the system's HTTP library for each URL it looked up
// cookies for left about 550 bytes per answer, and each answer took longer.
TEST_F(RelayTest, AnsweredRequestsKeepNothing) {
  const int kRound = 300;
  auto round = [&] {
    long since = standin.LastSeq();
    for (int i = 0; i < kRound; ++i) {
      if (standin.Post("/control/relay?user=brisk&path=" + Escape("/docs/note.txt")) != 200) return -1;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(ScaledWaitSeconds(60));
    int answered = 0;
    while ((answered = standin.Count("upload", since, "&expected=true")) < kRound &&
           std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return answered;
  };
  ASSERT_EQ(kRound, round()) << "the first round's answers";
  const long long before = SettledHeapBytes();
  ExpectWalkSeesABlock(kRound * kKeptPerRequestLimit);
  ASSERT_EQ(kRound, round()) << "the second round's answers";
  const long long kept = SettledHeapBytes() - before;
  EXPECT_LT(kept, kRound * kKeptPerRequestLimit)
      << kept << " bytes kept after " << kRound << " answers, " << kept / kRound << " per answer";
}

// A stop does not wait for the answers of the requests the hub took: they
// go on, on workers of their own, and every one still reaches the service
// (a browser waits for it); a new run of the service answers its own.
TEST_F(RelayTest, EveryRequestTakenBeforeAStopIsAnswered) {
  long since = standin.LastSeq();
  int taken;
  {
    TraceCounter takenLines("processS2CGetPage end\r\n");
    for (int i = 0; i < 30; ++i) standin.Post("/control/relay?user=brisk&path=" + Escape("/hello.txt"));
    hub.Stop();  // the push reader has ended: no request is taken afterwards
    taken = takenLines.Count();
  }
  EXPECT_GT(taken, 0);
  const int answered = WaitForCount("upload", since, "&expected=true", taken);
  EXPECT_EQ(taken, answered) << "requests taken before the stop that were never answered";
  long restarted = standin.LastSeq();
  ASSERT_TRUE(hub.Start());
  ASSERT_FALSE(standin.Wait("push-open", restarted, "&user=brisk").empty());
  EXPECT_EQ("hello public\r\n", Relay("/hello.txt").body);
  EXPECT_EQ(answered + 1, standin.Count("upload", since));
}

// A dropped push channel or a resume from standby replaces the hub, on the
// window's thread. An answer whose POST the service stalls (Wine cannot
// wake it) runs on the owner's workers: the old hub stops and goes at once,
// the new hub answers meanwhile, and the held answer still reaches the
// service when the service takes it.
TEST_F(RelayTest, ARestartWhileAnAnswerIsHeldReturnsAtOnceAndTheAnswerArrives) {
  hub.Stop();  // this test makes the hubs of the restart
  auto workers = std::make_shared<MessageWorkers>();
  long since = standin.LastSeq();
  std::unique_ptr<Communicator> first = StartHub(workers);
  ASSERT_NE(nullptr, first);
  ReleaseUploadsAtEnd release{standin};
  const std::string held = RelayHeld("/_PUB_/docs/note.txt");
  ASSERT_FALSE(standin.Wait("upload-held", since, "&id=" + held).empty()) << "the answer did not reach the page";

  EXPECT_TRUE(StopsAndGoesAtOnce(first, "/control/upload-release")) << "the hub's stop or end waited for the answer";
  EXPECT_EQ(0, standin.Count("upload-resumed", since)) << "the held answer was let go before the hub was gone";

  std::unique_ptr<Communicator> second = StartHub(workers);
  ASSERT_NE(nullptr, second);
  EXPECT_EQ("hello public\r\n", Relay("/hello.txt").body) << "the new hub while the first answer is held";
  EXPECT_EQ(0, standin.Count("upload", since, "&id=" + held));

  standin.Post("/control/upload-release");
  const std::string answer = standin.Wait("upload", since, "&id=" + held, 15);
  ASSERT_FALSE(answer.empty()) << "the held answer never reached the service";
  EXPECT_EQ("true", JsonField(answer, "expected"));
  EXPECT_EQ("note", Base64Decode(JsonField(answer, "body_b64")));
}

// Answers whose POSTs the service stalls hold only their own workers: a
// burst of requests behind them is answered in full meanwhile, however
// many are held.
TEST_F(RelayTest, ABurstIsAnsweredWhileAnswersStall) {
  constexpr int kHeld = 6, kBurst = 20;
  ReleaseUploadsAtEnd release{standin};
  long since = standin.LastSeq();
  for (int i = 0; i < kHeld; ++i) RelayHeld("/hello.txt");
  for (int i = 0; i < kBurst; ++i) {
    ASSERT_EQ(200, standin.Post("/control/relay?user=brisk&path=" + Escape("/docs/note.txt")));
  }
  EXPECT_EQ(kBurst, WaitForCount("upload", since, "&expected=true", kBurst))
      << "answers of the burst while " << standin.Count("upload-held", since) << " answers were held";
  EXPECT_EQ(kHeld, WaitForCount("upload-held", since, "", kHeld)) << "held answers that reached the page";
  EXPECT_EQ(0, standin.Count("upload-resumed", since));

  standin.Post("/control/upload-release");
  EXPECT_EQ(kBurst + kHeld, WaitForCount("upload", since, "&expected=true", kBurst + kHeld));
}

// A real browser request to the user's page on the service, answered by the
// hub through the push channel.
TEST_F(RelayTest, BrowserRequestToTheUsersPage) {
  HINTERNET session = ::InternetOpenA("browser", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  ASSERT_NE(nullptr, session);
  HINTERNET connection = ::InternetConnectA(session, standin.Host(), static_cast<INTERNET_PORT>(standin.WebPort()),
                                            nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  HINTERNET request = ::HttpOpenRequestA(connection, "GET", "/brisk/_PUB_/docs/note.txt", nullptr, nullptr, nullptr,
                                         INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0);
  ASSERT_TRUE(::HttpSendRequestA(request, nullptr, 0, nullptr, 0));
  char type[128] = {};
  DWORD size = sizeof(type);
  ASSERT_TRUE(::HttpQueryInfoA(request, HTTP_QUERY_CONTENT_TYPE, type, &size, nullptr));
  char body[256] = {};
  DWORD got = 0;
  ASSERT_TRUE(::InternetReadFile(request, body, sizeof(body) - 1, &got));
  EXPECT_EQ("text/plain", std::string(type));
  EXPECT_EQ("note", std::string(body, got));
  ::InternetCloseHandle(request);
  ::InternetCloseHandle(connection);
  ::InternetCloseHandle(session);
}

class DownloadTest : public RelayTest {
 protected:
  std::string Multipart(const std::vector<std::pair<std::string, std::string>>& files, const std::string& b) {
    std::string body = "--" + b + "\r\n";
    for (std::size_t i = 0; i < files.size(); ++i) {
      body += (i == 1 ? "CONTENT-DISPOSITION: FORM-DATA; NAME=\"f\"; filename=\""
                      : "Content-Disposition: form-data; name=\"f\"; filename=\"") +
              files[i].first + "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + files[i].second + "\r\n--" + b +
              (i + 1 == files.size() ? "--\r\n" : "\r\n");
    }
    return body;
  }
  int PushRaw(const std::string& subfolder, const std::string& body) {
    return standin.Post("/control/download-raw?user=brisk&subfolder=" + Escape(subfolder), body);
  }
  // The download page sends `holdAt` bytes and waits for the release.
  int PushHeld(const std::string& subfolder, const std::string& body, std::size_t holdAt) {
    return standin.Post(
        "/control/download-raw?user=brisk&subfolder=" + Escape(subfolder) + "&hold_at=" + std::to_string(holdAt), body);
  }
  // Polls the incoming folder's names until `done` holds for them (or 15 s
  // times the machine's speed factor).
  template <typename Done>
  std::set<std::string> WaitForNames(Done done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(ScaledWaitSeconds(15));
    std::set<std::string> names = NamesUnder(work + "\\Incoming");
    while (!done(names) && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      names = NamesUnder(work + "\\Incoming");
    }
    return names;
  }
};

std::string Binary(std::size_t size, unsigned seed) {
  std::string s(size, '\0');
  unsigned x = seed;
  for (char& c : s) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 16);
  }
  for (std::size_t at = 100; at + 10 < size; at += 5000) s.replace(at, 8, "\r\n--Bnd\r");
  return s;
}

// How bytes received differ from those sent, for a failure's message:
// empty when they are the same (a part of 300,000 bytes is not printed).
std::string BytesDiffer(const std::string& got, const std::string& sent) {
  if (got == sent) return std::string();
  std::size_t at = 0;
  while (at < got.size() && at < sent.size() && got[at] == sent[at]) ++at;
  return std::to_string(got.size()) + " bytes where " + std::to_string(sent.size()) +
         " were sent, the first difference at byte " + std::to_string(at);
}

// Lets every held download page send the rest when the test ends.
struct ReleaseAtEnd {
  StandinControl& standin;
  ~ReleaseAtEnd() { standin.Post("/control/download-release"); }
};

TEST_F(DownloadTest, PartsLandWholeInANewNestedSubfolder) {
  const std::string a = Binary(300000, 1), b = "text\r\nwith\r\nlines\r\n", c = Binary(8191, 2);
  std::string spec = "{\"files\":[{\"name\":\"a.bin\",\"data_b64\":\"" + Base64Encode(a) +
                     "\"},{\"name\":\"C:\\\\Users\\\\friend\\\\b.txt\",\"data_b64\":\"" + Base64Encode(b) +
                     "\"},{\"name\":\"c.bin\",\"data_b64\":\"" + Base64Encode(c) + "\"}]}";
  // The hub's trace of the download, shown when a part does not land whole.
  std::mutex traceLock;
  std::string trace;
  SetNetTraceSink([&](const char* text) {
    std::lock_guard<std::mutex> guard(traceLock);
    if (trace.size() < 20000) trace += text;
  });
  struct SinkReset {
    ~SinkReset() { SetNetTraceSink({}); }
  } sinkReset;
  long since = standin.LastSeq();
  ASSERT_EQ(200, standin.Post("/control/download?user=brisk&subfolder=" + Escape("from friend/2026") + "&boundary=Bnd0",
                              spec));
  std::map<std::string, std::string> files = WaitForIncoming(3);
  SetNetTraceSink({});
  ASSERT_EQ(3u, files.size());
  const std::string aPath = work + "\\Incoming\\from friend\\2026\\a.bin";
  const std::string aDiffers = BytesDiffer(files["from friend/2026/a.bin"], a);
  EXPECT_EQ("", aDiffers) << "a.bin; the listing's size " << ListedSize(aPath) << ", read again: "
                          << BytesDiffer(ReadFile(aPath), a) << "; the hub's trace:\n"
                          << (aDiffers.empty() ? std::string() : trace);
  EXPECT_EQ(b, files["from friend/2026/b.txt"]);
  EXPECT_EQ("", BytesDiffer(files["from friend/2026/c.bin"], c)) << "c.bin";
  std::string fetch = standin.Wait("download-fetch", since);
  EXPECT_EQ("BFQJ", JsonField(fetch, "agent"));
}

// The last part is cut off by the end of the body. The page pauses in its
// middle: while it is written it has only its temporary name, and when the
// body ends it is gone, never having shown under its own name.
TEST_F(DownloadTest, CapitalHeadersExistingNamesAndATruncatedLastPart) {
  ::CreateDirectoryA((work + "\\Incoming\\s").c_str(), nullptr);
  WriteFile(work + "\\Incoming\\s\\keep.txt", "older");
  std::string body = Multipart({{"keep.txt", "newer"}, {"CAPS.TXT", "caps"}, {"cut.bin", Binary(20000, 3)}}, "Z9");
  body.resize(body.size() - 500);
  struct Release {
    StandinControl& standin;
    ~Release() { standin.Post("/control/download-release"); }
  } release{standin};
  long since = standin.LastSeq();
  ASSERT_EQ(200, PushHeld("s", body, body.size() - 5000));
  ASSERT_FALSE(standin.Wait("download-held", since).empty());
  const std::set<std::string> writing = {"s/keep.txt", "s/keep (2).txt", "s/CAPS.TXT", "s/cut.bin.part"};
  std::set<std::string> names = WaitForNames([&](const std::set<std::string>& now) { return now == writing; });
  ASSERT_EQ(writing, names) << "while the last part is written: " << Listed(names);

  standin.Post("/control/download-release");
  names = WaitForNames([](const std::set<std::string>& now) { return now.count("s/cut.bin.part") == 0; });
  EXPECT_EQ(0u, names.count("s/cut.bin")) << Listed(names);
  std::map<std::string, std::string> expected = {
      {"s/keep.txt", "older"}, {"s/keep (2).txt", "newer"}, {"s/CAPS.TXT", "caps"}};
  EXPECT_EQ(expected, FilesUnder(work + "\\Incoming"));
}

TEST_F(DownloadTest, ErrorPagesAndHostileSubfoldersWriteNothing) {
  auto workers = std::make_shared<MessageWorkers>();
  hub.SetMessageWorkers(workers);
  TraceCounter taken("processS2CSendFiles end\r\n");
  long since = standin.LastSeq();
  // A download page the service does not know: 404.
  ASSERT_EQ(200, standin.Post("/control/push?user=brisk&type=4", "sub\r\n/0000000000000000"));
  const char* hostile[] = {"../escape", "/abs", "a/../../escape", "C:/escape", "..\\escape", "con", "a//b"};
  for (const char* subfolder : hostile) ASSERT_EQ(200, PushRaw(subfolder, Multipart({{"x.txt", "x"}}, "B")));
  const std::string names = Multipart(
      {{"..\\..\\..\\escape.txt", "1"}, {"../../win.txt", "2"}, {"NUL", "3"}, {"..", "4"}, {"ok.txt", "5"}}, "B");
  ASSERT_EQ(200, PushRaw("safe", names));
  // Every message has started its download once the hub has taken it; when
  // no worker runs after that, every download has ended.
  const int messages = 2 + static_cast<int>(std::size(hostile));
  ASSERT_TRUE(taken.WaitFor(messages)) << taken.Count() << " of " << messages << " messages taken";
  ASSERT_TRUE(WaitUntil([&] { return workers->Running() == 0; }, 15000)) << workers->Running() << " still running";
  std::map<std::string, std::string> expected = {{"Incoming/safe/escape.txt", "1"},
                                                 {"Incoming/safe/win.txt", "2"},
                                                 {"Incoming/safe/ok.txt", "5"},
                                                 {"secret-outside.txt", "outside"}};
  std::map<std::string, std::string> all;
  for (auto& f : FilesUnder(work)) {
    if (f.first.rfind("Public/", 0) == 0 || f.first.rfind("Protected/", 0) == 0 || f.first.rfind("Hosted/", 0) == 0) {
      continue;
    }
    all.insert(f);
  }
  EXPECT_EQ(expected, all);
  // Only the safe subfolder's body and the unknown page were fetched.
  EXPECT_EQ(2, standin.Count("download-fetch", since));
}

// Every pushed download has a download page of its own. Downloads keep
// nothing either: a second round leaves less than kKeptPerRequestLimit bytes
// per file in the process (the landed files are removed after each round).
TEST_F(DownloadTest, DownloadsKeepNothing) {
  const int kRound = 150;
  int serial = 0;
  auto round = [&] {
    for (int i = 0; i < kRound; ++i) {
      const std::string name = "f" + std::to_string(++serial) + ".txt";
      if (PushRaw("round", Multipart({{name, "pushed " + name}}, "B")) != 200) return std::size_t{0};
    }
    // Landed: every file there, none still being written.
    auto landed = [&] {
      std::set<std::string> names = NamesUnder(work + "\\Incoming\\round");
      for (const std::string& name : names) {
        if (name.size() > 5 && name.substr(name.size() - 5) == ".part") return std::size_t{0};
      }
      return names.size();
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(ScaledWaitSeconds(60));
    std::size_t count = 0;
    while ((count = landed()) < static_cast<std::size_t>(kRound) && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    RemoveTree(work + "\\Incoming\\round");
    return count;
  };
  ASSERT_EQ(static_cast<std::size_t>(kRound), round()) << "files of the first round";
  const long long before = SettledHeapBytes();
  ExpectWalkSeesABlock(kRound * kKeptPerRequestLimit);
  ASSERT_EQ(static_cast<std::size_t>(kRound), round()) << "files of the second round";
  const long long kept = SettledHeapBytes() - before;
  EXPECT_LT(kept, kRound * kKeptPerRequestLimit)
      << kept << " bytes kept after " << kRound << " downloads, " << kept / kRound << " per download";
}

// A dropped push channel or a resume from standby replaces the hub. The
// downloads it was fetching run on the owner's workers: the old hub stops
// and goes at once while two pages send nothing; a file pushed to the new
// hub meanwhile lands, waiting for neither; and both held files land once
// their pages send.
TEST_F(DownloadTest, ARestartLeavesStalledDownloadsArrivingAndANewOneLands) {
  hub.Stop();  // this test makes the hubs of the restart
  auto workers = std::make_shared<MessageWorkers>();
  long since = standin.LastSeq();
  std::unique_ptr<Communicator> first = StartHub(workers);
  ASSERT_NE(nullptr, first);
  ReleaseAtEnd release{standin};
  const std::string a = Binary(40000, 5), b = Binary(30000, 7);
  ASSERT_EQ(200, PushHeld("restart", Multipart({{"a.bin", a}}, "Ra"), 20000));
  ASSERT_EQ(200, PushHeld("restart", Multipart({{"b.bin", b}}, "Rb"), 10000));
  ASSERT_EQ(2, WaitForCount("download-held", since, "", 2)) << "the two pages were not both being fetched";

  EXPECT_TRUE(StopsAndGoesAtOnce(first, "/control/download-release"))
      << "the hub's stop or end waited for the downloads";
  EXPECT_EQ(0, standin.Count("download-resumed", since)) << "a held page ended before the hub was gone";

  std::unique_ptr<Communicator> second = StartHub(workers);
  ASSERT_NE(nullptr, second);
  ASSERT_EQ(200, PushRaw("restart", Multipart({{"c.txt", "while two stall"}}, "Rc")));
  std::set<std::string> names =
      WaitForNames([](const std::set<std::string>& now) { return now.count("restart/c.txt") == 1; });
  EXPECT_EQ(1u, names.count("restart/c.txt")) << "a download waited for the stalled ones: " << Listed(names);
  EXPECT_EQ(0, standin.Count("download-resumed", since));

  standin.Post("/control/download-release");
  const std::set<std::string> landed = {"restart/a.bin", "restart/b.bin", "restart/c.txt"};
  names = WaitForNames([&](const std::set<std::string>& now) { return now == landed; });
  ASSERT_EQ(landed, names) << Listed(names);
  std::map<std::string, std::string> files = FilesUnder(work + "\\Incoming");
  EXPECT_EQ("", BytesDiffer(files["restart/a.bin"], a)) << "a.bin";
  EXPECT_EQ("", BytesDiffer(files["restart/b.bin"], b)) << "b.bin";
  EXPECT_EQ("while two stall", files["restart/c.txt"]);
  EXPECT_EQ(3, standin.Count("download-fetch", since, "&found=true"));
}

// At Exit the owner cuts its workers: nothing waits for the downloads on
// silent pages, a message 4 that still comes opens no page (its files
// would only be thrown away), and the cut downloads leave no part behind.
TEST_F(DownloadTest, ExitCutsWithoutWaitingAndALaterMessageOpensNoPage) {
  auto workers = std::make_shared<MessageWorkers>();
  hub.SetMessageWorkers(workers);
  ReleaseAtEnd release{standin};
  long since = standin.LastSeq();
  ASSERT_EQ(200, PushHeld("exit", Multipart({{"a.bin", Binary(40000, 6)}}, "Ea"), 20000));
  ASSERT_EQ(200, PushHeld("exit", Multipart({{"b.bin", Binary(40000, 8)}}, "Eb"), 20000));
  ASSERT_EQ(2, WaitForCount("download-held", since, "", 2)) << "the two pages were not both being fetched";

  EXPECT_TRUE(ReturnsWithoutWaiting([&] { workers->Cut(); }, [&] { standin.Post("/control/download-release"); }))
      << "the cut waited for the downloads";
  {
    TraceCounter taken("processS2CSendFiles end\r\n");
    ASSERT_EQ(200, PushRaw("exit", Multipart({{"late.txt", "after the cut"}}, "El")));
    ASSERT_TRUE(taken.WaitFor(1)) << "the hub did not take the late message";
  }
  EXPECT_TRUE(ReturnsWithoutWaiting([&] { hub.Stop(); }, [&] { standin.Post("/control/download-release"); }))
      << "the stop at Exit waited for the downloads";
  EXPECT_EQ(0, standin.Count("download-resumed", since)) << "a held page ended before the stop returned";

  standin.Post("/control/download-release");
  EXPECT_EQ(2, WaitForCount("download-resumed", since, "", 2));
  EXPECT_TRUE(WaitUntil([&] { return workers->Running() == 0; }, 15000)) << workers->Running() << " still running";
  EXPECT_EQ(2, standin.Count("download-fetch", since)) << "the late message's page was opened";
  std::set<std::string> names = NamesUnder(work + "\\Incoming");
  EXPECT_TRUE(names.empty()) << Listed(names);
}

// The service names the incoming folder itself with an empty subfolder
// line, and may name a subfolder as a folder, with a final "/".
TEST_F(DownloadTest, AnEmptySubfolderIsTheIncomingFolderItself) {
  ASSERT_EQ(200, PushRaw("", Multipart({{"top.txt", "into the folder itself"}}, "E0")));
  ASSERT_EQ(200, PushRaw("named/", Multipart({{"in.txt", "into its subfolder"}}, "E1")));
  std::map<std::string, std::string> files = WaitForIncoming(2);
  std::map<std::string, std::string> expected = {{"top.txt", "into the folder itself"},
                                                 {"named/in.txt", "into its subfolder"}};
  EXPECT_EQ(expected, files);
}
