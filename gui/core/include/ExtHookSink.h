// Hook sinks: objects that see the messages of windows they do not own.
// Any number of sinks may hook one window; the first subclasses it once
// with the library's hook procedure, which then offers every message of
// the window to its sinks in order before the window's own procedure.
//
// Classes in this file: CExtHookSink (with its per-window chain record
// HookChains_t and the chain's sink list HookSinkArray_t).
//
// Everything runs on the thread that owns the hooked window; a window of
// another thread is refused. A sink may attach or detach sinks of the same
// window, or destroy the window, from inside a handler: the dispatch walks
// a snapshot of the list and skips sinks that left meanwhile, auto-delete
// sinks are deleted only when the outermost dispatch of their window ends,
// and a chain that a WM_NCDESTROY removed stays alive until then too.
#ifndef ORVO_GUI_EXTHOOKSINK_H
#define ORVO_GUI_EXTHOOKSINK_H

#ifndef _WIN32
#error "ExtHookSink.h is for the Windows builds"
#endif

#include <cstddef>
#include <vector>

#include "afxwin.h"

class CExtHookSink {
 public:
  typedef std::vector<CExtHookSink*> HookSinkArray_t;
  struct HookChains_t;

  // Flag bits.
  enum : BYTE {
    kTypedHandlers = 0x01,     // HandleHookedMessage dispatches to the typed handlers
    kEatNcDestroy = 0x02,      // the window's own procedure does not get WM_NCDESTROY
  };

  explicit CExtHookSink(bool bEnableTypedHandlers = true);
  // Leaves every chain it is in (without the detach notice: the derived
  // part is gone by now).
  virtual ~CExtHookSink();
  CExtHookSink(const CExtHookSink&) = delete;
  CExtHookSink& operator=(const CExtHookSink&) = delete;

  // The chain deletes the sink when it is removed or the window dies.
  virtual bool IsAutoDelete();

  // The hooked window's previous procedure with the message being handled
  // on this thread (window, message and parameters as given or current).
  virtual LRESULT CallPreviousProcParams(WPARAM wParam, LPARAM lParam);
  virtual LRESULT CallPreviousProcMsg(UINT nMessage, WPARAM wParam, LPARAM lParam);
  virtual LRESULT CallPreviousProc();

  // First look at a message: true = handled, lResult is the answer. The
  // parameters may be changed for the sinks after this one and the
  // window's own procedure.
  virtual bool HandleHookedMessage(LRESULT& lResult, HWND hWndHooked, UINT nMessage,
                                   WPARAM& wParam, LPARAM& lParam);
  virtual bool HandleCommand(LRESULT& lResult, HWND hWndHooked, UINT nNotifyCode, UINT nID,
                             HWND hWndCtrl);
  virtual bool HandleNotify(LRESULT& lResult, HWND hWndHooked, WPARAM wParam, NMHDR* pHdr);
  virtual bool HandlePaint(LRESULT& lResult, HWND hWndHooked, HDC hDC);
  virtual bool HandleEraseBackground(LRESULT& lResult, HWND hWndHooked, HDC hDC);
  virtual bool HandlePrint(LRESULT& lResult, HWND hWndHooked, HDC hDC);
  virtual bool HandleNcPaint(LRESULT& lResult, HWND hWndHooked, HRGN hRgnUpdate);

  virtual void OnWindowNcDestroy();
  virtual void OnSinkAttached(HWND hWnd);
  virtual void OnSinkDetached(HWND hWnd);

  // Adds the sink to the window's chain (at the head or the end), or
  // removes it. Adding: false for no window, a handle that is not a window,
  // a window of another thread, or a window that cannot be subclassed; a
  // sink already there stays once and the answer is true. Removing: true.
  virtual bool AttachToWindow(HWND hWnd, bool bRemove = false, bool bAddToHead = false);
  virtual void DetachFromAllWindows();

  bool IsHookedWindow(HWND hWnd) const;
  BYTE GetHookFlags() const { return m_nHookFlags; }

 protected:
  BYTE m_nHookFlags;
};

// Builds the library's map from hooked window to chain (the library's
// start-up calls it, so that the map outlives every other static); later
// calls change nothing.
void ExtHookChainRegistryStartUp();

// Chain records alive: one per hooked window, and a removed one until the
// dispatch that removed it ends.
std::size_t ExtHookChainsAlive();

// The procedure of every hooked window (tests compare GWLP_WNDPROC with it).
LRESULT CALLBACK ExtHookWindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);

#endif  // ORVO_GUI_EXTHOOKSINK_H
