// Scrolling and expanding a popup menu, without windows: how far a menu
// taller than its window may scroll, one step of the scroll timer, the
// scroll that brings a selected item into view, the hover time on the
// expand row, and the bands of the expand effect, in which the items just
// shown grow between the ones already there.
//
// Classes in this file: menuscroll::ScrollMetrics, menuscroll::ScrollStep,
// menuscroll::IntoViewInput, menuscroll::ExpandHover,
// menuscroll::ExpandBandEntry, menuscroll::ExpandEffectRects.
#ifndef ORVO_GUI_MENUSCROLL_H
#define ORVO_GUI_MENUSCROLL_H

#include <vector>

#include "afxwintypes.h"

namespace menuscroll {

// Timers of a menu window that these steps belong to.
enum : UINT { kTimerPendingItem = 0x29B, kTimerScroll = 0x29C, kTimerExpandHover = 0x29E };
constexpr UINT kPendingItemMs = 500;
constexpr UINT kScrollPeriodMs = 50;
constexpr UINT kExpandHoverPeriodMs = 30;
constexpr int kScrollStepPixels = 5;

struct ScrollMetrics {
  int nContentHeight = 0;      // all displayed items
  int nContentRectHeight = 0;  // the content rectangle the window shows
  int nMarginTop = 0, nMarginBottom = 0;
  int nShadowSize = 0;
  int nExpandHeight = 0;   // 0 when the expand row is not shown
  int nTearOffHeight = 0;  // 0 without a tear-off bar
};

// The lowest scroll offset (0 or negative): the content's end just shows.
// Content shorter than the window does not scroll at all.
int MinScrollOffset(const ScrollMetrics& m);

// One tick of the scroll timer: the cursor over the scroll-up area
// scrolls towards the top (+step), over the scroll-down area towards the
// end (-step). Scrolling stops at either end or when the cursor left both.
struct ScrollStep {
  int nOffset = 0;
  bool bStop = false;
};
ScrollStep StepScroll(int nOffset, int nMinOffset, bool bOverUp, bool bOverDown, int nStep = kScrollStepPixels);

// Bringing the selected item into view in a menu with scroll areas.
struct IntoViewInput {
  int nOffset = 0, nMinOffset = 0;
  RECT rcItem{0, 0, 0, 0};  // the item's inner rectangle at the current offset
  RECT rcContent{0, 0, 0, 0};
  int nScrollUpHeight = 0, nScrollDownHeight = 0;
  int nExpandHeight = 0;  // 0 when the expand row is not shown
  int nMarginTop = 0, nMarginBottom = 0;
};
struct IntoView {
  int nOffset = 0;
  bool bChanged = false;  // the items' cached rectangles are out of date
};
IntoView ScrollIntoView(const IntoViewInput& in);

// The hover time on the expand row: armed at 1 when the cursor enters it,
// 50 more each 30 ms tick; at 1500 the timer stops and the hidden items
// are shown.
class ExpandHover {
 public:
  enum : int { kLimit = 1500, kPerTick = 50 };
  void Arm() { m_nTime = 1; }
  // A new showing of the menu starts with no hover time.
  void Reset() { m_nTime = 0; }
  bool IsArmed() const { return m_nTime != 0; }
  // True when this tick ends the hover: the timer is killed and the items
  // are expanded (when the cursor still lies on the row).
  bool Tick();
  int Time() const { return m_nTime; }

 private:
  int m_nTime = 0;
};

// One item of the finished layout for the expand effect.
struct ExpandBandEntry {
  RECT rcItem{0, 0, 0, 0};  // the item's outer rectangle
  bool bJustShown = false;  // one of the items the expansion shows
};
struct ExpandEffectRects {
  RECT rcSource{0, 0, 0, 0};
  RECT rcDest{0, 0, 0, 0};
};
// The band pairs of one frame at step nPercent (0-100). bGrowUp: the menu
// lies above the rectangle it is joined to, so the bands end at that edge.
std::vector<ExpandEffectRects> ComputeExpandBands(const std::vector<ExpandBandEntry>& entries, const RECT& rcContent,
                                                  int nPercent, bool bGrowUp);
// Without any item: the content grows down from its top.
RECT ExpandGrowRect(const RECT& rcContent, int nPercent);

}  // namespace menuscroll

#endif  // ORVO_GUI_MENUSCROLL_H
