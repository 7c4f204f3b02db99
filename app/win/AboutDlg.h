// "About Orvo5 Communicator": the program's icon, version and copyright,
// and a link to the maker's web site (the installation's web host).
//
// Classes in this file: CAboutDlg.
#ifndef ORVO_APP_ABOUTDLG_H
#define ORVO_APP_ABOUTDLG_H

#include "ExtButton.h"
#include "ExtHyperLinkButton.h"
#include "ExtLabel.h"
#include "ExtNCW.h"
#include "ExtResizableDialog.h"

class CAboutDlg : public CExtNCW<CExtResizableDialog> {
 public:
  explicit CAboutDlg(CWnd* parent = nullptr);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

 private:
  CExtLabel icon_;
  CExtLabel version_;
  CExtLabel copyright_;
  CExtButton ok_;
  CExtHyperLinkButton link_;
};

#endif  // ORVO_APP_ABOUTDLG_H
