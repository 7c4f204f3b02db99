// A dock bar's rows as the control bar asks about them: where a bar's row
// starts and ends, what stands before and after the bar in it, and whether
// other rows hold visible bars. Decided on a plain list of entry facts, so
// the rules run without windows (natively, under the sanitizers); the bar
// builds the list from its dock bar's entries (ExtControlBar.h).
//
// The list mirrors the dock bar's entry array: entry 0 is a row end, a row
// end closes each row, a placeholder (the id of a bar that floated away)
// holds a place but is never a bar.
//
// Classes in this file: barrows::Entry, barrows::RowFacts.
// Functions: barrows::Analyse, barrows::FindRowStart, barrows::FindRowEnd.
#ifndef ORVO_GUI_BARROWRULES_H
#define ORVO_GUI_BARROWRULES_H

#include <vector>

namespace barrows {

struct Entry {
  enum Kind : unsigned char { kRowEnd, kPlaceholder, kBar };
  Kind eKind = kRowEnd;
  bool bVisible = false;    // IsVisible of the bar
  bool bLibraryBar = false;  // a CExtControlBar
  bool bResizable = false;   // a library bar that is not fixed-size

  static Entry RowEnd() { return Entry{}; }
  static Entry Placeholder() { return Entry{kPlaceholder, false, false, false}; }
  static Entry Bar(bool bVisible, bool bLibraryBar, bool bResizable) {
    return Entry{kBar, bVisible, bLibraryBar, bLibraryBar && bResizable};
  }
  bool IsVisibleBar() const { return eKind == kBar && bVisible; }
  bool IsVisibleResizable() const { return IsVisibleBar() && bResizable; }
};

// What the bar's non-client layout, hit test and splitter permissions ask
// of the entry at one index.
struct RowFacts {
  bool bFound = false;             // the index holds a bar
  int nRowStart = 0, nRowEnd = 0;  // first and last index of the row (entries between two row ends)
  bool bFirst = true;              // no visible bar precedes it in its row
  bool bLast = true;               // no visible bar follows it in its row
  bool bFirstResizable = true;     // no visible resizable library bar precedes it in its row
  bool bLastResizable = true;      // no visible resizable library bar follows it in its row
  bool bForeignBefore = false;     // a visible fixed-size or non-library bar precedes it in its row
  bool bForeignEarlier = false;    // one precedes it anywhere in the list (an earlier row too)
  bool bPrevIsResizable = false;   // the entry just before it is a visible resizable library bar
  bool bRowsBefore = false;        // a visible bar stands in an earlier row
  bool bRowsAfter = false;         // a visible bar stands in a later row
  int nPrevResizable = -1;         // the nearest visible resizable library bar before it in its row
  int nNextResizable = -1;         // the nearest visible resizable library bar after it in its row
  int nRowIndex = -1;              // 0-based index of its row among the rows of the list
};

// The facts of the entry at nIndex; bFound false when the index is out of
// range or not a bar.
RowFacts Analyse(const std::vector<Entry>& entries, int nIndex);

// The first index of the row holding nIndex (the entry after the row end
// before it; at least 1) and its last index (the entry before the row end
// after it, or the last entry).
int FindRowStart(const std::vector<Entry>& entries, int nIndex);
int FindRowEnd(const std::vector<Entry>& entries, int nIndex);

}  // namespace barrows

#endif  // ORVO_GUI_BARROWRULES_H
