// LAB's frame: its bars, its log, the bars menu's offers and the commands
// of the bars menu.
#include "lab_frame.h"

#include <cstdarg>
#include <new>

#include "ExtBarNcAreaButton.h"
#include "ExtCmdManager.h"
#include "ExtPopupColorMenuWnd.h"
#include "ExtPopupMenuWnd.h"
#include "ExtRegisteredMessages.h"
#include "ExtTrackedArea.h"
#include "lab_transport.h"
#include "pm_looks.h"

// Builds the docking test frame and reports what the docking library asks of it. OnCreate makes
// the bars, registers their commands and docks them; after that the map below routes commands,
// menu offers, outlines and chosen colours to handlers that write log lines and mostly let the
// framework or library carry on. LabBar and LabToolbar turn an id into a bar for these handlers,
// and null means the id has none. The bar range also spans ids without a bar, so a handler must
// allow for null.
BEGIN_MESSAGE_MAP(CLabFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_MESSAGE(WM_COPYDATA, CLabFrame::OnCopyDataMessage)
  ON_WM_TIMER()
  ON_MESSAGE(WM_SETMESSAGESTRING, CLabFrame::OnSetMessageString)
  ON_REGISTERED_MESSAGE(CExtControlBar::g_nMsgConstructPopupMenu, CLabFrame::OnConstructPopupMenu)
  ON_REGISTERED_MESSAGE(CExtControlBar::g_nMsgDrawTrackedArea, CLabFrame::OnDrawTrackedArea)
  ON_REGISTERED_MESSAGE(CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally, CLabFrame::OnColorChangedFinally)
  ON_UPDATE_COMMAND_UI_RANGE(kLabProperties, kLabFormat, CLabFrame::OnUpdateBarMenu)
  ON_COMMAND_EX_RANGE(kLabProperties, kLabFormat, CLabFrame::OnBarCheck)
  ON_COMMAND_RANGE(kLabCmdNew, kLabCmdRedo, CLabFrame::OnLabCommand)
  ON_UPDATE_COMMAND_UI_RANGE(kLabCmdNew, kLabCmdRedo, CLabFrame::OnUpdateLabCommand)
  ON_UPDATE_COMMAND_UI_RANGE(kLabCmdFill, kLabCmdText, CLabFrame::OnUpdateColourCommand)
END_MESSAGE_MAP()

// Panels ----------------------------------------------------------------------------------------

bool CLabPanelBar::Create(CFrameWnd* pFrame, const char* pszName, UINT nId) {
  // The bar's window must exist before the list box, which is created as its child; if either
  // fails the caller gets false and gives up creating the frame. LBS_NOINTEGRALHEIGHT keeps the
  // list box from cutting its height to whole rows, so it can take any height the bar gives it.
  const DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
  if (!CreateBar(pszName, pFrame, nId, dwStyle)) return false;
  if (!m_list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, CRect(0, 0, 10, 10), this,
                     kLabPanelChild))
    return false;
  for (const char* pszItem : {"first", "second", "third"}) m_list.AddString(pszItem);
  EnableDocking(CBRS_ALIGN_ANY);
  return true;
}

int CLabPanelBar::HitTestForHelp(int x, int y) const {
  // The help topic of the list box under the point (client coordinates).
  RECT rc;
  // GetWindowRect answers in screen coordinates, while the point is relative to the bar's client
  // area, so both corners are mapped before the test.
  m_list.GetWindowRect(&rc);
  ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
  const POINT pt{x, y};
  return ::PtInRect(&rc, pt) ? static_cast<int>(kLabPanelChild) : -1;
}

namespace {

// The options button that shows wherever the bar's caption does.
class CLabOptionsButton : public CExtBarNcAreaButtonMenu {
 public:
  explicit CLabOptionsButton(CExtControlBar* pBar) : CExtBarNcAreaButtonMenu(pBar) {}
  // This calls the base of the menu button's class directly and so skips that class's own
  // visibility rule; the bar's permission is the only further condition.
  bool IsVisible() const override { return CExtBarNcAreaButton::IsVisible() && m_pBar->IsOptionsButtonAllowed(); }
};

}  // namespace

void CLabOutputBar::CreateCaptionButtons() {
  // A second call must not add the buttons again, so a bar that already has some is left alone.
  if (GetCaptionButtonCount() != 0) return;
  AddCaptionButton(new (std::nothrow) CExtBarNcAreaButtonClose(this));
  AddCaptionButton(new (std::nothrow) CLabOptionsButton(this));
}

// The frame ---------------------------------------------------------------------------------------

CLabFrame::CLabFrame(const char* pszLogPath, int nLook) : m_nLook(nLook) {
  // Mode w empties a log left by an earlier run. If the file can't be opened m_pLog stays null,
  // which the destructor checks before closing.
  m_pLog = std::fopen(pszLogPath, "w");
}

CLabFrame::~CLabFrame() {
  if (m_pLog != nullptr) std::fclose(m_pLog);
}

// The arguments go through unchecked to LabLogV, so each must match its format exactly; that is
// why callers cast to the types that %u, %ld and %lX expect.
void CLabFrame::Log(const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  LabLogV(m_pLog, pszFormat, args);
  va_end(args);
}

BOOL CLabFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // The class must be registered before the window is created under its name. lab_client.cpp looks
  // for the frame by this same name, so the two must change together.
  if (!LabRegisterFrameClass(ClassName())) return FALSE;
  cs.lpszClass = ClassName();
  return CFrameWnd::PreCreateWindow(cs);
}

// Returning -1 from any step makes the window's creation fail. The order matters: the dock bars
// must be in place before a bar is docked, and the bars must exist before their titles are read
// for the commands.
int CLabFrame::OnCreate(LPCREATESTRUCT lpcs) {
  if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
  // Only 0 to 4 may index kLooks; any other number installs no look.
  if (m_nLook >= 0 && m_nLook < 5) pmtest::InstallLook(pmtest::kLooks[m_nLook]);
  static const UINT kIndicators[] = {ID_SEPARATOR};
  if (!m_status.Create(this) || !m_status.SetIndicators(kIndicators, 1)) return -1;
  // The 1 by 1 size is a placeholder: the framework gives the window with the id
  // AFX_IDW_PANE_FIRST whatever room the bars leave.
  if (!m_view.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL, CRect(0, 0, 1, 1), this,
                     AFX_IDW_PANE_FIRST))
    return -1;
  m_view.SetWindowText("LAB: the docking layer's test frame");
  // The library's dock bars in place of the framework's, as an application
  // of the library sets its frame up.
  if (!CExtControlBar::FrameEnableDocking(this)) return -1;
  if (!CreateToolbars()) return -1;
  if (!m_properties.Create(this, "Properties", kLabProperties) || !m_output.Create(this, "Output", kLabOutput) ||
      !m_tasks.Create(this, "Tasks", kLabTasks))
    return -1;
  // The bars' commands with their status prompts (the bars menu and the
  // caption buttons' fly-by put them on the status line).
  static const struct {
    UINT nId;
    const char* pszPrompt;
  } kPrompts[] = {{kLabProperties, "Shows or hides the properties"},
                  {kLabOutput, "Shows or hides the output"},
                  {kLabTasks, "Shows or hides the tasks"},
                  {kLabStandard, "Shows or hides the standard buttons"},
                  {kLabFormat, "Shows or hides the format buttons"}};
  for (const auto& prompt : kPrompts) {
    CExtCmdItem item(prompt.nId);
    CString strText;
    // LabBar is used without a null check here because it has a case for every id in kPrompts; a
    // new entry needs one there too. The bar's title becomes the command's menu text.
    LabBar(prompt.nId)->GetWindowText(strText);
    item.m_sMenuText = strText;
    item.m_sTipStatus = prompt.pszPrompt;
    CmdManagerFromHolder()->SetupCommand(CmdProfileNameForWindow(m_hWnd), item, true);
  }
  DockControlBar(&m_standard, AFX_IDW_DOCKBAR_TOP);
  // The layout must run first so that the Standard bar has its real position. Format's rectangle
  // is that one shifted right by its width plus 2, which asks for a place beside it in the same
  // row: from 44 to 244 it becomes 246 to 446.
  RecalcLayout();
  CRect rc;
  m_standard.GetWindowRect(&rc);
  rc.OffsetRect(rc.Width() + 2, 0);
  DockControlBar(&m_format, AFX_IDW_DOCKBAR_TOP, &rc);
  DockControlBar(&m_properties, AFX_IDW_DOCKBAR_LEFT);
  DockControlBar(&m_tasks, AFX_IDW_DOCKBAR_RIGHT);
  DockControlBar(&m_output, AFX_IDW_DOCKBAR_BOTTOM);
  RecalcLayout();
  // The timer polls for the request file. It is set last, so a frame that failed earlier never
  // starts it.
  SetTimer(kLabRequestTimer, kLabRequestTickMs, nullptr);
  return 0;
}

CExtToolControlBar* CLabFrame::LabToolbar(UINT nId) {
  switch (nId) {
    case kLabStandard: return &m_standard;
    case kLabFormat: return &m_format;
    // The Colours bar counts only once it has a window, so before ShowColourBar this answers null.
    // LabBar doesn't list it at all.
    case kLabColours: return m_colours.GetSafeHwnd() != NULL ? &m_colours : nullptr;
    default: return nullptr;
  }
}

CExtControlBar* CLabFrame::LabBar(UINT nId) {
  switch (nId) {
    case kLabProperties: return &m_properties;
    case kLabOutput: return &m_output;
    case kLabTasks: return &m_tasks;
    case kLabStandard: return &m_standard;
    case kLabFormat: return &m_format;
    default: return nullptr;
  }
}

BOOL CLabFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The high word is 0 for menu items and button clicks. Accelerators carry 1 and other control
  // notifications their own code, so those are not logged. Logging comes before routing and so
  // also records commands that nobody handles.
  if (HIWORD(wParam) == 0) Log("command 0x%04X", static_cast<unsigned>(LOWORD(wParam)));
  return CFrameWnd::OnCommand(wParam, lParam);
}

LRESULT CLabFrame::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
  Log("message-string %u", static_cast<unsigned>(wParam));
  return CFrameWnd::OnSetMessageString(wParam, lParam);
}

LRESULT CLabFrame::OnConstructPopupMenu(WPARAM wParam, LPARAM lParam) {
  // The record carries pointers: only this thread's own send is read.
  if (!ExtIsOwnPointerMessage(CExtControlBar::g_nMsgConstructPopupMenu, wParam, lParam)) return 0;
  auto* pData = reinterpret_cast<CExtControlBar::POPUP_MENU_EVENT_DATA*>(wParam);
  const bool bAfter = (pData->m_nFlags & CExtControlBar::POPUP_MENU_EVENT_DATA::kAfter) != 0;
  CExtPopupMenuWnd* pPopup = pData->m_pPopup;
  const int nCount = pPopup != nullptr ? pPopup->ItemGetCount() : 0;
  Log("offer %u %s %d", static_cast<unsigned>(pData->m_nEventType), bAfter ? "after" : "before", nCount);
  // The items are listed only after the menu is finished. An entry with command id 0 is written as
  // a dash, so A, such an entry and B give "A;-;B".
  if (bAfter && pPopup != nullptr) {
    std::string strItems;
    for (int i = 0; i < nCount; ++i) {
      const UINT nCmd = pPopup->ItemGetCmdID(i);
      strItems += nCmd == 0 ? std::string("-") : std::string(static_cast<LPCTSTR>(pPopup->ItemGetText(i)));
      if (i + 1 < nCount) strItems += ";";
    }
    Log("items %s", strItems.c_str());
  }
  // Only the first offer can be taken over. With m_nOfferAnswerType at 2, an offer of type 1 still
  // gets 0; at -1 the type is not compared.
  if (bAfter || (m_nOfferAnswerType >= 0 && pData->m_nEventType != m_nOfferAnswerType)) return 0;
  return m_nOfferAnswer;
}

LRESULT CLabFrame::OnColorChangedFinally(WPARAM wParam, LPARAM lParam) {
  // The colour has blue in its high byte and red in its low one, so RGB(200, 0, 0) is logged as
  // 0x0000C8.
  Log("color-final 0x%06lX cookie %ld", static_cast<unsigned long>(wParam), static_cast<long>(lParam));
  return 0;
}

LRESULT CLabFrame::OnDrawTrackedArea(WPARAM wParam, LPARAM lParam) {
  // The record carries pointers: only this thread's own send is read. It is
  // logged and left to the library to draw (kHandled stays clear).
  if (!ExtIsOwnPointerMessage(CExtControlBar::g_nMsgDrawTrackedArea, wParam, lParam)) return 0;
  const auto* pRecord = reinterpret_cast<const TrackedAreaRecord*>(wParam);
  const RECT& rc = pRecord->rc;
  Log("outline %d %s %ld %ld %ld %ld", pRecord->nKind, (pRecord->nFlags & TrackedAreaRecord::kErase) ? "erase" : "draw",
      static_cast<long>(rc.left), static_cast<long>(rc.top), static_cast<long>(rc.right), static_cast<long>(rc.bottom));
  return 0;
}

void CLabFrame::OnUpdateBarMenu(CCmdUI* pCmdUI, UINT) {
  CExtControlBar* pBar = LabBar(pCmdUI->m_nID);
  // An id in the range without a bar leaves pCmdUI untouched.
  if (pBar != nullptr) pBar->UpdateShowHideCmd(pCmdUI, true);
}

// FALSE tells the framework that the command was not handled here, so its routing goes on to other
// targets.
BOOL CLabFrame::OnBarCheck(UINT nId) { return CExtControlBar::ToggleBarById(this, nId, true) ? TRUE : FALSE; }
