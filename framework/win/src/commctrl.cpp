// Common controls.
#include "winstate.h"

using orvo_afx::ThreadData;

// Wraps the Windows common controls in classes whose methods mostly fill a structure and send one
// message to the control. A control's window class is registered through InitCommonControlsEx
// before its window is made through CWnd. The image list has no window: Attach and Detach tie a
// HIMAGELIST to its object in the map reached through ThreadData(), and keep m_hImageList in step
// with that map. The tooltip methods build their TOOLINFO through FillInToolInfo, so a tool is
// added, changed and removed under the same identity.
IMPLEMENT_DYNCREATE(CImageList, CObject)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

CImageList::CImageList() : m_hImageList(nullptr) {}
CImageList::~CImageList() { DeleteImageList(); }
CImageList* PASCAL CImageList::FromHandle(HIMAGELIST h) { return ThreadData().imagelists.FromHandle(h); }
void PASCAL CImageList::DeleteTempMap() { ThreadData().imagelists.DeleteTemp(); }
// A null handle is refused, which is how a failed ImageList_Create or ImageList_LoadBitmap becomes
// FALSE in the Create methods. An object that already holds a list is refused too, so it must be
// detached or deleted before it takes another.
BOOL CImageList::Attach(HIMAGELIST hImageList) {
  if (hImageList == nullptr || m_hImageList != nullptr) return FALSE;
  ThreadData().imagelists.RemoveHandle(hImageList);
  ThreadData().imagelists.SetPermanent(hImageList, this);
  m_hImageList = hImageList;
  return TRUE;
}
// Hands the handle over to the caller, who must destroy it from then on. The destructor afterwards
// finds null and does nothing.
HIMAGELIST CImageList::Detach() {
  HIMAGELIST h = m_hImageList;
  if (h != nullptr) ThreadData().imagelists.RemovePermanent(h, this);
  m_hImageList = nullptr;
  return h;
}
BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
  return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}
BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
  LPCTSTR name = MAKEINTRESOURCE(nBitmapID);
  // The number of images follows from the width of the bitmap: one 64 pixels wide with cx 16
  // yields four images. Pixels of colour crMask become transparent.
  return Attach(ImageList_LoadBitmap(AfxFindResourceHandle(name, RT_BITMAP), name, cx, nGrow, crMask));
}
BOOL CImageList::DeleteImageList() {
  if (m_hImageList == nullptr) return FALSE;
  // Detach runs first, so the map entry is gone before the handle dies. Otherwise the map could
  // name a dead handle, whose value Windows may give to a new list.
  return ImageList_Destroy(Detach());
}
int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask) {
  return ImageList_Add(m_hImageList, static_cast<HBITMAP>(_AfxGetSafeHandle(pbmImage)),
                       static_cast<HBITMAP>(_AfxGetSafeHandle(pbmMask)));
}
int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) {
  return ImageList_AddMasked(m_hImageList, static_cast<HBITMAP>(_AfxGetSafeHandle(pbmImage)), crMask);
}

CToolTipCtrl::CToolTipCtrl() {}

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) { return CreateEx(pParentWnd, dwStyle, 0); }

BOOL CToolTipCtrl::CreateEx(CWnd* pParentWnd, DWORD dwStyle, DWORD dwStyleEx) {
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&icc);
  // WS_POPUP is added here, so callers pass only the tooltip's own styles.
  BOOL bResult = CWnd::CreateEx(dwStyleEx, TOOLTIPS_CLASS, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, _AfxGetSafeHwnd(pParentWnd), nullptr);
  if (bResult) SetOwner(pParentWnd);
  return bResult;
}

// The control knows a tool by the pair hwnd and uId, so later calls must pass the same pWnd and
// nIDTool as AddTool did. For a button in a dialog, id 0 gives the dialog as hwnd and the button's
// handle as uId; id 5 gives the button as hwnd and 5 as uId.
void CToolTipCtrl::FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool) const {
  ti = TOOLINFO();
  ti.cbSize = sizeof ti;
  HWND hWnd = _AfxGetSafeHwnd(pWnd);
  if (nIDTool == 0) {
    // The whole window is the tool: it is named by its handle.
    ti.hwnd = ::GetParent(hWnd);
    ti.uFlags = TTF_IDISHWND;
    ti.uId = reinterpret_cast<UINT_PTR>(hWnd);
  } else {
    ti.hwnd = hWnd;
    ti.uFlags = 0;
    ti.uId = nIDTool;
  }
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  // The rectangle counts only for a tool with its own id, in client coordinates of pWnd. For a
  // whole-window tool the control ignores it, so null is fine there.
  if (lpRectTool != nullptr) ti.rect = *lpRectTool;
  ti.lpszText = const_cast<LPTSTR>(lpszText);
  // TTF_SUBCLASS lets the control watch the tool window's mouse messages itself, so the caller
  // need not relay them.
  ti.uFlags |= TTF_SUBCLASS;
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  if (lpRectTool != nullptr) ti.rect = *lpRectTool;
  // String resources are stored in blocks of 16, and the module is searched for by block number:
  // id 100 gives (100 >> 4) + 1 = 7. The control then loads the string itself from hinst, with the
  // id standing in lpszText.
  ti.hinst = AfxFindResourceHandle(MAKEINTRESOURCE((nIDText >> 4) + 1), RT_STRING);
  ti.lpszText = MAKEINTRESOURCE(nIDText);
  ti.uFlags |= TTF_SUBCLASS;
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  ti.lpszText = const_cast<LPTSTR>(lpszText);
  SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool) {
  CString str;
  str.LoadString(nIDText);
  // The text is loaded here and passed on as a string, unlike AddTool with an id, which leaves the
  // loading to the control.
  UpdateTipText(str, pWnd, nIDTool);
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect) {
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  // lpRect is read without a test, so it must not be null, unlike the rectangle of AddTool.
  ti.rect = *lpRect;
  SendMessage(TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&ti));
}

BOOL CToolTipCtrl::GetToolInfo(TOOLINFO& ToolInfo, CWnd* pWnd, UINT_PTR nIDTool) const {
  FillInToolInfo(ToolInfo, pWnd, nIDTool);
  // With a null pointer the control returns no text, so callers need no buffer; GetText fetches
  // the text.
  ToolInfo.lpszText = nullptr;
  return static_cast<BOOL>(SendMessage(TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&ToolInfo)));
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const {
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  // The control copies at most 80 characters (its documented limit).
  ti.lpszText = str.GetBufferSetLength(256);
  // If the tool is unknown the buffer stays as it is. The terminator written beforehand makes
  // ReleaseBuffer, which measures up to it, give an empty string.
  ti.lpszText[0] = 0;
  SendMessage(TTM_GETTEXT, 0, reinterpret_cast<LPARAM>(&ti));
  str.ReleaseBuffer();
}

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TAB_CLASSES};
  ::InitCommonControlsEx(&icc);
  return CWnd::Create(WC_TABCONTROL, nullptr, dwStyle, rect, pParentWnd, nID);
}
LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
  TCITEM item = {};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<LPTSTR>(lpszItem);
  return InsertItem(nItem, &item);
}
CImageList* CTabCtrl::SetImageList(CImageList* pImageList) {
  // The message answers with the list used before, which is what the caller gets back. A null
  // pImageList takes the images away.
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
      SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>((pImageList != nullptr ? pImageList->m_hImageList : nullptr)))));
}
void CTabCtrl::DrawItem(LPDRAWITEMSTRUCT) {}
// An owner-drawn tab gets its WM_DRAWITEM back from the parent and draws through DrawItem, whose
// body here is empty. Returning TRUE marks the message as handled.
BOOL CTabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (pResult != nullptr) *pResult = TRUE;
  return TRUE;
}

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_PROGRESS_CLASS};
  ::InitCommonControlsEx(&icc);
  return CWnd::Create(PROGRESS_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}
void CProgressCtrl::GetRange(int& nLower, int& nUpper) const {
  PBRANGE range = {};
  // The structure is filled whatever wParam says; FALSE only chooses which limit the message
  // returns, and that result is not used.
  SendMessage(PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  nLower = range.iLow;
  nUpper = range.iHigh;
}

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES};
  ::InitCommonControlsEx(&icc);
  return CWnd::Create(WC_LISTVIEW, nullptr, dwStyle, rect, pParentWnd, nID);
}
int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
  LVCOLUMN column = {};
  column.mask = LVCF_TEXT | LVCF_FMT;
  column.pszText = const_cast<LPTSTR>(lpszColumnHeading);
  column.fmt = nFormat;
  // For nWidth and nSubItem, -1 means not given: the mask bit stays off and the control ignores
  // the field.
  if (nWidth != -1) {
    column.mask |= LVCF_WIDTH;
    column.cx = nWidth;
  }
  if (nSubItem != -1) {
    column.mask |= LVCF_SUBITEM;
    column.iSubItem = nSubItem;
  }
  return static_cast<int>(SendMessage(LVM_INSERTCOLUMN, nCol, reinterpret_cast<LPARAM>(&column)));
}
int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
  LVITEM item = {};
  item.mask = LVIF_TEXT;
  item.iItem = nItem;
  item.pszText = const_cast<LPTSTR>(lpszItem);
  return InsertItem(&item);
}
BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
  LVITEM item = {};
  item.iSubItem = nSubItem;
  item.pszText = const_cast<LPTSTR>(lpszText);
  // The row travels in wParam, and the message reads only iSubItem and pszText, so no mask is set.
  return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXT, nItem, reinterpret_cast<LPARAM>(&item)));
}
CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  // The control truncates to the buffer: grow it until the text fits.
  CString str;
  for (int nLen = 128;; nLen *= 2) {
    LVITEM item = {};
    item.iSubItem = nSubItem;
    item.cchTextMax = nLen;
    item.pszText = str.GetBufferSetLength(nLen);
    int nRes = static_cast<int>(SendMessage(LVM_GETITEMTEXT, nItem, reinterpret_cast<LPARAM>(&item)));
    str.ReleaseBuffer();
    // nRes counts the characters without the terminator. A result of 127 from a buffer of 128 may
    // be a cut text, so another round runs with 256; a text of exactly 127 characters just costs
    // that extra round. The loop ends at 65536 at the latest, after ten rounds, and longer text
    // stays cut.
    if (nRes < nLen - 1 || nLen >= 0x10000) break;
  }
  return str;
}
BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
  LVITEM item = {};
  item.mask = LVIF_PARAM;
  item.iItem = nItem;
  item.lParam = static_cast<LPARAM>(dwData);
  return static_cast<BOOL>(SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item)));
}
DWORD_PTR CListCtrl::GetItemData(int nItem) const {
  LVITEM item = {};
  item.mask = LVIF_PARAM;
  item.iItem = nItem;
  SendMessage(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
  // The item starts zeroed, so a failed query gives 0 and cannot be told from stored data of 0.
  return static_cast<DWORD_PTR>(item.lParam);
}
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
  LVITEM item = {};
  item.state = nState;
  // Only the bits set in nMask change; the other state bits of the item keep their value.
  item.stateMask = nMask;
  return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, nItem, reinterpret_cast<LPARAM>(&item)));
}
CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
      SendMessage(LVM_SETIMAGELIST, nImageListType, reinterpret_cast<LPARAM>((pImageList != nullptr ? pImageList->m_hImageList : nullptr)))));
}
