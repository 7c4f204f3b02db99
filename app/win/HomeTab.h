// The Home page: whether the service runs, one Login/Logout button, the
// user's public web address as a link, and the service's information page
// in an embedded web browser.
//
// The browser is made at run time through the OLE control container in
// the place of the template's control. Where the page cannot be shown (no
// browser control, or one without the HTML engine that draws pages, as
// under a Wine without its Gecko), the panel says so in words with the
// page's address, and the page works without it.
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
  // Whether this system has the HTML engine with which the control draws
  // pages: without it the control shows an empty white box.
  static bool HasHtmlEngine();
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
  // The information page's address.
  CString InformationAddress() const { return informationAddress_; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnLoginButton();
  DECLARE_MESSAGE_MAP()

 private:
  void BuildWebAddress();
  // Shows the information page in a browser control, or says in the
  // placeholder's place why it cannot.
  void ShowInformationPage();

  CExplorer_desc browser_;
  CExtLabel status_;
  CExtGroupBox frame_;
  CExtHyperLinkButton link_;
  CString address_;
  CString informationAddress_;
  CExtButton loginButton_;
  CExtLabel infoLabel_;
  CExtLabel addressLabel_;
  CExtLabel browserPlaceholder_;
  orvo::app::ServiceState state_ = orvo::app::ServiceState::kNotRunning;
  MainControllerIF* controller_ = nullptr;
};

#endif  // ORVO_APP_HOMETAB_H
