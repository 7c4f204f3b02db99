// The bar layer's start-up step. It runs right after the library's statics
// (which register the layer's messages and load its cursors) and before
// every static object of the program, so that a bar built as a static
// object finds its list; its exit handler, registered right after it is
// built, runs before the library's own. It also installs the layer's
// answers to the layers below: whether a bar is dragged (for the menu tip),
// the idle update of the library's bars in dialogs, and the status-line
// prompt and context-help mode that the menus ask of a frame.
//
// With ORVO_GUI_STATICS_TRACE set the step writes "statics: start
// bar-layer statics" and "statics: exit bar-layer statics".
#include <cstdio>
#include <cstdlib>
#include <new>

#include "ExtBarLayerState.h"
#include "ExtControlBar.h"
#include "ExtDynDockMarkerWnd.h"
#include "ExtPopupMenuTipWnd.h"
#include "ExtResizableDialog.h"
#include "MenuTrackingState.h"

namespace {

// Constant-initialised storage (nothing runs for it before the step).
union StateSlot {
  constexpr StateSlot() : nUnbuilt(0) {}
  ~StateSlot() {}
  char nUnbuilt;
  ExtBarLayerState state;
};
StateSlot g_slot;
bool g_bBuilt = false;

void Trace(const char* pszWhat) {
  char szValue[8];
  if (::GetEnvironmentVariableA("ORVO_GUI_STATICS_TRACE", szValue, sizeof(szValue)) == 0) return;
  char szLine[64];
  const int n = std::snprintf(szLine, sizeof(szLine), "statics: %s bar-layer statics\n", pszWhat);
  DWORD dwWritten = 0;
  if (n > 0) ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), szLine, static_cast<DWORD>(n), &dwWritten, NULL);
}

// The side style of a bar docked in each of the frame's dock bars: the
// side's alignment and the border facing the frame's interior.
struct SideStyle {
  UINT nDockBarId;
  DWORD dwStyle;
};
constexpr SideStyle kSideStyles[] = {{59419, 0x2800}, {59422, 0x8200}, {59420, 0x1400}, {59421, 0x4100}};

class BarLayerStatics {
 public:
  BarLayerStatics() {
    Trace("start");
    new (&g_slot.state) ExtBarLayerState();
    g_bBuilt = true;
    CExtPopupMenuTipWnd::SetBarDraggedQuery([] { return g_bBuilt && g_slot.state.pDraggedBar != nullptr; });
    // A dialog's library bars take their idle update as the layer guards it.
    SetChildBarIdleUpdate(&ExtUpdateChildBarIdle);
    // A menu's item prompts go where the bars' own go, and its help mode is
    // the frame's as the bars see it.
    SetExtMenuPromptFn([](HWND hWnd, UINT nPromptId) { SetBarStatusMessage(CWnd::FromHandle(hWnd), nPromptId); });
    SetExtMenuHelpModeFn([](HWND hWnd) { return hWnd != NULL && IsFrameInHelpMode(CWnd::FromHandle(hWnd)); });
    std::atexit([] {
      Trace("exit");
      SetExtMenuHelpModeFn(nullptr);
      SetExtMenuPromptFn(nullptr);
      SetChildBarIdleUpdate(nullptr);
      CExtPopupMenuTipWnd::SetBarDraggedQuery(nullptr);
      g_bBuilt = false;
      g_slot.state.~ExtBarLayerState();
    });
  }
};

BarLayerStatics g_barLayerStatics __attribute__((init_priority(102)));

}  // namespace

ExtBarLayerState::ExtBarLayerState()
    : dwGuiThreadId(::GetCurrentThreadId()),
      nOptionsA(0x01),
      nOptionsB(0x01),
      pDraggedBar(nullptr),
      pFloatingBar(nullptr),
      nFixedModeMoveResult(0),
      bDragStepRunning(false),
      nTrackingMode(-1),
      bLayoutLock(false),
      bIdleDuringTracking(false),
      bCustomNcQuery(false),
      bClassRegistered(false),
      bCmdManagerStatusTips(true),
      bTipsOn(true) {
  mapLockedFrames.InitHashTable(17);
  for (const SideStyle& side : kSideStyles) mapDockSideStyles.SetAt(side.nDockBarId, side.dwStyle);
}

ExtBarLayerState::~ExtBarLayerState() = default;

ExtBarLayerState& ExtBarLayer() { return g_slot.state; }

DWORD ExtDockSideStyle(UINT nDockBarId) {
  DWORD dwStyle = 0;
  return ExtBarLayer().mapDockSideStyles.Lookup(nDockBarId, dwStyle) ? dwStyle : 0;
}

