/*
 * Runs a topmost host window that stands in for a menu's owner, and feeds menus mouse and key
 * events by calling their hook procedures directly. What the host receives goes into one shared
 * log, and a replaceable callback chooses its replies, so a test acts, pumps the queue and then
 * reads the log. Real input is followed by a second pair of hooks that record events for bounded
 * waits. The fixture resets this shared state before each test and puts the library's global
 * settings back after it.
 */
#include "menu_host_kit.h"

#include <algorithm>

#include "ExtPopupMenuWnd.h"
#include "ExtRegisteredMessages.h"
#include "ExtResourceManager.h"
#include "MenuTrackingState.h"
#include "message_pump.h"
#include "pm_looks.h"
#include "test_support.h"

namespace menuhost {

std::vector<std::string> g_log;
std::function<LRESULT(const std::string&, WPARAM, LPARAM)> g_answer;
bool g_bLogPainting = false;
CommandManagerHolder g_commands;

namespace {

constexpr UINT kSetMessageString = 0x0362;  // WM_SETMESSAGESTRING: the status-line prompt
constexpr POINT kHostAt{600, 400};
// Inside the host, which covers x 600 to 800 and y 400 to 550.
constexpr POINT kTrackAt{620, 420};

bool IsPainting(const std::string& strName) {
  return strName == "g_nMsgPopupDrawBackground" || strName == "g_nMsgPopupDrawItem";
}

LRESULT CALLBACK HostProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == WM_COMMAND) g_log.push_back("WM_COMMAND " + std::to_string(LOWORD(wParam)));
  if (nMessage == kSetMessageString) g_log.push_back("prompt " + std::to_string(wParam));
  const std::string strName = NameOf(nMessage);
  if (strName.empty()) return ::DefWindowProcA(hWnd, nMessage, wParam, lParam);
  // The answer runs before the name is logged, so lines it causes come ahead of this message's
  // own. Painting messages reach it even while their logging is off.
  const LRESULT lResult = g_answer ? g_answer(strName, wParam, lParam) : 0;
  if (g_bLogPainting || !IsPainting(strName)) g_log.push_back(strName);
  return lResult;
}

}  // namespace

HWND MakeHost(int x, int y, bool bActivate) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = HostProc;
  wc.hInstance = ::GetModuleHandleA(NULL);
  wc.lpszClassName = "menuhost";
  wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  wc.style = CS_DBLCLKS;
  ::RegisterClassA(&wc);
  const HWND hWnd = ::CreateWindowExA(WS_EX_TOPMOST, "menuhost", "menuhost", WS_POPUP | (bActivate ? WS_VISIBLE : 0),
                                      x, y, 200, 150, NULL, NULL, wc.hInstance, NULL);
  // WS_VISIBLE at creation would activate the window, so the quiet variant is created hidden and
  // shown here with SWP_NOACTIVATE.
  if (hWnd != NULL && !bActivate)
    ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  return hWnd;
}

std::string Joined(const std::vector<std::string>& lines, const char* pszSeparator) {
  std::string s;
  for (const std::string& line : lines) s += (s.empty() ? "" : pszSeparator) + line;
  return s;
}

// Matches only at the start of a line; "WM_COMMAND 10" also finds "WM_COMMAND 101", and an empty
// prefix returns the whole log.
std::vector<std::string> LinesStartingWith(const std::string& strPrefix) {
  std::vector<std::string> lines;
  for (const std::string& line : g_log)
    if (line.rfind(strPrefix, 0) == 0) lines.push_back(line);
  return lines;
}

// Calls the hook procedure directly, so nothing is queued for the window under the point; effects
// the menu posts need a later PumpPosted.
LRESULT Mouse(UINT nMessage, POINT ptScreen, int nCode) {
  MOUSEHOOKSTRUCT info = {};
  info.pt = ptScreen;
  info.hwnd = ::WindowFromPoint(ptScreen);
  return MenuHookProcMouse(nCode, nMessage, reinterpret_cast<LPARAM>(&info));
}

// Key data 1 is a repeat count of one with bits 29 and 31 clear: a press without Alt.
LRESULT KeyDown(WORD vk, int nCode) { return MenuHookProcKeyboard(nCode, vk, 1); }

bool WaitInput() {
  return orvo::test::PumpMessagesUntil(
      [] { return IsMenuTracking() && ExtMenuTrackingState().GetInputLock() == nullptr; }, 20000);
}

void PumpPosted() {
  orvo::test::PumpMessagesUntil(
      [] {
        MSG msg;
        // PM_NOREMOVE leaves the message for the pump to dispatch; the wait ends once a peek finds
        // the queue empty, or after ten seconds.
        return !::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE);
      },
      10000);
}

namespace {

// Hook procedures are free functions, so their state lives here. Only one InputWatch may exist at
// a time: a second would overwrite the handles the first must unhook.
HHOOK g_hWatchKeys = NULL;
HHOOK g_hWatchMouse = NULL;
std::vector<WORD> g_keysUp;
std::vector<UINT> g_mouseSeen;

LRESULT CALLBACK WatchKeys(int nCode, WPARAM wParam, LPARAM lParam) {
  const LRESULT lResult = ::CallNextHookEx(g_hWatchKeys, nCode, wParam, lParam);
  // Bit 31 of the key data: a release (the data is wider than it on 64 bits).
  const bool bUp = (static_cast<DWORD>(lParam) & 0x80000000u) != 0;
  // A peek that leaves the event queued calls the hook with HC_NOREMOVE; counting HC_ACTION alone
  // keeps one release from being recorded twice.
  if (nCode == HC_ACTION && bUp) g_keysUp.push_back(static_cast<WORD>(wParam));
  return lResult;
}

LRESULT CALLBACK WatchMouse(int nCode, WPARAM wParam, LPARAM lParam) {
  const LRESULT lResult = ::CallNextHookEx(g_hWatchMouse, nCode, wParam, lParam);
  if (nCode == HC_ACTION) g_mouseSeen.push_back(static_cast<UINT>(wParam));
  // Handing back the next hook's result keeps its decision to swallow the event.
  return lResult;
}

}  // namespace

InputWatch::InputWatch() {
  g_keysUp.clear();
  g_mouseSeen.clear();
  g_hWatchKeys = ::SetWindowsHookExA(WH_KEYBOARD, WatchKeys, NULL, ::GetCurrentThreadId());
  g_hWatchMouse = ::SetWindowsHookExA(WH_MOUSE, WatchMouse, NULL, ::GetCurrentThreadId());
}

InputWatch::~InputWatch() {
  if (g_hWatchKeys != NULL) ::UnhookWindowsHookEx(g_hWatchKeys);
  if (g_hWatchMouse != NULL) ::UnhookWindowsHookEx(g_hWatchMouse);
  g_hWatchKeys = g_hWatchMouse = NULL;
}

// Searches everything recorded since the watch was constructed, so waiting again for a key already
// released returns at once.
bool InputWatch::WaitForKeyUp(WORD vk) {
  return orvo::test::PumpMessagesUntil(
      [vk] { return std::find(g_keysUp.begin(), g_keysUp.end(), vk) != g_keysUp.end(); }, 10000);
}

bool InputWatch::WaitForMouse(UINT nMessage) {
  return orvo::test::PumpMessagesUntil(
      [nMessage] { return std::find(g_mouseSeen.begin(), g_mouseSeen.end(), nMessage) != g_mouseSeen.end(); }, 10000);
}

bool AddUsedAndNeverUsedCommands(CExtPopupMenuWnd* pMenu) {
  CExtCmdManager* pManager = g_commands.GetManager();
  // The counts start afresh: uses counted by earlier menus (the profile's
  // total outlives its commands) would make ten uses rare.
  if (CExtCmdProfile* pProfile = pManager->FindProfile(nullptr)) pProfile->ResetUsageStatistics();
  for (UINT nId = 100; nId < 104; ++nId) {
    CExtCmdItem* pCmd = pManager->AllocateCommand(nullptr, nId);
    if (pCmd == nullptr) return false;
    pCmd->m_sMenuText = ("Command " + std::to_string(nId)).c_str();
    // The id test sits in the loop condition: 100 and 101 are incremented ten times, 102 and 103
    // not at all.
    for (int i = 0; nId < 102 && i < 10; ++i) pCmd->IncrementUsage();
    if (!pMenu->InsertCommandItem(nId)) return false;
  }
  return true;
}

// The fixture -----------------------------------------------------------------------------------------------

void MenuHostTest::SetUp() {
  // Saved before a derived SetUp installs its own function, so derived fixtures must call this one
  // first.
  m_pfnKeyToChar = CExtPopupMenuWnd::g_pfnKeyToChar;
  pmtest::InstallLook(pmtest::kLooks[m_nLook]);
  CExtPopupBaseWnd::g_nDefaultAnimationKind = 0;
  ::SetCursorPos(2, 2);  // no hover or tip from where the pointer was left
  g_log.clear();
  g_answer = nullptr;
  g_bLogPainting = false;
  m_hHost = MakeHost(kHostAt.x, kHostAt.y, m_bActivateHost);
  ASSERT_NE(HWND(NULL), m_hHost);
}

void MenuHostTest::TearDown() {
  CancelMenuTracking();
  g_bExtMenuBarTracking = false;
  SetBarTrackingCanceller(nullptr);
  ResourceManagerFromHolder()->SetLayoutSetting(-1);
  CExtPopupMenuWnd::g_pfnKeyToChar = m_pfnKeyToChar;
  // Cleared before the host is destroyed and the queue pumped, so messages handled there no longer
  // run a test's callback.
  g_answer = nullptr;
  // A test may already have destroyed the host itself.
  if (::IsWindow(m_hHost)) ::DestroyWindow(m_hHost);
  m_hHost = NULL;
  PumpPosted();
  CExtPopupBaseWnd::g_nDefaultAnimationKind = 4;
  g_commands.GetManager()->RemoveAllCommands(nullptr);
}

CExtPopupMenuWnd* MenuHostTest::NewMenu(int nItems) const {
  CExtPopupMenuWnd* p = new CExtPopupMenuWnd();
  p->CreatePopupMenu(m_hHost);
  for (int i = 0; i < nItems; ++i) p->ItemInsertCommand(100 + i, -1, ("Item " + std::to_string(i)).c_str());
  return p;
}

CExtPopupMenuWnd* MenuHostTest::NewMenu(std::initializer_list<const char*> texts) const {
  CExtPopupMenuWnd* p = new CExtPopupMenuWnd();
  p->CreatePopupMenu(m_hHost);
  UINT nId = 100;
  for (const char* pszText : texts) {
    // A sub-menu row takes no id from the sequence: "One", "*Sub", "Two" gives ids 100 and 101 at
    // indexes 0 and 2.
    if (pszText[0] == '*') {
      CExtPopupMenuWnd* pSub = new CExtPopupMenuWnd();
      pSub->ItemInsertCommand(200, -1, "Sub one");
      pSub->ItemInsertCommand(201, -1, "Sub two");
      p->InsertSubMenu(pSub, -1, pszText + 1);
      continue;
    }
    p->ItemInsertCommand(nId++, -1, pszText);
  }
  return p;
}

bool MenuHostTest::Track(CExtPopupMenuWnd* pMenu, UINT nFlags) {
  // A refused track returns false without waiting. Not for modal tracks: those return after the
  // menu has closed, and WaitInput would then run out its 20 seconds.
  return pMenu->TrackPopupMenu(nFlags, kTrackAt.x, kTrackAt.y) && WaitInput();
}

CExtPopupMenuWnd* MenuHostTest::Tracked() { return ExtMenuTrackingState().GetTrackedMenu(); }

RECT MenuHostTest::TrackedRect() {
  RECT rc{0, 0, 0, 0};
  if (CExtPopupMenuWnd* p = Tracked()) ::GetWindowRect(p->GetSafeHwnd(), &rc);
  return rc;
}

POINT MenuHostTest::CentreOf(CExtPopupMenuWnd* pMenu, int nIndex) {
  return ItemCentre(pMenu, nIndex);
}

}  // namespace menuhost
