// Caption buttons of docking bars, the frame round themed edits, the
// tear-off strip of popup menus and small services beside them: the thin
// frame, the menu-check height and the 16 x 16 colour icons of toolbar
// colour buttons.
#include "ExtPaintManager.h"
#include "ExtPmDraw.h"


HICON CreateSolidIcon16(COLORREF clr) {
  return ExtPmMakeIcon16([clr](HDC hColorDC, HDC hMaskDC) {
    ExtPmFillSolid(hColorDC, RECT{0, 0, 16, 16}, clr);
    ExtPmFillSolid(hMaskDC, RECT{0, 0, 16, 16}, RGB(0, 0, 0));
  });
}

HICON CreateFramedIcon16(COLORREF clr) {
  return ExtPmMakeIcon16([clr](HDC hColorDC, HDC hMaskDC) {
    // Transparent (mask white, colour black) but for the ring.
    ExtPmFillSolid(hColorDC, RECT{0, 0, 16, 16}, RGB(0, 0, 0));
    ExtPmFillSolid(hMaskDC, RECT{0, 0, 16, 16}, RGB(255, 255, 255));
    ExtPmFillSolid(hColorDC, RECT{1, 2, 15, 14}, clr);
    ExtPmFillSolid(hMaskDC, RECT{1, 2, 15, 14}, RGB(0, 0, 0));
    ExtPmFillSolid(hColorDC, RECT{3, 4, 13, 12}, RGB(0, 0, 0));
    ExtPmFillSolid(hMaskDC, RECT{3, 4, 13, 12}, RGB(255, 255, 255));
  });
}
