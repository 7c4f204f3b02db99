// Where this installation finds the maker's service: the conference (push)
// server, the web server and the rendezvous server.
//
// The host names and ports are deployment values, not program logic: the
// build supplies defaults, and the installation may name others as values
// under the program's registry key (HKEY_CURRENT_USER\Software\Orvo5), so
// that a test or a developer points the real program at a local stand-in of
// the service without another build.
//
// Classes in this file: ServiceDeployment, DeploymentValue. Functions:
// BuiltInDeployment, ReadDeployment, FillServiceDefaults, CopyServerSettings.
#ifndef ORVO_APP_SERVICEDEPLOYMENT_H
#define ORVO_APP_SERVICEDEPLOYMENT_H

#include "ServerSettings.h"

#include <afx.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace orvo::app {

struct ServiceDeployment {
  CString conferenceHost;
  std::int32_t conferencePort = 0;
  CString webServiceHost;
  std::int32_t webServicePort = 0;
  CString rendezvousHost;  // the web-service host unless named
  std::int32_t rendezvousPort = 0;
};

// One value the installation may set: its registry value name, whether it
// is a port, and the field it sets.
struct DeploymentValue {
  const char* name;
  bool isPort;
  CString ServiceDeployment::*host;
  std::int32_t ServiceDeployment::*port;
};
constexpr int kDeploymentValueCount = 6;
extern const DeploymentValue kDeploymentValues[kDeploymentValueCount];

// The build's defaults: the service's own host names, ports 80, 80, 4445.
ServiceDeployment BuiltInDeployment();

// The installation's value of a name, when it has one (a port may come as
// decimal text).
using DeploymentLookup = std::function<std::optional<CString>(const char* name)>;

// The built-in defaults with the installation's values over them. A value
// that is not a plain host name (letters, digits, '.', '-') or a port from
// 1 to 65535 is ignored.
ServiceDeployment ReadDeployment(const DeploymentLookup& lookup);

bool IsPlainHostName(const CString& host);
bool ParsePort(const CString& text, std::int32_t& port);

// A hand-over window's record: the service's defaults (flag, default
// account) with this deployment's endpoints.
void FillServiceDefaults(net::ServerSettings& settings, const ServiceDeployment& deployment);

// The six endpoint fields into a hub, in the order the hand-over windows
// give them: rendezvous host and port, web-service host and port,
// conference host and port. The flag and the account stay out: these hubs
// never log in.
template <class Hub>
void CopyServerSettings(const net::ServerSettings& settings, Hub& hub) {
  hub.SetRendezvousHost(settings.rendezvousHost);
  hub.SetRendezvousPort(settings.rendezvousPort);
  hub.SetWebServiceHost(settings.webServiceHost);
  hub.SetWebServicePort(settings.webServicePort);
  hub.SetConferenceHost(settings.conferenceHost);
  hub.SetConferencePort(settings.conferencePort);
}

}  // namespace orvo::app

#endif  // ORVO_APP_SERVICEDEPLOYMENT_H
