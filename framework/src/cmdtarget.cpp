// Command targets: map lookup and command dispatch (CCmdUI items are
// written by the window layer).
#include "afxwin_cmd.h"

// Finds the handler of a command in a chain of message maps and calls it through a member pointer
// of the proper type. OnCmdMsg splits the code into message and notification, then searches the
// maps from the most derived class towards the base. The signature of the first matching entry
// tells DispatchCmdMsg which arguments to pass; given a pHandlerInfo, it reports the handler
// without calling it.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

CCmdTarget::CCmdTarget() {}
CCmdTarget::~CCmdTarget() {}

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap() {
  // No handlers, just the end entry; the null base pointer in the map below ends the chain.
  static const AFX_MSGMAP_ENTRY _messageEntries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
  static const AFX_MSGMAP messageMap = {nullptr, &_messageEntries[0]};
  return &messageMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// The first match wins, so within one map an earlier entry hides a later one with an overlapping
// ID range. The table must end with AfxSig_end, as no length is passed.
const AFX_MSGMAP_ENTRY* PASCAL CCmdTarget::FindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg,
                                                           UINT nCode, UINT nID) {
  for (; lpEntry->nSig != AfxSig_end; ++lpEntry) {
    if (lpEntry->nMessage == nMsg && lpEntry->nCode == nCode && nID >= lpEntry->nID && nID <= lpEntry->nLastID)
      return lpEntry;
  }
  return nullptr;
}

namespace {

// The handler types, as the entry macros converted them.
typedef void (CCmdTarget::*PmfV)();
typedef BOOL (CCmdTarget::*PmfB)();
typedef void (CCmdTarget::*PmfW)(UINT);
typedef BOOL (CCmdTarget::*PmfBW)(UINT);
typedef void (CCmdTarget::*PmfUI)(CCmdUI*);
typedef void (CCmdTarget::*PmfUIW)(CCmdUI*, UINT);
typedef void (CCmdTarget::*PmfNotify)(NMHDR*, LRESULT*);
typedef BOOL (CCmdTarget::*PmfNotifyB)(NMHDR*, LRESULT*);
typedef void (CCmdTarget::*PmfNotifyW)(UINT, NMHDR*, LRESULT*);
typedef BOOL (CCmdTarget::*PmfNotifyBW)(UINT, NMHDR*, LRESULT*);

template <class F>
F As(AFX_PMSG pfn) {
  // The type has to be that of the actual handler, since calling through another member pointer
  // type is undefined.
  return _AfxPmsgAs<F>(pfn);
}

}  // namespace

BOOL PASCAL CCmdTarget::DispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, AFX_PMSG pfn, void* pExtra,
                                      UINT_PTR nSig, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (pHandlerInfo != nullptr) {
    // Only asked who handles it.
    pHandlerInfo->pTarget = pTarget;
    pHandlerInfo->pmf = pfn;
    return TRUE;
  }
  // Meaningful only for the notify signatures; the command UI cases cast pExtra to CCmdUI instead.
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
      // Cleared before the call, so a handler that leaves it alone counts as having handled the
      // item; setting it to TRUE makes the result FALSE.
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
    nMsg = HIWORD(static_cast<UINT>(nCode));
    nNotify = LOWORD(static_cast<UINT>(nCode));
  } else {
    // Entries are compared with a 16-bit code, so -1 becomes 0xFFFF; nMsg stays 0 and turns into
    // WM_COMMAND below.
    nNotify = LOWORD(nNotify);
  }
  if (nMsg == 0) nMsg = WM_COMMAND;
  // Starts at the object's own class, so its entries override those of its bases. The first match
  // ends the search even if the handler returns FALSE.
  for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != nullptr;
       pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr) {
    const AFX_MSGMAP_ENTRY* lpEntry = FindMessageEntry(pMap->lpEntries, nMsg, nNotify, nID);
    if (lpEntry != nullptr)
      return DispatchCmdMsg(this, nID, nCode, lpEntry->pfn, pExtra, lpEntry->nSig, pHandlerInfo);
  }
  return FALSE;
}

void CCmdTarget::BeginWaitCursor() { ::SetCursor(::LoadCursor(nullptr, IDC_WAIT)); }
void CCmdTarget::EndWaitCursor() { ::SetCursor(::LoadCursor(nullptr, IDC_ARROW)); }
void CCmdTarget::RestoreWaitCursor() { BeginWaitCursor(); }
