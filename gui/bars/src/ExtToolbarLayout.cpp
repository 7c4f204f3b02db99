/*
 * Turns a toolbar's items into rows, a bar size and button rectangles by arithmetic alone. The
 * item list is the shared state: the wrapping functions leave wrap bits on it, CalcButtonsSize
 * measures the rows those bits make, and PlaceButtons turns them into rectangles, visibility and
 * the chevron's list. ComputeLayout drives a pass: it picks a length, has FitToLength wrap to it,
 * measures, runs the placing callback for a finite length and adds borders and caption. Wrap bits
 * must be set before measuring or placing, since both only read them. When the bar has a chevron,
 * it is the last item.
 */
#include "ExtToolbarLayout.h"

#include <algorithm>

#include "ExtGuiIds.h"

namespace {

// The framework's dynamic layout mode bits, tested against dwMode in ComputeLayout.
constexpr DWORD kLmHorz = 0x02, kLmMruWidth = 0x04, kLmHorzDock = 0x08, kLmVertDock = 0x10,
                kLmLengthY = 0x20, kLmCommit = 0x40;
constexpr DWORD kCbrsFloating = 0x0001, kCbrsSizeDynamic = 0x0004;

// A multi-row bar's rows are drawn one or two pixels off the client area's
// edge, so that the first row lines up with the dock bar's own border.
int MultiRowShift(int nThemeId) { return nThemeId == kExtThemeClassic || nThemeId == kExtThemeXp ? 1 : 2; }

}  // namespace

void ExtTbItem::SetWrap(int nLayout, bool bOn) {
  const BYTE b = ExtBarButtonState::WrapBit(nLayout);
  nWrap = BYTE(bOn ? (nWrap | b) : (nWrap & ~b));
}

// A bar that does not rotate reads the horizontal wrap bits wherever it is, even floating, so that
// test must come before the floating one.
int ExtTbBarFacts::CurrentLayout() const {
  if (IsDockedHorz() || bNoRotate) return kTbLayoutHorz;
  return bFloating ? kTbLayoutFloat : kTbLayoutVert;
}

// Returns an index into the list, or -1 when the overflowing button itself must go. The search
// keeps the largest extent not above d, and the nearer button on a tie. With d = 23, extents 40,
// 23, 16 and a current extent of 60 the answer is 1; with a current extent of 23 it is -1.
int ExtTbChooseOverflow(const std::vector<int>& earlierNearestFirst, int d, int nCurrentExtent) {
  int nBest = -1;
  for (size_t k = 0; k < earlierNearestFirst.size(); ++k) {
    const int e = earlierNearestFirst[k];
    if (e > d) continue;
    if (nBest < 0 || d - e < d - earlierNearestFirst[size_t(nBest)]) nBest = int(k);
  }
  // An earlier button is taken out instead of the overflowing one only
  // when that makes the row fit (it fills the overflow exactly) and the
  // overflowing button itself would free more than the overflow: a nearer
  // fit that leaves the row still too long would draw the overflowing button
  // over the chevron.
  if (nBest >= 0 && earlierNearestFirst[size_t(nBest)] == d && nCurrentExtent > d) return nBest;
  return -1;
}

// A separator is left out together with a hidden button right after it. Wrapping, measuring and
// placing all skip items by this test, so they agree on which ones take part.
bool ExtToolbarLayout::Counts(size_t i) const {
  const ExtTbItem& it = m_items[i];
  if (it.IsHidden()) return false;
  if (it.IsSeparator() && i + 1 < m_items.size() && m_items[i + 1].IsHidden()) return false;
  return true;
}

// Breaks greedily and returns the number of rows. A button that would pass nRoom puts the wrap bit
// on the counted item before it, so the bit means "break after this one". Three 23-pixel buttons
// in 50 pixels reach 23, 46 and 69: the second gets the bit and the result is 2. The first counted
// button never causes a break, however wide it is, because nPrev is still negative.
int ExtToolbarLayout::WrapByWidth(int nWidth, int /*nHeight*/) {
  const ExtTbBarFacts& f = m_facts;
  const int nLayout = f.IsDockedHorz() || f.bNoRotate ? kTbLayoutHorz : kTbLayoutFloat;
  const bool bHorz = !(f.IsVertical() && !f.bNoRotate);
  int nRoom = nWidth;
  if (HasChevron() && f.IsDockedHorz() && !f.bNoRotate) nRoom -= Measure(m_items.size() - 1, bHorz).cx;
  int nRows = 1, x = 0;
  long nPrev = -1;
  for (size_t i = 0; i < ButtonCount(); ++i) {
    if (!Counts(i)) continue;
    ExtTbItem& it = m_items[i];
    // Old breaks are cleared as the loop advances; a new one goes on an item already passed, so it
    // is not wiped again.
    it.SetWrap(nLayout, false);
    int cx = Measure(i, bHorz).cx;
    if (it.IsSeparator() && x == 0) cx = 0;
    if (x + cx > nRoom && !it.IsSeparator() && nPrev >= 0) {
      m_items[size_t(nPrev)].SetWrap(nLayout, true);
      x = 0;
      ++nRows;
    }
    x += cx;
    nPrev = long(i);
  }
  return nRows;
}

// The same greedy break along y, making columns. The breaks go into the vertical layout's own
// bits, so those of the other layouts survive.
int ExtToolbarLayout::WrapByHeight(int nHeight) {
  int nRoom = nHeight;
  if (HasChevron()) nRoom -= Measure(m_items.size() - 1, false).cy;
  int nCols = 1, y = 0;
  long nPrev = -1;
  for (size_t i = 0; i < ButtonCount(); ++i) {
    if (!Counts(i)) continue;
    ExtTbItem& it = m_items[i];
    it.SetWrap(kTbLayoutVert, false);
    int cy = Measure(i, false).cy;
    if (it.IsSeparator() && y == 0) cy = 0;
    if (y + cy > nRoom && !it.IsSeparator() && nPrev >= 0) {
      m_items[size_t(nPrev)].SetWrap(kTbLayoutVert, true);
      y = 0;
      ++nCols;
    }
    y += cy;
    nPrev = long(i);
  }
  return nCols;
}

// Leaves its answer in the wrap bits, for CalcButtonsSize to read. A bar that does not rotate
// keeps the breaks it already has.
void ExtToolbarLayout::FitToLength(int nLength, bool bLengthIsHeight) {
  const ExtTbBarFacts& f = m_facts;
  if (f.bNoRotate || m_items.empty()) return;
  if (!f.bFloating && !f.bMultiRow) {
    if (bLengthIsHeight)
      WrapByWidth(kInfinite, nLength);
    else
      WrapByWidth(nLength, kInfinite);
    return;
  }
  const int nUnit = f.sizeDefault.cx / 2;
  if (f.bFloating && !bLengthIsHeight) {
    const int nRows = WrapByWidth(nLength, kInfinite);
    // The trial at nUnit overwrites the wrap bits, so the given length has to be wrapped again
    // before returning.
    if (nUnit >= nLength || nRows == WrapByWidth(nUnit, kInfinite)) {
      WrapByWidth(nLength, kInfinite);
      return;
    }
    // The narrowest width that keeps the row count of the given one: the
    // row count only grows as the width shrinks, so halve the interval.
    int nLow = nUnit, nHigh = nLength;
    // nHigh stays at a width known to give nRows, and nLow moves only past widths that do not. The
    // last trial may have been another width, hence the final wrap at nHigh.
    while (nLow < nHigh) {
      const int nMid = nLow + (nHigh - nLow) / 2;
      if (WrapByWidth(nMid, kInfinite) == nRows)
        nHigh = nMid;
      else
        nLow = nMid + 1;
    }
    WrapByWidth(nHigh, kInfinite);
    return;
  }
  if (f.bFloating) {
    // Any width satisfies an unlimited height, so the search below would stop at its narrowest
    // try; one long row is made instead.
    if (nLength == kInfinite) {
      WrapByWidth(kInfinite, kInfinite);
      return;
    }
    // Widens by half the default width until the height fits. The monitor bound ends the loop for
    // a height no width can reach. The default width must be at least 2, or nWidth would not grow.
    for (int nWidth = nUnit;; nWidth += nUnit) {
      WrapByWidth(nWidth, kInfinite);
      if (CalcButtonsSize(false).cy <= nLength || nWidth > f.nMonitorHeight + nUnit) break;
    }
    return;
  }
  // A docked multi-row bar.
  if (!bLengthIsHeight) {
    WrapByWidth(nLength, kInfinite);
    return;
  }
  const int nDefH = f.sizeDefault.cy;
  // Lowers the column height in steps of half the default height until the whole bar, chevron
  // included, fits. With a default of 24 and a length of 100 the tries are 76, 64, 52 and so on.
  // If none fits, the breaks of the last try stay.
  for (int h = std::max(nDefH, nLength - nDefH);;) {
    WrapByHeight(h);
    if (CalcButtonsSize(true).cy <= nLength) break;
    if (h - nDefH / 2 < 1) break;
    h -= nDefH / 2;
  }
}

// Adds extents along each row, then takes the longest row and sums the depths and gaps: rows 100
// and 60 long, each 22 deep with a gap of 2, give 100 by 46 before the default size is applied as
// a minimum. It is not a pure query, as it can set kShortened.
CSize ExtToolbarLayout::CalcButtonsSize(bool bVertical) {
  const ExtTbBarFacts& f = m_facts;
  if (m_items.empty()) return f.sizeDefault;
  const int nLayout = f.CurrentLayout();
  const bool bHorz = !bVertical;
  struct Row {
    int nAlong = 0, nCross = 0;
  };
  std::vector<Row> rows;
  Row cur;
  bool bRowStart = true;
  for (size_t i = 0; i < ButtonCount(); ++i) {
    if (!Counts(i)) continue;
    const CSize s = Measure(i, bHorz);
    int a = bHorz ? s.cx : s.cy, c = bHorz ? s.cy : s.cx;
    if (m_items[i].IsSeparator() && bRowStart) a = c = 0;
    cur.nAlong += a;
    cur.nCross = std::max(cur.nCross, c);
    bRowStart = false;
    if (m_items[i].IsWrap(nLayout)) {
      rows.push_back(cur);
      cur = Row();
      bRowStart = true;
    }
  }
  // Closes a last row that has no wrap bit, and makes sure there is one row even when nothing
  // counted, because rows.back() is used below.
  if (!bRowStart || rows.empty()) rows.push_back(cur);
  int nExtraAlong = 0;
  if (HasChevron() && !f.bFloating) {
    const CSize s = Measure(m_items.size() - 1, bHorz);
    // Placing keeps the look's margin free beside the chevron: a bar given
    // its own size must have room for it, or its last button would go into
    // the chevron's list with nothing hidden for want of room.
    const int nMargin = f.bNoRotate ? 0 : f.nChevronMargin;
    const int a = (bHorz ? s.cx : s.cy) + nMargin, c = bHorz ? s.cy : s.cx;
    // In a single-row bar the chevron lengthens the row itself. In a multi-row bar it stands
    // beside all the rows, so its length is added once, after the longest row is known.
    if (!f.bMultiRow) {
      rows.back().nAlong += a;
      rows.back().nCross = std::max(rows.back().nCross, c);
    } else {
      nExtraAlong = a;
      if (rows.size() > 1 && !f.bNoRotate) m_nLayoutState |= kShortened;
    }
  }
  int nAlong = 0, nCross = 0;
  for (const Row& r : rows) {
    nAlong = std::max(nAlong, r.nAlong);
    nCross += r.nCross;
  }
  nAlong += nExtraAlong;
  nCross += f.nRowGap * int(rows.size() - 1);
  CSize size = bHorz ? CSize(nAlong, nCross) : CSize(nCross, nAlong);
  size.cx = std::max(size.cx, f.sizeDefault.cx);
  size.cy = std::max(size.cy, f.sizeDefault.cy);
  if (f.bFloating) {
    size.cx += 1;
    size.cy += 1;
  }
  return size;
}

// Sizes the whole bar for one layout request. A multi-row bar that is too long for its dock calls
// this function again with a shorter length, and that nested result is returned as it is.
ExtTbComputeResult ExtToolbarLayout::ComputeLayout(DWORD dwMode, int nLength, const ExtTbComputeInput& in) {
  const ExtTbBarFacts& f = m_facts;
  ExtTbComputeResult r;
  // The nested call must not clear kShortened, which the outer call has set just before it.
  if (!(m_nLayoutState & kShortening)) m_nLayoutState &= BYTE(~kShortened);
  r.size = f.sizeDefault;
  const bool bHorz = (dwMode & kLmHorz) != 0;
  if (!m_items.empty()) {
    m_bChevronShown = false;
    int nLen = bHorz ? kInfinite : 0;
    if (in.dwBarStyle & kCbrsSizeDynamic) {
      // The order ranks the sources: remembered width, then the two docked cases, then nLength,
      // where -1 means none given. nLength includes the borders, and adding the negative inside
      // extent takes them off: 200 with an inside width of -6 gives 194. A bar that is not dynamic
      // keeps the starting value.
      if (dwMode & kLmMruWidth)
        nLen = in.nMRUWidth;
      else if (dwMode & kLmHorzDock)
        nLen = kInfinite;
      else if (dwMode & kLmVertDock)
        nLen = 0;
      else if (nLength != -1)
        nLen = nLength + ((dwMode & kLmLengthY) ? in.rcInside.Height() : in.rcInside.Width());
      else if (in.dwBarStyle & kCbrsFloating)
        nLen = in.nMRUWidth;
    }
    const bool bAlongDockHeight = f.bMultiRow && !bHorz && !f.bNoRotate;
    if (bAlongDockHeight) nLen = in.sizeDockRoom.cy;
    FitToLength(nLen, bAlongDockHeight || (dwMode & kLmLengthY) != 0);
    r.size = CalcButtonsSize(!bHorz);
    if ((in.dwBarStyle & kCbrsSizeDynamic) && f.bMultiRow && !f.bNoRotate) {
      // Room kept free at the row's end, plus a visible chevron. With 300 pixels of dock room,
      // buttons 310 wide and no visible chevron, the new length is 294.
      int mx = 6, my = 6;
      if (HasChevron() && m_items.back().bVisible) {
        const CSize cs = m_items.back().Size(bHorz);
        (bHorz ? mx : my) += bHorz ? cs.cx : cs.cy;
      }
      int nNewLen = nLen;
      if (bHorz && r.size.cx + mx > in.sizeDockRoom.cx) nNewLen = in.sizeDockRoom.cx - mx;
      if (!bHorz && r.size.cy + my > in.sizeDockRoom.cy) nNewLen = in.sizeDockRoom.cy - my;
      nNewLen = std::max(1, nNewLen);
      if (nNewLen != nLen && !(m_nLayoutState & kShortening)) {
        // kShortening is on only during the nested call and bars a further one, so the depth stays
        // at one even if the shorter length does not fit either.
        m_nLayoutState |= kShortened | kShortening;
        ExtTbComputeResult rs = ComputeLayout(dwMode, nNewLen, in);
        if (nLen != kInfinite && m_placeButtons) m_placeButtons();
        m_nLayoutState &= BYTE(~kShortening);
        return rs;
      }
    }
    if (nLen != kInfinite && m_placeButtons) m_placeButtons();
    // m_hidden holds what the latest placing left out, so this test has to follow the callback.
    if (HasChevron() && m_hidden.empty()) {
      m_bChevronShown = true;
      r.size = CalcButtonsSize(!bHorz);
    }
  }
  // Taken before the borders are added, because a later kLmMruWidth request uses this value
  // directly as the buttons' length.
  if ((dwMode & kLmCommit) && (in.dwBarStyle & (kCbrsFloating | kCbrsSizeDynamic)) && bHorz) r.nMRUWidth = r.size.cx;
  // The borders come back on (the inside rectangle of an empty one has
  // negative extents).
  r.size.cx -= in.rcInside.Width();
  r.size.cy -= in.rcInside.Height();
  r.size.cx = std::max(r.size.cx, in.sizeFixedMin.cx);
  r.size.cy = std::max(r.size.cy, in.sizeFixedMin.cy);
  if (f.bFloating) r.size.cy += in.nCaption;
  if (f.IsDockedHorz()) {
    r.nRecord = ExtTbComputeResult::kRecordHorz;
  } else if (f.IsVertical()) {
    r.nRecord = ExtTbComputeResult::kRecordVert;
  } else {
    r.size.cx = std::max<LONG>(r.size.cx, 2 * f.sizeDefault.cx);
    r.nRecord = ExtTbComputeResult::kRecordFloating;
  }
  // The record is copied before the 4 pixels for a missing dock site, so they are not stored.
  r.sizeRecord = r.size;
  if (!in.bHasDockSite) (f.IsDockedHorz() ? r.size.cy : r.size.cx) += 4;
  return r;
}

// One item while its row is being built, with nPos counted from the row's start. A button taken
// out stays in the row with bShown false, so its neighbours can still be examined by index.
struct ExtToolbarLayout::Placed {
  size_t i;
  int nPos;
  int nExt;
  int nCross;
  bool bShown;
  bool bSep;
};

// Runs as soon as a button has pushed nPos past nEnd, while that button is still the last in the
// row. Either it goes, or an earlier button does and the rest close up.
void ExtToolbarLayout::TakeOutOverflow(std::vector<Placed>& row, int& nPos, int nEnd) {
  const int d = nPos - nEnd;
  Placed& cur = row.back();
  std::vector<int> exts;
  std::vector<size_t> where;
  // Walks back from the item before the last, giving the nearest-first order ExtTbChooseOverflow
  // expects; "where" turns its answer back into a row index.
  for (size_t k = row.size() - 1; k-- > 0;) {
    if (!row[k].bShown || row[k].bSep) continue;
    exts.push_back(row[k].nExt);
    where.push_back(k);
  }
  const int nChoice = ExtTbChooseOverflow(exts, d, cur.nExt);
  if (nChoice < 0) {
    cur.bShown = false;
    // nPos steps back, so a following narrower button may still fit in the same place.
    nPos -= cur.nExt;
    cur.nExt = 0;
    m_hidden.push_back(cur.i);
    return;
  }
  const size_t k = where[size_t(nChoice)];
  Placed& victim = row[k];
  victim.bShown = false;
  int nFreed = victim.nExt;
  victim.nExt = 0;
  m_hidden.push_back(victim.i);
  // Taking a button out from between two separators leaves them side by
  // side: the one before it goes too.
  if (k > 0 && k + 1 < row.size() && row[k - 1].bSep && row[k + 1].bSep && row[k - 1].bShown) {
    row[k - 1].bShown = false;
    nFreed += row[k - 1].nExt;
    row[k - 1].nExt = 0;
  }
  // Everything behind the gap, the newly added button included, moves up by the button's extent
  // and that of any separator removed with it.
  for (size_t j = k + 1; j < row.size(); ++j) row[j].nPos -= nFreed;
  nPos -= nFreed;
}

void ExtToolbarLayout::FinishChevronList(bool bOutsideFrame) {
  // TakeOutOverflow can list an earlier button after a later one, and the gap test below needs
  // ascending order. With 2, 3 and 6 listed and a separator at 4, the list becomes 2, 3, 4, 6.
  std::sort(m_hidden.begin(), m_hidden.end());
  m_hidden.erase(std::remove_if(m_hidden.begin(), m_hidden.end(), [&](size_t i) { return m_items[i].IsHidden(); }),
                 m_hidden.end());
  // Keep the groups in the chevron's menu: the first separator between two
  // listed buttons that are apart in the bar goes between them.
  std::vector<size_t> list;
  for (size_t n = 0; n < m_hidden.size(); ++n) {
    if (n > 0 && m_hidden[n] != m_hidden[n - 1] + 1) {
      for (size_t j = m_hidden[n - 1] + 1; j < m_hidden[n]; ++j) {
        if (m_items[j].IsSeparator()) {
          list.push_back(j);
          break;
        }
      }
    }
    list.push_back(m_hidden[n]);
  }
  m_hidden = list;
  if (bOutsideFrame && HasChevron()) m_items.back().bEnabled = !m_hidden.empty();
}

// Collects positions along each row first and writes rectangles only afterwards, so that overflow,
// separator trimming and the right-to-left shift can still move things. A docked single-row bar
// ignores wrap bits and takes out what does not fit; other bars break at the bits and take nothing
// out.
void ExtToolbarLayout::PlaceButtons(const CRect& rcClient) {
  if (m_items.empty()) return;
  const ExtTbBarFacts& f = m_facts;
  const bool bAlong = f.bHorzAlign || f.bNoRotate;  // rows run along x
  const bool bSingleRow = !f.bFloating && !f.bMultiRow && !f.bNoRotate;
  const int nLayout = f.CurrentLayout();
  CRect area = rcClient;
  if (!f.bFloating && f.bMultiRow) {
    const int o = MultiRowShift(f.nThemeId);
    if (bAlong)
      area.OffsetRect(0, o);
    else
      area.OffsetRect(-o, 0);
  }
  m_hidden.clear();
  if (HasChevron()) {
    ExtTbItem& ch = m_items.back();
    m_bChevronShown = true;
    const CSize cs = ch.Size(bAlong);
    ch.bVertical = !bAlong;
    if (!f.bFloating && !f.bNoRotate) {
      CRect r = bAlong ? CRect(area.right - cs.cx, area.top, area.right, area.bottom)
                       : CRect(area.left, area.bottom - cs.cy, area.right, area.bottom);
      if (f.bMultiRow &&
          (f.nThemeId == kExtThemeClassic || f.nThemeId == kExtThemeXp || f.nThemeId == kExtThemeToolbarAlt)) {
        const int o = f.nThemeId == kExtThemeToolbarAlt ? 2 : 1;
        if (bAlong)
          r.OffsetRect(0, -o);
        else
          r.OffsetRect(o, 0);
      }
      ch.rc = r;
      ch.bVisible = true;
      if (bAlong)
        area.right -= cs.cx + f.nChevronMargin;
      else
        area.bottom -= cs.cy + f.nChevronMargin;
    } else {
      ch.bVisible = false;
      ch.rc = CRect(area.TopLeft(), cs);
    }
  }
  // Must follow the chevron block, which has cut its share off the area: 300 pixels less a
  // 12-pixel chevron and a margin of 2 leave 286.
  const int nEnd = bAlong ? area.Width() : area.Height();

  // Rows of placed buttons, positions along the row from the area's start.
  std::vector<std::vector<Placed>> rows(1);
  int nPos = 0;
  for (size_t i = 0; i < ButtonCount(); ++i) {
    ExtTbItem& it = m_items[i];
    if (!Counts(i)) {
      it.bVisible = false;
      continue;
    }
    it.bVertical = !bAlong;
    std::vector<Placed>& row = rows.back();
    Placed p{i, nPos, 0, 0, true, it.IsSeparator()};
    if (p.bSep && row.empty()) {
      p.bShown = false;  // a row never starts with a separator
    } else {
      const CSize s = it.Size(bAlong);
      p.nExt = bAlong ? s.cx : s.cy;
      p.nCross = bAlong ? s.cy : s.cx;
      nPos += p.nExt;
    }
    row.push_back(p);
    // A separator that crosses the end is let stand; the next button to be added triggers the
    // removal.
    if (bSingleRow && !p.bSep && nPos > nEnd) TakeOutOverflow(row, nPos, nEnd);
    if (!bSingleRow && it.IsWrap(nLayout)) {
      rows.emplace_back();
      nPos = 0;
    }
  }
  if (rows.size() > 1 && rows.back().empty()) rows.pop_back();

  // With buttons gone to the chevron, a run of shown buttons neither starts
  // nor ends with a separator.
  if (!m_hidden.empty() && !f.bFloating && !f.bNoRotate) {
    for (std::vector<Placed>& row : rows) {
      // Leading separators give up their extent, and the whole row moves back by the sum so that
      // its first button starts at 0. Trailing ones need no shift, as nothing shown follows them.
      int nShift = 0;
      for (Placed& p : row) {
        if (p.bShown && !p.bSep) break;
        if (p.bShown) {
          p.bShown = false;
          nShift += p.nExt;
          p.nExt = 0;
        }
      }
      for (Placed& p : row) p.nPos -= nShift;
      for (size_t k = row.size(); k-- > 0;) {
        if (row[k].bShown && !row[k].bSep) break;
        row[k].bShown = false;
      }
    }
  }

  if (f.bRightToLeftRows && (!bAlong || f.bFloating || f.bNoRotate)) {
    for (std::vector<Placed>& row : rows) {
      int nExtent = 0;
      for (const Placed& p : row)
        if (p.bShown) nExtent += p.nExt;
      // A row longer than the area stays at its start rather than going
      // out at the leading edge.
      const int nShift = std::max(0, nEnd - nExtent - 7);
      for (Placed& p : row) p.nPos += nShift;
    }
  }

  int nAcc = 0;
  for (std::vector<Placed>& row : rows) {
    int nCross = 0;
    for (const Placed& p : row)
      if (p.bShown) nCross = std::max(nCross, p.nCross);
    // Rows stack downwards, but columns stack from the right edge to the left. With the right edge
    // at 60, columns 22 deep and a gap of 2, the first spans 38 to 60 and the second 14 to 36.
    const int nRow0 = bAlong ? area.top + nAcc : area.right - nAcc - nCross;
    const int nRow1 = nRow0 + nCross;
    for (const Placed& p : row) {
      ExtTbItem& it = m_items[p.i];
      it.bVisible = p.bShown;
      const int a0 = (bAlong ? area.left : area.top) + p.nPos;
      CRect rc;
      if (!p.bShown) {
        // An item not shown gets an empty rectangle at its position, so none from an earlier
        // layout remains.
        rc = bAlong ? CRect(a0, nRow0, a0, nRow0) : CRect(nRow0, a0, nRow0, a0);
      } else if (p.bSep) {
        rc = bAlong ? CRect(a0, nRow0, a0 + p.nExt, nRow1) : CRect(nRow0, a0, nRow1, a0 + p.nExt);
      } else if (bAlong) {
        const int t = nRow0 + (nCross - p.nCross) / 2;
        rc = CRect(a0, t, a0 + p.nExt, t + p.nCross);
      } else {
        const int r = nRow1 - (nCross - p.nCross) / 2;
        rc = CRect(r - p.nCross, a0, r, a0 + p.nExt);
      }
      if (f.bFloating && p.bShown) rc.OffsetRect(2, 1);
      it.rc = rc;
    }
    nAcc += nCross + f.nRowGap;
  }
  // A single row is centred in the full client area, each item by its own size across the row.
  if (rows.size() == 1 && bSingleRow) {
    for (const Placed& p : rows[0]) {
      if (!p.bShown) continue;
      CRect& rc = m_items[p.i].rc;
      if (bAlong)
        rc.OffsetRect(0, rcClient.top + (rcClient.Height() - rc.Height()) / 2 - rc.top);
      else
        rc.OffsetRect(rcClient.left + (rcClient.Width() - rc.Width()) / 2 - rc.left, 0);
    }
  }
  // Stretches each separator over the span of its row's shown buttons. This must follow the
  // centring, which moves those buttons.
  if (!f.bNoRotate) {
    for (const std::vector<Placed>& row : rows) {
      int c0 = 0, c1 = 0;
      bool bAny = false;
      for (const Placed& p : row) {
        if (!p.bShown || p.bSep) continue;
        const CRect& rc = m_items[p.i].rc;
        const int a = bAlong ? rc.top : rc.left, b = bAlong ? rc.bottom : rc.right;
        c0 = bAny ? std::min(c0, a) : a;
        c1 = bAny ? std::max(c1, b) : b;
        bAny = true;
      }
      if (!bAny) continue;
      for (const Placed& p : row) {
        if (!p.bShown || !p.bSep) continue;
        CRect& rc = m_items[p.i].rc;
        if (bAlong) {
          rc.top = c0;
          rc.bottom = c1;
        } else {
          rc.left = c0;
          rc.right = c1;
        }
      }
    }
  }
  FinishChevronList(f.bOutsideFrame);
  CSize offset = f.sizeButtonOffset;
  if (f.bNoRotate) (f.bHorzAlign ? offset.cy : offset.cx) += 2;
  // Applied last and to every visible item, the chevron included, so the whole bar moves as one.
  if (offset.cx != 0 || offset.cy != 0) {
    for (ExtTbItem& it : m_items)
      if (it.bVisible) it.rc.OffsetRect(offset);
  }
}
