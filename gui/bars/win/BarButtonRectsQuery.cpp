#include "BarButtonRectsQuery.h"

#include "ExtPaintManager.h"
#include "ExtToolControlBar.h"
#include "afxext.h"

BarButtonRectsQuery::BarButtonRectsQuery() = default;

BarButtonRectsQuery::~BarButtonRectsQuery() { Empty(); }

void BarButtonRectsQuery::Empty() {
  m_arrRects.clear();
  m_arrButtons.clear();
  m_pToolbar = nullptr;
  m_pFloatingFrame = nullptr;
  m_hWndPainted = NULL;
}

bool BarButtonRectsQuery::ScanFromWindow(HWND hWnd) {
  Empty();
  if (hWnd == NULL || !::IsWindow(hWnd)) return false;
  m_hWndPainted = hWnd;
  bool bObjectSeen = false;
  for (HWND h = hWnd; h != NULL; h = ::GetParent(h)) {
    if ((::GetWindowLong(h, GWL_STYLE) & WS_CHILD) == 0 && m_pFloatingFrame == nullptr) break;
    CWnd* pWnd = CWnd::FromHandlePermanent(h);
    if (pWnd == nullptr) continue;
    if (!bObjectSeen) {
      bObjectSeen = true;
      // The library's floating frame is the framework's floating frame
      // class or one derived from it.
      CFrameWnd* pFrame = pWnd->GetParentFrame();
      if (pFrame == nullptr || !pFrame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd))) return false;
      m_pFloatingFrame = pFrame;
    }
    if (pWnd->IsKindOf(RUNTIME_CLASS(CExtToolControlBar))) {
      m_pToolbar = static_cast<CExtToolControlBar*>(pWnd);
      break;
    }
    if (pWnd == m_pFloatingFrame) break;
  }
  if (m_pToolbar == nullptr || m_pToolbar->GetSafeHwnd() == hWnd) return false;
  CollectButtonRects();
  // A toolbar without button backgrounds to show (a panel bar, a floating
  // menu bar, a look or bar with plain faces) leaves the window to the
  // docker fill.
  return !m_arrRects.empty();
}

void BarButtonRectsQuery::CollectButtonRects() {
  // The bars found here float: where the look stands their buttons on the
  // bar gradient, a window among them shows the same.
  if (m_pToolbar->PaintManager()->UsesBarGradient(m_pToolbar)) AppendShownButtons();
}

void BarButtonRectsQuery::AppendShownButtons() {
  for (int i = 0; i < m_pToolbar->GetButtonsCount(); ++i) {
    CExtBarButton* pButton = m_pToolbar->ToolbarGetButton(i);
    if (pButton == nullptr || !pButton->IsVisible() || (pButton->GetStyle() & ExtTbbs::kHidden) != 0) continue;
    const CRect rc = pButton->GetRect();
    if (rc.IsRectEmpty()) continue;
    m_arrRects.push_back(rc);
    m_arrButtons.push_back(pButton);
  }
}

bool BarButtonRectsQuery::WindowsAlive() const {
  return m_hWndPainted != NULL && ::IsWindow(m_hWndPainted) && m_pToolbar != nullptr &&
         m_pToolbar->GetSafeHwnd() != NULL && ::IsWindow(m_pToolbar->GetSafeHwnd());
}

void BarButtonRectsQuery::RectsToClient() {
  if (!WindowsAlive()) return;
  for (CRect& rc : m_arrRects) {
    ::MapWindowPoints(m_pToolbar->GetSafeHwnd(), NULL, reinterpret_cast<POINT*>(&rc), 2);
    ::MapWindowPoints(NULL, m_hWndPainted, reinterpret_cast<POINT*>(&rc), 2);
  }
}

void BarButtonRectsQuery::RectsToWindow() {
  if (!WindowsAlive()) return;
  RECT rcWindow;
  ::GetWindowRect(m_hWndPainted, &rcWindow);
  for (CRect& rc : m_arrRects) {
    ::MapWindowPoints(m_pToolbar->GetSafeHwnd(), NULL, reinterpret_cast<POINT*>(&rc), 2);
    rc.OffsetRect(-rcWindow.left, -rcWindow.top);
  }
}

int BarButtonRectsQuery::PaintVisibleButtons(CDC& dc) {
  if (!WindowsAlive() || dc.GetSafeHdc() == NULL) return 0;
  CExtPaintManager* pPM = m_pToolbar->PaintManager();
  int nPainted = 0;
  for (size_t i = 0; i < m_arrRects.size(); ++i) {
    if (!dc.RectVisible(&m_arrRects[i])) continue;
    pPM->PaintBarBackgroundGradient(dc, m_pToolbar, reinterpret_cast<LPARAM>(m_arrButtons[i]), m_arrRects[i]);
    ++nPainted;
  }
  return nPainted;
}

bool BarButtonRectsQuery::PaintBehindWindow(CDC& dc, CWnd* pWnd, bool bClientArea) {
  if (pWnd == nullptr) return false;
  BarButtonRectsQuery query;
  if (!query.ScanFromWindow(pWnd->GetSafeHwnd())) return false;
  if (bClientArea)
    query.RectsToClient();
  else
    query.RectsToWindow();
  // The docker painter stops only when the window got a background here.
  return query.PaintVisibleButtons(dc) > 0;
}

void BarButtonRectsQuery::PaintBehindButtons(CDC& dc, CExtToolControlBar* pToolbar) {
  if (pToolbar == nullptr || pToolbar->GetSafeHwnd() == NULL) return;
  BarButtonRectsQuery query;
  query.m_pToolbar = pToolbar;
  query.m_hWndPainted = pToolbar->GetSafeHwnd();
  query.AppendShownButtons();
  query.PaintVisibleButtons(dc);
}
