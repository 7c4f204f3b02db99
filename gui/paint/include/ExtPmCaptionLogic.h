// Where the docking captions and grippers put their parts, and how a
// caption text too long for its room is shortened: pure arithmetic so that
// it runs under the sanitizers; the painters draw what it gives.
//
// Functions in this file: ExtPmCaption::ClassicGripperStrips,
// XpGripperBand, DottedGripperDots, ShortenToFit, VerticalTextOrigin.
#ifndef ORVO_GUI_EXTPMCAPTIONLOGIC_H
#define ORVO_GUI_EXTPMCAPTIONLOGIC_H

#include <functional>
#include <string>
#include <vector>

#include "ExtGdiTypes.h"

namespace ExtPmCaption {

// The two raised strips of the classic gripper, each 3 pixels thick:
// vertical ones at left + 4 and left + 7 from one pixel below the top to
// the bottom, or horizontal ones at top + 4 and top + 7 from left + 1.
std::vector<RECT> ClassicGripperStrips(const RECT& rcCaption, bool bVertical);

// The 3-pixel dotted band of the XP gripper.
RECT XpGripperBand(const RECT& rcCaption, bool bVertical);

// The top-left points of the Office 2003 gripper's dots: one every 4
// pixels along the gripper's middle, the remainder split evenly at both
// ends. Each dot covers 3 x 3 pixels (a 2 x 2 square over its shadow).
std::vector<POINT> DottedGripperDots(const RECT& rcCaption, bool bVertical);

// Drops characters from the end of the text one at a time until
// measure(text) fits nWidth; stops at the empty text.
std::string ShortenToFit(const std::string& strText, int nWidth, const std::function<int(const std::string&)>& measure);

// Where a vertical (bottom-to-top) caption text starts: centred across
// the text rectangle by the font's height, at its bottom.
POINT VerticalTextOrigin(const RECT& rcText, int nFontHeight);

}  // namespace ExtPmCaption

#endif  // ORVO_GUI_EXTPMCAPTIONLOGIC_H
