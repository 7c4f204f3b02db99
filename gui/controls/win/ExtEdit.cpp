/*
 * Themes a standard edit control: it sets the text and background colours, draws the border and
 * serves the edit commands. The base class answers command messages, builds the context menu,
 * keeps a tooltip and returns the brush for reflected colour messages. The derived class adds the
 * frame: mouse, focus and hide messages lead to RedrawFrame, which forces a WM_NCPAINT, and
 * OnNcPaint paints from the state at that moment. An up-down control attached to the edit gets its
 * part of the same frame painted through its own window DC.
 */
#include "ExtEdit.h"

#include <algorithm>
#include <new>

#include "ExtCmdManager.h"
#include "ExtControlOnToolBar.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"
#include "ExtResourceManager.h"

IMPLEMENT_DYNCREATE(CExtEditBase, CEdit)
IMPLEMENT_DYNCREATE(CExtEdit, CExtEditBase)

namespace {

typedef ExtEditCommandLogic Commands;

// The context menu's rows (0: a separator) and their default texts.
const struct {
  UINT nCmdId;
  // Null for separators, which ShowContextMenu handles before it reads this field.
  const char* pszText;
} kMenuRows[] = {
    {Commands::kUndo, "&Undo"}, {0, nullptr},          {Commands::kCut, "Cu&t"},
    {Commands::kCopy, "&Copy"}, {Commands::kPaste, "&Paste"}, {Commands::kClear, "Cl&ear"},
    {0, nullptr},               {Commands::kSelectAll, "Select &All"},
};

// A command's menu text from the string resource: tabs become spaces,
// carriage returns go, the part after a line feed is the menu's.
CString MenuTextFromResource(UINT nCmdId) {
  CString strText;
  CExtResourceManager* pRes = ResourceManagerFromHolder();
  if (pRes == nullptr || !pRes->LoadString(strText, nCmdId)) return CString();
  strText.Replace('\t', ' ');
  strText.Remove('\r');
  // Trimming before the search drops a trailing line feed, so "Copy\n" gives "Copy" and not an
  // empty text. "Undo typing\n&Undo" gives "&Undo".
  strText.Trim();
  const int nLineFeed = strText.Find('\n');
  if (nLineFeed >= 0) {
    strText = strText.Mid(nLineFeed + 1);
    strText.Trim();
  }
  return strText;
}

// A window DC released, and its clipping reset, on every way out.
class WindowDc {
 public:
  // The DC covers the whole window with its origin at the window's top left corner, so callers
  // shift screen rectangles by that corner. Get() is NULL if the DC could not be had.
  explicit WindowDc(HWND hWnd) : m_hWnd(hWnd), m_hDC(::GetWindowDC(hWnd)) {}
  ~WindowDc() {
    if (m_hDC == NULL) return;
    ::SelectClipRgn(m_hDC, NULL);
    ::ReleaseDC(m_hWnd, m_hDC);
  }
  // A copy would release the same DC twice.
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC Get() const { return m_hDC; }

 private:
  HWND m_hWnd;
  HDC m_hDC;
};

bool IsUpDownClass(HWND hWnd) {
  // The class name sought has 15 characters, so a longer name cut to fit the buffer still differs
  // from it. If the call fails, the zeroed buffer compares as unequal.
  char szClass[18] = {0};  // up to 17 characters
  ::GetClassNameA(hWnd, szClass, sizeof(szClass));
  return lstrcmpiA(szClass, "msctls_updown32") == 0;
}

}  // namespace

// CExtEditBase -----------------------------------------------------------------------

CExtEditBase::CExtEditBase() {
  EnableToolTips(TRUE);
  RegisterBridge();
}

// The tip is a window of its own, so it is destroyed here if it was ever created.
CExtEditBase::~CExtEditBase() {
  UnregisterBridge();
  if (m_wndToolTip.GetSafeHwnd() != NULL) m_wndToolTip.DestroyWindow();
}

void CExtEditBase::RegisterBridge() { g_PaintManager.InstallBridge(this); }
void CExtEditBase::UnregisterBridge() { g_PaintManager.UninstallBridge(this); }
HWND CExtEditBase::GetBridgeWindow() const { return m_hWnd; }
CExtPaintManager* CExtEditBase::GetBridgePaintManager() const { return CurrentPaintManager(); }

bool CExtEditBase::IsButtonEnabled() const { return m_hWnd != NULL && ::IsWindowEnabled(m_hWnd) != FALSE; }

int CExtEditBase::GetMultiLineTipWidth() const { return 250; }

// Creates the tip window on first need. It fails while the edit has no window, so callers must
// check the result before they use the tip.
bool CExtEditBase::EnsureToolTipCtrl() {
  if (m_wndToolTip.GetSafeHwnd() != NULL) return true;
  return m_hWnd != NULL && m_wndToolTip.Create(this) != FALSE;
}

void CExtEditBase::SetTooltipText(LPCTSTR lpszText, BOOL bActivate) {
  if (lpszText == nullptr || *lpszText == '\0' || !EnsureToolTipCtrl()) return;
  // The first call adds the single tool, with id 1; later calls find it and just replace its text.
  if (m_wndToolTip.GetToolCount() == 0) {
    CRect rc;
    GetClientRect(&rc);
    m_wndToolTip.AddTool(this, lpszText, &rc, 1);
  }
  m_wndToolTip.UpdateTipText(lpszText, this, 1);
  // A tip control breaks lines only when it has a maximum width, so text with a carriage return
  // gets one; -1 leaves other text on one line.
  m_wndToolTip.SetMaxTipWidth(CString(lpszText).Find('\r') >= 0 ? GetMultiLineTipWidth() : -1);
  m_wndToolTip.Activate(bActivate);
}

// Has no effect until SetTooltipText has added the tool.
void CExtEditBase::EnableTooltip(bool bEnable) {
  if (m_wndToolTip.GetSafeHwnd() != NULL && m_wndToolTip.GetToolCount() > 0) m_wndToolTip.Activate(bEnable);
}

ExtEditCommandLogic::Facts CExtEditBase::CommandFacts() const {
  ExtEditCommandLogic::Facts facts{};
  // Without a window the facts stay zeroed, since there is nothing to ask.
  if (m_hWnd == NULL) return facts;
  facts.bReadOnly = (GetStyle() & ES_READONLY) != 0;
  facts.bCanUndo = SendMessage(EM_CANUNDO) != 0;
  facts.bClipboardHasText = ::IsClipboardFormatAvailable(CF_TEXT) != FALSE;
  DWORD dwStart = 0, dwEnd = 0;
  // The positions are taken through the pointers because the message's return value packs each
  // into 16 bits, too few for long texts.
  SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
  facts.nSelStart = static_cast<int>(dwStart);
  facts.nSelEnd = static_cast<int>(dwEnd);
  facts.nTextLength = GetWindowTextLength();
  return facts;
}

// Edit commands are answered here for both the update and the click, from the same CommandFacts,
// so an item's look and its effect agree. Other ids, other notification codes and edits without
// kOptionEditCommands go to CEdit. TRUE ends the routing, even for a refused command.
BOOL CExtEditBase::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if ((m_nOptions & kOptionEditCommands) == 0 || !Commands::IsEditCommand(nID) || m_hWnd == NULL)
    return CEdit::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  const bool bEnabled = Commands::IsEnabled(nID, CommandFacts());
  if (static_cast<UINT>(nCode) == CN_UPDATE_COMMAND_UI) {
    if (pExtra != nullptr) static_cast<CCmdUI*>(pExtra)->Enable(bEnabled);
    return TRUE;
  }
  if (nCode != CN_COMMAND) return CEdit::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  if (pHandlerInfo != nullptr) return TRUE;  // only asked whether it is handled
  // A command that its update disables is refused here too.
  if (!bEnabled) return TRUE;
  switch (nID) {
    case Commands::kUndo: SendMessage(EM_UNDO); break;
    case Commands::kCut: SendMessage(WM_CUT); break;
    case Commands::kCopy: SendMessage(WM_COPY); break;
    case Commands::kPaste: SendMessage(WM_PASTE); break;
    case Commands::kClear: SendMessage(WM_CLEAR); break;
    case Commands::kSelectAll:
      // 0 and -1 select the whole text; the second message then scrolls the caret into view.
      SendMessage(EM_SETSEL, 0, -1);
      SendMessage(EM_SCROLLCARET);
      break;
  }
  return TRUE;
}

INT_PTR CExtEditBase::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
  // On a toolbar the bar's tip for this place becomes the edit's own.
  if (!ExtTakeToolBarTip(this, m_wndToolTip.GetSafeHwnd(), point)) return CEdit::OnToolHitTest(point, pTI);
  // -1 reports no tool, so the framework shows no second tip beside the edit's own.
  return -1;
}

BOOL CExtEditBase::PreTranslateMessage(MSG* pMsg) {
  // The tip control learns of mouse moves only through these relayed messages. They are held back
  // while a menu is tracking, so that no tip comes up then.
  if (!IsMenuTracking() && EnsureToolTipCtrl()) m_wndToolTip.RelayEvent(pMsg);
  return CEdit::PreTranslateMessage(pMsg);
}

COLORREF CExtEditBase::BackgroundColor() const {
  // The edit's own colour wins even when it is read-only or disabled; otherwise those two states
  // take the face colour. PaintBuddyFrame fills with the same colour, so the up-down's border
  // matches the edit.
  if (m_clrBackground != COLORREF(-1)) return m_clrBackground;
  const bool bFace = (GetStyle() & ES_READONLY) != 0 || !IsButtonEnabled();
  return CurrentPaintManager()->GetColor(bFace ? COLOR_3DFACE : COLOR_WINDOW, const_cast<CExtEditBase*>(this));
}

HBRUSH CExtEditBase::CtlColor(HDC hDC) {
  CExtPaintManager* pPM = CurrentPaintManager();
  const COLORREF clrText =
      m_clrText != COLORREF(-1) ? m_clrText : pPM->GetColor(IsButtonEnabled() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT, this);
  const COLORREF clrBack = BackgroundColor();
  ::SetBkColor(hDC, clrBack);
  ::SetTextColor(hDC, clrText);
  // The brush is kept as a member because the system paints with it after this call returns. It is
  // made again only when the colour changes or no brush exists yet.
  if (m_clrBrush != clrBack || m_brushBackground.GetSafeHandle() == NULL) {
    m_brushBackground.DeleteObject();
    m_brushBackground.CreateSolidBrush(clrBack);
    m_clrBrush = clrBack;
  }
  return static_cast<HBRUSH>(m_brushBackground.GetSafeHandle());
}

BOOL CExtEditBase::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // The parent's colour requests come back here by MFC's reflection. A read-only or disabled edit
  // asks with WM_CTLCOLORSTATIC, so that message must be handled too. TRUE keeps the parent's
  // default from replacing the brush.
  if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORMSGBOX || message == WM_CTLCOLORSTATIC) {
    if (pResult != nullptr) *pResult = reinterpret_cast<LRESULT>(CtlColor(reinterpret_cast<HDC>(wParam)));
    return TRUE;
  }
  return CEdit::OnChildNotify(message, wParam, lParam, pResult);
}

// Returns true only if the menu was shown; on false, WindowProc passes the message on to CEdit. It
// needs the option, a command manager and a profile for this window.
bool CExtEditBase::ShowContextMenu(CPoint ptScreen) {
  CExtCmdManager* pManager = CmdManagerFromHolder();
  LPCTSTR lpszProfile = CmdProfileNameForWindow(m_hWnd);
  if ((m_nOptions & kOptionEditCommands) == 0 || pManager == nullptr || lpszProfile == nullptr) return false;
  CExtPopupMenuWnd* pPopup = new (std::nothrow) CExtPopupMenuWnd();
  if (pPopup == nullptr) return false;
  if (!pPopup->CreatePopupMenu(m_hWnd)) {
    // The menu has not been given to the track yet, so it must be deleted here.
    delete pPopup;
    return false;
  }
  for (const auto& row : kMenuRows) {
    if (row.nCmdId == 0) {
      pPopup->InsertCommandItem(0);
      continue;
    }
    // The command is shared through the profile, so an existing one is reused. Its menu text is
    // filled in only if empty: first from the string resource, then from the table.
    CExtCmdItem* pItem = pManager->GetCommand(lpszProfile, row.nCmdId);
    if (pItem == nullptr) pItem = pManager->AllocateCommand(lpszProfile, row.nCmdId);
    if (pItem == nullptr) continue;
    if (pItem->m_sMenuText.IsEmpty()) pItem->m_sMenuText = MenuTextFromResource(row.nCmdId);
    if (pItem->m_sMenuText.IsEmpty()) pItem->m_sMenuText = row.pszText;
    pItem->SetUsageExempt(true);
    pPopup->InsertCommandItem(row.nCmdId, -1);
  }
  CRect rcClient;
  GetClientRect(&rcClient);
  ClientToScreen(&rcClient);
  // A menu asked for by keyboard comes with the point (-1, -1), and a right click may fall on the
  // border. A point outside the client area is replaced by the window's centre.
  if (!rcClient.PtInRect(ptScreen)) {
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    ptScreen = rcWindow.CenterPoint();
  }
  // A command run from the modal menu may destroy the edit, so the handle is copied first and
  // tested afterwards, without touching the object.
  const HWND hWnd = m_hWnd;
  SetFocus();
  // The track owns the menu from here on, shown or not.
  if (!pPopup->TrackPopupMenu(kExtTrackModal | kExtTrackCustomDraw, ptScreen.x, ptScreen.y, NULL, NULL, NULL, NULL))
    return false;
  if (::IsWindow(hWnd))
    ::RedrawWindow(hWnd, NULL, NULL,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW | RDW_FRAME);
  return true;
}

LRESULT CExtEditBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CONTEXTMENU:
      // The casts to short keep the sign: on a monitor left of the primary one, a low word of
      // 0xFFF6 means x = -10, not 65526.
      if (ShowContextMenu(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))))) return 0;
      break;
    case WM_NOTIFY: {
      const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
      if (pHdr != nullptr && pHdr->hwndFrom == m_wndToolTip.GetSafeHwnd() && pHdr->code == TTN_SHOW)
        ::SetWindowPos(pHdr->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
      break;
    }
  }
  return CEdit::WindowProc(message, wParam, lParam);
}

// CExtEdit ----------------------------------------------------------------------------

void CExtEdit::RedrawFrame() {
  if (m_hWnd == NULL) return;
  ::RedrawWindow(m_hWnd, NULL, NULL,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW | RDW_FRAME);
}

// Without a DC it opens one for the whole window and calls itself with that. Hover, focus, enabled
// and read-only state are read at the time of painting, so a state change needs just a
// RedrawFrame.
void CExtEdit::PaintFrame(const RECT& rc, CDC* pDC) {
  if (pDC == nullptr) {
    WindowDc dc(m_hWnd);
    if (dc.Get() != NULL) PaintFrame(rc, CDC::FromHandle(dc.Get()));
    return;
  }
  const bool bHighlight = ::GetFocus() == m_hWnd && !IsMenuTracking();
  ControlFramePaintData data(this, rc, true, IsHover(), IsButtonEnabled(), bHighlight,
                             (GetStyle() & ES_READONLY) != 0);
  CurrentPaintManager()->PaintControlFrame(*pDC, data);
}

// Safe to call repeatedly: the frame is redrawn only if bit 0, the hover bit, was set. The bit is
// cleared before the redraw, because RedrawFrame paints at once and reads it.
void CExtEdit::StopHover() {
  if (m_bTimerRunning && m_hWnd != NULL) KillTimer(kHoverTimer);
  m_bTimerRunning = false;
  if ((m_nHover & 1) == 0) return;
  m_nHover &= static_cast<BYTE>(~1);
  RedrawFrame();
}

void CExtEdit::HoverStep() {
  POINT pt;
  CRect rcWindow;
  GetWindowRect(&rcWindow);
  // Once the cursor leaves the window's rectangle, or the window is hidden, polling ends. The next
  // mouse move over the edit starts it again.
  if (!IsWindowVisible() || !::GetCursorPos(&pt) || !rcWindow.PtInRect(pt)) {
    StopHover();
    return;
  }
  // Another window may cover the edit at this point. Hover then goes off, but the timer runs on,
  // since the cursor is still within the rectangle and the cover may go away.
  const bool bOver = ::WindowFromPoint(pt) == m_hWnd;
  // The timer comes here every few milliseconds, so an unchanged state must not repaint.
  if (bOver == IsHover()) return;
  m_nHover = static_cast<BYTE>(bOver ? (m_nHover | 1) : (m_nHover & ~1));
  RedrawFrame();
}

HWND CExtEdit::FindUpDownBuddy(int* pnSide) const {
  // An up-down with UDS_AUTOBUDDY takes the window just before it in the z-order as its buddy, so
  // the edit's up-down is looked for directly after it. The side is 1 for right and -1 for left.
  const HWND hNext = ::GetWindow(m_hWnd, GW_HWNDNEXT);
  if (hNext == NULL || !IsUpDownClass(hNext)) return NULL;
  const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongPtrA(hNext, GWL_STYLE));
  if ((dwStyle & UDS_AUTOBUDDY) == 0 || (dwStyle & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) == 0) return NULL;
  if (pnSide != nullptr) *pnSide = (dwStyle & UDS_ALIGNRIGHT) != 0 ? 1 : -1;
  return hNext;
}

// Gives the frame in screen coordinates, so that the edit and the up-down can each shift it to
// their own origin. False leaves both outputs untouched.
bool CExtEdit::CalcFrameRect(RECT& rcScreen, HWND* phBuddy) const {
  CRect rcWindow, rcClient;
  GetWindowRect(&rcWindow);
  GetClientRect(&rcClient);
  ClientToScreen(&rcClient);
  if (rcClient == rcWindow) return false;  // no border: no frame
  int nSide = 0;
  const HWND hBuddy = FindUpDownBuddy(&nSide);
  if (hBuddy != NULL) {
    // The up-down sits on the edit's border: the frame reaches its far edge.
    RECT rcBuddy;
    ::GetWindowRect(hBuddy, &rcBuddy);
    if (nSide > 0)
      rcWindow.right = std::max(rcWindow.right, rcBuddy.right);
    else
      rcWindow.left = std::min(rcWindow.left, rcBuddy.left);
  }
  // With the edit at 100 to 200 and an up-down on the right reaching 216, the frame runs from 103
  // to 213 across.
  rcWindow.DeflateRect(3, 3);
  rcScreen = rcWindow;
  if (phBuddy != nullptr) *phBuddy = hBuddy;
  return true;
}

// Paints the same screen rectangle as in the edit, shifted to the up-down's origin; each window's
// DC shows just its own part, and the parts join into one frame. With a frame left of 103 and the
// up-down at 198, the left edge falls at -95, outside this DC.
void CExtEdit::PaintBuddyFrame(HWND hBuddy, const RECT& rcFrameScreen) {
  WindowDc dc(hBuddy);
  if (dc.Get() == NULL) return;
  CRect rcBuddyWindow, rcBuddyClient;
  ::GetWindowRect(hBuddy, &rcBuddyWindow);
  ::GetClientRect(hBuddy, &rcBuddyClient);
  ::MapWindowPoints(hBuddy, NULL, reinterpret_cast<POINT*>(&rcBuddyClient), 2);
  rcBuddyClient.OffsetRect(-rcBuddyWindow.left, -rcBuddyWindow.top);
  if ((::GetWindowLongPtrA(hBuddy, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0) rcBuddyClient.OffsetRect(-3, 0);
  CRect rcFrame(rcFrameScreen);
  rcFrame.OffsetRect(-rcBuddyWindow.left, -rcBuddyWindow.top);
  const CRect rcAll(0, 0, rcBuddyWindow.Width(), rcBuddyWindow.Height());
  CDC* pDC = CDC::FromHandle(dc.Get());
  // Clipping out the client area first keeps the fill and the frame off the arrows.
  pDC->ExcludeClipRect(&rcBuddyClient);
  pDC->FillSolidRect(&rcAll, BackgroundColor());
  PaintFrame(rcFrame, pDC);
}

void CExtEdit::OnNcPaint() {
  RECT rcFrameScreen;
  HWND hBuddy = NULL;
  if (!CalcFrameRect(rcFrameScreen, &hBuddy)) return;
  CRect rcWindow, rcClient;
  GetWindowRect(&rcWindow);
  GetClientRect(&rcClient);
  ClientToScreen(&rcClient);
  rcClient.OffsetRect(-rcWindow.left, -rcWindow.top);
  CRect rcFrame(rcFrameScreen);
  rcFrame.OffsetRect(-rcWindow.left, -rcWindow.top);
  rcWindow.OffsetRect(-rcWindow.left, -rcWindow.top);
  const DWORD dwStyle = GetStyle();
  const bool bVScroll = (dwStyle & WS_VSCROLL) != 0, bHScroll = (dwStyle & WS_HSCROLL) != 0;
  // The system paints the scroll bars with the edge round them: first, so
  // that the themed frame covers that edge instead of the other way round.
  if (bVScroll || bHScroll) CEdit::DefWindowProc(WM_NCPAINT, 1, 0);
  {
    WindowDc dc(m_hWnd);
    if (dc.Get() == NULL) return;
    CDC* pDC = CDC::FromHandle(dc.Get());
    CRect rcInner(rcClient);
    // The scroll bars lie outside the client area, so the excluded rectangle is widened to protect
    // them from the frame. With a client right edge of 180 and bars 17 wide, it ends at 197.
    if (bVScroll) rcInner.right += ::GetSystemMetrics(SM_CXVSCROLL);
    if (bHScroll) rcInner.bottom += ::GetSystemMetrics(SM_CYHSCROLL);
    // With both bars there is a square between them that belongs to neither. It must be filled
    // before the exclusion below, which covers it.
    if (bVScroll && bHScroll) {
      const CRect rcCorner(rcClient.right, rcClient.bottom, rcInner.right, rcInner.bottom);
      pDC->FillSolidRect(&rcCorner, CurrentPaintManager()->GetColor(COLOR_WINDOW, this));
    }
    pDC->ExcludeClipRect(&rcInner);
    PaintFrame(rcFrame, pDC);
  }
  if (hBuddy != NULL) PaintBuddyFrame(hBuddy, rcFrameScreen);
}

LRESULT CExtEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETCURSOR:
      // The high word is the mouse message that caused the cursor request, so only real moves
      // start the hover polling.
      if (HIWORD(lParam) == WM_MOUSEMOVE && m_hWnd != NULL) {
        POINT pt;
        CRect rcWindow;
        GetWindowRect(&rcWindow);
        if (::GetCursorPos(&pt) && rcWindow.PtInRect(pt)) {
          // If SetTimer fails the flag stays false, and the next move tries again.
          if (!m_bTimerRunning) m_bTimerRunning = SetTimer(kHoverTimer, 10, nullptr) != 0;
          HoverStep();
        }
      }
      break;
    case WM_TIMER:
      // Other timer ids belong to the base classes and must reach them.
      if (wParam != kHoverTimer) break;
      HoverStep();
      return 0;
    case WM_SHOWWINDOW:
      if (!wParam) StopHover();
      break;
    case WM_WINDOWPOSCHANGED:
      if ((reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW) != 0) StopHover();
      break;
    case WM_DESTROY:
      StopHover();
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      // The base handles the focus change first; the redraw then picks the highlight from the new
      // focus.
      const LRESULT lResult = CExtEditBase::WindowProc(message, wParam, lParam);
      RedrawFrame();
      return lResult;
    }
    case WM_NCPAINT: {
      RECT rc;
      // An edit without a border has no frame, so the base classes handle the message.
      if (!CalcFrameRect(rc, nullptr)) break;
      OnNcPaint();
      return 0;
    }
  }
  return CExtEditBase::WindowProc(message, wParam, lParam);
}
