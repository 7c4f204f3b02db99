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

namespace {

// What the worker reads, on the heap and shared by the starter and the
// worker: the last of the two to let go frees it, so a starter that gave up
// waiting leaves nothing behind that the worker could still read.
struct SoundStartBlock {
  CExtSoundPlayer::SoundThreadParams params;
  CExtSoundPlayer::InternalSoundEventInitDone_t initDone;
  HANDLE hThreadFree = NULL;  // the gate's event; it outlives every worker (see Close)
  std::atomic<int> nRefs{2};
};

void ReleaseStartBlock(SoundStartBlock* pBlock) {
  if (--pBlock->nRefs == 0)
    delete pBlock;
}

}  // namespace

void CExtSoundPlayer::SoundPlayAsync(SoundThreadParams& params) {
  ExtSoundThreadGate* pGate = ExtSoundThreadGate::Current();
  if (pGate == nullptr)
    return;
  CSingleLock lock(pGate->m_pLock, TRUE);
  if (pGate->m_bClosed || ::WaitForSingleObject(pGate->m_pThreadFree->m_hObject, 0) != WAIT_OBJECT_0)
    return;  // a sound is playing: this one is dropped
  SoundStartBlock* pBlock = new SoundStartBlock;
  std::memcpy(pBlock->params.m_szSoundName, params.m_szSoundName, sizeof(params.m_szSoundName));
  pBlock->params.m_szSoundName[kSoundNameLength - 1] = '\0';
  pBlock->params.m_hModule = params.m_hModule;
  pBlock->params.m_dwPlayFlags = params.m_dwPlayFlags;
  pBlock->params.m_pEventInitDone = &pBlock->initDone;
  pBlock->hThreadFree = pGate->m_pThreadFree->m_hObject;
  params.m_pEventInitDone = &pBlock->initDone;
  params.m_hThread = ::CreateThread(NULL, 0, &SoundThreadProc, pBlock, CREATE_SUSPENDED, &params.m_dwThreadId);
  if (params.m_hThread == NULL) {
    delete pBlock;
    params.m_pEventInitDone = nullptr;
    pGate->m_pThreadFree->SetEvent();  // the token goes back: the next sound is not lost
    return;
  }
  ::SetThreadPriority(params.m_hThread, THREAD_PRIORITY_BELOW_NORMAL);
  if (::ResumeThread(params.m_hThread) == static_cast<DWORD>(-1)) {
    // It never ran a line: end it, free what it would have read, and give
    // the token back.
    ::TerminateThread(params.m_hThread, 1);
    ::WaitForSingleObject(params.m_hThread, INFINITE);
    ::CloseHandle(params.m_hThread);
    params.m_hThread = NULL;
    params.m_pEventInitDone = nullptr;
    delete pBlock;
    pGate->m_pThreadFree->SetEvent();
    return;
  }
  // The previous worker gave the token back, so it is ending or gone; the
  // gate keeps the newest one's handle for the join at exit.
  if (pGate->m_hWorker != NULL)
    ::CloseHandle(pGate->m_hWorker);
  pGate->m_hWorker = params.m_hThread;
  pBlock->initDone.WaitInitDone(kStartTimeoutMs);
  params.m_pEventInitDone = nullptr;
  ReleaseStartBlock(pBlock);
}

DWORD WINAPI CExtSoundPlayer::SoundThreadProc(LPVOID pParam) {
  SoundStartBlock* pBlock = static_cast<SoundStartBlock*>(pParam);
  char szName[kSoundNameLength];
  std::memcpy(szName, pBlock->params.m_szSoundName, sizeof(szName));
  szName[kSoundNameLength - 1] = '\0';
  const HMODULE hModule = pBlock->params.m_hModule;
  const DWORD dwFlags = pBlock->params.m_dwPlayFlags;
  const HANDLE hThreadFree = pBlock->hThreadFree;
  pBlock->initDone.SetInitDone();  // from here on the starter may go
  ReleaseStartBlock(pBlock);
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
