// Run-time bars in LAB's MDI variant (the frame is their bar site) under
// Wine: the state menu that each document mode of the site offers (and
// what a menu the application filled gets of it), a bar in the floating
// state that is dragged over a side of the frame and stays floating, two
// bars that dock together only while both are dockable, the
// stored record of two bars read back into two new bars, with damaged
// records refused or read as the default; the document state, whose frame
// shows the document's menu and takes its keys while it is active and that
// the MDI frame's title names at its idle update; document frames that
// outlive their bar; a document made maximised unless a restored one is
// active; hiding in each state (also by the caption's Close button); the
// bar's icon under a new look.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BarsMenuRules.h"
#include "DropSearch.h"
#include "ExtCmdManager.h"
#include "ExtDraggingState.h"
#include "ExtDynamicControlBar.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"
#include "MenuTrackingState.h"
#include "afx.h"
#include "deletion_watch.h"
#include "focus_thief.h"
#include "lab_mdi.h"
#include "lab_test_kit.h"
#include "menu_probe.h"
#include "pm_looks.h"
#include "test_support.h"

namespace {

class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("DynamicBarLabTest") {}
};
CTestApp theApp;

constexpr char kLogPath[] = "dynamic_bar_lab.log";
using labtest::PumpUntilIdle;
using DragState = CExtControlBar::InternalDraggingState_t;

class DynamicBarLabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pFrame = new CLabMdiFrame(kLogPath, 0);
    ASSERT_TRUE(m_pFrame->Create(nullptr, "LAB MDI", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(20, 20, 820, 580)));
    AfxGetApp()->m_pMainWnd = m_pFrame;
    m_pFrame->ShowWindow(SW_SHOW);
    PumpUntilIdle(2000);
  }
  void TearDown() override {
    for (auto& p : m_bars)
      if (p->GetSafeHwnd() != NULL) p->DestroyWindow();
    m_bars.clear();
    AfxGetApp()->m_pMainWnd = nullptr;
    if (m_pFrame != nullptr && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    PumpUntilIdle(500);
    std::remove(kLogPath);
  }
  // A run-time bar made by its run-time class, as an application makes
  // one, with a list box inside, docked at the left.
  CExtDynamicControlBar* NewBar(const char* pszName) {
    CObject* pObject = RUNTIME_CLASS(CExtDynamicControlBar)->CreateObject();
    auto* pBar = DYNAMIC_DOWNCAST(CExtDynamicControlBar, pObject);
    if (pBar == nullptr) return nullptr;
    m_bars.emplace_back(pBar);
    return SetUpBar(pBar, pszName, 0xE850 + static_cast<UINT>(m_bars.size())) ? pBar : nullptr;
  }
  // The bar's window with a list box inside, docked at the left.
  bool SetUpBar(CExtDynamicControlBar* pBar, const char* pszName, UINT nId) {
    if (!pBar->CreateBar(pszName, m_pFrame, nId)) return false;
    auto* pList = new CListBox;
    m_lists.emplace_back(pList);
    if (!pList->Create(WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT, CRect(0, 0, 10, 10), pBar, 0x100)) return false;
    pBar->EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->DockControlBar(pBar, AFX_IDW_DOCKBAR_LEFT);
    m_pFrame->RecalcLayout();
    PumpUntilIdle(500);
    return true;
  }

  CLabMdiFrame* m_pFrame = nullptr;
  std::vector<std::unique_ptr<CExtDynamicControlBar>> m_bars;
  std::vector<std::unique_ptr<CListBox>> m_lists;
};

// The state menu's items: text, then [x] checked and "-" greyed; a
// separator is "-".
std::string Items(CExtPopupMenuWnd& popup) {
  std::string out;
  for (int i = 0; i < popup.ItemGetCount(); ++i) {
    out += i == 0 ? "" : "|";
    if (popup.ItemGetCmdID(i) == 0) {
      out += "-";
      continue;
    }
    out += std::string(popup.ItemGetText(i));
    const ExtMenuItemData* pData = popup.ItemGetInfo(i);
    if (pData != nullptr && (pData->m_nStateFlags & ExtMenuItemData::kStateChecked)) out += "[x]";
    if (!popup.ItemIsEnabled(i)) out += "-";
  }
  return out;
}

TEST_F(DynamicBarLabTest, StateMenuPerSiteMode) {
  CExtDynamicControlBar* pBar = NewBar("Run-time");
  ASSERT_NE(nullptr, pBar);
  EXPECT_EQ(dynbar::kDockable, pBar->GetBarState());
  const struct {
    int nMode;
    bool bHiding;
    bool bOffered;
    const char* want;
  } cases[] = {
      {1, true, true, "&Floating|&Dockable[x]|&MDI Document|&Hide"},
      {2, true, true, "&Floating|&Dockable[x]|&Tabbed Document|&Hide"},
      {3, false, true, "&Floating|&Dockable[x]|&Tabbed Document|&Hide-"},
      {0, true, false, ""},
  };
  for (const auto& c : cases) {
    m_pFrame->m_site.m_nDocMode = c.nMode;
    m_pFrame->m_site.m_bHiding = c.bHiding;
    CExtPopupMenuWnd popup;
    ASSERT_TRUE(popup.CreatePopupMenu(m_pFrame->m_hWnd));
    EXPECT_EQ(c.bOffered, pBar->PopulateStateMenu(&popup, m_pFrame)) << "mode " << c.nMode;
    EXPECT_EQ(c.want, Items(popup)) << "mode " << c.nMode;
  }
}

// A menu that the application filled gets a separator and then only the
// state commands that the receiver's command profile knows; an empty menu
// is the state menu itself.
TEST_F(DynamicBarLabTest, AFilledMenuGetsTheStateCommandsTheProfileKnows) {
  CExtDynamicControlBar* pBar = NewBar("Run-time");
  ASSERT_NE(nullptr, pBar);
  m_pFrame->m_site.m_nDocMode = 1;
  CExtCmdManager* pManager = CmdManagerFromHolder();
  ASSERT_NE(nullptr, pManager);
  const CString strProfile = CmdProfileNameForWindow(m_pFrame->m_hWnd);
  for (UINT nId = dynbar::kCmdDockable; nId <= dynbar::kCmdHide; ++nId) pManager->RemoveCommand(strProfile, nId);
  auto filled = [&](const char* pszWhat) {
    CExtPopupMenuWnd popup;
    EXPECT_TRUE(popup.CreatePopupMenu(m_pFrame->m_hWnd));
    EXPECT_TRUE(popup.ItemInsertCommand(kLabMdiCmdNew, -1, "&New"));
    EXPECT_TRUE(pBar->PopulateStateMenu(&popup, m_pFrame)) << pszWhat;
    return Items(popup);
  };
  EXPECT_EQ("&New|-", filled("no state command known"));
  for (UINT nId : {UINT(dynbar::kCmdFloating), UINT(dynbar::kCmdHide)}) {
    CExtCmdItem cmd(nId);
    cmd.m_sMenuText = nId == dynbar::kCmdFloating ? "&Floating" : "&Hide";
    ASSERT_TRUE(pManager->SetupCommand(strProfile, cmd));
  }
  EXPECT_EQ("&New|-|&Floating|&Hide", filled("two known"));
  CExtPopupMenuWnd empty;
  ASSERT_TRUE(empty.CreatePopupMenu(m_pFrame->m_hWnd));
  ASSERT_TRUE(pBar->PopulateStateMenu(&empty, m_pFrame));
  EXPECT_EQ("&Floating|&Dockable[x]|&MDI Document|&Hide", Items(empty));
}

// What the timer below saw of the caption's state menu, and the command it
// chose there.
struct StateMenuPick {
  UINT nCommand = 0;
  DWORD dwGiveUp = 0;
  std::string strSeen;
  bool bClicked = false;
};
StateMenuPick g_pick;

// Once the tracked state menu takes input, its items are noted and the
// command's item gets a click as the mouse hook gets one. A menu still
// open past the bound (a click that chose nothing) is closed.
void CALLBACK PickFromStateMenu(HWND, UINT, UINT_PTR, DWORD) {
  if (!IsMenuTracking()) return;
  if (static_cast<LONG>(g_pick.dwGiveUp - ::GetTickCount()) < 0) {
    CancelMenuTracking();
    return;
  }
  CExtPopupMenuWnd* pMenu = ExtMenuTrackingState().GetTrackedMenu();
  if (g_pick.bClicked || pMenu == nullptr || pMenu->GetSafeHwnd() == NULL || !pMenu->IsWindowVisible() ||
      ExtMenuTrackingState().GetInputLock() != nullptr)
    return;
  g_pick.strSeen = Items(*pMenu);
  const int nPos = pMenu->ItemFindPosForCmdID(g_pick.nCommand);
  if (nPos < 0) return;
  g_pick.bClicked = true;
  MOUSEHOOKSTRUCT info = {};
  info.pt = menuhost::ItemCentre(pMenu, nPos);
  ::SetCursorPos(info.pt.x, info.pt.y);
  info.hwnd = ::WindowFromPoint(info.pt);
  for (UINT nMessage : {UINT(WM_MOUSEMOVE), UINT(WM_LBUTTONDOWN), UINT(WM_LBUTTONUP)})
    MenuHookProcMouse(HC_ACTION, nMessage, reinterpret_cast<LPARAM>(&info));
}

// A click on the caption's state button of a docked bar and a command
// chosen in the menu it opens: the bar takes the new state (the frame the
// menu was made for has no part in the bar's commands).
TEST_F(DynamicBarLabTest, TheCaptionsStateMenuSetsTheState) {
  CExtDynamicControlBar* pBar = NewBar("Caption");
  ASSERT_NE(nullptr, pBar);
  const struct {
    UINT nCommand;
    int nState;
    bool bVisible;
    bool bFloating;
  } cases[] = {
      {dynbar::kCmdFloating, dynbar::kFloating, true, true},
      {dynbar::kCmdMdiDocument, dynbar::kDocument, true, false},
      {dynbar::kCmdHide, dynbar::kDockable, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("command " + std::to_string(c.nCommand));
    ASSERT_TRUE(pBar->SetBarState(dynbar::kDockable, true));
    if (pBar->BarIsFloating()) m_pFrame->DockControlBar(pBar, AFX_IDW_DOCKBAR_LEFT);
    m_pFrame->RecalcLayout();
    PumpUntilIdle(500);
    CExtDynamicBarNcAreaButtonMenu* pButton = nullptr;
    for (int i = 0; i < pBar->GetCaptionButtonCount() && pButton == nullptr; ++i)
      pButton = DYNAMIC_DOWNCAST(CExtDynamicBarNcAreaButtonMenu, pBar->GetCaptionButton(i));
    ASSERT_TRUE(pButton != nullptr && pButton->IsVisible()) << "no state button in the caption";
    const RECT rc = pButton->GetRect();
    g_pick = StateMenuPick{c.nCommand, ::GetTickCount() + orvo::test::ScaledWaitMs(10000), "", false};
    const UINT_PTR nTimer = ::SetTimer(NULL, 0, 30, PickFromStateMenu);
    pButton->OnClick(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    ::KillTimer(NULL, nTimer);
    PumpUntilIdle(500);
    AfxGetApp()->OnIdle(0);
    PumpUntilIdle(300);
    bool bVisible = !c.bVisible;
    EXPECT_EQ(c.nState, pBar->GetBarState(&bVisible)) << "the menu showed: " << g_pick.strSeen;
    EXPECT_EQ(c.bVisible, bVisible) << "the menu showed: " << g_pick.strSeen;
    EXPECT_EQ(c.bFloating, pBar->BarIsFloating());
  }
}

// The drop target a drag of the bar shows at a point (the step itself,
// without the mouse), then forgotten.
DragState TargetAt(CExtControlBar* pBar, POINT pt, bool bCtrl) {
  DragState::Current().SetEmpty(true);
  DragState::Candidate().SetEmpty(true);
  pBar->OnDragMove(pt, bCtrl);
  DragState seen = DragState::Candidate();
  return seen;
}

TEST_F(DynamicBarLabTest, AFloatingStateBarStaysFloatingOverASide) {
  CExtDynamicControlBar* pFloating = NewBar("Floating");
  CExtDynamicControlBar* pDockable = NewBar("Dockable");
  ASSERT_NE(nullptr, pFloating);
  ASSERT_NE(nullptr, pDockable);
  ASSERT_TRUE(pFloating->SetBarState(dynbar::kFloating, true));
  PumpUntilIdle(500);
  EXPECT_TRUE(pFloating->BarIsFloating()) << "the floating state floats the docked bar";
  ASSERT_TRUE(pDockable->FloatBar(POINT{300, 300}));
  PumpUntilIdle(500);
  // Just inside the frame's right side, over the MDI client.
  RECT rcClient;
  ::GetWindowRect(m_pFrame->m_hWndMDIClient, &rcClient);
  const POINT pt{rcClient.right - 6, (rcClient.top + rcClient.bottom) / 2};
  const DragState dockable = TargetAt(pDockable, pt, false);
  const DragState floating = TargetAt(pFloating, pt, false);
  DragState::Current().SetEmpty(true);
  DragState::Candidate().SetEmpty(true);
  EXPECT_NE(extdock::kDropFloat, dockable.m_nKind) << "a dockable bar docks at that side";
  EXPECT_EQ(extdock::kDropFloat, floating.m_nKind) << "the floating-state bar floats there (kind " << floating.m_nKind << ")";
  EXPECT_EQ(nullptr, floating.m_pTarget);
  pFloating->SetBarState(dynbar::kFloating, true);
  EXPECT_TRUE(pFloating->BarIsFloating());
}

// Two run-time bars dock together only while both are dockable: the two
// may-dock queries of real bars, asked both ways with one of them in each
// state (in the document state its window lives in a document frame), and
// a plain library bar against a run-time bar. Dragged onto the top strip of
// a floating bar in the floating state, a dockable bar finds no place beside
// it; onto the same bar made dockable where it floats, it does.
TEST_F(DynamicBarLabTest, RunTimeBarsDockTogetherOnlyWhileBothAreDockable) {
  CExtDynamicControlBar* pDragged = NewBar("Dragged");
  CExtDynamicControlBar* pOther = NewBar("Other");
  ASSERT_NE(nullptr, pDragged);
  ASSERT_NE(nullptr, pOther);
  CExtControlBar plain;
  ASSERT_TRUE(plain.CreateBar("Plain", m_pFrame, 0xE860));
  plain.EnableDocking(CBRS_ALIGN_ANY);
  m_pFrame->DockControlBar(&plain, AFX_IDW_DOCKBAR_RIGHT);
  m_pFrame->RecalcLayout();
  PumpUntilIdle(500);
  const auto answers = [](CExtControlBar* a, CExtControlBar* b) {
    return std::string(a->IsDockableWith(b) ? "1" : "0") + (b->IsDockableWith(a) ? "1" : "0") +
           (a->AcceptsInnerMarkersWith(b) ? "1" : "0") + (b->AcceptsInnerMarkersWith(a) ? "1" : "0");
  };
  struct Case {
    int nState;
    const char* name;
    const char* runTime;  // Dragged and Other: IsDockableWith both ways, AcceptsInnerMarkersWith both ways
    const char* plain;    // Plain and Other, the same four
  } const cases[] = {
      {dynbar::kFloating, "floating", "0000", "1000"},
      {dynbar::kDockable, "dockable", "1111", "1101"},
      {dynbar::kDocument, "document", "0000", "1000"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(pOther->SetBarState(c.nState, true)) << c.name;
    PumpUntilIdle(500);
    EXPECT_EQ(c.nState, pOther->GetBarState()) << c.name;
    EXPECT_EQ(c.runTime, answers(pDragged, pOther)) << "Other " << c.name;
    EXPECT_EQ(c.plain, answers(&plain, pOther)) << "Other " << c.name;
  }
  ASSERT_TRUE(pOther->SetBarState(dynbar::kFloating, true));
  PumpUntilIdle(500);
  CFrameWnd* pFloatFrame = pOther->GetParentFrame();
  ASSERT_TRUE(pOther->BarIsFloating() && pFloatFrame != nullptr && pFloatFrame != m_pFrame);
  RECT rcFloat;
  pFloatFrame->GetWindowRect(&rcFloat);
  const POINT pt{(rcFloat.left + rcFloat.right) / 2, rcFloat.top + 8};
  const DragState overFloating = TargetAt(pDragged, pt, false);
  ASSERT_TRUE(pOther->SetBarState(dynbar::kDockable, true));
  PumpUntilIdle(500);
  ASSERT_TRUE(pOther->BarIsFloating()) << "made dockable, the bar stays where it floats";
  // A step at the same point as the last one computes nothing: one pixel on.
  const DragState overDockable = TargetAt(pDragged, POINT{pt.x + 1, pt.y}, false);
  DragState::Current().SetEmpty(true);
  DragState::Candidate().SetEmpty(true);
  EXPECT_EQ(extdock::kDropFloat, overFloating.m_nKind) << "kind " << overFloating.m_nKind;
  EXPECT_EQ(nullptr, overFloating.m_pTarget);
  EXPECT_EQ(pOther, overDockable.m_pTarget) << "kind " << overDockable.m_nKind;
  EXPECT_NE(extdock::kDropFloat, overDockable.m_nKind);
  plain.DestroyWindow();
}

// Writes the record of each bar into one stream, as an application stores
// its run-time bars.
std::vector<BYTE> Stored(const std::vector<CExtDynamicControlBar*>& bars) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    for (CExtDynamicControlBar* p : bars) p->Serialize(ar);
    ar.Close();
  }
  const UINT nSize = static_cast<UINT>(file.GetLength());
  BYTE* p = file.Detach();
  std::vector<BYTE> bytes(p, p + nSize);
  free(p);
  return bytes;
}

bool Load(CExtDynamicControlBar& bar, std::vector<BYTE> bytes) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  return bar.SerializeState(ar);
}

TEST_F(DynamicBarLabTest, StoredRecordsRoundTripAndDamagedOnesAreRefused) {
  CExtDynamicControlBar* pFirst = NewBar("First");
  CExtDynamicControlBar* pSecond = NewBar("Second");
  ASSERT_TRUE(pFirst->SetBarState(dynbar::kFloating, true));
  pFirst->m_nDocResourceId = 0x1234;
  ASSERT_TRUE(pSecond->SetBarState(dynbar::kDockable, false));
  PumpUntilIdle(500);
  const std::vector<BYTE> bytes = Stored({pFirst, pSecond});
  ASSERT_EQ(32u, bytes.size()) << "four 32-bit values a bar";

  CExtDynamicControlBar* pNewFirst = NewBar("New first");
  CExtDynamicControlBar* pNewSecond = NewBar("New second");
  {
    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    ASSERT_TRUE(pNewFirst->SerializeState(ar));
    ASSERT_TRUE(pNewSecond->SerializeState(ar));
  }
  PumpUntilIdle(500);
  bool bVisible = false;
  EXPECT_EQ(dynbar::kFloating, pNewFirst->GetBarState(&bVisible));
  EXPECT_TRUE(bVisible);
  EXPECT_TRUE(pNewFirst->BarIsFloating());
  EXPECT_EQ(0x1234u, pNewFirst->m_nDocResourceId);
  EXPECT_EQ(dynbar::kDockable, pNewSecond->GetBarState(&bVisible));
  EXPECT_FALSE(bVisible);
  EXPECT_FALSE(pNewSecond->IsWindowVisible());

  // Damaged records: cut short (refused, nothing changes), or a state no
  // bar has (read as dockable).
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    bool bRead;
    int nState;
  } cases[] = {
      {"empty", {}, false, dynbar::kFloating},
      {"six bytes", {2, 0, 0, 0, 0, 0}, false, dynbar::kFloating},
      {"fifteen bytes", std::vector<BYTE>(15, 0), false, dynbar::kFloating},
      {"state 9", {9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true, dynbar::kDockable},
      {"state -1", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true, dynbar::kDockable},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(pNewFirst->SetBarState(dynbar::kFloating, true)) << c.name;
    EXPECT_EQ(c.bRead, Load(*pNewFirst, c.bytes)) << c.name;
    EXPECT_EQ(c.nState, pNewFirst->GetBarState()) << c.name;
    EXPECT_TRUE(::IsWindow(pNewFirst->m_hWnd)) << c.name;
  }
}

// The document resource of dynamic_bar_lab_test.rc: a menu
// "&Document|&Window" and F7 for its command.
constexpr UINT kDocumentResource = 0x7A10;
constexpr UINT kDocumentCommand = 0x8150;

// The menu bar's titles (separators and the document buttons, which have no
// text, left out).
std::string MenuTitles(CExtMenuControlBar& bar) {
  std::string out;
  for (int i = 0; i < bar.GetButtonsCount(); ++i) {
    CExtBarButton* p = bar.ToolbarGetButton(i);
    if (p == nullptr || p->IsSeparator() || CString(p->GetText()).IsEmpty()) continue;
    out += (out.empty() ? "" : "|") + std::string(p->GetText());
  }
  return out;
}

bool PumpUntilMenu(CExtMenuControlBar& bar, const std::string& want) {
  const DWORD dwEnd = ::GetTickCount() + orvo::test::ScaledWaitMs(5000);
  while (MenuTitles(bar) != want && static_cast<LONG>(dwEnd - ::GetTickCount()) > 0) PumpUntilIdle(100);
  return MenuTitles(bar) == want;
}

std::string LogText() {
  std::ifstream in(kLogPath);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// F7 for a window as the thread's loop takes it; true when the frame got
// the document's command from it (LAB logs commands of keys so).
bool PressF7(HWND hWnd) {
  const size_t nBefore = LogText().size();
  MSG msg{hWnd, WM_KEYDOWN, VK_F7, 0x00410001, ::GetTickCount(), {0, 0}};
  if (!AfxGetApp()->PreTranslateMessage(&msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
  char szCommand[32];
  std::snprintf(szCommand, sizeof(szCommand), "key-command 0x%04X", kDocumentCommand);
  return LogText().find(szCommand, nBefore) != std::string::npos;
}

// Shown as a document, the bar's window moves into a document frame of the
// site that becomes the active document with the bar's caption and a
// delayed title update; while it is active the frame's menu bar shows the
// document's menu and, with the document option, F7 of the document's keys
// gives its command. Back to dockable, the window returns to the bar, the
// frame goes and the frame's own menu comes back.
TEST_F(DynamicBarLabTest, TheDocumentShowsItsMenuAndTakesItsKeys) {
  CExtMenuControlBar& menuBar = m_pFrame->MenuBar();
  ASSERT_EQ("&File|&Window", MenuTitles(menuBar));
  for (const UINT nOption : {1u, 0u}) {
    SCOPED_TRACE(nOption != 0 ? "with the document's keys" : "without them");
    CExtDynamicControlBar* pBar = NewBar(nOption != 0 ? "Keys" : "No keys");
    ASSERT_NE(nullptr, pBar);
    pBar->m_nDocResourceId = kDocumentResource;
    pBar->m_nDocOption = nOption;
    const HWND hList = pBar->GetChildWindow();
    ASSERT_NE(HWND(NULL), hList);
    ASSERT_TRUE(pBar->SetBarState(dynbar::kDocument, true));
    CWnd* pHolder = CWnd::FromHandlePermanent(::GetParent(hList));
    auto* pDocument = pHolder != nullptr ? DYNAMIC_DOWNCAST(CExtDynamicMDIChildWnd, pHolder) : nullptr;
    ASSERT_NE(nullptr, pDocument) << "the bar's window is not in a document frame";
    const HWND hDocument = pDocument->m_hWnd;
    EXPECT_NE(0u, pDocument->m_nIdleFlags & CFrameWnd::idleTitle) << "no delayed title update";
    EXPECT_EQ(static_cast<CMDIChildWnd*>(pDocument), m_pFrame->MDIGetActive());
    CString strTitle;
    pDocument->GetWindowText(strTitle);
    EXPECT_EQ(nOption != 0 ? "Keys" : "No keys", std::string(strTitle));
    EXPECT_TRUE(PumpUntilMenu(menuBar, "&Document|&Window")) << MenuTitles(menuBar);

    EXPECT_EQ(nOption != 0, PressF7(hList));

    // Another document without a menu of its own shows the frame's menu,
    // and the document's keys are its own.
    ::SendMessageA(m_pFrame->m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_pFrame->Children()[0]), 0);
    EXPECT_TRUE(PumpUntilMenu(menuBar, "&File|&Window")) << MenuTitles(menuBar);
    EXPECT_FALSE(PressF7(m_pFrame->Children()[0]));
    pDocument->MDIActivate();
    EXPECT_TRUE(PumpUntilMenu(menuBar, "&Document|&Window")) << MenuTitles(menuBar);

    ASSERT_TRUE(pBar->SetBarState(dynbar::kDockable, true));
    PumpUntilIdle(500);
    EXPECT_EQ(pBar->m_hWnd, ::GetParent(hList)) << "the window did not come back to the bar";
    EXPECT_FALSE(::IsWindow(hDocument)) << "the document frame stayed";
    EXPECT_TRUE(PumpUntilMenu(menuBar, "&File|&Window")) << MenuTitles(menuBar);
    EXPECT_FALSE(PressF7(hList));
  }
}

// "&Hide" hides the bar in the state it has: shown again (through the
// frame's bars menu, or for a document by the application), it is in that
// state again, where it was.
TEST_F(DynamicBarLabTest, HideKeepsTheState) {
  CExtDynamicControlBar* pBar = NewBar("Hidden");
  ASSERT_NE(nullptr, pBar);
  const HWND hList = pBar->GetChildWindow();
  const UINT nId = static_cast<UINT>(pBar->GetDlgCtrlID());
  // A turn of the application's loop: messages, then the idle update that
  // shows and hides floating frames.
  auto settle = [] {
    PumpUntilIdle(300);
    AfxGetApp()->OnIdle(0);
    PumpUntilIdle(300);
  };
  for (const int nState : {int(dynbar::kDockable), int(dynbar::kFloating), int(dynbar::kDocument)}) {
    SCOPED_TRACE("state " + std::to_string(nState));
    ASSERT_TRUE(pBar->SetBarState(nState, true));
    settle();
    const bool bFloating = pBar->BarIsFloating();
    pBar->SendMessage(WM_COMMAND, dynbar::kCmdHide);
    settle();
    bool bVisible = true;
    EXPECT_EQ(nState, pBar->GetBarState(&bVisible));
    EXPECT_FALSE(bVisible);
    EXPECT_FALSE(::IsWindowVisible(hList)) << "the bar's window is still shown";
    if (nState == dynbar::kDocument) ASSERT_TRUE(pBar->SetBarState(pBar->GetBarState(), true));
    else ASSERT_TRUE(CExtControlBar::ToggleBarById(m_pFrame, nId, true));
    settle();
    EXPECT_EQ(nState, pBar->GetBarState(&bVisible));
    EXPECT_TRUE(bVisible);
    EXPECT_TRUE(::IsWindowVisible(hList));
    CWnd* pHolder = CWnd::FromHandlePermanent(::GetParent(hList));
    EXPECT_EQ(nState == dynbar::kDocument,
              pHolder != nullptr && pHolder->IsKindOf(RUNTIME_CLASS(CExtDynamicMDIChildWnd)));
    EXPECT_EQ(bFloating, pBar->BarIsFloating());
  }
}

// A run-time bar whose memory, once the bar is deleted, is kept and filled
// with the handle of a decoy window: whatever still reads the deleted bar
// takes the decoy for the bar's window.
class CPoisonedBar : public CExtDynamicControlBar {
 public:
  static HWND s_hDecoy;
  static std::vector<void*> s_kept;
  static void operator delete(void* p, size_t nSize) {
    HWND* pSlots = static_cast<HWND*>(p);
    for (size_t i = 0; i < nSize / sizeof(HWND); ++i) pSlots[i] = s_hDecoy;
    s_kept.push_back(p);
  }
  static void FreeKept() {
    for (void* p : s_kept) ::operator delete(p);
    s_kept.clear();
  }
};
HWND CPoisonedBar::s_hDecoy = NULL;
std::vector<void*> CPoisonedBar::s_kept;

// A document frame that outlives its bar (the bar deleted while it was a
// document) closes without reading the deleted bar: the window it held goes
// with it, and nothing moves into what the bar's memory names now.
TEST_F(DynamicBarLabTest, ADocumentFrameClosesAfterItsBarWasDeleted) {
  CPoisonedBar::s_hDecoy = ::CreateWindowA("STATIC", "decoy", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
  ASSERT_NE(HWND(NULL), CPoisonedBar::s_hDecoy);
  auto* pBar = new CPoisonedBar;
  ASSERT_TRUE(SetUpBar(pBar, "Deleted", 0xE870));
  const HWND hList = pBar->GetChildWindow();
  ASSERT_TRUE(pBar->SetBarState(dynbar::kDocument, true));
  const HWND hDocument = ::GetParent(hList);
  ASSERT_NE(pBar->m_hWnd, hDocument) << "the bar's window is not in a document frame";
  pBar->DestroyWindow();
  delete pBar;
  ::SendMessageA(m_pFrame->m_hWndMDIClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hDocument), 0);
  PumpUntilIdle(300);
  const bool bDocumentGone = !::IsWindow(hDocument), bListGone = !::IsWindow(hList);
  const bool bInDecoy = !bListGone && ::GetParent(hList) == CPoisonedBar::s_hDecoy;
  ::DestroyWindow(CPoisonedBar::s_hDecoy);
  CPoisonedBar::FreeKept();
  EXPECT_TRUE(bDocumentGone);
  EXPECT_TRUE(bListGone) << (bInDecoy ? "the held window moved into the window the deleted bar's memory named"
                                      : "the held window stayed");
}

// The library's own document frame outlives its bar: once the bar is
// deleted (its window destroyed first, or taken down with the object) the
// frame answers no bar, and it still closes.
TEST_F(DynamicBarLabTest, TheDocumentFrameAnswersNoBarOnceItsBarIsDeleted) {
  const struct {
    const char* name;
    bool bDestroyFirst;
  } cases[] = {
      {"window destroyed, then the bar deleted", true},
      {"the bar deleted with its window", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* pBar = new CExtDynamicControlBar;
    ASSERT_TRUE(SetUpBar(pBar, "Deleted", 0xE871));
    auto* pDocument = new CExtDynamicMDIChildWnd(pBar);
    ASSERT_TRUE(pDocument->Create(nullptr, "Deleted", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                                  CFrameWnd::rectDefault, m_pFrame));
    const HWND hDocument = pDocument->m_hWnd;
    EXPECT_EQ(pBar, pDocument->GetBar());
    if (c.bDestroyFirst) pBar->DestroyWindow();
    delete pBar;
    EXPECT_EQ(nullptr, pDocument->GetBar()) << "the frame still answers the deleted bar";
    ::SendMessageA(m_pFrame->m_hWndMDIClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hDocument), 0);
    PumpUntilIdle(300);
    EXPECT_FALSE(::IsWindow(hDocument)) << "the document frame stayed";
  }
}

// An MDI frame that adds its active document's title to its own
// (FWS_ADDTOTITLE) names the bar's document at its next idle update, not
// before; the title then follows the active document, again at the idle
// update.
TEST_F(DynamicBarLabTest, TheFrameNamesTheDocumentAtTheIdleUpdate) {
  auto title = [this] {
    CString str;
    m_pFrame->GetWindowText(str);
    return std::string(str);
  };
  m_pFrame->ModifyStyle(0, FWS_ADDTOTITLE);
  CExtDynamicControlBar* pBar = NewBar("Titled");
  ASSERT_NE(nullptr, pBar);
  ASSERT_EQ("LAB MDI", title());
  ASSERT_TRUE(pBar->SetBarState(dynbar::kDocument, true));
  PumpUntilIdle(300);
  EXPECT_EQ("LAB MDI", title()) << "named before the idle update";
  // The document frame names itself at the idle update too, whatever its
  // text became meanwhile.
  CWnd* pDocument = CWnd::FromHandle(::GetParent(pBar->GetChildWindow()));
  ASSERT_NE(nullptr, pDocument);
  pDocument->SetWindowText("Other");
  AfxGetApp()->OnIdle(0);
  EXPECT_EQ("LAB MDI - Titled", title());
  CString strDocument;
  pDocument->GetWindowText(strDocument);
  EXPECT_STREQ("Titled", strDocument);
  ::SendMessageA(m_pFrame->m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_pFrame->Children()[0]), 0);
  PumpUntilIdle(300);
  EXPECT_EQ("LAB MDI - Titled", title()) << "named before the idle update";
  AfxGetApp()->OnIdle(0);
  EXPECT_EQ("LAB MDI - Document 1", title());
}

// A document frame comes maximised when the frame shows no document (none
// at all, or only a hidden one that the framework marks inactive) or a
// maximised one; beside a restored document it comes restored.
TEST_F(DynamicBarLabTest, ADocumentComesMaximisedUnlessARestoredOneIsActive) {
  enum SetUp { kNoDocument, kMaximised, kRestored, kHiddenInactive };
  const struct {
    const char* name;
    SetUp eSetUp;
    bool bMaximised;
  } cases[] = {
      {"no document", kNoDocument, true},
      {"a maximised document", kMaximised, true},
      {"a restored document", kRestored, false},
      {"a hidden document marked inactive", kHiddenInactive, true},
  };
  const HWND hClient = m_pFrame->m_hWndMDIClient;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (HWND h : m_pFrame->Children()) ::SendMessageA(hClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(h), 0);
    PumpUntilIdle(300);
    HWND hDocument = NULL;
    if (c.eSetUp != kNoDocument) {
      hDocument = m_pFrame->NewChild();
      ASSERT_NE(nullptr, hDocument);
      PumpUntilIdle(300);
      if (c.eSetUp == kMaximised) ::SendMessageA(hClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(hDocument), 0);
      if (c.eSetUp == kRestored) ::SendMessageA(hClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(hDocument), 0);
      if (c.eSetUp == kHiddenInactive) {
        auto* pChild = DYNAMIC_DOWNCAST(CMDIChildWnd, CWnd::FromHandlePermanent(hDocument));
        ASSERT_NE(nullptr, pChild);
        pChild->m_bPseudoInactive = TRUE;
        pChild->ShowWindow(SW_HIDE);
      }
      PumpUntilIdle(300);
    }
    ASSERT_EQ(hDocument, reinterpret_cast<HWND>(::SendMessageA(hClient, WM_MDIGETACTIVE, 0, 0)))
        << "the MDI client's active child";
    CExtDynamicControlBar* pBar = NewBar(c.name);
    ASSERT_NE(nullptr, pBar);
    ASSERT_TRUE(pBar->SetBarState(dynbar::kDocument, true));
    PumpUntilIdle(300);
    const HWND hFrame = ::GetParent(pBar->GetChildWindow());
    ASSERT_NE(pBar->m_hWnd, hFrame) << "the bar's window is in no document frame";
    EXPECT_EQ(c.bMaximised, ::IsZoomed(hFrame) != FALSE);
    ASSERT_TRUE(pBar->SetBarState(dynbar::kDockable, true));
    PumpUntilIdle(300);
  }
}

// A plain frame (no MDI frame) that is the site of its run-time bars, in
// the MDI document mode.
class CPlainSiteFrame : public CFrameWnd {
 public:
  CLabBarSite m_site;
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (m_site.AnswerFindMessage(nMsg, wParam)) return 1;
    return CFrameWnd::WindowProc(nMsg, wParam, lParam);
  }
};

// A bar asked to become a document where no document frame can be made
// (its dock site is no MDI frame, or the MDI frame has no client) keeps its
// window, and every document frame its site made for it is deleted once.
TEST_F(DynamicBarLabTest, ADocumentFrameThatCannotBeMadeIsDeleted) {
  struct Case {
    const char* name;
    bool bPlainFrame;
  } const cases[] = {
      {"the dock site is no MDI frame", true},
      {"the MDI frame has no client", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPlainSiteFrame* pPlain = nullptr;
    CLabBarSite* pSite = &m_pFrame->m_site;
    CExtDynamicControlBar* pBar = nullptr;
    const HWND hClient = m_pFrame->m_hWndMDIClient;
    if (c.bPlainFrame) {
      pPlain = new CPlainSiteFrame;
      ASSERT_TRUE(pPlain->Create(nullptr, "Plain", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(40, 40, 640, 440)));
      pPlain->m_site.m_nDocMode = 1;
      pSite = &pPlain->m_site;
      ASSERT_TRUE(CExtControlBar::FrameEnableDocking(pPlain, CBRS_ALIGN_ANY, false));
      pBar = new CExtDynamicControlBar;
      m_bars.emplace_back(pBar);
      ASSERT_TRUE(pBar->CreateBar("Plain", pPlain, 0xE880));
      auto* pList = new CListBox;
      m_lists.emplace_back(pList);
      ASSERT_TRUE(pList->Create(WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT, CRect(0, 0, 10, 10), pBar, 0x100));
      pBar->EnableDocking(CBRS_ALIGN_ANY);
      pPlain->DockControlBar(pBar, AFX_IDW_DOCKBAR_LEFT);
      pPlain->RecalcLayout();
    } else {
      pBar = NewBar("No client");
      ASSERT_NE(nullptr, pBar);
    }
    ASSERT_EQ(pSite, pBar->FindSite());
    const HWND hList = pBar->GetChildWindow();
    pSite->m_made.clear();
    {
      orvo::test::DeletionWatch watch;
      ASSERT_TRUE(watch.Active());
      if (!c.bPlainFrame) m_pFrame->m_hWndMDIClient = NULL;
      pBar->SetBarState(dynbar::kDocument, true);
      m_pFrame->m_hWndMDIClient = hClient;
      for (const CExtDynamicMDIChildWnd* pMade : pSite->m_made)
        EXPECT_EQ(1, watch.Deletes(pMade)) << "a document frame the site made: " << watch.Describe();
      EXPECT_EQ(0, watch.SecondDeletes()) << watch.Describe();
    }
    EXPECT_EQ(pBar->m_hWnd, ::GetParent(hList)) << "the bar's window left it";
    pSite->m_made.clear();
    if (pPlain != nullptr) {
      pBar->DestroyWindow();
      pPlain->DestroyWindow();
    }
  }
}

// A run-time bar that notes the states it is asked for.
class CNotingDynamicBar : public CExtDynamicControlBar {
 public:
  std::string m_strAsked;
  bool SetBarState(int nState, bool bShow) override {
    m_strAsked += std::to_string(nState) + (bShow ? "+" : "-") + ";";
    return CExtDynamicControlBar::SetBarState(nState, bShow);
  }
};

// The caption's Close button of a run-time bar hides it through its state:
// the bar keeps its state, hidden, and shows in it again.
TEST_F(DynamicBarLabTest, TheRunTimeBarsCloseButtonHidesItInItsState) {
  for (int nState : {int(dynbar::kDockable), int(dynbar::kFloating)}) {
    SCOPED_TRACE(nState == dynbar::kDockable ? "dockable" : "floating");
    auto* pBar = new CNotingDynamicBar;
    m_bars.emplace_back(pBar);
    ASSERT_TRUE(SetUpBar(pBar, "Closing", 0xE860 + static_cast<UINT>(nState)));
    ASSERT_TRUE(pBar->SetBarState(nState, true));
    PumpUntilIdle(500);
    // The buttons laid out where the caption is: the bar's, or its frame's.
    CWnd* pCaptionWnd = pBar->BarIsFloating() ? static_cast<CWnd*>(pBar->GetParentFrame()) : pBar;
    pCaptionWnd->SendMessage(WM_NCPAINT);
    pBar->LayoutCaptionButtons();
    CExtDynamicBarNcAreaButtonClose* pClose = nullptr;
    for (int i = 0; i < pBar->GetCaptionButtonCount() && pClose == nullptr; ++i)
      pClose = DYNAMIC_DOWNCAST(CExtDynamicBarNcAreaButtonClose, pBar->GetCaptionButton(i));
    ASSERT_TRUE(pClose != nullptr && pClose->IsVisible()) << "no Close button in the caption";
    const RECT rc = pClose->GetRect();
    pBar->m_strAsked.clear();
    EXPECT_TRUE(pClose->OnClick(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}));
    PumpUntilIdle(500);
    EXPECT_EQ(std::to_string(nState) + "-;", pBar->m_strAsked);
    bool bVisible = true;
    EXPECT_EQ(nState, pBar->GetBarState(&bVisible));
    EXPECT_FALSE(bVisible);
    EXPECT_FALSE(pBar->IsWindowVisible());
    // Shown again, at a turn of the application's loop (whose idle update
    // shows a floating frame).
    ASSERT_TRUE(pBar->SetBarState(nState, true));
    PumpUntilIdle(300);
    AfxGetApp()->OnIdle(0);
    PumpUntilIdle(300);
    EXPECT_TRUE(pBar->IsWindowVisible());
    EXPECT_EQ(nState == dynbar::kFloating, pBar->BarIsFloating());
  }
}

// A new look: the images the bar's icon made for the old one (its
// disabled image) go, to be made again in the new look.
TEST_F(DynamicBarLabTest, ANewLookDropsTheImagesTheIconMadeForTheOldOne) {
  CExtDynamicControlBar* pBar = NewBar("Icon");
  ASSERT_NE(nullptr, pBar);
  pBar->m_icon.AssignFromHICON(::LoadIcon(nullptr, IDI_INFORMATION), true);
  ASSERT_FALSE(pBar->m_icon.IsEmpty());
  pBar->m_icon.GetStateImage(1, CurrentPaintManager());
  ASSERT_FALSE(pBar->m_icon.m_bmpDisabled.IsEmpty()) << "no disabled image made";
  pmtest::InstallLook(pmtest::kLooks[3]);
  EXPECT_TRUE(pBar->m_icon.m_bmpDisabled.IsEmpty()) << "the old look's disabled image stayed";
  pmtest::InstallLook(pmtest::kLooks[0]);
}

// The state menu offered to the frame on this thread, and the deletes
// while it lives (deletion_watch.h).
class StateMenuWatch {
 public:
  StateMenuWatch() {
    s_pThis = this;
    m_hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, Proc, NULL, ::GetCurrentThreadId());
  }
  ~StateMenuWatch() {
    if (m_hHook != NULL) ::UnhookWindowsHookEx(m_hHook);
    s_pThis = nullptr;
  }
  bool Hooked() const { return m_hHook != NULL && m_deletes.Active(); }
  orvo::test::DeletionWatch m_deletes;
  const void* m_pMenu = nullptr;
  // A window destroyed as the frame is offered the state menu (before it
  // answers), when set.
  HWND m_hWndDestroyAtOffer = NULL;

 private:
  static LRESULT CALLBACK Proc(int nCode, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (nCode == HC_ACTION && s_pThis != nullptr && p->message == CExtControlBar::g_nMsgConstructPopupMenu) {
      const auto* pData = reinterpret_cast<const CExtControlBar::POPUP_MENU_EVENT_DATA*>(p->wParam);
      if (pData->m_nEventType == barsmenu::kEventDynamicStateMenu) s_pThis->m_pMenu = pData->m_pPopup;
      if (pData->m_nEventType == barsmenu::kEventDynamicStateMenu && s_pThis->m_hWndDestroyAtOffer != NULL) {
        const HWND hWnd = s_pThis->m_hWndDestroyAtOffer;
        s_pThis->m_hWndDestroyAtOffer = NULL;
        ::DestroyWindow(hWnd);
      }
    }
    return ::CallNextHookEx(NULL, nCode, wParam, lParam);
  }
  static inline StateMenuWatch* s_pThis = nullptr;
  HHOOK m_hHook = NULL;
};

// A state menu whose bar goes as the bar takes the focus (the window that
// loses the focus destroys it) opens nothing and is deleted: it was never
// handed to the tracking.
TEST_F(DynamicBarLabTest, AStateMenuWhoseBarGoesAsItTakesTheFocusIsDeleted) {
  CExtDynamicControlBar* pBar = NewBar("Goes");
  ASSERT_NE(nullptr, pBar);
  m_pFrame->RecalcLayout();
  PumpUntilIdle(500);
  CExtDynamicBarNcAreaButtonMenu* pButton = nullptr;
  for (int i = 0; i < pBar->GetCaptionButtonCount() && pButton == nullptr; ++i)
    pButton = DYNAMIC_DOWNCAST(CExtDynamicBarNcAreaButtonMenu, pBar->GetCaptionButton(i));
  ASSERT_TRUE(pButton != nullptr && pButton->IsVisible()) << "no state button in the caption";
  CFocusThief thief;
  ASSERT_TRUE(
      thief.CreateEx(0, AfxRegisterWndClass(0), "thief", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), m_pFrame, 0x7F01));
  thief.SetFocus();
  ASSERT_EQ(thief.m_hWnd, ::GetFocus());
  thief.m_hWndToDestroy = pBar->m_hWnd;
  StateMenuWatch watch;
  ASSERT_TRUE(watch.Hooked());
  const RECT rc = pButton->GetRect();
  EXPECT_FALSE(pButton->OnClick(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}));
  EXPECT_FALSE(::IsWindow(pBar->m_hWnd)) << "the bar was not destroyed as it took the focus";
  EXPECT_FALSE(IsMenuTracking());
  ASSERT_NE(nullptr, watch.m_pMenu) << "no state menu was offered";
  EXPECT_EQ(1, watch.m_deletes.Deletes(watch.m_pMenu)) << watch.m_deletes.Describe();
  thief.DestroyWindow();
}

// A run-time bar that counts the state menus it is asked to fill.
class CCountingStateBar : public CExtDynamicControlBar {
 public:
  static int s_nFilled;
  bool PopulateStateMenu(CExtPopupMenuWnd*, CWnd*) override {
    ++s_nFilled;
    return false;
  }
};
int CCountingStateBar::s_nFilled = 0;

// A run-time bar deleted with its window whose memory, once deleted, is
// kept and takes the bytes of a counting bar (without a window): whatever
// still asks the deleted bar to fill a menu is counted.
class CDecoyedStateBar : public CCountingStateBar {
 public:
  static const CCountingStateBar* s_pDecoy;
  static std::vector<void*> s_kept;
  static void operator delete(void* p, size_t nSize) {
    if (s_pDecoy != nullptr && nSize >= sizeof(CCountingStateBar))
      std::memcpy(p, static_cast<const void*>(s_pDecoy), sizeof(CCountingStateBar));
    s_kept.push_back(p);
  }
  static void FreeKept() {
    for (void* p : s_kept) ::operator delete(p);
    s_kept.clear();
  }
  // The state menu itself, as a run-time bar fills it.
  bool PopulateStateMenu(CExtPopupMenuWnd* pPopup, CWnd* pCmdWnd) override {
    return CExtDynamicControlBar::PopulateStateMenu(pPopup, pCmdWnd);
  }
};
const CCountingStateBar* CDecoyedStateBar::s_pDecoy = nullptr;
std::vector<void*> CDecoyedStateBar::s_kept;

// A bar that the frame's offer of its state menu destroys (and deletes)
// takes its caption buttons with it: the gone bar is not asked to fill the
// menu, nothing is shown, and the menu is deleted once.
TEST_F(DynamicBarLabTest, AStateMenuWhoseBarGoesAtTheOfferIsDeleted) {
  CCountingStateBar decoy;
  CDecoyedStateBar::s_pDecoy = &decoy;
  CCountingStateBar::s_nFilled = 0;
  auto* pBar = new CDecoyedStateBar;
  pBar->m_bAutoDelete = TRUE;
  ASSERT_TRUE(SetUpBar(pBar, "Goes at the offer", 0xE872));
  CExtDynamicBarNcAreaButtonMenu* pButton = nullptr;
  for (int i = 0; i < pBar->GetCaptionButtonCount() && pButton == nullptr; ++i)
    pButton = DYNAMIC_DOWNCAST(CExtDynamicBarNcAreaButtonMenu, pBar->GetCaptionButton(i));
  ASSERT_TRUE(pButton != nullptr && pButton->IsVisible()) << "no state button in the caption";
  const HWND hWndBar = pBar->m_hWnd;
  bool bHandled = true, bTracked = false;
  {
    StateMenuWatch watch;
    ASSERT_TRUE(watch.Hooked());
    watch.m_hWndDestroyAtOffer = hWndBar;
    const RECT rc = pButton->GetRect();
    bHandled = pButton->OnClick(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    bTracked = IsMenuTracking();
    if (bTracked) CancelMenuTracking();
    EXPECT_FALSE(::IsWindow(hWndBar)) << "the bar was not destroyed at the offer";
    ASSERT_NE(nullptr, watch.m_pMenu) << "no state menu was offered";
    EXPECT_EQ(1, watch.m_deletes.Deletes(watch.m_pMenu)) << watch.m_deletes.Describe();
  }
  EXPECT_EQ(1u, CDecoyedStateBar::s_kept.size()) << "the bar's object was not deleted once";
  CDecoyedStateBar::FreeKept();
  CDecoyedStateBar::s_pDecoy = nullptr;
  EXPECT_EQ(0, CCountingStateBar::s_nFilled) << "the gone bar was asked to fill the menu";
  EXPECT_FALSE(bHandled);
  EXPECT_FALSE(bTracked) << "a menu was shown for the gone bar";
}

}  // namespace
