// The built-in web server behind the hub's web-server thread.
#ifndef ORVO_CONSOLEHOST_HUBWEBSERVER_H
#define ORVO_CONSOLEHOST_HUBWEBSERVER_H

#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "CHttpServer.h"
#include "WebServerRunner.h"

class HubWebServer : public orvo::net::LocalWebServer {
 public:
  bool Start(const orvo::net::WebServerSettings& settings) override;
  void Stop() override;
  void Wait() override;

 private:
  CHttpServer server_;
  bool socketsUp_ = false;
};

#endif  // ORVO_CONSOLEHOST_HUBWEBSERVER_H
