/*
 * Runs a web server on its own thread, from a factory call to a joined shutdown. Start makes the
 * server and launches Run, which brings up sockets, starts listening and then blocks in the
 * server's wait. Stop ends that wait, joins the thread and only then destroys the server. The lock
 * is held while the server is made, started or told to stop, but not during the wait or the join.
 */
#include "WebServerRunner.h"

#include "NetTrace.h"
#include "ServerSettings.h"

#include <cstdio>

namespace orvo::net {

WebServerSettings BuildWebServerSettings(const CString& userName, const CString& publicFolder,
                                         const CString& protectedFolder, const CString& protectedUser,
                                         const CString& protectedPassword, std::int32_t port,
                                         const CString& webServiceHost, std::int32_t webServicePort) {
  WebServerSettings settings;
  settings.port = port;
  settings.runAsUser = userName;
  settings.serviceAddress = ServiceAddress(webServiceHost, webServicePort);
  settings.directories.push_back({"/", publicFolder, "", "", "", 1});
  settings.directories.push_back({"_PUB_", publicFolder, "", "", "", 1});
  settings.directories.push_back({"_PF_", protectedFolder, "", protectedUser, protectedPassword, 1});
  return settings;
}

// Stopping first ends an earlier server, so a second call replaces it and does not overwrite a
// joinable thread, which would terminate the program.
void WebServerRunner::Start(WebServerFactory factory, WebServerSettings settings) {
  Stop();
  std::lock_guard<std::mutex> guard(lock_);
  if (!factory) return;  // the program has no web server of its own yet
  server_ = factory();
  if (!server_) return;
  stopRequested_ = false;
  // Run blocks on the lock until this function returns, so thread_ is already set by then. An
  // exception leaving the thread function would end the process, hence the catch-all.
  thread_ = std::thread([this, s = std::move(settings)]() mutable {
    try {
      Run(std::move(s));
    } catch (...) {
      NetTrace("web server thread ended by an exception\r\n");
    }
  });
}

void WebServerRunner::Run(WebServerSettings settings) {
  LocalWebServer* server = nullptr;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (stopRequested_ || !server_) return;
    if (!server_->InitialiseSockets()) {
      std::printf("Failed to initialise sockets, GetLastError:%d\n", static_cast<int>(server_->LastError()));
      std::fflush(stdout);  // each line out at once: a pipe would hold it
      return;
    }
    std::printf("Web server is starting...\n");
    std::fflush(stdout);
    if (!server_->Start(settings)) {
      std::printf("Failed to start the web server, GetLastError:%d\n", static_cast<int>(server_->LastError()));
      std::fflush(stdout);
    }
    // The raw pointer stays valid outside the lock because Stop resets server_ only after joining
    // this thread.
    server = server_.get();
  }
  // A server that did not start has ended already: its wait returns at
  // once, and the thread still says that the server is down.
  server->Wait();
  std::printf("Web server has shut down...\n");
  std::fflush(stdout);
}

void WebServerRunner::Stop() {
  std::thread thread;
  {
    std::lock_guard<std::mutex> guard(lock_);
    stopRequested_ = true;
    if (server_) server_->Stop();
    thread = std::move(thread_);
  }
  // Joined without the lock, since Run may still be waiting for it and would otherwise never
  // finish.
  if (thread.joinable()) thread.join();
  std::lock_guard<std::mutex> guard(lock_);
  server_.reset();
}

bool WebServerRunner::ThreadRunning() const {
  // This stays true after Run has returned by itself, until Stop takes the thread away.
  std::lock_guard<std::mutex> guard(lock_);
  return thread_.joinable();
}

}  // namespace orvo::net
