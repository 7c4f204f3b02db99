// What the themed controls' tests share: the test dialog (every control of
// the library, created from controls_dialog.rc, the WM_COMMAND messages it
// receives in a log), a message pump that runs the framework's
// pre-translation as the modal loop does, and real input through SendInput.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ExtButton.h"
#include "ExtEdit.h"
#include "ExtGroupBox.h"
#include "ExtHyperLinkButton.h"
#include "ExtLabel.h"
#include "ExtResizableDialog.h"

namespace orvo::test {

// Pumps this thread's messages (pre-translated as in the framework's
// loops) until the condition holds or the time is up (the budget scaled
// to this machine, ScaledWaitMs); the condition's last answer.
bool PumpUntil(const std::function<bool()>& done, DWORD dwTimeoutMs = 5000);
// Pumps until this thread has nothing left to handle: no input, no posted
// or sent message, no window to paint. Timers are left to come on their
// own (a running one would never let the queue be quiet).
bool PumpUntilQuiet();

// Input through the system's input queue; each returns once the thread
// has handled what the input brought (PumpUntilQuiet).
void MoveMouseTo(POINT ptScreen);
void ClickAt(POINT ptScreen);
// The left button pressed (true) or let go where the pointer is.
void LeftButton(bool bDown);
void KeyDown(WORD vk);
void KeyUp(WORD vk);
void Keys(std::initializer_list<WORD> keys);
// For a timer that types into a tracked menu: sends the key (down and up)
// and answers true only when no key has waited in the thread's queue and no
// menu animation has held input back for the last 50 ms, so two keys never reach the menu within its 20 ms key
// interval, however late the timer runs.
bool SendKeySpaced(WORD vk);
// The centre of a window, or a point of it given from its client's top-left.
POINT CentreOf(HWND hWnd);
POINT ClientPoint(HWND hWnd, int x, int y);

// The test dialog. Controls are subclassed in OnInitDialog by the kinds
// that exist; WM_COMMAND messages from the controls are logged as "id
// code". With a script, the dialog runs it once it is shown and then ends
// itself (modal) or just runs it (modeless).
class CControlsDialog : public CExtResizableDialog {
 public:
  CControlsDialog();
  ~CControlsDialog() override;

  std::vector<std::string> m_log;
  std::function<void(CControlsDialog&)> m_script;

  CExtButton m_btnPush, m_btnDefault, m_btnCheck, m_btnRadio1, m_btnRadio2, m_btnSplit, m_btnAdopt,
      m_btnDisabled, m_btnHidden, m_btnTip;
  CExtHyperLinkButton m_link;
  CExtLabel m_lblCenter, m_lblRight, m_lblVCenter, m_lblBold;
  CExtEdit m_edit, m_editFlat, m_editReadOnly;
  CExtGroupBox m_group0, m_group1, m_group2, m_group3, m_group4, m_groupEmpty, m_group4Empty;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  HWND Item(int nId) const { return ::GetDlgItem(m_hWnd, nId); }
  std::string Log() const;
};

// Runs the script in the modal test dialog (DoModal); the dialog's command
// log, "id code" entries joined by ", ".
std::string RunModalScript(const std::function<void(CControlsDialog&)>& script);

}  // namespace orvo::test
