// The service's endpoints of this installation: the build's defaults with
// the values named under HKEY_CURRENT_USER\Software\Orvo5 over them
// (ConferenceHost, ConferencePort, WebServiceHost, WebServicePort,
// RendezvousHost, RendezvousPort; text, or a number for a port).
//
// Functions in this file: InstalledDeployment.
#ifndef ORVO_APP_INSTALLEDDEPLOYMENT_H
#define ORVO_APP_INSTALLEDDEPLOYMENT_H

#include "ServiceDeployment.h"

orvo::app::ServiceDeployment InstalledDeployment();

#endif  // ORVO_APP_INSTALLEDDEPLOYMENT_H
