// The application object under Wine: the profile in the registry and in an
// INI file, the message loop with its idle calls, the main window seen from
// a worker thread; frames finding their bars and routing commands to the
// application; the file dialog's multiple selection and its Save As run as
// a user runs it.
#include "afxcmn.h"
#include "afxdlgs.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "dialog_driver.h"
#include "win_test_util.h"

namespace {

class CAppUnderTest : public CWinApp {
 public:
  CAppUnderTest() : CWinApp("FrameworkAppTest") {}
  std::vector<LONG> m_idleCounts;
  int m_nAppCommands = 0;
  BOOL OnIdle(LONG lCount) override {
    m_idleCounts.push_back(lCount);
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
  // A window message and then the end: idle runs before each wait.
  HWND hWnd = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  SetTimer(hWnd, 1, 30, nullptr);
  struct Ender {
    static void CALLBACK Proc(HWND h, UINT, UINT_PTR id, DWORD) {
      KillTimer(h, id);
      PostQuitMessage(42);
    }
  };
  SetTimer(hWnd, 2, 120, Ender::Proc);
  EXPECT_EQ(theApp.Run(), 42);  // ExitInstance answers the quit code
  ASSERT_GE(theApp.m_idleCounts.size(), 2u);
  EXPECT_EQ(theApp.m_idleCounts[0], 0);
  EXPECT_EQ(theApp.m_idleCounts[1], 1);  // then nothing until a message comes
  DestroyWindow(hWnd);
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
  ASSERT_EQ(WaitForSingleObject(pWorker->m_hThread, 10000), WAIT_OBJECT_0);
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
    std::vector<std::string> paths;
  };
  const Case cases[] = {
      {"single file", OFN_ALLOWMULTISELECT, std::string("C:\\dir\\one.txt\0\0", 17), {"C:\\dir\\one.txt"}},
      {"three files", OFN_ALLOWMULTISELECT, std::string("C:\\dir\0a.txt\0b.txt\0c\0\0", 23),
       {"C:\\dir\\a.txt", "C:\\dir\\b.txt", "C:\\dir\\c"}},
      {"root folder", OFN_ALLOWMULTISELECT, std::string("C:\\\0a\0b\0\0", 10), {"C:\\a", "C:\\b"}},
      {"no multiple selection", 0, std::string("C:\\x.bin\0", 9), {"C:\\x.bin"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFileDialog dlg(TRUE, nullptr, nullptr, c.flags);
    memcpy(dlg.m_ofn.lpstrFile, c.buffer.data(), c.buffer.size());
    dlg.m_ofn.Flags = (dlg.m_ofn.Flags & ~OFN_ALLOWMULTISELECT) | c.flags;
    std::vector<std::string> paths;
    for (POSITION pos = dlg.GetStartPosition(); pos != nullptr;) paths.push_back(std::string(dlg.GetNextPathName(pos)));
    EXPECT_EQ(paths, c.paths);
  }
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
    DWORD began = ::GetTickCount();
    bool chosen = false;
    while (::GetTickCount() - began < 60000) {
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

}  // namespace
