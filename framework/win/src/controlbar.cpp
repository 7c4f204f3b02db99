// CControlBar: layout protocol, delayed show, painting of borders and
// gripper, command-UI at idle and routing to the owner.
#include "winstate.h"

#include "barlayout.h"
#include "layrect_cast.h"

// Carries a bar through its life in a frame: OnCreate registers it with the parent frame,
// WM_SIZEPARENT places it, and OnDestroy or the destructor takes it out again. In a layout pass,
// OnSizeParent settles a pending show or hide, asks CalcDynamicLayout for a size, claims its place
// in the shared AFX_SIZEPARENTPARAMS and queues the move. m_dwStyle drives alignment, borders and
// gripper, while m_nStateFlags keeps a delayed show or hide until layout or idle time. The
// orvo_afx helpers do the arithmetic; this code supplies the window state and carries out the
// result.
IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEACTIVATE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_MESSAGE(WM_SIZEPARENT, CControlBar::OnSizeParent)
  ON_MESSAGE(WM_HELPHITTEST, CControlBar::OnHelpHitTest)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, CControlBar::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

namespace {

// The orvo_afx helpers receive m_dwStyle and m_nStateFlags as plain numbers and have their own
// constants for the bits. If one of these drifts from the CBRS_, LM_ or delay value, the build
// stops here instead of bars being laid out wrongly.
static_assert(orvo_afx::bar::kAlignAny == CBRS_ALIGN_ANY && orvo_afx::bar::kBorderAny == CBRS_BORDER_ANY &&
                  orvo_afx::bar::kGripper == CBRS_GRIPPER && orvo_afx::bar::kFloating == CBRS_FLOATING &&
                  orvo_afx::bar::kSizeDynamic == CBRS_SIZE_DYNAMIC && orvo_afx::bar::kBorder3d == CBRS_BORDER_3D &&
                  orvo_afx::bar::kVisible == WS_VISIBLE && orvo_afx::bar::kLmMruWidth == LM_MRUWIDTH &&
                  orvo_afx::bar::kLmVertDock == LM_VERTDOCK && orvo_afx::kDelayHide == CControlBar::delayHide &&
                  orvo_afx::kDelayShow == CControlBar::delayShow,
              "the layout arithmetic reads the bar styles by value");

using orvo_afx::Lay;
using orvo_afx::Rect;

// The order is left, right, top, bottom, which differs from the left, top, right, bottom of
// SetBorders.
orvo_afx::BarBorders Borders(const CControlBar& bar) {
  return {bar.m_cxLeftBorder, bar.m_cxRightBorder, bar.m_cyTopBorder, bar.m_cyBottomBorder};
}

}  // namespace

void AFXAPI AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect) {
  HWND hWndParent = ::GetParent(hWnd);
  CRect rectOld;
  ::GetWindowRect(hWnd, &rectOld);
  ::MapWindowPoints(nullptr, hWndParent, reinterpret_cast<POINT*>(&rectOld), 2);
  // Both rectangles are in client coordinates of the parent, since the window rectangle was mapped
  // from the screen just before.
  if (rectOld == *lpRect) return;  // already there: no move, no repaint
  if (lpLayout->hDWP == nullptr) return;
  // DeferWindowPos may return a different handle, so the result must replace the old one. After a
  // failure it is null, and the test above turns further calls into no-ops.
  lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, hWnd, nullptr, lpRect->left, lpRect->top,
                                    lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                                    SWP_NOACTIVATE | SWP_NOZORDER);
}

CControlBar::CControlBar()
    : m_cxLeftBorder(6),
      m_cxRightBorder(6),
      m_cyTopBorder(2),
      m_cyBottomBorder(2),
      m_cxDefaultGap(2),
      m_nMRUWidth(32767),
      m_bAutoDelete(FALSE),
      m_dwStyle(0),
      m_dwDockStyle(0),
      m_pDockSite(nullptr),
      m_pDockBar(nullptr),
      m_pDockContext(nullptr),
      m_nStateFlags(0) {}

CControlBar::~CControlBar() {
  // Normally done when the window went; an object destroyed without its
  // window going first must not stay in the frame's list.
  if (m_pDockBar != nullptr) m_pDockBar->RemoveControlBar(this);
  if (m_pDockSite != nullptr) m_pDockSite->RemoveControlBar(this);
  CDockContext* pDockContext = m_pDockContext;
  // The member is cleared before the delete, so nothing reached from the context's destructor
  // finds a half-destroyed context through the bar.
  m_pDockContext = nullptr;
  delete pDockContext;
}

void CControlBar::SetBarStyle(DWORD dwStyle) {
  dwStyle &= CBRS_ALL;
  if (m_dwStyle == dwStyle) return;
  DWORD dwOldStyle = m_dwStyle;
  m_dwStyle = dwStyle;
  // The hook runs after the new style is stored, so an override sees it in m_dwStyle and gets the
  // previous one as an argument. It is not called when nothing changed after masking with
  // CBRS_ALL.
  OnBarStyleChange(dwOldStyle, dwStyle);
}

void CControlBar::OnBarStyleChange(DWORD, DWORD) {}

// Only stores the widths; no layout or repaint is started here.
void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom) {
  m_cxLeftBorder = cxLeft;
  m_cyTopBorder = cyTop;
  m_cxRightBorder = cxRight;
  m_cyBottomBorder = cyBottom;
}

CFrameWnd* CControlBar::GetDockingFrame() const {
  // A floating bar's frame is the mini frame around its dock bar.
  CFrameWnd* pFrame = GetParentFrame();
  return pFrame != nullptr ? pFrame : m_pDockSite;
}

// A dock bar answers from its own style, an ordinary bar from the style of the dock bar that holds
// it. A bar in no dock bar is not floating.
BOOL CControlBar::IsFloating() const {
  if (IsDockBar()) return (m_dwStyle & CBRS_FLOATING) != 0;
  return m_pDockBar != nullptr && (static_cast<const CControlBar*>(m_pDockBar)->m_dwStyle & CBRS_FLOATING);
}

void CControlBar::EnableDocking(DWORD dwDockStyle) {
  m_dwDockStyle = dwDockStyle & (CBRS_ALIGN_ANY | CBRS_FLOAT_MULTI);
  // The context is made once and kept until the destructor; a later call with 0 clears the allowed
  // sides but leaves it in place.
  if (m_pDockContext == nullptr && m_dwDockStyle != 0) m_pDockContext = new CDockContext(this);
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  // Stretched bars want all of their side; the rest nothing of it.
  CSize size;
  size.cx = (bStretch && bHorz) ? 32767 : 0;
  size.cy = (bStretch && !bHorz) ? 32767 : 0;
  return size;
}

// Ignores the length and turns the mode bits into the two flags of CalcFixedLayout, so a bar that
// overrides only the fixed layout still works with OnSizeParent.
CSize CControlBar::CalcDynamicLayout(int, DWORD nMode) {
  return CalcFixedLayout((nMode & LM_STRETCH) != 0, (nMode & LM_HORZ) != 0);
}

void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const {
  rect = Rect(orvo_afx::BarInsideRect(Lay(rect), m_dwStyle, bHorz != FALSE, Borders(*this), afxData.cxBorder2,
                                      afxData.cyBorder2));
}

void CControlBar::DoPaint(CDC* pDC) {
  CRect rect;
  GetClientRect(&rect);
  // The borders come first because DrawBorders shrinks rect to the area inside them, and the
  // gripper is placed in that area.
  DrawBorders(pDC, rect);
  DrawGripper(pDC, rect);
}

void CControlBar::DrawBorders(CDC* pDC, CRect& rect) {
  orvo_afx::LayRect inside;
  for (const orvo_afx::BorderLine& line :
       orvo_afx::BarBorderLines(Lay(rect), m_dwStyle, afxData.cxBorder2, afxData.cyBorder2, &inside)) {
    pDC->FillSolidRect(Rect(line.rect), ::GetSysColor(line.highlight ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
  }
  rect = Rect(inside);
}

void CControlBar::DrawGripper(CDC* pDC, const CRect& rect) {
  CRect gripper = Rect(orvo_afx::BarGripperRect(Lay(rect), m_dwStyle, (m_dwStyle & CBRS_ORIENT_HORZ) != 0,
                                                Borders(*this)));
  // An empty rectangle means there is no gripper to draw.
  if (gripper.IsRectEmpty()) return;
  pDC->Draw3dRect(gripper, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
}

// Records the wish in m_nStateFlags and leaves the window alone; RecalcDelayShow or
// OnIdleUpdateCmdUI carries it out.
void CControlBar::DelayShow(BOOL bShow) {
  m_nStateFlags = orvo_afx::DelayShowFlags(m_nStateFlags, bShow != FALSE, (GetStyle() & WS_VISIBLE) != 0);
}

BOOL CControlBar::IsVisible() const {
  return orvo_afx::BarVisibleWithDelay(m_nStateFlags, (GetStyle() & WS_VISIBLE) != 0);
}

DWORD CControlBar::RecalcDelayShow(AFX_SIZEPARENTPARAMS* lpLayout) {
  // A null hDWP marks a pass that only measures, in which no window may be moved, shown or hidden.
  bool bMoving = lpLayout->hDWP != nullptr;
  orvo_afx::DelayedShowStep step =
      orvo_afx::ApplyDelayedShow(m_nStateFlags, (GetStyle() & WS_VISIBLE) != 0, bMoving);
  m_nStateFlags = step.stateFlags;
  if (step.change != 0)
    lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, m_hWnd, nullptr, 0, 0, 0, 0,
                                      (step.change > 0 ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOMOVE |
                                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The result is not the window's style: it joins the alignment and border bits of m_dwStyle with
  // the visibility that counts for this layout, which can differ from the real WS_VISIBLE while a
  // change is pending.
  return (m_dwStyle & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY)) | (step.visible ? WS_VISIBLE : 0);
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
  AFX_SIZEPARENTPARAMS* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  DWORD dwStyle = RecalcDelayShow(lpLayout);
  // A hidden or unaligned bar takes no room. The test comes after RecalcDelayShow, so a delayed
  // hide is still carried out for a bar that leaves here.
  if (!(dwStyle & WS_VISIBLE) || !(dwStyle & CBRS_ALIGN_ANY)) return 0;
  orvo_afx::SizeParentState state;
  state.rect = Lay(lpLayout->rect);
  state.sizeTotal = {lpLayout->sizeTotal.cx, lpLayout->sizeTotal.cy};
  state.bStretch = lpLayout->bStretch != FALSE;
  CSize size = CalcDynamicLayout(-1, orvo_afx::BarLayoutMode(m_dwStyle | (dwStyle & CBRS_ALIGN_ANY),
                                                             lpLayout->bStretch != FALSE));
  orvo_afx::LayRect barRect;
  if (!orvo_afx::PlaceBarInParent(state, dwStyle, {size.cx, size.cy}, &barRect)) return 0;
  // The remaining rectangle and the total go back to the caller even when only measuring, so the
  // next bar works with what this one left over.
  lpLayout->rect = Rect(state.rect);
  lpLayout->sizeTotal.cx = state.sizeTotal.cx;
  lpLayout->sizeTotal.cy = state.sizeTotal.cy;
  CRect rect = Rect(barRect);
  if (lpLayout->hDWP != nullptr) AfxRepositionWindow(lpLayout, m_hWnd, &rect);
  return 0;
}

LRESULT CControlBar::OnHelpHitTest(WPARAM, LPARAM lParam) {
  // The item under the point (OnToolHitTest) answers with its id.
  CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  // The item's id is offset by HID_BASE_COMMAND and the bar's own id by HID_BASE_CONTROL, which
  // keeps the two kinds apart. A bar without an id answers 0, meaning no help context.
  INT_PTR nID = OnToolHitTest(point, nullptr);
  if (nID != -1) return HID_BASE_COMMAND + nID;
  nID = GetDlgCtrlID();
  return nID != 0 ? HID_BASE_CONTROL + nID : 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  // A pending show or hide the frame did not lay out yet happens now.
  BOOL bVisible = (GetStyle() & WS_VISIBLE) != 0;
  UINT nSwp = 0;
  if ((m_nStateFlags & delayHide) && bVisible) nSwp = SWP_HIDEWINDOW;
  else if ((m_nStateFlags & delayShow) && !bVisible) nSwp = SWP_SHOWWINDOW;
  // Both flags are cleared even if the window was already in the wanted state, so an old request
  // cannot act at a later idle.
  m_nStateFlags &= ~(delayShow | delayHide);
  if (nSwp != 0)
    SetWindowPos(nullptr, 0, 0, 0, 0, nSwp | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Only a visible bar in a visible dock bar updates its items.
  if (!(GetStyle() & WS_VISIBLE)) return 0;
  if (m_pDockBar != nullptr && !(m_pDockBar->GetStyle() & WS_VISIBLE)) return 0;
  // The updates go to the owner if it is a frame, otherwise to the frame around the bar.
  CFrameWnd* pTarget = DYNAMIC_DOWNCAST(CFrameWnd, GetOwner());
  if (pTarget == nullptr) pTarget = GetParentFrame();
  if (pTarget != nullptr) OnUpdateCmdUI(pTarget, static_cast<BOOL>(wParam));
  return 0;
}

BOOL CControlBar::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CWnd::PreCreateWindow(cs)) return FALSE;
  cs.style |= WS_CLIPSIBLINGS;  // bars overlap their neighbours' edges while moving
  return TRUE;
}

int CControlBar::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  if (m_dwStyle & CBRS_TOOLTIPS) EnableToolTips();
  // Only a parent that already has a permanent CFrameWnd object counts. Under any other parent the
  // bar gets no dock site and is not registered.
  CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
  if (pFrame != nullptr) {
    m_pDockSite = pFrame;
    pFrame->AddControlBar(this);
    // Commands keep going to the frame when the bar moves into a dock bar
    // or a floating frame.
    if (m_hWndOwner == nullptr) m_hWndOwner = pFrame->m_hWnd;
  }
  return 0;
}

void CControlBar::OnDestroy() {
  if (m_pDockBar != nullptr) {
    CDockBar* pDockBar = m_pDockBar;
    // The link is cleared before the dock bar is called, so that call already sees the bar as
    // detached. With both pointers null after this method, the destructor does not remove the bar
    // a second time.
    m_pDockBar = nullptr;
    pDockBar->RemoveControlBar(this);
  }
  if (m_pDockSite != nullptr) {
    m_pDockSite->RemoveControlBar(this);
    m_pDockSite = nullptr;
  }
  CWnd::OnDestroy();
}

void CControlBar::OnLButtonDown(UINT nFlags, CPoint point) {
  // A docked or floating bar is dragged by any place that is not an item.
  if (m_pDockBar != nullptr && m_pDockContext != nullptr && OnToolHitTest(point, nullptr) == -1) {
    // StartDrag gets screen coordinates, while the hit test above needs the client point, so the
    // conversion has to follow it.
    ClientToScreen(&point);
    m_pDockContext->StartDrag(point);
    return;
  }
  CWnd::OnLButtonDown(nFlags, point);
}

void CControlBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
  if (m_pDockBar != nullptr && m_pDockContext != nullptr && OnToolHitTest(point, nullptr) == -1) {
    m_pDockContext->ToggleDocking();
    return;
  }
  CWnd::OnLButtonDblClk(nFlags, point);
}

void CControlBar::PostNcDestroy() {
  // The object must come from new when m_bAutoDelete is set, and nothing may touch it after this
  // call.
  if (m_bAutoDelete) delete this;
}

void CControlBar::OnPaint() {
  CPaintDC dc(this);
  DoPaint(&dc);
}

BOOL CControlBar::OnEraseBkgnd(CDC* pDC) {
  CRect rect;
  GetClientRect(&rect);
  pDC->FillSolidRect(rect, ::GetSysColor(COLOR_BTNFACE));
  // TRUE tells Windows that the background is done, so OnPaint only has to add borders and gripper
  // on top of it.
  return TRUE;
}

int CControlBar::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT nMsg) {
  // Clicking a bar does not take the activation from the frame's window.
  int nResult = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, nMsg);
  // These two answers already refuse activation and are kept, so a click the base class wants
  // swallowed stays swallowed. Everything else becomes MA_NOACTIVATE, and the click still reaches
  // the bar.
  if (nResult == MA_NOACTIVATE || nResult == MA_NOACTIVATEANDEAT) return nResult;
  return MA_NOACTIVATE;
}

BOOL CControlBar::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  // Keys reaching a bar inside a dialog-like owner are its owner's.
  CWnd* pOwner = GetOwner();
  // Keys are passed on only to an owner that has a window, is not a child window and is not a
  // CFrameWnd.
  if (pOwner != nullptr && pOwner->m_hWnd != nullptr && pMsg->message >= WM_KEYFIRST &&
      pMsg->message <= WM_KEYLAST && (pOwner->GetStyle() & WS_CHILD) == 0 &&
      DYNAMIC_DOWNCAST(CFrameWnd, pOwner) == nullptr)
    return pOwner->PreTranslateMessage(pMsg);
  return FALSE;
}

LRESULT CControlBar::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  // Commands, notifications and owner drawing of the bar's children are
  // its owner's business (the bar's own map gets the first look).
  switch (nMsg) {
    case WM_NOTIFY:
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: {
      LRESULT lResult = 0;
      if (OnWndMsg(nMsg, wParam, lParam, &lResult)) return lResult;
      CWnd* pOwner = GetOwner();
      // The owner must be a different window: sending the message to the bar itself would lead
      // back here without end. With no such owner, the default handling applies.
      if (pOwner != nullptr && pOwner->m_hWnd != nullptr && pOwner->m_hWnd != m_hWnd)
        return pOwner->SendMessage(nMsg, wParam, lParam);
      return DefWindowProc(nMsg, wParam, lParam);
    }
    default:
      return CWnd::WindowProc(nMsg, wParam, lParam);
  }
}
