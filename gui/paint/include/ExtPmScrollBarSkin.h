// A scroll-bar skin of the Office 2007 looks: images by state (0 disabled,
// 1 normal, 2 bar under the pointer, 3 hot, 4 pressed) and part (1, 2 the
// arrow buttons, 3 the thumb, 4, 5 the track on either side, 6, 7 the
// arrows, 8 the grip; 0 none), each with a nine-part padding and a colour,
// cut from a strip of framed squares, a grip, four arrows and two tracks.
// A state without its own image shows the nearest lower state's.
//
// Classes in this file: ExtPmScrollBarSkinData (CExtPaintManager::SCROLLBARSKINDATA).
#ifndef ORVO_GUI_EXTPMSCROLLBARSKIN_H
#define ORVO_GUI_EXTPMSCROLLBARSKIN_H

#ifndef _WIN32
#error "ExtPmScrollBarSkin.h is for the Windows builds"
#endif

#include "ExtBitmapCache.h"

class ExtPmScrollBarSkinData {
 public:
  enum : int { kStateCount = 5, kPartCount = 9 };
  // Cells a strip holds: Load skips the first one, LoadAlt uses three from the top.
  enum : int { kStripCells = 4 };

  ExtPmScrollBarSkinData();
  virtual ~ExtPmScrollBarSkinData();
  ExtPmScrollBarSkinData(const ExtPmScrollBarSkinData&) = delete;
  ExtPmScrollBarSkinData& operator=(const ExtPmScrollBarSkinData&) = delete;

  // No images, paddings 0, colours -1, both rectangles 0.
  virtual void Empty();
  // The image of [nState][nPart], or of the nearest lower state that has
  // one (with that state's padding; a state's own colour stands). Null for
  // a state outside 0-4 or a part outside 0-8.
  virtual const CExtBitmapCache* GetPart(int nState, int nPart, RECT* pPadding = nullptr,
                                         COLORREF* pColor = nullptr) const;
  // Loads the skin from bitmap resources; cell 0 of the strip is not used.
  // False (and the skin empty) when the strip or grip is missing or the
  // strip holds fewer than four cells of nCellHeight.
  virtual bool Load(UINT nStripId, int nCellHeight, UINT nGripId, const RECT* pPadding, COLORREF clrA,
                    COLORREF clrB, UINT nArrowId1, UINT nArrowId2, UINT nArrowId3, UINT nArrowId4, bool bHorizontal,
                    UINT nTrackId1, UINT nTrackId2, const RECT* pRect1, const RECT* pRect2);
  // The same with strip cells 0-2 and a grip cut into cells of its own height.
  virtual bool LoadAlt(UINT nStripId, int nStripCellHeight, UINT nGripId, int nGripCellHeight,
                       const RECT* pPadding, COLORREF clrA, COLORREF clrB, UINT nArrowId1, UINT nArrowId2,
                       UINT nArrowId3, UINT nArrowId4, bool bHorizontal, UINT nTrackId1, UINT nTrackId2,
                       const RECT* pRect1, const RECT* pRect2);

  const CExtBitmapCache& Track() const { return m_track; }
  const RECT& FirstRect() const { return m_rc1; }
  const RECT& SecondRect() const { return m_rc2; }

 private:
  struct Sources {
    UINT nStripId;
    int nStripCellHeight;
    int nFirstCell;  // 1 for Load, 0 for LoadAlt
    UINT nGripId;
    int nGripCellHeight;  // 0: the grip is one image
    RECT rcPadding;
    COLORREF clrA, clrB;
    UINT nArrowIds[4];
    bool bHorizontal;
    UINT nTrackIds[2];
    RECT rc1, rc2;
  };
  bool LoadFrom(const Sources& s);
  bool PlaceStrip(const CExtBitmap& strip, const Sources& s);
  bool PlaceGrip(const CExtBitmap& grip, const Sources& s);
  bool PlaceArrowsAndTracks(const Sources& s);
  void Set(int nState, int nPart, const CExtBitmap& image, const RECT* pPadding);

  CExtBitmapCache m_images[kStateCount][kPartCount];
  RECT m_padding[kStateCount][kPartCount];
  COLORREF m_colors[kStateCount][kPartCount];
  CExtBitmapCache m_track;
  RECT m_rc1, m_rc2;
};

#endif  // ORVO_GUI_EXTPMSCROLLBARSKIN_H
