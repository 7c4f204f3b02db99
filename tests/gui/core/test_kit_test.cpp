// The GUI test kit itself: the window tree of a small window, the message
// recorder's table, the message sender driving this program from another
// process, and the GDI object count refusing an object deleted while
// selected.
#include <gtest/gtest.h>

#include <string>

#include "gdi_object_count.h"
#include "message_recorder.h"
#include "test_support.h"
#include "window_tree.h"

using orvo::test::FindInTree;
using orvo::test::FormatWindowTree;
using orvo::test::MessageRecorder;
using orvo::test::ReadWindowTree;

namespace {

constexpr UINT kPing = WM_APP + 5;
// Written by KitProc and read by the test that drives the window from another process, as proof
// that the message arrived with its argument.
LRESULT g_lastPing = 0;

// Answers a ping with twice its wParam, so a recorded result can be told from the argument: 3
// gives 6.
LRESULT CALLBACK KitProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == kPing) {
    g_lastPing = static_cast<LRESULT>(wParam);
    return static_cast<LRESULT>(wParam) * 2;
  }
  return ::DefWindowProcA(hWnd, nMessage, wParam, lParam);
}

// Builds a hidden frame with a visible button (id 1) and an edit field without WS_VISIBLE (id 7).
// For a child window the menu argument carries the id. Registering the class again in a later test
// fails harmlessly, since the first registration stays valid. The caller destroys the frame, and
// its children go with it.
HWND MakeFrame() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = KitProc;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  wc.lpszClassName = "OrvoKitFrame";
  ::RegisterClassA(&wc);
  HWND hFrame = ::CreateWindowExA(0, "OrvoKitFrame", "Kit frame", WS_OVERLAPPEDWINDOW, 10, 10, 300,
                                  200, nullptr, nullptr, wc.hInstance, nullptr);
  ::CreateWindowExA(0, "Button", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80, 24, hFrame,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(1)), wc.hInstance, nullptr);
  ::CreateWindowExA(0, "Edit", "text", WS_CHILD | WS_BORDER, 10, 40, 80, 24, hFrame,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(7)), wc.hInstance, nullptr);
  return hFrame;
}

TEST(TestKit, WindowTreeListsChildrenWithTheirFacts) {
  HWND hFrame = MakeFrame();
  const auto tree = ReadWindowTree(hFrame);
  const std::string text = FormatWindowTree(tree);
  // The frame itself is the first entry, followed by its two children.
  ASSERT_EQ(3u, tree.size()) << text;
  EXPECT_EQ("OrvoKitFrame", tree[0].className);
  EXPECT_EQ("Kit frame", tree[0].text);
  EXPECT_FALSE(tree[0].visible);
  const auto* ok = FindInTree(tree, "Button", "OK");
  ASSERT_NE(nullptr, ok) << text;
  EXPECT_EQ(1, ok->depth);
  EXPECT_EQ(1, ok->id);
  EXPECT_EQ(80, ok->rect.right - ok->rect.left);
  const auto* edit = FindInTree(tree, "Edit", "");
  ASSERT_NE(nullptr, edit) << text;
  EXPECT_EQ(7, edit->id);
  EXPECT_NE(std::string::npos, text.find("\"Button\" \"OK\"")) << text;
  EXPECT_NE(std::string::npos, text.find(" id=7 ")) << text;
  ::DestroyWindow(hFrame);
}

TEST(TestKit, RecorderTablesSentAndPostedMessages) {
  HWND hFrame = MakeFrame();
  // The recorder is attached after the window is created and keeps just the two listed messages,
  // so creation traffic stays out of the table.
  MessageRecorder rec({kPing, WM_CLOSE}, hFrame);
  ::SendMessageA(hFrame, kPing, 3, 0);
  ::PostMessageA(hFrame, kPing, 4, 0);
  MSG msg;
  // A posted message reaches the window procedure only when it is taken from the queue and
  // dispatched. The filter removes pings alone.
  while (::PeekMessageA(&msg, hFrame, kPing, kPing, PM_REMOVE))
    ::DispatchMessageA(&msg);
  ::SendMessageA(hFrame, WM_CLOSE, 0, 0);
  EXPECT_EQ(MessageRecorder::Sequence({"sent WM_APP+5 0x3", "posted WM_APP+5 0x4", "sent WM_CLOSE"}),
            rec.Lines())
      << rec.Table();
  // With true the table also shows results, right after each sent message: ping 3 returns 6. The
  // posted ping has no result line, because nobody waits for its answer.
  EXPECT_EQ(MessageRecorder::Sequence({"sent WM_APP+5 0x3", "returned WM_APP+5 0x3 = 6",
                                       "posted WM_APP+5 0x4", "sent WM_CLOSE", "returned WM_CLOSE = 0"}),
            rec.Lines(true))
      << rec.Table();
  // DefWindowProc answers WM_CLOSE by destroying the window, so the handle is normally gone by
  // now.
  if (::IsWindow(hFrame))
    ::DestroyWindow(hFrame);
}

// The sender is another process: this thread serves the message while
// waiting for it to end.
TEST(TestKit, SenderDrivesAWindowOfAnotherProcess) {
  HWND hFrame = MakeFrame();
  char exe[MAX_PATH] = "";
  ::GetModuleFileNameA(nullptr, exe, sizeof exe);
  std::string path = exe;
  // tests/gui/core/<test>.exe -> tests/support/orvo-winmsg.exe
  path = path.substr(0, path.rfind('\\'));
  // Together the three cuts remove the file name, then core, then gui, which leaves the tests
  // directory.
  path = path.substr(0, path.rfind('\\'));
  path = path.substr(0, path.rfind('\\')) + "\\support\\orvo-winmsg.exe";
  char handle[32];
  std::snprintf(handle, sizeof handle, "0x%llX",
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(hFrame)));
  // The quotes keep a path with spaces together as one argument. The message, its wParam 21 and
  // lParam 0 follow the window handle.
  std::string command = "\"" + path + "\" " + handle + " WM_APP+5 21 0";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  ASSERT_TRUE(::CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
      << command;
  const DWORD deadline = ::GetTickCount() + orvo::test::ScaledWaitMs(60000);
  DWORD wait;
  // Waiting on the process alone would block both sides: the sender waits for this thread to
  // answer, and this thread for the sender to end. The wait therefore also wakes for messages, and
  // at least once a second to check the deadline. The signed difference keeps that check right
  // when the tick count wraps around.
  while ((wait = ::MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 1000, QS_ALLINPUT)) != WAIT_OBJECT_0 &&
         static_cast<LONG>(deadline - ::GetTickCount()) > 0) {
    MSG msg;
    // PeekMessageA also delivers messages sent from other threads to the window procedure, even
    // when it returns nothing to dispatch.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
      ::DispatchMessageA(&msg);
  }
  if (wait != WAIT_OBJECT_0)
    ::TerminateProcess(pi.hProcess, 1);
  // Starts at a value other than 0, so a failed query cannot pass for a successful exit.
  DWORD code = 99;
  ::GetExitCodeProcess(pi.hProcess, &code);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), wait);
  EXPECT_EQ(0u, code);
  // The recorder test leaves 4 here at most, so 21 must have come from the other process.
  EXPECT_EQ(21, g_lastPing);
  ::DestroyWindow(hFrame);
}

// A pen deleted while a DC still holds it is refused, as Windows refuses
// it: it stays counted and the refusal shows in the snapshot; deleted
// after the DC let it go, it is freed.
TEST(TestKit, TheObjectCountRefusesAnObjectDeletedWhileSelected) {
  ASSERT_TRUE(orvo::test::GdiObjectCount::Install());
  HDC hDC = ::CreateCompatibleDC(nullptr);
  ASSERT_NE(HDC(nullptr), hDC);
  // Taken after the DC is created, so the differences below come from the pen alone.
  const orvo::test::GdiObjectCount::Snapshot before = orvo::test::GdiObjectCount::Take();
  HPEN hPen = ::CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  HGDIOBJ hOld = ::SelectObject(hDC, hPen);
  EXPECT_FALSE(::DeleteObject(hPen));
  // Describe compares the current counts with the snapshot, so it must run while the pen is still
  // selected and alive.
  const std::string strRefused = orvo::test::GdiObjectCount::Describe(before);
  EXPECT_EQ("deleted-while-selected: 0 -> 1\npen: 0 -> 1\n", strRefused);
  ::SelectObject(hDC, hOld);
  EXPECT_TRUE(::DeleteObject(hPen));
  const orvo::test::GdiObjectCount::Snapshot after = orvo::test::GdiObjectCount::Take();
  // A kind with no live objects has no entry in the map, hence the count of 0.
  EXPECT_EQ(0, after.live.count("pen")) << orvo::test::GdiObjectCount::Describe(before);
  // The refusal stays on record after the pen is freed, so a later snapshot still shows the
  // mistake.
  EXPECT_EQ(1, after.live.at("deleted-while-selected"));
  ::DeleteDC(hDC);
}

}  // namespace
