// Run-time control bars: a resizable bar that an application makes at run
// time (by its run-time class) and that the user moves between three
// states from its state menu: floating only, dockable, or shown as a
// document window of the frame. A frame that hosts such bars holds a bar
// site, which the bar finds through a registered message: the site says
// which document windows it makes (its document mode) and whether the user
// may change states and hide bars, and it makes the document frames. The
// bar keeps its state across sessions in a record of four 32-bit values
// (state, hidden flag, document menu id, document option).
//
// Stored records come from files: a state outside 0-2 reads as dockable,
// and a short or damaged record is refused before the bar or any window
// changes (SerializeState catches the archive's exception; Serialize
// itself throws it as MFC's objects do).
//
// The document frames are the site's (CExtDynamicMDIChildWnd is only the
// type the bar recognises them by); nothing in the program makes a site or
// a run-time bar.
//
// Classes in this file: CExtDynamicBarSite, CExtDynamicMDIChildWnd,
// CExtDynamicControlBar.
#ifndef ORVO_GUI_EXTDYNAMICCONTROLBAR_H
#define ORVO_GUI_EXTDYNAMICCONTROLBAR_H

#ifndef _WIN32
#error "ExtDynamicControlBar.h is for the Windows builds"
#endif

#include "DynamicBarRules.h"
#include "ExtBarNcAreaButton.h"
#include "ExtCmdIcon.h"
#include "ExtControlBar.h"
#include "afxwin.h"

class CExtDynamicControlBar;
class CExtPopupMenuWnd;

// A document frame made by a site for a bar in document state. While it
// is the active document the MDI frame shows the document's menu (the
// bar's document resource) and takes the document's keys; both belong to
// this frame alone.
//
// The frame may outlive its bar (an application deletes the bar while it
// is a document): GetBar answers the bar only while the bar's window that
// the frame was made for lives, so the frame and the site's frames derived
// from it never read a deleted bar.
class CExtDynamicMDIChildWnd : public CMDIChildWnd {
  DECLARE_DYNAMIC(CExtDynamicMDIChildWnd)

 public:
  explicit CExtDynamicMDIChildWnd(CExtDynamicControlBar* pBar = nullptr);
  ~CExtDynamicMDIChildWnd() override;
  // The bar, or null once its window is gone (the bar deleted or destroyed;
  // a bar that had no window when the frame was made counts as gone).
  CExtDynamicControlBar* GetBar() const;
  CExtCmdIcon m_icon;

  // Gives the frame the document's menu (its shared menu) and key table;
  // the frame destroys both when it goes. Null: none.
  void SetDocumentHandles(HMENU hMenu, HACCEL hAccel);
  HACCEL GetDocumentAccelerators() const { return m_hDocAccel; }
  // The document's keys become commands of the MDI frame.
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  // A document without a menu of its own activated after this one shows
  // the frame's own menu again, not this document's.
  void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd) override;

 private:
  // The address is only compared, never followed, once the window is gone.
  CExtDynamicControlBar* m_pBar;
  HWND m_hWndBar;
  HMENU m_hDocMenu = NULL;
  HACCEL m_hDocAccel = NULL;
};

class CExtDynamicBarSite {
 public:
  // Sent with wParam = the address of a CExtDynamicBarSite* that starts
  // null; the frame that holds a site stores its address there.
  static const UINT& g_nMsgFindDynamicBarSite;

  virtual ~CExtDynamicBarSite() = default;

  // The document mode: 0 none (no state menu), 1 MDI documents, 2 and 3
  // tabbed documents; 4 = not settled yet (QueryDocMode settles it).
  virtual int GetDocMode();
  virtual int QueryDocMode() { return m_nDocMode == 4 ? 0 : m_nDocMode; }
  virtual bool AllowsStateChanges() const { return true; }
  virtual bool AllowsHiding() const { return true; }
  // A document frame for the bar (its window not made yet), or null.
  virtual CExtDynamicMDIChildWnd* CreateDocumentFrame(CExtDynamicControlBar* pBar);
  virtual void OnBarDestroyed(CExtDynamicControlBar* pBar);

  HWND GetMdiClientWindow();
  // The MDI client's active child: its window, whether it is maximised and
  // its framework object (a hidden child the framework marks inactive
  // counts as none).
  HWND GetActiveChildFrame(bool* pbMaximised = nullptr, CMDIChildWnd** ppFrame = nullptr);
  // For the frame's window procedure: answers the look-up message; true
  // when it was that message.
  bool AnswerFindMessage(UINT nMessage, WPARAM wParam);

  int m_nDocMode = 0;
  HWND m_hWndMdiClient = NULL;
};

class CExtDynamicControlBar : public CExtControlBar, public ExtDynamicBarState {
  DECLARE_DYNCREATE(CExtDynamicControlBar)

 public:
  CExtDynamicControlBar();
  ~CExtDynamicControlBar() override;

  CExtDynamicBarSite* FindSite();
  CString m_strCaption;
  CExtCmdIcon m_icon;
  // The menu the MDI frame shows while the bar's document frame is active
  // (0: the frame's own shared menu); with the option set, the key table of
  // the same id is the document's keys.
  UINT m_nDocResourceId = 0;
  UINT m_nDocOption = 0;

  // ExtDynamicBarState -----------------------------------------------------------------
  int GetBarState(bool* pbVisible = nullptr) const override;
  bool SetBarState(int nState, bool bShow) override;
  bool PopulateStateMenu(CExtPopupMenuWnd* pPopup, CWnd* pCmdWnd) override;

  // Own operations ---------------------------------------------------------------------
  virtual bool IsReservedDynamicQuery() const { return false; }
  virtual CExtDynamicMDIChildWnd* CreateDocumentFrame();
  virtual void ShowAsDocument(bool bShow = true);
  virtual void LeaveDocumentMode();
  virtual HWND GetChildWindow();
  virtual bool InsertIntoPopup(CExtPopupMenuWnd* pPopup, int nPos);
  // The stored record; throws CArchiveException* for a short record.
  void Serialize(CArchive& ar) override;
  // The same without the exception: false (and nothing changed) when the
  // record could not be read or written.
  bool SerializeState(CArchive& ar);

  // Overrides --------------------------------------------------------------------------
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
  void OnDynamicBarNotify(bool bFlag) override;
  void OnDragMove(const POINT& ptScreen, bool bCtrl) override;
  bool AcceptsInnerMarkersWith(CExtControlBar* pOtherBar) const override;
  bool IsDockableWith(CExtControlBar* pBar) const override;
  void GetBarCaption(CString& strCaption) const override;
  void CreateCaptionButtons() override;

 protected:
  // A new look: the icon's images made for the old one go first.
  void OnPaintManagerChanged(bool bNewManager) override;

 private:
  // The document's menu and keys for a new document frame, and the MDI
  // frame's menu switched to them.
  void SwitchToDocumentMenu(CMDIFrameWnd* pMdiFrame, CExtDynamicMDIChildWnd* pFrame);
  // The state menu's items: all of them in an empty menu; after the items
  // a menu already has, a separator and the state commands the receiver's
  // profile knows. The items carry their own state (the bar decides it,
  // not command handlers).
  bool AppendStateCommands(CExtPopupMenuWnd* pPopup, HWND hCmdWnd);
  bool MayDockWith(CExtControlBar* pOther) const;
  void UpdateHiddenBit();

  CExtDynamicBarSite* m_pSite = nullptr;
  BYTE m_nFlags = 0;
  DWORD m_nHidden = 0;
  int m_nState = dynbar::kDockable;
  HWND m_hWndChild = NULL;
  int m_nRequestedState = dynbar::kDockable;
  bool m_bRequestedVisible = true;
};

#endif  // ORVO_GUI_EXTDYNAMICCONTROLBAR_H
