// The "menuhost" receiver of the colour-menu and tear-off tests: a topmost
// window that logs the registered messages of the menus by their short
// name, and lets a test answer them. Input is given as Windows gives it to
// the menus: by calling the thread hooks' procedures.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace menuhost {

// Lines the host logged, in order.
extern std::vector<std::string> g_log;
// Called for each registered menu message before it is logged; its
// answer is the message's result.
extern std::function<LRESULT(const std::string& strName, WPARAM, LPARAM)> g_answer;

// The short name of a registered library message ("g_nMsgTearOff"),
// empty for any other message.
std::string NameOf(UINT nMessage);
HWND MakeHost(int x, int y);
std::string Joined(const std::vector<std::string>& lines, const char* pszSeparator = ", ");
// The log lines that start with the prefix, in order.
std::vector<std::string> LinesStartingWith(const std::string& strPrefix);

// Hook calls as the system makes them (screen coordinates).
LRESULT Mouse(UINT nMessage, POINT ptScreen);
LRESULT KeyDown(WORD vk);
// Waits until the tracked menu takes input (its opening animation over).
bool WaitInput();

}  // namespace menuhost
