// LAB's requests. A WM_COPYDATA (dwData 0x4C41, "LA") carries text: the
// path of the reply file on the first line, the request on the second. LAB
// writes the reply (JSON, or "ok"/"error ...") to the file and answers 1
// when it did. A file lab.request in LAB's working folder holds one request
// the same way without the path; the reply goes to lab.reply (written
// whole, then renamed). Requests:
//   dump                       every bar (with the library's floating frame that holds
//                              it) and every dock bar's entry list (a nested container's
//                              too), the drop target of a drag in progress and the window
//                              the dock markers' cross stands over, and whether the frame is
//                              the foreground window (JSON)
//   look <0-4>                 classic, XP, Office 2003, Office 2007, Office 2007 R1
//   float <bar id> <x> <y>     floats a bar at a screen point
//   dock <bar id> <dock bar id>
//   show <bar id> <0|1>
//   offer <0|1>                1: LAB takes the bars menu's event over
//   size <width> <height>      the frame's size
//   cursor                     the cursor LAB shows (arrow, sizeall, sizens, sizewe, other)
//   hittest <bar id> <x> <y>   the bar's WM_NCHITTEST answer at a point of its window
//   shot <png path>            what the screen shows of the frame and its floating frames
//   tree                       LAB's windows (the test kit's window tree)
//   menu                       "tracked <items> <x> <y>" while a popup menu is tracked (the
//                              screen centre of its first item), else "none"
//   menuinput                  "current <n>" once the tracked popup menu takes input (its
//                              opening animation has ended; n: its current item, -1 none),
//                              "opening" before that, "none" without a menu
//   item <command id>          "<x> <y>": the screen centre of the tracked menu's item of that
//                              command, else "none"
//   cell <n>                   "<x> <y>": the screen centre of cell n of the tracked colour menu,
//                              else "none"
//   ring <bar id> <side dock bar id> <ring>
//                              docks a bar into that side's dock bar of a ring (made when missing)
//   row <bar id> <other bar id> <0|1>
//                              a row of its own after (0) or before (1) the other bar's row
//   beside <bar id> <other bar id>
//                              into the other bar's row, right after it
//   edge <bar id> <side dock bar id> <0|1>
//                              a row of its own at that side's last row, or its far edge row (1)
//   rings                      removes the frame's emptied rings
//   nest <bar id> <other bar id> <side dock bar id> <percent>
//                              docks the bar beside the other one (a nested container in the
//                              other bar's place), taking percent of it at that side
//   frameside <bar id> <side dock bar id> <0|1>
//                              docks the bar at that side of the frame: ring 1, or (1) the
//                              side's innermost ring
//   toggle <bar id>            the bar's double-click toggle: "ok", or "no" when it did nothing
//   idle <0|1>                 the drag and resize loops offer the thread's idle work (1) or not
//                              (0, as the library starts); LAB logs it during drags
//   above <bar id> <other bar id>
//                              "yes" when the bar's floating frame lies above the other bar's
//                              in the windows' order, else "no" (both must float)
//   colours                    adds the "Colours" toolbar (kLabColours) in a row of its own
//   buttons <toolbar id>       the toolbar's buttons: id, style, visibility, client and
//                              screen rectangles; the ids its chevron lists (JSON)
//   close                      the frame goes, and LAB with it
// Ids are decimal or 0x-hexadecimal.
#include <cstdlib>
#include <sstream>
#include <string>

#include "ExtBarNcAreaButton.h"
#include "ExtDockBar.h"
#include "ExtDraggingState.h"
#include "ExtDynControlBar.h"
#include "ExtDynDockMarkerWnd.h"
#include "ExtDynamicControlBar.h"
#include "ExtLibraryStatics.h"
#include "ExtMiniDockFrameWnd.h"
#include "ExtPopupColorMenuWnd.h"
#include "ExtPopupMenuWnd.h"
#include "MenuTrackingState.h"
#include "menu_probe.h"
#include "lab_frame.h"
#include "lab_transport.h"
#include "png_file.h"
#include "pm_looks.h"
#include "screen_capture.h"
#include "window_tree.h"

namespace {

UINT ParseId(const std::string& s) { return static_cast<UINT>(std::strtoul(s.c_str(), nullptr, 0)); }

std::string Quoted(const CString& s) {
  std::string out = "\"";
  for (const char* p = s; *p != '\0'; ++p) {
    if (*p == '"' || *p == '\\') out += '\\';
    if (static_cast<unsigned char>(*p) >= 0x20) out += *p;
  }
  return out + "\"";
}

using labjson::Json;

std::string WindowRect(CWnd& wnd) {
  RECT rc{0, 0, 0, 0};
  wnd.GetWindowRect(&rc);
  return Json(rc);
}

std::string Json(SIZE size) { return "[" + std::to_string(size.cx) + "," + std::to_string(size.cy) + "]"; }

using labjson::Field;

// A dock bar's entries: null, a bar's id, or "#id" for a placeholder.
std::string Entries(CDockBar& dock) {
  std::string out = "[";
  for (int i = 0; i < dock.m_arrBars.GetSize(); ++i) {
    if (i > 0) out += ",";
    void* p = dock.m_arrBars.GetAt(i);
    CControlBar* pBar = dock.GetDockedControlBar(i);
    if (p == nullptr) out += "null";
    else if (pBar == nullptr) out += "\"#" + std::to_string(reinterpret_cast<UINT_PTR>(p)) + "\"";
    else out += std::to_string(pBar->m_hWnd != NULL ? pBar->GetDlgCtrlID() : 0);
  }
  return out + "]";
}


}  // namespace

std::string LabBarJson(CControlBar& bar) {
  RECT rcWnd{0, 0, 0, 0}, rcClient{0, 0, 0, 0};
  bar.GetWindowRect(&rcWnd);
  bar.GetClientRect(&rcClient);
  bar.ClientToScreen(&rcClient);
  CString strText;
  bar.GetWindowText(strText);
  std::string out = "{" + Field("class", std::string("\"") + bar.GetRuntimeClass()->m_lpszClassName + "\"");
  out += "," + Field("id", std::to_string(bar.GetDlgCtrlID()));
  out += "," + Field("text", Quoted(strText));
  out += "," + Field("visible", (bar.GetStyle() & WS_VISIBLE) ? "true" : "false");
  out += "," + Field("window", Json(rcWnd)) + "," + Field("client", Json(rcClient));
  out += "," + Field("style", std::to_string(bar.m_dwStyle));
  const UINT nDockBar = bar.m_pDockBar != nullptr && bar.m_pDockBar->m_hWnd != NULL
                            ? static_cast<UINT>(bar.m_pDockBar->GetDlgCtrlID())
                            : 0;
  out += "," + Field("dockBar", std::to_string(nDockBar));
  out += "," + Field("entry", std::to_string(bar.m_pDockBar != nullptr ? bar.m_pDockBar->FindBar(&bar) : -1));
  CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, &bar);
  if (pExt != nullptr) {
    out += "," + Field("row", std::to_string(pExt->GetRowIndex()));
    out += "," + Field("floating", pExt->BarIsFloating() ? "true" : "false");
    // The library's floating frame that holds the bar: its window, caption
    // and close-button rectangles and the border resize in progress.
    if (CExtMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, pExt->GetParentFrame())) {
      RECT rcFrame{0, 0, 0, 0};
      pMini->GetWindowRect(&rcFrame);
      out += "," + Field("miniFrame", "{" + Field("window", Json(rcFrame)) + "," +
                                          Field("caption", Json(pMini->GetCaptionRect())) + "," +
                                          Field("close", Json(pMini->GetCloseButtonRect())) + "," +
                                          Field("resizeMode", std::to_string(pMini->GetResizeMode())) + "}");
    }
    out += "," + Field("caption", Json(pExt->GetCaptionRect()));
    out += "," + Field("rowSplitter", Json(pExt->GetRowSplitterRect()));
    out += "," + Field("trailingSplitter", Json(pExt->GetTrailingSplitterRect()));
    out += "," + Field("leadingSplitter", Json(pExt->GetLeadingSplitterRect()));
    out += "," + Field("sizeHorzDocked", Json(pExt->GetSizeHorzDocked()));
    out += "," + Field("sizeVertDocked", Json(pExt->GetSizeVertDocked()));
    out += "," + Field("sizeFloating", Json(pExt->GetSizeFloating()));
    out += "," + Field("barFlags", std::to_string(pExt->GetBarFlags()));
    out += "," + Field("trackFlags", std::to_string(pExt->GetTrackFlags()));
    out += "," + Field("ncStateFlags", std::to_string(pExt->GetNcStateFlags()));
    out += "," + Field("hwnd", std::to_string(reinterpret_cast<UINT_PTR>(pExt->m_hWnd)));
    // A run-time bar: its state and whether it is shown in it.
    if (auto* pDynamic = DYNAMIC_DOWNCAST(CExtDynamicControlBar, pExt)) {
      bool bShown = false;
      out += "," + Field("barState", std::to_string(pDynamic->GetBarState(&bShown)));
      out += "," + Field("barShown", bShown ? "true" : "false");
    }
    std::string buttons = "[";
    for (int i = 0; i < pExt->GetCaptionButtonCount(); ++i) {
      CExtBarNcAreaButton* pButton = pExt->GetCaptionButton(i);
      if (i > 0) buttons += ",";
      if (pButton == nullptr) {
        buttons += "null";
        continue;
      }
      buttons += "{" + Field("class", std::string("\"") + pButton->GetRuntimeClass()->m_lpszClassName + "\"") + "," +
                 Field("visible", pButton->IsVisible() ? "true" : "false") + "," + Field("rect", Json(pButton->GetRect())) +
                 "," + Field("state", std::to_string(pButton->GetState())) + "}";
    }
    out += "," + Field("captionButtons", buttons + "]");
    // A nested container: the entries of the dock bar inside it.
    if (CExtDynControlBar* pContainer = DYNAMIC_DOWNCAST(CExtDynControlBar, pExt)) {
      CExtDockDynBar* pNested = pContainer->GetNestedDockBar();
      if (pNested != nullptr && pNested->m_hWnd != NULL) {
        out += "," + Field("nestedId", std::to_string(pNested->GetDlgCtrlID()));
        out += "," + Field("nested", Entries(*pNested));
        out += "," + Field("nestedWindow", WindowRect(*pNested));
      }
    }
  }
  return out + "}";
}

std::string CLabFrame::ToolbarDump(CExtToolControlBar& bar) {
  std::string buttons, hidden;
  for (int i = 0; i < bar.GetButtonsCount(); ++i) {
    CExtBarButton* p = bar.ToolbarGetButton(i);
    RECT rc = p->GetRect(), rcScreen = rc;
    ::MapWindowPoints(bar.m_hWnd, NULL, reinterpret_cast<POINT*>(&rcScreen), 2);
    if (!buttons.empty()) buttons += ",";
    buttons += "{" + Field("id", std::to_string(bar.IsContentExpandButton(i) ? -1 : int(p->GetCmdID(false)))) + "," +
               Field("style", std::to_string(p->GetStyle())) + "," + Field("visible", p->IsVisible() ? "true" : "false") +
               "," + Field("rect", Json(rc)) + "," + Field("screen", Json(rcScreen)) + "}";
  }
  if (CExtBarContentExpandButton* pChevron = bar.GetChevron()) {
    for (CExtBarButton* p : pChevron->HiddenButtons()) {
      if (!hidden.empty()) hidden += ",";
      hidden += std::to_string(p->GetCmdID(false));
    }
  }
  return "{" + Field("buttons", "[" + buttons + "]") + "," + Field("hidden", "[" + hidden + "]") + "}";
}

std::string CLabFrame::Dump() {
  RECT rcFrame;
  GetWindowRect(&rcFrame);
  CString strStatus;
  m_status.GetWindowText(strStatus);
  std::string bars, dockBars;
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != nullptr;) {
    CControlBar* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
    if (pBar == nullptr || pBar->m_hWnd == NULL) continue;
    if (pBar->IsDockBar()) {
      CDockBar* pDock = static_cast<CDockBar*>(pBar);
      const UINT nRing = pDock->IsKindOf(RUNTIME_CLASS(CExtDockBar)) ? static_cast<CExtDockBar*>(pDock)->GetRingNo() : 0;
      if (!dockBars.empty()) dockBars += ",";
      dockBars += "{" + Field("class", std::string("\"") + pDock->GetRuntimeClass()->m_lpszClassName + "\"") + "," +
                  Field("id", std::to_string(pDock->GetDlgCtrlID())) + "," + Field("ring", std::to_string(nRing)) + "," +
                  Field("floating", pDock->m_bFloating ? "true" : "false") + "," + Field("window", WindowRect(*pDock)) +
                  "," + Field("entries", Entries(*pDock)) + "}";
    } else {
      if (!bars.empty()) bars += ",";
      bars += LabBarJson(*pBar);
    }
  }
  // The drop target the drag in progress shows (empty outside a drag).
  const CExtControlBar::InternalDraggingState_t& drag = CExtControlBar::InternalDraggingState_t::Current();
  const std::string strDrag = "{" + Field("empty", drag.IsEmpty() ? "true" : "false") + "," +
                              Field("kind", std::to_string(drag.m_nKind)) + "," +
                              Field("ring", std::to_string(drag.m_nRing)) + "," +
                              Field("cross", std::to_string(reinterpret_cast<UINT_PTR>(ExtDockMarkers::CrossWnd()))) +
                              "}";
  return "{" + Field("pid", std::to_string(::GetCurrentProcessId())) + "," + Field("frame", Json(rcFrame)) + "," +
         Field("foreground", ::GetForegroundWindow() == m_hWnd ? "true" : "false") + "," +
         Field("look", std::to_string(m_nLook)) + "," + Field("drag", strDrag) + "," +
         Field("view", std::to_string(reinterpret_cast<UINT_PTR>(m_view.m_hWnd))) + "," +
         Field("status", Quoted(strStatus)) + "," + Field("bars", "[" + bars + "]") + "," +
         Field("dockBars", "[" + dockBars + "]") + "}";
}

std::string CLabFrame::Answer(const std::string& strCommand) {
  std::istringstream in(strCommand);
  std::string verb, a, b, c;
  in >> verb >> a >> b >> c;
  if (verb == "dump") return Dump();
  std::string strCommon;
  if (LabAnswerCommon(*this, verb, a, m_nLook, strCommon)) return strCommon;
  if (verb == "offer") {
    m_nOfferAnswer = std::atoi(a.c_str());
    return "ok";
  }
  if (verb == "size") {
    SetWindowPos(nullptr, 0, 0, std::atoi(a.c_str()), std::atoi(b.c_str()), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return "ok";
  }
  if (verb == "shot") {
    // The frame and every floating frame of its bars, as the screen shows them.
    RECT rc;
    GetWindowRect(&rc);
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != nullptr;) {
      CControlBar* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
      if (pBar == nullptr || pBar->m_hWnd == NULL || !pBar->IsDockBar() || !static_cast<CDockBar*>(pBar)->m_bFloating)
        continue;
      CWnd* pMini = pBar->GetParent();
      if (pMini == nullptr || !pMini->IsWindowVisible()) continue;
      RECT rcMini;
      pMini->GetWindowRect(&rcMini);
      ::UnionRect(&rc, &rc, &rcMini);
    }
    return orvo::test::WritePng(a, orvo::test::CaptureScreen(rc)) ? "ok" : "error png";
  }
  if (verb == "cell") {
    auto* pColours = DYNAMIC_DOWNCAST(CExtPopupColorMenuWnd, LabShownTrackedMenu());
    const int nCell = std::atoi(a.c_str());
    if (pColours == nullptr || nCell < 0 || nCell >= pColours->GetColorCount()) return "none";
    const RECT rc = pColours->GetCellRect(nCell);
    POINT pt{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    ::ClientToScreen(pColours->m_hWnd, &pt);
    return std::to_string(pt.x) + " " + std::to_string(pt.y);
  }
  if (verb == "close") {
    PostMessage(WM_CLOSE);
    return "ok";
  }
  if (verb == "rings") {
    CExtDockBar::RemoveEmptyRings(this);
    RecalcLayout();
    return "ok";
  }
  if (verb == "colours") return ShowColourBar() != nullptr ? "ok" : "error colours";
  if (verb == "buttons") {
    CExtToolControlBar* pToolbar = LabToolbar(ParseId(a));
    return pToolbar != nullptr ? ToolbarDump(*pToolbar) : "error unknown toolbar " + a;
  }
  CExtControlBar* pBar = LabBar(ParseId(a));
  if (pBar == nullptr) return "error unknown bar " + a;
  if (verb == "hittest") {
    RECT rc;
    pBar->GetWindowRect(&rc);
    const LRESULT nHit =
        pBar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(rc.left + std::atoi(b.c_str()), rc.top + std::atoi(c.c_str())));
    return std::to_string(nHit);
  }
  if (verb == "nest") {
    std::string d;
    in >> d;
    CExtControlBar* pOther = LabBar(ParseId(b));
    if (pOther == nullptr) return "error unknown bar " + b;
    const bool bDone = pBar->DockBesideBar(std::atoi(d.c_str()), pOther, ParseId(c));
    RecalcLayout();
    return bDone ? "ok" : "error nest";
  }
  if (verb == "frameside") {
    const bool bDone = pBar->DockAtFrameSide(ParseId(b), std::atoi(c.c_str()) != 0);
    return bDone ? "ok" : "error frameside";
  }
  if (verb == "toggle") return pBar->ToggleFloating() ? "ok" : "no";
  if (verb == "above") {
    CExtControlBar* pOther = LabBar(ParseId(b));
    CFrameWnd* pFrame = pBar->BarIsFloating() ? pBar->GetParentFrame() : nullptr;
    CFrameWnd* pOtherFrame = pOther != nullptr && pOther->BarIsFloating() ? pOther->GetParentFrame() : nullptr;
    if (pFrame == nullptr || pOtherFrame == nullptr) return "error both bars must float";
    for (HWND h = ::GetWindow(pFrame->m_hWnd, GW_HWNDNEXT); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT))
      if (h == pOtherFrame->m_hWnd) return "yes";
    return "no";
  }
  const std::string strDocking = AnswerDocking(verb, pBar, b, c);
  if (!strDocking.empty()) return strDocking;
  if (verb == "float") return pBar->FloatBar(POINT{std::atoi(b.c_str()), std::atoi(c.c_str())}) ? "ok" : "error float";
  if (verb == "dock") return pBar->DockAtFrameSide(ParseId(b)) ? "ok" : "error dock";
  if (verb == "show") {
    ShowControlBar(pBar, std::atoi(b.c_str()) != 0, FALSE);
    return "ok";
  }
  return "error unknown request " + verb;
}

std::string CLabFrame::AnswerDocking(const std::string& strVerb, CExtControlBar* pBar, const std::string& b,
                                     const std::string& c) {
  CExtControlBar* pOther = strVerb == "row" || strVerb == "beside" ? LabBar(ParseId(b)) : nullptr;
  CExtDockBar* pOtherDock = pOther != nullptr ? DYNAMIC_DOWNCAST(CExtDockBar, pOther->m_pDockBar) : nullptr;
  if (strVerb == "ring" || strVerb == "edge") {
    const UINT nSide = ParseId(b);
    if (nSide < AFX_IDW_DOCKBAR_TOP || nSide > AFX_IDW_DOCKBAR_BOTTOM) return "error side " + b;
    const UINT nRing = strVerb == "ring" ? static_cast<UINT>(std::atoi(c.c_str())) : 0;
    CExtDockBar* pDock = CExtDockBar::FindRingDockBar(this, nRing, nSide, true);
    if (pDock == nullptr) return "error no dock bar";
    if (strVerb == "ring") pDock->DockControlBar(pBar);
    else pDock->InsertBarAsEdgeRow(pBar, std::atoi(c.c_str()) != 0);
  } else if (strVerb == "row" || strVerb == "beside") {
    if (pOtherDock == nullptr || pOther == pBar) return "error the other bar is not docked";
    if (strVerb == "row") {
      pOtherDock->InsertBarAsRow(pOther, pBar, std::atoi(c.c_str()) != 0);
    } else {
      // A rectangle starting inside the other bar's end: the platform's
      // insertion rule puts the bar after it in its row.
      CRect rc;
      pOther->GetWindowRect(&rc);
      if (pOtherDock->m_dwStyle & CBRS_ORIENT_HORZ) rc.left = rc.right - 10;
      else rc.top = rc.bottom - 10;
      pOtherDock->DockControlBar(pBar, &rc);
    }
  } else {
    return std::string();
  }
  RecalcLayout();
  return "ok";
}

LRESULT CLabFrame::OnCopyDataMessage(WPARAM, LPARAM lParam) {
  return LabServeCopyData(lParam, [this](const std::string& strCommand) { return Answer(strCommand); });
}

void CLabFrame::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kLabRequestTimer) {
    CFrameWnd::OnTimer(nIDEvent);
    return;
  }
  LabServeRequestFile([this](const std::string& strCommand) { return Answer(strCommand); });
}
