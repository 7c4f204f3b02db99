// The layout of a toolbar's buttons, without windows: wrapping the buttons
// into rows for a width or a height, fitting the bar to a length, the size
// of the bar's contents and where each button goes in the client area,
// including which buttons a docked single-row bar moves into the chevron's
// list when the row is too short. CExtToolControlBar copies its buttons into
// the items below, runs these steps and writes wraps, visibility, rectangles
// and the chevron's list back.
//
// Classes in this file: ExtTbItem, ExtTbBarFacts, ExtTbComputeInput,
// ExtTbComputeResult, ExtToolbarLayout. Functions: ExtTbChooseOverflow.
#ifndef ORVO_GUI_EXTTOOLBARLAYOUT_H
#define ORVO_GUI_EXTTOOLBARLAYOUT_H

#include <functional>
#include <vector>

#include "ExtBarButtonRules.h"

// One button as the layout sees it.
struct ExtTbItem {
  DWORD dwStyle = 0;        // TBBS_ bits
  bool bChevron = false;    // the chevron, always the last item
  bool bEnabled = true;     // out, the chevron only: enabled (bars outside a frame)
  CSize sizeHorz{0, 0};     // measured for a horizontal layout (with the default size)
  CSize sizeVert{0, 0};     // measured for a vertical (rotated) layout
  BYTE nWrap = 0;           // wrap flags of the three layouts (ExtBarButtonState's bits)
  bool bVisible = true;     // out: shown
  bool bVertical = false;   // out: laid out along y
  CRect rc{0, 0, 0, 0};     // out: place in the client area

  bool IsSeparator() const { return (dwStyle & ExtTbbs::kSeparator) != 0; }
  bool IsHidden() const { return (dwStyle & ExtTbbs::kHidden) != 0; }
  bool IsWrap(int nLayout) const { return (nWrap & ExtBarButtonState::WrapBit(nLayout)) != 0; }
  void SetWrap(int nLayout, bool bOn);
  CSize Size(bool bHorz) const { return bHorz ? sizeHorz : sizeVert; }
};

// What the bar is at the moment of the layout.
struct ExtTbBarFacts {
  bool bFloating = false;     // in a floating frame
  bool bHorzAlign = true;     // side bits top or bottom (0xA000); a horizontal floating bar keeps them
  bool bNoRotate = false;     // no-rotation mode (the panel bar)
  bool bMultiRow = false;     // IsMultiRowLayout
  bool bOutsideFrame = false; // hosted outside a frame (a dialog)
  bool bRightToLeftRows = false;
  CSize sizeDefault{23, 22};  // GetDefaultButtonSize
  int nRowGap = 6;            // the look's bar border: the gap between rows
  int nChevronMargin = 0;     // the look's margin beside the chevron
  CSize sizeButtonOffset{0, 0};
  int nThemeId = 0;           // ExtThemeId
  int nMonitorHeight = 768;   // of the monitor the bar is on

  bool IsDockedHorz() const { return !bFloating && bHorzAlign; }
  bool IsVertical() const { return !bFloating && !bHorzAlign; }
  // The layout whose wrap flags count now.
  int CurrentLayout() const;
};

// The bar's own facts that ComputeLayout reads beside its buttons.
struct ExtTbComputeInput {
  DWORD dwBarStyle = 0;       // CBRS_ bits (CBRS_SIZE_DYNAMIC 0x4, CBRS_FLOATING 0x1, ...)
  int nMRUWidth = 32767;
  CRect rcInside{0, 0, 0, 0}; // CalcBarInsideRect of an empty rectangle (negative extents)
  CSize sizeDockRoom{0, 0};   // the dock bar's rectangle, or the docking frame's client area
  CSize sizeFixedMin{0, 0};   // the control bar's fixed minimum (its CalcFixedLayout with stretch)
  int nCaption = 0;           // a floating bar's own caption (HasGripper): the smaller side of its rectangle
  bool bHasDockSite = true;
};

struct ExtTbComputeResult {
  // The bar's size records (docked horizontally, docked vertically,
  // floating), of which the bar keeps the one of its place.
  enum : int { kRecordNone = -1, kRecordHorz = 0, kRecordVert = 1, kRecordFloating = 2 };
  CSize size{0, 0};
  int nMRUWidth = -1;         // the new most-recently-used width, -1 unchanged
  int nRecord = kRecordNone;  // the size record sizeRecord goes to
  CSize sizeRecord{0, 0};     // the size as kept (a bar without dock site answers 4 more across)
};

class ExtToolbarLayout {
 public:
  // Layout-state bits.
  enum : BYTE { kShortened = 0x01, kShortening = 0x02 };
  enum : int { kInfinite = 32767 };

  std::vector<ExtTbItem> m_items;  // in display order, the chevron last
  ExtTbBarFacts m_facts;
  BYTE m_nLayoutState = 0;
  bool m_bChevronShown = false;
  std::vector<size_t> m_hidden;    // the chevron's list, in bar order
  // Called where a layout places the buttons in the middle of its work
  // (ComputeLayout, after fitting): the shell takes its client rectangle of
  // that moment and calls PlaceButtons on this same copy.
  std::function<void()> m_placeButtons;

  bool HasChevron() const { return !m_items.empty() && m_items.back().bChevron; }
  size_t ButtonCount() const { return HasChevron() ? m_items.size() - 1 : m_items.size(); }
  // A button takes part in a layout pass: not hidden, and not a separator
  // right before a hidden button.
  bool Counts(size_t i) const;

  int WrapByWidth(int nWidth, int nHeight);
  int WrapByHeight(int nHeight);
  void FitToLength(int nLength, bool bLengthIsHeight);
  CSize CalcButtonsSize(bool bVertical);
  ExtTbComputeResult ComputeLayout(DWORD dwMode, int nLength, const ExtTbComputeInput& in);
  // ToolbarCalcLayout's placing of the buttons in the client rectangle.
  void PlaceButtons(const CRect& rcClient);

 private:
  struct Placed;
  CSize Measure(size_t i, bool bHorz) const { return m_items[i].Size(bHorz); }
  void TakeOutOverflow(std::vector<Placed>& row, int& nPos, int nEnd);
  void FinishChevronList(bool bOutsideFrame);
};

// The overflow choice of a docked single-row bar: the extents along the row
// of the earlier shown buttons that are not separators (nearest first), the
// overflow d and the overflowing button's extent. Answers the position in
// that list of the button to take out, or -1 for the overflowing one.
int ExtTbChooseOverflow(const std::vector<int>& earlierNearestFirst, int d, int nCurrentExtent);

#endif  // ORVO_GUI_EXTTOOLBARLAYOUT_H
