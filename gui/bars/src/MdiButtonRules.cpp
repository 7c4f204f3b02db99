// The MDI child's caption glyphs on the menu bar and the row's document
// and caption buttons.
#include "MdiButtonRules.h"

#include <algorithm>

#include "ExtGuiIds.h"

namespace mdibuttons {

namespace {

// Window style bits read here (the values of WS_...).
constexpr unsigned long kWsMinimizeBox = 0x00020000UL;
constexpr unsigned long kWsMaximizeBox = 0x00010000UL;
constexpr unsigned long kWsExContextHelp = 0x00000400UL;

// The right and bottom edges lie outside, and an empty rectangle holds no point. GlyphAt counts on
// this: glyphs that were not laid out keep 0,0,0,0 and can't be hit, not even at the origin.
bool Inside(const RECT& rc, POINT pt) {
  return rc.left < rc.right && rc.top < rc.bottom && pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top &&
         pt.y < rc.bottom;
}

}  // namespace

// From XP on the glyph is a square built from the larger small-caption size, at least 18 before
// the 2 pixels come off: 17 by 17 gives max(18, 18) - 2 = 16. Earlier systems keep the given width
// and height, each less 2.
SIZE GlyphSide(bool bXpOrLater, int cxSmSize, int cySmSize, int cxSize, int cySize) {
  SIZE size;
  if (bXpOrLater) {
    const int nSide = std::max(std::max(cxSmSize, cySmSize) + 1, 18);
    size = SIZE{nSide, nSide};
  } else {
    size = SIZE{cxSize, cySize};
  }
  size.cx -= 2;
  size.cy -= 2;
  return size;
}

// Zero means no maximised child, and with kValid missing both LayOutGlyphs and GlyphAt stop at
// once.
std::uint8_t FlagsOf(bool bMaximisedChild, unsigned long dwStyle, unsigned long dwExStyle, bool bCloseEnabled) {
  if (!bMaximisedChild) return 0;
  std::uint8_t n = kValid;
  if (bCloseEnabled) n |= kCloseEnabled;
  if (dwStyle & kWsMaximizeBox) {
    n |= kHasMaximize;
    // The help flag is set only along with the maximize flag; LayOutGlyphs tests for the same pair
    // before it places the help glyph.
    if (dwExStyle & kWsExContextHelp) n |= kContextHelp;
  }
  if (dwStyle & kWsMinimizeBox) n |= kHasMinimize;
  return n;
}

// Places the glyphs one after another along the row and adds up the length they need. Example: 16
// by 16 glyphs in a horizontal button at left 100, top 0, height 22, with minimize and close.
// Minimize starts at 102,3, restore at 120, close at 138; the length is 2 + 38 + 18 = 58 and
// sizeTotal is 58 by 18.
void LayOutGlyphs(RightButtonInfo& info, const RECT& rcButton, bool bHorizontal) {
  // Clearing all five first matters on a second layout, where a glyph that is gone would otherwise
  // keep its old rectangle and still be hit.
  info.rcClose = info.rcMaximize = info.rcRestore = info.rcMinimize = info.rcHelp = RECT{0, 0, 0, 0};
  info.sizeTotal = SIZE{0, 0};
  if (!info.Has(kValid)) return;
  const LONG w = info.sizeGlyph.cx, h = info.sizeGlyph.cy;
  const LONG nStep = (bHorizontal ? w : h) + 2;
  // The first glyph's rectangle: 2 pixels in from the near end, centred
  // across the row.
  POINT pt;
  if (bHorizontal) {
    pt = POINT{rcButton.left + 2, rcButton.top + ((rcButton.bottom - rcButton.top) - h) / 2};
  } else {
    pt = POINT{rcButton.left + ((rcButton.right - rcButton.left) - w) / 2, rcButton.top + 2};
  }
  LONG nAlong = 2;
  auto place = [&](RECT& rc, LONG nCount) {
    rc = RECT{pt.x, pt.y, pt.x + w, pt.y + h};
    if (bHorizontal) pt.x += nStep;
    else pt.y += nStep;
    nAlong += nCount;
  };
  const LONG nSide = bHorizontal ? w : h;
  if (info.Has(kContextHelp) && info.Has(kHasMaximize)) place(info.rcHelp, nSide + 2);
  if (info.Has(kHasMinimize)) {
    // Counts nothing here because the restore glyph that follows adds the length for both, 2 *
    // nSide + 6.
    place(info.rcMinimize, 0);
    place(info.rcRestore, 2 * nSide + 6);
  } else if (info.Has(kHasMaximize)) {
    place(info.rcMaximize, nSide + 2);
  }
  if (info.Has(kCloseEnabled)) place(info.rcClose, nSide + 2);
  info.sizeTotal = bHorizontal ? SIZE{nAlong, h + 2} : SIZE{w + 2, nAlong};
}

// Rectangles that LayOutGlyphs left empty fail the test, so the flags of the single glyphs need no
// check here.
Glyph GlyphAt(const RightButtonInfo& info, POINT pt) {
  if (!info.Has(kValid)) return Glyph::kNone;
  if (Inside(info.rcHelp, pt)) return Glyph::kContextHelp;
  if (Inside(info.rcMinimize, pt)) return Glyph::kMinimize;
  if (Inside(info.rcRestore, pt)) return Glyph::kRestore;
  if (Inside(info.rcMaximize, pt)) return Glyph::kRestoreAlone;
  if (Inside(info.rcClose, pt)) return Glyph::kClose;
  return Glyph::kNone;
}

unsigned ClickCommandOf(Glyph glyph) {
  switch (glyph) {
    case Glyph::kContextHelp: return kScContextHelp;
    case Glyph::kMinimize: return kScMinimize;
    case Glyph::kRestore: return kScRestore;
    case Glyph::kRestoreAlone: return kScMaximize;
    case Glyph::kClose: return kScClose;
    case Glyph::kNone: break;
  }
  return 0;
}

unsigned TipIdOf(Glyph glyph) {
  switch (glyph) {
    case Glyph::kContextHelp: return kTipContextHelp;
    case Glyph::kMinimize: return kTipMinimize;
    case Glyph::kRestore: return kTipRestore;
    case Glyph::kRestoreAlone: return kTipMaximize;
    case Glyph::kClose: return kTipClose;
    case Glyph::kNone: break;
  }
  return 0;
}

// Both restore glyphs share one picture here, while ClickCommandOf and TipIdOf keep them apart.
unsigned PaintCommandOf(Glyph glyph) {
  switch (glyph) {
    case Glyph::kContextHelp: return kScContextHelp;
    case Glyph::kMinimize: return kScMinimize;
    case Glyph::kRestore:
    case Glyph::kRestoreAlone: return kScRestore;
    case Glyph::kClose: return kScClose;
    case Glyph::kNone: break;
  }
  return 0;
}

// An id outside the table gives nullptr, which the caller must handle.
const char* BuiltInTipText(unsigned nId) {
  // The texts Windows shows for its own caption buttons.
  static const struct {
    unsigned nId;
    const char* pszText;
  } kTexts[] = {
      {kTipContextHelp, "Help"}, {kTipMinimize, "Minimize"}, {kTipMaximize, "Maximize"},
      {kTipClose, "Close"},      {kTipRestore, "Restore Down"},
  };
  for (const auto& t : kTexts)
    if (t.nId == nId) return t.pszText;
  return nullptr;
}

// Compares what the bar has with what the child needs, so a second call after the step was carried
// out asks for nothing more. A document button that is already there stays while the child is
// maximised, even when the child has no system menu.
SyncStep DecideSync(const SyncFacts& f) {
  SyncStep s;
  if (!f.bMaximisedChild) {
    s.bRemoveRight = f.bHasRightButton;
    s.bRemoveDoc = f.bHasDocButton;
    return s;
  }
  s.bAddRight = !f.bHasRightButton;
  s.bAddDoc = !f.bHasDocButton && f.bChildHasSystemMenu;
  return s;
}

// Opens the menu away from the edge the bar is docked to. Left and right swap for a right-to-left
// child; a floating bar ignores the dock bar id, and an id not listed opens below.
unsigned DocMenuAlignment(bool bFloating, unsigned nDockBarId, bool bRightToLeftChild) {
  constexpr unsigned kDockLeft = 59420, kDockRight = 59421, kDockBottom = 59422;
  if (bFloating) return kExtTrackAlignBelow;
  switch (nDockBarId) {
    case kDockLeft: return bRightToLeftChild ? kExtTrackAlignLeftOf : kExtTrackAlignRightOf;
    case kDockRight: return bRightToLeftChild ? kExtTrackAlignRightOf : kExtTrackAlignLeftOf;
    case kDockBottom: return kExtTrackAlignAbove;
    default: return kExtTrackAlignBelow;
  }
}

}  // namespace mdibuttons
