// Nested docking: a resizable bar dropped beside another docked resizable
// bar does not share that bar's row; both move into a container bar
// (CExtDynControlBar) that takes the other bar's place, and whose only
// content is a dock bar of its own (CExtDockDynBar). Inside it the bars
// are laid out in rows that share the container's client area by their
// stored sizes (NestedLayout.h). The container answers the bar queries for
// its bars (it may be resized or dragged only when all of them may) and
// goes once it holds fewer than two bars: the last one takes its place
// and its size.
//
// Classes in this file: CExtDynControlBar, CExtDockDynBar.
//
// The nested dock bar has the id of a side dock bar (left for a container
// that stacks its bars from top to bottom, top for one that lays them out
// from left to right), so the bars in it take the docked sizes of that
// orientation. It is made in the frame (so that it knows its dock site)
// and then moved into the container; it leaves the frame's list of bars at
// once, so that the frame never lays it out as one of its own dock bars.
//
// Lifetime: both objects delete themselves when their windows go. A
// container's collapse destroys its window: callers keep window handles,
// never the objects, across a collapse or a frame layout.
#ifndef ORVO_GUI_EXTDYNCONTROLBAR_H
#define ORVO_GUI_EXTDYNCONTROLBAR_H

#ifndef _WIN32
#error "ExtDynControlBar.h is for the Windows builds"
#endif

#include "ExtControlBar.h"
#include "ExtDockBar.h"
#include "NestedLayout.h"

class CExtDockDynBar;

class CExtDynControlBar : public CExtControlBar {
  DECLARE_DYNCREATE(CExtDynControlBar)

 public:
  CExtDynControlBar();
  ~CExtDynControlBar() override;

  CExtDockDynBar* GetNestedDockBar() const { return m_pNestedDockBar; }
  void ClearNestedDockBar() { m_pNestedDockBar = nullptr; }

  // The control bar's slots answered for the bars inside.
  CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
  void DoPaint(CDC* pDC) override;
  bool HasGripper(bool* pbCaptionOnTop = nullptr, bool* pbShown = nullptr) const override;
  void ShowBar(bool bShow, bool bDelay) override;
  void PaintNcArea(CDC& dc) override;
  void PaintClientBackground(CDC& dc) override;
  int GetMinExtentHorz() const override;
  int GetMinExtentVert() const override;
  CSize GetDefaultSize() const override;
  bool CanResizeRows() const override;
  bool CanResizeBars() const override;
  bool CanStartDragging() const override;
  LONG GetAppData() const override { return 0; }
  LONG SetAppData(LONG) override { return 0; }
  bool CanToggleFloat() const override;
  bool IsOptionsButtonAllowed() const override;
  bool IsCloseButtonAllowed() const override;
  // The smallest size the nested rows can take.
  virtual CSize GetNestedMinSize() const;
  // A query the library keeps for containers; false.
  virtual bool IsNestedQuery() const { return false; }
  // Makes the nested dock bar object (its window comes at WM_CREATE).
  virtual CExtDockDynBar* CreateNestedDockBar();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  DECLARE_MESSAGE_MAP()

 private:
  // The library bars docked in the nested dock bar, in entry order.
  void CollectNestedBars(CArray<CExtControlBar*, CExtControlBar*>& arr) const;
  // False as soon as one nested bar answers false.
  bool AllNestedBars(bool (CExtControlBar::*pfnQuery)() const) const;
  // Floating (not directly in a library dock bar): the area is painted with
  // the inherited background, else the bars' face colour.
  bool PaintsAsFloating() const;
  void PaintFloatingArea(CDC& dc, const RECT& rc);

  CExtDockDynBar* m_pNestedDockBar;
  LONG m_nReserved;
};

class CExtDockDynBar : public CExtDockBar {
  DECLARE_DYNAMIC(CExtDockDynBar)

 public:
  CExtDockDynBar();

  enum : BYTE { kLeftFrameList = 0x01 };  // m_nNestedFlags: out of the frame's list of bars

  // Horizontal when its id is the top or bottom one: rows stacked from the
  // top, bars from the left.
  bool IsNestedHorizontal() const;
  // The rows of its visible bars with their stored and minimal sizes.
  extdock::NestedLayout CollectLayout() const;
  // Appends every real bar entry (from index 1).
  void CollectBars(CArray<CControlBar*, CControlBar*>& arr) const;
  // Takes itself out of its dock site's list of bars (once).
  void LeaveFrameList();

  BOOL PreTranslateMessage(MSG* pMsg) override;
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  // Also locks the dock bar that holds the container.
  bool SetLocked(bool bLock) override;
  void RelayoutNestedBars() override;
  void CollapseNestedContainers() override;

  BYTE m_nNestedFlags;

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  CExtDynControlBar* Container() const;
  // The nested row pass over the client area: sizes shared, bars moved.
  void LayoutNestedRows(const extdock::NestedLayout& layout, CSize client);
};

#endif  // ORVO_GUI_EXTDYNCONTROLBAR_H
