// The hosts of the menu bar tests under Wine: a frame whose native menu the
// bar takes, an MDI frame, and a dialog like the main window (template 102,
// the bar is its "Velmora-ControlBar" custom control and loads menu 133;
// an edit holds the focus). Each records the commands it receives and
// (the dialog) whether Enter or Escape reached its OK or Cancel.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ExtMenuControlBar.h"
#include "ExtNCW.h"
#include "ExtResizableDialog.h"
#include "afxwin.h"

namespace menubarkit {

constexpr char kProfile[] = "MenuBarTest";

// The program's command profile, bound to the window (and so to the bars
// inside it), with the commands of the test menus.
void BindProfile(HWND hWnd);

class CBarFrame : public CFrameWnd {
 public:
  CExtMenuControlBar m_bar;
  std::vector<UINT> m_commands;
  // What reached the frame: its RecalcLayout calls, the windows whose
  // system menu the bar prepared ("CExtMenuControlBar::
  // g_nMsgPrepareSystemMenu"), and the walk requests of an open menu
  // ("CExtPopupMenuWnd::g_nMsgPopupNext"/"Prev") that the bar's hook left
  // to the frame's own procedure.
  int m_nRecalcs = 0;
  std::vector<HWND> m_prepared;
  int m_nWalksPassedOn = 0;
  // The frame refuses to have its system menus shown (it cancels their
  // preparing), as a host may: the bar's system-menu popup then fails.
  bool m_bRefuseSystemMenus = false;
  void RecalcLayout(BOOL bNotify = TRUE) override;
  // Made with the native menu IDR_MB_FRAME_MENU at the rectangle, docking
  // on (the framework's dock bars, or with bLibraryDocking the library's
  // outer dock bars that lay rows out), the bar docked at the top; shown
  // without activation.
  bool CreateWithBar(const RECT& rc, bool bActivate = false, bool bLibraryDocking = false);

 protected:
  // Every command of the test menus is handled (recorded), so that the
  // menus show them enabled.
  afx_msg void OnTestCommand(UINT nId);
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  void* m_pSystemPopup = nullptr;  // the popup of the last system menu prepared
};

class CBarMdiFrame : public CMDIFrameWnd {
 public:
  CExtMenuControlBar m_bar;
  bool CreateWithBar(const RECT& rc);
};

class CBarDialog : public CExtNCW<CExtResizableDialog> {
 public:
  CBarDialog();
  CExtMenuControlBar m_bar;
  std::vector<UINT> m_commands;
  // Run for each command after it is recorded (a command that opens a
  // modal box, for instance).
  std::function<void(UINT)> m_onCommand;
  int m_nOk = 0, m_nCancel = 0;
  // Modeless from the template at the screen point, shown, the edit
  // focused; bActivate false shows it without activation.
  bool CreateAt(POINT ptAt, bool bActivate = true);
  HWND Edit() const { return ::GetDlgItem(m_hWnd, 1040); }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { ++m_nOk; }
  void OnCancel() override { ++m_nCancel; }
  afx_msg void OnTestCommand(UINT nId);
  DECLARE_MESSAGE_MAP()
};

// The buttons' texts in order ("-" for a separator).
std::vector<std::string> ButtonTexts(CExtMenuControlBar& bar);
std::string Joined(const std::vector<std::string>& v);
// Runs the thread's messages until nothing is waiting.
void Drain();
// A key as the system posts it to the focus window (the Alt bit as Alt
// held gives it); the thread's loop takes it.
void PostKey(HWND hWnd, UINT nMessage, WORD vk, bool bAltHeld);

}  // namespace menubarkit
