// Where the video-call windows put their parts, in pixels: the caller's
// small window while it dials, and the call layout that the caller's window
// takes when the call is answered and the callee's call window always has.
//
// Functions in this file: LayOutVideoDialing, LayOutVideoCall.
#ifndef ORVO_APP_VIDEOCALLLAYOUT_H
#define ORVO_APP_VIDEOCALLLAYOUT_H

#include <afxwin.h>

// The window's parts that move.
struct VideoCallParts {
  CWnd& window;
  CWnd& hangUp;
  CWnd& remotePicture;
  CWnd& localPicture;
  CWnd& previewCaption;
};

// 250x130 at (50, 50), "Hang Up" at (85, 60), no pictures.
void LayOutVideoDialing(const VideoCallParts& parts);
// 540x400 at (50, 50), the peer's picture 320x240, the preview 160x120 with
// its caption above it, "Hang Up" below; all shown.
void LayOutVideoCall(const VideoCallParts& parts);

#endif  // ORVO_APP_VIDEOCALLLAYOUT_H
