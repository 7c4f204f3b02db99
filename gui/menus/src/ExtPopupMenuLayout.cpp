// Layout of a popup menu's content: which records are shown, the content
// size, the rows of a palette, item rectangles and the visible-item list
// with its rarely-used marks.
#include <algorithm>

#include "ExtPopupMenuCore.h"

namespace {

// Either bit makes a record visible. SetShown clears just kDisplayShown, so a record with
// kDisplayAlways still passes IsShown after SetShown(r, false).
constexpr BYTE kShownBits = ExtMenuItemData::kDisplayShown | ExtMenuItemData::kDisplayAlways;

bool IsShown(const ExtMenuItemData& r) { return (r.m_nDisplayFlags & kShownBits) != 0; }

void SetShown(ExtMenuItemData& r, bool bOn) {
  r.m_nDisplayFlags = static_cast<BYTE>(bOn ? (r.m_nDisplayFlags | ExtMenuItemData::kDisplayShown)
                                            : (r.m_nDisplayFlags & ~ExtMenuItemData::kDisplayShown));
}

bool IsToolButton(const ExtMenuItemData& r) { return (r.m_nDisplayFlags & ExtMenuItemData::kDisplayToolButton) != 0; }

void ShiftRect(RECT& rc, int dx, int dy) {
  rc.left += dx;
  rc.right += dx;
  rc.top += dy;
  rc.bottom += dy;
}

// Extra width of an in-place edit record in a palette row.
int EditRowExtra(const ExtMenuItemData& r, int nIndex) {
  if (!r.IsInplaceEdit()) return 0;
  // CalcItemRect moves an edit 3 pixels right unless it is record 0, so the extra is 3 before and
  // 3 after. The test is on the record index, not on the place in the row.
  return nIndex == 0 ? 3 : 6;
}

}  // namespace

bool ExtPopupMenuCore::IsRarelyUsedCommand(const ExtMenuItemData& r) const {
  // A record with a check box in its icon area is never treated as rarely used, whatever its
  // command says.
  if (r.m_dwIconAreaCheckBox != 0) return false;
  const CExtCmdItem* pCmd = r.GetCmdItem();
  return pCmd != nullptr && pCmd->IsRarelyUsed();
}

// Works bottom-up: sub-menus are laid out before their parent record is judged. Palettes take the
// other path and skip the hiding rules.
void ExtPopupMenuCore::SyncLayout() {
  if (IsHorizontalNavigation()) {
    RecalcToolButtonLayout();
    return;
  }
  const int nCount = ItemGetCount();
  int nIconArea = kLeastIconArea;
  for (int i = 0; i < nCount; ++i) nIconArea = std::max(nIconArea, At(i).m_nIconAreaWidth);
  for (int i = 0; i < nCount; ++i) {
    ExtMenuItemData& r = At(i);
    // All records share the widest icon area so that their texts line up. A command 20 wide in a
    // column of 28 grows by 8; on the next call the widths are already equal and nothing is added
    // twice.
    if (!IsToolButton(r) && r.m_nIconAreaWidth < nIconArea) {
      if (r.IsCommand()) r.m_nWidth += nIconArea - r.m_nIconAreaWidth;
      r.m_nIconAreaWidth = nIconArea;
    }
    r.EmptyCachedRects();
  }
  m_dwMenuFlags &= ~kMenuHasHidden;
  m_nContentWidth = m_nContentHeight = 0;
  const bool bShowAll = (m_dwMenuFlags & kMenuShowAll) != 0 || (m_dwTrackFlags & kTrackShowAll) != 0;
  bool bAnyShownBefore = false;
  // Index of the last shown separator that no shown item has followed yet, or -1.
  int nPendingSeparator = -1;
  for (int i = 0; i < nCount; ++i) {
    ExtMenuItemData& r = At(i);
    r.m_nPosition = i;
    if (r.IsPopup() && r.m_pSubPopup != nullptr) r.m_pSubPopup->SyncLayout();
    bool bShown = true;
    if (!bShowAll) {
      // A separator needs something shown before it and no other separator directly before it. For
      // rare, separator, B, separator, rare: the first separator is dropped because nothing
      // precedes it, and the second is shown here but removed after the loop.
      if (r.IsPopup())
        bShown = r.IsOwnData() || (r.m_pSubPopup != nullptr && !r.m_pSubPopup->IsNothingDisplayed());
      else if (r.IsSeparator())
        bShown = bAnyShownBefore && nPendingSeparator < 0;
      else
        bShown = r.GetCmdItem() == nullptr || r.m_dwIconAreaCheckBox != 0 || !IsRarelyUsedCommand(r);
    }
    SetShown(r, bShown);
    // Tests the flags again instead of bShown, because kDisplayAlways can overrule the decision
    // and the record must then count in the size.
    if (IsShown(r)) {
      if (r.IsSeparator())
        nPendingSeparator = i;
      else
        nPendingSeparator = -1;
      bAnyShownBefore = true;
      m_nContentHeight += r.GetTotalHeight();
      m_nContentWidth = std::max(m_nContentWidth, r.GetTotalWidth());
    } else {
      m_dwMenuFlags |= kMenuHasHidden;
    }
  }
  // A trailing separator separates nothing, so it is hidden and its height taken back, even when
  // all records are shown. One marked kDisplayAlways stays and keeps its height.
  if (nPendingSeparator >= 0 && (At(nPendingSeparator).m_nDisplayFlags & ExtMenuItemData::kDisplayAlways) == 0) {
    SetShown(At(nPendingSeparator), false);
    m_nContentHeight -= At(nPendingSeparator).GetTotalHeight();
  }
  m_nContentWidth = std::max<int>(m_nContentWidth, kLeastMenuWidth);
}

// First brings each record up to date and measures it, then adds up the rows. The row rules here
// must match those in CalcItemRect, or items fall outside the content size.
void ExtPopupMenuCore::RecalcToolButtonLayout() {
  m_dwMenuFlags &= ~kMenuHasHidden;
  m_nContentWidth = m_nContentHeight = 0;
  const int nCount = ItemGetCount();
  for (int i = 0; i < nCount; ++i) {
    ExtMenuItemData& r = At(i);
    r.EmptyCachedRects();
    if (!IsToolButton(r)) r.m_nDisplayFlags |= ExtMenuItemData::kDisplayToolButton;
    r.m_nDataFlags = static_cast<BYTE>(r.m_strText.IsEmpty() ? (r.m_nDataFlags | ExtMenuItemData::kDataEmptyText)
                                                             : (r.m_nDataFlags & ~ExtMenuItemData::kDataEmptyText));
    // A palette hides nothing, so rarely used commands appear too and kMenuHasHidden stays clear.
    SetShown(r, true);
    r.m_nPosition = i;
    r.MeasureItem();
    if (r.IsPopup() && r.m_pSubPopup != nullptr) r.m_pSubPopup->SyncLayout();
  }
  const RECT rcMargins = Services().GetMenuBorderMargins();
  const int nSeparatorExtra = Services().GetMenuRowExtraSpace() + 3;
  int nRowWidth = 0, nRowHeight = 0, nWidest = 0, nRowsHeight = 0;
  for (int i = 0; i < nCount; ++i) {
    const ExtMenuItemData& r = At(i);
    if (!IsShown(r)) continue;
    nRowWidth += r.m_nWidth + EditRowExtra(r, i) + 2;
    nRowHeight = std::max(nRowHeight, r.m_nHeight);
    nWidest = std::max(nWidest, nRowWidth);
    // IsRowBreakAfter also ends the row in front of a separator, so a separator makes up a row of
    // its own and adds nSeparatorExtra to its height.
    if (IsRowBreakAfter(i) || r.IsSeparator()) {
      nRowsHeight += nRowHeight;
      if (r.IsSeparator()) nRowsHeight += nSeparatorExtra;
      nRowWidth = nRowHeight = 0;
    }
  }
  m_nContentWidth = std::max<int>(rcMargins.left + rcMargins.right + nWidest + 3, 20);
  // The last row usually has no break after it, so its height is still in nRowHeight. Two rows of
  // 22 with one break give 22 + 22 + 3 = 47.
  m_nContentHeight = std::max(nRowsHeight + nRowHeight + 3, 10);
}

// Uses widths that are already measured and changes just the wrap marks. Content size and cached
// rectangles stay as they were, so a layout must follow before the new rows are used.
void ExtPopupMenuCore::WrapToolButtons(bool bWrap, int nFirst, int nLast) {
  const int nCount = ItemGetCount();
  if (!IsHorizontalNavigation() || nFirst < 0 || nFirst >= nCount) return;
  if (nLast < 0 || nLast >= nCount) nLast = nCount - 1;
  if (nLast < nFirst) return;
  int nSum = 0;
  for (int i = nFirst; i <= nLast; ++i) {
    // Old marks go first, so a call with bWrap false, or with a total under 150, leaves the range
    // unwrapped.
    At(i).m_nDisplayFlags &= ~ExtMenuItemData::kDisplayWrap;
    if (!At(i).IsSeparator()) nSum += At(i).m_nWidth + 6;
  }
  if (!bWrap || nSum < 150) return;
  // Aims at about four rows, none planned narrower than 150. Forty buttons 24 wide count 30 each:
  // the sum is 1200, the limit 300, and a mark lands after every tenth button.
  const int nLimit = std::max(150, nSum * 25 / 100);
  int nRunning = 0;
  for (int i = nFirst; i <= nLast; ++i) {
    ExtMenuItemData& r = At(i);
    if (r.IsSeparator()) {
      nRunning = 0;
      continue;
    }
    if (nRunning < nLimit) {
      nRunning += r.m_nWidth + 6;
      continue;
    }
    if (i == nFirst) {
      r.m_nDisplayFlags |= ExtMenuItemData::kDisplayWrap;
      nRunning = 0;
    } else {
      // The mark means "break after", so it goes on the previous record, and this one opens the
      // new row with its own width.
      At(i - 1).m_nDisplayFlags |= ExtMenuItemData::kDisplayWrap;
      nRunning = r.m_nWidth + 6;
    }
  }
}

bool ExtPopupMenuCore::IsRowBreakAfter(int nIndex) const {
  if (!IsHorizontalNavigation() || !IsValidIndex(nIndex)) return false;
  // Looks at the next record only. Callers test for a separator at nIndex themselves.
  if (IsValidIndex(nIndex + 1) && At(nIndex + 1).IsSeparator()) return true;
  return (At(nIndex).m_nDisplayFlags & ExtMenuItemData::kDisplayWrap) != 0;
}

RECT ExtPopupMenuCore::GetContentRect() const {
  const RECT m = Services().GetMenuBorderMargins();
  const int nTearOff = m_bTearOff ? m_nTearOffHeight : 0;
  const int x = m_ptContentOrigin.x, y = m_ptContentOrigin.y;
  // The palette's content width already includes the left and right margins, so only the vertical
  // ones are added. The other branch adds all four.
  if (IsHorizontalNavigation())
    return RECT{x, y, x + m_nLeftAreaWidth + m_nContentWidth, y + m_nContentHeight + m.top + m.bottom + nTearOff};
  const int nExpand = (m_dwMenuFlags & kMenuHasHidden) != 0 ? kExpandRowHeight : 0;
  const int nHeight = m_nContentHeight + m.top + m.bottom + nTearOff + nExpand;
  return RECT{x, y, x + m_nLeftAreaWidth + m_nContentWidth + m.left + m.right,
              y + (m_nViewHeight > 0 ? std::min(nHeight, m_nViewHeight) : nHeight)};
}

// Cached rectangles include the origin, scroll offset and tear-off height. After a change to one
// of these they must be emptied, or GetItemRect returns the old place.
void ExtPopupMenuCore::EmptyItemRects() {
  for (int i = 0; i < ItemGetCount(); ++i) At(i).EmptyCachedRects();
}

bool ExtPopupMenuCore::GetExpandRect(RECT& rcOut) const {
  rcOut = RECT{0, 0, 0, 0};
  if ((m_dwMenuFlags & kMenuHasHidden) == 0 || IsHorizontalNavigation()) return false;
  const RECT m = Services().GetMenuBorderMargins();
  // The content rectangle is already cut to the view height, so the expand row sits at the visible
  // bottom and does not scroll with the items.
  const RECT rc = GetContentRect();
  rcOut = RECT{rc.left + m.left + m_nLeftAreaWidth, rc.bottom - m.bottom - kExpandRowHeight, rc.right - m.right,
               rc.bottom - m.bottom};
  return true;
}

bool ExtPopupMenuCore::GetItemRect(int nIndex, RECT& rcOut, bool bInner) const {
  rcOut = RECT{0, 0, 0, 0};
  if (!IsValidIndex(nIndex)) return false;
  if (IsHorizontalNavigation()) return CalcItemRect(nIndex, rcOut, bInner);
  const ExtMenuItemData& r = At(nIndex);
  if (!IsShown(r)) return false;
  RECT rcCached;
  r.GetCachedRect(rcCached, bInner);
  // An empty cached rectangle means "not calculated yet".
  if (rcCached.right > rcCached.left && rcCached.bottom > rcCached.top) {
    rcOut = rcCached;
    return true;
  }
  const RECT m = Services().GetMenuBorderMargins();
  const RECT rcContent = GetContentRect();
  int y = rcContent.top + m.top + m_nScrollOffset + (m_bTearOff ? m_nTearOffHeight : 0);
  for (int i = 0; i < nIndex; ++i)
    if (IsShown(At(i))) y += At(i).GetTotalHeight();
  RECT rc{rcContent.left + m.left + m_nLeftAreaWidth, y, rcContent.right - m.right, y + r.GetTotalHeight()};
  if (bInner) {
    int l = 0, t = 0, rr = 0, b = 0;
    r.GetSpacing(&l, &t, &rr, &b);
    rc = RECT{rc.left + l, rc.top + t, rc.right - rr, rc.bottom - b};
  }
  rcOut = rc;
  // When the spacing leaves no area, the call fails and caches nothing, though rcOut already holds
  // the degenerate rectangle.
  if (rc.right <= rc.left || rc.bottom <= rc.top) return false;
  const_cast<ExtMenuItemData&>(r).SetCachedRect(rc, bInner);
  return true;
}

// Walks the earlier records to find the row and x position, then centres the item in its row.
// bInner just picks the cache slot; both kinds get the same rectangle.
bool ExtPopupMenuCore::CalcItemRect(int nIndex, RECT& rcOut, bool bInner) const {
  rcOut = RECT{0, 0, 0, 0};
  if (!IsValidIndex(nIndex)) return false;
  const ExtMenuItemData& r = At(nIndex);
  if (!IsShown(r)) return false;
  RECT rcCached;
  r.GetCachedRect(rcCached, bInner);
  if (rcCached.right > rcCached.left && rcCached.bottom > rcCached.top) {
    rcOut = rcCached;
    return true;
  }
  RECT rcContent = GetContentRect();
  rcContent.left += m_nLeftAreaWidth;
  const RECT m = Services().GetMenuBorderMargins();
  const int nSeparatorExtra = Services().GetMenuRowExtraSpace() + 3;
  const int nTearOff = m_bTearOff ? m_nTearOffHeight : 0;
  int y = m_nScrollOffset + m.top;
  RECT rc{0, 0, 0, 0};
  if (r.IsSeparator()) {
    rc.left = rc.right = m.left + 2;
  } else if (IsToolButton(r)) {
    rc.left = m.left + 2;
    rc.right = rc.left + r.GetTotalWidth();
  } else {
    rc.left = m.left;
    rc.right = m.left + m_nContentWidth;
  }
  const int x0 = rc.left;
  int x = x0, h = 0, nRowStart = 0;
  for (int i = 0; i < nIndex; ++i) {
    const ExtMenuItemData& w = At(i);
    if (!IsShown(w)) continue;
    h = std::max(h, w.m_nHeight);
    if (IsRowBreakAfter(i) || w.IsSeparator()) {
      y += h;
      x = x0;
      h = 0;
      if (w.IsSeparator()) y += nSeparatorExtra;
      nRowStart = i + 1;
    } else {
      x += w.m_nWidth + EditRowExtra(w, i) + 2;
    }
  }
  if (r.IsSeparator()) {
    ShiftRect(rc, 0, y + 2);
    ShiftRect(rc, rcContent.left, rcContent.top);
    rc.top += 1;
    // Mirrors the left inset on the right: a line starting 5 pixels inside the content ends 5
    // pixels before its right edge.
    rc.right = rcContent.right - (rc.left - rcContent.left);
    rc.bottom = rc.top + nSeparatorExtra;
    ShiftRect(rc, 0, nTearOff);
    rcOut = rc;
    return true;
  }
  const int cx = rc.right - rc.left;
  rc.left = x + ((r.IsInplaceEdit() && nIndex != 0) ? 3 : 0);
  rc.right = rc.left + cx;
  rc.top = y + 2;
  rc.bottom = rc.top + r.m_nHeight;
  int nRowHeight = 0;
  // The row height also depends on records after nIndex, so the scan runs to the end of the row.
  // An item 16 high in a row of 22 moves down by 3.
  for (int i = nRowStart; i < ItemGetCount(); ++i) {
    if (!IsShown(At(i))) continue;
    nRowHeight = std::max(nRowHeight, At(i).m_nHeight);
    if (i >= nIndex && (IsRowBreakAfter(i) || At(i).IsSeparator())) break;
  }
  if (nRowHeight > 0) ShiftRect(rc, 0, (nRowHeight - r.m_nHeight) / 2);
  ShiftRect(rc, rcContent.left, rcContent.top + nTearOff);
  const_cast<ExtMenuItemData&>(r).SetCachedRect(rc, bInner);
  rcOut = rc;
  return true;
}

void ExtPopupMenuCore::BuildVisibleItemList(std::vector<ExtVisibleItem>& list) const {
  if (IsHorizontalNavigation()) {
    CollectVisibleItems(list);
    return;
  }
  list.clear();
  const bool bNoTrack = IsNoTrackMode();
  for (int i = 0; i < ItemGetCount(); ++i) {
    const ExtMenuItemData& r = At(i);
    if (!IsShown(r)) continue;
    ExtVisibleItem entry;
    if (!GetItemRect(i, entry.rcItem, true) || !GetItemRect(i, entry.rcBackground, false)) continue;
    entry.nIndex = i;
    entry.nCmdId = r.GetCmdID();
    if (r.IsSeparator()) {
      entry.nKind = ExtVisibleItem::kSeparator;
    } else if (r.IsPopup()) {
      entry.nKind = ExtVisibleItem::kSubMenu;
      if (!bNoTrack && (r.m_nDisplayFlags & ExtMenuItemData::kDisplayAlways) == 0 && !r.IsOwnData() &&
          r.m_pSubPopup != nullptr && r.m_pSubPopup->IsNothingDisplayed())
        entry.nKind |= ExtVisibleItem::kRarelyUsed;
    } else if (!bNoTrack && IsRarelyUsedCommand(r)) {
      entry.nKind = ExtVisibleItem::kRarelyUsed;
    }
    list.push_back(entry);
  }
  const size_t n = list.size();
  for (size_t k = 0; k < n; ++k) {
    if (k > 0 && (list[k - 1].nKind & ExtVisibleItem::kRarelyUsed) != 0) list[k].nKind |= ExtVisibleItem::kRarelyUsedPrev;
    if (k + 1 < n && (list[k + 1].nKind & ExtVisibleItem::kRarelyUsed) != 0)
      list[k].nKind |= ExtVisibleItem::kRarelyUsedNext;
    const BYTE kBoth = ExtVisibleItem::kRarelyUsedPrev | ExtVisibleItem::kRarelyUsedNext;
    // Having both marks proves that k - 1 and k + 1 exist. A separator between two rarely used
    // items becomes rarely used too, and since entry k - 1 has already been visited, its mark is
    // added here.
    if ((list[k].nKind & ExtVisibleItem::kSeparator) != 0 && (list[k].nKind & kBoth) == kBoth && !bNoTrack) {
      list[k].nKind |= ExtVisibleItem::kRarelyUsed;
      list[k - 1].nKind |= ExtVisibleItem::kRarelyUsedNext;
      list[k + 1].nKind |= ExtVisibleItem::kRarelyUsedPrev;
    }
  }
}

void ExtPopupMenuCore::CollectVisibleItems(std::vector<ExtVisibleItem>& list) const {
  list.clear();
  for (int i = 0; i < ItemGetCount(); ++i) {
    ExtMenuItemData& r = const_cast<ExtMenuItemData&>(At(i));
    // GetItemRect refuses hidden records, so the flag is restored first. Its result is ignored:
    // each record gets an entry, and list positions equal record indexes.
    if (!IsShown(r)) SetShown(r, true);
    ExtVisibleItem entry;
    GetItemRect(i, entry.rcItem, true);
    entry.rcBackground = entry.rcItem;
    entry.nIndex = i;
    entry.nCmdId = r.GetCmdID();
    if (r.IsSeparator()) entry.nKind = ExtVisibleItem::kSeparator;
    if (r.IsPopup()) entry.nKind = ExtVisibleItem::kSubMenu;
    list.push_back(entry);
  }
}
