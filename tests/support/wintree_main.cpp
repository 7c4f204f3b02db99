// orvo-wintree: prints the window tree of the desktop, of one process or of
// one window, under Wine as on Windows (X tools do not see Wine's child
// windows). Run it with the same WINEPREFIX as the program looked at:
//
//   tools/wine-run.sh --build build/x86_64 build/x86_64/tests/support/orvo-wintree.exe [--pid N | 0xHWND]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "window_tree.h"

int main(int argc, char** argv) {
  using namespace orvo::test;
  std::vector<WindowInfo> tree;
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
    std::fprintf(stderr, "usage: orvo-wintree [--pid N | HWND]\n");
    return 2;
  }
  std::fputs(FormatWindowTree(tree).c_str(), stdout);
  return 0;
}
