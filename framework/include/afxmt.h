// Synchronisation objects.
//
// Classes in this file: CSyncObject, CSemaphore, CMutex, CEvent,
// CCriticalSection, CSingleLock.
//
// Each object wraps one kernel object in m_hObject (CCriticalSection wraps
// a critical section and has no handle), so that owners can also wait on
// the handle with WaitForSingleObject. In the native build the kernel
// objects are the framework's emulation (afxwintypes.h).
#ifndef ORVO_AFXMT_H
#define ORVO_AFXMT_H

#include "afx.h"

#ifndef _WIN32
#include <mutex>
#endif

class CSyncObject : public CObject {
  DECLARE_DYNAMIC(CSyncObject)
 public:
  explicit CSyncObject(LPCTSTR pstrName);
  ~CSyncObject() override;

  HANDLE m_hObject;
  operator HANDLE() const { return m_hObject; }

  // TRUE when the object was acquired within the time.
  virtual BOOL Lock(DWORD dwTimeout = INFINITE);
  virtual BOOL Unlock() = 0;
  virtual BOOL Unlock(LONG lCount, LPLONG lpPrevCount = NULL);

 private:
  CSyncObject(const CSyncObject&) = delete;
  void operator=(const CSyncObject&) = delete;
};

class CSemaphore : public CSyncObject {
  DECLARE_DYNAMIC(CSemaphore)
 public:
  explicit CSemaphore(LONG lInitialCount = 1, LONG lMaxCount = 1, LPCTSTR pstrName = NULL,
                      LPSECURITY_ATTRIBUTES lpsaAttributes = NULL);
  ~CSemaphore() override;
  BOOL Unlock() override;
  BOOL Unlock(LONG lCount, LPLONG lprevCount = NULL) override;
};

class CMutex : public CSyncObject {
  DECLARE_DYNAMIC(CMutex)
 public:
  explicit CMutex(BOOL bInitiallyOwn = FALSE, LPCTSTR lpszName = NULL, LPSECURITY_ATTRIBUTES lpsaAttribute = NULL);
  ~CMutex() override;
  BOOL Unlock() override;
  using CSyncObject::Unlock;
};

class CEvent : public CSyncObject {
  DECLARE_DYNAMIC(CEvent)
 public:
  // bInitiallyOwn TRUE = signalled at the start; bManualReset FALSE = each
  // successful wait resets it.
  explicit CEvent(BOOL bInitiallyOwn = FALSE, BOOL bManualReset = FALSE, LPCTSTR lpszName = NULL,
                  LPSECURITY_ATTRIBUTES lpsaAttribute = NULL);
  ~CEvent() override;

  BOOL SetEvent();
  BOOL PulseEvent();
  BOOL ResetEvent();
  BOOL Unlock() override;
  using CSyncObject::Unlock;
};

class CCriticalSection : public CSyncObject {
  DECLARE_DYNAMIC(CCriticalSection)
 public:
  CCriticalSection();
  ~CCriticalSection() override;

  // Recursive: the owning thread may lock again (and unlocks as often).
  BOOL Lock();
  BOOL Lock(DWORD dwTimeout) override;
  BOOL Unlock() override;
  using CSyncObject::Unlock;

#ifdef _WIN32
  operator CRITICAL_SECTION*() { return &m_sect; }
  CRITICAL_SECTION m_sect;
#else
  std::recursive_mutex m_sect;
#endif
};

class CSingleLock {
 public:
  explicit CSingleLock(CSyncObject* pObject, BOOL bInitialLock = FALSE);
  ~CSingleLock();

  BOOL Lock(DWORD dwTimeOut = INFINITE);
  BOOL Unlock();
  BOOL Unlock(LONG lCount, LPLONG lPrevCount = NULL);
  BOOL IsLocked() const { return m_bAcquired; }

 protected:
  CSyncObject* m_pObject;
  HANDLE m_hObject;
  BOOL m_bAcquired;

 private:
  CSingleLock(const CSingleLock&) = delete;
  void operator=(const CSingleLock&) = delete;
};

#endif  // ORVO_AFXMT_H
