/*
 * Shows a text tip beside a hot rectangle given in screen coordinates. Show has the text measured
 * and the shape computed, places the window while it is still hidden and starts a delay timer.
 * When that timer fires the window appears, and two polling timers then decide when it must go,
 * through Hide. The shape worked out while placing is kept in m_shape, and painting draws from it,
 * so placing must come before painting. The time of the last tip is shared by all tip objects, so
 * one tip can shorten the delay of the next.
 */
#include "ExtPopupMenuTipWnd.h"

#include <cctype>
#include <ctime>
#include <utility>

#include "ExtGdiPlatform.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPmMonitor.h"
#include "ExtPopupMenuWnd.h"
#include "ExtWndChecks.h"

IMPLEMENT_DYNCREATE(CExtPopupMenuTipWnd, CExtPopupBaseWnd)

bool CExtPopupMenuTipWnd::g_bLargeCursor = false;

BEGIN_MESSAGE_MAP(CExtPopupMenuTipWnd, CExtPopupBaseWnd)
  ON_WM_TIMER()
  ON_WM_ACTIVATEAPP()
END_MESSAGE_MAP()

namespace {

// Where the tip goes: offsets of the rectangles from the hot rectangle.
constexpr int kPlaceOffsetX = 12;
// Gap below the hot rectangle: with its bottom at 100 the tip's top goes to 113.
constexpr int kPlaceOffsetY = 13;
constexpr int kAboveGap = 3;  // styles 5 and 6: the tip's bottom above the hot rectangle
constexpr int kCursorMax = 16;
// With SWP_NOSIZE and SWP_NOMOVE the zeros passed to SetWindowPos are ignored, so the place and
// size set by Place survive hiding and showing.
constexpr UINT kHideFlags = SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                            SWP_NOCOPYBITS | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING;
constexpr UINT kShowFlags = SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                            SWP_NOOWNERZORDER | SWP_NOCOPYBITS | SWP_NOSENDCHANGING;

// The time of the last showing or hiding of any tip: a tip shown soon after
// appears at once.
long long g_nLastTipTime = -CExtPopupMenuTipWnd::kImmediateWindowMs - 1;

using extchk::ClockMs;

// The built-in 16 by 16 image: a blue disc with a white "i", on the key
// colour.
constexpr COLORREF kIconKey = RGB(255, 0, 255);
HBITMAP CreateDefaultIconBitmap() {
  void* pBits = nullptr;
  // On failure the handle is returned as it is; a null one leaves the constructor's icon empty.
  const HBITMAP hBitmap = ExtGdiPlatform::CreateSection32(NULL, 16, 16, &pBits);
  if (hBitmap == NULL || pBits == nullptr)
    return hBitmap;
  auto* pPixels = static_cast<DWORD*>(pBits);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Doubled coordinates put the centre between pixels 7 and 8: x = 0 gives -15, 7 gives -1, 8
      // gives 1 and 15 gives 15. The radius of 15 is then 7.5 pixels, and the corner pixel, 225 +
      // 225 = 450 against 225, keeps the key colour.
      const int dx = 2 * x - 15, dy = 2 * y - 15;
      // Pixels hold red in the high byte while COLORREF holds it in the low one. Magenta reads the
      // same both ways and so matches kIconKey; a colour such as the disc's would not.
      DWORD px = 0x00FF00FF;  // key, stored as 0x00RRGGBB
      if (dx * dx + dy * dy <= 15 * 15)
        px = 0x002060C0;
      // The dot fills rows 3 and 4 and the stem rows 6 to 12; row 5 stays blue to part them.
      const bool bDot = x >= 7 && x <= 8 && y >= 3 && y <= 4;
      const bool bStem = x >= 7 && x <= 8 && y >= 6 && y <= 12;
      if (bDot || bStem)
        px = 0x00FFFFFF;
      pPixels[y * 16 + x] = px;
    }
  }
  return hBitmap;
}

// Text of spaces only gives an empty string: b reaches e and the second loop does not run. The
// casts matter because isspace is undefined for negative char values.
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
    ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
    --e;
  return s.substr(b, e - b);
}

// PtInRect finds no point inside a rectangle with swapped edges, so without this the first cursor
// check would hide the tip.
RECT Normalized(const RECT& rc) {
  RECT r = rc;
  if (r.left > r.right)
    std::swap(r.left, r.right);
  if (r.top > r.bottom)
    std::swap(r.top, r.bottom);
  return r;
}

// Right and bottom are handled first so that left and top win when the tip is larger than the
// area. In an area from 0 to 100, a tip 120 wide at x = 10 moves to -20 and then to 0, which keeps
// the start of its text in view.
void ClampInto(int& x, int& y, int cx, int cy, const RECT& rcArea) {
  if (x + cx > rcArea.right)
    x = rcArea.right - cx;
  if (y + cy > rcArea.bottom)
    y = rcArea.bottom - cy;
  if (x < rcArea.left)
    x = rcArea.left;
  if (y < rcArea.top)
    y = rcArea.top;
}

// The cursor image's size, at most 16 by 16 unless the library's
// large-cursor option is on.
SIZE CursorSize() {
  const int cx = ::GetSystemMetrics(SM_CXCURSOR), cy = ::GetSystemMetrics(SM_CYCURSOR);
  if (CExtPopupMenuTipWnd::g_bLargeCursor && cx > 0 && cy > 0) return SIZE{cx, cy};
  // A metric of 0 means the call failed and leaves 16; 32 also gives 16, while 12 gives 12.
  SIZE size{kCursorMax, kCursorMax};
  if (cx > 0 && cx < size.cx)
    size.cx = cx;
  if (cy > 0 && cy < size.cy)
    size.cy = cy;
  return size;
}

}  // namespace

// The hover test --------------------------------------------------------------------

bool AreWindowsInOneTree(HWND hWndA, HWND hWndB, bool bCheckEnabled, bool bCheckVisible,
                         bool bFailWhileMenuTracked) {
  if (bFailWhileMenuTracked && IsMenuTracking())
    return false;
  if (hWndA == NULL || hWndB == NULL || !::IsWindow(hWndA) || !::IsWindow(hWndB))
    return false;
  if (bCheckEnabled && (!::IsWindowEnabled(hWndA) || !::IsWindowEnabled(hWndB)))
    return false;
  // Tests each window's own style bit. IsWindowVisible would also fail for a window whose parent
  // is hidden.
  if (bCheckVisible && ((::GetWindowLongPtr(hWndA, GWL_STYLE) & WS_VISIBLE) == 0 ||
                        (::GetWindowLongPtr(hWndB, GWL_STYLE) & WS_VISIBLE) == 0))
    return false;
  // Looks for an ancestor of A that is B itself or an ancestor of B. GetParent gives the owner for
  // a pop-up, so the walk crosses from a pop-up to its owner. A itself is not tried: if it has
  // neither parent nor owner the answer is false, even when A and B are the same window.
  for (HWND hWnd = ::GetParent(hWndA); hWnd != NULL; hWnd = ::GetParent(hWnd)) {
    // An ancestor that is neither a pop-up nor visible cannot be the meeting point, but the walk
    // goes on above it.
    if ((::GetWindowLongPtr(hWnd, GWL_STYLE) & (WS_POPUP | WS_VISIBLE)) == 0)
      continue;
    for (HWND hWndTreeB = hWndB; hWndTreeB != NULL; hWndTreeB = ::GetParent(hWndTreeB))
      if (hWndTreeB == hWnd)
        return true;
  }
  return false;
}

// The tip ------------------------------------------------------------------------------

CExtPopupMenuTipWnd::CExtPopupMenuTipWnd() {
  m_nAnimationKind = 0;
  m_nAnimationState |= kAnimationEnded;
  const HBITMAP hIcon = CreateDefaultIconBitmap();
  if (hIcon != NULL)
    m_icon.AssignFromHBITMAP(hIcon, kIconKey);
}

CExtPopupMenuTipWnd::~CExtPopupMenuTipWnd() { DestroyTip(); }

// A value out of range is ignored and the old style stays.
void CExtPopupMenuTipWnd::SetTipStyle(int nStyle) {
  if (nStyle >= kStyleNone && nStyle <= kStyleLast)
    m_nTipStyle = nStyle;
}

// Null counts as empty text. The size is worked out only when Show places the window, so set the
// text before showing the tip for a new rectangle.
void CExtPopupMenuTipWnd::SetText(LPCTSTR lpszText) {
  m_strText = Trim(lpszText != nullptr ? lpszText : "");
  if (m_hWnd != NULL && ::IsWindow(m_hWnd))
    ::SetWindowTextA(m_hWnd, m_strText.c_str());
}

void CExtPopupMenuTipWnd::SetShadowSize(int nSize) {
  if (nSize == m_nShadowSize)
    return;
  // The cached shadow was made for the old size.
  m_shadowTip.Reset();
  m_nShadowSize = nSize;
}

// A negative m_nShadowSize means the paint manager decides; 0 is a real setting and turns the
// shadow off. The result is not negative, so callers can subtract it directly.
int CExtPopupMenuTipWnd::GetTipShadowSize() const {
  if (m_nShadowSize >= 0)
    return m_nShadowSize;
  CExtPaintManager* pPM = CurrentPaintManager();
  const int nSize = pPM != nullptr ? pPM->GetPopupShadowSize() : 0;
  return nSize > 0 ? nSize : 0;
}

// Measuring and painting both ask this, so the room reserved for the icon and the icon drawn
// agree.
bool CExtPopupMenuTipWnd::ShowsIcon() const {
  return (m_nTipStyle == kStyleBalloon || m_nTipStyle == kStyleRect || m_nTipStyle == kStyleRectAbove) &&
         !m_icon.IsEmpty();
}

// A tip still waiting for its delay counts as shown although its window is hidden.
bool CExtPopupMenuTipWnd::IsShown() const {
  return m_hWnd != NULL && ::IsWindow(m_hWnd) && (m_bShowPending || ::IsWindowVisible(m_hWnd));
}

void CExtPopupMenuTipWnd::Hide() {
  if (m_hWnd != NULL && ::IsWindow(m_hWnd)) {
    KillTimer(kTimerTipShowDelay);
    KillTimer(kTimerTipCursorCheck);
    KillTimer(kTimerTipStateCheck);
    // Only a tip that was really on screen marks the time; cancelling one during its delay does
    // not speed up the next.
    if (::IsWindowVisible(m_hWnd))
      g_nLastTipTime = ClockMs();
    ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0, kHideFlags);
  }
  // Emptying the hot rectangle as well makes the next Show for a non-empty one place the window
  // afresh, even at the same spot.
  m_bShowPending = false;
  ::SetRectEmpty(&m_rcExcludeArea);
  // Both belong to the place just left; OnShowDelay captures the screen again.
  m_shadowTip.Reset();
  DropScreenBeneath();
}

void CExtPopupMenuTipWnd::DestroyTip() {
  Hide();  // its timers go first: none fires on the next window of this object
  if (m_hWnd != NULL && ::IsWindow(m_hWnd))
    DestroyWindow();
}

SIZE CExtPopupMenuTipWnd::MeasureText(SIZE& sizeIcon) const {
  SIZE size{0, 0};
  sizeIcon = SIZE{0, 0};
  if (ShowsIcon()) {
    const CSize s = m_icon.GetSize();
    sizeIcon = SIZE{s.cx, s.cy};
  }
  // The screen's DC is used because the text can be measured without relying on the tip's window.
  // Without a DC the text size stays zero.
  const HDC hDC = ::GetDC(NULL);
  if (hDC == NULL)
    return size;
  CExtPaintManager* pPM = CurrentPaintManager();
  // DrawText picks its font in the same way. Change both together, or the text will no longer fit
  // the measured size.
  const HGDIOBJ hFont = pPM->Font(CExtPaintManager::kFontNormal).GetSafeHandle();
  const HGDIOBJ hOld = ::SelectObject(hDC, hFont != NULL ? hFont : ::GetStockObject(DEFAULT_GUI_FONT));
  // DT_CALCRECT draws nothing and grows this rectangle to fit. Without word breaking, lines end
  // only at line breaks in the text.
  RECT rc{0, 0, 0, 0};
  ::DrawTextA(hDC, m_strText.c_str(), -1, &rc, DT_CALCRECT);
  ::SelectObject(hDC, hOld);
  ::ReleaseDC(NULL, hDC);
  size = SIZE{rc.right - rc.left, rc.bottom - rc.top};
  return size;
}

// Computes m_shape for the anchor and cuts the window to it. A size of zero reports failure, which
// Place detects by the width.
SIZE CExtPopupMenuTipWnd::ApplyShape(POINT ptAnchor, const RECT& rcArea) {
  SIZE sizeIcon;
  const SIZE sizeText = MeasureText(sizeIcon);
  m_shape = menutip::ComputeTipShape(m_nTipStyle, sizeText, sizeIcon, ptAnchor, rcArea,
                                     m_nTipStyle >= kStyleRect ? GetTipShadowSize() : 0);
  m_nShapeFlags = m_shape.nFlags;
  // Taking the region off keeps the window from holding the outline of an earlier shape.
  if (!m_shape.bValid || m_shape.size.cx <= 0 || m_shape.size.cy <= 0) {
    ::SetWindowRgn(m_hWnd, NULL, TRUE);
    return SIZE{0, 0};
  }
  // The region given to the window belongs to the system from then on; the
  // parts it is made of are ours to delete.
  HRGN hRegion = NULL;
  if (m_shape.bBalloon) {
    const RECT& b = m_shape.rcBody;
    const HRGN hBody = ::CreateRoundRectRgn(b.left, b.top, b.right, b.bottom, menutip::kBalloonPadX,
                                            menutip::kBalloonPadY);
    POINT tail[3] = {m_shape.tail[0], m_shape.tail[1], m_shape.tail[2]};
    const HRGN hTail = ::CreatePolygonRgn(tail, 3, ALTERNATE);
    if (hBody != NULL && hTail != NULL) {
      // CombineRgn needs an existing region as its target, so an empty one is made first.
      hRegion = ::CreateRectRgn(0, 0, 0, 0);
      if (hRegion != NULL && ::CombineRgn(hRegion, hBody, hTail, RGN_OR) == ERROR) {
        ::DeleteObject(hRegion);
        hRegion = NULL;
      }
    }
    if (hBody != NULL)
      ::DeleteObject(hBody);
    if (hTail != NULL)
      ::DeleteObject(hTail);
  } else {
    // This includes the strip on the right and bottom where PaintRectangle puts the shadow.
    hRegion = ::CreateRectRgn(0, 0, m_shape.size.cx, m_shape.size.cy);
  }
  if (hRegion == NULL) {
    ::SetWindowRgn(m_hWnd, NULL, TRUE);
    return SIZE{0, 0};
  }
  if (::SetWindowRgn(m_hWnd, hRegion, TRUE) == 0) {
    ::DeleteObject(hRegion);  // not taken
    return SIZE{0, 0};
  }
  return m_shape.size;
}

bool CExtPopupMenuTipWnd::Place(const RECT& rcArea) {
  const RECT& rcHot = m_rcExcludeArea;
  int x = 0, y = 0;
  SIZE size{0, 0};
  if (m_nTipStyle == kStyleBalloon || m_nTipStyle == kStyleBalloonNoIcon) {
    // The tail's point lies inside the hot rectangle's top-left corner; the
    // window goes where its tail tip meets that point.
    m_ptTrack = POINT{rcHot.left + menutip::kTailWidth / 2, rcHot.top + menutip::kTailHeight / 2};
    // In a hot rectangle smaller than half the tail the point would fall outside, so it is pulled
    // back to the edge.
    if (m_ptTrack.x > rcHot.right)
      m_ptTrack.x = rcHot.right;
    if (m_ptTrack.y > rcHot.bottom)
      m_ptTrack.y = rcHot.bottom;
    size = ApplyShape(m_ptTrack, rcArea);
    if (size.cx <= 0)
      return false;
    // tail[1] is the tail's tip in window coordinates: to put a tip at 20 on screen x = 200, the
    // window starts at 180.
    x = m_ptTrack.x - m_shape.tail[1].x;
    y = m_ptTrack.y - m_shape.tail[1].y;
  } else if (m_nTipStyle >= kStyleRect && m_nTipStyle <= kStyleLast) {
    // This first call is for the size, which x and y depend on; the second one, below, gets the
    // flags for the real position.
    size = ApplyShape(POINT{rcHot.left, rcHot.bottom}, rcArea);
    if (size.cx <= 0)
      return false;
    // Centred by default: a tip 60 wide under a hot rectangle from 100 to 200 starts at (300 - 60)
    // / 2 = 120.
    x = (rcHot.left + rcHot.right - size.cx) / 2;
    POINT ptCursor;
    // With the cursor over the hot rectangle, the tip starts half a cursor to its right: cursor x
    // 150 and width 16 give 158.
    if (::GetCursorPos(&ptCursor) && ::PtInRect(&rcHot, ptCursor) && ::GetCursor() != NULL)
      x = ptCursor.x + CursorSize().cx / 2;
    const bool bAbove = m_nTipStyle == kStyleRectAbove || m_nTipStyle == kStyleBoxAbove;
    y = bAbove ? rcHot.top - kAboveGap - size.cy : rcHot.bottom + kPlaceOffsetY;
    // The flip flags of the place it would take.
    size = ApplyShape(POINT{x, y}, rcArea);
    if (size.cx <= 0)
      return false;
    // Flipping puts the right edge where the left one was: 158 with a width of 60 becomes 98.
    if ((m_nShapeFlags & menutip::kFlipHorizontal) != 0)
      x -= size.cx;
    // Only the styles placed below move to the other side; with the hot top at 300 and a height of
    // 20 the tip goes to 277.
    if (!bAbove && (m_nShapeFlags & menutip::kFlipVertical) != 0)
      y = rcHot.top - kAboveGap - size.cy;
  } else {
    return false;
  }
  // A flipped tip can still cross an edge of the area.
  ClampInto(x, y, size.cx, size.cy, rcArea);
  // The window stays hidden here; OnShowDelay makes it visible.
  return ::SetWindowPos(m_hWnd, HWND_TOPMOST, x, y, size.cx, size.cy,
                        SWP_NOACTIVATE | SWP_NOZORDER | SWP_HIDEWINDOW | SWP_NOCOPYBITS | SWP_NOOWNERZORDER |
                            SWP_NOSENDCHANGING) != FALSE;
}

// True means that the delay has started, not that the tip is visible yet. Calling again for the
// same rectangle keeps the place and restarts the delay.
bool CExtPopupMenuTipWnd::Show(HWND hWndOwner, const RECT& rcHotScreen) {
  if (m_nTipStyle == kStyleNone) {
    Hide();
    return false;
  }
  const RECT rcHot = Normalized(rcHotScreen);
  const bool bSameSpot = m_hWnd != NULL && ::IsWindow(m_hWnd) && ::EqualRect(&rcHot, &m_rcExcludeArea) != FALSE;
  bool bImmediate = false;
  if (!bSameSpot) {
    // Must be read before Hide, which makes the window invisible.
    const bool bWasVisible = m_hWnd != NULL && ::IsWindow(m_hWnd) && ::IsWindowVisible(m_hWnd);
    Hide();
    const long long nNow = ClockMs();
    // g_nLastTipTime starts one millisecond further back than the window allows, so even at clock
    // 0 the first tip gets the normal delay. Renewing the time below keeps the short delay going
    // while the cursor passes from one hot rectangle to the next.
    bImmediate = bWasVisible || nNow - g_nLastTipTime < kImmediateWindowMs;
    if (bImmediate)
      g_nLastTipTime = nNow;
  }
  // Windows gives a pop-up its owner's top-level window as its owner: a tip
  // shown for a child window (a status bar, a bar's caption button) is that
  // window's root's, and stays while the owner's root is the same.
  const HWND hWndOwnerRoot = hWndOwner != NULL && ::IsWindow(hWndOwner) ? ::GetAncestor(hWndOwner, GA_ROOT) : NULL;
  if (m_hWnd != NULL && ::IsWindow(m_hWnd) && ::GetParent(m_hWnd) != hWndOwnerRoot)
    DestroyTip();
  // bSameSpot was found before DestroyTip could run, so it may still be true for a window that is
  // gone; this flag forces placing then.
  bool bNewWindow = false;
  if (m_hWnd == NULL || !::IsWindow(m_hWnd)) {
    // Windows destroys an owned window with its owner, so the handle may be stale.
    m_hWnd = NULL;
    // Its layout is its own, as the menus' is, not its owner's mirrored one.
    const DWORD dwExStyle = g_PaintManager.m_bIsWin2000orLater ? DWORD(WS_EX_NOINHERITLAYOUT) : 0u;
    if (hWndOwnerRoot == NULL || !CreatePopup(hWndOwner, RECT{0, 0, 0, 0}, dwExStyle))
      return false;
    bNewWindow = true;
  }
  ::SetWindowTextA(m_hWnd, m_strText.c_str());
  // A window just made has no place and no size yet, whatever spot it is
  // shown for.
  if (!bSameSpot || bNewWindow) {
    // Place reads the hot rectangle from this member, so it is set first.
    m_rcExcludeArea = rcHot;
    MonitorParamsInit parms;
    GetMonitorParmsForPoint(parms, POINT{(rcHot.left + rcHot.right) / 2, (rcHot.top + rcHot.bottom) / 2});
    // The work area, or the whole monitor where the library places its
    // pop-ups over the task bar too.
    if (!Place(CExtPopupMenuWnd::g_bUseWorkArea ? parms.m_rcWorkArea : parms.m_rcMonitor)) {
      Hide();
      return false;
    }
  }
  // Setting a timer whose id is already running replaces it, which restarts the wait.
  SetTimer(kTimerTipShowDelay, bImmediate ? kShowDelayImmediateMs : kShowDelayMs);
  m_bShowPending = true;
  return true;
}

// Timers -----------------------------------------------------------------------------

void CExtPopupMenuTipWnd::OnShowDelay() {
  // Windows timers repeat, and this one is to act once.
  KillTimer(kTimerTipShowDelay);
  m_bShowPending = false;
  // If the tip is already visible, a capture would pick up the tip itself.
  if (!::IsWindowVisible(m_hWnd))
    CaptureScreenBeneath();  // the shadow darkens what lay there
  ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0, kShowFlags);
  g_nLastTipTime = ClockMs();
  ::InvalidateRect(m_hWnd, NULL, FALSE);
  ::UpdateWindow(m_hWnd);
  // Polling is needed because mouse moves over other windows send no message to this one.
  SetTimer(kTimerTipCursorCheck, kCheckPeriodMs);
  SetTimer(kTimerTipStateCheck, kCheckPeriodMs);
}

void CExtPopupMenuTipWnd::OnCursorCheck() {
  POINT pt;
  // PtInRect leaves out the right and bottom edges: for a rectangle from 100 to 200, x = 200 is
  // outside. A failed cursor query hides the tip too.
  if (!::GetCursorPos(&pt) || !::PtInRect(&m_rcExcludeArea, pt))
    Hide();
}

namespace {
// One query serves all tips; while it is null, no bar counts as dragged.
CExtPopupMenuTipWnd::BarDraggedQuery g_pfnBarDragged = nullptr;
}  // namespace

void CExtPopupMenuTipWnd::SetBarDraggedQuery(BarDraggedQuery pfnQuery) { g_pfnBarDragged = pfnQuery; }

void CExtPopupMenuTipWnd::OnStateCheck() {
  // GetKeyState is negative while a key is down.
  const bool bButtonOrAlt = ::GetKeyState(VK_LBUTTON) < 0 || ::GetKeyState(VK_MBUTTON) < 0 ||
                            ::GetKeyState(VK_RBUTTON) < 0 || ::GetKeyState(VK_MENU) < 0;
  if (bButtonOrAlt || (g_pfnBarDragged != nullptr && g_pfnBarDragged())) {
    Hide();
    return;
  }
  if (!IsMenuTracking())
    return;
  // While a menu is tracked only a tip of a menu stays.
  CWnd* pParent = GetParentWnd(m_hWnd);
  // A parent that cannot be found counts as not being a menu.
  if (pParent == nullptr || !pParent->IsKindOf(RUNTIME_CLASS(CExtPopupMenuWnd)))
    Hide();
}

void CExtPopupMenuTipWnd::OnTimer(UINT_PTR nIDEvent) {
  switch (nIDEvent) {
    case kTimerTipShowDelay:
      OnShowDelay();
      return;
    case kTimerTipCursorCheck:
      OnCursorCheck();
      return;
    case kTimerTipStateCheck:
      OnStateCheck();
      return;
    default:
      CExtPopupBaseWnd::OnTimer(nIDEvent);
      return;
  }
}

// Hides the tip whether the application gains or loses activation.
void CExtPopupMenuTipWnd::OnActivateApp(BOOL /*bActive*/, DWORD /*dwThreadId*/) { Hide(); }

// Painting ----------------------------------------------------------------------------

void CExtPopupMenuTipWnd::DrawText(CDC& dc, RECT rcText, UINT nFormat) {
  // The DC comes from the caller, so font, background mode and text colour are put back at the
  // end.
  const HDC hDC = dc.GetSafeHdc();
  CExtPaintManager* pPM = CurrentPaintManager();
  const HGDIOBJ hFont = pPM->Font(CExtPaintManager::kFontNormal).GetSafeHandle();
  const HGDIOBJ hOldFont = ::SelectObject(hDC, hFont != NULL ? hFont : ::GetStockObject(DEFAULT_GUI_FONT));
  const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
  const COLORREF clrText = pPM->GetColor(COLOR_INFOTEXT, this);
  const COLORREF clrOld = ::SetTextColor(hDC, clrText);
  ::DrawTextA(hDC, m_strText.c_str(), -1, &rcText, nFormat);
  ::SetTextColor(hDC, clrOld);
  ::SetBkMode(hDC, nOldMode);
  ::SelectObject(hDC, hOldFont);
}

void CExtPopupMenuTipWnd::PaintBalloon(CDC& dc) {
  const HDC hDC = dc.GetSafeHdc();
  CExtPaintManager* pPM = CurrentPaintManager();
  const RECT& b = m_shape.rcBody;
  // The region handed to the window belongs to the system, so the shape is built again from
  // m_shape. It must match the one in ApplyShape, or the window's region would cut off the
  // outline.
  const HRGN hBody = ::CreateRoundRectRgn(b.left, b.top, b.right, b.bottom, menutip::kBalloonPadX,
                                          menutip::kBalloonPadY);
  POINT tail[3] = {m_shape.tail[0], m_shape.tail[1], m_shape.tail[2]};
  const HRGN hTail = ::CreatePolygonRgn(tail, 3, ALTERNATE);
  const HRGN hShape = ::CreateRectRgn(0, 0, 0, 0);
  if (hBody != NULL && hTail != NULL && hShape != NULL && ::CombineRgn(hShape, hBody, hTail, RGN_OR) != ERROR) {
    // The brush table's system positions hold the system's own brushes.
    ::FillRgn(hDC, hShape, pPM->GetBrush(COLOR_INFOBK));
    ::FrameRgn(hDC, hShape, pPM->GetBrush(COLOR_3DFACE), 3, 3);
    ::FrameRgn(hDC, hShape, pPM->GetBrush(COLOR_3DDKSHADOW), 1, 1);
  }
  // The regions serve only for filling and framing and are deleted even when one could not be
  // made.
  for (HRGN h : {hBody, hTail, hShape})
    if (h != NULL)
      ::DeleteObject(h);
  RECT rcText = b;
  ::InflateRect(&rcText, -menutip::kBalloonPadX, -menutip::kBalloonPadY);
  if (ShowsIcon()) {
    const CSize sizeIcon = m_icon.GetSize();
    m_icon.Paint(pPM, hDC, rcText.left, rcText.top, -1, -1);
    rcText.left += sizeIcon.cx + menutip::kIconGap;
  }
  DrawText(dc, rcText, 0);
}

void CExtPopupMenuTipWnd::PaintRectangle(CDC& dc) {
  const HDC hDC = dc.GetSafeHdc();
  CExtPaintManager* pPM = CurrentPaintManager();
  RECT rc{0, 0, m_shape.size.cx, m_shape.size.cy};
  const int s = GetTipShadowSize();
  if (s > 0) {
    // The shape's size includes the shadow: 104 by 24 with a shadow of 4 leaves a body of 100 by
    // 20.
    rc.right -= s;
    rc.bottom -= s;
    const RECT rcNone{0, 0, 0, 0};
    PaintShadow(m_shadowTip, dc, rc, rcNone, rcNone, s, 70, 95);
  }
  ::FillRect(hDC, &rc, pPM->GetBrush(COLOR_INFOBK));
  dc.Draw3dRect(&rc, pPM->GetSystemColor(COLOR_3DFACE), RGB(0, 0, 0));
  ::InflateRect(&rc, -menutip::kRectPadX, -menutip::kRectPadY);
  if (ShowsIcon()) {
    const CSize sizeIcon = m_icon.GetSize();
    // Centres the icon vertically: between 5 and 25 an icon 16 high starts at 5 + (20 - 16) / 2 =
    // 7.
    m_icon.Paint(pPM, hDC, rc.left, rc.top + (rc.bottom - rc.top - sizeIcon.cy) / 2, -1, -1);
    rc.left += sizeIcon.cx + menutip::kIconGap;
  }
  DrawText(dc, rc, DT_VCENTER);
}

void CExtPopupMenuTipWnd::PaintContent(CDC& dc, bool /*bOffScreen*/) {
  // Without a valid shape there is no geometry to draw from.
  if (!m_shape.bValid)
    return;
  if (m_shape.bBalloon)
    PaintBalloon(dc);
  else
    PaintRectangle(dc);
}
