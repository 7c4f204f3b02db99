/*
 * Draws and runs a window's caption and borders itself, taking measurements, region and painting
 * from the current paint manager. Messages enter through FilterMessageBefore and Handle, which may
 * answer them at once; FilterMessageAfter does the region work on position changes and the late
 * removal of the border style. Caption rectangles are measured on demand and kept until
 * ForgetCaptionRects, so hit testing, painting and button tracking share one measurement. Button
 * state lives in m_buttons, and mouse capture follows it. A command sent to the window can end
 * this object, so the code after it first looks at the life token m_pAlive.
 */
#include "ExtNcFrameImpl.h"

#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPmMonitor.h"

namespace {

using ExtNcFrame::CaptionRects;

// The hit-test codes whose rectangles the paint manager gives, in the order
// they are tried after the caption buttons.
const UINT kFrameHitCodes[] = {HTTOPLEFT, HTTOPRIGHT, HTBOTTOMLEFT, HTBOTTOMRIGHT, HTTOP,
                               HTBOTTOM,  HTLEFT,     HTRIGHT,      HTSYSMENU,     HTCAPTION};

// SetCaptionIcon scales whatever it is given to this size, so a 32x32 icon is stored as 16x16.
const SIZE kCaptionIconSize{16, 16};

// The signed point that mouse and hit-test messages carry.
POINT PointOf(LPARAM lParam) {
  // The casts to short keep the sign: on a monitor left of the primary one, a low word of 0xFFF6
  // means x = -10, not 65526.
  return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

bool IsEmptyMargins(const RECT& rc) { return rc.left == 0 && rc.top == 0 && rc.right == 0 && rc.bottom == 0; }

}  // namespace

// Only the lifetime of the shared bool counts, not its value: SendCaptionCommand and the bridge
// watch it through weak pointers to learn whether this object still exists.
CExtNcFrameImpl::CExtNcFrameImpl() : m_bridge(this), m_pAlive(std::make_shared<bool>(true)) {
  m_wndTip.SetTipStyle(CExtPopupMenuTipWnd::kStyleBox);
}

CExtNcFrameImpl::~CExtNcFrameImpl() {
  // The token goes first, so that code further up the call stack that watches it already finds it
  // expired.
  m_pAlive.reset();
  // Without an owner the bridge reports no window, so a notification can no longer reach into this
  // half-destroyed frame. The bridge's own destructor calls UnregisterBridge a second time.
  m_bridge.SetOwner(nullptr);
  m_bridge.UnregisterBridge();
}

CWnd* CExtNcFrameImpl::FramedCWnd() const { return CWnd::FromHandle(GetFramedWindow()); }

std::string CExtNcFrameImpl::GetButtonTipText(UINT nSysCmd) const {
  return ExtNcFrame::NcButtonTipText(nSysCmd, IsWindowZoomed());
}

// Takes the manager as a parameter because the bridge asks about the manager being installed,
// while IsThemedFrameOn asks about the current one. False without the enable flag, a live window
// or a manager.
bool CExtNcFrameImpl::IsThemedFrameOnFor(CExtPaintManager* pManager) const {
  const HWND hWnd = GetFramedWindow();
  if ((m_nEnableFlags & kEnableThemedFrame) == 0 || hWnd == NULL || !::IsWindow(hWnd) || pManager == nullptr)
    return false;
  return pManager->NcFrame_IsSupported(CWnd::FromHandle(hWnd));
}

bool CExtNcFrameImpl::IsThemedFrameOn() const { return IsThemedFrameOnFor(CurrentPaintManager()); }

// With this answer Handle goes on to its second switch, and OnNcCalcSize takes its margins from
// the paint manager instead of GetExtraMargins.
bool CExtNcFrameImpl::IsFrameSuspended() const { return false; }

void CExtNcFrameImpl::GetExtraMargins(RECT& rcMargins) const { ::SetRectEmpty(&rcMargins); }

// Decides whether the caption is painted as active. The flag kept by WM_ACTIVATE and
// WM_ACTIVATEAPP wins; without it the active window is examined, and one that is this window, its
// child, or has a parent or owner also counts. Activating an owned dialog therefore leaves the
// caption drawn active.
bool CExtNcFrameImpl::IsFrameActive() const {
  const HWND hWnd = GetFramedWindow();
  if (hWnd == NULL || !::IsWindow(hWnd))
    return false;
  if ((m_nFrameFlags & kFlagActive) != 0)
    return true;
  // During deactivation the window named by the WM_ACTIVATE message is used, since GetActiveWindow
  // need not report it yet.
  const HWND hActive = m_bDeactivating ? m_hWndBeingActivated : ::GetActiveWindow();
  if (hActive == NULL)
    return false;
  return hActive == hWnd || ::IsChild(hWnd, hActive) || ::GetParent(hActive) != NULL ||
         ::GetWindow(hActive, GW_OWNER) != NULL;
}

bool CExtNcFrameImpl::UsesPlacementCommands() const { return (m_nFrameFlags & kFlagPlacementCommands) != 0; }

// SWP_FRAMECHANGED makes the system send WM_NCCALCSIZE although position, size and z-order stay as
// they are. Does nothing and returns false while the re-frame lock is held.
bool CExtNcFrameImpl::RecalcFrame() {
  const HWND hWnd = GetFramedWindow();
  if (IsReframeLocked() || hWnd == NULL || !::IsWindow(hWnd))
    return false;
  ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
  return true;
}

void CExtNcFrameImpl::OnFrameSubclassed() {
  const HWND hWnd = GetFramedWindow();
  if (hWnd == NULL || !::IsWindow(hWnd))
    return;
  // Saved before WS_BORDER is removed below: ApplyRegion, RestoreBorderStyle and the bridge later
  // ask this copy whether the window originally had a border, which the live style no longer
  // tells.
  m_dwSavedStyle = static_cast<DWORD>(::GetWindowLongPtr(hWnd, GWL_STYLE));
  m_dwSavedExStyle = static_cast<DWORD>(::GetWindowLongPtr(hWnd, GWL_EXSTYLE));
  if ((m_dwSavedStyle & WS_BORDER) != 0 && IsThemedFrameOn()) {
    m_nFrameFlags &= static_cast<BYTE>(~kFlagRegionApplied);
    RemoveBorderStyle();
  }
  RecalcFrame();
}

void CExtNcFrameImpl::OnFrameDestroyed() {
  m_nFrameFlags &= static_cast<BYTE>(~kFlagRegionApplied);
  m_ptLastCursor = POINT{kNoPoint, kNoPoint};
  m_nLastHitCode = kNoPoint;
  // An empty icon makes the next TakeCaptionIcon ask the window again.
  m_icon.Empty();
  m_buttons.CaptureLost();
  HideTip();
}

// Collects the facts about the window; NcCommandEnabled makes the decision from them.
bool CExtNcFrameImpl::IsButtonCommandEnabled(UINT nSysCmd) const {
  const HWND hWnd = GetFramedWindow();
  if (hWnd == NULL || !::IsWindow(hWnd))
    return false;
  ExtNcFrame::CommandFacts facts;
  facts.dwStyle = static_cast<DWORD>(::GetWindowLongPtr(hWnd, GWL_STYLE));
  // Only maximize and restore depend on the size limits and the show state, so the other commands
  // skip these queries.
  if ((nSysCmd == SC_MAXIMIZE && (facts.dwStyle & WS_MAXIMIZEBOX) != 0) || nSysCmd == SC_RESTORE) {
    MINMAXINFO mmi;
    facts.lMinMaxReply = AskMinMaxInfo(hWnd, mmi);
    facts.minTrack = SIZE{mmi.ptMinTrackSize.x, mmi.ptMinTrackSize.y};
    facts.maxTrack = SIZE{mmi.ptMaxTrackSize.x, mmi.ptMaxTrackSize.y};
    WINDOWPLACEMENT wp;
    ZeroMemory(&wp, sizeof(wp));
    // GetWindowPlacement requires the length to be filled in beforehand.
    wp.length = sizeof(wp);
    if (::GetWindowPlacement(hWnd, &wp))
      facts.nShowCmd = wp.showCmd;
  }
  return ExtNcFrame::NcCommandEnabled(nSysCmd, facts);
}

// Sends WM_SETCURSOR for a hit-test result, with the hit code in the low word and the mouse
// message in the high word of lParam. Hit tests come very often, so the last point and code are
// remembered and a repeat returns early without sending.
LRESULT CExtNcFrameImpl::UpdateHitCursor(int x, int y, int nHitCode) {
  const HWND hWnd = GetFramedWindow();
  POINT ptCursor;
  // The real cursor must be over this very window; a hit test asked for some other point, or while
  // another window covers this one, must not change the cursor.
  if (IsThemedFrameOn() && ::GetCursorPos(&ptCursor) && ::WindowFromPoint(ptCursor) == hWnd) {
    if (x == m_ptLastCursor.x && y == m_ptLastCursor.y && nHitCode == m_nLastHitCode)
      return nHitCode;
    m_ptLastCursor = POINT{x, y};
    m_nLastHitCode = nHitCode;
    return ::SendMessage(hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM(nHitCode, WM_MOUSEMOVE));
  }
  // Forgetting the last point makes the next hit over the frame send WM_SETCURSOR again, even at
  // the same place.
  m_ptLastCursor = POINT{kNoPoint, kNoPoint};
  m_nLastHitCode = kNoPoint;
  return kNoPoint;
}

// Gives the window the shape the paint manager wants. With a WINDOWPOS the coming size is used,
// before the window has it; with nullptr the present one.
void CExtNcFrameImpl::ApplyRegion(const WINDOWPOS* pPos) {
  if (IsReframeLocked())
    return;
  const HWND hWnd = GetFramedWindow();
  if (hWnd == NULL || !::IsWindow(hWnd))
    return;
  // Set even when one of the returns below leaves the region as it is; WM_WINDOWPOSCHANGED tests
  // this flag before it repaints.
  m_nFrameFlags |= kFlagRegionApplied;
  m_ptLastCursor = POINT{kNoPoint, kNoPoint};
  m_nLastHitCode = kNoPoint;
  if ((m_dwSavedStyle & WS_BORDER) == 0)
    return;
  CRect rc;
  if (pPos != nullptr) {
    // A pure move keeps the region, which is relative to the window's corner.
    if ((pPos->flags & SWP_NOSIZE) != 0)
      return;
    rc.SetRect(0, 0, pPos->cx, pPos->cy);
  } else {
    ::GetWindowRect(hWnd, &rc);
    // Regions count from the window's corner: a window at (100,50)-(500,350) gives
    // (0,0)-(400,300).
    rc.OffsetRect(-rc.left, -rc.top);
  }
  // Must precede SetWindowRgn, whose redraw can paint the frame at once and would otherwise use
  // the old rectangles.
  ForgetCaptionRects();
  const HRGN hRgn = CurrentPaintManager()->NcFrame_GenerateSkinFrameRgn(rc, CWnd::FromHandle(hWnd));
  // The window owns the region only when it took it.
  if (::SetWindowRgn(hWnd, hRgn, TRUE) == 0 && hRgn != NULL)
    ::DeleteObject(hRgn);
}

// The empty close rectangle is what makes GetButtonRect measure again; that measurement also
// overwrites the icon and text rectangles, so they need no clearing here.
void CExtNcFrameImpl::ForgetCaptionRects() {
  m_rcHelp.SetRectEmpty();
  m_rcClose.SetRectEmpty();
  m_rcMaximize.SetRectEmpty();
  m_rcMinimize.SetRectEmpty();
}

// Sent, not posted, so the frame is painted before this returns. The message comes back through
// Handle to OnNcPaint, which paints the whole frame and looks at no update region.
void CExtNcFrameImpl::RepaintFrame() const {
  const HWND hWnd = GetFramedWindow();
  if (hWnd != NULL && ::IsWindow(hWnd))
    ::SendMessage(hWnd, WM_NCPAINT, 0, 0);
}

bool CExtNcFrameImpl::IsWindowZoomed() const {
  const HWND hWnd = GetFramedWindow();
  return hWnd != NULL && ::IsZoomed(hWnd) != FALSE;
}

// Returns a button's rectangle in window coordinates, measuring the whole caption first if
// m_rcClose is empty. Maximize and restore share one rectangle, as they are one button; an unknown
// command gives an empty one.
CRect CExtNcFrameImpl::GetButtonRect(UINT nSysCmd) {
  if (m_rcClose.IsRectEmpty()) {
    const HWND hWnd = GetFramedWindow();
    if (hWnd != NULL && ::IsWindow(hWnd)) {
      // The icon has to be there before the measurement, which takes it into account.
      TakeCaptionIcon();
      CString strText;
      CWnd::FromHandle(hWnd)->GetWindowText(strText);
      CurrentPaintManager()->NcFrame_CalcCaptionRects(&m_icon, strText, 0, m_rcCaptionIcon, m_rcCaptionText, m_rcHelp,
                                                      m_rcMinimize, m_rcMaximize, m_rcClose, CWnd::FromHandle(hWnd));
    }
  }
  switch (nSysCmd) {
    case SC_CLOSE: return m_rcClose;
    case SC_MAXIMIZE:
    case SC_RESTORE: return m_rcMaximize;
    case SC_MINIMIZE: return m_rcMinimize;
    case SC_CONTEXTHELP: return m_rcHelp;
    default: return CRect(0, 0, 0, 0);
  }
}

CaptionRects CExtNcFrameImpl::CaptionButtonRects() {
  CaptionRects rects;
  rects.close = GetButtonRect(SC_CLOSE);
  rects.maximize = GetButtonRect(SC_MAXIMIZE);
  rects.minimize = GetButtonRect(SC_MINIMIZE);
  rects.help = GetButtonRect(SC_CONTEXTHELP);
  return rects;
}

void CExtNcFrameImpl::SetCaptionIcon(HICON hIcon, bool bKeep) {
  // Icons of the window and its class stay theirs: the caption keeps a copy.
  CExtCmdIcon icon;
  icon.AssignFromHICON(hIcon, bKeep);
  // An icon that could not be taken over leaves the former one in place.
  if (icon.IsEmpty())
    return;
  const CSize size = icon.GetSize();
  if (size.cx != kCaptionIconSize.cx || size.cy != kCaptionIconSize.cy)
    icon.Scale(kCaptionIconSize);
  m_icon = icon;
}

// Fills m_icon once, preferring the window's own icons to those of its class and small ones to big
// ones. If none exists, m_icon stays empty and the next measurement asks again.
void CExtNcFrameImpl::TakeCaptionIcon() {
  if (!m_icon.IsEmpty())
    return;
  const HWND hWnd = GetFramedWindow();
  const HICON candidates[] = {
      reinterpret_cast<HICON>(::SendMessage(hWnd, WM_GETICON, ICON_SMALL, 0)),
      reinterpret_cast<HICON>(::SendMessage(hWnd, WM_GETICON, ICON_BIG, 0)),
      reinterpret_cast<HICON>(::GetClassLongPtr(hWnd, GCLP_HICONSM)),
      reinterpret_cast<HICON>(::GetClassLongPtr(hWnd, GCLP_HICON)),
  };
  for (HICON hIcon : candidates)
    if (hIcon != NULL) {
      SetCaptionIcon(hIcon, true);
      return;
    }
}

// Tests the saved style, so that a window that never had a border does not get one.
void CExtNcFrameImpl::RestoreBorderStyle() const {
  if ((m_dwSavedStyle & WS_BORDER) != 0)
    CWnd::ModifyStyle(GetFramedWindow(), 0, WS_BORDER, 0);
}

void CExtNcFrameImpl::RemoveBorderStyle() const { CWnd::ModifyStyle(GetFramedWindow(), WS_BORDER, 0, 0); }

// With the window's corner at (100,50), the screen point (130,60) becomes (30,10). On failure both
// coordinates are kNoPoint.
POINT CExtNcFrameImpl::ScreenToWindowPoint(POINT ptScreen) const {
  RECT rc;
  if (!::GetWindowRect(GetFramedWindow(), &rc))
    return POINT{kNoPoint, kNoPoint};
  return POINT{ptScreen.x - rc.left, ptScreen.y - rc.top};
}

POINT CExtNcFrameImpl::CursorWindowPoint() const {
  POINT pt;
  if (!::GetCursorPos(&pt))
    return POINT{kNoPoint, kNoPoint};
  return ScreenToWindowPoint(pt);
}

// Client messages reach the caption while the mouse is captured, with negative coordinates: for a
// window at (100,50) whose client area starts at (108,80), the client point (5,-20) is (113,60) on
// the screen and (13,10) in the window.
POINT CExtNcFrameImpl::ClientToWindowPoint(LPARAM lParam) const {
  POINT pt = PointOf(lParam);
  ::ClientToScreen(GetFramedWindow(), &pt);
  return ScreenToWindowPoint(pt);
}

void CExtNcFrameImpl::HideTip() { m_wndTip.Hide(); }

void CExtNcFrameImpl::ActivationChanged() {
  RECT rcExtra;
  GetExtraMargins(rcExtra);
  if (IsFrameSuspended() && IsEmptyMargins(rcExtra))
    return;
  // Cleared first, so the flag stays off if the re-frame lock makes ApplyRegion return without
  // doing anything.
  m_nFrameFlags &= static_cast<BYTE>(~kFlagRegionApplied);
  ApplyRegion(nullptr);
  RepaintFrame();
}

// Turns the proposed window rectangle into the client rectangle, in place. Returning true with the
// rectangle untouched, as under the re-frame lock, lets the client area fill the whole window.
bool CExtNcFrameImpl::OnNcCalcSize(LPARAM lParam) {
  if (IsReframeLocked() || lParam == 0)
    return true;
  RECT* pRect = reinterpret_cast<RECT*>(lParam);  // also rgrc[0] of NCCALCSIZE_PARAMS
  RECT rcMargins;
  if (IsFrameSuspended()) {
    GetExtraMargins(rcMargins);
    if (IsEmptyMargins(rcMargins))
      return true;
  } else {
    RECT rcBorders;
    CurrentPaintManager()->NcFrame_GetBorderRects(rcBorders, rcMargins, FramedCWnd());
  }
  *pRect = ExtNcFrame::NcClientRect(*pRect, rcMargins);
  return true;
}

// Tries the caption buttons first, then the codes of kFrameHitCodes in their order, corners before
// edges, so that a corner is not taken for an edge. A point that matches nothing is left to the
// default handling.
bool CExtNcFrameImpl::OnNcHitTest(LRESULT& lResult, LPARAM lParam) {
  const POINT pt = ScreenToWindowPoint(PointOf(lParam));
  CExtPaintManager* pm = CurrentPaintManager();
  std::vector<ExtNcFrame::HitRect> rects;
  rects.reserve(sizeof(kFrameHitCodes) / sizeof(kFrameHitCodes[0]));
  for (UINT nCode : kFrameHitCodes) {
    RECT rc;
    pm->NcFrame_GetHtRect(rc, nCode, false, false, false, &m_icon, FramedCWnd());
    rects.push_back(ExtNcFrame::HitRect{static_cast<int>(nCode), CRect(rc)});
  }
  const int nCode = ExtNcFrame::NcHitTest(pt, CaptionButtonRects(), rects);
  if (nCode == HTNOWHERE)
    return false;
  UpdateHitCursor(pt.x, pt.y, nCode);
  lResult = nCode;
  return true;
}

void CExtNcFrameImpl::OnNcPaint() {
  const HWND hWnd = GetFramedWindow();
  CRect rcWnd;
  ::GetWindowRect(hWnd, &rcWnd);
  rcWnd.OffsetRect(-rcWnd.left, -rcWnd.top);
  CRect rcClient;
  ::GetClientRect(hWnd, &rcClient);
  ::ClientToScreen(hWnd, reinterpret_cast<POINT*>(&rcClient.left));
  ::ClientToScreen(hWnd, reinterpret_cast<POINT*>(&rcClient.right));
  RECT rcWndScreen;
  ::GetWindowRect(hWnd, &rcWndScreen);
  // Brings the client area into window coordinates, because the origin of the DC from GetWindowDC
  // is the window's corner. Excluding it keeps the frame's painting off the client area.
  rcClient.OffsetRect(-rcWndScreen.left, -rcWndScreen.top);

  const HDC hDC = ::GetWindowDC(hWnd);
  if (hDC == NULL)
    return;
  ::ExcludeClipRect(hDC, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
  // Must run before NcFrame_Paint: it makes sure the caption rectangle members passed there are
  // measured.
  const CaptionRects rects = CaptionButtonRects();
  CString strText;
  CWnd::FromHandle(hWnd)->GetWindowText(strText);
  const bool bZoomed = IsWindowZoomed();
  const int nStateClose = m_buttons.StateOf(SC_CLOSE, !rects.close.IsRectEmpty(), IsButtonCommandEnabled(SC_CLOSE));
  // The button is tracked as SC_MAXIMIZE in both states, but on a zoomed window it is enabled
  // according to SC_RESTORE, the command it would carry out.
  const int nStateMax = m_buttons.StateOf(SC_MAXIMIZE, !rects.maximize.IsRectEmpty(),
                                          IsButtonCommandEnabled(bZoomed ? SC_RESTORE : SC_MAXIMIZE));
  const int nStateMin =
      m_buttons.StateOf(SC_MINIMIZE, !rects.minimize.IsRectEmpty(), IsButtonCommandEnabled(SC_MINIMIZE));
  {
    CDC dcWindow;
    dcWindow.Attach(hDC);
    {
      // The inner scope ends the memory DC while dcWindow still has its handle.
      CExtMemoryDC dc(&dcWindow, &rcWnd, CExtMemoryDC::kBuffer | CExtMemoryDC::kFillBackground);
      CurrentPaintManager()->NcFrame_Paint(dc, &m_icon, strText, DT_LEFT | DT_VCENTER, 0, rcWnd, m_rcCaptionIcon,
                                           m_rcCaptionText, m_rcHelp, m_rcClose, m_rcMaximize, m_rcMinimize,
                                           IsFrameActive(), ::IsWindowEnabled(hWnd) != FALSE, bZoomed, false,
                                           nStateClose, nStateMax, nStateMin, CWnd::FromHandle(hWnd));
    }
    // Without Detach the CDC's destructor would delete a DC that has to go back through ReleaseDC.
    dcWindow.Detach();
  }
  ::ReleaseDC(hWnd, hDC);
}

// Follows the pointer over the caption buttons; nCmd is 0 when it is over none. Returns true when
// the message is finished, which for client moves is every case and for non-client moves only a
// change of the hovered button.
bool CExtNcFrameImpl::OnMouseOver(UINT nCmd, bool bNonClient) {
  const HWND hWnd = GetFramedWindow();
  if (!m_buttons.Hover(nCmd)) {
    if (!bNonClient && m_buttons.Hovered() == 0 && m_buttons.Pressed() == 0 && ::GetCapture() == hWnd)
      ::ReleaseCapture();
    return !bNonClient;
  }
  RepaintFrame();
  if (nCmd != 0) {
    // Capture makes the moves keep coming after the pointer has left the button or the window,
    // which is how the end of the hover is noticed.
    if (::GetCapture() != hWnd)
      ::SetCapture(hWnd);
    const std::string strTip = GetButtonTipText(nCmd);
    if (!strTip.empty()) {
      CRect rc = GetButtonRect(nCmd);
      RECT rcWnd;
      ::GetWindowRect(hWnd, &rcWnd);
      // The tip is placed in screen coordinates: a button at (370,5)-(390,25) in a window at
      // (100,50) gives (470,55)-(490,75).
      rc.OffsetRect(rcWnd.left, rcWnd.top);
      m_wndTip.SetText(strTip.c_str());
      m_wndTip.Show(hWnd, rc);
    }
  } else {
    HideTip();
    // A pressed button keeps the capture while the pointer is elsewhere, so that the release still
    // arrives here.
    if (m_buttons.Pressed() == 0 && ::GetCapture() == hWnd)
      ::ReleaseCapture();
  }
  return true;
}

void CExtNcFrameImpl::OnButtonDown(const POINT& ptWindow) {
  const UINT nCmd = CaptionButtonRects().TrackedButtonAt(ptWindow);
  if (!m_buttons.Press(nCmd))
    return;
  RepaintFrame();
  const HWND hWnd = GetFramedWindow();
  // With the capture the button-up reaches this window even if the mouse is let go outside it.
  if (::GetCapture() != hWnd)
    ::SetCapture(hWnd);
}

// Ends a press and sends the command that m_buttons decides on. The command goes out last, because
// it may destroy this object.
void CExtNcFrameImpl::OnButtonUp(const POINT& ptWindow) {
  const HWND hWnd = GetFramedWindow();
  const UINT nUnder = CaptionButtonRects().TrackedButtonAt(ptWindow);
  const bool bZoomed = IsWindowZoomed();
  // Read before Release ends the press.
  UINT nCmd = m_buttons.Pressed();
  if (nCmd == SC_MAXIMIZE && bZoomed)
    nCmd = SC_RESTORE;
  const bool bMaxOrRestore = nCmd == SC_MAXIMIZE || nCmd == SC_RESTORE;
  const bool bEnabled = IsButtonCommandEnabled(nCmd);
  const bool bCounterpart = bMaxOrRestore && IsButtonCommandEnabled(nCmd == SC_MAXIMIZE ? SC_RESTORE : SC_MAXIMIZE);
  // The decision is taken before ReleaseCapture, which sends WM_CAPTURECHANGED and so leads to
  // OnCaptureLost resetting the button state.
  const UINT nSend = m_buttons.Release(nUnder, bZoomed, bEnabled, bCounterpart);
  HideTip();
  if (::GetCapture() == hWnd)
    ::ReleaseCapture();
  RepaintFrame();
  if (nSend != 0)
    SendCaptionCommand(nSend);
}

// Carries out a caption button's command with WS_BORDER back in place for its duration. Returns
// false when the window or this object ended meanwhile; the caller must then touch no member.
bool CExtNcFrameImpl::SendCaptionCommand(UINT nSysCmd) {
  const HWND hWnd = GetFramedWindow();
  // A local copy, so it can still be asked when this object is gone.
  const std::weak_ptr<const bool> alive = m_pAlive;
  RestoreBorderStyle();
  ::SendMessage(hWnd, WM_SYSCOMMAND, nSysCmd, 0);
  // The command may have ended the window and the object holding this frame.
  if (alive.expired() || !::IsWindow(hWnd))
    return false;
  // Brings the window into the requested state even if the handling of WM_SYSCOMMAND left it as it
  // was.
  if (nSysCmd == SC_MAXIMIZE)
    ::ShowWindow(hWnd, SW_SHOWMAXIMIZED);
  else if (nSysCmd == SC_RESTORE)
    ::ShowWindow(hWnd, SW_RESTORE);
  if (alive.expired() || !::IsWindow(hWnd))
    return false;
  RemoveBorderStyle();
  // Reached only when the window survived the close command, for example because the user
  // cancelled; the restored border may have changed the look of the frame.
  if (nSysCmd == SC_CLOSE)
    RepaintFrame();
  return true;
}

// Turns a double click on the caption into maximize or restore and one on the icon into close. The
// command queries run only for the hit code they matter to.
bool CExtNcFrameImpl::OnNcDoubleClick(WPARAM nHitCode) {
  const bool bZoomed = IsWindowZoomed();
  const bool bCaption = nHitCode == HTCAPTION;
  const bool bSysMenu = nHitCode == HTSYSMENU;
  const UINT nCmd = ExtNcFrame::NcDoubleClickCommand(
      static_cast<int>(nHitCode), bZoomed, bCaption && IsButtonCommandEnabled(SC_RESTORE),
      bCaption && IsButtonCommandEnabled(SC_MAXIMIZE), bSysMenu && IsButtonCommandEnabled(SC_CLOSE));
  if (nCmd == SC_CLOSE) {
    SendCaptionCommand(SC_CLOSE);
    return true;
  }
  if (nCmd != 0) {
    ::SendMessage(GetFramedWindow(), WM_SYSCOMMAND, nCmd, 0);
    return true;
  }
  // The message now goes on to the window; the flag tells FilterMessageAfter to take WS_BORDER
  // away afterwards.
  if ((static_cast<DWORD>(::GetWindowLongPtr(GetFramedWindow(), GWL_STYLE)) & WS_BORDER) != 0)
    m_nFrameFlags |= kFlagBorderAfterMessage;
  return false;
}

bool CExtNcFrameImpl::OnSysCommand(LRESULT& lResult, WPARAM wParam) {
  // The system uses the low four bits itself: 0xF012 becomes 0xF010, which is SC_MOVE.
  const UINT nCmd = static_cast<UINT>(wParam & 0xFFF0);
  // A disabled command is swallowed here, whether it came from a button, a menu or the keyboard.
  if (!IsButtonCommandEnabled(nCmd)) {
    lResult = 0;
    return true;
  }
  // Without the placement flag, or for other commands, the message goes on; with it, minimize,
  // maximize and restore are done through SetWindowPlacement.
  if (!UsesPlacementCommands() || (nCmd != SC_MINIMIZE && nCmd != SC_MAXIMIZE && nCmd != SC_RESTORE))
    return false;
  const HWND hWnd = GetFramedWindow();
  WINDOWPLACEMENT wp;
  ZeroMemory(&wp, sizeof(wp));
  wp.length = sizeof(wp);
  if (::GetWindowPlacement(hWnd, &wp)) {
    wp.showCmd = nCmd == SC_MINIMIZE ? SW_SHOWMINIMIZED : nCmd == SC_MAXIMIZE ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    ::SetWindowPlacement(hWnd, &wp);
  }
  lResult = 0;
  return true;
}

// The early return spares a repaint when the capture belonged to something other than a caption
// button.
void CExtNcFrameImpl::OnCaptureLost() {
  if (m_buttons.Hovered() == 0 && m_buttons.Pressed() == 0)
    return;
  m_buttons.CaptureLost();
  HideTip();
  RepaintFrame();
}

bool CExtNcFrameImpl::FilterMessageBefore(LRESULT& lResult, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  // The flag holds for one message only: a double click sets it again and FilterMessageAfter uses
  // it up.
  m_nFrameFlags &= static_cast<BYTE>(~kFlagBorderAfterMessage);
  const HWND hWnd = GetFramedWindow();
  if (hWnd == NULL || !::IsWindow(hWnd))
    return false;
  return Handle(lResult, nMsg, wParam, lParam);
}

// The first switch also works while the frame is suspended; the messages of the second, painting
// and mouse handling, are then left to the window.
bool CExtNcFrameImpl::Handle(LRESULT& lResult, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  const bool bSuspended = IsFrameSuspended();
  switch (nMsg) {
    case WM_CREATE:
      RecalcFrame();
      return false;
    case WM_INITDIALOG:
      ApplyRegion(nullptr);
      return false;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) {
        // The flag must be right before ActivationChanged, whose repaint asks IsFrameActive.
        m_nFrameFlags |= kFlagActive;
        ActivationChanged();
        return false;
      }
      m_nFrameFlags &= static_cast<BYTE>(~kFlagActive);
      // These two fields hold only during the call below, where IsFrameActive reads them in place
      // of GetActiveWindow.
      m_bDeactivating = true;
      m_hWndBeingActivated = reinterpret_cast<HWND>(lParam);
      ActivationChanged();
      m_bDeactivating = false;
      m_hWndBeingActivated = NULL;
      return false;
    case WM_ACTIVATEAPP:
      // Cleared first, so that IsFrameActive judges by the window that is really active and not by
      // the old flag.
      m_nFrameFlags &= static_cast<BYTE>(~kFlagActive);
      if (wParam != 0 && IsFrameActive())
        m_nFrameFlags |= kFlagActive;
      ActivationChanged();
      return false;
    case WM_STYLECHANGED:
      // Takes mirroring styles off again as soon as they are set. The change made here sends
      // WM_STYLECHANGED once more, but without these bits, so it ends there.
      if (wParam == static_cast<WPARAM>(GWL_EXSTYLE) && lParam != 0 && IsThemedFrameOn()) {
        const DWORD dwMirror = WS_EX_LAYOUTRTL | WS_EX_LEFTSCROLLBAR;
        if ((reinterpret_cast<const STYLESTRUCT*>(lParam)->styleNew & dwMirror) != 0)
          CWnd::ModifyStyleEx(GetFramedWindow(), dwMirror, 0, SWP_FRAMECHANGED);
      }
      return false;
    case WM_SETICON:
      if (wParam == ICON_SMALL && lParam != 0)
        SetCaptionIcon(reinterpret_cast<HICON>(lParam), true);
      return false;
    case WM_NCCALCSIZE:
      lResult = 0;
      return OnNcCalcSize(lParam);
    case WM_NCACTIVATE:
      lResult = 1;  // the system draws no inactive caption over ours
      return true;
    case WM_CAPTURECHANGED:
      // Capture passing to this window itself is no loss.
      if (reinterpret_cast<HWND>(lParam) != GetFramedWindow())
        OnCaptureLost();
      return false;
    case WM_SYSCOMMAND:
      return OnSysCommand(lResult, wParam);
    default:
      break;
  }
  if (bSuspended)
    return false;
  switch (nMsg) {
    case WM_NCHITTEST:
      return OnNcHitTest(lResult, lParam);
    case WM_NCPAINT:
      OnNcPaint();
      lResult = 0;
      return true;
    case WM_NCMOUSEMOVE: {
      const POINT pt = ScreenToWindowPoint(PointOf(lParam));
      if (!OnMouseOver(CaptionButtonRects().TrackedButtonAt(pt), true))
        return false;
      lResult = 0;
      return true;
    }
    case WM_MOUSEMOVE:
      // Client moves concern the caption only while a button is hovered or pressed, that is, while
      // the capture sends them here.
      if (m_buttons.Hovered() == 0 && m_buttons.Pressed() == 0)
        return false;
      OnMouseOver(CaptionButtonRects().TrackedButtonAt(ClientToWindowPoint(lParam)), false);
      lResult = 0;
      return true;
    case WM_NCLBUTTONDOWN:
      OnButtonDown(ScreenToWindowPoint(PointOf(lParam)));
      // The system's own handling of a caption button runs a modal loop of
      // its own that takes the button-up and draws its button over ours.
      if (m_buttons.Pressed() != 0) {
        lResult = 0;
        return true;
      }
      return false;
    // While the hover holds the capture, a press on a caption button arrives as this client
    // message and not as WM_NCLBUTTONDOWN.
    case WM_LBUTTONDOWN:
      OnButtonDown(ClientToWindowPoint(lParam));
      return false;
    case WM_LBUTTONUP:
      if (m_buttons.Pressed() == 0)
        return false;
      OnButtonUp(ClientToWindowPoint(lParam));
      lResult = 0;
      return true;
    case WM_NCLBUTTONDBLCLK:
      if (!OnNcDoubleClick(wParam))
        return false;
      lResult = 0;
      return true;
    default:
      return false;
  }
}

void CExtNcFrameImpl::FilterMessageAfter(LRESULT&, UINT nMsg, WPARAM, LPARAM lParam) {
  switch (nMsg) {
    case WM_WINDOWPOSCHANGING: {
      const WINDOWPOS* pPos = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (pPos == nullptr)
        return;
      // Marks a position change without a frame change until WM_WINDOWPOSCHANGED clears the mark.
      if ((pPos->flags & SWP_FRAMECHANGED) == 0)
        m_nFrameFlags |= kFlagMovingNoFrame;
      else
        m_nFrameFlags &= static_cast<BYTE>(~kFlagMovingNoFrame);
      ApplyRegion(pPos);
      return;
    }
    case WM_WINDOWPOSCHANGED: {
      m_nFrameFlags &= static_cast<BYTE>(~kFlagMovingNoFrame);
      // The new region's redraw painted the frame before the size changed,
      // measuring the caption for the old size: measure again and repaint.
      const WINDOWPOS* pPos = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (pPos != nullptr && (pPos->flags & SWP_NOSIZE) == 0 && (m_nFrameFlags & kFlagRegionApplied) != 0) {
        ForgetCaptionRects();
        RepaintFrame();
      }
      return;
    }
    case WM_NCLBUTTONDBLCLK:
      // The other half of OnNcDoubleClick: the border was left on for the handling of the message
      // and goes now.
      if ((m_nFrameFlags & kFlagBorderAfterMessage) != 0) {
        m_nFrameFlags &= static_cast<BYTE>(~kFlagBorderAfterMessage);
        RemoveBorderStyle();
      }
      return;
    default:
      return;
  }
}
