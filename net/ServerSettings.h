// The service's endpoints that the owner window copies into a hub, and the
// web addresses built from them.
#ifndef ORVO_NET_SERVERSETTINGS_H
#define ORVO_NET_SERVERSETTINGS_H

#include <afx.h>

#include <cstdint>

namespace orvo::net {

// Where the service lives unless a setting says otherwise.
constexpr const char kDefaultConferenceHost[] = "conference.orvo5.com";
constexpr const char kDefaultWebServiceHost[] = "www.orvo5.com";
constexpr std::int32_t kDefaultServicePort = 80;
constexpr std::int32_t kDefaultRendezvousPort = 4445;
// The account the service gives to programs before the user has one.
constexpr const char kDefaultServiceUser[] = "tovik";
constexpr const char kDefaultServicePassword[] = "lumo";

struct ServerSettings {
  std::int32_t flag = 1;
  CString userName;
  CString password;
  CString conferenceHost;
  std::int32_t conferencePort = kDefaultServicePort;
  CString webServiceHost;
  std::int32_t webServicePort = kDefaultServicePort;
  CString rendezvousHost;
  std::int32_t rendezvousPort = kDefaultRendezvousPort;

  // The service's defaults (FillServerSettingsDefaults).
  void SetDefaults();
};

// Fills the record with the service's defaults: flag 1, conference and web
// hosts on port 80, the rendezvous server on the web host at UDP 4445, and
// the default account.
void FillServerSettingsDefaults(ServerSettings& settings);

// "host" for the standard port 80, else "host:port", so that an
// installation whose service listens elsewhere still gets working links.
CString ServiceAuthority(const CString& host, std::int32_t port);
// The service's public address, "http://<authority>/": the user's pages on
// the service are below it.
CString ServiceAddress(const CString& host, std::int32_t port);

}  // namespace orvo::net

#endif  // ORVO_NET_SERVERSETTINGS_H
