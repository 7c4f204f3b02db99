// pmbench (run by hand; not a test): what the paint managers' painters
// cost, per element and look, into 32-bit DIBs, and what a look switch
// costs against one full repaint of 20 open windows.
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "ExtPmBridge.h"
#include "ExtPmHolder.h"
#include "pm_gallery.h"
#include "pm_gallery_buttons.h"
#include "pm_gallery_frames.h"

namespace {

// Returns the mean over nRuns, which must be above zero: 200 runs in 5000 microseconds give 25.0.
// GDI may batch calls, so the flush comes before the end time is taken; otherwise drawing still
// queued would be left out of the figure.
double MicrosecondsPerRun(int nRuns, const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < nRuns; ++i) run();
  ::GdiFlush();
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::micro>(end - start).count() / nRuns;
}

// Paints with whichever manager is current at the time of the message, so a window shows a new
// look at its next WM_PAINT without keeping a pointer to a manager.
LRESULT CALLBACK BenchWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(hWnd, &ps);
    CDC dc;
    dc.Attach(hDC);
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    CurrentPaintManager()->FillDockerBackground(true, dc, rc, rc);
    CurrentPaintManager()->PaintBarBackgroundGradient(dc, nullptr, 0, RECT{0, 0, rc.right, 26});
    // The DC belongs to BeginPaint and EndPaint. Detaching first keeps the CDC's destructor from
    // deleting it.
    dc.Detach();
    ::EndPaint(hWnd, &ps);
    return 0;
  }
  return ::DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

// Ties a window to the holder for the object's lifetime: the constructor installs the bridge and
// the destructor uninstalls it. It does not own the window.
class WindowBridge : public CExtPmBridge {
 public:
  explicit WindowBridge(HWND hWnd) : m_hWnd(hWnd) { RegisterBridge(); }
  ~WindowBridge() override { UnregisterBridge(); }
  void RegisterBridge() override { g_PaintManager.InstallBridge(this); }
  void UnregisterBridge() override { g_PaintManager.UninstallBridge(this); }
  HWND GetBridgeWindow() const override { return m_hWnd; }
  CExtPaintManager* GetBridgePaintManager() const override { return CurrentPaintManager(); }

 private:
  HWND m_hWnd;
};

// Returns as soon as the thread's queue is empty instead of waiting for more. PeekMessage does not
// take WM_PAINT off while a window still has an update region, so the loop ends only because
// BenchWindowProc validates through BeginPaint.
void PumpUntilIdle() {
  MSG msg;
  while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

}  // namespace

int main() {
  std::printf("element,look,microseconds\n");
  for (const pmtest::Look& look : pmtest::kLooks) {
    CExtPaintManager* pm = pmtest::InstallLook(look);
    pmtest::DibCanvas canvas(pmtest::kGalleryWidth, pmtest::kGalleryHeight);
    CDC& dc = canvas.Dc();
    const RECT rcAll{0, 0, canvas.width(), canvas.height()};
    std::vector<pmtest::Probe> probes;
    // The lambdas capture this look's manager, canvas and DC by reference, so they have to run
    // within the same pass of the loop. Costly pages get few runs and small elements many.
    const struct {
      const char* name;
      int nRuns;
      std::function<void()> run;
    } elements[] = {
        {"whole gallery", 20, [&] { pmtest::PaintGallery(*pm, canvas, probes); }},
        {"set-up (sync, colours, brushes)", 50,
         [&] {
           pm->SyncSysColors();
           pm->InitTranslatedColors();
           pm->CreateBrushes();
         }},
        {"colours only", 200, [&] { pm->InitTranslatedColors(); }},
        {"docker fill 760x560", 200, [&] { pm->FillDockerBackground(true, dc, rcAll, rcAll); }},
        {"bar gradient 140x40", 500,
         [&] {
           pm->PaintBarBackgroundGradient(dc, nullptr, 0, RECT{0, 0, 140, 40});
         }},
        {"toolbar gradient 140x40", 500,
         [&] {
           pm->PaintToolbarGradient(dc, RECT{0, 0, 140, 40}, true, nullptr, 0, COLORREF(-1), COLORREF(-1));
         }},
        {"three-colour gradient 230x40", 500,
         [&] {
           PaintThreeColorGradientRect(dc, RECT{0, 0, 230, 40}, pm->GetColor(kExt2003ClrGradientLight),
                                       pm->GetColor(kExt2003ClrGradientMid), pm->GetColor(kExt2003ClrGradientDark),
                                       true, 2, 5, 256);
         }},
        {"buttons page", 10, [&] { pmtest::PaintButtonsGallery(*pm, dc.GetSafeHdc(), nullptr); }},
        {"frames page", 10, [&] { pmtest::PaintFramesGallery(*pm, dc.GetSafeHdc(), nullptr); }},
        {"arrow glyph 16x16", 500,
         [&] {
           pm->PaintArrowGlyph(dc, RECT{0, 0, 16, 16}, false, true, true, false, false, false, nullptr, 0);
         }},
        {"combo frame 120x22", 500,
         [&] {
           ComboFramePaintData d(nullptr, RECT{0, 0, 120, 22}, true, false, true);
           pm->PaintComboFrame(dc, d);
         }},
        {"edit frame 100x20", 500,
         [&] {
           ControlFramePaintData d(nullptr, RECT{4, 4, 104, 24}, true, true, true, false, false);
           pm->PaintControlFrame(dc, d);
         }},
        {"GetColor x 1000", 200,
         [&] {
           // Cycles through 22 role ids: i = 21 reads the last and i = 22 the first again. One run
           // makes 1000 calls, so the printed microseconds equal nanoseconds per call.
           for (int i = 0; i < 1000; ++i) pm->GetColor(kExtClrFirstRole + i % 22);
         }},
    };
    for (const auto& e : elements)
      std::printf("%s,%s,%.1f\n", e.name, look.name, MicrosecondsPerRun(e.nRuns, e.run));
  }

  // A look switch with 20 open windows against one full repaint of them.
  WNDCLASSA wc;
  // Zeroing leaves the class without a background brush, so the erase requested below fills
  // nothing and the window procedure does the painting.
  ZeroMemory(&wc, sizeof(wc));
  wc.lpfnWndProc = BenchWindowProc;
  wc.hInstance = ::GetModuleHandleA(NULL);
  wc.lpszClassName = "PmBenchWindow";
  ::RegisterClassA(&wc);
  std::vector<HWND> windows;
  // The holder is given each bridge's address, and unique_ptr keeps that address fixed when the
  // vector grows.
  std::vector<std::unique_ptr<WindowBridge>> bridges;
  for (int i = 0; i < 20; ++i) {
    HWND hWnd = ::CreateWindowA("PmBenchWindow", "bench", WS_POPUP | WS_VISIBLE, 10 + i * 5, 10 + i * 5, 400, 300,
                                NULL, NULL, wc.hInstance, NULL);
    windows.push_back(hWnd);
    bridges.push_back(std::make_unique<WindowBridge>(hWnd));
  }
  // Handles the messages left from creating the windows, so that they don't count in the first
  // timing.
  PumpUntilIdle();
  // UpdateWindow sends WM_PAINT straight to the window procedure, so this measurement needs no
  // pumping.
  const double repaint = MicrosecondsPerRun(10, [&] {
    for (HWND h : windows) {
      ::InvalidateRect(h, NULL, TRUE);
      ::UpdateWindow(h);
    }
  });
  // The loop above leaves look 4 installed. Starting at 0 picks look 2 first, then 4, 2 and so on,
  // so every timed switch really changes the look.
  int nLook = 0;
  // The time covers creating and installing the manager as well as handling the messages that the
  // switch leaves in the queue.
  const double lookSwitch = MicrosecondsPerRun(10, [&] {
    InstallPaintManager(static_cast<CExtPaintManager*>(pmtest::kLooks[(nLook++ % 2) ? 4 : 2].pClass->CreateObject()));
    PumpUntilIdle();
  });
  // The dash fills the look column, since these two figures don't belong to a single look.
  std::printf("full repaint of 20 windows,-,%.1f\n", repaint);
  std::printf("look switch with 20 windows,-,%.1f\n", lookSwitch);
  // Bridges go first, while their windows and the holder still exist, because their destructors
  // call the holder. Shutdown comes last for the same reason.
  bridges.clear();
  for (HWND h : windows) ::DestroyWindow(h);
  g_PaintManager.Shutdown();
  return 0;
}
