#include "ExtPopupMenuWnd.h"

#include <algorithm>

#include "ExtCmdManager.h"
#include "ExtMenuSourceWin.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtRegisteredMessages.h"
#include "ExtResourceManager.h"
#include "afxadv.h"
#include "afxwin_mdi.h"

namespace {

// The menu being tracked and the hook that hands it the thread's keys; the
// popup menus' tracking state. The menu never takes the activation (its
// owner keeps the caption active and the focus where it was), as system
// menus do: keys reach it through the hook.
CExtPopupMenuWnd* g_pTracked = nullptr;
HHOOK g_hKeyHook = NULL;

bool IsKeyMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

bool IsButtonDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
         message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN || message == WM_NCMBUTTONDOWN;
}

LRESULT CALLBACK TrackingHook(int nCode, WPARAM wParam, LPARAM lParam) {
  MSG* pMsg = reinterpret_cast<MSG*>(lParam);
  if (nCode == HC_ACTION && wParam == PM_REMOVE && g_pTracked != nullptr && g_pTracked->GetSafeHwnd() != NULL) {
    const HWND hMenu = g_pTracked->GetSafeHwnd();
    if (IsKeyMessage(pMsg->message) && pMsg->hwnd != hMenu) {
      // The key is the menu's; the window it was meant for never sees it.
      if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN)
        ::PostMessageA(hMenu, pMsg->message, pMsg->wParam, pMsg->lParam);
      pMsg->message = WM_NULL;
    } else if (IsButtonDown(pMsg->message) && pMsg->hwnd != hMenu) {
      ::PostMessageA(hMenu, WM_CLOSE, 0, 0);
    }
  }
  return ::CallNextHookEx(g_hKeyHook, nCode, wParam, lParam);
}

// The expand row asks a menu for the icon column of its last item; an
// empty menu has none.
int LastItemIconArea(CObject* pMenu) {
  const CExtPopupMenuWnd* pPopup = static_cast<const CExtPopupMenuWnd*>(pMenu);
  for (int i = pPopup->ItemGetCount() - 1; i >= 0; --i) {
    const ExtMenuItemData* p = pPopup->ItemGetInfo(i);
    if ((p->m_nDisplayFlags & ExtMenuItemData::kDisplayToolButton) == 0) return p->m_nIconAreaWidth;
    return 0;
  }
  return 0;
}

bool IsEmptyRc(const RECT& rc) { return rc.right <= rc.left || rc.bottom <= rc.top; }

}  // namespace

bool IsMenuTracking() { return g_pTracked != nullptr; }

void CancelMenuTracking() {
  if (g_pTracked != nullptr && g_pTracked->GetSafeHwnd() != NULL) g_pTracked->DestroyWindow();
}

IMPLEMENT_DYNAMIC(CExtPopupMenuWnd, CWnd)

// Registered by the library's start-up (ExtRegisteredMessages.h).
const UINT& CExtPopupMenuWnd::g_nMsgPopupDrawItem = g_nExtMsgIds[kExtMsgPopupDrawItem];
const UINT& CExtPopupMenuWnd::g_nMsgPopupDrawLeftArea = g_nExtMsgIds[kExtMsgPopupDrawLeftArea];
const UINT& CExtPopupMenuWnd::g_nMsgPopupDrawBackground = g_nExtMsgIds[kExtMsgPopupDrawBackground];
bool CExtPopupMenuWnd::g_bMenuHighlightRarely = true;

CExtPopupMenuWnd::CExtPopupMenuWnd() {
  ExtMenuInstallServices();
  g_pfnExtMenuLastItemIconArea = LastItemIconArea;
}

CExtPopupMenuWnd::~CExtPopupMenuWnd() {
  if (g_pTracked == this) g_pTracked = nullptr;
  m_bDeleteOnDestroy = false;
  if (GetSafeHwnd() != NULL) DestroyWindow();
}

ExtPopupMenuCore* CExtPopupMenuWnd::NewChildPopup() { return new CExtPopupMenuWnd; }

void CExtPopupMenuWnd::DeleteChildPopup(ExtPopupMenuCore* pChild) {
  CExtPopupMenuWnd* pWnd = static_cast<CExtPopupMenuWnd*>(pChild);
  pWnd->m_bDeleteOnDestroy = false;
  if (pWnd->GetSafeHwnd() != NULL) pWnd->DestroyWindow();
  delete pWnd;
}

CExtPopupMenuWnd* CExtPopupMenuWnd::ItemGetPopup(int nIndex) const {
  return static_cast<CExtPopupMenuWnd*>(ItemGetPopupCore(nIndex));
}

bool CExtPopupMenuWnd::CreatePopupMenu(HWND hWndCmdReceiver) { return CreatePopupMenuCore(hWndCmdReceiver); }

bool CExtPopupMenuWnd::UpdateFromMenu(HWND hWndCmdReceiver, CMenu* pMenu, bool bPopupMenu, bool bTopLevel,
                                      bool bNoRefToCmdMngr) {
  if (hWndCmdReceiver != NULL) m_hWndCmdReceiver = hWndCmdReceiver;
  if (pMenu == nullptr || !::IsMenu(pMenu->m_hMenu)) return false;
  HMENU hMenu = pMenu->m_hMenu;
  if (bPopupMenu) {
    hMenu = ::GetSubMenu(hMenu, 0);
    if (hMenu == NULL) return false;
  }
  if (!bNoRefToCmdMngr) {
    CExtCmdManager* pManager = CmdManagerFromHolder();
    if (pManager == nullptr ||
        !pManager->UpdateFromMenu(CmdProfileNameForWindow(m_hWndCmdReceiver), hMenu, false, true, true))
      return false;
  }
  const ExtMenuSourceWin source(hMenu);
  CWinApp* pApp = AfxGetApp();
  const ExtMenuRecentFilesWin files(pApp != nullptr ? pApp->m_pRecentFileList : nullptr);
  return BuildItems(&source, bTopLevel, bNoRefToCmdMngr, &files);
}

bool CExtPopupMenuWnd::LoadMenu(HWND hWndCmdReceiver, UINT nResourceId, bool bPopupMenu, bool bNoRefToCmdMngr) {
  CExtResourceManager* pRM = ResourceManagerFromHolder();
  CMenu menu;
  if (pRM == nullptr || !pRM->LoadMenu(menu, MAKEINTRESOURCE(nResourceId))) return false;
  const bool bResult = UpdateFromMenu(hWndCmdReceiver, &menu, bPopupMenu, true, bNoRefToCmdMngr);
  menu.DestroyMenu();
  return bResult;
}

HMENU CExtPopupMenuWnd::ExportToMenu(bool bDeep) const {
  HMENU hMenu = ::CreatePopupMenu();
  if (hMenu == NULL) return NULL;
  for (int i = 0; i < ItemGetCount(); ++i) {
    const ExtMenuItemData* p = ItemGetInfo(i);
    if (p->IsSeparator()) {
      ::AppendMenuA(hMenu, MF_SEPARATOR, 0, NULL);
      continue;
    }
    CString strText = p->GetText();
    if (!p->GetAccelText().IsEmpty()) strText += "\t" + p->GetAccelText();
    if (p->IsCommand()) {
      ::AppendMenuA(hMenu, MF_STRING, p->GetCmdID(), strText);
      continue;
    }
    const CExtPopupMenuWnd* pChild = ItemGetPopup(i);
    HMENU hSub = (bDeep && pChild != nullptr) ? pChild->ExportToMenu(true) : ::CreatePopupMenu();
    if (hSub == NULL) continue;
    // A sub-menu that could not be appended is destroyed here, once.
    if (!::AppendMenuA(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), strText)) ::DestroyMenu(hSub);
  }
  return hMenu;
}

bool CExtPopupMenuWnd::UpdateMdiWindowsMenu(CWnd* pMdiFrame) {
  CWnd* pWnd = pMdiFrame != nullptr ? pMdiFrame : CWnd::FromHandle(m_hWndCmdReceiver);
  CMDIFrameWnd* pFrame = nullptr;
  for (; pWnd != nullptr; pWnd = pWnd->GetParent()) {
    if (pWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) {
      pFrame = static_cast<CMDIFrameWnd*>(pWnd);
      break;
    }
  }
  if (pFrame == nullptr || pFrame->m_hWndMDIClient == NULL) return false;
  HWND hActive = reinterpret_cast<HWND>(::SendMessageA(pFrame->m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0));
  CWnd* pActive = hActive != NULL ? CWnd::FromHandlePermanent(hActive) : nullptr;
  if (pActive != nullptr && pActive->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) &&
      static_cast<CMDIChildWnd*>(pActive)->m_bPseudoInactive && (pActive->GetStyle() & WS_VISIBLE) == 0)
    hActive = NULL;
  std::vector<ExtMdiChildInfo> children;
  for (UINT nId = kCmdMdiFirstChild;; ++nId) {
    HWND hChild = ::GetDlgItem(pFrame->m_hWndMDIClient, static_cast<int>(nId));
    if (hChild == NULL) break;
    char szTitle[256] = {0};
    ::GetWindowTextA(hChild, szTitle, sizeof(szTitle));
    children.push_back({nId, szTitle, (::GetWindowLongA(hChild, GWL_STYLE) & WS_VISIBLE) != 0, hChild == hActive});
  }
  return AppendMdiWindowList(children);
}

// Command-UI pass -------------------------------------------------------------------------------------------

CExtPopupMenuWnd::CExtPopupMenuCmdUI::CExtPopupMenuCmdUI(CExtPopupMenuWnd& popup, HWND hWndCmdRecv)
    : m_hWndCmdRecv(hWndCmdRecv), m_pPopup(&popup) {
  m_nIndexMax = static_cast<UINT>(popup.ItemGetCount());
}

void CExtPopupMenuWnd::CExtPopupMenuCmdUI::Enable(BOOL bOn) {
  m_bEnableChanged = TRUE;
  m_pPopup->CmdUIEnable(static_cast<int>(m_nIndex), m_nID, bOn != FALSE);
}
void CExtPopupMenuWnd::CExtPopupMenuCmdUI::SetCheck(int nCheck) {
  m_pPopup->CmdUISetCheck(static_cast<int>(m_nIndex), m_nID, nCheck != 0);
}
void CExtPopupMenuWnd::CExtPopupMenuCmdUI::SetRadio(BOOL bOn) {
  m_pPopup->CmdUISetRadio(static_cast<int>(m_nIndex), m_nID, bOn != FALSE);
}
void CExtPopupMenuWnd::CExtPopupMenuCmdUI::SetText(LPCTSTR lpszText) {
  m_pPopup->CmdUISetText(static_cast<int>(m_nIndex), m_nID, lpszText);
}

namespace {

// Runs one item's handler through the receiver's command routing.
class CmdUIRouter : public ExtMenuCmdUISink {
 public:
  void DoUpdate(ExtPopupMenuCore& menu, int nIndex, UINT nCmdId) override {
    CExtPopupMenuWnd& popup = static_cast<CExtPopupMenuWnd&>(menu);
    const ExtMenuItemData* pItem = popup.ItemGetInfo(nIndex);
    CWnd* pTarget = pItem != nullptr ? CWnd::FromHandlePermanent(pItem->m_hWndCmdReceiver) : nullptr;
    if (pTarget == nullptr) pTarget = CWnd::FromHandlePermanent(popup.GetCmdReceiverHWND());
    CExtPopupMenuWnd::CExtPopupMenuCmdUI cmdUI(popup, popup.GetCmdReceiverHWND());
    cmdUI.m_nID = nCmdId;
    cmdUI.m_nIndex = static_cast<UINT>(nIndex);
    if (pTarget == nullptr) {
      cmdUI.Enable(FALSE);  // no handler can claim it
      return;
    }
    cmdUI.DoUpdate(pTarget, TRUE);
  }
};

}  // namespace

void CExtPopupMenuWnd::UpdateCmdUI() {
  CmdUIRouter router;
  UpdateCmdUICore(router);
}

// Painting ---------------------------------------------------------------------------------------------------

bool CExtPopupMenuWnd::IsLayoutRightToLeft() const {
  return GetSafeHwnd() != NULL && (::GetWindowLongA(m_hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
}

void CExtPopupMenuWnd::PaintContent(CDC& dc) {
  CExtPaintManager* pPM = CurrentPaintManager();
  HDC hDC = dc.GetSafeHdc();
  if (pPM == nullptr || hDC == NULL) return;
  const HWND hSelf = GetSafeHwnd();
  const int nSaved = ::SaveDC(hDC);
  const RECT rcContent = GetContentRect();
  // The palette goes back on every path (SaveDC above, RestoreDC below).
  if ((::GetDeviceCaps(hDC, RASTERCAPS) & RC_PALETTE) != 0 && pPM->PaletteWide().GetSafeHandle() != NULL) {
    ::SelectPalette(hDC, static_cast<HPALETTE>(pPM->PaletteWide().GetSafeHandle()), FALSE);
    ::RealizePalette(hDC);
  }
  ::SelectObject(hDC, pPM->Font(CExtPaintManager::kFontNormal).GetSafeHandle());
  DRAWBACKGROUNDDATA bk{hDC, rcContent, this, 0};
  ExtSendPointerMessage(m_hWndCmdReceiver, kExtMsgPopupDrawBackground, 0, reinterpret_cast<LPARAM>(&bk));
  // Each send may have closed the menu: stop when its window went away.
  if (hSelf != NULL && !::IsWindow(hSelf)) {
    ::RestoreDC(hDC, nSaved);
    return;
  }
  if ((bk.dwFlags & DRAWBACKGROUNDDATA::kPaintedBackground) == 0) {
    if (IsHorizontalNavigation() && (m_dwTrackFlags & kTrackPaletteBackground) != 0) {
      ::IntersectClipRect(hDC, rcContent.left, rcContent.top, rcContent.right, rcContent.bottom);
      if (hSelf == NULL || !pPM->PaintDockerBackground(true, dc, this, 0))
        dc.FillSolidRect(&rcContent, pPM->GetColor(1000, this, 0));
      ::SelectClipRgn(hDC, NULL);
    } else {
      const COLORREF clr = pPM->GetBaseFaceColor(this, 0);
      if (clr != COLORREF(-1)) dc.FillSolidRect(&rcContent, clr);
    }
  }
  if ((bk.dwFlags & DRAWBACKGROUNDDATA::kPaintedFrame) == 0) pPM->PaintMenuBorder(dc, rcContent, this, 0);
  RECT rcExpand;
  GetExpandRect(rcExpand);
  // The expand row is clipped out while the items are painted.
  if (!IsEmptyRc(rcExpand)) ::ExcludeClipRect(hDC, rcExpand.left, rcExpand.top, rcExpand.right, rcExpand.bottom);
  PaintItems(dc);
  if (hSelf != NULL && !::IsWindow(hSelf)) {
    ::RestoreDC(hDC, nSaved);
    return;
  }
  ::SelectClipRgn(hDC, NULL);
  if (!IsEmptyRc(rcExpand)) pPM->PaintMenuExpandArea(dc, rcExpand, false, false, this, 0);
  if (m_nLeftAreaWidth != 0) {
    const RECT m = Services().GetMenuBorderMargins();
    const RECT rcLeft{rcContent.left + m.left, rcContent.top + m.top, rcContent.left + m.left + m_nLeftAreaWidth,
                      rcContent.bottom - m.bottom};
    DRAWLEFTAREADATA left{hDC, &rcLeft, this};
    ExtSendPointerMessage(m_hWndCmdReceiver, kExtMsgPopupDrawLeftArea, 0, reinterpret_cast<LPARAM>(&left));
  }
  ::RestoreDC(hDC, nSaved);
}

void CExtPopupMenuWnd::PaintToolButtonItems(CDC& dc) {
  CExtPaintManager* pPM = CurrentPaintManager();
  HDC hDC = dc.GetSafeHdc();
  std::vector<ExtVisibleItem> list;
  CollectVisibleItems(list);
  const HWND hSelf = GetSafeHwnd();
  for (const ExtVisibleItem& entry : list) {
    if (!::RectVisible(hDC, &entry.rcItem)) continue;
    const ExtMenuItemData* pItem = ItemGetInfo(entry.nIndex);
    if (pItem == nullptr) break;
    if (pItem->IsSeparator()) {
      pPM->PaintSeparator(dc, entry.rcBackground, false, true, this, 0);
      continue;
    }
    DRAWITEMDATA draw{hDC, &entry.rcItem, &entry.rcBackground, pItem, this, 0};
    if (!m_bNoTrack && (m_dwTrackFlags & kTrackCustomDraw) != 0) draw.nFlags |= DRAWITEMDATA::kOffered;
    if ((entry.nKind & ExtVisibleItem::kSubMenu) != 0) draw.nFlags |= DRAWITEMDATA::kSubMenu;
    bool bDrawn = false;
    if ((draw.nFlags & DRAWITEMDATA::kOffered) != 0) {
      bDrawn = ::SendMessageA(m_hWndCmdReceiver, g_nMsgPopupDrawItem, 0, reinterpret_cast<LPARAM>(&draw)) != 0;
      if (hSelf != NULL && !::IsWindow(hSelf)) return;
      pItem = ItemGetInfo(entry.nIndex);
      if (pItem == nullptr) return;
      draw.pItem = pItem;
    }
    if (bDrawn) continue;
    const CExtCmdIcon* pIcon = pItem->GetIconPtr();
    const bool bIconOnly = pIcon != nullptr && !pIcon->IsEmpty() && (pItem->m_nDataFlags & ExtMenuItemData::kDataEmptyText) != 0;
    PaintItemDefault(dc, draw, pItem->IsInplaceEdit(), pItem->IsInplaceEdit() || bIconOnly, false, false, false);
  }
}

void CExtPopupMenuWnd::PaintItems(CDC& dc) {
  if (IsHorizontalNavigation()) {
    PaintToolButtonItems(dc);
    return;
  }
  CExtPaintManager* pPM = CurrentPaintManager();
  HDC hDC = dc.GetSafeHdc();
  std::vector<ExtVisibleItem> list;
  BuildVisibleItemList(list);
  const HWND hSelf = GetSafeHwnd();
  bool bLastToolButton = false;
  for (const ExtVisibleItem& entry : list) {
    if (!::RectVisible(hDC, &entry.rcItem) || !::RectVisible(hDC, &entry.rcBackground)) continue;
    const ExtMenuItemData* pItem = ItemGetInfo(entry.nIndex);
    if (pItem == nullptr) break;
    if (pItem->IsSeparator()) {
      if (bLastToolButton)
        pPM->PaintSeparator(dc, entry.rcBackground, false, true, this, 0);
      else
        pPM->PaintMenuSeparator(dc, entry.rcBackground, pItem->m_nIconAreaWidth,
                                g_bMenuHighlightRarely && (entry.nKind & ExtVisibleItem::kRarelyUsed) != 0, this, 0);
      bLastToolButton = false;
      continue;
    }
    DRAWITEMDATA draw{hDC, &entry.rcItem, &entry.rcBackground, pItem, this, 0};
    if (!m_bNoTrack && (m_dwTrackFlags & kTrackCustomDraw) != 0) draw.nFlags |= DRAWITEMDATA::kOffered;
    if ((entry.nKind & ExtVisibleItem::kSubMenu) != 0) draw.nFlags |= DRAWITEMDATA::kSubMenu;
    if (g_bMenuHighlightRarely) {
      if (entry.nKind & ExtVisibleItem::kRarelyUsed) draw.nFlags |= DRAWITEMDATA::kRare;
      if (entry.nKind & ExtVisibleItem::kRarelyUsedPrev) draw.nFlags |= DRAWITEMDATA::kRarePrev;
      if (entry.nKind & ExtVisibleItem::kRarelyUsedNext) draw.nFlags |= DRAWITEMDATA::kRareNext;
    }
    bool bDrawn = false;
    if ((draw.nFlags & DRAWITEMDATA::kOffered) != 0) {
      bDrawn =
          ExtSendPointerMessage(m_hWndCmdReceiver, kExtMsgPopupDrawItem, 0, reinterpret_cast<LPARAM>(&draw)) != 0;
      // The receiver may have closed the menu or changed its items.
      if (hSelf != NULL && !::IsWindow(hSelf)) return;
      pItem = ItemGetInfo(entry.nIndex);
      if (pItem == nullptr) return;
      draw.pItem = pItem;
    }
    if (!bDrawn) PaintItemDefault(dc, draw, false, false, false, false, false);
    bLastToolButton = (pItem->m_nDisplayFlags & ExtMenuItemData::kDisplayToolButton) != 0;
  }
}

void CExtPopupMenuWnd::PaintItemDefault(CDC& dc, const DRAWITEMDATA& draw, bool bNoIcon, bool bNoText,
                                        bool bNoCheck, bool bForceEnabled, bool bNoSelection) {
  CExtPaintManager* pPM = CurrentPaintManager();
  const ExtMenuItemData& r = *draw.pItem;
  CExtCmdIcon* pIcon = bNoIcon ? nullptr : r.GetIconPtr();
  if (pIcon != nullptr && pIcon->IsEmpty()) pIcon = nullptr;
  const CString strText = bNoText ? CString() : r.GetText();
  const CString strAccel = bNoText ? CString() : r.GetAccelText();
  const BYTE st = r.m_nStateFlags;
  const bool bEnabled = bForceEnabled || (r.IsPopup() && (r.m_nDisplayFlags & ExtMenuItemData::kDisplayPopupDisabled) == 0) ||
                        (r.IsCommand() && (st & (ExtMenuItemData::kStateAlwaysEnabled | ExtMenuItemData::kStateEnabled)) != 0) ||
                        (st & (ExtMenuItemData::kStateAlwaysEnabled | ExtMenuItemData::kStateEnabledLook)) != 0;
  const bool bBold = (r.m_nDisplayFlags & ExtMenuItemData::kDisplayBold) != 0;
  HFONT hBold = static_cast<HFONT>(pPM->Font(CExtPaintManager::kFontBold).GetSafeHandle());
  if ((r.m_nDisplayFlags & ExtMenuItemData::kDisplayToolButton) != 0 && !r.IsInplaceEdit()) {
    // A tool button: a flat push button; checked and radio show it pushed.
    const bool bPushed = (st & (ExtMenuItemData::kStateChecked | ExtMenuItemData::kStateRadio)) != 0 && !bNoCheck;
    const CExtPopupMenuWnd* pChild = ItemGetPopup(r.m_nPosition);
    const bool bHover = !bPushed && !bNoSelection &&
                        ((r.m_nDisplayFlags & ExtMenuItemData::kDisplaySelected) != 0 ||
                         (pChild != nullptr && pChild->GetSafeHwnd() != NULL && pChild->IsWindowVisible()));
    PushButtonPaintData button(this, true, *draw.pItemRect, strText, pIcon, true, bHover, bPushed, false, bEnabled,
                               true, false, false, DT_SINGLELINE | DT_CENTER | DT_VCENTER, bBold ? hBold : NULL,
                               r.IsPopup(), 0, false);
    pPM->PaintPushButton(dc, button);
    return;
  }
  MenuItemPaintData data(this, *draw.pItemRect, *draw.pBackgroundRect, r.m_nIconAreaWidth, strText, strAccel, pIcon,
                         (draw.nFlags & DRAWITEMDATA::kSubMenu) != 0,
                         !bNoSelection && (r.m_nDisplayFlags & ExtMenuItemData::kDisplaySelected) != 0,
                         !bNoCheck && !r.IsSeparator() && (st & ExtMenuItemData::kStateChecked) != 0,
                         !bNoCheck && !r.IsSeparator() && (st & ExtMenuItemData::kStateRadio) != 0,
                         r.IsCommand() && (st & ExtMenuItemData::kStateCheckKind2) != 0, bEnabled,
                         (draw.nFlags & DRAWITEMDATA::kRare) != 0, (draw.nFlags & DRAWITEMDATA::kRarePrev) != 0,
                         (draw.nFlags & DRAWITEMDATA::kRareNext) != 0, r.GetCmdID(),
                         bBold ? hBold : NULL);
  data.NoIconArea = (st & ExtMenuItemData::kStateNoIconArea) != 0;
  if (r.IsInplaceEdit()) {
    r.CalcEditRect(data.FieldRect, *draw.pItemRect, IsLayoutRightToLeft());
    r.GetBoundText(data.FieldText);
  }
  if (r.IsCommand() && r.m_dwIconAreaCheckBox != 0) {
    data.IconAreaCheckBox = 1;
    data.IconAreaChecked = (st & ExtMenuItemData::kStateIconAreaChecked) != 0;
  }
  pPM->PaintMenuItem(dc, data);
}

// Tracking ---------------------------------------------------------------------------------------------------

CPoint CExtPopupMenuWnd::PlaceBeside(UINT nFlags, const RECT& rc, int cx, int cy) const {
  switch (nFlags & kAlignMask) {
    case kAlignLeft:
      return CPoint(rc.left - cx, rc.top);
    case kAlignRightToLeft:
      return CPoint(rc.right, rc.top);
    case kAlignBottom:
      return CPoint(rc.left, rc.top - cy);
  }
  return CPoint(rc.left, rc.bottom);
}

void CExtPopupMenuWnd::RunModal() {
  // The object deletes itself with its window: only the handle is read here.
  const HWND hWnd = m_hWnd;
  MSG msg;
  while (::IsWindow(hWnd)) {
    if (!::GetMessageA(&msg, NULL, 0, 0)) {
      ::DestroyWindow(hWnd);
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

bool CExtPopupMenuWnd::TrackPopupMenu(UINT nFlags, int x, int y, LPCRECT lpRectExclude, void*, void*,
                                      UINT* pnResultCmdId, bool) {
  if (pnResultCmdId != nullptr) *pnResultCmdId = 0;
  if (ItemGetCount() == 0 || GetSafeHwnd() != NULL) return false;
  m_pnResultCmdId = (nFlags & kReturnCommand) != 0 ? pnResultCmdId : nullptr;
  CancelMenuTracking();
  m_dwMenuFlags |= kMenuShowAll;
  UpdateCmdUI();
  SyncLayout();
  const RECT rcContent = GetContentRect();
  const int cx = rcContent.right - rcContent.left, cy = rcContent.bottom - rcContent.top;
  if (lpRectExclude != NULL) {
    const CPoint pt = PlaceBeside(nFlags, *lpRectExclude, cx, cy);
    x = pt.x;
    y = pt.y;
  } else if ((nFlags & kAlignMask) == kAlignRightToLeft) {
    x -= cx;
  }
  if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, AfxRegisterWndClass(CS_SAVEBITS), "", WS_POPUP, x, y, cx, cy,
                m_hWndCmdReceiver, NULL))
    return false;
  m_bDeleteOnDestroy = true;
  g_pTracked = this;
  if (g_hKeyHook == NULL) g_hKeyHook = ::SetWindowsHookExA(WH_GETMESSAGE, TrackingHook, NULL, ::GetCurrentThreadId());
  Select(-1);
  if ((nFlags & kSelectFirst) != 0) MoveSelection(1);
  ShowWindow(SW_SHOWNOACTIVATE);
  if ((nFlags & kModal) != 0) RunModal();
  return true;
}

int CExtPopupMenuWnd::ItemAt(CPoint pt) const {
  for (int i = 0; i < ItemGetCount(); ++i) {
    RECT rc;
    if (GetItemRect(i, rc, false) && ::PtInRect(&rc, pt)) return ItemGetInfo(i)->IsSeparator() ? -1 : i;
  }
  return -1;
}

void CExtPopupMenuWnd::Select(int nIndex) {
  if (ExtMenuItemData* pOld = ItemGetInfo(m_nSelected)) pOld->m_nDisplayFlags &= ~ExtMenuItemData::kDisplaySelected;
  m_nSelected = nIndex;
  if (ExtMenuItemData* pNew = ItemGetInfo(m_nSelected)) pNew->m_nDisplayFlags |= ExtMenuItemData::kDisplaySelected;
  if (GetSafeHwnd() != NULL) Invalidate();
}

void CExtPopupMenuWnd::MoveSelection(int nStep) {
  const int n = ItemGetCount();
  for (int nTry = 0, i = m_nSelected; nTry < n; ++nTry) {
    i = (i + nStep + n) % n;
    if (!ItemGetInfo(i)->IsSeparator() && ItemIsEnabled(i) && ItemIsDisplayed(i)) {
      Select(i);
      break;
    }
  }
}

void CExtPopupMenuWnd::Close() {
  if (m_bClosing || GetSafeHwnd() == NULL) return;
  m_bClosing = true;
  DestroyWindow();
}

void CExtPopupMenuWnd::Pick(int nIndex) {
  if (!ItemIsEnabled(nIndex) || !ItemGetInfo(nIndex)->IsCommand()) return;
  const UINT nCmdId = ItemGetCmdID(nIndex);
  const HWND hReceiver = m_hWndCmdReceiver;
  UINT* pnResult = m_pnResultCmdId;
  Close();
  if (pnResult != nullptr) {
    *pnResult = nCmdId;
    return;
  }
  // Through the receiver's command profile, so the use is counted.
  CExtCmdManager* pManager = CmdManagerFromHolder();
  CExtCmdItem* pItem = pManager != nullptr ? pManager->GetCommand(CmdProfileNameForWindow(hReceiver), nCmdId) : nullptr;
  if (pItem != nullptr) {
    pItem->Deliver(hReceiver, false);
    return;
  }
  POINT pt = {0, 0};
  ::GetCursorPos(&pt);
  const CmdDelivery d = CmdDeliveryMessage(nCmdId, pt.x, pt.y);
  ::PostMessageA(hReceiver, d.nMessage, d.wParam, d.lParam);
}

LRESULT CExtPopupMenuWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      CPaintDC dc(this);
      PaintContent(dc);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_MOUSEMOVE: {
      const int nIndex = ItemAt(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
      if (nIndex != m_nSelected) Select(nIndex);
      return 0;
    }
    case WM_LBUTTONUP:
      Pick(ItemAt(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))));
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Keys arrive here through the tracking hook, posted.
      switch (wParam) {
        case VK_ESCAPE:
        case VK_MENU:
          Close();
          return 0;
        case VK_UP:
          MoveSelection(-1);
          return 0;
        case VK_DOWN:
          MoveSelection(1);
          return 0;
        case VK_RETURN:
          Pick(m_nSelected);
          return 0;
      }
      break;
    case WM_CANCELMODE:
    case WM_CLOSE:
      Close();
      return 0;
    case WM_DESTROY:
      if (g_pTracked == this) {
        g_pTracked = nullptr;
        if (g_hKeyHook != NULL) ::UnhookWindowsHookEx(g_hKeyHook);
        g_hKeyHook = NULL;
      }
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void CExtPopupMenuWnd::PostNcDestroy() {
  if (m_bDeleteOnDestroy) delete this;
}
