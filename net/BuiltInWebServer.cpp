#include "BuiltInWebServer.h"

#include "CHttpClient.h"

namespace orvo::net {

BuiltInWebServer::~BuiltInWebServer() {
  server_.Stop();  // its listener ends before the sockets go
  ReleaseSockets();
}

void BuiltInWebServer::Report(const CString& line) const {
  if (report_) report_(line);
}

bool BuiltInWebServer::InitialiseSockets() {
  if (socketsUp_) return true;
  WSADATA data;
  // The start-up gives its error as its result, not as the last error.
  const int error = ::WSAStartup(MAKEWORD(2, 2), &data);
  if (error != 0) {
    lastError_ = static_cast<std::uint32_t>(error);
    return false;
  }
  socketsUp_ = true;
  return true;
}

void BuiltInWebServer::ReleaseSockets() {
  if (!socketsUp_) return;
  ::WSACleanup();
  socketsUp_ = false;
}

bool BuiltInWebServer::Start(const WebServerSettings& settings) {
  if (!InitialiseSockets()) return false;
  HttpServerConfig config;
  config.m_nPort = static_cast<std::uint16_t>(settings.port);
  config.m_strOwnUserName = settings.runAsUser;
  config.m_strServiceAddress = settings.serviceAddress;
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
    // The server leaves its listener's error as the last error.
    lastError_ = ::GetLastError();
    // The runner does not wait for a server that never started.
    ReleaseSockets();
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
  ReleaseSockets();
}

WebServerFactory MakeBuiltInWebServerFactory(WebServerReport report) {
  return [report] { return std::make_unique<BuiltInWebServer>(report); };
}

}  // namespace orvo::net
