// A window tree as text, for tests and for looking at a running program:
// class, text, rectangle, styles, owner and visibility of each window and
// of its children, indented by depth. Works for Wine's child windows, which
// X tools cannot see, and across processes (the text is asked for with a
// time bound, so a hung window cannot stop the dump).
//
//   0x00010064 "#32770" "Settings" (10,10)-(410,310) style=0x94C800C4 ex=0x00010101 owner=0x00010020 visible
//     0x00010066 "Button" "OK" (310,270)-(385,293) style=0x50010001 ex=0x00000004 id=1 visible
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace orvo::test {

struct WindowInfo {
  HWND hwnd = nullptr;
  int depth = 0;
  std::string className;
  std::string text;
  RECT rect = {};  // screen coordinates
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND owner = nullptr;
  int id = 0;      // control id of a child
  bool visible = false;
};

// The window and all its descendants, parents before children, in z-order.
std::vector<WindowInfo> ReadWindowTree(HWND root);
// Every top-level window of the desktop (or of one process when pid is not
// 0) with its descendants.
std::vector<WindowInfo> ReadAllWindows(DWORD pid = 0);
std::string FormatWindowTree(const std::vector<WindowInfo>& tree);
// The first window of the tree whose class and text match (empty = any).
const WindowInfo* FindInTree(const std::vector<WindowInfo>& tree, const std::string& className,
                             const std::string& text);

}  // namespace orvo::test
