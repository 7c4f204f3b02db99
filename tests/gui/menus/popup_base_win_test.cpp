// The pop-up base window under Wine: its window life (hidden creation,
// showing without activation, a second DestroyWindow, the object outliving
// its window), the mouse activation answers, and the opening animation
// driven by its own 30 ms timer to the end with the sound that is due then.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ExtPopupBaseWnd.h"
#include "ExtSoundPlayer.h"
#include "PopupAnimation.h"
#include "dib_canvas.h"
#include "gdi_object_count.h"
#include "message_pump.h"
#include "popup_test_kit.h"
#include "screen_capture.h"
#include "test_support.h"

#include <tlhelp32.h>

namespace {

using orvo::test::PumpMessagesUntil;
using popuptest::SolidPopup;

std::atomic<int> g_nMenuPopupSounds{0};
BOOL WINAPI CountingPlaySound(LPCSTR pszSound, HMODULE, DWORD) {
  if (pszSound != nullptr && std::string(pszSound) == "MenuPopup")
    ++g_nMenuPopupSounds;
  return TRUE;
}

// A sound that lasts until the test lets it end.
HANDLE g_hSoundRelease = NULL;
BOOL WINAPI BlockingPlaySound(LPCSTR pszSound, HMODULE, DWORD) {
  if (pszSound != nullptr && std::string(pszSound) == "MenuPopup") {
    ++g_nMenuPopupSounds;
    ::WaitForSingleObject(g_hSoundRelease, 60000);
  }
  return TRUE;
}

int CountThreadsOfThisProcess() {
  const HANDLE hSnap = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (hSnap == INVALID_HANDLE_VALUE)
    return -1;
  THREADENTRY32 te;
  te.dwSize = sizeof(te);
  int nCount = 0;
  for (BOOL bMore = ::Thread32First(hSnap, &te); bMore; bMore = ::Thread32Next(hSnap, &te))
    if (te.th32OwnerProcessID == ::GetCurrentProcessId())
      ++nCount;
  ::CloseHandle(hSnap);
  return nCount;
}

class PopupBaseWin : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
  }
  void TearDown() override {
    if (m_owner.GetSafeHwnd() != NULL)
      m_owner.DestroyWindow();
  }
  HWND Owner() const { return m_owner.GetSafeHwnd(); }
  CWnd m_owner;
};

TEST_F(PopupBaseWin, CreatedHiddenShownWithoutActivationAndDestroyedTwice) {
  SolidPopup popup(RGB(10, 20, 30));
  const RECT rc{100, 100, 180, 150};
  ASSERT_TRUE(popup.CreatePopup(Owner(), rc));
  EXPECT_FALSE(popup.CreatePopup(Owner(), rc)) << "a second window for one object";
  const HWND hWnd = popup.GetSafeHwnd();
  EXPECT_FALSE(::IsWindowVisible(hWnd));
  EXPECT_EQ(Owner(), ::GetWindow(hWnd, GW_OWNER));
  const HWND hActiveBefore = ::GetActiveWindow();
  popup.ShowPopupNoActivate();
  EXPECT_TRUE(::IsWindowVisible(hWnd));
  EXPECT_EQ(hActiveBefore, ::GetActiveWindow()) << "showing took the activation";
  EXPECT_TRUE(popup.HasScreenBeneath()) << "the screen beneath is taken before showing";
  popup.HidePopup();
  EXPECT_FALSE(::IsWindowVisible(hWnd));
  EXPECT_FALSE(popup.HasScreenBeneath());
  EXPECT_TRUE(popup.DestroyWindow());
  EXPECT_FALSE(::IsWindow(hWnd));
  EXPECT_TRUE(popup.DestroyWindow()) << "a pop-up whose window is gone reports success";
  EXPECT_EQ(NULL, popup.GetSafeHwnd());
}

class NoTrackPopup : public SolidPopup {
 public:
  NoTrackPopup() : SolidPopup(RGB(0, 0, 0)) {}
  bool QueryModeFlag() const override { return true; }
};

// A click over a child of the pop-up (an in-place edit) activates; in
// no-track mode the pop-up comes to the top without activation.
TEST_F(PopupBaseWin, MouseActivationOverAChildAndInNoTrackMode) {
  SolidPopup popup(RGB(10, 20, 30));
  const RECT rc{100, 100, 200, 160};
  ASSERT_TRUE(popup.CreatePopup(Owner(), rc));
  CWnd child;
  ASSERT_TRUE(child.CreateEx(0, AfxRegisterWndClass(0), "edit", WS_CHILD | WS_VISIBLE, 10, 10, 40, 20,
                             popup.GetSafeHwnd(), NULL));
  popup.ShowPopupNoActivate();
  const LPARAM lClick = MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN);
  ::SetCursorPos(rc.left + 20, rc.top + 15);
  EXPECT_EQ(MA_ACTIVATE, ::SendMessage(popup.GetSafeHwnd(), WM_MOUSEACTIVATE, 0, lClick)) << "over the child";
  ::SetCursorPos(rc.left + 80, rc.top + 50);
  EXPECT_EQ(MA_NOACTIVATEANDEAT, ::SendMessage(popup.GetSafeHwnd(), WM_MOUSEACTIVATE, 0, lClick)) << "elsewhere";
  child.DestroyWindow();
  popup.HidePopup();
  popup.DestroyWindow();

  NoTrackPopup noTrack;
  ASSERT_TRUE(noTrack.CreatePopup(Owner(), rc));
  EXPECT_EQ(MA_NOACTIVATE, ::SendMessage(noTrack.GetSafeHwnd(), WM_MOUSEACTIVATE, 0, lClick));
  noTrack.DestroyWindow();
}

TEST_F(PopupBaseWin, MouseActivationIsRefusedAndEatenOutsideNoTrackMode) {
  SolidPopup popup(RGB(10, 20, 30));
  ASSERT_TRUE(popup.CreatePopup(Owner(), RECT{100, 100, 180, 150}));
  const LRESULT lAnswer = ::SendMessage(popup.GetSafeHwnd(), WM_MOUSEACTIVATE,
                                        reinterpret_cast<WPARAM>(Owner()), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  EXPECT_EQ(MA_NOACTIVATEANDEAT, lAnswer);
  popup.DestroyWindow();
}

TEST_F(PopupBaseWin, FadeRunsOnItsTimerEndsBySixthTickAndPlaysItsSoundOnce) {
  const int nKindBefore = CExtPopupBaseWnd::g_nDefaultAnimationKind;
  CExtSoundPlayer::SetPlaySoundProc(&CountingPlaySound);
  g_nMenuPopupSounds = 0;
  {
    SolidPopup popup(RGB(200, 0, 0));
    ASSERT_TRUE(popup.CreatePopup(Owner(), RECT{120, 120, 220, 200}));
    popup.SetAnimationKind(popupanim::kFade);
    popup.SetSoundAtAnimationEnd(CExtSoundPlayer::kSoundMenuPopup);
    popup.StartAnimation();
    ASSERT_FALSE(popup.IsAnimationEnded());
    EXPECT_TRUE(popup.HasScreenBeneath()) << "a mixing kind takes the screen before showing";
    popup.ShowPopupNoActivate();
    ASSERT_TRUE(PumpMessagesUntil([&] { return popup.IsAnimationEnded(); }, 20000));
    EXPECT_LE(popup.m_nTicks, 6) << "steps: " << popup.m_steps;
    EXPECT_GT(popup.GetAnimationStep(), 100) << "steps: " << popup.m_steps;
    EXPECT_FALSE(::KillTimer(popup.GetSafeHwnd(), CExtPopupBaseWnd::kTimerAnimation)) << "the tick timer still runs";
    EXPECT_FALSE(popup.HasCachedImages()) << "the images live only while the animation runs";
    EXPECT_EQ(0u, popup.GetSoundAtAnimationEnd());
    ASSERT_TRUE(ExtSoundThreadGate::Current() != nullptr);
    EXPECT_TRUE(ExtSoundThreadGate::Current()->WaitForWorker(60000));
    EXPECT_EQ(1, g_nMenuPopupSounds.load());
    EXPECT_EQ(nKindBefore, popup.GetAnimationKind()) << "the kind goes back to the library's default";
    popup.HidePopup();
    popup.DestroyWindow();
  }
  CExtSoundPlayer::SetPlaySoundProc(nullptr);
}

int Channel(COLORREF clr, int nShift) { return static_cast<int>((clr >> nShift) & 0xFF); }

// The frames of the mixing kinds over a solid screen: the look is one
// colour, the background another, and each pixel must be the one the kind
// gives for its place (rows counted from the window's bottom row).
TEST_F(PopupBaseWin, ComposedFramesMixTheLookWithTheScreenBeneath) {
  const COLORREF clrBack = RGB(0, 100, 200), clrLook = RGB(250, 50, 0);
  const RECT rc{300, 200, 300 + 96, 200 + 80};
  const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
  struct Case {
    const char* pszName;
    int nKind;
    int nTicks;
    std::function<COLORREF(int c, int rFromBottom)> expected;
  };
  auto fade40 = [&](int, int) {
    return RGB((250 * 40 + 0 * 60) / 100, (50 * 40 + 100 * 60) / 100, (0 * 40 + 200 * 60) / 100);
  };
  auto boxes100 = [&](int, int r) { return r % 32 == 0 ? clrLook : clrBack; };
  auto circles100 = [&](int c, int r) {
    const double dx = c % 32 - 16, dy = r % 32 - 16;
    return std::sqrt(dx * dx + dy * dy) < 16.0 ? clrLook : clrBack;
  };
  // Roll at step 40 from the top-left: the look's top-left part, moved up
  // and left by 60 percent; the rest of the window untouched.
  auto roll40 = [&](int c, int r) {
    const int y = cy - 1 - r, dx = 60 * cx / 100, dy = 60 * cy / 100;
    return c < cx - dx && y < cy - dy ? clrLook : RGB(1, 2, 3);
  };
  const Case cases[] = {
      {"frame_fade_step40", popupanim::kFade, 2, fade40},
      {"frame_roll_step40", popupanim::kRoll, 2, roll40},
      {"frame_boxes_step100", popupanim::kBoxes, 5, boxes100},
      {"frame_circles_step100", popupanim::kCircles, 5, circles100},
  };
  popuptest::Backdrop backdrop;
  ASSERT_TRUE(backdrop.Create(rc, clrBack)) << "the backdrop never reached the screen";
  for (const Case& k : cases) {
    SolidPopup popup(clrLook);
    ASSERT_TRUE(popup.CreatePopup(Owner(), rc));
    popup.SetAnimationKind(k.nKind);
    popup.StartAnimation();
    for (int i = 0; i < k.nTicks; ++i) popup.Tick();
    orvo::test::DibCanvas canvas(cx, cy);
    canvas.Fill(RGB(1, 2, 3));
    ASSERT_TRUE(popup.PaintFrame(*CDC::FromHandle(canvas.dc()), 0)) << k.pszName;
    canvas.SavePng(std::string(k.pszName) + ".png");
    int nWrong = 0;
    std::string first;
    for (int y = 0; y < cy; ++y) {
      for (int x = 0; x < cx; ++x) {
        // The mixing kinds leave the shadow's strips (4 pixels at the
        // right and the bottom) as the DC had them; Fade paints them too.
        const bool bStrip = k.nKind >= popupanim::kNoise && (x >= cx - 4 || y >= cy - 4);
        const COLORREF want = bStrip ? RGB(1, 2, 3) : k.expected(x, cy - 1 - y), got = canvas.Color(x, y);
        if (want == got) continue;
        if (nWrong++ == 0)
          first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") want " + std::to_string(want) + " got " +
                  std::to_string(got);
      }
    }
    EXPECT_EQ(0, nWrong) << k.pszName << " step " << popup.GetAnimationStep() << ": first " << first;
    popup.DestroyWindow();
  }
}

// Pop-ups made, animated with every mixing and moving kind, shadowed,
// hidden and destroyed leave no GDI object and no window behind.
TEST_F(PopupBaseWin, CyclesLeaveNoGdiObjectOrWindowBehind) {
  ASSERT_TRUE(orvo::test::GdiObjectCount::Install());
  auto cycle = [&](int nKind) {
    SolidPopup popup(RGB(40, 80, 120));
    if (!popup.CreatePopup(Owner(), RECT{200, 200, 264, 248})) return false;
    popup.SetAnimationKind(nKind);
    popup.StartAnimation();
    popup.ShowPopupNoActivate();
    orvo::test::DibCanvas canvas(64, 48);
    for (int i = 0; i < 3; ++i) {
      popup.Tick();
      popup.PaintFrame(*CDC::FromHandle(canvas.dc()), 0);
    }
    popup.PaintShadowOf(*CDC::FromHandle(canvas.dc()), RECT{0, 0, 60, 44}, 4);
    popup.PaintShadowOf(*CDC::FromHandle(canvas.dc()), RECT{0, 0, 60, 44}, 4);
    popup.HidePopup();
    return popup.DestroyWindow() != FALSE;
  };
  ASSERT_TRUE(cycle(popupanim::kFade));  // whatever is made once per process
  const orvo::test::GdiObjectCount::Snapshot before = orvo::test::GdiObjectCount::Take();
  const long nWindowsBefore = orvo::test::GdiObjectCount::ThreadWindows();
  for (int i = 0; i < 3; ++i) {
    for (int nKind = popupanim::kInstant; nKind <= popupanim::kHoles; ++nKind) {
      if (nKind != popupanim::kNone && nKind != popupanim::kRandom) {
        ASSERT_TRUE(cycle(nKind)) << nKind;
      }
    }
  }
  EXPECT_TRUE(before == orvo::test::GdiObjectCount::Take()) << orvo::test::GdiObjectCount::Describe(before);
  EXPECT_EQ(nWindowsBefore, orvo::test::GdiObjectCount::ThreadWindows());
}

// A pop-up joined to its exclude rectangle: that rectangle shows the look
// unchanged, and the frame leaves a band of the shadow's size around it
// alone, except on the side the pop-up lies (here below it).
TEST_F(PopupBaseWin, JoinedPopupKeepsItsExcludeRectangleOutOfTheFrame) {
  const COLORREF clrBack = RGB(0, 100, 200), clrLook = RGB(250, 50, 0), clrFill = RGB(1, 2, 3);
  const RECT rc{300, 200, 300 + 96, 200 + 80};
  const int cx = rc.right - rc.left, cy = rc.bottom - rc.top, s = 4;
  popuptest::Backdrop backdrop;
  ASSERT_TRUE(backdrop.Create(rc, clrBack));
  SolidPopup popup(clrLook);
  ASSERT_TRUE(popup.CreatePopup(Owner(), rc));
  const RECT rcExclude{20, 10, 50, 20};  // client coordinates
  popup.Join(RECT{rc.left + rcExclude.left, rc.top + rcExclude.top, rc.left + rcExclude.right,
                  rc.top + rcExclude.bottom});
  popup.SetAnimationKind(popupanim::kBoxes);
  popup.StartAnimation();
  for (int i = 0; i < 5; ++i) popup.Tick();
  orvo::test::DibCanvas canvas(cx, cy);
  canvas.Fill(clrFill);
  ASSERT_TRUE(popup.PaintFrame(*CDC::FromHandle(canvas.dc()), 1));
  canvas.SavePng("frame_boxes_joined_below.png");
  struct Probe {
    const char* what;
    POINT pt;
    COLORREF clr;
  };
  const Probe probes[] = {
      {"inside the exclude rectangle", {30, 15}, clrLook},
      {"left band", {rcExclude.left - 2, 15}, clrFill},
      {"right band", {rcExclude.right + 1, 15}, clrFill},
      {"top band", {30, rcExclude.top - 3}, clrFill},
      {"below: the frame", {30, rcExclude.bottom + 1}, clrBack},
      {"beyond the band: the frame", {rcExclude.right + s + 1, 16}, clrBack},
  };
  for (const Probe& p : probes) EXPECT_EQ(p.clr, canvas.Color(p.pt.x, p.pt.y)) << p.what;
  popup.DestroyWindow();
}

// The shadow's bottom band over a solid screen: depth d darkens to
// 75 + d * 25 / 4 percent; a second paint (from the kept strips) looks the
// same.
TEST_F(PopupBaseWin, ShadowBandsDarkenTheScreenBeneathAndRepaintAlike) {
  const COLORREF clrBack = RGB(200, 160, 120);
  const int w = 80, h = 60, s = 4;
  const RECT rc{420, 300, 420 + w + s, 300 + h + s};
  popuptest::Backdrop backdrop;
  ASSERT_TRUE(backdrop.Create(rc, clrBack)) << "the backdrop never reached the screen";
  SolidPopup popup(RGB(255, 255, 255));
  ASSERT_TRUE(popup.CreatePopup(Owner(), rc));
  popup.ShowPopupNoActivate();
  ASSERT_TRUE(popuptest::WaitForScreenColor(POINT{rc.left + 5, rc.top + 5}, RGB(255, 255, 255)));
  // Each round: the strips are white on the screen, the shadow is painted,
  // and the screen is read once it shows the change.
  const POINT ptBand{rc.left + w / 2, rc.top + h};
  orvo::test::Image shots[2];
  for (orvo::test::Image& shot : shots) {
    const HDC hDC = ::GetDC(popup.GetSafeHwnd());
    const RECT rcAll{0, 0, w + s, h + s};
    ::FillRect(hDC, &rcAll, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::ReleaseDC(popup.GetSafeHwnd(), hDC);
    ASSERT_TRUE(popuptest::WaitForScreenColor(ptBand, RGB(255, 255, 255)));
    const HDC hDC2 = ::GetDC(popup.GetSafeHwnd());
    ASSERT_TRUE(popup.PaintShadowOf(*CDC::FromHandle(hDC2), RECT{0, 0, w, h}, s));
    ::ReleaseDC(popup.GetSafeHwnd(), hDC2);
    EXPECT_TRUE(PumpMessagesUntil(
        [&] {
          return popuptest::PixelOf(orvo::test::CaptureScreen(RECT{ptBand.x, ptBand.y, ptBand.x + 1, ptBand.y + 1}),
                                    0, 0) != RGB(255, 255, 255);
        },
        10000))
        << "the shadow never reached the screen";
    shot = orvo::test::CaptureScreen(rc);
  }
  orvo::test::WritePng("shadow_bands.png", shots[0]);
  for (int d = 0; d < s; ++d) {
    const int p = 75 + d * (100 - 75) / s;
    const COLORREF got = popuptest::PixelOf(shots[0], w / 2, h + d);
    const COLORREF gotRight = popuptest::PixelOf(shots[0], w + d, h / 2);
    for (int nShift : {0, 8, 16}) {
      const int want = Channel(clrBack, nShift) * p / 100;
      EXPECT_NEAR(want, Channel(got, nShift), 1) << "bottom band depth " << d << " shift " << nShift;
      EXPECT_NEAR(want, Channel(gotRight, nShift), 1) << "right band depth " << d << " shift " << nShift;
    }
  }
  EXPECT_EQ(shots[0].pixels, shots[1].pixels) << "the second paint changed the shadow";
  popup.HidePopup();
  popup.DestroyWindow();
}

TEST_F(PopupBaseWin, ImagesMadeForAnotherSizeAreDroppedOnResize) {
  SolidPopup popup(RGB(9, 9, 9));
  ASSERT_TRUE(popup.CreatePopup(Owner(), RECT{50, 50, 110, 100}));
  popup.SetAnimationKind(popupanim::kFade);
  popup.StartAnimation();
  popup.Tick();
  orvo::test::DibCanvas small(60, 50);
  ASSERT_TRUE(popup.PaintFrame(*CDC::FromHandle(small.dc()), 0));
  ASSERT_TRUE(popup.HasCachedImages());
  ::SetWindowPos(popup.GetSafeHwnd(), NULL, 0, 0, 90, 70, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_FALSE(popup.HasCachedImages()) << "images of the old size outlived the resize";
  orvo::test::DibCanvas large(90, 70);
  EXPECT_TRUE(popup.PaintFrame(*CDC::FromHandle(large.dc()), 0));
  popup.DestroyWindow();
}

TEST_F(PopupBaseWin, DeferredRepaintPaintsTheContentFromTheLoop) {
  SolidPopup popup(RGB(9, 9, 9));
  ASSERT_TRUE(popup.CreatePopup(Owner(), RECT{50, 50, 110, 100}));
  PumpMessagesUntil([] { return false; }, 0);
  const int nBefore = popup.m_nContentPaints;
  popup.PostDeferredRepaint();
  EXPECT_EQ(nBefore, popup.m_nContentPaints) << "painted before the loop ran";
  EXPECT_TRUE(PumpMessagesUntil([&] { return popup.m_nContentPaints > nBefore; }, 10000));
  EXPECT_FALSE(::KillTimer(popup.GetSafeHwnd(), CExtPopupBaseWnd::kTimerDeferredRepaint));
  popup.DestroyWindow();
}

// A shadow painted into a DC with a clip and a moved origin leaves both, and
// the selected bitmap, as they were; shadow size 0 touches nothing.
TEST(PopupShadowDC, PaintsLeaveTheDCAsTheyFoundIt) {
  orvo::test::DibCanvas canvas(140, 120);
  canvas.Fill(RGB(180, 180, 180));
  const HDC hDC = canvas.dc();
  ::SetViewportOrgEx(hDC, 3, 2, NULL);
  ::IntersectClipRect(hDC, 0, 0, 130, 110);
  auto state = [&] {
    RECT rcClip;
    ::GetClipBox(hDC, &rcClip);
    POINT ptOrg;
    ::GetViewportOrgEx(hDC, &ptOrg);
    return std::to_string(rcClip.left) + "," + std::to_string(rcClip.top) + "," + std::to_string(rcClip.right) +
           "," + std::to_string(rcClip.bottom) + " org " + std::to_string(ptOrg.x) + "," + std::to_string(ptOrg.y) +
           " bmp " + std::to_string(reinterpret_cast<uintptr_t>(::GetCurrentObject(hDC, OBJ_BITMAP))) + " pal " +
           std::to_string(reinterpret_cast<uintptr_t>(::GetCurrentObject(hDC, OBJ_PAL)));
  };
  const std::string before = state();
  CDC* pDC = CDC::FromHandle(hDC);
  PopupShadow shadow;
  const RECT rcNone{0, 0, 0, 0};
  EXPECT_TRUE(shadow.Paint(nullptr, *pDC, RECT{10, 10, 60, 50}, rcNone, rcNone, 0, 75, 100, true, false));
  EXPECT_EQ(RGB(180, 180, 180), canvas.Color(63, 30)) << "size 0 painted";
  const RECT rcA{100, 100, 150, 140}, rcB{100, 80, 130, 101};  // joined: the clip region is made
  struct Step {
    const char* what;
    bool bOffScreen;
  };
  for (const Step& st : {Step{"rendered", false}, Step{"kept strips", false}, Step{"off-screen", true}}) {
    EXPECT_TRUE(shadow.Paint(nullptr, *pDC, RECT{10, 10, 60, 50}, rcA, rcB, 4, 75, 100, true, false, st.bOffScreen))
        << st.what;
    EXPECT_EQ(before, state()) << st.what;
  }
  EXPECT_TRUE(shadow.HasKeptStrips());
  EXPECT_TRUE(shadow.HasSavedBackground());
  shadow.Reset();
  EXPECT_FALSE(shadow.HasKeptStrips());
  EXPECT_FALSE(shadow.HasSavedBackground());
}

// A window of one colour (its GWLP_USERDATA) that prints its client area
// when asked: what a shadow captures, or a child printed into an image.
LRESULT CALLBACK SolidPrintProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == WM_PRINTCLIENT || nMessage == WM_PAINT) {
    PAINTSTRUCT ps;
    const HDC hDC = nMessage == WM_PAINT ? ::BeginPaint(hWnd, &ps) : reinterpret_cast<HDC>(wParam);
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    const HBRUSH hBrush = ::CreateSolidBrush(static_cast<COLORREF>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA)));
    ::FillRect(hDC, &rc, hBrush);
    ::DeleteObject(hBrush);
    if (nMessage == WM_PAINT) ::EndPaint(hWnd, &ps);
    return 0;
  }
  return ::DefWindowProcA(hWnd, nMessage, wParam, lParam);
}

HWND MakeSolidWindow(DWORD dwStyle, const RECT& rc, COLORREF clr, HWND hParent = NULL) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = SolidPrintProc;
  wc.hInstance = ::GetModuleHandleA(NULL);
  wc.lpszClassName = "solidprint";
  ::RegisterClassA(&wc);
  const HWND hWnd = ::CreateWindowExA(0, "solidprint", "", dwStyle, rc.left, rc.top, rc.right - rc.left,
                                      rc.bottom - rc.top, hParent, NULL, wc.hInstance, NULL);
  if (hWnd != NULL) ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, static_cast<LONG_PTR>(clr));
  return hWnd;
}

// A window being torn off lies over the shadow: the shadow darkens that
// window's image where it lies (captured with WM_PRINT), the background
// elsewhere. A capture that cannot be made fails the paint and leaves the
// DC as it was. (The DC's coordinates are the screen's here: no host.)
TEST(PopupShadowDC, ACapturedWindowIsShadedWhereItLiesAndAFailedCaptureFailsThePaint) {
  const RECT rcWnd{100, 100, 200, 180};
  const int s = 4;
  const COLORREF kBack = RGB(180, 180, 180), kCaptured = RGB(0, 200, 0);
  const HWND hCaptured = MakeSolidWindow(WS_POPUP | WS_VISIBLE, RECT{150, 150, 260, 230}, kCaptured);
  ASSERT_NE(HWND(NULL), hCaptured);
  const RECT rcNone{0, 0, 0, 0};
  {
    orvo::test::DibCanvas canvas(300, 300);
    canvas.Fill(kBack);
    PopupShadow shadow;
    ASSERT_TRUE(shadow.Paint(nullptr, *CDC::FromHandle(canvas.dc()), rcWnd, rcNone, rcNone, s, 75, 100, false, false,
                             false, nullptr, CWnd::FromHandle(hCaptured)));
    canvas.SavePng("shadow_captured.png");
    // The right strip beside the captured window, and above it.
    const COLORREF clrOver = canvas.Color(rcWnd.right, 170), clrBeside = canvas.Color(rcWnd.right, 120);
    EXPECT_EQ(0, GetRValue(clrOver)) << "over the captured window";
    EXPECT_GT(GetGValue(clrOver), 100);
    EXPECT_LT(GetGValue(clrOver), 200) << "darkened";
    EXPECT_EQ(GetRValue(clrBeside), GetGValue(clrBeside)) << "the grey background above it";
    EXPECT_LT(GetRValue(clrBeside), 180);
  }
  // No size, no capture.
  ::SetWindowPos(hCaptured, NULL, 150, 150, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
  {
    orvo::test::DibCanvas canvas(300, 300);
    canvas.Fill(kBack);
    PopupShadow shadow;
    EXPECT_FALSE(shadow.Paint(nullptr, *CDC::FromHandle(canvas.dc()), rcWnd, rcNone, rcNone, s, 75, 100, false, false,
                              false, nullptr, CWnd::FromHandle(hCaptured)));
    int nChanged = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 300; ++x)
        if (canvas.Color(x, y) != kBack) ++nChanged;
    EXPECT_EQ(0, nChanged);
  }
  ::DestroyWindow(hCaptured);
}

// The visible children of a window printed into its image, each at its
// own place: with the recursion their children too; hidden ones never.
TEST(PopupShadowDC, PrintWindowChildrenPrintsEachVisibleChildAtItsPlace) {
  const HWND hParent = MakeSolidWindow(WS_POPUP, RECT{0, 0, 120, 100}, RGB(255, 255, 255));
  ASSERT_NE(HWND(NULL), hParent);
  const HWND hRed = MakeSolidWindow(WS_CHILD | WS_VISIBLE, RECT{10, 10, 50, 40}, RGB(255, 0, 0), hParent);
  const HWND hBlue = MakeSolidWindow(WS_CHILD | WS_VISIBLE, RECT{60, 50, 110, 90}, RGB(0, 0, 255), hParent);
  MakeSolidWindow(WS_CHILD, RECT{60, 10, 110, 40}, RGB(0, 255, 0), hParent);            // hidden
  MakeSolidWindow(WS_CHILD | WS_VISIBLE, RECT{5, 5, 15, 15}, RGB(255, 255, 0), hBlue);  // in the blue one
  ASSERT_NE(HWND(NULL), hRed);
  for (bool bRecurse : {false, true}) {
    SCOPED_TRACE(bRecurse ? "with their children" : "children only");
    orvo::test::DibCanvas canvas(120, 100);
    canvas.Fill(RGB(0, 0, 0));
    PrintWindowChildren(hParent, WM_PRINT, canvas.dc(), PRF_CLIENT, bRecurse);
    EXPECT_EQ(RGB(255, 0, 0), canvas.Color(30, 25));
    EXPECT_EQ(RGB(0, 0, 255), canvas.Color(100, 80));
    EXPECT_EQ(RGB(0, 0, 0), canvas.Color(80, 25)) << "the hidden child";
    EXPECT_EQ(bRecurse ? RGB(255, 255, 0) : RGB(0, 0, 255), canvas.Color(70, 60)) << "the blue one's child";
    EXPECT_EQ(RGB(0, 0, 0), canvas.Color(5, 5)) << "the parent itself is not printed";
    POINT ptOrg;
    ::GetViewportOrgEx(canvas.dc(), &ptOrg);
    EXPECT_EQ(0, ptOrg.x + ptOrg.y) << "the origin is put back";
  }
  ::DestroyWindow(hParent);
}

// The palette screens' shadow: in each strip one pixel in four is black,
// staggered from row to row, at most 4 pixels deep; the rest is untouched.
TEST(PopupShadowDC, StippleBlackensOnePixelInFourOfEachStrip) {
  const int w = 40, h = 30;
  for (int s : {2, 6}) {
    orvo::test::DibCanvas canvas(w + s, h + s);
    canvas.Fill(RGB(200, 200, 200));
    ASSERT_TRUE(StippleShadowStrips(canvas.dc(), w, h, s));
    canvas.SavePng("stipple_" + std::to_string(s) + ".png");
    const int t = s < 4 ? s : 4;
    int nBlackBottom = 0, nBlackRight = 0, nWrongPlace = 0;
    for (int y = 0; y < h + s; ++y) {
      for (int x = 0; x < w + s; ++x) {
        const bool bBlack = canvas.Color(x, y) == RGB(0, 0, 0);
        if (!bBlack) {
          EXPECT_EQ(RGB(200, 200, 200), canvas.Color(x, y)) << x << "," << y;
          continue;
        }
        const bool bBottom = y >= h && y < h + t && x >= t && x < t + w;
        const bool bRight = x >= w && x < w + t && y >= t && y < h;
        if (bBottom) ++nBlackBottom;
        if (bRight) ++nBlackRight;
        if (!bBottom && !bRight) ++nWrongPlace;
        // The pattern: rows 1, 3, 5, 7 keep everything; rows 0 and 4
        // blacken odd columns, rows 2 and 6 even ones.
        EXPECT_EQ(0, y % 2) << "black pixel on an odd row at " << x << "," << y;
      }
    }
    EXPECT_EQ(0, nWrongPlace) << "size " << s;
    EXPECT_EQ(w * t / 4, nBlackBottom) << "size " << s;
    EXPECT_EQ((h - t) * t / 4, nBlackRight) << "size " << s;
  }
}

TEST_F(PopupBaseWin, TwoQuickPopupsPlayOneSoundAndTheWorkerEnds) {
  g_hSoundRelease = ::CreateEventA(NULL, TRUE, TRUE, NULL);
  CExtSoundPlayer::SetPlaySoundProc(&BlockingPlaySound);
  // One sound to its end first, so that whatever the system starts once is
  // in the baseline.
  SoundPlayerFromHolder()->PlaySoundById(CExtSoundPlayer::kSoundMenuPopup);
  ASSERT_TRUE(ExtSoundThreadGate::Current()->WaitForWorker(60000));
  const int nThreadsBefore = CountThreadsOfThisProcess();
  ::ResetEvent(g_hSoundRelease);
  g_nMenuPopupSounds = 0;
  {
    SolidPopup first(RGB(0, 0, 200)), second(RGB(0, 200, 0));
    ASSERT_TRUE(first.CreatePopup(Owner(), RECT{10, 10, 60, 60}));
    ASSERT_TRUE(second.CreatePopup(Owner(), RECT{70, 10, 120, 60}));
    for (SolidPopup* p : {&first, &second}) {
      p->SetAnimationKind(popupanim::kInstant);
      p->SetSoundAtAnimationEnd(CExtSoundPlayer::kSoundMenuPopup);
      p->StartAnimation();
    }
    ASSERT_TRUE(PumpMessagesUntil([&] { return first.IsAnimationEnded() && second.IsAnimationEnded(); }, 20000));
    ::SetEvent(g_hSoundRelease);
    ASSERT_TRUE(ExtSoundThreadGate::Current()->WaitForWorker(60000));
    EXPECT_EQ(1, g_nMenuPopupSounds.load()) << "the second sound is dropped while the first plays";
    first.DestroyWindow();
    second.DestroyWindow();
  }
  int nThreadsAfter = -1;
  EXPECT_TRUE(PumpMessagesUntil([&] { return (nThreadsAfter = CountThreadsOfThisProcess()) <= nThreadsBefore; }, 20000))
      << "threads before " << nThreadsBefore << ", after " << nThreadsAfter;
  CExtSoundPlayer::SetPlaySoundProc(nullptr);
  ::CloseHandle(g_hSoundRelease);
  g_hSoundRelease = NULL;
}

}  // namespace
