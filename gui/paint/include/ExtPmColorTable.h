// The colour table of a paint manager and its colour ids.
//
// Positions 0-49 hold the system colours (the Win32 system colour indexes);
// a look appends the colours it computes after them and maps its colour ids
// to positions: ids below 1000 are positions themselves, from 1000 on they
// are colour roles (ExtPmColorRoles.h).
// Painting code asks GetColor(id) and never GetSysColor, so that each look
// decides what an id means.
#ifndef ORVO_GUI_EXTPMCOLORTABLE_H
#define ORVO_GUI_EXTPMCOLORTABLE_H

#include <vector>

#include "ExtGdiTypes.h"
#include "ExtPmColorRoles.h"
#include "afxtempl.h"

class ExtPmSystem;

class ExtPmColorTable {
 public:
  enum : int {
    kSystemColorCount = 50,  // COLOR_SCROLLBAR (0) to 49
    kFacePosition = 15,      // COLOR_3DFACE, the answer for unknown ids
    kFirstRoleId = kExtClrFirstRole,
  };

  explicit ExtPmColorTable(const ExtPmSystem& system);
  ExtPmColorTable(const ExtPmColorTable&) = delete;
  ExtPmColorTable& operator=(const ExtPmColorTable&) = delete;

  // The colour of an id. Unknown ids, negative ids and positions outside the
  // table give the 3D-face entry; before the table holds the system colours
  // that is the system's own 3D-face colour, never a read past the end.
  COLORREF GetColor(int nColorId) const;
  // Stores at a position inside the table, else appends; the position used.
  int InstallColor(COLORREF clr, int nPosition = -1);
  // Appends a colour and maps an id to it; the position.
  int InstallColorForId(int nColorId, COLORREF clr);
  void MapId(int nColorId, int nPosition);
  // The position an id is mapped to, or -1.
  int PositionOf(int nColorId) const;
  void ClearMap();

  // Positions 0-49 := the system colours (the table grows to 50 first).
  void StoreSystemColors();
  // Drops every appended colour: a look's set-up appends a full set on each
  // run and would otherwise grow the table with every system notice.
  void TrimToSystemColors();

  int GetSize() const { return static_cast<int>(m_colors.size()); }
  bool HasSystemColors() const { return GetSize() >= kSystemColorCount; }
  // The colour at a position, or the GetColor fallback outside the table.
  COLORREF ColorAt(int nPosition) const;

  const ExtPmSystem& System() const { return m_system; }

 private:
  const ExtPmSystem& m_system;
  std::vector<COLORREF> m_colors;
  CMap<int, int, int, int> m_mapColorTranslate;
};

#endif  // ORVO_GUI_EXTPMCOLORTABLE_H
