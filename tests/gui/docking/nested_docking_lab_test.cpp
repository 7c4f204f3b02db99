// The docking operations on LAB's frame in this process: a bar docked
// beside another one shares a new nested container with it (the other
// bar's place split in halves at the side asked for), the container goes
// when one bar leaves and the other takes its place and size, a container
// squeezed below its bars' minimums stops there, the double-click toggle
// floats docked bars only (a double click on the caption floats it), a
// docked bar floats in a new frame at the point, a bar alone in its
// floating frame only moves the frame, docking next to a bar, the outer and inner frame sides, and
// the OLE routing flags. A nested container is photographed in each look
// (nested-<look>.png in the test's folder).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ExtDockBar.h"
#include "ExtDynControlBar.h"
#include "lab_test_kit.h"
#include "pm_looks.h"
#include "png_file.h"
#include "screen_capture.h"

namespace {

class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("NestedDockingTest") {}
};
CTestApp theApp;

using labtest::PumpUntilIdle;

constexpr const char* kLog = "nested_docking.log";

std::string Str(const RECT& rc) {
  return "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + ")-(" + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom) + ")";
}

RECT WindowRect(CWnd* pWnd) {
  RECT rc{0, 0, 0, 0};
  if (pWnd != nullptr && pWnd->m_hWnd != NULL) pWnd->GetWindowRect(&rc);
  return rc;
}

// LAB opened for one case, closed (with its log) on every way out.
struct Lab {
  CLabFrame* pFrame = nullptr;
  explicit Lab(int nLook = 0) { pFrame = labtest::OpenLab(kLog, nLook, CRect(20, 20, 820, 580), 1000); }
  ~Lab() {
    labtest::CloseLab(pFrame, 2000);
    std::remove(kLog);
  }
  CExtControlBar* Bar(UINT nId) { return pFrame->LabBar(nId); }
  void Layout() {
    pFrame->RecalcLayout();
    PumpUntilIdle(3000);
  }
  // Properties moved into ring 1 of the left side, where resizable bars
  // dock (LAB starts them in the side dock bars themselves).
  bool PropertiesInRing1() {
    if (!Bar(kLabProperties)->DockIntoRing(AFX_IDW_DOCKBAR_LEFT, 1)) return false;
    Layout();
    return true;
  }
  // Properties in ring 1 with Output docked above it: their container, or
  // null.
  CExtDynControlBar* OutputAboveProperties();
};

std::string BarText(CWnd* pBar) {
  CString strText;
  pBar->GetWindowText(strText);
  return static_cast<const char*>(strText);
}

CExtDockDynBar* NestedDockBarOf(CExtControlBar* pBar) { return DYNAMIC_DOWNCAST(CExtDockDynBar, pBar->m_pDockBar); }

CExtDynControlBar* ContainerOf(CExtControlBar* pBar) {
  CExtDockDynBar* pNested = NestedDockBarOf(pBar);
  return pNested != nullptr ? DYNAMIC_DOWNCAST(CExtDynControlBar, pNested->GetParent()) : nullptr;
}

CExtDynControlBar* Lab::OutputAboveProperties() {
  if (!PropertiesInRing1() || !Bar(kLabOutput)->DockBesideBar(50, Bar(kLabProperties), AFX_IDW_DOCKBAR_TOP))
    return nullptr;
  Layout();
  return ContainerOf(Bar(kLabProperties));
}

// "Output Properties": the bars of the nested dock bar in entry order (a
// "|" for each row end but the last).
std::string NestedEntries(CExtDockDynBar* pNested, CLabFrame* pFrame) {
  std::string out;
  const CPtrArray& arr = pNested->m_arrBars;
  for (int i = 1; i < arr.GetSize(); ++i) {
    CControlBar* pBar = pNested->GetDockedControlBar(i);
    if (arr[i] == nullptr) {
      if (i + 1 < arr.GetSize()) out += " |";
      continue;
    }
    CString strText;
    if (pBar != nullptr) pBar->GetWindowText(strText);
    out += (out.empty() ? "" : " ") + std::string(pBar != nullptr ? static_cast<const char*>(strText) : "#");
  }
  (void)pFrame;
  return out;
}

TEST(NestedDocking, ABarDockedBesideSharesANewContainerSplitInHalves) {
  struct Case {
    UINT nSide;
    const char* name;
    UINT nNestedId;       // the nested dock bar's id: its orientation
    const char* entries;  // the new bar comes first at the top and left sides
  };
  const Case cases[] = {
      {AFX_IDW_DOCKBAR_TOP, "above", AFX_IDW_DOCKBAR_LEFT, "Output Properties"},
      {AFX_IDW_DOCKBAR_BOTTOM, "below", AFX_IDW_DOCKBAR_LEFT, "Properties Output"},
      {AFX_IDW_DOCKBAR_LEFT, "left of", AFX_IDW_DOCKBAR_TOP, "Output Properties"},
      {AFX_IDW_DOCKBAR_RIGHT, "right of", AFX_IDW_DOCKBAR_TOP, "Properties Output"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lab lab;
    ASSERT_NE(nullptr, lab.pFrame);
    ASSERT_TRUE(lab.PropertiesInRing1());
    CExtControlBar* pProperties = lab.Bar(kLabProperties);
    CExtControlBar* pOutput = lab.Bar(kLabOutput);
    CExtDockBar* pRing1 = CExtDockBar::FindRingDockBar(lab.pFrame, 1, AFX_IDW_DOCKBAR_LEFT, false);
    ASSERT_NE(nullptr, pRing1);
    const int nEntry = pRing1->FindBar(pProperties);
    ASSERT_GT(nEntry, 0);
    ASSERT_TRUE(pOutput->DockBesideBar(50, pProperties, c.nSide));
    lab.Layout();
    CExtDynControlBar* pContainer = ContainerOf(pProperties);
    ASSERT_NE(nullptr, pContainer) << "Properties is not in a container";
    EXPECT_EQ(pContainer, ContainerOf(pOutput));
    EXPECT_EQ(pRing1->GetDockedControlBar(nEntry), pContainer) << "the container takes Properties' entry";
    EXPECT_EQ(pContainer->m_pDockBar, pRing1);
    CExtDockDynBar* pNested = pContainer->GetNestedDockBar();
    EXPECT_EQ(static_cast<UINT>(pNested->GetDlgCtrlID()), c.nNestedId);
    EXPECT_EQ(NestedEntries(pNested, lab.pFrame), c.entries);
    EXPECT_TRUE(pContainer->IsWindowVisible());
    EXPECT_TRUE(pOutput->IsWindowVisible());
    // The container's client area shared in halves (a pixel apart at most).
    const RECT rcO = WindowRect(pOutput), rcP = WindowRect(pProperties);
    RECT rcClient;
    pNested->GetClientRect(&rcClient);
    const bool bStacked = c.nNestedId == AFX_IDW_DOCKBAR_LEFT;
    const int nO = bStacked ? rcO.bottom - rcO.top : rcO.right - rcO.left;
    const int nP = bStacked ? rcP.bottom - rcP.top : rcP.right - rcP.left;
    const int nWhole = bStacked ? rcClient.bottom : rcClient.right;
    EXPECT_LE(std::abs(nO - nP), 1) << "Output " << Str(rcO) << ", Properties " << Str(rcP);
    EXPECT_EQ(nO + nP, nWhole) << "Output " << Str(rcO) << ", Properties " << Str(rcP);
    const bool bOutputFirst = std::string(c.entries).rfind("Output", 0) == 0;
    const LONG nFirstEnd = bStacked ? (bOutputFirst ? rcO : rcP).bottom : (bOutputFirst ? rcO : rcP).right;
    const LONG nSecondStart = bStacked ? (bOutputFirst ? rcP : rcO).top : (bOutputFirst ? rcP : rcO).left;
    EXPECT_EQ(nFirstEnd, nSecondStart) << "Output " << Str(rcO) << ", Properties " << Str(rcP);
  }
}

TEST(NestedDocking, WhenOneBarLeavesTheOtherTakesTheContainersPlaceAndSize) {
  struct Case {
    const char* name;
    bool (*leave)(CExtControlBar* pOutput);
  };
  const Case cases[] = {
      {"Output floats", [](CExtControlBar* p) { return p->FloatBar(POINT{420, 300}); }},
      {"Output docks at the right", [](CExtControlBar* p) { return p->DockAtFrameSide(AFX_IDW_DOCKBAR_RIGHT); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lab lab;
    ASSERT_NE(nullptr, lab.pFrame);
    ASSERT_TRUE(lab.PropertiesInRing1());
    CExtControlBar* pProperties = lab.Bar(kLabProperties);
    CExtControlBar* pOutput = lab.Bar(kLabOutput);
    ASSERT_TRUE(pOutput->DockBesideBar(50, pProperties, AFX_IDW_DOCKBAR_TOP));
    lab.Layout();
    CExtDynControlBar* pContainer = ContainerOf(pProperties);
    ASSERT_NE(nullptr, pContainer);
    const HWND hWndContainer = pContainer->m_hWnd;
    CExtDockBar* pRing1 = DYNAMIC_DOWNCAST(CExtDockBar, pContainer->m_pDockBar);
    ASSERT_NE(nullptr, pRing1);
    const int nEntry = pRing1->FindBar(pContainer);
    const RECT rcContainer = WindowRect(pContainer);
    ASSERT_TRUE(c.leave(pOutput));
    lab.Layout();
    EXPECT_FALSE(::IsWindow(hWndContainer)) << "the container is still there";
    EXPECT_EQ(pProperties->m_pDockBar, pRing1);
    EXPECT_EQ(pRing1->FindBar(pProperties), nEntry);
    EXPECT_EQ(::GetParent(pProperties->m_hWnd), pRing1->m_hWnd);
    const SIZE size = pProperties->GetSizeVertDocked();
    EXPECT_EQ(size.cx, rcContainer.right - rcContainer.left) << "container " << Str(rcContainer);
    EXPECT_EQ(size.cy, rcContainer.bottom - rcContainer.top) << "container " << Str(rcContainer);
    const RECT rcNow = WindowRect(pProperties);
    EXPECT_EQ(rcNow.right - rcNow.left, rcContainer.right - rcContainer.left)
        << "Properties " << Str(rcNow) << ", container was " << Str(rcContainer);
    // No row is left behind in the ring.
    int nBars = 0;
    for (int i = 1; i < pRing1->m_arrBars.GetSize(); ++i) nBars += pRing1->GetDockedControlBar(i) != nullptr;
    EXPECT_EQ(nBars, 1);
  }
}

TEST(NestedDocking, AContainerSqueezedBelowItsBarsMinimumsStopsThere) {
  Lab lab;
  ASSERT_NE(nullptr, lab.pFrame);
  ASSERT_TRUE(lab.PropertiesInRing1());
  CExtControlBar* pProperties = lab.Bar(kLabProperties);
  CExtControlBar* pOutput = lab.Bar(kLabOutput);
  CExtControlBar* pTasks = lab.Bar(kLabTasks);
  ASSERT_TRUE(pOutput->DockBesideBar(50, pProperties, AFX_IDW_DOCKBAR_TOP));
  ASSERT_TRUE(pTasks->DockBesideBar(50, pOutput, AFX_IDW_DOCKBAR_BOTTOM));
  lab.Layout();
  // A frame far too low for three captions stacked: the layout ends, and
  // no bar is shorter than its minimum.
  lab.pFrame->SetWindowPos(nullptr, 0, 0, 300, 120, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  lab.Layout();
  for (CExtControlBar* p : {pProperties, pOutput, pTasks}) {
    CString strText;
    p->GetWindowText(strText);
    const RECT rc = WindowRect(p);
    EXPECT_GE(rc.bottom - rc.top, p->GetMinExtentVert()) << static_cast<const char*>(strText) << " " << Str(rc);
    EXPECT_GE(p->GetSizeVertDocked().cy, p->GetMinExtentVert()) << static_cast<const char*>(strText);
  }
  // Grown again, the bars fill the container once more.
  lab.pFrame->SetWindowPos(nullptr, 0, 0, 800, 560, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  lab.Layout();
  // Tasks went beside Output inside the first container: a container of
  // their own above Properties.
  CExtDynControlBar* pContainer = ContainerOf(pProperties);
  CExtDynControlBar* pInner = ContainerOf(pTasks);
  ASSERT_NE(nullptr, pContainer);
  ASSERT_NE(nullptr, pInner);
  EXPECT_EQ(pInner, ContainerOf(pOutput));
  EXPECT_EQ(pInner->m_pDockBar, pContainer->GetNestedDockBar());
  RECT rcClient;
  pContainer->GetNestedDockBar()->GetClientRect(&rcClient);
  const RECT rcInner = WindowRect(pInner), rcProperties = WindowRect(pProperties);
  EXPECT_EQ((rcInner.bottom - rcInner.top) + (rcProperties.bottom - rcProperties.top), rcClient.bottom)
      << "inner container " << Str(rcInner) << ", Properties " << Str(rcProperties);
}

// The rectangles of LAB's resizable bars and of the containers that hold
// them: "Output (x,y)-(x,y) in container (x,y)-(x,y); ...".
std::string DumpBars(Lab& lab) {
  std::string out;
  for (UINT nId : {kLabOutput, kLabProperties, kLabTasks}) {
    CExtControlBar* p = lab.Bar(nId);
    out += (out.empty() ? "" : "; ") + BarText(p) + " " + Str(WindowRect(p));
    for (CExtDynControlBar* pC = ContainerOf(p); pC != nullptr; pC = ContainerOf(pC))
      out += " in container " + Str(WindowRect(pC));
  }
  return out;
}

// A second bar docked beside a bar that already shares a container: the
// new inner container takes that bar's place, and the outer container
// keeps its width, the two bars sharing it in halves.
TEST(NestedDocking, ASecondNestKeepsTheOuterContainersSize) {
  Lab lab;
  ASSERT_NE(nullptr, lab.pFrame);
  CExtDynControlBar* pOuter = lab.OutputAboveProperties();
  ASSERT_NE(nullptr, pOuter);
  CExtControlBar* pProperties = lab.Bar(kLabProperties);
  CExtControlBar* pTasks = lab.Bar(kLabTasks);
  const RECT rcOuter = WindowRect(pOuter), rcProperties = WindowRect(pProperties);
  const std::string strBefore = DumpBars(lab);
  ASSERT_TRUE(pTasks->DockBesideBar(50, pProperties, AFX_IDW_DOCKBAR_RIGHT));
  lab.Layout();
  const std::string strDump = "before: " + strBefore + "\nafter: " + DumpBars(lab);
  CExtDynControlBar* pInner = ContainerOf(pProperties);
  ASSERT_NE(nullptr, pInner) << strDump;
  ASSERT_EQ(pOuter, ContainerOf(pInner)) << strDump;
  const RECT rcOuterNow = WindowRect(pOuter), rcInner = WindowRect(pInner);
  EXPECT_TRUE(::EqualRect(&rcOuter, &rcOuterNow)) << strDump;
  EXPECT_EQ(rcInner.left, rcProperties.left) << strDump;
  EXPECT_EQ(rcInner.right, rcProperties.right) << strDump;
  const RECT rcP = WindowRect(pProperties), rcT = WindowRect(pTasks);
  EXPECT_EQ(rcP.left, rcInner.left) << strDump;
  EXPECT_EQ(rcP.right, rcT.left) << strDump;
  EXPECT_EQ(rcT.right, rcInner.right) << strDump;
  EXPECT_LE(std::abs((rcP.right - rcP.left) - (rcT.right - rcT.left)), 1) << strDump;
}

// "Bar, |, Bar": a dock bar's entries from index 1 ("|" a row end, "#" a
// placeholder).
std::string Entries(CDockBar* pDock) {
  std::string out;
  for (int i = 1; i < pDock->m_arrBars.GetSize(); ++i) {
    void* p = pDock->m_arrBars[i];
    CControlBar* pBar = pDock->GetDockedControlBar(i);
    std::string strEntry = p == nullptr ? "|" : "#";
    if (pBar != nullptr) strEntry = DYNAMIC_DOWNCAST(CExtDynControlBar, pBar) != nullptr ? "container" : BarText(pBar);
    out += (out.empty() ? "" : ", ") + strEntry;
  }
  return out;
}

// A container whose bars all left while its dock bars were locked is empty
// once they are unlocked: it collapses to nothing, its nested dock bar
// goes with it, the ring keeps no row for it, and the view takes the
// room.
TEST(NestedDocking, AnEmptiedContainerGoesWithoutLeavingARow) {
  Lab lab;
  ASSERT_NE(nullptr, lab.pFrame);
  CExtDynControlBar* pContainer = lab.OutputAboveProperties();
  ASSERT_NE(nullptr, pContainer);
  CExtControlBar* pProperties = lab.Bar(kLabProperties);
  CExtControlBar* pOutput = lab.Bar(kLabOutput);
  CExtDockDynBar* pNested = pContainer->GetNestedDockBar();
  CExtDockBar* pRing1 = DYNAMIC_DOWNCAST(CExtDockBar, pContainer->m_pDockBar);
  ASSERT_NE(nullptr, pRing1);
  const HWND hWndContainer = pContainer->m_hWnd, hWndNested = pNested->m_hWnd;
  const std::string strBefore = "ring 1: " + Entries(pRing1) + "; nested: " + Entries(pNested);
  pNested->SetLocked(true);
  ASSERT_TRUE(pRing1->IsLocked()) << "the lock reaches the dock bar holding the container";
  ASSERT_TRUE(pOutput->FloatBar(POINT{420, 200}));
  ASSERT_TRUE(pProperties->FloatBar(POINT{460, 320}));
  ASSERT_TRUE(::IsWindow(hWndContainer)) << "collapsed while locked";
  EXPECT_EQ(std::string::npos, Entries(pNested).find_first_not_of("|, ")) << "before: " << strBefore;
  pNested->SetLocked(false);
  pNested->CollapseNestedContainers();
  lab.Layout();
  const std::string strAfter = "ring 1: " + Entries(pRing1);
  EXPECT_FALSE(::IsWindow(hWndContainer)) << strAfter;
  EXPECT_FALSE(::IsWindow(hWndNested)) << strAfter;
  EXPECT_EQ("", Entries(pRing1)) << "before: " << strBefore << "; after: " << strAfter;
  // Compared as addresses only: both objects are gone.
  EXPECT_EQ(nullptr, lab.pFrame->m_listControlBars.Find(pContainer)) << "the container is still listed";
  EXPECT_EQ(nullptr, lab.pFrame->m_listControlBars.Find(pNested)) << "the nested dock bar is still listed";
  EXPECT_TRUE(pProperties->BarIsFloating());
  EXPECT_TRUE(pOutput->BarIsFloating());
  // Nothing is docked at the left any more: the view begins at the
  // client area's left edge.
  CWnd* pView = lab.pFrame->GetDlgItem(AFX_IDW_PANE_FIRST);
  ASSERT_NE(nullptr, pView);
  RECT rcClient;
  lab.pFrame->GetClientRect(&rcClient);
  lab.pFrame->ClientToScreen(&rcClient);
  EXPECT_EQ(WindowRect(pView).left, rcClient.left) << "view " << Str(WindowRect(pView)) << ", ring 1 "
                                                  << Str(WindowRect(pRing1));
}

TEST(NestedDocking, AContainerWhoseBarsAreAllHiddenHidesItself) {
  Lab lab;
  ASSERT_NE(nullptr, lab.pFrame);
  ASSERT_TRUE(lab.PropertiesInRing1());
  CExtControlBar* pProperties = lab.Bar(kLabProperties);
  CExtControlBar* pOutput = lab.Bar(kLabOutput);
  ASSERT_TRUE(pOutput->DockBesideBar(50, pProperties, AFX_IDW_DOCKBAR_LEFT));
  lab.Layout();
  CExtDynControlBar* pContainer = ContainerOf(pProperties);
  ASSERT_NE(nullptr, pContainer);
  lab.pFrame->ShowControlBar(pOutput, FALSE, FALSE);
  lab.Layout();
  EXPECT_TRUE(pContainer->IsWindowVisible()) << "Properties still shows";
  lab.pFrame->ShowControlBar(pProperties, FALSE, FALSE);
  lab.Layout();
  EXPECT_FALSE(pContainer->IsWindowVisible());
  const CSize size = pContainer->CalcDynamicLayout(-1, LM_VERTDOCK);
  EXPECT_EQ(size.cx, 0);
  EXPECT_EQ(size.cy, 0);
}

TEST(NestedDocking, TheToggleFloatsDockedBarsAndLeavesFloatingOnes) {
  Lab lab;
  ASSERT_NE(nullptr, lab.pFrame);
  CExtControlBar* pProperties = lab.Bar(kLabProperties);
  CExtControlBar* pTasks = lab.Bar(kLabTasks);
  ASSERT_TRUE(pTasks->FloatBar(POINT{420, 200}));
  lab.Layout();
  ASSERT_TRUE(pTasks->BarIsFloating());
  struct Case {
    CExtControlBar* pBar;
    const char* name;
    bool bToggles;
  };
  const Case cases[] = {{pTasks, "floating Tasks", false}, {pProperties, "docked Properties", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HWND hWndFrameBefore = c.pBar->GetParentFrame()->m_hWnd;
    const RECT rcBefore = WindowRect(c.pBar->GetParentFrame());
    EXPECT_EQ(c.pBar->ToggleFloating(), c.bToggles);
    lab.Layout();
    EXPECT_TRUE(c.pBar->BarIsFloating());
    if (!c.bToggles) {
      EXPECT_EQ(c.pBar->GetParentFrame()->m_hWnd, hWndFrameBefore);
      const RECT rcAfter = WindowRect(c.pBar->GetParentFrame());
      EXPECT_TRUE(::EqualRect(&rcBefore, &rcAfter)) << Str(rcBefore) << " became " << Str(rcAfter);
    }
  }
}

TEST(NestedDocking, ABarAloneInItsFloatingFrameOnlyMovesTheFrame) {
  Lab lab;
  ASSERT_NE(nullptr, lab.pFrame);
  CExtControlBar* pTasks = lab.Bar(kLabTasks);
  ASSERT_TRUE(pTasks->FloatBar(POINT{420, 200}));
  lab.Layout();
  CFrameWnd* pMini = pTasks->GetParentFrame();
  ASSERT_NE(pMini, lab.pFrame);
  const HWND hWndMini = pMini->m_hWnd;
  const RECT rcBefore = WindowRect(pMini);
  ASSERT_TRUE(pTasks->FloatBar(POINT{500, 260}));
  lab.Layout();
  EXPECT_EQ(pTasks->GetParentFrame()->m_hWnd, hWndMini) << "a new floating frame was made";
  const RECT rcAfter = WindowRect(pMini);
  EXPECT_EQ(rcAfter.left, 500);
  EXPECT_EQ(rcAfter.top, 260);
  EXPECT_EQ(rcAfter.right - rcAfter.left, rcBefore.right - rcBefore.left);
  EXPECT_EQ(rcAfter.bottom - rcAfter.top, rcBefore.bottom - rcBefore.top);
  EXPECT_EQ(pTasks->GetFloatingPos().x, 500);
  EXPECT_EQ(pTasks->GetFloatingPos().y, 260);
}

// A docked bar floated at a point gets a floating frame of the library
// there, which shows, and the point is kept as the bar's floating place.
TEST(NestedDocking, ADockedBarFloatsInANewFrameAtThePoint) {
  Lab lab;
  ASSERT_NE(nullptr, lab.pFrame);
  CExtControlBar* pTasks = lab.Bar(kLabTasks);
  ASSERT_FALSE(pTasks->BarIsFloating());
  ASSERT_TRUE(pTasks->FloatBar(POINT{430, 210}));
  lab.Layout();
  CFrameWnd* pMini = pTasks->GetParentFrame();
  ASSERT_NE(nullptr, pMini);
  EXPECT_STREQ("CExtMiniDockFrameWnd", pMini->GetRuntimeClass()->m_lpszClassName);
  EXPECT_TRUE(pTasks->BarIsFloating());
  EXPECT_TRUE(pMini->IsWindowVisible());
  const RECT rcMini = WindowRect(pMini);
  EXPECT_EQ(430, rcMini.left) << Str(rcMini);
  EXPECT_EQ(210, rcMini.top) << Str(rcMini);
  EXPECT_EQ(430, pTasks->GetFloatingPos().x);
  EXPECT_EQ(210, pTasks->GetFloatingPos().y);
  // The right side's bar floats aligned at the top, in a frame made for a
  // bar of dynamic size.
  CDockBar* pDock = pTasks->m_pDockBar;
  ASSERT_NE(nullptr, pDock);
  EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_TOP), pDock->m_dwStyle & CBRS_ALIGN_ANY);
  EXPECT_NE(0u, pMini->GetStyle() & MFS_THICKFRAME) << std::hex << pMini->GetStyle();
}

// A double click on a docked bar's caption floats it at its floating place;
// so does one on the caption as non-client area. One elsewhere in the
// non-client area, or while the layout is locked, leaves it docked.
TEST(NestedDocking, ADoubleClickOnADockedBarsCaptionFloatsIt) {
  struct Case {
    const char* name;
    UINT nMsg;
    WPARAM wParam;
    bool bLocked;
    bool bFloats;
  };
  const Case cases[] = {
      {"in the caption", WM_LBUTTONDBLCLK, MK_LBUTTON, false, true},
      {"on the caption as non-client area", WM_NCLBUTTONDBLCLK, HTCAPTION, false, true},
      {"on a splitter", WM_NCLBUTTONDBLCLK, HTBOTTOM, false, false},
      {"with the layout locked", WM_LBUTTONDBLCLK, MK_LBUTTON, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lab lab;
    ASSERT_NE(nullptr, lab.pFrame);
    CExtControlBar* pBar = lab.Bar(kLabProperties);
    pBar->SetFloatingPos(POINT{440, 230});
    const RECT rcWnd = WindowRect(pBar), rcCaption = pBar->GetCaptionRect();
    POINT pt{rcWnd.left + rcCaption.left + 10, rcWnd.top + (rcCaption.top + rcCaption.bottom) / 2};
    if (c.nMsg == WM_LBUTTONDBLCLK) ::ScreenToClient(pBar->m_hWnd, &pt);
    ASSERT_TRUE(CExtControlBar::SetLayoutLock(c.bLocked));
    pBar->SendMessage(c.nMsg, c.wParam, MAKELPARAM(pt.x, pt.y));
    CExtControlBar::SetLayoutLock(false);
    lab.Layout();
    EXPECT_EQ(c.bFloats, pBar->BarIsFloating());
    if (!c.bFloats) continue;
    const RECT rcMini = WindowRect(pBar->GetParentFrame());
    EXPECT_EQ(440, rcMini.left) << Str(rcMini);
    EXPECT_EQ(230, rcMini.top) << Str(rcMini);
  }
}

TEST(NestedDocking, DockingNextToABarDocksItBeside) {
  Lab lab;
  ASSERT_NE(nullptr, lab.pFrame);
  ASSERT_TRUE(lab.PropertiesInRing1());
  CExtControlBar* pProperties = lab.Bar(kLabProperties);
  CExtControlBar* pTasks = lab.Bar(kLabTasks);
  // Left side, not sideways, after: to the right of Properties.
  ASSERT_TRUE(pProperties->DockNextToBar(pTasks, false, true));
  lab.Layout();
  CExtDynControlBar* pContainer = ContainerOf(pTasks);
  ASSERT_NE(nullptr, pContainer);
  EXPECT_EQ(static_cast<UINT>(pContainer->GetNestedDockBar()->GetDlgCtrlID()), AFX_IDW_DOCKBAR_TOP);
  EXPECT_EQ(NestedEntries(pContainer->GetNestedDockBar(), lab.pFrame), "Properties Tasks");
  EXPECT_EQ(WindowRect(pProperties).right, WindowRect(pTasks).left);
}

TEST(NestedDocking, TheOuterSideIsRingOneAndTheInnerSideTheInnermostRing) {
  Lab lab;
  ASSERT_NE(nullptr, lab.pFrame);
  CExtControlBar* pProperties = lab.Bar(kLabProperties);
  CExtControlBar* pOutput = lab.Bar(kLabOutput);
  CExtControlBar* pTasks = lab.Bar(kLabTasks);
  ASSERT_TRUE(pProperties->DockIntoRing(AFX_IDW_DOCKBAR_LEFT, 2));
  lab.Layout();
  ASSERT_TRUE(pTasks->DockAtFrameSide(AFX_IDW_DOCKBAR_LEFT, false));
  ASSERT_TRUE(pOutput->DockAtFrameSide(AFX_IDW_DOCKBAR_LEFT, true));
  lab.Layout();
  struct Case {
    CExtControlBar* pBar;
    const char* name;
    UINT nRing;
  };
  const Case cases[] = {{pTasks, "outer", 1}, {pOutput, "inner", 2}, {pProperties, "ring 2", 2}};
  for (const Case& c : cases) {
    CExtDockBar* pDock = DYNAMIC_DOWNCAST(CExtDockBar, c.pBar->m_pDockBar);
    ASSERT_NE(nullptr, pDock) << c.name;
    EXPECT_EQ(static_cast<UINT>(pDock->GetDlgCtrlID()), AFX_IDW_DOCKBAR_LEFT) << c.name;
    EXPECT_EQ(pDock->GetRingNo(), c.nRing) << c.name;
  }
}

TEST(NestedDocking, DockingClearsAStaleOleRoutingFlag) {
  Lab lab;
  ASSERT_NE(nullptr, lab.pFrame);
  ASSERT_TRUE(lab.PropertiesInRing1());
  // No OLE control anywhere in LAB: a flag left set from before is wrong.
  lab.pFrame->m_nFlags |= WF_OLECTLCONTAINER;
  ASSERT_TRUE(lab.Bar(kLabOutput)->DockBesideBar(50, lab.Bar(kLabProperties), AFX_IDW_DOCKBAR_TOP));
  EXPECT_EQ(lab.pFrame->m_nFlags & WF_OLECTLCONTAINER, 0u);
  EXPECT_FALSE(UpdateOleControlContainerFlags(lab.pFrame));
}

TEST(NestedDocking, ANestedContainerInEachLookPhotographed) {
  for (int nLook = 0; nLook < 5; ++nLook) {
    SCOPED_TRACE(pmtest::kLooks[nLook].name);
    Lab lab(nLook);
    ASSERT_NE(nullptr, lab.pFrame);
    ASSERT_TRUE(lab.PropertiesInRing1());
    CExtControlBar* pProperties = lab.Bar(kLabProperties);
    ASSERT_TRUE(lab.Bar(kLabOutput)->DockBesideBar(50, pProperties, AFX_IDW_DOCKBAR_TOP));
    ASSERT_TRUE(lab.Bar(kLabTasks)->DockBesideBar(50, pProperties, AFX_IDW_DOCKBAR_RIGHT));
    lab.Layout();
    ASSERT_NE(nullptr, ContainerOf(pProperties));
    for (UINT nId : {kLabOutput, kLabProperties, kLabTasks}) EXPECT_TRUE(lab.Bar(nId)->HasGripper()) << nId;
    const RECT rcFrame = WindowRect(lab.pFrame);
    const std::string strPng = std::string("nested-") + pmtest::kLooks[nLook].name + ".png";
    EXPECT_TRUE(orvo::test::WritePng(strPng, orvo::test::CaptureScreen(rcFrame))) << strPng;
  }
}

}  // namespace
