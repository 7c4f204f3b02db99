// The parts of a real-input test program.
#include "real_input_kit.h"

#include "test_support.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <sstream>

namespace orvo::test {

namespace {

struct MessageNameEntry {
  UINT nMessage;
  const char* pszName;
};
// A message that is not in this table is still logged, as its number: WM_XBUTTONDOWN comes out as
// "0x020B".
const MessageNameEntry kMessageNames[] = {
    {WM_MOUSEMOVE, "WM_MOUSEMOVE"},         {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
    {WM_LBUTTONUP, "WM_LBUTTONUP"},         {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
    {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},     {WM_RBUTTONUP, "WM_RBUTTONUP"},
    {WM_RBUTTONDBLCLK, "WM_RBUTTONDBLCLK"}, {WM_MBUTTONDOWN, "WM_MBUTTONDOWN"},
    {WM_MBUTTONUP, "WM_MBUTTONUP"},         {WM_MBUTTONDBLCLK, "WM_MBUTTONDBLCLK"},
    {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},       {WM_KEYDOWN, "WM_KEYDOWN"},
    {WM_KEYUP, "WM_KEYUP"},                 {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
    {WM_SYSKEYUP, "WM_SYSKEYUP"},
};

// The one witness whose hooks run (the hook procedures have no context).
RealInputWitness* g_pWitness = nullptr;
RealInputLog* g_pWitnessLog = nullptr;
// Written by the hooks' thread, read by the host's.
std::atomic<DWORD> g_dwLastInput{0};

}  // namespace

bool RealInputLog::Open(const char* pszFile) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_pFile = std::fopen(pszFile, "w");
  m_dwStart = ::GetTickCount();
  return m_pFile != nullptr;
}

void RealInputLog::Close() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_pFile != nullptr) std::fclose(m_pFile);
  m_pFile = nullptr;
}

void RealInputLog::Say(const std::string& strLine) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_pFile == nullptr) return;
  // The unsigned subtraction stays right when GetTickCount() wraps: a start of 0xFFFFFFF0 and a
  // tick of 0x10 give 32 ms.
  std::fprintf(m_pFile, "%s t=%lu\n", strLine.c_str(), static_cast<unsigned long>(::GetTickCount() - m_dwStart));
  std::fflush(m_pFile);
}

// Each call reads the whole file again and hands out the bytes between m_nTaken and the last
// newline. With "a\nb" in the file it returns "a" and sets m_nTaken to 2; once the file holds
// "a\nb\n", the next call takes the 2 bytes from there and returns "b".
std::vector<std::string> RealInputCommands::TakeNew() {
  std::vector<std::string> lines;
  // Binary, so that m_nTaken counts the file's real bytes; the '\r' of a CRLF line then stays and
  // is cut off below.
  std::ifstream in(m_strFile, std::ios::binary);
  if (!in) return lines;
  std::string strAll((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Only whole lines: the script may be writing the last one.
  const size_t nEnd = strAll.rfind('\n');
  if (nEnd == std::string::npos || nEnd + 1 <= m_nTaken) return lines;
  std::istringstream text(strAll.substr(m_nTaken, nEnd + 1 - m_nTaken));
  m_nTaken = nEnd + 1;
  std::string strLine;
  while (std::getline(text, strLine)) {
    if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
    if (!strLine.empty()) lines.push_back(strLine);
  }
  return lines;
}

// Only one witness can be registered at a time, because the hook procedures find their log through
// the globals; a second one's Start returns false and changes nothing.
bool RealInputWitness::Start() {
  if (g_pWitness != nullptr) return false;
  g_pWitness = this;
  g_pWitnessLog = &m_log;
  m_hReady = ::CreateEventA(NULL, TRUE, FALSE, NULL);
  if (m_hReady == NULL) return false;
  m_hThread = ::CreateThread(NULL, 0, ThreadMain, this, 0, &m_dwThreadId);
  if (m_hThread == NULL) return false;
  // The thread's handle is in the wait too, so a thread that ends without signalling m_hReady does
  // not hold Start for the whole budget.
  const HANDLE handles[] = {m_hReady, m_hThread};
  ::WaitForMultipleObjects(2, handles, FALSE, ScaledWaitMs(10000));
  return m_bHooked;
}

// Can be called again, as the destructor does after an explicit Stop: closed handles are set to
// NULL. WM_QUIT ends the loop in ThreadMain, which then removes the hooks.
void RealInputWitness::Stop() {
  if (m_hThread != NULL) {
    ::PostThreadMessageA(m_dwThreadId, WM_QUIT, 0, 0);
    if (::WaitForSingleObject(m_hThread, ScaledWaitMs(10000)) != WAIT_OBJECT_0)
      m_log.Say("witness did not end");
    ::CloseHandle(m_hThread);
    m_hThread = NULL;
  }
  if (m_hReady != NULL) ::CloseHandle(m_hReady);
  m_hReady = NULL;
  // A witness whose Start was refused must not unregister the one that is running.
  if (g_pWitness == this) {
    g_pWitness = nullptr;
    g_pWitnessLog = nullptr;
  }
}

DWORD WINAPI RealInputWitness::ThreadMain(LPVOID pParam) {
  RealInputWitness& self = *static_cast<RealInputWitness*>(pParam);
  MSG msg;
  ::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE);  // the thread's queue, for WM_QUIT
  const HINSTANCE hInstance = ::GetModuleHandleA(NULL);
  // Windows calls a low-level hook on the thread that installed it, through that thread's message
  // loop; without the loop below no input would be seen. Thread id 0 covers every thread of the
  // desktop.
  const HHOOK hMouse = ::SetWindowsHookExA(WH_MOUSE_LL, MouseProc, hInstance, 0);
  const HHOOK hKeys = ::SetWindowsHookExA(WH_KEYBOARD_LL, KeyProc, hInstance, 0);
  // One hook without the other counts as failure: the loop is skipped and the hook that was set is
  // removed.
  self.m_bHooked = hMouse != NULL && hKeys != NULL;
  ::SetEvent(self.m_hReady);
  while (self.m_bHooked && ::GetMessageA(&msg, NULL, 0, 0) > 0) ::DispatchMessageA(&msg);
  if (hMouse != NULL) ::UnhookWindowsHookEx(hMouse);
  if (hKeys != NULL) ::UnhookWindowsHookEx(hKeys);
  return 0;
}

LRESULT CALLBACK RealInputWitness::MouseProc(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode == HC_ACTION && lParam != 0 && g_pWitnessLog != nullptr) {
    g_dwLastInput = ::GetTickCount();
    const MSLLHOOKSTRUCT& info = *reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
    g_pWitnessLog->Say("input " + RealInputMessageName(static_cast<UINT>(wParam)) + " " + std::to_string(info.pt.x) +
                       " " + std::to_string(info.pt.y));
  }
  return ::CallNextHookEx(NULL, nCode, wParam, lParam);
}

LRESULT CALLBACK RealInputWitness::KeyProc(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode == HC_ACTION && lParam != 0 && g_pWitnessLog != nullptr) {
    g_dwLastInput = ::GetTickCount();
    const KBDLLHOOKSTRUCT& info = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    // The flag covers WM_KEYUP and WM_SYSKEYUP alike. Enter gives "input key 13 down", then "input
    // key 13 up".
    const bool bUp = (info.flags & LLKHF_UP) != 0;
    g_pWitnessLog->Say("input key " + std::to_string(info.vkCode) + (bUp ? " up" : " down"));
  }
  return ::CallNextHookEx(NULL, nCode, wParam, lParam);
}

DWORD RealInputWitness::LastInputTick() { return g_dwLastInput; }

std::string RealInputMessageName(UINT nMessage) {
  for (const MessageNameEntry& entry : kMessageNames)
    if (entry.nMessage == nMessage) return entry.pszName;
  char sz[16];
  std::snprintf(sz, sizeof(sz), "0x%04X", nMessage);
  return sz;
}

}  // namespace orvo::test
