// The library's dock bars: CExtDockBar, a frame's dock bar of one side and
// one ring (0 at the frame edge, growing inward), and CExtDockOuterBar, the
// ring-0 dock bar of each side that the control bar's docking set-up
// (CExtControlBar::FrameEnableDocking) puts in place of the framework's.
//
// They keep the framework's dock bar (its rows of bars separated by null
// entries, its layout, docking and removal) and add the ring bookkeeping
// that the control bars read and the bars menu of a right click. The
// library's own layout passes, painting, tear-down and rings are added by
// the dock-bar code of the layer.
//
// Classes in this file: CExtDockBar, CExtDockOuterBar.
#ifndef ORVO_GUI_EXTDOCKBAR_H
#define ORVO_GUI_EXTDOCKBAR_H

#ifndef _WIN32
#error "ExtDockBar.h is for the Windows builds"
#endif

#include "ExtPmBridge.h"
#include "afxext.h"
#include "afxwin.h"

class CExtDockBar : public CDockBar, public CExtPmBridge {
  DECLARE_DYNAMIC(CExtDockBar)

 public:
  enum : BYTE { kLocked = 0x01 };

  explicit CExtDockBar(UINT nRingNo = 0);
  ~CExtDockBar() override;

  UINT GetRingNo() const { return m_nRingNo; }
  bool IsLocked() const { return (m_nDockFlags & kLocked) != 0; }

  // CExtPmBridge.
  void RegisterBridge() override;
  void UnregisterBridge() override;
  HWND GetBridgeWindow() const override { return m_hWnd; }
  CExtPaintManager* GetBridgePaintManager() const override;

  // Fields, in the order the dock bar keeps them.
  BYTE m_nDockFlags;
  UINT m_nRingNo;
  CExtDockBar* m_pOuterNeighbour;
  CExtDockBar* m_pInnerNeighbour;
  RECT m_rcSideEdge;
  BYTE m_nRelayoutFlags;

 protected:
  // The bars menu of a right click on the dock bar.
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg void OnCancelMode();
  DECLARE_MESSAGE_MAP()

 private:
  bool m_bBridged;
};

class CExtDockOuterBar : public CExtDockBar {
  DECLARE_DYNCREATE(CExtDockOuterBar)

 public:
  CExtDockOuterBar();
  ~CExtDockOuterBar() override;

  BYTE m_nOuterFlags;
};

#endif  // ORVO_GUI_EXTDOCKBAR_H
