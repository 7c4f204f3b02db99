// The resizable themed dialog: a chain of layers over the resource dialog.
//   CExtADLG    nothing of its own
//   CExtWS      size gripper, themed system menu (watched by a timer),
//               placement kept in the application profile, themed
//               background and control colours
//   CExtWA      anchoring of children and the minimum size (ExtWA.h)
//   CExtResizableDialog  idle command-UI updates of embedded bars, keys
//               offered to bars, OK and Cancel ignored inside other windows
//
// Classes in this file: CExtWSGripper, ExtWindowState, CExtADLG, CExtWS,
// CExtResizableDialog. Functions: PreTranslateChildBars,
// UpdateChildBarsCmdUI, SetChildBarIdleUpdate, ExtDialogFaceBrush.
#ifndef ORVO_GUI_EXTRESIZABLEDIALOG_H
#define ORVO_GUI_EXTRESIZABLEDIALOG_H

#ifndef _WIN32
#error "ExtResizableDialog.h is for the Windows builds"
#endif

#include "ExtResDlg.h"
#include "ExtWA.h"

class CExtPaintManager;

// The size gripper in a dialog's bottom-right corner.
class CExtWSGripper : public CWnd {
 public:
  virtual CExtPaintManager* GetGripperPaintManager() const;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The gripper's face into a DC: the dialog background, then the dots
  // unless the dialog is maximized.
  static void PaintGripper(CDC& dc, const RECT& rcClient, CWnd* pGripper, bool bParentMaximized,
                           CExtPaintManager* pPM);
};

// What the window-state layer does, for every instance of its template.
class ExtWindowState {
 public:
  // Window-state flags.
  enum : BYTE { kPlacementEnabled = 0x02, kSystemMenuOpen = 0x04, kGripperShown = 0x08 };
  typedef LRESULT (*LowerProc)(void* pArg, UINT message, WPARAM wParam, LPARAM lParam);

  static void SetGripperVisible(CWnd* pDlg, CExtWSGripper& gripper, BYTE& nFlags, bool bShow);
  static void EnsureGripper(CWnd* pDlg, CExtWSGripper& gripper, BYTE nFlags);
  static void StorePlacement(CWnd* pDlg, LPCTSTR lpszSection, LPCTSTR lpszEntry);
  static void LoadPlacement(CWnd* pDlg, LPCTSTR lpszSection, LPCTSTR lpszEntry, bool bForceHide);
  static bool ShowThemedSystemMenu(CWnd* pDlg, BYTE& nFlags, UINT nTimerId, const POINT* pPoint, bool bByKeyboard);

  // Message steps; each runs the lower layers (pfnLower) where the layer does.
  static void OnWindowPosChanged(CWnd* pDlg, CExtWSGripper& gripper, const WINDOWPOS* pPos);
  static LRESULT OnPaint(CWnd* pDlg, LowerProc pfnLower, void* pArg);
  static LRESULT OnEraseBkgnd(CWnd* pDlg, HDC hDC, LowerProc pfnLower, void* pArg);
  static LRESULT OnCtlColor(CWnd* pDlg, UINT message, WPARAM wParam, LPARAM lParam, LRESULT lDefault);
  // Alt+Space: whether the key is handled, and whether the menu should open.
  static bool IsAltSpace(const MSG* pMsg);
  static bool ShouldOpenByKeyboard(CWnd* pDlg);
  // The entry of the object's own message map (not its bases) for a window
  // message, when it has the expected signature.
  static const AFX_MSGMAP_ENTRY* FindOwnEntry(CWnd* pWnd, UINT nMessage, UINT_PTR nSig);
};

// The dialog face brush shared by every dialog: the paint manager's
// kExtClr3dFaceOut, made again when that colour changes.
HBRUSH ExtDialogFaceBrush(CWnd* pDlg);

// The control bars among the window's children: a key or mouse message
// offered to each, and the idle command-UI update of each.
bool PreTranslateChildBars(CWnd* pWnd, MSG* pMsg);
void UpdateChildBarsCmdUI(CWnd* pWnd, bool bDisableIfNoHandler);
// The idle update of one child bar as a layer above updates its own bars
// (the docking layer installs it for the library's bars, which guard the
// update against re-entry and skip it once they are going away); it
// answers true for a bar it took. Every other bar gets the framework's
// WM_IDLEUPDATECMDUI. Null: none installed.
typedef bool (*ChildBarIdleUpdate)(CWnd* pBar, bool bDisableIfNoHandler);
void SetChildBarIdleUpdate(ChildBarIdleUpdate pfnUpdate);

template <class TBase>
class CExtADLG : public TBase {
 public:
  using TBase::TBase;
};

template <class TBase, UINT t_nTimerId = 301>
class CExtWS : public TBase {
 public:
  using TBase::TBase;

  virtual void SetGripperVisible(bool bShow) {
    ExtWindowState::SetGripperVisible(this, m_wndGripper, m_nWsFlags, bShow);
  }
  virtual void StorePlacement() { ExtWindowState::StorePlacement(this, m_strSection, m_strEntry); }
  virtual void LoadPlacement(bool bForceHide) {
    ExtWindowState::LoadPlacement(this, m_strSection, m_strEntry, bForceHide);
  }
  virtual void EnablePlacementMemory(LPCTSTR lpszSection, LPCTSTR lpszEntry, bool bForceHide = false) {
    m_strSection = lpszSection != nullptr ? lpszSection : "";
    m_strEntry = lpszEntry != nullptr ? lpszEntry : "";
    m_nWsFlags |= ExtWindowState::kPlacementEnabled;
    if (this->GetSafeHwnd() != NULL) LoadPlacement(bForceHide);
  }
  virtual bool ShowThemedSystemMenu(const POINT* pPoint = NULL, bool bByKeyboard = false) {
    return ExtWindowState::ShowThemedSystemMenu(this, m_nWsFlags, t_nTimerId, pPoint, bByKeyboard);
  }
  virtual void EnsureGripper() { ExtWindowState::EnsureGripper(this, m_wndGripper, m_nWsFlags); }

  bool IsSystemMenuOpen() const { return (m_nWsFlags & ExtWindowState::kSystemMenuOpen) != 0; }
  CExtWSGripper& GetGripper() { return m_wndGripper; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_CREATE:
      case WM_INITDIALOG: {
        const LRESULT lResult = TBase::WindowProc(message, wParam, lParam);
        EnsureGripper();
        return lResult;
      }
      case WM_WINDOWPOSCHANGED: {
        const LRESULT lResult = TBase::WindowProc(message, wParam, lParam);
        ExtWindowState::OnWindowPosChanged(this, m_wndGripper, reinterpret_cast<const WINDOWPOS*>(lParam));
        return lResult;
      }
      case WM_PAINT:
        return ExtWindowState::OnPaint(this, &CExtWS::Lower, this);
      case WM_ERASEBKGND:
        return ExtWindowState::OnEraseBkgnd(this, reinterpret_cast<HDC>(wParam), &CExtWS::Lower, this);
      case WM_CTLCOLORMSGBOX:
      case WM_CTLCOLOREDIT:
      case WM_CTLCOLORLISTBOX:
      case WM_CTLCOLORBTN:
      case WM_CTLCOLORDLG:
      case WM_CTLCOLORSCROLLBAR:
      case WM_CTLCOLORSTATIC:
        return ExtWindowState::OnCtlColor(this, message, wParam, lParam,
                                          TBase::WindowProc(message, wParam, lParam));
      case WM_TIMER:
        if (wParam != t_nTimerId) break;
        if (!IsMenuTrackingNow()) {
          m_nWsFlags &= static_cast<BYTE>(~ExtWindowState::kSystemMenuOpen);
          this->KillTimer(t_nTimerId);
        }
        return 0;
      case WM_DESTROY:
        if ((m_nWsFlags & ExtWindowState::kPlacementEnabled) != 0) StorePlacement();
        break;
      case WM_NCLBUTTONUP:
      case WM_NCRBUTTONUP:
      case WM_NCLBUTTONDOWN:
      case WM_NCRBUTTONDOWN:
        if (wParam == HTSYSMENU) {
          if (message == WM_NCLBUTTONUP || message == WM_NCRBUTTONUP) ShowThemedSystemMenu(NULL, false);
          return 0;
        }
        if (wParam == HTCAPTION && (message == WM_NCRBUTTONUP || message == WM_NCRBUTTONDOWN)) {
          POINT pt;
          if (::GetCursorPos(&pt)) ShowThemedSystemMenu(&pt, false);
          return 0;
        }
        break;
    }
    return TBase::WindowProc(message, wParam, lParam);
  }

  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (ExtWindowState::IsAltSpace(pMsg) && pMsg->hwnd != NULL && ::IsWindow(this->GetSafeHwnd())) {
      const bool bPopup = (this->GetStyle() & WS_POPUP) != 0;
      if (pMsg->message != WM_SYSKEYUP && ExtWindowState::ShouldOpenByKeyboard(this))
        ShowThemedSystemMenu(NULL, true);
      if (bPopup) return TRUE;
    }
    return TBase::PreTranslateMessage(pMsg);
  }

  void PostNcDestroy() override { TBase::PostNcDestroy(); }

  CString m_strSection, m_strEntry;
  BYTE m_nWsFlags = 0;

 protected:
  CExtWSGripper m_wndGripper;

 private:
  static LRESULT Lower(void* pThis, UINT message, WPARAM wParam, LPARAM lParam) {
    return static_cast<CExtWS*>(pThis)->TBase::WindowProc(message, wParam, lParam);
  }
  static bool IsMenuTrackingNow();
};

bool ExtIsMenuTracking();

template <class TBase, UINT t_nTimerId>
bool CExtWS<TBase, t_nTimerId>::IsMenuTrackingNow() {
  return ExtIsMenuTracking();
}

class CExtResizableDialog : public CExtWA<CExtWS<CExtADLG<CExtResDlg>, 301>> {
  DECLARE_DYNCREATE(CExtResizableDialog)

 public:
  // Flags of this layer.
  enum : BYTE { kIdleUpdates = 0x01, kIdleUpdateRunning = 0x02 };

  CExtResizableDialog();
  explicit CExtResizableDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
  explicit CExtResizableDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);

  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override;
  void OnCancel() override;

  BYTE m_nRdFlags = 0;

 protected:
  DECLARE_MESSAGE_MAP()
};

#endif  // ORVO_GUI_EXTRESIZABLEDIALOG_H
