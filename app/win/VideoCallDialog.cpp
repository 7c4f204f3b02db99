/*
 * Supplies the video steps of the call that CCallerDialog conducts: the small layout, the picture
 * windows, the request, and then the large layout with the media. The call manager reports through
 * the sink on the hub's threads, where each report is only posted; the message map then runs the
 * inherited handler for it on the window's thread.
 */
#include "VideoCallDialog.h"

#include "CallMessages.h"
#include "CallResources.h"
#include "CommandLine.h"
#include "VideoCallLayout.h"

IMPLEMENT_DYNAMIC(CVideoCallDialog, CCallerDialog)

BEGIN_MESSAGE_MAP(CVideoCallDialog, CCallerDialog)
ON_MESSAGE(kVideoCallAcceptedMessage, CVideoCallDialog::OnAccepted)
ON_MESSAGE(kVideoCallDeniedMessage, CVideoCallDialog::OnDenied)
ON_MESSAGE(kVideoCallBusyMessage, CVideoCallDialog::OnBusy)
ON_MESSAGE(kVideoCallEndedMessage, CVideoCallDialog::OnDisconnected)
END_MESSAGE_MAP()

CVideoCallDialog::CVideoCallDialog(CWnd* parent)
    : CCallerDialog(IDD_VIDEO_CALL, orvo::app::CallerFlow::Kind::kVideo, parent),
      quality_(orvo::app::kVideoQualityLow) {
  hub_.VideoCalls().SetEventSink(this);
}

CVideoCallDialog::~CVideoCallDialog() {
  // The sink is a plain pointer to this dialog, so it is cleared before the dialog is gone, after
  // the hub that reports through it has been told to stop.
  hub_.Stop();
  hub_.VideoCalls().SetEventSink(nullptr);
}

void CVideoCallDialog::DoDataExchange(CDataExchange* pDX) {
  CCallerDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CALL_REMOTE_PICTURE, remotePicture_);
  DDX_Control(pDX, IDC_CALL_LOCAL_PICTURE, localPicture_);
  DDX_Control(pDX, IDC_CALL_PREVIEW_CAPTION, previewCaption_);
}

void CVideoCallDialog::OnCallAccepted() { poster_.Post(kVideoCallAcceptedMessage); }
void CVideoCallDialog::OnCallDenied() { poster_.Post(kVideoCallDeniedMessage); }
void CVideoCallDialog::OnCallBusy() { poster_.Post(kVideoCallBusyMessage); }
void CVideoCallDialog::OnCallDisconnected() { poster_.Post(kVideoCallEndedMessage); }

// The small window: status and "Hang Up", no pictures. The players' windows
// become children of the pictures, which keep them clipped.
void CVideoCallDialog::LayOutForDialing() {
  remotePicture_.ModifyStyle(0, WS_CLIPCHILDREN);
  localPicture_.ModifyStyle(0, WS_CLIPCHILDREN);
  LayOutVideoDialing({*this, hangUp_, remotePicture_, localPicture_, previewCaption_});
}

void CVideoCallDialog::PrepareDial() {
  // The handles exist only once DoDataExchange has bound the pictures; earlier, GetSafeHwnd would
  // give null.
  hub_.VideoCalls().SetRemoteVideoWindow(remotePicture_.GetSafeHwnd());
  hub_.VideoCalls().SetLocalVideoWindow(localPicture_.GetSafeHwnd());
}

// Message 80 "bw:<quality>\r\nmsg:<text>".
bool CVideoCallDialog::SendRequest() {
  // The same quality_ is used again by StartVideo, so a change between the request and the answer
  // would make the two differ.
  hub_.VideoCalls().SetBandwidth(quality_);
  return hub_.Calls().RequestVideoCall(callText_);
}

// The large window with both pictures, then the call's video and sound.
void CVideoCallDialog::StartCallMedia() {
  // Laid out first, so that the pictures already have their call size when the video starts.
  LayOutVideoCall({*this, hangUp_, remotePicture_, localPicture_, previewCaption_});
  hub_.VideoCalls().StartVideo(quality_);
  hub_.VideoCalls().StartAudio();
}

// Sends the hang-up (82) when in a call.
void CVideoCallDialog::HangUpCall() { hub_.VideoCalls().HangUp(); }

void CVideoCallDialog::StopMedia() {
  hub_.VideoCalls().StopAudio();
  hub_.VideoCalls().StopVideo();
}
