// Web-service commands through the real WinINet against the stand-in of the
// service: exact bodies, replies, error statuses and long replies.
#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "NetTrace.h"
#include "WebServiceClient.h"
#include "WinInetPoster.h"
#include "standin_control.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

using namespace orvo::net;
using orvo::test::JsonField;
using orvo::test::StandinControl;

namespace {

class ServiceCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test posts to an empty
    // `url`.
    ASSERT_TRUE(standin.Available()) << "run through the stand-in (ORVO_STANDIN_* missing)";
    url = CommandUrl(standin.Host(), standin.WebPort());
  }
  // The last command event of that name after `since`.
  std::string Recorded(const char* name, long since) {
    return standin.Wait("command", since, std::string("&name=") + name);
  }
  StandinControl standin;
  WinInetPoster poster;
  CString url;
};

}  // namespace

TEST_F(ServiceCommands, LoginInformPortAndLogoutAreExactAndAnswered) {
  WebServiceClient client(url, poster);
  // Taken before the login, so that events recorded earlier cannot satisfy the waits below.
  long since = standin.LastSeq();
  CString key = client.Login("brisk", "brisk", "MyComputer");
  ASSERT_TRUE(WebServiceClient::IsSessionKey(key)) << key;
  std::string login = Recorded("login", since);
  EXPECT_EQ("true", JsonField(login, "exact"));
  EXPECT_EQ("Glintmarch", JsonField(login, "agent"));
  // JsonField gives an absent field as an empty string and a JSON null as the bare text null; both
  // mean that no content type was recorded.
  std::string contentType = JsonField(login, "content_type");
  EXPECT_TRUE(contentType.empty() || contentType == "null") << contentType;
  EXPECT_EQ("true", std::string(client.InformLocalWebPort("brisk", key, 9123)));
  std::string inform = Recorded("informLocalWebPort", since);
  EXPECT_EQ("true", JsonField(inform, "exact"));
  std::string sessions;
  standin.Get("/control/sessions", sessions);
  EXPECT_NE(std::string::npos, sessions.find("9123")) << sessions;
  client.Logout("brisk", key);
  EXPECT_EQ("true", JsonField(Recorded("logout", since), "exact"));
}

TEST_F(ServiceCommands, WrongPasswordGivesFalse) {
  WebServiceClient client(url, poster);
  EXPECT_EQ("false", std::string(client.Login("brisk", "wrong", "MyComputer")));
  EXPECT_TRUE(client.Authenticate("tovik", "lumo"));
  EXPECT_FALSE(client.Authenticate("tovik", "nope"));
}

TEST_F(ServiceCommands, SyncFolderWithAndWithoutAListing) {
  WebServiceClient client(url, poster);
  CString key = client.Login("tovik", "lumo", "Box");
  ASSERT_TRUE(WebServiceClient::IsSessionKey(key));
  long since = standin.LastSeq();
  EXPECT_EQ("success", std::string(client.SyncFolder("tovik", key, "")));
  EXPECT_EQ("success", std::string(client.SyncFolder("tovik", key, "/a.txt|11|1700000000\r\n/pics|0|0\r\n")));
  EXPECT_EQ("true", JsonField(Recorded("syncFolder", since), "exact"));
  client.Logout("tovik", key);
}

TEST_F(ServiceCommands, GetClientFillsTheRecordFromTheService) {
  // Plants the endpoint that the lookup must return; the name, address and port checked below come
  // from this query.
  ASSERT_EQ(200, standin.Post("/control/endpoint?user=tovik&address=10.1.2.3&port=4000"));
  WebServiceClient client(url, poster);
  PeerRecord record;
  ASSERT_TRUE(client.GetClient("tovik", record));
  EXPECT_EQ("tovik", std::string(record.userName));
  EXPECT_EQ("10.1.2.3", std::string(record.address));
  EXPECT_EQ(4000, record.port);
  PeerRecord nobody;
  // A marker value: still finding 77 afterwards shows that a failed GetClient left the port alone.
  nobody.port = 77;
  EXPECT_FALSE(client.GetClient("nobody-here", nobody));
  EXPECT_EQ(77, nobody.port);
}

TEST_F(ServiceCommands, SignUpAddsAnAccountOnce) {
  WebServiceClient client(url, poster);
  EXPECT_EQ("ok", std::string(client.SignUp("newcomer", "pw1", "newcomer@example.org")));
  EXPECT_TRUE(client.Authenticate("newcomer", "pw1"));
  EXPECT_NE("ok", std::string(client.SignUp("newcomer", "pw2", "again@example.org")));
}

TEST_F(ServiceCommands, AnErrorPageIsNeverASessionKey) {
  for (const char* status : {"404", "500", "302"}) {
    // Plants a login reply whose body is text rather than a key, so the empty result must come
    // from the status and not from an empty body.
    ASSERT_EQ(200, standin.Post(std::string("/control/reply?command=login&status=") + status, "NOTAKEY\r\n"));
    WebServiceClient client(url, poster);
    CString key = client.Login("brisk", "brisk", "MyComputer");
    EXPECT_TRUE(key.IsEmpty()) << status << " " << key;
    EXPECT_FALSE(WebServiceClient::IsSessionKey(key));
  }
}

TEST_F(ServiceCommands, ALongReplyKeeps4095BytesAndIsReadToTheEnd) {
  // Far above the 4095 bytes that are kept, so the remaining 15905 must not show up in the reply.
  std::string longReply(20000, 'r');
  ASSERT_EQ(200, standin.Post("/control/reply?command=authenticate&status=200", longReply));
  CString reply = PostCommand(poster, url, WebServiceClient::AuthenticateBody("brisk", "brisk"));
  EXPECT_EQ(4095, reply.GetLength());
  // The connection is still usable afterwards.
  WebServiceClient client(url, poster);
  // Goes through the same poster, so leftover bytes of the long reply could disturb this call.
  EXPECT_TRUE(client.Authenticate("brisk", "brisk"));
}

TEST_F(ServiceCommands, RefusedConnectionGivesNothing) {
  WebServiceClient client(CommandUrl("127.0.0.1", 1), poster);
  EXPECT_TRUE(client.Login("brisk", "brisk", "x").IsEmpty());
}

TEST_F(ServiceCommands, CredentialsNeverReachTheTraces) {
  std::mutex lock;
  std::vector<std::string> traces;
  // The sink refers to `lock` and `traces` on this stack, so it must be removed before the test
  // returns; a fatal assertion placed ahead of the reset would leave it dangling. The mutex allows
  // for traces from other threads.
  SetNetTraceSink([&](const char* t) {
    std::lock_guard<std::mutex> guard(lock);
    traces.emplace_back(t);
  });
  WebServiceClient client(url, poster);
  CString key = client.Login("brisk", "brisk", "MyComputer");
  client.Authenticate("tovik", "lumo");
  client.Logout("brisk", key);
  SetNetTraceSink(nullptr);
  // Without a single trace the loop below would pass without checking anything.
  ASSERT_FALSE(traces.empty());
  for (const std::string& t : traces) {
    EXPECT_EQ(std::string::npos, t.find("lumo")) << t;
    // An empty key is found at position 0 of every string, so a failed login makes this check fail
    // as well.
    EXPECT_EQ(std::string::npos, t.find(std::string(key))) << t;
  }
}
