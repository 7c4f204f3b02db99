// The settings file: what the reader makes of lines, the exact bytes the
// writer produces, and that a failed or refused save leaves the old file.
#include "HostConfig.h"
#include "SettingRefusal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orvo::app {
namespace {

HostConfig Read(const std::string& text) {
  HostConfig config;
  config.ReadText(text.data(), text.size());
  return config;
}

std::string FileBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteBytes(const char* path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The files of the working folder whose names begin with `name`: the file
// itself and whatever a save wrote beside it.
std::vector<std::string> FilesNamedLike(const std::string& name) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    if (entry.path().filename().string().rfind(name, 0) == 0) found.push_back(entry.path().filename().string());
  std::sort(found.begin(), found.end());
  return found;
}

// Removes the file it names when the test ends, whichever way.
struct ScratchFile {
  explicit ScratchFile(const char* name) : path(name) { std::remove(path); }
  ~ScratchFile() { std::remove(path); }
  const char* path;
};

HostConfig Filled() {
  HostConfig c;
  c.username = "peer1";
  c.password = "se cret";
  c.hostname = "MyComputer";
  c.hfPath = "C:\\Hosted";
  c.psfPath = "C:\\Public Files";
  c.prsfPath = "D:\\Protected";
  c.prsfUsername = "friend";
  c.prsfPassword = "a=b";
  c.ifPath = "C:\\Incoming";
  c.ifUsername = "up";
  c.ifPassword = "load";
  c.enableAudioCall = false;
  c.enableVideoCall = true;
  c.enableIncomingFolder = false;
  c.enableSharedFolders = true;
  return c;
}

const char kFilledBytes[] =
    "username=peer1\r\npassword=se cret\r\nhostname=MyComputer\r\nhfPath=C:\\Hosted\r\n"
    "psfPath=C:\\Public Files\r\nprsfPath=D:\\Protected\r\nprsfUsername=friend\r\nprsfPassword=a=b\r\n"
    "ifPath=C:\\Incoming\r\nifUsername=up\r\nifPassword=load\r\n"
    "enableAudioCall=0\r\nenableVideoCall=1\r\nenableIncomingFolder=0\r\nenableSharedFolders=1\r\n";

TEST(HostConfigTest, DefaultsAreEmptyStringsAndSwitchesOn) {
  HostConfig c;
  EXPECT_EQ(c, Read(""));
  EXPECT_TRUE(c.username.IsEmpty());
  EXPECT_TRUE(c.enableAudioCall && c.enableVideoCall && c.enableIncomingFolder && c.enableSharedFolders);
}

TEST(HostConfigTest, OneLineGivesThatFieldOnly) {
  HostConfig expected;
  expected.username = "peer1";
  EXPECT_EQ(expected, Read("username=peer1"));
  EXPECT_EQ(expected, Read("username=peer1\r\n"));
}

TEST(HostConfigTest, Lines) {
  struct Case {
    const char* text;
    const char* username;
    const char* password;
  } cases[] = {
      {"username = peer1\r\n", "", ""},  // the key carries a blank
      {"username=  peer1  \r\n", "peer1", ""},
      {"username=\t peer1 \v\f\r\r\n", "peer1", ""},
      {"password=a=b\r\n", "", "a=b"},
      {"Username=peer1\r\n", "", ""},
      {"username=a\r\nusername=b\r\n", "b", ""},
      {"no equals sign\r\nusername=u\r\n", "u", ""},
      {"colour=blue\r\nusername=u\r\n", "u", ""},
      {"username=a\nusername=b\n", "b", ""},
      {"username=a\rpassword=b\r\n", "a", "b"},  // a lone CR ends its line
      {"username=a\r\rpassword=b\r", "a", "b"},
      {"username=a b\r", "a b", ""},
      {"=x\r\nusername=u", "u", ""},
      {"username=u\x1apassword=p\r\n", "u", ""},  // Ctrl+Z ends the text
      {"username=u", "u", ""},
  };
  for (const Case& c : cases) {
    HostConfig config = Read(c.text);
    EXPECT_STREQ(c.username, config.username) << c.text;
    EXPECT_STREQ(c.password, config.password) << c.text;
  }
  HostConfig nul = Read(std::string("username=ab\0cd\r\npassword=p\r\n", 27));
  EXPECT_STREQ("ab", nul.username);
  EXPECT_STREQ("p", nul.password);
}

TEST(HostConfigTest, SwitchesLookAtTheCharacterAfterTheEqualsSign) {
  struct Case {
    const char* text;
    bool on;
  } cases[] = {
      {"enableAudioCall=1\r\n", true}, {"enableAudioCall=0\r\n", false}, {"enableAudioCall= 1\r\n", false},
      {"enableAudioCall=10\r\n", true}, {"enableAudioCall=\r\n", false}, {"enableAudioCall=", false},
      {"enableAudioCall=yes\r\n", false}, {"", true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.on, Read(c.text).enableAudioCall) << c.text;
  HostConfig all = Read("enableVideoCall=0\r\nenableIncomingFolder=0\r\nenableSharedFolders=0\r\n");
  EXPECT_TRUE(all.enableAudioCall);
  EXPECT_FALSE(all.enableVideoCall || all.enableIncomingFolder || all.enableSharedFolders);
}

// A line of more than 255 characters is read in pieces: the first 255
// characters form one line, the rest another.
TEST(HostConfigTest, LongLinesAreSplit) {
  std::string first = "username=" + std::string(246, 'a');
  ASSERT_EQ(255u, first.size());
  HostConfig c = Read(first + "password=tail\r\n");
  EXPECT_STREQ(std::string(246, 'a').c_str(), c.username);
  EXPECT_STREQ("tail", c.password);

  // CR LF counts as one character: this line still fits in one piece.
  std::string fits = "username=" + std::string(245, 'b') + "\r\n";
  EXPECT_STREQ(std::string(245, 'b').c_str(), Read(fits + "password=p\r\n").username);

  std::string three = "hostname=" + std::string(600, 'h') + "\r\n";
  EXPECT_EQ(246, Read(three).hostname.GetLength());  // the other pieces hold no '='
}

TEST(HostConfigTest, ChunksReadAsTheWhole) {
  std::string text = std::string(kFilledBytes) + "username=" + std::string(300, 'z') + "\r\r\n";
  HostConfig whole = Read(text);
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    HostConfig pieces;
    HostConfigReader reader(pieces);
    reader.Feed(text.data(), cut);
    reader.Feed(text.data() + cut, text.size() - cut);
    reader.Finish();
    ASSERT_EQ(whole, pieces) << "cut at " << cut;
  }
}

TEST(HostConfigTest, WritesTheExactBytes) {
  EXPECT_EQ(kFilledBytes, Filled().FileText());
  EXPECT_EQ(
      "username=\r\npassword=\r\nhostname=\r\nhfPath=\r\npsfPath=\r\nprsfPath=\r\nprsfUsername=\r\n"
      "prsfPassword=\r\nifPath=\r\nifUsername=\r\nifPassword=\r\n"
      "enableAudioCall=1\r\nenableVideoCall=1\r\nenableIncomingFolder=1\r\nenableSharedFolders=1\r\n",
      HostConfig().FileText());
}

TEST(HostConfigTest, LineEndsReadTheSame) {
  std::string crlf = kFilledBytes, lf, crcrlf;
  for (char ch : crlf) {
    if (ch == '\r') continue;
    if (ch == '\n') {
      lf += "\n";
      crcrlf += "\r\r\n";
    } else {
      lf += ch;
      crcrlf += ch;
    }
  }
  EXPECT_EQ(Filled(), Read(crlf));
  EXPECT_EQ(Filled(), Read(lf));
  EXPECT_EQ(Filled(), Read(crcrlf));
}

TEST(HostConfigTest, SaveThenLoadGivesTheRecordBack) {
  ScratchFile file("hostcfg_roundtrip.txt");
  ASSERT_TRUE(Filled().SaveTo(file.path));
  EXPECT_EQ(kFilledBytes, FileBytes(file.path));
  HostConfig back;
  back.username = "stale";
  ASSERT_TRUE(back.LoadFrom(file.path));
  EXPECT_EQ(Filled(), back);
}

TEST(HostConfigTest, SaveReplacesTheOldFileAndLeavesNothingBeside) {
  ScratchFile file("hostcfg_replace.txt");
  WriteBytes(file.path, std::string(5000, 'x') + "\r\nusername=old\r\ncolour=blue\r\n");
  HostConfig c;
  ASSERT_TRUE(c.LoadFrom(file.path));
  EXPECT_STREQ("old", c.username);
  c.username = "new";
  ASSERT_TRUE(c.SaveTo(file.path));
  HostConfig expected;
  expected.username = "new";
  EXPECT_EQ(expected.FileText(), FileBytes(file.path));  // unknown keys are not kept
  EXPECT_EQ(std::vector<std::string>{file.path}, FilesNamedLike(file.path)) << "the new file stayed beside the old";
}

// A file whose lines end in a lone CR (as an old editor writes them) reads
// line by line, and what was read is saved back whole: a CR kept in a value
// would make every later save of the record fail.
TEST(HostConfigTest, LoneCarriageReturnsReadAsLineEndsAndSaveBack) {
  ScratchFile file("hostcfg_lone_cr.txt");
  WriteBytes(file.path, "username=old mac\rpassword=p\rpsfPath=C:\\Pub\rlic\r\nenableAudioCall=0\r");
  HostConfig c;
  ASSERT_TRUE(c.LoadFrom(file.path));
  EXPECT_STREQ("old mac", c.username);
  EXPECT_STREQ("p", c.password);
  EXPECT_STREQ("C:\\Pub", c.psfPath);
  EXPECT_FALSE(c.enableAudioCall);
  c.enableVideoCall = false;
  ASSERT_TRUE(c.CanBeSaved());
  ASSERT_TRUE(c.SaveTo(file.path)) << "a record read from the file could not be written back";
  HostConfig back;
  ASSERT_TRUE(back.LoadFrom(file.path));
  EXPECT_EQ(c, back);
}

TEST(HostConfigTest, MissingFileGivesDefaults) {
  HostConfig c = Filled();
  EXPECT_FALSE(c.LoadFrom("no such folder/hostcfg.txt"));
  EXPECT_EQ(HostConfig(), c);
}

TEST(HostConfigTest, FailedSaveIsReported) {
  EXPECT_FALSE(Filled().SaveTo("no such folder/hostcfg.txt"));
}

// A line break in a value would end its line early and make the rest a
// key of its own: such a record is refused and the old file stays.
TEST(HostConfigTest, LineBreakInAValueIsRefused) {
  ScratchFile file("hostcfg_refused.txt");
  ASSERT_TRUE(Filled().SaveTo(file.path));
  const char* values[] = {"a\r\nenableAudioCall=1", "a\nb", "a\rb"};
  for (const char* value : values) {
    HostConfig c = Filled();
    c.prsfPassword = value;
    EXPECT_FALSE(c.CanBeSaved()) << value;
    EXPECT_FALSE(c.SaveTo(file.path)) << value;
    EXPECT_EQ(kFilledBytes, FileBytes(file.path)) << value;
  }
}


// Every value that the reader would give back otherwise is refused, with
// its field and the reason, and the old file stays; a value it gives back
// whole is saved and read back the same. Each refused case is one that
// really comes back changed.
TEST(HostConfigTest, ValuesThatWouldReadBackOtherwiseAreRefused) {
  struct Case {
    CString HostConfig::*field;
    std::string value;
    SettingFault fault;
  } cases[] = {
      {&HostConfig::password, "secret ", SettingFault::kEndBlank},
      {&HostConfig::password, " secret", SettingFault::kEndBlank},
      {&HostConfig::password, "\tsecret", SettingFault::kEndBlank},
      {&HostConfig::prsfPassword, "pw ", SettingFault::kEndBlank},
      {&HostConfig::ifPassword, "pw\f", SettingFault::kEndBlank},
      {&HostConfig::username, "peer1 ", SettingFault::kEndBlank},
      {&HostConfig::ifPassword, "a\x1a" "b", SettingFault::kEndOfText},
      {&HostConfig::username, "a\nb", SettingFault::kLineBreak},
      // The folder chooser gives paths of up to 259 characters.
      {&HostConfig::hfPath, "C:\\" + std::string(256, 'h'), SettingFault::kTooLong},
      {&HostConfig::hfPath, std::string(249, 'h'), SettingFault::kTooLong},
      {&HostConfig::prsfPath, std::string(247, 'p'), SettingFault::kTooLong},
      {&HostConfig::prsfPassword, std::string(242, 'p') + "username=evil", SettingFault::kTooLong},
      {&HostConfig::password, "se cret", SettingFault::kNone},
      {&HostConfig::password, "a\tb", SettingFault::kNone},
      {&HostConfig::hfPath, std::string(248, 'h'), SettingFault::kNone},
      {&HostConfig::prsfPath, std::string(246, 'p'), SettingFault::kNone},
      {&HostConfig::ifPassword, "=", SettingFault::kNone},
  };
  ScratchFile file("hostcfg_unsavable.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(SettingName(c.field)) + " \"" + c.value + "\"");
    ASSERT_TRUE(Filled().SaveTo(file.path));
    HostConfig record = Filled();
    record.*(c.field) = c.value.c_str();
    const SettingProblem problem = record.FirstUnsavable();
    EXPECT_EQ(static_cast<int>(c.fault), static_cast<int>(problem.fault));
    EXPECT_EQ(c.fault == SettingFault::kNone, record.CanBeSaved());
    EXPECT_EQ(c.fault == SettingFault::kNone, record.SaveTo(file.path));
    HostConfig back;
    ASSERT_TRUE(back.LoadFrom(file.path));
    if (c.fault == SettingFault::kNone) {
      EXPECT_EQ(record, back) << "saved, and read back otherwise";
      EXPECT_TRUE(problem.field == nullptr);
    } else {
      EXPECT_TRUE(problem.field == c.field) << "another field named: " << SettingName(problem.field);
      EXPECT_EQ(kFilledBytes, FileBytes(file.path)) << "the old file was not kept";
      EXPECT_NE(record, Read(record.FileText())) << "refused, though it reads back the same";
    }
  }
}

// The longest value of each field is the one whose "key=value" fills the
// reader's 255-character piece: it reads back whole, one character more
// does not and is refused.
TEST(HostConfigTest, EachFieldTakesTheLongestValueItsLineHolds) {
  CString HostConfig::*const fields[] = {&HostConfig::username,     &HostConfig::password, &HostConfig::hostname,
                                         &HostConfig::hfPath,       &HostConfig::psfPath,  &HostConfig::prsfPath,
                                         &HostConfig::prsfUsername, &HostConfig::prsfPassword,
                                         &HostConfig::ifPath,       &HostConfig::ifUsername, &HostConfig::ifPassword};
  EXPECT_EQ(248, HostConfig::LongestValue(&HostConfig::hfPath));
  EXPECT_EQ(242, HostConfig::LongestValue(&HostConfig::prsfPassword));
  for (CString HostConfig::*field : fields) {
    const int longest = HostConfig::LongestValue(field);
    SCOPED_TRACE(std::string(SettingName(field)) + ", longest " + std::to_string(longest));
    HostConfig record = Filled();
    record.*field = std::string(longest, 'v').c_str();
    EXPECT_TRUE(record.CanBeSaved());
    EXPECT_EQ(record, Read(record.FileText()));
    record.*field += "v";
    EXPECT_EQ(static_cast<int>(SettingFault::kTooLong), static_cast<int>(record.FirstUnsavable().fault));
    EXPECT_NE(record, Read(record.FileText()));
  }
}

// Names and paths lose the white space at their ends, as the file would;
// a password stays as it was typed.
TEST(HostConfigTest, TidiedTrimsNamesAndPathsButNoPassword) {
  struct Case {
    CString HostConfig::*field;
    const char* typed;
    const char* tidied;
  } cases[] = {
      {&HostConfig::username, " peer1\t", "peer1"},
      {&HostConfig::hfPath, "C:\\My Files ", "C:\\My Files"},
      {&HostConfig::prsfUsername, "friend ", "friend"},
      {&HostConfig::ifPath, "  ", ""},
      {&HostConfig::password, " secret ", " secret "},
      {&HostConfig::prsfPassword, "pw ", "pw "},
      {&HostConfig::ifPassword, "\tpw", "\tpw"},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.tidied, HostConfig::Tidied(c.field, c.typed)) << c.typed;
}

// The box names the value as the windows name it, and says why.
TEST(SettingRefusalTest, NamesTheValueAndTheReason) {
  struct Case {
    CString HostConfig::*field;
    SettingFault fault;
    const char* text;
  } cases[] = {
      {&HostConfig::prsfPassword, SettingFault::kEndBlank,
       "The Protected Shared Folder password cannot be saved: it begins or ends with a blank, which the settings "
       "file hostcfg.txt does not keep. Please type it without that blank."},
      {&HostConfig::hfPath, SettingFault::kTooLong,
       "The Web Folder path cannot be saved: it is longer than the 248 characters that the settings file "
       "hostcfg.txt keeps for it."},
      {&HostConfig::ifUsername, SettingFault::kLineBreak,
       "The Incoming Folder user name cannot be saved: it holds a line break, which the settings file hostcfg.txt "
       "cannot keep."},
      {&HostConfig::password, SettingFault::kEndOfText,
       "The password cannot be saved: it holds the character Ctrl+Z, which the settings file hostcfg.txt cannot "
       "keep."},
      {&HostConfig::password, SettingFault::kNone, ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.text, SettingRefusalText(SettingProblem{c.field, c.fault}));

  // An account: the user name is taken tidied, the password as typed.
  EXPECT_STREQ("", AccountSaveRefusal(" tovik ", "lumo"));
  EXPECT_STREQ(SettingRefusalText(SettingProblem{&HostConfig::password, SettingFault::kEndBlank}),
               AccountSaveRefusal("tovik", "lumo "));
  EXPECT_STREQ(SettingRefusalText(SettingProblem{&HostConfig::username, SettingFault::kTooLong}),
               AccountSaveRefusal(std::string(247, 'u').c_str(), "lumo"));
}

}  // namespace
}  // namespace orvo::app
