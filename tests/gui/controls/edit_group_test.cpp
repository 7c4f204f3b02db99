// The themed edits and group boxes on real windows: the edit's frame covers
// its up-down buddy, changes while hovered and its timer stops after the
// pointer leaves (and when the edit is hidden); a borderless edit has no
// frame; the context menu by right click and Shift+F10, "Select All"
// selecting the text; read-only edits refuse the commands that change
// text; the group boxes in their five styles, with empty captions and a
// narrow box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "ExtEdit.h"
#include "ExtGroupBox.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"
#include "controls_dialog.h"
#include "controls_test_kit.h"
#include "dib_canvas.h"
#include "gdi_object_count.h"
#include "screen_capture.h"
#include "window_tree.h"

using orvo::test::CControlsDialog;
using orvo::test::GdiObjectCount;

namespace {

class CEditTestApp : public CWinApp {
 public:
  CEditTestApp() : CWinApp("EditGroupTest") {}
};
CEditTestApp theApp;

void PutTextOnClipboard(const char* pszText) {
  ASSERT_TRUE(::OpenClipboard(NULL));
  ::EmptyClipboard();
  const size_t cb = std::strlen(pszText) + 1;
  HGLOBAL hText = ::GlobalAlloc(GMEM_MOVEABLE, cb);
  std::memcpy(::GlobalLock(hText), pszText, cb);
  ::GlobalUnlock(hText);
  ::SetClipboardData(CF_TEXT, hText);
  ::CloseClipboard();
}

POINT Away(CControlsDialog& dlg) { return orvo::test::ClientPoint(dlg.m_hWnd, 5, 400); }

TEST(ExtEdit, FrameCoversTheUpDownAndFollowsTheHover) {
  std::string strWhat;
  RECT rcFrame{}, rcSpin{}, rcEdit{};
  orvo::test::RunModalScript([&](CControlsDialog& dlg) {
    CExtEdit& edit = dlg.m_edit;
    HWND hBuddy = NULL;
    strWhat += edit.CalcFrameRect(rcFrame, &hBuddy) ? "frame" : "no frame";
    strWhat += hBuddy == dlg.Item(IDC_CT_SPIN) ? " buddy" : " no buddy";
    ::GetWindowRect(dlg.Item(IDC_CT_SPIN), &rcSpin);
    ::GetWindowRect(edit.m_hWnd, &rcEdit);
    // The pictures leave out the up-down, which repaints itself when the
    // pointer passes.
    RECT rcShot = rcEdit;
    rcShot.right = std::min(rcShot.right, rcSpin.left);
    RECT rcFlat;
    strWhat += dlg.m_editFlat.CalcFrameRect(rcFlat, nullptr) ? " flat framed" : " flat plain";
    // The pointer may have been over the edit: its hover timer lets go.
    orvo::test::MoveMouseTo(Away(dlg));
    orvo::test::PumpUntil([&] { return !edit.IsHover() && !edit.IsHoverTimerRunning(); });
    orvo::test::PumpUntilQuiet();
    const orvo::test::Image before = orvo::test::CaptureScreen(rcShot);
    orvo::test::MoveMouseTo(orvo::test::CentreOf(edit.m_hWnd));
    strWhat += orvo::test::PumpUntil([&] { return edit.IsHover(); }) ? " hover" : " no hover";
    strWhat += edit.IsHoverTimerRunning() ? " ticking" : " still";
    orvo::test::PumpUntilQuiet();
    const orvo::test::Image hover = orvo::test::CaptureScreen(rcShot);
    strWhat += hover.pixels != before.pixels ? " changed" : " same";
    orvo::test::MoveMouseTo(Away(dlg));
    strWhat += orvo::test::PumpUntil([&] { return !edit.IsHover() && !edit.IsHoverTimerRunning(); })
                   ? " left stopped"
                   : " left ticking";
    orvo::test::PumpUntilQuiet();
    const orvo::test::Image after = orvo::test::CaptureScreen(rcShot);
    strWhat += after.pixels == before.pixels ? " restored" : " not restored";
    orvo::test::WritePng("edit_before.png", before);
    orvo::test::WritePng("edit_hover.png", hover);
    orvo::test::WritePng("edit_after.png", after);
    // Hidden while hovered: the timer stops with it.
    orvo::test::MoveMouseTo(orvo::test::CentreOf(edit.m_hWnd));
    orvo::test::PumpUntil([&] { return edit.IsHoverTimerRunning(); });
    edit.ShowWindow(SW_HIDE);
    strWhat += edit.IsHoverTimerRunning() ? " hidden ticking" : " hidden stopped";
    edit.ShowWindow(SW_SHOW);
    orvo::test::MoveMouseTo(Away(dlg));
  });
  EXPECT_EQ("frame buddy flat plain hover ticking changed left stopped restored hidden stopped", strWhat);
  // The frame spans the edit and the up-down on its right (3 pixels in).
  EXPECT_EQ(rcEdit.left + 3, rcFrame.left);
  EXPECT_EQ(rcSpin.right - 3, rcFrame.right);
  EXPECT_GT(rcSpin.left, rcEdit.left);
}

// An edit with scroll bars: the system's non-client painting (the scroll
// bars and the edge round them) comes first, the themed frame after it, so
// the frame's rings show where the edge would be. The screen is compared
// with the frame painted alone into a picture, on the left and top sides
// (the scroll bars take the others).
TEST(ExtEdit, ScrollBarsFirstThenTheFrameOverTheEdge) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))),
                            "edit host", WS_POPUP | WS_VISIBLE, 60, 60, 300, 200, nullptr, nullptr));
  CExtEdit edit;
  ASSERT_TRUE(edit.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "text",
                            WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE, CRect(20, 20, 220, 150),
                            &host, 100));
  ::SetFocus(host.m_hWnd);
  orvo::test::MoveMouseTo(POINT{5, 5});
  RECT rcFrame;
  ASSERT_TRUE(edit.CalcFrameRect(rcFrame, nullptr));
  ::RedrawWindow(edit.m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  orvo::test::PumpUntilQuiet();
  CRect rcWindow;
  edit.GetWindowRect(&rcWindow);
  const orvo::test::Image shot = orvo::test::CaptureScreen(rcWindow);
  orvo::test::WritePng("edit_scroll_bars.png", shot);
  orvo::test::DibCanvas alone(rcWindow.Width(), rcWindow.Height());
  alone.Fill(RGB(1, 2, 3));
  CRect rcFrameInWindow(rcFrame);
  rcFrameInWindow.OffsetRect(-rcWindow.left, -rcWindow.top);
  edit.PaintFrame(rcFrameInWindow, CDC::FromHandle(alone.dc()));
  alone.SavePng("edit_frame_alone.png");
  // Across the non-client band (3 pixels) on both sides: where the look
  // draws a ring the screen shows it.
  std::string strDiffer;
  int nRings = 0;
  for (int i = 0; i < 3; ++i) {
    const POINT pts[] = {{i, rcWindow.Height() / 2}, {rcWindow.Width() / 3, i}};
    for (const POINT& pt : pts) {
      const COLORREF clrShot = orvo::test::PixelAt(shot, pt.x, pt.y), clrAlone = alone.Color(pt.x, pt.y);
      if (clrAlone == RGB(1, 2, 3)) continue;
      ++nRings;
      if (clrShot != clrAlone) strDiffer += " differs at " + std::to_string(pt.x) + "," + std::to_string(pt.y);
    }
  }
  EXPECT_GE(nRings, 2);
  EXPECT_EQ("", strDiffer);
  edit.DestroyWindow();
  host.DestroyWindow();
}

// The colours an edit gives its parent through the reflected WM_CTLCOLOR*:
// window text on window for an enabled edit, the face for a read-only one,
// grey text on the face for a disabled one, the edit's own words when set;
// one solid brush of the background, made anew only when that changes.
// Other colour codes are the dialog's.
TEST(ExtEdit, ReflectedControlColours) {
  CControlsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_CONTROLS, nullptr));
  CExtPaintManager* pPM = CurrentPaintManager();
  HDC hDC = ::GetDC(dlg.m_hWnd);
  auto ask = [&](UINT message, CExtEdit& edit, COLORREF* pText, COLORREF* pBack) {
    ::SetTextColor(hDC, RGB(1, 1, 1));
    ::SetBkColor(hDC, RGB(2, 2, 2));
    const LRESULT lBrush =
        dlg.SendMessage(message, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(edit.m_hWnd));
    *pText = ::GetTextColor(hDC);
    *pBack = ::GetBkColor(hDC);
    return reinterpret_cast<HBRUSH>(lBrush);
  };
  auto brushColour = [](HBRUSH hBrush) {
    LOGBRUSH lb = {};
    return ::GetObjectA(hBrush, sizeof(lb), &lb) != 0 ? lb.lbColor : CLR_INVALID;
  };
  COLORREF clrText = 0, clrBack = 0;
  HBRUSH hBrush = ask(WM_CTLCOLOREDIT, dlg.m_edit, &clrText, &clrBack);
  EXPECT_EQ(pPM->GetColor(COLOR_WINDOWTEXT), clrText);
  EXPECT_EQ(pPM->GetColor(COLOR_WINDOW), clrBack);
  EXPECT_EQ(clrBack, brushColour(hBrush));
  EXPECT_EQ(hBrush, ask(WM_CTLCOLORSTATIC, dlg.m_edit, &clrText, &clrBack)) << "the same colour, the same brush";
  hBrush = ask(WM_CTLCOLORSTATIC, dlg.m_editReadOnly, &clrText, &clrBack);
  EXPECT_EQ(pPM->GetColor(COLOR_WINDOWTEXT), clrText);
  EXPECT_EQ(pPM->GetColor(COLOR_3DFACE), clrBack);
  EXPECT_EQ(clrBack, brushColour(hBrush));
  dlg.m_edit.EnableWindow(FALSE);
  hBrush = ask(WM_CTLCOLORSTATIC, dlg.m_edit, &clrText, &clrBack);
  EXPECT_EQ(pPM->GetColor(COLOR_GRAYTEXT), clrText);
  EXPECT_EQ(pPM->GetColor(COLOR_3DFACE), clrBack);
  EXPECT_EQ(clrBack, brushColour(hBrush)) << "the brush made anew in the new colour";
  dlg.m_edit.EnableWindow(TRUE);
  dlg.m_edit.m_clrText = RGB(200, 0, 0);
  dlg.m_edit.m_clrBackground = RGB(0, 0, 90);
  hBrush = ask(WM_CTLCOLOREDIT, dlg.m_edit, &clrText, &clrBack);
  EXPECT_EQ(RGB(200, 0, 0), clrText);
  EXPECT_EQ(RGB(0, 0, 90), clrBack);
  EXPECT_EQ(RGB(0, 0, 90), brushColour(hBrush));
  // The message-box code too, as the edit hears it reflected (the dialog
  // answers that code with its own face brush).
  LRESULT lResult = 0;
  ::SetTextColor(hDC, RGB(1, 1, 1));
  EXPECT_TRUE(dlg.m_edit.OnChildNotify(WM_CTLCOLORMSGBOX, reinterpret_cast<WPARAM>(hDC),
                                       reinterpret_cast<LPARAM>(dlg.m_edit.m_hWnd), &lResult));
  EXPECT_EQ(hBrush, reinterpret_cast<HBRUSH>(lResult));
  EXPECT_EQ(RGB(200, 0, 0), ::GetTextColor(hDC));
  // A button's colour code is not the edit's: its words stay unused.
  ask(WM_CTLCOLORBTN, dlg.m_edit, &clrText, &clrBack);
  EXPECT_NE(RGB(200, 0, 0), clrText);
  ::ReleaseDC(dlg.m_hWnd, hDC);
  dlg.DestroyWindow();
}

// The edit's tip: one tool over the edit with the text, wrapped at 250
// pixels only when the text holds a carriage return; no text, no tip.
TEST(ExtEdit, TooltipTextAndWidth) {
  CControlsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_CONTROLS, nullptr));
  CExtEdit& edit = dlg.m_editFlat;
  edit.SetTooltipText(nullptr);
  edit.SetTooltipText("");
  EXPECT_EQ(HWND(NULL), edit.GetToolTipCtrl().GetSafeHwnd()) << "a tip made for no text";
  edit.SetTooltipText("One line");
  CToolTipCtrl& tip = edit.GetToolTipCtrl();
  ASSERT_NE(HWND(NULL), tip.GetSafeHwnd());
  EXPECT_EQ(1, tip.GetToolCount());
  CString strText;
  tip.GetText(strText, &edit, 1);
  EXPECT_STREQ("One line", strText);
  EXPECT_EQ(-1, tip.GetMaxTipWidth());
  edit.SetTooltipText("Two\rlines");
  EXPECT_EQ(1, tip.GetToolCount());
  tip.GetText(strText, &edit, 1);
  EXPECT_STREQ("Two\rlines", strText);
  EXPECT_EQ(250, tip.GetMaxTipWidth());
  dlg.DestroyWindow();
}

// The context menu's rows as "id text" lines.
std::string MenuRows() {
  std::string s;
  for (const auto& w : orvo::test::ReadAllWindows(::GetCurrentProcessId()))
    if (w.visible && w.depth == 0 && (w.style & WS_POPUP) != 0) {
      auto* pPopup = dynamic_cast<CExtPopupMenuWnd*>(CWnd::FromHandlePermanent(w.hwnd));
      if (pPopup == nullptr) continue;
      for (int i = 0; i < pPopup->ItemGetCount(); ++i)
        s += (s.empty() ? "" : "|") + std::string(pPopup->ItemGetText(i)) +
             (pPopup->ItemIsEnabled(i) ? "" : "(off)");
    }
  return s;
}

// While a context menu is tracked (modally, inside the edit's message), a
// thread timer notes its rows and types the keys given for it, one key a
// tick (the menu takes one key per 20 ms at most).
std::vector<std::string> g_menuRows;
std::vector<std::vector<WORD>> g_menuKeys;
size_t g_nNextKey = 0;
HWND g_hAnsweredMenu = NULL;

void CALLBACK AnswerMenu(HWND, UINT, UINT_PTR, DWORD) {
  const CExtPopupMenuWnd* pMenu = ExtMenuTrackingState().GetTrackedMenu();
  if (!IsMenuTracking() || pMenu == nullptr || pMenu->GetSafeHwnd() == NULL || g_menuKeys.empty()) return;
  if (pMenu->GetSafeHwnd() != g_hAnsweredMenu) {
    if (g_menuRows.size() >= 2) return;
    g_hAnsweredMenu = pMenu->GetSafeHwnd();
    g_menuRows.push_back(MenuRows());
    g_nNextKey = 0;
  }
  const std::vector<WORD>& keys = g_menuKeys[g_menuRows.size() - 1];
  if (g_nNextKey < keys.size() && orvo::test::SendKeySpaced(keys[g_nNextKey])) ++g_nNextKey;
}

TEST(ExtEdit, ContextMenuByMouseAndKeyboardAndSelectAll) {
  std::string strWhat;
  g_menuRows.clear();
  g_nNextKey = 0;
  g_hAnsweredMenu = NULL;
  g_menuKeys = {{VK_ESCAPE}, {VK_DOWN, VK_DOWN, VK_RETURN}};
  PutTextOnClipboard("paste");
  const UINT_PTR nTimer = ::SetTimer(NULL, 0, 100, AnswerMenu);
  orvo::test::RunModalScript([&](CControlsDialog& dlg) {
    CExtEdit& edit = dlg.m_edit;
    edit.SetWindowText("some text");
    edit.SetSel(0, 0);
    // Right click: the menu at the pointer.
    orvo::test::MoveMouseTo(orvo::test::CentreOf(edit.m_hWnd));
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    ::SendInput(2, in, sizeof(INPUT));
    orvo::test::PumpUntil([] { return g_menuRows.size() >= 1 && !IsMenuTracking(); });
    // From the keyboard (what Shift+F10 and the menu key make: a point
    // of -1, -1): the menu at the edit's centre; Select All chosen by keys.
    edit.PostMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit.m_hWnd), MAKELPARAM(-1, -1));
    orvo::test::PumpUntil([&] { return HIWORD(edit.GetSel()) == 9; });
    strWhat = std::to_string(LOWORD(edit.GetSel())) + "-" + std::to_string(HIWORD(edit.GetSel()));
  });
  ::KillTimer(NULL, nTimer);
  ASSERT_EQ(2u, g_menuRows.size());
  // Texts from the command profile (the string resources where they have
  // one, "Erase" for Clear), without their access-key marks; separators
  // are empty rows.
  EXPECT_EQ("Undo(off)|(off)|Cut(off)|Copy(off)|Paste|Erase(off)|(off)|Select All", g_menuRows[0]);
  EXPECT_EQ(g_menuRows[0], g_menuRows[1]);
  EXPECT_EQ("0-9", strWhat);
}

TEST(ExtEdit, ReadOnlyRefusesWhatChangesTheText) {
  CControlsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_CONTROLS, nullptr));
  CExtEdit& edit = dlg.m_editReadOnly;
  edit.SetWindowText("fixed text");
  edit.SetSel(0, 5);
  PutTextOnClipboard("paste");
  struct {
    UINT nCmd;
    bool bEnabled;
  } const cases[] = {
      {ExtEditCommandLogic::kUndo, false}, {ExtEditCommandLogic::kCut, false},
      {ExtEditCommandLogic::kPaste, false}, {ExtEditCommandLogic::kClear, false},
      {ExtEditCommandLogic::kCopy, true},  {ExtEditCommandLogic::kSelectAll, true},
  };
  for (const auto& c : cases) {
    CCmdUI ui;
    ui.m_nID = c.nCmd;
    ui.m_bEnableChanged = FALSE;
    ui.m_pOther = &edit;
    struct Probe : CCmdUI {
      bool bOn = true;
      void Enable(BOOL b) override { bOn = b != FALSE; }
    } probe;
    probe.m_nID = c.nCmd;
    EXPECT_TRUE(edit.OnCmdMsg(c.nCmd, static_cast<int>(CN_UPDATE_COMMAND_UI), &probe, nullptr));
    EXPECT_EQ(c.bEnabled, probe.bOn) << std::hex << c.nCmd;
  }
  // Routed to it anyway, the refused commands change nothing.
  for (UINT nCmd : {ExtEditCommandLogic::kCut, ExtEditCommandLogic::kPaste, ExtEditCommandLogic::kClear,
                    ExtEditCommandLogic::kUndo})
    EXPECT_TRUE(edit.OnCmdMsg(nCmd, CN_COMMAND, nullptr, nullptr));
  CString strText;
  edit.GetWindowText(strText);
  EXPECT_STREQ("fixed text", strText);
  dlg.DestroyWindow();
}

// The margin round a box painted into a canvas, and the colour it is
// filled with first (one that no look paints).
constexpr int kMargin = 20;
constexpr COLORREF kMark = RGB(1, 254, 3);

// "inside" when the canvas shows paint within `rcBox` and its mark
// everywhere outside it; else the first pixel outside that was painted, or
// "nothing drawn".
std::string WhereDrawn(orvo::test::DibCanvas& canvas, const RECT& rcBox) {
  bool bDrawn = false;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const COLORREF clr = canvas.Color(x, y);
      const bool bInside = x >= rcBox.left && x < rcBox.right && y >= rcBox.top && y < rcBox.bottom;
      if (bInside) {
        bDrawn = bDrawn || clr != kMark;
      } else if (clr != kMark) {
        char szAt[64];
        std::snprintf(szAt, sizeof szAt, "outside at (%d, %d) 0x%06lX", x - static_cast<int>(rcBox.left),
                      y - static_cast<int>(rcBox.top), static_cast<unsigned long>(clr));
        return szAt;
      }
    }
  }
  return bDrawn ? "inside" : "nothing drawn";
}

TEST(ExtGroupBox, StylesCaptionsAndANarrowBox) {
  std::string strWhat;
  orvo::test::RunModalScript([&](CControlsDialog& dlg) {
    RECT rc;
    ::GetWindowRect(dlg.m_hWnd, &rc);
    orvo::test::WritePng("group_boxes.png", orvo::test::CaptureScreen(rc));
    // Exact pixels of each style into a DIB.
    CExtPaintManager* pPM = CurrentPaintManager();
    const COLORREF clrShadow = pPM->GetColor(COLOR_BTNSHADOW), clrWindow = pPM->GetColor(COLOR_WINDOW);
    auto paint = [&](CExtGroupBox& box, orvo::test::DibCanvas& canvas) {
      box.PaintAll(*CDC::FromHandle(canvas.dc()));
    };
    CExtGroupBox& single = dlg.m_group3;
    RECT rcBox;
    single.GetClientRect(&rcBox);
    orvo::test::DibCanvas canvas(rcBox.right, rcBox.bottom);
    paint(single, canvas);
    canvas.SavePng("group_single.png");
    // Single line: the bottom edge in shadow, the top one half the text
    // height down, cut by the caption.
    strWhat += canvas.Color(rcBox.right / 2, rcBox.bottom - 1) == clrShadow ? "bottom " : "no bottom ";
    strWhat += canvas.Color(rcBox.right - 3, 6) == clrShadow ? "top " : "no top ";
    strWhat += canvas.Color(12, 6) != clrShadow ? "cut " : "not cut ";
    // Empty caption: the top line 6 pixels down, not cut.
    orvo::test::DibCanvas empty(rcBox.right, rcBox.bottom);
    dlg.m_groupEmpty.SetStyle(CExtGroupBox::kStyleSingleLine);
    paint(dlg.m_groupEmpty, empty);
    strWhat += empty.Color(12, 6) == clrShadow && empty.Color(12, 5) != clrShadow ? "empty6 " : "empty? ";
    // Style 4: a band across the top, drawn with no text too.
    orvo::test::DibCanvas band(rcBox.right, rcBox.bottom);
    paint(dlg.m_group4Empty, band);
    strWhat += band.Color(rcBox.right / 2, 9) == clrShadow ? "band " : "no band ";
    orvo::test::DibCanvas banded(rcBox.right, rcBox.bottom);
    paint(dlg.m_group4, banded);
    int nText = 0;
    for (int x = 0; x < rcBox.right; ++x) nText += banded.Color(x, 9) == clrWindow ? 1 : 0;
    strWhat += nText > 0 ? "band text " : "no band text ";
    // Etched: shadow outside, window colour inside.
    orvo::test::DibCanvas etched(rcBox.right, rcBox.bottom);
    paint(dlg.m_group1, etched);
    strWhat += etched.Color(rcBox.right / 2, rcBox.bottom - 2) == clrShadow &&
                       etched.Color(rcBox.right / 2, rcBox.bottom - 1) == clrWindow
                   ? "etched"
                   : "not etched";
    // A box narrower than its caption: nothing drawn outside it. The box
    // sits in a canvas with a margin of a mark colour all round; the
    // margin keeps its mark and the box itself is drawn.
    const RECT rcNarrow{kMargin, kMargin, kMargin + 14, kMargin + 30};
    dlg.m_group2.SetWindowPos(nullptr, 0, 0, 14, 30, SWP_NOMOVE | SWP_NOZORDER);
    orvo::test::DibCanvas narrow(14 + 2 * kMargin, 30 + 2 * kMargin);
    narrow.Fill(kMark);
    ::SetViewportOrgEx(narrow.dc(), kMargin, kMargin, nullptr);
    paint(dlg.m_group2, narrow);
    narrow.SavePng("group_narrow.png");
    strWhat += " " + WhereDrawn(narrow, rcNarrow);
  });
  EXPECT_EQ("bottom top cut empty6 band band text etched inside", strWhat);
}

// A look whose group-box frame fills its rectangle with one colour.
class CFrameMarkLook : public CExtPaintManagerXP {
 public:
  bool PaintGroupBoxFrame(CDC& dc, const RECT& rc, CObject*, LPARAM) override {
    dc.FillSolidRect(&rc, RGB(7, 77, 177));
    return true;
  }
};

// Style 0 is the look's group-box frame, below the caption's middle; style 2
// (the program's tabs) a hollow rounded rectangle in button shadow: straight
// edges, corners cut round, the inside left as the background.
TEST(ExtGroupBox, ThemedAndRoundedFrames) {
  CControlsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_CONTROLS, nullptr));
  ASSERT_TRUE(InstallPaintManager(new CFrameMarkLook));
  CExtPaintManager* pPM = CurrentPaintManager();
  const COLORREF clrShadow = pPM->GetColor(COLOR_BTNSHADOW), clrFace = pPM->GetColor(kExtClr3dFaceOut);
  RECT rcBox;
  dlg.m_group0.GetClientRect(&rcBox);
  const int w = rcBox.right, h = rcBox.bottom;
  orvo::test::DibCanvas themed(w, h), rounded(w, h);
  dlg.m_group0.SetStyle(CExtGroupBox::kStyleThemed);
  dlg.m_group0.PaintAll(*CDC::FromHandle(themed.dc()));
  dlg.m_group0.SetStyle(CExtGroupBox::kStyleRounded);
  dlg.m_group0.PaintAll(*CDC::FromHandle(rounded.dc()));
  themed.SavePng("group_style0_marked.png");
  rounded.SavePng("group_style2.png");
  // Style 0: the look's frame from half the caption's height down, the
  // caption's box left out.
  EXPECT_EQ(RGB(7, 77, 177), themed.Color(w / 2, h - 1));
  EXPECT_EQ(RGB(7, 77, 177), themed.Color(w - 2, h / 2));
  EXPECT_NE(RGB(7, 77, 177), themed.Color(w / 2, 0)) << "the frame starts at the top";
  EXPECT_NE(RGB(7, 77, 177), themed.Color(14, 6)) << "the caption is cut out of the frame";
  // Style 2: none of the look's frame.
  int nMarked = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) nMarked += rounded.Color(x, y) == RGB(7, 77, 177) ? 1 : 0;
  EXPECT_EQ(0, nMarked);
  EXPECT_EQ(clrShadow, rounded.Color(w / 2, h - 1)) << "bottom edge";
  EXPECT_EQ(clrShadow, rounded.Color(0, h / 2)) << "left edge";
  EXPECT_EQ(clrShadow, rounded.Color(w - 1, h / 2)) << "right edge";
  EXPECT_EQ(clrFace, rounded.Color(0, h - 1)) << "bottom-left corner is round";
  EXPECT_EQ(clrFace, rounded.Color(w - 1, h - 1)) << "bottom-right corner is round";
  EXPECT_EQ(clrFace, rounded.Color(w / 2, h / 2)) << "hollow";
  EXPECT_EQ(clrFace, rounded.Color(1, h / 2)) << "a one-pixel pen";
  InstallPaintManager(new CExtPaintManagerXP);
  dlg.DestroyWindow();
}

TEST(ExtGroupBox, PaintsLeaveNoObjects) {
  ASSERT_TRUE(GdiObjectCount::Install());
  CControlsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_CONTROLS, nullptr));
  orvo::test::DibCanvas canvas(160, 60);
  CDC* pDC = CDC::FromHandle(canvas.dc());
  CExtGroupBox* boxes[] = {&dlg.m_group0, &dlg.m_group1, &dlg.m_group2, &dlg.m_group3, &dlg.m_group4};
  for (CExtGroupBox* pBox : boxes) pBox->PaintAll(*pDC);
  const auto before = GdiObjectCount::Take();
  for (int i = 0; i < 2000; ++i) boxes[i % 5]->PaintAll(*pDC);
  EXPECT_EQ(before, GdiObjectCount::Take()) << GdiObjectCount::Describe(before);
  dlg.DestroyWindow();
}

}  // namespace
