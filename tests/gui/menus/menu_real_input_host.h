// menu_real_input_host: a program that tracks popup menus for real input
// from xdotool (menu_real_input_test.sh) and logs what happens.
//
//   menu_real_input_host.exe SCENARIO
//
// The program shows one window (the window under the menus and their
// command receiver) and writes menu_real_input.txt in its working folder,
// one line per event, each ending with " t=<ms since start>":
//   at NAME X Y            a screen point of the scenario, for the script
//   ready                  the window is up; commands are read from now on
//   input WM_... X Y       mouse button or move as the system queued it
//   input key VK down|up   a key as the system queued it
//                          (both from low-level hooks on a thread of their
//                          own: they show input the menu eats, too)
//   under WM_... X Y tracking=0|1
//                          a button message that reached the window (screen
//                          point; whether a menu was tracked then)
//   under WM_KEY... VK tracking=0|1
//                          a key message that reached the window
//   msg NAME               a registered menu message to the receiver
//   cmd ID                 WM_COMMAND to the receiver
//   menu animating|open|closed
//                          the tracked menu's state as it changes: opening
//                          (input locked), taking input, gone with its hooks
//   tip shown L T R B      the tracked menu's item tip became visible there
//   at tip X Y             (then) a point of the tip outside the menu
//   tip hidden             it went
//   synced N               answer to "sync N" (below)
//   end REASON             the program ends ("stop", or "timeout" after a
//                          minute without a command)
// The script appends commands, one a line, to menu_real_input.in:
//   track                  the scenario tracks its menu
//   hold | release         opening animations stop where they are (their
//                          timer ticks are not dispatched) | go on
//   sync N                 answered by "synced N" once every input queued
//                          before it has been handled (the answer comes
//                          from a timer, which runs only when no input is
//                          waiting)
//   stop                   the program ends
//   anything else goes to the scenario's own command operation.
//
// Adding a scenario: write its operations (a file of your own is fine),
// declare them in menu_real_input_scenarios.cpp and add one line to the
// table there; then a function scenario_<name> in menu_real_input_test.sh
// and the name in the list of tests in CMakeLists.txt.
#pragma once

#include <windows.h>

#include <string>

namespace realinput {

// Where the scenarios track their menus, and a point on the host window away
// from every menu.
constexpr POINT kTrackAt{200, 150};
constexpr POINT kOutside{600, 450};

// One line of the log (the time is added).
void Say(const std::string& strLine);
// "at NAME X Y".
void SayPoint(const char* pszName, POINT ptScreen);
// The window under the menus, receiver of their commands.
HWND HostWindow();
// The short name of a window message ("WM_LBUTTONUP"), else its number.
std::string MessageName(UINT nMessage);

struct Scenario {
  const char* pszName;
  // Makes the scenario's menu and tracks it ("track"); false when the
  // track failed.
  bool (*pfnTrack)();
  // Optional: a command of the script that the host does not know; true
  // when the scenario took it.
  bool (*pfnCommand)(const std::string& strCommand);
  // Optional: the window's messages first; true when handled (*pResult is
  // then the result).
  bool (*pfnMessage)(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
};

// The scenario of that name, null when there is none.
const Scenario* FindScenario(const std::string& strName);

}  // namespace realinput
