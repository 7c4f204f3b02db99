// The drag's dock markers as windows: they fade in and out only where the
// screen has more than 8 bits per pixel and layered windows work; a marker
// destroyed while it fades out lives until its fade ends, and the end of a
// drag takes every marker away before their shared owner (an owner destroys
// the windows it owns at once). The real drags are bar_drag_input_test.sh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExtControlBar.h"
#include "ExtDynDockMarkerWnd.h"
#include "ExtPaintManager.h"
#include "ExtPmDockMarkerLayout.h"
#include "ExtPmHolder.h"
#include "message_recorder.h"
#include "pm_looks.h"
#include "test_support.h"

namespace {

const RECT kArea{120, 100, 520, 400};

bool IsLayered(HWND hWnd) { return (::GetWindowLong(hWnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }
bool IsShown(HWND hWnd) { return (::GetWindowLong(hWnd, GWL_STYLE) & WS_VISIBLE) != 0; }

std::vector<HWND> Handles(const CExtDynDockMarkerWndArray& markers) {
  std::vector<HWND> out;
  for (const auto& p : markers) out.push_back(p->GetSafeHwnd());
  return out;
}

bool AnyFading(const CExtDynDockMarkerWndArray& markers) {
  for (const auto& p : markers)
    if (p->GetAnimationFlags() & CExtDynDockMarkerWnd::kFading) return true;
  return false;
}

// Pumps the thread's messages until the condition holds or 20 s (times the
// machine's speed factor) passed.
template <class F>
bool PumpUntil(F done) {
  const DWORD dwStart = ::GetTickCount(), dwBound = orvo::test::ScaledWaitMs(20000);
  while (!done()) {
    if (::GetTickCount() - dwStart > dwBound) return false;
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

class DockMarkersWinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pmtest::InstallLook(pmtest::kLooks[3]);
    m_pfnLayered = g_PaintManager.m_pfnSetLayeredWindowAttributes;
  }
  void TearDown() override {
    ExtDockMarkers::DestroyAll();
    g_PaintManager.m_pfnSetLayeredWindowAttributes = m_pfnLayered;
    g_PaintManager.SetScreenBitsOverride(0);
  }
  // A cross over the area, made hidden and then shown with a fade where one
  // is allowed.
  CExtDynDockMarkerWndArray& ShowCross() {
    CExtDynDockMarkerWndArray& inner = ExtDockMarkers::Inner();
    EXPECT_TRUE(CurrentPaintManager()->DockMarker_Create(nullptr, ExtPmDockMarker::kCross, kArea, inner));
    EXPECT_EQ(5u, inner.size());
    ExtDockMarkers::Show(inner, true, true);
    return inner;
  }

  FARPROC m_pfnLayered = nullptr;
};

TEST_F(DockMarkersWinTest, FadesOnlyWithDepthAndLayeredWindows) {
  ASSERT_NE(nullptr, m_pfnLayered) << "this system binds SetLayeredWindowAttributes";
  const struct {
    const char* what;
    int nBits;
    bool bLayered;
    bool bFades;
  } cases[] = {
      {"32 bits, layered windows", 32, true, true},
      {"8 bits per pixel", 8, true, false},
      {"no layered windows", 32, false, false},
  };
  for (const auto& c : cases) {
    g_PaintManager.SetScreenBitsOverride(c.nBits);
    g_PaintManager.m_pfnSetLayeredWindowAttributes = c.bLayered ? m_pfnLayered : nullptr;
    CExtDynDockMarkerWndArray& inner = ShowCross();
    ASSERT_FALSE(inner.empty()) << c.what;
    const HWND hWnd = inner[0]->GetSafeHwnd();
    EXPECT_EQ(c.bFades, AnyFading(inner)) << c.what;
    EXPECT_EQ(c.bFades, IsLayered(hWnd)) << c.what;
    if (!c.bFades) {
      EXPECT_TRUE(IsShown(hWnd)) << c.what << ": shown at once";
      EXPECT_EQ(100, inner[0]->GetAlpha()) << c.what;
    }
    EXPECT_TRUE(PumpUntil([&] { return !AnyFading(inner); })) << c.what << ": the fade never ended";
    EXPECT_TRUE(IsShown(hWnd)) << c.what;
    EXPECT_FALSE(IsLayered(hWnd)) << c.what << ": layered after the fade";
    EXPECT_EQ(100, inner[0]->GetAlpha()) << c.what;
    ExtDockMarkers::DestroyAll();
    EXPECT_FALSE(::IsWindow(hWnd)) << c.what;
  }
}

TEST_F(DockMarkersWinTest, AFadingMarkerLivesUntilItsFadeEndsAndGoesBeforeTheOwner) {
  g_PaintManager.SetScreenBitsOverride(32);
  CExtDynDockMarkerWndArray& inner = ShowCross();
  ASSERT_TRUE(PumpUntil([&] { return !AnyFading(inner); }));
  CWnd* pOwner = ExtDockMarkers::Owner(false);
  ASSERT_NE(nullptr, pOwner) << "the markers' hidden owner";
  const HWND hWndOwner = pOwner->GetSafeHwnd();
  EXPECT_EQ(hWndOwner, ::GetWindow(inner[0]->GetSafeHwnd(), GW_OWNER));
  const std::vector<HWND> first = Handles(inner);

  // Destroyed with a fade: the set is empty, the windows fade out and go.
  ExtDockMarkers::Destroy(inner, true);
  EXPECT_TRUE(inner.empty());
  for (HWND h : first) EXPECT_TRUE(::IsWindow(h)) << "a fading marker went at once";
  EXPECT_TRUE(PumpUntil([&] {
    for (HWND h : first)
      if (::IsWindow(h)) return false;
    return true;
  })) << "the faded markers were not destroyed";
  EXPECT_TRUE(::IsWindow(hWndOwner)) << "the owner stays while the drag goes on";

  // A second cross fading out when the drag ends: cut short, the markers
  // destroyed, then the owner.
  CExtDynDockMarkerWndArray& again = ShowCross();
  ASSERT_TRUE(PumpUntil([&] { return !AnyFading(again); }));
  const std::vector<HWND> second = Handles(again);
  ExtDockMarkers::Destroy(again, true);
  ASSERT_TRUE(::IsWindow(second[0]));
  ExtDockMarkers::DestroyAll();
  for (HWND h : second) EXPECT_FALSE(::IsWindow(h));
  EXPECT_FALSE(::IsWindow(hWndOwner));
  EXPECT_EQ(nullptr, ExtDockMarkers::Owner(false));
}

// The marker under a point is the one whose shape holds it, the smallest
// first (an arm of the cross before its large centre), whatever window
// stands above the markers: during a drag that is the dragged bar's
// floating frame, which moves with the pointer.
TEST_F(DockMarkersWinTest, TheMarkerAtAPointIsFoundByItsShapeUnderAWindowAbove) {
  g_PaintManager.SetScreenBitsOverride(8);  // shown at once, no fade
  CExtDynDockMarkerWndArray& inner = ShowCross();
  ASSERT_EQ(5u, inner.size());
  CExtDynDockMarkerWnd* pCentre = nullptr;
  for (const auto& p : inner)
    if (p->GetMarkerType() == ExtPmDockMarker::kCentre) pCentre = p.get();
  ASSERT_NE(nullptr, pCentre) << "the cross has a centre";
  // A window over the whole cross, as the floating frame would be.
  const HWND hAbove = ::CreateWindowExA(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE, kArea.left, kArea.top,
                                        kArea.right - kArea.left, kArea.bottom - kArea.top, NULL, NULL, NULL, NULL);
  ASSERT_NE(HWND(NULL), hAbove);
  ::SetWindowPos(hAbove, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  for (const auto& p : inner) {
    if (p.get() == pCentre) continue;
    RECT rc;
    ::GetWindowRect(p->GetSafeHwnd(), &rc);
    const POINT mid{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    EXPECT_EQ(p.get(), ExtDockMarkers::MarkerAt(mid))
        << "arm of type " << p->GetMarkerType() << " at " << mid.x << "," << mid.y;
    EXPECT_EQ(p.get(), ExtDockMarkers::MarkerAt(mid, p->GetDropKind())) << "arm of type " << p->GetMarkerType();
    EXPECT_EQ(nullptr, ExtDockMarkers::MarkerAt(mid, p->GetDropKind() + 100)) << "no marker of another kind there";
  }
  RECT rcCentre;
  ::GetWindowRect(pCentre->GetSafeHwnd(), &rcCentre);
  EXPECT_EQ(nullptr, ExtDockMarkers::MarkerAt(POINT{rcCentre.left - 5, rcCentre.top - 5})) << "outside every marker";
  ::DestroyWindow(hAbove);
}

// The centre of a cross shows which arm the pointer rests on: each arm's
// hover timer (every 50 ms) sees the pointer come and go and sets or
// clears the centre's hot arm; an arm the pointer left clears it only while
// it is still that arm.
TEST_F(DockMarkersWinTest, TheHoverTimersTellTheCentreWhichArmIsHot) {
  g_PaintManager.SetScreenBitsOverride(8);  // shown at once, no fade
  CExtDynDockMarkerWndArray& inner = ShowCross();
  ASSERT_EQ(5u, inner.size());
  CExtDynDockMarkerWnd* pCentre = nullptr;
  std::vector<CExtDynDockMarkerWnd*> arms;
  for (const auto& p : inner) {
    if (p->GetMarkerType() == ExtPmDockMarker::kCentre) pCentre = p.get();
    else arms.push_back(p.get());
  }
  ASSERT_NE(nullptr, pCentre);
  ASSERT_GE(arms.size(), 2u);
  CExtDynDockMarkerWnd* pFirst = arms[0];
  CExtDynDockMarkerWnd* pSecond = arms[1];
  auto restOn = [](CExtDynDockMarkerWnd* pArm) {
    RECT rc;
    ::GetWindowRect(pArm->GetSafeHwnd(), &rc);
    ::SetCursorPos((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
  };
  auto hotArm = [&] { return pCentre->GetHotArrowWnd(); };

  restOn(pFirst);
  EXPECT_TRUE(PumpUntil([&] { return hotArm() == pFirst->GetSafeHwnd(); }))
      << "the first arm never became the centre's hot arm (" << hotArm() << ")";
  EXPECT_EQ(CExtDynDockMarkerWnd::kHovered, pFirst->GetHoverState());

  // To the second arm: it becomes the hot one; the first, left, does not
  // clear what is no longer its own.
  restOn(pSecond);
  EXPECT_TRUE(PumpUntil([&] {
    return pSecond->GetHoverState() == CExtDynDockMarkerWnd::kHovered &&
           pFirst->GetHoverState() == CExtDynDockMarkerWnd::kNotHovered;
  })) << "the timers did not see the pointer move between the arms";
  EXPECT_EQ(pSecond->GetSafeHwnd(), hotArm());

  // Away from the cross: the second arm clears it.
  ::SetCursorPos(kArea.left + 2, kArea.top + 2);
  EXPECT_TRUE(PumpUntil([&] { return hotArm() == NULL; })) << "the hot arm stayed " << hotArm();
  EXPECT_EQ(CExtDynDockMarkerWnd::kNotHovered, pSecond->GetHoverState());
}

// The bar a drag is under way for, as the drag loop sets it.
class CDraggedBar : public CExtControlBar {
 public:
  static void Set(CExtControlBar* pBar) { SetDraggedBar(pBar); }
};

// The cross over a window that is destroyed while the markers show: each
// marker's hover timer finds the window gone, the cross hides and the
// dragged bar gets a move at the pointer, so that the drag looks again
// where it is (the Ctrl flags with it while Ctrl is down).
TEST_F(DockMarkersWinTest, ACrossWhoseWindowWentHidesAndTheDragLooksAgain) {
  g_PaintManager.SetScreenBitsOverride(8);  // shown at once, no fade
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, "Static", "host", WS_POPUP, 0, 0, 100, 100, NULL, nullptr));
  CDraggedBar bar;
  ASSERT_TRUE(bar.CreateBar("Dragged", &host, 0xE810));
  for (bool bCtrl : {false, true}) {
    SCOPED_TRACE(bCtrl ? "Ctrl down" : "Ctrl up");
    const HWND hTarget = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, kArea.left, kArea.top,
                                           kArea.right - kArea.left, kArea.bottom - kArea.top, NULL, NULL, NULL, NULL);
    ASSERT_NE(HWND(NULL), hTarget);
    // The cross stands over the window, as the drag builds it.
    CExtDynDockMarkerWndArray& inner = ExtDockMarkers::Inner();
    inner.m_hWndDock = hTarget;
    ASSERT_TRUE(CurrentPaintManager()->DockMarker_Create(nullptr, ExtPmDockMarker::kCross, kArea, inner));
    ASSERT_FALSE(inner.empty());
    ExtDockMarkers::Show(inner, true, true);
    for (const auto& p : inner) ASSERT_TRUE(IsShown(p->GetSafeHwnd()));
    CDraggedBar::Set(&bar);
    const POINT ptCursor{kArea.left - 30, kArea.top - 20};
    ::SetCursorPos(ptCursor.x, ptCursor.y);
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = bCtrl ? 0x80 : 0;
    ::SetKeyboardState(keys);
    orvo::test::MessageRecorder recorder({WM_MOUSEMOVE}, bar.m_hWnd);
    ::DestroyWindow(hTarget);
    const bool bMoved = PumpUntil([&] { return !recorder.Records().empty(); });
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    CDraggedBar::Set(nullptr);
    ASSERT_TRUE(bMoved) << "the dragged bar got no move";
    const orvo::test::RecordedMessage& move = recorder.Records().front();
    EXPECT_EQ(orvo::test::RecordedMessage::kPosted, move.kind);
    EXPECT_EQ(bCtrl ? 0x11u : 0u, move.wParam);
    POINT ptClient = ptCursor;
    ::ScreenToClient(bar.m_hWnd, &ptClient);
    EXPECT_EQ(MAKELPARAM(ptClient.x, ptClient.y), move.lParam);
    for (const auto& p : inner) EXPECT_FALSE(IsShown(p->GetSafeHwnd())) << "a marker of the cross still shows";
    ExtDockMarkers::DestroyAll();
  }
  bar.DestroyWindow();
  host.DestroyWindow();
}

}  // namespace
