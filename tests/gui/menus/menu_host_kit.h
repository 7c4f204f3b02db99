// The "menuhost" receiver of the menu tests under Wine, and the fixture
// they start from. The host is a topmost window that logs the registered
// messages of the menus by their short name, WM_COMMAND ("WM_COMMAND 101")
// and the status-line prompts ("prompt 57345"), and lets a test answer the
// registered messages. Input is given as Windows gives it to the menus: by
// calling the thread hooks' procedures.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "ExtCmdManager.h"
#include "ExtPopupMenuWnd.h"
#include "menu_probe.h"

namespace menuhost {

// Lines the host logged, in order.
extern std::vector<std::string> g_log;
// Called for each registered menu message before it is logged; its
// answer is the message's result.
extern std::function<LRESULT(const std::string& strName, WPARAM, LPARAM)> g_answer;
// Whether the painting messages (g_nMsgPopupDrawBackground,
// g_nMsgPopupDrawItem) are logged too; off unless a test asks.
extern bool g_bLogPainting;
// The command manager of the test program.
extern CommandManagerHolder g_commands;

// The host at (x, y), shown and activated, or shown without activation
// (without a window manager an active window takes about 2 s to go). Keys
// reach a thread's menu only while the thread is active.
HWND MakeHost(int x, int y, bool bActivate = true);
std::string Joined(const std::vector<std::string>& lines, const char* pszSeparator = ", ");
// The log lines that start with the prefix, in order.
std::vector<std::string> LinesStartingWith(const std::string& strPrefix);

// Hook calls as the system makes them (screen coordinates).
LRESULT Mouse(UINT nMessage, POINT ptScreen, int nCode = HC_ACTION);
LRESULT KeyDown(WORD vk, int nCode = HC_ACTION);
// Waits until the tracked menu takes input (its opening animation over).
bool WaitInput();
// Dispatches what the thread's queue holds now (posted and sent messages,
// paints, timers that are due), without waiting for more to come.
void PumpPosted();

// Real input (SendInput) reaches the menus' thread hooks when the thread
// takes it from its queue. A watch puts hooks of its own on the thread
// after the menus' (so they see each event first and hand it on) and
// counts the events once the menus' hooks have returned.
class InputWatch {
 public:
  InputWatch();
  ~InputWatch();
  InputWatch(const InputWatch&) = delete;
  InputWatch& operator=(const InputWatch&) = delete;
  // Dispatches messages until that key's release or that mouse message
  // went through the hooks (bounded); false when it never came.
  bool WaitForKeyUp(WORD vk);
  bool WaitForMouse(UINT nMessage);
};
// Commands 100 to 103 of the profile into the menu: the first two used ten
// times each, the last two never (rarely used: hidden behind the expand row
// while the library hides those). False when the profile refuses one.
bool AddUsedAndNeverUsedCommands(CExtPopupMenuWnd* pMenu);

// A menu test under Wine: a look installed (m_nLook), no opening
// animation, the cursor parked in the screen's corner, the host at
// (600, 400) (activated unless m_bActivateHost is false) with an empty log
// and no answers; the two members are set in a derived constructor. The
// end cancels any track and undoes what a test may have switched (bar
// tracking and its canceller, the layout direction, the key-to-character
// seam), destroys the host and removes the commands.
class MenuHostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A heap menu for the host: commands 100, 101, ... named "Item 0", ...
  CExtPopupMenuWnd* NewMenu(int nItems = 3) const;
  // A heap menu for the host: commands 100, 101, ... with the texts given;
  // "*Text" makes a sub-menu row "Text" with commands 200 "Sub one" and
  // 201 "Sub two".
  CExtPopupMenuWnd* NewMenu(std::initializer_list<const char*> texts) const;
  // Tracks the menu at (620, 420) and waits until it takes input.
  static bool Track(CExtPopupMenuWnd* pMenu, UINT nFlags = 0);
  static CExtPopupMenuWnd* Tracked();
  // The tracked menu's window rectangle (empty without one).
  static RECT TrackedRect();
  // The centre of an item (or pseudo item) of a level, in screen coordinates.
  static POINT CentreOf(CExtPopupMenuWnd* pMenu, int nIndex);

  int m_nLook = 4;
  bool m_bActivateHost = true;
  HWND m_hHost = NULL;

 private:
  CExtPopupMenuWnd::KeyToCharFn m_pfnKeyToChar = nullptr;  // the seam as it was
};

}  // namespace menuhost
