// How the window of a hand-over process ends: the box it shows first (none
// without a text) and the exit code it posts with WM_QUIT (HandOverExit).
//
// Classes in this file: HandOverEnd.
#ifndef ORVO_APP_HANDOVEREND_H
#define ORVO_APP_HANDOVEREND_H

namespace orvo::app {

struct HandOverEnd {
  enum Box {
    kNoBox,
    kWindowNotice,       // the window's own box, plain
    kWindowSuccess,      // the window's own box, information icon
    kApplicationNotice,  // the application's box, plain
  };
  Box box = kNoBox;
  const char* text = nullptr;
  int exitCode = 0;
};

}  // namespace orvo::app

#endif  // ORVO_APP_HANDOVEREND_H
