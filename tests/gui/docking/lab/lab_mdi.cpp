// LAB's MDI variant: the frame, its menu bar and document windows, and its
// requests.
#include "lab_mdi.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "ExtBarMdiRightButton.h"
#include "ExtCmdManager.h"
#include "ExtControlBar.h"
#include "lab_transport.h"
#include "png_file.h"
#include "pm_looks.h"
#include "screen_capture.h"

namespace {

// Runs an MDI frame that is driven and inspected by text requests. A request comes in through
// WM_COPYDATA or through the file that the request timer looks for, and both ways lead to Answer,
// which acts on the frame or returns the JSON that Dump builds. OnCreate prepares the command
// profile, the menu bar and the bar site, then the first documents. Window handles collect in
// m_children; Children filters out the dead ones, and the position in its result is the document
// number a request gives.
constexpr char kProfile[] = "LabMdi";

using labjson::Field;
using labjson::Json;

std::string Bool(bool b) { return b ? "true" : "false"; }

// The rectangle comes by value, so the caller's client coordinates stay as they were. Counting it
// as two points converts both corners in one call.
RECT ToScreen(HWND hWnd, RECT rc) {
  ::MapWindowPoints(hWnd, NULL, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

// MF_POPUP hands each popup to the menu it is appended to, so destroying the returned menu
// destroys both popups as well.
HMENU BuildFrameMenu() {
  HMENU hFile = ::CreatePopupMenu();
  ::AppendMenuA(hFile, MF_STRING, kLabMdiCmdNew, "&New");
  ::AppendMenuA(hFile, MF_STRING, kLabMdiCmdClose, "&Close");
  HMENU hWindow = ::CreatePopupMenu();
  ::AppendMenuA(hWindow, MF_STRING, ID_WINDOW_CASCADE, "&Cascade");
  ::AppendMenuA(hWindow, MF_STRING, ID_WINDOW_TILE_HORZ, "&Tile");
  HMENU hMenu = ::CreateMenu();
  ::AppendMenuA(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hFile), "&File");
  ::AppendMenuA(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hWindow), "&Window");
  return hMenu;
}

}  // namespace

// Document windows -------------------------------------------------------------------------------

BOOL CLabMdiChild::PreCreateWindow(CREATESTRUCT& cs) {
  // The icon is the class's only: the menu bar reads it from the class.
  WNDCLASS wc = {};
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ::DefMDIChildProc;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.hIcon = ::LoadIcon(nullptr, IDI_INFORMATION);
  // A class brush given as a system colour is the colour's index plus one, which keeps index 0
  // apart from a null brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = ClassName();
  // AfxRegisterClass also succeeds when the class is registered already, so later documents pass
  // here too.
  if (!AfxRegisterClass(&wc)) return FALSE;
  cs.lpszClass = ClassName();
  return CMDIChildWnd::PreCreateWindow(cs);
}

// Run-time bars' document frames ------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLabDocumentFrame, CExtDynamicMDIChildWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
END_MESSAGE_MAP()

int CLabDocumentFrame::OnCreate(LPCREATESTRUCT lpcs) {
  if (CExtDynamicMDIChildWnd::OnCreate(lpcs) == -1) return -1;
  CExtDynamicControlBar* pBar = GetBar();
  // Without a bar or a child the handle stays null, and OnSize and OnDestroy then leave it alone,
  // as IsWindow fails for null.
  m_hWndHeld = pBar != nullptr ? pBar->GetChildWindow() : NULL;
  if (m_hWndHeld != NULL) ::SetParent(m_hWndHeld, m_hWnd);
  return 0;
}

void CLabDocumentFrame::OnSize(UINT nType, int cx, int cy) {
  CExtDynamicMDIChildWnd::OnSize(nType, cx, cy);
  // Only a window that is still this frame's child is fitted to it; one that has moved to another
  // parent keeps its size.
  if (::IsWindow(m_hWndHeld) && ::GetParent(m_hWndHeld) == m_hWnd)
    ::MoveWindow(m_hWndHeld, 0, 0, cx, cy, TRUE);
}

void CLabDocumentFrame::OnDestroy() {
  // A bar that went first (window and object) is no bar here any more.
  CExtDynamicControlBar* pBar = GetBar();
  // WM_DESTROY reaches the parent before the system destroys its children, so this is the moment
  // to move the window out. Left here, it would be destroyed with the frame.
  if (::IsWindow(m_hWndHeld) && pBar != nullptr) ::SetParent(m_hWndHeld, pBar->m_hWnd);
  CExtDynamicMDIChildWnd::OnDestroy();
}

// The frame ----------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLabMdiFrame, CMDIFrameWnd)
  ON_WM_CREATE()
  ON_MESSAGE(WM_COPYDATA, CLabMdiFrame::OnCopyDataMessage)
  ON_WM_TIMER()
  ON_COMMAND(kLabMdiCmdNew, CLabMdiFrame::OnNewChild)
  ON_COMMAND(kLabMdiCmdClose, CLabMdiFrame::OnCloseChild)
END_MESSAGE_MAP()

CLabMdiFrame::CLabMdiFrame(const char* pszLogPath, int nLook) : m_nLook(nLook) {
  // Mode "w" empties an existing log. A failed open leaves null, which the destructor checks
  // before closing.
  m_pLog = std::fopen(pszLogPath, "w");
}

CLabMdiFrame::~CLabMdiFrame() {
  if (m_pLog != nullptr) std::fclose(m_pLog);
}

void CLabMdiFrame::Log(const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  LabLogV(m_pLog, pszFormat, args);
  va_end(args);
}

BOOL CLabMdiFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!LabRegisterFrameClass(ClassName())) return FALSE;
  cs.lpszClass = ClassName();
  // A menu the caller supplies is kept. It has to be set before the window exists, because
  // OnCreate fills the command profile from the window's menu.
  if (cs.hMenu == nullptr) cs.hMenu = BuildFrameMenu();
  return CMDIFrameWnd::PreCreateWindow(cs);
}

int CLabMdiFrame::OnCreate(LPCREATESTRUCT lpcs) {
  // The base call comes first because it creates the MDI client, whose handle the site and the
  // documents need. Each -1 in this method makes the frame's creation fail.
  if (CMDIFrameWnd::OnCreate(lpcs) == -1) return -1;
  // An index outside 0 to 4 installs no look.
  if (m_nLook >= 0 && m_nLook < 5) pmtest::InstallLook(pmtest::kLooks[m_nLook]);
  CExtCmdManager* pManager = CmdManagerFromHolder();
  if (pManager == nullptr || !pManager->SetupProfile(kProfile, m_hWnd)) return -1;
  CmdManagerBindWindow(kProfile, m_hWnd);
  pManager->UpdateFromMenu(kProfile, ::GetMenu(m_hWnd));
  if (!CExtControlBar::FrameEnableDocking(this)) return -1;
  // This is the popup's text as BuildFrameMenu writes it, ampersand included; change the two
  // together.
  m_menuBar.SetMdiWindowPopupName("&Window");
  if (!m_menuBar.CreateBar("Menu bar", this, kLabMdiMenuBar,
                           WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC))
    return -1;
  // DockControlBar expects a bar that has had EnableDocking called on it, so this order matters.
  m_menuBar.EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_menuBar, AFX_IDW_DOCKBAR_TOP);
  m_site.m_nDocMode = 1;
  m_site.m_hWndMdiClient = m_hWndMDIClient;
  RecalcLayout();
  for (int i = 0; i < 2; ++i)
    if (NewChild() == NULL) return -1;
  SetTimer(kLabRequestTimer, kLabRequestTickMs, nullptr);
  return 0;
}

// m_children keeps the handles of closed documents, so they are filtered at each call and the
// numbers close up: with three documents, once "Document 1" is closed, number 0 means "Document
// 2".
std::vector<HWND> CLabMdiFrame::Children() const {
  std::vector<HWND> live;
  for (HWND h : m_children)
    if (::IsWindow(h)) live.push_back(h);
  return live;
}

HWND CLabMdiFrame::NewChild() {
  // No delete is needed: an MDI child frame deletes itself after its window is destroyed, and also
  // when Create fails.
  auto* pChild = new CLabMdiChild;
  // The counter goes up before the window is made and never comes down, so titles do not repeat:
  // after two documents, the next is "Document 3" even if one was closed.
  const std::string strTitle = "Document " + std::to_string(++m_nMade);
  if (!pChild->Create(nullptr, strTitle.c_str(), WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, rectDefault, this))
    return NULL;
  m_children.push_back(pChild->m_hWnd);
  Log("new %s", strTitle.c_str());
  return pChild->m_hWnd;
}

CExtDynamicControlBar* CLabMdiFrame::RuntimeBar() {
  // The window handle tells whether the bar was made, so a later call returns it without docking
  // it again.
  if (m_runtimeBar.GetSafeHwnd() != NULL) return &m_runtimeBar;
  // The bar is created first because it is the list box's parent. LBS_NOINTEGRALHEIGHT lets the
  // list take the exact height it is given instead of rounding to whole rows.
  if (!m_runtimeBar.CreateBar("Run-time", this, kLabMdiRuntimeBar) ||
      !m_runtimeList.Create(WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT, CRect(0, 0, 10, 10), &m_runtimeBar, 0x100))
    return nullptr;
  m_runtimeBar.EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_runtimeBar, AFX_IDW_DOCKBAR_LEFT);
  RecalcLayout();
  return &m_runtimeBar;
}

void CLabMdiFrame::OnNewChild() { NewChild(); }

void CLabMdiFrame::OnCloseChild() {
  // MDIDestroy destroys the document directly, without sending it WM_CLOSE.
  if (CMDIChildWnd* pActive = MDIGetActive()) pActive->MDIDestroy();
}

BOOL CLabMdiFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The high word is 0 for a menu command and 1 for an accelerator; other control notifications
  // are not logged. Logging precedes the handler, so command 0x8140 is logged before the "new
  // Document 3" it may cause.
  if (HIWORD(wParam) == 0) Log("command 0x%04X", static_cast<unsigned>(LOWORD(wParam)));
  else if (HIWORD(wParam) == 1) Log("key-command 0x%04X", static_cast<unsigned>(LOWORD(wParam)));
  return CMDIFrameWnd::OnCommand(wParam, lParam);
}

LRESULT CLabMdiFrame::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  // The run-time bars look for their site.
  if (m_site.AnswerFindMessage(nMsg, wParam)) return 1;
  return CMDIFrameWnd::WindowProc(nMsg, wParam, lParam);
}

LRESULT CLabMdiFrame::OnCopyDataMessage(WPARAM, LPARAM lParam) {
  return LabServeCopyData(lParam, [this](const std::string& strCommand) { return Answer(strCommand); });
}

void CLabMdiFrame::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kLabRequestTimer) {
    CMDIFrameWnd::OnTimer(nIDEvent);
    return;
  }
  // File requests go through the same Answer as WM_COPYDATA ones, so both give the same replies.
  LabServeRequestFile([this](const std::string& strCommand) { return Answer(strCommand); });
}

// Requests -------------------------------------------------------------------------------------------

std::string CLabMdiFrame::Dump() {
  BOOL bMaximised = FALSE;
  // With no active document this is null, and "active" is false for each child.
  const HWND hActive = reinterpret_cast<HWND>(::SendMessageA(m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0));
  std::string children;
  for (HWND h : Children()) {
    char szTitle[128] = {0};
    ::GetWindowTextA(h, szTitle, sizeof(szTitle));
    if (!children.empty()) children += ",";
    children += "{" + Field("title", std::string("\"") + szTitle + "\"") + "," +
                Field("maximised", Bool(::IsZoomed(h) != FALSE)) + "," + Field("minimised", Bool(::IsIconic(h) != FALSE)) +
                "," + Field("active", Bool(h == hActive)) + "," +
                Field("hwnd", std::to_string(reinterpret_cast<UINT_PTR>(h))) + "}";
  }
  (void)bMaximised;
  std::string buttons;
  // Stays an empty object when the menu bar has no button of the CExtBarMdiRightButton class.
  std::string glyphs = "{}";
  for (int i = 0; i < m_menuBar.GetButtonsCount(); ++i) {
    CExtBarButton* p = m_menuBar.ToolbarGetButton(i);
    const RECT rc = p->GetRect();
    if (!buttons.empty()) buttons += ",";
    buttons += "{" + Field("class", std::string("\"") + p->GetRuntimeClass()->m_lpszClassName + "\"") + "," +
               Field("visible", Bool(p->IsVisible())) + "," + Field("rect", Json(rc)) + "," +
               Field("screen", Json(ToScreen(m_menuBar.m_hWnd, rc))) + "}";
    if (auto* pRight = DYNAMIC_DOWNCAST(CExtBarMdiRightButton, p)) {
      const mdibuttons::RightButtonInfo info = pRight->QueryInfo();
      const HWND hBar = m_menuBar.m_hWnd;
      glyphs = "{" + Field("flags", std::to_string(info.nFlags)) + "," +
               Field("help", Json(ToScreen(hBar, info.rcHelp))) + "," +
               Field("minimise", Json(ToScreen(hBar, info.rcMinimize))) + "," +
               Field("restore", Json(ToScreen(hBar, info.rcRestore))) + "," +
               Field("alone", Json(ToScreen(hBar, info.rcMaximize))) + "," +
               Field("close", Json(ToScreen(hBar, info.rcClose))) + "}";
    }
  }
  std::string bars;
  // GetNext moves pos on before the checks below, so a skipped bar cannot hold up the loop.
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != nullptr;) {
    CControlBar* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
    // The frame's list holds its dock bars as well; they are left out, as are bars without a
    // window.
    if (pBar == nullptr || pBar->m_hWnd == NULL || pBar->IsDockBar()) continue;
    bars += (bars.empty() ? "" : ",") + LabBarJson(*pBar);
  }
  RECT rcFrame;
  GetWindowRect(&rcFrame);
  return "{" + Field("pid", std::to_string(::GetCurrentProcessId())) + "," + Field("frame", Json(rcFrame)) + "," +
         Field("foreground", Bool(::GetForegroundWindow() == m_hWnd)) + "," +
         Field("keyboardMode", Bool(m_menuBar.IsKeyboardMode())) + "," + Field("children", "[" + children + "]") +
         "," + Field("buttons", "[" + buttons + "]") + "," + Field("glyphs", glyphs) + "," +
         Field("bars", "[" + bars + "]") + "}";
}

std::string CLabMdiFrame::Answer(const std::string& strCommand) {
  std::istringstream in(strCommand);
  // Both words end at white space, so a png path must not contain any.
  std::string verb, a;
  in >> verb >> a;
  if (verb == "mdi") return Dump();
  if (verb == "new") return NewChild() != NULL ? "ok" : "error new";
  if (verb == "runtime") return RuntimeBar() != nullptr ? "ok" : "error runtime";
  std::string strCommon;
  // Shared requests are tried before the argument is read as a document number, because theirs may
  // mean something else.
  if (LabAnswerCommon(*this, verb, a, m_nLook, strCommon)) return strCommon;
  if (verb == "shot") {
    RECT rc;
    GetWindowRect(&rc);
    return orvo::test::WritePng(a, orvo::test::CaptureScreen(rc)) ? "ok" : "error png";
  }
  if (verb == "close") {
    // Posted rather than sent, so the reply is returned before the frame starts to close.
    PostMessage(WM_CLOSE);
    return "ok";
  }
  const std::vector<HWND> children = Children();
  // A missing or non-numeric argument reads as 0, the first document. With two documents open,
  // "maximise 2" fails the range check below and answers "error no document 2".
  const int n = std::atoi(a.c_str());
  if (n < 0 || n >= static_cast<int>(children.size())) return "error no document " + a;
  const HWND hChild = children[static_cast<size_t>(n)];
  // These calls are synchronous, so "ok" follows the change. For "greyclose", GetSystemMenu with
  // FALSE returns the document's own copy of the menu, which leaves the other documents' Close
  // items as they are.
  if (verb == "maximise") ::SendMessageA(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(hChild), 0);
  else if (verb == "restore") ::SendMessageA(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(hChild), 0);
  else if (verb == "minimise") ::ShowWindow(hChild, SW_MINIMIZE);
  else if (verb == "greyclose") ::EnableMenuItem(::GetSystemMenu(hChild, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  else return "error unknown request " + verb;
  return "ok";
}
