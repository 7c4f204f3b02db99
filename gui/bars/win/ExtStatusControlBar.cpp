// The themed status bar's construction, panes, pane controls, tips, grip
// hit test, bars menu and system notices; its painting is in
// ExtStatusControlBarPaint.cpp.
#include "ExtStatusControlBar.h"

#include <windowsx.h>

#include "ExtBarButton.h"
#include "ExtControlBar.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuTipWnd.h"
#include "ExtPopupMenuWnd.h"
#include "MenuTrackingState.h"

IMPLEMENT_DYNCREATE(CExtStatusControlBar, CStatusBar)

CExtStatusControlBar::CExtStatusControlBar() { RegisterBridge(); }

// The list of controls is already empty if PostNcDestroy ran, and the second removal then returns
// at once.
CExtStatusControlBar::~CExtStatusControlBar() {
  UnregisterBridge();
  RemoveAllPaneControls();
}

// m_bBridged pairs each install with one uninstall, so repeated calls of either method do nothing.
void CExtStatusControlBar::RegisterBridge() {
  if (m_bBridged) return;
  g_PaintManager.InstallBridge(this);
  m_bBridged = true;
}

void CExtStatusControlBar::UnregisterBridge() {
  if (!m_bBridged) return;
  g_PaintManager.UninstallBridge(this);
  m_bBridged = false;
}

CExtPaintManager* CExtStatusControlBar::GetBridgePaintManager() const { return CurrentPaintManager(); }
CExtPaintManager* CExtStatusControlBar::PaintManager() const { return CurrentPaintManager(); }

// Without a window the result is an empty rectangle, so callers need no check of their own.
RECT CExtStatusControlBar::StatusBarClientRect() const {
  RECT rc{0, 0, 0, 0};
  if (m_hWnd != NULL) ::GetClientRect(m_hWnd, &rc);
  return rc;
}

extstatus::Metrics CExtStatusControlBar::SystemMetrics() const {
  extstatus::Metrics m;
  m.cxEdge = ::GetSystemMetrics(SM_CXEDGE);
  m.cxSmIcon = ::GetSystemMetrics(SM_CXSMICON);
  m.cxVScroll = ::GetSystemMetrics(SM_CXVSCROLL);
  m.cyVScroll = ::GetSystemMetrics(SM_CYVSCROLL);
  return m;
}

// Panes ------------------------------------------------------------------------------------------------------------

UINT CExtStatusControlBar::GetPaneId(int nIndex) const { return m_hWnd != NULL ? GetItemID(nIndex) : 0; }

// An invalid index still goes through PaneMode, with bValid false, id 0 and mode 0. A valid pane
// without extra data also passes mode 0, and bValid tells the two apart.
int CExtStatusControlBar::GetPaneMode(int nIndex) const {
  const bool bValid = m_hWnd != NULL && nIndex >= 0 && nIndex < GetCount();
  const UINT nId = bValid ? GetItemID(nIndex) : 0;
  const auto it = bValid ? m_extra.find(nId) : m_extra.end();
  return extstatus::PaneMode(bValid, nId, it != m_extra.end() ? it->second.nMode : 0);
}

// Extra data is keyed by the pane's command id, not its index. It therefore follows a pane that
// changes position, and panes with the same id share one entry.
CExtStatusControlBar::_ED_* CExtStatusControlBar::PaneExtraData(int nIndex, bool bCreate) {
  if (nIndex < 0 || nIndex >= GetCount()) return nullptr;
  const UINT nId = GetItemID(nIndex);
  auto it = m_extra.find(nId);
  if (it != m_extra.end()) return &it->second;
  if (!bCreate) return nullptr;
  _ED_ data;
  // A new entry copies the current default format, so setting just a tip does not alter how the
  // text is drawn. A later change of the default does not reach panes that already have an entry.
  data.nTextFormat = m_nDefaultTextFormat;
  return &m_extra.emplace(nId, data).first->second;
}

// Reading never creates an entry; a pane without one reports the bar's default format.
UINT CExtStatusControlBar::GetPaneTextFormat(int nIndex) const {
  const auto it = m_extra.find(GetPaneId(nIndex));
  return it != m_extra.end() && nIndex >= 0 && nIndex < GetCount() ? it->second.nTextFormat : m_nDefaultTextFormat;
}

CString CExtStatusControlBar::GetPaneTip(int nIndex) const {
  const auto it = m_extra.find(GetPaneId(nIndex));
  return it != m_extra.end() && nIndex >= 0 && nIndex < GetCount() ? it->second.strTip : CString();
}

bool CExtStatusControlBar::SetPaneTip(int nIndex, LPCTSTR lpszTip) {
  _ED_* p = PaneExtraData(nIndex, true);
  if (p == nullptr) return false;
  // A null tip is stored as an empty string, which the readers treat as no tip.
  p->strTip = lpszTip != nullptr ? lpszTip : "";
  return true;
}

bool CExtStatusControlBar::SetPaneTextFormat(int nIndex, UINT nFormat) {
  _ED_* p = PaneExtraData(nIndex, true);
  if (p == nullptr) return false;
  p->nTextFormat = nFormat;
  return true;
}

CRect CExtStatusControlBar::PaneItemRect(int nIndex) const {
  CRect rc(0, 0, 0, 0);
  if (m_hWnd == NULL || nIndex < 0 || nIndex >= GetCount()) return rc;
  GetItemRect(nIndex, &rc);
  // Only the last pane's right edge is recomputed, from its stretch style, its width and whether
  // the bar has a size grip. The other panes keep the rectangle the control reports.
  if (nIndex != GetCount() - 1) return rc;
  UINT nId = 0, nStyle = 0;
  int cxWidth = 0;
  GetPaneInfo(nIndex, nId, nStyle, cxWidth);
  extstatus::LastPane pane;
  pane.rcItem = rc;
  pane.bStretch = (nStyle & SBPS_STRETCH) != 0;
  pane.bSizeGrip = (GetStyle() & SBARS_SIZEGRIP) != 0;
  pane.cxWidth = cxWidth;
  rc.right = extstatus::LastPaneRight(pane, StatusBarClientRect(), SystemMetrics());
  return rc;
}

int CExtStatusControlBar::HitTestPane(CPoint ptClient) const {
  if (m_hWnd == NULL || GetCount() == 0) return -1;
  POINT ptScreen = ptClient;
  ::ClientToScreen(m_hWnd, &ptScreen);
  // Asking which window lies under the point rejects panes covered by some other window. A child
  // of the bar counts as the bar, so a control placed in a pane still hits that pane.
  HWND hWndUnder = ::WindowFromPoint(ptScreen);
  if (hWndUnder != m_hWnd && !::IsChild(m_hWnd, hWndUnder)) return -1;
  for (int i = 0; i < GetCount(); ++i) {
    CRect rc;
    GetItemRect(i, &rc);
    // PtInRect leaves out the right and bottom edges: a pane from x 0 to 100 is hit at 99 but not
    // at 100. A point between panes ends as -1.
    if (rc.PtInRect(ptClient)) return i;
  }
  return -1;
}

bool CExtStatusControlBar::IsSeparatorDrawn() const {
  // With themed painting the paint manager decides alone, and kSeparators matters only without it.
  if ((m_nBehaviour & kThemedPainting) != 0)
    return PaintManager()->StatusBar_IsSkinned(const_cast<CExtStatusControlBar*>(this));
  return (m_nBehaviour & kSeparators) != 0;
}

bool CExtStatusControlBar::g_bHideSizeGrip = false;

bool CExtStatusControlBar::IsGripAllowed() const { return !g_bHideSizeGrip; }

// The value is 0xFFFFFFFF, which RGB() cannot produce, so it can stand for "no colour of its own"
// in an override-based scheme.
COLORREF CExtStatusControlBar::GetPaneTextColor(int) const { return COLORREF(-1); }

// Pane controls -------------------------------------------------------------------------------------------------------

bool CExtStatusControlBar::AddPaneControl(HWND hWnd, UINT nPaneId, bool bDestroyWithBar) {
  // The pane must already exist when its control is added. On false nothing was recorded, and the
  // window stays the caller's to destroy.
  if (hWnd == NULL || !::IsWindow(hWnd) || CommandToIndex(nPaneId) < 0) return false;
  // A pane id has at most one control, so adding to an occupied pane reuses its record. Adding the
  // same window again only updates the destroy flag and the position.
  for (_STATUSBAR_PANE_CTRL_* p : m_controls) {
    if (p->nPaneId != nPaneId) continue;
    // The window it replaces leaves the pane as a removed one does: hidden,
    // and destroyed when the bar was to destroy it.
    if (p->hWnd != hWnd && ::IsWindow(p->hWnd)) {
      ::ShowWindow(p->hWnd, SW_HIDE);
      if (p->bDestroyWithBar) ::DestroyWindow(p->hWnd);
    }
    p->hWnd = hWnd;
    p->bDestroyWithBar = bDestroyWithBar;
    RepositionPaneControls(true);
    return true;
  }
  m_controls.push_back(new _STATUSBAR_PANE_CTRL_{hWnd, nPaneId, bDestroyWithBar});
  RepositionPaneControls(true);
  return true;
}

bool CExtStatusControlBar::RemovePaneControl(UINT nPaneId) {
  for (size_t i = 0; i < m_controls.size(); ++i) {
    _STATUSBAR_PANE_CTRL_* p = m_controls[i];
    if (p->nPaneId != nPaneId) continue;
    // The record leaves the list before its window is touched, because hiding or destroying it
    // sends messages, and a reposition run from one of them must not find it.
    m_controls.erase(m_controls.begin() + std::ptrdiff_t(i));
    if (::IsWindow(p->hWnd)) {
      ::ShowWindow(p->hWnd, SW_HIDE);
      if (p->bDestroyWithBar) ::DestroyWindow(p->hWnd);
    }
    // The record is freed in every case, but a window not marked for destruction is merely hidden
    // and remains with its owner.
    delete p;
    return true;
  }
  return false;
}

void CExtStatusControlBar::RemoveAllPaneControls() {
  if (m_controls.empty()) return;
  // The ids are copied first because RemovePaneControl erases from m_controls, which would
  // invalidate a loop running over it.
  std::vector<UINT> ids;
  for (const _STATUSBAR_PANE_CTRL_* p : m_controls) ids.push_back(p->nPaneId);
  for (UINT nId : ids) RemovePaneControl(nId);
}

void CExtStatusControlBar::RepositionPaneControls(bool bRedraw) {
  if (m_hWnd == NULL) return;
  // The moves are batched so that all controls shift in one step. The count is only a starting
  // size for the batch.
  HDWP hDwp = ::BeginDeferWindowPos(int(m_controls.size()));
  const extstatus::Metrics m = SystemMetrics();
  const bool bSeparators = IsSeparatorDrawn();
  for (const _STATUSBAR_PANE_CTRL_* p : m_controls) {
    const int nIndex = CommandToIndex(p->nPaneId);
    // A control whose pane id is no longer in the bar stays where it is.
    if (nIndex < 0) continue;
    const CRect rcPane = PaneItemRect(nIndex);
    const bool bNoBorders = (GetPaneStyle(nIndex) & SBPS_NOBORDERS) != 0;
    const RECT rc = extstatus::PaneControlRect(rcPane, bNoBorders, bSeparators, m);
    if (!::IsWindow(p->hWnd) || hDwp == NULL) continue;
    // Each call may return a different handle, so the result must replace hDwp. NULL means the
    // batch was abandoned: the remaining controls are skipped and EndDeferWindowPos must not be
    // called.
    hDwp = ::DeferWindowPos(hDwp, p->hWnd, NULL, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                            SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOCOPYBITS | SWP_NOOWNERZORDER);
  }
  if (hDwp != NULL) ::EndDeferWindowPos(hDwp);
  if (bRedraw) {
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    ::UpdateWindow(m_hWnd);
  }
}

// By now the system has destroyed the bar's child windows, so for those IsWindow fails and only
// the records are freed.
void CExtStatusControlBar::PostNcDestroy() {
  RemoveAllPaneControls();
  CStatusBar::PostNcDestroy();
}

// The grip ------------------------------------------------------------------------------------------------------------

bool CExtStatusControlBar::IsFrameResizable() {
  CFrameWnd* pFrame = GetParentFrame();
  if (pFrame == nullptr || pFrame->IsZoomed()) return false;
  // The frame's answer may paint this bar again: that paint uses the
  // answer of the last completed query instead of asking again.
  if (m_bInMinMaxQuery) return m_bLastResizable;
  CRect rcFrame;
  pFrame->GetWindowRect(&rcFrame);
  MINMAXINFO mmi;
  ::ZeroMemory(&mmi, sizeof(mmi));
  mmi.ptMinTrackSize = POINT{::GetSystemMetrics(SM_CXMINTRACK), ::GetSystemMetrics(SM_CYMINTRACK)};
  // These are the answers that stand if the frame leaves the structure alone: the system's minimum
  // tracking size, and the frame's present size as the maximum.
  mmi.ptMaxTrackSize = POINT{rcFrame.Width(), rcFrame.Height()};
  HWND hWndBar = m_hWnd;
  // SendMessage returns only after the frame has answered, so the flag is set exactly while a
  // nested call could arrive.
  m_bInMinMaxQuery = true;
  pFrame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  // The answer may have destroyed the bar: its object is not touched then.
  if (!::IsWindow(hWndBar)) return false;
  m_bInMinMaxQuery = false;
  m_bLastResizable = extstatus::CanFrameResize(SIZE{mmi.ptMinTrackSize.x, mmi.ptMinTrackSize.y},
                                               SIZE{mmi.ptMaxTrackSize.x, mmi.ptMaxTrackSize.y});
  return m_bLastResizable;
}

// The grip has an empty rectangle while the frame is maximised or cannot be resized.
CRect CExtStatusControlBar::GetGripRect() {
  if (!IsFrameResizable()) return CRect(0, 0, 0, 0);
  return CRect(extstatus::GripPaintRect(StatusBarClientRect(), SystemMetrics()));
}

LRESULT CExtStatusControlBar::OnNcHitTestMessage(LPARAM lParam) {
  extstatus::NcHit hit;
  hit.bGripAllowed = IsGripAllowed();
  // The frame is queried only when the grip is allowed, since the query sends it a message.
  if (hit.bGripAllowed && IsFrameResizable()) {
    hit.bFrameResizable = true;
    // The message carries screen coordinates, which are negative on a monitor left of the primary
    // one. The macros keep the sign: a low word of 0xFFF6 gives -10, where LOWORD would give
    // 65526.
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::ScreenToClient(m_hWnd, &pt);
    const RECT rcGrip = extstatus::GripSquare(StatusBarClientRect(), SystemMetrics());
    hit.bInGrip = ::PtInRect(&rcGrip, pt) != FALSE;
    hit.bRightToLeft = (GetExStyle() & WS_EX_LAYOUTRTL) != 0;
  }
  // The base class is asked only for points outside the grip; inside it, the answer depends on the
  // layout direction.
  if (!hit.bInGrip) hit.nBaseAnswer = int(CStatusBar::WindowProc(WM_NCHITTEST, 0, lParam));
  return extstatus::NcHitTestAnswer(hit);
}

// Tips ------------------------------------------------------------------------------------------------------------------

CExtPopupMenuTipWnd* CExtStatusControlBar::GetTipWindow() const {
  // m_nTipStyle chooses between two tip mechanisms. Nonzero uses the shared tip window, driven by
  // mouse moves; zero leaves tips to the MFC tooltip, which OnToolHitTest serves.
  return m_nTipStyle != 0 ? ExtMenuTrackingState().GetTipWnd() : nullptr;
}

void CExtStatusControlBar::ShowPaneTip(CExtPopupMenuTipWnd* pTipWnd, const RECT& rcScreen, LPCTSTR lpszText) {
  if (pTipWnd == nullptr || lpszText == nullptr || *lpszText == 0) return;
  pTipWnd->SetText(lpszText);
  pTipWnd->SetTipStyle(m_nTipStyle);
  pTipWnd->Show(m_hWnd, rcScreen);
}

void CExtStatusControlBar::OnMouseMoveTip(CPoint point) {
  if (IsMenuTracking()) return;
  CExtPopupMenuTipWnd* pTipWnd = GetTipWindow();
  if (pTipWnd == nullptr) return;
  const int nPane = HitTestPane(point);
  if (nPane < 0) return;
  const CString strTip = GetPaneTip(nPane);
  if (strTip.IsEmpty()) return;
  CRect rc;
  // The tip is given the whole pane's rectangle in screen coordinates, not the mouse position.
  GetItemRect(nPane, &rc);
  ClientToScreen(&rc);
  ShowPaneTip(pTipWnd, rc, strTip);
}

INT_PTR CExtStatusControlBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
  // A nonzero tip style returns -1 here, so that the tooltip does not appear beside the tip
  // window.
  if (ExtToolbarGlobals::g_bMenuTracking || IsMenuTracking() || m_hWnd == NULL || m_nTipStyle != 0) return -1;
  const int nPane = HitTestPane(point);
  if (nPane < 0) return -1;
  const UINT nId = GetItemID(nPane);
  if (pTI != nullptr) {
    CRect rc;
    GetItemRect(nPane, &rc);
    pTI->rect = rc;
    pTI->uId = nId;
    pTI->hwnd = m_hWnd;
    const CString strTip = GetPaneTip(nPane);
    // strTip dies when this method returns, so the tooltip gets a copy of the text. An empty tip
    // asks for the text by callback instead.
    pTI->lpszText = strTip.IsEmpty() ? LPSTR_TEXTCALLBACKA : ExtTipTextCopy(strTip);
  }
  // Only -1 means no hit, so a pane with id 0 still counts as one.
  return INT_PTR(nId);
}

// The bars menu --------------------------------------------------------------------------------------------------------

void CExtStatusControlBar::OnContextMenuMessage(LPARAM lParam) {
  CFrameWnd* pFrame = GetParentFrame();
  // In a floating dock frame the nearest parent frame is the mini frame, so one step further out
  // reaches the frame whose bars are listed.
  if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd))) pFrame = pFrame->GetParentFrame();
  if (pFrame == nullptr) {
    CStatusBar::WindowProc(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), lParam);
    return;
  }
  CWnd* pOwner = GetOwner() != nullptr ? GetOwner() : GetParent();
  HWND hWndOwner = pOwner != nullptr ? pOwner->GetSafeHwnd() : NULL;
  CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd;
  // The order matters, as the popup must be created before it can be filled. Until TrackPopupMenu
  // takes it over, this method owns the popup and deletes it on failure or when the menu has no
  // items.
  if (!pPopup->CreatePopupMenu(hWndOwner) ||
      !BuildBarsPopupMenu(pFrame, pPopup, 3, this, WM_CONTEXTMENU, 0) || pPopup->ItemGetCount() == 0) {
    delete pPopup;
    return;
  }
  if (hWndOwner != NULL) ::SetFocus(hWndOwner);
  // The menu opens at the cursor; the position in lParam serves only the base class call above.
  POINT pt;
  ::GetCursorPos(&pt);
  pPopup->TrackPopupMenu(CExtPopupMenuWnd::kCustomDraw, pt.x, pt.y);  // the tracking's now, shown or not
}

// Colours and messages -------------------------------------------------------------------------------------------------

void CExtStatusControlBar::RefreshColours() {
  CExtPaintManager* pPM = PaintManager();
  const COLORREF clrBack = pPM->GetColor(kExtClr3dFaceOut, this);
  // The control is told only of a real change, because m_clrBackground remembers the colour last
  // sent.
  if (clrBack != m_clrBackground) {
    m_clrBackground = clrBack;
    if (m_hWnd != NULL) ::SendMessage(m_hWnd, SB_SETBKCOLOR, 0, LPARAM(clrBack));
  }
  m_clrText1010 = pPM->GetColor(kExtClrTextOut, this);
  m_clrText = pPM->GetColor(kExtSysClrBtnText, this);
  m_clrShadow = pPM->GetColor(kExtSysClr3dShadow, this);
  // The second background equals the first unless painting is themed, when it takes the shadow
  // colour.
  m_clrBackground2 = (m_nBehaviour & kThemedPainting) != 0 ? m_clrShadow : m_clrBackground;
}

LRESULT CExtStatusControlBar::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  switch (nMsg) {
    case WM_PAINT:
      // The control draws itself only if painting is unthemed and kPaintNothing is clear; either
      // flag leads to OnPaintMessage.
      if ((m_nBehaviour & kThemedPainting) == 0 && (m_nPaintFlags & kPaintNothing) == 0) break;
      return OnPaintMessage();
    case WM_NCPAINT:
      if ((m_nBehaviour & kThemedPainting) == 0) break;
      return OnNcPaintMessage();
    case WM_CREATE: {
      // A window destroyed during the size query leaves this flag set. Were it not cleared for a
      // new window on the same object, IsFrameResizable would keep returning its old answer.
      m_bInMinMaxQuery = false;
      if (CStatusBar::WindowProc(nMsg, wParam, lParam) == -1) return -1;
      EnableToolTips(TRUE);
      // Clipping children keeps the bar's own painting from drawing over the pane controls.
      ModifyStyle(0, WS_CLIPCHILDREN);
      SetWindowPos(nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_NOSENDCHANGING);
      RefreshColours();
      return 0;
    }
    case WM_CONTEXTMENU:
      if (IsFrameInHelpMode(this)) return 0;
      OnContextMenuMessage(lParam);
      return 0;
    case WM_ERASEBKGND:
      // Reporting the background as erased leaves all themed drawing to WM_PAINT and avoids a
      // flash in between.
      if ((m_nBehaviour & kThemedPainting) != 0) return TRUE;
      break;
    case WM_SIZE: {
      const LRESULT lResult = CStatusBar::WindowProc(nMsg, wParam, lParam);
      // Must follow the base class call, since the control rectangles are computed from the panes
      // at the new size.
      RepositionPaneControls(true);
      return lResult;
    }
    case WM_MOUSEMOVE: {
      const LRESULT lResult = CStatusBar::WindowProc(nMsg, wParam, lParam);
      if (m_hWnd != NULL) OnMouseMoveTip(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      return lResult;
    }
    case WM_CANCELMODE:
      CancelMenuTracking();
      // Capture is released only if this bar holds it, so another window's capture is left alone.
      if (::GetCapture() == m_hWnd) ::ReleaseCapture();
      break;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_DISPLAYCHANGE:
    case WM_THEMECHANGED: {
      // The frame's status bar tells the paint manager and the command
      // manager of the system's changes for the whole frame (its other
      // windows leave it to this bar). A new theme is seen by every window
      // itself; the colours follow at the next paint.
      const LRESULT lResult = CStatusBar::WindowProc(nMsg, wParam, lParam);
      // The managers are told before RefreshColours runs, so the colours are read after the paint
      // manager has had the notice.
      RelaySystemNoticeToManagers(this, PaintManager(), nMsg, wParam, lParam);
      if (nMsg == WM_SYSCOLORCHANGE || nMsg == WM_SETTINGCHANGE) RefreshColours();
      return lResult;
    }
    case WM_NCHITTEST:
      return OnNcHitTestMessage(lParam);
    default:
      break;
  }
  return CStatusBar::WindowProc(nMsg, wParam, lParam);
}
