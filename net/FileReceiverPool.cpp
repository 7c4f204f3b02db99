/*
 * Routes each incoming file packet to the receiver of its transfer and ages the transfers from a
 * watchdog thread. A file info can create a receiver once admission allows it; other codes go to a
 * receiver found by key, or to Unknown when there is none. The packet path and the watchdog share
 * the maps under lock_ and work on a receiver under its own lock. Where both are held, the
 * receiver's lock is taken first and lock_ second, so lock_ must be released before a receiver is
 * locked.
 */
#include "FileReceiverPool.h"

#include "NetTrace.h"

#include <vector>

namespace orvo::net {

FileReceiverPool::FileReceiverPool(P2PSender* sender) : sender_(sender) {}

FileReceiverPool::~FileReceiverPool() {
  // The watchdog is joined before the receivers are dropped and the members destroyed, because its
  // passes use both.
  StopWatchdog();
  DropAll();
}

// A new folder affects only receivers made afterwards: FileInfo copies the setting into the target
// of each new one.
void FileReceiverPool::SetIncomingFolder(const CString& folder) {
  std::lock_guard<std::mutex> guard(lock_);
  incomingFolder_ = folder;
}

void FileReceiverPool::SetReceivePath(const CString& path) {
  std::lock_guard<std::mutex> guard(lock_);
  receivePath_ = path;
}

void FileReceiverPool::SetNotifier(TransferNotifier notify) {
  std::lock_guard<std::mutex> guard(lock_);
  notify_ = std::move(notify);
}

void FileReceiverPool::SetAdmission(AdmissionCheck check) {
  std::lock_guard<std::mutex> guard(lock_);
  admission_ = std::move(check);
}

// Sender "A" with id 7 gives "A:7", so one sender can have several transfers side by side under
// different ids.
std::string FileReceiverPool::Key(const CString& from, std::uint8_t id) {
  CString key;
  key.Format("%s:%d", static_cast<const char*>(from), id);
  return std::string(key);
}

// The shared pointer keeps the receiver alive for the caller even if another thread removes it
// from the map before the caller has locked it.
std::shared_ptr<FileReceiver> FileReceiverPool::Find(const std::string& key) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = receivers_.find(key);
  return it == receivers_.end() ? nullptr : it->second;
}

// The caller holds lock_. Comparing the pointer as well as the key keeps a late removal from
// erasing a newer receiver that has taken the same key.
void FileReceiverPool::RemoveLocked(const std::string& key, const std::shared_ptr<FileReceiver>& receiver) {
  auto it = receivers_.find(key);
  if (it != receivers_.end() && it->second == receiver) receivers_.erase(it);
}

void FileReceiverPool::Remove(const std::string& key, const std::shared_ptr<FileReceiver>& receiver) {
  std::lock_guard<std::mutex> guard(lock_);
  RemoveLocked(key, receiver);
}

void FileReceiverPool::RemoveCompleted(const CString& from, std::uint8_t id,
                                       const std::shared_ptr<FileReceiver>& receiver, std::uint32_t now) {
  // Removal and remembering happen under one hold of lock_. Otherwise a packet arriving between
  // them would find neither the receiver nor the completed entry, and its sender would get no
  // answer.
  std::lock_guard<std::mutex> guard(lock_);
  RemoveLocked(Key(from, id), receiver);
  completed_[std::string(from)] = Completed{id, now};
}

void FileReceiverPool::FileInfo(const PeerRecord& peer, const CString& from, std::uint8_t id,
                                const std::uint8_t* data, int length, std::uint32_t now) {
  std::string key = Key(from, id);
  std::shared_ptr<FileReceiver> receiver;
  {
    std::lock_guard<std::mutex> guard(lock_);
    completed_.erase(std::string(from));  // a new transfer from the address
    auto it = receivers_.find(key);
    if (it != receivers_.end()) {
      // A repeated file info reaches the receiver already there, without asking for admission or
      // building a target again.
      receiver = it->second;
    } else {
      const CString named = FileInfoPath(data, length);
      // With no admission check set, every new transfer is refused. The check runs under lock_,
      // which is not recursive, so it must not call back into a pool method that takes it.
      Admission admission = admission_ ? admission_(from, &named) : Admission::Refuse;
      // The answer to this side's request has come; another transfer from
      // the same address (one that was going to a program before this one)
      // is not that answer.
      if (admission == Admission::AskedFor || admission == Admission::AskedForChosenOnly)
        expected_.erase(std::string(from));
      // From here only AskedFor and IncomingOnly can go on: without a chosen path this answer
      // turns into a refusal, though the request already counts as answered.
      if (admission == Admission::AskedForChosenOnly)
        admission = receivePath_.IsEmpty() ? Admission::Refuse : Admission::AskedFor;
      if (admission == Admission::Refuse) {
        NetTrace("ProcessFilePacket: a transfer from %s refused.\r\n", static_cast<const char*>(from));
        std::vector<std::uint8_t> stop = BuildFeedback(id, kFeedbackStop);
        sender_->SendRaw(peer, stop.data(), static_cast<int>(stop.size()));
        return;
      }
      ReceiveTarget target;
      target.incomingFolder = incomingFolder_;
      // An IncomingOnly transfer keeps chosenFile empty, so a peer that was not asked cannot
      // replace the file the user chose.
      if (admission == Admission::AskedFor) target.chosenFile = receivePath_;
      receiver = std::make_shared<FileReceiver>(peer, id, sender_, notify_, target, now);
      receivers_[key] = receiver;
    }
  }
  std::lock_guard<std::mutex> guard(receiver->Lock());
  receiver->TouchPacketTime(now);
  if (receiver->OnFileInfo(data, length, now) != FileReceiver::Outcome::Continue) Remove(key, receiver);
}

void FileReceiverPool::Unknown(const PeerRecord& peer, const CString& from, std::uint8_t id, std::uint32_t code,
                               std::uint32_t now) {
  TransferNotifier notify;
  bool remembered = false;
  bool mayDeliver = false;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (code == kCodeNotAvailable) {
      completed_.erase(std::string(from));  // a new transfer, refused at once
      // The refusal answers the request; leaving the entry would make the watchdog report the same
      // request again as a silent peer.
      expected_.erase(std::string(from));
    } else {
      auto done = completed_.find(std::string(from));
      // Both the id and the age must match: an entry 119999 ms old still counts, one 120000 ms old
      // does not.
      remembered = done != completed_.end() && done->second.id == id &&
                   TransferElapsed(now, done->second.at) < kCompletedMemoryMs;
    }
    // The notifier is copied so that it can be called after lock_ is released.
    notify = notify_;
    mayDeliver = admission_ && admission_(from, nullptr) != Admission::Refuse;
  }
  if (remembered) {
    // The sender goes on: it missed the completion message.
    std::vector<std::uint8_t> again = BuildFeedback(id, kFeedbackComplete);
    sender_->SendRaw(peer, again.data(), static_cast<int>(again.size()));
  } else if (code == kCodeNotAvailable && mayDeliver && notify) {
    notify(kReceiveEndedMessage, kEndNotAvailable, 0);
  }
}

void FileReceiverPool::ProcessFilePacket(const PeerRecord& peer, const CString& from, std::uint8_t id,
                                         std::uint32_t code, const std::uint8_t* data, int length) {
  ProcessFilePacket(peer, from, id, code, data, length, TransferTick());
}

void FileReceiverPool::ProcessFilePacket(const PeerRecord& peer, const CString& from, std::uint8_t id,
                                         std::uint32_t code, const std::uint8_t* data, int length,
                                         std::uint32_t now) {
  if (code == kCodeFileInfo) {
    FileInfo(peer, from, id, data, length, now);
    return;
  }
  const std::string key = Key(from, id);
  std::shared_ptr<FileReceiver> receiver = Find(key);
  if (!receiver) {
    Unknown(peer, from, id, code, now);
    return;
  }
  std::lock_guard<std::mutex> guard(receiver->Lock());
  // Any packet for a known transfer counts as a sign of life, even a control code that is ignored
  // below.
  receiver->TouchPacketTime(now);
  FileReceiver::Outcome outcome = FileReceiver::Outcome::Continue;
  if (code == kCodeRoundEnd) {
    outcome = receiver->OnRoundEnd(now);
  } else if (code == kCodeCancelled) {
    receiver->OnCancelled();
    // OnCancelled returns no outcome, so it is set here to have the receiver taken out of the map.
    outcome = FileReceiver::Outcome::Dropped;
  } else if (code >= kFirstControlCode) {
    NetTrace("ProcessFilePacket: other packet.\r\n");
  } else {
    // Codes below kFirstControlCode are block indexes, which is why the control codes are tested
    // first.
    outcome = receiver->OnBlock(code, data, length, now);
  }
  if (outcome == FileReceiver::Outcome::Done)
    RemoveCompleted(from, id, receiver, now);
  else if (outcome != FileReceiver::Outcome::Continue)
    Remove(key, receiver);
}

void FileReceiverPool::ExpectTransfer(const CString& from) { ExpectTransfer(from, TransferTick()); }

void FileReceiverPool::ExpectTransfer(const CString& from, std::uint32_t now) {
  std::lock_guard<std::mutex> guard(lock_);
  // A second request to the same address overwrites the time, so the silence period starts over
  // and one entry stands for both.
  expected_[std::string(from)] = now;
}

void FileReceiverPool::ForgetFinished(const CString& from) {
  std::lock_guard<std::mutex> guard(lock_);
  completed_.erase(std::string(from));
}

void FileReceiverPool::StartWatchdog() {
  StopWatchdog();
  // Set before the thread starts, since WatchdogLoop would return at once if it found the flag
  // false.
  watchdogRunning_ = true;
  watchdogThread_ = std::thread([this] {
    // An exception leaving a thread function would terminate the whole process.
    try {
      WatchdogLoop();
    } catch (...) {
      NetTrace("file watchdog ended by an exception\r\n");
    }
  });
}

void FileReceiverPool::StopWatchdog() {
  {
    // Clearing the flag under wakeLock_ keeps the change from falling between the loop's test and
    // its sleep, where the notification would be lost and the stop would wait out the timeout.
    std::lock_guard<std::mutex> guard(wakeLock_);
    watchdogRunning_ = false;
  }
  wake_.notify_all();
  // Must not run on the watchdog thread itself, for example from a notifier it calls, because a
  // thread cannot join itself.
  if (watchdogThread_.joinable()) watchdogThread_.join();
}

void FileReceiverPool::WatchdogLoop() {
  std::unique_lock<std::mutex> guard(wakeLock_);
  while (watchdogRunning_) {
    // The pass runs without wakeLock_, so StopWatchdog can clear the flag meanwhile; the wait then
    // sees it and returns without sleeping.
    guard.unlock();
    std::uint32_t wait = WatchdogPass(TransferTick());
    guard.lock();
    wake_.wait_for(guard, std::chrono::milliseconds(wait), [this] { return !watchdogRunning_; });
  }
}

std::uint32_t FileReceiverPool::WatchdogPass(std::uint32_t now) {
  std::vector<std::pair<std::string, std::shared_ptr<FileReceiver>>> all;
  int unanswered = 0;
  TransferNotifier notify;
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Working on a copy lets the receivers be locked one by one after lock_ is released, and lets
    // Remove change the map during the loop.
    all.assign(receivers_.begin(), receivers_.end());
    for (auto it = completed_.begin(); it != completed_.end();)
      it = TransferElapsed(now, it->second.at) >= kCompletedMemoryMs ? completed_.erase(it) : std::next(it);
    for (auto it = expected_.begin(); it != expected_.end();) {
      // Exactly kTransferSilenceMs is not yet silence; the request is given up only beyond it, and
      // erasing it here means it is reported once.
      bool silent = TransferElapsed(now, it->second) > kTransferSilenceMs;
      if (silent) ++unanswered;
      it = silent ? expected_.erase(it) : std::next(it);
    }
    notify = notify_;
  }
  for (int i = 0; i < unanswered; ++i) {
    NetTrace("No answer to the request for a file.\r\n");
    if (notify) notify(kReceiveEndedMessage, kEndPeerSilent, 0);
  }
  for (auto& [key, receiver] : all) {
    std::lock_guard<std::mutex> guard(receiver->Lock());
    if (receiver->OnWatchdog(now) != FileReceiver::Outcome::Continue) Remove(key, receiver);
  }
  // Judged by the copy taken at the start, so a pass that drops the last transfer still asks for
  // the short wait once.
  return all.empty() ? kWatchdogPassMs : kBusyWatchdogPassMs;
}

void FileReceiverPool::DropAll() {
  std::map<std::string, std::shared_ptr<FileReceiver>> all;
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Swapping empties the map at once, so later packets find no receiver here. Locking receivers
    // while holding lock_ could deadlock with a packet step that holds its receiver and waits for
    // lock_ in Remove.
    all.swap(receivers_);
  }
  for (auto& [key, receiver] : all) {
    std::lock_guard<std::mutex> guard(receiver->Lock());
    receiver->Abandon();
  }
}

std::size_t FileReceiverPool::Count() const {
  std::lock_guard<std::mutex> guard(lock_);
  return receivers_.size();
}

}  // namespace orvo::net
