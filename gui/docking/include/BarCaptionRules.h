// The caption of a docked control bar and its buttons, decided without
// windows: where each caption button goes, what is left of the caption for
// its text, how a button's hover and pressed look follow the mouse, and
// which cursor a bar shows. The bar and its buttons (ExtControlBar.h,
// ExtBarNcAreaButton.h) gather the facts and carry the answers out.
//
// All rectangles are in the window coordinates of the bar (or of its
// floating frame).
//
// Classes in this file: barcaption::CursorFacts. Functions:
// barcaption::ButtonRect, barcaption::MirrorInCaption,
// barcaption::CaptionTextRect, barcaption::ButtonStateAfterHit,
// barcaption::ChooseCursor.
#ifndef ORVO_GUI_BARCAPTIONRULES_H
#define ORVO_GUI_BARCAPTIONRULES_H

#include "BarNcRules.h"
#include "afxwintypes.h"

namespace barcaption {

// The button state byte: bits 0-3; bits 4-7 belong to the button's owner.
enum : unsigned char { kHover = 0x01, kPressed = 0x02, kDisabled = 0x04, kPlain = 0x08 };

// The button's square in the caption: at the caption's far end (across the
// top: the right end, 2 pixels in and 3 pixels before the previous button;
// a side strip: the top end, 3 pixels below the previous button). pPrev is
// the previous visible button's rectangle, or null.
RECT ButtonRect(const RECT& rcCaption, bool bCaptionOnTop, const RECT* pPrev);

// The rectangle reflected about the caption's vertical centre line (a
// right-to-left user interface).
RECT MirrorInCaption(const RECT& rc, const RECT& rcCaption);

// What the caption text keeps of rc once the look's margins and the last
// visible button (pButton, or null) are taken away. bEndsBeforeButton: a
// caption across the top or of a bar not docked horizontally (the text
// ends before the button); else a side strip whose text starts below it.
RECT CaptionTextRect(const RECT& rc, const RECT& rcMargins, const RECT* pButton, bool bEndsBeforeButton,
                     bool bRightToLeft);

// A button's state byte after a hit test: over it, hover, and pressed
// exactly while the left button is down and neither the right nor the
// middle one; elsewhere neither.
unsigned char ButtonStateAfterHit(unsigned char nState, bool bInside, bool bLeftDown, bool bRightDown,
                                  bool bMiddleDown);

// The bar's cursor.
enum Cursor : int {
  kCursorUnchanged,  // leave the cursor alone (context help, a bar outside a frame)
  kCursorButtons,    // over the caption: the first caption button with a cursor of its own sets it
  kCursorArrow,
  kCursorSizeAll,
  kCursorSizeNS,
  kCursorSizeWE,
};
struct CursorFacts {
  bool bHelpMode = false;
  bool bDialogHosted = false;
  bool bRowResizing = false, bBarResizing = false, bDragging = false;
  bool bDocked = true;
  bool bInCaption = false;
  bool bFixed = false;
  bool bCanStartDragging = true;
  barnc::Side eSide = barnc::kSideTop;
  // What the last drag step of a toolbar did to its row: 0 moved or docked
  // it, 1 squeezed a horizontal row, 2 a vertical one.
  int nFixedMoveResult = 0;
};
// kCursorButtons asks the buttons first; when none answers, the caller asks
// again with bInCaption false.
Cursor ChooseCursor(const CursorFacts& f);

}  // namespace barcaption

#endif  // ORVO_GUI_BARCAPTIONRULES_H
