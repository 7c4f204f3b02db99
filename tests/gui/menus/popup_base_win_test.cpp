// The pop-up base window under Wine: its window life (hidden creation,
// showing without activation, a second DestroyWindow, the object outliving
// its window), the mouse activation answers, and the opening animation
// driven by its own 30 ms timer to the end with the sound that is due then.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "ExtPopupBaseWnd.h"
#include "ExtSoundPlayer.h"
#include "PopupAnimation.h"
#include "message_pump.h"

namespace {

using orvo::test::PumpMessagesUntil;

class SolidPopup : public CExtPopupBaseWnd {
 public:
  explicit SolidPopup(COLORREF clr) : m_clr(clr) {}
  void PaintContent(CDC& dc, bool /*bOffScreen*/) override {
    RECT rc;
    GetClientRect(&rc);
    const HBRUSH hBrush = ::CreateSolidBrush(m_clr);
    ::FillRect(dc.GetSafeHdc(), &rc, hBrush);
    ::DeleteObject(hBrush);
    ++m_nPaints;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    LRESULT lResult = CExtPopupBaseWnd::WindowProc(message, wParam, lParam);
    if (message == WM_TIMER && wParam == kTimerAnimation)
      m_steps.push_back(GetAnimationStep());
    return lResult;
  }
  std::vector<int> m_steps;  // the step after each animation tick
  int m_nPaints = 0;

 private:
  COLORREF m_clr;
};

std::atomic<int> g_nMenuPopupSounds{0};
BOOL WINAPI CountingPlaySound(LPCSTR pszSound, HMODULE, DWORD) {
  if (pszSound != nullptr && std::string(pszSound) == "MenuPopup")
    ++g_nMenuPopupSounds;
  return TRUE;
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
    std::string seen;
    for (int n : popup.m_steps) seen += std::to_string(n) + " ";
    EXPECT_LE(popup.m_steps.size(), 6u) << "steps: " << seen;
    ASSERT_FALSE(popup.m_steps.empty());
    EXPECT_GT(popup.m_steps.back(), 100) << "steps: " << seen;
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

}  // namespace
