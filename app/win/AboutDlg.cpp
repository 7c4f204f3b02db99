/*
 * Ties the About box's controls to their members and gives the link its address when the box
 * opens. The address comes from the installation's web host and port, so it follows the
 * deployment.
 */
#include "AboutDlg.h"

#include "InstalledDeployment.h"
#include "ServerSettings.h"
#include "resource.h"

CAboutDlg::CAboutDlg(CWnd* parent) : CExtNCW<CExtResizableDialog>(IDD_ABOUTBOX, parent) {}

void CAboutDlg::DoDataExchange(CDataExchange* pDX) {
  CExtNCW<CExtResizableDialog>::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ABOUT_ICON, icon_);
  DDX_Control(pDX, IDC_ABOUT_VERSION, version_);
  DDX_Control(pDX, IDC_ABOUT_COPYRIGHT, copyright_);
  DDX_Control(pDX, IDOK, ok_);
  DDX_Control(pDX, IDC_ABOUT_LINK, link_);
}

BOOL CAboutDlg::OnInitDialog() {
  CExtNCW<CExtResizableDialog>::OnInitDialog();
  // Done after the base call, which runs DoDataExchange and so ties link_ to its control.
  const orvo::app::ServiceDeployment deployment = InstalledDeployment();
  link_.m_strURL = orvo::net::ServiceAddress(deployment.webServiceHost, deployment.webServicePort);
  link_.SetTooltipText(link_.m_strURL);
  return TRUE;
}
