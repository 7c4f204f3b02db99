// The push channel: one long GET on the conference host whose response body
// carries framed messages from the service. A worker thread reads frames,
// hands each to the dispatcher with an empty source, and connects again
// when the connection ends; when the URL cannot be opened (or answers with
// an error status) it tells the owner window with WM_USER+101 and ends.
//
// The owner answers by logging out and in again. A channel that has not
// opened once since its start is not told at once: the login has just
// succeeded, so the service knows the session, and its conference host is
// what fails (stopped, or refusing behind a balancer); a restart at once
// would log out and in as fast as the service answers, for as long as that
// lasts. Such a reader tries again on the reconnect pauses for as long as
// a failed login waits for its next attempt, and tells the owner only when
// none of its tries opened the channel.
//
// Stop closes the open request, which on Windows ends a read blocked in
// it. Under Wine it does not: the read returns only when the service sends
// or ends the connection (it does on logout). So Stop waits for the thread
// with a bound; what the thread uses is shared with it, so a thread that is
// still blocked after Stop touches nothing that the hub frees, and it ends
// by itself when its read returns.
#ifndef ORVO_NET_PUSHCHANNEL_H
#define ORVO_NET_PUSHCHANNEL_H

#include "MessageDispatcher.h"

#include <afx.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace orvo::net {

constexpr UINT kPushChannelFailedMessage = WM_USER + 101;
// How long Stop waits for the reader after the hub logged out.
constexpr std::uint32_t kPushStopWaitMs = 5000;

// "http://%s:%d/qjsdl/%s"
CString PushUrl(const CString& conferenceHost, int conferencePort, const CString& sessionKey);

class PushChannel {
 public:
  PushChannel();
  ~PushChannel();
  PushChannel(const PushChannel&) = delete;
  PushChannel& operator=(const PushChannel&) = delete;

  // Starts the reader for the URL; frames go to the dispatcher, the failure
  // message to the owner window (when set).
  void Start(const CString& url, std::shared_ptr<MessageDispatcher> dispatcher, HWND owner);
  // How long a reader whose channel never opened tries again before it
  // tells the owner (kLoginRetryIntervalMs unless a test sets another);
  // for the next Start.
  void SetFirstOpenWait(std::uint32_t ms) { firstOpenWaitMs_ = ms; }
  // Tells the reader to end once its current read returns, and to connect
  // no more; returns at once. The hub does so before it logs out: the
  // logout ends the connection, and a reader that still ran would connect
  // again with the session key just ended.
  void Halt();
  // Asks the reader to end and waits for it up to `waitMs`. True when it
  // ended; otherwise it is left to end by itself when its read returns.
  bool Stop(std::uint32_t waitMs = kPushStopWaitMs);
  bool Running() const;
  // The reader's thread has left its loop (the channel was started).
  bool ReaderEnded() const;

  // Connections made and frames delivered so far (tests, diagnostics).
  int Connections() const;
  int Frames() const;

 private:
  struct State;
  static void Run(std::shared_ptr<State> state);

  std::shared_ptr<State> state_;
  std::thread thread_;
  std::uint32_t firstOpenWaitMs_;
};

}  // namespace orvo::net

#endif  // ORVO_NET_PUSHCHANNEL_H
