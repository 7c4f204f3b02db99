/*
 * Computes where a video picture goes in a window while keeping its proportions. FitDrawnSize
 * gives the largest size that fits, and LayOutPaint centres a drawn size and returns the strips
 * beside it; FitPictureWindow instead always fills the width.
 */
#include "PictureFit.h"

namespace orvo::media {

PictureRect FitDrawnSize(int windowWidth, int windowHeight, int videoWidth, int videoHeight) {
  PictureRect r;
  if (windowWidth < 1 || windowHeight < 1 || videoWidth < 1 || videoHeight < 1) return r;
  // Cross products compare the two shapes without rounding, in 64 bits so that they cannot
  // overflow. A 400x240 window and 160x120 video give 38400 < 48000, so the height stays 240 and
  // the width is 38400 / 120 = 320.
  const long long a = static_cast<long long>(windowHeight) * videoWidth;
  const long long b = static_cast<long long>(windowWidth) * videoHeight;
  if (a == b) {
    r.width = windowWidth;
    r.height = windowHeight;
  } else if (a < b) {
    r.height = windowHeight;
    r.width = static_cast<int>(a / videoHeight);
  } else {
    r.width = windowWidth;
    r.height = static_cast<int>(b / videoWidth);
  }
  return r;
}

PictureRect FitPictureWindow(int wrapperWidth, int wrapperHeight, int videoWidth, int videoHeight) {
  PictureRect r;
  if (wrapperWidth < 1 || wrapperHeight < 1 || videoWidth < 1 || videoHeight < 1) return r;
  const double scale = static_cast<double>(wrapperWidth) / videoWidth;
  r.width = wrapperWidth;
  r.height = static_cast<int>(videoHeight * scale);
  // Negative when the picture is taller than the wrapper: 160x120 in 320x200 becomes 320x240 at y
  // = -20, cropped equally above and below.
  r.y = (wrapperHeight - r.height) / 2;
  return r;
}

PaintLayout LayOutPaint(int windowWidth, int windowHeight, int drawnWidth, int drawnHeight) {
  PaintLayout l;
  l.picture = {0, 0, drawnWidth, drawnHeight};
  if (drawnHeight < windowHeight) {
    const int top = (windowHeight - drawnHeight) / 2;
    l.picture.y = top;
    l.bands[0] = {0, 0, windowWidth, top};
    // Takes what remains after the first band, so an odd leftover row lands here.
    l.bands[1] = {0, top + drawnHeight, windowWidth, windowHeight - top - drawnHeight};
    l.bandCount = 2;
  } else if (drawnWidth < windowWidth) {
    const int left = (windowWidth - drawnWidth) / 2;
    l.picture.x = left;
    l.bands[0] = {0, 0, left, windowHeight};
    l.bands[1] = {left + drawnWidth, 0, windowWidth - left - drawnWidth, windowHeight};
    l.bandCount = 2;
  }
  return l;
}

}  // namespace orvo::media
