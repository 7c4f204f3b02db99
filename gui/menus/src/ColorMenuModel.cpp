// The colour menu's table, grid, layout and notifications.
#include "ColorMenuModel.h"

#include <algorithm>

#include "ExtMenuItemData.h"
#include "MenuKeyRules.h"

namespace colormenu {

// Rows 15 and 23 hold names 30325 and 30317: each id stays with its own
// name and colour, in the order the menu shows them.
const ColorEntry kLibraryColors[kLibraryColorCount] = {
    {30302, RGB(0, 0, 0), "Black"},
    {30303, RGB(165, 42, 0), "Brown"},
    {30304, RGB(0, 64, 64), "Dark Olive Green"},
    {30305, RGB(0, 85, 0), "Dark Green"},
    {30306, RGB(0, 0, 94), "Dark Teal"},
    {30307, RGB(0, 0, 139), "Dark blue"},
    {30308, RGB(75, 0, 130), "Indigo"},
    {30309, RGB(40, 40, 40), "Dark grey"},
    {30310, RGB(139, 0, 0), "Dark red"},
    {30311, RGB(255, 104, 32), "Orange"},
    {30312, RGB(139, 139, 0), "Dark yellow"},
    {30313, RGB(0, 147, 0), "Green"},
    {30314, RGB(56, 142, 142), "Teal"},
    {30315, RGB(0, 0, 255), "Blue"},
    {30316, RGB(123, 123, 192), "Blue-grey"},
    {30325, RGB(102, 102, 102), "Grey - 50"},
    {30318, RGB(255, 0, 0), "Red"},
    {30319, RGB(255, 173, 91), "Light orange"},
    {30320, RGB(50, 205, 50), "Lime"},
    {30321, RGB(60, 179, 113), "Sea green"},
    {30322, RGB(127, 255, 212), "Aqua"},
    {30323, RGB(125, 158, 192), "Light blue"},
    {30324, RGB(128, 0, 128), "Violet"},
    {30317, RGB(127, 127, 127), "Grey - 40"},
    {30326, RGB(255, 192, 203), "Pink"},
    {30327, RGB(255, 215, 0), "Gold"},
    {30328, RGB(255, 255, 0), "Yellow"},
    {30329, RGB(0, 255, 0), "Bright green"},
    {30330, RGB(64, 224, 208), "Turquoise"},
    {30331, RGB(192, 255, 255), "Skyblue"},
    {30332, RGB(72, 0, 72), "Plum"},
    {30333, RGB(192, 192, 192), "Light grey"},
    {30334, RGB(255, 228, 225), "Rose"},
    {30335, RGB(210, 180, 140), "Tan"},
    {30336, RGB(255, 255, 224), "Light yellow"},
    {30337, RGB(152, 251, 152), "Pale green "},
    {30338, RGB(175, 238, 238), "Pale turquoise"},
    {30339, RGB(104, 131, 139), "Pale blue"},
    {30340, RGB(230, 230, 250), "Lavender"},
    {30341, RGB(255, 255, 255), "White"},
};

// Black, Grey - 50, Dark red, Dark yellow, Green, Indigo, Dark blue, Dark
// Teal, White, Light grey, Red, Yellow, Bright green, Skyblue, Blue, Rose.
const int kShortColors[kShortColorCount] = {0, 15, 8, 10, 11, 6, 5, 4, 39, 31, 16, 26, 27, 29, 13, 32};

// Fills m_entries from the constant table, and the other methods read m_entries, not the table
// itself.
ColorMenuModel::ColorMenuModel() : m_entries(kLibraryColors, kLibraryColors + kLibraryColorCount) {}

// Rounds the row count up so that a partly filled last row counts: 18 colours in 8 columns give 2
// full rows and a remainder of 2, hence 3 rows. A single row is as wide as its colours, so 5
// colours in 8 columns make a grid of 5 by 1.
SIZE ColorMenuModel::GetGridSize() const {
  const int n = GetColorCount();
  const int nRows = n / m_nColumns + (n % m_nColumns > 0 ? 1 : 0);
  return SIZE{nRows == 1 ? n : m_nColumns, nRows};
}

// The range check behind the colour, name and notification look-ups: an index outside 0 to count -
// 1 gives nullptr. The pointer leads into m_entries, so it must not be kept across a change to
// that list.
const ColorEntry* ColorMenuModel::GetEntry(int nIndex) const {
  return nIndex >= 0 && nIndex < GetColorCount() ? &m_entries[static_cast<size_t>(nIndex)] : nullptr;
}

// An index without an entry gives 0, which is also the value of black. A caller that must tell the
// two apart checks GetEntry first, as Notify does.
COLORREF ColorMenuModel::GetColorAt(int nIndex) const {
  const ColorEntry* pEntry = GetEntry(nIndex);
  return pEntry != nullptr ? pEntry->clr : 0;
}

// Prefers the string resource, then the entry's built-in name, then an empty string. A name id of
// 0 skips the resource, and a resource that loads but is empty counts as not found.
CString ColorMenuModel::GetColorName(int nIndex) const {
  const ColorEntry* pEntry = GetEntry(nIndex);
  if (pEntry == nullptr) return CString();
  CString strName;
  if (pEntry->nNameId != 0 && ExtMenuServicesCurrent()->LoadResourceString(pEntry->nNameId, strName) &&
      !strName.IsEmpty())
    return strName;
  return CString(pEntry->pszDefaultName != nullptr ? pEntry->pszDefaultName : "");
}

// Compares the full COLORREF value. Where two entries share a colour, the one nearer the start of
// the list is returned.
int ColorMenuModel::IndexOfColor(COLORREF clr) const {
  for (int i = 0; i < GetColorCount(); ++i)
    if (m_entries[static_cast<size_t>(i)].clr == clr) return i;
  return kIndexNone;
}

// Moves within the grid and wraps at its edges: left and right stay in the row, up and down stay
// in the column. The last row may be short, so each wrap has to end on an index below n.
int ColorMenuModel::GetNextIndexForKey(int nIndex, int nKey) const {
  const int n = GetColorCount();
  if (n == 0) return kIndexNone;
  // With no cell selected, or with a button selected, the first arrow key enters the grid at its
  // first cell.
  if (nIndex < 0 || nIndex >= n) return 0;
  const int c = m_nColumns;
  const int nRows = GetGridSize().cy;
  const int nRow = nIndex / c, nCol = nIndex % c;
  // With 18 colours in 8 columns, the last row starts at 16 and ends at 17, because n cuts off the
  // 24 that a full row would reach.
  const int nRowStart = nRow * c, nRowEnd = std::min(nRowStart + c, n) - 1;  // the row's last cell
  const bool bOneColumn = c == 1 || n == 1, bOneRow = nRows == 1;
  switch (nKey) {
    case menukeys::kKeyLeft:
      if (bOneColumn) return nIndex;
      // In that last row of two, left from 16 wraps to 17, and right from 17 wraps back to 16.
      return nCol > 0 ? nIndex - 1 : nRowEnd;
    case menukeys::kKeyRight:
      if (bOneColumn) return nIndex;
      return nIndex < nRowEnd ? nIndex + 1 : nRowStart;
    case menukeys::kKeyUp: {
      if (bOneRow) return nIndex;
      if (nRow > 0) return nIndex - c;
      // With 18 colours in 8 columns, up from index 1 aims at 17, which exists. Up from index 5
      // aims at 21, which is past the end, so it settles one row higher at 13.
      const int nTarget = (nRows - 1) * c + nCol;  // the last row, or the one before a short last row
      return nTarget < n ? nTarget : nTarget - c;
    }
    case menukeys::kKeyDown: {
      if (bOneRow) return nIndex;
      // Down from 13 aims at 21, past the end of 18 colours, and so wraps to 5, the top cell of
      // the same column.
      const int nTarget = nIndex + c;
      return nTarget < n ? nTarget : nCol;
    }
    default: return nIndex;
  }
}

// Stacks the default button, the grid and the custom button from top to bottom, with y as the
// running edge. The text sizes must already be in the metrics for each button that is switched on.
ColorMenuLayout ColorMenuModel::Layout(const ColorMenuMetrics& m) const {
  ColorMenuLayout layout;
  const SIZE grid = GetGridSize();
  const bool bDefault = (m_dwButtons & kShowDefault) != 0, bCustom = (m_dwButtons & kShowCustom) != 0;
  // The widest part sets the common width, so both buttons span it. A default text 90 wide asks
  // for 96, and a custom text of the same width asks for 97.
  int cx = kCellPitch * grid.cx;
  if (bDefault) cx = std::max<int>(cx, m.sizeDefaultText.cx + 6);
  if (bCustom) cx = std::max<int>(cx, m.sizeCustomText.cx + 7);
  const int x = m.rcMargins.left + m.nLeftAreaWidth;
  int y = m.rcMargins.top + m.nTearOffHeight;
  // Each button pads its text (by 6, or 7 for "Custom Color ..."); the
  // separator between a button and the grid lies in the row extra space.
  if (bDefault) {
    layout.rcDefault = RECT{x, y, x + cx, y + m.sizeDefaultText.cy + 6};
    y = layout.rcDefault.bottom + m.nRowExtraSpace;
  }
  layout.ptGrid = POINT{x, y};
  y += kCellPitch * grid.cy;
  if (bCustom) {
    y += m.nRowExtraSpace;
    layout.rcCustom = RECT{x, y, x + cx, y + m.sizeCustomText.cy + 7};
    y = layout.rcCustom.bottom;
  }
  layout.sizeWindow = SIZE{x + cx + m.rcMargins.right + m.nShadowSize, y + m.rcMargins.bottom + m.nShadowSize};
  return layout;
}

// Turns an index into column and row by remainder and division: index 10 in 8 columns is column 2
// of row 1. A column count below 1 is taken as 1, which keeps the division from failing on zero.
RECT ColorMenuModel::CellRect(const ColorMenuLayout& layout, int nColumns, int nIndex) {
  const int c = nColumns < 1 ? 1 : nColumns;
  const int x = layout.ptGrid.x + kCellPitch * (nIndex % c) + kCellMargin;
  const int y = layout.ptGrid.y + kCellPitch * (nIndex / c) + kCellMargin;
  return RECT{x, y, x + kCellSize, y + kCellSize};
}

namespace {

// The right and bottom edges are outside, so rectangles that touch never both claim a point.
bool Contains(const RECT& rc, POINT pt) {
  return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

}  // namespace

int ColorMenuModel::HitTest(const ColorMenuLayout& layout, POINT pt) const {
  for (int i = 0; i < GetColorCount(); ++i)
    if (Contains(CellRect(layout, i), pt)) return i;
  // The button bits are tested before the rectangles, since Layout fills in a button's rectangle
  // just when its bit is set.
  if ((m_dwButtons & kShowDefault) != 0 && Contains(layout.rcDefault, pt)) return kIndexDefault;
  if ((m_dwButtons & kShowCustom) != 0 && Contains(layout.rcCustom, pt)) return kIndexCustom;
  return kIndexNone;
}

// Builds the message for a choice (bFinal) or a mere preview. In both cases the result is marked
// for writing just when the choice is final.
ColorNotification ColorMenuModel::Notify(int nIndex, bool bFinal) const {
  ColorNotification n;
  if (nIndex == kIndexCustom) {
    n.eKind = ColorNotification::kCustColor;
    n.bWriteResult = bFinal;
    // The custom button has no colour of its own yet, so the result carries the marker -2, which
    // is 0xFFFFFFFE as a COLORREF.
    n.clrResult = static_cast<COLORREF>(-2);
    return n;
  }
  // An index that is neither a button nor a colour returns the notification as constructed.
  if (nIndex != kIndexDefault && GetEntry(nIndex) == nullptr) return n;
  n.eKind = bFinal ? ColorNotification::kChangedFinally : ColorNotification::kChanged;
  n.clr = nIndex == kIndexDefault ? m_clrDefault : GetColorAt(nIndex);
  n.bWriteResult = bFinal;
  n.clrResult = n.clr;
  return n;
}

ColorKeyResult ColorMenuModel::OnKey(int nKey) {
  ColorKeyResult r;
  switch (nKey) {
    case menukeys::kKeyEnter:
      // Enter with nothing to choose is still consumed. The test for m_nSelected >= 0 lets the
      // negative button codes through to Notify, as they have no entry.
      if (m_nSelected == kIndexNone || (m_nSelected >= 0 && GetEntry(m_nSelected) == nullptr)) {
        r.eKind = ColorKeyResult::kConsumed;
        return r;
      }
      r.eKind = ColorKeyResult::kChosen;
      r.notification = Notify(m_nSelected, true);
      return r;
    case menukeys::kKeyEscape: r.eKind = ColorKeyResult::kBack; return r;
    case menukeys::kKeyLeft:
    case menukeys::kKeyRight:
    case menukeys::kKeyUp:
    case menukeys::kKeyDown: {
      const int nNext = GetNextIndexForKey(m_nSelected, nKey);
      // GetNextIndexForKey gives a negative index when there are no colours, and the selection
      // then stays as it was.
      if (nNext < 0) {
        r.eKind = ColorKeyResult::kConsumed;
        return r;
      }
      m_nSelected = nNext;
      r.eKind = ColorKeyResult::kMoved;
      r.notification = Notify(m_nSelected, false);
      return r;
    }
    default: return r;
  }
}

// Returns whether the selection changed, so moving inside one cell reports nothing new. The
// notification is reset first and therefore never holds an older message.
bool ColorMenuModel::OnHover(int nIndex, ColorNotification& notification) {
  notification = ColorNotification();
  if (nIndex == m_nSelected) return false;
  m_nSelected = nIndex;
  // Hovering over the custom button selects it without a message, because there is no colour to
  // preview.
  if (nIndex != kIndexCustom) notification = Notify(nIndex, false);
  return true;
}

// Run this before MeasureMetrics, which measures the two texts stored here. The services must be
// installed by then.
void ColorMenuModel::LoadButtonTexts() {
  ExtMenuServices* pServices = ExtMenuServicesCurrent();
  CString str;
  m_strDefault =
      pServices->LoadResourceString(kStrDefaultColor, str) && !str.IsEmpty() ? str : CString(kDefaultColorText);
  // Cleared so that the first button's text cannot pass for the second's.
  str.Empty();
  m_strCustom = pServices->LoadResourceString(kStrCustomColor, str) && !str.IsEmpty() ? str : CString(kCustomColorText);
}

ColorMenuMetrics ColorMenuModel::MeasureMetrics(int nShadowSize, int nTearOffHeight, int nLeftAreaWidth) const {
  ExtMenuServices* pServices = ExtMenuServicesCurrent();
  ColorMenuMetrics m;
  m.rcMargins = pServices->GetMenuBorderMargins();
  m.nRowExtraSpace = pServices->GetMenuRowExtraSpace();
  // A button that is switched off is not measured. Layout tests the same bits, so it does not read
  // that size.
  if ((m_dwButtons & kShowDefault) != 0) m.sizeDefaultText = pServices->MeasureMenuText(m_strDefault, false);
  if ((m_dwButtons & kShowCustom) != 0) m.sizeCustomText = pServices->MeasureMenuText(m_strCustom, false);
  m.nShadowSize = nShadowSize;
  m.nTearOffHeight = nTearOffHeight;
  m.nLeftAreaWidth = nLeftAreaWidth;
  return m;
}

}  // namespace colormenu
