/*
 * Fills a settings record with the default endpoints and account, and builds the web addresses,
 * leaving out a port that adds nothing.
 */
#include "ServerSettings.h"

namespace orvo::net {

void FillServerSettingsDefaults(ServerSettings& settings) {
  settings.flag = 1;
  settings.conferenceHost = kDefaultConferenceHost;
  settings.conferencePort = kDefaultServicePort;
  settings.webServiceHost = kDefaultWebServiceHost;
  settings.webServicePort = kDefaultServicePort;
  settings.rendezvousHost = kDefaultWebServiceHost;
  settings.rendezvousPort = kDefaultRendezvousPort;
  settings.userName = kDefaultServiceUser;
  settings.password = kDefaultServicePassword;
}

void ServerSettings::SetDefaults() { FillServerSettingsDefaults(*this); }

CString ServiceAuthority(const CString& host, std::int32_t port) {
  // A port of 0 or below counts as not set: "h" with 0 stays "h", while "h" with 8080 becomes
  // "h:8080".
  if (port == kDefaultServicePort || port <= 0) return host;
  CString authority;
  authority.Format("%s:%d", static_cast<const char*>(host), static_cast<int>(port));
  return authority;
}

CString ServiceAddress(const CString& host, std::int32_t port) { return "http://" + ServiceAuthority(host, port) + "/"; }

}  // namespace orvo::net
