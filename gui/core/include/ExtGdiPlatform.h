// What the bitmap drawing needs to know of the system: msimg32's AlphaBlend
// and the platform family. The paint-manager holder (gui/paint) binds them
// once at start-up, for the whole library, and installs the source the
// image code asks (SetFactsSource); it takes the source back before it lets
// msimg32 go. Without a source (a program without the holder) nothing is
// known: no AlphaBlend (the image code blends by hand) and no platform
// flag. Set and asked on the GUI thread.
#ifndef ORVO_GUI_EXTGDIPLATFORM_H
#define ORVO_GUI_EXTGDIPLATFORM_H

#ifndef _WIN32
#error "ExtGdiPlatform.h is for the Windows builds"
#endif

#include "ExtGdiTypes.h"

namespace ExtGdiPlatform {

typedef BOOL(WINAPI* AlphaBlendProc)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);

struct Facts {
  AlphaBlendProc pAlphaBlend = nullptr;  // msimg32's, or null
  bool bNtFamily = false;                // platform id 2
  bool bWin9x = false;                   // platform id 1
  bool bWin2000OrLater = false;          // NT family, major version 5 or more
};

using FactsSource = Facts (*)();
void SetFactsSource(FactsSource pfnSource);
// The source's answer now; empty facts without a source.
Facts GetFacts();

// The AlphaBlend of the facts, or null.
AlphaBlendProc GetAlphaBlend();
// Replaces the entry point (null forces the blend by hand); tests use it to
// take the path that systems without msimg32 take.
void OverrideAlphaBlend(AlphaBlendProc pProc);
void RestoreAlphaBlend();

bool IsNtFamily();
bool IsWin9x();
bool IsWin2000OrLater();

// A top-down 32-bit DIB section of the given size; its bits through *ppBits.
HBITMAP CreateSection32(HDC hDC, int cx, int cy, void** ppBits);

}  // namespace ExtGdiPlatform

#endif  // ORVO_GUI_EXTGDIPLATFORM_H
