// The library's dock bars and their rings in a frame under Wine: the window
// class, the empty dock bar's size, rings added on demand in z-order (a
// ring's dock bar that cannot be made left out), entry lists after docking
// into rows and beside whole-row bars, a ring removed and the rings inside
// it renumbered, the right-to-left frame, the release of bars when a dock
// bar goes, a floating dock bar emptied; and the resizes driven by
// messages through the bar's own loop, with the outlines the frame is
// offered.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ExtControlBar.h"
#include "ExtDockBar.h"
#include "ExtDynControlBar.h"
#include "ExtDraggingState.h"
#include "ExtDynDockMarkerWnd.h"
#include "ExtPmDockMarkerLayout.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"
#include "MenuTrackingState.h"
#include "ExtRegisteredMessages.h"
#include "ExtTrackedArea.h"
#include "behind_look.h"
#include "creation_refusal.h"
#include "deletion_watch.h"
#include "dib_canvas.h"
#include "dockrows.h"
#include "test_support.h"
#include "win_test_util.h"

namespace {

class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("DockBarTest") {}
};
CTestApp theApp;

const UINT kFirstBarId = 0xE900 + 0x40;

// A fixed bar of another class than the library's: 120 x 26 across, 26 x 90 upright.
class CPlainBar : public CControlBar {
 public:
  BOOL Create(CWnd* pParent, const char* pszName, UINT nID) {
    m_dwStyle = CBRS_TOP;
    return CWnd::Create(nullptr, pszName, WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 26), pParent, nID);
  }
  CSize CalcFixedLayout(BOOL, BOOL bHorz) override { return bHorz ? CSize(120, 26) : CSize(26, 90); }
  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
};

// A fixed-size library bar that keeps a row to itself, as the menu bar does.
class CWholeRowBar : public CExtControlBar {
 public:
  bool IsFixedMode() const override { return true; }
  bool OccupiesWholeRow() const override { return true; }
  CSize CalcDynamicLayout(int, DWORD nMode) override {
    return (nMode & LM_VERTDOCK) ? CSize(26, 150) : CSize(150, 26);
  }
};

// What a docking move did to the bars that take part in it, in order: each
// size and position change a bar got ("A pos frozen", "A size live") and
// each layout asked of a frame or a bar ("layout").
std::vector<std::string>* g_pMoveLog = nullptr;

void LogMove(const std::string& line) {
  if (g_pMoveLog != nullptr) g_pMoveLog->push_back(line);
}

// A resizable bar that logs its position changes with its layout state,
// and the sizes it is asked for.
class CMoveLogBar : public CExtControlBar {
 public:
  std::string name;
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_WINDOWPOSCHANGED || nMsg == WM_SIZE)
      LogMove(name + (nMsg == WM_SIZE ? " size" : " pos") +
              ((GetTrackFlags() & kTrackLayoutFrozen) != 0 ? " frozen" : " live"));
    return CExtControlBar::WindowProc(nMsg, wParam, lParam);
  }
  CSize CalcDynamicLayout(int nLength, DWORD nMode) override {
    LogMove("layout");
    return CExtControlBar::CalcDynamicLayout(nLength, nMode);
  }
};

// The frame logs every outline it is offered, then lets the library draw it.
class CRingFrame : public CFrameWnd {
 public:
  std::vector<TrackedAreaRecord> tracked;
  void RecalcLayout(BOOL bNotify = TRUE) override {
    LogMove("layout");
    CFrameWnd::RecalcLayout(bNotify);
  }
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (ExtIsMessage(nMsg, kExtMsgDrawTrackedArea) && ExtIsOwnPointerMessage(nMsg, wParam, lParam)) {
      tracked.push_back(*reinterpret_cast<TrackedAreaRecord*>(wParam));
      return 0;
    }
    return CFrameWnd::WindowProc(nMsg, wParam, lParam);
  }
};

// Dispatches what the thread's queue holds now (what the calls before
// posted), without waiting for more.
void DispatchQueued() {
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

// Dispatches the thread's messages until the condition holds; false when it
// did not within the bound (times the machine's speed factor).
bool DispatchUntil(const std::function<bool()>& done) { return orvo::test::PumpMessagesUntil(done, 5000); }

std::string Str(const RECT& r) {
  return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + "}";
}

struct DockBarFixture : ::testing::Test {
  CRingFrame* frame = nullptr;
  CWnd pane;
  std::map<void*, std::string> names;
  std::vector<CControlBar*> bars;  // deleted in TearDown (their windows go with the frame)

  void MakeFrame(DWORD dwExStyle = 0) {
    frame = new CRingFrame;
    ASSERT_TRUE(frame->CreateEx(dwExStyle, nullptr, "Dock bar test", WS_POPUP | WS_CLIPCHILDREN,
                                CRect(20, 20, 620, 470), nullptr, 0));
    ASSERT_TRUE(CExtControlBar::FrameEnableDocking(frame, CBRS_ALIGN_ANY, false));
    ASSERT_TRUE(pane.Create(nullptr, "pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), frame, AFX_IDW_PANE_FIRST));
    theApp.m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOWNOACTIVATE);
  }
  void SetUp() override { MakeFrame(); }
  void TearDown() override {
    theApp.m_pMainWnd = nullptr;
    if (frame != nullptr && ::IsWindow(frame->m_hWnd)) frame->DestroyWindow();
    for (CControlBar* p : bars) delete p;
    orvo::test::TakeQuit();
  }

  CPlainBar* Plain(const char* name) {
    CPlainBar* p = new CPlainBar;
    p->m_bAutoDelete = FALSE;
    EXPECT_TRUE(p->Create(frame, name, kFirstBarId + static_cast<UINT>(bars.size())));
    bars.push_back(p);
    names[p] = name;
    return p;
  }
  CExtControlBar* Resizable(const char* name) {
    CExtControlBar* p = new CExtControlBar;
    p->SetOwnerManagedLifetime(true);
    EXPECT_TRUE(p->CreateBar(name, frame, kFirstBarId + static_cast<UINT>(bars.size())));
    bars.push_back(p);
    names[p] = name;
    return p;
  }
  CWholeRowBar* WholeRow(const char* name) {
    CWholeRowBar* p = new CWholeRowBar;
    p->SetOwnerManagedLifetime(true);
    p->ModifyBarFlags(0, CExtControlBar::kBarFixedSize);
    EXPECT_TRUE(p->CreateBar(name, frame, kFirstBarId + static_cast<UINT>(bars.size())));
    bars.push_back(p);
    names[p] = name;
    return p;
  }
  CExtDockBar* Ring(UINT nRing, UINT nSide, bool bCreate = true) {
    return CExtDockBar::FindRingDockBar(frame, nRing, nSide, bCreate);
  }
  // Ring 1 at the top: a row with `before`, then a row with a and b.
  void RowAboveTwoBars(CControlBar* before, CExtControlBar* a, CExtControlBar* b) {
    CExtDockBar* top = Ring(1, AFX_IDW_DOCKBAR_TOP);
    top->DockControlBar(before);
    top->InsertBarAsRow(before, a, false);
    frame->RecalcLayout();
    CRect rc = ScreenRect(*a);
    rc.OffsetRect(rc.Width() + 5, 0);
    top->DockControlBar(b, &rc);
    frame->RecalcLayout();
  }
  std::string Rows(CDockBar* pDock) {
    return orvo_afx::DockRowsDump(pDock->m_arrBars, [this](void* p) {
      auto it = names.find(p);
      return it != names.end() ? it->second : std::string("?");
    });
  }
  // The frame's ring dock bars in z-order: "T0 T1 B0 ..."
  std::string ZOrder() {
    static const std::map<UINT, char> kSides = {{AFX_IDW_DOCKBAR_TOP, 'T'}, {AFX_IDW_DOCKBAR_BOTTOM, 'B'},
                                                {AFX_IDW_DOCKBAR_LEFT, 'L'}, {AFX_IDW_DOCKBAR_RIGHT, 'R'}};
    std::string out;
    for (HWND h = ::GetWindow(frame->m_hWnd, GW_CHILD); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT)) {
      CExtDockBar* p = DYNAMIC_DOWNCAST(CExtDockBar, CWnd::FromHandlePermanent(h));
      if (p == nullptr) continue;
      out += std::string(out.empty() ? "" : " ") + kSides.at(static_cast<UINT>(p->GetDlgCtrlID())) +
             std::to_string(p->GetRingNo());
    }
    return out;
  }
  CRect InFrame(CWnd& wnd) {
    CRect r;
    wnd.GetWindowRect(&r);
    ::MapWindowPoints(NULL, frame->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    r.NormalizeRect();
    return r;
  }
  CRect ScreenRect(CWnd& wnd) {
    CRect r;
    wnd.GetWindowRect(&r);
    return r;
  }
};

TEST_F(DockBarFixture, TheFramesDockBarsAreTheLibrarysInTheirOwnWindowClass) {
  for (UINT nSide : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT}) {
    CExtDockBar* pDock = DYNAMIC_DOWNCAST(CExtDockBar, frame->GetControlBar(nSide));
    ASSERT_NE(pDock, nullptr) << nSide;
    EXPECT_TRUE(pDock->IsKindOf(RUNTIME_CLASS(CExtDockOuterBar))) << nSide;
    EXPECT_EQ(pDock->GetRingNo(), 0u);
    char cls[64] = {};
    ::GetClassNameA(pDock->m_hWnd, cls, sizeof(cls));
    EXPECT_STREQ(cls, "Velmora-DockBar");
    EXPECT_EQ(::GetClassLongPtrA(pDock->m_hWnd, GCL_STYLE), static_cast<ULONG_PTR>(CS_DBLCLKS | CS_GLOBALCLASS));
  }
}

// A dock bar is never mirrored: in a right-to-left frame, whose children
// take its mirrored layout when they are made, the outer dock bars and the
// dock bars of a ring made later lose it (the frame's own style tells them
// which side is which).
TEST_F(DockBarFixture, ADockBarInAMirroredFrameIsNotMirrored) {
  frame->DestroyWindow();
  MakeFrame(WS_EX_LAYOUTRTL);
  CWnd probe;
  ASSERT_TRUE(probe.Create(nullptr, "probe", WS_CHILD, CRect(0, 0, 10, 10), frame, 0xE9F0));
  ASSERT_NE(0u, probe.GetExStyle() & WS_EX_LAYOUTRTL) << "this frame's children are not mirrored: nothing to check";
  Ring(1, AFX_IDW_DOCKBAR_LEFT);
  for (UINT nRing : {0u, 1u}) {
    for (UINT nSide : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT}) {
      CExtDockBar* pDock = Ring(nRing, nSide, false);
      ASSERT_NE(pDock, nullptr) << nRing << " " << nSide;
      EXPECT_EQ(0u, pDock->GetExStyle() & 0x00402000) << "ring " << nRing << ", side " << nSide;
    }
  }
  probe.DestroyWindow();
}

TEST_F(DockBarFixture, AnEmptyDockBarTakesNoRoomAndGrowsOnlyWhereItsSizeIsNotZero) {
  CExtDockBar* top = Ring(0, AFX_IDW_DOCKBAR_TOP);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->CalcFixedLayout(TRUE, TRUE), CSize(32767, 0));
  EXPECT_EQ(top->CalcFixedLayout(FALSE, TRUE), CSize(0, 0));
  CExtDockBar* left = Ring(0, AFX_IDW_DOCKBAR_LEFT);
  EXPECT_EQ(left->CalcFixedLayout(TRUE, FALSE), CSize(0, 32767));
  frame->RecalcLayout();
  EXPECT_EQ(InFrame(pane), CRect(0, 0, 600, 450));
  // A new ring's dock bar starts as a line on its side's edge.
  CExtDockBar* bottom1 = Ring(1, AFX_IDW_DOCKBAR_BOTTOM);
  EXPECT_EQ(InFrame(*bottom1).Height(), 0);
}

TEST_F(DockBarFixture, RingsAreAddedOnDemandRightAfterTheRingOutsideThem) {
  EXPECT_EQ(ZOrder(), "T0 B0 L0 R0");
  EXPECT_EQ(Ring(2, AFX_IDW_DOCKBAR_LEFT, false), nullptr);
  CExtDockBar* l3 = Ring(3, AFX_IDW_DOCKBAR_LEFT);
  ASSERT_NE(l3, nullptr);
  EXPECT_EQ(l3->GetRingNo(), 3u);
  EXPECT_EQ(ZOrder(), "T0 T1 T2 T3 B0 B1 B2 B3 L0 L1 L2 L3 R0 R1 R2 R3");
  CExtDockBar* l0 = Ring(0, AFX_IDW_DOCKBAR_LEFT);
  EXPECT_EQ(l0->GetInnermostDockBar(), l3);
  EXPECT_EQ(l3->GetRingDockBar(1), Ring(1, AFX_IDW_DOCKBAR_LEFT));
  EXPECT_EQ(l3->GetSideDockBar(AFX_IDW_DOCKBAR_RIGHT, false), Ring(3, AFX_IDW_DOCKBAR_RIGHT));
  EXPECT_EQ(l0->m_pInnerNeighbour->m_pOuterNeighbour, l0);
  // Opening ring 1 while every ring is empty changes nothing.
  CExtDockBar::InsertRing(frame, 1);
  EXPECT_EQ(ZOrder(), "T0 T1 T2 T3 B0 B1 B2 B3 L0 L1 L2 L3 R0 R1 R2 R3");
}

// A ring's dock bar that cannot be made (auto-deleting, so gone once its
// creation failed) is left out of the ring and deleted once; the other
// sides get theirs.
TEST_F(DockBarFixture, ARingsDockBarThatCannotBeMadeIsLeftOutAndDeletedOnce) {
  for (auto kind : {orvo::test::CreationRefusal::kCreateFails, orvo::test::CreationRefusal::kHookRefuses}) {
    SCOPED_TRACE(orvo::test::CreationRefusal::KindName(kind));
    ASSERT_EQ(ZOrder(), "T0 B0 L0 R0");
    orvo::test::DeletionWatch watch;
    ASSERT_TRUE(watch.Active());
    UINT nRing = 0;
    {
      orvo::test::CreationRefusal refusal(CExtDockBar::kClassName, kind, AFX_IDW_DOCKBAR_LEFT);
      ASSERT_TRUE(refusal.Active());
      nRing = CExtDockBar::AddInnermostRing(frame);
      EXPECT_EQ(1, refusal.Refused());
    }
    EXPECT_EQ(1u, nRing);
    EXPECT_EQ(0, watch.SecondDeletes()) << watch.Describe();
    EXPECT_EQ(ZOrder(), "T0 T1 B0 B1 L0 R0 R1");
    EXPECT_EQ(Ring(1, AFX_IDW_DOCKBAR_LEFT, false), nullptr);
    frame->DestroyWindow();
    MakeFrame();
  }
}

TEST_F(DockBarFixture, EntryListsAfterDockingIntoRows) {
  CPlainBar* a = Plain("A");
  CPlainBar* b = Plain("B");
  CPlainBar* c = Plain("C");
  CPlainBar* d = Plain("D");
  CPlainBar* e = Plain("E");
  CExtDockBar* top = Ring(1, AFX_IDW_DOCKBAR_TOP);
  top->DockControlBar(a);
  frame->RecalcLayout();
  EXPECT_EQ(Rows(top), "[A]");
  EXPECT_EQ(a->m_pDockBar, top);
  EXPECT_EQ(a->GetParent(), top);
  EXPECT_EQ(a->m_dwStyle & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY), static_cast<DWORD>(CBRS_ALIGN_TOP | CBRS_BORDER_ANY));
  // Beside A: a rectangle right of it in its row.
  CRect rc = ScreenRect(*a);
  rc.OffsetRect(rc.Width() + 10, 0);
  top->DockControlBar(b, &rc);
  frame->RecalcLayout();
  EXPECT_EQ(Rows(top), "[A B]");
  // Below the row: a row of its own.
  rc = ScreenRect(*a);
  rc.OffsetRect(0, rc.Height() + 10);
  top->DockControlBar(c, &rc);
  frame->RecalcLayout();
  EXPECT_EQ(Rows(top), "[A B] [C]");
  // D and E dock by the framework's dock context too, which remembers the
  // side each went to last.
  d->EnableDocking(CBRS_ALIGN_ANY);
  e->EnableDocking(CBRS_ALIGN_ANY);
  ASSERT_NE(nullptr, d->m_pDockContext);
  ASSERT_NE(nullptr, e->m_pDockContext);
  top->InsertBarAsRow(a, d, true);
  EXPECT_EQ(Rows(top), "[D] [A B] [C]");
  EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_TOP), d->m_pDockContext->m_uMRUDockID);
  top->InsertBarAsRow(c, e, false);
  EXPECT_EQ(Rows(top), "[D] [A B] [C] [E]");
  EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_TOP), e->m_pDockContext->m_uMRUDockID);
  // The bottom dock bar's far edge row is its first row.
  CExtDockBar* bottom = Ring(1, AFX_IDW_DOCKBAR_BOTTOM);
  bottom->InsertBarAsEdgeRow(d, true);
  bottom->InsertBarAsEdgeRow(e, true);
  EXPECT_EQ(Rows(bottom), "[E] [D]");
  EXPECT_EQ(Rows(top), "[A B] [C]") << "the bars left their old rows, emptied rows went";
  EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_BOTTOM), d->m_pDockContext->m_uMRUDockID);
  EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_BOTTOM), e->m_pDockContext->m_uMRUDockID);
  top->InsertBarAsEdgeRow(e, true);
  EXPECT_EQ(Rows(top), "[A B] [C] [E]") << "the top dock bar's far row is its last";
  EXPECT_EQ(static_cast<UINT>(AFX_IDW_DOCKBAR_TOP), e->m_pDockContext->m_uMRUDockID);
  // Removing the only bar of a row takes its null too.
  EXPECT_EQ(top->RemoveBarEntry(c, -1, 0, true), a->m_pDockContext != nullptr ? 1 : 0);
  EXPECT_EQ(Rows(top), "[A B] [E]");
  frame->RecalcLayout();
  EXPECT_EQ(InFrame(*a).top, InFrame(*b).top) << Str(InFrame(*a)) << Str(InFrame(*b));
}

// The first bar of a row: any bar before it in its row makes it none; asked
// about resizable bars only, a fixed bar or one of another class anywhere
// before it in its dock bar does too.
TEST_F(DockBarFixture, TheFirstBarOfARowAndTheBarsBeforeItInItsDockBar) {
  CPlainBar* t = Plain("T");
  CExtControlBar* a = Resizable("A");
  CExtControlBar* b = Resizable("B");
  RowAboveTwoBars(t, a, b);
  ASSERT_EQ("[T] [A B]", Rows(Ring(1, AFX_IDW_DOCKBAR_TOP)));
  EXPECT_TRUE(a->IsFirstInRow(false));
  EXPECT_FALSE(a->IsFirstInRow(true)) << "T stands before A in the dock bar";
  EXPECT_FALSE(b->IsFirstInRow(false));
  EXPECT_FALSE(b->IsFirstInRow(true));
  frame->ShowControlBar(t, FALSE, FALSE);
  EXPECT_TRUE(a->IsFirstInRow(true)) << "a hidden bar stands before nothing";
}

// The leading splitter of a resizable bar does not resize while a bar of
// another class or a fixed-size one stands before it anywhere in its dock
// bar, a row above included (as a toolbar row above two resizable bars);
// hidden, or after it, that bar does not count. Where the hit test shows
// the arrow a press and drag moves no length either.
TEST_F(DockBarFixture, ABarBeforeInTheDockBarStopsTheLeadingSplitter) {
  for (const char* kind : {"T", "W"}) {
    SCOPED_TRACE(kind == std::string("T") ? "a bar of another class" : "a fixed-size library bar");
    if (kind != std::string("T")) {
      frame->DestroyWindow();
      MakeFrame();
    }
    CControlBar* before = kind == std::string("T") ? static_cast<CControlBar*>(Plain(kind)) : WholeRow(kind);
    CExtControlBar* a = Resizable("A");
    CExtControlBar* b = Resizable("B");
    CExtDockBar* top = Ring(1, AFX_IDW_DOCKBAR_TOP);
    RowAboveTwoBars(before, a, b);
    ASSERT_EQ("[" + std::string(kind) + "] [A B]", Rows(top));
    const auto leadingHit = [&] {
      const RECT rcLead = b->GetLeadingSplitterRect();
      const CRect rcWnd = ScreenRect(*b);
      EXPECT_LT(rcLead.left, rcLead.right) << "B has no leading splitter";
      const POINT pt{rcWnd.left + (rcLead.left + rcLead.right) / 2, rcWnd.top + (rcLead.top + rcLead.bottom) / 2};
      return b->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    };
    // A press on B's leading splitter with the hit test's code, the pointer
    // then 30 pixels to the left and let go there (queued before the press,
    // so that a resize loop, if one starts, meets them): the lengths of A
    // and B, and the outlines the frame was offered.
    const auto pressAndDrag = [&] {
      const RECT rcLead = b->GetLeadingSplitterRect();
      const CRect rcWnd = ScreenRect(*b);
      const POINT pt{rcWnd.left + (rcLead.left + rcLead.right) / 2, rcWnd.top + (rcLead.top + rcLead.bottom) / 2};
      const WPARAM nHit = static_cast<WPARAM>(b->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)));
      const LONG la = a->GetSizeHorzDocked().cx, lb = b->GetSizeHorzDocked().cx;
      frame->tracked.clear();
      ::SetCursorPos(pt.x - 30, pt.y);
      POINT ptClient{pt.x - 30, pt.y};
      ::ScreenToClient(b->m_hWnd, &ptClient);
      b->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ptClient.x, ptClient.y));
      b->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(ptClient.x, ptClient.y));
      b->SendMessage(WM_NCLBUTTONDOWN, nHit, MAKELPARAM(pt.x, pt.y));
      DispatchQueued();
      return "A " + std::to_string(a->GetSizeHorzDocked().cx - la) + ", B " +
             std::to_string(b->GetSizeHorzDocked().cx - lb) + ", " + std::to_string(frame->tracked.size()) +
             " outlines";
    };
    EXPECT_EQ(HTNOWHERE, leadingHit()) << "the bar in the row above";
    EXPECT_EQ("A 0, B 0, 0 outlines", pressAndDrag()) << "the bar in the row above";
    frame->ShowControlBar(before, FALSE, FALSE);
    EXPECT_EQ(HTLEFT, leadingHit()) << "the bar above is hidden";
    EXPECT_EQ("A -30, B 30, 4 outlines", pressAndDrag()) << "the bar above is hidden";
    frame->ShowControlBar(before, TRUE, FALSE);
    top->InsertBarAsRow(a, before, false);
    frame->RecalcLayout();
    ASSERT_EQ("[A B] [" + std::string(kind) + "]", Rows(top));
    EXPECT_EQ(HTLEFT, leadingHit()) << "the bar in the row below";
  }
}

TEST_F(DockBarFixture, AWholeRowBarDockedBetweenTwoBarsSplitsTheRow) {
  CPlainBar* a = Plain("A");
  CPlainBar* b = Plain("B");
  CWholeRowBar* w = WholeRow("W");
  CExtDockBar* top = Ring(1, AFX_IDW_DOCKBAR_TOP);
  top->DockControlBar(a);
  frame->RecalcLayout();
  CRect rc = ScreenRect(*a);
  rc.OffsetRect(rc.Width() + 100, 0);
  top->DockControlBar(b, &rc);
  frame->RecalcLayout();
  ASSERT_EQ(Rows(top), "[A B]");
  rc = ScreenRect(*a);
  rc.OffsetRect(rc.Width() + 20, 0);
  top->DockControlBar(w, &rc);
  EXPECT_EQ(Rows(top), "[A] [W] [B]");
  // A bar dropped beside a whole-row bar starts a row of its own.
  CPlainBar* c = Plain("C");
  rc = ScreenRect(*w);
  rc.OffsetRect(5, 0);
  top->DockControlBar(c, &rc);
  EXPECT_EQ(Rows(top).find("W C"), std::string::npos) << Rows(top);
}

TEST_F(DockBarFixture, AfterRingTwoEmptiesRingThreeBecomesRingTwo) {
  CPlainBar* a = Plain("A");
  CPlainBar* b = Plain("B");
  CPlainBar* c = Plain("C");
  Ring(1, AFX_IDW_DOCKBAR_LEFT)->DockControlBar(a);
  Ring(2, AFX_IDW_DOCKBAR_LEFT)->DockControlBar(b);
  CExtDockBar* l3 = Ring(3, AFX_IDW_DOCKBAR_LEFT);
  l3->DockControlBar(c);
  frame->RecalcLayout();
  EXPECT_EQ(ZOrder(), "T0 T1 T2 T3 B0 B1 B2 B3 L0 L1 L2 L3 R0 R1 R2 R3");
  // B leaves ring 2 for ring 1.
  CRect rc = ScreenRect(*a);
  rc.OffsetRect(0, rc.Height() + 10);
  Ring(1, AFX_IDW_DOCKBAR_LEFT)->DockControlBar(b, &rc);
  EXPECT_EQ(Rows(Ring(2, AFX_IDW_DOCKBAR_LEFT, false)), "");
  CExtDockBar::RemoveEmptyRings(frame);
  EXPECT_EQ(ZOrder(), "T0 T1 T2 B0 B1 B2 L0 L1 L2 R0 R1 R2");
  EXPECT_EQ(l3->GetRingNo(), 2u) << "the same dock bar, renumbered";
  EXPECT_EQ(Ring(2, AFX_IDW_DOCKBAR_LEFT, false), l3);
  EXPECT_EQ(Ring(1, AFX_IDW_DOCKBAR_LEFT, false)->m_pInnerNeighbour, l3);
  EXPECT_EQ(Rows(l3), "[C]");
  frame->RecalcLayout();
  EXPECT_LT(InFrame(*a).right, InFrame(*c).left + 1) << "ring 2 lies inside ring 1";
}

TEST_F(DockBarFixture, ReleasingTheBarsGivesThemBackToTheFrame) {
  CPlainBar* a = Plain("A");
  CPlainBar* b = Plain("B");
  CExtDockBar* r1 = Ring(1, AFX_IDW_DOCKBAR_RIGHT);
  CExtDockBar* r2 = Ring(2, AFX_IDW_DOCKBAR_RIGHT);
  r1->DockControlBar(a);
  r1->DockControlBar(b);
  ASSERT_EQ(Rows(r1), "[A] [B]");
  r1->DetachAndDestroy();
  EXPECT_EQ(a->GetParent(), frame);
  EXPECT_EQ(b->GetParent(), frame);
  EXPECT_EQ(a->m_pDockBar, nullptr);
  EXPECT_EQ(b->m_pDockBar, nullptr);
  EXPECT_TRUE(::IsWindow(a->m_hWnd));
  CExtDockBar* r0 = Ring(0, AFX_IDW_DOCKBAR_RIGHT);
  EXPECT_EQ(r0->m_pInnerNeighbour, r2) << "the neighbours are linked to each other";
  EXPECT_EQ(r2->m_pOuterNeighbour, r0);
}

TEST_F(DockBarFixture, AFloatingDockBarHidesItsFrameThenDestroysIt) {
  CMiniFrameWnd* mini = new CMiniFrameWnd;
  ASSERT_TRUE(mini->CreateEx(WS_EX_TOOLWINDOW, nullptr, "float", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                             CRect(700, 100, 900, 200), frame, 0));
  CExtDockBar* pFloat = new CExtDockBar(0);
  pFloat->m_bFloating = TRUE;
  pFloat->m_bAutoDelete = TRUE;
  ASSERT_TRUE(pFloat->Create(mini, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_FLOAT));
  CPlainBar* a = Plain("A");
  CPlainBar* b = Plain("B");
  pFloat->DockControlBar(a);
  pFloat->DockControlBar(b);
  a->m_pDockContext = new CDockContext(a);
  b->m_pDockContext = new CDockContext(b);
  b->ShowWindow(SW_HIDE);
  const HWND hWndMini = mini->m_hWnd;
  pFloat->RemoveBarEntry(a, -1, 0, false);
  a->SetParent(frame);
  EXPECT_TRUE(::IsWindow(hWndMini));
  EXPECT_FALSE(::IsWindowVisible(hWndMini)) << "a hidden bar is still docked: hidden";
  b->SetParent(frame);  // out of the frame before it goes
  pFloat->RemoveBarEntry(b, -1, 0, false);
  EXPECT_FALSE(::IsWindow(hWndMini)) << "no bar left: destroyed";
}

TEST_F(DockBarFixture, UnderARightToLeftFrameTheLeftDockBarTakesTheRightEdge) {
  frame->DestroyWindow();
  MakeFrame(WS_EX_LAYOUTRTL);
  CPlainBar* a = Plain("A");
  CExtDockBar* left = Ring(0, AFX_IDW_DOCKBAR_LEFT);
  left->DockControlBar(a);
  frame->RecalcLayout();
  // Client coordinates of a mirrored frame run from its right edge: the
  // left dock bar takes its room at the right end of them, which the
  // screen shows at the frame's left edge.
  CRect rcClient;
  frame->GetClientRect(&rcClient);
  CRect rcDock;
  left->GetWindowRect(&rcDock);
  CRect rcFrame;
  frame->GetWindowRect(&rcFrame);
  EXPECT_EQ(rcDock.left, rcFrame.left) << Str(rcDock) << " in " << Str(rcFrame);
  EXPECT_EQ(rcDock.Width(), 26);
  // Its edge for the next ring lies at the dock bar's inner side on the screen.
  EXPECT_EQ(left->m_rcSideEdge.left, rcDock.right) << Str(left->m_rcSideEdge);
}

// Drives a modal resize loop from inside: the first step is posted before
// the loop starts, and each step, when the loop pumps it, moves the cursor
// or sends the bar what the mouse would, and then posts the next one (so
// that what a step posts comes before the next step).
class CScriptWnd : public CWnd {
 public:
  std::vector<std::function<void()>> steps;
  bool Create() { return CreateEx(0, AfxRegisterWndClass(0), "script", WS_POPUP, CRect(0, 0, 1, 1), NULL, 0) != FALSE; }
  void PostAll() {
    behind.reset();
    PostMessage(WM_APP + 1, 0, 0);
  }
  // A step that queues what fn queues right after the loop's look at a
  // timer's message (behind_look.h); the next step comes once the loop
  // has handed that message on.
  std::function<void()> BehindTimerLook(std::function<void()> fn) {
    return [this, fn]() {
      const WPARAM nNext = m_nStep + 1;
      m_bHeld = true;
      behind = std::make_unique<orvo::test::BehindTimerLook>(fn, [this, nNext]() {
        m_bHeld = false;
        if (nNext < steps.size()) PostMessage(WM_APP + 1, nNext, 0);
      });
    };
  }
  std::unique_ptr<orvo::test::BehindTimerLook> behind;
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_APP + 1 && wParam < steps.size()) {
      const HWND hWnd = m_hWnd;
      m_nStep = wParam;
      m_bHeld = false;
      steps[wParam]();
      if (::IsWindow(hWnd) && !m_bHeld && wParam + 1 < steps.size()) ::PostMessage(hWnd, WM_APP + 1, wParam + 1, 0);
      return 0;
    }
    return CWnd::WindowProc(nMsg, wParam, lParam);
  }

 private:
  WPARAM m_nStep = 0;
  bool m_bHeld = false;
};

// Row 1 of ring 1 at the top holds A and B, row 2 holds C.
struct ResizeFixture : DockBarFixture {
  CExtControlBar* a = nullptr;
  CExtControlBar* b = nullptr;
  CExtControlBar* c = nullptr;
  CExtDockBar* top = nullptr;
  CScriptWnd script;

  void SetUp() override {
    DockBarFixture::SetUp();
    a = Resizable("A");
    b = Resizable("B");
    c = Resizable("C");
    top = Ring(1, AFX_IDW_DOCKBAR_TOP);
    top->DockControlBar(a);
    frame->RecalcLayout();
    CRect rc = ScreenRect(*a);
    rc.OffsetRect(rc.Width() + 5, 0);
    top->DockControlBar(b, &rc);
    top->DockControlBar(c);
    frame->RecalcLayout();
    DispatchQueued();
    ASSERT_EQ(Rows(top), "[A B] [C]");
    ASSERT_TRUE(script.Create());
    frame->tracked.clear();
  }
  void TearDown() override {
    if (::IsWindow(script.m_hWnd)) script.DestroyWindow();
    DockBarFixture::TearDown();
  }
  POINT Centre(CExtControlBar* bar, const RECT& rcInWindow) {
    CRect rc = ScreenRect(*bar);
    return POINT{rc.left + (rcInWindow.left + rcInWindow.right) / 2, rc.top + (rcInWindow.top + rcInWindow.bottom) / 2};
  }
  // A mouse move to (x, y) on the screen as the bar that holds the capture gets it.
  std::function<void()> MoveTo(CExtControlBar* bar, int x, int y) {
    return [bar, x, y]() {
      ::SetCursorPos(x, y);
      POINT pt{x, y};
      ::ScreenToClient(bar->m_hWnd, &pt);
      ::SendMessage(bar->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    };
  }
  std::function<void()> Release(CExtControlBar* bar) {
    return [bar]() { ::SendMessage(bar->m_hWnd, WM_LBUTTONUP, 0, 0); };
  }
  std::function<void()> Post(CExtControlBar* bar, UINT nMsg, WPARAM wParam = 0) {
    return [bar, nMsg, wParam]() { ::PostMessage(bar->m_hWnd, nMsg, wParam, 0); };
  }
  // "draw 0 {l,t,r,b}" per offered outline.
  std::string Outlines() {
    std::string out;
    for (const TrackedAreaRecord& r : frame->tracked)
      out += std::string(out.empty() ? "" : " ") + ((r.nFlags & TrackedAreaRecord::kErase) ? "erase " : "draw ") +
             std::to_string(r.nKind) + " " + Str(r.rc);
    return out;
  }
};

TEST_F(ResizeFixture, ARowResizeMovesTheRowSplitterAndTheNextRowGivesWay) {
  const SIZE a0 = a->GetSizeHorzDocked(), b0 = b->GetSizeHorzDocked(), c0 = c->GetSizeHorzDocked();
  ASSERT_EQ(a0.cy, b0.cy) << "a row has one thickness";
  const RECT rs = a->GetRowSplitterRect();
  ASSERT_GT(rs.bottom - rs.top, 0) << "a bar of the top dock bar has its row splitter at its bottom";
  const POINT start = Centre(a, rs);
  ::SetCursorPos(start.x, start.y);
  script.steps = {MoveTo(a, start.x, start.y + 15), MoveTo(a, start.x, start.y + 30), Release(a)};
  script.PostAll();
  a->RowResizingStart();
  EXPECT_FALSE(a->IsRowResizing());
  EXPECT_EQ(a->GetSizeHorzDocked().cy, a0.cy + 30);
  EXPECT_EQ(b->GetSizeHorzDocked().cy, a0.cy + 30) << "the whole row";
  EXPECT_EQ(c->GetSizeHorzDocked().cy, c0.cy - 30) << "the next row gives the same";
  EXPECT_EQ(a->GetSizeHorzDocked().cx, a0.cx);
  // The outline: drawn where the press was, then each move erases and draws
  // it again, and the release erases it; it spans the dock bar and is as
  // thick as the splitter.
  ASSERT_EQ(frame->tracked.size(), 6u) << Outlines();
  CRect rcFrame = ScreenRect(*frame), rcDock = ScreenRect(*top);
  const int s = rs.bottom - rs.top;
  const int y0 = start.y - s / 2 - rcFrame.top;
  const int x0 = rcDock.left - rcFrame.left, x1 = rcDock.right - rcFrame.left;
  auto at = [&](const char* what, int y) {
    return std::string(what) + " 0 " + Str(RECT{x0, y, x1, y + s});
  };
  EXPECT_EQ(Outlines(), at("draw", y0) + " " + at("erase", y0) + " " + at("draw", y0 + 15) + " " +
                            at("erase", y0 + 15) + " " + at("draw", y0 + 30) + " " + at("erase", y0 + 30));
}

// So also when the cancelling message comes right after the loop looked at
// another one (a timer's, which input and posted messages overtake): the
// loop hands on the message it looked at and meets the cancel next.
TEST_F(ResizeFixture, EscapeOrARightOrMiddleClickDuringAResizeLeavesTheSizesUnchanged) {
  struct Case {
    const char* what;
    bool bRows;
    UINT nMsg;
    bool bBehindTimer;
  };
  const Case kCases[] = {
      {"row resize, Escape", true, WM_KEYDOWN, false},
      {"row resize, the right button", true, WM_RBUTTONDOWN, false},
      {"row resize, the middle button", true, WM_MBUTTONDOWN, false},
      {"row resize, Escape right after a look at a timer's message", true, WM_KEYDOWN, true},
      {"row resize, the right button right after a look at a timer's message", true, WM_RBUTTONDOWN, true},
      {"bar resize, Escape", false, WM_KEYDOWN, false},
      {"bar resize, Escape right after a look at a timer's message", false, WM_KEYDOWN, true},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.what);
    const SIZE a0 = a->GetSizeHorzDocked(), b0 = b->GetSizeHorzDocked(), c0 = c->GetSizeHorzDocked();
    const POINT start = Centre(a, k.bRows ? a->GetRowSplitterRect() : a->GetTrailingSplitterRect());
    const POINT step1 = k.bRows ? POINT{start.x, start.y + 25} : POINT{start.x + 30, start.y};
    const POINT step2 = k.bRows ? POINT{start.x, start.y + 40} : POINT{start.x + 45, start.y};
    ::SetCursorPos(start.x, start.y);
    frame->tracked.clear();
    const std::function<void()> cancel = Post(a, k.nMsg, k.nMsg == WM_KEYDOWN ? VK_ESCAPE : 0);
    script.steps = {MoveTo(a, step1.x, step1.y), k.bBehindTimer ? script.BehindTimerLook(cancel) : cancel,
                    MoveTo(a, step2.x, step2.y), Release(a)};
    script.PostAll();
    if (k.bRows) a->RowResizingStart();
    else a->BarResizingStart();
    DispatchQueued();
    if (k.bBehindTimer) {
      ASSERT_TRUE(script.behind && script.behind->Ran()) << "the loop never looked at the timer's message";
    }
    EXPECT_FALSE(a->IsRowResizing() || a->IsBarResizing());
    EXPECT_EQ(a0.cy, a->GetSizeHorzDocked().cy) << "the row's thickness changed";
    EXPECT_EQ(c0.cy, c->GetSizeHorzDocked().cy) << "the next row's thickness changed";
    EXPECT_EQ(a0.cx, a->GetSizeHorzDocked().cx) << "the bar's length changed";
    EXPECT_EQ(b0.cx, b->GetSizeHorzDocked().cx) << "the neighbour's length changed";
    ASSERT_FALSE(frame->tracked.empty());
    EXPECT_TRUE(frame->tracked.back().nFlags & TrackedAreaRecord::kErase) << "the outline is erased: " << Outlines();
    EXPECT_EQ(frame->tracked.size() % 2, 0u) << Outlines();
  }
}

TEST_F(ResizeFixture, ABarResizeMovesLengthBetweenTheBarAndItsNeighbour) {
  const SIZE a0 = a->GetSizeHorzDocked(), b0 = b->GetSizeHorzDocked();
  const RECT rs = a->GetTrailingSplitterRect();
  ASSERT_GT(rs.right - rs.left, 0) << "A has B after it: a trailing splitter";
  const POINT start = Centre(a, rs);
  ::SetCursorPos(start.x, start.y);
  script.steps = {MoveTo(a, start.x + 40, start.y), Release(a)};
  script.PostAll();
  a->BarResizingStart();
  EXPECT_EQ(a->GetSizeHorzDocked().cx, a0.cx + 40);
  EXPECT_EQ(b->GetSizeHorzDocked().cx, b0.cx - 40);
  ASSERT_EQ(frame->tracked.size(), 4u) << Outlines();
  EXPECT_EQ(frame->tracked[0].nKind, TrackedAreaRecord::kBarSplitter);
  CRect rcFrame = ScreenRect(*frame), rcA = ScreenRect(*a);
  const int s = rs.right - rs.left;
  EXPECT_EQ(Str(frame->tracked[2].rc),
            Str(RECT{start.x + 40 - s / 2 - rcFrame.left, rcA.top - rcFrame.top, start.x + 40 - s / 2 + s - rcFrame.left,
                     rcA.bottom - rcFrame.top}));
  // Dragged far past B: B stops at its minimum, A takes only what B gave.
  const int bMin = b->GetMinExtentHorz();
  const SIZE a1 = a->GetSizeHorzDocked(), b1 = b->GetSizeHorzDocked();
  const POINT start2 = Centre(a, a->GetTrailingSplitterRect());
  ::SetCursorPos(start2.x, start2.y);
  script.steps = {MoveTo(a, start2.x + 2000, start2.y), Release(a)};
  script.PostAll();
  a->BarResizingStart();
  EXPECT_EQ(b->GetSizeHorzDocked().cx, bMin);
  EXPECT_EQ(a->GetSizeHorzDocked().cx + b->GetSizeHorzDocked().cx, a1.cx + b1.cx);
}

TEST_F(ResizeFixture, TheLoopEndsWhenTheBarsWindowGoesOrTheApplicationQuits) {
  const POINT start = Centre(a, a->GetRowSplitterRect());
  ::SetCursorPos(start.x, start.y);
  script.steps = {[]() { ::PostQuitMessage(3); }};
  script.PostAll();
  const SIZE a0 = a->GetSizeHorzDocked();
  a->RowResizingStart();
  EXPECT_FALSE(a->IsRowResizing());
  EXPECT_EQ(a->GetSizeHorzDocked().cy, a0.cy);
  int code = 0;
  EXPECT_TRUE(orvo::test::TakeQuit(&code)) << "WM_QUIT stays for the application's own loop";
  EXPECT_EQ(code, 3);
  // A step destroys the bar's window: the loop returns without touching it.
  script.steps = {[this]() { a->DestroyWindow(); }, MoveTo(b, start.x, start.y + 10)};
  script.PostAll();
  a->RowResizingStart();
  EXPECT_FALSE(::IsWindow(a->m_hWnd));
}

// A message that waits when a resize loop begins, and whose arrival the
// thread has already looked at (as the frame's own loop did when it took
// the press that started the resize), is pumped at once: the loop does not
// sleep until the next input. A guard timer wakes a loop that sleeps; the
// first step notes whether it had to, the second ends the resize.
TEST_F(ResizeFixture, AMessageWaitingWhenAResizeBeginsIsPumpedWithoutFurtherInput) {
  struct Case {
    const char* what;
    std::function<void()> start;
    std::function<void()> end;
  };
  const Case kCases[] = {
      {"row resize", [this]() { a->RowResizingStart(); }, Release(a)},
      {"bar resize", [this]() { a->BarResizingStart(); }, Release(a)},
  };
  const UINT_PTR kGuardTimer = 7;
  // The pointer stays where it is: a move it made would wake the loop as
  // new input whenever it came, and the loop starts anywhere.
  for (const Case& k : kCases) {
    DispatchQueued();
    bool bAfterGuard = true;
    script.steps = {[&bAfterGuard]() { bAfterGuard = (HIWORD(::GetQueueStatus(QS_TIMER)) & QS_TIMER) != 0; }, k.end};
    script.PostAll();
    MSG msg;
    ASSERT_TRUE(::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE)) << k.what;
    ::SetTimer(script.m_hWnd, kGuardTimer, orvo::test::ScaledWaitMs(5000), nullptr);
    k.start();
    ::KillTimer(script.m_hWnd, kGuardTimer);
    EXPECT_FALSE(a->IsRowResizing() || a->IsBarResizing()) << k.what;
    EXPECT_FALSE(bAfterGuard) << k.what << ": the loop slept on the message that waited, until the guard timer woke it";
  }
}

TEST_F(ResizeFixture, TheRowsResizableBarsShareItsLength) {
  CRect rcDock;
  top->GetClientRect(&rcDock);
  auto check = [&](const char* what) {
    const int la = a->GetSizeHorzDocked().cx, lb = b->GetSizeHorzDocked().cx;
    EXPECT_EQ(la + lb, rcDock.Width()) << what;
    EXPECT_EQ(InFrame(*a).left, InFrame(*top).left) << what;
    EXPECT_EQ(InFrame(*b).left, InFrame(*a).left + la) << what;
    EXPECT_EQ(InFrame(*a).Width(), la) << what;
    EXPECT_EQ(c->GetSizeHorzDocked().cx, rcDock.Width()) << what << ": alone in its row";
  };
  check("docked");
  const int la = a->GetSizeHorzDocked().cx, lb = b->GetSizeHorzDocked().cx;
  // The frame narrows by 101: both give, one pixel each in turn.
  CRect rcFrame = ScreenRect(*frame);
  frame->SetWindowPos(NULL, 0, 0, rcFrame.Width() - 101, rcFrame.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  frame->RecalcLayout();
  top->GetClientRect(&rcDock);
  check("narrowed");
  EXPECT_EQ(a->GetSizeHorzDocked().cx, la - 51);
  EXPECT_EQ(b->GetSizeHorzDocked().cx, lb - 50);
}

TEST_F(ResizeFixture, AShownBarTakesItsLengthBackAndAFocusedOneAtItsMinimumExpands) {
  const int lb = b->GetSizeHorzDocked().cx;
  frame->ShowControlBar(b, FALSE, FALSE);
  DispatchQueued();
  CRect rcDock;
  top->GetClientRect(&rcDock);
  EXPECT_EQ(a->GetSizeHorzDocked().cx, rcDock.Width()) << "alone in the row";
  frame->ShowControlBar(b, TRUE, FALSE);
  DispatchQueued();
  EXPECT_EQ(b->GetSizeHorzDocked().cx, lb) << "B comes back with its length";
  EXPECT_EQ(a->GetSizeHorzDocked().cx + b->GetSizeHorzDocked().cx, rcDock.Width()) << "A made room";
  // A at its minimum takes the row when it gets the focus.
  SIZE size = a->GetSizeHorzDocked();
  size.cx = a->GetMinExtentHorz();
  a->SetSizeHorzDocked(size);
  frame->RecalcLayout();
  ASSERT_TRUE(a->IsAtMinimumLength()) << a->GetSizeHorzDocked().cx << " " << a->GetMinExtentHorz();
  a->SetFocus();
  DispatchQueued();
  EXPECT_EQ(b->GetSizeHorzDocked().cx, b->GetMinExtentHorz());
  EXPECT_EQ(a->GetSizeHorzDocked().cx + b->GetSizeHorzDocked().cx, rcDock.Width());
}

TEST_F(ResizeFixture, ARightClickOnADockBarShowsTheBarsMenu) {
  CRect rc = ScreenRect(*top);
  ASSERT_FALSE(IsMenuTracking());
  top->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(top->m_hWnd), MAKELPARAM(rc.left + 5, rc.top + 5));
  ASSERT_TRUE(DispatchUntil([] { return IsMenuTracking(); }));
  CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingState().GetTrackedMenu();
  ASSERT_NE(pMenu, nullptr);
  std::vector<UINT> ids;
  for (int i = 0; i < pMenu->ItemGetCount(); ++i) ids.push_back(pMenu->ItemGetCmdID(i));
  std::vector<UINT> expected = {static_cast<UINT>(a->GetDlgCtrlID()), static_cast<UINT>(b->GetDlgCtrlID()),
                                static_cast<UINT>(c->GetDlgCtrlID())};
  EXPECT_EQ(ids, expected) << "the frame's bars, one item each";
  CancelMenuTracking();
  EXPECT_TRUE(DispatchUntil([] { return !IsMenuTracking(); })) << "the menu stayed";
  // An empty dock bar shows nothing.
  CExtDockBar* right = Ring(1, AFX_IDW_DOCKBAR_RIGHT);
  right->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(right->m_hWnd), MAKELPARAM(rc.left + 5, rc.top + 5));
  DispatchQueued();
  EXPECT_FALSE(IsMenuTracking());
}

TEST_F(DockBarFixture, ADockBarPaintsItsBackgroundAroundItsBarsThroughThePaintManager) {
  CPlainBar* a = Plain("A");
  CExtDockBar* top = Ring(1, AFX_IDW_DOCKBAR_TOP);
  top->DockControlBar(a);
  frame->RecalcLayout();
  CRect rc;
  top->GetClientRect(&rc);
  ASSERT_GT(rc.Width(), 200);
  const COLORREF kUntouched = RGB(255, 0, 255);
  orvo::test::DibCanvas painted(rc.Width(), rc.Height()), expected(rc.Width(), rc.Height());
  ASSERT_TRUE(painted.ok() && expected.ok());
  painted.Fill(kUntouched);
  CDC* pDC = CDC::FromHandle(painted.dc());
  top->DoPaint(pDC);
  CurrentPaintManager()->PaintDockBarClientArea(*CDC::FromHandle(expected.dc()), rc, top);
  const CRect rcA = InFrame(*a) - InFrame(*top).TopLeft();
  EXPECT_EQ(painted.Color(rcA.left + 5, rcA.top + 5), kUntouched) << "the bar's own area is left to the bar";
  EXPECT_EQ(painted.Color(rcA.right + 5, rcA.top + 5), expected.Color(rcA.right + 5, rcA.top + 5));
  // (Above the border line of its bottom edge.)
  EXPECT_EQ(painted.Color(rc.right - 1, rc.bottom - 2), expected.Color(rc.right - 1, rc.bottom - 2));
  EXPECT_NE(painted.Color(rc.right - 1, rc.bottom - 2), kUntouched);
}

// A look that records whose painting it heard was done.
class CAfterPaintLook : public CExtPaintManager {
 public:
  std::vector<CObject*> done;
  void OnPaintSessionComplete(CObject* pSource, LPARAM lParam) override {
    done.push_back(pSource);
    CExtPaintManager::OnPaintSessionComplete(pSource, lParam);
  }
};

TEST_F(DockBarFixture, ADockBarTellsTheLookWhenItsPaintingIsDone) {
  CPlainBar* a = Plain("A");
  CExtDockBar* top = Ring(1, AFX_IDW_DOCKBAR_TOP);
  top->DockControlBar(a);
  frame->RecalcLayout();
  auto* pLook = new CAfterPaintLook;
  ASSERT_TRUE(InstallPaintManager(pLook));
  CRect rc;
  top->GetClientRect(&rc);
  orvo::test::DibCanvas painted(rc.Width(), rc.Height());
  ASSERT_TRUE(painted.ok());
  top->DoPaint(CDC::FromHandle(painted.dc()));
  const std::vector<CObject*> done = pLook->done;
  InstallPaintManager(nullptr);  // the default look again; pLook is gone
  EXPECT_EQ(1, std::count(done.begin(), done.end(), static_cast<CObject*>(top)))
      << "the look heard of " << done.size() << " paintings, none or more of the dock bar's";
}

// A bar moved by floating it, or by docking another bar beside it in a new
// nested container, keeps its layout frozen until the move is done: the
// position changes of the move (the re-parenting, the place in the new dock
// bar) come before any frame or bar is laid out, and none of them finds the
// bar's layout live, which would fit its child, give its row its length
// back or lay a floating frame out half-way. Once the move is done each
// bar's content, and the container's nested dock bar, fill their clients.
TEST_F(DockBarFixture, ABarsLayoutStaysFrozenWhileADockingOperationMovesIt) {
  struct Case {
    const char* what;
    bool bNests;  // A ends in a new container
    std::function<bool(CMoveLogBar*, CMoveLogBar*)> move;
  };
  const Case kCases[] = {
      {"floating", false, [](CMoveLogBar* a, CMoveLogBar*) {
         CRect rc;
         a->GetWindowRect(&rc);
         return a->FloatBar(POINT{rc.left + 40, rc.top + 60});
       }},
      {"docking beside", true, [](CMoveLogBar* a, CMoveLogBar* b) {
         return b->DockBesideBar(50, a, AFX_IDW_DOCKBAR_TOP);
       }},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.what);
    auto make = [this](const char* name) {
      CMoveLogBar* p = new CMoveLogBar;
      p->name = name;
      p->SetOwnerManagedLifetime(true);
      EXPECT_TRUE(p->CreateBar(name, frame, kFirstBarId + static_cast<UINT>(bars.size())));
      p->EnableDocking(CBRS_ALIGN_ANY);
      bars.push_back(p);
      names[p] = name;
      return p;
    };
    CMoveLogBar* a = make("A");
    CMoveLogBar* b = make("B");
    CWnd contentA, contentB;
    ASSERT_TRUE(contentA.Create(nullptr, "content", WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5), a, 1));
    ASSERT_TRUE(contentB.Create(nullptr, "content", WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5), b, 1));
    ASSERT_TRUE(a->DockIntoRing(AFX_IDW_DOCKBAR_LEFT, 1));
    ASSERT_TRUE(b->DockIntoRing(AFX_IDW_DOCKBAR_RIGHT, 1));
    frame->RecalcLayout();
    DispatchQueued();
    std::vector<std::string> log;
    g_pMoveLog = &log;
    const bool bMoved = k.move(a, b);
    g_pMoveLog = nullptr;
    ASSERT_TRUE(bMoved);
    std::string seen;
    for (const std::string& line : log) seen += line + "; ";
    const auto firstLayout = std::find(log.begin(), log.end(), "layout");
    ASSERT_NE(firstLayout, log.begin()) << "no position change came before the first layout: " << seen;
    for (auto it = log.begin(); it != firstLayout; ++it)
      EXPECT_EQ(std::string::npos, it->find("live")) << "moved while its layout was live: " << seen;
    for (CMoveLogBar* p : {a, b})
      EXPECT_EQ(0, p->GetTrackFlags() & (CExtControlBar::kTrackLayoutFrozen | CExtControlBar::kTrackFitPending))
          << p->name << " stayed frozen";
    // What fills a window's client area: its first child.
    auto fills = [](CWnd* pWnd, int dx, int dy) {
      CRect rcClient, rcChild;
      pWnd->GetClientRect(&rcClient);
      rcClient.DeflateRect(dx, dy);
      ::GetWindowRect(::GetWindow(pWnd->m_hWnd, GW_CHILD), &rcChild);
      pWnd->ScreenToClient(&rcChild);
      return Str(rcClient) + (rcClient == rcChild ? "" : " but the child at " + Str(rcChild));
    };
    for (CMoveLogBar* p : {a, b}) {
      const bool bFloating = p->BarIsFloating();
      const int dx = bFloating ? ::GetSystemMetrics(SM_CXFRAME) : 0, dy = bFloating ? ::GetSystemMetrics(SM_CYFRAME) : 0;
      CRect rc;
      p->GetClientRect(&rc);
      rc.DeflateRect(dx, dy);
      EXPECT_EQ(Str(rc), fills(p, dx, dy)) << p->name << "'s content";
    }
    const bool bNested = a->m_pDockBar != nullptr && a->m_pDockBar->IsKindOf(RUNTIME_CLASS(CExtDockDynBar));
    EXPECT_EQ(k.bNests, bNested) << "A in a container";
    if (bNested) {
      CWnd* pContainer = a->m_pDockBar->GetParent();
      CRect rc;
      pContainer->GetClientRect(&rc);
      EXPECT_EQ(Str(rc), fills(pContainer, 0, 0)) << "the container's nested dock bar";
    }
    a->DestroyWindow();
    b->DestroyWindow();
    CExtDockBar::RemoveEmptyRings(frame);
    frame->RecalcLayout();
    DispatchQueued();
  }
}

// A look that notes the area it is asked to put the outer dock markers
// round, and makes none.
class CMarkerAreaLook : public CExtPaintManager {
 public:
  std::vector<RECT> areas;
  bool DockMarker_Create(CWnd*, int nType, RECT rc, ExtPmDockMarkerWindows&) override {
    if (nType == ExtPmDockMarker::kOuterSet) areas.push_back(rc);
    return false;
  }
};

// The outer dock markers stand round the frame's area inside its outer dock
// bars (toolbars at any side) and its status bar, however many rings of
// resizable bars lie inside them.
TEST_F(DockBarFixture, TheOuterMarkersAreaLiesInsideEveryOuterDockBar) {
  CPlainBar* t = Plain("T");
  CPlainBar* b = Plain("B");
  CPlainBar* l = Plain("L");
  CPlainBar* r = Plain("R");
  Ring(0, AFX_IDW_DOCKBAR_TOP)->DockControlBar(t);
  Ring(0, AFX_IDW_DOCKBAR_BOTTOM)->DockControlBar(b);
  Ring(0, AFX_IDW_DOCKBAR_LEFT)->DockControlBar(l);
  Ring(0, AFX_IDW_DOCKBAR_RIGHT)->DockControlBar(r);
  CExtControlBar* inner = Resizable("Inner");
  ASSERT_TRUE(inner->DockIntoRing(AFX_IDW_DOCKBAR_LEFT, 1));
  frame->RecalcLayout();
  CRect rcT = ScreenRect(*Ring(0, AFX_IDW_DOCKBAR_TOP)), rcB = ScreenRect(*Ring(0, AFX_IDW_DOCKBAR_BOTTOM));
  CRect rcL = ScreenRect(*Ring(0, AFX_IDW_DOCKBAR_LEFT)), rcR = ScreenRect(*Ring(0, AFX_IDW_DOCKBAR_RIGHT));
  ASSERT_GT(rcB.Height(), 0);
  ASSERT_GT(rcL.Width(), 0);
  ASSERT_GT(rcR.Width(), 0);
  const std::string zorder = ZOrder();
  ASSERT_LT(zorder.find("T1"), zorder.find("B0")) << "a ring before the bottom outer dock bar: " << zorder;
  const CRect rcBefore = ScreenRect(*inner);
  CMarkerAreaLook look;
  ExtDockMarkers::BuildOuter(frame, false, &look);
  ASSERT_EQ(1u, look.areas.size());
  EXPECT_EQ(Str(RECT{rcL.right, rcT.bottom, rcR.left, rcB.top}), Str(look.areas[0]))
      << "top " << Str(rcT) << " bottom " << Str(rcB) << " left " << Str(rcL) << " right " << Str(rcR);
  EXPECT_EQ(Str(rcBefore), Str(ScreenRect(*inner))) << "the query moved a bar";
}

// A look that fills a dock bar's background with one colour of its own, so
// that what else is painted shows.
class CFlatDockBarLook : public CExtPaintManager {
 public:
  static constexpr COLORREF kBackground = RGB(20, 40, 200);
  void PaintDockBarClientArea(CDC& dc, const RECT& rc, CObject*, LPARAM) override {
    dc.FillSolidRect(&rc, kBackground);
  }
};

// A dock bar draws the border lines its style names in the look's colour
// over its background, on its outermost pixels: none for the frame's own
// dock bars, which keep only their side; the bottom line of a top dock bar
// (the top line of a bottom one) once it is styled with it.
TEST_F(DockBarFixture, ADockBarDrawsTheBorderItsStyleNames) {
  auto* pLook = new CFlatDockBarLook;
  ASSERT_TRUE(InstallPaintManager(pLook));
  struct DefaultLookAgain {
    ~DefaultLookAgain() { InstallPaintManager(nullptr); }  // pLook goes with it
  } defaultLookAgain;
  const COLORREF clrBorder = pLook->GetColor(kExtClr3dFaceOut, nullptr);
  ASSERT_NE(clrBorder, CFlatDockBarLook::kBackground);
  struct Case {
    UINT nSide;
    DWORD dwBorder;
    bool bBottomLine;  // else the top line
  };
  const Case kCases[] = {{AFX_IDW_DOCKBAR_TOP, CBRS_BORDER_BOTTOM, true}, {AFX_IDW_DOCKBAR_BOTTOM, CBRS_BORDER_TOP, false}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.nSide);
    CPlainBar* a = Plain(k.nSide == AFX_IDW_DOCKBAR_TOP ? "A" : "B");
    CExtDockBar* pDock = Ring(1, k.nSide);
    pDock->DockControlBar(a);
    frame->RecalcLayout();
    CRect rc;
    pDock->GetClientRect(&rc);
    ASSERT_GT(rc.Width(), 200);
    ASSERT_GT(rc.Height(), 4);
    // Right of the bar, where nothing covers the dock bar.
    const int x = InFrame(*a).right - InFrame(*pDock).left + 20;
    const int yLine = k.bBottomLine ? rc.bottom - 1 : rc.top, yOther = k.bBottomLine ? rc.top : rc.bottom - 1;
    auto paint = [&]() {
      orvo::test::DibCanvas painted(rc.Width(), rc.Height());
      EXPECT_TRUE(painted.ok());
      pDock->DoPaint(CDC::FromHandle(painted.dc()));
      return std::vector<COLORREF>{painted.Color(x, yLine), painted.Color(x, yOther), painted.Color(x, rc.Height() / 2)};
    };
    const DWORD dwStyle = pDock->GetBarStyle();
    EXPECT_EQ(0u, dwStyle & CBRS_BORDER_ANY) << "the frame's dock bar has border lines";
    std::vector<COLORREF> seen = paint();
    EXPECT_EQ(CFlatDockBarLook::kBackground, seen[0]) << "a line without a border in the style";
    pDock->SetBarStyle(dwStyle | k.dwBorder);
    seen = paint();
    pDock->SetBarStyle(dwStyle);
    EXPECT_EQ(clrBorder, seen[0]) << "no border line on the dock bar's inner side";
    EXPECT_EQ(CFlatDockBarLook::kBackground, seen[1]) << "a line on the outer side";
    EXPECT_EQ(CFlatDockBarLook::kBackground, seen[2]);
  }
}

// A drop at the left or right frame edge (drop kinds 11 and 12): the bar
// runs along the edge in a column of its own, the side's other resizable
// bars moved one ring inward, instead of being stacked into their column.
// A bar already alone in that column stays there.
TEST_F(DockBarFixture, ALeftOrRightEdgeDropGivesTheBarAColumnOfItsOwn) {
  for (const UINT nSide : {UINT(AFX_IDW_DOCKBAR_LEFT), UINT(AFX_IDW_DOCKBAR_RIGHT)}) {
    const bool bLeft = nSide == AFX_IDW_DOCKBAR_LEFT;
    SCOPED_TRACE(bLeft ? "left" : "right");
    CExtControlBar* a = Resizable("A");
    CExtControlBar* b = Resizable("B");
    Ring(1, nSide)->DockControlBar(a);
    frame->RecalcLayout();
    // The outline the drop search gives at that edge: the bar's docked
    // width along the inner edge of the side's outer dock bar.
    const CRect rcOuter = ScreenRect(*Ring(0, nSide)), rcA = ScreenRect(*a);
    const int cx = b->GetSizeVertDocked().cx;
    CExtControlBar::InternalDraggingState_t state;
    state.SetEmpty(false);
    state.m_pBar = b;
    state.m_nKind = bLeft ? 11 : 12;
    state.m_nRing = 1;
    state.m_rc = bLeft ? RECT{rcOuter.right, rcA.top, rcOuter.right + cx, rcA.bottom}
                       : RECT{rcOuter.left - cx, rcA.top, rcOuter.left, rcA.bottom};
    ASSERT_TRUE(b->ApplyDropTarget(state, true));
    frame->RecalcLayout();
    ASSERT_NE(nullptr, Ring(2, nSide, false)) << "no ring made for the bars already there";
    EXPECT_EQ("[B]", Rows(Ring(1, nSide)));
    EXPECT_EQ("[A]", Rows(Ring(2, nSide, false)));
    const CRect rcB = ScreenRect(*b), rcA2 = ScreenRect(*a);
    EXPECT_EQ(bLeft ? rcOuter.right : rcOuter.left, bLeft ? rcB.left : rcB.right) << "B is not at the edge";
    EXPECT_EQ(rcA2.Height(), rcB.Height()) << "B does not run along the whole side";
    EXPECT_TRUE(bLeft ? rcA2.left >= rcB.right : rcA2.right <= rcB.left) << "A is not inside B";
    // Dropped at the edge again, alone in its column: nothing moves.
    ASSERT_TRUE(b->ApplyDropTarget(state, true));
    frame->RecalcLayout();
    EXPECT_EQ(nullptr, Ring(3, nSide, false));
    EXPECT_EQ("[B]", Rows(Ring(1, nSide)));
    a->DestroyWindow();
    b->DestroyWindow();
    CExtDockBar::RemoveEmptyRings(frame);
    frame->RecalcLayout();
  }
}

}  // namespace
