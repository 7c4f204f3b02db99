// The toolbar's buttons, layout and painting; the mouse, tips, drop-downs
// and the command update are in ExtToolControlBarMouse.cpp.
#include "ExtToolControlBar.h"

#include <algorithm>
#include <optional>

#include "BarButtonRectsQuery.h"
#include "ExtBarButtonCmdUI.h"
#include "ExtBarMdiRightButton.h"
#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPmMonitor.h"
#include "ExtRegisteredMessages.h"

IMPLEMENT_DYNCREATE(CExtToolControlBar, CExtControlBar)

const UINT& CExtToolControlBar::g_nMsgTrackButtonMenu = g_nExtMsgIds[kExtMsgTrackButtonMenu];
const UINT& CExtToolControlBar::g_nMsgContinueTrackMenu = g_nExtMsgIds[kExtMsgContinueTrackMenu];


CExtToolControlBar::CExtToolControlBar() {
  m_cxLeftBorder = 1;
  m_cxRightBorder = 1;
  m_cyTopBorder = 0;
  m_cyBottomBorder = 0;
  m_nNcExtentX = kGripperExtentX;
  m_nNcExtentY = kGripperExtentY;
  ModifyBarFlags(kBarCaptionOnTop | kBarEraseAroundChildren, kBarFixedSize);
  // A window on a toolbar stands on its button at its own size (the button
  // places it); it never fills the client area as a resizable bar's
  // content does.
  ModifyTrackFlags(kTrackFitChild, 0);
  // Windows placed on a floating toolbar show its buttons' gradients.
  g_pfnExtPmPaintToolbarButtons = BarButtonRectsQuery::PaintBehindWindow;
  ExtBarsInstallResizeCanceller();
}

CExtToolControlBar::~CExtToolControlBar() { RemoveAllButtons(); }

// The button array -----------------------------------------------------------------------------------------------

CExtBarButton* CExtToolControlBar::ToolbarGetButton(int nIndex) const {
  return nIndex >= 0 && nIndex < GetButtonsCount() ? m_buttons[size_t(nIndex)] : nullptr;
}

int CExtToolControlBar::GetButtonIndex(const CExtBarButton* pButton) {
  for (size_t i = 0; i < m_buttons.size(); ++i)
    if (m_buttons[i] == pButton) return int(i);
  return -1;
}

bool CExtToolControlBar::IsContentExpandButton(int nIndex) const {
  const CExtBarButton* p = ToolbarGetButton(nIndex);
  return p != nullptr && p == m_pChevron;
}

UINT CExtToolControlBar::GetButtonStyle(int nIndex) const {
  const CExtBarButton* p = ToolbarGetButton(nIndex);
  return p != nullptr ? p->GetStyle() : 0;
}

void CExtToolControlBar::SetButtonStyle(int nIndex, UINT nStyle) {
  CExtBarButton* p = ToolbarGetButton(nIndex);
  if (p == nullptr || p->GetStyle() == nStyle) return;
  p->SetStyle(nStyle);
  InvalidateButton(nIndex);
  if (m_hWnd != NULL) UpdateWindow();
}

UINT CExtToolControlBar::GetButtonID(int nIndex) const {
  const CExtBarButton* p = ToolbarGetButton(nIndex);
  return p != nullptr ? p->GetCmdID(false) : 0;
}

bool CExtToolControlBar::SetButtons(const UINT* pIds, int nCount) {
  RemoveAllButtons();
  for (int i = 0; pIds != nullptr && i < nCount; ++i) {
    CExtBarButton* p = OnCreateBarCommandBtn(pIds[i], 0);
    if (IsLayoutRightToLeft())
      m_buttons.insert(m_buttons.begin(), p);
    else
      m_buttons.push_back(p);
  }
  m_pChevron = OnCreateContentExpandButton();
  if (m_pChevron != nullptr) m_buttons.push_back(m_pChevron);
  return true;
}

bool CExtToolControlBar::InsertButton(int nPos, UINT nCmdId, bool bRecalc) {
  const int nCount = GetButtonsCount();
  if (nPos == -1) nPos = nCount;
  if (nPos < 0 || nPos > nCount) return false;
  if (nPos == nCount && m_pChevron != nullptr && nCount > 0 && m_buttons.back() == m_pChevron) --nPos;
  try {
    m_buttons.insert(m_buttons.begin() + nPos, OnCreateBarCommandBtn(nCmdId, 0));
  } catch (...) {
    return false;
  }
  if (bRecalc) OnFrameIdleCheck();
  return true;
}

bool CExtToolControlBar::RemoveButton(int nPos, bool bRecalc) {
  CExtBarButton* p = ToolbarGetButton(nPos);
  if (p == nullptr || p == m_pChevron) return false;
  if (m_pChevron != nullptr) {
    auto& hidden = m_pChevron->HiddenButtons();
    hidden.erase(std::remove(hidden.begin(), hidden.end(), p), hidden.end());
  }
  m_buttons.erase(m_buttons.begin() + nPos);
  delete p;
  m_nTracked = m_nPressed = m_nHover = -1;
  if (bRecalc) OnFrameIdleCheck();
  return true;
}

void CExtToolControlBar::RemoveAllButtons() {
  if (m_pChevron != nullptr) m_pChevron->HiddenButtons().clear();
  for (CExtBarButton* p : m_buttons) delete p;
  m_buttons.clear();
  m_pChevron = nullptr;
  m_nTracked = m_nPressed = m_nHover = -1;
}

bool CExtToolControlBar::SetButtonMenu(int nIndex, HMENU hMenu, bool bTopLevelPopup, bool bDestroyWithButton,
                                       bool bRecalc) {
  CExtBarButton* p = ToolbarGetButton(nIndex);
  if (p == nullptr) return false;
  p->SetMenu(hMenu, bTopLevelPopup, bDestroyWithButton);
  if (bRecalc) OnFrameIdleCheck();
  return true;
}

bool CExtToolControlBar::SetButtonAppendMdiWindowsMenu(int nIndex, bool bOn) {
  CExtBarButton* p = ToolbarGetButton(nIndex);
  if (p == nullptr) return false;
  p->SetAppendMdiWindowsMenu(bOn);
  return true;
}

void CExtToolControlBar::InvalidateButton(int nIndex) {
  const CExtBarButton* p = ToolbarGetButton(nIndex);
  if (p == nullptr || m_hWnd == NULL) return;
  CRect rc = p->GetRect();
  rc.InflateRect(1, 1);
  if (p == m_pChevron && PaintManager()->IsBackgroundInherited(this)) {
    const SIZE margin = PaintManager()->GetToolbarExtraSpace();
    rc.InflateRect(margin.cx, margin.cy);
  }
  InvalidateRect(&rc, TRUE);
}

int CExtToolControlBar::FindNextVisibleButton(int nIndex, bool bForward, bool bSkipDisabled) const {
  const int nCount = GetButtonsCount();
  if (nCount == 0) return -1;
  if (nCount == 1) return 0;
  const int nStart = std::clamp(nIndex, 0, nCount - 1);
  int i = nStart;
  for (int n = 0; n < nCount; ++n) {
    i = (i + (bForward ? 1 : nCount - 1)) % nCount;
    const CExtBarButton* p = m_buttons[size_t(i)];
    // The MDI child's caption glyphs are no stop of the keyboard's walk.
    if (p->IsVisible() && !(p->GetStyle() & ExtTbbs::kHidden) && !p->IsSeparator() &&
        !p->IsKindOf(RUNTIME_CLASS(CExtBarMdiRightButton)) && !(bSkipDisabled && p->IsDisabled()))
      return i;
  }
  return nStart;
}

int CExtToolControlBar::FindButtonByMnemonic(char chKey) const {
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    const CExtBarButton* p = m_buttons[i];
    if (p->IsSeparator() || !p->IsVisible() || p == m_pChevron || p->IsKindOf(RUNTIME_CLASS(CExtBarMdiDocButton)))
      continue;
    const char ch = ExtBarMnemonicOf(p->GetText());
    if (ch == 0) continue;
    char szKey[2] = {ch, 0};
    ::CharUpperA(szKey);
    if (szKey[0] != chKey) continue;
    if (p->GetStyle() & ExtTbbs::kHidden) return m_pChevron != nullptr ? GetButtonsCount() - 1 : -1;
    return int(i);
  }
  return -1;
}


void CExtToolControlBar::SetNoRotateMode(bool bOn) {
  m_nMode = BYTE(bOn ? (m_nMode | kModeNoRotate) : (m_nMode & ~kModeNoRotate));
}

// Own virtual operations -------------------------------------------------------------------------------------------

bool CExtToolControlBar::OnSyncBarMetrics() {
  RECT rcBorders{0, 0, 0, 0};
  if (PaintManager()->Bar_QueryBorders(this, rcBorders)) {
    m_cxLeftBorder = rcBorders.left;
    m_cyTopBorder = rcBorders.top;
    m_cxRightBorder = rcBorders.right;
    m_cyBottomBorder = rcBorders.bottom;
    // The look's borders frame the bar: its gripper takes room only when
    // the bar has one, at the leading end (along the left of a horizontal
    // bar, across the top of a vertical one); a floating bar's frame shows
    // the caption instead.
    if ((m_dwStyle & CBRS_GRIPPER) == 0) m_nNcExtentX = m_nNcExtentY = 0;
    RECT rcCaption{0, 0, 0, 0};
    if (m_hWnd != NULL && !BarIsFloating()) {
      CRect rcWnd;
      GetWindowRect(&rcWnd);
      rcCaption = (m_dwStyle & CBRS_ORIENT_HORZ) != 0 ? RECT{0, 0, m_nNcExtentX, rcWnd.Height()}
                                                      : RECT{0, 0, rcWnd.Width(), m_nNcExtentY};
    }
    SetCaptionRect(rcCaption);
    return true;
  }
  m_cxLeftBorder = m_cxRightBorder = 1;
  m_cyTopBorder = m_cyBottomBorder = 0;
  m_nNcExtentX = kGripperExtentX;
  m_nNcExtentY = kGripperExtentY;
  return false;
}

CRect CExtToolControlBar::GetButtonRect(int nIndex) const {
  const CExtBarButton* p = ToolbarGetButton(nIndex);
  return p != nullptr ? p->GetRect() : CRect(0, 0, 0, 0);
}

bool CExtToolControlBar::IsLargeIcons() { return ExtToolbarGlobals::g_bLargeIcons; }
bool CExtToolControlBar::IsShowTipsOnButtons() { return ExtToolbarGlobals::g_bShowTipsOnButtons; }
bool CExtToolControlBar::IsShowShortcutsInTips() { return ExtToolbarGlobals::g_bShowShortcutsInTips; }

CExtBarButton* CExtToolControlBar::OnCreateBarCommandBtn(UINT nCmdId, UINT nStyle) {
  return new CExtBarButton(this, nCmdId, nStyle);
}

CExtBarContentExpandButton* CExtToolControlBar::OnCreateContentExpandButton() {
  return IsNoRotateMode() ? nullptr : new CExtBarContentExpandButton(this);
}

COLORREF CExtToolControlBar::OnQueryButtonTextColor(CExtBarButton*) { return COLORREF(-1); }

bool CExtToolControlBar::IsRightToLeftRows() const { return false; }
bool CExtToolControlBar::IsLayoutRightToLeft() const { return false; }

CSize CExtToolControlBar::GetDefaultButtonSize() const { return ExtToolbarGlobals::g_sizeDefaultButton; }

bool CExtToolControlBar::IsMultiRowLayout() const {
  // A plain toolbar keeps one row when docked; the menu bar overrides this.
  return false;
}

HFONT CExtToolControlBar::GetBarFont(bool bVertical) {
  CExtPaintManager* pPM = PaintManager();
  HFONT hFont = HFONT(pPM->Font(bVertical ? CExtPaintManager::kFontBar270 : CExtPaintManager::kFontBar).GetSafeHandle());
  if (hFont == NULL && m_hWnd != NULL) hFont = HFONT(SendMessage(WM_GETFONT));
  return hFont;
}

int CExtToolControlBar::HitTest(CPoint point, bool bWithSeparators) const {
  // Under the capture, a point over another window hits nothing.
  if (m_hWnd != NULL && ::GetCapture() == m_hWnd) {
    CPoint ptScreen = point;
    ::ClientToScreen(m_hWnd, &ptScreen);
    if (::WindowFromPoint(ptScreen) != m_hWnd) return -1;
  }
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    const CExtBarButton* p = m_buttons[i];
    if (!p->IsVisible() || (p->GetStyle() & ExtTbbs::kHidden)) continue;
    if (p->IsSeparator() && (!bWithSeparators || (i + 1 < m_buttons.size() &&
                                                  (m_buttons[i + 1]->GetStyle() & ExtTbbs::kHidden))))
      continue;
    if (p->GetRect().PtInRect(point)) return int(i);
  }
  return -1;
}

// The layout ----------------------------------------------------------------------------------------------------------

ExtTbBarFacts CExtToolControlBar::CurrentFacts() const {
  CExtToolControlBar& self = const_cast<CExtToolControlBar&>(*this);
  CExtPaintManager& pm = *PaintManager();
  ExtTbBarFacts f;
  f.bFloating = BarIsFloating();
  f.bHorzAlign = (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
  f.bNoRotate = (m_nMode & kModeNoRotate) != 0;
  f.bMultiRow = IsMultiRowLayout();
  f.bOutsideFrame = IsDialogHosted();
  f.bRightToLeftRows = IsRightToLeftRows();
  f.sizeDefault = GetDefaultButtonSize();
  f.nRowGap = pm.GetBarNcBorder(&self);
  f.nChevronMargin = pm.GetChevronMargin(&self).cx;
  f.sizeButtonOffset = pm.GetBarButtonOffset();
  f.nThemeId = pm.GetThemeId();
  // Only a floating bar's fitting to a height is bounded by its monitor;
  // asking the system for the monitor costs more than measuring all the
  // buttons, on every layout pass.
  if (m_hWnd != NULL && f.bFloating) {
    MonitorParamsInit mp;
    GetMonitorParmsForHwnd(mp, m_hWnd);
    f.nMonitorHeight = mp.m_rcMonitor.bottom - mp.m_rcMonitor.top;
  }
  return f;
}

void CExtToolControlBar::LoadLayout() {
  m_layout.m_facts = CurrentFacts();
  m_layout.m_nLayoutState = m_nLayoutState;
  m_layout.m_items.clear();
  m_layout.m_items.reserve(m_buttons.size());
  if (m_dcMeasure.GetSafeHdc() == NULL) m_dcMeasure.CreateCompatibleDC(nullptr);
  std::optional<CWindowDC> screen;
  if (m_dcMeasure.GetSafeHdc() == NULL) screen.emplace(nullptr);
  CDC& dc = screen ? static_cast<CDC&>(*screen) : m_dcMeasure;
  HDC hDC = dc.GetSafeHdc();
  HGDIOBJ hOld = ::SelectObject(hDC, GetBarFont(false));
  const CSize sizeDefault = GetDefaultButtonSize();
  std::vector<CSize> horz;
  for (CExtBarButton* p : m_buttons) horz.push_back(p->MeasureSize(dc, sizeDefault, true));
  ::SelectObject(hDC, GetBarFont(true));
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    CExtBarButton* p = m_buttons[i];
    ExtTbItem it;
    it.dwStyle = p->GetStyle();
    it.bChevron = p == m_pChevron;
    it.bEnabled = !p->IsDisabled();
    it.sizeHorz = horz[i];
    it.sizeVert = p->MeasureSize(dc, sizeDefault, false);
    for (int nLayout = kTbLayoutHorz; nLayout <= kTbLayoutFloat; ++nLayout) it.SetWrap(nLayout, p->IsWrap(nLayout));
    it.bVisible = p->IsVisible();
    it.bVertical = p->State().Bit1(ExtBarButtonState::kVertical);
    it.rc = p->GetRect();
    m_layout.m_items.push_back(it);
  }
  ::SelectObject(hDC, hOld);
  m_layout.m_placeButtons = [this] {
    CRect rcClient;
    GetClientRect(&rcClient);
    m_layout.PlaceButtons(rcClient);
  };
}

void CExtToolControlBar::WriteBack() {
  for (size_t i = 0; i < m_buttons.size() && i < m_layout.m_items.size(); ++i) {
    CExtBarButton* p = m_buttons[i];
    const ExtTbItem& it = m_layout.m_items[i];
    for (int nLayout = kTbLayoutHorz; nLayout <= kTbLayoutFloat; ++nLayout) p->SetWrap(nLayout, it.IsWrap(nLayout));
    p->SetVertical(it.bVertical);
    p->SetVisible(it.bVisible);
    p->SetRect(it.rc);
  }
  if (m_pChevron != nullptr) {
    auto& hidden = m_pChevron->HiddenButtons();
    hidden.clear();
    for (size_t i : m_layout.m_hidden)
      if (i < m_buttons.size()) hidden.push_back(m_buttons[i]);
    m_pChevron->SetShown(m_layout.m_bChevronShown);
    if (IsDialogHosted() && !m_layout.m_items.empty())
      m_pChevron->ModifyStyle(m_layout.m_items.back().bEnabled ? 0 : ExtTbbs::kDisabled,
                              m_layout.m_items.back().bEnabled ? ExtTbbs::kDisabled : 0);
  }
  m_nLayoutState = m_layout.m_nLayoutState;
}

ExtTbComputeInput CExtToolControlBar::ComputeInput(DWORD dwMode) const {
  ExtTbComputeInput in;
  in.dwBarStyle = m_dwStyle;
  in.nMRUWidth = int(m_nMRUWidth);
  CRect rcInside(0, 0, 0, 0);
  CalcBarInsideRect(rcInside, (m_dwStyle & CBRS_ORIENT_HORZ) != 0);
  in.rcInside = rcInside;
  CRect rcRoom(0, 0, 0, 0);
  if (m_pDockBar != nullptr && m_pDockBar->GetSafeHwnd() != NULL)
    m_pDockBar->GetWindowRect(&rcRoom);
  else if (CFrameWnd* pFrame = GetDockingFrame())
    pFrame->GetClientRect(&rcRoom);
  in.sizeDockRoom = rcRoom.Size();
  in.sizeFixedMin = const_cast<CExtToolControlBar*>(this)->CControlBar::CalcFixedLayout(
      (dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZ) != 0);
  in.bHasDockSite = m_pDockSite != nullptr;
  // A floating bar that shows a caption of its own (its frame leaves the
  // caption to it) is as much higher as the caption is thick.
  bool bCaptionOnTop = true;
  if (BarIsFloating() && HasGripper(&bCaptionOnTop)) {
    const CRect rcCaption(GetCaptionRect());
    in.nCaption = std::max(0, int(std::min(rcCaption.Width(), rcCaption.Height())));
  }
  return in;
}

void CExtToolControlBar::ToolbarCalcLayout() {
  if (m_hWnd == NULL || m_buttons.empty()) return;
  LoadLayout();
  m_layout.m_placeButtons();
  WriteBack();
}

void CExtToolControlBar::CalcBarInsideRect(CRect& rc, bool bHorizontal) const {
  RECT rcBorders{0, 0, 0, 0};
  if (!PaintManager()->Bar_QueryBorders(const_cast<CExtToolControlBar*>(this), rcBorders)) {
    // Without the look's borders the control bar's non-client layout makes
    // the frame (its gripper is a caption strip wider than the platform's
    // gripper): a docked bar measures its insets from its own window, so
    // that the size it asks for leaves its buttons the room they need.
    // A bar docked but not laid out yet (its window has no size: a bar
    // docked into a running frame) measures the frame it will have there,
    // else its first size is short by the gripper's extra width and a button
    // goes into the chevron. A floating bar takes the platform's inside
    // rectangle.
    if (m_hWnd != NULL && m_pDockBar != nullptr && !BarIsFloating() && !IsDialogHosted()) {
      CRect rcWindow, rcClient;
      GetWindowRect(&rcWindow);
      GetClientRect(&rcClient);
      ClientToScreen(&rcClient);
      if (rcWindow.IsRectEmpty()) {
        const RECT insets = const_cast<CExtToolControlBar*>(this)->NcInsetsForPlace();
        rc.left += insets.left;
        rc.top += insets.top;
        rc.right -= insets.right;
        rc.bottom -= insets.bottom;
        return;
      }
      if (rcClient.left >= rcWindow.left && rcClient.top >= rcWindow.top && rcClient.right <= rcWindow.right &&
          rcClient.bottom <= rcWindow.bottom && (rcWindow.Width() != rcClient.Width() || rcWindow.Height() != rcClient.Height())) {
        rc.left += rcClient.left - rcWindow.left;
        rc.top += rcClient.top - rcWindow.top;
        rc.right -= rcWindow.right - rcClient.right;
        rc.bottom -= rcWindow.bottom - rcClient.bottom;
        return;
      }
    }
    CControlBar::CalcInsideRect(rc, bHorizontal);
    return;
  }
  const int cx = ::GetSystemMetrics(SM_CXBORDER), cy = ::GetSystemMetrics(SM_CYBORDER);
  if (m_dwStyle & CBRS_BORDER_LEFT) rc.left += cx;
  if (m_dwStyle & CBRS_BORDER_TOP) rc.top += cy;
  if (m_dwStyle & CBRS_BORDER_RIGHT) rc.right -= cx;
  if (m_dwStyle & CBRS_BORDER_BOTTOM) rc.bottom -= cy;
  rc.left += m_cxLeftBorder;
  rc.top += m_cyTopBorder;
  rc.right -= m_cxRightBorder;
  rc.bottom -= m_cyBottomBorder;
}

CSize CExtToolControlBar::ComputeLayout(DWORD dwMode, int nLength) {
  LoadLayout();
  const ExtTbComputeResult r = m_layout.ComputeLayout(dwMode, nLength, ComputeInput(dwMode));
  WriteBack();
  if (r.nMRUWidth >= 0) m_nMRUWidth = UINT(r.nMRUWidth);
  // The size is kept for the place the bar is in: dragging the bar shows
  // the size it has (or last had) in each of them. A docked size keeps its
  // thickness as the bar's extent for that side (GetMinExtentHorz: the
  // height of a horizontal row, GetMinExtentVert: the width of a vertical
  // column), which the floating frame's resize reads as its least width
  // and height: a floating bar never becomes smaller than one row or
  // column of its buttons. Where the look gives no borders, the non-client
  // sizing sets the extents anew each time the bar is placed.
  switch (r.nRecord) {
    case ExtTbComputeResult::kRecordHorz:
      SetSizeHorzDocked(r.sizeRecord);
      m_nNcExtentX = r.sizeRecord.cy;
      break;
    case ExtTbComputeResult::kRecordVert:
      SetSizeVertDocked(r.sizeRecord);
      m_nNcExtentY = r.sizeRecord.cx;
      break;
    case ExtTbComputeResult::kRecordFloating: SetSizeFloating(r.sizeRecord); break;
    default: break;
  }
  return r.size;
}

CSize CExtToolControlBar::CalcButtonsSize(bool bVertical) {
  LoadLayout();
  const CSize size = m_layout.CalcButtonsSize(bVertical);
  WriteBack();
  return size;
}

void CExtToolControlBar::FitToLength(int nLength, bool bLengthIsHeight) {
  LoadLayout();
  m_layout.FitToLength(nLength, bLengthIsHeight);
  WriteBack();
}

void CExtToolControlBar::WrapByHeight(int nHeight) {
  LoadLayout();
  m_layout.WrapByHeight(nHeight);
  WriteBack();
}

int CExtToolControlBar::WrapByWidth(int nWidth, int nHeight) {
  LoadLayout();
  const int nRows = m_layout.WrapByWidth(nWidth, nHeight);
  WriteBack();
  return nRows;
}

CSize CExtToolControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  const DWORD dwMode = (bStretch ? LM_STRETCH : 0) | (bHorz ? LM_HORZ : 0);
  return ComputeLayout(dwMode, -1);
}

CSize CExtToolControlBar::CalcDynamicLayout(int nLength, DWORD nMode) {
  if (nLength == -1 && !(nMode & (LM_MRUWIDTH | LM_COMMIT)) && (nMode & (LM_HORZDOCK | LM_VERTDOCK)))
    return CalcFixedLayout((nMode & LM_STRETCH) != 0, (nMode & LM_HORZDOCK) != 0);
  return ComputeLayout(nMode, nLength);
}

CSize CExtToolControlBar::GetMinSize() const {
  CExtToolControlBar& self = const_cast<CExtToolControlBar&>(*this);
  const bool bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
  if ((m_nMode & kModeNoRotate) != 0) return self.CalcFixedLayout(FALSE, bHorz);
  CSize size(0, 0);
  if (m_pChevron != nullptr) size = m_pChevron->GetSize();
  int nSmallest = -1;
  for (const CExtBarButton* p : m_buttons) {
    if (p == m_pChevron || p->IsSeparator() || (p->GetStyle() & ExtTbbs::kHidden)) continue;
    const int n = bHorz ? p->GetSize().cx : p->GetSize().cy;
    if (nSmallest < 0 || n < nSmallest) nSmallest = n;
  }
  CRect rcWnd, rcClient;
  GetWindowRect(&rcWnd);
  GetClientRect(&rcClient);
  const int nNc = bHorz ? rcWnd.Width() - rcClient.Width() : rcWnd.Height() - rcClient.Height();
  (bHorz ? size.cx : size.cy) += std::max(nSmallest, 0) + nNc;
  return size;
}

DWORD CExtToolControlBar::RecalcDelayShow(AFX_SIZEPARENTPARAMS* lpLayout) {
  const DWORD dwResult = CExtControlBar::RecalcDelayShow(lpLayout);
  // The answer tells whether the bar is to be visible: a show it applies
  // reaches the window only with the frame's batch of positions.
  if (m_hWnd != NULL && !BarIsFloating() && (dwResult & WS_VISIBLE) != 0) ToolbarCalcLayout();
  return dwResult;
}

void CExtToolControlBar::SetRowPositionRecord(const void* pRecord) {
  if (pRecord != nullptr) ::memcpy(&m_rowRecord, pRecord, sizeof(m_rowRecord));
}

void CExtToolControlBar::OnFrameIdleCheck() {
  CExtControlBar::OnFrameIdleCheck();
  if (m_hWnd == NULL) return;
  ToolbarCalcLayout();
  Invalidate();
  if (IsDialogHosted()) UpdateWindow();
}

bool CExtToolControlBar::ToggleFloating() {
  if (m_pDockSite == nullptr || m_pDockBar == nullptr || m_pDockContext == nullptr) return false;
  const bool bHide = GetParentFrame() != m_pDockSite;
  if (bHide) ShowWindow(SW_HIDE);
  // Floating makes a frame through CreateFloatingFrame, which throws when
  // none can be made: the toolbar then stays where it was.
  try {
    m_pDockContext->ToggleDocking();
  } catch (CException* e) {
    e->Delete();
    if (bHide && m_hWnd != NULL) ShowWindow(SW_SHOWNA);
    return false;
  }
  if (CFrameWnd* pFrame = GetParentFrame()) pFrame->DelayRecalcLayout();
  ApplyFrameChange();
  return true;
}

void CExtToolControlBar::UpdateCursor(POINT ptScreen) {
  if (m_hWnd != NULL) {
    CPoint point(ptScreen);
    ScreenToClient(&point);
    CExtBarButton* p = ToolbarGetButton(HitTest(point, true));
    if (p != nullptr && p->UpdateCursor(point.x, point.y)) return;
  }
  CExtControlBar::UpdateCursor(ptScreen);
}

// Painting ----------------------------------------------------------------------------------------------------------

void CExtToolControlBar::PaintClientBackground(CDC& dc) { CExtControlBar::PaintClientBackground(dc); }

void CExtToolControlBar::DoPaint(CDC* pDC) {
  if (pDC == nullptr) return;
  CRect rcClient;
  GetClientRect(&rcClient);
  CExtMemoryDC dc(pDC, &rcClient);
  ExcludeChildAreas(dc.GetSafeHdc(), m_hWnd);
  PaintClientBackground(dc);
  // The buttons leave the Office looks' shadow line along the far edge.
  CExtPaintManager* pPM = PaintManager();
  if (auto* pOffice = DYNAMIC_DOWNCAST(CExtPaintManagerOffice2003, pPM)) {
    const RECT rcLine = pOffice->ToolbarShadowLineRect(this, rcClient);
    if (!::IsRectEmpty(&rcLine)) dc.ExcludeClipRect(&rcLine);
  }
  // Where the look paints bar gradients, the buttons stand on the gradient
  // (at rest they draw no face of their own).
  if (pPM->UsesBarGradient(this)) BarButtonRectsQuery::PaintBehindButtons(dc, this);
  PaintButtons(dc);
}

void CExtToolControlBar::PaintButtons(CDC& dc) {
  CExtPaintManager* pPM = PaintManager();
  const bool bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0 || IsNoRotateMode();
  const int nLayout = CurrentFacts().CurrentLayout();
  const int nGap = pPM->GetBarNcBorder(this);
  CRect rcClient;
  GetClientRect(&rcClient);
  HDC hDC = dc.GetSafeHdc();
  const int nSaved = ::SaveDC(hDC);
  ::SetTextColor(hDC, pPM->GetColor(kExtClrTextOut, this));
  ::SetBkMode(hDC, TRANSPARENT);
  ::SelectObject(hDC, GetBarFont(!bHorz));
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    CExtBarButton* p = m_buttons[i];
    if (!p->IsVisible() || (p->GetStyle() & ExtTbbs::kHidden)) continue;
    if (i + 1 < m_buttons.size() && p->IsSeparator() && (m_buttons[i + 1]->GetStyle() & ExtTbbs::kHidden)) continue;
    CRect rc = p->GetRect();
    if (!p->IsSeparator()) {
      if (dc.RectVisible(&rc)) p->PaintButton(dc, bHorz);
      continue;
    }
    if (p->IsWrap(nLayout)) {
      // A separator that ends a row is drawn across the bar in the gap
      // below that row.
      if (nGap == 0) continue;
      CRect rcLine = bHorz ? CRect(rcClient.left, rc.bottom, rcClient.right, rc.bottom + nGap)
                           : CRect(rc.left - nGap, rcClient.top, rc.left, rcClient.bottom);
      pPM->PaintSeparator(dc, rcLine, !bHorz, true, this);
      continue;
    }
    if (bHorz)
      rc.DeflateRect(0, 2);
    else
      rc.DeflateRect(2, 0);
    if (dc.RectVisible(&rc)) pPM->PaintSeparator(dc, rc, bHorz, true, this);
  }
  ::RestoreDC(hDC, nSaved);
}

void CExtToolControlBar::PaintTrackedButtonInto(CDC& dc, const CWnd& wndPopup, const RECT& rcExcludeScreen) {
  CExtBarButton* p = ToolbarGetButton(m_nTracked);
  if (p == nullptr || ::IsRectEmpty(&rcExcludeScreen)) return;
  // The chevron of a toolbar shows the bar's own background where the look
  // inherits it: nothing to draw over it.
  if (p == m_pChevron && !IsMenuBar() && PaintManager()->IsBackgroundInherited(p) &&
      (!IsDialogHosted() || (m_nMode & 0x04) != 0) && ::GetDeviceCaps(dc.GetSafeHdc(), BITSPIXEL) > 8)
    return;
  // The menu has drawn its joint (the frame toward the button) where the
  // button is: the look puts a bar button's background inside that frame
  // and the button goes over it at rest, its face left to what lies
  // under it, so that the open button reads as part of the open menu.
  const UINT nStyle = p->GetStyle();
  const bool bHover = p->IsHover();
  p->SetHover(false);
  p->SetStyle(nStyle & ~(ExtTbbs::kChecked | ExtTbbs::kPressed | ExtTbbs::kCheckBox));
  CRect rc = p->GetRect();
  ClientToScreen(&rc);
  ::ScreenToClient(wndPopup.GetSafeHwnd(), reinterpret_cast<POINT*>(&rc.left));
  const int nSaved = ::SaveDC(dc.GetSafeHdc());
  ::OffsetViewportOrgEx(dc.GetSafeHdc(), rc.left - p->GetRect().left, rc.top - p->GetRect().top, nullptr);
  PaintManager()->PaintBarButtonBackground(dc, p, 0);
  ::SelectObject(dc.GetSafeHdc(), GetBarFont(BarIsDockedVertically()));
  m_bPaintingOpenButton = true;
  p->PaintButton(dc, !BarIsDockedVertically() || IsNoRotateMode());
  m_bPaintingOpenButton = false;
  ::RestoreDC(dc.GetSafeHdc(), nSaved);
  p->SetHover(bHover);
  p->SetStyle(nStyle);
}

bool CExtToolControlBar::ButtonsStandOnBackground() {
  if (m_bPaintingOpenButton) return true;
  CExtPaintManager* pPM = PaintManager();
  return pPM->UsesBarGradient(this) || pPM->IsBackgroundInherited(this);
}

// Facts for the looks and the buttons ---------------------------------------------------------------------------

bool CExtToolControlBar::IsMenuBar() {
  const CRuntimeClass* pClass = CRuntimeClass::FromName("CExtMenuControlBar");
  return pClass != nullptr && IsKindOf(pClass);
}

bool CExtToolControlBar::IsToolbarMenuBar() const { return const_cast<CExtToolControlBar*>(this)->IsMenuBar(); }

bool CExtToolControlBar::IsToolbarPanelBar() const {
  const CRuntimeClass* pClass = CRuntimeClass::FromName("CExtPanelControlBar");
  return pClass != nullptr && IsKindOf(pClass);
}

bool CExtToolControlBar::ToolbarHasLiveDockSite() const {
  return m_pDockSite != nullptr && (m_nStateFlags & CControlBar::tempHide) == 0;
}

RECT CExtToolControlBar::ToolbarClientRect() const {
  RECT rc{0, 0, 0, 0};
  if (m_hWnd != NULL) ::GetClientRect(m_hWnd, &rc);
  return rc;
}

bool CExtToolControlBar::IsLayoutRightToLeftWindow() {
  if (m_hWnd == NULL) return false;
  if (GetExStyle() & WS_EX_LAYOUTRTL) return true;
  HWND hParent = ::GetParent(m_hWnd);
  return m_pDockBar == nullptr && hParent != NULL && (::GetWindowLongPtr(hParent, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
}

int CExtToolControlBar::GetTrackAlignment() { return ExtBarTrackAlignment(IsDocked(), GetDockBarId(), m_dwStyle); }

bool CExtToolControlBar::IsFrameInHelpMode() { return ::IsFrameInHelpMode(this); }

void CExtToolControlBar::RecalcAfterCmdChange() {
  Invalidate(TRUE);
  if (CFrameWnd* pFrame = GetParentFrame())
    pFrame->RecalcLayout();
  else
    OnFrameIdleCheck();
}

void CExtToolControlBar::SetStatusPrompt(UINT nCmdId) {
  CWnd* pTarget = GetOwner();
  if (pTarget == nullptr) pTarget = GetParent();
  SetBarStatusMessage(pTarget != nullptr ? pTarget : this, nCmdId);
}

void CExtToolControlBar::ActivateFloatingFrame() {
  if (CFrameWnd* pFrame = GetParentFrame()) pFrame->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void CExtToolControlBar::CaptureMouse() {
  if (m_hWnd != NULL && ::GetCapture() != m_hWnd) SetCapture();
}

void CExtToolControlBar::ReleaseMouse() {
  if (m_hWnd != NULL && ::GetCapture() == m_hWnd) ::ReleaseCapture();
}
