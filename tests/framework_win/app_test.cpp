// The application object under Wine: the profile in the registry and in an
// INI file, the message loop with its idle calls, the main window seen from
// a worker thread; frames finding their bars and routing commands to the
// application; the file dialog's multiple selection and its Save As run as
// a user runs it.
#include "afxcmn.h"
#include "afxdlgs.h"
#include "afxadv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "dialog_driver.h"
#include "test_support.h"
#include "win_test_util.h"

namespace {

class CAppUnderTest : public CWinApp {
 public:
  CAppUnderTest() : CWinApp("FrameworkAppTest") {}
  std::vector<LONG> m_idleCounts;
  std::function<void(LONG)> m_onIdle;  // the test's step at each idle call
  int m_nAppCommands = 0;
  BOOL OnIdle(LONG lCount) override {
    m_idleCounts.push_back(lCount);
    if (m_onIdle) m_onIdle(lCount);
    return CWinApp::OnIdle(lCount);
  }
  afx_msg void OnAppCommand() { ++m_nAppCommands; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CAppUnderTest, CWinApp)
  ON_COMMAND(0x8400, CAppUnderTest::OnAppCommand)
END_MESSAGE_MAP()

CAppUnderTest theApp;

TEST(Application, ProfileInTheRegistryUnderCompanyAndApplication) {
  theApp.SetRegistryKey("Orvo Framework Tests");
  EXPECT_STREQ(theApp.m_pszProfileName, "FrameworkAppTest");
  ASSERT_TRUE(theApp.WriteProfileInt("Window", "Width", 640));
  ASSERT_TRUE(theApp.WriteProfileString("Window", "Title", "Main"));
  BYTE data[] = {1, 2, 0, 255};
  ASSERT_TRUE(theApp.WriteProfileBinary("Window", "Blob", data, sizeof data));

  EXPECT_EQ(theApp.GetProfileInt("Window", "Width", 1), 640u);
  EXPECT_EQ(theApp.GetProfileInt("Window", "Missing", 17), 17u);
  EXPECT_EQ(theApp.GetProfileString("Window", "Title"), "Main");
  EXPECT_EQ(theApp.GetProfileString("Window", "Missing", "dflt"), "dflt");
  LPBYTE pData = nullptr;
  UINT nBytes = 0;
  ASSERT_TRUE(theApp.GetProfileBinary("Window", "Blob", &pData, &nBytes));
  ASSERT_EQ(nBytes, sizeof data);
  EXPECT_EQ(memcmp(pData, data, sizeof data), 0);
  delete[] pData;

  // Where it went: HKCU\Software\<company>\<application>\<section>.
  HKEY hKey = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Orvo Framework Tests\\FrameworkAppTest\\Window", 0,
                          KEY_READ, &hKey),
            ERROR_SUCCESS);
  DWORD value = 0, size = sizeof value, type = 0;
  EXPECT_EQ(RegQueryValueExA(hKey, "Width", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(value, 640u);
  RegCloseKey(hKey);

  // A null value removes the entry, a null entry the section.
  EXPECT_TRUE(theApp.WriteProfileString("Window", "Title", nullptr));
  EXPECT_EQ(theApp.GetProfileString("Window", "Title", "gone"), "gone");
  EXPECT_TRUE(theApp.WriteProfileString("Window", nullptr, nullptr));
  EXPECT_EQ(theApp.GetProfileInt("Window", "Width", 3), 3u);
}

TEST(Application, ProfileInAnIniFileWithoutARegistryKey) {
  CAppUnderTest* pApp = &theApp;
  LPCTSTR savedKey = pApp->m_pszRegistryKey;
  LPCTSTR savedProfile = pApp->m_pszProfileName;
  char dir[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, dir);
  CString ini = CString(dir) + "\\framework_app_test.ini";
  DeleteFileA(ini);
  pApp->m_pszRegistryKey = nullptr;
  pApp->m_pszProfileName = _strdup(ini);
  BYTE data[] = {0x00, 0x1F, 0xA5};
  EXPECT_TRUE(pApp->WriteProfileInt("S", "N", -5));
  EXPECT_TRUE(pApp->WriteProfileBinary("S", "B", data, sizeof data));
  EXPECT_EQ(static_cast<int>(pApp->GetProfileInt("S", "N", 0)), -5);
  // Bytes as letters, low nibble first, as MFC programs store them.
  char raw[32] = "";
  GetPrivateProfileStringA("S", "B", "", raw, sizeof raw, ini);
  EXPECT_STREQ(raw, "AAPBFK");
  LPBYTE pData = nullptr;
  UINT nBytes = 0;
  ASSERT_TRUE(pApp->GetProfileBinary("S", "B", &pData, &nBytes));
  EXPECT_EQ(nBytes, 3u);
  EXPECT_EQ(pData[2], 0xA5);
  delete[] pData;
  free(const_cast<LPTSTR>(pApp->m_pszProfileName));
  pApp->m_pszRegistryKey = savedKey;
  pApp->m_pszProfileName = savedProfile;
}

TEST(Application, RunCallsIdleWithRisingCountsAndEndsOnQuit) {
  theApp.m_idleCounts.clear();
  // Idle runs until it has nothing more to do (count 1), then the loop
  // waits; a message starts idle again from 0. The messages are posted from
  // the idle calls themselves, so no clock decides the order.
  const DWORD thread = GetCurrentThreadId();
  int endsOfIdle = 0;
  theApp.m_onIdle = [&](LONG lCount) {
    if (lCount != 1) return;
    if (++endsOfIdle == 1) {
      PostThreadMessageA(thread, WM_APP + 7, 0, 0);
    } else {
      PostQuitMessage(42);
    }
  };
  // A loop that never idles again would wait for ever: a guard ends it.
  std::mutex guardLock;  // guards released
  std::condition_variable guardWake;
  bool released = false;
  std::thread guard([&] {
    std::unique_lock<std::mutex> lock(guardLock);
    if (!guardWake.wait_for(lock, std::chrono::milliseconds(orvo::test::ScaledWaitMs(20000)),
                            [&] { return released; })) {
      PostThreadMessageA(thread, WM_QUIT, 43, 0);
    }
  });
  const int code = theApp.Run();
  {
    std::lock_guard<std::mutex> lock(guardLock);
    released = true;
  }
  guardWake.notify_one();
  guard.join();
  theApp.m_onIdle = nullptr;
  EXPECT_EQ(code, 42) << "ExitInstance answers the quit code (43: the guard ended a loop that waited)";
  std::string seen;
  for (LONG n : theApp.m_idleCounts) seen += std::to_string(n) + " ";
  EXPECT_EQ(seen, "0 1 0 1 ") << "idle counts in the order they came";
}

TEST(Application, IdleFilterIgnoresRepeatedMouseMovesAndPaint) {
  MSG move = {};
  move.message = WM_MOUSEMOVE;
  move.pt = {10, 20};
  EXPECT_TRUE(theApp.IsIdleMessage(&move));
  EXPECT_FALSE(theApp.IsIdleMessage(&move));  // same place again
  move.pt.x = 11;
  EXPECT_TRUE(theApp.IsIdleMessage(&move));
  MSG paint = {};
  paint.message = WM_PAINT;
  EXPECT_FALSE(theApp.IsIdleMessage(&paint));
  paint.message = 0x0118;  // caret blink
  EXPECT_FALSE(theApp.IsIdleMessage(&paint));
  paint.message = WM_KEYDOWN;
  EXPECT_TRUE(theApp.IsIdleMessage(&paint));
}

TEST(Application, IsTheMainThreadsCommandTargetThread) {
  EXPECT_EQ(AfxGetThread(), &theApp);
  EXPECT_TRUE(theApp.IsKindOf(RUNTIME_CLASS(CWinThread)));
  EXPECT_TRUE(theApp.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
  EXPECT_FALSE(theApp.m_bAutoDelete);
  EXPECT_EQ(theApp.m_nThreadID, GetCurrentThreadId());
  // A worker sees its own thread object; the application stays the same.
  struct Seen {
    CWinThread* thread = nullptr;
    CWinApp* app = nullptr;
  } seen;
  CWinThread* pWorker = AfxBeginThread(
      [](LPVOID p) -> UINT {
        static_cast<Seen*>(p)->thread = AfxGetThread();
        static_cast<Seen*>(p)->app = AfxGetApp();
        return 0;
      },
      &seen, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(pWorker, nullptr);
  pWorker->m_bAutoDelete = FALSE;
  pWorker->ResumeThread();
  ASSERT_EQ(WaitForSingleObject(pWorker->m_hThread, orvo::test::ScaledWaitMs(10000)), WAIT_OBJECT_0);
  EXPECT_EQ(seen.thread, pWorker);
  EXPECT_EQ(seen.app, &theApp);
  EXPECT_TRUE(pWorker->IsKindOf(RUNTIME_CLASS(CCmdTarget)));
  delete pWorker;
}

// Counts what the pump hands it: pre-translation and dispatch.
class CPumpedWnd : public CWnd {
 public:
  int m_nPreTranslated = 0;
  int m_nDispatched = 0;
  int m_nIdleUpdates = 0;
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message == WM_USER + 5) ++m_nPreTranslated;
    return CWnd::PreTranslateMessage(pMsg);
  }
  afx_msg LRESULT OnUser5(WPARAM, LPARAM) {
    ++m_nDispatched;
    return 0;
  }
  afx_msg LRESULT OnIdleUpdate(WPARAM wParam, LPARAM) {
    if (wParam == TRUE) ++m_nIdleUpdates;
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPumpedWnd, CWnd)
  ON_MESSAGE(WM_USER + 5, CPumpedWnd::OnUser5)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, CPumpedWnd::OnIdleUpdate)
END_MESSAGE_MAP()

TEST(Application, PumpMessageHandlesOneMessageAndAnswersFalseOnQuit) {
  CPumpedWnd main;
  ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  theApp.m_pMainWnd = &main;
  main.PostMessage(WM_USER + 5);
  main.PostMessage(WM_USER + 5);
  EXPECT_TRUE(AfxGetThread()->PumpMessage());
  EXPECT_EQ(main.m_nPreTranslated, 1);
  EXPECT_EQ(main.m_nDispatched, 1);
  EXPECT_EQ(theApp.m_msgCur.message, static_cast<UINT>(WM_USER + 5));
  EXPECT_TRUE(AfxPumpMessage());
  EXPECT_EQ(main.m_nDispatched, 2);
  PostQuitMessage(7);
  EXPECT_FALSE(theApp.PumpMessage());
  EXPECT_EQ(theApp.ExitInstance(), 7);
  theApp.m_pMainWnd = nullptr;
  main.DestroyWindow();
  orvo::test::TakeQuit();
}

TEST(Application, IdleUpdateReachesTheVisibleMainWindowAndItsDescendants) {
  CPumpedWnd main;
  ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr));
  CPumpedWnd child, grandChild;
  ASSERT_TRUE(child.Create(nullptr, "child", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &main, 1));
  ASSERT_TRUE(grandChild.Create(nullptr, "grand", WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5), &child, 2));
  theApp.m_pMainWnd = &main;
  EXPECT_TRUE(theApp.OnIdle(0));  // hidden: nothing updated
  EXPECT_EQ(main.m_nIdleUpdates + child.m_nIdleUpdates + grandChild.m_nIdleUpdates, 0);
  main.ShowWindow(SW_SHOWNA);
  EXPECT_TRUE(theApp.OnIdle(0));
  EXPECT_EQ(main.m_nIdleUpdates, 1);
  EXPECT_EQ(child.m_nIdleUpdates, 1);
  EXPECT_EQ(grandChild.m_nIdleUpdates, 1);
  EXPECT_FALSE(theApp.OnIdle(1));  // the clean-up is the last step
  EXPECT_EQ(main.m_nIdleUpdates, 1);
  theApp.m_pMainWnd = nullptr;
  main.DestroyWindow();
  orvo::test::TakeQuit();
}

TEST(Application, WorkerThreadsSeeTheMainWindow) {
  CWnd main;
  ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  theApp.m_pMainWnd = &main;
  CWnd* seen = nullptr;
  std::thread worker([&] { seen = AfxGetMainWnd(); });
  worker.join();
  EXPECT_EQ(seen, &main);
  theApp.m_pMainWnd = nullptr;
  main.DestroyWindow();
  orvo::test::TakeQuit();
}

class CTestFrame : public CFrameWnd {
 public:
  int m_nOwnCommands = 0;
  afx_msg void OnOwnCommand() { ++m_nOwnCommands; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
  ON_COMMAND(0x8401, CTestFrame::OnOwnCommand)
END_MESSAGE_MAP()

TEST(Frame, ChildrenFindTheFrameAndCommandsReachTheApplication) {
  CTestFrame* pFrame = new CTestFrame;  // frames delete themselves
  ASSERT_TRUE(pFrame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
  CWnd pane;
  ASSERT_TRUE(pane.Create(nullptr, "pane", WS_VISIBLE, CRect(0, 0, 10, 10), pFrame, AFX_IDW_PANE_FIRST));
  CWnd bar;
  ASSERT_TRUE(bar.Create(nullptr, "bar", WS_VISIBLE, CRect(0, 0, 10, 10), pFrame, AFX_IDW_STATUS_BAR));
  CWnd inner;
  ASSERT_TRUE(inner.Create(nullptr, "inner", WS_VISIBLE, CRect(0, 0, 5, 5), &pane, 1));
  EXPECT_EQ(inner.GetParentFrame(), pFrame);
  EXPECT_EQ(inner.GetTopLevelFrame(), pFrame);
  EXPECT_EQ(pFrame->GetParentFrame(), nullptr);
  EXPECT_EQ(pFrame->GetControlBar(AFX_IDW_STATUS_BAR), nullptr);  // not registered as a bar
  pFrame->m_listControlBars.AddTail(&bar);
  EXPECT_EQ(reinterpret_cast<CWnd*>(pFrame->GetControlBar(AFX_IDW_STATUS_BAR)), &bar);
  pFrame->m_listControlBars.RemoveAll();

  // The left-over pane gets the client area.
  pFrame->RecalcLayout();
  CRect rcPane, rcClient;
  pane.GetWindowRect(&rcPane);
  pFrame->ScreenToClient(&rcPane);
  pFrame->GetClientRect(&rcClient);
  EXPECT_EQ(rcPane, rcClient);

  theApp.m_nAppCommands = 0;
  pFrame->SendMessage(WM_COMMAND, 0x8401);
  pFrame->SendMessage(WM_COMMAND, 0x8400);
  EXPECT_EQ(pFrame->m_nOwnCommands, 1);
  EXPECT_EQ(theApp.m_nAppCommands, 1);
  pFrame->DestroyWindow();  // deletes the frame
  EXPECT_EQ(CWnd::FromHandlePermanent(pane.m_hWnd), nullptr);
  EXPECT_EQ(pane.m_hWnd, nullptr);
}

TEST(FileDialog, MultipleSelectionYieldsEveryPath) {
  struct Case {
    const char* name;
    DWORD flags;
    std::string buffer;  // as the common dialog leaves it
    WORD nFileOffset;    // as the common dialog sets it (0: not set)
    std::vector<std::string> paths;
    std::string pathName;
  };
  const Case cases[] = {
      {"single file", OFN_ALLOWMULTISELECT, std::string("C:\\dir\\one.txt\0\0", 17), 0, {"C:\\dir\\one.txt"},
       "C:\\dir\\one.txt"},
      {"three files", OFN_ALLOWMULTISELECT, std::string("C:\\dir\0a.txt\0b.txt\0c\0\0", 23), 7,
       {"C:\\dir\\a.txt", "C:\\dir\\b.txt", "C:\\dir\\c"}, "C:\\dir\\a.txt"},
      {"root folder", OFN_ALLOWMULTISELECT, std::string("C:\\\0a\0b\0\0", 10), 4, {"C:\\a", "C:\\b"}, "C:\\a"},
      {"no multiple selection", 0, std::string("C:\\x.bin\0", 9), 3, {"C:\\x.bin"}, "C:\\x.bin"},
      // One NUL after a single path, then the tail of a longer initial name.
      {"single file over a longer initial name", OFN_ALLOWMULTISELECT,
       std::string("C:\\a.txt\0name.txt\0\0", 20), 3, {"C:\\a.txt"}, "C:\\a.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFileDialog dlg(TRUE, nullptr, nullptr, c.flags);
    memcpy(dlg.m_ofn.lpstrFile, c.buffer.data(), c.buffer.size());
    dlg.m_ofn.Flags = (dlg.m_ofn.Flags & ~OFN_ALLOWMULTISELECT) | c.flags;
    dlg.m_ofn.nFileOffset = c.nFileOffset;
    std::vector<std::string> paths;
    for (POSITION pos = dlg.GetStartPosition(); pos != nullptr;) paths.push_back(std::string(dlg.GetNextPathName(pos)));
    EXPECT_EQ(paths, c.paths);
    EXPECT_EQ(std::string(dlg.GetPathName()), c.pathName);
  }
}

// The filter as the system reads it: up to the first pair of NULs.
std::string FilterOf(const CFileDialog& dlg) {
  if (dlg.m_ofn.lpstrFilter == nullptr) return "(none)";
  const char* p = dlg.m_ofn.lpstrFilter;
  std::string out;
  while (!(p[0] == 0 && p[1] == 0)) out += *p != 0 ? *p++ : (++p, '|');
  return out + "||";
}

TEST(FileDialog, FilterAndStructure) {
  struct Case {
    const char* filter;
    std::string seen;
  };
  const Case cases[] = {
      {"Text (*.txt)|*.txt|All (*.*)|*.*||", "Text (*.txt)|*.txt|All (*.*)|*.*||"},
      {"Text|*.txt|", "Text|*.txt||"},  // one "|" short
      {"Text|*.txt", "Text|*.txt||"},   // no final "||": still two NULs
      {"", "(none)"},
      {nullptr, "(none)"},
  };
  for (const Case& c : cases) {
    CFileDialog dlg(FALSE, "txt", "name", OFN_HIDEREADONLY, c.filter);
    EXPECT_EQ(FilterOf(dlg), c.seen) << (c.filter ? c.filter : "null");
  }
  struct Size {
    DWORD dwSize;
    DWORD want;
  };
  const Size sizes[] = {{0, sizeof(OPENFILENAME)},
                        {OPENFILENAME_SIZE_VERSION_400, OPENFILENAME_SIZE_VERSION_400},
                        {4, sizeof(OPENFILENAME)},
                        {sizeof(OPENFILENAME) + 64, sizeof(OPENFILENAME)}};
  for (const Size& s : sizes) {
    CFileDialog dlg(TRUE, nullptr, nullptr, 0, nullptr, nullptr, s.dwSize);
    EXPECT_EQ(dlg.m_ofn.lStructSize, s.want) << s.dwSize;
  }
  // The initial name and the buffer: NUL-ended whatever the sizes.
  CFileDialog dlg(FALSE, nullptr, "a-long-initial-name.bin");
  EXPECT_STREQ(dlg.m_ofn.lpstrFile, "a-long-initial-name.bin");
  dlg.SetFileBufferSize(8);
  EXPECT_EQ(dlg.m_ofn.nMaxFile, 8u);
  EXPECT_STREQ(dlg.m_ofn.lpstrFile, "a-long");  // and two NULs
  dlg.SetFileBufferSize(0);
  EXPECT_EQ(dlg.m_ofn.nMaxFile, 2u);
  EXPECT_EQ(dlg.m_ofn.lpstrFile[1], 0);
}

// Save As run as a user runs it: a name typed into the box and Save
// pressed. The common dialog itself takes the name and, for a file that
// exists, asks before replacing it; the dialog object must pass its OK on
// to it rather than end the dialog with the name it proposed.
TEST(FileDialog, SaveAsTakesTheTypedNameAndAsksBeforeReplacing) {
  char temp[MAX_PATH] = "";
  ASSERT_NE(0u, ::GetTempPathA(sizeof temp, temp));
  std::string folder = std::string(temp) + "orvo5-savedlg-" + std::to_string(::GetCurrentProcessId());
  ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS);
  std::string target = folder + "\\chosen.bin";
  HANDLE existing = ::CreateFileA(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, existing);
  ::CloseHandle(existing);

  std::string seen;  // what the driver saw, for the failure message
  bool asked = false;
  std::thread driver([&] {
    using namespace orvo::test;
    const DWORD budget = ScaledWaitMs(60000);
    const DWORD began = ::GetTickCount();
    bool chosen = false;
    while (::GetTickCount() - began < budget) {
      std::vector<WindowInfo> windows = ReadAllWindows(::GetCurrentProcessId());
      seen = FormatWindowTree(windows);
      bool dialogShown = false;
      for (const WindowInfo& w : windows) {
        dialogShown = dialogShown || (w.depth == 0 && w.visible && w.className == "#32770");
        if (!chosen && IsFileDialog(w)) {
          chosen = ChooseFileName(w.hwnd, target);
        } else if (chosen && w.depth == 0 && w.visible && w.className == "#32770" && !IsFileDialog(w) &&
                   ::GetDlgItem(w.hwnd, IDYES) != nullptr) {
          asked = true;
          PressDialogButton(w.hwnd, IDYES);
          return;
        }
      }
      // The dialog ended without asking: nothing more to answer.
      if (chosen && !dialogShown) return;
      ::Sleep(50);
    }
    // Out of time: the dialogs still open are cancelled, so that DoModal
    // returns and the test fails with what it saw instead of waiting for
    // its watchdog.
    for (const WindowInfo& w : ReadAllWindows(::GetCurrentProcessId()))
      if (w.depth == 0 && w.className == "#32770") PressDialogButton(w.hwnd, IDCANCEL);
  });
  CFileDialog dlg(FALSE, nullptr, "proposed.bin", OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR,
                  "All Files (*.*)|*.*||");
  INT_PTR result = dlg.DoModal();
  driver.join();
  EXPECT_EQ(IDOK, result) << seen;
  EXPECT_TRUE(asked) << "no question before replacing the file; windows seen:\n" << seen;
  EXPECT_STRCASEEQ(target.c_str(), dlg.GetPathName()) << seen;
  EXPECT_STREQ("chosen.bin", dlg.GetFileName());
  ::DeleteFileA(target.c_str());
  ::RemoveDirectoryA(folder.c_str());
}

class CPanel : public CWnd {
 public:
  BOOL m_bEnable = FALSE;
  afx_msg void OnUpdateFirst(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bEnable); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPanel, CWnd)
  ON_UPDATE_COMMAND_UI(0x8501, CPanel::OnUpdateFirst)
END_MESSAGE_MAP()

TEST(CommandUi, DialogControlsFollowTheirUpdateHandlers) {
  CPanel panel;
  ASSERT_TRUE(panel.CreateEx(0, AfxRegisterWndClass(0), "panel", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
  CButton first, second, check;
  first.Create("first", WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 50, 20), &panel, 0x8501);
  second.Create("second", WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 30, 50, 50), &panel, 0x8502);
  check.Create("check", WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 60, 50, 80), &panel, 0x8503);
  panel.UpdateDialogControls(&panel, TRUE);
  EXPECT_FALSE(first.IsWindowEnabled());   // its handler said so
  EXPECT_FALSE(second.IsWindowEnabled());  // a push button nobody handles
  EXPECT_TRUE(check.IsWindowEnabled());    // automatic check boxes stay usable
  panel.m_bEnable = TRUE;
  panel.UpdateDialogControls(&panel, TRUE);
  EXPECT_TRUE(first.IsWindowEnabled());
  panel.DestroyWindow();
}

TEST(RecentFileList, AddRemoveDisplayAndMenu) {
  CRecentFileList list(ID_FILE_MRU_FILE1, "Recent File List", "File%d", 4, 20);
  EXPECT_EQ(list.GetSize(), 4);
  HMENU hFile = ::CreatePopupMenu();
  ::AppendMenu(hFile, MF_STRING, ID_FILE_OPEN, "&Open");
  ::AppendMenu(hFile, MF_STRING, ID_FILE_MRU_FILE1, "Recent File");
  ::AppendMenu(hFile, MF_STRING, ID_APP_EXIT, "E&xit");
  auto update = [&]() {
    CCmdUI ui;
    ui.m_pMenu = CMenu::FromHandle(hFile);
    ui.m_nID = ID_FILE_MRU_FILE1;
    ui.m_nIndex = 1;
    ui.m_nIndexMax = static_cast<UINT>(::GetMenuItemCount(hFile));
    list.UpdateMenu(&ui);
    std::vector<std::string> items;
    for (int i = 0, n = ::GetMenuItemCount(hFile); i < n; ++i) {
      char text[80] = "";
      ::GetMenuString(hFile, i, text, sizeof text, MF_BYPOSITION);
      UINT state = ::GetMenuState(hFile, i, MF_BYPOSITION);
      items.push_back(std::string(text) + ((state & MF_GRAYED) ? " (grey)" : ""));
    }
    return items;
  };
  // Empty: the item keeps its text, greyed.
  EXPECT_EQ(update(), (std::vector<std::string>{"&Open", "Recent File (grey)", "E&xit"}));
  list.Add("C:\\work\\a.txt");
  list.Add("C:\\one\\two\\three\\R&D.txt");
  list.Add("C:\\WORK\\A.TXT");  // listed already: moves up, with the new spelling
  EXPECT_EQ(std::string(list[0]), "C:\\WORK\\A.TXT");
  EXPECT_EQ(std::string(list[1]), "C:\\one\\two\\three\\R&D.txt");
  EXPECT_TRUE(list[2].IsEmpty());
  CString name;
  EXPECT_TRUE(list.GetDisplayName(name, 1, nullptr, 0));
  EXPECT_EQ(std::string(name), "C:\\...\\three\\R&D.txt");
  EXPECT_TRUE(list.GetDisplayName(name, 0, "C:\\work", 7));  // in the current folder: the name
  EXPECT_EQ(std::string(name), "A.TXT");
  EXPECT_FALSE(list.GetDisplayName(name, 2, nullptr, 0));
  EXPECT_EQ(update(), (std::vector<std::string>{"&Open", "&1 C:\\WORK\\A.TXT", "&2 C:\\...\\three\\R&&D.txt", "E&xit"}));
  EXPECT_EQ(::GetMenuItemID(hFile, 2), static_cast<UINT>(ID_FILE_MRU_FILE1 + 1));
  // Updated again: the same items, not more.
  EXPECT_EQ(update().size(), 4u);
  list.Remove(0);
  list.Remove(0);
  EXPECT_EQ(update(), (std::vector<std::string>{"&Open", "Recent File (grey)", "E&xit"}));
  ::DestroyMenu(hFile);
}

TEST(OleControl, AControlThatCannotBeMadeLeavesTheParentWorking) {
  ::CoInitialize(nullptr);
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
  // {00000000-0000-0000-0000-0000DEADBEEF}: no such class.
  const CLSID unknown = {0, 0, 0, {0, 0, 0, 0, 0xDE, 0xAD, 0xBE, 0xEF}};
  struct Case {
    const char* what;
    bool enable;
  };
  for (const Case& c : {Case{"container not enabled", false}, Case{"unknown class", true}}) {
    if (c.enable) AfxEnableControlContainer();
    CWnd control;
    EXPECT_FALSE(control.CreateControl(unknown, "web", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &parent, 100))
        << c.what;
    EXPECT_EQ(control.m_hWnd, nullptr) << c.what;
    EXPECT_FALSE(control.CreateControl("No.Such.Control", "web", WS_CHILD, CRect(0, 0, 10, 10), &parent, 101))
        << c.what;
    EXPECT_EQ(parent.m_pCtrlCont, nullptr) << c.what;
    EXPECT_FALSE(parent.m_nFlags & WF_OLECTLCONTAINER) << c.what;
    EXPECT_EQ(parent.GetWindow(GW_CHILD), nullptr) << c.what;  // nothing half-made left behind
  }
  // The parent goes on: a child and its messages.
  CButton button;
  ASSERT_TRUE(button.Create("ok", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 50, 20), &parent, IDOK));
  button.SetWindowText("fine");
  CString text;
  parent.GetDlgItemText(IDOK, text);
  EXPECT_EQ(text, "fine");
  parent.DestroyWindow();
  ::CoUninitialize();
}

// A command target with a command handler and update handlers of each kind.
class CUpdateTarget : public CCmdTarget {
 public:
  int m_nCommands = 0;
  afx_msg void OnCommandOnly() { ++m_nCommands; }
  afx_msg void OnBoth() { ++m_nCommands; }
  afx_msg void OnUpdateEnables(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
  afx_msg void OnUpdateChecksOnly(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CUpdateTarget, CCmdTarget)
  ON_COMMAND(0x8801, CUpdateTarget::OnCommandOnly)
  ON_COMMAND(0x8802, CUpdateTarget::OnBoth)
  ON_UPDATE_COMMAND_UI(0x8802, CUpdateTarget::OnUpdateEnables)
  ON_UPDATE_COMMAND_UI(0x8803, CUpdateTarget::OnUpdateChecksOnly)
  ON_UPDATE_COMMAND_UI(0x8804, CUpdateTarget::OnUpdateChecksOnly)
  ON_COMMAND(0x8804, CUpdateTarget::OnCommandOnly)
END_MESSAGE_MAP()

// Records what the update did to the item.
class CRecordingCmdUI : public CCmdUI {
 public:
  std::string m_log;
  void Enable(BOOL bOn) override {
    m_log += bOn ? "enable " : "disable ";
    m_bEnableChanged = TRUE;
  }
  void SetCheck(int nCheck) override { m_log += "check" + std::to_string(nCheck) + " "; }
};

TEST(CommandUi, DoUpdateAutoDisableTable) {
  struct Case {
    UINT nID;
    BOOL bAutoDisable;
    const char* log;
    BOOL result;  // whether an update handler took it
  };
  const Case cases[] = {
      {0x8800, TRUE, "disable ", FALSE},       // no handler at all: disabled
      {0x8800, FALSE, "", FALSE},              // ... unless auto-disable is off
      {0x8801, TRUE, "enable ", FALSE},        // a command handler only: enabled
      {0x8802, TRUE, "disable ", TRUE},        // the update handler decides
      {0x8803, TRUE, "check1 disable ", TRUE}, // handler left the state alone, no command handler
      {0x8804, TRUE, "check1 enable ", TRUE},  // ... with a command handler
      {0x8803, FALSE, "check1 ", TRUE},
      {0, TRUE, "", TRUE},                     // no id: nothing to update
      {0xFFFF, TRUE, "", TRUE},
  };
  CUpdateTarget target;
  for (const Case& c : cases) {
    CRecordingCmdUI ui;
    ui.m_nID = c.nID;
    BOOL result = ui.DoUpdate(&target, c.bAutoDisable);
    EXPECT_EQ(ui.m_log, c.log) << std::hex << c.nID << " " << c.bAutoDisable;
    EXPECT_EQ(result, c.result) << std::hex << c.nID;
  }
  EXPECT_EQ(target.m_nCommands, 0);  // asking for a handler runs none
}

}  // namespace
