// The callee's question when a call is asked for: the caller's text, and
// "Answer" (the modal run ends with 1013) or "Deny" (1014). Escape and the
// close box end it as a cancel, which the owner takes as neither. The
// owner may have it ask now and then whether the call is still there: once
// it is not (the caller hung up), the question ends by itself with
// kQuestionWithdrawn. The window stays above the others.
//
// Classes in this file: CAudioChatRequestDialog, CVideoCallRequestDialog
// (the same window for a video call, with its own template).
#ifndef ORVO_APP_CALLREQUESTDIALOG_H
#define ORVO_APP_CALLREQUESTDIALOG_H

#include "ExtButton.h"
#include "ExtLabel.h"
#include "ExtNCW.h"
#include "ExtResizableDialog.h"

#include <functional>

// The modal result of a question that ended because its caller hung up.
constexpr INT_PTR kQuestionWithdrawn = IDABORT;
// How often the question asks whether its call is still there.
constexpr UINT kStillAskedPollMs = 500;

class CAudioChatRequestDialog : public CExtNCW<CExtResizableDialog> {
 public:
  explicit CAudioChatRequestDialog(CWnd* parent = nullptr);

  // The caller's text, shown as it is (an "&" is no access key).
  void SetCallMessage(const CString& text) { callText_ = text; }
  // Asked every kStillAskedPollMs while the question is up; false ends it
  // with kQuestionWithdrawn. Set before the modal run.
  void SetStillAsked(std::function<bool()> stillAsked) { stillAsked_ = std::move(stillAsked); }

 protected:
  CAudioChatRequestDialog(UINT templateId, CWnd* parent);
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnAnswer();
  afx_msg void OnDeny();
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  CExtLabel text_;
  CExtLabel requestLine_;
  CExtLabel questionLine_;
  CExtLabel icon_;
  CExtButton answer_;
  CExtButton deny_;
  CString callText_;
  std::function<bool()> stillAsked_;
};

class CVideoCallRequestDialog : public CAudioChatRequestDialog {
 public:
  explicit CVideoCallRequestDialog(CWnd* parent = nullptr);
};

#endif  // ORVO_APP_CALLREQUESTDIALOG_H
