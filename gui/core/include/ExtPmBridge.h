// The listener through which a themed window hears of the installed paint
// manager: its replacement and the system's colour, setting, display and
// theme changes. The paint-manager holder keeps the set of registered
// bridges and calls these notices; the window side implements them.
//
// Classes in this file: CExtPmBridge.
//
// What the holder relies on:
//  - A bridge registers itself (`RegisterBridge`) once it is fully built,
//    never from CExtPmBridge's own constructor, and unregisters itself
//    (`UnregisterBridge`) before it goes away.
//  - A notice may register or unregister bridges (a dialog closing, a frame
//    re-framing its window and pumping its messages). The holder therefore
//    walks a snapshot of its set and, before each call, checks that the
//    bridge is still registered; an unregistered bridge may already be
//    deleted and is skipped.
#ifndef ORVO_GUI_EXTPMBRIDGE_H
#define ORVO_GUI_EXTPMBRIDGE_H

#ifndef _WIN32
#error "ExtPmBridge.h is for the Windows builds"
#endif

#include "afxwintypes.h"

class CExtPaintManager;

class CExtPmBridge {
 public:
  CExtPmBridge() = default;
  CExtPmBridge(const CExtPmBridge&) = delete;
  CExtPmBridge& operator=(const CExtPmBridge&) = delete;
  virtual ~CExtPmBridge();

  // Registration with the paint-manager holder.
  virtual void RegisterBridge() = 0;
  virtual void UnregisterBridge() = 0;

  // The window this bridge re-frames, or null (dialogs answer null, so the
  // default replacement notice does nothing for them).
  virtual HWND GetBridgeWindow() const = 0;
  // The paint manager this object paints with.
  virtual CExtPaintManager* GetBridgePaintManager() const = 0;

  // The installed manager was replaced by pNewManager. Default: when this
  // object paints with the new manager and has a window, the window's frame
  // is recalculated and the window and its children redrawn.
  virtual void NotifyManagerReplaced(CExtPaintManager* pNewManager);

  // System notices relayed after the manager itself was told; the values
  // are the messages' own. The holder's relay answers its caller with the
  // result of the last bridge it told. Default: nothing, 0.
  virtual LRESULT NotifySysColorChange(CExtPaintManager* pManager, HWND hWnd);
  virtual LRESULT NotifySettingChange(CExtPaintManager* pManager, HWND hWnd, UINT uFlags, LPCTSTR lpszSection);
  virtual LRESULT NotifyDisplayChange(CExtPaintManager* pManager, HWND hWnd, INT nBitsPerPixel, INT cxScreen,
                                      INT cyScreen);
  virtual LRESULT NotifyThemeChange(CExtPaintManager* pManager, HWND hWnd, WPARAM wParam, LPARAM lParam);
};

#endif  // ORVO_GUI_EXTPMBRIDGE_H
