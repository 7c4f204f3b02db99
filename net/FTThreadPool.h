// The file senders of a hub: one FileSender and one thread per transfer,
// each under a one-byte transfer id. A sender that has ended gives its id
// back (its thread is joined when the next send is set up, or at stop);
// with all 256 ids taken a new send fails at once, and so does one for
// which no thread can be made.
#ifndef ORVO_NET_FTTHREADPOOL_H
#define ORVO_NET_FTTHREADPOOL_H

#include "FileSender.h"
#include "ThreadMaker.h"

#include <afx.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace orvo::net {

constexpr int kTransferIds = 256;

class FTThreadPool {
 public:
  explicit FTThreadPool(P2PSender* sender, ThreadMaker makeThread = StandardThreadMaker());
  ~FTThreadPool();
  FTThreadPool(const FTThreadPool&) = delete;
  FTThreadPool& operator=(const FTThreadPool&) = delete;

  void SetPublicFolder(const CString& folder);
  void SetProtectedFolder(const CString& folder);
  void SetNotifier(TransferNotifier notify);

  // Creates and starts a sender; false when every id is taken or no thread
  // can be made for it (the id then stays free).
  bool SendFileToPeer(const PeerRecord& peer, const CString& requestPath, RequestOrigin origin);
  // Feedback (message 103 body split into id, kind and the bytes from
  // offset 4) from `from`; kept only when it comes from that transfer's peer
  // and is as long as its kind needs.
  void ProcessFeedBackPacket(const CString& from, std::uint8_t id, std::uint8_t kind,
                             std::vector<std::uint8_t> rest);
  // Ends every sender and joins its thread; the pool can send again after.
  void StopAll();
  // Senders whose thread still runs.
  int ActiveCount();

 private:
  struct Running {
    std::shared_ptr<FileSender> sender;
    std::shared_ptr<std::atomic<bool>> finished;
    std::thread thread;
  };
  // Joins the threads of senders that have ended; lock_ held.
  void ReapFinished();

  P2PSender* sender_;
  ThreadMaker makeThread_;
  std::mutex lock_;  // guards idCounter_, senders_ and the settings below
  std::uint32_t idCounter_ = 0;
  std::map<std::uint32_t, Running> senders_;
  CString publicFolder_;
  CString protectedFolder_;
  TransferNotifier notify_;
  std::atomic<bool> stopping_{false};
};

}  // namespace orvo::net

#endif  // ORVO_NET_FTTHREADPOOL_H
