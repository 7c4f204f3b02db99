// The window of a hand-over process that sends files chosen by the user
// into one peer's incoming folder: checks the sender's own account with the
// web service, reaches the peer through the rendezvous server, proves the
// receiver's upload account to the peer (message 104), lets the user choose
// the files and sends them one after another, showing the file under way
// and the whole batch. It ends its process by posting WM_QUIT with the exit
// code of its end.
//
// The check of the sender's account waits for the web service only up to a
// bound: a service that does not answer ends the window with a box that
// says so. The wait for the peer's answer to the upload account runs on a
// worker of the window, which posts the answer: the window stays
// responsive and Cancel ends the wait. Everything the hub reports reaches
// the window as a posted message; what the window shows and how each
// notice ends it is SendFilesBatch.
//
// Classes in this file: SendFilesDialog.
#ifndef ORVO_APP_SENDFILESDIALOG_H
#define ORVO_APP_SENDFILESDIALOG_H

#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "Communicator.h"
#include "JobPool.h"
#include "ProgressCoalescer.h"
#include "SendFilesBatch.h"
#include "WindowPoster.h"

#include <afxcmn.h>
#include <afxwin.h>

#include <atomic>

class SendFilesDialog : public CDialog {
  DECLARE_DYNAMIC(SendFilesDialog)

 public:
  explicit SendFilesDialog(CWnd* parent = nullptr);
  ~SendFilesDialog() override;

  // The starter sets these before the window is created: the receiving
  // peer, the sender's own account (its user name also names the sender's
  // folder at the receiver), and the receiver's upload account.
  void SetPeer(const CString& peer) { peer_ = peer; }
  void SetAccount(const CString& userName, const CString& password);
  void SetUploadAccount(const CString& account, const CString& password);
  // How long the check of the sender's account waits for the service
  // (net::kServiceAnswerWaitMs unless set; tests shorten it).
  void UseServiceAnswerWait(std::uint32_t ms) { hub_.SetServiceAnswerWait(ms); }
  // Creates the window modeless from its template.
  BOOL CreateModeless();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnCancel() override;

  afx_msg void OnDestroy();
  afx_msg LRESULT OnFileStarted(WPARAM size, LPARAM path);
  afx_msg LRESULT OnFileFinished(WPARAM sent, LPARAM);
  afx_msg LRESULT OnSendFailed(WPARAM reason, LPARAM);
  afx_msg LRESULT OnSendProgress(WPARAM, LPARAM);
  afx_msg LRESULT OnPeerReached(WPARAM, LPARAM);
  afx_msg LRESULT OnRendezvousFailed(WPARAM, LPARAM);
  afx_msg LRESULT OnFolderLoginAnswered(WPARAM accepted, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void Start();
  // Shows the chooser and starts the batch with the chosen files.
  void ChooseAndSend();
  // Adds the chooser's files to the batch; false when the window ended.
  bool AddChosenFiles(const class CUploadFileDialog& chooser);
  void SendFile(const orvo::app::UploadFile& file);
  void ShowProgress();
  void Finish(const std::optional<orvo::app::HandOverEnd>& end);
  void DropQueuedFileNotices();

  // What the hub's threads and the worker post to the window through;
  // declared before the hub, which holds it as its rendezvous call-back.
  WindowPoster poster_;
  orvo::net::Communicator hub_;
  CProgressCtrl currentBar_;
  CProgressCtrl overallBar_;
  CStatic currentName_;
  CStatic currentCounter_;
  CStatic overallCounter_;
  orvo::app::SendFilesBatch batch_;
  orvo::app::ProgressCoalescer progressNotices_;
  CString peer_;
  CString userName_;
  CString password_;
  CString uploadAccount_;
  CString uploadPassword_;
  // Ends the wait for the peer's answer when the window ends.
  std::atomic<bool> abandonFolderLogin_{false};
  // Declared after the hub: its worker ends before the hub goes.
  orvo::net::JobPool folderLogin_{1};
};

#endif  // ORVO_APP_SENDFILESDIALOG_H
