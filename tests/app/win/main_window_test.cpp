// The main window of Orvo5 in this process, as the program runs it: its
// structure (caption, no native menu, the icon list's six rows), the pages
// that the rows show, the Home page's texts and information panel, the
// Control Panel's switches and the folder pages with the settings file,
// the tray icon on a task bar (clicked, and gone after Exit; these run in
// Wine's desktop "shell", the others on the bare display), Close and Exit,
// a look switch on every page, and pictures of every page.
// The service stays stopped here (its start message is taken from the
// queue); the program's run against the service's stand-in is
// main_window_service_test.
#include "QJHostDlg.h"  // first: Winsock 2 before <windows.h>

#include "AccountUrls.h"
#include "AppMessages.h"
#include "AppTexts.h"
#include "ExtCmdManager.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "HostConfig.h"
#include "InstalledDeployment.h"
#include "ProgramLook.h"
#include "SettingRefusal.h"
#include "dialog_driver.h"
#include "dib_canvas.h"
#include "driven_dialogs.h"
#include "gdi_object_count.h"
#include "import_redirect.h"
#include "message_pump.h"
#include "message_recorder.h"
#include "png_file.h"
#include "recording_browser.h"
#include "resource.h"
#include "screen_capture.h"
#include "test_support.h"
#include "window_tree.h"

#include <gtest/gtest.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

class CMainWindowTestApp : public CWinApp {
 public:
  CMainWindowTestApp() : CWinApp(orvo::app::kAppCaption) {}
};
CMainWindowTestApp theApp;

using namespace orvo::test;
using namespace orvo::app;

// The system as the program sets it up at its start: the control
// container and COM (the Home page's browser control), and the program's
// look.
class LookEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    AfxEnableControlContainer();
    com_ = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    InstallProgramLook();
  }
  void TearDown() override {
    InstallPaintManager(nullptr);
    if (SUCCEEDED(com_)) ::CoUninitialize();
  }

 private:
  HRESULT com_ = E_FAIL;
};
const auto* const g_look = ::testing::AddGlobalTestEnvironment(new LookEnvironment);

// Every test writes the settings file beside the program: two runs of one
// program file side by side would each read what the other wrote, now and
// then, in whichever test it reached. Each run holds a lock on a file
// beside the settings file while it runs, so that a second run of the
// same program file stops at once and says why. The lock is a writer's:
// only such a lock holds across Wine's servers. The holder's handle
// removes the file as it closes, also when the run is killed; a run that
// was refused leaves it to the holder.
class OneRunPerProgramFile : public ::testing::Environment {
 public:
  void SetUp() override {
    const CString path = HostConfigPath() + ".lock";
    file_ = ::CreateFileA(path, GENERIC_READ | GENERIC_WRITE | DELETE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file_) << static_cast<const char*>(path) << ": error " << ::GetLastError();
    OVERLAPPED at = {};
    const bool held = ::LockFileEx(file_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != FALSE;
    ASSERT_TRUE(held) << "another run of this program file holds " << static_cast<const char*>(path) << " (error "
                      << ::GetLastError() << "): both would write the settings file beside it; a run beside "
                      << "another takes a copy of the program in a folder of its own";
    FILE_DISPOSITION_INFO gone = {TRUE};
    ::SetFileInformationByHandle(file_, FileDispositionInfo, &gone, sizeof gone);
  }
  void TearDown() override {
    if (file_ != INVALID_HANDLE_VALUE) ::CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE file_ = INVALID_HANDLE_VALUE;
};
const auto* const g_oneRun = ::testing::AddGlobalTestEnvironment(new OneRunPerProgramFile);

struct Look {
  const char* name;
  CRuntimeClass* runtimeClass;
};
const Look kLooks[] = {
    {"classic", RUNTIME_CLASS(CExtPaintManager)},
    {"xp", RUNTIME_CLASS(CExtPaintManagerXP)},
    {"office2003", RUNTIME_CLASS(CExtPaintManagerOffice2003)},
    {"office2007", RUNTIME_CLASS(CExtPaintManagerOffice2007_Impl)},
    {"office2007r1", RUNTIME_CLASS(CExtPaintManagerOffice2007_R1)},
};

void InstallLook(const Look& look) {
  InstallPaintManager(static_cast<CExtPaintManager*>(look.runtimeClass->CreateObject()));
}

std::string FileBytes(const CString& path) {
  std::ifstream in(static_cast<const char*>(path), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The settings file beside the program (this test's executable), written
// for a test and removed on every way out.
class SettingsFile {
 public:
  explicit SettingsFile(const std::string& text) : path_(HostConfigPath()) {
    std::ofstream(static_cast<const char*>(path_), std::ios::binary | std::ios::trunc) << text;
  }
  ~SettingsFile() { std::remove(path_); }
  std::string Bytes() const { return FileBytes(path_); }
  HostConfig Read() const {
    HostConfig config;
    config.Load();
    return config;
  }

 private:
  CString path_;
};

// The settings file's place taken by a folder: the file can be neither
// read nor written, as in a program folder the user may not write.
class UnwritableSettings {
 public:
  UnwritableSettings() : path_(HostConfigPath()) {
    std::remove(path_);
    made_ = ::CreateDirectoryA(path_, nullptr) != FALSE;
  }
  ~UnwritableSettings() { ::RemoveDirectoryA(path_); }
  bool Made() const { return made_; }

 private:
  CString path_;
  bool made_ = false;
};

void Pump() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));  // for the test to see
      return;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

bool TakeQuit() {
  MSG msg;
  return ::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
}

class MainWindowTest : public ::testing::Test {
 protected:
  void Open() {
    window_ = std::make_unique<CQJHostDlg>();
    ASSERT_TRUE(window_->CreateFromTemplateId(IDD_QJHOST_DIALOG, nullptr));
    // The service is not this test's: its start message is taken.
    MSG msg;
    while (::PeekMessageA(&msg, window_->m_hWnd, kStartServiceMessage, kStartServiceMessage, PM_REMOVE)) {
    }
    window_->ShowWindow(SW_SHOW);
    window_->UpdateWindow();
    Pump();
  }
  void TearDown() override {
    // A test that ended inside a loop over the looks leaves the program's.
    InstallLook(kLooks[4]);
    if (window_ != nullptr && ::IsWindow(window_->m_hWnd)) window_->DestroyWindow();
    window_.reset();
    TakeQuit();
  }

  HWND Hwnd() const { return window_->m_hWnd; }
  HWND PageOf(int row) const { return window_->PageList().ItemAt(row).page; }
  std::string PageText(HWND page, int id) const { return TextOf(::GetDlgItem(page, id)); }
  // Clicks a button of a page as the button would report it.
  void Press(HWND page, int id) {
    ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(page, id)));
  }
  // A press and release of the left button over a row of the icon list.
  void ClickRow(int row) {
    CIconListBox& list = window_->PageList();
    RECT r;
    ASSERT_NE(LB_ERR, list.GetItemRect(row, &r));
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    list.SendMessage(WM_LBUTTONUP, 0, at);
    Pump();
  }
  std::vector<int> VisiblePages() const {
    std::vector<int> shown;
    for (int i = 0; i < window_->PageList().ItemCount(); ++i)
      if (::IsWindowVisible(PageOf(i))) shown.push_back(i);
    return shown;
  }
  void Photograph(const std::string& file) {
    ::SetWindowPos(Hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED);
    // A new look re-frames the window behind a cover for a moment; the
    // picture waits for what X shows afterwards (a picture, no check).
    PumpMessagesUntil([] { return false; }, 1500);
    ::RedrawWindow(Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessagesUntil([] { return false; }, 300);
    RECT r;
    ::GetWindowRect(Hwnd(), &r);
    const Image shot = CaptureScreen(r);
    EXPECT_TRUE(WritePng(file, shot)) << file;
    // The caption is drawn (by the look, or by the system): a line through
    // its middle is not black. A look without a frame has no caption band.
    POINT origin = {0, 0};
    ::ClientToScreen(Hwnd(), &origin);
    const int band = origin.y - r.top;
    if (band < 4 || shot.width <= 0) return;
    int black = 0;
    const size_t row = static_cast<size_t>(band / 2) * static_cast<size_t>(shot.width) * 3;
    for (int x = 0; x < shot.width; ++x) {
      const size_t at = row + static_cast<size_t>(x) * 3;
      if (shot.pixels[at] + shot.pixels[at + 1] + shot.pixels[at + 2] < 24) ++black;
    }
    EXPECT_LT(black, shot.width / 2) << file << ": the caption (" << band << " pixels high) is black in " << black
                                     << " of " << shot.width << " pixels of its middle line";
  }

  // Runs `action` on this thread while a second one answers the boxes it
  // opens, in turn (a text the box holds, the button to press); the
  // captions of the boxes answered. A box that is not among them is
  // cancelled and fails the test with its texts: an action that may open
  // one runs here, never bare, where the box would wait for ever.
  std::vector<std::string> Answering(const std::function<void()>& action,
                                     const std::vector<std::pair<std::string, int>>& boxes) {
    Driver d;
    RunDriven(
        [&] {
          action();
          return 0;
        },
        [&boxes](Driver& d) {
          for (const auto& answer : boxes) {
            HWND box = d.WaitForDialog(answer.first);
            if (box == nullptr) return;
            d.Note(TextOf(box));
            PressDialogButton(box, answer.second);
          }
        },
        d);
    return d.notes;
  }

  std::unique_ptr<CQJHostDlg> window_;
};

const char* const kTitles[] = {"Home", "Control Panel", "Voice Call", "Video Call", "Shared Folders", "Incoming Folder"};

TEST_F(MainWindowTest, CaptionRowsAndPages) {
  SettingsFile settings("");
  Open();
  EXPECT_EQ("Orvo5 Communicator V2.0", TextOf(Hwnd()));
  // The menu shows once, in the menu bar: the window has no native menu,
  // and the bar (control 1035) holds a button per top-level item, above
  // the first etched line.
  EXPECT_EQ(nullptr, ::GetMenu(Hwnd()));
  CExtMenuControlBar& bar = window_->MenuBar();
  ASSERT_EQ(::GetDlgItem(Hwnd(), IDC_MAIN_MENU_BAR), bar.GetSafeHwnd());
  EXPECT_TRUE(::IsWindowVisible(bar.GetSafeHwnd()));
  std::string buttons;
  for (int i = 0; i < bar.GetButtonsCount(); ++i) {
    CExtBarButton* button = bar.ToolbarGetButton(i);
    if (button != nullptr && !button->IsSeparator()) buttons += std::string(buttons.empty() ? "" : "|") + button->GetText().GetString();
  }
  EXPECT_EQ("&File|&Account|&Help", buttons);
  // No profile of the program's name: the window is bound to none and the
  // menu's commands are in the "default" profile, as the bar filled it.
  EXPECT_EQ(nullptr, CmdManagerFromHolder()->FindProfile(AfxGetAppName()));
  EXPECT_EQ(nullptr, CmdProfileNameForWindow(Hwnd()));
  EXPECT_NE(nullptr, CmdManagerFromHolder()->GetCommand(nullptr, ID_APP_EXIT_CMD));
  RECT barRect, lineRect = {6, 18, 384, 19};
  ::GetWindowRect(bar.GetSafeHwnd(), &barRect);
  ::MapWindowPoints(nullptr, Hwnd(), reinterpret_cast<POINT*>(&barRect), 2);
  ::MapDialogRect(Hwnd(), &lineRect);
  EXPECT_GT(barRect.bottom - barRect.top, 0);
  EXPECT_LE(barRect.bottom, lineRect.top) << "the bar reaches below the etched line";
  CIconListBox& list = window_->PageList();
  ASSERT_EQ(6, list.ItemCount());
  ASSERT_EQ(6, list.GetCount());
  EXPECT_EQ(42, list.IconColumnWidth());
  for (int i = 0; i < 6; ++i) {
    EXPECT_STREQ(kTitles[i], list.ItemAt(i).title) << i;
    EXPECT_EQ(32, list.ItemAt(i).icon.GetSize().cx) << kTitles[i];
    EXPECT_EQ(40, list.GetItemHeight(i)) << kTitles[i];
  }
  EXPECT_EQ(0, list.GetCurSel());
  EXPECT_EQ(std::vector<int>{0}, VisiblePages());
  // The tab control is there, hidden and without pages.
  HWND tabs = ::GetDlgItem(Hwnd(), IDC_MAIN_TABS);
  ASSERT_NE(nullptr, tabs);
  EXPECT_FALSE(::IsWindowVisible(tabs));
  EXPECT_EQ(0, TabCtrl_GetItemCount(tabs));

  for (int row : {3, 1, 5, 4, 2, 0}) {
    ClickRow(row);
    EXPECT_EQ(row, list.GetCurSel());
    EXPECT_EQ(std::vector<int>{row}, VisiblePages()) << "after a click on " << kTitles[row];
  }
  // A click on the selected row changes nothing: no page is shown or
  // hidden.
  MessageRecorder recorder({WM_SHOWWINDOW});
  ClickRow(0);
  EXPECT_TRUE(recorder.Lines().empty()) << recorder.Table();
  EXPECT_EQ(std::vector<int>{0}, VisiblePages());
  std::ofstream("main_window_tree.txt") << FormatWindowTree(ReadWindowTree(Hwnd()));
}

// The selected last row's highlight stays inside the row, while the band
// under it is painted like the other rows' background, down to the list's
// bottom (exact pixels of the list printed into a DIB).
TEST_F(MainWindowTest, LastRowAndTheBandBelowIt) {
  SettingsFile settings("");
  Open();
  ClickRow(5);
  CIconListBox& list = window_->PageList();
  CRect client;
  list.GetClientRect(&client);
  RECT first, last;
  list.GetItemRect(0, &first);
  list.GetItemRect(5, &last);
  ASSERT_GT(client.bottom, last.bottom + 20) << "no band under the rows";
  DibCanvas canvas(client.Width(), client.Height());
  list.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
  const int x = client.right - 8;
  const COLORREF plain = canvas.Color(x, (first.top + first.bottom) / 2);
  const COLORREF selected = canvas.Color(x, (last.top + last.bottom) / 2);
  EXPECT_NE(plain, selected) << "the selected row is not highlighted";
  for (int y : {last.bottom + 2, (last.bottom + client.bottom) / 2, client.bottom - 2})
    EXPECT_EQ(plain, canvas.Color(x, y)) << "at y " << y << " under the last row (" << last.bottom << ")";
  canvas.SavePng("icon_list_last_row.png");
}

// The selected row's highlight runs across the icon column too (left of
// the icon and under it), in the classic look as in the flat ones; the icon
// sits centred in the column, not overrunning it.
TEST_F(MainWindowTest, SelectedRowHighlightCoversTheIconColumn) {
  SettingsFile settings("");
  Open();
  ClickRow(2);
  CIconListBox& list = window_->PageList();
  CRect client;
  list.GetClientRect(&client);
  RECT row;
  list.GetItemRect(2, &row);
  const int column = list.IconColumnWidth();
  const int middle = (row.top + row.bottom) / 2;
  for (int i = 0; i < 3; ++i) {  // classic, XP, Office 2003: one flat highlight colour
    InstallLook(kLooks[i]);
    DibCanvas canvas(client.Width(), client.Height());
    list.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
    const COLORREF highlight = canvas.Color(client.right - 8, middle);
    EXPECT_NE(canvas.Color(client.right - 8, (client.bottom + row.bottom) / 2 + 20), highlight)
        << kLooks[i].name << ": the selected row is not highlighted";
    EXPECT_EQ(highlight, canvas.Color(row.left + 2, middle))
        << kLooks[i].name << ": left of the icon, in the icon column";
    EXPECT_EQ(highlight, canvas.Color(row.left + 2, row.top + 3)) << kLooks[i].name << ": above the icon";
    EXPECT_EQ(highlight, canvas.Color(row.left + column - 2, middle))
        << kLooks[i].name << ": right of the icon, in the icon column";
    EXPECT_NE(highlight, canvas.Color(row.left + column / 2, middle)) << kLooks[i].name << ": no icon in the column";
    canvas.SavePng((std::string("icon_list_selected_") + kLooks[i].name + ".png").c_str());
  }
}

TEST_F(MainWindowTest, MaximisingStretchesThePages) {
  SettingsFile settings("");
  Open();
  RECT before;
  ::GetWindowRect(PageOf(0), &before);
  window_->ShowWindow(SW_MAXIMIZE);
  Pump();
  RECT after;
  ::GetWindowRect(PageOf(0), &after);
  EXPECT_GT(after.right - after.left, before.right - before.left);
  EXPECT_GT(after.bottom - after.top, before.bottom - before.top);
  window_->ShowWindow(SW_RESTORE);
}

// "Exit" and "Close Window" lie whole inside the client area, below the
// pages; what is wrong is said with the rectangles (client coordinates).
void ExpectBottomRowInside(HWND window, const std::string& when) {
  RECT client;
  ::GetClientRect(window, &client);
  RECT list;
  ::GetWindowRect(::GetDlgItem(window, IDC_MAIN_PAGE_LIST), &list);
  ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&list), 2);
  for (int id : {IDC_MAIN_EXIT, IDC_MAIN_CLOSE_WINDOW}) {
    RECT r;
    ::GetWindowRect(::GetDlgItem(window, id), &r);
    ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    const bool inside = r.left >= 0 && r.top >= list.bottom && r.right <= client.right && r.bottom <= client.bottom;
    EXPECT_TRUE(inside) << when << ": button " << id << " at (" << r.left << "," << r.top << ")-(" << r.right << ","
                        << r.bottom << "), client 0,0-" << client.right << "," << client.bottom
                        << ", page list ends at " << list.bottom;
  }
}

// Every look, when the window is made in it and when it switches to it.
TEST_F(MainWindowTest, BottomRowInsideTheWindow) {
  SettingsFile settings("");
  for (const Look& look : kLooks) {
    InstallLook(look);
    Open();
    ExpectBottomRowInside(Hwnd(), std::string("made in ") + look.name);
    // The client area is the template's (388 x 278 dialog units).
    RECT wanted = {0, 0, 388, 278}, client;
    ::MapDialogRect(Hwnd(), &wanted);
    ::GetClientRect(Hwnd(), &client);
    EXPECT_EQ(wanted.right, client.right) << look.name;
    EXPECT_EQ(wanted.bottom, client.bottom) << look.name;
    window_->DestroyWindow();
    window_.reset();
  }
  InstallLook(kLooks[4]);
  Open();
  for (const Look& look : kLooks) {
    InstallLook(look);
    Pump();
    ExpectBottomRowInside(Hwnd(), std::string("switched to ") + look.name);
  }
  window_->ShowWindow(SW_MAXIMIZE);
  Pump();
  ExpectBottomRowInside(Hwnd(), "maximised");
  window_->ShowWindow(SW_RESTORE);
}

// What X shows in a control's rectangle: the number of dark pixels (text
// of the themed labels, buttons and links is dark on a light face).
int InkIn(HWND control) {
  RECT r;
  ::GetWindowRect(control, &r);
  const Image shot = CaptureScreen(r);
  int dark = 0;
  for (size_t i = 0; i + 2 < shot.pixels.size(); i += 3)
    if (shot.pixels[i] + shot.pixels[i + 1] + shot.pixels[i + 2] < 3 * 110) ++dark;
  return dark;
}

TEST_F(MainWindowTest, HomePageWithoutAnAccount) {
  SettingsFile settings("");
  Open();
  HWND home = PageOf(0);
  EXPECT_EQ("Orvo5 service is not running. Please login.", PageText(home, IDC_HOME_STATUS));
  EXPECT_EQ("Login", PageText(home, IDC_HOME_LOGIN));
  EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(home, IDC_HOME_LOGIN)));
  const ServiceDeployment deployment = InstalledDeployment();
  const std::string authority(ServiceAuthority(deployment.webServiceHost, deployment.webServicePort));
  // No user name: the web host's address with a bare slash.
  EXPECT_EQ("http://" + authority + "/", PageText(home, IDC_HOME_LINK));
  // The tests' Wine has its browser control but not the HTML engine that
  // draws pages (as the run's): the control would be an empty white box,
  // so the panel says in words why the page is not shown, and where it is.
  HWND panel = ::GetDlgItem(home, IDC_HOME_BROWSER);
  ASSERT_NE(nullptr, panel);
  EXPECT_FALSE(window_->Home().HasBrowser());
  const std::string information = "http://" + authority + "/root/client/info.jsp";
  EXPECT_EQ(information, std::string(window_->Home().InformationAddress()));
  EXPECT_EQ(kNoHtmlEngineText + information, TextOf(panel));
  EXPECT_TRUE(::IsWindowVisible(panel));
  int ink = 0;
  EXPECT_TRUE(PumpMessagesUntil([&] { return (ink = InkIn(panel)) >= 100; }, 10000))
      << "the panel shows " << ink << " dark pixels on screen";

  window_->Home().SetServiceState(ServiceState::kLoggingIn);
  EXPECT_EQ("Login ...", PageText(home, IDC_HOME_STATUS));
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(home, IDC_HOME_LOGIN)));
}

// At start-up the service's state changes while the window comes up: each
// control inside the Home page's frame paints at once with its new text,
// and the frame paints after them in the same update. The frame must not
// cover them (seen on screen, in every look).
TEST_F(MainWindowTest, HomeFramePaintsUnderItsControls) {
  SettingsFile settings("username=peer1\r\n");
  Open();
  HWND home = PageOf(0);
  for (const Look& look : kLooks) {
    InstallLook(look);
    Pump();
    window_->Home().SetServiceState(ServiceState::kLoggingIn);
    window_->Home().SetServiceState(ServiceState::kRunning);
    ::RedrawWindow(::GetDlgItem(home, IDC_HOME_FRAME), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    for (int id : {IDC_HOME_STATUS, IDC_HOME_LOGIN, IDC_HOME_LINK}) {
      HWND control = ::GetDlgItem(home, id);
      ASSERT_TRUE(::IsWindowVisible(control)) << id;
      int ink = 0;
      const bool shown = PumpMessagesUntil([&] { return (ink = InkIn(control)) >= 20; }, 10000);
      EXPECT_TRUE(shown) << look.name << ": control " << id << " (\"" << TextOf(control)
                         << "\") shows " << ink << " dark pixels on screen; see home_frame_" << look.name
                         << ".png";
    }
    // What X shows of the page now, for people to look at.
    RECT r;
    ::GetWindowRect(home, &r);
    EXPECT_TRUE(WritePng(std::string("home_frame_") + look.name + ".png", CaptureScreen(r)));
  }
  InstallLook(kLooks[4]);
}

TEST_F(MainWindowTest, HomeLinkFollowsTheAccount) {
  SettingsFile settings("username=a b/..\r\n");
  Open();
  HWND home = PageOf(0);
  const ServiceDeployment deployment = InstalledDeployment();
  const std::string authority(ServiceAuthority(deployment.webServiceHost, deployment.webServicePort));
  EXPECT_EQ("http://" + authority + "/a%20b%2F..", PageText(home, IDC_HOME_LINK));
  // A new login shows the new user's address.
  { SettingsFile other("username=peer1\r\n"); window_->Home().SetServiceState(ServiceState::kRunning); }
  EXPECT_EQ("http://" + authority + "/peer1", PageText(home, IDC_HOME_LINK));
  EXPECT_EQ("Orvo5 service is running. ", PageText(home, IDC_HOME_STATUS));
  EXPECT_EQ("Logout", PageText(home, IDC_HOME_LOGIN));
}

TEST_F(MainWindowTest, ControlPanelSwitches) {
  SettingsFile settings("username=\r\nenableVideoCall=0\r\n");
  Open();
  HWND panel = PageOf(1);
  // The stored switches show before any login.
  EXPECT_EQ("Accept video calls: Disabled", PageText(panel, IDC_CP_VIDEO_STATUS));
  EXPECT_EQ("Enable", PageText(panel, IDC_CP_VIDEO_BUTTON));
  EXPECT_EQ("Accept voice calls: Enabled", PageText(panel, IDC_CP_VOICE_STATUS));
  EXPECT_EQ("Share local files: Enabled", PageText(panel, IDC_CP_SHARED_STATUS));
  EXPECT_EQ("Accept incoming files: Enabled", PageText(panel, IDC_CP_INCOMING_STATUS));

  ClickRow(1);
  EXPECT_EQ(std::vector<std::string>{}, Answering([&] { Press(panel, IDC_CP_VOICE_BUTTON); }, {}));
  EXPECT_EQ("Accept voice calls: Disabled", PageText(panel, IDC_CP_VOICE_STATUS));
  EXPECT_EQ("Enable", PageText(panel, IDC_CP_VOICE_BUTTON));
  CExtLabel* voice = static_cast<CExtLabel*>(CWnd::FromHandlePermanent(::GetDlgItem(panel, IDC_CP_VOICE_STATUS)));
  ASSERT_NE(nullptr, voice);
  EXPECT_EQ(0, voice->GetFontOptions() & CExtLabel::kFontBold) << "a switched-off row is shown in plain type";
  EXPECT_NE(std::string::npos, settings.Bytes().find("enableAudioCall=0\r\n")) << settings.Bytes();
  EXPECT_NE(std::string::npos, settings.Bytes().find("enableVideoCall=0\r\n")) << settings.Bytes();
  EXPECT_FALSE(window_->VoiceCallsEnabled());

  EXPECT_EQ(std::vector<std::string>{}, Answering([&] { Press(panel, IDC_CP_VOICE_BUTTON); }, {}));
  EXPECT_EQ("Accept voice calls: Enabled", PageText(panel, IDC_CP_VOICE_STATUS));
  EXPECT_NE(0, voice->GetFontOptions() & CExtLabel::kFontBold);
  EXPECT_NE(std::string::npos, settings.Bytes().find("enableAudioCall=1\r\n")) << settings.Bytes();
}

// A file whose lines end in lone CRs (an old editor's) takes a switch as
// any other: the whole record is written back, each value on its line.
TEST_F(MainWindowTest, SwitchIsSavedOverAFileWithLoneCarriageReturns) {
  SettingsFile settings("username=peer1\rpsfPath=C:\\Public\r");
  Open();
  HWND panel = PageOf(1);
  ClickRow(1);
  // A box the switch opens is noted (and closed), not waited on for ever.
  EXPECT_EQ(std::vector<std::string>{}, Answering([&] { Press(panel, IDC_CP_VOICE_BUTTON); }, {}));
  const std::string bytes = settings.Bytes();
  for (const char* line : {"username=peer1\r\n", "psfPath=C:\\Public\r\n", "enableAudioCall=0\r\n"})
    EXPECT_NE(std::string::npos, bytes.find(line)) << line << " missing from: " << bytes;
}

// Where the settings file cannot be written, a switch still holds for the
// running program and a box says that it was not saved; an account typed
// into Login As Another User is not logged in with (the service would
// start as the stored one): a box says so and the service stays stopped.
TEST_F(MainWindowTest, SettingsThatCannotBeSavedAreSaid) {
  UnwritableSettings settings;
  ASSERT_TRUE(settings.Made());
  Open();
  HWND panel = PageOf(1);
  ClickRow(1);
  EXPECT_EQ(std::vector<std::string>{kAppCaption},
            Answering([&] { Press(panel, IDC_CP_VOICE_BUTTON); }, {{kSwitchNotSavedText, IDOK}}));
  EXPECT_EQ("Accept voice calls: Disabled", PageText(panel, IDC_CP_VOICE_STATUS));
  EXPECT_FALSE(window_->VoiceCallsEnabled());

  Driver d;
  RunDriven(
      [&] {
        ::SendMessageA(Hwnd(), WM_COMMAND, ID_ACCOUNT_LOGIN_OTHER, 0);
        return 0;
      },
      [](Driver& d) {
        HWND prompt = d.WaitForDialog(kLoginAnotherUserPrompt);
        if (prompt == nullptr) return;
        SetTextOf(::GetDlgItem(prompt, IDC_ACCOUNT_USER_NAME), "tovik");
        SetTextOf(::GetDlgItem(prompt, IDC_ACCOUNT_PASSWORD), "lumo");
        PressDialogButton(prompt, IDOK);
        HWND box = d.WaitForDialog(kAccountNotSavedText);
        if (box == nullptr) return;
        d.Note(TextOf(box));
        // A picture of the box, for people to look at.
        ::RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        RECT r;
        ::GetWindowRect(box, &r);
        if (!WritePng("account_not_saved.png", CaptureScreen(r))) d.Fail("could not write account_not_saved.png");
        PressDialogButton(box, IDOK);
      },
      d);
  EXPECT_EQ(std::vector<std::string>{kAppCaption}, d.notes);
  Pump();
  EXPECT_FALSE(window_->ServiceRunning());
  EXPECT_EQ("Orvo5 service is not running. Please login.", PageText(PageOf(0), IDC_HOME_STATUS));
}

// Each of the four rows' buttons switches its feature off and on again: the
// row's text and type, the button's text, the settings file and the
// window's own switch follow.
TEST_F(MainWindowTest, EveryControlPanelButtonSwitchesItsRow) {
  SettingsFile settings("username=peer1\r\n");
  Open();
  HWND panel = PageOf(1);
  ClickRow(1);
  struct Row {
    int button, status;
    const char* feature;  // the row's text before ": Enabled" or ": Disabled"
    const char* key;      // its switch in the settings file
    std::function<bool()> windowSwitch;
  };
  const Row rows[] = {
      {IDC_CP_VOICE_BUTTON, IDC_CP_VOICE_STATUS, "Accept voice calls", "enableAudioCall",
       [&] { return window_->VoiceCallsEnabled(); }},
      {IDC_CP_VIDEO_BUTTON, IDC_CP_VIDEO_STATUS, "Accept video calls", "enableVideoCall",
       [&] { return window_->VideoCallsEnabled(); }},
      {IDC_CP_SHARED_BUTTON, IDC_CP_SHARED_STATUS, "Share local files", "enableSharedFolders", nullptr},
      {IDC_CP_INCOMING_BUTTON, IDC_CP_INCOMING_STATUS, "Accept incoming files", "enableIncomingFolder", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.feature);
    CExtLabel* label = static_cast<CExtLabel*>(CWnd::FromHandlePermanent(::GetDlgItem(panel, row.status)));
    ASSERT_NE(nullptr, label);
    for (const bool on : {false, true}) {
      EXPECT_EQ(std::vector<std::string>{}, Answering([&] { Press(panel, row.button); }, {}));
      EXPECT_EQ(std::string(row.feature) + (on ? ": Enabled" : ": Disabled"), PageText(panel, row.status));
      EXPECT_EQ(on ? "Disable" : "Enable", PageText(panel, row.button));
      EXPECT_EQ(on, (label->GetFontOptions() & CExtLabel::kFontBold) != 0) << "bold when on, plain when off";
      const std::string stored = std::string(row.key) + (on ? "=1\r\n" : "=0\r\n");
      EXPECT_NE(std::string::npos, settings.Bytes().find(stored)) << settings.Bytes();
      if (row.windowSwitch) {
        EXPECT_EQ(on, row.windowSwitch());
      }
    }
  }
  EXPECT_STREQ("peer1", settings.Read().username) << "a switch lost the rest of the file";
}

// Where the system can show pages: the browser control takes the
// placeholder's place and id on the Home page and is sent to the service's
// information page (Navigate, dispatch id 104, the address and four empty
// arguments).
TEST_F(MainWindowTest, HomeShowsTheInformationPageInTheBrowserControl) {
  SettingsFile settings("");
  RecordingBrowser browser;
  ASSERT_TRUE(browser.Active()) << "COM took no stand-in for the browser control";
  Open();
  HWND home = PageOf(0);
  EXPECT_TRUE(window_->Home().HasBrowser());
  const ServiceDeployment deployment = InstalledDeployment();
  const std::string information = "http://" +
                                  std::string(ServiceAuthority(deployment.webServiceHost, deployment.webServicePort)) +
                                  "/root/client/info.jsp";
  const std::string empty = " BYREF|VARIANT";
  EXPECT_EQ((std::vector<std::string>{"verb " + std::to_string(OLEIVERB_INPLACEACTIVATE),
                                      "invoke 104 method BSTR:" + information + empty + empty + empty + empty}),
            RecordingBrowser::Calls());
  HWND control = ::GetDlgItem(home, IDC_HOME_BROWSER);
  ASSERT_NE(nullptr, control);
  EXPECT_EQ(RecordingBrowser::Window(), control) << "the control does not carry the placeholder's id";
  EXPECT_EQ(home, ::GetParent(control));
  EXPECT_EQ("", TextOf(control)) << "the page says that it cannot show pages";
  RECT expected = {0, 123, 0 + 262, 123 + 95};  // the placeholder in the template
  ::MapDialogRect(home, &expected);
  const RECT place = RecordingBrowser::Place();
  EXPECT_EQ(expected.left, place.left);
  EXPECT_EQ(expected.top, place.top);
  EXPECT_EQ(expected.right, place.right);
  EXPECT_EQ(expected.bottom, place.bottom);
  window_->DestroyWindow();
  window_.reset();
}

// Records what a page asks of the main window.
class RecordingController : public MainControllerIF {
 public:
  void Start() override { calls.push_back("Start"); }
  void Stop() override { calls.push_back("Stop"); }
  void ApplySettings() override { calls.push_back("ApplySettings"); }
  void SyncHostedFolder() override { calls.push_back("SyncHostedFolder"); }
  void EnableSharedFolders(bool, bool) override { calls.push_back("EnableSharedFolders"); }
  void EnableIncomingFolder(bool, bool) override { calls.push_back("EnableIncomingFolder"); }
  void EnableVoiceCall(bool, bool) override { calls.push_back("EnableVoiceCall"); }
  void EnableVideoCall(bool, bool) override { calls.push_back("EnableVideoCall"); }
  std::vector<std::string> calls;
};

TEST_F(MainWindowTest, FolderPagesApplyAndCancel) {
  SettingsFile settings("username=peer1\r\npsfPath=C:\\Public\r\nifPath=C:\\In\r\nifPassword=old\r\n");
  Open();
  HWND shared = PageOf(4);
  HWND incoming = PageOf(5);
  EXPECT_EQ("C:\\Public", PageText(shared, IDC_SF_PUBLIC_PATH));
  EXPECT_EQ("C:\\In", PageText(incoming, IDC_IF_PATH));
  RecordingController controller;
  window_->IncomingFolder().SetController(&controller);
  ClickRow(5);
  SetTextOf(::GetDlgItem(incoming, IDC_IF_PATH), "D:\\Drop");
  SetTextOf(::GetDlgItem(incoming, IDC_IF_USER), "up");
  SetTextOf(::GetDlgItem(incoming, IDC_IF_PASSWORD), "new");
  EXPECT_EQ(std::vector<std::string>{kAppCaption},
            Answering([&] { Press(incoming, IDC_PAGE_APPLY); }, {{kFolderSettingsAppliedText, IDOK}}));
  EXPECT_EQ(std::vector<std::string>{"ApplySettings"}, controller.calls);
  HostConfig stored = settings.Read();
  EXPECT_STREQ("D:\\Drop", stored.ifPath);
  EXPECT_STREQ("up", stored.ifUsername);
  EXPECT_STREQ("new", stored.ifPassword);
  EXPECT_STREQ("C:\\Public", stored.psfPath) << "the Incoming Folder page wrote another page's field";
  EXPECT_STREQ("peer1", stored.username);

  // Cancel reads the file again.
  SetTextOf(::GetDlgItem(incoming, IDC_IF_PATH), "typed");
  Press(incoming, IDC_PAGE_CANCEL);
  EXPECT_EQ("D:\\Drop", PageText(incoming, IDC_IF_PATH));
  window_->IncomingFolder().SetController(window_.get());
}

TEST_F(MainWindowTest, SynchroniseAsksAboutUnsavedChanges) {
  SettingsFile settings("username=peer1\r\nhfPath=C:\\Hosted\r\n");
  Open();
  HWND shared = PageOf(4);
  RecordingController controller;
  window_->SharedFolders().SetController(&controller);
  ClickRow(4);
  SetTextOf(::GetDlgItem(shared, IDC_SF_HOSTED_PATH), "C:\\Other");
  SetTextOf(::GetDlgItem(shared, IDC_SF_PUBLIC_PATH), "C:\\Pub");
  // No: the edits return to the stored values and nothing is uploaded.
  Answering([&] { Press(shared, IDC_SF_SYNC); }, {{kApplyChangesQuestion, IDNO}});
  EXPECT_TRUE(controller.calls.empty()) << controller.calls.front();
  EXPECT_EQ("C:\\Hosted", PageText(shared, IDC_SF_HOSTED_PATH));
  EXPECT_EQ("", PageText(shared, IDC_SF_PUBLIC_PATH));
  EXPECT_STREQ("C:\\Hosted", settings.Read().hfPath);

  // Yes: applied (with its box), then uploaded.
  SetTextOf(::GetDlgItem(shared, IDC_SF_HOSTED_PATH), "C:\\Other");
  Answering([&] { Press(shared, IDC_SF_SYNC); },
            {{kApplyChangesQuestion, IDYES}, {kFolderSettingsAppliedText, IDOK}});
  EXPECT_EQ((std::vector<std::string>{"ApplySettings", "SyncHostedFolder"}), controller.calls);
  EXPECT_STREQ("C:\\Other", settings.Read().hfPath);

  // Unchanged: no question, straight to the upload.
  controller.calls.clear();
  EXPECT_EQ(std::vector<std::string>{}, Answering([&] { Press(shared, IDC_SF_SYNC); }, {}));
  EXPECT_EQ(std::vector<std::string>{"SyncHostedFolder"}, controller.calls);
  window_->SharedFolders().SetController(window_.get());
}

// A value that the settings file would give back otherwise is not stored:
// a box names it and says why, the file and the service keep what they
// had, the page keeps what was typed, and Synchronise uploads nothing. A
// path typed with blanks at its ends is stored and shown without them, so
// the next Synchronise finds nothing to apply.
TEST_F(MainWindowTest, FolderValuesTheFileCannotKeepAreRefused) {
  SettingsFile settings("username=peer1\r\nhfPath=C:\\Hosted\r\nprsfPassword=pw\r\n");
  const std::string before = settings.Bytes();
  Open();
  HWND shared = PageOf(4);
  RecordingController controller;
  window_->SharedFolders().SetController(&controller);
  ClickRow(4);
  struct Case {
    int edit;
    std::string typed;
    SettingProblem problem;
  } cases[] = {
      {IDC_SF_PROTECTED_PASSWORD, "pw ", {&HostConfig::prsfPassword, SettingFault::kEndBlank}},
      // As long as the folder chooser gives.
      {IDC_SF_HOSTED_PATH, "C:\\" + std::string(255, 'h'), {&HostConfig::hfPath, SettingFault::kTooLong}},
  };
  for (const Case& c : cases) {
    const std::string refusal(SettingRefusalText(c.problem));
    SCOPED_TRACE(refusal);
    Press(shared, IDC_PAGE_CANCEL);
    SetTextOf(::GetDlgItem(shared, c.edit), c.typed);
    EXPECT_EQ(std::vector<std::string>{kAppCaption},
              Answering([&] { Press(shared, IDC_PAGE_APPLY); }, {{refusal, IDOK}}));
    EXPECT_EQ(before, settings.Bytes()) << "the file changed";
    EXPECT_EQ(c.typed, PageText(shared, c.edit));
    EXPECT_EQ((std::vector<std::string>{kAppCaption, kAppCaption}),
              Answering([&] { Press(shared, IDC_SF_SYNC); }, {{kApplyChangesQuestion, IDYES}, {refusal, IDOK}}));
    EXPECT_EQ(before, settings.Bytes()) << "the file changed";
    EXPECT_TRUE(controller.calls.empty()) << controller.calls.front();
  }

  Press(shared, IDC_PAGE_CANCEL);
  SetTextOf(::GetDlgItem(shared, IDC_SF_HOSTED_PATH), " C:\\Other\t");
  Answering([&] { Press(shared, IDC_PAGE_APPLY); }, {{kFolderSettingsAppliedText, IDOK}});
  EXPECT_STREQ("C:\\Other", settings.Read().hfPath);
  EXPECT_EQ("C:\\Other", PageText(shared, IDC_SF_HOSTED_PATH));
  controller.calls.clear();
  // A question that comes all the same is answered Cancel by the driver.
  EXPECT_EQ(std::vector<std::string>{}, Answering([&] { Press(shared, IDC_SF_SYNC); }, {}));
  EXPECT_EQ(std::vector<std::string>{"SyncHostedFolder"}, controller.calls) << "asked to apply again";
  window_->SharedFolders().SetController(window_.get());
}

// The folder chooser is owned by the main window, which stays disabled
// while it is open (so neither Exit nor Close can run under it); a
// cancelled chooser changes no path and keeps what was typed.
TEST_F(MainWindowTest, FolderChooserIsOwnedByTheMainWindow) {
  SettingsFile settings("psfPath=C:\\Public\r\n");
  Open();
  HWND shared = PageOf(4);
  ClickRow(4);
  SetTextOf(::GetDlgItem(shared, IDC_SF_PROTECTED_USER), "typed");
  const HWND main = Hwnd();
  Driver d;
  RunDriven(
      [&] {
        Press(shared, IDC_SF_PUBLIC_BROWSE);
        return 0;
      },
      [main](Driver& d) {
        HWND chooser = d.WaitForDialog(kChooseFolderTitle);
        if (chooser == nullptr) return;
        d.Note(::GetWindow(chooser, GW_OWNER) == main ? "owned by the main window" : "other owner");
        d.Note(::IsWindowEnabled(main) ? "main window enabled" : "main window disabled");
        PressDialogButton(chooser, IDCANCEL);
      },
      d);
  EXPECT_EQ((std::vector<std::string>{"owned by the main window", "main window disabled"}), d.notes);
  EXPECT_TRUE(::IsWindowEnabled(main));
  EXPECT_EQ("C:\\Public", PageText(shared, IDC_SF_PUBLIC_PATH));
  EXPECT_EQ("typed", PageText(shared, IDC_SF_PROTECTED_USER));
}

// Apply with nothing changed still writes the settings file (here: the
// whole record where only two keys were) and says so.
TEST_F(MainWindowTest, ApplyWithoutChangesStillWritesTheFile) {
  SettingsFile settings("username=peer1\r\nifPath=C:\\In\r\n");
  const std::string before = settings.Bytes();
  Open();
  HWND incoming = PageOf(5);
  RecordingController controller;
  window_->IncomingFolder().SetController(&controller);
  ClickRow(5);
  EXPECT_EQ(std::vector<std::string>{kAppCaption},
            Answering([&] { Press(incoming, IDC_PAGE_APPLY); }, {{kFolderSettingsAppliedText, IDOK}}));
  EXPECT_EQ(std::vector<std::string>{"ApplySettings"}, controller.calls);
  EXPECT_NE(before, settings.Bytes()) << "the file was not written";
  EXPECT_NE(std::string::npos, settings.Bytes().find("ifPath=C:\\In\r\n")) << settings.Bytes();
  EXPECT_STREQ("peer1", settings.Read().username);
  window_->IncomingFolder().SetController(window_.get());
}

// The folder the chooser hands back (the system's chooser stood in for):
// a folder of the file system, or none.
LPITEMIDLIST g_chosenFolder = nullptr;
std::string g_chooserTitle;
LPITEMIDLIST WINAPI ChooseFolderForTest(LPBROWSEINFOA info) {
  g_chooserTitle = info->lpszTitle != nullptr ? info->lpszTitle : "";
  LPITEMIDLIST chosen = g_chosenFolder;
  g_chosenFolder = nullptr;  // the page frees it
  return chosen;
}

// Each "..." button: a folder chosen puts its path into the button's edit,
// and what was typed into the other edits stays; a virtual folder (one
// without a path, My Computer) changes nothing.
TEST_F(MainWindowTest, BrowseFillsItsOwnEditAndKeepsWhatWasTyped) {
  SettingsFile settings("psfPath=C:\\Public\r\nifPath=C:\\In\r\n");
  ImportRedirect chooser("shell32.dll", "SHBrowseForFolderA", reinterpret_cast<void*>(&ChooseFolderForTest));
  ASSERT_TRUE(chooser.Active());
  char windows[MAX_PATH] = "";
  ASSERT_NE(0u, ::GetWindowsDirectoryA(windows, MAX_PATH));
  Open();
  struct Case {
    int row, button, edit;
    bool virtualFolder;
  };
  const Case cases[] = {
      {4, IDC_SF_PUBLIC_BROWSE, IDC_SF_PUBLIC_PATH, false},        // Shared Folders: public
      {4, IDC_SF_PROTECTED_BROWSE, IDC_SF_PROTECTED_PATH, false},  // protected
      {4, IDC_SF_HOSTED_BROWSE, IDC_SF_HOSTED_PATH, false},        // Web Folder
      {5, IDC_IF_BROWSE, IDC_IF_PATH, false},                      // Incoming Folder
      {4, IDC_SF_PUBLIC_BROWSE, IDC_SF_PUBLIC_PATH, true},
      {5, IDC_IF_BROWSE, IDC_IF_PATH, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.button) + (c.virtualFolder ? " (My Computer)" : ""));
    HWND page = PageOf(c.row);
    ClickRow(c.row);
    // Typed into every edit of the page, not applied.
    std::map<int, std::string> typed;
    for (HWND child = ::GetWindow(page, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
      char cls[16] = "";
      ::GetClassNameA(child, cls, sizeof cls);
      if (_stricmp(cls, "Edit") != 0) continue;
      const int id = ::GetDlgCtrlID(child);
      typed[id] = "typed " + std::to_string(id);
      SetTextOf(child, typed[id]);
    }
    ASSERT_EQ(1u, typed.count(c.edit));
    if (c.virtualFolder) {
      ASSERT_TRUE(SUCCEEDED(::SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &g_chosenFolder)));
    } else {
      g_chosenFolder = ::ILCreateFromPathA(windows);
      ASSERT_NE(nullptr, g_chosenFolder);
    }
    Press(page, c.button);
    EXPECT_EQ(nullptr, g_chosenFolder) << "the chooser was not asked";
    EXPECT_EQ(kChooseFolderTitle, g_chooserTitle);
    for (const auto& [id, text] : typed) {
      if (id == c.edit && !c.virtualFolder) {
        EXPECT_EQ(0, _stricmp(windows, PageText(page, id).c_str())) << PageText(page, id);
      } else {
        EXPECT_EQ(text, PageText(page, id)) << "edit " << id;
      }
    }
    Press(page, IDC_PAGE_CANCEL);  // back to the stored values for the next case
  }
  EXPECT_STREQ("C:\\Public", settings.Read().psfPath) << "browsing wrote the file";
}

// Without a running service the upload is refused with the login message.
TEST_F(MainWindowTest, UploadNeedsTheService) {
  SettingsFile settings("username=peer1\r\nhfPath=C:\\Hosted\r\n");
  Open();
  EXPECT_EQ(std::vector<std::string>{kAppCaption},
            Answering([&] { window_->SyncHostedFolder(); }, {{kLoginFirstText, IDOK}}));
}

// The tray icon where the shell has a notification area: Wine's desktop
// "shell", whose task bar draws the icons at its right end (bare Xvfb has
// none, and the shell refuses the icon there). These tests run in that
// desktop (tests/support/desktop_run.sh).
class MainWindowTrayTest : public MainWindowTest {
 protected:
  static HWND TaskBar() { return ::FindWindowA("Shell_TrayWnd", nullptr); }
  // The task bar's right end, where the program's icon (the only one) is.
  static RECT IconPlace(HWND bar) {
    RECT r;
    ::GetWindowRect(bar, &r);
    return RECT{r.right - 24, r.top + 1, r.right - 1, r.bottom - 1};
  }
  // Pixels of the icon's place that differ from the bar's face (the colour
  // most of the place has): none where no icon is drawn.
  static int IconInk(HWND bar) {
    const Image shot = CaptureScreen(IconPlace(bar));
    std::map<std::uint32_t, int> counts;
    auto colour = [&](size_t i) {
      return (std::uint32_t{shot.pixels[i]} << 16) | (std::uint32_t{shot.pixels[i + 1]} << 8) | shot.pixels[i + 2];
    };
    for (size_t i = 0; i + 2 < shot.pixels.size(); i += 3) ++counts[colour(i)];
    if (counts.empty()) return 0;
    const std::uint32_t face =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
    int ink = 0;
    for (size_t i = 0; i + 2 < shot.pixels.size(); i += 3) {
      const std::uint32_t c = colour(i);
      const int difference = std::abs(int(c >> 16) - int(face >> 16)) + std::abs(int((c >> 8) & 0xFF) - int((face >> 8) & 0xFF)) +
                             std::abs(int(c & 0xFF) - int(face & 0xFF));
      if (difference > 60) ++ink;
    }
    return ink;
  }
  // A press and release of a mouse button at a point of the screen, as the
  // mouse gives them: the shell's task bar takes them and tells the icon's
  // window.
  static void ClickScreen(POINT at, bool right) {
    ::SetCursorPos(at.x, at.y);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    ::SendInput(2, input, sizeof(INPUT));
  }
  static POINT IconCentre(HWND bar) {
    const RECT place = IconPlace(bar);
    return POINT{place.right - 10, (place.top + place.bottom) / 2};
  }
  // Waits, without taking this thread's messages, until the icon's place
  // shows ink or shows none; what it showed last in `ink`.
  static bool IconShown(HWND bar, bool shown, int& ink) {
    const DWORD until = ::GetTickCount() + orvo::test::ScaledWaitMs(10000);
    for (;;) {
      ink = IconInk(bar);
      if ((ink >= 20) == shown) return true;
      if (static_cast<LONG>(::GetTickCount() - until) >= 0) return false;
      ::Sleep(50);
    }
  }
  // Whether a popup menu (the system's menu window class) shows.
  static bool MenuShown() {
    HWND menu = ::FindWindowA("#32768", nullptr);
    return menu != nullptr && ::IsWindowVisible(menu);
  }
};

TEST_F(MainWindowTrayTest, TrayNoticesShowTheWindow) {
  SettingsFile settings("");
  Open();
  HWND bar = TaskBar();
  ASSERT_NE(nullptr, bar) << "no task bar: this test runs in Wine's desktop \"shell\"";
  ASSERT_TRUE(window_->TrayIconAdded()) << "the shell refused the icon";
  int ink = 0;
  EXPECT_TRUE(IconShown(bar, true, ink)) << "the task bar shows no icon at its right end (" << ink << " pixels)";
  EXPECT_TRUE(WritePng("tray_icon.png", CaptureScreen(IconPlace(bar))));

  // A click on the icon shows the hidden window, with the left button or
  // the right one; the right one opens no menu.
  for (bool right : {false, true}) {
    Press(Hwnd(), IDC_MAIN_CLOSE_WINDOW);
    ASSERT_FALSE(::IsWindowVisible(Hwnd()));
    ClickScreen(IconCentre(bar), right);
    EXPECT_TRUE(PumpMessagesUntil([&] { return ::IsWindowVisible(Hwnd()) != FALSE; }, 10000))
        << (right ? "a right click" : "a click") << " on the icon did not show the window";
    EXPECT_FALSE(MenuShown()) << (right ? "a right click" : "a click") << " opened a menu";
  }
  // Notices that are no click leave the window hidden; a press or a
  // double click shows it.
  for (UINT ignored : {WM_MOUSEMOVE, WM_RBUTTONUP, WM_LBUTTONUP}) {
    window_->ShowWindow(SW_HIDE);
    ::SendMessageA(Hwnd(), kTrayNotifyMessage, 0, ignored);
    EXPECT_FALSE(::IsWindowVisible(Hwnd())) << MessageRecorder::MessageName(ignored);
  }
  for (UINT shows : {WM_RBUTTONDOWN, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}) {
    window_->ShowWindow(SW_HIDE);
    ::SendMessageA(Hwnd(), kTrayNotifyMessage, 0, shows);
    EXPECT_TRUE(::IsWindowVisible(Hwnd())) << MessageRecorder::MessageName(shows);
  }
  // A shell that says its task bar was made anew has the icon after it:
  // a restarted one forgot the icon (here taken from the shell behind the
  // window's back), and the window adds it again; one that still knows it
  // keeps it.
  const UINT taskbarCreated = ::RegisterWindowMessageA("TaskbarCreated");
  NOTIFYICONDATAA forgotten = {};
  forgotten.cbSize = sizeof forgotten;
  forgotten.hWnd = Hwnd();
  ASSERT_TRUE(::Shell_NotifyIconA(NIM_DELETE, &forgotten)) << "the shell did not know the window's icon";
  ASSERT_TRUE(IconShown(bar, false, ink)) << "the shell still shows the icon it forgot (" << ink << " pixels)";
  ::SendMessageA(Hwnd(), taskbarCreated, 0, 0);
  EXPECT_TRUE(window_->TrayIconAdded());
  EXPECT_TRUE(IconShown(bar, true, ink)) << "no icon after the broadcast of a task bar that forgot it (" << ink
                                         << " pixels)";
  ::SendMessageA(Hwnd(), taskbarCreated, 0, 0);
  EXPECT_TRUE(window_->TrayIconAdded()) << "a broadcast from a shell that still knew the icon";
  EXPECT_TRUE(IconShown(bar, true, ink)) << ink << " pixels";
}

// What the shell was last handed: the record's size, and its bytes up to
// that size (the rest zero).
DWORD g_notifySize = 0;
NOTIFYICONDATAA g_notifyRecord = {};
int g_notifyCalls = 0;
BOOL WINAPI RecordNotifyIcon(DWORD command, PNOTIFYICONDATAA data) {
  ++g_notifyCalls;
  g_notifySize = data->cbSize;
  std::memset(&g_notifyRecord, 0, sizeof g_notifyRecord);
  std::memcpy(&g_notifyRecord, data, std::min<std::size_t>(data->cbSize, sizeof g_notifyRecord));
  using Notify = BOOL(WINAPI*)(DWORD, PNOTIFYICONDATAA);
  const auto shell = reinterpret_cast<Notify>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("shell32.dll"), "Shell_NotifyIconA")));
  return shell(command, data);
}

// The icon goes to the shell in the first shell version's record, which
// every shell takes (its size differs between the 32- and 64-bit builds);
// a tip longer than that record's 63 characters is cut there, and the
// shell takes the icon.
TEST_F(MainWindowTrayTest, TheShellGetsTheFirstVersionsRecord) {
  ImportRedirect notify("shell32.dll", "Shell_NotifyIconA", reinterpret_cast<void*>(&RecordNotifyIcon));
  ASSERT_TRUE(notify.Active());
  SettingsFile settings("");
  g_notifyCalls = 0;
  Open();
  ASSERT_TRUE(window_->TrayIconAdded()) << "the shell refused the icon";
  ASSERT_LE(1, g_notifyCalls);
  EXPECT_EQ(static_cast<DWORD>(NOTIFYICONDATAA_V1_SIZE), g_notifySize);
  EXPECT_EQ(Hwnd(), g_notifyRecord.hWnd);
  EXPECT_EQ(static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP), g_notifyRecord.uFlags);
  EXPECT_EQ(kTrayNotifyMessage, g_notifyRecord.uCallbackMessage);
  EXPECT_STREQ("Orvo5", g_notifyRecord.szTip);

  HWND other = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, other);
  const std::string tip(100, 't');
  {
    TrayIcon icon;
    EXPECT_TRUE(icon.Add(other, WM_APP, IDI_TRAY, tip.c_str())) << "the shell refused a record of the first version";
    EXPECT_EQ(static_cast<DWORD>(NOTIFYICONDATAA_V1_SIZE), g_notifySize);
    EXPECT_EQ(tip.substr(0, 63), g_notifyRecord.szTip);
  }
  EXPECT_EQ(static_cast<DWORD>(NOTIFYICONDATAA_V1_SIZE), g_notifySize) << "the icon went with another record";
  ::DestroyWindow(other);
}

TEST_F(MainWindowTrayTest, CloseAsksBeforeTheServiceStops) {
  SettingsFile settings("");
  Open();
  HWND bar = TaskBar();
  ASSERT_NE(nullptr, bar) << "no task bar: this test runs in Wine's desktop \"shell\"";
  ASSERT_TRUE(window_->TrayIconAdded()) << "the shell refused the icon";
  int ink = 0;
  EXPECT_TRUE(IconShown(bar, true, ink)) << ink << " pixels";
  EXPECT_EQ(std::vector<std::string>{kAppCaption},
            Answering([&] { ::SendMessageA(Hwnd(), WM_CLOSE, 0, 0); }, {{kStopServiceQuestion, IDNO}}));
  EXPECT_TRUE(::IsWindowVisible(Hwnd()));
  EXPECT_FALSE(TakeQuit()) << "No ended the program";
  EXPECT_TRUE(window_->TrayIconAdded()) << "No removed the icon";
  EXPECT_TRUE(IconShown(bar, true, ink)) << "No took the icon from the task bar (" << ink << " pixels)";

  Answering([&] { Press(Hwnd(), IDC_MAIN_EXIT); }, {{kStopServiceQuestion, IDYES}});
  EXPECT_FALSE(::IsWindowVisible(Hwnd()));
  EXPECT_TRUE(TakeQuit()) << "Yes did not end the message loop";
  EXPECT_FALSE(window_->TrayIconAdded());
  EXPECT_TRUE(IconShown(bar, false, ink)) << "the icon stays on the task bar after Exit (" << ink << " pixels)";
  EXPECT_TRUE(WritePng("tray_after_exit.png", CaptureScreen(IconPlace(bar))));
}

// Keys as the program's message loop takes them: each message is offered
// to the main window first.
void PumpAsTheProgram(CQJHostDlg& window) {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (window.PreTranslateLoopMessage(msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

// A key pressed and released on the control that has the focus (Shift
// held through the thread's key state when asked).
void PressKey(CQJHostDlg& window, UINT key, bool shift = false) {
  BYTE keys[256];
  ::GetKeyboardState(keys);
  const BYTE before = keys[VK_SHIFT];
  keys[VK_SHIFT] = shift ? 0x80 : 0;
  ::SetKeyboardState(keys);
  HWND focus = ::GetFocus();
  const LPARAM scan = static_cast<LPARAM>(::MapVirtualKeyA(key, 0)) << 16;
  ::PostMessageA(focus, WM_KEYDOWN, key, scan | 1);
  ::PostMessageA(focus, WM_KEYUP, key, scan | 1 | (1u << 30) | (1u << 31));
  PumpAsTheProgram(window);
  keys[VK_SHIFT] = before;
  ::SetKeyboardState(keys);
}

std::string Describe(HWND control) {
  char cls[64] = "";
  ::GetClassNameA(control, cls, sizeof cls);
  std::ostringstream out;
  out << cls << " " << ::GetDlgCtrlID(control) << " \"" << TextOf(control) << "\"";
  return out.str();
}

// Tab moves the focus through the list, the shown page's controls and the
// bottom row, in this order, and comes back round; Shift+Tab goes the same way backwards.
// Escape and Enter leave the window and the focus as they were.
TEST_F(MainWindowTest, TabMovesTheFocus) {
  SettingsFile settings("psfPath=C:\\Public\r\n");
  Open();
  struct Case {
    int row;
    std::vector<int> pageControls;  // tab stops of the page that the round must visit
  };
  const Case cases[] = {
      {0, {IDC_HOME_LINK, IDC_HOME_LOGIN}},
      {4, {IDC_SF_PUBLIC_PATH, IDC_SF_PUBLIC_BROWSE, IDC_SF_PROTECTED_USER, IDC_SF_SYNC}},
  };
  for (const Case& c : cases) {
    ClickRow(c.row);
    HWND list = window_->PageList().m_hWnd;
    ::SetFocus(list);
    ASSERT_EQ(list, ::GetFocus());
    std::vector<HWND> round;
    std::string seen = Describe(list);
    for (int i = 0; i < 40; ++i) {
      HWND before = ::GetFocus();
      PressKey(*window_, VK_TAB);
      HWND now = ::GetFocus();
      ASSERT_NE(before, now) << kTitles[c.row] << ": Tab left the focus on " << Describe(before) << "; round " << seen;
      if (now == list) break;
      round.push_back(now);
      seen += " -> " + Describe(now);
    }
    ASSERT_EQ(list, ::GetFocus()) << kTitles[c.row] << ": Tab did not come back to the list: " << seen;
    std::vector<HWND> wanted = {::GetDlgItem(Hwnd(), IDC_MAIN_EXIT), ::GetDlgItem(Hwnd(), IDC_MAIN_CLOSE_WINDOW)};
    for (int id : c.pageControls) wanted.push_back(::GetDlgItem(PageOf(c.row), id));
    // In this order: the page's controls, then Exit, then Close Window.
    std::rotate(wanted.begin(), wanted.begin() + 2, wanted.end());
    size_t previous = 0;
    for (HWND w : wanted) {
      const size_t at = static_cast<size_t>(std::find(round.begin(), round.end(), w) - round.begin());
      EXPECT_NE(round.size(), at) << kTitles[c.row] << ": the round missed " << Describe(w) << "; round " << seen;
      EXPECT_LE(previous, at) << kTitles[c.row] << ": " << Describe(w) << " came too early; round " << seen;
      if (at != round.size()) previous = at;
    }
    for (HWND h : round)
      EXPECT_TRUE(::IsWindowVisible(h)) << kTitles[c.row] << ": Tab reached hidden " << Describe(h);
    // Backwards.
    for (auto it = round.rbegin(); it != round.rend(); ++it) {
      PressKey(*window_, VK_TAB, true);
      EXPECT_EQ(*it, ::GetFocus()) << kTitles[c.row] << ": Shift+Tab went to " << Describe(::GetFocus())
                                   << "; round " << seen;
    }
  }
  // A picture for people to look at: Shift+Tab came back to the page's
  // first edit; one Tab puts the focus on its "..." button.
  PressKey(*window_, VK_TAB);
  EXPECT_EQ(::GetDlgItem(PageOf(4), IDC_SF_PUBLIC_BROWSE), ::GetFocus()) << Describe(::GetFocus());
  Photograph("tab_focus_browse_button.png");
  // Escape and Enter in an edit: nothing closes or moves.
  HWND edit = ::GetDlgItem(PageOf(4), IDC_SF_PUBLIC_PATH);
  ::SetFocus(edit);
  for (UINT key : {VK_ESCAPE, VK_RETURN}) {
    PressKey(*window_, key);
    EXPECT_TRUE(::IsWindowVisible(Hwnd())) << "key " << key << " hid the window";
    EXPECT_EQ(edit, ::GetFocus()) << "key " << key << " moved the focus to " << Describe(::GetFocus());
    EXPECT_EQ(std::vector<int>{4}, VisiblePages()) << "key " << key;
    EXPECT_EQ("C:\\Public", PageText(PageOf(4), IDC_SF_PUBLIC_PATH)) << "key " << key;
  }
  EXPECT_FALSE(TakeQuit());
}

// The menu's own commands: File > Close Window hides the window (the
// service goes on), Help > About opens the About box.
TEST_F(MainWindowTest, MenuCommandsCloseWindowAndAbout) {
  SettingsFile settings("");
  Open();
  ASSERT_TRUE(::IsWindowVisible(Hwnd()));
  ::SendMessageA(Hwnd(), WM_COMMAND, MAKEWPARAM(ID_FILE_CLOSE_WINDOW, 0), 0);
  EXPECT_FALSE(::IsWindowVisible(Hwnd())) << "Close Window left the window shown";
  EXPECT_FALSE(TakeQuit()) << "Close Window ended the program";
  window_->ShowWindow(SW_SHOW);
  const std::vector<std::string> notes =
      Answering([&] { ::SendMessageA(Hwnd(), WM_COMMAND, MAKEWPARAM(ID_APP_ABOUT_CMD, 0), 0); },
                {{"Orvo5 Communicator Version 2.01", IDOK}});
  EXPECT_EQ(std::vector<std::string>{"About Orvo5 Communicator"}, notes);
  EXPECT_TRUE(::IsWindowVisible(Hwnd()));
}

// The system menu's About item opens the About box (its picture for
// people to look at).
TEST_F(MainWindowTest, AboutFromTheSystemMenu) {
  SettingsFile settings("");
  Open();
  Driver d;
  RunDriven(
      [&] {
        ::SendMessageA(Hwnd(), WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
        return 0;
      },
      [](Driver& d) {
        HWND about = d.WaitForDialog("About Orvo5 Communicator");
        if (about == nullptr) return;
        d.Note(TextOf(::GetDlgItem(about, IDC_ABOUT_VERSION)));
        ::RedrawWindow(about, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        RECT r;
        ::GetWindowRect(about, &r);
        if (!WritePng("about.png", CaptureScreen(r))) d.Fail("could not write about.png");
        PressDialogButton(about, IDOK);
      },
      d);
  EXPECT_EQ(std::vector<std::string>{"Orvo5 Communicator Version 2.01"}, d.notes);
  EXPECT_TRUE(::IsWindowVisible(Hwnd()));
}

// Every look repaints every page; 50 switches leave the GDI objects as
// they were.
TEST_F(MainWindowTest, LookSwitchesRepaintEveryPage) {
  SettingsFile settings("");
  Open();
  ASSERT_TRUE(GdiObjectCount::Install());
  for (int row = 0; row < 6; ++row) {
    ClickRow(row);
    MessageRecorder recorder({WM_PAINT}, PageOf(row));
    InstallLook(kLooks[row % 5]);
    window_->UpdateWindow();
    ::RedrawWindow(Hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    EXPECT_FALSE(recorder.Lines().empty()) << kTitles[row] << " was not painted after a look switch";
  }
  ClickRow(0);
  InstallLook(kLooks[4]);
  Pump();
  const GdiObjectCount::Snapshot before = GdiObjectCount::Take();
  for (int i = 0; i < 50; ++i) {
    InstallLook(kLooks[i % 5]);
    ::RedrawWindow(Hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
  }
  InstallLook(kLooks[4]);
  ::RedrawWindow(Hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump();
  EXPECT_EQ(before, GdiObjectCount::Take()) << GdiObjectCount::Describe(before);
}

// Pictures for people to look at: every page in the program's look, and
// the Home page in each of the five looks.
TEST_F(MainWindowTest, Pictures) {
  SettingsFile settings("username=peer1\r\npsfPath=C:\\Public\r\nifPath=C:\\Incoming\r\n");
  Open();
  const char* const files[] = {"home", "control_panel", "voice_call", "video_call", "shared_folders",
                               "incoming_folder"};
  for (int row = 0; row < 6; ++row) {
    ClickRow(row);
    Photograph(std::string("main_") + files[row] + ".png");
  }
  ClickRow(0);
  for (const Look& look : kLooks) {
    InstallLook(look);
    Photograph(std::string("home_") + look.name + ".png");
  }
  InstallLook(kLooks[4]);
}

}  // namespace
