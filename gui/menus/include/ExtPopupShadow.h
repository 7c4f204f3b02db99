// The drop shadow of the library's pop-up windows on the screen: the band
// to the right of and below a rectangle, darkened over the background as it
// was before the pop-up appeared (saved on the first paint), optionally kept
// for a cheap repaint, joined with a neighbouring rectangle's shadow, and
// painted over the image of another window captured with WM_PRINT. The
// darkening itself is pure (PopupShadowGeometry.h); this is the GDI side.
//
// Every paint leaves the DC as it found it: its clip, its selected bitmap
// and palette, and its viewport origin.
//
// Classes in this file: PopupShadow. Functions: CaptureWindowToDib,
// PrintWindowChildren, StippleShadowStrips,
// CreateBottomUpDib32.
#ifndef ORVO_GUI_EXTPOPUPSHADOW_H
#define ORVO_GUI_EXTPOPUPSHADOW_H

#ifndef _WIN32
#error "ExtPopupShadow.h is for the Windows builds"
#endif

#include "afxwin.h"

class CExtPaintManager;

class PopupShadow {
 public:
  enum : DWORD { kKeepStrips = 0x01, kTint = 0x02 };

  PopupShadow() = default;
  ~PopupShadow() = default;
  PopupShadow(const PopupShadow&) = delete;
  PopupShadow& operator=(const PopupShadow&) = delete;

  // Drops the saved and rendered strips, the window rectangle, the clip
  // region and both flags.
  void Reset();

  // Paints the shadow of rcWnd (in the DC's coordinates) of depth nSize.
  // rcJoinA and rcJoinB (screen coordinates) join it with a neighbour's
  // shadow when both are non-empty. bOffScreen with bKeep renders into a
  // copy of the DC's area and only keeps the strips. A visible
  // pWndCaptured is printed into the image first, at rcCaptured (screen;
  // empty: its window rectangle). True on success; false leaves the screen
  // as it was.
  bool Paint(CExtPaintManager* pPM, CDC& dc, const RECT& rcWnd, const RECT& rcJoinA, const RECT& rcJoinB, int nSize,
             int nDarkest, int nLightest, bool bKeep, bool bTint, bool bOffScreen = false, CWnd* pWndHost = nullptr,
             CWnd* pWndCaptured = nullptr, const RECT* pRcCaptured = nullptr);

  // Saves the background under the strips of rcWnd from dcSource (in the
  // same coordinates) unless it is saved already: a pop-up hands in the
  // screen it took before it showed, as its own DC may not read what lies
  // beneath it.
  void SaveBackgroundFrom(CDC& dcSource, const RECT& rcWnd, int nSize);
  bool HasSavedBackground() const { return m_bmpSavedRight.GetSafeHandle() != NULL; }
  bool HasKeptStrips() const { return m_bmpRight.GetSafeHandle() != NULL; }
  // Drops only the rendered strips (the next paint renders anew over the
  // saved background).
  void DropKeptStrips();

 private:
  void SaveBackground(HDC hDC, const RECT& rcWnd, int s);
  bool BlitKeptStrips(CDC& dc, int w, int h, int s);
  bool Render32(CExtPaintManager* pPM, CDC& dc, int w, int h, int s, int nDarkest, int nLightest, bool bTint,
                CWnd* pWndCaptured, const RECT& rcCaptured, const RECT& rcJoinA, const RECT& rcJoinB);
  bool RenderStipple(CExtPaintManager* pPM, CDC& dc, int w, int h, int s, CWnd* pWndCaptured,
                     const RECT& rcCaptured);
  bool PaintOffScreen(CExtPaintManager* pPM, CDC& dc, const RECT& rcJoinA, const RECT& rcJoinB, int nSize,
                      int nDarkest, int nLightest, bool bTint);
  bool DrawCapture(CDC& dcImage, CWnd* pWndCaptured, const RECT& rcCaptured) const;
  bool FinishRender(CDC& dc, CDC& dcImage, int w, int h, int s);
  bool KeepStrips(CDC& dc, int w, int h, int s);

  CBitmap m_bmpRight;        // the rendered right strip (kept with kKeepStrips)
  CBitmap m_bmpBottom;       // the rendered bottom strip
  CBitmap m_bmpSavedRight;   // the background under the right strip before the pop-up showed
  CBitmap m_bmpSavedBottom;  // and under the bottom strip
  RECT m_rcWnd{};            // the pop-up's body, without the shadow
  RECT m_rcJoinA{};
  RECT m_rcJoinB{};
  int m_nSize = 0;
  int m_nDarkest = 0;
  int m_nLightest = 0;
  DWORD m_dwFlags = 0;
  CRgn m_rgnClip;            // the two strips joined, when the shadow joins a neighbour's
};

// The window's image (its whole window with PRF_NONCLIENT in dwFlags, else
// its client area) as a bottom-up 32-bit DIB section that the caller owns,
// drawn by sending it nMessage (WM_PRINT) with a memory DC; null on failure.
HBITMAP CaptureWindowToDib(HWND hWnd, UINT nMessage, DWORD dwFlags);

// Sends nMessage (hDC, dwFlags) to every visible child of hWnd with the
// DC's viewport origin moved to the child's place, and to their children
// when bRecurse is set; every origin move is undone.
void PrintWindowChildren(HWND hWnd, UINT nMessage, HDC hDC, DWORD dwFlags, bool bRecurse);

// The shadow of palette screens: stipples the bottom strip (from x = t,
// y = h, w wide) and the right strip (x = w, from y = t, h - t high), t
// being the smaller of nSize and 4, by ANDing an 8x8 pattern that blackens
// one pixel in four, staggered. hImageDC holds the pop-up's area from its
// top-left corner. False when the pattern cannot be made.
bool StippleShadowStrips(HDC hImageDC, int w, int h, int nSize);

// A bottom-up 32-bit DIB section (the first stored row is the bottom one);
// its bits through *ppBits. Null for an empty size or on failure.
HBITMAP CreateBottomUpDib32(HDC hDC, int cx, int cy, void** ppBits);

#endif  // ORVO_GUI_EXTPOPUPSHADOW_H
