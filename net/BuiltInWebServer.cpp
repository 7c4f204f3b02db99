#include "BuiltInWebServer.h"

#include "CHttpClient.h"

namespace orvo::net {

void BuiltInWebServer::Report(const CString& line) const {
  if (report_) report_(line);
}

bool BuiltInWebServer::Start(const WebServerSettings& settings) {
  WSADATA data;
  if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) {
    CString line;
    line.Format("Failed to initialise sockets, GetLastError:%lu", ::GetLastError());
    Report(line);
    return false;
  }
  socketsUp_ = true;
  HttpServerConfig config;
  config.m_nPort = static_cast<std::uint16_t>(settings.port);
  config.m_strOwnUserName = settings.runAsUser;
  config.m_pHandlerClass = RUNTIME_CLASS(CHttpClient);
  config.m_directories.clear();
  for (const WebDirectory& d : settings.directories) {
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
    // The runner does not wait for a server that never started.
    ::WSACleanup();
    socketsUp_ = false;
    CString line;
    line.Format("Failed to start the web server, GetLastError:%lu", ::GetLastError());
    Report(line);
    return false;
  }
  CString line;
  line.Format("Web server listens on http://127.0.0.1:%u/", static_cast<unsigned>(server_.GetListenPort()));
  Report(line);
  return true;
}

void BuiltInWebServer::Stop() { server_.Stop(); }

void BuiltInWebServer::Wait() {
  server_.Wait();
  if (socketsUp_) {
    ::WSACleanup();
    socketsUp_ = false;
  }
}

WebServerFactory MakeBuiltInWebServerFactory(WebServerReport report) {
  return [report] { return std::make_unique<BuiltInWebServer>(report); };
}

}  // namespace orvo::net
