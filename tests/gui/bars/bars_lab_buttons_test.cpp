// The colour button and the chevron's menu in LAB, under Wine: a colour
// button's glyph follows SetColor at once (and is not rebuilt for the same
// colour); choosing a colour in its menu, or delivering its command, logs
// the frame's notification with the colour and the button's cookie; a
// disabled one opens nothing. A narrowed toolbar lists its hidden buttons
// in the chevron's menu with the frame's bars below them; a frame that
// answers event 12 suppresses the whole menu, one that answers event 13
// only the bars' sub-menu. A bar that asks for a palette-like chevron
// menu gets its hidden buttons as tool buttons in rows, and a colour
// button's entry in such a menu carries the palette mark, and a disabled
// one's entry is disabled; the looks that join an expand menu to its
// button leave the joining to the look. The chevron's tip comes through the
// resource manager; with nothing hidden it opens only the bars' menu.
// Pictures of the colour buttons in each look and of the palette menu.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "ExtBarColorButton.h"
#include "ExtCmdIcon.h"
#include "ExtCmdManager.h"
#include "ExtPmHolder.h"
#include "ExtPopupColorMenuWnd.h"
#include "ExtResourceManager.h"
#include "MenuTrackingState.h"
#include "bars_lab_waits.h"
#include "dib_canvas.h"
#include "lab_test_kit.h"
#include "pm_looks.h"
#include "png_file.h"
#include "screen_capture.h"
#include "window_tree.h"

namespace {

constexpr char kButtonsLogPath[] = "bars_lab_buttons.log";
constexpr UINT kCmdColourFirst = kLabCmdFill;  // three colour buttons, glyph kinds 0, 1 and 2

using barstest::PumpUntilIdle;
using barstest::WaitUntil;

std::string ReadLog() {
  std::ifstream in(kButtonsLogPath);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
bool LogHas(const std::string& line) { return ("\n" + ReadLog()).find("\n" + line + "\n") != std::string::npos; }

// The bars-menu offers that reach the frame on this thread (the frame is
// sent g_nMsgConstructPopupMenu), in order: "<type>:<extra>" with the
// extra named "chevron" when it is the given button, else its value.
class OfferRecorder {
 public:
  explicit OfferRecorder(const CExtBarButton* pChevron) : m_pChevron(pChevron) {
    s_pThis = this;
    m_hHook = ::SetWindowsHookEx(WH_CALLWNDPROC, Proc, NULL, ::GetCurrentThreadId());
  }
  ~OfferRecorder() {
    if (m_hHook != NULL) ::UnhookWindowsHookEx(m_hHook);
    s_pThis = nullptr;
  }
  bool Hooked() const { return m_hHook != NULL; }
  // Each offer once: the record is offered before and after it is filled.
  std::string Offers() const { return m_strOffers; }

 private:
  static LRESULT CALLBACK Proc(int nCode, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (nCode == HC_ACTION && s_pThis != nullptr && p->message == CExtControlBar::g_nMsgConstructPopupMenu) {
      const auto* pData = reinterpret_cast<const CExtControlBar::POPUP_MENU_EVENT_DATA*>(p->wParam);
      if ((pData->m_nFlags & CExtControlBar::POPUP_MENU_EVENT_DATA::kAfter) == 0) {
        const std::string strExtra = pData->m_lExtra == reinterpret_cast<LPARAM>(s_pThis->m_pChevron)
                                         ? std::string("chevron")
                                         : std::to_string(static_cast<long long>(pData->m_lExtra));
        s_pThis->m_strOffers += (s_pThis->m_strOffers.empty() ? "" : " ") +
                                std::to_string(pData->m_nEventType) + ":" + strExtra;
      }
    }
    return ::CallNextHookEx(NULL, nCode, wParam, lParam);
  }
  static OfferRecorder* s_pThis;
  const CExtBarButton* m_pChevron;
  HHOOK m_hHook = NULL;
  std::string m_strOffers;
};
OfferRecorder* OfferRecorder::s_pThis = nullptr;

class BarsLabButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pFrame = labtest::OpenLab(kButtonsLogPath, 1, CRect(20, 20, 820, 580), 1000);
    ASSERT_NE(nullptr, m_pFrame);
    m_pStandard = m_pFrame->LabToolbar(kLabStandard);
  }
  void TearDown() override {
    if (IsMenuTracking()) CancelMenuTracking();
    WaitUntil([] { return !IsMenuTracking(); }, 10000);
    labtest::CloseLab(m_pFrame, 500);
    std::remove(kButtonsLogPath);
  }
  // LAB's "Colours" bar, in a row of its own: all three buttons shown.
  void MakeColourBar() {
    m_pColours = m_pFrame->ShowColourBar();
    ASSERT_NE(nullptr, m_pColours);
    PumpUntilIdle(500);
    for (int i = 0; i < 3; ++i) {
      const CRect rc = m_pColours->GetButtonRect(i);
      ASSERT_TRUE(Colour(i)->IsVisible() && !rc.IsRectEmpty())
          << "colour button " << i << " hidden at " << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
    }
  }
  CExtBarColorButton* Colour(int n) { return static_cast<CExtBarColorButton*>(m_pColours->ToolbarGetButton(n)); }
  // The glyph of a colour command as the profile holds it, drawn at (0, 0).
  void DrawGlyph(UINT nCmdId, orvo::test::DibCanvas& canvas) {
    canvas.Fill(RGB(255, 255, 255));
    CExtCmdIcon* pIcon =
        CmdManagerFromHolder()->GetCommandIconPtr(CmdProfileNameForWindow(m_pColours->m_hWnd), nCmdId);
    ASSERT_NE(nullptr, pIcon);
    pIcon->Paint(CurrentPaintManager(), canvas.dc(), 0, 0, 16, 16);
  }
  static int CountOf(orvo::test::DibCanvas& canvas, COLORREF clr) {
    int n = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) n += canvas.Color(x, y) == clr ? 1 : 0;
    return n;
  }
  static void Click(CExtToolControlBar& bar, int nIndex) {
    const CPoint pt = bar.GetButtonRect(nIndex).CenterPoint();
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
  }
  static bool WaitMenu() {
    return WaitUntil([] { return IsMenuTracking() && ExtMenuTrackingState().GetInputLock() == nullptr; }, 20000);
  }
  static std::string Items(CExtPopupMenuWnd* pPopup) {
    std::string s;
    for (int i = 0; i < pPopup->ItemGetCount(); ++i) {
      const UINT nId = pPopup->ItemGetCmdID(i);
      s += std::string(s.empty() ? "" : ";") + (nId == 0 ? std::string("-") : std::string(LPCSTR(pPopup->ItemGetText(i))));
    }
    return s;
  }
  // Narrows the Standard bar so that its last buttons go into the chevron.
  void NarrowStandard() {
    CRect rc;
    m_pStandard->GetWindowRect(&rc);
    m_pStandard->SetWindowPos(nullptr, 0, 0, 130, rc.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpUntilIdle(500);
    ASSERT_FALSE(m_pStandard->GetChevron()->HiddenButtons().empty());
  }
  void OpenChevron() {
    m_pStandard->SetChevronBarsMenuOffered(true);
    Click(*m_pStandard, m_pStandard->GetButtonsCount() - 1);
  }

  CLabFrame* m_pFrame = nullptr;
  CExtToolControlBar* m_pStandard = nullptr;
  CExtToolControlBar* m_pColours = nullptr;
};

TEST_F(BarsLabButtonsTest, SetColorChangesTheGlyphAtOnce) {
  MakeColourBar();
  orvo::test::DibCanvas canvas(16, 16);
  ASSERT_TRUE(canvas.ok());
  struct Case {
    int nIndex;
    int nLeast;  // pixels of the colour at least: a square, a ring, a letter
  } cases[] = {{0, 200}, {1, 40}, {2, 6}};
  for (const Case& c : cases) {
    CExtBarColorButton* pButton = Colour(c.nIndex);
    ASSERT_NE(nullptr, pButton);
    const UINT nId = kCmdColourFirst + UINT(c.nIndex);
    DrawGlyph(nId, canvas);
    EXPECT_GE(CountOf(canvas, RGB(200, 0, 0)), c.nLeast) << "kind " << c.nIndex;
    const int nBuilds = pButton->GetGlyphBuildCount();
    pButton->SetColor(RGB(0, 0, 220), true);
    EXPECT_EQ(RGB(0, 0, 220), pButton->GetColor(true));
    EXPECT_EQ(nBuilds + 1, pButton->GetGlyphBuildCount());
    DrawGlyph(nId, canvas);
    // The letter's face may be missing from the prefix: a few pixels of
    // the colour make the letter.
    EXPECT_GE(CountOf(canvas, RGB(0, 0, 220)), c.nLeast) << "kind " << c.nIndex;
    EXPECT_EQ(0, CountOf(canvas, RGB(200, 0, 0))) << "kind " << c.nIndex;
    pButton->SetColor(RGB(0, 0, 220), true);
    EXPECT_EQ(nBuilds + 1, pButton->GetGlyphBuildCount()) << "the same colour built again";
    pButton->SetColor(RGB(1, 2, 3), false);
    EXPECT_EQ(RGB(1, 2, 3), pButton->GetColor(false));
    EXPECT_EQ(RGB(0, 0, 220), pButton->GetColor(true));
  }
}

TEST_F(BarsLabButtonsTest, ChoosingAColourLogsTheNotificationWithColourAndCookie) {
  MakeColourBar();
  Click(*m_pColours, 0);
  ASSERT_TRUE(WaitMenu());
  auto* pMenu = dynamic_cast<CExtPopupColorMenuWnd*>(ExtMenuTrackingState().GetTrackedMenu());
  ASSERT_NE(nullptr, pMenu);
  EXPECT_EQ(kLabColourCookie, pMenu->m_lParamCookie);
  EXPECT_EQ(RGB(200, 0, 0), pMenu->m_clrInitial);
  EXPECT_EQ(0, m_pColours->GetTrackedIndex());
  // Orange, the tenth cell, by the hooks as Windows calls them.
  const RECT rcCell = pMenu->GetCellRect(9);
  POINT pt{(rcCell.left + rcCell.right) / 2, (rcCell.top + rcCell.bottom) / 2};
  ::ClientToScreen(pMenu->GetSafeHwnd(), &pt);
  for (UINT nMsg : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}) {
    MOUSEHOOKSTRUCT info = {};
    info.pt = pt;
    info.hwnd = ::WindowFromPoint(pt);
    MenuHookProcMouse(HC_ACTION, nMsg, reinterpret_cast<LPARAM>(&info));
    PumpUntilIdle(100);
  }
  ASSERT_TRUE(WaitUntil([] { return LogHas("color-final 0x2068FF cookie 77"); }, 5000)) << ReadLog();
  ASSERT_TRUE(WaitUntil([] { return !IsMenuTracking(); }, 10000));
  // Delivering the command sends the selected colour as a final choice.
  Colour(1)->SetColor(RGB(10, 20, 30), true);
  Colour(1)->OnDeliverCommand();
  EXPECT_TRUE(LogHas("color-final 0x1E140A cookie 77")) << ReadLog();
  // A colour button that the frame's update disables opens nothing.
  m_pFrame->m_nColoursDisabled = 1u << 2;
  m_pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  ASSERT_TRUE(Colour(2)->IsDisabled());
  Click(*m_pColours, 2);
  PumpUntilIdle(500);
  EXPECT_FALSE(IsMenuTracking());
  EXPECT_TRUE(Colour(2)->IsDisabled());
}

TEST_F(BarsLabButtonsTest, ChevronListsHiddenButtonsAndTheFramesBars) {
  NarrowStandard();
  OfferRecorder offers(m_pStandard->GetChevron());
  ASSERT_TRUE(offers.Hooked());
  OpenChevron();
  ASSERT_TRUE(WaitMenu());
  // Each of the chevron's offers names the chevron as the button that
  // caused it: the whole menu, the bars' sub-menu, the bars in it.
  EXPECT_EQ("12:chevron 13:chevron 14:chevron", offers.Offers());
  CExtPopupMenuWnd* pPopup = ExtMenuTrackingState().GetTrackedMenu();
  ASSERT_NE(nullptr, pPopup);
  const std::string items = Items(pPopup);
  // The bars' sub-menu last, after a separator; its text is string 30009
  // of the program's resources, else "&Show/hide panels".
  EXPECT_NE('-', items[0]) << items;
  const int nSub = pPopup->ItemGetCount() - 1;
  ASSERT_GE(nSub, 1) << items;
  EXPECT_EQ(0u, pPopup->ItemGetCmdID(nSub - 1)) << items;
  CExtPopupMenuWnd* pSub = pPopup->ItemGetPopup(nSub);
  ASSERT_NE(nullptr, pSub);
  EXPECT_NE(std::string::npos, Items(pSub).find("Standard")) << Items(pSub);
  EXPECT_TRUE(LogHas("offer 12 before 0")) << ReadLog();
  EXPECT_TRUE(LogHas("offer 13 before " + std::to_string(nSub))) << ReadLog();
  EXPECT_TRUE(LogHas("offer 14 before 0")) << ReadLog();
  // A hidden plain command chosen there reaches the frame.
  UINT nId = 0;
  for (CExtBarButton* p : m_pStandard->GetChevron()->HiddenButtons())
    if (!p->IsSeparator() && p->GetMenu() == NULL && nId == 0) nId = p->GetCmdID(false);
  ASSERT_NE(0u, nId) << items;
  ASSERT_GE(pPopup->ItemFindPosForCmdID(nId), 0) << items;
  pPopup->EndTrackingWithCommand(nId, nullptr);
  char szLine[32];
  std::snprintf(szLine, sizeof(szLine), "command 0x%X", nId);
  const std::string strLine = szLine;
  EXPECT_TRUE(WaitUntil([&] { return LogHas(strLine); }, 5000)) << strLine << "\n" << ReadLog();
}

TEST_F(BarsLabButtonsTest, FrameAnsweringEvent12Or13SuppressesContent) {
  NarrowStandard();
  // Event 12 taken over: the frame filled nothing, so no menu opens.
  m_pFrame->m_nOfferAnswer = 1;
  m_pFrame->m_nOfferAnswerType = 12;
  OpenChevron();
  PumpUntilIdle(800);
  EXPECT_FALSE(IsMenuTracking());
  EXPECT_TRUE(LogHas("offer 12 after 0")) << ReadLog();
  EXPECT_EQ(std::string::npos, ReadLog().find("offer 13")) << ReadLog();
  // Event 13 taken over: the hidden buttons stay, the bars' sub-menu goes.
  m_pFrame->m_nOfferAnswerType = 13;
  OpenChevron();
  ASSERT_TRUE(WaitMenu());
  CExtPopupMenuWnd* pPopup = ExtMenuTrackingState().GetTrackedMenu();
  ASSERT_NE(nullptr, pPopup);
  const std::string items = Items(pPopup);
  EXPECT_EQ(std::string::npos, items.find("Show/hide")) << items;
  EXPECT_NE(std::string::npos, items.find("&Edit")) << items;
  EXPECT_NE('-', items.back()) << items;
  EXPECT_EQ(std::string::npos, ReadLog().find("offer 14")) << ReadLog();
}

// The chevron's tip is string 30045 of the user interface's language, as
// the resource manager finds it (here a manager that has it in the
// language it answers with).
class CChevronTipResources : public CExtResourceManager {
 public:
  bool LoadString(CString& sText, UINT nID, WORD* pLangOut, HINSTANCE* pInstOut) override {
    if (nID == 30045) {
      sText = "Wo sind die Schaltflaechen?";
      if (pLangOut != nullptr) *pLangOut = 1031;
      return true;
    }
    return CExtResourceManager::LoadString(sText, nID, pLangOut, pInstOut);
  }
};

TEST_F(BarsLabButtonsTest, ChevronTipComesThroughTheResourceManager) {
  InstallResourceManager(new CChevronTipResources);
  CExtBarContentExpandButton* pChevron = m_pStandard->GetChevron();
  ASSERT_NE(nullptr, pChevron);
  TOOLINFO ti = {};
  ti.cbSize = sizeof(ti);
  const INT_PTR nId = pChevron->HitTestToolTip(pChevron->GetRect().CenterPoint(), &ti);
  InstallResourceManager(nullptr);
  EXPECT_EQ(INT_PTR(0xE001), nId);
  ASSERT_NE(nullptr, ti.lpszText);
  ASSERT_NE(LPSTR_TEXTCALLBACKA, ti.lpszText);
  EXPECT_STREQ("Wo sind die Schaltflaechen?", ti.lpszText);
  std::free(ti.lpszText);
}

// The chevron's tip is a string of the library's, which the executable
// carries: it is looked up there also while the application has chosen
// another module for its own resources (here a manager that finds it only
// in the executable), and that module stays the application's.
class CExecutableTipResources : public CExtResourceManager {
 public:
  bool LoadString(CString& sText, UINT nID, WORD* pLangOut, HINSTANCE* pInstOut) override {
    if (nID == 30045 && AfxGetResourceHandle() == AfxGetInstanceHandle()) {
      sText = "The executable's tip";
      return true;
    }
    return CExtResourceManager::LoadString(sText, nID, pLangOut, pInstOut);
  }
};

TEST_F(BarsLabButtonsTest, ChevronTipIsTheExecutablesWhateverTheResourceModule) {
  CExtBarContentExpandButton* pChevron = m_pStandard->GetChevron();
  ASSERT_NE(nullptr, pChevron);
  const HINSTANCE hOther = ::GetModuleHandleA("ntdll.dll");
  ASSERT_NE(nullptr, hOther);
  InstallResourceManager(new CExecutableTipResources);
  const HINSTANCE hBefore = AfxGetResourceHandle();
  AfxSetResourceHandle(hOther);
  TOOLINFO ti = {};
  ti.cbSize = sizeof(ti);
  const INT_PTR nId = pChevron->HitTestToolTip(pChevron->GetRect().CenterPoint(), &ti);
  const HINSTANCE hAfter = AfxGetResourceHandle();
  AfxSetResourceHandle(hBefore);
  InstallResourceManager(nullptr);
  EXPECT_EQ(INT_PTR(0xE001), nId);
  EXPECT_EQ(hOther, hAfter) << "the application's module was not put back";
  ASSERT_NE(nullptr, ti.lpszText);
  ASSERT_NE(LPSTR_TEXTCALLBACKA, ti.lpszText);
  EXPECT_STREQ("The executable's tip", ti.lpszText);
  std::free(ti.lpszText);
}

// With nothing hidden the chevron opens nothing, unless the bar offers its
// bars menu there: then the menu holds the bars' sub-menu alone.
TEST_F(BarsLabButtonsTest, AChevronWithNothingHiddenOpensOnlyTheBarsMenu) {
  CExtBarContentExpandButton* pChevron = m_pStandard->GetChevron();
  ASSERT_NE(nullptr, pChevron);
  ASSERT_TRUE(pChevron->HiddenButtons().empty());
  const int nChevron = m_pStandard->GetButtonIndex(pChevron);
  m_pStandard->SetChevronBarsMenuOffered(false);
  Click(*m_pStandard, nChevron);
  PumpUntilIdle(500);
  EXPECT_FALSE(IsMenuTracking());
  EXPECT_FALSE(pChevron->IsPressed());
  m_pStandard->SetChevronBarsMenuOffered(true);
  Click(*m_pStandard, nChevron);
  ASSERT_TRUE(WaitMenu());
  CExtPopupMenuWnd* pPopup = ExtMenuTrackingState().GetTrackedMenu();
  ASSERT_NE(nullptr, pPopup);
  EXPECT_EQ(1, pPopup->ItemGetCount()) << Items(pPopup);
  EXPECT_NE(nullptr, pPopup->ItemGetPopup(0)) << Items(pPopup);
  m_pStandard->SetChevronBarsMenuOffered(false);
}

TEST_F(BarsLabButtonsTest, ChevronTipAsksWhereTheButtonsAre) {
  CExtBarContentExpandButton* pChevron = m_pStandard->GetChevron();
  ASSERT_NE(nullptr, pChevron);
  TOOLINFO ti = {};
  ti.cbSize = sizeof(ti);
  EXPECT_EQ(INT_PTR(0xE001), pChevron->HitTestToolTip(pChevron->GetRect().CenterPoint(), &ti));
  ASSERT_NE(nullptr, ti.lpszText);
  ASSERT_NE(LPSTR_TEXTCALLBACKA, ti.lpszText);
  EXPECT_STREQ("Where are buttons?", ti.lpszText);
  std::free(ti.lpszText);
}

TEST_F(BarsLabButtonsTest, PaletteChevronMenuShowsTheHiddenButtonsAsToolButtons) {
  NarrowStandard();
  struct Case {
    bool bPalette;
  } cases[] = {{true}, {false}};
  for (const Case& c : cases) {
    m_pStandard->SetChevronMenuPalette(c.bPalette);
    OpenChevron();
    ASSERT_TRUE(WaitMenu()) << "palette " << c.bPalette;
    CExtPopupMenuWnd* pPopup = ExtMenuTrackingState().GetTrackedMenu();
    ASSERT_NE(nullptr, pPopup);
    const std::string items = Items(pPopup);
    EXPECT_EQ(c.bPalette, (pPopup->GetTrackFlags() & 0x10000u) != 0)
        << "palette " << c.bPalette << " flags 0x" << std::hex << pPopup->GetTrackFlags();
    for (int i = 0; i < pPopup->ItemGetCount(); ++i)
      EXPECT_EQ(c.bPalette, pPopup->ItemIsToolButton(i)) << "palette " << c.bPalette << " item " << i << ": " << items;
    // Each hidden plain button is there by its command; in a palette with
    // the button's own text and the button's tip as the entry's own tip
    // (elsewhere the entry has none of its own: the menu's receiver answers
    // for the command).
    int nPlain = 0, nTips = 0;
    for (CExtBarButton* p : m_pStandard->GetChevron()->HiddenButtons()) {
      if (p->IsSeparator() || p->GetMenu() != NULL) continue;
      ++nPlain;
      const int nPos = pPopup->ItemFindPosForCmdID(p->GetCmdID(false));
      ASSERT_GE(nPos, 0) << "palette " << c.bPalette << " command " << p->GetCmdID(false) << ": " << items;
      const CExtCmdItem* pCmd =
          CmdManagerFromHolder()->GetCommand(CmdProfileNameForWindow(m_pStandard->m_hWnd), p->GetCmdID(true));
      ASSERT_NE(nullptr, pCmd);
      const std::string strEntryTip(LPCSTR(pPopup->ItemGetInfo(nPos)->m_strTip));
      if (c.bPalette) {
        EXPECT_EQ(std::string(LPCSTR(p->GetText())), std::string(LPCSTR(pPopup->ItemGetText(nPos))));
        EXPECT_EQ(std::string(LPCSTR(pCmd->m_sTipTool)), strEntryTip) << "command " << p->GetCmdID(false);
        nTips += pCmd->m_sTipTool.IsEmpty() ? 0 : 1;
      } else {
        EXPECT_EQ("", strEntryTip) << "command " << p->GetCmdID(false);
      }
    }
    EXPECT_GT(nPlain, 0) << items;
    if (c.bPalette) {
      EXPECT_GT(nTips, 0) << "no hidden button with a tip: " << items;
    }
    if (c.bPalette) {
      CRect rc;
      ::GetWindowRect(pPopup->GetSafeHwnd(), &rc);
      EXPECT_TRUE(orvo::test::WritePng("chevron_palette.png", orvo::test::CaptureScreen(rc)));
    }
    CancelMenuTracking();
    ASSERT_TRUE(WaitUntil([] { return !IsMenuTracking(); }, 10000));
  }
}

TEST_F(BarsLabButtonsTest, ColourEntryInAPaletteCarriesTheMark) {
  MakeColourBar();
  struct Case {
    UINT nFlags;
    bool bMarked;
  } cases[] = {{0x804, false}, {0x10804, true}};
  for (const Case& c : cases) {
    CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd;
    ASSERT_TRUE(pPopup->CreatePopupMenu(m_pFrame->m_hWnd));
    pPopup->SetTrackFlags(c.nFlags);
    EXPECT_TRUE(Colour(0)->PutToPopupMenu(pPopup));
    EXPECT_TRUE(pPopup->ItemIsEnabled(0)) << "flags 0x" << std::hex << c.nFlags;
    const ExtMenuItemData* pEntry = pPopup->ItemGetInfo(0);
    EXPECT_TRUE(pEntry != nullptr && pEntry->IsPopup()) << "flags 0x" << std::hex << c.nFlags;
    if (pEntry != nullptr) {
      EXPECT_EQ(c.bMarked, (pEntry->m_nDisplayFlags & 0x08) != 0)
          << "flags 0x" << std::hex << c.nFlags << " display 0x" << int(pEntry->m_nDisplayFlags);
    }
    delete pPopup;
  }
}

TEST_F(BarsLabButtonsTest, ChevronLeavesJoiningToTheLooksThatCombineExpandMenus) {
  CExtBarContentExpandButton* pChevron = m_pStandard->GetChevron();
  ASSERT_NE(nullptr, pChevron);
  const int nBase = m_pStandard->GetTrackAlignment();
  ASSERT_EQ(0, nBase & 0x10030) << nBase;
  struct Case {
    const char* look;
    bool bCombined;
  } cases[] = {{"classic", false}, {"xp", true}, {"office2003", false}, {"office2007", false}, {"office2007r1", false}};
  for (const Case& c : cases) {
    for (const pmtest::Look& look : pmtest::kLooks)
      if (std::string(look.name) == c.look) pmtest::InstallLook(look);
    for (bool bPalette : {false, true}) {
      m_pStandard->SetChevronMenuPalette(bPalette);
      const int nExpected = nBase | (c.bCombined ? 0x20 : 0) | (bPalette ? 0x10000 : 0);
      EXPECT_EQ(nExpected, pChevron->GetTrackAlignment()) << c.look << " palette " << bPalette;
    }
  }
}

// A disabled colour button's entry in the chevron's menu is there, but
// disabled.
TEST_F(BarsLabButtonsTest, ADisabledColourButtonsEntryIsDisabled) {
  MakeColourBar();
  m_pFrame->m_nColoursDisabled = 1u << 1;
  m_pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  ASSERT_TRUE(Colour(1)->IsDisabled());
  for (UINT nFlags : {0x804u, 0x10804u}) {
    CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd;
    ASSERT_TRUE(pPopup->CreatePopupMenu(m_pFrame->m_hWnd));
    pPopup->SetTrackFlags(nFlags);
    EXPECT_TRUE(Colour(1)->PutToPopupMenu(pPopup));
    ASSERT_EQ(1, pPopup->ItemGetCount());
    EXPECT_FALSE(pPopup->ItemIsEnabled(0)) << "flags 0x" << std::hex << nFlags;
    delete pPopup;
  }
  m_pFrame->m_nColoursDisabled = 0;
}

// The three colour buttons (square, ring, letter) in every look, two of
// them after SetColor: colourbutton_<look>.png. Each look must show every
// button's glyph in its colour and its drop-down arrow.
TEST_F(BarsLabButtonsTest, ColourButtonPicturesOfEachLook) {
  MakeColourBar();
  Colour(1)->SetColor(RGB(0, 128, 0), true);
  Colour(2)->SetColor(RGB(0, 0, 220), true);
  struct Glyph {
    int nIndex;
    COLORREF clr;
    int nLeast;  // pixels of the colour at least: a square, a ring, a letter's bar
  } glyphs[] = {{0, RGB(200, 0, 0), 200}, {1, RGB(0, 128, 0), 40}, {2, RGB(0, 0, 220), 6}};
  for (const pmtest::Look& look : pmtest::kLooks) {
    pmtest::InstallLook(look);
    m_pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpUntilIdle(500);
    CRect rc;
    m_pColours->GetWindowRect(&rc);
    rc.InflateRect(2, 2);
    const orvo::test::Image shot = orvo::test::CaptureScreen(rc);
    EXPECT_TRUE(orvo::test::WritePng(std::string("colourbutton_") + look.name + ".png", shot)) << look.name;
    for (const Glyph& g : glyphs) {
      CRect rcButton = m_pColours->GetButtonRect(g.nIndex);
      m_pColours->ClientToScreen(&rcButton);
      rcButton.OffsetRect(-rc.left, -rc.top);
      int nColour = 0, nArrow = 0;
      for (int y = rcButton.top; y < rcButton.bottom; ++y)
        for (int x = rcButton.left; x < rcButton.right; ++x) {
          const COLORREF clr = labtest::At(shot, x, y);
          nColour += clr == g.clr ? 1 : 0;
          // The arrow: dark pixels in the button's drop-down part.
          nArrow += x >= rcButton.right - 10 && labtest::Luma(clr) < 64 ? 1 : 0;
        }
      EXPECT_GE(nColour, g.nLeast) << look.name << ": button " << g.nIndex << " shows " << nColour << " pixels of "
                                   << labtest::Hex(g.clr);
      EXPECT_GE(nArrow, 4) << look.name << ": button " << g.nIndex << " shows no drop-down arrow";
    }
  }
}

}  // namespace
