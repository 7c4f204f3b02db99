// Multiple-document frames: the MDI frame with its MDI client window and
// the child frames inside it.
//
// Classes in this file: CMDIFrameWnd, CMDIChildWnd.
//
// The frame's client area (apart from its bars) is the system's MDI client
// (m_hWndMDIClient, id AFX_IDW_PANE_FIRST), which lists the children in the
// window menu under ids AFX_IDM_FIRST_MDICHILD (0xFF00) and up; choosing
// one of those items activates the child. A child may carry a menu of its
// own (m_hMenuShared) that the frame shows while the child is active.
#ifndef ORVO_AFXWIN_MDI_H
#define ORVO_AFXWIN_MDI_H

#include "afxwin_frame.h"
#include "afxwin_menu.h"

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIFrameWnd)
 public:
  CMDIFrameWnd();
  ~CMDIFrameWnd() override;

  HWND m_hWndMDIClient;
  // Makes the MDI client; pWindowMenu: the popup the children are listed in
  // (null: none). Called when the frame is created, with the popup of the
  // frame's menu that holds the ID_WINDOW_ commands (else the one before
  // the last).
  virtual BOOL CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu);
  HMENU GetWindowMenuPopup(HMENU hMenuBar);

  CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = NULL) const;
  void MDIActivate(CWnd* pWndActivate);
  void MDIMaximize(CWnd* pWnd);
  void MDIRestore(CWnd* pWnd);
  void MDINext();
  void MDIPrev();
  void MDICascade();
  void MDITile(int nType = MDITILE_HORIZONTAL);
  void MDIIconArrange();
  // Puts pFrameMenu on the frame (null: keeps it) with pWindowMenu as the
  // window menu; answers the menu that was there.
  CMenu* MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu);

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // With FWS_ADDTOTITLE: the frame's own title, with bAddToTitle followed
  // by its active child's title unless that child is maximised (the system
  // then shows the child's title itself).
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg BOOL OnMDIWindowCmd(UINT nID);
  afx_msg void OnUpdateMDIWindowCmd(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()
};

class CMDIChildWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIChildWnd)
 public:
  CMDIChildWnd();
  ~CMDIChildWnd() override;

  // Creates the child inside pParentWnd's MDI client (through
  // WM_MDICREATE).
  virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                      DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                      CMDIFrameWnd* pParentWnd = NULL, CCreateContext* pContext = NULL);

  HMENU m_hMenuShared;       // the frame's menu while this child is active (null: the frame's own)
  BOOL m_bPseudoInactive;    // shown as inactive although the MDI client has it active

  CMDIFrameWnd* GetMDIFrame() const;
  void MDIDestroy();
  void MDIActivate();
  void MDIMaximize();
  void MDIRestore();

  BOOL DestroyWindow() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  LRESULT DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
  // The MDI frame's title first; then, with FWS_ADDTOTITLE and
  // bAddToTitle, the child's text becomes its own title.
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;

 protected:
  // Activation and size changes (maximised or not) rebuild the MDI frame's
  // title at its next idle update.
  virtual void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
  afx_msg LRESULT OnMDIActivateMessage(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};

#endif  // ORVO_AFXWIN_MDI_H
