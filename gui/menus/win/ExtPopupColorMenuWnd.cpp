// The colour menu window: layout, painting and input over the colour
// grid model.
#include "ExtPopupColorMenuWnd.h"

#include "ColorMenuPainter.h"
#include "ExtRegisteredMessages.h"
#include "ExtSoundPlayer.h"
#include "ExtWndChecks.h"

using colormenu::ColorKeyResult;
using colormenu::ColorNotification;

IMPLEMENT_DYNCREATE(CExtPopupColorMenuWnd, CExtPopupMenuWnd)

const UINT& CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged = g_nExtMsgIds[kExtMsgNotifyColorChanged];
// These are references to slots of g_nExtMsgIds, not copies, so an id stored there later is still
// seen; Post sends nothing for a slot that is zero.
const UINT& CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally = g_nExtMsgIds[kExtMsgNotifyColorChangedFinally];
const UINT& CExtPopupColorMenuWnd::g_nMsgNotifyCustColor = g_nExtMsgIds[kExtMsgNotifyCustColor];
int CExtPopupColorMenuWnd::g_nColorMenuTipStyle = CExtPopupMenuTipWnd::kStyleBox;

namespace {

const ExtMsg kColorMenuClassMessages[] = {kExtMsgNotifyColorChanged, kExtMsgNotifyColorChangedFinally,
                                          kExtMsgNotifyCustColor};

}  // namespace

// Links this class's messages to the table of the base class, so a lookup can go on up the chain.
// The local static is built on the first call and so does not depend on the order of static
// initialisation between source files.
const CExtPopupMenuWnd::ClassTable& CExtPopupColorMenuWnd::GetClassTable() const {
  static const ClassTable s_table{"CExtPopupColorMenuWnd", kColorMenuClassMessages,
                                  static_cast<int>(sizeof(kColorMenuClassMessages) / sizeof(ExtMsg)),
                                  &CExtPopupMenuWnd::GetClassTable()};
  return s_table;
}

namespace {

using extchk::IsLive;

// Lets a menu hand a point to its parent level. With client origins at screen 300,200 and 100,100,
// the point 5,5 in the first window becomes 205,105 in the second.
CPoint ToClientOf(HWND hFrom, HWND hTo, CPoint pt) {
  POINT p = pt;
  ::MapWindowPoints(hFrom, hTo, &p, 1);
  return CPoint(p);
}

}  // namespace

CExtPopupColorMenuWnd::CExtPopupColorMenuWnd() { m_model.LoadButtonTexts(); }

// Null and empty texts are ignored, so a caller can replace one caption and keep the other.
void CExtPopupColorMenuWnd::SetButtonTexts(LPCTSTR lpszDefault, LPCTSTR lpszCustom) {
  if (lpszDefault != nullptr && *lpszDefault != 0) m_model.m_strDefault = lpszDefault;
  if (lpszCustom != nullptr && *lpszCustom != 0) m_model.m_strCustom = lpszCustom;
}

CExtPopupColorMenuWnd::~CExtPopupColorMenuWnd() = default;

bool CExtPopupColorMenuWnd::TrackPopupMenu(UINT nFlags, int x, int y, LPCRECT lpRectExclude, void* pCookie,
                                           PaintCombinedAreaFn pfnPaintCombined, UINT* pnResultCmdId,
                                           bool bCookieIsObject) {
  // The caller's variable lives only while it waits in a modal track.
  if ((nFlags & kModal) == 0 || (nFlags & kNoTrack) != 0) m_pClrResult = nullptr;
  return CExtPopupMenuWnd::TrackPopupMenu(nFlags, x, y, lpRectExclude, pCookie, pfnPaintCombined, pnResultCmdId,
                                          bCookieIsObject);
}

// Copies the button choices and the default colour into the model, lays it out, and derives the
// content size for the base menu. It must run again after one of these members changes, since
// GetLayout only shifts the stored result.
void CExtPopupColorMenuWnd::SyncLayout() {
  DWORD dwButtons = 0;
  if (m_bEnableBtnColorDefault) dwButtons |= colormenu::ColorMenuModel::kShowDefault;
  if (m_bEnableBtnColorCustom) dwButtons |= colormenu::ColorMenuModel::kShowCustom;
  m_model.m_dwButtons = dwButtons;
  m_model.m_clrDefault = m_clrDefault;
  const int nTearOff = m_bTearOff ? m_nTearOffHeight : 0;
  // Measured without the shadow: the menu adds it to the content's size.
  m_layout = m_model.Layout(m_model.MeasureMetrics(0, nTearOff, m_nLeftAreaWidth));
  const RECT m = Services().GetMenuBorderMargins();
  // The laid-out size includes the borders, the left area and the tear-off bar, so they are taken
  // off again. A width of 200 with borders of 3 on both sides and a left area of 20 leaves 174.
  m_nContentWidth = m_layout.sizeWindow.cx - m.left - m.right - m_nLeftAreaWidth;
  m_nContentHeight = m_layout.sizeWindow.cy - m.top - m.bottom - nTearOff;
}

// Moves the stored layout to where the content lies in the window. It works on a copy, so repeated
// calls do not add up, and an empty button rectangle is not moved.
colormenu::ColorMenuLayout CExtPopupColorMenuWnd::GetLayout() const {
  const RECT rcContent = GetContentRect();
  colormenu::ColorMenuLayout layout = m_layout;
  layout.ptGrid.x += rcContent.left;
  layout.ptGrid.y += rcContent.top;
  for (RECT* pRect : {&layout.rcDefault, &layout.rcCustom})
    if (!::IsRectEmpty(pRect)) ::OffsetRect(pRect, rcContent.left, rcContent.top);
  return layout;
}

bool CExtPopupColorMenuWnd::CreatePopupWindow(HWND hWndParent) {
  if (!CExtPopupMenuWnd::CreatePopupWindow(hWndParent)) return false;
  // The value -1 is 0xFFFFFFFF, which RGB cannot produce because its top byte is zero, so it can
  // stand for no initial colour. The selection then starts on the same cell as the current colour,
  // or on none.
  const int nIndex = m_clrInitial == static_cast<COLORREF>(-1) ? kIndexNone : m_model.IndexOfColor(m_clrInitial);
  m_model.m_nCurrentColor = nIndex;
  m_model.m_nSelected = nIndex;
  return true;
}

using DrawBackground = CExtPopupMenuWnd::DRAWBACKGROUNDDATA;
static_assert(DWORD(ColorMenuPainter::kPaintedBackground) == DWORD(DrawBackground::kPaintedBackground) &&
                  DWORD(ColorMenuPainter::kPaintedFrame) == DWORD(DrawBackground::kPaintedFrame),
              "the painter reads the receiver's answer as the menus give it");

void CExtPopupColorMenuWnd::PaintContent(CDC& dc) {
  const RECT rcContent = GetContentRect();
  // The receiver may paint the background and the frame, as of every menu.
  DWORD dwPainted = 0;
  // A false answer ends the paint before the grid is drawn. Otherwise dwPainted tells the painter
  // what the receiver has done already, and the left area and the tear-off bar are painted last,
  // over its result.
  if (!OfferBackground(dc, dwPainted)) return;
  ColorMenuPainter::Paint(dc, m_model, GetLayout(), rcContent, this, dwPainted);
  PaintLeftArea(dc);
  PaintTearOffBar(dc);
}

// The cells are not menu items, so the base class's item logic is told there is nothing under the
// point; the mouse handlers here ask m_model.HitTest instead.
int CExtPopupColorMenuWnd::HitTest(CPoint) const { return kItemNone; }

int CExtPopupColorMenuWnd::HitTest(CPoint, bool& bOnItemArea, bool& bOnEdit) const {
  bOnItemArea = false;
  bOnEdit = false;
  return kItemNone;
}

LRESULT CExtPopupColorMenuWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_QUERYNEWPALETTE && GetSafeHwnd() != NULL) ::InvalidateRect(m_hWnd, NULL, TRUE);
  const LRESULT lResult = CExtPopupMenuWnd::WindowProc(message, wParam, lParam);
  // wParam names the window that changed the palette. Answering our own change with a repaint
  // could realise the palette again and keep the messages going round.
  if (message == WM_PALETTECHANGED && GetSafeHwnd() != NULL && reinterpret_cast<HWND>(wParam) != m_hWnd)
    ::InvalidateRect(m_hWnd, NULL, TRUE);
  return lResult;
}

// Notifications ----------------------------------------------------------------------------------------------

void CExtPopupColorMenuWnd::Post(const ColorNotification& n) {
  // m_bNotifying keeps Post from being entered again while it is still running.
  if (n.eKind == ColorNotification::kNone || m_bNotifying) return;
  m_bNotifying = true;
  // Written before the message goes out, so the variable already holds the colour when the
  // receiver acts. TrackPopupMenu clears the pointer for tracks that the caller does not wait for.
  if (n.bWriteResult && m_pClrResult != nullptr) *m_pClrResult = n.clrResult;
  // A window set for colour changes takes precedence over the menu's command receiver.
  const HWND hReceiver = m_hWndNotifyColorChanged != NULL ? m_hWndNotifyColorChanged : GetCmdReceiver();
  UINT nMessage = g_nMsgNotifyColorChanged;
  WPARAM wParam = static_cast<WPARAM>(n.clr);
  if (n.eKind == ColorNotification::kChangedFinally) nMessage = g_nMsgNotifyColorChangedFinally;
  if (n.eKind == ColorNotification::kCustColor) {
    nMessage = g_nMsgNotifyCustColor;
    // The custom colour message carries no colour; m_lParamCookie still goes with it as with the
    // other two.
    wParam = 0;
  }
  if (IsLive(hReceiver) && nMessage != 0) ::PostMessageA(hReceiver, nMessage, wParam, m_lParamCookie);
  m_bNotifying = false;
}

void CExtPopupColorMenuWnd::NotifyColor(int nIndex, bool bFinal) { Post(m_model.Notify(nIndex, bFinal)); }

void CExtPopupColorMenuWnd::Choose(int nIndex) {
  // While QueryModeFlag answers true, a choice neither notifies nor sounds.
  if (QueryModeFlag()) return;
  NotifyColor(nIndex, true);
  if (CExtSoundPlayer* pPlayer = SoundPlayerFromHolder()) pPlayer->PlaySoundById(CExtSoundPlayer::kSoundMenuCommand);
}

// Goes through the tracking state while a track is running; without one, or when it is closing
// already, the window is destroyed directly. Callers should use no members afterwards, as the menu
// may be gone.
void CExtPopupColorMenuWnd::CloseMenu() {
  MenuTrackingState& state = GetTrackingState();
  if (state.GetTrackedMenu() != nullptr && !state.IsClosing()) {
    state.Close();
    return;
  }
  if (GetSafeHwnd() != NULL) DestroyWindow();
}

bool CExtPopupColorMenuWnd::IsInputLocked() const { return GetTrackingState().GetInputLock() != nullptr; }

void CExtPopupColorMenuWnd::ShowCellTip(int nIndex) {
  CExtPopupMenuTipWnd& tip = GetItemTip();
  // A tip needs a cell, tips switched on, this menu as the tracked one, and a window. If one of
  // these is missing, a tip left from an earlier cell is hidden.
  if (nIndex < 0 || !g_bMenuShowTips || GetTrackingState().GetTrackedMenu() != this || GetSafeHwnd() == NULL) {
    tip.Hide();
    return;
  }
  // The cell is in client coordinates and is mapped to the screen as two points, its opposite
  // corners.
  RECT rc = GetCellRect(nIndex);
  ::MapWindowPoints(m_hWnd, NULL, reinterpret_cast<POINT*>(&rc), 2);
  tip.SetTipStyle(GetItemTipStyle());
  tip.SetText(GetColorName(nIndex));
  tip.Show(m_hWnd, rc);
}

// Input -------------------------------------------------------------------------------------------------------

bool CExtPopupColorMenuWnd::OnKeyboardInput(UINT nVirtKey, UINT nRepeat, UINT nFlags, bool& bPassOn) {
  bPassOn = false;
  if (IsInputLocked()) return true;
  // The model works out what the key means and moves its own selection; this method carries out
  // the effects. Keys the model does not claim go to the base menu.
  const ColorKeyResult r = m_model.OnKey(static_cast<int>(nVirtKey));
  switch (r.eKind) {
    case ColorKeyResult::kNotMine:
      return CExtPopupMenuWnd::OnKeyboardInput(nVirtKey, nRepeat, nFlags, bPassOn);
    case ColorKeyResult::kMoved:
      Post(r.notification);
      if (GetSafeHwnd() != NULL) Invalidate();
      return true;
    case ColorKeyResult::kChosen: {
      // Choose may lead to the end of this menu, so the handle is copied first, and CloseMenu runs
      // only if that window still exists.
      const HWND hSelf = GetSafeHwnd();
      Choose(m_model.m_nSelected);
      if (IsLive(hSelf)) CloseMenu();
      return true;
    }
    case ColorKeyResult::kBack:
      if (CExtPopupMenuWnd* pParent = GetParentMenu()) {
        // The parent menu gets the focus before this window goes, so that it does not fall to some
        // other window. A menu without a parent closes instead.
        pParent->SetFocusToThis();
        DestroyWindow();
      } else {
        CloseMenu();
      }
      return true;
    case ColorKeyResult::kConsumed:
      return true;
  }
  return true;
}

bool CExtPopupColorMenuWnd::OnMouseMove(UINT nMessage, CPoint ptClient, bool& bPassOn) {
  bPassOn = false;
  if (IsInputLocked()) return true;
  if (!IsPointInMenu(ptClient)) {
    // The parent level gets the point in its own coordinates.
    CExtPopupMenuWnd* pParent = GetParentMenu();
    if (pParent == nullptr || pParent->GetSafeHwnd() == NULL) return false;
    return pParent->OnMouseMove(nMessage, ToClientOf(m_hWnd, pParent->GetSafeHwnd(), ptClient), bPassOn);
  }
  if (IsPointInTearOffBar(ptClient)) {
    // The bar is the selection now: its grip strip shows hot.
    ColorNotification none;
    // OnHover answers whether the hover changed, so moves along the bar do not repaint again and
    // again. Its notification is dropped, as the bar has no colour to announce.
    if (m_model.OnHover(kIndexTearOff, none)) Invalidate();
    ShowTearOffTip();
    return true;
  }
  ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
  const int nIndex = m_model.HitTest(GetLayout(), ptClient);
  ColorNotification notification;
  // Moves within one cell end here, so the receiver gets no repeated messages and the tip is not
  // shown anew.
  if (!m_model.OnHover(nIndex, notification)) return true;
  // The handle is kept in a local because the menu may be gone after Post; members are used again
  // only once it proves live.
  const HWND hSelf = m_hWnd;
  Post(notification);
  if (!IsLive(hSelf)) return true;
  Invalidate();
  ShowCellTip(nIndex);
  return true;
}

bool CExtPopupColorMenuWnd::OnMouseInput(UINT nMessage, CPoint ptClient, bool& bPassOn) {
  bPassOn = false;
  if (IsInputLocked()) return true;
  if (!IsPointInMenu(ptClient)) {
    // A press on the button that opened the menu closes it (and does not
    // reach the button, which would open it again).
    POINT ptScreen = ptClient;
    ::ClientToScreen(m_hWnd, &ptScreen);
    if (IsTopLevel() && IsExcludeRectGiven() && ::PtInRect(&GetExcludeRect(), ptScreen)) {
      // Only a press closes the menu. Other messages over that button, such as the release of the
      // click that opened the menu, answer false and leave it open.
      if (nMessage != WM_LBUTTONDOWN && nMessage != WM_RBUTTONDOWN && nMessage != WM_MBUTTONDOWN) return false;
      CloseMenu();
      return true;
    }
    CExtPopupMenuWnd* pParent = GetParentMenu();
    if (pParent == nullptr || pParent->GetSafeHwnd() == NULL) return false;
    return pParent->OnMouseInput(nMessage, ToClientOf(m_hWnd, pParent->GetSafeHwnd(), ptClient), bPassOn);
  }
  if (IsPointInTearOffBar(ptClient)) {
    if (nMessage == WM_LBUTTONDOWN) {
      POINT pt = ptClient;
      ::ClientToScreen(m_hWnd, &pt);
      DoTearOff(pt);  // may end the tracking and this object
    }
    return true;
  }
  // A colour is chosen on release, so the button can go down on one cell and come up on another,
  // which is then the one taken.
  if (nMessage != WM_LBUTTONUP && nMessage != WM_NCLBUTTONUP) return false;
  const HWND hSelf = m_hWnd;
  const int nIndex = m_model.HitTest(GetLayout(), ptClient);
  if (nIndex != kIndexNone) {
    m_model.m_nSelected = nIndex;
    Choose(nIndex);
  }
  // The receiver may have ended the tracking: only the handle tells.
  if (!IsLive(hSelf)) return true;
  CExtPopupMenuWnd* pParent = GetParentMenu();
  POINT ptScreen = ptClient;
  ::ClientToScreen(hSelf, &ptScreen);
  RECT rcParent;
  // A release that also lies over the parent's window is handed on in the parent's client
  // coordinates; in the other case the menu closes. GetWindowRect answers in screen coordinates,
  // hence the mapped point.
  if (pParent != nullptr && pParent->GetSafeHwnd() != NULL && ::GetWindowRect(pParent->GetSafeHwnd(), &rcParent) &&
      ::PtInRect(&rcParent, ptScreen))
    return pParent->OnMouseInput(nMessage, ToClientOf(hSelf, pParent->GetSafeHwnd(), ptClient), bPassOn);
  CloseMenu();
  return true;
}
