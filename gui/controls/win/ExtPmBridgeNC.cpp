/*
 * Takes a framed window through a complete change of frame when the paint manager is replaced.
 * NotifyManagerReplaced covers a visible top-level window, locks the frame's own re-framing, gives
 * the window its system region and border back and lets the base class do its part. Then it
 * applies the new manager's region or has the system recompute its frame, pumps the waiting size
 * messages and removes the cover. The frame's life token decides after each risky step whether the
 * frame may still be used.
 */
#include "ExtPmBridgeNC.h"

#include "ExtNcFrameImpl.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"

namespace {

// Keeps the frame's re-frame lock for a scope; a frame that ended meanwhile
// is not touched.
class ReframeLock {
 public:
  explicit ReframeLock(CExtNcFrameImpl* pFrame) : m_pFrame(pFrame), m_alive(pFrame->GetLifeToken()) {
    m_pFrame->LockReframe();
  }
  ~ReframeLock() { Release(); }
  ReframeLock(const ReframeLock&) = delete;
  ReframeLock& operator=(const ReframeLock&) = delete;
  // Clearing m_pFrame makes a second call do nothing, so the lock is undone exactly once.
  void Release() {
    if (m_pFrame != nullptr && !m_alive.expired())
      m_pFrame->UnlockReframe();
    m_pFrame = nullptr;
  }

 private:
  CExtNcFrameImpl* m_pFrame;
  std::weak_ptr<const bool> m_alive;
};

// Both tests are needed: the frame object can end while its window lives on, and the window can
// end before the object.
bool FrameAlive(const std::weak_ptr<const bool>& alive, HWND hWnd) {
  return !alive.expired() && ::IsWindow(hWnd);
}

}  // namespace

HWND CExtPmBridgeNC::s_hWndCover = NULL;

CExtPmBridgeNC::CExtPmBridgeNC(CExtNcFrameImpl* pOwner) : m_pOwner(pOwner) { RegisterBridge(); }

CExtPmBridgeNC::~CExtPmBridgeNC() {
  m_pOwner = nullptr;
  UnregisterBridge();
}

void CExtPmBridgeNC::RegisterBridge() { g_PaintManager.InstallBridge(this); }

void CExtPmBridgeNC::UnregisterBridge() { g_PaintManager.UninstallBridge(this); }

// After SetOwner(nullptr) this gives NULL, and NotifyManagerReplaced then leaves everything to the
// base class.
HWND CExtPmBridgeNC::GetBridgeWindow() const {
  return m_pOwner != nullptr ? m_pOwner->GetFramedWindow() : NULL;
}

CExtPaintManager* CExtPmBridgeNC::GetBridgePaintManager() const { return CurrentPaintManager(); }

// The cover is owned by the window, disabled and shown without activation, so focus stays where it
// was. With bWider a 400 pixel wide window gets a cover of 401. NULL on failure, and the caller
// goes on without one.
HWND CExtPmBridgeNC::CreateCoverWindow(HWND hWnd, bool bWider) {
  RECT rc;
  if (!::GetWindowRect(hWnd, &rc))
    return NULL;
  if (bWider)
    ++rc.right;
  const HWND hCover = ::CreateWindowExA(0, "Static", "", WS_POPUP | WS_DISABLED, rc.left, rc.top,
                                        rc.right - rc.left, rc.bottom - rc.top, hWnd, NULL,
                                        ::GetModuleHandleA(NULL), NULL);
  if (hCover != NULL)
    ::ShowWindow(hCover, SW_SHOWNOACTIVATE);
  return hCover;
}

void CExtPmBridgeNC::PumpReframeMessages(HWND hWnd) {
  static const struct {
    UINT nFirst, nLast;
  } kRanges[] = {
      {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED},
      {WM_NCCALCSIZE, WM_NCCALCSIZE},
      {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED},
      {WM_SIZE, WM_SIZE},
  };
  // Handling one message can queue another from an earlier range, so passes repeat until one
  // dispatches nothing, at most kMaxPumpPasses times.
  for (int nPass = 0; nPass < kMaxPumpPasses && ::IsWindow(hWnd); ++nPass) {
    bool bDispatched = false;
    for (const auto& range : kRanges) {
      MSG msg;
      while (::PeekMessage(&msg, NULL, range.nFirst, range.nLast, PM_REMOVE)) {
        ::DispatchMessage(&msg);
        bDispatched = true;
      }
    }
    if (!bDispatched)
      break;
  }
}

void CExtPmBridgeNC::NotifyManagerReplaced(CExtPaintManager* pNewManager) {
  // Kept in a local, since the member is gone if this bridge ends on the way.
  CExtNcFrameImpl* pOwner = m_pOwner;
  const HWND hWnd = pOwner != nullptr ? pOwner->GetFramedWindow() : NULL;
  if (hWnd == NULL || !::IsWindow(hWnd)) {
    CExtPmBridge::NotifyManagerReplaced(pNewManager);
    return;
  }
  // Everything below may run the window's code (size messages, the pump):
  // the frame, and this bridge inside it, can end on the way.
  const std::weak_ptr<const bool> alive = pOwner->GetLifeToken();
  WINDOWPLACEMENT wp;
  ZeroMemory(&wp, sizeof(wp));
  wp.length = sizeof(wp);
  ::GetWindowPlacement(hWnd, &wp);
  const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongPtr(hWnd, GWL_STYLE));
  const bool bTopVisible = (dwStyle & WS_VISIBLE) != 0 && (dwStyle & WS_CHILD) == 0;
  // From Windows XP on, a normally shown window is moved one pixel wider
  // and back (behind a cover as wide) so that the system recomputes its
  // frame.
  const bool bNudge = bTopVisible && wp.showCmd == SW_SHOWNORMAL && g_PaintManager.m_bIsWinXPorLater;
  const HWND hCover = bTopVisible ? CreateCoverWindow(hWnd, bNudge) : NULL;
  if (hCover != NULL)
    s_hWndCover = hCover;

  bool bSupported = false;
  {
    // Under the lock ApplyRegion, RecalcFrame and OnNcCalcSize do nothing, so the steps in between
    // cause no half-finished frame.
    ReframeLock lock(pOwner);
    ::SetWindowRgn(hWnd, NULL, TRUE);
    if ((pOwner->GetSavedStyle() & WS_BORDER) != 0)
      CWnd::ModifyStyle(hWnd, 0, WS_BORDER, 0);
    CExtPmBridge::NotifyManagerReplaced(pNewManager);
    if (FrameAlive(alive, hWnd)) {
      // Asked about the new manager directly; only if it supports the frame does the border go
      // again.
      bSupported = pOwner->IsThemedFrameOnFor(pNewManager);
      if (bSupported)
        CWnd::ModifyStyle(hWnd, WS_BORDER, 0, 0);
      pOwner->ModifyFrameFlags(CExtNcFrameImpl::kFlagRegionApplied, 0);
    }
  }
  if (FrameAlive(alive, hWnd)) {
    if (bSupported) {
      pOwner->ApplyRegion(nullptr);
      ::RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    } else {
      pOwner->RecalcFrame();
      // Checked again because RecalcFrame sends messages to the window.
      if (bNudge && FrameAlive(alive, hWnd)) {
        const RECT& rc = wp.rcNormalPosition;
        ::MoveWindow(hWnd, rc.left, rc.top, rc.right - rc.left + 1, rc.bottom - rc.top, FALSE);
        ::MoveWindow(hWnd, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, FALSE);
      }
    }
  }
  PumpReframeMessages(hWnd);
  if (hCover != NULL) {
    // Another notification may have stored its own cover meanwhile; only this call's handle is
    // cleared.
    if (s_hWndCover == hCover)
      s_hWndCover = NULL;
    ::DestroyWindow(hCover);
  }
  PassPaintMessages(true, true, true);
}
