// Advanced framework classes: the recent-file list.
//
// Classes in this file: CRecentFileList.
//
// The list keeps the most recently used paths, newest first, shows them in
// a menu as "&1 name" .. under the ids from nStart (ID_FILE_MRU_FILE1),
// shortened to fit, and reads and writes them in the application's profile
// (section lpszSection, entries by lpszEntryFormat, e.g. "File%d").
#ifndef ORVO_AFXADV_H
#define ORVO_AFXADV_H

#include "afxwin.h"

#define AFX_ABBREV_FILENAME_LEN 30

class CRecentFileList {
 public:
  CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize,
                  int nMaxDispLen = AFX_ABBREV_FILENAME_LEN);
  virtual ~CRecentFileList();

  int GetSize() const { return m_nSize; }
  CString& operator[](int nIndex);

  // Puts the path first (moving it up when already listed).
  virtual void Add(LPCTSTR lpszPathName);
  virtual void Remove(int nIndex);
  // The menu text of entry nIndex: shortened to m_nMaxDisplayLength, only
  // the name for a file in lpszCurDir (nCurDir characters long). FALSE for
  // an empty entry.
  virtual BOOL GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                              BOOL bAtLeastName = TRUE) const;
  // Replaces the menu item of pCmdUI (the first recent-file id) by the
  // list; with an empty list the item keeps its text and is disabled.
  virtual void UpdateMenu(CCmdUI* pCmdUI);
  virtual void ReadList();
  virtual void WriteList();

  UINT m_nStart;
  CString m_strSectionName;
  CString m_strEntryFormat;
  CString m_strOriginal;  // the menu item's own text
  int m_nSize;
  int m_nMaxDisplayLength;
  CString* m_arrNames;
};

#endif  // ORVO_AFXADV_H
