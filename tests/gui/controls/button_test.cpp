// The themed push button on real windows: clicks, keys and mnemonics (a
// focused button's own letter clicks it once, also when Shift is let go
// before the letter) in the modal test dialog
// give the recorded WM_COMMAND tables; a destroyed button closes only its
// own drop-down; the split
// button's arrow part opens the drop-down and its main part only sends the
// command; a button that adopts the chosen command takes its id, text and
// icon; hover changes the pixels and gives them back; tips, the default
// button's bold text, the ownership of icons and cursors, the pointer the
// bars' message carries, a dialog or the button destroyed during a modal
// drop-down, and the object count over many paints.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "ExtButton.h"
#include "ExtCmdManager.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuTipWnd.h"
#include "ExtPopupMenuWnd.h"
#include "ExtRegisteredMessages.h"
#include "MenuTrackingState.h"
#include "controls_dialog.h"
#include "controls_test_kit.h"
#include "dib_canvas.h"
#include "gdi_object_count.h"
#include "notice_log_bridge.h"
#include "screen_capture.h"
#include "test_support.h"
#include "window_tree.h"

using orvo::test::CControlsDialog;
using orvo::test::DibCanvas;
using orvo::test::GdiObjectCount;

namespace {

class CButtonTestApp : public CWinApp {
 public:
  CButtonTestApp() : CWinApp("ButtonTest") {}
};
CButtonTestApp theApp;

using orvo::test::RunModalScript;

std::string Joined(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* line : lines) s += (s.empty() ? "" : ", ") + std::string(line);
  return s;
}

// Where two icons painted over white differ ("" when nowhere).
std::string PaintedDifference(CExtCmdIcon& icon, CExtCmdIcon& expected, int cx, int cy) {
  DibCanvas a(cx, cy), b(cx, cy);
  a.Fill(RGB(255, 255, 255));
  b.Fill(RGB(255, 255, 255));
  icon.Paint(nullptr, a.dc(), 0, 0, -1, -1, 0);
  expected.Paint(nullptr, b.dc(), 0, 0, -1, -1, 0);
  return a.FirstDifference(b);
}

// A visible, top-level popup of this thread other than the dialog: the
// drop-down menu.
const orvo::test::WindowInfo* FindPopup(const std::vector<orvo::test::WindowInfo>& tree, HWND hDialog) {
  for (const auto& w : tree)
    if (w.depth == 0 && w.visible && w.hwnd != hDialog && (w.style & WS_POPUP) != 0 && w.owner == hDialog)
      return &w;
  return nullptr;
}

TEST(ExtButton, ClicksGiveTheCommandTable) {
  std::string strChecks;
  const std::string strLog = RunModalScript([&](CControlsDialog& dlg) {
    orvo::test::ClickAt(orvo::test::CentreOf(dlg.Item(IDC_CT_PUSH)));
    orvo::test::ClickAt(orvo::test::CentreOf(dlg.Item(IDC_CT_CHECK)));
    strChecks += std::to_string(dlg.m_btnCheck.GetCheck());
    orvo::test::ClickAt(orvo::test::CentreOf(dlg.Item(IDC_CT_RADIO1)));
    strChecks += std::to_string(dlg.m_btnRadio1.GetCheck());
    // A checked radio button clicked again unchecks.
    orvo::test::ClickAt(orvo::test::CentreOf(dlg.Item(IDC_CT_RADIO1)));
    strChecks += std::to_string(dlg.m_btnRadio1.GetCheck());
    // Pressed on the button, released outside it: no click.
    orvo::test::MoveMouseTo(orvo::test::CentreOf(dlg.Item(IDC_CT_PUSH)));
    orvo::test::LeftButton(true);
    orvo::test::MoveMouseTo(orvo::test::ClientPoint(dlg.m_hWnd, 5, 300));
    orvo::test::LeftButton(false);
    // The window keeps BS_OWNERDRAW; the check lives in the object.
    strChecks += (dlg.m_btnCheck.GetStyle() & 15) == BS_OWNERDRAW ? " owner-draw" : " not owner-draw";
  });
  EXPECT_EQ("110 owner-draw", strChecks);
  EXPECT_EQ(Joined({"1101 0", "1103 0", "1104 0", "1104 0"}), strLog);
}

// The button is one of the library's mouse-capture sinks: told through
// that interface that the capture went elsewhere, or losing the capture to
// another window, it ends the press in progress, and the release that
// follows clicks nothing.
TEST(ExtButton, ACaptureLostEndsThePress) {
  std::string strWhat;
  const std::string strLog = RunModalScript([&](CControlsDialog& dlg) {
    for (const bool bThroughTheSink : {true, false}) {
      orvo::test::MoveMouseTo(orvo::test::CentreOf(dlg.Item(IDC_CT_PUSH)));
      orvo::test::LeftButton(true);
      const BYTE kPress = ExtButtonLogic::kStateHover | ExtButtonLogic::kStatePushed | ExtButtonLogic::kStateTracking;
      strWhat += (dlg.m_btnPush.GetStateBits() & kPress) == kPress ? "pressed" : "not pressed";
      strWhat += ::GetCapture() == dlg.m_btnPush.m_hWnd ? " captured" : " not captured";
      if (bThroughTheSink) {
        CExtMouseCaptureSink* pSink = &dlg.m_btnPush;
        pSink->OnMouseCaptureLost();
      } else {
        ::SetCapture(dlg.Item(IDC_CT_TIP));
      }
      orvo::test::PumpUntilQuiet();
      // (The pointer still over it may give it its hover back.)
      const BYTE kHeld = ExtButtonLogic::kStatePushed | ExtButtonLogic::kStateTracking;
      strWhat += (dlg.m_btnPush.GetStateBits() & kHeld) == 0 ? ", ended" : ", still pressed";
      orvo::test::LeftButton(false);
      if (::GetCapture() != NULL) ::ReleaseCapture();
      strWhat += "; ";
    }
  });
  EXPECT_EQ("pressed captured, ended; pressed captured, ended; ", strWhat);
  EXPECT_EQ("", strLog);
}

TEST(ExtButton, KeysClickOnceAndDisabledOrHiddenButtonsEatThem) {
  std::string strWhat;
  const std::string strLog = RunModalScript([&](CControlsDialog& dlg) {
    dlg.m_btnPush.SetFocus();
    orvo::test::KeyDown(VK_SPACE);
    // Held: pushed by the key, no click yet.
    strWhat += (dlg.m_btnPush.GetStateBits() & ExtButtonLogic::kStateSpaceDown) != 0 ? "held " : "not held ";
    strWhat += std::to_string(dlg.m_log.size());
    orvo::test::KeyUp(VK_SPACE);
    orvo::test::Keys({VK_RETURN});
    // Keys that reach a disabled or hidden button are eaten: not even the
    // dialog's default button answers them.
    for (int nId : {IDC_CT_DISABLED, IDC_CT_HIDDEN}) {
      for (UINT message : {WM_KEYDOWN, WM_KEYUP})
        for (WPARAM vk : {VK_SPACE, VK_RETURN}) ::PostMessageA(dlg.Item(nId), message, vk, 1);
      orvo::test::PumpUntilQuiet();
    }
  });
  EXPECT_EQ("held 0", strWhat);
  EXPECT_EQ(Joined({"1101 0", "1101 0"}), strLog);
}

TEST(ExtButton, AltAndTheMnemonicClickOnce) {
  const std::string strLog = RunModalScript([&](CControlsDialog& dlg) {
    // The focus elsewhere (the dialog manager's mnemonic), then on the
    // button itself (its own key release).
    for (int nFocus : {IDC_CT_TIP, IDC_CT_PUSH}) {
      ::SetFocus(dlg.Item(nFocus));
      orvo::test::KeyDown(VK_MENU);
      orvo::test::Keys({'P'});
      orvo::test::KeyUp(VK_MENU);
      orvo::test::PumpUntilQuiet();
    }
  });
  EXPECT_EQ(Joined({"1101 0", "1101 0"}), strLog);
}

// A focused button or check box that gets its own letter without Alt
// (real key presses): the dialog manager clicks it as the key goes down,
// and the key's release, which reaches the focused button, is no second
// click: one BN_CLICKED, the check box checked and not toggled back.
TEST(ExtButton, AFocusedButtonsOwnLetterClicksOnce) {
  std::string strChecks;
  const std::string strLog = RunModalScript([&](CControlsDialog& dlg) {
    dlg.m_btnCheck.SetWindowText("&Check");
    ::SetFocus(dlg.Item(IDC_CT_PUSH));
    orvo::test::Keys({'P'});
    ::SetFocus(dlg.Item(IDC_CT_CHECK));
    orvo::test::Keys({'C'});
    strChecks += std::to_string(dlg.m_btnCheck.GetCheck());
    // Then Alt and the letter with the focus elsewhere: the click, and no
    // mark left on the button that swallows its next own letter.
    ::SetFocus(dlg.Item(IDC_CT_TIP));
    orvo::test::KeyDown(VK_MENU);
    orvo::test::Keys({'P'});
    orvo::test::KeyUp(VK_MENU);
    ::SetFocus(dlg.Item(IDC_CT_PUSH));
    orvo::test::Keys({'P'});
  });
  EXPECT_EQ("1", strChecks);
  EXPECT_EQ(Joined({"1101 0", "1103 0", "1101 0", "1101 0"}), strLog);
}

// The letter typed with Shift, Shift let go before the letter: the dialog
// manager clicks as the letter goes down (Shift held), and the letter's
// release, which comes without Shift, is no second click: one BN_CLICKED
// each, the check box checked and not toggled back.
TEST(ExtButton, ShiftLetGoBeforeTheLetterClicksOnce) {
  std::string strChecks;
  const std::string strLog = RunModalScript([&](CControlsDialog& dlg) {
    dlg.m_btnCheck.SetWindowText("&Check");
    const struct {
      int nId;
      WORD vk;
    } steps[] = {{IDC_CT_PUSH, 'P'}, {IDC_CT_CHECK, 'C'}};
    for (const auto& step : steps) {
      ::SetFocus(dlg.Item(step.nId));
      orvo::test::KeyDown(VK_SHIFT);
      orvo::test::KeyDown(step.vk);
      orvo::test::KeyUp(VK_SHIFT);
      orvo::test::KeyUp(step.vk);
    }
    strChecks = std::to_string(dlg.m_btnCheck.GetCheck());
    // The mark of that click is gone with the release: the letter alone
    // clicks again, once.
    orvo::test::Keys({'C'});
    strChecks += std::to_string(dlg.m_btnCheck.GetCheck());
  });
  EXPECT_EQ("10", strChecks);
  EXPECT_EQ(Joined({"1101 0", "1103 0", "1103 0"}), strLog);
}

// The button's end closes its own drop-down and no one else's: another
// button's drop-down and a menu of another window stay open.
TEST(ExtButton, ADestroyedButtonClosesOnlyItsOwnDropDown) {
  struct Case {
    const char* name;
    bool bOwn;
  } cases[] = {{"another button's drop-down", false}, {"a menu of another window", false}, {"its own", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CControlsDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_CONTROLS, nullptr));
    dlg.ShowWindow(SW_SHOWNA);
    const bool bOtherWindow = std::string(c.name) == "a menu of another window";
    if (bOtherWindow) {
      CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
      ASSERT_TRUE(pMenu->CreatePopupMenu(dlg.m_hWnd));
      pMenu->ItemInsertCommand(ID_CT_FIRST, -1, "First");
      ASSERT_TRUE(pMenu->TrackPopupMenu(kExtTrackNoAnimation, 100, 100));  // the tracking's now
    } else {
      dlg.m_btnSplit.SendMessage(ExtMsgId(kExtMsgContinueTrackMenu), 0, 0);
    }
    ASSERT_TRUE(orvo::test::PumpUntil([] { return IsMenuTracking(); }));
    (c.bOwn ? dlg.m_btnSplit : dlg.m_btnPush).DestroyWindow();
    orvo::test::PumpUntilQuiet();
    EXPECT_EQ(!c.bOwn, IsMenuTracking());
    CancelMenuTracking();
    dlg.DestroyWindow();
  }
}

TEST(ExtButton, SplitArrowOpensTheMenuAndTheMainPartSendsTheCommand) {
  std::string strWhat, strTree;
  const std::string strLog = RunModalScript([&](CControlsDialog& dlg) {
    const HWND hSplit = dlg.Item(IDC_CT_SPLIT);
    RECT rc;
    ::GetClientRect(hSplit, &rc);
    EXPECT_EQ(11, ExtButtonLogic::SplitArrowWidth());
    orvo::test::ClickAt(orvo::test::ClientPoint(hSplit, rc.right - 5, rc.bottom / 2));
    const bool bOpen = orvo::test::PumpUntil([] { return IsMenuTracking(); });
    const auto tree = orvo::test::ReadAllWindows(::GetCurrentProcessId());
    strTree = orvo::test::FormatWindowTree(tree);
    const auto* pPopup = FindPopup(tree, dlg.m_hWnd);
    strWhat += bOpen && pPopup != nullptr ? "popup " : "no popup ";
    if (pPopup != nullptr) {
      // Below the button, at its left edge; in a look that joins the menu
      // to its button the menu's window covers the button as well.
      RECT rcButton;
      ::GetWindowRect(hSplit, &rcButton);
      const bool bJoined = pPopup->rect.top == rcButton.top && pPopup->rect.bottom > rcButton.bottom;
      strWhat += (pPopup->rect.top == rcButton.bottom || bJoined) && pPopup->rect.left == rcButton.left ? "below "
                                                                                                        : "elsewhere ";
    }
    strWhat += std::to_string(dlg.m_log.size());
    // Keys reach the menu once its opening animation is over; a press on
    // the button the menu is joined to would close it and be eaten.
    orvo::test::PumpUntil([] { return IsMenuTracking() && ExtMenuTrackingState().GetInputLock() == nullptr; });
    orvo::test::Keys({VK_ESCAPE});
    orvo::test::PumpUntil([] { return !IsMenuTracking(); });
    orvo::test::ClickAt(orvo::test::ClientPoint(hSplit, 5, rc.bottom / 2));
    strWhat += IsMenuTracking() ? " tracking" : " closed";
  });
  EXPECT_EQ("popup below 0 closed", strWhat) << strTree;
  EXPECT_EQ(Joined({"1106 0"}), strLog);
}

// While a menu is tracked, a thread timer types one key of the list per
// tick: the menu takes one key per 20 ms at most and eats the ones that
// come sooner.
std::vector<WORD> g_menuKeys;

void CALLBACK TypeNextMenuKey(HWND, UINT, UINT_PTR, DWORD) {
  if (!IsMenuTracking() || g_menuKeys.empty()) return;
  if (orvo::test::SendKeySpaced(g_menuKeys.front())) g_menuKeys.erase(g_menuKeys.begin());
}

// The chosen command's id, text and icon (the command profile's, painted
// the same) become the button's; a command without an icon leaves the
// button without one, not with the icon of the command it showed before.
TEST(ExtButton, AdoptingButtonTakesTheChosenCommand) {
  std::string strWhat, strIconDiff = "not run";
  const UINT_PTR nTimer = ::SetTimer(NULL, 0, 30, TypeNextMenuKey);
  CExtCmdManager* pManager = CmdManagerFromHolder();
  ASSERT_NE(nullptr, pManager);
  const std::string strLog = RunModalScript([&](CControlsDialog& dlg) {
    const HWND hAdopt = dlg.Item(IDC_CT_ADOPT);
    // A click starts a modal track; the timer types the keys into it.
    auto chooseSecond = [&] {
      const size_t nCommands = dlg.m_log.size();
      g_menuKeys = {VK_DOWN, VK_DOWN, VK_RETURN};
      orvo::test::MoveMouseTo(orvo::test::CentreOf(hAdopt));
      INPUT in[2] = {};
      in[0].type = in[1].type = INPUT_MOUSE;
      in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
      in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
      ::SendInput(2, in, sizeof(INPUT));
      orvo::test::PumpUntil([&] { return dlg.m_log.size() > nCommands && !IsMenuTracking(); });
      char szText[64] = {0};
      ::GetWindowTextA(hAdopt, szText, sizeof(szText));
      const CSize size = dlg.m_btnAdopt.GetIcon().GetSize();
      return std::to_string(::GetDlgCtrlID(hAdopt)) + " " + szText + " icon " + std::to_string(size.cx) + "x" +
             std::to_string(size.cy);
    };
    // Full or no coverage: the button takes the icon as an HICON, which
    // keeps no partial alpha.
    DibCanvas picture(16, 16);
    picture.Fill(RGB(0, 128, 0));
    RECT rcClear = {0, 8, 16, 16};
    ::SetBkColor(picture.dc(), RGB(255, 0, 255));
    ::ExtTextOutA(picture.dc(), 0, 0, ETO_OPAQUE, &rcClear, nullptr, 0, nullptr);
    CExtCmdIcon commandIcon;
    commandIcon.AssignFromHBITMAP(picture.bitmap(), RGB(255, 0, 255), nullptr, true);
    pManager->SetupCommand("controls", CExtCmdItem(ID_CT_SECOND));
    pManager->SetCommandIcon("controls", ID_CT_SECOND, commandIcon);
    strWhat = chooseSecond();
    strIconDiff = PaintedDifference(dlg.m_btnAdopt.GetIcon(), commandIcon, 16, 16);
    // The profile lives on for the other tests: the command without icon.
    pManager->SetCommandIcon("controls", ID_CT_SECOND, CExtCmdIcon());
    strWhat += ", " + chooseSecond();
  });
  ::KillTimer(NULL, nTimer);
  EXPECT_EQ("2002 Second icon 16x16, 2002 Second icon 0x0", strWhat);
  EXPECT_EQ("", strIconDiff);
  EXPECT_EQ(Joined({"2002 0", "2002 0"}), strLog);
}

TEST(ExtButton, HoverChangesThePixelsAndGivesThemBack) {
  std::string strWhat;
  RunModalScript([&](CControlsDialog& dlg) {
    const HWND hPush = dlg.Item(IDC_CT_PUSH);
    RECT rc;
    ::GetWindowRect(hPush, &rc);
    orvo::test::MoveMouseTo(orvo::test::ClientPoint(dlg.m_hWnd, 5, 300));
    orvo::test::PumpUntil([&] { return (dlg.m_btnPush.GetStateBits() & ExtButtonLogic::kStateHover) == 0; });
    orvo::test::PumpUntilQuiet();
    const orvo::test::Image before = orvo::test::CaptureScreen(rc);
    orvo::test::MoveMouseTo(orvo::test::CentreOf(hPush));
    orvo::test::PumpUntil([&] { return (dlg.m_btnPush.GetStateBits() & ExtButtonLogic::kStateHover) != 0; });
    orvo::test::PumpUntilQuiet();
    const orvo::test::Image hover = orvo::test::CaptureScreen(rc);
    orvo::test::MoveMouseTo(orvo::test::ClientPoint(dlg.m_hWnd, 5, 300));
    orvo::test::PumpUntil([&] { return (dlg.m_btnPush.GetStateBits() & ExtButtonLogic::kStateHover) == 0; });
    orvo::test::PumpUntilQuiet();
    const orvo::test::Image after = orvo::test::CaptureScreen(rc);
    strWhat = std::string(hover.pixels != before.pixels ? "changed" : "same") + " " +
              (after.pixels == before.pixels ? "restored" : "not restored");
  });
  EXPECT_EQ("changed restored", strWhat);
}

TEST(ExtButton, TipShowsAndWrapsOnlyWithACarriageReturn) {
  std::string strWhat;
  RunModalScript([&](CControlsDialog& dlg) {
    dlg.m_btnTip.m_nTipStyle = 0;
    dlg.m_btnTip.SetTooltipText("one line");
    strWhat += std::to_string(dlg.m_btnTip.GetToolTipCtrl().GetMaxTipWidth()) + " ";
    dlg.m_btnTip.SetTooltipText("first line\rsecond line");
    strWhat += std::to_string(dlg.m_btnTip.GetToolTipCtrl().GetMaxTipWidth()) + " ";
    orvo::test::MoveMouseTo(orvo::test::ClientPoint(dlg.m_hWnd, 5, 300));
    orvo::test::MoveMouseTo(orvo::test::CentreOf(dlg.Item(IDC_CT_TIP)));
    const HWND hTip = dlg.m_btnTip.GetToolTipCtrl().GetSafeHwnd();
    const bool bShown = orvo::test::PumpUntil([&] { return ::IsWindowVisible(hTip) != FALSE; }, 8000);
    strWhat += bShown ? "shown" : "not shown";
    orvo::test::MoveMouseTo(orvo::test::ClientPoint(dlg.m_hWnd, 5, 300));
  });
  EXPECT_EQ("-1 250 shown", strWhat);
}

// In the shared-tip style the button shows the one tip window of menus,
// bars and buttons: a menu that opens hides it at once, so the button's
// tip never stays up over the menu.
TEST(ExtButton, SharedTipGoesAsAMenuOpens) {
  std::string strWhat;
  RunModalScript([&](CControlsDialog& dlg) {
    dlg.m_btnTip.m_nTipStyle = CExtPopupMenuTipWnd::kStyleBox;
    dlg.m_btnTip.SetTooltipText("shared tip");
    CExtPopupMenuTipWnd* pTip = dlg.m_btnTip.GetAdvancedTipWnd();
    strWhat += pTip == ExtMenuTrackingState().GetTipWnd() ? "shared" : "own";
    orvo::test::MoveMouseTo(orvo::test::ClientPoint(dlg.m_hWnd, 5, 300));
    orvo::test::MoveMouseTo(orvo::test::CentreOf(dlg.Item(IDC_CT_TIP)));
    const bool bShown = orvo::test::PumpUntil([&] { return pTip->GetSafeHwnd() != NULL && pTip->IsWindowVisible(); });
    strWhat += bShown ? " shown" : " not shown";
    // The menu opens with the cursor still over the tip's button; nothing
    // is pumped between the opening and the look at the tip.
    dlg.m_btnSplit.TrackDropDownMenu(false);
    strWhat += IsMenuTracking() ? " menu" : " no menu";
    strWhat += pTip->IsShown() || pTip->IsWindowVisible() ? " tip stays" : " tip gone";
    CancelMenuTracking();
    orvo::test::PumpUntil([] { return !IsMenuTracking(); });
    orvo::test::MoveMouseTo(orvo::test::ClientPoint(dlg.m_hWnd, 5, 300));
  });
  EXPECT_EQ("shared shown menu tip gone", strWhat);
}

// The popup menus' notices that reach a button (it may own the menu that
// sends them) go on to its parent unchanged, with the parent's answer; the
// library's other registered messages do not.
class CNoticeParent : public CWnd {
 public:
  std::vector<std::string> m_seen;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message < 0xC000) return CWnd::WindowProc(message, wParam, lParam);
    m_seen.push_back(std::to_string(message) + " " + std::to_string(wParam) + " " + std::to_string(lParam));
    return 77;
  }
};

TEST(ExtButton, PassesTheMenusNoticesOnToItsParent) {
  CNoticeParent parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
  CExtButton button;
  ASSERT_TRUE(button.Create("Notices", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 80, 20), &parent, 1));
  const struct {
    ExtMsg nIndex;
    bool bPassed;
  } cases[] = {
      {kExtMsgPrepareMenu, true},        {kExtMsgPopupNext, true},            {kExtMsgPopupPrev, true},
      {kExtMsgNotifyMenuExpanded, true}, {kExtMsgNotifyMenuClosed, true},     {kExtMsgPopupDrawItem, true},
      {kExtMsgPopupDrawLeftArea, true},  {kExtMsgPopupDrawBackground, false}, {kExtMsgTearOff, false},
  };
  for (const auto& c : cases) {
    parent.m_seen.clear();
    const UINT nId = ExtMsgId(c.nIndex);
    ASSERT_NE(0u, nId) << g_ExtMsgNames[c.nIndex];
    const LRESULT lAnswer = button.SendMessage(nId, 5, 6);
    const std::string expected = c.bPassed ? std::to_string(nId) + " 5 6" : "";
    EXPECT_EQ(expected, parent.m_seen.empty() ? "" : parent.m_seen.front()) << g_ExtMsgNames[c.nIndex];
    EXPECT_EQ(c.bPassed, lAnswer == 77) << g_ExtMsgNames[c.nIndex] << " answered " << lAnswer;
  }
  button.DestroyWindow();
  parent.DestroyWindow();
}

// A dialog and a dialog it owns (the program's incoming-call dialogs are
// popups owned by the main window) are one window tree: while either is
// active, the other's buttons get their hover face and their shared tip.
// A window of another tree that is active takes both away.
TEST(ExtButton, HoverAndTipReachTheButtonsOfAnOwnedDialogAndOfItsOwner) {
  std::string strWhat;
  RunModalScript([&](CControlsDialog& dlg) {
    dlg.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CControlsDialog owned;
    ASSERT_TRUE(owned.Create(IDD_CONTROLS, &dlg));
    ASSERT_EQ(dlg.m_hWnd, ::GetParent(owned.m_hWnd)) << "the dialog is owned";
    // Below and right of the owner's tip button, which stays uncovered.
    RECT rcTip;
    ::GetWindowRect(dlg.Item(IDC_CT_TIP), &rcTip);
    owned.SetWindowPos(nullptr, rcTip.left - 100, rcTip.bottom + 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    owned.ShowWindow(SW_SHOWNA);
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "other tree", WS_POPUP | WS_CAPTION, 0, 600, 120, 60,
                               nullptr, nullptr));
    other.ShowWindow(SW_SHOWNA);
    CExtPopupMenuTipWnd* pTip = ExtMenuTrackingState().GetTipWnd();
    for (CControlsDialog* p : {&dlg, &owned}) {
      p->m_btnTip.m_nTipStyle = CExtPopupMenuTipWnd::kStyleBox;
      p->m_btnTip.SetTooltipText("tip");
    }
    const struct {
      const char* what;
      CWnd* pActive;
      CControlsDialog* pHovered;
    } cases[] = {
        {"owner active, owned hovered", &dlg, &owned},
        {"owned active, owner hovered", &owned, &dlg},
        {"other active, owned hovered", &other, &owned},
        {"other active, owner hovered", &other, &dlg},
    };
    for (const auto& c : cases) {
      orvo::test::MoveMouseTo(orvo::test::ClientPoint(dlg.m_hWnd, 5, 300));
      if (pTip->GetSafeHwnd() != NULL) pTip->Hide();
      c.pActive->SetForegroundWindow();
      c.pActive->SetActiveWindow();
      const bool bActive = orvo::test::PumpUntil([&] { return ::GetActiveWindow() == c.pActive->m_hWnd; });
      CExtButton& button = c.pHovered->m_btnTip;
      orvo::test::MoveMouseTo(orvo::test::CentreOf(button.m_hWnd));
      const bool bOver = ::WindowFromPoint(orvo::test::CentreOf(button.m_hWnd)) == button.m_hWnd;
      const bool bExpected = c.pActive != &other;
      // What should come is waited for; what should not, looked at once
      // the move is handled.
      if (bExpected) orvo::test::PumpUntil([&] { return pTip->GetSafeHwnd() != NULL && pTip->IsWindowVisible(); });
      const bool bHover = (button.GetStateBits() & ExtButtonLogic::kStateHover) != 0;
      const bool bShown = pTip->GetSafeHwnd() != NULL && pTip->IsWindowVisible();
      strWhat += std::string(c.what) + ": " + (bActive ? "" : "(not active) ") + (bOver ? "" : "(covered) ") +
                 (bHover ? "hover" : "no hover") + ", " + (bShown ? "tip" : "no tip") + "; ";
    }
    orvo::test::MoveMouseTo(orvo::test::ClientPoint(dlg.m_hWnd, 5, 300));
    if (pTip->GetSafeHwnd() != NULL) pTip->Hide();
    other.DestroyWindow();
    owned.DestroyWindow();
    dlg.SetActiveWindow();
  });
  EXPECT_EQ(
      "owner active, owned hovered: hover, tip; owned active, owner hovered: hover, tip; "
      "other active, owned hovered: no hover, no tip; other active, owner hovered: no hover, no tip; ",
      strWhat);
}

// Dark pixels of a button's face, without its frame.
int TextInk(CExtButton& button) {
  RECT rc;
  button.GetClientRect(&rc);
  orvo::test::DibCanvas canvas(rc.right, rc.bottom);
  button.PaintButton(*CDC::FromHandle(canvas.dc()), false, false);
  int nInk = 0;
  for (int y = 4; y < rc.bottom - 4; ++y)
    for (int x = 4; x < rc.right - 4; ++x) {
      const COLORREF clr = canvas.Color(x, y);
      if (GetRValue(clr) + GetGValue(clr) + GetBValue(clr) < 300) ++nInk;
    }
  return nInk;
}

// A button passes the system's notices on to the paint manager's listeners
// with the message's values, each once, as coming from the button.
TEST(ExtButton, SystemNoticesReachThePaintManagersListeners) {
  std::string strHeard, strOther;
  RunModalScript([&](CControlsDialog& dlg) {
    pmtest::NoticeLogBridge bridge;
    bridge.RegisterBridge();
    dlg.m_btnPush.SendMessage(WM_SYSCOLORCHANGE);
    dlg.m_btnPush.SendMessage(WM_DISPLAYCHANGE, 24, MAKELPARAM(800, 600));
    dlg.m_btnPush.SendMessage(WM_THEMECHANGED, 5, 9);
    strHeard = bridge.Heard(dlg.m_btnPush.m_hWnd);
    bridge.Clear();
    dlg.m_btnPush.SendMessage(WM_ENABLE, TRUE);
    strOther = bridge.Heard(dlg.m_btnPush.m_hWnd);
  });
  EXPECT_EQ("colours; display 24 800x600; theme 5 9", strHeard);
  EXPECT_EQ("", strOther);
}

// The four system notices a button hears reach the command manager, its
// profiles and their commands' icons: a generated disabled image is made
// anew (a mark put into it is gone), an icon's own disabled image is kept.
TEST(ExtButton, SystemNoticesRebuildTheCommandIconsDisabledImages) {
  CControlsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_CONTROLS, nullptr));
  CExtCmdManager* pManager = CmdManagerFromHolder();
  const UINT kGenerated = 0x7B01, kOwn = 0x7B02;
  for (UINT nId : {kGenerated, kOwn}) {
    ASSERT_TRUE(pManager->SetupCommand(nullptr, CExtCmdItem(nId)));
    CExtCmdIcon icon;
    HBITMAP hBitmap = ::CreateBitmap(4, 4, 1, 32, nullptr);
    icon.AssignFromHBITMAP(hBitmap);
    ASSERT_TRUE(pManager->SetCommandIcon(nullptr, nId, icon));
  }
  CExtCmdIcon* pGenerated = pManager->GetCommandIconPtr(nullptr, kGenerated);
  CExtCmdIcon* pOwn = pManager->GetCommandIconPtr(nullptr, kOwn);
  ASSERT_TRUE(pGenerated != nullptr && pOwn != nullptr);
  pOwn->m_bmpDisabled.AssignFromOther(pOwn->m_bmpNormal);
  pOwn->m_dwFlags |= CExtCmdIcon::kOwnDisabled;
  const RGBQUAD mark = {1, 2, 3, 4};
  const struct {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  } notices[] = {{WM_SYSCOLORCHANGE, 0, 0},
                 {WM_SETTINGCHANGE, 0, 0},
                 {WM_DISPLAYCHANGE, 32, MAKELPARAM(800, 600)},
                 {WM_THEMECHANGED, 0, 0}};
  for (const auto& n : notices) {
    pGenerated->GetStateImage(1, CurrentPaintManager());
    for (CExtCmdIcon* pIcon : {pGenerated, pOwn}) ASSERT_TRUE(pIcon->m_bmpDisabled.SetPixel(0, 0, mark));
    dlg.m_btnPush.SendMessage(n.message, n.wParam, n.lParam);
    BYTE a = 0;
    EXPECT_NE(RGB(3, 2, 1), pGenerated->m_bmpDisabled.GetPixelColor(0, 0, &a)) << n.message;
    EXPECT_EQ(RGB(3, 2, 1), pOwn->m_bmpDisabled.GetPixelColor(0, 0, &a)) << n.message;
  }
  for (UINT nId : {kGenerated, kOwn}) pManager->RemoveCommand(nullptr, nId);
  dlg.DestroyWindow();
}

TEST(ExtButton, DefaultButtonIsBold) {
  int nNormal = 0, nDefault = 0;
  RunModalScript([&](CControlsDialog& dlg) {
    dlg.m_btnTip.SetWindowText("Same text");
    dlg.m_btnTip.SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    nNormal = TextInk(dlg.m_btnTip);
    dlg.m_btnTip.SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    nDefault = TextInk(dlg.m_btnTip);
  });
  EXPECT_GT(nNormal, 10);
  EXPECT_GT(nDefault, nNormal + nNormal / 5) << "normal " << nNormal << " default " << nDefault;
}

TEST(ExtButton, CheckBoxGetsItsGlyphAtTheFirstPaint) {
  std::string strWhat;
  RunModalScript([&](CControlsDialog& dlg) {
    // The dialog painted it already: the unchecked image is in the icon.
    dlg.UpdateWindow();
    strWhat = dlg.m_btnCheck.GetIcon().IsEmpty() ? "empty" : "glyph";
    const CSize size = dlg.m_btnCheck.GetIcon().GetSize();
    strWhat += " " + std::to_string(size.cx) + "x" + std::to_string(size.cy);
  });
  EXPECT_EQ("glyph 24x16", strWhat);
}

// A checked check box without an icon takes the command icon's check mark,
// centred as the icon builds it.
TEST(ExtButton, CheckedBoxTakesTheIconCheckMark) {
  std::string strDiff = "not run";
  RunModalScript([&](CControlsDialog& dlg) {
    dlg.m_btnCheck.SendMessage(BM_SETCHECK, 1, 0);
    dlg.m_btnCheck.GetIcon().Empty();
    dlg.m_btnCheck.Invalidate();
    dlg.m_btnCheck.UpdateWindow();
    CExtCmdIcon expected;
    expected.CreateCheckMark(CurrentPaintManager(), COLORREF(-1), COLORREF(-1), 24, 16);
    strDiff = PaintedDifference(dlg.m_btnCheck.GetIcon(), expected, 24, 16);
  });
  EXPECT_EQ("", strDiff);
}

TEST(ExtButton, IconsAndCursorsAreDestroyedOnceAndOnlyWhenOwned) {
  ASSERT_TRUE(GdiObjectCount::Install());
  CControlsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_CONTROLS, nullptr));
  auto icons = [] { return GdiObjectCount::Take().live["icon"]; };
  const long nBefore = icons();
  HICON hIcon = static_cast<HICON>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_CONTROLS_TEST),
                                                IMAGE_ICON, 16, 16, 0));
  ASSERT_NE(HICON(NULL), hIcon);
  // The same handle as hover and normal image: destroyed once.
  dlg.m_btnPush.SetIcon(hIcon, hIcon);
  EXPECT_FALSE(dlg.m_btnPush.GetIcon().IsEmpty());
  EXPECT_EQ(nBefore, icons());
  // An owned cursor goes when replaced; a shared one stays the caller's.
  EXPECT_TRUE(dlg.m_btnPush.SetBtnCursor(IDC_CURSOR_TEST));
  EXPECT_NE(HCURSOR(NULL), dlg.m_btnPush.GetBtnCursor());
  HCURSOR hShared = static_cast<HCURSOR>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_CURSOR_TEST),
                                                      IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
  EXPECT_EQ(nBefore + 2, icons());
  dlg.m_btnPush.SetBtnCursorShared(hShared);
  EXPECT_EQ(nBefore + 1, icons());
  // The button goes with its cursor settings: the shared one is still ours.
  dlg.DestroyWindow();
  EXPECT_TRUE(::DestroyCursor(hShared));
  // The owned cursor of another button goes with its destructor.
  {
    CExtButton button;
    EXPECT_TRUE(button.SetBtnCursor(IDC_CURSOR_TEST));
    EXPECT_EQ(nBefore + 1, icons());
  }
  EXPECT_EQ(nBefore, icons());
}

TEST(ExtButton, PutToPopupMenuAcceptsItsPointerOnlyFromItsOwnThread) {
  CControlsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_CONTROLS, nullptr));
  const HWND hSplit = dlg.Item(IDC_CT_SPLIT);
  LRESULT lFromOther = -1;
  bool bDone = false;
  std::thread other([&] {
    // A pointer that is no popup: it must never be used.
    lFromOther = ::SendMessageA(hSplit, ExtMsgId(kExtMsgPutToPopupMenu), 0x10, 0);
    bDone = true;
  });
  orvo::test::PumpUntil([&] { return bDone; });
  other.join();
  EXPECT_EQ(0, lFromOther);
  CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd();
  ASSERT_TRUE(pPopup->CreatePopupMenu(dlg.m_hWnd));
  // A plain send of this thread, or a post, is not the library's own.
  EXPECT_EQ(0, ::SendMessageA(hSplit, ExtMsgId(kExtMsgPutToPopupMenu), reinterpret_cast<WPARAM>(pPopup), 0));
  EXPECT_EQ(0, pPopup->GetItemCount());
  EXPECT_EQ(1, ExtSendPointerMessage(hSplit, kExtMsgPutToPopupMenu, reinterpret_cast<WPARAM>(pPopup), 0));
  ASSERT_EQ(1, pPopup->GetItemCount());
  EXPECT_STREQ("Split", pPopup->ItemGetText(0));
  EXPECT_TRUE(pPopup->ItemGetIcon(0).IsEmpty());
  // A button with an icon shows it on its row.
  dlg.m_btnSplit.SetIcon(static_cast<HICON>(
      ::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_CONTROLS_TEST), IMAGE_ICON, 16, 16, 0)));
  ASSERT_FALSE(dlg.m_btnSplit.GetIcon().IsEmpty());
  EXPECT_EQ(1, ExtSendPointerMessage(hSplit, kExtMsgPutToPopupMenu, reinterpret_cast<WPARAM>(pPopup), 0));
  ASSERT_EQ(2, pPopup->GetItemCount());
  EXPECT_EQ(dlg.m_btnSplit.GetIcon().GetSize(), pPopup->ItemGetIcon(1).GetSize());
  EXPECT_FALSE(pPopup->ItemGetIcon(1).IsEmpty());
  delete pPopup;
  // Without a menu the button declines.
  EXPECT_EQ(0, ExtSendPointerMessage(dlg.Item(IDC_CT_PUSH), kExtMsgPutToPopupMenu, 0, 0));
  dlg.DestroyWindow();
}

HWND g_hWndToDestroy = NULL;
bool g_bTrackCancelled = false;

void CALLBACK DestroyWindowWhileTracking(HWND, UINT, UINT_PTR, DWORD) {
  if (IsMenuTracking() && ::IsWindow(g_hWndToDestroy)) ::DestroyWindow(g_hWndToDestroy);
}

// The test's bound: a track that outlives its dialog this long is ended
// here, and the test says so instead of hanging.
void CALLBACK CancelTheTrack(HWND, UINT, UINT_PTR, DWORD) {
  if (!IsMenuTracking()) return;
  g_bTrackCancelled = true;
  CancelMenuTracking();
}

// The dialog, or the adopting button alone, destroyed while the button
// waits in its own modal drop-down: the drop-down goes with it and the
// wait ends.
TEST(ExtButton, ADialogOrButtonDestroyedDuringAModalDropDownEndsIt) {
  for (bool bDialog : {true, false}) {
    SCOPED_TRACE(bDialog ? "the dialog" : "the button");
    CControlsDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_CONTROLS, nullptr));
    dlg.ShowWindow(SW_SHOW);
    const HWND hDestroyed = g_hWndToDestroy = bDialog ? dlg.m_hWnd : dlg.m_btnAdopt.m_hWnd;
    g_bTrackCancelled = false;
    const UINT_PTR nTimer = ::SetTimer(NULL, 0, 50, DestroyWindowWhileTracking);
    const UINT_PTR nBound = ::SetTimer(NULL, 0, orvo::test::ScaledWaitMs(30000), CancelTheTrack);
    // The toolbar's message opens the drop-down; the track is modal.
    dlg.m_btnAdopt.SendMessage(ExtMsgId(kExtMsgContinueTrackMenu), 0, 0);
    ::KillTimer(NULL, nTimer);
    ::KillTimer(NULL, nBound);
    EXPECT_FALSE(g_bTrackCancelled) << "the modal track went on after its window was destroyed";
    EXPECT_FALSE(::IsWindow(hDestroyed));
    EXPECT_FALSE(IsMenuTracking());
    EXPECT_EQ(HWND(NULL), dlg.m_btnAdopt.GetSafeHwnd());
    EXPECT_EQ("", dlg.Log());
    if (!bDialog) dlg.DestroyWindow();
  }
}

TEST(ExtButton, ManyPaintsKeepTheObjectCountFlat) {
  ASSERT_TRUE(GdiObjectCount::Install());
  CControlsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_CONTROLS, nullptr));
  orvo::test::DibCanvas canvas(120, 30);
  CDC* pDC = CDC::FromHandle(canvas.dc());
  CExtButton* buttons[] = {&dlg.m_btnPush, &dlg.m_btnDefault, &dlg.m_btnCheck, &dlg.m_btnSplit};
  // The first paints may fill caches that live as long as the program.
  for (int i = 0; i < 8; ++i) buttons[i % 4]->PaintButton(*pDC, (i & 4) != 0, true);
  const auto before = GdiObjectCount::Take();
  for (int i = 0; i < 100000; ++i) buttons[i % 4]->PaintButton(*pDC, (i & 4) != 0, true);
  EXPECT_EQ(before, GdiObjectCount::Take()) << GdiObjectCount::Describe(before);
  dlg.DestroyWindow();
}

// A look that paints buttons its own way is asked first, with the DC, the
// button and 0; when it answers true, neither a button nor a link paints
// anything of its own.
class CustomButtonsLook : public CExtPaintManagerOffice2007_R1 {
 public:
  bool PaintButtonCustom(CDC& dc, CObject* pButton, LPARAM lParam) override {
    m_asked.push_back(pButton);
    m_lParam = lParam;
    if (!m_bTakes) return false;
    dc.FillSolidRect(0, 0, 2, 2, RGB(1, 2, 3));
    return true;
  }
  bool m_bTakes = true;
  std::vector<CObject*> m_asked;
  LPARAM m_lParam = -1;
};

TEST(ExtButton, ALookThatPaintsTheButtonItselfLeavesItsPaintingOut) {
  CControlsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_CONTROLS, nullptr));
  CustomButtonsLook* pLook = new CustomButtonsLook;
  InstallPaintManager(pLook);
  CExtButton* buttons[] = {&dlg.m_btnPush, &dlg.m_link};
  for (bool bTakes : {true, false}) {
    pLook->m_bTakes = bTakes;
    for (CExtButton* pButton : buttons) {
      pLook->m_asked.clear();
      DibCanvas canvas(120, 30);
      canvas.Fill(RGB(250, 250, 250), 255);
      pButton->PaintButton(*CDC::FromHandle(canvas.dc()), false, false);
      const char* what = pButton == &dlg.m_link ? "the link" : "the button";
      ASSERT_FALSE(pLook->m_asked.empty()) << what;
      EXPECT_EQ(pLook->m_asked.front(), pButton) << what;
      EXPECT_EQ(pLook->m_lParam, 0) << what;
      int nOther = 0;
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x)
          if ((x >= 2 || y >= 2) && canvas.Color(x, y) != RGB(250, 250, 250)) ++nOther;
      if (bTakes) {
        EXPECT_EQ(canvas.Color(0, 0), RGB(1, 2, 3)) << what << ": the look's own painting";
        EXPECT_EQ(nOther, 0) << what << " painted itself too";
      } else {
        EXPECT_GT(nOther, 0) << what << " paints itself when the look does not";
      }
    }
  }
  dlg.DestroyWindow();
  InstallPaintManager(new CExtPaintManagerOffice2007_R1);
}

// A look may supply the font of a button's text: it is asked with the
// button, its font and 0, and what it answers is painted with as it is (no
// bold copy for a default button) and left to the look; when it declines,
// the button paints with a copy of its own that is gone after the paint.
class FontSupplyingLook : public CExtPaintManagerOffice2007_R1 {
 public:
  FontSupplyingLook() {
    LOGFONTA lf = {};
    lf.lfHeight = -20;
    lf.lfWeight = FW_HEAVY;
    lstrcpyA(lf.lfFaceName, "Tahoma");
    m_hFont = ::CreateFontIndirectA(&lf);
  }
  ~FontSupplyingLook() override { ::DeleteObject(m_hFont); }
  bool QueryControlFont(HFONT& hFont, CWnd* pWnd, LPARAM lParam) override {
    m_asked.push_back(pWnd);
    m_hGiven = hFont;
    m_lParam = lParam;
    if (!m_bSupplies) return false;
    hFont = m_hFont;
    return true;
  }
  void PaintPushButton(CDC& dc, PushButtonPaintData& data) override {
    m_hPainted = data.Font;
    CExtPaintManagerOffice2007_R1::PaintPushButton(dc, data);
  }
  HFONT m_hFont = NULL;
  bool m_bSupplies = true;
  std::vector<CWnd*> m_asked;
  HFONT m_hGiven = NULL;
  HFONT m_hPainted = NULL;
  LPARAM m_lParam = -1;
};

// Dark pixels of a link's face.
int LinkInk(CExtHyperLinkButton& link) {
  RECT rc;
  link.GetClientRect(&rc);
  DibCanvas canvas(rc.right, rc.bottom);
  canvas.Fill(RGB(255, 255, 255), 255);
  link.PaintButton(*CDC::FromHandle(canvas.dc()), false, false);
  int nInk = 0;
  for (int y = 0; y < rc.bottom; ++y)
    for (int x = 0; x < rc.right; ++x) {
      const COLORREF clr = canvas.Color(x, y);
      if (GetRValue(clr) + GetGValue(clr) + GetBValue(clr) < 600) ++nInk;
    }
  return nInk;
}

TEST(ExtButton, ALookMaySupplyTheFontOfTheText) {
  CControlsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_CONTROLS, nullptr));
  const int nLinkInkBefore = LinkInk(dlg.m_link);
  FontSupplyingLook* pLook = new FontSupplyingLook;
  InstallPaintManager(pLook);
  for (bool bSupplies : {true, false}) {
    pLook->m_bSupplies = bSupplies;
    for (CExtButton* pButton : {&dlg.m_btnPush, &dlg.m_btnDefault}) {
      const std::string what = std::string(pButton == &dlg.m_btnPush ? "push" : "default") +
                               (bSupplies ? ", supplied" : ", declined");
      pLook->m_asked.clear();
      pLook->m_hPainted = NULL;
      DibCanvas canvas(120, 30);
      pButton->PaintButton(*CDC::FromHandle(canvas.dc()), false, false);
      ASSERT_EQ(1u, pLook->m_asked.size()) << what;
      EXPECT_EQ(pButton, pLook->m_asked.front()) << what;
      EXPECT_EQ(pButton->GetButtonFont(), pLook->m_hGiven) << what;
      EXPECT_EQ(0, pLook->m_lParam) << what;
      if (bSupplies) {
        EXPECT_EQ(pLook->m_hFont, pLook->m_hPainted) << what;
        EXPECT_EQ(OBJ_FONT, ::GetObjectType(pLook->m_hFont)) << what << ": the look's font was deleted";
      } else {
        EXPECT_NE(pLook->m_hFont, pLook->m_hPainted) << what;
        EXPECT_NE(pButton->GetButtonFont(), pLook->m_hPainted) << what << ": its own font, not a copy";
        EXPECT_EQ(0u, ::GetObjectType(pLook->m_hPainted)) << what << ": the copy outlived the paint";
      }
    }
  }
  // The link draws its text itself, with the look's heavy font when
  // supplied.
  pLook->m_bSupplies = true;
  pLook->m_asked.clear();
  const int nLinkInkLook = LinkInk(dlg.m_link);
  ASSERT_FALSE(pLook->m_asked.empty());
  EXPECT_EQ(&dlg.m_link, pLook->m_asked.front());
  EXPECT_GT(nLinkInkLook, nLinkInkBefore + nLinkInkBefore / 2) << "before " << nLinkInkBefore << " look " << nLinkInkLook;
  dlg.DestroyWindow();
  InstallPaintManager(new CExtPaintManagerOffice2007_R1);
}

}  // namespace
