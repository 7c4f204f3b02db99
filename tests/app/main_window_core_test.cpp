// The main window's pure decisions: the addresses it opens (the user name
// encoded), the Home page's look per service state, the Control Panel's
// rows, the folder pages' values against the settings file, the page
// selector's geometry and the Hosted Folder's upload checks.
#include "AccountUrls.h"
#include "AppTexts.h"
#include "ControlPanelRows.h"
#include "FolderFields.h"
#include "HostedFolderSync.h"
#include "PageListLayout.h"
#include "ServiceStatus.h"

#include <gtest/gtest.h>

#include <string>

namespace orvo::app {
namespace {

// Compares the results of the window's decision functions with literal texts, addresses and boxes.
// Most tests pass plain values and look at what comes back. The folder field tests work on a
// page's own copy of its values instead: TakeFrom loads it from a record, SetValue edits it,
// DiffersFrom compares it with a record and PutInto writes it into one, with Stored as the common
// starting record. The upload check also gets a measuring function, whose calls are counted.
TEST(AccountUrlsTest, UserNameIsOneEncodedSegment) {
  // A slash in the name becomes %2F, so the name cannot add path segments, and the dots beside it
  // may stay. A name that is nothing but "." or ".." has its dots encoded too, because a URL
  // parser would otherwise resolve it as a path step. The byte E9 is encoded as it stands, as %E9,
  // without conversion to UTF-8.
  struct Case {
    const char* user;
    const char* url;
  } cases[] = {
      {"peer1", "http://www.example.test/peer1"},
      {"", "http://www.example.test/"},
      {"a b", "http://www.example.test/a%20b"},
      {"x/../../evil", "http://www.example.test/x%2F..%2F..%2Fevil"},
      {"@evil.test", "http://www.example.test/%40evil.test"},
      {"a?b#c&d", "http://www.example.test/a%3Fb%23c%26d"},
      {"\" & calc", "http://www.example.test/%22%20%26%20calc"},
      {"..", "http://www.example.test/%2E%2E"},
      {".", "http://www.example.test/%2E"},
      {"n\xE9-_.~", "http://www.example.test/n%E9-_.~"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(c.url), static_cast<const char*>(UserSiteUrl("www.example.test", c.user))) << c.user;
  }
}

// Every address of the service keeps the service's port (a local stand-in
// or an installation elsewhere than port 80).
TEST(AccountUrlsTest, ServiceAddressesKeepThePort) {
  struct Case {
    const char* host;
    int port;
    const char* manage;
    const char* forgot;
    const char* information;
  } cases[] = {
      {"www.example.test", 80, "http://www.example.test/account/", "http://www.example.test/account/faces/forgot.jsp",
       "http://www.example.test/root/client/info.jsp"},
      {"127.0.0.1", 41234, "http://127.0.0.1:41234/account/", "http://127.0.0.1:41234/account/faces/forgot.jsp",
       "http://127.0.0.1:41234/root/client/info.jsp"},
  };
  for (const Case& c : cases) {
    // Port 80 is left out of the authority because it is the HTTP default; 41234 is written after
    // the host. The three addresses are built from this one string, so they agree on the port.
    const CString authority = ServiceAuthority(c.host, c.port);
    EXPECT_STREQ(c.manage, ManageAccountUrl(authority)) << c.port;
    EXPECT_STREQ(c.forgot, ForgotPasswordUrl(authority)) << c.port;
    EXPECT_STREQ(c.information, InformationPageUrl(authority)) << c.port;
  }
}

TEST(ServiceStatusTest, HomeLookPerState) {
  HomeLook off = HomeLookOf(ServiceState::kNotRunning);
  EXPECT_STREQ("Orvo5 service is not running. Please login.", off.status);
  EXPECT_STREQ("Login", off.button);
  EXPECT_TRUE(off.buttonEnabled);
  EXPECT_FALSE(off.rebuildAddress);
  HomeLook on = HomeLookOf(ServiceState::kRunning);
  EXPECT_STREQ("Orvo5 service is running. ", on.status);
  EXPECT_STREQ("Logout", on.button);
  EXPECT_TRUE(on.rebuildAddress);
  HomeLook busy = HomeLookOf(ServiceState::kLoggingIn);
  EXPECT_STREQ("Login ...", busy.status);
  // During login the button text is a null pointer, not an empty string, so it cannot be used as a
  // text without a test.
  EXPECT_EQ(nullptr, busy.button);
  EXPECT_FALSE(busy.buttonEnabled);
  EXPECT_TRUE(HomeButtonStops(ServiceState::kRunning));
  // During login the button does not count as a stop button; only the running state makes it one.
  EXPECT_FALSE(HomeButtonStops(ServiceState::kLoggingIn));
  EXPECT_FALSE(HomeButtonStops(ServiceState::kNotRunning));
}

TEST(ControlPanelRowsTest, RowsNameTheirSwitches) {
  struct Case {
    Feature feature;
    const char* on;
    const char* off;
    bool HostConfig::*setting;
  } cases[] = {
      {Feature::kSharedFolders, "Share local files: Enabled", "Share local files: Disabled",
       &HostConfig::enableSharedFolders},
      {Feature::kIncomingFolder, "Accept incoming files: Enabled", "Accept incoming files: Disabled",
       &HostConfig::enableIncomingFolder},
      {Feature::kVoiceCalls, "Accept voice calls: Enabled", "Accept voice calls: Disabled",
       &HostConfig::enableAudioCall},
      {Feature::kVideoCalls, "Accept video calls: Enabled", "Accept video calls: Disabled",
       &HostConfig::enableVideoCall},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(c.on, FeatureStatusText(c.feature, true));
    EXPECT_STREQ(c.off, FeatureStatusText(c.feature, false));
    HostConfig config;
    // FeatureSwitch gives access to the member inside the record, so the assignment must show up
    // in config itself.
    FeatureSwitch(config, c.feature) = false;
    EXPECT_FALSE(config.*(c.setting)) << c.on;
    // A default record has its switches on. Clearing the expected one and comparing whole records
    // therefore also catches a row that changes a second member.
    HostConfig others;
    others.*(c.setting) = false;
    EXPECT_TRUE(config == others) << "the row touched another switch: " << c.on;
  }
  EXPECT_STREQ("Disable", FeatureButtonText(true));
  EXPECT_STREQ("Enable", FeatureButtonText(false));
}

// The values set here all differ, so a page that mixed up two fields would show it. Members not
// set keep their defaults.
HostConfig Stored() {
  HostConfig c;
  c.username = "peer1";
  c.psfPath = "C:\\Public";
  c.prsfPath = "C:\\Protected";
  c.prsfUsername = "friend";
  c.prsfPassword = "pw";
  c.hfPath = "C:\\Hosted";
  c.ifPath = "C:\\Incoming";
  c.ifUsername = "up";
  c.ifPassword = "load";
  return c;
}

TEST(FolderFieldsTest, PagesOwnTheirFieldsOnly) {
  FolderPageFields shared(SharedFolderFields());
  shared.TakeFrom(Stored());
  ASSERT_EQ(5, shared.Count());
  // The numbers are those of the edit controls; IndexOfEdit turns one into the position that Value
  // and SetValue take.
  EXPECT_STREQ("C:\\Public", shared.Value(shared.IndexOfEdit(1007)));
  EXPECT_STREQ("C:\\Protected", shared.Value(shared.IndexOfEdit(1008)));
  EXPECT_STREQ("friend", shared.Value(shared.IndexOfEdit(1012)));
  EXPECT_STREQ("pw", shared.Value(shared.IndexOfEdit(1011)));
  EXPECT_STREQ("C:\\Hosted", shared.Value(shared.IndexOfEdit(1013)));
  // A control that is not one of the page's edits gives -1, which is no position and has to be
  // told apart before it is used as one.
  EXPECT_EQ(-1, shared.IndexOfEdit(1027));
  EXPECT_FALSE(shared.DiffersFrom(Stored()));

  FolderPageFields incoming(IncomingFolderFields());
  // The page is filled without TakeFrom, so PutInto has nothing but these values to write. The
  // other members of the record must come through unchanged.
  for (int i = 0; i < incoming.Count(); ++i) incoming.SetValue(i, "new");
  HostConfig written = Stored();
  incoming.PutInto(written);
  HostConfig expected = Stored();
  expected.ifPath = expected.ifUsername = expected.ifPassword = "new";
  EXPECT_TRUE(written == expected) << "the Incoming Folder page wrote another page's field";
  EXPECT_TRUE(incoming.DiffersFrom(Stored()));
}

TEST(FolderFieldsTest, ModifiedIsExactAndCaseSensitive) {
  FolderPageFields shared(SharedFolderFields());
  shared.TakeFrom(Stored());
  shared.SetValue(shared.IndexOfEdit(1011), "PW");
  EXPECT_TRUE(shared.DiffersFrom(Stored()));
  shared.SetValue(shared.IndexOfEdit(1011), "pw ");
  EXPECT_TRUE(shared.DiffersFrom(Stored()));
  // Typing the old value again ends the modified state: the answer comes from comparing values,
  // not from a mark left by an edit.
  shared.SetValue(shared.IndexOfEdit(1011), "pw");
  EXPECT_FALSE(shared.DiffersFrom(Stored()));
  // Another page's field changed in the file does not make this page
  // modified.
  HostConfig other = Stored();
  other.ifPath = "elsewhere";
  EXPECT_FALSE(shared.DiffersFrom(other));
}

// A path or a name typed with blanks at its ends is what is stored without
// them, so it is no change; a password's blank is one (Apply refuses it).
TEST(FolderFieldsTest, TidiedValuesAreWhatIsStored) {
  FolderPageFields shared(SharedFolderFields());
  shared.TakeFrom(Stored());
  shared.SetValue(shared.IndexOfEdit(1013), " C:\\Hosted ");
  shared.SetValue(shared.IndexOfEdit(1012), "friend\t");
  // Tidy has not been called yet, so DiffersFrom itself has to disregard the blanks around a path
  // or a name.
  EXPECT_FALSE(shared.DiffersFrom(Stored()));
  shared.SetValue(shared.IndexOfEdit(1011), "pw ");
  EXPECT_TRUE(shared.DiffersFrom(Stored()));
  // Tidy changes the values the page holds, but leaves the password's blank in place, so the page
  // still differs from the record.
  shared.Tidy();
  EXPECT_STREQ("C:\\Hosted", shared.Value(shared.IndexOfEdit(1013)));
  EXPECT_STREQ("friend", shared.Value(shared.IndexOfEdit(1012)));
  EXPECT_STREQ("pw ", shared.Value(shared.IndexOfEdit(1011)));
}

TEST(PageListLayoutTest, RowsAndIconColumn) {
  // The height is the larger of icon and text plus 8: 32 + 8 = 40, then 30 + 8 = 38 where the text
  // is taller.
  EXPECT_EQ(40, IconListItemHeight(32, 13));
  EXPECT_EQ(38, IconListItemHeight(16, 30));
  // The column is the widest icon plus 10, so 32 gives 42 wherever it stands in the list, and an
  // empty list still gives 10.
  EXPECT_EQ(42, IconListColumnWidth({32, 32, 32, 32, 32, 32}));
  EXPECT_EQ(42, IconListColumnWidth({16, 32, 24}));
  EXPECT_EQ(10, IconListColumnWidth({}));
  Box item{0, 200, 150, 240};
  // With the flag set, the background runs on from the item's bottom at 240 to 380. It is never
  // shortened: a bottom of 220 lies above 240 and leaves the item's box as it is.
  EXPECT_EQ((Box{0, 200, 150, 380}), IconListItemBackground(item, true, 380));
  EXPECT_EQ(item, IconListItemBackground(item, false, 380));
  EXPECT_EQ(item, IconListItemBackground(item, true, 220));
  // The title starts 4 pixels after the column, at 0 + 42 + 4 = 46.
  EXPECT_EQ((Box{46, 200, 150, 240}), IconListTitleBox(item, 42));
}

// Half of the spare room goes before the icon. For the first, (42 - 32) / 2 = 5 across and 200 +
// (40 - 32) / 2 = 204 down. For the second, the row's own left edge counts: 9 + (42 - 16) / 2 =
// 22, and 240 + (40 - 16) / 2 = 252.
TEST(PageListLayoutTest, IconCentredInTheColumnAndTheRow) {
  // 32-pixel icons in a 40-pixel row and the 42-pixel column.
  EXPECT_EQ((Box{5, 204, 37, 236}), IconListIconBox(Box{0, 200, 150, 240}, 42, 32, 32));
  // A smaller icon in the same column; a row lower in a list moved right.
  EXPECT_EQ((Box{22, 252, 38, 268}), IconListIconBox(Box{9, 240, 150, 280}, 42, 16, 16));
}

// A margin of 4 is taken off each side, then the header size times the number of header rows off
// the tab side only. Three rows of 20 on the right move that edge from 196 to 136; no rows leave
// just the margin.
TEST(PageListLayoutTest, TabPageAreaLeavesHeadersOnTheirSide) {
  Box client{0, 0, 200, 100};
  EXPECT_EQ((Box{4, 4 + 40, 196, 96}), TabPageArea(client, TabSide::kTop, 20, 2));
  EXPECT_EQ((Box{4, 4, 196, 96 - 20}), TabPageArea(client, TabSide::kBottom, 20, 1));
  EXPECT_EQ((Box{4 + 20, 4, 196, 96}), TabPageArea(client, TabSide::kLeft, 20, 1));
  EXPECT_EQ((Box{4, 4, 196 - 60, 96}), TabPageArea(client, TabSide::kRight, 20, 3));
  EXPECT_EQ((Box{4, 4, 196, 96}), TabPageArea(client, TabSide::kTop, 20, 0));
}

TEST(HostedFolderSyncTest, ChecksInOrder) {
  int asked = 0;
  auto size = [&](std::uint64_t bytes) {
    // The count is captured by reference so that the test sees the calls, the size by value
    // because the returned function outlives this call.
    return [&asked, bytes](const CString&) {
      ++asked;
      return bytes;
    };
  };
  EXPECT_STREQ(kLoginFirstText, HostedFolderSyncRefusal(false, "C:\\H", size(0)));
  EXPECT_STREQ(kChooseFolderText, HostedFolderSyncRefusal(true, "", size(0)));
  EXPECT_EQ(0, asked) << "the folder was measured before the cheap checks";
  // A null result means that nothing stands in the way. The limit itself, 10000000 bytes, is still
  // accepted; one byte more is refused.
  EXPECT_EQ(nullptr, HostedFolderSyncRefusal(true, "C:\\H", size(10000000)));
  EXPECT_STREQ(kHostedFolderTooLargeText, HostedFolderSyncRefusal(true, "C:\\H", size(10000001)));
  // The low 32 bits of this size are all zero, so a size cut to 32 bits would pass as an empty
  // folder.
  EXPECT_STREQ(kHostedFolderTooLargeText, HostedFolderSyncRefusal(true, "C:\\H", size(1ULL << 40)));
}

}  // namespace
}  // namespace orvo::app
