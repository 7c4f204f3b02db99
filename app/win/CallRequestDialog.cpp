/*
 * Runs the callee's question as a modal dialog whose result tells the owner what happened. The
 * buttons end it with their own ids, while a timer ends it when the owner's call-back says the
 * call is gone. The text and the call-back must be set before the run, since both are used when
 * the dialog opens.
 */
#include "CallRequestDialog.h"

#include "CallResources.h"
#include "TopMost.h"

// Also the video question's map: it adds nothing.
BEGIN_MESSAGE_MAP(CAudioChatRequestDialog, CExtResizableDialog)
ON_BN_CLICKED(IDC_CALL_ANSWER, CAudioChatRequestDialog::OnAnswer)
ON_BN_CLICKED(IDC_CALL_DENY, CAudioChatRequestDialog::OnDeny)
ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {
constexpr UINT_PTR kStillAskedTimer = 1;
}  // namespace

CAudioChatRequestDialog::CAudioChatRequestDialog(CWnd* parent)
    : CAudioChatRequestDialog(IDD_AUDIO_CHAT_REQUEST, parent) {}

CAudioChatRequestDialog::CAudioChatRequestDialog(UINT templateId, CWnd* parent)
    : CExtNCW<CExtResizableDialog>(templateId, parent) {}

void CAudioChatRequestDialog::DoDataExchange(CDataExchange* pDX) {
  CExtNCW<CExtResizableDialog>::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CALL_TEXT, text_);
  DDX_Control(pDX, IDC_CALL_REQUEST_LINE, requestLine_);
  DDX_Control(pDX, IDC_CALL_QUESTION_LINE, questionLine_);
  DDX_Control(pDX, IDC_CALL_ICON, icon_);
  DDX_Control(pDX, IDC_CALL_ANSWER, answer_);
  DDX_Control(pDX, IDC_CALL_DENY, deny_);
  DDX_Text(pDX, IDC_CALL_TEXT, callText_);
}

BOOL CAudioChatRequestDialog::OnInitDialog() {
  const BOOL result = CExtNCW<CExtResizableDialog>::OnInitDialog();
  MakeTopMost(*this);
  // No timer without a call-back: OnTimer would call an empty std::function, which throws. With
  // one, a withdrawn call is noticed at the next tick, normally about half a second later at most.
  if (stillAsked_) SetTimer(kStillAskedTimer, kStillAskedPollMs, nullptr);
  return result;
}

void CAudioChatRequestDialog::OnTimer(UINT_PTR id) {
  if (id != kStillAskedTimer) {
    CExtNCW<CExtResizableDialog>::OnTimer(id);
    return;
  }
  if (stillAsked_()) return;
  // EndDialog only marks the modal loop to end, so the timer is stopped first and does not ask
  // again meanwhile.
  KillTimer(kStillAskedTimer);
  EndDialog(static_cast<int>(kQuestionWithdrawn));
}

void CAudioChatRequestDialog::OnAnswer() { EndDialog(IDC_CALL_ANSWER); }

void CAudioChatRequestDialog::OnDeny() { EndDialog(IDC_CALL_DENY); }

CVideoCallRequestDialog::CVideoCallRequestDialog(CWnd* parent)
    : CAudioChatRequestDialog(IDD_VIDEO_CALL_REQUEST, parent) {}
