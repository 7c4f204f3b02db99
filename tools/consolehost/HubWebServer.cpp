/*
 * Runs an HTTP server over the configured directories. Start brings up Winsock before the server,
 * Stop asks the server to end, and Wait releases Winsock once the server's own wait returns.
 * Winsock therefore stays up after Stop until Wait is called.
 */
#include "HubWebServer.h"

#include "CHttpClient.h"

#include <cstdio>

bool HubWebServer::Start(const orvo::net::WebServerSettings& settings) {
  WSADATA data;
  if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) {
    std::printf("Failed to initialise sockets, GetLastError:%lu\n", ::GetLastError());
    return false;
  }
  // Records that a WSACleanup is owed; Wait clears it, so a second Wait does not clean up twice.
  socketsUp_ = true;
  HttpServerConfig config;
  config.m_nPort = static_cast<std::uint16_t>(settings.port);
  config.m_strOwnUserName = settings.runAsUser;
  config.m_pHandlerClass = RUNTIME_CLASS(CHttpClient);
  config.m_directories.clear();
  for (const orvo::net::WebDirectory& d : settings.directories) {
    CHttpDirectory dir;
    dir.SetAlias(d.alias);
    dir.SetDirectory(d.directory);
    dir.m_strDefaultFile = d.defaultFile;
    dir.m_dwAccess = static_cast<std::uint32_t>(d.flag);
    dir.m_strUserName = d.userName;
    dir.m_strPassword = d.password;
    config.m_directories.push_back(dir);
  }
  if (server_.Start(config) != 1) {
    std::printf("Failed to start the web server, GetLastError:%lu\n", ::GetLastError());
    return false;
  }
  std::printf("Web server listens on http://127.0.0.1:%u/\n", static_cast<unsigned>(server_.GetListenPort()));
  // Pushes the address out at once even when stdout is a buffered pipe or file.
  std::fflush(stdout);
  return true;
}

void HubWebServer::Stop() { server_.Stop(); }

void HubWebServer::Wait() {
  server_.Wait();
  if (socketsUp_) {
    ::WSACleanup();
    socketsUp_ = false;
  }
}
