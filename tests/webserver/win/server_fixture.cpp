/*
 * Gives the server tests a raw loopback client, small file helpers and a ready server
 * configuration. Exchange builds on OpenAndSend: it sends the literal bytes, then collects what
 * arrives until the peer closes, an error occurs or the receive time-out passes. The result is a
 * RawAnswer, whose Header method picks a value out of the head. Winsock must have been started
 * before the socket functions are used.
 */
#include "server_fixture.h"

#include <cstdio>
#include <vector>

#include "test_support.h"

namespace orvo::test {

std::string RawAnswer::Header(const std::string& name) const {
  const std::string head = Head();
  // The leading line break keeps the name from matching inside another header or the status line;
  // the match is case-sensitive.
  const std::size_t at = head.find("\r\n" + name + ": ");
  if (at == std::string::npos) return std::string();
  // The 4 covers the line break before the name and the ": " after it.
  const std::size_t start = at + 4 + name.size();
  return head.substr(start, head.find("\r\n", start) - start);
}

SOCKET OpenAndSend(WORD port, const std::string& request) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    closesocket(s);
    return INVALID_SOCKET;
  }
  if (!request.empty()) send(s, request.data(), static_cast<int>(request.size()), 0);
  return s;
}

RawAnswer Exchange(WORD port, const std::string& request) {
  RawAnswer answer;
  SOCKET s = OpenAndSend(port, request);
  if (s == INVALID_SOCKET) return answer;
  const DWORD timeout = ScaledWaitMs(20000);
  setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
  char buffer[8192];
  for (;;) {
    const int n = recv(s, buffer, sizeof buffer, 0);
    // Zero means the peer closed, a negative value an error or time-out; the bytes read so far are
    // returned either way.
    if (n <= 0) break;
    answer.bytes.append(buffer, static_cast<std::size_t>(n));
  }
  closesocket(s);
  return answer;
}

std::string ReadWholeFile(const std::string& path) {
  std::string data;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return data;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) data.append(buffer, n);
  std::fclose(f);
  return data;
}

void WriteWholeFile(const std::string& path, const std::string& data) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return;
  std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
}

std::string CurrentFolder() {
  char folder[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, folder);
  return folder;
}

HttpServerConfig HubConfig(const std::string& root, std::uint32_t access) {
  HttpServerConfig config;
  // Port 0 lets the system choose, so tests ask the running server for the number.
  config.m_nPort = 0;
  config.m_bBindToAddress = 1;
  config.m_dwBindAddress = htonl(INADDR_LOOPBACK);
  config.m_strOwnUserName = "alice";
  config.m_strServiceAddress = "http://service.example/";
  CHttpDirectory root_;
  root_.SetAlias("/");
  root_.SetDirectory((root + "\\pub").c_str());
  root_.m_dwAccess = access;
  // Copied after folder and access are set, so only the alias differs.
  CHttpDirectory pub = root_;
  pub.SetAlias("_PUB_");
  CHttpDirectory prot;
  prot.SetAlias("_PF_");
  prot.SetDirectory((root + "\\prot").c_str());
  prot.m_dwAccess = access;
  prot.m_strUserName = "bob";
  prot.m_strPassword = "secret";
  config.m_directories = {root_, pub, prot};
  return config;
}

}  // namespace orvo::test
