#include "screen_capture.h"

namespace orvo::test {

void FlushPaintedWindows() {
  // A message no one posts: the look finds nothing, which is what makes
  // Wine put the painted windows on the display. A filter that let other
  // messages match would return one of them instead, and flush nothing.
  static const UINT kNeverPosted = ::RegisterWindowMessageA("Orvo5.Test.CaptureFlush");
  MSG msg;
  ::PeekMessageA(&msg, nullptr, kNeverPosted, kNeverPosted, PM_NOREMOVE);
}

Image CaptureScreen(const RECT& r) {
  FlushPaintedWindows();
  const int w = r.right - r.left, h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;  // top-down rows
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, dib);
  BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  GdiFlush();
  Image img;
  img.width = w;
  img.height = h;
  img.channels = 3;
  const auto* px = static_cast<const std::uint8_t*>(bits);
  for (int i = 0; px != nullptr && i < w * h; ++i) {
    img.pixels.push_back(px[i * 4 + 2]);
    img.pixels.push_back(px[i * 4 + 1]);
    img.pixels.push_back(px[i * 4 + 0]);
  }
  SelectObject(mem, old);
  DeleteObject(dib);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return img;
}

}  // namespace orvo::test
