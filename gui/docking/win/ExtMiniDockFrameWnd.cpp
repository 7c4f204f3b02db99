// The library's floating frame: creation, geometry, the monitor fit,
// painting, timers and the system notices. The mouse, the resize loop and
// the caption's menu are ExtMiniDockFrameWndMouse.cpp's.
#include "ExtMiniDockFrameWnd.h"

#include <algorithm>

#include "ExtBarKinds.h"
#include "ExtControlBar.h"
#include "ExtDynControlBar.h"
#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPmMonitor.h"
#include "ExtPopupMenuWnd.h"
#include "ExtResourceManager.h"
#include "FloatingFrameRules.h"

// Hosts a floating bar in a mini frame whose border and small caption are drawn by the current
// paint manager instead of Windows. Size and move handlers keep the caption rectangles up to date,
// and the painting, hover and hit code reads them. Work that cannot be done inside a handler, such
// as fitting the frame into the monitor or the first layout after creation, is put off to short
// one-shot timers. Several handlers look up the hosted bar and the paint manager anew and accept
// that either may be missing. The dynamic creation macro is needed because MFC makes floating
// frames from a runtime class.
IMPLEMENT_DYNCREATE(CExtMiniDockFrameWnd, CMiniDockFrameWnd)

BEGIN_MESSAGE_MAP(CExtMiniDockFrameWnd, CMiniDockFrameWnd)
  ON_WM_NCMOUSEMOVE()
  ON_WM_TIMER()
  ON_WM_CLOSE()
  ON_WM_NCPAINT()
  ON_WM_NCACTIVATE()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_NCLBUTTONUP()
  ON_WM_NCRBUTTONDOWN()
  ON_WM_GETMINMAXINFO()
  ON_WM_WINDOWPOSCHANGING()
  ON_WM_WINDOWPOSCHANGED()
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_CAPTURECHANGED()
  ON_WM_LBUTTONUP()
  {WM_RBUTTONDOWN, 0, 0, 0, AfxSig_vwp,
   _AFX_PMSG(void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), &CExtMiniDockFrameWnd::OnLButtonUp)},
  ON_WM_ERASEBKGND()
  ON_WM_NCLBUTTONDBLCLK()
  ON_WM_CANCELMODE()
  ON_WM_PAINT()
  ON_WM_NCCALCSIZE()
  ON_WM_NCHITTEST()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_SETTINGCHANGE()
  ON_WM_DISPLAYCHANGE()
  ON_MESSAGE(WM_THEMECHANGED, CExtMiniDockFrameWnd::OnThemeChanged)
END_MESSAGE_MAP()

namespace {

// Styles the frame never keeps: the system caption and sizing borders, the
// right-to-left layout and reading order.
constexpr DWORD kForeignStyles = WS_CAPTION | WS_THICKFRAME | 0x00000200;
constexpr DWORD kForeignExStyles = WS_EX_STATICEDGE | WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME;
constexpr DWORD kMirrorExStyles = WS_EX_LAYOUTRTL | WS_EX_RTLREADING;
// SWP_NOSENDCHANGING keeps this call from sending WM_WINDOWPOSCHANGING, and SWP_NOREDRAW leaves
// the screen alone. It suits the style change during creation; kReapply is for a live frame and
// leaves both in force.
constexpr UINT kReframe = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_FRAMECHANGED |
                          SWP_NOCOPYBITS | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING;
constexpr UINT kReapply =
    SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOOWNERZORDER;

// The frame itself is not mirrored, so the reading direction reaches the caption painter as a
// plain flag taken from here. Without a resource manager the interface counts as left to right.
bool IsRightToLeftInterface() {
  CExtResourceManager* pResources = ResourceManagerFromHolder();
  return pResources != nullptr && pResources->GetLayoutDirection() == 1;
}

RECT WorkAreaOf(const CWnd* pWnd) {
  MonitorParamsInit parms;
  GetMonitorParmsForWindow(parms, pWnd);
  return parms.m_rcWorkArea;
}

// The window and client rectangles in window coordinates.
void WindowAndClient(HWND hWnd, RECT& rcWindow, RECT& rcClient) {
  // The client rectangle goes to screen coordinates first and then loses the window's corner. A
  // window at (100,200)-(400,500) with a border of 4 and a caption of 17 has a client size of 292
  // by 275, which lies at (104,221)-(396,496) on screen and becomes (4,21)-(296,296).
  RECT rcScreen;
  ::GetWindowRect(hWnd, &rcScreen);
  ::GetClientRect(hWnd, &rcClient);
  ::MapWindowPoints(hWnd, NULL, reinterpret_cast<POINT*>(&rcClient), 2);
  ::OffsetRect(&rcClient, -rcScreen.left, -rcScreen.top);
  rcWindow = RECT{0, 0, rcScreen.right - rcScreen.left, rcScreen.bottom - rcScreen.top};
}

bool FocusInside(HWND hWnd) {
  // GetFocus reports only the calling thread's focus, so it is NULL while another application has
  // the keyboard, and the caption is then painted inactive.
  const HWND hFocus = ::GetFocus();
  return hFocus != NULL && (hFocus == hWnd || ::IsChild(hWnd, hFocus));
}

// The first visible resizable bar in a nested container, depth first.
CExtControlBar* FirstResizableBar(CExtDynControlBar* pContainer, int nDepth) {
  CExtDockBar* pNested = pContainer != nullptr ? pContainer->GetNestedDockBar() : nullptr;
  // The depth limit stops the recursion if containers should ever be nested in a ring; levels 0 to
  // 32 are searched.
  if (pNested == nullptr || nDepth > 32) return nullptr;
  for (int i = 0; i < pNested->m_arrBars.GetSize(); ++i) {
    CExtControlBar* pBar = DYNAMIC_DOWNCAST(CExtControlBar, pNested->GetDockedControlBar(i));
    // The bar array of an MFC dock bar also holds null row separators, and the cast turns those
    // and foreign bar classes into null. Hidden and fixed-size bars are passed over, containers
    // included, so nothing inside a hidden container can supply the caption.
    if (pBar == nullptr || pBar->m_hWnd == NULL || !pBar->IsVisible() || pBar->IsFixedMode()) continue;
    CExtDynControlBar* pInner = DYNAMIC_DOWNCAST(CExtDynControlBar, pBar);
    if (pInner == nullptr) return pBar;
    // A container without a suitable bar does not end the search; the loop goes on with its next
    // sibling.
    if (CExtControlBar* pFound = FirstResizableBar(pInner, nDepth + 1)) return pFound;
  }
  return nullptr;
}

}  // namespace

// Life ----------------------------------------------------------------------------------------------

CExtMiniDockFrameWnd::CExtMiniDockFrameWnd() { RegisterBridge(); }

// The bridge is registered with this object's address, so it has to be withdrawn before the object
// is gone.
CExtMiniDockFrameWnd::~CExtMiniDockFrameWnd() { UnregisterBridge(); }

// CFrameWnd::EnableDocking sets the same member to MFC's own mini frame class, so call this after
// EnableDocking or the choice is lost.
bool CExtMiniDockFrameWnd::SetFloatingFrameClass(CFrameWnd* pFrame) {
  if (pFrame == nullptr) return false;
  pFrame->m_pFloatingFrameClass = RUNTIME_CLASS(CExtMiniDockFrameWnd);
  return true;
}

BOOL CExtMiniDockFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CMiniDockFrameWnd::PreCreateWindow(cs)) return FALSE;
  // Mirroring would count x from the right edge, while the code here takes every offset from the
  // window's left edge.
  cs.dwExStyle &= ~kMirrorExStyles;
  return TRUE;
}

BOOL CExtMiniDockFrameWnd::Create(CWnd* pParent, DWORD dwBarStyle) {
  if (!CMiniDockFrameWnd::Create(pParent, dwBarStyle)) return FALSE;
  // The styles are cleared again on the finished windows, this time on the inner dock bar as well,
  // whose creation does not pass through PreCreateWindow above.
  for (HWND h : {m_hWnd, m_wndDockBar.m_hWnd}) {
    CWnd::ModifyStyle(h, 0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0);
    CWnd::ModifyStyleEx(h, kMirrorExStyles, 0, 0);
  }
  ::SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG>(GetStyle() & ~kForeignStyles));
  ::SetWindowLong(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(GetExStyle() & ~kForeignExStyles));
  ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0, kReframe);
  // No bar is docked yet at this point, so the caption buttons and the floating size wait for the
  // timer, which is served after the caller has returned to the message loop.
  SetTimer(kTimerLayout, 1, nullptr);
  EnableToolTips(TRUE);
  // A frame without tips is still usable, so a failure here does not fail the creation. The tip
  // code tests the control's handle before it uses it.
  if (m_wndToolTip.Create(this)) m_wndToolTip.Activate(TRUE);
  return TRUE;
}

CControlBar* CExtMiniDockFrameWnd::GetBar() const {
  if (m_wndDockBar.m_hWnd == NULL) return nullptr;
  // The hosted bar is the dock bar's first child in Z order. FromHandlePermanent finds only
  // windows with a lasting C++ object, so no temporary wrapper can be returned; the result is null
  // while the dock bar is empty.
  const HWND hChild = ::GetWindow(m_wndDockBar.m_hWnd, GW_CHILD);
  return hChild != NULL ? DYNAMIC_DOWNCAST(CControlBar, CWnd::FromHandlePermanent(hChild)) : nullptr;
}

// Null here does not mean an empty frame: a plain MFC bar is found by GetBar but not by this
// method. Callers then use the window title and the frame's own close button.
CExtControlBar* CExtMiniDockFrameWnd::GetExtBar() const { return DYNAMIC_DOWNCAST(CExtControlBar, GetBar()); }

CObject* CExtMiniDockFrameWnd::MiniFrameBar() const { return GetExtBar(); }

// The paint-manager bridge -------------------------------------------------------------------------

void CExtMiniDockFrameWnd::RegisterBridge() {
  // The flag makes a second call harmless and lets UnregisterBridge withdraw only what was really
  // installed. An object built off the GUI thread stays unregistered.
  if (m_bBridged || !CExtControlBar::IsGuiThread()) return;
  g_PaintManager.InstallBridge(this);
  m_bBridged = true;
}

void CExtMiniDockFrameWnd::UnregisterBridge() {
  if (!m_bBridged) return;
  g_PaintManager.UninstallBridge(this);
  m_bBridged = false;
}

CExtPaintManager* CExtMiniDockFrameWnd::GetBridgePaintManager() const { return CurrentPaintManager(); }

void CExtMiniDockFrameWnd::NotifyManagerReplaced(CExtPaintManager*) {
  // Registration happens in the constructor, so a change of manager can arrive before the window
  // exists.
  if (m_hWnd == NULL || !::IsWindow(m_hWnd)) return;
  SetWindowPos(nullptr, 0, 0, 0, 0, kReapply);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

// Geometry -----------------------------------------------------------------------------------------

floatframe::Metrics CExtMiniDockFrameWnd::FrameMetrics() {
  // The values are read from the system at each call and not kept, so changed settings count from
  // the next calculation on.
  floatframe::Metrics m;
  m.cxFrame = ::GetSystemMetrics(SM_CXFRAME);
  m.cyFrame = ::GetSystemMetrics(SM_CYFRAME);
  m.cySmCaption = ::GetSystemMetrics(SM_CYSMCAPTION);
  m.cxSmSize = ::GetSystemMetrics(SM_CXSMSIZE);
  return m;
}

// This is the inverse of the fallback in OnNcCalcSize. With a border of 4 and a caption of 17, a
// client area (0,0)-(200,100) grows to (-4,-21)-(204,104), and OnNcCalcSize takes it back to the
// same client area.
void CExtMiniDockFrameWnd::CalcWindowRect(LPRECT lpClientRect, UINT) {
  const floatframe::Metrics m = FrameMetrics();
  ::InflateRect(lpClientRect, m.cxFrame, m.cyFrame);
  lpClientRect->top -= m.cySmCaption;
}

void CExtMiniDockFrameWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp) {
  // The look may compute the client area; where it does not (no shipped
  // look does), the border and the small caption of the system metrics.
  RECT& rc = lpncsp->rgrc[0];
  CExtPaintManager* pPM = CurrentPaintManager();
  if (pPM != nullptr && pPM->FrameNcCalcSize(rc, this, GetExtBar())) return;
  const floatframe::Metrics m = FrameMetrics();
  ::InflateRect(&rc, -m.cxFrame, -m.cyFrame);
  rc.top += m.cySmCaption;
  // A window smaller than its own border would give a reversed rectangle. With a width of 6 and a
  // border of 4 the sides become 4 and 2, and right is then raised to 4, an empty client area.
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  if (rc.right < rc.left) rc.right = rc.left;
}

void CExtMiniDockFrameWnd::UpdateCaptionRects() {
  // The look lays out the small caption; without one the frame has none.
  RECT rcCaption{0, 0, 0, 0};
  CExtPaintManager* pPM = CurrentPaintManager();
  if (pPM == nullptr || !pPM->GetSmallCaptionRect(rcCaption, this, reinterpret_cast<LPARAM>(GetExtBar()), 0))
    rcCaption = RECT{0, 0, 0, 0};
  // Both rectangles are in window coordinates, which is why the hover code subtracts the window's
  // corner from the cursor position. The close button is derived from the caption and must be
  // computed after it.
  m_rcCaption = rcCaption;
  m_rcCloseButton = floatframe::CloseButtonRect(FrameMetrics(), m_rcCaption);
}

void CExtMiniDockFrameWnd::OnSize(UINT nType, int cx, int cy) {
  RECT rcWnd;
  GetWindowRect(&rcWnd);
  // The caption follows the width whether or not the frame fits, so that
  // its buttons and hit test never use a stale rectangle.
  UpdateCaptionRects();
  if (!floatframe::SizeFitsWorkArea(cx, cy, rcWnd, WorkAreaOf(this))) {
    // The base class does not lay out a size that does not fit. The timer later calls
    // FitIntoMonitor, whose resize comes back here with the corrected size. While that resize runs
    // the lock is set, so a size that still fails cannot start the timer again and again.
    if (!(m_nFrameFlags & kLayoutLocked)) SetTimer(kTimerMonitorFit, 1, nullptr);
    return;
  }
  CMiniDockFrameWnd::OnSize(nType, cx, cy);
  const HWND hWnd = m_hWnd;
  if (CExtControlBar* pBar = GetExtBar()) {
    // The buttons must exist before they can be placed.
    pBar->CreateCaptionButtons();
    pBar->LayoutCaptionButtons();
  }
  PassPaintMessages(true, true, true);
  (void)hWnd;
}

void CExtMiniDockFrameWnd::MoveLocked(const RECT& rc) {
  // SetWindowPos sends WM_WINDOWPOSCHANGED and WM_SIZE before it returns, so the flag covers both
  // handlers for exactly the length of this call and keeps them from asking for another fit.
  m_nFrameFlags |= kLayoutLocked;
  SetWindowPos(nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  if (::IsWindow(m_hWnd)) SendMessage(WM_NCPAINT);
  m_nFrameFlags = static_cast<BYTE>(m_nFrameFlags & ~kLayoutLocked);
}

void CExtMiniDockFrameWnd::FitIntoMonitor() {
  // The first move can run handlers that destroy the frame. The handle is therefore kept in a
  // local variable, and the second move is made only if that window still exists.
  const HWND hWnd = m_hWnd;
  RECT rcWnd;
  GetWindowRect(&rcWnd);
  const floatframe::MonitorFit fit = floatframe::FitToWorkArea(rcWnd, WorkAreaOf(this));
  if (fit.bShrink) MoveLocked(fit.rcShrunk);
  if (fit.bMove && ::IsWindow(hWnd)) MoveLocked(fit.rcMoved);
}

void CExtMiniDockFrameWnd::OnWindowPosChanging(WINDOWPOS* pPos) {
  CMiniDockFrameWnd::OnWindowPosChanging(pPos);
  // Leaving early when the styles are already clean spares an ordinary move the full frame
  // recalculation that SWP_FRAMECHANGED causes.
  if ((GetStyle() & kForeignStyles) == 0 && (GetExStyle() & kForeignExStyles) == 0) return;
  ::SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG>(GetStyle() & ~kForeignStyles));
  ::SetWindowLong(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(GetExStyle() & ~kForeignExStyles));
  // Windows caches frame styles, and a change by SetWindowLong takes effect only with a frame
  // change. Adding the flag to the pending move avoids a second SetWindowPos.
  pPos->flags |= SWP_FRAMECHANGED;
}

void CExtMiniDockFrameWnd::OnWindowPosChanged(WINDOWPOS* pPos) {
  CMiniDockFrameWnd::OnWindowPosChanged(pPos);
  // A move without a size change brings no WM_SIZE: the monitor fit is
  // checked here too.
  if (!(pPos->flags & SWP_NOMOVE) && (pPos->flags & SWP_NOSIZE) && !(m_nFrameFlags & kLayoutLocked)) {
    RECT rcWnd;
    GetWindowRect(&rcWnd);
    if (!floatframe::SizeFitsWorkArea(rcWnd.right - rcWnd.left, rcWnd.bottom - rcWnd.top, rcWnd, WorkAreaOf(this)))
      SetTimer(kTimerMonitorFit, 1, nullptr);
  }
  // The correction below moves the window and so enters this handler again; m_bInPosChanged ends
  // that inner call here. During a resize loop the position is left to the loop.
  if (m_nResizeMode != 0 || (pPos->flags & SWP_NOMOVE) || m_bInPosChanged) return;
  CExtControlBar* pBar = GetExtBar();
  if (pBar == nullptr || !pBar->BarIsFloating()) return;
  m_bInPosChanged = true;
  const HWND hWnd = m_hWnd;
  RECT rcWnd;
  GetWindowRect(&rcWnd);
  const int nTop = floatframe::TopAfterMove(rcWnd, WorkAreaOf(this), ::GetSystemMetrics(SM_CYSMCAPTION));
  if (nTop != rcWnd.top) SetWindowPos(nullptr, rcWnd.left, nTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (::IsWindow(hWnd)) {
    // The bar is looked up again because the move may have changed what the frame holds.
    pBar = GetExtBar();
    if (pBar != nullptr) pBar->LayoutCaptionButtons();
    PostMessage(WM_NCPAINT);
    PassPaintMessages(true, true, true);
  }
  if (::IsWindow(hWnd)) m_bInPosChanged = false;
}

void CExtMiniDockFrameWnd::OnGetMinMaxInfo(MINMAXINFO* pInfo) {
  CMiniDockFrameWnd::OnGetMinMaxInfo(pInfo);
  const RECT rcWork = WorkAreaOf(this);
  const LONG cxWork = rcWork.right - rcWork.left, cyWork = rcWork.bottom - rcWork.top;
  // The limit is only ever lowered. With a work area 1920 wide, a maximum of 1936 becomes 1920 and
  // one of 800 stays. An empty work area is ignored, since it would leave the frame no size at
  // all.
  if (cxWork >= 1) pInfo->ptMaxTrackSize.x = std::min(pInfo->ptMaxTrackSize.x, cxWork);
  if (cyWork >= 1) pInfo->ptMaxTrackSize.y = std::min(pInfo->ptMaxTrackSize.y, cyWork);
}

// Timers ------------------------------------------------------------------------------------------------

void CExtMiniDockFrameWnd::OnTimer(UINT_PTR nIDEvent) {
  switch (nIDEvent) {
    case kTimerLayout:
      OnLayoutTimer();
      return;
    case kTimerCaptionHover: {
      POINT pt;
      if (::GetCursorPos(&pt)) UpdateCaptionHover(pt, false);
      return;
    }
    case kTimerButtonHover:
      OnButtonHoverTimer();
      return;
    case kTimerMonitorFit:
      // Windows timers repeat until killed, so this one is stopped before the fit, which makes it
      // a single shot.
      KillTimer(kTimerMonitorFit);
      FitIntoMonitor();
      return;
    default:
      break;
  }
  CControlBar* pBar = GetBar();
  // A bar's timer is recognised by the bar's control ID. It is compared only after the frame's own
  // timer numbers have been ruled out.
  if (pBar != nullptr && nIDEvent == static_cast<UINT_PTR>(pBar->GetDlgCtrlID())) {
    OnBarTimer();
    return;
  }
  CMiniDockFrameWnd::OnTimer(nIDEvent);
}

void CExtMiniDockFrameWnd::OnLayoutTimer() {
  KillTimer(kTimerLayout);
  CExtControlBar* pBar = GetExtBar();
  if (pBar == nullptr) return;
  pBar->LayoutCaptionButtons();
  if (IsWindowVisible()) SendMessage(WM_NCPAINT);
  // The floating size is the bar's room, the client area: the window size
  // would grow the frame by its border at every layout.
  if (!pBar->IsFixedMode()) {
    RECT rcClient;
    GetClientRect(&rcClient);
    // An empty client area is not recorded, so the bar keeps its last usable floating size.
    // Fixed-size bars are left out altogether.
    if (rcClient.right > 0 && rcClient.bottom > 0) pBar->SetSizeFloating(SIZE{rcClient.right, rcClient.bottom});
  }
}

void CExtMiniDockFrameWnd::OnButtonHoverTimer() {
  // The timer polls the cursor because leaving a button need not bring another mouse message to
  // this frame. It stops when the bar is gone or while a bar is being dragged.
  CExtControlBar* pBar = GetExtBar();
  if (pBar == nullptr || CExtControlBar::GetDraggedBar() != nullptr) {
    KillTimer(kTimerButtonHover);
    return;
  }
  POINT pt;
  if (!::GetCursorPos(&pt)) return;
  if (pBar->HitTestNcButtons(pt) == HTCLIENT) {
    // The paint message is only posted, so it is handled after the hover flag has been cleared on
    // the next line and shows the buttons unlit. The test at the end then stops the timer in the
    // same tick.
    PostMessage(WM_NCPAINT);
    pBar->ModifyNcStateFlags(CExtControlBar::kNcButtonHover, 0);
  }
  if ((pBar->GetNcStateFlags() & CExtControlBar::kNcButtonHover) == 0) KillTimer(kTimerButtonHover);
}

void CExtMiniDockFrameWnd::OnBarTimer() {
  // Raising the frame would disturb a resize, an open menu or a modal dialog that has disabled it.
  // A NULL focus means that no window of this thread has the keyboard.
  if (m_nResizeMode != 0 || IsMenuTracking() || !IsWindowEnabled() || ::GetFocus() == NULL) return;
  // Only a frame the user works in comes to the top: a timer must not take
  // the activation from another window.
  const HWND hActive = ::GetActiveWindow();
  if (hActive != m_hWnd && !::IsChild(m_hWnd, hActive)) return;
  POINT pt;
  if (!::GetCursorPos(&pt)) return;
  const HWND hUnder = ::WindowFromPoint(pt);
  if (hUnder != m_hWnd && !::IsChild(m_hWnd, hUnder)) return;
  BringWindowToTop();
}

// Caption hover ---------------------------------------------------------------------------------------

void CExtMiniDockFrameWnd::UpdateCaptionHover(POINT ptScreen, bool bShowTip) {
  CExtControlBar* pBar = GetExtBar();
  if (pBar != nullptr) {
    CExtBarNcAreaButton* pButton = nullptr;
    pBar->HitTestNcButtons(ptScreen, &pButton);
    if (!bShowTip || pButton == nullptr) return;
    TOOLINFO ti = {};
    ti.cbSize = sizeof(ti);
    // The buttons of a floating bar are placed in this frame's window.
    RECT rcWnd;
    GetWindowRect(&rcWnd);
    RECT rcScreen = pButton->GetRect();
    ::OffsetRect(&rcScreen, rcWnd.left, rcWnd.top);
    // The button's rectangle and this point are relative to the window, the tip's rectangle to the
    // screen. With the window at (500,300), a button at (180,4)-(196,20) gives a tip rectangle of
    // (680,304)-(696,320).
    const INT_PTR nHit = pButton->OnToolHitTest(POINT{ptScreen.x - rcWnd.left, ptScreen.y - rcWnd.top}, &ti);
    if (nHit > 0 && ti.lpszText != nullptr && ti.lpszText != LPSTR_TEXTCALLBACK && ti.lpszText[0] != '\0')
      pBar->ShowCaptionButtonTip(pBar->GetTipWindow(), rcScreen, ti.lpszText);
    // By MFC's convention the hit test allocates the text with malloc and the caller frees it.
    // LPSTR_TEXTCALLBACK is a marker and not a pointer, so it must be neither read nor freed.
    if (ti.lpszText != nullptr && ti.lpszText != LPSTR_TEXTCALLBACK) ::free(ti.lpszText);
    return;
  }
  RECT rcWnd;
  GetWindowRect(&rcWnd);
  const POINT pt{ptScreen.x - rcWnd.left, ptScreen.y - rcWnd.top};
  const DWORD nHover = ::PtInRect(&m_rcCloseButton, pt) ? 1 : 0;
  // Painting only on a change keeps the 20 millisecond timer from redrawing the caption at every
  // tick. The timer runs just while the button is lit and notices when the cursor leaves the frame
  // without a further mouse message.
  if (nHover != m_nCaptionHover) {
    m_nCaptionHover = nHover;
    SendMessage(WM_NCPAINT);
  }
  if (m_nCaptionHover != 0) SetTimer(kTimerCaptionHover, 20, nullptr);
  else KillTimer(kTimerCaptionHover);
}

void CExtMiniDockFrameWnd::OnNcMouseMove(UINT nHitTest, CPoint point) {
  UpdateCaptionHover(point, true);
  CMiniDockFrameWnd::OnNcMouseMove(nHitTest, point);
}

CString CExtMiniDockFrameWnd::FloatingCaptionText() const {
  CString strText;
  // If the hosted bar is no container the cast gives null, the search finds nothing and the text
  // stays empty.
  CExtControlBar* pBar = FirstResizableBar(DYNAMIC_DOWNCAST(CExtDynControlBar, GetBar()), 0);
  if (pBar != nullptr) pBar->GetBarCaption(strText);
  return strText;
}

// Painting ----------------------------------------------------------------------------------------------

void CExtMiniDockFrameWnd::OnNcPaint() {
  CWindowDC dc(this);
  RECT rcWindow, rcClient;
  WindowAndClient(m_hWnd, rcWindow, rcClient);
  // The client area is cut out of the clip, so copying the buffer to the window cannot overwrite
  // the bar. The inner block ends the buffer's life before the paint manager is told that the
  // session is complete.
  dc.ExcludeClipRect(&rcClient);
  {
    CExtMemoryDC memory(&dc, &rcWindow, CExtMemoryDC::kDefault);
    PaintFrameNc(memory, rcWindow, rcClient);
  }
  CExtPaintManager* pPM = CurrentPaintManager();
  if (pPM != nullptr) pPM->OnPaintSessionComplete(this);
}

void CExtMiniDockFrameWnd::PaintFrameNc(CDC& dc, const RECT& rcWindow, const RECT& rcClient) {
  // OnNcPaint and OnPrint both draw through here, and both pass rectangles relative to the
  // window's corner. The order matters: borders first, then the caption, and the buttons last so
  // that the caption does not cover them.
  CExtPaintManager* pPM = CurrentPaintManager();
  if (pPM == nullptr) return;
  CExtControlBar* pBar = GetExtBar();
  const bool bFixed = pBar != nullptr && pBar->IsFixedMode();
  // The looks paint a floating frame's border as a floating bar's borders.
  const bool bHover = pBar == nullptr || (pBar->GetNcStateFlags() & CExtControlBar::kNcFocusInside) != 0;
  ControlBarBordersPaintData borders(this, rcWindow, rcClient, bHover, true, !bFixed, !bFixed);
  pPM->PaintControlBarBorders(dc, borders);
  CString strText;
  RECT rcText = m_rcCaption;
  if (pBar == nullptr) {
    GetWindowText(strText);
    // Without a library bar the text ends at the frame's own close button. Otherwise the bar
    // narrows the rectangle itself, in LayoutCaptionText.
    rcText.right = m_rcCloseButton.left;
  } else {
    if (DYNAMIC_DOWNCAST(CExtDynControlBar, pBar) != nullptr) strText = FloatingCaptionText();
    else pBar->GetBarCaption(strText);
    pBar->LayoutCaptionText(dc, rcText);
  }
  rcText.left += 2;
  rcText.right -= 2;
  // On a very narrow frame the margins would cross: 10 to 12 becomes 12 to 10, and right is then
  // set to 12, which leaves no room for text.
  if (rcText.right < rcText.left) rcText.right = rcText.left;
  const bool bActive = FocusInside(m_hWnd);
  DockingCaptionPaintData caption(this, m_rcCaption, rcText, bActive, true, false, !bFixed,
                                  strText.IsEmpty() ? nullptr : static_cast<LPCTSTR>(strText),
                                  IsRightToLeftInterface());
  pPM->PaintDockingCaption(dc, caption);
  if (pBar != nullptr) pBar->PaintNcButtons(dc);
}

void CExtMiniDockFrameWnd::OnPaint() {
  // The paint DC comes before any return because its constructor validates the update region.
  // Without it Windows would send WM_PAINT again without end.
  CPaintDC dcPaint(this);
  RECT rcClient;
  GetClientRect(&rcClient);
  if (::IsRectEmpty(&rcClient)) return;
  CExtPaintManager* pPM = CurrentPaintManager();
  if (pPM == nullptr) return;
  CExtMemoryDC memory(&dcPaint, &rcClient, CExtMemoryDC::kDefault);
  // The solid colour is used when the look does not want an inherited background and also when it
  // fails to paint one.
  if (!pPM->IsBackgroundInherited(this) || !pPM->PaintDockerBackground(true, memory, this))
    memory.FillSolidRect(&rcClient, pPM->GetColor(kExtClr3dFaceOut, this));
}

// OnPaint fills the whole client area from a buffer, so erasing first would only cause flicker.
BOOL CExtMiniDockFrameWnd::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL CExtMiniDockFrameWnd::OnNcActivate(BOOL bActive) {
  const BOOL bResult = CMiniDockFrameWnd::OnNcActivate(bActive);
  // The border is painted after the base class has handled the message, so it covers whatever that
  // handling drew.
  if (IsWindowVisible()) SendMessage(WM_NCPAINT);
  // Lit up, the frame shows its bar and the bar's content again at once,
  // beside the border it has just painted.
  CControlBar* pBar = GetBar();
  if (bActive && pBar != nullptr && pBar->m_hWnd != NULL)
    pBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  return bResult;
}

LRESULT CExtMiniDockFrameWnd::OnPrint(HDC hDC, LPARAM lFlags) {
  CDC* pDC = CDC::FromHandle(hDC);
  if (pDC == nullptr) return 1;
  RECT rcWindow, rcClient;
  WindowAndClient(m_hWnd, rcWindow, rcClient);
  if (lFlags & PRF_NONCLIENT) {
    const int nSaved = pDC->SaveDC();
    pDC->ExcludeClipRect(&rcClient);
    PaintFrameNc(*pDC, rcWindow, rcClient);
    pDC->RestoreDC(nSaved);
  }
  if (lFlags & PRF_CHILDREN) {
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT)) {
      if (!::IsWindowVisible(h)) continue;
      RECT rc;
      ::GetWindowRect(h, &rc);
      RECT rcFrame;
      GetWindowRect(&rcFrame);
      const int nSaved = pDC->SaveDC();
      ::SetViewportOrgEx(hDC, rc.left - rcFrame.left, rc.top - rcFrame.top, nullptr);
      ::SendMessage(h, WM_PRINT, reinterpret_cast<WPARAM>(hDC), lFlags | PRF_NONCLIENT | PRF_CLIENT);
      pDC->RestoreDC(nSaved);
    }
  }
  return 1;
}

LRESULT CExtMiniDockFrameWnd::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  // Both print messages are answered before the message map sees them, so the default printing
  // does not draw a system frame.
  if (nMsg == WM_PRINT || nMsg == WM_PRINTCLIENT) return OnPrint(reinterpret_cast<HDC>(wParam), lParam);
  return CMiniDockFrameWnd::WindowProc(nMsg, wParam, lParam);
}

// System notices -------------------------------------------------------------------------------------------

void CExtMiniDockFrameWnd::ReapplyFrame() {
  // The frame change makes Windows ask for the client area again, and only then do the layout and
  // the caption rectangles work with the new measures. The bar's buttons and floating size follow
  // with the layout timer.
  SetWindowPos(nullptr, 0, 0, 0, 0, kReapply);
  if (!::IsWindow(m_hWnd)) return;
  RecalcLayout(TRUE);
  if (GetExtBar() != nullptr) UpdateCaptionRects();
  SetTimer(kTimerLayout, 1, nullptr);
}

void CExtMiniDockFrameWnd::OnSysColorChange() {
  CMiniDockFrameWnd::OnSysColorChange();
  RelaySystemNoticeToManagers(this, CurrentPaintManager(), WM_SYSCOLORCHANGE, 0, 0);
  // New colours do not alter any measure, so repainting is enough here; settings and theme changes
  // go through ReapplyFrame.
  Invalidate();
}

void CExtMiniDockFrameWnd::OnDisplayChange(UINT nBitsPerPixel, int cx, int cy) {
  Default();
  // The size is packed again as the message carried it, width in the low word: 1920 by 1080 gives
  // 0x04380780.
  RelaySystemNoticeToManagers(this, CurrentPaintManager(), WM_DISPLAYCHANGE, nBitsPerPixel, MAKELPARAM(cx, cy));
  Invalidate();
}

void CExtMiniDockFrameWnd::OnSettingChange(UINT uFlags, LPCTSTR lpszSection) {
  CMiniDockFrameWnd::OnSettingChange(uFlags, lpszSection);
  RelaySystemNoticeToManagers(this, CurrentPaintManager(), WM_SETTINGCHANGE, uFlags,
                              reinterpret_cast<LPARAM>(lpszSection));
  ReapplyFrame();
}

LRESULT CExtMiniDockFrameWnd::OnThemeChanged(WPARAM wParam, LPARAM lParam) {
  const LRESULT lResult = Default();
  RelaySystemNoticeToManagers(this, CurrentPaintManager(), WM_THEMECHANGED, wParam, lParam);
  ReapplyFrame();
  return lResult;
}

// Tips ---------------------------------------------------------------------------------------------------------

INT_PTR CExtMiniDockFrameWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
  CControlBar* pBar = GetBar();
  if (m_wndToolTip.m_hWnd == NULL || pBar == nullptr || (pBar->m_dwStyle & CBRS_TOOLTIPS) == 0) return -1;
  POINT ptBar = point;
  ::MapWindowPoints(m_hWnd, pBar->m_hWnd, &ptBar, 1);
  TOOLINFO ti = {};
  ti.cbSize = sizeof(ti);
  const INT_PTR nHit = pBar->OnToolHitTest(CPoint(ptBar), &ti);
  if (nHit >= 0 && ti.lpszText != nullptr && ti.lpszText != LPSTR_TEXTCALLBACK) {
    CToolTipCtrl& tip = const_cast<CToolTipCtrl&>(m_wndToolTip);
    tip.AddTool(const_cast<CExtMiniDockFrameWnd*>(this), ti.lpszText);
  }
  if (ti.lpszText != nullptr && ti.lpszText != LPSTR_TEXTCALLBACK) ::free(ti.lpszText);
  (void)pTI;
  // MFC's own tip handling always hears that there is no tool here, so it shows no second tip
  // beside the one of m_wndToolTip.
  return -1;
}

BOOL CExtMiniDockFrameWnd::PreTranslateMessage(MSG* pMsg) {
  // The tip control learns of mouse movement only through relayed messages. They are passed on
  // before the base class, which may consume them.
  if (m_wndToolTip.m_hWnd != NULL) m_wndToolTip.RelayEvent(pMsg);
  return CMiniDockFrameWnd::PreTranslateMessage(pMsg);
}
