// The MDI child's buttons on the menu bar, decided without windows: the
// caption glyphs of a maximised child (which glyphs, their size and
// places, the command and tip of the glyph under a point), the texts of
// those tips when the program's strings lack them, and how the document
// and caption buttons of a row follow the active child.
//
// Classes in this file: mdibuttons::RightButtonInfo. Functions:
// mdibuttons::GlyphSide, mdibuttons::LayOutGlyphs, mdibuttons::GlyphAt,
// mdibuttons::ClickCommandOf, mdibuttons::TipIdOf, mdibuttons::PaintCommandOf,
// mdibuttons::BuiltInTipText, mdibuttons::DocMenuAlignment,
// mdibuttons::DecideSync.
#ifndef ORVO_GUI_MDIBUTTONRULES_H
#define ORVO_GUI_MDIBUTTONRULES_H

#include <cstdint>

#include "afxwintypes.h"

namespace mdibuttons {

// The record's flag bits.
enum InfoFlags : std::uint8_t {
  kValid = 0x01,         // a maximised active child stands behind the record
  kCloseEnabled = 0x02,  // its system menu has SC_CLOSE enabled
  kHasMaximize = 0x04,   // WS_MAXIMIZEBOX
  kHasMinimize = 0x08,   // WS_MINIMIZEBOX
  kContextHelp = 0x10,   // WS_EX_CONTEXTHELP with a maximise box
};

// The system's caption commands (the values of SC_...), the framework's
// context-help command and the string ids of the glyphs' tips.
enum : unsigned {
  kScMinimize = 0xF020,
  kScMaximize = 0xF030,
  kScClose = 0xF060,
  kScRestore = 0xF120,
  kScContextHelp = 0xF180,
  kTipContextHelp = 0xE145,
  kTipMinimize = 0xEF02,
  kTipMaximize = 0xEF03,
  kTipClose = 0xEF06,
  kTipRestore = 0xEF12,
};

enum class Glyph : int { kNone, kContextHelp, kMinimize, kRestore, kRestoreAlone, kClose };

struct RightButtonInfo {
  std::uint8_t nFlags = 0;
  SIZE sizeGlyph{0, 0};
  SIZE sizeTotal{0, 0};
  RECT rcClose{0, 0, 0, 0};
  RECT rcMaximize{0, 0, 0, 0};  // the restore glyph of a child without a minimise box
  RECT rcRestore{0, 0, 0, 0};
  RECT rcMinimize{0, 0, 0, 0};
  RECT rcHelp{0, 0, 0, 0};
  bool Has(std::uint8_t nFlag) const { return (nFlags & nFlag) != 0; }
};

// The side of a glyph: from Windows XP on max(small caption size) + 1 and
// at least 18, before it the caption button size; less 2 either way.
SIZE GlyphSide(bool bXpOrLater, int cxSmSize, int cySmSize, int cxSize, int cySize);

// The flags of a child window: its styles and whether SC_CLOSE is enabled
// in its system menu.
std::uint8_t FlagsOf(bool bMaximisedChild, unsigned long dwStyle, unsigned long dwExStyle, bool bCloseEnabled);

// The totals and the glyph rectangles in the button rectangle rcButton
// (the glyphs: context help, minimise and restore, restore alone, close,
// from the near end of the row). Glyphs that are not there keep empty
// rectangles.
void LayOutGlyphs(RightButtonInfo& info, const RECT& rcButton, bool bHorizontal);

// The glyph under a point (the record laid out), kNone between glyphs.
Glyph GlyphAt(const RightButtonInfo& info, POINT pt);

// What a click on a glyph does: the system command (SC_MAXIMIZE is carried
// out as WM_MDIRESTORE by the caller); 0 for none.
unsigned ClickCommandOf(Glyph glyph);
// The string id of a glyph's tip; 0 for none.
unsigned TipIdOf(Glyph glyph);
// The system command whose picture the glyph shows.
unsigned PaintCommandOf(Glyph glyph);

// Our own text of a caption command's tip (the string ids above) for when
// the program's string table does not hold it; null for other ids.
const char* BuiltInTipText(unsigned nId);

// Where the document button opens the child's system menu (a track
// alignment code): below the button; beside it on a bar docked at the
// left (59420) or right (59421), on the far side of the bar, mirrored for
// a child laid out right to left; above it on a bar docked at the bottom
// (59422). A floating bar opens it below.
unsigned DocMenuAlignment(bool bFloating, unsigned nDockBarId, bool bRightToLeftChild);

// What SyncMdiButtons does to the row.
struct SyncFacts {
  bool bMaximisedChild = false;
  bool bHasDocButton = false;     // the row starts with the document button
  bool bHasRightButton = false;   // the caption button is in the row
  bool bChildHasSystemMenu = false;
};
struct SyncStep {
  bool bRemoveRight = false, bRemoveDoc = false;
  bool bAddRight = false, bAddDoc = false;
  bool Changes() const { return bRemoveRight || bRemoveDoc || bAddRight || bAddDoc; }
};
SyncStep DecideSync(const SyncFacts& facts);

}  // namespace mdibuttons

#endif  // ORVO_GUI_MDIBUTTONRULES_H
