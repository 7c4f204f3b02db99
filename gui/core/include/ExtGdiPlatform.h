// What the bitmap drawing needs to know of the system: msimg32's AlphaBlend
// (bound by name, null where the library or the function is missing, as on
// Windows 95 and NT 4) and the platform family. The paint-manager holder
// keeps the same facts for the rest of the library; these are read once,
// on first use, on the GUI thread.
#ifndef ORVO_GUI_EXTGDIPLATFORM_H
#define ORVO_GUI_EXTGDIPLATFORM_H

#ifndef _WIN32
#error "ExtGdiPlatform.h is for the Windows builds"
#endif

#include "ExtGdiTypes.h"

namespace ExtGdiPlatform {

typedef BOOL(WINAPI* AlphaBlendProc)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);

// msimg32's AlphaBlend, or null.
AlphaBlendProc GetAlphaBlend();
// Replaces the entry point (null forces the blend by hand); tests use it to
// take the path that systems without msimg32 take.
void OverrideAlphaBlend(AlphaBlendProc pProc);
void RestoreAlphaBlend();

bool IsNtFamily();          // platform id 2
bool IsWin9x();             // platform id 1
bool IsWin2000OrLater();    // NT family, major version 5 or more

// A top-down 32-bit DIB section of the given size; its bits through *ppBits.
HBITMAP CreateSection32(HDC hDC, int cx, int cy, void** ppBits);

}  // namespace ExtGdiPlatform

#endif  // ORVO_GUI_EXTGDIPLATFORM_H
