// The command layer's Windows side: string and menu resources, tool bars,
// command delivery and update, window bindings and the system notices.
#include <memory>

#include "ExtCmdIcon.h"
#include "ExtCmdManager.h"
#include "ExtRegistry.h"
#include "ExtResourceManager.h"
#include "afxwin.h"

#include <commctrl.h>

namespace {

// Menu texts are read into a buffer of this many characters.
constexpr UINT kMenuTextChars = 1024;
// Sub-menus nest no deeper than this; a menu that contains itself would
// otherwise recurse until the stack ends.
constexpr int kMaxMenuDepth = 16;
// The library switch: a command without an update handler is disabled.
constexpr bool kDisableIfNoHandler = true;

bool ToWindowsBool(bool b) { return b; }

}  // namespace

// Items -------------------------------------------------------------------------

bool CExtCmdItem::LoadTextsFromResource() {
  // Cleared before any test, so a failed load leaves no tips behind rather than those of an
  // earlier load.
  ResetTipTexts();
  // The cast refuses 0 and also ids with the top bit set, which turn negative as int.
  if (static_cast<int>(m_nCmdId) < 1) return false;
  CString strText;
  CExtResourceManager* pResources = ResourceManagerFromHolder();
  if (pResources == nullptr || !pResources->LoadString(strText, m_nCmdId)) return false;
  return CmdItemSplitResourceString(strText, m_sTipStatus, m_sTipTool);
}

// Lets ordinary MFC update handlers write into a command item instead of a menu or control. The
// item is borrowed: it must not be null and must outlive this object.
CExtCmdItemUI::CExtCmdItemUI(CExtCmdItem* pCmd, UINT nIndexMax) : m_pCmd(pCmd) {
  m_nID = pCmd->m_nCmdId;
  m_nIndexMax = nIndexMax;
  m_pOther = nullptr;
}

void CExtCmdItemUI::Enable(BOOL bOn) {
  // CCmdUI::DoUpdate reads this flag. Left unset, it would take the command as undecided and
  // enable or disable it by whether a command handler exists, overwriting the answer just given.
  m_bEnableChanged = TRUE;
  m_pCmd->Enable(bOn != FALSE);
}

void CExtCmdItemUI::SetCheck(int nCheck) {
  // Only 0 and 1 are plain states; another value, such as 2, makes the item indeterminate.
  if (nCheck == 0 || nCheck == 1)
    m_pCmd->SetCheck(nCheck != 0);
  else
    m_pCmd->SetIndeterminate(true);
}

void CExtCmdItemUI::SetRadio(BOOL bOn) { m_pCmd->SetRadio(bOn != FALSE); }

void CExtCmdItemUI::SetText(LPCTSTR lpszText) { m_pCmd->m_sMenuText = lpszText != nullptr ? lpszText : ""; }

// Brings the item's state up to date by routing an update through the target's handlers. Without a
// target the state stays as it was and the result is false.
bool CExtCmdItem::DoUpdate(CCmdTarget* pTarget, UINT nIndex) {
  CExtCmdItemUI ui(this, 0);
  // These ids are enabled without asking a handler. The test stands before the one for a null
  // target, so they succeed without a target too.
  if (IsSystemCommandId(m_nCmdId) || (m_nCmdId >= kCmdMdiFirst && m_nCmdId <= kCmdMdiLast)) {
    ui.Enable(TRUE);
    return true;
  }
  if (pTarget == nullptr) return false;
  ui.m_nIndex = nIndex;
  return ui.DoUpdate(pTarget, ToWindowsBool(kDisableIfNoHandler)) != FALSE;
}

// The result depends on bSend: a sent command returns whether the window answered with a non-zero
// value, a posted one whether it was queued. After a send, false therefore does not mean that the
// command failed to arrive.
bool CExtCmdItem::Deliver(HWND hWnd, bool bSend) {
  if (hWnd == NULL) return false;
  // Counted before delivery, so a command whose post fails still counts as used.
  IncrementUsage();
  POINT pt = {0, 0};
  // Only system commands take the cursor position along; the others pass 0, 0.
  if (IsSystemCommandId(m_nCmdId)) ::GetCursorPos(&pt);
  const CmdDelivery d = CmdDeliveryMessage(m_nCmdId, pt.x, pt.y);
  if (bSend) return ::SendMessageA(hWnd, d.nMessage, d.wParam, d.lParam) != 0;
  return ::PostMessageA(hWnd, d.nMessage, d.wParam, d.lParam) != FALSE;
}

bool CExtCmdItem::DeliverToWnd(CWnd* pWnd, bool bSend) {
  return pWnd != nullptr && Deliver(pWnd->GetSafeHwnd(), bSend);
}

// Tries the owner first and falls back to the parent when there is none.
bool CExtCmdItem::DeliverToOwnerOf(CWnd* pWnd, bool bSend) {
  if (pWnd == nullptr || pWnd->GetSafeHwnd() == NULL) return false;
  HWND hTarget = ::GetWindow(pWnd->GetSafeHwnd(), GW_OWNER);
  if (hTarget == NULL) hTarget = ::GetParent(pWnd->GetSafeHwnd());
  if (hTarget == NULL) return false;
  // Looks only among windows that already have a lasting CWnd object. For any other window the
  // call returns false, and the usage is not counted.
  CWnd* pTarget = CWnd::FromHandlePermanent(hTarget);
  if (pTarget == nullptr) return false;
  return Deliver(pTarget->GetSafeHwnd(), bSend);
}

// Profiles from menus and tool bars ----------------------------------------------

namespace {

// Walks one menu level by position. Separators are passed over, and a sub-menu is entered or
// skipped but does not become a command itself. True means that the level could be read, even if
// it gave no command.
bool UpdateFromMenuLevel(CExtCmdProfile& profile, HMENU hMenu, bool bReplaceOld, bool bRecursive, bool bLoadTips,
                         int nDepth) {
  if (hMenu == NULL || !::IsMenu(hMenu)) return false;
  // The top level has depth 0, so depths 0 to 16 are read and 17 is refused. The level above
  // ignores that refusal and goes on with its next item.
  if (nDepth > kMaxMenuDepth) return false;
  const int nCount = ::GetMenuItemCount(hMenu);
  for (int nPos = 0; nPos < nCount; ++nPos) {
    char szText[kMenuTextChars + 1];
    MENUITEMINFOA mii;
    ZeroMemory(&mii, sizeof(mii));
    mii.cbSize = sizeof(mii);
    mii.fMask = 0x3F;  // state, id, sub-menu, check marks, type, data
    mii.dwTypeData = szText;
    // The count is in and out: each item gets the whole buffer again.
    mii.cch = kMenuTextChars;
    szText[0] = '\0';
    if (!::GetMenuItemInfoA(hMenu, static_cast<UINT>(nPos), TRUE, &mii)) continue;
    // The buffer has one character more than the count passed in, so this write stays inside it
    // and ends the text whatever the call stored.
    szText[kMenuTextChars] = '\0';
    if ((mii.fType & MFT_SEPARATOR) != 0) continue;
    if (mii.hSubMenu != NULL) {
      if (bRecursive) UpdateFromMenuLevel(profile, mii.hSubMenu, bReplaceOld, true, true, nDepth + 1);
      continue;
    }
    if (static_cast<int>(mii.wID) < 1) continue;
    CExtCmdItem cmd(mii.wID);
    // For bitmap and owner-drawn items the type data is not a string, so there is no text to
    // split. Such a command is still entered, with its menu texts empty.
    if ((mii.fType & (MFT_BITMAP | MFT_OWNERDRAW)) == 0)
      CmdItemSplitMenuText(szText, cmd.m_sMenuText, cmd.m_sAccelText);
    if (bLoadTips) cmd.LoadTextsFromResource();
    profile.SetupCommand(cmd, bReplaceOld);
  }
  return true;
}

// A resource of the current language, as bytes of the module that holds it.
bool FindResourceBytes(LPCSTR sType, UINT nId, const BYTE*& pData, DWORD& nSize) {
  // The bytes belong to the module that holds the resource: callers read them in place, must not
  // free them, and may use them only while that module stays loaded. An empty resource counts as
  // not found.
  CExtResourceManager* pResources = ResourceManagerFromHolder();
  if (pResources == nullptr) return false;
  HRSRC hRes = NULL;
  HINSTANCE hInst = pResources->FindResource(sType, MAKEINTRESOURCEA(nId), nullptr, &hRes);
  if (hInst == NULL || hRes == NULL) return false;
  HGLOBAL hGlobal = ::LoadResource(hInst, hRes);
  pData = hGlobal != NULL ? static_cast<const BYTE*>(::LockResource(hGlobal)) : nullptr;
  nSize = ::SizeofResource(hInst, hRes);
  return pData != nullptr && nSize != 0;
}

}  // namespace

bool CExtCmdProfile::UpdateFromMenu(HMENU hMenu, bool bReplaceOld, bool bRecursive, bool bLoadTips) {
  return UpdateFromMenuLevel(*this, hMenu, bReplaceOld, bRecursive, bLoadTips, 0);
}

// Reads the resource through a temporary menu, sub-menus included, and destroys that menu whether
// or not the reading succeeded.
bool CExtCmdProfile::UpdateFromMenuResource(UINT nMenuId, bool bReplaceOld, bool bLoadTips) {
  CExtResourceManager* pResources = ResourceManagerFromHolder();
  if (pResources == nullptr) return false;
  CMenu menu;
  if (!pResources->LoadMenu(menu, MAKEINTRESOURCEA(nMenuId))) return false;
  const bool bResult = UpdateFromMenu(menu.m_hMenu, bReplaceOld, true, bLoadTips);
  menu.DestroyMenu();
  return bResult;
}

// Takes the button list and the image strip from two resources with the same id. The array
// returned through ppCmdIds comes from new[], so the caller must free it with delete[]. It keeps
// the zero ids of the resource, and its length is the count returned beside it.
bool CExtCmdProfile::UpdateFromToolBarResource(UINT nResourceId, UINT** ppCmdIds, UINT* pnCmdCount,
                                               bool bReplaceOld, bool bLoadTips, COLORREF clrTransparent) {
  // Both outputs are reset first, so each early return leaves null and 0 behind.
  if (ppCmdIds != nullptr) *ppCmdIds = nullptr;
  if (pnCmdCount != nullptr) *pnCmdCount = 0;
  if (nResourceId == 0) return false;
  const BYTE* pToolBar = nullptr;
  const BYTE* pBitmap = nullptr;
  DWORD nToolBarSize = 0, nBitmapSize = 0;
  if (!FindResourceBytes(MAKEINTRESOURCEA(241), nResourceId, pToolBar, nToolBarSize) ||
      !FindResourceBytes(MAKEINTRESOURCEA(2), nResourceId, pBitmap, nBitmapSize))
    return false;
  CmdToolBarResource res;
  if (!CmdToolBarResourceParse(pToolBar, nToolBarSize, res)) return false;
  CExtBitmap bitmap;
  if (!bitmap.LoadBmpFromBuffer(pBitmap, nBitmapSize, true, false, true)) return false;
  const CSize sizeBitmap = bitmap.GetSize();
  int nImage = 0;
  for (UINT nCmdId : res.ids) {
    // A zero id has no picture in the strip and must not advance nImage. With ids 100, 0, 101 and
    // a width of 16, command 100 takes the columns from 0 to 16 and command 101 those from 16 to
    // 32.
    if (nCmdId == 0) continue;
    const RECT rcImage = {res.wWidth * nImage, 0, res.wWidth * (nImage + 1), res.wHeight};
    // Advanced before the checks below, so a button that is skipped still uses up its slot and the
    // later ones keep their own pictures.
    ++nImage;
    std::unique_ptr<CExtCmdIcon> pIcon(new CExtCmdIcon);
    if (rcImage.right <= sizeBitmap.cx && rcImage.bottom <= sizeBitmap.cy) {
      pIcon->m_bmpNormal.ExtractRect(bitmap, rcImage);
      if (clrTransparent != COLORREF(0xFFFFFFFF)) pIcon->m_bmpNormal.SetAlphaForColorRange(clrTransparent, 0, 0);
      pIcon->OnContentChanged();
    }
    // A button whose image the bitmap does not hold is no command of this
    // tool bar's: it is skipped (the id list below still names it).
    if (pIcon->IsEmpty()) continue;
    CExtCmdItem cmd(nCmdId);
    if (bLoadTips) cmd.LoadTextsFromResource();
    // When the command is refused, pIcon still owns the icon and frees it on the way to the next
    // button.
    if (!SetupCommand(cmd, bReplaceOld)) continue;
    SetCommandIcon(nCmdId, pIcon.release(), true);
  }
  // With no ids at all the array stays null and the count is 0, yet the call succeeds.
  if (ppCmdIds != nullptr && !res.ids.empty()) {
    *ppCmdIds = new UINT[res.ids.size()];
    for (size_t i = 0; i < res.ids.size(); ++i) (*ppCmdIds)[i] = res.ids[i];
  }
  if (pnCmdCount != nullptr) *pnCmdCount = static_cast<UINT>(res.ids.size());
  return true;
}

// Reads a live tool bar by messages instead of a resource. The control must have an image list, or
// nothing is read. A single button that cannot be read is skipped, and the call still returns
// true.
bool CExtCmdProfile::UpdateFromToolBar(CWnd* pToolBar, bool bReplaceOld, bool bLoadTips) {
  HWND hToolBar = pToolBar != nullptr ? pToolBar->GetSafeHwnd() : NULL;
  if (hToolBar == NULL || !::IsWindow(hToolBar)) return false;
  HIMAGELIST hImages = reinterpret_cast<HIMAGELIST>(::SendMessageA(hToolBar, TB_GETIMAGELIST, 0, 0));
  if (hImages == NULL) return false;
  const int nCount = static_cast<int>(::SendMessageA(hToolBar, TB_BUTTONCOUNT, 0, 0));
  for (int i = 0; i < nCount; ++i) {
    TBBUTTON button;
    ZeroMemory(&button, sizeof(button));
    if (!::SendMessageA(hToolBar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button)))
      continue;
    if (button.idCommand == 0) continue;
    char szText[kMenuTextChars + 1] = "";
    TBBUTTONINFOA info;
    ZeroMemory(&info, sizeof(info));
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_IMAGE | TBIF_TEXT;
    info.pszText = szText;
    info.cchText = kMenuTextChars;
    // A negative answer means the query failed; the image index that came with the button itself
    // is used instead.
    if (::SendMessageA(hToolBar, TB_GETBUTTONINFOA, static_cast<WPARAM>(button.idCommand),
                       reinterpret_cast<LPARAM>(&info)) < 0)
      info.iImage = button.iBitmap;
    szText[kMenuTextChars] = '\0';
    CExtCmdItem cmd(static_cast<UINT>(button.idCommand));
    cmd.m_sToolbarText = szText;
    if (bLoadTips) cmd.LoadTextsFromResource();
    if (!SetupCommand(cmd, bReplaceOld)) continue;
    CExtCmdItem* pItem = GetCommand(cmd.m_nCmdId);
    // Asks the profile's own entry rather than the local cmd. An entry that already has an icon
    // index keeps it, even with bReplaceOld set. A negative image index names no picture in the
    // list.
    if (info.iImage < 0 || pItem == nullptr || pItem->m_nIconIdx >= 0) continue;
    // This makes a new icon that has to be destroyed, which is why it is passed on below with
    // bKeep false.
    HICON hIcon = ImageList_GetIcon(hImages, info.iImage, 0);
    if (hIcon == NULL) continue;
    std::unique_ptr<CExtCmdIcon> pIcon(new CExtCmdIcon);
    // The icon destroys the handle; nothing here destroys it again.
    pIcon->AssignFromHICON(hIcon, false);
    if (pIcon->IsEmpty()) continue;
    SetCommandIcon(cmd.m_nCmdId, pIcon.release(), true);
  }
  return true;
}

// Both directions go through a memory file. Saving fills it from the profile and then writes it to
// the registry, so a profile that cannot be serialized never reaches the registry. Loading reads
// the registry first and then the profile from the file.
bool CExtCmdProfile::SaveOrLoadRegistry(LPCTSTR lpszCompany, LPCTSTR lpszApplication, bool bSave, HKEY hKeyRoot,
                                        bool bEnableThrowException) {
  CString strPath;
  // The profile's name is part of the path, so a profile saved under one name is not found after
  // it is renamed.
  if (!CmdProfileRegistryPath(strPath, "CommandManager", m_sName, lpszCompany, lpszApplication)) {
    if (bEnableThrowException) AfxThrowUserException();
    return false;
  }
  CMemFile file(1024);
  if (bSave) {
    if (!SaveStream(file, bEnableThrowException)) return false;
    return RegistryArchiveWrite(file, strPath, hKeyRoot, bEnableThrowException);
  }
  if (!RegistryArchiveRead(file, strPath, hKeyRoot, bEnableThrowException)) return false;
  return LoadStream(file, bEnableThrowException);
}

// The manager's windows ----------------------------------------------------------

bool CExtCmdManager::UpdateFromMenu(LPCTSTR lpszProfileName, HMENU hMenu, bool bReplaceOld, bool bRecursive,
                                    bool bLoadTips) {
  CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
  return pProfile != nullptr && pProfile->UpdateFromMenu(hMenu, bReplaceOld, bRecursive, bLoadTips);
}

bool CExtCmdManager::UpdateFromMenuResource(LPCTSTR lpszProfileName, UINT nMenuId, bool bReplaceOld,
                                            bool bLoadTips) {
  CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
  return pProfile != nullptr && pProfile->UpdateFromMenuResource(nMenuId, bReplaceOld, bLoadTips);
}

// A null or empty name stands for "default". Adding comes before binding, and if binding the
// window fails the result is false although the profile stays added.
bool CExtCmdManager::SetupProfile(LPCTSTR lpszProfileName, HWND hWnd, CExtCmdProfile* pNewProfile) {
  if (lpszProfileName == nullptr || lpszProfileName[0] == '\0') lpszProfileName = "default";
  if (!AddProfile(lpszProfileName, pNewProfile)) return false;
  if (hWnd == NULL) return true;
  return BindWindowKey(lpszProfileName, hWnd);
}

bool CmdManagerBindWindow(LPCTSTR lpszProfileName, HWND hWnd) {
  CExtCmdManager* pManager = CmdManagerFromHolder();
  return pManager != nullptr && hWnd != NULL && pManager->BindWindowKey(lpszProfileName, hWnd);
}

// Climbs from the window until one is bound to a profile, so the nearest binding wins. The result
// points into that profile's own name and is good only while the profile lives and the name is
// unchanged.
LPCTSTR CmdProfileNameForWindow(HWND hWnd) {
  CExtCmdManager* pManager = CmdManagerFromHolder();
  if (pManager == nullptr) return nullptr;
  // Bounded walk: a window tree is never this deep, a loop in it would be.
  for (int nDepth = 0; hWnd != NULL && nDepth < 256; ++nDepth) {
    if (CExtCmdProfile* pProfile = pManager->ProfileOfWindowKey(hWnd)) return pProfile->m_sName;
    HWND hParent = ::GetParent(hWnd);
    if (hParent == NULL) return nullptr;
    CWnd* pParent = CWnd::FromHandlePermanent(hParent);
    // From a child of a control bar the walk jumps to the bar's dock site, so a binding on the bar
    // itself is not looked at. Dock bars, and bars without a live dock site, are climbed like
    // other windows.
    if (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CControlBar))) {
      CControlBar* pBar = static_cast<CControlBar*>(pParent);
      if (!pBar->IsDockBar() && pBar->m_pDockSite != nullptr && pBar->m_pDockSite->GetSafeHwnd() != NULL) {
        hWnd = pBar->m_pDockSite->GetSafeHwnd();
        continue;
      }
    }
    hWnd = hParent;
  }
  return nullptr;
}
