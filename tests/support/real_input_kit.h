// The parts of a real-input test program (a program that xdotool drives
// through Wine's virtual desktop and a script that reads its log): the log
// of timed lines, the command file the script appends to, and a witness of
// the input as the system queues it (Windows only).
//
// Classes in this file: RealInputLog, RealInputCommands, RealInputWitness.
// Functions: RealInputMessageName.
#pragma once

#include <windows.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace orvo::test {

// Lines "TEXT t=<ms since Open>", flushed at once; written by any thread.
class RealInputLog {
 public:
  bool Open(const char* pszFile);
  void Close();
  void Say(const std::string& strLine);

 private:
  std::mutex m_mutex;  // guards m_pFile
  FILE* m_pFile = nullptr;
  DWORD m_dwStart = 0;
};

// The commands the script appends to a file, one a line; each line is
// taken once, and only whole lines.
class RealInputCommands {
 public:
  explicit RealInputCommands(const char* pszFile) : m_strFile(pszFile) {}
  std::vector<std::string> TakeNew();

 private:
  std::string m_strFile;
  size_t m_nTaken = 0;
};

// Low-level hooks on a thread of their own log every mouse button, move
// and key as the system queues it ("input WM_LBUTTONDOWN X Y", "input key
// VK down|up"), before any hook of the GUI thread can eat it.
class RealInputWitness {
 public:
  explicit RealInputWitness(RealInputLog& log) : m_log(log) {}
  ~RealInputWitness() { Stop(); }
  bool Start();
  void Stop();
  // GetTickCount() of the latest mouse or key input the hooks saw (0: none
  // yet): a host that ends itself when its script goes quiet counts the
  // script's input as activity, not only its commands (a drag on a loaded
  // machine can take a minute between two commands).
  static DWORD LastInputTick();

 private:
  static DWORD WINAPI ThreadMain(LPVOID pParam);
  static LRESULT CALLBACK MouseProc(int nCode, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK KeyProc(int nCode, WPARAM wParam, LPARAM lParam);

  RealInputLog& m_log;
  HANDLE m_hThread = NULL;
  HANDLE m_hReady = NULL;
  DWORD m_dwThreadId = 0;
  bool m_bHooked = false;
};

// The short name of a mouse or key message ("WM_LBUTTONUP"), else "0x...".
std::string RealInputMessageName(UINT nMessage);

}  // namespace orvo::test
