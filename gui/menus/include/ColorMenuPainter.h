// Paints the colour menu's content through the installed paint manager:
// the menu background and frame, "Default Color" and "Custom Color ..." as
// flat push buttons each with a separator line towards the grid, and every
// colour cell as a flat push button whose inside shows the colour in a
// one-pixel dark frame. Hot are the selected button or cell and the cell
// of the current colour. The colour menu window paints through it; it
// needs no window, so a whole colour menu can be drawn into any DC.
//
// Classes in this file: ColorMenuPainter.
#ifndef ORVO_GUI_COLORMENUPAINTER_H
#define ORVO_GUI_COLORMENUPAINTER_H

#ifndef _WIN32
#error "ColorMenuPainter.h is for the Windows builds"
#endif

#include "ColorMenuModel.h"
#include "afxwin.h"

class ColorMenuPainter {
 public:
  // What the menu's receiver painted already (the flags of the menus'
  // background message): those parts are left as they are.
  enum : DWORD { kPaintedBackground = 0x01, kPaintedFrame = 0x02 };
  // rcContent: the menu's content rectangle (frame included); pSource: the
  // menu, handed to the look's colour queries (may be null).
  static void Paint(CDC& dc, const colormenu::ColorMenuModel& model, const colormenu::ColorMenuLayout& layout,
                    const RECT& rcContent, CObject* pSource, DWORD dwReceiverPainted = 0);
};

#endif  // ORVO_GUI_COLORMENUPAINTER_H
