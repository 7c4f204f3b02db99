/*
 * Puts up the popup windows that a bar drag uses as drop targets, and the window that previews
 * where the bar would land. The markers live in an outer and an inner set in the shared
 * ExtBarLayer() state, and both sets use one hidden owner window. A timer in each marker polls the
 * pointer, and MarkerAt decides over both sets which marker is hit. A marker owns its highlight,
 * while ExtDockMarkers::SetHighlight puts out those of the others first. Destroy hands markers
 * that are still fading to a static list, which DestroyAll finishes off before it destroys the
 * owner.
 */
#include "ExtDynDockMarkerWnd.h"

#include <algorithm>

#include "DropSearch.h"
#include "ExtBarLayerState.h"
#include "ExtControlBar.h"
#include "ExtDockBarBars.h"
#include "ExtDraggingState.h"
#include "ExtPaintManager.h"
#include "ExtPmDockMarkerLayout.h"
#include "ExtPmHolder.h"
#include "ExtWndChecks.h"

IMPLEMENT_DYNAMIC(CExtDynDockMarkerWnd, CWnd)
IMPLEMENT_DYNAMIC(CExtDynDockHighlightWnd, CWnd)

namespace ExtDockMarkers {
const char* const kMarkerClass = "Velmora-DynDockMarker";
const char* const kHighlightClass = "Velmora-DynDockHighlightWnd";
}  // namespace ExtDockMarkers

namespace {

constexpr UINT kHoverMs = 50;
// SetTimer raises so short a period to its own minimum, so a fade steps about as fast as window
// timers allow.
constexpr UINT kFadeMs = 1;
// In percent, like the value SetOpacity takes, so a whole fade needs four steps.
constexpr int kFadeStep = 25;

typedef BOOL(WINAPI* SetLayeredWindowAttributesFn)(HWND, COLORREF, BYTE, DWORD);

// A class of this name that is already registered counts as success. After a failure the flag
// stays false, so the next call tries again.
bool RegisterOnce(const char* pszClass, bool& bRegistered) {
  if (bRegistered) return true;
  WNDCLASSA wc = {};
  HINSTANCE hInst = AfxGetInstanceHandle();
  if (::GetClassInfoA(hInst, pszClass, &wc)) return bRegistered = true;
  wc.style = CS_GLOBALCLASS;
  // The plain procedure is enough, since MFC subclasses the window while CreateEx makes it and
  // messages then reach WindowProc.
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = hInst;
  wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
  wc.lpszClassName = pszClass;
  bRegistered = AfxRegisterClass(&wc) != FALSE;
  return bRegistered;
}

bool RegisterMarkerClass() {
  static bool s_bRegistered = false;
  return RegisterOnce(ExtDockMarkers::kMarkerClass, s_bRegistered);
}

bool RegisterHighlightClass() {
  static bool s_bRegistered = false;
  return RegisterOnce(ExtDockMarkers::kHighlightClass, s_bRegistered);
}

// Markers whose fade runs on after their set was destroyed; their windows go
// when the fade ends, the objects at the end of the drag.
std::vector<std::unique_ptr<CExtDynDockMarkerWnd>>& Fading() {
  // Destroy adds to this list and DestroyAll empties it. The objects have to stay alive here
  // because their fade timers still call into them.
  static std::vector<std::unique_ptr<CExtDynDockMarkerWnd>> s_list;
  return s_list;
}

using extchk::HasVisibleStyle;

// The area of a shown marker's window that holds a screen point (its shape
// where it has one), or 0.
long AreaHolding(HWND hWnd, POINT pt) {
  RECT rc{0, 0, 0, 0};
  if (!HasVisibleStyle(hWnd) || !::GetWindowRect(hWnd, &rc) || !::PtInRect(&rc, pt)) return 0;
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  bool bIn = true;
  if (hRgn != NULL) {
    // GetWindowRgn reports ERROR for a window without a region, and bIn then stays true for the
    // whole rectangle. Region coordinates start at the window's corner, hence the subtraction.
    if (::GetWindowRgn(hWnd, hRgn) != ERROR) bIn = ::PtInRegion(hRgn, pt.x - rc.left, pt.y - rc.top) != FALSE;
    ::DeleteObject(hRgn);
  }
  // This is the area of the bounding rectangle even for a shaped window; a 40 by 40 marker gives
  // 1600. MarkerAt uses it to rank markers that overlap.
  return bIn ? static_cast<long>(rc.right - rc.left) * (rc.bottom - rc.top) : 0;
}

using extdockwin::Lay;

}  // namespace

// The marker ---------------------------------------------------------------------------------------

CExtDynDockMarkerWnd::CExtDynDockMarkerWnd() = default;

// The window is destroyed here, while the object is still a marker. In CWnd's destructor the
// overrides of this class would no longer be reached.
CExtDynDockMarkerWnd::~CExtDynDockMarkerWnd() {
  SetHighlight(false);
  if (GetSafeHwnd() != NULL) DestroyWindow();
}

// Takes over hRgn whatever the result: it is deleted on failure and otherwise passes to the
// window. The window is made hidden and appears through ShowMarker.
bool CExtDynDockMarkerWnd::Create(CWnd* pOwner, int nType, const CExtBitmap& bmpNormal, const CExtBitmap& bmpHover,
                                  HRGN hRgn, const RECT& rcScreen, const CExtBitmap& bmpOuter, POINT ptArrowOffset,
                                  bool bOuterArrow, HWND hWndDock, bool bNoCentreFeedback) {
  m_nType = nType;
  m_ptArrowOffset = ptArrowOffset;
  m_bOuterArrow = bOuterArrow;
  m_hWndDock = hWndDock;
  m_bNoCentreFeedback = bNoCentreFeedback;
  // The hover and outer images are optional, but one that is given and cannot be assigned stops
  // the creation. So does a window that already exists.
  const bool bImages = GetSafeHwnd() == NULL && m_bmpNormal.AssignFromOther(bmpNormal) &&
                       (bmpHover.IsEmpty() || m_bmpHover.AssignFromOther(bmpHover)) &&
                       (bmpOuter.IsEmpty() || m_bmpOuter.AssignFromOther(bmpOuter));
  const BOOL bCreated =
      bImages && RegisterMarkerClass() &&
      CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, ExtDockMarkers::kMarkerClass, "", WS_POPUP, rcScreen.left,
               rcScreen.top, rcScreen.right - rcScreen.left, rcScreen.bottom - rcScreen.top,
               pOwner != nullptr ? pOwner->GetSafeHwnd() : NULL, NULL);
  if (!bCreated) {
    if (hRgn != NULL) ::DeleteObject(hRgn);
    return false;
  }
  // The window owns the region from here on; the system keeps it only
  // when the call succeeds.
  if (hRgn != NULL && ::SetWindowRgn(GetSafeHwnd(), hRgn, FALSE) == 0) ::DeleteObject(hRgn);
  // The timer also runs while the marker is hidden; OnHoverTimer then returns at once.
  SetTimer(kHoverTimer, kHoverMs);
  return true;
}

// FromHandlePermanent finds only windows that have a lasting MFC object in this thread. Any other
// dock window counts as not being a control bar.
int CExtDynDockMarkerWnd::GetDropKind() const {
  return extdock::DropKindOfMarker(m_nType, m_hWndDock != NULL,
                                   m_hWndDock != NULL &&
                                       DYNAMIC_DOWNCAST(CExtControlBar, CWnd::FromHandlePermanent(m_hWndDock)) != nullptr);
}

// Changes only the look of this marker. The highlight and the centre marker are left alone, unlike
// in OnHoverTimer.
void CExtDynDockMarkerWnd::SetHoverState(int nState) {
  if (m_nHover == nState) return;
  m_nHover = nState;
  if (GetSafeHwnd() != NULL) ::InvalidateRect(GetSafeHwnd(), NULL, FALSE);
}

void CExtDynDockMarkerWnd::SetHotArrowWnd(HWND hWnd) {
  if (m_hWndHotArrow == hWnd) return;
  m_hWndHotArrow = hWnd;
  if (GetSafeHwnd() != NULL) ::InvalidateRect(GetSafeHwnd(), NULL, FALSE);
}

void CExtDynDockMarkerWnd::PaintMarker(CDC& dc) {
  HDC hDC = dc.GetSafeHdc();
  RECT rc{0, 0, 0, 0};
  if (GetSafeHwnd() != NULL) ::GetClientRect(GetSafeHwnd(), &rc);
  if (!m_bmpOuter.IsEmpty()) {
    const CSize size = m_bmpOuter.GetSize();
    m_bmpOuter.AlphaBlendWhole(hDC, 0, 0, size.cx, size.cy, 255);
  }
  // A marker without a hover image keeps its normal one when hot.
  const CExtBitmap& bmpArrow = (IsHot() && !m_bmpHover.IsEmpty()) ? m_bmpHover : m_bmpNormal;
  // The arrow is drawn over the outer image at its offset. Without an outer image the window holds
  // just the arrow, which then starts at the corner.
  const POINT pt = m_bmpOuter.IsEmpty() ? POINT{0, 0} : m_ptArrowOffset;
  const CSize size = bmpArrow.GetSize();
  bmpArrow.AlphaBlendWhole(hDC, pt.x, pt.y, size.cx, size.cy, 255);
  // The paint manager draws last, so its part lies over the images.
  CExtPaintManager* pPM = CurrentPaintManager();
  if (pPM != nullptr) pPM->PaintDockMarkerPart(dc, rc, m_nType, IsHot(), this, 0);
}

void CExtDynDockMarkerWnd::OnPaint() {
  PAINTSTRUCT ps;
  HDC hDC = ::BeginPaint(GetSafeHwnd(), &ps);
  if (hDC != NULL) {
    CDC dc;
    dc.Attach(hDC);
    PaintMarker(dc);
    // The DC belongs to BeginPaint and goes back through EndPaint. Left attached, it would be
    // deleted by the CDC destructor.
    dc.Detach();
  }
  ::EndPaint(GetSafeHwnd(), &ps);
}

// A marker with a dock window accepts only the centre marker for that same window. One without
// takes the first centre marker that allows feedback.
CExtDynDockMarkerWnd* CExtDynDockMarkerWnd::FindCentre() const {
  for (const std::unique_ptr<CExtDynDockMarkerWnd>& p : ExtDockMarkers::Inner()) {
    if (p == nullptr || p.get() == this || p->m_nType != ExtPmDockMarker::kCentre || p->m_bNoCentreFeedback) continue;
    if (m_hWndDock == NULL || p->m_hWndDock == m_hWndDock) return p.get();
  }
  return nullptr;
}

// The drag lights a marker's highlight when the pointer reaches it; when
// that came too early (this window not yet shown, or a busy machine that
// delivered the last move before it), the pointer resting on the marker
// lights it here.
void CExtDynDockMarkerWnd::LightIfDropTarget(POINT pt) {
  const CExtControlBar::InternalDraggingState_t& current = CExtControlBar::InternalDraggingState_t::Current();
  // Lights only while a bar is being dragged, the drag's current target is a marker of this kind,
  // and no marker in either set has a highlight yet.
  if (m_pHighlight != nullptr || current.IsEmpty() || current.m_nKind < extdock::kDropMarkerOuterTop ||
      CExtControlBar::GetDraggedBar() == nullptr || current.m_nKind != GetDropKind() ||
      ExtDockMarkers::HighlightShown())
    return;
  // Asking for this marker's own kind keeps a smaller marker of another kind at the same point
  // from hiding it.
  if (ExtDockMarkers::MarkerAt(pt, GetDropKind()) == this) ExtDockMarkers::SetHighlight(this, true);
}

void CExtDynDockMarkerWnd::OnHoverTimer() {
  const HWND hWnd = GetSafeHwnd();
  if (!HasVisibleStyle(hWnd)) return;
  if (m_hWndDock != NULL && !::IsWindow(m_hWndDock)) {
    // What the cross docks into is gone: the cross hides and the drag looks
    // again where the pointer is. The 0x11 for Ctrl is what the bar's own
    // messages carry; the drag reads the key itself.
    ExtDockMarkers::Show(ExtDockMarkers::Inner(), false, false);
    CExtControlBar* pBar = CExtControlBar::GetDraggedBar();
    if (pBar != nullptr && pBar->m_hWnd != NULL) {
      // WM_MOUSEMOVE carries client coordinates of the window that receives it, so the screen
      // position is converted first.
      POINT pt{0, 0};
      ::GetCursorPos(&pt);
      ::ScreenToClient(pBar->m_hWnd, &pt);
      ::PostMessage(pBar->m_hWnd, WM_MOUSEMOVE, ::GetKeyState(VK_CONTROL) < 0 ? 0x11 : 0, MAKELPARAM(pt.x, pt.y));
    }
    return;
  }
  POINT pt{0, 0};
  ::GetCursorPos(&pt);
  // Tried before the hover state is compared, so that it also happens while the pointer rests and
  // the state does not change.
  LightIfDropTarget(pt);
  // No kind is given here, so where markers overlap only the smallest one counts as hovered.
  const int nState = ExtDockMarkers::MarkerAt(pt) == this ? kHovered : kNotHovered;
  if (nState == m_nHover) return;
  m_nHover = nState;
  if (nState != kHovered) SetHighlight(false);
  if (!m_bNoCentreFeedback && m_nType != ExtPmDockMarker::kCentre) {
    CExtDynDockMarkerWnd* pCentre = FindCentre();
    if (pCentre != nullptr && pCentre->GetSafeHwnd() != NULL) {
      // The centre's hot arrow is cleared only if it still names this window. When the pointer
      // goes from one arrow to another, the new arrow's timer may run first and set itself; the
      // old arrow then finds a different handle and leaves it.
      bool bRepaintCentre = true;
      if (nState == kHovered) pCentre->m_hWndHotArrow = hWnd;
      else if (pCentre->m_hWndHotArrow == hWnd) pCentre->m_hWndHotArrow = NULL;
      else bRepaintCentre = false;
      if (bRepaintCentre) {
        ::InvalidateRect(pCentre->GetSafeHwnd(), NULL, TRUE);
        ::UpdateWindow(pCentre->GetSafeHwnd());
      }
    }
  }
  ::InvalidateRect(hWnd, NULL, TRUE);
  ::UpdateWindow(hWnd);
}

// A fade needs a paint manager with a style other than the base one, the layered window function,
// which may be absent, and a screen with more than 8 bits per pixel.
bool CExtDynDockMarkerWnd::CanFade() {
  CExtPaintManager* pPM = CurrentPaintManager();
  if (pPM == nullptr || pPM->GetDockMarkerStyle() == ExtPmDockMarker::kStyleBase) return false;
  if (g_PaintManager.m_pfnSetLayeredWindowAttributes == nullptr) return false;
  return g_PaintManager.System().ScreenBitsPerPixel() > 8;
}

// Takes percent and passes on a byte: 25 becomes 25 * 255 / 100 = 63. m_nAlpha keeps the
// percentage, because OnFadeStep counts on from it.
void CExtDynDockMarkerWnd::SetOpacity(int nAlpha) {
  m_nAlpha = nAlpha;
  auto pfn = reinterpret_cast<SetLayeredWindowAttributesFn>(
      reinterpret_cast<void*>(g_PaintManager.m_pfnSetLayeredWindowAttributes));
  if (pfn != nullptr && GetSafeHwnd() != NULL)
    pfn(GetSafeHwnd(), 0, static_cast<BYTE>(std::clamp(nAlpha, 0, 100) * 255 / 100), LWA_ALPHA);
}

void CExtDynDockMarkerWnd::StartFade(bool bIn) {
  // The layered style and the starting opacity come before the window is shown; otherwise it would
  // flash up fully opaque. A marker fading out stays shown until EndFade hides it.
  ModifyStyleEx(0, WS_EX_LAYERED);
  SetOpacity(bIn ? 0 : 100);
  if (bIn) ShowWindow(SW_SHOWNOACTIVATE);
  // The old direction is cleared first, so a fade started during another one takes the new
  // direction. A pending kDestroyAtFadeEnd bit is kept.
  m_nAnimation = static_cast<BYTE>((m_nAnimation & ~kFadingIn) | kFading | (bIn ? kFadingIn : 0));
  SetTimer(kFadeTimer, kFadeMs);
  // The first step is taken at once, without waiting for the timer.
  OnFadeStep();
}

// Fading in, the opacity goes 0, 25, 50, 75, 100, and the call after that ends the fade. Fading
// out runs the same way down to 0.
void CExtDynDockMarkerWnd::OnFadeStep() {
  if ((m_nAnimation & kFading) == 0) return;
  const bool bIn = (m_nAnimation & kFadingIn) != 0;
  if ((!bIn && m_nAlpha < 1) || (bIn && m_nAlpha >= 100)) {
    EndFade();
    return;
  }
  SetOpacity(m_nAlpha + (bIn ? kFadeStep : -kFadeStep));
  ::RedrawWindow(GetSafeHwnd(), NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Jumps to the final state from any point of the fade, which lets DestroyAll cut one short. Does
// nothing when no fade is running.
void CExtDynDockMarkerWnd::EndFade() {
  if ((m_nAnimation & kFading) == 0) return;
  const HWND hWnd = GetSafeHwnd();
  if (hWnd == NULL) return;
  KillTimer(kFadeTimer);
  const bool bIn = (m_nAnimation & kFadingIn) != 0;
  if (!bIn && HasVisibleStyle(hWnd))
    ShowWindow(SW_HIDE);
  else if (bIn && !HasVisibleStyle(hWnd))
    ShowWindow(SW_SHOWNOACTIVATE);
  // Without the layered style the window paints normally again, so the redraw that follows covers
  // its whole area.
  ModifyStyleEx(WS_EX_LAYERED, 0);
  ::RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
  // Only the fading bit goes; kDestroyAtFadeEnd has to survive for the test below.
  m_nAnimation = static_cast<BYTE>(m_nAnimation & ~kFading);
  if (m_nAnimation & kDestroyAtFadeEnd) DestroyWindow();  // the object lives on until the drag ends
}

void CExtDynDockMarkerWnd::ShowMarker(bool bShow, bool bAnimate) {
  const HWND hWnd = GetSafeHwnd();
  if (hWnd == NULL) return;
  const bool bVisible = HasVisibleStyle(hWnd);
  if (bShow == bVisible) return;
  // Where fading is not possible the marker is switched directly. Showing does not activate it, so
  // the window in use during the drag stays active.
  if (bAnimate && CanFade()) StartFade(bShow);
  else ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
}

// True means that the window is still fading and the caller must keep the object alive, as Destroy
// does by moving it to Fading(). False means that the window is gone and the object may be
// deleted.
bool CExtDynDockMarkerWnd::DestroyWhenFaded() {
  SetHighlight(false);
  if ((m_nAnimation & kFading) != 0 && GetSafeHwnd() != NULL) {
    m_nAnimation |= kDestroyAtFadeEnd;
    return true;
  }
  if (GetSafeHwnd() != NULL) DestroyWindow();
  return false;
}

// An existing highlight is dropped even when bOn is true, so the new one is placed and drawn
// afresh. The result is false only when the new highlight could not be created.
bool CExtDynDockMarkerWnd::SetHighlight(bool bOn) {
  if (m_pHighlight != nullptr) {
    CExtDynDockHighlightWnd* p = m_pHighlight;
    // Cleared before the window is destroyed, so code that runs during the destruction no longer
    // sees the highlight.
    m_pHighlight = nullptr;
    if (p->GetSafeHwnd() != NULL) p->DestroyWindow();
    delete p;
  }
  if (!bOn) return true;
  auto* p = new CExtDynDockHighlightWnd(this);
  if (!p->Create()) {
    delete p;
    return false;
  }
  m_pHighlight = p;
  return true;
}

// The timers end with the window, and clearing the flags makes a later EndFade return at once. The
// object is not deleted here because a unique_ptr holds it.
void CExtDynDockMarkerWnd::PostNcDestroy() { m_nAnimation = 0; }

LRESULT CExtDynDockMarkerWnd::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  switch (nMsg) {
    case WM_NCCALCSIZE: return 0;  // no non-client area
    case WM_PAINT: OnPaint(); return 0;
    // Claims the background as erased, which avoids flicker because OnPaint draws the images
    // itself.
    case WM_ERASEBKGND: return 1;
    // A click on a marker neither activates it nor arrives as a mouse message.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATEANDEAT;
    case WM_TIMER:
      if (wParam == kHoverTimer) {
        OnHoverTimer();
        return 0;
      }
      if (wParam == kFadeTimer) {
        OnFadeStep();
        return 0;
      }
      return CWnd::WindowProc(nMsg, wParam, lParam);
    case WM_PRINT:
    case WM_PRINTCLIENT: {
      const LRESULT lResult = CWnd::WindowProc(nMsg, wParam, lParam);
      // For both print messages wParam is the DC to draw into. It belongs to the sender, hence the
      // Detach afterwards.
      if (wParam != 0) {
        CDC dc;
        dc.Attach(reinterpret_cast<HDC>(wParam));
        PaintMarker(dc);
        dc.Detach();
      }
      return lResult;
    }
    default: return CWnd::WindowProc(nMsg, wParam, lParam);
  }
}

// The highlight ------------------------------------------------------------------------------------

CExtDynDockHighlightWnd::CExtDynDockHighlightWnd(CExtDynDockMarkerWnd* pMarker) : m_pMarker(pMarker) {}

// The window goes first, since its OnPaint draws from the bitmap.
CExtDynDockHighlightWnd::~CExtDynDockHighlightWnd() {
  if (GetSafeHwnd() != NULL) DestroyWindow();
  if (m_hCache != NULL) ::DeleteObject(m_hCache);
}

// Works out the base rectangle, derives the highlight's place from it, copies the screen there and
// only then makes the window. On failure SetHighlight deletes the object, and the destructor frees
// a bitmap already made.
bool CExtDynDockHighlightWnd::Create() {
  if (m_pMarker == nullptr || m_pMarker->GetSafeHwnd() == NULL) return false;
  CExtPaintManager* pPM = CurrentPaintManager();
  RECT rcBase{0, 0, 0, 0};
  const HWND hWndDock = m_pMarker->GetDockWnd();
  bool bBar = false;
  if (hWndDock != NULL) {
    if (!::IsWindow(hWndDock)) return false;
    ::GetWindowRect(hWndDock, &rcBase);
    bBar = DYNAMIC_DOWNCAST(CExtControlBar, CWnd::FromHandlePermanent(hWndDock)) != nullptr;
  } else {
    // The outer markers stand at the middles of the central area's sides.
    const CExtDynDockMarkerWndArray& outer = ExtDockMarkers::Outer();
    // The rectangle below needs one marker for each side, so an incomplete set gives no highlight.
    if (outer.size() != 4) return false;
    RECT rc[4];
    for (size_t i = 0; i < 4; ++i) ::GetWindowRect(outer[i]->GetSafeHwnd(), &rc[i]);
    // The set is ordered top, bottom, left, right. With the left marker starting at x 10, the top
    // one at y 20, the right one ending at x 810 and the bottom one at y 620, the base is 800 by
    // 600. The paint manager's margins then widen it on each side.
    rcBase = RECT{rc[2].left, rc[0].top, rc[3].right, rc[1].bottom};
    if (pPM != nullptr) {
      RECT rcMargins{0, 0, 0, 0};
      pPM->GetDockMarkerMetrics(rcMargins);
      rcBase.left -= rcMargins.left;
      rcBase.top -= rcMargins.top;
      rcBase.right += rcMargins.right;
      rcBase.bottom += rcMargins.bottom;
    }
  }
  orvo_afx::LaySize depth;
  if (CExtControlBar* pBar = CExtControlBar::GetDraggedBar()) {
    // The depth at a left or right side is the bar's width when docked vertically, and at the top
    // or bottom its height when docked horizontally.
    depth.cx = pBar->GetSizeVertDocked().cx;
    depth.cy = pBar->GetSizeHorzDocked().cy;
  }
  orvo_afx::LayRect rect;
  if (!extdock::DockHighlightRect(m_pMarker->GetMarkerType(), Lay(rcBase), bBar, depth, &rect)) return false;
  CWnd* pOwner = ExtDockMarkers::Owner(true);
  if (pOwner == nullptr || !RegisterHighlightClass()) return false;
  const int cx = rect.Width(), cy = rect.Height();
  if (cx <= 0 || cy <= 0) return false;
  // The screen under the highlight, taken before the window covers it:
  // the window's own DC reads black under Wine.
  BITMAPINFO bmi = {};
  bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
  bmi.bmiHeader.biWidth = cx;
  bmi.bmiHeader.biHeight = cy;  // bottom row first, as the paint manager blends it
  bmi.bmiHeader.biPlanes = 1;
  // At 32 bits the rows need no padding, so the bits can be handed on as cx * cy DWORDs.
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  void* pBits = nullptr;
  HDC hScreen = ::GetDC(NULL);
  m_hCache = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &pBits, NULL, 0);
  // Without a bitmap the window is still made, but OnPaint then draws nothing.
  if (m_hCache != NULL && pBits != nullptr) {
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HGDIOBJ hOld = ::SelectObject(hMem, m_hCache);
    ::BitBlt(hMem, 0, 0, cx, cy, hScreen, rect.left, rect.top, SRCCOPY);
    ::GdiFlush();
    // The flush has to come first: GDI may hold the BitBlt back in a batch, while the paint
    // manager works on the bits directly. The bitmap is then selected out again so that OnPaint
    // can select it into its own DC.
    if (pPM != nullptr)
      pPM->PaintDragHighlight(static_cast<DWORD*>(pBits), cx, cy, false, false, RECT{0, 0, cx, cy}, RECT{0, 0, 0, 0},
                              COLORREF(-1), COLORREF(-1), 2);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
  }
  ::ReleaseDC(NULL, hScreen);
  // Made hidden and shown by SetWindowPos, which does not activate it.
  if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, ExtDockMarkers::kHighlightClass, "", WS_POPUP, rect.left, rect.top,
                cx, cy, pOwner->GetSafeHwnd(), NULL))
    return false;
  ::SetWindowPos(GetSafeHwnd(), pOwner->GetSafeHwnd(), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  return true;
}

void CExtDynDockHighlightWnd::OnPaint() {
  PAINTSTRUCT ps;
  HDC hDC = ::BeginPaint(GetSafeHwnd(), &ps);
  if (hDC != NULL && m_hCache != NULL) {
    RECT rc;
    ::GetClientRect(GetSafeHwnd(), &rc);
    HDC hMem = ::CreateCompatibleDC(hDC);
    HGDIOBJ hOld = ::SelectObject(hMem, m_hCache);
    ::BitBlt(hDC, 0, 0, rc.right, rc.bottom, hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
  }
  ::EndPaint(GetSafeHwnd(), &ps);
}

LRESULT CExtDynDockHighlightWnd::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  switch (nMsg) {
    // With no non-client area the client size equals cx by cy, so OnPaint copies exactly the
    // cached bitmap.
    case WM_NCCALCSIZE: return 0;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATEANDEAT;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: OnPaint(); return 0;
    default: return CWnd::WindowProc(nMsg, wParam, lParam);
  }
}

// The sets -----------------------------------------------------------------------------------------

bool CExtDynDockMarkerWndArray::AppendMarkerWindow(CWnd* pOwner, const ExtPmDockMarkerWindowSpec& spec) {
  static const CExtBitmap kNone;
  // Only the sets marked m_bDragOwner fall back to the shared owner, and for them a missing owner
  // is a failure. Other sets may make markers without one.
  if (pOwner == nullptr && m_bDragOwner) pOwner = ExtDockMarkers::Owner(true);
  auto pWnd = std::make_unique<CExtDynDockMarkerWnd>();
  // bOuterArrow is passed twice, so a marker with an outer arrow also takes no part in the centre
  // feedback.
  if (spec.pNormal == nullptr || (m_bDragOwner && pOwner == nullptr) ||
      !pWnd->Create(pOwner, spec.nType, *spec.pNormal, spec.pHover != nullptr ? *spec.pHover : kNone, spec.hRgn,
                    spec.rcScreen, spec.pOuter != nullptr ? *spec.pOuter : kNone, spec.ptArrowOffset,
                    spec.bOuterArrow, m_hWndDock, spec.bOuterArrow)) {
    // Create disposes of the region itself when it fails. It is deleted here only if one of the
    // earlier tests failed and Create was never called.
    if ((spec.pNormal == nullptr || (m_bDragOwner && pOwner == nullptr)) && spec.hRgn != NULL)
      ::DeleteObject(spec.hRgn);
    return false;
  }
  push_back(std::move(pWnd));
  return true;
}

namespace ExtDockMarkers {

// The flag is set on each access, so a marker appended through this reference gets the shared
// owner.
CExtDynDockMarkerWndArray& Outer() {
  CExtDynDockMarkerWndArray& a = ExtBarLayer().outerMarkers;
  a.m_bDragOwner = true;
  return a;
}

CExtDynDockMarkerWndArray& Inner() {
  CExtDynDockMarkerWndArray& a = ExtBarLayer().crossMarkers;
  a.m_bDragOwner = true;
  return a;
}

HWND CrossWnd() { return ExtBarLayer().crossMarkers.m_hWndDock; }

// The owner is an empty popup that is never shown, made on first need and again if its window has
// gone. With bCreate false the result may be null.
CWnd* Owner(bool bCreate) {
  std::unique_ptr<CWnd>& pOwner = ExtBarLayer().pMarkerOwner;
  if (pOwner != nullptr && pOwner->GetSafeHwnd() != NULL) return pOwner.get();
  if (!bCreate || !RegisterMarkerClass()) return nullptr;
  auto p = std::make_unique<CWnd>();
  if (!p->CreateEx(WS_EX_TOPMOST, kMarkerClass, "", WS_POPUP, 0, 0, 0, 0, NULL, NULL)) return nullptr;
  pOwner = std::move(p);
  return pOwner.get();
}

void Show(CExtDynDockMarkerWndArray& markers, bool bShow, bool bAnimate) {
  for (const std::unique_ptr<CExtDynDockMarkerWnd>& p : markers)
    if (p != nullptr) p->ShowMarker(bShow, bAnimate);
  PassPaintMessages(true, true, true);
}

// Hiding with bAnimate may start a fade, and DestroyWhenFaded then returns true. Such a marker
// moves to Fading(), while clear() deletes the others, whose windows are already destroyed.
void Destroy(CExtDynDockMarkerWndArray& markers, bool bAnimate) {
  for (std::unique_ptr<CExtDynDockMarkerWnd>& p : markers) {
    if (p == nullptr) continue;
    p->SetHighlight(false);
    p->ShowMarker(false, bAnimate);
    if (p->DestroyWhenFaded()) Fading().push_back(std::move(p));
  }
  markers.clear();
  // From here on CrossWnd reports no window for the inner set.
  markers.m_hWndDock = NULL;
}

// With a null marker this puts out the highlights in both sets and returns true.
bool SetHighlight(CExtDynDockMarkerWnd* pMarker, bool bOn) {
  for (CExtDynDockMarkerWndArray* pSet : {&Outer(), &Inner()})
    for (const std::unique_ptr<CExtDynDockMarkerWnd>& p : *pSet)
      if (p != nullptr && p.get() != pMarker) p->SetHighlight(false);
  if (pMarker == nullptr) return true;
  pMarker->SetHighlight(false);
  // Comes between removing the old highlight and making the new one, because Create copies the
  // screen and could otherwise catch the old highlight in its picture.
  PassPaintMessages(true, true, true);
  return !bOn || pMarker->SetHighlight(true);
}

// The smallest marker under the point wins: an arrow of 900 pixels beats a centre piece of 10000
// that it lies on. At equal size the first one found stays, and the inner set is searched first. A
// negative nKind accepts any kind.
CExtDynDockMarkerWnd* MarkerAt(POINT pt, int nKind) {
  CExtDynDockMarkerWnd* pFound = nullptr;
  long nFoundArea = 0;
  for (CExtDynDockMarkerWndArray* pSet : {&Inner(), &Outer()})
    for (const std::unique_ptr<CExtDynDockMarkerWnd>& p : *pSet) {
      if (p == nullptr || (nKind >= 0 && p->GetDropKind() != nKind)) continue;
      const long nArea = AreaHolding(p->GetSafeHwnd(), pt);
      if (nArea > 0 && (pFound == nullptr || nArea < nFoundArea)) {
        pFound = p.get();
        nFoundArea = nArea;
      }
    }
  return pFound;
}

CExtDynDockMarkerWnd* MarkerAtPointer(int nKind) {
  POINT pt{0, 0};
  ::GetCursorPos(&pt);
  return MarkerAt(pt, nKind);
}

bool HighlightShown() {
  for (CExtDynDockMarkerWndArray* pSet : {&Outer(), &Inner()})
    for (const std::unique_ptr<CExtDynDockMarkerWnd>& p : *pSet)
      if (p != nullptr && p->GetHighlight() != nullptr) return true;
  return false;
}

void DestroyAll() {
  // Even without animation a marker caught in the middle of a fade goes to Fading(), so that list
  // is dealt with after both sets.
  Destroy(Outer(), false);
  Destroy(Inner(), false);
  // Fades still running end now, before the owner goes: an owner destroys
  // the windows it owns at once.
  std::vector<std::unique_ptr<CExtDynDockMarkerWnd>> fading;
  // Swapped out first, so the shared list is already empty while the windows are being destroyed.
  fading.swap(Fading());
  for (std::unique_ptr<CExtDynDockMarkerWnd>& p : fading)
    if (p != nullptr) p->EndFade();
  fading.clear();
  std::unique_ptr<CWnd>& pOwner = ExtBarLayer().pMarkerOwner;
  if (pOwner != nullptr) {
    if (pOwner->GetSafeHwnd() != NULL) pOwner->DestroyWindow();
    // With the pointer null again, the next Owner(true) makes a new owner.
    pOwner.reset();
  }
}

}  // namespace ExtDockMarkers
