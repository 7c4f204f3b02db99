// orvo-winmsg: sends (or posts) one message to a window and prints the
// answer. The window is a handle or "class:text" (either part may be empty;
// the first match of the window tree is used); the message a number or one
// of the names the message recorder knows.
//
//   orvo-winmsg "#32770:Settings" WM_CLOSE 0 0
//   orvo-winmsg --post 0x10064 0x111 1 0
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "message_recorder.h"
#include "test_support.h"
#include "window_tree.h"

namespace {

HWND FindTarget(const std::string& spec) {
  const std::size_t colon = spec.find(':');
  if (colon == std::string::npos)
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoull(spec.c_str(), nullptr, 0)));
  const auto tree = orvo::test::ReadAllWindows();
  const auto* w = orvo::test::FindInTree(tree, spec.substr(0, colon), spec.substr(colon + 1));
  return w != nullptr ? w->hwnd : nullptr;
}

bool ParseMessage(const char* text, UINT* pMessage) {
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 0);
  if (end != text && *end == '\0') {
    *pMessage = static_cast<UINT>(value);
    return true;
  }
  for (UINT m = 0; m < 0x10000; ++m)
    if (orvo::test::MessageRecorder::MessageName(m) == text) {
      *pMessage = m;
      return true;
    }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  int arg = 1;
  const bool bPost = argc > 1 && std::strcmp(argv[1], "--post") == 0;
  if (bPost)
    ++arg;
  if (argc - arg != 4) {
    std::fprintf(stderr, "usage: orvo-winmsg [--post] WINDOW MESSAGE WPARAM LPARAM\n");
    return 2;
  }
  HWND hWnd = FindTarget(argv[arg]);
  if (hWnd == nullptr || !::IsWindow(hWnd)) {
    std::fprintf(stderr, "orvo-winmsg: no window %s\n", argv[arg]);
    return 1;
  }
  UINT message = 0;
  if (!ParseMessage(argv[arg + 1], &message)) {
    std::fprintf(stderr, "orvo-winmsg: unknown message %s\n", argv[arg + 1]);
    return 2;
  }
  const WPARAM wParam = static_cast<WPARAM>(std::strtoull(argv[arg + 2], nullptr, 0));
  const LPARAM lParam = static_cast<LPARAM>(std::strtoll(argv[arg + 3], nullptr, 0));
  if (bPost) {
    const BOOL ok = ::PostMessageA(hWnd, message, wParam, lParam);
    std::printf("posted %s: %s\n", orvo::test::MessageRecorder::MessageName(message).c_str(),
                ok ? "ok" : "failed");
    return ok ? 0 : 1;
  }
  DWORD_PTR result = 0;
  if (::SendMessageTimeoutA(hWnd, message, wParam, lParam, SMTO_ABORTIFHUNG, orvo::test::ScaledWaitMs(10000), &result) == 0) {
    std::fprintf(stderr, "orvo-winmsg: no answer (error %lu)\n", ::GetLastError());
    return 1;
  }
  std::printf("%lld\n", static_cast<long long>(static_cast<LRESULT>(result)));
  return 0;
}
