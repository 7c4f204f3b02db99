// The run-time bar's states, stored state and state menu.
#include "DynamicBarRules.h"

namespace dynbar {

// The comparison is unsigned, so a stored value too large for the states, even 0xFFFFFFFF, falls
// back to kDockable and is not turned into a negative state.
int StateFromArchive(std::uint32_t nStored) {
  return nStored <= static_cast<std::uint32_t>(kDocument) ? static_cast<int>(nStored) : kDockable;
}

bool MayDockTogether(int nState, bool bOtherIsRunTimeBar, int nOtherState) {
  if (nState != kDockable) return false;
  // The other bar's state counts only when it is a run-time bar itself; for other bars nOtherState
  // is ignored.
  return !bOtherIsRunTimeBar || nOtherState == kDockable;
}

StateMenuItem DecideStateMenuItem(unsigned nCmdId, const StateMenuFacts& f) {
  StateMenuItem item;
  // The range test needs the state constants to stay contiguous from kFloating to kDocument.
  const bool bKnownState = f.nState >= kFloating && f.nState <= kDocument;
  const bool bStateEnabled = bKnownState && f.bStateChangesAllowed;
  switch (nCmdId) {
    case kCmdDockable:
      item.bChecked = f.nState == kDockable;
      item.bEnabled = bStateEnabled;
      break;
    case kCmdFloating:
      item.bChecked = f.nState == kFloating;
      item.bEnabled = bStateEnabled;
      break;
    // Both commands are checked for a document. In a mode other than 1, 2 or 3 neither is removed.
    case kCmdTabbedDocument:
    case kCmdMdiDocument: {
      // Mode 1 makes MDI documents; modes 2 and 3 tabbed ones.
      item.bRemove = nCmdId == kCmdTabbedDocument ? f.nSiteMode == 1 : (f.nSiteMode == 2 || f.nSiteMode == 3);
      item.bChecked = f.nState == kDocument;
      item.bEnabled = bStateEnabled;
      break;
    }
    case kCmdAutoHide:
      item.bRemove = true;
      break;
    case kCmdHide:
      item.bEnabled = f.bHideAllowed;
      break;
    default:
      break;
  }
  return item;
}

}  // namespace dynbar
