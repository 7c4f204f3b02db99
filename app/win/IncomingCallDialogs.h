// The callee's call windows: made once, hidden, by the window that answers
// calls, and shown while an answered call runs. Their "Hang Up" (and Escape
// or the close box) hands the hang-up to that window through its handler,
// which ends the call and hides them; they do nothing else themselves.
//
// Classes in this file: CAudioChatIncomingDialog, CVideoCallIncomingDialog.
#ifndef ORVO_APP_INCOMINGCALLDIALOGS_H
#define ORVO_APP_INCOMINGCALLDIALOGS_H

#include "CallBacks.h"  // first: Winsock 2 before <windows.h>

#include "ExtButton.h"
#include "ExtLabel.h"
#include "ExtNCW.h"
#include "ExtResizableDialog.h"

class CAudioChatIncomingDialog : public CExtNCW<CExtResizableDialog> {
 public:
  explicit CAudioChatIncomingDialog(CWnd* parent = nullptr);

  // The owner sets it before the window is made.
  void SetHandler(orvo::media::IncomingAudioCallHandler* handler) { handler_ = handler; }
  BOOL CreateModeless(CWnd* parent);
  // The answered call's text and status.
  void ShowCall(const CString& text, const CString& status);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  afx_msg void OnHangUp();
  DECLARE_MESSAGE_MAP()

 private:
  CExtLabel text_;
  CExtLabel status_;
  CExtLabel statusCaption_;
  CExtLabel messageCaption_;
  CExtLabel icon_;
  CExtButton hangUp_;
  orvo::media::IncomingAudioCallHandler* handler_ = nullptr;
};

class CVideoCallIncomingDialog : public CExtNCW<CExtResizableDialog> {
 public:
  explicit CVideoCallIncomingDialog(CWnd* parent = nullptr);

  void SetHandler(orvo::media::IncomingCallHandler* handler) { handler_ = handler; }
  BOOL CreateModeless(CWnd* parent);
  void ShowCall(const CString& text, const CString& status);
  // The players' parent windows: the peer's picture and the local preview.
  HWND RemotePicture() const { return remotePicture_.GetSafeHwnd(); }
  HWND LocalPicture() const { return localPicture_.GetSafeHwnd(); }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  afx_msg void OnHangUp();
  DECLARE_MESSAGE_MAP()

 private:
  CExtLabel text_;
  CExtLabel status_;
  CExtLabel remotePicture_;
  CExtLabel localPicture_;
  CExtLabel previewCaption_;
  CExtLabel statusCaption_;
  CExtLabel messageCaption_;
  CExtLabel icon_;
  CExtButton hangUp_;
  orvo::media::IncomingCallHandler* handler_ = nullptr;
};

#endif  // ORVO_APP_INCOMINGCALLDIALOGS_H
