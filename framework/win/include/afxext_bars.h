// Bars of the extension header: the status bar.
//
// Classes in this file: CStatusBar.
//
// A CStatusBar is a control bar around the common status control: panes
// made from an array of ids (SetIndicators; the text of an id is its string
// resource, ID_SEPARATOR = 0 makes a pane without one), each with a style
// (SBPS_) and a width; the first pane stretches over what the others leave.
// Its window text is the text of the ID_SEPARATOR pane (pane 0 of the usual
// layout), which is where the frame writes command prompts.
#ifndef ORVO_AFXEXT_BARS_H
#define ORVO_AFXEXT_BARS_H

#include "afxwin.h"

#ifndef ID_SEPARATOR
#define ID_SEPARATOR 0
#endif

class CStatusBar : public CControlBar {
  DECLARE_DYNAMIC(CStatusBar)
 public:
  CStatusBar();
  ~CStatusBar() override;

  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
              UINT nID = AFX_IDW_STATUS_BAR);
  // dwCtrlStyle: SBARS_ styles of the control (a size grip is added when the
  // parent frame can be resized).
  BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);
  BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

  // Panes.
  int GetCount() const { return static_cast<int>(m_panes.GetSize()); }
  int CommandToIndex(UINT nIDFind) const;
  UINT GetItemID(int nIndex) const;
  void GetItemRect(int nIndex, LPRECT lpRect) const;
  CString GetPaneText(int nIndex) const;
  void GetPaneText(int nIndex, CString& rString) const;
  BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
  void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
  void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
  UINT GetPaneStyle(int nIndex) const;
  void SetPaneStyle(int nIndex, UINT nStyle);
  // Pushes the panes' widths (bUpdateRects) and texts to the control.
  void UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText);

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  void DrawBorders(CDC* pDC, CRect& rect) override;
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

 protected:
  struct Pane {
    UINT nID = 0;
    UINT nStyle = 0;  // SBPS_
    int cxText = 0;   // width of the text area
    CString strText;
  };
  CArray<Pane, const Pane&> m_panes;
  CFont* m_pFont;

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

#endif  // ORVO_AFXEXT_BARS_H
