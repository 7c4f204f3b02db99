// The window of a hand-over process that fetches one file from one peer:
// asks where to save it (Save As), reaches the peer through the rendezvous
// server, asks it for the file (message 101) and shows the file arriving.
// It ends its process by posting WM_QUIT with the exit code of its end.
//
// Everything the hub reports reaches the window as a posted message, so
// all of the window's work runs on the GUI thread; what the window shows
// and how each notice ends it is DownloadProgress.
//
// Classes in this file: CDownloadDialog.
#ifndef ORVO_APP_DOWNLOADDIALOG_H
#define ORVO_APP_DOWNLOADDIALOG_H

#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "Communicator.h"
#include "DownloadProgress.h"
#include "ProgressCoalescer.h"
#include "WindowPoster.h"

#include <afxcmn.h>
#include <afxwin.h>

// The plain framework dialog; the library's themed dialog can take its
// place here.
using CDownloadDialogBase = CDialog;

class CDownloadDialog : public CDownloadDialogBase {
  DECLARE_DYNAMIC(CDownloadDialog)

 public:
  explicit CDownloadDialog(CWnd* parent = nullptr);
  ~CDownloadDialog() override;

  // The starter sets both before the window is created.
  void SetPeer(const CString& peer) { peer_ = peer; }
  void SetPath(const CString& path) { path_ = path; }
  // Creates the window modeless from its template.
  BOOL CreateModeless();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnCancel() override;

  afx_msg void OnDestroy();
  afx_msg LRESULT OnDownloadStarted(WPARAM size, LPARAM);
  afx_msg LRESULT OnDownloadComplete(WPARAM, LPARAM);
  afx_msg LRESULT OnTransferError(WPARAM reason, LPARAM);
  afx_msg LRESULT OnDownloadProgress(WPARAM, LPARAM);
  afx_msg LRESULT OnPeerReached(WPARAM, LPARAM);
  afx_msg LRESULT OnRendezvousFailed(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void StartDownload();
  void ShowProgress();
  // Shows the end's box and posts WM_QUIT with its exit code.
  void Finish(const orvo::app::HandOverEnd& end);
  void Finish(const std::optional<orvo::app::HandOverEnd>& end);

  // What the hub's threads post to the window through; declared before the
  // hub, which holds it as its rendezvous call-back.
  WindowPoster poster_;
  orvo::net::Communicator hub_;
  CProgressCtrl progress_;
  CStatic counter_;
  CStatic status_;
  orvo::app::DownloadProgress state_;
  orvo::app::ProgressCoalescer progressNotices_;
  CString peer_;
  CString path_;
};

#endif  // ORVO_APP_DOWNLOADDIALOG_H
