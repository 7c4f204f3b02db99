/*
 * Paints scroll bars straight from a look's skin images, without scroll bar windows, in five
 * states, both directions and two skin variants side by side. PaintSkinnedScrollBar works out the
 * buttons and track pieces from the bar and thumb rectangles and layers the images from the track
 * up. PaintScrollBarsGallery fetches the skins and writes a line of text for a variant that lacks
 * one.
 */
#include "pm_gallery_scrollbars.h"

#include "ExtNineGrid.h"
#include "dib_canvas.h"
#include "pm_gallery.h"

namespace pmtest {

namespace {

// These values go to GetPart as part numbers, so their order matters and a new one can't be
// slipped in between.
enum : int { kPart1 = 1, kPart2, kThumb, kTrack1, kTrack2, kArrow1, kArrow2, kGrip };

void PaintPart(HDC hDC, const CExtPaintManager::SCROLLBARSKINDATA& skin, int nState, int nPart, const RECT& rc) {
  RECT rcPadding{0, 0, 0, 0};
  const CExtBitmapCache* p = skin.GetPart(nState, nPart, &rcPadding);
  // Empty rectangles are normal here: when the thumb touches a button, the track piece between
  // them has no length.
  if (p == nullptr || p->IsEmpty() || rc.right <= rc.left || rc.bottom <= rc.top) return;
  p->AlphaBlendNineGridWhole(hDC, rc, rcPadding, ExtNineGrid::kMethodStretch, true, true, 255);
}

// An image at its own size, centred in rc.
void PaintCentred(HDC hDC, const CExtPaintManager::SCROLLBARSKINDATA& skin, int nState, int nPart, const RECT& rc) {
  const CExtBitmapCache* p = skin.GetPart(nState, nPart);
  if (p == nullptr || p->IsEmpty()) return;
  const CSize size = p->GetSize();
  // An odd remainder is rounded by the integer division. In a button from 78 to 95, an image 7
  // wide starts at (78 + 95 - 7) / 2 = 83, with 5 pixels free on each side.
  p->AlphaBlendWhole(hDC, (rc.left + rc.right - size.cx) / 2, (rc.top + rc.bottom - size.cy) / 2, size.cx, size.cy,
                     255);
}

}  // namespace

void PaintSkinnedScrollBar(HDC hDC, const CExtPaintManager::SCROLLBARSKINDATA& skin, bool bHorizontal, int nState,
                           const RECT& rcBar, const RECT& rcThumb) {
  // Buttons are square, as long as the bar is thick. A horizontal bar from 78 to 348, 17 high,
  // with its thumb from 148 to 208 has buttons at 78 to 95 and 331 to 348, and track pieces at 95
  // to 148 and 208 to 331.
  const int nButton = bHorizontal ? rcBar.bottom - rcBar.top : rcBar.right - rcBar.left;
  RECT rcFirst = rcBar, rcSecond = rcBar, rcBefore = rcBar, rcAfter = rcBar;
  if (bHorizontal) {
    rcFirst.right = rcBar.left + nButton;
    rcSecond.left = rcBar.right - nButton;
    rcBefore.left = rcFirst.right;
    rcBefore.right = rcThumb.left;
    rcAfter.left = rcThumb.right;
    rcAfter.right = rcSecond.left;
  } else {
    rcFirst.bottom = rcBar.top + nButton;
    rcSecond.top = rcBar.bottom - nButton;
    rcBefore.top = rcFirst.bottom;
    rcBefore.bottom = rcThumb.top;
    rcAfter.top = rcThumb.bottom;
    rcAfter.bottom = rcSecond.top;
  }
  // The images are blended over each other, so the order counts: track, its pieces, buttons,
  // arrows, then thumb and grip.
  if (!skin.Track().IsEmpty())
    skin.Track().AlphaBlendNineGridWhole(hDC, rcBar, RECT{0, 0, 0, 0}, ExtNineGrid::kMethodStretch, true, true, 255);
  PaintPart(hDC, skin, nState, kTrack1, rcBefore);
  PaintPart(hDC, skin, nState, kTrack2, rcAfter);
  PaintPart(hDC, skin, nState, kPart1, rcFirst);
  PaintPart(hDC, skin, nState, kPart2, rcSecond);
  PaintCentred(hDC, skin, nState, kArrow1, rcFirst);
  PaintCentred(hDC, skin, nState, kArrow2, rcSecond);
  if (nState == 0) return;  // a disabled bar has no thumb
  PaintPart(hDC, skin, nState, kThumb, rcThumb);
  PaintCentred(hDC, skin, nState, kGrip, rcThumb);
}

void PaintScrollBarsGallery(CExtPaintManager& pm, HDC hDC) {
  CDC dc;
  dc.Attach(hDC);
  // The index is the state number given to the skin; 0 must stay the disabled one, as the painter
  // leaves out the thumb for it.
  const char* const kStates[5] = {"disabled", "normal", "bar hot", "hot", "pressed"};
  int x = 8;
  for (bool bVariant : {true, false}) {
    const CExtPaintManager::SCROLLBARSKINDATA* pH = pm.GetScrollBarSkinData(true, nullptr, 0, bVariant);
    const CExtPaintManager::SCROLLBARSKINDATA* pV = pm.GetScrollBarSkinData(false, nullptr, 0, bVariant);
    GalleryLabel(pm, dc, x, 4, bVariant ? "light skin (variant)" : "blue-grey skin");
    if (pH == nullptr || pV == nullptr) {
      GalleryLabel(pm, dc, x, 24, "no skin in this look: the system draws its scroll bars");
      // The column step is repeated here because continue skips the one at the end; without it the
      // second variant would land on the first.
      x += 372;
      continue;
    }
    for (int nState = 0; nState < 5; ++nState) {
      const int y = 28 + nState * 40;
      GalleryLabel(pm, dc, x, y, kStates[nState]);
      PaintSkinnedScrollBar(hDC, *pH, true, nState, RECT{x + 70, y, x + 340, y + 17},
                            RECT{x + 140, y, x + 200, y + 17});
    }
    for (int nState = 0; nState < 5; ++nState) {
      // The vertical bars carry no labels and stand in the same state order, left to right, as the
      // rows above them.
      const int xv = x + nState * 34;
      PaintSkinnedScrollBar(hDC, *pV, false, nState, RECT{xv, 236, xv + 17, 410}, RECT{xv, 290, xv + 17, 350});
    }
    x += 372;
  }
  dc.Detach();
}

bool WriteScrollBarsGallery(CExtPaintManager& pm, const std::string& base) {
  orvo::test::DibCanvas canvas(kScrollBarsGalleryWidth, kScrollBarsGalleryHeight);
  if (!canvas.ok()) return false;
  // The page painter fills no background of its own, so this white is what the skins are blended
  // over.
  canvas.Fill(RGB(255, 255, 255), 255);
  PaintScrollBarsGallery(pm, canvas.dc());
  return canvas.SavePng(base + ".png");
}

}  // namespace pmtest
