// The menus' services in the Windows builds, and the menu sources over a
// menu handle and over the application's recent-file list.
#include "ExtMenuSourceWin.h"

#include "ExtCmdManager.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"
#include "ExtResourceManager.h"
#include "afxadv.h"

namespace {

// Connects the menus to the Windows side: commands, fonts and metrics, strings, menu handles and
// recent files. The services object fetches the current manager on each call and falls back to a
// null, false or fixed answer when there is none. The menu source reads items live from its handle
// but fixes their number when it is built, and it creates sources for sub-menus on first request.
// The recent-file source takes the current folder once, at construction, and shortens names
// against it.
class WinServices : public ExtMenuServices {
 public:
  CExtCmdItem* GetCommand(HWND hWnd, UINT nCmdId) override {
    CExtCmdManager* pManager = CmdManagerFromHolder();
    return pManager != nullptr ? pManager->GetCommand(CmdProfileNameForWindow(hWnd), nCmdId) : nullptr;
  }
  CExtCmdItem* AllocateCommand(HWND hWnd, UINT nCmdId) override {
    CExtCmdManager* pManager = CmdManagerFromHolder();
    return pManager != nullptr ? pManager->AllocateCommand(CmdProfileNameForWindow(hWnd), nCmdId) : nullptr;
  }
  CExtCmdIcon* GetCommandIconPtr(HWND hWnd, UINT nCmdId) override {
    CExtCmdManager* pManager = CmdManagerFromHolder();
    return pManager != nullptr ? pManager->GetCommandIconPtr(CmdProfileNameForWindow(hWnd), nCmdId) : nullptr;
  }
  SIZE MeasureMenuText(const CString& strText, bool bBold) override {
    CExtPaintManager* pPM = CurrentPaintManager();
    HDC hDC = ::CreateCompatibleDC(NULL);
    if (hDC == NULL) return SIZE{0, 0};
    HGDIOBJ hOld = NULL;
    if (pPM != nullptr)
      hOld = ::SelectObject(hDC, pPM->Font(bBold ? CExtPaintManager::kFontBold : CExtPaintManager::kFontNormal)
                                     .GetSafeHandle());
    // An empty text is measured as one space to get a line's height, and its width is then
    // dropped: a space 4 wide and 15 high gives 0 by 15.
    RECT rc{0, 0, 0, 0};
    ::DrawTextA(hDC, strText.IsEmpty() ? " " : strText.GetString(), -1, &rc, DT_SINGLELINE | DT_CALCRECT);
    if (strText.IsEmpty()) rc.right = rc.left;
    // The old font goes back before the DC is deleted, so the paint manager's font is not left
    // selected in it.
    if (hOld != NULL) ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
  }
  int GetMenuSeparatorHeight() override {
    CExtPaintManager* pPM = CurrentPaintManager();
    // Without a paint manager the height is 6, and the extra row space follows it because that
    // method calls this one.
    return pPM != nullptr ? pPM->GetMenuRowExtraSpace() : 6;
  }
  int GetMenuRowExtraSpace() override { return GetMenuSeparatorHeight(); }
  RECT GetMenuBorderMargins() override {
    // Margins of 2 on each side stand when there is no paint manager to fill them in.
    RECT rc{2, 2, 2, 2};
    if (CExtPaintManager* pPM = CurrentPaintManager()) pPM->GetMenuBorderMargins(rc, nullptr);
    return rc;
  }
  int GetThemeId() override {
    CExtPaintManager* pPM = CurrentPaintManager();
    return pPM != nullptr ? pPM->GetThemeId() : 0;
  }
  SIZE GetBarButtonExtraSize(const ExtPopupMenuCore* pOwner) override {
    CExtPaintManager* pPM = CurrentPaintManager();
    // The downcast is not checked at run time: a pOwner that is not null must be a
    // CExtPopupMenuWnd. The const is cast away only to pass it as a CObject.
    CObject* pSource = pOwner != nullptr ? static_cast<CExtPopupMenuWnd*>(const_cast<ExtPopupMenuCore*>(pOwner)) : nullptr;
    return pPM != nullptr ? pPM->BarButton_GetExtraSize(pSource, 0) : SIZE{0, 0};
  }
  bool LoadResourceString(UINT nId, CString& strOut) override {
    CExtResourceManager* pRM = ResourceManagerFromHolder();
    return pRM != nullptr && pRM->LoadString(strOut, nId);
  }
  bool LoadLibraryString(UINT nId, CString& strOut) override { return ExtLoadLibraryString(strOut, nId); }
  // The library's options, kept with the menu window's other switches.
  bool IsLargeMenuIcons() override { return CExtPopupMenuWnd::g_bMenuLargeIcons; }
  bool IsFirstLetterAccessKey() override { return CExtPopupMenuWnd::g_bMenuFirstLetterAccessKey; }
};

// Only its address is handed over, so it has static lifetime.
WinServices g_services;

}  // namespace

void ExtMenuInstallServices() {
  // Services already set are kept, so a second call changes nothing.
  if (ExtMenuServicesCurrent() == nullptr) ExtMenuSetServices(&g_services);
}

// Menu handle -----------------------------------------------------------------------------------------------

ExtMenuSourceWin::ExtMenuSourceWin(HMENU hMenu) : m_hMenu(hMenu) {
  // GetMenuItemCount answers -1 on failure, which the next line turns into no items. Entries added
  // to the menu later are not counted.
  const int nCount = ::IsMenu(hMenu) ? ::GetMenuItemCount(hMenu) : 0;
  m_subs.resize(static_cast<size_t>(nCount > 0 ? nCount : 0));
}

int ExtMenuSourceWin::GetItemCount() const { return static_cast<int>(m_subs.size()); }

bool ExtMenuSourceWin::GetItem(int nPos, Item& item) const {
  char szText[1024];
  MENUITEMINFOA mii;
  ZeroMemory(&mii, sizeof(mii));
  mii.cbSize = sizeof(mii);
  mii.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_TYPE | MIIM_DATA;
  mii.dwTypeData = szText;
  // Room for the terminator: the system writes at most cch characters.
  mii.cch = sizeof(szText) - 1;
  szText[0] = '\0';
  // TRUE makes nPos a position and not a command id.
  if (!::GetMenuItemInfoA(m_hMenu, static_cast<UINT>(nPos), TRUE, &mii)) return false;
  szText[sizeof(szText) - 1] = '\0';
  // The caller's item is reset only after the query succeeds; on failure it keeps its old
  // contents.
  item = Item();
  item.nId = mii.wID;
  item.bGrayed = (mii.fState & (MFS_GRAYED | MFS_DISABLED)) != 0;
  item.bChecked = (mii.fState & MFS_CHECKED) != 0;
  item.bDefault = (mii.fState & MFS_DEFAULT) != 0;
  if ((mii.fType & MFT_SEPARATOR) != 0) {
    item.eKind = kSeparator;
    return true;
  }
  // For bitmap and owner-drawn items the type data is not a string, so their text is left empty.
  item.strText = (mii.fType & (MFT_BITMAP | MFT_OWNERDRAW)) == 0 ? szText : "";
  // The sub-menu is tested first because such an item may carry an id too. An item with neither a
  // sub-menu nor a positive id becomes kOther.
  item.eKind = mii.hSubMenu != NULL ? kSubMenu : (mii.wID > 0 ? kCommand : kOther);
  return true;
}

// The system answers -1 for an item that opens a sub-menu, which arrives here as the largest UINT.
UINT ExtMenuSourceWin::GetItemId(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }

const ExtMenuSource* ExtMenuSourceWin::GetSubMenu(int nPos) const {
  if (nPos < 0 || nPos >= GetItemCount()) return nullptr;
  HMENU hSub = ::GetSubMenu(m_hMenu, nPos);
  if (hSub == NULL) return nullptr;
  // The slot owns the sub-menu's source, so the returned pointer is valid only as long as this
  // object. Repeated calls give the same pointer.
  std::unique_ptr<ExtMenuSourceWin>& slot = m_subs[static_cast<size_t>(nPos)];
  if (!slot) slot.reset(new ExtMenuSourceWin(hSub));
  return slot.get();
}

// Recent files ------------------------------------------------------------------------------------------------

ExtMenuRecentFilesWin::ExtMenuRecentFilesWin(CRecentFileList* pList) : m_pList(pList) {
  char szDir[MAX_PATH + 1] = {0};
  const DWORD n = ::GetCurrentDirectoryA(MAX_PATH, szDir);
  // A failed or too long answer gives no folder: names are then only
  // shortened, never made relative.
  if (n > 0 && n < MAX_PATH) m_strCurrentDir = szDir;
}

int ExtMenuRecentFilesWin::GetSize() const { return m_pList != nullptr ? m_pList->GetSize() : 0; }

bool ExtMenuRecentFilesWin::GetDisplayName(int nIndex, CString& strName) const {
  if (m_pList == nullptr || nIndex < 0 || nIndex >= m_pList->GetSize()) return false;
  // TRUE asks for at least the file name even where it exceeds the display length. An index in
  // range can still name an empty entry, for which the list answers FALSE.
  return m_pList->GetDisplayName(strName, nIndex, m_strCurrentDir, m_strCurrentDir.GetLength(), TRUE) != FALSE;
}
