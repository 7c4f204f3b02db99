// A small indexed-colour pixel pattern (arrows, chevrons, caption-button
// symbols, menu arrows) that the paint managers draw pixel by pixel: width x
// height cells in row-major order, each a colour index; index 0 is
// transparent. Static glyphs point at constant cell data and own nothing;
// an assigned or rotated glyph owns a copy.
#ifndef ORVO_GUI_EXTPMGLYPH_H
#define ORVO_GUI_EXTPMGLYPH_H

#include <functional>

#include "ExtGdiTypes.h"

class ExtPmGlyph {
 public:
  ExtPmGlyph();
  // A glyph over constant cells (not copied, not owned).
  ExtPmGlyph(int nWidth, int nHeight, int nColors, const UINT* pCells);
  // A copy of a glyph turned clockwise by 0, 90, 180 or 270 degrees.
  ExtPmGlyph(const ExtPmGlyph& source, int nAngle);
  ExtPmGlyph(const ExtPmGlyph& source);
  ExtPmGlyph& operator=(const ExtPmGlyph& source);
  ~ExtPmGlyph();

  // A two-colour glyph drawn as text, one string per row of equal length:
  // '#' is colour index 1, any other character transparent; the glyph owns
  // its cells.
  static ExtPmGlyph FromPicture(const char* const* rows, int nRows);

  void Empty();
  // Copies another glyph's cells into owned storage; assigning a glyph to
  // itself keeps it as it is.
  bool Assign(const ExtPmGlyph& source);
  // Turns the glyph clockwise. A glyph over constant cells is copied first,
  // so the shared cells of a static glyph are never written.
  void Rotate(int nAngle);

  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  int GetColorCount() const { return m_nColors; }
  bool IsEmpty() const { return m_pCells == nullptr; }
  bool OwnsCells() const { return m_bOwned; }
  UINT Cell(int nRow, int nColumn) const { return m_pCells[nRow * m_nWidth + nColumn]; }

  // Every visible pixel (cell index not 0 and inside the colour table of
  // nColorTableSize entries) with its colour, relative to the glyph's
  // top-left corner.
  void ForEachPixel(const COLORREF* pColors, int nColorTableSize,
                    const std::function<void(int x, int y, COLORREF clr)>& onPixel) const;

  // Where a glyph goes centred in a rectangle, which is normalised first;
  // false when it is empty or smaller than the glyph in either direction.
  bool CenterIn(const RECT& rc, POINT& ptTopLeft) const;

 private:
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nColors = 1;
  const UINT* m_pCells = nullptr;
  bool m_bOwned = false;
};

#endif  // ORVO_GUI_EXTPMGLYPH_H
