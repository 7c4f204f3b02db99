/*
 * Builds, paints and closes the windows of popup menus, one object per level, on top of a
 * windowless core and a base window class. Items come from a Windows menu or single inserts, a
 * command-UI pass sets their state, and painting runs from the animation or buffered pass through
 * the rows down to the paint manager. The levels share one tracking state holding the tracked
 * menu, the focus menu and the input lock. Messages sent to the command receiver can close the
 * menu in the middle of a method, so code saves the window handle first and tests it before
 * touching members again.
 */
#include "ExtPopupMenuWnd.h"

#include <algorithm>

#include "ExtCmdManager.h"
#include "ExtDcKeeper.h"
#include "ExtMemoryDC.h"
#include "ExtMenuSourceWin.h"
#include "ExtPaintManager.h"
#include "ExtPaletteSelection.h"
#include "ExtPmHolder.h"
#include "ExtRegisteredMessages.h"
#include "ExtResourceManager.h"
#include "ExtWndChecks.h"
#include "PopupAnimation.h"
#include "afxadv.h"
#include "afxwin_mdi.h"

namespace {

// The expand row asks a menu for the icon column of its last item; an
// empty menu has none.
int LastItemIconArea(CObject* pMenu) {
  // The cast is unchecked, so the caller must pass a CExtPopupMenuWnd.
  const CExtPopupMenuWnd* pPopup = static_cast<const CExtPopupMenuWnd*>(pMenu);
  // Both branches return on the first pass, so the last item alone decides: with icon widths 20
  // and 24 the answer is 24, or 0 if that last item is a tool button.
  for (int i = pPopup->ItemGetCount() - 1; i >= 0; --i) {
    const ExtMenuItemData* p = pPopup->ItemGetInfo(i);
    if ((p->m_nDisplayFlags & ExtMenuItemData::kDisplayToolButton) == 0) return p->m_nIconAreaWidth;
    return 0;
  }
  return 0;
}

using extchk::IsEmptyRc;

}  // namespace

// A menu being closed is no longer tracked: its close pumps messages, and
// what runs there sees the menu gone.
bool IsMenuTracking() {
  const MenuTrackingState& state = ExtMenuTrackingState();
  return state.GetTrackedMenu() != nullptr && !state.IsClosing();
}

// Does nothing while a tear-off listener is set, so a drag in progress keeps its menu. The
// IsClosing test stops a second Close from starting inside the messages the first one pumps.
void CancelMenuTracking() {
  MenuTrackingState& state = ExtMenuTrackingState();
  if (state.GetTrackedMenu() == nullptr || state.IsClosing() || g_pExtMenuTearOffListener != nullptr) return;
  state.Close();
}

// The runtime class made here is what the IsKindOf tests in RepaintChain and
// PaintParentItemCallback rely on before they cast a window found by its handle.
IMPLEMENT_DYNCREATE(CExtPopupMenuWnd, CExtPopupBaseWnd)

// Registered by the library's start-up (ExtRegisteredMessages.h).
const UINT& CExtPopupMenuWnd::g_nMsgPopupDrawItem = g_nExtMsgIds[kExtMsgPopupDrawItem];
// These members are references into the id table, not copies, so an id registered after static
// initialisation is still seen through them.
const UINT& CExtPopupMenuWnd::g_nMsgPopupDrawLeftArea = g_nExtMsgIds[kExtMsgPopupDrawLeftArea];
const UINT& CExtPopupMenuWnd::g_nMsgPopupDrawBackground = g_nExtMsgIds[kExtMsgPopupDrawBackground];
const UINT& CExtPopupMenuWnd::g_nMsgPrepareMenu = g_nExtMsgIds[kExtMsgPrepareMenu];
const UINT& CExtPopupMenuWnd::g_nMsgPrepareOneMenuLevel = g_nExtMsgIds[kExtMsgPrepareOneMenuLevel];
const UINT& CExtPopupMenuWnd::g_nMsgPrepareDesktopBk = g_nExtMsgIds[kExtMsgPrepareDesktopBk];
const UINT& CExtPopupMenuWnd::g_nMsgPopupNext = g_nExtMsgIds[kExtMsgPopupNext];
const UINT& CExtPopupMenuWnd::g_nMsgPopupPrev = g_nExtMsgIds[kExtMsgPopupPrev];
const UINT& CExtPopupMenuWnd::g_nMsgNotifyMenuExpanded = g_nExtMsgIds[kExtMsgNotifyMenuExpanded];
const UINT& CExtPopupMenuWnd::g_nMsgNotifyMenuClosed = g_nExtMsgIds[kExtMsgNotifyMenuClosed];
const UINT& CExtPopupMenuWnd::g_nMsgCreateInplaceEdit = g_nExtMsgIds[kExtMsgCreateInplaceEdit];
const UINT& CExtPopupMenuWnd::g_nMsgItemCoveringNotification = g_nExtMsgIds[kExtMsgItemCoveringNotification];
const UINT& CExtPopupMenuWnd::g_nMsgTearOff = g_nExtMsgIds[kExtMsgTearOff];
const UINT& CExtPopupMenuWnd::g_nMsgCustomFloatPos = g_nExtMsgIds[kExtMsgCustomFloatPos];
bool CExtPopupMenuWnd::g_bUseWorkArea = true;
// Both on, as the library ships; the program turns them off at start-up.
bool CExtPopupMenuWnd::g_bMenuHideRarely = true;
// When this is off, PaintItems sets none of the rare flags and rarely used rows look like ordinary
// ones.
bool CExtPopupMenuWnd::g_bMenuHighlightRarely = true;
bool CExtPopupMenuWnd::g_bMenuFirstLetterAccessKey = false;
bool CExtPopupMenuWnd::g_bMenuLargeIcons = false;
bool CExtPopupMenuWnd::g_bMenuHoverTakesFocus = true;
bool CExtPopupMenuWnd::g_bMenuExpandStretch = false;

namespace {

// The registered messages a menu's windows send, in the order the class
// names them (each registered under "CExtPopupMenuWnd::" and its name).
const ExtMsg kMenuClassMessages[] = {
    kExtMsgPrepareMenu,          kExtMsgPrepareOneMenuLevel, kExtMsgPrepareDesktopBk,
    kExtMsgPopupNext,            kExtMsgPopupPrev,           kExtMsgNotifyMenuExpanded,
    kExtMsgNotifyMenuClosed,     kExtMsgPopupDrawItem,       kExtMsgPopupDrawLeftArea,
    kExtMsgPopupDrawBackground,  kExtMsgCreateInplaceEdit,   kExtMsgItemCoveringNotification,
    kExtMsgTearOff,              kExtMsgCustomFloatPos,
};
// The count is computed from the array, so a message added there needs no second change here.
const CExtPopupMenuWnd::ClassTable kMenuClassTable{
    "CExtPopupMenuWnd", kMenuClassMessages, static_cast<int>(sizeof(kMenuClassMessages) / sizeof(ExtMsg)), nullptr};

}  // namespace

const CExtPopupMenuWnd::ClassTable& CExtPopupMenuWnd::GetClassTable() const { return kMenuClassTable; }

// Runs for sub-menus too, since NewChildPopup uses it; storing the same function pointer again
// changes nothing.
CExtPopupMenuWnd::CExtPopupMenuWnd() {
  ExtMenuInstallServices();
  g_pfnExtMenuLastItemIconArea = LastItemIconArea;
  ResetTrackingData();
}

CExtPopupMenuWnd::~CExtPopupMenuWnd() {
  // A menu deleted by anyone but the tracking state is forgotten by it.
  GetTrackingState().ForgetMenu(this);
  // Cleared before the window is destroyed, so that PostNcDestroy returns early. Otherwise it
  // could notify the receiver and have the tracking state close, and so delete, an object already
  // being destroyed.
  m_bHadWindow = false;
  if (GetSafeHwnd() != NULL) CExtPopupBaseWnd::DestroyWindow();
  ItemRemoveAll();
}

// The core creates sub-menus through this hook, which is how every level built by it gets the full
// window type that ItemGetPopup casts to.
ExtPopupMenuCore* CExtPopupMenuWnd::NewChildPopup() { return new CExtPopupMenuWnd; }

// Casting back to the full type lets delete run this class's destructor; the pointer must
// therefore be one that NewChildPopup made.
void CExtPopupMenuWnd::DeleteChildPopup(ExtPopupMenuCore* pChild) { delete static_cast<CExtPopupMenuWnd*>(pChild); }

// Returns null when the core has no sub-menu for the index, so callers test the result before
// using it.
CExtPopupMenuWnd* CExtPopupMenuWnd::ItemGetPopup(int nIndex) const {
  return static_cast<CExtPopupMenuWnd*>(ItemGetPopupCore(nIndex));
}

bool CExtPopupMenuWnd::CreatePopupMenu(HWND hWndCmdReceiver) { return CreatePopupMenuCore(hWndCmdReceiver); }

namespace {
// A command icon of a borrowed Windows icon (empty for none).
CExtCmdIcon IconOf(HICON hIcon) {
  CExtCmdIcon icon;
  if (hIcon != NULL) icon.AssignFromHICON(hIcon, true);
  return icon;
}
}  // namespace

// The icon is a local that ends with this call, and its address is passed even when it is empty,
// so no icon arrives as an empty one rather than a null pointer.
bool CExtPopupMenuWnd::ItemInsertWithIcon(UINT nCmdId, int nPos, const char* pszText, HICON hIcon, HWND hWndCmdRecv) {
  const CExtCmdIcon icon = IconOf(hIcon);
  return ItemInsert(nCmdId, nPos, pszText, &icon, hWndCmdRecv);
}

bool CExtPopupMenuWnd::ItemInsertExWithIcon(UINT nCmdId, int nPos, const char* pszText, const char* pszAccelText,
                                            HICON hIcon, int nCheckKind, HWND hWndCmdRecv) {
  const CExtCmdIcon icon = IconOf(hIcon);
  return ItemInsertCommand(nCmdId, nPos, pszText, pszAccelText, &icon, nCheckKind, hWndCmdRecv);
}

// Rebuilds the items from a Windows menu. Any failure before BuildItems leaves the old items in
// place, while a null pMenu empties the menu.
bool CExtPopupMenuWnd::UpdateFromMenu(HWND hWndCmdReceiver, CMenu* pMenu, bool bPopupMenu, bool bTopLevel,
                                      bool bNoRefToCmdMngr) {
  // The receiver is stored first because the command profile below is looked up by it; it stays
  // changed even if a later step fails.
  if (hWndCmdReceiver != NULL) m_hWndCmdReceiver = hWndCmdReceiver;
  if (pMenu == nullptr) {
    // No menu: the items go, and with them the sub-menus; nothing was
    // built from a menu, so the answer is false.
    ItemRemoveAll();
    return false;
  }
  if (!::IsMenu(pMenu->m_hMenu)) return false;
  HMENU hMenu = pMenu->m_hMenu;
  // A menu resource is usually a bar with the popup as its first entry, so the items wanted are
  // those of sub-menu 0, not of the bar itself.
  if (bPopupMenu) {
    hMenu = ::GetSubMenu(hMenu, 0);
    if (hMenu == NULL) return false;
  }
  // The command manager goes over the menu before the items are built from it; without a manager,
  // or if it refuses, nothing is built.
  if (!bNoRefToCmdMngr) {
    CExtCmdManager* pManager = CmdManagerFromHolder();
    if (pManager == nullptr ||
        !pManager->UpdateFromMenu(CmdProfileNameForWindow(m_hWndCmdReceiver), hMenu, false, true, true))
      return false;
  }
  // The source and the recent-file wrapper are locals that serve this one BuildItems call; with no
  // application object the file list is null.
  const ExtMenuSourceWin source(hMenu);
  CWinApp* pApp = AfxGetApp();
  const ExtMenuRecentFilesWin files(pApp != nullptr ? pApp->m_pRecentFileList : nullptr);
  return BuildItems(&source, bTopLevel, bNoRefToCmdMngr, &files);
}

bool CExtPopupMenuWnd::LoadMenu(HWND hWndCmdReceiver, UINT nResourceId, bool bPopupMenu, bool bNoRefToCmdMngr) {
  CExtResourceManager* pRM = ResourceManagerFromHolder();
  CMenu menu;
  if (pRM == nullptr || !pRM->LoadMenu(menu, MAKEINTRESOURCE(nResourceId))) return false;
  // The result is kept in a variable because the loaded menu has to be destroyed on success and
  // failure alike. The items built must not refer to its handle, which is dead after the next
  // line.
  const bool bResult = UpdateFromMenu(hWndCmdReceiver, &menu, bPopupMenu, true, bNoRefToCmdMngr);
  menu.DestroyMenu();
  return bResult;
}

// Builds a new Windows menu that the caller owns and must destroy. Windows destroys attached
// sub-menus along with their parent, so one DestroyMenu on the result is enough.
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
    // Windows puts the text after a tab in the shortcut column, so "Open" with "Ctrl+O" becomes
    // one string with a tab between the two.
    if (!p->GetAccelText().IsEmpty()) strText += "\t" + p->GetAccelText();
    if (p->IsCommand()) {
      ::AppendMenuA(hMenu, MF_STRING, p->GetCmdID(), strText);
      continue;
    }
    const CExtPopupMenuWnd* pChild = ItemGetPopup(i);
    // A shallow export still gives a popup item a sub-menu, but an empty one; a deep export
    // recurses into the child.
    HMENU hSub = (bDeep && pChild != nullptr) ? pChild->ExportToMenu(true) : ::CreatePopupMenu();
    // An item whose sub-menu cannot be made is left out, and the export goes on with the next one.
    if (hSub == NULL) continue;
    // A sub-menu that could not be appended is destroyed here, once.
    if (!::AppendMenuA(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), strText)) ::DestroyMenu(hSub);
  }
  return hMenu;
}

// Collects the children of the nearest MDI frame, searching upward from the given window or,
// without one, from the command receiver. Returns false when no frame with a client window is
// found.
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
  // MFC marks a child pseudo-inactive when Windows still calls it active although it is hidden. It
  // is then not reported as active, so no entry of the list is.
  if (pActive != nullptr && pActive->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) &&
      static_cast<CMDIChildWnd*>(pActive)->m_bPseudoInactive && (pActive->GetStyle() & WS_VISIBLE) == 0)
    hActive = NULL;
  std::vector<ExtMdiChildInfo> children;
  // The MDI client numbers its children without gaps, so the first missing id ends the list: with
  // three children the fourth lookup returns NULL. Hidden children are listed too, with their
  // visible flag false.
  for (UINT nId = kCmdMdiFirstChild;; ++nId) {
    HWND hChild = ::GetDlgItem(pFrame->m_hWndMDIClient, static_cast<int>(nId));
    if (hChild == NULL) break;
    // Longer titles are cut to 255 bytes, which leaves room for the terminating zero.
    char szTitle[256] = {0};
    ::GetWindowTextA(hChild, szTitle, sizeof(szTitle));
    children.push_back({nId, szTitle, (::GetWindowLongA(hChild, GWL_STYLE) & WS_VISIBLE) != 0, hChild == hActive});
  }
  return AppendMdiWindowList(children);
}

// Command-UI pass -------------------------------------------------------------------------------------------

CExtPopupMenuWnd::CExtPopupMenuCmdUI::CExtPopupMenuCmdUI(CExtPopupMenuWnd& popup, HWND hWndCmdRecv)
    : m_hWndCmdRecv(hWndCmdRecv), m_pPopup(&popup) {
  // MFC expects the item count here. Only a pointer to the menu is kept, so the menu must outlive
  // this object.
  m_nIndexMax = static_cast<UINT>(popup.ItemGetCount());
}

void CExtPopupMenuWnd::CExtPopupMenuCmdUI::Enable(BOOL bOn) {
  // Tells CCmdUI::DoUpdate that a handler has decided. Without it, a handler's Enable(FALSE) would
  // be overwritten with TRUE whenever a command handler for the id exists.
  m_bEnableChanged = TRUE;
  m_pPopup->CmdUIEnable(static_cast<int>(m_nIndex), m_nID, bOn != FALSE);
}
void CExtPopupMenuWnd::CExtPopupMenuCmdUI::SetCheck(int nCheck) {
  // The three-state value is reduced to on or off: 0 clears the check, while 1 and the
  // indeterminate 2 both set it.
  m_pPopup->CmdUISetCheck(static_cast<int>(m_nIndex), m_nID, nCheck != 0);
}
// Like its neighbours, this passes both index and id to the menu, and does not call the CCmdUI
// version, which would act on a Windows menu.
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
    // An item's own receiver goes first, then the menu's. The permanent lookup finds only windows
    // that have a lasting MFC object on this thread, and a temporary wrapper would have no message
    // map of its own to answer.
    CWnd* pTarget = pItem != nullptr ? CWnd::FromHandlePermanent(pItem->m_hWndCmdReceiver) : nullptr;
    if (pTarget == nullptr) pTarget = CWnd::FromHandlePermanent(popup.GetCmdReceiverHWND());
    CExtPopupMenuWnd::CExtPopupMenuCmdUI cmdUI(popup, popup.GetCmdReceiverHWND());
    cmdUI.m_nID = nCmdId;
    cmdUI.m_nIndex = static_cast<UINT>(nIndex);
    if (pTarget == nullptr) {
      cmdUI.Enable(FALSE);  // no handler can claim it
      return;
    }
    // TRUE makes MFC disable the item when neither an update handler nor a command handler is
    // found along the route.
    cmdUI.DoUpdate(pTarget, TRUE);
  }
};

}  // namespace

void CExtPopupMenuWnd::UpdateCmdUI() {
  // The router holds no state, so a local one is enough for the pass; the core calls its DoUpdate
  // for the items.
  CmdUIRouter router;
  UpdateCmdUICore(router);
}

// Painting ---------------------------------------------------------------------------------------------------

// A sub-menu reads as its parent does; the top level as the user
// interface's language (the resource manager).
bool CExtPopupMenuWnd::IsLayoutRightToLeft() const {
  // The recursion climbs to the top level, so one chain of menus cannot mix reading directions.
  if (const CExtPopupMenuWnd* pParent = GetParentMenu()) return pParent->IsLayoutRightToLeft();
  return CExtPopupBaseWnd::IsLayoutRightToLeft();
}

// Paints one frame from back to front: background, border, rows, expand row, scroll areas, left
// area, tear-off bar. The menu may have no window yet; then the window tests are skipped and the
// expand row is never hot.
void CExtPopupMenuWnd::PaintContent(CDC& dc) {
  CExtPaintManager* pPM = CurrentPaintManager();
  HDC hDC = dc.GetSafeHdc();
  if (pPM == nullptr || hDC == NULL) return;
  const HWND hSelf = GetSafeHwnd();
  ExtDcKeeper keep(hDC);
  const RECT rcContent = GetContentRect();
  CExtPaletteSelection palette(pPM, hDC);
  ::SelectObject(hDC, pPM->Font(CExtPaintManager::kFontNormal).GetSafeHandle());
  DWORD dwPainted = 0;
  // False means the window was destroyed during the offer, so no further member may be read.
  if (!OfferBackground(dc, dwPainted)) return;
  if ((dwPainted & DRAWBACKGROUNDDATA::kPaintedBackground) == 0) {
    // A palette with this flag takes the docker's background, clipped to the content so that it
    // cannot spill into the shadow strips. Without a window, or if the docker declines, a plain
    // fill replaces it.
    if (IsHorizontalNavigation() && (m_dwTrackFlags & kTrackPaletteBackground) != 0) {
      ::IntersectClipRect(hDC, rcContent.left, rcContent.top, rcContent.right, rcContent.bottom);
      if (hSelf == NULL || !pPM->PaintDockerBackground(true, dc, this, 0))
        dc.FillSolidRect(&rcContent, pPM->GetColor(kExtClr3dFaceOut, this, 0));
      ::SelectClipRgn(hDC, NULL);
    } else {
      const COLORREF clr = pPM->GetBaseFaceColor(this, 0);
      // COLORREF(-1) stands for no colour, and the background is then left as it is.
      if (clr != COLORREF(-1)) dc.FillSolidRect(&rcContent, clr);
    }
  }
  // Background and frame have separate flags, so a receiver can paint one and leave the other to
  // the paint manager.
  if ((dwPainted & DRAWBACKGROUNDDATA::kPaintedFrame) == 0) pPM->PaintMenuBorder(dc, rcContent, this, 0);
  RECT rcExpand;
  GetExpandRect(rcExpand);
  // The expand row is clipped out while the items are painted.
  if (!IsEmptyRc(rcExpand)) ::ExcludeClipRect(hDC, rcExpand.left, rcExpand.top, rcExpand.right, rcExpand.bottom);
  // The scroll areas are visited twice, with true before the rows and with false once the rows and
  // the expand row are done.
  PaintScrollAreas(dc, true);
  PaintItems(dc);
  // Rows may be offered to the receiver, which can close the menu; stopping here keeps the steps
  // below off a destroyed window.
  if (hSelf != NULL && !::IsWindow(hSelf)) return;
  ::SelectClipRgn(hDC, NULL);
  if (!IsEmptyRc(rcExpand)) {
    // Hot under the cursor, unless a tear-off drag runs.
    POINT pt{-1, -1};
    // If the cursor cannot be read, the point stays at -1, -1, outside the client area, and the
    // row is drawn cold.
    if (hSelf != NULL && ::GetCursorPos(&pt)) ::ScreenToClient(hSelf, &pt);
    const bool bHot = hSelf != NULL && g_pExtMenuTearOffListener == nullptr && ::PtInRect(&rcExpand, pt) != FALSE;
    pPM->PaintMenuExpandArea(dc, rcExpand, bHot, bHot, this, 0);
  }
  PaintScrollAreas(dc, false);
  PaintLeftArea(dc);
  PaintTearOffBar(dc);
}

bool CExtPopupMenuWnd::OfferBackground(CDC& dc, DWORD& dwPainted) {
  const HWND hSelf = GetSafeHwnd();
  // The record lives on this stack, so the receiver may use it only during the send. It answers by
  // setting bits in dwFlags, which go back to PaintContent.
  DRAWBACKGROUNDDATA bk{dc.GetSafeHdc(), GetContentRect(), this, 0};
  ExtSendPointerMessage(m_hWndCmdReceiver, kExtMsgPopupDrawBackground, 0, reinterpret_cast<LPARAM>(&bk));
  dwPainted = bk.dwFlags;
  // The send may have closed the menu: nothing more is painted then.
  return hSelf == NULL || ::IsWindow(hSelf);
}

// The menu draws nothing here itself; it only hands the strip to the receiver, and needs no window
// check afterwards because it reads no member after the send.
void CExtPopupMenuWnd::PaintLeftArea(CDC& dc) {
  if (m_nLeftAreaWidth == 0) return;
  const RECT rcContent = GetContentRect();
  const RECT m = Services().GetMenuBorderMargins();
  // The strip lies inside the border margins: with the content starting at 0, a left margin of 2
  // and a width of 20, it runs from x 2 to x 22.
  const RECT rcLeft{rcContent.left + m.left, rcContent.top + m.top, rcContent.left + m.left + m_nLeftAreaWidth,
                    rcContent.bottom - m.bottom};
  DRAWLEFTAREADATA left{dc.GetSafeHdc(), &rcLeft, this};
  ExtSendPointerMessage(m_hWndCmdReceiver, kExtMsgPopupDrawLeftArea, 0, reinterpret_cast<LPARAM>(&left));
}

namespace {
// A palette button showing only its icon (its text left out by the layout).
bool IsIconOnly(const ExtMenuItemData& item) {
  // An item flagged for empty text but without a usable icon does not count, so its text is still
  // drawn and the button is not blank.
  const CExtCmdIcon* pIcon = item.GetIconPtr();
  return pIcon != nullptr && !pIcon->IsEmpty() && (item.m_nDataFlags & ExtMenuItemData::kDataEmptyText) != 0;
}
}  // namespace

// The palette counterpart of the loop in PaintItems, with its own visible list and without the
// rare flags, since a palette does not mark rarely used items.
void CExtPopupMenuWnd::PaintToolButtonItems(CDC& dc) {
  CExtPaintManager* pPM = CurrentPaintManager();
  HDC hDC = dc.GetSafeHdc();
  std::vector<ExtVisibleItem> list;
  CollectVisibleItems(list);
  const HWND hSelf = GetSafeHwnd();
  const bool bOffered = IsCustomDrawOffered();
  for (const ExtVisibleItem& entry : list) {
    // Entries wholly outside the clip region are skipped before the receiver is asked, so it gets
    // no draw request for them.
    if (!::RectVisible(hDC, &entry.rcItem)) continue;
    const ExtMenuItemData* pItem = ItemGetInfo(entry.nIndex);
    if (pItem == nullptr) break;
    if (pItem->IsSeparator()) {
      pPM->PaintSeparator(dc, entry.rcBackground, false, true, this, 0);
      continue;
    }
    DRAWITEMDATA draw{hDC, &entry.rcItem, &entry.rcBackground, pItem, this, 0};
    if (bOffered) draw.nFlags |= DRAWITEMDATA::kOffered;
    if ((entry.nKind & ExtVisibleItem::kSubMenu) != 0) draw.nFlags |= DRAWITEMDATA::kSubMenu;
    bool bDrawn = false;
    if ((draw.nFlags & DRAWITEMDATA::kOffered) != 0) {
      bDrawn = ::SendMessageA(m_hWndCmdReceiver, g_nMsgPopupDrawItem, 0, reinterpret_cast<LPARAM>(&draw)) != 0;
      if (hSelf != NULL && !::IsWindow(hSelf)) return;
      // The record is fetched again by index because the old pointer may be dead after the send;
      // an index that no longer exists ends the pass.
      pItem = ItemGetInfo(entry.nIndex);
      if (pItem == nullptr) return;
      draw.pItem = pItem;
    }
    if (bDrawn) continue;
    // An in-place edit is drawn with neither icon nor text, and an icon-only button loses just its
    // text.
    PaintItemDefault(dc, draw, pItem->IsInplaceEdit(), pItem->IsInplaceEdit() || IsIconOnly(*pItem), false, false,
                     false);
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
  const bool bOffered = IsCustomDrawOffered();
  // Remembers whether the row before was a tool button: a separator after one is drawn in toolbar
  // style, any other in menu style with the icon column. A separator resets it.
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
    if (bOffered) draw.nFlags |= DRAWITEMDATA::kOffered;
    if ((entry.nKind & ExtVisibleItem::kSubMenu) != 0) draw.nFlags |= DRAWITEMDATA::kSubMenu;
    // The neighbour flags tell the painter that the row before or after is rarely used too, so
    // that adjoining marked rows can be joined.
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

// The flag is read from the tracked top menu, not from this level, so the sub-menus of a tracked
// menu follow its choice. A menu in no-track mode makes no offer.
bool CExtPopupMenuWnd::IsCustomDrawOffered() const {
  if (QueryModeFlag()) return false;
  const CExtPopupMenuWnd* pTracked = GetTrackingState().GetTrackedMenu();
  return pTracked != nullptr && (pTracked->m_dwTrackFlags & kTrackCustomDraw) != 0;
}

// Turns an item record into the data the paint manager draws, as a push button for tool buttons or
// a menu row for the rest. The bNo arguments suppress single parts, and bForceEnabled overrides
// the item's state.
void CExtPopupMenuWnd::PaintItemDefault(CDC& dc, const DRAWITEMDATA& draw, bool bNoIcon, bool bNoText,
                                        bool bNoCheck, bool bForceEnabled, bool bNoSelection) {
  CExtPaintManager* pPM = CurrentPaintManager();
  const ExtMenuItemData& r = *draw.pItem;
  CExtCmdIcon* pIcon = bNoIcon ? nullptr : r.GetIconPtr();
  // An empty icon is treated as none, so the painter sees a null pointer rather than an image with
  // no size.
  if (pIcon != nullptr && pIcon->IsEmpty()) pIcon = nullptr;
  // With large menu icons the rows are measured for twice the icon's size,
  // and a copy of that size is drawn.
  CExtCmdIcon iconLarge;
  if (pIcon != nullptr && Services().IsLargeMenuIcons()) {
    const CSize size = pIcon->GetSize();
    // A 16 by 16 icon is drawn at 32 by 32. If scaling fails, the original is used. The copy is
    // declared outside this block because pIcon points to it until the painting is done.
    if (iconLarge.AssignScaled(*pIcon, SIZE{size.cx * 2, size.cy * 2})) pIcon = &iconLarge;
  }
  const CString strText = bNoText ? CString() : r.GetText();
  const CString strAccel = bNoText ? CString() : r.GetAccelText();
  const BYTE st = r.m_nStateFlags;
  // Three ways to look enabled: a popup not marked disabled, a command with an enabled state, or
  // an item with the enabled look. A command with only the enabled look is thus drawn normally.
  const bool bEnabled = bForceEnabled || (r.IsPopup() && (r.m_nDisplayFlags & ExtMenuItemData::kDisplayPopupDisabled) == 0) ||
                        (r.IsCommand() && (st & (ExtMenuItemData::kStateAlwaysEnabled | ExtMenuItemData::kStateEnabled)) != 0) ||
                        (st & (ExtMenuItemData::kStateAlwaysEnabled | ExtMenuItemData::kStateEnabledLook)) != 0;
  const bool bBold = (r.m_nDisplayFlags & ExtMenuItemData::kDisplayBold) != 0;
  HFONT hBold = static_cast<HFONT>(pPM->Font(CExtPaintManager::kFontBold).GetSafeHandle());
  if ((r.m_nDisplayFlags & ExtMenuItemData::kDisplayToolButton) != 0 && !r.IsInplaceEdit()) {
    // A tool button: a flat push button; checked and radio show it pushed.
    const bool bPushed = (st & (ExtMenuItemData::kStateChecked | ExtMenuItemData::kStateRadio)) != 0 && !bNoCheck;
    // The record may be another menu's (the parent item painted into a
    // joined sub-menu): its own sub-menu pointer, not this menu's index.
    const CExtPopupMenuWnd* pChild = static_cast<const CExtPopupMenuWnd*>(r.m_pSubPopup);
    // The button also stays lit while its sub-menu is on screen, even after the selection has left
    // it. A pushed button never shows as hovered.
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
  // These fields are not constructor arguments and must be set before PaintMenuItem reads the
  // data.
  data.NoIconArea = (st & ExtMenuItemData::kStateNoIconArea) != 0;
  if (r.IsInplaceEdit()) {
    // The field's place depends on the reading direction, so it is worked out at paint time from
    // the item rectangle; the text shown is the bound value.
    r.CalcEditRect(data.FieldRect, *draw.pItemRect, IsLayoutRightToLeft());
    r.GetBoundText(data.FieldText);
  }
  if (r.IsCommand() && r.m_dwIconAreaCheckBox != 0) {
    data.IconAreaCheckBox = 1;
    data.IconAreaChecked = (st & ExtMenuItemData::kStateIconAreaChecked) != 0;
  }
  pPM->PaintMenuItem(dc, data);
}

// Window and tracking state --------------------------------------------------------------------------------

MenuTrackingState& CExtPopupMenuWnd::GetTrackingState() { return ExtMenuTrackingState(); }

CExtPopupMenuWnd* CExtPopupMenuWnd::GetFocusMenu() { return GetTrackingState().GetFocusMenu(); }

// Without a window the focus is cleared instead, so the shared state never gets a menu from here
// that could not be shown.
void CExtPopupMenuWnd::SetFocusToThis() { GetTrackingState().SetFocusMenu(GetSafeHwnd() != NULL ? this : nullptr); }

// Gives up the focus only if this menu holds it, and leaves the state alone when nothing is
// tracked or a close is under way.
void CExtPopupMenuWnd::ReleaseFocus() {
  MenuTrackingState& state = GetTrackingState();
  if (state.GetFocusMenu() == this && state.GetTrackedMenu() != nullptr && !state.IsClosing())
    state.SetFocusMenu(nullptr);
}

// Returns the per-tracking state to its starting values and keeps the items. The m_bNoTrack member
// is not touched, so a menu marked by it stays in no-track mode.
void CExtPopupMenuWnd::ResetTrackingData() {
  ResetAnimation();
  // Clears the joined bit alone; the other placement flags survive.
  m_nPlacementFlags &= static_cast<BYTE>(~kPlacementJoined);
  m_dwMenuFlags = 0;
  m_bNoItemTip = false;
  m_nSelected = m_nPendingItem = m_nHoverItem = kItemNone;
  m_nScrollOffset = 0;
  m_dwTrackFlags = 0;
  m_expandHover.Reset();
  m_nScrollDelta = 0;
  m_rcScrollUp = m_rcScrollDown = RECT{0, 0, 0, 0};
  m_nPlacementSide = 0;
}

void CExtPopupMenuWnd::StartAnimation() {
  if (QueryModeFlag()) return;
  // A sub-menu armed to open by hovering would open in the middle of the
  // animation, whose lock holds every other input back.
  const HWND hSelf = GetSafeHwnd();
  // Disarming the pending item, and later the base class's start, can run code that destroys the
  // window, hence a check after each.
  SetPendingItem(kItemNone);
  if (hSelf != NULL && !::IsWindow(hSelf)) return;
  m_wndItemTip.Hide();
  CExtPopupBaseWnd::StartAnimation();
  if (hSelf != NULL && !::IsWindow(hSelf)) return;
  MenuTrackingState& state = GetTrackingState();
  // The base class may finish at once when there is nothing to animate. The lock is then not
  // taken, and one this menu still holds is released, since otherwise input would stay blocked.
  if (!IsAnimationEnded())
    state.SetInputLock(this);
  else if (state.GetInputLock() == this)
    state.SetInputLock(nullptr);
}

// Drops the input lock whichever menu holds it, ending the hold that StartAnimation began.
void CExtPopupMenuWnd::OnAnimationEnded() {
  MenuTrackingState& state = GetTrackingState();
  if (state.GetInputLock() != nullptr) state.SetInputLock(nullptr);
}

// The base class drops its images even without a window. With one, the menu is repainted later
// and, unless in no-track mode, becomes the focus menu.
void CExtPopupMenuWnd::DropCachedImages() {
  CExtPopupBaseWnd::DropCachedImages();
  if (GetSafeHwnd() == NULL) return;
  ::InvalidateRect(m_hWnd, NULL, FALSE);
  if (!QueryModeFlag()) GetTrackingState().SetFocusMenu(this);
}

bool CExtPopupMenuWnd::AreShadowsEnabled() const {
  return CExtPopupBaseWnd::AreShadowsEnabled() && (m_dwTrackFlags & kNoShadow) == 0;
}

// Tries the expand effect, then an animation frame, then a normal buffered paint, stopping at the
// first that draws. The side counts only for a joined menu; otherwise 0 is passed.
void CExtPopupMenuWnd::PaintAnimated(CDC& dc) {
  if (PaintExpandEffect(dc)) return;
  if (!PaintAnimationFrame(dc, (m_nPlacementFlags & kPlacementJoined) != 0 ? m_nPlacementSide : 0))
    PaintContent(dc, true);
}

void CExtPopupMenuWnd::PaintContent(CDC& dc, bool bOffScreen) {
  const HWND hSelf = GetSafeHwnd();
  ExtDcKeeper keepClip(dc.GetSafeHdc());
  // A shown in-place edit is a child of this window, which does not clip
  // its children: the rows would be painted over the live edit (its field
  // with the bound text, not what is being typed).
  if (hSelf != NULL) ExcludeChildAreas(dc.GetSafeHdc(), hSelf);
  if (bOffScreen) {
    // The rows are painted into a buffer covering just the content, so the user does not see the
    // background before the rows. The shadows and the joint are painted on dc itself.
    const RECT rcContent = GetContentRect();
    CExtMemoryDC dcOffScreen(&dc, &rcContent, CExtMemoryDC::kBuffer);
    PaintContent(dcOffScreen);
  } else {
    PaintContent(dc);
  }
  // The content pass may have let the receiver close the menu. Everything below needs the window,
  // for mapping as well as for the shadow members.
  if (hSelf != NULL && !::IsWindow(hSelf)) return;
  const bool bJoined = (m_nPlacementFlags & kPlacementJoined) != 0 && hSelf != NULL;
  const int nShadow = GetShadowSize();
  // Shadows wait until the animation has ended, since before that the menu is not yet shown in
  // full.
  if (hSelf != NULL && nShadow > 0 && AreShadowsEnabled() && IsAnimationEnded()) {
    // The shadows lie in the strips right of and below the content and,
    // joined, the excluded rectangle; each leaves the other's body alone.
    const HDC hDC = dc.GetSafeHdc();
    const RECT rcContent = GetContentRect();
    // The content is in client coordinates and the excluded area in screen coordinates, so each is
    // also needed in the other form. With the window at 300, 50 a content of 0, 0, 100, 200
    // becomes 300, 50, 400, 250 on screen.
    RECT rcContentScreen = rcContent, rcExclude = m_rcExcludeArea;
    ::MapWindowPoints(hSelf, NULL, reinterpret_cast<POINT*>(&rcContentScreen), 2);
    ::MapWindowPoints(NULL, hSelf, reinterpret_cast<POINT*>(&rcExclude), 2);
    RECT rcJoinA{0, 0, 0, 0}, rcJoinB{0, 0, 0, 0};
    // A window being torn off shows in the shadows where it lies.
    const HWND hTearOff = GetTearOffWindow();
    CWnd* pTearOff = hTearOff != NULL ? CWnd::FromHandle(hTearOff) : nullptr;
    ::SelectClipRgn(hDC, NULL);
    // Only a joined top-level menu paints the excluded rectangle's shadow and passes the join
    // rectangles on. For a joined sub-menu they stay empty, though its excluded rectangle is still
    // clipped out below.
    if (bJoined && GetParentMenu() == nullptr) {
      ::ExcludeClipRect(hDC, rcContent.left, rcContent.top, rcContent.right, rcContent.bottom);
      PaintShadow(m_shadowCombined, dc, rcExclude, m_rcExcludeArea, rcContentScreen, nShadow, 75, 100, pTearOff,
                  GetTearOffWindowRect());
      ::SelectClipRgn(hDC, NULL);
      rcJoinA = rcContentScreen;
      rcJoinB = m_rcExcludeArea;
    }
    if (bJoined) ::ExcludeClipRect(hDC, rcExclude.left, rcExclude.top, rcExclude.right, rcExclude.bottom);
    PaintShadow(m_shadowMain, dc, rcContent, rcJoinA, rcJoinB, nShadow, 75, 100, pTearOff, GetTearOffWindowRect());
    ::SelectClipRgn(hDC, NULL);
  }
  // Painted last because its border is open toward the menu and has to cover the content's frame
  // there.
  if (bJoined) PaintJoint(dc);
}

// Paints straight to the window without waiting for WM_PAINT, which callers need when messages may
// not be dispatched soon.
void CExtPopupMenuWnd::RepaintNow() {
  const HWND hSelf = GetSafeHwnd();
  if (hSelf == NULL || !::IsWindow(hSelf)) return;
  const HDC hDC = ::GetDC(hSelf);
  if (hDC == NULL) return;
  {
    // The inner block ends the keeper's life before the DC is released; the other way round its
    // destructor would work on a DC already given back.
    CDC* pDC = CDC::FromHandle(hDC);
    ExtDcKeeper keep(hDC);
    // A window DC covers the children too: the edit keeps its pixels.
    ExcludeChildAreas(hDC, hSelf);
    if (!IsAnimationEnded() && GetAnimationKind() != popupanim::kNone)
      PaintAnimated(*pDC);
    else
      PaintContent(*pDC, true);
  }
  ::ReleaseDC(hSelf, hDC);
}

void CExtPopupMenuWnd::RepaintChain() {
  // The handles first: a paint may end the tracking, and the objects with it.
  std::vector<HWND> chain;
  // Handles are gathered from this level up to the top one, and painted in that order.
  for (const CExtPopupMenuWnd* p = this; p != nullptr; p = p->GetParentMenu())
    if (p->GetSafeHwnd() != NULL) chain.push_back(p->GetSafeHwnd());
  for (HWND hWnd : chain) {
    if (!::IsWindow(hWnd)) continue;
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    // A handle can be reused after its window is gone, so the type is checked again before the
    // cast.
    if (pWnd == nullptr || !pWnd->IsKindOf(RUNTIME_CLASS(CExtPopupMenuWnd))) continue;
    ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    // The frame change above sends messages of its own, so the window is tested once more before
    // its object is used.
    if (::IsWindow(hWnd)) static_cast<CExtPopupMenuWnd*>(pWnd)->RepaintNow();
  }
}

// Goes down from this level through each current item's visible sub-menu, then repaints from the
// deepest one upward, so levels below the caller are covered too.
void CExtPopupMenuWnd::RepaintOpenChain() {
  CExtPopupMenuWnd* pDeepest = this;
  for (;;) {
    CExtPopupMenuWnd* pChild = pDeepest->ItemGetPopup(pDeepest->GetCurrentItem());
    if (pChild == nullptr || pChild->GetSafeHwnd() == NULL || !::IsWindowVisible(pChild->GetSafeHwnd())) break;
    pDeepest = pChild;
  }
  pDeepest->RepaintChain();
}

void CExtPopupMenuWnd::OnNoTrackMouseActivate() { RepaintOpenChain(); }

// Hides and shows the menu again without activating it, so the focus stays where it is. Paint
// messages are dispatched in between, so the handle is tested again after that step.
void CExtPopupMenuWnd::RefreshWithoutAnimation() {
  const HWND hSelf = GetSafeHwnd();
  if (hSelf == NULL || !::IsWindow(hSelf)) return;
  HidePopup();
  // What the menu covered is painted by its own windows before the menu
  // comes back over it (and takes the screen beneath it anew).
  PassPaintMessages();
  if (!::IsWindow(hSelf)) return;
  ShowPopupNoActivate();
  if (::IsWindow(hSelf)) RepaintNow();
}

// The parent item in the joint of a sub-menu: the parent's record, its
// inner rectangle moved onto the excluded rectangle, drawn as the parent
// would draw it (the receiver first, when the tracked menu offers custom
// drawing), never over the sub-menu's content.
void CExtPopupMenuWnd::PaintParentItemCallback(void* pCookie, CDC& dc, const CWnd& wndPopup,
                                               const RECT& rcExcludeScreen, int) {
  if (::IsRectEmpty(&rcExcludeScreen)) return;
  const HWND hPopup = wndPopup.GetSafeHwnd();
  // The callback is static and gets a plain window, so the menu object is found again through its
  // handle and its type checked before the cast.
  CWnd* pWnd = CWnd::FromHandlePermanent(hPopup);
  if (pWnd == nullptr || !pWnd->IsKindOf(RUNTIME_CLASS(CExtPopupMenuWnd))) return;
  CExtPopupMenuWnd* pPopup = static_cast<CExtPopupMenuWnd*>(pWnd);
  const CExtPopupMenuWnd* pParent = pPopup->GetParentMenu();
  // The cookie is the parent's item index stored in a pointer-sized value; it is not an address
  // and must not be dereferenced.
  const int nIndex = static_cast<int>(reinterpret_cast<INT_PTR>(pCookie));
  const ExtMenuItemData* pItem = pParent != nullptr ? pParent->ItemGetInfo(nIndex) : nullptr;
  RECT rcItem;
  if (pItem == nullptr || !pParent->GetItemRect(nIndex, rcItem, true)) return;
  // The item is moved, not resized: an item at 4, 22 to 104, 44 with the excluded corner at -100,
  // 0 ends at -100, 0 to 0, 22.
  RECT rcExclude = rcExcludeScreen;
  ::MapWindowPoints(NULL, hPopup, reinterpret_cast<POINT*>(&rcExclude), 2);
  ::OffsetRect(&rcItem, rcExclude.left - rcItem.left, rcExclude.top - rcItem.top);
  const HDC hDC = dc.GetSafeHdc();
  const RECT rcContent = pPopup->GetContentRect();
  ::ExcludeClipRect(hDC, rcContent.left, rcContent.top, rcContent.right, rcContent.bottom);
  // The record belongs to the parent but the drawing menu is the sub-menu, whose DC and client
  // coordinates are in use. The one rectangle serves as both item and background.
  DRAWITEMDATA draw{hDC, &rcItem, &rcItem, pItem, pPopup, 0};
  const CExtPopupMenuWnd* pTracked = GetTrackingState().GetTrackedMenu();
  if (pTracked != nullptr && (pTracked->m_dwTrackFlags & kTrackCustomDraw) != 0) draw.nFlags |= DRAWITEMDATA::kOffered;
  if (pItem->IsPopup()) draw.nFlags |= DRAWITEMDATA::kSubMenu;
  bool bDrawn = false;
  if ((draw.nFlags & DRAWITEMDATA::kOffered) != 0) {
    // Both handles are needed after the send: the record comes from the parent, so the parent's
    // window must have survived as well. A menu without a window counts as present.
    const HWND hParent = pParent->GetSafeHwnd();
    bDrawn =
        ExtSendPointerMessage(pPopup->m_hWndCmdReceiver, kExtMsgPopupDrawItem, 0, reinterpret_cast<LPARAM>(&draw)) != 0;
    // The receiver may have closed the menus or changed the parent's items.
    pItem = ::IsWindow(hPopup) && (hParent == NULL || ::IsWindow(hParent)) ? pParent->ItemGetInfo(nIndex) : nullptr;
    draw.pItem = pItem;
  }
  if (!bDrawn && pItem != nullptr) {
    // The same choice of parts as in PaintToolButtonItems, so that an item of a palette looks the
    // same in the joint as in its own row.
    const bool bPalette = pParent->IsHorizontalNavigation(), bEdit = pItem->IsInplaceEdit();
    pPopup->PaintItemDefault(dc, draw, bPalette && bEdit, bPalette && (bEdit || IsIconOnly(*pItem)), false, false,
                             false);
  }
  ::SelectClipRgn(hDC, NULL);
}

// The joint of a joined menu, over everything else: the frame round the
// excluded rectangle, open toward the menu, then the opener's painter.
void CExtPopupMenuWnd::PaintJoint(CDC& dc) {
  CExtPaintManager* pPM = CurrentPaintManager();
  if (pPM == nullptr) return;
  // The border painter needs the rectangle in client coordinates, while the callback below gets
  // the untouched screen rectangle and does its own mapping.
  RECT rcExclude = m_rcExcludeArea;
  ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&rcExclude), 2);
  CExtMemoryDC dcJoint(&dc, &rcExclude, CExtMemoryDC::kBuffer);
  pPM->PaintMenuCombinedBorder(dcJoint, rcExclude, GetContentRect(), m_nPlacementSide, this, 0);
  if (m_pfnCombinedPainter != nullptr)
    m_pfnCombinedPainter(m_pCombinedCookie, dcJoint, *this, m_rcExcludeArea, m_nPlacementSide);
}

// No-track mode is inherited: one marked level puts every level below it in the same mode, so a
// sub-menu needs no flag of its own.
bool CExtPopupMenuWnd::QueryModeFlag() const {
  if (m_bNoTrack || (m_dwTrackFlags & kNoTrack) != 0) return true;
  const CExtPopupMenuWnd* pParent = GetParentMenu();
  return pParent != nullptr && pParent->QueryModeFlag();
}

// Help mode is looked up the same way, so the arrow cursor holds for all levels below the one that
// set it.
bool CExtPopupMenuWnd::QueryArrowCursor() const {
  if ((m_dwTrackFlags & kHelpMode) != 0) return true;
  const CExtPopupMenuWnd* pParent = GetParentMenu();
  return pParent != nullptr && pParent->QueryArrowCursor();
}

// Returns the first visible sub-menu in item order, or null if none is open; a sub-menu that has a
// window but is hidden is passed over.
CExtPopupMenuWnd* CExtPopupMenuWnd::GetOpenChild() const {
  for (int i = 0; i < ItemGetCount(); ++i) {
    CExtPopupMenuWnd* pChild = ItemGetPopup(i);
    if (pChild != nullptr && pChild->GetSafeHwnd() != NULL && ::IsWindowVisible(pChild->GetSafeHwnd())) return pChild;
  }
  return nullptr;
}

// Destroys the deepest windows first by recursing through the sub-menus. The items and the
// sub-menu objects remain and can be shown again.
BOOL CExtPopupMenuWnd::DestroyWindow() {
  for (int i = 0; i < ItemGetCount(); ++i)
    if (CExtPopupMenuWnd* pChild = ItemGetPopup(i)) pChild->DestroyWindow();
  // For the tracked top menu this can end in PostNcDestroy closing the tracking, which deletes the
  // object, so no member may be used after it.
  return CExtPopupBaseWnd::DestroyWindow();
}

LRESULT CExtPopupMenuWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT lResult = 0;
  // Comes before the switch, so a mouse message the menu handles itself is not swallowed by the
  // default branch.
  if (OnMouseSideMessage(message, wParam, lParam, lResult)) return lResult;
  switch (message) {
    case WM_CREATE:
      // Marks that a window really came into being; PostNcDestroy does its closing work only when
      // this is set.
      m_bHadWindow = true;
      break;
    case WM_SHOWWINDOW: {
      // A level shown in no-track mode paints itself at once: its owner
      // may not dispatch the paint message soon.
      const LRESULT lResult = CExtPopupBaseWnd::WindowProc(message, wParam, lParam);
      // Hiding does not repaint, and the handle is tested because the base class has already
      // handled the message and may have lost the window.
      if (wParam != FALSE && GetSafeHwnd() != NULL && QueryModeFlag()) RepaintNow();
      return lResult;
    }
    case WM_CLOSE: {
      // The top-level menu ends the tracking (and the object); any other
      // level only goes away.
      MenuTrackingState& state = GetTrackingState();
      if (state.GetTrackedMenu() == this) {
        // Closing deletes this object, so the method returns at once without calling the base
        // class.
        state.Close();
        return 0;
      }
      DestroyWindow();
      return 0;
    }
    default:
      // Input reaches the menu through the thread hooks, never here.
      if ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && message != WM_MOUSEMOVE) ||
          (message >= WM_KEYFIRST && message <= WM_KEYLAST))
        return 0;
      // Mouse moves get this far, along with messages outside the mouse and keyboard ranges.
      break;
  }
  return CExtPopupBaseWnd::WindowProc(message, wParam, lParam);
}

void CExtPopupMenuWnd::PostNcDestroy() {
  // Done before the early return below, so the edits are forgotten even when the window's creation
  // failed.
  ForgetInplaceEdits();
  // Only a window that was made ends anything (a failed create also comes
  // here).
  if (!m_bHadWindow) return;
  // Cleared so that the rest runs once per window; a later window sets it again in WM_CREATE.
  m_bHadWindow = false;
  MenuTrackingState& state = GetTrackingState();
  // The shared state must not keep pointing at a menu without a window, and a lock left behind
  // would block input for the other menus.
  if (state.GetFocusMenu() == this) state.SetFocusMenu(nullptr);
  if (state.GetInputLock() == this) state.SetInputLock(nullptr);
  // Sub-menus and no-track menus end here. Only the tracked top menu tells the receiver and closes
  // the tracking, so the receiver gets one closed notice, not one per level.
  if (!IsTopLevel() || QueryModeFlag() || state.GetTrackedMenu() != this) return;
  // Taken into a local so that the check and the send use the same handle. The notice goes out
  // while this object still exists, because its address is the message's parameter.
  const HWND hReceiver = m_hWndCmdReceiver;
  if (hReceiver != NULL && ::IsWindow(hReceiver))
    ExtSendPointerMessage(hReceiver, kExtMsgNotifyMenuClosed, 0, reinterpret_cast<LPARAM>(this));
  // The close deletes this object: nothing of it is read afterwards.
  if (!state.IsClosing()) state.Close();
}
