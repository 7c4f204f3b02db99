// The account and notice dialogs of Orvo5 run in this process as the main
// window runs them: the login prompt and the sign-up dialog modally, driven
// from a second thread as a user would drive them (text typed into the
// edits, buttons pressed, boxes answered), and the upload notice modeless.
// Pictures of the login and sign-up dialogs go to the test's output folder.
#include "AppTexts.h"
#include "ExtCmdManager.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"
#include "LoginPromptDialog.h"
#include "ProgramLook.h"
#include "SettingRefusal.h"
#include "SignUpDialog.h"
#include "SyncMsgDlg.h"
#include "dialog_driver.h"
#include "driven_dialogs.h"
#include "message_pump.h"
#include "png_file.h"
#include "resource.h"
#include "screen_capture.h"
#include "window_tree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

class CAccountDialogsTestApp : public CWinApp {
 public:
  // The program's boxes carry its name.
  CAccountDialogsTestApp() : CWinApp(orvo::app::kAppCaption) {}
};
CAccountDialogsTestApp theApp;

using namespace orvo::test;
using namespace orvo::app;


// The program's look, as Orvo5 installs it at start-up.
class LookEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { InstallProgramLook(); }
  void TearDown() override { InstallPaintManager(nullptr); }
};
const auto* const g_look = ::testing::AddGlobalTestEnvironment(new LookEnvironment);

void Photograph(HWND dialog, const char* file, Driver& d) {
  ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  RECT r;
  ::GetWindowRect(dialog, &r);
  if (!WritePng(file, CaptureScreen(r))) d.Fail(std::string("could not write ") + file);
}

HWND Item(HWND dialog, int id) { return ::GetDlgItem(dialog, id); }

// The prompt shows what it was given (the password hidden) and returns
// what the user typed.
TEST(LoginPromptDialogTest, ShowsTheAccountAndReturnsWhatWasTyped) {
  CLoginPromptDialog dlg;
  dlg.SetUserName("brisk");
  dlg.SetPassword("secret");
  Driver d;
  INT_PTR result = RunDriven(
      [&] { return dlg.DoModal(); },
      [](Driver& d) {
        HWND w = d.WaitForDialog("Orvo5 Communicator");
        if (w == nullptr) return;
        d.Note(TextOf(Item(w, IDC_LOGIN_PROMPT_TEXT)));
        d.Note(TextOf(Item(w, IDC_ACCOUNT_USER_NAME)));
        d.Note(TextOf(Item(w, IDC_ACCOUNT_PASSWORD)));
        d.Note((::GetWindowLongA(Item(w, IDC_ACCOUNT_PASSWORD), GWL_STYLE) & ES_PASSWORD) != 0 ? "hidden" : "shown");
        d.Note(TextOf(Item(w, IDOK)));
        SetTextOf(Item(w, IDC_ACCOUNT_USER_NAME), "tovik");
        SetTextOf(Item(w, IDC_ACCOUNT_PASSWORD), "lumo");
        Photograph(w, "login_dialog.png", d);
        PressDialogButton(w, IDOK);
      },
      d);
  EXPECT_EQ(IDOK, result);
  EXPECT_EQ((std::vector<std::string>{kLoginPromptText, "brisk", "secret", "hidden", "Login"}), d.notes);
  EXPECT_STREQ("tovik", dlg.GetUserName());
  EXPECT_STREQ("lumo", dlg.GetPassword());
}

// Empty fields are accepted; Cancel returns IDCANCEL and keeps the strings
// the dialog was given; a prompt of the caller's shows as it is written.
TEST(LoginPromptDialogTest, EmptyFieldsAndCancel) {
  {
    CLoginPromptDialog dlg;
    Driver d;
    INT_PTR result = RunDriven(
        [&] { return dlg.DoModal(); },
        [](Driver& d) {
          HWND w = d.WaitForDialog("Orvo5 Communicator");
          if (w != nullptr) PressDialogButton(w, IDOK);
        },
        d);
    EXPECT_EQ(IDOK, result);
    EXPECT_STREQ("", dlg.GetUserName());
    EXPECT_STREQ("", dlg.GetPassword());
  }
  {
    CLoginPromptDialog dlg;
    dlg.SetPrompt("Login failed & try again:");
    dlg.SetUserName("brisk");
    Driver d;
    INT_PTR result = RunDriven(
        [&] { return dlg.DoModal(); },
        [](Driver& d) {
          HWND w = d.WaitForDialog("Orvo5 Communicator");
          if (w == nullptr) return;
          d.Note(TextOf(Item(w, IDC_LOGIN_PROMPT_TEXT)));
          SetTextOf(Item(w, IDC_ACCOUNT_USER_NAME), "typed");
          PressDialogButton(w, IDCANCEL);
        },
        d);
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ(std::vector<std::string>{"Login failed & try again:"}, d.notes);
    EXPECT_STREQ("brisk", dlg.GetUserName());
  }
}

// An account that the settings file would give back otherwise (a password
// with a blank at an end) keeps the prompt open, with a box that names the
// password, and what was typed stays; the user name is taken without the
// blanks at its ends.
TEST(LoginPromptDialogTest, APasswordTheFileCannotKeepKeepsThePromptOpen) {
  const std::string refusal(AccountSaveRefusal("tovik", "lumo "));
  CLoginPromptDialog dlg;
  Driver d;
  INT_PTR result = RunDriven(
      [&] { return dlg.DoModal(); },
      [&refusal](Driver& d) {
        HWND w = d.WaitForDialog("Orvo5 Communicator");
        if (w == nullptr) return;
        SetTextOf(Item(w, IDC_ACCOUNT_USER_NAME), " tovik ");
        SetTextOf(Item(w, IDC_ACCOUNT_PASSWORD), "lumo ");
        PressDialogButton(w, IDOK);
        HWND box = d.WaitForDialog(refusal);
        if (box == nullptr) return;
        d.Note(TextOf(box));
        PressDialogButton(box, IDOK);
        if (!d.WaitUntilGone(refusal)) return;
        d.Note(::IsWindowVisible(w) ? "open" : "closed");
        d.Note(TextOf(Item(w, IDC_ACCOUNT_PASSWORD)));
        SetTextOf(Item(w, IDC_ACCOUNT_PASSWORD), "lumo");
        PressDialogButton(w, IDOK);
      },
      d);
  EXPECT_EQ(IDOK, result);
  EXPECT_EQ((std::vector<std::string>{kAppCaption, "open", "lumo "}), d.notes);
  EXPECT_STREQ("tovik", dlg.GetUserName());
  EXPECT_STREQ("lumo", dlg.GetPassword());
}

struct SignUpInput {
  const char* user;
  const char* password;
  const char* retyped;
  const char* email;
};

void TypeSignUp(HWND w, const SignUpInput& in) {
  SetTextOf(Item(w, IDC_ACCOUNT_USER_NAME), in.user);
  SetTextOf(Item(w, IDC_ACCOUNT_PASSWORD), in.password);
  SetTextOf(Item(w, IDC_ACCOUNT_RETYPED_PASSWORD), in.retyped);
  SetTextOf(Item(w, IDC_ACCOUNT_EMAIL), in.email);
}

std::string ReadSignUp(HWND w) {
  return TextOf(Item(w, IDC_ACCOUNT_USER_NAME)) + "|" + TextOf(Item(w, IDC_ACCOUNT_PASSWORD)) + "|" +
         TextOf(Item(w, IDC_ACCOUNT_RETYPED_PASSWORD)) + "|" + TextOf(Item(w, IDC_ACCOUNT_EMAIL));
}

const std::string g_endBlankPassword(
    SettingRefusalText(SettingProblem{&HostConfig::password, SettingFault::kEndBlank}));

// A problem shows its one box and keeps the dialog open with what was
// typed; Cancel then ends it.
TEST(SignUpDialogTest, AProblemKeepsTheDialogOpenWithTheEnteredValues) {
  struct Case {
    SignUpInput input;
    const char* box;
    const char* other;  // the box that must not come
  } cases[] = {
      {{"newuser", "Secret1", "secret1", "n@example.com"}, kPasswordMismatchText, kFillRequiredFieldsText},
      {{"newuser", "Secret1", "Secret1", ""}, kFillRequiredFieldsText, kPasswordMismatchText},
      // The account would be made, and the program could never log in to
      // it: the stored password would lose its blank.
      {{"newuser", "Secret1 ", "Secret1 ", "n@example.com"}, g_endBlankPassword.c_str(), kPasswordMismatchText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    CSignUpDialog dlg;
    Driver d;
    INT_PTR result = RunDriven(
        [&] { return dlg.DoModal(); },
        [&c](Driver& d) {
          HWND w = d.WaitForDialog("Sign Up");
          if (w == nullptr) return;
          TypeSignUp(w, c.input);
          PressDialogButton(w, IDOK);
          HWND box = d.WaitForDialog(c.box);
          if (box == nullptr) return;
          d.Note(TextOf(box));
          for (const WindowInfo& other : ReadAllWindows(::GetCurrentProcessId()))
            if (other.visible && other.text == c.other) d.Fail("the other box came too");
          PressDialogButton(box, IDOK);
          if (!d.WaitUntilGone(c.box)) return;
          d.Note(::IsWindowVisible(w) ? "open" : "closed");
          d.Note(ReadSignUp(w));
          PressDialogButton(w, IDCANCEL);
        },
        d);
    EXPECT_EQ(IDCANCEL, result);
    std::string typed = std::string(c.input.user) + "|" + c.input.password + "|" + c.input.retyped + "|" + c.input.email;
    EXPECT_EQ((std::vector<std::string>{kAppCaption, "open", typed}), d.notes);
  }
}

TEST(SignUpDialogTest, FilledFieldsEndWithOk) {
  CSignUpDialog dlg;
  Driver d;
  INT_PTR result = RunDriven(
      [&] { return dlg.DoModal(); },
      [](Driver& d) {
        HWND w = d.WaitForDialog("Sign Up");
        if (w == nullptr) return;
        d.Note(ReadSignUp(w));
        d.Note((::GetWindowLongA(Item(w, IDC_ACCOUNT_RETYPED_PASSWORD), GWL_STYLE) & ES_PASSWORD) != 0 ? "hidden"
                                                                                                       : "shown");
        TypeSignUp(w, {"newuser", "Secret1", "Secret1", "n@example.com"});
        Photograph(w, "sign_up_dialog.png", d);
        PressDialogButton(w, IDOK);
      },
      d);
  EXPECT_EQ(IDOK, result);
  EXPECT_EQ((std::vector<std::string>{"|||", "hidden"}), d.notes);
  EXPECT_STREQ("newuser", dlg.GetUserName());
  EXPECT_STREQ("Secret1", dlg.GetPassword());
  EXPECT_STREQ("n@example.com", dlg.GetEmail());
}

// The account is made with the user name as it is stored: without the
// blanks at its ends.
TEST(SignUpDialogTest, TheUserNameIsTakenWithoutBlanksAtItsEnds) {
  CSignUpDialog dlg;
  Driver d;
  INT_PTR result = RunDriven(
      [&] { return dlg.DoModal(); },
      [](Driver& d) {
        HWND w = d.WaitForDialog("Sign Up");
        if (w == nullptr) return;
        TypeSignUp(w, {" newuser\t", "Secret1", "Secret1", "n@example.com"});
        PressDialogButton(w, IDOK);
      },
      d);
  EXPECT_EQ(IDOK, result);
  EXPECT_STREQ("newuser", dlg.GetUserName());
}

// The look the program starts with: the Office 2007 R1 manager, and menus
// whose never-used commands are all shown, with no expand row and no
// rarely-used marks.
TEST(ProgramLookTest, MenusOpenWithEveryItemShown) {
  ASSERT_NE(nullptr, CurrentPaintManager());
  EXPECT_EQ(kExtThemeOffice2007R1, CurrentPaintManager()->GetThemeId());
  EXPECT_FALSE(CExtPopupMenuWnd::g_bMenuHideRarely);
  EXPECT_FALSE(CExtPopupMenuWnd::g_bMenuHighlightRarely);

  // A receiver and its never-used commands, both gone on every way out.
  struct Receiver {
    HWND window = ::CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    nullptr, nullptr);
    std::vector<UINT> ids{0x7A01, 0x7A02, 0x7A03};
    ~Receiver() {
      CancelMenuTracking();
      PumpMessagesUntil([] { return !IsMenuTracking(); }, kStepTimeoutMs);
      for (UINT id : ids) CmdManagerFromHolder()->RemoveCommand(CmdProfileNameForWindow(window), id);
      ::DestroyWindow(window);
    }
  } receiver;
  ASSERT_NE(HWND(nullptr), receiver.window);
  CExtCmdManager* manager = CmdManagerFromHolder();
  ASSERT_NE(nullptr, manager);
  auto menu = std::make_unique<CExtPopupMenuWnd>();
  menu->CreatePopupMenu(receiver.window);
  for (UINT id : receiver.ids) {
    CExtCmdItem* command = manager->AllocateCommand(CmdProfileNameForWindow(receiver.window), id);
    ASSERT_NE(nullptr, command);
    command->m_sMenuText.Format("Command %u", id);
    ASSERT_TRUE(command->IsRarelyUsed());
    ASSERT_TRUE(menu->InsertCommandItem(id));
  }
  // The track owns the menu from here on.
  ASSERT_TRUE(menu.release()->TrackPopupMenu(CExtPopupMenuWnd::kNoAnimation, 100, 100));
  CExtPopupMenuWnd* tracked = ExtMenuTrackingState().GetTrackedMenu();
  ASSERT_NE(nullptr, tracked);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(tracked->ItemIsDisplayed(i)) << i;
  RECT expand;
  EXPECT_FALSE(tracked->GetItemRect(CExtPopupMenuWnd::kItemExpand, expand, false));
}

// Escape, the close box and Cancel hide the notice; it stays a window that
// later shows find.
TEST(SyncMsgDlgTest, EscapeHidesTheNoticeForLaterShows) {
  CSyncMsgDlg dlg;
  ASSERT_TRUE(dlg.CreateModeless());
  HWND w = dlg.m_hWnd;
  std::vector<WindowInfo> tree = ReadWindowTree(w);
  EXPECT_NE(nullptr, FindInTree(tree, "Static", "Upload (synchronize) the Hosted Folder ..."))
      << FormatWindowTree(tree);
  EXPECT_FALSE(::IsWindowVisible(Item(w, IDOK)));
  EXPECT_FALSE(::IsWindowVisible(Item(w, IDCANCEL)));
  struct Step {
    const char* name;
    std::function<void()> act;
  } steps[] = {
      {"Cancel", [&] { ::SendMessageA(w, WM_COMMAND, IDCANCEL, 0); }},
      {"close box", [&] { ::SendMessageA(w, WM_CLOSE, 0, 0); }},
      {"Escape key",
       [&] {
         MSG msg = {w, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
         ::IsDialogMessageA(w, &msg);
       }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    dlg.ShowWindow(SW_SHOW);
    ASSERT_TRUE(::IsWindowVisible(w));
    s.act();
    // The close box's Cancel comes as a posted command.
    EXPECT_TRUE(PumpMessagesUntil([&] { return !::IsWindowVisible(w); }, kStepTimeoutMs));
    EXPECT_TRUE(::IsWindow(w));
  }
  dlg.ShowWindow(SW_SHOW);
  EXPECT_TRUE(::IsWindowVisible(w));
  dlg.DestroyWindow();
}

}  // namespace
