// CDockContext: dragging a bar to dock or float it, resizing a floating
// frame, and toggling between docked and floating.
//
// The drag loop pumps the thread's messages itself. Anything it dispatches
// may destroy the bar (and with it this object, which the bar owns), so
// every turn starts by checking the bar's window with IsWindow before a
// member is touched, and the loop waits with WaitMessage when the queue is
// empty instead of spinning.
#include "winstate.h"

#include "docklayout.h"
#include "layrect_cast.h"

namespace {

using orvo_afx::Lay;
using orvo_afx::Rect;

// StartDrag needs the borders of a floating frame before any such frame exists, so it computes
// them from this style.
const DWORD kFloatingFrameStyle = WS_POPUP | WS_CAPTION | WS_THICKFRAME;

// The rectangle shown while dragging, drawn by inverting on the screen:
// a thick frame over a dock bar, a dithered one for a floating frame.
class DragFeedback {
 public:
  // A null window gives a device context for the whole screen, so the outline can cross window
  // borders.
  DragFeedback() : m_hDC(::GetDCEx(nullptr, nullptr, DCX_WINDOW | DCX_CACHE)) {
    static const WORD kPattern[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    HBITMAP hBitmap = ::CreateBitmap(8, 8, 1, 1, kPattern);
    // The brush doesn't need the bitmap once it is created, so the bitmap is deleted at once.
    m_hHalftone = ::CreatePatternBrush(hBitmap);
    ::DeleteObject(hBitmap);
  }
  ~DragFeedback() {
    // Erasing draws through m_hDC with the brush, so it has to come before either is released. It
    // also cleans the screen on whichever path leaves Track.
    Erase();
    if (m_hDC != nullptr) ::ReleaseDC(nullptr, m_hDC);
    ::DeleteObject(m_hHalftone);
  }
  DragFeedback(const DragFeedback&) = delete;
  DragFeedback& operator=(const DragFeedback&) = delete;

  void Show(const CRect& rect, bool bDither) {
    // An unchanged outline is left alone, which avoids flicker on small or repeated moves.
    if (m_bShown && rect == m_rect && bDither == m_bDither) return;
    // The old outline must be erased while m_rect and m_bDither still describe it; inverting with
    // the new values would leave marks.
    Erase();
    m_rect = rect;
    m_bDither = bDither;
    Draw();
    m_bShown = true;
  }
  void Erase() {
    if (!m_bShown) return;
    Draw();  // inverting again restores the screen
    m_bShown = false;
  }

 private:
  void Draw() {
    if (m_hDC == nullptr) return;
    int n = m_bDither ? 3 : 2;
    HBRUSH hBrush = m_bDither ? m_hHalftone : static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    HGDIOBJ hOld = ::SelectObject(m_hDC, hBrush);
    // Each strip stops n pixels short of a corner that the next one covers, so no pixel is
    // inverted twice and thereby restored. For a 100 by 50 rectangle at the origin with n = 2, the
    // top covers x 0 to 97, the right y 0 to 47, the bottom x 2 to 99 and the left y 2 to 49.
    const CRect& r = m_rect;
    ::PatBlt(m_hDC, r.left, r.top, r.Width() - n, n, PATINVERT);
    ::PatBlt(m_hDC, r.right - n, r.top, n, r.Height() - n, PATINVERT);
    ::PatBlt(m_hDC, r.left + n, r.bottom - n, r.Width() - n, n, PATINVERT);
    ::PatBlt(m_hDC, r.left, r.top + n, n, r.Height() - n, PATINVERT);
    ::SelectObject(m_hDC, hOld);
  }
  HDC m_hDC;
  HBRUSH m_hHalftone;
  CRect m_rect;
  bool m_bDither = false;
  // True while inverted pixels are on the screen; each Draw that shows the outline must be matched
  // by one that removes it.
  bool m_bShown = false;
};

}  // namespace

// The start values mark missing history for ToggleDocking: dock ID 0 means never docked, and the
// float position (-1, -1) means never floated.
CDockContext::CDockContext(CControlBar* pBar)
    : m_pBar(pBar),
      m_pDockSite(pBar->m_pDockSite),
      m_dwDockStyle(0),
      m_dwOverDockStyle(0),
      m_dwStyle(0),
      m_rectMRUDockPos(0, 0, 0, 0),
      m_uMRUDockID(0),
      m_ptMRUFloatPos(-1, -1),
      m_dwMRUFloatStyle(CBRS_ALIGN_TOP),
      m_ptLast(0, 0),
      m_rectLast(0, 0, 0, 0),
      m_sizeLast(0, 0),
      m_bDitherLast(FALSE),
      m_bDragging(FALSE),
      m_bFlip(FALSE),
      m_bForceFrame(FALSE),
      m_nHitTest(0),
      m_uMRUDockIDSaved(0),
      m_pTargetDockBar(nullptr),
      m_bTargetHorz(TRUE) {}

CDockContext::~CDockContext() {}

// Takes the grab point in screen coordinates and returns only when the drag has ended. Track may
// outlive this object, so no member is used after it.
void CDockContext::StartDrag(CPoint pt) {
  if (m_pBar->m_hWnd == nullptr || m_pBar->m_pDockSite == nullptr) return;
  m_pDockSite = m_pBar->m_pDockSite;
  m_dwDockStyle = m_pBar->m_dwDockStyle;
  m_dwStyle = m_pBar->m_dwStyle;
  m_bDragging = TRUE;
  m_bFlip = FALSE;
  // GetKeyState is negative while the key is down: Ctrl forces a floating frame, and Track updates
  // this when the key changes.
  m_bForceFrame = ::GetKeyState(VK_CONTROL) < 0;

  // The bar's rectangles when docked across, docked upright and floating,
  // each around the point where it was taken.
  CRect rect;
  m_pBar->GetWindowRect(&rect);
  CSize sizeHorz = m_pBar->CalcDynamicLayout(0, LM_HORZ | LM_HORZDOCK);
  CSize sizeVert = m_pBar->CalcDynamicLayout(0, LM_VERTDOCK);
  m_rectDragHorz = Rect(orvo_afx::DragRectAround(Lay(CRect(rect.TopLeft(), sizeHorz)), pt.x, pt.y));
  m_rectDragVert = Rect(orvo_afx::DragRectAround(Lay(CRect(rect.TopLeft(), sizeVert)), pt.x, pt.y));
  for (int i = 0; i < 2; ++i) {
    CRect rectFrame(CPoint(0, 0), i == 0 ? sizeHorz : sizeVert);
    CMiniFrameWnd::CalcBorders(&rectFrame, kFloatingFrameStyle, WS_EX_TOOLWINDOW);
    const CRect& rectDrag = i == 0 ? m_rectDragHorz : m_rectDragVert;
    // CalcBorders grows the rectangle outwards, so its corner turns negative and has to be moved
    // onto the drag rectangle's. With 3 pixel borders and a 20 pixel caption, a 100 by 30 bar
    // gives (-3, -20, 103, 33); dragged at (200, 100) it becomes (200, 100, 306, 153).
    rectFrame.OffsetRect(rectDrag.left - rectFrame.left, rectDrag.top - rectFrame.top);
    (i == 0 ? m_rectFrameDragHorz : m_rectFrameDragVert) = rectFrame;
  }
  m_ptLast = pt;
  Track(FALSE);
}

void CDockContext::StartResize(int nHitTest, CPoint pt) {
  if (m_pBar->m_hWnd == nullptr || !m_pBar->IsFloating()) return;
  m_pDockSite = m_pBar->m_pDockSite;
  m_bDragging = FALSE;
  m_nHitTest = nHitTest;
  CWnd* pFrame = m_pBar->GetParentFrame();
  if (pFrame == nullptr) return;
  pFrame->GetWindowRect(&m_rectLast);
  // A resize reuses m_rectFrameDragHorz as the frame's working rectangle; UpdateDragState changes
  // it and EndResize reads it.
  m_rectFrameDragHorz = m_rectLast;
  m_ptLast = pt;
  Track(TRUE);
}

void CDockContext::UpdateDragState(CPoint pt) {
  // Only the step since the last point is applied. All four drag rectangles move together, so
  // switching between docked and floating outlines never makes them jump.
  CSize offset = pt - m_ptLast;
  m_ptLast = pt;
  if (m_bDragging) {
    m_rectDragHorz.OffsetRect(offset);
    m_rectDragVert.OffsetRect(offset);
    m_rectFrameDragHorz.OffsetRect(offset);
    m_rectFrameDragVert.OffsetRect(offset);
    // Which dock bar lies under the drag.
    std::vector<orvo_afx::DockTarget> targets;
    // Filled in step with targets, so the index that ChooseDockTarget returns also picks the dock
    // bar here.
    std::vector<CDockBar*> dockBars;
    for (POSITION pos = m_pDockSite->m_listControlBars.GetHeadPosition(); pos != nullptr;) {
      CControlBar* p = static_cast<CControlBar*>(m_pDockSite->m_listControlBars.GetNext(pos));
      // Floating dock bars and hidden sides are not offered as targets.
      if (!p->IsDockBar() || static_cast<CDockBar*>(p)->m_bFloating || !p->IsWindowVisible()) continue;
      CRect rectDock;
      p->GetWindowRect(&rectDock);
      targets.push_back({Lay(rectDock), p->m_dwStyle & CBRS_ALIGN_ANY});
      dockBars.push_back(static_cast<CDockBar*>(p));
    }
    bool bHorz = true;
    int nTarget = orvo_afx::ChooseDockTarget(targets, Lay(m_rectDragHorz), Lay(m_rectDragVert),
                                             (m_dwStyle & CBRS_ORIENT_HORZ) != 0, m_dwDockStyle,
                                             m_bForceFrame != FALSE, &bHorz);
    m_pTargetDockBar = nTarget >= 0 ? dockBars[static_cast<std::size_t>(nTarget)] : nullptr;
    m_bTargetHorz = bHorz;
    m_dwOverDockStyle = m_pTargetDockBar != nullptr ? (m_pTargetDockBar->m_dwStyle & CBRS_ALIGN_ANY) : 0;
    // A bar floats upright only if its style is vertical and not horizontal; with both or neither
    // it floats across. EndDrag uses the same test, so the bar lands as its outline showed.
    bool bFloatHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0 || !(m_dwStyle & CBRS_ORIENT_VERT);
    m_rectLast = m_pTargetDockBar != nullptr ? (bHorz ? m_rectDragHorz : m_rectDragVert)
                                             : (bFloatHorz ? m_rectFrameDragHorz : m_rectFrameDragVert);
    m_bDitherLast = m_pTargetDockBar == nullptr;
  } else {
    // The edge being dragged follows the pointer.
    CRect& r = m_rectFrameDragHorz;
    // One switch handles each axis, so a corner takes part in both: HTTOPLEFT moves the left edge
    // here and the top edge in the next switch.
    switch (m_nHitTest) {
      case HTLEFT: case HTTOPLEFT: case HTBOTTOMLEFT: r.left += offset.cx; break;
      case HTRIGHT: case HTTOPRIGHT: case HTBOTTOMRIGHT: r.right += offset.cx; break;
      default: break;
    }
    switch (m_nHitTest) {
      case HTTOP: case HTTOPLEFT: case HTTOPRIGHT: r.top += offset.cy; break;
      case HTBOTTOM: case HTBOTTOMLEFT: case HTBOTTOMRIGHT: r.bottom += offset.cy; break;
      default: break;
    }
    m_rectLast = r;
    m_bDitherLast = TRUE;
  }
}

// Returns TRUE if the button was released and the drag or resize carried out, FALSE if it was
// cancelled. The capture must stay with the bar throughout.
BOOL CDockContext::Track(BOOL bResize) {
  // The bar's window is the test for everything the loop dispatches.
  const HWND hWndBar = m_pBar->m_hWnd;
  ::SetCapture(hWndBar);
  DragFeedback feedback;
  // A first update with no movement picks the target, so the outline shows before the mouse moves.
  UpdateDragState(m_ptLast);
  feedback.Show(m_rectLast, m_bDitherLast != FALSE);
  for (;;) {
    if (!::IsWindow(hWndBar) || ::GetCapture() != hWndBar) break;  // gone or taken away: cancel
    MSG msg;
    if (!::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::WaitMessage();
      continue;
    }
    // The quit message was taken from the queue here, so it is posted again for the outer message
    // loop to end on.
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    // In this switch, continue goes on tracking, while break only leaves the switch and reaches
    // the break after it, which cancels.
    switch (msg.message) {
      case WM_MOUSEMOVE:
        // msg.pt is in screen coordinates like the drag rectangles; the position in lParam would
        // be relative to a window.
        UpdateDragState(msg.pt);
        feedback.Show(m_rectLast, m_bDitherLast != FALSE);
        continue;
      case WM_LBUTTONUP:
        UpdateDragState(msg.pt);
        // The outline must go before any window moves beneath it, or inverting again would spoil
        // the new picture.
        feedback.Erase();
        ::ReleaseCapture();
        if (bResize) EndResize(); else EndDrag();
        return TRUE;
      case WM_KEYDOWN:
      case WM_KEYUP:
        if (msg.wParam == VK_ESCAPE) break;
        if (msg.wParam == VK_CONTROL && !bResize) {
          m_bForceFrame = msg.message == WM_KEYDOWN;
          // The point hasn't moved, so only the choice between docking and floating is made anew.
          UpdateDragState(m_ptLast);
          feedback.Show(m_rectLast, m_bDitherLast != FALSE);
        }
        continue;
      case WM_RBUTTONDOWN:
        break;
      default:
        ::DispatchMessage(&msg);
        continue;
    }
    break;  // cancelled
  }
  // Cancelled: nothing moves. The object may be gone with its bar.
  feedback.Erase();
  // feedback is a local, but m_bDragging belongs to this object, which may only be touched if the
  // bar's window still exists.
  if (::IsWindow(hWndBar)) {
    if (::GetCapture() == hWndBar) ::ReleaseCapture();
    m_bDragging = FALSE;
  }
  return FALSE;
}

void CDockContext::EndDrag() {
  m_bDragging = FALSE;
  if (m_pTargetDockBar != nullptr) {
    CRect rect = m_bTargetHorz ? m_rectDragHorz : m_rectDragVert;
    // The rectangle is in screen coordinates, as CDockBar::DockControlBar expects. A floating
    // frame emptied by this is destroyed only at idle, not during the call.
    m_pDockSite->DockControlBar(m_pBar, m_pTargetDockBar, &rect);
    m_pDockSite->RecalcLayout();
    return;
  }
  bool bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0 || !(m_dwStyle & CBRS_ORIENT_VERT);
  m_dwMRUFloatStyle = bHorz ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT;
  m_ptMRUFloatPos = (bHorz ? m_rectFrameDragHorz : m_rectFrameDragVert).TopLeft();
  m_pDockSite->FloatControlBar(m_pBar, m_ptMRUFloatPos, m_dwMRUFloatStyle);
}

void CDockContext::EndResize() {
  // A bar of dynamic size takes the new width (or height) and keeps it.
  CWnd* pFrame = m_pBar->GetParentFrame();
  if (pFrame == nullptr) return;
  CRect rectClient(m_rectFrameDragHorz);
  CRect rectBorders(0, 0, 0, 0);
  CMiniFrameWnd::CalcBorders(&rectBorders, static_cast<DWORD>(pFrame->GetStyle()),
                             static_cast<DWORD>(pFrame->GetExStyle()));
  // CalcBorders on an empty rectangle gives the border widths with negative left and top, hence
  // the signs. With (-3, -20, 3, 3), a 206 by 73 frame has a client area of 200 by 50.
  rectClient.DeflateRect(-rectBorders.left, -rectBorders.top, rectBorders.right, rectBorders.bottom);
  if (m_pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) {
    // Only a straight top or bottom drag sets the height; corners and sides set the width.
    // LM_COMMIT makes the bar keep the result for later layouts.
    bool bVertical = m_nHitTest == HTTOP || m_nHitTest == HTBOTTOM;
    m_pBar->CalcDynamicLayout(bVertical ? rectClient.Height() : rectClient.Width(),
                              LM_HORZ | LM_COMMIT | (bVertical ? LM_LENGTHY : 0));
  }
  CFrameWnd* pMiniFrame = DYNAMIC_DOWNCAST(CFrameWnd, pFrame);
  // Only the position is set here. RecalcLayout then sizes the frame to fit its bars, so it may
  // differ from the outline.
  pFrame->SetWindowPos(nullptr, m_rectFrameDragHorz.left, m_rectFrameDragHorz.top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (pMiniFrame != nullptr) pMiniFrame->RecalcLayout();
}

void CDockContext::ToggleDocking() {
  m_pDockSite = m_pBar->m_pDockSite;
  if (m_pDockSite == nullptr || m_pBar->m_hWnd == nullptr) return;
  if (m_pBar->IsFloating()) {
    if (!(m_pBar->m_dwDockStyle & CBRS_ALIGN_ANY)) return;  // may not dock
    // The remembered ID may no longer name a dock bar, so the type is checked before the cast.
    CControlBar* pTarget = m_uMRUDockID != 0 ? m_pDockSite->GetControlBar(m_uMRUDockID) : nullptr;
    CDockBar* pDockBar = pTarget != nullptr && pTarget->IsDockBar() ? static_cast<CDockBar*>(pTarget) : nullptr;
    // Tried in order: with no remembered dock bar, the first side the bar allows; then its
    // placeholder, found by control ID; last, the remembered rectangle.
    if (pDockBar == nullptr) {
      m_pDockSite->DockControlBar(m_pBar);
    } else if (pDockBar->FindBar(reinterpret_cast<CControlBar*>(
                   static_cast<UINT_PTR>(::GetDlgCtrlID(m_pBar->m_hWnd)))) > 0) {
      pDockBar->DockControlBar(m_pBar);  // back into its placeholder
    } else {
      CRect rect = m_rectMRUDockPos;
      // The remembered rectangle is relative to the dock bar, while DockControlBar takes screen
      // coordinates.
      pDockBar->ClientToScreen(&rect);
      m_pDockSite->DockControlBar(m_pBar, pDockBar, &rect);
    }
    m_pDockSite->RecalcLayout();
    return;
  }
  CPoint ptFloat = m_ptMRUFloatPos;
  // A negative value in either coordinate counts as no remembered position.
  if (ptFloat.x < 0 || ptFloat.y < 0) {
    // Never floated yet: where it is now.
    CRect rect;
    m_pBar->GetWindowRect(&rect);
    ptFloat = rect.TopLeft();
  }
  m_pDockSite->FloatControlBar(m_pBar, ptFloat, m_dwMRUFloatStyle);
}
