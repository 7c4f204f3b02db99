// What the caller's windows of a voice and of a video call share: the
// question "Call <peer>?" before anything is sent, the rendezvous with the
// peer through the hand-over's own hub, the status line, and the steps of
// CallerFlow carried out on the window's thread. The hub's threads only
// post to the window.
//
// A subclass sends the request and does what its kind of call does with
// the hub when it is accepted, hung up or ended.
//
// Classes in this file: CCallerDialog.
#ifndef ORVO_APP_CALLERDIALOG_H
#define ORVO_APP_CALLERDIALOG_H

#include "CallingHub.h"  // first: Winsock 2 before <windows.h>

#include "CallerFlow.h"
#include "ExtButton.h"
#include "ExtLabel.h"
#include "ExtNCW.h"
#include "ExtResizableDialog.h"
#include "MediaMessageWindow.h"
#include "WindowPoster.h"

class CCallerDialog : public CExtNCW<CExtResizableDialog> {
  DECLARE_DYNAMIC(CCallerDialog)

 public:
  CCallerDialog(UINT templateId, orvo::app::CallerFlow::Kind kind, CWnd* parent);
  ~CCallerDialog() override;

  // The starter sets them before the window is created.
  void SetPeer(const CString& peer) { peer_ = peer; }
  void SetCallText(const CString& text) { callText_ = text; }
  // Creates the window modeless from its template.
  BOOL CreateModeless();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // The kind's own parts.
  virtual void LayOutForDialing() {}
  virtual void PrepareDial() {}
  virtual bool SendRequest() = 0;
  virtual void StartCallMedia() {}
  virtual void HangUpCall() = 0;
  virtual void StopMedia() {}

  void Handle(orvo::app::CallerFlow::Event event);

  afx_msg void OnDestroy();
  afx_msg void OnConfirm();
  afx_msg void OnHangUp();
  afx_msg LRESULT OnPeerReached(WPARAM, LPARAM);
  afx_msg LRESULT OnRendezvousFailed(WPARAM, LPARAM);
  afx_msg LRESULT OnAccepted(WPARAM, LPARAM);
  afx_msg LRESULT OnDenied(WPARAM, LPARAM);
  afx_msg LRESULT OnBusy(WPARAM, LPARAM);
  afx_msg LRESULT OnDisconnected(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  // What the hub's threads post to the window through (the call managers'
  // reports too); declared before the hub, which holds it as its rendezvous
  // call-back.
  WindowPoster poster_;
  orvo::media::CallingHub hub_;
  // Shows the call's media messages (a sound card that cannot be opened)
  // from this window's message loop, never where the call's locks are held.
  orvo::media::MediaMessageWindow mediaMessages_;
  CExtLabel peerLabel_;
  CExtLabel status_;
  CExtLabel statusCaption_;
  CExtLabel toCaption_;
  CExtLabel icon_;
  CExtButton hangUp_;
  CExtButton confirm_;
  CExtButton cancel_;
  CString peer_;
  CString callText_;

 private:
  void Dial();
  // Call and Cancel side by side, centred where "Hang Up" is.
  void PlaceQuestionButtons();

  UINT templateId_;
  orvo::app::CallerFlow flow_;
};

#endif  // ORVO_APP_CALLERDIALOG_H
