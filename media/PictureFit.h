// Where a video picture goes in its windows: pure arithmetic, shared by the
// player's layout and its tests.
#ifndef ORVO_MEDIA_PICTUREFIT_H
#define ORVO_MEDIA_PICTUREFIT_H

namespace orvo::media {

struct PictureRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// The largest size of the video's aspect that fits the window.
PictureRect FitDrawnSize(int windowWidth, int windowHeight, int videoWidth, int videoHeight);

// The picture window inside the wrapper: the wrapper's width, the video's
// aspect, centred vertically. The scale is a fraction, so a wrapper
// narrower than the video still gets a picture.
PictureRect FitPictureWindow(int wrapperWidth, int wrapperHeight, int videoWidth, int videoHeight);

// The drawn picture centred in the window, and the bands it leaves free.
struct PaintLayout {
  PictureRect picture;
  PictureRect bands[2];
  int bandCount = 0;
};
PaintLayout LayOutPaint(int windowWidth, int windowHeight, int drawnWidth, int drawnHeight);

}  // namespace orvo::media

#endif  // ORVO_MEDIA_PICTUREFIT_H
