// The Home page: whether the service runs, one Login/Logout button, the
// user's public web address as a link, and the service's information page
// in an embedded web browser.
//
// The browser is made at run time through the OLE control container in
// the place of the template's control; where no browser control can be
// made (a system without one), the template's text stays in its place and
// the page works without it.
//
// Classes in this file: CExplorer_desc, CHomeTab.
#ifndef ORVO_APP_HOMETAB_H
#define ORVO_APP_HOMETAB_H

#include "ExtButton.h"
#include "ExtGroupBox.h"
#include "ExtHyperLinkButton.h"
#include "ExtLabel.h"
#include "PageBase.h"
#include "ServiceStatus.h"

// The system web browser control in a window of its own.
class CExplorer_desc : public CWnd {
 public:
  // Makes the control over the place of `placeholder` (a child of
  // `parent`) with its id; false, and nothing changed, when it cannot.
  bool CreateInPlaceOf(CWnd* parent, CWnd& placeholder);
  // Shows the page at `url`; false when the control refused.
  bool Navigate(const CString& url);
};

class CHomeTab : public CPageBase {
 public:
  explicit CHomeTab(CWnd* parent = nullptr);

  void SetController(MainControllerIF* controller) { controller_ = controller; }
  void SetServiceState(orvo::app::ServiceState state);
  orvo::app::ServiceState GetServiceState() const { return state_; }
  // Whether the browser control could be made.
  bool HasBrowser() const { return browser_.GetSafeHwnd() != nullptr; }
  CString WebAddress() const { return address_; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnLoginButton();
  DECLARE_MESSAGE_MAP()

 private:
  void BuildWebAddress();

  CExplorer_desc browser_;
  CExtLabel status_;
  CExtGroupBox frame_;
  CExtHyperLinkButton link_;
  CString address_;
  CExtButton loginButton_;
  CExtLabel infoLabel_;
  CExtLabel addressLabel_;
  CExtLabel browserPlaceholder_;
  orvo::app::ServiceState state_ = orvo::app::ServiceState::kNotRunning;
  MainControllerIF* controller_ = nullptr;
};

#endif  // ORVO_APP_HOMETAB_H
