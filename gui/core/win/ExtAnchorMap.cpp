/*
 * Keeps a dialog's child windows in place relative to its client area as it is resized, and holds
 * the size limits the window may report. AnchorChild records each child's place against the client
 * size of that moment. LayoutChildren turns the records into rectangles for a new size, moves the
 * windows and then informs the OLE control sites. OnSize drives this through a callback: its first
 * call for a window that is not minimized captures the minimum size, and until then FillMinMaxInfo
 * reports nothing.
 */
#include "ExtWA.h"

#include <vector>

#include "afxocc.h"

namespace {

// A child's window rectangle in the client coordinates of hTo.
RECT WindowRectIn(HWND hChild, HWND hTo) {
  RECT rc;
  ::GetWindowRect(hChild, &rc);
  ::MapWindowPoints(NULL, hTo, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

struct Move {
  HWND hWnd;
  RECT rc;  // in the client coordinates of the window's parent
  UINT nFlags;
};

}  // namespace

bool ExtAnchorMap::AnchorChild(HWND hDlg, HWND hChild, SIZE sizeTopLeft, SIZE sizeBottomRight) {
  if (sizeTopLeft.cx == -1 && sizeTopLeft.cy == -1) return false;
  // IsChild accepts deeper descendants too, so a child of a child can be anchored; its record is
  // still measured in the dialog's client coordinates.
  if (hDlg == NULL || hChild == NULL || !::IsWindow(hDlg) || !::IsWindow(hChild) || !::IsChild(hDlg, hChild))
    return false;
  RECT rcClient;
  ::GetClientRect(hDlg, &rcClient);
  RDI_t rdi;
  if (!ExtAnchorMake(WindowRectIn(hChild, hDlg), rcClient.right, rcClient.bottom, sizeTopLeft, sizeBottomRight, rdi))
    return false;
  // Anchoring the same window again replaces its record, measured against the client size of that
  // moment.
  m_anchors.SetAt(hChild, rdi);
  return true;
}

void ExtAnchorMap::LayoutChildren(HWND hDlg, int cx, int cy) {
  if (m_anchors.GetCount() == 0 || hDlg == NULL) return;
  // One negative value is enough to have both replaced by the current client size.
  if (cx < 0 || cy < 0) {
    RECT rcClient;
    ::GetClientRect(hDlg, &rcClient);
    cx = rcClient.right;
    cy = rcClient.bottom;
  }
  // Destroyed windows are only noted here and removed after the loop, so the map does not change
  // while it is being walked.
  std::vector<HWND> dead;
  // A DeferWindowPos batch takes only windows with the same parent, so children of other parents
  // are moved separately.
  std::vector<Move> direct, nested;
  for (POSITION pos = m_anchors.GetStartPosition(); pos != NULL;) {
    void* pKey = nullptr;
    RDI_t rdi;
    m_anchors.GetNextAssoc(pos, pKey, rdi);
    HWND hChild = static_cast<HWND>(pKey);
    if (!::IsWindow(hChild)) {
      dead.push_back(hChild);
      continue;
    }
    HWND hParent = ::GetParent(hChild);
    Move move = {hChild, ExtAnchorPlace(rdi, cx, cy), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER};
    if (hParent != hDlg) ::MapWindowPoints(hDlg, hParent, reinterpret_cast<POINT*>(&move.rc), 2);
    const RECT rcNow = WindowRectIn(hChild, hParent);
    if (rcNow.left == move.rc.left && rcNow.top == move.rc.top) move.nFlags |= SWP_NOMOVE;
    if (rcNow.right - rcNow.left == move.rc.right - move.rc.left &&
        rcNow.bottom - rcNow.top == move.rc.bottom - move.rc.top)
      move.nFlags |= SWP_NOSIZE;
    // A window that already has its place and size is left out of the batch altogether.
    if ((move.nFlags & (SWP_NOMOVE | SWP_NOSIZE)) == (SWP_NOMOVE | SWP_NOSIZE)) continue;
    (hParent == hDlg ? direct : nested).push_back(move);
  }
  HDWP hDwp = direct.empty() ? NULL : ::BeginDeferWindowPos(static_cast<int>(direct.size()));
  for (const Move& m : direct) {
    const int w = m.rc.right - m.rc.left, h = m.rc.bottom - m.rc.top;
    if (hDwp != NULL) hDwp = ::DeferWindowPos(hDwp, m.hWnd, NULL, m.rc.left, m.rc.top, w, h, m.nFlags);
    // A batch that failed is gone; the rest move one by one.
    if (hDwp == NULL) ::SetWindowPos(m.hWnd, NULL, m.rc.left, m.rc.top, w, h, m.nFlags);
  }
  if (hDwp != NULL) ::EndDeferWindowPos(hDwp);
  for (const Move& m : nested)
    ::SetWindowPos(m.hWnd, NULL, m.rc.left, m.rc.top, m.rc.right - m.rc.left, m.rc.bottom - m.rc.top, m.nFlags);
  for (HWND hWnd : dead) m_anchors.RemoveKey(hWnd);
  // The sites come last because they are given the windows' rectangles as they stand after the
  // moves.
  TellControlSites(hDlg);
}

void ExtAnchorMap::TellControlSites(HWND hDlg) const {
  CWnd* pDlg = CWnd::FromHandlePermanent(hDlg);
  if (pDlg == nullptr || (pDlg->m_nFlags & WF_OLECTLCONTAINER) == 0 || pDlg->m_pCtrlCont == nullptr) return;
  COleControlContainer* pCont = pDlg->m_pCtrlCont;
  for (POSITION pos = m_anchors.GetStartPosition(); pos != NULL;) {
    void* pKey = nullptr;
    RDI_t rdi;
    m_anchors.GetNextAssoc(pos, pKey, rdi);
    void* pSite = nullptr;
    if (!pCont->m_siteMap.Lookup(pKey, pSite) || pSite == nullptr) continue;
    // The control's extent (in HIMETRIC) and its place and clip in the
    // dialog; a site whose control object is gone tells nothing.
    static_cast<COleControlSite*>(pSite)->SetControlRect(WindowRectIn(static_cast<HWND>(pKey), hDlg));
  }
}

void ExtAnchorMap::FillMinMaxInfo(MINMAXINFO* pInfo) const {
  if (pInfo == nullptr || (m_nLimitFlags & kMinCaptured) == 0) return;
  // Each group of limits is written only when its flag is set; otherwise the values already in
  // pInfo stay.
  if ((m_nLimitFlags & kMinEnforced) != 0) {
    pInfo->ptMinTrackSize.x = m_limits.cxMinTrack;
    pInfo->ptMinTrackSize.y = m_limits.cyMinTrack;
  }
  if ((m_nLimitFlags & kMaxTrackSet) != 0) {
    pInfo->ptMaxTrackSize.x = m_limits.cxMaxTrack;
    pInfo->ptMaxTrackSize.y = m_limits.cyMaxTrack;
  }
  if ((m_nLimitFlags & kMaxPositionSet) != 0) {
    pInfo->ptMaxPosition.x = m_limits.xMaxPosition;
    pInfo->ptMaxPosition.y = m_limits.yMaxPosition;
    pInfo->ptMaxSize.x = m_limits.cxMaxSize;
    pInfo->ptMaxSize.y = m_limits.cyMaxSize;
  }
}

void ExtAnchorMap::OnSize(HWND hDlg, UINT nType, int cx, int cy, void (*pfnLayout)(void*, int, int),
                          void* pLayoutArg) {
  if (nType == SIZE_MINIMIZED || hDlg == NULL) return;
  if ((m_nLimitFlags & kMinCaptured) == 0) {
    // Track sizes cover the whole window with its frame, hence the window rectangle and not cx and
    // cy.
    RECT rc;
    ::GetWindowRect(hDlg, &rc);
    m_limits.cxMinTrack = rc.right - rc.left;
    m_limits.cyMinTrack = rc.bottom - rc.top;
    m_nLimitFlags |= kMinCaptured;
    pfnLayout(pLayoutArg, -1, -1);
    return;
  }
  // These two report that some other window was maximized or restored.
  if (nType == SIZE_MAXSHOW || nType == SIZE_MAXHIDE) return;
  pfnLayout(pLayoutArg, cx, cy);
}
