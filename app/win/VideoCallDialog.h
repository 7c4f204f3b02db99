// The caller's window of a video call, run by a hand-over process for
// "peer:/_VIDEO_/[L/|M/|H/]text": a small status window while it asks and
// dials; once the peer answers it grows to show the peer's picture and the
// local preview, and starts the call's video (at the chosen quality) and
// sound.
//
// Classes in this file: CVideoCallDialog.
#ifndef ORVO_APP_VIDEOCALLDIALOG_H
#define ORVO_APP_VIDEOCALLDIALOG_H

#include "CallerDialog.h"  // first: Winsock 2 before <windows.h>

#include <cstdint>

class CVideoCallDialog : public CCallerDialog, public orvo::media::CallBackCall {
  DECLARE_DYNAMIC(CVideoCallDialog)

 public:
  explicit CVideoCallDialog(CWnd* parent = nullptr);
  ~CVideoCallDialog() override;

  // 10, 20 or 30: the picture the caller sends and asks the peer for.
  void SetQuality(std::int32_t quality) { quality_ = quality; }

  // The call manager's reports, on the hub's threads: posted. A hand-over
  // process never takes calls, so a request to it is ignored.
  void OnCallRequest(const orvo::net::PeerRecord&, const CString&) override {}
  void OnCallAccepted() override;
  void OnCallDenied() override;
  void OnCallBusy() override;
  void OnCallDisconnected() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void LayOutForDialing() override;
  void PrepareDial() override;
  bool SendRequest() override;
  void StartCallMedia() override;
  void HangUpCall() override;
  void StopMedia() override;
  DECLARE_MESSAGE_MAP()

 private:
  CExtLabel remotePicture_;
  CExtLabel localPicture_;
  CExtLabel previewCaption_;
  std::int32_t quality_;
};

#endif  // ORVO_APP_VIDEOCALLDIALOG_H
