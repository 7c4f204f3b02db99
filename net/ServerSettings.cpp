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

}  // namespace orvo::net
