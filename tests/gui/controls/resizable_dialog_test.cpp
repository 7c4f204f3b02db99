// The resizable dialog on real windows: its gripper (place, hit test and
// face), the placement text in the application profile, the themed system
// menu opened by Alt+Space in a modal dialog with timer 301 watching it
// and showing the system menu's texts and states and the program's own entry,
// and anchored controls after resizes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ExtPaintManager.h"
#include "ExtPlacementText.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"
#include "MenuTrackingState.h"
#include "ExtResizableDialog.h"
#include "dib_canvas.h"
#include "resizable_dialog.h"
#include "test_support.h"

namespace {

const char kCompany[] = "TestCoDialog";

class CDialogTestApp : public CWinApp {
 public:
  CDialogTestApp() : CWinApp("ResizableDialogTest") {}
};
CDialogTestApp theApp;

// The application's profile under HKCU\Software\TestCoDialog, removed after.
class ProfileFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    theApp.SetRegistryKey(kCompany);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\TestCoDialog");
  }
  void TearDown() override { ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\TestCoDialog"); }
};

CRect WindowRect(HWND hWnd) {
  CRect rc;
  ::GetWindowRect(hWnd, &rc);
  return rc;
}

std::string Text(const RECT& rc) {
  return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom);
}

TEST_F(ProfileFixture, GripperSitsInTheCornerAndSizesTheDialog) {
  CExtResizableDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_RESIZABLE, nullptr));
  CWnd* pGripper = &dlg.GetGripper();
  ASSERT_NE(HWND(NULL), pGripper->GetSafeHwnd());
  EXPECT_EQ(-1, ::GetDlgCtrlID(pGripper->GetSafeHwnd()));
  EXPECT_EQ(dlg.m_hWnd, ::GetParent(pGripper->GetSafeHwnd()));
  CRect rcClient, rcGripper;
  dlg.GetClientRect(&rcClient);
  pGripper->GetWindowRect(&rcGripper);
  dlg.ScreenToClient(&rcGripper);
  EXPECT_EQ(Text(CRect(rcClient.right - ::GetSystemMetrics(SM_CXSMICON),
                       rcClient.bottom - ::GetSystemMetrics(SM_CYSMICON), rcClient.right, rcClient.bottom)),
            Text(rcGripper));
  // Shown with the dialog: visible itself while the dialog is still hidden.
  ASSERT_FALSE(dlg.IsWindowVisible());
  EXPECT_NE(0u, pGripper->GetStyle() & WS_VISIBLE) << "the gripper is hidden";
  EXPECT_EQ(HTBOTTOMRIGHT, pGripper->SendMessage(WM_NCHITTEST, 0, 0));
  EXPECT_EQ(MA_NOACTIVATEANDEAT, pGripper->SendMessage(WM_MOUSEACTIVATE, 0, 0));
  // A press on it that starts sizing gets through (the gripper hands it to
  // the dialog); real drags are in resizable_drag_test.sh.
  EXPECT_EQ(MA_NOACTIVATE, pGripper->SendMessage(WM_MOUSEACTIVATE, 0, MAKELPARAM(HTBOTTOMRIGHT, WM_LBUTTONDOWN)));
  EXPECT_EQ(MA_NOACTIVATEANDEAT, pGripper->SendMessage(WM_MOUSEACTIVATE, 0, MAKELPARAM(HTNOWHERE, WM_LBUTTONDOWN)));
  // It follows the corner when the dialog grows.
  dlg.SetWindowPos(nullptr, 0, 0, WindowRect(dlg.m_hWnd).Width() + 40, WindowRect(dlg.m_hWnd).Height() + 30,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  dlg.GetClientRect(&rcClient);
  pGripper->GetWindowRect(&rcGripper);
  dlg.ScreenToClient(&rcGripper);
  EXPECT_EQ(rcClient.right, rcGripper.right);
  EXPECT_EQ(rcClient.bottom, rcGripper.bottom);
  // Maximized: no resizing through it.
  dlg.ShowWindow(SW_MAXIMIZE);
  EXPECT_EQ(HTNOWHERE, pGripper->SendMessage(WM_NCHITTEST, 0, 0));
  dlg.ShowWindow(SW_RESTORE);
  EXPECT_EQ(HTBOTTOMRIGHT, pGripper->SendMessage(WM_NCHITTEST, 0, 0));
  // The themed system menu opens and closes.
  dlg.ShowWindow(SW_SHOW);
  EXPECT_TRUE(pGripper->IsWindowVisible()) << "the gripper is not shown with the dialog";
  EXPECT_TRUE(dlg.ShowThemedSystemMenu(nullptr, true)) << "active " << ::GetActiveWindow() << " dlg " << dlg.m_hWnd;
  EXPECT_TRUE(IsMenuTracking());
  CancelMenuTracking();
  EXPECT_FALSE(IsMenuTracking());
  dlg.SetGripperVisible(false);
  EXPECT_FALSE(pGripper->IsWindowVisible());
  dlg.DestroyWindow();
}

// A look that counts its after-paint notices by source.
class CSessionCountingLook : public CExtPaintManagerXP {
 public:
  void OnPaintSessionComplete(CObject* pSource, LPARAM) override { m_sources.push_back(pSource); }
  std::vector<CObject*> m_sources;
};

// The gripper's face is the look's own size gripper in the corner of its
// 16 x 16 client area: ridges of shadow (16) and light (5) lines in the
// classic and XP looks, a triangle of dots of 3003 over 3002 in the Office
// looks, the lowest at (right - 2, bottom - 2). A maximized dialog's
// gripper shows only the face colour.
TEST(Gripper, TheLooksGripperUnlessMaximized) {
  struct Probe {
    int x, y;
    int nColorId;  // -1: the face colour 1000
  };
  const std::vector<Probe> ridges = {{15, 14, COLOR_3DSHADOW}, {14, 14, COLOR_3DSHADOW},
                                     {13, 14, COLOR_WINDOW},   {12, 14, -1},
                                     {11, 14, COLOR_3DSHADOW}, {3, 3, -1}};
  const std::vector<Probe> dots = {{14, 14, 3003}, {15, 15, 3003}, {13, 13, 3002}, {10, 14, 3003}, {6, 14, 3003},
                                   {14, 6, 3003},  {10, 10, 3003}, {6, 10, -1},    {3, 3, -1}};
  const struct {
    const char* name;
    CRuntimeClass* pClass;
    const std::vector<Probe>& probes;
  } looks[] = {{"classic", RUNTIME_CLASS(CExtPaintManager), ridges},
               {"xp", RUNTIME_CLASS(CExtPaintManagerXP), ridges},
               {"office2003", RUNTIME_CLASS(CExtPaintManagerOffice2003), dots},
               {"office2007r1", RUNTIME_CLASS(CExtPaintManagerOffice2007_R1), dots}};
  for (const auto& look : looks) {
    CExtPaintManager* pPM = static_cast<CExtPaintManager*>(look.pClass->CreateObject());
    ASSERT_TRUE(InstallPaintManager(pPM));  // the holder's from here on
    const COLORREF clrFace = pPM->GetColor(kExtClr3dFaceOut, nullptr, 0);
    for (bool bMaximized : {false, true}) {
      orvo::test::DibCanvas canvas(16, 16);
      CExtWSGripper::PaintGripper(*CDC::FromHandle(canvas.dc()), CRect(0, 0, 16, 16), nullptr, bMaximized, pPM);
      canvas.SavePng(std::string("gripper_") + look.name + (bMaximized ? "_maximized.png" : ".png"));
      for (const Probe& p : look.probes) {
        const COLORREF clrWant = (bMaximized || p.nColorId < 0) ? clrFace : pPM->GetColor(p.nColorId, nullptr, 0);
        EXPECT_EQ(clrWant, canvas.Color(p.x, p.y))
            << look.name << (bMaximized ? " maximized" : "") << " at " << p.x << "," << p.y << " colour " << p.nColorId;
      }
    }
  }
  InstallPaintManager(new CExtPaintManagerXP);
}

// The look hears once that the gripper's face is drawn, also while its
// dialog is maximized.
TEST(Gripper, TheLookHearsThatTheFaceIsDrawn) {
  CSessionCountingLook look;
  CWnd gripper;
  for (bool bMaximized : {false, true}) {
    look.m_sources.clear();
    orvo::test::DibCanvas canvas(16, 16);
    CExtWSGripper::PaintGripper(*CDC::FromHandle(canvas.dc()), CRect(0, 0, 16, 16), &gripper, bMaximized, &look);
    EXPECT_EQ(std::vector<CObject*>{&gripper}, look.m_sources) << bMaximized;
  }
}

TEST_F(ProfileFixture, PlacementNeedsAllSixNumbers) {
  CExtResizableDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_RESIZABLE, nullptr));
  dlg.SetWindowPos(nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  const CRect rcBefore = WindowRect(dlg.m_hWnd);
  struct {
    const char* text;
    bool bMoves;
  } const cases[] = {
      {"120,130,520,430,1", false},     // five numbers
      {"120,130,520,430,0,0", false},   // hidden
      {"520,130,120,430,1,0", false},   // inverted
      {"120,130,520,430,1,0", true},
  };
  for (const auto& c : cases) {
    dlg.SetWindowPos(nullptr, rcBefore.left, rcBefore.top, rcBefore.Width(), rcBefore.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    theApp.WriteProfileString("Placement", "Resizable", c.text);
    dlg.EnablePlacementMemory("Placement", "Resizable");
    const CRect rcAfter = WindowRect(dlg.m_hWnd);
    if (c.bMoves) {
      // The normal position is in work-area coordinates; the size is exact.
      EXPECT_EQ(400, rcAfter.Width()) << c.text;
      EXPECT_EQ(300, rcAfter.Height()) << c.text;
      EXPECT_NE(Text(rcBefore), Text(rcAfter)) << c.text;
    } else {
      EXPECT_EQ(Text(rcBefore), Text(rcAfter)) << c.text;
    }
  }
  // Stored again when the window goes.
  dlg.SetWindowPos(nullptr, 0, 0, 333, 222, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  dlg.DestroyWindow();
  ExtPlacementValues stored;
  const CString strStored = theApp.GetProfileString("Placement", "Resizable", nullptr);
  ASSERT_TRUE(ExtPlacementParse(strStored, stored)) << strStored;
  EXPECT_EQ(333, stored.nRight - stored.nLeft) << strStored;
  EXPECT_EQ(222, stored.nBottom - stored.nTop) << strStored;
}

// A modal dialog that types Alt+Space to itself and watches what follows.
class CAltSpaceDialog : public CExtResizableDialog {
 public:
  CAltSpaceDialog() : CExtResizableDialog(IDD_RESIZABLE) {}
  std::vector<std::string> m_log;
  int m_nTicks301 = 0;
  int m_nStep = 0;
  int m_nTicksAtClose = 0;
  DWORD m_dwStart = 0;

  BOOL OnInitDialog() override {
    CExtResizableDialog::OnInitDialog();
    m_dwStart = ::GetTickCount();
    // Alt+Space as the keyboard sends it: WM_SYSKEYDOWN with the context bit.
    ::PostMessageA(m_hWnd, WM_SYSKEYDOWN, VK_SPACE, (1 << 29) | 1);
    SetTimer(7, 50, nullptr);
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIMER && wParam == 301) ++m_nTicks301;
    if (message == WM_TIMER && wParam == 7) {
      Step();
      return 0;
    }
    return CExtResizableDialog::WindowProc(message, wParam, lParam);
  }
  void Step() {
    // Every wait is bounded: half a minute for the whole sequence, scaled
    // to this machine.
    if (::GetTickCount() - m_dwStart > orvo::test::ScaledWaitMs(30000)) {
      char szWhat[160];
      std::snprintf(szWhat, sizeof(szWhat), "timed out at step %d (ticks %d, active %p, dialog %p, focus %p)", m_nStep, m_nTicks301,
                    static_cast<void*>(::GetActiveWindow()), static_cast<void*>(m_hWnd),
                    static_cast<void*>(::GetFocus()));
      m_log.push_back(szWhat);
      EndDialog(IDABORT);
      return;
    }
    if (m_nStep == 0 && IsMenuTracking()) {
      m_log.push_back(std::string("menu open, flag ") + (IsSystemMenuOpen() ? "set" : "clear"));
      m_nStep = 1;
    } else if (m_nStep == 1 && m_nTicks301 >= 3 && ExtMenuTrackingState().GetInputLock() == nullptr) {
      // (The menu takes keys once its opening animation has ended.)
      m_log.push_back("timer 301 ticking");
      // A real key: the menu reads the thread's keys through its hook.
      INPUT in[2] = {};
      in[0].type = in[1].type = INPUT_KEYBOARD;
      in[0].ki.wVk = in[1].ki.wVk = VK_ESCAPE;
      in[1].ki.dwFlags = KEYEVENTF_KEYUP;
      ::SendInput(2, in, sizeof(INPUT));
      m_nStep = 2;
    } else if (m_nStep == 2 && !IsMenuTracking() && !IsSystemMenuOpen()) {
      m_log.push_back("menu closed, flag clear");
      m_nTicksAtClose = m_nTicks301;
      m_nStep = 3;
    } else if (m_nStep == 3) {
      // Timer 301 was killed with the flag: no tick in the period of this
      // timer since (50 ms, more than two of its 20 ms).
      m_log.push_back(m_nTicks301 == m_nTicksAtClose ? "timer 301 stopped" : "timer 301 still ticking");
      EndDialog(IDOK);
    }
  }
};

TEST(ThemedSystemMenu, AltSpaceInAModalDialogOpensItWithTimer301) {
  CAltSpaceDialog dlg;
  const INT_PTR nResult = dlg.DoModal();
  std::string log;
  for (const std::string& line : dlg.m_log)
    if (!line.empty()) log += line + "\n";
  EXPECT_EQ(IDOK, nResult) << log;
  EXPECT_EQ("menu open, flag set\ntimer 301 ticking\nmenu closed, flag clear\ntimer 301 stopped\n", log);
  EXPECT_FALSE(IsMenuTracking());
}

TEST(ThemedSystemMenu, NotForAChildDialog) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
  CExtResizableDialog page;
  ASSERT_TRUE(page.Create(IDD_RESIZABLE, &host));
  page.ModifyStyle(WS_POPUP | WS_CAPTION | WS_THICKFRAME, WS_CHILD);
  EXPECT_FALSE(page.ShowThemedSystemMenu(nullptr, true));
  MSG msg = {page.m_hWnd, WM_SYSKEYDOWN, VK_SPACE, (1 << 29) | 1, 0, {0, 0}};
  EXPECT_FALSE(page.PreTranslateMessage(&msg) && IsMenuTracking());
  EXPECT_FALSE(IsMenuTracking());
  // Not swallowed either: for a window outside the page (which the dialog
  // manager leaves alone) the page passes Alt+Space on, where a popup
  // dialog keeps it.
  for (UINT message : {UINT(WM_SYSKEYDOWN), UINT(WM_SYSKEYUP), UINT(WM_KEYDOWN)}) {
    MSG outside = {host.m_hWnd, message, VK_SPACE, (1 << 29) | 1, 0, {0, 0}};
    EXPECT_FALSE(page.PreTranslateMessage(&outside)) << message;
  }
  EXPECT_FALSE(IsMenuTracking());
  CExtResizableDialog popup;
  ASSERT_TRUE(popup.Create(IDD_RESIZABLE, nullptr));
  MSG outside = {host.m_hWnd, WM_SYSKEYUP, VK_SPACE, (1 << 29) | 1, 0, {0, 0}};
  EXPECT_TRUE(popup.PreTranslateMessage(&outside));
  popup.DestroyWindow();
  page.DestroyWindow();
  host.DestroyWindow();
}

// The themed system menu opened by the mouse: a click on the system-menu
// box opens it below the caption's left end (right end in a right-to-left
// dialog), a right click on the caption at the pointer; the presses are
// swallowed and open nothing.
TEST(ThemedSystemMenu, OpenedByTheMouse) {
  for (const bool bRtl : {false, true}) {
    CExtResizableDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_RESIZABLE, nullptr));
    if (bRtl) dlg.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    dlg.SetWindowPos(nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dlg.ShowWindow(SW_SHOW);
    dlg.SetActiveWindow();
    CRect rcWindow, rcClient;
    dlg.GetWindowRect(&rcWindow);
    dlg.GetClientRect(&rcClient);
    dlg.ClientToScreen(&rcClient);
    const int nBorder = ::GetSystemMetrics(SM_CXFRAME);
    const CPoint ptBox(bRtl ? rcWindow.right - nBorder : rcWindow.left + nBorder, rcClient.top);
    const CPoint ptPointer(rcWindow.left + 60, rcWindow.top + 8);
    ASSERT_TRUE(::SetCursorPos(ptPointer.x, ptPointer.y));
    struct {
      UINT message;
      WPARAM hit;
      const CPoint* pAt;  // null: swallowed, no menu
    } const cases[] = {
        {WM_NCLBUTTONDOWN, HTSYSMENU, nullptr}, {WM_NCRBUTTONDOWN, HTSYSMENU, nullptr},
        {WM_NCLBUTTONUP, HTSYSMENU, &ptBox},    {WM_NCRBUTTONUP, HTSYSMENU, &ptBox},
        {WM_NCRBUTTONUP, HTCAPTION, &ptPointer},
    };
    for (const auto& c : cases) {
      const std::string what = std::string(bRtl ? "rtl " : "") + std::to_string(c.message) + " " + std::to_string(c.hit);
      EXPECT_EQ(0, dlg.SendMessage(c.message, c.hit, MAKELPARAM(ptPointer.x, ptPointer.y))) << what;
      ASSERT_EQ(c.pAt != nullptr, IsMenuTracking()) << what;
      if (c.pAt == nullptr) continue;
      EXPECT_TRUE(dlg.IsSystemMenuOpen()) << what;
      CExtPopupMenuWnd* pMenu = ExtMenuTrackingState().GetTrackedMenu();
      ASSERT_NE(nullptr, pMenu) << what;
      CRect rcMenu;
      pMenu->GetWindowRect(&rcMenu);
      // Left to right the menu hangs below the point; right to left it
      // opens to the left of it, the point moved right by the shadow.
      if (bRtl && c.pAt == &ptBox) {
        EXPECT_EQ(c.pAt->x + pMenu->GetShadowSize(), rcMenu.right) << what << " menu " << Text(rcMenu);
      } else if (!bRtl) {
        EXPECT_EQ(c.pAt->x, rcMenu.left) << what << " menu " << Text(rcMenu);
      }
      EXPECT_EQ(c.pAt->y, rcMenu.top) << what << " menu " << Text(rcMenu);
      CancelMenuTracking();
      ASSERT_FALSE(IsMenuTracking()) << what;
    }
    dlg.DestroyWindow();
  }
}

// The themed system menu shows what the system menu holds for the
// window's state: its texts, Restore, Size and Move as the window allows
// them, and an entry the program added itself (the main window's "About")
// enabled with its own text, though no command handler of the dialog
// claims it (the program answers it as a system command).
TEST(ThemedSystemMenu, ShowsTheSystemMenusTextsAndStatesAndTheProgramsOwnEntry) {
  const UINT kAbout = 0x0010;
  std::string strWhat;
  CExtResizableDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_RESIZABLE, nullptr));
  dlg.ModifyStyle(0, WS_MAXIMIZEBOX | WS_MINIMIZEBOX);
  CMenu* pSys = dlg.GetSystemMenu(FALSE);
  ASSERT_NE(nullptr, pSys);
  pSys->AppendMenu(MF_SEPARATOR);
  pSys->AppendMenu(MF_STRING, kAbout, "&About Resizable...");
  for (const bool bMaximized : {false, true}) {
    dlg.ShowWindow(bMaximized ? SW_SHOWMAXIMIZED : SW_SHOW);
    dlg.SetActiveWindow();
    ASSERT_TRUE(dlg.ShowThemedSystemMenu(nullptr, false));
    CExtPopupMenuWnd* pMenu = ExtMenuTrackingState().GetTrackedMenu();
    ASSERT_NE(nullptr, pMenu);
    strWhat += bMaximized ? "maximized:" : "normal:";
    for (int i = 0; i < pMenu->ItemGetCount(); ++i) {
      const UINT nId = pMenu->ItemGetCmdID(i);
      if (nId != SC_RESTORE && nId != SC_SIZE && nId != SC_MAXIMIZE && nId != SC_CLOSE && nId != kAbout) continue;
      const CString strText = pMenu->ItemGetText(i);
      strWhat += std::string(" ") + LPCTSTR(strText) + (pMenu->ItemIsEnabled(i) ? "" : " (off)") + ";";
    }
    strWhat += "\n";
    CancelMenuTracking();
  }
  dlg.DestroyWindow();
  EXPECT_EQ(
      "normal: &Restore (off); &Size; Ma&ximize; &Close; &About Resizable...;\n"
      "maximized: &Restore; &Size (off); Ma&ximize (off); &Close; &About Resizable...;\n",
      strWhat);
}

}  // namespace

