/*
 * Turns each service command into lines of text, posts them to one URL and reads the answer from
 * the reply. A command passes from its body builder through Command and PostCommand to PostUrl,
 * which cracks the URL and hands the pieces to the poster. The client keeps just the URL and a
 * reference to the poster, so the poster must outlive it. Session keys are not remembered: the
 * caller passes one in wherever a command needs it.
 */
#include "WebServiceClient.h"

#include "MessageText.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace orvo::net {

bool UrlParts::Crack(const CString& url) {
  *this = UrlParts();
  // Zero is refused as well as -1, because "://h" has no scheme.
  int sep = url.Find("://");
  if (sep <= 0) return false;
  scheme = url.Left(sep);
  CString lower = scheme;
  lower.MakeLower();
  if (lower == "http") {
    schemeNumber = 1;
    port = 80;
  } else if (lower == "https") {
    // Any other scheme is accepted with number 0, and its port stays 0 unless the URL names one.
    schemeNumber = 2;
    port = 443;
  }
  CString rest = url.Mid(sep + 3);
  // Splitting here first keeps an "@" or ":" in the path or query from being read as part of the
  // authority.
  int pathAt = rest.FindOneOf("/?#");
  CString authority = pathAt < 0 ? rest : rest.Left(pathAt);
  CString tail = pathAt < 0 ? CString() : rest.Mid(pathAt);
  // The last "@" separates the host, so a password may itself contain one.
  int at = authority.ReverseFind('@');
  if (at >= 0) {
    CString credentials = authority.Left(at);
    authority = authority.Mid(at + 1);
    int colon = credentials.Find(':');
    user = colon < 0 ? credentials : credentials.Left(colon);
    if (colon >= 0) password = credentials.Mid(colon + 1);
  }
  int colon = authority.Find(':');
  host = colon < 0 ? authority : authority.Left(colon);
  if (host.IsEmpty()) return false;
  if (colon >= 0) {
    CString digits = authority.Mid(colon + 1);
    // Five digits at most keep the value well within a long; 65536 passes here and fails the range
    // check below.
    if (digits.IsEmpty() || digits.GetLength() > 5 || digits.SpanIncluding("0123456789") != digits) return false;
    long value = std::atol(digits);
    if (value <= 0 || value > 65535) return false;
    port = static_cast<std::uint16_t>(value);
  }
  int extraAt = tail.FindOneOf("?#");
  path = extraAt < 0 ? tail : tail.Left(extraAt);
  if (extraAt >= 0) extra = tail.Mid(extraAt);
  if (path.IsEmpty()) path = "/";
  return true;
}

CString CommandUrl(const CString& host, int port) {
  CString url;
  url.Format("http://%s:%d/Glintmarch/QJFunc", static_cast<const char*>(host), port);
  return url;
}

// Only host, port and path reach the poster, with an empty content type. A URL that does not crack
// gives 0, the same as a failed post, and leaves the reply buffer untouched.
int PostUrl(HttpPoster& poster, const CString& url, const std::uint8_t* body, int length, char* reply,
            int capacity) {
  UrlParts parts;
  if (!parts.Crack(url)) return 0;
  return poster.Post(parts.GetHost(), parts.port, parts.GetPath(), CString(), body, length, reply, capacity);
}

CString PostCommand(HttpPoster& poster, const CString& url, const CString& body) {
  std::vector<char> reply(kReplyBufferSize);
  int n = PostUrl(poster, url, reinterpret_cast<const std::uint8_t*>(static_cast<const char*>(body)),
                  body.GetLength(), reply.data(), kReplyBufferSize);
  // Clamped to 0..4095, so whatever count a poster returns, the conversion stays inside the
  // buffer.
  if (n < 0) n = 0;
  if (n > kReplyBufferSize - 1) n = kReplyBufferSize - 1;
  return BodyToText(reinterpret_cast<const std::uint8_t*>(reply.data()), n);
}

CString WebServiceClient::Command(const CString& body) { return PostCommand(poster_, url_, body); }

// The command word comes first, then one field per line in fixed order, each ended by CR LF, the
// last included: "login", user, password, host name.
CString WebServiceClient::LoginBody(const CString& user, const CString& password, const CString& hostName) {
  CString body;
  body.Format("login\r\n%s\r\n%s\r\n%s\r\n", static_cast<const char*>(user), static_cast<const char*>(password),
              static_cast<const char*>(hostName));
  return body;
}

CString WebServiceClient::LogoutBody(const CString& user, const CString& sessionKey) {
  CString body;
  body.Format("logout\r\n%s\r\n%s\r\n", static_cast<const char*>(user), static_cast<const char*>(sessionKey));
  return body;
}

CString WebServiceClient::InformLocalWebPortBody(const CString& user, const CString& sessionKey, int port) {
  CString body;
  body.Format("informLocalWebPort\r\n%s\r\n%s\r\n%d\r\n", static_cast<const char*>(user),
              static_cast<const char*>(sessionKey), port);
  return body;
}

CString WebServiceClient::SyncFolderBody(const CString& user, const CString& sessionKey, const CString& listing) {
  CString body;
  body.Format("syncFolder\r\n%s\r\n%s\r\n%s\r\n", static_cast<const char*>(user),
              static_cast<const char*>(sessionKey), static_cast<const char*>(listing));
  return body;
}

CString WebServiceClient::GetClientBody(const CString& peerName) {
  CString body;
  body.Format("getClient\r\n%s\r\n", static_cast<const char*>(peerName));
  return body;
}

CString WebServiceClient::AuthenticateBody(const CString& user, const CString& password) {
  CString body;
  body.Format("authenticate\r\n%s\r\n%s\r\n", static_cast<const char*>(user), static_cast<const char*>(password));
  return body;
}

CString WebServiceClient::SignUpBody(const CString& field1, const CString& field2, const CString& field3) {
  CString body;
  body.Format("signup\r\n%s\r\n%s\r\n%s\r\n", static_cast<const char*>(field1), static_cast<const char*>(field2),
              static_cast<const char*>(field3));
  return body;
}

// The name is stored even when it is empty, so a false result still clears userName. A reply
// "ann\r\nhost\r\n4000" sets all three fields; one with the name alone returns true and keeps the
// old address and port.
bool WebServiceClient::ApplyGetClientReply(const CString& reply, PeerRecord& record) {
  CString name = FirstLine(reply);
  record.userName = name;
  if (name.IsEmpty()) return false;
  std::vector<CString> lines = SplitLines(reply);
  // lines[0] is the name; address and port follow.
  if (lines.size() > 1) record.address = lines[1];
  if (lines.size() > 2) record.port = std::atoi(lines[2]);
  return true;
}

// The comparison is case-sensitive, and any other non-empty line counts as a key.
bool WebServiceClient::IsSessionKey(const CString& firstLine) {
  return !firstLine.IsEmpty() && firstLine != "false";
}

CString WebServiceClient::Login(const CString& user, const CString& password, const CString& hostName) {
  return FirstLine(Command(LoginBody(user, password, hostName)));
}

void WebServiceClient::Logout(const CString& user, const CString& sessionKey) {
  Command(LogoutBody(user, sessionKey));
}

CString WebServiceClient::InformLocalWebPort(const CString& user, const CString& sessionKey, int port) {
  return FirstLine(Command(InformLocalWebPortBody(user, sessionKey, port)));
}

CString WebServiceClient::SyncFolder(const CString& user, const CString& sessionKey, const CString& listing) {
  return FirstLine(Command(SyncFolderBody(user, sessionKey, listing)));
}

bool WebServiceClient::GetClient(const CString& peerName, PeerRecord& record) {
  return ApplyGetClientReply(Command(GetClientBody(peerName)), record);
}

// Only the exact line "true" is a yes; an empty reply therefore counts as a refusal.
bool WebServiceClient::Authenticate(const CString& user, const CString& password) {
  return FirstLine(Command(AuthenticateBody(user, password))) == "true";
}

CString WebServiceClient::SignUp(const CString& field1, const CString& field2, const CString& field3) {
  return FirstLine(Command(SignUpBody(field1, field2, field3)));
}

}  // namespace orvo::net
