// The web addresses the main window opens or shows: the account pages of
// the web service, the user's own site on it and the information page of
// the Home page's browser.
//
// The user name comes from the settings file, which anyone who can write
// the program's folder may edit; it goes into the address as one percent-
// encoded path segment, so that it can neither leave the service's host
// (a "/", "@" or "?" of its own) nor hand the shell a command line.
//
// Functions in this file: PercentEncodeSegment, ManageAccountUrl,
// ForgotPasswordUrl, UserSiteUrl, InformationPageUrl.
#ifndef ORVO_APP_ACCOUNTURLS_H
#define ORVO_APP_ACCOUNTURLS_H

#include "ServerSettings.h"

#include <afx.h>

#include <cstdint>

namespace orvo::app {

// Every byte but the unreserved ones (letters, digits, '-', '.', '_', '~')
// as %XX with upper-case hex digits.
CString PercentEncodeSegment(const CString& text);

// The service's authority ("host" or "host:port"), as the hub's own web
// server builds it for its redirects.
using net::ServiceAuthority;

// "http://<authority>/account/"
CString ManageAccountUrl(const CString& authority);
// "http://<authority>/account/faces/forgot.jsp"
CString ForgotPasswordUrl(const CString& authority);
// "http://<authority>/<user>", the user name encoded; a bare slash without
// a user name.
CString UserSiteUrl(const CString& authority, const CString& userName);
// The page shown inside the program, on the service's web host like the
// others: "http://<authority>/root/client/info.jsp".
CString InformationPageUrl(const CString& authority);

}  // namespace orvo::app

#endif  // ORVO_APP_ACCOUNTURLS_H
