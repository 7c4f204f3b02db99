// Control bars: windows that line a frame's sides and take their part of
// its client area in the frame's layout.
//
// Classes in this file: CControlBar. Functions: AfxRepositionWindow.
//
// Layout protocol. The frame's RecalcLayout calls RepositionBars, which
// sends WM_SIZEPARENT with an AFX_SIZEPARENTPARAMS to each bar child: a
// visible bar aligned to a side (CBRS_ALIGN_*) asks itself for its size
// (CalcDynamicLayout with the LM_ mode of its docking; the base answers
// CalcFixedLayout: 32767 along a stretched side), takes that strip off the
// free rectangle and, unless the pass only asks (null hDWP), moves its
// window in the pass's one DeferWindowPos batch. Delayed show and hide
// (DelayShow, ShowControlBar with bDelay) take effect in the next layout.
//
// Command UI. At idle the frame and its descendants get WM_IDLEUPDATECMDUI;
// a visible bar then calls OnUpdateCmdUI with its owner (or its parent
// frame) as target. WM_COMMAND, WM_NOTIFY and owner-draw messages reaching a
// bar go on to its owner.
//
// Lifetime. A bar registers with its parent frame when created
// (m_listControlBars) and leaves the frame's list and its dock bar when
// destroyed; with m_bAutoDelete it deletes itself in PostNcDestroy. That
// includes a failed Create (CWnd::CreateEx runs PostNcDestroy on each of
// its failures): a caller never touches an auto-deleting bar whose Create
// answered FALSE.
#ifndef ORVO_AFXWIN_BAR_H
#define ORVO_AFXWIN_BAR_H

#include "afxwin_frame.h"

class CDockBar;
class CControlBar;

// Dragging, resizing and docking of one bar (its m_pDockContext). The most
// recent docked rectangle, floating position and dock bar are kept here.
class CDockContext {
 public:
  explicit CDockContext(CControlBar* pBar);
  virtual ~CDockContext();

  // Drags the bar from pt (screen) until the button goes up: over a dock
  // bar it docks there, elsewhere it floats (the control key keeps it
  // from docking); Escape or the right button cancels.
  virtual void StartDrag(CPoint pt);
  // Resizes a floating bar's frame by its edge nHitTest (HTLEFT ..).
  virtual void StartResize(int nHitTest, CPoint pt);
  // Docked: floats at the last floating position; floating: docks back
  // where it was docked last.
  virtual void ToggleDocking();

  CControlBar* m_pBar;
  CFrameWnd* m_pDockSite;
  DWORD m_dwDockStyle;      // the bar's dock sides while dragging
  DWORD m_dwOverDockStyle;  // alignment of the dock bar under the drag (0: none)
  DWORD m_dwStyle;          // the bar's style when the drag began
  CRect m_rectMRUDockPos;   // last docked rectangle (in its dock bar's client area)
  DWORD m_uMRUDockID;       // last dock bar's id
  CPoint m_ptMRUFloatPos;   // last floating position (screen; negative: none yet)
  DWORD m_dwMRUFloatStyle;  // last floating orientation (CBRS_ALIGN_TOP or _LEFT)
  CPoint m_ptLast;
  CRect m_rectLast;
  CSize m_sizeLast;
  BOOL m_bDitherLast;
  CRect m_rectDragHorz, m_rectDragVert, m_rectFrameDragHorz, m_rectFrameDragVert;
  BOOL m_bDragging;
  BOOL m_bFlip;
  BOOL m_bForceFrame;
  int m_nHitTest;
  UINT m_uMRUDockIDSaved;

 protected:
  CDockBar* m_pTargetDockBar;  // the dock bar under the drag
  BOOL m_bTargetHorz;
  void UpdateDragState(CPoint pt);
  void EndDrag();
  void EndResize();
  BOOL Track(BOOL bResize);
};

// Moves a window within a layout pass (one DeferWindowPos batch); a window
// already there is left alone. The rectangle is in the parent's client
// coordinates.
void AFXAPI AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect);

class CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)
 public:
  CControlBar();
  ~CControlBar() override;  // also deletes the dock context

  // Attributes.
  int m_cxLeftBorder, m_cxRightBorder;
  int m_cyTopBorder, m_cyBottomBorder;
  int m_cxDefaultGap;
  UINT m_nMRUWidth;  // most recently used width of a dynamic bar
  BOOL m_bAutoDelete;
  DWORD m_dwStyle;      // CBRS_ styles (CBRS_ALL bits only)
  DWORD m_dwDockStyle;  // sides the bar may dock to (EnableDocking)
  CFrameWnd* m_pDockSite;  // the frame the bar belongs to
  CDockBar* m_pDockBar;    // the dock bar holding it, or null
  CDockContext* m_pDockContext;
  UINT m_nStateFlags;
  enum StateFlags { delayHide = 1, delayShow = 2, tempHide = 4, statusSet = 8 };

  DWORD GetBarStyle() { return m_dwStyle; }
  void SetBarStyle(DWORD dwStyle);
  void SetBorders(int cxLeft = 0, int cyTop = 0, int cxRight = 0, int cyBottom = 0);
  void SetBorders(LPCRECT lpRect) { SetBorders(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
  CRect GetBorders() const { return CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder); }
  CFrameWnd* GetDockingFrame() const;
  BOOL IsFloating() const;
  void EnableDocking(DWORD dwDockStyle);

  // Layout.
  virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
  virtual CSize CalcDynamicLayout(int nLength, DWORD nMode);
  virtual void CalcInsideRect(CRect& rect, BOOL bHorz) const;

  // Painting: DoPaint draws the borders and the gripper of the client area.
  virtual void DoPaint(CDC* pDC);
  virtual void DrawBorders(CDC* pDC, CRect& rect);
  virtual void DrawGripper(CDC* pDC, const CRect& rect);

  // Command UI of the bar's items.
  virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;

  // Delayed show and hide.
  virtual void DelayShow(BOOL bShow);
  virtual BOOL IsVisible() const;
  virtual DWORD RecalcDelayShow(AFX_SIZEPARENTPARAMS* lpLayout);
  virtual BOOL IsDockBar() const { return FALSE; }
  virtual void OnBarStyleChange(DWORD dwOldStyle, DWORD dwNewStyle);

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT nMsg);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  friend class CFrameWnd;
  friend class CDockBar;
};

#endif  // ORVO_AFXWIN_BAR_H
