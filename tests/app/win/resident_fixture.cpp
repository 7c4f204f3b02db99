#include "resident_fixture.h"

#include "AppTexts.h"
#include "dialog_driver.h"
#include "window_tree.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace orvo::test {

namespace {

constexpr char kFriendsLead[] = "Your friends can access your Orvo5 service now.";

}  // namespace

std::string ResidentProgramTest::Install(const std::string& name, const std::string& settings) {
  const std::string folder = root_ + "/" + name;
  std::filesystem::create_directories(folder + "/hosted");
  std::error_code error;
  std::filesystem::copy_file(std::getenv("ORVO5_EXE"), folder + "/Orvo5.exe",
                             std::filesystem::copy_options::overwrite_existing, error);
  EXPECT_FALSE(error) << error.message();
  // Binary mode keeps the written "\r\n" as it is; text mode would turn it into "\r\r\n".
  std::ofstream(folder + "/hostcfg.txt", std::ios::binary)
      << "username=brisk\r\npassword=brisk\r\nhfPath=" << WindowsPath(folder + "/hosted") << "\r\n"
      << settings;
  return folder;
}

HWND ResidentProgramTest::StartLoggedIn(Orvo5Process& p, const std::string& folder) {
  // Read before the start, so that the login wait below looks only at commands of this run.
  const long since = standin_->LastSeq();
  if (!p.StartCopy(WindowsPath(folder + "/Orvo5.exe"), "", WindowsPath(folder))) {
    ADD_FAILURE() << "Orvo5 did not start";
    return nullptr;
  }
  // The box's text goes on with the address: found by its start.
  const WindowInfo* box = p.WaitForWindow([](const WindowInfo& w) {
    if (w.depth != 0 || !w.visible || w.className != kDialogClass || w.text != orvo::app::kAppCaption) return false;
    // Other boxes may carry the same caption, so the inner text decides; rfind from position 0
    // matches only at the start.
    for (const WindowInfo& inner : ReadWindowTree(w.hwnd))
      if (inner.text.rfind(kFriendsLead, 0) == 0) return true;
    return false;
  });
  if (box == nullptr) {
    ADD_FAILURE() << "no first-login box; windows:\n" << p.LastTreeText();
    return nullptr;
  }
  Record("first login", p.LastTreeText());
  PressDialogButton(box->hwnd, IDOK);
  EXPECT_FALSE(standin_->Wait("command", since, "&name=login", 60).empty()) << "the stand-in saw no login";
  const WindowInfo* main = p.WaitForTopLevel(kDialogClass, kRunningText);
  if (main == nullptr) {
    ADD_FAILURE() << "Home does not say that the service runs:\n" << p.LastTreeText();
    return nullptr;
  }
  EXPECT_EQ(kMainCaption, main->text);
  return main->hwnd;
}

// ASSERT failures return from this method only, so a caller that goes on must check
// HasFatalFailure itself.
void ResidentProgramTest::Exit(Orvo5Process& p, HWND main) {
  // Read before closing so the logout counts as new. WM_CLOSE is posted, because sending it would
  // block here while the question waits for its answer.
  const long before = standin_->LastSeq();
  ::PostMessageA(main, WM_CLOSE, 0, 0);
  const WindowInfo* question = p.WaitForTopLevel(kDialogClass, orvo::app::kStopServiceQuestion);
  ASSERT_NE(nullptr, question) << p.LastTreeText();
  PressDialogButton(question->hwnd, IDYES);
  ASSERT_TRUE(p.WaitForExit()) << p.LastTreeText();
  EXPECT_FALSE(standin_->Wait("command", before, "&name=logout", 30).empty()) << "the stand-in saw no logout";
}

HWND ResidentProgramTest::PageHolding(HWND main, int id) {
  // GetDlgItem searches direct children only, so each page is asked in turn; the first that has
  // the control wins.
  for (const WindowInfo& w : ReadWindowTree(main))
    if (w.depth == 1 && w.className == kDialogClass && ::GetDlgItem(w.hwnd, id) != nullptr) return w.hwnd;
  return nullptr;
}

}  // namespace orvo::test
