// The colour menu tracked under Wine against the "menuhost" receiver: its
// picture on the screen (a PNG in test-output; the 40 cells show the
// table's colours), the notifications of key moves and choices with the
// cookie, the command sound of a choice, the caller's result variable
// written only in a modal track, "Custom Color ..." and "Default Color",
// and the tip of a cell.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ExtPopupColorMenuWnd.h"
#include "ExtSoundPlayer.h"
#include "MenuTrackingState.h"
#include "dib_canvas.h"
#include "menu_host_kit.h"
#include "message_pump.h"
#include "pm_looks.h"
#include "png_file.h"
#include "screen_capture.h"
#include "test_support.h"

namespace {

using menuhost::Joined;
using orvo::test::PumpMessagesUntil;

constexpr LPARAM kCookie = 0x5A17;

// The colour notifications as "Changed 0x00RRGGBB" lines; lParam must be
// the cookie.
std::vector<std::string> g_colours;
std::string Hex(WPARAM w) {
  char sz[16];
  std::snprintf(sz, sizeof(sz), "%06lX", static_cast<unsigned long>(w));
  return sz;
}
// A COLORREF as RRGGBB.
std::string Rgb(COLORREF clr) {
  return Hex(static_cast<WPARAM>((GetRValue(clr) << 16) | (GetGValue(clr) << 8) | GetBValue(clr)));
}

LRESULT AnswerColor(const std::string& strName, WPARAM wParam, LPARAM lParam) {
  std::string strKind;
  if (strName == "g_nMsgNotifyColorChanged") strKind = "Changed";
  if (strName == "g_nMsgNotifyColorChangedFinally") strKind = "Finally";
  if (strName == "g_nMsgNotifyCustColor") strKind = "CustColor";
  if (strKind.empty()) return 0;
  g_colours.push_back(strKind + " " + Rgb(static_cast<COLORREF>(wParam)) + (lParam == kCookie ? "" : " (bad cookie)"));
  return 0;
}

std::atomic<int> g_nCommandSounds{0};
BOOL WINAPI CountingPlaySound(LPCSTR pszSound, HMODULE, DWORD) {
  if (pszSound != nullptr && std::string(pszSound) == "MenuCommand") ++g_nCommandSounds;
  return TRUE;
}

class ColorMenuWin : public menuhost::MenuHostTest {
 protected:
  void SetUp() override {
    MenuHostTest::SetUp();
    CExtSoundPlayer::SetPlaySoundProc(&CountingPlaySound);
    menuhost::g_answer = AnswerColor;
    g_colours.clear();
    g_nCommandSounds = 0;
  }
  void TearDown() override {
    MenuHostTest::TearDown();
    if (ExtSoundThreadGate* pGate = ExtSoundThreadGate::Current()) pGate->WaitForWorker(60000);
    CExtSoundPlayer::SetPlaySoundProc(nullptr);
  }
  CExtPopupColorMenuWnd* NewMenu() const {
    CExtPopupColorMenuWnd* p = new CExtPopupColorMenuWnd();
    p->CreatePopupMenu(m_hHost);
    p->m_lParamCookie = kCookie;
    p->m_clrDefault = RGB(1, 2, 3);
    return p;
  }
  static CExtPopupColorMenuWnd* Tracked() {
    return static_cast<CExtPopupColorMenuWnd*>(ExtMenuTrackingState().GetTrackedMenu());
  }
  // The posted notifications, once they came (n lines) or after a while.
  static std::string Colours(size_t n) {
    PumpMessagesUntil([n] { return g_colours.size() >= n; }, 10000);
    // Every notification was posted before the menu closed: once the queue
    // is empty, none is still to come.
    PumpMessagesUntil(
        [] {
          MSG msg;
          return !::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE);
        },
        10000);
    return Joined(g_colours);
  }
  static int CommandSounds() {
    if (ExtSoundThreadGate* pGate = ExtSoundThreadGate::Current()) pGate->WaitForWorker(60000);
    return g_nCommandSounds.load();
  }
};

// The tracked menu on the screen: each cell's centre shows its colour.
TEST_F(ColorMenuWin, ScreenshotShowsTheFortyColoursInTheirCells) {
  CExtPopupColorMenuWnd* pMenu = NewMenu();
  pMenu->m_clrInitial = RGB(255, 255, 0);
  ASSERT_TRUE(pMenu->TrackPopupMenu(kExtTrackAlignAtPoint, 620, 420));
  ASSERT_TRUE(menuhost::WaitInput());
  pMenu = Tracked();
  ASSERT_NE(nullptr, pMenu);
  EXPECT_EQ(26, pMenu->GetCurrentColorIndex()) << "Yellow is marked";
  RECT rcWnd;
  ::GetWindowRect(pMenu->GetSafeHwnd(), &rcWnd);
  orvo::test::Image shot;
  std::vector<std::string> wrong;
  // Painting comes with the next messages: look until every cell is right.
  PumpMessagesUntil(
      [&] {
        shot = orvo::test::CaptureScreen(rcWnd);
        wrong.clear();
        for (int i = 0; i < pMenu->GetColorCount(); ++i) {
          const RECT rc = pMenu->GetCellRect(i);
          const int x = (rc.left + rc.right) / 2, y = (rc.top + rc.bottom) / 2;
          const std::uint8_t* p = &shot.pixels[(static_cast<size_t>(y) * shot.width + x) * shot.channels];
          const COLORREF clr = RGB(p[0], p[1], p[2]);
          if (clr != pMenu->GetColorAt(i))
            wrong.push_back(std::to_string(i) + " " + pMenu->GetColorName(i).GetString() + ": " + Rgb(clr) + " not " +
                            Rgb(pMenu->GetColorAt(i)));
        }
        return wrong.empty();
      },
      10000);
  EXPECT_TRUE(orvo::test::WritePng("colour_menu_tracked.png", shot));
  EXPECT_TRUE(wrong.empty()) << Joined(wrong, "\n");
}

// Right three times from nothing selected: cells 0, 1 and 2, one change
// each; Enter chooses cell 2 once, with the command sound; the caller's
// variable is written only when it waits in a modal track.
std::vector<WORD> g_keys;
void CALLBACK TypeNextKey(HWND, UINT, UINT_PTR, DWORD) {
  static DWORD s_dwLast = 0;
  if (g_keys.empty() || !IsMenuTracking() || ExtMenuTrackingState().GetInputLock() != nullptr) return;
  if (::GetTickCount() - s_dwLast < 60) return;
  s_dwLast = ::GetTickCount();
  const WORD vk = g_keys.front();
  g_keys.erase(g_keys.begin());
  menuhost::KeyDown(vk);
}

TEST_F(ColorMenuWin, RightThreeTimesThenEnterGivesThreeChangesOneFinalAndTheSound) {
  const std::string strExpected = "Changed 000000, Changed A52A00, Changed 004040, Finally 004040";
  struct Case {
    UINT nFlags;
    COLORREF clrResult;  // what the caller's variable holds afterwards
  };
  for (const Case& c : {Case{0x80, RGB(0, 64, 64)}, Case{0, RGB(9, 9, 9)}}) {
    g_colours.clear();
    g_nCommandSounds = 0;
    COLORREF clrResult = RGB(9, 9, 9);
    CExtPopupColorMenuWnd* pMenu = NewMenu();
    pMenu->SetResultPointer(&clrResult);
    g_keys = {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RETURN};
    const UINT_PTR nTimer = ::SetTimer(NULL, 0, 20, TypeNextKey);
    ASSERT_TRUE(pMenu->TrackPopupMenu(c.nFlags, 620, 420));
    PumpMessagesUntil([] { return !IsMenuTracking(); }, 20000);
    ::KillTimer(NULL, nTimer);
    EXPECT_FALSE(IsMenuTracking()) << "keys left: " << g_keys.size();
    EXPECT_EQ(strExpected, Colours(4)) << "flags " << c.nFlags;
    EXPECT_EQ(1, CommandSounds()) << "flags " << c.nFlags;
    EXPECT_EQ(c.clrResult, clrResult) << "flags " << c.nFlags;
  }
}

// Clicks on the buttons and a cell: the hover's change (none for "Custom
// Color ..."), then the choice; the modal caller's variable holds it.
struct Click {
  const char* pszWhat;
  int nIndex;
  const char* pszExpected;
  COLORREF clrResult;
};
const Click kClicks[] = {
    {"Custom Color ...", CExtPopupColorMenuWnd::kIndexCustom, "CustColor 000000", static_cast<COLORREF>(-2)},
    {"Default Color", CExtPopupColorMenuWnd::kIndexDefault, "Changed 010203, Finally 010203", RGB(1, 2, 3)},
    {"Orange", 9, "Changed FF6820, Finally FF6820", RGB(255, 104, 32)},
};
const Click* g_pClick = nullptr;
int g_nClickStep = 0;

POINT ScreenCentre(HWND hWnd, const RECT& rcClient) {
  POINT pt{(rcClient.left + rcClient.right) / 2, (rcClient.top + rcClient.bottom) / 2};
  ::ClientToScreen(hWnd, &pt);
  return pt;
}

void CALLBACK ClickNext(HWND, UINT, UINT_PTR, DWORD) {
  CExtPopupColorMenuWnd* pMenu = static_cast<CExtPopupColorMenuWnd*>(ExtMenuTrackingState().GetTrackedMenu());
  if (pMenu == nullptr || ExtMenuTrackingState().GetInputLock() != nullptr || g_nClickStep >= 3) return;
  const colormenu::ColorMenuLayout layout = pMenu->GetLayout();
  const RECT rc = g_pClick->nIndex == CExtPopupColorMenuWnd::kIndexCustom    ? layout.rcCustom
                  : g_pClick->nIndex == CExtPopupColorMenuWnd::kIndexDefault ? layout.rcDefault
                                                                               : pMenu->GetCellRect(g_pClick->nIndex);
  const POINT pt = ScreenCentre(pMenu->GetSafeHwnd(), rc);
  const UINT kSteps[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP};
  menuhost::Mouse(kSteps[g_nClickStep++], pt);
}

TEST_F(ColorMenuWin, ClicksOnTheButtonsAndACellReportTheirChoice) {
  for (const Click& click : kClicks) {
    g_colours.clear();
    g_nCommandSounds = 0;
    g_pClick = &click;
    g_nClickStep = 0;
    COLORREF clrResult = RGB(9, 9, 9);
    CExtPopupColorMenuWnd* pMenu = NewMenu();
    pMenu->SetResultPointer(&clrResult);
    const UINT_PTR nTimer = ::SetTimer(NULL, 0, 30, ClickNext);
    ASSERT_TRUE(pMenu->TrackPopupMenu(kExtTrackModal, 620, 420));
    ::KillTimer(NULL, nTimer);
    EXPECT_FALSE(IsMenuTracking()) << click.pszWhat;
    const std::string strGot = Colours(click.nIndex == CExtPopupColorMenuWnd::kIndexCustom ? 1 : 2);
    EXPECT_EQ(click.pszExpected, strGot) << click.pszWhat;
    EXPECT_EQ(click.clrResult, clrResult) << click.pszWhat;
    EXPECT_EQ(1, CommandSounds()) << click.pszWhat;
  }
}

// Moving onto a cell shows its name in the menu's tip, in the colour
// menu's tip style.
TEST_F(ColorMenuWin, ACellUnderThePointerShowsItsNameInTheTip) {
  ASSERT_TRUE(NewMenu()->TrackPopupMenu(kExtTrackAlignAtPoint, 620, 420));
  ASSERT_TRUE(menuhost::WaitInput());
  CExtPopupColorMenuWnd* pMenu = Tracked();
  const POINT pt = ScreenCentre(pMenu->GetSafeHwnd(), pMenu->GetCellRect(9));
  ::SetCursorPos(pt.x, pt.y);  // the tip hides when the cursor is elsewhere
  menuhost::Mouse(WM_MOUSEMOVE, pt);
  EXPECT_EQ(9, pMenu->GetSelectedIndex());
  CExtPopupMenuTipWnd& tip = pMenu->GetItemTip();
  EXPECT_TRUE(tip.IsShown());
  EXPECT_EQ("Orange", tip.GetText());
  EXPECT_EQ(CExtPopupMenuTipWnd::kStyleBox, tip.GetTipStyle());
  EXPECT_EQ("Changed FF6820", Colours(1));
}

// The receiver is offered the background and the frame first, as for
// every menu: what it says it painted stays as it painted it; the cells and
// buttons are drawn over it.
TEST_F(ColorMenuWin, TheReceiverMayPaintTheBackgroundAndTheFrame) {
  struct Case {
    const char* pszWhat;
    DWORD dwAnswer;  // the flags the receiver answers with
    bool bOwnFace, bOwnFrame;
  };
  const Case kCases[] = {
      {"nothing painted", 0, false, false},
      {"the background", CExtPopupMenuWnd::DRAWBACKGROUNDDATA::kPaintedBackground, true, false},
      {"background and frame",
       CExtPopupMenuWnd::DRAWBACKGROUNDDATA::kPaintedBackground | CExtPopupMenuWnd::DRAWBACKGROUNDDATA::kPaintedFrame,
       true, true},
  };
  const COLORREF kOwn = RGB(255, 0, 255);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    int nOffers = 0;
    menuhost::g_answer = [&](const std::string& strName, WPARAM, LPARAM lParam) -> LRESULT {
      if (strName != "g_nMsgPopupDrawBackground") return 0;
      ++nOffers;
      auto* pData = reinterpret_cast<CExtPopupMenuWnd::DRAWBACKGROUNDDATA*>(lParam);
      HBRUSH hBrush = ::CreateSolidBrush(kOwn);
      ::FillRect(pData->hDC, &pData->rcClient, hBrush);
      ::DeleteObject(hBrush);
      pData->dwFlags = c.dwAnswer;
      return 0;
    };
    std::unique_ptr<CExtPopupColorMenuWnd> pMenu(NewMenu());
    pMenu->SyncLayout();
    const RECT rc = pMenu->GetContentRect();
    orvo::test::DibCanvas canvas(rc.right, rc.bottom);
    ASSERT_TRUE(canvas.ok());
    pMenu->PaintContent(*CDC::FromHandle(canvas.dc()));
    EXPECT_TRUE(canvas.SavePng(std::string("colour_menu_receiver_") + std::to_string(c.dwAnswer) + ".png"));
    EXPECT_EQ(1, nOffers);
    // Between the first two cells lies the menu's face; its corner, the frame.
    const RECT rcCell = pMenu->GetCellRect(0);
    EXPECT_EQ(c.bOwnFace, canvas.Color(rcCell.right + 1, (rcCell.top + rcCell.bottom) / 2) == kOwn);
    EXPECT_EQ(c.bOwnFrame, canvas.Color(rc.left, rc.top + (rc.bottom - rc.top) / 2) == kOwn);
    EXPECT_NE(kOwn, canvas.Color((rcCell.left + rcCell.right) / 2, (rcCell.top + rcCell.bottom) / 2)) << "a cell";
  }
}

// No column count below one: a single column of 40 rows.
TEST_F(ColorMenuWin, ColumnCountZeroLaysOutOneColumn) {
  CExtPopupColorMenuWnd menu;
  menu.SetColumnCount(0);
  EXPECT_EQ(1, menu.GetColumnCount());
  menu.SyncLayout();
  const RECT rc0 = menu.GetCellRect(0), rc39 = menu.GetCellRect(39);
  EXPECT_EQ(rc0.left, rc39.left);
  EXPECT_EQ(rc0.top + 39 * colormenu::kCellPitch, rc39.top);
  EXPECT_GE(menu.GetMenuSize().cy, 40 * colormenu::kCellPitch);
}

}  // namespace
