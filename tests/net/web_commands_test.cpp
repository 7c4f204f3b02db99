// Command bodies, reply handling and URL cracking of the web-service client,
// against a recording poster.
#include "WebServiceClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

using namespace orvo::net;

namespace {

class FakePoster : public HttpPoster {
 public:
  std::string reply;
  std::string host, path, body;
  int port = 0;
  int Post(const CString& h, int p, const CString& pa, const CString&, const std::uint8_t* b, int n, char* out,
           int capacity) override {
    host = std::string(h);
    port = p;
    path = std::string(pa);
    body.assign(reinterpret_cast<const char*>(b), static_cast<std::size_t>(n));
    int copy = std::min<int>(static_cast<int>(reply.size()), capacity - 1);
    std::memcpy(out, reply.data(), static_cast<std::size_t>(copy));
    return copy;
  }
};

}  // namespace

TEST(WebServiceClient, BodiesAreExact) {
  struct Case { CString body; const char* expected; };
  const Case cases[] = {
      {WebServiceClient::LoginBody("brisk", "pw", "MyComputer"), "login\r\nbrisk\r\npw\r\nMyComputer\r\n"},
      {WebServiceClient::LogoutBody("brisk", "K1"), "logout\r\nbrisk\r\nK1\r\n"},
      {WebServiceClient::InformLocalWebPortBody("brisk", "K1", 90), "informLocalWebPort\r\nbrisk\r\nK1\r\n90\r\n"},
      {WebServiceClient::SyncFolderBody("brisk", "K1", ""), "syncFolder\r\nbrisk\r\nK1\r\n\r\n"},
      {WebServiceClient::SyncFolderBody("brisk", "K1", "/a|1|2\r\n"), "syncFolder\r\nbrisk\r\nK1\r\n/a|1|2\r\n\r\n"},
      {WebServiceClient::GetClientBody("tovik"), "getClient\r\ntovik\r\n"},
      {WebServiceClient::AuthenticateBody("u", "p"), "authenticate\r\nu\r\np\r\n"},
      {WebServiceClient::SignUpBody("a", "b", "c"), "signup\r\na\r\nb\r\nc\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(c.expected), std::string(c.body));
}

TEST(WebServiceClient, PostsToTheCommandPage) {
  FakePoster poster;
  poster.reply = "KEY42\r\n";
  WebServiceClient client(CommandUrl("127.0.0.1", 8123), poster);
  EXPECT_EQ("KEY42", std::string(client.Login("brisk", "brisk", "MyComputer")));
  EXPECT_EQ("127.0.0.1", poster.host);
  EXPECT_EQ(8123, poster.port);
  EXPECT_EQ("/Glintmarch/QJFunc", poster.path);
  EXPECT_EQ("login\r\nbrisk\r\nbrisk\r\nMyComputer\r\n", poster.body);
}

TEST(WebServiceClient, RepliesAndTheirMeaning) {
  FakePoster poster;
  WebServiceClient client(CommandUrl("h", 80), poster);
  poster.reply = "true";  // without a line end: taken whole
  EXPECT_TRUE(client.Authenticate("u", "p"));
  poster.reply = "false\r\n";
  EXPECT_FALSE(client.Authenticate("u", "p"));
  EXPECT_FALSE(WebServiceClient::IsSessionKey(client.Login("u", "p", "h")));
  poster.reply = "";
  EXPECT_FALSE(WebServiceClient::IsSessionKey(client.Login("u", "p", "h")));
  poster.reply = "success\r\n";
  EXPECT_EQ("success", std::string(client.SyncFolder("u", "k", "")));
}

TEST(WebServiceClient, GetClientFillsTheRecordOnlyForAName) {
  FakePoster poster;
  WebServiceClient client(CommandUrl("h", 80), poster);
  PeerRecord record;
  record.address = "keep";
  record.port = 7;
  poster.reply = "\r\n";
  EXPECT_FALSE(client.GetClient("nobody", record));
  EXPECT_EQ("keep", std::string(record.address));
  EXPECT_EQ(7, record.port);
  poster.reply = "tovik\r\n192.168.1.20\r\n5123\r\n";
  EXPECT_TRUE(client.GetClient("tovik", record));
  EXPECT_EQ("tovik", std::string(record.userName));
  EXPECT_EQ("192.168.1.20", std::string(record.address));
  EXPECT_EQ(5123, record.port);
}

TEST(WebServiceClient, LongRepliesKeep4095Bytes) {
  FakePoster poster;
  poster.reply = std::string(10000, 'k');
  CString reply = PostCommand(poster, CommandUrl("h", 80), "x");
  EXPECT_EQ(4095, reply.GetLength());
}

TEST(UrlParts, CracksTheUrlsTheProgramForms) {
  struct Case { const char* url; bool ok; const char* host; int port; const char* path; const char* extra; };
  const Case cases[] = {
      {"http://127.0.0.1:8080/Glintmarch/QJFunc", true, "127.0.0.1", 8080, "/Glintmarch/QJFunc", ""},
      {"http://www.orvo5.com/qjsdl/KEY?x=1", true, "www.orvo5.com", 80, "/qjsdl/KEY", "?x=1"},
      {"http://u:p@host:81", true, "host", 81, "/", ""},
      {"http://host:99999/", false, "", 0, "", ""},
      {"http://host:/", false, "", 0, "", ""},
      {"nonsense", false, "", 0, "", ""},
      {"http:///path", false, "", 0, "", ""},
  };
  for (const Case& c : cases) {
    UrlParts parts;
    ASSERT_EQ(c.ok, parts.Crack(c.url)) << c.url;
    if (!c.ok) continue;
    EXPECT_EQ(c.host, std::string(parts.GetHost()));
    EXPECT_EQ(c.port, parts.port);
    EXPECT_EQ(c.path, std::string(parts.GetPath()));
    EXPECT_EQ(c.extra, std::string(parts.extra));
  }
}
