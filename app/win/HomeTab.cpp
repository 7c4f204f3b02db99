/*
 * Builds the Home page and keeps its status line, button and link in step with the service state.
 * On start-up it tries to put a browser control in place of a label, and falls back to text in
 * that label when it cannot. SetServiceState is the one place where the state is stored and drawn;
 * a click on the button only asks the controller to start or stop, chosen from the stored state.
 * The user's address is built from the settings file and built again when a state's look asks for
 * it.
 */
#include "HomeTab.h"

#include "AccountUrls.h"
#include "AppTexts.h"
#include "HostConfig.h"
#include "InstalledDeployment.h"
#include "MainControllerIF.h"
#include "resource.h"

#include <afxdisp.h>
#include <afxocc.h>

using namespace orvo::app;

namespace {

// {8856F961-340A-11D0-A96B-00C04FD705A2}: the system web browser control.
const CLSID kWebBrowserClsid = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
// The browser's Navigate method.
constexpr DISPID kNavigateDispatchId = 104;
// {25336920-03F9-11CF-8FD0-00AA00686F13}: the HTML document, which the
// browser control makes to draw a page.
const CLSID kHtmlDocumentClsid = {0x25336920, 0x03F9, 0x11CF, {0x8F, 0xD0, 0x00, 0xAA, 0x00, 0x68, 0x6F, 0x13}};

}  // namespace

// Tests by making a document object in this process and releasing it at once, so COM must already
// be initialised on the calling thread.
bool CExplorer_desc::HasHtmlEngine() {
  IUnknown* document = nullptr;
  if (FAILED(::CoCreateInstance(kHtmlDocumentClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                reinterpret_cast<void**>(&document))) ||
      document == nullptr)
    return false;
  document->Release();
  return true;
}

bool CExplorer_desc::CreateInPlaceOf(CWnd* parent, CWnd& placeholder) {
  CRect place;
  // GetWindowRect gives screen coordinates, but a child window is placed in its parent's client
  // coordinates.
  placeholder.GetWindowRect(&place);
  parent->ScreenToClient(&place);
  const UINT id = static_cast<UINT>(placeholder.GetDlgCtrlID());
  // The placeholder is destroyed only after the control exists, so on failure its label is still
  // there to show the reason.
  if (!CreateControl(kWebBrowserClsid, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, place, parent, id)) return false;
  // The control takes the placeholder's id and place in the tab order.
  placeholder.DestroyWindow();
  return true;
}

bool CExplorer_desc::Navigate(const CString& url) {
  // One type code for each argument passed below: the address and four variants. InvokeHelper
  // reads its variable arguments by this list, so the two must match in number and order.
  static const BYTE kParams[] = VTS_BSTR VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT;
  VARIANT empty[4];
  for (VARIANT& v : empty) ::VariantInit(&v);
  // Errors of the control come as framework exceptions; none may leave
  // here into the window procedure.
  try {
    InvokeHelper(kNavigateDispatchId, DISPATCH_METHOD, VT_EMPTY, nullptr, kParams, static_cast<LPCTSTR>(url),
                 &empty[0], &empty[1], &empty[2], &empty[3]);
  } catch (CException* e) {
    // Framework exceptions caught by pointer are freed with Delete, which knows whether the object
    // was allocated on the heap.
    e->Delete();
    return false;
  }
  return true;
}

BEGIN_MESSAGE_MAP(CHomeTab, CPageBase)
ON_BN_CLICKED(IDC_HOME_LOGIN, CHomeTab::OnLoginButton)
END_MESSAGE_MAP()

CHomeTab::CHomeTab(CWnd* parent) : CPageBase(IDD_HOME, parent) {}

void CHomeTab::DoDataExchange(CDataExchange* pDX) {
  CPageBase::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_HOME_STATUS, status_);
  DDX_Control(pDX, IDC_HOME_FRAME, frame_);
  DDX_Control(pDX, IDC_HOME_LINK, link_);
  DDX_Control(pDX, IDC_HOME_LOGIN, loginButton_);
  DDX_Control(pDX, IDC_HOME_INFO_LABEL, infoLabel_);
  DDX_Control(pDX, IDC_HOME_ADDRESS_LABEL, addressLabel_);
  DDX_Control(pDX, IDC_HOME_BROWSER, browserPlaceholder_);
}

BOOL CHomeTab::OnInitDialog() {
  CPageBase::OnInitDialog();
  frame_.SetStyle(CExtGroupBox::kStyleRounded);
  ShowInformationPage();
  BuildWebAddress();
  // Sets the state to not running whatever it was before, so a state set earlier than the window's
  // creation does not last.
  SetServiceState(ServiceState::kNotRunning);
  return TRUE;
}

void CHomeTab::ShowInformationPage() {
  const ServiceDeployment deployment = InstalledDeployment();
  // Stored before the checks, because both fallback texts end with this address and
  // InformationAddress() returns it even when no browser was made.
  informationAddress_ = InformationPageUrl(ServiceAuthority(deployment.webServiceHost, deployment.webServicePort));
  // Checked before the control is made, since the control can be created without the engine and
  // would then stay blank with no error.
  if (!CExplorer_desc::HasHtmlEngine()) {
    browserPlaceholder_.SetWindowText(kNoHtmlEngineText + informationAddress_);
    return;
  }
  if (!browser_.CreateInPlaceOf(this, browserPlaceholder_)) {
    browserPlaceholder_.SetWindowText(kNoBrowserControlText + informationAddress_);
    return;
  }
  browser_.Navigate(informationAddress_);
}

// Reads the settings file afresh on each call, so a changed user name shows up at the next
// rebuild. The link's text, target and tooltip are set together to keep what is shown and what is
// opened the same.
void CHomeTab::BuildWebAddress() {
  HostConfig config;
  config.Load();
  const ServiceDeployment deployment = InstalledDeployment();
  address_ = UserSiteUrl(ServiceAuthority(deployment.webServiceHost, deployment.webServicePort), config.username);
  link_.SetWindowText(address_);
  link_.m_strURL = address_;
  link_.SetTooltipText(address_);
}

void CHomeTab::SetServiceState(ServiceState state) {
  state_ = state;
  const HomeLook look = HomeLookOf(state);
  status_.SetWindowText(look.status);
  // A look without a button text keeps the caption of the state before.
  if (look.button != nullptr) loginButton_.SetWindowText(look.button);
  loginButton_.EnableWindow(look.buttonEnabled ? TRUE : FALSE);
  if (look.rebuildAddress) BuildWebAddress();
}

void CHomeTab::OnLoginButton() {
  if (controller_ == nullptr) return;
  // state_ is not changed here; the page follows when SetServiceState is called with the new
  // state.
  if (HomeButtonStops(state_))
    controller_->Stop();
  else
    controller_->Start();
}
