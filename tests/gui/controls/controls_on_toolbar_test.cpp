// Buttons and edits on a toolbar, on real windows, each hosted on a button
// of the bar as a program puts a window on a toolbar (the bar lays it out
// and shows it; a bare child of the bar is no part of its layout and may
// lie beyond the bar's edge, hidden). Their tool hit
// test asks the bar (with the point in the bar's coordinates), takes the
// bar's tip as their own and answers -1; elsewhere the framework's hit test
// answers and the tip stays as it was. While a toolbar's drop-down is open
// a mouse move over a button on the bar opens the button's own drop-down,
// once however often the mouse moves, and answers 0; with no toolbar menu
// open, or off a toolbar, a move opens nothing. One case moves the real
// pointer (SendInput) from an open menu onto the button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ExtButton.h"
#include "ExtControlBackground.h"
#include "ExtControlBar.h"
#include "ExtEdit.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"
#include "ExtToolControlBar.h"
#include "MenuTrackingState.h"
#include "controls_test_kit.h"
#include "dib_canvas.h"
#include "png_file.h"
#include "screen_capture.h"
#include "test_support.h"

namespace {

constexpr UINT kIdFirst = 601;

// A toolbar whose hit test gives one tip (a copy made with malloc, as the
// framework's tip code expects) and notes the point it was asked about.
class CTipBar : public CExtToolControlBar {
 public:
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override {
    m_ptAsked = point;
    if (pTI != nullptr) {
      static const char kTip[] = "Bar's tip";
      pTI->lpszText = static_cast<LPSTR>(std::malloc(sizeof(kTip)));
      if (pTI->lpszText != nullptr) std::memcpy(pTI->lpszText, kTip, sizeof(kTip));
    }
    return 42;
  }
  mutable CPoint m_ptAsked{-1, -1};
};

// A frame with the tip bar docked at its top, a button with a drop-down
// menu and an edit hosted on the bar's two buttons, and a button of the
// same kind in a plain window beside it. Everything goes with the fixture
// (the bar's buttons only borrow the controls).
class ControlsOnToolBar : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pFrame = new CFrameWnd;
    ASSERT_TRUE(m_pFrame->Create(nullptr, "toolbar host", WS_OVERLAPPEDWINDOW, CRect(40, 40, 520, 240)));
    ASSERT_TRUE(CExtControlBar::FrameEnableDocking(m_pFrame));
    ASSERT_TRUE(m_bar.CreateBar("Tips", m_pFrame, AFX_IDW_TOOLBAR,
                                WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC));
    m_bar.EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->DockControlBar(&m_bar, AFX_IDW_DOCKBAR_TOP);
    ASSERT_TRUE(m_button.Create("Drop", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(60, 1, 140, 21), &m_bar, 501));
    ASSERT_TRUE(m_edit.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE, CRect(150, 1, 250, 21), &m_bar,
                                502));
    const UINT ids[] = {501, 502};
    ASSERT_TRUE(m_bar.SetButtons(ids, 2));
    m_bar.ToolbarGetButton(0)->SetCtrl(&m_button, true);
    m_bar.ToolbarGetButton(1)->SetCtrl(&m_edit, true);
    ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), "plain host", WS_POPUP | WS_VISIBLE, 40, 300, 200, 60,
                                nullptr, nullptr));
    ASSERT_TRUE(m_plain.Create("Plain", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(5, 5, 85, 25), &m_host, 503));
    for (CExtButton* pButton : {&m_button, &m_plain}) GiveMenu(*pButton);
    m_pFrame->ShowWindow(SW_SHOW);
    m_pFrame->RecalcLayout();
    orvo::test::PumpUntilQuiet();
  }
  void TearDown() override {
    CancelMenuTracking();
    orvo::test::PumpUntil([] { return !IsMenuTracking(); });
    g_bExtMenuBarTracking = false;
    // The bar's buttons let go of the controls (destroying their windows)
    // before the fixture's members go.
    for (int i = 0; i < m_bar.GetButtonsCount(); ++i) m_bar.ToolbarGetButton(i)->SetCtrl(nullptr, true);
    if (m_plain.GetSafeHwnd() != NULL) m_plain.DestroyWindow();
    if (m_host.GetSafeHwnd() != NULL) m_host.DestroyWindow();
    if (m_edit.GetSafeHwnd() != NULL) m_edit.DestroyWindow();
    if (m_button.GetSafeHwnd() != NULL) m_button.DestroyWindow();
    if (m_pFrame != nullptr && ::IsWindow(m_pFrame->GetSafeHwnd())) m_pFrame->DestroyWindow();
  }

  // A drop-down of one item, "First".
  static void GiveMenu(CExtButton& button) {
    CMenu top, sub;
    top.CreateMenu();
    sub.CreatePopupMenu();
    sub.AppendMenu(MF_STRING, kIdFirst, "First");
    top.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), "Sub");
    button.m_menu.Attach(top.Detach());
  }

  // The tracked menu's window and first row, or "none".
  static std::string Tracked(HWND* phMenu = nullptr) {
    CExtPopupMenuWnd* pMenu = ExtMenuTrackingState().GetTrackedMenu();
    if (phMenu != nullptr) *phMenu = pMenu != nullptr ? pMenu->GetSafeHwnd() : NULL;
    if (!IsMenuTracking() || pMenu == nullptr || pMenu->ItemGetCount() == 0) return "none";
    return std::string(pMenu->ItemGetText(0));
  }

  CFrameWnd* m_pFrame = nullptr;  // deletes itself with its window
  CTipBar m_bar;
  CExtButton m_button;
  CExtEdit m_edit;
  CWnd m_host;
  CExtButton m_plain;
};

TEST_F(ControlsOnToolBar, TheBarsTipBecomesTheControlsOwn) {
  const CPoint ptAsked(3, 4);
  for (CWnd* pControl : {static_cast<CWnd*>(&m_button), static_cast<CWnd*>(&m_edit)}) {
    m_bar.m_ptAsked = CPoint(-1, -1);
    TOOLINFO ti = {};
    ti.cbSize = sizeof(ti);
    EXPECT_EQ(-1, pControl->OnToolHitTest(ptAsked, &ti)) << pControl->GetDlgCtrlID();
    CPoint ptInBar = ptAsked;
    ::MapWindowPoints(pControl->m_hWnd, m_bar.m_hWnd, &ptInBar, 1);
    EXPECT_EQ(ptInBar, m_bar.m_ptAsked) << pControl->GetDlgCtrlID();
  }
  EXPECT_STREQ("Bar's tip", m_button.GetTooltipText());
  CString strEditTip;
  ASSERT_NE(HWND(NULL), m_edit.GetToolTipCtrl().GetSafeHwnd());
  m_edit.GetToolTipCtrl().GetText(strEditTip, &m_edit, 1);
  EXPECT_STREQ("Bar's tip", strEditTip);
  // Off a toolbar the framework answers; the bar is not asked.
  m_bar.m_ptAsked = CPoint(-1, -1);
  TOOLINFO ti = {};
  ti.cbSize = sizeof(ti);
  m_plain.OnToolHitTest(ptAsked, &ti);
  if (ti.lpszText != nullptr && ti.lpszText != LPSTR_TEXTCALLBACK) std::free(ti.lpszText);
  EXPECT_EQ(CPoint(-1, -1), m_bar.m_ptAsked);
  EXPECT_STREQ("", m_plain.GetTooltipText());
}

TEST_F(ControlsOnToolBar, AMoveWhileAToolbarMenuIsOpenOpensTheButtonsDropDownOnce) {
  // No toolbar menu open: a move is only a hover.
  EXPECT_EQ(0, m_button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)));
  EXPECT_EQ("none", Tracked());
  // A toolbar's drop-down is open: the button's own opens.
  g_bExtMenuBarTracking = true;
  EXPECT_EQ(0, m_button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)));
  HWND hFirst = NULL;
  EXPECT_EQ("First", Tracked(&hFirst));
  // Further moves keep the one open.
  EXPECT_EQ(0, m_button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(7, 6)));
  HWND hSecond = NULL;
  EXPECT_EQ("First", Tracked(&hSecond));
  EXPECT_EQ(hFirst, hSecond) << "the drop-down was opened again";
  CancelMenuTracking();
  ASSERT_TRUE(orvo::test::PumpUntil([] { return !IsMenuTracking(); }));
  // A button off a toolbar opens nothing on a move.
  g_bExtMenuBarTracking = true;
  EXPECT_EQ(0, m_plain.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)));
  EXPECT_EQ("none", Tracked());
}

// In the Office looks a control at rest on a docked toolbar shows the bar's
// background behind it, the gradient across the bar's thickness (Office
// 2003 without a Windows XP scheme: 3015 at the bar's top, 3017 at its
// bottom); the same button in a plain window shows the flat face (1000).
TEST_F(ControlsOnToolBar, OnADockedToolbarTheOfficeLooksShowTheBarsGradientBehindAControl) {
  const struct {
    const char* name;
    CRuntimeClass* pClass;
  } looks[] = {{"office2003", RUNTIME_CLASS(CExtPaintManagerOffice2003)},
               {"office2007r1", RUNTIME_CLASS(CExtPaintManagerOffice2007_R1)}};
  g_PaintManager.SetSchemeOverride(0);
  for (const auto& look : looks) {
    SCOPED_TRACE(look.name);
    CExtPaintManager* pPM = static_cast<CExtPaintManager*>(look.pClass->CreateObject());
    ASSERT_TRUE(InstallPaintManager(pPM));  // the holder's from here on
    // What people see: the bar with the button on it (toolbar_button_<look>.png).
    m_pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    orvo::test::PumpUntilQuiet();
    CRect rcBar;
    m_bar.GetWindowRect(&rcBar);
    orvo::test::WritePng(std::string("toolbar_button_") + look.name + ".png", orvo::test::CaptureScreen(rcBar));
    for (CExtButton* pButton : {&m_button, &m_plain}) {
      const bool bOnBar = pButton == &m_button;
      CRect rc;
      pButton->GetClientRect(&rc);
      ASSERT_GT(rc.Height(), 4);
      orvo::test::DibCanvas canvas(rc.Width(), rc.Height());
      CDC* pDC = CDC::FromHandle(canvas.dc());
      EXPECT_EQ(bOnBar, ExtPaintControlBackground(*pDC, pButton, rc, COLORREF(-1))) << "on the bar " << bOnBar;
      const COLORREF clrTop = canvas.Color(rc.Width() / 2, 0),
                     clrBottom = canvas.Color(rc.Width() / 2, rc.Height() - 1);
      if (!bOnBar) {
        EXPECT_EQ(pPM->GetColor(kExtClr3dFaceOut), clrTop);
        EXPECT_EQ(clrTop, clrBottom);
        continue;
      }
      EXPECT_NE(clrTop, clrBottom) << "a flat face behind the button on the bar";
      if (look.pClass != RUNTIME_CLASS(CExtPaintManagerOffice2003)) continue;
      const COLORREF clrBarTop = pPM->GetColor(3015), clrBarBottom = pPM->GetColor(3017);
      const auto within = [&](COLORREF c) {
        const auto in = [](int v, int a, int b) { return v >= std::min(a, b) && v <= std::max(a, b); };
        return in(GetRValue(c), GetRValue(clrBarTop), GetRValue(clrBarBottom)) &&
               in(GetGValue(c), GetGValue(clrBarTop), GetGValue(clrBarBottom)) &&
               in(GetBValue(c), GetBValue(clrBarTop), GetBValue(clrBarBottom));
      };
      const auto distance = [](COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
               std::abs(GetBValue(a) - GetBValue(b));
      };
      EXPECT_TRUE(within(clrTop) && within(clrBottom)) << "top " << std::hex << clrTop << ", bottom " << clrBottom
                                                       << " not between " << clrBarTop << " and " << clrBarBottom;
      EXPECT_LT(distance(clrTop, clrBarTop), distance(clrBottom, clrBarTop)) << "the gradient runs the wrong way";
    }
  }
  g_PaintManager.SetSchemeOverride(-1);
  InstallPaintManager(new CExtPaintManagerXP);
}

// The pointer moved by the system's input from an open toolbar menu onto
// the button: the button's drop-down replaces the bar's menu.
TEST_F(ControlsOnToolBar, ThePointerMovedOntoTheButtonOpensItsDropDown) {
  CMenu menu, sub;
  menu.CreateMenu();
  sub.CreatePopupMenu();
  sub.AppendMenu(MF_STRING, kIdFirst + 1, "Bar's item");
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), "Bar");
  CExtPopupMenuWnd* pBarMenu = new CExtPopupMenuWnd;
  ASSERT_TRUE(pBarMenu->CreatePopupMenu(m_pFrame->m_hWnd));
  ASSERT_TRUE(pBarMenu->UpdateFromMenu(m_pFrame->m_hWnd, &menu, true, true, false));
  CRect rcBar;
  m_bar.GetWindowRect(&rcBar);
  g_bExtMenuBarTracking = true;
  // The track owns the menu from here on.
  ASSERT_TRUE(pBarMenu->TrackPopupMenu(CExtPopupMenuWnd::kNoAnimation, rcBar.left + 5, rcBar.bottom + 2));
  ASSERT_TRUE(orvo::test::PumpUntil([] { return Tracked() == "Bar's item"; })) << "tracked: " << Tracked();
  // The pointer can reach the button only where the bar shows it.
  const POINT ptButton = orvo::test::CentreOf(m_button.m_hWnd);
  CRect rcButton, rcShownBar;
  m_button.GetWindowRect(&rcButton);
  m_bar.GetWindowRect(&rcShownBar);
  ASSERT_EQ(m_button.m_hWnd, ::WindowFromPoint(ptButton))
      << "button " << rcButton.left << "," << rcButton.top << "-" << rcButton.right << "," << rcButton.bottom
      << ", bar " << rcShownBar.left << "," << rcShownBar.top << "-" << rcShownBar.right << "," << rcShownBar.bottom;
  orvo::test::MoveMouseTo(ptButton);
  EXPECT_TRUE(orvo::test::PumpUntil([] { return Tracked() == "First"; })) << "tracked: " << Tracked();
}

}  // namespace
