// The hub's web-server thread: builds the served folders ("/" and "_PUB_"
// for the public folder, "_PF_" for the protected one with its account),
// starts the built-in web server and waits until it ends. It tells its
// steps on the standard output, a failure with the system's error number.
//
// Start and stop meet under one lock: a stop that comes before the thread
// has started its server keeps it from starting at all, and a stop after
// that stops the server and joins the thread, so no server outlives it.
#ifndef ORVO_NET_WEBSERVERRUNNER_H
#define ORVO_NET_WEBSERVERRUNNER_H

#include <afx.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace orvo::net {

// One served folder.
struct WebDirectory {
  CString alias;
  CString directory;
  CString defaultFile;
  CString userName;
  CString password;
  int flag = 1;
};

struct WebServerSettings {
  std::int32_t port = 90;
  CString runAsUser;  // the hub's user name, the settings' last text field
  std::vector<WebDirectory> directories;
  // Where a folder URL is redirected: the service's public address, in
  // front of the user's name and the URL.
  CString serviceAddress;
};

// The served folders and the redirect address of the service on
// `webServiceHost` and `webServicePort`, the same service the hub logs in to.
WebServerSettings BuildWebServerSettings(const CString& userName, const CString& publicFolder,
                                         const CString& protectedFolder, const CString& protectedUser,
                                         const CString& protectedPassword, std::int32_t port,
                                         const CString& webServiceHost, std::int32_t webServicePort);

// What the runner needs of a web server.
class LocalWebServer {
 public:
  virtual ~LocalWebServer() = default;
  // Brings up the socket layer the server needs (one without sockets of
  // its own needs nothing); false when it cannot.
  virtual bool InitialiseSockets() { return true; }
  virtual bool Start(const WebServerSettings& settings) = 0;
  virtual void Stop() = 0;  // ends the listener; Wait returns after it
  // Returns when the server has ended; at once after a failed Start.
  virtual void Wait() = 0;
  // The system's error number of the step that failed last.
  virtual std::uint32_t LastError() const { return 0; }
};

using WebServerFactory = std::function<std::unique_ptr<LocalWebServer>()>;

class WebServerRunner {
 public:
  ~WebServerRunner() { Stop(); }

  // Starts the thread (nothing when there is no factory yet).
  void Start(WebServerFactory factory, WebServerSettings settings);
  // Stops the server if it runs and joins the thread; safe at any moment.
  void Stop();
  bool ThreadRunning() const;

 private:
  void Run(WebServerSettings settings);

  mutable std::mutex lock_;  // guards server_, stopRequested_ and thread_
  std::unique_ptr<LocalWebServer> server_;
  bool stopRequested_ = false;
  std::thread thread_;
};

}  // namespace orvo::net

#endif  // ORVO_NET_WEBSERVERRUNNER_H
