/*
 * Forwards the four members to a slim reader/writer lock on Windows and to std::shared_mutex
 * elsewhere. A thread must release in the mode it acquired, and must not lock again while it holds
 * the lock.
 */
#include "ReadersWriterLock.h"

#ifdef _WIN32
#include "NetSockets.h"  // Winsock 2 before <windows.h>

#include <windows.h>
#endif

namespace orvo::net {

#ifdef _WIN32

namespace {

static_assert(sizeof(SRWLOCK) == sizeof(void*), "an SRWLOCK is one pointer");

// Takes the slot by reference, because the lock is the member itself and a copy would guard
// nothing.
PSRWLOCK Slim(void*& slot) { return reinterpret_cast<PSRWLOCK>(&slot); }

}  // namespace

void ReadersWriterLock::lock() { ::AcquireSRWLockExclusive(Slim(slim_)); }
void ReadersWriterLock::unlock() { ::ReleaseSRWLockExclusive(Slim(slim_)); }
void ReadersWriterLock::lock_shared() { ::AcquireSRWLockShared(Slim(slim_)); }
void ReadersWriterLock::unlock_shared() { ::ReleaseSRWLockShared(Slim(slim_)); }

#else

void ReadersWriterLock::lock() { lock_.lock(); }
void ReadersWriterLock::unlock() { lock_.unlock(); }
void ReadersWriterLock::lock_shared() { lock_.lock_shared(); }
void ReadersWriterLock::unlock_shared() { lock_.unlock_shared(); }

#endif

}  // namespace orvo::net
