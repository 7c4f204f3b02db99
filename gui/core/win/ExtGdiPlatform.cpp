#include "ExtGdiPlatform.h"

namespace ExtGdiPlatform {

namespace {

struct PlatformFacts {
  bool bound = false;
  AlphaBlendProc pAlphaBlend = nullptr;
  AlphaBlendProc pOverride = nullptr;
  bool bOverridden = false;
  DWORD platformId = 0;
  DWORD majorVersion = 0;
};

PlatformFacts& Facts() {
  static PlatformFacts facts;
  if (!facts.bound) {
    facts.bound = true;
    HMODULE hMsimg = ::LoadLibraryA("msimg32.dll");
    if (hMsimg != NULL)
      facts.pAlphaBlend = reinterpret_cast<AlphaBlendProc>(
          reinterpret_cast<void*>(::GetProcAddress(hMsimg, "AlphaBlend")));
    OSVERSIONINFOA vi;
    ZeroMemory(&vi, sizeof vi);
    vi.dwOSVersionInfoSize = sizeof vi;
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
    if (::GetVersionExA(&vi)) {
      facts.platformId = vi.dwPlatformId;
      facts.majorVersion = vi.dwMajorVersion;
    }
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
  }
  return facts;
}

}  // namespace

AlphaBlendProc GetAlphaBlend() {
  PlatformFacts& f = Facts();
  return f.bOverridden ? f.pOverride : f.pAlphaBlend;
}

void OverrideAlphaBlend(AlphaBlendProc pProc) {
  PlatformFacts& f = Facts();
  f.pOverride = pProc;
  f.bOverridden = true;
}

void RestoreAlphaBlend() { Facts().bOverridden = false; }

bool IsNtFamily() { return Facts().platformId == VER_PLATFORM_WIN32_NT; }
bool IsWin9x() { return Facts().platformId == VER_PLATFORM_WIN32_WINDOWS; }
bool IsWin2000OrLater() { return IsNtFamily() && Facts().majorVersion >= 5; }

HBITMAP CreateSection32(HDC hDC, int cx, int cy, void** ppBits) {
  BITMAPINFO bmi;
  ZeroMemory(&bmi, sizeof bmi);
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = cx;
  bmi.bmiHeader.biHeight = -cy;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  *ppBits = NULL;
  return ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, ppBits, NULL, 0);
}

}  // namespace ExtGdiPlatform
