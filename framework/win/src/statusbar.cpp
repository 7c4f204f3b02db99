// CStatusBar: a control bar around the common status control.
#include "afxext.h"

#include "barlayout.h"

// Keeps an array of panes (ID, style, text, width) and mirrors it into a status control by
// messages. SetIndicators fills the array; the pane setters change one entry and send it on, while
// UpdateAllPanes recomputes the right edges or resends the texts. Text and style are read back
// from the array, but rectangles, borders and the font come from the control. OnUpdateCmdUI runs
// command updates through CStatusCmdUI, which ends in the same setters, and the window-text
// messages are mapped to the first separator pane.
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_SETTEXT, CStatusBar::OnSetText)
  ON_MESSAGE(WM_GETTEXT, CStatusBar::OnGetText)
  ON_MESSAGE(WM_GETTEXTLENGTH, CStatusBar::OnGetTextLength)
END_MESSAGE_MAP()

namespace {

// The pane styles the control shows itself.
const UINT kControlStyles = SBT_NOBORDERS | SBT_POPOUT | SBT_OWNERDRAW;

// Command UI of one pane: disabled panes show no text, checked ones pop out.
class CStatusCmdUI : public CCmdUI {
 public:
  // The cast holds because OnUpdateCmdUI stores the bar itself in m_pOther before any update runs.
  CStatusBar* Bar() const { return static_cast<CStatusBar*>(m_pOther); }
  void Enable(BOOL bOn) override {
    m_bEnableChanged = TRUE;
    // The bit is cleared first and set again only for a disabled pane, so the other style bits
    // survive. If the result equals the current style, SetPaneStyle returns without a message,
    // which keeps repeated updates cheap.
    UINT nStyle = Bar()->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_DISABLED;
    Bar()->SetPaneStyle(static_cast<int>(m_nIndex), bOn ? nStyle : (nStyle | SBPS_DISABLED));
  }
  // Any nonzero state pops the pane out, so 1 and 2 look the same.
  void SetCheck(int nCheck) override {
    UINT nStyle = Bar()->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_POPOUT;
    Bar()->SetPaneStyle(static_cast<int>(m_nIndex), nCheck != 0 ? (nStyle | SBPS_POPOUT) : nStyle);
  }
  void SetText(LPCTSTR lpszText) override { Bar()->SetPaneText(static_cast<int>(m_nIndex), lpszText); }
};

}  // namespace

CStatusBar::CStatusBar() : m_pFont(nullptr) {
  m_cxLeftBorder = 0;
  m_cxRightBorder = 0;
  m_cyTopBorder = 2;
  m_cyBottomBorder = 0;
}

CStatusBar::~CStatusBar() {}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  return CreateEx(pParentWnd, 0, dwStyle, nID);
}

BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
  // The CBRS bits describe the bar, not the window: they are kept here and masked out of the
  // window style below.
  m_dwStyle = dwStyle & CBRS_ALL;
  // The CCS styles stop the control from moving or sizing itself, leaving its placement to whoever
  // lays out the bar.
  DWORD dwWndStyle = (dwStyle & ~CBRS_ALL) | dwCtrlStyle | CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER |
                     CCS_NORESIZE;
  // A size grip makes sense only where the parent can be resized by its frame.
  if (pParentWnd != nullptr && (pParentWnd->GetStyle() & WS_THICKFRAME)) dwWndStyle |= SBARS_SIZEGRIP;
  // The window starts with an empty rectangle; when it is given a real size, OnSize works out the
  // pane edges.
  return CWnd::Create(STATUSCLASSNAME, nullptr, dwWndStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
  // A count of 0 is accepted even with a null array and empties the pane list.
  if (nIDCount < 0 || (nIDCount > 0 && lpIDArray == nullptr)) return FALSE;
  m_panes.RemoveAll();
  CClientDC dc(nullptr);
  // Text is measured on a screen DC with the control's own font, since widths taken in the DC's
  // default font would not fit what is drawn.
  HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(dc.m_hDC, hFont) : nullptr;
  BOOL bResult = TRUE;
  for (int i = 0; i < nIDCount; ++i) {
    Pane pane;
    pane.nID = lpIDArray[i];
    if (pane.nID != ID_SEPARATOR) {
      if (!pane.strText.LoadString(pane.nID)) bResult = FALSE;  // the pane stays, empty
      pane.cxText = dc.GetTextExtent(pane.strText).cx;
    }
    // The first pane takes the spare width and has no border, whatever its ID.
    if (i == 0) pane.nStyle |= SBPS_STRETCH | SBPS_NOBORDERS;
    m_panes.Add(pane);
  }
  // The control's font must be out of the DC before the DC is released.
  if (hOldFont != nullptr) ::SelectObject(dc.m_hDC, hOldFont);
  UpdateAllPanes(TRUE, TRUE);
  return bResult;
}

// With duplicate IDs the lowest index wins; -1 means no such pane.
int CStatusBar::CommandToIndex(UINT nIDFind) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_panes[i].nID == nIDFind) return i;
  return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex].nID : 0;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
  ::SetRectEmpty(lpRect);
  // The rectangle is already empty here, so a bad index yields one that contains no point.
  if (nIndex < 0 || nIndex >= GetCount()) return;
  ::SendMessage(m_hWnd, SB_GETRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect));
}

CString CStatusBar::GetPaneText(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex].strText : CString();
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const { rString = GetPaneText(nIndex); }

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate) {
  if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
  Pane& pane = m_panes[nIndex];
  // A null text counts as an empty one.
  CString strNew = lpszNewText != nullptr ? lpszNewText : "";
  if (pane.strText == strNew) return TRUE;  // no flicker when unchanged
  pane.strText = strNew;
  // With bUpdate FALSE only the stored text changes; the control gets it with the next SB_SETTEXT
  // from SetPaneStyle or UpdateAllPanes.
  if (bUpdate && m_hWnd != nullptr) {
    // A disabled pane shows no text.
    LPCTSTR lpszShown = (pane.nStyle & SBPS_DISABLED) ? "" : static_cast<LPCTSTR>(pane.strText);
    ::SendMessage(m_hWnd, SB_SETTEXT, static_cast<WPARAM>(nIndex) | (pane.nStyle & kControlStyles),
                  reinterpret_cast<LPARAM>(lpszShown));
  }
  return TRUE;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
  // Unlike the single-value getters, which return 0 or an empty string, a bad index throws here.
  if (nIndex < 0 || nIndex >= GetCount()) AfxThrowInvalidArgException();
  nID = m_panes[nIndex].nID;
  nStyle = m_panes[nIndex].nStyle;
  cxWidth = m_panes[nIndex].cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
  if (nIndex < 0 || nIndex >= GetCount()) AfxThrowInvalidArgException();
  Pane& pane = m_panes[nIndex];
  bool bRects = pane.cxText != cxWidth;
  pane.nID = nID;
  // A negative width is stored as 0, so -5 becomes 0.
  pane.cxText = cxWidth < 0 ? 0 : cxWidth;
  // The new width is stored before this call because a changed stretch bit makes SetPaneStyle lay
  // out the panes at once.
  SetPaneStyle(nIndex, nStyle);
  if (bRects) UpdateAllPanes(TRUE, FALSE);
}

UINT CStatusBar::GetPaneStyle(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex].nStyle : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  Pane& pane = m_panes[nIndex];
  if (pane.nStyle == nStyle) return;
  // XOR leaves the bits that differ, so this is true only when stretch was switched on or off; a
  // change of SBPS_DISABLED alone moves no edges.
  bool bStretch = ((pane.nStyle ^ nStyle) & SBPS_STRETCH) != 0;
  pane.nStyle = nStyle;
  if (m_hWnd == nullptr) return;
  // SB_SETTEXT carries style and text together, so a style change has to send the text again. The
  // stored text is untouched by disabling and reappears when the pane is enabled.
  LPCTSTR lpszShown = (nStyle & SBPS_DISABLED) ? "" : static_cast<LPCTSTR>(pane.strText);
  ::SendMessage(m_hWnd, SB_SETTEXT, static_cast<WPARAM>(nIndex) | (nStyle & kControlStyles),
                reinterpret_cast<LPARAM>(lpszShown));
  if (bStretch) UpdateAllPanes(TRUE, FALSE);
}

void CStatusBar::UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText) {
  if (m_hWnd == nullptr) return;
  int nCount = GetCount();
  if (bUpdateRects) {
    CRect rect;
    GetWindowRect(&rect);
    // Moves the rectangle to the origin, as part edges are client coordinates: a window from x =
    // 100 to x = 500 becomes 0 to 400 before the borders come off.
    rect.OffsetRect(-rect.left, -rect.top);
    CalcInsideRect(rect, TRUE);
    // SB_GETBORDERS fills in the horizontal border, the vertical border and the gap between parts,
    // in that order.
    int borders[3] = {0, 0, 0};
    ::SendMessage(m_hWnd, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
    std::vector<orvo_afx::StatusPane> panes;
    for (int i = 0; i < nCount; ++i) panes.push_back({m_panes[i].cxText, (m_panes[i].nStyle & SBPS_STRETCH) != 0});
    std::vector<int> rights = orvo_afx::StatusPaneRights(panes, rect.Width(), borders);
    if (!rights.empty())
      ::SendMessage(m_hWnd, SB_SETPARTS, static_cast<WPARAM>(rights.size()), reinterpret_cast<LPARAM>(rights.data()));
  }
  if (bUpdateText) {
    for (int i = 0; i < nCount; ++i) {
      const Pane& pane = m_panes[i];
      LPCTSTR lpszShown = (pane.nStyle & SBPS_DISABLED) ? "" : static_cast<LPCTSTR>(pane.strText);
      ::SendMessage(m_hWnd, SB_SETTEXT, static_cast<WPARAM>(i) | (pane.nStyle & kControlStyles),
                    reinterpret_cast<LPARAM>(lpszShown));
    }
  }
}

CSize CStatusBar::CalcFixedLayout(BOOL, BOOL bHorz) {
  TEXTMETRIC tm = {};
  {
    CClientDC dc(nullptr);
    HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(dc.m_hDC, hFont) : nullptr;
    ::GetTextMetrics(dc.m_hDC, &tm);
    if (hOldFont != nullptr) ::SelectObject(dc.m_hDC, hOldFont);
  }
  // Shrinking an empty rectangle gives a negative height whose size is the bar's own vertical
  // border space. If the top moves down by 2, Height() is -2 and 2 is passed on below.
  CRect inside(0, 0, 0, 0);
  CalcInsideRect(inside, bHorz);
  int borders[3] = {0, 0, 0};
  ::SendMessage(m_hWnd, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
  // Only the height is computed, from the font and borders; the width is a fixed value that does
  // not depend on the panes.
  return CSize(32767, orvo_afx::StatusBarHeight(tm.tmHeight, tm.tmInternalLeading, borders[1],
                                                ::GetSystemMetrics(SM_CYBORDER), -inside.Height()));
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  CStatusCmdUI state;
  state.m_pOther = this;
  state.m_nIndexMax = static_cast<UINT>(GetCount());
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    state.m_nID = m_panes[static_cast<int>(state.m_nIndex)].nID;
    // The bar's own handlers first, then the target's; panes are never
    // disabled for want of a handler.
    if (CWnd::OnCmdMsg(state.m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr)) continue;
    state.DoUpdate(pTarget, FALSE);
  }
  // Controls placed inside the bar are updated separately from the panes, and bDisableIfNoHndler
  // applies only to them.
  UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

void CStatusBar::DrawBorders(CDC*, CRect& rect) {
  // The control draws its own edges; the bar's border lines only shrink
  // the rectangle.
  CalcInsideRect(rect, TRUE);
}

INT_PTR CStatusBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
  for (int i = 0; i < GetCount(); ++i) {
    CRect rect;
    GetItemRect(i, &rect);
    if (!rect.PtInRect(point)) continue;
    UINT nID = m_panes[i].nID;
    // A separator pane has no command to describe, so it reports the same -1 as a point outside
    // the panes.
    if (nID == ID_SEPARATOR) return -1;
    if (pTI != nullptr) {
      pTI->hwnd = m_hWnd;
      pTI->rect = rect;
      pTI->uId = nID;
      // The tip text is requested when needed. CWnd::FilterToolTipMessage also recognises this
      // value and does not try to free it.
      pTI->lpszText = LPSTR_TEXTCALLBACK;
    }
    return nID;
  }
  return -1;
}

void CStatusBar::OnSize(UINT nType, int cx, int cy) {
  CControlBar::OnSize(nType, cx, cy);
  // A new width moves the edges, but the control still holds the texts, so they are not resent.
  UpdateAllPanes(TRUE, FALSE);
}

void CStatusBar::OnPaint() { Default(); }  // the control paints itself

BOOL CStatusBar::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam) {
  // The bar's window text is that of the first separator pane; without one, setting fails and
  // reading gives an empty result.
  int nIndex = CommandToIndex(ID_SEPARATOR);
  if (nIndex < 0) return FALSE;
  return SetPaneText(nIndex, reinterpret_cast<LPCTSTR>(lParam));
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam) {
  int nIndex = CommandToIndex(ID_SEPARATOR);
  if (nIndex < 0 || wParam == 0 || lParam == 0) return 0;
  CString text = GetPaneText(nIndex);
  // The buffer size includes the terminator: with wParam 5, "Ready" is copied as "Read" and 4 is
  // returned.
  lstrcpynA(reinterpret_cast<LPSTR>(lParam), text, static_cast<int>(wParam));
  return lstrlenA(reinterpret_cast<LPSTR>(lParam));
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM) {
  int nIndex = CommandToIndex(ID_SEPARATOR);
  return nIndex < 0 ? 0 : GetPaneText(nIndex).GetLength();
}
