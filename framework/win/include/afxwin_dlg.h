// Dialogs and dialog data exchange.
//
// Classes in this file: CDialog, CDataExchange. Functions: DDX_Control,
// DDX_Text, DDX_Check, DDX_Radio, DDX_CBIndex, DDX_LBIndex, DDV_MaxChars,
// DDV_MinMaxInt.
//
// A dialog is created modeless from a template in the resources (Create) or
// in memory (CreateIndirect, with optional dialog-init data), or run modal
// (DoModal): PreModal finds and disables the owner, the dialog is created
// modeless and RunModalLoop pumps until EndDialog; then the owner is enabled
// and activated again, the window destroyed and PostModal runs.
#ifndef ORVO_AFXWIN_DLG_H
#define ORVO_AFXWIN_DLG_H

#include "afxwin_wnd.h"

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  CDialog();
  CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
  ~CDialog() override;

  // Modeless creation.
  virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = NULL);
  virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = NULL, void* lpDialogInit = NULL);
  virtual BOOL CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd = NULL);
  BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit, HINSTANCE hInst);
  BOOL CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst);

  // Modal run.
  BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = NULL, void* lpDialogInit = NULL);
  BOOL InitModalIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd = NULL);
  virtual INT_PTR DoModal();
  void EndDialog(int nResult);

  void MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }
  void NextDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
  void PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
  void GotoDlgCtrl(CWnd* pWndCtrl);
  void SetDefID(UINT nID) { ::SendMessage(m_hWnd, DM_SETDEFID, nID, 0); }
  DWORD GetDefID() const { return static_cast<DWORD>(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0)); }
  void SetHelpID(UINT nIDR) { m_nIDHelp = nIDR; }

  // Overridables.
  virtual BOOL OnInitDialog();
  virtual void OnSetFont(CFont* pFont);
  virtual void OnOK();
  virtual void OnCancel();
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL CheckAutoCenter();
  virtual void PreInitDialog();
  // The owner disabled for the modal run (the main window, or the top-level
  // parent of the given parent); null when there is none.
  HWND PreModal();
  virtual void PostModal();

  // Implementation fields, with MFC's meanings.
  LPCTSTR m_lpszTemplateName;        // name or MAKEINTRESOURCE id
  HGLOBAL m_hDialogTemplate;         // indirect template handle
  LPCDLGTEMPLATE m_lpDialogTemplate; // indirect template in memory
  void* m_lpDialogInit;              // DLGINIT data in memory
  CWnd* m_pParentWnd;                // parent/owner given to the constructor
  HWND m_hWndTop;                    // top-level parent disabled by PreModal
  UINT m_nIDHelp;

 protected:
  afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);
  afx_msg LRESULT HandleSetFont(WPARAM, LPARAM);
  afx_msg LRESULT OnCommandHelp(WPARAM, LPARAM);
  afx_msg LRESULT OnHelpHitTest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void CommonConstruct();
};

// State of one UpdateData run.
class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);
  BOOL m_bSaveAndValidate;  // TRUE: controls -> members (and validate)
  CWnd* m_pDlgWnd;
  HWND PrepareCtrl(int nIDC);
  HWND PrepareEditCtrl(int nIDC);
  // A validation failed: focus the last control and throw CUserException.
  void Fail();
  HWND m_idLastControl;
  BOOL m_bEditLastControl;
};

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value);
void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);

#endif  // ORVO_AFXWIN_DLG_H
