#include "lab_transport.h"

#include <cstdio>
#include <cstdlib>

#include "ExtControlBar.h"
#include "ExtPopupMenuWnd.h"
#include "ExtSharedCursor.h"
#include "MenuTrackingState.h"
#include "menu_probe.h"
#include "pm_looks.h"
#include "window_tree.h"

namespace {

constexpr ULONG_PTR kLabRequest = 0x4C41;

// "menu": "tracked <items> <x> <y>" (the screen centre of the first item);
// "menuinput": "current <n>" once the menu takes input, "opening" before;
// "item <id>": "<x> <y>", the screen centre of that command's item. "none"
// without a menu on the screen (or without that item).
std::string AnswerMenu(const std::string& strVerb, const std::string& strArg) {
  CExtPopupMenuWnd* pMenu = LabShownTrackedMenu();
  if (pMenu == nullptr) return "none";
  if (strVerb == "menuinput") {
    if (ExtMenuTrackingState().GetInputLock() != nullptr) return "opening";
    return "current " + std::to_string(pMenu->GetCurrentItem());
  }
  const int nPos = strVerb == "menu" ? 0 : pMenu->ItemFindPosForCmdID(std::strtoul(strArg.c_str(), nullptr, 0));
  if (nPos < 0) return "none";
  const POINT pt = menuhost::ItemCentre(pMenu, nPos);
  const std::string strAt = std::to_string(pt.x) + " " + std::to_string(pt.y);
  return strVerb == "menu" ? "tracked " + std::to_string(pMenu->ItemGetCount()) + " " + strAt : strAt;
}

// The cursor LAB shows, by the library's shared cursors.
const char* CursorName() {
  const HCURSOR hCursor = ::GetCursor();
  if (hCursor == ExtSharedCursor(kExtCursorArrow)) return "arrow";
  if (hCursor == ExtSharedCursor(kExtCursorSizeAll)) return "sizeall";
  if (hCursor == ExtSharedCursor(kExtCursorSizeNS)) return "sizens";
  if (hCursor == ExtSharedCursor(kExtCursorSizeWE)) return "sizewe";
  return "other";
}

}  // namespace

CExtPopupMenuWnd* LabShownTrackedMenu() {
  CExtPopupMenuWnd* pMenu = IsMenuTracking() ? ExtMenuTrackingState().GetTrackedMenu() : nullptr;
  return pMenu != nullptr && pMenu->m_hWnd != NULL && pMenu->IsWindowVisible() ? pMenu : nullptr;
}

LRESULT LabServeCopyData(LPARAM lParam, const LabAnswerFn& fnAnswer) {
  const COPYDATASTRUCT* pData = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  if (pData == nullptr || pData->dwData != kLabRequest || pData->lpData == nullptr) return 0;
  const std::string strText(static_cast<const char*>(pData->lpData), pData->cbData);
  const size_t nLine = strText.find('\n');
  if (nLine == std::string::npos) return 0;
  const std::string strReplyPath = strText.substr(0, nLine);
  std::string strCommand = strText.substr(nLine + 1);
  while (!strCommand.empty() && (strCommand.back() == '\0' || strCommand.back() == '\n')) strCommand.pop_back();
  const std::string strReply = fnAnswer(strCommand);
  FILE* pReply = std::fopen(strReplyPath.c_str(), "w");
  if (pReply == nullptr) return 0;
  std::fputs(strReply.c_str(), pReply);
  std::fclose(pReply);
  return 1;
}

void LabServeRequestFile(const LabAnswerFn& fnAnswer) {
  FILE* pRequest = std::fopen("lab.request", "r");
  if (pRequest == nullptr) return;
  std::string strCommand;
  char buffer[512];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pRequest)) > 0) strCommand.append(buffer, n);
  std::fclose(pRequest);
  ::DeleteFileA("lab.request");
  while (!strCommand.empty() && (strCommand.back() == '\n' || strCommand.back() == '\r')) strCommand.pop_back();
  const std::string strReply = fnAnswer(strCommand);
  FILE* pReply = std::fopen("lab.reply.tmp", "w");
  if (pReply == nullptr) return;
  std::fputs(strReply.c_str(), pReply);
  std::fclose(pReply);
  ::MoveFileExA("lab.reply.tmp", "lab.reply", MOVEFILE_REPLACE_EXISTING);
}

void LabLogV(FILE* pLog, const char* pszFormat, va_list args) {
  if (pLog == nullptr) return;
  std::vfprintf(pLog, pszFormat, args);
  std::fputc('\n', pLog);
  std::fflush(pLog);
}

bool LabRegisterFrameClass(const char* pszClassName) {
  WNDCLASS wc = {};
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = pszClassName;
  return AfxRegisterClass(&wc) != FALSE;
}

bool LabAnswerCommon(CFrameWnd& frame, const std::string& strVerb, const std::string& strArg, int& nLook,
                     std::string& strReply) {
  if (strVerb == "look") {
    const int n = std::atoi(strArg.c_str());
    if (n < 0 || n > 4) {
      strReply = "error look 0-4";
      return true;
    }
    nLook = n;
    pmtest::InstallLook(pmtest::kLooks[n]);
    frame.RecalcLayout();
    frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    strReply = "ok";
    return true;
  }
  if (strVerb == "menu" || strVerb == "menuinput" || strVerb == "item") {
    strReply = AnswerMenu(strVerb, strArg);
    return true;
  }
  if (strVerb == "cursor") {
    strReply = std::string("\"") + CursorName() + "\"";
    return true;
  }
  if (strVerb == "pointer") {
    // Where LAB's thread has the pointer and its left button ("x y up" or
    // "x y down"): requests are answered on a timer tick, which comes only
    // once the input before it was taken, so a script that sees its last
    // move or click here knows LAB has handled it.
    POINT pt{0, 0};
    ::GetCursorPos(&pt);
    strReply = std::to_string(pt.x) + " " + std::to_string(pt.y) + (::GetKeyState(VK_LBUTTON) < 0 ? " down" : " up");
    return true;
  }
  if (strVerb == "idle") {
    // The drag and resize loops offer the thread's idle work (1) or not (0).
    CExtControlBar::SetIdleDuringTracking(std::atoi(strArg.c_str()) != 0);
    strReply = "ok";
    return true;
  }
  if (strVerb == "tree") {
    strReply = orvo::test::FormatWindowTree(orvo::test::ReadAllWindows(::GetCurrentProcessId()));
    return true;
  }
  return false;
}
