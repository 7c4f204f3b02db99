/*
 * Works out which hosts and ports the services are reached at. ReadDeployment starts from the
 * built-in values and lets the lookup replace them one by one, keeping the built-in one where a
 * text is missing or unusable. FillServiceDefaults then copies the outcome into the settings.
 */
#include "ServiceDeployment.h"

namespace orvo::app {

namespace {

constexpr int kHostNameMax = 253;
constexpr std::int32_t kPortMax = 65535;

bool IsHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

}  // namespace

// isPort tells which of the two member pointers is set; the other is null and must not be
// followed, so flag and pointer have to agree in each row.
const DeploymentValue kDeploymentValues[kDeploymentValueCount] = {
    {"ConferenceHost", false, &ServiceDeployment::conferenceHost, nullptr},
    {"ConferencePort", true, nullptr, &ServiceDeployment::conferencePort},
    {"WebServiceHost", false, &ServiceDeployment::webServiceHost, nullptr},
    {"WebServicePort", true, nullptr, &ServiceDeployment::webServicePort},
    {"RendezvousHost", false, &ServiceDeployment::rendezvousHost, nullptr},
    {"RendezvousPort", true, nullptr, &ServiceDeployment::rendezvousPort},
};

ServiceDeployment BuiltInDeployment() {
  ServiceDeployment d;
  d.conferenceHost = net::kDefaultConferenceHost;
  d.conferencePort = net::kDefaultServicePort;
  d.webServiceHost = net::kDefaultWebServiceHost;
  d.webServicePort = net::kDefaultServicePort;
  d.rendezvousHost = net::kDefaultWebServiceHost;
  d.rendezvousPort = net::kDefaultRendezvousPort;
  return d;
}

bool IsPlainHostName(const CString& host) {
  if (host.IsEmpty() || host.GetLength() > kHostNameMax) return false;
  for (int i = 0; i < host.GetLength(); ++i) {
    if (!IsHostCharacter(host[i])) return false;
  }
  return true;
}

bool ParsePort(const CString& text, std::int32_t& port) {
  // Five digits make at most 99999, so the sum below cannot overflow; "70000" gets through here
  // and fails the range check.
  if (text.IsEmpty() || text.GetLength() > 5) return false;
  std::int32_t value = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  if (value < 1 || value > kPortMax) return false;
  port = value;
  return true;
}

ServiceDeployment ReadDeployment(const DeploymentLookup& lookup) {
  ServiceDeployment d = BuiltInDeployment();
  bool rendezvousHostNamed = false;
  for (const DeploymentValue& v : kDeploymentValues) {
    std::optional<CString> text = lookup(v.name);
    if (!text) continue;
    if (v.isPort) {
      // The result can be ignored because ParsePort leaves the port untouched when it refuses the
      // text.
      ParsePort(*text, d.*(v.port));
    } else if (IsPlainHostName(*text)) {
      d.*(v.host) = *text;
      // Set only for an accepted name: a malformed rendezvous host counts as not named and follows
      // the web-service host, even one that was itself replaced.
      if (v.host == &ServiceDeployment::rendezvousHost) rendezvousHostNamed = true;
    }
  }
  // The rendezvous server lives on the web-service host unless named.
  if (!rendezvousHostNamed) d.rendezvousHost = d.webServiceHost;
  return d;
}

void FillServiceDefaults(net::ServerSettings& settings, const ServiceDeployment& deployment) {
  // Comes first, so that the six values below have the last word.
  settings.SetDefaults();
  settings.conferenceHost = deployment.conferenceHost;
  settings.conferencePort = deployment.conferencePort;
  settings.webServiceHost = deployment.webServiceHost;
  settings.webServicePort = deployment.webServicePort;
  settings.rendezvousHost = deployment.rendezvousHost;
  settings.rendezvousPort = deployment.rendezvousPort;
}

}  // namespace orvo::app
