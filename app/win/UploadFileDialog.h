// The file chooser of the send-files window: an "Open" dialog whose OK
// button reads "Send".
//
// Classes in this file: CUploadFileDialog.
#ifndef ORVO_APP_UPLOADFILEDIALOG_H
#define ORVO_APP_UPLOADFILEDIALOG_H

#include <afxdlgs.h>

class CUploadFileDialog : public CFileDialog {
 public:
  // The file dialog's own arguments, passed on unchanged.
  CUploadFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                    LPCTSTR lpszFilter, CWnd* pParentWnd);

 protected:
  BOOL OnInitDialog() override;
};

#endif  // ORVO_APP_UPLOADFILEDIALOG_H
