/*
 * Turns the end of a hand-over into at most one message box, followed by the thread's quit
 * message. The box comes first because it runs its own message loop, which a pending WM_QUIT would
 * end at once.
 */
#include "HandOverFinish.h"

#include "AppTexts.h"

using orvo::app::HandOverEnd;

void FinishHandOver(CWnd& window, const HandOverEnd& end) {
  switch (end.box) {
    case HandOverEnd::kWindowNotice:
      window.MessageBox(end.text, orvo::app::kAppCaption, MB_OK);
      break;
    case HandOverEnd::kWindowSuccess:
      window.MessageBox(end.text, orvo::app::kAppCaption, MB_ICONINFORMATION);
      break;
    case HandOverEnd::kApplicationNotice:
      AfxMessageBox(end.text, MB_OK);
      break;
    case HandOverEnd::kNoBox:
      break;
  }
  ::PostQuitMessage(end.exitCode);
}

void FinishHandOver(CWnd& window, const std::optional<HandOverEnd>& end) {
  if (end) FinishHandOver(window, *end);
}
