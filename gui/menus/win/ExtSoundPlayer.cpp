#include "ExtSoundPlayer.h"

#include <mmsystem.h>

#include <atomic>
#include <cstring>

IMPLEMENT_DYNAMIC(CExtSoundPlayer, CObject)

namespace {

constexpr DWORD kFlagsMenuPopup = SND_ALIAS | SND_NOWAIT | SND_NODEFAULT | SND_ASYNC;  // 0x12003
constexpr DWORD kFlagsMenuCommand = SND_ALIAS | SND_NOWAIT | SND_NODEFAULT;            // 0x12002

std::atomic<CExtSoundPlayer::PlaySoundProc> g_pfnPlaySound{&::PlaySoundA};
std::atomic<ExtSoundThreadGate*> g_pGate{nullptr};
CExtSoundPlayer* g_pPlayer = nullptr;

}  // namespace

// The player ---------------------------------------------------------------------

void CExtSoundPlayer::SetPlaySoundProc(PlaySoundProc pfnPlaySound) {
  g_pfnPlaySound = pfnPlaySound != nullptr ? pfnPlaySound : &::PlaySoundA;
}

void CExtSoundPlayer::PlaySoundById(UINT nSoundId) {
  const char* pszAlias = nullptr;
  DWORD dwFlags = 0;
  switch (nSoundId) {
    case kSoundMenuPopup:
    case kSoundMenuPopupAgain:
      pszAlias = "MenuPopup";
      dwFlags = kFlagsMenuPopup;
      break;
    case kSoundMenuCommand:
      pszAlias = "MenuCommand";
      dwFlags = kFlagsMenuCommand;
      break;
    default:
      return;
  }
  SoundThreadParams params;
  std::strncpy(params.m_szSoundName, pszAlias, kSoundNameLength - 1);
  params.m_dwPlayFlags = dwFlags;
  SoundPlayAsync(params);
}

void CExtSoundPlayer::SoundPlayAsync(SoundThreadParams& params) {
  ExtSoundThreadGate* pGate = ExtSoundThreadGate::Current();
  if (pGate == nullptr)
    return;
  CSingleLock lock(pGate->m_pLock, TRUE);
  if (pGate->m_bClosed || ::WaitForSingleObject(pGate->m_pThreadFree->m_hObject, 0) != WAIT_OBJECT_0)
    return;  // a sound is playing: this one is dropped
  InternalSoundEventInitDone_t initDone;
  params.m_pEventInitDone = &initDone;
  params.m_hThread = ::CreateThread(NULL, 0, &SoundThreadProc, &params, CREATE_SUSPENDED, &params.m_dwThreadId);
  if (params.m_hThread == NULL) {
    pGate->m_pThreadFree->SetEvent();  // the token goes back: the next sound is not lost
    return;
  }
  ::SetThreadPriority(params.m_hThread, THREAD_PRIORITY_BELOW_NORMAL);
  ::ResumeThread(params.m_hThread);
  initDone.WaitInitDone();
  // The previous worker gave the token back, so it is ending or gone; the
  // gate keeps the newest one's handle for the join at exit.
  if (pGate->m_hWorker != NULL)
    ::CloseHandle(pGate->m_hWorker);
  pGate->m_hWorker = params.m_hThread;
}

DWORD WINAPI CExtSoundPlayer::SoundThreadProc(LPVOID pParam) {
  SoundThreadParams& params = *static_cast<SoundThreadParams*>(pParam);
  char szName[kSoundNameLength];
  std::memcpy(szName, params.m_szSoundName, sizeof(szName));
  szName[kSoundNameLength - 1] = '\0';
  const HMODULE hModule = params.m_hModule;
  const DWORD dwFlags = params.m_dwPlayFlags;
  // The starter holds the gate's lock until the init-done signal, so the
  // gate is alive here; its event outlives this thread (see Close).
  const HANDLE hThreadFree = ExtSoundThreadGate::Current()->m_pThreadFree->m_hObject;
  params.m_pEventInitDone->SetInitDone();  // from here on the starter's record may vanish
  const PlaySoundProc pfnPlaySound = g_pfnPlaySound;
  if ((dwFlags & SND_ASYNC) != 0)
    pfnPlaySound(NULL, NULL, SND_PURGE);
  pfnPlaySound(szName, hModule, dwFlags);
  ::SetEvent(hThreadFree);
  return 0;
}

// The gate -------------------------------------------------------------------------

ExtSoundThreadGate::ExtSoundThreadGate() : m_pLock(new CCriticalSection), m_pThreadFree(new CEvent(TRUE, FALSE)) {
  ExtSoundThreadGate* pNone = nullptr;
  g_pGate.compare_exchange_strong(pNone, this);
}

ExtSoundThreadGate::~ExtSoundThreadGate() { Close(); }

ExtSoundThreadGate* ExtSoundThreadGate::Current() { return g_pGate; }

bool ExtSoundThreadGate::WaitForWorker(DWORD dwTimeoutMs) {
  HANDLE hWorker = NULL;
  {
    if (m_pLock == nullptr)
      return true;
    CSingleLock lock(m_pLock, TRUE);
    if (m_hWorker == NULL ||
        !::DuplicateHandle(::GetCurrentProcess(), m_hWorker, ::GetCurrentProcess(), &hWorker, SYNCHRONIZE, FALSE, 0))
      return m_hWorker == NULL;
  }
  const bool bEnded = ::WaitForSingleObject(hWorker, dwTimeoutMs) == WAIT_OBJECT_0;
  ::CloseHandle(hWorker);
  return bEnded;
}

bool ExtSoundThreadGate::Close(DWORD dwTimeoutMs) {
  if (m_pLock == nullptr)
    return true;  // closed before
  HANDLE hWorker = NULL;
  {
    CSingleLock lock(m_pLock, TRUE);
    m_bClosed = true;
    hWorker = m_hWorker;
    m_hWorker = NULL;
  }
  ExtSoundThreadGate* pThis = this;
  g_pGate.compare_exchange_strong(pThis, nullptr);
  const bool bJoined = hWorker == NULL || ::WaitForSingleObject(hWorker, dwTimeoutMs) == WAIT_OBJECT_0;
  if (hWorker != NULL)
    ::CloseHandle(hWorker);
  if (bJoined) {
    delete m_pThreadFree;
    delete m_pLock;
  }
  // else the worker still signals the event when its sound ends: both stay.
  m_pThreadFree = nullptr;
  m_pLock = nullptr;
  return bJoined;
}

// The holder -----------------------------------------------------------------------

SoundPlayerHolder::SoundPlayerHolder() : m_pPlayer(new CExtSoundPlayer) {
  if (g_pPlayer == nullptr)
    g_pPlayer = m_pPlayer;
}

SoundPlayerHolder::~SoundPlayerHolder() {
  if (g_pPlayer == m_pPlayer)
    g_pPlayer = nullptr;
  delete m_pPlayer;
}

CExtSoundPlayer* SoundPlayerFromHolder() { return g_pPlayer; }
