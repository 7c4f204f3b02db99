// The library's start-up and exit, seen from outside (statics_probe runs
// as a child process with its standard output in a file), the registered
// messages, the same-thread rule of pointer-carrying messages, the menu
// sounds' single worker and a menu still tracked at exit (the probe shows
// it on the screen, so the test holds the display).
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ExtLibraryStatics.h"
#include "ExtRegisteredMessages.h"
#include "ExtSoundPlayer.h"
#include "import_redirect.h"
#include "test_support.h"

namespace {

using orvo::test::TempFolder;

// The probe's bound, scaled to this machine.
const DWORD kProbeTimeoutMs = orvo::test::ScaledWaitMs(120000);

struct ProbeRun {
  bool bEnded = false;
  DWORD dwExitCode = 99;
  std::vector<std::string> lines;
  std::string Text() const {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
  }
  int IndexOf(const std::string& line) const {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == line) return static_cast<int>(i);
    return -1;
  }
};

std::string ProbePath() {
  char szExe[MAX_PATH] = "";
  ::GetModuleFileNameA(nullptr, szExe, sizeof(szExe));
  std::string path = szExe;
  return path.substr(0, path.rfind('\\') + 1) + "statics_probe.exe";
}

// Runs the probe with the trace on; the probe is ended on a time-out.
ProbeRun RunProbe(const std::string& mode) {
  ProbeRun run;
  TempFolder folder("statics-probe");
  const std::string outPath = (folder.Path() / "out.txt").string();
  SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, TRUE};
  HANDLE hOut = ::CreateFileA(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0, NULL);
  if (hOut == INVALID_HANDLE_VALUE) return run;
  STARTUPINFOA si = {};
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = hOut;
  si.hStdError = hOut;
  si.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION pi = {};
  std::string command = "\"" + ProbePath() + "\" " + mode;
  ::SetEnvironmentVariableA("ORVO_GUI_STATICS_TRACE", "1");
  const BOOL bStarted =
      ::CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
  ::SetEnvironmentVariableA("ORVO_GUI_STATICS_TRACE", nullptr);
  ::CloseHandle(hOut);
  if (!bStarted) return run;
  run.bEnded = ::WaitForSingleObject(pi.hProcess, kProbeTimeoutMs) == WAIT_OBJECT_0;
  if (!run.bEnded) {
    ::TerminateProcess(pi.hProcess, 98);
    ::WaitForSingleObject(pi.hProcess, kProbeTimeoutMs);
  }
  ::GetExitCodeProcess(pi.hProcess, &run.dwExitCode);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  std::ifstream in(outPath);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    run.lines.push_back(line);
  }
  return run;
}

const std::vector<std::string> kStartLines = {
    "statics: start command-manager holder", "statics: start resource-manager holder",
    "statics: start paint-manager holder",   "statics: start glyphs",
    "statics: start messages 0-11",          "statics: start sound-player holder",
    "statics: start sound-thread gate",      "statics: start messages 12-19",
    "statics: start messages 20",            "statics: start cursors",
    "statics: start messages 21-28",         "statics: start hook-chain registry",
    "statics: start messages 29-31",         "statics: start menu tracking state",
};

const std::vector<std::string> kExitLines = {
    "statics: exit menu tracking state",
    "statics: exit hook-chain registry",
    "statics: exit sound-thread gate (no worker left)",
    "statics: exit sound-player holder",
    "statics: exit glyphs",
    "statics: exit paint-manager holder",
    "statics: exit resource-manager holder",
    "statics: exit command-manager holder",
};

TEST(LibraryStatics, BuiltBeforeTheProgramsStaticsAndDestroyedInReverseAfterThem) {
  const ProbeRun run = RunProbe("order");
  ASSERT_TRUE(run.bEnded) << run.Text();
  EXPECT_EQ(0u, run.dwExitCode) << run.Text();
  std::vector<std::string> expected = kStartLines;
  expected.push_back("probe: program static built (library ready)");
  expected.push_back("probe: main order");
  expected.push_back("probe: program static destroyed (library still there)");
  expected.insert(expected.end(), kExitLines.begin(), kExitLines.end());
  EXPECT_EQ(expected, run.lines) << run.Text();
}

TEST(LibraryStatics, ExitWhileHookedAndSoundingJoinsTheSoundAndEndsWithZero) {
  const ProbeRun run = RunProbe("hooked-sounding");
  ASSERT_TRUE(run.bEnded) << run.Text();
  EXPECT_EQ(0u, run.dwExitCode) << run.Text();
  EXPECT_NE(-1, run.IndexOf("probe: hooked")) << run.Text();
  EXPECT_NE(-1, run.IndexOf("probe: sound playing MenuPopup")) << run.Text();
  // The sound ends only once the program's statics are gone; the gate's
  // exit waited for it.
  const int nStaticGone = run.IndexOf("probe: program static destroyed (library still there)");
  const int nSoundEnded = run.IndexOf("probe: sound ended after exit began");
  const int nGateClosed = run.IndexOf("statics: exit sound-thread gate (no worker left)");
  const int nRegistryGone = run.IndexOf("statics: exit hook-chain registry");
  const int nLast = run.IndexOf("statics: exit command-manager holder");
  EXPECT_TRUE(nStaticGone >= 0 && nStaticGone < nSoundEnded && nSoundEnded < nGateClosed) << run.Text();
  EXPECT_TRUE(nStaticGone < nRegistryGone && nRegistryGone < nGateClosed && nGateClosed < nLast) << run.Text();
}

TEST(LibraryStatics, ExitWithASoundThatNeverEndsWaitsBoundedAndEndsWithZero) {
  const DWORD dwStart = ::GetTickCount();
  const ProbeRun run = RunProbe("stuck-sound");
  ASSERT_TRUE(run.bEnded) << run.Text();
  EXPECT_EQ(0u, run.dwExitCode) << run.Text();
  EXPECT_NE(-1, run.IndexOf("statics: exit sound-thread gate (worker still playing: event and lock kept)"))
      << run.Text();
  // The holders after the gate still go, in order.
  EXPECT_EQ(run.lines.back(), "statics: exit command-manager holder") << run.Text();
  EXPECT_GE(::GetTickCount() - dwStart, ExtSoundThreadGate::kJoinTimeoutMs) << run.Text();
}

// A menu still tracked (in its opening animation) when the program
// returns: the library's exit closes it before anything it uses goes; the
// receiver is told as on any close, and by then no window of the menu is
// left.
TEST(LibraryStatics, ExitWithATrackedMenuClosesItFirst) {
  const ProbeRun run = RunProbe("tracked-menu");
  ASSERT_TRUE(run.bEnded) << run.Text();
  EXPECT_EQ(0u, run.dwExitCode) << run.Text();
  const int nTracked = run.IndexOf("probe: menu tracked, opening");
  const int nStateExit = run.IndexOf("statics: exit menu tracking state");
  const int nPrompt = run.IndexOf("probe: prompt 57345");
  const int nClosed = run.IndexOf("probe: menu closed, its window gone, other windows: none");
  const int nRegistryGone = run.IndexOf("statics: exit hook-chain registry");
  EXPECT_TRUE(nTracked >= 0 && nTracked < nStateExit && nStateExit < nPrompt && nPrompt < nClosed &&
              nClosed < nRegistryGone)
      << run.Text();
  EXPECT_EQ(1, std::count_if(run.lines.begin(), run.lines.end(),
                             [](const std::string& line) { return line.rfind("probe: menu closed", 0) == 0; }))
      << run.Text();
  EXPECT_EQ(run.lines.back(), "statics: exit command-manager holder") << run.Text();
}

// The 32 ids: registered, distinct, in the registered-message range, and
// the ones any process gets for the same strings.
TEST(LibraryStatics, MessageIdsAreRegisteredDistinctAndTheSameInAnotherProcess) {
  std::set<UINT> seen;
  for (int i = 0; i < kExtMsgCount; ++i) {
    const UINT id = ExtMsgId(static_cast<ExtMsg>(i));
    EXPECT_GE(id, 0xC000u) << g_ExtMsgNames[i];
    EXPECT_TRUE(seen.insert(id).second) << g_ExtMsgNames[i];
    EXPECT_EQ(::RegisterWindowMessageA(g_ExtMsgNames[i]), id) << g_ExtMsgNames[i];
  }
  const ProbeRun run = RunProbe("ids");
  ASSERT_TRUE(run.bEnded) << run.Text();
  for (int i = 0; i < kExtMsgCount; ++i) {
    const std::string line = "probe: id " + std::to_string(i) + " " + std::to_string(ExtMsgId(static_cast<ExtMsg>(i)));
    EXPECT_NE(-1, run.IndexOf(line)) << line << "\n" << run.Text();
  }
}

TEST(LibraryStatics, SharedCursorsAreLoaded) {
  for (int i = 0; i < kExtCursorCount; ++i) EXPECT_NE(nullptr, ExtSharedCursor(static_cast<ExtCursor>(i))) << i;
  EXPECT_EQ(nullptr, ExtSharedCursor(kExtCursorCount));
  EXPECT_TRUE(ExtLibraryStaticsBuilt());
}

// Pointer-carrying messages ----------------------------------------------------------

std::vector<int>* g_pVerdicts = nullptr;  // 1 honoured, 0 refused

LRESULT CALLBACK PointerReceiverProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (ExtIsMessage(nMessage, kExtMsgPopupDrawItem)) {
    g_pVerdicts->push_back(ExtIsOwnPointerMessage(nMessage, wParam, lParam) ? 1 : 0);
    return 7;
  }
  return ::DefWindowProcA(hWnd, nMessage, wParam, lParam);
}

HWND MakeReceiver() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = PointerReceiverProc;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  wc.lpszClassName = "OrvoPointerReceiver";
  ::RegisterClassA(&wc);
  return ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, wc.hInstance, NULL);
}

void PumpUntil(const std::function<bool()>& done) {
  const DWORD dwDeadline = ::GetTickCount() + orvo::test::ScaledWaitMs(60000);
  while (!done() && static_cast<LONG>(dwDeadline - ::GetTickCount()) > 0) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
  }
}

TEST(PointerMessages, HonouredOnlyWhenThisThreadSendsThem) {
  std::vector<int> verdicts;
  g_pVerdicts = &verdicts;
  HWND hWnd = MakeReceiver();
  ASSERT_NE(nullptr, hWnd);
  const UINT nMsg = ExtMsgId(kExtMsgPopupDrawItem);
  int nRecord = 0;
  const WPARAM wp = reinterpret_cast<WPARAM>(&nRecord);
  // 1: this thread, through the sender.
  EXPECT_EQ(7, ExtSendPointerMessage(hWnd, kExtMsgPopupDrawItem, wp, 0));
  // 2: this thread, bare SendMessage (nothing on record).
  ::SendMessageA(hWnd, nMsg, wp, 0);
  // 3: another thread sends the same parameters.
  std::thread other([&] { ::SendMessageA(hWnd, nMsg, wp, 0); });
  PumpUntil([&] { return verdicts.size() >= 3; });
  other.join();
  // 4: posted (from anywhere it looks the same).
  ::PostMessageA(hWnd, nMsg, wp, 0);
  PumpUntil([&] { return verdicts.size() >= 4; });
  EXPECT_EQ(std::vector<int>({1, 0, 0, 0}), verdicts);
  // A window of another thread is never sent a pointer.
  std::vector<int> before = verdicts;
  std::thread sender([&] { EXPECT_EQ(0, ExtSendPointerMessage(hWnd, kExtMsgPopupDrawItem, wp, 0)); });
  sender.join();
  EXPECT_EQ(before, verdicts);
  ::DestroyWindow(hWnd);
  g_pVerdicts = nullptr;
}

TEST(PointerMessages, AFailedRegistrationMatchesNothingAndSendsNothing) {
  std::vector<int> verdicts;
  g_pVerdicts = &verdicts;
  HWND hWnd = MakeReceiver();
  ASSERT_NE(nullptr, hWnd);
  const UINT nSaved = g_nExtMsgIds[kExtMsgPopupDrawItem];
  g_nExtMsgIds[kExtMsgPopupDrawItem] = 0;
  EXPECT_FALSE(ExtIsMessage(WM_NULL, kExtMsgPopupDrawItem));
  EXPECT_EQ(0, ExtSendPointerMessage(hWnd, kExtMsgPopupDrawItem, 1, 2));
  ::SendMessageA(hWnd, WM_NULL, 1, 2);
  g_nExtMsgIds[kExtMsgPopupDrawItem] = nSaved;
  EXPECT_TRUE(verdicts.empty());
  EXPECT_TRUE(ExtIsMessage(nSaved, kExtMsgPopupDrawItem));
  ::DestroyWindow(hWnd);
  g_pVerdicts = nullptr;
}

// Menu sounds ----------------------------------------------------------------------

struct SoundCall {
  std::string name;  // "(null)" for the purge
  DWORD dwFlags;
};
std::mutex g_soundMutex;
std::vector<SoundCall> g_soundCalls;
HANDLE g_hRelease = nullptr;  // a playing sound ends when this is set

BOOL WINAPI RecordingPlaySound(LPCSTR pszSound, HMODULE, DWORD dwFlags) {
  {
    std::lock_guard<std::mutex> lock(g_soundMutex);
    g_soundCalls.push_back({pszSound != nullptr ? pszSound : "(null)", dwFlags});
  }
  if (pszSound != nullptr) ::WaitForSingleObject(g_hRelease, 60000);
  return TRUE;
}

class SoundPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_soundCalls.clear();
    g_hRelease = ::CreateEventA(NULL, TRUE, FALSE, NULL);
    CExtSoundPlayer::SetPlaySoundProc(&RecordingPlaySound);
    ASSERT_NE(nullptr, ExtSoundThreadGate::Current());
    ASSERT_NE(nullptr, SoundPlayerFromHolder());
  }
  void TearDown() override {
    ::SetEvent(g_hRelease);
    EXPECT_TRUE(ExtSoundThreadGate::Current()->WaitForWorker(60000));
    CExtSoundPlayer::SetPlaySoundProc(nullptr);
    ::CloseHandle(g_hRelease);
  }
  std::vector<SoundCall> Calls() {
    std::lock_guard<std::mutex> lock(g_soundMutex);
    return g_soundCalls;
  }
  // Plays one sound to its end.
  void PlayToEnd(UINT nSoundId) {
    ::SetEvent(g_hRelease);
    SoundPlayerFromHolder()->PlaySoundById(nSoundId);
    ASSERT_TRUE(ExtSoundThreadGate::Current()->WaitForWorker(60000));
    ::ResetEvent(g_hRelease);
  }
};

TEST_F(SoundPlayerTest, EachIdPlaysItsAliasWithItsFlags) {
  struct Case {
    UINT nId;
    std::vector<SoundCall> calls;
  };
  const Case cases[] = {
      {0, {}},
      {1, {{"(null)", SND_PURGE}, {"MenuPopup", 0x12003}}},
      {2, {{"(null)", SND_PURGE}, {"MenuPopup", 0x12003}}},
      {3, {{"MenuCommand", 0x12002}}},  // never purges what plays
      {4, {}},
      {100, {}},
  };
  for (const Case& c : cases) {
    g_soundCalls.clear();
    PlayToEnd(c.nId);
    const std::vector<SoundCall> calls = Calls();
    ASSERT_EQ(c.calls.size(), calls.size()) << c.nId;
    for (size_t i = 0; i < calls.size(); ++i) {
      EXPECT_EQ(c.calls[i].name, calls[i].name) << c.nId;
      EXPECT_EQ(c.calls[i].dwFlags, calls[i].dwFlags) << c.nId;
    }
  }
}

TEST_F(SoundPlayerTest, ASoundAskedForWhileAnotherPlaysIsDropped) {
  SoundPlayerFromHolder()->PlaySoundById(1);  // blocks in the fake until released
  // The worker copied its parameters before PlaySoundById returned; it is
  // in the fake (or about to be).
  SoundPlayerFromHolder()->PlaySoundById(3);
  SoundPlayerFromHolder()->PlaySoundById(2);
  ::SetEvent(g_hRelease);
  ASSERT_TRUE(ExtSoundThreadGate::Current()->WaitForWorker(60000));
  const std::vector<SoundCall> calls = Calls();
  ASSERT_EQ(2u, calls.size());
  EXPECT_EQ("MenuPopup", calls[1].name);
  // The token came back: the next sound plays.
  g_soundCalls.clear();
  PlayToEnd(3);
  EXPECT_EQ(1u, Calls().size());
}

// Closing the gate waits for the worker that plays: the worker's sound is
// let go only once the closing thread waits on the worker itself (seen in
// the program's calls of WaitForSingleObject), so a close that did not
// wait would come back with the worker still playing. Afterwards no sound
// starts. The process's gate is closed for this; a fresh one serves the
// program from then on.
DWORD g_dwClosingThread = 0;
std::atomic<DWORD> g_dwWorkerThread{0};
HANDLE g_hWorkerPlays = nullptr;  // set once the worker is in its sound
bool g_bClosingWaitedForWorker = false;
using WaitFn = DWORD(WINAPI*)(HANDLE, DWORD);
WaitFn g_pfnRealWait = nullptr;
DWORD WINAPI WatchingWait(HANDLE hObject, DWORD dwTimeoutMs) {
  if (::GetCurrentThreadId() == g_dwClosingThread && g_dwWorkerThread != 0 &&
      ::GetThreadId(hObject) == g_dwWorkerThread) {
    g_bClosingWaitedForWorker = true;
    ::SetEvent(g_hRelease);
  }
  return g_pfnRealWait(hObject, dwTimeoutMs);
}
BOOL WINAPI WorkerRecordingPlaySound(LPCSTR pszSound, HMODULE hModule, DWORD dwFlags) {
  if (pszSound != nullptr) {
    g_dwWorkerThread = ::GetCurrentThreadId();
    ::SetEvent(g_hWorkerPlays);
  }
  return RecordingPlaySound(pszSound, hModule, dwFlags);
}

TEST_F(SoundPlayerTest, ClosingWaitsForTheWorkerAndThenRefusesSounds) {
  // A gate of the test's own is not the process's (the library's stays
  // current); closing it with no worker is immediate.
  {
    ExtSoundThreadGate gate;
    EXPECT_NE(&gate, ExtSoundThreadGate::Current());
    EXPECT_TRUE(gate.Close(0));
    EXPECT_TRUE(gate.Close(0));
  }
  g_pfnRealWait = reinterpret_cast<WaitFn>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "WaitForSingleObject")));
  ASSERT_NE(nullptr, g_pfnRealWait);
  CExtSoundPlayer::SetPlaySoundProc(&WorkerRecordingPlaySound);
  g_dwWorkerThread = 0;
  g_bClosingWaitedForWorker = false;
  g_dwClosingThread = ::GetCurrentThreadId();
  ExtSoundThreadGate* pGate = ExtSoundThreadGate::Current();
  g_hWorkerPlays = ::CreateEventA(NULL, TRUE, FALSE, NULL);
  SoundPlayerFromHolder()->PlaySoundById(3);  // plays until the close waits for it
  const bool bPlays = ::WaitForSingleObject(g_hWorkerPlays, orvo::test::ScaledWaitMs(60000)) == WAIT_OBJECT_0;
  ::CloseHandle(g_hWorkerPlays);
  g_hWorkerPlays = nullptr;
  ASSERT_TRUE(bPlays) << "the worker never played";
  const HANDLE hWorker = ::OpenThread(SYNCHRONIZE, FALSE, g_dwWorkerThread);
  ASSERT_NE(HANDLE(NULL), hWorker);
  bool bClosed = false;
  {
    orvo::test::ImportRedirect wait("kernel32.dll", "WaitForSingleObject", reinterpret_cast<void*>(&WatchingWait));
    ASSERT_TRUE(wait.Active());
    bClosed = pGate->Close(orvo::test::ScaledWaitMs(60000));
  }
  g_dwClosingThread = 0;
  const bool bWorkerEnded = ::WaitForSingleObject(hWorker, 0) == WAIT_OBJECT_0;
  ::SetEvent(g_hRelease);  // a close that did not wait left the worker playing
  ::WaitForSingleObject(hWorker, 60000);
  ::CloseHandle(hWorker);
  EXPECT_TRUE(g_bClosingWaitedForWorker) << "the close never waited for the worker";
  EXPECT_TRUE(bClosed);
  EXPECT_TRUE(bWorkerEnded) << "the close came back while the worker played";
  EXPECT_EQ(nullptr, ExtSoundThreadGate::Current());
  g_soundCalls.clear();
  SoundPlayerFromHolder()->PlaySoundById(3);
  EXPECT_TRUE(Calls().empty()) << "a sound played after the close";
  // The program's sounds go on through a gate of their own.
  static ExtSoundThreadGate s_nextGate;
  ASSERT_EQ(&s_nextGate, ExtSoundThreadGate::Current());
}

}  // namespace
