#include "dialog_driver.h"

#include "test_support.h"

#include <dlgs.h>

#include <vector>

namespace orvo::test {

namespace {

constexpr UINT kTextTimeoutMs = 15000;

// A file dialog still making its folder view takes no message for a while:
// on a slow machine longer than the 5 s after which Wine counts a window
// as hung (on two busy processors more than 2 s were seen), so the texts
// wait the scaled budget instead of giving up on a "hung" dialog at once.
// A dialog that answers ends the wait at once.
bool SendWithin(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR* result) {
  return ::SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, ScaledWaitMs(kTextTimeoutMs), result) !=
         0;
}

}  // namespace

namespace {

// The first "Edit" among a window's descendants (Wine's file-name box is a
// ComboBoxEx32 holding a ComboBox holding the edit).
BOOL CALLBACK FindEdit(HWND window, LPARAM found) {
  char name[16] = "";
  ::GetClassNameA(window, name, sizeof name);
  if (lstrcmpiA(name, "Edit") != 0) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

}  // namespace

HWND FileNameBox(HWND fileDialog) {
  HWND combo = ::GetDlgItem(fileDialog, cmb13);
  if (combo != nullptr) {
    HWND edit = nullptr;
    ::EnumChildWindows(combo, FindEdit, reinterpret_cast<LPARAM>(&edit));
    if (edit != nullptr) return edit;
  }
  return ::GetDlgItem(fileDialog, edt1);
}

std::string ProposedFileName(HWND fileDialog) {
  HWND box = FileNameBox(fileDialog);
  if (box == nullptr) return std::string();
  std::vector<char> text(32768, '\0');
  DWORD_PTR copied = 0;
  SendWithin(box, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), &copied);
  text.back() = '\0';
  return text.data();
}

bool ChooseFileName(HWND fileDialog, const std::string& name) {
  HWND box = FileNameBox(fileDialog);
  if (box == nullptr) return false;
  DWORD_PTR ignored = 0;
  if (!SendWithin(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()), &ignored)) return false;
  PressDialogButton(fileDialog, IDOK);
  return true;
}

void PressDialogButton(HWND dialog, int id) {
  HWND button = ::GetDlgItem(dialog, id);
  ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

bool IsFileDialog(const WindowInfo& window) {
  return window.depth == 0 && window.visible && window.className == "#32770" && FileNameBox(window.hwnd) != nullptr;
}

}  // namespace orvo::test
