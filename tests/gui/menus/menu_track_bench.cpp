// menu_track_bench (run by hand; not a test): how long a popup menu of
// twenty items with icons and a sub-menu takes from the track call to the
// end of its first complete paint (the menu and its shadow), ours in each
// look with the opening animation off, against the system's own
// TrackPopupMenuEx of the same menu in the same run. The end of the
// system's paint is seen by subclassing its menu window when it is made.
// Runs are interleaved (one of each per round); prints the median and the
// spread of each, in milliseconds, and our median over the system's.
//
//   menu_track_bench [rounds]      (default 25)
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ExtCmdIcon.h"
#include "ExtCmdManager.h"
#include "ExtPaintManager.h"
#include "ExtPopupMenuWnd.h"
#include "pm_looks.h"

namespace {

CommandManagerHolder g_commands;

using Clock = std::chrono::steady_clock;
const int kCommands = 19;  // and the sub-menu row: twenty items
const int kCheckedItem = 3, kDisabledItem = 6, kSeparatorAt = 8, kSubMenuAt = 12;
const POINT kTrackAt{120, 80};

Clock::time_point g_tEnd;
bool g_bEnded = false;
Clock::time_point g_tFirst;  // the end of the first paint that drew the items
bool g_bFirst = false;

double Ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

COLORREF IconColour(int i) { return RGB(30 + 11 * i, 200 - 9 * i, 60 + 7 * i); }

std::string ItemText(int i) { return "Command number " + std::to_string(i + 1); }
std::string AccelText(int i) { return "Ctrl+" + std::string(1, static_cast<char>('A' + i)); }

// Pumps until the run has ended (bounded); false on the time-out.
bool PumpUntilEnded() {
  const Clock::time_point tLimit = Clock::now() + std::chrono::seconds(10);
  while (!g_bEnded && Clock::now() < tLimit) {
    MSG msg;
    if (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    } else {
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
  }
  return g_bEnded;
}

void PumpFor(int nMs) {
  const Clock::time_point tLimit = Clock::now() + std::chrono::milliseconds(nMs);
  while (Clock::now() < tLimit) {
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

// Ours ---------------------------------------------------------------------------------------------------

// The top level marks the end of the first paint that drew the whole menu
// with its shadow (the opening animation over).
class TimedMenu : public CExtPopupMenuWnd {
 public:
  void PaintContent(CDC& dc, bool bOffScreen) override {
    CExtPopupMenuWnd::PaintContent(dc, bOffScreen);
    if (IsAnimationEnded()) m_bPaintedWhole = true;
  }
  void PaintItems(CDC& dc) override {
    CExtPopupMenuWnd::PaintItems(dc);
    m_bPaintedItems = true;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT lResult = CExtPopupMenuWnd::WindowProc(message, wParam, lParam);
    if (message == WM_PAINT && m_bPaintedItems && !g_bFirst) {
      ::GdiFlush();
      g_tFirst = Clock::now();
      g_bFirst = true;
    }
    if (message == WM_PAINT && m_bPaintedWhole && !g_bEnded) {
      ::GdiFlush();
      g_tEnd = Clock::now();
      g_bEnded = true;
    }
    return lResult;
  }

 private:
  bool m_bPaintedWhole = false;
  bool m_bPaintedItems = false;
};

CExtPopupMenuWnd* NewOurMenu(HWND hReceiver) {
  CExtPopupMenuWnd* p = new TimedMenu();
  p->CreatePopupMenu(hReceiver);
  for (int i = 0; i < kCommands; ++i) {
    CExtCmdIcon icon;
    if (HICON hIcon = CreateFramedIcon16(IconColour(i))) icon.AssignFromHICON(hIcon, false);
    p->ItemInsertCommand(300 + i, -1, ItemText(i).c_str(), AccelText(i).c_str(), &icon, i == kCheckedItem ? 1 : 0);
  }
  p->ItemEnable(kDisabledItem, false);
  p->ItemInsertCommand(kMenuCmdSeparator, kSeparatorAt);
  p->ItemInsertCommand(kMenuCmdSubPopup, kSubMenuAt, "More commands");
  if (CExtPopupMenuWnd* pSub = p->ItemGetPopup(kSubMenuAt)) {
    pSub->ItemInsertCommand(400, -1, "Inside the sub-menu");
    pSub->ItemInsertCommand(401, -1, "Another one");
  }
  return p;
}

struct OurRun {
  double dWhole = -1;  // -1 when the paint never came
  double dFirst = -1;
};

OurRun RunOurs(HWND hOwner, UINT nFlags) {
  CExtPopupMenuWnd* pMenu = NewOurMenu(hOwner);  // built before the clock starts
  g_bEnded = g_bFirst = false;
  OurRun run;
  const Clock::time_point t0 = Clock::now();
  if (!pMenu->TrackPopupMenu(nFlags, kTrackAt.x, kTrackAt.y)) return run;  // the track owns the menu
  const bool bEnded = PumpUntilEnded();
  CancelMenuTracking();
  PumpFor(20);
  if (bEnded) run.dWhole = Ms(t0, g_tEnd);
  if (g_bFirst) run.dFirst = Ms(t0, g_tFirst);
  return run;
}

// The system's --------------------------------------------------------------------------------------------

// A 16 x 16 32-bit bitmap of the same framed square as our icons.
HBITMAP FramedBitmap(COLORREF clr) {
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = 16;
  bi.bmiHeader.biHeight = -16;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* pBits = nullptr;
  HBITMAP hBitmap = ::CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, &pBits, NULL, 0);
  if (hBitmap == NULL) return NULL;
  auto* px = static_cast<DWORD*>(pBits);
  const DWORD argb = 0xFF000000u | (GetRValue(clr) << 16) | (GetGValue(clr) << 8) | GetBValue(clr);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool bRing = x >= 1 && x < 15 && y >= 2 && y < 14 && !(x >= 3 && x < 13 && y >= 4 && y < 12);
      px[y * 16 + x] = bRing ? argb : 0;
    }
  return hBitmap;
}

struct SystemMenu {
  HMENU hMenu = NULL;
  std::vector<HBITMAP> bitmaps;
  SystemMenu() {
    hMenu = ::CreatePopupMenu();
    HMENU hSub = ::CreatePopupMenu();
    ::AppendMenuA(hSub, MF_STRING, 400, "Inside the sub-menu");
    ::AppendMenuA(hSub, MF_STRING, 401, "Another one");
    int nCommand = 0;
    for (int nPos = 0; nCommand < kCommands || nPos <= kSubMenuAt; ++nPos) {
      if (nPos == kSeparatorAt) {
        ::AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
        continue;
      }
      if (nPos == kSubMenuAt) {
        ::AppendMenuA(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), "More commands");
        continue;
      }
      if (nCommand >= kCommands) break;
      const std::string strText = ItemText(nCommand) + "\t" + AccelText(nCommand);
      UINT nFlags = MF_STRING;
      if (nCommand == kCheckedItem) nFlags |= MF_CHECKED;
      if (nCommand == kDisabledItem) nFlags |= MF_GRAYED;
      ::AppendMenuA(hMenu, nFlags, 300 + nCommand, strText.c_str());
      MENUITEMINFOA mii = {};
      mii.cbSize = sizeof(mii);
      mii.fMask = MIIM_BITMAP;
      mii.hbmpItem = FramedBitmap(IconColour(nCommand));
      bitmaps.push_back(mii.hbmpItem);
      ::SetMenuItemInfoA(hMenu, 300 + nCommand, FALSE, &mii);
      ++nCommand;
    }
  }
  ~SystemMenu() {
    ::DestroyMenu(hMenu);
    for (HBITMAP h : bitmaps) ::DeleteObject(h);
  }
};

WNDPROC g_pfnMenuProc = nullptr;
HHOOK g_hCreateHook = NULL;

LRESULT CALLBACK TimedMenuProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT lResult = ::CallWindowProcA(g_pfnMenuProc, hWnd, message, wParam, lParam);
  if (message == WM_PAINT && !g_bEnded) {
    ::GdiFlush();
    g_tEnd = Clock::now();
    g_bEnded = true;
    ::EndMenu();
  }
  return lResult;
}

bool IsMenuClass(HWND hWnd) {
  char szClass[16] = "";
  ::GetClassNameA(hWnd, szClass, sizeof(szClass));
  return std::strcmp(szClass, "#32768") == 0;
}

// Subclasses the system's menu window as it is made.
LRESULT CALLBACK CreateHook(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode == HCBT_CREATEWND && IsMenuClass(reinterpret_cast<HWND>(wParam)) && g_pfnMenuProc == nullptr) {
    g_pfnMenuProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
        reinterpret_cast<HWND>(wParam), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TimedMenuProc)));
  }
  return ::CallNextHookEx(g_hCreateHook, nCode, wParam, lParam);
}

double RunSystem(HWND hOwner) {
  SystemMenu menu;  // built before the clock starts
  g_bEnded = false;
  g_pfnMenuProc = nullptr;
  g_hCreateHook = ::SetWindowsHookExA(WH_CBT, CreateHook, NULL, ::GetCurrentThreadId());
  const Clock::time_point t0 = Clock::now();
  ::TrackPopupMenuEx(menu.hMenu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, kTrackAt.x, kTrackAt.y, hOwner,
                     nullptr);
  ::UnhookWindowsHookEx(g_hCreateHook);
  g_hCreateHook = NULL;
  PumpFor(20);
  return g_bEnded ? Ms(t0, g_tEnd) : -1;
}

// Figures --------------------------------------------------------------------------------------------------

struct Series {
  std::string name;
  std::vector<double> ms;
  int nMissed = 0;
  std::vector<double> first;  // ours: the first paint of the items
  void Add(double d) {
    if (d < 0)
      ++nMissed;
    else
      ms.push_back(d);
  }
  double Quantile(double q) const {
    if (ms.empty()) return -1;
    std::vector<double> v = ms;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
  }
  double FirstMedian() const {
    if (first.empty()) return -1;
    std::vector<double> v = first;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
};

LRESULT CALLBACK OwnerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

HWND MakeOwner() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = OwnerProc;
  wc.hInstance = ::GetModuleHandleA(NULL);
  wc.lpszClassName = "OrvoMenuBenchOwner";
  wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  ::RegisterClassA(&wc);
  return ::CreateWindowExA(0, wc.lpszClassName, "menu bench", WS_POPUP | WS_VISIBLE, 60, 40, 600, 700, NULL, NULL,
                           wc.hInstance, NULL);
}

}  // namespace

int main(int argc, char** argv) {
  const int nRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 25;
  const HWND hOwner = MakeOwner();
  if (hOwner == NULL) {
    std::printf("no owner window\n");
    return 1;
  }
  PumpFor(200);
  // Animation off two ways: the library's default kind 0 (the shadow then
  // comes with the first tick of the animation timer), and the track's own
  // no-animation flag.
  CExtPopupBaseWnd::g_nDefaultAnimationKind = 0;
  struct Way {
    const char* pszName;
    UINT nFlags;
  };
  const Way kWays[] = {{"kind 0", 0}, {"flag 0x8000", CExtPopupMenuWnd::kNoAnimation}};
  std::vector<Series> ours;
  for (const Way& way : kWays)
    for (const pmtest::Look& look : pmtest::kLooks) ours.push_back(Series{std::string(look.name) + ", " + way.pszName, {}, 0, {}});
  Series system{"system TrackPopupMenuEx", {}, 0, {}};
  const size_t nLooks = sizeof(pmtest::kLooks) / sizeof(pmtest::kLooks[0]);
  // One warm-up round of each, not counted (classes, fonts, first paints).
  for (const pmtest::Look& look : pmtest::kLooks) {
    pmtest::InstallLook(look);
    RunOurs(hOwner, 0);
  }
  RunSystem(hOwner);
  for (int r = 0; r < nRounds; ++r) {
    for (size_t i = 0; i < ours.size(); ++i) {
      pmtest::InstallLook(pmtest::kLooks[i % nLooks]);
      const OurRun run = RunOurs(hOwner, kWays[i / nLooks].nFlags);
      ours[i].Add(run.dWhole);
      if (run.dFirst >= 0) ours[i].first.push_back(run.dFirst);
    }
    system.Add(RunSystem(hOwner));
  }
  const double dSystem = system.Quantile(0.5);
  std::printf("Track call to the end of the first complete paint (menu and shadow), 20 items with icons and a\n"
              "sub-menu, animation off; %d rounds, median [10th-90th percentile] in ms\n",
              nRounds);
  std::printf("  %-28s %7.2f [%6.2f-%6.2f]%s\n", system.name.c_str(), dSystem, system.Quantile(0.1),
              system.Quantile(0.9), system.nMissed > 0 ? " (some runs never painted)" : "");
  for (const Series& s : ours) {
    const double d = s.Quantile(0.5);
    std::printf("  %-28s %7.2f [%6.2f-%6.2f]  %.2fx the system; items first painted at %.2f%s\n", s.name.c_str(), d,
                s.Quantile(0.1), s.Quantile(0.9), dSystem > 0 ? d / dSystem : 0.0, s.FirstMedian(),
                s.nMissed > 0 ? " (some runs never painted)" : "");
  }
  ::DestroyWindow(hOwner);
  return 0;
}
