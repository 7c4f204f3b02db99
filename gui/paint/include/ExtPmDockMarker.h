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

  virtual void EmptyChildren();
  // The normal and hover images and the region.
  virtual void EmptyImages();
  virtual bool IsEmpty() const { return m_nType == ExtPmDockMarker::kEmpty; }
  // Everything but the outer frame image, and the children.
  virtual void Empty();
  // Loads the images (a hover id of 0: the normal one), each of its
  // resource type from its module (null: the module the resource manager
  // finds it in), then CreateFromBitmaps; false when a load fails.
  virtual bool CreateFromResource(const RECT& rcBox, int nType, COLORREF clrKey, UINT nResourceId,
                                  UINT nHoverResourceId, LPCTSTR lpszResourceType = RT_BITMAP,
                                  HINSTANCE hInstResource = NULL, LPCTSTR lpszHoverResourceType = RT_BITMAP,
                                  HINSTANCE hInstHoverResource = NULL);
  // Keeps both images (of one size) and the normal image's region, places
  // the marker in its box (SetPosition, no centre) and lets the manager
  // tint the images.
  virtual bool CreateFromBitmaps(const RECT& rcBox, int nType, const CExtBitmap& bmp, COLORREF clrKey,
                                 const CExtBitmap& bmpHover, COLORREF clrKeyHover);
  // A marker of type -1 (empty, true), 0-4 (one image) or a set of type 5
  // (outer arrows unless bInner) or 6 (a cross) in the screen rectangle rc;
  // false, and empty, for other types or when an image cannot be had.
  virtual bool Create(bool bInner, int nType, const RECT& rc);
  // Hands this marker's and its children's images and regions to new
  // hidden windows appended to the array; true when every window was made.
  virtual bool CreateWindows(CWnd* pOwner, ExtPmDockMarkerWindows& windows);
  // Places a marker of the type in its box by its image's size: at the
  // box's top, bottom, left or right edge, centred along it, or (the
  // centre marker) in the middle; pCentre is the centre of a cross whose
  // arrow this is, else null.
  virtual void SetPosition(int nType, const RECT& rcBox, const DockMarkerBase* pCentre);

  int m_nType = ExtPmDockMarker::kEmpty;
  CExtBitmap m_bmpNormal, m_bmpHover, m_bmpOuter;
  POINT m_ptArrowOffset{0, 0};
  CRgn m_rgn;
  SIZE m_size{0, 0};
  std::vector<std::unique_ptr<DockMarkerBase>> m_children;
  RECT m_rc{0, 0, 0, 0};
  bool m_bOuterArrow = false;

 protected:
  CExtPaintManager& Manager() const { return m_pm; }
  // Replaces the region by one made of the image's pixels off the key.
  bool TakeRegionOf(const CExtBitmap& bmp, COLORREF clrKey);

 private:
  bool CreateOuterSet(bool bInner, const RECT& rc);
  bool CreateCross(const RECT& rc);

  CExtPaintManager& m_pm;
  int m_nStyle;
};

// The framed markers of styles 2 and 3: an outer arrow stands in a frame
// of its own, which shapes its window, and the arrows of a cross move in
// toward its centre.
class CExtPaintManager::DockMarkerBeta2 : public CExtPaintManager::DockMarkerBase {
 public:
  DockMarkerBeta2(CExtPaintManager& pm, int nStyle) : DockMarkerBase(pm, nStyle) {}
  ~DockMarkerBeta2() override;
  // An outer arrow whose frame cannot be had is not made.
  bool Create(bool bInner, int nType, const RECT& rc) override;
  // The base placement; then an outer arrow without its frame yet loads
  // it, takes its size and region, reaches the frame's depth from the box
  // edge less the marker metric, and keeps where its arrow sits inside;
  // a cross's arrow moves toward the centre.
  void SetPosition(int nType, const RECT& rcBox, const DockMarkerBase* pCentre) override;
};

#endif  // ORVO_GUI_EXTPMDOCKMARKER_H
