// The layout arithmetic's rectangles (framework/win/pure, free of Windows'
// types) and the window rectangles the bars and dock bars are measured in.
#pragma once

#include "afxwin.h"
#include "barlayout.h"

namespace orvo_afx {

inline LayRect Lay(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
inline CRect Rect(const LayRect& r) { return CRect(r.left, r.top, r.right, r.bottom); }

}  // namespace orvo_afx
