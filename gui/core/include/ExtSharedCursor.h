// The cursors the library's windows share: the system's own, loaded once by
// the library's start-up (ExtLibraryStatics.h) and never freed.
//
// Functions in this file: ExtSharedCursor, ExtSharedCursorsLoad.
#ifndef ORVO_GUI_EXTSHAREDCURSOR_H
#define ORVO_GUI_EXTSHAREDCURSOR_H

#ifndef _WIN32
#error "ExtSharedCursor.h is for the Windows builds"
#endif

#include "afxwintypes.h"

enum ExtCursor : int { kExtCursorArrow = 0, kExtCursorSizeAll, kExtCursorSizeNS, kExtCursorSizeWE, kExtCursorCount };

// Null when the load failed or before the start-up loaded them.
HCURSOR ExtSharedCursor(ExtCursor nCursor);
// The start-up's step: loads every cursor.
void ExtSharedCursorsLoad();

#endif  // ORVO_GUI_EXTSHAREDCURSOR_H
