// GDI types the image core needs: COLORREF, RGBQUAD, BITMAPINFOHEADER and
// the colour macros.
//
// Under MinGW the real <windows.h> (through the framework's afxwintypes.h)
// supplies everything. In the native Linux build (sanitizers, fuzzers) the
// subset is defined here with Windows' fixed widths, so that the pixel maths
// and the BMP stream layout are the same bytes in every build.
#ifndef ORVO_GUI_EXTGDITYPES_H
#define ORVO_GUI_EXTGDITYPES_H

#include "afxwintypes.h"

#ifndef _WIN32

typedef DWORD COLORREF;

#define RGB(r, g, b) \
  ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) ((BYTE)((rgb)&0xFF))
#define GetGValue(rgb) ((BYTE)(((rgb) >> 8) & 0xFF))
#define GetBValue(rgb) ((BYTE)(((rgb) >> 16) & 0xFF))

#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L
#define BI_BITFIELDS 3L

typedef struct tagRGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
} RGBQUAD, *LPRGBQUAD;

typedef struct tagBITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER, *LPBITMAPINFOHEADER;

#endif  // _WIN32

static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER must be the 40 bytes GDI and BMP files use");
static_assert(sizeof(RGBQUAD) == 4, "RGBQUAD must be 4 bytes");

#endif  // ORVO_GUI_EXTGDITYPES_H
