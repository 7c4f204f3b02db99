/*
 * Keeps a 32-bit bitmap selected into a memory DC and reads or writes its pixels straight in
 * memory. GDI may still hold drawing calls in a batch, so each path to the bits flushes it first.
 * Pixels lie as blue, green, red, alpha, and the readers turn them into RGB order. Pixel access
 * needs ok() to be true.
 */
#include "dib_canvas.h"

#include <cstdio>

#include "ExtGdiPlatform.h"

namespace orvo::test {

DibCanvas::DibCanvas(int cx, int cy) : m_cx(cx), m_cy(cy) {
  m_hDC = ::CreateCompatibleDC(nullptr);
  void* pBits = nullptr;
  m_hBitmap = ExtGdiPlatform::CreateSection32(m_hDC, cx, cy, &pBits);
  // On a failure m_pBits stays null, so ok() is false; the destructor still frees whatever was
  // made.
  if (m_hDC == nullptr || m_hBitmap == nullptr || pBits == nullptr)
    return;
  m_pBits = static_cast<BYTE*>(pBits);
  m_hOld = ::SelectObject(m_hDC, m_hBitmap);
}

DibCanvas::~DibCanvas() {
  // The old bitmap goes back first: Windows does not delete a bitmap that is still selected.
  if (m_hDC != nullptr && m_hOld != nullptr)
    ::SelectObject(m_hDC, m_hOld);
  if (m_hBitmap != nullptr)
    ::DeleteObject(m_hBitmap);
  if (m_hDC != nullptr)
    ::DeleteDC(m_hDC);
}

BYTE* DibCanvas::At(int x, int y) {
  ::GdiFlush();
  // With 10 pixels a row, (3, 2) lies at byte (2 * 10 + 3) * 4 = 92. The coordinates are not
  // checked.
  return m_pBits + (static_cast<std::size_t>(y) * m_cx + x) * 4;
}

COLORREF DibCanvas::Color(int x, int y) {
  const BYTE* p = At(x, y);
  return RGB(p[2], p[1], p[0]);
}

void DibCanvas::Fill(COLORREF clr, BYTE alpha) {
  ::GdiFlush();
  for (int y = 0; y < m_cy; ++y)
    for (int x = 0; x < m_cx; ++x) {
      BYTE* p = m_pBits + (static_cast<std::size_t>(y) * m_cx + x) * 4;
      p[0] = GetBValue(clr);
      p[1] = GetGValue(clr);
      p[2] = GetRValue(clr);
      p[3] = alpha;
    }
}

Image DibCanvas::ToImage(bool bWithAlpha) {
  Image img;
  img.width = m_cx;
  img.height = m_cy;
  img.channels = bWithAlpha ? 4 : 3;
  ::GdiFlush();
  for (int y = 0; y < m_cy; ++y)
    for (int x = 0; x < m_cx; ++x) {
      const BYTE* p = m_pBits + (static_cast<std::size_t>(y) * m_cx + x) * 4;
      img.pixels.insert(img.pixels.end(), {p[2], p[1], p[0]});
      if (bWithAlpha)
        img.pixels.push_back(p[3]);
    }
  return img;
}

bool DibCanvas::SavePng(const std::string& path, bool bWithAlpha) {
  return WritePng(path, ToImage(bWithAlpha));
}

std::string DibCanvas::FirstDifference(DibCanvas& other) {
  if (other.m_cx != m_cx || other.m_cy != m_cy)
    return "sizes differ";
  for (int y = 0; y < m_cy; ++y)
    for (int x = 0; x < m_cx; ++x) {
      // Color() drops alpha, so pixels that differ only there count as equal.
      const COLORREF a = Color(x, y);
      const COLORREF b = other.Color(x, y);
      if (a != b) {
        char text[80];
        std::snprintf(text, sizeof text, "(%d, %d) 0x%06lX vs 0x%06lX", x, y,
                      static_cast<unsigned long>(a), static_cast<unsigned long>(b));
        return text;
      }
    }
  return std::string();
}

}  // namespace orvo::test
