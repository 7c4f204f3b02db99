#include "handover_fixture.h"

#include "AppTexts.h"
#include "dialog_driver.h"
#include "window_tree.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace orvo::test {

namespace {

constexpr char kDialogClass[] = "#32770";

}  // namespace

void Record(const std::string& title, const std::string& tree) {
  std::ofstream("window_trees.txt", std::ios::app) << "== " << title << "\n" << tree << "\n";
}

std::string WindowsPath(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

std::string ChildText(HWND dialog, int id) {
  std::vector<WindowInfo> tree = ReadWindowTree(dialog);
  for (const WindowInfo& w : tree)
    if (w.depth == 1 && w.id == id) return w.text;
  return std::string();
}

HWND WaitForDialogTitled(Orvo5Process& p, const std::string& title) {
  const WindowInfo* w = p.WaitForWindow([&](const WindowInfo& info) {
    return info.depth == 0 && info.visible && info.className == kDialogClass && info.text == title;
  });
  return w != nullptr ? w->hwnd : nullptr;
}

void AnswerBox(Orvo5Process& p, const char* text, DWORD exitCode, DWORD timeoutMs) {
  const WindowInfo* box = p.WaitForTopLevel(kDialogClass, text, timeoutMs);
  ASSERT_NE(nullptr, box) << "no box \"" << text << "\"; windows seen:\n" << p.LastTreeText();
  EXPECT_EQ(orvo::app::kAppCaption, box->text);
  Record(text, p.LastTreeText());
  PressDialogButton(box->hwnd, IDOK);
  ASSERT_TRUE(p.WaitForExit()) << "still running after its box was answered:\n" << p.LastTreeText();
  EXPECT_EQ(exitCode, p.ExitCode());
}

}  // namespace orvo::test
