/*
 * Two modeless call windows, one for voice and one for video, run the same course. CreateModeless
 * builds the window from its template, the base OnInitDialog attaches the controls through
 * DoDataExchange, ShowCall fills in the texts and reveals the window, and OnHangUp passes the
 * request to the handler. ShowCall needs the window to exist already, because its labels have no
 * window to write to before that.
 */
#include "IncomingCallDialogs.h"

#include "CallResources.h"
#include "TopMost.h"
#include "VideoCallLayout.h"

BEGIN_MESSAGE_MAP(CAudioChatIncomingDialog, CExtResizableDialog)
ON_BN_CLICKED(IDC_CALL_HANG_UP, CAudioChatIncomingDialog::OnHangUp)
END_MESSAGE_MAP()

CAudioChatIncomingDialog::CAudioChatIncomingDialog(CWnd* parent)
    : CExtNCW<CExtResizableDialog>(IDD_AUDIO_CHAT_INCOMING, parent) {}

BOOL CAudioChatIncomingDialog::CreateModeless(CWnd* parent) {
  return CreateFromTemplateId(IDD_AUDIO_CHAT_INCOMING, parent);
}

void CAudioChatIncomingDialog::DoDataExchange(CDataExchange* pDX) {
  CExtNCW<CExtResizableDialog>::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CALL_TEXT, text_);
  DDX_Control(pDX, IDC_CALL_STATUS, status_);
  DDX_Control(pDX, IDC_CALL_STATUS_CAPTION, statusCaption_);
  DDX_Control(pDX, IDC_CALL_MESSAGE_CAPTION, messageCaption_);
  DDX_Control(pDX, IDC_CALL_ICON, icon_);
  DDX_Control(pDX, IDC_CALL_HANG_UP, hangUp_);
}

BOOL CAudioChatIncomingDialog::OnInitDialog() {
  const BOOL result = CExtNCW<CExtResizableDialog>::OnInitDialog();
  MakeTopMost(*this);
  return result;
}

void CAudioChatIncomingDialog::ShowCall(const CString& text, const CString& status) {
  text_.SetWindowText(text);
  status_.SetWindowText(status);
  ShowWindow(SW_SHOW);
}

void CAudioChatIncomingDialog::OnHangUp() {
  // Without a handler the click does nothing and the window stays on screen, since hiding it is
  // left to the handler.
  if (handler_ != nullptr) handler_->EndIncomingAudioCall();
}

// The base OnCancel is not called: its EndDialog would merely hide a modeless window while the
// call ran on.
void CAudioChatIncomingDialog::OnCancel() { OnHangUp(); }

BEGIN_MESSAGE_MAP(CVideoCallIncomingDialog, CExtResizableDialog)
ON_BN_CLICKED(IDC_CALL_HANG_UP, CVideoCallIncomingDialog::OnHangUp)
END_MESSAGE_MAP()

CVideoCallIncomingDialog::CVideoCallIncomingDialog(CWnd* parent)
    : CExtNCW<CExtResizableDialog>(IDD_VIDEO_CALL_INCOMING, parent) {}

BOOL CVideoCallIncomingDialog::CreateModeless(CWnd* parent) {
  return CreateFromTemplateId(IDD_VIDEO_CALL_INCOMING, parent);
}

void CVideoCallIncomingDialog::DoDataExchange(CDataExchange* pDX) {
  CExtNCW<CExtResizableDialog>::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CALL_TEXT, text_);
  DDX_Control(pDX, IDC_CALL_STATUS, status_);
  DDX_Control(pDX, IDC_CALL_REMOTE_PICTURE, remotePicture_);
  DDX_Control(pDX, IDC_CALL_LOCAL_PICTURE, localPicture_);
  DDX_Control(pDX, IDC_CALL_PREVIEW_CAPTION, previewCaption_);
  DDX_Control(pDX, IDC_CALL_STATUS_CAPTION, statusCaption_);
  DDX_Control(pDX, IDC_CALL_MESSAGE_CAPTION, messageCaption_);
  DDX_Control(pDX, IDC_CALL_ICON, icon_);
  DDX_Control(pDX, IDC_CALL_HANG_UP, hangUp_);
}

// Not top-most: the call layout at once, the players' windows clipped by
// the pictures.
BOOL CVideoCallIncomingDialog::OnInitDialog() {
  // Must come first: it attaches the picture and button members that the style changes and the
  // layout below use.
  const BOOL result = CExtNCW<CExtResizableDialog>::OnInitDialog();
  remotePicture_.ModifyStyle(0, WS_CLIPCHILDREN);
  localPicture_.ModifyStyle(0, WS_CLIPCHILDREN);
  LayOutVideoCall({*this, hangUp_, remotePicture_, localPicture_, previewCaption_});
  return result;
}

// IncomingCalls::Accept hands over the picture handles and starts the media before calling this,
// so both pictures must exist while the window is still hidden.
void CVideoCallIncomingDialog::ShowCall(const CString& text, const CString& status) {
  text_.SetWindowText(text);
  status_.SetWindowText(status);
  ShowWindow(SW_SHOW);
}

void CVideoCallIncomingDialog::OnHangUp() {
  if (handler_ != nullptr) handler_->EndIncomingCall();
}

void CVideoCallIncomingDialog::OnCancel() { OnHangUp(); }
