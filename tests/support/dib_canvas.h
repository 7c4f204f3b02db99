// Exact pixels without a window: a top-down 32-bit DIB section selected into
// a memory DC of its own. Painters draw into dc(); the test reads Color(x, y)
// or the whole picture, and may save it as a PNG to look at.
#pragma once

#include <windows.h>

#include <string>

#include "png_file.h"

namespace orvo::test {

class DibCanvas {
 public:
  DibCanvas(int cx, int cy);
  ~DibCanvas();
  DibCanvas(const DibCanvas&) = delete;
  DibCanvas& operator=(const DibCanvas&) = delete;

  bool ok() const { return m_pBits != nullptr; }
  HDC dc() const { return m_hDC; }
  HBITMAP bitmap() const { return m_hBitmap; }
  int width() const { return m_cx; }
  int height() const { return m_cy; }

  // Pixel (x, y) from the top-left, as BGRA bytes; GDI is flushed first.
  BYTE* At(int x, int y);
  COLORREF Color(int x, int y);
  BYTE Alpha(int x, int y) { return At(x, y)[3]; }
  void Fill(COLORREF clr, BYTE alpha = 0);

  // The picture as RGB (or RGBA with alpha), rows top to bottom.
  Image ToImage(bool bWithAlpha = false);
  bool SavePng(const std::string& path, bool bWithAlpha = false);
  // First pixel (in row order) whose colour differs from the other canvas
  // of the same size, as "(x, y) 0xBBGGRR vs 0xBBGGRR"; empty when equal.
  std::string FirstDifference(DibCanvas& other);

 private:
  int m_cx;
  int m_cy;
  HDC m_hDC = nullptr;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOld = nullptr;
  BYTE* m_pBits = nullptr;
};

}  // namespace orvo::test
