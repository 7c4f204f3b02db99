// Command targets, message maps and command-UI updates.
//
// Classes in this file: CCmdTarget, CCmdUI, AFX_MSGMAP, AFX_MSGMAP_ENTRY,
// AFX_CMDHANDLERINFO, AFX_NOTIFY. Macros: DECLARE_MESSAGE_MAP,
// BEGIN_MESSAGE_MAP, END_MESSAGE_MAP (the entries are in afxmsg_.h).
//
// A map entry stores the handler as a pointer to a member of CCmdTarget of
// the one type AFX_PMSG, plus a signature number (nSig) that says how to call
// it; the entry macros convert each handler from its own type, so a handler
// with the wrong signature does not compile. Entries are searched in the
// class's own map first, then in its base maps.
#ifndef ORVO_AFXWIN_CMD_H
#define ORVO_AFXWIN_CMD_H

#ifndef _WIN32
#error "the window layer of the framework is for Windows builds"
#endif

#include "afx.h"

class CCmdTarget;
class CCmdUI;
class CWnd;
class CMenu;
struct CCreateContext;

#define AFX_MSG_CALL
#define afx_msg
typedef void (AFX_MSG_CALL CCmdTarget::*AFX_PMSG)();

// A handler of any signature as the one stored type, bit for bit (the map
// entry's signature number says how to call it back).
template <class F>
inline AFX_PMSG _AfxPmsg(F pfn) {
  static_assert(sizeof(F) == sizeof(AFX_PMSG), "handlers are members of single-inheritance classes");
  AFX_PMSG result;
  __builtin_memcpy(&result, &pfn, sizeof result);
  return result;
}

// The stored handler back as its own type.
template <class F>
inline F _AfxPmsgAs(AFX_PMSG pfn) {
  static_assert(sizeof(F) == sizeof(AFX_PMSG), "handlers are members of single-inheritance classes");
  F result;
  __builtin_memcpy(&result, &pfn, sizeof result);
  return result;
}

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;   // window message (0xC000 = registered, see nSig)
  UINT nCode;      // control code or WM_NOTIFY code
  UINT nID;        // control id (0 for window messages)
  UINT nLastID;    // last id of a range
  UINT_PTR nSig;   // signature; for registered messages the address of the message number
  AFX_PMSG pfn;    // handler
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (PASCAL* pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Filled by OnCmdMsg when the caller only asks who would handle a command.
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
  AFX_PMSG pmf;
};

// The extra data of a WM_NOTIFY routed through OnCmdMsg.
struct AFX_NOTIFY {
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

// OnCmdMsg codes (low word; the high word is the message, 0 = WM_COMMAND).
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))
#define CN_EVENT ((UINT)(-100))

#define DECLARE_MESSAGE_MAP() \
 protected: \
  static const AFX_MSGMAP* PASCAL GetThisMessageMap(); \
  const AFX_MSGMAP* GetMessageMap() const override;

// A class at the root of a map chain (CCmdTarget itself) declares the
// virtual without `override`.
#define DECLARE_ROOT_MESSAGE_MAP() \
 protected: \
  static const AFX_MSGMAP* PASCAL GetThisMessageMap(); \
  virtual const AFX_MSGMAP* GetMessageMap() const;

#define BEGIN_TEMPLATE_MESSAGE_MAP(theClass, type_name, baseClass) \
  template <typename type_name> \
  const AFX_MSGMAP* theClass<type_name>::GetMessageMap() const { return GetThisMessageMap(); } \
  template <typename type_name> \
  const AFX_MSGMAP* PASCAL theClass<type_name>::GetThisMessageMap() { \
    typedef theClass<type_name> ThisClass; \
    typedef baseClass TheBaseClass; \
    (void)sizeof(ThisClass*); \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap() { \
    typedef theClass ThisClass; \
    typedef baseClass TheBaseClass; \
    (void)sizeof(ThisClass*); \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP() \
  {0, 0, 0, 0, AfxSig_end, (AFX_PMSG)0}}; \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap; \
  }

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  CCmdTarget();
  ~CCmdTarget() override;

  // Routes a command (nCode = CN_COMMAND, CN_UPDATE_COMMAND_UI, or
  // MAKELONG(notify code, WM_NOTIFY) ...) through this object's map.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

  // Wait cursor while a long command runs (BeginWaitCursor/EndWaitCursor).
  void BeginWaitCursor();
  void EndWaitCursor();
  void RestoreWaitCursor();

  // The map lookup shared by commands and window messages: the first entry of
  // (nMessage, nCode, nID in [nID, nLastID]) in lpEntries.
  static const AFX_MSGMAP_ENTRY* PASCAL FindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg,
                                                         UINT nCode, UINT nID);

  static const AFX_MSGMAP* PASCAL GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;

 protected:
  // Calls one command handler according to its signature.
  static BOOL PASCAL DispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, AFX_PMSG pfn, void* pExtra,
                                    UINT_PTR nSig, AFX_CMDHANDLERINFO* pHandlerInfo);
};

// Update of one user-interface item (menu item, button, bar pane) for a
// command id: Enable/SetCheck/SetRadio/SetText say how it should look; the
// derived classes write into their kind of item.
class CCmdUI {
 public:
  CCmdUI();
  virtual ~CCmdUI() {}

  UINT m_nID;
  UINT m_nIndex;        // index of the item in its container
  CMenu* m_pMenu;       // not null when a menu item is updated
  CMenu* m_pSubMenu;    // not null when the item opens a popup
  CMenu* m_pParentMenu;
  CWnd* m_pOther;       // not null for a window (bar, button)
  BOOL m_bEnableChanged;
  BOOL m_bContinueRouting;
  UINT m_nIndexMax;

  virtual void Enable(BOOL bOn = TRUE);
  virtual void SetCheck(int nCheck = 1);  // 0 none, 1 checked, 2 indeterminate
  virtual void SetRadio(BOOL bOn = TRUE);
  virtual void SetText(LPCTSTR lpszText);

  void ContinueRouting();

  // Asks pTarget to update the item; with no handler and bDisableIfNoHndler
  // the item is disabled, unless a handler already enabled or disabled it.
  BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

// Signatures of map entries (how pfn is called).
enum AfxSig : UINT_PTR {
  AfxSig_end = 0,
  // commands and notifications
  AfxSigCmd_v,          // void ()
  AfxSigCmd_b,          // BOOL ()
  AfxSigCmd_RANGE,      // void (UINT id)
  AfxSigCmd_EX,         // BOOL (UINT id)
  AfxSigCmdUI,          // void (CCmdUI*)
  AfxSigCmdUI_RANGE,    // void (CCmdUI*, UINT id)
  AfxSigNotify_v,       // void (NMHDR*, LRESULT*)
  AfxSigNotify_b,       // BOOL (NMHDR*, LRESULT*)
  AfxSigNotify_RANGE,   // void (UINT id, NMHDR*, LRESULT*)
  AfxSigNotify_EX,      // BOOL (UINT id, NMHDR*, LRESULT*)
  // window messages
  AfxSig_vv,            // void ()
  AfxSig_bv,            // BOOL ()
  AfxSig_lwl,           // LRESULT (WPARAM, LPARAM)
  AfxSig_is,            // int (LPCREATESTRUCT)
  AfxSig_bD,            // BOOL (CDC*)
  AfxSig_vwii,          // void (UINT, int, int)
  AfxSig_vii,           // void (int, int)
  AfxSig_vwp,           // void (UINT, CPoint)
  AfxSig_bwsp,          // BOOL (UINT, short, CPoint)
  AfxSig_vW,            // void (CWnd*)
  AfxSig_vWp,           // void (CWnd*, CPoint)
  AfxSig_bWww,          // BOOL (CWnd*, UINT, UINT)
  AfxSig_iWww,          // int (CWnd*, UINT, UINT)
  AfxSig_vw_p,          // void (UINT_PTR)  (timer)
  AfxSig_vwl,           // void (UINT, LPARAM) (system command)
  AfxSig_vwww,          // void (UINT, UINT, UINT) (keys)
  AfxSig_vbh,           // void (BOOL, DWORD) (activate app)
  AfxSig_vwWb,          // void (UINT, CWnd*, BOOL) (activate)
  AfxSig_vbw,           // void (BOOL, UINT) (show window)
  AfxSig_vws,           // void (UINT, LPCTSTR) (setting change)
  AfxSig_vPOS,          // void (WINDOWPOS*)
  AfxSig_vMMI,          // void (MINMAXINFO*)
  AfxSig_vbNCCALC,      // void (BOOL, NCCALCSIZE_PARAMS*)
  AfxSig_lp,            // LRESULT (CPoint) (hit test)
  AfxSig_hDWw,          // HBRUSH (CDC*, CWnd*, UINT) (control colour)
  AfxSig_hDw,           // HBRUSH (CDC*, UINT) (reflected control colour)
  AfxSig_vOWNER,        // void (int, LPDRAWITEMSTRUCT)
  AfxSig_vMEASURE,      // void (int, LPMEASUREITEMSTRUCT)
  AfxSig_vDRAWREFLECT,  // void (LPDRAWITEMSTRUCT) (reflected)
  AfxSig_vMEASUREREFLECT, // void (LPMEASUREITEMSTRUCT) (reflected)
  AfxSig_bb,            // BOOL (BOOL) (query palette / NC activate)
  AfxSig_vbb,           // void (BOOL, BOOL)
  AfxSig_bw,            // ... reserved
  AfxSig_uv,            // UINT () (get dialog code)
  AfxSig_vwwW,          // void (UINT, UINT, CScrollBar*) (scroll)
  AfxSig_vwwx,          // void (UINT, UINT) (display change: depth, packed size)
  AfxSig_vHELPINFO,     // BOOL (HELPINFO*)
};

#endif  // ORVO_AFXWIN_CMD_H
