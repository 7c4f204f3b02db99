#include "IconListBox.h"

#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "PageListLayout.h"

using orvo::app::Box;

namespace {

// Colours of the look: the selected row's text and every other text.
constexpr int kSelectedTextColor = 1005;
constexpr int kTextColor = 1010;
// The selected row's title is drawn heavier than any bold font of the look.
constexpr LONG kHeavyWeight = 900;

Box ToBox(const RECT& r) { return Box{r.left, r.top, r.right, r.bottom}; }
RECT ToRect(const Box& b) { return RECT{b.left, b.top, b.right, b.bottom}; }

// A copy of the look's normal font at another weight; the caller owns it.
HFONT HeavyFont(CExtPaintManager* pm) {
  LOGFONTA lf = {};
  HGDIOBJ normal = pm->Font(CExtPaintManager::kFontNormal).GetSafeHandle();
  if (normal == nullptr || ::GetObjectA(normal, sizeof lf, &lf) == 0) return nullptr;
  lf.lfWeight = kHeavyWeight;
  return ::CreateFontIndirectA(&lf);
}

}  // namespace

BEGIN_MESSAGE_MAP(CIconListBox, CListBox)
ON_CONTROL_REFLECT(LBN_SELCANCEL, CIconListBox::OnFocusOrSelectionLost)
ON_CONTROL_REFLECT(LBN_SETFOCUS, CIconListBox::OnFocusOrSelectionLost)
ON_CONTROL_REFLECT(LBN_KILLFOCUS, CIconListBox::OnFocusOrSelectionLost)
END_MESSAGE_MAP()

CIconListBox::CIconListBox() = default;

CIconListBox::~CIconListBox() = default;

void CIconListBox::AddItem(const CExtCmdIcon& icon, const CString& title, HWND page) {
  auto item = std::make_unique<Item>();
  item->title = title;
  item->icon = icon;
  item->page = page;
  items_.push_back(std::move(item));
  // The row is measured while it is added, so its record must be there.
  AddString("");
}

const CIconListBox::Item& CIconListBox::ItemAt(int index) const {
  if (index < 0 || index >= ItemCount()) AfxThrowInvalidArgException();
  return *items_[index];
}

int CIconListBox::IconColumnWidth() const {
  std::vector<int> widths;
  for (const auto& item : items_) widths.push_back(item->icon.GetSize().cx);
  return orvo::app::IconListColumnWidth(widths);
}

bool CIconListBox::ShowSelectedPage() {
  const int selected = GetCurSel();
  if (selected < 0 || selected >= ItemCount()) return false;
  for (int i = 0; i < ItemCount(); ++i) {
    if (i != selected && ::IsWindow(items_[i]->page)) ::ShowWindow(items_[i]->page, SW_HIDE);
  }
  if (::IsWindow(items_[selected]->page)) ::ShowWindow(items_[selected]->page, SW_SHOW);
  return true;
}

void CIconListBox::MeasureItem(LPMEASUREITEMSTRUCT mis) {
  CRect client;
  GetClientRect(&client);
  mis->itemWidth = static_cast<UINT>(client.Width());
  const int index = static_cast<int>(mis->itemID);
  if (index < 0 || index >= ItemCount()) return;
  CExtPaintManager* pm = CurrentPaintManager();
  int titleHeight = 0;
  CClientDC dc(this);
  HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), pm->Font(CExtPaintManager::kFontNormal).GetSafeHandle());
  RECT text = {0, 0, 0, 0};
  ::DrawTextA(dc.GetSafeHdc(), items_[index]->title, -1, &text, DT_SINGLELINE | DT_CALCRECT);
  ::SelectObject(dc.GetSafeHdc(), old);
  titleHeight = text.bottom - text.top;
  mis->itemHeight =
      static_cast<UINT>(orvo::app::IconListItemHeight(items_[index]->icon.GetSize().cy, titleHeight));
}

void CIconListBox::PaintRowBackground(CDC& dc, CExtPaintManager* pm, const RECT& rc) {
  MenuItemPaintData data(this, rc, rc, IconColumnWidth(), "", "", nullptr, false, false, false, false, false, true,
                         false, false, false, 0, nullptr);
  pm->PaintMenuItem(dc, data);
}

void CIconListBox::PaintRow(CDC& dc, CExtPaintManager* pm, Item& item, const RECT& rc, bool selected) {
  const int column = IconColumnWidth();
  // The row goes to the paint manager as a menu item without an icon: the
  // classic look highlights such a row across the icon column too (with an
  // icon it would start the highlight after a 16-pixel icon cell, which the
  // 32-pixel page icons overrun); the icon is painted over it here.
  MenuItemPaintData data(this, rc, rc, column, "", "", nullptr, false, selected, false, false, false, true, false,
                         false, false, 0, nullptr);
  pm->PaintMenuItem(dc, data);
  if (!item.icon.IsEmpty()) {
    const CSize size = item.icon.GetSize();
    const RECT at = ToRect(orvo::app::IconListIconBox(ToBox(rc), column, size.cx, size.cy));
    item.icon.Paint(pm, dc.GetSafeHdc(), at.left, at.top, -1, -1);
  }
  HFONT heavy = selected ? HeavyFont(pm) : nullptr;
  HGDIOBJ font =
      heavy != nullptr ? static_cast<HGDIOBJ>(heavy) : pm->Font(CExtPaintManager::kFontNormal).GetSafeHandle();
  HDC hdc = dc.GetSafeHdc();
  HGDIOBJ old = ::SelectObject(hdc, font);
  const int oldMode = ::SetBkMode(hdc, TRANSPARENT);
  const COLORREF oldColor = ::SetTextColor(hdc, pm->GetColor(selected ? kSelectedTextColor : kTextColor, this));
  RECT title = ToRect(orvo::app::IconListTitleBox(ToBox(rc), column));
  ::DrawTextA(hdc, item.title, -1, &title, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
  ::SetTextColor(hdc, oldColor);
  ::SetBkMode(hdc, oldMode);
  ::SelectObject(hdc, old);
  if (heavy != nullptr) ::DeleteObject(heavy);
}

void CIconListBox::DrawItem(LPDRAWITEMSTRUCT dis) {
  const int index = static_cast<int>(dis->itemID);
  if (index < 0 || index >= ItemCount()) return;
  if ((dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) == 0) return;
  CExtPaintManager* pm = CurrentPaintManager();
  CDC* target = CDC::FromHandle(dis->hDC);
  CRect client;
  GetClientRect(&client);
  const RECT background =
      ToRect(orvo::app::IconListItemBackground(ToBox(dis->rcItem), index == ItemCount() - 1, client.bottom));
  ::FillRect(dis->hDC, &background, pm->GetBrush(COLOR_WINDOW));
  PaintRowBackground(*target, pm, background);
  CExtMemoryDC dc(target, &dis->rcItem, CExtMemoryDC::kDefault);
  PaintRow(dc, pm, *items_[index], dis->rcItem, (dis->itemState & ODS_SELECTED) != 0);
}

void CIconListBox::Paint() {
  PAINTSTRUCT ps;
  CDC* paint = CDC::FromHandle(::BeginPaint(m_hWnd, &ps));
  CRect client;
  GetClientRect(&client);
  {
    CExtMemoryDC dc(paint, &client, CExtMemoryDC::kDefault);
    PaintRowBackground(dc, CurrentPaintManager(), client);
    // The list box draws its rows into the buffer (WM_DRAWITEM with this
    // DC).
    CListBox::WindowProc(WM_PAINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
  }
  ::EndPaint(m_hWnd, &ps);
}

LRESULT CIconListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      if (wParam != 0) break;  // printing into a given DC: the list box's own
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return TRUE;  // the paint covers every pixel
  }
  return CListBox::WindowProc(message, wParam, lParam);
}

void CIconListBox::OnFocusOrSelectionLost() {
  Invalidate();
  UpdateWindow();
}
