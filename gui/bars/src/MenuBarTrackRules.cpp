// Track requests, the keyboard highlight and the walk between open menus.
#include "MenuBarTrackRules.h"

namespace menubartrack {

// The already-open test comes before the shown test, so a request for the open menu is answered
// that way even on a hidden bar.
TrackRequest DecideTrackRequest(bool bToolbarMenuTracked, int nTrackedIndex, int nIndex, bool bBarShown) {
  if (bToolbarMenuTracked && nTrackedIndex == nIndex) return TrackRequest::kAlreadyOpen;
  if (!bBarShown) return TrackRequest::kRefused;
  return TrackRequest::kPost;
}

// The button count may have changed since the request was posted, so the index is checked again
// here. An index out of range ends tracking; a valid one opens the menu only while another popup
// is tracking, and otherwise lights the button.
TrackMessageStep DecideTrackMessage(const TrackMessageFacts& f) {
  if (!f.bHostEnabled || f.nButtons <= 0) return TrackMessageStep{};
  if (f.nIndex < 0 || f.nIndex >= f.nButtons) return TrackMessageStep{TrackMessageAction::kLeaveAndCancel, false};
  // Another menu is open right now: the request moves to this button's.
  if (f.bCanTrack && f.bPopupTracking) return TrackMessageStep{TrackMessageAction::kOpenMenu, false};
  return TrackMessageStep{TrackMessageAction::kLightButton, !f.bKeyboardMode};
}

// In keyboard mode the light moves to the keyboard index: with 1 lit and keyboard index 2, button
// 1 is cleared, 2 is set and becomes the lit one. Outside it the lit button is cleared and both
// indexes go back to -1.
HighlightStep DecideHighlight(const HighlightFacts& f) {
  HighlightStep step;
  if (f.nKeyboardIndex < 0 && f.nHighlighted < 0) {
    step.bOnlyLeaveKeyboardMode = true;
    return step;
  }
  step.bCloseDroppedCombo = true;
  step.nNewHighlighted = f.nHighlighted;
  step.nNewKeyboardIndex = f.nKeyboardIndex;
  if (f.bKeyboardMode) {
    // The right button is lit already, so nothing is cleared or redrawn; both indexes were copied
    // above and stay as they are.
    if (f.nKeyboardIndex == f.nHighlighted) return step;
    step.nClear = f.nHighlighted;
    step.nClearMask = kStyleCheckedPressed;
    step.nSet = f.nKeyboardIndex;
    step.bRedrawButtons = f.bRepaint;
    step.bUpdateBar = true;
    step.nNewHighlighted = f.nKeyboardIndex;
    return step;
  }
  step.nClear = f.nHighlighted;
  step.nClearMask = kStylePressed;
  step.bRedrawButtons = f.bRepaint;
  step.bUpdateBar = f.bRepaint;
  step.nNewHighlighted = -1;
  step.nNewKeyboardIndex = -1;
  return step;
}

namespace {

WalkStep Stop(WalkStop eStop, int nIndex = -1) { return WalkStep{true, eStop, nIndex, false}; }

// A system-menu stop: passed on when it cannot open.
WalkStep SystemStop(WalkStop eStop) {
  WalkStep s = Stop(eStop);
  s.bPassOnWhenNotShown = true;
  return s;
}

// No button's menu is open: a system menu was the last one shown, or
// nothing of the bar is.
WalkStep WalkFromNoButton(const WalkFacts& f) {
  // Going forward, the maximised child's system menu comes before the first button; going back,
  // the walk enters at the last visible one.
  if (!f.bSystemMenuShown) return WalkStep{};
  if (f.bNext) {
    if (f.bInFrame && !f.bPrintPreview && f.bChildMenuOption && f.bChildMaximised)
      return SystemStop(WalkStop::kChildSystemMenu);
    return f.nFirstVisible >= 0 ? Stop(WalkStop::kButton, f.nFirstVisible) : WalkStep{};
  }
  return f.nLastVisible >= 0 ? Stop(WalkStop::kButton, f.nLastVisible) : WalkStep{};
}

}  // namespace

// The system menus sit between the row's two ends. With visible buttons 0 to 4, a step forward
// from 4 reaches the frame's system menu when that option is on; a step back from 0 tries the
// child's first, then the frame's.
WalkStep DecideWalk(const WalkFacts& f) {
  if (f.nTracked < 0) return WalkFromNoButton(f);
  if (f.bInFrame && !f.bPrintPreview) {
    if (f.bNext && f.nTracked == f.nLastVisible && f.bFrameMenuOption)
      return SystemStop(WalkStop::kFrameSystemMenu);
    if (!f.bNext && f.nTracked == f.nFirstVisible) {
      // When the first button is the document button, the child's system menu is left out of the
      // walk.
      if (f.bChildMenuOption && f.bChildMaximised && !f.bFirstIsDocButton)
        return SystemStop(WalkStop::kChildSystemMenu);
      if (f.bFrameMenuOption) return SystemStop(WalkStop::kFrameSystemMenu);
    }
  }
  // No target, or the button that is open already, means the walk stays where it is.
  if (f.nStepTarget < 0 || f.nStepTarget == f.nTracked) return WalkStep{};
  return Stop(WalkStop::kButton, f.nStepTarget);
}

}  // namespace menubartrack
