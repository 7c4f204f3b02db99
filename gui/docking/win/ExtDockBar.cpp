// The library's dock bars: ring bookkeeping over the framework's dock bar.
#include "ExtDockBar.h"

#include "ExtControlBar.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"

IMPLEMENT_DYNAMIC(CExtDockBar, CDockBar)
IMPLEMENT_DYNCREATE(CExtDockOuterBar, CExtDockBar)

BEGIN_MESSAGE_MAP(CExtDockBar, CDockBar)
  ON_WM_CONTEXTMENU()
  ON_WM_CANCELMODE()
END_MESSAGE_MAP()

CExtDockBar::CExtDockBar(UINT nRingNo)
    : CDockBar(FALSE),
      m_nDockFlags(0),
      m_nRingNo(nRingNo),
      m_pOuterNeighbour(nullptr),
      m_pInnerNeighbour(nullptr),
      m_rcSideEdge{0, 0, 0, 0},
      m_nRelayoutFlags(0),
      m_bBridged(false) {
  RegisterBridge();
}

CExtDockBar::~CExtDockBar() { UnregisterBridge(); }

void CExtDockBar::RegisterBridge() {
  if (m_bBridged || !CExtControlBar::IsGuiThread()) return;
  g_PaintManager.InstallBridge(this);
  m_bBridged = true;
}

void CExtDockBar::UnregisterBridge() {
  if (!m_bBridged) return;
  g_PaintManager.UninstallBridge(this);
  m_bBridged = false;
}

CExtPaintManager* CExtDockBar::GetBridgePaintManager() const { return CurrentPaintManager(); }

void CExtDockBar::OnContextMenu(CWnd*, CPoint point) {
  CFrameWnd* pFrame = m_pDockSite != nullptr ? m_pDockSite : GetParentFrame();
  if (pFrame == nullptr || IsFrameInHelpMode(this)) return;
  CControlBar* pFirst = nullptr;
  for (int i = 0; i < m_arrBars.GetSize() && pFirst == nullptr; ++i) pFirst = GetDockedControlBar(i);
  if (pFirst == nullptr) return;
  const HWND hWndOwner = pFirst->m_hWndOwner != NULL ? pFirst->m_hWndOwner : ::GetParent(pFirst->m_hWnd);
  CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd;
  if (!pPopup->CreatePopupMenu(hWndOwner)) {
    delete pPopup;
    return;
  }
  const HWND hWnd = m_hWnd;
  BuildBarsPopupMenu(pFrame, pPopup, 0, this, WM_CONTEXTMENU, 0);
  if (pPopup->ItemGetCount() == 0 || !::IsWindow(hWnd)) {
    delete pPopup;
    return;
  }
  if (hWndOwner != NULL) ::SetFocus(hWndOwner);
  if (point.x == -1 && point.y == -1) ::GetCursorPos(&point);  // from the keyboard
  pPopup->TrackPopupMenu(CExtPopupMenuWnd::kCustomDraw, point.x, point.y);  // the tracking owns it now
}

void CExtDockBar::OnCancelMode() {
  CDockBar::OnCancelMode();
  if (IsFrameInHelpMode(this)) return;
  CancelMenuTracking();
}

// Dock bars of a frame go with their windows, like the framework's.
CExtDockOuterBar::CExtDockOuterBar() : CExtDockBar(0), m_nOuterFlags(0) { m_bAutoDelete = TRUE; }

CExtDockOuterBar::~CExtDockOuterBar() {}
