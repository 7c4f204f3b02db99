// The interface of windows that track the mouse with the capture (control
// bars and floating frames): whoever takes their capture away tells them
// through it, so that a resize or drag in progress ends cleanly.
//
// Classes in this file: CExtMouseCaptureSink.
#ifndef ORVO_GUI_EXTMOUSECAPTURESINK_H
#define ORVO_GUI_EXTMOUSECAPTURESINK_H

class CExtMouseCaptureSink {
 public:
  virtual ~CExtMouseCaptureSink() = default;
  // The capture went elsewhere: any tracking that relied on it is cancelled.
  virtual void OnMouseCaptureLost() = 0;
};

#endif  // ORVO_GUI_EXTMOUSECAPTURESINK_H
