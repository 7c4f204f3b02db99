// CWnd: message dispatch through the maps, commands and notifications,
// reflection to the control's own object, and the default handlers.
#include "winstate.h"

// A derived class's map is searched before this one, so these handlers run when no subclass has
// claimed the message or when its handler calls the base. They hand a control's message back to
// that control, or spread system notices to descendants.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
  ON_WM_CTLCOLOR()
  ON_WM_NCDESTROY()
  ON_MESSAGE(WM_COMPAREITEM, CWnd::OnOwnerDrawReflect)
  ON_MESSAGE(WM_DELETEITEM, CWnd::OnOwnerDrawReflect)
  ON_MESSAGE(WM_HSCROLL, CWnd::OnScrollReflect)
  ON_MESSAGE(WM_VSCROLL, CWnd::OnScrollReflect)
  ON_MESSAGE(WM_PARENTNOTIFY, CWnd::OnParentNotifyReflect)
  ON_WM_SYSCOLORCHANGE()
  ON_WM_SETTINGCHANGE()
  ON_WM_DISPLAYCHANGE()
END_MESSAGE_MAP()

namespace {

// Turns the generic pointer stored in a map entry back into the handler's real type. F must match
// the entry's signature code, or the call would pass the wrong arguments.
template <class F>
F As(AFX_PMSG pfn) {
  return _AfxPmsgAs<F>(pfn);
}

// The halves are read as signed because coordinates may be negative on a monitor left of or above
// the primary one: 0xFFF6 becomes -10, not 65526.
CPoint PointOf(LPARAM lParam) {
  return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

// The number of a registered message is not known until run time. Such entries carry 0xC000 as a
// marker, and their nSig holds the address of the variable with the number, not a signature code.
const AFX_MSGMAP_ENTRY* FindRegistered(const AFX_MSGMAP_ENTRY* lpEntry, UINT message) {
  for (; lpEntry->nSig != AfxSig_end; ++lpEntry) {
    if (lpEntry->nMessage == 0xC000 && *reinterpret_cast<const UINT*>(lpEntry->nSig) == message) return lpEntry;
  }
  return nullptr;
}

}  // namespace

// A message that no map entry handles goes on to the previous window procedure, whose result is
// returned.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT lResult = 0;
  if (!OnWndMsg(message, wParam, lParam, &lResult)) lResult = DefWindowProc(message, wParam, lParam);
  return lResult;
}

LRESULT CWnd::DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  // The procedure saved for this window comes first, then the one in the slot from
  // GetSuperWndProcAddr. If both are null, the system default handles the message.
  WNDPROC pfnSuper = m_pfnSuper != nullptr ? m_pfnSuper : *GetSuperWndProcAddr();
  // CallWindowProc is needed because the saved value may be a special handle, not a plain function
  // address, when ANSI and Unicode windows mix.
  if (pfnSuper != nullptr) return ::CallWindowProc(pfnSuper, m_hWnd, nMsg, wParam, lParam);
  return ::DefWindowProc(m_hWnd, nMsg, wParam, lParam);
}

// Passes on the message stored in the thread state, not the arguments of the calling handler.
// Changing a handler's parameters before calling the base therefore does not change what the
// window procedure receives.
LRESULT CWnd::Default() {
  const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
  return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

const MSG* PASCAL CWnd::GetCurrentMessage() {
  // The message being handled, with the time and position of now.
  _AFX_THREAD_STATE* pState = AfxGetThreadState();
  // The message and its parameters stay as stored; time and position are refreshed on each call.
  // The position is unpacked as signed halves, like other screen coordinates.
  DWORD pos = ::GetMessagePos();
  pState->m_lastSentMsg.time = static_cast<DWORD>(::GetMessageTime());
  pState->m_lastSentMsg.pt = CPoint(static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos)));
  return &pState->m_lastSentMsg;
}

// TRUE means handled, with the result in pResult; FALSE sends WindowProc on to the default.
// Commands and notifications leave early, because they are matched by id and code and not by
// message number alone.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT lResult = 0;
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    lResult = 1;
    if (pResult != nullptr) *pResult = lResult;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    // A header without a sending window can't be reflected or given a control id, so it counts as
    // unhandled.
    if (pNMHDR == nullptr || pNMHDR->hwndFrom == nullptr || !OnNotify(wParam, lParam, &lResult)) return FALSE;
    if (pResult != nullptr) *pResult = lResult;
    return TRUE;
  }

  // The control-colour messages share one entry (WM_CTLCOLOR + type).
  UINT nLookup = message;
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) nLookup = WM_CTLCOLOR;

  const AFX_MSGMAP_ENTRY* lpEntry = nullptr;
  // Goes from the most derived class towards the base and stops at the first match, which is how a
  // subclass's entry overrides this class's.
  for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != nullptr && lpEntry == nullptr;
       pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr) {
    if (message < 0xC000)
      lpEntry = FindMessageEntry(pMap->lpEntries, nLookup, 0, 0);
    else
      lpEntry = FindRegistered(pMap->lpEntries, message);
  }
  if (lpEntry == nullptr) return FALSE;
  AFX_PMSG pfn = lpEntry->pfn;

  // The nSig of a registered entry is an address, so it can't drive the switch; these handlers
  // share one form taking wParam and lParam.
  UINT_PTR nSig = message >= 0xC000 ? static_cast<UINT_PTR>(AfxSig_lwl) : lpEntry->nSig;
  // Each case unpacks wParam and lParam into the arguments its handler type expects. Handlers
  // without a return value leave lResult at 0 unless the case sets it.
  switch (nSig) {
    case AfxSig_vv:
      (this->*As<void (CWnd::*)()>(pfn))();
      break;
    case AfxSig_bv:
      lResult = (this->*As<BOOL (CWnd::*)()>(pfn))();
      break;
    case AfxSig_uv:
      lResult = (this->*As<UINT (CWnd::*)()>(pfn))();
      break;
    case AfxSig_lwl:
      lResult = (this->*As<LRESULT (CWnd::*)(WPARAM, LPARAM)>(pfn))(wParam, lParam);
      break;
    case AfxSig_is:
      lResult = (this->*As<int (CWnd::*)(LPCREATESTRUCT)>(pfn))(reinterpret_cast<LPCREATESTRUCT>(lParam));
      break;
    case AfxSig_bD:
      lResult = (this->*As<BOOL (CWnd::*)(CDC*)>(pfn))(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
      break;
    // The two halves of lParam are signed, so a value of 0xFFF6000A arrives as 10 and -10.
    case AfxSig_vwii:
      (this->*As<void (CWnd::*)(UINT, int, int)>(pfn))(static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)),
                                                         static_cast<short>(HIWORD(lParam)));
      break;
    case AfxSig_vii:
      (this->*As<void (CWnd::*)(int, int)>(pfn))(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      break;
    case AfxSig_vwp:
      (this->*As<void (CWnd::*)(UINT, CPoint)>(pfn))(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    // The wheel distance sits in the high half of wParam and is signed: 0xFF88 means -120, a turn
    // towards the user. The low half carries the key flags.
    case AfxSig_bwsp:
      lResult = (this->*As<BOOL (CWnd::*)(UINT, short, CPoint)>(pfn))(
          LOWORD(wParam), static_cast<short>(HIWORD(wParam)), PointOf(lParam));
      break;
    case AfxSig_vW:
      (this->*As<void (CWnd::*)(CWnd*)>(pfn))(CWnd::FromHandle(reinterpret_cast<HWND>(
          message == WM_CAPTURECHANGED || message == WM_PALETTECHANGED ? static_cast<WPARAM>(lParam) : wParam)));
      break;
    case AfxSig_vWp:
      (this->*As<void (CWnd::*)(CWnd*, CPoint)>(pfn))(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), PointOf(lParam));
      break;
    case AfxSig_bWww:
      lResult = (this->*As<BOOL (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(
          CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
      break;
    case AfxSig_iWww:
      lResult = (this->*As<int (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(
          CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
      break;
    case AfxSig_vw_p:
      (this->*As<void (CWnd::*)(UINT_PTR)>(pfn))(static_cast<UINT_PTR>(wParam));
      break;
    case AfxSig_vwl:
      (this->*As<void (CWnd::*)(UINT, LPARAM)>(pfn))(static_cast<UINT>(wParam), lParam);
      break;
    case AfxSig_vwww:
      (this->*As<void (CWnd::*)(UINT, UINT, UINT)>(pfn))(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      break;
    case AfxSig_vbh:
      (this->*As<void (CWnd::*)(BOOL, DWORD)>(pfn))(static_cast<BOOL>(wParam), static_cast<DWORD>(lParam));
      break;
    // wParam holds two values here: the low half is the state, the high half the flag, while the
    // window comes in lParam.
    case AfxSig_vwWb:
      (this->*As<void (CWnd::*)(UINT, CWnd*, BOOL)>(pfn))(
          LOWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), static_cast<BOOL>(HIWORD(wParam)));
      break;
    case AfxSig_vbw:
      (this->*As<void (CWnd::*)(BOOL, UINT)>(pfn))(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
      break;
    case AfxSig_vws:
      (this->*As<void (CWnd::*)(UINT, LPCTSTR)>(pfn))(static_cast<UINT>(wParam), reinterpret_cast<LPCTSTR>(lParam));
      break;
    case AfxSig_vPOS:
      (this->*As<void (CWnd::*)(WINDOWPOS*)>(pfn))(reinterpret_cast<WINDOWPOS*>(lParam));
      break;
    case AfxSig_vMMI:
      (this->*As<void (CWnd::*)(MINMAXINFO*)>(pfn))(reinterpret_cast<MINMAXINFO*>(lParam));
      break;
    case AfxSig_vbNCCALC:
      (this->*As<void (CWnd::*)(BOOL, NCCALCSIZE_PARAMS*)>(pfn))(static_cast<BOOL>(wParam),
                                                                  reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
      break;
    case AfxSig_lp:
      lResult = (this->*As<LRESULT (CWnd::*)(CPoint)>(pfn))(PointOf(lParam));
      break;
    case AfxSig_bb:
      lResult = (this->*As<BOOL (CWnd::*)(BOOL)>(pfn))(static_cast<BOOL>(wParam));
      break;
    case AfxSig_vHELPINFO:
      lResult = (this->*As<BOOL (CWnd::*)(HELPINFO*)>(pfn))(reinterpret_cast<HELPINFO*>(lParam));
      break;
    // Turns the message back into a control type by its distance from the first one:
    // WM_CTLCOLOREDIT gives 1 and WM_CTLCOLORSTATIC gives 6.
    case AfxSig_hDWw: {
      HBRUSH hbr = (this->*As<HBRUSH (CWnd::*)(CDC*, CWnd*, UINT)>(pfn))(
          CDC::FromHandle(reinterpret_cast<HDC>(wParam)), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)),
          message - WM_CTLCOLORMSGBOX);
      lResult = reinterpret_cast<LRESULT>(hbr);
      break;
    }
    case AfxSig_hDw: {
      // Reflected control colour: lParam carries the original message.
      const MSG* pOrig = reinterpret_cast<const MSG*>(lParam);
      HBRUSH hbr = (this->*As<HBRUSH (CWnd::*)(CDC*, UINT)>(pfn))(
          CDC::FromHandle(reinterpret_cast<HDC>(pOrig->wParam)), pOrig->message - WM_CTLCOLORMSGBOX);
      // The FALSE travels back through ReflectLastMsg to the parent's OnCtlColor, which then asks
      // for the default brush.
      if (hbr == nullptr) return FALSE;  // not coloured here: the parent decides
      lResult = reinterpret_cast<LRESULT>(hbr);
      break;
    }
    // Owner-draw handlers return nothing, but Windows expects TRUE for a processed WM_DRAWITEM, so
    // the case supplies it. The measuring and reflected cases below do the same.
    case AfxSig_vOWNER:
      (this->*As<void (CWnd::*)(int, LPDRAWITEMSTRUCT)>(pfn))(static_cast<int>(wParam),
                                                                reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_vMEASURE:
      (this->*As<void (CWnd::*)(int, LPMEASUREITEMSTRUCT)>(pfn))(static_cast<int>(wParam),
                                                                   reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_vDRAWREFLECT:
      (this->*As<void (CWnd::*)(LPDRAWITEMSTRUCT)>(pfn))(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_vMEASUREREFLECT:
      (this->*As<void (CWnd::*)(LPMEASUREITEMSTRUCT)>(pfn))(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      lResult = TRUE;
      break;
    // An entry with an unknown signature can't be called, so the message is treated as unhandled.
    default:
      return FALSE;
  }
  if (pResult != nullptr) *pResult = lResult;
  return TRUE;
}

// ---------------------------------------------------------------------------
// Commands and notifications.

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A null control handle marks a menu or accelerator command; otherwise the high half of wParam
  // is the control's notification code.
  UINT nID = LOWORD(wParam);
  HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
  int nCode = HIWORD(wParam);
  if (hWndCtrl == nullptr) {
    // A menu or accelerator command: a disabled command is swallowed.
    if (nID == 0) return FALSE;
    CCmdUI state;
    state.m_nID = nID;
    // A probe for the enabled state. The empty overrides let an update handler run its usual calls
    // without changing a menu or control, while Enable just records the answer.
    struct TestCmdUI : CCmdUI {
      BOOL m_bEnabled = TRUE;
      void Enable(BOOL bOn) override { m_bEnabled = bOn; m_bEnableChanged = TRUE; }
      void SetCheck(int) override {}
      void SetRadio(BOOL) override {}
      void SetText(LPCTSTR) override {}
    } test;
    test.m_nID = nID;
    // Without an update handler m_bEnabled keeps its initial TRUE, so the command goes ahead.
    OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &test, nullptr);
    if (!test.m_bEnabled) return TRUE;
    // The high half is 0 for a menu and 1 for an accelerator, so it is replaced by one code that
    // serves both.
    nCode = CN_COMMAND;
  } else {
    // While the thread state names this window as locked out, its controls' notifications are
    // dropped but reported as handled.
    if (AfxGetThreadState()->m_hLockoutNotifyWindow == m_hWnd) return TRUE;
    // The control's own object sees its notification first.
    if (ReflectLastMsg(hWndCtrl)) return TRUE;
    // Tested after reflection, so a control without an id can still handle its own notification.
    if (nID == 0) return FALSE;
  }
  // FALSE means that no handler was found, and the command then reaches the default procedure.
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
  NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
  HWND hWndCtrl = pNMHDR->hwndFrom;
  // The id is taken from the sending window itself; the one in the header serves when the window
  // reports 0.
  UINT nID = static_cast<UINT>(::GetDlgCtrlID(hWndCtrl));
  if (nID == 0) nID = static_cast<UINT>(pNMHDR->idFrom);
  int nCode = static_cast<int>(pNMHDR->code);
  if (AfxGetThreadState()->m_hLockoutNotifyWindow == m_hWnd) return TRUE;
  if (ReflectLastMsg(hWndCtrl, pResult)) return TRUE;
  // Carries both the header and the place for the result, so a handler reached through the single
  // pExtra pointer can set the value returned to the control.
  AFX_NOTIFY notify;
  notify.pResult = pResult;
  notify.pNMHDR = pNMHDR;
  // The code fills the low half and the message the high half, which keeps notifications apart
  // from plain commands with the same number. NM_CLICK, which is -2, gives 0x004EFFFE.
  return OnCmdMsg(nID, MAKELONG(nCode, WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Needs a permanent object, since that is where a control's own handlers live. FALSE tells the
// parent to carry on with the message itself.
BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
  CWnd* pWnd = CWnd::FromHandlePermanent(hWndChild);
  if (pWnd == nullptr) return FALSE;
  return pWnd->SendChildNotifyLastMsg(pResult);
}

// Takes the message from the thread state, not from arguments, so it has to run while the parent
// is still handling that message.
BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult) {
  const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
  return OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_COMMAND: {
      int nCode = HIWORD(wParam);
      // Reflected entries are looked up under id 0, and the added WM_REFLECT_BASE keeps them apart
      // from the parent's entries. The explicit CWnd:: keeps a control's own command routing out
      // of the search.
      if (CWnd::OnCmdMsg(0, MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr)) {
        if (pResult != nullptr) *pResult = 1;
        return TRUE;
      }
      return FALSE;
    }
    case WM_NOTIFY: {
      NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
      // Unlike the command case, this one sets no result itself: a handler writes it through
      // notify.pResult.
      int nCode = static_cast<int>(pNMHDR->code);
      AFX_NOTIFY notify;
      notify.pResult = pResult;
      notify.pNMHDR = pNMHDR;
      return CWnd::OnCmdMsg(0, MAKELONG(nCode, WM_REFLECT_BASE + WM_NOTIFY), &notify, nullptr);
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      // The seven colour messages share one reflected entry, so the original is packed up to keep
      // its number and device context. The structure lives on the stack, which is enough because
      // the call finishes before this function returns.
      MSG orig = {};
      orig.hwnd = m_hWnd;
      orig.message = message;
      orig.wParam = wParam;
      orig.lParam = lParam;
      return CWnd::OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&orig), pResult);
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
      // These keep their parameters and just move up by WM_REFLECT_BASE, so a control can tell its
      // own reflected WM_HSCROLL from one sent to it as a parent.
      return CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    default:
      return FALSE;
  }
}

// ---------------------------------------------------------------------------
// Handlers of CWnd's own map: reflect owner-draw and colour messages.

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDIS) {
  // A menu has no window to reflect to. For menu items hwndItem holds the menu handle, which is
  // looked up among the thread's permanent menus.
  if (lpDIS->CtlType == ODT_MENU) {
    CMenu* pMenu = orvo_afx::ThreadData().menus.LookupPermanent(reinterpret_cast<HMENU>(lpDIS->hwndItem));
    if (pMenu != nullptr) {
      pMenu->DrawItem(lpDIS);
      return;
    }
  } else if (ReflectLastMsg(lpDIS->hwndItem)) {
    return;
  }
  // Reached when neither a menu object nor the control has taken the drawing.
  Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMIS) {
  // The measuring structure carries no window handle, just a control id. Menu items skip the
  // search and go to the default.
  if (lpMIS->CtlType != ODT_MENU) {
    // The control may still be inside its own creation: find it by id.
    HWND hWndChild = ::GetDlgItem(m_hWnd, static_cast<int>(lpMIS->CtlID));
    if (hWndChild != nullptr && ReflectLastMsg(hWndChild)) return;
  }
  Default();
}

// A brush returned by the control's own handler is used as it is. When the control declines, the
// default procedure sets the colours and supplies the brush.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT) {
  LRESULT lResult = 0;
  if (pWnd != nullptr && ReflectLastMsg(pWnd->m_hWnd, &lResult)) return reinterpret_cast<HBRUSH>(lResult);
  return reinterpret_cast<HBRUSH>(Default());
}

LRESULT CWnd::OnOwnerDrawReflect(WPARAM wParam, LPARAM lParam) {
  // WM_COMPAREITEM and WM_DELETEITEM name their control in the structure.
  HWND hWndItem = nullptr;
  // The handler is not told which message it serves, so the number is read from the thread state;
  // the two structures must not be confused when reading the handle.
  const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
  if (msg.message == WM_COMPAREITEM) hWndItem = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam)->hwndItem;
  if (msg.message == WM_DELETEITEM) hWndItem = reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->hwndItem;
  (void)wParam;
  // The control's answer is passed back, which matters for WM_COMPAREITEM, where the result gives
  // the sort order.
  LRESULT lResult = 0;
  if (hWndItem != nullptr && ReflectLastMsg(hWndItem, &lResult)) return lResult;
  return Default();
}

LRESULT CWnd::OnScrollReflect(WPARAM, LPARAM lParam) {
  LRESULT lResult = 0;
  // A zero lParam means the window's own scroll bar, so there is no control to reflect to.
  if (lParam != 0 && ReflectLastMsg(reinterpret_cast<HWND>(lParam), &lResult)) return lResult;
  return Default();
}

LRESULT CWnd::OnParentNotifyReflect(WPARAM wParam, LPARAM lParam) {
  UINT nEvent = LOWORD(wParam);
  // Just these two events carry a child's handle in lParam; for mouse clicks it holds coordinates,
  // which must not be taken for a window.
  if (nEvent == WM_CREATE || nEvent == WM_DESTROY) {
    LRESULT lResult = 0;
    if (ReflectLastMsg(reinterpret_cast<HWND>(lParam), &lResult)) return lResult;
  }
  return Default();
}

// ---------------------------------------------------------------------------
// Default handlers: the message goes on to the window's own procedure.

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
// Where the default procedure is the system's, this destroys the window, so an override that
// leaves out the base call keeps it open.
void CWnd::OnClose() { Default(); }
// An override must validate the window in some way, usually by painting with BeginPaint, or
// WM_PAINT keeps coming back.
void CWnd::OnPaint() { Default(); }
// The default procedure's answer is narrowed to BOOL here, and OnWndMsg widens it again for the
// sender.
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnNcPaint() { Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
// The system default offers the choice to the parent first and then falls back to the class
// cursor, so the result tells whether a cursor has been set.
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnMouseHover(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
// Under the system default an unused wheel turn moves up to the parent, which lets a container
// scroll when the control does not.
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnNcMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
// The system default passes the request to the parent, so a menu for a whole dialog can be shown
// from one handler there.
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
// Moving, sizing and closing from the system menu happen in the default procedure; an override
// that omits the base call for a command switches it off.
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
// Windows sends these notices to top-level windows only; a top-level
// window passes them on to every descendant with a window object, so that
// the controls and bars inside it hear them too.
void CWnd::OnSysColorChange() {
  // Children that receive the notice run this same handler, and the WS_CHILD test stops them from
  // spreading it again to windows the deep walk already covers.
  if (!(GetStyle() & WS_CHILD)) SendMessageToDescendants(WM_SYSCOLORCHANGE, 0, 0, TRUE, TRUE);
  Default();
}

void CWnd::OnSettingChange(UINT uFlags, LPCTSTR lpszSection) {
  // The section name is handed on as the received pointer, which works because descendants are
  // called before this handler returns.
  if (!(GetStyle() & WS_CHILD))
    SendMessageToDescendants(WM_SETTINGCHANGE, uFlags, reinterpret_cast<LPARAM>(lpszSection), TRUE, TRUE);
  Default();
}

void CWnd::OnDisplayChange(UINT nBitsPerPixel, int cx, int cy) {
  // Width and height are packed again as the original message had them: 1920 by 1080 becomes
  // 0x04380780, with the width in the low half.
  if (!(GetStyle() & WS_CHILD))
    SendMessageToDescendants(WM_DISPLAYCHANGE, nBitsPerPixel, MAKELPARAM(cx, cy), TRUE, TRUE);
  Default();
}
// The system default sends WM_SIZE and WM_MOVE from here, so an override without the base call
// also silences OnSize and OnMove.
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
// The system default asks the parent before deciding, so the result may be the parent's choice of
// whether to activate the window.
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
BOOL CWnd::OnQueryNewPalette() { return static_cast<BOOL>(Default()); }
void CWnd::OnPaletteChanged(CWnd*) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
// Alt key combinations such as Alt+F4 are turned into system commands by the default procedure, so
// an override should pass on the keys it does not use.
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
// The system default passes the help request to the parent, so a dialog can answer for its
// controls.
BOOL CWnd::OnHelpInfo(HELPINFO*) { return static_cast<BOOL>(Default()); }
