// The menu bar in LAB's MDI variant under Wine: a maximised document
// window's icon comes first in the row and its caption glyphs last, and a
// click on a glyph that gives the window its caption back (or shrinks it)
// takes both away at once; a window whose system menu greys SC_CLOSE has
// no close glyph and a double click on its icon leaves it open; a right
// click on a document window's caption opens its system menu as the
// library's popup, with the window's own texts; a new document window made
// while another is maximised never shows restored; and pictures of the
// maximised window's buttons in each look. The icon's entry in a
// palette-like chevron menu carries the palette mark. Activating another
// window while one is maximised never shows it restored; a click on the
// icon opens the system menu with its first item selected; a window
// without a minimise box has one restore glyph, which restores it through
// the MDI client; the glyphs' chevron entries are the window's caption
// commands; a right click on the client offers the bars (not in help
// mode). A system menu refused by its receiver leaves no button open, and
// a double click beside the caption glyphs closes nothing.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ExtBarMdiDocButton.h"
#include "ExtBarMdiRightButton.h"
#include "ExtPopupMenuWnd.h"
#include "MenuTrackingState.h"
#include "bars_lab_waits.h"
#include "lab_mdi.h"
#include "lab_test_kit.h"
#include "pm_looks.h"
#include "png_file.h"
#include "prepare_canceller.h"
#include "screen_capture.h"
#include "window_tree.h"

namespace {

class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("MdiButtonsLabTest") {}
};
CTestApp theApp;

constexpr char kLogPath[] = "mdi_buttons_lab.log";
constexpr DWORD kBoundMs = 15000;

using barstest::PumpUntilIdle;
using barstest::WaitUntil;

// The row as classes: "doc" the icon, "glyphs" the caption buttons, "item"
// a menu item, "chevron"; invisible buttons in brackets.
std::string Row(CExtMenuControlBar& bar) {
  std::string out;
  for (int i = 0; i < bar.GetButtonsCount(); ++i) {
    CExtBarButton* p = bar.ToolbarGetButton(i);
    std::string kind = p->IsKindOf(RUNTIME_CLASS(CExtBarMdiRightButton))  ? "glyphs"
                       : p->IsKindOf(RUNTIME_CLASS(CExtBarMdiDocButton))  ? "doc"
                       : bar.IsContentExpandButton(i)                      ? "chevron"
                                                                           : "item";
    if (!p->IsVisible()) kind = "(" + kind + ")";
    out += (i ? " " : "") + kind;
  }
  return out;
}

class MdiButtonsLabTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(1); }
  void TearDown() override { Close(); }

  void Open(int nLook) {
    m_pFrame = new CLabMdiFrame(kLogPath, nLook);
    ASSERT_TRUE(m_pFrame->Create(nullptr, "LAB MDI", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(20, 20, 820, 580)));
    AfxGetApp()->m_pMainWnd = m_pFrame;
    m_pFrame->ShowWindow(SW_SHOW);
    m_pFrame->SetActiveWindow();
    m_pFrame->UpdateWindow();
    PumpUntilIdle(2000);
    ASSERT_EQ(2u, m_pFrame->Children().size());
  }
  void Close() {
    if (IsMenuTracking()) CancelMenuTracking();
    WaitUntil([] { return !IsMenuTracking(); }, kBoundMs);
    AfxGetApp()->m_pMainWnd = nullptr;
    if (m_pFrame != nullptr && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    m_pFrame = nullptr;
    PumpUntilIdle(500);
    std::remove(kLogPath);
  }
  CExtMenuControlBar& Bar() { return m_pFrame->MenuBar(); }
  HWND Child(int n) { return m_pFrame->Children().at(static_cast<size_t>(n)); }
  HWND Client() { return m_pFrame->m_hWndMDIClient; }
  void Maximise(int n) {
    ::SendMessageA(Client(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(Child(n)), 0);
    ::SendMessageA(Client(), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(Child(n)), 0);
    ASSERT_TRUE(WaitUntil([&] { return Bar().GetButtonsCount() > 0 && Row(Bar()).rfind("doc ", 0) == 0; }, kBoundMs))
        << Row(Bar());
    PumpUntilIdle(1000);
  }
  CExtBarMdiRightButton* RightButton() {
    for (int i = 0; i < Bar().GetButtonsCount(); ++i)
      if (auto* p = DYNAMIC_DOWNCAST(CExtBarMdiRightButton, Bar().ToolbarGetButton(i))) return p;
    return nullptr;
  }
  // A left click of the bar's client point (the bar's own button handling).
  void ClickBar(POINT pt) {
    Bar().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    Bar().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
  }
  static POINT Centre(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

  CLabMdiFrame* m_pFrame = nullptr;
};

TEST_F(MdiButtonsLabTest, MaximisingPutsTheIconFirstAndTheGlyphsLast) {
  EXPECT_EQ("item item", Row(Bar())) << "restored: the menu's items only";
  Maximise(1);
  EXPECT_EQ("doc item item glyphs", Row(Bar()));
  auto* pDoc = DYNAMIC_DOWNCAST(CExtBarMdiDocButton, Bar().ToolbarGetButton(0));
  ASSERT_NE(nullptr, pDoc);
  EXPECT_EQ(Child(1), pDoc->GetMdiChildHwnd());
  EXPECT_NE(nullptr, pDoc->GetButtonIcon()) << "the document window's class icon";
  CExtBarMdiRightButton* pRight = RightButton();
  ASSERT_NE(nullptr, pRight);
  // The glyphs end the bar's row: after the last item, at the end of the
  // bar's client area (a menu bar that fits in one row of its dock bar is
  // as long as its buttons and shares the row).
  const CRect rcRight = pRight->GetRect();
  const CRect rcLastItem = Bar().ToolbarGetButton(2)->GetRect();
  CRect rcClient;
  Bar().GetClientRect(&rcClient);
  EXPECT_GE(rcRight.left, rcLastItem.right);
  EXPECT_GE(rcRight.right, rcClient.right - 1) << "glyphs " << rcRight.left << "-" << rcRight.right << " in "
                                               << rcClient.left << "-" << rcClient.right;
  EXPECT_LE(rcRight.right, rcClient.right);
  const mdibuttons::RightButtonInfo info = pRight->QueryInfo();
  EXPECT_EQ(mdibuttons::kValid | mdibuttons::kCloseEnabled | mdibuttons::kHasMaximize | mdibuttons::kHasMinimize,
            info.nFlags);
  // Each glyph names its command in its tip: the program's strings lack
  // them, our own stand in.
  const struct {
    const RECT* pRect;
    INT_PTR nId;
    const char* pszTip;
  } tips[] = {{&info.rcMinimize, 0xEF02, "Minimize"}, {&info.rcRestore, 0xEF12, "Restore"},
              {&info.rcClose, 0xEF06, "Close"}};
  for (const auto& t : tips) {
    TOOLINFO ti;
    ::ZeroMemory(&ti, sizeof(ti));
    ti.cbSize = sizeof(ti);
    EXPECT_EQ(t.nId, pRight->HitTestToolTip(Centre(*t.pRect), &ti)) << t.pszTip;
    ASSERT_NE(LPSTR_TEXTCALLBACKA, ti.lpszText) << t.pszTip;
    EXPECT_STREQ(t.pszTip, ti.lpszText);
    free(ti.lpszText);
  }
}

// The maximised window's icon in the chevron's menu: an entry that opens
// the window's system menu, followed by a separator; in a palette-like menu
// the entry carries the mark the menus keep for sub-menus among tool
// buttons, in a plain one it does not.
TEST_F(MdiButtonsLabTest, TheIconsChevronEntryCarriesThePaletteMark) {
  Maximise(1);
  auto* pDoc = DYNAMIC_DOWNCAST(CExtBarMdiDocButton, Bar().ToolbarGetButton(0));
  ASSERT_NE(nullptr, pDoc);
  const struct {
    UINT nFlags;
    bool bMarked;
  } cases[] = {{0x804, false}, {0x10804, true}};
  for (const auto& c : cases) {
    CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd;
    ASSERT_TRUE(pPopup->CreatePopupMenu(m_pFrame->m_hWnd));
    pPopup->SetTrackFlags(c.nFlags);
    EXPECT_TRUE(pDoc->PutToPopupMenu(pPopup)) << "flags 0x" << std::hex << c.nFlags;
    ASSERT_EQ(2, pPopup->ItemGetCount()) << "flags 0x" << std::hex << c.nFlags;
    const ExtMenuItemData* pEntry = pPopup->ItemGetInfo(0);
    ASSERT_TRUE(pEntry != nullptr && pEntry->IsPopup()) << "flags 0x" << std::hex << c.nFlags;
    EXPECT_EQ(c.bMarked, (pEntry->m_nDisplayFlags & ExtMenuItemData::kDisplayReserved) != 0)
        << "flags 0x" << std::hex << c.nFlags << " display 0x" << int(pEntry->m_nDisplayFlags);
    EXPECT_TRUE(pPopup->ItemGetInfo(1)->IsSeparator());
    delete pPopup;
  }
}

// A click on restore or minimise: the glyphs and the icon go at once, before
// the window has been synchronised again; then both are gone from the row.
TEST_F(MdiButtonsLabTest, RestoreAndMinimiseTakeBothButtonsAwayAtOnce) {
  struct Case {
    const char* name;
    RECT mdibuttons::RightButtonInfo::*pGlyph;
    bool bZoomedAfter, bIconicAfter;
  } cases[] = {
      {"restore", &mdibuttons::RightButtonInfo::rcRestore, false, false},
      {"minimise", &mdibuttons::RightButtonInfo::rcMinimize, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Maximise(0);
    ASSERT_EQ("doc item item glyphs", Row(Bar()));
    const mdibuttons::RightButtonInfo info = RightButton()->QueryInfo();
    ClickBar(Centre(info.*c.pGlyph));
    // Nothing posted has run yet: the system command waits in the queue.
    EXPECT_EQ("(doc) item item (glyphs)", Row(Bar()));
    EXPECT_TRUE(::IsZoomed(Child(0))) << "the command is posted, not yet carried out";
    ASSERT_TRUE(WaitUntil([&] { return Row(Bar()) == "item item"; }, kBoundMs)) << Row(Bar());
    EXPECT_EQ(c.bZoomedAfter, ::IsZoomed(Child(0)) != FALSE);
    EXPECT_EQ(c.bIconicAfter, ::IsIconic(Child(0)) != FALSE);
    if (::IsIconic(Child(0))) ::SendMessageA(Client(), WM_MDIRESTORE, reinterpret_cast<WPARAM>(Child(0)), 0);
    PumpUntilIdle(500);
  }
}

TEST_F(MdiButtonsLabTest, GreyedCloseShowsNoCloseGlyphAndTheIconDoesNotClose) {
  ASSERT_EQ("ok", m_pFrame->Answer("greyclose 1"));
  Maximise(1);
  const mdibuttons::RightButtonInfo info = RightButton()->QueryInfo();
  EXPECT_EQ(0, info.nFlags & mdibuttons::kCloseEnabled);
  EXPECT_TRUE(::IsRectEmpty(&info.rcClose)) << "no close glyph";
  EXPECT_FALSE(::IsRectEmpty(&info.rcRestore));
  const POINT pt = Centre(Bar().ToolbarGetButton(0)->GetRect());
  Bar().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
  PumpUntilIdle(1000);
  EXPECT_TRUE(::IsWindow(Child(1))) << "the window stays open";
  // The other window's close is not greyed: its icon closes it.
  Maximise(0);
  const HWND hFirst = Child(0);
  const POINT ptDoc = Centre(Bar().ToolbarGetButton(0)->GetRect());
  Bar().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(ptDoc.x, ptDoc.y));
  EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(hFirst); }, kBoundMs)) << "a double click closes it";
}

TEST_F(MdiButtonsLabTest, RightClickOnADocumentCaptionOpensItsSystemMenuThemed) {
  const HWND hChild = Child(1);
  ::SendMessageA(Client(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hChild), 0);
  PumpUntilIdle(1000);
  ASSERT_FALSE(::IsZoomed(hChild));
  RECT rc;
  ::GetWindowRect(hChild, &rc);
  const POINT pt{rc.left + 40, rc.top + ::GetSystemMetrics(SM_CYFRAME) + 4};
  ASSERT_EQ(HTCAPTION, ::SendMessageA(hChild, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)));
  ::SetCursorPos(pt.x, pt.y);
  ::PostMessageA(hChild, WM_NCRBUTTONUP, HTCAPTION, MAKELPARAM(pt.x, pt.y));
  ASSERT_TRUE(WaitUntil([] { return IsMenuTracking(); }, kBoundMs)) << "no menu opened";
  CExtPopupMenuWnd* pMenu = ExtMenuTrackingState().GetTrackedMenu();
  ASSERT_NE(nullptr, pMenu);
  // The popup is the library's window in LAB's window tree.
  const std::string strTree = orvo::test::FormatWindowTree(orvo::test::ReadAllWindows(::GetCurrentProcessId()));
  char szClass[64] = {0};
  ::GetClassNameA(pMenu->m_hWnd, szClass, sizeof(szClass));
  EXPECT_NE(std::string::npos, strTree.find(szClass)) << strTree;
  EXPECT_TRUE(pMenu->IsWindowVisible());
  // Its items are the window's own system menu's, texts included.
  const HMENU hSys = ::GetSystemMenu(hChild, FALSE);
  std::vector<std::string> want, got;
  for (int i = 0; i < ::GetMenuItemCount(hSys); ++i) {
    char sz[128] = {0};
    ::GetMenuStringA(hSys, static_cast<UINT>(i), sz, sizeof(sz), MF_BYPOSITION);
    // The popup shows the text after the tab as the item's shortcut.
    want.push_back(std::string(sz).substr(0, std::string(sz).find('\t')));
  }
  for (int i = 0; i < pMenu->ItemGetCount(); ++i) got.push_back(std::string(pMenu->ItemGetText(i)));
  EXPECT_EQ(want, got);
  EXPECT_GE(pMenu->ItemFindPosForCmdID(SC_CLOSE), 0);
}

// What the screen shows: at no moment while the window is made is the top
// document window on screen without being maximised.
HWND g_hClientWatched = NULL;
std::vector<std::string>* g_pFlashes = nullptr;

LRESULT CALLBACK WatchRestoredChildren(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode == HC_ACTION && g_pFlashes != nullptr) {
    const auto* p = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    const bool bScreenMessage = p->message == WM_WINDOWPOSCHANGED || p->message == WM_SHOWWINDOW ||
                                p->message == WM_NCPAINT || p->message == WM_PAINT || p->message == WM_ERASEBKGND;
    // The top child is the one the user sees; those behind a maximised
    // one stay restored, covered.
    if (bScreenMessage && ::GetParent(p->hwnd) == g_hClientWatched && p->hwnd == ::GetTopWindow(g_hClientWatched) &&
        ::IsWindowVisible(p->hwnd) && !::IsZoomed(p->hwnd) && !::IsIconic(p->hwnd)) {
      char sz[64] = {0};
      ::GetWindowTextA(p->hwnd, sz, sizeof(sz));
      g_pFlashes->push_back(std::string(sz) + " restored on screen at message 0x" +
                            [](UINT n) { std::ostringstream o; o << std::hex << n; return o.str(); }(p->message));
    }
  }
  return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

TEST_F(MdiButtonsLabTest, ANewWindowWhileOneIsMaximisedNeverShowsRestored) {
  Maximise(0);
  std::vector<std::string> flashes;
  g_hClientWatched = Client();
  g_pFlashes = &flashes;
  HHOOK hHook = ::SetWindowsHookExA(WH_CALLWNDPROCRET, WatchRestoredChildren, nullptr, ::GetCurrentThreadId());
  ASSERT_NE(nullptr, hHook);
  // Made visible at once, as a program that asks the MDI client itself
  // makes it (the framework's own child shows itself after it is made).
  MDICREATESTRUCTA mcs = {};
  mcs.szClass = CLabMdiChild::ClassName();
  mcs.szTitle = "Document made visible";
  mcs.hOwner = AfxGetInstanceHandle();
  mcs.x = mcs.y = mcs.cx = mcs.cy = CW_USEDEFAULT;
  mcs.style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW;
  const HWND hNew = reinterpret_cast<HWND>(::SendMessageA(Client(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  PumpUntilIdle(1000);
  ::UnhookWindowsHookEx(hHook);
  g_pFlashes = nullptr;
  ASSERT_NE(nullptr, hNew);
  std::string strSeen;
  for (const std::string& s : flashes) strSeen += s + "\n";
  EXPECT_TRUE(flashes.empty()) << strSeen;
  EXPECT_TRUE(::IsZoomed(hNew));
  EXPECT_TRUE(::IsWindowVisible(hNew));
  ASSERT_TRUE(WaitUntil(
      [&] {
        auto* pDoc = DYNAMIC_DOWNCAST(CExtBarMdiDocButton, Bar().ToolbarGetButton(0));
        return pDoc != nullptr && pDoc->GetMdiChildHwnd() == hNew;
      },
      kBoundMs))
      << "the icon stands for the new window: " << Row(Bar());
  EXPECT_EQ("doc item item glyphs", Row(Bar()));
}

// Activating another document window while one is maximised: the client
// does not redraw until the new one is maximised too, so it never shows
// restored.
TEST_F(MdiButtonsLabTest, ActivatingAnotherWindowWhileOneIsMaximisedNeverShowsItRestored) {
  Maximise(0);
  std::vector<std::string> flashes;
  g_hClientWatched = Client();
  g_pFlashes = &flashes;
  HHOOK hHook = ::SetWindowsHookExA(WH_CALLWNDPROCRET, WatchRestoredChildren, nullptr, ::GetCurrentThreadId());
  ASSERT_NE(nullptr, hHook);
  ::SendMessageA(Client(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(Child(1)), 0);
  PumpUntilIdle(1000);
  ::UnhookWindowsHookEx(hHook);
  g_pFlashes = nullptr;
  std::string strSeen;
  for (const std::string& f : flashes) strSeen += f + "\n";
  EXPECT_TRUE(flashes.empty()) << strSeen;
  EXPECT_TRUE(::IsZoomed(Child(1)));
  ASSERT_TRUE(WaitUntil(
      [&] {
        auto* pDoc = DYNAMIC_DOWNCAST(CExtBarMdiDocButton, Bar().ToolbarGetButton(0));
        return pDoc != nullptr && pDoc->GetMdiChildHwnd() == Child(1);
      },
      kBoundMs))
      << Row(Bar());
}

// The icon's system menu refused by the receiver of its preparing: the
// tracking has deleted the menu (once), no button stays open, and a menu
// title the mouse moves over afterwards is only hovered, its menu opens
// on a click alone.
TEST_F(MdiButtonsLabTest, ARefusedSystemMenuLeavesNoButtonOpen) {
  Maximise(1);
  auto* pDoc = DYNAMIC_DOWNCAST(CExtBarMdiDocButton, Bar().ToolbarGetButton(0));
  ASSERT_NE(nullptr, pDoc);
  {
    bartest::PrepareCanceller canceller;
    ASSERT_TRUE(canceller.Hooked());
    pDoc->OnTrackPopup(Centre(pDoc->GetRect()), false, true);
    PumpUntilIdle(300);
    EXPECT_FALSE(IsMenuTracking());
    EXPECT_EQ("1: 1", canceller.Describe()) << canceller.Watched();
  }
  EXPECT_EQ(-1, Bar().GetTrackedIndex());
  EXPECT_FALSE(ExtToolbarGlobals::g_bMenuTracking);
  const POINT pt = Centre(Bar().ToolbarGetButton(1)->GetRect());
  Bar().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
  PumpUntilIdle(300);
  EXPECT_EQ(1, Bar().GetHoverIndex()) << Row(Bar());
  EXPECT_FALSE(IsMenuTracking()) << "a menu opened on hover, tracked button " << Bar().GetTrackedIndex();
  Bar().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(-50, -50));
}

// A double click on the caption glyphs is no double click on the icon: off
// the glyphs (between two of them, or in the margin before the first) it
// leaves the window open and maximised.
TEST_F(MdiButtonsLabTest, ADoubleClickBesideTheCaptionGlyphsLeavesTheWindowOpen) {
  struct Case {
    const char* name;
    POINT (*at)(const CRect& rcButton, const mdibuttons::RightButtonInfo& info);
  } cases[] = {
      {"between minimise and restore",
       [](const CRect&, const mdibuttons::RightButtonInfo& info) {
         return POINT{info.rcMinimize.right, (info.rcMinimize.top + info.rcMinimize.bottom) / 2};
       }},
      {"before the first glyph",
       [](const CRect& rcButton, const mdibuttons::RightButtonInfo& info) {
         return POINT{rcButton.left, (info.rcMinimize.top + info.rcMinimize.bottom) / 2};
       }},
  };
  const HWND hChild = Child(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Maximise(1);
    CExtBarMdiRightButton* pRight = RightButton();
    ASSERT_NE(nullptr, pRight);
    const mdibuttons::RightButtonInfo info = pRight->QueryInfo();
    const POINT pt = c.at(pRight->GetRect(), info);
    ASSERT_TRUE(pRight->GetRect().PtInRect(pt)) << pt.x << "," << pt.y;
    ASSERT_EQ(INT_PTR(-1), pRight->HitTestToolTip(pt, nullptr)) << "on a glyph: " << pt.x << "," << pt.y;
    const LPARAM lPoint = MAKELPARAM(pt.x, pt.y);
    Bar().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
    Bar().SendMessage(WM_LBUTTONUP, 0, lPoint);
    Bar().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, lPoint);
    Bar().SendMessage(WM_LBUTTONUP, 0, lPoint);
    // What the clicks posted has run.
    PumpUntilIdle(1000);
    ASSERT_TRUE(::IsWindow(hChild)) << "the window was closed";
    EXPECT_TRUE(::IsZoomed(hChild));
    EXPECT_EQ("doc item item glyphs", Row(Bar()));
  }
}

// A click on the icon opens the window's system menu with its first item
// selected, as a key would.
TEST_F(MdiButtonsLabTest, AClickOnTheIconOpensTheSystemMenuWithItsFirstItemSelected) {
  Maximise(1);
  const POINT pt = Centre(Bar().ToolbarGetButton(0)->GetRect());
  Bar().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
  Bar().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
  ASSERT_TRUE(WaitUntil([] { return IsMenuTracking() && ExtMenuTrackingState().GetInputLock() == nullptr; }, kBoundMs));
  CExtPopupMenuWnd* pMenu = ExtMenuTrackingState().GetTrackedMenu();
  ASSERT_NE(nullptr, pMenu);
  EXPECT_GE(pMenu->ItemFindPosForCmdID(SC_CLOSE), 0) << "not the window's system menu";
  EXPECT_NE(0u, pMenu->GetTrackFlags() & CExtPopupMenuWnd::kSelectFirst) << std::hex << pMenu->GetTrackFlags();
  EXPECT_EQ(0, pMenu->GetCurrentItem());
  Bar().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
}

// A window with a maximise box but no minimise box: one restore glyph,
// whose tip is the maximise text, and whose click restores the window
// through the MDI client.
TEST_F(MdiButtonsLabTest, TheRestoreGlyphOfAWindowWithoutAMinimiseBoxRestoresIt) {
  const HWND hChild = Child(1);
  ::SetWindowLongA(hChild, GWL_STYLE, ::GetWindowLongA(hChild, GWL_STYLE) & ~WS_MINIMIZEBOX);
  Maximise(1);
  const mdibuttons::RightButtonInfo info = RightButton()->QueryInfo();
  EXPECT_EQ(mdibuttons::kValid | mdibuttons::kCloseEnabled | mdibuttons::kHasMaximize, info.nFlags);
  ASSERT_FALSE(::IsRectEmpty(&info.rcMaximize));
  EXPECT_TRUE(::IsRectEmpty(&info.rcMinimize));
  EXPECT_TRUE(::IsRectEmpty(&info.rcRestore));
  TOOLINFO ti;
  ::ZeroMemory(&ti, sizeof(ti));
  ti.cbSize = sizeof(ti);
  EXPECT_EQ(INT_PTR(0xEF03), RightButton()->HitTestToolTip(Centre(info.rcMaximize), &ti));
  if (ti.lpszText != nullptr && ti.lpszText != LPSTR_TEXTCALLBACKA) free(ti.lpszText);
  ClickBar(Centre(info.rcMaximize));
  EXPECT_TRUE(WaitUntil([&] { return !::IsZoomed(hChild); }, kBoundMs)) << "still maximised";
  EXPECT_FALSE(::IsIconic(hChild));
  ASSERT_TRUE(WaitUntil([&] { return Row(Bar()) == "item item"; }, kBoundMs)) << Row(Bar());
}

// The caption glyphs in the chevron's menu: the caption commands the
// window has, each sent to the window.
TEST_F(MdiButtonsLabTest, TheGlyphsChevronEntriesAreTheWindowsCaptionCommands) {
  struct Case {
    const char* name;
    bool bMinimiseBox;
    std::vector<UINT> ids;
  } cases[] = {
      {"minimise and maximise boxes", true, {SC_MINIMIZE, SC_RESTORE, SC_MAXIMIZE, SC_CLOSE}},
      {"a maximise box alone", false, {SC_RESTORE, SC_CLOSE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HWND hChild = Child(1);
    const LONG nStyle = ::GetWindowLongA(hChild, GWL_STYLE);
    ::SetWindowLongA(hChild, GWL_STYLE, c.bMinimiseBox ? (nStyle | WS_MINIMIZEBOX) : (nStyle & ~WS_MINIMIZEBOX));
    Maximise(1);
    CExtBarMdiRightButton* pRight = RightButton();
    ASSERT_NE(nullptr, pRight);
    CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd;
    ASSERT_TRUE(pPopup->CreatePopupMenu(m_pFrame->m_hWnd));
    EXPECT_TRUE(pRight->PutToPopupMenu(pPopup));
    std::vector<UINT> ids;
    for (int i = 0; i < pPopup->ItemGetCount(); ++i)
      if (pPopup->ItemGetCmdID(i) != 0) ids.push_back(pPopup->ItemGetCmdID(i));
    std::ostringstream got;
    for (UINT n : ids) got << std::hex << n << " ";
    EXPECT_EQ(c.ids, ids) << got.str();
    delete pPopup;
  }
}

// A right click on the MDI client offers the frame's bars; in
// context-help mode it offers nothing.
TEST_F(MdiButtonsLabTest, ARightClickOnTheClientOffersTheBarsUnlessInHelpMode) {
  ASSERT_EQ("ok", m_pFrame->Answer("runtime"));
  PumpUntilIdle(500);
  RECT rc;
  ::GetWindowRect(Client(), &rc);
  const POINT pt = Centre(rc);
  ::SetCursorPos(pt.x, pt.y);
  m_pFrame->m_bHelpMode = TRUE;
  ::SendMessageA(Client(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Client()), MAKELPARAM(pt.x, pt.y));
  PumpUntilIdle(300);
  EXPECT_FALSE(IsMenuTracking()) << "a menu in help mode";
  m_pFrame->m_bHelpMode = FALSE;
  ::SendMessageA(Client(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Client()), MAKELPARAM(pt.x, pt.y));
  ASSERT_TRUE(WaitUntil([] { return IsMenuTracking(); }, kBoundMs));
  CExtPopupMenuWnd* pMenu = ExtMenuTrackingState().GetTrackedMenu();
  ASSERT_NE(nullptr, pMenu);
  std::string items;
  for (int i = 0; i < pMenu->ItemGetCount(); ++i) items += std::string(pMenu->ItemGetText(i)) + ";";
  EXPECT_NE(std::string::npos, items.find("Run-time")) << items;
  ::SetCursorPos(0, 0);
}

// The gallery: the maximised window's icon and caption glyphs in each look.
TEST(MdiButtonsLabLooks, MaximisedDocumentInEachLook) {
  for (int nLook = 0; nLook < 5; ++nLook) {
    SCOPED_TRACE(pmtest::kLooks[nLook].name);
    auto* pFrame = new CLabMdiFrame(kLogPath, nLook);
    ASSERT_TRUE(pFrame->Create(nullptr, "LAB MDI", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(20, 20, 620, 420)));
    AfxGetApp()->m_pMainWnd = pFrame;
    pFrame->ShowWindow(SW_SHOW);
    pFrame->SetActiveWindow();
    PumpUntilIdle(2000);
    ::SendMessageA(pFrame->m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(pFrame->Children().at(1)), 0);
    EXPECT_TRUE(WaitUntil([&] { return Row(pFrame->MenuBar()).rfind("doc ", 0) == 0; }, kBoundMs));
    pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpUntilIdle(2000);
    RECT rc;
    pFrame->GetWindowRect(&rc);
    const std::string strPng = std::string("mdi-") + pmtest::kLooks[nLook].name + ".png";
    EXPECT_TRUE(orvo::test::WritePng(strPng, orvo::test::CaptureScreen(rc))) << strPng;
    AfxGetApp()->m_pMainWnd = nullptr;
    pFrame->DestroyWindow();
    PumpUntilIdle(500);
  }
  std::remove(kLogPath);
}

}  // namespace
