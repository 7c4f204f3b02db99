// The Shared Folders page: the public shared folder, the protected shared
// folder with its user name and password, and the Hosted Folder ("Web
// Folder") that can be uploaded to the web service.
//
// Classes in this file: SharedFoldersTab.
#ifndef ORVO_APP_SHAREDFOLDERSTAB_H
#define ORVO_APP_SHAREDFOLDERSTAB_H

#include "ExtGroupBox.h"
#include "ExtLabel.h"
#include "FolderTab.h"

class SharedFoldersTab : public FolderTab {
 public:
  explicit SharedFoldersTab(CWnd* parent = nullptr);

  // Uploads the Hosted Folder; unsaved changes are applied first or, when
  // the user declines, reverted (and nothing is uploaded).
  void Synchronise();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnBrowsePublic();
  afx_msg void OnBrowseProtected();
  afx_msg void OnBrowseHosted();
  afx_msg void OnSynchronise();
  DECLARE_MESSAGE_MAP()

 private:
  CExtLabel labels_[5];
  CExtGroupBox publicFrame_;
  CExtGroupBox protectedFrame_;
  CExtGroupBox hostedFrame_;
  CExtButton browsePublic_;
  CExtButton browseProtected_;
  CExtButton browseHosted_;
  CExtButton synchronise_;
};

#endif  // ORVO_APP_SHAREDFOLDERSTAB_H
