// Where the skinned frame of the Office 2007 looks puts its parts: the
// rectangle answering each hit-test code, the caption's icon, text and
// buttons, and the glyph cell of a caption button in each state. Pure
// arithmetic over the frame's metrics and the window's style, so that it
// runs under the sanitizers; the manager asks the window for the facts.
//
// Classes in this file: ExtPmNcFrame::Metrics, ExtPmNcFrame::CaptionLayout,
// ExtPmNcFrame::GlyphIndexes. Functions: HitRect, LayoutCaption, GlyphCell,
// GlyphCellRect.
#ifndef ORVO_GUI_EXTPMNCFRAMEGEOMETRY_H
#define ORVO_GUI_EXTPMNCFRAMEGEOMETRY_H

#include "ExtNcFrameLogic.h"
#include "atltypes.h"

namespace ExtPmNcFrame {

// The styles and hit-test codes are the frame's (ExtNcFrameLogic.h).
using ExtNcFrame::kWsCaption;
using ExtNcFrame::kWsMaximizeBox;
using ExtNcFrame::kWsMinimizeBox;
using ExtNcFrame::kWsSysMenu;
using ExtNcFrame::kWsThickFrame;

// The active frame set: border widths (left, top, right, bottom) and the
// caption height below the top border.
struct Metrics {
  RECT borders;
  int nCaptionHeight;
  int TopWithCaption() const { return borders.top + nCaptionHeight; }
};

// The window as the layout sees it.
struct WindowFacts {
  CRect rcWindow;  // at the origin, or in screen coordinates
  DWORD dwStyle;
  bool bZoomed;
};

// The rectangle that answers a hit-test code (HTCAPTION, HTSYSMENU, the
// edges and the corners); empty for another code or when the style, the
// zoomed state or the resize flags rule it out. nIconWidth is the caption
// icon's width, or -1 when there is no icon (or an empty one).
CRect HitRect(UINT nHitTest, const WindowFacts& wnd, const Metrics& m, bool bResizeH, bool bResizeV,
              int nIconWidth);

struct CaptionLayout {
  CRect icon, text, help, minimize, maximizeRestore, close;
};
// The caption's parts in window coordinates (rcWindow at the origin).
// pIconSize: null without an icon (or with an empty one).
CaptionLayout LayoutCaption(const WindowFacts& wnd, const Metrics& m, const SIZE* pIconSize);

// Cells of the caption-button glyph strips.
struct GlyphIndexes {
  int nDisabled, nNormalActive, nNormalInactive, nHover, nPressed;
};
// The cell of a button in a state (0 disabled, 2 hot, 3 pressed, any other
// value normal).
int GlyphCell(int nState, bool bActive, const GlyphIndexes& indexes);

// The source rectangle of glyph cell nCell in a strip of cells one above
// the other: an index past the strip's last whole cell takes the last one,
// a negative one the first. False when the strip holds no whole cell.
bool GlyphCellRect(int nCell, SIZE sizeCell, int nStripHeight, RECT& rcCell);

}  // namespace ExtPmNcFrame

#endif  // ORVO_GUI_EXTPMNCFRAMEGEOMETRY_H
