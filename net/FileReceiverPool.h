// The file receivers of a hub: one FileReceiver per incoming transfer, keyed
// by the sender's address and the transfer id (so transfers of two peers
// never share a key), and the watchdog thread that reports idle transfers
// and drops those whose sender has gone silent.
//
// Who may deliver a file is the hub's decision (AdmissionCheck): a peer this
// side asked for that file, or a peer that logged in to the incoming folder.
#ifndef ORVO_NET_FILERECEIVERPOOL_H
#define ORVO_NET_FILERECEIVERPOOL_H

#include "FileReceiver.h"

#include <afx.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace orvo::net {

enum class Admission {
  Refuse,
  AskedFor,      // this side asked for the file: the chosen file, else the incoming folder
  AskedForChosenOnly,  // asked for, but the incoming folder is off: only into the chosen file
  IncomingOnly,  // a logged-in peer sends: the incoming folder only
};
// `namedFile` is the path a file info names; null for a refusal, which
// names none (it is the answer to any request of this side).
using AdmissionCheck = std::function<Admission(const CString& from, const CString* namedFile)>;

constexpr std::uint32_t kWatchdogPassMs = 1000;
// While transfers run the watchdog looks more often, so that a sender gone
// quiet gets its report within kQuietReportMs + this. A new transfer need
// not wake it: no sender fills its window within its first second.
constexpr std::uint32_t kBusyWatchdogPassMs = 25;
// How long a finished transfer is remembered, so that its sender, whose
// completion message was lost, hears it again. Only the last one finished
// from an address is remembered, and only until a transfer from that
// address begins (a file info or a refusal) or a new hand-over from it
// does (ForgetFinished): a sender sends one file at a time, so a new
// transfer means it has heard the completion and ended, and a packet under
// the finished one's id may then belong to a new transfer whose file info
// is lost or late, which must never be told it is complete. A new hand-over
// is a new program on that address and port, whose ids begin anew.
constexpr std::uint32_t kCompletedMemoryMs = 120000;

class FileReceiverPool {
 public:
  explicit FileReceiverPool(P2PSender* sender);
  ~FileReceiverPool();
  FileReceiverPool(const FileReceiverPool&) = delete;
  FileReceiverPool& operator=(const FileReceiverPool&) = delete;

  void SetIncomingFolder(const CString& folder);
  void SetReceivePath(const CString& path);
  void SetNotifier(TransferNotifier notify);
  void SetAdmission(AdmissionCheck check);

  // A file packet (already split into id, code and data) from `from`, whose
  // record is `peer`.
  void ProcessFilePacket(const PeerRecord& peer, const CString& from, std::uint8_t id, std::uint32_t code,
                         const std::uint8_t* data, int length);
  // The same at time `now`.
  void ProcessFilePacket(const PeerRecord& peer, const CString& from, std::uint8_t id, std::uint32_t code,
                         const std::uint8_t* data, int length, std::uint32_t now);

  // This side asked `from` for a file: when neither a file info nor a
  // refusal comes from it within kTransferSilenceMs (the request or every
  // answer was lost, or the peer would not send), the window is told that
  // the source was lost, as for a transfer whose sender went silent.
  void ExpectTransfer(const CString& from);
  void ExpectTransfer(const CString& from, std::uint32_t now);

  // A new hand-over from `from` begins: the transfer the last one finished
  // is no longer its sender's to hear about again.
  void ForgetFinished(const CString& from);

  void StartWatchdog();
  // Stops and joins the watchdog (also when its flag was already cleared).
  void StopWatchdog();
  bool WatchdogRunning() const { return watchdogThread_.joinable(); }
  // One pass of the watchdog at time `now`; returns the milliseconds until
  // the next one.
  std::uint32_t WatchdogPass(std::uint32_t now);
  // Drops every transfer and removes their temporary files.
  void DropAll();
  std::size_t Count() const;

 private:
  struct Completed {
    std::uint8_t id;
    std::uint32_t at;
  };
  static std::string Key(const CString& from, std::uint8_t id);
  std::shared_ptr<FileReceiver> Find(const std::string& key);
  // Takes the receiver out of the map, when it is still the one there; one
  // that completed is remembered for its sender.
  void Remove(const std::string& key, const std::shared_ptr<FileReceiver>& receiver);
  void RemoveCompleted(const CString& from, std::uint8_t id, const std::shared_ptr<FileReceiver>& receiver,
                       std::uint32_t now);
  void RemoveLocked(const std::string& key, const std::shared_ptr<FileReceiver>& receiver);
  // Answers a packet of a transfer this side does not know.
  void Unknown(const PeerRecord& peer, const CString& from, std::uint8_t id, std::uint32_t code, std::uint32_t now);
  void FileInfo(const PeerRecord& peer, const CString& from, std::uint8_t id, const std::uint8_t* data, int length,
                std::uint32_t now);
  void WatchdogLoop();

  P2PSender* sender_;
  mutable std::mutex lock_;  // guards the settings, receivers_, completed_ and expected_
  CString incomingFolder_;
  CString receivePath_;
  TransferNotifier notify_;
  AdmissionCheck admission_;
  std::map<std::string, std::shared_ptr<FileReceiver>> receivers_;
  std::map<std::string, Completed> completed_;  // sender's address -> the last transfer finished
  std::map<std::string, std::uint32_t> expected_;  // address asked for a file -> when

  std::mutex wakeLock_;  // guards watchdogRunning_ changes for wake_
  std::condition_variable wake_;
  std::atomic<bool> watchdogRunning_{false};
  std::thread watchdogThread_;
};

}  // namespace orvo::net

#endif  // ORVO_NET_FILERECEIVERPOOL_H
