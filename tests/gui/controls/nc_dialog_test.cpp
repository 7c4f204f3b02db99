// The top-level themed dialog, CExtNCW<CExtResizableDialog>: under a look
// that draws frames the frame part takes the caption and borders (and the
// gripper and anchoring still work inside), under the others the system
// frame stays; the post-filter runs only while the dialog's handle still
// belongs to this object; a screenshot of the dialog for people.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ExtNCW.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtResizableDialog.h"
#include "message_pump.h"
#include "png_file.h"
#include "resizable_dialog.h"
#include "screen_capture.h"

namespace {

class CNcDialogTestApp : public CWinApp {
 public:
  CNcDialogTestApp() : CWinApp("NcDialogTest") {}
};
CNcDialogTestApp theApp;

constexpr UINT kMsgPlain = WM_APP + 8;
constexpr UINT kMsgSwapObject = WM_APP + 7;
constexpr UINT kMsgDestroySelf = WM_APP + 9;

// The messages the frame's post-filter saw (of the test's own ones).
std::vector<UINT> g_afterFiltered;
bool g_bDeleted = false;

class CTestNcDialog : public CExtNCW<CExtResizableDialog> {
 public:
  CTestNcDialog() : CExtNCW<CExtResizableDialog>(IDD_RESIZABLE, nullptr) {}
  ~CTestNcDialog() override { g_bDeleted = true; }

  void FilterMessageAfter(LRESULT& lResult, UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg >= WM_APP) g_afterFiltered.push_back(nMsg);
    CExtNCW<CExtResizableDialog>::FilterMessageAfter(lResult, nMsg, wParam, lParam);
  }
  void PostNcDestroy() override {
    CExtNCW<CExtResizableDialog>::PostNcDestroy();
    if (m_bDeleteSelf) delete this;
  }

  bool m_bDeleteSelf = false;
  CWnd m_wndStandIn;  // holds the handle while the swap message runs

 protected:
  LRESULT OnPlain(WPARAM, LPARAM) { return 1; }
  // The handle moves to another window object for the rest of the message.
  LRESULT OnSwapObject(WPARAM, LPARAM) {
    m_wndStandIn.Attach(Detach());
    return 2;
  }
  LRESULT OnDestroySelf(WPARAM, LPARAM) {
    DestroyWindow();
    return 3;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestNcDialog, CExtResizableDialog)
ON_MESSAGE(kMsgPlain, CTestNcDialog::OnPlain)
ON_MESSAGE(kMsgSwapObject, CTestNcDialog::OnSwapObject)
ON_MESSAGE(kMsgDestroySelf, CTestNcDialog::OnDestroySelf)
END_MESSAGE_MAP()

std::string Text(const RECT& rc) {
  return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom);
}

POINT ScreenCentre(HWND hWnd, const RECT& rcInWindow) {
  RECT rc;
  ::GetWindowRect(hWnd, &rc);
  return POINT{rc.left + (rcInWindow.left + rcInWindow.right) / 2, rc.top + (rcInWindow.top + rcInWindow.bottom) / 2};
}

RECT Margins(HWND hWnd) {
  RECT rcClient, rcWindow;
  ::GetClientRect(hWnd, &rcClient);
  ::GetWindowRect(hWnd, &rcWindow);
  ::MapWindowPoints(hWnd, NULL, reinterpret_cast<POINT*>(&rcClient), 2);
  return RECT{rcClient.left - rcWindow.left, rcClient.top - rcWindow.top, rcWindow.right - rcClient.right,
              rcWindow.bottom - rcClient.bottom};
}

class NcDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallPaintManager(new CExtPaintManagerOffice2007_R1);
    g_afterFiltered.clear();
    g_bDeleted = false;
  }
  void TearDown() override { InstallPaintManager(new CExtPaintManagerXP); }
};

TEST_F(NcDialogTest, ThemedFrameUnderR1SystemFrameUnderXp) {
  CTestNcDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_RESIZABLE, nullptr));
  const HWND hWnd = dlg.m_hWnd;
  EXPECT_TRUE(dlg.IsThemedFrameOn());
  EXPECT_EQ(0, ::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_BORDER);
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  EXPECT_NE(ERROR, ::GetWindowRgn(hWnd, hRgn));
  // The frame answers the hit test of its own caption and buttons.
  const CRect rcClose = dlg.GetButtonRect(SC_CLOSE);
  ASSERT_FALSE(rcClose.IsRectEmpty());
  const POINT ptClose = ScreenCentre(hWnd, rcClose);
  EXPECT_EQ(HTCLOSE, ::SendMessageA(hWnd, WM_NCHITTEST, 0, MAKELPARAM(ptClose.x, ptClose.y)));
  const RECT margins = Margins(hWnd);
  RECT rcWindow;
  ::GetWindowRect(hWnd, &rcWindow);
  const POINT ptCaption{(rcWindow.left + rcWindow.right) / 2 - 30, rcWindow.top + margins.top / 2};
  EXPECT_EQ(HTCAPTION, ::SendMessageA(hWnd, WM_NCHITTEST, 0, MAKELPARAM(ptCaption.x, ptCaption.y)));
  // The layers below still work: the gripper sits in the client's corner.
  CRect rcClient, rcGripper;
  dlg.GetClientRect(&rcClient);
  dlg.GetGripper().GetWindowRect(&rcGripper);
  dlg.ScreenToClient(&rcGripper);
  EXPECT_EQ(rcClient.BottomRight(), rcGripper.BottomRight());
  EXPECT_EQ(HTBOTTOMRIGHT, dlg.GetGripper().SendMessage(WM_NCHITTEST, 0, 0));

  // XP draws no frames: the system's caption and borders come back.
  InstallPaintManager(new CExtPaintManagerXP);
  EXPECT_FALSE(dlg.IsThemedFrameOn());
  EXPECT_NE(0, ::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_BORDER);
  EXPECT_EQ(ERROR, ::GetWindowRgn(hWnd, hRgn));
  RECT rcAdjust{0, 0, 0, 0};
  ::AdjustWindowRectEx(&rcAdjust, static_cast<DWORD>(::GetWindowLongPtrA(hWnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(::GetWindowLongPtrA(hWnd, GWL_EXSTYLE)));
  EXPECT_EQ(Text(RECT{-rcAdjust.left, -rcAdjust.top, rcAdjust.right, rcAdjust.bottom}), Text(Margins(hWnd)));
  ::DeleteObject(hRgn);
  dlg.DestroyWindow();
}

// A shown dialog that its program resizes: the caption's buttons follow the
// new width (the frame is painted while the size changes, and what it
// measured for the old size must not stay).
TEST_F(NcDialogTest, CaptionButtonsFollowAResize) {
  CTestNcDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_RESIZABLE, nullptr));
  const HWND hWnd = dlg.m_hWnd;
  ASSERT_TRUE(dlg.IsThemedFrameOn());
  dlg.ShowWindow(SW_SHOW);
  dlg.UpdateWindow();
  RECT rcWindow;
  ::GetWindowRect(hWnd, &rcWindow);
  const CRect rcBefore = dlg.GetButtonRect(SC_CLOSE);
  ASSERT_FALSE(rcBefore.IsRectEmpty());
  for (int grow : {200, -100}) {
    SCOPED_TRACE(grow);
    RECT rcNow;
    ::GetWindowRect(hWnd, &rcNow);
    const int width = rcNow.right - rcNow.left + grow;
    ::SetWindowPos(hWnd, nullptr, 0, 0, width, rcNow.bottom - rcNow.top, SWP_NOMOVE | SWP_NOZORDER);
    const CRect rcClose = dlg.GetButtonRect(SC_CLOSE);
    EXPECT_EQ(width - (rcWindow.right - rcWindow.left - rcBefore.right), rcClose.right) << Text(rcClose);
    ::GetWindowRect(hWnd, &rcNow);
    const POINT ptClose = ScreenCentre(hWnd, rcClose);
    EXPECT_EQ(HTCLOSE, ::SendMessageA(hWnd, WM_NCHITTEST, 0, MAKELPARAM(ptClose.x, ptClose.y)));
  }
  dlg.DestroyWindow();
}

TEST_F(NcDialogTest, PostFilterOnlyWhileTheHandleBelongsToThisDialog) {
  CTestNcDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_RESIZABLE, nullptr));
  const HWND hWnd = dlg.m_hWnd;
  ASSERT_TRUE(dlg.IsThemedFrameOn());
  EXPECT_EQ(1, ::SendMessageA(hWnd, kMsgPlain, 0, 0));
  EXPECT_EQ(2, ::SendMessageA(hWnd, kMsgSwapObject, 0, 0));
  // The handle is a live window with a window object, but not this one.
  EXPECT_TRUE(::IsWindow(hWnd));
  EXPECT_EQ(&dlg.m_wndStandIn, CWnd::FromHandlePermanent(hWnd));
  EXPECT_EQ(std::vector<UINT>({kMsgPlain}), g_afterFiltered);
  dlg.Attach(dlg.m_wndStandIn.Detach());
  EXPECT_EQ(1, ::SendMessageA(hWnd, kMsgPlain, 0, 0));
  EXPECT_EQ(std::vector<UINT>({kMsgPlain, kMsgPlain}), g_afterFiltered);
  dlg.DestroyWindow();
}

TEST_F(NcDialogTest, ADialogThatDeletesItselfIsNotTouchedAfterwards) {
  auto* pDlg = new CTestNcDialog;
  pDlg->m_bDeleteSelf = true;
  ASSERT_TRUE(pDlg->Create(IDD_RESIZABLE, nullptr));
  const HWND hWnd = pDlg->m_hWnd;
  EXPECT_EQ(3, ::SendMessageA(hWnd, kMsgDestroySelf, 0, 0));
  EXPECT_TRUE(g_bDeleted);
  EXPECT_FALSE(::IsWindow(hWnd));
  EXPECT_TRUE(g_afterFiltered.empty());
}

// What people see: the R1 frame around the dialog, its controls and the
// gripper (test-output/gui_nc_dialog_test/nc_dialog_r1.png).
// Windows made and ended on this thread while a look changes.
struct CoverRecord {
  HWND hWnd;
  std::string strClass;
  DWORD dwStyle;
  HWND hOwner;
  RECT rc;
  bool bVisibleWhenCreated = false;
  bool bDestroyed = false;
};
std::vector<CoverRecord> g_made;
HHOOK g_hCbt = NULL;

LRESULT CALLBACK RecordWindows(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode == HCBT_CREATEWND) {
    const CBT_CREATEWNDA* pCreate = reinterpret_cast<const CBT_CREATEWNDA*>(lParam);
    const CREATESTRUCTA* cs = pCreate->lpcs;
    char szClass[64] = "";
    if (HIWORD(reinterpret_cast<ULONG_PTR>(cs->lpszClass)) != 0) lstrcpynA(szClass, cs->lpszClass, sizeof(szClass));
    g_made.push_back(CoverRecord{reinterpret_cast<HWND>(wParam), szClass, static_cast<DWORD>(cs->style),
                                 cs->hwndParent, RECT{cs->x, cs->y, cs->x + cs->cx, cs->y + cs->cy}});
  } else if (nCode == HCBT_DESTROYWND) {
    for (CoverRecord& r : g_made)
      if (r.hWnd == reinterpret_cast<HWND>(wParam)) r.bDestroyed = true;
  }
  return ::CallNextHookEx(g_hCbt, nCode, wParam, lParam);
}

// The widths the dialog took while a look changed (WM_WINDOWPOSCHANGED with
// a size).
std::vector<int> g_widths;
HWND g_hWatched = NULL;
HHOOK g_hCallRet = NULL;

LRESULT CALLBACK RecordSizes(int nCode, WPARAM wParam, LPARAM lParam) {
  const CWPRETSTRUCT* p = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  if (nCode == HC_ACTION && p->hwnd == g_hWatched && p->message == WM_WINDOWPOSCHANGED) {
    const WINDOWPOS* pPos = reinterpret_cast<const WINDOWPOS*>(p->lParam);
    if ((pPos->flags & SWP_NOSIZE) == 0) g_widths.push_back(pPos->cx);
  }
  return ::CallNextHookEx(g_hCallRet, nCode, wParam, lParam);
}

// A look change over a visible dialog shows a cover window for the time of
// the re-framing: a disabled popup "Static" owned by the dialog over its
// window rectangle, gone when the change is over; a hidden dialog gets
// none. From Windows XP on (the holder's flag; Wine says Windows 7) the
// cover is one pixel wider, and a dialog that goes back to the system's
// frame is moved one pixel wider and back so that the system recomputes
// it; on an older system neither.
TEST_F(NcDialogTest, ALookChangeShowsACoverWindowUntilTheFrameIsDone) {
  const bool bSystemXpOrLater = g_PaintManager.m_bIsWinXPorLater;
  ASSERT_TRUE(bSystemXpOrLater) << "Wine reports Windows 7";
  const struct {
    bool bVisible, bXpOrLater;
    int nCoverWider;  // -1: no cover
  } cases[] = {{true, true, 1}, {true, false, 0}, {false, true, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.bVisible ? "visible" : "hidden") + (c.bXpOrLater ? ", XP or later" : ", before XP"));
    CTestNcDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_RESIZABLE, nullptr));
    if (c.bVisible) dlg.ShowWindow(SW_SHOW);
    // What the show brought (size and paint messages) is handled first.
    ASSERT_TRUE(orvo::test::PumpMessagesUntil([] {
      MSG msg;
      return ::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE) == FALSE;
    })) << "the thread's queue did not empty";
    RECT rcDialog;
    ::GetWindowRect(dlg.m_hWnd, &rcDialog);
    const int nWidth = rcDialog.right - rcDialog.left;
    g_made.clear();
    g_widths.clear();
    g_hWatched = dlg.m_hWnd;
    g_PaintManager.m_bIsWinXPorLater = c.bXpOrLater;
    g_hCbt = ::SetWindowsHookExA(WH_CBT, RecordWindows, NULL, ::GetCurrentThreadId());
    g_hCallRet = ::SetWindowsHookExA(WH_CALLWNDPROCRET, RecordSizes, NULL, ::GetCurrentThreadId());
    const bool bHooked = g_hCbt != NULL && g_hCallRet != NULL;
    // From the R1 frame back to the system's.
    InstallPaintManager(new CExtPaintManagerXP);
    if (g_hCbt != NULL) ::UnhookWindowsHookEx(g_hCbt);
    if (g_hCallRet != NULL) ::UnhookWindowsHookEx(g_hCallRet);
    g_PaintManager.m_bIsWinXPorLater = bSystemXpOrLater;
    ASSERT_TRUE(bHooked);
    std::vector<CoverRecord> covers;
    for (const CoverRecord& r : g_made)
      if (r.hOwner == dlg.m_hWnd && lstrcmpiA(r.strClass.c_str(), "Static") == 0) covers.push_back(r);
    std::string widths;
    for (int cx : g_widths) widths += std::to_string(cx) + " ";
    if (c.nCoverWider < 0) {
      EXPECT_TRUE(covers.empty()) << "a hidden dialog got a cover";
    } else {
      ASSERT_EQ(1u, covers.size());
      EXPECT_EQ(DWORD(WS_POPUP | WS_DISABLED), covers[0].dwStyle & (WS_POPUP | WS_DISABLED | WS_CHILD));
      RECT rcCover = rcDialog;
      rcCover.right += c.nCoverWider;
      EXPECT_EQ(Text(rcCover), Text(covers[0].rc));
      EXPECT_TRUE(covers[0].bDestroyed) << "the cover stayed";
      EXPECT_FALSE(::IsWindow(covers[0].hWnd));
    }
    // The move one pixel wider and back, and only then.
    const std::vector<int> nudge{nWidth + 1, nWidth};
    const bool bNudged = std::search(g_widths.begin(), g_widths.end(), nudge.begin(), nudge.end()) != g_widths.end();
    EXPECT_EQ(c.bVisible && c.bXpOrLater, bNudged) << "widths taken: " << widths << "(the dialog's " << nWidth << ")";
    RECT rcAfter;
    ::GetWindowRect(dlg.m_hWnd, &rcAfter);
    EXPECT_EQ(nWidth, rcAfter.right - rcAfter.left);
    InstallPaintManager(new CExtPaintManagerOffice2007_R1);
    dlg.DestroyWindow();
  }
}

// The caption shows the icon given with WM_SETICON; without one the
// window's small icon, its big icon, the class's small icon, the class's
// icon, in this order; each scaled to 16 x 16.
TEST_F(NcDialogTest, CaptionIconOrder) {
  // Icons told apart by their size (two sizes made square, then scaled).
  auto make = [](int cx) {
    const int n = cx * cx;
    std::vector<BYTE> andBits(static_cast<size_t>((cx + 15) / 16 * 2 * cx), 0);
    std::vector<DWORD> colour(static_cast<size_t>(n), 0xFF000000u | static_cast<DWORD>(cx * 5));
    return ::CreateIcon(::GetModuleHandleA(nullptr), cx, cx, 1, 32, andBits.data(),
                        reinterpret_cast<const BYTE*>(colour.data()));
  };
  const HICON hSet = make(20), hSmall = make(24), hBig = make(32), hClassSmall = make(28), hClass = make(40);
  struct Case {
    const char* what;
    bool bSet, bSmall, bBig, bClassSmall, bClass;
    HICON hExpected;
  } const cases[] = {
      {"set", true, true, true, true, true, hSet},
      {"small", false, true, true, true, true, hSmall},
      {"big", false, false, true, true, true, hBig},
      {"class small", false, false, false, true, true, hClassSmall},
      {"class", false, false, false, false, true, hClass},
  };
  for (const Case& c : cases) {
    CTestNcDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_RESIZABLE, nullptr));
    // The dialog class's icons for the case (given back afterwards).
    const LONG_PTR lClassIcon =
        ::SetClassLongPtrA(dlg.m_hWnd, GCLP_HICON, reinterpret_cast<LONG_PTR>(c.bClass ? hClass : nullptr));
    const LONG_PTR lClassSmall =
        ::SetClassLongPtrA(dlg.m_hWnd, GCLP_HICONSM, reinterpret_cast<LONG_PTR>(c.bClassSmall ? hClassSmall : nullptr));
    // The window's own icons, set behind the frame's back.
    ::DefWindowProcA(dlg.m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(c.bSmall ? hSmall : nullptr));
    ::DefWindowProcA(dlg.m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(c.bBig ? hBig : nullptr));
    if (c.bSet) dlg.SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(hSet));
    // A new size lays the caption out anew, its icon taken when it has none.
    dlg.ShowWindow(SW_SHOW);
    RECT rc;
    dlg.GetWindowRect(&rc);
    dlg.SetWindowPos(nullptr, 0, 0, rc.right - rc.left + 10, rc.bottom - rc.top, SWP_NOMOVE | SWP_NOZORDER);
    dlg.SendMessage(WM_NCPAINT, 1, 0);
    const CExtCmdIcon& icon = dlg.GetCaptionIcon();
    ASSERT_FALSE(icon.IsEmpty()) << c.what;
    EXPECT_EQ(CSize(16, 16), icon.GetSize()) << c.what;
    ICONINFO ii = {};
    ASSERT_TRUE(::GetIconInfo(c.hExpected, &ii));
    BITMAP bm = {};
    ::GetObject(ii.hbmColor, sizeof(bm), &bm);
    ::DeleteObject(ii.hbmColor);
    ::DeleteObject(ii.hbmMask);
    // The blue channel tells the source's size (5 per pixel of width).
    BYTE a = 0;
    EXPECT_EQ(RGB(0, 0, bm.bmWidth * 5), icon.m_bmpNormal.GetPixelColor(8, 8, &a)) << c.what;
    ::SetClassLongPtrA(dlg.m_hWnd, GCLP_HICON, lClassIcon);
    ::SetClassLongPtrA(dlg.m_hWnd, GCLP_HICONSM, lClassSmall);
    dlg.DestroyWindow();
  }
  for (HICON h : {hSet, hSmall, hBig, hClassSmall, hClass}) ::DestroyIcon(h);
}

TEST_F(NcDialogTest, Screenshot) {
  CTestNcDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_RESIZABLE, nullptr));
  dlg.SetWindowPos(&CWnd::wndTop, 100, 120, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  dlg.ShowWindow(SW_SHOWNOACTIVATE);
  dlg.ModifyFrameFlags(0, CExtNcFrameImpl::kFlagActive);
  ::RedrawWindow(dlg.m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  RECT rcWnd;
  dlg.GetWindowRect(&rcWnd);
  const COLORREF clrFace = CurrentPaintManager()->GetColor(kExtClr3dFaceOut, nullptr, 0);
  // The client's face colour just inside the left border, once X shows it.
  const RECT margins = Margins(dlg.m_hWnd);
  orvo::test::Image shot;
  const bool bShown = orvo::test::PumpMessagesUntil(
      [&] {
        shot = orvo::test::CaptureScreen(rcWnd);
        const int x = margins.left + 2, y = shot.height - margins.bottom - 30;
        return PixelAt(shot, x, y) == clrFace;
      },
      30000);
  ASSERT_TRUE(orvo::test::WritePng("nc_dialog_r1.png", shot));
  EXPECT_TRUE(bShown);
  dlg.DestroyWindow();
}

}  // namespace
