// The run-time bar's decisions without windows: its three states, what a
// stored state reads as, which bars it may dock with, and how its state
// menu looks for a bar site's document mode.
//
// Functions: dynbar::StateFromArchive, dynbar::MayDockTogether,
// dynbar::DragsWithoutDocking, dynbar::DecideStateMenuItem,
// dynbar::OffersStateMenu.
#ifndef ORVO_GUI_DYNAMICBARRULES_H
#define ORVO_GUI_DYNAMICBARRULES_H

#include <cstdint>

namespace dynbar {

enum BarState : int {
  kFloating = 0,  // floats and never docks while dragged
  kDockable = 1,  // the default
  kDocument = 2,  // the bar's window lives in a document frame of the site
};

// The state menu's commands (menu resource kStateMenu).
enum : unsigned {
  kStateMenu = 30378,
  kCmdDockable = 30379,
  kCmdFloating = 30380,
  kCmdTabbedDocument = 30381,
  kCmdMdiDocument = 30382,
  kCmdAutoHide = 30383,
  kCmdHide = 30384,
};

// A state read from a stored record: 0-2 as they are, anything else (a
// damaged or foreign record) as the default, dockable.
int StateFromArchive(std::uint32_t nStored);

// Two bars dock together only when this one is dockable and, when the
// other is a run-time bar too, that one is dockable as well.
bool MayDockTogether(int nState, bool bOtherIsRunTimeBar, int nOtherState);

// A floating-state bar is dragged as with Ctrl held: it never docks.
inline bool DragsWithoutDocking(int nState) { return nState == kFloating; }

// A site offers the state menu unless its document mode is 0.
inline bool OffersStateMenu(bool bHasSite, int nSiteMode) { return bHasSite && nSiteMode != 0; }

struct StateMenuFacts {
  int nState = kDockable;
  int nSiteMode = 0;             // 1: MDI documents; 2, 3: tabbed documents
  bool bStateChangesAllowed = true;
  bool bHideAllowed = true;
};

struct StateMenuItem {
  bool bRemove = false;
  bool bChecked = false;
  bool bEnabled = false;
};

// What becomes of a state menu's item of that command.
StateMenuItem DecideStateMenuItem(unsigned nCmdId, const StateMenuFacts& facts);

}  // namespace dynbar

#endif  // ORVO_GUI_DYNAMICBARRULES_H
