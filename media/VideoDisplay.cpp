/*
 * Shows decoded pictures in a child window that scales them through DrawDib. Create makes the
 * window, BeginDrawing fixes the video size and the scaled size, and ShowPicture stores each
 * picture and paints it at once. The stored copy also serves WM_PAINT and WM_ERASEBKGND, so the
 * window can be restored without a new picture. A change of window size restarts drawing at a new
 * scale while the stored picture is carried over.
 */
#include "VideoDisplay.h"

#include "FrameScaler.h"
#include "PictureFit.h"
#include "PlayerWindowClass.h"

#include <windowsx.h>

#include <cstring>

namespace orvo::media {

namespace {

constexpr char kDisplayClass[] = "Brakenfold KXPlayer Class";

void FillWhite(HDC dc, const PictureRect& r) {
  // A band may be empty when the picture fills the window in that direction.
  if (r.width <= 0 || r.height <= 0) return;
  RECT rect = {r.x, r.y, r.x + r.width, r.y + r.height};
  FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

}  // namespace

bool VideoDisplay::Create(HWND parent) {
  if (window_ != nullptr) return true;
  if (!RegisterPlayerWindowClass(kDisplayClass, &VideoDisplay::WindowProc)) return false;
  // Set before the window exists, because messages sent during CreateWindowExA already reach
  // OnMessage, and a WM_SIZE among them must not be overwritten afterwards.
  windowWidth_ = 160;
  windowHeight_ = 120;
  // The last argument hands this object to WindowProc through WM_NCCREATE.
  window_ = CreateWindowExA(0, kDisplayClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, windowWidth_,
                            windowHeight_, parent, nullptr, GetModuleHandleA(nullptr), this);
  if (window_ == nullptr) return false;
  dc_ = GetDC(window_);
  return true;
}

void VideoDisplay::Close() {
  // The order matters: drawing ends before its DrawDib handle closes, and the device context is
  // released while its window still exists.
  EndDrawing();
  if (drawDib_ != nullptr) {
    DrawDibClose(drawDib_);
    drawDib_ = nullptr;
  }
  if (dc_ != nullptr && window_ != nullptr) ReleaseDC(window_, dc_);
  dc_ = nullptr;
  if (window_ != nullptr) DestroyWindow(window_);
  window_ = nullptr;
  hasPicture_ = false;
}

void VideoDisplay::Abandon() {
  // With the user data cleared, WindowProc passes later messages to the default procedure. The
  // device context is only forgotten, since it must be released on the thread that got it; the
  // DrawDib handle stays for Close.
  if (window_ != nullptr) SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
  window_ = nullptr;
  dc_ = nullptr;
  drawing_ = false;
  hasPicture_ = false;
}

void VideoDisplay::BeginDrawing(const BITMAPINFOHEADER& header) {
  header_ = header;
  videoWidth_ = header.biWidth;
  videoHeight_ = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  // Starts white, with room for padded rows. This and the sizes are set even without a device
  // context, so ShowPicture can store pictures then.
  picture_.assign(static_cast<std::size_t>(Rgb24RowBytes(videoWidth_)) * videoHeight_, 255);
  const PictureRect drawn = FitDrawnSize(windowWidth_, windowHeight_, videoWidth_, videoHeight_);
  drawnWidth_ = drawn.width;
  drawnHeight_ = drawn.height;
  if (dc_ == nullptr) return;
  if (drawDib_ == nullptr) drawDib_ = DrawDibOpen();
  if (drawDib_ == nullptr) return;
  DrawDibBegin(drawDib_, dc_, drawnWidth_, drawnHeight_, &header_, videoWidth_, videoHeight_, 0);
  DrawDibRealize(drawDib_, dc_, FALSE);
  DrawDibStart(drawDib_, 1000);
  drawing_ = true;
}

void VideoDisplay::EndDrawing() {
  if (!drawing_ || drawDib_ == nullptr) return;
  DrawDibStop(drawDib_);
  DrawDibEnd(drawDib_);
  drawing_ = false;
}

void VideoDisplay::ShowPicture(const std::uint8_t* picture, int width, int height) {
  // The copy below relies on picture_ having been sized for exactly these dimensions.
  if (picture == nullptr || width != videoWidth_ || height != videoHeight_) return;
  const std::size_t packed = static_cast<std::size_t>(width) * 3;
  const std::size_t padded = static_cast<std::size_t>(Rgb24RowBytes(width));
  // Source rows lie width x 3 bytes apart, DIB rows on 4-byte bounds: at width 162, row 1 is read
  // from offset 486 and written at 488.
  for (int y = 0; y < height; ++y) std::memcpy(&picture_[padded * y], picture + packed * y, packed);
  hasPicture_ = true;
  if (dc_ != nullptr) Paint(dc_);
}

void VideoDisplay::Paint(HDC dc) {
  if (!hasPicture_ || drawDib_ == nullptr) {
    FillWhite(dc, {0, 0, windowWidth_, windowHeight_});
    return;
  }
  const PaintLayout layout = LayOutPaint(windowWidth_, windowHeight_, drawnWidth_, drawnHeight_);
  // Only the bands outside the picture are whitened, so the picture's own area does not flash
  // white before it is drawn.
  for (int i = 0; i < layout.bandCount; ++i) FillWhite(dc, layout.bands[i]);
  DrawDibDraw(drawDib_, dc, layout.picture.x, layout.picture.y, drawnWidth_, drawnHeight_, &header_, picture_.data(), 0,
              0, videoWidth_, videoHeight_, 0);
}

void VideoDisplay::Redraw() {
  const BITMAPINFOHEADER header = header_;
  // Before drawing has begun there is no valid header to restart with.
  if (!drawing_) return;
  EndDrawing();
  BeginDrawing(header);
}

LRESULT CALLBACK VideoDisplay::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    // CreateWindowExA has not returned yet, but OnMessage needs the handle for the messages that
    // follow during creation.
    if (create->lpCreateParams != nullptr) static_cast<VideoDisplay*>(create->lpCreateParams)->window_ = window;
  }
  auto* self = reinterpret_cast<VideoDisplay*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  // An exception must not pass through the system's call into this procedure; copying the picture
  // in WM_SIZE can throw when memory runs out.
  try {
    return self->OnMessage(message, wParam, lParam);
  } catch (...) {
    return DefWindowProcA(window, message, wParam, lParam);
  }
}

LRESULT VideoDisplay::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      hasPicture_ = false;
      break;
    case WM_MOVE:
      // The client area's new place; the window is a child, whose frame
      // adds nothing to it.
      position_ = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      return 0;
    case WM_SIZE: {
      const int w = LOWORD(lParam), h = HIWORD(lParam);
      // A side of zero leaves nothing to scale to, so the last usable size is kept.
      if (w > 0 && h > 0) {
        windowWidth_ = w;
        windowHeight_ = h;
        // Keep the picture across the new drawing size.
        std::vector<std::uint8_t> keep = picture_;
        const bool had = hasPicture_;
        // Restarting fills picture_ with white. The video size is unchanged, so the buffers
        // normally match in size and the copy can move back.
        Redraw();
        if (keep.size() == picture_.size()) picture_ = std::move(keep);
        hasPicture_ = had;
      }
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint also validates the window's update region; without it WM_PAINT would keep
      // coming.
      HDC dc = BeginPaint(window_, &ps);
      Paint(dc);
      EndPaint(window_, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      Paint(reinterpret_cast<HDC>(wParam));
      // Nonzero tells the system the background is done.
      return 1;
    case WM_COMMAND:
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window_, message, wParam, lParam);
}

}  // namespace orvo::media
