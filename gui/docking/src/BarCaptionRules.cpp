/*
 * Works out where a caption's buttons and text go, how a button's state follows the mouse, and
 * which cursor a bar shows. Buttons form a chain, each placed from the one before, and the text
 * takes what the button passed to it leaves free. Nothing is stored: the answers come from the
 * arguments alone.
 */
#include "BarCaptionRules.h"

namespace barcaption {

RECT ButtonRect(const RECT& rcCaption, bool bCaptionOnTop, const RECT* pPrev) {
  RECT rc = rcCaption;
  if (bCaptionOnTop) {
    rc.left += 2;
    rc.top += 4;
    rc.right -= 2;
    rc.bottom -= 3;
    // The button is a square as wide as the trimmed caption is high: a 100 by 20 caption at the
    // origin gives 84..97 across and 4..17 down, and the next button lands at 68..81, three pixels
    // to its left.
    rc.left = rc.right - (rc.bottom - rc.top);
    rc.left -= 1;
    rc.right -= 1;
    if (pPrev != nullptr) {
      const int dx = (pPrev->left - 3) - rc.right;
      rc.left += dx;
      rc.right += dx;
    }
  } else {
    rc.left += 3;
    rc.right -= 3;
    rc.top += 2;
    rc.bottom -= 2;
    rc.bottom = rc.top + (rc.right - rc.left);
    rc.top += 1;
    rc.bottom += 1;
    if (pPrev != nullptr) {
      const int dy = (pPrev->bottom + 3) - rc.top;
      rc.top += dy;
      rc.bottom += dy;
    }
  }
  return rc;
}

RECT MirrorInCaption(const RECT& rc, const RECT& rcCaption) {
  // Reflecting swaps the two ends, so the width is kept: 84..97 in a caption of 0..100 becomes
  // 3..16.
  const int nSum = rcCaption.left + rcCaption.right;
  return RECT{nSum - rc.right, rc.top, nSum - rc.left, rc.bottom};
}

RECT CaptionTextRect(const RECT& rc, const RECT& rcMargins, const RECT* pButton, bool bEndsBeforeButton,
                     bool bRightToLeft) {
  RECT r{rc.left + rcMargins.left, rc.top + rcMargins.top, rc.right - rcMargins.right, rc.bottom - rcMargins.bottom};
  if (pButton == nullptr) return r;
  if (bEndsBeforeButton) {
    if (bRightToLeft) {
      r.left = pButton->right + 1;
      // Too little room gives an empty rectangle beside the button, not an inverted one.
      if (r.right < r.left) r.right = r.left;
    } else {
      r.right = pButton->left - 1;
      if (r.right < r.left) r.left = r.right;
    }
  } else {
    r.top = pButton->bottom + 1;
    if (r.top > r.bottom) r.top = r.bottom;
  }
  return r;
}

unsigned char ButtonStateAfterHit(unsigned char nState, bool bInside, bool bLeftDown, bool bRightDown,
                                  bool bMiddleDown) {
  nState = static_cast<unsigned char>(nState & ~(kHover | kPressed));
  if (!bInside) return nState;
  nState |= kHover;
  if (bLeftDown && !bRightDown && !bMiddleDown) nState |= kPressed;
  return nState;
}

Cursor ChooseCursor(const CursorFacts& f) {
  if (f.bHelpMode || f.bDialogHosted) return kCursorUnchanged;
  const bool bVerticalSide = f.eSide == barnc::kSideLeft || f.eSide == barnc::kSideRight;
  // Rows run vertically on the left and right sides, so a bar's length there changes along y.
  if (f.bBarResizing) return bVerticalSide ? kCursorSizeNS : kCursorSizeWE;
  if (f.bRowResizing) return bVerticalSide ? kCursorSizeWE : kCursorSizeNS;
  if (f.bDragging) {
    if (!f.bFixed) return kCursorArrow;
    // A toolbar that squeezes its row can go only along it.
    if (f.nFixedMoveResult == 1) return kCursorSizeWE;
    if (f.nFixedMoveResult == 2) return kCursorSizeNS;
    return kCursorSizeAll;
  }
  if (f.bDocked && f.bInCaption) return kCursorButtons;
  return (f.bFixed && f.bCanStartDragging) ? kCursorSizeAll : kCursorArrow;
}

}  // namespace barcaption
