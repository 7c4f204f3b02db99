// Command targets: map lookup and command dispatch; CCmdUI.
#include "afxwin.h"

// Commands and notifications are matched against static message maps and delivered to member
// functions. OnCmdMsg splits the code into message and notification, walks the maps from the
// object's own class to its bases, and hands the first match to DispatchCmdMsg, which casts the
// stored pointer to the type named by the entry's signature. CCmdUI uses the same route to update
// a menu item or control: DoUpdate sends itself as the extra data, and the handler calls back into
// Enable, SetCheck or SetText.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

CCmdTarget::CCmdTarget() {}
CCmdTarget::~CCmdTarget() {}

// The root of the map chain: its only entry is the end mark, and its null base function stops the
// walk in OnCmdMsg.
const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY _messageEntries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
  static const AFX_MSGMAP messageMap = {nullptr, &_messageEntries[0]};
  return &messageMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// The first matching entry wins, so an earlier entry hides a later one for the same id. The id
// range includes both ends: an entry for 100 to 109 accepts 109 but not 110.
const AFX_MSGMAP_ENTRY* PASCAL CCmdTarget::FindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg,
                                                           UINT nCode, UINT nID) {
  // There is no length to check, so each entry table must finish with an AfxSig_end entry.
  for (; lpEntry->nSig != AfxSig_end; ++lpEntry) {
    if (lpEntry->nMessage == nMsg && lpEntry->nCode == nCode && nID >= lpEntry->nID && nID <= lpEntry->nLastID)
      return lpEntry;
  }
  return nullptr;
}

namespace {

// The handler types, as the entry macros converted them.
typedef void (CCmdTarget::*PmfV)();
// In the BOOL forms the handler's own result is passed on as the answer of the dispatch; FALSE
// lets the caller try elsewhere.
typedef BOOL (CCmdTarget::*PmfB)();
typedef void (CCmdTarget::*PmfW)(UINT);
typedef BOOL (CCmdTarget::*PmfBW)(UINT);
typedef void (CCmdTarget::*PmfUI)(CCmdUI*);
typedef void (CCmdTarget::*PmfUIW)(CCmdUI*, UINT);
typedef void (CCmdTarget::*PmfNotify)(NMHDR*, LRESULT*);
typedef BOOL (CCmdTarget::*PmfNotifyB)(NMHDR*, LRESULT*);
typedef void (CCmdTarget::*PmfNotifyW)(UINT, NMHDR*, LRESULT*);
typedef BOOL (CCmdTarget::*PmfNotifyBW)(UINT, NMHDR*, LRESULT*);

// F must be the type the handler really has, since a call through another member function type is
// undefined. The signature in the map entry is what selects it.
template <class F>
F As(AFX_PMSG pfn) {
  return _AfxPmsgAs<F>(pfn);
}

}  // namespace

// What pExtra points to depends on nSig: an AFX_NOTIFY for the notify signatures, a CCmdUI for the
// update ones, and nothing that is read for plain commands.
BOOL PASCAL CCmdTarget::DispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, AFX_PMSG pfn, void* pExtra,
                                      UINT_PTR nSig, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (pHandlerInfo != nullptr) {
    // Only asked who handles it.
    pHandlerInfo->pTarget = pTarget;
    pHandlerInfo->pmf = pfn;
    // This return comes before pExtra is looked at, so a query runs no handler and may pass any
    // extra data.
    return TRUE;
  }
  AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(pExtra);
  switch (nSig) {
    case AfxSigCmd_v:
      (pTarget->*As<PmfV>(pfn))();
      return TRUE;
    case AfxSigCmd_b:
      return (pTarget->*As<PmfB>(pfn))();
    case AfxSigCmd_RANGE:
      (pTarget->*As<PmfW>(pfn))(nID);
      return TRUE;
    case AfxSigCmd_EX:
      return (pTarget->*As<PmfBW>(pfn))(nID);
    case AfxSigNotify_v:
      (pTarget->*As<PmfNotify>(pfn))(pNotify->pNMHDR, pNotify->pResult);
      return TRUE;
    case AfxSigNotify_b:
      return (pTarget->*As<PmfNotifyB>(pfn))(pNotify->pNMHDR, pNotify->pResult);
    case AfxSigNotify_RANGE:
      (pTarget->*As<PmfNotifyW>(pfn))(nID, pNotify->pNMHDR, pNotify->pResult);
      return TRUE;
    case AfxSigNotify_EX:
      return (pTarget->*As<PmfNotifyBW>(pfn))(nID, pNotify->pNMHDR, pNotify->pResult);
    case AfxSigCmdUI: {
      CCmdUI* pCmdUI = static_cast<CCmdUI*>(pExtra);
      // Cleared before the call, so that only this handler's ContinueRouting counts. If the
      // handler calls it, the answer is FALSE and routing goes on as if nobody had handled the
      // update.
      pCmdUI->m_bContinueRouting = FALSE;
      (pTarget->*As<PmfUI>(pfn))(pCmdUI);
      return !pCmdUI->m_bContinueRouting;
    }
    case AfxSigCmdUI_RANGE: {
      CCmdUI* pCmdUI = static_cast<CCmdUI*>(pExtra);
      pCmdUI->m_bContinueRouting = FALSE;
      (pTarget->*As<PmfUIW>(pfn))(pCmdUI, nID);
      return !pCmdUI->m_bContinueRouting;
    }
    // An unknown signature counts as not handled; calling through a guessed type would be worse.
    default:
      (void)nCode;
      return FALSE;
  }
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The high word names the message (0 = WM_COMMAND), the low word the code.
  // CN_UPDATE_COMMAND_UI (-1) is a command code of its own, not a message.
  UINT nMsg = 0;
  UINT nNotify = static_cast<UINT>(nCode);
  if (static_cast<UINT>(nCode) != CN_UPDATE_COMMAND_UI) {
    // For a notification, 0x004EFFFE splits into message 0x004E (WM_NOTIFY) and code 0xFFFE. A
    // plain command code such as 0 has no high word and becomes WM_COMMAND below.
    nMsg = HIWORD(static_cast<UINT>(nCode));
    nNotify = LOWORD(static_cast<UINT>(nCode));
  } else {
    nNotify = LOWORD(nNotify);
  }
  if (nMsg == 0) nMsg = WM_COMMAND;
  // The walk starts at the most derived map, so a derived class's entry overrides its base's. The
  // first match ends it, even when that handler answers FALSE: base maps are not tried then.
  for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != nullptr;
       pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr) {
    const AFX_MSGMAP_ENTRY* lpEntry = FindMessageEntry(pMap->lpEntries, nMsg, nNotify, nID);
    if (lpEntry != nullptr)
      return DispatchCmdMsg(this, nID, nCode, lpEntry->pfn, pExtra, lpEntry->nSig, pHandlerInfo);
  }
  return FALSE;
}

void CCmdTarget::BeginWaitCursor() { ::SetCursor(::LoadCursor(nullptr, IDC_WAIT)); }
// No nesting is counted: one call shows the arrow, however many BeginWaitCursor calls came before.
void CCmdTarget::EndWaitCursor() { ::SetCursor(::LoadCursor(nullptr, IDC_ARROW)); }
void CCmdTarget::RestoreWaitCursor() { BeginWaitCursor(); }

// Everything starts empty; whoever runs an update sets the id and either the menu with its index
// or the control before calling DoUpdate.
CCmdUI::CCmdUI()
    : m_nID(0),
      m_nIndex(0),
      m_pMenu(nullptr),
      m_pSubMenu(nullptr),
      m_pParentMenu(nullptr),
      m_pOther(nullptr),
      m_bEnableChanged(FALSE),
      m_bContinueRouting(FALSE),
      m_nIndexMax(0) {}

void CCmdUI::Enable(BOOL bOn) {
  if (m_pMenu != nullptr) {
    if (m_pSubMenu != nullptr) return;  // popups are not disabled
    // m_nIndex is a position and not a command id, hence MF_BYPOSITION here and in the other menu
    // calls.
    m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
  } else if (m_pOther != nullptr) {
    // Moving the focus away from a window that is being disabled keeps the
    // keyboard usable in dialogs.
    if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
      HWND hParent = ::GetParent(m_pOther->m_hWnd);
      // This has to come before EnableWindow, while the control still holds the focus. The zero
      // parameters ask the dialog for the next control in tab order.
      if (hParent != nullptr) ::SendMessage(hParent, WM_NEXTDLGCTL, 0, FALSE);
    }
    m_pOther->EnableWindow(bOn);
  }
  // Tells DoUpdate that the handler decided the state itself. A popup item returns earlier and
  // leaves the flag alone.
  m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
  if (m_pMenu != nullptr) {
    if (m_pSubMenu != nullptr) return;
    m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
  } else if (m_pOther != nullptr) {
    // Only windows that report themselves as buttons get BM_SETCHECK; to another control the
    // number could mean something else.
    if (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON) m_pOther->SendMessage(BM_SETCHECK, nCheck);
  }
}

void CCmdUI::SetRadio(BOOL bOn) {
  SetCheck(bOn ? 1 : 0);
  if (m_pMenu != nullptr && m_pSubMenu == nullptr) {
    MENUITEMINFO mii = {};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE;
    // The type is read first so that only the radio bit changes and the item's other type flags
    // survive.
    if (::GetMenuItemInfo(m_pMenu->m_hMenu, m_nIndex, TRUE, &mii)) {
      if (bOn) mii.fType |= MFT_RADIOCHECK; else mii.fType &= ~MFT_RADIOCHECK;
      ::SetMenuItemInfo(m_pMenu->m_hMenu, m_nIndex, TRUE, &mii);
    }
  }
}

void CCmdUI::SetText(LPCTSTR lpszText) {
  if (lpszText == nullptr) lpszText = "";
  if (m_pMenu != nullptr) {
    if (m_pSubMenu != nullptr) return;
    UINT nState = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
    // Keeps state such as grayed and checked, but drops the type bits that would conflict with
    // MF_STRING and the high byte, where Windows reports a popup's item count.
    nState &= ~(MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_POPUP | 0xFF00);
    m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | nState, m_nID, lpszText);
  } else if (m_pOther != nullptr) {
    CString current;
    m_pOther->GetWindowText(current);
    if (current != lpszText) m_pOther->SetWindowText(lpszText);  // no flicker when unchanged
  }
}

void CCmdUI::ContinueRouting() { m_bContinueRouting = TRUE; }

// Answers TRUE when a handler took the update or the id is invalid, FALSE when none did or the
// handler continued routing.
BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return TRUE;  // ignore invalid ids
  m_bEnableChanged = FALSE;
  BOOL bResult = pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
  if (bDisableIfNoHndler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info = {nullptr, nullptr};
    // A command that has a handler is enabled; one without is disabled.
    BOOL bHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
    Enable(bHandler);
  }
  return bResult;
}
