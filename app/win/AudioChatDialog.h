// The caller's window of a voice call, run by a hand-over process for
// "peer:/_AUDIO_/text": after the user's Call it reaches the peer, sends
// the call request with the text (message 70), shows the call's state and
// ends the process when the call ends. The voice chat manager starts the
// call's sound itself when the peer answers.
//
// Classes in this file: CAudioChatDialog.
#ifndef ORVO_APP_AUDIOCHATDIALOG_H
#define ORVO_APP_AUDIOCHATDIALOG_H

#include "CallerDialog.h"  // first: Winsock 2 before <windows.h>

class CAudioChatDialog : public CCallerDialog, public orvo::media::CallBackAudioChat {
  DECLARE_DYNAMIC(CAudioChatDialog)

 public:
  explicit CAudioChatDialog(CWnd* parent = nullptr);
  ~CAudioChatDialog() override;

  // The chat manager's reports, on the hub's threads: posted. A hand-over
  // process never takes calls, so a request to it is ignored.
  void OnChatRequest(const orvo::net::PeerRecord&, const CString&) override {}
  void OnChatAccepted() override;
  void OnChatDenied() override;
  void OnChatBusy() override;
  void OnChatDisconnected() override;

 protected:
  // The voice call's window stays above the others.
  BOOL OnInitDialog() override;
  bool SendRequest() override;
  void HangUpCall() override;
  DECLARE_MESSAGE_MAP()
};

#endif  // ORVO_APP_AUDIOCHATDIALOG_H
