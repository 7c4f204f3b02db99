/*
 * Adds the voice part to the caller's window. The chat manager's reports arrive on the hub's
 * threads and are posted as voice messages, which the map hands to the handlers inherited from
 * CCallerDialog. The base in turn calls SendRequest and HangUpCall when its flow asks for them.
 */
#include "AudioChatDialog.h"

#include "CallMessages.h"
#include "CallResources.h"
#include "TopMost.h"

IMPLEMENT_DYNAMIC(CAudioChatDialog, CCallerDialog)

BEGIN_MESSAGE_MAP(CAudioChatDialog, CCallerDialog)
ON_MESSAGE(kVoiceCallAcceptedMessage, CAudioChatDialog::OnAccepted)
ON_MESSAGE(kVoiceCallDeniedMessage, CAudioChatDialog::OnDenied)
ON_MESSAGE(kVoiceCallBusyMessage, CAudioChatDialog::OnBusy)
ON_MESSAGE(kVoiceCallEndedMessage, CAudioChatDialog::OnDisconnected)
END_MESSAGE_MAP()

CAudioChatDialog::CAudioChatDialog(CWnd* parent)
    : CCallerDialog(IDD_AUDIO_CHAT, orvo::app::CallerFlow::Kind::kVoice, parent) {
  hub_.VoiceCalls().SetEventSink(this);
}

CAudioChatDialog::~CAudioChatDialog() {
  // The base destructor stops the hub too, but by then this class's part, the event sink, is gone.
  // The hub therefore stops here first, and the sink is taken out once its threads have ended.
  hub_.Stop();
  hub_.VoiceCalls().SetEventSink(nullptr);
}

BOOL CAudioChatDialog::OnInitDialog() {
  const BOOL result = CCallerDialog::OnInitDialog();
  MakeTopMost(*this);
  return result;
}

void CAudioChatDialog::OnChatAccepted() { poster_.Post(kVoiceCallAcceptedMessage); }
void CAudioChatDialog::OnChatDenied() { poster_.Post(kVoiceCallDeniedMessage); }
void CAudioChatDialog::OnChatBusy() { poster_.Post(kVoiceCallBusyMessage); }
void CAudioChatDialog::OnChatDisconnected() { poster_.Post(kVoiceCallEndedMessage); }

// Message 70 with the text as its whole body.
bool CAudioChatDialog::SendRequest() { return hub_.Calls().RequestVoiceCall(callText_); }

// Sends the hang-up (72) when a chat runs; its sound stops.
void CAudioChatDialog::HangUpCall() { hub_.VoiceCalls().HangUp(); }
