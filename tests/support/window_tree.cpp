/*
 * Reads windows into a flat list of WindowInfo and turns that list into text. ReadWindowTree
 * starts at one window and ReadAllWindows at the top-level windows; both go through Walk, which
 * records a window with Describe and then its children one level deeper. Parents come before
 * children, and depth alone carries the nesting, which FormatWindowTree shows as indentation. The
 * windows may belong to other processes and can vanish during the reading.
 */
#include "window_tree.h"

#include "test_support.h"

#include <cstdio>

namespace orvo::test {

namespace {

// The time a window may take to answer WM_GETTEXT.
constexpr UINT kTextTimeoutMs = 500;

// The text the window keeps as its own (what DefWindowProc answers), read
// without a message: for a window whose thread was too busy to answer
// WM_GETTEXT in time (a slow machine, a box being made).
std::string StoredText(HWND hWnd) {
  wchar_t wide[512] = L"";
  if (::InternalGetWindowText(hWnd, wide, 512) <= 0) return std::string();
  char narrow[1024] = "";
  // The length -1 converts the terminator too; text that does not fit in `narrow` gives an empty
  // string.
  if (::WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, sizeof narrow, nullptr, nullptr) <= 0) return std::string();
  return narrow;
}

WindowInfo Describe(HWND hWnd, int depth) {
  WindowInfo info;
  info.hwnd = hWnd;
  info.depth = depth;
  char buffer[512] = "";
  ::GetClassNameA(hWnd, buffer, sizeof buffer);
  info.className = buffer;
  // The buffer still holds the class name, which would otherwise pass for the text of a window
  // that copies nothing.
  buffer[0] = '\0';
  DWORD_PTR copied = 0;
  if (::SendMessageTimeoutA(hWnd, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer),
                            SMTO_ABORTIFHUNG | SMTO_BLOCK, ScaledWaitMs(kTextTimeoutMs), &copied) != 0) {
    buffer[sizeof buffer - 1] = '\0';
    info.text = buffer;
  } else {
    info.text = StoredText(hWnd);
  }
  ::GetWindowRect(hWnd, &info.rect);
  info.style = static_cast<DWORD>(::GetWindowLongPtrA(hWnd, GWL_STYLE));
  info.exStyle = static_cast<DWORD>(::GetWindowLongPtrA(hWnd, GWL_EXSTYLE));
  info.owner = ::GetWindow(hWnd, GW_OWNER);
  // For a window that is not a child this slot holds its menu, not an id.
  if ((info.style & WS_CHILD) != 0)
    info.id = static_cast<int>(::GetWindowLongPtrA(hWnd, GWLP_ID));
  info.visible = ::IsWindowVisible(hWnd) != FALSE;
  return info;
}

void Walk(HWND hWnd, int depth, std::vector<WindowInfo>& out) {
  out.push_back(Describe(hWnd, depth));
  // Direct children only, in z-order; EnumChildWindows would flatten them.
  for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild != nullptr;
       hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    Walk(hChild, depth + 1, out);
}

struct TopLevelWalk {
  DWORD pid;
  std::vector<HWND> windows;
};

BOOL CALLBACK CollectTopLevel(HWND hWnd, LPARAM lParam) {
  auto* walk = reinterpret_cast<TopLevelWalk*>(lParam);
  DWORD pid = 0;
  ::GetWindowThreadProcessId(hWnd, &pid);
  if (walk->pid == 0 || walk->pid == pid)
    walk->windows.push_back(hWnd);
  return TRUE;
}

std::string Hex(const void* p) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%08llX",
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(p)));
  return text;
}

}  // namespace

std::vector<WindowInfo> ReadWindowTree(HWND root) {
  std::vector<WindowInfo> out;
  if (root != nullptr && ::IsWindow(root))
    Walk(root, 0, out);
  return out;
}

std::vector<WindowInfo> ReadAllWindows(DWORD pid) {
  TopLevelWalk walk{pid, {}};
  ::EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&walk));
  std::vector<WindowInfo> out;
  // The handles are collected first and walked afterwards, so a window may be gone by its turn.
  for (HWND hWnd : walk.windows)
    if (::IsWindow(hWnd))
      Walk(hWnd, 0, out);
  return out;
}

std::string FormatWindowTree(const std::vector<WindowInfo>& tree) {
  std::string text;
  for (const WindowInfo& w : tree) {
    // A line too long for the buffer is cut by snprintf; owner, id and visibility go straight into
    // `text` afterwards, so they and the newline survive the cut.
    char line[1024];
    // "%*s" with an empty string prints depth * 2 spaces: a grandchild at depth 2 gets 4.
    std::snprintf(line, sizeof line,
                  "%*s%s \"%s\" \"%s\" (%ld,%ld)-(%ld,%ld) style=0x%08lX ex=0x%08lX", w.depth * 2, "",
                  Hex(w.hwnd).c_str(), w.className.c_str(), w.text.c_str(),
                  static_cast<long>(w.rect.left), static_cast<long>(w.rect.top),
                  static_cast<long>(w.rect.right), static_cast<long>(w.rect.bottom),
                  static_cast<unsigned long>(w.style), static_cast<unsigned long>(w.exStyle));
    text += line;
    if (w.owner != nullptr)
      text += " owner=" + Hex(w.owner);
    if ((w.style & WS_CHILD) != 0)
      text += " id=" + std::to_string(w.id);
    text += w.visible ? " visible\n" : " hidden\n";
  }
  return text;
}

// The pointer leads into `tree`, which must outlive it unchanged. The comparison is exact and
// case-sensitive; with both strings empty the first entry matches, and null means no match.
const WindowInfo* FindInTree(const std::vector<WindowInfo>& tree, const std::string& className,
                             const std::string& text) {
  for (const WindowInfo& w : tree)
    if ((className.empty() || className == w.className) && (text.empty() || text == w.text))
      return &w;
  return nullptr;
}

}  // namespace orvo::test
