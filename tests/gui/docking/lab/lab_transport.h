// How LAB's frames take their requests: a WM_COPYDATA (dwData 0x4C41,
// "LA") whose text holds the reply file's path on the first line and the
// request on the second, or a file lab.request in the working folder
// (for programs on another desktop) answered in lab.reply, written whole
// and then renamed.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

using LabAnswerFn = std::function<std::string(const std::string&)>;

// Answers a WM_COPYDATA request; 1 when the reply was written.
LRESULT LabServeCopyData(LPARAM lParam, const LabAnswerFn& fnAnswer);
// Answers lab.request when it is there.
void LabServeRequestFile(const LabAnswerFn& fnAnswer);
