#include "ExtPopupMenuWnd.h"

#include <algorithm>

#include "ExtCmdManager.h"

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

constexpr int kTextMargin = 24;
constexpr int kSeparatorHeight = 7;

}  // namespace

bool IsMenuTracking() { return g_pTracked != nullptr; }

void CancelMenuTracking() {
  if (g_pTracked != nullptr && g_pTracked->GetSafeHwnd() != NULL) g_pTracked->DestroyWindow();
}

CExtPopupMenuWnd::CExtPopupMenuWnd() = default;

CExtPopupMenuWnd::~CExtPopupMenuWnd() {
  if (g_pTracked == this) g_pTracked = nullptr;
  for (Item& item : m_items) delete item.pSubMenu;
}

bool CExtPopupMenuWnd::CreatePopupMenu(HWND hWndCmdReceiver) {
  if (m_bCreated) return false;
  m_bCreated = true;
  m_hWndCmdReceiver = hWndCmdReceiver;
  return true;
}

bool CExtPopupMenuWnd::InsertCommandItem(UINT nCmdId, int nPos, LPCTSTR lpszText) {
  Item item;
  item.nCmdId = nCmdId;
  item.bEnabled = true;
  if (nCmdId != 0) {
    if (lpszText != nullptr) {
      item.strText = lpszText;
    } else if (CExtCmdManager* pManager = CmdManagerFromHolder()) {
      if (CExtCmdItem* pCmd = pManager->GetCommand(CmdProfileNameForWindow(m_hWndCmdReceiver), nCmdId))
        item.strText = pCmd->m_sMenuText;
    }
  }
  if (nPos < 0 || nPos > static_cast<int>(m_items.size())) nPos = static_cast<int>(m_items.size());
  m_items.insert(m_items.begin() + nPos, item);
  return true;
}

bool CExtPopupMenuWnd::InsertSubMenu(CExtPopupMenuWnd* pPopup, int nPos, LPCTSTR lpszText) {
  if (pPopup == nullptr || pPopup == this) return false;
  Item item;
  item.nCmdId = 0;
  item.strText = lpszText != nullptr ? lpszText : "";
  item.bEnabled = true;
  item.pSubMenu = pPopup;
  if (nPos < 0 || nPos > static_cast<int>(m_items.size())) nPos = static_cast<int>(m_items.size());
  m_items.insert(m_items.begin() + nPos, item);
  return true;
}

bool CExtPopupMenuWnd::UpdateFromMenu(HWND hWndCmdReceiver, CMenu* pMenu, bool bPopupMenu, bool,
                                      bool bNoRefToCmdMngr) {
  if (pMenu == nullptr || !::IsMenu(pMenu->m_hMenu)) return false;
  HMENU hMenu = pMenu->m_hMenu;
  if (bPopupMenu) {
    hMenu = ::GetSubMenu(hMenu, 0);
    if (hMenu == NULL) return false;
  }
  m_hWndCmdReceiver = hWndCmdReceiver;
  if (!bNoRefToCmdMngr)
    if (CExtCmdManager* pManager = CmdManagerFromHolder())
      pManager->UpdateFromMenu(CmdProfileNameForWindow(hWndCmdReceiver), hMenu, false, false, false);
  for (Item& item : m_items) delete item.pSubMenu;
  m_items.clear();
  const int nCount = ::GetMenuItemCount(hMenu);
  for (int nPos = 0; nPos < nCount; ++nPos) {
    char szText[256];
    MENUITEMINFOA mii;
    ZeroMemory(&mii, sizeof(mii));
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_ID | MIIM_STATE | MIIM_TYPE;
    mii.dwTypeData = szText;
    mii.cch = sizeof(szText) - 1;
    szText[0] = '\0';
    if (!::GetMenuItemInfoA(hMenu, static_cast<UINT>(nPos), TRUE, &mii)) continue;
    szText[sizeof(szText) - 1] = '\0';
    Item item;
    item.nCmdId = (mii.fType & MFT_SEPARATOR) != 0 ? 0 : mii.wID;
    item.strText = item.nCmdId != 0 ? szText : "";
    item.bEnabled = (mii.fState & (MFS_DISABLED | MFS_GRAYED)) == 0;
    m_items.push_back(item);
  }
  return true;
}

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
  if (m_items.empty() || GetSafeHwnd() != NULL) return false;
  m_pnResultCmdId = (nFlags & kReturnCommand) != 0 ? pnResultCmdId : nullptr;
  CancelMenuTracking();
  HFONT hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  HDC hDC = ::GetDC(NULL);
  HGDIOBJ hOld = ::SelectObject(hDC, hFont);
  int cxText = 80;
  TEXTMETRICA tm;
  ::GetTextMetricsA(hDC, &tm);
  m_cyItem = tm.tmHeight + 6;
  int cy = 4;
  for (const Item& item : m_items) {
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(hDC, item.strText, item.strText.GetLength(), &size);
    cxText = std::max<int>(cxText, size.cx);
    cy += IsRow(item) ? m_cyItem : kSeparatorHeight;
  }
  ::SelectObject(hDC, hOld);
  ::ReleaseDC(NULL, hDC);
  const int cx = cxText + 2 * kTextMargin + static_cast<int>(m_nIconBandWidth);
  if (lpRectExclude != NULL) {
    const CPoint pt = PlaceBeside(nFlags, *lpRectExclude, cx, cy);
    x = pt.x;
    y = pt.y;
  } else if ((nFlags & kAlignMask) == kAlignRightToLeft) {
    x -= cx;
  }
  if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, AfxRegisterWndClass(CS_SAVEBITS), "", WS_POPUP | WS_BORDER, x, y,
                cx, cy, m_hWndCmdReceiver, NULL))
    return false;
  g_pTracked = this;
  if (g_hKeyHook == NULL) g_hKeyHook = ::SetWindowsHookExA(WH_GETMESSAGE, TrackingHook, NULL, ::GetCurrentThreadId());
  m_nSelected = -1;
  if ((nFlags & kSelectFirst) != 0) MoveSelection(1);
  ShowWindow(SW_SHOWNOACTIVATE);
  if ((nFlags & kModal) != 0) RunModal();
  return true;
}

int CExtPopupMenuWnd::ItemAt(CPoint pt) const {
  int y = 2;
  for (size_t i = 0; i < m_items.size(); ++i) {
    const int h = IsRow(m_items[i]) ? m_cyItem : kSeparatorHeight;
    if (pt.y >= y && pt.y < y + h) return IsRow(m_items[i]) ? static_cast<int>(i) : -1;
    y += h;
  }
  return -1;
}

void CExtPopupMenuWnd::MoveSelection(int nStep) {
  const int n = static_cast<int>(m_items.size());
  for (int nTry = 0, i = m_nSelected; nTry < n; ++nTry) {
    i = (i + nStep + n) % n;
    if (m_items[i].nCmdId != 0 && m_items[i].bEnabled) {
      m_nSelected = i;
      break;
    }
  }
  if (GetSafeHwnd() != NULL) Invalidate();
}

void CExtPopupMenuWnd::Paint(CDC& dc) {
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, ::GetSysColor(COLOR_MENU));
  HGDIOBJ hOld = ::SelectObject(dc.m_hDC, ::GetStockObject(DEFAULT_GUI_FONT));
  ::SetBkMode(dc.m_hDC, TRANSPARENT);
  int y = 2;
  for (size_t i = 0; i < m_items.size(); ++i) {
    const Item& item = m_items[i];
    if (!IsRow(item)) {
      CRect rcLine(4, y + kSeparatorHeight / 2, rc.right - 4, y + kSeparatorHeight / 2 + 1);
      dc.FillSolidRect(&rcLine, ::GetSysColor(COLOR_BTNSHADOW));
      y += kSeparatorHeight;
      continue;
    }
    CRect rcItem(0, y, rc.right, y + m_cyItem);
    const bool bSelected = static_cast<int>(i) == m_nSelected;
    if (bSelected) dc.FillSolidRect(&rcItem, ::GetSysColor(COLOR_HIGHLIGHT));
    ::SetTextColor(dc.m_hDC, ::GetSysColor(!item.bEnabled ? COLOR_GRAYTEXT
                                           : bSelected   ? COLOR_HIGHLIGHTTEXT
                                                         : COLOR_MENUTEXT));
    CRect rcText(kTextMargin + static_cast<int>(m_nIconBandWidth), y, rc.right - 4, y + m_cyItem);
    ::DrawTextA(dc.m_hDC, item.strText, -1, &rcText, DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS);
    y += m_cyItem;
  }
  ::SelectObject(dc.m_hDC, hOld);
}

void CExtPopupMenuWnd::Close() {
  if (m_bClosing || GetSafeHwnd() == NULL) return;
  m_bClosing = true;
  DestroyWindow();
}

void CExtPopupMenuWnd::Pick(int nIndex) {
  if (nIndex < 0 || nIndex >= static_cast<int>(m_items.size()) || !m_items[nIndex].bEnabled) return;
  const UINT nCmdId = m_items[nIndex].nCmdId;
  if (nCmdId == 0) return;  // a sub-menu's title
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
      Paint(dc);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_MOUSEMOVE: {
      const int nIndex = ItemAt(CPoint(LOWORD(lParam), HIWORD(lParam)));
      if (nIndex != m_nSelected) {
        m_nSelected = nIndex;
        Invalidate();
      }
      return 0;
    }
    case WM_LBUTTONUP:
      Pick(ItemAt(CPoint(LOWORD(lParam), HIWORD(lParam))));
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

void CExtPopupMenuWnd::PostNcDestroy() { delete this; }
