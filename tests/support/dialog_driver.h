// Drives dialogs from outside, as a user would: presses their buttons, and
// in a system Save As / Open dialog types a name into the file-name box.
// Works across processes (the text goes by WM_SETTEXT, the presses as
// posted WM_COMMAND).
#pragma once

#include "window_tree.h"

#include <windows.h>

#include <string>

namespace orvo::test {

// The file-name box of a common file dialog (the edit of its file-name
// combo box, or the plain edit some versions use); null when none.
HWND FileNameBox(HWND fileDialog);
// The name the dialog proposes (the file-name box's text).
std::string ProposedFileName(HWND fileDialog);
// Puts `name` (a plain name or a full path) into the file-name box and
// presses the dialog's OK button (Save or Open); false without the box.
bool ChooseFileName(HWND fileDialog, const std::string& name);
// Presses a dialog's button by id (WM_COMMAND as a click sends it).
void PressDialogButton(HWND dialog, int id);
// Whether a top-level window is a common file dialog (a "#32770" with a
// file-name box).
bool IsFileDialog(const WindowInfo& window);

}  // namespace orvo::test
