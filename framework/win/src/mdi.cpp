// MDI frames and children over the system's MDI client.
#include "winstate.h"

// Connects frame and child objects to the system's MDI client window, which sits between them: a
// child's parent is the client and the client's parent is the frame. The frame creates the client
// in OnCreate, and children are then created, activated and destroyed by messages to it. Commands
// and keys reach the active child before the frame. On activation a child can swap the frame's
// menu for its own, and activation or resizing asks for a new frame caption. Both classes use the
// system's MDI default procedures, without which these windows would not work together.
IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
  ON_WM_CREATE()
  ON_COMMAND_EX(ID_WINDOW_ARRANGE, CMDIFrameWnd::OnMDIWindowCmd)
  ON_COMMAND_EX(ID_WINDOW_CASCADE, CMDIFrameWnd::OnMDIWindowCmd)
  ON_COMMAND_EX(ID_WINDOW_TILE_HORZ, CMDIFrameWnd::OnMDIWindowCmd)
  ON_COMMAND_EX(ID_WINDOW_TILE_VERT, CMDIFrameWnd::OnMDIWindowCmd)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_ARRANGE, CMDIFrameWnd::OnUpdateMDIWindowCmd)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, CMDIFrameWnd::OnUpdateMDIWindowCmd)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, CMDIFrameWnd::OnUpdateMDIWindowCmd)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, CMDIFrameWnd::OnUpdateMDIWindowCmd)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
  ON_MESSAGE(WM_MDIACTIVATE, CMDIChildWnd::OnMDIActivateMessage)
  ON_WM_SIZE()
END_MESSAGE_MAP()

// ---------------------------------------------------------------------------
// CMDIFrameWnd

CMDIFrameWnd::CMDIFrameWnd() : m_hWndMDIClient(nullptr) {}
CMDIFrameWnd::~CMDIFrameWnd() {}

// Finds the popup that is to receive the list of open children: the first with a command in the
// window range. Submenus nested deeper are not searched; GetMenuItemID gives -1 for them, which is
// outside the range.
HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar) {
  if (hMenuBar == nullptr) return nullptr;
  int nCount = ::GetMenuItemCount(hMenuBar);
  for (int i = 0; i < nCount; ++i) {
    HMENU hPopup = ::GetSubMenu(hMenuBar, i);
    if (hPopup == nullptr) continue;
    for (int j = 0, n = ::GetMenuItemCount(hPopup); j < n; ++j) {
      UINT nID = ::GetMenuItemID(hPopup, j);
      if (nID >= AFX_IDM_WINDOW_FIRST && nID <= AFX_IDM_WINDOW_LAST) return hPopup;
    }
  }
  // None with window commands: the one before the last (before Help).
  return nCount >= 2 ? ::GetSubMenu(hMenuBar, nCount - 2) : nullptr;
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu) {
  CLIENTCREATESTRUCT ccs = {};
  ccs.hWindowMenu = pWindowMenu != nullptr ? pWindowMenu->GetSafeHmenu() : nullptr;
  // The system numbers the children upward from this id, and OnCommand recognizes the window
  // list's items by it.
  ccs.idFirstChild = AFX_IDM_FIRST_MDICHILD;
  DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | MDIS_ALLCHILDSTYLES;
  // The frame's scroll bars belong to the MDI client.
  if (lpCreateStruct->style & (WS_HSCROLL | WS_VSCROLL)) {
    dwStyle |= lpCreateStruct->style & (WS_HSCROLL | WS_VSCROLL);
    // Taken off the frame so that the scroll bars don't appear twice.
    ModifyStyle(WS_HSCROLL | WS_VSCROLL, 0, SWP_NOREDRAW | SWP_FRAMECHANGED);
  }
  // Created with no size, since layout gives it the room the bars leave. Its id AFX_IDW_PANE_FIRST
  // is the one RecalcLayout uses for the remaining area.
  m_hWndMDIClient = ::CreateWindowEx(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr, dwStyle, 0, 0, 0, 0, m_hWnd,
                                     reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)),
                                     AfxGetInstanceHandle(), &ccs);
  if (m_hWndMDIClient == nullptr) return FALSE;
  ::BringWindowToTop(m_hWndMDIClient);
  return TRUE;
}

int CMDIFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
  // Recorded now because OnMDIActivate restores this menu when the last child with a menu of its
  // own is deactivated.
  if (m_hMenuDefault == nullptr) m_hMenuDefault = ::GetMenu(m_hWnd);
  CMenu* pWindowMenu = CMenu::FromHandle(GetWindowMenuPopup(::GetMenu(m_hWnd)));
  // Returning -1 makes the creation of the frame window fail, so a frame does not come up without
  // its client.
  return CreateClient(lpcs, pWindowMenu) ? 0 : -1;
}

// DefFrameProc needs the client's handle to pass on focus and to carry out commands from the
// window list.
LRESULT CMDIFrameWnd::DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  return ::DefFrameProc(m_hWnd, m_hWndMDIClient, nMsg, wParam, lParam);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
  // The active child's keys first (Ctrl+F4, Ctrl+F6 and its accelerators).
  CMDIChildWnd* pActive = MDIGetActive();
  if (pActive != nullptr && pActive->PreTranslateMessage(pMsg)) return TRUE;
  if (CFrameWnd::PreTranslateMessage(pMsg)) return TRUE;
  // Comes last, so the accelerators of the child and the frame take precedence over the system's
  // MDI keys.
  return m_hWndMDIClient != nullptr && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST &&
         ::TranslateMDISysAccel(m_hWndMDIClient, pMsg);
}

BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The window list's items activate their child (the system does that).
  UINT nID = LOWORD(wParam);
  // lParam is 0 for menus and accelerators, while a control passes its window handle. There is no
  // upper limit, so the program's own menu commands must have ids below AFX_IDM_FIRST_MDICHILD.
  if (lParam == 0 && nID >= AFX_IDM_FIRST_MDICHILD) {
    DefWindowProc(WM_COMMAND, wParam, lParam);
    return TRUE;
  }
  return CFrameWnd::OnCommand(wParam, lParam);
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The active child routes first (its own handlers), then the frame.
  CMDIChildWnd* pActive = MDIGetActive();
  // Calls CWnd's version on purpose: CFrameWnd's would go on to the application before this frame
  // had its turn.
  if (pActive != nullptr && pActive->CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// The client returns the active child and writes its maximized state through lParam. A window that
// is not attached to a CMDIChildWnd counts as no active child.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
  BOOL bMaximized = FALSE;
  HWND hWnd = m_hWndMDIClient != nullptr
                  ? reinterpret_cast<HWND>(::SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0,
                                                         reinterpret_cast<LPARAM>(&bMaximized)))
                  : nullptr;
  CMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CMDIChildWnd, CWnd::FromHandlePermanent(hWnd));
  // Keeps callers from seeing TRUE together with a null child.
  if (pChild == nullptr) bMaximized = FALSE;
  if (pbMaximized != nullptr) *pbMaximized = bMaximized;
  return pChild;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate) {
  ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(_AfxGetSafeHwnd(pWndActivate)), 0);
}
void CMDIFrameWnd::MDIMaximize(CWnd* pWnd) {
  ::SendMessage(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(_AfxGetSafeHwnd(pWnd)), 0);
}
void CMDIFrameWnd::MDIRestore(CWnd* pWnd) {
  ::SendMessage(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(_AfxGetSafeHwnd(pWnd)), 0);
}
void CMDIFrameWnd::MDINext() { ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 0); }
// A nonzero lParam reverses the direction; a null wParam means starting from the active child.
void CMDIFrameWnd::MDIPrev() { ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 1); }
void CMDIFrameWnd::MDICascade() { ::SendMessage(m_hWndMDIClient, WM_MDICASCADE, 0, 0); }
void CMDIFrameWnd::MDITile(int nType) { ::SendMessage(m_hWndMDIClient, WM_MDITILE, static_cast<WPARAM>(nType), 0); }
void CMDIFrameWnd::MDIIconArrange() { ::SendMessage(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0); }

// Returns the frame menu that was in use before. Nothing is destroyed here, so both menus still
// belong to whoever loaded them.
CMenu* CMDIFrameWnd::MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu) {
  HMENU hOld = reinterpret_cast<HMENU>(
      ::SendMessage(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(pFrameMenu->GetSafeHmenu()),
                    reinterpret_cast<LPARAM>(pWindowMenu->GetSafeHmenu())));
  ::DrawMenuBar(m_hWnd);
  return CMenu::FromHandle(hOld);
}

BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID) {
  switch (nID) {
    case ID_WINDOW_ARRANGE: MDIIconArrange(); break;
    case ID_WINDOW_CASCADE: MDICascade(); break;
    case ID_WINDOW_TILE_HORZ: MDITile(MDITILE_HORIZONTAL); break;
    case ID_WINDOW_TILE_VERT: MDITile(MDITILE_VERTICAL); break;
    // FALSE lets the command continue to other handlers.
    default: return FALSE;
  }
  return TRUE;
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI) { pCmdUI->Enable(MDIGetActive() != nullptr); }

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if ((GetStyle() & FWS_ADDTOTITLE) == 0) return;
  BOOL bMaximized = FALSE;
  CMDIChildWnd* pActive = bAddToTitle ? MDIGetActive(&bMaximized) : nullptr;
  // A maximized child is left out because the system itself adds its title to the frame's caption.
  // The empty string then makes UpdateFrameTitleForDocument use the frame's title alone.
  const CString strChild = pActive != nullptr && !bMaximized ? pActive->GetTitle() : CString();
  UpdateFrameTitleForDocument(strChild);
}

// ---------------------------------------------------------------------------
// CMDIChildWnd

CMDIChildWnd::CMDIChildWnd() : m_hMenuShared(nullptr), m_bPseudoInactive(FALSE) {}
CMDIChildWnd::~CMDIChildWnd() {}

// The base class supplies the window class if none is named; WS_CHILD is added since the window
// lives inside the client.
BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  cs.style |= WS_CHILD;
  return TRUE;
}

// Fills a CREATESTRUCT so that PreCreateWindow can adjust it, then copies the result into the
// structure WM_MDICREATE takes. Failures dispose of the object through PostNcDestroy, so the
// caller must not use it after FALSE.
BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext*) {
  // Without a parent the application's main window is used, provided it is an MDI frame.
  if (pParentWnd == nullptr) pParentWnd = DYNAMIC_DOWNCAST(CMDIFrameWnd, AfxGetMainWnd());
  // As every failure below: the object goes as its window would have.
  if (pParentWnd == nullptr || pParentWnd->m_hWndMDIClient == nullptr) {
    PostNcDestroy();
    return FALSE;
  }
  SetTitle(lpszWindowName);
  CREATESTRUCT cs = {};
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = static_cast<LONG>(dwStyle | WS_CHILD);
  cs.x = rect.left;
  cs.y = rect.top;
  cs.cx = rect.right - rect.left;
  cs.cy = rect.bottom - rect.top;
  if (rect.left == CW_USEDEFAULT) cs.x = cs.y = cs.cx = cs.cy = CW_USEDEFAULT;
  cs.hwndParent = pParentWnd->m_hWndMDIClient;
  cs.hInstance = AfxGetInstanceHandle();
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  // Filled only after PreCreateWindow, otherwise changes made there would be lost.
  MDICREATESTRUCT mcs = {};
  mcs.szClass = cs.lpszClass;
  mcs.szTitle = cs.lpszName;
  mcs.hOwner = cs.hInstance;
  mcs.x = cs.x;
  mcs.y = cs.y;
  mcs.cx = cs.cx;
  mcs.cy = cs.cy;
  // Maximizing and showing are held back until the child exists; the original bits stay in
  // cs.style and are acted on below.
  mcs.style = static_cast<DWORD>(cs.style) & ~(WS_MAXIMIZE | WS_VISIBLE);
  // The creation hook attaches this object before the child's first message.
  AfxHookWindowCreate(this);
  HWND hWnd = reinterpret_cast<HWND>(
      ::SendMessage(pParentWnd->m_hWndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  // A FALSE result means the hook did not attach this object to a window, so no window destruction
  // will dispose of it. If it was attached, the window's own end does that, and a second call
  // would delete the object twice.
  if (!AfxUnhookWindowCreate()) PostNcDestroy();
  // Tests just the local handle, because the object may already be gone here.
  if (hWnd == nullptr) return FALSE;
  if (cs.style & WS_MAXIMIZE) MDIMaximize();
  if (cs.style & WS_VISIBLE) {
    ::ShowWindow(hWnd, SW_SHOW);
    MDIActivate();
  }
  return TRUE;
}

// Goes up two levels, from the child to the client and on to the frame. The result is null if that
// window has no CMDIFrameWnd attached.
CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
  HWND hWndClient = ::GetParent(m_hWnd);
  return DYNAMIC_DOWNCAST(CMDIFrameWnd, CWnd::FromHandlePermanent(::GetParent(hWndClient)));
}

// DefMDIChildProc carries out the MDI side of activating, maximizing and the system menu, so
// unhandled messages must end here.
LRESULT CMDIChildWnd::DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  return ::DefMDIChildProc(m_hWnd, nMsg, wParam, lParam);
}

BOOL CMDIChildWnd::DestroyWindow() {
  // A child leaves through its MDI client, which also updates the window list.
  if (m_hWnd == nullptr) return FALSE;
  // The window is destroyed during this call and PostNcDestroy then deletes the object, so no
  // member may be touched afterwards.
  MDIDestroy();
  return TRUE;
}

void CMDIChildWnd::MDIDestroy() { ::SendMessage(::GetParent(m_hWnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0); }
void CMDIChildWnd::MDIActivate() {
  ::SendMessage(::GetParent(m_hWnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}
void CMDIChildWnd::MDIMaximize() {
  ::SendMessage(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}
void CMDIChildWnd::MDIRestore() {
  ::SendMessage(::GetParent(m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

// A child receives this message both when losing and when gaining activation: wParam is the child
// being deactivated and lParam the one being activated.
LRESULT CMDIChildWnd::OnMDIActivateMessage(WPARAM wParam, LPARAM lParam) {
  HWND hWndDeactivate = reinterpret_cast<HWND>(wParam);
  HWND hWndActivate = reinterpret_cast<HWND>(lParam);
  // The system finishes its own part of the activation before OnMDIActivate changes menus.
  LRESULT lResult = Default();
  OnMDIActivate(hWndActivate == m_hWnd, CWnd::FromHandle(hWndActivate), CWnd::FromHandle(hWndDeactivate));
  return lResult;
}

// The frame's caption is refreshed through the frame, whose own style decides whether it changes;
// this window's caption changes only if it has FWS_ADDTOTITLE.
void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if (CMDIFrameWnd* pFrame = GetMDIFrame()) pFrame->OnUpdateFrameTitle(bAddToTitle);
  if (bAddToTitle && (GetStyle() & FWS_ADDTOTITLE) != 0) orvo_afx::SetTextIfChanged(m_hWnd, m_strTitle);
}

void CMDIChildWnd::OnSize(UINT nType, int cx, int cy) {
  CFrameWnd::OnSize(nType, cx, cy);
  // Maximizing or restoring decides whether the frame's caption has to name the child, so a size
  // change asks for a new one.
  if (CMDIFrameWnd* pFrame = GetMDIFrame()) pFrame->DelayUpdateFrameTitle();
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd*) {
  // The frame shows this child's menu while it is active; the frame's own
  // menu comes back when no child with a menu follows.
  CMDIFrameWnd* pFrame = GetMDIFrame();
  if (pFrame == nullptr) return;
  pFrame->DelayUpdateFrameTitle();
  HMENU hWindowMenu = nullptr;
  if (bActivate && m_hMenuShared != nullptr) {
    // The window list has to move into the popup of the menu now shown, so that popup is looked up
    // in the child's menu.
    hWindowMenu = pFrame->GetWindowMenuPopup(m_hMenuShared);
    pFrame->MDISetMenu(CMenu::FromHandle(m_hMenuShared), CMenu::FromHandle(hWindowMenu));
  } else if (!bActivate && pActivateWnd == nullptr && m_hMenuShared != nullptr) {
    HMENU hDefault = pFrame->m_hMenuDefault;
    // Without a recorded default there is nothing to put back, and the child's menu stays on the
    // frame.
    if (hDefault != nullptr)
      pFrame->MDISetMenu(CMenu::FromHandle(hDefault), CMenu::FromHandle(pFrame->GetWindowMenuPopup(hDefault)));
  }
}
