// The names of the library's registered messages: the registration string
// of each is the full name of the member that holds its id.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "ExtRegisteredMessages.h"

namespace {

// Checks the table of registration strings and the comparison of a message with its registered id.
// Each name must be present, shaped like a member's full name and new to the set, because
// RegisterWindowMessage returns the same id for equal strings and two messages would become one. A
// second test ties chosen indexes to their names, and the last one changes an entry of the global
// id table and puts it back.
TEST(RegisteredMessages, ThirtyTwoDistinctMemberNames) {
  static_assert(kExtMsgCount == 32, "the library registers 32 messages");
  const std::regex member("^CExt[A-Za-z]+::(C[A-Za-z]+::)?g_nMsg[A-Za-z]+$");
  std::set<std::string> seen;
  for (int i = 0; i < kExtMsgCount; ++i) {
    ASSERT_NE(nullptr, g_ExtMsgNames[i]) << i;
    EXPECT_TRUE(std::regex_match(g_ExtMsgNames[i], member)) << g_ExtMsgNames[i];
    EXPECT_TRUE(seen.insert(g_ExtMsgNames[i]).second) << g_ExtMsgNames[i];
  }
}

TEST(RegisteredMessages, IndexesFollowTheRegistrationOrder) {
  struct Case {
    ExtMsg nIndex;
    const char* pszName;
  };
  const Case cases[] = {
      {kExtMsgPaintInheritedBackground, "CExtPaintManager::g_nMsgPaintInheritedBackground"},
      {kExtMsgCreateInplaceEdit, "CExtPopupMenuWnd::g_nMsgCreateInplaceEdit"},
      {kExtMsgNotifyCustColor, "CExtPopupColorMenuWnd::g_nMsgNotifyCustColor"},
      {kExtMsgInplaceEditDeleteSelection, "CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgDeleteSelection"},
      {kExtMsgPrepareSystemMenu, "CExtMenuControlBar::g_nMsgPrepareSystemMenu"},
      {kExtMsgFindDynamicBarSite, "CExtDynamicBarSite::g_nMsgFindDynamicBarSite"},
      {kExtMsgContinueTrackMenu, "CExtToolControlBar::g_nMsgContinueTrackMenu"},
      {kExtMsgColorChanged, "CExtColorCtrl::g_nMsgColorChanged"},
  };
  // Fixing both ends, 0 and 31, together with the rows between them catches an entry added or
  // moved in the enum but not in the name table.
  EXPECT_EQ(0, kExtMsgPaintInheritedBackground);
  EXPECT_EQ(31, kExtMsgColorChanged);
  for (const Case& c : cases) EXPECT_STREQ(c.pszName, g_ExtMsgNames[c.nIndex]) << c.nIndex;
}

// An id that failed to register (0, WM_NULL) matches no message at all.
TEST(RegisteredMessages, AZeroIdMatchesNothing) {
  // The id table is shared by the whole test program, so the old id is put back at the end. The
  // checks are EXPECT, not ASSERT, so a failed one does not skip that step.
  const UINT nSaved = g_nExtMsgIds[kExtMsgTearOff];
  g_nExtMsgIds[kExtMsgTearOff] = 0;
  EXPECT_FALSE(ExtIsMessage(0, kExtMsgTearOff));
  g_nExtMsgIds[kExtMsgTearOff] = 0xC123;
  EXPECT_TRUE(ExtIsMessage(0xC123, kExtMsgTearOff));
  EXPECT_FALSE(ExtIsMessage(0xC124, kExtMsgTearOff));
  g_nExtMsgIds[kExtMsgTearOff] = nSaved;
}

}  // namespace
