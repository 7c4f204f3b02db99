// The bars context menu and the collection of a frame's bars, decided
// without windows: which event types list the frame's bars, which bars a
// collection mask accepts, where separators go between kinds of bars and
// which separators are tidied away. The bar (ExtControlBar.h, ExtBarsMenu)
// gathers the facts and builds the popup menu.
//
// Classes in this file: barsmenu::BarFacts. Functions:
// barsmenu::IsBarsMenuEvent, barsmenu::MaskAccepts, barsmenu::MaskIsPointSearch,
// barsmenu::NeedsSeparatorBefore, barsmenu::DoubledSeparators.
#ifndef ORVO_GUI_BARSMENURULES_H
#define ORVO_GUI_BARSMENURULES_H

#include <cstdint>
#include <functional>
#include <vector>

namespace barsmenu {

// Event types of a docking-layer context menu.
enum EventType : int {
  kEventDockBarContext = 0,
  kEventBarRButtonUp = 1,
  kEventBarNcRButtonUp = 2,
  kEventStatusBarContext = 3,
  kEventReserved4 = 4,
  kEventFloatingCaption = 5,
  kEventMenuBarContext = 6,
  kEventOptionsButton = 10,
  kEventOptionsBarsList = 11,
  kEventChevronA = 12,
  kEventChevronB = 13,
  kEventChevronBarsList = 14,
  kEventDynamicStateMenu = 15,
};
// The types whose default content is the list of the frame's bars.
bool IsBarsMenuEvent(int nType);

// Collection mask bits.
enum : std::uint32_t {
  kCollectFixed = 0x1,
  kCollectResizableAtMinimum = 0x2,
  kCollectResizable = 0x4,
  kCollectKindMask = 0x7,
  kCollectDockedTop = 0x08,
  kCollectDockedBottom = 0x10,
  kCollectDockedLeft = 0x20,
  kCollectDockedRight = 0x40,
  kCollectFloating = 0x80,
  kCollectIsVisible = 0x100,
  kCollectIsHidden = 0x200,
  kCollectVisibilityMask = 0x300,
  kCollectWindowVisible = 0x400,
  kCollectWindowHidden = 0x800,
  kCollectWindowMask = 0xC00,
  kCollectEverything = 0xFFF,
  kCollectFirstAtPoint = 0x8000,
  kCollectPointInClient = 0x10000,
  kCollectPointInCaption = 0x20000,
  kCollectHitLeft = 0x40000,
  kCollectHitRight = 0x80000,
  kCollectHitTop = 0x100000,
  kCollectHitBottom = 0x200000,
  kCollectHitTopLeft = 0x400000,
  kCollectHitTopRight = 0x800000,
  kCollectHitBottomLeft = 0x1000000,
  kCollectHitBottomRight = 0x2000000,
  kCollectHitNowhere = 0x4000000,
  // The system-menu hit has a bit of its own (the other hit bits are
  // taken); it is tested like the other hit codes.
  kCollectHitSysMenu = 0x8000000,
  kCollectHitGrowBox = 0x10000000,
  kCollectHitMinButton = 0x20000000,
  kCollectHitMaxButton = 0x40000000,
  kCollectHitClient = 0x80000000,
  // Any of these bits needs the point inside the bar's window rectangle.
  kCollectPointBits = 0xFFFF8000,
};

// What the mask looks at for one bar of the frame's list.
struct BarFacts {
  bool bHasWindow = true;
  bool bNestedContainer = false;  // a container of nested bars
  bool bDialogHosted = false;
  bool bSameFrame = true;          // its docking frame is the frame asked about
  bool bFixed = false;
  bool bAtMinimum = false;
  bool bIsVisible = true;          // IsVisible
  bool bWindowVisible = true;      // WS_VISIBLE of its window
  bool bFloating = false;
  unsigned nDockBarId = 0;         // its dock bar's id when docked
  bool bPointInWindow = false;     // the point in its window rectangle (its floating frame's)
  bool bPointInClient = false;
  bool bPointInCaption = false;
};

// Whether the bar passes the mask; nHitCode asks for WM_NCHITTEST at the
// point (only called when the mask asks for a hit code).
bool MaskAccepts(std::uint32_t nMask, const BarFacts& f, const std::function<int()>& nHitCode);
// The first bar that passes ends the collection.
inline bool MaskIsPointSearch(std::uint32_t nMask) { return (nMask & kCollectFirstAtPoint) != 0; }

// A separator goes before a bar when a bar was already listed and the two
// differ in kind (fixed-size bars against resizable ones).
bool NeedsSeparatorBefore(bool bListedBefore, bool bLastListedFixed, bool bFixed);

// Indexes of the doubled separators of a menu whose items are given as
// separator flags: the later one of every pair of adjacent separators (of a
// run of three, the second and third); in descending order, so that
// removing them one by one keeps the other indexes valid.
std::vector<int> DoubledSeparators(const std::vector<bool>& isSeparator);

}  // namespace barsmenu

#endif  // ORVO_GUI_BARSMENURULES_H
