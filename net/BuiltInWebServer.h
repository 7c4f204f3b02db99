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

// Hears where the server listens, or why it did not start (one line).
using WebServerReport = std::function<void(const CString& line)>;

class BuiltInWebServer : public LocalWebServer {
 public:
  explicit BuiltInWebServer(WebServerReport report = {}) : report_(std::move(report)) {}
  bool Start(const WebServerSettings& settings) override;
  void Stop() override;
  void Wait() override;

 private:
  void Report(const CString& line) const;

  WebServerReport report_;
  CHttpServer server_;
  bool socketsUp_ = false;
};

WebServerFactory MakeBuiltInWebServerFactory(WebServerReport report = {});

}  // namespace orvo::net

#endif  // ORVO_NET_BUILTINWEBSERVER_H
