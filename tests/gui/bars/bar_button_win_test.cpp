// The toolbar button under Wine, on a stand-in bar: texts, icons and sizes
// from the command items of the bar's profile, the click that delivers a
// command to the bar's owner, prompts on hover, tips with shortcuts, the
// command update into style bits and command items, drop-down menus (one
// open at a time, the next opening on hover while one is open), a
// separated drop-down's arrow and face, an auto-change button's chosen
// command, a hosted control on its button and in menus, the toolbar mark
// of palette entries, SetRadio of the command update, and every state of a
// button in each look, painted into a picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "ExtBarButtonCmdUI.h"
#include "ExtBarColorButton.h"
#include "ExtBarContentExpandButton.h"
#include "ExtCmdIcon.h"
#include "ExtCmdItem.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"
#include "ExtToolControlBar.h"
#include "MenuTrackingState.h"
#include "afxmsg_.h"
#include "bar_button_kit.h"
#include "bars_waits.h"
#include "pm_looks.h"
#include "prepare_canceller.h"
#include "test_support.h"

using namespace bartest;
using barstest::DrainQueue;
using barstest::WaitUntil;

namespace {

class BarButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pmtest::InstallLook(pmtest::kLooks[1]);
    g_log.clear();
    ExtToolbarGlobals::g_bMenuTracking = false;
    ASSERT_TRUE(m_bar.Create(320, 30));
  }
  void TearDown() override {
    if (IsMenuTracking()) CancelMenuTracking();
    WaitUntil([] { return !IsMenuTracking(); }, 10000);
  }
  FakeBar m_bar;
};

TEST_F(BarButtonTest, TextsIconAndSizeComeFromTheCommandItem) {
  CExtBarButton* pOpen = m_bar.Add(kIdOpen);
  CExtBarButton* pSave = m_bar.Add(kIdSave);
  CExtBarButton* pSep = m_bar.Add(0);
  CExtBarButton* pNone = m_bar.Add(49999);  // no command item
  EXPECT_EQ(CString("&Open"), pOpen->GetText());
  EXPECT_EQ(CString(""), pSave->GetText());
  EXPECT_TRUE(pSep->IsSeparator());
  ASSERT_NE(nullptr, pOpen->GetButtonIcon());
  EXPECT_EQ(CSize(16, 16), pOpen->GetButtonIcon()->GetSize());
  EXPECT_EQ(nullptr, pNone->GetButtonIcon());
  CClientDC dc(&m_bar);
  HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), m_bar.GetBarFont(false));
  CRect rcText(0, 0, 0, 0);
  ::DrawTextA(dc.GetSafeHdc(), "Open", 4, &rcText, DT_SINGLELINE | DT_CALCRECT);
  const CSize sizeOpen = pOpen->MeasureSize(dc, CSize(23, 22), true);
  EXPECT_EQ(CSize(16 + 6 + rcText.Width() + 6, std::max<LONG>(22, std::max<LONG>(16, rcText.Height()) + 6)), sizeOpen);
  EXPECT_EQ(CSize(23, 22), pSave->MeasureSize(dc, CSize(23, 22), true)) << "an icon alone fits the default size";
  EXPECT_EQ(CSize(6, 22), pSep->MeasureSize(dc, CSize(23, 22), true));
  EXPECT_EQ(CSize(23, 22), pNone->MeasureSize(dc, CSize(23, 22), true));
  // Large icons: twice the icon.
  m_bar.m_bLargeIcons = true;
  EXPECT_EQ(CSize(38, 38), pSave->MeasureSize(dc, CSize(23, 22), true));
  m_bar.m_bLargeIcons = false;
  // A drop-down button makes room for its arrow (5 + 6).
  pSave->SetMenu(MakeDropMenu(41000), true, true);
  EXPECT_EQ(CSize(23 + 11, 22), pSave->MeasureSize(dc, CSize(23, 22), true));
  ::SelectObject(dc.GetSafeHdc(), hOld);
}

// A button keeps its text's extent between layout passes: a new text in
// its command item or another font (a new look makes new fonts) is
// measured anew, in either orientation, and going back gives the old size.
TEST_F(BarButtonTest, MeasuredTextFollowsTheCommandItemAndTheFont) {
  CExtBarButton* pOpen = m_bar.Add(kIdOpen);
  CExtCmdItem* pItem = pOpen->GetCmdItem();
  ASSERT_NE(nullptr, pItem);
  const CString strKept = pItem->m_sToolbarText;
  CClientDC dc(&m_bar);
  HFONT hLarge = ::CreateFontA(-30, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Tahoma");
  ASSERT_NE(nullptr, hLarge);
  // The width of the button for a text in a font: icon, gaps and the text.
  auto expectedWidth = [&](HGDIOBJ hFont, const char* pszText) {
    HGDIOBJ hPrev = ::SelectObject(dc.GetSafeHdc(), hFont);
    CRect rc(0, 0, 0, 0);
    ::DrawTextA(dc.GetSafeHdc(), pszText, int(std::strlen(pszText)), &rc, DT_SINGLELINE | DT_CALCRECT);
    ::SelectObject(dc.GetSafeHdc(), hPrev);
    return LONG(16 + 6 + rc.Width() + 6);
  };
  auto measuredWidth = [&](HGDIOBJ hFont, bool bHorizontal) {
    HGDIOBJ hPrev = ::SelectObject(dc.GetSafeHdc(), hFont);
    const CSize size = pOpen->MeasureSize(dc, CSize(23, 22), bHorizontal);
    ::SelectObject(dc.GetSafeHdc(), hPrev);
    return size.cx;
  };
  HGDIOBJ hBarFont = m_bar.GetBarFont(false);
  struct Step {
    const char* text;  // the command item's toolbar text
    bool bLarge;       // measured in the large font, else the bar's
    const char* shown; // the text as measured (no mnemonic)
  } steps[] = {
      {"&Open", false, "Open"},
      {"&Open Recent Files", false, "Open Recent Files"},
      {"&Open Recent Files", true, "Open Recent Files"},
      {"&Open", true, "Open"},
      {"&Open", false, "Open"},
  };
  for (const Step& step : steps) {
    pItem->m_sToolbarText = step.text;
    HGDIOBJ hFont = step.bLarge ? static_cast<HGDIOBJ>(hLarge) : hBarFont;
    const LONG nWanted = expectedWidth(hFont, step.shown);
    // Twice each: the second answer comes from what the first measured.
    for (int i = 0; i < 2; ++i)
      EXPECT_EQ(nWanted, measuredWidth(hFont, true)) << step.text << (step.bLarge ? " in the large font" : "");
  }
  // The vertical measure keeps its own extent beside the horizontal one.
  const CSize vert1 = [&] {
    HGDIOBJ hPrev = ::SelectObject(dc.GetSafeHdc(), hLarge);
    const CSize size = pOpen->MeasureSize(dc, CSize(23, 22), false);
    ::SelectObject(dc.GetSafeHdc(), hPrev);
    return size;
  }();
  EXPECT_EQ(expectedWidth(hBarFont, "Open"), measuredWidth(hBarFont, true));
  HGDIOBJ hPrev = ::SelectObject(dc.GetSafeHdc(), hLarge);
  EXPECT_EQ(vert1, pOpen->MeasureSize(dc, CSize(23, 22), false));
  ::SelectObject(dc.GetSafeHdc(), hPrev);
  pItem->m_sToolbarText = strKept;
  ::DeleteObject(hLarge);
}

TEST_F(BarButtonTest, PressAndReleaseDeliverTheCommandWithPrompts) {
  CExtBarButton* pOpen = m_bar.Add(kIdOpen);
  m_bar.LayOutRow();
  const CPoint pt = pOpen->GetRect().CenterPoint();
  bool bSuppress = true;
  pOpen->OnHover(pt, true, bSuppress);
  EXPECT_FALSE(bSuppress);
  EXPECT_EQ(m_bar.GetSafeHwnd(), ::GetCapture()) << "a hovered button keeps the mouse";
  pOpen->OnHover(pt, false, bSuppress);
  EXPECT_EQ(HWND(NULL), ::GetCapture()) << "leaving releases it";
  pOpen->OnClick(pt, true);
  pOpen->OnClick(pt, false);
  WaitUntil([] { return g_log.size() >= 5; }, 5000);
  EXPECT_EQ("prompt 40001, prompt 57345, prompt 40001, prompt 57345, WM_COMMAND 40001", Joined(g_log));
}

TEST_F(BarButtonTest, DisabledButtonsNeitherDeliverNorOpen) {
  CExtBarButton* pOpen = m_bar.Add(kIdOpen, ExtTbbs::kDisabled);
  CExtBarButton* pFile = m_bar.Add(kIdFile);
  pFile->SetMenu(MakeDropMenu(41000), true, true);
  pFile->ModifyStyle(ExtTbbs::kDisabled);
  m_bar.LayOutRow();
  pOpen->OnClick(pOpen->GetRect().CenterPoint(), true);
  pOpen->OnClick(pOpen->GetRect().CenterPoint(), false);
  pFile->OnClick(pFile->GetRect().CenterPoint(), true);
  EXPECT_FALSE(IsMenuTracking());
  EXPECT_EQ("", Joined(g_log));
}

TEST_F(BarButtonTest, TipsCarryTheShortcutOnlyBesideATipText) {
  CExtBarButton* pOpen = m_bar.Add(kIdOpen);
  CExtBarButton* pEdit = m_bar.Add(kIdEdit);
  m_bar.LayOutRow();
  TOOLINFO ti = {};
  ti.cbSize = sizeof(ti);
  m_bar.m_bShortcuts = true;
  ASSERT_EQ(INT_PTR(kIdOpen), pOpen->HitTestToolTip(CPoint(1, 1), &ti));
  EXPECT_STREQ("Open a file (Ctrl+O)", ti.lpszText);
  EXPECT_EQ(pOpen->GetRect(), CRect(ti.rect));
  EXPECT_EQ(m_bar.GetSafeHwnd(), ti.hwnd);
  ::free(ti.lpszText);  // the framework's tool-tip filter frees it so
  m_bar.m_bShortcuts = false;
  ASSERT_EQ(INT_PTR(kIdOpen), pOpen->HitTestToolTip(CPoint(1, 1), &ti));
  EXPECT_STREQ("Open a file", ti.lpszText);
  ::free(ti.lpszText);
  EXPECT_EQ(-1, pEdit->HitTestToolTip(CPoint(1, 1), &ti)) << "no tip text: no tip";
}

// A target whose update handlers a test switches by command.
class UpdateTarget : public CCmdTarget {
 public:
  int m_nCheckOpen = -1;  // -1: no handler answers
  bool m_bEnableSave = true;
  // What Save's handler was told of its place: "index/max other".
  std::string m_strSavePlace;

 protected:
  afx_msg void OnUpdateOpen(CCmdUI* pUI) {
    if (m_nCheckOpen >= 0) pUI->SetCheck(m_nCheckOpen);
  }
  afx_msg void OnUpdateSave(CCmdUI* pUI) {
    m_strSavePlace = std::to_string(pUI->m_nIndex) + "/" + std::to_string(pUI->m_nIndexMax) + " " +
                     (pUI->m_pOther != nullptr ? std::to_string(reinterpret_cast<UINT_PTR>(pUI->m_pOther->m_hWnd)) : "none");
    pUI->Enable(m_bEnableSave);
  }
  afx_msg void OnCommand() {}
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(UpdateTarget, CCmdTarget)
  ON_UPDATE_COMMAND_UI(kIdOpen, UpdateTarget::OnUpdateOpen)
  ON_UPDATE_COMMAND_UI(kIdSave, UpdateTarget::OnUpdateSave)
  ON_COMMAND(kIdOpen, UpdateTarget::OnCommand)
  ON_COMMAND(kIdSave, UpdateTarget::OnCommand)
END_MESSAGE_MAP()

TEST_F(BarButtonTest, CommandUpdateWritesStyleBitsAndCommandItems) {
  CExtBarButton* pOpen = m_bar.Add(kIdOpen);
  CExtBarButton* pSave = m_bar.Add(kIdSave);
  CExtBarButton* pBold = m_bar.Add(kIdBold);
  CExtBarButton* pNone = m_bar.Add(49999);
  UpdateTarget target;
  struct Step {
    int nCheckOpen;
    bool bEnableSave;
    DWORD dwOpen, dwSave;
    bool bOpenItemChecked, bSaveItemEnabled;
  } steps[] = {
      {2, true, ExtTbbs::kCheckBox | ExtTbbs::kIndeterminate, 0, true, true},
      {1, false, ExtTbbs::kCheckBox | ExtTbbs::kChecked, ExtTbbs::kDisabled, true, false},
      {0, true, ExtTbbs::kCheckBox, 0, false, true},
  };
  for (const Step& s : steps) {
    target.m_nCheckOpen = s.nCheckOpen;
    target.m_bEnableSave = s.bEnableSave;
    pOpen->UpdateFromCmdUI(&target, true, 0);
    pSave->UpdateFromCmdUI(&target, true, 1);
    EXPECT_EQ(s.dwOpen, pOpen->GetStyle()) << "check " << s.nCheckOpen;
    EXPECT_EQ(s.dwSave, pSave->GetStyle()) << "enable " << s.bEnableSave;
    EXPECT_EQ(s.bOpenItemChecked, pOpen->GetCmdItem()->IsChecked()) << "check " << s.nCheckOpen;
    EXPECT_EQ(s.bSaveItemEnabled, pSave->GetCmdItem()->IsEnabled()) << "enable " << s.bEnableSave;
    // The handler learns the button's index among all four of the bar's
    // buttons, and the bar as the other window.
    EXPECT_EQ("1/4 " + std::to_string(reinterpret_cast<UINT_PTR>(m_bar.m_hWnd)), target.m_strSavePlace);
  }
  // No handlers at all: disabled when asked to, untouched otherwise.
  pBold->UpdateFromCmdUI(&target, false, 2);
  EXPECT_EQ(0u, pBold->GetStyle());
  pBold->UpdateFromCmdUI(&target, true, 2);
  EXPECT_EQ(DWORD(ExtTbbs::kDisabled), pBold->GetStyle());
  // A command without an item still updates its button.
  ExtBarButtonCmdUI ui(pNone, 3, 4);
  ui.SetCheck(2);
  EXPECT_EQ(DWORD(ExtTbbs::kCheckBox | ExtTbbs::kIndeterminate), pNone->GetStyle());
}

// An auto-change button created for Bold that last chose Open in its menu:
// the update handler asked is Open's (the effective command), its answer
// goes into the button's style and into the command item of the id the
// button was created with (Bold's), never into Open's item.
TEST_F(BarButtonTest, CommandUpdateOfAnAutoChangeButtonWritesTheCreationCommandsItem) {
  CExtBarButton* pButton = m_bar.Add(kIdBold);
  pButton->SetAutoChangeID(true);
  pButton->SetCmdID(kIdOpen, true, false);
  ASSERT_EQ(UINT(kIdBold), pButton->GetCmdID(false));
  ASSERT_EQ(UINT(kIdOpen), pButton->GetCmdID(true));
  CExtCmdItem* pBoldItem = pButton->GetCmdItem(false);
  CExtCmdItem* pOpenItem = pButton->GetCmdItem(true);
  ASSERT_TRUE(pBoldItem != nullptr && pOpenItem != nullptr);
  UpdateTarget target;
  for (int nCheck : {1, 0, 2}) {
    pOpenItem->SetCheck(false);
    target.m_nCheckOpen = nCheck;
    pButton->UpdateFromCmdUI(&target, true, 0);
    EXPECT_EQ(nCheck != 0, (pButton->GetStyle() & (ExtTbbs::kChecked | ExtTbbs::kIndeterminate)) != 0)
        << "check " << nCheck;
    EXPECT_EQ(nCheck != 0, pBoldItem->IsChecked()) << "check " << nCheck << ": the item of the creation id";
    EXPECT_FALSE(pOpenItem->IsChecked()) << "check " << nCheck << ": the item of the chosen command";
  }
}

TEST_F(BarButtonTest, DropDownOpensAndHoverMovesToTheNextMenu) {
  CExtBarButton* pFile = m_bar.Add(kIdFile);
  CExtBarButton* pEdit = m_bar.Add(kIdEdit);
  pFile->SetMenu(MakeDropMenu(41000), true, true);
  pEdit->SetMenu(MakeDropMenu(42000), true, true);
  m_bar.LayOutRow();
  pFile->OnClick(pFile->GetRect().CenterPoint(), true);
  ASSERT_TRUE(WaitUntil([] { return IsMenuTracking(); }, 10000));
  EXPECT_TRUE(ExtToolbarGlobals::g_bMenuTracking);
  EXPECT_EQ(0, m_bar.GetTrackedIndex());
  EXPECT_TRUE(pFile->IsPressed()) << "the open button shows pressed";
  // Clicking the open button again opens nothing new.
  pFile->OnTrackPopup(pFile->GetRect().CenterPoint(), false, false);
  EXPECT_EQ(0, m_bar.GetTrackedIndex());
  // Hovering the other menu button while a menu is open opens its menu.
  bool bSuppress = false;
  pEdit->OnHover(pEdit->GetRect().CenterPoint(), true, bSuppress);
  ASSERT_TRUE(WaitUntil([] { return IsMenuTracking(); }, 10000));
  EXPECT_EQ(1, m_bar.GetTrackedIndex());
  EXPECT_FALSE(pFile->IsPressed());
  EXPECT_TRUE(pEdit->IsPressed());
}

// A separated drop-down: a press on its arrow part opens the menu, one on
// its face delivers its command and opens nothing. Disabled, a menu button
// (which can open its menu while disabled) still opens on the arrow and
// does nothing on the face; a plain menu button that is disabled opens
// nothing anywhere.
TEST_F(BarButtonTest, SeparatedDropDownOpensOnTheArrowAndDeliversOnTheFace) {
  struct Case {
    const char* name;
    bool bSeparated, bDisabled, bArrow;
    bool bMenu;            // the menu opens
    const char* command;   // what the owner received
  } cases[] = {
      {"arrow", true, false, true, true, ""},
      {"face", true, false, false, false, "WM_COMMAND 40005"},
      {"disabled, arrow", true, true, true, true, ""},
      {"disabled, face", true, true, false, false, ""},
      {"disabled plain drop-down", false, true, false, false, ""},
  };
  for (const Case& c : cases) {
    m_bar.Buttons().clear();
    CExtBarButton* pEdit = m_bar.Add(kIdEdit);
    pEdit->SetMenu(MakeDropMenu(44000), true, true);
    pEdit->SetSeparatedDropDown(c.bSeparated);
    if (c.bDisabled) pEdit->ModifyStyle(ExtTbbs::kDisabled);
    m_bar.LayOutRow();
    const CRect rcArrow = pEdit->GetDropDownRect();
    ASSERT_FALSE(rcArrow.IsRectEmpty()) << c.name;
    const CPoint pt = c.bArrow ? rcArrow.CenterPoint() : CPoint(pEdit->GetRect().left + 3, pEdit->GetRect().CenterPoint().y);
    g_log.clear();
    pEdit->OnClick(pt, true);
    if (c.bMenu) {
      EXPECT_TRUE(WaitUntil([] { return IsMenuTracking(); }, 10000)) << c.name;
      EXPECT_EQ(0, m_bar.GetTrackedIndex()) << c.name;
      CancelMenuTracking();
      ASSERT_TRUE(WaitUntil([] { return !IsMenuTracking(); }, 10000)) << c.name;
    } else {
      EXPECT_FALSE(IsMenuTracking()) << c.name;
    }
    pEdit->OnClick(pt, false);
    DrainQueue();
    std::string commands;
    for (const std::string& line : g_log)
      if (line.rfind("WM_COMMAND", 0) == 0) commands += line;
    EXPECT_EQ(c.command, commands) << c.name << ": " << Joined(g_log);
  }
}

// A timer procedure of this thread: ends the tracked menu with the second
// command of MakeDropMenu(45000) once the menu takes input.
void CALLBACK ChooseSecondDropItem(HWND, UINT, UINT_PTR, DWORD) {
  CExtPopupMenuWnd* pMenu = ExtMenuTrackingState().GetTrackedMenu();
  if (pMenu != nullptr && ExtMenuTrackingState().GetInputLock() == nullptr) pMenu->EndTrackingWithCommand(45001);
}

// An auto-change button created for Bold: the command chosen in its menu
// becomes the button's command (the creation id stays), is delivered to
// the owner and shows the button released.
TEST_F(BarButtonTest, AnAutoChangeButtonTakesAndDeliversTheChosenCommand) {
  CExtBarButton* pBold = m_bar.Add(kIdBold);
  pBold->SetMenu(MakeDropMenu(45000), true, true);
  pBold->SetAutoChangeID(true);
  m_bar.LayOutRow();
  // The menu runs its own loop: a timer of this thread chooses the second
  // item once the menu takes input.
  const UINT_PTR nTimer = ::SetTimer(NULL, 0, 50, ChooseSecondDropItem);
  pBold->OnClick(pBold->GetRect().CenterPoint(), true);
  ::KillTimer(NULL, nTimer);
  // The command goes to the owner as a posted WM_COMMAND.
  WaitUntil(
      [] {
        for (const std::string& line : g_log)
          if (line.rfind("WM_COMMAND", 0) == 0) return !IsMenuTracking();
        return false;
      },
      10000);
  DrainQueue();
  EXPECT_EQ(45001u, pBold->GetCmdID(true));
  EXPECT_EQ(UINT(kIdBold), pBold->GetCmdID(false));
  EXPECT_FALSE(pBold->GetStyle() & ExtTbbs::kPressed);
  std::string commands;
  for (const std::string& line : g_log)
    if (line.rfind("WM_COMMAND", 0) == 0) commands += (commands.empty() ? "" : ", ") + line;
  EXPECT_EQ("WM_COMMAND 45001", commands) << Joined(g_log);
}

// Every kind of drop-down hands its menu to the tracking: when the
// receiver refuses the menu (it cancels the menu's preparing), the track
// fails, the tracking has deleted the menu, the button deletes it no
// second time, and no button stays open.
TEST_F(BarButtonTest, ARefusedDropDownIsDeletedOnceAndNoButtonStaysOpen) {
  struct Case {
    const char* name;
    CExtBarButton* (*make)(FakeBar& bar);
  } cases[] = {
      {"plain drop-down",
       [](FakeBar& bar) {
         CExtBarButton* p = bar.Add(kIdFile);
         p->SetMenu(MakeDropMenu(46000), true, true);
         return p;
       }},
      {"auto-change drop-down",
       [](FakeBar& bar) {
         CExtBarButton* p = bar.Add(kIdBold);
         p->SetMenu(MakeDropMenu(46100), true, true);
         p->SetAutoChangeID(true);
         return p;
       }},
      {"colour button", [](FakeBar& bar) { return bar.Adopt(new CExtBarColorButton(&bar, kIdEdit)); }},
      {"chevron",
       [](FakeBar& bar) {
         CExtBarButton* pHidden = bar.Add(kIdOpen);
         auto* pChevron = static_cast<CExtBarContentExpandButton*>(bar.Adopt(new CExtBarContentExpandButton(&bar)));
         pChevron->HiddenButtons().push_back(pHidden);
         return static_cast<CExtBarButton*>(pChevron);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_bar.Buttons().clear();
    CExtBarButton* pButton = c.make(m_bar);
    m_bar.LayOutRow();
    bartest::PrepareCanceller canceller;
    ASSERT_TRUE(canceller.Hooked());
    pButton->OnTrackPopup(pButton->GetRect().CenterPoint(), false, true);
    DrainQueue();
    EXPECT_FALSE(IsMenuTracking());
    // One menu refused, deleted once.
    EXPECT_EQ("1: 1", canceller.Describe()) << canceller.Watched();
    EXPECT_EQ(-1, m_bar.GetTrackedIndex());
    EXPECT_FALSE(ExtToolbarGlobals::g_bMenuTracking);
  }
}

// A check box the tests put on a button: it records the questions the
// button asks it (the registered messages) and answers the put-to-popup
// one with m_nPutAnswer.
class CHostedCheckBox : public CButton {
 public:
  std::vector<std::string> m_asked;
  LRESULT m_nPutAnswer = 0;

 protected:
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override {
    if (nMessage == CExtToolControlBar::g_nMsgContinueTrackMenu) {
      m_asked.push_back("continue " + std::to_string(lParam));
      return 0;
    }
    if (nMessage == CExtControlBar::g_nMsgPutToPopupMenu) {
      m_asked.push_back("put");
      return m_nPutAnswer;
    }
    return CButton::WindowProc(nMessage, wParam, lParam);
  }
};

// A hosted control keeps its own size and stands centred on its button
// across the row; laid out vertically it hides (the button is drawn
// instead) unless it is to stay visible; it takes the button's check,
// third state and enabled state, and the button measures as the control.
TEST_F(BarButtonTest, AHostedControlStandsOnItsButtonAndFollowsItsState) {
  CHostedCheckBox* pCheck = new CHostedCheckBox;  // the button's from SetCtrl on
  ASSERT_TRUE(pCheck->Create("c", WS_CHILD | WS_VISIBLE | BS_3STATE, CRect(0, 0, 20, 14), &m_bar, 7));
  CExtBarButton* pButton = m_bar.Add(kIdOpen);
  pButton->SetCtrl(pCheck);
  const auto placed = [&] {
    CRect rc;
    pCheck->GetWindowRect(&rc);
    m_bar.ScreenToClient(&rc);
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + " " + std::to_string(rc.Width()) + "x" +
           std::to_string(rc.Height());
  };
  pButton->SetRect(CRect(10, 0, 60, 30));
  EXPECT_EQ("10,8 20x14", placed()) << "centred down the row";
  EXPECT_TRUE(pCheck->IsWindowVisible());
  {
    CClientDC dc(&m_bar);
    EXPECT_EQ(CSize(20, 22), pButton->MeasureSize(dc, CSize(23, 22), true)) << "at least the row's height";
  }
  pButton->SetVertical(true);
  pButton->SetRect(CRect(0, 40, 30, 90));
  EXPECT_FALSE(pCheck->IsWindowVisible()) << "laid out vertically the control hides";
  pButton->SetCtrlVisibleVertically(true);
  pButton->SetRect(CRect(0, 40, 30, 90));
  EXPECT_TRUE(pCheck->IsWindowVisible());
  EXPECT_EQ("5,40 20x14", placed()) << "centred across the column";
  struct State {
    UINT nStyle;
    LRESULT nCheck;
    bool bEnabled;
  } states[] = {{ExtTbbs::kChecked, BST_CHECKED, true},
                {ExtTbbs::kIndeterminate, BST_INDETERMINATE, true},
                {ExtTbbs::kDisabled, BST_UNCHECKED, false},
                {0, BST_UNCHECKED, true}};
  for (const State& st : states) {
    pButton->SetStyle(st.nStyle);
    EXPECT_EQ(st.nCheck, pCheck->SendMessage(BM_GETCHECK)) << std::hex << st.nStyle;
    EXPECT_EQ(st.bEnabled, pCheck->IsWindowEnabled() != FALSE) << std::hex << st.nStyle;
  }
  pButton->SetCtrl(nullptr);  // destroys and deletes the control
}

// The button asks its control first: to go on with a menu the bar tracks
// (with select-any as lParam) and to put itself into a popup menu, which
// the control may answer (then the button adds nothing of its own).
TEST_F(BarButtonTest, AHostedControlAnswersForItsButtonInMenus) {
  CHostedCheckBox* pCheck = new CHostedCheckBox;  // the button's from SetCtrl on
  ASSERT_TRUE(pCheck->Create("c", WS_CHILD | WS_VISIBLE | BS_3STATE, CRect(0, 0, 20, 14), &m_bar, 7));
  CExtBarButton* pButton = m_bar.Add(kIdFile);
  pButton->SetMenu(MakeDropMenu(46000), true, true);
  pButton->SetCtrl(pCheck);
  m_bar.LayOutRow();
  pButton->OnTrackPopup(pButton->GetRect().CenterPoint(), true, false);
  pButton->OnTrackPopup(pButton->GetRect().CenterPoint(), false, false);
  EXPECT_FALSE(IsMenuTracking()) << "the control tracks the menu itself";
  for (LRESULT nAnswer : {1, 0}) {
    pCheck->m_nPutAnswer = nAnswer;
    CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd;
    ASSERT_TRUE(pPopup->CreatePopupMenu(m_bar.Owner()));
    EXPECT_TRUE(pButton->PutToPopupMenu(pPopup)) << "answer " << nAnswer;
    EXPECT_EQ(nAnswer != 0 ? 0 : 1, pPopup->ItemGetCount()) << "answer " << nAnswer;
    delete pPopup;
  }
  EXPECT_EQ("continue 1, continue 0, put, put", Joined(pCheck->m_asked));
  pButton->SetCtrl(nullptr);
}

// In a palette-like menu (track flag 0x10000, the chevron's palette) the
// entries a toolbar's buttons put in are marked as coming from a toolbar
// (item flag 0x08): a drop-down's sub-menu and a plain command alike; in
// any other menu they are not.
TEST_F(BarButtonTest, PaletteEntriesAreMarkedAsComingFromAToolbar) {
  CExtBarButton* pFile = m_bar.Add(kIdFile);
  pFile->SetMenu(MakeDropMenu(47000), true, true);
  CExtBarButton* pOpen = m_bar.Add(kIdOpen);
  m_bar.LayOutRow();
  struct Case {
    UINT nFlags;
    bool bMarked;
  } cases[] = {{0x804, false}, {0x10804, true}};
  for (const Case& c : cases) {
    CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd;
    ASSERT_TRUE(pPopup->CreatePopupMenu(m_bar.Owner()));
    pPopup->SetTrackFlags(c.nFlags);
    ASSERT_TRUE(pFile->PutToPopupMenu(pPopup));
    ASSERT_TRUE(pOpen->PutToPopupMenu(pPopup));
    ASSERT_EQ(2, pPopup->ItemGetCount());
    const char* names[] = {"drop-down", "command"};
    for (int i = 0; i < 2; ++i) {
      const ExtMenuItemData* pEntry = pPopup->ItemGetInfo(i);
      ASSERT_NE(nullptr, pEntry);
      EXPECT_EQ(c.bMarked, (pEntry->m_nDisplayFlags & 0x08) != 0)
          << names[i] << " flags 0x" << std::hex << c.nFlags << " display 0x" << int(pEntry->m_nDisplayFlags);
    }
    EXPECT_TRUE(pPopup->ItemGetInfo(0)->IsPopup());
    delete pPopup;
  }
}

// SetRadio of the command update: the button shows checked (as a check
// box) or not, and the command item gets the radio state from it, not a
// check mark.
TEST_F(BarButtonTest, SetRadioChecksTheButtonAndGivesTheItemTheRadioState) {
  CExtBarButton* pOpen = m_bar.Add(kIdOpen);
  CExtCmdItem* pItem = pOpen->GetCmdItem();
  ASSERT_NE(nullptr, pItem);
  ExtBarButtonCmdUI ui(pOpen, 0, 1);
  ui.SetRadio(TRUE);
  EXPECT_EQ(DWORD(ExtTbbs::kCheckBox | ExtTbbs::kChecked), pOpen->GetStyle());
  EXPECT_TRUE(pItem->IsRadio());
  EXPECT_FALSE(pItem->IsChecked()) << "a radio button's item carries no check mark";
  ui.SetRadio(FALSE);
  EXPECT_EQ(DWORD(ExtTbbs::kCheckBox), pOpen->GetStyle());
  EXPECT_FALSE(pItem->IsRadio());
}

// Every state of a button in every look, as a picture for people to look
// at: normal, hover, pressed, checked, indeterminate, disabled, drop-down,
// drop-down open, split, a separator, and the chevron with nothing hidden,
// with hidden buttons, hovered and pressed.
TEST_F(BarButtonTest, GalleryOfStatesInEachLook) {
  struct State {
    const char* name;
    UINT nId;
    DWORD dwStyle;
    bool bHover, bMenu, bSeparated;
  } states[] = {
      {"normal", kIdOpen, 0, false, false, false},
      {"hover", kIdOpen, 0, true, false, false},
      {"pressed", kIdSave, ExtTbbs::kPressed, true, false, false},
      {"checked", kIdBold, ExtTbbs::kCheckBox | ExtTbbs::kChecked, false, false, false},
      {"indeterminate", kIdBold, ExtTbbs::kCheckBox | ExtTbbs::kIndeterminate, false, false, false},
      {"disabled", kIdSave, ExtTbbs::kDisabled, false, false, false},
      {"separator", 0, 0, false, false, false},
      {"drop-down", kIdFile, 0, false, true, false},
      {"drop-down hover", kIdFile, 0, true, true, false},
      {"open", kIdFile, ExtTbbs::kPressed, false, true, false},
      {"split", kIdEdit, 0, true, true, true},
      {"unchecked", kIdBold, ExtTbbs::kCheckBox, false, false, false},
  };
  for (const pmtest::Look& look : pmtest::kLooks) {
    pmtest::InstallLook(look);
    for (auto& p : m_bar.Buttons()) p.reset();
    m_bar.Buttons().clear();
    for (const State& s : states) {
      CExtBarButton* p = m_bar.Add(s.nId);
      if (s.bMenu) p->SetMenu(MakeDropMenu(43000), true, true);
      if (s.bSeparated) p->SetSeparatedDropDown(true);
      p->SetStyle(s.dwStyle | (s.nId == 0 ? ExtTbbs::kSeparator : 0));
      p->SetHover(s.bHover);
    }
    CExtBarButton* pHiddenOne = m_bar.Buttons()[0].get();
    for (int nChevron = 0; nChevron < 4; ++nChevron) {
      auto* pChevron = static_cast<CExtBarContentExpandButton*>(m_bar.Adopt(new CExtBarContentExpandButton(&m_bar)));
      if (nChevron > 0) pChevron->HiddenButtons().push_back(pHiddenOne);
      pChevron->SetHover(nChevron == 2);
      if (nChevron == 3) pChevron->SetStyle(ExtTbbs::kPressed);
    }
    m_bar.LayOutRow();
    const CRect rcLast = m_bar.Buttons().back()->GetRect();
    // The bar as long as its row: the looks keep a chevron's face inside
    // the bar's rounded end.
    m_bar.SetWindowPos(nullptr, 0, 0, rcLast.right + 4, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pmtest::DibCanvas canvas(rcLast.right + 4, 30);
    m_bar.PaintButtons(canvas.Dc());
    const std::string path = std::string("bar_buttons_") + look.name + ".png";
    EXPECT_TRUE(canvas.SavePng(path)) << path;
    // Pixels that differ between two buttons of the same size.
    auto differing = [&](size_t a, size_t b) {
      const CRect rcA = m_bar.Buttons()[a]->GetRect(), rcB = m_bar.Buttons()[b]->GetRect();
      int nDiff = 0;
      for (int y = rcA.top; y < rcA.bottom; ++y)
        for (int x = 0; x < rcA.Width(); ++x)
          if (canvas.Color(rcA.left + x, y) != canvas.Color(rcB.left + x, y)) ++nDiff;
      return nDiff;
    };
    // The hovered button differs from the plain one in every look, and the
    // third state from both the unchecked and the checked one.
    EXPECT_GT(differing(0, 1), 10) << look.name;
    const size_t nChecked = 3, nThird = 4, nUnchecked = 11;
    EXPECT_GT(differing(nThird, nUnchecked), 10) << look.name << ": the third state looks unchecked";
    EXPECT_GT(differing(nThird, nChecked), 10) << look.name << ": the third state looks checked";
  }
}

// A look that paints buttons its own way is asked first, with the DC, the
// button and 0; when it answers true, the bar button paints nothing of its
// own.
class CustomButtonsLook : public CExtPaintManagerXP {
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

TEST_F(BarButtonTest, ALookThatPaintsTheButtonItselfLeavesItsPaintingOut) {
  CExtBarButton* pOpen = m_bar.Add(kIdOpen);
  pOpen->SetHover(true);
  m_bar.LayOutRow();
  const CRect rc = pOpen->GetRect();
  ASSERT_FALSE(rc.IsRectEmpty());
  CustomButtonsLook* pLook = new CustomButtonsLook;
  InstallPaintManager(pLook);
  for (bool bTakes : {true, false}) {
    pLook->m_bTakes = bTakes;
    pLook->m_asked.clear();
    pmtest::DibCanvas canvas(rc.right + 2, 30, RGB(250, 250, 250));
    pOpen->PaintButton(canvas.Dc(), true);
    ASSERT_EQ(pLook->m_asked.size(), 1u);
    EXPECT_EQ(pLook->m_asked.front(), pOpen);
    EXPECT_EQ(pLook->m_lParam, 0);
    int nOther = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < rc.right + 2; ++x)
        if ((x >= 2 || y >= 2) && canvas.Color(x, y) != RGB(250, 250, 250)) ++nOther;
    if (bTakes) {
      EXPECT_EQ(canvas.Color(0, 0), RGB(1, 2, 3)) << "the look's own painting";
      EXPECT_EQ(nOther, 0) << "the button painted itself too";
    } else {
      EXPECT_GT(nOther, 0) << "the button paints itself when the look does not";
    }
  }
  pmtest::InstallLook(pmtest::kLooks[1]);
}

// A look that sizes the chevron of toolbars, or leaves it its own size.
class ChevronSizeLook : public CExtPaintManagerXP {
 public:
  bool GetToolbarExpandButtonSize(int& cx, int& cy) override {
    if (!m_bAnswers) return false;
    cx = 17;
    cy = 23;
    return true;
  }
  bool m_bAnswers = true;
};

// The chevron takes the look's size when the look gives one, in either
// direction of the bar; otherwise 11 pixels along the bar and the row's
// thickness across it.
TEST_F(BarButtonTest, TheChevronTakesItsSizeFromTheLookWhenTheLookGivesOne) {
  CExtBarContentExpandButton* pChevron =
      static_cast<CExtBarContentExpandButton*>(m_bar.Adopt(new CExtBarContentExpandButton(&m_bar)));
  ChevronSizeLook* pLook = new ChevronSizeLook;
  InstallPaintManager(pLook);
  const struct {
    const char* name;
    bool bAnswers, bHorizontal;
    CSize want;
  } cases[] = {
      {"the look answers, horizontal bar", true, true, CSize(17, 23)},
      {"the look answers, vertical bar", true, false, CSize(17, 23)},
      {"the look declines, horizontal bar", false, true, CSize(11, 26)},
      {"the look declines, vertical bar", false, false, CSize(30, 11)},
  };
  pmtest::DibCanvas canvas(40, 40);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pLook->m_bAnswers = c.bAnswers;
    const CSize size = pChevron->MeasureSize(canvas.Dc(), CSize(30, 26), c.bHorizontal);
    EXPECT_EQ(c.want.cx, size.cx);
    EXPECT_EQ(c.want.cy, size.cy);
    EXPECT_EQ(c.want.cx, pChevron->GetSize().cx) << "the size is not kept";
    EXPECT_EQ(c.want.cy, pChevron->GetSize().cy) << "the size is not kept";
  }
  pmtest::InstallLook(pmtest::kLooks[1]);
}

}  // namespace
