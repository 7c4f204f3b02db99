// The callee's question when a call is asked for: the caller's text, and
// "Answer" (the modal run ends with 1013) or "Deny" (1014). Escape and the
// close box end it as a cancel, which the owner takes as neither. The
// window stays above the others.
//
// Classes in this file: CAudioChatRequestDialog, CVideoCallRequestDialog
// (the same window for a video call, with its own template).
#ifndef ORVO_APP_CALLREQUESTDIALOG_H
#define ORVO_APP_CALLREQUESTDIALOG_H

#include "ExtButton.h"
#include "ExtLabel.h"
#include "ExtNCW.h"
#include "ExtResizableDialog.h"

class CAudioChatRequestDialog : public CExtNCW<CExtResizableDialog> {
 public:
  explicit CAudioChatRequestDialog(CWnd* parent = nullptr);

  // The caller's text, shown as it is (an "&" is no access key).
  void SetCallMessage(const CString& text) { callText_ = text; }

 protected:
  CAudioChatRequestDialog(UINT templateId, CWnd* parent);
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnAnswer();
  afx_msg void OnDeny();
  DECLARE_MESSAGE_MAP()

 private:
  CExtLabel text_;
  CExtLabel requestLine_;
  CExtLabel questionLine_;
  CExtLabel icon_;
  CExtButton answer_;
  CExtButton deny_;
  CString callText_;
};

class CVideoCallRequestDialog : public CAudioChatRequestDialog {
 public:
  explicit CVideoCallRequestDialog(CWnd* parent = nullptr);
};

#endif  // ORVO_APP_CALLREQUESTDIALOG_H
