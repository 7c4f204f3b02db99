// What LAB's two frames (the docking frame and the MDI variant) share: how
// they take their requests, their log, their window class and the requests
// they answer alike.
//
// Requests come as a WM_COPYDATA (dwData 0x4C41,
// "LA") whose text holds the reply file's path on the first line and the
// request on the second, or a file lab.request in the working folder
// (for programs on another desktop) answered in lab.reply, written whole
// and then renamed.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <string>

#include "afxext.h"
#include "afxwin.h"

class CExtPopupMenuWnd;

using LabAnswerFn = std::function<std::string(const std::string&)>;

// Answers a WM_COPYDATA request; 1 when the reply was written.
LRESULT LabServeCopyData(LPARAM lParam, const LabAnswerFn& fnAnswer);
// Answers lab.request when it is there.
void LabServeRequestFile(const LabAnswerFn& fnAnswer);
// Both frames look for lab.request on this timer of theirs, every 100 ms.
// A test that pumps until LAB is idle dispatches its ticks but does not take
// them for work (labtest::PumpUntilIdle): the id is LAB's own.
constexpr UINT_PTR kLabRequestTimer = 0x4C41;
constexpr UINT kLabRequestTickMs = 100;

// One line of the log, flushed at once (nothing without a log).
void LabLogV(FILE* pLog, const char* pszFormat, va_list args);
// The frame's window class (button-face background, double clicks).
bool LabRegisterFrameClass(const char* pszClassName);
// The requests both frames answer alike: "look <0-4>" (nLook follows),
// "menu", "menuinput", "item <command id>", "cursor", "pointer", "tree"
// and "idle <0|1>"; false for any other verb.
bool LabAnswerCommon(CFrameWnd& frame, const std::string& strVerb, const std::string& strArg, int& nLook,
                     std::string& strReply);
// The popup menu being tracked, once it is on the screen; else null.
CExtPopupMenuWnd* LabShownTrackedMenu();
// One bar of a dump (lab_requests.cpp): class, id, rectangles, stored
// sizes, flags, caption buttons; a run-time bar's state too.
std::string LabBarJson(CControlBar& bar);

// Pieces of LAB's JSON replies.
namespace labjson {

inline std::string Json(const RECT& rc) {
  return "[" + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom) + "]";
}

inline std::string Field(const char* pszName, const std::string& value) {
  return std::string("\"") + pszName + "\":" + value;
}

}  // namespace labjson
