/*
 * Holds a small picture as a grid of colour indexes and copies, turns, centres and walks it. A
 * glyph either borrows its cells or owns a heap copy, and m_bOwned decides whether they are freed.
 * Copies go through Assign, which makes an owned grid, and Rotate replaces the grid with a turned
 * one. Index 0 stands for a clear pixel.
 */
#include "ExtPmGlyph.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

ExtPmGlyph::ExtPmGlyph() = default;

// The cells are borrowed, so the array must outlive this glyph; copying the glyph gives one that
// owns its cells.
ExtPmGlyph::ExtPmGlyph(int nWidth, int nHeight, int nColors, const UINT* pCells)
    : m_nWidth(nWidth), m_nHeight(nHeight), m_nColors(nColors), m_pCells(pCells), m_bOwned(false) {}

ExtPmGlyph ExtPmGlyph::FromPicture(const char* const* rows, int nRows) {
  // The first row sets the width for the whole picture, so nRows must be at least 1 and no row may
  // be shorter.
  const int cx = static_cast<int>(std::strlen(rows[0]));
  std::vector<UINT> cells;
  for (int y = 0; y < nRows; ++y)
    for (int x = 0; x < cx; ++x) cells.push_back(rows[y][x] == '#' ? 1u : 0u);
  // The glyph over the temporary cells, then an owned copy.
  const ExtPmGlyph view(cx, nRows, 2, cells.data());
  ExtPmGlyph glyph;
  glyph.Assign(view);
  return glyph;
}

ExtPmGlyph::ExtPmGlyph(const ExtPmGlyph& source, int nAngle) {
  Assign(source);
  Rotate(nAngle);
}

ExtPmGlyph::ExtPmGlyph(const ExtPmGlyph& source) { Assign(source); }

ExtPmGlyph& ExtPmGlyph::operator=(const ExtPmGlyph& source) {
  Assign(source);
  return *this;
}

ExtPmGlyph::~ExtPmGlyph() { Empty(); }

void ExtPmGlyph::Empty() {
  // Borrowed cells belong to someone else and must not be deleted.
  if (m_bOwned) delete[] m_pCells;
  m_pCells = nullptr;
  m_bOwned = false;
  m_nWidth = m_nHeight = 0;
  m_nColors = 1;
}

bool ExtPmGlyph::Assign(const ExtPmGlyph& source) {
  // Without this test Empty would release the cells that are about to be copied.
  if (&source == this) return true;
  Empty();
  if (source.m_pCells != nullptr && source.m_nWidth > 0 && source.m_nHeight > 0) {
    const size_t nCount = static_cast<size_t>(source.m_nWidth) * static_cast<size_t>(source.m_nHeight);
    UINT* pCopy = new (std::nothrow) UINT[nCount];
    // After a failed allocation the glyph stays empty, as Empty left it.
    if (pCopy == nullptr) return false;
    std::copy(source.m_pCells, source.m_pCells + nCount, pCopy);
    m_pCells = pCopy;
    m_bOwned = true;
  }
  m_nWidth = source.m_nWidth;
  m_nHeight = source.m_nHeight;
  m_nColors = source.m_nColors;
  return true;
}

void ExtPmGlyph::Rotate(int nAngle) {
  if (nAngle != 90 && nAngle != 180 && nAngle != 270) return;
  if (m_pCells == nullptr || m_nWidth <= 0 || m_nHeight <= 0) return;
  const int w = m_nWidth, h = m_nHeight;
  const size_t nCount = static_cast<size_t>(w) * static_cast<size_t>(h);
  UINT* pTurned = new (std::nothrow) UINT[nCount];
  // A failed allocation leaves the glyph unturned but intact.
  if (pTurned == nullptr) return;
  const int nNewWidth = (nAngle == 180) ? w : h;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int row = 0, col = 0;
      switch (nAngle) {
        // Turns are clockwise. In a 5 by 3 glyph the top left cell goes to row 0, column 2 at 90
        // degrees, the top right of the new 3 by 5 grid.
        case 90: row = x; col = h - 1 - y; break;
        case 180: row = h - 1 - y; col = w - 1 - x; break;
        default: row = w - 1 - x; col = y; break;  // 270
      }
      pTurned[row * nNewWidth + col] = m_pCells[y * w + x];
    }
  }
  if (m_bOwned) delete[] m_pCells;
  m_pCells = pTurned;
  m_bOwned = true;
  if (nAngle != 180) std::swap(m_nWidth, m_nHeight);
}

void ExtPmGlyph::ForEachPixel(const COLORREF* pColors, int nColorTableSize,
                              const std::function<void(int, int, COLORREF)>& onPixel) const {
  if (m_pCells == nullptr || pColors == nullptr) return;
  for (int y = 0; y < m_nHeight; ++y) {
    for (int x = 0; x < m_nWidth; ++x) {
      const UINT nIndex = Cell(y, x);
      // Clear cells and indexes beyond the colour table are skipped; a negative table size counts
      // as 0, so nothing is reported.
      if (nIndex == 0 || nIndex >= static_cast<UINT>(std::max(nColorTableSize, 0))) continue;
      onPixel(x, y, pColors[nIndex]);
    }
  }
}

bool ExtPmGlyph::CenterIn(const RECT& rcIn, POINT& ptTopLeft) const {
  RECT rc = rcIn;
  if (rc.left > rc.right) std::swap(rc.left, rc.right);
  if (rc.top > rc.bottom) std::swap(rc.top, rc.bottom);
  const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
  // On failure ptTopLeft keeps its old value.
  if (cx <= 0 || cy <= 0 || cx < m_nWidth || cy < m_nHeight) return false;
  ptTopLeft.x = rc.left + (cx - m_nWidth) / 2;
  ptTopLeft.y = rc.top + (cy - m_nHeight) / 2;
  return true;
}
