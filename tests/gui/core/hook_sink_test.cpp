// Hook chains under Wine: the order in which sinks and the window's own
// procedure see messages, recorded and compared with tables; WM_NCDESTROY;
// sinks that come and go, or destroy the window, during a dispatch; a
// foreign subclass on top; windows of other threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ExtHookSink.h"
#include "test_support.h"


namespace {

// One entry per event, in the form "who:what:wParam", so a test can compare a whole dispatch,
// order included, with a list of strings.
typedef std::vector<std::string> Log;
// Shared by the window procedures and the sinks. Attaching a sink writes to it too, so most tests
// clear it after their setup and just before the message they are about.
Log g_log;

constexpr UINT kMsgA = WM_APP + 1;
constexpr UINT kMsgB = WM_APP + 2;
constexpr UINT kMsgNested = WM_APP + 3;
// DefWindowProcA answers 0 to the WM_APP messages, so a result of 42 shows that the message got as
// far as OwnProc.
constexpr LRESULT kProcAnswer = 42;

std::string Describe(UINT nMessage) {
  switch (nMessage) {
    case kMsgA: return "A";
    case kMsgB: return "B";
    case kMsgNested: return "nested";
    case WM_NCDESTROY: return "ncdestroy";
    default: return std::to_string(nMessage);
  }
}

// Creating and destroying a window sends many system messages. Logging just these four keeps the
// expected lists short and exact.
bool Interesting(UINT nMessage) {
  return nMessage == kMsgA || nMessage == kMsgB || nMessage == kMsgNested || nMessage == WM_NCDESTROY;
}

LRESULT CALLBACK OwnProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (Interesting(nMessage)) {
    g_log.push_back("proc:" + Describe(nMessage) + ":" + std::to_string(wParam));
    // WM_NCDESTROY is logged but still goes on to DefWindowProcA, which releases what the system
    // keeps for the window.
    if (nMessage != WM_NCDESTROY)
      return kProcAnswer;
  }
  return ::DefWindowProcA(hWnd, nMessage, wParam, lParam);
}

// The procedure that ForeignProc replaced. The test that installs ForeignProc must set it, because
// every message is passed on through it.
WNDPROC g_pfnForeignPrev = nullptr;
LRESULT CALLBACK ForeignProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (Interesting(nMessage))
    g_log.push_back("foreign:" + Describe(nMessage));
  return ::CallWindowProcA(g_pfnForeignPrev, hWnd, nMessage, wParam, lParam);
}

const char* WindowClass() {
  // The initializer of the static runs once per process. Registering the same class name a second
  // time would fail.
  static const char* name = [] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = OwnProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "OrvoHookTestWindow";
    ::RegisterClassA(&wc);
    return "OrvoHookTestWindow";
  }();
  return name;
}

// The title has three characters, and the WM_GETTEXTLENGTH test at the end counts on that. Without
// WS_VISIBLE the window is never shown.
HWND MakeWindow() {
  return ::CreateWindowExA(0, WindowClass(), "abc", WS_OVERLAPPEDWINDOW, 0, 0, 100, 80, nullptr,
                           nullptr, ::GetModuleHandleA(nullptr), nullptr);
}

// A sink that records what it sees and does what a test asks of it.
class RecordingSink : public CExtHookSink {
 public:
  explicit RecordingSink(std::string name, bool bTyped = true)
      : CExtHookSink(bTyped), m_name(std::move(name)) {}
  // Sinks on a test's stack log this as well, but after the test's last comparison, and SetUp
  // clears it for the next test. They go before TearDown destroys the window.
  ~RecordingSink() override { g_log.push_back(m_name + ":deleted"); }

  bool m_bAutoDelete = false;
  UINT m_nHandle = 0;            // message answered here with m_lHandled
  LRESULT m_lHandled = 0;
  WPARAM m_wReplace = 0;         // when not 0: wParam given on to the rest
  std::function<void(HWND)> m_onMessage;  // run on kMsgA before answering

  void EatNcDestroy() { m_nHookFlags |= kEatNcDestroy; }
  // A sink that answers true here must come from new, as the hook code deletes it once the window
  // is gone or the sink is detached.
  bool IsAutoDelete() override { return m_bAutoDelete; }
  // WM_NCDESTROY does not show up here in the expected logs: sinks hear of it through
  // OnWindowNcDestroy instead.
  bool HandleHookedMessage(LRESULT& lResult, HWND hWnd, UINT nMessage, WPARAM& wParam,
                           LPARAM& lParam) override {
    if (Interesting(nMessage))
      g_log.push_back(m_name + ":" + Describe(nMessage) + ":" + std::to_string(wParam));
    if (nMessage == kMsgA && m_onMessage) {
      // Runs a copy, because a handler may set m_onMessage to nullptr while it runs. Without the
      // copy that would destroy the running lambda and its captures.
      auto onMessage = m_onMessage;
      onMessage(hWnd);
    }
    // Comes after the logging, so this sink records the old value and the later ones the new: with
    // m_wReplace 9, a logs "a:A:1" and b logs "b:A:9".
    if (m_wReplace != 0 && nMessage == kMsgA)
      wParam = m_wReplace;
    if (nMessage == m_nHandle && m_nHandle != 0) {
      lResult = m_lHandled;
      return true;
    }
    // The base class is what turns WM_COMMAND into a call of HandleCommand, so this must not
    // become a plain "return false".
    return CExtHookSink::HandleHookedMessage(lResult, hWnd, nMessage, wParam, lParam);
  }
  bool HandleCommand(LRESULT& lResult, HWND, UINT nCode, UINT nID, HWND hCtrl) override {
    g_log.push_back(m_name + ":command:" + std::to_string(nCode) + ":" + std::to_string(nID) + ":" +
                    (hCtrl != nullptr ? "ctrl" : "none"));
    lResult = 5;
    return true;
  }
  void OnWindowNcDestroy() override { g_log.push_back(m_name + ":OnWindowNcDestroy"); }
  void OnSinkAttached(HWND) override { g_log.push_back(m_name + ":attached"); }
  void OnSinkDetached(HWND) override { g_log.push_back(m_name + ":detached"); }

 private:
  std::string m_name;
};

std::string Joined(const Log& log) {
  std::string text;
  for (const std::string& e : log)
    text += e + "\n";
  return text;
}

// Compares the whole log, so an extra entry fails as much as a missing one. With no arguments it
// demands an empty log. As a macro it reports the failure at the line of the test.
#define EXPECT_LOG(...)                                                  \
  do {                                                                   \
    const Log expected = {__VA_ARGS__};                                  \
    EXPECT_EQ(expected, g_log) << "expected:\n"                          \
                               << Joined(expected) << "saw:\n" << Joined(g_log); \
  } while (0)

class HookSink : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    m_hWnd = MakeWindow();
    ASSERT_NE(nullptr, m_hWnd);
  }
  void TearDown() override {
    // Several tests destroy the window themselves.
    if (::IsWindow(m_hWnd))
      ::DestroyWindow(m_hWnd);
  }
  HWND m_hWnd = nullptr;
};

TEST_F(HookSink, HeadSinkFirstThenTheOthersInOrderThenTheWindow) {
  RecordingSink a("a"), b("b"), c("c");
  ASSERT_TRUE(a.AttachToWindow(m_hWnd));
  ASSERT_TRUE(b.AttachToWindow(m_hWnd));
  // The third argument puts the sink at the head of the chain, so c sees the message before a and
  // b, though attached last.
  ASSERT_TRUE(c.AttachToWindow(m_hWnd, false, true));
  g_log.clear();
  EXPECT_EQ(kProcAnswer, ::SendMessageA(m_hWnd, kMsgA, 1, 0));
  EXPECT_LOG("c:A:1", "a:A:1", "b:A:1", "proc:A:1");
}

TEST_F(HookSink, DoubleAttachKeepsOneEntry) {
  RecordingSink a("a");
  EXPECT_TRUE(a.AttachToWindow(m_hWnd));
  EXPECT_TRUE(a.AttachToWindow(m_hWnd));
  // Asking for the head position with a sink already in the chain still succeeds, and adds neither
  // an entry nor a second "attached".
  EXPECT_TRUE(a.AttachToWindow(m_hWnd, false, true));
  ::SendMessageA(m_hWnd, kMsgA, 1, 0);
  EXPECT_LOG("a:attached", "a:A:1", "proc:A:1");
}

TEST_F(HookSink, EmptyChainStaysSubclassedAndPassesThrough) {
  RecordingSink a("a");
  ASSERT_TRUE(a.AttachToWindow(m_hWnd));
  // With the second argument true the call removes the sink. The window keeps ExtHookWindowProc
  // even though its chain is now empty.
  ASSERT_TRUE(a.AttachToWindow(m_hWnd, true));
  EXPECT_FALSE(a.IsHookedWindow(m_hWnd));
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(&ExtHookWindowProc), ::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC));
  g_log.clear();
  EXPECT_EQ(kProcAnswer, ::SendMessageA(m_hWnd, kMsgA, 3, 0));
  EXPECT_LOG("proc:A:3");
}

TEST_F(HookSink, RemovingASinkThatIsNotThereReportsTrue) {
  RecordingSink a("a"), b("b");
  ASSERT_TRUE(a.AttachToWindow(m_hWnd));
  EXPECT_TRUE(b.AttachToWindow(m_hWnd, true));
  EXPECT_TRUE(b.AttachToWindow(::GetDesktopWindow(), true));
  EXPECT_LOG("a:attached");
}

TEST_F(HookSink, AHandledMessageStopsThereAndChangedParametersGoOn) {
  RecordingSink a("a"), b("b"), c("c");
  a.m_wReplace = 9;
  b.m_nHandle = kMsgB;
  b.m_lHandled = 7;
  a.AttachToWindow(m_hWnd);
  b.AttachToWindow(m_hWnd);
  c.AttachToWindow(m_hWnd);
  g_log.clear();
  EXPECT_EQ(kProcAnswer, ::SendMessageA(m_hWnd, kMsgA, 1, 0));
  EXPECT_EQ(7, ::SendMessageA(m_hWnd, kMsgB, 2, 0));
  // For kMsgB, b answers 7, so neither c nor the window's procedure sees it. For kMsgA the 9 set
  // by a reaches everyone after it.
  EXPECT_LOG("a:A:1", "b:A:9", "c:A:9", "proc:A:9", "a:B:2", "b:B:2");
}

TEST_F(HookSink, TypedHandlersOnlyWhenEnabled) {
  RecordingSink typed("typed"), plain("plain", false);
  plain.AttachToWindow(m_hWnd);
  typed.AttachToWindow(m_hWnd);
  g_log.clear();
  // The low word of wParam is the control's ID, 1001, and the high word the notification code, 3;
  // the log gives the code first. The plain sink comes first in the chain but logs nothing.
  EXPECT_EQ(5, ::SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(1001, 3), reinterpret_cast<LPARAM>(m_hWnd)));
  EXPECT_LOG("typed:command:3:1001:ctrl");
}

TEST_F(HookSink, NcDestroyReachesEverySinkThenTheWindow) {
  RecordingSink a("a"), b("b");
  a.AttachToWindow(m_hWnd);
  b.AttachToWindow(m_hWnd);
  g_log.clear();
  ::DestroyWindow(m_hWnd);
  EXPECT_LOG("a:OnWindowNcDestroy", "b:OnWindowNcDestroy", "proc:ncdestroy:0");
  EXPECT_FALSE(a.IsHookedWindow(m_hWnd));
}

TEST_F(HookSink, ASinkMayKeepNcDestroyFromTheWindow) {
  RecordingSink a("a"), b("b");
  b.EatNcDestroy();
  a.AttachToWindow(m_hWnd);
  b.AttachToWindow(m_hWnd);
  g_log.clear();
  ::DestroyWindow(m_hWnd);
  // Both sinks are still told; just the window's own procedure goes without the message.
  EXPECT_LOG("a:OnWindowNcDestroy", "b:OnWindowNcDestroy");
}

TEST_F(HookSink, AutoDeleteSinksGoWithTheWindow) {
  auto* a = new RecordingSink("a");
  a->m_bAutoDelete = true;
  a->AttachToWindow(m_hWnd);
  g_log.clear();
  ::DestroyWindow(m_hWnd);
  // The deletion comes last, after the window's procedure has had WM_NCDESTROY. The pointer a must
  // not be used from here on.
  EXPECT_LOG("a:OnWindowNcDestroy", "proc:ncdestroy:0", "a:deleted");
}

TEST_F(HookSink, AForeignSubclassOnTopSurvivesTheDestruction) {
  RecordingSink a("a");
  a.AttachToWindow(m_hWnd);
  // From here the window's procedure is ForeignProc, and ExtHookWindowProc is reached through it,
  // WM_NCDESTROY included.
  g_pfnForeignPrev = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ForeignProc)));
  g_log.clear();
  ::SendMessageA(m_hWnd, kMsgA, 1, 0);
  ::DestroyWindow(m_hWnd);
  EXPECT_LOG("foreign:A", "a:A:1", "proc:A:1", "foreign:ncdestroy", "a:OnWindowNcDestroy",
             "proc:ncdestroy:0");
}

TEST_F(HookSink, SinksAddedOrRemovedDuringADispatchWaitForTheNext) {
  RecordingSink a("a"), c("c");
  auto* b = new RecordingSink("b");
  b->m_bAutoDelete = true;
  a.AttachToWindow(m_hWnd);
  b->AttachToWindow(m_hWnd);
  a.m_onMessage = [&](HWND hWnd) {
    b->AttachToWindow(hWnd, true);
    c.AttachToWindow(hWnd);
    a.m_onMessage = nullptr;
  };
  g_log.clear();
  ::SendMessageA(m_hWnd, kMsgA, 1, 0);
  ::SendMessageA(m_hWnd, kMsgA, 2, 0);
  // b is detached before its turn and so misses message 1, but is deleted only when that dispatch
  // is over. c, attached in the same handler, first sees message 2.
  EXPECT_LOG("a:A:1", "b:detached", "c:attached", "proc:A:1", "b:deleted", "a:A:2", "c:A:2",
             "proc:A:2");
}

TEST_F(HookSink, ASinkThatDestroysTheWindowEndsTheOuterDispatchSafely) {
  RecordingSink a("a");
  auto* b = new RecordingSink("b");
  b->m_bAutoDelete = true;
  a.AttachToWindow(m_hWnd);
  b->AttachToWindow(m_hWnd);
  a.m_onMessage = [](HWND hWnd) { ::DestroyWindow(hWnd); };
  g_log.clear();
  ::SendMessageA(m_hWnd, kMsgA, 1, 0);
  EXPECT_FALSE(::IsWindow(m_hWnd));
  // The destruction runs inside a's handler. Afterwards the outer dispatch gives kMsgA to neither
  // b nor the window: there is no "b:A:1" and no "proc:A:1".
  EXPECT_LOG("a:A:1", "a:OnWindowNcDestroy", "b:OnWindowNcDestroy", "proc:ncdestroy:0", "b:deleted");
}

TEST_F(HookSink, ADestroyedSinkLeavesItsChains) {
  auto* a = new RecordingSink("a");
  RecordingSink b("b");
  a->AttachToWindow(m_hWnd);
  b.AttachToWindow(m_hWnd);
  delete a;
  g_log.clear();
  ::SendMessageA(m_hWnd, kMsgA, 1, 0);
  EXPECT_LOG("b:A:1", "proc:A:1");
}

TEST_F(HookSink, DetachFromAllWindows) {
  HWND hOther = MakeWindow();
  RecordingSink a("a");
  a.AttachToWindow(m_hWnd);
  a.AttachToWindow(hOther);
  a.DetachFromAllWindows();
  EXPECT_FALSE(a.IsHookedWindow(m_hWnd));
  EXPECT_FALSE(a.IsHookedWindow(hOther));
  g_log.clear();
  ::SendMessageA(hOther, kMsgA, 1, 0);
  EXPECT_LOG("proc:A:1");
  ::DestroyWindow(hOther);
}

TEST_F(HookSink, NestedMessagesKeepTheirOwnCurrentMessage) {
  class ReplayingSink : public CExtHookSink {
   public:
    // The nested message is declined here and goes to the window with 77. CallPreviousProc takes
    // no arguments, so the hook code must restore kMsgA and its 5 after the inner dispatch.
    bool HandleHookedMessage(LRESULT& lResult, HWND hWnd, UINT nMessage, WPARAM&, LPARAM&) override {
      if (nMessage != kMsgA)
        return false;
      ::SendMessageA(hWnd, kMsgNested, 77, 0);
      lResult = CallPreviousProc();  // the window's procedure with kMsgA's own values
      return true;
    }
  } sink;
  sink.AttachToWindow(m_hWnd);
  g_log.clear();
  EXPECT_EQ(kProcAnswer, ::SendMessageA(m_hWnd, kMsgA, 5, 0));
  EXPECT_LOG("proc:nested:77", "proc:A:5");
}

TEST_F(HookSink, RefusedWindows) {
  RecordingSink a("a");
  EXPECT_FALSE(a.AttachToWindow(nullptr));
  EXPECT_FALSE(a.AttachToWindow(reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7654))));

  // A window of another thread.
  HANDLE hMade = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // Manual-reset, so once set it stays set and the owner's wait cannot miss it.
  HANDLE hDone = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HWND hForeign = nullptr;
  // A window belongs to the thread that creates it, and only that thread can destroy it, so the
  // owner does both.
  std::thread owner([&] {
    hForeign = MakeWindow();
    ::SetEvent(hMade);
    // Serve our messages until the test is done with the window.
    while (::MsgWaitForMultipleObjects(1, &hDone, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
      MSG msg;
      // Empties the queue, since the wait above wakes only for input that has arrived since the
      // queue was last looked at.
      while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    }
    ::DestroyWindow(hForeign);
  });
  ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(hMade, orvo::test::ScaledWaitMs(30000)));
  EXPECT_FALSE(a.AttachToWindow(hForeign));
  EXPECT_NE(reinterpret_cast<LONG_PTR>(&ExtHookWindowProc), ::GetWindowLongPtrA(hForeign, GWLP_WNDPROC));
  // A refused attach must not call OnSinkAttached either.
  EXPECT_LOG();
  ::SetEvent(hDone);
  // The thread waits on hDone, so it has to end before the handles are closed.
  owner.join();
  ::CloseHandle(hMade);
  ::CloseHandle(hDone);
  g_log.clear();  // the owner thread's window logged its own end
}

TEST_F(HookSink, AWindowWithoutChainGetsTheDefaultAnswer) {
  // Reached when a foreign subclass outlives our chain.
  EXPECT_EQ(3, ExtHookWindowProc(m_hWnd, WM_GETTEXTLENGTH, 0, 0));
}

// What the hook code makes for a window, its chain record, goes with the
// window, and so does every auto-delete sink, also one that a handler
// detached during the window's last dispatch.
TEST_F(HookSink, HookedWindowsComeAndGoWithoutLeftovers) {
  // The counts below are taken relative to this one, so chains that already exist do not matter.
  const std::size_t nBefore = ExtHookChainsAlive();
  int nDeleted = 0;
  for (int i = 0; i < 100; ++i) {
    HWND hWnd = MakeWindow();
    RecordingSink a("a"), b("b");
    auto* c = new RecordingSink("c");
    c->m_bAutoDelete = true;
    auto* d = new RecordingSink("d");
    d->m_bAutoDelete = true;
    a.AttachToWindow(hWnd);
    b.AttachToWindow(hWnd, false, true);
    c->AttachToWindow(hWnd);
    d->AttachToWindow(hWnd);
    EXPECT_EQ(nBefore + 1, ExtHookChainsAlive()) << "one chain for the window, whatever its sinks";
    // On every other round a handler lets d go and destroys the window.
    if (i % 2 == 1)
      a.m_onMessage = [d](HWND hWndHooked) {
        // d leaves the chain before the window dies, so its deletion depends on the dispatch that
        // is still running, not on WM_NCDESTROY.
        d->AttachToWindow(hWndHooked, true);
        ::DestroyWindow(hWndHooked);
      };
    ::SendMessageA(hWnd, kMsgA, i, 0);
    ::DestroyWindow(hWnd);
    EXPECT_FALSE(a.IsHookedWindow(hWnd));
    EXPECT_EQ(nBefore, ExtHookChainsAlive()) << "round " << i;
    // The destructors of a and b run after the log is cleared, so their entries land in the next
    // round's log; counting by name leaves them out.
    nDeleted += static_cast<int>(std::count(g_log.begin(), g_log.end(), "c:deleted")) +
                static_cast<int>(std::count(g_log.begin(), g_log.end(), "d:deleted"));
    g_log.clear();
  }
  // 100 rounds with two auto-delete sinks, c and d, in each.
  EXPECT_EQ(200, nDeleted) << "auto-delete sinks deleted";
}

}  // namespace
