// The user-interface sounds of the popup menus: the system sound aliases
// "MenuPopup" (a menu opens) and "MenuCommand" (a menu command is chosen),
// each played on a short-lived worker thread so that the thread driving the
// menus never waits for a sound. At most one worker runs at a time; a sound
// asked for while another plays is dropped.
//
// The worker's token is the sound-thread-free event (auto-reset, created
// signalled): a starter takes it with a zero time-out wait, the worker gives
// it back when its sound ended. The gate that holds the event, the lock
// around starting and the running worker's handle is built by the library's
// start-up after the player's holder and closed at exit before it: closing
// waits (bounded) for the worker, and a worker that outlives the wait keeps
// the event it still signals.
//
// Classes in this file: CExtSoundPlayer (with InternalSoundEventInitDone_t
// and SoundThreadParams), ExtSoundThreadGate, SoundPlayerHolder. Functions:
// SoundPlayerFromHolder.
#ifndef ORVO_GUI_EXTSOUNDPLAYER_H
#define ORVO_GUI_EXTSOUNDPLAYER_H

#ifndef _WIN32
#error "ExtSoundPlayer.h is for the Windows builds"
#endif

#include "afxmt.h"
#include "afxwin.h"

class CExtSoundPlayer : public CObject {
  DECLARE_DYNAMIC(CExtSoundPlayer)

 public:
  // Sound ids: 1 and 2 "MenuPopup" (asynchronous, purging what plays),
  // 3 "MenuCommand" (synchronous on the worker); others play nothing.
  enum : UINT { kSoundMenuPopup = 1, kSoundMenuPopupAgain = 2, kSoundMenuCommand = 3 };
  enum : int { kSoundNameLength = 1024 };
  // How long a starter waits for its worker to copy the parameters; a
  // worker that starts later reads its own copy, never the starter's stack.
  static constexpr DWORD kStartTimeoutMs = 10000;

  // Signalled by the worker once it copied its parameters.
  class InternalSoundEventInitDone_t : public CEvent {
   public:
    InternalSoundEventInitDone_t() : CEvent(FALSE, TRUE) {}
    void SetInitDone() { SetEvent(); }
    // True once the worker copied its parameters; false after dwTimeoutMs.
    bool WaitInitDone(DWORD dwTimeoutMs) { return ::WaitForSingleObject(m_hObject, dwTimeoutMs) == WAIT_OBJECT_0; }
  };

  // What the caller fills on its stack; the starter hands the worker a copy
  // that the two share (the caller may go once the worker has it).
  struct SoundThreadParams {
    InternalSoundEventInitDone_t* m_pEventInitDone = nullptr;
    char m_szSoundName[kSoundNameLength] = {0};
    HMODULE m_hModule = NULL;
    DWORD m_dwPlayFlags = 0;
    HANDLE m_hThread = NULL;
    DWORD m_dwThreadId = 0;
  };

  // The system's PlaySoundA, or a stand-in of the tests.
  typedef BOOL(WINAPI* PlaySoundProc)(LPCSTR pszSound, HMODULE hModule, DWORD dwFlags);

  CExtSoundPlayer() = default;
  ~CExtSoundPlayer() override = default;

  virtual void PlaySoundById(UINT nSoundId);
  // Starts one worker for the record and returns once it copied the record
  // (or after kStartTimeoutMs); nothing when a worker runs or no gate is
  // open. A worker that cannot be resumed is ended and the token given back.
  static void SoundPlayAsync(SoundThreadParams& params);
  // Null puts the system's PlaySoundA back.
  static void SetPlaySoundProc(PlaySoundProc pfnPlaySound);

 private:
  static DWORD WINAPI SoundThreadProc(LPVOID pParams);
};

// The sound-thread-free event, the lock that makes its test and the thread
// start one step, and the handle of the last worker.
class ExtSoundThreadGate {
 public:
  // How long exit waits for a playing sound.
  static constexpr DWORD kJoinTimeoutMs = 5000;

  ExtSoundThreadGate();
  // Close() when nobody called it.
  ~ExtSoundThreadGate();
  ExtSoundThreadGate(const ExtSoundThreadGate&) = delete;
  ExtSoundThreadGate& operator=(const ExtSoundThreadGate&) = delete;

  // The open gate of the process, or null.
  static ExtSoundThreadGate* Current();

  // Refuses new sounds and waits for the worker. True when no worker is
  // left; false when one outlived the wait: then the event and the lock are
  // kept alive for it (never freed).
  bool Close(DWORD dwTimeoutMs = kJoinTimeoutMs);
  // Waits for the last worker started to end; true when none runs.
  bool WaitForWorker(DWORD dwTimeoutMs);

 private:
  friend class CExtSoundPlayer;
  CCriticalSection* m_pLock;  // guards m_hWorker, m_bClosed and the token test
  CEvent* m_pThreadFree;      // signalled while no worker runs
  HANDLE m_hWorker = NULL;    // the last worker started (may have ended)
  bool m_bClosed = false;
};

// Owns the process's sound player.
class SoundPlayerHolder {
 public:
  SoundPlayerHolder();
  ~SoundPlayerHolder();
  SoundPlayerHolder(const SoundPlayerHolder&) = delete;
  SoundPlayerHolder& operator=(const SoundPlayerHolder&) = delete;
  CExtSoundPlayer* GetPlayer() const { return m_pPlayer; }

 private:
  CExtSoundPlayer* m_pPlayer;
};

// The player of the living holder, or null.
CExtSoundPlayer* SoundPlayerFromHolder();

#endif  // ORVO_GUI_EXTSOUNDPLAYER_H
