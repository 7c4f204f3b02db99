// The drag state and the drag step of toolbars and the menu bar: at every
// pointer move the frame's outer dock bars are asked in turn whether they
// take the bar (FixedModeDrop.h decides the order and the zones); the bar
// moves at once, so there is never an outline to draw.
//
// Lifetime: floating or docking a bar re-parents its window and may destroy
// the floating frame it leaves; the bar window is tested after each such
// call.
#include <algorithm>
#include <array>
#include <vector>

#include "ExtBarLayerState.h"
#include "ExtDockBar.h"
#include "ExtDockBarBars.h"
#include "ExtDraggingState.h"
#include "ExtPmHolder.h"
#include "FixedModeDrop.h"

using extdockwin::Lay;
using extdockwin::LibraryBar;
using extdockwin::WindowRectIn;
using State = CExtControlBar::InternalDraggingState_t;

// The state ---------------------------------------------------------------------------------------

State::InternalDraggingState_t()
    : m_nFlags(kEmpty), m_nKind(0), m_nOuterValue(0), m_nRing(0), m_rc{0, 0, 0, 0}, m_pBar(nullptr),
      m_pTarget(nullptr) {}

State::~InternalDraggingState_t() {}

// CObject cannot be copied, so its part is default-constructed and the fields are filled by the
// assignment.
State::InternalDraggingState_t(const InternalDraggingState_t& other) : CObject() { *this = other; }

// The copy constructor relies on this too: a field added to the class must be added here, or
// copies start with it unset.
State& State::operator=(const InternalDraggingState_t& other) {
  m_nFlags = other.m_nFlags;
  m_nKind = other.m_nKind;
  m_nOuterValue = other.m_nOuterValue;
  m_nRing = other.m_nRing;
  m_rc = other.m_rc;
  m_pBar = other.m_pBar;
  m_pTarget = other.m_pTarget;
  return *this;
}

// Leaves out m_nOuterValue and the flag bits outside kCompared, so two states that differ only
// there count as equal.
bool State::operator==(const InternalDraggingState_t& other) const {
  const BYTE kCompared = kEmpty | kSecondOrientation;
  return (m_nFlags & kCompared) == (other.m_nFlags & kCompared) && m_nKind == other.m_nKind &&
         m_nRing == other.m_nRing && ::EqualRect(&m_rc, &other.m_rc) && m_pBar == other.m_pBar &&
         m_pTarget == other.m_pTarget;
}

// Returns the previous target, so that the caller can compare it or put it back.
CExtControlBar* State::SetTarget(CExtControlBar* pTarget) {
  CExtControlBar* pOld = m_pTarget;
  m_pTarget = pTarget;
  return pOld;
}

// Emptying clears the target and the rectangle but keeps m_pBar. Ending the empty state touches
// neither, so the caller fills them in. The outer value is cleared both ways.
void State::SetEmpty(bool bEmpty) {
  m_nOuterValue = 0;
  if (bEmpty) {
    m_pTarget = nullptr;
    m_nFlags |= kEmpty;
    ::SetRectEmpty(&m_rc);
  } else {
    m_nFlags = static_cast<BYTE>(m_nFlags & ~kEmpty);
  }
}

// One object, built on the first call and shared by all callers, so it keeps its values between
// pointer messages.
State& State::Current() {
  static State s;
  return s;
}

State& State::Candidate() {
  static State s;
  return s;
}

// 0 means that the last step compressed no row; MoveAlongOwnRow stores 1 for a compressed
// horizontal row and 2 for a vertical one. Both TryOuterDockBar and FloatFixedBarAtPoint start by
// setting it to 0.
int CExtControlBar::GetFixedModeMoveResult() { return ExtBarLayer().nFixedModeMoveResult; }
void CExtControlBar::SetFixedModeMoveResult(int nResult) { ExtBarLayer().nFixedModeMoveResult = nResult; }

namespace {

// Every dock bar other than the top and bottom ones counts as vertical.
bool IsHorzDockBar(CDockBar* pDockBar) {
  const UINT nId = static_cast<UINT>(pDockBar->GetDlgCtrlID());
  return nId == AFX_IDW_DOCKBAR_TOP || nId == AFX_IDW_DOCKBAR_BOTTOM;
}

extdock::RowPositionRecord* RecordOf(CExtControlBar* pBar) {
  return static_cast<extdock::RowPositionRecord*>(pBar->GetRowPositionRecord());
}

int AlongOf(const CSize& size, bool bHorz) { return bHorz ? size.cx : size.cy; }

// The dock bar's layout fields, set for a pass of its own and put back
// when the pass is over.
class LayoutFieldsForPass {
 public:
  // The old values are saved in the initialiser list, before the body overwrites them. The layout
  // rectangle is the window's moved to the origin: (100, 50, 500, 80) becomes (0, 0, 400, 30).
  LayoutFieldsForPass(CDockBar* pDockBar, BOOL bQuery)
      : m_pDockBar(pDockBar), m_bQuery(pDockBar->m_bLayoutQuery), m_rect(pDockBar->m_rectLayout) {
    CRect rect;
    pDockBar->GetWindowRect(&rect);
    rect.OffsetRect(-rect.left, -rect.top);
    pDockBar->m_rectLayout = rect;
    pDockBar->m_bLayoutQuery = bQuery;
  }
  // Runs at the end of the enclosing block, so the block's braces decide when the old fields are
  // back.
  ~LayoutFieldsForPass() {
    m_pDockBar->m_bLayoutQuery = m_bQuery;
    m_pDockBar->m_rectLayout = m_rect;
  }
  // A copy would put the old values back a second time, perhaps in the middle of a later pass.
  LayoutFieldsForPass(const LayoutFieldsForPass&) = delete;
  LayoutFieldsForPass& operator=(const LayoutFieldsForPass&) = delete;

 private:
  CDockBar* m_pDockBar;
  BOOL m_bQuery;
  CRect m_rect;
};

}  // namespace

// The step ----------------------------------------------------------------------------------------

void State::CalcFixedModeDrop(int x, int y, bool bCtrl) {
  ::SetRectEmpty(&m_rc);
  CExtControlBar* pBar = m_pBar;
  if (pBar == nullptr || pBar->m_hWnd == NULL) return;
  const HWND hWndBar = pBar->m_hWnd;
  // Ctrl counts whether the caller reports it or the key is down now.
  bCtrl = bCtrl || ::GetKeyState(VK_CONTROL) < 0;
  CFrameWnd* pFrame = pBar->FindDockingFrame();
  if (pFrame == nullptr || pFrame->m_hWnd == NULL) return;  // nowhere to dock and no site to float from
  CRect rcFrame;
  pFrame->GetWindowRect(&rcFrame);
  const orvo_afx::LayRect area =
      extdock::GrowFrameArea(Lay(rcFrame), ::GetSystemMetrics(SM_CXBORDER), ::GetSystemMetrics(SM_CYBORDER));
  std::array<extdock::FixedDropSide, extdock::kDropSides> sides;
  std::array<CDockBar*, extdock::kDropSides> docks{};
  for (int i = 0; i < extdock::kDropSides; ++i) {
    CDockBar* pDock = DYNAMIC_DOWNCAST(CDockBar, pFrame->GetControlBar(extdock::kDropSideIds[static_cast<size_t>(i)]));
    // A side without a live dock bar keeps its null pointer and is not marked as existing.
    if (pDock == nullptr || pDock->m_hWnd == NULL) continue;
    docks[static_cast<size_t>(i)] = pDock;
    extdock::FixedDropSide& side = sides[static_cast<size_t>(i)];
    side.exists = true;
    side.visible = (pDock->GetStyle() & WS_VISIBLE) != 0;
    CRect rc;
    pDock->GetWindowRect(&rc);
    side.window = Lay(rc);
  }
  const extdock::FixedDropPlan plan =
      extdock::PlanFixedModeDrop(sides, area, extdock::DropSideOf(pBar->GetDockBarId()), x, y, bCtrl);
  // Sides are tried in the plan's order and the first that takes the bar ends the step. If all
  // refuse, or the plan names none, the bar floats at the pointer.
  for (int side : plan.sides) {
    if (!::IsWindow(hWndBar)) return;
    if (TryOuterDockBar(x, y, docks[static_cast<size_t>(side)])) return;
  }
  if (::IsWindow(hWndBar)) FloatFixedBarAtPoint(x, y);
}

// True means that the bar has been dealt with and no other side is to be asked; false passes it on
// to the next side in the plan.
bool State::TryOuterDockBar(int x, int y, CDockBar* pDockBar) {
  CExtControlBar::SetFixedModeMoveResult(0);
  CExtControlBar* pBar = m_pBar;
  if (pBar == nullptr || pDockBar == nullptr || pDockBar->m_hWnd == NULL) return false;
  // The bar and the dock bar must have at least one alignment in common.
  if ((pBar->m_dwDockStyle & pDockBar->m_dwStyle & CBRS_ALIGN_ANY) == 0) return false;
  if (pBar->m_pDockBar != pDockBar) return DockAtPointer(x, y, pDockBar);
  CExtControlBar::RowBarArray row;
  CRect rcRow;
  pBar->CollectRowBars(row, &rcRow);
  const extdock::RowBand band =
      extdock::MakeRowBand(Lay(rcRow), extdock::DropSideOf(static_cast<UINT>(pDockBar->GetDlgCtrlID())));
  // The test runs across the row: y for the top and bottom dock bars, x for the others. Inside the
  // band the bar slides along its row; before or after it, the bar tries to leave.
  const extdock::BandPlace place = extdock::ClassifyInBand(band, IsHorzDockBar(pDockBar) ? y : x);
  if (place == extdock::BandPlace::kInside) return MoveAlongOwnRow(x, y, pDockBar);
  return LeaveOwnRow(x, y, pDockBar, place == extdock::BandPlace::kAfter);
}

// How far the bar must move along its row to bring the grabbed point back under the pointer, in
// the dock bar's client coordinates. With the pointer at 250, a grab offset of 10 and the bar's
// left edge at 200, the result is 40; a negative result means left or up.
int State::LiveMoveDistance(int x, int y, CDockBar* pDockBar) const {
  const bool bHorz = IsHorzDockBar(pDockBar);
  POINT pt{x, y};
  pDockBar->ScreenToClient(&pt);
  const POINT grab = m_pBar->GetGrabOffset(bHorz ? CExtControlBar::kGrabHorzDocked : CExtControlBar::kGrabVertDocked);
  const CRect rcBar = WindowRectIn(m_pBar->m_hWnd, pDockBar->m_hWnd);
  return bHorz ? pt.x - grab.x - rcBar.left : pt.y - grab.y - rcBar.top;
}

bool State::MoveAlongOwnRow(int x, int y, CDockBar* pDockBar) {
  CExtDockOuterBar* pOuter = DYNAMIC_DOWNCAST(CExtDockOuterBar, pDockBar);
  if (pOuter == nullptr) return false;  // only the outer dock bars keep toolbar rows
  CExtControlBar* pBar = m_pBar;
  const bool bHorz = IsHorzDockBar(pDockBar);
  const int nDistance = LiveMoveDistance(x, y, pDockBar);
  bool bCompressed = false;
  {
    // The guard covers only the record and the move; the dock bar's fields are back before paint
    // messages are passed on.
    LayoutFieldsForPass fields(pDockBar, FALSE);
    extdock::RowPositionRecord* rec = pBar->IsFixedMode() ? RecordOf(pBar) : nullptr;
    if (rec != nullptr) {
      CRect client;
      pDockBar->GetClientRect(&client);
      if (extdock::ShouldResetRecordForDrag(*rec, pBar->OccupiesWholeRow(), bHorz, {client.Width(), client.Height()})) {
        rec->Reset();
        // Cleared after Reset, so the flag is off whatever Reset leaves in the record.
        rec->dwFlags &= ~extdock::RowPositionRecord::kNotYetDragged;
      }
      if (rec->nOrder == 0) pOuter->BringToFrontOfRowOrder(pBar);
    }
    pOuter->MoveBarInRow(pBar, nDistance, &bCompressed);
  }
  if (bCompressed) CExtControlBar::SetFixedModeMoveResult(bHorz ? 1 : 2);
  PassPaintMessages(true, true, true);
  return true;
}

// Tries four things in turn: a row of its own if it shares one, a place in the neighbouring row,
// changing places with that row, and at last a move along its own row. bAfter tells on which side
// of the row the pointer is.
bool State::LeaveOwnRow(int x, int y, CDockBar* pDockBar, bool bAfter) {
  CExtControlBar* pBar = m_pBar;
  CFrameWnd* pFrame = pBar->FindDockingFrame();
  CExtDockBar* pExtDock = DYNAMIC_DOWNCAST(CExtDockBar, pDockBar);
  if (pFrame == nullptr || pExtDock == nullptr) return false;
  const bool bHorz = IsHorzDockBar(pDockBar);
  CExtControlBar::RowBarArray row;
  bool bRowFull = false;
  pBar->CollectRowBars(row, nullptr, nullptr, nullptr, &bRowFull);
  if (row.GetSize() > 1) {
    // Sharing its row: the bar gets a row of its own on that side of it.
    pBar->QueryRowPosition();
    // The bar itself is the reference for the new row; the last argument is true when the row goes
    // before the present one.
    pExtDock->InsertBarAsRow(pBar, pBar, !bAfter);
    pBar->SyncRowPosition();
    RelayoutDockBarOrFrame(pFrame, pDockBar);
    return true;
  }
  CExtControlBar::RowBarArray next;
  CRect rcNext;
  bool bNextFull = false;
  pBar->CollectAdjacentRowBars(bAfter, next, &rcNext, nullptr, nullptr, &bNextFull);
  const int nDistance = LiveMoveDistance(x, y, pDockBar);
  CRect client;
  pDockBar->GetClientRect(&client);
  const int nClientLength = bHorz ? client.Width() : client.Height();
  // From here on the bar is alone in its row, so bRowFull speaks of this bar alone.
  if (!bRowFull && next.GetSize() > 0) {
    bool bFits = true;
    if (bNextFull) {
      std::vector<int> lengths;
      for (INT_PTR i = 0; i < next.GetSize(); ++i) {
        CRect rc;
        next[i]->GetWindowRect(&rc);
        CExtControlBar* p = LibraryBar(next[i]);
        if (p != nullptr && p->IsFixedMode() && !p->OccupiesWholeRow()) {
          CRect rcClient;
          p->GetClientRect(&rcClient);
          // A bar that can shrink counts with its minimum size plus its window border. With a
          // minimum of 60, a window 124 wide and a client area 120 wide, that is 64. Other bars
          // count at their present length.
          lengths.push_back(AlongOf(p->GetMinSize(), bHorz) + (bHorz ? rc.Width() - rcClient.Width()
                                                                     : rc.Height() - rcClient.Height()));
        } else {
          lengths.push_back(bHorz ? rc.Width() : rc.Height());
        }
      }
      bFits = extdock::FitsInFullRow(lengths, AlongOf(pBar->GetMinSize(), bHorz), nClientLength);
    }
    // A refused move is no failure of the step; the code goes on to the row swap below.
    if (bFits && pExtDock->MoveBarToAdjacentRow(pBar, next, nDistance)) {
      pBar->SyncRowPosition();
      RelayoutDockBarOrFrame(pFrame, pDockBar);
      return true;
    }
  }
  if (next.GetSize() > 0) {
    CRect rcOwn = WindowRectIn(pBar->m_hWnd, pDockBar->m_hWnd);
    CRect rcNextClient = rcNext;
    pDockBar->ScreenToClient(&rcNextClient);
    const orvo_afx::LayRect region = extdock::RowSwapRegion(Lay(rcNextClient), Lay(rcOwn), nClientLength, bHorz);
    POINT pt{x, y};
    pDockBar->ScreenToClient(&pt);
    // Rows change places only when the pointer is outside the swap region. Inside it they stay as
    // they are and the bar just slides along its row.
    if (!::PtInRect(extdockwin::Rect(region), pt)) {
      pBar->SyncRowPosition();
      pBar->MoveRowNextToRow(next[0]);
      RelayoutDockBarOrFrame(pFrame, pDockBar);
      return true;
    }
  }
  return MoveAlongOwnRow(x, y, pDockBar);
}

bool State::DockAtPointer(int x, int y, CDockBar* pDockBar) {
  CExtControlBar* pBar = m_pBar;
  const HWND hWndBar = pBar->m_hWnd;
  const bool bHorz = IsHorzDockBar(pDockBar);
  const CSize size = pBar->CalcFixedLayout(FALSE, bHorz);
  const POINT grab = pBar->GetGrabOffset(bHorz ? CExtControlBar::kGrabHorzDocked : CExtControlBar::kGrabVertDocked);
  // Keeps the grabbed point under the pointer: with x at 300 and a grab offset of 12, the left
  // edge goes to 288.
  const CRect rect(CPoint(x - grab.x, y - grab.y), size);
  pBar->QueryRowPosition();
  if (CExtDockBar* pExtDock = DYNAMIC_DOWNCAST(CExtDockBar, pDockBar)) {
    pExtDock->DockControlBar(pBar, &rect, true);
  } else if (CFrameWnd* pFrame = pBar->FindDockingFrame()) {
    pFrame->DockControlBar(pBar, pDockBar, &rect);
  }
  // True although the window is gone: the step must end here, without trying further sides.
  if (!::IsWindow(hWndBar)) return true;
  pBar->SyncRowPosition();
  // The dock site is read again from the bar, because docking can have changed it.
  if (pBar->m_pDockSite != nullptr) pBar->m_pDockSite->RecalcLayout(TRUE);
  return true;
}

void State::FloatFixedBarAtPoint(int x, int y) {
  CExtControlBar::SetFixedModeMoveResult(0);
  CExtControlBar* pBar = m_pBar;
  if (pBar == nullptr || pBar->m_hWnd == NULL) return;
  const HWND hWndBar = pBar->m_hWnd;
  const RECT& rcGrip = pBar->GetCaptionRect();
  // The shorter side of the caption is its thickness, whichever way the caption runs.
  const int m = std::min(rcGrip.right - rcGrip.left, rcGrip.bottom - rcGrip.top);
  int left = 0, top = 0;
  extdock::FloatCorner(x, y, m, &left, &top);
  if (pBar->BarIsFloating()) {
    CFrameWnd* pMini = pBar->GetParentFrame();
    if (pMini != nullptr && pMini->m_hWnd != NULL) {
      CRect rc;
      pMini->GetWindowRect(&rc);
      const POINT grab = pBar->GetGrabOffset(CExtControlBar::kGrabFloating);
      // A bar that already floats keeps its frame and size; the frame is just moved.
      pMini->MoveWindow(left - grab.x, top - grab.y, rc.Width(), rc.Height(), TRUE);
      if (!pBar->IsCaptionHoverTracked()) pMini->BringWindowToTop();
      // Leaves the layout and the notification to MFC's idle handling, so they are not done at
      // every pointer move.
      pMini->m_nIdleFlags |= CFrameWnd::idleLayout | CFrameWnd::idleNotify;
      pMini->GetWindowRect(&rc);
      // MFC floats the bar at this point the next time, so it follows the frame's real position
      // after the move.
      if (pBar->m_pDockContext != nullptr) pBar->m_pDockContext->m_ptMRUFloatPos = rc.TopLeft();
    }
  } else {
    pBar->SetFloatingPos(POINT{left, top});
    // The drag needs the pointer messages, so the bar takes the capture before it floats. Floating
    // re-parents the window and can lose the capture, which is why it is checked again at the end.
    if (::GetCapture() != hWndBar) ::SetCapture(hWndBar);
    pBar->FloatAtStoredPosition(CBRS_ALIGN_TOP);
    if (::IsWindow(hWndBar) && pBar->m_pDockContext != nullptr)
      pBar->m_pDockContext->m_ptMRUFloatPos = CPoint(pBar->GetFloatingPos());
  }
  if (::IsWindow(hWndBar) && ::GetCapture() != hWndBar) ::SetCapture(hWndBar);
}

void State::RelayoutDockBarOrFrame(CFrameWnd* pFrame, CDockBar* pDockBar) {
  if (pDockBar == nullptr || pDockBar->m_hWnd == NULL) return;
  pDockBar->InvalidateRect(nullptr, TRUE);
  // A hidden dock bar has no present thickness worth comparing, so the frame lays everything out.
  if ((pDockBar->GetStyle() & WS_VISIBLE) == 0) {
    if (pFrame != nullptr) pFrame->RecalcLayout(TRUE);
    return;
  }
  const bool bHorz = IsHorzDockBar(pDockBar);
  CRect rc;
  pDockBar->GetWindowRect(&rc);
  bool bKeepsThickness;
  {
    // The first pass is a query: it measures without moving the bars.
    LayoutFieldsForPass fields(pDockBar, TRUE);
    const CSize size = pDockBar->CalcFixedLayout(FALSE, bHorz);
    // Only the thickness affects the rest of the frame. A top dock bar 28 high that still needs 28
    // is laid out alone by the second pass; if it now needs 54, the whole frame is laid out again.
    bKeepsThickness = bHorz ? size.cy == rc.Height() : size.cx == rc.Width();
    if (bKeepsThickness) {
      pDockBar->m_bLayoutQuery = FALSE;
      pDockBar->CalcFixedLayout(FALSE, bHorz);
    }
  }
  if (!bKeepsThickness && pFrame != nullptr) pFrame->RecalcLayout(TRUE);
  PassPaintMessages(true, true, true);
}
