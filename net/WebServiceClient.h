// Commands to the web service: each is one HTTP POST of text lines to the
// command page "/Glintmarch/QJFunc"; the first line of the reply carries
// the answer.
#ifndef ORVO_NET_WEBSERVICECLIENT_H
#define ORVO_NET_WEBSERVICECLIENT_H

#include "PeerRecord.h"

#include <afx.h>

#include <cstdint>

namespace orvo::net {

// The caller's reply buffer: 4096 bytes, so a reply keeps at most 4095 bytes
// of text and its terminating zero.
constexpr int kReplyBufferSize = 4096;

// Carries one POST (WinINet in the program, a fake in tests). Returns the
// number of reply bytes placed in `reply` (at most capacity - 1), 0 on any
// failure including a reply status that is not 2xx.
class HttpPoster {
 public:
  virtual ~HttpPoster() = default;
  virtual int Post(const CString& host, int port, const CString& path, const CString& contentType,
                   const std::uint8_t* body, int length, char* reply, int capacity) = 0;
};

// The pieces of a cracked URL.
struct UrlParts {
  CString scheme;
  std::int32_t schemeNumber = 0;  // 1 = http, 2 = https, 0 = other
  CString host;
  std::uint16_t port = 0;
  CString user;
  CString password;
  CString path;
  CString extra;  // "?..." or "#...", not sent

  // False for a text that is not "scheme://[user[:password]@]host[:port][path]".
  bool Crack(const CString& url);
  CString GetHost() const { return host; }
  CString GetPath() const { return path; }
};

// "http://%s:%d/Glintmarch/QJFunc"
CString CommandUrl(const CString& host, int port);

// Posts a body to a URL; returns the reply bytes read (0 on failure).
int PostUrl(HttpPoster& poster, const CString& url, const std::uint8_t* body, int length, char* reply,
            int capacity);
// Posts a text body and returns the reply text (at most 4095 bytes).
CString PostCommand(HttpPoster& poster, const CString& url, const CString& body);

class WebServiceClient {
 public:
  WebServiceClient(const CString& url, HttpPoster& poster) : url_(url), poster_(poster) {}

  CString Login(const CString& user, const CString& password, const CString& hostName);
  void Logout(const CString& user, const CString& sessionKey);
  CString InformLocalWebPort(const CString& user, const CString& sessionKey, int port);
  CString SyncFolder(const CString& user, const CString& sessionKey, const CString& listing);
  // Fills the record from the reply "name\r\naddress\r\nport"; true when
  // the name line is not empty (else address and port stay as they were).
  bool GetClient(const CString& peerName, PeerRecord& record);
  bool Authenticate(const CString& user, const CString& password);
  CString SignUp(const CString& field1, const CString& field2, const CString& field3);

  // The command bodies, exactly as the service reads them.
  static CString LoginBody(const CString& user, const CString& password, const CString& hostName);
  static CString LogoutBody(const CString& user, const CString& sessionKey);
  static CString InformLocalWebPortBody(const CString& user, const CString& sessionKey, int port);
  static CString SyncFolderBody(const CString& user, const CString& sessionKey, const CString& listing);
  static CString GetClientBody(const CString& peerName);
  static CString AuthenticateBody(const CString& user, const CString& password);
  static CString SignUpBody(const CString& field1, const CString& field2, const CString& field3);

  // Reply of getClient applied to a record.
  static bool ApplyGetClientReply(const CString& reply, PeerRecord& record);
  // A session key the service really issued: neither "" nor "false".
  static bool IsSessionKey(const CString& firstLine);

 private:
  CString Command(const CString& body);

  CString url_;
  HttpPoster& poster_;
};

}  // namespace orvo::net

#endif  // ORVO_NET_WEBSERVICECLIENT_H
