// A lock that many readers may hold at once and one writer alone, with the
// members std::unique_lock and std::shared_lock use.
//
// On Windows it is a slim reader/writer lock: MinGW's std::shared_mutex
// (winpthreads' rwlock) makes two semaphores the first time it is locked
// and never closes them, so every hub that came and went left two handles
// behind. A slim lock owns no handle and needs no destruction.
//
// Classes in this file: ReadersWriterLock.
#ifndef ORVO_NET_READERSWRITERLOCK_H
#define ORVO_NET_READERSWRITERLOCK_H

#ifndef _WIN32
#include <shared_mutex>
#endif

namespace orvo::net {

class ReadersWriterLock {
 public:
  ReadersWriterLock() = default;
  ReadersWriterLock(const ReadersWriterLock&) = delete;
  ReadersWriterLock& operator=(const ReadersWriterLock&) = delete;

  void lock();
  void unlock();
  void lock_shared();
  void unlock_shared();

 private:
#ifdef _WIN32
  void* slim_ = nullptr;  // the SRWLOCK itself (one pointer, zero = unlocked)
#else
  std::shared_mutex lock_;
#endif
};

}  // namespace orvo::net

#endif  // ORVO_NET_READERSWRITERLOCK_H
