// The file dialog: GetOpenFileName/GetSaveFileName with a hook that binds
// the dialog object to the common dialog while it runs.
#include "afxdlgs.h"

#include "winstate.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

namespace {
constexpr DWORD kDefaultFileBuffer = 64 * 1024;  // room for a multiple selection
}

UINT_PTR CALLBACK _AfxCommDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam);

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd, DWORD dwSize)
    : CDialog(static_cast<UINT>(0), pParentWnd), m_bOpenFileDialog(bOpenFileDialog) {
  m_lpszTemplateName = nullptr;
  m_nIDHelp = 0;
  m_ofn = OPENFILENAME();
  // An older, shorter structure only when the caller asks for one (it
  // leaves out the places bar); never more than the structure holds.
  m_ofn.lStructSize = (dwSize >= OPENFILENAME_SIZE_VERSION_400 && dwSize <= sizeof m_ofn) ? dwSize : sizeof m_ofn;
  m_ofn.Flags = dwFlags | OFN_ENABLEHOOK | OFN_EXPLORER;
  m_ofn.lpfnHook = _AfxCommDlgProc;
  m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
  m_ofn.hInstance = AfxGetResourceHandle();
  if (lpszDefExt != nullptr) {
    m_strDefExt = lpszDefExt;
    m_ofn.lpstrDefExt = m_strDefExt;
  }
  SetFileBufferSize(kDefaultFileBuffer);
  if (lpszFileName != nullptr) lstrcpynA(m_szFileName.GetData(), lpszFileName, static_cast<int>(m_szFileName.GetSize()));
  if (lpszFilter != nullptr && *lpszFilter != 0) {
    // "Text|*.txt|All|*.*||" -> the NUL-separated pairs the system wants,
    // ending in two NULs even when the caller's string lacks the final "||"
    // (the system reads on until it finds them).
    m_strFilter = lpszFilter;
    while (m_strFilter.Right(2) != "||") m_strFilter += '|';
    LPTSTR p = m_strFilter.GetBuffer(0);
    for (; *p != 0; ++p)
      if (*p == '|') *p = 0;
    m_strFilter.ReleaseBuffer(m_strFilter.GetLength());
    m_ofn.lpstrFilter = m_strFilter;
  }
}

CFileDialog::~CFileDialog() {
  // The common dialog's window belongs to the system: only forget it.
  if (m_hWnd != nullptr) UnsubclassWindow();
}

void CFileDialog::SetFileBufferSize(DWORD nChars) {
  if (nChars < 2) nChars = 2;  // a name's NUL and the list's second NUL
  CString keep = m_szFileName.GetSize() > 0 ? CString(m_szFileName.GetData()) : CString();
  m_szFileName.SetSize(nChars);
  memset(m_szFileName.GetData(), 0, nChars * sizeof(TCHAR));
  lstrcpynA(m_szFileName.GetData(), keep, static_cast<int>(nChars - 1));
  m_ofn.lpstrFile = m_szFileName.GetData();
  m_ofn.nMaxFile = nChars;
}

INT_PTR CFileDialog::DoModal() {
  HWND hWndOwner = _AfxGetSafeHwnd(m_pParentWnd);
  if (hWndOwner == nullptr && AfxGetMainWnd() != nullptr) hWndOwner = AfxGetMainWnd()->m_hWnd;
  m_ofn.hwndOwner = hWndOwner;
  m_ofn.lpstrFile = m_szFileName.GetData();
  m_ofn.nMaxFile = static_cast<DWORD>(m_szFileName.GetSize());
  // Only the initial name stays: whatever an earlier run left behind it
  // would read as more names after a single selection, which the system
  // ends with one NUL only.
  const std::size_t nName = strnlen(m_ofn.lpstrFile, m_ofn.nMaxFile);
  if (nName < m_ofn.nMaxFile)
    memset(m_ofn.lpstrFile + nName, 0, (m_ofn.nMaxFile - nName) * sizeof(TCHAR));
  else
    m_ofn.lpstrFile[m_ofn.nMaxFile - 1] = 0;
  BOOL bResult = m_bOpenFileDialog ? ::GetOpenFileName(&m_ofn) : ::GetSaveFileName(&m_ofn);
  if (m_hWnd != nullptr) UnsubclassWindow();
  return bResult ? IDOK : IDCANCEL;
}

void CFileDialog::OnOK() { Default(); }

void CFileDialog::OnCancel() { Default(); }

UINT_PTR CALLBACK _AfxCommDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam) {
  // hWnd is the (empty) hook dialog inside the explorer dialog, its parent.
  try {
    if (message == WM_INITDIALOG) {
      CFileDialog* pDlg = reinterpret_cast<CFileDialog*>(reinterpret_cast<OPENFILENAME*>(lParam)->lCustData);
      if (pDlg != nullptr && pDlg->m_hWnd == nullptr && pDlg->SubclassWindow(::GetParent(hWnd))) pDlg->OnInitDialog();
    } else if (message == WM_DESTROY) {
      CFileDialog* pDlg = DYNAMIC_DOWNCAST(CFileDialog, CWnd::FromHandlePermanent(::GetParent(hWnd)));
      if (pDlg != nullptr) pDlg->UnsubclassWindow();
    }
  } catch (CException* e) {
    e->Delete();
    orvo_afx::ReportUnexpectedException("the file dialog");
  } catch (...) {
    orvo_afx::ReportUnexpectedException("the file dialog");
  }
  return 0;
}

BOOL CFileDialog::IsMultipleSelection() const {
  if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT) || m_ofn.lpstrFile == nullptr || m_ofn.lpstrFile[0] == 0) return FALSE;
  // The system says where the (first) name starts: right after the
  // folder's NUL for several files, inside the one path for a single file.
  // Only that tells a single path from a folder followed by names, since
  // the single path ends with one NUL and the initial name's tail may
  // follow it.
  if (m_ofn.nFileOffset > 0 && m_ofn.nFileOffset < m_ofn.nMaxFile) return m_ofn.lpstrFile[m_ofn.nFileOffset - 1] == 0;
  LPCTSTR p = m_ofn.lpstrFile;
  return p[lstrlenA(p) + 1] != 0;
}

CString CFileDialog::GetPathName() const {
  if (IsMultipleSelection()) {
    // Several files: the first of them.
    LPCTSTR p = m_ofn.lpstrFile;
    p += lstrlenA(p) + 1;
    return CString(m_ofn.lpstrFile) + (CString(m_ofn.lpstrFile).Right(1) == "\\" ? "" : "\\") + p;
  }
  return m_ofn.lpstrFile;
}

CString CFileDialog::GetFileName() const {
  CString path = GetPathName();
  return path.Mid(path.ReverseFind('\\') + 1);
}

CString CFileDialog::GetFileExt() const {
  CString name = GetFileName();
  int nDot = name.ReverseFind('.');
  return nDot >= 0 ? name.Mid(nDot + 1) : CString();
}

CString CFileDialog::GetFileTitle() const {
  CString name = GetFileName();
  int nDot = name.ReverseFind('.');
  return nDot >= 0 ? name.Left(nDot) : name;
}

CString CFileDialog::GetFolderPath() const {
  CString path = GetPathName();
  int nSlash = path.ReverseFind('\\');
  return nSlash >= 0 ? path.Left(nSlash) : CString();
}

POSITION CFileDialog::GetStartPosition() const {
  return m_ofn.lpstrFile != nullptr && m_ofn.lpstrFile[0] != 0 ? reinterpret_cast<POSITION>(m_ofn.lpstrFile)
                                                               : nullptr;
}

CString CFileDialog::GetNextPathName(POSITION& pos) const {
  LPTSTR lpsz = reinterpret_cast<LPTSTR>(pos);
  if (lpsz == nullptr) return CString();
  if (lpsz == m_ofn.lpstrFile) {
    // First call: with one file (or no multiple selection) the buffer is
    // the whole path; else it is the folder followed by the names.
    if (!IsMultipleSelection()) {
      pos = nullptr;
      return m_ofn.lpstrFile;
    }
    lpsz += lstrlenA(lpsz) + 1;
  }
  CString strBase = m_ofn.lpstrFile;
  CString strName = lpsz;
  lpsz += strName.GetLength() + 1;
  pos = *lpsz == 0 ? nullptr : reinterpret_cast<POSITION>(lpsz);
  if (strBase.Right(1) != "\\") strBase += "\\";
  return strBase + strName;
}

void CFileDialog::SetControlText(int nID, LPCTSTR lpsz) {
  if (m_hWnd != nullptr) ::SendMessage(m_hWnd, CDM_SETCONTROLTEXT, static_cast<WPARAM>(nID), reinterpret_cast<LPARAM>(lpsz));
}

void CFileDialog::HideControl(int nID) {
  if (m_hWnd != nullptr) ::SendMessage(m_hWnd, CDM_HIDECONTROL, static_cast<WPARAM>(nID), 0);
}
