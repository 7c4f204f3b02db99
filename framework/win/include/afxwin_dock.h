// Docking: the dock bars along a frame's sides, the small frames that hold
// floating bars, and what EnableDocking sets up.
//
// Classes in this file: CDockBar, CMiniFrameWnd, CMiniDockFrameWnd.
//
// A dock bar is a control bar whose children are other bars, kept in rows
// in m_arrBars (see below). EnableDocking gives a frame one dock bar per
// side (ids AFX_IDW_DOCKBAR_TOP 59419 .. AFX_IDW_DOCKBAR_BOTTOM 59422); a
// bar docks into one of them (DockControlBar) or floats in a
// CMiniDockFrameWnd around a floating dock bar (AFX_IDW_DOCKBAR_FLOAT 59423,
// FloatControlBar). Floating dock bars are created as children of the
// frame, so that they are listed in its m_listControlBars with the frame as
// their dock site, and then moved into their small frame.
//
// m_arrBars: entry 0 is null; a null ends a row; an entry below 0x10000 is
// the control id of a bar that left this dock bar for a floating frame (a
// placeholder): docking that bar again without a rectangle puts it back
// there.
#ifndef ORVO_AFXWIN_DOCK_H
#define ORVO_AFXWIN_DOCK_H

#include "afxwin_bar.h"

// Styles of small frames (CMiniFrameWnd).
#define MFS_SYNCACTIVE 0x00000100L
#define MFS_4THICKFRAME 0x00000200L
#define MFS_THICKFRAME 0x00000400L
#define MFS_MOVEFRAME 0x00000800L
#define MFS_BLOCKSYSMENU 0x00001000L

class CDockBar : public CControlBar {
  DECLARE_DYNAMIC(CDockBar)
 public:
  explicit CDockBar(BOOL bFloating = FALSE);
  ~CDockBar() override;

  BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);

  BOOL m_bFloating;      // the dock bar of a floating frame
  CPtrArray m_arrBars;   // rows of bars (see above)
  BOOL m_bLayoutQuery;   // the running layout only asks (moves nothing)
  CRect m_rectLayout;    // room of the running layout (empty: the frame's client area)

  // Bars (not placeholders), all and visible ones.
  int GetDockedCount() const;
  int GetDockedVisibleCount() const;
  // The bar at nPos, or null for a row end or a placeholder.
  CControlBar* GetDockedControlBar(int nPos) const;
  // The index of pBar (or of a placeholder id cast to a pointer) skipping
  // nPosExclude; -1 when absent.
  int FindBar(CControlBar* pBar, int nPosExclude = -1);

  // Docks pBar here: at lpRect (screen) by the insertion rule, else back in
  // its placeholder, else in a new last row. The bar leaves its old dock
  // bar (a placeholder stays there when it goes floating).
  void DockControlBar(CControlBar* pBar, LPCRECT lpRect = NULL);
  // Takes pBar out. nAddPlaceHolder: 1 leaves its id in its place, -1 also
  // drops an older placeholder of it, 0 neither. FALSE when absent.
  BOOL RemoveControlBar(CControlBar* pBar, int nPosExclude = -1, int nAddPlaceHolder = 0);
  void RemovePlaceHolder(CControlBar* pBar);
  // The insertion rule: the row the centre falls in (rect and ptMid in
  // this dock bar's client coordinates), after the bars starting before
  // rect. Answers the index.
  int Insert(CControlBar* pBar, CRect rect, CPoint ptMid);

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  BOOL IsDockBar() const override { return TRUE; }
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  void DoPaint(CDC* pDC) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

// A popup frame with a small caption (a tool window).
class CMiniFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMiniFrameWnd)
 public:
  CMiniFrameWnd();
  ~CMiniFrameWnd() override;
  BOOL Create(LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, const RECT& rect,
              CWnd* pParentWnd = NULL, UINT nID = 0);
  BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd = NULL, UINT nID = 0);
  // The window rectangle around a client rectangle for these styles.
  static void PASCAL CalcBorders(LPRECT lpClientRect, DWORD dwStyle = WS_THICKFRAME | WS_CAPTION,
                                 DWORD dwExStyle = 0);
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
};

// The frame of floating bars.
class CMiniDockFrameWnd : public CMiniFrameWnd {
  DECLARE_DYNCREATE(CMiniDockFrameWnd)
 public:
  CMiniDockFrameWnd();
  ~CMiniDockFrameWnd() override;
  // dwBarStyle: the floating dock bar's alignment (CBRS_ALIGN_TOP lays the
  // bars out horizontally, CBRS_ALIGN_LEFT vertically), with
  // CBRS_SIZE_DYNAMIC for a frame that can be resized.
  virtual BOOL Create(CWnd* pParent, DWORD dwBarStyle);
  CDockBar m_wndDockBar;  // AFX_IDW_DOCKBAR_FLOAT
  // Sizes the frame around its dock bar; hides it while no bar in it is
  // visible.
  void RecalcLayout(BOOL bNotify = TRUE) override;

 protected:
  CControlBar* FirstBar() const;
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
  afx_msg void OnClose();
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

#endif  // ORVO_AFXWIN_DOCK_H
