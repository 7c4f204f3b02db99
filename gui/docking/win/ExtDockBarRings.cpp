// CExtDockBar: the rings of dock bars along a frame's sides. The
// bookkeeping is DockRings.h's; this file is the frame's side of it: which
// dock bars a frame has, making and destroying them, their z-order (the
// frame lays its bars out in z-order, so a ring must come right after the
// ring outside it) and their edge rectangles.
#include <vector>

#include "DockRings.h"
#include "ExtBarKinds.h"
#include "ExtDockBar.h"
#include "ExtDockBarBars.h"

namespace {

constexpr DWORD kRingBarStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;  // 0x56000000
constexpr UINT kPlaceOnly =
    SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_NOSENDCHANGING;  // 0x051B

struct SideInfo {
  UINT nId;
  DWORD dwStyle;
};
// In the order every operation makes or walks the sides.
const SideInfo kSides[extdock::kRingSides] = {
    {AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP},
    {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM},
    {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT},
    {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT},
};

int SideOfId(UINT nId) {
  for (int side = 0; side < extdock::kRingSides; ++side)
    if (kSides[side].nId == nId) return side;
  return -1;
}

// A dock bar's edge that faces the frame's interior, where the ring inside
// it begins.
CRect InnerEdge(CRect rect, DWORD dwSide) {
  if (dwSide & CBRS_ALIGN_TOP) rect.top = rect.bottom;
  else if (dwSide & CBRS_ALIGN_BOTTOM) rect.bottom = rect.top;
  else if (dwSide & CBRS_ALIGN_LEFT) rect.left = rect.right;
  else if (dwSide & CBRS_ALIGN_RIGHT) rect.right = rect.left;
  return rect;
}

// The frame's side of the ring bookkeeping.
class FrameRings : public extdock::RingHost<CExtDockBar> {
 public:
  explicit FrameRings(CFrameWnd* pFrame) : m_pFrame(pFrame) {}

  std::vector<CExtDockBar*> DockBars() override {
    std::vector<CExtDockBar*> bars;
    if (m_pFrame == nullptr) return bars;
    CPtrList& list = m_pFrame->m_listControlBars;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
      CExtDockBar* p = DYNAMIC_DOWNCAST(CExtDockBar, static_cast<CObject*>(list.GetNext(pos)));
      // The frame's own side dock bars: not floating, not nested in a container.
      if (p == nullptr || p->m_hWnd == NULL || p->m_bFloating || ExtIsNestedDockBar(p) ||
          ::GetParent(p->m_hWnd) != m_pFrame->m_hWnd)
        continue;
      if (SideOfId(static_cast<UINT>(p->GetDlgCtrlID())) < 0) continue;
      bars.push_back(p);
    }
    return bars;
  }
  int SideOf(CExtDockBar* bar) override { return SideOfId(static_cast<UINT>(bar->GetDlgCtrlID())); }
  bool IsEmpty(CExtDockBar* bar) override { return bar->IsEmptyDockBar(); }

  CExtDockBar* CreateRingBar(int side, unsigned ring, CExtDockBar* model) override {
    if (m_pFrame == nullptr || m_pFrame->m_hWnd == NULL) return nullptr;
    CExtDockBar* bar = new CExtDockBar(ring);
    bar->m_bAutoDelete = TRUE;
    // A failed creation has already deleted the auto-deleting bar.
    if (!bar->Create(m_pFrame, kRingBarStyle | kSides[side].dwStyle, kSides[side].nId)) return nullptr;
    if (model != nullptr) {
      bar->SetBarStyle(model->GetBarStyle());
      // Where an empty ring lies (until its first layout tells): on the
      // model's edge, or on its window's inner edge when it shows bars.
      CRect edge = CRect(model->m_rcSideEdge);
      if (m_pFrame->IsWindowVisible() && model->GetDockedVisibleCount() > 0) {
        model->GetWindowRect(&edge);
        edge = InnerEdge(edge, kSides[side].dwStyle);
      }
      bar->m_rcSideEdge = edge;
    }
    return bar;
  }
  void PlaceAfter(CExtDockBar* bar, CExtDockBar* after) override {
    if (bar->m_hWnd != NULL && after->m_hWnd != NULL) bar->SetWindowPos(after, 0, 0, 0, 0, kPlaceOnly);
  }
  void DetachAndDestroy(CExtDockBar* bar) override { bar->DetachAndDestroy(); }
  void CollapseNestedContainers(CExtDockBar* bar) override {
    if (::IsWindow(bar->m_hWnd)) bar->CollapseNestedContainers();
  }
  std::vector<void*> CollapseEmptyContainers() override {
    std::vector<void*> collected;
    if (m_pFrame == nullptr) return collected;
    // Containers whose nested dock bar has a window but no bar.
    std::vector<HWND> windows;
    CPtrList& list = m_pFrame->m_listControlBars;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
      CControlBar* pBar = static_cast<CControlBar*>(list.GetNext(pos));
      CExtDockBar* pNested = extdockwin::NestedDockBarOf(pBar);
      if (pNested == nullptr || pNested->m_hWnd == NULL || pNested->GetDockedCount() != 0) continue;
      collected.push_back(pBar);
      windows.push_back(pBar->m_hWnd);
    }
    for (size_t i = 0; i < collected.size(); ++i) {
      if (!::IsWindow(windows[i])) continue;  // an earlier collapse took it
      CControlBar* pBar = static_cast<CControlBar*>(collected[i]);
      CExtDockBar* pHolder = DYNAMIC_DOWNCAST(CExtDockBar, pBar->m_pDockBar);
      // Only a container sitting in another container collapses here; the
      // rings' own pass handles those in the side dock bars.
      if (pHolder != nullptr && pHolder->m_hWnd != NULL && ::GetParent(pHolder->m_hWnd) != m_pFrame->m_hWnd)
        pHolder->CollapseNestedContainers();
    }
    return collected;
  }

  std::array<CExtDockBar*, extdock::kRingSides> OuterBars() {
    std::array<CExtDockBar*, extdock::kRingSides> outer{};
    for (CExtDockBar* p : DockBars())
      if (p->m_nRingNo == 0 && outer[SideOf(p)] == nullptr) outer[SideOf(p)] = p;
    return outer;
  }

 private:
  CFrameWnd* m_pFrame;
};

CFrameWnd* FrameOf(CExtDockBar* pBar) {
  CFrameWnd* pFrame = pBar->m_pDockSite;
  return pFrame != nullptr ? pFrame : pBar->GetParentFrame();
}

}  // namespace

UINT CExtDockBar::AddInnermostRing(CFrameWnd* pFrame) {
  FrameRings rings(pFrame);
  return extdock::AddInnermostRing(rings);
}

CExtDockBar* CExtDockBar::FindRingDockBar(CFrameWnd* pFrame, UINT nRing, UINT nDockBarId, bool bCreate) {
  const int side = SideOfId(nDockBarId);
  if (side < 0) return nullptr;
  FrameRings rings(pFrame);
  return extdock::FindRingDockBar(rings, nRing, side, bCreate);
}

void CExtDockBar::InsertRing(CFrameWnd* pFrame, UINT nRing) {
  FrameRings rings(pFrame);
  extdock::InsertRing(rings, nRing);
}

void CExtDockBar::RemoveEmptyRings(CFrameWnd* pFrame) {
  FrameRings rings(pFrame);
  extdock::RemoveEmptyRings(rings, rings.OuterBars());
}

UINT CExtDockBar::GetNextInnerRingNo() {
  FrameRings rings(FrameOf(this));
  return extdock::GetNextInnerRingNo(rings, this);
}

CExtDockBar* CExtDockBar::GetRingDockBar(UINT nRing) {
  FrameRings rings(FrameOf(this));
  return extdock::GetRingDockBar(rings, this, nRing);
}

CExtDockBar* CExtDockBar::GetInnermostDockBar() { return extdock::GetInnermostDockBar(this); }

CExtDockBar* CExtDockBar::GetSideDockBar(UINT nDockBarId, bool bCreate) {
  if (static_cast<UINT>(GetDlgCtrlID()) == nDockBarId) return this;
  return FindRingDockBar(FrameOf(this), m_nRingNo, nDockBarId, bCreate);
}

void CExtDockBar::InsertRingAt(UINT nRing) { InsertRing(FrameOf(this), nRing); }

void CExtDockBar::InsertRingInside() { InsertRingAt(m_nRingNo + 1); }

void CExtDockBar::RemoveEmptyRings() {
  if (IsLocked()) return;
  RemoveEmptyRings(FrameOf(this));
}
