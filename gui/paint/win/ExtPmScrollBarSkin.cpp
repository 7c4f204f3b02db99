/*
 * Builds the images, paddings and colours of a scroll bar's parts from bitmap resources and hands
 * them out by state and part. Both public loaders pack their arguments into one Sources record for
 * LoadFrom, which clears the tables, sets the colours and then places strip, grip, arrows and
 * tracks; a failure at any step leaves the set empty. Readers go through GetPart, which looks in
 * lower states when a state has no image of its own. The Office 2007 look holds four such sets and
 * picks one by orientation and variant.
 */
#include "ExtPmScrollBarSkin.h"

#include "ExtPaintManager.h"

namespace {

const RECT kNoPadding{0, 0, 0, 0};

bool LoadResource32(CExtBitmap& bmp, UINT nId) {
  return bmp.LoadBmpResource(MAKEINTRESOURCE(nId), RT_BITMAP, NULL, true);
}

// A one-frame copy of an image, turned by nAngle degrees.
bool Turned(CExtBitmap& out, const CExtBitmap& source, int nAngle) {
  // The whole source counts as the single frame, so these are its measures before turning.
  const CSize size = source.GetSize();
  return out.CreateRotatedStrip(source, nAngle, 1, size.cx, size.cy, false, false);
}

}  // namespace

ExtPmScrollBarSkinData::ExtPmScrollBarSkinData() { Empty(); }

ExtPmScrollBarSkinData::~ExtPmScrollBarSkinData() { Empty(); }

// Colour -1 stands for "none", and GetPart relies on that value to keep searching. LoadFrom calls
// this both before filling the tables and after a failed load.
void ExtPmScrollBarSkinData::Empty() {
  m_track.Empty();
  m_rc1 = kNoPadding;
  m_rc2 = kNoPadding;
  for (int nState = 0; nState < kStateCount; ++nState)
    for (int nPart = 0; nPart < kPartCount; ++nPart) {
      m_padding[nState][nPart] = kNoPadding;
      m_images[nState][nPart].Empty();
      m_colors[nState][nPart] = COLORREF(-1);
    }
}

// Walks down from nState to the first state that has an image. After a load, for example, state 3
// of part 6 finds nothing in 3 or 2 and returns [1][6]. An index out of range gives null and
// leaves both outputs untouched.
const CExtBitmapCache* ExtPmScrollBarSkinData::GetPart(int nState, int nPart, RECT* pPadding,
                                                       COLORREF* pColor) const {
  if (nState < 0 || nState >= kStateCount || nPart < 0 || nPart >= kPartCount)
    return nullptr;
  for (;; --nState) {
    // Colour and image are searched in the same walk, so the colour can still be -1 when the image
    // is found first.
    if (pColor != nullptr) {
      *pColor = m_colors[nState][nPart];
      // A state's own colour stands even when its image is a lower state's.
      if (*pColor != COLORREF(-1))
        pColor = nullptr;
    }
    // Overwritten at each step, unlike the colour, so the padding always belongs to the state
    // whose image is returned.
    if (pPadding != nullptr)
      *pPadding = m_padding[nState][nPart];
    // State 0 ends the walk even without an image, so callers may get a pointer to an empty one.
    if (!m_images[nState][nPart].IsEmpty() || nState == 0)
      return &m_images[nState][nPart];
  }
}

// Indices are not checked here, so they must lie within the tables. The colour of the cell stays
// as it was.
void ExtPmScrollBarSkinData::Set(int nState, int nPart, const CExtBitmap& image, const RECT* pPadding) {
  m_images[nState][nPart].AssignFromOther(image);
  m_padding[nState][nPart] = pPadding != nullptr ? *pPadding : kNoPadding;
}

bool ExtPmScrollBarSkinData::PlaceStrip(const CExtBitmap& strip, const Sources& s) {
  const CSize size = strip.GetSize();
  const int h = s.nStripCellHeight;
  // The height test has to come first because it guards the division. With height 17 and first
  // cell 1 the strip needs four whole cells, 68 pixels; 67 / 17 gives 3 and is refused.
  if (h <= 0 || size.cy / h < s.nFirstCell + 3)
    return false;  // too short for the three framed cells
  // All three cells are cut before the first Set, so a failed cut places nothing.
  CExtBitmap cells[3];
  for (int i = 0; i < 3; ++i) {
    const int nCell = s.nFirstCell + i;
    if (!cells[i].ExtractRect(strip, RECT{0, nCell * h, size.cx, (nCell + 1) * h}))
      return false;
  }
  // The light frame: the normal thumb and both buttons under the pointer;
  // the blue frame: hot; the sunken frame: pressed.
  Set(1, 3, cells[0], &s.rcPadding);
  // Parts 1 and 2 get no image below state 2; for states 1 and 0 GetPart returns their empty
  // image.
  Set(2, 1, cells[0], &s.rcPadding);
  Set(2, 2, cells[0], &s.rcPadding);
  for (int nPart = 1; nPart <= 3; ++nPart) {
    Set(3, nPart, cells[1], &s.rcPadding);
    Set(4, nPart, cells[2], &s.rcPadding);
  }
  return true;
}

// Fills part 8 for states 1, 3 and 4; state 2 reaches the image of state 1 through GetPart.
bool ExtPmScrollBarSkinData::PlaceGrip(const CExtBitmap& grip, const Sources& s) {
  const int kStates[3] = {1, 3, 4};
  const CSize size = grip.GetSize();
  for (int i = 0; i < 3; ++i) {
    // Without a cell height the whole image serves all three states; otherwise it holds three
    // cells stacked from top to bottom, in the order of kStates.
    if (s.nGripCellHeight <= 0) {
      Set(kStates[i], 8, grip, nullptr);
      continue;
    }
    const int h = s.nGripCellHeight;
    if (size.cy / h < 3)
      return false;
    CExtBitmap cell;
    if (!cell.ExtractRect(grip, RECT{0, i * h, size.cx, (i + 1) * h}))
      return false;
    Set(kStates[i], 8, cell, nullptr);
  }
  return true;
}

bool ExtPmScrollBarSkinData::PlaceArrowsAndTracks(const Sources& s) {
  // One upright set of arrows and tracks serves both orientations; the horizontal bar turns it by
  // 270 degrees.
  const int nAngle = s.bHorizontal ? 270 : 0;
  // Arrow n goes to: 1 -> [1][6], 2 -> [0][6], 3 -> [1][7], 4 -> [0][7].
  const struct {
    int nState, nPart;
  } kArrowPlaces[4] = {{1, 6}, {0, 6}, {1, 7}, {0, 7}};
  for (int i = 0; i < 4; ++i) {
    CExtBitmap source, turned;
    if (!LoadResource32(source, s.nArrowIds[i]) || !Turned(turned, source, nAngle))
      return false;
    Set(kArrowPlaces[i].nState, kArrowPlaces[i].nPart, turned, nullptr);
  }
  CExtBitmap track1, track2, turned1, turned2;
  if (!LoadResource32(track1, s.nTrackIds[0]) || !LoadResource32(track2, s.nTrackIds[1]) ||
      !Turned(turned1, track1, nAngle) || !Turned(turned2, track2, nAngle))
    return false;
  // The first track image is kept outside the table. The second goes to state 4 alone, so parts 4
  // and 5 have no image in lower states.
  m_track.AssignFromOther(turned1);
  Set(4, 5, turned2, nullptr);
  // Copies from the table, so [4][5] must be filled before this.
  Set(4, 4, m_images[4][5], nullptr);  // an equal but separate image
  return true;
}

bool ExtPmScrollBarSkinData::LoadFrom(const Sources& s) {
  Empty();
  for (int nState = 0; nState < kStateCount; ++nState)
    for (int nPart = 0; nPart < kPartCount; ++nPart) m_colors[nState][nPart] = s.clrA;
  // Only these two cells take clrB; every other state and part has clrA.
  m_colors[4][4] = m_colors[4][5] = s.clrB;
  CExtBitmap strip, grip;
  // The chain stops at the first failure, and Empty then discards whatever earlier steps had
  // placed.
  const bool bLoaded = LoadResource32(strip, s.nStripId) && LoadResource32(grip, s.nGripId) &&
                       PlaceStrip(strip, s) && PlaceGrip(grip, s) && PlaceArrowsAndTracks(s);
  if (!bLoaded) {
    Empty();
    return false;
  }
  m_rc1 = s.rc1;
  m_rc2 = s.rc2;
  return true;
}

bool ExtPmScrollBarSkinData::Load(UINT nStripId, int nCellHeight, UINT nGripId, const RECT* pPadding,
                                  COLORREF clrA, COLORREF clrB, UINT nArrowId1, UINT nArrowId2, UINT nArrowId3,
                                  UINT nArrowId4, bool bHorizontal, UINT nTrackId1, UINT nTrackId2,
                                  const RECT* pRect1, const RECT* pRect2) {
  // First cell 1 skips the strip's top cell, and grip cell height 0 uses the grip image uncut.
  // Null rectangles become zero ones.
  const Sources s{nStripId, nCellHeight, 1, nGripId, 0, pPadding != nullptr ? *pPadding : kNoPadding,
                  clrA, clrB, {nArrowId1, nArrowId2, nArrowId3, nArrowId4}, bHorizontal,
                  {nTrackId1, nTrackId2}, pRect1 != nullptr ? *pRect1 : kNoPadding,
                  pRect2 != nullptr ? *pRect2 : kNoPadding};
  return LoadFrom(s);
}

bool ExtPmScrollBarSkinData::LoadAlt(UINT nStripId, int nStripCellHeight, UINT nGripId, int nGripCellHeight,
                                     const RECT* pPadding, COLORREF clrA, COLORREF clrB, UINT nArrowId1,
                                     UINT nArrowId2, UINT nArrowId3, UINT nArrowId4, bool bHorizontal,
                                     UINT nTrackId1, UINT nTrackId2, const RECT* pRect1, const RECT* pRect2) {
  // Differs from Load in starting at the strip's top cell and in letting the grip be cut into
  // cells.
  const Sources s{nStripId, nStripCellHeight, 0, nGripId, nGripCellHeight,
                  pPadding != nullptr ? *pPadding : kNoPadding, clrA, clrB,
                  {nArrowId1, nArrowId2, nArrowId3, nArrowId4}, bHorizontal, {nTrackId1, nTrackId2},
                  pRect1 != nullptr ? *pRect1 : kNoPadding, pRect2 != nullptr ? *pRect2 : kNoPadding};
  return LoadFrom(s);
}

// The looks' side -----------------------------------------------------------

const CExtPaintManager::SCROLLBARSKINDATA* CExtPaintManager::GetScrollBarSkinData(bool, CObject*, LPARAM,
                                                                                  bool) const {
  return nullptr;
}

const CExtPaintManager::SCROLLBARSKINDATA* CExtPaintManagerOffice2007_Impl::GetScrollBarSkinData(
    bool bHorizontal, CObject*, LPARAM, bool bVariant) const {
  // Gives 0 and 1 for the variant, 2 and 3 otherwise, horizontal first: a vertical bar without the
  // variant gets (2 + 1) = 3. The order must match kRecords in LoadScrollBarSkins.
  return &m_scrollBarSkins[(bVariant ? 0 : 2) + (bHorizontal ? 0 : 1)];
}

void CExtPaintManagerOffice2007_R1::LoadScrollBarSkins() {
  const RECT kPaddingH{5, 3, 5, 3}, kPaddingV{3, 5, 3, 5};
  const RECT kFirstH{0, 2, 0, 2}, kFirstV{2, 0, 2, 0}, kSecond{1, 1, 1, 1};
  // Rows 0 and 1 differ from rows 2 and 3 only in their track images.
  const struct {
    bool bHorizontal;
    UINT nStrip, nGrip, nTrack1, nTrack2;
  } kRecords[4] = {{true, 29076, 29074, 29082, 29083},
                   {false, 29077, 29075, 29082, 29083},
                   {true, 29076, 29074, 29084, 29085},
                   {false, 29077, 29075, 29084, 29085}};
  for (int i = 0; i < 4; ++i) {
    const auto& r = kRecords[i];
    // A set that fails to load stays empty without stopping the others. With both colours -1,
    // GetPart reports no colour for these sets.
    m_scrollBarSkins[i].Load(r.nStrip, 17, r.nGrip, r.bHorizontal ? &kPaddingH : &kPaddingV, COLORREF(-1),
                             COLORREF(-1), 29081, 29080, 29079, 29078, r.bHorizontal, r.nTrack1, r.nTrack2,
                             r.bHorizontal ? &kFirstH : &kFirstV, &kSecond);
  }
}
