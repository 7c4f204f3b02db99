// What the menus build from in the Windows builds: a menu handle (its
// sub-menus read on demand) and the application's recent-file list.
#ifndef ORVO_GUI_EXTMENUSOURCEWIN_H
#define ORVO_GUI_EXTMENUSOURCEWIN_H

#include <memory>
#include <vector>

#include "ExtPopupMenuCore.h"
#include "afxwin.h"

class CRecentFileList;

class ExtMenuSourceWin : public ExtMenuSource {
 public:
  explicit ExtMenuSourceWin(HMENU hMenu);
  int GetItemCount() const override;
  bool GetItem(int nPos, Item& item) const override;
  UINT GetItemId(int nPos) const override;
  const ExtMenuSource* GetSubMenu(int nPos) const override;

 private:
  HMENU m_hMenu;
  mutable std::vector<std::unique_ptr<ExtMenuSourceWin>> m_subs;
};

class ExtMenuRecentFilesWin : public ExtMenuRecentFiles {
 public:
  explicit ExtMenuRecentFilesWin(CRecentFileList* pList);
  int GetSize() const override;
  bool GetDisplayName(int nIndex, CString& strName) const override;

 private:
  CRecentFileList* m_pList;
  CString m_strCurrentDir;
};

#endif  // ORVO_GUI_EXTMENUSOURCEWIN_H
