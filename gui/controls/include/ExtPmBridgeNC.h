// The paint-manager listener of a themed non-client frame: when the look
// changes, the frame's window is re-framed under the new manager (its
// system border back for the change, the region and frame recalculated,
// the resulting size and position messages flushed) behind a cover window,
// so that the user never sees the half-way frame.
//
// Classes in this file: CExtPmBridgeNC.
#ifndef ORVO_GUI_EXTPMBRIDGENC_H
#define ORVO_GUI_EXTPMBRIDGENC_H

#ifndef _WIN32
#error "ExtPmBridgeNC.h is for the Windows builds"
#endif

#include "ExtPmBridge.h"

class CExtNcFrameImpl;

class CExtPmBridgeNC : public CExtPmBridge {
 public:
  // Passes of the re-frame pump at most: each pass dispatches the pending
  // size and position messages; a window that keeps making new ones must
  // not hold the look change forever.
  enum : int { kMaxPumpPasses = 32 };

  // Registers with the paint-manager holder at once.
  explicit CExtPmBridgeNC(CExtNcFrameImpl* pOwner = nullptr);
  ~CExtPmBridgeNC() override;

  CExtNcFrameImpl* GetOwner() const { return m_pOwner; }
  void SetOwner(CExtNcFrameImpl* pOwner) { m_pOwner = pOwner; }

  void RegisterBridge() override;
  void UnregisterBridge() override;
  HWND GetBridgeWindow() const override;
  CExtPaintManager* GetBridgePaintManager() const override;
  void NotifyManagerReplaced(CExtPaintManager* pNewManager) override;

  // The cover window of the re-frame in progress (null outside one).
  static HWND GetCoverWindow() { return s_hWndCover; }

 private:
  static HWND CreateCoverWindow(HWND hWnd, bool bWider);
  // Dispatches the thread's pending size and position messages until a
  // pass finds none, the window is gone, or the pass bound is reached.
  static void PumpReframeMessages(HWND hWnd);

  CExtNcFrameImpl* m_pOwner;  // not owned; the frame that holds this bridge
  static HWND s_hWndCover;
};

#endif  // ORVO_GUI_EXTPMBRIDGENC_H
