// Benchmark (run by hand, not part of the suite): a 30-button toolbar's
// full repaint and layout against the system's own toolbar control with the
// same buttons and icons, in the same run. Prints the time per operation
// of both and their ratio: for the buttons alone (on a bare host window)
// and for a real toolbar docked at the top of a frame (its background,
// gripper and chevron included).
//
//   tools/wine-run.sh --build build/x86_64 build/x86_64/tests/gui/bars/toolbar_bench.exe [look]
#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <functional>

#include "ExtCmdIcon.h"
#include "ExtCmdManager.h"
#include "ExtControlBar.h"
#include "ExtToolControlBar.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtToolbarLayout.h"
#include "bar_button_kit.h"
#include "pm_looks.h"

using namespace bartest;

namespace {

constexpr int kButtons = 30;
constexpr int kRounds = 300;

// The best of five batches: on a shared machine the other loads only ever
// add time, so the smallest batch is the closest to the code's own cost.
double MicrosPerRound(const std::function<void()>& step) {
  step();  // warm up
  double best = 1e300;
  for (int batch = 0; batch < 5; ++batch) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds / 5; ++i) step();
    const auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::micro>(t1 - t0).count() / (kRounds / 5));
  }
  return best;
}

// A 32-bit DIB section selected into a memory DC: painting there costs the
// painting alone, without the display's round trips.
struct DibTarget {
  HDC hDC = ::CreateCompatibleDC(NULL);
  HBITMAP hBmp = NULL;
  HGDIOBJ hOld = NULL;
  DibTarget(int cx, int cy) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = cx;
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    hBmp = ::CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, &pBits, NULL, 0);
    hOld = ::SelectObject(hDC, hBmp);
  }
  ~DibTarget() {
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBmp);
    ::DeleteDC(hDC);
  }
};

void RepaintNow(HWND hWnd) { ::RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }

}  // namespace

int main(int argc, char** argv) {
  INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&icc);
  const char* pszLook = argc > 1 ? argv[1] : "xp";
  for (const pmtest::Look& look : pmtest::kLooks)
    if (std::strcmp(look.name, pszLook) == 0) pmtest::InstallLook(look);

  // Ours: 30 buttons of the kit's commands (icon, some with text), a
  // separator every fifth.
  FakeBar bar;
  if (!bar.Create(900, 30)) return 1;
  const UINT ids[] = {kIdOpen, kIdSave, kIdBold, kIdEdit};
  for (int i = 0; i < kButtons; ++i) bar.Add(i % 5 == 4 ? 0 : ids[i % 4]);
  bar.LayOutRow();
  const double ourPaint = MicrosPerRound([&] { RepaintNow(bar.GetSafeHwnd()); });
  DibTarget dib(900, 30);
  const double ourDib = MicrosPerRound([&] {
    CDC* pDC = CDC::FromHandle(dib.hDC);
    bar.PaintButtons(*pDC);
  });
  // The layout: measuring every button both ways, fitting the row and
  // placing the buttons, as the toolbar does on each size change.
  const double ourLayout = MicrosPerRound([&] {
    ExtToolbarLayout lay;
    CClientDC dc(&bar);
    HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), bar.GetBarFont(false));
    for (auto& p : bar.Buttons()) {
      ExtTbItem it;
      it.dwStyle = p->GetStyle();
      it.sizeHorz = p->MeasureSize(dc, CSize(23, 22), true);
      it.sizeVert = p->MeasureSize(dc, CSize(23, 22), false);
      lay.m_items.push_back(it);
    }
    ::SelectObject(dc.GetSafeHdc(), hOld);
    ExtTbComputeInput in;
    lay.ComputeLayout(0x01 | 0x02, -1, in);
    lay.PlaceButtons(CRect(0, 0, 900, 30));
  });

  // A real toolbar with the same 30 buttons, docked at the top of a frame
  // whose commands are the kit's (the same texts and icons).
  CFrameWnd* pFrame = new CFrameWnd;
  if (!pFrame->Create(nullptr, "bench", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(0, 100, 1000, 300))) return 1;
  CmdManagerBindWindow("bartest", pFrame->m_hWnd);
  if (!CExtControlBar::FrameEnableDocking(pFrame)) return 1;
  CExtToolControlBar toolbar;
  UINT barIds[kButtons];
  for (int i = 0; i < kButtons; ++i) barIds[i] = i % 5 == 4 ? 0 : ids[i % 4];
  const DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC;
  if (!toolbar.CreateBar("Bench", pFrame, AFX_IDW_TOOLBAR, dwStyle) || !toolbar.SetButtons(barIds, kButtons)) return 1;
  toolbar.EnableDocking(CBRS_ALIGN_ANY);
  pFrame->DockControlBar(&toolbar, AFX_IDW_DOCKBAR_TOP);
  pFrame->ShowWindow(SW_SHOWNOACTIVATE);
  pFrame->RecalcLayout();
  pFrame->UpdateWindow();
  const double barPaint = MicrosPerRound([&] {
    ::RedrawWindow(toolbar.GetSafeHwnd(), NULL, NULL, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  });
  // Its ComputeLayout alone (the buttons measured both ways, the row
  // computed), as the dock bar asks for the bar's size.
  const double barCompute = MicrosPerRound([&] { toolbar.ComputeLayout(LM_HORZ | LM_HORZDOCK, -1); });
  // What the docked bar does on each size change: every button measured
  // both ways, the row computed, the buttons placed and the chevron filled.
  const double barLayout = MicrosPerRound([&] {
    toolbar.CalcFixedLayout(FALSE, TRUE);
    toolbar.ToolbarCalcLayout();
  });
  int nShown = 0;
  for (int i = 0; i < toolbar.GetButtonsCount(); ++i)
    if (toolbar.ToolbarGetButton(i)->IsVisible() && !toolbar.IsContentExpandButton(i)) ++nShown;
  CRect rcBar;
  toolbar.GetWindowRect(&rcBar);

  // The system's toolbar: the same icons in an image list, the same texts.
  HWND hTb = ::CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | CCS_NORESIZE,
                               0, 40, 900, 30, bar.Owner(), NULL, ::GetModuleHandleA(NULL), NULL);
  ::SendMessageA(hTb, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  HIMAGELIST hList = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 0);
  const COLORREF colors[] = {RGB(40, 120, 200), RGB(40, 160, 60), RGB(200, 60, 40), RGB(120, 40, 160)};
  for (COLORREF clr : colors) {
    HICON hIcon = CreateFramedIcon16(clr);
    ImageList_AddIcon(hList, hIcon);
    ::DestroyIcon(hIcon);
  }
  ::SendMessageA(hTb, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(hList));
  const INT_PTR nOpenText = ::SendMessageA(hTb, TB_ADDSTRINGA, 0, reinterpret_cast<LPARAM>("Open\0"));
  TBBUTTON buttons[kButtons] = {};
  for (int i = 0; i < kButtons; ++i) {
    buttons[i].iBitmap = i % 4;
    buttons[i].idCommand = int(ids[i % 4]);
    buttons[i].fsState = TBSTATE_ENABLED;
    buttons[i].fsStyle = i % 5 == 4 ? BTNS_SEP : BTNS_BUTTON | (i % 4 == 0 ? BTNS_SHOWTEXT | BTNS_AUTOSIZE : 0);
    buttons[i].iString = i % 4 == 0 ? nOpenText : -1;
  }
  ::SendMessageA(hTb, TB_ADDBUTTONSA, kButtons, reinterpret_cast<LPARAM>(buttons));
  ::SendMessageA(hTb, TB_AUTOSIZE, 0, 0);
  const double sysPaint = MicrosPerRound([&] { RepaintNow(hTb); });
  const double sysDib = MicrosPerRound([&] {
    ::SendMessageA(hTb, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dib.hDC), 0);
    ::SendMessageA(hTb, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dib.hDC), PRF_CLIENT | PRF_ERASEBKGND);
  });
  const double sysLayout = MicrosPerRound([&] {
    // The control measures its buttons again when its font changes.
    ::SendMessageA(hTb, WM_SETFONT, ::SendMessageA(hTb, WM_GETFONT, 0, 0), FALSE);
    ::SendMessageA(hTb, TB_AUTOSIZE, 0, 0);
    SIZE size;
    ::SendMessageA(hTb, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
  });

  std::printf("look %s, %d buttons, %d rounds\n", pszLook, kButtons, kRounds);
  std::printf("repaint: ours %.1f us, system %.1f us, ratio %.2f\n", ourPaint, sysPaint, ourPaint / sysPaint);
  std::printf("paint into a DIB: ours %.1f us, system %.1f us, ratio %.2f\n", ourDib, sysDib, ourDib / sysDib);
  std::printf("layout:  ours %.1f us, system %.1f us, ratio %.2f\n", ourLayout, sysLayout, ourLayout / sysLayout);
  std::printf("docked toolbar (%d x %d px, %d buttons shown):\n", rcBar.Width(), rcBar.Height(), nShown);
  std::printf("  repaint with frame: ours %.1f us, system %.1f us, ratio %.2f\n", barPaint, sysPaint, barPaint / sysPaint);
  std::printf("  ComputeLayout: ours %.1f us, system %.1f us, ratio %.2f\n", barCompute, sysLayout, barCompute / sysLayout);
  std::printf("  size change (ComputeLayout, then placing): ours %.1f us, system %.1f us, ratio %.2f\n", barLayout,
              sysLayout, barLayout / sysLayout);
  pFrame->DestroyWindow();
  ::DestroyWindow(hTb);
  ImageList_Destroy(hList);
  return 0;
}
