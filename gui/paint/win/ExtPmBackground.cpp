// Backgrounds: gradients, the background a window inherits from its
// parents, docker fills and the client areas of bars, in every look.
#include <algorithm>
#include <vector>

#include "ExtColor.h"
#include "ExtNineGrid.h"
#include "ExtPaintManager.h"
#include "ExtPmGradient.h"
#include "ExtPmHolder.h"
#include "ExtRegisteredMessages.h"
#include "ExtPmMonitor.h"
#include "ExtPmDraw.h"

namespace {

int DeviceBitsPerPixel(HDC hDC) { return ExtPmDeviceBits(hDC); }

void FillSolid(HDC hDC, const RECT& rc, COLORREF clr) { ExtPmFillSolid(hDC, rc, clr); }

// Fills through a temporary solid brush, which GDI may dither on a device with few colours.
// PaintGradientRect takes this way below 9 bits per pixel.
void FillWithBrush(HDC hDC, const RECT& rc, COLORREF clr) {
  HBRUSH hBrush = ::CreateSolidBrush(clr);
  if (hBrush == NULL) return;
  ::FillRect(hDC, &rc, hBrush);
  ::DeleteObject(hBrush);
}

// Must match the signature and calling convention of the system's GradientFill, since
// PaintGradientRect calls the stored pointer through this type.
typedef BOOL(WINAPI* GradientFillProc)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);

// TRIVERTEX channels have 16 bits, so each 8-bit channel moves to the high byte: 0x45 becomes
// 0x4500.
TRIVERTEX Vertex(LONG x, LONG y, COLORREF clr) {
  TRIVERTEX v;
  v.x = x;
  v.y = y;
  v.Red = static_cast<COLOR16>(GetRValue(clr) << 8);
  v.Green = static_cast<COLOR16>(GetGValue(clr) << 8);
  v.Blue = static_cast<COLOR16>(GetBValue(clr) << 8);
  v.Alpha = 0;
  return v;
}

// False also when the rectangle lies wholly outside the DC's clip region, so callers can skip the
// background work, including the messages to parent windows.
bool IsRectVisibleIn(CDC& dc, const RECT& rc) {
  return !::IsRectEmpty(&rc) && dc.GetSafeHdc() != NULL && ::RectVisible(dc.GetSafeHdc(), &rc);
}

// The window's own rectangle for painting: its client rectangle, or its
// window rectangle moved to the origin.
RECT PaintedRect(HWND hWnd, bool bClientArea) {
  // Stays empty if the window calls fail, so a fill with it covers nothing.
  RECT rc{0, 0, 0, 0};
  if (bClientArea) {
    ::GetClientRect(hWnd, &rc);
  } else {
    ::GetWindowRect(hWnd, &rc);
    ::OffsetRect(&rc, -rc.left, -rc.top);
  }
  return rc;
}

}  // namespace

// Gradients ------------------------------------------------------------------------

void ExtPmGradientFromTo(CDC& dc, const RECT& rc, COLORREF clrStart, COLORREF clrEnd, bool bVertical, int nSteps) {
  // PaintGradientRect puts B at the top and A at the left.
  if (bVertical)
    PaintGradientRect(dc, rc, clrEnd, clrStart, true, nSteps);
  else
    PaintGradientRect(dc, rc, clrStart, clrEnd, false, nSteps);
}


// For a vertical gradient clrB is at the top and clrA at the bottom; for a horizontal one clrA is
// at the left. Callers that think in start and end colours use ExtPmGradientFromTo, which swaps
// them for the vertical case. nSteps matters just for the band fallback, not for the system's
// gradient function.
void PaintGradientRect(CDC& dc, const RECT& rc, COLORREF clrA, COLORREF clrB, bool bVertical, int nSteps) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL || ::IsRectEmpty(&rc)) return;
  GradientFillProc pfnGradientFill =
      reinterpret_cast<GradientFillProc>(reinterpret_cast<void (*)()>(g_PaintManager.m_pfnGradientFill));
  // Without the function pointer, or off the NT family, the gradient is built from solid bands
  // further down.
  if (pfnGradientFill != nullptr && g_PaintManager.m_bIsWinNT) {
    TRIVERTEX v[2];
    if (bVertical) {
      v[0] = Vertex(rc.left, rc.top, clrB);
      v[1] = Vertex(rc.right, rc.bottom, clrA);
    } else {
      v[0] = Vertex(rc.left, rc.top, clrA);
      v[1] = Vertex(rc.right, rc.bottom, clrB);
    }
    // The two numbers are indices into v: the upper-left and the lower-right corner of the one
    // rectangle.
    GRADIENT_RECT gr{0, 1};
    pfnGradientFill(hDC, v, 2, &gr, 1, bVertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
    return;
  }
  const int nBits = DeviceBitsPerPixel(hDC);
  std::vector<ExtPmGradient::Band> bands;
  ExtPmGradient::Bands(rc, clrA, clrB, bVertical, nSteps, nBits, bands);
  for (const ExtPmGradient::Band& band : bands) {
    // The colour depth was also handed to Bands, and here it picks the fill: at 8 bits per pixel
    // the brush, at 16 the solid fill.
    if (nBits < 9)
      FillWithBrush(hDC, band.rc, band.clr);
    else
      FillSolid(hDC, band.rc, band.clr);
  }
}

// Two gradients that meet in clr2, so there is no jump of colour at the split. clr1 starts at the
// top or left and clr3 ends at the bottom or right, because both parts go through
// ExtPmGradientFromTo.
void PaintThreeColorGradientRect(CDC& dc, const RECT& rc, COLORREF clr1, COLORREF clr2, COLORREF clr3,
                                 bool bVertical, int nSplitNum, int nSplitDen, int nSteps) {
  RECT rcFirst, rcSecond;
  ExtPmGradient::SplitThreeColor(rc, bVertical, nSplitNum, nSplitDen, rcFirst, rcSecond);
  ExtPmGradientFromTo(dc, rcFirst, clr1, clr2, bVertical, nSteps);
  ExtPmGradientFromTo(dc, rcSecond, clr2, clr3, bVertical, nSteps);
}

// Cuts the visible direct children out of the DC's clip region, so that a background painted
// afterwards leaves them alone. The clip region stays changed on return; a caller that needs the
// old one must save and restore it.
void ExcludeChildAreas(HDC hDC, HWND hWndParent, ExtChildFilter pFilter, LPARAM lParam) {
  if (hDC == NULL || hWndParent == NULL || !::IsWindow(hWndParent)) return;
  for (HWND hChild = ::GetWindow(hWndParent, GW_CHILD); hChild != NULL; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
    // The child's own visible style: a parent may paint before it is shown.
    const LONG nStyle = ::GetWindowLongA(hChild, GWL_STYLE);
    if ((nStyle & WS_VISIBLE) == 0 || (nStyle & WS_CHILD) == 0) continue;
    // A filter that returns true keeps this child's area in the clip region; without a filter each
    // visible child is cut out.
    if (pFilter != nullptr && pFilter(hDC, hWndParent, hChild, lParam)) continue;
    // The window rectangle comes in screen coordinates and is mapped to the parent's client area,
    // so hDC must have its origin there. Both corners are mapped in one call, which lets the
    // system keep left and right in order for mirrored windows.
    RECT rc;
    if (!::GetWindowRect(hChild, &rc)) continue;
    ::MapWindowPoints(NULL, hWndParent, reinterpret_cast<POINT*>(&rc), 2);
    ::ExcludeClipRect(hDC, rc.left, rc.top, rc.right, rc.bottom);
  }
}

// Inherited background ---------------------------------------------------------------

DWORD CExtPaintManager::GetInheritBackgroundOption() const { return m_dwOptions & kOptionInheritBackground; }

// PaintInheritedBackground tests this one, not IsBackgroundInherited; an override of the other
// alone does not stop the asking of parents.
bool CExtPaintManager::IsInheritBackgroundEnabled(CObject*, LPARAM) { return GetInheritBackgroundOption() != 0; }

// Here the same answer as IsInheritBackgroundEnabled, but Office 2003 overrides it to go by the
// screen's colour depth.
bool CExtPaintManager::IsBackgroundInherited(CObject*, LPARAM) { return GetInheritBackgroundOption() != 0; }

// Asks the helper's window, then its parents one by one, to paint the background into pDC, until
// one reports it painted. False means that no background was reported as painted and the caller
// has to fill the area itself.
bool CExtPaintManager::PaintInheritedBackground(bool bClientArea, CDC* pDC, CObject* pHelperSrc, LPARAM lParam) {
  if (pHelperSrc == nullptr || !IsInheritBackgroundEnabled(pHelperSrc, lParam)) return false;
  if (pDC == nullptr || pDC->GetSafeHdc() == NULL) return false;
  // A bar button has no window of its own: its toolbar asks for it.
  CObject* pAskingObject = pHelperSrc;
  // A button that does not offer the facts interface, or has no toolbar, leaves the asking object
  // null, and the next check gives up.
  if (ExtPmIsKindOfNamed(pHelperSrc, "CExtBarButton")) {
    const ExtPmBarButtonFacts* pButton = dynamic_cast<const ExtPmBarButtonFacts*>(pHelperSrc);
    pAskingObject = pButton != nullptr ? pButton->BarButtonToolbar() : nullptr;
  }
  // The cast below is valid just because the run-time class has been checked here.
  if (pAskingObject == nullptr || !pAskingObject->IsKindOf(RUNTIME_CLASS(CWnd))) return false;
  CWnd* pAsking = static_cast<CWnd*>(pAskingObject);
  HWND hWnd = pAsking->GetSafeHwnd();
  if (hWnd == NULL) return false;
  // One request object serves the whole walk, so its flags and painter carry over from window to
  // window. It lives on this stack frame; a receiver must not keep its address.
  InheritedBackgroundRequest request(bClientArea, pDC, pAsking, 0, lParam);
  HWND hAsked = NULL;
  for (;;) {
    // The request carries pointers into this thread's objects: a window of
    // another thread or process is never asked.
    if (::GetWindowThreadProcessId(hWnd, NULL) != ::GetCurrentThreadId()) return false;
    ExtSendPointerMessage(hWnd, kExtMsgPaintInheritedBackground, reinterpret_cast<WPARAM>(&request), 0);
    hAsked = hWnd;
    // Cancelling wins over painting: if a window sets both flags, the painted flag and the painter
    // are cleared and the caller falls back to its own fill.
    if (request.m_nFlags & InheritedBackgroundRequest::kCancelled) {
      request.m_nFlags &= static_cast<BYTE>(~InheritedBackgroundRequest::kPainted);
      request.m_hWndPainter = NULL;
      return false;
    }
    if (request.m_nFlags & InheritedBackgroundRequest::kPainted) break;
    // The walk ends at the first window that is not a child. For a popup GetParent would return
    // its owner, whose background does not lie behind it.
    if ((::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) == 0) return false;
    hWnd = ::GetParent(hWnd);
    if (hWnd == NULL) return false;
  }
  // A window that painted without naming itself is entered as the painter; that is the last one
  // asked.
  if (request.m_hWndPainter == NULL) request.m_hWndPainter = hAsked;
  return true;
}

// Docker backgrounds ----------------------------------------------------------------------

bool CExtPaintManager::FillDockerBackground(bool, CDC& dc, const RECT& rcWhole, const RECT&, LPARAM) {
  // The base look fills the whole rectangle with one colour and ignores the client flag and the
  // painted part, which are there for overrides.
  if (dc.GetSafeHdc() == NULL) return false;
  FillSolid(dc.GetSafeHdc(), rcWhole, GetColor(kExtClr3dFaceOut));
  return true;
}

// A parent's background comes first; the flat face colour is used when no parent paints. With
// bClientArea false the fill covers the window rectangle moved to the origin, so the DC must then
// start at the window's corner.
bool CExtPaintManager::PaintDockerBackground(bool bClientArea, CDC& dc, CWnd* pWnd, LPARAM lParam) {
  if (pWnd == nullptr || pWnd->GetSafeHwnd() == NULL || dc.GetSafeHdc() == NULL) return false;
  if (PaintInheritedBackground(bClientArea, &dc, pWnd, lParam)) return true;
  FillSolid(dc.GetSafeHdc(), PaintedRect(pWnd->GetSafeHwnd(), bClientArea), GetColor(kExtClr3dFaceOut, pWnd, lParam));
  return true;
}

// Goes through the virtual PaintDockerBackground, so a look that overrides just that one changes
// this result too.
bool CExtPaintManager::PaintDockerBackgroundEx(CDC& dc, CWnd* pWnd, LPARAM lParam) {
  return PaintDockerBackground(true, dc, pWnd, lParam);
}

void CExtPaintManager::PaintControlBarClientArea(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam) {
  if (!IsRectVisibleIn(dc, rc)) return;
  // A toolbar that inherits its parent's background asks for it first.
  const ExtPmControlBarFacts* pBar = dynamic_cast<const ExtPmControlBarFacts*>(pHelperSrc);
  // The toolbar must have opted in through its own options; other bars get the flat fill at once.
  if (ExtPmIsKindOfNamed(pHelperSrc, "CExtToolControlBar") && pBar != nullptr &&
      (pBar->BarToolbarOptions() & ExtPmControlBarFacts::kToolbarInheritBackground) != 0 &&
      PaintInheritedBackground(true, &dc, pHelperSrc, lParam))
    return;
  FillSolid(dc.GetSafeHdc(), rc, GetColor(kExtClr3dFaceOut, pHelperSrc, lParam));
}

// Unlike a control bar, a dock bar needs no option of its own to ask its parents, and its fallback
// is COLOR_3DFACE instead of the outer face colour.
void CExtPaintManager::PaintDockBarClientArea(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam) {
  if (!IsRectVisibleIn(dc, rc)) return;
  if (PaintInheritedBackground(true, &dc, pHelperSrc, lParam)) return;
  FillSolid(dc.GetSafeHdc(), rc, GetColor(COLOR_3DFACE, pHelperSrc, lParam));
}

// Empty in the base look; Office 2003 and Office 2007 override it with a vertical gradient.
void CExtPaintManager::PaintBarBackgroundGradient(CDC&, CObject*, LPARAM, const RECT&) {}

// False leaves both output colours unwritten, so callers must test the result before they read
// them.
bool CExtPaintManager::GetThemedToolbarColors(COLORREF*, COLORREF*) { return false; }

// Paints nothing here, so a caller cannot count on the rectangle being covered in a look that
// keeps this version.
void CExtPaintManager::PaintToolbarGradient(CDC&, const RECT&, bool, CObject*, LPARAM, COLORREF, COLORREF) {}

// Has no fill of its own, unlike the base look: when no parent paints, the result is false and the
// background is still unpainted.
bool CExtPaintManagerXP::PaintDockerBackground(bool bClientArea, CDC& dc, CWnd* pWnd, LPARAM lParam) {
  return PaintInheritedBackground(bClientArea, &dc, pWnd, lParam);
}

// Office 2003 -----------------------------------------------------------------------------

bool CExtPaintManagerOffice2003::IsBackgroundInherited(CObject*, LPARAM) {
  // Goes by the screen's depth alone, without the inherit option: 8 bits per pixel give false, 16
  // give true.
  return System().ScreenBitsPerPixel() > 8;
}

bool CExtPaintManagerOffice2003::FillDockerBackground(bool, CDC& dc, const RECT& rcWhole, const RECT&, LPARAM) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL) return false;
  // In a mirrored DC the logical left edge appears at the right, so the two colours change places
  // in the call below.
  const bool bRightToLeft = (::GetLayout(hDC) & LAYOUT_RTL) != 0;
  RECT rcGradient, rcSolid;
  ExtPmGradient::DockerParts(rcWhole, bRightToLeft, rcGradient, rcSolid);
  const COLORREF clrLeading = GetColor(kExt2003ClrBackDark), clrFar = GetColor(kExt2003ClrBackLight);
  if (bRightToLeft)
    PaintGradientRect(dc, rcGradient, clrFar, clrLeading, false, ExtPmGradient::kDockerGradientSteps);
  else
    PaintGradientRect(dc, rcGradient, clrLeading, clrFar, false, ExtPmGradient::kDockerGradientSteps);
  // The part outside the gradient takes clrFar, one of the gradient's two end colours; it may be
  // empty.
  if (!::IsRectEmpty(&rcSolid)) FillSolid(hDC, rcSolid, clrFar);
  return true;
}

// Light at the top, dark at the bottom; the helper and the message parameter play no part.
void CExtPaintManagerOffice2003::PaintBarBackgroundGradient(CDC& dc, CObject*, LPARAM, const RECT& rc) {
  ExtPmGradientFromTo(dc, rc, GetColor(kExt2003ClrLight), GetColor(kExt2003ClrGradientDark), true, 256);
}

void CExtPaintManagerOffice2003::PaintToolbarGradient(CDC& dc, const RECT& rc, bool bVertical, CObject*, LPARAM,
                                                      COLORREF clrFirst, COLORREF clrSecond) {
  // Explicit colours count only as a pair; if one of them is -1, both are ignored. They go
  // straight to PaintGradientRect, so in a vertical gradient clrSecond is at the top, the reverse
  // of the ExtPmGradientFromTo call below.
  if (clrFirst != COLORREF(-1) && clrSecond != COLORREF(-1)) {
    PaintGradientRect(dc, rc, clrFirst, clrSecond, bVertical, 256);
    return;
  }
  // Paints three shades of the theme's colour if there is a theme; on false nothing has been drawn
  // yet and the look's own two colours follow.
  if (PaintThemedToolbarShades(dc, rc, bVertical, 0.75, 0.65, -0.22)) return;
  ExtPmGradientFromTo(dc, rc, GetColor(kExt2003ClrGradientLight), GetColor(kExt2003ClrGradientDark), bVertical, 256);
}

// Derives three shades from the one theme colour, the dLight values being the adjustment for each,
// and paints them as a three-colour gradient split at 2/5. Returns false before any painting when
// the scheme is not themed or gives no colours.
bool CExtPaintManagerOffice2003::PaintThemedToolbarShades(CDC& dc, const RECT& rc, bool bVertical, double dLight1,
                                                          double dLight2, double dLight3) {
  COLORREF clrBase = 0;
  // The shadow colour is not needed, so null is passed for it; an override of
  // GetThemedToolbarColors has to accept that.
  if (!IsThemedScheme() || !GetThemedToolbarColors(&clrBase, nullptr)) return false;
  const COLORREF clr1 = AdjustColorHls(clrBase, 0, dLight1, 0.15);
  const COLORREF clr2 = AdjustColorHls(clrBase, 0, dLight2, 0.15);
  COLORREF clr3 = AdjustColorHls(clrBase, 0, dLight3, -0.25);
  // The silver scheme adjusts the third shade a second time, starting from the result above and
  // not from clrBase.
  if (GetXpColorScheme() == kExtSchemeSilver) clr3 = AdjustColorHls(clr3, 0.05, 0, 0.05);
  PaintThreeColorGradientRect(dc, rc, clr1, clr2, clr3, bVertical, 2, 5, 256);
  return true;
}

// Office 2007 ------------------------------------------------------------------------------

bool CExtPaintManagerOffice2007_Impl::FillDockerBackground(bool bClientArea, CDC& dc, const RECT& rcWhole,
                                                           const RECT& rcPainted, LPARAM lParam) {
  // Tries three ways in order: the docker skin, Office 2003's gradient when no docker colour is
  // set, and last the flat docker colour.
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL) return false;
  if (m_bDockerSkinEnabled && !m_bmpDockerSkin.IsEmpty()) {
    const CSize size = m_bmpDockerSkin.GetSize();
    // The source is the skin without its margins, with the offset added to the top edge alone: an
    // offset of 10 and a top margin of 2 start at row 12, while the bottom edge stays where it is.
    const RECT rcSrc{m_rcDockerSkinMargins.left, m_nDockerSkinOffset + m_rcDockerSkinMargins.top,
                     size.cx - m_rcDockerSkinMargins.right, size.cy - m_rcDockerSkinMargins.bottom};
    // The old stretch mode is put back right after drawing, before the result is tested, so each
    // way out leaves the DC's mode as it was.
    const int nOldMode = ::SetStretchBltMode(hDC, g_PaintManager.m_bIsWinNT ? HALFTONE : COLORONCOLOR);
    const int nResult = g_PaintManager.m_bIsWin2000orLater ? m_bmpDockerSkin.DrawRects(hDC, rcWhole, rcSrc, SRCCOPY)
                                                           : m_bmpDockerSkin.AlphaBlendRects(hDC, rcWhole, rcSrc, 255);
    ::SetStretchBltMode(hDC, nOldMode);
    // A negative result means the skin was not drawn; the colour fills below then take over.
    if (nResult >= 0) return true;
  }
  // The common part alone has no docker colour: Office 2003's fill.
  if (Colors2007().m_clrDockerFill == COLORREF(-1))
    return CExtPaintManagerOffice2003::FillDockerBackground(bClientArea, dc, rcWhole, rcPainted, lParam);
  FillSolid(hDC, rcWhole, Colors2007().m_clrDockerFill);
  return true;
}

// Needs the dialog bitmap and all three gradient colours; if one is missing, the inherited docker
// background is painted instead.
bool CExtPaintManagerOffice2007_Impl::PaintDockerBackgroundEx(CDC& dc, CWnd* pWnd, LPARAM lParam) {
  HDC hDC = dc.GetSafeHdc();
  const HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : NULL;
  const COLORREF* clr = m_clrDialogBackground;
  const bool bColours = clr[0] != COLORREF(-1) && clr[1] != COLORREF(-1) && clr[2] != COLORREF(-1);
  if (hDC == NULL || hWnd == NULL || m_bmpDialogBackground.IsEmpty() || !bColours)
    return CExtPaintManagerOffice2003::PaintDockerBackgroundEx(dc, pWnd, lParam);
  RECT rcClient{0, 0, 0, 0};
  ::GetClientRect(hWnd, &rcClient);
  // Nothing to paint: false comes back here without trying the fallback above.
  if (::IsRectEmpty(&rcClient) || !::RectVisible(hDC, &rcClient)) return false;
  const CSize size = m_bmpDialogBackground.GetSize();
  if (!m_bDialogBackgroundTopBand) {
    // The gradient goes first because the bitmap is alpha-blended over it; where the bitmap is
    // transparent, the gradient shows through. With zero padding no edge is kept apart and the
    // whole bitmap is tiled.
    PaintThreeColorGradientRect(dc, rcClient, clr[0], clr[1], clr[2], true, 2, 3, 256);
    m_bmpDialogBackground.AlphaBlendNineGridWhole(hDC, rcClient, RECT{0, 0, 0, 0}, ExtNineGrid::kMethodTileXY);
    return true;
  }
  // The bitmap as a band along the top, its left part kept at its own
  // width but for 8 pixels; the gradient below it.
  RECT rcBand = rcClient;
  // The band is cut at the client's bottom edge: a bitmap 60 pixels high in a client 40 high gives
  // a band of 40, and the gradient below is then skipped.
  rcBand.bottom = std::min<LONG>(rcClient.top + size.cy, rcClient.bottom);
  // With a bitmap 200 pixels wide the left 192 keep their width and the last 8 stretch over the
  // rest. A bitmap narrower than 8 gets a padding of 0 and stretches as a whole.
  const RECT rcPadding{std::max<LONG>(size.cx - 8, 0), 0, 0, 0};
  m_bmpDialogBackground.AlphaBlendNineGridWhole(hDC, rcBand, rcPadding, ExtNineGrid::kMethodStretch);
  if (rcBand.bottom < rcClient.bottom)
    PaintThreeColorGradientRect(dc, RECT{rcClient.left, rcBand.bottom, rcClient.right, rcClient.bottom}, clr[0],
                                clr[1], clr[2], true, 2, 3, 256);
  return true;
}

// Both colours must be set; a single one counts as none, and the paint methods below then use
// Office 2003's gradients.
bool CExtPaintManagerOffice2007_Impl::HasOwnBarGradient() const {
  return Colors2007().m_clrBarGradientFirst != COLORREF(-1) && Colors2007().m_clrBarGradientSecond != COLORREF(-1);
}

void CExtPaintManagerOffice2007_Impl::PaintBarBackgroundGradient(CDC& dc, CObject* pHelperSrc, LPARAM lParam,
                                                                 const RECT& rc) {
  if (!HasOwnBarGradient()) {
    CExtPaintManagerOffice2003::PaintBarBackgroundGradient(dc, pHelperSrc, lParam, rc);
    return;
  }
  ExtPmGradientFromTo(dc, rc, Colors2007().m_clrBarGradientFirst, Colors2007().m_clrBarGradientSecond, true, 256);
}

void CExtPaintManagerOffice2007_Impl::PaintToolbarGradient(CDC& dc, const RECT& rc, bool bVertical,
                                                           CObject* pHelperSrc, LPARAM lParam, COLORREF clrFirst,
                                                           COLORREF clrSecond) {
  // Explicit colours from the caller win over the look's own gradient. Office 2003's version
  // handles them, and also the case where this look has no gradient colours.
  if ((clrFirst != COLORREF(-1) && clrSecond != COLORREF(-1)) || !HasOwnBarGradient()) {
    CExtPaintManagerOffice2003::PaintToolbarGradient(dc, rc, bVertical, pHelperSrc, lParam, clrFirst, clrSecond);
    return;
  }
  // The same two colours as the bar background, but along the direction the caller asks for: the
  // first is at the top or at the left.
  ExtPmGradientFromTo(dc, rc, Colors2007().m_clrBarGradientFirst, Colors2007().m_clrBarGradientSecond, bVertical,
                      256);
}
