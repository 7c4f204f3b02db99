// The menu bar's own state without windows: its option and pending-work
// flags (MenuBarFlags) and tracking flags (MenuBarTrackState), the deferred
// work it posts to itself as WM_TIMER messages with fixed ids, the name of
// the popup that lists the MDI windows, and the rule that menu bars live on
// one GUI thread.
//
// Deferred work is a WM_TIMER posted by hand (no system timer), and any
// program on the desktop can post one too: each id acts only while the
// bar's own pending bit for it is set, so a stray or repeated message does
// nothing.
//
// Classes in this file: menubar::MenuBarFlags, menubar::MenuBarTrackState,
// menubar::MenuBarTimers, menubar::GuiThreadClaim. Functions:
// menubar::NormalizeMdiPopupName.
#ifndef ORVO_GUI_MENUBARSTATE_H
#define ORVO_GUI_MENUBARSTATE_H

#include <cstdint>
#include <string>

namespace menubar {

// MenuBarFlags bits.
enum MenuBarFlags : std::uint8_t {
  kFlagMdiHost = 0x01,                // the host is an MDI frame
  kFlagNoChevron = 0x02,              // no content-expand button
  kFlagChildSyncPending = 0x04,       // timer 13 is posted
  kFlagRebuildPending = 0x08,         // timer 14 is posted
  kFlagKeyboardNoAnimation = 0x10,    // menus opened from the keyboard open without animation
  kFlagAltSpaceFrameMenu = 0x20,      // Alt+Space opens the host's system menu
  kFlagAltMinusChildMenu = 0x40,      // Alt+minus opens the active MDI child's system menu
  kFlagDocDoubleClickCloses = 0x80,   // a double click on the document button closes the child
  kFlagsInitial = 0xF2,
};

// MenuBarTrackState bits.
enum MenuBarTrackState : std::uint8_t {
  kTrackKeyboardMode = 0x01,     // a button is lit by the keyboard
  kTrackSystemMenuShown = 0x02,  // the last keyboard or menu-bar action showed a system menu
};

// The fixed ids of the bar window's timers.
enum MenuBarTimerId : unsigned {
  kTimerChildSync = 13,
  kTimerRebuild = 14,
  kTimerFindMdiClient = 15,
  kTimerRemoveFrameMenu = 16,
};

// Delay of the second search for the MDI client after WM_CREATE.
constexpr unsigned kFindMdiClientDelayMs = 10;

// What a WM_TIMER of the bar window does.
enum class TimerAction : int {
  kNone,             // a known id whose work is not pending: nothing
  kHookActiveChild,  // HookActiveMdiChild
  kRebuild,          // RebuildButtonsFromMenu(true)
  kFindMdiClient,    // search the MDI client once more, hook it when found
  kRemoveFrameMenu,  // RemoveFrameMenu
  kToolbar,          // not the menu bar's: the toolbar's handling
};

struct TimerStep {
  TimerAction eAction = TimerAction::kNone;
  bool bKillTimer = false;  // known ids are one-shots: the timer is killed first
};

// MenuBarFlags with the posting rules of the deferred work, and the
// armed state of the MDI-client search timer.
class MenuBarTimers {
 public:
  std::uint8_t m_nFlags = kFlagsInitial;

  // True: post WM_TIMER 13. Only when no synchronisation and no rebuild is
  // pending; the pending bit is set only with the post, so that a rebuild
  // that ran meanwhile cannot leave it set with nothing in the queue.
  bool PostMdiChildSync();
  // True: post WM_TIMER 14. The rebuild includes the child synchronisation.
  bool PostMenuRebuild();
  // SetTimer(15) ran.
  void ArmMdiClientSearch() { m_bMdiClientSearchArmed = true; }
  // The message handlers that re-hook the child themselves drop a pending
  // synchronisation.
  void ClearChildSync() { m_nFlags &= static_cast<std::uint8_t>(~kFlagChildSyncPending); }
  TimerStep OnTimer(std::uintptr_t nId);

 private:
  bool m_bMdiClientSearchArmed = false;
};

// The popup name as it is stored and compared: trimmed at both ends and
// stripped of every "&", repeated until a pass removes no ampersand. A
// null text counts as empty.
std::string NormalizeMdiPopupName(const char* pszText);

// Menu bars share process-wide flags without locks: they all live on one
// thread. The first bar claims its thread; a bar on another thread is
// refused while any claimed bar lives.
class GuiThreadClaim {
 public:
  bool Claim(unsigned long nThreadId);
  void Release(unsigned long nThreadId);
  unsigned long Owner() const { return m_nCount > 0 ? m_nOwner : 0; }

 private:
  unsigned long m_nOwner = 0;
  int m_nCount = 0;
};

}  // namespace menubar

#endif  // ORVO_GUI_MENUBARSTATE_H
