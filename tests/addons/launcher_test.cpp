// The program launcher under Wine: the recorder installed as Orvo5.exe shows
// what the shell started, with which parameters and in which folder. A launch
// that is refused must start nothing: a good launch after it is the only one
// the recorder sees.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "ProgramLauncher.h"
#include "recorder_install.h"

namespace orvo::addons {
namespace {

using test::Record;
using test::RecorderInstall;

class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(install_.ok()) << "recorder not copied into " << install_.folder();
    RecorderInstall::DeleteKey();
  }

  // After a refused launch: a good one is the only start the recorder saw.
  void ExpectNothingStartedBefore(const char* label) {
    ASSERT_TRUE(install_.RegisterWithRegExe());
    EXPECT_EQ(ProgramLauncher().Launch("sentinel", "/s"), LaunchResult::Started) << label;
    std::vector<Record> records = install_.WaitForRecords(1);
    ASSERT_EQ(records.size(), 1u) << label;
    EXPECT_EQ(records[0].args, "sentinel:/s")
        << label << "; command line: " << records[0].cmdline << ", folder: " << records[0].cwd;
    install_.ClearRecords();
  }

  RecorderInstall install_{"install"};
};

TEST_F(LauncherTest, StartsTheProgramWithPeerAndPathInTheInstallFolder) {
  ASSERT_TRUE(install_.RegisterWithRegExe());
  std::string folder;
  ASSERT_TRUE(ProgramLauncher::ReadInstallFolder(folder));
  EXPECT_EQ(folder, install_.folder());

  EXPECT_EQ(ProgramLauncher().Launch("peer1", "/a/b.txt"), LaunchResult::Started);
  std::vector<Record> records = install_.WaitForRecords(1);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].args, "peer1:/a/b.txt") << "command line: " << records[0].cmdline;
  EXPECT_TRUE(test::SameFolder(records[0].cwd, install_.folder()))
      << "working folder " << records[0].cwd << ", install folder " << install_.folder();
}

TEST_F(LauncherTest, AnEmptyPathStillNamesThePeer) {
  ASSERT_TRUE(install_.RegisterWithRegExe());
  EXPECT_EQ(ProgramLauncher().Launch("peer1", nullptr), LaunchResult::Started);
  std::vector<Record> records = install_.WaitForRecords(1);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].args, "peer1:");
}

TEST_F(LauncherTest, RefusesAnEmptyPeer) {
  ASSERT_TRUE(install_.RegisterWithRegExe());
  EXPECT_EQ(ProgramLauncher().Launch("", ""), LaunchResult::Refused);
  EXPECT_EQ(ProgramLauncher().Launch(nullptr, "/a/b.txt"), LaunchResult::Refused);
  ExpectNothingStartedBefore("empty peer");
}

TEST_F(LauncherTest, StartsNothingWithoutAUsableInstallFolder) {
  struct Case {
    const char* label;
    DWORD type;
    std::string bytes;  // "-": no key at all
  };
  const std::string over_long(300, 'x');
  const std::string folder250 = install_.folder() + std::string(250, 'x');
  const Case cases[] = {
      {"no key", REG_NONE, "-"},
      {"empty value", REG_SZ, std::string(1, '\0')},
      {"no bytes at all", REG_SZ, ""},
      {"expandable string too long once expanded", REG_EXPAND_SZ, "%ORVO5_LONG_FOLDER%" + std::string(1, '\0')},
      {"binary", REG_BINARY, install_.folder()},
      {"longer than the buffer", REG_SZ, over_long + '\0'},
      {"folder over 249 characters", REG_SZ, folder250.substr(0, 250) + '\0'},
  };
  ASSERT_TRUE(SetEnvironmentVariableA("ORVO5_LONG_FOLDER", over_long.c_str()));
  for (const Case& c : cases) {
    RecorderInstall::DeleteKey();
    if (c.bytes != "-") {
      ASSERT_TRUE(RecorderInstall::SetValue(c.type, c.bytes.data(),
                                            static_cast<DWORD>(c.bytes.size())))
          << c.label;
    }
    EXPECT_EQ(ProgramLauncher().Launch("peer1", "/a/b.txt"), LaunchResult::Refused) << c.label;
    ExpectNothingStartedBefore(c.label);
  }
}

// An installer may store the folder as an expandable string, plain or with
// environment variables: the program starts from the folder it names.
TEST_F(LauncherTest, StartsFromAnExpandableInstallFolder) {
  ASSERT_TRUE(SetEnvironmentVariableA("ORVO5_TEST_INSTALL", install_.folder().c_str()));
  for (const std::string& value : {install_.folder(), std::string("%ORVO5_TEST_INSTALL%")}) {
    SCOPED_TRACE(value);
    RecorderInstall::DeleteKey();
    const std::string bytes = value + '\0';
    ASSERT_TRUE(RecorderInstall::SetValue(REG_EXPAND_SZ, bytes.data(), static_cast<DWORD>(bytes.size())));
    std::string folder;
    ASSERT_TRUE(ProgramLauncher::ReadInstallFolder(folder));
    EXPECT_EQ(folder, install_.folder());
    EXPECT_EQ(ProgramLauncher().Launch("peer1", "/a/b.txt"), LaunchResult::Started);
    std::vector<Record> records = install_.WaitForRecords(1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].args, "peer1:/a/b.txt");
    EXPECT_TRUE(test::SameFolder(records[0].cwd, install_.folder())) << "working folder " << records[0].cwd;
    install_.ClearRecords();
  }
}

TEST_F(LauncherTest, ReadsAValueStoredWithoutTerminator) {
  ASSERT_TRUE(RecorderInstall::SetValue(REG_SZ, install_.folder().data(),
                                        static_cast<DWORD>(install_.folder().size())));
  std::string folder;
  ASSERT_TRUE(ProgramLauncher::ReadInstallFolder(folder));
  EXPECT_EQ(folder, install_.folder());
}

TEST_F(LauncherTest, RefusesParametersLongerThanTheCommandLine) {
  ASSERT_TRUE(install_.RegisterWithRegExe());
  const std::string fits(1023 - 6, 'p');
  EXPECT_EQ(ProgramLauncher().Launch("peer1", (fits + "x").c_str()), LaunchResult::Refused);
  ExpectNothingStartedBefore("1024 characters");
}

// The Mozilla plug-in's bytes (one a character, as the browser gives them)
// reach the program as they are, read in the ANSI code page; the control's
// UTF-16 texts are converted to it.
TEST_F(LauncherTest, ScriptTextsReachTheProgramInTheAnsiCodePage) {
  if (GetACP() != 1252) GTEST_SKIP() << "ANSI code page " << GetACP() << ", cases are for 1252";
  ASSERT_TRUE(install_.RegisterWithRegExe());
  // "Resume.doc" with both e acute, as the browser hands it over: 0xE9 each.
  EXPECT_EQ(ProgramLauncher().Launch("peer1", "/_PUB_/R\xE9sum\xE9.doc"), LaunchResult::Started);
  std::vector<Record> records = install_.WaitForRecords(1);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].args, "peer1:/_PUB_/R\xE9sum\xE9.doc") << "command line: " << records[0].cmdline;
  install_.ClearRecords();

  const wchar_t wide[] = L"/d/caf\u00E9.txt";
  EXPECT_EQ(ProgramLauncher().LaunchWide(L"peer1", 5, wide, 11), LaunchResult::Started);
  records = install_.WaitForRecords(1);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].args, "peer1:/d/caf\xE9.txt");
  install_.ClearRecords();

  // A character the code page cannot hold and a NUL inside a counted text
  // are refused, not replaced.
  EXPECT_EQ(ProgramLauncher().LaunchWide(L"peer1", 5, L"/d/\u4E2D.txt", 8), LaunchResult::Refused);
  EXPECT_EQ(ProgramLauncher().LaunchWide(L"peer1", 5, L"/a\0b", 4), LaunchResult::Refused);
  ExpectNothingStartedBefore("unconvertible text");
}

}  // namespace
}  // namespace orvo::addons
