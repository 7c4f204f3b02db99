// LAB's toolbars: "Standard" (New, Open, Save | Bold, Italic, Underline |
// the drop-downs Insert and Edit) and "Format" (Left, Centre, Right | Wrap),
// with the commands' texts, tips, prompts and icons in the frame's command
// profile, and the update handlers that check and uncheck them.
#include <cstdio>

#include "ExtCmdIcon.h"
#include "ExtCmdManager.h"
#include "ExtPaintManager.h"
#include "ExtPopupMenuWnd.h"
#include "lab_frame.h"

namespace {

struct LabCommand {
  UINT nId;
  const char* pszMenuText;
  const char* pszButtonText;  // shown on the button ("" for icon only)
  const char* pszTip;
  const char* pszPrompt;
  COLORREF clrIcon;  // -1: no icon
};

const LabCommand kLabCommands[] = {
    {kLabCmdNew, "&New", "", "New", "Makes a new document", RGB(40, 120, 200)},
    {kLabCmdOpen, "&Open...", "", "Open", "Opens a document", RGB(40, 160, 60)},
    {kLabCmdSave, "&Save", "", "Save", "Saves the document", RGB(200, 60, 40)},
    {kLabCmdBold, "&Bold", "", "Bold", "Makes the selection bold", RGB(120, 40, 160)},
    {kLabCmdItalic, "&Italic", "", "Italic", "Makes the selection italic", RGB(160, 120, 40)},
    {kLabCmdUnderline, "&Underline", "", "Underline", "Underlines the selection", RGB(0, 140, 140)},
    {kLabCmdInsert, "I&nsert", "", "Insert", "Inserts an object", RGB(90, 90, 200)},
    {kLabCmdEdit, "&Edit", "&Edit", "Edit", "Edits the document", COLORREF(-1)},
    {kLabCmdLeft, "&Left", "", "Align left", "Aligns the text left", RGB(200, 90, 0)},
    {kLabCmdCentre, "&Centre", "", "Centre", "Centres the text", RGB(0, 90, 200)},
    {kLabCmdRight, "&Right", "", "Align right", "Aligns the text right", RGB(90, 0, 200)},
    {kLabCmdWrap, "&Wrap", "&Wrap", "Wrap", "Wraps long lines", COLORREF(-1)},
    {kLabCmdPicture, "&Picture", "", "", "Inserts a picture", COLORREF(-1)},
    {kLabCmdTable, "&Table", "", "", "Inserts a table", COLORREF(-1)},
    {kLabCmdUndo, "&Undo", "", "", "Undoes the last change", COLORREF(-1)},
    {kLabCmdRedo, "&Redo", "", "", "Does the change again", COLORREF(-1)},
};

HMENU MakeDropDown(UINT nFirst, const char* pszFirst, const char* pszSecond) {
  HMENU hMenu = ::CreateMenu();
  HMENU hPopup = ::CreatePopupMenu();
  ::AppendMenuA(hPopup, MF_STRING, nFirst, pszFirst);
  ::AppendMenuA(hPopup, MF_STRING, nFirst + 1, pszSecond);
  ::AppendMenuA(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hPopup), "drop-down");
  return hMenu;
}

}  // namespace

bool CLabFrame::CreateToolbars() {
  // Menus show every item on the plain background, as the program's own
  // do: no command has a usage history that would tell rarely used ones
  // apart.
  CExtPopupMenuWnd::g_bMenuHideRarely = false;
  CExtPopupMenuWnd::g_bMenuHighlightRarely = false;
  const char* pszProfile = CmdProfileNameForWindow(m_hWnd);
  CExtCmdManager* pManager = CmdManagerFromHolder();
  for (const LabCommand& c : kLabCommands) {
    CExtCmdItem item(c.nId);
    item.m_sMenuText = c.pszMenuText;
    item.m_sToolbarText = c.pszButtonText;
    item.m_sTipTool = c.pszTip;
    item.m_sTipStatus = c.pszPrompt;
    if (!pManager->SetupCommand(pszProfile, item, true)) return false;
    if (c.clrIcon != COLORREF(-1)) {
      CExtCmdIcon icon;
      icon.AssignFromHICON(CreateFramedIcon16(c.clrIcon), false);
      pManager->SetCommandIcon(pszProfile, c.nId, icon);
    }
  }
  const DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
  static const UINT kStandard[] = {kLabCmdNew,       kLabCmdOpen, kLabCmdSave, 0, kLabCmdBold, kLabCmdItalic,
                                   kLabCmdUnderline, 0,           kLabCmdInsert, kLabCmdEdit};
  static const UINT kFormat[] = {kLabCmdLeft, kLabCmdCentre, kLabCmdRight, 0, kLabCmdWrap};
  if (!m_standard.CreateBar("Standard", this, kLabStandard, dwStyle) ||
      !m_standard.SetButtons(kStandard, int(sizeof(kStandard) / sizeof(kStandard[0]))))
    return false;
  m_standard.SetButtonMenu(8, MakeDropDown(kLabCmdPicture, "&Picture", "&Table"), true, true, false);
  m_standard.SetButtonMenu(9, MakeDropDown(kLabCmdUndo, "&Undo", "&Redo"), true, true, false);
  if (!m_format.CreateBar("Format", this, kLabFormat, dwStyle) ||
      !m_format.SetButtons(kFormat, int(sizeof(kFormat) / sizeof(kFormat[0]))))
    return false;
  m_standard.EnableDocking(CBRS_ALIGN_ANY);
  m_format.EnableDocking(CBRS_ALIGN_ANY);
  return true;
}

// Commands and their update ------------------------------------------------------------------------------------------

void CLabFrame::OnLabCommand(UINT nId) {
  switch (nId) {
    case kLabCmdBold: m_bBold = !m_bBold; break;
    case kLabCmdItalic: m_bItalic = !m_bItalic; break;
    // Mixed underlining becomes underlined, then plain.
    case kLabCmdUnderline: m_nUnderline = m_nUnderline == 1 ? 0 : 1; break;
    case kLabCmdLeft:
    case kLabCmdCentre:
    case kLabCmdRight: m_nAlign = nId; break;
    default: break;
  }
}

void CLabFrame::OnUpdateLabCommand(CCmdUI* pCmdUI, UINT) {
  switch (pCmdUI->m_nID) {
    case kLabCmdBold: pCmdUI->SetCheck(m_bBold ? 1 : 0); break;
    case kLabCmdItalic: pCmdUI->SetCheck(m_bItalic ? 1 : 0); break;
    // The selection starts with mixed underlining: the third state.
    case kLabCmdUnderline: pCmdUI->SetCheck(m_nUnderline); break;
    case kLabCmdLeft:
    case kLabCmdCentre:
    case kLabCmdRight: pCmdUI->SetRadio(pCmdUI->m_nID == m_nAlign); break;
    // Nothing can be saved until something changed.
    case kLabCmdSave: pCmdUI->Enable(m_bBold || m_bItalic); break;
    default: pCmdUI->Enable(TRUE); break;
  }
}
