// The dock markers of the paint managers: a marker holds the images, the
// region and the place of one marker, or the child markers of an outer set
// (four arrows) or a cross (a centre and four arrows), and makes the
// marker windows the drag code shows. Where each marker goes and which
// image it uses is ExtPmDockMarkerLayout.h's arithmetic.
//
// Classes in this file: CExtPaintManager::DockMarkerBase,
// CExtPaintManager::DockMarkerBeta2.
#ifndef ORVO_GUI_EXTPMDOCKMARKER_H
#define ORVO_GUI_EXTPMDOCKMARKER_H

#include <memory>
#include <vector>

#include "ExtPaintManager.h"
#include "ExtPmDockMarkerLayout.h"
#include "ExtPmDockMarkerWindows.h"

class CExtPaintManager::DockMarkerBase {
 public:
  // The marker style decides the images (1: plain, 2 and 3: framed).
  DockMarkerBase(CExtPaintManager& pm, int nStyle);
  virtual ~DockMarkerBase();
  DockMarkerBase(const DockMarkerBase&) = delete;
  DockMarkerBase& operator=(const DockMarkerBase&) = delete;

  void EmptyChildren();
  // The normal and hover images and the region.
  void EmptyImages();
  bool IsEmpty() const { return m_nType == ExtPmDockMarker::kEmpty; }
  // Everything but the outer frame image, and the children.
  void Empty();
  // Loads the images (a hover id of 0: the normal one), then CreateFromBitmaps.
  bool CreateFromResource(const RECT& rcBox, int nType, COLORREF clrKey, UINT nResourceId, UINT nHoverResourceId);
  // Keeps both images (of one size) and the normal image's region, places
  // the marker in its box and lets the manager tint the images.
  bool CreateFromBitmaps(const RECT& rcBox, int nType, const CExtBitmap& bmp, COLORREF clrKey,
                         const CExtBitmap& bmpHover, COLORREF clrKeyHover);
  // A marker of type -1 (empty, true), 0-4 (one image) or a set of type 5
  // (outer arrows unless bInner) or 6 (a cross) in the screen rectangle rc;
  // false, and empty, for other types or when an image cannot be had.
  bool Create(bool bInner, int nType, const RECT& rc);
  // Hands this marker's and its children's images and regions to new
  // hidden windows appended to the array; true when every window was made.
  bool CreateWindows(CWnd* pOwner, ExtPmDockMarkerWindows& windows);

  int m_nType = ExtPmDockMarker::kEmpty;
  CExtBitmap m_bmpNormal, m_bmpHover, m_bmpOuter;
  POINT m_ptArrowOffset{0, 0};
  CRgn m_rgn;
  SIZE m_size{0, 0};
  std::vector<std::unique_ptr<DockMarkerBase>> m_children;
  RECT m_rc{0, 0, 0, 0};
  bool m_bOuterArrow = false;

 private:
  // One marker of a layout: its image (and, for a framed outer arrow, its
  // frame, which then shapes the window).
  bool TakeEntry(const ExtPmDockMarker::Entry& entry, const CExtBitmap& bmp, const CExtBitmap* pFrame);

  CExtPaintManager& m_pm;
  int m_nStyle;
};

// The framed markers of styles 2 and 3.
class CExtPaintManager::DockMarkerBeta2 : public CExtPaintManager::DockMarkerBase {
 public:
  DockMarkerBeta2(CExtPaintManager& pm, int nStyle) : DockMarkerBase(pm, nStyle) {}
};

#endif  // ORVO_GUI_EXTPMDOCKMARKER_H
