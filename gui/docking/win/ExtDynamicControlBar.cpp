/*
 * Moves a bar's content between a docked or floating bar and an MDI document frame, and keeps its
 * state and a hidden bit in step with the windows. Menu commands and a loaded record both go
 * through SetBarState, which closes or makes the document frame and then stores the new state. The
 * site answers a message sent up the parent chain; it tells the document mode and the active
 * child, and makes the document frames. GetChildWindow must have seen the content while it was
 * still inside the bar, because later steps find the document frame through that child's parent.
 */
#include "ExtDynamicControlBar.h"

#include "ExtCmdManager.h"
#include "ExtPopupMenuWnd.h"
#include "ExtRegisteredMessages.h"
#include "ExtResourceManager.h"
#include "ExtWndChecks.h"

// The frame needs type data only, for the DYNAMIC_DOWNCAST tests below; the bar can also be
// created through its runtime class.
IMPLEMENT_DYNAMIC(CExtDynamicMDIChildWnd, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CExtDynamicControlBar, CExtControlBar)

const UINT& CExtDynamicBarSite::g_nMsgFindDynamicBarSite = g_nExtMsgIds[kExtMsgFindDynamicBarSite];

namespace {

using extchk::IsLive;

// The document frames' window class: redrawn on resizing, double clicks,
// no cursor, brush or icon of its own.
const char* DocumentFrameClass() {
  static const char* s_pszClass = nullptr;
  if (s_pszClass == nullptr) s_pszClass = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, NULL, NULL, NULL);
  return s_pszClass;
}

constexpr DWORD kDocumentFrameStyle = 0x50CF8000;  // child, visible, overlapped window, title from the document

}  // namespace

// The document frame ----------------------------------------------------------------------------------

CExtDynamicMDIChildWnd::CExtDynamicMDIChildWnd(CExtDynamicControlBar* pBar)
    : m_pBar(pBar), m_hWndBar(pBar != nullptr ? pBar->GetSafeHwnd() : NULL) {}

// Gives null once the bar's window is gone. m_pBar is compared by address and not followed here,
// so the test also works when the bar object has already been deleted.
CExtDynamicControlBar* CExtDynamicMDIChildWnd::GetBar() const {
  // The live window's own object must still be this bar: a handle of a
  // window made since may name another object.
  if (m_pBar == nullptr || !IsLive(m_hWndBar)) return nullptr;
  // The permanent map holds real C++ objects; FromHandle could make a temporary CWnd, which would
  // say nothing about the bar.
  CWnd* pLive = CWnd::FromHandlePermanent(m_hWndBar);
  return pLive != nullptr && DYNAMIC_DOWNCAST(CExtDynamicControlBar, pLive) == m_pBar ? m_pBar : nullptr;
}

// The frame owns its document menu and accelerator table and frees both here. A shared menu that
// the site supplied is a different handle and is left alone.
CExtDynamicMDIChildWnd::~CExtDynamicMDIChildWnd() {
  if (m_hMenuShared == m_hDocMenu) m_hMenuShared = NULL;
  if (m_hDocMenu != NULL) ::DestroyMenu(m_hDocMenu);
  if (m_hDocAccel != NULL) ::DestroyAcceleratorTable(m_hDocAccel);
}

// Takes ownership of both handles. Passing the present handle again keeps it: with menu A held and
// A given, the shared handle is cleared, A is not destroyed, and the last line shares it again. A
// NULL menu leaves a shared menu from the site in place.
void CExtDynamicMDIChildWnd::SetDocumentHandles(HMENU hMenu, HACCEL hAccel) {
  if (m_hMenuShared == m_hDocMenu) m_hMenuShared = NULL;
  if (m_hDocMenu != NULL && m_hDocMenu != hMenu) ::DestroyMenu(m_hDocMenu);
  if (m_hDocAccel != NULL && m_hDocAccel != hAccel) ::DestroyAcceleratorTable(m_hDocAccel);
  m_hDocMenu = hMenu;
  m_hDocAccel = hAccel;
  if (hMenu != NULL) m_hMenuShared = hMenu;
}

BOOL CExtDynamicMDIChildWnd::PreTranslateMessage(MSG* pMsg) {
  // As the frame's own keys: the command goes to the MDI frame, which
  // offers it to the active document first.
  if (m_hDocAccel != NULL && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
    CMDIFrameWnd* pMdiFrame = GetMDIFrame();
    const HWND hTarget = pMdiFrame != nullptr ? pMdiFrame->GetSafeHwnd() : m_hWnd;
    // A translated key ends here, so the base does not look at it a second time; any other key
    // goes on to the frame's normal handling.
    if (IsLive(hTarget) && ::TranslateAcceleratorA(hTarget, m_hDocAccel, pMsg)) return TRUE;
  }
  return CMDIChildWnd::PreTranslateMessage(pMsg);
}

void CExtDynamicMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd) {
  // The base runs first because it changes the menu itself; the correction below has to come after
  // it.
  CMDIChildWnd::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
  // Without a next document the base put the frame's menu back.
  if (bActivate || m_hDocMenu == NULL || pActivateWnd == nullptr) return;
  // This frame's own menu would stay up if the next document had none to put in its place. The
  // next window is looked up in the permanent map, since pActivateWnd may be a temporary wrapper
  // that fails the class test.
  CWnd* pNext = CWnd::FromHandlePermanent(pActivateWnd->GetSafeHwnd());
  const CMDIChildWnd* pNextChild = pNext != nullptr ? DYNAMIC_DOWNCAST(CMDIChildWnd, pNext) : nullptr;
  if (pNextChild != nullptr && pNextChild->m_hMenuShared != NULL) return;  // it shows its own
  CMDIFrameWnd* pMdiFrame = GetMDIFrame();
  if (pMdiFrame == nullptr || pMdiFrame->m_hMenuDefault == NULL) return;
  const HMENU hDefault = pMdiFrame->m_hMenuDefault;
  // The Window popup is passed along so that the MDI client can keep its list of open children in
  // it.
  pMdiFrame->MDISetMenu(CMenu::FromHandle(hDefault), CMenu::FromHandle(pMdiFrame->GetWindowMenuPopup(hDefault)));
}

// The site ----------------------------------------------------------------------------------------

int CExtDynamicBarSite::GetDocMode() {
  // 4 marks a mode that has not been asked for yet. The answer is kept, so QueryDocMode runs again
  // only if it gives 4 itself.
  if (m_nDocMode == 4) m_nDocMode = QueryDocMode();
  return m_nDocMode;
}

// A site without document frames gives null, and ShowAsDocument then stops before creating
// anything.
CExtDynamicMDIChildWnd* CExtDynamicBarSite::CreateDocumentFrame(CExtDynamicControlBar*) { return nullptr; }

void CExtDynamicBarSite::OnBarDestroyed(CExtDynamicControlBar*) {}

HWND CExtDynamicBarSite::GetMdiClientWindow() {
  // The mode is settled before the handle is read, so a query that finds the client can fill it in
  // first.
  if (m_nDocMode == 4) GetDocMode();
  return m_hWndMdiClient;
}

// Both outputs are reset before the first exit, so a caller never reads old values. The result can
// be a handle while *ppFrame is null: the active child is then either no permanent CMDIChildWnd or
// one that is hidden and marked inactive.
HWND CExtDynamicBarSite::GetActiveChildFrame(bool* pbMaximised, CMDIChildWnd** ppFrame) {
  if (pbMaximised != nullptr) *pbMaximised = false;
  if (ppFrame != nullptr) *ppFrame = nullptr;
  const HWND hClient = GetMdiClientWindow();
  if (!IsLive(hClient)) return NULL;
  BOOL bMaximised = FALSE;
  const HWND hActive =
      reinterpret_cast<HWND>(::SendMessageA(hClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&bMaximised)));
  if (pbMaximised != nullptr) *pbMaximised = bMaximised != FALSE;
  if (hActive == NULL) return NULL;
  CWnd* pWnd = CWnd::FromHandlePermanent(hActive);
  CMDIChildWnd* pChild = pWnd != nullptr ? DYNAMIC_DOWNCAST(CMDIChildWnd, pWnd) : nullptr;
  // MFC sets m_bPseudoInactive on a hidden child that Windows still reports as active. Its
  // maximised state must not be passed on to a new document.
  if (pChild != nullptr && pChild->m_bPseudoInactive && (::GetWindowLongA(hActive, GWL_STYLE) & WS_VISIBLE) == 0) {
    if (pbMaximised != nullptr) *pbMaximised = false;
  } else if (ppFrame != nullptr) {
    *ppFrame = pChild;
  }
  return hActive;
}

// The other half of FindSite: wParam is the address of the asker's site pointer, which receives
// this object. Returning true tells the caller that the message has been dealt with.
bool CExtDynamicBarSite::AnswerFindMessage(UINT nMessage, WPARAM wParam) {
  if (nMessage != g_nMsgFindDynamicBarSite || wParam == 0) return false;
  // Only this thread's own question carries a pointer of ours.
  if (!ExtIsOwnPointerMessage(nMessage, wParam, 0)) return false;
  *reinterpret_cast<CExtDynamicBarSite**>(wParam) = this;
  return true;
}

// The bar ------------------------------------------------------------------------------------------

CExtDynamicControlBar::CExtDynamicControlBar() = default;

CExtDynamicControlBar::~CExtDynamicControlBar() {
  delete m_pDockContext;
  // CControlBar's destructor deletes the docking context too, so the pointer must be null by then
  // or it would be freed twice.
  m_pDockContext = nullptr;
}

// Asks each window from the dock site or parent frame upwards until one fills in pSite. A found
// site is kept for good; a failed search is not, so a bar that gets its frame later can still find
// the site.
CExtDynamicBarSite* CExtDynamicControlBar::FindSite() {
  if (m_pSite != nullptr) return m_pSite;
  if (!IsLive(m_hWnd)) return nullptr;
  CWnd* pStart = m_pDockSite != nullptr ? static_cast<CWnd*>(m_pDockSite) : nullptr;
  if (pStart == nullptr) pStart = GetParentFrame();
  // A floating bar sits in a mini frame, so the search starts at the frame above it.
  if (pStart != nullptr && pStart->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd))) pStart = pStart->GetParentFrame();
  CExtDynamicBarSite* pSite = nullptr;
  for (CWnd* pWnd = pStart; pWnd != nullptr && pSite == nullptr; pWnd = pWnd->GetParent())
    ExtSendPointerMessage(pWnd->GetSafeHwnd(), kExtMsgFindDynamicBarSite, reinterpret_cast<WPARAM>(&pSite), 0);
  m_pSite = pSite;
  return m_pSite;
}

HWND CExtDynamicControlBar::GetChildWindow() {
  // The kept handle matters once the content has moved into a document frame: GW_CHILD on the bar
  // would no longer find it there.
  if (IsLive(m_hWndChild)) return m_hWndChild;
  m_hWndChild = IsLive(m_hWnd) ? ::GetWindow(m_hWnd, GW_CHILD) : NULL;
  return m_hWndChild;
}

// Only the lowest bit of m_nHidden means hidden.
int CExtDynamicControlBar::GetBarState(bool* pbVisible) const {
  if (pbVisible != nullptr) *pbVisible = (m_nHidden & 1) == 0;
  return m_nState;
}

// The request is stored before anything else, while m_nState and m_nHidden take their final values
// after the steps have run. An unknown state, or a document without content, returns false with
// both unchanged but with the request already recorded.
bool CExtDynamicControlBar::SetBarState(int nState, bool bShow) {
  m_nRequestedState = nState;
  m_bRequestedVisible = bShow;
  switch (nState) {
    case dynbar::kFloating:
      ModifyBarFlags(0, kBarInBarsMenu);
      LeaveDocumentMode();
      if (!BarIsFloating()) FloatAtStoredPosition(CBRS_ALIGN_TOP);
      if (m_pDockSite != nullptr) m_pDockSite->ShowControlBar(this, bShow ? TRUE : FALSE, FALSE);
      break;
    case dynbar::kDockable: {
      ModifyBarFlags(0, kBarInBarsMenu);
      LeaveDocumentMode();
      const bool bVisible = IsLive(m_hWnd) && (GetStyle() & WS_VISIBLE) != 0;
      // ToggleVisibility flips the present state, so it may run only when the window and the
      // request differ.
      if (bVisible != bShow) {
        // The state is stored ahead of the toggle here, so that calls made during it already read
        // the dockable state.
        if (bShow) m_nState = dynbar::kDockable;
        ToggleVisibility(true);
        if (CFrameWnd* pFrame = GetParentFrame()) pFrame->RecalcLayout();
      }
      break;
    }
    case dynbar::kDocument:
      // A document frame shows the bar's child window; without one there is nothing to show.
      if (GetChildWindow() == NULL) return false;
      ModifyBarFlags(kBarInBarsMenu, 0);
      // The bar's own window is hidden before its content is shown in a document frame.
      if (IsLive(m_hWnd) && (GetStyle() & WS_VISIBLE) != 0) ToggleVisibility(true);
      if (bShow) ShowAsDocument(true);
      else LeaveDocumentMode();
      break;
    default:
      return false;
  }
  m_nState = nState;
  // Set last because window messages during the steps can change the bit. Going from dockable to a
  // shown document hides the bar window while m_nState is still dockable, so UpdateHiddenBit can
  // set the bit to 1; this line puts it back to 0.
  m_nHidden = bShow ? 0 : 1;
  return true;
}

// Adds the state commands first and then removes, checks or disables each by the present state and
// the site's rules. False means that no state commands were added.
bool CExtDynamicControlBar::PopulateStateMenu(CExtPopupMenuWnd* pPopup, CWnd* pCmdWnd) {
  CExtDynamicBarSite* pSite = FindSite();
  if (pPopup == nullptr || pSite == nullptr || !dynbar::OffersStateMenu(true, pSite->GetDocMode())) return false;
  // Without a command window the bar receives the commands itself, and its WindowProc carries them
  // out.
  const HWND hCmdWnd = pCmdWnd != nullptr ? pCmdWnd->GetSafeHwnd() : m_hWnd;
  if (!AppendStateCommands(pPopup, hCmdWnd)) return false;
  dynbar::StateMenuFacts facts;
  facts.nState = m_nState;
  facts.nSiteMode = pSite->GetDocMode();
  facts.bStateChangesAllowed = pSite->AllowsStateChanges();
  facts.bHideAllowed = pSite->AllowsHiding();
  // Runs from the end so that removing an item does not shift those still to be visited. The range
  // test needs the state command numbers to lie together between kCmdDockable and kCmdHide.
  for (int i = pPopup->ItemGetCount() - 1; i >= 0; --i) {
    const UINT nId = pPopup->ItemGetCmdID(i);
    if (nId < dynbar::kCmdDockable || nId > dynbar::kCmdHide) continue;
    const dynbar::StateMenuItem item = dynbar::DecideStateMenuItem(nId, facts);
    if (item.bRemove) {
      pPopup->ItemRemove(i);
      continue;
    }
    if (ExtMenuItemData* pData = pPopup->ItemGetInfo(i)) pData->Check(item.bChecked);
    pPopup->ItemEnable(i, item.bEnabled);
  }
  if (!facts.bHideAllowed) {
    for (int i = pPopup->ItemGetCount() - 1; i >= 0; --i) {
      if (pPopup->ItemGetCmdID(i) != SC_CLOSE) continue;
      pPopup->ItemRemove(i);
      // The separator right before the close item goes with it. With a separator at 4 and close at
      // 5, both are removed, i becomes 4 and the loop goes on at 3.
      if (i > 0 && pPopup->ItemGetCmdID(i - 1) == 0) pPopup->ItemRemove(--i);
    }
  }
  return true;
}

bool CExtDynamicControlBar::AppendStateCommands(CExtPopupMenuWnd* pPopup, HWND hCmdWnd) {
  CMenu menu;
  CExtResourceManager* pResources = ResourceManagerFromHolder();
  if (pResources == nullptr || !pResources->LoadMenu(menu, MAKEINTRESOURCEA(dynbar::kStateMenu))) return false;
  const HMENU hItems = ::GetSubMenu(menu.GetSafeHmenu(), 0);
  if (hItems == NULL) return false;
  // An empty menu becomes the state menu as the resource has it. A menu the
  // application filled gets a separator and then only the state commands
  // that the receiver's profile knows: those the application set up.
  const bool bFilled = pPopup->ItemGetCount() > 0;
  // A menu that already ends in a separator gets no second one.
  if (bFilled && pPopup->ItemGetCmdID(pPopup->ItemGetCount() - 1) != 0) pPopup->ItemInsert(0);
  CExtCmdManager* pManager = CmdManagerFromHolder();
  const CString strProfile = CmdProfileNameForWindow(hCmdWnd);
  for (int i = 0; i < ::GetMenuItemCount(hItems); ++i) {
    const UINT nId = ::GetMenuItemID(hItems, i);
    // GetMenuItemID gives -1 for an item that opens a submenu and 0 for a separator.
    if (nId == UINT(-1)) continue;
    if (nId == 0) {
      if (!bFilled) pPopup->ItemInsert(0);
      continue;
    }
    if (bFilled && (pManager == nullptr || pManager->GetCommand(strProfile, nId) == nullptr)) continue;
    char szText[256] = {0};
    ::GetMenuStringA(hItems, static_cast<UINT>(i), szText, sizeof(szText), MF_BYPOSITION);
    std::string strText = szText, strAccel;
    // Menu resources put the shortcut after a tab: "Float\tCtrl+F" becomes the text "Float" and
    // the accelerator "Ctrl+F".
    const size_t nTab = strText.find('\t');
    if (nTab != std::string::npos) {
      strAccel = strText.substr(nTab + 1);
      strText.resize(nTab);
    }
    pPopup->ItemInsertCommand(nId, -1, strText.c_str(), strAccel.empty() ? nullptr : strAccel.c_str(), nullptr, 0,
                              hCmdWnd);
  }
  return true;
}

CExtDynamicMDIChildWnd* CExtDynamicControlBar::CreateDocumentFrame() {
  CExtDynamicBarSite* pSite = FindSite();
  return pSite != nullptr ? pSite->CreateDocumentFrame(this) : nullptr;
}

// Content that already sits in a document frame is just activated. Otherwise a frame is made, but
// only when the site has a document mode and the dock site is an MDI frame.
void CExtDynamicControlBar::ShowAsDocument(bool) {
  const HWND hChild = GetChildWindow();
  if (hChild == NULL) return;
  const HWND hParent = ::GetParent(hChild);
  if (hParent != m_hWnd) {
    CWnd* pParent = CWnd::FromHandlePermanent(hParent);
    auto* pFrame = pParent != nullptr ? DYNAMIC_DOWNCAST(CExtDynamicMDIChildWnd, pParent) : nullptr;
    if (pFrame == nullptr) return;
    CExtDynamicBarSite* pSite = FindSite();
    // An already active frame is left alone, which spares a needless activation.
    if (pSite != nullptr && pSite->GetActiveChildFrame() != pFrame->m_hWnd) pFrame->MDIActivate();
    return;
  }
  CExtDynamicBarSite* pSite = FindSite();
  if (pSite == nullptr || pSite->GetDocMode() == 0) return;
  CString strCaption;
  GetBarCaption(strCaption);
  bool bMaximised = false;
  CMDIChildWnd* pActiveFrame = nullptr;
  const HWND hActive = pSite->GetActiveChildFrame(&bMaximised, &pActiveFrame);
  // A hidden child that the framework marks inactive is no active child:
  // the document comes maximised, as into an empty client.
  const bool bNoActiveChild =
      hActive == NULL ||
      (pActiveFrame == nullptr && DYNAMIC_DOWNCAST(CMDIChildWnd, CWnd::FromHandlePermanent(hActive)) != nullptr);
  // A document frame lives in an MDI frame's client: without one none is
  // asked for, so none is left over.
  auto* pMdiFrame = m_pDockSite != nullptr ? DYNAMIC_DOWNCAST(CMDIFrameWnd, m_pDockSite) : nullptr;
  if (pMdiFrame == nullptr) return;
  CExtDynamicMDIChildWnd* pFrame = CreateDocumentFrame();
  if (pFrame == nullptr) return;
  if (!m_icon.IsEmpty()) pFrame->m_icon = m_icon;
  // A new document follows the active one: beside a restored child the style stays 0x50CF8000,
  // beside a maximised one it becomes 0x51CF8000.
  const DWORD dwStyle = kDocumentFrameStyle | ((bNoActiveChild || bMaximised) ? WS_MAXIMIZE : 0);
  // A frame that could not be made deletes itself.
  if (!pFrame->Create(DocumentFrameClass(), strCaption, dwStyle, CFrameWnd::rectDefault, pMdiFrame)) return;
  pFrame->SetWindowText(strCaption);
  pFrame->DelayUpdateFrameTitle();
  // The menu is in place before MDIActivate, so activation already finds the frame's
  // m_hMenuShared.
  SwitchToDocumentMenu(pMdiFrame, pFrame);
  pFrame->MDIActivate();
}

void CExtDynamicControlBar::SwitchToDocumentMenu(CMDIFrameWnd* pMdiFrame, CExtDynamicMDIChildWnd* pFrame) {
  if (m_nDocResourceId != 0) {
    CExtResourceManager* pResources = ResourceManagerFromHolder();
    CMenu menu;
    if (pResources != nullptr && pResources->LoadMenu(menu, MAKEINTRESOURCEA(m_nDocResourceId))) {
      // The accelerator table shares the menu's resource number and is loaded only when
      // m_nDocOption is not 0.
      const HACCEL hAccel = m_nDocOption != 0 ? pResources->LoadAccelerators(MAKEINTRESOURCEA(m_nDocResourceId)) : NULL;
      // Detach passes the menu to the frame; otherwise the local CMenu would destroy it on leaving
      // this block.
      pFrame->SetDocumentHandles(menu.Detach(), hAccel);
    }
  }
  // Without a menu of the document's own the frame's shared menu (a site
  // may give its frames one); without either the MDI frame keeps its menu.
  const HMENU hMenu = pFrame->m_hMenuShared;
  if (hMenu == NULL) return;
  pMdiFrame->MDISetMenu(CMenu::FromHandle(hMenu), CMenu::FromHandle(pMdiFrame->GetWindowMenuPopup(hMenu)));
}

// Does nothing while the content is still inside the bar, because its parent is then no document
// frame. SetBarState can therefore call it from any state.
void CExtDynamicControlBar::LeaveDocumentMode() {
  const HWND hChild = GetChildWindow();
  if (hChild == NULL) return;
  CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(hChild));
  auto* pFrame = pParent != nullptr ? DYNAMIC_DOWNCAST(CExtDynamicMDIChildWnd, pParent) : nullptr;
  CExtDynamicBarSite* pSite = FindSite();
  if (pFrame != nullptr && pSite != nullptr && pSite->GetDocMode() != 0) pFrame->DestroyWindow();
}

bool CExtDynamicControlBar::InsertIntoPopup(CExtPopupMenuWnd* pPopup, int nPos) {
  return pPopup != nullptr && IsLive(m_hWnd) && pPopup->ItemInsert(static_cast<UINT>(GetDlgCtrlID()), nPos);
}

// The stored record ------------------------------------------------------------------------------------

void CExtDynamicControlBar::Serialize(CArchive& ar) {
  // The record is four DWORDs: state, hidden, resource number, option. Reading must keep this
  // order and size or older records are misread.
  if (ar.IsStoring()) {
    ar << static_cast<DWORD>(m_nState) << m_nHidden << static_cast<DWORD>(m_nDocResourceId)
       << static_cast<DWORD>(m_nDocOption);
    return;
  }
  // The whole record is read before anything changes: a short one throws
  // with the bar and its windows as they were.
  DWORD nState = 0, nHidden = 0, nDocId = 0, nDocOption = 0;
  ar >> nState >> nHidden >> nDocId >> nDocOption;
  const int nGoodState = dynbar::StateFromArchive(nState);
  m_nDocResourceId = nDocId;
  m_nDocOption = nDocOption;
  m_nHidden = nHidden & 1;
  ModifyBarFlags(nGoodState != dynbar::kDocument ? 0 : kBarInBarsMenu,
                 nGoodState != dynbar::kDocument ? kBarInBarsMenu : 0);
  // Without a window the values are only stored; OnDynamicBarNotify can bring up the document
  // later.
  if (!IsLive(m_hWnd)) {
    m_nState = nGoodState;
    return;
  }
  SetBarState(nGoodState, (m_nHidden & 1) == 0);
}

// Turns an MFC exception from the archive or from the state change into false, and frees the
// exception object.
bool CExtDynamicControlBar::SerializeState(CArchive& ar) {
  try {
    Serialize(ar);
    return true;
  } catch (CException* e) {
    e->Delete();
    return false;
  }
}

// Window procedure and overrides ---------------------------------------------------------------------------

void CExtDynamicControlBar::UpdateHiddenBit() {
  // While the frame's docking is locked, showing and hiding do not count as a change of the bar's
  // own state.
  if (m_pDockSite != nullptr && IsFrameDockingLocked(m_pDockSite)) return;
  // A hidden window sets the bit only in the floating and dockable states. In the document state
  // the bar window is hidden although its content is on show.
  if ((GetStyle() & WS_VISIBLE) != 0) m_nHidden &= ~1UL;
  else if (m_nState == dynbar::kFloating || m_nState == dynbar::kDockable) m_nHidden |= 1;
}

LRESULT CExtDynamicControlBar::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  switch (nMsg) {
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case dynbar::kCmdDockable: SetBarState(dynbar::kDockable, true); return 0;
        case dynbar::kCmdFloating: SetBarState(dynbar::kFloating, true); return 0;
        case dynbar::kCmdTabbedDocument:
        case dynbar::kCmdMdiDocument: SetBarState(dynbar::kDocument, true); return 0;
        // Hiding keeps m_nState, so the bar can come back in the state it had.
        case dynbar::kCmdHide: SetBarState(m_nState, false); return 0;
        default: break;
      }
      break;
    case WM_DESTROY:
      // The site forgets the bar; the control bar's own clean-up still runs.
      if (CExtDynamicBarSite* pSite = FindSite()) pSite->OnBarDestroyed(this);
      break;
    case WM_SHOWWINDOW:
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED: {
      // The base goes first because the hidden bit is read from the resulting window style; the
      // window may also be gone after this call, hence the test.
      const LRESULT lResult = CExtControlBar::WindowProc(nMsg, wParam, lParam);
      if (IsLive(m_hWnd)) UpdateHiddenBit();
      return lResult;
    }
    default:
      break;
  }
  return CExtControlBar::WindowProc(nMsg, wParam, lParam);
}

void CExtDynamicControlBar::OnPaintManagerChanged(bool bNewManager) {
  m_icon.OnSyncSysColors();
  CExtControlBar::OnPaintManagerChanged(bNewManager);
}

void CExtDynamicControlBar::OnDynamicBarNotify(bool bFlag) {
  if (bFlag) return;
  // Called for its side effect: it records the child while it still sits in the bar, before
  // ShowAsDocument looks for it.
  GetChildWindow();
  if (m_nState == dynbar::kDocument && (m_nHidden & 1) == 0) ShowAsDocument(true);
}

void CExtDynamicControlBar::OnDragMove(const POINT& ptScreen, bool bCtrl) {
  // A state that drags without docking is passed on as if Ctrl were held, so the base needs no
  // case for it.
  CExtControlBar::OnDragMove(ptScreen, bCtrl || dynbar::DragsWithoutDocking(m_nState));
}

// Both the inner markers and the docking test come here, so a marker is offered under the same
// rule as the docking itself. A null or plain bar is passed as not dynamic, with 0 in place of a
// state.
bool CExtDynamicControlBar::MayDockWith(CExtControlBar* pOther) const {
  const auto* pDynamic = pOther != nullptr ? DYNAMIC_DOWNCAST(CExtDynamicControlBar, pOther) : nullptr;
  return dynbar::MayDockTogether(m_nState, pDynamic != nullptr, pDynamic != nullptr ? pDynamic->m_nState : 0);
}

bool CExtDynamicControlBar::AcceptsInnerMarkersWith(CExtControlBar* pOtherBar) const { return MayDockWith(pOtherBar); }

bool CExtDynamicControlBar::IsDockableWith(CExtControlBar* pBar) const { return MayDockWith(pBar); }

void CExtDynamicControlBar::GetBarCaption(CString& strCaption) const {
  if (!m_strCaption.IsEmpty()) {
    strCaption = m_strCaption;
    return;
  }
  CExtControlBar::GetBarCaption(strCaption);
}

void CExtDynamicControlBar::CreateCaptionButtons() {
  // Buttons are added only to a caption that has none, so a repeated call makes no duplicates.
  if (GetCaptionButtonCount() != 0) return;
  AddCaptionButton(new (std::nothrow) CExtDynamicBarNcAreaButtonClose(this));
  AddCaptionButton(new (std::nothrow) CExtDynamicBarNcAreaButtonMenu(this));
}
