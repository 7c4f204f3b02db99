/*
 * Supplies the GDI drawing and the window queries that the painters share. Frames are composed of
 * solid fills that leave the DC's background colour as it was. The queries on objects accept null
 * and answer with false, NULL or a default place, so painters can pass a source on unchecked. Both
 * depth queries let the override in g_PaintManager win over the device, which keeps their
 * low-colour decisions in step.
 */
#include "ExtPmDraw.h"

#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPmMonitor.h"

void ExtPmFillSolid(HDC hDC, const RECT& rc, COLORREF clr) {
  // ExtTextOut with ETO_OPAQUE and no text fills the rectangle in the background colour, so no
  // brush has to be created or deleted.
  const COLORREF clrOld = ::SetBkColor(hDC, clr);
  ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &rc, NULL, 0, NULL);
  ::SetBkColor(hDC, clrOld);
}

// The top and left lines stop one pixel short, so the top right and bottom left corners belong to
// the second colour. In a 10 by 10 frame the top line covers columns 0 to 8 and the right line all
// of column 9.
void ExtPmDraw3dFrame(HDC hDC, const RECT& rc, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  if (rc.right <= rc.left || rc.bottom <= rc.top) return;
  ExtPmFillSolid(hDC, RECT{rc.left, rc.top, rc.right - 1, rc.top + 1}, clrTopLeft);
  ExtPmFillSolid(hDC, RECT{rc.left, rc.top, rc.left + 1, rc.bottom - 1}, clrTopLeft);
  ExtPmFillSolid(hDC, RECT{rc.right - 1, rc.top, rc.right, rc.bottom}, clrBottomRight);
  ExtPmFillSolid(hDC, RECT{rc.left, rc.bottom - 1, rc.right, rc.bottom}, clrBottomRight);
}

// The four corner pixels keep what is beneath. Below 3 pixels either way a side would have nothing
// left between its corners, so nothing is drawn.
void ExtPmDrawCornerlessFrame(HDC hDC, const RECT& rc, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  if (rc.right - rc.left < 3 || rc.bottom - rc.top < 3) return;
  ExtPmFillSolid(hDC, RECT{rc.left + 1, rc.top, rc.right - 1, rc.top + 1}, clrTopLeft);
  ExtPmFillSolid(hDC, RECT{rc.left, rc.top + 1, rc.left + 1, rc.bottom - 1}, clrTopLeft);
  ExtPmFillSolid(hDC, RECT{rc.right - 1, rc.top + 1, rc.right, rc.bottom - 1}, clrBottomRight);
  ExtPmFillSolid(hDC, RECT{rc.left + 1, rc.bottom - 1, rc.right - 1, rc.bottom}, clrBottomRight);
}

// A fixed colour wins, and COLORREF(-1) means that the id is looked up in the manager.
COLORREF ExtPmResolve(CExtPaintManager& pm, const ExtPmColorChoice& choice, CObject* pHelperSrc, LPARAM lParam) {
  return choice.clr != COLORREF(-1) ? choice.clr : pm.GetColor(choice.nId, pHelperSrc, lParam);
}

// FromName searches the registered MFC classes, so a name it does not find gives false, just as a
// null object does.
bool ExtPmIsKindOfNamed(const CObject* pObject, LPCSTR lpszClass) {
  const CRuntimeClass* pClass = CRuntimeClass::FromName(lpszClass);
  return pObject != nullptr && pClass != nullptr && pObject->IsKindOf(pClass);
}

bool ExtPmIsInheritingDockedToolbar(const CObject* pSource) {
  if (!ExtPmIsKindOfNamed(pSource, "CExtToolControlBar")) return false;
  const ExtPmControlBarFacts* pBar = dynamic_cast<const ExtPmControlBarFacts*>(pSource);
  return pBar != nullptr && pBar->IsBarDocked() &&
         (pBar->BarToolbarOptions() & ExtPmControlBarFacts::kToolbarInheritBackground) != 0;
}

int ExtPmScreenBits() {
  const int nOverride = g_PaintManager.GetScreenBitsOverride();
  return nOverride > 0 ? nOverride : ScreenBitsPerPixel();
}

// Bars that offer their own facts are asked directly. Plain MFC bars are judged by the dock bar
// they sit in.
ExtPmBarPlace ExtPmBarPlaceOf(const CObject* pBar) {
  ExtPmBarPlace place;
  if (pBar == nullptr || !pBar->IsKindOf(RUNTIME_CLASS(CControlBar))) return place;
  const CControlBar* pControlBar = static_cast<const CControlBar*>(pBar);
  place.bHasDockSite = pControlBar->m_pDockSite != nullptr;
  place.bInDockBar = pControlBar->m_pDockBar != nullptr;
  if (const ExtPmControlBarFacts* pFacts = dynamic_cast<const ExtPmControlBarFacts*>(pBar)) {
    place.bDocked = pFacts->IsBarDocked();
    place.bDockedVertically = pFacts->IsBarDockedVertically();
    place.bFloating = pFacts->IsBarFloating();
    return place;
  }
  const int nDockBarId = place.bInDockBar ? ::GetDlgCtrlID(pControlBar->m_pDockBar->GetSafeHwnd()) : 0;
  // MFC numbers the top, left, right and bottom dock bars in a row with the floating one after
  // them, so a floating bar falls outside this range.
  place.bDocked = nDockBarId >= AFX_IDW_DOCKBAR_TOP && nDockBarId <= AFX_IDW_DOCKBAR_BOTTOM;
  place.bDockedVertically = nDockBarId == AFX_IDW_DOCKBAR_LEFT || nDockBarId == AFX_IDW_DOCKBAR_RIGHT;
  place.bFloating = place.bHasDockSite && !place.bDocked && pControlBar->GetParentFrame() != nullptr;
  return place;
}

// Goes through screen coordinates, then into the client area of hWnd or relative to its window
// corner. A client area at 103, 125 on the screen in a window at 100, 100 gives a corner of 3, 25
// in the second case.
RECT ExtPmClientRectIn(HWND hOther, HWND hWnd, bool bClientArea) {
  RECT rc{0, 0, 0, 0};
  ::GetClientRect(hOther, &rc);
  ::MapWindowPoints(hOther, NULL, reinterpret_cast<POINT*>(&rc), 2);
  if (bClientArea) {
    ::MapWindowPoints(NULL, hWnd, reinterpret_cast<POINT*>(&rc), 2);
  } else {
    RECT rcWnd{0, 0, 0, 0};
    ::GetWindowRect(hWnd, &rcWnd);
    ::OffsetRect(&rc, -rcWnd.left, -rcWnd.top);
  }
  return rc;
}

bool ExtPmIsPopupRightToLeft(const CObject* pSource) {
  if (!ExtPmIsKindOfNamed(pSource, "CExtPopupMenuWnd")) return false;
  const ExtPmPopupFacts* pPopup = dynamic_cast<const ExtPmPopupFacts*>(pSource);
  return pPopup != nullptr && pPopup->IsPopupLayoutRightToLeft();
}

bool ExtPmIsBarInRightToLeftWindow(CObject* pBar) {
  if (pBar == nullptr || !pBar->IsKindOf(RUNTIME_CLASS(CWnd))) return false;
  CWnd* pBarWnd = static_cast<CWnd*>(pBar);
  auto isRtl = [](HWND hWnd) {
    return hWnd != NULL && ::IsWindow(hWnd) && (::GetWindowLongPtr(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
  };
  // The owner is asked first because this works before the bar has a window, whereas
  // GetParentFrame needs one.
  if (isRtl(pBarWnd->m_hWndOwner)) return true;
  if (pBarWnd->GetSafeHwnd() == NULL) return false;
  CFrameWnd* pFrame = pBarWnd->GetParentFrame();
  return pFrame != nullptr && isRtl(pFrame->GetSafeHwnd());
}

HWND ExtPmHwndOf(CObject* pObject) {
  if (pObject == nullptr || !pObject->IsKindOf(RUNTIME_CLASS(CWnd))) return NULL;
  HWND hWnd = static_cast<CWnd*>(pObject)->GetSafeHwnd();
  return (hWnd != NULL && ::IsWindow(hWnd)) ? hWnd : NULL;
}

int ExtPmDeviceBits(HDC hDC) {
  const int nOverride = g_PaintManager.GetScreenBitsOverride();
  return nOverride > 0 ? nOverride : ::GetDeviceCaps(hDC, BITSPIXEL);
}

// The caller owns the icon and must destroy it. NULL comes back if any GDI object could not be
// made, and draw is then not called. The mask bitmap starts with undefined content, so draw must
// paint all of it.
HICON ExtPmMakeIcon16(const std::function<void(HDC hColorDC, HDC hMaskDC)>& draw) {
  const int kSize = 16;
  HDC hScreen = ::GetDC(NULL);
  if (hScreen == NULL) return NULL;
  HBITMAP hColor = ::CreateCompatibleBitmap(hScreen, kSize, kSize);
  HBITMAP hMask = ::CreateBitmap(kSize, kSize, 1, 1, NULL);
  HDC hColorDC = ::CreateCompatibleDC(hScreen);
  HDC hMaskDC = ::CreateCompatibleDC(hScreen);
  ::ReleaseDC(NULL, hScreen);
  HICON hIcon = NULL;
  if (hColor != NULL && hMask != NULL && hColorDC != NULL && hMaskDC != NULL) {
    HGDIOBJ hOldColor = ::SelectObject(hColorDC, hColor);
    HGDIOBJ hOldMask = ::SelectObject(hMaskDC, hMask);
    draw(hColorDC, hMaskDC);
    ::SelectObject(hColorDC, hOldColor);
    ::SelectObject(hMaskDC, hOldMask);
    ICONINFO ii;
    ZeroMemory(&ii, sizeof(ii));
    ii.fIcon = TRUE;
    ii.hbmColor = hColor;
    ii.hbmMask = hMask;
    // The bitmaps have to be out of their DCs by now. The icon gets copies of them, so the
    // originals are deleted below whether or not this succeeds.
    hIcon = ::CreateIconIndirect(&ii);
  }
  if (hColorDC != NULL) ::DeleteDC(hColorDC);
  if (hMaskDC != NULL) ::DeleteDC(hMaskDC);
  if (hColor != NULL) ::DeleteObject(hColor);
  if (hMask != NULL) ::DeleteObject(hMask);
  return hIcon;
}
