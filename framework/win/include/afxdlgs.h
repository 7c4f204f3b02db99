// Standard dialogs.
//
// Classes in this file: CFileDialog. The file dialog wraps GetOpenFileName/
// GetSaveFileName with the dialog object as hook target, so that a derived
// class's OnInitDialog can change the common dialog (e.g. the OK text).
#ifndef ORVO_AFXDLGS_H
#define ORVO_AFXDLGS_H

#include "afxwin.h"

#include <commdlg.h>

class CFileDialog : public CDialog {
  DECLARE_DYNAMIC(CFileDialog)
 public:
  // lpszFilter: "Text (*.txt)|*.txt|All (*.*)|*.*||" as MFC takes it.
  explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = NULL, LPCTSTR lpszFileName = NULL,
                       DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = NULL,
                       CWnd* pParentWnd = NULL, DWORD dwSize = 0);
  ~CFileDialog() override;

  OPENFILENAME m_ofn;
  INT_PTR DoModal() override;

  CString GetPathName() const;
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;
  CString GetFolderPath() const;
  BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) ? TRUE : FALSE; }
  // Multiple selection (OFN_ALLOWMULTISELECT, explorer style: folder, NUL,
  // names, NUL NUL).
  POSITION GetStartPosition() const;
  CString GetNextPathName(POSITION& pos) const;
  // Whether the buffer holds a folder and several names (rather than one
  // path); read from nFileOffset when the system has set it.
  BOOL IsMultipleSelection() const;
  // The file names are kept in a buffer of this size (bytes); grow it
  // before DoModal for large multiple selections.
  void SetFileBufferSize(DWORD nChars);

  // Changes a control of the common dialog (after it exists).
  void SetControlText(int nID, LPCTSTR lpsz);
  void HideControl(int nID);

 protected:
  // The common dialog checks the name, asks before replacing a file and
  // ends itself: its OK and Cancel buttons go on to the system's own
  // handling instead of ending the dialog here.
  void OnOK() override;
  void OnCancel() override;

  BOOL m_bOpenFileDialog;
  CString m_strFilter;
  CString m_strDefExt;
  CArray<TCHAR, TCHAR> m_szFileName;
  friend UINT_PTR CALLBACK _AfxCommDlgProc(HWND, UINT, WPARAM, LPARAM);
};

#endif  // ORVO_AFXDLGS_H
