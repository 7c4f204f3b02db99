// A program of the library for the start-up and exit tests: it says what
// happens on its standard output (the library's own trace lines among
// them when ORVO_GUI_STATICS_TRACE is set) and ends with code 0 unless a
// check failed (code 2).
//
//   statics_probe order           builds a static of its own and returns
//   statics_probe ids             prints "id <index> <id>" of the library
//   statics_probe hooked-sounding returns while a window is hooked and a
//                                 sound plays, the sound ending only once
//                                 the program's statics are gone
//   statics_probe stuck-sound     returns while a sound never ends
//   statics_probe tracked-menu    returns while a popup menu is tracked (in
//                                 its opening animation); its receiver says
//                                 what the menu tells it at exit
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ExtHookSink.h"
#include "ExtLibraryStatics.h"
#include "ExtCmdManager.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"
#include "ExtRegisteredMessages.h"
#include "ExtSoundPlayer.h"

namespace {

void Say(const std::string& line) {
  const std::string text = "probe: " + line + "\n";
  DWORD dwWritten = 0;
  ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &dwWritten, NULL);
}

// Manual-reset events: the program's statics are gone; a sound started.
HANDLE g_hExitBegan = ::CreateEventA(NULL, TRUE, FALSE, NULL);
HANDLE g_hSoundStarted = ::CreateEventA(NULL, TRUE, FALSE, NULL);
bool g_bStuck = false;

// A static object of the program: the library must be complete before it
// is built and still complete after it is gone.
struct ProgramStatic {
  ProgramStatic() {
    const bool bReady = ExtLibraryStaticsBuilt() && CmdManagerFromHolder() != nullptr &&
                        ExtMsgId(kExtMsgColorChanged) != 0 && SoundPlayerFromHolder() != nullptr;
    Say(bReady ? "program static built (library ready)" : "program static built (library NOT ready)");
  }
  ~ProgramStatic() {
    Say(ExtLibraryStaticsBuilt() ? "program static destroyed (library still there)"
                                 : "program static destroyed (library gone)");
    ::SetEvent(g_hExitBegan);
  }
};
ProgramStatic g_programStatic;

// The sound: "plays" until the program's statics are gone (or, stuck,
// never ends).
BOOL WINAPI FakePlaySound(LPCSTR pszSound, HMODULE, DWORD) {
  if (pszSound == NULL)
    return TRUE;  // the purge before an asynchronous sound
  Say(std::string("sound playing ") + pszSound);
  ::SetEvent(g_hSoundStarted);
  if (g_bStuck) {
    ::WaitForSingleObject(g_hExitBegan, INFINITE);
    ::Sleep(INFINITE);
  }
  // Bounded, so that a broken exit shows as a missing line, not a hang.
  const bool bExit = ::WaitForSingleObject(g_hExitBegan, 60000) == WAIT_OBJECT_0;
  Say(bExit ? "sound ended after exit began" : "sound ended before exit began");
  return TRUE;
}

class CountingSink : public CExtHookSink {
 public:
  int m_nSeen = 0;
  bool HandleHookedMessage(LRESULT& lResult, HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam) override {
    if (nMessage == WM_APP + 1)
      ++m_nSeen;
    return CExtHookSink::HandleHookedMessage(lResult, hWnd, nMessage, wParam, lParam);
  }
};

int HookAWindow() {
  HWND hWnd = ::CreateWindowExA(0, "STATIC", "hooked", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
  auto* pSink = new CountingSink;  // left in the chain at exit
  if (hWnd == NULL || !pSink->AttachToWindow(hWnd)) {
    Say("hook failed");
    return 2;
  }
  ::SendMessageA(hWnd, WM_APP + 1, 0, 0);
  Say(pSink->m_nSeen == 1 ? "hooked" : "hook saw nothing");
  return pSink->m_nSeen == 1 ? 0 : 2;
}

int PlayAndReturn(bool bStuck) {
  g_bStuck = bStuck;
  CExtSoundPlayer::SetPlaySoundProc(&FakePlaySound);
  CExtSoundPlayer* pPlayer = SoundPlayerFromHolder();
  if (pPlayer == nullptr)
    return 2;
  pPlayer->PlaySoundById(CExtSoundPlayer::kSoundMenuPopup);
  if (::WaitForSingleObject(g_hSoundStarted, 60000) != WAIT_OBJECT_0) {
    Say("no sound started");
    return 2;
  }
  return 0;
}

// The receiver of the tracked menu. When the menu says it closed, its
// window must be gone and no other window of the menus left on the thread.
HWND g_hMenuWnd = NULL;

struct WindowWalk {
  HWND hReceiver;
  std::string names;
};

BOOL CALLBACK NoteWindow(HWND hWnd, LPARAM lParam) {
  WindowWalk& walk = *reinterpret_cast<WindowWalk*>(lParam);
  char szClass[64] = "";
  ::GetClassNameA(hWnd, szClass, sizeof(szClass));
  // The input-method window the system gives every thread with windows.
  if (hWnd != walk.hReceiver && std::strcmp(szClass, "IME") != 0) walk.names += std::string(" ") + szClass;
  return TRUE;
}

std::string OtherWindowsOfThisThread(HWND hReceiver) {
  WindowWalk walk{hReceiver, std::string()};
  ::EnumThreadWindows(::GetCurrentThreadId(), NoteWindow, reinterpret_cast<LPARAM>(&walk));
  return walk.names.empty() ? " none" : walk.names;
}

LRESULT CALLBACK MenuReceiverProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == 0x0362)  // WM_SETMESSAGESTRING
    Say("prompt " + std::to_string(wParam));
  if (ExtIsMessage(nMessage, kExtMsgNotifyMenuClosed)) {
    Say(std::string("menu closed, its window ") + (::IsWindow(g_hMenuWnd) ? "still there" : "gone") +
        ", other windows:" + OtherWindowsOfThisThread(hWnd));
    return 0;
  }
  return ::DefWindowProcA(hWnd, nMessage, wParam, lParam);
}

int TrackAndReturn() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = MenuReceiverProc;
  wc.hInstance = ::GetModuleHandleA(NULL);
  wc.lpszClassName = "OrvoProbeMenuReceiver";
  ::RegisterClassA(&wc);
  const HWND hReceiver = ::CreateWindowExA(0, wc.lpszClassName, "receiver", WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                                           wc.hInstance, NULL);
  if (hReceiver == NULL) {
    Say("no receiver");
    return 2;
  }
  CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd();
  pMenu->CreatePopupMenu(hReceiver);
  pMenu->ItemInsertCommand(100, -1, "First");
  pMenu->ItemInsertCommand(101, -1, "Second");
  if (!pMenu->TrackPopupMenu(kExtTrackAlignAtPoint, 100, 100) || !IsMenuTracking()) {  // the track owns the menu
    Say("not tracked");
    return 2;
  }
  g_hMenuWnd = ExtMenuTrackingState().GetTrackedMenu()->GetSafeHwnd();
  Say(ExtMenuTrackingState().GetInputLock() != nullptr ? "menu tracked, opening" : "menu tracked");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  Say("main " + mode);
  if (mode == "order")
    return 0;
  if (mode == "ids") {
    for (int i = 0; i < kExtMsgCount; ++i) {
      char szLine[64];
      std::snprintf(szLine, sizeof(szLine), "id %d %u", i, ExtMsgId(static_cast<ExtMsg>(i)));
      Say(szLine);
    }
    return 0;
  }
  if (mode == "hooked-sounding") {
    const int nHooked = HookAWindow();
    return nHooked != 0 ? nHooked : PlayAndReturn(false);
  }
  if (mode == "stuck-sound")
    return PlayAndReturn(true);
  if (mode == "tracked-menu")
    return TrackAndReturn();
  Say("unknown mode");
  return 2;
}
