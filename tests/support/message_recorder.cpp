/*
 * Three hooks on the current thread feed one list of records. The hook procedures are static, so
 * they reach the recorder through a thread-local pointer and hand each message to Add, which
 * filters with Wanted and appends in order of arrival. Lines and Table turn the list into text
 * later. A recorder has to be destroyed on the thread that made it, because the pointer it clears
 * belongs to that thread.
 */
#include "message_recorder.h"

#include <algorithm>
#include <cstdio>

namespace orvo::test {

namespace {

// The recorder of this thread (hooks carry no context of their own).
thread_local MessageRecorder* t_pRecorder = nullptr;

struct Name {
  UINT message;
  const char* name;
};

// Searched from the top, so the first entry with a matching value gives the name; messages absent
// from here are shown by number.
const Name kNames[] = {
    {WM_CREATE, "WM_CREATE"}, {WM_DESTROY, "WM_DESTROY"}, {WM_MOVE, "WM_MOVE"},
    {WM_SIZE, "WM_SIZE"}, {WM_ACTIVATE, "WM_ACTIVATE"}, {WM_SETFOCUS, "WM_SETFOCUS"},
    {WM_KILLFOCUS, "WM_KILLFOCUS"}, {WM_ENABLE, "WM_ENABLE"}, {WM_SETTEXT, "WM_SETTEXT"},
    {WM_PAINT, "WM_PAINT"}, {WM_CLOSE, "WM_CLOSE"}, {WM_QUIT, "WM_QUIT"},
    {WM_ERASEBKGND, "WM_ERASEBKGND"}, {WM_SYSCOLORCHANGE, "WM_SYSCOLORCHANGE"},
    {WM_SHOWWINDOW, "WM_SHOWWINDOW"}, {WM_SETTINGCHANGE, "WM_SETTINGCHANGE"},
    {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"}, {WM_SETCURSOR, "WM_SETCURSOR"},
    {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"}, {WM_SETFONT, "WM_SETFONT"},
    {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"}, {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
    {WM_NOTIFY, "WM_NOTIFY"}, {WM_STYLECHANGING, "WM_STYLECHANGING"},
    {WM_STYLECHANGED, "WM_STYLECHANGED"}, {WM_DISPLAYCHANGE, "WM_DISPLAYCHANGE"},
    {WM_GETICON, "WM_GETICON"}, {WM_SETICON, "WM_SETICON"}, {WM_NCCREATE, "WM_NCCREATE"},
    {WM_NCDESTROY, "WM_NCDESTROY"}, {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
    {WM_NCHITTEST, "WM_NCHITTEST"}, {WM_NCPAINT, "WM_NCPAINT"}, {WM_NCACTIVATE, "WM_NCACTIVATE"},
    {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"}, {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
    {WM_NCLBUTTONUP, "WM_NCLBUTTONUP"}, {WM_NCLBUTTONDBLCLK, "WM_NCLBUTTONDBLCLK"},
    {WM_KEYDOWN, "WM_KEYDOWN"}, {WM_KEYUP, "WM_KEYUP"}, {WM_CHAR, "WM_CHAR"},
    {WM_INITDIALOG, "WM_INITDIALOG"}, {WM_COMMAND, "WM_COMMAND"}, {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
    {WM_TIMER, "WM_TIMER"}, {WM_MOUSEMOVE, "WM_MOUSEMOVE"}, {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
    {WM_LBUTTONUP, "WM_LBUTTONUP"}, {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
    {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"}, {WM_RBUTTONUP, "WM_RBUTTONUP"},
    {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"}, {WM_MOUSELEAVE, "WM_MOUSELEAVE"},
    {WM_NCMOUSELEAVE, "WM_NCMOUSELEAVE"}, {WM_THEMECHANGED, "WM_THEMECHANGED"},
    {CB_ADDSTRING, "CB_ADDSTRING"}, {CB_GETCOUNT, "CB_GETCOUNT"}, {LB_ADDSTRING, "LB_ADDSTRING"},
};

}  // namespace

// Unlisted messages are named by range: 0x8003 becomes "WM_APP+3", 0x0405 becomes "WM_USER+5", and
// a registered message such as 0xC001 stays "0xC001".
std::string MessageRecorder::MessageName(UINT message) {
  for (const Name& n : kNames)
    if (n.message == message)
      return n.name;
  char text[32];
  if (message >= WM_APP && message < 0xC000)
    std::snprintf(text, sizeof text, "WM_APP+%u", message - WM_APP);
  else if (message >= WM_USER && message < WM_APP)
    std::snprintf(text, sizeof text, "WM_USER+%u", message - WM_USER);
  else
    std::snprintf(text, sizeof text, "0x%04X", message);
  return text;
}

MessageRecorder::MessageRecorder(std::vector<UINT> messages, HWND only)
    : m_messages(std::move(messages)), m_only(only) {
  // Set before the hooks go in, so that a hook that runs at once finds its recorder.
  t_pRecorder = this;
  // Naming the thread keeps the hooks local to it, which is why no module handle is needed for
  // procedures inside this program.
  const DWORD tid = ::GetCurrentThreadId();
  m_hCall = ::SetWindowsHookExA(WH_CALLWNDPROC, CallWndProc, nullptr, tid);
  m_hRet = ::SetWindowsHookExA(WH_CALLWNDPROCRET, CallWndRetProc, nullptr, tid);
  m_hGet = ::SetWindowsHookExA(WH_GETMESSAGE, GetMsgProc, nullptr, tid);
}

MessageRecorder::~MessageRecorder() {
  if (m_hCall != nullptr)
    ::UnhookWindowsHookEx(m_hCall);
  if (m_hRet != nullptr)
    ::UnhookWindowsHookEx(m_hRet);
  if (m_hGet != nullptr)
    ::UnhookWindowsHookEx(m_hGet);
  // Leaves the pointer alone when another recorder has taken it over in the meantime.
  if (t_pRecorder == this)
    t_pRecorder = nullptr;
}

// Both filters must pass. IsChild accepts descendants at any depth; a message posted to the thread
// itself has no window, so it passes only when no window was asked for.
bool MessageRecorder::Wanted(HWND hWnd, UINT message) const {
  if (!m_messages.empty() && std::find(m_messages.begin(), m_messages.end(), message) == m_messages.end())
    return false;
  return m_only == nullptr || hWnd == m_only || ::IsChild(m_only, hWnd);
}

// wParam and lParam are stored as plain values. Where one is a pointer, what it points to may be
// gone by the time the record is read, so it must not be followed later.
void MessageRecorder::Add(RecordedMessage::Kind kind, HWND hWnd, UINT message, WPARAM wParam,
                          LPARAM lParam, LRESULT result) {
  if (!Wanted(hWnd, message))
    return;
  RecordedMessage r;
  r.kind = kind;
  r.hwnd = hWnd;
  r.message = message;
  r.wParam = wParam;
  r.lParam = lParam;
  r.result = result;
  m_records.push_back(r);
}

// Runs before the window procedure gets the message. Messages sent from inside that procedure are
// therefore recorded between this entry and its "returned" entry.
LRESULT CALLBACK MessageRecorder::CallWndProc(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode == HC_ACTION && t_pRecorder != nullptr) {
    const auto* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
    t_pRecorder->Add(RecordedMessage::kSent, p->hwnd, p->message, p->wParam, p->lParam, 0);
  }
  // The next hook is called whether or not the message was recorded, so other hooks on the thread
  // keep working; the first argument is ignored by the system.
  return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// Runs after the window procedure has answered, which is the only point where the result is known.
LRESULT CALLBACK MessageRecorder::CallWndRetProc(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode == HC_ACTION && t_pRecorder != nullptr) {
    const auto* p = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    t_pRecorder->Add(RecordedMessage::kReturned, p->hwnd, p->message, p->wParam, p->lParam,
                     p->lResult);
  }
  return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// The hook also runs for a peek that leaves the message in the queue; recording that too would
// list the message twice.
LRESULT CALLBACK MessageRecorder::GetMsgProc(int nCode, WPARAM wParam, LPARAM lParam) {
  // Each posted message once: when it is removed from the queue.
  if (nCode == HC_ACTION && wParam == PM_REMOVE && t_pRecorder != nullptr) {
    const auto* p = reinterpret_cast<const MSG*>(lParam);
    t_pRecorder->Add(RecordedMessage::kPosted, p->hwnd, p->message, p->wParam, p->lParam, 0);
  }
  return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// Skips the answers unless asked for them. A WM_NCHITTEST with wParam 0 that was answered with 20
// gives "sent WM_NCHITTEST" and, with returns, also "returned WM_NCHITTEST = 20".
std::vector<std::string> MessageRecorder::Lines(bool bWithReturns) const {
  std::vector<std::string> lines;
  for (const RecordedMessage& r : m_records) {
    if (r.kind == RecordedMessage::kReturned && !bWithReturns)
      continue;
    // Indexed by RecordedMessage::Kind, so the order must follow the enum.
    static const char* const kKinds[] = {"sent", "posted", "returned"};
    std::string line = std::string(kKinds[r.kind]) + " " + MessageName(r.message);
    char text[64];
    if (r.wParam != 0) {
      std::snprintf(text, sizeof text, " 0x%llX", static_cast<unsigned long long>(r.wParam));
      line += text;
    }
    if (r.kind == RecordedMessage::kReturned) {
      std::snprintf(text, sizeof text, " = %lld", static_cast<long long>(r.result));
      line += text;
    }
    lines.push_back(line);
  }
  return lines;
}

std::string MessageRecorder::Table() const {
  std::string text;
  // Returns are included so that there is one line for each record; otherwise lines[i] would not
  // belong to m_records[i].
  const std::vector<std::string> lines = Lines(true);
  for (std::size_t i = 0; i < m_records.size(); ++i) {
    // The class is looked up now, not when the message came; the text starts empty for a window
    // destroyed since.
    char cls[64] = "";
    ::GetClassNameA(m_records[i].hwnd, cls, sizeof cls);
    char lParam[32];
    std::snprintf(lParam, sizeof lParam, "0x%llX",
                  static_cast<unsigned long long>(m_records[i].lParam));
    text += lines[i] + "  lParam=" + lParam + "  (" + cls + ")\n";
  }
  return text;
}

std::vector<std::string> MessageRecorder::Sequence(std::initializer_list<const char*> lines) {
  return std::vector<std::string>(lines.begin(), lines.end());
}

}  // namespace orvo::test
