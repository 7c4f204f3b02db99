// The colour menu without its window: the library's 40 named colours in
// display order, the grid they are laid out in (cells, key moves that wrap
// within rows and columns, hit test), the places of the "Default Color"
// and "Custom Color ..." buttons, the window size, and which notification
// a choice sends. CExtPopupColorMenuWnd paints and tracks on top of it.
//
// Classes in this file: colormenu::ColorEntry, colormenu::ColorMenuMetrics,
// colormenu::ColorMenuLayout, colormenu::ColorNotification,
// colormenu::ColorMenuModel.
#ifndef ORVO_GUI_COLORMENUMODEL_H
#define ORVO_GUI_COLORMENUMODEL_H

#include <vector>

#include "ExtGdiTypes.h"
#include "afxstr.h"

namespace colormenu {

// A named colour: the string resource of its name (0 = none), the colour
// and the name used when the resource is missing.
struct ColorEntry {
  UINT nNameId;
  COLORREF clr;
  const char* pszDefaultName;
};

constexpr int kLibraryColorCount = 40;
// The library's colours, row by row, eight to a row.
extern const ColorEntry kLibraryColors[kLibraryColorCount];
// The 16 of them other colour pickers offer (positions in kLibraryColors).
constexpr int kShortColorCount = 16;
extern const int kShortColors[kShortColorCount];

// Indices besides cells.
enum : int { kIndexNone = -1, kIndexDefault = -101, kIndexCustom = -102 };

// Strings of the buttons, with the texts used when they are missing.
constexpr UINT kStrCustomColor = 30010;
constexpr UINT kStrDefaultColor = 30011;
constexpr const char* kCustomColorText = "Custom Color ...";
constexpr const char* kDefaultColorText = "Default Color";

constexpr int kCellSize = 16;
constexpr int kCellMargin = 2;
constexpr int kCellPitch = kCellSize + 2 * kCellMargin;

// What the layout needs of the menu and its look.
struct ColorMenuMetrics {
  RECT rcMargins{0, 0, 0, 0};  // the menu's border margins; the content starts at (left, top)
  int nRowExtraSpace = 0;      // the look's extra space of a menu row
  SIZE sizeDefaultText{0, 0};  // the button texts in the menu font
  SIZE sizeCustomText{0, 0};
  int nShadowSize = 0;
  int nTearOffHeight = 0;  // 0 without a tear-off bar
  int nLeftAreaWidth = 0;
};

// Client coordinates of the menu window.
struct ColorMenuLayout {
  SIZE sizeWindow{0, 0};
  POINT ptGrid{0, 0};          // top-left of the first cell's slot (the cell is inside its margin)
  RECT rcDefault{0, 0, 0, 0};  // empty when the button is not shown
  RECT rcCustom{0, 0, 0, 0};
};

// Which registered message a choice posts (wParam = clr, lParam = the
// menu's cookie), and what is written to the caller's result.
struct ColorNotification {
  enum Kind { kNone, kChanged, kChangedFinally, kCustColor };
  Kind eKind = kNone;
  COLORREF clr = 0;
  bool bWriteResult = false;
  COLORREF clrResult = 0;
};

// What a key does in the colour menu.
struct ColorKeyResult {
  enum Kind {
    kNotMine,   // the menu's own key handling takes it
    kMoved,     // the selection moved: notification (not final), repaint
    kChosen,    // the selection was chosen: final notification, sound 3 ("MenuCommand"), the menu closes
    kBack,      // Escape: back to the parent level, or the menu closes at the top
    kConsumed,  // nothing to do (Enter with nothing selected)
  };
  Kind eKind = kNotMine;
  ColorNotification notification;  // for kMoved and kChosen
};

class ColorMenuModel {
 public:
  enum : DWORD { kShowDefault = 0x01, kShowCustom = 0x02 };

  // The 40 library colours, 8 columns, both buttons, nothing selected.
  ColorMenuModel();

  int GetColorCount() const { return static_cast<int>(m_entries.size()); }
  int GetColumnCount() const { return m_nColumns; }
  // A grid needs at least one column.
  void SetColumnCount(int nColumns) { m_nColumns = nColumns < 1 ? 1 : nColumns; }
  // Columns (all colours when they fit in one row) and rows.
  SIZE GetGridSize() const;
  const ColorEntry* GetEntry(int nIndex) const;
  COLORREF GetColorAt(int nIndex) const;
  // The name from the string resources, else the entry's own name; empty
  // for a bad index.
  CString GetColorName(int nIndex) const;
  void RemoveAllColors() { m_entries.clear(); }
  void AddColor(const ColorEntry& entry) { m_entries.push_back(entry); }
  // The first cell of the colour, -1 when absent.
  int IndexOfColor(COLORREF clr) const;
  // The cell an arrow key moves to; other keys keep the index.
  int GetNextIndexForKey(int nIndex, int nKey) const;

  ColorMenuLayout Layout(const ColorMenuMetrics& metrics) const;
  // A cell's 16 x 16 rectangle.
  static RECT CellRect(const ColorMenuLayout& layout, int nColumns, int nIndex);
  RECT CellRect(const ColorMenuLayout& layout, int nIndex) const { return CellRect(layout, m_nColumns, nIndex); }
  // A cell, kIndexDefault, kIndexCustom or kIndexNone.
  int HitTest(const ColorMenuLayout& layout, POINT pt) const;

  // The notification of choosing (bFinal) or moving onto an index.
  ColorNotification Notify(int nIndex, bool bFinal) const;

  // A key: arrows move the selection (from nothing, to the first cell),
  // Enter chooses a cell or button, Escape goes back.
  ColorKeyResult OnKey(int nKey);
  // The cursor moved onto an index (HitTest): true when the selection
  // changed; the notification is none for "Custom Color ...".
  bool OnHover(int nIndex, ColorNotification& notification);

  // The button texts from the string resources, else their literals.
  void LoadButtonTexts();
  // The menu's metrics from the installed look: margins, row extra space
  // and the button texts measured in the menu font.
  ColorMenuMetrics MeasureMetrics(int nShadowSize, int nTearOffHeight, int nLeftAreaWidth) const;

  DWORD m_dwButtons = kShowDefault | kShowCustom;
  COLORREF m_clrDefault = 0;
  int m_nSelected = kIndexNone;
  int m_nCurrentColor = kIndexNone;
  CString m_strDefault = kDefaultColorText;
  CString m_strCustom = kCustomColorText;

 private:
  std::vector<ColorEntry> m_entries;
  int m_nColumns = 8;
};

}  // namespace colormenu

#endif  // ORVO_GUI_COLORMENUMODEL_H
