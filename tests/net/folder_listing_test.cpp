// The hosted-folder listing and size walk over a real folder.
#include "FolderListing.h"
#include "MessageText.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace orvo::net;
namespace fs = std::filesystem;

namespace {

// Binary mode and a single repeated letter make the size on disk equal the size asked for, which
// the listing is checked against.
void Write(const fs::path& p, std::size_t size) {
  std::ofstream out(p, std::ios::binary);
  out << std::string(size, 'x');
}

}  // namespace

TEST(FolderListing, LinesOfFilesAndFoldersInWalkOrder) {
  orvo::test::TempFolder hosted("hosted");
  const fs::path root = hosted.Path();
  fs::create_directories(root / "pics" / "deep");
  Write(root / "a.txt", 11);
  Write(root / "pics" / "b.jpg", 5000);
  Write(root / "pics" / "deep" / "c.bin", 3);

  CString folder = root.generic_string().c_str();
  // The folder is passed with its closing slash, while the listed names begin with the slash given
  // as second argument.
  folder += "/";
  std::vector<CString> lines = SplitLines(ListFolderRecursive(folder, "/"));
  ASSERT_EQ(5u, lines.size());
  std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
  int seenFolder = -1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line(lines[i]);
    if (line == "/pics|0|0") seenFolder = static_cast<int>(i);
    if (line == "/pics/deep|0|0") {
      // A subfolder's line may come only after its parent's, so a reader can create folders in the
      // order listed.
      ASSERT_GE(seenFolder, 0);
      continue;
    }
    // Passes over folder lines; the test's files all have a size above zero.
    if (line.find("|0|0") != std::string::npos) continue;
    // The size lies between the two bars and the time after the last: "/a.txt|11|1700000000"
    // splits into "/a.txt", 11 and 1700000000.
    std::size_t bar1 = line.find('|'), bar2 = line.rfind('|');
    std::string name = line.substr(0, bar1);
    long long size = std::stoll(line.substr(bar1 + 1, bar2 - bar1 - 1));
    long long when = std::stoll(line.substr(bar2 + 1));
    // The files were written moments ago; a day's margin still catches a wrong epoch or unit.
    EXPECT_LT(std::llabs(when - now), 86400) << line;
    if (name == "/a.txt") {
      EXPECT_EQ(11, size);
    } else if (name == "/pics/b.jpg") {
      EXPECT_EQ(5000, size);
    } else if (name == "/pics/deep/c.bin") {
      EXPECT_EQ(3, size);
    } else {
      ADD_FAILURE() << line;
    }
    // A file of a folder comes after that folder's own line.
    if (name.rfind("/pics/", 0) == 0) {
      EXPECT_GE(static_cast<int>(i), seenFolder + 1);
    }
  }
  // 11 + 5000 + 3: files at every depth count, folders add nothing.
  EXPECT_EQ(5014, GetFolderSizeRecursive(folder, "/"));
}

TEST(FolderListing, EmptyAndMissingFoldersGiveEmptyListings) {
  orvo::test::TempFolder empty("empty");
  const fs::path root = empty.Path();
  EXPECT_EQ("", std::string(ListFolderRecursive(root.generic_string().c_str(), "/")));
  // A missing folder is not told apart from an empty one.
  EXPECT_EQ("", std::string(ListFolderRecursive("no/such/folder", "/")));
  EXPECT_EQ(0, GetFolderSizeRecursive("no/such/folder", "/"));
}

// The first size does not fit in 32 bits, so it shows a truncation. In the last check,
// 116444736000000000 is the time from 1601 to 1970 in ticks of 100 ns, ten million to the second.
TEST(FolderListing, LineFormats) {
  EXPECT_EQ("/big.iso|5000000000|1700000000\r\n", std::string(FileListingLine("/big.iso", 5000000000LL, 1700000000)));
  EXPECT_EQ("/d|0|0\r\n", std::string(FolderListingLine("/d")));
  // 2023-11-14 22:13:20 UTC in FILETIME ticks.
  EXPECT_EQ(1700000000, FileTimeToUnixSeconds(116444736000000000ULL + 1700000000ULL * 10000000ULL));
}
