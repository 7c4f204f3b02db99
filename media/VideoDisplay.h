// The picture window of a video player (class "Brakenfold KXPlayer Class"):
// draws the decoded picture with DrawDib at the largest size of its aspect
// that fits, and fills the free bands white.
#ifndef ORVO_MEDIA_VIDEODISPLAY_H
#define ORVO_MEDIA_VIDEODISPLAY_H

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <vfw.h>

#include <cstdint>
#include <vector>

namespace orvo::media {

class VideoDisplay {
 public:
  VideoDisplay() = default;
  ~VideoDisplay() { Close(); }
  VideoDisplay(const VideoDisplay&) = delete;
  VideoDisplay& operator=(const VideoDisplay&) = delete;

  // Creates the window as a visible child of `parent` at 0,0 of 160 x 120.
  bool Create(HWND parent);
  // Ends drawing, releases the device context and destroys the window.
  void Close();
  HWND Handle() const { return window_; }
  // Forgets a window that another thread owns and will destroy: it no
  // longer reaches this object.
  void Abandon();

  // Drawing for a picture of this header's size (24-bit, bottom-up).
  void BeginDrawing(const BITMAPINFOHEADER& header);
  void EndDrawing();
  // Copies a picture of rows width x 3 bytes apart into the DIB's padded
  // rows and paints it.
  void ShowPicture(const std::uint8_t* picture, int width, int height);
  bool HasPicture() const { return hasPicture_; }
  // Where the window was last moved to, in its parent's client area.
  POINT Position() const { return position_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint(HDC dc);
  void Redraw();

  HWND window_ = nullptr;
  HDC dc_ = nullptr;
  HDRAWDIB drawDib_ = nullptr;
  int windowWidth_ = 160, windowHeight_ = 120;
  POINT position_{0, 0};
  BITMAPINFOHEADER header_{};
  bool drawing_ = false;
  bool hasPicture_ = false;
  int videoWidth_ = 0, videoHeight_ = 0;
  int drawnWidth_ = 0, drawnHeight_ = 0;
  std::vector<std::uint8_t> picture_;  // DIB rows, padded to 4 bytes
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_VIDEODISPLAY_H
