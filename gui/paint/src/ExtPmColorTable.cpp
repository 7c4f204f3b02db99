/*
 * Keeps a colour array whose first slots mirror the system colours, plus a map from role ids to
 * positions in that array. A lookup goes from id to position to colour, and a miss at either step
 * ends at the face colour.
 */
#include "ExtPmColorTable.h"

#include "ExtPmSystem.h"

ExtPmColorTable::ExtPmColorTable(const ExtPmSystem& system) : m_system(system), m_mapColorTranslate(10) {
  m_mapColorTranslate.InitHashTable(17);
}

COLORREF ExtPmColorTable::ColorAt(int nPosition) const {
  if (nPosition >= 0 && nPosition < GetSize()) return m_colors[static_cast<size_t>(nPosition)];
  if (kFacePosition < GetSize()) return m_colors[kFacePosition];
  // Asked before the first set-up: the system's face colour rather than a
  // read past the end of an empty table.
  return m_system.SysColor(kFacePosition);
}

COLORREF ExtPmColorTable::GetColor(int nColorId) const {
  int nPosition = nColorId;
  // Ids below kFirstRoleId are used as positions directly and skip the map.
  if (nColorId >= kFirstRoleId && !m_mapColorTranslate.Lookup(nColorId, nPosition)) nPosition = kFacePosition;
  return ColorAt(nPosition);
}

// A position outside the table, -1 included, appends the colour. Callers need the returned
// position, as it may differ from the one they passed.
int ExtPmColorTable::InstallColor(COLORREF clr, int nPosition) {
  if (nPosition >= 0 && nPosition < GetSize()) {
    m_colors[static_cast<size_t>(nPosition)] = clr;
    return nPosition;
  }
  m_colors.push_back(clr);
  return GetSize() - 1;
}

// Installing the same id again appends another colour and redirects the id, and the old entry
// stays in the array.
int ExtPmColorTable::InstallColorForId(int nColorId, COLORREF clr) {
  const int nPosition = InstallColor(clr, -1);
  MapId(nColorId, nPosition);
  return nPosition;
}

void ExtPmColorTable::MapId(int nColorId, int nPosition) { m_mapColorTranslate.SetAt(nColorId, nPosition); }

int ExtPmColorTable::PositionOf(int nColorId) const {
  int nPosition = -1;
  if (!m_mapColorTranslate.Lookup(nColorId, nPosition)) return -1;
  return nPosition;
}

void ExtPmColorTable::ClearMap() { m_mapColorTranslate.RemoveAll(); }

void ExtPmColorTable::StoreSystemColors() {
  if (GetSize() < kSystemColorCount) m_colors.resize(kSystemColorCount, m_system.SysColor(kFacePosition));
  for (int i = 0; i < kSystemColorCount; ++i) m_colors[static_cast<size_t>(i)] = m_system.SysColor(i);
}

// The map is not touched here. Ids that pointed past the cut give the face colour until new
// colours fill those positions, so ClearMap belongs with this call.
void ExtPmColorTable::TrimToSystemColors() {
  if (GetSize() > kSystemColorCount) m_colors.resize(kSystemColorCount);
}
