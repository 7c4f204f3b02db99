// What the end-to-end tests of the hand-over modes do with Orvo5's windows:
// keep the window trees they looked at, wait for a dialog by its caption,
// read a control's text and answer the box that ends the process.
#pragma once

#include "orvo5_process.h"

#include <windows.h>

#include <string>

namespace orvo::test {

// Keeps every tree the test looked at in window_trees.txt of its output
// folder.
void Record(const std::string& title, const std::string& tree);
std::string WindowsPath(std::string path);
// The text of a dialog's child by id (empty when none).
std::string ChildText(HWND dialog, int id);
// A visible top-level dialog of the process with that caption; null after
// the time-out.
HWND WaitForDialogTitled(Orvo5Process& p, const std::string& title);
// Answers the box (caption "Orvo5") holding `text` and expects the process
// to end with `exitCode`.
void AnswerBox(Orvo5Process& p, const char* text, DWORD exitCode, DWORD timeoutMs = Orvo5Process::kStepTimeoutMs);

}  // namespace orvo::test
