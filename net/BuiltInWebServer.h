// The built-in web server (CHttpServer) behind the hub's web-server thread:
// every program that runs the service (the resident window, the console
// host) gives its hub this server through MakeBuiltInWebServerFactory.
//
// Classes in this file: BuiltInWebServer. Functions:
// MakeBuiltInWebServerFactory.
#ifndef ORVO_NET_BUILTINWEBSERVER_H
#define ORVO_NET_BUILTINWEBSERVER_H

#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "CHttpServer.h"
#include "WebServerRunner.h"

#include <functional>

namespace orvo::net {

// Hears where the server listens (one line). Why it did not start the
// hub's web-server thread tells on the standard output.
using WebServerReport = std::function<void(const CString& line)>;

class BuiltInWebServer : public LocalWebServer {
 public:
  explicit BuiltInWebServer(WebServerReport report = {}) : report_(std::move(report)) {}
  ~BuiltInWebServer() override;
  BuiltInWebServer(const BuiltInWebServer&) = delete;
  BuiltInWebServer& operator=(const BuiltInWebServer&) = delete;

  bool InitialiseSockets() override;
  // Brings up the sockets itself when no one has (a server wrapped in
  // another).
  bool Start(const WebServerSettings& settings) override;
  void Stop() override;
  void Wait() override;
  std::uint32_t LastError() const override { return lastError_; }

 private:
  void Report(const CString& line) const;
  void ReleaseSockets();

  WebServerReport report_;
  CHttpServer server_;
  bool socketsUp_ = false;
  std::uint32_t lastError_ = 0;
};

WebServerFactory MakeBuiltInWebServerFactory(WebServerReport report = {});

}  // namespace orvo::net

#endif  // ORVO_NET_BUILTINWEBSERVER_H
