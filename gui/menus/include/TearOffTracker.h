// The drag that tears a menu off into a floating bar, without windows:
// its phases (0 starting, 1 dragging, 2 finished) as the receiver is told
// them, the area round the tear-off bar inside which the menu stays, what
// each drag step does to the menu and the bar, how the drag ends, and the
// scope that makes a tracker the thread's active tear-off listener for
// exactly as long as its drag loop runs. The listener window class carries
// the steps out with hooks, capture and the receiver's messages.
//
// Classes in this file: tearoff::TearOffTracker, tearoff::StepActions,
// tearoff::EndActions, tearoff::ActiveScope.
#ifndef ORVO_GUI_TEAROFFTRACKER_H
#define ORVO_GUI_TEAROFFTRACKER_H

#include "afxwintypes.h"

namespace tearoff {

enum Phase : int { kPhaseStarting = 0, kPhaseDragging = 1, kPhaseFinished = 2 };

constexpr int kDragThreshold = 5;    // the start rectangle: the start point inflated by this
constexpr int kAreaSlack = 15;       // the tear-off bar's rectangle inflated above and below
constexpr POINT kBarOffset{30, 10};  // the floating frame's top-left lies this far up-left of the cursor
constexpr UINT kStrTearOffTip = 30402;
constexpr const char* kTearOffTipText = "Drag to make this menu float";
constexpr int kTearOffTipStyle = 6;  // the library-wide initial tip style of the tear-off bar

// What one drag step does, in this order.
struct StepActions {
  bool bCancel = false;  // no usable bar or no cursor: the drag ends, nothing torn off
  // Outside the area.
  bool bHideBarFirst = false;  // the first time outside: hide the bar before moving it
  bool bHideMenuTips = false;  // the first time outside: the menu hides its tips
  bool bHideMenu = false;
  bool bMoveBar = false;
  POINT ptBar{0, 0};        // the frame's new top-left
  bool bHookFrame = false;  // the bar's floating frame, when nothing is hooked yet
  bool bShowBar = false;
  bool bRepaintCoveredPopups = false;
  // Back inside the area with the menu hidden.
  bool bHideBar = false;
  bool bShowMenu = false;  // shown again without activation; parents' shadows redone
  bool bCapture = false;   // the floating window keeps the mouse
};

// What the end of the drag loop does.
struct EndActions {
  bool bSendFinished = false;    // phase 2 to the receiver
  bool bCancelTracking = false;  // the menu was torn off: menu tracking ends
  bool bCancelBars = false;      // and a toolbar's drop-down tracking with it
};

class TearOffTracker {
 public:
  enum : DWORD { kLeftOnce = 0x01, kShowingAgain = 0x02, kCancelled = 0x04, kDone = 0x08 };

  explicit TearOffTracker(POINT ptStart);

  RECT StartRect() const { return m_rcStart; }
  // Inside the start rectangle, or near the menu's tear-off bar (screen
  // coordinates; null once the menu window is gone).
  bool IsPointInArea(POINT pt, const RECT* prcTearOffBar) const;

  // Phase 0 was sent; the receiver answered with a live window or not.
  bool OnStartAnswered(bool bFloatingWindowLive);
  // The drag loop begins: phase 1 from here on.
  void BeginLoop();
  // Whether the loop goes on; a floating window that died cancels.
  bool ShouldContinue(bool bMenuWindowLive, bool bFloatingWindowLive);

  // One drag step with the cursor (bCursorKnown false when it could not be
  // read), whether the floating window is a bar docked to a site, and the
  // current state of menu and bar.
  StepActions DragStep(POINT ptCursor, bool bCursorKnown, bool bBarUsable, const RECT* prcTearOffBar, bool bMenuVisible,
                       bool bBarVisible, POINT ptBarNow, bool bHooked);
  // A button release or any key ends the drag where the cursor is.
  void OnRelease() { m_dwFlags |= kDone; }
  // The drag ends with nothing torn off (the thread is quitting).
  void Cancel() { m_dwFlags = (m_dwFlags | kCancelled) & ~static_cast<DWORD>(kDone); }
  // The menu is being shown again, or the floating window was hidden.
  void SetShowingAgain(bool bOn) {
    m_dwFlags = bOn ? (m_dwFlags | kShowingAgain) : (m_dwFlags & ~static_cast<DWORD>(kShowingAgain));
  }

  EndActions End(bool bMenuWindowLive, bool bReceiverLive, bool bMenuVisible, bool bBarTracking);

  DWORD Flags() const { return m_dwFlags; }
  bool IsDone() const { return (m_dwFlags & kDone) != 0; }
  bool IsCancelled() const { return (m_dwFlags & kCancelled) != 0; }
  // The phase the next notification to the receiver carries.
  Phase CurrentPhase() const { return m_ePhase; }

 private:
  RECT m_rcStart;
  DWORD m_dwFlags = 0;
  Phase m_ePhase = kPhaseStarting;
};

// Makes an object the active one in a slot for the life of the scope; the
// slot is cleared on every way out, but only while it still names this
// object (a nested drag may have replaced it).
template <class T>
class ActiveScope {
 public:
  ActiveScope(T*& slot, T* pSelf) : m_slot(slot), m_pSelf(pSelf) { m_slot = pSelf; }
  ~ActiveScope() {
    if (m_slot == m_pSelf) m_slot = nullptr;
  }
  ActiveScope(const ActiveScope&) = delete;
  ActiveScope& operator=(const ActiveScope&) = delete;

 private:
  T*& m_slot;
  T* m_pSelf;
};

}  // namespace tearoff

#endif  // ORVO_GUI_TEAROFFTRACKER_H
