// One dock marker on the screen while a bar is dragged: a small topmost
// popup window that is never activated by a click, shaped by the region of
// its image (the window owns the region it is given), showing its normal
// or hover image (inside its outer frame for the outer arrows of the
// framed styles) and the installed paint manager's hover outlines. It is
// made hidden; the drag code shows it. The paint manager makes the windows
// of a marker set through the drag code's CExtDynDockMarkerWndArray.
//
// Classes in this file: CExtDynDockMarkerWnd, CExtDynDockMarkerWndArray.
#ifndef ORVO_GUI_EXTDYNDOCKMARKERWND_H
#define ORVO_GUI_EXTDYNDOCKMARKERWND_H

#ifndef _WIN32
#error "ExtDynDockMarkerWnd.h is for the Windows builds"
#endif

#include <memory>
#include <vector>

#include "ExtBitmap.h"
#include "ExtPmDockMarkerWindows.h"
#include "afxwin.h"

class CExtDynDockMarkerWnd : public CWnd, public ExtPmDockMarkerFacts {
  DECLARE_DYNAMIC(CExtDynDockMarkerWnd)

 public:
  // The hover state: not yet tested, hovered, not hovered.
  enum : int { kHoverUnknown = 0, kHovered = 1, kNotHovered = 2 };

  CExtDynDockMarkerWnd();
  ~CExtDynDockMarkerWnd() override;

  // Takes copies of the images; hRgn (null: none) becomes the window's own
  // on success and is deleted on failure. rcScreen is the window's place;
  // the arrow image sits at ptArrowOffset inside a non-empty outer frame.
  bool Create(CWnd* pOwner, int nType, const CExtBitmap& bmpNormal, const CExtBitmap& bmpHover, HRGN hRgn,
              const RECT& rcScreen, const CExtBitmap& bmpOuter, POINT ptArrowOffset, bool bOuterArrow);

  int GetMarkerType() const { return m_nType; }
  bool IsOuterArrow() const { return m_bOuterArrow; }
  // The hover state, and for the centre marker the window of its hot arm.
  int GetHoverState() const { return m_nHover; }
  bool IsHot() const { return m_nHover == kHovered; }
  void SetHoverState(int nState);
  HWND GetHotArrowWnd() const { return m_hWndHotArrow; }
  void SetHotArrowWnd(HWND hWnd);

  // Paints the marker into a DC at the window's client origin.
  virtual void PaintMarker(CDC& dc);

  // What the paint manager's hover outlines read.
  int DockMarkerType() const override { return m_nType; }
  bool IsDockMarkerHot() const override { return IsHot(); }
  HWND DockMarkerHotArrow() const override { return m_hWndHotArrow; }

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnPaint();

  int m_nType = -1;
  CExtBitmap m_bmpNormal, m_bmpHover, m_bmpOuter;
  POINT m_ptArrowOffset{0, 0};
  bool m_bOuterArrow = false;
  int m_nHover = kHoverUnknown;
  HWND m_hWndHotArrow = NULL;
};

// One marker set's windows, in the order the paint manager made them
// (DockMarker_Create); they are destroyed with the array. A vector the drag
// code walks, and the maker the paint manager asks.
class CExtDynDockMarkerWndArray : public std::vector<std::unique_ptr<CExtDynDockMarkerWnd>>,
                                  public ExtPmDockMarkerWindows {
 public:
  void RemoveAllMarkerWindows() override { clear(); }
  bool AppendMarkerWindow(CWnd* pOwner, const ExtPmDockMarkerWindowSpec& spec) override;
};

#endif  // ORVO_GUI_EXTDYNDOCKMARKERWND_H
