// The anchoring layer on a real window: children placed by the formulas
// after resizes (direct children in one batch, a grandchild in its own
// parent's coordinates), dead children dropped, and the minimum tracking
// size captured at the first WM_SIZE that is not a minimize.
#include <gtest/gtest.h>

#include <string>

#include "ExtWA.h"

namespace {

class CAnchored : public CExtWA<CWnd> {};

RECT ClientRectOf(HWND hWnd, HWND hIn) {
  RECT rc;
  ::GetWindowRect(hWnd, &rc);
  ::MapWindowPoints(NULL, hIn, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

std::string Text(const RECT& rc) {
  return "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom) + ")";
}

HWND Child(HWND hParent, int x, int y, int cx, int cy) {
  return ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x, y, cx, cy, hParent, NULL,
                           ::GetModuleHandleA(nullptr), nullptr);
}

SIZE ClientSize(HWND hWnd) {
  RECT rc;
  ::GetClientRect(hWnd, &rc);
  return SIZE{rc.right, rc.bottom};
}

TEST(AnchorLayer, ChildrenFollowTheFormulasAfterResizes) {
  CAnchored wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "anchored", WS_OVERLAPPEDWINDOW, 10, 10, 320, 240, nullptr,
                           nullptr));
  HWND hDlg = wnd.GetSafeHwnd();
  const SIZE size0 = ClientSize(hDlg);
  struct Case {
    const char* what;
    RECT rc;  // in the dialog's client area
    SIZE tl, br;
    HWND hWnd;
  } cases[] = {
      {"fixed", {10, 10, 60, 30}, ExtAnchorPresets::kTopLeft, ExtAnchorPresets::kTopLeft, NULL},
      {"bottom-right", {200, 150, 250, 170}, ExtAnchorPresets::kBottomRight, ExtAnchorPresets::kBottomRight, NULL},
      {"stretched", {10, 40, 250, 140}, ExtAnchorPresets::kTopLeft, ExtAnchorPresets::kBottomRight, NULL},
      {"centred half", {100, 10, 150, 30}, SIZE{50, 0}, SIZE{50, 0}, NULL},
  };
  for (Case& c : cases) {
    c.hWnd = Child(hDlg, c.rc.left, c.rc.top, c.rc.right - c.rc.left, c.rc.bottom - c.rc.top);
    ASSERT_TRUE(wnd.AnchorChild(c.hWnd, c.tl, c.br)) << c.what;
  }
  // A grandchild inside a fixed container at (20, 160), anchored to the
  // dialog's bottom edge.
  HWND hBox = Child(hDlg, 20, 150, 100, 60);
  HWND hGrandChild = Child(hBox, 5, 5, 30, 10);
  ASSERT_TRUE(wnd.AnchorChild(hGrandChild, ExtAnchorPresets::kBottomLeft));
  HWND hDead = Child(hDlg, 0, 0, 5, 5);
  ASSERT_TRUE(wnd.AnchorChild(hDead, ExtAnchorPresets::kBottomRight));
  ::DestroyWindow(hDead);
  // Not descendants, or no anchor: refused.
  HWND hOther = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 5, 5, NULL, NULL, NULL, nullptr);
  EXPECT_FALSE(wnd.AnchorChild(hOther, ExtAnchorPresets::kTopLeft));
  EXPECT_FALSE(wnd.AnchorChild(cases[0].hWnd, SIZE{-1, -1}));
  ::DestroyWindow(hOther);

  for (SIZE grow : {SIZE{100, 60}, SIZE{31, 17}, SIZE{-40, -20}}) {
    ::SetWindowPos(hDlg, NULL, 0, 0, 320 + grow.cx, 240 + grow.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const SIZE size = ClientSize(hDlg);
    const int dx = size.cx - size0.cx, dy = size.cy - size0.cy;
    for (const Case& c : cases) {
      RDI_t rdi;
      ASSERT_TRUE(wnd.m_anchor.Lookup(c.hWnd, rdi));
      const RECT expected = {c.rc.left + ExtMulDiv(size.cx, c.tl.cx, 100) - c.tl.cx * size0.cx / 100,
                             c.rc.top + ExtMulDiv(size.cy, c.tl.cy, 100) - c.tl.cy * size0.cy / 100,
                             c.rc.right + ExtMulDiv(size.cx, c.br.cx, 100) - c.br.cx * size0.cx / 100,
                             c.rc.bottom + ExtMulDiv(size.cy, c.br.cy, 100) - c.br.cy * size0.cy / 100};
      EXPECT_EQ(Text(expected), Text(ClientRectOf(c.hWnd, hDlg))) << c.what << " grown by " << dx << "," << dy;
    }
    EXPECT_EQ(Text(RECT{25, 155 + dy, 55, 165 + dy}), Text(ClientRectOf(hGrandChild, hDlg))) << "grandchild";
    EXPECT_EQ(Text(RECT{5, 5 + dy, 35, 15 + dy}), Text(ClientRectOf(hGrandChild, hBox))) << "grandchild in its box";
  }
  EXPECT_EQ(5, wnd.m_anchor.GetCount()) << "the dead child is dropped at the layout";
  wnd.DestroyWindow();
  EXPECT_EQ(0, wnd.m_anchor.GetCount());
}

TEST(AnchorLayer, MinimumSizeIsTheSizeAtTheFirstLayout) {
  CAnchored wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "limits", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr,
                           nullptr));
  MINMAXINFO info;
  ZeroMemory(&info, sizeof(info));
  ::SendMessageA(wnd.GetSafeHwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(0, info.ptMinTrackSize.x) << "answered before any WM_SIZE";
  // A hidden window has its first WM_SIZE when it is shown; here it is sent.
  const SIZE size = ClientSize(wnd.GetSafeHwnd());
  ::SendMessageA(wnd.GetSafeHwnd(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(size.cx, size.cy));
  ::SendMessageA(wnd.GetSafeHwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(300, info.ptMinTrackSize.x);
  EXPECT_EQ(200, info.ptMinTrackSize.y);
  // Later sizes do not change it.
  ::SetWindowPos(wnd.GetSafeHwnd(), NULL, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ZeroMemory(&info, sizeof(info));
  ::SendMessageA(wnd.GetSafeHwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(300, info.ptMinTrackSize.x);
  wnd.DestroyWindow();
}

TEST(AnchorLayer, AMinimizedFirstSizeCapturesNothing) {
  CAnchored wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "limits", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr,
                           nullptr));
  // Start again as if nothing was captured, then a minimize arrives first.
  wnd.m_anchor.m_nLimitFlags = ExtAnchorMap::kMinEnforced;
  ::SendMessageA(wnd.GetSafeHwnd(), WM_SIZE, SIZE_MINIMIZED, 0);
  MINMAXINFO info;
  ZeroMemory(&info, sizeof(info));
  ::SendMessageA(wnd.GetSafeHwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(0, info.ptMinTrackSize.x) << "captured at a minimize";
  ::SetWindowPos(wnd.GetSafeHwnd(), NULL, 0, 0, 260, 180, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::SendMessageA(wnd.GetSafeHwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(260, info.ptMinTrackSize.x);
  EXPECT_EQ(180, info.ptMinTrackSize.y);
  wnd.DestroyWindow();
}

}  // namespace
