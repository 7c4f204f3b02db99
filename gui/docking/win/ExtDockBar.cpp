// The library's dock bars: ring bookkeeping over the framework's dock bar.
#include "ExtDockBar.h"

#include "ExtControlBar.h"
#include "ExtPmHolder.h"

IMPLEMENT_DYNAMIC(CExtDockBar, CDockBar)
IMPLEMENT_DYNCREATE(CExtDockOuterBar, CExtDockBar)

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

// Dock bars of a frame go with their windows, like the framework's.
CExtDockOuterBar::CExtDockOuterBar() : CExtDockBar(0), m_nOuterFlags(0) { m_bAutoDelete = TRUE; }

CExtDockOuterBar::~CExtDockOuterBar() {}
