// String resources through the current resource handle (Windows only).
#include <gtest/gtest.h>

#include "afx.h"

namespace {

TEST(StringResources, LoadStringFindsTheBlockEntry) {
  CString s;
  EXPECT_TRUE(s.LoadString(1));
  EXPECT_STREQ(s, "first string");
  EXPECT_TRUE(s.LoadString(17));  // the second string of block 2
  EXPECT_STREQ(s, "the second string of block 2");
  s = "kept";
  EXPECT_FALSE(s.LoadString(2));  // missing in an existing block
  EXPECT_FALSE(s.LoadString(5000));
  EXPECT_STREQ(s, "kept");
}

TEST(StringResources, TheProgramsOwnStringWinsOverTheFrameworks) {
  CString s;
  EXPECT_TRUE(s.LoadString(0xEF06));
  EXPECT_STREQ(s, "Close this window\nShut");
  EXPECT_TRUE(s.LoadString(0xEF02));  // not in the program: the framework's
  EXPECT_STREQ(s, "Reduce the window to an icon\nMinimize");
}

TEST(StringResources, ResourceIdsAsFormatsAndConstructors) {
  CString s;
  s.Format(300u, 3, "many");
  EXPECT_STREQ(s, "Format 3 of many");
  CString t(MAKEINTRESOURCE(1));
  EXPECT_STREQ(t, "first string");
}

TEST(StringResources, ResourceHandleCanBeSwitched) {
  HINSTANCE mine = AfxGetResourceHandle();
  AfxSetResourceHandle(GetModuleHandleA("kernel32.dll"));
  CString s;
  EXPECT_FALSE(s.LoadString(17) && s == "the second string of block 2");
  AfxSetResourceHandle(mine);
  EXPECT_TRUE(s.LoadString(17));
}

}  // namespace
