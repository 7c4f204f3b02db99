// LAB's "Colours" toolbar: three colour buttons whose menus tell the frame
// the chosen colour (logged as color-final), and the frame's update of
// their commands. A program that offers colour buttons handles their
// commands' update: without a handler the frame's automatic enabling would
// disable them, as it does any command nobody answers for.
#include "ExtBarColorButton.h"
#include "ExtCmdManager.h"
#include "ExtDockBar.h"
#include "lab_frame.h"

CExtBarButton* CLabColourBar::OnCreateBarCommandBtn(UINT nCmdId, UINT nStyle) {
  if (nCmdId < kLabCmdFill || nCmdId > kLabCmdText) return CExtToolControlBar::OnCreateBarCommandBtn(nCmdId, nStyle);
  return new CExtBarColorButton(this, nCmdId, nStyle, RGB(200, 0, 0), RGB(0, 0, 0), kLabColourCookie, true, true,
                                nullptr, nullptr, nCmdId - kLabCmdFill);
}

CExtToolControlBar* CLabFrame::ShowColourBar() {
  if (m_colours.GetSafeHwnd() != NULL) return &m_colours;
  const char* pszProfile = CmdProfileNameForWindow(m_hWnd);
  static const struct {
    UINT nId;
    const char* pszText;
    const char* pszTip;
  } kCommands[] = {{kLabCmdFill, "&Fill colour", "Fill colour"},
                   {kLabCmdLine, "&Line colour", "Line colour"},
                   {kLabCmdText, "&Text colour", "Text colour"}};
  for (const auto& c : kCommands) {
    CExtCmdItem item(c.nId);
    item.m_sMenuText = c.pszText;
    item.m_sTipTool = c.pszTip;
    if (!CmdManagerFromHolder()->SetupCommand(pszProfile, item, true)) return nullptr;
  }
  const DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC;
  static const UINT kIds[] = {kLabCmdFill, kLabCmdLine, kLabCmdText};
  if (!m_colours.CreateBar("Colours", this, kLabColours, dwStyle) ||
      !m_colours.SetButtons(kIds, int(sizeof(kIds) / sizeof(kIds[0]))))
    return nullptr;
  m_colours.EnableDocking(CBRS_ALIGN_ANY);
  // A row of its own below the Standard bar's: in that row the bar would
  // share the width with the other toolbars and hide buttons in its chevron.
  DockControlBar(&m_colours, AFX_IDW_DOCKBAR_TOP);
  if (auto* pDock = DYNAMIC_DOWNCAST(CExtDockBar, m_standard.m_pDockBar))
    pDock->InsertBarAsRow(&m_standard, &m_colours, false);
  RecalcLayout();
  return &m_colours;
}

void CLabFrame::OnUpdateColourCommand(CCmdUI* pCmdUI, UINT) {
  pCmdUI->Enable((m_nColoursDisabled & (1u << (pCmdUI->m_nID - kLabCmdFill))) == 0);
}
