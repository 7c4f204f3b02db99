/*
 * Gives a pop-up window its life on screen: creation, showing without activation, hiding, and an
 * opening animation drawn from cached images. StartAnimation settles the kind, captures the screen
 * beneath if the kind needs it and the window is still hidden, and starts a timer. A tick advances
 * the step and invalidates the window, and OnPaint goes through PaintAnimated until the ended bit
 * is set. PaintAnimationFrame moves or mixes images built for one client size. The screen must be
 * captured before the window shows, and OnSize drops images of another size.
 */
#include "ExtPopupBaseWnd.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "ExtDcKeeper.h"
#include "ExtGdiPlatform.h"
#include "ExtPaintManager.h"
#include "ExtPaletteSelection.h"
#include "ExtPmHolder.h"
#include "ExtPmMonitor.h"
#include "ExtResourceManager.h"
#include "ExtSelectedBitmapDC.h"
#include "ExtSharedCursor.h"
#include "ExtSoundPlayer.h"
#include "ExtWndChecks.h"
#include "PopupAnimation.h"

IMPLEMENT_DYNCREATE(CExtPopupBaseWnd, CWnd)

BEGIN_MESSAGE_MAP(CExtPopupBaseWnd, CWnd)
  ON_WM_MOUSEACTIVATE()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_WM_NCPAINT()
  ON_WM_NCCALCSIZE()
  ON_WM_SIZE()
  ON_WM_CANCELMODE()
  ON_WM_SETCURSOR()
  ON_WM_TIMER()
END_MESSAGE_MAP()

int CExtPopupBaseWnd::g_nDefaultAnimationKind = popupanim::kFade;
bool CExtPopupBaseWnd::g_bMenuShadows = true;
bool CExtPopupBaseWnd::g_bMenuExpandAnimation = true;
// Static, so all pop-ups measure elapsed time from one shared value: starting one window's
// animation also moves the time base of another that is still running.
long long CExtPopupBaseWnd::g_nLastAnimationTick = 0;

namespace {

// The C run-time clock in milliseconds, the time base of the animation.
using extchk::ClockMs;

int RandomDraw() { return std::rand(); }

// The range test holds only while the kinds from kNoise to kHoles stay consecutive in value; a
// kind inserted between them would count as a pixel kind here.
bool IsPixelKind(int nKind) {
  return nKind == popupanim::kFade || (nKind >= popupanim::kNoise && nKind <= popupanim::kHoles);
}

// Motion kinds move or scale the finished look through GDI, while pixel kinds compute a new frame
// in memory. PaintAnimationFrame branches on these two tests and draws no frame for a stepped kind
// that passes neither.
bool IsMotionKind(int nKind) {
  return nKind == popupanim::kRoll || nKind == popupanim::kSlide || nKind == popupanim::kRollStretch ||
         nKind == popupanim::kSlideStretch;
}

// On success bmp owns the DIB section and pBits points into its memory, so the pointer dies with
// the bitmap. bmp must be empty on entry, since Attach does not free a handle it already holds.
bool CreateImage(CBitmap& bmp, HDC hDC, int cx, int cy, std::uint32_t*& pBits) {
  void* pRaw = nullptr;
  const HBITMAP hBitmap = CreateBottomUpDib32(hDC, cx, cy, &pRaw);
  if (hBitmap == NULL || pRaw == nullptr) {
    // Nothing owns the handle yet, so one that came without its bits has to be deleted here.
    if (hBitmap != NULL)
      ::DeleteObject(hBitmap);
    return false;
  }
  bmp.Attach(hBitmap);
  pBits = static_cast<std::uint32_t*>(pRaw);
  return true;
}

}  // namespace

CWnd* GetParentWnd(HWND hWnd) {
  if (hWnd == NULL || !::IsWindow(hWnd))
    return nullptr;
  // For a WS_POPUP window GetParent answers the owner, not a parent. FromHandle may give a
  // temporary CWnd, so the result should not be kept beyond the current message.
  const HWND hWndParent = ::GetParent(hWnd);
  return hWndParent != NULL ? CWnd::FromHandle(hWndParent) : nullptr;
}

// Construction -----------------------------------------------------------------

CExtPopupBaseWnd::CExtPopupBaseWnd() : m_nAnimationKind(g_nDefaultAnimationKind) {
  m_shadowMain.Reset();
  m_shadowCombined.Reset();
  // No override of AdjustAnimationKind is reached from here, because the derived part does not
  // exist yet during construction; StartAnimation runs the reset again later.
  ResetAnimation();
  m_nPlacementFlags = 0;
  m_nSoundIdAtEnd = 0;
  m_sizeContent = SIZE{1, 1};
  ::SetRectEmpty(&m_rcExcludeArea);
  RegisterBridge();
}

// The bridge is taken off first, before the images and the window go. A window still alive is
// destroyed here, but by then its messages reach this class's handlers and no longer those of a
// derived class.
CExtPopupBaseWnd::~CExtPopupBaseWnd() {
  UnregisterBridge();
  DropCachedImages();
  DropScreenBeneath();
  if (m_hWnd != NULL && ::IsWindow(m_hWnd))
    CWnd::DestroyWindow();
}

// The flag pairs one install with one uninstall, so a repeated call of either method does nothing.
void CExtPopupBaseWnd::RegisterBridge() {
  if (m_bBridgeRegistered)
    return;
  g_PaintManager.InstallBridge(this);
  m_bBridgeRegistered = true;
}

void CExtPopupBaseWnd::UnregisterBridge() {
  if (!m_bBridgeRegistered)
    return;
  g_PaintManager.UninstallBridge(this);
  m_bBridgeRegistered = false;
}

CExtPaintManager* CExtPopupBaseWnd::GetBridgePaintManager() const { return CurrentPaintManager(); }

// Queries -----------------------------------------------------------------------

bool CExtPopupBaseWnd::IsLayoutRightToLeft() const {
  const CExtResourceManager* pRM = ResourceManagerFromHolder();
  // Bit 0 alone decides, so other bits in the value do not matter; without a resource manager the
  // layout counts as left to right.
  return pRM != nullptr && (pRM->GetLayoutDirection() & 1) != 0;
}

// A pointer still stored while m_bCombine is clear reads as null.
void* CExtPopupBaseWnd::GetCombinedCookie() const { return m_bCombine ? m_pCombinedCookie : nullptr; }

CExtPopupBaseWnd::PaintCombinedAreaFn CExtPopupBaseWnd::g_pfnBarButtonPainter = nullptr;

// Only a popup menu is ever drawn with the toolbars' painter.
bool CExtPopupBaseWnd::IsCombinedWithBarButton() const {
  // The null test on m_pfnCombinedPainter matters because g_pfnBarButtonPainter starts as null:
  // two null pointers would compare equal and pass for a bar button.
  return GetCombinedCookie() != nullptr && m_pfnCombinedPainter != nullptr &&
         m_pfnCombinedPainter == g_pfnBarButtonPainter;
}

bool CExtPopupBaseWnd::QueryModeFlag() const { return false; }

bool CExtPopupBaseWnd::AreShadowsEnabled() const { return g_bMenuShadows; }

// Zero stands for no shadow, whatever the cause: shadows switched off, no paint manager, or a size
// that is not positive. Callers can use the result in arithmetic without testing its sign.
int CExtPopupBaseWnd::GetShadowSize() const {
  if (!AreShadowsEnabled())
    return 0;
  CExtPaintManager* pPM = CurrentPaintManager();
  const int nSize = pPM != nullptr ? pPM->GetMenuShadowSize() : 0;
  return nSize > 0 ? nSize : 0;
}

void CExtPopupBaseWnd::GetContentRect(RECT& rc) const {
  ::SetRectEmpty(&rc);
  if (m_hWnd != NULL)
    ::GetClientRect(m_hWnd, &rc);
}

bool CExtPopupBaseWnd::QueryArrowCursor() const { return false; }

void CExtPopupBaseWnd::PaintContent(CDC& /*dc*/, bool /*bOffScreen*/) {}

void CExtPopupBaseWnd::PaintAnimated(CDC& dc) { PaintContent(dc, true); }

// Posts a WM_TIMER message without setting a timer, so OnTimer paints when the message is taken
// from the queue rather than inside the caller.
void CExtPopupBaseWnd::PostDeferredRepaint() {
  if (m_hWnd != NULL && ::IsWindow(m_hWnd))
    ::PostMessage(m_hWnd, WM_TIMER, kTimerDeferredRepaint, 0);
}

// Window ------------------------------------------------------------------------

bool CExtPopupBaseWnd::CreatePopup(HWND hWndOwner, const RECT& rcScreen, DWORD dwExStyle) {
  // An object holds one window at a time, so a second call fails and leaves the first window
  // alone.
  if (m_hWnd != NULL)
    return false;
  const LPCTSTR pszClass = AfxRegisterWndClass(CS_SAVEBITS | CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW));
  // WS_VISIBLE is left out, so the window stays hidden until the screen beneath it can be
  // captured. The rectangle gives edges, not a size: 100,50 to 300,250 makes a window at 100,50 of
  // 200 by 200.
  return CreateEx(WS_EX_TOPMOST | dwExStyle, pszClass, "", WS_POPUP, rcScreen.left, rcScreen.top,
                  rcScreen.right - rcScreen.left, rcScreen.bottom - rcScreen.top, hWndOwner, NULL) != FALSE;
}

void CExtPopupBaseWnd::ShowPopupNoActivate() {
  if (m_hWnd == NULL || !::IsWindow(m_hWnd))
    return;
  // Once the window is visible, a copy of the screen would contain the pop-up itself, so it is
  // taken only while hidden; a capture already held is kept.
  if (!HasScreenBeneath() && !::IsWindowVisible(m_hWnd))
    CaptureScreenBeneath();
  ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void CExtPopupBaseWnd::HidePopup() {
  // Dropped even without a window, so that the next show captures the screen as it is then.
  DropScreenBeneath();
  if (m_hWnd == NULL || !::IsWindow(m_hWnd))
    return;
  ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

BOOL CExtPopupBaseWnd::DestroyWindow() {
  // Having no window counts as success, so a second call also answers TRUE.
  if (m_hWnd == NULL || !::IsWindow(m_hWnd))
    return TRUE;
  return CWnd::DestroyWindow();
}

void CExtPopupBaseWnd::PostNcDestroy() {}  // the object outlives its window

// Animation ---------------------------------------------------------------------

void CExtPopupBaseWnd::AdjustAnimationKind(int& /*nKind*/) {}

// Goes back to step zero and settles the kind. AdjustAnimationKind can change the wish first, then
// ResolveKind turns it into a kind for the screen's colour depth; the ended bit follows its answer
// and the other state bits stay as they are.
void CExtPopupBaseWnd::ResetAnimation() {
  m_nAnimationStep = 0;
  m_nAnimationStepPrev = 0;
  AdjustAnimationKind(m_nAnimationKind);
  const popupanim::KindChoice choice = popupanim::ResolveKind(m_nAnimationKind, ScreenBitsPerPixel(), RandomDraw);
  m_nAnimationKind = choice.nKind;
  if (choice.bEnded)
    m_nAnimationState |= kAnimationEnded;
  else
    m_nAnimationState &= static_cast<BYTE>(~kAnimationEnded);
}

void CExtPopupBaseWnd::StartAnimation() {
  ResetAnimation();
  if (m_nAnimationKind == popupanim::kNone)
    return;
  DropCachedImages();
  // The screen beneath can be read only before the window shows. If there is no capture of the
  // right size later, EnsureCachedImages reads the DC it is given instead.
  if (m_hWnd != NULL && !::IsWindowVisible(m_hWnd) &&
      popupanim::NeedsCachedImages(m_nAnimationKind, ScreenBitsPerPixel()))
    CaptureScreenBeneath();
  if (m_hWnd != NULL)
    SetTimer(kTimerAnimation, popupanim::kTimerPeriodMs);
  // The first tick measures from here; without this line it would be given the time since some
  // earlier animation.
  g_nLastAnimationTick = ClockMs();
}

// The bit pointers lead into the memory of the bitmaps, so both must go together. A null
// m_pBitsLook is what makes EnsureCachedImages build the set again.
void CExtPopupBaseWnd::DropCachedImages() {
  m_bmpBackground.DeleteObject();
  m_bmpLook.DeleteObject();
  m_bmpFrame.DeleteObject();
  m_pBitsBackground = nullptr;
  m_pBitsLook = nullptr;
  m_pBitsFrame = nullptr;
  m_sizeImages = SIZE{0, 0};
}

// Copies the part of the screen under the client area into m_bmpScreenBeneath. A failure leaves no
// capture at all, and the old one is dropped first because CreateImage needs an empty bitmap
// object.
bool CExtPopupBaseWnd::CaptureScreenBeneath() {
  DropScreenBeneath();
  RECT rcClient;
  if (m_hWnd == NULL || !::GetClientRect(m_hWnd, &rcClient) || rcClient.right <= 0 || rcClient.bottom <= 0)
    return false;
  // The screen DC counts from the screen's origin, so the client corner has to be the source
  // offset: a client area of 150 by 80 at 300,200 is read from 300,200 to 450,280 and written at
  // 0,0.
  POINT ptOrigin{0, 0};
  ::ClientToScreen(m_hWnd, &ptOrigin);
  const HDC hScreen = ::GetDC(NULL);
  if (hScreen == NULL)
    return false;
  std::uint32_t* pBits = nullptr;
  bool bDone = false;
  if (CreateImage(m_bmpScreenBeneath, hScreen, rcClient.right, rcClient.bottom, pBits)) {
    CExtSelectedBitmapDC dcCopy(hScreen, static_cast<HBITMAP>(m_bmpScreenBeneath.GetSafeHandle()));
    bDone = dcCopy.IsValid() && ::BitBlt(dcCopy.Get(), 0, 0, rcClient.right, rcClient.bottom, hScreen, ptOrigin.x,
                                         ptOrigin.y, SRCCOPY) != FALSE;
  }
  ::ReleaseDC(NULL, hScreen);
  if (!bDone) {
    DropScreenBeneath();
    return false;
  }
  ::GdiFlush();
  // The size is recorded only after a full copy; EnsureCachedImages and OnSize compare it with the
  // client size.
  m_sizeScreenBeneath = SIZE{rcClient.right, rcClient.bottom};
  return true;
}

void CExtPopupBaseWnd::DropScreenBeneath() {
  m_bmpScreenBeneath.DeleteObject();
  m_sizeScreenBeneath = SIZE{0, 0};
}

// On first use the shadow's background comes from the capture made before the window showed,
// because the DC may by now hold the pop-up's own pixels. Without a capture, Paint is left to work
// from the DC it gets.
bool CExtPopupBaseWnd::PaintShadow(PopupShadow& shadow, CDC& dc, const RECT& rcWnd, const RECT& rcJoinA,
                                   const RECT& rcJoinB, int nSize, int nDarkest, int nLightest, CWnd* pWndCaptured,
                                   const RECT* pRcCaptured) {
  // A shadow of no size is a success with nothing to draw, not a failure.
  if (nSize <= 0)
    return true;
  if (!shadow.HasSavedBackground() && HasScreenBeneath()) {
    CExtSelectedBitmapDC dcScreen(dc.GetSafeHdc(), static_cast<HBITMAP>(m_bmpScreenBeneath.GetSafeHandle()));
    if (dcScreen.IsValid())
      shadow.SaveBackgroundFrom(*CDC::FromHandle(dcScreen.Get()), rcWnd, nSize);
  }
  return shadow.Paint(CurrentPaintManager(), dc, rcWnd, rcJoinA, rcJoinB, nSize, nDarkest, nLightest, true, true,
                      false, this, pWndCaptured, pRcCaptured);
}

// Builds three images of the client size: the background, the look, and the frame that pixel kinds
// write into. They are kept between paints and rebuilt only when dropped or when the size differs,
// so the look stays the same through the animation.
bool CExtPopupBaseWnd::EnsureCachedImages(CDC& dc) {
  RECT rcClient;
  if (m_hWnd == NULL || !::GetClientRect(m_hWnd, &rcClient) || rcClient.right <= 0 || rcClient.bottom <= 0)
    return false;
  const int cx = rcClient.right, cy = rcClient.bottom;
  if (m_pBitsLook != nullptr && m_sizeImages.cx == cx && m_sizeImages.cy == cy)
    return true;
  DropCachedImages();
  if (!CreateImage(m_bmpBackground, dc.GetSafeHdc(), cx, cy, m_pBitsBackground))
    return false;
  {
    // The screen taken before the window showed; else what its DC reads.
    const bool bScreen = HasScreenBeneath() && m_sizeScreenBeneath.cx == cx && m_sizeScreenBeneath.cy == cy;
    CExtSelectedBitmapDC dcScreen(dc.GetSafeHdc(), static_cast<HBITMAP>(m_bmpScreenBeneath.GetSafeHandle()));
    CExtSelectedBitmapDC dcBack(dc.GetSafeHdc(), static_cast<HBITMAP>(m_bmpBackground.GetSafeHandle()));
    // The capture starts at the client's top left corner, as the window's DC does, so either
    // source is read from 0,0.
    const HDC hSource = bScreen && dcScreen.IsValid() ? dcScreen.Get() : dc.GetSafeHdc();
    if (!dcBack.IsValid() || !::BitBlt(dcBack.Get(), 0, 0, cx, cy, hSource, 0, 0, SRCCOPY)) {
      DropCachedImages();
      return false;
    }
  }
  // The three images stand or fall together: if one cannot be made, all are dropped, so a non-null
  // m_pBitsLook later means a full set.
  if (!CreateImage(m_bmpLook, dc.GetSafeHdc(), cx, cy, m_pBitsLook) ||
      !CreateImage(m_bmpFrame, dc.GetSafeHdc(), cx, cy, m_pBitsFrame)) {
    DropCachedImages();
    return false;
  }
  ::GdiFlush();
  // A 32-bit row needs no padding, so 200 by 100 pixels make one block of 80000 bytes. The
  // GdiFlush before this ensures that the BitBlt has reached the bits now read directly.
  const size_t nBytes = static_cast<size_t>(cx) * static_cast<size_t>(cy) * sizeof(std::uint32_t);
  std::memcpy(m_pBitsLook, m_pBitsBackground, nBytes);
  std::memcpy(m_pBitsFrame, m_pBitsBackground, nBytes);
  m_sizeImages = SIZE{cx, cy};
  // The look: the pop-up painted over the screen beneath, so that whatever
  // it leaves unpainted shows that screen.
  CExtSelectedBitmapDC dcLook(dc.GetSafeHdc(), static_cast<HBITMAP>(m_bmpLook.GetSafeHandle()));
  if (!dcLook.IsValid()) {
    DropCachedImages();
    return false;
  }
  CDC* pLookDC = CDC::FromHandle(dcLook.Get());
  // The flag is false here, while the paints that go to the window pass true; an override can tell
  // the two apart by it.
  PaintContent(*pLookDC, false);
  ::GdiFlush();
  return true;
}

// Runs one timer tick: advances the steps by the time since the last one, then asks for a paint.
// The tick that ends the animation also stops the timer and releases the images, so the paint it
// asks for shows the plain content.
void CExtPopupBaseWnd::OnAnimationTick() {
  const long long nNow = ClockMs();
  if (!IsAnimationEnded()) {
    popupanim::AnimationSteps steps;
    steps.nStep = m_nAnimationStep;
    steps.nPrevStep = m_nAnimationStepPrev;
    popupanim::AdvanceTick(steps, m_nAnimationKind, nNow - g_nLastAnimationTick);
    m_nAnimationStep = steps.nStep;
    m_nAnimationStepPrev = steps.nPrevStep;
    const bool bEnded = steps.bEnded;
    if (bEnded) {
      m_nAnimationState |= kAnimationEnded;
      // Clearing the id keeps a later animation from repeating the sound. While QueryModeFlag
      // answers true, nothing is played and the id is kept.
      if (!QueryModeFlag()) {
        CExtSoundPlayer* pPlayer = SoundPlayerFromHolder();
        if (pPlayer != nullptr)
          pPlayer->PlaySoundById(m_nSoundIdAtEnd);
        m_nSoundIdAtEnd = 0;
      }
      KillTimer(kTimerAnimation);
      // The settled kind gives way to the default, so a random or adjusted choice does not carry
      // over to the next start. From here the ended bit, not the kind, makes OnPaint paint the
      // content.
      m_nAnimationKind = g_nDefaultAnimationKind;
    }
    if (m_hWnd != NULL && ::IsWindow(m_hWnd)) {
      if (bEnded) {
        DropCachedImages();
        ::InvalidateRect(m_hWnd, NULL, FALSE);
      } else {
        ::InvalidateRect(m_hWnd, NULL, FALSE);
      }
      g_nLastAnimationTick = nNow;
    }
  } else if (m_hWnd != NULL) {
    KillTimer(kTimerAnimation);  // a late tick: nothing more to step
  }
  // This holds for a late tick too, so OnAnimationEnded can run more than once for one animation.
  if (IsAnimationEnded())
    OnAnimationEnded();
}

// HALFTONE averages the source pixels but is not supported on the Windows 9x line, where
// COLORONCOLOR drops the surplus rows and columns instead.
int CExtPopupBaseWnd::AnimationStretchMode() { return ExtGdiPlatform::IsNtFamily() ? HALFTONE : COLORONCOLOR; }

// Draws the frame for the current step and answers whether it reached the DC. Kinds without a
// frame of their own return before any image is built.
bool CExtPopupBaseWnd::PaintAnimationFrame(CDC& dc, int nPlacementSide) {
  if (m_hWnd == NULL || !::IsWindow(m_hWnd))
    return false;
  const int nKind = m_nAnimationKind;
  if (nKind == popupanim::kExpand || nKind == popupanim::kNone || nKind == popupanim::kRandom)
    return false;
  CExtPaletteSelection palette(CurrentPaintManager(), dc.GetSafeHdc());
  if (!EnsureCachedImages(dc))
    return false;
  const HDC hDC = dc.GetSafeHdc();
  const int cx = m_sizeImages.cx, cy = m_sizeImages.cy;
  RECT rcContent;
  GetContentRect(rcContent);
  CExtSelectedBitmapDC dcLook(hDC, static_cast<HBITMAP>(m_bmpLook.GetSafeHandle()));
  if (!dcLook.IsValid())
    return false;
  if (nKind == popupanim::kInstant)
    return ::BitBlt(hDC, 0, 0, cx, cy, dcLook.Get(), 0, 0, SRCCOPY) != FALSE;

  // A pop-up joined to its exclude rectangle keeps that part as the look
  // shows it, and the frame does not paint over it.
  const bool bJoined = (m_nPlacementFlags & kPlacementJoined) != 0 && nKind != popupanim::kFade;
  if (bJoined) {
    RECT rcExclude = m_rcExcludeArea;
    ScreenToClient(&rcExclude);
    ::BitBlt(hDC, rcExclude.left, rcExclude.top, rcExclude.right - rcExclude.left, rcExclude.bottom - rcExclude.top,
             dcLook.Get(), rcExclude.left, rcExclude.top, SRCCOPY);
    const int s = GetShadowSize();
    RECT rcOut = rcExclude;
    ::InflateRect(&rcOut, s, s);
    // The clip grows by the shadow size except on the side nPlacementSide names. For an exclude
    // rectangle of 10,20 to 60,40 and a shadow of 4, side 1 cuts out 6,16 to 64,40; an unknown
    // side cuts out the bare rectangle.
    switch (nPlacementSide) {
      case 1: rcOut.bottom = rcExclude.bottom; break;
      case 2: rcOut.top = rcExclude.top; break;
      case 3: rcOut.left = rcExclude.left; break;
      case 4: rcOut.right = rcExclude.right; break;
      default: rcOut = rcExclude; break;
    }
    ::ExcludeClipRect(hDC, rcOut.left, rcOut.top, rcOut.right, rcOut.bottom);
  }

  bool bDrawn = false;
  if (IsMotionKind(nKind)) {
    popupanim::MotionTarget target;
    if (popupanim::ComputeMotionTarget(nKind, nPlacementSide, m_nAnimationStep, rcContent, target)) {
      ExtDcKeeper keep(hDC);
      if (target.bClip)
        ::IntersectClipRect(hDC, rcContent.left, rcContent.top, rcContent.right, rcContent.bottom);
      const int cw = rcContent.right - rcContent.left, ch = rcContent.bottom - rcContent.top;
      const int w = target.rcDest.right - target.rcDest.left, h = target.rcDest.bottom - target.rcDest.top;
      // Roll and slide copy the content at full size to a moved origin; the stretch kinds scale it
      // into the target, and a target without width or height is skipped.
      if (nKind == popupanim::kRoll || nKind == popupanim::kSlide) {
        bDrawn = ::BitBlt(hDC, target.rcDest.left, target.rcDest.top, cw, ch, dcLook.Get(), rcContent.left,
                          rcContent.top, SRCCOPY) != FALSE;
      } else if (w > 0 && h > 0) {
        const int nOldMode = ::SetStretchBltMode(hDC, AnimationStretchMode());
        bDrawn = ::StretchBlt(hDC, target.rcDest.left, target.rcDest.top, w, h, dcLook.Get(), rcContent.left,
                              rcContent.top, cw, ch, SRCCOPY) != FALSE;
        ::SetStretchBltMode(hDC, nOldMode);
      }
    }
  } else if (IsPixelKind(nKind)) {
    popupanim::FrameImages images;
    images.pLook = m_pBitsLook;
    images.pBackground = m_pBitsBackground;
    images.pFrame = m_pBitsFrame;
    images.nWidth = cx;
    images.nHeight = cy;
    if (popupanim::ComposePixelFrame(nKind, m_nAnimationStep, m_nAnimationStepPrev, images, RandomDraw)) {
      CExtSelectedBitmapDC dcFrame(hDC, static_cast<HBITMAP>(m_bmpFrame.GetSafeHandle()));
      const int s = nKind != popupanim::kFade ? GetShadowSize() : 0;
      // With a client area of 200 by 100 and a shadow of 4, this cuts out the columns from 196 and
      // the rows from 96. A fade has s at zero and covers the whole area.
      if (s > 0) {  // the shadow already painted there stays
        ::ExcludeClipRect(hDC, cx - s, 0, cx, cy);
        ::ExcludeClipRect(hDC, 0, cy - s, cx, cy);
      }
      bDrawn = dcFrame.IsValid() && ::BitBlt(hDC, 0, 0, cx, cy, dcFrame.Get(), 0, 0, SRCCOPY) != FALSE;
      if (s > 0)
        ::SelectClipRgn(hDC, NULL);
    }
  }
  // NULL removes the whole clip region, not just the part cut out above, so a caller with a clip
  // of its own on this DC must set it again.
  if (bJoined)
    ::SelectClipRgn(hDC, NULL);
  return bDrawn;
}

// Message handlers ----------------------------------------------------------------

void CExtPopupBaseWnd::OnNoTrackMouseActivate() {
  ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

// Keeps the activation where it was. MA_NOACTIVATE still lets the click through to the window,
// while MA_NOACTIVATEANDEAT discards it.
int CExtPopupBaseWnd::OnMouseActivate(CWnd* /*pDesktopWnd*/, UINT /*nHitTest*/, UINT /*nMessage*/) {
  if (QueryModeFlag()) {
    OnNoTrackMouseActivate();
    return MA_NOACTIVATE;
  }
  // A child of this pop-up under the cursor (an in-place edit) takes the
  // activation it needs for typing.
  POINT pt;
  if (::GetCursorPos(&pt)) {
    const HWND hWndUnder = ::WindowFromPoint(pt);
    // GetParent also answers the owner of a pop-up, so the WS_CHILD test keeps out a pop-up window
    // owned by this one.
    if (hWndUnder != NULL && hWndUnder != m_hWnd && (::GetWindowLongPtr(hWndUnder, GWL_STYLE) & WS_CHILD) != 0 &&
        ::GetParent(hWndUnder) == m_hWnd)
      return MA_ACTIVATE;
  }
  return MA_NOACTIVATEANDEAT;
}

// TRUE reports the background as erased, so nothing flashes between erasing and painting.
BOOL CExtPopupBaseWnd::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }

void CExtPopupBaseWnd::OnPaint() {
  PAINTSTRUCT ps;
  // BeginPaint validates the update region; without it Windows would go on sending WM_PAINT.
  const HDC hDC = ::BeginPaint(m_hWnd, &ps);
  if (hDC == NULL)
    return;
  CDC* pDC = CDC::FromHandle(hDC);
  if (!IsAnimationEnded() && m_nAnimationKind != popupanim::kNone)
    PaintAnimated(*pDC);
  else
    PaintContent(*pDC, true);
  ::EndPaint(m_hWnd, &ps);
}

void CExtPopupBaseWnd::OnNcPaint() {}

// Leaving the rectangle as it came makes the client area equal to the whole window, so OnNcPaint
// has nothing to draw.
void CExtPopupBaseWnd::OnNcCalcSize(BOOL /*bCalcValidRects*/, NCCALCSIZE_PARAMS* /*lpncsp*/) {}

void CExtPopupBaseWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // Images made for another size would be mixed past their ends.
  if (m_pBitsBackground != nullptr && (m_sizeImages.cx != cx || m_sizeImages.cy != cy))
    DropCachedImages();
  if (HasScreenBeneath() && (m_sizeScreenBeneath.cx != cx || m_sizeScreenBeneath.cy != cy))
    DropScreenBeneath();
  ::InvalidateRect(m_hWnd, NULL, FALSE);
}

void CExtPopupBaseWnd::OnCancelMode() { CWnd::OnCancelMode(); }

BOOL CExtPopupBaseWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT nMessage) {
  if (QueryArrowCursor()) {
    const HCURSOR hCursor = ExtSharedCursor(kExtCursorArrow);
    ::SetCursor(hCursor != NULL ? hCursor : ::LoadCursor(NULL, IDC_ARROW));
    return TRUE;
  }
  return CWnd::OnSetCursor(pWnd, nHitTest, nMessage);
}

void CExtPopupBaseWnd::OnTimer(UINT_PTR nIDEvent) {
  switch (nIDEvent) {
    case kTimerAnimation:
      OnAnimationTick();
      return;
    case kTimerTipShowDelay:
      // Win32 timers repeat, so this delay stops itself first. The capture must come before
      // ShowWindow, and UpdateWindow paints at once instead of waiting for the queue to run empty.
      KillTimer(kTimerTipShowDelay);
      if (!::IsWindowVisible(m_hWnd))
        CaptureScreenBeneath();
      ::ShowWindow(m_hWnd, SW_SHOWNA);
      ::InvalidateRect(m_hWnd, NULL, FALSE);
      ::UpdateWindow(m_hWnd);
      return;
    case kTimerDeferredRepaint: {
      KillTimer(kTimerDeferredRepaint);
      // This DC paints outside WM_PAINT, so the update region is untouched and a pending WM_PAINT
      // still comes.
      const HDC hDC = ::GetDC(m_hWnd);
      if (hDC != NULL) {
        PaintContent(*CDC::FromHandle(hDC), true);
        ::ReleaseDC(m_hWnd, hDC);
      }
      return;
    }
    case kTimerTipStateCheck:
      return;  // the tip window checks it
    default:
      CWnd::OnTimer(nIDEvent);
      return;
  }
}
