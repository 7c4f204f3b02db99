// The control bar in a frame, under Wine: a fresh bar's values and its
// place in the list of all bars, creation (window class, caption text),
// the frame's dock bars replaced once, WM_CLOSE, the non-client layout and
// hit test of docked bars, the caption buttons, WM_HELPHITTEST, the
// lifetime of an owner-managed bar, the collection of a frame's bars, the
// bars menu with its offers to the frame, the bar's own right-click menu,
// erasing and printing, IsShown, the docking side answers with and without
// a dock site, the single bar of a floating frame, the show/hide command's
// update, the status line (also from a floating frame, and a menu's rows'
// prompts on it), the help mode of a bar's menu, the side swap of a
// right-to-left frame's layout, a nested container's permissions and a
// thousand create/destroy cycles without leaks; and the auto-deleting
// windows whose creation fails (a replacement dock bar, a nested
// container and its dock bar, a bar made on another thread): each is
// deleted once, and what they were to replace stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ExtBarNcAreaButton.h"
#include "ExtCmdManager.h"
#include "ExtControlBar.h"
#include "ExtBarLayerState.h"
#include "ExtDockBar.h"
#include "ExtDynControlBar.h"
#include "ExtMiniDockFrameWnd.h"
#include "ExtPopupMenuWnd.h"
#include "ExtResizableDialog.h"
#include "ExtRegisteredMessages.h"
#include "ExtResourceManager.h"
#include "ExtShowHidePanelsMenu.h"
#include "MenuTrackingState.h"
#include "bar_test_ids.h"
#include "creation_refusal.h"
#include "deletion_watch.h"
#include "dib_canvas.h"
#include "focus_thief.h"
#include "gdi_object_count.h"
#include "notice_log_bridge.h"
#include "test_support.h"

namespace {

class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("BarCoreTest") {}
};
CTestApp theApp;

using orvo::test::CreationRefusal;
using orvo::test::DeletionWatch;
using Kind = CreationRefusal::Kind;

std::string Str(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

bool IsEmptyRc(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// A bar that answers help hit tests for its client area and can pretend a
// drag runs.
class CProbeBar : public CExtControlBar {
 public:
  int m_nHelpAnswer = -1;
  int HitTestForHelp(int, int) const override { return m_nHelpAnswer; }
  static void Dragging(CExtControlBar* pBar) { SetDraggedBar(pBar); }
};

// A fixed-size bar, as toolbars are.
class CFixedBar : public CExtControlBar {
 public:
  CFixedBar() { ModifyBarFlags(0, kBarFixedSize); }
};

// A bar that leaves its child windows where they are (no fitting of the
// first one to the client area).
class CFreeChildBar : public CExtControlBar {
 public:
  CFreeChildBar() { m_nTrackFlags = static_cast<BYTE>(m_nTrackFlags & ~kTrackFitChild); }
};

// A child window that fills itself with one colour when it is printed.
class CColourChild : public CWnd {
 public:
  static constexpr COLORREF kColour = RGB(10, 200, 30);

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg != WM_PRINT && nMsg != WM_PRINTCLIENT) return CWnd::WindowProc(nMsg, wParam, lParam);
    RECT rc;
    GetClientRect(&rc);
    ::SetBkColor(reinterpret_cast<HDC>(wParam), kColour);
    ::ExtTextOutA(reinterpret_cast<HDC>(wParam), 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    return 0;
  }
};

// A bar that refuses the permissions whose bits are set (in the order
// CanResizeRows, CanResizeBars, CanStartDragging, CanToggleFloat,
// IsOptionsButtonAllowed, IsCloseButtonAllowed).
class CRefusingBar : public CExtControlBar {
 public:
  unsigned m_nRefused = 0;
  bool CanResizeRows() const override { return (m_nRefused & 1) == 0; }
  bool CanResizeBars() const override { return (m_nRefused & 2) == 0; }
  bool CanStartDragging() const override { return (m_nRefused & 4) == 0; }
  bool CanToggleFloat() const override { return (m_nRefused & 8) == 0; }
  bool IsOptionsButtonAllowed() const override { return (m_nRefused & 16) == 0; }
  bool IsCloseButtonAllowed() const override { return (m_nRefused & 32) == 0; }
};

// The options button shown wherever the bar's caption is (the library
// shows it on floating fixed-size bars only), as LAB's Output bar has it.
class COptionsButton : public CExtBarNcAreaButtonMenu {
 public:
  explicit COptionsButton(CExtControlBar* pBar) : CExtBarNcAreaButtonMenu(pBar) {}
  bool IsVisible() const override { return CExtBarNcAreaButton::IsVisible() && m_pBar->IsOptionsButtonAllowed(); }
};
class COptionsBar : public CExtControlBar {
 public:
  void CreateCaptionButtons() override {
    if (GetCaptionButtonCount() != 0) return;
    AddCaptionButton(new CExtBarNcAreaButtonClose(this));
    AddCaptionButton(new COptionsButton(this));
  }
};

// A command-UI record that notes what an update did to it.
class CNotingCmdUI : public CCmdUI {
 public:
  int m_nEnabled = -1, m_nCheck = -1;  // -1: not set
  void Enable(BOOL bOn) override { m_nEnabled = bOn ? 1 : 0; }
  void SetCheck(int nCheck) override { m_nCheck = nCheck; }
};

// A frame that can answer the bars menu's offers.
class CTestFrame : public CFrameWnd {
 public:
  int m_nAnswer = 0;
  int m_nAnswerType = -1;  // -1: every event type is answered so, else only this one
  std::vector<std::string> m_offers;
  // What the frame puts into a menu it takes over, at the first offer:
  // command ids, 0 for a separator.
  std::vector<UINT> m_fill;
  // A window the frame destroys at the first offer (before) of one event
  // type; the options menu (event 10) last offered.
  HWND m_hWndDestroyAtOffer = NULL;
  int m_nDestroyAtType = -1;
  const void* m_pOptionsMenu = nullptr;
  afx_msg LRESULT OnConstructPopupMenu(WPARAM wParam, LPARAM lParam) {
    if (!ExtIsOwnPointerMessage(CExtControlBar::g_nMsgConstructPopupMenu, wParam, lParam)) return 0;
    auto* pData = reinterpret_cast<CExtControlBar::POPUP_MENU_EVENT_DATA*>(wParam);
    m_offers.push_back(std::to_string(pData->m_nEventType) + ((pData->m_nFlags & 1) ? " after " : " before ") +
                       std::to_string(pData->m_pPopup->ItemGetCount()));
    if (pData->m_nEventType == 10) m_pOptionsMenu = pData->m_pPopup;
    if (m_hWndDestroyAtOffer != NULL && m_nDestroyAtType == pData->m_nEventType && (pData->m_nFlags & 1) == 0) {
      const HWND hWnd = m_hWndDestroyAtOffer;
      m_hWndDestroyAtOffer = NULL;
      ::DestroyWindow(hWnd);
      return 0;
    }
    const LRESULT lAnswer = m_nAnswerType < 0 || m_nAnswerType == pData->m_nEventType ? m_nAnswer : 0;
    if (lAnswer != 0 && (pData->m_nFlags & 1) == 0)
      for (UINT nId : m_fill) pData->m_pPopup->ItemInsert(nId, -1);
    return lAnswer;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
  ON_REGISTERED_MESSAGE(CExtControlBar::g_nMsgConstructPopupMenu, CTestFrame::OnConstructPopupMenu)
END_MESSAGE_MAP()

struct BarFixture : ::testing::Test {
  CTestFrame* frame = nullptr;
  CStatusBar status;
  CWnd pane;

  void SetUp() override {
    frame = new CTestFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Bar test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(20, 20, 620, 470)));
    ASSERT_TRUE(status.Create(frame));
    static const UINT kIndicators[] = {0};
    status.SetIndicators(kIndicators, 1);
    ASSERT_TRUE(pane.Create(nullptr, "pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), frame, AFX_IDW_PANE_FIRST));
    theApp.m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOWNA);
  }
  void TearDown() override {
    theApp.m_pMainWnd = nullptr;
    if (frame != nullptr && ::IsWindow(frame->m_hWnd)) frame->DestroyWindow();
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) break;
      ::DispatchMessage(&msg);
    }
  }
  // A resizable bar with a caption, docked at a side.
  void Dock(CExtControlBar& bar, const char* pszName, UINT nId, UINT nDockBarId = AFX_IDW_DOCKBAR_TOP) {
    ASSERT_TRUE(bar.CreateBar(pszName, frame, nId)) << pszName;
    bar.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&bar, nDockBarId);
    frame->RecalcLayout();
  }
  // A fixed-size bar with a gripper, docked at the top as a toolbar is.
  void DockFixed(CExtControlBar& bar) {
    ASSERT_TRUE(bar.CreateBar("Tools", frame, kIdBarFixed, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
  }
  RECT WindowRect(CWnd& wnd) {
    RECT rc;
    wnd.GetWindowRect(&rc);
    return rc;
  }
  LRESULT HitAt(CWnd& wnd, int xWnd, int yWnd) {
    const RECT rc = WindowRect(wnd);
    return wnd.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(rc.left + xWnd, rc.top + yWnd));
  }
};

// A fresh bar -------------------------------------------------------------------------------------

TEST(BarCore, AFreshBarHasItsInitialValuesAndIsTheLastOfTheList) {
  const int nBefore = CExtControlBar::GetAllBarsCount();
  auto* pFirst = new CExtControlBar;
  CExtControlBar bar;
  const int nCaption = ::GetSystemMetrics(SM_CYSMCAPTION) + 1;
  const int nFrameX = std::min(::GetSystemMetrics(SM_CXFRAME), 4);
  const int nFrameY = std::min(::GetSystemMetrics(SM_CYFRAME), 4);
  EXPECT_EQ(0x29, bar.GetBarFlags());
  EXPECT_EQ(0x10, bar.GetTrackFlags());
  EXPECT_EQ(nCaption, bar.GetCaptionHeight());
  EXPECT_EQ(nCaption, bar.GetSideCaptionWidth());
  EXPECT_EQ(nFrameX, bar.GetFrameWidthX());
  EXPECT_EQ(nFrameY, bar.GetFrameWidthY());
  EXPECT_EQ(nCaption - 1 + nFrameX + 1, bar.GetNcExtentX());
  EXPECT_EQ(nCaption - 1 + nFrameY + 1, bar.GetNcExtentY());
  EXPECT_EQ(200, bar.GetSizeHorzDocked().cx);
  EXPECT_EQ(150, bar.GetSizeHorzDocked().cy);
  EXPECT_EQ(150, bar.GetSizeVertDocked().cx);
  EXPECT_EQ(200, bar.GetSizeVertDocked().cy);
  EXPECT_EQ(200, bar.GetSizeFloating().cx);
  EXPECT_EQ(200, bar.GetSizeFloating().cy);
  EXPECT_TRUE(IsEmptyRc(bar.GetCaptionRect()) && IsEmptyRc(bar.GetRowSplitterRect()) &&
              IsEmptyRc(bar.GetTrailingSplitterRect()) && IsEmptyRc(bar.GetLeadingSplitterRect()));
  EXPECT_EQ(0, bar.GetAppData());
  EXPECT_EQ(0, bar.GetCaptionButtonCount());
  EXPECT_EQ(80, bar.GetDefaultSize().cx);
  EXPECT_EQ(60, bar.GetDefaultSize().cy);
  EXPECT_EQ(-1, CExtControlBar::GetTrackingMode());
  EXPECT_FALSE(CExtControlBar::IsLayoutLocked());
  ASSERT_EQ(nBefore + 2, CExtControlBar::GetAllBarsCount());
  EXPECT_EQ(&bar, CExtControlBar::GetAllBarsAt(nBefore + 1));
  delete pFirst;
  ASSERT_EQ(nBefore + 1, CExtControlBar::GetAllBarsCount());
  EXPECT_EQ(&bar, CExtControlBar::GetAllBarsAt(nBefore)) << "exactly the destroyed bar's entry went";
  EXPECT_EQ(nullptr, CExtControlBar::GetAllBarsAt(nBefore + 1));
  EXPECT_THROW(bar.GetCaptionButton(0), CInvalidArgException*);
}

// What a bar made on a thread other than the GUI thread saw of the library.
struct ElsewhereResults {
  bool bListed = true, bCreated = true, bSwitchRefused = false;
};

DWORD WINAPI MakeABarElsewhere(LPVOID p) {
  auto* pResults = static_cast<ElsewhereResults*>(p);
  const int n = CExtControlBar::GetAllBarsCount();
  CExtControlBar bar;
  pResults->bListed = CExtControlBar::GetAllBarsCount() != n;
  pResults->bCreated = bar.CreateBar("elsewhere", nullptr, 0xE8F0);
  pResults->bSwitchRefused = !CExtControlBar::SetLayoutLock(true);
  return 0;
}

TEST(BarCore, BarsMadeOnAnotherThreadStayOutOfTheList) {
  const int nBefore = CExtControlBar::GetAllBarsCount();
  ElsewhereResults results;
  HANDLE hThread = ::CreateThread(nullptr, 0, MakeABarElsewhere, &results, 0, nullptr);
  ASSERT_NE(nullptr, hThread);
  ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(hThread, orvo::test::ScaledWaitMs(30000)));
  ::CloseHandle(hThread);
  EXPECT_FALSE(results.bListed);
  EXPECT_FALSE(results.bCreated);
  EXPECT_TRUE(results.bSwitchRefused);
  EXPECT_FALSE(CExtControlBar::IsLayoutLocked());
  EXPECT_EQ(nBefore, CExtControlBar::GetAllBarsCount());
}

TEST(BarCore, AnOwnerManagedBarWithoutAWindowGoesOnDestroyWindow) {
  const int nBefore = CExtControlBar::GetAllBarsCount();
  auto* pBar = new CExtControlBar;
  pBar->SetOwnerManagedLifetime(true);
  EXPECT_TRUE(pBar->DestroyWindow());  // deletes the object; nothing of it is touched after
  EXPECT_EQ(nBefore, CExtControlBar::GetAllBarsCount());
  CExtControlBar kept;
  EXPECT_TRUE(kept.DestroyWindow()) << "a bar that is not owner-managed stays";
  EXPECT_EQ(nBefore + 1, CExtControlBar::GetAllBarsCount());
}

TEST(BarCore, TheBarLayersStaticsAreBuiltBeforeTheProgramsObjects) {
  // The side styles of bars docked at each side: the alignment and the
  // border facing the frame's interior.
  EXPECT_EQ(0x2800u, ExtDockSideStyle(AFX_IDW_DOCKBAR_TOP));
  EXPECT_EQ(0x8200u, ExtDockSideStyle(AFX_IDW_DOCKBAR_BOTTOM));
  EXPECT_EQ(0x1400u, ExtDockSideStyle(AFX_IDW_DOCKBAR_LEFT));
  EXPECT_EQ(0x4100u, ExtDockSideStyle(AFX_IDW_DOCKBAR_RIGHT));
  EXPECT_EQ(0u, ExtDockSideStyle(AFX_IDW_DOCKBAR_FLOAT));
  const ExtBarLayerState& state = ExtBarLayer();
  EXPECT_EQ(0x01, state.nOptionsA & 0x03);
  EXPECT_EQ(0x01, state.nOptionsB & 0x03);
  EXPECT_TRUE(state.outerMarkers.empty() && state.crossMarkers.empty());
  EXPECT_EQ(0, state.mapLockedFrames.GetCount());
  EXPECT_EQ(::GetCurrentThreadId(), state.dwGuiThreadId) << "the thread that started the program";
  // The layer's messages carry their qualified names.
  EXPECT_EQ(::RegisterWindowMessageA("CExtControlBar::g_nMsgConstructPopupMenu"),
            CExtControlBar::g_nMsgConstructPopupMenu);
  EXPECT_NE(0u, CExtControlBar::g_nMsgQueryFocusChangingEnabled);
}

// A frame window on a thread of its own that counts the bars menu's offers
// it receives.
struct OtherThreadFrame {
  HWND hWnd = nullptr;
  HANDLE hReady = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE hDone = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
  LONG nReceived = 0;
};
OtherThreadFrame* g_pOtherThreadFrame = nullptr;

LRESULT CALLBACK OtherThreadFrameProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (nMsg == CExtControlBar::g_nMsgConstructPopupMenu) {
    ::InterlockedIncrement(&g_pOtherThreadFrame->nReceived);
    return 1;
  }
  return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

DWORD WINAPI RunOtherThreadFrame(LPVOID) {
  OtherThreadFrame* pTarget = g_pOtherThreadFrame;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = OtherThreadFrameProc;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  wc.lpszClassName = "BarCoreOtherThreadFrame";
  ::RegisterClassA(&wc);
  pTarget->hWnd =
      ::CreateWindowA(wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
  ::SetEvent(pTarget->hReady);
  MSG msg;
  while (::WaitForSingleObject(pTarget->hDone, 0) != WAIT_OBJECT_0) {
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    ::MsgWaitForMultipleObjects(1, &pTarget->hDone, FALSE, 50, QS_ALLINPUT);
  }
  ::DestroyWindow(pTarget->hWnd);
  return 0;
}

TEST(BarCore, OffersToAFrameOfAnotherThreadAreNotSent) {
  // A frame on another thread would read the record's pointers while this
  // thread goes on: the offer is not made.
  OtherThreadFrame target;
  g_pOtherThreadFrame = &target;
  HANDLE hThread = ::CreateThread(nullptr, 0, RunOtherThreadFrame, nullptr, 0, nullptr);
  ASSERT_NE(nullptr, hThread);
  const bool bReady =
      ::WaitForSingleObject(target.hReady, orvo::test::ScaledWaitMs(30000)) == WAIT_OBJECT_0 && target.hWnd != nullptr;
  CWnd source;
  if (bReady) {
    EXPECT_TRUE(source.CreateEx(0, "Static", "", WS_CHILD, 0, 0, 1, 1, target.hWnd, nullptr));
    CExtControlBar::POPUP_MENU_EVENT_DATA record(1, nullptr, &source, POINT{0, 0}, WM_RBUTTONUP, 0);
    EXPECT_FALSE(record.NotifyTarget(false));
    EXPECT_EQ(0, target.nReceived);
    if (source.m_hWnd != NULL) source.DestroyWindow();
  }
  ::SetEvent(target.hDone);
  EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), ::WaitForSingleObject(hThread, orvo::test::ScaledWaitMs(30000)));
  ::CloseHandle(hThread);
  ::CloseHandle(target.hReady);
  ::CloseHandle(target.hDone);
  EXPECT_TRUE(bReady) << "the other thread's frame did not come up";
}

// Creation and the frame's dock bars ------------------------------------------------------------------

TEST_F(BarFixture, CreationNamesTheClassAndTakesTheCaptionText) {
  CExtControlBar named, fromString, fromCommand;
  ASSERT_TRUE(named.CreateBar("Properties\nignored", frame, kIdBarProperties));
  char szClass[64] = "";
  ::GetClassNameA(named.m_hWnd, szClass, sizeof(szClass));
  EXPECT_STREQ("Velmora-ControlBar", szClass);
  CString strText;
  named.GetWindowText(strText);
  EXPECT_STREQ("Properties", strText) << "the text ends at the first line feed";
  EXPECT_EQ(static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS),
            named.GetStyle() & (WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | 0xFFFF));
  EXPECT_EQ(static_cast<DWORD>(CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC),
            named.m_dwStyle);
  ASSERT_TRUE(fromString.CreateBar(nullptr, frame, kIdBarOutput));
  fromString.GetWindowText(strText);
  EXPECT_STREQ("Output", strText) << "the string resource of the id, up to its line feed";
  CExtCmdItem item(kIdBarTasks);
  item.m_sMenuText = "&Tasks";
  ASSERT_TRUE(CmdManagerFromHolder()->SetupCommand(CmdProfileNameForWindow(frame->m_hWnd), item, true));
  ASSERT_TRUE(fromCommand.CreateBar(nullptr, frame, kIdBarTasks));
  fromCommand.GetWindowText(strText);
  EXPECT_STREQ("Tasks", strText) << "the command's menu text without its ampersands";
  CmdManagerFromHolder()->RemoveCommand(CmdProfileNameForWindow(frame->m_hWnd), kIdBarTasks);
}

TEST_F(BarFixture, TheFirstResizableBarReplacesTheFourDockBarsOnce) {
  frame->EnableDocking(CBRS_ALIGN_ANY);
  CFixedBar early;  // docked in the framework's dock bar before the replacement
  ASSERT_TRUE(early.CreateBar("Early", frame, kIdBarFixed, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER));
  early.EnableDocking(CBRS_ALIGN_ANY);
  frame->DockControlBar(&early, AFX_IDW_DOCKBAR_TOP);
  const UINT kIds[] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT};
  for (UINT nId : kIds) EXPECT_FALSE(frame->GetControlBar(nId)->IsKindOf(RUNTIME_CLASS(CExtDockOuterBar))) << nId;
  CExtControlBar bar;
  ASSERT_TRUE(bar.CreateBar("Properties", frame, kIdBarProperties));
  std::vector<CControlBar*> dockBars;
  for (UINT nId : kIds) {
    CControlBar* p = frame->GetControlBar(nId);
    ASSERT_NE(nullptr, p) << nId;
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CExtDockOuterBar))) << nId;
    EXPECT_EQ(0u, static_cast<CExtDockBar*>(p)->GetRingNo());
    dockBars.push_back(p);
  }
  EXPECT_EQ(frame->GetControlBar(AFX_IDW_DOCKBAR_TOP), early.m_pDockBar) << "a bar docked before stays docked";
  EXPECT_EQ(early.m_pDockBar->m_hWnd, ::GetParent(early.m_hWnd));
  EXPECT_TRUE(::IsWindow(early.m_hWnd));
  EXPECT_TRUE(CExtControlBar::FrameEnableDocking(frame));
  CExtControlBar second;
  ASSERT_TRUE(second.CreateBar("Output", frame, kIdBarOutput));
  for (size_t i = 0; i < dockBars.size(); ++i)
    EXPECT_EQ(dockBars[i], frame->GetControlBar(kIds[i])) << "a second call leaves them as they are";
}

// A dock bar that cannot be made leaves the frame's own dock bar in place,
// and the new one (auto-deleting, so already gone) is not deleted again.
// Both ways a window fails: its WM_CREATE answers -1, or a hook refuses it.
TEST_F(BarFixture, AReplacementDockBarThatCannotBeMadeIsDeletedOnce) {
  for (Kind kind : {CreationRefusal::kCreateFails, CreationRefusal::kHookRefuses}) {
    SCOPED_TRACE(CreationRefusal::KindName(kind));
    auto* pFrame = new CTestFrame;
    ASSERT_TRUE(pFrame->Create(nullptr, "Refused dock bar", WS_OVERLAPPEDWINDOW, CRect(40, 40, 440, 340)));
    bool bReplaced = true;
    DeletionWatch watch;
    ASSERT_TRUE(watch.Active());
    {
      CreationRefusal refusal("Velmora-DockBar", kind, AFX_IDW_DOCKBAR_TOP);
      ASSERT_TRUE(refusal.Active());
      bReplaced = CExtControlBar::FrameEnableDocking(pFrame);
      EXPECT_EQ(1, refusal.Refused());
    }
    EXPECT_FALSE(bReplaced);
    EXPECT_EQ(0, watch.SecondDeletes()) << watch.Describe();
    CControlBar* pTop = pFrame->GetControlBar(AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(nullptr, pTop) << "the frame lost its top dock bar";
    EXPECT_FALSE(pTop->IsKindOf(RUNTIME_CLASS(CExtDockOuterBar))) << "the framework's dock bar stays";
    EXPECT_TRUE(::IsWindow(pTop->m_hWnd));
    EXPECT_TRUE(CExtControlBar::FrameEnableDocking(pFrame)) << "a second try, with nothing refused";
    EXPECT_TRUE(pFrame->GetControlBar(AFX_IDW_DOCKBAR_TOP)->IsKindOf(RUNTIME_CLASS(CExtDockOuterBar)));
    pFrame->DestroyWindow();  // deletes the frame
  }
}

// A bar made on another thread cannot be created: an auto-deleting one is
// deleted by the failed CreateBar, as by any failed creation, so that its
// caller (which must not touch it again) does not leak it.
DWORD WINAPI CreateAnAutoDeletingBarElsewhere(LPVOID p) {
  auto* pBar = new CExtControlBar;
  pBar->m_bAutoDelete = TRUE;
  *static_cast<void**>(p) = pBar;
  if (pBar->CreateBar("elsewhere", nullptr, 0xE8F1)) return 1;
  return 0;
}

TEST(BarCore, AFailedCreateBarDeletesAnAutoDeletingBar) {
  DeletionWatch watch;
  ASSERT_TRUE(watch.Active());
  void* pBar = nullptr;
  HANDLE hThread = ::CreateThread(nullptr, 0, CreateAnAutoDeletingBarElsewhere, &pBar, 0, nullptr);
  ASSERT_NE(nullptr, hThread);
  ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(hThread, orvo::test::ScaledWaitMs(30000)));
  DWORD dwCreated = 2;
  ::GetExitCodeThread(hThread, &dwCreated);
  ::CloseHandle(hThread);
  EXPECT_EQ(0u, dwCreated) << "a bar made on another thread was created";
  EXPECT_EQ(1, watch.Deletes(pBar)) << "the auto-deleting bar's deletes after its failed creation; "
                                    << watch.Describe();
  EXPECT_EQ(0, watch.SecondDeletes()) << watch.Describe();
}

TEST_F(BarFixture, CloseMessagesNeitherCloseNorDestroyABar) {
  CExtControlBar bar;
  Dock(bar, "Properties", kIdBarProperties);
  EXPECT_EQ(0, bar.SendMessage(WM_CLOSE));
  EXPECT_TRUE(::IsWindow(bar.m_hWnd));
  EXPECT_TRUE(bar.IsWindowVisible());
  EXPECT_TRUE(bar.GetBarFlags() & CExtControlBar::kBarIdleBlocked);
}

// Bars in a dialog, as the main window's menu bar is: the dialog's idle
// update (after a message that leaves the thread idle) reaches the
// library's bar itself, without a frame, since the bar belongs to the
// dialog; once per update, also when a handler the bar calls goes through
// the dialog's bars again; never once the bar was closed. A bar of another
// class still gets the framework's idle message.
class CIdleNotingBar : public CExtControlBar {
 public:
  std::vector<std::string> updates;  // "frame" or "no frame", and "disable", per update
  CWnd* pUpdateAgain = nullptr;      // the window whose bars an update updates again
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisable) override {
    updates.push_back(std::string(pTarget != nullptr ? "frame" : "no frame") + (bDisable ? " disable" : ""));
    if (pUpdateAgain != nullptr) UpdateChildBarsCmdUI(pUpdateAgain, true);
    CExtControlBar::OnUpdateCmdUI(pTarget, bDisable);
  }
};

class CIdleMessageBar : public CControlBar {
 public:
  int nIdleMessages = 0;
  CSize CalcFixedLayout(BOOL, BOOL) override { return CSize(100, 20); }
  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_IDLEUPDATECMDUI) ++nIdleMessages;
    return CControlBar::WindowProc(nMsg, wParam, lParam);
  }
};

TEST(BarCore, ADialogsIdleUpdateReachesItsLibraryBarsOnceAndNotOnceClosed) {
  _AFX_THREAD_STATE* pState = AfxGetThreadState();
  struct CurrentMessageAgain {
    _AFX_THREAD_STATE* pState;
    MSG saved;
    ~CurrentMessageAgain() { pState->m_msgCur = saved; }
  } currentMessageAgain{pState, pState->m_msgCur};
  // No update while the windows are made: the thread's current message is
  // a paint, which leaves it busy.
  pState->m_msgCur = MSG{NULL, WM_PAINT, 0, 0, 0, POINT{5, 5}};
  CExtResizableDialog dlg(kIdDlgBars, nullptr);
  ASSERT_TRUE(dlg.Create(kIdDlgBars, nullptr));
  CIdleNotingBar bar;
  ASSERT_TRUE(bar.CreateBar("Tools", &dlg, kIdBarFixed, WS_CHILD | WS_VISIBLE | CBRS_TOP));
  ASSERT_TRUE(bar.IsDialogHosted());
  CIdleMessageBar plain;
  plain.m_dwStyle = CBRS_TOP;
  ASSERT_TRUE(plain.CWnd::Create(nullptr, "plain", WS_CHILD | WS_VISIBLE, CRect(0, 30, 100, 50), &dlg, kIdBarOutput));
  bar.updates.clear();
  plain.nIdleMessages = 0;
  // A command handled by the dialog leaves the thread idle.
  auto idle = [&]() {
    pState->m_msgCur = MSG{dlg.m_hWnd, WM_COMMAND, 0, 0, 0, POINT{5, 5}};
    dlg.SendMessage(WM_NULL);
  };
  auto seen = [&bar]() {
    std::string out;
    for (const std::string& u : bar.updates) out += u + ";";
    return out;
  };
  idle();
  EXPECT_EQ("no frame disable;", seen());
  EXPECT_EQ(1, plain.nIdleMessages);
  bar.updates.clear();
  bar.pUpdateAgain = &dlg;
  UpdateChildBarsCmdUI(&dlg, true);
  EXPECT_EQ("no frame disable;", seen()) << "updated again from inside its own update";
  EXPECT_EQ(3, plain.nIdleMessages) << "the other bar, by both updates";
  EXPECT_EQ(0, bar.GetBarFlags() & CExtControlBar::kBarIdleBlocked) << "the guard stayed";
  bar.pUpdateAgain = nullptr;
  bar.updates.clear();
  bar.SendMessage(WM_CLOSE);
  idle();
  EXPECT_EQ("", seen()) << "a closed bar is updated";
  EXPECT_EQ(4, plain.nIdleMessages);
  plain.DestroyWindow();
  bar.DestroyWindow();
  dlg.DestroyWindow();
}

// A bar passes the system's notices on to the paint manager's listeners
// with the message's values, as coming from the bar, and still answers
// them itself (it stays shown). A bar docked in a frame stays silent: one
// window of a frame (its dock bar or status bar) tells the managers for all
// of it, so a frame full of bars does not relay each notice once per bar.
TEST_F(BarFixture, SystemNoticesReachThePaintManagersListeners) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, "Static", "host", WS_POPUP, 0, 0, 200, 200, NULL, nullptr));
  CExtControlBar hosted, docked;
  ASSERT_TRUE(hosted.CreateBar("Hosted", &host, kIdBarTasks));
  Dock(docked, "Properties", kIdBarProperties);
  pmtest::NoticeLogBridge bridge;
  bridge.RegisterBridge();
  static const char kSection[] = "intl";
  const struct {
    CExtControlBar* pBar;
    const char* pszName;
    const char* pszHeard;
  } cases[] = {
      {&hosted, "a bar in a plain window", "setting 0 intl; display 32 1280x1024; theme 0 0; colours"},
      {&docked, "a bar docked in a frame", ""},
  };
  for (const auto& c : cases) {
    bridge.Clear();
    c.pBar->SendMessage(WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(kSection));
    c.pBar->SendMessage(WM_DISPLAYCHANGE, 32, MAKELPARAM(1280, 1024));
    c.pBar->SendMessage(WM_THEMECHANGED, 0, 0);
    c.pBar->SendMessage(WM_SYSCOLORCHANGE);
    EXPECT_EQ(c.pszHeard, bridge.Heard(c.pBar->m_hWnd)) << c.pszName;
    EXPECT_TRUE(c.pBar->GetStyle() & WS_VISIBLE) << c.pszName;
  }
  hosted.DestroyWindow();
  host.DestroyWindow();
}

// Windows tells only top-level windows of colour, setting and display
// changes; the frame passes them on, and of all its windows the top outer
// dock bar (the frame has no library status bar) tells the paint manager's
// listeners, once per notice. A theme change reaches every window itself;
// only that dock bar relays it.
TEST_F(BarFixture, AFramesNoticesAreToldOnceByItsTopOuterDockBar) {
  CExtControlBar docked;
  Dock(docked, "Properties", kIdBarProperties);
  CWnd* pTop = frame->GetControlBar(AFX_IDW_DOCKBAR_TOP);
  CWnd* pLeft = frame->GetControlBar(AFX_IDW_DOCKBAR_LEFT);
  ASSERT_TRUE(pTop != nullptr && pLeft != nullptr);
  pmtest::NoticeLogBridge bridge;
  bridge.RegisterBridge();
  static const char kSection[] = "intl";
  frame->SendMessage(WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(kSection));
  frame->SendMessage(WM_DISPLAYCHANGE, 32, MAKELPARAM(1280, 1024));
  frame->SendMessage(WM_SYSCOLORCHANGE);
  pLeft->SendMessage(WM_THEMECHANGED, 0, 0);
  docked.SendMessage(WM_THEMECHANGED, 0, 0);
  pTop->SendMessage(WM_THEMECHANGED, 0, 0);
  EXPECT_EQ("setting 0 intl; display 32 1280x1024; colours; theme 0 0", bridge.Heard(pTop->m_hWnd));
}

// Timer 901 of an outer dock bar runs the frame's layout once and stops;
// while the frame is hidden it waits.
TEST_F(BarFixture, TheOuterDockBarsTimerLaysTheFrameOut) {
  CExtControlBar docked;
  Dock(docked, "Properties", kIdBarProperties);
  CWnd* pTop = frame->GetControlBar(AFX_IDW_DOCKBAR_TOP);
  ASSERT_NE(nullptr, pTop);
  const UINT_PTR kTimer = CExtDockOuterBar::kDeferredLayoutTimer;
  const auto height = [pTop] {
    RECT rc;
    pTop->GetWindowRect(&rc);
    return rc.bottom - rc.top;
  };
  ASSERT_GT(height(), 0);
  // Hidden without a layout: the dock bar keeps its room until one runs.
  ::ShowWindow(docked.m_hWnd, SW_HIDE);
  const int nBefore = height();
  ASSERT_GT(nBefore, 0);

  frame->ShowWindow(SW_HIDE);
  ASSERT_NE(0u, ::SetTimer(pTop->m_hWnd, kTimer, 600000, nullptr));
  pTop->SendMessage(WM_TIMER, kTimer);
  EXPECT_EQ(nBefore, height()) << "a hidden frame is not laid out";
  EXPECT_TRUE(::KillTimer(pTop->m_hWnd, kTimer)) << "the timer goes on while the frame is hidden";

  frame->ShowWindow(SW_SHOWNA);
  ASSERT_NE(0u, ::SetTimer(pTop->m_hWnd, kTimer, 600000, nullptr));
  pTop->SendMessage(WM_TIMER, kTimer);
  EXPECT_LT(height(), nBefore) << "the frame's layout did not run";
  EXPECT_FALSE(::KillTimer(pTop->m_hWnd, kTimer)) << "the timer was not stopped";
}

// Non-client layout and hit testing ------------------------------------------------------------------------

TEST_F(BarFixture, ADockedBarHasItsCaptionAndSplittersInWindowCoordinates) {
  CExtControlBar bar;
  Dock(bar, "Properties", kIdBarProperties);
  const RECT rcWnd = WindowRect(bar);
  const int w = rcWnd.right - rcWnd.left, h = rcWnd.bottom - rcWnd.top;
  const int fx = bar.GetFrameWidthX(), fy = bar.GetFrameWidthY();
  EXPECT_EQ(Str(RECT{0, h - fy, w, h}), Str(bar.GetRowSplitterRect()));
  EXPECT_EQ(Str(RECT{w - fx, 0, w, h - fy}), Str(bar.GetTrailingSplitterRect()));
  EXPECT_TRUE(IsEmptyRc(bar.GetLeadingSplitterRect()));
  EXPECT_EQ(Str(RECT{0, 0, w - fx, bar.GetCaptionHeight()}), Str(bar.GetCaptionRect()));
  RECT rcClient;
  bar.GetClientRect(&rcClient);
  bar.ClientToScreen(&rcClient);
  EXPECT_EQ(rcWnd.top + bar.GetCaptionHeight() + 1, rcClient.top);
  EXPECT_EQ(AFX_IDW_DOCKBAR_TOP, bar.GetDockBarId());
  EXPECT_TRUE(bar.IsDockedAtTop() && bar.IsDockedHorizontally() && !bar.BarIsFloating());
}

TEST_F(BarFixture, HitTestOnSplittersAndCaption) {
  CExtControlBar first, second;
  Dock(first, "Properties", kIdBarProperties);
  ASSERT_TRUE(second.CreateBar("Output", frame, kIdBarOutput));
  second.EnableDocking(CBRS_ALIGN_ANY);
  RECT rcFirst = WindowRect(first);
  RECT rcBeside{rcFirst.right, rcFirst.top, rcFirst.right + 200, rcFirst.bottom};
  frame->DockControlBar(&second, AFX_IDW_DOCKBAR_TOP, &rcBeside);
  frame->RecalcLayout();
  ASSERT_EQ(first.m_pDockBar, second.m_pDockBar);
  ASSERT_EQ(first.GetRowIndex(), second.GetRowIndex()) << "both in one row";
  const RECT rcRow = first.GetRowSplitterRect(), rcTrail = first.GetTrailingSplitterRect();
  const RECT rcLead = second.GetLeadingSplitterRect(), rcCaption = first.GetCaptionRect();
  ASSERT_FALSE(IsEmptyRc(rcLead)) << "the bar after a resizable bar has a leading splitter";
  struct Case {
    const char* name;
    CExtControlBar* pBar;
    POINT pt;
    LRESULT expected;
  };
  const Case cases[] = {
      {"row splitter", &first, {(rcRow.left + rcRow.right) / 2, rcRow.top}, HTBOTTOM},
      {"trailing splitter of the first bar", &first, {rcTrail.left, (rcTrail.top + rcTrail.bottom) / 2}, HTRIGHT},
      {"leading splitter of the second bar", &second, {rcLead.left, (rcLead.top + rcLead.bottom) / 2}, HTLEFT},
      {"trailing splitter of the last bar", &second,
       {second.GetTrailingSplitterRect().left, (second.GetTrailingSplitterRect().top + 20)}, HTNOWHERE},
      {"caption text", &first, {rcCaption.left + 8, (rcCaption.top + rcCaption.bottom) / 2}, HTCLIENT},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, HitAt(*c.pBar, c.pt.x, c.pt.y)) << c.name;
  CProbeBar::Dragging(&second);
  EXPECT_EQ(HTNOWHERE, HitAt(first, (rcRow.left + rcRow.right) / 2, rcRow.top)) << "during any bar's drag";
  EXPECT_EQ(HTNOWHERE, HitAt(first, rcCaption.left + 8, rcCaption.top + 4));
  CProbeBar::Dragging(nullptr);
}

TEST_F(BarFixture, FloatingAndFixedBarsAnswerClientOutsideTheirButtons) {
  CExtControlBar bar;
  Dock(bar, "Properties", kIdBarProperties);
  bar.FloatBar(POINT{300, 300});
  frame->RecalcLayout();
  ASSERT_TRUE(bar.BarIsFloating());
  EXPECT_FALSE(bar.HasGripper()) << "a floating bar's caption is its frame's";
  EXPECT_EQ(HTCLIENT, HitAt(bar, 0, 0));
  CFixedBar fixed;
  DockFixed(fixed);
  EXPECT_EQ(HTCLIENT, HitAt(fixed, 1, 1));
}

// Caption buttons -----------------------------------------------------------------------------------------

TEST_F(BarFixture, AResizableDockedBarShowsOnlyTheCloseButtonAtTheCaptionsEnd) {
  CExtControlBar bar;
  Dock(bar, "Properties", kIdBarProperties);
  bar.SendMessage(WM_NCPAINT);
  ASSERT_EQ(2, bar.GetCaptionButtonCount());
  CExtBarNcAreaButton* pClose = bar.GetCaptionButton(0);
  CExtBarNcAreaButton* pMenu = bar.GetCaptionButton(1);
  ASSERT_TRUE(pClose->IsKindOf(RUNTIME_CLASS(CExtBarNcAreaButtonClose)));
  ASSERT_TRUE(pMenu->IsKindOf(RUNTIME_CLASS(CExtBarNcAreaButtonMenu)));
  EXPECT_TRUE(pClose->IsVisible());
  EXPECT_FALSE(pMenu->IsVisible()) << "the options button is a floating toolbar's";
  const RECT rcCaption = bar.GetCaptionRect(), rcClose = pClose->GetRect();
  EXPECT_EQ(rcCaption.right - 3, rcClose.right) << Str(rcCaption) << " " << Str(rcClose);
  EXPECT_EQ(rcClose.bottom - rcClose.top, rcClose.right - rcClose.left);
  // Over the button the hit code is the button's and the hover bit is set.
  const POINT ptClose{(rcClose.left + rcClose.right) / 2, (rcClose.top + rcClose.bottom) / 2};
  EXPECT_EQ(8, HitAt(bar, ptClose.x, ptClose.y));
  EXPECT_TRUE(bar.GetNcStateFlags() & CExtControlBar::kNcButtonHover);
  EXPECT_TRUE(pClose->IsHover());
  // Its tip: the string "Hide", the bar's id as tool id, a malloc'd copy.
  TOOLINFO ti = {};
  ti.cbSize = sizeof(ti);
  EXPECT_EQ(static_cast<INT_PTR>(kIdBarProperties), pClose->OnToolHitTest(ptClose, &ti));
  ASSERT_NE(nullptr, ti.lpszText);
  EXPECT_STREQ("Hide", ti.lpszText);
  ::free(ti.lpszText);
  EXPECT_EQ(-1, pClose->OnToolHitTest(ptClose, nullptr));
  // A release over it hides the bar.
  const RECT rcWnd = WindowRect(bar);
  bar.SendMessage(WM_NCLBUTTONUP, 8, MAKELPARAM(rcWnd.left + ptClose.x, rcWnd.top + ptClose.y));
  EXPECT_FALSE(bar.IsWindowVisible());
  EXPECT_TRUE(::IsWindow(bar.m_hWnd));
}

// Which caption buttons a bar shows where: a resizable bar its Close button,
// docked or floating; a toolbar-like fixed-size bar none while docked (its
// gripper is no caption) and Close and Options while it floats.
TEST_F(BarFixture, CloseAndOptionsShowOnFloatingFixedSizeBarsOnly) {
  CExtControlBar resizable;
  Dock(resizable, "Properties", kIdBarProperties);
  CFixedBar fixed;
  DockFixed(fixed);
  struct Case {
    const char* what;
    CExtControlBar* pBar;
    bool bFloat;
    bool bClose, bOptions;
  };
  const Case kCases[] = {
      {"a docked resizable bar", &resizable, false, true, false},
      {"a docked fixed-size bar", &fixed, false, false, false},
      {"a floating resizable bar", &resizable, true, true, false},
      {"a floating fixed-size bar", &fixed, true, true, true},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.what);
    if (k.bFloat) {
      ASSERT_TRUE(k.pBar->FloatBar(POINT{300, 300}));
      ASSERT_TRUE(k.pBar->BarIsFloating());
    }
    frame->RecalcLayout();
    k.pBar->CreateCaptionButtons();
    k.pBar->LayoutCaptionButtons();
    ASSERT_EQ(2, k.pBar->GetCaptionButtonCount());
    CExtBarNcAreaButton* pClose = k.pBar->GetCaptionButton(0);
    CExtBarNcAreaButton* pOptions = k.pBar->GetCaptionButton(1);
    ASSERT_TRUE(pClose->IsKindOf(RUNTIME_CLASS(CExtBarNcAreaButtonClose)));
    ASSERT_TRUE(pOptions->IsKindOf(RUNTIME_CLASS(CExtBarNcAreaButtonMenu)));
    EXPECT_EQ(k.bClose, pClose->IsVisible());
    EXPECT_EQ(k.bOptions, pOptions->IsVisible());
    if (k.bClose) {
      EXPECT_FALSE(IsEmptyRc(pClose->GetRect())) << "a visible button without a place";
    }
  }
}

// An options bar whose memory, once it is deleted, is kept and takes the
// bytes of a decoy window object (a child of a frame of its own): whatever
// still reads the deleted bar finds that window and its frame.
class CDecoyedOptionsBar : public COptionsBar {
 public:
  static const CWnd* s_pDecoy;
  static std::vector<void*> s_kept;
  static void operator delete(void* p, size_t nSize) {
    if (s_pDecoy != nullptr && nSize >= sizeof(CWnd)) std::memcpy(p, static_cast<const void*>(s_pDecoy), sizeof(CWnd));
    s_kept.push_back(p);
  }
  static void FreeKept() {
    for (void* p : s_kept) ::operator delete(p);
    s_kept.clear();
  }
};
const CWnd* CDecoyedOptionsBar::s_pDecoy = nullptr;
std::vector<void*> CDecoyedOptionsBar::s_kept;

// A bar (deleted with its window) that goes while its options menu is
// being made takes its caption buttons with it: the frame's offer of the
// options menu or of the bars list in it destroys it, or the window that
// loses the focus to the frame does. The menu is not shown, nothing more
// is offered for the gone bar (to its frame, or to the frame of what its
// memory names now), and the menu, never handed to the tracking, is
// deleted once.
TEST_F(BarFixture, AnOptionsMenuWhoseBarGoesWhileItIsMadeIsDeleted) {
  CTestFrame* pDecoyFrame = new CTestFrame;
  ASSERT_TRUE(pDecoyFrame->Create(nullptr, "Decoy", WS_OVERLAPPEDWINDOW, CRect(700, 20, 900, 220)));
  CWnd decoy;
  ASSERT_TRUE(decoy.CreateEx(0, "Static", "decoy", WS_CHILD, CRect(0, 0, 10, 10), pDecoyFrame, 0x7F02));
  CDecoyedOptionsBar::s_pDecoy = &decoy;
  const struct {
    const char* name;
    int nDestroyAtType;  // -1: the focus thief destroys it
    const char* offers;
  } cases[] = {
      {"at the offer of the options menu", 10, "10 before 0;"},
      {"at the offer of its bars list", 11, "10 before 0;11 before 0;"},
      {"as the frame takes the focus", -1, "10 before 0;11 before 0;11 after 1;10 after 1;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* pBar = new CDecoyedOptionsBar;
    pBar->m_bAutoDelete = TRUE;
    Dock(*pBar, "Goes", kIdBarProperties);
    pBar->SendMessage(WM_NCPAINT);
    ASSERT_EQ(2, pBar->GetCaptionButtonCount());
    CExtBarNcAreaButton* pButton = pBar->GetCaptionButton(1);
    ASSERT_TRUE(pButton->IsVisible());
    const RECT rcButton = pButton->GetRect();
    const HWND hWndBar = pBar->m_hWnd;
    CFocusThief thief;
    ASSERT_TRUE(thief.CreateEx(0, AfxRegisterWndClass(0), "thief", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame,
                               0x7F01));
    thief.SetFocus();
    ASSERT_EQ(thief.m_hWnd, ::GetFocus());
    if (c.nDestroyAtType < 0) thief.m_hWndToDestroy = hWndBar;
    frame->m_hWndDestroyAtOffer = c.nDestroyAtType < 0 ? NULL : hWndBar;
    frame->m_nDestroyAtType = c.nDestroyAtType;
    frame->m_offers.clear();
    frame->m_pOptionsMenu = nullptr;
    pDecoyFrame->m_offers.clear();
    orvo::test::DeletionWatch watch;
    ASSERT_TRUE(watch.Active());
    const bool bHandled =
        pButton->OnClick(POINT{(rcButton.left + rcButton.right) / 2, (rcButton.top + rcButton.bottom) / 2});
    const bool bTracked = IsMenuTracking();
    if (bTracked) CancelMenuTracking();
    frame->m_hWndDestroyAtOffer = NULL;
    thief.m_hWndToDestroy = NULL;
    EXPECT_FALSE(::IsWindow(hWndBar)) << "the bar stayed";
    EXPECT_EQ(1u, CDecoyedOptionsBar::s_kept.size()) << "the bar's object was not deleted once";
    EXPECT_FALSE(bHandled);
    EXPECT_FALSE(bTracked) << "a menu was shown for the gone bar";
    std::string offers, decoyOffers;
    for (const std::string& o : frame->m_offers) offers += o + ";";
    for (const std::string& o : pDecoyFrame->m_offers) decoyOffers += o + ";";
    EXPECT_EQ(c.offers, offers);
    EXPECT_EQ("", decoyOffers) << "offered to the frame of the window the gone bar's memory names";
    ASSERT_NE(nullptr, frame->m_pOptionsMenu) << "no options menu was offered";
    EXPECT_EQ(1, watch.Deletes(frame->m_pOptionsMenu)) << watch.Describe();
    EXPECT_EQ(0, watch.SecondDeletes()) << watch.Describe();
    thief.DestroyWindow();
    pane.SetFocus();
    CDecoyedOptionsBar::FreeKept();
  }
  CDecoyedOptionsBar::s_pDecoy = nullptr;
  decoy.DestroyWindow();
  pDecoyFrame->DestroyWindow();
}

// A caption button shown everywhere that counts the clicks it is given.
class CCountingButton : public CExtBarNcAreaButton {
 public:
  explicit CCountingButton(CExtControlBar* pBar) : CExtBarNcAreaButton(pBar) {}
  static int s_nClicks;
  bool IsVisible() const override { return true; }
  bool OnClick(const POINT&) override {
    ++s_nClicks;
    return false;
  }
};
int CCountingButton::s_nClicks = 0;

// Close, Options and, after them, a counting button.
class CThreeButtonBar : public COptionsBar {
 public:
  void CreateCaptionButtons() override {
    if (GetCaptionButtonCount() != 0) return;
    COptionsBar::CreateCaptionButtons();
    AddCaptionButton(new CCountingButton(this));
  }
};

// A three-button bar whose memory, once it is deleted, is kept and takes
// the bytes of a decoy bar of the same class (its buttons made, no
// window): whatever still reads the deleted bar's buttons meets the
// decoy's, whose counting button notes a click.
class CDecoyedThreeButtonBar : public CThreeButtonBar {
 public:
  static const CThreeButtonBar* s_pDecoy;
  static std::vector<void*> s_kept;
  static void operator delete(void* p, size_t nSize) {
    if (s_pDecoy != nullptr && nSize >= sizeof(CThreeButtonBar))
      std::memcpy(p, static_cast<const void*>(s_pDecoy), sizeof(CThreeButtonBar));
    s_kept.push_back(p);
  }
  static void FreeKept() {
    for (void* p : s_kept) ::operator delete(p);
    s_kept.clear();
  }
};
const CThreeButtonBar* CDecoyedThreeButtonBar::s_pDecoy = nullptr;
std::vector<void*> CDecoyedThreeButtonBar::s_kept;

// A release over the Options button whose menu's offer destroys the bar
// (deleted with its window): the click ends there, and no caption button
// after it is asked about the click.
TEST_F(BarFixture, AClickThatTakesTheBarAwayAsksNoButtonAfterIt) {
  CThreeButtonBar decoy;
  decoy.CreateCaptionButtons();
  ASSERT_EQ(3, decoy.GetCaptionButtonCount());
  CDecoyedThreeButtonBar::s_pDecoy = &decoy;
  CCountingButton::s_nClicks = 0;
  auto* pBar = new CDecoyedThreeButtonBar;
  pBar->m_bAutoDelete = TRUE;
  Dock(*pBar, "Goes", kIdBarProperties);
  pBar->SendMessage(WM_NCPAINT);
  ASSERT_EQ(3, pBar->GetCaptionButtonCount());
  CExtBarNcAreaButton* pOptions = pBar->GetCaptionButton(1);
  ASSERT_TRUE(pOptions->IsVisible());
  const RECT rcButton = pOptions->GetRect(), rcBar = WindowRect(*pBar);
  const POINT pt{rcBar.left + (rcButton.left + rcButton.right) / 2, rcBar.top + (rcButton.top + rcButton.bottom) / 2};
  const HWND hWndBar = pBar->m_hWnd;
  const LRESULT nHit = pBar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
  ASSERT_NE(HTCLIENT, nHit) << "the Options button does not answer the hit test";
  frame->m_hWndDestroyAtOffer = hWndBar;
  frame->m_nDestroyAtType = 10;
  ::SendMessage(hWndBar, WM_NCLBUTTONUP, static_cast<WPARAM>(nHit), MAKELPARAM(pt.x, pt.y));
  frame->m_hWndDestroyAtOffer = NULL;
  const bool bTracked = IsMenuTracking();
  if (bTracked) CancelMenuTracking();
  EXPECT_FALSE(::IsWindow(hWndBar)) << "the bar stayed";
  EXPECT_EQ(1u, CDecoyedThreeButtonBar::s_kept.size()) << "the bar's object was not deleted once";
  EXPECT_EQ(0, CCountingButton::s_nClicks) << "a button was asked about the click after the bar went";
  EXPECT_FALSE(bTracked);
  CDecoyedThreeButtonBar::FreeKept();
  CDecoyedThreeButtonBar::s_pDecoy = nullptr;
}

// The options button's click: every click clears its hover and pressed
// looks; in context-help mode it counts as handled and does nothing, beside
// the button it is not handled; otherwise the options menu is offered to
// the frame (event 10) with its "Show or Hide Panels" item, whose bars list
// is offered too (event 11), and tracked at the button with the frame
// focused. A frame that takes the options menu over leaves it empty: it is
// not shown and the click is not handled.
TEST_F(BarFixture, TheOptionsButtonsClickOpensTheOptionsMenu) {
  COptionsBar bar;
  Dock(bar, "Properties", kIdBarProperties);
  bar.SendMessage(WM_NCPAINT);
  ASSERT_EQ(2, bar.GetCaptionButtonCount());
  CExtBarNcAreaButton* pButton = bar.GetCaptionButton(1);
  ASSERT_TRUE(pButton->IsVisible());
  const RECT rcButton = pButton->GetRect();
  const POINT ptInside{(rcButton.left + rcButton.right) / 2, (rcButton.top + rcButton.bottom) / 2};
  const POINT ptBeside{rcButton.left - 12, ptInside.y};
  const struct {
    const char* name;
    POINT pt;
    bool bHelpMode;
    int nAnswerType;  // the event the frame takes over; -1 none
    bool bHandled, bTracked;
    const char* offers;
  } cases[] = {
      {"a click on the button", ptInside, false, -1, true, true, "10 before 0;11 before 0;11 after 1;10 after 1;"},
      {"the frame takes the bars list over", ptInside, false, 11, true, true,
       "10 before 0;11 before 0;11 after 0;10 after 1;"},
      {"the frame takes the options menu over", ptInside, false, 10, false, false, "10 before 0;10 after 0;"},
      {"a click beside the button", ptBeside, false, -1, false, false, ""},
      {"in context-help mode", ptInside, true, -1, true, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    frame->m_offers.clear();
    frame->m_nAnswer = c.nAnswerType >= 0 ? 1 : 0;
    frame->m_nAnswerType = c.nAnswerType;
    frame->m_bHelpMode = c.bHelpMode ? TRUE : FALSE;
    pane.SetFocus();
    // Hovered and pressed as the pointer left it.
    pButton->OnHitTest(ptInside);
    pButton->SetState(static_cast<BYTE>(pButton->GetState() | 0x03));
    const bool bHandled = pButton->OnClick(c.pt);
    frame->m_bHelpMode = FALSE;
    frame->m_nAnswer = 0;
    frame->m_nAnswerType = -1;
    EXPECT_EQ(c.bHandled, bHandled);
    EXPECT_EQ(0, pButton->GetState() & 0x03) << "hover and pressed stayed";
    std::string offers;
    for (const std::string& o : frame->m_offers) offers += o + ";";
    EXPECT_EQ(c.offers, offers);
    CExtPopupMenuWnd* pMenu = IsMenuTracking() ? ExtMenuTrackingState().GetTrackedMenu() : nullptr;
    EXPECT_EQ(c.bTracked, pMenu != nullptr);
    if (pMenu != nullptr) {
      ASSERT_GT(pMenu->ItemGetCount(), 0);
      EXPECT_STREQ("&Show or Hide Panels", pMenu->ItemGetText(0));
      EXPECT_EQ(frame->m_hWnd, ::GetFocus()) << "the frame is not focused";
      // The menu drops down from the button: its content below the
      // button's rectangle grown by a pixel, left edges level (a look that
      // joins the two lets the content's edge overlap the button's by one).
      RECT rcButtonScreen = rcButton;
      const RECT rcBar = WindowRect(bar);
      ::OffsetRect(&rcButtonScreen, rcBar.left, rcBar.top);
      ::InflateRect(&rcButtonScreen, 1, 1);
      RECT rcMenu{0, 0, 0, 0};
      ::GetWindowRect(pMenu->m_hWnd, &rcMenu);
      RECT rcContent = pMenu->GetContentRect();
      ::OffsetRect(&rcContent, rcMenu.left, rcMenu.top);
      EXPECT_TRUE(::EqualRect(&rcButtonScreen, &pMenu->GetExcludeRect())) << "the menu keeps another area clear";
      const int nSide = pMenu->GetPlacementSide();
      EXPECT_TRUE(nSide == 0 || nSide == 1) << "joined on side " << nSide;
      const POINT ptWant{rcButtonScreen.left, nSide == 0 ? rcButtonScreen.bottom : rcButtonScreen.bottom - 1};
      EXPECT_EQ(ptWant.x, rcContent.left) << "the button at " << rcButtonScreen.left << "," << rcButtonScreen.top
                                          << "-" << rcButtonScreen.right << "," << rcButtonScreen.bottom;
      EXPECT_EQ(ptWant.y, rcContent.top) << "the button at " << rcButtonScreen.left << "," << rcButtonScreen.top
                                         << "-" << rcButtonScreen.right << "," << rcButtonScreen.bottom;
      CancelMenuTracking();
    }
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  }
}

// A bar destroyed while its Options menu is open closes that menu, which
// is drawn joined to the Options button and paints through it; a menu
// joined to nothing of the bar stays open.
TEST_F(BarFixture, ADestroyedBarClosesTheMenuJoinedToItsOptionsButton) {
  const struct {
    const char* name;
    bool bOptions;  // false: a menu of the frame's, tracked beside the bar
    bool bClosed;
  } cases[] = {
      {"its Options menu", true, true},
      {"another menu", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    COptionsBar bar;
    Dock(bar, "Goes", kIdBarProperties);
    bar.SendMessage(WM_NCPAINT);
    ASSERT_EQ(2, bar.GetCaptionButtonCount());
    CExtBarNcAreaButton* pOptions = bar.GetCaptionButton(1);
    ASSERT_TRUE(pOptions->IsVisible());
    const void* pJoinedTo = nullptr;
    if (c.bOptions) {
      const RECT rc = pOptions->GetRect();
      ASSERT_TRUE(pOptions->OnClick(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}));
      pJoinedTo = pOptions;
    } else {
      auto* pPopup = new CExtPopupMenuWnd;
      ASSERT_TRUE(pPopup->CreatePopupMenu(frame->m_hWnd));
      ASSERT_TRUE(BuildBarsPopupMenu(frame, pPopup, 1, &bar, WM_RBUTTONUP, 0));
      const RECT rcWnd = WindowRect(bar);
      ASSERT_TRUE(pPopup->TrackPopupMenu(CExtPopupMenuWnd::kCustomDraw, rcWnd.right + 40, rcWnd.bottom + 40));
    }
    ASSERT_TRUE(IsMenuTracking()) << "no menu opened";
    ASSERT_EQ(pJoinedTo, ExtMenuTrackingState().GetTrackedMenu()->GetCombinedCookie());
    bar.DestroyWindow();
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    EXPECT_EQ(!c.bClosed, IsMenuTracking()) << "tracked menu joined to " << ExtMenuTrackingState().GetTrackedMenu();
    if (IsMenuTracking()) CancelMenuTracking();
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  }
}

// While a popup menu is open the caption buttons answer no hit and show
// neither their hover nor their pressed look.
TEST_F(BarFixture, CaptionButtonsRestWhileAPopupMenuIsOpen) {
  CExtControlBar bar;
  Dock(bar, "Properties", kIdBarProperties);
  bar.SendMessage(WM_NCPAINT);
  CExtBarNcAreaButton* pClose = bar.GetCaptionButton(0);
  ASSERT_TRUE(pClose != nullptr && pClose->IsVisible());
  const RECT rcClose = pClose->GetRect(), rcWnd = WindowRect(bar);
  const POINT ptClose{(rcClose.left + rcClose.right) / 2, (rcClose.top + rcClose.bottom) / 2};
  const POINT ptScreen{rcWnd.left + ptClose.x, rcWnd.top + ptClose.y};
  // The button's look, painted into a window-sized DIB.
  auto look = [&](BYTE nState) {
    pClose->SetState(nState);
    orvo::test::DibCanvas canvas(rcWnd.right - rcWnd.left, rcWnd.bottom - rcWnd.top);
    CDC dc;
    dc.Attach(canvas.dc());
    pClose->OnPaint(dc);
    dc.Detach();
    std::string pixels;
    for (int y = rcClose.top; y < rcClose.bottom; ++y)
      for (int x = rcClose.left; x < rcClose.right; ++x) pixels += std::to_string(canvas.Color(x, y)) + ",";
    return pixels;
  };
  const std::string plain = look(0), hovered = look(0x01), pressed = look(0x03);
  ASSERT_NE(plain, hovered) << "this look paints no hover";
  ASSERT_NE(plain, pressed) << "this look paints no pressed button";
  EXPECT_NE(HTCLIENT, bar.HitTestNcButtons(ptScreen)) << "no menu open: the button answers";
  pClose->SetState(0);
  auto* pPopup = new CExtPopupMenuWnd;
  ASSERT_TRUE(pPopup->CreatePopupMenu(frame->m_hWnd));
  ASSERT_TRUE(BuildBarsPopupMenu(frame, pPopup, 1, &bar, WM_RBUTTONUP, 0));
  ASSERT_GT(pPopup->ItemGetCount(), 0);
  ASSERT_TRUE(pPopup->TrackPopupMenu(CExtPopupMenuWnd::kCustomDraw, rcWnd.right + 40, rcWnd.bottom + 40));
  ASSERT_TRUE(IsMenuTracking());
  EXPECT_EQ(HTCLIENT, bar.HitTestNcButtons(ptScreen));
  EXPECT_EQ(0, pClose->GetState() & 0x03) << "the hit test lit the button";
  EXPECT_EQ(plain, look(0x01)) << "hovered under the open menu";
  EXPECT_EQ(plain, look(0x03)) << "pressed under the open menu";
  CancelMenuTracking();
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  pClose->SetState(0);
}

TEST(BarCaptionButtons, TheOptionsButtonsTipIsOptions) {
  CExtBarNcAreaButtonMenu button(nullptr);
  TOOLINFO ti = {};
  ti.cbSize = sizeof(ti);
  EXPECT_EQ(-1, button.OnToolHitTest(POINT{0, 0}, &ti)) << "a button without a bar has no tool";
  CExtControlBar bar;
  CExtBarNcAreaButtonMenu barButton(&bar);
  EXPECT_EQ(-1, barButton.OnToolHitTest(POINT{0, 0}, &ti)) << "nor one whose bar has no window";
  EXPECT_FALSE(barButton.IsVisible());
}

TEST_F(BarFixture, ButtonsThatCouldNotBeMadeAreSkipped) {
  CExtControlBar bar;
  bar.AddCaptionButton(nullptr);  // as a failed allocation leaves it
  bar.AddCaptionButton(new CExtBarNcAreaButtonClose(&bar));
  Dock(bar, "Properties", kIdBarProperties);
  bar.SendMessage(WM_NCPAINT);
  ASSERT_EQ(2, bar.GetCaptionButtonCount()) << "the bar made no buttons of its own";
  EXPECT_EQ(nullptr, bar.GetCaptionButton(0));
  CExtBarNcAreaButton* pClose = bar.GetCaptionButton(1);
  EXPECT_TRUE(pClose->IsVisible());
  const RECT rcClose = pClose->GetRect();
  EXPECT_EQ(8, HitAt(bar, (rcClose.left + rcClose.right) / 2, (rcClose.top + rcClose.bottom) / 2));
  EXPECT_EQ(HTCLIENT, HitAt(bar, 2, 2));
}

TEST_F(BarFixture, NoGripperNoCaptionNoButtons) {
  CExtControlBar bar;
  ASSERT_TRUE(bar.CreateBar("Plain", frame, kIdBarProperties, WS_CHILD | WS_VISIBLE | CBRS_TOP));
  bar.EnableDocking(CBRS_ALIGN_ANY);
  frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
  frame->RecalcLayout();
  bar.SendMessage(WM_NCPAINT);
  EXPECT_FALSE(bar.HasGripper());
  EXPECT_TRUE(IsEmptyRc(bar.GetCaptionRect()));
  for (int i = 0; i < bar.GetCaptionButtonCount(); ++i) EXPECT_FALSE(bar.GetCaptionButton(i)->IsVisible()) << i;
}

// Help -------------------------------------------------------------------------------------------------------

// A child that a layout of its parent's children lays out as a bar along
// the top, n pixels high; it notes the reposition-effect query it is sent
// (the mode and whether it stretches) and may ask to be left out.
class CRepositionChild : public CWnd {
 public:
  int nHeight = 0;
  bool bSkip = false;
  std::vector<std::string>* pLog = nullptr;
  std::string name;
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (ExtIsMessage(nMsg, kExtMsgQueryRepositionCalcEffect) && ExtIsOwnPointerMessage(nMsg, wParam, lParam)) {
      auto* pQuery = reinterpret_cast<CExtControlBar::RepositionCalcEffectQuery*>(wParam);
      pLog->push_back(name + " query " + std::to_string(pQuery->nMode) +
                      ((pQuery->nFlags & CExtControlBar::RepositionCalcEffectQuery::kStretch) ? " stretch" : ""));
      if (bSkip) pQuery->nFlags |= CExtControlBar::RepositionCalcEffectQuery::kSkip;
      return 0;
    }
    if (nMsg == WM_SIZEPARENT) {
      pLog->push_back(name + " size");
      auto* pLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
      RECT rc = pLayout->rect;
      rc.bottom = rc.top + nHeight;
      pLayout->rect.top += nHeight;
      pLayout->sizeTotal.cy += nHeight;
      pLayout->sizeTotal.cx = std::max<LONG>(pLayout->sizeTotal.cx, rc.right - rc.left);
      if (pLayout->hDWP != NULL) AfxRepositionWindow(pLayout, m_hWnd, &rc);
      return 0;
    }
    return CWnd::WindowProc(nMsg, wParam, lParam);
  }
};

// The frame layout of a window's children with the reposition-effect
// query: every child but the left-over one is asked first; in a query a
// child that asks to be left out is, and nothing moves (the answer is the
// room left, or the bars' total size without stretching); otherwise every
// bar with an id in the range is laid out, and the left-over window takes
// the room left (less the given borders in the extra mode).
TEST(BarCore, RepositionBarsExAsksEachChildAndMovesNothingInAQuery) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, 0, 0, 300, 200, NULL, nullptr));
  std::vector<std::string> log;
  CRepositionChild a, b, outside;
  CWnd leftOver;
  const struct {
    CRepositionChild* p;
    const char* name;
    UINT nId;
    int nHeight;
    bool bSkip;
  } kChildren[] = {{&a, "A", 101, 20, false}, {&b, "B", 102, 30, true}, {&outside, "C", 400, 40, false}};
  for (const auto& c : kChildren) {
    c.p->name = c.name;
    c.p->nHeight = c.nHeight;
    c.p->bSkip = c.bSkip;
    c.p->pLog = &log;
    ASSERT_TRUE(c.p->Create(AfxRegisterWndClass(0), c.name, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &host, c.nId));
  }
  ASSERT_TRUE(leftOver.Create(AfxRegisterWndClass(0), "pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &host,
                              AFX_IDW_PANE_FIRST));
  // Where a child lies in the host.
  auto in = [&host](CWnd& wnd) {
    CRect rc;
    wnd.GetWindowRect(&rc);
    host.ScreenToClient(&rc);
    return Str(rc);
  };
  auto rects = [&]() { return in(a) + ";" + in(b) + ";" + in(outside) + ";" + in(leftOver); };
  auto sorted = [&log]() {
    std::vector<std::string> out = log;
    std::sort(out.begin(), out.end());
    std::string joined;
    for (const std::string& e : out) joined += e + ";";
    log.clear();
    return joined;
  };
  const std::string before = rects();
  RECT rc{0, 0, 0, 0};
  RepositionBarsEx(&host, 100, 200, AFX_IDW_PANE_FIRST, reposQuery, &rc, nullptr, true);
  EXPECT_EQ("0,20,300,200", Str(rc)) << "the room left by A (B left out)";
  EXPECT_EQ("A query 1 stretch;A size;B query 1 stretch;C query 1 stretch;", sorted());
  EXPECT_EQ(before, rects()) << "a query moved a window";
  RepositionBarsEx(&host, 100, 200, AFX_IDW_PANE_FIRST, reposQuery, &rc, nullptr, false);
  EXPECT_EQ("0,0,300,20", Str(rc)) << "the bars' total size";
  EXPECT_EQ("A query 1;A size;B query 1;C query 1;", sorted());
  EXPECT_EQ(before, rects());
  RepositionBarsEx(&host, 100, 200, AFX_IDW_PANE_FIRST, 0, nullptr, nullptr, true);
  EXPECT_EQ("A query 0 stretch;A size;B query 0 stretch;B size;C query 0 stretch;", sorted());
  EXPECT_EQ("0,0,300,20", in(a));
  EXPECT_EQ("0,20,300,50", in(b)) << "left out only of a query";
  EXPECT_EQ("0,50,300,200", in(leftOver));
  RECT rcBorders{5, 6, 7, 8};
  RepositionBarsEx(&host, 100, 200, AFX_IDW_PANE_FIRST, reposExtra, &rcBorders, nullptr, true);
  sorted();
  EXPECT_EQ("5,56,293,192", in(leftOver)) << "the room left less the borders";
  host.DestroyWindow();
}

TEST_F(BarFixture, HelpHitTestMapsTheBarsAnswer) {
  CProbeBar bar;
  Dock(bar, "Properties", kIdBarProperties);
  const LPARAM lPoint = MAKELPARAM(10, 10);
  struct Case {
    int nAnswer;
    LRESULT expected;
  };
  const Case cases[] = {
      {0x1234, 0x1234 + 0x10000}, {-3, 0}, {-2, -1}, {-1, static_cast<LRESULT>(HID_BASE_CONTROL + kIdBarProperties)}};
  for (const Case& c : cases) {
    bar.m_nHelpAnswer = c.nAnswer;
    EXPECT_EQ(c.expected, bar.SendMessage(WM_HELPHITTEST, 0, lPoint)) << "answer " << c.nAnswer;
  }
}

// The frame's bars --------------------------------------------------------------------------------------------

TEST_F(BarFixture, CollectingTheFramesBarsByMask) {
  CExtControlBar a, b;
  CFixedBar tools;
  Dock(a, "Properties", kIdBarProperties);
  Dock(b, "Output", kIdBarOutput, AFX_IDW_DOCKBAR_LEFT);
  ASSERT_TRUE(tools.CreateBar("Tools", frame, kIdBarFixed, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER));
  tools.EnableDocking(CBRS_ALIGN_ANY);
  frame->DockControlBar(&tools, AFX_IDW_DOCKBAR_TOP);
  frame->RecalcLayout();
  CArray<CExtControlBar*, CExtControlBar*> arr;
  a.CollectFrameBars(false, arr, 0xFFF);
  EXPECT_EQ(3, arr.GetSize());
  a.CollectFrameBars(true, arr, 0xFFF);
  EXPECT_EQ(2, arr.GetSize()) << "without the asking bar";
  a.CollectFrameBars(false, arr, 0x0F8);
  EXPECT_EQ(0, arr.GetSize()) << "no kind bit";
  a.CollectFrameBars(false, arr, 0x508 | 0x4);
  ASSERT_EQ(1, arr.GetSize()) << "visible resizable bars at the top";
  EXPECT_EQ(&a, arr[0]);
  a.CollectFrameBars(false, arr, 0x528 | 0x5);
  EXPECT_EQ(3, arr.GetSize()) << "resizable and fixed bars at the top and left";
  // The bar under a point.
  RECT rcB = WindowRect(b);
  a.CollectFrameBars(false, arr, 0x57F | 0x8000, POINT{rcB.left + 20, rcB.bottom - 20});
  ASSERT_EQ(1, arr.GetSize());
  EXPECT_EQ(&b, arr[0]);
}

TEST_F(BarFixture, TheBarsMenuListsKindsApartAndOffersItselfTwice) {
  CExtControlBar a, b, untitled;
  CFixedBar tools;
  Dock(a, "Properties", kIdBarProperties);
  Dock(b, "Output", kIdBarOutput, AFX_IDW_DOCKBAR_LEFT);
  Dock(untitled, "", kIdBarTasks, AFX_IDW_DOCKBAR_RIGHT);
  ASSERT_TRUE(tools.CreateBar("Tools", frame, kIdBarFixed, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER));
  tools.EnableDocking(CBRS_ALIGN_ANY);
  frame->DockControlBar(&tools, AFX_IDW_DOCKBAR_TOP);
  auto build = [this](CExtControlBar& source) {
    auto* pPopup = new CExtPopupMenuWnd;
    EXPECT_TRUE(pPopup->CreatePopupMenu(frame->m_hWnd));
    EXPECT_TRUE(BuildBarsPopupMenu(frame, pPopup, 1, &source, WM_RBUTTONUP, 0));
    std::string items;
    for (int i = 0; i < pPopup->ItemGetCount(); ++i) {
      const UINT nId = pPopup->ItemGetCmdID(i);
      items += nId == 0 ? std::string("-") : std::string(static_cast<LPCTSTR>(pPopup->ItemGetText(i)));
      items += ";";
    }
    delete pPopup;
    return items;
  };
  EXPECT_EQ("Properties;Output;-;Tools;", build(a)) << "bars without a text are not listed";
  ASSERT_EQ(2u, frame->m_offers.size());
  EXPECT_EQ("1 before 0", frame->m_offers[0]);
  EXPECT_EQ("1 after 4", frame->m_offers[1]);
  frame->m_offers.clear();
  frame->m_nAnswer = 1;
  EXPECT_EQ("", build(a)) << "a frame that takes the event over gets an empty menu";
  ASSERT_EQ(2u, frame->m_offers.size()) << "and the second offer too";
  EXPECT_EQ("1 before 0", frame->m_offers[0]);
  EXPECT_EQ("1 after 0", frame->m_offers[1]);
  // What it puts in loses its doubled separators and a last one, as the
  // list of bars would.
  frame->m_fill = {kIdBarProperties, 0, 0, kIdBarFixed, 0, 0};
  EXPECT_EQ("Properties;-;Tools;", build(a));
  frame->m_fill.clear();
  frame->m_nAnswer = 0;
  // A bar that keeps out of the bars menu is not listed.
  a.ModifyBarFlags(CExtControlBar::kBarInBarsMenu, 0);
  EXPECT_EQ("Output;-;Tools;", build(b));
}

TEST_F(BarFixture, ARightClickOnADockBarOffersItsMenuToTheFrame) {
  CExtControlBar a;
  Dock(a, "Properties", kIdBarProperties);
  CControlBar* pDockBar = frame->GetControlBar(AFX_IDW_DOCKBAR_TOP);
  ASSERT_NE(nullptr, pDockBar);
  RECT rc = WindowRect(*pDockBar);
  pDockBar->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pDockBar->m_hWnd), MAKELPARAM(rc.right - 2, rc.top + 2));
  ASSERT_EQ(2u, frame->m_offers.size());
  EXPECT_EQ("0 before 0", frame->m_offers[0]);
  EXPECT_EQ("0 after 1", frame->m_offers[1]);
  EXPECT_TRUE(IsMenuTracking());
  CancelMenuTracking();
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  EXPECT_FALSE(IsMenuTracking());
}

TEST(BarsMenuRecord, APointWithANegativeCoordinateTakesTheCursor) {
  POINT ptCursor;
  ASSERT_TRUE(::GetCursorPos(&ptCursor));
  CExtControlBar::POPUP_MENU_EVENT_DATA record(1, nullptr, nullptr, POINT{-5, 10}, WM_RBUTTONUP, 0);
  EXPECT_EQ(ptCursor.x, record.m_ptScreen.x);
  EXPECT_EQ(ptCursor.y, record.m_ptScreen.y);
  EXPECT_EQ(nullptr, record.m_pTargetFrame);
  EXPECT_FALSE(record.NotifyTarget(false)) << "no source, no target";
  for (WORD nType : {10, 12, 13, 15}) {
    CExtControlBar::POPUP_MENU_EVENT_DATA r(nType, nullptr, nullptr, POINT{0, 0}, 0, 0);
    EXPECT_FALSE(r.IsBarsMenuEvent()) << nType;
  }
}

// Status line ------------------------------------------------------------------------------------------------

TEST_F(BarFixture, StatusMessagesReachThePaneAndTheFrame) {
  CExtControlBar bar;
  Dock(bar, "Properties", kIdBarProperties);
  char szText[128] = "";
  // Without a command item: WM_SETMESSAGESTRING, whose prompt is the
  // string before the line feed.
  SetBarStatusMessage(&bar, kIdPromptOnly);
  status.SendMessage(WM_GETTEXT, sizeof(szText), reinterpret_cast<LPARAM>(szText));
  EXPECT_STREQ("Ready to dock", szText);
  // With one: its status prompt, straight into the pane.
  CExtCmdItem item(kIdBarProperties);
  item.m_sMenuText = "Properties";
  item.m_sTipStatus = "Shows the properties";
  ASSERT_TRUE(CmdManagerFromHolder()->SetupCommand(CmdProfileNameForWindow(frame->m_hWnd), item, true));
  SetBarStatusMessage(&bar, kIdBarProperties);
  status.SendMessage(WM_GETTEXT, sizeof(szText), reinterpret_cast<LPARAM>(szText));
  EXPECT_STREQ("Shows the properties", szText);
  bar.ShowDragStatusText();
  status.SendMessage(WM_GETTEXT, sizeof(szText), reinterpret_cast<LPARAM>(szText));
  EXPECT_STREQ("Press the Ctrl key to prevent docking", szText);
  CmdManagerFromHolder()->RemoveCommand(CmdProfileNameForWindow(frame->m_hWnd), kIdBarProperties);
}

// The bar's own right-click menu ----------------------------------------------------------------------------

// A release of the right button on a bar offers the frame's bars menu
// (event 1; event 2 over the non-client area) and tracks it, except in a
// resizable bar's client area, for a bar hosted outside a frame and while
// the frame is in context-help mode. A release in the bar moves the focus
// into its content first; one over its non-client area gives it to the
// bar's owner.
TEST_F(BarFixture, ARightClickOnABarOffersTheBarsMenu) {
  CExtControlBar bar;
  Dock(bar, "Properties", kIdBarProperties);
  CListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT, CRect(0, 0, 10, 10), &bar, 0x100));
  CFixedBar fixed;
  DockFixed(fixed);
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, "Static", "host", WS_POPUP, 0, 0, 200, 200, NULL, nullptr));
  CExtControlBar hosted;
  ASSERT_TRUE(hosted.CreateBar("Hosted", &host, kIdBarTasks));
  // The caption's middle in the bar's client coordinates (it lies above
  // the client area).
  RECT rcClient;
  bar.GetClientRect(&rcClient);
  bar.ClientToScreen(&rcClient);
  const RECT rcWnd = WindowRect(bar), rcCaption = bar.GetCaptionRect();
  const POINT ptCaption{rcWnd.left + rcCaption.left + 8 - rcClient.left,
                        rcWnd.top + (rcCaption.top + rcCaption.bottom) / 2 - rcClient.top};
  struct Case {
    const char* name;
    CExtControlBar* pBar;
    UINT nMsg;
    POINT pt;
    bool bHelpMode;
    int nEvent;   // the offers' event type; 0 none
    HWND hFocus;  // where the focus goes; null: it stays on the pane
  };
  const Case cases[] = {
      {"in a resizable bar's client area", &bar, WM_RBUTTONUP, {5, 5}, false, 0, NULL},
      {"on the caption", &bar, WM_RBUTTONUP, ptCaption, false, 1, list.m_hWnd},
      {"over the non-client area", &bar, WM_NCRBUTTONUP, {rcWnd.left + 8, rcWnd.top + 4}, false, 2, frame->m_hWnd},
      {"in a fixed-size bar's client area", &fixed, WM_RBUTTONUP, {2, 2}, false, 1, NULL},
      {"in a bar hosted outside a frame", &hosted, WM_RBUTTONUP, {2, 2}, false, 0, NULL},
      {"while the frame is in context-help mode", &bar, WM_RBUTTONUP, ptCaption, true, 0, NULL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame->m_offers.clear();
    frame->m_bHelpMode = c.bHelpMode ? TRUE : FALSE;
    pane.SetFocus();
    c.pBar->ModifyNcStateFlags(CExtControlBar::kNcFocusInside, 0);
    const WPARAM wParam = c.nMsg == WM_NCRBUTTONUP ? HTCAPTION : 0;
    c.pBar->SendMessage(c.nMsg, wParam, MAKELPARAM(c.pt.x, c.pt.y));
    frame->m_bHelpMode = FALSE;
    const bool bTracked = IsMenuTracking();
    if (bTracked) CancelMenuTracking();
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    if (c.nEvent == 0) {
      EXPECT_TRUE(frame->m_offers.empty()) << frame->m_offers.front();
      EXPECT_FALSE(bTracked);
      EXPECT_EQ(pane.m_hWnd, ::GetFocus());
      continue;
    }
    ASSERT_EQ(2u, frame->m_offers.size());
    EXPECT_EQ(std::to_string(c.nEvent) + " before 0", frame->m_offers[0]);
    EXPECT_EQ(std::to_string(c.nEvent) + " after", frame->m_offers[1].substr(0, 7 + (c.nEvent > 9)));
    EXPECT_TRUE(bTracked) << "no menu tracked";
    if (c.hFocus != NULL) {
      EXPECT_EQ(c.hFocus, ::GetFocus());
    }
    if (c.hFocus == list.m_hWnd) {
      EXPECT_NE(0, bar.GetNcStateFlags() & CExtControlBar::kNcFocusInside);
    }
  }
  hosted.DestroyWindow();
  host.DestroyWindow();
}

// Erasing and printing ------------------------------------------------------------------------------------------

// A bar erases nothing unless asked to; asked, it erases around its child
// windows, never over them.
TEST_F(BarFixture, ABarErasesOnlyWhenAskedAndNeverOverItsChildren) {
  CFreeChildBar bar;
  Dock(bar, "Properties", kIdBarProperties);
  CWnd child;
  ASSERT_TRUE(child.CreateEx(0, "Static", "", WS_CHILD | WS_VISIBLE, 10, 10, 40, 40, bar.m_hWnd, nullptr));
  RECT rcClient;
  bar.GetClientRect(&rcClient);
  ASSERT_GT(rcClient.right, 80);
  ASSERT_GT(rcClient.bottom, 60);
  const COLORREF kPaper = RGB(255, 0, 255), kFace = ::GetSysColor(COLOR_BTNFACE);
  const struct {
    bool bErase;
    POINT pt;
    COLORREF want;
    const char* what;
  } cases[] = {
      {false, {70, 5}, kPaper, "not asked: beside the child"},
      {false, {20, 20}, kPaper, "not asked: over the child"},
      {true, {70, 5}, kFace, "asked: beside the child"},
      {true, {5, 45}, kFace, "asked: below the child"},
      {true, {20, 20}, kPaper, "asked: over the child"},
  };
  for (const auto& c : cases) {
    bar.ModifyBarFlags(CExtControlBar::kBarEraseAroundChildren, c.bErase ? CExtControlBar::kBarEraseAroundChildren : 0);
    orvo::test::DibCanvas canvas(rcClient.right, rcClient.bottom);
    ASSERT_TRUE(canvas.ok());
    canvas.Fill(kPaper);
    const LRESULT lResult = bar.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc()));
    EXPECT_NE(0, lResult) << c.what;
    EXPECT_EQ(c.want, canvas.Color(c.pt.x, c.pt.y)) << c.what;
  }
  child.DestroyWindow();
}

// WM_PRINT and WM_PRINTCLIENT paint what each flag asks for: the
// non-client area as the bar paints it, the client area with its
// background, the child windows where they are; nothing else.
TEST_F(BarFixture, PrintingPaintsWhatEachFlagAsksFor) {
  CFreeChildBar bar;
  Dock(bar, "Properties", kIdBarProperties);
  CColourChild child;
  ASSERT_TRUE(child.CreateEx(0, "Static", "", WS_CHILD | WS_VISIBLE, 10, 10, 40, 40, bar.m_hWnd, nullptr));
  const RECT rcWnd = WindowRect(bar);
  RECT rcClient;
  bar.GetClientRect(&rcClient);
  bar.ClientToScreen(&rcClient);
  const int cx = rcWnd.right - rcWnd.left, cy = rcWnd.bottom - rcWnd.top;
  const POINT ptClient{rcClient.left - rcWnd.left, rcClient.top - rcWnd.top};
  ASSERT_GT(rcClient.right - rcClient.left, 80);
  const COLORREF kPaper = RGB(255, 0, 255);
  // What the bar paints of itself, each part on its own.
  orvo::test::DibCanvas nc(cx, cy), client(rcClient.right - rcClient.left, rcClient.bottom - rcClient.top);
  ASSERT_TRUE(nc.ok() && client.ok());
  {
    CDC dc;
    dc.Attach(nc.dc());
    bar.PaintNcArea(dc);
    dc.Detach();
    dc.Attach(client.dc());
    bar.PaintClientBackground(dc);
    dc.Detach();
  }
  const RECT rcCaption = bar.GetCaptionRect();
  const POINT ptCaption{rcCaption.left + 4, (rcCaption.top + rcCaption.bottom) / 2};
  const POINT ptBackground{70, 5}, ptChild{25, 25};  // client coordinates
  const COLORREF clrCaption = nc.Color(ptCaption.x, ptCaption.y), clrBackground = client.Color(70, 5);
  ASSERT_NE(kPaper, clrCaption);
  ASSERT_NE(kPaper, clrBackground);
  const struct {
    const char* name;
    UINT nMsg;
    LPARAM lFlags;
    COLORREF caption, background, child;  // kPaper: left alone
  } cases[] = {
      {"the non-client area", WM_PRINT, PRF_NONCLIENT, clrCaption, kPaper, kPaper},
      {"the client area", WM_PRINT, PRF_CLIENT, kPaper, clrBackground, CLR_INVALID},
      {"the background asked by WM_PRINTCLIENT", WM_PRINTCLIENT, PRF_ERASEBKGND, kPaper, clrBackground, CLR_INVALID},
      {"the children", WM_PRINT, PRF_CHILDREN, kPaper, kPaper, CColourChild::kColour},
      {"everything", WM_PRINT, PRF_NONCLIENT | PRF_CLIENT | PRF_CHILDREN, clrCaption, clrBackground,
       CColourChild::kColour},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    orvo::test::DibCanvas canvas(cx, cy);
    ASSERT_TRUE(canvas.ok());
    canvas.Fill(kPaper);
    EXPECT_EQ(1, bar.SendMessage(c.nMsg, reinterpret_cast<WPARAM>(canvas.dc()), c.lFlags));
    EXPECT_EQ(c.caption, canvas.Color(ptCaption.x, ptCaption.y)) << "caption";
    EXPECT_EQ(c.background, canvas.Color(ptClient.x + ptBackground.x, ptClient.y + ptBackground.y)) << "background";
    if (c.child != CLR_INVALID) {
      EXPECT_EQ(c.child, canvas.Color(ptClient.x + ptChild.x, ptClient.y + ptChild.y)) << "child";
    }
  }
  child.DestroyWindow();
}

// IsShown ---------------------------------------------------------------------------------------------------

// IsShown makes sure a bar shows: a hidden bar of a frame is shown, one the
// frame hid for a while (temporarily hidden) is not, and a bar hosted
// outside a frame only answers whether its window is visible.
TEST_F(BarFixture, IsShownShowsAHiddenBarUnlessItIsHiddenForAWhile) {
  CExtControlBar bar;
  Dock(bar, "Properties", kIdBarProperties);
  EXPECT_TRUE(bar.IsShown()) << "a shown bar";
  frame->ShowControlBar(&bar, FALSE, FALSE);
  ASSERT_FALSE(bar.IsWindowVisible());
  EXPECT_TRUE(bar.IsShown()) << "a hidden bar";
  EXPECT_TRUE(bar.IsWindowVisible());
  frame->ShowControlBar(&bar, FALSE, FALSE);
  bar.m_nStateFlags |= CControlBar::tempHide;
  EXPECT_FALSE(bar.IsShown()) << "a bar hidden for a while";
  EXPECT_FALSE(bar.IsWindowVisible());
  bar.m_nStateFlags &= ~CControlBar::tempHide;
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, "Static", "host", WS_POPUP, 0, 0, 200, 200, NULL, nullptr));
  CExtControlBar hosted;
  ASSERT_TRUE(hosted.CreateBar("Hosted", &host, kIdBarTasks));
  EXPECT_TRUE(hosted.IsShown());
  hosted.ShowWindow(SW_HIDE);
  EXPECT_FALSE(hosted.IsShown()) << "a hidden bar hosted outside a frame";
  EXPECT_FALSE(hosted.IsWindowVisible());
  hosted.DestroyWindow();
  host.DestroyWindow();
}

// Docking side and state --------------------------------------------------------------------------------------

// Without a dock site a bar answers its side from its style bits (the
// alignment and the border bits); its dock bar id is the floating one.
TEST(BarQueries, ABarWithoutADockSiteAnswersFromItsStyle) {
  const struct {
    DWORD dwStyle;
    const char* want;  // top, bottom, left, right, horizontal, vertical
  } cases[] = {
      {0, "------"},
      {CBRS_ALIGN_TOP, "T---H-"},
      {CBRS_ALIGN_BOTTOM, "-B--H-"},
      {CBRS_ALIGN_LEFT, "--L--V"},
      {CBRS_ALIGN_RIGHT, "---R-V"},
      {CBRS_BORDER_TOP, "TB--H-"},
      {CBRS_BORDER_LEFT, "---R-V"},
      {CBRS_BORDER_RIGHT, "--L--V"},
      {CBRS_BORDER_BOTTOM, "----H-"},
  };
  for (const auto& c : cases) {
    CExtControlBar bar;
    bar.m_dwStyle = c.dwStyle;
    const std::string got = std::string(bar.IsDockedAtTop() ? "T" : "-") + (bar.IsDockedAtBottom() ? "B" : "-") +
                            (bar.IsDockedAtLeft() ? "L" : "-") + (bar.IsDockedAtRight() ? "R" : "-") +
                            (bar.IsDockedHorizontally() ? "H" : "-") + (bar.BarIsDockedVertically() ? "V" : "-");
    EXPECT_EQ(c.want, got) << "style 0x" << std::hex << c.dwStyle;
    EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_FLOAT), bar.GetDockBarId());
    EXPECT_TRUE(bar.IsDocked());
    EXPECT_FALSE(bar.BarIsFloating());
    EXPECT_FALSE(bar.IsSingleBarInFloatingFrame());
  }
}

// With a dock site the side is its dock bar's; a floating bar sits in the
// floating dock bar. Only a visible resizable bar alone in its floating
// frame is that frame's single bar.
TEST_F(BarFixture, TheDockBarTellsTheSideAndTheFloatingFrameItsSingleBar) {
  CExtControlBar bar;
  Dock(bar, "Properties", kIdBarProperties);
  const UINT kSides[] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT};
  for (UINT nSide : kSides) {
    frame->DockControlBar(&bar, nSide);
    frame->RecalcLayout();
    EXPECT_EQ(nSide, bar.GetDockBarId());
    EXPECT_TRUE(bar.IsDocked()) << nSide;
    EXPECT_FALSE(bar.IsSingleBarInFloatingFrame()) << "docked at " << nSide;
  }
  ASSERT_TRUE(bar.FloatBar(POINT{300, 300}));
  frame->RecalcLayout();
  EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_FLOAT), bar.GetDockBarId());
  EXPECT_TRUE(bar.BarIsFloating());
  EXPECT_TRUE(bar.IsSingleBarInFloatingFrame());
  frame->ShowControlBar(&bar, FALSE, FALSE);
  EXPECT_FALSE(bar.IsSingleBarInFloatingFrame()) << "a hidden bar";
  frame->ShowControlBar(&bar, TRUE, FALSE);
  CFixedBar fixed;
  ASSERT_TRUE(fixed.CreateBar("Tools", frame, kIdBarFixed, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER));
  fixed.EnableDocking(CBRS_ALIGN_ANY);
  frame->DockControlBar(&fixed, AFX_IDW_DOCKBAR_TOP);
  ASSERT_TRUE(fixed.FloatBar(POINT{500, 300}));
  EXPECT_TRUE(fixed.BarIsFloating());
  EXPECT_FALSE(fixed.IsSingleBarInFloatingFrame()) << "a fixed-size bar";
}

// The show/hide command of a bar is enabled as its close button is
// allowed; it shows a check mark for a fixed-size bar or when asked to,
// set while the bar's window is visible.
TEST_F(BarFixture, TheShowHideCommandFollowsTheBar) {
  CExtControlBar bar;
  Dock(bar, "Properties", kIdBarProperties);
  CFixedBar fixed;
  DockFixed(fixed);
  const struct {
    const char* name;
    CExtControlBar* pBar;
    bool bShown, bCheckAlways, bLocked;
    int nEnabled, nCheck;  // -1: not set
  } cases[] = {
      {"a shown resizable bar", &bar, true, false, false, 1, -1},
      {"asked for the check mark", &bar, true, true, false, 1, 1},
      {"a hidden bar asked for the check mark", &bar, false, true, false, 1, 0},
      {"a shown fixed-size bar", &fixed, true, false, false, 1, 1},
      {"a hidden fixed-size bar", &fixed, false, false, false, 1, 0},
      {"with the layout locked", &bar, true, false, true, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    frame->ShowControlBar(c.pBar, c.bShown, FALSE);
    ASSERT_TRUE(CExtControlBar::SetLayoutLock(c.bLocked));
    CNotingCmdUI cmdUI;
    c.pBar->UpdateShowHideCmd(&cmdUI, c.bCheckAlways);
    CExtControlBar::SetLayoutLock(false);
    EXPECT_EQ(c.nEnabled, cmdUI.m_nEnabled);
    EXPECT_EQ(c.nCheck, cmdUI.m_nCheck);
  }
}

// A command's prompt from a floating frame, or from the bar floating in
// it, reaches the status line of the frame the bar docks in.
TEST_F(BarFixture, StatusMessagesFromAFloatingFrameReachTheDockSite) {
  CExtControlBar bar;
  Dock(bar, "Properties", kIdBarProperties);
  ASSERT_TRUE(bar.FloatBar(POINT{300, 300}));
  auto* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, bar.GetParentFrame());
  ASSERT_NE(nullptr, pMini);
  for (CWnd* pFrom : {static_cast<CWnd*>(pMini), static_cast<CWnd*>(&bar)}) {
    status.SetWindowText("");
    SetBarStatusMessage(pFrom, kIdPromptOnly);
    char szText[128] = "";
    status.SendMessage(WM_GETTEXT, sizeof(szText), reinterpret_cast<LPARAM>(szText));
    EXPECT_STREQ("Ready to dock", szText) << (pFrom == &bar ? "from the bar" : "from its floating frame");
  }
}

// The "Show or Hide Panels" row is a string of the library's, which the
// executable carries: it is found there also while the application has
// chosen another module for its own resources, and that module stays the
// application's.
TEST_F(BarFixture, TheShowHidePanelsRowIsTheExecutablesStringWhateverTheResourceModule) {
  CExtControlBar bar;
  Dock(bar, "Properties", kIdBarProperties);
  const HINSTANCE hOther = ::GetModuleHandleA("ntdll.dll");
  ASSERT_NE(nullptr, hOther);
  ASSERT_EQ(nullptr, ::FindResourceA(hOther, MAKEINTRESOURCEA(30009 / 16 + 1), RT_STRING))
      << "the other module has strings where the library's are";
  // Never tracked: the caller's, deleted on every way out.
  std::unique_ptr<CExtPopupMenuWnd> pPopup(new CExtPopupMenuWnd);
  ASSERT_TRUE(pPopup->CreatePopupMenu(frame->m_hWnd));
  const HINSTANCE hBefore = AfxGetResourceHandle();
  AfxSetResourceHandle(hOther);
  const bool bAppended = AppendShowHidePanelsMenu(frame, pPopup.get(), 14, &bar, WM_NCLBUTTONDOWN, 0, false);
  const HINSTANCE hAfter = AfxGetResourceHandle();
  AfxSetResourceHandle(hBefore);
  EXPECT_TRUE(bAppended);
  EXPECT_EQ(hOther, hAfter) << "the application's module was not put back";
  ASSERT_GT(pPopup->ItemGetCount(), 0);
  EXPECT_STREQ("&Show or Hide Panels", pPopup->ItemGetText(0));
}

// The caption buttons' tips are strings of the library's too ("Hide",
// "Options"): looked up in the executable while the application has chosen
// another resource module (here a manager that finds them only in the
// executable), and that module stays the application's.
class CExecutableOnlyStrings : public CExtResourceManager {
 public:
  bool LoadString(CString& sText, UINT nID, WORD*, HINSTANCE*) override {
    if (AfxGetResourceHandle() != AfxGetInstanceHandle()) return false;
    sText.Format("string %u of the executable", nID);
    return true;
  }
};

TEST_F(BarFixture, CaptionButtonTipsAreTheExecutablesWhateverTheResourceModule) {
  COptionsBar bar;
  Dock(bar, "Properties", kIdBarProperties);
  bar.SendMessage(WM_NCPAINT);
  ASSERT_EQ(2, bar.GetCaptionButtonCount());
  const HINSTANCE hOther = ::GetModuleHandleA("ntdll.dll");
  ASSERT_NE(nullptr, hOther);
  const struct {
    int nButton;
    const char* text;
  } cases[] = {{0, "string 30048 of the executable"}, {1, "string 30049 of the executable"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CExtBarNcAreaButton* pButton = bar.GetCaptionButton(c.nButton);
    const RECT rc = pButton->GetRect();
    InstallResourceManager(new CExecutableOnlyStrings);
    const HINSTANCE hBefore = AfxGetResourceHandle();
    AfxSetResourceHandle(hOther);
    TOOLINFO ti = {};
    ti.cbSize = sizeof(ti);
    const INT_PTR nTool = pButton->OnToolHitTest(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}, &ti);
    const HINSTANCE hAfter = AfxGetResourceHandle();
    AfxSetResourceHandle(hBefore);
    InstallResourceManager(nullptr);
    EXPECT_EQ(static_cast<INT_PTR>(kIdBarProperties), nTool);
    EXPECT_EQ(hOther, hAfter) << "the application's module was not put back";
    ASSERT_NE(nullptr, ti.lpszText);
    EXPECT_STREQ(c.text, ti.lpszText);
    ::free(ti.lpszText);
  }
}

// A menu tracked for a bar shows its rows' prompts where the bar's own
// prompts go: on the status line of the frame the bar docks in, also while
// it floats, and as the command's status text when the command has one.
TEST_F(BarFixture, AMenuRowsPromptShowsOnTheDockSitesStatusLine) {
  CExtControlBar bar;
  Dock(bar, "Output", kIdBarOutput);
  CExtCmdItem item(kIdBarOutput);
  item.m_sMenuText = "Output";
  item.m_sTipStatus = "Shows what the commands wrote";
  ASSERT_TRUE(CmdManagerFromHolder()->SetupCommand(CmdProfileNameForWindow(frame->m_hWnd), item, true));
  // On every way out: no menu tracked, the command gone.
  struct CleanUp {
    HWND hFrame;
    ~CleanUp() {
      CancelMenuTracking();
      CmdManagerFromHolder()->RemoveCommand(CmdProfileNameForWindow(hFrame), kIdBarOutput);
    }
  } cleanUp{frame->m_hWnd};
  char szIdle[128] = "";
  status.SetWindowText("");
  frame->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
  status.SendMessage(WM_GETTEXT, sizeof(szIdle), reinterpret_cast<LPARAM>(szIdle));
  for (bool bFloating : {false, true}) {
    SCOPED_TRACE(bFloating ? "floating" : "docked");
    if (bFloating) {
      ASSERT_TRUE(bar.FloatBar(POINT{300, 300}));
    }
    status.SetWindowText("");
    CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->CreatePopupMenu(bar.m_hWnd));
    ASSERT_TRUE(pMenu->ItemInsertCommand(kIdBarOutput, -1, "Output"));
    ASSERT_TRUE(pMenu->TrackPopupMenu(kExtTrackNoAnimation, 100, 100));  // the tracking owns it
    pMenu->SelectItem(0, false, true, false);
    char szText[128] = "";
    status.SendMessage(WM_GETTEXT, sizeof(szText), reinterpret_cast<LPARAM>(szText));
    EXPECT_STREQ("Shows what the commands wrote", szText);
    CancelMenuTracking();
    status.SendMessage(WM_GETTEXT, sizeof(szText), reinterpret_cast<LPARAM>(szText));
    EXPECT_STREQ(szIdle, szText) << "the menu's close leaves the idle prompt";
  }
}

// A menu tracked for a bar is in context-help mode while the frame the bar
// docks in is, as the bar itself sees it: not for the application's flag
// alone, nor for the flag of the floating frame the bar lies in.
TEST_F(BarFixture, AMenuForABarIsInHelpModeWhileItsDockSiteIs) {
  CExtControlBar bar;
  Dock(bar, "Properties", kIdBarProperties);
  ASSERT_TRUE(bar.FloatBar(POINT{300, 300}));
  auto* pMini = DYNAMIC_DOWNCAST(CFrameWnd, bar.GetParentFrame());
  ASSERT_NE(nullptr, pMini);
  const struct {
    const char* name;
    BOOL* pFlag;  // the help-mode flag set
    bool bHelpMode;
  } cases[] = {
      {"no flag", nullptr, false},
      {"the dock site's", &frame->m_bHelpMode, true},
      {"the application's", &theApp.m_bHelpMode, false},
      {"the floating frame's", &pMini->m_bHelpMode, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set for the case, cleared (and no menu left tracked) on every way out.
    struct FlagSet {
      BOOL* p;
      explicit FlagSet(BOOL* pFlag) : p(pFlag) {
        if (p != nullptr) *p = TRUE;
      }
      ~FlagSet() {
        CancelMenuTracking();
        if (p != nullptr) *p = FALSE;
      }
    } set(c.pFlag);
    CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->CreatePopupMenu(bar.m_hWnd));
    ASSERT_TRUE(pMenu->ItemInsertCommand(kIdBarProperties, -1, "Properties"));
    ASSERT_TRUE(pMenu->TrackPopupMenu(kExtTrackNoAnimation, 100, 100));  // the tracking owns it
    EXPECT_EQ(c.bHelpMode, (pMenu->GetTrackFlags() & kExtTrackHelpMode) != 0);
  }
}

// In a frame laid out right to left a bar aligned at the left takes its
// room from the right side of the layout, and the other way round.
TEST_F(BarFixture, ARightToLeftFrameSwapsTheLeftAndRightOfItsLayout) {
  CExtControlBar bar;
  Dock(bar, "Properties", kIdBarProperties, AFX_IDW_DOCKBAR_LEFT);
  ASSERT_TRUE(bar.m_dwStyle & CBRS_ALIGN_LEFT);
  const HWND hParent = ::GetParent(bar.m_hWnd);
  const LONG_PTR lExStyle = ::GetWindowLongPtr(hParent, GWL_EXSTYLE);
  for (bool bRtl : {false, true}) {
    ::SetWindowLongPtr(hParent, GWL_EXSTYLE, bRtl ? (lExStyle | WS_EX_LAYOUTRTL) : (lExStyle & ~WS_EX_LAYOUTRTL));
    AFX_SIZEPARENTPARAMS layout = {};
    layout.rect = RECT{0, 0, 400, 300};
    layout.bStretch = TRUE;
    bar.SendMessage(WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    ASSERT_GT(layout.sizeTotal.cx, 0) << "the bar took no room";
    const RECT want = bRtl ? RECT{0, 0, 400 - layout.sizeTotal.cx, 300} : RECT{layout.sizeTotal.cx, 0, 400, 300};
    EXPECT_EQ(Str(want), Str(layout.rect)) << (bRtl ? "right to left" : "left to right");
  }
  ::SetWindowLongPtr(hParent, GWL_EXSTYLE, lExStyle);
}

// Nested containers ---------------------------------------------------------------------------------------------

// A nested container allows what all of its bars allow: one bar refusing
// a permission is enough for the container to refuse it.
TEST_F(BarFixture, ANestedContainerRefusesWhatOneOfItsBarsRefuses) {
  CExtControlBar target;
  CRefusingBar refusing;
  Dock(target, "Properties", kIdBarProperties, AFX_IDW_DOCKBAR_LEFT);
  ASSERT_TRUE(refusing.CreateBar("Output", frame, kIdBarOutput));
  refusing.EnableDocking(CBRS_ALIGN_ANY);
  frame->DockControlBar(&refusing, AFX_IDW_DOCKBAR_BOTTOM);
  frame->RecalcLayout();
  ASSERT_TRUE(refusing.DockBesideBar(50, &target, AFX_IDW_DOCKBAR_TOP));
  frame->RecalcLayout();
  CWnd* pNested = target.m_pDockBar;
  auto* pContainer = pNested != nullptr ? DYNAMIC_DOWNCAST(CExtDynControlBar, pNested->GetParent()) : nullptr;
  ASSERT_NE(nullptr, pContainer) << "no nested container";
  ASSERT_EQ(pNested, refusing.m_pDockBar);
  const char* kNames[] = {"CanResizeRows", "CanResizeBars", "CanStartDragging", "CanToggleFloat",
                          "IsOptionsButtonAllowed", "IsCloseButtonAllowed"};
  auto answers = [pContainer] {
    return std::string(pContainer->CanResizeRows() ? "1" : "0") + (pContainer->CanResizeBars() ? "1" : "0") +
           (pContainer->CanStartDragging() ? "1" : "0") + (pContainer->CanToggleFloat() ? "1" : "0") +
           (pContainer->IsOptionsButtonAllowed() ? "1" : "0") + (pContainer->IsCloseButtonAllowed() ? "1" : "0");
  };
  EXPECT_EQ("111111", answers()) << "every bar allows everything";
  for (unsigned i = 0; i < 6; ++i) {
    refusing.m_nRefused = 1u << i;
    std::string want = "111111";
    want[i] = '0';
    EXPECT_EQ(want, answers()) << "Output refuses " << kNames[i];
  }
  refusing.m_nRefused = 0;
}

// Docking a bar beside another makes a container (auto-deleting) with a
// nested dock bar (auto-deleting) inside. When either window cannot be
// made, the docking fails and leaves both bars where they were; neither
// object is deleted twice (the nested dock bar's failure fails the
// container's WM_CREATE, so both go).
TEST_F(BarFixture, AContainerThatCannotBeMadeLeavesBothBarsAndIsDeletedOnce) {
  CExtControlBar target, other;
  Dock(target, "Properties", kIdBarProperties, AFX_IDW_DOCKBAR_LEFT);
  Dock(other, "Output", kIdBarOutput, AFX_IDW_DOCKBAR_BOTTOM);
  CDockBar* pTargetDock = target.m_pDockBar;
  CDockBar* pOtherDock = other.m_pDockBar;
  ASSERT_NE(nullptr, pTargetDock);
  ASSERT_NE(nullptr, pOtherDock);
  // Docked above the target: a container stacked as a left dock bar is.
  const int nContainerId = AFX_IDW_DOCKBAR_LEFT;
  struct Case {
    const char* name;
    const char* className;
  } const cases[] = {{"the container", "Velmora-ControlBar"}, {"its nested dock bar", "Velmora-DockBar"}};
  for (const Case& c : cases) {
    for (Kind kind : {CreationRefusal::kCreateFails, CreationRefusal::kHookRefuses}) {
      SCOPED_TRACE(std::string(c.name) + ", " + CreationRefusal::KindName(kind));
      DeletionWatch watch;
      ASSERT_TRUE(watch.Active());
      bool bDocked = true;
      {
        CreationRefusal refusal(c.className, kind, nContainerId);
        ASSERT_TRUE(refusal.Active());
        bDocked = other.DockBesideBar(50, &target, AFX_IDW_DOCKBAR_TOP);
        EXPECT_EQ(1, refusal.Refused());
      }
      EXPECT_FALSE(bDocked);
      EXPECT_EQ(0, watch.SecondDeletes()) << watch.Describe();
      EXPECT_EQ(pTargetDock, target.m_pDockBar) << "the target left its dock bar";
      EXPECT_EQ(pOtherDock, other.m_pDockBar) << "the dragged bar left its dock bar";
      EXPECT_TRUE(::IsWindow(target.m_hWnd) && ::IsWindow(other.m_hWnd));
      for (POSITION pos = frame->m_listControlBars.GetHeadPosition(); pos != nullptr;) {
        CObject* p = static_cast<CObject*>(frame->m_listControlBars.GetNext(pos));
        EXPECT_FALSE(p->IsKindOf(RUNTIME_CLASS(CExtDynControlBar))) << "a container stays in the frame's list";
      }
    }
  }
  // With nothing refused the same docking works.
  ASSERT_TRUE(other.DockBesideBar(50, &target, AFX_IDW_DOCKBAR_TOP));
  EXPECT_NE(nullptr, DYNAMIC_DOWNCAST(CExtDynControlBar, target.m_pDockBar->GetParent()));
}

// Leaks ---------------------------------------------------------------------------------------------------------

TEST_F(BarFixture, AThousandCreateDestroyCyclesLeaveTheCountsFlat) {
  ASSERT_TRUE(orvo::test::GdiObjectCount::Install());
  auto cycle = [this]() {
    auto* pBar = new CExtControlBar;
    pBar->m_bAutoDelete = TRUE;
    ASSERT_TRUE(pBar->CreateBar("Cycle", frame, kIdBarProperties));
    pBar->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(pBar, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    pBar->SendMessage(WM_NCPAINT);
    pBar->UpdateWindow();
    pBar->DestroyWindow();  // deletes it
    frame->RecalcLayout();
  };
  const int nBars = CExtControlBar::GetAllBarsCount();
  cycle();  // the first one makes the dock bars and the shared objects
  const auto before = orvo::test::GdiObjectCount::Take();
  for (int i = 0; i < 1000; ++i) cycle();
  const auto after = orvo::test::GdiObjectCount::Take();
  EXPECT_EQ(before, after) << orvo::test::GdiObjectCount::Describe(before);
  EXPECT_EQ(nBars, CExtControlBar::GetAllBarsCount());
  std::printf("after 1000 cycles: %ld objects and %ld windows, as before\n", after.Total(),
              orvo::test::GdiObjectCount::ThreadWindows());
}

}  // namespace
