// An in-memory link between one FTThreadPool and one FileReceiverPool, for
// the transfer tests and the transfer benchmark.
#pragma once

#include "FTThreadPool.h"
#include "FileReceiverPool.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace orvo::test {

using namespace orvo::net;

// Two endpoints, "sender" (10.0.0.1:1) and "receiver" (10.0.0.2:2); every
// datagram goes through one delivery thread that may lose, repeat or hold
// it back.
class Link {
 public:
  struct End : P2PSender {
    Link* link;
    bool fromSender;
    bool SendRaw(const PeerRecord&, const std::uint8_t* data, int length) override {
      link->Queue(fromSender, std::vector<std::uint8_t>(data, data + length));
      return true;
    }
    bool SendString(const PeerRecord&, std::uint8_t, const CString&) override { return false; }
    bool SendCStr(const PeerRecord&, std::uint8_t, const char*) override { return false; }
    bool SendTyped(const PeerRecord&, std::uint8_t, const std::uint8_t*, int) override { return false; }
    bool SendData(const PeerRecord&, std::uint8_t, const std::uint8_t*, int) override { return false; }
  };

  explicit Link(double loss = 0, unsigned seed = 1) : loss_(loss), rng_(seed) {
    senderEnd.link = this;
    senderEnd.fromSender = true;
    receiverEnd.link = this;
    receiverEnd.fromSender = false;
  }
  ~Link() { Stop(); }
  void Start(FTThreadPool* senders, FileReceiverPool* receivers) {
    senders_ = senders;
    receivers_ = receivers;
    thread_ = std::thread([this] { Run(); });
  }
  void Stop() {
    {
      std::lock_guard<std::mutex> guard(lock_);
      stop_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  void Queue(bool fromSender, std::vector<std::uint8_t> d) {
    std::lock_guard<std::mutex> guard(lock_);
    std::uniform_real_distribution<double> u(0, 1);
    if (u(rng_) < loss_) return;
    int copies = u(rng_) < loss_ ? 2 : 1;
    for (int i = 0; i < copies; ++i) {
      if (!queue_.empty() && u(rng_) < loss_) queue_.insert(queue_.end() - 1, {fromSender, d});  // reorder
      else queue_.push_back({fromSender, d});
    }
    cv_.notify_all();
  }
  PeerRecord senderPeer{"10.0.0.1", "", 1};
  PeerRecord receiverPeer{"10.0.0.2", "", 2};
  CString senderKey = "10.0.0.1:1";
  CString receiverKey = "10.0.0.2:2";
  End senderEnd, receiverEnd;

 private:
  void Run() {
    std::unique_lock<std::mutex> guard(lock_);
    while (!stop_) {
      if (queue_.empty()) {
        cv_.wait(guard);
        continue;
      }
      auto [fromSender, d] = std::move(queue_.front());
      queue_.pop_front();
      guard.unlock();
      if (fromSender && d.size() >= 6 && d[0] == kFilePacketType) {
        std::optional<FilePacketView> p = ParseFilePacketBody(d.data() + 1, static_cast<int>(d.size()) - 1);
        if (p) receivers_->ProcessFilePacket(senderPeer, senderKey, p->id, p->code, p->data, p->length);
      } else if (!fromSender && d[0] == kFileFeedbackType) {
        std::optional<FeedbackView> f = ParseFeedbackBody(d.data() + 1, static_cast<int>(d.size()) - 1);
        if (f) senders_->ProcessFeedBackPacket(receiverKey, f->id, f->kind, f->rest);
      }
      guard.lock();
    }
  }
  double loss_;
  std::mt19937 rng_;
  std::mutex lock_;  // guards queue_, stop_ and rng_
  std::condition_variable cv_;
  std::deque<std::pair<bool, std::vector<std::uint8_t>>> queue_;
  bool stop_ = false;
  std::thread thread_;
  FTThreadPool* senders_ = nullptr;
  FileReceiverPool* receivers_ = nullptr;
};

// Stops the link's delivery thread when it goes out of scope; declared after
// the pools, it ends before them, so no datagram reaches a pool that is gone.
class StopAtEnd {
 public:
  explicit StopAtEnd(Link& link) : link_(link) {}
  ~StopAtEnd() { link_.Stop(); }
  StopAtEnd(const StopAtEnd&) = delete;
  StopAtEnd& operator=(const StopAtEnd&) = delete;

 private:
  Link& link_;
};

}  // namespace orvo::test
