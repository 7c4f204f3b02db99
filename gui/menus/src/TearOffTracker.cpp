// Phases and steps of tearing a menu off.
#include "TearOffTracker.h"

namespace tearoff {

namespace {

// Decides what a drag that tears a menu off does next, working only from facts the caller passes
// in and answering with action flags, without touching a window. The caller reports the start's
// answer, opens the loop, asks before each turn whether to go on, takes drag steps and ends once.
// Flags and a phase carry the state between those calls. A step stops the drag when the bar or the
// cursor cannot be used.
bool Contains(const RECT& rc, POINT pt) {
  return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

}  // namespace

// Right and bottom edges are exclusive, so a move of exactly kDragThreshold right or down leaves
// this square, while the same move left or up does not.
TearOffTracker::TearOffTracker(POINT ptStart)
    : m_rcStart{ptStart.x - kDragThreshold, ptStart.y - kDragThreshold, ptStart.x + kDragThreshold,
                ptStart.y + kDragThreshold} {}

bool TearOffTracker::IsPointInArea(POINT pt, const RECT* prcTearOffBar) const {
  if (Contains(m_rcStart, pt)) return true;
  if (prcTearOffBar == nullptr) return false;
  RECT rc = *prcTearOffBar;
  rc.top -= kAreaSlack;
  rc.bottom += kAreaSlack;
  return Contains(rc, pt);
}

bool TearOffTracker::OnStartAnswered(bool bFloatingWindowLive) {
  if (!bFloatingWindowLive) m_dwFlags |= kCancelled;
  return !IsCancelled();
}

void TearOffTracker::BeginLoop() {
  m_dwFlags &= ~kShowingAgain;
  m_ePhase = kPhaseDragging;
}

bool TearOffTracker::ShouldContinue(bool bMenuWindowLive, bool bFloatingWindowLive) {
  if (IsDone() || IsCancelled() || !bMenuWindowLive) return false;
  if (!bFloatingWindowLive) {
    m_dwFlags = (m_dwFlags | kCancelled) & ~kDone;
    return false;
  }
  return true;
}

StepActions TearOffTracker::DragStep(POINT ptCursor, bool bCursorKnown, bool bBarUsable, const RECT* prcTearOffBar,
                                     bool bMenuVisible, bool bBarVisible, POINT ptBarNow, bool bHooked) {
  StepActions a;
  if (IsDone()) return a;
  if (!bBarUsable || !bCursorKnown) {
    m_dwFlags |= kCancelled;
    a.bCancel = true;
    return a;
  }
  a.bCapture = true;
  if (!IsPointInArea(ptCursor, prcTearOffBar)) {
    if ((m_dwFlags & kLeftOnce) == 0) {
      m_dwFlags |= kLeftOnce;
      a.bHideBarFirst = bBarVisible;
      a.bHideMenuTips = true;
    }
    a.bHideMenu = bMenuVisible;
    a.ptBar = POINT{ptCursor.x - kBarOffset.x, ptCursor.y - kBarOffset.y};
    // The caller passes LONG_MIN for a bar that does not float yet, so its first step outside asks
    // for the move that floats it.
    a.bMoveBar = a.ptBar.x != ptBarNow.x || a.ptBar.y != ptBarNow.y;
    a.bHookFrame = !bHooked;
    // A bar hidden earlier in this same step still counts as visible in bBarVisible, so the second
    // test brings it back after the move.
    a.bShowBar = !bBarVisible || a.bHideBarFirst;
    a.bRepaintCoveredPopups = true;
    return a;
  }
  // Back inside the area, a hidden menu swaps places with the bar; a menu still showing needs
  // nothing but the capture.
  if (!bMenuVisible) {
    a.bHideBar = true;
    a.bShowMenu = true;
  }
  return a;
}

EndActions TearOffTracker::End(bool bMenuWindowLive, bool bReceiverLive, bool bMenuVisible, bool bBarTracking) {
  EndActions e;
  if (!bMenuWindowLive) return e;
  if (bReceiverLive) {
    m_ePhase = kPhaseFinished;
    e.bSendFinished = true;
  }
  // A menu still visible was not torn off, so its tracking goes on.
  if (!bMenuVisible) {
    e.bCancelTracking = true;
    e.bCancelBars = bBarTracking;
  }
  return e;
}

}  // namespace tearoff
