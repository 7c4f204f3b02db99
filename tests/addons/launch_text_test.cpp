// The text rules of the program launcher: what reaches the shell, and what
// is refused instead of cut.
#include <gtest/gtest.h>

#include <string>

#include "LaunchText.h"

namespace orvo::addons {
namespace {

struct JoinCase {
  const char* label;
  std::string peer, path;
  bool accepted;
  std::string parameters;
};

TEST(LaunchText, JoinsPeerAndPathOrRefuses) {
  const std::string longest_path(1023 - 6, 'p');  // "peer1:" + path = 1023
  const JoinCase cases[] = {
      {"peer and path", "peer1", "/a/b.txt", true, "peer1:/a/b.txt"},
      {"empty path", "peer1", "", true, "peer1:"},
      {"send prefix", "peer1", "/_SF_/", true, "peer1:/_SF_/"},
      {"empty peer", "", "/a/b.txt", false, ""},
      {"both empty", "", "", false, ""},
      {"exactly 1023", "peer1", longest_path, true, "peer1:" + longest_path},
      {"1024 refused", "peer1", longest_path + "x", false, ""},
      {"NUL in path", "peer1", std::string("/a\0b", 4), false, ""},
      {"NUL in peer", std::string("pe\0er", 5), "/a", false, ""},
  };
  for (const JoinCase& c : cases) {
    std::string out = "stale";
    EXPECT_EQ(JoinParameters(c.peer, c.path, out), c.accepted) << c.label;
    EXPECT_EQ(out, c.parameters) << c.label;
  }
}

TEST(LaunchText, ProgramPathNeedsAFolderThatFits) {
  EXPECT_EQ(kMaxFolderChars, 249u);
  std::string out;
  EXPECT_TRUE(ProgramPath("C:\\Program Files\\Orvo5", out));
  EXPECT_EQ(out, "C:\\Program Files\\Orvo5\\Orvo5.exe");

  const std::string folder249 = "C:\\" + std::string(246, 'f');
  ASSERT_TRUE(ProgramPath(folder249, out));
  EXPECT_EQ(out.size(), 259u);
  EXPECT_FALSE(ProgramPath(folder249 + "f", out));
  EXPECT_TRUE(out.empty());
  // No folder would make the shell look for "\Orvo5.exe" at the drive root.
  EXPECT_FALSE(ProgramPath("", out));
  EXPECT_FALSE(ProgramPath(std::string("C:\\a\0b", 6), out));
}

TEST(LaunchText, RegistryBytesEndAtTheFirstNul) {
  std::string out;
  const char terminated[] = "C:\\Orvo5\0junk";
  ASSERT_TRUE(FolderFromRegistryBytes(terminated, sizeof terminated, out));
  EXPECT_EQ(out, "C:\\Orvo5");
  // Stored without a terminator: all the bytes, terminated here.
  const char bare[] = {'C', ':', '\\', 'O'};
  ASSERT_TRUE(FolderFromRegistryBytes(bare, sizeof bare, out));
  EXPECT_EQ(out, "C:\\O");
  ASSERT_TRUE(FolderFromRegistryBytes(nullptr, 0, out));
  EXPECT_EQ(out, "");
  // 260 bytes without a NUL leave no room for the terminator.
  const std::string full(kPathBytes, 'x');
  EXPECT_FALSE(FolderFromRegistryBytes(full.data(), full.size(), out));
  ASSERT_TRUE(FolderFromRegistryBytes(full.data(), full.size() - 1, out));
  EXPECT_EQ(out.size(), kPathBytes - 1);
}

}  // namespace
}  // namespace orvo::addons
