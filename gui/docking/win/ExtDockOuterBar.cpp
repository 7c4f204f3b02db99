// The outer dock bar (ring 0): toolbars and the menu bar in rows that are
// packed and compressed before they wrap onto a further line, without the
// entry list changing (OuterRowLayout.h). Widening the frame again therefore
// brings a wrapped toolbar back onto its row's first line.
#include <vector>

#include "DockBarLayout.h"
#include "DockEntryList.h"
#include "ExtDockBar.h"
#include "ExtDockBarBars.h"
#include "OuterRowLayout.h"

using extdockwin::DockedLayoutMode;
using extdockwin::Lay;
using extdockwin::LibraryBar;
using extdockwin::Rect;
using extdockwin::TakesWholeRow;
using extdockwin::WindowRectIn;

static_assert(sizeof(extdock::RowPositionRecord) == 8 * sizeof(std::int32_t),
              "the row-position record is eight 32-bit fields");

// Dock bars of a frame go with their windows, like the framework's.
CExtDockOuterBar::CExtDockOuterBar() : CExtDockBar(0), m_nOuterFlags(0) { m_bAutoDelete = TRUE; }

CExtDockOuterBar::~CExtDockOuterBar() {}

namespace {

extdock::RowPositionRecord* RecordOf(CControlBar* pBar) {
  CExtControlBar* p = LibraryBar(pBar);
  return p == nullptr ? nullptr : static_cast<extdock::RowPositionRecord*>(p->GetRowPositionRecord());
}

// One visible bar of a row as the row layout sees it.
extdock::OuterLayoutItem FillLayoutItem(CControlBar* pBar, HWND hWndDock, const extdock::OuterRowInput& in) {
  extdock::OuterLayoutItem item;
  item.pBar = pBar;
  item.record = RecordOf(pBar);
  const CSize calc = pBar->CalcDynamicLayout(-1, DockedLayoutMode(pBar->m_dwStyle));
  item.sizeCalc = {calc.cx, calc.cy};
  if (TakesWholeRow(pBar)) (in.bHorz ? item.sizeCalc.cx : item.sizeCalc.cy) = extdock::Length(in.available, in.bHorz);
  const CRect window = WindowRectIn(pBar->m_hWnd, hWndDock);
  CRect client;
  pBar->GetClientRect(&client);
  item.sizeMin = {window.Width() - client.Width(), window.Height() - client.Height()};
  item.rcCurrent = Lay(window);
  item.rcPlaced = item.rcCurrent;
  CExtControlBar* pLibrary = LibraryBar(pBar);
  if (pLibrary != nullptr) {
    const CSize minimal = pLibrary->GetMinSize();
    item.sizeMin.cx += minimal.cx;
    item.sizeMin.cy += minimal.cy;
    item.fitsByCompressing = pLibrary->IsFixedMode();
    item.matchesRowThickness = pLibrary->MatchesRowThickness();
  }
  return item;
}

}  // namespace

void CExtDockOuterBar::LayoutEntryRow(const std::vector<CControlBar*>& rowBars, const extdock::OuterRowInput& in,
                                      orvo_afx::LaySize* pSize, orvo_afx::LayRect* pPt, AFX_SIZEPARENTPARAMS* pLayout,
                                      int* pnLines, bool* pbCompressed) {
  std::vector<extdock::OuterLayoutItem> items;
  for (CControlBar* pBar : rowBars) {
    if (pBar->m_hWnd == NULL) continue;
    if (!pBar->IsVisible()) {
      pBar->RecalcDelayShow(pLayout);
      continue;
    }
    items.push_back(FillLayoutItem(pBar, m_hWnd, in));
  }
  if (items.empty()) return;
  const extdock::OuterRowState state = extdock::LayoutRow(items, in, pSize, pPt);
  if (pnLines != nullptr) *pnLines = state.lines;
  if (pbCompressed != nullptr) *pbCompressed = state.compressed;
  if (m_bLayoutQuery) return;
  for (const extdock::OuterLayoutItem& item : items) {
    if (item.rcPlaced == item.rcCurrent) continue;
    CControlBar* pBar = static_cast<CControlBar*>(item.pBar);
    CRect rect = Rect(item.rcPlaced);
    if (!m_bFloating && pBar->m_pDockContext != nullptr) pBar->m_pDockContext->m_rectMRUDockPos = rect;
    AfxRepositionWindow(pLayout, pBar->m_hWnd, &rect);
  }
}

CSize CExtDockOuterBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  const CSize base = CControlBar::CalcFixedLayout(bStretch, bHorz);
  CSize available = m_rectLayout.Size();
  if (m_rectLayout.IsRectEmpty()) {
    CRect rect(0, 0, 0, 0);
    CWnd* pParent = GetParentFrame();
    if (pParent != nullptr) pParent->GetClientRect(&rect);
    available = rect.Size();
  }
  extdock::OuterRowInput in;
  in.bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
  in.bFloating = m_bFloating != FALSE;
  in.available = {available.cx, available.cy};

  orvo_afx::LaySize size{base.cx, base.cy};
  orvo_afx::LayRect pt;
  AFX_SIZEPARENTPARAMS layout = {};
  if (!m_bLayoutQuery) layout.hDWP = ::BeginDeferWindowPos(static_cast<int>(m_arrBars.GetSize()));
  std::vector<CControlBar*> rowBars;
  const int count = static_cast<int>(m_arrBars.GetSize());
  for (int i = 0; i < count; ++i) {
    void* p = m_arrBars.GetAt(i);
    if (extdock::IsBarEntry(p)) rowBars.push_back(static_cast<CControlBar*>(p));
    if ((p == nullptr || i == count - 1) && !rowBars.empty()) {
      LayoutEntryRow(rowBars, in, &size, &pt, &layout, nullptr, nullptr);
      rowBars.clear();
    }
  }
  if (layout.hDWP != NULL) ::EndDeferWindowPos(layout.hDWP);
  if (!m_bLayoutQuery) RelayoutNestedBars();
  extdock::AddBackRowOverlap(size, bStretch != FALSE, bHorz != FALSE);
  return CSize(size.cx, size.cy);
}

void CExtDockOuterBar::BringToFrontOfRowOrder(CExtControlBar* pBar) {
  if (pBar == nullptr || RecordOf(pBar) == nullptr) return;
  CExtControlBar::RowBarArray row;
  pBar->CollectRowBars(row);
  std::vector<extdock::RowPositionRecord*> records;
  int front = -1;
  for (INT_PTR i = 0; i < row.GetSize(); ++i) {
    if (row[i] == pBar) front = static_cast<int>(records.size());
    records.push_back(RecordOf(row[i]));
  }
  extdock::BringToFrontOfRowOrder(records, front, static_cast<int>(m_arrBars.GetSize()));
}
