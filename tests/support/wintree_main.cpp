// orvo-wintree: prints the window tree of the desktop, of one process or of
// one window, under Wine as on Windows (X tools do not see Wine's child
// windows). Run it with the same WINEPREFIX as the program looked at:
//
//   tools/wine-run.sh --build build/x86_64 build/x86_64/tests/support/orvo-wintree.exe [--pid N | 0xHWND]
//
// With --focus it prints the desktop's foreground window and the window
// that has the keyboard focus in its thread, as the tree names them:
//
//   foreground 0x00010064 "#32770" "Orvo5"
//   focus 0x00010066 "Button" "&No"
//
// so a script that is about to press a key can first wait until the key
// will reach the window it means (keys go to the focus of the foreground
// thread, whatever the pointer does).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "window_tree.h"

namespace {

void PrintWindowLine(const char* role, HWND hWnd) {
  std::printf("%s", role);
  if (hWnd == nullptr) {
    std::printf(" none\n");
    return;
  }
  const auto tree = orvo::test::ReadWindowTree(hWnd);
  if (tree.empty()) {
    std::printf(" none\n");
    return;
  }
  const std::string text = orvo::test::FormatWindowTree({tree.front()});
  const std::size_t end = text.find(" (");
  std::printf(" %s\n", text.substr(0, end).c_str());
}

int PrintFocus() {
  const HWND hForeground = ::GetForegroundWindow();
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  HWND hFocus = nullptr;
  if (hForeground != nullptr &&
      ::GetGUIThreadInfo(::GetWindowThreadProcessId(hForeground, nullptr), &info))
    hFocus = info.hwndFocus;
  PrintWindowLine("foreground", hForeground);
  PrintWindowLine("focus", hFocus);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace orvo::test;
  std::vector<WindowInfo> tree;
  if (argc == 2 && std::strcmp(argv[1], "--focus") == 0) return PrintFocus();
  if (argc == 3 && std::strcmp(argv[1], "--pid") == 0) {
    tree = ReadAllWindows(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 0)));
  } else if (argc == 2 && std::strcmp(argv[1], "--help") != 0) {
    HWND hWnd = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoull(argv[1], nullptr, 0)));
    if (!::IsWindow(hWnd)) {
      std::fprintf(stderr, "orvo-wintree: %s is not a window\n", argv[1]);
      return 1;
    }
    tree = ReadWindowTree(hWnd);
  } else if (argc == 1) {
    tree = ReadAllWindows();
  } else {
    std::fprintf(stderr, "usage: orvo-wintree [--pid N | HWND | --focus]\n");
    return 2;
  }
  std::fputs(FormatWindowTree(tree).c_str(), stdout);
  return 0;
}
