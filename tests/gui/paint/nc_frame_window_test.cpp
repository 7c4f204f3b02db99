// The themed frame on real windows: a window subclassed the way themed
// dialogs are (the frame's filter before the window's own procedure, its
// post-filter after) under the Office 2007 R1 look, whose caption buttons
// are driven by the mouse messages Windows sends; the re-frame when the
// look changes; and a themed dialog on the screen showing its own caption.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExtNcFrameImpl.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "framed_window.h"
#include "gdi_object_count.h"
#include "message_pump.h"
#include "pm_looks.h"
#include "png_file.h"
#include "screen_capture.h"
#include "test_support.h"
#include "window_tree.h"

namespace {

// These are positions in the shared table of looks; changing its order changes what the tests here
// run under.
const pmtest::Look& kXp = pmtest::kLooks[1];
const pmtest::Look& kR1 = pmtest::kLooks[4];
const char* const kHostClass = "OrvoNcFrameHost";

// The WM_SYSCOMMAND commands the window's own procedure received.
std::vector<UINT> g_sysCommands;

// Windows uses the low four bits of the command for itself, so they are masked off: 0xF012 is
// recorded as 0xF010. The message then goes on to the default procedure, which carries the command
// out; that is why the tests can check both the list and the window's state.
LRESULT CALLBACK HostProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (nMsg == WM_SYSCOMMAND) g_sysCommands.push_back(static_cast<UINT>(wParam & 0xFFF0));
  return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

using pmtest::FramedWindow;

std::string Text(const RECT& rc) {
  return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom);
}

// The middle of a rectangle, in the coordinates it came in. The close button 272,4,296,27 gives
// (284, 15).
POINT Centre(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

// Packs a point given from the window's top left corner as screen coordinates, the form that
// WM_NCHITTEST and the WM_NC mouse messages carry.
LPARAM ScreenLParam(HWND hWnd, POINT ptWindow) {
  RECT rc;
  ::GetWindowRect(hWnd, &rc);
  return MAKELPARAM(ptWindow.x + rc.left, ptWindow.y + rc.top);
}

// The same point for client-area mouse messages. The caption lies above the client area, so y is
// negative there: with margins of 3 and 30, window point (284, 15) becomes (281, -15). The casts
// to short keep the sign within the 16-bit halves.
LPARAM ClientLParam(HWND hWnd, POINT ptWindow) {
  RECT rc;
  ::GetWindowRect(hWnd, &rc);
  POINT pt{ptWindow.x + rc.left, ptWindow.y + rc.top};
  ::ScreenToClient(hWnd, &pt);
  return MAKELPARAM(static_cast<short>(pt.x), static_cast<short>(pt.y));
}

// Holds one framed window per test and the look it starts with. The command list is global and is
// cleared before every test, since the window procedure cannot reach the fixture.
class NcFrameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof(wc));
    wc.lpfnWndProc = HostProc;
    wc.hInstance = ::GetModuleHandleA(NULL);
    wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kHostClass;
    ::RegisterClassA(&wc);
    pmtest::InstallLook(kR1);
    g_sysCommands.clear();
  }
  void TearDown() override {
    // The window goes before the look is installed again, so that the last switch does not
    // re-frame a window whose test is over.
    m_frame.Destroy();
    pmtest::InstallLook(kR1);
  }
  // Creates the window, then subclasses it, so the frame does not see the creation messages here;
  // the dialog test uses a hook for that. It is shown without activation. m_frame follows one
  // window at a time, so a test that needs a second one calls Destroy first.
  HWND Create(DWORD dwStyle, const char* pszText = "Friends", int x = 60, int y = 60) {
    const HWND hWnd =
        ::CreateWindowA(kHostClass, pszText, dwStyle, x, y, 300, 200, NULL, NULL, ::GetModuleHandleA(NULL), NULL);
    if (hWnd == NULL) return NULL;
    m_frame.Subclass(hWnd);
    ::ShowWindow(hWnd, SW_SHOWNOACTIVATE);
    ::UpdateWindow(hWnd);
    return hWnd;
  }
  FramedWindow m_frame;
};

TEST_F(NcFrameWindowTest, R1TakesTheFrameAndXpGivesItBack) {
  const HWND hWnd = Create(WS_OVERLAPPEDWINDOW);
  ASSERT_NE(hWnd, HWND(NULL));
  // The first step installs the look that is already current and must change nothing; the other
  // two take the frame off and put it on again on the same living window.
  const struct {
    const pmtest::Look* look;
    bool bThemed;
  } steps[] = {{&kR1, true}, {&kXp, false}, {&kR1, true}};
  for (const auto& s : steps) {
    pmtest::InstallLook(*s.look);
    const std::string name = s.look->name;
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongPtrA(hWnd, GWL_STYLE));
    EXPECT_EQ(m_frame.IsThemedFrameOn(), s.bThemed) << name;
    // The themed frame works with WS_BORDER removed from the style, and must put the bit back when
    // the look has no frame of its own.
    EXPECT_EQ((dwStyle & WS_BORDER) == 0, s.bThemed) << name;
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    // GetWindowRgn copies into a region that must already exist, and returns ERROR when the window
    // has none. So only the themed window may have a region.
    EXPECT_EQ(::GetWindowRgn(hWnd, hRgn) != ERROR, s.bThemed) << name;
    ::DeleteObject(hRgn);
    RECT rcClient, rcWindow;
    ::GetClientRect(hWnd, &rcClient);
    ::GetWindowRect(hWnd, &rcWindow);
    ::MapWindowPoints(hWnd, NULL, reinterpret_cast<POINT*>(&rcClient), 2);
    // The client rectangle has been mapped to the screen, so these differences are the widths of
    // the four sides of the frame.
    const RECT margins{rcClient.left - rcWindow.left, rcClient.top - rcWindow.top, rcWindow.right - rcClient.right,
                       rcWindow.bottom - rcClient.bottom};
    if (s.bThemed) {
      EXPECT_EQ(Text(margins), "3,30,3,2") << name;
    } else {
      // Growing an empty rectangle gives the system's own frame for this style. Its left and top
      // come out negative, hence the changed signs in the comparison.
      RECT rcAdjust{0, 0, 0, 0};
      ::AdjustWindowRectEx(&rcAdjust, WS_OVERLAPPEDWINDOW, FALSE, 0);
      EXPECT_EQ(Text(margins), Text(RECT{-rcAdjust.left, -rcAdjust.top, rcAdjust.right, rcAdjust.bottom})) << name;
    }
    // The answer to a deactivation must be nonzero, as zero would tell Windows to refuse the
    // change.
    EXPECT_EQ(::SendMessageA(hWnd, WM_NCACTIVATE, FALSE, 0), 1) << name;
    EXPECT_EQ(CExtPmBridgeNC::GetCoverWindow(), HWND(NULL)) << name;
  }
}

TEST_F(NcFrameWindowTest, HitTestTable) {
  const HWND hWnd = Create(WS_OVERLAPPEDWINDOW);
  ASSERT_NE(hWnd, HWND(NULL));
  const CRect rcClose = m_frame.GetButtonRect(SC_CLOSE);
  // Counted from the right side of the 300-pixel window: 300 - 3 - 1 = 296, and 24 less is 272.
  EXPECT_EQ(Text(rcClose), "272,4,296,27");
  // The points lie close to the limits of each area. The caption's last row is 29 and the client
  // area begins at (3, 30), so (100, 29) and (4, 31) would change sides if the caption height were
  // off by a few pixels. The bottom border is only rows 198 and 199.
  const struct {
    POINT pt;  // window coordinates of the 300 x 200 window
    LRESULT nCode;
  } cases[] = {
      {Centre(rcClose), HTCLOSE},
      {Centre(m_frame.GetButtonRect(SC_MAXIMIZE)), HTMAXBUTTON},
      {Centre(m_frame.GetButtonRect(SC_MINIMIZE)), HTMINBUTTON},
      {{1, 1}, HTTOPLEFT},
      {{298, 1}, HTTOPRIGHT},
      {{1, 199}, HTBOTTOMLEFT},
      {{298, 199}, HTBOTTOMRIGHT},
      {{150, 1}, HTTOP},
      {{150, 199}, HTBOTTOM},
      {{1, 100}, HTLEFT},
      {{298, 100}, HTRIGHT},
      {{150, 15}, HTCAPTION},
      {{100, 29}, HTCAPTION},
      {{150, 100}, HTCLIENT},
      {{4, 31}, HTCLIENT},
  };
  for (const auto& c : cases)
    EXPECT_EQ(::SendMessageA(hWnd, WM_NCHITTEST, 0, ScreenLParam(hWnd, c.pt)), c.nCode) << c.pt.x << "," << c.pt.y;
}

// One step of the mouse over the caption buttons and what it leaves.
struct MouseStep {
  const char* what;
  UINT nMsg;
  UINT nButton;  // the caption button under the pointer, 0 for the client centre
  UINT nHovered, nPressed;
  const char* tip;  // the shown tip's text, "" for none
  bool bCaptured;
};

TEST_F(NcFrameWindowTest, CaptionButtonsHoverPressAndRelease) {
  const HWND hWnd = Create(WS_OVERLAPPEDWINDOW);
  ASSERT_NE(hWnd, HWND(NULL));
  // The steps share one window and each starts from the state the last one left, so their order
  // matters. Hovering already takes the capture. Dragging out of a pressed button clears the hover
  // and the tip but keeps the press and the capture; only the release ends them.
  const MouseStep steps[] = {
      {"over close", WM_NCMOUSEMOVE, SC_CLOSE, SC_CLOSE, 0, "Close", true},
      {"over maximize", WM_NCMOUSEMOVE, SC_MAXIMIZE, SC_MAXIMIZE, 0, "Maximize", true},
      {"over minimize", WM_NCMOUSEMOVE, SC_MINIMIZE, SC_MINIMIZE, 0, "Minimize", true},
      {"into the client area", WM_MOUSEMOVE, 0, 0, 0, "", false},
      {"over close again", WM_NCMOUSEMOVE, SC_CLOSE, SC_CLOSE, 0, "Close", true},
      {"press on close", WM_NCLBUTTONDOWN, SC_CLOSE, SC_CLOSE, SC_CLOSE, "Close", true},
      {"drag out", WM_MOUSEMOVE, 0, 0, SC_CLOSE, "", true},
      {"release outside", WM_LBUTTONUP, 0, 0, 0, "", false},
  };
  for (const MouseStep& s : steps) {
    const POINT pt = s.nButton != 0 ? Centre(m_frame.GetButtonRect(s.nButton)) : POINT{150, 100};
    // While the window has the capture, Windows sends the client-area messages even when the
    // pointer is over the caption, so move and release use client coordinates.
    const bool bClient = s.nMsg == WM_MOUSEMOVE || s.nMsg == WM_LBUTTONUP;
    // The non-client mouse messages carry the hit-test code in wParam. Asking the window for it
    // first, as Windows does, lets the hit test take part in the check.
    const WPARAM wParam = s.nMsg == WM_NCMOUSEMOVE || s.nMsg == WM_NCLBUTTONDOWN
                              ? static_cast<WPARAM>(::SendMessageA(hWnd, WM_NCHITTEST, 0, ScreenLParam(hWnd, pt)))
                              : 0;
    ::SendMessageA(hWnd, s.nMsg, wParam, bClient ? ClientLParam(hWnd, pt) : ScreenLParam(hWnd, pt));
    // A window that closed too early would make the rest of the steps meaningless, so the test
    // stops here.
    ASSERT_TRUE(::IsWindow(hWnd)) << s.what;
    EXPECT_EQ(m_frame.GetHoveredButton(), s.nHovered) << s.what;
    EXPECT_EQ(m_frame.GetPressedButton(), s.nPressed) << s.what;
    const CExtPopupMenuTipWnd& tip = m_frame.GetTipWnd();
    // A hidden tip counts as empty, because it may still hold the text it showed last.
    EXPECT_EQ(tip.IsShown() ? tip.GetText() : std::string(), s.tip) << s.what;
    if (tip.IsShown()) {
      char sz[32] = {0};
      ::GetWindowTextA(tip.GetSafeHwnd(), sz, sizeof(sz));
      EXPECT_EQ(std::string(sz), s.tip) << s.what;
    }
    EXPECT_EQ(::GetCapture() == hWnd, s.bCaptured) << s.what;
  }
  EXPECT_TRUE(g_sysCommands.empty()) << "a release outside sends nothing";

  // Capture taken away while pressed: nothing hovered, pressed or shown.
  const POINT ptClose = Centre(m_frame.GetButtonRect(SC_CLOSE));
  ::SendMessageA(hWnd, WM_NCMOUSEMOVE, HTCLOSE, ScreenLParam(hWnd, ptClose));
  ::SendMessageA(hWnd, WM_NCLBUTTONDOWN, HTCLOSE, ScreenLParam(hWnd, ptClose));
  // Releasing the capture sends WM_CAPTURECHANGED to the window before the call returns, so the
  // frame's state can be read directly after it.
  ASSERT_EQ(::GetCapture(), hWnd);
  ::ReleaseCapture();
  EXPECT_EQ(m_frame.GetHoveredButton(), 0u);
  EXPECT_EQ(m_frame.GetPressedButton(), 0u);
  EXPECT_FALSE(m_frame.GetTipWnd().IsShown());

  // Pressed and released on close: the window closes.
  ::SendMessageA(hWnd, WM_NCLBUTTONDOWN, HTCLOSE, ScreenLParam(hWnd, ptClose));
  ::SendMessageA(hWnd, WM_LBUTTONUP, 0, ClientLParam(hWnd, ptClose));
  // Exactly one command: the list was still empty after the release outside, and losing the
  // capture added nothing either.
  EXPECT_EQ(g_sysCommands, std::vector<UINT>{SC_CLOSE});
  // The recorded command went on to the default procedure, which closes and destroys the window
  // within the same call.
  EXPECT_FALSE(::IsWindow(hWnd));
  EXPECT_EQ(::GetCapture(), HWND(NULL));
}

TEST_F(NcFrameWindowTest, MaximizedWindowsTipSaysRestore) {
  const HWND hWnd = Create(WS_OVERLAPPEDWINDOW);
  ASSERT_NE(hWnd, HWND(NULL));
  ::ShowWindow(hWnd, SW_SHOWMAXIMIZED);
  ASSERT_TRUE(::IsZoomed(hWnd));
  // Asked for after maximizing, since the button has moved with the window's right side.
  const POINT pt = Centre(m_frame.GetButtonRect(SC_MAXIMIZE));
  ::SendMessageA(hWnd, WM_NCMOUSEMOVE, HTMAXBUTTON, ScreenLParam(hWnd, pt));
  EXPECT_EQ(m_frame.GetTipWnd().GetText(), "Restore");
  ::SendMessageA(hWnd, WM_NCLBUTTONDOWN, HTMAXBUTTON, ScreenLParam(hWnd, pt));
  ::SendMessageA(hWnd, WM_LBUTTONUP, 0, ClientLParam(hWnd, pt));
  // The same button sends SC_RESTORE instead of SC_MAXIMIZE while the window is zoomed, in step
  // with its tip.
  EXPECT_EQ(g_sysCommands, std::vector<UINT>{SC_RESTORE});
  EXPECT_FALSE(::IsZoomed(hWnd));
}

TEST_F(NcFrameWindowTest, MaximizedWindowsHaveNoBorderAreas) {
  const HWND hWnd = Create(WS_OVERLAPPEDWINDOW);
  ASSERT_NE(hWnd, HWND(NULL));
  ::ShowWindow(hWnd, SW_SHOWMAXIMIZED);
  ASSERT_TRUE(::IsZoomed(hWnd));
  RECT rc;
  ::GetWindowRect(hWnd, &rc);
  const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
  // Where the borders and corners of a normal window are: nothing resizes;
  // the caption reaches the window's top and both its sides.
  const struct {
    // -1 marks points where the exact code is left open; for them only the check that no resize
    // code comes back applies.
    POINT pt;
    LRESULT nCode;
  } cases[] = {
      {{1, 1}, HTCAPTION},       {{cx / 2, 1}, HTCAPTION}, {{cx - 80, 1}, HTCAPTION}, {{1, 20}, HTCAPTION},
      {{cx - 2, 20}, HTCAPTION}, {{1, cy / 2}, -1},        {{cx - 2, cy / 2}, -1},    {{cx / 2, cy - 1}, -1},
      {{1, cy - 1}, -1},         {{cx - 2, cy - 1}, -1},
  };
  for (const auto& c : cases) {
    const LRESULT nCode = ::SendMessageA(hWnd, WM_NCHITTEST, 0, ScreenLParam(hWnd, c.pt));
    if (c.nCode >= 0) {
      EXPECT_EQ(nCode, c.nCode) << c.pt.x << "," << c.pt.y;
    }
    // The eight resize codes are consecutive, 10 to 17, so one range check covers all borders and
    // corners.
    EXPECT_TRUE(nCode < HTLEFT || nCode > HTBOTTOMRIGHT) << c.pt.x << "," << c.pt.y << ": " << nCode;
  }
  // The frame's own answer: every border rectangle is empty.
  CWnd* pWnd = CWnd::FromHandle(hWnd);
  for (UINT nHit = HTLEFT; nHit <= HTBOTTOMRIGHT; ++nHit) {
    // Starts as a rectangle that is not empty, so an answer that was never written would fail.
    RECT rcHit{1, 1, 1, 1};
    CurrentPaintManager()->NcFrame_GetHtRect(rcHit, nHit, false, true, true, nullptr, pWnd);
    EXPECT_TRUE(::IsRectEmpty(&rcHit)) << nHit << ": " << Text(rcHit);
  }
  RECT rcCaption{0, 0, 0, 0};
  CurrentPaintManager()->NcFrame_GetHtRect(rcCaption, HTCAPTION, false, true, true, nullptr, pWnd);
  // The caption takes over the height of the missing top border: 4 + 26 = 30 rows from the
  // window's top, across the full width.
  EXPECT_EQ(Text(rcCaption), Text(RECT{0, 0, cx, 30}));
}

TEST_F(NcFrameWindowTest, CaptionDoubleClickAndSwallowedCommands) {
  // Without a maximize box the double click must not reach the window as a command at all, so the
  // list stays empty and the window rectangle is the same before and after.
  const struct {
    const char* what;
    DWORD dwStyle;
    bool bZoomedAfter;
    std::vector<UINT> commands;
  } cases[] = {
      {"maximize box: maximized", WS_OVERLAPPEDWINDOW, true, {SC_MAXIMIZE}},
      {"no maximize box: nothing changes", WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX, false, {}},
  };
  for (const auto& c : cases) {
    g_sysCommands.clear();
    const HWND hWnd = Create(c.dwStyle);
    ASSERT_NE(hWnd, HWND(NULL)) << c.what;
    RECT rcBefore, rcAfter;
    ::GetWindowRect(hWnd, &rcBefore);
    ::SendMessageA(hWnd, WM_NCLBUTTONDBLCLK, HTCAPTION, ScreenLParam(hWnd, POINT{150, 15}));
    ::GetWindowRect(hWnd, &rcAfter);
    EXPECT_EQ(::IsZoomed(hWnd) != FALSE, c.bZoomedAfter) << c.what;
    EXPECT_EQ(g_sysCommands, c.commands) << c.what;
    if (!c.bZoomedAfter) {
      EXPECT_EQ(Text(rcAfter), Text(rcBefore)) << c.what;
    }
    // The style changes when a window is maximized, and WS_BORDER must not come back with it.
    EXPECT_EQ(::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_BORDER, 0) << c.what;
    // Frees m_frame for the window of the next case and for the one created after the loop.
    m_frame.Destroy();
  }
  // A command the window does not allow is swallowed before it.
  const HWND hWnd = Create(WS_OVERLAPPEDWINDOW & ~(WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  // Cleared after creation, so that only the two commands sent below could be in the list.
  g_sysCommands.clear();
  ::SendMessageA(hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ::SendMessageA(hWnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  // The frame's filter runs before the window procedure, so a swallowed command leaves no trace in
  // the list that HostProc fills.
  EXPECT_TRUE(g_sysCommands.empty());
  EXPECT_FALSE(::IsIconic(hWnd));
  EXPECT_FALSE(::IsZoomed(hWnd));
}

TEST_F(NcFrameWindowTest, FiveHundredLookSwitchesLeaveNothingBehind) {
  // Comes before the window and its frame are made, so that the counting is in place for
  // everything they create.
  ASSERT_TRUE(orvo::test::GdiObjectCount::Install());
  const HWND hWnd = Create(WS_OVERLAPPEDWINDOW);
  ASSERT_NE(hWnd, HWND(NULL));
  // Hover once so that the tip window exists on both sides of the count.
  ::SendMessageA(hWnd, WM_NCMOUSEMOVE, HTCLOSE, ScreenLParam(hWnd, Centre(m_frame.GetButtonRect(SC_CLOSE))));
  ::SendMessageA(hWnd, WM_MOUSEMOVE, 0, ClientLParam(hWnd, POINT{150, 100}));
  // One full round before counting, so that whatever a look creates on first use already exists.
  // It ends on R1, as does the loop below, whose last index 499 is odd; both counts are thus taken
  // under the same look.
  pmtest::InstallLook(kXp);
  pmtest::InstallLook(kR1);
  const auto before = orvo::test::GdiObjectCount::Take();
  int nWrong = 0;
  for (int i = 0; i < 500; ++i) {
    const bool bR1 = i % 2 == 1;
    pmtest::InstallLook(bR1 ? kR1 : kXp);
    const bool bBorder = (::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_BORDER) != 0;
    // The border must be there exactly when the look is not R1, so equal values are the error.
    // Only the first five are reported, to keep a general failure from printing 500 messages.
    if (bBorder == bR1 && nWrong++ < 5) ADD_FAILURE() << "switch " << i << ": WS_BORDER " << bBorder;
  }
  EXPECT_EQ(before, orvo::test::GdiObjectCount::Take()) << orvo::test::GdiObjectCount::Describe(before);
  EXPECT_TRUE(::IsWindow(hWnd));
}

// A dialog template in memory: "Orvo5 settings" with one OK button.
std::vector<WORD> DialogTemplate() {
  // Lays out the header, the empty menu and class, the title, the font and then one item, all as
  // 16-bit words. The order is fixed by the Windows template format, so a word added or left out
  // shifts everything after it.
  std::vector<WORD> t;
  // The low word goes first, the order in which a 32-bit value lies in memory.
  auto dword = [&t](DWORD v) {
    t.push_back(LOWORD(v));
    t.push_back(HIWORD(v));
  };
  auto text = [&t](const char* s) {
    // Widens each character to 16 bits, which is correct for the plain ASCII texts used here.
    for (; *s != 0; ++s) t.push_back(static_cast<WORD>(*s));
    t.push_back(0);
  };
  // DS_SETFONT promises that a point size and a font name follow the title; without the flag those
  // words would be read as the start of the item.
  dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_SETFONT | DS_MODALFRAME);
  dword(0);
  t.push_back(1);  // one item
  t.push_back(0);
  t.push_back(0);
  t.push_back(200);
  t.push_back(90);
  t.push_back(0);  // no menu
  t.push_back(0);  // dialog class
  text("Orvo5 settings");
  t.push_back(8);
  text("MS Shell Dlg");
  // The text lengths decide whether padding is needed. With the present title and font the header
  // takes 40 words, so none is added, but a title one letter longer would need it.
  if (t.size() % 2 != 0) t.push_back(0);  // items on DWORD boundaries
  dword(WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON);
  dword(0);
  t.push_back(140);
  t.push_back(66);
  t.push_back(50);
  t.push_back(14);
  t.push_back(IDOK);
  // 0xFFFF says that the next word is the number of a system class instead of the first letter of
  // a class name.
  t.push_back(0xFFFF);
  t.push_back(0x0080);  // button
  text("OK");
  t.push_back(0);  // no creation data
  return t;
}

// True for WM_INITDIALOG lets the system set the first focus; false for all the rest leaves those
// messages to the default dialog handling.
INT_PTR CALLBACK PlainDialogProc(HWND, UINT nMsg, WPARAM, LPARAM) { return nMsg == WM_INITDIALOG; }

// Subclasses the next window this thread creates as it is created, as the
// framework does, so that the frame sees its creation messages and
// WM_INITDIALOG.
FramedWindow* g_pSubclassNext = nullptr;
HHOOK g_hCbtHook = NULL;
LRESULT CALLBACK SubclassOnCreate(int nCode, WPARAM wParam, LPARAM lParam) {
  // The pointer is used once and then cleared. The dialog is created before its OK button, so the
  // dialog gets the frame and the button's creation, reported to the same hook, passes by.
  if (nCode == HCBT_CREATEWND && g_pSubclassNext != nullptr) {
    g_pSubclassNext->Subclass(reinterpret_cast<HWND>(wParam));
    g_pSubclassNext = nullptr;
  }
  return ::CallNextHookEx(g_hCbtHook, nCode, wParam, lParam);
}

// The colour of the dialog's caption text under the R1 look, and how many
// of its pixels a shot must show.
const COLORREF kCaptionText = RGB(0x45, 0x45, 0x45);

// Counts exact matches only, so blended edge pixels of the text do not count. The rectangle is
// relative to the shot, which covers the window's rectangle, and is cut off at the shot's right
// and bottom. Pixels are three bytes each, red first.
int CountColour(const orvo::test::Image& shot, const RECT& rc, COLORREF clr) {
  int n = 0;
  for (int y = rc.top; y < rc.bottom && y < shot.height; ++y)
    for (int x = rc.left; x < rc.right && x < shot.width; ++x) {
      const std::uint8_t* p = &shot.pixels[(static_cast<size_t>(y) * shot.width + x) * 3];
      if (p[0] == GetRValue(clr) && p[1] == GetGValue(clr) && p[2] == GetBValue(clr)) ++n;
    }
  return n;
}

TEST_F(NcFrameWindowTest, ThemedDialogShowsItsOwnCaption) {
  std::vector<WORD> tmpl = DialogTemplate();
  g_pSubclassNext = &m_frame;
  // The hook is limited to this thread, so it needs no module handle, and windows created
  // elsewhere do not use up the pointer.
  g_hCbtHook = ::SetWindowsHookExA(WH_CBT, SubclassOnCreate, NULL, ::GetCurrentThreadId());
  ASSERT_NE(g_hCbtHook, HHOOK(NULL));
  const HWND hDlg = ::CreateDialogIndirectParamA(
      ::GetModuleHandleA(NULL), reinterpret_cast<LPCDLGTEMPLATEA>(tmpl.data()), NULL, PlainDialogProc, 0);
  ::UnhookWindowsHookEx(g_hCbtHook);
  // Cleared even if no window was created, so that m_frame is not handed to some later window.
  g_pSubclassNext = nullptr;
  ASSERT_NE(hDlg, HWND(NULL));
  // Confirms that the hook caught the dialog itself and not a child window.
  ASSERT_EQ(m_frame.Hwnd(), hDlg);
  ::SetWindowPos(hDlg, HWND_TOP, 120, 140, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  ::ShowWindow(hDlg, SW_SHOWNOACTIVATE);
  // The frame paints as active, as the dialog would be under a window
  // manager (there is none here).
  m_frame.ModifyFrameFlags(0, CExtNcFrameImpl::kFlagActive);
  ::RedrawWindow(hDlg, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EXPECT_EQ(::GetWindowLongPtrA(hDlg, GWL_STYLE) & WS_BORDER, 0);

  RECT rcWnd;
  ::GetWindowRect(hDlg, &rcWnd);
  const CRect rcText = [&] {
    RECT r[6];
    // The caption text is the second rectangle handed back, after the icon. The frame's own icon
    // is passed, so the place agrees with what the frame paints.
    CurrentPaintManager()->NcFrame_CalcCaptionRects(&m_frame.GetCaptionIcon(), "Orvo5 settings", 0, r[0], r[1], r[2],
                                                    r[3], r[4], r[5], CWnd::FromHandle(hDlg));
    return CRect(r[1]);
  }();
  const CRect rcClose = m_frame.GetButtonRect(SC_CLOSE);
  orvo::test::Image shot;
  // What was drawn may reach the screen late, so the shot is taken again until more than 20 text
  // pixels show or 30 seconds are over. The last shot stays in the variable for the checks below.
  const bool bShown = orvo::test::PumpMessagesUntil(
      [&] {
        shot = orvo::test::CaptureScreen(rcWnd);
        return CountColour(shot, rcText, kCaptionText) > 20;
      },
      30000);
  // Written before the results are judged, so that a failure leaves its picture behind.
  ASSERT_TRUE(orvo::test::WritePng("themed_dialog.png", shot));
  EXPECT_TRUE(bShown) << "caption text pixels: " << CountColour(shot, rcText, kCaptionText);
  // The caption belongs to the dialog: no system caption above its top.
  EXPECT_EQ(CountColour(shot, CRect(0, 30, shot.width, shot.height), kCaptionText), 0)
      << "caption-text pixels below the caption";
  // The close glyph is drawn in the caption colour; the caption band is the
  // skin's light blue (Wine leaves the outer three pixels of a window with a
  // dialog frame to the window manager, and there is none here: black).
  EXPECT_GT(CountColour(shot, rcClose, kCaptionText), 4);
  // The pixel at (5, 10): within the caption rows and to the right of the three outer columns.
  const std::uint8_t* caption = &shot.pixels[(static_cast<size_t>(10) * shot.width + 5) * 3];
  EXPECT_TRUE(caption[2] > 200 && caption[2] > caption[0])
      << "caption " << int(caption[0]) << "," << int(caption[1]) << "," << int(caption[2]);
  // No key colour shows: the skin's keyed corners are cut away, never
  // stretched along a side.
  EXPECT_EQ(CountColour(shot, CRect(0, 0, shot.width, shot.height), RGB(255, 0, 255)), 0);
  // The window region cuts the rounded corners out.
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(::GetWindowRgn(hDlg, hRgn), ERROR);
  const int cx = rcWnd.right - rcWnd.left, cy = rcWnd.bottom - rcWnd.top;
  EXPECT_FALSE(::PtInRegion(hRgn, 0, 0));
  EXPECT_FALSE(::PtInRegion(hRgn, cx - 1, 0));
  EXPECT_FALSE(::PtInRegion(hRgn, 0, cy - 1));
  // x = 3 is the first pixel of the top row that the rounded corner leaves in.
  EXPECT_TRUE(::PtInRegion(hRgn, 3, 0));
  EXPECT_TRUE(::PtInRegion(hRgn, cx / 2, cy / 2));
  ::DeleteObject(hRgn);
  const std::vector<orvo::test::WindowInfo> tree = orvo::test::ReadWindowTree(hDlg);
  // The frame must not disturb the dialog's contents: the button from the template still has to be
  // found with its text.
  EXPECT_NE(orvo::test::FindInTree(tree, "Button", "OK"), nullptr) << orvo::test::FormatWindowTree(tree);
}

// Another window taking the activation makes the frame inactive: its
// caption text turns from 0x454545 to 0xA3A3A3 on the screen, and back.
TEST_F(NcFrameWindowTest, AnotherActiveWindowMakesTheCaptionInactive) {
  const HWND hWnd = Create(WS_OVERLAPPEDWINDOW, "Friends", 120, 140);
  ASSERT_NE(hWnd, HWND(NULL));
  // Starts at x = 520, while the framed window ends at 120 + 300 = 420, so it cannot cover the
  // area of the shots. It is created hidden.
  const HWND hOther = ::CreateWindowA(kHostClass, "Other", WS_OVERLAPPEDWINDOW, 520, 140, 200, 120, NULL, NULL,
                                      ::GetModuleHandleA(NULL), NULL);
  ASSERT_NE(hOther, HWND(NULL));
  RECT rcWnd;
  ::GetWindowRect(hWnd, &rcWnd);
  RECT r[6];
  CurrentPaintManager()->NcFrame_CalcCaptionRects(nullptr, "Friends", 0, r[0], r[1], r[2], r[3], r[4], r[5],
                                                  CWnd::FromHandle(hWnd));
  const RECT rcText = r[1];
  const COLORREF kActive = RGB(0x45, 0x45, 0x45), kInactive = RGB(0xA3, 0xA3, 0xA3);
  const struct {
    const char* what;
    HWND hActivate;
    bool bActive;
    COLORREF clrText, clrNot;
    const char* png;
  } steps[] = {
      {"framed window active", hWnd, true, kActive, kInactive, "frame_active.png"},
      {"other window active", hOther, false, kInactive, kActive, "frame_inactive.png"},
      {"framed window active again", hWnd, true, kActive, kInactive, "frame_active_again.png"},
  };
  for (const auto& st : steps) {
    // Shown only when its turn comes, so that it cannot take the activation during the first step.
    if (st.hActivate == hOther) ::ShowWindow(hOther, SW_SHOW);
    ::SetForegroundWindow(st.hActivate);
    ::SetActiveWindow(st.hActivate);
    orvo::test::Image shot;
    const bool bSeen = orvo::test::PumpMessagesUntil(
        [&] {
          // The frame's flag is checked first: before it changes the caption cannot be right, and
          // the costlier screen shot is spared.
          if (((m_frame.GetFrameFlags() & CExtNcFrameImpl::kFlagActive) != 0) != st.bActive) return false;
          shot = orvo::test::CaptureScreen(rcWnd);
          // Requiring that no pixel of the other state's colour remains turns down a shot taken
          // while the caption was only partly repainted.
          return CountColour(shot, rcText, st.clrText) > 20 && CountColour(shot, rcText, st.clrNot) == 0;
        },
        30000);
    // Each step leaves its picture whether it passed or not, and a failed write does not end the
    // test.
    orvo::test::WritePng(st.png, shot);
    EXPECT_TRUE(bSeen) << st.what << ": active window " << ::GetActiveWindow() << ", frame flags "
                       << int(m_frame.GetFrameFlags()) << ", caption text pixels "
                       << CountColour(shot, rcText, st.clrText) << ", of the other state "
                       << CountColour(shot, rcText, st.clrNot);
  }
  ::DestroyWindow(hOther);
}

}  // namespace
