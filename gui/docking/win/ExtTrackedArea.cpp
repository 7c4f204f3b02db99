// The tracked outlines of bars (see ExtTrackedArea.h).
#include "ExtTrackedArea.h"

#include "ExtControlBar.h"
#include "ExtRegisteredMessages.h"

namespace {

// The 50% pattern: inverting with it twice gives the screen back.
HBRUSH HalftoneBrush() {
  static HBRUSH s_hBrush = NULL;
  if (s_hBrush == NULL) {
    // Each WORD is one row of the 8 x 8 monochrome bitmap. Alternate rows have opposite bits,
    // which makes a checkerboard. If either creation fails, the brush stays NULL and the next call
    // tries again.
    static const WORD kPattern[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    HBITMAP hBitmap = ::CreateBitmap(8, 8, 1, 1, kPattern);
    if (hBitmap != NULL) {
      s_hBrush = ::CreatePatternBrush(hBitmap);
      ::DeleteObject(hBitmap);  // the brush keeps its own copy
    }
  }
  return s_hBrush;
}

// Skips empty and negative extents, which a rectangle thinner than the frame border would give.
void Invert(HDC hDC, int x, int y, int cx, int cy) {
  if (cx > 0 && cy > 0) ::PatBlt(hDC, x, y, cx, cy, PATINVERT);
}

}  // namespace

bool TrackedAreaRecord::NotifyDrawTrackedArea() {
  if (pBar == nullptr || pBar->m_hWnd == NULL) return false;
  CFrameWnd* pFrame = pBar->FindDockingFrame();
  HWND hWndFrame = pFrame != nullptr ? pFrame->m_hWnd : ::GetParent(pBar->m_hWnd);
  if (hWndFrame == NULL) return false;
  // Cleared before sending, so that an answer left from an earlier send is not taken for this one.
  nFlags &= static_cast<BYTE>(~kHandled);
  ExtSendPointerMessage(hWndFrame, kExtMsgDrawTrackedArea, reinterpret_cast<WPARAM>(this), 0);
  return (nFlags & kHandled) != 0;
}

void DrawTrackedArea(TrackedAreaRecord& record) {
  if (record.hDC == NULL || record.NotifyDrawTrackedArea()) return;
  HBRUSH hBrush = HalftoneBrush();
  if (hBrush == NULL) return;
  HGDIOBJ hOld = ::SelectObject(record.hDC, hBrush);
  const RECT& r = record.rc;
  const int cx = r.right - r.left, cy = r.bottom - r.top;
  if (record.nKind == TrackedAreaRecord::kDragOutline) {
    const int nx = ::GetSystemMetrics(SM_CXFRAME), ny = ::GetSystemMetrics(SM_CYFRAME);
    // Four strips that meet without overlapping, as a pixel inverted twice would vanish. With a
    // 100 x 50 outline at (0, 0) and 4-pixel borders, the top strip covers x 0 to 96 and the right
    // strip takes the corner from 96 to 100.
    Invert(record.hDC, r.left, r.top, cx - nx, ny);
    Invert(record.hDC, r.right - nx, r.top, nx, cy - ny);
    Invert(record.hDC, r.left + nx, r.bottom - ny, cx - nx, ny);
    Invert(record.hDC, r.left, r.top + ny, nx, cy - ny);
  } else {
    Invert(record.hDC, r.left, r.top, cx, cy);
  }
  ::SelectObject(record.hDC, hOld);
}

namespace {

// SetLayout of GDI32 (Windows 2000 and later), bound at run time.
typedef DWORD(WINAPI* SetLayoutFn)(HDC, DWORD);
SetLayoutFn GdiSetLayout() {
  static SetLayoutFn s_pfn = reinterpret_cast<SetLayoutFn>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("gdi32.dll"), "SetLayout")));
  return s_pfn;
}

}  // namespace

// Without a handler in the frame, drawing and erasing are the same inversion, so an erase must
// repeat the kind and rectangle of the drawing it removes.
void ExtDrawOutlineOnWindow(CExtControlBar* pBar, HWND hWnd, int nKind, const RECT& rcScreen, bool bErase) {
  if (hWnd == NULL || !::IsWindow(hWnd)) return;
  RECT rcWnd;
  ::GetWindowRect(hWnd, &rcWnd);
  // DCX_WINDOW puts the origin at the window's corner, hence the offset below: with the window at
  // x = 100, screen x = 130 becomes 30. DCX_LOCKWINDOWUPDATE lets the outline show even while
  // LockWindowUpdate holds the window.
  HDC hDC = ::GetDCEx(hWnd, NULL, DCX_WINDOW | DCX_CACHE | DCX_CLIPSIBLINGS | DCX_LOCKWINDOWUPDATE);
  if (hDC == NULL) return;
  SetLayoutFn pfnSetLayout = GdiSetLayout();
  // The outline is placed in screen terms: a mirrored frame's DC is turned
  // back to left-to-right while it is drawn.
  const DWORD dwOldLayout = pfnSetLayout != nullptr ? pfnSetLayout(hDC, 0) : 0;
  TrackedAreaRecord record;
  record.pBar = pBar;
  record.hDC = hDC;
  record.nKind = nKind;
  record.rc = rcScreen;
  ::OffsetRect(&record.rc, -rcWnd.left, -rcWnd.top);
  record.nFlags = bErase ? TrackedAreaRecord::kErase : 0;
  DrawTrackedArea(record);
  if (pfnSetLayout != nullptr && dwOldLayout != GDI_ERROR) pfnSetLayout(hDC, dwOldLayout);
  ::ReleaseDC(hWnd, hDC);
}
