// The service's endpoints: the build's defaults, the installation's values
// over them, and the six copies into a hand-over window's hub.
#include "ServiceDeployment.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace orvo::app {
namespace {

// Checks how the service's addresses are settled and passed on. A lookup built from a small map
// stands for the installation's values: ReadDeployment asks it by name and lays the usable answers
// over the built-in ones, FillServiceDefaults turns the result into a settings record, and
// CopyServerSettings hands that record to a hub. A name absent from the map gives no value, which
// is distinct from a name present with an empty string; both leave the default standing. The
// lookup keeps its own copy of the map, so it may outlive the caller's temporary.
DeploymentLookup From(std::map<std::string, const char*> values) {
  return [values](const char* name) -> std::optional<CString> {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return CString(it->second);
  };
}

TEST(ServiceDeploymentTest, DefaultsOfTheRecord) {
  net::ServerSettings s;
  FillServiceDefaults(s, BuiltInDeployment());
  EXPECT_EQ(1, s.flag);
  EXPECT_STREQ("tovik", s.userName);
  EXPECT_STREQ("lumo", s.password);
  EXPECT_STREQ(net::kDefaultConferenceHost, s.conferenceHost);
  EXPECT_EQ(80, s.conferencePort);
  EXPECT_STREQ(net::kDefaultWebServiceHost, s.webServiceHost);
  EXPECT_EQ(80, s.webServicePort);
  EXPECT_STREQ(s.webServiceHost, s.rendezvousHost);
  EXPECT_EQ(4445, s.rendezvousPort);
}

TEST(ServiceDeploymentTest, InstallationValuesOverTheDefaults) {
  ServiceDeployment d = ReadDeployment(From({{"WebServiceHost", "127.0.0.1"},
                                             {"WebServicePort", "8080"},
                                             {"ConferenceHost", "localhost"},
                                             {"ConferencePort", "8081"},
                                             {"RendezvousPort", "14445"}}));
  EXPECT_STREQ("localhost", d.conferenceHost);
  EXPECT_EQ(8081, d.conferencePort);
  EXPECT_STREQ("127.0.0.1", d.webServiceHost);
  EXPECT_EQ(8080, d.webServicePort);
  EXPECT_STREQ("127.0.0.1", d.rendezvousHost);  // follows the web host
  EXPECT_EQ(14445, d.rendezvousPort);

  // The following goes one way only: a rendezvous host named by itself leaves the web host at its
  // default.
  ServiceDeployment named = ReadDeployment(From({{"RendezvousHost", "relay.example"}}));
  EXPECT_STREQ("relay.example", named.rendezvousHost);
  EXPECT_STREQ(net::kDefaultWebServiceHost, named.webServiceHost);
}

TEST(ServiceDeploymentTest, ValuesThatAreNotHostsOrPortsAreIgnored) {
  // One form per entry: empty, a blank inside, a path, a port attached, a line break, a backslash.
  const char* hosts[] = {"", "a b", "host/path", "x:80", "a\r\nb", "h\\x"};
  for (const char* host : hosts) {
    ServiceDeployment d = ReadDeployment(From({{"WebServiceHost", host}}));
    EXPECT_STREQ(net::kDefaultWebServiceHost, d.webServiceHost) << host;
  }
  // 253 characters is the longest a DNS name can be in text form, so the two lengths sit on either
  // side of the limit.
  EXPECT_FALSE(IsPlainHostName(CString('a', 254)));
  EXPECT_TRUE(IsPlainHostName(CString('a', 253)));
  // 0 and 65536 lie just outside the range of a port; its two ends, 1 and 65535, are accepted
  // below.
  const char* ports[] = {"", "0", "65536", "99999", "-1", "80x", "+80", " 80", "123456"};
  for (const char* port : ports) {
    ServiceDeployment d = ReadDeployment(From({{"WebServicePort", port}}));
    EXPECT_EQ(80, d.webServicePort) << port;
  }
  // Starts at 0, which is no port, so a parse that succeeded without storing its result would
  // show.
  std::int32_t p = 0;
  EXPECT_TRUE(ParsePort("65535", p));
  EXPECT_EQ(65535, p);
  EXPECT_TRUE(ParsePort("1", p));
  EXPECT_EQ(1, p);
}

// Takes the hub's place through its six setters alone. They share one list, so the order between
// different setters is kept as well as the values.
struct RecordingHub {
  std::vector<std::string> calls;
  void SetRendezvousHost(const CString& v) { calls.push_back(std::string("rendezvous host ") + v.GetString()); }
  void SetRendezvousPort(std::int32_t v) { calls.push_back("rendezvous port " + std::to_string(v)); }
  void SetWebServiceHost(const CString& v) { calls.push_back(std::string("web host ") + v.GetString()); }
  void SetWebServicePort(std::int32_t v) { calls.push_back("web port " + std::to_string(v)); }
  void SetConferenceHost(const CString& v) { calls.push_back(std::string("conference host ") + v.GetString()); }
  void SetConferencePort(std::int32_t v) { calls.push_back("conference port " + std::to_string(v)); }
};

TEST(ServiceDeploymentTest, SixCopiesInOrder) {
  net::ServerSettings s;
  // No rendezvous host is given, so "w" must arrive twice, as rendezvous host and as web host; the
  // three ports stay at 4445, 80 and 80.
  FillServiceDefaults(s, ReadDeployment(From({{"WebServiceHost", "w"}, {"ConferenceHost", "c"}})));
  RecordingHub hub;
  CopyServerSettings(s, hub);
  std::vector<std::string> expected = {"rendezvous host w", "rendezvous port 4445", "web host w",
                                       "web port 80",       "conference host c",   "conference port 80"};
  // Comparing whole lists also fails on a missing, repeated or additional call.
  EXPECT_EQ(expected, hub.calls);
}

}  // namespace
}  // namespace orvo::app
