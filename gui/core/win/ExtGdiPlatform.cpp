/*
 * Tells callers which Windows family they run on and which alpha blend procedure to use, and
 * creates 32-bit sections. The answers rest on one shared state: the installed source is asked
 * anew on each call, and an override of the blend procedure wins until it is restored.
 */
#include "ExtGdiPlatform.h"

namespace ExtGdiPlatform {

namespace {

struct State {
  FactsSource pfnSource = nullptr;
  AlphaBlendProc pOverride = nullptr;
  bool bOverridden = false;
};

State& TheState() {
  static State state;
  return state;
}

}  // namespace

void SetFactsSource(FactsSource pfnSource) { TheState().pfnSource = pfnSource; }

Facts GetFacts() {
  const FactsSource pfnSource = TheState().pfnSource;
  return pfnSource != nullptr ? pfnSource() : Facts();
}

AlphaBlendProc GetAlphaBlend() {
  const State& s = TheState();
  // The flag decides, not the pointer, so an override with null is returned as null.
  return s.bOverridden ? s.pOverride : GetFacts().pAlphaBlend;
}

void OverrideAlphaBlend(AlphaBlendProc pProc) {
  State& s = TheState();
  s.pOverride = pProc;
  s.bOverridden = true;
}

void RestoreAlphaBlend() { TheState().bOverridden = false; }

bool IsNtFamily() { return GetFacts().bNtFamily; }
bool IsWin9x() { return GetFacts().bWin9x; }
bool IsWin2000OrLater() { return GetFacts().bWin2000OrLater; }

HBITMAP CreateSection32(HDC hDC, int cx, int cy, void** ppBits) {
  BITMAPINFO bmi;
  ZeroMemory(&bmi, sizeof bmi);
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = cx;
  // The negative height puts the top row first in memory.
  bmi.bmiHeader.biHeight = -cy;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  *ppBits = NULL;
  return ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, ppBits, NULL, 0);
}

}  // namespace ExtGdiPlatform
