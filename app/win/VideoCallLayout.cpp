/*
 * Switches a video-call window between two fixed layouts. Both put the window at the same place,
 * so an answered call makes it grow from an unmoved top left corner.
 */
#include "VideoCallLayout.h"

namespace {

constexpr POINT kWindowPlace = {50, 50};
constexpr SIZE kDialingSize = {250, 130};
constexpr POINT kDialingHangUp = {85, 60};
constexpr SIZE kCallSize = {540, 400};
constexpr POINT kCallHangUp = {240, 320};
// Spans x 20 to 340 and y 60 to 300, which leaves 20 pixels above the button at y 320.
constexpr RECT kRemotePicture = {20, 60, 20 + 320, 60 + 240};
// Ends at y 300 like the remote picture and starts 20 pixels to the right of it.
constexpr RECT kLocalPicture = {360, 180, 360 + 160, 180 + 120};
constexpr POINT kPreviewCaption = {360, 160};

void MoveTo(CWnd& window, POINT at) {
  window.SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
}

void Place(CWnd& window, const RECT& r) {
  // SetWindowPos wants a size, not the far corner: the remote picture gives 340 - 20 = 320 by 300
  // - 60 = 240.
  window.SetWindowPos(nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
}

}  // namespace

void LayOutVideoDialing(const VideoCallParts& parts) {
  parts.window.SetWindowPos(nullptr, kWindowPlace.x, kWindowPlace.y, kDialingSize.cx, kDialingSize.cy,
                            SWP_NOZORDER);
  MoveTo(parts.hangUp, kDialingHangUp);
  parts.remotePicture.ShowWindow(SW_HIDE);
  parts.localPicture.ShowWindow(SW_HIDE);
  parts.previewCaption.ShowWindow(SW_HIDE);
}

void LayOutVideoCall(const VideoCallParts& parts) {
  parts.window.SetWindowPos(nullptr, kWindowPlace.x, kWindowPlace.y, kCallSize.cx, kCallSize.cy, SWP_NOZORDER);
  MoveTo(parts.hangUp, kCallHangUp);
  Place(parts.remotePicture, kRemotePicture);
  Place(parts.localPicture, kLocalPicture);
  MoveTo(parts.previewCaption, kPreviewCaption);
  parts.remotePicture.ShowWindow(SW_SHOW);
  parts.localPicture.ShowWindow(SW_SHOW);
  parts.previewCaption.ShowWindow(SW_SHOW);
}
