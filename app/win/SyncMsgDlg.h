// The notice shown while the Hosted Folder is uploaded: a modeless dialog
// that its owner creates once and then shows or hides.
//
// Escape and the close box only hide it, so that the owner's later shows
// still find the window.
//
// Classes in this file: CSyncMsgDlg.
#ifndef ORVO_APP_SYNCMSGDLG_H
#define ORVO_APP_SYNCMSGDLG_H

#include <afxwin.h>

class CSyncMsgDlg : public CDialog {
 public:
  explicit CSyncMsgDlg(CWnd* parent = nullptr);

  // Creates the (hidden) window from its template.
  BOOL CreateModeless();

 protected:
  void OnCancel() override;
};

#endif  // ORVO_APP_SYNCMSGDLG_H
