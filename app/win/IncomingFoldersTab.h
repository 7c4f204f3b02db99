// The Incoming Folder page: the folder where peers may upload, with the
// user name and password that guard it.
//
// Classes in this file: IncomingFoldersTab.
#ifndef ORVO_APP_INCOMINGFOLDERSTAB_H
#define ORVO_APP_INCOMINGFOLDERSTAB_H

#include "ExtGroupBox.h"
#include "ExtLabel.h"
#include "FolderTab.h"

class IncomingFoldersTab : public FolderTab {
 public:
  explicit IncomingFoldersTab(CWnd* parent = nullptr);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnBrowse();
  DECLARE_MESSAGE_MAP()

 private:
  CExtLabel labels_[3];
  CExtGroupBox frame_;
  CExtButton browse_;
};

#endif  // ORVO_APP_INCOMINGFOLDERSTAB_H
