#include "standin_control.h"

#include "test_support.h"

#include <wininet.h>

#include <cstdio>
#include <cstdlib>

namespace orvo::test {
namespace {

// How much longer than its wait a waiting request's answer may take (times
// the machine's speed factor).
constexpr DWORD kReplyMarginMs = 30000;

int EnvInt(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::atoi(v) : 0;
}

}  // namespace

StandinControl::StandinControl() {
  const char* host = std::getenv("ORVO_STANDIN_HOST");
  host_ = host ? host : "127.0.0.1";
  webPort_ = EnvInt("ORVO_STANDIN_WEB_PORT");
  pushPort_ = EnvInt("ORVO_STANDIN_PUSH_PORT");
  rendezvousPort_ = EnvInt("ORVO_STANDIN_RENDEZVOUS_PORT");
  controlPort_ = EnvInt("ORVO_STANDIN_CONTROL_PORT");
}

int StandinControl::Request(const char* verb, const std::string& pathAndQuery, const std::string& body,
                            std::string& reply, DWORD replyWaitMs) {
  reply.clear();
  HINTERNET session = ::InternetOpenA("standin-control", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  if (!session) return 0;
  // Set on the session before connecting, because the handles made from it inherit its timeouts.
  if (replyWaitMs != 0)
    ::InternetSetOptionA(session, INTERNET_OPTION_RECEIVE_TIMEOUT, &replyWaitMs, sizeof replyWaitMs);
  HINTERNET connection = ::InternetConnectA(session, host_, static_cast<INTERNET_PORT>(controlPort_), nullptr,
                                            nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  HINTERNET request = connection ? ::HttpOpenRequestA(connection, verb, pathAndQuery.c_str(), "HTTP/1.1", nullptr,
                                                      nullptr, INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_RELOAD, 0)
                                 : nullptr;
  int status = 0;
  if (request && ::HttpSendRequestA(request, nullptr, 0, const_cast<char*>(body.data()),
                                    static_cast<DWORD>(body.size()))) {
    DWORD code = 0, size = sizeof(code);
    ::HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &code, &size, nullptr);
    status = static_cast<int>(code);
    char buf[4096];
    DWORD got = 0;
    while (::InternetReadFile(request, buf, sizeof(buf), &got) && got > 0) reply.append(buf, got);
  }
  if (request) ::InternetCloseHandle(request);
  if (connection) ::InternetCloseHandle(connection);
  ::InternetCloseHandle(session);
  return status;
}

long StandinControl::LastSeq() {
  std::string reply;
  // Asks for events past a very high number, since just the `last` field is wanted. After a failed
  // request the field is empty and atol turns it into 0.
  Get("/control/record?since=999999999", reply);
  return std::atol(JsonField(reply, "last").c_str());
}

std::string StandinControl::Wait(const std::string& kind, long since, const std::string& extra, double seconds) {
  const double budget = ScaledWaitSeconds(seconds);
  char query[256];
  std::snprintf(query, sizeof(query), "/control/wait?kind=%s&since=%ld&timeout=%g", kind.c_str(), since, budget);
  std::string reply;
  // The stand-in answers once the event came or its time is up.
  const DWORD replyWaitMs = static_cast<DWORD>(budget * 1000) + ScaledWaitMs(kReplyMarginMs);
  if (Request("GET", query + extra, "", reply, replyWaitMs) != 200) return std::string();
  return reply;
}

int StandinControl::Count(const std::string& kind, long since, const std::string& extra) {
  char query[256];
  std::snprintf(query, sizeof(query), "/control/record?kind=%s&since=%ld", kind.c_str(), since);
  std::string reply;
  Get(query + extra, reply);
  int count = 0;
  for (std::size_t at = reply.find("\"seq\""); at != std::string::npos; at = reply.find("\"seq\"", at + 1)) ++count;
  return count;
}

// Finds the first occurrence of the quoted name by text search, at whatever depth, without parsing
// the JSON. From {"exact": true, "n":"a\"b"} it gives true for exact and a"b for n; a missing name
// gives an empty string.
std::string JsonField(const std::string& json, const std::string& name) {
  std::string key = "\"" + name + "\"";
  std::size_t at = json.find(key);
  if (at == std::string::npos) return std::string();
  at = json.find(':', at + key.size());
  if (at == std::string::npos) return std::string();
  ++at;
  while (at < json.size() && json[at] == ' ') ++at;
  if (at < json.size() && json[at] == '"') {
    std::string value;
    for (++at; at < json.size() && json[at] != '"'; ++at) {
      if (json[at] == '\\' && at + 1 < json.size()) {
        ++at;
        char c = json[at];
        value += c == 'r' ? '\r' : c == 'n' ? '\n' : c;
      } else {
        value += json[at];
      }
    }
    return value;
  }
  // Bare values run to the next comma or closing brace, which suits numbers, true, false and null.
  std::size_t end = json.find_first_of(",}", at);
  return json.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

std::string Escape(const std::string& text) {
  std::string out;
  char hex[4];
  // Unsigned, so bytes from 0x80 up reach isalnum as non-negative values; a slash comes out as
  // %2F.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
      out += static_cast<char>(c);
    } else {
      std::snprintf(hex, sizeof(hex), "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace orvo::test
