// A stand-in toolbar for the button tests: a child window that holds a row
// of CExtBarButton objects, answers their questions as a toolbar does
// (tracked button, status prompts, capture, fonts), paints them through the
// installed look, and logs the prompts and commands its owner receives.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ExtBarButton.h"
#include "ExtCmdManager.h"
#include "ExtPmPaintData.h"

namespace bartest {

// Command ids of the kit's profile.
enum : UINT { kIdOpen = 40001, kIdSave = 40002, kIdBold = 40003, kIdFile = 40004, kIdEdit = 40005 };

// The bar's owner: a frame-like window that logs commands and prompts.
class FakeOwner : public CWnd {
 protected:
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;
};

class FakeBar : public CWnd, public CExtBarButtonHost, public ExtPmControlBarFacts, public ExtPmToolbarFacts {
 public:
  FakeBar();
  ~FakeBar() override;

  // A top-level owner (logging WM_COMMAND and prompts) with this bar as its
  // child at (0, 0), cx x cy, and a command profile "bartest" with the
  // kit's commands: texts, tips, accelerators and 16 x 16 icons.
  bool Create(int cx, int cy);
  CExtBarButton* Add(UINT nCmdId, UINT nStyle = 0);
  // Lays the buttons out in one row from x = 0 (measured with the bar
  // font), as a docked toolbar would.
  void LayOutRow();
  std::vector<std::unique_ptr<CExtBarButton>>& Buttons() { return m_buttons; }
  HWND Owner() const { return m_owner.GetSafeHwnd(); }

  // CExtBarButtonHost.
  CWnd* HostWnd() override { return this; }
  bool IsLargeIcons() override { return m_bLargeIcons; }
  bool IsShowTipsOnButtons() override { return true; }
  bool IsShowShortcutsInTips() override { return m_bShortcuts; }
  bool IsMenuBar() override { return false; }
  bool IsNoRotateMode() override { return false; }
  bool IsDockedVertically() override { return false; }
  bool IsFloating() override { return false; }
  bool IsLayoutRightToLeftWindow() override { return false; }
  int GetTrackAlignment() override { return 4; }
  bool IsFrameInHelpMode() override { return false; }
  int GetHostButtonsCount() override { return int(m_buttons.size()); }
  int GetButtonIndex(const CExtBarButton* pButton) override;
  int GetTrackedIndex() override { return m_nTracked; }
  void InvalidateButton(int nIndex) override;
  void ToolbarTrackButton(int nIndex) override;
  void CancelAllBarTracking() override;
  void UpdateButtonCmdUI(int) override {}
  void RecalcAfterCmdChange() override { LayOutRow(); }
  COLORREF OnQueryButtonTextColor(CExtBarButton*) override { return COLORREF(-1); }
  HFONT GetBarFont(bool bVertical) override;
  void SetStatusPrompt(UINT nCmdId) override;
  void ActivateFloatingFrame() override {}
  void CaptureMouse() override { ::SetCapture(m_hWnd); }
  void ReleaseMouse() override {
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  }
  void PaintTrackedButtonInto(CDC& dc, const CWnd& wndPopup, const RECT& rcExcludeScreen) override;

  // What the looks ask: a toolbar docked at the top of a frame.
  bool IsBarGripperLike() const override { return true; }
  bool IsBarDocked() const override { return true; }
  DWORD BarToolbarOptions() const override { return 0; }
  bool IsToolbarFloating() const override { return false; }
  bool ToolbarHasDockBar() const override { return true; }
  bool IsToolbarMenuBar() const override { return false; }
  bool IsToolbarPanelBar() const override { return false; }
  bool ToolbarHasLiveDockSite() const override { return true; }
  bool ToolbarKeepsSquareLeadingEnd() const override { return true; }
  bool IsToolbarDockedVertically() const override { return false; }
  RECT ToolbarClientRect() const override;
  int ToolbarOpenButton() const override;

  // Adds a button object made by the caller (a chevron).
  CExtBarButton* Adopt(CExtBarButton* pButton);
  void PaintButtons(CDC& dc);

  bool m_bLargeIcons = false;
  bool m_bShortcuts = false;

 protected:
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;

 private:
  std::vector<std::unique_ptr<CExtBarButton>> m_buttons;
  int m_nTracked = -1;
  FakeOwner m_owner;
};

// What the owners of fake bars received: "WM_COMMAND 40001", "prompt 40001".
extern std::vector<std::string> g_log;
std::string Joined(const std::vector<std::string>& lines);

// A menu with two commands (for drop-down buttons); the caller owns it.
HMENU MakeDropMenu(UINT nFirstId);

}  // namespace bartest
