// The anchoring layer of the resizable dialog chain: children keep their
// place relative to the dialog's edges when it is resized, and the dialog
// cannot become smaller than its size at its first layout.
//
// Direct children move in one deferred-positioning batch; an anchored
// window further down the tree cannot share that batch (the system only
// batches windows of one parent) and is placed on its own, in its parent's
// coordinates. OLE controls the dialog hosts are then told their new
// extent through their sites.
//
// Classes in this file: ExtAnchorMap (the layer's state and work, shared by
// every instance of the template), CExtWA.
#ifndef ORVO_GUI_EXTWA_H
#define ORVO_GUI_EXTWA_H

#ifndef _WIN32
#error "ExtWA.h is for the Windows builds"
#endif

#include "ExtAnchor.h"
#include "afxtempl.h"
#include "afxwin.h"

class ExtAnchorMap {
 public:
  // Limit flags.
  enum : BYTE { kMinCaptured = 0x01, kMaxTrackSet = 0x02, kMinEnforced = 0x04, kMaxPositionSet = 0x08 };
  struct Limits {
    int cxMinTrack = 0, cyMinTrack = 0, cxMaxTrack = 0, cyMaxTrack = 0;
    int xMaxPosition = 0, yMaxPosition = 0, cxMaxSize = 0, cyMaxSize = 0;
  };

  ExtAnchorMap() : m_anchors(10) {}
  ExtAnchorMap(const ExtAnchorMap&) = delete;
  ExtAnchorMap& operator=(const ExtAnchorMap&) = delete;

  bool AnchorChild(HWND hDlg, HWND hChild, SIZE sizeTopLeft, SIZE sizeBottomRight);
  void LayoutChildren(HWND hDlg, int cx, int cy);
  // WM_GETMINMAXINFO's answer once the minimum size was captured.
  void FillMinMaxInfo(MINMAXINFO* pInfo) const;
  // After the lower layers saw WM_SIZE.
  void OnSize(HWND hDlg, UINT nType, int cx, int cy, void (*pfnLayout)(void*, int, int), void* pLayoutArg);
  void RemoveAll() { m_anchors.RemoveAll(); }
  bool Lookup(HWND hChild, RDI_t& rdi) const { return m_anchors.Lookup(hChild, rdi) != FALSE; }
  int GetCount() const { return static_cast<int>(m_anchors.GetCount()); }

  BYTE m_nLimitFlags = kMinEnforced;
  Limits m_limits;

 private:
  // When the dialog hosts OLE controls: each anchored control's site tells
  // its control the new extent and place.
  void TellControlSites(HWND hDlg) const;

  CMap<void*, void*, RDI_t, const RDI_t&> m_anchors;
};

template <class TBase>
class CExtWA : public TBase {
 public:
  using TBase::TBase;
  ~CExtWA() override { m_anchor.RemoveAll(); }

  virtual bool AnchorChild(HWND hChild, SIZE sizeTopLeft, SIZE sizeBottomRight = SIZE{-1, -1}) {
    return m_anchor.AnchorChild(this->GetSafeHwnd(), hChild, sizeTopLeft, sizeBottomRight);
  }
  virtual void LayoutChildren(int cx = -1, int cy = -1) { m_anchor.LayoutChildren(this->GetSafeHwnd(), cx, cy); }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_GETMINMAXINFO:
        m_anchor.FillMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
      case WM_SIZE: {
        const LRESULT lResult = TBase::WindowProc(message, wParam, lParam);
        m_anchor.OnSize(this->GetSafeHwnd(), static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam),
                        &CExtWA::Layout, this);
        return lResult;
      }
      case WM_DESTROY:
      case WM_NCDESTROY: {
        const HWND hWnd = this->GetSafeHwnd();
        const LRESULT lResult = TBase::WindowProc(message, wParam, lParam);
        if (hWnd != NULL && this->GetSafeHwnd() == hWnd) m_anchor.RemoveAll();
        return lResult;
      }
      default:
        return TBase::WindowProc(message, wParam, lParam);
    }
  }

  ExtAnchorMap m_anchor;

 private:
  // Layout through the virtual operation, so that a derived layout runs.
  static void Layout(void* pThis, int cx, int cy) { static_cast<CExtWA*>(pThis)->LayoutChildren(cx, cy); }
};

#endif  // ORVO_GUI_EXTWA_H
