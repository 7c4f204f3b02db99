// Pushed downloads without the network: the multipart body read through the
// 8192-byte buffer in reads of every size, and the parts stored in a real
// incoming folder (temporary names, free names, refused names and
// subfolders).
#include "IncomingFolderWriter.h"
#include "MultipartReader.h"
#include "NetTrace.h"
#include "PushedDownload.h"
#include "TransferPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace orvo::net;
namespace fs = std::filesystem;

namespace {

// Hands out a body in reads of at most `step` bytes (0: as much as asked).
class ChunkSource : public ByteSource {
 public:
  ChunkSource(std::string data, std::size_t step) : data_(std::move(data)), step_(step) {}
  int Read(std::uint8_t* buffer, int want) override {
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(want), data_.size() - at_);
    // A short read is allowed by the contract of the source, so the reader must not take one for
    // the end of the body; step_ 0 leaves the piece at what was asked for.
    if (step_ > 0) n = std::min(n, step_);
    std::copy(data_.data() + at_, data_.data() + at_ + n, buffer);
    at_ += n;
    // Counts the read that finds nothing left as well, so the count can be one above the number of
    // pieces.
    ++reads;
    return static_cast<int>(n);
  }
  int reads = 0;

 private:
  // The source owns its copy, so a test can pass a body built on the spot.
  std::string data_;
  std::size_t step_;
  std::size_t at_ = 0;
};

// Parts as the reader hands them over.
class MemorySink : public PartSink {
 public:
  bool BeginPart(const CString& name) override {
    // A part starts as neither ended nor complete, so a missing EndPart shows in the flags. Write
    // and EndPart work on the last entry and therefore need a BeginPart before them.
    parts.push_back({std::string(name), "", false, false});
    return true;
  }
  bool Write(const std::uint8_t* data, int length) override {
    parts.back().bytes.append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    return true;
  }
  void EndPart(bool complete) override {
    parts.back().ended = true;
    parts.back().complete = complete;
  }
  struct Part {
    std::string name, bytes;
    bool ended, complete;
  };
  std::vector<Part> parts;
};

// Builds a body as a form upload would. The boundary is passed with its leading dashes, as it
// stands on the line; the line after the last file adds "--" to it. With no files the body is the
// opening boundary line alone.
std::string Body(const std::vector<std::pair<std::string, std::string>>& files, const std::string& boundary = "--XyZ",
                 const char* disposition = "Content-Disposition") {
  std::string body = boundary + "\r\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    body += std::string(disposition) + ": form-data; name=\"file" + std::to_string(i) + "\"; filename=\"" +
            files[i].first + "\"\r\n";
    body += "Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: binary\r\n\r\n";
    body += files[i].second + "\r\n" + boundary + (i + 1 == files.size() ? "--\r\n" : "\r\n");
  }
  return body;
}

// The same size and seed give the same bytes, so a failure can be repeated, and a test can build
// the expected bytes apart from the body.
std::string Binary(std::size_t size, unsigned seed) {
  std::string s(size, '\0');
  unsigned x = seed;
  for (char& c : s) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 16);
  }
  // Line ends and near-boundaries inside the bytes must stay bytes.
  if (size > 40) s.replace(10, 9, "\r\n--XyY \r");
  // Six characters replace six, so the size stays as asked. The text starts like the line end and
  // boundary that close a part but breaks off after four of the boundary's five characters, so the
  // reader has to give back what it had matched so far.
  if (size > 80) s.replace(60, 6, "\r\n--Xy");
  return s;
}

// A message body with its line ends shown, for a failure's message.
std::string Printable(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
  return out;
}

std::string ReadAll(const fs::path& p) {
  // Text mode on Windows would turn "\r\n" into "\n" and hide a changed line end. A file that
  // cannot be opened reads as empty.
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::map<std::string, std::string> FilesUnder(const fs::path& root) {
  std::map<std::string, std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    // Keys are relative to the root and use "/" on every system, so the expected maps hold on
    // Windows too. Folders leave no entry: a subfolder created without a file in it goes unseen
    // here.
    if (e.is_regular_file()) files[fs::relative(e.path(), root).generic_string()] = ReadAll(e.path());
  }
  return files;
}

}  // namespace

// The four parts cover a body longer than the buffer, one with no bytes, one made of line ends and
// a broken boundary, and one close to the buffer's size.
TEST(MultipartReader, PartsWholeAtEveryReadSize) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"a.bin", Binary(20000, 1)}, {"empty.txt", ""}, {"b.txt", "\r\n\r\n--Xy-Z\r\n"}, {"c.bin", Binary(8190, 2)}};
  const std::string body = Body(files);
  // The sizes move the point where a read ends across boundaries and line ends: single bytes split
  // each "\r\n", while 4095 and 8191 end just short of half and of the whole buffer. Step 0 fills
  // whatever the reader asks for.
  for (std::size_t step : {0u, 1u, 2u, 3u, 7u, 100u, 4095u, 8191u, 8192u}) {
    ChunkSource source(body, step);
    MemorySink sink;
    MultipartReader reader(source);
    EXPECT_EQ(MultipartEnd::Finished, reader.Run(sink)) << step;
    ASSERT_EQ(files.size(), sink.parts.size()) << step;
    for (std::size_t i = 0; i < files.size(); ++i) {
      EXPECT_EQ(files[i].first, sink.parts[i].name);
      EXPECT_TRUE(sink.parts[i].complete);
      // Compared inside EXPECT_TRUE so that a failure prints the part and the step and not
      // thousands of raw bytes.
      EXPECT_TRUE(sink.parts[i].bytes == files[i].second) << "part " << i << " step " << step;
    }
    // After the run the reader still holds the boundary, leading dashes included, and the header
    // lines it read, without their line ends.
    EXPECT_EQ("--XyZ", std::string(reader.Boundary()));
    EXPECT_EQ("Content-Type: application/octet-stream", std::string(reader.ContentTypeLine()));
    EXPECT_EQ("Content-Transfer-Encoding: binary", std::string(reader.ContentTransferEncodingLine()));
  }
}

TEST(MultipartReader, LineSplitAcrossShortReadsIsReadWhole) {
  // With one byte per read, each line takes many reads and its "\r" and "\n" arrive apart.
  ChunkSource source("--B\r\nContent-Disposition: form-data; filename=\"x\"\r\n\r\nx\r\n--B--\r\n", 1);
  MultipartReader reader(source);
  CString line;
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ("--B", std::string(line));
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ("Content-Disposition: form-data; filename=\"x\"", std::string(line));
  // The blank line that ends a part's header is a line like the others: ReadLine returns true with
  // an empty text, so a caller must not take the empty text for the end of the body.
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ("", std::string(line));
}

// A missing filename is accepted with an empty name, while an unclosed or unquoted one is an
// error. A path is cut at its last backslash, but a backslash in first place stays: "\x.txt" comes
// through whole here, and SafeBaseName later makes "x.txt" of it.
TEST(MultipartReader, PartHeaderRules) {
  struct Case {
    const char* line;
    bool ok;
    const char* name;
  } cases[] = {
      {"Content-Disposition: form-data; name=\"f\"; filename=\"a.txt\"", true, "a.txt"},
      {"CONTENT-DISPOSITION: FORM-DATA; filename=\"UP.TXT\"", true, "UP.TXT"},
      {"content-disposition: form-data; filename=\"C:\\Users\\me\\My Files\\photo.jpg\"", true, "photo.jpg"},
      {"content-disposition: form-data; filename=\"\\x.txt\"", true, "\\x.txt"},
      {"content-disposition: form-data; filename=\"\"", true, ""},
      {"content-disposition: form-data; name=\"field\"", true, ""},
      {"content-disposition: form-data; filename=\"open", false, ""},
      {"content-disposition: form-data; filename=noquote", false, ""},
      {"Content-Type: text/plain", false, ""},
      {"", false, ""},
  };
  // The lines are set by hand, so the reader needs a source for its constructor but no bytes from
  // it.
  ChunkSource none("", 0);
  MultipartReader reader(none);
  for (const Case& c : cases) {
    // One reader takes all cases in turn, so a name must not linger: the fifth line, with an empty
    // filename, has to clear the "\x.txt" of the fourth.
    reader.SetHeaderLine(c.line);
    EXPECT_EQ(c.ok, reader.ParsePartHeader()) << c.line;
    EXPECT_EQ(std::string(c.name), std::string(reader.FileName())) << c.line;
  }
}

TEST(MultipartReader, EndsCleanlyOnBadInput) {
  // Behind the last part stand 11 characters: a line end, "--XyZ--" and another line end. Cutting
  // 100 from the end therefore takes 89 of the 300 bytes of b.txt, which leaves a.txt complete and
  // b.txt begun but cut.
  const std::string full = Body({{"a.txt", "aaaa"}, {"b.txt", Binary(300, 3)}});
  struct Case {
    std::string body;
    MultipartEnd end;
    // Parts handed to the sink, complete or not. A header that breaks off before its blank line
    // hands over none.
    std::size_t parts;
    std::size_t complete;
  } cases[] = {
      {"", MultipartEnd::NoBoundary, 0, 0},
      {"\r\n", MultipartEnd::NoBoundary, 0, 0},
      {std::string(9000, 'b') + "\r\n", MultipartEnd::LineTooLong, 0, 0},
      {"--B\r\n" + std::string(9000, 'h') + "\r\n", MultipartEnd::LineTooLong, 0, 0},
      {"--B\r\nContent-Type: x\r\n\r\n", MultipartEnd::BadPartHeader, 0, 0},
      {"--B\r\nContent-Disposition: form-data; filename=\"a\"\r\n", MultipartEnd::Truncated, 0, 0},
      {full.substr(0, full.size() - 100), MultipartEnd::Truncated, 2, 1},
      {full.substr(0, full.find("aaaa") + 2), MultipartEnd::Truncated, 1, 0},
      {full.substr(0, full.find("--XyZ--")), MultipartEnd::Truncated, 2, 1},
      {full.substr(0, full.find("--XyZ--") + 5), MultipartEnd::Finished, 2, 2},
      {full, MultipartEnd::Finished, 2, 2},
  };
  // Where the cut falls decides the end: with all bytes of b.txt there but no boundary behind
  // them, the part counts as cut. Five characters more, "--XyZ" without the closing dashes, and
  // both parts are complete and the run is finished. The lines of 9000 characters do not fit the
  // buffer, be it the boundary or a header line.
  for (const Case& c : cases) {
    for (std::size_t step : {0u, 1u, 5u}) {
      ChunkSource source(c.body, step);
      MemorySink sink;
      MultipartReader reader(source);
      EXPECT_EQ(c.end, reader.Run(sink)) << c.body.substr(0, 60) << " step " << step;
      EXPECT_EQ(c.parts, sink.parts.size()) << c.body.substr(0, 60);
      std::size_t complete = 0;
      for (const auto& p : sink.parts) {
        // A sink holds something open for a part, such as a file, so each part that was begun must
        // be ended on the failing ways out too.
        EXPECT_TRUE(p.ended);
        if (p.complete) ++complete;
      }
      EXPECT_EQ(c.complete, complete) << c.body.substr(0, 60);
    }
  }
}

TEST(MultipartReader, StopsWhenTheOwnerSaysSo) {
  ChunkSource source(Body({{"a.bin", Binary(50000, 4)}}), 1000);
  MemorySink sink;
  int calls = 0;
  // The reader asks this as it goes along: the first 19 answers are yes, the 20th is no.
  MultipartReader reader(source, [&] { return ++calls < 20; });
  EXPECT_EQ(MultipartEnd::Stopped, reader.Run(sink));
  ASSERT_EQ(1u, sink.parts.size());
  EXPECT_FALSE(sink.parts[0].complete);
  // The body is over 50000 bytes in pieces of 1000, so reading it to the end would take more than
  // 50 reads; fewer than 40 shows that the rest was left unread.
  EXPECT_LT(source.reads, 40);
}

TEST(IncomingNames, SubfoldersAndBaseNames) {
  struct Stored {
    const char* subfolder;
    const char* stored;
  } kept[] = {
      {"", ""}, {"photos", "photos"}, {"a/b/c", "a/b/c"}, {"My Files/2026", "My Files/2026"}, {"x.y", "x.y"},
      {"a/", "a"}, {"a/b/", "a/b"}, {"/", ""}, {"Wait...more", "Wait...more"}, {"a..b", "a..b"},
      // Dots and blanks at the end of a segment go, as Windows drops them.
      {"from J.R.R.", "from J.R.R"}, {"2026.", "2026"}, {"a/b.", "a/b"}, {"a/b ", "a/b"},
      {"from J.R.R./2026. /", "from J.R.R/2026"}, {"a.. /b", "a/b"},
  };
  for (const Stored& c : kept) {
    // Two different results look alike at a glance: an empty text is the incoming folder itself,
    // no value at all is a refusal. A caller that mixed them up would store a refused push in the
    // incoming folder.
    std::optional<CString> stored = StoredSubfolder(c.subfolder);
    ASSERT_TRUE(stored.has_value()) << c.subfolder;
    EXPECT_EQ(std::string(c.stored), std::string(*stored)) << c.subfolder;
  }
  // A single "/" at the end is allowed, but an empty segment before it is not: "a/" passes and
  // "a//" fails. The checks must hold for what is left after the trimming: "a/..." has nothing
  // left, and "a/con." becomes a device name. An extension does not help a device name, as
  // "a/com1.txt" shows.
  for (const char* bad : {"/abs", "a//b", "a//", "..", "../", "a/../b", "a/..", "c:", "C:/x", "a:b", "a\\b",
                          "..\\x", "CON", "a/nul", "a/com1.txt", "a/*", "\\\\server\\share", "a\\",
                          // Segments that end up empty, "." or "..", or a device name.
                          ".", "a/.", "a/...", "a/. .", " ", "a/ /b", "a/con.", "a/. /b"}) {
    EXPECT_FALSE(StoredSubfolder(bad).has_value()) << bad;
  }
  struct Case {
    const char* name;
    const char* base;
  } cases[] = {
      {"photo.jpg", "photo.jpg"}, {"C:\\Users\\me\\photo.jpg", "photo.jpg"},
      {"../../etc/passwd", "passwd"}, {"\\x.txt", "x.txt"},
      {"c:x.txt", "x.txt"}, {"x.txt:stream", "stream"},
      {"..", ""}, {"a/..", ""}, {"", ""}, {"dir/", ""},
      {"CON", ""}, {"lpt1.txt", ""}, {"a?b", ""}, {"a\x01" "b", ""},
      {"Wait...jpg", "Wait...jpg"}, {"a..b.txt", "a..b.txt"}, {"...", ""},
      // Dots and spaces at the end go, as Windows drops them.
      {"x.", "x"}, {"plan.txt ", "plan.txt"}, {"notes. .", "notes"}, {". .", ""}, {"con.", ""}, {"a?.", ""},
  };
  // The name is what follows the last "/", "\" or ":", so "x.txt:stream" gives "stream" and cannot
  // address a stream of x.txt. Trimming comes before the checks here too. An empty result means
  // that no usable name is left and the part has to be dropped.
  for (const Case& c : cases) EXPECT_EQ(std::string(c.base), std::string(SafeBaseName(c.name))) << c.name;
  // Number 1 is the plain name, so a search for a free name can count up from 1. The number goes
  // before the last extension, and a dot in first place starts no extension: ".rc" becomes ".rc
  // (2)".
  EXPECT_EQ("a.txt", std::string(NumberedName("a.txt", 1)));
  EXPECT_EQ("a (2).txt", std::string(NumberedName("a.txt", 2)));
  EXPECT_EQ("a.b (3).txt", std::string(NumberedName("a.b.txt", 3)));
  EXPECT_EQ("noext (2)", std::string(NumberedName("noext", 2)));
  EXPECT_EQ(".rc (2)", std::string(NumberedName(".rc", 2)));
}

class IncomingFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Incoming lies one level below the folder that is cleared, so a test can look at base and
    // find a file that was written beside it. Clearing at the start also removes what an aborted
    // run left behind.
    base = fs::current_path() / "pushed";
    fs::remove_all(base);
    incoming = base / "Incoming";
    fs::create_directories(incoming);
  }
  PushedDownloadResult Store(const std::string& body, const char* subfolder, std::size_t step = 0) {
    // Step 0 hands over as much as each read asks for; a test that cares about short reads passes
    // its own step.
    ChunkSource source(body, step);
    return StorePushedFiles((incoming.generic_string() + "/").c_str(), subfolder, source);
  }
  fs::path base, incoming;
};

TEST_F(IncomingFolder, PartsLandWholeInANewNestedSubfolder) {
  const std::string a = Binary(70000, 5), b = "line1\r\nline2\r\n";
  // Three parts go in and two are stored: the drive path is cut to a.bin, and the part without a
  // name is dropped without ending the run. Neither folder of "new/deeper" exists beforehand, so
  // both have to be created.
  PushedDownloadResult r = Store(Body({{"C:\\Docs\\a.bin", a}, {"b.txt", b}, {"", "dropped"}}), "new/deeper", 777);
  EXPECT_EQ(MultipartEnd::Finished, r.end);
  EXPECT_EQ(2u, r.stored.size());
  std::map<std::string, std::string> files = FilesUnder(incoming);
  ASSERT_EQ(2u, files.size());
  EXPECT_TRUE(files["new/deeper/a.bin"] == a);
  EXPECT_EQ(b, files["new/deeper/b.txt"]);
}

// Message 4 names the subfolder on its first line, the download page on
// the next: an empty first line is the incoming folder itself.
TEST(PushedDownloadMessage, SubfolderLineAndDownloadPath) {
  // The first line end may be "\r\n", "\n" or a lone "\r". After it, blank lines are skipped until
  // the path, and what follows the path's line is ignored. Without a line end, as in "/0123",
  // there is no telling a subfolder from a path, so the message is refused.
  struct Case {
    const char* body;
    bool ok;
    const char* subfolder;
    const char* path;
  } cases[] = {
      {"from friend\r\n/0123", true, "from friend", "/0123"},
      {"\r\n/0123", true, "", "/0123"},
      {"\n/0123", true, "", "/0123"},
      {"\r/0123\r\n", true, "", "/0123"},
      {"a/b/\r\n/0123\r\n", true, "a/b/", "/0123"},
      {"sub\r\n\r\n/0123", true, "sub", "/0123"},
      {"sub\n/0123\nmore", true, "sub", "/0123"},
      {"/0123", false, "", ""},
      {"sub\r\n", false, "", ""},
      {"\r\n\r\n", false, "", ""},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    // The starting text shows that both results are written: for "\r\n/0123" the subfolder must
    // become empty and not stay as it was.
    CString subfolder = "untouched", path = "untouched";
    ASSERT_EQ(c.ok, SplitPushedDownload(c.body, subfolder, path)) << Printable(c.body);
    // After a refusal the two texts are not looked at, so the test promises nothing about them.
    if (!c.ok) continue;
    EXPECT_EQ(c.subfolder, std::string(subfolder)) << Printable(c.body);
    EXPECT_EQ(c.path, std::string(path)) << Printable(c.body);
  }
}

// An empty subfolder is the incoming folder itself; one named as a folder
// (a final "/") is that folder.
TEST_F(IncomingFolder, TheIncomingFolderItselfAndASubfolderNamedAsAFolder) {
  for (const char* subfolder : {"", "named/", "a/b/"}) {
    // The file's content is the subfolder it was sent with, so the final map shows which push
    // landed where, even though all three files have the same name.
    PushedDownloadResult r = Store(Body({{"x.txt", subfolder}}), subfolder);
    EXPECT_FALSE(r.refused) << subfolder;
    EXPECT_EQ(1u, r.stored.size()) << subfolder;
  }
  std::map<std::string, std::string> expected = {{"x.txt", ""}, {"named/x.txt", "named/"}, {"a/b/x.txt", "a/b/"}};
  EXPECT_EQ(expected, FilesUnder(incoming));
}

TEST_F(IncomingFolder, ExistingFilesAreKeptAndATruncatedPartIsRemoved) {
  fs::create_directories(incoming / "s");
  std::ofstream(incoming / "s" / "a.txt") << "older";
  const std::string body = Body({{"a.txt", "newer"}, {"a.txt", "newest"}, {"cut.bin", Binary(5000, 6)}});
  // Of the last 200 characters 11 are the closing lines, so cut.bin lacks 189 of its 5000 bytes.
  // The two parts before it are whole and must survive the truncated end.
  PushedDownloadResult r = Store(body.substr(0, body.size() - 200), "s");
  EXPECT_EQ(MultipartEnd::Truncated, r.end);
  std::map<std::string, std::string> files = FilesUnder(incoming);
  // Three files in all: "older" keeps a.txt, the two new ones take the next free numbers in the
  // order they came, and neither cut.bin nor its temporary part is left.
  EXPECT_EQ(3u, files.size());
  EXPECT_EQ("older", files["s/a.txt"]);
  EXPECT_EQ("newer", files["s/a (2).txt"]);
  EXPECT_EQ("newest", files["s/a (3).txt"]);
  EXPECT_EQ(0u, files.count("s/cut.bin"));
  EXPECT_EQ(0u, files.count("s/cut.bin.part"));
}

// A pushed file whose name is near the longest an entry may be (and, on
// Windows, near the longest path) lands under that name: the part it is
// written as meanwhile is never what refuses it.
TEST_F(IncomingFolder, APartWhoseNameIsAtTheLimitLandsUnderIt) {
#ifdef _WIN32
  const fs::path in("C:\\o5p");  // the test's own folder is too deep for the name
#else
  const fs::path in = base / "s";
#endif
  std::error_code ignored;
  fs::remove_all(in, ignored);
  fs::create_directories(in);
  // Two characters of room are fewer than the five of ".part", so the usual temporary name would
  // pass the limit although the final name fits.
  std::size_t length = orvo::net::kLongestEntryName - 2;
#ifdef _WIN32
  // Here the whole path has a limit as well. The 1 stands for the separator between folder and
  // name, and the smaller of the two lengths wins.
  length = std::min<std::size_t>(length, orvo::net::kLongestPath - 2 - (in.string().size() + 1));
#endif
  // The four characters of ".bin" are part of the length, so the name comes out at exactly the
  // length worked out above.
  const std::string name = std::string(length - 4, 'P') + ".bin";
  const std::string a = Binary(9000, 8);
  ChunkSource source(Body({{name, a}}), 0);
  PushedDownloadResult r = StorePushedFiles((in.generic_string() + "/").c_str(), "", source);
  EXPECT_EQ(MultipartEnd::Finished, r.end);
  EXPECT_EQ(1u, r.stored.size());
  std::map<std::string, std::string> files = FilesUnder(in);
  EXPECT_EQ(1u, files.size());
  EXPECT_TRUE(files[name] == a) << name.size() << " characters: " << files.size() << " files";
  // On Windows this folder lies outside the one that SetUp clears, so the test has to remove it
  // itself.
  fs::remove_all(in, ignored);
}

// A friend's system may end a file's name with dots or spaces, which
// Windows drops from any name it opens: such a file is stored under what is
// left, not dropped.
TEST_F(IncomingFolder, NamesEndingInDotsOrSpacesAreStoredWithoutThem) {
  // The third name needs both steps: the path is cut off first, then the blank and the dot behind
  // "draft" go, in whichever mix they stand.
  PushedDownloadResult r = Store(Body({{"notes.", "n"}, {"plan.txt ", "p"}, {"C:\\Mac\\draft. ", "d"}}), "s");
  EXPECT_EQ(MultipartEnd::Finished, r.end);
  std::map<std::string, std::string> expected = {{"s/notes", "n"}, {"s/plan.txt", "p"}, {"s/draft", "d"}};
  EXPECT_EQ(expected, FilesUnder(incoming));
}

// A subfolder whose segments end in dots or blanks (a sender's name "J.R.R.",
// a year "2026.") is created as Windows names it, and the files land in it.
TEST_F(IncomingFolder, SubfoldersEndingInDotsOrBlanksAreStoredWithoutThem) {
  // Just the end of a segment is trimmed: "J.R.R." loses its last dot and keeps the inner ones,
  // and "2026. " loses the blank and the dot.
  PushedDownloadResult r = Store(Body({{"a.txt", "a"}, {"b.txt", "b"}}), "from J.R.R./2026. ");
  EXPECT_FALSE(r.refused);
  EXPECT_EQ(MultipartEnd::Finished, r.end);
  std::map<std::string, std::string> expected = {{"from J.R.R/2026/a.txt", "a"}, {"from J.R.R/2026/b.txt", "b"}};
  EXPECT_EQ(expected, FilesUnder(incoming));
}

// Nothing is written outside the incoming folder, whatever the service sends.
TEST_F(IncomingFolder, HostileSubfoldersAndNames) {
  for (const char* subfolder :
       {"../out", "/abs", "a/../../out", "C:/out", "..\\out", "con", "a//b", "a:b", "a/.../out", ". ./out"}) {
    PushedDownloadResult r = Store(Body({{"x.txt", "x"}}), subfolder);
    // The whole push is refused, not redirected to a corrected folder. In "a/.../out" and ".
    // ./out" the bad segment is one that trimming leaves empty, although a good one follows it.
    EXPECT_TRUE(r.refused) << subfolder;
    EXPECT_TRUE(r.stored.empty());
  }
  // Bad names are treated differently from bad subfolders: a path is cut to its last name and the
  // file is kept, and just the parts with no usable name, 4, 5 and 6, are dropped. Part 7 comes
  // last to show that the run goes on after them.
  const std::string body = Body({{"../../escape.txt", "1"},
                                 {"..\\..\\win.txt", "2"},
                                 {"/abs.txt", "3"},
                                 {"NUL", "4"},
                                 {"..", "5"},
                                 {"c:\\x\\..", "6"},
                                 {"ok.txt", "7"}});
  PushedDownloadResult r = Store(body, "safe");
  EXPECT_EQ(MultipartEnd::Finished, r.end);
  // Looks from base and not from Incoming, so a file that climbed out by one level would appear as
  // an extra entry. This also covers the refused pushes above, which must have left no file.
  std::map<std::string, std::string> files = FilesUnder(base);
  std::map<std::string, std::string> expected = {{"Incoming/safe/escape.txt", "1"},
                                                 {"Incoming/safe/win.txt", "2"},
                                                 {"Incoming/safe/abs.txt", "3"},
                                                 {"Incoming/safe/ok.txt", "7"}};
  EXPECT_EQ(expected, files);
}

#ifdef _WIN32
// Another program (a virus scanner, a reader) that has the finished part
// open keeps Windows from renaming it: the part waits for its own name
// rather than take the next number, and when the name stays refused the
// part is kept, not deleted.
TEST_F(IncomingFolder, APartHeldOpenByAnotherProgramKeepsItsName) {
  struct Case {
    const char* name;
    bool released;  // the other program lets go while the writer waits
    const char* landsAs;
  } cases[] = {{"held.txt", true, "s/held.txt"}, {"kept.txt", false, "s/kept.txt.part"}};
  for (const Case& c : cases) {
    // The writer is driven by hand because the other program has to open the part after it was
    // written and before EndPart renames it; StorePushedFiles leaves no such gap.
    IncomingFolderWriter writer((incoming.generic_string() + "/").c_str(), "s");
    ASSERT_TRUE(writer.BeginPart(c.name));
    const std::string data = Binary(3000, 7);
    ASSERT_TRUE(writer.Write(reinterpret_cast<const std::uint8_t*>(data.data()), static_cast<int>(data.size())));
    const std::string part = (incoming / "s" / (std::string(c.name) + ".part")).string();
    // Sharing for writing lets this open succeed while the writer may still hold the part open.
    // Sharing for deletion is left out, and that is what makes Windows refuse the rename.
    HANDLE reader = ::CreateFileA(part.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, reader) << part;
    // The other program lets go once the writer's first rename was refused.
    bool closed = false;
    SetNetTraceSink([&](const char* text) {
      // The check of closed keeps a repeated message from closing the same handle twice.
      if (c.released && !closed && std::strstr(text, "part is busy") != nullptr) {
        ::CloseHandle(reader);
        closed = true;
      }
    });
    writer.EndPart(true);
    // The sink refers to locals of this round, so it has to be gone before they are.
    SetNetTraceSink({});
    EXPECT_EQ(c.released, closed) << c.name << ": the writer never found the part busy";
    // In the second case the handle is still open here; it must go before the folder is removed
    // below, as Windows would refuse to delete the file.
    if (!closed) ::CloseHandle(reader);
    std::map<std::string, std::string> files = FilesUnder(incoming);
    // Exactly one file may exist: the part under its own name once it was released, or the
    // untouched ".part" file with all its bytes. A "held (2).txt" would fail the comparison.
    std::map<std::string, std::string> expected = {{c.landsAs, data}};
    EXPECT_EQ(1u, files.size()) << c.name;
    EXPECT_TRUE(files == expected) << c.name << ": " << files.size() << " files, the first "
                                   << (files.empty() ? std::string("none") : files.begin()->first);
    fs::remove_all(incoming / "s");
  }
}
#endif

TEST_F(IncomingFolder, NoIncomingFolderReadsAndDropsEverything) {
  ChunkSource source(Body({{"a.txt", "a"}}), 0);
  // An empty folder name means there is nowhere to store: the body is still read to its end and
  // reported as finished, so the empty list of stored files is what tells the caller that nothing
  // was kept.
  PushedDownloadResult r = StorePushedFiles("", "s", source);
  EXPECT_EQ(MultipartEnd::Finished, r.end);
  EXPECT_TRUE(r.stored.empty());
  EXPECT_TRUE(FilesUnder(incoming).empty());
}
